// The explicit step gives the same bits with 1 and with 4 threads: a dam break and a bowl that wets and
// dries.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "explicit/exp_global_def.h"
#include "flow/flow_def.h"
#include "geospatial/geo_def.h"
#include "test_exp_fixture.h"

namespace zefrin {

namespace {

struct state {
  std::vector<float> eta, qx, qy;
};

class test_exp_threads : public test_exp {
 protected:
  state test_run(int threads, bool bowl) {
    test_reset_keeping_log();
    test_force_threads(threads);
    if (bowl) {
      test_cart(134, 3, 60.0, 60.0, [](int i, int) {
        const double x = 60.0 * (i - 0.5) - 4020.0;
        return 10.0 - 10.0 * x * x / 9.0e6;
      });
      test_setup("HYDRO_TIMESTEP 2 sec\nDURATION_RUN 10 hrs\nBOTTOM_FRICTION_COEF_CONSTANT 0\nDRYING_DEPTH 0.005 m\n");
      test_start_level([](double x, double) { return -2.3e-4 * (x - 4020.0); });
    } else {
      test_cart(128, 4, 7.8125, 7.8125, [](int, int) { return 1.0; });
      test_setup("HYDRO_TIMESTEP 0.45 sec\nDURATION_RUN 1 hrs\nBOTTOM_FRICTION_COEF_CONSTANT 0\n");
      test_start_level([](double x, double) { return x < 500.0 ? 0.0 : -0.9; });
    }
    test_steps(bowl ? 400 : 110);
    const exp_global_def_t& e = exp_global_def;
    return {std::vector<float>(flow_def.eta.begin(), flow_def.eta.end()), std::vector<float>(e.qx.begin(), e.qx.end()),
            std::vector<float>(e.qy.begin(), e.qy.end())};
  }
};

}  // namespace

TEST_F(test_exp_threads, dam_break_and_bowl_same_bits_with_1_and_4_threads) {
  for (bool bowl : {false, true}) {
    const state one = test_run(1, bowl);
    const state four = test_run(4, bowl);
    EXPECT_EQ(one.eta, four.eta) << (bowl ? "bowl" : "dam break");
    EXPECT_EQ(one.qx, four.qx);
    EXPECT_EQ(one.qy, four.qy);
    // The runs moved: a comparison of two resting states would show nothing.
    float qmax = 0.0f;
    for (float q : one.qx) qmax = std::max(qmax, std::fabs(q));
    EXPECT_GT(qmax, 0.1f);
  }
}

}  // namespace zefrin
