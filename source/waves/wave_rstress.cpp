// RSTRESS: the wave forcing fx_wav, fy_wav (per unit density) from the radiation-stress gradients of a
// pass, capped next to dry land; in the two-sided view mode the first view's forcing is turned into the
// frame of the second and the two are added. The radiation-stress block of the output file follows.
#include <algorithm>
#include <cmath>
#include <string>

#include "utilities/diag_lib.h"
#include "utilities/math_const.h"
#include "waves/wave_def.h"
#include "waves/wave_lib.h"

namespace zefrin::wave_lib {

namespace {

// Derivative of S along one axis at index k of n cells of widths w: one-sided second order at the ends,
// centred inside, over the distance between the neighbours' centres.
template <class S, class W>
float derivative(const S& s, const W& w, int k, int n) {
  if (n < 2) return 0.0f;
  if (n == 2) return (s(2) - s(1)) / (0.5f * (w(1) + w(2)));
  if (k == 1) return (-3.0f * s(1) + 4.0f * s(2) - s(3)) / (w(1) + w(2));
  if (k == n) return (3.0f * s(n) - 4.0f * s(n - 1) + s(n - 2)) / (w(n) + w(n - 1));
  return (s(k + 1) - s(k - 1)) / (w(k) + 0.5f * (w(k - 1) + w(k + 1)));
}

// Surface roller: the energy that breaking hands to the roller is carried along the march with the phase
// celerity, loses a share per unit time, and adds its momentum to the stresses. wkl holds the celerity
// afterwards. R is negative where a roller exists (the breaking dissipation is negative), so subtracting
// it raises the stresses.
void roller() {
  wave_def_t& w = wave_def;
  const int nx = w.imax, ny = w.jmax;
  const array2<float>& d = w.dtot;
  const float g = wave_const::gravity, roll = static_cast<float>(w.iroll);
  array2<float>& c = w.wkl;
#pragma omp parallel for schedule(static)
  for (int j = 1; j <= ny; ++j)
    for (int i = 1; i <= nx; ++i)
      c(i, j) = std::min(twopi_f / (w.per_wav(i, j) + 1.0e-10f) / (c(i, j) + 1.0e-10f),
                         std::sqrt(g * std::max(d(i, j), 0.01f)));

  array2<float> r{"rstress.roller"};
  r.allocate(nx, ny);
  r.fill(0.0f);
  auto th = [&w](int i, int j) { return w.dir_wav(i, j) * deg2rad_f; };
  // Column i + 1 takes only column i: the columns go in order, the rows of one column need no order.
  for (int i = 1; i <= nx - 1; ++i) {
    if (ny < 3) break;
    for (int j = 2; j <= ny - 1; ++j) {
      if (d(i, j) < 0.01f || w.hgt_pass(i, j) < 0.01f) continue;
      const float dy = w.dy_loc(j) + 0.5f * (w.dy_loc(j - 1) + w.dy_loc(j + 1));
      float q = -((std::sin(th(i, j + 1)) * c(i, j + 1) * r(i, j + 1) -
                   std::sin(th(i, j - 1)) * c(i, j - 1) * r(i, j - 1)) / dy +
                  g * 0.025f * roll * r(i, j) / c(i, j)) +
                0.25f * roll * w.diss_wav(i + 1, j);
      if (w.dx_loc(i) > 10.0f) {
        // On coarse columns a roller grows only inside breaking.
        if (w.ibr_wav(i + 1, j) == 0) q = std::max(q, -1.0e-7f);
        if (w.ibr_wav(i + 1, j - 1) * w.ibr_wav(i + 1, j + 1) == 0) q = std::max(q, -1.0e-7f);
      }
      r(i + 1, j) = (std::cos(th(i, j)) * c(i, j) * r(i, j) + q * w.dx_loc(i)) /
                    std::max(0.5f, std::cos(th(i + 1, j)) * c(i + 1, j));
    }
    r(i + 1, 1) = r(i + 1, 2);
    r(i + 1, ny) = r(i + 1, ny - 1);
  }

#pragma omp parallel for schedule(static)
  for (int j = 1; j <= ny; ++j) {
    for (int i = 1; i <= nx; ++i) {
      const float t = th(i, j), s = std::sin(t), co = std::cos(t);
      w.syy(i, j) -= s * s * r(i, j);
      w.sxy(i, j) -= s * co * r(i, j);  // the roller's flux is R along the waves: a tensor R k k / k^2
      w.sxx(i, j) -= co * co * r(i, j);
    }
  }
}

}  // namespace

void rstress() {
  wave_def_t& w = wave_def;
  const int nx = w.imax, ny = w.jmax;
  if (nx < 1 || ny < 1) return;
  if (w.ibk >= brk_out_diss && w.iroll != 0) roller();
  const array2<float>& d = w.dtot;
  // The first view's forcing, kept for the sum of the second.
  array2<float> fx_old{"rstress.fx_old"}, fy_old{"rstress.fy_old"};
  if (w.iview_pass == view_pass_second) {
    fx_old.allocate(nx, ny);
    fy_old.allocate(nx, ny);
    for (int j = 1; j <= ny; ++j)
      for (int i = 1; i <= nx; ++i) {
        fx_old(i, j) = w.fx_wav(i, j);
        fy_old(i, j) = w.fy_wav(i, j);
      }
  }
  auto dxl = [&](int i) { return w.dx_loc(i); };
  auto dyl = [&](int j) { return w.dy_loc(j); };

#pragma omp parallel for schedule(static)
  for (int j = 1; j <= ny; ++j) {
    for (int i = 1; i <= nx; ++i) {
      // Each cell writes only its own forcing and reads only the stresses: no cell depends on another's.
      if (d(i, j) < 0.01f) {
        w.fx_wav(i, j) = 0.0f;
        w.fy_wav(i, j) = 0.0f;
        continue;
      }
      const float dsxxdx = derivative([&](int k) { return w.sxx(k, j); }, dxl, i, nx);
      const float dsxydx = derivative([&](int k) { return w.sxy(k, j); }, dxl, i, nx);
      const float dsxydy = derivative([&](int k) { return w.sxy(i, k); }, dyl, j, ny);
      const float dsyydy = derivative([&](int k) { return w.syy(i, k); }, dyl, j, ny);
      float fx = -(dsxxdx + dsxydy), fy = -(dsxydx + dsyydy);
      // Beside dry land the gradient is one of the wet stresses against zero: cap it by the cell's
      // diagonal, shared among the dry neighbours (sides first, corners when no side is dry).
      auto dry = [&](int ii, int jj) {
        ii = ii < 1 ? 1 : (ii > nx ? nx : ii);
        jj = jj < 1 ? 1 : (jj > ny ? ny : jj);
        return d(ii, jj) <= 0.0f ? 1 : 0;
      };
      int n = dry(i + 1, j) + dry(i - 1, j) + dry(i, j + 1) + dry(i, j - 1);
      if (n == 0) n = dry(i + 1, j + 1) + dry(i - 1, j + 1) + dry(i + 1, j - 1) + dry(i - 1, j - 1);
      if (n >= 1) {
        const float lam = 0.0005f * std::sqrt(w.dx_loc(i) * w.dx_loc(i) + w.dy_loc(j) * w.dy_loc(j)) /
                          static_cast<float>(n) / std::sqrt(fx * fx + fy * fy + 1.0e-10f);
        if (lam < 1.0f) {
          fx *= lam;
          fy *= lam;
        }
      }
      w.fx_wav(i, j) = fx;
      w.fy_wav(i, j) = fy;
    }
  }

  if (w.iview_pass == view_pass_first) {
    // The second view runs from the opposite corner: half a turn of the field and of its vectors.
    array2<float> fx{"rstress.fx"}, fy{"rstress.fy"};
    fx.allocate(nx, ny);
    fy.allocate(nx, ny);
    for (int j = 1; j <= ny; ++j)
      for (int i = 1; i <= nx; ++i) {
        fx(i, j) = w.fx_wav(i, j);
        fy(i, j) = w.fy_wav(i, j);
      }
    for (int j = 1; j <= ny; ++j)
      for (int i = 1; i <= nx; ++i) {
        w.fx_wav(i, j) = -fx(nx + 1 - i, ny + 1 - j);
        w.fy_wav(i, j) = -fy(nx + 1 - i, ny + 1 - j);
      }
  } else if (w.iview_pass == view_pass_second) {
    for (int j = 1; j <= ny; ++j)
      for (int i = 1; i <= nx; ++i) {
        w.fx_wav(i, j) += fx_old(i, j);
        w.fy_wav(i, j) += fy_old(i, j);
      }
  }
}

void rads_block() {
  const wave_def_t& w = wave_def;
  if (!w.rads_out || w.iorvid != 0 || w.kout < 0 || w.irs <= 0 || w.iview_pass == view_pass_first) return;
  const int nig = w.turned ? w.NJ : w.NI, njg = w.turned ? w.NI : w.NJ;
  std::string s = stamp_record(false) + '\n';
  for (int jg = njg; jg >= 1; --jg) {
    for (int ig = 1; ig <= nig; ++ig) {
      int il = 0, jl = 0;
      local_of(w.imod, nig, njg, ig, jg, il, jl);
      const float fx = w.fx_wav(il, jl), fy = w.fy_wav(il, jl);
      float sx = fx, sy = fy;  // forcing in the grid's axes
      switch (w.imod) {
        case 1: sx = -fy; sy = fx; break;
        case 2: sx = -fx; sy = -fy; break;
        case 3: sx = fy; sy = -fx; break;
        default: break;
      }
      // A zero turned by a negative sign is written as 0, not "-0".
      s += ' ' + list_text(sx + 0.0f) + ' ' + list_text(sy + 0.0f);
    }
    s += '\n';
  }
  wave_write(w.rads_out, s);
  wave_flush(w.rads_out);
}

}  // namespace zefrin::wave_lib
