// Wind drag laws against their published forms evaluated here, at the speeds where the branches matter.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "meteorological/met_def.h"
#include "meteorological/met_lib.h"
#include "test_close.h"
#include "stacking/reset_all_blocks.h"

namespace zefrin {
namespace {

using namespace met_lib;

class test_met_lib : public ::testing::Test {
 protected:
  void SetUp() override { reset_all_blocks(); }
};

// Hsu's law with the von Karman constant, (0.4 / (14.56 - 2 ln W))^2.
double test_hsu(double w) {
  const double d = 0.4 / (14.56 - 2.0 * std::log(w));
  return d * d;
}

TEST_F(test_met_lib, hsu_drag_law) {
  struct test_case {
    float w;
    double cd;
    double atol;  // half a unit of the published value's last digit
  } cases[] = {
      {0.0f, 2.83e-4, 5e-7},    // calm: the speed is floored at 0.01 m/s
      {10.0f, 1.61e-3, 5e-6},
      {30.0f, 2.66e-3, 5e-6},   // the log branch, which meets the linear one here
      {30.001f, 2.66e-3, 5e-6},
      {60.0f, 1.5e-3, 1e-9},    // the linear branch at its floor
  };
  for (const test_case& c : cases) EXPECT_TRUE(test_close(wind_drag_hsu(c.w), c.cd, c.atol)) << c.w;
  EXPECT_TRUE(test_close(wind_drag_hsu(0.0f), test_hsu(0.01), 0.0, 1e-5));
  EXPECT_TRUE(test_close(wind_drag_hsu(10.0f), test_hsu(10.0), 0.0, 1e-5));
  EXPECT_TRUE(test_close(wind_drag_hsu(40.0f), 0.00386 - 0.00004 * 40.0, 0.0, 1e-5));

  // A doubled factor quadruples the log branch and leaves the linear one.
  met_def.dragfac = 0.8f;
  EXPECT_TRUE(test_close(wind_drag_hsu(10.0f), 4.0 * test_hsu(10.0), 0.0, 1e-5));
  EXPECT_TRUE(test_close(wind_drag_hsu(40.0f), 0.00386 - 0.00004 * 40.0, 0.0, 1e-5));
}

TEST_F(test_met_lib, roughness_and_height_correction) {
  EXPECT_TRUE(test_close(wind_normrough(0.0f, 0.0f), std::exp(1.0 - 0.4 / std::sqrt(test_hsu(0.01))), 0.0, 1e-4));
  EXPECT_TRUE(test_close(wind_normrough(0.0f, 0.0f), 1.3e-10, 0.0, 0.05));
  EXPECT_TRUE(test_close(wind_normrough(6.0f, -8.0f), std::exp(1.0 - 0.4 / std::sqrt(test_hsu(10.0))), 0.0, 1e-4));
  // The roughness does not take the drag factor a second time.
  met_def.dragfac = 0.8f;
  EXPECT_TRUE(test_close(wind_normrough(6.0f, -8.0f), std::exp(1.0 - 0.2 / std::sqrt(test_hsu(10.0))), 0.0, 1e-4));

  EXPECT_EQ(wind_heightcorr(10.0f), 1.0f);
  EXPECT_TRUE(test_close(wind_heightcorr(2.0f), std::pow(5.0, 1.0 / 7.0), 0.0, 1e-6));
  EXPECT_TRUE(test_close(wind_heightcorr(0.0f), std::pow(1000.0, 1.0 / 7.0), 0.0, 1e-6));
}

TEST_F(test_met_lib, further_drag_laws) {
  EXPECT_TRUE(test_close(wind_drag_garratt(10.0f), 0.001 * (0.75 + 0.67), 0.0, 1e-6));
  EXPECT_TRUE(test_close(wind_drag_garratt(40.0f), 0.00264, 0.0, 1e-6));
  EXPECT_TRUE(test_close(wind_drag_large_pond(10.0f), 0.001 * (0.49 + 0.65), 0.0, 1e-6));
  EXPECT_TRUE(test_close(wind_drag_large_pond(0.0f), 0.00075, 0.0, 1e-6));
  EXPECT_TRUE(test_close(wind_drag_coeff_smith_banke(15.0f, 10.0f, 20.0f, 0.001f, 0.002f), 0.0015, 0.0, 1e-6));
  EXPECT_EQ(wind_drag_coeff_smith_banke(10.0f, 10.0f, 20.0f, 0.001f, 0.002f), 0.001f);
  EXPECT_EQ(wind_drag_coeff_smith_banke(25.0f, 10.0f, 20.0f, 0.001f, 0.002f), 0.002f);
  const double t = 0.4 / (16.11 - 0.5 * std::log(5.0) - 2.48 * std::log(10.0));
  EXPECT_TRUE(test_close(wind_drag_teeter(10.0f, 5.0f), t * t, 0.0, 1e-5));
}

}  // namespace
}  // namespace zefrin
