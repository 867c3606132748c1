// The explicit solver's checks of its own limits: the Courant number and the water level of every step,
// and the transport intervals at set-up and at each interval. The common path of each is one reduction in
// a loop the step runs anyway (the cell velocities) or one parallel pass per transport interval; the cell
// to name is searched for only when a limit is passed.
#include "explicit/flow/exp_checks.h"

#include <string>
#include <utility>
#include <vector>

#include "explicit/exp_global_def.h"
#include "explicit/telescoping/exp_tel_def.h"
#include "explicit/exp_tel_views.h"
#include "explicit/exp_text.h"
#include "explicit/transport/exp_transport_def.h"
#include "explicit/explicit.h"
#include "flow/flow_def.h"
#include "geospatial/geo_def.h"
#include "main/zefrin_def.h"
#include "salinity/sal_def.h"
#include "sediment/sed_def.h"
#include "utilities/diag_lib.h"
#include "utilities/fortran_format.h"
#include "utilities/zefrin_omp.h"

namespace zefrin {

namespace {

// The cell as the grid file numbers it.
std::string cell_piece(int i) {
  const geo_def_t& g = geo_def;
  return "  Cell: " + std::to_string(g.active2full.allocated() ? g.active2full(i) : i);
}

std::string time_piece() { return "  Time: " + exp_fixed(zefrin_def.timehrs, 4) + " hrs"; }

// The Courant numbers of active cell i, 0 where it is dry: (|u| + sqrt(g h)) dt / dx (or with |v| and dy)
// and the gravity waves' sqrt(g h) dt sqrt(1/dx^2 + 1/dy^2).
std::pair<float, float> cell_courants(int i) {
  const flow_def_t& f = flow_def;
  const geo_def_t& g = geo_def;
  const exp_global_def_t& e = exp_global_def;
  float cour = 0.0f, wave = 0.0f, level = -FLT_MAX, imposed = -FLT_MAX;
  int bad = 0;
  exp_extremes_cell(f.u.allocated() ? f.u(i) : 0.0f, f.v.allocated() ? f.v(i) : 0.0f, f.eta(i), f.eta(i) - g.zb(i),
                    g.dx(i), g.dy(i), true, true, e.drydep, f.grav, cour, wave, level, imposed, bad);
  return {cour * e.dt, wave * e.dt};
}

float cell_courant(int i) { return cell_courants(i).first; }

// The active cell where the Courant number (wave false) or the gravity waves' (wave true) is largest.
int courant_cell(bool wave) {
  const int nc = geo_def.ncells;
  int cell = 1;
  float at = -1.0f;
  for (int i = 1; i <= nc; ++i) {
    const auto [c, w] = cell_courants(i);
    const float x = wave ? w : c;
    if (x > at) {
      at = x;
      cell = i;
    }
  }
  return cell;
}

// A card of the control file as a message names it: its name, its value, the line it stands on and the
// file; a card not given says what stands in its place.
std::vector<std::string> card_pieces(const std::string& card, const exp_card_place& at, const std::string& value,
                                     const std::string& absent) {
  const exp_global_def_t& e = exp_global_def;
  std::vector<std::string> p = {"  Card: " + card, "  Value: " + value};
  if (at.line > 0)
    p.push_back("  Line " + std::to_string(at.line) + ": " + at.text);
  else
    p.push_back("  Not given: " + absent);
  p.push_back("  File: " + e.ctl_name);
  return p;
}

std::vector<std::string> step_card_pieces() {
  return card_pieces("HYDRO_TIMESTEP", exp_global_def.dt_card, ffmt::num(exp_global_def.dt),
                     "the time step of the run");
}

std::vector<std::string> joined(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// The run stops on a water level that is not a number or stands above what the run can reach.
[[noreturn]] void level_error(int cell, const std::string& level) {
  const exp_global_def_t& e = exp_global_def;
  diag_lib::diag_print_error_v(joined(
      joined({"The water level left the bounds the run can reach: reduce the time step"}, step_card_pieces()),
      {cell_piece(cell), level, time_piece(),
       "  Courant number: " + exp_fixed(e.cour_step, 3) + " in the step, " + exp_fixed(e.cour_since, 3) +
           " since the last report"}));
}

// The first active cell whose level is not a number, 0 when there is none.
int bad_level_cell() {
  const flow_def_t& f = flow_def;
  const int nc = geo_def.ncells;
  for (int i = 1; i <= nc; ++i)
    if (!(std::fabs(f.eta(i)) <= FLT_MAX)) return i;
  return 0;
}

// The water of the active cells (m^3).
double water_volume() {
  const flow_def_t& f = flow_def;
  const geo_def_t& g = geo_def;
  double v = 0.0;
  ZEFRIN_OMP(omp parallel for schedule(static) reduction(+ : v))
  for (int i = 1; i <= g.ncells; ++i)
    v += std::max(static_cast<double>(f.eta(i)) - static_cast<double>(g.zb(i)), 0.0) * static_cast<double>(g.dx(i)) *
         static_cast<double>(g.dy(i));
  return v;
}

// The verdict on one transport interval: factor(i) is the update's factor of active cell i over the
// interval acc (s). Past exp_interval_near the card is warned about once (warned), past exp_interval_bound
// the run stops.
template <class Factor>
void interval_verdict(const char* what, const char* card, const exp_card_place& at, float acc, const Factor& factor,
                      bool& warned) {
  const int nc = geo_def.ncells;
  float worst = 0.0f;
  ZEFRIN_OMP(omp parallel for schedule(static) reduction(max : worst))
  for (int i = 1; i <= nc; ++i) worst = std::max(worst, factor(i));
  const bool past = !(worst <= exp_interval_bound);
  if (!past && (warned || !(worst > exp_interval_near))) return;
  int cell = 1;
  float fat = -1.0f;
  for (int i = 1; i <= nc; ++i) {
    const float fi = factor(i);
    if (fi > fat || !(fi == fi)) {
      fat = fi;
      cell = i;
      if (!(fi == fi)) break;
    }
  }
  const float dt = exp_global_def.dt;
  // The factor grows with the interval as the outflow and the exchange do, in proportion; the interval is
  // a whole number of steps.
  const float longest = std::max(std::floor(exp_interval_bound * acc / fat / dt) * dt, dt);
  const std::string value = ffmt::num(acc);
  const std::string absent = "the update runs every step";
  const std::vector<std::string> cardp = card_pieces(card, at, value, absent);
  const std::vector<std::string> tail = {
      cell_piece(cell), "  Outflow and exchange over the interval, of the content: " + exp_fixed(fat, 2),
      "  Largest stable interval: " + exp_fixed(longest, 1) + " s", time_piece()};
  if (past) {
    std::vector<std::string> p = {std::string("The ") + what + " update runs away: its interval is too long"};
    if (acc <= dt) p.emplace_back("  The update runs every step: the time step is too long for it");
    diag_lib::diag_print_error_v(joined(joined(p, cardp), tail));
  }
  warned = true;
  diag_lib::diag_print_warning_v(joined(
      joined({std::string("The ") + what + " interval is near the bound of its update (1; past it the run stops)"},
             cardp),
      tail));
}

// What leaves Cartesian cell i over its four faces (m^3/s), from the mean unit discharges ux(c), uy(c) of
// the west and south faces of cell c.
template <class UX, class UY>
float cart_outflow(int i, const exp_grid_views& g, const UX& ux, const UY& uy) {
  const int n = g.c2c(1, i), e = g.c2c(2, i);
  return std::max(-ux(i), 0.0f) * g.dy(i) + std::max(ux(e), 0.0f) * g.dy(e) + std::max(-uy(i), 0.0f) * g.dx(i) +
         std::max(uy(n), 0.0f) * g.dx(n);
}

// What leaves telescoping cell m through its eight face slots, from the faces' mean discharges.
template <class FX, class FY>
float tel_outflow(const exp_tel_views& w, int m, const FX& fx, const FY& fy) {
  // An empty slot is face 0, which the transport sums (from face 1) do not hold.
  auto out = [&](int f, bool xface, bool positive_out) {
    if (f == 0) return 0.0f;
    const float q = xface ? fx(f) : fy(f);
    const float len = xface ? w.fxlen(f) : w.fylen(f);
    return std::max(positive_out ? q : -q, 0.0f) * len;
  };
  return out(w.tf(3, m), true, true) + out(w.tf(4, m), true, true) + out(w.tf(7, m), true, false) +
         out(w.tf(8, m), true, false) + out(w.tf(1, m), false, true) + out(w.tf(2, m), false, true) +
         out(w.tf(5, m), false, false) + out(w.tf(6, m), false, false);
}

// The sediment factor of a cell from its outflow: every class's update takes its face fluxes and its
// exchange with the bed times the total-load factor btk (1 where the run keeps none).
struct sediment_factor {
  const sed_def_t& s = sed_def;
  bool with_btk = s.btk.allocated(), with_alphat = s.alphat.allocated();
  int n = s.nsed;
  float acc;
  explicit sediment_factor(float interval) : acc(interval) {}
  float operator()(int i, float out, float area, float vol) const {
    if (!(vol > 0.0f)) return 0.0f;
    const float a = with_alphat ? s.alphat(i) : 0.0f;
    float worst = 0.0f;
    for (int k = 1; k <= n; ++k) {
      const float b = with_btk ? s.btk(i, k) : 1.0f;
      worst = std::max(worst, acc * b * (out + a * s.wsfall(k) * area) / vol);
    }
    return worst;
  }
};

}  // namespace

bool exp_advection_acts() {
  const exp_global_def_t& e = exp_global_def;
  return e.advon && (geo_def.igridtype != gridtype_tel || e.advterms == 1);
}

void exp_guard_start() {
  exp_global_def_t& e = exp_global_def;
  const flow_def_t& f = flow_def;
  const geo_def_t& g = geo_def;
  double top = -DBL_MAX, deepest = 0.0, area = 0.0, film = 0.0;
  float cour = 0.0f;
  for (int i = 1; i <= g.ncells; ++i) {
    const double d = static_cast<double>(f.eta(i)) - static_cast<double>(g.zb(i));
    top = std::max(top, static_cast<double>(f.eta(i)));
    if (d > static_cast<double>(e.drydep)) {
      deepest = std::max(deepest, d);
      area += static_cast<double>(g.dx(i)) * static_cast<double>(g.dy(i));
    } else {
      film += std::max(d, 0.0) * static_cast<double>(g.dx(i)) * static_cast<double>(g.dy(i));
    }
    cour = std::max(cour, cell_courant(i));
  }
  e.guard_top = static_cast<float>(top);
  // A level may stand above the highest start level by the depth of the water that moves (a dam break's
  // front, a wave) and by what inflow, rain and culverts add to the whole: at least 1 m.
  e.guard_margin = static_cast<float>(std::max(deepest, 1.0));
  e.guard_area0 = area;
  // The start water, the film the start surface gave the dry cells included: the continuity keeps it.
  e.guard_vol0 = water_volume();
  e.film_vol0 = film;
  e.cour_start = cour;
  e.cour_step = e.cour_since = 0.0f;
  e.cour_warned = false;
  e.sal_interval_warned = e.sed_interval_warned = false;
  e.guard_on = true;
}

void exp_guard_step(const exp_step_extremes& x) {
  exp_global_def_t& e = exp_global_def;
  e.cour_step = x.cour * e.dt;
  e.cour_since = std::max(e.cour_since, e.cour_step);
  if (!e.guard_on) return;
  e.guard_top = std::max(e.guard_top, x.imposed);
  if (x.bad != 0) level_error(std::max(bad_level_cell(), 1), "  Water level: not a number");
  // Past the stable range the explicit solution grows from one step to the next whatever the flow: the
  // run stops at once, with the step that would keep the cell clean.
  const bool adv = exp_advection_acts();
  const float wave = x.wave * e.dt;
  if (adv ? e.cour_step > exp_courant_stable : wave > exp_wave_courant_stable) {
    const int cell = courant_cell(!adv);
    const auto [c, w] = cell_courants(cell);
    const std::string number =
        adv ? "  Courant number: " + exp_fixed(c, 3) + ", (|u| + sqrt(gh)) dt/dx; with momentum advection stable up to " +
                  exp_fixed(exp_courant_stable, 2)
            : "  Courant number of the gravity waves: " + exp_fixed(w, 3) +
                  ", sqrt(gh) dt sqrt(1/dx^2 + 1/dy^2); stable up to " + exp_fixed(exp_wave_courant_stable, 2);
    diag_lib::diag_print_error_v(joined(
        joined({"The Courant number is past the stable range of the explicit scheme: reduce the time step"},
               step_card_pieces()),
        {cell_piece(cell), number,
         "  A time step of " + exp_fixed(e.dt * exp_courant_clean / c, 3) + " s keeps (|u| + sqrt(gh)) dt/dx at " +
             exp_fixed(exp_courant_clean, 2) + " here",
         time_piece()}));
  }
  const int nc = geo_def.ncells;
  if (!e.cour_warned && e.cour_step > exp_courant_clean) {
    e.cour_warned = true;
    const int cell = courant_cell(false);
    diag_lib::diag_print_warning("Courant number above " + exp_fixed(exp_courant_clean, 2) +
                                     ": the explicit solution may oscillate; a shorter time step keeps it clean",
                                 "  Card: HYDRO_TIMESTEP", cell_piece(cell),
                                 "  Courant number: " + exp_fixed(cell_courant(cell), 3), time_piece());
  }
  if (x.level <= e.guard_top + e.guard_margin) return;
  double bound = static_cast<double>(e.guard_top) + static_cast<double>(e.guard_margin);
  // Water the run brought in raises the levels as a whole: its depth over the wet area of the start.
  if (!(e.guard_area0 > 0.0)) return;
  bound += std::max(water_volume() - e.guard_vol0, 0.0) / e.guard_area0;
  if (static_cast<double>(x.level) <= bound) return;
  const flow_def_t& f = flow_def;
  int cell = 1;
  for (int i = 1; i <= nc; ++i)
    if (e.activity(i, 3) && f.eta(i) > f.eta(cell)) cell = i;
  level_error(cell, "  Water level: " + exp_fixed(f.eta(cell), 3) + " m, above the bound of " + exp_fixed(bound, 3) + " m");
}

void exp_guard_levels() {
  const exp_global_def_t& e = exp_global_def;
  if (!e.guard_on) return;
  const auto eta = std::as_const(flow_def.eta).view();
  const int nc = geo_def.ncells;
  int bad = 0;
  ZEFRIN_OMP(omp parallel for schedule(static) reduction(max : bad))
  for (int i = 1; i <= nc; ++i)
    if (!(std::fabs(eta(i)) <= FLT_MAX)) bad = 1;
  if (bad != 0) level_error(bad_level_cell(), "  Water level: not a number");
}

std::string exp_courant_report() {
  exp_global_def_t& e = exp_global_def;
  const std::string line = " Largest Courant number since the last report: " + exp_fixed(e.cour_since, 3);
  e.cour_since = 0.0f;
  return line;
}

void exp_check_salinity_interval() {
  const exp_transport_def_t& tr = exp_transport_def;
  exp_global_def_t& e = exp_global_def;
  const exp_grid_views g = exp_grid();
  const int nc = g.nc;
  const float acc = tr.dtsalacc, inv = 1.0f / acc, dt = e.dt;
  const auto sc = std::as_const(tr.saltcell).view();
  const auto qxn = std::as_const(e.qxnew).view();
  const auto qyn = std::as_const(e.qynew).view();
  const auto act = std::as_const(e.activity).view();
  // The active cells' sums still lack the update step's own discharge; the ghosts' hold it.
  auto ux = [&](int c) { return static_cast<float>(sc(c).fqx + (c <= nc ? static_cast<double>(qxn(c) * dt) : 0.0)) * inv; };
  auto uy = [&](int c) { return static_cast<float>(sc(c).fqy + (c <= nc ? static_cast<double>(qyn(c) * dt) : 0.0)) * inv; };
  interval_verdict("salinity", "SALINITY_CALC_INTERVAL", e.dtsal_card, acc, [&](int i) {
    const float vol = static_cast<float>(sc(i).vol);
    if (!act(i, 3) || !(vol > 0.0f)) return 0.0f;
    return acc * cart_outflow(i, g, ux, uy) / vol;
  }, e.sal_interval_warned);
}

void exp_check_sediment_interval() {
  const exp_transport_def_t& tr = exp_transport_def;
  exp_global_def_t& e = exp_global_def;
  const exp_grid_views g = exp_grid();
  const int nc = g.nc;
  const float acc = tr.dtsedacc, inv = 1.0f / acc, dt = e.dt;
  const auto ad = std::as_const(tr.adsscell).view();
  const auto qxn = std::as_const(e.qxnew).view();
  const auto qyn = std::as_const(e.qynew).view();
  const auto act = std::as_const(e.activity).view();
  auto ux = [&](int c) { return (ad(c).fqx + (c <= nc ? qxn(c) * dt : 0.0f)) * inv; };
  auto uy = [&](int c) { return (ad(c).fqy + (c <= nc ? qyn(c) * dt : 0.0f)) * inv; };
  const sediment_factor factor(acc);
  interval_verdict("sediment", "SED_TRAN_CALC_INTERVAL", e.dtsed_card, acc, [&](int i) {
    if (!act(i, 3)) return 0.0f;
    return factor(i, cart_outflow(i, g, ux, uy), g.dx(i) * g.dy(i), ad(i).vol);
  }, e.sed_interval_warned);
}

void exp_check_salinity_interval_tel() {
  const exp_transport_def_t& tr = exp_transport_def;
  exp_global_def_t& e = exp_global_def;
  const exp_tel_views w;
  const float acc = tr.dtsalacc;
  const auto sc = std::as_const(tr.saltcell).view();
  const auto fx = std::as_const(exp_tel_def.fxqsal).view();
  const auto fy = std::as_const(exp_tel_def.fyqsal).view();
  const auto act = std::as_const(e.activity).view();
  // Called after the sums became means.
  interval_verdict("salinity", "SALINITY_CALC_INTERVAL", e.dtsal_card, acc, [&](int i) {
    const float vol = static_cast<float>(sc(i).vol);
    if (!act(i, 3) || !(vol > 0.0f)) return 0.0f;
    return acc * tel_outflow(w, i, fx, fy) / vol;
  }, e.sal_interval_warned);
}

void exp_check_sediment_interval_tel() {
  const exp_transport_def_t& tr = exp_transport_def;
  exp_global_def_t& e = exp_global_def;
  const exp_tel_views w;
  const float acc = tr.dtsedacc;
  const auto ad = std::as_const(tr.adsscell).view();
  const auto fx = std::as_const(exp_tel_def.fxqsed).view();
  const auto fy = std::as_const(exp_tel_def.fyqsed).view();
  const auto act = std::as_const(e.activity).view();
  const sediment_factor factor(acc);
  interval_verdict("sediment", "SED_TRAN_CALC_INTERVAL", e.dtsed_card, acc, [&](int i) {
    if (!act(i, 3)) return 0.0f;
    return factor(i, tel_outflow(w, i, fx, fy), w.dx(i) * w.dy(i), ad(i).vol);
  }, e.sed_interval_warned);
}

void exp_check_intervals_at_start() {
  exp_global_def_t& e = exp_global_def;
  const exp_transport_def_t& tr = exp_transport_def;
  const bool tel = geo_def.igridtype == gridtype_tel;
  // The start discharges (those a warm start read; 0 on a cold start) held over a whole interval.
  auto check = [&](const char* what, const char* card, const exp_card_place& at, float acc, auto vol, bool& warned) {
    if (tel) {
      const exp_tel_views w;
      const auto fx = std::as_const(exp_tel_def.fxq).view();
      const auto fy = std::as_const(exp_tel_def.fyq).view();
      interval_verdict(what, card, at, acc, [&](int i) {
        const float v = vol(i);
        return v > 0.0f ? acc * tel_outflow(w, i, fx, fy) / v : 0.0f;
      }, warned);
    } else {
      const exp_grid_views g = exp_grid();
      const auto qx = std::as_const(e.qx).view();
      const auto qy = std::as_const(e.qy).view();
      interval_verdict(what, card, at, acc, [&](int i) {
        const float v = vol(i);
        return v > 0.0f ? acc * cart_outflow(i, g, qx, qy) / v : 0.0f;
      }, warned);
    }
  };
  if (sal_def.calcsal && tr.saltcell.allocated())
    check("salinity", "SALINITY_CALC_INTERVAL", e.dtsal_card, e.dtsal, [&](int i) { return static_cast<float>(tr.saltcell(i).vol); },
          e.sal_interval_warned);
  if (sed_def.sedtrans && !e.legacysed && tr.adsscell.allocated())
    check("sediment", "SED_TRAN_CALC_INTERVAL", e.dtsed_card, e.dtsed, [&](int i) { return tr.adsscell(i).vol; },
          e.sed_interval_warned);
}

}  // namespace zefrin
