// One-dimensional interpolation: two- and three-point interpolation, linear weights on a table with a
// remembered window, and the inverse-distance weights of a quadrilateral's corners.
#include <gtest/gtest.h>

#include <cmath>
#include <iostream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "interpolation/interp_lib_1d.h"
#include "utilities/run_stopped.h"

namespace zefrin {
namespace {

// Console stops read one line of standard input: give them an empty one.
class test_lagrange_1d : public ::testing::Test {
 protected:
  void SetUp() override { buf_ = std::cin.rdbuf(empty_.rdbuf()); }
  void TearDown() override {
    std::cin.rdbuf(buf_);
    std::cin.clear();
  }
  std::istringstream empty_;
  std::streambuf* buf_ = nullptr;
};

TEST_F(test_lagrange_1d, two_and_three_points) {
  using interp_lib::interp1dlin;
  using interp_lib::interp1dquad;
  EXPECT_FLOAT_EQ(interp1dlin({2, 6}, {10, 30}, 3), 15.0f);
  EXPECT_EQ(interp1dlin({2, 6}, {10, 30}, -4), 10.0f);
  EXPECT_EQ(interp1dlin({2, 6}, {10, 30}, 9), 30.0f);
  EXPECT_EQ(interp1dlin({2, 2}, {10, 30}, 2), 30.0f);  // no division by a zero span
  // The quadratic through three points reproduces any quadratic between them; held outside.
  auto q = [](float x) { return 1.0f - 2.0f * x + 0.5f * x * x; };
  const std::array<float, 3> x{1.0f, 2.5f, 6.0f}, y{q(1.0f), q(2.5f), q(6.0f)};
  for (float xp : {1.2f, 2.5f, 3.7f, 5.9f}) EXPECT_NEAR(interp1dquad(x, y, xp), q(xp), 1e-5) << xp;
  EXPECT_EQ(interp1dquad(x, y, 0.0f), y[0]);
  EXPECT_EQ(interp1dquad(x, y, 7.0f), y[2]);
}

TEST_F(test_lagrange_1d, linear_fit_on_a_table) {
  const std::vector<float> t{0, 1, 2, 4, 8};
  struct row {
    float x;
    int hint, istart;
    float w1, w2;
  };
  const row rows[] = {
      {-1.0f, 3, 1, 1, 0}, {9.0f, 1, 4, 0, 1},  // outside the table
      {3.0f, 1, 3, 0.5f, 0.5f},                 // forward from the hint
      {0.5f, 4, 1, 0.5f, 0.5f},                 // backward from the hint
      {6.0f, 0, 4, 0.5f, 0.5f},                 // no hint: bisection, never before the table's start
      {1.5f, 0, 2, 0.5f, 0.5f},    {8.0f, 0, 4, 0, 1}, {0.0f, 0, 1, 1, 0}, {2.0f, 7, 3, 1, 0},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(std::to_string(r.x) + " hint " + std::to_string(r.hint));
    int istart = r.hint;
    float w1 = -1.0f, w2 = -1.0f;
    interp_lib::interp_linear_fit(5, t.data(), r.x, istart, w1, w2);
    EXPECT_EQ(istart, r.istart);
    EXPECT_FLOAT_EQ(w1, r.w1);
    EXPECT_FLOAT_EQ(w2, r.w2);
  }
}

TEST_F(test_lagrange_1d, linear_fit_stops_on_a_table_that_brackets_nothing) {
  // A table holding a value that is not a number: no window around x.
  const std::vector<float> t{0, std::nanf(""), 2};
  int istart = 1;
  float w1 = 0.0f, w2 = 0.0f;
  ::testing::internal::CaptureStdout();
  EXPECT_THROW(interp_lib::interp_linear_fit(3, t.data(), 1.0f, istart, w1, w2), run_stopped);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(),
            "ERROR: Problem calculating starting location in plagr_fit\n  Using Bisection search\n");
  // x not a number brackets nothing either.
  const std::vector<float> u{0, 1, 2};
  istart = 0;
  ::testing::internal::CaptureStdout();
  EXPECT_THROW(interp_lib::interp_linear_fit(3, u.data(), std::numeric_limits<float>::quiet_NaN(), istart, w1, w2),
               run_stopped);
  ::testing::internal::GetCapturedStdout();
}

TEST_F(test_lagrange_1d, quadrilateral_corner_weights) {
  std::array<float, 4> w{};
  interp_lib::interp_coef_quad(5.0f, 5.0f, {0, 10, 10, 0}, {0, 0, 10, 10}, w);
  for (float v : w) EXPECT_FLOAT_EQ(v, 0.25f);
  // On a corner: nearly all the weight there.
  interp_lib::interp_coef_quad(10.0f, 0.0f, {0, 10, 10, 0}, {0, 0, 10, 10}, w);
  EXPECT_GT(w[1], 0.9999f);
  EXPECT_NEAR(w[0] + w[1] + w[2] + w[3], 1.0f, 1e-6);
  // Inverse distances on the unit box of a stretched quadrilateral.
  interp_lib::interp_coef_quad(25.0f, 1.0f, {0, 100, 100, 0}, {0, 0, 4, 4}, w);
  const double d[4] = {std::hypot(0.25, 0.25), std::hypot(0.75, 0.25), std::hypot(0.75, 0.75),
                       std::hypot(0.25, 0.75)};
  const double s = 1 / d[0] + 1 / d[1] + 1 / d[2] + 1 / d[3];
  for (int k = 0; k < 4; ++k) EXPECT_NEAR(w[static_cast<std::size_t>(k)], 1 / d[k] / s, 1e-6);
  // A point that is not a number stops with the dump.
  ::testing::internal::CaptureStdout();
  EXPECT_THROW(interp_lib::interp_coef_quad(std::nanf(""), 1.0f, {0, 1, 1, 0}, {0, 0, 1, 1}, w), run_stopped);
  const std::string out = ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(out.rfind("ERROR: Problem calculating quadrilateral interpolation coefficients\nw(1:4) = ", 0), 0u) << out;
  EXPECT_NE(out.find("\nxq(1:4) = "), std::string::npos);
  EXPECT_NE(out.find("\n  Press any key to continue.\n"), std::string::npos);
}

}  // namespace
}  // namespace zefrin
