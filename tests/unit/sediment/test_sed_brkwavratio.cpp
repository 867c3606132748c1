// The breaking fraction of the wave-current transport against the Miche height it is built on.
#include <gtest/gtest.h>

#include <cmath>

#include "sediment/sed_lundkamo.h"
#include "test_close.h"

namespace zefrin {
namespace {

TEST(test_sed_brkwavratio, rayleigh_fraction_of_the_miche_height) {
  using lund_kamo::brkwavratio;
  // Long waves (kh ~ 0.006): the Miche height tends to gamma h, so Hrms = gamma h breaks a fraction exp(-1).
  EXPECT_TRUE(test_close(brkwavratio(1.0f, 0.78f, 1000.0f, 0.78f), std::exp(-1.0), 0.0, 1e-4));
  // h = 1, L = 10: hmax = 0.88/k tanh(0.78 k/0.88), k = 2 pi/10, worked in double.
  const double k = 2.0 * 3.14159265358979 / 10.0, hmax = 0.88 / k * std::tanh(0.78 * k / 0.88);
  EXPECT_TRUE(test_close(brkwavratio(1.0f, 0.5f, 10.0f, 0.78f), std::exp(-(hmax / 0.5) * (hmax / 0.5)), 0.0, 1e-5));
  // Far above the Miche height nearly every wave breaks, far below none; calm water breaks nothing.
  EXPECT_GT(brkwavratio(1.0f, 20.0f, 10.0f, 0.78f), 0.998f);
  EXPECT_LT(brkwavratio(1.0f, 0.1f, 10.0f, 0.78f), 1e-20f);
  EXPECT_EQ(brkwavratio(1.0f, 0.0f, 10.0f, 0.78f), 0.0f);
}

}  // namespace
}  // namespace zefrin
