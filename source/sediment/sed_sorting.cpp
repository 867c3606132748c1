// The bed of several size classes in the step: the mixing-layer thickness, the bed change solved with the
// sorting of the mixing layer (every outer iteration), and the layers below it (once per step).
#include <algorithm>
#include <cmath>
#include <vector>

#include "flow/flow_def.h"
#include "flow/flow_waves.h"
#include "geospatial/geo_def.h"
#include "main/zefrin_def.h"
#include "sediment/sed_def.h"
#include "sediment/sed_layers.h"
#include "steering/wave_flowgrid_def.h"
#include "utilities/zefrin_omp.h"

namespace zefrin {

void mixing_layer() {
  sed_def_t& s = sed_def;
  const int nc = geo_def.ncells;
  const float dbmax = s.dbmax, dmmin = s.dmmin, dmconst = s.dmconst;
  if (s.mixlayconst) {
    ZEFRIN_OMP(omp parallel for schedule(static))
    for (int i = 1; i <= nc; ++i) s.db(i, 1) = std::min(std::max(dmconst, 2.0f * s.d50(i)), dbmax);
  } else if (zefrin_def.noptset < 3 || !waves_on_flow_grid()) {
    ZEFRIN_OMP(omp parallel for schedule(static))
    for (int i = 1; i <= nc; ++i)
      s.db(i, 1) = std::min(std::max(0.5f * 142.85715f * s.d50(i), std::max(2.0f * s.d50(i), dmmin)), dbmax);
  } else {
    // Half the larger of the wave-ripple height (van Rijn 2007) and d50/0.007.
    const wave_flowgrid_def_t& w = wave_flowgrid_def;
    const float gprime = s.gprime;
    ZEFRIN_OMP(omp parallel for schedule(static))
    for (int i = 1; i <= nc; ++i) {
      const float d50 = s.d50(i), uw = w.Worb(i);
      const float psi = uw * uw / (gprime * d50 + 1.0e-15f);
      const float A = uw * w.Wper(i) / 6.2831855f;
      float hr = 0.0f;
      if (psi <= 10.0f) {
        hr = 0.22f * A;
      } else if (psi < 250.0f - 1.0e-6f) {
        const float r = 250.0f - psi;
        hr = 2.8e-13f * A * (r * r * r * r * r);
      }
      s.db(i, 1) = std::min(std::max(0.5f * std::max(hr, 142.85715f * d50), std::max(2.0f * d50, dmmin)), dbmax);
    }
  }
}

void bedchangesort() {
  sed_def_t& s = sed_def;
  const flow_def_t& f = flow_def;
  const int nc = geo_def.ncells, n = s.nsed;
  const double Tm = static_cast<double>(s.scalemorph) * static_cast<double>(zefrin_def.dtime);
  const double bed = static_cast<double>(s.solid) * static_cast<double>(s.rhosed);
  float rmax = -3.4028235e38f;
  // A cell reads and writes only its own rows. The cell's system is solved in 8 bytes: the new fraction is
  // a small difference of layer contents, and its rounding would keep the composition residual from settling.
  ZEFRIN_OMP(omp parallel reduction(max : rmax))
  {
    std::vector<double> pold(static_cast<std::size_t>(n) + 1), D(pold), N(pold), B(pold), P(pold);
    ZEFRIN_OMP(omp for schedule(static))
    for (int i = 1; i <= nc; ++i) {
      if (f.iwet(i) == 0) {
        s.dzb(i) = 0.0f;
        for (int k = 1; k <= n; ++k) s.dzbk(i, k) = 0.0f;
        continue;
      }
      const auto dbl = [](float x) { return static_cast<double>(x); };
      const double d = dbl(s.db(i, 1)), d1 = dbl(s.db1(i, 1));
      // Material left below a rising interface has the old mixing-layer composition; a falling one digs
      // into layer 2.
      const bool rises = s.dzb(i) - s.db(i, 1) + s.db1(i, 1) >= 0.0f;
      double sumN = 0.0, sumB = 0.0;
      for (int k = 1; k <= n; ++k) {
        const std::size_t q = static_cast<std::size_t>(k);
        const float X = rises ? s.pbk1(i, k) : s.pbk(i, k, 2);
        s.pbkexch(i, k) = X;
        const double a = static_cast<double>(s.alphat(i)) * static_cast<double>(s.wsfall(k));
        const double G = static_cast<double>(s.Ctkstar(i, k)) / std::max(static_cast<double>(s.pbk(i, k, 1)), 1.0e-20);
        D[q] = d * bed + Tm * a * G;
        const double M = d1 * dbl(s.pbk1(i, k)) + (d - d1) * dbl(X);
        N[q] = Tm * (d * dbl(s.Sb(i, k)) + (d * dbl(s.Ctk(i, k)) - G * M) * a);
        B[q] = Tm * a * G * dbl(X);
        sumN += N[q] / D[q];
        sumB += B[q] / D[q];
      }
      const double dz = sumN / (1.0 - sumB);
      s.dzb(i) = static_cast<float>(dz);
      const double e = dz - d + d1;
      double sum = 0.0;
      for (int k = 1; k <= n; ++k) {
        const std::size_t q = static_cast<std::size_t>(k);
        const double dzk = (dz * B[q] + N[q]) / D[q];
        s.dzbk(i, k) = static_cast<float>(dzk);
        pold[q] = s.pbk(i, k, 1);
        const double pnew = (d1 * dbl(s.pbk1(i, k)) + dzk - dbl(s.pbkexch(i, k)) * e) / d;
        P[q] = 0.5 * pnew + 0.5 * pold[q];
        sum += std::max(P[q], 1.0e-20);
      }
      float r = 0.0f;
      for (int k = 1; k <= n; ++k) {
        const std::size_t q = static_cast<std::size_t>(k);
        s.pbk(i, k, 1) = static_cast<float>(P[q] / sum);
        r = std::max(r, static_cast<float>(std::fabs(static_cast<double>(s.pbk(i, k, 1)) - pold[q])));
      }
      rmax = std::max(rmax, r);
    }
  }
  s.rnormcomp = std::max(s.rnormcomp, rmax);
}

namespace {

// One cell's cell_stack below the mixing layer while it is rebuilt: thickness t(l) and fractions p(k, l).
struct cell_stack {
  std::vector<float> t;
  std::vector<float> p;
  int n = 0;
  float& frac(int k, int l) { return p[static_cast<std::size_t>((l - 1) * n + (k - 1))]; }
  float& thick(int l) { return t[static_cast<std::size_t>(l - 1)]; }
  void copy_layer(int to, int from) {
    thick(to) = thick(from);
    for (int k = 1; k <= n; ++k) frac(k, to) = frac(k, from);
  }
};

// Layer 3 merged into layer 2 (class volumes kept) and the layers below moved up one: a thick bottom layer
// is split in two halves, a thin one repeated (the bed beneath supplies more of its material).
void pull_up(cell_stack& c, int nl, float dbmax) {
  const float t2 = c.thick(2), t3 = c.thick(3);
  for (int k = 1; k <= c.n; ++k) c.frac(k, 2) = (t2 * c.frac(k, 2) + t3 * c.frac(k, 3)) / (t2 + t3);
  c.thick(2) = t2 + t3;
  const float bottom = c.thick(nl);
  if (bottom >= dbmax) {
    for (int l = 3; l <= nl - 2; ++l) c.copy_layer(l, l + 1);
    c.copy_layer(nl - 1, nl);
    c.thick(nl - 1) = c.thick(nl) = 0.5f * bottom;
  } else {
    for (int l = 3; l <= nl - 1; ++l) c.copy_layer(l, l + 1);
  }
}

}  // namespace

void bedgrad() {
  sed_def_t& s = sed_def;
  const flow_def_t& f = flow_def;
  const int nc = geo_def.ncells, n = s.nsed, nl = s.nlay;
  const float dbmin = s.dbmin, dbmax = s.dbmax;
  // A cell reads and writes only its own rows.
  ZEFRIN_OMP(omp parallel)
  {
    cell_stack c;
    c.n = n;
    c.t.resize(static_cast<std::size_t>(nl));
    c.p.resize(static_cast<std::size_t>(nl) * static_cast<std::size_t>(n));
    ZEFRIN_OMP(omp for schedule(static))
    for (int i = 1; i <= nc; ++i) {
      if (f.iwet(i) == 0) {
        for (int l = 1; l <= nl; ++l) s.db(i, l) = s.db1(i, l);
        continue;
      }
      for (int l = 2; l <= nl; ++l) {
        c.thick(l) = s.db1(i, l);
        for (int k = 1; k <= n; ++k) c.frac(k, l) = s.pbk(i, k, l);
      }
      // Rise of the bottom of the mixing layer: positive leaves material below it, negative digs into
      // layer 2. Erosion through the whole of layer 2 first merges the layers beneath into it.
      const float S = s.dzb(i) - s.db(i, 1) + s.db1(i, 1);
      for (int guard = 0; c.thick(2) + S <= 0.0f && guard < 4 * nl; ++guard) pull_up(c, nl, dbmax);
      const float t2old = c.thick(2);
      const float t2 = t2old + S;
      if (t2 > 0.0f) {
        for (int k = 1; k <= n; ++k) c.frac(k, 2) = (t2old * c.frac(k, 2) + S * s.pbkexch(i, k)) / t2;
      }
      c.thick(2) = t2;
      if (t2 >= dbmin && t2 <= dbmax) {
        // within limits: the layers below stay
      } else if (t2 > dbmax) {
        // Split layer 2 and merge the two bottom layers, so the count stays nl.
        const float tb = c.thick(nl), tb1 = c.thick(nl - 1);
        for (int k = 1; k <= n; ++k) c.frac(k, nl) = (tb * c.frac(k, nl) + tb1 * c.frac(k, nl - 1)) / (tb + tb1);
        c.thick(nl) = tb + tb1;
        for (int l = nl - 1; l >= 4; --l) c.copy_layer(l, l - 1);
        for (int k = 1; k <= n; ++k) c.frac(k, 3) = c.frac(k, 2);
        if (S > dbmin) {
          c.thick(2) = S;
          c.thick(3) = t2old;
        } else {
          c.thick(2) = c.thick(3) = 0.5f * t2;
        }
      } else {
        pull_up(c, nl, dbmax);
      }
      for (int l = 2; l <= nl; ++l) {
        s.db(i, l) = c.thick(l);
        for (int k = 1; k <= n; ++k) s.pbk(i, k, l) = c.frac(k, l);
      }
    }
  }
}

}  // namespace zefrin
