// What the explicit road does around its step: output that leaves the run unchanged, datasets it cannot
// compute and inputs it ignores named in warnings, and a warm start that keeps the state it read.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "explicit/exp_global_def.h"
#include "explicit/explicit.h"
#include "flow/flow_def.h"
#include "geospatial/geo_def.h"
#include "output/hotstart_def.h"
#include "output/out_def.h"
#include "test_exp_fixture.h"

namespace zefrin {

TEST_F(test_exp, output_does_not_change_the_run) {
  // A seiche with mixing; ASCII and ORVID levels every step in one run, none in the other.
  std::vector<float> eta[2];
  for (int k = 0; k < 2; ++k) {
    test_reset_keeping_log();
    test_cart(40, 3, 50.0, 50.0, [](int i, int) { return 3.0 + 0.05 * i; });
    test_setup("HYDRO_TIMESTEP 2 sec\nDURATION_RUN 1 hrs\n" +
               std::string(k == 0 ? "" : "TIME_LIST_1 1 0 3600 2 sec\nWSE_OUT_TIMES_LIST 1\nGLOBAL_SUPER_FILES ON\n"));
    test_start_level([](double x, double) { return 0.1 * std::cos(M_PI * x / 2000.0); });
    test_steps(120);
    eta[k].assign(flow_def.eta.begin(), flow_def.eta.end());
  }
  EXPECT_EQ(eta[0], eta[1]);
}

TEST_F(test_exp, datasets_it_cannot_compute_and_inputs_it_ignores_are_named) {
  test_cart(4, 3, 50.0, 50.0, [](int, int) { return 3.0; });
  test_setup("HYDRO_TIMESTEP 4 sec\nDURATION_RUN 1 hrs\nTIME_LIST_1 1 0 1 1 hrs\nWSE_OUT_TIMES_LIST 1\n"
             "WATER_LEVEL_GRADIENT_OUTPUT ON\nPRESSURE_CORRECTION_OUTPUT ON\nHOT_START_TIME 1.0 hrs\n");
  const std::string log = test_take_log();
  EXPECT_NE(log.find("Output not available in this build, not written:\n  detax, detay\n  Pressure_Correction"),
            std::string::npos) << log;
  EXPECT_FALSE(out_def.out_wsegrad);
  EXPECT_NE(log.find("The explicit solver writes no hot-start file:"), std::string::npos);
}

TEST_F(test_exp, warm_start_keeps_the_levels_and_velocities_read) {
  test_cart(3, 1, 10.0, 10.0, [](int i, int) { return i == 3 ? 0.02 : 2.0; });
  test_setup("HYDRO_TIMESTEP 1 sec\nDURATION_RUN 1 hrs\nDRYING_DEPTH 0.05 m\n");
  // The state an initial-condition file leaves, written into the records by hand.
  hot_def.coldstart = false;
  const float level[3] = {0.3f, 0.1f, 0.0f}, u[3] = {0.2f, 0.4f, 0.0f};
  for (int i = 1; i <= 3; ++i) {
    flow_def.p(i) = flow_def.grav * level[i - 1];
    flow_def.u(i) = u[i - 1];
  }
  initialize_flow_arrays();
  const exp_global_def_t& e = exp_global_def;
  EXPECT_FLOAT_EQ(flow_def.eta(1), 0.3f);
  EXPECT_FLOAT_EQ(flow_def.eta(2), 0.1f);
  EXPECT_FLOAT_EQ(flow_def.eta(3), -0.02f + 0.045f);  // too shallow: raised to 0.9 drydep
  // The face between cells 1 and 2: mean velocity 0.3 m/s times mean depth 2.2 m.
  EXPECT_FLOAT_EQ(e.qx(2), 0.3f * 2.2f);
  EXPECT_EQ(e.qx(1), 0.0f);  // a wall
  for (int j = 1; j <= geo_def.ncellsD - geo_def.ncells; ++j)
    EXPECT_EQ(flow_def.eta(geo_def.ncells + j), flow_def.eta(e.ghostsrc(j)));
}

}  // namespace zefrin
