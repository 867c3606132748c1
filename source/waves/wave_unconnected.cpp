// Wave-model routines that no run calls (see wave_unconnected.h).
#include "waves/wave_unconnected.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "utilities/fortran_format.h"
#include "utilities/math_const.h"
#include "waves/wave_def.h"
#include "waves/wave_lib.h"

namespace zefrin::wave_lib {

// Works out wave dissipation forces and their gradients on 1-based grids, and formats an elapsed
// time. dissip turns height, period and depth into a force along each row's direction, then
// smooths the column; dfds differentiates whole force fields, so every column must be finished
// before it runs. The routines share no state and use what the caller passes in.
void dissip(int icol, const dissip_view& v) {
  const int nyl = v.nyl;
  if (nyl < 3) return;
  const array2<float>& d = *v.depth;
  for (int j = 2; j <= nyl - 1; ++j) {
    float hbar = (d(icol, j - 1) + d(icol, j) + d(icol, j + 1)) / 3.0f;
    // Dry neighbours can pull the mean to zero or below: depths -1.5, 0.5, 0.4 average -0.2, so
    // the cell's own 0.5 is used and sinh below does not get a zero argument.
    if (hbar <= 0.001f) hbar = d(icol, j);
    float g = 0.0f;
    const float dir = (*v.dirrow)(j);
    if (d(icol, j) > 0.001f) {
      // Rounds to the nearest bin, bin 1 lying one width above -90 degrees: with 5-degree bins,
      // direction 0 gives 85 / 5 + 1.5 = 18.5, so bin 18.
      int b = static_cast<int>((dir + halfpi_f - v.dtheta) / v.dtheta + 1.5f);
      b = std::clamp(b, v.idir1, v.ndir);
      const float k = v.wavenumber(b);
      const float h = (*v.hwav)(icol, j);
      g = halfpi_f * h * h / (*v.period)(icol, j) / k *
          (0.125f + 0.25f * k * hbar / std::sinh(std::min(2.0f * k * hbar, 10.0f)));
    }
    const float gx = std::cos(dir) * g, gy = std::sin(dir) * g;
    if (v.iview_pass < view_pass_second) {
      (*v.fdx)(icol, j) = gx;
      (*v.fdy)(icol, j) = gy;
    } else {
      (*v.fdx)(icol, j) += gx;
      (*v.fdy)(icol, j) += gy;
    }
  }
  for (array2<float>* f : {v.fdx, v.fdy}) {
    array2<float>& a = *f;
    a(icol, 1) = a(icol, 2);
    a(icol, nyl) = a(icol, nyl - 1);
    // The copy keeps smoothed rows out of the next row's mean; its element 0 is unused so that
    // indices match the rows.
    std::vector<float> old(static_cast<std::size_t>(nyl) + 1);
    for (int j = 1; j <= nyl; ++j) old[static_cast<std::size_t>(j)] = a(icol, j);
    for (int j = 2; j <= nyl - 1; ++j) {
      const auto u = static_cast<std::size_t>(j);
      a(icol, j) = (old[u - 1] + old[u] + old[u + 1]) / 3.0f;
    }
  }
}

namespace {

// Derivative along one axis of values s(1..n) with cell widths w(1..n).
float along(int i, int n, const std::function<float(int)>& s, const array1<float>& w) {
  if (n < 3) return 0.0f;
  if (i == 1) return (-3.0f * s(1) + 4.0f * s(2) - s(3)) / (w(1) + w(2));
  if (i == n) return (3.0f * s(n) - 4.0f * s(n - 1) + s(n - 2)) / (w(n) + w(n - 1));
  // The divisor is the distance between the centres of the two neighbours: widths 10, 20, 30 give
  // 20 + 20 = 40.
  return (s(i + 1) - s(i - 1)) / (w(i) + (w(i - 1) + w(i + 1)) / 2.0f);
}

}  // namespace

dfds_result dfds(int nxl, int nyl, const array1<float>& dx, const array1<float>& dy, const array2<float>& fdx,
                 const array2<float>& fdy, int iview_pass) {
  dfds_result r;
  for (array2<float>* a : {&r.dfxdx, &r.dfxdy, &r.dfydx, &r.dfydy}) a->allocate(nxl, nyl);
  for (int j = 1; j <= nyl; ++j) {
    for (int i = 1; i <= nxl; ++i) {
      r.dfxdx(i, j) = along(i, nxl, [&](int q) { return fdx(q, j); }, dx);
      r.dfydx(i, j) = along(i, nxl, [&](int q) { return fdy(q, j); }, dx);
      r.dfxdy(i, j) = along(j, nyl, [&](int q) { return fdx(i, q); }, dy);
      r.dfydy(i, j) = along(j, nyl, [&](int q) { return fdy(i, q); }, dy);
    }
  }
  if (iview_pass == view_pass_first) {
    for (array2<float>* a : {&r.dfxdx, &r.dfxdy, &r.dfydx, &r.dfydy}) {
      // Each cell takes its value from the opposite one, which may already be overwritten, hence
      // the full copy.
      array2<float> old("dfds.old");
      old = *a;
      for (int j = 1; j <= nyl; ++j)
        for (int i = 1; i <= nxl; ++i) (*a)(i, j) = -old(nxl + 1 - i, nyl + 1 - j);
    }
  }
  return r;
}

std::string running_time(float t0, float t1) {
  const float e = t1 - t0;
  // The casts cut off fractions: 3725.5 seconds give 1 h, 2 m and 5.5 s.
  const int h = static_cast<int>(e / 3600.0f);
  const int m = static_cast<int>((e - 3600.0f * static_cast<float>(h)) / 60.0f);
  const float s = e - 3600.0f * static_cast<float>(h) - 60.0f * static_cast<float>(m);
  const std::string line = " CPU-TIME= " + ffmt::i(h, 4) + "h" + ffmt::i(m, 2) + "m" + ffmt::f(s, 10, 7) + "s";
  console_line(line);
  return line;
}

}  // namespace zefrin::wave_lib
