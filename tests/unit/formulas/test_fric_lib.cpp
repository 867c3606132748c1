// The friction formulas against their published forms, evaluated independently (by hand or in double
// precision) from the papers: Manning/Chezy and the logarithmic profile, Soulsby (1997) for the wave
// friction factors and DATA2, Swart (1974), Nielsen (1992), and the tables of Soulsby et al. (1993).
#include <gtest/gtest.h>

#include <algorithm>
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

TEST_F(test_fric_lib, maximum_stress_fit_and_its_angle_exponent) {
  // Soulsby et al. (1993), HT91 column: taumax = (1 + a x^m (1 - x)^n)(tauc + tauw), with a, m and n built
  // from xi = |cos phi|^I and Lambda = log10(fw / cd), evaluated here in double from the table's values.
  const double a[4] = {-0.07, 1.87, -0.34, -0.12}, m[4] = {0.72, -0.33, 0.08, 0.34}, n[4] = {0.78, -0.23, 0.12, -0.12};
  const wavcur_table ht91 = fric_wavcur_table(4);
  struct row {
    float tauc, tauw, cd, fw, phi;
  };
  for (const row r : {row{1.0f, 1.0f, 0.001f, 0.01f, 0.0f}, row{0.3f, 2.0f, 0.002f, 0.05f, 1.0471976f},
                      row{2.5f, 0.4f, 0.003f, 0.006f, 2.5f}}) {
    const double x = double(r.tauc) / (double(r.tauc) + r.tauw);
    const double xi = std::pow(std::fabs(std::cos(double(r.phi))), 0.82), lam = std::log10(double(r.fw) / r.cd);
    const auto coef = [&](const double* c) { return c[0] + c[1] * xi + (c[2] + c[3] * xi) * lam; };
    const double want = (1.0 + coef(a) * std::pow(x, coef(m)) * std::pow(1.0 - x, coef(n))) * (r.tauc + r.tauw);
    EXPECT_TRUE(test_close(fric_wavcurmax(ht91, r.tauc, r.tauw, r.cd, r.fw, r.phi), want, 0, 2e-5)) << r.phi;
  }
}

TEST_F(test_fric_lib, wave_quantities_and_the_huynh_thanh_temperville_factor) {
  // A = Uw T / (2 pi): 0.5 m/s over 8 s gives A = 0.63662 m.
  const double A = 0.5 * 8.0 / (2.0 * std::numbers::pi);
  EXPECT_TRUE(test_close(fric_relroughwave(0.001f, 0.5f, 8.0f), A / 0.03, 0, 1e-6));
  EXPECT_TRUE(test_close(fric_wavereynolds(1.0e-6f, 0.5f, 8.0f), A * 0.5 / 1.0e-6, 0, 1e-6));
  // A vanishing viscosity divides by 1e-20, not by zero.
  EXPECT_TRUE(test_close(fric_wavereynolds(0.0f, 0.5f, 8.0f), A * 0.5 / 1.0e-20, 0, 1e-6));
  for (double r : {1.0, 10.0, 100.0})
    EXPECT_TRUE(test_close(fric_wav_fac_huynhthanh_temperville(float(r)), 0.00278 * std::exp(4.65 * std::pow(r, -0.22)),
                           0, 1e-6))
        << r;
}

TEST_F(test_fric_lib, skin_share_of_the_bed_stress_over_bed_forms) {
  // G = ln(H / (z1 + z2)) - 1; taus = tau / (1 + 3.125 0.5 (H / lambda) G^2); taus2 = taus (8 H / lambda + 1).
  struct row {
    float tau, H, lambda, z1, z2;
  };
  for (const row r : {row{2.0f, 0.1f, 1.0f, 0.001f, 0.009f}, row{0.5f, 0.02f, 0.15f, 1.0e-4f, 2.0e-4f}}) {
    const double G = std::log(double(r.H) / (double(r.z1) + r.z2)) - 1.0;
    const double taus = r.tau / (1.0 + 3.125 * 0.5 * (double(r.H) / r.lambda) * G * G);
    float s = 0.0f, s2 = 0.0f;
    fric_skin(r.tau, r.H, r.lambda, r.z1, r.z2, s, s2);
    EXPECT_TRUE(test_close(s, taus, 0, 1e-5)) << r.H;
    EXPECT_TRUE(test_close(s2, taus * (8.0 * r.H / r.lambda + 1.0), 0, 1e-5)) << r.H;
    EXPECT_LT(s, r.tau);
  }
}

TEST_F(test_fric_lib, van_rijn_wave_ripples_in_their_three_mobility_ranges) {
  // psi = Uw^2 / ((s - 1) g d): below 10 eta = 0.22 A and lambda = 1.25 A; from 10 to 250 the powers of
  // (250 - psi); from 250 on flat.
  const float g = 9.81f, s = 2.65f, d = 0.0002f, T = 8.0f;
  const double gd = (double(s) - 1.0) * g * d;
  for (float Uw : {0.15f, 0.5f, 0.8f, 0.9f, 1.2f}) {
    const double A = Uw * double(T) / (2.0 * std::numbers::pi), psi = double(Uw) * Uw / gd;
    double eta = 0.0, lambda = 0.0;
    if (psi < 10.0) {
      eta = 0.22 * A;
      lambda = 1.25 * A;
    } else if (psi < 250.0) {
      eta = 2.8e-13 * A * std::pow(250.0 - psi, 5.0);
      lambda = 1.4e-6 * A * std::pow(250.0 - psi, 2.5);
    }
    float e = -1.0f, l = -1.0f;
    fric_ripple_wave_vanrijn(g, s, d, Uw, T, e, l);
    EXPECT_TRUE(test_close(e, eta, 1e-12, 2e-4)) << "psi " << psi;
    EXPECT_TRUE(test_close(l, lambda, 1e-12, 2e-4)) << "psi " << psi;
  }
}

TEST_F(test_fric_lib, transport_roughness_fits_of_wilson_in_each_segment) {
  const float g = 9.81f, rho = 1000.0f, rhos = 2650.0f;
  const double sg = (double(rhos) / rho - 1.0) * g;
  // Current form: d exp(P1(x)), x = ln(Uw^2 / ((s - 1) g d)); segments below -4, -4 to -1, from -1.
  const auto p1 = [](double x) {
    if (x < -4.0) return 0.0083 * x * x + 1.269405 * x - 4.167248;
    if (x < -1.0) return 0.022333 * x * x + 1.376399 * x - 3.95803;
    return 0.028461 * x * x * x + 0.086438 * x * x + 1.461098 * x - 3.907731;
  };
  const float d = 0.002f;
  for (float U : {0.02f, 0.1f, 0.5f}) {
    const double x = std::log(double(U) * U / (sg * d));
    EXPECT_TRUE(test_close(fric_rough_trans_wilsonlog(g, rho, rhos, U, d), d * std::exp(p1(x)), 0, 1e-4)) << x;
  }
  // No motion or grains below a millimetre: none.
  EXPECT_EQ(fric_rough_trans_wilsonlog(g, rho, rhos, 0.001f, d), 0.0f);
  EXPECT_EQ(fric_rough_trans_wilsonlog(g, rho, rhos, 0.5f, 0.0009f), 0.0f);
  // Wave form: A exp(P2(x)), x = ln(Uw / ((s - 1) g T)); segments below -5, -5 to -3, from -3.
  const auto p2 = [](double x) {
    if (x < -5.0) return 0.03004 * x * x + 1.62956 * x + 0.58184;
    if (x < -3.0) return 0.1411 * x * x + 2.70983 * x + 3.23319;
    return 2.43875 * x * x * x + 19.85308 * x * x + 56.02861 * x + 51.59618;
  };
  const float T = 8.0f;
  for (float Uw : {0.5f, 2.0f, 8.0f}) {
    const double x = std::log(Uw / (sg * T)), A = Uw * double(T) / (2.0 * std::numbers::pi);
    EXPECT_TRUE(test_close(fric_rough_trans_wilsonswart(g, rho, rhos, Uw, T), A * std::exp(p2(x)), 0, 1e-4)) << x;
  }
  EXPECT_EQ(fric_rough_trans_wilsonswart(g, rho, rhos, 0.0f, T), 0.0f);
  EXPECT_EQ(fric_rough_trans_wilsonswart(g, rho, rhos, 1.0f, 0.0f), 0.0f);
}

TEST_F(test_fric_lib, soulsby_whitehouse_wave_and_current_halves) {
  // Soulsby and Whitehouse (2005), evaluated here in double: the equilibria, then the relaxation over dt.
  const double g = 9.81, s = 2.65, d = 0.0002, nu = 1.0e-6, gp = (s - 1.0) * g * d;
  const double dstar = d * std::cbrt(g * (s - 1.0) / (nu * nu));
  const float gf = float(g), sf = float(s), df = float(d), dsf = float(dstar);

  // Waves: the two ignored arguments change nothing.
  const float Uw = 0.5f, T = 8.0f;
  const double A = Uw * double(T) / (2.0 * std::numbers::pi), delta = A / d;
  const double le = A / (1.0 + 0.00187 * delta * (1.0 - std::exp(-std::pow(2e-4 * delta, 1.5))));
  const double ee = 0.15 * le * (1.0 - std::exp(-std::pow(5000.0 / delta, 3.5)));
  float eta = 0.0f, lambda = 0.0f;
  fric_ripple_wave_soulsbywhitehouse(gf, sf, df, 123.0f, -7.0f, Uw, T, eta, lambda);
  EXPECT_TRUE(test_close(eta, ee, 0, 1e-4));
  EXPECT_TRUE(test_close(lambda, le, 0, 1e-4));
  {
    const float eta0 = 0.001f, lambda0 = 0.02f, dt = 600.0f;
    const double psi = std::pow(double(Uw) * Uw / gp, 1.07);
    const double N = std::max(2.996 * psi / (21700.0 + psi), 1.6 * T / dt), w = 1.0 - std::exp(-N * dt / T);
    float e = eta0, l = lambda0;
    fric_ripple_wave_soulsbywhitehouse(gf, sf, df, 0.0f, 0.0f, Uw, T, e, l, dt);
    EXPECT_TRUE(test_close(e, eta0 + (ee - eta0) * w, 0, 1e-4));
    EXPECT_TRUE(test_close(l, lambda0 + (le - lambda0) * w, 0, 1e-4));
  }

  // Current: the Shields parameter of a d/12 roughness picks full, reduced or no ripple height between the
  // limits 1.66 and 2.26 D*^-1.3; the length keeps its equilibrium.
  const double th1 = 1.66 * std::pow(dstar, -1.3), th2 = 2.26 * std::pow(dstar, -1.3);
  const double lce = (1881.0 * std::pow(dstar, -1.5) + 500.0) * d, ece = 202.0 * d * std::pow(dstar, -0.554);
  const float h = 2.0f;
  const auto shields = [&](double U) {
    const double c = 0.4 / (std::log(h / std::max(std::min(d / 12.0, 0.5 * h), 1e-5)) - 1.0);
    return c * c * U * U / gp;
  };
  int below = 0, between = 0, above = 0;
  for (float U : {0.5f, 0.75f, 1.0f}) {
    const double thc = shields(U);
    const double e0 = thc > th2 ? 0.0 : (thc > th1 ? ece * (th2 - thc) / (th2 - th1) : ece);
    below += thc <= th1;
    between += thc > th1 && thc <= th2;
    above += thc > th2;
    float e = 0.0f, l = 0.0f;
    fric_ripple_current_soulsbywhitehouse(gf, sf, df, dsf, 0.05f, h, U, e, l);
    EXPECT_TRUE(test_close(e, e0, 1e-9, 1e-4)) << U;
    EXPECT_TRUE(test_close(l, lce, 0, 1e-4)) << U;
    // Relaxing from other ripples: the height rate 12 w / (2.5 + w) and the length rate 20 w / (2.5 + w),
    // w = (theta_c - theta_cr)^1.5, over the time scale eta lambda / sqrt(g' d^2).
    const float eta0 = 0.01f, lambda0 = 0.1f, dt = 30.0f;
    const double Ts = double(eta0) * lambda0 / std::sqrt(gp * d * d), w = std::pow(thc - 0.05, 1.5);
    const double Ne = std::max(12.0 * w / (2.5 + w), 1.6 * Ts / dt), Nl = std::max(20.0 * w / (2.5 + w), 1.6 * Ts / dt);
    e = eta0;
    l = lambda0;
    fric_ripple_current_soulsbywhitehouse(gf, sf, df, dsf, 0.05f, h, U, e, l, dt);
    EXPECT_TRUE(test_close(e, eta0 + (e0 - eta0) * (1.0 - std::exp(-Ne * dt / Ts)), 0, 2e-4)) << U;
    EXPECT_TRUE(test_close(l, lambda0 + (lce - lambda0) * (1.0 - std::exp(-Nl * dt / Ts)), 0, 2e-4)) << U;
  }
  EXPECT_EQ(below * between * above, 1) << "one current in each range of the Shields parameter";

  // The combined predictor takes the current half where the current's Shields parameter is the larger.
  float e = 0.0f, l = 0.0f, dir = 0.7f;
  fric_ripple_soulsbywhitehouse(gf, sf, df, dsf, 0.05f, h, 0.5f, 0.01f, T, 1.0f, 180000.0f, e, l, dir);
  EXPECT_TRUE(test_close(e, ece, 0, 1e-4));
  EXPECT_TRUE(test_close(l, lce, 0, 1e-4));
  EXPECT_EQ(dir, 1.0f);
}

}  // namespace
}  // namespace zefrin
