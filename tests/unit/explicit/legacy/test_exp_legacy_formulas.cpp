// Point formulas of the explicit solver's own sediment step against published values and the forms of
// the papers, coded here from them: Soulsby's grain parameters, the Nielsen and Swart wave friction
// factors, the dispersion fit against Newton's root, the Watanabe load under a current, the Camenen and
// Larson bed and suspended load, and the cohesive exchange.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "explicit/legacy/exp_legacy.h"
#include "test_close.h"

namespace zefrin {

namespace {

constexpr double rhow = 1025.0, rhos = 2650.0, grav = 9.81;

}  // namespace

TEST(test_exp_legacy_formulas, grain_size_and_critical_shields_parameter) {
  // Soulsby (1997): 0.2 mm quartz in sea water.
  const double ds = exp_dstar(0.0002, rhos, rhow, grav, 1.1812e-6);
  EXPECT_TRUE(test_close(ds, 4.4677, 0.0, 2e-5));
  EXPECT_TRUE(test_close(exp_thetacr_sw(ds), 0.05186, 0.0, 1e-4));
}

TEST(test_exp_legacy_formulas, wave_friction_factors_of_nielsen_and_swart) {
  // Nielsen (1992) exp(5.5 r^-0.2 - 6.3); Swart (1974) exp(5.213 r^-0.194 - 5.977), which the fit follows
  // within 1.2 % over the rough turbulent range and caps at 0.3. Below r = 1 both hold their value at 1.
  for (double r : {10.0, 100.0, 1000.0}) {
    EXPECT_TRUE(test_close(exp_fw_nielsen(r), std::exp(5.5 * std::pow(r, -0.2) - 6.3), 0.0, 1e-14)) << r;
    EXPECT_TRUE(test_close(exp_fw_swart(r), std::exp(5.213 * std::pow(r, -0.194) - 5.977), 0.0, 0.012)) << r;
  }
  EXPECT_TRUE(test_close(exp_fw_nielsen(10.0), 0.059029, 0.0, 1e-5));
  EXPECT_EQ(exp_fw_nielsen(0.2), exp_fw_nielsen(1.0));
  EXPECT_EQ(exp_fw_swart(1.0), 0.3);
  EXPECT_EQ(exp_fw_swart(0.01), 0.3);
}

TEST(test_exp_legacy_formulas, dispersion_fit_against_newton) {
  // Newton's root of (2 pi / T)^2 = g k tanh(k h): 53.0815 m for 8 s in 5 m. The fit is 1.4e-6 off.
  EXPECT_TRUE(test_close(exp_dispd_length(8.0, 5.0, grav), 53.081522, 0.0, 3e-6));
  // Deep water: L = g T^2 / (2 pi).
  EXPECT_TRUE(test_close(exp_dispd_length(4.0, 200.0, grav), grav * 16.0 / (2.0 * M_PI), 0.0, 1e-4));
}

TEST(test_exp_legacy_formulas, watanabe_under_a_current) {
  // A (tau - taucr) |U| / (rho g) with tau = 0.24 / log10^2(12 h / 2.5 d) rho U^2 / 8: 2 m, 1 m/s, 0.2 mm,
  // A = 0.5 gives 6.155e-5 m^2/s along the current.
  exp_watanabe_consts c;
  c.rhosed = 2650.0f;
  c.rhow = 1025.0f;
  c.grav = 9.81f;
  c.thetacr = 0.0518622f;
  c.rhoeighth = 0.125 * 1025.0;
  c.rhohalf = 0.5 * 1025.0;
  c.twopi = 6.2831854820251465;
  c.awatrg = 0.5 / (1025.0 * 9.81);
  float qx = 0.0f, qy = 0.0f;
  exp_watanabe_k(c, 0.6f, -0.8f, 2.0f, 0.0002f, 0.0f, 0.0f, 0.0f, qx, qy);
  EXPECT_TRUE(test_close(std::hypot(qx, qy), 6.1553e-5, 0.0, 2e-4));
  EXPECT_TRUE(test_close(qy / qx, -0.8 / 0.6, 0.0, 1e-6));
  // Below the threshold, and where 12 h <= 2.5 d, exactly nothing.
  exp_watanabe_k(c, 0.1f, 0.0f, 2.0f, 0.0002f, 0.0f, 0.0f, 0.0f, qx, qy);
  EXPECT_EQ(qx, 0.0f);
  exp_watanabe_k(c, 1.0f, 0.0f, 0.5f * 2.5f * 0.0002f / 12.0f, 0.0002f, 0.0f, 0.0f, 0.0f, qx, qy);
  EXPECT_EQ(qx, 0.0f);
  EXPECT_EQ(qy, 0.0f);
  // Waves add to the stress when they act, and only then.
  float ox = 0.0f, oy = 0.0f, wx = 0.0f, wy = 0.0f;
  exp_watanabe_k(c, 0.6f, -0.8f, 2.0f, 0.0002f, 0.0f, 0.0f, 0.0f, ox, oy);
  exp_watanabe_k(c, 0.6f, -0.8f, 2.0f, 0.0002f, 1.0f, 8.0f, 34.7f, wx, wy);
  EXPECT_EQ(wx, ox);
  c.waves = true;
  exp_watanabe_k(c, 0.6f, -0.8f, 2.0f, 0.0002f, 1.0f, 8.0f, 34.7f, wx, wy);
  EXPECT_GT(std::hypot(wx, wy), 1.2f * std::hypot(ox, oy));
}

TEST(test_exp_legacy_formulas, watanabe_threshold_across_depths_grains_and_waves) {
  // Speeds from 0.97 to 1.03 of the threshold speed, the stress coded here in double from the formula:
  // tau_c = 0.24 / log10^2(12 h / 2.5 d) rho U^2 / 8, with waves tau = tau_c (1 + 1.2 (tau_w / (tau_c +
  // tau_w))^3.2), tau_w = fw rho Uw^2 / 2 of Nielsen's fw. Below the critical stress the load is exactly
  // zero (signs of the current kept); above it, A (tau - tau_cr) |U| / (rho g), never cut to zero.
  struct wave {
    float H, T, L;
  };
  const double rho = 1025.0, a = 0.5, pi = 3.14159265, twopi = 6.2831854820251465;
  exp_watanabe_consts c;
  c.thetacr = 0.0518622f;
  c.rhoeighth = 0.125 * rho;
  c.rhohalf = 0.5 * rho;
  c.twopi = twopi;
  c.awatrg = a / (rho * 9.81);
  int above = 0, below = 0;
  for (float d : {0.0002f, 0.002f}) {
    const double ks = 2.5 * static_cast<double>(d);
    const double taucr = static_cast<double>((c.rhosed - c.rhow) * c.grav * d * c.thetacr);
    for (float h : {0.002f, 0.3f, 2.0f, 9.0f, 40.0f}) {
      const double lg = std::log10(12.0 * static_cast<double>(h) / ks), fc = 0.24 / (lg * lg);
      for (const wave& w : {wave{0.0f, 0.0f, 0.0f}, wave{0.5f, 6.0f, 40.0f}, wave{2.0f, 12.0f, 150.0f}}) {
        c.waves = w.H > 0.0f;
        auto tau = [&](double u) {
          const double tc = fc * rho / 8.0 * u * u;
          if (!c.waves) return tc;
          const double uw = pi * w.H / (w.T * std::sinh(twopi * h / w.L));
          const double r = std::max(w.T * uw / twopi / ks, 1.0);
          const double tw = std::exp(5.5 * std::pow(r, -0.2) - 6.3) * rho / 2.0 * uw * uw;
          return tc * (1.0 + 1.2 * std::pow(tw / (tc + tw), 3.2));
        };
        double lo = 0.0, hi = 100.0;
        for (int k = 0; k < 200; ++k) (tau(0.5 * (lo + hi)) > taucr ? hi : lo) = 0.5 * (lo + hi);
        for (int k = 0; k <= 600; ++k) {
          const float u = static_cast<float>(lo * (0.97 + 0.0001 * k));
          float qx = 1.0f, qy = 1.0f;
          exp_watanabe_k(c, -0.6f * u, 0.8f * u, h, d, w.H, w.T, w.L, qx, qy);
          const double t = tau(static_cast<double>(u)), q = std::hypot(qx, qy);
          const std::string at = "d " + std::to_string(d) + " h " + std::to_string(h) + " H " + std::to_string(w.H) +
                                  " U " + std::to_string(u);
          if (t < taucr * (1.0 - 1e-5)) {
            ++below;
            EXPECT_TRUE(qx == 0.0f && std::signbit(qx) && qy == 0.0f && !std::signbit(qy)) << at;
          } else if (t > taucr * (1.0 + 1e-5)) {
            ++above;
            EXPECT_TRUE(test_close(q, a * (t - taucr) * u / (rho * 9.81), 2e-6 * a * taucr * u / (rho * 9.81), 1e-4)) << at;
          }
        }
      }
    }
  }
  EXPECT_GT(above, 8000);
  EXPECT_GT(below, 8000);
}

TEST(test_exp_legacy_formulas, lund_kamo_against_camenen_and_larson) {
  // Bed load (Camenen and Larson 2005): qb = 12 theta_c^0.5 theta_cw,m exp(-4.5 theta_cr / theta_cw,max)
  // sqrt((s - 1) g d^3) from the skin stresses; suspended load (Camenen and Larson 2008): qs = U cR
  // eps/ws (1 - exp(-ws h / eps)) with cR = 3.5e-3 exp(-0.3 D*) theta_cw,m exp(-4.5 theta_cr / theta_cw,max)
  // of the total stresses; ws of Soulsby (1997).
  struct row {
    double H, T, U, h, phi;
  };
  const double d = 0.0002, nu = 1.0e-6, s = rhos / rhow;
  const double sg = (rhos - rhow) * grav * d;
  const double dstar = d * std::cbrt((s - 1.0) * grav / (nu * nu));
  const double thetacr = 0.3 / (1.0 + 1.2 * dstar) + 0.055 * (1.0 - std::exp(-0.02 * dstar));
  const double ws = nu / d * (std::sqrt(10.36 * 10.36 + 1.049 * std::pow(dstar, 3.0)) - 10.36);
  for (const row& r : {row{0.0, 0.0, 1.0, 2.0, 0.0}, row{0.0, 0.0, 0.3, 0.5, 0.0}, row{1.0, 8.0, 0.5, 3.0, 0.3},
                       row{0.5, 5.0, 0.2, 1.0, 1.2}}) {
    const exp_lk_out o = exp_lundkamo(r.H, r.T, 0.0, r.U, r.h, d, r.phi, nu, rhow, rhos, 1, grav);
    EXPECT_TRUE(test_close(o.ws, ws, 0.0, 1e-12));
    EXPECT_TRUE(test_close(o.taucr, thetacr * sg, 0.0, 1e-12));
    EXPECT_LE(o.fc, 0.3);
    EXPECT_LE(o.fw, 0.3);
    const double qb = 12.0 * std::sqrt(o.taucs / sg) * (o.taucwm / sg) * std::exp(-4.5 * thetacr / (o.taucwmax / sg)) *
                      std::sqrt((s - 1.0) * grav * d * d * d);
    EXPECT_GT(o.qb, 0.0);
    EXPECT_TRUE(test_close(o.qb, qb, 0.0, 1e-6)) << r.U;
    // The total stresses of the current (and of the waves, from u*w) for the reference concentration.
    const double tauc = rhow * o.ustc * o.ustc, tauwmax = rhow * o.ustw * o.ustw;
    const double cphi = std::fabs(std::cos(r.phi));
    const double tm = std::sqrt(tauc * tauc + 0.25 * tauwmax * tauwmax + tauc * tauwmax * cphi);
    const double tmax = std::sqrt(tauc * tauc + tauwmax * tauwmax + 2.0 * tauc * tauwmax * cphi);
    const double cR = 3.5e-3 * std::exp(-0.3 * dstar) * (tm / sg) * std::exp(-4.5 * thetacr / (tmax / sg));
    EXPECT_TRUE(test_close(o.cR, cR, 0.0, 1e-6));
    EXPECT_TRUE(test_close(o.qs, r.U * cR * o.eps / ws * (1.0 - std::exp(-ws * r.h / o.eps)), 0.0, 1e-6));
  }
  // Current only, no waves: eps = h (ac^3 u*c tauc / rho)^(1/3) with ac = kappa epsc / 6.
  const exp_lk_out c = exp_lundkamo(0.0, 0.0, 0.0, 1.0, 2.0, d, 0.0, nu, rhow, rhos, 1, grav);
  const double r = ws / c.ustc;
  const double ac = 0.4 * (0.4 + 3.5 * std::pow(std::sin(M_PI / 2.0 * r), 2.0)) / 6.0;
  EXPECT_TRUE(test_close(c.eps, 2.0 * std::cbrt(ac * ac * ac * c.ustc * rhow * c.ustc * c.ustc / rhow), 0.0, 1e-6));
  EXPECT_EQ(c.ustw, 0.0);
  // Below the threshold (tau_cw,max <= 0.2 tau_cr) nothing moves; no current, no load.
  const exp_lk_out still = exp_lundkamo(0.0, 0.0, 0.0, 0.004, 2.0, d, 0.0, nu, rhow, rhos, 1, grav);
  EXPECT_EQ(still.qb, 0.0);
  EXPECT_EQ(still.qs, 0.0);
  const exp_lk_out zero = exp_lundkamo(0.0, 0.0, 0.0, 0.0, 2.0, d, 0.0, nu, rhow, rhos, 1, grav);
  EXPECT_EQ(zero.qb, 0.0);
  EXPECT_EQ(zero.qs, 0.0);
}

TEST(test_exp_legacy_formulas, cohesive_exchange_windows) {
  exp_cohes_consts c;
  c.e = 2e-5f;
  c.wsmax = 1e-3f;
  c.cpeak = 1e-4f;
  c.cmax = 5e-5f;
  c.difffac = 2.0f;
  // 1 m deep, 0.3 m/s: tau = 0.24 / log10^2(12 h / 1e-4) rho / 8 U^2.
  const double fc = 0.24 / std::pow(std::log10(12.0 / 1e-4), 2.0);
  const double tau = fc * 1025.0 / 8.0 * 0.09;
  struct row {
    float tce, tcd, conc;
    double ero, dep;
  };
  const float t = static_cast<float>(tau);
  for (const row& r : {
           row{1.0f, 1.0f, 1e-4f, 0.0, 1e-3 * 1e-4},                   // deposition at the peak
           row{1.0f, 1.0f, 1.5e-4f, 0.0, 0.0},                          // at the edge of the window
           row{1.0f, 1.0f, 1.25e-4f, 0.0, 1.25e-4 * 1e-3 * 0.5},        // half way down
           row{t * 1.5f, t * 0.5f, 1e-4f, 0.0, 0.0},                    // between the critical stresses
           row{t * 0.5f, t * 0.2f, 1e-4f, 2e-5 * (tau - tau * 0.5), 0.0},  // erosion above tce
       }) {
    const exp_cohes_out o = exp_cohesive_k(c, 1.0f, 0.0f, 0.3f, 0.0f, 0.0f, 0.0f, r.conc, r.tce, r.tcd);
    EXPECT_TRUE(test_close(o.taub, tau, 0.0, 1e-5));
    EXPECT_TRUE(test_close(o.ero, r.ero, 1e-15, 1e-4)) << r.tce;
    EXPECT_TRUE(test_close(o.dep, r.dep, 1e-15, 1e-4)) << r.conc;
    // Current only: 5.93 h u*c times the factor.
    EXPECT_TRUE(test_close(o.diff, 2.0 * 5.93 * std::sqrt(fc / 8.0) * 0.3, 0.0, 1e-5));
  }
  // With the wave model a wave height of 0 is the current alone; a wave adds its stress.
  c.waves = true;
  const exp_cohes_out calm = exp_cohesive_k(c, 1.0f, 0.0f, 0.3f, 0.0f, 8.0f, 24.0f, 1e-4f, 1.0f, 1.0f);
  EXPECT_TRUE(test_close(calm.taub, tau, 0.0, 1e-5));
  const exp_cohes_out wavy = exp_cohesive_k(c, 1.0f, 0.0f, 0.3f, 0.3f, 8.0f, 24.0f, 1e-4f, 1.0f, 1.0f);
  EXPECT_GT(wavy.taub, 1.5f * calm.taub);
}

}  // namespace zefrin
