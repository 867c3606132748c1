// Statistics settings: defaults, cards, set-up and summary.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "flow/flow_waves.h"
#include "geospatial/geo_def.h"
#include "input/card_values.h"
#include "main/zefrin_def.h"
#include "output/out_def.h"
#include "output/stat.h"
#include "output/stat_def.h"
#include "salinity/sal_def.h"
#include "sediment/sed_def.h"
#include "steering/steering_def.h"
#include "utilities/diag_lib.h"
#include "utilities/file_helpers.h"
#include "utilities/fortran_format.h"
#include "utilities/run_files.h"
#include "utilities/unitconv_lib.h"
#include "output/out_files.h"

namespace zefrin {

namespace {

// Sets up the statistics of four groups (flow, sediment, salinity, waves) in the shared stat_def.
// stat_default resets it whole, so it runs before stat_cards, which stores a card's window in
// seconds and switches its group on. stat_init comes after the cards and once the grid size is
// known: it spreads the global switch over the groups, settles their windows and allocates the
// accumulators. The summary then prints the settled windows.
void zeros(array1<float>& a, float v = 0.0f) {
  a.allocate(geo_def.ncellsD);
  for (int i = 1; i <= geo_def.ncellsD; ++i) a(i) = v;
}

// A group without a window of its own takes the global one.
void resolve(stat_window& w, bool waves) {
  const float dt = static_cast<float>(zefrin_def.dtime0);
  if (waves) {
    // Only a negative interval, meaning none given, is replaced here; other groups have theirs
    // raised to at least dt.
    if (w[2] < 0.0f) w[2] = dt;
  } else {
    w[2] = std::max(w[2], dt);
  }
  // A negative end means no window was given. The copy takes all three values, so a start or
  // interval set without an end is dropped too.
  if (w[1] < 0.0f) w = stat_def.glob_stat_time;
}

// Largest relative change of cell area towards a neighbour, per distance.
void grid_smoothness() {
  const geo_def_t& g = geo_def;
  stat_def_t& s = stat_def;
  auto dist = [&](int a, int b) { return std::hypot(g.x(a) - g.x(b), g.y(a) - g.y(b)); };
  for (int i = 1; i <= g.ncells; ++i) {
    // Both start at the cell itself, so a cell whose neighbours all have its own area keeps large
    // equal to small, and the distance of zero is never divided by.
    int large = i, small = i;
    for (int k = 1; k <= g.ncface(i); ++k) {
      const int j = g.cell2cell(k, i);
      if (j <= 0) continue;
      if (g.areap(j) > g.areap(large))
        large = j;
      else if (g.areap(j) < g.areap(small))
        small = j;
    }
    float v = 0.0f;
    // The area difference is scaled by the root of the smaller area, then by the distance, which
    // leaves a number without units: areas of 400 and 100 at centres 30 apart give 300 / 10 / 30 =
    // 1.
    if (large != small) v = (g.areap(large) - g.areap(small)) / std::sqrt(g.areap(small)) / dist(large, small);
    // The extreme pair may lie far apart, so the cell is also compared with each neighbour
    // directly; a smaller change over a shorter distance can give the larger value.
    for (int k = 1; k <= g.ncface(i); ++k) {
      const int j = g.cell2cell(k, i);
      if (j <= 0) continue;
      v = std::max(v, std::fabs(g.areap(i) - g.areap(j)) / std::sqrt(std::min(g.areap(i), g.areap(j))) / dist(i, j));
    }
    s.smoothness(i) = v;
  }
}

void init_flow() {
  stat_def_t& s = stat_def;
  resolve(s.flow_stat_time, false);
  for (array1<float>* a :
       {&s.wse_max, &s.wse_max_time, &s.wse_min_time, &s.wse_avg, &s.hydroperiod, &s.wse_grad_max, &s.vel_max_x,
        &s.vel_max_y, &s.vel_max_mag, &s.vel_max_time, &s.res_x, &s.res_y, &s.res_mag, &s.curvature,
        &s.cur_grad_max, &s.rsu_avg, &s.rsv_avg, &s.rsp_avg, &s.rsu_max, &s.rsv_max, &s.rsp_max, &s.froude_x,
        &s.froude_y, &s.dudx, &s.dudy, &s.dvdx, &s.dvdy, &s.smoothness})
    zeros(*a);
  // Starts above any real water level, so the first wet value replaces it.
  zeros(s.wse_min, 1.0e20f);
  // stat_update_flow and write_flow_stats touch these six under the same condition; the tests must
  // stay in step.
  if (geo_def.npolycells == 0)
    for (array1<float>* a : {&s.courant_x, &s.courant_y, &s.gq_courant_x, &s.gq_courant_y, &s.gq_froude_x,
                             &s.gq_froude_y})
      zeros(*a);
  // Needs smoothness allocated above. It depends on the grid alone, so it is computed once and
  // left out of the reset at a period's end.
  grid_smoothness();
}

// The window is held in seconds and shown in hours: an end of 86400 prints as 24.00 hrs.
std::vector<std::string> group_lines(const std::string& name, const stat_window& w) {
  return {"", name + " Statistics:                ON",
          "  Starting at:                " + ffmt::f(w[0] / 3600.0f, 10, 2) + " hrs",
          "  Ending at:                  " + ffmt::f(w[1] / 3600.0f, 10, 2) + " hrs",
          "  Duration:                   " + ffmt::f((w[1] - w[0]) / 3600.0f, 10, 2) + " hrs",
          "  Update Interval:            " + ffmt::f(w[2] / 3600.0f, 10, 2) + " hrs"};
}

}  // namespace

void stat_default() {
  stat_def = stat_def_t{};
  // The path and case name must already be set, as the file name is built from them here.
  stat_def.statfile = rtrim_blanks(zefrin_def.flowpath) + rtrim_blanks(zefrin_def.casename) + "_stat.h5";
}

// found tells the caller whether the card belongs here; a card of another kind leaves stat_def
// untouched.
void stat_cards(card_file& f, const std::string& kw, bool& found) {
  stat_def_t& s = stat_def;
  stat_window* w = nullptr;
  bool* on = nullptr;
  if (is_card(kw, {"GLOBAL_STATISTICS"})) {
    w = &s.glob_stat_time, on = &s.glob_stat;
  } else if (is_card(kw, {"HYDRO_STATISTICS", "FLOW_STATISTICS"})) {
    w = &s.flow_stat_time, on = &s.flow_stat;
  } else if (is_card(kw, {"SEDIMENT_STATISTICS", "SED_STATISTICS"})) {
    w = &s.sed_stat_time, on = &s.sed_stat;
  } else if (is_card(kw, {"SALINITY_STATISTICS", "SALT_STATISTICS"})) {
    w = &s.sal_stat_time, on = &s.sal_stat;
  } else if (is_card(kw, {"WAVE_STATISTICS"})) {
    w = &s.wave_stat_time, on = &s.wave_stat;
  }
  found = w != nullptr;
  if (!found) return;
  // Start, end, interval and a unit word; reading stops at the first item missing.
  note_card_units("hrs");
  const std::string line = reread_card_line(f);
  list_reader r(line);
  std::string name, units = "hrs";
  // Values not given stay -1 of the unit and are converted like the others.
  std::array<float, 3> v{-1.0f, -1.0f, -1.0f};
  // The card's name is read only to step past it to the values.
  r >> text_item{name, 37};
  // A value is stored only after a successful read. With "FLOW_STATISTICS 0 24" the values become
  // 0, 24 and -1, then 0, 86400 and -3600 seconds, and resolve raises the interval to the time
  // step.
  for (float& x : v) {
    if (!r.ok()) break;
    float t = 0.0f;
    r >> t;
    if (r.ok()) x = t;
  }
  // A unit word is looked for only when all three numbers were read; otherwise hours apply.
  if (r.ok()) {
    std::string u;
    r >> text_item{u, 10};
    if (r.ok() && !u.empty()) units = u;
  }
  for (float& x : v) unitconv_lib::unitconv_scal(units, "sec", x);
  *w = v;
  *on = true;
}

void stat_init() {
  stat_def_t& s = stat_def;
  const zefrin_def_t& z = zefrin_def;
  // The closing slash lets dataset names be appended directly; stat_read cuts it off again to open
  // the group.
  s.statpath = rtrim_blanks(out_def.simlabel) + "/";
  // The wave fields are allocated only after set-up; constant waves set their mode there.
  const bool waves = z.noptset >= optset_inline_waves || steering_def.wavconst;
  // The global card turns on each group whose process is modelled. The global interval is raised
  // to the time step before the resolve calls below, which may copy it.
  if (s.glob_stat) {
    s.flow_stat = true;
    if (waves) s.wave_stat = true;
    s.glob_stat_time[2] = std::max(s.glob_stat_time[2], static_cast<float>(z.dtime0));
    if (sed_def.sedtrans) s.sed_stat = true;
    if (sal_def.calcsal) s.sal_stat = true;
  }
  if (s.flow_stat) init_flow();
  if (sed_def.sedtrans && s.sed_stat) {
    resolve(s.sed_stat_time, false);
    for (array1<float>* a : {&s.qs_max_x, &s.qs_max_y, &s.qs_max_mag, &s.qs_net_x, &s.qs_net_y, &s.qs_net_mag,
                             &s.qs_gross, &s.conc_res})
      zeros(*a);
  } else {
    // Clearing the switch keeps stat_update away from arrays that were not allocated; salinity and
    // waves do the same.
    s.sed_stat = false;
  }
  if (sal_def.calcsal && s.sal_stat) {
    resolve(s.sal_stat_time, false);
    zeros(s.sal_max);
    zeros(s.sal_min, 1.0e20f);
    zeros(s.sal_avg);
    zeros(s.sal_res);
  } else {
    s.sal_stat = false;
  }
  if (waves && s.wave_stat) {
    resolve(s.wave_stat_time, true);
    for (array1<float>* a : {&s.whgt_max, &s.wbrk_max, &s.ursell_max, &s.whgt_vx, &s.whgt_vy, &s.whgt_mean,
                             &s.wper_mean})
      zeros(*a);
  } else {
    s.wave_stat = false;
  }
  // The statistics file is replaced whole at each window's end: checked now, and cleared of the
  // temporaries a run killed while replacing it left beside it.
  if (s.flow_stat || s.sed_stat || s.sal_stat || s.wave_stat) {
    note_output(s.statfile, out_kind_of(out_kind::statistics).name);
    const int stale = remove_stale_temporaries(rtrim_blanks(s.statfile));
    if (stale > 0)
      diag_lib::diag_print_message("Removed " + std::to_string(stale) + " stale temporary file" +
                                   (stale > 1 ? "s" : "") + " of the statistics file " + rtrim_blanks(s.statfile));
  }
}

// Gives no lines when every group is off. Called after stat_init, it shows the windows in use
// rather than those on the cards.
std::vector<std::string> stat_summary_lines() {
  const stat_def_t& s = stat_def;
  std::vector<std::string> out;
  auto add = [&](bool on, const char* name, const stat_window& w) {
    if (!on) return;
    for (std::string& l : group_lines(name, w)) out.push_back(std::move(l));
  };
  add(s.flow_stat, "Flow", s.flow_stat_time);
  add(s.sed_stat, "Sediment", s.sed_stat_time);
  add(s.sal_stat, "Salinity", s.sal_stat_time);
  add(s.wave_stat, "Waves", s.wave_stat_time);
  return out;
}

void stat_print() {
  const std::vector<std::string> lines = stat_summary_lines();
  if (!lines.empty()) diag_lib::diag_print_lines(lines);
}

}  // namespace zefrin
