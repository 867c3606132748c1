// Wetting and drying on a plane beach, and the same bits at 1 and 4 threads.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "flow_step/test_flow_imp_fixture.h"
#include "test_threads.h"

namespace zefrin {

class test_flow_imp_beach : public test_flow_imp {
 protected:
  // 60 x 3 cells of 10 m; the bed rises from -2 m at the west wall to +1 m at the east wall. A tilted
  // start level, low at the beach, makes the water run up the beach and back.
  void setup(int threads) {
    test_write_cart(60, 3, 10.0, 10.0, [](int i, int) { return 2.0 - 3.0 * (i - 0.5) / 60.0; });
    test_setup("AVERAGE_LATITUDE 0.0\nHYDRO_TIMESTEP 5.0 sec\nDURATION_RUN 2.0 hrs\nDURATION_RAMP 0.0 hrs\n"
               "NUM_THREADS " + std::to_string(threads) + "\n");
    test_start_level([](double x, double) { return 0.3 * std::cos(std::numbers::pi * x / 600.0); });
  }
};

// Over a run in which the shoreline moves up and down the beach: every depth stays at or above the
// drying depth, no wet cell's level falls below its bed, and the water the cells hold (a wet cell its
// level, a dry one what it held when it dried, nothing where it never was wet) stays what it was at the
// start, step after step, to round-off: the basin is closed.
// label: simulation
TEST_F(test_flow_imp_beach, shoreline_moves_both_ways_and_keeps_the_water) {
  setup(1);
  const geo_def_t& g = geo_def;
  const flow_def_t& f = flow_def;
  auto water = [&] {
    double v = 0.0;
    for (int i = 1; i <= g.ncells; ++i)
      v += (static_cast<double>(f.phold(i)) / static_cast<double>(f.grav) - static_cast<double>(g.zb(i))) *
           static_cast<double>(g.areap(i));
    return v;
  };
  auto wet = [&] {
    int n = 0;
    for (int i = 1; i <= g.ncells; ++i) n += f.iwet(i);
    return n;
  };
  const double v0 = water();
  int nwet = wet();
  bool wetted = false, dried = false;
  double worst = 0.0, hminmin = 1e9, below = 0.0;
  test_steps(240, [&](int) {
    worst = std::max(worst, std::fabs(water() - v0) / v0);
    for (int i = 1; i <= g.ncellsD; ++i) hminmin = std::min(hminmin, static_cast<double>(f.h(i)));
    for (int i = 1; i <= g.ncells; ++i)
      if (f.iwet(i) == 1) below = std::max(below, static_cast<double>(g.zb(i) - f.p(i) * f.gravinv));
    const int n = wet();
    wetted = wetted || n > nwet;
    dried = dried || n < nwet;
    nwet = n;
  });
  EXPECT_TRUE(wetted);
  EXPECT_TRUE(dried);
  EXPECT_GE(hminmin, static_cast<double>(f.hmin));
  EXPECT_LE(below, 0.0);
  // Measured 5.8e-9 of the water: the round-off of the 4-byte levels.
  EXPECT_LE(worst, 5e-8);
}

// The seiche and the beach give the same bits whatever the thread count.
// label: simulation
TEST_F(test_flow_imp_beach, one_and_four_threads_give_the_same_bits) {
  auto run = [&](int threads, bool beach) {
    test_reset_keeping_log();
    if (beach) {
      setup(threads);
    } else {
      test_write_cart(100, 3, 100.0, 100.0, [](int, int) { return 10.0; });
      test_setup("AVERAGE_LATITUDE 0.0\nHYDRO_TIMESTEP 20.0 sec\nDURATION_RUN 2.0 hrs\nDURATION_RAMP 0.0 hrs\n"
                 "NUM_THREADS " + std::to_string(threads) + "\n");
      test_start_level([](double x, double) { return 0.05 * std::cos(std::numbers::pi * x / 10000.0); });
    }
    test_force_threads(threads);  // the card caps the count at the processors
    test_steps(60);
    std::vector<float> s;
    for (int i = 1; i <= geo_def.ncellsD; ++i) {
      s.push_back(flow_def.p(i));
      s.push_back(flow_def.u(i));
      s.push_back(flow_def.v(i));
    }
    return s;
  };
  for (bool beach : {false, true}) {
    SCOPED_TRACE(beach ? "beach" : "seiche");
    const std::vector<float> one = run(1, beach);
    const std::vector<float> four = run(4, beach);
    ASSERT_EQ(one.size(), four.size());
    int differ = 0;
    for (std::size_t k = 0; k < one.size(); ++k) differ += one[k] == four[k] ? 0 : 1;
    EXPECT_EQ(differ, 0);
  }
}

}  // namespace zefrin
