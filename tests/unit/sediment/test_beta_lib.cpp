// The suspended-load correction factor: the table against the check values of its defining rule (a log
// velocity profile weighted by an exponential or a Rouse concentration profile), the bilinear look-ups
// with their edges, and the closed form of the exponential profile against the same integral done by
// quadrature here.
#include <gtest/gtest.h>

#include <cmath>

#include "sediment/beta_def.h"
#include "sediment/beta_lib.h"
#include "sediment/sed_def.h"
#include "stacking/reset_all_blocks.h"
#include "test_close.h"

namespace zefrin {
namespace {

using namespace beta_lib;

class test_beta_lib : public ::testing::Test {
 protected:
  void SetUp() override { reset_all_blocks(); }
  void TearDown() override { reset_all_blocks(); }
};

TEST_F(test_beta_lib, tables_hold_the_check_values) {
  sed_def.ibt = btk_exponential;
  bs_init();
  const beta_def_t& b = beta_def;
  EXPECT_EQ(b.nbsx, 120);
  EXPECT_EQ(b.nbsexp, 100);
  EXPECT_EQ(b.nbsrouse, 0);  // only the profile in use has its axis
  EXPECT_EQ(b.dbsexp, 1.01f);
  const struct {
    int i, j;
    float value;
  } expo[] = {{1, 1, 0.999f}, {1, 2, 0.966f}, {1, 10, 0.777f}, {1, 100, 0.492f}, {10, 30, 0.670f}, {60, 100, 0.835f}},
    rouse[] = {{1, 2, 0.988f}, {1, 10, 0.865f}, {1, 100, 0.414f}, {10, 20, 0.811f}, {60, 50, 0.905f}};
  for (const auto& c : expo) EXPECT_EQ(b.bstable(c.i, c.j), c.value) << c.i << " " << c.j;

  reset_all_blocks();
  sed_def.ibt = btk_rouse;
  bs_init();
  EXPECT_EQ(b.nbsrouse, 100);
  EXPECT_EQ(b.nbsexp, 0);
  for (const auto& c : rouse) EXPECT_EQ(b.bstable(c.i, c.j), c.value) << c.i << " " << c.j;
  // Relative roughness beyond 0.0115: the reference level is so high that the factor is 1.
  for (int i = 116; i <= 120; ++i)
    for (int j = 1; j <= 100; j += 33) EXPECT_EQ(b.bstable(i, j), 1.0f) << i << " " << j;
  // Large Rouse numbers level off at ln 30 / (ln(1/x) - 1).
  EXPECT_TRUE(test_close(b.bstable(1, 100), std::log(30.0) / (std::log(1e4) - 1.0), 5e-4));
}

TEST_F(test_beta_lib, lookups_interpolate_and_keep_to_the_table) {
  sed_def.ibt = btk_exponential;
  bs_init();
  const auto& t = beta_def.bstable;
  // On the first node exactly.
  EXPECT_EQ(bslogexp_table(0.0001f, 0.01f), t(1, 1));
  // Half-way between nodes in both directions: the mean of the four.
  EXPECT_TRUE(test_close(bslogexp_table(0.00015f, 0.01f + 0.505f), 0.25 * (t(1, 1) + t(2, 1) + t(1, 2) + t(2, 2)), 1e-6));
  // On the last node, and beyond it, the last node (the cell below with full weight on its upper side).
  EXPECT_FLOAT_EQ(bslogexp_table(0.012f, 100.0f), t(120, 100));
  EXPECT_FLOAT_EQ(bslogexp_table(0.05f, 500.0f), t(120, 100));
  EXPECT_FLOAT_EQ(bslogexp_table(0.006f, 150.0f), t(60, 100));
  // Below the first node, the first node.
  EXPECT_FLOAT_EQ(bslogexp_table(0.00002f, 0.01f), t(1, 1));
  EXPECT_FLOAT_EQ(bslogexp_table(0.0001f, 0.0f), t(1, 1));

  reset_all_blocks();
  sed_def.ibt = btk_rouse;
  bs_init();
  EXPECT_FLOAT_EQ(bslogrouse_table(0.001f, 0.951f), t(10, 20));
  EXPECT_FLOAT_EQ(bslogrouse_table(0.001f, 9.0f), t(10, 100));
  EXPECT_TRUE(test_close(bslogrouse_table(0.00105f, 0.951f), 0.5 * (t(10, 20) + t(11, 20)), 1e-6));
}

// The factor of the exponential profile by quadrature: int_A^1 ln(z/x) e^(-pe z) dz over
// (ln(1/x) - 1) int_A^1 e^(-pe z) dz, A = 30 x.
double factor_by_quadrature(double x, double pe) {
  const double a = 30.0 * x;
  const int n = 200000;
  double su = 0.0, sc = 0.0;
  for (int k = 0; k <= n; ++k) {
    const double z = a + (1.0 - a) * k / n;
    const double w = (k == 0 || k == n) ? 0.5 : 1.0;
    const double c = std::exp(-pe * z);
    su += w * std::log(z / x) * c;
    sc += w * c;
  }
  return su / ((std::log(1.0 / x) - 1.0) * sc);
}

TEST_F(test_beta_lib, closed_form_of_the_exponential_profile) {
  EXPECT_TRUE(test_close(bslogexp(0.0001f, 100.0f), 0.5632, 0.0, 1e-4));
  EXPECT_TRUE(test_close(bslogexp(0.006f, 100.0f), 0.8392, 0.0, 1e-4));
  for (const auto& [x, pe] : {std::pair{0.0001f, 100.0f}, {0.006f, 100.0f}, {0.001f, 5.0f}, {0.003f, 20.0f}})
    EXPECT_TRUE(test_close(bslogexp(x, pe), factor_by_quadrature(x, pe), 0.0, 1e-4)) << x << " " << pe;
  // Limited to 0.1 .. 1; a Peclet number far beyond the table still gives a number.
  EXPECT_EQ(bslogexp(0.0001f, 0.001f), 1.0f);
  const float big = bslogexp(0.0001f, 300.0f);
  EXPECT_TRUE(std::isfinite(big));
  EXPECT_GE(big, 0.1f);
}

}  // namespace
}  // namespace zefrin
