// The kernels of the action balance's terms against their published formulas, evaluated here in double
// precision from the papers' own notation: the ray equations' turning rate, Collins' bottom friction,
// Lamb's viscous and boundary-layer damping, the Pierson-Moskowitz shape of the growth limit, specular
// reflection of the bins; the model's own forms (wind input, whitecapping, nonlinear terms) against the
// formulas they document and their limits.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "test_close.h"
#include "utilities/math_const.h"
#include "waves/wave_source.h"

using namespace zefrin;
using namespace zefrin::wave_lib;

namespace {

constexpr double g = 9.806;
constexpr double pi = 3.14159265358979;

// Linear dispersion sigma^2 = g k tanh(kh).
double test_sigma(double k, double h) { return std::sqrt(g * k * std::tanh(k * h)); }

}  // namespace

TEST(wave_source, refraction_is_the_turning_rate_of_the_ray_equations) {
  // dtheta/dt = -(1/k) (dsigma/dh dh/dm + k_x du/dm + k_y dv/dm), d/dm = -sin(theta) d/dx + cos(theta) d/dy
  // (Mei 1989), in bins per second; dsigma/dh from a central difference of the dispersion relation.
  struct row_t {
    double theta, k, h, dux, dvx, duy, dvy, dhx, dhy, dx, dy;
  };
  const std::vector<row_t> rows = {
      {0.3, 0.05, 8.0, 0.0, 0.0, 0.0, 0.0, -0.1, 0.05, 10.0, 10.0},    // depth only
      {-1.1, 0.12, 3.0, 0.0, 0.0, 0.0, 0.0, -0.2, -0.3, 20.0, 5.0},
      {0.8, 0.08, 6.0, 0.05, -0.02, 0.03, 0.01, 0.0, 0.0, 10.0, 10.0}, // current only
      {1.4, 0.2, 1.5, -0.04, 0.06, 0.02, -0.05, -0.05, 0.02, 5.0, 8.0},
      {-0.2, 0.03, 15.0, 0.1, 0.1, -0.1, 0.05, -0.3, 0.1, 50.0, 40.0},
  };
  const double dth = pi / 36.0;
  for (const row_t& r : rows) {
    const double dsdh = (test_sigma(r.k, r.h + 1e-4) - test_sigma(r.k, r.h - 1e-4)) / 2e-4;
    const double s = std::sin(r.theta), c = std::cos(r.theta);
    auto along_m = [&](double ddx, double ddy) { return -s * ddx / r.dx + c * ddy / r.dy; };
    const double rate = -(dsdh * along_m(r.dhx, r.dhy) + r.k * c * along_m(r.dux, r.duy) +
                          r.k * s * along_m(r.dvx, r.dvy)) /
                        r.k / dth;
    const float ds = dsigma_dh_k(static_cast<float>(r.k), static_cast<float>(test_sigma(r.k, r.h)),
                                 static_cast<float>(r.h));
    EXPECT_TRUE(test_close(ds, dsdh, 0.0, 2e-5)) << r.theta;
    const float got = refraction_k(static_cast<float>(r.theta), static_cast<float>(r.k), ds, static_cast<float>(r.dux),
                                   static_cast<float>(r.dvx), static_cast<float>(r.duy), static_cast<float>(r.dvy),
                                   static_cast<float>(r.dhx), static_cast<float>(r.dhy), static_cast<float>(r.dx),
                                   static_cast<float>(r.dy), static_cast<float>(1.0 / dth));
    EXPECT_TRUE(test_close(got, rate, 1e-9, 2e-5)) << r.theta;
  }
  // Without the infragravity damping fth is one over the bin width; with it, long low waves turn less.
  EXPECT_EQ(refraction_scale_k(0.1f, false, 0.1f, 1.0f, 5.0f), 10.0f);
  EXPECT_LT(refraction_scale_k(0.1f, true, 0.05f, 0.2f, 5.0f), 0.5f);
}

TEST(wave_source, bottom_friction_is_collins_with_a_shallow_water_orbital_velocity) {
  // Collins (1972): S = cf u_b sigma^2 / (g sinh^2 kh) with u_b = (H/2) sqrt(g/h), sigma = omega.
  struct row_t {
    double cf, f, hgt, h, tp;
  };
  const std::vector<row_t> rows = {{0.01, 0.1, 0.5, 8.0, 10.0}, {0.05, 0.08, 1.2, 4.0, 12.0},
                                   {0.02, 0.15, 0.3, 2.0, 6.0},  {0.3, 0.1, 0.2, 6.0, 10.0}};
  for (const row_t& r : rows) {
    const double omega = 2.0 * pi * r.f;
    double k = omega * omega / g;
    for (int it = 0; it < 60; ++it) k = omega * omega / (g * std::tanh(k * r.h));
    const double ub = r.hgt / 2.0 * std::sqrt(g / r.h);
    const double sh = std::sinh(std::min(k * r.h, 5.0));
    const double collins = r.cf * ub * omega * omega / (g * sh * sh);
    const float phib = static_cast<float>(r.hgt / std::sqrt(r.h));
    const float got = bottom_friction_k(static_cast<float>(r.cf), static_cast<float>(omega), phib,
                                        static_cast<float>(k * r.h), static_cast<float>(r.tp));
    EXPECT_TRUE(test_close(got, collins, 0.0, 1e-5)) << r.cf;
  }
  // A coefficient above 0.08 in high waves (H / sqrt(h) > 0.5) keeps a quarter of its excess for peak
  // periods of 8 s and more, half of it below.
  const float kh = 0.8f, om = 0.6f;
  const float base = bottom_friction_k(0.08f, om, 0.6f, kh, 10.0f) / 0.08f;
  EXPECT_TRUE(test_close(bottom_friction_k(0.48f, om, 0.6f, kh, 10.0f), base * 0.18, 0.0, 1e-6));
  EXPECT_TRUE(test_close(bottom_friction_k(0.48f, om, 0.6f, kh, 6.0f), base * 0.28, 0.0, 1e-6));
  EXPECT_TRUE(test_close(bottom_friction_k(0.48f, om, 0.4f, kh, 10.0f), base * 0.48 / 0.6 * 0.4, 0.0, 1e-6));
}

TEST(wave_source, mud_damping_is_viscous_decay_or_a_laminar_bottom_layer) {
  // Lamb (1932): a viscous fluid damps wave energy at 4 nu k^2; a laminar bottom boundary layer at
  // sqrt(nu sigma / 2) 2k / sinh(2kh), of which the boundary-layer form is half.
  for (const double nu : {1e-4, 5e-3}) {
    for (const double kh : {0.3, 0.9, 2.0}) {
      const double h = 4.0, k = kh / h, sigma = test_sigma(k, h), c = sigma / k;
      const double cg = c * (0.5 + kh / std::sinh(2.0 * kh));
      EXPECT_TRUE(test_close(mud_viscous_k(static_cast<float>(nu), static_cast<float>(sigma), static_cast<float>(c)),
                             4.0 * nu * k * k, 0.0, 1e-6));
      // The layer's thickness sqrt(2 nu / sigma) from the coefficient, at full height (H above h).
      const float mu = mud_coefficient_k(static_cast<float>(nu), true, static_cast<float>(sigma), 5.0f, 4.0f);
      EXPECT_TRUE(test_close(mu, std::sqrt(2.0 * nu / sigma), 0.0, 1e-6));
      const double layer = std::sqrt(nu * sigma / 2.0) * 2.0 * k / std::sinh(2.0 * kh);
      EXPECT_TRUE(test_close(mud_boundary_layer_k(mu, static_cast<float>(cg), static_cast<float>(k),
                                                  static_cast<float>(kh)),
                             0.5 * layer, 0.0, 1e-5))
          << nu << " " << kh;
    }
  }
  // Below the depth the coefficient scales with the height behind.
  EXPECT_TRUE(test_close(mud_coefficient_k(0.02f, false, 1.0f, 0.5f, 1.99f), 0.02 * 0.25, 0.0, 1e-6));
}

TEST(wave_source, the_growth_limit_follows_the_pierson_moskowitz_shape) {
  // The floor s spread / R / gw holds a bin in proportion to the Pierson-Moskowitz (1964) spectrum
  // omega^-5 exp(-0.74 (omega_0 / omega)^4), omega_0 = min(3 omega_wind, 1.25): gw times it is 1 / (0.03 dth).
  const double dth = pi / 36.0;
  for (const double ow : {0.2, 0.3, 0.5}) {
    const double o0 = std::min(3.0 * ow, 1.25);
    for (const double omega : {0.5, 0.8, 1.2, 2.0}) {
      const double pm = std::pow(omega, -5.0) * std::exp(-0.74 * std::pow(o0 / omega, 4.0));
      if (std::pow(o0 / omega, 4.0) > 10.0) continue;  // the exponent's cap, below
      const float gw = growth_limit_shape_k(static_cast<float>(omega), static_cast<float>(ow), static_cast<float>(dth));
      EXPECT_TRUE(test_close(gw * pm, 1.0 / (0.03 * dth), 0.0, 2e-5)) << ow << " " << omega;
    }
  }
  // Far below the peak the exponent stops at 10.
  const float low = growth_limit_shape_k(0.2f, 0.5f, static_cast<float>(dth));
  EXPECT_TRUE(test_close(low, std::pow(0.2, 5.0) * std::exp(7.4) / dth / 0.03, 0.0, 2e-5));
  // The floor: s spread / (u_w / cg) / gw times the fast-mode factor.
  EXPECT_TRUE(test_close(wind_floor_k(2.0f, 0.3f, 12.0f, 4.0f, 50.0f, 0.5f), 2.0 * 0.3 / 3.0 / 50.0 * 0.5, 0.0, 1e-6));
}

TEST(wave_source, wind_input_and_whitecapping_follow_their_forms_and_limits) {
  // Wind input cwin s log10(R) / R, R = u_w / cg; nothing from a wind slower than the waves.
  EXPECT_EQ(wind_input_k(1.0f, 5.0f, 3.0f, 4.0f, false, 0.0f, 10.0f, 0.0f, 0.0f, 0.0f), 0.0f);
  const double s = 12.0 * std::cos(0.2) - 5.0;
  EXPECT_TRUE(test_close(wind_excess_k(static_cast<float>(std::cos(0.2)), 12.0f, 5.0f, 10.0f, false), s, 0.0, 1e-6));
  EXPECT_TRUE(test_close(wind_input_k(0.01f, static_cast<float>(s), 12.0f, 5.0f, false, 0.0f, 10.0f, 0.0f, 0.0f, 0.0f),
                         0.01 * s * std::log10(2.4) / 2.4, 0.0, 1e-6));
  // Beyond the first column: damped by the row's height limit and in shallow water, narrowed to the bins
  // between the peak and the wind.
  const double damp = 3.0 * std::tanh(0.5) + 0.8 + 0.5 * (1.0 - std::tanh(2.0 / 5.0));
  const double narrow = std::pow(std::cos((0.3 - 0.1) / 2.0) * std::cos((0.1 + 0.4) / 2.0), 10.0);
  EXPECT_TRUE(test_close(wind_input_k(0.01f, 2.0f, 12.0f, 5.0f, true, 0.5f, 2.0f, 0.3f, 0.1f, -0.4f),
                         0.01 * 2.0 * std::log10(2.4) / 2.4 / damp * narrow, 0.0, 1e-5));
  // Shallow water raises the excess; it never turns negative; the nonlinear terms keep it at least 1.
  EXPECT_TRUE(test_close(wind_excess_k(1.0f, 10.0f, 4.0f, 2.0f, false), 6.0 * (2.0 - std::tanh(1.0)), 0.0, 1e-6));
  EXPECT_EQ(wind_excess_k(-1.0f, 10.0f, 4.0f, 10.0f, false), 0.0f);
  EXPECT_EQ(wind_excess_k(1.0f, 4.2f, 4.0f, 10.0f, true), 1.0f);

  // Whitecapping (a_h / c)^1.5 cwc cg rw / tanh(kh), a_h = 2 sqrt(A omega), rw = min(2, (1 + 0.3 u_w) / |cg + u_w|).
  const double a = 0.02, omega = 0.7, c = 9.0, cg = 6.0, uw = 8.0, cd = 0.6, kh = 1.1, cwc = 0.4;
  const double rw = std::min(2.0, (1.0 + 0.3 * uw) / std::sqrt(cg * cg + uw * uw + 2.0 * cg * uw * cd + 0.1));
  const double wc = std::pow(2.0 * std::sqrt(a * omega) / c, 1.5) * cwc * cg * rw / std::tanh(kh);
  EXPECT_TRUE(test_close(whitecap_k(static_cast<float>(a), static_cast<float>(omega), static_cast<float>(c),
                                    static_cast<float>(cg), static_cast<float>(uw), static_cast<float>(cd),
                                    static_cast<float>(kh), static_cast<float>(cwc)),
                         wc, 0.0, 1e-5));
  EXPECT_EQ(whitecap_k(0.0f, 0.7f, 9.0f, 6.0f, 8.0f, 0.6f, 1.1f, 0.4f), 0.0f);  // no action, no loss
  // Their coefficients shrink in cells longer than 300 m, by sqrt and by the power 0.6 of 300 / dx.
  EXPECT_TRUE(test_close(wind_input_coef_k(0.7f, 0.1f, 1200.0f, false) / wind_input_coef_k(0.7f, 0.1f, 100.0f, false),
                         0.5, 0.0, 1e-6));
  EXPECT_TRUE(test_close(whitecap_coef_k(0.7f, 0.1f, 0.01f, 1200.0f, true) / whitecap_coef_k(0.7f, 0.1f, 0.01f, 300.0f, true),
                         std::pow(0.25, 0.6), 0.0, 1e-6));
}

TEST(wave_source, nonlinear_terms_vanish_on_a_flat_spectrum_and_follow_their_forms) {
  // Both terms are differences of the cubed spectrum: a spectrum flat across the bins, or whose cubes
  // balance across the frequencies, takes nothing from the row. The arguments are read at run time, so
  // that the terms are computed as the column computes them rather than folded by the compiler.
  const auto rt = [](float v) {
    volatile float x = v;
    return static_cast<float>(x);
  };
  EXPECT_EQ(snl_direction_k(rt(0.5f), rt(0.5f), rt(0.5f), rt(0.1f), rt(0.7f), rt(3.0f), rt(2.0f)), 0.0f);
  EXPECT_EQ(snl_frequency_k(rt(1.0f), rt(1.0f), rt(1.0f), rt(0.3f), rt(0.1f), rt(0.7f), rt(2.0f)), 0.0f);
  const double am = 0.4, a = 0.5, ap = 0.7, k = 0.08, n = 0.8, rnl = 1.5, c8 = 30.0;
  EXPECT_TRUE(test_close(snl_direction_k(rt(0.4f), rt(0.5f), rt(0.7f), rt(0.08f), rt(0.8f), rt(1.5f), rt(30.0f)),
                         rnl * (am * am * am + ap * ap * ap - 2.0 * a * a * a) * k * k * k * c8 * std::pow(n, 4.0) / a, 0.0,
                         1e-5));
  EXPECT_TRUE(test_close(snl_frequency_k(rt(0.2f), rt(0.3f), rt(0.25f), rt(0.5f), rt(0.08f), rt(0.8f), rt(30.0f)),
                         std::pow(n, 5.0) * (3.0 * std::pow(0.25, 3.0) - 2.0 * std::pow(0.3, 3.0) - std::pow(0.2, 3.0)) *
                             k * k * k * 30.0 / a,
                         0.0, 1e-5));
  // The direction term's depth factor tends to 2 / omega in deep water (n = 1/2).
  EXPECT_TRUE(test_close(snl_direction_factor_k(0.5f, 20.0f, 0.8f), 2.0 / 0.8, 0.0, 1e-6));
  // Strength: min(jnl, rp)^12 qd^2 with qd = min(tanh((h/100)^2), cosh(min(omega^2 h / g, 9.424)) / 6200).
  const double qd = std::min(std::tanh(0.2 * 0.2), std::cosh(std::min(0.64 * 20.0 / g, 9.424)) / 6200.0);
  EXPECT_TRUE(test_close(snl_strength_k(10.0f, 0.9f, 20.0f, 0.8f), std::pow(0.9, 12.0) * qd * qd, 0.0, 1e-5));
}

TEST(wave_source, a_reflecting_end_mirrors_each_bin_about_the_wall) {
  // Specular reflection theta -> 2 alpha - theta on 35 bins of 5 degrees (bin d at d dth - 90 degrees),
  // for the wall orientations the reflection lists give (0, 30, 45 degrees either way): the mirror unknown
  // of bin d in cell 3 is the bin of the mirrored direction in the same cell.
  const int nd = 35, nb = 35;
  const float dth = pi_f / 36.0f;
  for (const float alpha : {0.0f, 30.0f, -30.0f, 45.0f, -45.0f}) {
    for (int d = 1; d <= nd; ++d) {
      const int k = 2 * nb + d;
      const int dm = reflection_mirror_k(k, d, 1, nd, alpha, dth) - 2 * nb;
      const double theta = d * pi / 36.0 - pi / 2.0;
      EXPECT_TRUE(test_close(dm * pi / 36.0 - pi / 2.0, 2.0 * alpha * pi / 180.0 - theta, 1e-9)) << alpha << " " << d;
    }
  }
  // Only the bins travelling towards the wall reflect: at the first cell of a segment those at or above
  // the wall's orientation, at the last cell those at or below it; the weight is a_end r^2.
  EXPECT_TRUE(test_close(reflection_weight_k(2.0f, 0.5f, 10.0f, 0.2f, true), 0.5, 0.0, 1e-7));
  EXPECT_EQ(reflection_weight_k(2.0f, 0.5f, 10.0f, 0.1f, true), 0.0f);
  EXPECT_EQ(reflection_weight_k(2.0f, 0.5f, 10.0f, 0.2f, false), 0.0f);
  EXPECT_TRUE(test_close(reflection_weight_k(2.0f, 0.5f, 10.0f, 0.1f, false), 0.5, 0.0, 1e-7));
}
