// What the sediment step derives from the flow before it solves: the hiding and exposure factor, the
// potential capacity of the van Rijn, Soulsby and Watanabe formulas with its suspended fraction, the
// adaptation coefficient and the total-load correction factor. Each is a parallel loop over the active
// cells in which a cell writes only its own rows.
#include <algorithm>
#include <cmath>
#include <utility>

#include "flow/flow_def.h"
#include "flow/flow_pending_blocks.h"
#include "flow/flow_waves.h"
#include "friction/fric_def.h"
#include "friction/fric_lib.h"
#include "geospatial/geo_def.h"
#include "sediment/beta_lib.h"
#include "sediment/sed_def.h"
#include "sediment/sed_lib.h"
#include "sediment/sed_step.h"
#include "steering/wave_flowgrid_def.h"
#include "utilities/zefrin_omp.h"

namespace zefrin {

namespace {

float clip_hidexp(float xi) {
  const sed_def_t& s = sed_def;
  return std::max(std::min(xi, s.hidexpmax), s.hidexpmin);
}

// The three formulas that take the mean diameter of the top layer.
template <class F>
void hidexp_mean(F point) {
  sed_def_t& s = sed_def;
  const int nc = geo_def.ncells, n = s.nsed;
  ZEFRIN_OMP(omp parallel for schedule(static))
  for (int i = 1; i <= nc; ++i) {
    float dm = 0.0f;
    for (int k = 1; k <= n; ++k) dm += s.pbk(i, k, 1) * s.diam(k);
    for (int ks = 1; ks <= n; ++ks) s.varsigma(i, ks) = clip_hidexp(point(s.diam(ks), dm));
  }
}

// Waves act on the capacity only where their fields exist (coupling modes 3 to 5 with the wave coupling).
bool wave_body() { return waves_on_flow_grid(); }

enum class capac { vanrijn, soulsby };

void capacity_vr_soulsby(capac which) {
  sed_def_t& s = sed_def;
  const flow_def_t& f = flow_def;
  const wave_flowgrid_def_t& w = wave_flowgrid_def;
  const int nc = geo_def.ncells, n = s.nsed;
  const bool waves = wave_body();
  const float floor = which == capac::soulsby ? 1.0e-5f : 1.0e-15f;
  ZEFRIN_OMP(omp parallel for schedule(static))
  for (int i = 1; i <= nc; ++i) {
    if (f.iwet(i) == 0) {
      for (int ks = 1; ks <= n; ++ks) {
        s.CtstarP(i, ks) = 0.0f;
        s.rsk(i, ks) = 1.0f;
      }
      continue;
    }
    const float h = f.h(i), U = f.uv(i);
    float cd = 0.0f, urms = 0.0f;
    if (waves && which == capac::soulsby) {
      const float z = std::min(0.0006f, h);
      cd = std::pow(0.40f / (std::log(h / z) - 1.0f), 2.0f);
      urms = w.Worbrep(i) / 1.4142135f;
    }
    for (int ks = 1; ks <= n; ++ks) {
      const float d = s.diam(ks), ds = s.dstar(ks), xi = s.varsigma(i, ks);
      sed_lib::sed_rates q;
      if (which == capac::soulsby) {
        q = waves ? sed_lib::sedtrans_wavcur_soulsby(f.grav, h, U, cd, urms, s.specgrav, d, d, ds, xi)
                  : sed_lib::sedtrans_cur_soulsby(f.grav, h, U, s.specgrav, d, d, ds, xi);
      } else {
        q = waves ? sed_lib::sedtrans_wavcur_vanrijn(f.grav, h, U, w.Worb(i), w.Wper(i), s.specgrav, d, d, ds, xi)
                  : sed_lib::sedtrans_cur_vanrijn(f.grav, h, U, s.specgrav, d, d, ds, xi);
      }
      const float qb = s.scalebed * q.qb, qs = s.scalesus * q.qs;
      s.CtstarP(i, ks) = std::min(s.rhosed * (qb + qs) / std::max(U * h, floor), s.Ctmax);
      s.rsk(i, ks) = qs / (qb + qs + 1.0e-15f);
    }
  }
}

// Bed-load velocity, its ratio to the current and the total-load factor of one class at cell i.
float btk_of(float rsk, float bsk, float ub, float uv) {
  const float rb = std::min(ub / std::max(uv, 1.0e-6f), 1.0f);
  return std::min(std::max(1.0f / (rsk / bsk + (1.0f - rsk) / std::max(rb, 0.2f)), 0.1f), 1.0f);
}

enum class profile { exponential, rouse };

void btk_profile(profile which) {
  sed_def_t& s = sed_def;
  const flow_def_t& f = flow_def;
  const fric_def_t& fr = fric_def;
  const int nc = geo_def.ncells, n = s.nsed;
  ZEFRIN_OMP(omp parallel)
  {
    // The grain roughness and its share of the stress follow from the grain size and Manning's n, mostly
    // the same from cell to cell: each thread keeps its last powers and reuses them for equal arguments.
    float d50_last = 0.0f, ngrain = 0.0f, r_last = 0.0f, share = 0.0f;
    bool have_d50 = false, have_r = false;
    ZEFRIN_OMP(omp for schedule(static))
    for (int i = 1; i <= nc; ++i) {
      if (f.iwet(i) == 0) {
        for (int ks = 1; ks <= n; ++ks) {
          s.btk(i, ks) = 1.0f;
          s.bsk(i, ks) = 1.0f;
          s.ubk(i, ks) = 0.0f;
        }
        continue;
      }
      const float za = fric_lib::fric_normaprough(fr.uelwc(i), f.uv(i), fr.cfrict(i));
      if (!have_d50 || !(s.d50(i) == d50_last)) {
        d50_last = s.d50(i);
        ngrain = 0.05f * std::pow(d50_last, 1.0f / 6.0f);
        have_d50 = true;
      }
      const float r = std::min(ngrain / fr.coefman(i), 1.0f);
      if (!have_r || !(r == r_last)) {
        r_last = r;
        share = std::pow(r, 1.5f);
        have_r = true;
      }
      const float taugrain = share * fr.taubm(i);
      for (int ks = 1; ks <= n; ++ks) {
        float ub = sed_lib::bedvel_vanrijn_wu(f.grav, taugrain, s.taucr(ks), s.specgrav, s.diam(ks));
        if (which == profile::exponential) {
          const float pe = s.wsfall(ks) * f.h(i) / std::max(s.epsvk(i, ks), 1.0e-6f);
          s.bsk(i, ks) = beta_lib::bslogexp_table(za, pe);
        } else {
          const float rouse = s.wsfall(ks) / (0.4f * fr.ustar(i));
          s.bsk(i, ks) = beta_lib::bslogrouse_table(za, rouse);
          ub = std::max(std::min(ub, f.uv(i)), 1.0e-20f);
        }
        s.ubk(i, ks) = ub;
        s.btk(i, ks) = btk_of(s.rsk(i, ks), s.bsk(i, ks), ub, f.uv(i));
      }
    }
  }
}

}  // namespace

// ---- Hiding and exposure ---------------------------------------------------------------------------------

void hidexpegiazaroff() { hidexp_mean(sed_lib::hidexp_egiazaroff); }
void hidexpashidamichiue() { hidexp_mean(sed_lib::hidexp_ashida_michiue); }
void hidexphayashi() { hidexp_mean(sed_lib::hidexp_hayashi); }

void hidexpparker() {
  sed_def_t& s = sed_def;
  const int nc = geo_def.ncells, n = s.nsed;
  const long long pairs = static_cast<long long>(nc) * n;
  ZEFRIN_OMP(omp parallel for schedule(static))
  for (long long p = 0; p < pairs; ++p) {
    const int i = static_cast<int>(p / n) + 1, ks = static_cast<int>(p % n) + 1;
    s.varsigma(i, ks) = clip_hidexp(sed_lib::hidexp_parker(s.diam(ks), s.d50(i), s.hidexpcoef));
  }
}

void hidexpwu() {
  sed_def_t& s = sed_def;
  const int nc = geo_def.ncells, n = s.nsed;
  const auto pbk = std::as_const(s.pbk).view();
  auto varsigma = s.varsigma.view();
  ZEFRIN_OMP(omp parallel)
  {
    // One cell's top-layer fractions, private to the thread and kept by it from call to call.
    thread_local array1<float> frac{"hidexpwu.frac"};
    if (!frac.allocated() || frac.size() != n) frac.allocate(n);
    // The factors depend on the fractions alone: a cell with the fractions of the cell this thread did
    // last (most cells, where the bed is uniform) copies its factors, the same bits without the powers.
    int last = 0;
    ZEFRIN_OMP(omp for schedule(static))
    for (int i = 1; i <= nc; ++i) {
      bool same = last > 0;
      for (int k = 1; k <= n && same; ++k) same = pbk(i, k, 1) == frac(k);
      if (same) {
        for (int ks = 1; ks <= n; ++ks) varsigma(i, ks) = varsigma(last, ks);
      } else {
        for (int k = 1; k <= n; ++k) frac(k) = pbk(i, k, 1);
        for (int ks = 1; ks <= n; ++ks)
          varsigma(i, ks) = clip_hidexp(sed_lib::hidexp_wu(n, s.diam, ks, frac, s.hidexpcoef));
      }
      last = i;
    }
  }
}

// ---- Potential capacity ------------------------------------------------------------------------------------

void sedcapac_vanrijn() { capacity_vr_soulsby(capac::vanrijn); }
void sedcapac_soulsby() { capacity_vr_soulsby(capac::soulsby); }

void sedcapac_watanabe() {
  sed_def_t& s = sed_def;
  const flow_def_t& f = flow_def;
  const fric_def_t& fr = fric_def;
  const wave_flowgrid_def_t& w = wave_flowgrid_def;
  const int nc = geo_def.ncells, n = s.nsed;
  const bool waves = wave_body();
  ZEFRIN_OMP(omp parallel for schedule(static))
  for (int i = 1; i <= nc; ++i) {
    const float U = f.uv(i), h = f.h(i);
    if (static_cast<float>(f.iwet(i)) * U <= 1.0e-4f) {
      for (int ks = 1; ks <= n; ++ks) {
        s.CtstarP(i, ks) = 0.0f;
        s.rsk(i, ks) = 1.0f;
      }
      continue;
    }
    float tau = fr.taubm(i);
    if (waves) {
      const float phi = std::fabs(w.waveangle(i) - std::atan2(f.v(i), f.u(i)));
      tau = sed_lib::shearwatanabecw(f.rhow, s.d50(i), fr.taubm(i), phi, w.Worb(i), w.Wper(i));
    }
    for (int ks = 1; ks <= n; ++ks) {
      const float d = s.diam(ks), ds = s.dstar(ks), xi = s.varsigma(i, ks);
      const float qt = sed_lib::sedtrans_wavcur_watanabe(s.awatrhog, U, tau, s.taucr(ks), xi);
      const sed_lib::sed_rates q =
          waves ? sed_lib::sedtrans_wavcur_vanrijn(f.grav, h, U, w.Worb(i), w.Wper(i), s.specgrav, d, d, ds, xi)
                : sed_lib::sedtrans_cur_vanrijn(f.grav, h, U, s.specgrav, d, d, ds, xi);
      const float c = s.rhosed * qt / std::max(U * h, 1.0e-15f);
      const float rs = q.qs / std::max(q.qb + q.qs, 1.0e-15f);
      s.rsk(i, ks) = rs;
      s.CtstarP(i, ks) = std::min(((1.0f - rs) * s.scalebed + rs * s.scalesus) * c, s.Ctmax);
    }
  }
}

// ---- Total-load correction factor ----------------------------------------------------------------------------

void btklogexp() { btk_profile(profile::exponential); }
void btklogrouse() { btk_profile(profile::rouse); }

// ---- Adaptation ------------------------------------------------------------------------------------------------

namespace {

void adaptlenbed() {
  sed_def_t& s = sed_def;
  const flow_def_t& f = flow_def;
  const int nc = geo_def.ncells;
  const float lmin = 5.0f * f.hdry;
  const int m = s.iadaptbed;
  if (m != 2 && m != 4 && m != 5) return;
  ZEFRIN_OMP(omp parallel for schedule(static))
  for (int i = 1; i <= nc; ++i) {
    if (m == 2) s.Lbed(i) = std::max(f.h(i) / s.Tbed, lmin);
    if (m == 4) s.Lbed(i) = std::max(s.dzb(i) > 0.0f ? s.Ldepobed : s.Lerosbed, lmin);
    if (m == 5) s.Lbed(i) = std::max(s.fdepthbed * f.h(i), lmin);
  }
}

// The fall velocity of cell i: the one class's, or that of the cell's median grain.
float fall_k(int i) {
  const sed_def_t& s = sed_def;
  if (s.singlesize) return s.wsfall(1);
  return sed_lib::fallvel_soulsby(flow_def.viskin, s.d50(i), s.d50(i) * s.dstarfac, 0.0f);
}

void adaptlensus() {
  sed_def_t& s = sed_def;
  const flow_def_t& f = flow_def;
  const fric_def_t& fr = fric_def;
  const int nc = geo_def.ncells;
  const float lmin = 5.0f * f.hdry;
  const int m = s.iadaptsus;
  if (m < 2 || m > 8) return;
  ZEFRIN_OMP(omp parallel for schedule(static))
  for (int i = 1; i <= nc; ++i) {
    const float h = f.h(i), U = f.uv(i), w = fall_k(i);
    float L = 0.0f;
    switch (m) {
      case 2: L = h / s.Tsus; break;
      case 3: L = U * h / (s.alphasus * w); break;
      case 4: L = s.dzb(i) > 0.0f ? s.Ldeposus : s.Lerossus; break;
      case 5: L = U * h / (sed_lib::adaptsusp_armanini_disilvio(f.sqrtgrav, h, s.d90(i), w, fr.ustar(i)) * w); break;
      case 6: L = U * h / (sed_lib::adaptsusp_lin(w, fr.ustar(i)) * w); break;
      case 7: L = U * sed_lib::adaptsusp_gallappatti(h, U, w, fr.ustar(i)); break;
      default: L = U * std::max(0.05f * h / w, 0.2f); break;
    }
    s.Lsus(i) = std::max(L, lmin);
  }
}

}  // namespace

void adaptcoef() {
  sed_def_t& s = sed_def;
  const flow_def_t& f = flow_def;
  const geo_def_t& g = geo_def;
  const int nc = g.ncells;
  const int m = s.iadapttot;
  if (m < 1 || m > 6) return;
  if (m >= 5) {
    adaptlenbed();
    adaptlensus();
  }
  ZEFRIN_OMP(omp parallel for schedule(static))
  for (int i = 1; i <= nc; ++i) {
    const float w = fall_k(i), wet = static_cast<float>(f.iwet(i));
    const float uh = f.uv(i) * f.h(i);
    float L = 0.0f;
    switch (m) {
      case 1: L = s.Ltotconst; break;
      case 3: L = s.Ltot(i); break;
      case 4: L = s.dzb(i) > 0.0f ? s.Ldepotot : s.Lerostot; break;
      case 5: L = s.Ltot(i) = std::max(s.Lbed(i), s.Lsus(i)); break;
      case 6: L = s.Ltot(i) = (1.0f - s.rs(i)) * s.Lbed(i) + s.rs(i) * s.Lsus(i); break;
      default: break;
    }
    s.alphat(i) = m == 2 ? f.h(i) / (s.Ttot * w) * wet : uh / (L * w) * wet;
  }
}

}  // namespace zefrin
