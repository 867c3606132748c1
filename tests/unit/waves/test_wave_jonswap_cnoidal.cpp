// The JONSWAP orbital velocity and the cnoidal-wave solution, each against a reference computed here in
// double from the theory itself (exact dispersion, complete elliptic integrals by the arithmetic-geometric
// mean).
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "flow/flow_def.h"
#include "test_close.h"
#include "waves/test_wave_fixture.h"
#include "waves/wave_jonswap_cnoidal.h"

using namespace zefrin;

namespace {

class test_wave_jonswap_cnoidal : public test_wave_fixture {};

constexpr double g = 9.81, pi = 3.14159265358979;

// Root of (w - kU)^2 = g k tanh(kh), bisection in double.
double test_root_k(double w, double h, double u_along) {
  // The branch of positive intrinsic frequency: below w/U on a following current.
  double lo = 1e-8, hi = u_along > 0.0 ? w / u_along : 100.0;
  for (int it = 0; it < 200; ++it) {
    const double k = 0.5 * (lo + hi);
    const double f = g * k * std::tanh(k * h) - (w - k * u_along) * (w - k * u_along);
    (f > 0.0 ? hi : lo) = k;
  }
  return 0.5 * (lo + hi);
}

// Urms and the mean period of the velocity spectrum of a JONSWAP spectrum summed over n frequencies from
// 0.2 fp in steps of 0.05 fp (Hasselmann et al. 1973 shape, peak widths 0.07 and 0.09).
void test_jonswap(int n, double hs, double tp, double gamma, double h, double u_along, double& urms, double& tm) {
  const double fp = 1.0 / tp, a = 3.2831 * hs * hs / 16.0 * std::pow(fp, 4);
  double s0 = 0.0, s1 = 0.0;
  for (int i = 0; i < n; ++i) {
    const double r = 0.2 + 0.05 * i, f = r * fp, sig = r > 1.0 ? 0.09 : 0.07;
    const double spec = a / std::pow(f, 5) * std::exp(-1.25 / std::pow(r, 4)) *
                        std::pow(gamma, std::exp(-(r - 1) * (r - 1) / (2 * sig * sig)));
    const double su = std::pow(2 * pi * f / std::sinh(test_root_k(2 * pi * f, h, u_along) * h), 2) * spec;
    s0 += su;
    s1 += su * f;
  }
  urms = std::sqrt(2.0 * s0 * 0.05 * fp);
  tm = s0 / s1;
}

TEST_F(test_wave_jonswap_cnoidal, jonswap_orbital_velocity_over_97_frequencies) {
  struct row {
    float hs, tp, theta, gamma, h, u, v;
  };
  // Shallow and intermediate water, a following current and one across the waves, and very shallow water,
  // where the tail up to 5 fp still moves the mean period by 1e-4.
  const row rows[] = {{1.0f, 8.0f, 0.0f, 3.3f, 3.0f, 0.0f, 0.0f},
                      {2.0f, 12.0f, 0.0f, 1.0f, 20.0f, 0.0f, 0.0f},
                      {1.0f, 6.0f, 0.5f, 3.3f, 5.0f, 0.6f, 0.3f},
                      {0.3f, 20.0f, 0.0f, 1.0f, 0.5f, 0.0f, 0.0f}};
  for (const row& r : rows) {
    float tm = 0.0f;
    const float urms = wave_lib::waveorbrep_jonswap(r.hs, r.tp, r.theta, r.gamma, r.h, r.u, r.v, &tm);
    const double along = r.u * std::cos(r.theta) + r.v * std::sin(r.theta);
    double u97, t97, u96, t96, u98, t98;
    test_jonswap(97, r.hs, r.tp, r.gamma, r.h, along, u97, t97);
    test_jonswap(96, r.hs, r.tp, r.gamma, r.h, along, u96, t96);
    test_jonswap(98, r.hs, r.tp, r.gamma, r.h, along, u98, t98);
    EXPECT_TRUE(test_close(urms, u97, 0.0, 1e-5)) << r.h;  // float sums and wavenumbers: 2e-6 measured
    EXPECT_TRUE(test_close(tm, t97, 0.0, 1e-5)) << r.h;
    // In very shallow water the mean period tells 97 frequencies from one more or one fewer.
    if (r.h < 1.0f) {
      EXPECT_LT(std::fabs(tm - t97), 0.2 * std::min(std::fabs(t96 - t97), std::fabs(t98 - t97)));
    }
    EXPECT_EQ(wave_lib::waveorbrep_jonswap(r.hs, r.tp, r.theta, r.gamma, r.h, r.u, r.v), urms);
  }
}

// Complete elliptic integrals K and E of parameter m = 1 - q by the arithmetic-geometric mean.
void test_elliptic(double q, double& k, double& e) {
  double a = 1.0, b = std::sqrt(q), c2 = 1.0 - q, sum = 0.5 * c2, p = 0.5;
  for (int i = 0; i < 60; ++i) {
    const double an = 0.5 * (a + b), bn = std::sqrt(a * b), cn = 0.5 * (a - b);
    p *= 2.0;
    sum += p * cn * cn;
    a = an;
    b = bn;
  }
  k = pi / (2.0 * a);
  e = k * (1.0 - sum);
}

// First-order cnoidal waves (Korteweg and de Vries 1895; as in Wiegel 1960): c^2 = g h (1 + H/h (2/m - 1 -
// 3E/(mK))), L = c T and L^2 H/h^3 = 16 m K^2/3, solved in double by fixed point on the Ursell number with
// m from bisection on ln q; the variance of the surface over H^2 from m.
void test_cnoidal(double H, double h, double T, double& ur, double& L, double& c, double& ef) {
  ur = g * h * T * T * (1.0 + H / h) * H / (h * h * h);
  double q = 0.5, k = 0.0, e = 0.0;
  for (int it = 0; it < 200; ++it) {
    double lo = std::log(1e-300), hi = 0.0;
    for (int b = 0; b < 200; ++b) {
      const double lq = 0.5 * (lo + hi);
      test_elliptic(std::exp(lq), k, e);
      ((16.0 / 3.0) * (1.0 - std::exp(lq)) * k * k > ur ? lo : hi) = lq;
    }
    q = std::exp(0.5 * (lo + hi));
    test_elliptic(q, k, e);
    const double m = 1.0 - q;
    c = std::sqrt(g * h * (1.0 + H / h * (2.0 / m - 1.0 - 3.0 * e / (m * k))));
    L = c * T;
    ur = L * L * H / (h * h * h);
  }
  const double m = 1.0 - q, ek = e / k;
  ef = ((3 * m * m - 5 * m + 2 + (4 * m - 2) * ek) / 3.0 - (1 - m - ek) * (1 - m - ek)) / (m * m);
}

TEST_F(test_wave_jonswap_cnoidal, cnoidal_solution) {
  struct row {
    float H, h, T;
    double ef_tol;  // each pass takes one Newton step in q: the energy factor lags the Ursell number
  };
  // From nearly linear waves (Ursell number 3) to near-solitary ones (10^4, where a Newton step would take
  // q below 0 and is halved).
  const row rows[] = {{0.5f, 2.0f, 8.0f, 2e-3},  {1.0f, 2.0f, 10.0f, 2e-3}, {0.1f, 1.0f, 20.0f, 2e-3},
                      {2.0f, 3.0f, 15.0f, 2e-3}, {0.05f, 2.0f, 5.0f, 2e-3}, {0.5f, 1.0f, 40.0f, 1e-2}};
  for (const row& r : rows) {
    float ur = 0, L = 0, c = 0, ef = 0;
    testing::internal::CaptureStdout();
    wave_lib::cnoidal_sol(r.H, r.h, r.T, ur, L, c, ef);
    const std::string out = testing::internal::GetCapturedStdout();
    double urx, lx, cx, efx;
    test_cnoidal(r.H, r.h, r.T, urx, lx, cx, efx);
    // The stop at 0.1 % change of the Ursell number and the elliptic approximations (3e-5): 1.2e-4 measured.
    EXPECT_TRUE(test_close(ur, urx, 0.0, 3e-4)) << r.T;
    EXPECT_TRUE(test_close(L, lx, 0.0, 2e-4)) << r.T;
    EXPECT_TRUE(test_close(c, cx, 0.0, 2e-4)) << r.T;
    EXPECT_TRUE(test_close(c, L / r.T, 0.0, 1e-6)) << r.T;
    EXPECT_TRUE(test_close(ef, std::min(efx, 0.125), 0.0, r.ef_tol)) << r.T;  // 1.4e-3 and 5e-3 measured
    EXPECT_GT(ef, 0.0f);
    EXPECT_LE(ef, 0.125f);
    // One progress line per step, at most ten, the first "i = 1, em1 = ..., Ur = ...".
    EXPECT_EQ(out.rfind("i = 1, em1 = ", 0), 0u) << out;
    int lines = 0;
    for (char ch : out) lines += ch == '\n';
    EXPECT_GE(lines, 1);
    EXPECT_LE(lines, 10);
    EXPECT_EQ(out.find("em1 = -"), std::string::npos) << out;
    EXPECT_EQ(out.find("nan"), std::string::npos) << out;
  }
}

}  // namespace
