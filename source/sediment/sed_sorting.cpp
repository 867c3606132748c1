// The bed of several size classes in the step: the mixing-layer thickness, the bed change solved with the
// sorting of the mixing layer (every outer iteration), and the layers below it (once per step).
#include <algorithm>
#include <cmath>
#include <vector>

#include "flow/flow_def.h"
#include "flow/flow_waves.h"
#include "geospatial/geo_def.h"
#include "main/zefrin_def.h"
#include "sediment/sed_bedlevel.h"
#include "sediment/sed_def.h"
#include "sediment/sed_layers.h"
#include "sediment/sed_step.h"
#include "steering/wave_flowgrid_def.h"
#include "utilities/math_const.h"
#include "utilities/zefrin_omp.h"

namespace zefrin {

void mixing_layer() {
  sed_def_t& s = sed_def;
  const int nc = geo_def.ncells;
  const float dbmax = s.dbmax, dmmin = s.dmmin, dmconst = s.dmconst;
  if (s.mixlayconst) {
    ZEFRIN_OMP(omp parallel for schedule(static))
    for (int i = 1; i <= nc; ++i) sed_db_set(i, 1, std::min(std::max(dmconst, 2.0f * s.d50(i)), dbmax));
  } else if (zefrin_def.noptset < optset_inline_waves || !waves_on_flow_grid()) {
    ZEFRIN_OMP(omp parallel for schedule(static))
    for (int i = 1; i <= nc; ++i)
      sed_db_set(i, 1, std::min(std::max(0.5f * 142.85715f * s.d50(i), std::max(2.0f * s.d50(i), dmmin)), dbmax));
  } else {
    // Half the larger of the wave-ripple height (van Rijn 2007) and d50/0.007.
    const wave_flowgrid_def_t& w = wave_flowgrid_def;
    const float gprime = s.gprime;
    ZEFRIN_OMP(omp parallel for schedule(static))
    for (int i = 1; i <= nc; ++i) {
      const float d50 = s.d50(i), uw = w.Worb(i);
      const float psi = uw * uw / (gprime * d50 + 1.0e-15f);
      const float A = uw * w.Wper(i) / twopi_f;
      float hr = 0.0f;
      if (psi <= 10.0f) {
        hr = 0.22f * A;
      } else if (psi < 250.0f - 1.0e-6f) {
        const float r = 250.0f - psi;
        hr = 2.8e-13f * A * (r * r * r * r * r);
      }
      sed_db_set(i, 1, std::min(std::max(0.5f * std::max(hr, 142.85715f * d50), std::max(2.0f * d50, dmmin)), dbmax));
    }
  }
}

void bedchangesort(bool relaxed) {
  sed_def_t& s = sed_def;
  const flow_def_t& f = flow_def;
  const int nc = geo_def.ncells, n = s.nsed;
  const double Tm = static_cast<double>(s.scalemorph) * static_cast<double>(zefrin_def.dtime);
  const double bed = static_cast<double>(s.solid) * static_cast<double>(s.rhosed);
  const bool sort = s.calcmorph;
  float rmax = -3.4028235e38f;
  // A cell reads and writes only its own rows. The cell's system is solved in 8 bytes, from the layers held
  // in 8 bytes: the new fraction is a small difference of layer contents, and its rounding would keep the
  // composition residual from settling and lose each class's sand step by step.
  ZEFRIN_OMP(omp parallel reduction(max : rmax))
  {
    std::vector<double> pold(static_cast<std::size_t>(n) + 1), D(pold), N(pold), B(pold), P(pold);
    ZEFRIN_OMP(omp for schedule(static))
    for (int i = 1; i <= nc; ++i) {
      // A dry cell, and a bed a gate or weir holds, exchanges nothing and keeps its layers; a cell that fell
      // dry in the step takes the load its water held.
      const bool dry = f.iwet(i) == 0;
      if ((dry && !sed_settles(i)) || s.bedshare(i) == 0.0f) {
        s.dzb(i) = 0.0f;
        for (int k = 1; k <= n; ++k) s.dzbk(i, k) = 0.0f;
        continue;
      }
      const auto dbl = [](float x) { return static_cast<double>(x); };
      const double d = sed_db(i, 1), d1 = sed_db1(i, 1);
      // Under a rubble mound the layers hold sand only in the rock's pores: the cell is sorted with the bed
      // that share of a layer holds, and its change leaves as the water gave it, which struct_dzb turns
      // into the rise of that bed. dzb enters as that rise.
      const double share = static_cast<double>(s.bedshare(i)), bedi = bed * share;
      // Material left below a rising interface has the old mixing-layer composition; a falling one digs
      // into layer 2.
      const bool rises = dbl(s.dzb(i)) - d + d1 >= 0.0;
      double sumN = 0.0, sumB = 0.0;
      for (int k = 1; k <= n; ++k) {
        const std::size_t q = static_cast<std::size_t>(k);
        const double p1 = sed_pbk1(i, k);
        const double X = rises ? p1 : sed_pbk(i, k, 2);
        s.pbkexch(i, k) = X;
        const double a = dry ? 0.0 : static_cast<double>(s.alphat(i)) * static_cast<double>(s.wsfall(k));
        const double G = static_cast<double>(s.Ctkstar(i, k)) / std::max(static_cast<double>(s.pbk(i, k, 1)), 1.0e-20);
        D[q] = d * bedi + Tm * a * G;
        const double M = d1 * p1 + (d - d1) * X;
        N[q] = Tm * (d * (dbl(s.Sb(i, k)) + dbl(s.settle(i, k))) + (d * dbl(s.Ctk(i, k)) - G * M) * a);
        B[q] = Tm * a * G * X;
        sumN += N[q] / D[q];
        sumB += B[q] / D[q];
      }
      const double dz = sumN / (1.0 - sumB);
      s.dzb(i) = static_cast<float>(dz * share);
      const double e = dz - d + d1;
      double sum = 0.0;
      for (int k = 1; k <= n; ++k) {
        const std::size_t q = static_cast<std::size_t>(k);
        const double dzk = (dz * B[q] + N[q]) / D[q];
        s.dzbk(i, k) = static_cast<float>(dzk * share);
        pold[q] = sed_pbk(i, k, 1);
        const double pnew = (d1 * sed_pbk1(i, k) + dzk - s.pbkexch(i, k) * e) / d;
        P[q] = relaxed ? 0.5 * pnew + 0.5 * pold[q] : pnew;
        sum += std::max(P[q], 1.0e-20);
      }
      // A bed change that is not kept (before morphology starts) sorts nothing: the mixing layer keeps the
      // composition the water sees.
      if (!sort) continue;
      float r = 0.0f;
      for (int k = 1; k <= n; ++k) {
        const std::size_t q = static_cast<std::size_t>(k);
        const double p = P[q] / sum;
        sed_pbk_set(i, k, 1, p);
        r = std::max(r, static_cast<float>(std::fabs(p - pold[q])));
      }
      rmax = std::max(rmax, r);
    }
  }
  s.rnormcomp = std::max(s.rnormcomp, rmax);
}

namespace {

// One cell's stack below the mixing layer while it is rebuilt: thickness t(l) and fractions p(k, l), in
// 8 bytes as the layers are held.
struct cell_stack {
  std::vector<double> t;
  std::vector<double> p;
  int n = 0;
  double& frac(int k, int l) { return p[static_cast<std::size_t>((l - 1) * n + (k - 1))]; }
  double& thick(int l) { return t[static_cast<std::size_t>(l - 1)]; }
  // Layers 2..nl of cell i: taken from (thicknesses from the previous level where asked) and put back.
  void take(int i, int nl, bool previous) {
    for (int l = 2; l <= nl; ++l) {
      thick(l) = previous ? sed_db1(i, l) : sed_db(i, l);
      for (int k = 1; k <= n; ++k) frac(k, l) = sed_pbk(i, k, l);
    }
  }
  void put(int i, int nl) {
    for (int l = 2; l <= nl; ++l) {
      sed_db_set(i, l, thick(l));
      for (int k = 1; k <= n; ++k) sed_pbk_set(i, k, l, frac(k, l));
    }
  }
  void copy_layer(int to, int from) {
    thick(to) = thick(from);
    for (int k = 1; k <= n; ++k) frac(k, to) = frac(k, from);
  }
};

// Layer 3 merged into layer 2 (class volumes kept) and the layers below moved up one: a thick bottom layer
// is split in two halves, a thin one repeated (the bed beneath supplies more of its material).
void pull_up(cell_stack& c, int nl, double dbmax) {
  const double t2 = c.thick(2), t3 = c.thick(3);
  for (int k = 1; k <= c.n; ++k) c.frac(k, 2) = (t2 * c.frac(k, 2) + t3 * c.frac(k, 3)) / (t2 + t3);
  c.thick(2) = t2 + t3;
  const double bottom = c.thick(nl);
  if (bottom >= dbmax) {
    for (int l = 3; l <= nl - 2; ++l) c.copy_layer(l, l + 1);
    c.copy_layer(nl - 1, nl);
    c.thick(nl - 1) = c.thick(nl) = 0.5 * bottom;
  } else {
    for (int l = 3; l <= nl - 1; ++l) c.copy_layer(l, l + 1);
  }
}

}  // namespace

void bedgrad() {
  sed_def_t& s = sed_def;
  const flow_def_t& f = flow_def;
  const int nc = geo_def.ncells, n = s.nsed, nl = s.nlay;
  const double dbmin = s.dbmin, dbmax = s.dbmax;
  // A cell reads and writes only its own rows.
  ZEFRIN_OMP(omp parallel)
  {
    cell_stack c;
    c.n = n;
    c.t.resize(static_cast<std::size_t>(nl));
    c.p.resize(static_cast<std::size_t>(nl) * static_cast<std::size_t>(n));
    ZEFRIN_OMP(omp for schedule(static))
    for (int i = 1; i <= nc; ++i) {
      if ((f.iwet(i) == 0 && !sed_settles(i)) || s.bedshare(i) == 0.0f) {
        for (int l = 1; l <= nl; ++l) sed_db_set(i, l, sed_db1(i, l));
        continue;
      }
      c.take(i, nl, true);
      // Rise of the bottom of the mixing layer: positive leaves material below it, negative digs into
      // layer 2. Erosion through the whole of layer 2 first merges the layers beneath into it.
      const double S = static_cast<double>(s.dzb(i)) - sed_db(i, 1) + sed_db1(i, 1);
      for (int guard = 0; c.thick(2) + S <= 0.0 && guard < 4 * nl; ++guard) pull_up(c, nl, dbmax);
      const double t2old = c.thick(2);
      const double t2 = t2old + S;
      if (t2 > 0.0) {
        for (int k = 1; k <= n; ++k) c.frac(k, 2) = (t2old * c.frac(k, 2) + S * s.pbkexch(i, k)) / t2;
      }
      c.thick(2) = t2;
      if (t2 >= dbmin && t2 <= dbmax) {
        // within limits: the layers below stay
      } else if (t2 > dbmax) {
        // Split layer 2 and merge the two bottom layers, so the count stays nl.
        const double tb = c.thick(nl), tb1 = c.thick(nl - 1);
        for (int k = 1; k <= n; ++k) c.frac(k, nl) = (tb * c.frac(k, nl) + tb1 * c.frac(k, nl - 1)) / (tb + tb1);
        c.thick(nl) = tb + tb1;
        for (int l = nl - 1; l >= 4; --l) c.copy_layer(l, l - 1);
        for (int k = 1; k <= n; ++k) c.frac(k, 3) = c.frac(k, 2);
        if (S > dbmin) {
          c.thick(2) = S;
          c.thick(3) = t2old;
        } else {
          c.thick(2) = c.thick(3) = 0.5 * t2;
        }
      } else {
        pull_up(c, nl, dbmax);
      }
      c.put(i, nl);
    }
  }
}

namespace {

// The class volumes per unit thickness of the top t metres of cell i's layers, from the surface down; below
// the stack the bottom layer goes on (the bed beneath supplies more of its material).
void top_composition(int i, double t, std::vector<double>& frac) {
  const sed_def_t& s = sed_def;
  const int n = s.nsed, nl = s.nlay;
  std::fill(frac.begin(), frac.end(), 0.0);
  double left = t;
  for (int l = 1; l <= nl && left > 0.0; ++l) {
    const double take = l == nl ? left : std::min(left, sed_db(i, l));
    for (int k = 1; k <= n; ++k) frac[static_cast<std::size_t>(k)] += take * sed_pbk(i, k, l);
    left -= take;
  }
  for (int k = 1; k <= n; ++k) frac[static_cast<std::size_t>(k)] /= t;
}

}  // namespace

void avalanche_layers(const array2<float>& slid) {
  sed_def_t& s = sed_def;
  const geo_def_t& g = geo_def;
  const int nc = g.ncells, n = s.nsed, nl = s.nlay;
  const std::size_t nk = static_cast<std::size_t>(n) + 1;
  // What each cell gave: the top of its column, as thick as all it lost through its faces.
  std::vector<double> gave(static_cast<std::size_t>(nc + 1) * nk, 0.0);
  const auto given = [&](int i) { return gave.data() + static_cast<std::size_t>(i) * nk; };
  const auto lost = [&](int i) {
    double out = 0.0;
    for (int k = 1; k <= g.ncface(i); ++k) out -= std::min(static_cast<double>(slid(k, i)), 0.0);
    return out;
  };
  ZEFRIN_OMP(omp parallel)
  {
    std::vector<double> frac(nk);
    ZEFRIN_OMP(omp for schedule(static))
    for (int i = 1; i <= nc; ++i) {
      const double out = lost(i);
      if (out <= 0.0) continue;
      top_composition(i, out, frac);
      std::copy(frac.begin(), frac.end(), given(i));
    }
    // Each cell now takes its neighbours' sand onto what is left of its own column and writes only its
    // own rows. The column is cut again below a mixing layer of the same thickness: what lies between it
    // and what is left of layer 2 joins layer 2.
    std::vector<double> dep(nk), th(static_cast<std::size_t>(nl) + 1), am((static_cast<std::size_t>(nl) + 1) * nk);
    std::vector<double> top(nk);
    cell_stack c;
    c.n = n;
    c.t.resize(static_cast<std::size_t>(nl));
    c.p.resize(static_cast<std::size_t>(nl) * static_cast<std::size_t>(n));
    const auto amount = [&](int l, int k) -> double& {
      return am[static_cast<std::size_t>(l) * nk + static_cast<std::size_t>(k)];
    };
    ZEFRIN_OMP(omp for schedule(static))
    for (int i = 1; i <= nc; ++i) {
      double in = 0.0;
      std::fill(dep.begin(), dep.end(), 0.0);
      for (int f = 1; f <= g.ncface(i); ++f) {
        const double m = static_cast<double>(slid(f, i));
        if (m <= 0.0) continue;
        const double* from = given(g.cell2cell(f, i));
        in += m;
        for (int k = 1; k <= n; ++k) dep[static_cast<std::size_t>(k)] += m * from[k];
      }
      const double out = lost(i);
      if (in <= 0.0 && out <= 0.0) continue;
      const double* own = given(i);
      for (int k = 1; k <= n; ++k)
        s.dzbk(i, k) += static_cast<float>(dep[static_cast<std::size_t>(k)] - out * own[k]);

      // The column as chunks from the top: the deposit (0), then the layers with the lost top taken off.
      th[0] = in;
      for (int k = 1; k <= n; ++k) amount(0, k) = dep[static_cast<std::size_t>(k)];
      double cut = out;
      for (int l = 1; l <= nl; ++l) {
        const double t = sed_db(i, l), take = std::min(cut, t);
        th[static_cast<std::size_t>(l)] = t - take;
        for (int k = 1; k <= n; ++k) amount(l, k) = (t - take) * sed_pbk(i, k, l);
        cut -= take;
      }
      if (cut > 0.0) {
        // Below the whole stack: the bottom layer supplies it and keeps its thickness.
        th[static_cast<std::size_t>(nl)] = sed_db(i, nl);
        for (int k = 1; k <= n; ++k) amount(nl, k) = th[static_cast<std::size_t>(nl)] * sed_pbk(i, k, nl);
      }
      // The new mixing layer: the top d of the chunks.
      const double d = sed_db(i, 1);
      std::fill(top.begin(), top.end(), 0.0);
      double need = d;
      for (int l = 0; l <= nl && need > 0.0; ++l) {
        const double t = th[static_cast<std::size_t>(l)];
        if (t <= 0.0) continue;
        const double take = std::min(need, t), r = take / t;
        for (int k = 1; k <= n; ++k) {
          const double a = amount(l, k) * r;
          top[static_cast<std::size_t>(k)] += a;
          amount(l, k) -= a;
        }
        th[static_cast<std::size_t>(l)] = t - take;
        need -= take;
      }
      double sum = 0.0;
      for (int k = 1; k <= n; ++k) sum += top[static_cast<std::size_t>(k)];
      if (sum > 0.0)
        for (int k = 1; k <= n; ++k) sed_pbk_set(i, k, 1, top[static_cast<std::size_t>(k)] / sum);
      // Layer 2 gathers what is left of the deposit, of the old mixing layer and of itself.
      double t2 = th[0] + th[1] + th[2];
      c.thick(2) = t2;
      for (int k = 1; k <= n; ++k) {
        const double a = amount(0, k) + amount(1, k) + amount(2, k);
        c.frac(k, 2) = t2 > 0.0 ? a / t2 : sed_pbk(i, k, 2);
      }
      for (int l = 3; l <= nl; ++l) {
        const double t = th[static_cast<std::size_t>(l)];
        c.thick(l) = t;
        for (int k = 1; k <= n; ++k) c.frac(k, l) = t > 0.0 ? amount(l, k) / t : sed_pbk(i, k, l);
      }
      // Layers dug away close up from below: the stack moves up one and the bottom layer is split in two
      // halves to keep the count (no sand comes from below the stack).
      for (int guard = 0; c.thick(2) <= 0.0 && guard < nl; ++guard) {
        for (int l = 2; l <= nl - 1; ++l) c.copy_layer(l, l + 1);
        c.thick(nl - 1) = c.thick(nl) = 0.5 * c.thick(nl);
      }
      c.put(i, nl);
    }
  }
  sedpercentile(50, s.d50);
  sedpercentile(90, s.d90);
}

}  // namespace zefrin
