// Point formulas of linear waves on the flow grid: wavelength on a current and orbital velocities.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "flow/flow_def.h"
#include "test_close.h"
#include "waves/test_wave_fixture.h"
#include "waves/wave_column.h"

using namespace zefrin;

namespace {

class test_wave_linear : public test_wave_fixture {};

constexpr float omega8 = 6.2831855f / 8.0f;  // T = 8 s

// Root of (w - kU)^2 = g k tanh(kh) by bisection in double, the reference the iteration must meet.
double test_root_k(double w, double h, double u_along, double g) {
  double lo = 1e-6, hi = 10.0;
  for (int it = 0; it < 200; ++it) {
    const double k = 0.5 * (lo + hi);
    const double f = g * k * std::tanh(k * h) - (w - k * u_along) * (w - k * u_along);
    (f > 0.0 ? hi : lo) = k;
  }
  return 0.5 * (lo + hi);
}

TEST_F(test_wave_linear, wavelength_in_still_water_and_against_a_current) {
  flow_def.grav = 9.81f;
  struct row {
    float h, u, length;
  };
  // Published linear-theory lengths of an 8 s wave, and the same wave against 1 m/s in 5 m.
  for (const row& r : {row{2.0f, 0.0f, 34.691f}, row{5.0f, 0.0f, 53.082f}, row{10.0f, 0.0f, 70.898f},
                       row{5.0f, -1.0f, 43.907f}}) {
    const float l = wave_lib::wavelength(omega8, 0.0f, r.h, r.u, 0.0f);
    EXPECT_TRUE(test_close(l, r.length, 0.002)) << r.h << " " << r.u;
    const double kref = test_root_k(omega8, r.h, r.u, 9.81);
    EXPECT_TRUE(test_close(wave_lib::wavenumber(omega8, 0.0f, r.h, r.u, 0.0f), kref, 1e-4)) << r.h;
  }
  // The current counts along the waves only: the same current across them changes nothing.
  EXPECT_EQ(wave_lib::wavelength(omega8, 0.0f, 5.0f, 0.0f, 1.0f), wave_lib::wavelength(omega8, 0.0f, 5.0f, 0.0f, 0.0f));
  // Deep water: k approaches w^2 / g.
  EXPECT_TRUE(test_close(wave_lib::wavenumber(omega8, 0.0f, 500.0f, 0.0f, 0.0f), omega8 * omega8 / 9.81, 1e-5));
  EXPECT_EQ(log().find("NaN"), std::string::npos);
}

TEST_F(test_wave_linear, not_a_number_is_reported_once_and_gives_the_still_water_estimate) {
  flow_def.grav = 9.81f;
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float k = wave_lib::wavenumber(omega8, 0.0f, 5.0f, nan, 0.0f);
  // Explicit still-water estimate, computed here.
  const double x = omega8 * std::sqrt(5.0 / 9.81);
  const double k0 = x * x / std::pow(1.0 - std::exp(-std::pow(x, 2.4908)), 0.4015) / 5.0;
  EXPECT_TRUE(test_close(k, k0, 1e-5));
  const std::string l = log();
  EXPECT_EQ(l, "ERROR: Calculated NaN value for wk in wavenumber\nwa=0.7853982\nwd=0\nh=5\nu=nan\nv=0\n");
}

TEST_F(test_wave_linear, orbital_velocities_and_their_limits) {
  const double pi = 3.14159265358979;
  auto ub = [&](double h, double hh, double t, double l) { return pi * hh / (t * std::sinh(2.0 * pi * h / l)); };
  // 10 m, H 1 m, T 8 s, L 70.898 m.
  EXPECT_TRUE(test_close(wave_lib::waveorb_linear(10.0f, 1.0f, 8.0f, 70.898f), 0.390, 5e-4));
  EXPECT_TRUE(test_close(wave_lib::waveorb_linear(10.0f, 1.0f, 8.0f, 70.898f), ub(10, 1, 8, 70.898), 1e-6));
  // The height capped at 0.78 h, the period floored at 2 s, kh capped at 10 inside sinh.
  EXPECT_TRUE(test_close(wave_lib::waveorb_linear(1.0f, 2.0f, 8.0f, 20.0f), ub(1, 0.78, 8, 20), 1e-6));
  EXPECT_TRUE(test_close(wave_lib::waveorb_linear(1.0f, 0.5f, 1.0f, 20.0f), ub(1, 0.5, 2, 20), 1e-6));
  EXPECT_TRUE(test_close(wave_lib::waveorb_linear(10.0f, 1.0f, 8.0f, 5.0f), pi / (8.0 * std::sinh(10.0)), 1e-9, 1e-5));
  // Soulsby's representative velocity: Tn = sqrt(h/g), 0.19 (1 + tanh(1.34 - 7.76 Tn/T)) H / Tn.
  EXPECT_TRUE(test_close(wave_lib::waveorbrep_ss87(9.81f, 10.0f, 1.0f, 8.0f), 0.2533, 5e-5));
}

}  // namespace
