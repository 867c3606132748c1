// The friction formulas against their published forms, evaluated independently (by hand or in double
// precision) from the papers: Manning/Chezy and the logarithmic profile, Soulsby (1997) for the wave
// friction factors and DATA2, Swart (1974), Nielsen (1992), and the tables of Soulsby et al. (1993).
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "formulas/fric_lib.h"
#include "stacking/reset_all_blocks.h"
#include "test_close.h"

namespace zefrin {
namespace {

using namespace fric_lib;

class test_fric_lib : public ::testing::Test {
 protected:
  void SetUp() override { reset_all_blocks(); }
  void TearDown() override { reset_all_blocks(); }
};

TEST_F(test_fric_lib, conversions_match_the_manning_and_log_profile_forms) {
  // Cd = g n^2 / h^(1/3) with the exponent 0.3333.
  EXPECT_TRUE(test_close(fric_conv_man2drag(9.81f, 0.025f, 2.0f, 10.0f), 0.0048665, 0.0, 2e-5));
  // The depth cap makes 10 m and 40 m alike.
  EXPECT_TRUE(test_close(fric_conv_man2drag(9.81f, 0.02f, 10.0f, 10.0f), 0.0018215, 0.0, 2e-5));
  EXPECT_EQ(fric_conv_man2drag(9.81f, 0.02f, 40.0f, 10.0f), fric_conv_man2drag(9.81f, 0.02f, 10.0f, 10.0f));
  // And back to n.
  EXPECT_TRUE(test_close(fric_conv_drag2man(9.81f, 0.0048665f, 2.0f, 10.0f), 0.025, 0.0, 2e-5));
  // Depth-mean drag of a log profile: Cd = (kappa / (ln(h/z0) - 1))^2 and its inverse.
  EXPECT_TRUE(test_close(fric_conv_drag2length(0.0025f, 5.0f), 6.1705e-4, 0.0, 2e-5));
  EXPECT_TRUE(test_close(fric_conv_length2drag(6.1705e-4f, 5.0f), 0.0025, 0.0, 2e-5));
  EXPECT_TRUE(test_close(fric_conv_length2drag(1.0e-5f, 5.0f), 0.0010888, 0.0, 2e-5));
  // Roughness floors: z0 below 1e-5 counts as 1e-5; a drag so large that z0 vanishes gives 1e-6.
  EXPECT_EQ(fric_conv_length2drag(1.0e-7f, 5.0f), fric_conv_length2drag(1.0e-5f, 5.0f));
  EXPECT_EQ(fric_conv_drag2length(1.0e-4f, 5.0f), 1.0e-6f);
}

TEST_F(test_fric_lib, length_to_drag_stays_finite_and_positive_in_very_shallow_water) {
  // z0' = h/2 makes ln(h/z0') - 1 = ln 2 - 1 < 0; at h = e z0' it is 0. The floor gives 0.16.
  for (float h : {0.002f, 1.0e-5f * 2.7182817f, 2.0e-5f, 1.0e-4f}) {
    const float cd = fric_conv_length2drag(0.01f, h);
    EXPECT_TRUE(std::isfinite(cd)) << h;
    EXPECT_LE(cd, 0.16f + 1e-7f) << h;
    EXPECT_GT(cd, 0.0f) << h;
  }
  // The normal range keeps the plain formula.
  EXPECT_TRUE(test_close(fric_conv_length2drag(0.001f, 1.0f), std::pow(0.4 / (std::log(1000.0) - 1.0), 2), 0, 1e-5));
}

TEST_F(test_fric_lib, length_to_manning_follows_the_drag_route_within_two_percent) {
  for (float h : {0.5f, 1.0f, 2.0f, 5.0f, 10.0f})
    for (float ratio : {200.0f, 1000.0f, 1.0e4f, 1.0e5f}) {
      const float z0 = h / ratio;
      const float n_drag = fric_conv_drag2man(9.81f, fric_conv_length2drag(z0, h), h, 10.0f);
      EXPECT_TRUE(test_close(fric_conv_length2man(z0, h), n_drag, 0.0, 0.02)) << h << " " << ratio;
    }
}

TEST_F(test_fric_lib, wall_coefficient_and_its_floors) {
  EXPECT_TRUE(test_close(wall_coef(0.5f, 0.001f), 0.0041428, 0.0, 2e-5));
  EXPECT_EQ(wall_coef(0.5f, 1.0e-9f), wall_coef(0.5f, 1.0e-6f));  // z0 below 1e-6 counts as 1e-6
  // A wall distance at or below z0 would divide by ln 1 = 0; the logarithm stops at ln 2.
  const float at_floor = std::pow(0.4f / std::log(2.0f), 2.0f);
  EXPECT_FLOAT_EQ(wall_coef(0.01f, 0.01f), at_floor);
  EXPECT_FLOAT_EQ(wall_coef(0.01f, 0.05f), at_floor);
  // The iterated wall function: a slow flow close to the wall ends in the viscous sublayer, gamma = nu/y.
  float gamma = 0.0f;
  wall_gamma(1.0e-6f, 0.01f, 1.0e-6f, 0.001f, gamma);
  EXPECT_FLOAT_EQ(gamma, 1.0e-4f);
  wall_gamma(1.0e-6f, 0.01f, 0.05f, 0.001f, gamma);  // z0 beyond the wall distance: still finite
  EXPECT_TRUE(std::isfinite(gamma));
}

TEST_F(test_fric_lib, wave_friction_factors_at_two_relative_roughnesses) {
  struct row {
    float (*fw)(float);
    double at10, at100;
  };
  const row rows[] = {{fric_wavefac_soulsby, 0.07157, 0.02161},
                      {[](float r) { return fric_wavefac_swart(r); }, 0.07121, 0.02142},
                      {[](float r) { return fric_wavefac_nielson(r); }, 0.05903, 0.01640}};
  for (const row& r : rows) {
    // The references carry four digits: half a unit of the last one.
    EXPECT_TRUE(test_close(r.fw(10.0f), r.at10, 0.0, 2.5e-4));
    EXPECT_TRUE(test_close(r.fw(100.0f), r.at100, 0.0, 2.5e-4));
  }
  // Caps: Soulsby's factor stops growing below r = 0.3; Swart's and Nielsen's never exceed 0.3.
  EXPECT_EQ(fric_wavefac_soulsby(0.1f), fric_wavefac_soulsby(0.3f));
  EXPECT_EQ(fric_wavefac_swart(0.01f), 0.3f);
  EXPECT_EQ(fric_wavefac_nielson(0.01f), 0.3f);
  // The named choices: Nielsen's factor unbounded passes 0.3 just above r = 1 (exp(-0.8) at r = 1), and the
  // rounded Swart fit stays within 1.2 % of Swart's own constants over the rough turbulent range.
  EXPECT_TRUE(test_close(fric_wavefac_nielson(1.0, fw_cap::none), std::exp(-0.8), 0.0, 1e-15));
  EXPECT_EQ(fric_wavefac_nielson(1.2f, fw_cap::at_0_3), 0.3f);
  EXPECT_GT(fric_wavefac_nielson(1.2f, fw_cap::none), 0.3f);
  for (float r : {10.0f, 100.0f, 1000.0f})
    EXPECT_TRUE(test_close(fric_wavefac_swart(r, swart_fit::lundkamo), fric_wavefac_swart(r), 0.0, 0.012)) << r;
}

TEST_F(test_fric_lib, quadratic_laws_with_and_without_waves) {
  float speed = 0, uelwc = 0, taubm = 0, ustar = 0;
  fric_curmean_quad(1025.0f, 0.0025f, 0.3f, 0.4f, speed, uelwc, taubm, ustar);
  EXPECT_FLOAT_EQ(speed, 0.5f);
  EXPECT_FLOAT_EQ(uelwc, 0.5f);
  EXPECT_TRUE(test_close(taubm, 1025.0 * 0.0025 * 0.25, 0, 1e-6));
  EXPECT_TRUE(test_close(ustar, 0.025, 0, 1e-5));
  fric_wavcurmean_quad(1025.0f, 0.0025f, 0.5f, 0.0f, 0.0f, 0.0f, 0.5f, 0.65f, speed, uelwc, taubm, ustar);
  EXPECT_TRUE(test_close(uelwc, 0.64226, 0, 2e-5));
  EXPECT_TRUE(test_close(taubm, 0.82290, 0, 2e-5));
  // Zero current under waves: no stress, but an effective speed sqrt(0.65) Uw.
  fric_wavcurmean_quad(1025.0f, 0.0025f, 0.1f, 0.0f, 0.1f, 0.0f, 0.5f, 0.65f, speed, uelwc, taubm, ustar);
  EXPECT_EQ(speed, 0.0f);
  EXPECT_EQ(taubm, 0.0f);
  EXPECT_TRUE(test_close(uelwc, std::sqrt(0.65 * 0.25), 0, 1e-6));
}

TEST_F(test_fric_lib, data2_mean_stress_and_its_no_wave_branch) {
  float speed = 0, uelwc = 0, taubm = 0;
  fric_wavcurmean_data2(1025.0f, 0.0025f, 0.001f, 0.5f, 0.0f, 0.0f, 0.0f, 0.5f, 8.0f, speed, uelwc, taubm);
  EXPECT_TRUE(test_close(taubm, 1.2019, 0, 1e-4));
  EXPECT_TRUE(test_close(uelwc, 0.93805, 0, 1e-4));
  EXPECT_FLOAT_EQ(speed, 0.5f);
  // Uw = 0.001 is no waves: the current-only stress on |U| (not |U - Us|).
  fric_wavcurmean_data2(1025.0f, 0.0025f, 0.001f, 0.5f, 0.0f, 0.2f, 0.0f, 0.001f, 8.0f, speed, uelwc, taubm);
  EXPECT_FLOAT_EQ(speed, 0.5f);
  EXPECT_TRUE(test_close(taubm, 1025.0 * 0.0025 * 0.25, 0, 1e-6));
  fric_wavcurmean_data2(1025.0f, 0.0025f, 0.001f, 0.5f, 0.0f, 0.2f, 0.0f, 0.0011f, 8.0f, speed, uelwc, taubm);
  EXPECT_FLOAT_EQ(speed, 0.3f);  // the relative velocity once there are waves
  EXPECT_GE(taubm, 1025.0f * 0.0025f * 0.09f);
}

TEST_F(test_fric_lib, table_lookup_interpolates_ln_fw_and_ln_cd) {
  // Halfway between the tabled values at 3 and 4 (F84 for fw, HT91 for CD); the lookup in A/z0 and h/z0.
  const wavcur_table f84 = fric_wavcur_table(5);
  const float z0 = 0.001f;
  const float T = 8.0f;
  const float Uw = std::pow(10.0f, 3.5f) * z0 * 6.2831855f / T;
  EXPECT_TRUE(test_close(fric_wavfricfac_intp(f84, z0, Uw, T), std::exp(0.5 * (-3.8121777 - 4.5853677)), 0, 1e-4));
  // Far below 10^2 the first segment is extrapolated, capped at 0.3; above 10^5 the last one.
  EXPECT_EQ(fric_wavfricfac_intp(f84, z0, 0.001f, T), 0.3f);
  EXPECT_TRUE(test_close(fric_wavfricfac_intp(f84, z0, 1.0e6f * z0 * 6.2831855f / T, T),
                         std::exp(2.0 * -5.1849885 - 1.0 * -4.5853677), 0, 1e-4));
  EXPECT_TRUE(test_close(fric_curdragcoef_intp(fric_wavcur_table(4), std::pow(10.0f, 3.5f) * z0, z0),
                         std::exp(0.5 * (-5.3349814 - 6.0448656)), 0, 1e-4));
}

TEST_F(test_fric_lib, mean_stress_fit_models) {
  // Soulsby et al. (1993): the fitted stress lies between the current stress and the linear sum, and a
  // vanishing current stress leaves the factor 1.
  for (int model = 3; model <= 7; ++model) {
    const wavcur_table tab = fric_wavcur_table(model);
    float speed = 0, uelwc = 0, taubm = 0;
    const float rho = 1025.0f, cd = 0.0025f, z0 = 0.001f;
    if (model == 4)
      fric_wavcurmean_ht91(tab, rho, 5.0f, z0, 0.5f, 0.0f, 0.0f, 0.0f, 0.5f, 8.0f, 0.0f, speed, uelwc, taubm);
    else if (model == 3)
      fric_wavcurmean_data13(tab, rho, cd, z0, 0.5f, 0.0f, 0.0f, 0.0f, 0.5f, 8.0f, 0.0f, speed, uelwc, taubm);
    else if (model == 5)
      fric_wavcurmean_f84(tab, rho, cd, z0, 0.5f, 0.0f, 0.0f, 0.0f, 0.5f, 8.0f, 0.0f, speed, uelwc, taubm);
    else if (model == 6)
      fric_wavcurmean_dsk88(tab, rho, cd, z0, 0.5f, 0.0f, 0.0f, 0.0f, 0.5f, 8.0f, 0.0f, speed, uelwc, taubm);
    else
      fric_wavcurmean_gm79(tab, rho, cd, z0, 0.5f, 0.0f, 0.0f, 0.0f, 0.5f, 8.0f, 0.0f, speed, uelwc, taubm);
    const float cdm = model == 4 ? fric_curdragcoef_intp(tab, 5.0f, z0) : cd;
    const float tauc = rho * cdm * 0.25f;
    EXPECT_GE(taubm, tauc) << model;
    EXPECT_LT(taubm, 3.0f * tauc) << model;
    EXPECT_FLOAT_EQ(uelwc / speed, taubm / tauc) << model;
    // No current: tauc = 0, so the stress and the effective speed are 0.
    fric_wavcurmean_f84(tab, rho, cd, z0, 0.0f, 0.0f, 0.0f, 0.0f, 0.5f, 8.0f, 0.0f, speed, uelwc, taubm);
    EXPECT_EQ(taubm, 0.0f) << model;
    EXPECT_EQ(fric_wavcurmean_fac(tab, 0.0f, 1.0f, cd, 0.01f, 0.0f), 1.0f) << model;
  }
  // DATA13 at a value worked by hand: x = 0.5, xi = 1 (waves along the current), fw/cd = 10.
  const double b = 0.47 + 0.69 + (-0.09 - 0.08), p = -0.53 + 0.47 + (0.07 - 0.02), q = 2.34 - 2.41 + (0.45 - 0.61);
  EXPECT_TRUE(test_close(fric_wavcurmean_fac(fric_wavcur_table(3), 1.0f, 1.0f, 0.001f, 0.01f, 0.0f),
                         1.0 + b * std::pow(0.5, p) * std::pow(0.5, q), 0, 1e-5));
  EXPECT_TRUE(test_close(fric_wavcurmax_soulsby(1.0f, 1.0f, 1.5707964f), std::sqrt(2.0), 0, 1e-6));
}

TEST_F(test_fric_lib, streaming_stress_divides_by_the_wave_celerity) {
  // 0.0637 rho fw Uw^3 T / L with fw of a 0.15 mm grain: 0.0054 Pa for Uw 0.5 m/s, T 8 s, L 60 m.
  EXPECT_TRUE(test_close(fric_streaming_stress(1025.0f, 123.0f, 0.5f, 8.0f, 60.0f), 0.0053964, 0, 1e-4));
}

TEST_F(test_fric_lib, bed_forms_and_their_roughness) {
  float eta = 0, lambda = 0;
  fric_megaripple(2.0f, 0.3f, 0.2f, eta, lambda);
  EXPECT_GT(eta, 0.0f);
  EXPECT_EQ(lambda, 2.0f);
  for (auto [U, Uw] : {std::pair{0.6f, 0.0f}, {0.7f, 0.0f}, {0.3f, 0.5f}, {0.08f, 0.0f}}) {
    fric_megaripple(20.0f, U, Uw, eta, lambda);
    EXPECT_EQ(eta, 0.0f) << U << " " << Uw;
    EXPECT_EQ(lambda, 5.0f);
  }
  fric_megaripple(0.1f, 0.3f, 0.0f, eta, lambda);
  EXPECT_EQ(lambda, 0.3f);
  EXPECT_EQ(fric_rough_trans_nielson(0.0002f, 0.05f, 0.05f), 0.0f);
  fric_ripple_current_soulsby(0.0002f, lambda, eta);
  EXPECT_FLOAT_EQ(lambda, 0.2f);
  EXPECT_FLOAT_EQ(eta, 0.2f / 7.0f);
  EXPECT_FLOAT_EQ(fric_rough_ripple(0.02f, 0.2f), 8.01f * 0.0004f / 0.2f);
}

TEST_F(test_fric_lib, ripple_predictor_below_threshold_at_equilibrium_and_relaxing) {
  const float g = 9.81f, s = 2.65f, d = 0.0002f;
  const float dstar = d * std::cbrt(g * (s - 1.0f) / (1.0e-12f));
  float eta = 0.01f, lambda = 0.1f, phir = 0.3f;
  // Nothing moves: the ripples stay.
  fric_ripple_soulsbywhitehouse(g, s, d, dstar, 10.0f, 5.0f, 0.1f, 0.1f, 8.0f, 1.0f, 180000.0f, eta, lambda, phir);
  EXPECT_EQ(eta, 0.01f);
  EXPECT_EQ(lambda, 0.1f);
  EXPECT_EQ(phir, 0.3f);
  // Without a time step: the wave equilibrium of Soulsby and Whitehouse and the wave direction.
  fric_ripple_soulsbywhitehouse(g, s, d, dstar, 0.05f, 5.0f, 0.0f, 0.5f, 8.0f, 1.0f, 180000.0f, eta, lambda, phir);
  const double A = 0.5 * 8.0 / (2 * std::numbers::pi), delta = A / d;
  const double le = A / (1 + 0.00187 * delta * (1 - std::exp(-std::pow(2e-4 * delta, 1.5))));
  EXPECT_TRUE(test_close(lambda, le, 0, 1e-4));
  EXPECT_TRUE(test_close(eta, 0.15 * le * (1 - std::exp(-std::pow(5000 / delta, 3.5))), 0, 1e-4));
  EXPECT_EQ(phir, 1.0f);
  // With a time step from other ripples: part of the way there, the direction turning towards 0.
  float eta2 = 0.0f, lambda2 = 0.01f, phir2 = 1.0f;
  fric_ripple_soulsbywhitehouse(g, s, d, dstar, 0.05f, 5.0f, 0.0f, 0.5f, 8.0f, 1.0f, 0.0f, eta2, lambda2, phir2, 60.0f);
  EXPECT_GT(eta2, 0.0f);
  EXPECT_LT(eta2, eta);
  EXPECT_GT(lambda2, 0.01f);
  EXPECT_LT(lambda2, lambda);
  EXPECT_LT(phir2, 1.0f);
}

}  // namespace
}  // namespace zefrin
