// Uniform bucket grids that hand the table builders their candidates, so that a search over a source of n
// items costs about a constant per target instead of n.
//
// The builders' rules are "the first item in a fixed order that passes a test" or "the nearest item, the
// first in order on ties", with tests made in 4-byte arithmetic. The index never decides: it only narrows
// the items down to a conservative candidate set, always returned in increasing key order, and the caller
// runs its own test on them. So a table built through the index is the table a scan of every item gives,
// provided each item's box contains every point its test can accept (the callers add margins for the
// tolerances of their tests and for rounding).
#pragma once

#include <algorithm>
#include <cmath>
#include <limits>
#include <span>
#include <vector>

namespace zefrin::interp_lib {

// Bucket layout over a rectangle, about `target` buckets of the rectangle's shape. Positions outside the
// rectangle fall in the nearest border bucket, so a box that reaches beyond the rectangle is still found.
class bucket_layout {
 public:
  void shape(double xlo, double xhi, double ylo, double yhi, long target);
  int col(double x) const { return clampi(x, xlo_, wx_, nbx_); }
  int row(double y) const { return clampi(y, ylo_, wy_, nby_); }
  int nbx() const { return nbx_; }
  int nby() const { return nby_; }
  int bucket(int c, int r) const { return r * nbx_ + c; }
  // Edges of column c and row r.
  double col_lo(int c) const { return xlo_ + wx_ * c; }
  double col_hi(int c) const { return xlo_ + wx_ * (c + 1); }
  double row_lo(int r) const { return ylo_ + wy_ * r; }
  double row_hi(int r) const { return ylo_ + wy_ * (r + 1); }

 private:
  static int clampi(double v, double lo, double w, int n) {
    if (!(v > lo)) return 0;  // also NaN
    const double k = std::floor((v - lo) / w);
    return k >= n - 1 ? n - 1 : static_cast<int>(k);
  }
  double xlo_ = 0.0, ylo_ = 0.0, wx_ = 1.0, wy_ = 1.0;
  int nbx_ = 1, nby_ = 1;
};

// Items with boxes: at(x, y) gives every item whose box may contain the point, in increasing key order.
class box_index {
 public:
  struct item {
    int key;
    double xlo, xhi, ylo, yhi;
  };
  // Items must come in increasing key order. Boxes that are not finite count as covering everything.
  void build(const std::vector<item>& items);
  std::span<const int> at(double x, double y) const;
  bool empty() const { return keys_.empty(); }

 private:
  bucket_layout lay_;
  std::vector<int> start_, keys_;
};

// Points: nearest(x, y, value, slack) finds the key with the smallest value(key), the lowest key on ties,
// where value(key) is the caller's own distance of the point from (x, y) less at most `slack` (value may
// be +infinity to leave a point out). Returns 0 when no point has a finite value.
class point_index {
 public:
  struct item {
    int key;
    double x, y;
  };
  void build(const std::vector<item>& items);
  bool empty() const { return keys_.empty(); }

  template <class F>
  int nearest(double px, double py, F&& value, float& best, double slack = 0.0) const {
    best = std::numeric_limits<float>::infinity();
    int bestkey = 0;
    if (keys_.empty()) return 0;
    auto visit = [&](int b) {
      for (int s = start_[b]; s < start_[b + 1]; ++s) {
        const int key = keys_[static_cast<std::size_t>(s)];
        const float v = value(key);
        if (v < best || (v == best && v < std::numeric_limits<float>::infinity() && key < bestkey)) {
          best = v;
          bestkey = key;
        }
      }
    };
    // Rings of buckets around the point's own bucket until something is found; then every bucket that
    // the disk of the best value (widened for rounding and the slack) reaches.
    const int c0 = lay_.col(px), r0 = lay_.row(py);
    const int nbx = lay_.nbx(), nby = lay_.nby();
    const int rmax = std::max(nbx, nby);
    for (int ring = 0; ring <= rmax && bestkey == 0; ++ring) {
      for (int r = r0 - ring; r <= r0 + ring; ++r) {
        if (r < 0 || r >= nby) continue;
        const bool edge_row = r == r0 - ring || r == r0 + ring;
        const int step = edge_row ? 1 : 2 * ring;
        for (int c = c0 - ring; c <= c0 + ring; c += step)
          if (c >= 0 && c < nbx) visit(lay_.bucket(c, r));
      }
    }
    if (bestkey == 0) return 0;
    // Every point lies inside the layout's rectangle, so the disk's rows and chords bound the search.
    const double rad = (std::max(static_cast<double>(best), 0.0) + slack) * (1.0 + 1.0e-5) +
                       1.0e-9 * (1.0 + std::fabs(px) + std::fabs(py));
    const int rlo = lay_.row(py - rad), rhi = lay_.row(py + rad);
    for (int r = rlo; r <= rhi; ++r) {
      const double dy = py < lay_.row_lo(r) ? lay_.row_lo(r) - py : (py > lay_.row_hi(r) ? py - lay_.row_hi(r) : 0.0);
      if (dy > rad) continue;
      const double w = std::sqrt(std::max(rad * rad - dy * dy, 0.0));
      const int clo = lay_.col(px - w), chi = lay_.col(px + w);
      for (int c = clo; c <= chi; ++c) visit(lay_.bucket(c, r));
    }
    return bestkey;
  }

 private:
  bucket_layout lay_;
  std::vector<int> start_, keys_;
};

}  // namespace zefrin::interp_lib
