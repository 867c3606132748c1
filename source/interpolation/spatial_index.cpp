/*
 * Sorts boxes and points into a uniform grid of buckets stored as two flat arrays. Both build
 * methods first take the extent of the items, let bucket_layout choose the grid, count the keys
 * per bucket, turn the counts into start positions and then drop the keys in. Bucket b owns the
 * keys from start_[b] up to start_[b + 1], which is what the lookups read. An index has to be
 * built before it can return candidates, and a new build replaces the old content.
 */
#include "interpolation/spatial_index.h"

#include <algorithm>
#include <cmath>

namespace zefrin::interp_lib {

// For an extent of 200 by 50 and a target of 100, nx = sqrt(100 * 200 / 50) = 20 and ny = 5, so
// each bucket measures 10 by 10.
void bucket_layout::shape(double xlo, double xhi, double ylo, double yhi, long target) {
  if (!(std::isfinite(xlo) && std::isfinite(xhi) && xhi >= xlo)) xlo = xhi = 0.0;
  if (!(std::isfinite(ylo) && std::isfinite(yhi) && yhi >= ylo)) ylo = yhi = 0.0;
  const double w = xhi - xlo, h = yhi - ylo;
  const double n = static_cast<double>(std::max(target, 1L));
  // Square buckets where the extent allows; a line of items gets a line of buckets.
  double nx = 1.0, ny = 1.0;
  if (w > 0.0 && h > 0.0) {
    nx = std::sqrt(n * w / h);
    ny = std::sqrt(n * h / w);
  } else if (w > 0.0) {
    nx = n;
  } else if (h > 0.0) {
    ny = n;
  }
  // The cap of 8192 per direction keeps the product of the two counts at 67108864 at most, which
  // fits an int.
  nbx_ = static_cast<int>(std::clamp(std::ceil(nx), 1.0, 8192.0));
  nby_ = static_cast<int>(std::clamp(std::ceil(ny), 1.0, 8192.0));
  xlo_ = xlo;
  ylo_ = ylo;
  // A flat direction gets width 1 so that clampi never divides by 0.
  wx_ = w > 0.0 ? w / nbx_ : 1.0;
  wy_ = h > 0.0 ? h / nby_ : 1.0;
}

namespace {

// Bounding rectangle of finite values, as (lo, hi); (0, 0) when there are none.
struct extent {
  // The bounds start crossed, so lo > hi in settle means that no finite value was added.
  double lo = std::numeric_limits<double>::infinity();
  double hi = -std::numeric_limits<double>::infinity();
  void add(double v) {
    if (!std::isfinite(v)) return;
    lo = std::min(lo, v);
    hi = std::max(hi, v);
  }
  void settle() {
    if (lo > hi) lo = hi = 0.0;
  }
};

}  // namespace

// The layout follows the box centres, not their edges, so a few very large boxes do not stretch
// the grid.
void box_index::build(const std::vector<item>& items) {
  extent ex, ey;
  for (const item& it : items) {
    ex.add(0.5 * (it.xlo + it.xhi));
    ey.add(0.5 * (it.ylo + it.yhi));
  }
  ex.settle();
  ey.settle();
  lay_.shape(ex.lo, ex.hi, ey.lo, ey.hi, static_cast<long>(items.size()));
  const int nb = lay_.nbx() * lay_.nby();
  auto span_of = [&](const item& it, int& c0, int& c1, int& r0, int& r1) {
    const bool finite = std::isfinite(it.xlo) && std::isfinite(it.xhi) && std::isfinite(it.ylo) &&
                        std::isfinite(it.yhi);
    if (!finite) {
      c0 = 0, c1 = lay_.nbx() - 1, r0 = 0, r1 = lay_.nby() - 1;
      return;
    }
    c0 = lay_.col(it.xlo), c1 = lay_.col(it.xhi), r0 = lay_.row(it.ylo), r1 = lay_.row(it.yhi);
  };
  // Counts go one slot to the right so that the running sum yields start positions: counts 2, 0, 3
  // become 0, 2, 2, 5.
  start_.assign(static_cast<std::size_t>(nb) + 1, 0);
  for (const item& it : items) {
    int c0, c1, r0, r1;
    span_of(it, c0, c1, r0, r1);
    for (int r = r0; r <= r1; ++r)
      for (int c = c0; c <= c1; ++c) ++start_[static_cast<std::size_t>(lay_.bucket(c, r)) + 1];
  }
  for (int b = 0; b < nb; ++b) start_[static_cast<std::size_t>(b) + 1] += start_[static_cast<std::size_t>(b)];
  keys_.assign(static_cast<std::size_t>(start_[static_cast<std::size_t>(nb)]), 0);
  std::vector<int> fill(start_.begin(), start_.end() - 1);
  for (const item& it : items) {
    int c0, c1, r0, r1;
    span_of(it, c0, c1, r0, r1);
    // A key is written to every bucket its box touches, so keys_ can be longer than items. Filling
    // in item order keeps each bucket's keys increasing.
    for (int r = r0; r <= r1; ++r)
      for (int c = c0; c <= c1; ++c) keys_[static_cast<std::size_t>(fill[static_cast<std::size_t>(lay_.bucket(c, r))]++)] = it.key;
  }
}

// The span points into keys_ and is valid only until the next build.
std::span<const int> box_index::at(double x, double y) const {
  if (keys_.empty()) return {};
  const int b = lay_.bucket(lay_.col(x), lay_.row(y));
  const auto s = static_cast<std::size_t>(start_[static_cast<std::size_t>(b)]);
  const auto e = static_cast<std::size_t>(start_[static_cast<std::size_t>(b) + 1]);
  return std::span<const int>(keys_.data() + s, e - s);
}

void point_index::build(const std::vector<item>& items) {
  extent ex, ey;
  for (const item& it : items) {
    ex.add(it.x);
    ey.add(it.y);
  }
  ex.settle();
  ey.settle();
  lay_.shape(ex.lo, ex.hi, ey.lo, ey.hi, static_cast<long>(items.size()));
  const int nb = lay_.nbx() * lay_.nby();
  start_.assign(static_cast<std::size_t>(nb) + 1, 0);
  for (const item& it : items) ++start_[static_cast<std::size_t>(lay_.bucket(lay_.col(it.x), lay_.row(it.y))) + 1];
  for (int b = 0; b < nb; ++b) start_[static_cast<std::size_t>(b) + 1] += start_[static_cast<std::size_t>(b)];
  keys_.assign(items.size(), 0);
  std::vector<int> fill(start_.begin(), start_.end() - 1);
  for (const item& it : items)
    keys_[static_cast<std::size_t>(fill[static_cast<std::size_t>(lay_.bucket(lay_.col(it.x), lay_.row(it.y)))]++)] = it.key;
}

}  // namespace zefrin::interp_lib
