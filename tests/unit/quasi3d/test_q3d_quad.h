// Reference integrals for the profile tests: composite 20-point Gauss-Legendre in double over [0, 1],
// with intervals graded geometrically towards both ends so that the logarithmic layers at the bed and
// under the surface are integrated to far better than the tests' tolerance. Nodes are computed here by
// Newton's method on the Legendre polynomial, not taken from the code under test.
#pragma once

#include <cmath>
#include <functional>
#include <utility>
#include <vector>

namespace zefrin {

struct test_quad_node {
  double x, w;
};

inline std::vector<test_quad_node> test_gauss_legendre(int n) {
  std::vector<test_quad_node> r;
  for (int i = 1; i <= n; ++i) {
    double x = std::cos(M_PI * (i - 0.25) / (n + 0.5));
    double dp = 0.0;
    for (int it = 0; it < 100; ++it) {
      double p0 = 1.0, p1 = x;
      for (int k = 2; k <= n; ++k) {
        const double p2 = ((2.0 * k - 1.0) * x * p1 - (k - 1.0) * p0) / k;
        p0 = p1;
        p1 = p2;
      }
      dp = n * (x * p1 - p0) / (x * x - 1.0);
      const double dx = p1 / dp;
      x -= dx;
      if (std::fabs(dx) < 1e-16) break;
    }
    r.push_back({x, 2.0 / ((1.0 - x * x) * dp * dp)});
  }
  return r;
}

// Nodes and weights on [0, 1 - top]: geometric intervals from 1e-14 up to 0.1, uniform tenths in the
// middle, and geometric intervals down to 1 - top near the surface (top = 0 closes the interval; the
// integrals leave out the last 1e-13, where 1 - sigma is no longer resolved in double).
inline std::vector<test_quad_node> test_unit_nodes(double top = 0.0) {
  std::vector<double> b{0.0};
  for (int e = -14; e <= -1; ++e) b.push_back(std::pow(10.0, e));
  for (int k = 2; k <= 9; ++k) b.push_back(0.1 * k);
  for (int e = -1; std::pow(10.0, e - 1) >= top && e >= -13; --e) b.push_back(1.0 - std::pow(10.0, e - 1));
  if (top == 0.0) b.push_back(1.0);
  const std::vector<test_quad_node> gl = test_gauss_legendre(20);
  std::vector<test_quad_node> r;
  for (std::size_t i = 0; i + 1 < b.size(); ++i) {
    const double a = b[i], c = b[i + 1];
    for (const test_quad_node& g : gl) r.push_back({a + 0.5 * (c - a) * (g.x + 1.0), 0.5 * (c - a) * g.w});
  }
  return r;
}

inline double test_integrate(const std::function<double(double)>& f, double top = 1.0e-13) {
  double s = 0.0;
  for (const test_quad_node& q : test_unit_nodes(top)) s += q.w * f(q.x);
  return s;
}

}  // namespace zefrin
