// Rain and evaporation in the step: the hourly rate clock and the floor of evaporation in a wet cell.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "flow_step/test_flow_imp_fixture.h"
#include "meteorological/met_def.h"

namespace zefrin {

// Steps of 1500 s against hourly rates: a new line is due whenever the clock passes 3600 s, and the
// excess carries over, so lines are read at 4500 s, 7500 s and 12000 s (steps 3, 5 and 8). A clock that
// dropped its excess would read at steps 3, 6 and 9. At rest on a flat bed the level rises by the rain
// alone: 1500/3600 m per m/hr of each step's rate.
TEST_F(test_flow_imp, rain_rates_follow_an_hourly_clock_that_keeps_its_excess) {
  test_write_cart(6, 3, 50.0, 50.0, [](int, int) { return 2.0; });
  test_write(dir_ / "rain.txt", "rain evaporation (m/hr)\n0.0 0.0\n0.001 0.0\n0.002 0.0\n0.004 0.0\n0.008 0.0\n");
  test_setup("AVERAGE_LATITUDE 0.0\nHYDRO_TIMESTEP 1500.0 sec\nDURATION_RUN 10.0 hrs\nDURATION_RAMP 0.0 hrs\n"
             "RAIN_EVAP_INPUT_CURVE rain.txt\n");
  ASSERT_TRUE(met_def.rainevap_open);
  test_start_level([](double, double) { return 0.0; });
  const double rates[8] = {0.0, 0.0, 0.001, 0.001, 0.002, 0.002, 0.002, 0.004};
  double expect = 0.0;
  test_steps(8, [&](int s) {
    expect += rates[s - 1] * 1500.0 / 3600.0;
    for (int i = 1; i <= geo_def.ncells; ++i)
      ASSERT_NEAR(flow_def.p(i) * flow_def.gravinv, expect, 2e-6) << "step " << s << " cell " << i;
  });
  EXPECT_NEAR(met_def.rainevaptime, 1200.0f, 1e-3f);
}

// Evaporation faster than the water in a shallow wet cell takes the level down to the bed plus the drying
// depth, not below it: the depth floor would otherwise put water back that the level no longer holds.
TEST_F(test_flow_imp, evaporation_stops_at_the_bed_plus_the_drying_depth) {
  test_write_cart(6, 3, 50.0, 50.0, [](int i, int) { return i <= 3 ? 2.0 : 0.12; });
  test_setup("AVERAGE_LATITUDE 0.0\nHYDRO_TIMESTEP 600.0 sec\nDURATION_RUN 10.0 hrs\nDURATION_RAMP 0.0 hrs\n"
             "EVAPORATION_VALUE 0.6 m/hr\n");
  test_start_level([](double, double) { return 0.0; });
  const flow_def_t& f = flow_def;
  const geo_def_t& g = geo_def;
  ASSERT_LT(f.hmin, 0.12f);
  for (int i = 1; i <= g.ncells; ++i) ASSERT_EQ(f.iwet(i), 1);
  test_steps(1, [&](int) {
    // 0.1 m of evaporation in the step: the deep cells lose it, the shallow ones stop at bed + hmin.
    for (int i = 1; i <= g.ncells; ++i) {
      const float eta = f.p(i) * f.gravinv;
      if (g.zb(i) < -1.0f) {
        EXPECT_NEAR(eta, -0.1f, 2e-3f) << i;
      } else {
        EXPECT_NEAR(eta, g.zb(i) + f.hmin, 1e-5f) << i;
        EXPECT_NEAR(f.h(i), f.hmin, 1e-5f) << i;
      }
    }
  });
}

}  // namespace zefrin
