// The box around the active cells, for the checks of points given by coordinates.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

#include "geospatial/geo_def.h"
#include "geospatial/geospatial.h"
#include "utilities/math_const.h"

namespace zefrin {

double grid_box::distance(double x, double y) const {
  const double dx = std::max({xmin - x, 0.0, x - xmax});
  const double dy = std::max({ymin - y, 0.0, y - ymax});
  return std::hypot(dx, dy);
}

std::string metres_text(double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.3f", std::round(v * 1000.0) / 1000.0 + 0.0);
  return buf;
}

std::string grid_box::text() const {
  return "x = " + metres_text(xmin) + " to " + metres_text(xmax) + " m, y = " + metres_text(ymin) + " to " +
         metres_text(ymax) + " m";
}

grid_box active_extent() {
  const geo_def_t& g = geo_def;
  const bool poly = g.npolycells > 0;
  constexpr double big = std::numeric_limits<double>::max();
  grid_box b{big, -big, big, -big};
  auto take = [&](double x, double y) {
    b.xmin = std::min(b.xmin, x);
    b.xmax = std::max(b.xmax, x);
    b.ymin = std::min(b.ymin, y);
    b.ymax = std::max(b.ymax, y);
  };
  // A rectangle's corners turned with the grid; a mesh cell's centre with the side of a square of its
  // area around it, which holds the cell.
  const double a = static_cast<double>(g.gridangle) * pi_d / 180.0;
  const double ca = std::cos(a), sa = std::sin(a);
  for (int i = 1; i <= g.ncells; ++i) {
    if (poly) {
      const double r = std::sqrt(std::max(static_cast<double>(g.areap(i)), 0.0));
      const double x = g.x(i), y = g.y(i);
      take(x - r, y - r);
      take(x + r, y + r);
      continue;
    }
    for (const double sx : {-0.5, 0.5})
      for (const double sy : {-0.5, 0.5}) {
        const double ox = sx * static_cast<double>(g.dx(i)), oy = sy * static_cast<double>(g.dy(i));
        const double x = g.xglob(i), y = g.yglob(i);
        take(x + ox * ca - oy * sa, y + ox * sa + oy * ca);
      }
  }
  if (g.ncells < 1) b = grid_box{};
  return b;
}

}  // namespace zefrin
