#include "interpolation/interp_lib_1d.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <string>

#include "interpolation/table_window.h"
#include "utilities/diag_lib.h"
#include "utilities/fortran_format.h"

namespace zefrin::interp_lib {

namespace {

const std::string xtab_label = "interp_linear_fit.xtab";


std::string items(std::initializer_list<float> v) {
  std::string s;
  for (float x : v) s += ffmt::es(x, 15, 7);
  return s;
}

}  // namespace

float interp1dlin(const std::array<float, 2>& x, const std::array<float, 2>& y, float xp) {
  // Two points at one abscissa: the step takes the second value from there on.
  if (x[1] == x[0]) return xp < x[0] ? y[0] : y[1];
  float t = (xp - x[0]) / (x[1] - x[0]);
  t = std::min(t, 1.0f);
  t = std::max(t, 0.0f);
  return (1.0f - t) * y[0] + t * y[1];
}

float interp1dquad(const std::array<float, 3>& x, const std::array<float, 3>& y, float xp) {
  if (xp <= x[0]) return y[0];
  if (xp >= x[2]) return y[2];
  // A repeated middle abscissa leaves no quadratic: the line through the outer points.
  if (x[1] == x[0] || x[1] == x[2]) return interp1dlin({x[0], x[2]}, {y[0], y[2]}, xp);
  // Newton's form of the quadratic through the three points.
  const float d1 = (y[1] - y[0]) / (x[1] - x[0]);
  const float d2 = ((y[2] - y[1]) / (x[2] - x[1]) - d1) / (x[2] - x[0]);
  return y[0] + d1 * (xp - x[0]) + d2 * (xp - x[0]) * (xp - x[1]);
}

void interp_linear_fit(int n, const float* xtab, float x, int& istart, float& w1, float& w2) {
  if (n < 2)
    diag_lib::diag_console_stop({"ERROR: Interpolation table has fewer than two points", "  Points: " + std::to_string(n)});
  const view1<const float> xt = table_window::table(xtab, n, xtab_label);

  if (x < xt(1)) {
    istart = 1;
    w1 = 1.0f;
    w2 = 0.0f;
    return;
  }
  if (x > xt(n)) {
    istart = n - 1;
    w1 = 0.0f;
    w2 = 1.0f;
    return;
  }

  bool found = false;
  if (istart >= 1 && istart <= n - 1) {
    istart = table_window::walk(xt, istart, n - 1, 1, x, found);
  } else {
    // No usable hint: bisection for the last window start not beyond x.
    istart = table_window::bisect(xt, n - 1, x);
    found = table_window::brackets(xt, istart, 1, x);
  }
  if (!found)
    diag_lib::diag_console_stop({"ERROR: Problem calculating starting location in plagr_fit", "  Using Bisection search"});

  const int i = istart;
  const float span = xt(i + 1) - xt(i);
  float t = span != 0.0f ? (x - xt(i)) / span : 0.0f;
  t = std::max(std::min(t, 1.0f), 0.0f);
  w2 = t;
  w1 = 1.0f - t;
}

void interp_coef_quad(float xi, float yi, const std::array<float, 4>& xq, const std::array<float, 4>& yq,
                      std::array<float, 4>& w) {
  const float xmin = std::min({xq[0], xq[1], xq[2], xq[3]}), xmax = std::max({xq[0], xq[1], xq[2], xq[3]});
  const float ymin = std::min({yq[0], yq[1], yq[2], yq[3]}), ymax = std::max({yq[0], yq[1], yq[2], yq[3]});
  // A quadrilateral without extent along an axis: that axis does not separate the corners.
  const float xr = xmax - xmin, yr = ymax - ymin;
  const float xp = xr > 0.0f ? (xi - xmin) / xr : 0.0f;
  const float yp = yr > 0.0f ? (yi - ymin) / yr : 0.0f;
  float wsum = 0.0f;
  for (std::size_t k = 0; k < 4; ++k) {
    const float xn = xr > 0.0f ? (xq[k] - xmin) / xr : 0.0f;
    const float yn = yr > 0.0f ? (yq[k] - ymin) / yr : 0.0f;
    const float d = std::sqrt((xn - xp) * (xn - xp) + (yn - yp) * (yn - yp));
    w[k] = 1.0f / std::max(d, 1.0e-6f);
    wsum += w[k];
  }
  for (std::size_t k = 0; k < 4; ++k) w[k] = w[k] / wsum;
  const float check = w[0] + w[1] + w[2] + w[3];
  // Written so that a weight that is not a number fails the test too.
  if (!(std::fabs(check - 1.0f) <= 1.0e-4f))
    diag_lib::diag_console_stop({"ERROR: Problem calculating quadrilateral interpolation coefficients",
                  "w(1:4) = " + items({w[0], w[1], w[2], w[3]}), "wsum = " + items({check}),
                  "xq(1:4) = " + items({xq[0], xq[1], xq[2], xq[3]}),
                  "yq(1:4) = " + items({yq[0], yq[1], yq[2], yq[3]}), "xi = " + items({xi}), "yi = " + items({yi}),
                  "  Press any key to continue."});
}

}  // namespace zefrin::interp_lib
