// The longshore current on a plane beach against Longuet-Higgins (1970), the coupling driven by a stand-in
// for the wave model (see test_longshore_fixture.h). ZEFRIN_CASE_OUT, when set, names a folder for each
// run's currents.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "flow/flow_def.h"
#include "geospatial/geo_def.h"
#include "steering/test_longshore_fixture.h"

namespace zefrin {

namespace {

// The measures of one run: worst relative departure from Longuet-Higgins in the surf zone, largest current
// outside it, largest spread of a column's current along the shore relative to its mean.
struct test_longshore_measure {
  double surf_error = 0.0, outside = 0.0, spread = 0.0;
  int surf_cells = 0;
};

test_longshore_measure test_measure(const std::vector<float>& v) {
  using b = test_longshore_beach;
  const geo_def_t& g = geo_def;
  test_longshore_measure m;
  std::vector<double> lo(b::ni + 1, 1e30), hi(b::ni + 1, -1e30);
  for (int k = 1; k <= g.ncells; ++k) {
    const double h = -static_cast<double>(g.zb(k)), vk = static_cast<double>(v[static_cast<std::size_t>(k - 1)]);
    if (flow_def.iwet(k) != 1) continue;
    const int i = (g.active2full(k) - 1) % b::ni + 1;
    lo[static_cast<std::size_t>(i)] = std::min(lo[static_cast<std::size_t>(i)], vk);
    hi[static_cast<std::size_t>(i)] = std::max(hi[static_cast<std::size_t>(i)], vk);
    if (b::surf(h)) {
      m.surf_error = std::max(m.surf_error, std::fabs(vk / b::velocity(h) - 1.0));
      ++m.surf_cells;
    } else {
      m.outside = std::max(m.outside, std::fabs(vk));
    }
  }
  for (int i = 1; i <= b::ni; ++i)
    if (hi[static_cast<std::size_t>(i)] > lo[static_cast<std::size_t>(i)] && b::surf(b::depth(i)))
      m.spread = std::max(m.spread, (hi[static_cast<std::size_t>(i)] - lo[static_cast<std::size_t>(i)]) /
                                        b::velocity(b::depth(i)));
  return m;
}

// The current of every active cell (column, row, still-water depth, V) into folder/t<threads>.txt, when the
// case asks for its record (ZEFRIN_CASE_OUT names its folder).
void test_record(int threads, const std::vector<float>& v) {
  const char* out = std::getenv("ZEFRIN_CASE_OUT");
  if (out == nullptr) return;
  using b = test_longshore_beach;
  std::ofstream f(std::string(out) + "/t" + std::to_string(threads) + ".txt");
  f << "# column row depth_m V_m/s\n";
  char line[96];
  for (int k = 1; k <= geo_def.ncells; ++k) {
    const int n = geo_def.active2full(k) - 1;
    std::snprintf(line, sizeof line, "%d %d %.6g %.9g\n", n % b::ni + 1, n / b::ni + 1,
                  -static_cast<double>(geo_def.zb(k)), static_cast<double>(v[static_cast<std::size_t>(k - 1)]));
    f << line;
  }
}

}  // namespace

// V within 1 % of 0.580 h in every wet cell of the surf zone (the case asks 5 %; measured +0.82 % at the
// breaker line, falling to +0.02 % at the shore: there the orbital speed of linear theory, which the flow's
// friction takes, is 1.4 % below the shallow-water one of the theory), none outside it, the same along the
// shore, and the same bits on 1 and 4 threads; with advection, the strings over the whole rows.
// label: simulation
TEST_F(test_longshore, current_of_a_saturated_surf_zone_on_1_and_4_threads) {
  const std::vector<float> v1 = test_longshore_run(1);
  const test_longshore_measure m = test_measure(v1);
  test_record(1, v1);
  const std::vector<float> v4 = test_longshore_run(4);
  test_record(4, v4);
  std::printf("longshore current: %d wet surf-zone cells, largest departure from Longuet-Higgins %.4f, "
              "largest current outside %.2e m/s, largest spread along the shore %.2e\n",
              m.surf_cells, m.surf_error, m.outside, m.spread);
  EXPECT_GE(m.surf_cells, 45 * test_longshore_beach::nj);
  EXPECT_LT(m.surf_error, 0.01);
  EXPECT_LT(m.outside, 3e-4);  // the case asks 1e-3 m/s; measured 1.65e-4 with advection
  EXPECT_LT(m.spread, 0.01);
  ASSERT_EQ(v1.size(), v4.size());
  for (std::size_t k = 0; k < v1.size(); ++k) ASSERT_EQ(v1[k], v4[k]) << "cell " << k + 1;
}

// The strings over the surf zone alone (from the breaker line, walls outside it), without advection: their
// first cells meet no level string, but with no advection nothing carries the current across the breaker
// line. Measured over 1 h (ramp 0.5 h): V within 0.82 % of 0.580 h, at most 1.8e-6 m/s outside.
// label: simulation
TEST_F(test_longshore, surf_zone_strings_without_advection) {
  const std::vector<float> v = test_longshore_run(1, test_longshore_beach::nout + 1,
                                                  "USE_ADVECTION_TERMS OFF\nDURATION_RUN 1.0 hrs\nDURATION_RAMP 0.5 hrs\n");
  const test_longshore_measure m = test_measure(v);
  std::printf("surf-zone strings without advection: largest departure %.4f, outside %.2e m/s\n", m.surf_error,
              m.outside);
  EXPECT_GE(m.surf_cells, 45 * test_longshore_beach::nj);
  EXPECT_LT(m.surf_error, 0.01);
  EXPECT_LT(m.outside, 1e-3);
  EXPECT_LT(m.spread, 0.01);
}

}  // namespace zefrin
