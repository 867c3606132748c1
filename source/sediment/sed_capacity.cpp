// What the sediment step derives from the flow before it solves: the hiding and exposure factor, the
// potential capacity of the van Rijn, Soulsby and Watanabe formulas with its suspended fraction, the
// adaptation coefficient and the total-load correction factor. Each is a parallel loop over the active
// cells in which a cell writes only its own rows.
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "flow/flow_def.h"
#include "flow/flow_waves.h"
#include "formulas/fric_lib.h"
#include "formulas/sed_lib.h"
#include "friction/fric_def.h"
#include "geospatial/geo_def.h"
#include "sediment/beta_lib.h"
#include "sediment/sed_cols.h"
#include "sediment/sed_def.h"
#include "sediment/sed_step.h"
#include "steering/wave_flowgrid_def.h"
#include "utilities/vec_math.h"
#include "utilities/zefrin_omp.h"

namespace zefrin {

namespace {

float clip_hidexp(float xi) {
  const sed_def_t& s = sed_def;
  return std::max(std::min(xi, s.hidexpmax), s.hidexpmin);
}

// The hiding and exposure factors of one cell by the configured formula, for one thread. The factors
// depend on the cell's top-layer fractions (Wu), its mean diameter (Egiazaroff, Ashida-Michiue, Hayashi) or
// its median diameter (Parker) alone: a cell whose input equals that of the cell this thread did last
// (most cells, where the bed is uniform) copies that cell's factors, the same bits without the powers.
class hiding_cell {
 public:
  explicit hiding_cell(int form)
      : s_(sed_def), n_(s_.nsed), form_(form), pbk_(std::as_const(s_.pbk).view()),
        varsigma_(s_.varsigma.view()) {
    // One cell's top-layer fractions, private to the thread and kept by it from call to call.
    thread_local array1<float> frac{"hidexpwu.frac"};
    if (form_ == hidexpform_wu && (!frac.allocated() || frac.size() != n_)) frac.allocate(n_);
    frac_ = &frac;
  }
  bool active() const { return form_ >= hidexpform_egiazaroff && form_ <= hidexpform_hayashi; }
  [[gnu::always_inline]] inline void operator()(int i) {
    const sed_def_t& s = s_;
    const int n = n_;
    bool same = last_ > 0;
    if (form_ == hidexpform_wu) {
      array1<float>& frac = *frac_;
      for (int k = 1; k <= n && same; ++k) same = pbk_(i, k, 1) == frac(k);
      if (!same) {
        for (int k = 1; k <= n; ++k) frac(k) = pbk_(i, k, 1);
        for (int ks = 1; ks <= n; ++ks)
          varsigma_(i, ks) = clip_hidexp(sed_lib::hidexp_wu(n, s.diam, ks, frac, s.hidexpcoef));
      }
    } else if (form_ == hidexpform_parker) {
      const float d50 = s.d50(i);
      same = same && d50 == key_;
      if (!same) {
        key_ = d50;
        for (int ks = 1; ks <= n; ++ks) varsigma_(i, ks) = clip_hidexp(sed_lib::hidexp_parker(s.diam(ks), d50, s.hidexpcoef));
      }
    } else {
      float dm = 0.0f;
      for (int k = 1; k <= n; ++k) dm += pbk_(i, k, 1) * s.diam(k);
      same = same && dm == key_;
      if (!same) {
        key_ = dm;
        for (int ks = 1; ks <= n; ++ks) varsigma_(i, ks) = clip_hidexp(point(s.diam(ks), dm));
      }
    }
    if (same)
      for (int ks = 1; ks <= n; ++ks) varsigma_(i, ks) = varsigma_(last_, ks);
    last_ = i;
  }

 private:
  float point(float dk, float dm) const {
    if (form_ == hidexpform_egiazaroff) return sed_lib::hidexp_egiazaroff(dk, dm);
    if (form_ == hidexpform_ashida) return sed_lib::hidexp_ashida_michiue(dk, dm);
    return sed_lib::hidexp_hayashi(dk, dm);
  }
  sed_def_t& s_;
  int n_, form_;
  view3<const float> pbk_;
  view2<float> varsigma_;
  array1<float>* frac_ = nullptr;
  int last_ = 0;
  float key_ = 0.0f;
};

void hidexp_all(int form) {
  const int nc = geo_def.ncells;
  ZEFRIN_OMP(omp parallel)
  {
    hiding_cell hid(form);
    ZEFRIN_OMP(omp for schedule(static))
    for (int i = 1; i <= nc; ++i) hid(i);
  }
}

// Waves act on the capacity only where their fields exist (coupling modes 3 to 5 with the wave coupling).
bool wave_body() { return waves_on_flow_grid(); }

enum class capac { vanrijn, soulsby };

// True when the van Rijn critical velocity sx·(crit·log10(x)), x = 4h/d90, is certainly at least U, found
// without the logarithm: with 2^e <= x, log10 x >= e·log10 2, taken 1e-4 lower, far beyond the rounding of
// the logarithm; the products round monotonically, so the bound stays below the velocity itself. Below
// it the formulas give no transport, which then costs no logarithm and no powers.
bool certainly_still(float U, float h, float d90, float crit, float sx) {
  const float x = 4.0f * h / d90;
  if (!(x >= 2.0f) || !(x <= 1.0e30f)) return false;
  std::uint32_t bits = 0;
  std::memcpy(&bits, &x, sizeof bits);
  const int e = static_cast<int>((bits >> 23) & 0xffu) - 127;
  const float lb = static_cast<float>(e) * 0.30103f * 0.9999f;
  return U <= sx * (crit * lb);
}

// The potential capacity and suspended fraction of one cell by the van Rijn or Soulsby formula, for one
// thread (the grain's part of the van Rijn formulas once per class and thread, kept by the thread from
// call to call, so that nothing is allocated after the first).
class capacity_cell {
 public:
  explicit capacity_cell(capac which)
      : s_(sed_def), f_(flow_def), w_(wave_flowgrid_def), n_(s_.nsed), which_(which), waves_(wave_body()),
        floor_(which == capac::soulsby ? 1.0e-5f : 1.0e-15f) {
    thread_local std::vector<sed_lib::vanrijn_grain> grain;
    if (!waves_) {
      grain.resize(static_cast<std::size_t>(n_));
      for (int ks = 1; ks <= n_; ++ks)
        grain[static_cast<std::size_t>(ks - 1)] =
            sed_lib::vanrijn_grain_of(f_.grav, s_.specgrav, s_.diam(ks), s_.diam(ks), s_.dstar(ks));
    }
    grain_ = &grain;
  }
  [[gnu::always_inline]] inline void operator()(int i) const {
    sed_def_t& s = s_;
    const flow_def_t& f = f_;
    const int n = n_;
    if (f.iwet(i) == 0) {
      for (int ks = 1; ks <= n; ++ks) {
        s.CtstarP(i, ks) = 0.0f;
        s.rsk(i, ks) = 1.0f;
      }
      return;
    }
    const float h = f.h(i), U = f.uv(i);
    float cd = 0.0f, urms = 0.0f;
    if (waves_ && which_ == capac::soulsby) {
      const float z = std::min(0.0006f, h);
      cd = std::pow(0.40f / (std::log(h / z) - 1.0f), 2.0f);
      urms = w_.Worbrep(i) / 1.4142135f;
    }
    for (int ks = 1; ks <= n; ++ks) {
      const float d = s.diam(ks), ds = s.dstar(ks), xi = s.varsigma(i, ks);
      sed_lib::sed_rates q;
      if (waves_) {
        q = which_ == capac::soulsby
                ? sed_lib::sedtrans_wavcur_soulsby(f.grav, h, U, cd, urms, s.specgrav, d, d, ds, xi)
                : sed_lib::sedtrans_wavcur_vanrijn(f.grav, h, U, w_.Worb(i), w_.Wper(i), s.specgrav, d, d, ds, xi);
      } else {
        const sed_lib::vanrijn_grain& k = (*grain_)[static_cast<std::size_t>(ks - 1)];
        if (!certainly_still(U, h, k.d90, k.crit, std::sqrt(xi)))
          q = which_ == capac::soulsby ? sed_lib::sedtrans_cur_soulsby(f.grav, h, U, s.specgrav, d, d, ds, xi)
                                       : sed_lib::sedtrans_cur_vanrijn(k, h, U, xi);
      }
      const float qb = s.scalebed * q.qb, qs = s.scalesus * q.qs;
      s.CtstarP(i, ks) = std::min(s.rhosed * (qb + qs) / std::max(U * h, floor_), s.Ctmax);
      s.rsk(i, ks) = qs / (qb + qs + 1.0e-15f);
    }
  }

 private:
  sed_def_t& s_;
  const flow_def_t& f_;
  const wave_flowgrid_def_t& w_;
  int n_;
  capac which_;
  bool waves_;
  float floor_;
  const std::vector<sed_lib::vanrijn_grain>* grain_ = nullptr;
};

void capacity_vr_soulsby(capac which) {
  const int nc = geo_def.ncells;
  ZEFRIN_OMP(omp parallel)
  {
    const capacity_cell cap(which);
    ZEFRIN_OMP(omp for schedule(static))
    for (int i = 1; i <= nc; ++i) cap(i);
  }
}

// Bed-load velocity, its ratio to the current and the total-load factor of one class at cell i.
float btk_of(float rsk, float bsk, float ub, float uv) {
  const float rb = std::min(ub / std::max(uv, 1.0e-6f), 1.0f);
  return std::min(std::max(1.0f / (rsk / bsk + (1.0f - rsk) / std::max(rb, 0.2f)), 0.1f), 1.0f);
}

enum class profile { exponential, rouse };

// The last look-up of a class in the profile table, by roughness and position.
struct bs_memo {
  float x = 0.0f, v = 0.0f, value = 0.0f;
  bool have = false;
};

// The total-load correction factor of one cell, for one thread. The grain roughness and its share of the
// stress follow from the grain size and Manning's n, and the apparent roughness from the near-bed speed,
// the speed and the drag coefficient, mostly the same from cell to cell: the thread keeps its last values
// and reuses them for equal arguments.
class btk_cell {
 public:
  explicit btk_cell(profile which) : s_(sed_def), f_(flow_def), fr_(fric_def), b_(beta_def), n_(s_.nsed), which_(which) {
    // Kept by the thread from call to call, so that nothing is allocated after the first; emptied here.
    thread_local std::vector<bs_memo> memo;
    memo.assign(static_cast<std::size_t>(n_), bs_memo{});
    memo_ = &memo;
  }
  [[gnu::always_inline]] inline void operator()(int i) {
    sed_def_t& s = s_;
    const flow_def_t& f = f_;
    const fric_def_t& fr = fr_;
    const int n = n_;
    if (f.iwet(i) == 0) {
      for (int ks = 1; ks <= n; ++ks) {
        s.btk(i, ks) = 1.0f;
        s.bsk(i, ks) = 1.0f;
        s.ubk(i, ks) = 0.0f;
      }
      return;
    }
    const float uel = fr.uelwc(i), uv = f.uv(i), cf = fr.cfrict(i);
    if (!have_za_ || !(uel == uel_last_ && uv == uv_last_ && cf == cf_last_)) {
      uel_last_ = uel;
      uv_last_ = uv;
      cf_last_ = cf;
      za_ = fric_lib::fric_normaprough(uel, uv, cf);
      have_za_ = true;
    }
    const float za = za_;
    if (!have_d50_ || !(s.d50(i) == d50_last_)) {
      d50_last_ = s.d50(i);
      ngrain_ = 0.05f * std::pow(d50_last_, 1.0f / 6.0f);
      have_d50_ = true;
    }
    const float r = std::min(ngrain_ / fr.coefman(i), 1.0f);
    if (!have_r_ || !(r == r_last_)) {
      r_last_ = r;
      share_ = std::pow(r, 1.5f);
      have_r_ = true;
    }
    const float taugrain = share_ * fr.taubm(i);
    for (int ks = 1; ks <= n; ++ks) {
      float ub = sed_lib::bedvel_vanrijn_wu(f.grav, taugrain, s.taucr(ks), s.specgrav, s.diam(ks));
      float v = 0.0f;
      int np = 0;
      if (which_ == profile::exponential) {
        const float pe = s.wsfall(ks) * f.h(i) / std::max(s.epsvk(i, ks), 1.0e-6f);
        np = b_.nbsexp;
        v = beta_lib::bs_position(pe, b_.bsexpmin, b_.dbsexp, np);
      } else {
        const float rouse = s.wsfall(ks) / (0.4f * fr.ustar(i));
        np = b_.nbsrouse;
        v = beta_lib::bs_position(rouse, b_.bsrousemin, b_.dbsrouse, np);
        ub = std::max(std::min(ub, f.uv(i)), 1.0e-20f);
      }
      // The look-up of the class's last cell again when roughness and position are the same (the position
      // is clamped to the table's last node at every large Peclet number).
      bs_memo& m = (*memo_)[static_cast<std::size_t>(ks - 1)];
      if (!m.have || !(za == m.x && v == m.v)) {
        m.x = za;
        m.v = v;
        m.value = beta_lib::bs_lookup_at(b_, za, v, np);
        m.have = true;
      }
      s.bsk(i, ks) = m.value;
      s.ubk(i, ks) = ub;
      s.btk(i, ks) = btk_of(s.rsk(i, ks), s.bsk(i, ks), ub, f.uv(i));
    }
  }

 private:
  sed_def_t& s_;
  const flow_def_t& f_;
  const fric_def_t& fr_;
  const beta_def_t& b_;
  int n_;
  profile which_;
  std::vector<bs_memo>* memo_ = nullptr;
  float d50_last_ = 0.0f, ngrain_ = 0.0f, r_last_ = 0.0f, share_ = 0.0f;
  float uel_last_ = 0.0f, uv_last_ = 0.0f, cf_last_ = 0.0f, za_ = 0.0f;
  bool have_d50_ = false, have_r_ = false, have_za_ = false;
};

void btk_profile(profile which) {
  const int nc = geo_def.ncells;
  ZEFRIN_OMP(omp parallel)
  {
    btk_cell bt(which);
    ZEFRIN_OMP(omp for schedule(static))
    for (int i = 1; i <= nc; ++i) bt(i);
  }
}

}  // namespace

// ---- Hiding and exposure ---------------------------------------------------------------------------------

void hidexpegiazaroff() { hidexp_all(1); }
void hidexpparker() { hidexp_all(2); }
void hidexpwu() { hidexp_all(3); }
void hidexpashidamichiue() { hidexp_all(4); }
void hidexphayashi() { hidexp_all(5); }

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
  if (m != adaptbed_time && m != adaptbed_erosdepo && m != adaptbed_depth) return;
  ZEFRIN_OMP(omp parallel for schedule(static))
  for (int i = 1; i <= nc; ++i) {
    if (m == adaptbed_time) s.Lbed(i) = std::max(f.h(i) / s.Tbed, lmin);
    if (m == adaptbed_erosdepo) s.Lbed(i) = std::max(s.dzb(i) > 0.0f ? s.Ldepobed : s.Lerosbed, lmin);
    if (m == adaptbed_depth) s.Lbed(i) = std::max(s.fdepthbed * f.h(i), lmin);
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
  if (m < adaptsus_time || m > adaptsus_xbeach) return;
  ZEFRIN_OMP(omp parallel for schedule(static))
  for (int i = 1; i <= nc; ++i) {
    const float h = f.h(i), U = f.uv(i), w = fall_k(i);
    float L = 0.0f;
    switch (m) {
      case adaptsus_time: L = h / s.Tsus; break;
      case adaptsus_alpha: L = U * h / (s.alphasus * w); break;
      case adaptsus_erosdepo: L = s.dzb(i) > 0.0f ? s.Ldeposus : s.Lerossus; break;
      case adaptsus_armanini:
        L = U * h / (sed_lib::adaptsusp_armanini_disilvio(f.sqrtgrav, h, s.d90(i), w, fr.ustar(i)) * w);
        break;
      case adaptsus_lin: L = U * h / (sed_lib::adaptsusp_lin(w, fr.ustar(i)) * w); break;
      case adaptsus_gallappatti: L = sed_lib::adaptlen_gallappatti(h, U, w, fr.ustar(i)); break;
      default: L = U * std::max(0.05f * h / w, 0.2f); break;
    }
    s.Lsus(i) = std::max(L, lmin);
  }
}

}  // namespace

namespace {

// The total-load adaptation coefficient of one cell by method m (1 to 6; the lengths of the bed and
// suspended loads of methods 5 and 6 come first, from adaptlenbed and adaptlensus).
//
// The concentration relaxes to its capacity at alphat ws / h per second. With a length L (methods 1 and 3
// to 6) that is U / L: the load adapts over the distance L it travels, and in still water (U = 0) it does
// not adapt at all. Suspended sand then stays up instead of settling in the time h / ws its grains take to
// fall through the depth (in a basin of 2 m, 0.125 mm sand falls in about 200 s; at 1 mm/s and L = 10 m
// the length rule takes hours). Only the time rule (method 2, rate 1 / Ttot) exchanges in still water.
class adapt_cell {
 public:
  adapt_cell() : s_(sed_def), f_(flow_def), m_(s_.iadapttot), single_(s_.singlesize), w1_(single_ ? s_.wsfall(1) : 0.0f) {}
  [[gnu::always_inline]] inline void operator()(int i) const {
    sed_def_t& s = s_;
    const flow_def_t& f = f_;
    const int m = m_;
    const float w = single_ ? w1_ : fall_k(i), wet = static_cast<float>(f.iwet(i));
    const float uh = f.uv(i) * f.h(i);
    float L = 0.0f;
    switch (m) {
      case adapttot_length: L = s.Ltotconst; break;
      case adapttot_spatial: L = s.Ltot(i); break;
      case adapttot_erosdepo: L = s.dzb(i) > 0.0f ? s.Ldepotot : s.Lerostot; break;
      case adapttot_maxbedsus: L = s.Ltot(i) = std::max(s.Lbed(i), s.Lsus(i)); break;
      case adapttot_avgbedsus: L = s.Ltot(i) = (1.0f - s.rs(i)) * s.Lbed(i) + s.rs(i) * s.Lsus(i); break;
      default: break;
    }
    s.alphat(i) = m == adapttot_time ? f.h(i) / (s.Ttot * w) * wet : uh / (L * w) * wet;
  }

 private:
  sed_def_t& s_;
  const flow_def_t& f_;
  int m_;
  bool single_;
  float w1_;
};

// The lengths of methods 5 and 6; false when the method is none of 1 to 6 (no coefficient is set).
bool adapt_lengths() {
  const int m = sed_def.iadapttot;
  if (m < adapttot_length || m > adapttot_avgbedsus) return false;
  if (m >= adapttot_maxbedsus) {
    adaptlenbed();
    adaptlensus();
  }
  return true;
}

}  // namespace

void adaptcoef() {
  const int nc = geo_def.ncells;
  if (!adapt_lengths()) return;
  ZEFRIN_OMP(omp parallel)
  {
    const adapt_cell ad;
    ZEFRIN_OMP(omp for schedule(static))
    for (int i = 1; i <= nc; ++i) ad(i);
  }
}

// ---- The four in one pass -------------------------------------------------------------------------------------

sed_cell_plan sed_cell_terms_plan() {
  const sed_def_t& s = sed_def;
  sed_cell_plan p;
  if ((s.icapac != capac_vanrijn && s.icapac != capac_soulsby) || s.ibedslope == bedslope_dey ||
      s.ibedslope == bedslope_bailard)
    return p;
  p.fit = true;
  p.adapt = adapt_lengths();
  return p;
}

void sed_cell_terms_team(const sed_cell_plan& plan, float cap_limit) {
  const sed_def_t& s = sed_def;
  const int nc = geo_def.ncells, n = s.nsed, form = s.ihidexpform;
  const bool adapt = plan.adapt;
  const bool hiding = form >= hidexpform_egiazaroff && form <= hidexpform_hayashi,
             btk = s.ibt == btk_exponential || s.ibt == btk_rouse;
  const capac which = s.icapac == capac_vanrijn ? capac::vanrijn : capac::soulsby;
  const profile prof = s.ibt == btk_exponential ? profile::exponential : profile::rouse;
  // Each cell reads only its own entries of what the pass writes (the hiding factor into the capacity,
  // the suspended fraction into the correction factor), and writes only its own rows.
  hiding_cell hid(form);
  const capacity_cell cap(which);
  const adapt_cell ad;
  btk_cell bt(prof);
  auto cp = sed_def.CtstarP.view();
  ZEFRIN_OMP(omp for schedule(static))
  for (int i = 1; i <= nc; ++i) {
    if (hiding) hid(i);
    cap(i);
    for (int k = 1; k <= n; ++k) cp(i, k) = std::min(cp(i, k), cap_limit);
    if (adapt) ad(i);
    if (btk) bt(i);
  }
}

// ---- One grain size without waves: the explicit road's own forms ----------------------------------------------

namespace {

// max(x, a) and min(x, b) as std::max and std::min give them (the same operand on ties and NaN), written as
// selects, which the compiler keeps as vector minima and maxima in the block loops below (std::max and
// std::min there become branches, and the loop stays scalar).
[[gnu::always_inline]] inline float at_least(float x, float a) { return x < a ? a : x; }
[[gnu::always_inline]] inline float at_most(float x, float b) { return b < x ? b : x; }
// x through a volatile: a value the compiler does not know.
inline float opaque(float x) {
  volatile float v = x;
  return v;
}

// Whether every one of p[0 .. n) has the bits of v.
[[gnu::always_inline]] inline bool all_bits(const float* p, int n, float v) {
  const std::uint32_t b = std::bit_cast<std::uint32_t>(v);
  std::uint32_t diff = 0;
  ZEFRIN_OMP(omp simd reduction(| : diff))
  for (int k = 0; k < n; ++k) diff |= std::bit_cast<std::uint32_t>(p[k]) ^ b;
  return diff == 0;
}
// v into p[0 .. n). (Not after a test whether they hold it already: the test's loads wait for the lines, where
// the stores do not, and one thread took longer with it.)
[[gnu::always_inline]] inline void put_all(float* p, int n, float v) {
  ZEFRIN_OMP(omp simd)
  for (int k = 0; k < n; ++k) p[k] = v;
}

// Whether the outputs of the one-size terms that the explicit road does not read have a reader in this run:
// the hiding factor (the terms' capacity takes it from the block), bsk and ubk. Their readers are the implicit
// time loop's (the debug dump of a failed solve shows bsk, the cell report of one the hiding factor), which an
// explicit run never reaches; the routines that read the hiding factor (capacity, slope correction) follow a
// hiding routine of their own in the same step.
bool unread_outputs_read() { return flow_def.isolscheme != solscheme_explicit; }

// Cells per block of the per-cell terms: a block's inputs and intermediate values stay in the first-level
// cache from one of its loops to the next (on one thread at 10^5 cells the terms took a quarter less time
// in blocks of 64 than of 256).
constexpr int terms_block = 64;

// The per-cell terms of the one class for one thread: hiding, capacity (van Rijn or Soulsby by a current)
// with its limits, adaptation and the total-load factor, with the grain's constants formed once. The forms
// are rearranged for fewer operations (the van Rijn powers through one logarithm of the depth, the
// bed-load velocity and the table position by reciprocals, the total-load factor with one division), so the
// values differ from the library routines' by rounding.
//
// A block of cells goes through loops without branches or calls over contiguous arrays, four cells to an
// instruction, with the logarithms, exponentials and square roots through the vector routines, which take
// every cell by the same routine whatever its block or thread. Where a block's cells share an argument (the
// hiding factor's, the grain size with Manning's n, the table position), its value is formed once for the
// block, and the thread keeps its last hiding factor and grain roughness; where no cell of a block reaches the critical velocity, or the table's
// roughness above its first node, the logarithms or the exponential that would give that are not formed.
// Each is a value of the cell's own arguments alone, whichever way a block takes, so a cell's bits do not
// depend on its block or thread.
class one_size_terms {
 public:
  one_size_terms(const sed_cell_plan& plan, float cap_limit)
      : s_(sed_def), b_(beta_def), form_(s_.ihidexpform), adapt_m_(plan.adapt ? s_.iadapttot : 0),
        vanrijn_(s_.icapac == capac_vanrijn), btk_(s_.ibt == btk_exponential || s_.ibt == btk_rouse),
        rouse_(s_.ibt != btk_exponential), store_(unread_outputs_read()) {
    sed_def_t& s = s_;
    const flow_def_t& f = flow_def;
    const fric_def_t& fr = fric_def;
    const float d = s.diam(1);
    grain_ = sed_lib::vanrijn_grain_of(f.grav, s.specgrav, d, d, s.dstar(1));
    d_ = d;
    dstar_ = s.dstar(1);
    grav_ = f.grav;
    specgrav_ = s.specgrav;
    ln_d50_ = std::log(d);
    ln_4_d90_ = std::log(4.0f / d);
    inv_mob_ = 1.0f / grain_.mob;
    floor_ = vanrijn_ ? 1.0e-15f : 1.0e-5f;
    scalebed_ = s.scalebed;
    scalesus_ = s.scalesus;
    rhosed_ = s.rhosed;
    ctmax_ = s.Ctmax;
    cap_ = cap_limit;
    still_cap_ = std::min(std::min(0.0f, ctmax_), cap_);
    dry_cap_ = std::min(0.0f, cap_);
    ws_ = s.wsfall(1);
    sgd_ = (s.specgrav - 1.0f) * f.grav * d;
    inv_taucr_ = 1.0f / s.taucr(1);
    if (rouse_) {
      pmin_ = b_.bsrousemin;
      inv_dp_ = 1.0f / b_.dbsrouse;
      np_ = b_.nbsrouse;
    } else {
      pmin_ = b_.bsexpmin;
      inv_dp_ = 1.0f / b_.dbsexp;
      np_ = b_.nbsexp;
    }
    if (btk_) {
      const auto& t = b_.bstable;
      if (t.lbound(1) != 1 || t.lbound(2) != 1 || t.ubound(1) != b_.nbsx || t.ubound(2) < np_) std::abort();
      table_ = &t(1, 1);
      // Every roughness below the table's first takes its first node (position 1 exactly), so an exponent
      // below log(bsxmin) - 1 gives the value of the exponent cut there, and of a roughness of 0: the
      // exponential then meets no argument on its slow path, and a block with no exponent above the cut
      // forms none.
      za_cut_ = b_.bsxmin > 0.0f ? std::log(b_.bsxmin) - 1.0f : -104.0f;
      // The drag ratio of the exponent at the cut, less a thousandth: below it the exponent lies some 5e-4
      // of its size below the cut.
      const float q = 0.4f / (-1.0f - za_cut_);
      za_x_cut_ = q > 0.0f ? q * q * 0.999f : 0.0f;
    }
    lw_ = s.Ltotconst * ws_;
    tw_ = s.Ttot * ws_;
    hidexpcoef_ = s.hidexpcoef;
    if (form_ == hidexpform_wu) {
      // Wu's factor of one class, p d / (d + d) over d p / (d + d), is 1 whatever the top layer's fraction p
      // (a rearranged form: the same but for the rounding of the quotient): formed once, from a fraction of
      // 1, and no cell's fraction read. (A fraction of 0, which one size never has, made the quotient 0/0.)
      // The thread's one-fraction array, kept by it from call to call.
      thread_local array1<float> frac{"one_size_terms.frac"};
      if (!frac.allocated()) frac.allocate(1);
      frac(1) = 1.0f;
      wu_ = std::max(std::min(sed_lib::hidexp_wu(1, s.diam, 1, frac, s.hidexpcoef), s.hidexpmax), s.hidexpmin);
    }
    iwet_ = cell_col<const int>(f.iwet);
    h_ = cell_col<const float>(f.h);
    uv_ = cell_col<const float>(f.uv);
    if (s.pbk.allocated()) {
      if (s.pbk.lbound(1) != 1) std::abort();
      pbk_.p = &s.pbk(1, 1, 1);
      pbk_.n = s.pbk.ubound(1);
    }
    d50_ = cell_col<const float>(s.d50);
    varsigma_ = cell_col<float>(s.varsigma, 1);
    cp_ = cell_col<float>(s.CtstarP, 1);
    rsk_ = cell_col<float>(s.rsk, 1);
    alphat_ = cell_col<float>(s.alphat);
    btk_k_ = cell_col<float>(s.btk, 1);
    bsk_ = cell_col<float>(s.bsk, 1);
    ubk_ = cell_col<float>(s.ubk, 1);
    epsvk_ = cell_col<const float>(s.epsvk, 1);
    uelwc_ = cell_col<const float>(fr.uelwc);
    cfrict_ = cell_col<const float>(fr.cfrict);
    coefman_ = cell_col<const float>(fr.coefman);
    taubm_ = cell_col<const float>(fr.taubm);
    ustar_ = cell_col<const float>(fr.ustar);
    // Inputs that hold one value in every active cell (a scan that stops at the first cell that differs):
    // read once here, and a block reads none of them.
    const int nc = geo_def.ncells;
    if (nc >= 1) {
      if (cells_alike(s.d50, nc)) d50_one_ = std::optional<float>(s.d50(1));
      if (fr.coefman.allocated() && cells_alike(fr.coefman, nc)) man_one_ = std::optional<float>(fr.coefman(1));
      if (fr.cfrict.allocated() && cells_alike(fr.cfrict, nc)) cf_one_ = std::optional<float>(fr.cfrict(1));
      if (s.epsvk.allocated()) {
        (void)s.epsvk(nc, 1);
        if (cells_alike(&s.epsvk(1, 1), nc)) eps_one_ = std::optional<float>(s.epsvk(1, 1));
      }
    }
    if (d50_one_ && man_one_) {
      const float rr = std::min(grain_roughness(*d50_one_) / *man_one_, 1.0f);
      share_one_ = std::optional<float>(rr * std::sqrt(rr));
    }
  }

  // Cells i0 .. i0 + n - 1, n at most terms_block.
  void operator()(int i0, int n) {
    block b;
    b.n = n;
    b.wet = at(iwet_, i0, n);
    b.h = at(h_, i0, n);
    b.U = at(uv_, i0, n);
    hiding(b, i0);
    if (vanrijn_)
      capacity_vanrijn(b, at(cp_, i0, n), at(rsk_, i0, n));
    else
      capacity_soulsby(b, i0);
    if (adapt_m_ != 0) adapt(b, i0);
    if (btk_) total_load(b, i0);
    // The dry cells' values over what the loops gave them, cell by cell: a select in those loops would
    // leave the compiler's arithmetic inside a branch, and the loops scalar.
    int dry = 0;
    ZEFRIN_OMP(omp simd reduction(| : dry))
    for (int k = 0; k < n; ++k) dry |= b.wet[k] ^ 1;
    if (dry == 0) return;
    for (int k = 0; k < n; ++k) {
      if (b.wet[k] != 0) continue;
      const int i = i0 + k;
      cp_[i] = dry_cap_;
      rsk_[i] = 1.0f;
      if (btk_) {
        btk_k_[i] = 1.0f;
        if (store_) {
          bsk_[i] = 1.0f;
          ubk_[i] = 0.0f;
        }
      }
    }
  }

 private:
  // A block's own arrays, and its inputs in place.
  struct block {
    int n = 0;
    const int* wet = nullptr;
    const float *h = nullptr, *U = nullptr;
    alignas(64) float sx[terms_block];
    alignas(64) float rsk[terms_block];
    alignas(64) float a[terms_block];
    alignas(64) float b[terms_block];
    alignas(64) float c[terms_block];
    alignas(64) float e[2 * terms_block];
    alignas(64) float bs[terms_block];
    alignas(64) int node[terms_block];
  };

  // The entries of cells i0 .. i0 + n - 1 of a column, contiguous (both ends checked in the check build).
  template <class T>
  static T* at(const cell_col<T>& col, int i0, int n) {
    (void)col[i0 + n - 1];
    return &col[i0];
  }

  // The hiding factor of the formula's argument (the median or the mean diameter), clipped, and the square
  // root of a hiding factor: the thread's last ones again for equal arguments.
  float hiding_of(float key) {
    if (!(key == hid_key_)) {
      const sed_def_t& s = s_;
      hid_key_ = key;
      float xi = 0.0f;
      if (form_ == hidexpform_parker) {
        xi = sed_lib::hidexp_parker(d_, key, hidexpcoef_);
      } else if (form_ == hidexpform_egiazaroff) {
        xi = sed_lib::hidexp_egiazaroff(d_, key);
      } else if (form_ == hidexpform_ashida) {
        xi = sed_lib::hidexp_ashida_michiue(d_, key);
      } else {
        xi = sed_lib::hidexp_hayashi(d_, key);
      }
      hid_ = std::max(std::min(xi, s.hidexpmax), s.hidexpmin);
    }
    return hid_;
  }
  float root_of(float xi) {
    if (!(xi == sx_key_)) {
      sx_key_ = xi;
      sx_ = std::sqrt(xi);
    }
    return sx_;
  }

  // The hiding factor (by the configured formula; as it stands without one) and its square root into b.sx;
  // the factor into varsigma where it is stored.
  void hiding(block& b, int i0) {
    const int n = b.n;
    float* const vs = at(varsigma_, i0, n);
    const float* key = vs;
    const bool formula = form_ >= hidexpform_egiazaroff && form_ <= hidexpform_hayashi;
    if (form_ == hidexpform_wu) {
      if (store_) put_all(vs, n, wu_);
      const float sx = root_of(wu_);
      ZEFRIN_OMP(omp simd)
      for (int k = 0; k < n; ++k) b.sx[k] = sx;
      return;
    }
    if (formula) {
      if (form_ == hidexpform_parker && d50_one_) {
        const float xi = hiding_of(*d50_one_);
        if (store_) put_all(vs, n, xi);
        const float sx = root_of(xi);
        ZEFRIN_OMP(omp simd)
        for (int k = 0; k < n; ++k) b.sx[k] = sx;
        return;
      }
      if (form_ == hidexpform_parker) {
        key = at(d50_, i0, n);
      } else {
        const float* const p = at(pbk_, i0, n);
        const float d = d_;
        ZEFRIN_OMP(omp simd)
        for (int k = 0; k < n; ++k) b.a[k] = 0.0f + p[k] * d;
        key = b.a;
      }
    }
    const float key0 = key[0];
    const bool put = formula && store_;
    if (all_bits(key, n, key0)) {
      const float xi = formula ? hiding_of(key0) : key0;
      if (put) put_all(vs, n, xi);
      const float sx = root_of(xi);
      ZEFRIN_OMP(omp simd)
      for (int k = 0; k < n; ++k) b.sx[k] = sx;
      return;
    }
    for (int k = 0; k < n; ++k) {
      const float xi = formula ? hiding_of(key[k]) : key[k];
      if (put) vs[k] = xi;
      b.sx[k] = root_of(xi);
    }
  }

  // The van Rijn capacity and suspended fraction of the block's cells (the fraction also into b.rsk; the
  // dry cells' values are set afterwards): log10(4 h / d90) and (d50 / h)^1.2 from one logarithm of the
  // depth (positive in every active cell), the mobility's powers from one of the mobility. Below the
  // critical velocity the mobility is 0, which makes both loads +0 (finite factors times 0), and the
  // capacity and fraction those of no transport.
  void capacity_vanrijn(block& b, float* cp, float* rsk) const {
    const int n = b.n;
    const int* const wet = b.wet;
    const float* const h = b.h;
    const float* const U = b.U;
    const float crit = grain_.crit;
    // A block whose wet cells all stay below the critical velocity by a bound of the logarithm without
    // it (that of certainly_still()) takes the values of no transport at once. Its first cells are asked
    // first: in moving water one of them moves, and the rest need not be asked.
    {
      const float inv_d90 = 4.0f / grain_.d90;
      auto moving = [&](int k0, int k1) {
        float m = 0.0f;
        ZEFRIN_OMP(omp simd reduction(+ : m))
        for (int k = k0; k < k1; ++k) {
          const float x = h[k] * inv_d90;
          const int e = static_cast<int>((std::bit_cast<std::uint32_t>(x) >> 23) & 0xffu) - 127;
          const float lb = static_cast<float>(e) * 0.30103f * 0.9999f;
          const bool still = (x >= 2.0f) & (x <= 1.0e30f) & (U[k] <= b.sx[k] * (crit * lb));
          m += (wet[k] == 0) | still ? 0.0f : 1.0f;
        }
        return m;
      };
      const int first = std::min(n, 16);
      if (moving(0, first) == 0.0f && moving(first, n) == 0.0f) {
        put_all(cp, n, still_cap_);
        put_all(rsk, n, 0.0f);
        ZEFRIN_OMP(omp simd)
        for (int k = 0; k < n; ++k) b.rsk[k] = 0.0f;
        return;
      }
    }
    float* const lh = b.a;
    float* const me = b.b;
    float* const sq = b.c;
    float* const ex = b.e;
    vec_math::vlog(h, lh, n);
    const float ln_4_d90 = ln_4_d90_, inv_mob = inv_mob_, ln_d50 = ln_d50_;
    ZEFRIN_OMP(omp simd)
    for (int k = 0; k < n; ++k) {
      const float uc = b.sx[k] * (crit * ((lh[k] + ln_4_d90) * 0.43429448f));
      me[k] = at_least((U[k] - uc) * inv_mob, 0.0f);
      ex[k] = 1.2f * (ln_d50 - lh[k]);
    }
    // The exponents of the depth's and the mobility's powers in one call (the mobility's logarithm of at
    // least 1e-30, whose power then multiplies a mobility of 0).
    vec_math::vsqrt(me, sq, n);
    ZEFRIN_OMP(omp simd)
    for (int k = 0; k < n; ++k) lh[k] = at_least(me[k], 1.0e-30f);
    vec_math::vlog(lh, ex + n, n);
    ZEFRIN_OMP(omp simd)
    for (int k = 0; k < n; ++k) ex[n + k] = 0.4f * ex[n + k];
    vec_math::vexp(ex, ex, 2 * n);
    const float d = d_, dstarpow = grain_.dstarpow, scalebed = scalebed_, scalesus = scalesus_, rhosed = rhosed_;
    const float floor = floor_, ctmax = ctmax_, cap = cap_;
    ZEFRIN_OMP(omp simd)
    for (int k = 0; k < n; ++k) {
      const float u = U[k], m = me[k];
      const float qb = scalebed * (0.015f * u * h[k] * ex[k] * (m * sq[k]));
      const float qs = scalesus * (0.012f * u * d * dstarpow * (m * m * ex[n + k]));
      cp[k] = at_most(at_most(rhosed * (qb + qs) / at_least(u * h[k], floor), ctmax), cap);
      const float r = qs / (qb + qs + 1.0e-15f);
      rsk[k] = r;
      b.rsk[k] = r;
    }
  }

  // The Soulsby capacity, cell by cell through the library's formula.
  void capacity_soulsby(block& b, int i0) const {
    for (int k = 0; k < b.n; ++k) {
      const int i = i0 + k;
      const float h = b.h[k], U = b.U[k];
      float r = 1.0f;
      if (b.wet[k] == 0) {
        cp_[i] = dry_cap_;
      } else if (certainly_still(U, h, grain_.d90, grain_.crit, b.sx[k])) {
        cp_[i] = still_cap_;
        r = 0.0f;
      } else {
        const sed_lib::sed_rates q =
            sed_lib::sedtrans_cur_soulsby(grav_, h, U, specgrav_, d_, d_, dstar_, varsigma_[i]);
        const float qb = scalebed_ * q.qb, qs = scalesus_ * q.qs;
        cp_[i] = std::min(std::min(rhosed_ * (qb + qs) / std::max(U * h, floor_), ctmax_), cap_);
        r = qs / (qb + qs + 1.0e-15f);
      }
      rsk_[i] = r;
      b.rsk[k] = r;
    }
  }

  // The adaptation coefficient; the wet flag (0 or 1) as a factor, as the library's routine has it.
  void adapt(const block& b, int i0) const {
    const int n = b.n;
    const int* const wet = b.wet;
    const float* const h = b.h;
    const float* const U = b.U;
    float* const alphat = at(alphat_, i0, n);
    if (adapt_m_ == adapttot_length) {
      const float lw = lw_;
      ZEFRIN_OMP(omp simd)
      for (int k = 0; k < n; ++k) alphat[k] = U[k] * h[k] / lw * static_cast<float>(wet[k]);
    } else if (adapt_m_ == adapttot_time) {
      const float tw = tw_;
      ZEFRIN_OMP(omp simd)
      for (int k = 0; k < n; ++k) alphat[k] = h[k] / tw * static_cast<float>(wet[k]);
    } else {
      const adapt_cell ad;
      for (int k = 0; k < n; ++k) ad(i0 + k);
    }
  }

  // The total-load factor: the grain roughness's share of the stress and the bed-load velocity (square
  // roots), its ratio to the current; then, where a cell carries suspended load, the apparent roughness of
  // the near-bed speed (its exponential), the table's position and value, and the factor from them with one
  // division (the dry cells' values are set afterwards). A cell without suspended load (rsk +0: a bed below
  // the threshold of motion, or no suspended scale) has the factor of its bed load alone, the ratio rb
  // itself (the formula's bs rb / bs): a block of such cells forms no profile value unless it is stored.
  void total_load(block& b, int i0) {
    const int n = b.n;
    const float* const U = b.U;
    const float* const taub = at(taubm_, i0, n);
    float* const r = b.b;                  // the grain roughness ratio, then the bed-load velocity
    float* const sr = b.c;                 // its square root and share
    float* const ub2 = b.e + terms_block;  // the bed-load velocity over 1.64, squared, then rb
    // The grain roughness's share of the stress r^1.5, r = min(0.05 d50^(1/6) / n, 1), once for a block of
    // one grain size and one Manning's n (and the thread's last grain roughness again for an equal size), or
    // once for the call where each holds one value in every cell.
    float* const share = sr;
    const float sgd = sgd_, inv_taucr = inv_taucr_;
    if (share_one_) {
      const float sh = *share_one_;
      ZEFRIN_OMP(omp simd)
      for (int k = 0; k < n; ++k) ub2[k] = sgd * at_least(sh * taub[k] * inv_taucr - 1.0f, 1.0e-15f);
    } else {
      const float* const man = man_one_ ? nullptr : at(coefman_, i0, n);
      const float* const d50 = d50_one_ ? nullptr : at(d50_, i0, n);
      const float man0 = man ? man[0] : *man_one_;
      const float d500 = d50 ? d50[0] : *d50_one_;
      if ((!d50 || all_bits(d50, n, d500)) && (!man || all_bits(man, n, man0))) {
        const float rr = std::min(grain_roughness(d500) / man0, 1.0f);
        put_all(share, n, rr * std::sqrt(rr));
      } else {
        if (d50) {
          for (int k = 0; k < n; ++k) r[k] = grain_roughness(d50[k]);
        } else {
          put_all(r, n, grain_roughness(d500));
        }
        if (man) {
          ZEFRIN_OMP(omp simd)
          for (int k = 0; k < n; ++k) r[k] = at_most(r[k] / man[k], 1.0f);
        } else {
          ZEFRIN_OMP(omp simd)
          for (int k = 0; k < n; ++k) r[k] = at_most(r[k] / man0, 1.0f);
        }
        vec_math::vsqrt(r, sr, n);
        ZEFRIN_OMP(omp simd)
        for (int k = 0; k < n; ++k) share[k] = r[k] * sr[k];
      }
      ZEFRIN_OMP(omp simd)
      for (int k = 0; k < n; ++k) ub2[k] = sgd * at_least(share[k] * taub[k] * inv_taucr - 1.0f, 1.0e-15f);
    }
    vec_math::vsqrt(ub2, ub2, n);
    // The bed-load velocity (the Rouse profile's limited by the current) and its ratio rb to the current;
    // whether every cell of the block is without suspended load.
    float* const rb = ub2;
    const float one = lim_.one, rb_min = lim_.rb_min, btk_min = lim_.btk_min;
    float suspended = 0.0f;
    if (rouse_) {
      ZEFRIN_OMP(omp simd reduction(+ : suspended))
      for (int k = 0; k < n; ++k) {
        const float ub = at_least(at_most(1.64f * ub2[k], U[k]), 1.0e-20f);
        r[k] = ub;
        rb[k] = at_least(at_most(ub / at_least(U[k], 1.0e-6f), one), rb_min);
        suspended += b.rsk[k] == 0.0f ? 0.0f : 1.0f;
      }
    } else {
      ZEFRIN_OMP(omp simd reduction(+ : suspended))
      for (int k = 0; k < n; ++k) {
        const float ub = 1.64f * ub2[k];
        r[k] = ub;
        rb[k] = at_least(at_most(ub / at_least(U[k], 1.0e-6f), one), rb_min);
        suspended += b.rsk[k] == 0.0f ? 0.0f : 1.0f;
      }
    }
    float* const btk = at(btk_k_, i0, n);
    if (store_) {
      float* const ubk = at(ubk_, i0, n);
      ZEFRIN_OMP(omp simd)
      for (int k = 0; k < n; ++k) ubk[k] = r[k];
    } else if (suspended == 0.0f) {
      ZEFRIN_OMP(omp simd)
      for (int k = 0; k < n; ++k) btk[k] = at_most(at_least(rb[k], btk_min), one);
      return;
    }
    float* const bs = store_ ? at(bsk_, i0, n) : b.bs;
    profile_values(b, i0, bs);
    // The factor 1 / (rsk / bsk + (1 - rsk) / rb) with one division (formed in every cell and then picked
    // through the bits: as a ?: the compiler leaves the division in a branch, and the loop scalar).
    ZEFRIN_OMP(omp simd)
    for (int k = 0; k < n; ++k) {
      const float rs = b.rsk[k], q = rb[k];
      const float full = bs[k] * q / (rs * q + (1.0f - rs) * bs[k]);
      btk[k] = at_most(at_least(vec_math::pick(rs == 0.0f, q, full), btk_min), one);
    }
  }

  // The suspended-load factor of the block's cells into bs: the apparent roughness of the near-bed speed
  // (its exponential), the table's position and value.
  void profile_values(block& b, int i0, float* bs) {
    const int n = b.n;
    const float* const h = b.h;
    const float* const U = b.U;
    const float* const uel = at(uelwc_, i0, n);
    float* const rt = b.a;  // the drag ratio, then its square root
    float* const sr = b.c;  // the table position
    float* const ez = b.e;  // the roughness exponent, then its exponential
    // The roughness exponent -1 - 0.4 / sqrt(x) of the drag ratio x; a block whose ratios all lie below
    // za_x_cut_ has every exponent below the cut (by far more than the rounding) and forms none. Whether they
    // do is found without the ratio's division (its numerator against the cut times its denominator, which a
    // rounding can tip only where the exponent lies below the cut either way, and the formed values are
    // those of no exponent then too); the ratio of its lower bound 1e-5 reaches any cut up to 1e-5.
    const float cut = za_cut_, x_cut = za_x_cut_;
    float above = x_cut > 1.0e-5f ? 0.0f : 1.0f;
    if (cf_one_) {
      const float cf = *cf_one_;
      ZEFRIN_OMP(omp simd reduction(+ : above))
      for (int k = 0; k < n; ++k) above += uel[k] * cf < x_cut * at_least(U[k], 1.0e-6f) ? 0.0f : 1.0f;
      if (above > 0.0f) {
        ZEFRIN_OMP(omp simd)
        for (int k = 0; k < n; ++k) rt[k] = at_least(uel[k] * cf / at_least(U[k], 1.0e-6f), 1.0e-5f);
      }
    } else {
      const float* const cf = at(cfrict_, i0, n);
      ZEFRIN_OMP(omp simd reduction(+ : above))
      for (int k = 0; k < n; ++k) above += uel[k] * cf[k] < x_cut * at_least(U[k], 1.0e-6f) ? 0.0f : 1.0f;
      if (above > 0.0f) {
        ZEFRIN_OMP(omp simd)
        for (int k = 0; k < n; ++k) rt[k] = at_least(uel[k] * cf[k] / at_least(U[k], 1.0e-6f), 1.0e-5f);
      }
    }
    if (above > 0.0f) {
      vec_math::vsqrt(rt, rt, n);
      above = 0.0f;
      ZEFRIN_OMP(omp simd reduction(+ : above))
      for (int k = 0; k < n; ++k) {
        const float a = -1.0f - 0.4f / rt[k];
        ez[k] = at_least(a, cut);
        above += a < cut ? 0.0f : 1.0f;
      }
    }
    if (above > 0.0f) vec_math::vexp(ez, ez, n);
    const float ws = ws_, pmin = pmin_, inv_dp = inv_dp_, npf = static_cast<float>(np_);
    if (rouse_) {
      const float* const ust = at(ustar_, i0, n);
      ZEFRIN_OMP(omp simd)
      for (int k = 0; k < n; ++k) {
        const float p = ws / (0.4f * ust[k]);
        sr[k] = at_most(at_least((p - pmin) * inv_dp + 1.0f, 1.0f), npf);
      }
    } else if (eps_one_) {
      const float eps = at_least(*eps_one_, 1.0e-6f);
      ZEFRIN_OMP(omp simd)
      for (int k = 0; k < n; ++k) {
        const float p = ws * h[k] / eps;
        sr[k] = at_most(at_least((p - pmin) * inv_dp + 1.0f, 1.0f), npf);
      }
    } else {
      const float* const eps = at(epsvk_, i0, n);
      ZEFRIN_OMP(omp simd)
      for (int k = 0; k < n; ++k) {
        const float p = ws * h[k] / at_least(eps[k], 1.0e-6f);
        sr[k] = at_most(at_least((p - pmin) * inv_dp + 1.0f, 1.0f), npf);
      }
    }
    // The table's bilinear value (the library's look-up, with the same operations), once for a block whose
    // cells share the position; the nodes (their offsets in the table) and weights, the nodes from positions
    // inside the table even where one is NaN (a broken input's, which then stays in the value), so that the
    // reads stay inside the table.
    const float* const t = table_;
    const int nx = b_.nbsx;
    const float xmin = b_.bsxmin, dx = b_.dbsx, nxf = static_cast<float>(nx);
    float* const u = rt;
    auto position = [xmin, dx, nxf](float z) { return at_most(at_least((at_most(z, 0.01f) - xmin) / dx + 1.0f, 1.0f), nxf); };
    if (above > 0.0f) {
      ZEFRIN_OMP(omp simd)
      for (int k = 0; k < n; ++k) u[k] = position(ez[k]);
    } else {
      // Every roughness 0: one position.
      put_all(u, n, position(0.0f));
    }
    auto bilinear = [t, nx](int o, float x, float y) {
      const float* const c = t + o;
      return (1.0f - y) * ((1.0f - x) * c[0] + x * c[1]) + y * ((1.0f - x) * c[nx] + x * c[nx + 1]);
    };
    // The node of a position x: its whole part, at least 1 (NaN too) and at most the last but one.
    auto node_of = [](float x, int last) { return std::min(static_cast<int>(at_least(x, 1.0f) == x ? x : 1.0f), last); };
    const int np = np_;
    // (Without an exponent every position is that of a roughness of 0.)
    if ((!(above > 0.0f) || all_bits(u, n, u[0])) && all_bits(sr, n, sr[0])) {
      const int i = node_of(u[0], nx - 1), j = node_of(sr[0], np - 1);
      put_all(bs, n, bilinear((i - 1) + nx * (j - 1), u[0] - static_cast<float>(i), sr[0] - static_cast<float>(j)));
    } else {
      int* const node = b.node;
      float* const wa = rt;
      float* const wb = ez;
      ZEFRIN_OMP(omp simd)
      for (int k = 0; k < n; ++k) {
        const int i = node_of(u[k], nx - 1), j = node_of(sr[k], np - 1);
        wa[k] = u[k] - static_cast<float>(i);
        wb[k] = sr[k] - static_cast<float>(j);
        node[k] = (i - 1) + nx * (j - 1);
      }
      for (int k = 0; k < n; ++k) bs[k] = bilinear(node[k], wa[k], wb[k]);
    }
  }

  float grain_roughness(float d50) {
    if (!(d50 == d50_last_)) {
      d50_last_ = d50;
      ngrain_ = 0.05f * std::pow(d50, 1.0f / 6.0f);
    }
    return ngrain_;
  }

  sed_def_t& s_;
  const beta_def_t& b_;
  int form_, adapt_m_;
  bool vanrijn_, btk_, rouse_;
  // Whether the outputs that the explicit road's passes do not read (the hiding factor, bsk and ubk) are
  // stored.
  bool store_;
  sed_lib::vanrijn_grain grain_;
  float d_ = 0.0f, dstar_ = 0.0f, grav_ = 0.0f, specgrav_ = 0.0f, ln_d50_ = 0.0f, ln_4_d90_ = 0.0f, inv_mob_ = 0.0f;
  float floor_ = 0.0f, scalebed_ = 0.0f, scalesus_ = 0.0f, rhosed_ = 0.0f, ctmax_ = 0.0f, cap_ = 0.0f, still_cap_ = 0.0f;
  float dry_cap_ = 0.0f;
  float ws_ = 0.0f, sgd_ = 0.0f, inv_taucr_ = 0.0f, pmin_ = 0.0f, inv_dp_ = 0.0f, lw_ = 0.0f, tw_ = 0.0f;
  float hidexpcoef_ = 0.0f, wu_ = 0.0f, za_cut_ = 0.0f, za_x_cut_ = 0.0f;
  int np_ = 0;
  // The bounds of the clamps with a bound on each side, 1 and the lower ones of the speed ratio and the
  // factor, as values the compiler does not know: with two constant bounds it folds one comparison into
  // the other and leaves the second in a branch, and the loop stays scalar.
  struct limits {
    float one = opaque(1.0f), rb_min = opaque(0.2f), btk_min = opaque(0.1f);
  };
  limits lim_;
  const float* table_ = nullptr;
  cell_col<const int> iwet_;
  cell_col<const float> h_, uv_, pbk_, d50_, epsvk_, uelwc_, cfrict_, coefman_, taubm_, ustar_;
  cell_col<float> varsigma_, cp_, rsk_, alphat_, btk_k_, bsk_, ubk_;
  // The thread's last arguments and values; the arguments start as NaN, which equals nothing.
  static constexpr float none_ = std::numeric_limits<float>::quiet_NaN();
  float hid_key_ = none_, hid_ = 0.0f, sx_key_ = none_, sx_ = 0.0f, d50_last_ = none_, ngrain_ = 0.0f;
  // The one value of an input that every active cell shares, and the share of the stress they give.
  std::optional<float> d50_one_, man_one_, cf_one_, eps_one_, share_one_;
};

}  // namespace

static_assert(sed_one_size_terms_block == terms_block);

struct sed_one_size_cells::impl {
  one_size_terms terms;
};

sed_one_size_cells::sed_one_size_cells(const sed_cell_plan& plan, float cap_limit)
    : impl_(new impl{one_size_terms(plan, cap_limit)}) {}

sed_one_size_cells::~sed_one_size_cells() = default;

// Everything inlined into the loop, as into the team's loop before the handle: the block's size is then
// known to be at least one cell where its first key is read.
[[gnu::flatten]] void sed_one_size_cells::operator()(int first, int count) {
  one_size_terms& terms = impl_->terms;
  const int last = first + count - 1;
  for (int i0 = first; i0 <= last; i0 += terms_block) terms(i0, std::min(terms_block, last - i0 + 1));
}

bool sed_one_size_terms_fit() {
  const sed_def_t& s = sed_def;
  return s.nsed == 1 && s.singlesize && !wave_body();
}

void sed_one_size_terms_team(const sed_cell_plan& plan, float cap_limit) {
  constexpr int piece = sed_cell_piece;
  const int nc = geo_def.ncells;
  const int npieces = (nc + piece - 1) / piece;
  sed_one_size_cells terms(plan, cap_limit);
  ZEFRIN_OMP(omp for schedule(static))
  for (int q = 0; q < npieces; ++q) {
    const int first = 1 + q * piece;
    terms(first, std::min(nc, (q + 1) * piece) - first + 1);
  }
}

bool sed_one_size_terms(float cap_limit) {
  if (!sed_one_size_terms_fit()) return false;
  const sed_cell_plan plan = sed_cell_terms_plan();
  if (!plan.fit) return false;
  ZEFRIN_OMP(omp parallel)
  sed_one_size_terms_team(plan, cap_limit);
  return true;
}

bool sed_cell_terms(float cap_limit) {
  const sed_cell_plan plan = sed_cell_terms_plan();
  if (!plan.fit) return false;
  ZEFRIN_OMP(omp parallel)
  sed_cell_terms_team(plan, cap_limit);
  return true;
}

}  // namespace zefrin
