#include "stacking/zefrin_flow.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

#include "dredge/dredge.h"
#include "dredge/dredge_def.h"
#include "flow/flow_def.h"
#include "flow/flow_state.h"
#include "flow/flow_waves.h"
#include "flow/geo_flowdepth.h"
#include "flow_step/flow_imp.h"
#include "geospatial/geo_def.h"
#include "geospatial/geospatial.h"
#include "input/card_file.h"
#include "input/card_values.h"
#include "input/in_lib_items.h"
#include "interpolation/bathy_update.h"
#include "main/zefrin_def.h"
#include "output/hotstart.h"
#include "output/hotstart_def.h"
#include "output/obs.h"
#include "output/out_def.h"
#include "output/output.h"
#include "output/stat.h"
#include "salinity/sal_def.h"
#include "salinity/salinity.h"
#include "sediment/sed_def.h"
#include "sediment/sed_step.h"
#include "solvers/solv_def.h"
#include "stacking/prestart.h"
#include "stacking/zefrin_print.h"
#include "steering/steering.h"
#include "steering/steering_def.h"
#include "temperature/heat_def.h"
#include "temperature/temperature.h"
#include "utilities/diag_lib.h"
#include "utilities/file_helpers.h"
#include "utilities/fortran_format.h"
#include "utilities/time_lib.h"
#include "utilities/zefrin_omp.h"

namespace zefrin {

namespace {

void progress_report() {
  zefrin_def_t& z = zefrin_def;
  const double now = time_lib::time_jul();
  const double previous = z.clock_last;
  z.clock_last = now;
  const double speed = time_lib::time_speed(static_cast<double>(z.timesec - z.simtime_last), now - previous);
  z.simtime_last = z.timesec;
  // With no clock time measured yet the remaining time is unknown; it is shown as zero.
  const double remaining = speed > 0.0 ? (z.tdursec - z.timesecd) / speed : 0.0;
  diag_lib::diag_print_message(" Elapsed Simulation Time:  " + time_lib::time_sec2str(z.timesecd));
  diag_lib::diag_print_message("Elapsed Clock Time:       " + time_lib::time_sec2str(now - z.clock_start));
  diag_lib::diag_print_message("Computational Speed:      " + ffmt::f(speed, 10, 3));
  diag_lib::diag_print_message("Remaining Clock Time:     " + time_lib::time_sec2str(remaining));
}

// The line of the control file where the last of the card's names stands (the last card read wins); 0
// when none does.
int card_line(std::initializer_list<std::string_view> names) {
  card_file ctl;
  if (!ctl.open(zefrin_def.ctlfile)) return 0;
  int found = 0;
  for (int n = 1; n <= ctl.line_count(); ++n) {
    std::string word;
    if (list_read_text(ctl.line(n), text_item{word, 37}) != io_ok) continue;
    if (word.rfind("END_PARAMETERS", 0) == 0) break;
    for (std::string_view name : names)
      if (word == name) found = n;
  }
  return found;
}

// Where a value came from: the card's line and the file, or what stands in for a card not given.
std::string card_place(std::string_view card, std::initializer_list<std::string_view> names,
                       std::string_view absent) {
  const int n = card_line(names);
  const std::string file = rtrim_blanks(zefrin_def.ctlfile);
  if (n == 0) return "  Card: " + std::string(card) + " not in " + file + " (" + std::string(absent) + ")";
  return "  Card: " + std::string(card) + ", line " + std::to_string(n) + " of " + file;
}

std::string number_text(double x, const char* format = "%.7g") {
  char buf[400];
  std::snprintf(buf, sizeof buf, format, x);
  return buf;
}

}  // namespace

void timing() {
  zefrin_def_t& z = zefrin_def;
  // Time steps cut short by a slow solution can outnumber the steps set-up counted.
  if (z.ntime >= max_run_steps)
    diag_lib::diag_print_error("The run has taken as many time steps as it can count: " + std::to_string(z.ntime),
                               "  Time: " + number_text(z.timesecd) + " s of " + number_text(z.tdursec) + " s",
                               "  Card: DURATION_RUN, file " + rtrim_blanks(z.ctlfile));
  z.ntime = z.ntime + 1;

  if (z.telapse > 0.0f && z.timesecd > 0.0 && (z.ntime == 11 || z.ntime % z.nscreen == 0)) progress_report();

  // Halved as far as the rule goes and still short of the target: the run goes on at the short step, which
  // only the residuals falling well below the target lengthen again. Said once, naming the target.
  if (solv_def.solstat == solstat_slow && z.dtime0 / z.dtimed > 10.0 && !z.slow_at_shortest_warned) {
    z.slow_at_shortest_warned = true;
    const flow_def_t& fd = flow_def;
    const float r1 = solv_def.rnorm(1), ruv = std::max(solv_def.rnorm(2), solv_def.rnorm(3));
    const bool pressure = r1 > fd.prtarget;
    diag_lib::diag_print_warning(
        "Residual target not met at the shortest time step: the step stays at " + number_text(z.dtimed) +
            " s (" + number_text(z.dtime0) + " s halved " + std::to_string(z.ndtred) + " times)",
        pressure ? "  Pressure residual reached: " + number_text(r1) + ", target " + number_text(fd.prtarget)
                 : "  Velocity residual reached: " + number_text(ruv) + ", target " + number_text(fd.uvtarget),
        pressure ? card_place("PRESSURE_TARGET_RESIDUAL", {"PRESSURE_TARGET_RESIDUAL", "PRES_TARGET_RES"},
                              "default " + number_text(fd.prtarget))
                 : card_place("VELOCITY_TARGET_RESIDUAL", {"VELOCITY_TARGET_RESIDUAL", "VEL_TARGET_RES"},
                              "default " + number_text(fd.uvtarget)),
        "  The step grows back once the pressure residual falls below a tenth of its target");
  }
  if (solv_def.solstat == solstat_slow && z.dtime0 / z.dtimed <= 10.0) {
    diag_lib::diag_console_line("Time Step Reduced");
    z.ndtred = z.ndtred + 1;
    z.dtimed = z.dtime0 / std::pow(2.0, z.ndtred);
    z.dtime = static_cast<float>(z.dtimed);
    z.ndtsteps = 0;
  } else if (z.ndtred > 0 && z.ndtsteps >= 2 &&
             (solv_def.rnorm(1) < flow_def.prtarget / 100.0f ||
              (z.ndtsteps >= 4 && solv_def.rnorm(1) < flow_def.prtarget / 10.0f))) {
    // The step doubles only when the current time lies on the grid of the longer step.
    const double g = z.dtime0 / std::pow(2.0, z.ndtred - 1);
    const double r = std::fmod(z.timesecd + g, g);
    if (r < 0.01 || std::fabs(r) / g < 0.01) {
      z.dtimed = g;
      z.dtime = static_cast<float>(g);
      z.ndtred = z.ndtred - 1;
      z.ndtsteps = 0;
    }
  }
  z.ndtsteps = z.ndtsteps + 1;

  z.timesecd = z.timesecd + z.dtimed;
  z.timesec = static_cast<float>(z.timesecd);
  z.timehrs = z.timesec / 3600.0f;

  z.ramp = z.rampdur > 0.0f ? time_lib::ramp_func(z.timehrs, z.rampdur) : 1.0f;  // no ramp: full forcing

  // A step whose length has just changed is always a two-level step.
  const bool three_level = z.ntime > 1 && flow_def.wtsch > 1e-4f && std::fabs(z.dtime - z.dtime1) < 1e-4f;
  flow_def.ntsch = three_level ? tsch_three_level : tsch_two_level;
}

bool run_continues(double timesecd, double tdursec, double dtimed) {
  return tdursec - timesecd > 1.0e-3 * dtimed;
}

void check_final_state() {
  const flow_def_t& f = flow_def;
  const geo_def_t& g = geo_def;
  auto stop = [&](const std::string& what, int i, float x) {
    const int cell = g.active2full.allocated() ? g.active2full(i) : i;
    diag_lib::diag_print_error(what + " is not a finite number at the end of the run",
                               "  Cell: " + std::to_string(cell), in_lib::value_piece(x),
                               "  The results of the run are not valid");
  };
  // The flow, the carried fields and the bed, as the outputs write them: a run whose fields went to no
  // number does not end as a success.
  const sed_def_t& s = sed_def;
  for (const auto& [a, what] : {std::pair{&f.eta, "Water level"}, {&f.u, "Current velocity u"},
                                {&f.v, "Current velocity v"}, {&sal_def.sal, "Salinity"},
                                {&heat_def.heat, "Water temperature"}, {&s.Ct, "Sediment concentration"},
                                {&g.zb, "Bed elevation"}}) {
    if (!a->allocated()) continue;
    for (int i = 1; i <= g.ncells; ++i)
      if (!std::isfinite((*a)(i))) stop(what, i, (*a)(i));
  }
  if (s.Ctk.allocated())
    for (int k = 1; k <= s.Ctk.ubound(2); ++k)
      for (int i = 1; i <= g.ncells; ++i)
        if (!std::isfinite(s.Ctk(i, k))) stop("Sediment concentration of size class " + std::to_string(k), i, s.Ctk(i, k));
}

void flow_update() {
  zefrin_def.dtime1 = zefrin_def.dtime;
  flow_def_t& f = flow_def;
  const int nd = geo_def.ncellsD;
  const int nf = geo_def.nmaxfaces;
  // The two-levels-back arrays exist only where the scheme allocated them (implicit, three-level).
  const bool three_level = f.wtsch > 1e-4f && f.u2.allocated();
  const bool implicit = f.isolscheme == solscheme_implicit && f.pp.allocated();
  ZEFRIN_OMP(omp parallel num_threads(loop_threads(nd)))
  {
    if (three_level) {
      ZEFRIN_OMP(omp for schedule(static))
      for (int i = 1; i <= nd; ++i) {
        f.u2(i) = f.u1(i);
        f.v2(i) = f.v1(i);
        f.p2(i) = f.p1(i);
        f.h2(i) = f.h1(i);
      }
    }
    ZEFRIN_OMP(omp for schedule(static))
    for (int i = 1; i <= nd; ++i) {
      f.iwet1(i) = f.iwet(i);
      for (int k = 1; k <= nf; ++k) f.flux1(k, i) = f.flux(k, i);
      f.u1(i) = f.u(i);
      f.v1(i) = f.v(i);
      f.p1(i) = f.p(i);
      f.h1(i) = f.h(i);
      // The correction and its gradient start every step from zero, so a step's first skewness term and
      // first solve owe nothing to the last step; within a step each solve starts from the last correction.
      if (implicit) {
        f.pp(i) = 0.0f;
        f.dppx(i) = 0.0f;
        f.dppy(i) = 0.0f;
      }
    }
  }
  // Salinity and temperature keep their levels as the flow does (their three-level arrays exist with the
  // flow's).
  sal_update_levels();
  heat_update_levels();
  if (sed_def.sedtrans) sed_update_levels();
}

void check_run_clock() {
  const zefrin_def_t& z = zefrin_def;
  const std::string file = "  File: " + rtrim_blanks(z.ctlfile);
  if (!(z.dtime > 0.0f))
    diag_lib::diag_print_error("Hydrodynamic time step not given", "  Card HYDRO_TIMESTEP is required", file);
  const diag_lib::where at = card_read_place({"DURATION_RUN", "SIMULATION_DURATION"});
  if (!(z.tdursec > static_cast<double>(z.timestart)))
    diag_lib::diag_print_error("Run duration not after the start: " + ffmt::num(z.tdurhrs) + " hrs",
                               "  Card: DURATION_RUN",
                               "  Start: " + ffmt::num(static_cast<double>(z.timestart) / 3600.0) + " hrs", file);
  const diag_lib::where step_at = card_read_place({"HYDRO_TIMESTEP"});
  if (static_cast<double>(z.dtime) > z.tdursec - static_cast<double>(z.timestart))
    diag_lib::diag_print_error("Time step longer than the run: " + ffmt::num(static_cast<double>(z.dtime)) + " s",
                               "  Card: HYDRO_TIMESTEP", "  Run duration: " + ffmt::num(z.tdurhrs) + " hrs", file);
}


void check_run_cards() {
  const zefrin_def_t& z = zefrin_def;
  if (!(z.dtime > 0.0f)) return;  // check_run_clock stops on it after set-up
  const double dt = static_cast<double>(z.dtime);
  const double steps = std::ceil(z.tdursec / dt - 1.0e-3);
  if (steps > static_cast<double>(max_run_steps))
    diag_lib::diag_print_error("Run duration needs more time steps than a run can count: " + number_text(steps, "%.0f"),
                               card_place("DURATION_RUN", {"DURATION_RUN", "SIMULATION_DURATION"}, "no duration"),
                               "  Time step: " + number_text(dt) + " s; a run takes at most " +
                                   std::to_string(max_run_steps) + " steps");
  // The wave model runs at most once a flow step: a shorter interval would run it every step for ever
  // behind the clock it is meant for.
  if (z.waveflag && z.noptset == optset_inline_waves && !steering_def.wavconst && z.dtsteer > 0.0f &&
      z.dtsteer < z.dtime)
    diag_lib::diag_print_error(
        "Steering interval shorter than the flow time step: " + number_text(static_cast<double>(z.dtsteer)) + " s",
        card_place("STEERING_INTERVAL", {"STEERING_INTERVAL", "ZEFRIN-STEERING_INTERVAL"},
                   "the interval of the command line, or 3 hrs"),
        "  Time step: " + number_text(dt) + " s (HYDRO_TIMESTEP)");
}

void time_step() {
  timing();
  if (zefrin_def.waveflag && waves_on_flow_grid()) wave_eval();  // the wave fields at the new time
  // Constant waves: the sediment reads an orbital velocity that follows the water depth.
  if (steering_def.wavconst && sed_def.sedtrans && waves_on_flow_grid()) update_const_wave();
  // With sediment transport the bed is the sediment's: a bathymetry dataset would overwrite its change.
  if (geo_def.bathyupdate && !sed_def.sedtrans) {
    // The bed follows the bathymetry dataset at the new time; the flow depths follow the bed.
    geo_bathy_update(geo_def.zb, -1);
    geo_flowdepth_update();
  }
  flow_imp();
  if (sed_def.sedtrans) sed_imp();
  if (sal_def.calcsal) sal_imp();
  if (heat_def.calcheat) heat_imp();
  if (dredge_def.dredging) dredge_eval();
  if (dredge_def.dredging && sed_def.sedtrans) sed_concdepthchange();  // the depths of a dredged bed
  if (hot_def.hotout_on) hot_write();
  if (zefrin_def.timehrs > hot_def.timelastout) {
    write_output();
    stat_update();
  }
  flow_update();
}

void zefrin_flow() {
  prestart();
  setup_end();
  check_run_clock();
  sim_start_print();
  if (zefrin_def.timehrs > hot_def.timelastout) {
    write_output();
    stat_update();
  } else {
    stat_restart_update();
  }
  // A stop of the run names the time and the step.
  const diag_lib::where clock = diag_lib::where::run(&zefrin_def.timesecd, &zefrin_def.ntime);
  while (run_continues(zefrin_def.timesecd, zefrin_def.tdursec, zefrin_def.dtimed)) time_step();
  check_final_state();
  if (out_def.savept_on) save_point_close();
  sim_end_print();
  flow_cleanup();
}

}  // namespace zefrin
