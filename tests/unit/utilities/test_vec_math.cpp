#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

#include "utilities/vec_math.h"

using namespace zefrin;

namespace {

// Distance in units of the last place between two finite values of one sign.
std::int64_t ulps(float a, float b) {
  std::int32_t ia, ib;
  std::memcpy(&ia, &a, 4);
  std::memcpy(&ib, &b, 4);
  return std::llabs(std::int64_t(ia) - std::int64_t(ib));
}

std::int64_t ulps(double a, double b) {
  std::int64_t ia, ib;
  std::memcpy(&ia, &a, 8);
  std::memcpy(&ib, &b, 8);
  return ia > ib ? ia - ib : ib - ia;
}

template <class T>
std::vector<T> arguments() {
  // Depths, mobilities, ratios: the ranges the sediment formulas take, and one extreme each side.
  std::vector<T> v;
  for (int k = 0; k < 61; ++k) v.push_back(T(1e-6) * std::pow(T(10), T(k) / T(5)));
  v.push_back(T(1));
  v.push_back(std::numeric_limits<T>::min());
  return v;
}

template <class T>
void check_against_scalar() {
  const std::vector<T> x = arguments<T>();
  std::vector<T> y(x.size());
  for (std::size_t i = 0; i < x.size(); ++i) y[i] = T(-2.5) + T(0.0625) * T(i % 80);
  const int n = int(x.size());
  std::vector<T> lg(x.size()), ex(x.size()), pw(x.size()), sq(x.size());
  vec_math::vlog(x.data(), lg.data(), n);
  vec_math::vsqrt(x.data(), sq.data(), n);
  vec_math::vexp(y.data(), ex.data(), n);
  vec_math::vpow(x.data(), y.data(), pw.data(), n);
  for (int i = 0; i < n; ++i) {
    EXPECT_LE(ulps(lg[i], std::log(x[i])), 4) << "log(" << x[i] << ")";
    EXPECT_LE(ulps(ex[i], std::exp(y[i])), 4) << "exp(" << y[i] << ")";
    EXPECT_EQ(sq[i], std::sqrt(x[i])) << "sqrt(" << x[i] << ")";  // correctly rounded either way
    if (std::isfinite(std::pow(x[i], y[i]))) {
      EXPECT_LE(ulps(pw[i], std::pow(x[i], y[i])), 4) << x[i] << "^" << y[i];
    }
  }
  T one = 1, zero = 0, r;
  vec_math::vlog(&one, &r, 1);
  EXPECT_EQ(r, T(0));
  vec_math::vlog(&zero, &r, 1);
  EXPECT_TRUE(std::isinf(r) && r < 0);
  vec_math::vexp(&zero, &r, 1);
  EXPECT_EQ(r, T(1));
}

// An element's result must not depend on where it lies in the array or how long the array is: threads cut
// the cells at different places for different thread counts.
template <class T>
void check_position_independent() {
  const std::vector<T> x = arguments<T>();
  const int n = int(x.size());
  std::vector<T> y(x.size());
  for (int i = 0; i < n; ++i) y[i] = T(0.3) + T(0.01) * T(i);
  std::vector<T> whole(x.size()), wholep(x.size());
  vec_math::vlog(x.data(), whole.data(), n);
  vec_math::vpow(x.data(), y.data(), wholep.data(), n);
  for (int start = 0; start < 7; ++start)
    for (int len = 1; start + len <= n; len += 3) {
      std::vector<T> part(len), partp(len);
      vec_math::vlog(x.data() + start, part.data(), len);
      vec_math::vpow(x.data() + start, y.data() + start, partp.data(), len);
      for (int k = 0; k < len; ++k) {
        ASSERT_EQ(std::memcmp(&part[k], &whole[start + k], sizeof(T)), 0) << start << " " << len << " " << k;
        ASSERT_EQ(std::memcmp(&partp[k], &wholep[start + k], sizeof(T)), 0) << start << " " << len << " " << k;
      }
    }
  // In place.
  std::vector<T> inplace = x;
  vec_math::vlog(inplace.data(), inplace.data(), n);
  EXPECT_EQ(std::memcmp(inplace.data(), whole.data(), sizeof(T) * x.size()), 0);
}

}  // namespace

TEST(vec_math, within_four_ulps_of_the_scalar_functions) {
  check_against_scalar<float>();
  check_against_scalar<double>();
}

TEST(vec_math, same_bits_wherever_an_element_lies) {
  check_position_independent<float>();
  check_position_independent<double>();
}
