// Set-up of the dredge operations once the control file and the grid are read, the set-up summary
// "dredge_module_setup.txt", and the layout of the operation logs.
#include <algorithm>
#include <cmath>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "dredge/dredge.h"
#include "dredge/dredge_def.h"
#include "geospatial/geo_def.h"
#include "geospatial/geospatial.h"
#include "input/card_values.h"
#include "interpolation/dataset_readers.h"
#include "main/zefrin_def.h"
#include "output/out_files.h"
#include "output/series_files.h"
#include "sediment/sed_def.h"
#include "utilities/diag_def.h"
#include "utilities/diag_lib.h"
#include "utilities/file_helpers.h"
#include "utilities/fortran_format.h"
#include "utilities/run_files.h"

namespace zefrin {

namespace {

// A dataset value above this marks a source or placement cell.
constexpr float area_threshold = 1e-20f;
// Width given to ffmt::a for the operation name and for the dataset files and paths in the
// summary, so these text fields share one width.
constexpr int summary_text_width = 30;

void console(const std::string& line) { diag_lib::diag_console_line(" " + line); }

// The file the card named (taken by the one rule for names when the card was read); a missing one stops.
std::string dataset_file(const std::string& file, const std::string& path) {
  // An empty name, left when no card gave a file, takes the same error exit below as a name whose
  // file does not exist.
  if (!file.empty() && file_exists(file)) return file;
  const diag_lib::where named = card_read_place({"DEPTH_DATASET", "AREA"}, path);
  diag_lib::diag_print_error("Could not find file: " + file, "  Path: " + path);
}

// The cells of a source or placement dataset (values above 1e-20 on the active cells, mesh node values
// averaged to their cells), in increasing cell order, with their values. A marked grid-file cell without an
// active cell stops the run.
void read_area(const std::string& file, const std::string& path, std::vector<int>& cells, std::vector<float>& values) {
  // The reader delivers two views of the dataset: v by active cell, from which the lists are
  // built, and row by grid-file cell, which serves only to find marked cells that the active grid
  // lacks.
  const geo_def_t& g = geo_def;
  const std::string name = dataset_file(file, path);
  const diag_lib::where named = card_read_place({"DEPTH_DATASET", "AREA"}, path);
  const dataset_place at = reading_dataset(name, path);
  array1<float> v("dredge_init.values"), row("dredge_init.row");
  v.allocate(g.ncellsD);
  // Prefilled with a value far below the threshold, so a cell that the reader leaves untouched
  // does not count as marked.
  v.fill(dredge_not_given);
  int status = 0;
  in_lib::readscalh5(name, path, v, row, status);
  if (status < 0) diag_lib::diag_print_error("Could not read dredging dataset", "  File: " + name, "  Path: " + path);
  // Only a grid without polygon cells is checked here, since the test needs the full2active table;
  // a 0 there means that the grid-file cell has no active cell. Stopping is preferred to silently
  // dropping part of an area.
  if (g.npolycells == 0) {
    for (int p = 1; p <= g.ncellsfull; ++p) {
      if (row(p) > area_threshold && g.full2active(p) == 0)
        diag_lib::diag_print_error("Dredging area cell not an active cell of the grid: " + std::to_string(p),
                                   "  File: " + name, "  Path: " + path);
    }
  }
  // The caller's vectors are emptied first, so they hold this dataset alone. Both grow together
  // below: entry m of values belongs to entry m of cells.
  cells.clear();
  values.clear();
  // The loop ends at ncells although v is sized to ncellsD, so the entries beyond the active cells
  // cannot enter an area.
  for (int i = 1; i <= g.ncells; ++i) {
    if (v(i) > area_threshold) {
      cells.push_back(i);
      values.push_back(v(i));
    }
  }
}

// The active cell of a cell id as the grid file numbers it (a mesh numbers its cells as they are).
int active_cell(int id) {
  const geo_def_t& g = geo_def;
  // On a mesh an id within 1..ncells is returned unchanged. An id outside that range goes on to
  // the general mapping below, like the ids of other grids.
  if (g.npolycells > 0 && id >= 1 && id <= g.ncells) return id;
  array1<int> ids("dredge_init.ids");
  ids.allocate(1);
  ids(1) = id;
  // A start cell of the dredging cards: the card that gives it.
  const diag_lib::where named = card_read_place({"START_CELL"}, std::to_string(id));
  // The mapping works in place on a list, so the single id is wrapped in a list of one and read
  // back from it.
  map_cell_full2active(1, ids, rtrim_blanks(zefrin_def.ctlfile));
  return ids(1);
}

// Positions 1..n in order of increasing distance of cell(k) from the start cell.
array1<int> distance_order(int start, int n, const auto& cell) {
  // The argument cell is a function from list position to active cell, which lets source lists and
  // rows of placecells share this routine. The result holds positions, not cells: distances of 30,
  // 0 and 10 m give the order 2, 3, 1. An empty list gives an empty order.
  const geo_def_t& g = geo_def;
  array1<float> dist("dredge_init.dist");
  array1<int> order("dredge_init.order");
  dist.allocate(n);
  order.allocate(n);
  for (int k = 1; k <= n; ++k) {
    const float ddx = g.x(cell(k)) - g.x(start);
    const float ddy = g.y(cell(k)) - g.y(start);
    dist(k) = std::sqrt(ddx * ddx + ddy * ddy);
    order(k) = k;
  }
  // Sorts by dist and carries order along, so order(1) is the position of the cell nearest to the
  // start cell.
  sort2(dist, order, n);
  return order;
}

// The limit depth of a placement cell of bed zb: the thickness limit counted from the set-up bed, the depth
// limit, or the shallower of both; "no limit" leaves 999 m of room.
float placement_limit(float zb, float thicklimit, float depthlimit) {
  // Depths count downwards, so a bed at zb = -5 with a thickness limit of 1 m gives x = 5 - 1 = 4,
  // one metre above the bed. A thickness limit that was not given is -999 and gives x = 5 + 999 =
  // 1004, which the 999 test below recognises, leaving the depth limit alone to count.
  const float x = -zb - thicklimit;
  if (depthlimit > dredge_not_given) return x < 999.0f ? std::min(depthlimit, x) : depthlimit;
  return x;
}

// Settings that would make material out of nothing: a negative rate, and PERCENT shares of more than the
// whole removed volume (or a share not given).
void check_settings(int k, const dredge_operation_type& op) {
  const std::string which = "  Dredge operation " + std::to_string(k) + ": " + op.name;
  const diag_lib::where named = card_read_place_nth({"DREDGE_OPERATION_BEGIN"}, k);
  if (op.rate < 0.0f) diag_lib::diag_print_error("DREDGE_RATE must not be negative", which);
  // Shares matter only when PERCENT distribution has at least two areas to divide between; with
  // fewer, the percentages are not looked at.
  if (op.distmethod != dredge_dist_percent || op.nplace < 2) return;
  double sum = 0.0;
  for (int j = 1; j <= op.nplace; ++j) {
    // A share that no card gave holds -999, so this one test catches both the missing and the
    // negative value.
    if (op.placepercent(j) < 0.0f)
      diag_lib::diag_print_error("DISTRIBUTION_PERCENTAGE missing or negative for PERCENT distribution", which,
                                 "  Placement area " + std::to_string(j));
    sum += static_cast<double>(op.placepercent(j));
  }
  // The small margin admits shares rounded on the card: three of 33.3334 add up to 100.0002 and
  // pass, while three of 33.34 add up to 100.02 and stop the run. A sum below 100 is accepted.
  if (sum > 100.0 + 1e-3)
    diag_lib::diag_print_error("DISTRIBUTION_PERCENTAGE of the placement areas adds up to more than 100", which);
}

// The dataset does two jobs: a value above the threshold marks a source cell, and the same value
// is that cell's dredge depth in metres. Every dredge depth is therefore positive, that is, below
// the datum.
void init_source(int k, dredge_operation_type& op) {
  console("k = " + std::to_string(k) + "  in dredge init");
  console("name= " + op.depthfile);
  console("path= " + op.depthpath);
  std::vector<int> cells;
  std::vector<float> depths;
  read_area(op.depthfile, op.depthpath, cells, depths);
  const int n = static_cast<int>(cells.size());
  op.nsrccells = n;
  op.srccells.allocate(n);
  op.dredgedepth.allocate(n);
  for (int m = 1; m <= n; ++m) {
    // The vectors count from 0 and the arrays from 1, hence m - 1. Position m must mean the same
    // cell in srccells and dredgedepth, as source_volume pairs them by position.
    op.srccells(m) = cells[static_cast<std::size_t>(m - 1)];
    op.dredgedepth(m) = depths[static_cast<std::size_t>(m - 1)];
    if (diag_def.debug_mode) console(std::to_string(k) + " " + std::to_string(m) + " " + std::to_string(op.srccells(m)));
  }
  console("Source cells: " + std::to_string(n));
}

// Works in two passes, because placecells and placelimit are rectangular: the first reads all
// areas and finds the largest, the second allocates the arrays to that width and fills them. With
// areas of 3 and 8 cells both rows have 8 places, and row 1 is meaningful only up to
// nplacecells(1) = 3.
void init_areas(int k, dredge_operation_type& op) {
  const geo_def_t& g = geo_def;
  const int np = op.nplace;
  std::vector<std::vector<int>> cells(static_cast<std::size_t>(np));
  int largest = 0;
  for (int j = 1; j <= np; ++j) {
    console("j = " + std::to_string(j) + "  in dredge init (placement areas)");
    console("name= " + op.placefile(j));
    console("path= " + op.placepath(j));
    const diag_lib::where named = card_read_place_nth({"DREDGE_OPERATION_BEGIN"}, k);
    if (op.placefile(j).empty())
      diag_lib::diag_print_error("Placement area without an AREA card",
                                 "  Dredge operation " + std::to_string(k) + ": " + op.name,
                                 "  Placement area " + std::to_string(j));
    // Without either limit the limit depth lies 999 m below the bed: such an area takes nothing.
    if (op.thicklimit(j) <= dredge_not_given && op.depthlimit(j) <= dredge_not_given)
      diag_lib::diag_print_warning("Placement area without DEPTH_LIMIT or THICKNESS_LIMIT receives no material",
                                   "  Dredge operation " + std::to_string(k) + ": " + op.name,
                                   "  Placement area " + std::to_string(j));
    // For a placement area the dataset only marks the cells; its values are dropped, as the limits
    // come from the cards.
    std::vector<float> unused;
    read_area(op.placefile(j), op.placepath(j), cells[static_cast<std::size_t>(j - 1)], unused);
    largest = std::max(largest, static_cast<int>(cells[static_cast<std::size_t>(j - 1)].size()));
    console("PA # of cells: " + std::to_string(k) + " " + std::to_string(j) + " " +
            std::to_string(cells[static_cast<std::size_t>(j - 1)].size()));
  }
  op.nplacecells.allocate(np);
  op.placecells.deallocate();
  op.placelimit.deallocate();
  op.placecells.allocate(np, largest);
  op.placelimit.allocate(np, largest);
  for (int j = 1; j <= np; ++j) {
    const std::vector<int>& c = cells[static_cast<std::size_t>(j - 1)];
    op.nplacecells(j) = static_cast<int>(c.size());
    for (int m = 1; m <= op.nplacecells(j); ++m) {
      const int p = c[static_cast<std::size_t>(m - 1)];
      op.placecells(j, m) = p;
      // The limit is fixed once from the bed at set-up. A thickness limit thus bounds the total
      // build-up over that bed and does not start afresh with each event.
      op.placelimit(j, m) = placement_limit(g.zb(p), op.thicklimit(j), op.depthlimit(j));
      if (diag_def.debug_mode)
        console(std::to_string(k) + " " + std::to_string(j) + " " + std::to_string(m) + " " +
                std::to_string(op.placelimit(j, m)) + " " + std::to_string(op.thicklimit(j)) + " " +
                std::to_string(g.zb(p)));
    }
  }
  op.totdredged = 0.0;
  op.totplaced = 0.0;
  op.totplacedvol.allocate(np);
  op.placedvol.allocate(np);
}

// CELL lists in order of distance from their start cells; SHALLOW sources and UNIFORM areas keep the
// order of the grid file.
void order_cell_lists(int k, dredge_operation_type& op) {
  // Runs after init_source and init_areas, whose lists it rearranges. The start cells are
  // overwritten with active cell numbers, so a second call would take active numbers for grid-file
  // ones.
  if (op.startmethod == dredge_start_cell) {
    console("srt cell " + std::to_string(k) + " " + std::to_string(op.startcell));
    op.startcell = active_cell(op.startcell);
    console("srt cell " + std::to_string(k) + " " + std::to_string(op.startcell));
    const int n = op.nsrccells;
    const array1<int> order = distance_order(op.startcell, n, [&](int m) { return op.srccells(m); });
    array1<int> cells("dredge_init.cells");
    array1<float> depths("dredge_init.depths");
    cells.allocate(n);
    depths.allocate(n);
    // The order refers to positions in the old list, so the sorted list is built in copies and put
    // back when complete. Depths move with their cells to keep the pairing by position.
    for (int m = 1; m <= n; ++m) {
      cells(m) = op.srccells(order(m));
      depths(m) = op.dredgedepth(order(m));
    }
    op.srccells = cells;
    op.dredgedepth = depths;
  }
  // Sized for all areas, but only CELL areas get a start position below; UNIFORM areas leave the
  // loop before it is set.
  op.placecurcell.allocate(op.nplace);
  for (int j = 1; j <= op.nplace; ++j) {
    if (op.placemethod(j) != dredge_place_cell) continue;
    op.placestartcell(j) = active_cell(op.placestartcell(j));
    const int n = op.nplacecells(j);
    const array1<int> order = distance_order(op.placestartcell(j), n, [&](int m) { return op.placecells(j, m); });
    // The row is collected in full before it is written back, since writing in place would
    // overwrite entries that a later position still has to read. The limits take the same order as
    // the cells.
    std::vector<int> cells(static_cast<std::size_t>(n));
    std::vector<float> limits(static_cast<std::size_t>(n));
    for (int m = 1; m <= n; ++m) {
      cells[static_cast<std::size_t>(m - 1)] = op.placecells(j, order(m));
      limits[static_cast<std::size_t>(m - 1)] = op.placelimit(j, order(m));
    }
    for (int m = 1; m <= n; ++m) {
      op.placecells(j, m) = cells[static_cast<std::size_t>(m - 1)];
      op.placelimit(j, m) = limits[static_cast<std::size_t>(m - 1)];
    }
    op.placecurcell(j) = 1;
  }
}

// The operation's log: named and checked at the set-up, opened once the set-up has passed
// (dredge_start_logs).
void name_log(int k) {
  dredge_def_t& d = dredge_def;
  const std::string name = "DredgeDetailsOpNum_" + std::to_string(k) + ".csv";
  console("writing data into file: " + name);
  note_output(name, out_kind_of(out_kind::dredge_log).name);
  // The stored name is what dredge_start_logs opens and what the error messages of the log cite.
  d.dredge_logname(k) = name;
}

// Free-format summary line: one blank, the text, the value set off by a blank unless the text ends in one;
// an empty line stays empty.
std::string free_line(const std::string& text, const std::string& value = "") {
  // The separating blank makes both styles of label come out alike: "Cell number = " with 7 and
  // "Depth Limit =" with 4.5 each get exactly one blank before the value.
  if (text.empty()) return "";
  std::string s = " " + text;
  if (!value.empty() && !text.empty() && text.back() != ' ') s += ' ';
  return s + value;
}
// Seven significant digits without trailing zeros, about what a 4-byte real carries: 4.5 prints as
// 4.5 and not 4.500000.
std::string free_real(float v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.7g", static_cast<double>(v));
  return buf;
}

// Reports the records as dredge_init leaves them, so it has to run after it: the rate is already
// in m^3/s and the start cells are active cell numbers, which can differ from those on the cards.
std::vector<std::string> summary_lines() {
  const dredge_def_t& d = dredge_def;
  std::vector<std::string> l;
  l.push_back(free_line(""));
  l.push_back(free_line("dredging = ", d.dredging ? "T" : "F"));
  l.push_back(free_line("Number of dredge operations = ", std::to_string(d.ndredge_operations)));
  l.push_back(free_line(""));
  for (int k = 1; k <= d.ndredge_operations; ++k) {
    const dredge_operation_type& op = d.dredge_operations(k);
    l.push_back("operation name = " + ffmt::a(op.name, summary_text_width));
    l.push_back(free_line(op.active ? "Initial status: active" : "Initial status: non-active"));
    l.push_back(free_line("--------------"));
    l.push_back("Source Area File: " + ffmt::a(name_as_given(op.depthfile, zefrin_def.flowpath), summary_text_width));
    l.push_back("Source Area Path: " + ffmt::a(op.depthpath, summary_text_width));
    l.push_back("Number of Source Area Cells = " + ffmt::i(op.nsrccells, 6));
    double sum = 0.0;
    for (int m = 1; m <= op.nsrccells; ++m) sum += static_cast<double>(op.dredgedepth(m));
    // An operation without source cells reports a mean of 0 instead of dividing by zero.
    const float mean = op.nsrccells > 0 ? static_cast<float>(sum / op.nsrccells) : 0.0f;
    l.push_back(free_line("Average dredge depth = ", free_real(mean)));
    l.push_back("Dredge Rate (m3/sec) = " + ffmt::f(op.rate, 12, 4));
    if (op.startmethod == dredge_start_cell) {
      l.push_back(free_line("Dredge Start method = 'CELL'"));
      l.push_back(free_line("Cell number = ", std::to_string(op.startcell)));
    } else if (op.startmethod == dredge_start_shallow) {
      l.push_back(free_line("Dredge Start method = 'SHALLOW'"));
    }
    switch (op.trigmethod) {
      case dredge_trig_depth:
        l.push_back(free_line("Trigger Method = 'DEPTH'"));
        l.push_back("Trigger Depth (m) = " + ffmt::f(op.trigdepth, 10, 2));
        break;
      case dredge_trig_volume:
        l.push_back(free_line("Trigger Method = 'VOLUME'"));
        l.push_back("Trigger Vol (m3) = " + ffmt::f(op.trigvolume, 15, 2));
        break;
      case dredge_trig_percent:
        l.push_back(free_line("Trigger Method = 'PERCENT'"));
        l.push_back("Trigger Depth (m) = " + ffmt::f(op.trigdepth, 10, 2));
        l.push_back("Trigger Percent (%) = " + ffmt::f(op.trigpercent, 10, 2));
        break;
      case dredge_trig_periods:
        l.push_back(free_line("Trigger Method = 'TIME PERIODS'"));
        l.push_back("Number of Trigger Time Periods = " + ffmt::i(op.nperiods, 4));
        for (int i = 1; i <= op.periodstart.size(); ++i)
          l.push_back("Trigger S/F times (hrs) = " + ffmt::i(i, 4) + ffmt::f(op.periodstart(i), 10, 2) +
                      ffmt::f(op.periodend(i), 10, 2));
        break;
      default:
        break;
    }
    l.push_back(free_line(op.distmethod == dredge_dist_percent ? "Dredge Material Placement Method = 'PERCENT'"
                                                               : "Dredge Material Placement Method = 'SEQUENTIAL'"));
    l.push_back("Number of placement areas = " + ffmt::i(op.nplace, 3));
    for (int j = 1; j <= op.nplace; ++j) {
      l.push_back(free_line("--------------"));
      l.push_back(free_line("For placement area #", std::to_string(j)));
      l.push_back("Placement Area File: " +
                  ffmt::a(name_as_given(op.placefile(j), zefrin_def.flowpath), summary_text_width));
      l.push_back("Placement Area Path: " + ffmt::a(op.placepath(j), summary_text_width));
      l.push_back("Number of Placement Area Cells = " + ffmt::i(op.nplacecells(j), 6));
      if (op.placemethod(j) == dredge_place_cell) {
        console(std::to_string(k) + " " + std::to_string(j) + " Placement Method = 'CELL'");
        console(std::to_string(k) + " " + std::to_string(j) + " Starting cell = " + std::to_string(op.placestartcell(j)));
        l.push_back(free_line("Placement Method = 'CELL'"));
        l.push_back(free_line("Starting cell = ", std::to_string(op.placestartcell(j))));
      } else {
        l.push_back(free_line("Placement Method = 'UNIFORM'"));
      }
      // Limits still at the not-given value are left out, so that -999 does not appear in the
      // summary as if it were a setting.
      if (op.depthlimit(j) > dredge_not_given) l.push_back(free_line("Depth Limit =", free_real(op.depthlimit(j))));
      if (op.thicklimit(j) > dredge_not_given) l.push_back(free_line("Thickness Limit =", free_real(op.thicklimit(j))));
      if (op.distmethod == dredge_dist_percent)
        l.push_back(free_line("Distribution Percentage = ", free_real(op.placepercent(j))));
    }
    l.push_back(free_line(""));
  }
  return l;
}

}  // namespace

// The names must follow the columns of dredge_log_row: the time, then columns 1 to 8 of
// dredge_vol, then two per area. For two areas the header ends in
// ",VolPA_1,TotVolPA_1,VolPA_2,TotVolPA_2".
std::string dredge_log_header(int nplace) {
  std::string s =
      "time, Dredged Vol., Placed Vol., Excess Vol., Tot. Dredge Vol., Total Placed Vol., Total Excess Vol., "
      "Dredge Vol. Remaining, Vol. in Source Area";
  // The same test stands in dredge_log_row; changing one without the other would leave rows and
  // header with different numbers of columns.
  if (nplace >= 2) {
    s += " ";
    for (int j = 1; j <= nplace; ++j) s += ",VolPA_" + std::to_string(j) + ",TotVolPA_" + std::to_string(j);
  }
  return s;
}

// Each operation is checked before its datasets are read, and its lists are sorted only once
// cells, depths and limits are in place. The unit conversions overwrite the card values, so this
// must run once per run: a second pass would divide the rates and multiply the interval again.
void dredge_init() {
  dredge_def_t& d = dredge_def;
  geo_def_t& g = geo_def;
  const int nops = d.ndredge_operations;
  d.dredge_unit.allocate(nops);
  d.dredge_logname.allocate(nops);
  int longest = 0;
  for (int k = 1; k <= nops; ++k) {
    dredge_operation_type& op = d.dredge_operations(k);
    check_settings(k, op);
    init_source(k, op);
    init_areas(k, op);
    order_cell_lists(k, op);
    // From per day to per second: 8640 m^3/day becomes 0.1 m^3/s.
    op.rate = op.rate / 86400.0f;
    name_log(k);
    // All operations share the one array dredge_dz, so it must hold the longest source or
    // placement list among them.
    longest = std::max(longest, op.nsrccells);
    for (int j = 1; j <= op.nplace; ++j) longest = std::max(longest, op.nplacecells(j));
  }
  // The default of 5 minutes becomes 300 s, the unit in which dredge_eval adds up the time steps.
  d.dredge_interval = d.dredge_interval * 60.0f;
  // An initial bed that is already held is kept; otherwise the present bed is copied, over the
  // whole ncellsD range.
  if (!g.zb0.allocated()) {
    g.zb0.allocate(g.ncellsD);
    for (int i = 1; i <= g.ncellsD; ++i) g.zb0(i) = g.zb(i);
  }
  d.dredge_vol.allocate(nops, 10);
  d.dredge_dz.allocate(longest);
  // With several size classes the dredged material carries its composition into the placement cells.
  if (sed_def.sedtrans && !sed_def.singlesize) d.dredge_frac.allocate(sed_def.nsed);
}

// Needs the names and streams that dredge_init allocates, and must come before the first event,
// since writedredgets writes straight to these streams.
void dredge_start_logs() {
  dredge_def_t& d = dredge_def;
  for (int k = 1; k <= d.ndredge_operations; ++k) {
    const std::string& name = d.dredge_logname(k);
    std::ofstream& log = d.dredge_unit(k);
    // A row begins with its time (E15.7, hours); a continued log keeps the rows up to the restart.
    open_records(log, out_kind::dredge_log, name, dredge_log_header(d.dredge_operations(k).nplace) + "\n",
                 record_hours_first, continued_until() + restart_time_tolerance(8));
    // Flushing sends the header out now, so a log that cannot be written stops the run here and
    // not at the first dredging event.
    log.flush();
    if (!log) diag_lib::diag_print_error("Could not create dredge log file: " + name);
  }
}

void dredge_print() {
  const std::string name = "dredge_module_setup.txt";
  note_output(name, "dredging set-up summary");
  std::ofstream out(name, std::ios::trunc);
  for (const std::string& line : summary_lines()) out << line << '\n';
  // Closing before the test writes out what is still buffered, so the check also covers a failure
  // in the last lines, besides a file that could not be opened.
  out.close();
  if (!out) diag_lib::diag_print_error("Could not write dredge summary file: " + name);
}

}  // namespace zefrin
