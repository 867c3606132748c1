// Parents of nested strings: the parent sub-block, the registration of a parent, the parent's control file
// and grid, and the set-up of the parents and of the nested strings' interpolation.
#include <hdf5.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "boundaries/bnd_def.h"
#include "boundaries/bnd_lib.h"
#include "boundaries/bnd_nest.h"
#include "boundaries/boundaries.h"
#include "geospatial/geo_def.h"
#include "geospatial/geo_lib.h"
#include "geospatial/geo_proj_conv.h"
#include "geospatial/geospatial.h"
#include "input/card_blocks.h"
#include "input/card_dataset.h"
#include "input/card_datetime.h"
#include "input/card_scalar.h"
#include "input/card_values.h"
#include "interpolation/interp_lib_grids.h"
#include "main/zefrin_def.h"
#include "orvid.h"
#include "utilities/diag_lib.h"
#include "utilities/file_helpers.h"
#include "utilities/run_files.h"
#include "utilities/time_lib.h"

namespace zefrin {

namespace {

// Length limit handed to read_word for names and labels in the parent block and in the parent's
// control file.
constexpr int name_len = 200;

// A day count in 8 bytes from calendar fields.
double day_count(int y, int mo, int d, int h, int mi, int s) {
  // The time of day becomes a fraction of a day counted from midnight, so 18:00:00 adds 0.75. The
  // sum is kept in double because a float near 2,450,000 moves in steps of 0.25, which would lose
  // the hours of a day count of that size.
  return static_cast<double>(time_lib::julday(y, mo, d)) + (h * 3600.0 + mi * 60.0 + s) / 86400.0;
}

// This run's start as an 8-byte day count.
double run_start_day() {
  const zefrin_def_t& z = zefrin_def;
  // Without a calendar start (year zero or less) the run's stored day count is all there is;
  // otherwise the calendar fields are used, which keep the seconds.
  if (z.iyr <= 0) return static_cast<double>(z.jdstart);
  return day_count(z.iyr, z.imon, z.iday, z.ihr, z.imin, z.isec);
}

// Either field being local is enough here. The check of a parent under a local child in
// read_parent_zfcards is stricter and wants both.
bool is_local(const projection_type& p) { return p.hdatum == hdatum_local || p.hsystem == hsystem_local; }

// Used to show parent and child projections side by side in an error message. A code without a
// table entry appears as its number, so the text can be built even for an unset or unexpected
// projection.
std::string projection_text(const projection_type& p) {
  const geo_def_t& g = geo_def;
  auto name = [](const array1<std::string>& t, int k) {
    return (t.allocated() && k >= t.lbound() && k <= t.ubound()) ? rtrim_blanks(t(k)) : std::to_string(k);
  };
  return name(g.hsystemnames, p.hsystem) + ", " + name(g.hdatumnames, p.hdatum) + ", zone " +
         std::to_string(p.hzone) + ", " + name(g.hunitsnames, p.hunits);
}

}  // namespace

// ---- Parent sub-block and registration ----------------------------------------------------------------

void parent_block(card_file& f, bnd_parent_values& p, int& order) {
  // The block's file names are taken as the control file's are, from its folder; the parent's level and
  // velocity datasets, which the parent run wrote, from the folder of the parent's control file once the
  // block has named it (before them).
  const std::string folder = naming_folder(f);
  // Stays empty until the control file card is read, so the order of cards matters: a dataset card
  // placed before it is resolved from the folder of this run's card file, one placed after it from
  // the parent's folder.
  std::string parent_folder;
  std::string paramsfile;
  // The loop stops after ten keywords even if no end card was met. Comment lines count too, as the
  // continue below still advances n.
  const int limit = 10;
  for (int n = 0; n < limit; ++n) {
    std::string kw;
    if (!read_keyword(f, kw)) break;
    if (is_comment(kw)) continue;
    if (is_card(kw, {"PARENT_END", "PARENT_SIMULATION_END", "END"})) break;
    if (is_card(kw, {"CONTROL_FILE", "PARENT_CONTROL_FILE", "PARENT_CTL_FILE", "CTL_FILE"})) {
      p.pctlfile = card_input_name(f, kw, read_word(f, kw, name_len));
      parent_folder = filepath(p.pctlfile);
    } else if (is_card(kw, {"GRID_FILE", "PARENT_GRID_FILE"})) {
      p.pgridfile = card_input_name(f, kw, read_word(f, kw, name_len));
    } else if (is_card(kw, {"PARAMS_FILE", "PARAMETERS_FILE", "PARENT_PARAMETERS_FILE"})) {
      paramsfile = card_input_name(f, kw, read_word(f, kw, name_len));
    } else if (is_card(kw, {"SOL_FILE", "SOLUTION_FILE"})) {
      // One solution file serves both datasets. Only the file names are set; the dataset paths
      // keep what they had.
      p.pwsefile = p.pvelfile = card_input_name(f, kw, read_word(f, kw, name_len));
    } else if (is_card(kw, {"WSE_SOLUTION", "WSE_DATASET", "WSE_FILE", "PARENT_WSE_FILE", "WSE_OUT_FILE",
                            "WSE_SOL_FILE"})) {
      card_dataset(f, paramsfile, parent_folder.empty() ? folder : parent_folder, p.pwsefile, p.pwsepath);
    } else if (is_card(kw, {"VEL_SOLUTION", "VEL_DATASET", "VEL_FILE", "PARENT_VEL_FILE", "VEL_OUT_FILE",
                            "VEL_SOL_FILE"})) {
      card_dataset(f, paramsfile, parent_folder.empty() ? folder : parent_folder, p.pvelfile, p.pvelpath);
    } else if (is_card(kw, {"STARTING_DATE_TIME", "START_DATE_TIME", "PARENT_STARTING_DATE_TIME"})) {
      int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
      card_datetime(f, y, mo, d, h, mi, s);
      // The absolute and the relative start exclude each other. This branch sets startjd and puts
      // startrel back to -999, the relative one does the reverse, so the later card wins when both
      // are given. parent_time_base relies on at most one of them being set.
      time_lib::calendar2julian(y, mo, d, h, mi, s, p.startday);
      p.toffset = (p.startday - zefrin_def.jdstart) * 24.0f;
      p.startjd = day_count(y, mo, d, h, mi, s);
      p.startrel = -999.0;
    } else if (is_card(kw, {"RELATIVE_START_TIME", "REFERENCE_TIME", "PARENT_STARTING_TIME"})) {
      int ierr = 0;
      card_scalar(f, "hrs", "hrs", p.toffset, ierr);
      // The offset is in hours after this run's start, so 12 puts the parent's start half a day
      // later and -12 half a day earlier. The exact day count is left unset here and worked out in
      // parent_time_base.
      p.startday = p.toffset / 24.0f + zefrin_def.jdstart;
      p.startrel = p.toffset;
      p.startjd = -999.0;
    } else if (is_card(kw, {"TEMPORAL_INTERPOLATION_ORDER", "ORDER", "ORDER_INTERP"})) {
      int k = 1;
      card_values(f, kw).integer(k);
      // Orders outside 1..3 are pulled to the nearest limit, so 5 becomes 3 and 0 becomes 1. The
      // order later sizes the time step arrays, which hold order + 1 steps.
      order = std::clamp(k, 1, 3);
    } else if (is_card(kw, {"HORIZONTAL_PROJECTION_BEGIN", "HORIZ_PROJ_BEGIN"})) {
      proj_horiz_block(f, p.parproj);
    } else {
      warn_unknown_block_card(f, "PARENT_BEGIN", kw);
    }
  }
}

namespace {

// "  Card: GRID_FILE, line 2" for the card line of f just read.
std::string parent_card_where(const card_file& f, const std::string& kw) {
  return "  Card: " + kw + ", line " + std::to_string(f.last_line_number());
}

// Where the parent block's file names come from: its GRID_FILE or CONTROL_FILE line of the control file.
std::string block_where() {
  return "  Card: GRID_FILE or CONTROL_FILE of the PARENT_BEGIN block in " + rtrim_blanks(zefrin_def.ctlfile);
}

}  // namespace

// Completes the pair of names in place when one is missing and stops the run unless both files
// exist. A name is derived from the other's folder and base, and the kind of file is told by how
// its extension begins, in lower case.
void check_parent_files(std::string& gridfile, std::string& ctlfile) {
  // The names are the block's, taken by the one rule for names as they were read.
  gridfile = rtrim_blanks(gridfile);
  ctlfile = rtrim_blanks(ctlfile);
  if (gridfile.empty() && ctlfile.empty())
    diag_lib::diag_print_error("Must specify at the parent grid or control file");
  if (gridfile.empty()) {
    std::string folder, base, ext;
    fileparts(ctlfile, folder, base, ext);
    // A control file "p/run.15" leads to "p/run.14" and, if that is not there, to "p/run.grd";
    // "p/run.zfcards" leads to "p/run_grid.h5". The last guess is not tested here but by the
    // existence check that follows.
    if (ext.rfind("15", 0) == 0 || ext.rfind("ctl", 0) == 0) {
      gridfile = folder + base + ".14";
      if (!file_exists(gridfile)) gridfile = folder + base + ".grd";
    } else if (ext.rfind("zfcards", 0) == 0) {
      gridfile = folder + base + "_grid.h5";
    } else {
      diag_lib::diag_print_error("Invalid Parent Control File Name: ", ctlfile);
    }
  }
  if (!file_exists(gridfile))
    diag_lib::diag_print_error("Could not find Parent Grid File:", gridfile, block_where());
  // The reverse derivation, run after the grid file is known to exist: "p/run.grd" gives
  // "p/run.15" or else "p/run.ctl", and "p/run.h5" gives "p/run.zfcards".
  if (ctlfile.empty()) {
    std::string folder, base, ext;
    fileparts(gridfile, folder, base, ext);
    if (ext.rfind("14", 0) == 0 || ext.rfind("grd", 0) == 0) {
      ctlfile = folder + base + ".15";
      if (!file_exists(ctlfile)) ctlfile = folder + base + ".ctl";
    } else if (ext.rfind("h5", 0) == 0) {
      ctlfile = folder + base + ".zfcards";
    } else {
      diag_lib::diag_print_error("Invalid Parent Grid File Name", gridfile);
    }
  }
  if (!file_exists(ctlfile))
    diag_lib::diag_print_error("Could not find Parent Control File:", ctlfile, block_where());
}

// Returns the 1-based index of the parent in bnd_def.parsim, which the nested string keeps as its
// iparsim. Parents are told apart by grid file alone, so strings on the same grid share one entry
// and its arrays. The names are completed first, because a grid name derived from the control file
// must take part in the comparison.
int bnd_register_parent(bnd_parent_values p, int kind, int order, int ordervel) {
  bnd_def_t& b = bnd_def;
  check_parent_files(p.pgridfile, p.pctlfile);
  int ip = 0;
  for (int k = 1; k <= b.nparsim && ip == 0; ++k)
    if (rtrim_blanks(b.parsim(k).pgridfile) == rtrim_blanks(p.pgridfile)) ip = k;
  if (ip == 0) {
    parsim_alloc();
    ip = b.nparsim;
  }
  // On a shared parent the last registration wins for the files, projection and start, as these
  // are overwritten without comparison.
  parsim_type& r = b.parsim(ip);
  r.pctlfile = p.pctlfile;
  r.pgridfile = p.pgridfile;
  r.pwsefile = p.pwsefile;
  r.pwsepath = p.pwsepath;
  r.parproj = p.parproj;
  r.startday = p.startday;
  r.toffset = p.toffset;
  r.startjd = p.startjd;
  r.startrel = p.startrel;
  // The largest order asked for is kept, since the parent's step arrays must serve each string
  // that uses it. Strings of order 1 and 3 give a parent of order 3 with four stored steps.
  r.order = std::max(r.order, order);
  // The velocity fields are touched only by a string that needs velocity, so a water level string
  // registered later on the same grid does not wipe them or turn parvel off.
  if (kind == bnd_kind_nestwsevel) {
    r.parvel = true;
    r.ordervel = std::max(r.ordervel, ordervel);
    r.pvelfile = p.pvelfile;
    r.pvelpath = p.pvelpath;
  }
  return ip;
}

// A given name is returned untouched; otherwise prefix, id and ".tsd" are joined and put in the
// run's flow folder. The id keeps the default names of strings with the same prefix apart.
std::string nest_echo_file(const std::string& given, const char* prefix, int idnum) {
  if (!given.empty()) return given;
  return name_in_folder(prefix + std::to_string(idnum) + ".tsd", zefrin_def.flowpath);
}

// ---- Parent control file -------------------------------------------------------------------------------

namespace nest_lib {

// Scans up to 1000 keywords and passes over those it does not know. Files and projection found
// here replace what the parent block gave. The start is handed back through startjd and found
// instead, so that parent_time_base can let the block's start take precedence.
void read_parent_zfcards(parsim_type& p, double& startjd, bool& found) {
  // The card of this run that named the parent's control file, for every message of its reading.
  const diag_lib::where named = card_naming(p.pctlfile);
  diag_lib::diag_print_message("Reading parent ZEFRIN grid control file:", rtrim_blanks(p.pctlfile));
  std::string folder, base, ext;
  fileparts(p.pctlfile, folder, base, ext);
  // Stands in when the file has no label card. It is used only after the whole file is read, so
  // the label card may come anywhere.
  std::string label = "Simulation";
  p.parx0 = p.pary0 = p.parangle = 0.0f;
  p.partel = false;
  found = false;
  card_file f;
  if (!file_exists(p.pctlfile) || !f.open(p.pctlfile))
    diag_lib::diag_print_error("Could not find parent control file: ", p.pctlfile);
  // The names the parent's control file gives are taken from its folder, as the run's own are.
  auto with_folder = [&](const std::string& kw, const std::string& name) { return card_input_name(f, kw, name); };
  int jyear = 0, jmon = 0, jdayofmonth = 0;
  bool jdate = false;
  for (int n = 0; n < 1000; ++n) {
    std::string kw;
    if (f.at_end() || !read_keyword(f, kw)) break;
    const diag_lib::where at = f.card_place(kw);
    int ierr = 0;
    if (kw == "SIMULATION_LABEL") {
      label = read_word(f, kw, name_len);
    } else if (kw == "GRID_CELL_TYPES") {
      p.pgridpath = read_word(f, kw, name_len);
    } else if (kw == "GRID_FILE") {
      p.pgridfile = with_folder(kw, read_word(f, kw, name_len));
      p.pgridwhere = parent_card_where(f, kw);
      // A telescoping grid may be named by this card too, as in the system's own grid cards.
      std::string fo, ba, ex;
      // The extension is split into its own string before being lowered, so "bay.TEL" is
      // recognised while the file name keeps its case for opening.
      fileparts(p.pgridfile, fo, ba, ex);
      lowercase(ex);
      if (ex.rfind("tel", 0) == 0) p.partel = true;
    } else if (is_card(kw, {"TELESCOPING", "TELESCOPING_FILE"})) {
      p.pgridfile = with_folder(kw, read_word(f, kw, name_len));
      p.pgridwhere = parent_card_where(f, kw);
      p.partel = true;
    } else if (is_card(kw, {"GRID_ANGLE", "GRID_ORIENTATION"})) {
      float a = 0.0f;
      card_scalar(f, "deg", "deg", a, ierr);
      // The parent's angle is stored as 360 minus the card's value, so a card of 30 becomes 330.
      // The interpolation set-up and velangle both use this stored form.
      p.parangle = 360.0f - a;
    } else if (kw == "GRID_ORIGIN_X") {
      card_scalar(f, "m", "m", p.parx0, ierr);
    } else if (kw == "GRID_ORIGIN_Y") {
      card_scalar(f, "m", "m", p.pary0, ierr);
    } else if (is_card(kw, {"STARTING_DATE_TIME", "START_DATE_TIME"})) {
      int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
      card_datetime(f, y, mo, d, h, mi, s);
      startjd = day_count(y, mo, d, h, mi, s);
      found = true;
    } else if (kw == "STARTING_JDATE") {
      const std::string t = read_word(f, kw, name_len);
      int yy = 0, ddd = 0;
      // The date must be digits only, at least five of them: two for the year and three for the
      // day of the year. "05032" is day 32 of 2005, which is 1 February. Years below 21 are placed
      // in the 2000s, the others in the 1900s.
      if (t.size() < 5 || t.find_first_not_of("0123456789") != std::string::npos ||
          list_read_text(t.substr(0, 2), yy) != io_ok || list_read_text(t.substr(2, 3), ddd) != io_ok)
        diag_lib::diag_print_error("Could not read date: ", reread_card_line(f), "  in file: " + p.pctlfile);
      jyear = yy < 21 ? 2000 + yy : 1900 + yy;
      time_lib::julianday2calendarmonthday(jyear, ddd, jmon, jdayofmonth);
      jdate = true;
      startjd = day_count(jyear, jmon, jdayofmonth, 0, 0, 0);
      found = true;
    } else if (kw == "STARTING_JDATE_HOUR") {
      int h = 0;
      card_values(f, kw).integer(h);
      // The hour needs the month and day worked out by the date card, so it counts only when that
      // card came before it. The start is then rebuilt from the date with this hour, replacing the
      // midnight start.
      if (jdate) {
        startjd = day_count(jyear, jmon, jdayofmonth, h, 0, 0);
        found = true;
      }
    } else if (is_card(kw, {"HORIZONTAL_PROJECTION_BEGIN", "HORIZ_PROJ_BEGIN"})) {
      proj_horiz_block(f, p.parproj);
    } else if (is_card(kw, {"VERTICAL_PROJECTION_BEGIN", "VERT_PROJ_BEGIN"})) {
      proj_vert_block(f, p.parproj);
    } else if (is_card(kw, {"GLOBAL_WATER_LEVEL_OUTPUT", "WSE_OUT_FILE"})) {
      p.pwsefile = with_folder(kw, read_word(f, kw, name_len));
    } else if (is_card(kw, {"GLOBAL_VELOCITY_OUTPUT", "VEL_OUT_FILE"})) {
      p.pvelfile = with_folder(kw, read_word(f, kw, name_len));
    }
  }

  const projection_type& gp = geo_def.gridproj;
  // Checked after the whole file is read, when the projection from either the parent block or this
  // file is in place. A local child needs a parent with both datum and system local; any other
  // child needs the same datum, system, zone and units.
  if (is_local(gp)) {
    if (!(p.parproj.hdatum == hdatum_local && p.parproj.hsystem == hsystem_local))
      diag_lib::diag_print_error("If the child ZEFRIN-Flow simulation has a local projection",
                                 "  then the Parent ZEFRIN-Flow Simulatation must also have a local projection",
                                 "  either in the parent or child ZEFRIN-Flow card files.");
  } else {
    if (is_local(p.parproj))
      diag_lib::diag_print_error("If the child ZEFRIN-Flow simulation does not have a local projection",
                                 "  then the parent ZEFRIN-Flow simulation must also have a non-local projection.");
    // The parent's cell centres are in its own grid frame, placed by its origin and angle in its
    // projection: they cannot be converted point by point into another projection.
    if (p.parproj.hdatum != gp.hdatum || p.parproj.hsystem != gp.hsystem || p.parproj.hzone != gp.hzone ||
        p.parproj.hunits != gp.hunits)
      diag_lib::diag_print_error("The parent ZEFRIN-Flow simulation must have the horizontal projection of the child",
                                 "  Parent: " + projection_text(p.parproj) + "   (" + p.pctlfile + ")",
                                 "  Child:  " + projection_text(gp));
  }

  // With no file named in the block or here, the name is built from the control file:
  // "run.zfcards" gives "run_wse.h5", then "run_sol.h5". The run stops if neither exists.
  if (p.pwsefile.empty()) {
    p.pwsefile = folder + base + "_wse.h5";
    if (!file_exists(p.pwsefile)) p.pwsefile = folder + base + "_sol.h5";
    if (!file_exists(p.pwsefile)) diag_lib::diag_print_error("Could not find parent wse solution file: ", p.pwsefile);
  }
  // A path from the parent block is kept. Otherwise the label names the leading group, so a label
  // "Bay" gives "Bay/Water_Elevation".
  if (p.pwsepath.empty()) p.pwsepath = rtrim_blanks(label) + "/Water_Elevation";
  if (p.pvelfile.empty()) {
    p.pvelfile = folder + base + "_vel.h5";
    if (!file_exists(p.pvelfile)) p.pvelfile = folder + base + "_sol.h5";
    if (!file_exists(p.pvelfile))
      diag_lib::diag_print_error("Could not find parent velocity solution file: ", p.pvelfile);
  }
  if (p.pvelpath.empty()) p.pvelpath = rtrim_blanks(label) + "/Current_Velocity";
}

// ---- Parent grids --------------------------------------------------------------------------------------

void read_parent_grid_tel(const std::string& gridfile, int& nactpar, int& ncellspar, array1<float>& xpar,
                          array1<float>& ypar, array1<float>& dxpar, array1<float>& dypar, array2<int>& nbrpar,
                          array2<int>& sidepar, array1<int>& nnbrpar, array1<int>& actpar) {
  card_file f;
  if (!file_exists(gridfile) || !f.open(gridfile))
    diag_lib::diag_print_error("Could not find parent grid: " + gridfile, "   Make sure path is assigned to parent grid.");
  // Reports the line last read. The code after each call counts on the run having stopped, as
  // there is no return behind it.
  auto bad = [&](const std::string& what) {
    diag_lib::diag_print_error("Problem reading parent grid file: ", gridfile,
                               "  " + what + " at line " + std::to_string(f.last_line_number()));
  };
  std::string title;
  if (!f.read_line(title)) bad("Missing title");
  float a = 0.0f, b = 0.0f, c = 0.0f;
  int n = 0;
  // Only the fourth value, the cell count, is used; the three reals before it are read to reach
  // it. A count below 1 is refused before the arrays are allocated.
  if (list_read(f, a, b, c, n) != io_ok || n < 1) bad("Missing cell count");
  ncellspar = n;
  xpar.allocate(n);
  ypar.allocate(n);
  dxpar.allocate(n);
  dypar.allocate(n);
  nbrpar.allocate(6, n);
  sidepar.allocate(6, n);
  nnbrpar.allocate(n);
  actpar.allocate(n);
  for (int i = 1; i <= n; ++i) {
    int id = 0;
    int nb[8] = {};
    float dep = 0.0f;
    if (list_read(f, id, xpar(i), ypar(i), dxpar(i), dypar(i), nb[0], nb[1], nb[2], nb[3], nb[4], nb[5], nb[6], nb[7],
                  dep) != io_ok)
      bad("Unreadable cell line");
    int m = 0;
    // The eight slots hold two neighbours for each of four sides. Zeros are dropped and the rest
    // packed to the front, while the side is taken from the original slot: slot 5, counted from 0,
    // gives side 5 / 2 + 1 = 3.
    for (int e = 0; e < 8; ++e) {
      if (nb[e] == 0) continue;
      if (nb[e] < 0 || nb[e] > n) bad("Neighbour id outside 1.." + std::to_string(n));
      // Tested before m grows, because nbrpar and sidepar have six rows and a seventh entry would
      // be written outside them.
      if (m == 6) bad("More than six neighbours of cell " + std::to_string(i));
      ++m;
      nbrpar(m, i) = nb[e];
      sidepar(m, i) = e / 2 + 1;
    }
    nnbrpar(i) = m;
    // A depth of -999 marks an inactive cell. The comparison has a small tolerance since the value
    // went through text and a float.
    actpar(i) = std::fabs(dep + 999.0f) > 1.0e-4f ? 1 : 0;
  }
  nactpar = 0;
  for (int i = 1; i <= n; ++i) nactpar += actpar(i);
}

namespace {

// Closes what the reader opened, also when it stops the run half-way.
struct parent_h5 {
  // A negative handle means that no file is open.
  hid_t file = -1;
  std::vector<hid_t> groups;
  ~parent_h5() { close(); }
  // Groups are closed in reverse order of opening and before the file that holds them. Clearing
  // the list and the handle makes a second call do nothing, which matters because the reader calls
  // it and the destructor calls it again.
  void close() {
    orvid::ov_err_t err = 0;
    for (auto it = groups.rbegin(); it != groups.rend(); ++it) orvid::ov_close_group(*it, err);
    groups.clear();
    if (file >= 0) orvid::ov_close_file(file, err);
    file = -1;
  }
};

}  // namespace

void read_parent_grid_orvid(const std::string& gridfile, const std::string& gridpath, int& nactpar, int& ncellspar,
                            array1<float>& xpar, array1<float>& ypar, array1<float>& dxpar, array1<float>& dypar,
                            array2<int>& nbrpar, array2<int>& sidepar, array1<int>& nnbrpar, array1<int>& actpar) {
  parent_h5 h;
  auto fail = [&](const std::string& what) {
    // Closed by hand before the error is raised, so that releasing the file does not depend on the
    // destructor being reached when the run stops.
    h.close();
    diag_lib::diag_print_error("Problem reading parent grid file: ", gridfile, "  " + what);
  };
  if (!file_exists(gridfile))
    diag_lib::diag_print_error("Could not find parent grid: " + gridfile, "   Make sure path is assigned to parent grid.");
  orvid::ov_err_t err = 0;
  orvid::ov_open_file(gridfile, true, h.file, err);
  if (err < 0) {
    // Whatever the failed open left in the handle is discarded, otherwise close() might try to
    // close it.
    h.file = -1;
    fail("Not an ORVID file");
  }
  // The path is cut at two places: "Grid/Props/CellTypes" gives the type group "Grid/Props/" and
  // the coordinate group "Grid". Its last part is not used, as the dataset name is fixed below.
  const std::size_t last = gridpath.rfind('/');
  const std::size_t first = gridpath.find('/');
  if (last == std::string::npos) fail("Grid cell types path has no group: " + gridpath);
  const std::string typegroup = gridpath.substr(0, last + 1);
  const std::string coordgroup = gridpath.substr(0, first);
  auto open = [&](const std::string& path) {
    hid_t id = -1;
    orvid::ov_open_group(h.file, path, id, err);
    if (err < 0) fail("Group not found: " + path);
    h.groups.push_back(id);
    return id;
  };
  auto count = [&](hid_t g, const std::string& path, const char* name) {
    int k = 0;
    orvid::ov_get_property_number(g, name, k, err);
    if (err < 0 || k < 1) fail(std::string("Dataset not found: ") + name + " in group " + path);
    return k;
  };
  const hid_t tg = open(typegroup);
  const int n = count(tg, typegroup, "CellTypes");
  const hid_t cg = open(coordgroup);
  const int ni = count(cg, coordgroup, "CoordsI");
  const int nj = count(cg, coordgroup, "CoordsJ");
  // The product is formed in long long so that two large counts cannot overflow int before the
  // comparison. Equality is needed because the cell loop indexes types with every pair of column
  // and row.
  if (static_cast<long long>(ni) * nj != n)
    fail("CellTypes holds " + std::to_string(n) + " cells, CoordsI and CoordsJ give " + std::to_string(ni) + " x " +
         std::to_string(nj));
  std::vector<int> types(static_cast<std::size_t>(n));
  std::vector<float> ci(static_cast<std::size_t>(ni)), cj(static_cast<std::size_t>(nj));
  orvid::ov_read_property_int(tg, "CellTypes", n, types, err);
  if (err < 0) fail("Could not read CellTypes in group " + typegroup);
  orvid::ov_read_property_float(cg, "CoordsI", ni, ci, err);
  if (err < 0) fail("Could not read CoordsI in group " + coordgroup);
  orvid::ov_read_property_float(cg, "CoordsJ", nj, cj, err);
  if (err < 0) fail("Could not read CoordsJ in group " + coordgroup);
  // All data is in memory by now, so the file is released before the arrays are built.
  h.close();

  ncellspar = n;
  xpar.allocate(n);
  ypar.allocate(n);
  dxpar.allocate(n);
  dypar.allocate(n);
  nbrpar.allocate(4, n);
  sidepar.allocate(4, n);
  nnbrpar.allocate(n);
  actpar.allocate(n);
  for (int r = 1; r <= nj; ++r)
    for (int q = 1; q <= ni; ++q) {
      const int c = (r - 1) * ni + q;
      const float ei = ci[static_cast<std::size_t>(q - 1)], ej = cj[static_cast<std::size_t>(r - 1)];
      // The coordinates are the far edges of the cells, measured from 0. Edges 10 and 25 give
      // widths 10 and 15 and centres 5 and 17.5.
      dxpar(c) = q == 1 ? ei : ei - ci[static_cast<std::size_t>(q - 2)];
      dypar(c) = r == 1 ? ej : ej - cj[static_cast<std::size_t>(r - 2)];
      xpar(c) = ei - 0.5f * dxpar(c);
      ypar(c) = ej - 0.5f * dypar(c);
      // Sides run next row, next column, previous row, previous column, and an id of 0 stands for
      // the edge of the grid. The count stays 4 for edge cells too, so a reader of nbrpar must
      // expect zeros, unlike in the packed lists of the telescoping grid.
      nbrpar(1, c) = r < nj ? c + ni : 0;
      nbrpar(2, c) = q < ni ? c + 1 : 0;
      nbrpar(3, c) = r > 1 ? c - ni : 0;
      nbrpar(4, c) = q > 1 ? c - 1 : 0;
      for (int k = 1; k <= 4; ++k) sidepar(k, c) = k;
      nnbrpar(c) = 4;
      if (types[static_cast<std::size_t>(c - 1)] > 0) actpar(c) = 1;
    }
  nactpar = 0;
  for (int i = 1; i <= n; ++i) nactpar += actpar(i);
}

}  // namespace nest_lib

// ---- Set-up --------------------------------------------------------------------------------------------

namespace {

// The parent's time offset from what its block gave, else from what its control file gave, else 0.
void parent_time_base(parsim_type& p, bool card_start, double card_startjd) {
  const double child = run_start_day();
  // A relative start is turned into an absolute one here, where the child's start is taken with
  // its seconds. With startrel = -12 the parent starts at child - 0.5. Unset values are -999,
  // hence the test against -900.
  if (p.startrel > -900.0) {
    p.toffset = static_cast<float>(p.startrel);
    p.startday = static_cast<float>(child + p.startrel / 24.0);
    p.startjd = child + p.startrel / 24.0;
    return;
  }
  double start = p.startjd;
  if (start < -900.0 && card_start) start = card_startjd;
  if (start < -900.0) {
    diag_lib::diag_print_warning("No start date and time given for the parent simulation", "  " + p.pctlfile,
                                 "  The parent is taken to start with this simulation");
    start = child;
  }
  p.startjd = start;
  p.startday = static_cast<float>(start);
  // The difference is taken in double and only then narrowed, so a small offset keeps its
  // precision: a parent starting 1.25 days after the child gets 30 hours.
  p.toffset = static_cast<float>((start - child) * 24.0);
}

// Interpolation of order n works on n + 1 time steps, so a linear one holds two. This needs the
// cell count, hence the call after the grid is read, and the final orders, hence after all strings
// are registered. Velocity arrays exist only when parvel is set.
void size_parent_steps(parsim_type& p) {
  p.times.allocate(p.order + 1);
  p.times.fill(0.0f);
  p.wsepar.allocate(p.ncellspar, p.order + 1);
  p.wsepar.fill(0.0f);
  if (p.parvel) {
    p.timesvel.allocate(p.ordervel + 1);
    p.timesvel.fill(0.0f);
    p.upar.allocate(p.ncellspar, p.ordervel + 1);
    p.upar.fill(0.0f);
    p.vpar.allocate(p.ncellspar, p.ordervel + 1);
    p.vpar.fill(0.0f);
  }
}

void init_parent(parsim_type& p) {
  const geo_def_t& g = geo_def;
  const diag_lib::where named = card_naming(p.pctlfile);
  const std::string ext = fileext(p.pctlfile);
  // The control file's extension decides the kind of parent: "zfcards" gives type 1 with a cell
  // grid, anything else type 2 with a triangular grid. Later steps branch on partype for the
  // interpolation, the number of points and the arrays to free.
  if (ext.rfind("zfcards", 0) == 0) {
    p.partype = 1;
    double cardjd = 0.0;
    bool found = false;
    nest_lib::read_parent_zfcards(p, cardjd, found);
    // The parent's files are inputs: no output of this run may land on them.
    for (const std::string* f : {&p.pgridfile, &p.pwsefile, &p.pvelfile}) note_input(*f);
    // A grid the parent's control file names must be there (the readers below would not say which card).
    if (!p.pgridwhere.empty() && !file_exists(p.pgridfile))
      diag_lib::diag_print_error("Could not find parent grid: " + p.pgridfile, p.pgridwhere, "  File: " + p.pctlfile);
    if (p.partel) {
      // The kind equals the number of neighbour rows the chosen reader allocates: six for a
      // telescoping grid, four for the regular one.
      p.parkind = 6;
      nest_lib::read_parent_grid_tel(p.pgridfile, p.nactpar, p.ncellspar, p.xpar, p.ypar, p.dxpar, p.dypar, p.nbrpar,
                                     p.sidepar, p.nnbrpar, p.actpar);
    } else {
      p.parkind = 4;
      nest_lib::read_parent_grid_orvid(p.pgridfile, p.pgridpath, p.nactpar, p.ncellspar, p.xpar, p.ypar, p.dxpar,
                                       p.dypar, p.nbrpar, p.sidepar, p.nnbrpar, p.actpar);
    }
    // The projections are equal (tested with the control file): the centres stay in the parent's frame,
    // which the interpolation set-up relates to this grid through the parent's origin and angle.
    p.tscale = 1.0f;
    parent_time_base(p, found, cardjd);
    // The parent's vectors lie along its grid axes.
    p.velangle = g.gridangle - p.parangle;
  } else {
    p.partype = 2;
    p.parkind = 3;
    geo_lib::read_grid14(p.pgridfile, p.nelempar, p.ncellspar, p.xpar, p.ypar, p.zpar, p.elempar);
    p.zpar.deallocate();
    // The assumed projection has to be in place before proj_horiz_conv below, which converts from
    // it.
    if (is_local(p.parproj)) {
      diag_lib::diag_print_warning("No horizontal projection defined for TARVEN grid",
                                   "   Assuming Geographic, NAD83, Degrees");
      p.parproj.hdatum = hdatum_nad83;
      p.parproj.hsystem = hsystem_geographic;
      p.parproj.hunits = hunits_degrees;
      p.parproj.vdatum = vdatum_local;
      p.parproj.vunits = vunits_meters;
      p.parproj.voffset = 0.0f;
    }
    // Brings the parent's nodes into this grid's projection. That is why the triangle
    // interpolation in init_nested_string takes no origin or angle, while the one for cell grids
    // does.
    geo_lib::proj_horiz_conv(p.parproj, g.gridproj, p.ncellspar, p.xpar, p.ypar);
    p.tscale = 0.000277778f;
    parent_time_base(p, false, 0.0);
    // TARVEN velocities are east and north.
    p.velangle = g.gridangle;
    // A parent of this kind has no default solution names, so they must come from the block. The
    // velocity file is demanded only when some string uses it.
    if (p.pwsefile.empty())
      diag_lib::diag_print_error("No water level solution file given for the TARVEN parent: ", p.pctlfile,
                                 "  Name it with SOL_FILE or WSE_SOLUTION in the parent block");
    if (p.parvel && p.pvelfile.empty())
      diag_lib::diag_print_error("No velocity solution file given for the TARVEN parent: ", p.pctlfile,
                                 "  Name it with SOL_FILE or VEL_SOLUTION in the parent block");
  }
  size_parent_steps(p);
}

template <class R>
void init_nested_string(R& r) {
  const geo_def_t& g = geo_def;
  // The parent must already be through init_parent, as its type, coordinates and connectivity are
  // read below.
  const parsim_type& p = bnd_def.parsim(r.iparsim);
  bnd_lib::read_bndstr(r.bidfile, r.bidpath, r.strtype, r.idnum, r.ncells, r.cells, r.faces);
  r.xbnd.allocate(r.ncells);
  r.ybnd.allocate(r.ncells);
  for (int j = 1; j <= r.ncells; ++j) {
    // The boundary points are the global coordinates of the string's own cells, the positions at
    // which parent values will be wanted.
    r.xbnd(j) = g.xglob(r.cells(j));
    r.ybnd(j) = g.yglob(r.cells(j));
  }
  // Sized by the string's own order, which can be lower than that of a shared parent.
  r.partimes.allocate(r.order + 1);
  r.partimes.fill(0.0f);
  r.wseini.allocate(r.ncells);
  r.wseini.fill(0.0f);
  r.wsebnd.allocate(r.ncells);
  r.wsebnd.fill(0.0f);
  r.parwse.allocate(r.ncells, r.order + 1);
  r.parwse.fill(0.0f);
  // A point takes its value from up to four cells of a cell grid, or from the three corners of a
  // triangle. This sets the rows of both interpolation arrays.
  r.npts = p.partype == 1 ? 4 : 3;
  // The count stands in row 1, the points in rows 2..npts+1.
  r.idxpar.allocate(r.npts + 1, r.ncells);
  r.wgtpar.allocate(r.npts, r.ncells);
  // An empty string keeps its zero-length arrays and skips the search for parent cells.
  if (r.ncells < 1) return;
  if (p.partype == 1)
    interp_lib::interp_coef_tel2pts(p.ncellspar, p.ncellspar, p.parkind, p.parx0, p.pary0, p.parangle, p.xpar, p.ypar,
                                    p.dxpar, p.dypar, p.nbrpar, p.sidepar, p.nnbrpar, r.ncells, r.xbnd, r.ybnd,
                                    1000000.0f, r.idxpar, r.wgtpar);
  else
    interp_lib::interp_coef_tri2pts(p.nelempar, p.ncellspar, p.xpar, p.ypar, p.elempar, r.ncells, r.xbnd, r.ybnd,
                                    1000000.0f, r.idxpar, r.wgtpar);
}

}  // namespace

// Call once the strings and parents are registered. Parents come first because the strings
// interpolate from their grids, and the orders are final only when registration is over.
void bnd_init_nested() {
  bnd_def_t& b = bnd_def;
  for (int k = 1; k <= b.nparsim; ++k) init_parent(b.parsim(k));
  for (int s = 1; s <= b.nnestwse; ++s) init_nested_string(b.nestwsebnd(s));
  for (int s = 1; s <= b.nnestwsevel; ++s) {
    nestwsevel_bnd_type& r = b.nestwsevelbnd(s);
    init_nested_string(r);
    // The string's values at the start and at the boundary, one per cell, begin at zero. Their
    // steps are sized by ordervel, which is independent of the water level order.
    for (array1<float>* a : {&r.uini, &r.ubnd, &r.vini, &r.vbnd}) {
      a->allocate(r.ncells);
      a->fill(0.0f);
    }
    r.paru.allocate(r.ncells, r.ordervel + 1);
    r.paru.fill(0.0f);
    r.parv.allocate(r.ncells, r.ordervel + 1);
    r.parv.fill(0.0f);
    r.partimesvel.allocate(r.ordervel + 1);
    r.partimesvel.fill(0.0f);
  }
  // The grids' work arrays were needed only for the interpolation set-up.
  for (int k = 1; k <= b.nparsim; ++k) {
    // Freed in a loop of its own after the last string, since several strings may share a parent
    // and would still need these arrays. The parent's coordinates are kept.
    parsim_type& p = b.parsim(k);
    if (p.partype == 1) {
      p.nbrpar.deallocate();
      p.sidepar.deallocate();
      p.nnbrpar.deallocate();
      p.dxpar.deallocate();
      p.dypar.deallocate();
      p.actpar.deallocate();
    } else {
      p.elempar.deallocate();
    }
  }
}

}  // namespace zefrin
