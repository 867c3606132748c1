// Not-a-number tests, series smoothing, vector mean, rotation and principal axes.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "utilities/series_lib.h"

using namespace zefrin;

namespace {

// Copies a vector counted from 0 into an array1 counted from 1, so a(1) is v[0] and the indices in
// the checks below start at 1.
array1<float> test_series(const std::vector<float>& v) {
  array1<float> a("series");
  a.allocate(static_cast<int>(v.size()));
  for (int i = 1; i <= a.size(); ++i) a(i) = v[static_cast<std::size_t>(i - 1)];
  return a;
}

TEST(series, not_a_number_tests) {
  EXPECT_TRUE(isnankind(std::numeric_limits<float>::quiet_NaN()));
  EXPECT_TRUE(isnankind(std::numeric_limits<float>::signaling_NaN()));
  // Infinity has the same exponent bits as not-a-number and differs only in the mantissa, so a
  // test of the exponent alone would fail here.
  EXPECT_FALSE(isnankind(std::numeric_limits<float>::infinity()));
  EXPECT_FALSE(isnansingle(-std::numeric_limits<float>::infinity()));
  EXPECT_FALSE(isnankind(0.0f));
  EXPECT_TRUE(isnandouble(std::nan("")));
  EXPECT_FALSE(isnandouble(1.0));
}

TEST(series, moving_average) {
  auto spike = test_series({0, 0, 0, 0, 0, 5, 0, 0, 0, 0, 0});
  int nwin = 4;
  // The window is a variable because the call writes the odd width back. Five points wide, it
  // reaches the spike at 6 from points 4 to 8, and each gets 5 / 5 = 1.
  moving_average(1, nwin, 11, spike);
  EXPECT_EQ(nwin, 5) << "made odd";
  const std::vector<float> expect{0, 0, 0, 1, 1, 1, 1, 1, 0, 0, 0};
  for (int i = 1; i <= 11; ++i) EXPECT_FLOAT_EQ(spike(i), expect[static_cast<std::size_t>(i - 1)]) << i;
  auto lin = test_series({1, 3, 5, 7, 9, 11, 13});
  // A centred mean leaves a straight line as it is, through all three passes. A one-sided window
  // at the first point would give (1 + 3 + 5) / 3 = 3 instead of 1.
  moving_average(3, nwin, 7, lin);
  for (int i = 1; i <= 7; ++i) EXPECT_FLOAT_EQ(lin(i), static_cast<float>(2 * i - 1));
  auto ends = test_series({4, 0, 9, 0, 7});
  moving_average(2, nwin, 5, ends);
  EXPECT_EQ(ends(1), 4.0f);
  EXPECT_EQ(ends(5), 7.0f);
  auto one = test_series({2.5f});
  moving_average(2, nwin, 1, one);
  EXPECT_EQ(one(1), 2.5f);
}

TEST(series, amplitude_direction_smoothing_and_mean) {
  auto amp = test_series({1, 2, 6, 2, 1});
  auto dir = test_series({0.7f, 0.7f, 0.7f, 0.7f, 0.7f});
  int nwin = 3;
  smoothampdir(1, nwin, 5, amp, dir);
  EXPECT_FLOAT_EQ(amp(3), 10.0f / 3.0f);
  for (int i = 1; i <= 5; ++i) EXPECT_NEAR(dir(i), 0.7f, 1e-6f);
  auto a2 = test_series({1, 1, 1});
  auto d2 = test_series({0.0f, 3.1415927f, 0.0f});
  // The smoothing adds vectors: along direction 0 the middle point gets (1 - 1 + 1) / 3, where a
  // mean of the amplitudes alone would stay 1.
  smoothampdir(1, nwin, 3, a2, d2);
  EXPECT_NEAR(a2(2), 1.0f / 3.0f, 1e-6f) << "opposite directions cancel";

  float am = 0, dm = 0;
  auto a3 = test_series({1, 1});
  auto d3 = test_series({6.2f, 0.05f});
  // The two directions lie on either side of 2 pi, 0.133 apart. Their plain mean, 3.125, would
  // point the opposite way; the mean vector has the cosine of half the gap as its length.
  avgampdir(2, a3, d3, am, dm);
  EXPECT_TRUE(dm < 0.1f || dm > 6.1f) << dm;
  EXPECT_NEAR(am, std::cos(0.5f * (0.05f + 6.2831853f - 6.2f)), 1e-5f);
  avgampdir(0, a3, d3, am, dm);
  EXPECT_EQ(am, 0.0f);
}

TEST(series, box_smoothing_and_convolution) {
  auto x = test_series({0, 0, 3, 0, 0});
  smooth1d(1, 3, 5, x);
  EXPECT_FLOAT_EQ(x(2), 1.0f);
  EXPECT_FLOAT_EQ(x(3), 1.0f);
  EXPECT_FLOAT_EQ(x(4), 1.0f);
  EXPECT_FLOAT_EQ(x(1), 0.0f);
  // Near the ends the overlapping part of the kernel is renormalised.
  auto y = test_series({2, 4, 6});
  auto k = test_series({1, 1, 1});
  // With weights of 1 the ends average two values, (2 + 4) / 2 = 3 and (4 + 6) / 2 = 5, and the
  // middle all three.
  conv1d(3, k, 3, y);
  EXPECT_FLOAT_EQ(y(1), 3.0f);
  EXPECT_FLOAT_EQ(y(2), 4.0f);
  EXPECT_FLOAT_EQ(y(3), 5.0f);
}

TEST(series, rotation_and_principal_axes) {
  auto vx = test_series({1, 0});
  auto vy = test_series({0, 1});
  rotate_vector(2, 2, 90.0f, vx, vy);
  EXPECT_NEAR(vx(1), 0.0f, 1e-6f);
  EXPECT_NEAR(vy(1), -1.0f, 1e-6f);
  EXPECT_NEAR(vx(2), 1.0f, 1e-6f);
  rotate_vector(2, 2, 0.00005f, vx, vy);
  EXPECT_NEAR(vy(1), -1.0f, 1e-6f);

  // Points on the line y = x: one axis at 45 degrees with all the variance, correlation 1.
  auto px = test_series({0, 1, 2, 3});
  auto py = test_series({0, 1, 2, 3});
  float t1, t2, l1, l2, r;
  // Each coordinate has the variance 5 / 3 (squares about 1.5 sum to 5, divided by n - 1), and the
  // first axis carries both.
  pca(4, 4, px, py, t1, t2, l1, l2, r);
  EXPECT_NEAR(t1, 0.7853982f, 1e-6f);
  EXPECT_NEAR(t2, t1 + 3.1415927f, 1e-6f);
  EXPECT_NEAR(l1, 2.0f * 5.0f / 3.0f, 1e-5f);
  EXPECT_NEAR(l2, 0.0f, 1e-5f);
  EXPECT_NEAR(r, 1.0f, 1e-6f);
  auto flat = test_series({1, 1, 1});
  pca(3, 3, px, flat, t1, t2, l1, l2, r);
  EXPECT_EQ(r, 0.0f) << "no variance in y";
}

}  // namespace
