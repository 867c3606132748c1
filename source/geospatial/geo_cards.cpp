// Grid defaults, grid cards, the choice of the grid reader and the geometry set-up.
#include <filesystem>
#include <string>

#include "geospatial/geo_def.h"
#include "geospatial/geo_lib.h"
#include "geospatial/geospatial.h"
#include "input/card_dataset.h"
#include "input/card_file.h"
#include "input/card_scalar.h"
#include "input/card_values.h"
#include "main/zefrin_def.h"
#include "output/out_def.h"
#include "utilities/diag_lib.h"
#include "utilities/file_helpers.h"

namespace zefrin {

namespace {

constexpr int keyword_len = 37;
constexpr int word_len = 37;

// The card line the card loop has just read.
std::string current_line(const card_file& f) {
  const int n = f.last_line_number();
  return n >= 1 ? f.line(n) : std::string();
}

[[noreturn]] void unreadable_card(const std::string& line) {
  diag_lib::diag_print_error("Invalid Card Specification: ", line, "  Could not read the card value");
}

// Re-reads the card line as the keyword and the given targets; a value that cannot be read, or is missing
// from the line, ends the run (the next card is never taken as the value).
template <class... T>
void reread_card(card_file& f, T&&... targets) {
  const std::string line = reread_card_line(f);
  std::string kw;
  list_reader r(line);
  r >> text_item{kw, keyword_len};
  (r.read(std::forward<T>(targets)), ...);
  if (!r.ok() || r.slashed()) unreadable_card(line);
}

// A file name of a card: read from the line and taken by the one rule for names (card_input_name).
std::string read_card_file_name(card_file& f, const std::string& card) {
  std::string name;
  reread_card(f, text_item{name, geo_name_len});
  if (name.empty()) unreadable_card(current_line(f));
  return card_input_name(f, card, name);
}

float read_card_scalar(card_file& f, const char* units) {
  float value = 0.0f;
  int ierr = 0;
  card_scalar(f, units, units, value, ierr);
  return value;
}

}  // namespace

void geo_default() {
  geo_def_t& g = geo_def;
  g.ncellsfull = 0;
  g.ncells = 0;
  g.ncellsD = 0;
  g.nsimplecells = 0;
  g.njointcells = 0;
  g.npolycells = 0;
  g.nnodes = 0;
  g.oppdir = geo_def_detail::oppdir_table();
  g.signdir = geo_def_detail::signdir_table();
  g.igridtype = gridtype_cart;
  g.avglat = 0.0f;
  g.gridangle = 0.0f;
  g.xorigin = 0.0f;
  g.yorigin = 0.0f;
  g.gridmodnum = 0;
  g.nmaxfaces = 4;
  g.nmaxdirfaces = 2;
  g.nmaxnodecells = 4;
  g.latpath.clear();
  g.lonpath.clear();
  g.hprojtext.clear();
  g.vprojtext.clear();
  geo_lib::proj_default(g.gridproj);
  g.gridproj.vunits = vunits_meters;
  g.gridproj.voffset = 0.0f;
  g.hdatumnames = geo_def_detail::hdatumnames_table();
  g.hsystemnames = geo_def_detail::hsystemnames_table();
  g.hunitsnames = geo_def_detail::hunitsnames_table();
  g.vdatumnames = geo_def_detail::vdatumnames_table();
  g.vunitsnames = geo_def_detail::vunitsnames_table();
  // The mesh reader appends the node strings; none before it runs.
  g.nnodestr = 0;
  g.nodestr.deallocate();
}

void geo_cards(card_file& ctl, const std::string& card, bool& found) {
  geo_def_t& g = geo_def;
  found = true;
  if (is_card(card, {"GRID_MODIFICATION_NUMBER"})) {
    reread_card(ctl, g.gridmodnum);
  } else if (is_card(card, {"GRID_FILE"})) {
    g.grdfile = read_card_file_name(ctl, card);
    std::string folder, base, ext;
    fileparts(g.grdfile, folder, base, ext);
    lowercase(ext);
    if (ext.rfind("2dm", 0) == 0)
      g.igridtype = gridtype_mesh;
    else if (ext.rfind("tel", 0) == 0)
      g.igridtype = gridtype_tel;
  } else if (is_card(card, {"TELESCOPING", "TELESCOPING_FILE"})) {
    g.telfile = read_card_file_name(ctl, card);
  } else if (is_card(card, {"BATHYMETRY_DATASET"})) {
    // Depths always come from the grid file; the file named here is read and not kept.
    std::string file, path;
    reread_card(ctl, text_item{file, word_len}, text_item{path, geo_name_len});
    g.deppath = path;
  } else if (is_card(card, {"BATHYMETRY_UPDATE_DATASET", "BATHYMETRY_DATASETS"})) {
    // A dataset reference: a relative file is taken from the control file's folder, a missing one stops.
    card_dataset(ctl, zefrin_def.mpfile, zefrin_def.flowpath, g.bathyfile, g.bathypath);
    g.bathyupdate = true;
  } else if (is_card(card, {"GRID_CELL_TYPES"})) {
    reread_card(ctl, text_item{g.celltypespath, geo_name_len});
  } else if (is_card(card, {"GRID_ANGLE"})) {
    g.gridangle = 360.0f - read_card_scalar(ctl, "deg");
  } else if (is_card(card, {"GRID_ORIGIN_X"})) {
    g.xorigin = read_card_scalar(ctl, "m");
  } else if (is_card(card, {"GRID_ORIGIN_Y"})) {
    g.yorigin = read_card_scalar(ctl, "m");
  } else if (is_card(card, {"CELL_LATITUDES"})) {
    card_dataset(ctl, zefrin_def.mpfile, zefrin_def.flowpath, g.latfile, g.latpath);
  } else if (is_card(card, {"CELL_LONGITUDES"})) {
    card_dataset(ctl, zefrin_def.mpfile, zefrin_def.flowpath, g.lonfile, g.lonpath);
  } else if (is_card(card, {"AVERAGE_LATITUDE", "LATITUDE_AVERAGE"})) {
    g.avglat = read_card_scalar(ctl, "deg");
  } else if (is_card(card, {"AVERAGE_LONGITUDE"})) {
    // Accepted for older control files; the value is not used.
  } else if (is_card(card, {"HORIZONTAL_PROJECTION_BEGIN", "HORIZ_PROJ_BEGIN"})) {
    proj_horiz_block(ctl, g.gridproj);
  } else if (is_card(card, {"VERTICAL_PROJECTION_BEGIN", "VERT_PROJ_BEGIN"})) {
    proj_vert_block(ctl, g.gridproj);
  } else {
    found = false;
  }
}

namespace {

// The file the grid is read from.
std::string grid_file_name() {
  const geo_def_t& g = geo_def;
  return g.igridtype == gridtype_tel && file_exists(g.telfile) ? g.telfile : g.grdfile;
}

}  // namespace

void geo_read_grid() {
  geo_def_t& g = geo_def;
  // The mesh dumps the output cards ask for are written while the grid is read.
  g.dump_geometry = out_def.out_geometry;
  g.dump_node2cell = out_def.out_node2cell;
  g.dump_cell2node = out_def.out_cell2node;
  g.dump_cell2cell = out_def.out_cell2cell;
  if (file_exists(g.telfile)) g.igridtype = gridtype_tel;
  // The card that named the grid, then the grid file itself while it is read and set up.
  const diag_lib::where named = card_read_place({"GRID_FILE", "TELESCOPING", "TELESCOPING_FILE"});
  const diag_lib::where at = diag_lib::where::file(grid_file_name());
  switch (g.igridtype) {
    case gridtype_cart: {
      if (g.grdfile.empty())
        diag_lib::diag_print_error("No grid file given", "  Name the grid with the card GRID_FILE");
      const std::string ext = fileext(g.grdfile);
      if (ext.rfind("h5", 0) == 0) {
        read_grid_orvid();
      } else if (ext.rfind("cart", 0) == 0) {
        read_grid_cart();
      } else {
        diag_lib::diag_print_error("Unsupported grid file: ", g.grdfile,
                                   "  The grid file extension must be h5 or cart");
      }
      break;
    }
    case gridtype_tel: {
      // A telescoping grid named only by "GRID_FILE" is read from that file.
      std::string folder, base, ext;
      fileparts(g.grdfile, folder, base, ext);
      lowercase(ext);
      if (!file_exists(g.telfile) && ext.rfind("tel", 0) == 0) g.telfile = g.grdfile;
      read_tel();
      break;
    }
    case gridtype_mesh:
      read_2dm({g.dump_geometry, g.dump_node2cell, g.dump_cell2node, g.dump_cell2cell});
      break;
    default:
      diag_lib::diag_print_error("Unsupported Input Grid Type");
  }
}

void geo_init() {
  geo_def_t& g = geo_def;
  const diag_lib::where at = diag_lib::where::file(grid_file_name());
  if (g.igridtype == gridtype_cart || g.igridtype == gridtype_tel) {
    geo_init_cart();
  } else if (g.igridtype == gridtype_mesh) {
    geo_init_poly(g.dump_geometry);
  } else {
    diag_lib::diag_print_error("Unsupported Input Grid Type");
  }
}

}  // namespace zefrin
