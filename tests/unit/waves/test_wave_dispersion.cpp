// Linear dispersion on a current and the breaking formulas, against roots and formulas evaluated here
// independently in double precision (Newton on the Doppler-shifted dispersion relation, the implicit
// breaking fraction of the 1978 bore model, the 2007 fraction with the standard error function).
#include <gtest/gtest.h>

#include <cmath>

#include "test_close.h"
#include "test_wave_fixture.h"
#include "waves/wave_column.h"
#include "waves/wave_def.h"
#include "waves/wave_lib.h"

using namespace zefrin;

namespace {

constexpr double g = 9.806;
constexpr double pi = 3.14159265358979323846;

// Root k of (omega - k u)^2 = g k tanh(k h) on the branch of positive intrinsic frequency, by Newton
// from the deep-water value.
double test_doppler_root(double omega, double h, double u) {
  double k = omega * omega / g;
  for (int it = 0; it < 200; ++it) {
    const double s = omega - k * u;
    const double t = std::tanh(k * h);
    const double f = s * s - g * k * t;
    const double df = -2.0 * s * u - g * t - g * k * h * (1.0 - t * t);
    const double kn = k - f / df;
    if (std::fabs(kn - k) < 1e-14 * kn) return kn;
    k = kn;
  }
  return k;
}

double test_group_speed(double k, double h) {
  const double sigma = std::sqrt(g * k * std::tanh(k * h));
  return sigma / k * (0.5 + k * h / std::sinh(2.0 * k * h));
}

struct wccg_out {
  float c, cg, sigma, k;
};
wccg_out test_wccg(float theta, float h, float u, float v, float omega) {
  wccg_out r{};
  wave_lib::wccg(theta, h, u, v, omega, r.c, r.cg, r.sigma, r.k);
  return r;
}

// The explicit current-free start of the dispersion solver, in single precision as the model forms it.
float test_k0(float omega, float h) {
  const float x = omega * std::sqrt(h / 9.806f);
  return x * x / std::pow(1.0f - std::exp(-std::pow(x, 2.5f)), 0.4f) / h;
}

}  // namespace

TEST(wave_dispersion, doppler_shifted_roots_for_an_8_s_wave_in_10_m) {
  const float omega = 2.0f * 3.1415927f / 8.0f;
  struct row {
    float u;
    double published;  // k (rad/m) of the table
  };
  for (const row& r : {row{1.0f, 0.07810}, row{-1.0f, 0.10377}}) {
    const double exact = test_doppler_root(omega, 10.0, r.u);
    EXPECT_TRUE(test_close(exact, r.published, 0.0, 1e-4)) << r.u;
    const wccg_out o = test_wccg(0.0f, 10.0f, r.u, 0.0f, omega);
    EXPECT_TRUE(test_close(o.k, exact, 0.0, 1e-4)) << r.u;
    EXPECT_TRUE(test_close(o.sigma, omega - exact * r.u, 0.0, 2e-4)) << r.u;  // Doppler shift
    EXPECT_TRUE(test_close(o.cg, test_group_speed(exact, 10.0), 0.0, 2e-4)) << r.u;
  }
  // A current at 45 degrees to the wave acts by its component along the wave.
  const double exact = test_doppler_root(omega, 10.0, 0.7071068);
  const wccg_out o = test_wccg(0.0f, 10.0f, 0.7071068f, 0.7071068f, omega);
  EXPECT_TRUE(test_close(o.k, exact, 0.0, 1e-4));
}

TEST(wave_dispersion, without_current_within_0_8_percent_of_the_exact_root) {
  // omega^2 h / g from shallow to deep water.
  for (const double q : {0.01, 0.05, 0.2, 0.5, 1.0, 2.0, 4.0, 8.0}) {
    const double h = 5.0;
    const double omega = std::sqrt(q * g / h);
    const double exact = test_doppler_root(omega, h, 0.0);
    const wccg_out o = test_wccg(0.3f, 5.0f, 0.0f, 0.0f, static_cast<float>(omega));
    EXPECT_TRUE(test_close(o.k, exact, 0.0, 0.008)) << q;
    EXPECT_TRUE(test_close(o.cg, test_group_speed(exact, h), 0.0, 0.008)) << q;
    EXPECT_TRUE(test_close(o.sigma, omega, 0.0, 0.008)) << q;
    EXPECT_FLOAT_EQ(o.c, o.sigma / o.k);
  }
  // Limits: shallow water C = Cg = sqrt(g h); deep water Cg = C / 2 (the capped sinh leaves kh / sinh(10)
  // of the shallow-water term: 0.2 % at kh = 12).
  const wccg_out s = test_wccg(0.0f, 0.01f, 0.0f, 0.0f, 0.6f);
  EXPECT_TRUE(test_close(s.c, std::sqrt(g * 0.01), 0.0, 0.01));
  EXPECT_TRUE(test_close(s.cg, std::sqrt(g * 0.01), 0.0, 0.01));
  const wccg_out d = test_wccg(0.0f, 30.0f, 0.0f, 0.0f, 2.0f);
  EXPECT_TRUE(test_close(d.cg, 0.5 * d.c, 0.0, 0.003));
}

TEST(wave_dispersion, ignored_and_blocking_currents_give_the_current_free_wave) {
  const float omega = 2.0f * 3.1415927f / 4.0f;
  const float k0 = test_k0(omega, 10.0f);
  // A 4 s wave cannot run against 2 m/s: the current is ignored and sigma is omega.
  const wccg_out b = test_wccg(0.0f, 10.0f, -2.0f, 0.0f, omega);
  EXPECT_FLOAT_EQ(b.k, k0);
  EXPECT_EQ(b.sigma, omega);
  EXPECT_FLOAT_EQ(b.c, omega / k0);
  // Too weak (below 0.01 m/s) or too oblique (70 degrees) a current leaves the explicit wavenumber.
  const wccg_out weak = test_wccg(0.0f, 10.0f, 0.009f, 0.0f, omega);
  EXPECT_EQ(weak.k, k0);
  EXPECT_NE(weak.sigma, omega);
  const wccg_out oblique = test_wccg(0.0f, 10.0f, 0.3420201f, 0.9396926f, omega);
  EXPECT_EQ(oblique.k, k0);
}

TEST(wave_breaking, depth_limited_height_tends_to_its_shallow_and_deep_limits) {
  // Deep water: 0.88 / k (about L / 7); shallow water: 0.64 h.
  EXPECT_TRUE(test_close(wave_lib::wave_hmax(100.0f, 0.0f, 0.5f), 0.88 / 0.5, 0.0, 1e-6));
  EXPECT_TRUE(test_close(wave_lib::wave_hmax(1.0f, 0.0f, 0.01f), 0.64, 0.0, 1e-3));
  const double kh = 1.0, gam = 0.76 * kh + 0.29;
  EXPECT_TRUE(test_close(wave_lib::wave_hmax(2.0f, 0.0f, 0.5f), 0.88 / 0.5 * std::tanh(gam * kh / 0.88), 0.0, 1e-6));
  EXPECT_EQ(wave_lib::wave_hmax(2.0f, 0.0f, 0.0f), 0.0f);
}

TEST(wave_breaking, bj78_fraction_follows_the_implicit_relation) {
  // (1 - Qb) / ln Qb = -(H / Hmax)^2, solved by bisection. The explicit fit is within 2 % from H/Hmax =
  // 0.8 on, where most of the dissipation happens, and low by 4 % and 14 % at 0.7 and 0.6 (measured).
  const float hmax = 1.0f, f = 0.1f;
  struct fit_row {
    double b, tol;
  };
  for (const auto [b, tol] : {fit_row{0.6, 0.15}, fit_row{0.7, 0.05}, fit_row{0.8, 0.02}, fit_row{0.9, 0.02},
                              fit_row{0.95, 0.02}}) {
    double lo = 1e-12, hi = 1.0 - 1e-12;
    for (int it = 0; it < 200; ++it) {
      const double m = 0.5 * (lo + hi);
      ((1.0 - m) / std::log(m) + b * b < 0.0 ? hi : lo) = m;
    }
    const double qref = 0.5 * (lo + hi);
    float qb = 0.0f, d = 0.0f, rate = 0.0f;
    int flag = 0;
    wave_lib::wavebreak_bj78(hmax, static_cast<float>(b), f, qb, d, flag, rate);
    EXPECT_TRUE(test_close(qb, qref, 0.0, tol)) << b;
    // D = -(g/4) f Qb Hmax^2, and the rate is D over the energy g H^2 / 8.
    EXPECT_TRUE(test_close(d, -9.81 / 4.0 * f * qb * hmax * hmax, 0.0, 1e-6)) << b;
    EXPECT_TRUE(test_close(rate, -d / (9.81 * b * b / 8.0), 0.0, 1e-5)) << b;
    EXPECT_EQ(flag, 1);
  }
  struct row {
    float h;
    float qb_in, qb, d;
    int flag;
  };
  // A height at or above the limit breaks wholly; a small one not at all; a vanishing one keeps the
  // fraction the caller passed in.
  for (const row& r : {row{1.5f, 0.0f, 1.0f, -2.4525f * 0.1f, 1}, row{0.3f, 0.7f, 0.0f, 0.0f, 0},
                       row{5e-5f, 0.7f, 0.7f, 0.0f, 0}}) {
    float qb = r.qb_in, d = 1.0f, rate = 1.0f;
    int flag = 7;
    wave_lib::wavebreak_bj78(hmax, r.h, f, qb, d, flag, rate);
    EXPECT_FLOAT_EQ(qb, r.qb) << r.h;
    EXPECT_FLOAT_EQ(d, r.d) << r.h;
    EXPECT_EQ(flag, r.flag) << r.h;
    if (r.flag == 0) {
      EXPECT_EQ(rate, 0.0f) << r.h;
    }
  }
}

TEST(wave_breaking, jb07_fraction_against_the_error_function) {
  const float hmax = 1.0f, f = 0.1f, depth = 2.0f;
  for (const double hr : {0.5, 0.7, 1.0, 1.5, 3.0, 10.0}) {
    const double r = hmax / hr;
    double qref = 1.0 + 4.0 / (3.0 * std::sqrt(pi)) * (r * r * r + 1.5 * r) * std::exp(-r * r) - std::erf(r);
    qref = std::min(std::max(qref, 0.0), 1.0);
    float qb = 0.0f, d = 0.0f, rate = 0.0f;
    int flag = 0;
    wave_lib::wavebreak_jb07(depth, hmax, static_cast<float>(hr), f, qb, d, flag, rate);
    if (qref <= 0.02) {
      EXPECT_EQ(qb, 0.0f) << hr;
      EXPECT_EQ(flag, 0) << hr;
      continue;
    }
    EXPECT_TRUE(test_close(qb, qref, 2e-4)) << hr;  // the model's error function holds 1e-4
    EXPECT_TRUE(test_close(d, -2.601269 * f * qb * hr * hr * hr / depth, 0.0, 1e-5)) << hr;
    EXPECT_TRUE(test_close(rate, -d / (9.81 * hr * hr / 8.0), 0.0, 1e-5)) << hr;
    EXPECT_EQ(flag, 1) << hr;
  }
}

namespace {
class wave_breaking_step : public test_wave_fixture {
 protected:
  void SetUp() override {
    test_wave_fixture::SetUp();
    wave_lib::allocate_grid(4, 4);
    wave_def.wlen_cell(1) = 40.0f;
    wave_def.dep_cell(1) = 1.0f;
    wave_def.sig_cell(1) = 0.6283185f;
    wave_def.hcol(2) = 1.2f;  // Hrms 0.85 m in 1 m of water: breaking
  }
};
}  // namespace

TEST_F(wave_breaking_step, variants_store_their_result_outside_the_backward_march) {
  wave_def_t& w = wave_def;
  float rate = 0.0f;
  wave_lib::wvbrk2(rate, 1, 3, 1, 2);
  EXPECT_GT(rate, 0.0f);
  EXPECT_EQ(w.ibr_wav(3, 2), 1);
  EXPECT_LT(w.diss_wav(3, 2), 0.0f);
  const float d2 = w.diss_wav(3, 2);

  // The backward march keeps the forward results: the 1978 form still returns its rate, the 2007 none.
  w.backward_on = 1;
  float rate2 = 0.0f;
  wave_lib::wvbrk2(rate2, 1, 3, 1, 2);
  EXPECT_EQ(rate2, rate);
  wave_lib::wvbrk4(rate2, 1, 3, 1, 2);
  EXPECT_EQ(rate2, 0.0f);
  EXPECT_EQ(w.diss_wav(3, 2), d2);
  EXPECT_EQ(w.ibr_wav(3, 2), 1);

  // The 2007 form skips structure cells and clears their results; no height, no breaking.
  w.backward_on = 0;
  wave_lib::wvbrk4(rate2, 6, 3, 1, 2);
  EXPECT_EQ(rate2, 0.0f);
  EXPECT_EQ(w.ibr_wav(3, 2), 0);
  EXPECT_EQ(w.diss_wav(3, 2), 0.0f);
  wave_lib::wvbrk4(rate2, 1, 3, 1, 2);
  EXPECT_GT(rate2, 0.0f);
  w.hcol(2) = 0.0f;
  wave_lib::wvbrk2(rate2, 1, 3, 1, 2);
  EXPECT_EQ(rate2, 0.0f);
  EXPECT_EQ(w.ibr_wav(3, 2), 0);
  EXPECT_EQ(w.diss_wav(3, 2), 0.0f);
}
