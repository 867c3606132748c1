// The explicit solver's own sediment step on a Cartesian grid: every step the discharge sums of the
// concentration models; at the sediment interval the transport of the chosen formulation (Watanabe,
// Lund-KAMO, advection-diffusion or cohesive), cut where it points into a dry cell, with avalanching, and
// its bed change; at the morphology interval the bed.
#include <cmath>
#include <utility>

#include "explicit/exp_bndcond_def.h"
#include "explicit/exp_global_def.h"
#include "explicit/exp_legacy.h"
#include "explicit/exp_legacy_def.h"
#include "explicit/exp_transport_def.h"
#include "flow/flow_def.h"
#include "geospatial/geo_def.h"
#include "output/out_def.h"
#include "sediment/sed_def.h"
#include "steering/wave_flowgrid_def.h"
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

// The wave inputs of a cell when the inline wave model runs, else zeros.
struct cell_waves {
  float H = 0.0f, T = 0.0f, L = 0.0f, diss = 0.0f, angle = 0.0f;
};
cell_waves waves_at(int i) {
  cell_waves w;
  if (!exp_global_def.wavesinline) return w;
  const wave_flowgrid_def_t& v = wave_flowgrid_def;
  w.H = v.Whgt(i);
  w.T = v.Wper(i);
  w.L = v.Wlen(i);
  w.diss = v.wavediss(i);
  w.angle = v.waveangle(i);
  return w;
}

}  // namespace

void update_sedtrans() {
  const exp_global_def_t& e = exp_global_def;
  if (!e.legacysed) return;
  exp_transport_def_t& tr = exp_transport_def;
  exp_legacy_def_t& l = exp_legacy_def;
  const exp_bndcond_def_t& x = exp_bndcond_def;
  const int nc = geo_def.ncells;
  const float dt = e.dt;
  const auto qxn = std::as_const(e.qxnew).view();
  const auto qyn = std::as_const(e.qynew).view();
  if (e.adeq_on) {
    auto ad = tr.adsscell.view();
    ZEFRIN_OMP(omp parallel for schedule(static))
    for (int i = 1; i <= nc; ++i) {
      ad(i).fqx += qxn(i) * dt;
      ad(i).fqy += qyn(i) * dt;
    }
  }
  if (e.calccohes) {
    auto ch = l.cohescell.view();
    ZEFRIN_OMP(omp parallel for schedule(static))
    for (int i = 1; i <= nc; ++i) {
      ch(i).fqx += static_cast<double>(qxn(i) * dt);
      ch(i).fqy += static_cast<double>(qyn(i) * dt);
    }
    // Strings on the north and east sides: their faces are the south or west faces of ghost cells.
    if (tr.cohflowbc) {
      for (int k = 1; k <= x.nflux; ++k) {
        const exp_fluxdir_type& d = x.fluxdir(k);
        if (d.nfaces < 1 || d.faces(1) <= nc) continue;
        for (int j = 1; j <= d.nfaces; ++j) {
          const int m = d.faces(j);
          if (d.ydir)
            ch(m).fqy += static_cast<double>(qyn(m) * dt);
          else
            ch(m).fqx += static_cast<double>(qxn(m) * dt);
        }
      }
    }
  }
  tr.dtsedacc += dt;
  if (tr.dtsedacc >= e.dtsed) {
    const bool aval = sed_def.aval;
    if (e.watanabe_on || e.lundkamo_on) {
      if (e.watanabe_on)
        st_watanabe();
      else
        st_lundkamo();
      st_wet_dry_check();
      if (aval) st_avalanche();
      tl_prep_for_output();
    } else if (e.adeq_on) {
      st_adeq();
      st_wet_dry_check();
      if (aval) st_avalanche();
      update_adss_conc();
      adss_prep_for_output();
    } else if (e.calccohes) {
      st_cohesive();
      update_cohes_conc();
    }
    st_bed_changes_3();
    tr.dtsedacc = 0.0f;
  }
  l.dtmorphacc += dt;
  if (l.dtmorphacc >= e.dtmorph) {
    st_morphology();
    l.dtmorphacc = 0.0f;
  }
}

void update_q_forsedtrans() {
  exp_global_def_t& e = exp_global_def;
  const exp_bndcond_def_t& x = exp_bndcond_def;
  const geo_def_t& g = geo_def;
  const int nc = g.ncells;
  const auto qxn = std::as_const(e.qxnew).view();
  const auto qyn = std::as_const(e.qynew).view();
  const auto eta = std::as_const(e.etanew).view();
  const auto zb = std::as_const(g.zb).view();
  const auto c2c = std::as_const(g.cell2cell).view();
  auto uc = e.ucnew.view();
  auto vc = e.vcnew.view();
  ZEFRIN_OMP(omp parallel for schedule(static))
  for (int i = 1; i <= nc; ++i) {
    const float h = eta(i) - zb(i);
    vc(i) = ((qyn(i) + qyn(c2c(1, i))) * 0.5f) / h;
    // A small offset keeps the speed of a cell at rest above zero.
    uc(i) = ((qxn(i) + qxn(c2c(2, i))) * 0.5f + 1e-10f) / h;
  }
  // Cells beside extrapolated boundary faces: one-sided, from the current discharge of the interior face.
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

void st_watanabe() {
  update_q_forsedtrans();
  const exp_global_def_t& e = exp_global_def;
  exp_legacy_def_t& l = exp_legacy_def;
  const geo_def_t& g = geo_def;
  const flow_def_t& f = flow_def;
  exp_watanabe_consts c;
  c.rhosed = sed_def.rhosed;
  c.rhow = f.rhow;
  c.grav = f.grav;
  c.thetacr = e.thetacr;
  c.rhoeighth = e.rhoeighth;
  c.rhohalf = e.rhohalf;
  c.twopi = e.twopi;
  c.awatrg = e.awatrg;
  c.waves = e.wavesinline;
  const float d = l.d50;
  const int nc = g.ncells;
  auto qsx = l.qsedx.view();
  auto qsy = l.qsedy.view();
  ZEFRIN_OMP(omp parallel for schedule(static))
  for (int i = 1; i <= nc; ++i) {
    const cell_waves w = waves_at(i);
    exp_watanabe_k(c, e.ucnew(i), e.vcnew(i), e.etanew(i) - g.zb(i), d, w.H, w.T, w.L, qsx(i), qsy(i));
  }
}

void st_lundkamo() {
  update_q_forsedtrans();
  const exp_global_def_t& e = exp_global_def;
  exp_legacy_def_t& l = exp_legacy_def;
  const geo_def_t& g = geo_def;
  const flow_def_t& f = flow_def;
  const sed_def_t& s = sed_def;
  const double d = static_cast<double>(l.d50), rhow = static_cast<double>(f.rhow);
  const double rhos = static_cast<double>(s.rhosed), grav = static_cast<double>(f.grav);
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
    const exp_lk_out o = exp_lundkamo(H, T, db, speed, h, d, phi, 1.0e-6, rhow, rhos, opt, grav);
    const double q = static_cast<double>(scalesus) * o.qs + static_cast<double>(scalebed) * o.qb;
    qsx(i) = static_cast<float>(static_cast<double>(u) / speed * q);
    qsy(i) = static_cast<float>(static_cast<double>(v) / speed * q);
  }
}

void st_wet_dry_check() {
  exp_legacy_def_t& l = exp_legacy_def;
  const geo_def_t& g = geo_def;
  const auto iwet = std::as_const(flow_def.iwet).view();
  const auto c2c = std::as_const(g.cell2cell).view();
  auto qsx = l.qsedx.view();
  auto qsy = l.qsedy.view();
  const int nc = g.ncells;
  ZEFRIN_OMP(omp parallel for schedule(static))
  for (int i = 1; i <= nc; ++i) {
    if (qsx(i) > 0.0f ? iwet(c2c(2, i)) == 0 : iwet(c2c(4, i)) == 0) qsx(i) = 0.0f;
    if (qsy(i) > 0.0f ? iwet(c2c(1, i)) == 0 : iwet(c2c(3, i)) == 0) qsy(i) = 0.0f;
  }
}

}  // namespace zefrin
