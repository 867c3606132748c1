/*
 * Smooths float series in place, averages and rotates vectors, and fits principal axes to points.
 * Directions wrap around, so amplitude/direction series are split into cosine and sine components,
 * which are smoothed or averaged and then recombined. The box smoother repeats the general
 * convolution, while the moving average has its own loop with a shrinking window. No state is kept
 * between calls.
 */
#include "utilities/series_lib.h"

#include <algorithm>
#include <cmath>

#include "utilities/math_const.h"
#include "utilities/zefrin_omp.h"

namespace zefrin {

namespace {
}

bool isnankind(float x) { return std::isnan(x); }
bool isnansingle(float x) { return std::isnan(x); }
bool isnandouble(double x) { return std::isnan(x); }

void moving_average(int npass, int& nwin, int n, array1<float>& x) {
  // Done before the empty-series return, so the caller's nwin is updated even then: 4 becomes 5.
  if (nwin % 2 == 0) nwin = nwin + 1;
  const int d = (nwin - 1) / 2;
  if (n < 1) return;
  array1<float> y("moving_average.y");
  y.allocate(n);
  for (int pass = 1; pass <= npass; ++pass) {
    for (int j = 1; j <= n; ++j) {
      // The half-width is cut to the nearer end: with n = 10 and d = 2, j = 2 gives m = 1, the
      // mean of x(1..3).
      const int m = std::min({j - 1, n - j, d});
      float s = 0.0f;
      for (int k = j - m; k <= j + m; ++k) s += x(k);
      y(j) = s / static_cast<float>(2 * m + 1);
    }
    // Copied back only after the whole pass, so no mean mixes old and new values.
    for (int j = 1; j <= n; ++j) x(j) = y(j);
  }
}

void smoothampdir(int npass, int& nwin, int n, array1<float>& amp, array1<float>& dir) {
  if (n < 1) {
    if (nwin % 2 == 0) nwin = nwin + 1;
    return;
  }
  array1<float> xc("smoothampdir.xc"), xs("smoothampdir.xs");
  xc.allocate(n);
  xs.allocate(n);
  for (int j = 1; j <= n; ++j) {
    xc(j) = amp(j) * std::cos(dir(j));
    xs(j) = amp(j) * std::sin(dir(j));
  }
  moving_average(npass, nwin, n, xc);
  moving_average(npass, nwin, n, xs);
  for (int j = 1; j <= n; ++j) {
    // A negative amplitude comes back positive, with its direction turned by pi.
    amp(j) = std::sqrt(xc(j) * xc(j) + xs(j) * xs(j));
    dir(j) = std::atan2(xs(j), xc(j));
  }
}

void conv1d(int nk, const array1<float>& kernel, int n, array1<float>& x) {
  if (nk < 1 || n < 1) return;
  const int nw = nk + n - 1;
  array1<float> w("conv1d.w");
  w.allocate(nw);
  for (int i = 1; i <= nw; ++i) {
    // Keeps i - j + 1 within 1..n: for nk = 3 and n = 5, i = 7 uses only kernel(3) and x(5).
    const int jlo = std::max(1, i - n + 1);
    const int jhi = std::min(nk, i);
    float num = 0.0f;
    float den = 0.0f;
    for (int j = jlo; j <= jhi; ++j) {
      num += kernel(j) * x(i - j + 1);
      den += kernel(j);
    }
    // A kernel part that sums to zero (a difference kernel) is applied as it is.
    w(i) = den != 0.0f ? num / den : num;
  }
  // An even kernel has no middle value: nk = 4 gives off = 2, so x(k) draws on x(k-1) to x(k+2).
  const int off = (nk % 2 == 1) ? (nk - 1) / 2 : nk / 2;
  for (int k = 1; k <= n; ++k) x(k) = w(k + off);
}

void smooth1d(int npass, int nwin, int n, array1<float>& x) {
  if (nwin < 1) return;
  array1<float> kernel("smooth1d.kernel");
  kernel.allocate(nwin);
  // The end values do change here: with nwin = 3, x(1) becomes the mean of x(1) and x(2).
  kernel = 1.0f / static_cast<float>(nwin);
  for (int pass = 1; pass <= npass; ++pass) conv1d(nwin, kernel, n, x);
}

void avgampdir(int n, const array1<float>& amp, const array1<float>& dir, float& ampm, float& dirm) {
  if (n < 1) {
    ampm = 0.0f;
    dirm = 0.0f;
    return;
  }
  float c = 0.0f;
  float s = 0.0f;
  for (int j = 1; j <= n; ++j) {
    c += amp(j) * std::cos(dir(j)) / static_cast<float>(n);
    s += amp(j) * std::sin(dir(j)) / static_cast<float>(n);
  }
  ampm = std::sqrt(c * c + s * s);
  dirm = std::atan2(s, c);
  // atan2 returns -pi to pi, so -pi/2 becomes 3 pi/2.
  if (dirm < 0.0f) dirm += twopi_f;
  if (dirm > twopi_f) dirm -= twopi_f;
}

void rotate_vector(int, int n, float angle, array1<float>& vx, array1<float>& vy) {
  if (std::fabs(angle) < 1e-4f) return;
  const float a = angle * deg2rad_f;
  const float cs = std::cos(a);
  const float sn = std::sin(a);
  auto x = vx.view();
  auto y = vy.view();
  ZEFRIN_OMP(omp parallel for schedule(static))
  for (int k = 1; k <= n; ++k) {
    // Both old components are needed for both results: at 90 degrees (1, 0) becomes (0, -1).
    const float x0 = x(k);
    const float y0 = y(k);
    x(k) = cs * x0 + sn * y0;
    y(k) = cs * y0 - sn * x0;
  }
}

void pca(int, int n, const array1<float>& x, const array1<float>& y, float& theta1, float& theta2, float& lambda1,
         float& lambda2, float& r) {
  if (n < 2) {
    theta1 = theta2 = lambda1 = lambda2 = r = 0.0f;
    return;
  }
  float mx = 0.0f;
  float my = 0.0f;
  for (int j = 1; j <= n; ++j) {
    mx += x(j);
    my += y(j);
  }
  mx /= static_cast<float>(n);
  my /= static_cast<float>(n);
  float sxx = 0.0f, syy = 0.0f, sxy = 0.0f;
  for (int j = 1; j <= n; ++j) {
    const float dx = x(j) - mx;
    const float dy = y(j) - my;
    sxx += dx * dx;
    syy += dy * dy;
    sxy += dx * dy;
  }
  const float nm1 = static_cast<float>(n - 1);
  sxx /= nm1;
  syy /= nm1;
  sxy /= nm1;
  // The two-argument form picks the axis of larger variance: sxx = 1, syy = 4, sxy = 0 gives pi/2,
  // with lambda1 = 4.
  theta1 = 0.5f * std::atan2(2.0f * sxy, sxx - syy);
  theta2 = theta1 + pi_f;
  const float d = std::sqrt((sxx - syy) * (sxx - syy) + 4.0f * sxy * sxy);
  lambda1 = 0.5f * (sxx + syy + d);
  lambda2 = 0.5f * (sxx + syy - d);
  const float den = std::sqrt(sxx) * std::sqrt(syy);
  r = den > 0.0f ? sxy / den : 0.0f;
}

}  // namespace zefrin
