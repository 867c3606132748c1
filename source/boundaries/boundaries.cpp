// Boundary set-up (strings, series, per-cell arrays, the all-strings list and the wall faces), the
// summary section and the boundary-ID file output.
#include "boundaries/boundaries.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "boundaries/bnd_def.h"
#include "boundaries/bnd_lib.h"
#include "boundaries/bnd_nest.h"
#include "boundaries/bnd_tide.h"
#include "flow/flow_def.h"
#include "geospatial/geo_def.h"
#include "input/card_places.h"
#include "main/zefrin_def.h"
#include "utilities/diag_def.h"
#include "utilities/diag_lib.h"
#include "utilities/file_helpers.h"
#include "utilities/fortran_format.h"
#include "utilities/math_const.h"
#include "utilities/run_files.h"
#include "utilities/series_lib.h"

namespace zefrin {

namespace {

// Position of a string's middle cell.
int middle(int ncells) { return std::max(1, ncells / 2); }

// Keeps an interpolation order within 1 and n - 1: order 3 on a series of 3 points becomes 2. The
// outer max wins for a series of 0 or 1 points, so the order never falls below 1.
void limit_order(int& order, int n) { order = std::max(1, std::min(order, n - 1)); }

// The width goes to moving_average by reference, so a change made there stays in the record and is
// what the summary prints afterwards. With no passes or no width the series stays as read.
void time_smooth(int passes, int& width, int n, array1<float>& x) {
  if (passes > 0 && width > 0) moving_average(passes, width, n, x);
}

// Smooths column k (time smoothing) or row t (space smoothing) of a (ntimes, ncells) series.
void smooth_columns(int passes, int& width, array2<float>& v, int ntimes, int ncells) {
  if (passes <= 0 || width <= 0) return;
  // moving_average takes a one-dimensional series, so each column is copied out, smoothed and
  // written back before the next one. The width is shared by reference: a change made in the first
  // column's call holds for the later ones.
  array1<float> w("bnd_init.series");
  w.allocate(ntimes);
  for (int k = 1; k <= ncells; ++k) {
    for (int t = 1; t <= ntimes; ++t) w(t) = v(t, k);
    moving_average(passes, width, ntimes, w);
    for (int t = 1; t <= ntimes; ++t) v(t, k) = w(t);
  }
}
// Smooths along the string at one time level after another, in the order of the string's cells.
// The threshold differs from the time smoothing: a width of 1 or 2 leaves the rows unchanged here,
// while a column is skipped only at 0 or less.
void smooth_rows(int passes, int& width, array2<float>& v, int ntimes, int ncells) {
  if (passes <= 0 || width <= 2) return;
  array1<float> w("bnd_init.level");
  w.allocate(ncells);
  for (int t = 1; t <= ntimes; ++t) {
    for (int k = 1; k <= ncells; ++k) w(k) = v(t, k);
    moving_average(passes, width, ncells, w);
    for (int k = 1; k <= ncells; ++k) v(t, k) = w(k);
  }
}

// Step 1: multiple water-level strings that a water-level-and-velocity string names again (same file and
// path) are dropped; the later records move up.
void drop_taken_over() {
  bnd_def_t& b = bnd_def;
  for (int j = 1; j <= b.nmultiwsevel; ++j) {
    const multiwsevel_bnd_type& v = b.multiwsevelbnd(j);
    int k = 1;
    // k advances only when the record stays. After a removal the next record has moved into slot k
    // and must be compared too; stepping on would skip the second of two adjacent matches.
    while (k <= b.nmultiwse) {
      const multiwse_bnd_type& m = b.multiwsebnd(k);
      if (m.bidpath == v.bidpath && m.bidfile == v.bidfile) {
        // Closing the gap by moves leaves the last slot moved-from; lowering the count right after
        // keeps that slot out of later loops.
        for (int i = k; i < b.nmultiwse; ++i) b.multiwsebnd(i) = std::move(b.multiwsebnd(i + 1));
        --b.nmultiwse;
      } else {
        ++k;
      }
    }
  }
  // Fits the array to the remaining count, so that its size and nmultiwse agree again. The
  // survivors keep their order, and the emptied slots at the end go with the old array.
  if (b.multiwsebnd.allocated() && b.multiwsebnd.size() != b.nmultiwse) {
    array1<multiwse_bnd_type> old(std::move(b.multiwsebnd));
    b.multiwsebnd.allocate(b.nmultiwse);
    for (int k = 1; k <= b.nmultiwse; ++k) b.multiwsebnd(k) = std::move(old(k));
  }
}

// Reads each discharge string, settles its inflow angle and converts series and constant values to
// m^3/s over the whole string. The angle is measured counterclockwise from the grid's x axis,
// which is why the summary subtracts the grid angle when it prints a compass direction.
void init_flux() {
  const geo_def_t& g = geo_def;
  for (int s = 1; s <= bnd_def.nflux; ++s) {
    flux_bnd_type& r = bnd_def.fluxbnd(s);
    bnd_lib::read_bndstr(r);
    // The grid, and with it its angle, is read after the cards.
    if (r.angle_card > -900.0f) r.angle = inflow_direction(r.angle_card);
    // Without a direction the water comes in along the inward normal of the open face of the middle cell:
    // from the side of that face where the grid has sides (Cartesian and telescoping cells, exact), else
    // from its unit normal. The vector to the face's midpoint is no normal on a mesh: on the west edge of
    // right triangles it turned the inflow by 26.6 degrees.
    if (r.angle < -900.0f) {
      // The middle index rounds down: 5 cells give 2, and a single cell gives 1. Cell and face are
      // taken at the same index because faces(j) is a face number of cells(j).
      const int m = r.cells(middle(r.ncells)), k = r.faces(middle(r.ncells));
      // Where the grid has no side table the side is 0, which sends the string to the branch with
      // the unit normal.
      const int side = g.facedir.allocated() ? g.facedir(k, m) : 0;
      if (side >= 1 && side <= 4) {
        // Sides 1 to 4 give 270, 180, 90 and 0 degrees, each pointing from the open side into the
        // cell. Side 4 is the west face, so its water runs along +x.
        r.angle = 90.0f * static_cast<float>(4 - side);
      } else {
        // The face normal points outward, hence both signs are turned. atan2 returns -180 to 180
        // degrees and the next line lifts negative results: a normal of (0, 1) gives -90 and so
        // 270, the same as side 1 above.
        r.angle = std::atan2(-g.fny(k, m), -g.fnx(k, m)) * rad2deg_nearest_f;
        if (r.angle < 0.0f) r.angle += 360.0f;
      }
    }
    const float n = static_cast<float>(r.ncells);
    // Factor from the card's units to m^3/s for the string: per-cell values are multiplied by the
    // cell count, cubic feet by 0.028316848. A value of 2 ft^3/s per cell on 10 cells becomes
    // 0.566 m^3/s. The last branch also takes any units value not named before it.
    const float fac = r.units == flux_units_cms_cell     ? n
                      : r.units == flux_units_cms_string ? 1.0f
                      : r.units == flux_units_cfs_string ? 0.028316848f
                                                         : 0.028316848f * n;
    if (r.valtype == flux_val_series) {
      bnd_lib::read_fluxdata(r.datafile, r.datapath, r.ntimes, r.times, r.values);
      // The order can be limited only now, since the number of points is known after the file has
      // been read.
      limit_order(r.order, r.ntimes);
      time_smooth(r.tsiter, r.tswidth, r.ntimes, r.values);
      for (int t = 1; t <= r.ntimes; ++t) r.values(t) *= fac;
    } else if (r.valtype == flux_val_constant) {
      // Scaled in place, so this must run once per string. The summary divides by the same factor
      // to show the card's value again.
      r.qconst *= fac;
    } else if (r.valtype == flux_val_curve) {
      bnd_lib::read_fluxdata(r.datafile, r.datapath, r.nrate, r.ratewse, r.rateflux, true);
    }
  }
}

// Prepares strings with one level for the whole string, from a series or a constant, plus an
// optional fixed tilt. The tilt is worked out here once per cell in dwse, relative to the string's
// middle cell.
void init_singlewse() {
  const geo_def_t& g = geo_def;
  for (int s = 1; s <= bnd_def.nsinglewse; ++s) {
    singlewse_bnd_type& r = bnd_def.singlewsebnd(s);
    bnd_lib::read_bndstr(r);
    // Strings of one or two cells lose the set-up adjustment. This has to come before wseadj is
    // sized and before the summary and the set-up warning read the flag.
    if (r.ncells < 3) r.wseadjust = false;
    // Without a data file no series is read and ntimes stays as it was; the summary then shows
    // wseconst as the string's level.
    if (!rtrim_blanks(r.datafile).empty()) {
      bnd_lib::read_snglwsedata(r.datafile, r.datapath, r.ntimes, r.times, r.values);
      limit_order(r.order, r.ntimes);
      time_smooth(r.tsiter, r.tswidth, r.ntimes, r.values);
    }
    bnd_lib::zeroed(r.wseini, r.ncells);
    bnd_lib::zeroed(r.wsebnd, r.ncells);
    bnd_lib::zeroed(r.dwse, r.ncells);
    if (r.wseadjust) bnd_lib::zeroed(r.wseadj, r.ncells);
    grid_gradients(r.gradx_card, r.grady_card, r.dwsedx, r.dwsedy);
    // With no slope on either axis dwse keeps the zeros it was just given, and the middle cell is
    // not looked up.
    if (std::fabs(r.dwsedx) > 1e-20f || std::fabs(r.dwsedy) > 1e-20f) {
      const int m = r.cells(middle(r.ncells));
      for (int j = 1; j <= r.ncells; ++j) {
        const int i = r.cells(j);
        // The middle cell gets 0, so the string's level applies there and the tilt adds or
        // subtracts on either side. With a slope of 1e-4 along x, a cell 500 m further in x stands
        // 0.05 m higher.
        r.dwse(j) = r.dwsedx * (g.x(i) - g.x(m)) + r.dwsedy * (g.y(i) - g.y(m));
      }
    }
  }
}

// Here each cell has its own level series, stored as (time, cell) with the columns in string
// order. Smoothing runs first along the string and then in time, and the time pass works on rows
// already smoothed.
void init_multiwse() {
  for (int s = 1; s <= bnd_def.nmultiwse; ++s) {
    multiwse_bnd_type& r = bnd_def.multiwsebnd(s);
    bnd_lib::read_bndstr(r);
    bnd_lib::read_multiwsedata(r.datafile, r.datapath, r.ncells, r.cells, r.ntimes, r.times, r.values);
    smooth_rows(r.ssiter, r.sswidth, r.values, r.ntimes, r.ncells);
    smooth_columns(r.tsiter, r.tswidth, r.values, r.ntimes, r.ncells);
    bnd_lib::zeroed(r.wseini, r.ncells);
    bnd_lib::zeroed(r.wsebnd, r.ncells);
  }
}

// Levels and velocities come from separate datasets with their own time axes, ntimes and
// ntimesvel, so each smoothing call must be given the count that belongs to its array. Both use
// the string's cell order for their columns.
void init_multiwsevel() {
  for (int s = 1; s <= bnd_def.nmultiwsevel; ++s) {
    multiwsevel_bnd_type& r = bnd_def.multiwsevelbnd(s);
    bnd_lib::read_bndstr(r);
    bnd_lib::read_multiwsedata(r.datafile, r.datapath, r.ncells, r.cells, r.ntimes, r.times, r.values);
    bnd_lib::read_multiveldata(r.datafilevel, r.datapathvel, r.ncells, r.cells, r.ntimesvel, r.timesvel, r.uvalues,
                               r.vvalues);
    smooth_rows(r.ssiter, r.sswidth, r.values, r.ntimes, r.ncells);
    // u and v of one level are smoothed with the same width.
    int w = r.sswidthvel;
    smooth_rows(r.ssitervel, w, r.uvalues, r.ntimesvel, r.ncells);
    smooth_rows(r.ssitervel, r.sswidthvel, r.vvalues, r.ntimesvel, r.ncells);
    smooth_columns(r.tsiter, r.tswidth, r.values, r.ntimes, r.ncells);
    // A fresh copy for u again, so that a width changed during its smoothing does not reach v,
    // which starts from the record's own value.
    w = r.tswidthvel;
    smooth_columns(r.tsitervel, w, r.uvalues, r.ntimesvel, r.ncells);
    smooth_columns(r.tsitervel, r.tswidthvel, r.vvalues, r.ntimesvel, r.ncells);
    // Start and boundary values are only sized and zeroed here; bnd_start_values fills them from
    // the flow state.
    bnd_lib::zeroed(r.wseini, r.ncells);
    bnd_lib::zeroed(r.wsebnd, r.ncells);
    bnd_lib::zeroed(r.uini, r.ncells);
    bnd_lib::zeroed(r.ubnd, r.ncells);
    bnd_lib::zeroed(r.vini, r.ncells);
    bnd_lib::zeroed(r.vbnd, r.ncells);
  }
}

void init_xshore() {
  const geo_def_t& g = geo_def;
  // The cross-shore solution needs cells with four sides: it takes its orientation from facedir,
  // finds the opposite side from a table of four and uses dx and dy for the mixing. Polygonal
  // cells are therefore refused before any string is read.
  if (bnd_def.nxshore > 0 && g.npolycells > 0) {
    const diag_lib::where named = card_read_place({"CROSS-SHORE_CELLSTRING", "CROSS_SHORE_CELLSTRING"});
    diag_lib::diag_print_error("Cross-shore boundary condition not supported");
  }
  for (int s = 1; s <= bnd_def.nxshore; ++s) {
    xshore_bnd_type& r = bnd_def.xshorebnd(s);
    bnd_lib::read_bndstr(r);
    // The cross-shore solution marches along the string from one cell to the next: it needs two.
    if (r.ncells < 2)
      diag_lib::diag_print_error("Cross-shore string has fewer than two cells", "  File: " + rtrim_blanks(r.bidfile),
                                 "  Boundary ID: " + std::to_string(r.idnum));
    // Puts the deeper end first, because xshore_wse takes the level of cell 1 and builds the
    // others from it. A string running from a bed at 0.5 m to one at -6 m is turned round; with
    // equal ends it keeps its order. Cells and faces must be turned together, and before
    // bnd_init_strings copies them.
    if (g.zb(r.cells(r.ncells)) < g.zb(r.cells(1))) {
      std::reverse(r.cells.begin(), r.cells.end());
      std::reverse(r.faces.begin(), r.faces.end());
    }
    bnd_lib::zeroed(r.wsexs, r.ncells);
    // These zeros are also the first guess of the sweeps in xshore_uv, which blend half of the old
    // velocity into each new one.
    bnd_lib::zeroed(r.uxs, r.ncells);
    bnd_lib::zeroed(r.vxs, r.ncells);
  }
}

}  // namespace

// Appends a copy of one string to the all-strings list. The counter is raised first, so a caller
// starting from 0 fills entries from 1, and bndstr must already be large enough. Cells and faces
// are copied value by value: a later change to the kind's own record does not reach the list.
void copy2bnd(int& counter, int kind, int ncells, const array1<int>& cells, const array1<int>& faces) {
  ++counter;
  bndstr_type& s = bnd_def.bndstr(counter);
  s.kind = kind;
  s.ncells = ncells;
  s.cells.allocate(std::max(ncells, 0));
  s.faces.allocate(std::max(ncells, 0));
  for (int j = 1; j <= ncells; ++j) {
    s.cells(j) = cells(j);
    s.faces(j) = faces(j);
  }
}

// A series that ends before the run does is held at its last value from then on: said once at set-up,
// naming the file, the dataset and the last time.
void warn_series_ending() {
  const bnd_def_t& b = bnd_def;
  const double end = zefrin_def.tdurhrs;
  auto check = [end](int n, const array1<float>& times, const std::string& file, const std::string& path) {
    // Silent for strings without a series, such as a single water level given as a constant. A
    // series that ends exactly with the run is long enough: in a run of 72 hours a last time of 72
    // says nothing, one of 71.5 warns.
    if (n < 1 || !times.allocated() || !(static_cast<double>(times(n)) < end)) return;
    diag_lib::diag_print_warning(
        "Boundary series ends before the run: its last value is held", "  File: " + rtrim_blanks(file),
        "  Path: " + rtrim_blanks(path),
        "  Last time: " + ffmt::num(times(n)) + " hrs, the run ends at " + ffmt::num(end) + " hrs");
  };
  // Only the series type has a time axis; a constant discharge and a stage-flux curve have no end
  // to compare with the run.
  for (int s = 1; s <= b.nflux; ++s)
    if (b.fluxbnd(s).valtype == flux_val_series)
      check(b.fluxbnd(s).ntimes, b.fluxbnd(s).times, b.fluxbnd(s).datafile, b.fluxbnd(s).datapath);
  for (int s = 1; s <= b.nsinglewse; ++s)
    check(b.singlewsebnd(s).ntimes, b.singlewsebnd(s).times, b.singlewsebnd(s).datafile, b.singlewsebnd(s).datapath);
  for (int s = 1; s <= b.nmultiwse; ++s)
    check(b.multiwsebnd(s).ntimes, b.multiwsebnd(s).times, b.multiwsebnd(s).datafile, b.multiwsebnd(s).datapath);
  // The level and velocity series of one string may end at different times, so each is checked and
  // reported by itself.
  for (int s = 1; s <= b.nmultiwsevel; ++s) {
    const multiwsevel_bnd_type& r = b.multiwsevelbnd(s);
    check(r.ntimes, r.times, r.datafile, r.datapath);
    check(r.ntimesvel, r.timesvel, r.datafilevel, r.datapathvel);
  }
}

namespace {

// Cross-shore strings carry no level of their own: each takes its first (deepest) cell's level, so the run
// needs a water-level string to hold the level, and that cell should meet one. Said once at set-up: with no
// water-level string at all, naming the first cross-shore string; otherwise for each string whose first
// cell is neither a cell of a water-level string nor beside one, naming the string and the cell.
void warn_xshore_levels() {
  const bnd_def_t& b = bnd_def;
  const geo_def_t& g = geo_def;
  if (b.nxshore < 1) return;
  auto label = [](const xshore_bnd_type& r) {
    return std::vector<std::string>{"  File: " + rtrim_blanks(r.bidfile), "  Boundary ID: " + std::to_string(r.idnum)};
  };
  // One flag per active cell, indexed by the cell number itself; slot 0 stays unused because cells
  // count from 1.
  std::vector<char> level(static_cast<std::size_t>(g.ncells) + 1, 0);
  bool any = false;
  for (int s = 1; s <= b.nbndstr; ++s) {
    const bndstr_type& str = b.bndstr(s);
    // Flux strings prescribe a discharge and cross-shore strings borrow their level, so neither
    // can serve as a reference.
    if (str.kind == bnd_kind_flux || str.kind == bnd_kind_xshore) continue;
    for (int j = 1; j <= str.ncells; ++j) {
      level[static_cast<std::size_t>(str.cells(j))] = 1;
      any = true;
    }
  }
  // One message is enough here. Without the return, every cross-shore string would be reported
  // again by the check below, since no cell is marked.
  if (!any) {
    std::vector<std::string> m{"Cross-shore strings without a water-level string: the level has no reference "
                               "and can drift"};
    for (const std::string& l : label(b.xshorebnd(1))) m.push_back(l);
    m.push_back("  Hold the level on an offshore string (BOUNDARY_BEGIN ... WSE_BEGIN)");
    diag_lib::diag_print_warning_v(m);
    return;
  }
  // A first cell on or beside a cell marked in `mark`.
  auto meets = [&](const std::vector<char>& mark, int i) {
    bool m = mark[static_cast<std::size_t>(i)] != 0;
    for (int k = 1; k <= g.ncface(i) && !m; ++k) {
      const int nb = g.cell2cell(k, i);
      // The range test comes before the lookup because mark holds active cells only: a ghost
      // cell's number lies beyond its end, and 0 stands for no neighbour.
      m = nb >= 1 && nb <= g.ncells && mark[static_cast<std::size_t>(nb)] != 0;
    }
    return m;
  };
  for (int s = 1; s <= b.nxshore; ++s) {
    const xshore_bnd_type& r = b.xshorebnd(s);
    if (r.ncells < 1) continue;
    if (meets(level, r.cells(1))) continue;
    std::vector<std::string> m{"Cross-shore string's first cell meets no water-level string: the string's level "
                               "follows that cell alone"};
    for (const std::string& l : label(r)) m.push_back(l);
    // The cell is reported by its number in the full grid, not by its index among the active cells
    // used in the computation.
    m.push_back("  First cell: " + std::to_string(g.active2full(r.cells(1))));
    diag_lib::diag_print_warning_v(m);
  }
  // The strings stand for a coast that runs on unchanged beyond them: along it the wind and the waves are
  // borne by bed friction, not by a slope of the level. A water-level string that adds the wind and wave
  // set-up along itself (its adjustment on) holds a closed-basin slope instead, which the strings' first
  // cells then carry inshore: on a straight coast under an alongshore wind it halved the current (waves that
  // break inshore of the string push nothing along it, and the longshore current was the same either way).
  // Said for each such string that a cross-shore string's first cell meets.
  auto warn_adjusted = [&](const auto& list, int count) {
    for (int n = 1; n <= count; ++n) {
      const auto& w = list(n);
      if (!w.wseadjust || w.ncells < 1) continue;
      // The marks are set anew for each string, so that the warning names the very string the
      // cross-shore string leans on. The shared marks above cannot tell which string a cell
      // belongs to.
      std::vector<char> own(static_cast<std::size_t>(g.ncells) + 1, 0);
      for (int j = 1; j <= w.ncells; ++j) own[static_cast<std::size_t>(w.cells(j))] = 1;
      bool leans = false;
      for (int s = 1; s <= b.nxshore && !leans; ++s)
        leans = b.xshorebnd(s).ncells > 0 && meets(own, b.xshorebnd(s).cells(1));
      if (!leans) continue;
      diag_lib::diag_print_warning_v(
          {"Cross-shore strings meet a water-level string that adds the wind and wave set-up along itself: where "
           "wind or waves push along it, its level tilts along the coast the strings take as uniform",
           "  File: " + rtrim_blanks(w.bidfile), "  Boundary ID: " + std::to_string(w.idnum),
           "  Where the coast runs on beyond the strings, turn it off in that string's WSE block "
           "(WSE_ADJUSTMENT OFF)"});
    }
  };
  // These four kinds are the ones whose pressure condition in pp_strings goes through
  // level_with_setup; the others impose their level unadjusted and cannot cause this tilt.
  warn_adjusted(b.tidalbnd, b.ntidal);
  warn_adjusted(b.singlewsebnd, b.nsinglewse);
  warn_adjusted(b.tdbwsebnd, b.ntdbwse);
  warn_adjusted(b.tdbwsevelbnd, b.ntdbwsevel);
}

}  // namespace

// Sets up the boundaries in an order that matters. Dropped records must be gone before strings are
// read and counted; the kinds' cells and faces must be complete before bnd_init_strings copies
// them; and the walls are what remains after that list. The warnings come last because they read
// the series' final times, the list and the adjustment flags.
void bnd_init() {
  drop_taken_over();
  bnd_tide_pairing();
  init_flux();
  init_tidal();
  init_singlewse();
  init_multiwse();
  init_multiwsevel();
  init_xshore();
  bnd_init_nested();
  init_tdb();
  bnd_init_strings();
  bnd_init_walls();
  warn_series_ending();
  warn_xshore_levels();
}

// Builds one list over all kinds, in which later code can go through the open strings without
// knowing their records. The sum of the counts sizes the list and copy2bnd writes into it without
// a check, so a new kind must be added both to the sum and to the calls below.
void bnd_init_strings() {
  bnd_def_t& b = bnd_def;
  b.nbndstr = b.nflux + b.ntidal + b.nsinglewse + b.nmultiwse + b.nmultiwsevel + b.nxshore + b.nnestwse +
              b.nnestwsevel + b.ntdbwse + b.ntdbwsevel;
  b.bndstr.allocate(b.nbndstr);
  int n = 0;
  auto add = [&](int kind, int count, auto& list) {
    for (int s = 1; s <= count; ++s) copy2bnd(n, kind, list(s).ncells, list(s).cells, list(s).faces);
  };
  add(bnd_kind_flux, b.nflux, b.fluxbnd);
  add(bnd_kind_tidal, b.ntidal, b.tidalbnd);
  add(bnd_kind_singlewse, b.nsinglewse, b.singlewsebnd);
  add(bnd_kind_multiwse, b.nmultiwse, b.multiwsebnd);
  add(bnd_kind_multiwsevel, b.nmultiwsevel, b.multiwsevelbnd);
  add(bnd_kind_xshore, b.nxshore, b.xshorebnd);
  add(bnd_kind_nestwse, b.nnestwse, b.nestwsebnd);
  add(bnd_kind_nestwsevel, b.nnestwsevel, b.nestwsevelbnd);
  add(bnd_kind_tdbwse, b.ntdbwse, b.tdbwsebnd);
  add(bnd_kind_tdbwsevel, b.ntdbwsevel, b.tdbwsevelbnd);
}

// Lists the faces between an active cell and a ghost cell that no open string reaches. It works by
// exclusion: every cell starts as closed, and the strings then open the ghost cells behind their
// faces. The all-strings list must therefore be complete first.
void bnd_init_walls() {
  const geo_def_t& g = geo_def;
  bnd_def_t& b = bnd_def;

  // Ghost cells that an open string reaches.
  array1<int> closed("bnd_init.closed");
  closed.allocate(g.ncellsD);
  closed.fill(1);
  for (int s = 1; s <= b.nbndstr; ++s) {
    const bndstr_type& str = b.bndstr(s);
    for (int j = 1; j <= str.ncells; ++j) {
      const int i = str.cells(j);
      const int gh = g.cell2cell(str.faces(j), i);
      // A string face must have a ghost cell behind it. A neighbour number of 0 means there is
      // none, and it could not index closed either.
      if (gh == 0) {
        diag_def.msg2 = " Problem at boundary cell: " + std::to_string(bnd_lib::bnd_cell_id(i));
        diag_lib::diag_print_error(diag_def.msg2);
      }
      closed(gh) = 0;
    }
  }

  auto is_wall = [&](int i, int k) {
    const int gh = g.cell2cell(k, i);
    // Both tests are needed: closed is also 1 for active cells, so the first keeps faces between
    // two active cells out of the list.
    return gh > g.ncells && closed(gh) == 1;
  };
  int n = 0;
  // A first pass counts the wall faces so that both arrays can be allocated at their exact size.
  for (int i = 1; i <= g.ncells; ++i)
    for (int k = 1; k <= g.ncface(i); ++k) n += is_wall(i, k) ? 1 : 0;
  b.nwall = n;
  b.wallcell.allocate(n);
  b.wallface.allocate(n);
  n = 0;
  // Repeats the same test in the same order as the count, so n ends at nwall again. The entries
  // are sorted by cell and then by face.
  for (int i = 1; i <= g.ncells; ++i)
    for (int k = 1; k <= g.ncface(i); ++k)
      if (is_wall(i, k)) {
        ++n;
        b.wallcell(n) = i;
        b.wallface(n) = k;
      }
}

namespace {

// Visits every record with start levels, and then every record with start velocities (the kinds in one
// order, which the hot start's ramp values are packed and unpacked in).
template <class L, class V>
void each_start_record(L level, V velocity) {
  bnd_def_t& b = bnd_def;
  const auto levels = [&](int count, auto& list) {
    for (int s = 1; s <= count; ++s) level(list(s));
  };
  const auto velocities = [&](int count, auto& list) {
    for (int s = 1; s <= count; ++s) velocity(list(s));
  };
  // Flux and cross-shore strings are absent because they hold no start level. Kinds with
  // velocities are visited twice, once in each group. Changing this order changes the layout of
  // packed values, and bnd_start_unpack refuses a set whose cells then no longer line up.
  levels(b.ntidal, b.tidalbnd);
  levels(b.nsinglewse, b.singlewsebnd);
  levels(b.nmultiwse, b.multiwsebnd);
  levels(b.nmultiwsevel, b.multiwsevelbnd);
  levels(b.nnestwse, b.nestwsebnd);
  levels(b.nnestwsevel, b.nestwsevelbnd);
  levels(b.ntdbwse, b.tdbwsebnd);
  levels(b.ntdbwsevel, b.tdbwsevelbnd);
  velocities(b.nmultiwsevel, b.multiwsevelbnd);
  velocities(b.nnestwsevel, b.nestwsevelbnd);
  velocities(b.ntdbwsevel, b.tdbwsevelbnd);
}

}  // namespace

// Takes the present water level and velocity at each string cell as the start values, and sets the
// current boundary values equal to them. The flow state must be filled before this call. Levels
// are set for eight kinds, velocities only for the three that prescribe them.
void bnd_start_values() {
  const flow_def_t& f = flow_def;
  // Per-cell arrays of kinds whose set-up does not size them yet are sized here.
  auto sized = [](array1<float>& a, int n) {
    // An array that already has the string's length is kept; only one of another size is allocated
    // again and zeroed.
    if (a.size() != n) {
      a.allocate(n);
      a.fill(0.0f);
    }
  };
  each_start_record(
      [&](auto& r) {
        sized(r.wseini, r.ncells);
        sized(r.wsebnd, r.ncells);
        for (int j = 1; j <= r.ncells; ++j) r.wseini(j) = f.eta(r.cells(j));
        r.wsebnd = r.wseini;
      },
      [&](auto& r) {
        sized(r.uini, r.ncells);
        sized(r.vini, r.ncells);
        sized(r.ubnd, r.ncells);
        sized(r.vbnd, r.ncells);
        for (int j = 1; j <= r.ncells; ++j) {
          r.uini(j) = f.u(r.cells(j));
          r.vini(j) = f.v(r.cells(j));
        }
        r.ubnd = r.uini;
        r.vbnd = r.vini;
      });
}

// Flattens the start values of all strings into plain vectors, with the cell of each value beside
// it. Strings of 3 and 2 cells give 5 levels, the second string's at positions 3 and 4 counted
// from 0. The cell vectors let bnd_start_unpack recognise whether the strings are still the same.
bnd_ramp_start bnd_start_pack() {
  bnd_ramp_start out;
  each_start_record(
      [&](const auto& r) {
        // Bounded by the array's size as well as by ncells, so a string whose start values are not
        // sized yet adds nothing.
        for (int j = 1; j <= r.ncells && j <= r.wseini.size(); ++j) {
          out.level_cells.push_back(r.cells(j));
          out.level.push_back(r.wseini(j));
        }
      },
      [&](const auto& r) {
        for (int j = 1; j <= r.ncells && j <= r.uini.size() && j <= r.vini.size(); ++j) {
          out.velocity_cells.push_back(r.cells(j));
          out.u.push_back(r.uini(j));
          out.v.push_back(r.vini(j));
        }
      });
  return out;
}

// Puts packed start values back into the records, provided they belong to the same strings. The
// present strings are packed first and their cells compared in number and order. Every test comes
// before the first write, so a false result leaves the records as they were.
bool bnd_start_unpack(const bnd_ramp_start& r) {
  const bnd_ramp_start own = bnd_start_pack();
  if (own.level_cells != r.level_cells || own.velocity_cells != r.velocity_cells ||
      r.level.size() != r.level_cells.size() || r.u.size() != r.velocity_cells.size() ||
      r.v.size() != r.velocity_cells.size())
    return false;
  std::size_t n = 0, m = 0;
  each_start_record(
      [&](auto& s) {
        // The limits must stay the same as in bnd_start_pack: the check above has matched the
        // number of values with them, and so n cannot run past the end of r.level.
        for (int j = 1; j <= s.ncells && j <= s.wseini.size(); ++j) s.wseini(j) = r.level[n++];
      },
      [&](auto& s) {
        for (int j = 1; j <= s.ncells && j <= s.uini.size() && j <= s.vini.size(); ++j) {
          s.uini(j) = r.u[m];
          // The index moves on only after v has been read, so that u and v of one cell come from
          // the same position.
          s.vini(j) = r.v[m++];
        }
      });
  return true;
}

// ---- Summary -------------------------------------------------------------------------------------------

namespace {

// Shifts by one turn at most: -30 becomes 330, 370 becomes 10, while exactly 360 stays 360.
std::string deg_0_360(float d) {
  if (d < 0.0f)
    d += 360.0f;
  else if (d > 360.0f)
    d -= 360.0f;
  return ffmt::f(d, 8, 3);
}

template <class R>
void common_lines(std::vector<std::string>& out, const R& r, int width, const char* label) {
  out.push_back("      Cellstring File:          " + rtrim_blanks(r.bidfile));
  out.push_back("      Cellstring Path:          " + rtrim_blanks(r.bidpath));
  out.push_back(label + ffmt::i(r.ncells, width));
}
const char* const cells_label = "      Boundary Cells:           ";

// Gradients in the projection frame, as given on the cards.
void gradient_line(std::vector<std::string>& out, float dx, float dy) {
  // Turns the stored slopes from the grid axes back by the grid angle. With a grid turned 90
  // degrees, a slope of 1e-4 along its x axis is printed as 0 in x and 1e-4 in y.
  const float th = -geo_def.gridangle * deg2rad_f;
  float gx = std::cos(th) * dx + std::sin(th) * dy;
  float gy = std::cos(th) * dy - std::sin(th) * dx;
  // The cosine of 90 degrees is not exactly 0 in single precision; this removes the tiny remainder
  // that would otherwise be printed.
  if (std::fabs(gx) < 1.0e-10f) gx = 0.0f;
  if (std::fabs(gy) < 1.0e-10f) gy = 0.0f;
  out.push_back("      Water Level Gradients:   " + std::string(" ") + ffmt::e(gx, 9, 2) + " " + ffmt::e(gy, 9, 2));
}

void smoothing_lines(std::vector<std::string>& out, int tsiter, int tswidth, int ssiter, int sswidth,
                     const char* iter, const char* width) {
  out.push_back("        Temporal Smothing:");
  out.push_back(iter + ffmt::i(tsiter, 6));
  out.push_back(width + ffmt::i(tswidth, 6));
  out.push_back("        Spatial Smothing:");
  out.push_back(iter + ffmt::i(ssiter, 6));
  out.push_back(width + ffmt::i(sswidth, 6));
}

std::vector<std::string> summary_lines() {
  const bnd_def_t& b = bnd_def;
  std::vector<std::string> out;
  out.push_back("  Boundaries");
  if (b.veldamp > 1.0e-6f) out.push_back("    Open WSE Boundary Velocity Damping: " + ffmt::e(b.veldamp, 10, 3));

  for (int s = 1; s <= b.nflux; ++s) {
    const flux_bnd_type& r = b.fluxbnd(s);
    out.push_back("    Flux Boundary:              " + ffmt::i(s, 2));
    common_lines(out, r, 2, cells_label);
    if (r.valtype == flux_val_series || r.valtype == flux_val_curve) {
      out.push_back(r.valtype == flux_val_series ? "      Flux Time Series:           "
                                                 : "      Stage-Flux Curve:           ");
      out.push_back("        Data File:              " + rtrim_blanks(r.datafile));
      out.push_back("        Data Path:              " + rtrim_blanks(r.datapath));
      out.push_back("        Number of Points:       " + ffmt::i(r.valtype == flux_val_series ? r.ntimes : r.nrate, 6));
    } else if (r.valtype == flux_val_constant) {
      // The value as given on the card.
      float q = r.qconst;
      // Undoes the factor applied by init_flux, so 0.566 m^3/s on 10 cells reads 2 again for
      // ft^3/s per cell. A value in m^3/s for the string had factor 1 and needs no line. The cell
      // count is tested to avoid a division by zero.
      if (r.units == flux_units_cms_cell && r.ncells > 0) q /= static_cast<float>(r.ncells);
      if (r.units == flux_units_cfs_string) q /= 0.028316848f;
      if (r.units == flux_units_cfs_cell && r.ncells > 0) q /= 0.028316848f * static_cast<float>(r.ncells);
      out.push_back("      Flux Value:               " + ffmt::e(q, 10, 3));
    }
    // Indexed directly by the units constant, so the order of the names must follow the constants'
    // values; the range test below keeps other values from reading outside the table.
    static const char* const units[] = {"m^3/s/cell", "m^3/s/boundary", "ft^3/s/boundary", "ft^3/s/cell"};
    if (r.units >= flux_units_cms_cell && r.units <= flux_units_cfs_cell)
      out.push_back(std::string("      Flux Input Units:          ") + units[r.units]);
    // Converts an angle counterclockwise from the grid's x axis into one clockwise from north,
    // naming the direction the water flows to. On an unrotated grid, inflow through a west face
    // has angle 0 and prints as 90 degrees.
    out.push_back("      Direction:                " + deg_0_360(90.0f - r.angle - geo_def.gridangle) + " deg");
    out.push_back("      Conveyance Coefficient:   " + ffmt::f(r.conv, 8, 3));
  }

  tide_summary_tidal(out);

  for (int s = 1; s <= b.nsinglewse; ++s) {
    const singlewse_bnd_type& r = b.singlewsebnd(s);
    out.push_back("    Single Water Level Boundary: " + ffmt::i(s, 2));
    common_lines(out, r, 6, cells_label);
    // The same test as in init_singlewse decides between a constant level and a series, so the
    // summary shows the source that was set up.
    if (rtrim_blanks(r.datafile).empty()) {
      out.push_back("      Water Level Value:      " + ffmt::f(r.wseconst, 7, 3) + " m");
    } else {
      out.push_back("      Water Level Data File:    " + rtrim_blanks(r.datafile));
      if (!rtrim_blanks(r.datapath).empty()) out.push_back("      Water Level Data Path:    " + rtrim_blanks(r.datapath));
      out.push_back("      Water Level Data Points: " + ffmt::i(r.ntimes, 6));
      out.push_back("      Temporal Interp Order:" + ffmt::i(r.order, 6));
    }
    out.push_back("      Water Level Offset:     " + ffmt::f(r.wseoffset, 7, 3) + " m");
    if (std::fabs(r.dwsedx) > 1.0e-9f || std::fabs(r.dwsedy) > 1.0e-9f) gradient_line(out, r.dwsedx, r.dwsedy);
    out.push_back(std::string("      WSE Forcing Correction:   ") + (r.wseadjust ? "ON" : "OFF"));
  }

  for (int s = 1; s <= b.nmultiwse; ++s) {
    const multiwse_bnd_type& r = b.multiwsebnd(s);
    out.push_back("    Multiple Water Level Boundary: " + ffmt::i(s, 2));
    common_lines(out, r, 6, cells_label);
    out.push_back("      WSE Data:");
    out.push_back("        File:                   " + rtrim_blanks(r.datafile));
    if (!rtrim_blanks(r.datapath).empty()) out.push_back("        Path:                   " + rtrim_blanks(r.datapath));
    out.push_back("        Data Points:            " + ffmt::i(r.ntimes, 6));
    smoothing_lines(out, r.tsiter, r.tswidth, r.ssiter, r.sswidth, "          Iterations:          ",
                    "          Width:               ");
  }

  for (int s = 1; s <= b.nmultiwsevel; ++s) {
    const multiwsevel_bnd_type& r = b.multiwsevelbnd(s);
    out.push_back("    Multiple Water Level and Velocity Boundary: " + ffmt::i(s, 2));
    common_lines(out, r, 6, cells_label);
    auto block = [&](const char* title, const std::string& file, const std::string& path, int n, int tsi, int tsw,
                     int ssi, int ssw) {
      out.push_back(title);
      out.push_back("        File:                   " + rtrim_blanks(file));
      if (!rtrim_blanks(path).empty()) out.push_back("        Path:                   " + rtrim_blanks(path));
      out.push_back("        Time Steps:           " + ffmt::i(n, 6));
      smoothing_lines(out, tsi, tsw, ssi, ssw, "          Iterations:       ", "          Width:            ");
    };
    block("      WSE Data:", r.datafile, r.datapath, r.ntimes, r.tsiter, r.tswidth, r.ssiter, r.sswidth);
    block("      Velocity Data:", r.datafilevel, r.datapathvel, r.ntimesvel, r.tsitervel, r.tswidthvel, r.ssitervel,
          r.sswidthvel);
  }

  for (int s = 1; s <= b.nxshore; ++s) {
    out.push_back("    Cross-shore Boundary:       " + ffmt::i(s, 2));
    common_lines(out, b.xshorebnd(s), 6, cells_label);
  }
  bnd_print_nested(out);

  tide_summary_tdb(out);
  return out;
}

}  // namespace

void bnd_print() { bnd_print(false, ""); }

// Prints the summary in every case and writes the boundary-ID file only on request, named from the
// prefix with its trailing blanks cut.
void bnd_print(bool write_ascii, const std::string& outprefix) {
  diag_lib::diag_print_lines(summary_lines());
  if (!write_ascii) return;
  const std::string file = rtrim_blanks(outprefix) + ".bid";
  // An input of the run (its own boundary-ID file, named after the case) is never replaced: the copy is
  // left out, and the run goes on.
  if (is_run_input(file)) {
    diag_lib::diag_print_warning("Boundary-ID file not written: ", file, "  The run reads it as an input");
    return;
  }
  note_output(file, "boundary-ID file of the open strings");
  bnd_write_bid(file);
}

// Writes the number of strings, then for each one its cell count followed by one cell ID per line.
// The strings appear in the order of the all-strings list, so bnd_init_strings must have run.
void bnd_write_bid(const std::string& file) {
  const bnd_def_t& b = bnd_def;
  std::ofstream out(file, std::ios::trunc);
  if (!out) diag_lib::diag_print_error("Could not write Boundary ID file: ", file);
  out << " " << ffmt::left(std::to_string(b.nbndstr), 4) << " !# of cellstrings\n";
  for (int s = 1; s <= b.nbndstr; ++s) {
    const bndstr_type& str = b.bndstr(s);
    std::vector<int> ids;
    for (int j = 1; j <= str.ncells; ++j) {
      const int id = bnd_lib::bnd_cell_id(str.cells(j));
      // Neighbouring entries with the same ID are written once: 12, 12, 13 becomes 12, 13 with a
      // count of 2. Repeats further apart are kept. The IDs are gathered first because the count
      // precedes them in the file.
      if (ids.empty() || ids.back() != id) ids.push_back(id);
    }
    out << " " << ffmt::left(std::to_string(ids.size()), 5) << "!# of cells in this cellstring\n";
    for (int id : ids) out << " " << ffmt::left(std::to_string(id), 7) << "\n";
  }
  // Closing flushes the buffered text, so a write that fails late, as on a full disk, shows in the
  // stream's state only after this; hence the second test.
  out.close();
  if (!out) diag_lib::diag_print_error("Could not write Boundary ID file: ", file);
}

}  // namespace zefrin
