// The sediment formulas against their published forms, written again here in double precision from the
// papers (Soulsby 1997, van Rijn 1984 and 2007, Wu and Wang 2006, Zhang 1961, Rubey 1933, Dey 2003, Ackers
// and White 1973/1990, Egiazaroff 1965, Wu et al. 2000, Lin 1984, Gallappatti 1983, Armanini and Di Silvio
// 1988, Nielsen 1992), and against published values where the papers give them.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>

#include "formulas/fric_lib.h"
#include "formulas/sed_lib.h"
#include "test_close.h"
#include "utilities/arrays.h"

namespace zefrin {
namespace {

using namespace sed_lib;

constexpr double g = 9.81;
constexpr double nu = 1.0e-6;
constexpr double s = 2.65;
constexpr float gf = 9.81f;
constexpr float nuf = 1.0e-6f;
constexpr float sf = 2.65f;

double dstar_of(double d) { return d * std::cbrt((s - 1.0) * g / (nu * nu)); }
float dstar_f(float d) { return diam2dstar(gf, nuf, sf, d); }

// Soulsby (1997) eq. 102 and the Soulsby-Whitehouse threshold, eq. 77.
double ws_soulsby(double d) {
  const double ds = dstar_of(d);
  return nu / d * (std::sqrt(10.36 * 10.36 + 1.049 * ds * ds * ds) - 10.36);
}
double theta_soulsby(double ds) { return 0.3 / (1.0 + 1.2 * ds) + 0.055 * (1.0 - std::exp(-0.02 * ds)); }

TEST(test_sed_lib, soulsby_fall_velocity_and_threshold_match_the_published_values) {
  const double dmm[] = {0.1, 0.2, 0.5, 1.0, 2.0};
  const double ws[] = {0.007894, 0.026169, 0.073721, 0.12036, 0.17917};
  const double theta[] = {0.07705, 0.04772, 0.03084, 0.03141, 0.03987};
  for (int k = 0; k < 5; ++k) {
    const double d = dmm[k] / 1000.0;
    const float df = static_cast<float>(d);
    // The published values to half a unit of their last figure.
    EXPECT_TRUE(test_close(ws_soulsby(d), ws[k], 0.0, 5e-5)) << dmm[k];
    EXPECT_TRUE(test_close(theta_soulsby(dstar_of(d)), theta[k], 5e-6)) << dmm[k];
    EXPECT_TRUE(test_close(fallvel_soulsby(nuf, df, dstar_f(df), 0.0f), ws_soulsby(d), 0.0, 1e-5)) << dmm[k];
    EXPECT_TRUE(test_close(shields_soulsby(dstar_f(df)), theta_soulsby(dstar_of(d)), 0.0, 1e-5)) << dmm[k];
    // Measured natural sand: Ferguson and Church (2004), C1 = 18, C2 = 1.
    const double R = s - 1.0;
    const double fc = R * g * d * d / (18.0 * nu + std::sqrt(0.75 * R * g * d * d * d));
    EXPECT_LT(std::fabs(ws_soulsby(d) / fc - 1.0), 0.15) << dmm[k];
  }
  // A concentration hinders settling by (1 - c)^4.7 inside the root.
  const double ds = dstar_of(2e-4);
  const double hindered = nu / 2e-4 * (std::sqrt(10.36 * 10.36 + 1.049 * std::pow(0.9, 4.7) * ds * ds * ds) - 10.36);
  EXPECT_TRUE(test_close(fallvel_soulsby(nuf, 2e-4f, dstar_f(2e-4f), 0.1f), hindered, 0.0, 1e-5));
  // Edge values: no grain, no fall; the threshold of a vanishing grain is 0.3, of a large one 0.055.
  EXPECT_TRUE(test_close(fallvel_soulsby(nuf, 1e-4f, 0.0f, 0.0f), 0.0, 1e-9));
  EXPECT_FLOAT_EQ(shields_soulsby(0.0f), 0.3f);
  EXPECT_TRUE(test_close(shields_soulsby(1.0e5f), 0.055, 1e-5));
}

TEST(test_sed_lib, other_fall_velocities) {
  const double R = s - 1.0;
  for (double dmm : {0.05, 0.08, 0.2, 0.6, 1.5, 4.0}) {
    const double d = dmm / 1000.0;
    const float df = static_cast<float>(d);
    const double ds = dstar_of(d);
    // Wu and Wang (2006), natural sand Sf = 0.7.
    const double sfc = 0.7;
    const double M = 53.5 * std::exp(-0.65 * sfc), N = 5.65 * std::exp(-2.5 * sfc), n = 0.7 + 0.9 * sfc;
    const double wu = M * nu / (N * d) * std::pow(std::sqrt(0.25 + std::pow(4.0 * N / (3.0 * M * M) * ds * ds * ds, 1.0 / n)) - 0.5, n);
    EXPECT_TRUE(test_close(fallvel_wu_wang(nuf, 0.7f, df, dstar_f(df)), wu, 0.0, 1e-5)) << dmm;
    // Zhang (1961).
    const double a = 13.95 * nu / d;
    EXPECT_TRUE(test_close(fallvel_zhang(gf, nuf, sf, df), std::sqrt(a * a + 1.09 * R * g * d) - a, 0.0, 1e-5)) << dmm;
    // Rubey (1933).
    const double x = 36.0 * nu * nu / (R * g * d * d * d);
    EXPECT_TRUE(test_close(fallvel_ruby(gf, nuf, sf, df), (std::sqrt(2.0 / 3.0 + x) - std::sqrt(x)) * std::sqrt(R * g * d),
                           0.0, 1e-5))
        << dmm;
    // van Rijn (1984): Stokes to 0.1 mm, Zanke to 1 mm, then 1.1 sqrt(R g d).
    const double vr = d <= 1e-4 ? R * g * d * d / (18.0 * nu)
                      : d <= 1e-3 ? 10.0 * nu / d * (std::sqrt(1.0 + 0.01 * R * g * d * d * d / (nu * nu)) - 1.0)
                                  : 1.1 * std::sqrt(R * g * d);
    EXPECT_TRUE(test_close(fallvel_vanrijn(gf, nuf, sf, df), vr, 0.0, 1e-5)) << dmm;
  }
  // 63 um silt settles by Stokes's law (0.0036 m/s), not at the large-grain rate ten times faster.
  EXPECT_TRUE(test_close(fallvel_vanrijn(gf, nuf, sf, 63e-6f), 1.65 * 9.81 * 63e-6 * 63e-6 / 18e-6, 0.0, 1e-5));
  // Porosity of Wu and Wang (2006) for d in mm.
  EXPECT_TRUE(test_close(sed_poro_wu_wang(0.2f), 0.13 + 0.21 / std::pow(0.202, 0.21), 0.0, 1e-5));
}

TEST(test_sed_lib, grain_size_conversions) {
  EXPECT_TRUE(test_close(diam2dstar(gf, nuf, sf, 2e-4f), dstar_of(2e-4), 0.0, 1e-6));
  array1<float> lim = array1_of<float>("lim", 1, {1.0f, 4.0f, 16.0f});
  array1<float> d{"d"};
  d.allocate(2);
  diamlim2diam(2, lim, d);
  EXPECT_FLOAT_EQ(d(1), 2.0f);
  EXPECT_FLOAT_EQ(d(2), 8.0f);
  // Back to the limits: each diameter is the geometric mean of its two.
  array1<float> back{"back"};
  back.allocate(3);
  diam2diamlim(2, d, back);
  for (int k = 1; k <= 3; ++k) EXPECT_FLOAT_EQ(back(k), lim(k));
  // The diameter at a cumulative fraction, interpolated in log d: half-way through a class of limits 1 and
  // 4 is 2; an empty class is passed over; beyond the total the upper limit.
  array1<float> lim3 = array1_of<float>("lim3", 1, {1.0f, 4.0f, 16.0f, 64.0f});
  array1<float> ld{"ld"};
  ld.allocate(4);
  for (int k = 1; k <= 4; ++k) ld(k) = std::log(lim3(k));
  array1<float> f = array1_of<float>("f", 1, {0.4f, 0.0f, 0.6f});
  EXPECT_FLOAT_EQ(sed_dper(3, lim3, ld, f, 0.2f), 2.0f);
  EXPECT_FLOAT_EQ(sed_dper(3, lim3, ld, f, 0.7f), 32.0f);
  EXPECT_FLOAT_EQ(sed_dper(3, lim3, ld, f, 1.0f), 64.0f);
  EXPECT_FLOAT_EQ(sed_dper(3, lim3, ld, f, 0.0f), 1.0f);
}

TEST(test_sed_lib, thresholds_and_slope_corrections) {
  // Wu and Wang's Shields curve by ranges, each taking its lower bound.
  const struct {
    float dstar;
    double theta;
  } wu[] = {{1.0f, 0.126},
            {1.5f, 0.131 * std::pow(1.5, -0.55)},
            {10.0f, 0.0685 * std::pow(10.0, -0.27)},
            {30.0f, 0.0173 * std::pow(30.0, 0.19)},
            {40.0f, 0.0115 * std::pow(40.0, 0.30)},
            {150.0f, 0.052}};
  for (const auto& r : wu) EXPECT_TRUE(test_close(shields_wuwang(r.dstar), r.theta, 0.0, 1e-5)) << r.dstar;
  // Critical velocities, h 5 m: van Rijn (1984) with d50 0.25 mm, d90 0.5 mm (fine) and d50 = 0.5 mm (coarse
  // branch), Soulsby (1997), Komar and Miller (1975) under 8 s waves.
  EXPECT_TRUE(test_close(critvel_vanrijn(5.0f, 2.5e-4f, 5e-4f), 0.19 * std::pow(2.5e-4, 0.1) * std::log10(4e4), 0.0, 1e-5));
  EXPECT_TRUE(test_close(critvel_vanrijn(5.0f, 5e-4f, 1e-3f), 8.5 * std::pow(5e-4, 0.6) * std::log10(2e4), 0.0, 1e-5));
  const double ds = dstar_of(2.5e-4);
  EXPECT_TRUE(test_close(critvel_soulsby(gf, 5.0f, sf, 2.5e-4f, dstar_f(2.5e-4f)),
                         7.0 * std::pow(5.0 / 2.5e-4, 1.0 / 7.0) * std::sqrt(theta_soulsby(ds) * 1.65 * g * 2.5e-4), 0.0,
                         1e-5));
  EXPECT_TRUE(test_close(critvel_komar_miller(gf, 8.0f, sf, 2e-4f),
                         0.24 * std::pow(1.65 * g, 0.66) * std::pow(2e-4, 0.33) * std::pow(8.0, 0.33), 0.0, 1e-5));
  EXPECT_TRUE(test_close(critvel_komar_miller(gf, 8.0f, sf, 1e-3f),
                         0.95 * std::pow(1.65 * g, 0.57) * std::pow(1e-3, 0.43) * std::pow(8.0, 0.14), 0.0, 1e-5));
  // Dey (2003): flat bed 1; up- and down-slope and sideways; a side slope at the angle of repose 0, and
  // steeper slopes no threshold rather than a NaN.
  const float tanphi = std::tan(32.0f * 0.017453292f);
  EXPECT_FLOAT_EQ(critslpcor_dey(0.0f, 0.0f, tanphi), 1.0f);
  EXPECT_TRUE(test_close(critslpcor_dey(0.1f, -0.2f, tanphi),
                         std::pow(1.0 + 0.1 / tanphi, 0.75) * std::pow(1.0 - 0.2 / tanphi, 0.37), 0.0, 1e-5));
  EXPECT_FLOAT_EQ(critslpcor_dey(0.0f, tanphi, tanphi), 0.0f);
  EXPECT_FLOAT_EQ(critslpcor_dey(0.0f, 2.0f * tanphi, tanphi), 0.0f);
  EXPECT_FLOAT_EQ(critslpcor_dey(-2.0f * tanphi, 0.0f, tanphi), 0.0f);
  // Wu's effective shear on a slope of 5 degrees down and up (repose 32 degrees).
  const double r = std::sin(5.0 * M_PI / 180.0) / std::sin(32.0 * M_PI / 180.0);
  EXPECT_TRUE(test_close(effshear_wu(0.0872665f, 0.5585054f, 0.4f, 0.2f),
                         0.4 + 0.2 * r * (1.0 + 0.22 * std::pow(2.0, 0.15) * std::exp(2.0 * r)), 0.0, 1e-5));
  EXPECT_TRUE(test_close(effshear_wu(-0.0872665f, 0.5585054f, 0.4f, 0.2f), 0.4 - 0.2 * r, 0.0, 1e-5));
}

// Soulsby (1997) eq. 136 with van Rijn's threshold; van Rijn (1984) and (2007).
struct test_qb_qs {
  double qb, qs;
};
test_qb_qs soulsby_ref(double h, double U, double ue, double d50, double d90, double xi) {
  const double ucr = std::sqrt(xi) * (d50 < 5e-4 ? 0.19 * std::pow(d50, 0.1) : 8.5 * std::pow(d50, 0.6)) *
                     std::log10(4.0 * h / d90);
  if (ucr >= ue) return {0.0, 0.0};
  const double m = std::pow((ue - ucr) / std::sqrt((s - 1.0) * g * d50), 2.4);
  return {0.005 * U * m * h * std::pow(d50 / h, 1.2), 0.012 * U * m * d50 * std::pow(dstar_of(d50), -0.6)};
}

TEST(test_sed_lib, transport_rates_match_the_published_formulas) {
  const float h = 5.0f, U = 1.0f, d50 = 2.5e-4f, d90 = 5e-4f;
  const float ds = dstar_f(d50);
  const double ucr = 0.19 * std::pow(2.5e-4, 0.1) * std::log10(4e4);
  const auto me_of = [&](double ue) { return (ue - ucr) / std::sqrt(1.65 * g * 2.5e-4); };
  // Soulsby-van Rijn by a current.
  // The reference values carry four figures: half a unit of the fourth.
  sed_rates q = sedtrans_cur_soulsby(gf, h, U, sf, d50, d90, ds, 1.0f);
  EXPECT_TRUE(test_close(q.qb, 4.049e-5, 5e-9));
  EXPECT_TRUE(test_close(q.qs, 2.329e-4, 5e-8));
  const test_qb_qs ref = soulsby_ref(5.0, 1.0, 1.0, 2.5e-4, 5e-4, 1.0);
  EXPECT_TRUE(test_close(q.qb, ref.qb, 0.0, 1e-5));
  EXPECT_TRUE(test_close(q.qs, ref.qs, 0.0, 1e-5));
  // With waves: Urms 0.5 m/s and the drag of a log profile over z0 = 6 mm.
  const double cd = std::pow(0.4 / (std::log(5.0 / 0.006) - 1.0), 2.0);
  q = sedtrans_wavcur_soulsby(gf, h, U, static_cast<float>(cd), 0.5f, sf, d50, d90, ds, 1.0f);
  EXPECT_TRUE(test_close(q.qb, 1.298e-4, 5e-8));
  EXPECT_TRUE(test_close(q.qs, 7.465e-4, 5e-8));
  const test_qb_qs refw = soulsby_ref(5.0, 1.0, std::sqrt(1.0 + 0.018 * 0.25 / cd), 2.5e-4, 5e-4, 1.0);
  EXPECT_TRUE(test_close(q.qb, refw.qb, 0.0, 1e-5));
  // van Rijn (1984): qb = 0.015 U h (d50/h)^1.2 Me^1.5, qs = 0.012 U d50 Me^2.4 D*^-0.6.
  q = sedtrans_cur_vanrijn(gf, h, U, sf, d50, d90, ds, 1.0f);
  EXPECT_TRUE(test_close(q.qb, 1.569e-5, 5e-9));
  EXPECT_TRUE(test_close(q.qb, 0.015 * 5.0 * std::pow(2.5e-4 / 5.0, 1.2) * std::pow(me_of(1.0), 1.5), 0.0, 1e-5));
  const double me = me_of(1.0);
  EXPECT_TRUE(test_close(q.qs, 0.012 * 2.5e-4 * std::pow(me, 2.4) * std::pow(dstar_of(2.5e-4), -0.6), 0.0, 1e-5));
  // van Rijn (2007) under waves: the threshold blends the current's and Komar-Miller's by U/(U + Uw), the
  // mobility uses U + 0.4 Uw.
  q = sedtrans_wavcur_vanrijn(gf, h, 0.6f, 0.8f, 8.0f, sf, d50, d90, ds, 1.0f);
  const double beta = 0.6 / 1.4;
  const double ucw = 0.24 * std::pow(1.65 * g, 0.66) * std::pow(2.5e-4, 0.33) * std::pow(8.0, 0.33);
  const double uc = beta * ucr + (1.0 - beta) * ucw;
  const double mew = (0.6 + 0.32 - uc) / std::sqrt(1.65 * g * 2.5e-4);
  EXPECT_TRUE(test_close(q.qb, 0.015 * 0.6 * 5.0 * std::pow(2.5e-4 / 5.0, 1.2) * std::pow(mew, 1.5), 0.0, 1e-5));
  EXPECT_TRUE(test_close(q.qs, 0.012 * 0.6 * 2.5e-4 * std::pow(mew, 2.4) * std::pow(dstar_of(2.5e-4), -0.6), 0.0, 1e-5));
  // No current, no load, whatever the waves.
  q = sedtrans_wavcur_vanrijn(gf, h, 0.0f, 1.0f, 8.0f, sf, d50, d90, ds, 1.0f);
  EXPECT_EQ(q.qb, 0.0f);
  EXPECT_EQ(q.qs, 0.0f);
}

TEST(test_sed_lib, thresholds_of_the_transport_rates) {
  const float h = 5.0f, d50 = 2.5e-4f, d90 = 5e-4f, ds = dstar_f(d50);
  const float ucr = critvel_vanrijn(h, d50, d90);
  // At the threshold nothing moves; the hiding factor 4 doubles the threshold of both families.
  for (float xi : {1.0f, 4.0f}) {
    const float uc = std::sqrt(xi) * ucr;
    sed_rates q = sedtrans_cur_soulsby(gf, h, uc, sf, d50, d90, ds, xi);
    EXPECT_EQ(q.qb + q.qs, 0.0f) << xi;
    q = sedtrans_cur_vanrijn(gf, h, uc, sf, d50, d90, ds, xi);
    EXPECT_EQ(q.qb + q.qs, 0.0f) << xi;
    q = sedtrans_cur_soulsby(gf, h, 1.001f * uc, sf, d50, d90, ds, xi);
    EXPECT_GT(q.qb, 0.0f) << xi;
  }
  EXPECT_GT(sedtrans_cur_soulsby(gf, h, 1.5f * ucr, sf, d50, d90, ds, 1.0f).qb, 0.0f);
  EXPECT_EQ(sedtrans_cur_soulsby(gf, h, 1.5f * ucr, sf, d50, d90, ds, 4.0f).qb, 0.0f);
}

TEST(test_sed_lib, watanabe_stress_and_load) {
  // Nielsen's (1992) wave friction factor exp(5.5 r^-0.2 - 6.3), r = A/(2.5 d50), and waves along the
  // current: taumax = tauc + tauw.
  const double A = 0.5 * 8.0 / (2.0 * M_PI);
  const double fw = std::exp(5.5 * std::pow(A / (2.5 * 2e-4), -0.2) - 6.3);
  const double tauw = 0.5 * 1025.0 * fw * 0.25;
  EXPECT_TRUE(test_close(1.0 + tauw, 1.8776, 0.0, 1e-4));
  EXPECT_TRUE(test_close(shearwatanabecw(1025.0f, 2e-4f, 1.0f, 0.0f, 0.5f, 8.0f), 1.0 + tauw, 0.0, 1e-5));
  // Across the current: the vector sum of Soulsby's maximum.
  EXPECT_TRUE(test_close(shearwatanabecw(1025.0f, 2e-4f, 1.0f, 1.5707964f, 0.5f, 8.0f), std::sqrt(1.0 + tauw * tauw),
                         0.0, 1e-5));
  // No waves: the current's stress.
  EXPECT_FLOAT_EQ(shearwatanabecw(1025.0f, 2e-4f, 1.0f, 0.7f, 0.0f, 8.0f), 1.0f);
  // qt = A/(rho g) (taumax - xi taucr) U, nothing at or below the threshold.
  const float a = 0.5f / 1025.0f / 9.81f;
  EXPECT_TRUE(test_close(sedtrans_wavcur_watanabe(a, 0.8f, 1.5f, 0.2f, 2.0f), 0.5 / 1025.0 / 9.81 * 1.1 * 0.8, 0.0, 1e-5));
  EXPECT_EQ(sedtrans_wavcur_watanabe(a, 0.8f, 0.4f, 0.2f, 2.0f), 0.0f);
}

TEST(test_sed_lib, ackers_white_coefficients) {
  // The 1990 coefficients; at D* = 5 they are n 0.6086, m 3.036, A 0.2429, C 0.010265 (to the last digit).
  const auto coef = [](double dsv) {
    const double l = std::log10(dsv);
    return std::array<double, 4>{1.0 - 0.56 * l, 6.83 / dsv + 1.67, 0.23 / std::sqrt(dsv) + 0.14,
                                 std::pow(10.0, 2.79 * l - 0.98 * l * l - 3.46)};
  };
  const std::array<double, 4> c5 = coef(5.0);
  EXPECT_TRUE(test_close(c5[0], 0.6086, 5e-5));
  EXPECT_TRUE(test_close(c5[1], 3.036, 5e-4));
  EXPECT_TRUE(test_close(c5[2], 0.2429, 5e-5));
  EXPECT_TRUE(test_close(c5[3], 0.010265, 5e-7));
  // The load written out for a mobility above A, with a2 = a9 = a10 = 1.
  const auto load = [](double dsv, double h, double U, double us, const std::array<double, 4>& c) {
    const double d = dsv / std::cbrt(1.65 * g / (nu * nu));
    const double fgr = std::pow(us, c[0]) / std::sqrt(1.65 * g * d) *
                       std::pow(U / (std::sqrt(32.0) * std::log10(10.0 * h / d)), 1.0 - c[0]);
    const double ggr = fgr < c[2] ? 0.0 : c[3] * std::pow(fgr / c[2] - 1.0, c[1]);
    return g * h * U * ggr * s * d / (h * std::pow(us / U, c[0]));
  };
  const float d5 = static_cast<float>(5.0 / std::cbrt(1.65 * g / (nu * nu)));
  const double q5 = load(5.0, 2.0, 1.2, 0.08, c5);
  ASSERT_GT(q5, 0.0);
  EXPECT_TRUE(test_close(sedtrans_ackers_white(gf, 1.0f, 2.0f, 1.2f, 0.08f, sf, 5.0f, d5, 1.0f, 1.0f), q5, 0.0, 1e-4));
  // Below the mobility threshold nothing moves; coarse grains (D* >= 60) take n 0, m 1.78, A 0.17, C 0.025.
  EXPECT_EQ(sedtrans_ackers_white(gf, 1.0f, 2.0f, 0.2f, 0.01f, sf, 5.0f, d5, 1.0f, 1.0f), 0.0f);
  const float d80 = static_cast<float>(80.0 / std::cbrt(1.65 * g / (nu * nu)));
  EXPECT_TRUE(test_close(sedtrans_ackers_white(gf, 1.0f, 2.0f, 3.0f, 0.2f, sf, 80.0f, d80, 1.0f, 1.0f),
                         load(80.0, 2.0, 3.0, 0.2, {0.0, 1.78, 0.17, 0.025}), 0.0, 1e-4));
}

TEST(test_sed_lib, hiding_and_exposure) {
  EXPECT_TRUE(test_close(hidexp_egiazaroff(0.5f, 1.0f), 1.7106, 0.0, 1e-4));
  // Every form gives 1 for the mean grain; Parker's with m = 0 always.
  for (float f : {hidexp_egiazaroff(0.3f, 0.3f), hidexp_ashida_michiue(0.3f, 0.3f), hidexp_hayashi(0.3f, 0.3f),
                  hidexp_parker(0.2f, 0.4f, 0.0f)})
    EXPECT_TRUE(test_close(f, 1.0, 1e-6));
  // Ashida and Michiue below r = 0.4: 0.843/r, continuous at 0.4 with Egiazaroff's; Hayashi below 1: 1/r.
  EXPECT_TRUE(test_close(hidexp_ashida_michiue(0.1f, 1.0f), 8.43, 0.0, 1e-5));
  EXPECT_TRUE(test_close(hidexp_ashida_michiue(0.3999f, 1.0f), hidexp_egiazaroff(0.4f, 1.0f), 0.0, 2e-3));
  EXPECT_TRUE(test_close(hidexp_hayashi(0.5f, 1.0f), 2.0, 0.0, 1e-6));
  EXPECT_TRUE(test_close(hidexp_hayashi(2.0f, 1.0f), std::pow(std::log10(8.0) / std::log10(16.0), 2.0), 0.0, 1e-5));
  EXPECT_TRUE(test_close(hidexp_parker(0.2f, 0.4f, 0.6f), std::pow(2.0, 0.6), 0.0, 1e-6));
  // Wu et al. (2000): three classes 0.1, 0.2, 0.4 mm with fractions 0.3, 0.4, 0.3, m = 0.6.
  array1<float> d = array1_of<float>("d", 1, {1e-4f, 2e-4f, 4e-4f});
  array1<float> p = array1_of<float>("p", 1, {0.3f, 0.4f, 0.3f});
  const double want[] = {1.4756, 1.0, 0.6777};
  for (int k = 1; k <= 3; ++k) EXPECT_TRUE(test_close(hidexp_wu(3, d, k, p, 0.6f), want[k - 1], 0.0, 1e-4)) << k;
  // Day (1980) and Proffitt and Sutherland (1983).
  const double da = 1.6 * 0.3 * std::pow(0.6 / 0.15, -0.28);
  EXPECT_TRUE(test_close(hidexp_day(0.15f, 0.3f, 0.6f, 0.5f), 1.0 / (0.6 + 0.4 / std::sqrt(0.5 / da)), 0.0, 1e-5));
  EXPECT_TRUE(test_close(hidexp_proffitt_sutherland(0.06f, 1.0f, 1.0f), 1.0 + 0.53 * std::log10(1.0 / 0.8), 0.0, 1e-5));
  EXPECT_FLOAT_EQ(hidexp_proffitt_sutherland(0.2f, 1.0f, 0.01f), 0.4f);
  EXPECT_FLOAT_EQ(hidexp_proffitt_sutherland(0.03f, 1.0f, 5.0f), 1.3f);
}

TEST(test_sed_lib, adaptation) {
  // h 5 m, U 1 m/s, ws 0.02 m/s, u* 0.05 m/s.
  EXPECT_TRUE(test_close(adaptsusp_lin(0.02f, 0.05f), 3.25, 0.0, 1e-4));
  EXPECT_TRUE(test_close(adaptsusp_gallappatti(5.0f, 1.0f, 0.02f, 0.05f), 64.96, 0.0, 1e-4));
  // Armanini and Di Silvio, ks 0.01 m: reference level a = 33 / exp(1 + 0.4 C / sqrt(g)), C = 18 log10(4h/ks).
  const double C = 18.0 * std::log10(2000.0);
  const double a = 33.0 / std::exp(1.0 + 0.4 * C / std::sqrt(g));
  const double alpha = 1.0 / (a + (1.0 - a) * std::exp(-1.5 * std::pow(a, -0.1667) * 0.4));
  EXPECT_TRUE(test_close(alpha, 3.989, 0.0, 1e-3));
  EXPECT_TRUE(test_close(adaptsusp_armanini_disilvio(std::sqrt(gf), 5.0f, 0.01f, 0.02f, 0.05f), alpha, 0.0, 1e-4));
  // Limits.
  EXPECT_EQ(adaptsusp_lin(1e-9f, 1.0f), 0.1f);
  EXPECT_EQ(adaptsusp_lin(1e20f, 1e-3f), 30.0f);
  EXPECT_EQ(adaptsusp_gallappatti(1e-6f, 1.0f, 0.02f, 0.05f), 0.2f);
  EXPECT_EQ(adaptsusp_armanini_disilvio(std::sqrt(gf), 5.0f, 0.01f, 1.0f, 1e-3f), 30.0f);
}

// Gallappatti's time as the current stops (h 5 m, ws 0.02 m/s, u* 0.05 m/s held): with b = u*/U the
// exponent's b^2.2 term outgrows the cubic's -20 b, so the time grows without bound as U goes to 0. The
// kernel follows the published form (in double here) while it is finite in float, is +infinity beyond and
// at rest (U or u* 0, also a denormal U where the terms would make inf - inf); the length U T holds the
// largest float there, so the cell's adaptation coefficient U h / (L ws) is 0 and never a not-a-number.
TEST(test_sed_lib, gallappatti_as_the_current_stops) {
  auto published = [](double h, double U, double ws, double us) {
    const double b = us / U, c = ws / us;
    return h / us *
           std::exp((1.547 - 20.12 * b) * c * c * c + (326.832 * std::pow(b, 2.2047) - 0.2) * c * c +
                    (0.1385 * std::log(b) - 6.4061) * c + 0.5467 * b + 2.1963);
  };
  const float inf = std::numeric_limits<float>::infinity(), longest = std::numeric_limits<float>::max();
  double before = 0.0;
  for (float U : {1.0f, 0.5f, 0.3f, 0.2f}) {
    SCOPED_TRACE(U);
    const double T = published(5.0, U, 0.02, 0.05);
    EXPECT_GT(T, before);
    before = T;
    EXPECT_TRUE(test_close(adaptsusp_gallappatti(5.0f, U, 0.02f, 0.05f), T, 0.0, 1e-4));
    EXPECT_TRUE(test_close(adaptlen_gallappatti(5.0f, U, 0.02f, 0.05f), U * T, 0.0, 1e-4));
  }
  // Past the largest float (the published value at 0.03 m/s is about 2e71 s).
  EXPECT_GT(published(5.0, 0.03, 0.02, 0.05), 1e70);
  for (float U : {0.03f, 1e-3f, 1e-40f, 0.0f}) {
    SCOPED_TRACE(U);
    EXPECT_EQ(adaptsusp_gallappatti(5.0f, U, 0.02f, 0.05f), inf);
    EXPECT_EQ(adaptlen_gallappatti(5.0f, U, 0.02f, 0.05f), longest);
    EXPECT_LT(U * 5.0f / (adaptlen_gallappatti(5.0f, U, 0.02f, 0.05f) * 0.02f), 1e-37f);
  }
  // No shear velocity (still water without waves), or neither.
  EXPECT_EQ(adaptsusp_gallappatti(5.0f, 0.3f, 0.02f, 0.0f), inf);
  EXPECT_EQ(adaptsusp_gallappatti(5.0f, 0.0f, 0.02f, 0.0f), inf);
  EXPECT_EQ(adaptlen_gallappatti(5.0f, 0.0f, 0.02f, 0.0f), longest);
}

TEST(test_sed_lib, bed_load_velocities) {
  const double sq = std::sqrt(1.65 * g * 2e-4);
  EXPECT_TRUE(test_close(bedvel_vanrijn_wu(gf, 0.3f, 0.1f, sf, 2e-4f), 1.64 * std::sqrt(1.65 * g * 2e-4 * 2.0), 0.0, 1e-5));
  EXPECT_TRUE(test_close(bedvel_vanrijn(gf, 0.3f, 0.1f, sf, 2e-4f), 1.5 * sq * std::pow(2.0, 0.6), 0.0, 1e-5));
  EXPECT_TRUE(test_close(bedvel_greimann(gf, 0.3f, 0.1f, sf, 2e-4f), 1.1 * sq * std::pow(3.0, 0.67) * (1.0 - std::exp(-15.0)),
                         0.0, 1e-5));
  // Below the threshold the excess is held at 1e-15, not negative.
  EXPECT_TRUE(test_close(bedvel_vanrijn_wu(gf, 0.05f, 0.1f, sf, 2e-4f), 1.64 * std::sqrt(1.65 * g * 2e-4 * 1e-15), 1e-12));
  EXPECT_TRUE(test_close(bedvel_fredsoe(2.0f, 0.5f, 0.1f, 0.8f), 10.0 * 0.5 * (1.0 - 0.7 * std::sqrt(0.625)), 0.0, 1e-5));
  EXPECT_EQ(bedvel_fredsoe(2.0f, 0.5f, 0.8f, 0.8f), 0.0f);
}

}  // namespace
}  // namespace zefrin
