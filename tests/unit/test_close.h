// The one comparison rule of the tests: values pass iff both are finite and
// |a - b| <= max(atol, rtol * max(|a|, |b|)). NaN and Inf always fail.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace zefrin {

inline ::testing::AssertionResult test_close(double a, double b, double atol, double rtol = 0.0) {
  if (std::isfinite(a) && std::isfinite(b) &&
      std::fabs(a - b) <= std::max(atol, rtol * std::max(std::fabs(a), std::fabs(b))))
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << a << " differs from " << b << " (atol " << atol << ", rtol " << rtol << ")";
}

}  // namespace zefrin
