// Exact solutions of the dam break on a flat frictionless bed (Stoker: still water downstream; Ritter:
// dry downstream) and their cell averages.
#pragma once

#include <cmath>
#include <vector>

namespace zefrin {

struct test_dambreak {
  double g = 9.81, h0 = 1.0, h1 = 0.0, x0 = 500.0;
  double hm = 0.0, um = 0.0, shock = 0.0;  // middle state and shock speed (Stoker)

  test_dambreak(double left, double right, double grav = 9.81) : g(grav), h0(left), h1(right) {
    if (h1 <= 0.0) return;
    // Middle depth where the rarefaction's velocity 2(c0 - cm) meets the shock's Rankine-Hugoniot one.
    const double c0 = std::sqrt(g * h0);
    auto mismatch = [&](double h) {
      return 2.0 * (c0 - std::sqrt(g * h)) - (h - h1) * std::sqrt(0.5 * g * (h + h1) / (h * h1));
    };
    double lo = h1, hi = h0;
    for (int k = 0; k < 200; ++k) {
      const double mid = 0.5 * (lo + hi);
      (mismatch(mid) > 0.0 ? lo : hi) = mid;
    }
    hm = 0.5 * (lo + hi);
    um = 2.0 * (c0 - std::sqrt(g * hm));
    shock = hm * um / (hm - h1);
  }

  double depth(double x, double t) const {
    const double c0 = std::sqrt(g * h0);
    const double xi = (x - x0) / t;
    if (xi <= -c0) return h0;
    if (h1 <= 0.0) {
      if (xi >= 2.0 * c0) return 0.0;
      return (2.0 * c0 - xi) * (2.0 * c0 - xi) / (9.0 * g);
    }
    const double cm = std::sqrt(g * hm);
    if (xi <= um - cm) return (2.0 * c0 - xi) * (2.0 * c0 - xi) / (9.0 * g);
    return xi <= shock ? hm : h1;
  }

  // Mean depth over [a, b] (midpoint rule on fine sub-cells).
  double mean_depth(double a, double b, double t, int n = 400) const {
    double s = 0.0;
    for (int k = 0; k < n; ++k) s += depth(a + (b - a) * (k + 0.5) / n, t);
    return s / n;
  }
};

}  // namespace zefrin
