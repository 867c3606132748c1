// One implicit time step: the forcing of the new level, then outer iterations of momentum, pressure
// correction and corrections until the convergence test decides, then the end-of-step work.
#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "boundaries/bnd_apply.h"
#include "boundaries/boundaries.h"
#include "derivatives/der_def.h"
#include "derivatives/der_lib.h"
#include "derivatives/derivatives.h"
#include "flow/flow_def.h"
#include "flow/flow_lib.h"
#include "flow/flow_state.h"
#include "flow/flow_system.h"
#include "flow/flow_waves.h"
#include "flow_step/flow_eddyvis.h"
#include "flow_step/flow_imp.h"
#include "flow_step/flow_imp_utils.h"
#include "friction/fric_def.h"
#include "friction/friction.h"
#include "geospatial/geo_def.h"
#include "geospatial/geo_views.h"
#include "input/card_file.h"
#include "main/zefrin_def.h"
#include "meteorological/met_def.h"
#include "meteorological/meteorological.h"
#include "output/output.h"
#include "salinity/sal_def.h"
#include "salinity/salinity.h"
#include "schemes/comp_lib.h"
#include "schemes/defcor.h"
#include "solvers/solv_def.h"
#include "structures/structures.h"
#include "solvers/solv_lib.h"
#include "steering/steering.h"
#include "utilities/diag_def.h"
#include "utilities/diag_lib.h"
#include "utilities/fortran_format.h"
#include "utilities/zefrin_omp.h"
#include "utilities/thread_team.h"

namespace zefrin {

namespace {

std::string residual_line(int it) {
  const solv_def_t& s = solv_def;
  std::string l = " " + ffmt::i(it, 8);
  for (int k = 1; k <= 3; ++k) l += "   " + ffmt::es(s.rnorm(k), 12, 4);
  return l;
}

// Deferred correction of the advection scheme, added to su and sv.
void deferred_correction(int iadvsch) {
  flow_def_t& fd = flow_def;
  const bool simple = geo_def.nsimplecells >= geo_def.ncells;
  switch (comp_lib::advection_defcor(iadvsch, comp_lib::advected::momentum, simple, fd.skewcor)) {
    case comp_lib::defcor_kind::hlpa:
      if (simple)
        defcorhlpavec(fd.u, fd.v, fd.su, fd.sv);
      else
        defcorhlpagradvec(fd.u, fd.v, fd.dux, fd.duy, fd.dvx, fd.dvy, fd.su, fd.sv);
      break;
    case comp_lib::defcor_kind::nvd:
      if (simple)
        defcorgammavec(comp_lib::advection_nvd(iadvsch), fd.u, fd.v, fd.su, fd.sv);
      else
        defcorgammagradvec(comp_lib::advection_nvd(iadvsch), fd.u, fd.v, fd.dux, fd.duy, fd.dvx, fd.dvy, fd.su,
                           fd.sv);
      break;
    case comp_lib::defcor_kind::skew:
      defcorparagradvec(fd.dux, fd.duy, fd.dvx, fd.dvy, fd.su, fd.sv);
      break;
    case comp_lib::defcor_kind::none:
      break;
  }
}

// Rain and evaporation on the water level after the iterations. The hourly record clock keeps its excess
// over the hour, so the records keep pace with the model clock; evaporation stops at the drying depth of
// a wet cell instead of lowering its level below the bed.
void rain_evaporation() {
  flow_def_t& fd = flow_def;
  const geo_def_t& g = geo_def;
  met_def_t& m = met_def;
  const float dt = zefrin_def.dtime;
  m.rainevaptime += dt;
  if (m.rainevaptime >= 3600.0f) {
    m.rainevaptime -= 3600.0f;
    rainevap_read_next();
  }
  const float ramp = zefrin_def.ramp;
  const float dw = fd.grav * ramp * (m.rain - m.evap) * dt / 3600.0f;
  const float dd = dry_cell_rain();
  const float hmin = fd.hmin, grav = fd.grav, gravinv = fd.gravinv;
  const int nd = g.ncellsD;
  const bool salt = sal_def.calcsal;
  ZEFRIN_OMP(omp parallel for schedule(static) num_threads(loop_threads(nd)))
  for (int i = 1; i <= nd; ++i) {
    if (fd.iwet(i) == 1) {
      fd.p(i) += dw;
      if (dw < 0.0f) fd.p(i) = std::max(fd.p(i), grav * (g.zb(i) + hmin));
    } else {
      fd.p(i) += dd;
    }
    fd.eta(i) = fd.p(i) * gravinv;
    const float hnew = std::max(hmin, fd.eta(i) - g.zb(i));
    const float r = fd.h(i) / hnew;
    fd.u(i) *= r;
    fd.v(i) *= r;
    // The salt stays in the column: the salinity step starts from the diluted (or concentrated) level.
    if (salt) sal_rain_scale(i, r);
    fd.h(i) = hnew;
  }
}

}  // namespace

float dry_cell_rain() {
  const met_def_t& m = met_def;
  if (!m.rainevap) return 0.0f;
  return flow_def.grav * zefrin_def.ramp * m.rain * zefrin_def.dtime / 3600.0f;
}

namespace {

// The wet cells with a face toward a dry cell, in increasing order: the only cells with side-wall
// friction while the wet flags stand, so the outer iterations of an attempt look at no other. The list
// only grows, so later steps seldom allocate.
void list_wall_cells() {
  flow_def_t& fd = flow_def;
  const int nc = geo_def.ncells;
  const geo_views gv;
  const auto iwet = std::as_const(fd.iwet).view();
  auto beside_dry = [&](int i) {
    if (iwet(i) != 1) return false;
    for (int k = 1; k <= gv.ncface(i); ++k)
      if (iwet(gv.c2c(k, i)) == 0) return true;
    return false;
  };
  int n = 0;
  for (int i = 1; i <= nc; ++i) n += beside_dry(i) ? 1 : 0;
  if (!fd.wallcells.allocated() || fd.wallcells.size() < n) fd.wallcells.allocate(std::max(1, n + n / 8 + 16));
  auto list = fd.wallcells.view();
  n = 0;
  for (int i = 1; i <= nc; ++i)
    if (beside_dry(i)) list(++n) = i;
  fd.nwallcells = n;
}

// Report of a diverged iteration: residual line (console unless already shown, and the log), extremes.
void report_divergence(const std::string& line, int it) {
  if (it % flow_def.nprint != 0) diag_lib::diag_console_line(line);
  diag_lib::diag_log_lines({line});
  flow_step_stat(1);
  write_debug();
}

[[noreturn]] void divergent() {
  diag_lib::diag_print_error("Model is divergent", "  Please check model setup and restart run");
}

// One attempt at the step; false when it diverged with the adaptive time step on (the caller then
// halves the step and tries again).
bool flow_imp_attempt() {
  flow_def_t& fd = flow_def;
  solv_def_t& sd = solv_def;
  const zefrin_def_t& z = zefrin_def;

  bnd_eval();
  flow_wetdry(0, structure_wetdry());
  // Method-2 structure cells that joined the flow stand at the level of the water they held while shut.
  struct_storage(fd.iwet, {fd.p, fd.p1, fd.p2, fd.h, fd.h1, fd.h2, fd.phold, fd.phold1});
  der_update();
  // The wave fields of this step, on its wet/dry flags: again in every repeated attempt.
  if (zefrin_def.waveflag && waves_on_flow_grid()) wave_wetdry(flow_def.us, flow_def.vs);
  met_eval();

  diag_lib::diag_print_message(" ",
                               "ntime=" + ffmt::i(z.ntime, 8) + ",  dt=" + ffmt::f(z.dtime, 8, 3) + ", time=" +
                                   ffmt::es(z.timesec, 12, 5) + ", Active Cells=" +
                                   ffmt::i(flow_lib::number_wet_cells(), 0),
                               " Flow: iter    p_res          U_res          V_res");

  flow_srcsnk_static();
  if (fric_def.wallfric) list_wall_cells();
  const comp_lib::coef_function fn = comp_lib::advection_coef(fd.iadvsch, comp_lib::advected::momentum);

  solv_refactor();  // factors are kept across the outer iterations of one attempt only
  fd.iter = 1;
  while (fd.iter <= fd.maxit) {
    const int it = fd.iter;
    bndriver_vel();
    if (met_def.windlagrangian == 1) wind_lagrangian_update();
    coeffsourcesink_uv(fn);
    deferred_correction(fd.iadvsch);
    uv_system uv = flow_uv_system();
    if (fric_def.wallfric) {
      uv.wallcells = std::as_const(fd.wallcells).view();
      uv.nwallcells = fd.nwallcells;
    }
    bound_uv(uv);
    if (diag_def.debug_mode) check_momentum();

    solve(fd.acoef, fd.su, fd.spu, fd.rsu, fd.u, eq_u);
    if (sd.solstat == solstat_failed) {
      if (fd.adaptdt) return false;
      report_divergence(residual_line(it), it);
      divergent();
    }
    solve(fd.acoef, fd.sv, fd.spv, fd.rsv, fd.v, eq_v);
    if (sd.solstat == solstat_failed) {
      if (fd.adaptdt) return false;
      report_divergence(residual_line(it), it);
      divergent();
    }

    coefsourcesink_pp();
    bound_pp(flow_pp_system());
    if (diag_def.debug_mode) check_variables(eq_pp);

    solve(fd.acoef, fd.su, fd.sp, fd.rsp, fd.pp, eq_pp);
    if (sd.solstat == solstat_failed) {
      if (fd.adaptdt) return false;
      report_divergence(residual_line(it), it);
      divergent();
    }
    struct_pp_balance(fd.pp, fd.p);
    pvfc();

    // Gradients and face values of the corrected iterate; the limited pressure gradient serves only the
    // face values, the Green-Gauss one replaces it.
    if (der_def.islopelim > 0) der_lib::slopelim(fd.p, der_def.islopelim, fd.dpx, fd.dpy);
    flow_grad_interp();
    // River shares follow the corrected depths; the prescribed faces take their fluxes again.
    bndriver_vel();
    bndflux();
    fric_eval(false);  // Manning's n of the flux strings' cells; the step's end converts every cell
    // The wet flags are settled before the iterations: the first iteration finds the edge cells anew.
    flow_eddyvis(it > 1);
    if (diag_def.debug_mode) flow_step_stat(0);

    if (it == 2) diag_lib::diag_console_line(residual_line(1));
    const std::string line = residual_line(it);
    if (it % fd.nprint == 0) diag_lib::diag_console_line(line);

    check_conv();
    if (sd.solstat == solstat_failed) {
      report_divergence(line, it);
      if (fd.adaptdt) return false;
      divergent();
    }
    if (sd.solstat == solstat_converged) {
      if (it % fd.nprint != 0 && !diag_def.debug_mode) diag_lib::diag_console_line(line);
      diag_lib::diag_log_lines({line});
      break;
    }
    if (it == fd.maxit) {
      if (it % fd.nprint != 0) diag_lib::diag_console_line(line);
      diag_lib::diag_log_lines({line});
    }
    fd.iter += 1;
  }

  // The structures' ends take the water their last correction exchanged with one linearisation.
  struct_settle(fd.p, fd.h);
  if (met_def.rainevap) rain_evaporation();
  velface_eta();
  fric_eval();
  fluxthrustructure();
  flow_step_stat(1);
  if (fd.watbal) flow_balance();
  // What each cell holds at the end of the step: the levels the next step's continuity goes on from.
  flow_hold_levels(dry_cell_rain());
  return true;
}

}  // namespace

void flow_imp() {
  const diag_lib::where doing = diag_lib::where::doing("the flow step");
  thread_team_update();
  // A grid too small to share runs the whole step on one thread: its loops do already (loop_threads), and
  // the few regions that would not (the solves side by side) gain less than waking the team costs.
  const team_scope team(loop_threads(geo_def.ncells));
  // Each failed attempt halves the step; flow_recalculate stops the run when it becomes too small.
  while (!flow_imp_attempt()) flow_recalculate();
}

}  // namespace zefrin
