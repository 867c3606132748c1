// The explicit solver's own sediment step on a Cartesian grid: every step the discharge sums of the
// concentration models; at the sediment interval the transport of the chosen formulation (Watanabe,
// Lund-KAMO, advection-diffusion or cohesive), cut where it points into a dry cell, with avalanching, and
// its bed change; at the morphology interval the bed.
#include <cmath>
#include <utility>

#include "explicit/boundaries/exp_bndcond_def.h"
#include "explicit/exp_global_def.h"
#include "explicit/legacy/exp_legacy.h"
#include "explicit/legacy/exp_legacy_cells.h"
#include "explicit/legacy/exp_legacy_def.h"
#include "explicit/transport/exp_transport_def.h"
#include "explicit/transport/exp_transport_faces.h"
#include "flow/flow_def.h"
#include "geospatial/geo_def.h"
#include "output/out_def.h"
#include "sediment/sed_def.h"
#include "utilities/zefrin_omp.h"

namespace zefrin {

namespace {

// The transport at the end of an interval as output reads it (Watanabe, Lund-KAMO).
void tl_prep_for_output() {
  sed_def_t& s = sed_def;
  const exp_legacy_def_t& l = exp_legacy_def;
  const int nd = geo_def.ncellsD;
  for (int i = 1; i <= nd; ++i) {
    s.qtx(i) = l.qsedx(i);
    s.qty(i) = l.qsedy(i);
  }
}

// Concentration, total transport (bed load plus the suspended load carried by the current discharges)
// and the suspended fraction (A-D).
void adss_prep_for_output() {
  sed_def_t& s = sed_def;
  const exp_legacy_def_t& l = exp_legacy_def;
  const exp_transport_def_t& tr = exp_transport_def;
  const exp_global_def_t& e = exp_global_def;
  const geo_def_t& g = geo_def;
  const int nc = g.ncells, nd = g.ncellsD;
  const float rhosed = s.rhosed;
  for (int i = 1; i <= nd; ++i) s.Ct(i) = tr.adsscell(i).conc * rhosed;
  const bool frac = out_def.out_fracsusp;
  ZEFRIN_OMP(omp parallel for schedule(static))
  for (int i = 1; i <= nc; ++i) {
    const int ea = g.cell2cell(2, i), n = g.cell2cell(1, i);
    const float fx = (e.qx(i) + e.qx(ea)) * 0.5f * s.Ct(i);
    const float fy = (e.qy(i) + e.qy(n)) * 0.5f * s.Ct(i);
    s.qtx(i) = l.qsedx(i) * rhosed + fx;
    s.qty(i) = l.qsedy(i) * rhosed + fy;
    if (frac) s.rs(i) = std::sqrt(fx * fx + fy * fy) / std::max(std::sqrt(s.qtx(i) * s.qtx(i) + s.qty(i) * s.qty(i)), 1e-15f);
  }
}

using exp_legacy_cells::cell_waves;
using exp_legacy_cells::waves_at;

}  // namespace

void update_sedtrans() {
  const exp_global_def_t& e = exp_global_def;
  if (!e.legacysed) return;
  exp_transport_def_t& tr = exp_transport_def;
  exp_legacy_def_t& l = exp_legacy_def;
  const int nc = geo_def.ncells;
  const float dt = e.dt;
  // The clocks first: the discharge sums read neither, and the cohesive model sums the step's discharges in
  // its interval pass when that is due.
  tr.dtsedacc += dt;
  const bool sed = tr.dtsedacc >= e.dtsed;
  l.dtmorphacc += dt;
  const bool bed = l.dtmorphacc >= e.dtmorph;
  if (e.adeq_on) {
    const auto qxn = std::as_const(e.qxnew).view();
    const auto qyn = std::as_const(e.qynew).view();
    auto ad = tr.adsscell.view();
    ZEFRIN_OMP(omp parallel for schedule(static))
    for (int i = 1; i <= nc; ++i) {
      ad(i).fqx += qxn(i) * dt;
      ad(i).fqy += qyn(i) * dt;
    }
  }
  if (e.calccohes) {
    // Strings on the north and east sides: their faces are the south or west faces of ghost cells.
    if (tr.cohflowbc) exp_faces::sum_ghost_faces<float>(l.cohescell.view(), e.qxnew, e.qynew, dt);
    if (!sed) cohes_sums();
  }
  bool bed_done = false;
  if (sed) {
    const bool aval = sed_def.aval;
    if (e.watanabe_on) {
      // Without avalanching or a hard bottom the Watanabe pass also copies the transport for output and
      // applies the bed-slope factor.
      const bool whole = !aval && sed_def.nhardbot == 0;
      st_watanabe(whole);
      if (!whole) {
        if (aval) st_avalanche();
        st_hardbottom();
        tl_prep_for_output();
        st_bed_slope();
      }
      bed_done = st_bed_divergence(bed);
    } else if (e.lundkamo_on) {
      st_lundkamo();
      st_wet_dry_check();
      if (aval) st_avalanche();
      st_hardbottom();
      tl_prep_for_output();
      st_bed_slope();
      bed_done = st_bed_divergence(bed);
    } else if (e.adeq_on) {
      st_adeq();
      st_wet_dry_check();
      if (aval) st_avalanche();
      st_hardbottom_ad();
      update_adss_conc();
      adss_prep_for_output();
      st_bed_slope();
      bed_done = st_bed_divergence(bed);
    } else if (e.calccohes) {
      bed_done = cohes_interval(bed);
    }
    tr.dtsedacc = 0.0f;
  }
  if (bed) {
    if (!bed_done) st_morphology();
    l.dtmorphacc = 0.0f;
  }
}

namespace {

// Cells beside extrapolated boundary faces: one-sided velocities, from the current discharge of the
// interior face; a cell in two lists of one component takes the later.
void ext_velocities() {
  exp_global_def_t& e = exp_global_def;
  const exp_bndcond_def_t& x = exp_bndcond_def;
  const auto eta = std::as_const(e.etanew).view();
  const auto zb = std::as_const(geo_def.zb).view();
  auto uc = e.ucnew.view();
  auto vc = e.vcnew.view();
  auto d = [&](int m) { return eta(m) - zb(m); };
  for (int r = 1; r <= x.nextn; ++r) {
    const int m = x.extn(r, 2);
    vc(m) = e.qy(m) / d(m);
  }
  for (int r = 1; r <= x.nexts; ++r) {
    const int m = x.exts(r, 1);
    vc(m) = e.qy(x.exts(r, 2)) / d(m);
  }
  for (int r = 1; r <= x.nexte; ++r) {
    const int m = x.exte(r, 2);
    uc(m) = (e.qx(m) + 1e-10f) / d(m);
  }
  for (int r = 1; r <= x.nextw; ++r) {
    const int m = x.extw(r, 1);
    uc(m) = (e.qx(x.extw(r, 2)) + 1e-10f) / d(m);
  }
}

// visit(m) for every cell whose velocity ext_velocities() sets (a cell may come more than once).
template <class F>
void each_ext_cell(F visit) {
  const exp_bndcond_def_t& x = exp_bndcond_def;
  for (int r = 1; r <= x.nextn; ++r) visit(x.extn(r, 2));
  for (int r = 1; r <= x.nexts; ++r) visit(x.exts(r, 1));
  for (int r = 1; r <= x.nexte; ++r) visit(x.exte(r, 2));
  for (int r = 1; r <= x.nextw; ++r) visit(x.extw(r, 1));
}

}  // namespace

void update_q_forsedtrans() {
  const exp_legacy_cells::cells c;
  ZEFRIN_OMP(omp parallel for schedule(static))
  for (int i = 1; i <= c.nc; ++i) c.velocity(i);
  ext_velocities();
}

exp_watanabe_consts exp_watanabe_run_consts() {
  const exp_global_def_t& e = exp_global_def;
  const flow_def_t& f = flow_def;
  exp_watanabe_consts k;
  k.rhosed = sed_def.rhosed;
  k.rhow = f.rhow;
  k.grav = f.grav;
  k.thetacr = e.thetacr;
  k.rhoeighth = e.rhoeighth;
  k.rhohalf = e.rhohalf;
  k.twopi = e.twopi;
  k.awatrg = e.awatrg;
  k.waves = e.wavesinline;
  return k;
}

exp_cohes_consts exp_cohes_run_consts() {
  const exp_transport_def_t& tr = exp_transport_def;
  const flow_def_t& f = flow_def;
  exp_cohes_consts k;
  k.rhow = f.rhow;
  k.viskin = f.viskin;
  k.e = tr.cohes_e;
  k.wsmax = tr.cohes_wsmax;
  k.cmax = tr.cohes_cmax;
  k.cpeak = tr.cohes_cpeak;
  k.difffac = tr.cohes_difffac;
  k.waves = exp_global_def.wavesinline;
  return k;
}

void st_watanabe(bool finish) {
  const exp_global_def_t& e = exp_global_def;
  exp_legacy_def_t& l = exp_legacy_def;
  sed_def_t& s = sed_def;
  const exp_legacy_cells::cells c;
  const exp_watanabe_consts k = exp_watanabe_run_consts();
  const float d = l.d50;
  const exp_watanabe_grain gr(k, d);
  const double dc = e.dcoeffd;
  const exp_legacy_cells::col<float> qtx{s.qtx}, qty{s.qty};
  // The cut towards dry neighbours and, when finishing, the copy for output (before the slope factor) and
  // the slope factor.
  auto after = [&](int i) __attribute__((always_inline)) {
    c.wet_dry(i);
    if (finish) {
      qtx(i) = c.qsx(i);
      qty(i) = c.qsy(i);
      c.slope(i, dc);
    }
  };
  // The transport of a cell from its centre velocity (nu, nv)/h, the numerators in hand. Below the
  // threshold it is decided before the velocity is divided out; the velocity itself stays in registers
  // (only the formulas of the other branches read ucnew and vcnew, and they make their own). A cell reads
  // its own values and its neighbours' discharges, wet flags and beds, and writes only itself.
  auto transport = [&](int i, float nu, float nv) __attribute__((always_inline)) {
    const float h = c.eta(i) - c.zb(i);
    const cell_waves w = waves_at(i);
    if (exp_watanabe_below(k, gr, nu, nv, h, w.H, w.T, w.L))
      exp_watanabe_zero(k, nu, nv, c.qsx(i), c.qsy(i));
    else
      exp_watanabe_k(k, nu / h, nv / h, h, d, w.H, w.T, w.L, c.qsx(i), c.qsy(i));
    after(i);
  };
  ZEFRIN_OMP(omp parallel for schedule(static))
  for (int i = 1; i <= c.nc; ++i)
    transport(i, (c.qxn(i) + c.qxn(c.c2c(2, i))) * 0.5f + 1e-10f, (c.qyn(i) + c.qyn(c.c2c(1, i))) * 0.5f);
  // The extrapolated boundaries replace some cells' velocities (one component each, the other as the
  // pass made it): their transport again, from those.
  each_ext_cell([&](int m) { c.velocity(m); });
  ext_velocities();
  each_ext_cell([&](int m) {
    const cell_waves w = waves_at(m);
    exp_watanabe_k(k, c.uc(m), c.vc(m), c.eta(m) - c.zb(m), d, w.H, w.T, w.L, c.qsx(m), c.qsy(m));
    after(m);
  });
  if (finish)
    for (int i = c.nc + 1; i <= geo_def.ncellsD; ++i) {
      qtx(i) = l.qsedx(i);
      qty(i) = l.qsedy(i);
    }
}

void st_lundkamo() {
  update_q_forsedtrans();
  st_lundkamo_cells();
}

void st_lundkamo_cells() {
  const exp_global_def_t& e = exp_global_def;
  exp_legacy_def_t& l = exp_legacy_def;
  const geo_def_t& g = geo_def;
  const flow_def_t& f = flow_def;
  const sed_def_t& s = sed_def;
  const double d = static_cast<double>(l.d50), rhow = static_cast<double>(f.rhow);
  const double rhos = static_cast<double>(s.rhosed), grav = static_cast<double>(f.grav);
  // The grain's part of the formula, once for the call: one grain size.
  const exp_lk_grain gr = exp_lk_grain_of(d, 1.0e-6, rhow, rhos, grav);
  const float scalesus = s.scalesus, scalebed = s.scalebed;
  const int nc = g.ncells, opt = e.lkopt;
  auto qsx = l.qsedx.view();
  auto qsy = l.qsedy.view();
  // Each cell's formula works on its own values alone: the loop is split over the threads.
  ZEFRIN_OMP(omp parallel for schedule(static))
  for (int i = 1; i <= nc; ++i) {
    qsx(i) = 0.0f;
    qsy(i) = 0.0f;
    if (f.iwet(i) != 1) continue;
    const float u = e.ucnew(i), v = e.vcnew(i);
    const double speed = std::sqrt(static_cast<double>(u) * static_cast<double>(u) + static_cast<double>(v) * static_cast<double>(v));
    if (!(speed > 0.0)) continue;  // no current, no direction: no transport
    const double h = static_cast<double>(e.etanew(i) - g.zb(i));
    const cell_waves w = waves_at(i);
    double H = 0.0, T = 0.0, db = 0.0, phi = 0.0;
    if (e.wavesinline) {
      T = static_cast<double>(w.T);
      db = std::fabs(static_cast<double>(w.diss));
      H = std::min(0.699999988079071 * h, static_cast<double>(w.H));
      phi = std::fabs(static_cast<double>(w.angle) - std::atan2(static_cast<double>(v), static_cast<double>(u)));
    }
    const exp_lk_out o = exp_lundkamo(gr, H, T, db, speed, h, phi, opt);
    const double q = static_cast<double>(scalesus) * o.qs + static_cast<double>(scalebed) * o.qb;
    qsx(i) = static_cast<float>(static_cast<double>(u) / speed * q);
    qsy(i) = static_cast<float>(static_cast<double>(v) / speed * q);
  }
}

void st_wet_dry_check() {
  const exp_legacy_cells::cells c;
  ZEFRIN_OMP(omp parallel for schedule(static))
  for (int i = 1; i <= c.nc; ++i) c.wet_dry(i);
}

}  // namespace zefrin
