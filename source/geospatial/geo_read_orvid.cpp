// A Cartesian grid from an ORVID grid file: cell types, column and row edges, and the depths of the first
// time step of the depth dataset.
#include <hdf5.h>

#include <string>
#include <vector>

#include "geospatial/geo_def.h"
#include "geospatial/geospatial.h"
#include "orvid.h"
#include "utilities/diag_lib.h"

namespace zefrin {

namespace {

// Closes what the reader opened, also when it stops the run half-way.
class orvid_ids {
 public:
  // Runs after an explicit close() too; that is harmless, because close() leaves the list empty
  // and file_ at -1, so a second call does nothing.
  ~orvid_ids() { close(); }
  void close() {
    orvid::ov_err_t err = 0;
    // Groups go in reverse order of opening and before the file they belong to. Errors from
    // closing are ignored.
    for (auto it = groups_.rbegin(); it != groups_.rend(); ++it) orvid::ov_close_group(*it, err);
    groups_.clear();
    if (file_ >= 0) orvid::ov_close_file(file_, err);
    file_ = -1;
  }
  // -1 means no file is open, and close() then skips the file.
  hid_t file_ = -1;
  std::vector<hid_t> groups_;
};

// Closes the ids before reporting, so their release does not depend on the destructor running once
// the run is stopped.
[[noreturn]] void grid_file_error(orvid_ids& ids, const std::string& what) {
  ids.close();
  diag_lib::diag_print_error("Problem reading grid file: ", geo_def.grdfile, what);
}

hid_t open_group(orvid_ids& ids, const std::string& path) {
  hid_t id = -1;
  orvid::ov_err_t err = 0;
  orvid::ov_open_group(ids.file_, path, id, err);
  if (err < 0) grid_file_error(ids, "  Could not open group: " + path);
  // Recorded only after a successful open, so close() never gets the id of a group that failed to
  // open.
  ids.groups_.push_back(id);
  return id;
}

// Gets the length of a property without reading its values; the caller sizes its arrays from it.
int property_count(orvid_ids& ids, hid_t group, const std::string& path, const char* name) {
  int n = 0;
  orvid::ov_err_t err = 0;
  orvid::ov_get_property_number(group, name, n, err);
  if (err < 0) grid_file_error(ids, "  Could not read property " + std::string(name) + " in group: " + path);
  return n;
}

// Edges of the columns (rows) from the grid origin: each beyond the one before, the first beyond 0.
void check_edges(orvid_ids& ids, const array1<float>& edges, const char* what) {
  for (int i = 1; i <= edges.size(); ++i) {
    const float before = i == 1 ? 0.0f : edges(i - 1);
    // Written as a negated comparison so that NaN fails as well. Edges 10, 20, 20 stop at i = 3,
    // since 20 is not beyond 20; a first edge of 0 stops at i = 1.
    if (!(edges(i) > before)) {
      ids.close();
      diag_lib::diag_print_error(what, "  in file: " + geo_def.grdfile,
                                 "  Cell edges must increase from the grid origin");
    }
  }
}

}  // namespace

void read_grid_orvid() {
  geo_def_t& g = geo_def;
  g.nmaxfaces = 4;
  g.nmaxdirfaces = 2;
  const std::size_t last = g.celltypespath.rfind('/');
  // Cuts after the last slash and keeps it: "A/B/CellTypes" gives "A/B/". A path without a slash
  // gives an empty group path.
  g.gridgrouppath = last == std::string::npos ? std::string() : g.celltypespath.substr(0, last + 1);
  const std::size_t first = g.deppath.find('/');
  // Cuts after the first slash, unlike the cell types path: "A/B/C" gives "A/". CoordsI and
  // CoordsJ are read from this group.
  g.depgrouppath = first == std::string::npos ? std::string() : g.deppath.substr(0, first + 1);
  if (g.celltypespath.empty())
    diag_lib::diag_print_error("Problem reading grid file: ", g.grdfile,
                               "  No cell types given (card GRID_CELL_TYPES)");
  if (g.deppath.empty())
    diag_lib::diag_print_error("Problem reading grid file: ", g.grdfile,
                               "  No depth dataset given (card BATHYMETRY_DATASET)");

  orvid_ids ids;
  orvid::ov_err_t err = 0;
  orvid::ov_open_file(g.grdfile, orvid::orviddefs::readonly, ids.file_, err);
  if (err < 0) {
    // Resets the id so that the destructor does not try to close a file that never opened.
    ids.file_ = -1;
    diag_lib::diag_print_error("Could not open file: ", g.grdfile);
  }

  const hid_t grid_group = open_group(ids, g.gridgrouppath);
  g.ncellsfull = property_count(ids, grid_group, g.gridgrouppath, "CellTypes");
  const hid_t dep_group = open_group(ids, g.depgrouppath);
  g.ni = property_count(ids, dep_group, g.depgrouppath, "CoordsI");
  g.nj = property_count(ids, dep_group, g.depgrouppath, "CoordsJ");
  // Multiplied as long long because 50000 x 50000 = 2500000000 would overflow an int. Passing this
  // test also means ncellsfull is at least 1 before it sizes the arrays.
  if (g.ni < 1 || g.nj < 1 || static_cast<long long>(g.ni) * g.nj != g.ncellsfull) {
    ids.close();
    diag_lib::diag_print_error("Grid structure is not understood by this code", "  in file: " + g.grdfile);
  }

  g.griddepth.allocate(g.ncellsfull);
  g.celltypes.allocate(g.ncellsfull);
  g.coordsi.allocate(g.ni);
  g.coordsj.allocate(g.nj);
  orvid::ov_read_property_float(dep_group, "CoordsI", g.ni, {g.coordsi.data(), static_cast<std::size_t>(g.ni)}, err);
  if (err < 0) grid_file_error(ids, "  Could not read property CoordsI in group: " + g.depgrouppath);
  orvid::ov_read_property_float(dep_group, "CoordsJ", g.nj, {g.coordsj.data(), static_cast<std::size_t>(g.nj)}, err);
  if (err < 0) grid_file_error(ids, "  Could not read property CoordsJ in group: " + g.depgrouppath);
  check_edges(ids, g.coordsi, "Problem reading grid resolution in x-direction");
  check_edges(ids, g.coordsj, "Problem reading grid resolution in y-direction");

  // Here the full dataset path is opened as a group, since the depths are stored by time step
  // beneath it.
  const hid_t depths = open_group(ids, g.deppath);
  orvid::ov_read_scalar_values_timestep(depths, 1, g.ncellsfull,
                                        {g.griddepth.data(), static_cast<std::size_t>(g.ncellsfull)}, err);
  if (err < 0) grid_file_error(ids, "  Could not read the first time step of dataset: " + g.deppath);
  orvid::ov_read_property_int(grid_group, "CellTypes", g.ncellsfull,
                              {g.celltypes.data(), static_cast<std::size_t>(g.ncellsfull)}, err);
  if (err < 0) grid_file_error(ids, "  Could not read property CellTypes in group: " + g.gridgrouppath);
  // All values are now in geo_def, so the file can be released before geo_cart numbers the active
  // cells and adds the ghosts.
  ids.close();

  geo_cart();
}

}  // namespace zefrin
