// Lagrange interpolation of tables: windows, weights, hints and the reproduction of polynomials.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "interpolation/plagr_lib.h"
#include "utilities/arrays.h"

namespace zefrin {
namespace {

struct test_fit {
  int nd = -9, istart = 0;
  std::vector<float> coef;
  std::string console;
};

// Fits x on the table with the given degree, coefficient room and hint; records the console output.
test_fit test_plagr(const std::vector<float>& xtab, float x, int order, int ncoef, int hint) {
  test_fit f;
  f.coef.assign(static_cast<std::size_t>(ncoef), -1.0f);
  f.istart = hint;
  ::testing::internal::CaptureStdout();
  plagr_lib::plagr_fit(static_cast<int>(xtab.size()), xtab.data(), x, ncoef, f.coef.data(), order, f.nd, f.istart);
  f.console = ::testing::internal::GetCapturedStdout();
  return f;
}

const std::vector<float> test_hours{0, 1, 2, 3};
const std::vector<float> test_values{10, 20, 40, 80};

TEST(test_lagrange, windows_and_weights) {
  struct row {
    float x;
    int order, ncoef, hint;
    int nd, istart;
    std::vector<float> w;
  };
  const row rows[] = {
      {1.5f, 1, 4, 0, 1, 2, {0.5f, 0.5f, 0, 0}},
      {2.5f, 2, 4, 0, 2, 2, {-0.125f, 0.75f, 0.375f, 0}},
      {3.0f, 1, 4, 0, 1, 3, {0, 1, 0, 0}},            // the last abscissa is inside
      {5.0f, 2, 4, 0, 2, 2, {0, 0, 1, 0}},            // after the table: the last ordinate
      {-1.0f, 2, 4, 3, 2, 1, {1, 0, 0, 0}},           // before the table: the first
      {2.5f, 3, 2, 0, 1, 3, {0.5f, 0.5f}},            // two coefficients limit the degree to 1
      {0.25f, 1, 4, 3, 1, 1, {0.75f, 0.25f, 0, 0}},   // a hint at the end, x back at the start
      {2.25f, 1, 4, 1, 1, 3, {0.75f, 0.25f, 0, 0}},   // a hint before the window, forward scan
      {1.0f, 3, 4, 0, 3, 1, {0, 1, 0, 0}},            // a cubic through all four points at a node
  };
  for (const row& r : rows) {
    SCOPED_TRACE("x " + std::to_string(r.x) + " order " + std::to_string(r.order));
    const test_fit f = test_plagr(test_hours, r.x, r.order, r.ncoef, r.hint);
    EXPECT_EQ(f.nd, r.nd);
    EXPECT_EQ(f.istart, r.istart);
    ASSERT_EQ(f.coef.size(), r.w.size());
    for (std::size_t k = 0; k < r.w.size(); ++k) EXPECT_NEAR(f.coef[k], r.w[k], 1e-6) << k;
    EXPECT_EQ(f.console, "");
    float expect = 0.0f;
    for (int k = 0; k <= f.nd; ++k)
      expect += r.w[static_cast<std::size_t>(k)] * test_values[static_cast<std::size_t>(f.istart + k - 1)];
    EXPECT_NEAR(plagr_lib::plagr_eval(4, test_values.data(), r.ncoef, f.coef.data(), f.nd, f.istart), expect, 1e-4);
  }
  EXPECT_EQ(plagr_lib::plagr_eval(4, test_values.data(), 4, test_values.data(), -1, 1), 0.0f);
}

// A degree-n fit on an uneven table reproduces every polynomial of degree n, with the window carried from
// one time to the next as a time loop does.
TEST(test_lagrange, reproduces_polynomials_of_its_degree) {
  std::vector<float> t;
  float s = 0.0f;
  for (int k = 0; k < 14; ++k) {
    t.push_back(s);
    s += 0.5f + 0.37f * static_cast<float>((k * 5) % 4);
  }
  const int n = static_cast<int>(t.size());
  for (int degree = 1; degree <= 5; ++degree) {
    SCOPED_TRACE(degree);
    auto p = [&](double x) {
      double v = 0.0;
      for (int m = 0; m <= degree; ++m) v += (m % 2 ? -0.7 : 1.3) * std::pow(x / 5.0, m);
      return v;
    };
    std::vector<float> y;
    for (float ti : t) y.push_back(static_cast<float>(p(ti)));
    array1<float> coef("coef"), xtab("xtab"), ytab("ytab");
    coef.allocate(6);
    xtab.allocate(n);
    ytab.allocate(n);
    for (int k = 1; k <= n; ++k) {
      xtab(k) = t[static_cast<std::size_t>(k - 1)];
      ytab(k) = y[static_cast<std::size_t>(k - 1)];
    }
    int istart = 0, nd = 0;
    ::testing::internal::CaptureStdout();
    for (double x = 0.0; x <= t.back(); x += 0.173) {
      plagr_lib::plagr_fit(n, xtab, static_cast<float>(x), 6, coef, degree, nd, istart);
      ASSERT_EQ(nd, degree);
      ASSERT_GE(istart, 1);
      ASSERT_LE(istart, n - nd);
      EXPECT_LE(xtab(istart), static_cast<float>(x));
      EXPECT_GE(xtab(istart + nd), static_cast<float>(x));
      EXPECT_NEAR(plagr_lib::plagr_eval(n, ytab, 6, coef, nd, istart), p(x), 2e-4 * (1.0 + std::fabs(p(x))));
      float sum = 0.0f;
      for (int k = 1; k <= 6; ++k) sum += coef(k);
      EXPECT_NEAR(sum, 1.0f, 1e-6);
    }
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
  }
}

TEST(test_lagrange, degree_zero_warns_between_abscissas) {
  // Only x on an abscissa passes the window check; elsewhere the warnings appear and the ordinate at the
  // largest abscissa not above x is taken.
  const test_fit at = test_plagr(test_hours, 2.0f, 0, 4, 0);
  EXPECT_EQ(at.console, "");
  EXPECT_EQ(at.istart, 3);
  const test_fit between = test_plagr(test_hours, 1.5f, 0, 4, 1);
  EXPECT_EQ(between.console,
            "WARNING: Problem calculating starting location in plagr_fit\n  Using Bisection search\n"
            "WARNING: Problem calculating starting location in plagr_fit\n");
  EXPECT_EQ(between.istart, 2);
  EXPECT_EQ(plagr_lib::plagr_eval(4, test_values.data(), 4, between.coef.data(), between.nd, between.istart), 20.0f);
  const test_fit nohint = test_plagr(test_hours, 1.5f, 0, 4, 0);
  EXPECT_EQ(nohint.console, "WARNING: Problem calculating starting location in plagr_fit\n");
  EXPECT_EQ(nohint.istart, 2);
}

TEST(test_lagrange, repeated_abscissa_is_a_step) {
  // A series that jumps at t = 1: the window (1, 1) has no Lagrange basis.
  const std::vector<float> t{0, 1, 1, 2}, y{0, 5, 7, 9};
  const test_fit f = test_plagr(t, 1.0f, 1, 2, 2);
  EXPECT_NE(f.console.find("WARNING: Repeated abscissa in plagr_fit"), std::string::npos);
  const float v = plagr_lib::plagr_eval(4, y.data(), 2, f.coef.data(), f.nd, f.istart);
  EXPECT_EQ(v, 7.0f);
  // Elsewhere the series interpolates normally.
  const test_fit g = test_plagr(t, 1.5f, 1, 2, 2);
  EXPECT_EQ(g.console, "");
  EXPECT_NEAR(plagr_lib::plagr_eval(4, y.data(), 2, g.coef.data(), g.nd, g.istart), 8.0f, 1e-6);
}

}  // namespace
}  // namespace zefrin
