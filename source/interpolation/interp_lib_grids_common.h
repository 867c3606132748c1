// Pieces shared by the grid-to-grid builders (not part of the library's interface).
#pragma once

#include <algorithm>
#include <cmath>
#include <span>
#include <string>
#include <vector>

#include "interpolation/spatial_index.h"
#include "utilities/arrays.h"

namespace zefrin::interp_lib::grids_detail {

// Degrees to radians as the flow-wave transfers write it, and as pi/180 for the others.

// The builders' distance between two points, in 4 bytes.
inline float dist_k(float ax, float ay, float bx, float by) {
  const float dx = ax - bx;
  const float dy = ay - by;
  return std::sqrt(dx * dx + dy * dy + 1.0e-15f);
}

// Margin added to a candidate box: a share of the shape's own size for the tolerances of the point tests,
// and a few units in the last place of the coordinates for rounding.
inline double margin_k(double extent, double magnitude) {
  return 1.0e-3 * std::fabs(extent) + 4.0e-6 * std::fabs(magnitude) + 1.0e-6;
}

// A box around a list of points, widened by margin_k with the given share of its size.
inline box_index::item box_of(int key, std::span<const float> xs, std::span<const float> ys, double share = 1.0e-3) {
  double xlo = xs[0], xhi = xs[0], ylo = ys[0], yhi = ys[0];
  for (std::size_t k = 1; k < xs.size(); ++k) {
    xlo = std::min(xlo, static_cast<double>(xs[k]));
    xhi = std::max(xhi, static_cast<double>(xs[k]));
    ylo = std::min(ylo, static_cast<double>(ys[k]));
    yhi = std::max(yhi, static_cast<double>(ys[k]));
  }
  const double ext = std::max(xhi - xlo, yhi - ylo);
  const double mag = std::max({std::fabs(xlo), std::fabs(xhi), std::fabs(ylo), std::fabs(yhi)});
  const double m = share * ext + margin_k(0.0, mag);
  return {key, xlo - m, xhi + m, ylo - m, yhi + m};
}

// "  Percent complete: " and the share done, on the console.
void progress_line(long done, long total);

// Increasing coordinates of a column or row of centres, searched by bisection; any other order is scanned
// whole, so the rules give the same answer either way.
class centre_axis {
 public:
  centre_axis(const array1<float>& c, int n);
  // First i of 1..n-1 with c(i) <= v <= c(i+1), or 0.
  int between(float v) const;
  // Index range whose centres may lie within w of v (lo > hi when none).
  void near(double v, double w, int& lo, int& hi) const;

 private:
  const array1<float>& c_;
  int n_;
  bool sorted_ = true;
};

}  // namespace zefrin::interp_lib::grids_detail
