// Linear dispersion on a current and the kinematics of a column segment: intrinsic frequencies and
// wavenumbers of the cells, phase and group speeds at the cell corners, and the per-cell quantities the
// breaking step needs.
#include <algorithm>
#include <cmath>

#include "utilities/math_const.h"
#include "utilities/zefrin_omp.h"
#include "waves/wave_column.h"
#include "waves/wave_column_work.h"
#include "waves/wave_def.h"

namespace zefrin::wave_lib {

namespace {
constexpr float g = wave_const::gravity;
const float sinh_10 = std::sinh(10.0f);

// Phase and group speed of wavenumber k at depth h without a current, sigma from the dispersion relation.
// tanh(kh) and sinh(2kh) come from one exponential while 2kh is below the cap of 10.
void still_water_speeds(float k, float h, float& c, float& cg, float& sigma) {
  const float kh = k * h;
  float th, sh2;
  if (kh <= 5.0f) {
    const float em = std::expm1(2.0f * kh);
    th = em / (em + 2.0f);
    sh2 = 0.5f * em * (em + 2.0f) / (em + 1.0f);
  } else {
    th = std::tanh(std::min(kh, 10.0f));
    sh2 = sinh_10;
  }
  sigma = std::sqrt(g * k * th);
  c = sigma / k;
  cg = c * (0.5f + kh / sh2);
}
}  // namespace

bool land_ahead(int i, int j) {
  const wave_def_t& w = wave_def;
  return i < w.imax && w.dtot(i, j) > 0.0f && w.dtot(i + 1, j) <= 0.0f;
}

void wccg(float theta, float h, float u, float v, float omega, float& c, float& cg, float& sigma, float& k) {
  const float umag = std::sqrt(u * u + v * v);
  // Current along the wave; without a current no trigonometry is needed.
  const float u_th = (u == 0.0f && v == 0.0f) ? 0.0f : u * std::cos(theta) + v * std::sin(theta);

  // Explicit start without a current: exact to a few tenths of a per cent and a closed formula.
  const float x = omega * std::sqrt(h / g);
  const float kh0 = x * x / std::pow(1.0f - std::exp(-(x * x * std::sqrt(x))), 0.4f);
  const float k0 = kh0 / h;

  bool failed = false;
  float kk = k0;
  const float ca = umag >= 0.01f ? std::cos(theta - std::atan2(v, u)) : 0.0f;
  if (umag >= 0.01f && std::fabs(ca) >= 0.5f) {
    bool converged = false;
    for (int it = 1; it <= 40; ++it) {
      const float q = std::min(kk * h, 10.0f);
      const float dop = kk * umag * ca - omega;
      const float fk = dop * dop - g * kk * std::tanh(q);
      const float ch = std::cosh(q);
      const float dfk = 2.0f * dop * u_th - g * std::tanh(q) - g * kk * h / (ch * ch);
      if (std::fabs(dfk) < 1e-10f) break;
      const float knew = kk - fk / dfk;
      if (std::fabs(knew - kk) / knew < 1e-5f) {
        kk = knew;
        converged = true;
        break;
      }
      kk = knew;
      if (std::fabs(kk * h) >= 30.0f || kk * h <= 0.0f) break;
    }
    failed = !converged;
  }
  if (!failed && kk >= 1e-5f) {
    still_water_speeds(kk, h, c, cg, sigma);
    if (cg + u_th > 0.0f) {
      k = kk;
      return;
    }
  }
  // No usable root, or the current blocks the wave: the current is ignored.
  k = k0;
  sigma = omega;
  c = omega / k0;
  cg = c * (0.5f + kh0 / (kh0 <= 5.0f ? std::sinh(2.0f * kh0) : sinh_10));
}

// The wave of every bin d1..d2 at one point: without a current the direction does not enter, and one
// solve serves all bins (with the same bits as a solve per bin).
template <class Store>
void wccg_bins(int d1, int d2, float h, float u, float v, float omega, Store store) {
  const wave_def_t& w = wave_def;
  float c, cg, sig, k;
  if (u == 0.0f && v == 0.0f) {
    wccg(w.theta(d1), h, u, v, omega, c, cg, sig, k);
    for (int d = d1; d <= d2; ++d) store(d, c, cg, sig, k);
    return;
  }
  for (int d = d1; d <= d2; ++d) {
    wccg(w.theta(d), h, u, v, omega, c, cg, sig, k);
    store(d, c, cg, sig, k);
  }
}

void sgma(const column_work& cw, int i, int j1, int j2, int n) {
  wave_def_t& w = wave_def;
  const float omega = twopi_f * w.freq(n);
  const int d1 = w.idir1, d2 = w.ndir;
  // Rows are independent; every row writes its own entries.
  ZEFRIN_OMP(omp parallel for schedule(static) if (j2 - j1 >= 64 && !omp_in_parallel()))
  for (int j = j1; j <= j2; ++j) {
    const float h = std::max(0.01f, w.dtot(i, j));
    wccg_bins(d1, d2, h, w.ucur_loc(i, j), w.vcur_loc(i, j), omega, [&](int d, float, float, float sig, float k) {
      cw.sig_cur(j, d) = sig;
      w.wnum(j, n, d) = k;
    });
    if (i == 1) {
      for (int d = d1; d <= d2; ++d) cw.sig_prev(j, d) = cw.sig_cur(j, d);
    } else {
      const float hp = std::max(0.01f, w.dtot(i - 1, j));
      wccg_bins(d1, d2, hp, w.ucur_loc(i - 1, j), w.vcur_loc(i - 1, j), omega,
                [&](int d, float, float, float sig, float) { cw.sig_prev(j, d) = sig; });
    }
  }
}

void veloc(const column_work& cw, int i, int j1, int j2, float f) {
  wave_def_t& w = wave_def;
  const float omega = twopi_f * f;
  const int d1 = w.idir1, d2 = w.ndir;

  // Corner speeds: corner rows j1..j2+1 (offset r), corner columns i and i+1 (slots 1, 2).
  ZEFRIN_OMP(omp parallel for schedule(static) if (j2 - j1 >= 64 && !omp_in_parallel()))
  for (int jc = j1; jc <= j2 + 1; ++jc) {
    const int r = jc - j1;
    for (int slot = 1; slot <= 2; ++slot) {
      const int ic = i + slot - 1;
      const float h = std::max(0.01f, w.dtot2(ic, jc));
      wccg_bins(d1, d2, h, w.ucur_cor(ic, jc), w.vcur_cor(ic, jc), omega, [&](int d, float c, float cg, float, float) {
        cw.cph_cor(r, slot, d) = c;
        cw.cg_cor(r, slot, d) = cg;
      });
    }
  }

  // Per cell, for the breaking step: the wave of the previous column's period and mean direction.
  ZEFRIN_OMP(omp parallel for schedule(static) if (j2 - j1 >= 64 && !omp_in_parallel()))
  for (int j = j1; j <= j2; ++j) {
    const int jj = j - j1 + 1;
    float t;
    if (i >= 2) {
      t = w.per_wav(i - 1, j);
    } else {
      t = w.depmax1 < 0.01f ? 1.0f : w.tp_pass;  // a dry first column has no period of its own
    }
    const bool wall = land_ahead(i, j);
    float c1 = std::max(0.01f, w.dtot2(i, j)), c2 = std::max(0.01f, w.dtot2(i + 1, j));
    float c3 = std::max(0.01f, w.dtot2(i, j + 1)), c4 = std::max(0.01f, w.dtot2(i + 1, j + 1));
    if (wall) c2 = c4 = std::max(0.01f, w.dtot(i, j));
    float hc = (c1 + c2 + c3 + c4) / 4.0f;
    if (w.iark_on == 1 && wave_cell::beside_land(w.iactive(i, j))) hc = w.dtot(i, j);
    if (w.iarkr_on == 1 && w.dtot(i, j) > 0.01f && w.dtot(i + 1, j) <= 0.0f) hc = w.dtot(i, j);
    hc = std::max(hc, 0.01f);
    const float dm = w.dirm(j);
    float c, cg, sig, k;
    wccg(dm, hc, w.ucur_loc(i, j), w.vcur_loc(i, j), twopi_f / t, c, cg, sig, k);
    cw.sig_cell(jj) = sig;
    cw.wlen_cell(jj) = twopi_f / k;
    cw.cph_cell(jj) = c;
    cw.dep_cell(jj) = hc;
    if (w.iactive(i, j) >= wave_cell::wall_below_lee) {
      cw.slope_cell(jj) = 0.0f;
    } else {
      const float e1 = w.dtot2(i, j), e3 = w.dtot2(i, j + 1);
      const float e2 = wall ? w.dtot(i, j) : w.dtot2(i + 1, j), e4 = wall ? w.dtot(i, j) : w.dtot2(i + 1, j + 1);
      cw.slope_cell(jj) = ((e1 + e3 - e2 - e4) / (w.dx_loc(i) + w.dx_loc(i + 1))) * std::cos(dm) +
                         ((e1 + e2 - e3 - e4) / (w.dy_loc(j) + w.dy_loc(j + 1))) * std::sin(dm);
    }
  }
}

void sgma(int i, int j1, int j2, int n) { sgma(main_work(), i, j1, j2, n); }

void veloc(int i, int j1, int j2, float f) { veloc(main_work(), i, j1, j2, f); }

}  // namespace zefrin::wave_lib
