// Set-up, allocation and release of the flow state.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

#include "flow/flow_def.h"
#include "flow/flow_lib.h"
#include "flow/flow_state.h"
#include "geospatial/geo_def.h"
#include "input/card_values.h"
#include "interpolation/dataset_readers.h"
#include "main/zefrin_def.h"
#include "salinity/sal_def.h"
#include "schemes/comp_lib.h"
#include "sediment/sed_def.h"
#include "solvers/solv_def.h"
#include "solvers/solv_lib.h"
#include "temperature/heat_def.h"
#include "utilities/diag_def.h"
#include "utilities/diag_lib.h"
#include "utilities/file_helpers.h"
#include "utilities/fortran_format.h"
#include "utilities/secant_lib.h"
#include "utilities/time_lib.h"
#include "utilities/zefrin_omp.h"

namespace zefrin {

namespace {

// Default iteration limits per solver type 0..8: pressure correction, velocity, sediment,
// salinity/temperature, then the outer-iteration limit maxit = ncells / cells_per_iter + base (no
// default when cells_per_iter is 0).
struct iteration_defaults {
  int pressure, velocity, sediment, salinity;
  int cells_per_iter, base;
};
constexpr std::array<iteration_defaults, nsolvtypes> iteration_table = {{
    {40, 10, 10, 10, 0, 0},       // ADI
    {100, 30, 15, 15, 5000, 30},  // GAUSS-SEIDEL
    {80, 20, 15, 15, 5000, 30},   // GAUSS-SEIDEL-SOR
    {15, 5, 5, 5, 10000, 20},     // BICGSTAB
    {20, 5, 3, 3, 10000, 20},     // GMRES
    {20, 5, 3, 3, 10000, 20},     // HYBRID
    {30, 7, 5, 5, 10000, 20},     // SIP
    {30, 7, 5, 5, 10000, 20},     // ICCG
    {30, 7, 5, 5, 10000, 20},     // ICCGSTAB
}};

// Salinity of the given density at the given temperature (UNESCO formula), by the secant method from
// 25 and 35 ppt. The formula is undefined below S = 0, where a secant step can land when the density is
// close to that of fresh water; there the search sees the formula's odd reflection about S = 0, which
// continues it with the same slope, so that the search comes back to the root.
float salinity_of_density(float rho, float t) {
  array1<float> x("flow_init.secant_x");
  array1<float> res("flow_init.secant_res");
  x.allocate(3);
  res.allocate(2);
  x(1) = 25.0f;
  x(2) = 35.0f;
  x(3) = x(2);
  float tolx = 0.001f;
  float tolf = 0.001f;
  int maxit = 100;
  auto density = [](float temp, float s) {
    if (s >= 0.0f) return flow_lib::water_density_unesco(temp, s);
    return 2.0f * flow_lib::water_density_unesco(temp, 0.0f) - flow_lib::water_density_unesco(temp, -s);
  };
  secant_lib::secant(density, rho, t, x, res, tolx, tolf, maxit);
  return std::max(x(3), 0.0f);
}

void set_water_properties() {
  flow_def_t& fd = flow_def;
  switch (fd.irhow) {
    case rho_card: {
      // Density given: the salinity that gives it. A density below that of fresh water has none.
      const float fresh = flow_lib::water_density_unesco(fd.wtemp, 0.0f);
      if (fd.rhow < fresh) {
        const diag_lib::where named = card_read_place({"WATER_DENSITY"});
        diag_lib::diag_print_warning("Water density is below that of fresh water at the water temperature",
                                     "  Density:     " + ffmt::f(fd.rhow, 9, 2) + " kg/m^3",
                                     "  Fresh water: " + ffmt::f(fresh, 9, 2) + " kg/m^3",
                                     "  Salinity set to 0 ppt");
        fd.wsal = 0.0f;
      } else {
        fd.wsal = salinity_of_density(fd.rhow, fd.wtemp);
      }
      break;
    }
    case rho_ekart:
      fd.rhow = flow_lib::water_density_ekart(fd.wtemp, fd.wsal);
      break;
    case rho_unesco:
      fd.rhow = flow_lib::water_density_unesco(fd.wtemp, fd.wsal);
      break;
    case rho_fofonoff:
      fd.rhow = flow_lib::water_density_fofonoff(fd.wtemp, fd.wsal);
      break;
    default:
      break;
  }
  if (fd.iviskin == 1) fd.viskin = flow_lib::water_viscosity_kinematic(fd.wtemp);
  if (fd.iviskin == 2) fd.viskin = flow_lib::water_viscosity_dynamic(fd.wtemp, fd.wsal) / fd.rhow;
}

// Ramp of at least one time step, and the clock at the start time.
void set_ramp_and_clock() {
  zefrin_def_t& z = zefrin_def;
  // A ramp that outlasts the run never gives the full forcing: most often a bare number meant in hours
  // that the card takes in days.
  if (z.rampdur_line > 0 && static_cast<double>(z.rampdur) > z.tdurhrs && z.tdurhrs > 0.0) {
    char what[160];
    std::snprintf(what, sizeof what, "%s of %g hrs is longer than the run (%g hrs): the forcing never reaches its "
                  "full value", z.rampdur_card.c_str(), static_cast<double>(z.rampdur), z.tdurhrs);
    const std::string where = "  Line " + std::to_string(z.rampdur_line) + " of " + z.rampdur_file;
    if (z.rampdur_bare)
      diag_lib::diag_print_warning(what, "  A number without a unit is in days", where);
    else
      diag_lib::diag_print_warning(what, where);
  }
  if (z.dtime > 0.0f) {
    z.rampdur = std::max(z.rampdur, z.dtime / 3600.0f);
    // Held within an int: a ramp of many more steps than an int counts is a ramp over the whole run.
    z.nramp = static_cast<int>(std::min(static_cast<double>(z.rampdur) * 3600.0 / static_cast<double>(z.dtime),
                                        static_cast<double>(std::numeric_limits<int>::max())));
  } else if (flow_def.isolscheme == solscheme_implicit) {
    // The implicit time loop advances by this step: without one it would never end.
    diag_lib::diag_print_error("Hydrodynamic time step not given", "  Card HYDRO_TIMESTEP is required",
                               "  File: " + rtrim_blanks(z.ctlfile));
  }
  z.timesec = z.timestart;
  z.timehrs = z.timestart / 3600.0f;
  z.timesecd = static_cast<double>(z.timestart);
  z.ntime = 0;
  z.ndtred = 0;
  z.ndtsteps = 0;

  // The ramp at the start time, so a run that starts late starts with the ramp of its own clock.
  z.ramp = 1.0f;
  if (z.nramp > 1) z.ramp = time_lib::ramp_func(z.timehrs, z.rampdur);
}

void set_drying_depths() {
  flow_def_t& fd = flow_def;
  if (geo_def.npolycells > 0) fd.narrowchan = true;
  if (!fd.narrowchan) {
    fd.hdryone = 5.0f * fd.hdry;
    fd.hdrytwo = 2.0f * fd.hdry;
  }
  fd.hmin = fd.hdry;
}

void set_previous_levels() {
  flow_def_t& fd = flow_def;
  fd.u1 = fd.u;
  fd.v1 = fd.v;
  fd.p1 = fd.p;
  fd.h1 = fd.h;
  if (fd.ntsch != tsch_three_level) return;
  fd.u2 = fd.u1;
  fd.v2 = fd.v1;
  fd.p2 = fd.p1;
  fd.h2 = fd.h1;
  fd.ctsch = 1.0f + fd.wtsch / 2.0f;
  fd.ctsch2 = fd.wtsch / 2.0f;
  fd.ctsch1 = 1.0f + fd.wtsch;
}

// Mean of the cell latitudes of the latitude dataset, when one is named.
void set_average_latitude() {
  geo_def_t& g = geo_def;
  flow_def_t& fd = flow_def;
  const std::string path = rtrim_blanks(g.latpath);
  if (path.empty() || path == "NONE") return;
  fd.lats.allocate(g.ncellsD);
  read_lat_dataset(fd.lats);
  const auto lats = std::as_const(fd.lats).view();
  if (g.ncells > 0)
    g.avglat = static_cast<float>(block_sum(1, g.ncells, [&](int i) { return lats(i); }) / g.ncells);
  fd.lats.deallocate();
}

void set_coriolis() {
  const geo_def_t& g = geo_def;
  flow_def_t& fd = flow_def;
  fd.fcor0 = flow_lib::coriolis_fplane(g.avglat);
  fd.fcor.allocate(g.ncellsD);
  if (fd.icoriolis != 2) {
    fd.fcor.fill(fd.fcor0);
    return;
  }
  fd.betacor = flow_lib::coriolis_beta(g.avglat);
  // Projected coordinates where the grid has them, the local frame on meshes.
  const array1<float>& yc = g.nsimplecells > 0 ? g.yglob : g.y;
  const auto y = yc.view();
  float ymean = 0.0f;
  if (g.ncells > 0) ymean = static_cast<float>(block_sum(1, g.ncells, [&](int i) { return y(i); }) / g.ncells);
  flow_lib::coriolis_betaplane(yc, ymean, g.avglat, fd.fcor);
}

// A turbulence model that needs the horizontal-shear coefficient falls back to the parabolic one
// without it; with neither advection-free mixing nor a base viscosity, the central-type advection
// schemes fall back to upwind.
void make_turbulence_consistent() {
  flow_def_t& fd = flow_def;
  if (fd.mturb >= turb_subgrid_wu) {
    if (fd.vishor < 1.0e-6f) fd.mturb = turb_parabolic;
  } else if (fd.mturb == turb_constant && fd.visconst < 1.0e-6f && fd.iadvsch >= adv_hybrid && fd.iadvsch <= adv_exponential) {
    fd.iadvsch = adv_upwind;
  }
}

void set_solver_limits() {
  const geo_def_t& g = geo_def;
  flow_def_t& fd = flow_def;
  solv_def_t& sd = solv_def;
  // The solver type is final here: solv_init() replaced a five-point solver the grid cannot take before
  // it sized the solver storage, so the limits below belong to the solver that runs.
  if (fd.isolver >= solver_adi && fd.isolver < nsolvtypes) {
    const iteration_defaults& d = iteration_table[static_cast<std::size_t>(fd.isolver)];
    const int defaults[5] = {d.pressure, d.velocity, d.velocity, d.sediment, d.salinity};
    for (int ieq = 1; ieq <= 5; ++ieq)
      if (sd.nitsolv0(ieq) == 0) sd.nitsolv(ieq) = defaults[ieq - 1];
    if (fd.maxit0 == 0 && d.cells_per_iter > 0) fd.maxit = g.ncells / d.cells_per_iter + d.base;
  }
  for (int ieq = 1; ieq <= 5; ++ieq) {
    sd.nitsolv0(ieq) = sd.nitsolv(ieq);
    sd.rnorm0(ieq) = 1.0e10f;
    sd.rnorm(ieq) = 0.0f;
  }
  fd.maxit0 = fd.maxit;
}

// The step's level and velocity limits are tests of the implicit step's debug mode: anywhere else the cards
// that set them would be taken in silence.
void warn_idle_limits() {
  const flow_def_t& fd = flow_def;
  const bool implicit = fd.isolscheme == solscheme_implicit;
  if (implicit && diag_def.debug_mode) return;
  const std::string why = implicit ? "the limit acts in debug mode only (DEBUG_MODE ON)"
                                   : "the explicit solver has no such limit";
  for (const std::string* at : {&fd.pmax_card, &fd.velmax_card})
    if (!at->empty()) diag_lib::diag_print_warning(at->substr(0, at->find(',')) + " is read, not used: " + why,
                                                   "  Card: " + *at);
}

}  // namespace

void flow_solver_init() {
  flow_def_t& fd = flow_def;
  if (fd.isolver >= solver_sip && fd.isolver <= solver_iccgstab && !solv_grid_is_cartesian5()) {
    const solv_def_t& s = solv_def;
    const diag_lib::where named = card_read_place({"MATRIX_SOLVER", "SOLVER_TYPE"});
    diag_lib::diag_print_warning("Matrix solver " + s.solvname(fd.isolver) + " needs a Cartesian grid",
                                 "  The " + s.solvname(4) + " solver is used instead");
    fd.isolver = solver_gmres;
  }
}

void flow_init() {
  flow_def_t& fd = flow_def;
  const geo_def_t& g = geo_def;

  fd.gravinv = 1.0f / fd.grav;
  fd.sqrtgrav = std::sqrt(fd.grav);
  set_water_properties();
  set_ramp_and_clock();
  fd.ntsch = (fd.wtsch > 1.0e-4f && fd.isolscheme == solscheme_implicit) ? tsch_three_level : tsch_two_level;
  zefrin_def.nscreen = fd.isolscheme == solscheme_implicit ? 20 : 4000;

  // Skewness terms exist only at telescoping joints and mesh cells; the allocation follows from this.
  if (g.njointcells == 0 && g.npolycells == 0) fd.skewcor = false;
  flow_alloc();
  set_drying_depths();
  flow_wetdry(0, {});  // structures act from the set-up's first pass on
  set_previous_levels();

  set_average_latitude();
  set_coriolis();

  fd.vishorarea = fd.vishor * fd.vishor * g.areaavg;
  fd.vishorarea2 = fd.vishorarea * fd.vishorarea;
  make_turbulence_consistent();

  set_solver_limits();
  warn_idle_limits();
  if (fd.nthreads > 0) set_thread_count(fd.nthreads);
}

void flow_alloc() {
  flow_def_t& fd = flow_def;
  const int nd = geo_def.ncellsD;
  const int nf = geo_def.nmaxfaces;

  fd.iwet.allocate(nd);
  fd.iwet.fill(1);
  fd.iwet1.allocate(nd);
  fd.iwet1.fill(1);
  fd.iwetedge.allocate(nd);
  fd.flux.allocate(nf, nd);
  fd.flux1.allocate(nf, nd);
  fd.p.allocate(nd);
  fd.p1.allocate(nd);
  fd.dpx.allocate(nd);
  fd.dpy.allocate(nd);
  fd.eta.allocate(nd);
  fd.uv.allocate(nd);
  fd.h.allocate(nd);
  fd.h1.allocate(nd);
  fd.hk.allocate(nf, nd);
  fd.u.allocate(nd);
  fd.v.allocate(nd);
  fd.u1.allocate(nd);
  fd.v1.allocate(nd);
  for (array1<float>* a : {&fd.dux, &fd.duy, &fd.dvx, &fd.dvy, &fd.su, &fd.sv, &fd.sp}) a->allocate(nd);

  if (fd.watbal) {
    fd.h0bal.allocate(nd);
    fd.volstor = 0.0f;
    fd.volflux = 0.0f;
    fd.volbnd = 0.0f;
    fd.volprecip = 0.0f;
    fd.volevap = 0.0f;
  }

  switch (fd.isolscheme) {
    case solscheme_implicit:
      fd.acoef.allocate(nf, nd);
      for (array1<float>* a : {&fd.spu, &fd.spv, &fd.su0u, &fd.su0v, &fd.su0p, &fd.sp0uv, &fd.sp0p, &fd.pp,
                               &fd.dppx, &fd.dppy, &fd.dsumap, &fd.dcoef, &fd.uhat, &fd.vhat, &fd.rsp, &fd.rsu,
                               &fd.rsv})
        a->allocate(nd);
      // The gradients of the pseudo-velocities and of the coupling coefficient serve the skewness terms
      // of the fluxes only.
      if (fd.skewcor)
        for (array1<float>* a : {&fd.ddcoefx, &fd.ddcoefy, &fd.duhatx, &fd.duhaty, &fd.dvhatx, &fd.dvhaty})
          a->allocate(nd);
      if (fd.ntsch == tsch_three_level) {
        fd.u2.allocate(nd);
        fd.v2.allocate(nd);
        fd.p2.allocate(nd);
        fd.h2.allocate(nd);
        fd.h2 = fd.h;
        fd.phold1.allocate(nd);
      }
      fd.phold.allocate(nd);
      break;
    case solscheme_explicit:
      fd.detax.allocate(nd);
      fd.detay.allocate(nd);
      break;
    case solscheme_semi:
      fd.detax.allocate(nd);
      fd.detay.allocate(nd);
      fd.acoef.allocate(nf, nd);
      fd.spu.allocate(nd);
      fd.spv.allocate(nd);
      break;
    default:
      break;
  }

  fd.vis.allocate(nd);
  // The face viscosity of the step's end serves the scalar transports alone (salinity, temperature,
  // sediment), which run after the flow step.
  if (sal_def.calcsal || heat_def.calcheat || sed_def.sedtrans) fd.visk1.allocate(nf, nd);
  fd.visk.allocate(nf, nd);
  if (fd.mturb == turb_mixing_length) {
    fd.diswall.allocate(nd);
    fd.diswall.fill(1.0e8f);
  }
  fd.us.allocate(nd);
  fd.vs.allocate(nd);
}

void flow_cleanup() {
  flow_def_t& fd = flow_def;
  fd.iwet.deallocate();
  fd.iwet1.deallocate();
  fd.iwetedge.deallocate();
  for (array1<float>* a : {&fd.eta, &fd.uv}) a->deallocate();
  for (array2<float>* a : {&fd.flux, &fd.flux1}) a->deallocate();
  for (array1<float>* a : {&fd.h, &fd.h1}) a->deallocate();
  fd.hk.deallocate();
  for (array1<float>* a : {&fd.p, &fd.p1, &fd.dpx, &fd.dpy, &fd.phold, &fd.phold1}) a->deallocate();
  for (array1<float>* a : {&fd.u, &fd.u1, &fd.dux, &fd.duy, &fd.v, &fd.v1, &fd.dvx, &fd.dvy}) a->deallocate();
  if (fd.isolscheme == solscheme_implicit) {
    fd.acoef.deallocate();
    for (array1<float>* a : {&fd.su, &fd.sv, &fd.sp, &fd.spu, &fd.spv, &fd.su0u, &fd.su0v, &fd.su0p, &fd.sp0uv,
                             &fd.sp0p, &fd.pp, &fd.dppx, &fd.dppy, &fd.dsumap, &fd.dcoef, &fd.ddcoefx, &fd.ddcoefy,
                             &fd.uhat, &fd.duhatx, &fd.duhaty, &fd.vhat, &fd.dvhatx, &fd.dvhaty, &fd.rsp, &fd.rsu,
                             &fd.rsv})
      a->deallocate();
    // The time loop may have fallen back to two levels, and the turbulence check may have left the
    // mixing-length model, after these were allocated: free whatever exists.
    for (array1<float>* a : {&fd.u2, &fd.v2, &fd.p2, &fd.h2}) a->deallocate();
  }
  fd.vis.deallocate();
  fd.visk1.deallocate();
  fd.visk.deallocate();
  fd.diswall.deallocate();
}

}  // namespace zefrin
