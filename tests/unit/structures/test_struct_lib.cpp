// The Forchheimer coefficients of rubble mounds against the published forms, evaluated here in double.
#include <gtest/gtest.h>

#include <cmath>

#include "structures/struct_lib.h"
#include "test_close.h"

namespace zefrin {
namespace {

constexpr double nu = 1.0e-6, g = 9.81, d = 0.5, n = 0.4;

TEST(struct_lib, forchheimer_coefficients_follow_the_published_forms) {
  // Sidiropoulou et al. (2007): a = 0.00333 d^-1.5 n^0.06, b = 0.194 d^-1.265 n^-1.14.
  const double sid_a = 0.00333 * std::pow(d, -1.5) * std::pow(n, 0.06);
  const double sid_b = 0.194 * std::pow(d, -1.265) * std::pow(n, -1.14);
  // Kadlec and Knight (1996): a = 255 nu (1 - n) / (g n^3.7 d^2), b = 2 (1 - n) / (g n^3 d).
  const double kad_a = 255.0 * nu * (1.0 - n) / (g * std::pow(n, 3.7) * d * d);
  const double kad_b = 2.0 * (1.0 - n) / (g * std::pow(n, 3.0) * d);
  const double fix_a = 360.0 * nu / (g * d * d), fix_b = 10.44 / (g * d);
  const double m4_a = nu * n / d, m4_b = n * n / std::sqrt(d);
  // The values these give, to the digits stated for the card and block forms.
  EXPECT_TRUE(test_close(sid_a, 8.9148e-3, 0.0, 1e-4));
  EXPECT_TRUE(test_close(sid_b, 1.3251, 0.0, 1e-4));
  EXPECT_TRUE(test_close(kad_a, 1.8512e-3, 0.0, 1e-4));
  EXPECT_TRUE(test_close(kad_b, 3.8226, 0.0, 1e-4));
  EXPECT_TRUE(test_close(fix_a, 1.4679e-4, 0.0, 1e-4));
  EXPECT_TRUE(test_close(fix_b, 2.1284, 0.0, 1e-4));

  struct test_case {
    float method;
    bool card_valid;
    double card_a, card_b;  // the card's choice
    double block_a, block_b;  // the block's choice
  } cases[] = {
      {1.0f, true, sid_a, sid_b, sid_a, sid_b},
      {2.0f, true, kad_a, kad_b, kad_a, kad_b},
      {3.0f, true, fix_a, fix_b, fix_a, fix_b},
      {4.0f, true, m4_a, m4_b, sid_a, sid_b},  // the block has no method 4
      {2.5f, false, 0, 0, sid_a, sid_b},
      {0.0f, false, 0, 0, sid_a, sid_b},
  };
  // Single-precision arithmetic of the powers: a few parts in 10^7.
  for (const test_case& c : cases) {
    float a = -1.0f, b = -1.0f;
    const bool valid = struct_lib::rubble_card_coef_k(c.method, 1.0e-6f, 9.81f, 0.5f, 0.4f, a, b);
    EXPECT_EQ(valid, c.card_valid) << c.method;
    if (valid) {
      EXPECT_TRUE(test_close(a, c.card_a, 0.0, 1e-6)) << c.method << " a " << a;
      EXPECT_TRUE(test_close(b, c.card_b, 0.0, 1e-6)) << c.method << " b " << b;
    } else {
      EXPECT_EQ(a, -1.0f);
      EXPECT_EQ(b, -1.0f);
    }
    struct_lib::rubble_block_coef_k(c.method, 1.0e-6f, 9.81f, 0.5f, 0.4f, a, b);
    EXPECT_TRUE(test_close(a, c.block_a, 0.0, 1e-6)) << c.method << " a " << a;
    EXPECT_TRUE(test_close(b, c.block_b, 0.0, 1e-6)) << c.method << " b " << b;
  }
}

}  // namespace
}  // namespace zefrin
