// Rain and evaporation in the step: the hourly rate clock and the floor of evaporation in a wet cell.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "flow_step/test_flow_imp_fixture.h"
#include "meteorological/met_def.h"
#include "test_close.h"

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

// The rain routine the step does not call: each call adds its step to the hourly clock, and the call that
// brings it to 3600 s sets it back to 0 and takes the file's next pair before it acts; it raises the
// pressure by g ramp (rain - evap) dt / 3600 in wet cells and by g ramp rain dt / 3600 in dry ones, takes the
// depth from the new level (at least the minimum depth) and scales the velocities by old over new depth. A
// pair that is not a pair of numbers stops the run naming the file, as at set-up.
TEST_F(test_flow_imp, rain_routine_of_hourly_pairs_outside_the_step) {
  test_write_cart(4, 3, 50.0, 50.0, [](int, int) { return 2.0; });
  test_write(dir_ / "rain.txt", "rain evaporation (m/hr)\n0.036 0.012\n0.072 0.0\nnan 0.0\n");
  test_setup("AVERAGE_LATITUDE 0.0\nHYDRO_TIMESTEP 600.0 sec\nDURATION_RUN 10.0 hrs\nDURATION_RAMP 1.0 hrs\n"
             "RAIN_EVAP_INPUT_CURVE rain.txt\n");
  ASSERT_TRUE(met_def.rainevap_open);
  test_start_level([](double, double) { return 0.1; });
  flow_def_t& f = flow_def;
  const geo_def_t& g = geo_def;
  const int dry = 5;
  f.iwet(dry) = 0;
  for (int i = 1; i <= g.ncellsD; ++i) {
    f.u(i) = 0.3f;
    f.v(i) = -0.2f;
  }
  zefrin_def.dtime = 600.0f;
  zefrin_def.ramp = 0.5f;
  struct call {
    float clock_before, rain, evap, clock_after;
  };
  for (const call c : {call{0.0f, 0.036f, 0.012f, 600.0f}, call{3000.0f, 0.072f, 0.0f, 0.0f}}) {
    met_def.rainevaptime = c.clock_before;
    const std::vector<float> p0(f.p.begin(), f.p.end()), h0(f.h.begin(), f.h.end()), u0(f.u.begin(), f.u.end()),
        v0(f.v.begin(), f.v.end());
    flow_rainevap();
    EXPECT_EQ(met_def.rainevaptime, c.clock_after);
    EXPECT_EQ(met_def.rain, c.rain);
    EXPECT_EQ(met_def.evap, c.evap);
    for (int i = 1; i <= g.ncellsD; ++i) {
      const std::size_t k = static_cast<std::size_t>(i - 1);
      // Every cell by its flag: the dry one, and the ghost cells behind the walls, take the rain alone.
      ASSERT_EQ(f.iwet(i), i == dry || i > g.ncells ? 0 : 1) << i;
      const double rate = f.iwet(i) == 0 ? c.rain : c.rain - c.evap;
      const double dp = f.grav * 0.5 * rate * 600.0 / 3600.0;
      ASSERT_TRUE(test_close(f.p(i) - p0[k], dp, 0.0, 2e-4)) << i;
      EXPECT_EQ(f.h(i), std::max(f.hmin, f.p(i) * f.gravinv - g.zb(i))) << i;
      EXPECT_FLOAT_EQ(f.u(i), u0[k] * h0[k] / f.h(i)) << i;  // the unit discharge kept
      EXPECT_FLOAT_EQ(f.v(i), v0[k] * h0[k] / f.h(i)) << i;
    }
  }
  met_def.rainevaptime = 3000.0f;
  testing::internal::CaptureStdout();
  EXPECT_THROW(flow_rainevap(), run_stopped);
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("rain.txt"), std::string::npos) << out;
}

}  // namespace zefrin
