#include "stacking/zefrin_flow_exp.h"

#include <string>
#include <utility>

#include "dredge/dredge_def.h"
#include "explicit/exp_global_def.h"
#include "explicit/exp_tel.h"
#include "explicit/explicit.h"
#include "explicit/flow/exp_checks.h"
#include "explicit/legacy/exp_legacy.h"
#include "explicit/transport/exp_transport_def.h"
#include "flow/flow_def.h"
#include "flow/flow_waves.h"
#include "flow_step/flow_eddyvis.h"
#include "friction/friction.h"
#include "geospatial/geo_def.h"
#include "main/zefrin_def.h"
#include "meteorological/met_def.h"
#include "meteorological/meteorological.h"
#include "output/hotstart_def.h"
#include "output/obs.h"
#include "output/out_def.h"
#include "output/output.h"
#include "salinity/sal_def.h"
#include "sediment/sed_def.h"
#include "stacking/card_inputs.h"
#include "stacking/prestart.h"
#include "stacking/zefrin_flow.h"
#include "stacking/zefrin_print.h"
#include "steering/steering.h"
#include "steering/steering_def.h"
#include "utilities/diag_lib.h"
#include "utilities/thread_team.h"
#include "utilities/time_lib.h"
#include "utilities/zefrin_omp.h"

namespace zefrin {

void zefrin_flow_exp_gridtype() {
  const int t = geo_def.igridtype;
  diag_lib::diag_console_line(" igridtype = " + std::to_string(t));
  if (t == 0) {
    diag_lib::diag_console_line("      using explicit cartesian grid solver");
    zefrin_flow_exp_c();
  } else if (t == 1) {
    diag_lib::diag_console_line("      using explicit telescoping grid solver");
    zefrin_flow_exp_t();
  } else if (t >= 2) {
    // Nothing was computed: the run ends with a failure status.
    diag_lib::diag_console_stop({"Grid Type not supported by the explicit solver", "Program terminated", ""});
  }
}

void exp_slow_forcing() {
  const met_def_t& m = met_def;
  // The curve stress is read straight from the met block by the momentum update.
  if (m.windcurve) windcurve_eval();
  if (m.prescurve) prescurve_eval();
  if (m.windfield || m.presfield) windpresfield_eval();
  if (m.metstawind || m.metstapres) metsta_eval();
  fric_eval();
  if (flow_def.mturb >= turb_subgrid_wu) {
    if (geo_def.igridtype == gridtype_tel)
      derivativeexp_tel();
    else
      derivativeexp();
  }
  if (flow_def.mturb == turb_mixing_length) diswallexp();
  flow_eddyvis();
}

void exp_wave_forcing() {
  const zefrin_def_t& z = zefrin_def;
  // A wave run due now hands the wave model the flow's levels (read from the pressure) and depths of the
  // moment; the explicit step keeps the pressure only for its output.
  if (z.noptset == optset_inline_waves && z.timesec > steering_def.twave2) {
    // The levels of the last step's continuity, which no check has seen yet, before the wave model takes them.
    exp_guard_levels();
    exp_output_levels();
    const auto eta = std::as_const(flow_def.eta).view();
    const auto zb = std::as_const(geo_def.zb).view();
    const auto h = flow_def.h.view();
    const int nd = geo_def.ncellsD;
    ZEFRIN_OMP(omp parallel for schedule(static))
    for (int i = 1; i <= nd; ++i) h(i) = eta(i) - zb(i);
  }
  wave_eval();
}

void exp_step(const exp_grid_road& r) {
  const diag_lib::where doing = diag_lib::where::doing("the explicit flow step");
  exp_global_def_t& e = exp_global_def;
  zefrin_def_t& z = zefrin_def;
  const auto eta = std::as_const(flow_def.eta).view();
  const auto zb = std::as_const(geo_def.zb).view();
  const auto h = flow_def.h.view();
  const int nd = geo_def.ncellsD;

  thread_team_update();
  if (z.waveflag && waves_on_flow_grid()) exp_wave_forcing();
  // The rest of the step covers the flow grid alone: a grid too small to share runs it on one thread, as
  // the implicit road's loops do below twice loop_min_cells() iterations (8 threads were 1.5 to 3 times
  // slower than one on a 2048-cell channel).
  const team_scope team(loop_threads(nd));
  // Constant waves: the sediment reads an orbital velocity that follows the water depth, as on the
  // implicit road.
  if (steering_def.wavconst && sed_def.sedtrans && waves_on_flow_grid()) update_const_wave();
  // Slow-forcing cycle: friction, eddy viscosity and met forcing on steps 1, 21, 41, ...
  e.slowupdate = e.slowcount == e.slowcycle;
  if (e.slowupdate) e.slowcount = 0;
  e.slowcount = e.slowcount + 1;
  if (z.ramp < 1.0f) z.ramp = z.rampdur > 0.0f ? time_lib::ramp_func(z.timehrs, z.rampdur) : 1.0f;
  update_wse_bc();
  r.q_bc();
  r.face_velocities();
  ZEFRIN_OMP(omp parallel for schedule(static))
  for (int i = 1; i <= nd; ++i) h(i) = eta(i) - zb(i);
  r.extrapolate();
  r.cell_velocities();
  // The wave fields follow the wet and dry cells with the slow forcing.
  if (z.waveflag && e.slowupdate && waves_on_flow_grid()) wave_wetdry(flow_def.us, flow_def.vs);
  if (e.slowupdate) exp_slow_forcing();
  r.flow();
  update_wabc();
  r.sediment();
  if (sal_def.calcsal) r.salinity();
  if (exp_transport_def.rfon) rain_evap();
  r.variables();
  update_culverts();
  if (z.timehrs > hot_def.timelastout) {
    exp_output_levels();
    write_output();
    r.ghost_levels();
  }
  if (dredge_def.dredging) exp_dredge_clock();
  if (exp_transport_def.rfon) e.rfclock += e.dt;
  exp_progress_line();
}

void exp_setup(const exp_grid_road& r) {
  exp_global_def_t& e = exp_global_def;
  e.slowcycle = 20;
  e.slowcount = 20;
  e.slowupdate = true;
  e.lastunit = 10;
  readcardfile_exp();
  // Its cards name files too (a rain series read only in the time loop): inputs before any output of the
  // explicit set-up is opened.
  note_card_inputs();
  exp_check_available();
  prestart_exp();
  r.checks();
  r.flow_arrays();
  exp_guard_start();
  print_status();
  r.activity();
  r.bc();
  r.wabc();
  r.extrapolations();
  r.transport();
  initialize_structures_cwr();
}

void zefrin_flow_exp(const exp_grid_road& r) {
  exp_global_def_t& e = exp_global_def;
  zefrin_def_t& z = zefrin_def;
  prestart();
  check_run_clock();
  sim_start_print();
  {
    // The explicit set-up's loops cover the flow grid alone, like the step's (below).
    const team_scope team(loop_threads(geo_def.ncellsD));
    exp_setup(r);
  }
  setup_end();
  e.nsteps = static_cast<int>((z.tdursec - 3600.0 * static_cast<double>(e.tstarthrs)) / static_cast<double>(e.dt) + 1.0) - 1;
  z.ramp = z.rampdur > 0.0f ? time_lib::ramp_func(z.timehrs, z.rampdur) : 1.0f;
  // A continued solution file already holds the restart time.
  if (z.timehrs > hot_def.timelastout) {
    exp_output_levels();
    write_output();
    r.ghost_levels();
  }
  // A stop of the run names the time and the step.
  const diag_lib::where clock = diag_lib::where::run(&z.timesecd, &z.ntime);
  while (run_continues(z.timesecd, z.tdursec, z.dtimed)) {
    exp_timing();
    exp_step(r);
  }
  // The last step's levels, as every step's are checked: a level that is no number stops the run there.
  exp_guard_levels();
  check_final_state();
  if (out_def.savept_on) save_point_close();
  sim_end_print();
}

namespace {

const exp_grid_road cartesian_road{
    [] {},
    initialize_flow_arrays,
    initialize_activityarray,
    initialize_bc,
    initialize_wabc,
    initialize_extrapolations_cwr,
    [] {
      initialize_transport();
      initialize_legacy_transport();
    },
    update_q_bc,
    update_uv_from_qxqy,
    update_q_and_u_extrapolations,
    exp_cell_velocities,
    [] {
      update_momentum();
      update_wetdry();
      update_wse();
    },
    [] {
      if (exp_global_def.legacysed)
        update_sedtrans();  // the explicit solver's own sediment formulations
      else if (sed_def.sedtrans)
        exp_sediment_library();
    },
    update_salinity,
    update_variables,
    exp_ghost_levels,
};

}  // namespace

void exp_step_c() { exp_step(cartesian_road); }

void exp_setup_c() { exp_setup(cartesian_road); }

void zefrin_flow_exp_c() { zefrin_flow_exp(cartesian_road); }

}  // namespace zefrin
