// The secant root finder.
#include <gtest/gtest.h>

#include "utilities/secant_lib.h"

using namespace zefrin;

namespace {

TEST(secant, finds_the_root_and_reports_how_it_stopped) {
  array1<float> x("x"), res("res");
  x.allocate(3);
  res.allocate(2);
  auto lin = [](float, float v) { return 2.0f * v; };
  x(1) = 0.0f;
  x(2) = 1.0f;
  float tolx = 0.001f, tolf = 0.001f;
  int maxit = 100;
  secant_lib::secant(lin, 10.0f, 0.0f, x, res, tolx, tolf, maxit);
  EXPECT_EQ(x(3), 5.0f);
  EXPECT_EQ(maxit, 1);
  EXPECT_EQ(tolx, 4.0f);
  EXPECT_EQ(tolf, 0.0f);

  // Density of sea water near 15 deg C, linear in salinity: the salinity of 1025 kg/m3 is 34.6.
  auto rho = [](float t, float s) { return 1000.0f - 0.1f * t + 0.77f * s - 0.0001f * s * s; };
  x(1) = 25.0f;
  x(2) = 35.0f;
  tolx = tolf = 0.001f;
  maxit = 100;
  secant_lib::secant(rho, 1025.0f, 15.0f, x, res, tolx, tolf, maxit);
  EXPECT_NEAR(rho(15.0f, x(3)), 1025.0f, 0.002f);
  EXPECT_LE(maxit, 100);

  // No slope: stops without a step. No iteration at all: x(3) is not written.
  auto flat = [](float, float) { return 3.0f; };
  x(1) = 0.0f;
  x(2) = 1.0f;
  tolx = tolf = 0.001f;
  maxit = 10;
  secant_lib::secant(flat, 5.0f, 0.0f, x, res, tolx, tolf, maxit);
  EXPECT_EQ(maxit, 1);
  EXPECT_EQ(tolx, 0.0f);
  EXPECT_EQ(x(3), 1.0f);
  x(3) = -9.0f;
  maxit = 0;
  secant_lib::secant(lin, 10.0f, 0.0f, x, res, tolx, tolf, maxit);
  EXPECT_EQ(maxit, 1);
  EXPECT_EQ(tolx, 0.0f);
  EXPECT_EQ(x(3), -9.0f);
}

}  // namespace
