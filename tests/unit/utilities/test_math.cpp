#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <limits>
#include <vector>

#include "utilities/math_lib.h"

using namespace zefrin;

namespace {

// Values pass iff both are finite and |a - b| <= max(atol, rtol * max(|a|, |b|)).
::testing::AssertionResult test_close(double got, double want, double rtol, double atol = 0.0) {
  if (!std::isfinite(got) || !std::isfinite(want))
    return ::testing::AssertionFailure() << "not finite: got " << got << ", want " << want;
  const double tol = std::max(atol, rtol * std::max(std::fabs(got), std::fabs(want)));
  if (std::fabs(got - want) <= tol) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "got " << got << ", want " << want << ", tolerance " << tol;
}

constexpr double pi = 3.141592653589793;

}  // namespace

// Abramowitz and Stegun, Table 5.1. 4-byte results: relative 2e-6.
TEST(math_lib, exponential_integrals_match_published_tables) {
  struct row {
    float x;
    double e1, ei;
  };
  const row rows[] = {
      {0.1f, 1.822923958, -1.622812814}, {0.5f, 0.5597735948, 0.4542199049}, {1.0f, 0.2193839344, 1.895117816},
      {2.0f, 0.04890051071, 4.954234356}, {5.0f, 1.148295591e-3, 40.18527536}, {10.0f, 4.156968930e-6, 2492.228976},
      {20.0f, 9.835525291e-11, 2.561565266e7}, {30.0f, 3.021552011e-15, 3.689732094e11},
  };
  for (const auto& r : rows) {
    const std::complex<float> e1 = math_lib::e1x(r.x);
    EXPECT_TRUE(test_close(e1.real(), r.e1, 2e-6)) << "E1(" << r.x << ")";
    EXPECT_EQ(e1.imag(), 0.0f) << "E1(" << r.x << ")";
    EXPECT_TRUE(test_close(math_lib::ei(r.x), r.ei, 2e-6)) << "Ei(" << r.x << ")";
    // For negative arguments E1(-x) = -Ei(x) - i pi.
    const std::complex<float> e1m = math_lib::e1x(-r.x);
    EXPECT_TRUE(test_close(e1m.real(), -r.ei, 2e-6)) << "E1(-" << r.x << ")";
    EXPECT_TRUE(test_close(e1m.imag(), -pi, 1e-6)) << "E1(-" << r.x << ")";
  }
  // Beyond 40 Ei takes its asymptotic series: Ei(50) = 1.058563690e20.
  EXPECT_TRUE(test_close(math_lib::ei(50.0f), 1.058563690e20, 2e-6));
  EXPECT_EQ(math_lib::ei(0.0f), -1.0e25f);
  EXPECT_EQ(math_lib::e1x(0.0f), std::complex<float>(1.0e30f, 0.0f));
  EXPECT_TRUE(std::isnan(math_lib::ei(-1.0f)));
}

// E1(ix) = -Ci(x) + i (Si(x) - pi/2) (A&S 5.2.23), with Si and Ci from A&S Table 5.2, on both sides of
// |z| = 10, where the power series hands over to the continued fraction.
TEST(math_lib, complex_exponential_integral_on_imaginary_axis) {
  struct row {
    float x;
    double si, ci;
  };
  const row rows[] = {{1.0f, 0.9460830704, 0.3374039229}, {10.0f, 1.658347594, -0.04545643300},
                      {15.0f, 1.618194444, 0.04627867767}};
  for (const auto& r : rows) {
    const std::complex<float> e = math_lib::e1z({0.0f, r.x});
    EXPECT_TRUE(test_close(e.real(), -r.ci, 1e-5, 1e-7)) << "x = " << r.x;
    EXPECT_TRUE(test_close(e.imag(), r.si - pi / 2.0, 1e-5, 1e-7)) << "x = " << r.x;
  }
  EXPECT_EQ(math_lib::e1z({0.0f, 0.0f}), std::complex<float>(1.0e30f, 0.0f));
}

// Error function against A&S Table 7.1; the series stops at an absolute 1e-4.
TEST(math_lib, error_function_and_inverse) {
  const double table[][2] = {{0.1, 0.1124629160}, {0.5, 0.5204998778}, {1.0, 0.8427007929},
                             {1.5, 0.9661051465}, {2.0, 0.9953222650}, {2.9, 0.9999589021}};
  for (const auto& t : table) {
    EXPECT_TRUE(test_close(math_lib::erf(static_cast<float>(t[0])), t[1], 0.0, 1e-4)) << "erf(" << t[0] << ")";
    EXPECT_TRUE(test_close(math_lib::erf(static_cast<float>(-t[0])), -t[1], 0.0, 1e-4)) << "erf(-" << t[0] << ")";
  }
  EXPECT_EQ(math_lib::erf(0.0f), 0.0f);
  EXPECT_EQ(math_lib::erf(3.5f), 1.0f);
  EXPECT_EQ(math_lib::erf(-6.0f), -1.0f);
  EXPECT_LE(math_lib::erf(2.99f), 1.0f);

  // Winitzki's approximation is good to a few parts in 10^4 of the inverse; erfinv(0.5) = 0.4769362762.
  EXPECT_EQ(math_lib::erfinv(0.0f), 0.0f);
  EXPECT_TRUE(test_close(math_lib::erfinv(0.5f), 0.4769362762, 5e-4));
  EXPECT_TRUE(test_close(math_lib::erfinv(-0.5f), -0.4769362762, 5e-4));
  EXPECT_TRUE(test_close(math_lib::erfinv(0.9f), 1.163087154, 5e-3));
}

// Log-normal quantiles exp(mu + sigma z_p) with the normal quantiles z_0.001 = -3.090232 and
// z_0.98 = 2.053749 (A&S Table 26.5); the tails carry the erfinv approximation's error, about 1%.
TEST(math_lib, lognormal_density_and_quantile) {
  EXPECT_TRUE(test_close(math_lib::lognpdf(1.0f, 0.0f, 1.0f), 1.0 / std::sqrt(2.0 * pi), 1e-6));
  EXPECT_TRUE(test_close(math_lib::lognpdf(std::exp(1.0f), 1.0f, 0.5f), 1.0 / (std::exp(1.0) * 0.5 * std::sqrt(2.0 * pi)), 1e-6));
  // d = (ln 4 - 0) / 2: exp(-d^2/2) / (4 * 2 * sqrt(2 pi)).
  const double d = std::log(4.0) / 2.0;
  EXPECT_TRUE(test_close(math_lib::lognpdf(4.0f, 0.0f, 2.0f), std::exp(-d * d / 2.0) / (8.0 * std::sqrt(2.0 * pi)), 1e-6));
  EXPECT_TRUE(std::isnan(math_lib::lognpdf(-1.0f, 0.0f, 1.0f)));

  EXPECT_TRUE(test_close(math_lib::logninv(0.5f, 0.0f, 1.0f), 1.0, 1e-6));
  EXPECT_TRUE(test_close(math_lib::logninv(0.5f, 1.5f, 0.7f), std::exp(1.5), 1e-6));
  EXPECT_TRUE(test_close(math_lib::logninv(0.001f, 0.0f, 1.0f), std::exp(-3.090232), 0.015));
  EXPECT_TRUE(test_close(math_lib::logninv(0.98f, 0.0f, 1.0f), std::exp(2.053749), 0.015));
  EXPECT_TRUE(test_close(math_lib::logninv(0.001f, 0.0f, 1.0f), 0.0460, 2e-3));
  EXPECT_TRUE(test_close(math_lib::logninv(0.98f, 0.0f, 1.0f), 7.771, 2e-4));
}

// ln Gamma and B against exact values: Gamma(1/2) = sqrt(pi), Gamma(10) = 9!, B(z, w) for integers.
TEST(math_lib, gamma_logarithm_and_beta) {
  EXPECT_TRUE(test_close(math_lib::gammln(0.5f), 0.5 * std::log(pi), 1e-5));
  EXPECT_TRUE(test_close(math_lib::gammln(1.0f), 0.0, 0.0, 1e-6));
  EXPECT_TRUE(test_close(math_lib::gammln(10.0f), std::log(362880.0), 1e-6));
  EXPECT_TRUE(test_close(math_lib::gammln(20.0f), std::log(121645100408832000.0), 1e-6));  // 19!
  EXPECT_TRUE(test_close(math_lib::beta(1.0f, 1.0f), 1.0, 1e-5));
  EXPECT_TRUE(test_close(math_lib::beta(2.0f, 3.0f), 1.0 / 12.0, 1e-5));
  EXPECT_TRUE(test_close(math_lib::beta(0.5f, 0.5f), pi, 1e-5));
  EXPECT_TRUE(test_close(math_lib::beta(3.0f, 2.0f), math_lib::beta(2.0f, 3.0f), 1e-6));
}

TEST(math_lib, sortup_and_avgval) {
  struct row {
    std::vector<float> in, sorted;
    std::vector<int> order;
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const row rows[] = {
      {{3, 1, 2}, {1, 2, 3}, {2, 3, 1}},
      {{2, 2, 1}, {1, 2, 2}, {3, 2, 1}},            // not stable: the two 2s change places
      {{5, -1, 5, 0, -1}, {-1, -1, 0, 5, 5}, {2, 5, 4, 3, 1}},
      {{3, nan, 1}, {1, 3, nan}, {3, 1, 2}},        // a NaN is never the minimum
      {{7}, {7}, {1}},
  };
  for (const auto& r : rows) {
    const int n = static_cast<int>(r.in.size());
    array1<float> a("a");
    a.allocate(n);
    for (int k = 1; k <= n; ++k) a(k) = r.in[static_cast<std::size_t>(k - 1)];
    array1<int> order("order");
    order.allocate(n);
    math_lib::sortup(n, a, order);
    for (int k = 1; k <= n; ++k) {
      const float want = r.sorted[static_cast<std::size_t>(k - 1)];
      if (std::isnan(want))
        EXPECT_TRUE(std::isnan(a(k)));
      else
        EXPECT_EQ(a(k), want) << "k = " << k;
      EXPECT_EQ(order(k), r.order[static_cast<std::size_t>(k - 1)]) << "k = " << k;
    }
  }
  // Only the first n values are sorted; any lower bound; the order array may be left out.
  array1<float> b("b");
  b.allocate(bounds(0, 3));
  b(0) = 4.0f; b(1) = 3.0f; b(2) = 9.0f; b(3) = 1.0f;
  math_lib::sortup(2, b);
  EXPECT_EQ(b(0), 3.0f);
  EXPECT_EQ(b(1), 4.0f);
  EXPECT_EQ(b(3), 1.0f);

  array1<float> c("c");
  c.allocate(3);
  c(1) = 1.0f; c(2) = 2.0f; c(3) = 4.0f;
  EXPECT_EQ(math_lib::avgval(3, c), 7.0f / 3.0f);
  EXPECT_EQ(math_lib::avgval(2, c), 1.5f);
}
