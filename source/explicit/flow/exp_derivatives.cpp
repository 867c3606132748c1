// Velocity derivatives and the distance to the nearest wall for the eddy viscosity on the explicit road.
#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#include "explicit/exp_global_def.h"
#include "explicit/explicit.h"
#include "flow/flow_def.h"
#include "geospatial/geo_def.h"
#include "interpolation/spatial_index.h"
#include "utilities/zefrin_omp.h"

namespace zefrin {

void derivativeexp() {
  flow_def_t& f = flow_def;
  const exp_grid_views g = exp_grid();
  const int nc = g.nc;
  const auto c2c = g.c2c;
  const auto dx = g.dx;
  const auto dy = g.dy;
  const auto u = std::as_const(f.u).view();
  const auto v = std::as_const(f.v).view();
  for (int i = 1; i <= nc; ++i) {
    const int n = c2c(1, i), e = c2c(2, i), s = c2c(3, i), w = c2c(4, i);
    // Forward normal derivatives; the cross ones over a size-weighted half distance of the two neighbours.
    f.dux(i) = (u(e) - u(i)) / dx(i);
    f.dvy(i) = (v(n) - v(i)) / dy(i);
    f.duy(i) = (u(n) - u(s)) / (0.25f * dy(n) + 0.5f * dy(i) + 0.25f * dy(s));
    f.dvx(i) = (v(e) - v(w)) / (0.25f * dx(e) + 0.5f * dx(i) + 0.25f * dx(w));
  }
}

}  // namespace zefrin

namespace zefrin {

void diswallexp() {
  flow_def_t& f = flow_def;
  const exp_global_def_t& e = exp_global_def;
  const auto [c2c, zb, dx, dy, x, y, eta, nc, nd] = exp_grid();
  const auto iwet = std::as_const(f.iwet).view();
  const auto diswall = f.diswall.view();
  // The walls: dry active cells, and for a cell whose level is imposed also the ghost cells; each at its
  // centre distance less half its smaller size. The bucket search finds the least of these values, the
  // same as comparing every pair, with the largest half size as its slack.
  std::vector<interp_lib::point_index::item> dry, ghosts;
  float slackdry = 0.0f, slackghost = 0.0f;
  for (int j = 1; j <= nc; ++j)
    if (iwet(j) == 0) {
      dry.push_back({j, x(j), y(j)});
      slackdry = std::max(slackdry, 0.5f * std::min(dx(j), dy(j)));
    }
  bool imposed = false;
  for (int i = 1; i <= nc; ++i) imposed = imposed || !e.activity(i, 3);
  if (imposed)
    for (int j = nc + 1; j <= nd; ++j) {
      ghosts.push_back({j, x(j), y(j)});
      slackghost = std::max(slackghost, 0.5f * std::min(dx(j), dy(j)));
    }
  interp_lib::point_index drywalls, ghostwalls;
  drywalls.build(dry);
  ghostwalls.build(ghosts);
  ZEFRIN_OMP(omp parallel for schedule(static))
  for (int i = 1; i <= nc; ++i) {
    auto dist = [&](int j) {
      if (j == i) return std::numeric_limits<float>::infinity();
      return std::sqrt((x(i) - x(j)) * (x(i) - x(j)) + (y(i) - y(j)) * (y(i) - y(j))) - 0.5f * std::min(dx(j), dy(j));
    };
    float best = 1.0e9f, d = 0.0f;
    if (drywalls.nearest(x(i), y(i), dist, d, slackdry) != 0) best = std::min(best, d);
    if (!e.activity(i, 3) && ghostwalls.nearest(x(i), y(i), dist, d, slackghost) != 0) best = std::min(best, d);
    diswall(i) = best;
  }
}

}  // namespace zefrin
