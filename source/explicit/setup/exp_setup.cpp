// Set-up of the explicit solver on a Cartesian grid: the refusals of what this build cannot run on the
// explicit road, the derived settings, the flow arrays with the start surface, the ghost-source and
// boundary-corner lists, the set-up summary and the activity flags.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "boundaries/bnd_def.h"
#include "explicit/boundaries/exp_structures_def.h"
#include "explicit/exp_global_def.h"
#include "explicit/exp_text.h"
#include "explicit/explicit.h"
#include "explicit/legacy/exp_legacy.h"
#include "flow/flow_def.h"
#include "flow/flow_waves.h"
#include "geospatial/geo_def.h"
#include "input/card_places.h"
#include "main/zefrin_def.h"
#include "meteorological/met_def.h"
#include "output/hotstart_def.h"
#include "output/stat_def.h"
#include "schemes/comp_lib.h"
#include "sediment/sed_bedlevel.h"
#include "structures/structures.h"
#include "temperature/heat_def.h"
#include "utilities/diag_lib.h"

namespace zefrin {

namespace {

[[noreturn]] void unavailable(const std::string& what, const std::string& input) {
  diag_lib::diag_print_error(what + " not available in the explicit solver in this build", "  " + input);
}

std::string switch_word(int s) { return s == 1 ? "ON " : "OFF"; }

}  // namespace

void exp_check_available() {
  exp_check_boundaries();
  if (heat_def.calcheat) unavailable("Temperature transport is", "Card: CALC_TEMPERATURE");
  if (struct_defined()) unavailable("The flow model's structures are", "Structure cards and blocks of the control file");
  if (geo_def.bathyupdate) unavailable("A time-varying bathymetry is", "Card: the time-varying bathymetry dataset");
  // The met component fills no Eulerian stress in the Lagrangian frame: the wind would be lost.
  if (met_def.windlagrangian != 0) unavailable("The Lagrangian wind frame is", "Card: WIND_REFERENCE_FRAME LAGRANGIAN");
  // The explicit road's rain is its own series card.
  if (met_def.rainevap) unavailable("Rain and evaporation cards are", "Cards: RAIN_*, PRECIP*, EVAP*");
  if (hot_def.hotout_on)
    diag_lib::diag_print_warning("The explicit solver writes no hot-start file:", "  the hot-start output times are ignored");
  const stat_def_t& s = stat_def;
  if (s.glob_stat || s.flow_stat || s.sed_stat || s.sal_stat || s.wave_stat)
    diag_lib::diag_print_warning("The explicit solver keeps no statistics:", "  the statistics cards are ignored");
  exp_warn_inactive_cards();
}

void exp_warn_inactive_cards() {
  const exp_global_def_t& e = exp_global_def;
  if (e.riemann_given) {
    const diag_lib::where named = card_read_place({"RIEMANN_SOLVER"});
    diag_lib::diag_print_warning("RIEMANN_SOLVER does not act in the explicit solver:",
                                 "  it advances levels and face discharges on a staggered grid, without a Riemann solver");
  }
  if (e.order_given) {
    const diag_lib::where named = card_read_place({"EXPLICIT_ORDER", "EXPLICIT_SOLUTION_ORDER"});
    diag_lib::diag_print_warning("EXPLICIT_ORDER does not act in the explicit solver:",
                                 "  its scheme is first order, upwind momentum advection and a forward step in time");
  }
  if (e.advscheme_given && flow_def.iadvsch != adv_none) {
    const diag_lib::where named = card_read_place({"ADVECTION_SCHEME"});
    diag_lib::diag_print_warning("ADVECTION_SCHEME does not act in the explicit solver:",
                                 "  it takes first-order upwind momentum advection; NONE switches advection off");
  }
  if (!zefrin_def.telapse_card.empty())
    diag_lib::diag_print_warning("ELAPSED_TIME_INTERVAL does not act in the explicit solver:",
                                 "  its progress line follows the step count", "  Card: " + zefrin_def.telapse_card);
  // USE_ADVECTION_TERMS OFF and USE_MIXING_TERMS OFF act on both grids through the common flow cards
  // (advection NONE, an eddy viscosity of 0), which warn as they are read.
}

void prestart_exp() {
  exp_global_def_t& e = exp_global_def;
  e.extrapcoef = e.bndadvcoef;
  e.extrapone = 1.0f;
  e.advon = flow_def.iadvsch != adv_none;
  e.mixon = true;
  if (hot_def.coldstart) {
    e.tstarthrs = 0.0f;
    zefrin_def.timehrs = 0.0f;
  } else {
    // A continued run starts at the restored clock.
    e.tstarthrs = zefrin_def.timehrs;
  }
  e.wavesinline = zefrin_def.noptset == optset_inline_waves;
  e.watanabe_on = e.lundkamo_on = e.adeq_on = e.calccohes = false;
  e.legacysed = e.isedform == 1 || e.isedform == 2 || e.isedform == 3 || e.isedform == 5;
  if (e.legacysed) prestart_legacy();
  // The explicit solver's own formulations take their wave terms from the inline wave model alone.
  if (e.legacysed && !e.wavesinline && waves_on_flow_grid())
    diag_lib::diag_print_warning(
        "The explicit solver's own sediment formulations take the waves of the inline wave model only:",
        "  the waves of the wave datasets or the constant-wave cards do not act on their transport");
  // The sediment interval a whole number of steps (at least one), the morphology interval of sediment
  // intervals.
  e.dtsed = std::max(e.dtsed, e.dt);
  e.dtmorph = std::max(e.dtmorph, e.dt);
  e.dtsed = std::floor(e.dtsed / e.dt) * e.dt;
  e.dtmorph = std::floor(e.dtmorph / e.dtsed) * e.dtsed;
}

void exp_start_surface(int nc, int nd) {
  exp_global_def_t& e = exp_global_def;
  flow_def_t& f = flow_def;
  const geo_def_t& g = geo_def;
  // A warm start keeps the level it read, raised the same way where it is too shallow.
  const bool warm = !hot_def.coldstart;
  const double floor09 = 0.9 * static_cast<double>(e.drydep);
  for (int i = 1; i <= nd; ++i) {
    const float start = warm && i <= nc ? f.p(i) * f.gravinv : 0.0f;
    f.eta(i) = start;
    e.etanew(i) = start;
  }
  // The film is water the run holds from here on: the continuity never takes a cell below its floor
  // (0.1 drydep) and makes none, so a closed basin keeps this water, the film of its dry cells included.
  e.outshare.allocate(nd);
  e.outshare.fill(1.0f);
  e.cellpor.allocate(nd);
  e.cellpor.fill(1.0f);
  for (int i = 1; i <= nc; ++i)
    if (static_cast<double>(f.eta(i)) - static_cast<double>(g.zb(i)) <= floor09) {
      f.eta(i) = static_cast<float>(static_cast<double>(g.zb(i)) + floor09);
      e.etanew(i) = f.eta(i);
    }
  // The wet flags of the start, by the continuity update's rule, so that the first output marks dry cells
  // as every later one does.
  const double drydep = e.drydep;
  for (int i = 1; i <= nc; ++i)
    f.iwet(i) = static_cast<double>(f.eta(i)) - static_cast<double>(g.zb(i)) <= drydep ? 0 : 1;
}

void initialize_flow_arrays() {
  exp_global_def_t& e = exp_global_def;
  flow_def_t& f = flow_def;
  geo_def_t& g = geo_def;
  const int nc = g.ncells;
  const int nd = g.ncellsD;

  // Ghost-source list: the grid numbers one ghost per active-cell face without an active neighbour, in
  // order of the cells and within a cell north, east, south, west; the list is filled from the neighbour
  // table itself, so each ghost gets the active cell it touches.
  e.ghostsrc.allocate(nd - nc);
  for (int i = 1; i <= nc; ++i)
    for (int k = 1; k <= 4; ++k)
      if (g.cell2cell(k, i) > nc) e.ghostsrc(g.cell2cell(k, i) - nc) = i;

  for (array1<float>* a : {&e.qx, &e.qxnew, &e.qy, &e.qynew, &e.etanew, &e.uf, &e.vf, &e.advy, &e.advx, &e.ucnew,
                           &e.vcnew, &e.rhorat, &e.zeroforce})
    a->allocate(nd);
  e.ucnew.fill(0.005f);
  e.vcnew.fill(0.005f);
  e.rhorat.fill(1.0f);
  f.iwet.fill(1);

  exp_start_surface(nc, nd);
  const bool warm = !hot_def.coldstart;
  for (int j = 1; j <= nd - nc; ++j) {
    const int s = e.ghostsrc(j);
    f.eta(nc + j) = f.eta(s);
    e.etanew(nc + j) = e.etanew(s);
    sed_bed().set(nc + j, g.zb(s));
  }
  if (warm) {
    // Discharges of the inner faces from the velocities read, times the mean depth of the face.
    for (int i = 1; i <= nc; ++i) {
      const int w = g.cell2cell(4, i), s = g.cell2cell(3, i);
      const float hi = f.eta(i) - g.zb(i);
      if (w <= nc) e.qx(i) = 0.5f * (f.u(i) + f.u(w)) * 0.5f * (hi + f.eta(w) - g.zb(w));
      if (s <= nc) e.qy(i) = 0.5f * (f.v(i) + f.v(s)) * 0.5f * (hi + f.eta(s) - g.zb(s));
      e.qxnew(i) = e.qx(i);
      e.qynew(i) = e.qy(i);
    }
  }

  if (e.advon || e.mixon)
    for (array1<float>* a : {&e.qxu, &e.qxv, &e.qyv, &e.qyu}) a->allocate(nd);

  // Concave corners (a ghost north of i and a ghost east of the cell north-west of i), advection only.
  e.ncorner = 0;
  std::vector<std::array<int, 4>> rows;
  if (e.advon) {
    for (int i = 1; i <= nc; ++i) {
      const int w = g.cell2cell(4, i);
      if (w > nc) continue;
      const int nw = g.cell2cell(1, w);
      if (g.cell2cell(1, i) > nc && nw <= nc && g.cell2cell(2, nw) > nc)
        rows.push_back({g.cell2cell(1, i), g.cell2cell(2, nw), i, nw});
    }
  }
  e.ncorner = static_cast<int>(rows.size());
  e.cornercell.allocate(std::max(e.ncorner, 0), 4);
  for (int r = 1; r <= e.ncorner; ++r)
    for (int c = 1; c <= 4; ++c) e.cornercell(r, c) = rows[static_cast<std::size_t>(r - 1)][static_cast<std::size_t>(c - 1)];

  // Cells whose south-west corner touches a ghost.
  std::vector<int> sw;
  for (int i = 1; i <= nc; ++i) {
    const int s = g.cell2cell(3, i), w = g.cell2cell(4, i);
    if (s > nc || g.cell2cell(4, s) > nc || w > nc || g.cell2cell(3, w) > nc) sw.push_back(i);
  }
  e.nswcell = static_cast<int>(sw.size());
  e.swcell.allocate(e.nswcell);
  for (int k = 1; k <= e.nswcell; ++k) e.swcell(k) = sw[static_cast<std::size_t>(k - 1)];
}

void print_status() {
  const exp_global_def_t& e = exp_global_def;
  const zefrin_def_t& z = zefrin_def;
  std::vector<std::string> l = {"", " *********************", " * SETUP INFORMATION *", " *********************", "",
                                " HYDRODYNAMICS"};
  // What is in force: on the Cartesian grid the advection follows ADVECTION_SCHEME (which USE_ADVECTION_TERMS
  // OFF sets to NONE) and the mixing terms are formed with the eddy viscosity (0 under USE_MIXING_TERMS OFF);
  // on the telescoping grid the two switches also drop the terms themselves.
  const bool tel = geo_def.igridtype == gridtype_tel;
  const int advection = e.advon && (!tel || e.advterms == 1) ? 1 : 0;
  const int mixing = e.mixon && (!tel || e.mixterms == 1) ? 1 : 0;
  l.push_back(exp_col40("  Wall Friction   - OFF", "Mixing                 - " + switch_word(mixing)));
  l.push_back(exp_col40("  Advection       - " + switch_word(advection),
                    "Advection Extrap Coeff -    " + exp_fixed(e.bndadvcoef, 3)));
  const float durhrs = static_cast<float>(z.tdurhrs);
  if (durhrs > 24.0f) {
    const int days = static_cast<int>(durhrs / 24.0f);
    const int hrs = static_cast<int>(durhrs) % 24;
    l.push_back(exp_col40("  Run Duration    - " + std::to_string(days) + " days, " + std::to_string(hrs) + " hrs",
                      "Ramp Duration   - " + exp_fixed(z.rampdur, 3) + " hrs"));
  } else {
    l.push_back(exp_col40("  Run Duration    - " + exp_fixed(durhrs, 3) + " hrs",
                      "Ramp Duration          -   " + exp_fixed(z.rampdur, 3) + " hrs"));
  }
  if (hot_def.coldstart) l.emplace_back("  Run type        - COLDSTART");
  l.push_back(exp_col40("  Solution scheme - EXPLICIT", "Timestep               -  " + exp_fixed(e.dt, 3) + " secs"));
  l.emplace_back("  Courant number  - " + exp_fixed(e.cour_start, 3) + " (largest of the start state, (|u| + sqrt(gh)) dt/dx)");
  l.emplace_back("  Water           - " + exp_fixed(e.guard_vol0, 1) + " m^3 at the start, " +
                 exp_fixed(e.film_vol0, 1) + " m^3 of it in the dry cells (their film)");
  const exp_structures_def_t& st = exp_structures_def;
  std::string acting;
  if (st.structures && st.rubblemound) acting = "rubble mounds";
  if (st.structures && st.culverts)
    acting += (acting.empty() ? "" : ", ") + std::to_string(st.ncul) + (st.ncul == 1 ? " culvert" : " culverts");
  l.push_back("  Structures      - " + (acting.empty() ? std::string("OFF") : "ON (" + acting + ")"));
  l.emplace_back("");
  for (std::string& s : legacy_status_lines()) l.push_back(std::move(s));
  diag_lib::diag_print_lines(l);
}

void initialize_activityarray() {
  exp_global_def_t& e = exp_global_def;
  const geo_def_t& g = geo_def;
  const int nc = g.ncells;
  const int nd = g.ncellsD;
  e.activity.allocate(nd, 3);
  for (int i = 1; i <= nc; ++i)
    for (int c = 1; c <= 3; ++c) e.activity(i, c) = true;
  for (int i = 1; i <= nc; ++i) {
    if (g.cell2cell(4, i) > nc) e.activity(i, 1) = false;
    if (g.cell2cell(3, i) > nc) e.activity(i, 2) = false;
  }
  // Cells whose level a water-level string imposes: not computed, and no discharge along the string.
  auto string_cells = [&](int n, const array1<int>& b) {
    for (int k = 1; k <= n; ++k) {
      const int m = b(k), p = b(std::max(k - 1, 1)), q = b(std::min(k + 1, n));
      e.activity(m, 3) = false;
      if (g.cell2cell(4, m) > nc) e.activity(m, 1) = false;
      if (g.cell2cell(3, m) > nc) e.activity(m, 2) = false;
      if (g.cell2cell(3, m) == p || g.cell2cell(3, m) == q) e.activity(m, 2) = false;
      if (g.cell2cell(4, m) == p || g.cell2cell(4, m) == q) e.activity(m, 1) = false;
    }
  };
  const bnd_def_t& b = bnd_def;
  for (int s = 1; s <= b.nsinglewse; ++s) string_cells(b.singlewsebnd(s).ncells, b.singlewsebnd(s).cells);
  if (b.ntidal > 0) string_cells(b.tidalbnd(1).ncells, b.tidalbnd(1).cells);
  for (int s = 1; s <= b.nmultiwse; ++s) string_cells(b.multiwsebnd(s).ncells, b.multiwsebnd(s).cells);
  for (int s = 1; s <= b.nmultiwsevel; ++s) string_cells(b.multiwsevelbnd(s).ncells, b.multiwsevelbnd(s).cells);
}

}  // namespace zefrin
