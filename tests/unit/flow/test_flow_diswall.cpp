// Distance to the nearest dry cell through the bucket index: the values of a scan over every dry cell,
// bit for bit, on a grid with scattered dry cells, a dry island and dry ghost cells.
#include <cstring>
#include <limits>

#include "test_flow_fixture.h"

namespace zefrin {
namespace {

using test_flow_diswall = test_flow;

TEST_F(test_flow_diswall, equals_the_scan_over_every_dry_cell) {
  test_grid(70, 45, 7.0f, {});
  const geo_def_t& g = geo_def;
  flow_def.mturb = turb_mixing_length;  // the mixing-length model keeps the distances
  test_alloc();
  struct pattern {
    const char* what;
    int every;  // a cell is dry when its id is a multiple (0: an island only, -1: none dry)
  };
  for (const pattern& p : {pattern{"scattered", 53}, pattern{"island", 0}, pattern{"one dry", 1000000}, pattern{"none", -1}}) {
    SCOPED_TRACE(p.what);
    for (int m = 1; m <= g.ncellsD; ++m) {
      const bool island = g.x(m) > 200.0f && g.x(m) < 260.0f && g.y(m) > 100.0f && g.y(m) < 180.0f;
      const bool dry = p.every < 0 ? false : p.every == 0 ? island : (m % p.every == 0 || m == 777);
      flow_def.iwet(m) = dry ? 0 : 1;
    }
    // Every second ghost dry too, in the scattered case: walls outside the grid.
    if (p.every == 53)
      for (int m = g.ncells + 1; m <= g.ncellsD; m += 2) flow_def.iwet(m) = 0;
    distance2wall(flow_def.diswall);
    for (int i = 1; i <= g.ncells; ++i) {
      float d = std::numeric_limits<float>::infinity();
      for (int j = 1; j <= g.ncellsD; ++j) {
        if (flow_def.iwet(j) != 0 || j == i) continue;
        const float dx = g.x(i) - g.x(j), dy = g.y(i) - g.y(j);
        d = std::min(d, std::sqrt(dx * dx + dy * dy) - 0.5f * std::sqrt(g.areap(j)));
      }
      const float want = std::isinf(d) ? 1.0e6f : d;
      ASSERT_EQ(std::memcmp(&flow_def.diswall(i), &want, sizeof want), 0) << "cell " << i << ": " << flow_def.diswall(i) << " vs " << want;
    }
  }
}

}  // namespace
}  // namespace zefrin
