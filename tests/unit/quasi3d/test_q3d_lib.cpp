// The quasi-3D formulas against integrals of the velocity profiles computed here by quadrature: depth
// means, dispersion coefficients, surface and wave-weighted deviations, the sediment flux, and the
// stress balance behind the surf-zone coefficients.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "flow/flow_def.h"
#include "quasi3d/q3d_def.h"
#include "quasi3d/q3d_lib.h"
#include "test_close.h"
#include "test_q3d_quad.h"
#include "stacking/reset_all_blocks.h"

namespace zefrin {
namespace {

using namespace q3d_lib;

class test_q3d_lib : public ::testing::Test {
 protected:
  void SetUp() override { reset_all_blocks(); }
};

// Air over water density of the wind terms as the dispersion routines take them.
const double sw = std::sqrt(1.25 / 1025.0);

// One non-surf-zone case: current, transverse coefficients, wind, and the two layer parameters (roughness
// over depth for the log family, exponents for the power family).
struct test_outer_case {
  const char* name;
  bool power;
  float u0, v0, nx, ny, wx, wy, pb, ps;
};

const std::vector<test_outer_case> outer_cases = {
    {"log", false, 0.8f, -0.3f, 0.05f, -0.02f, 12.0f, 5.0f, 1.0e-3f, 2.0e-5f},
    {"log_calm", false, -0.4f, 0.6f, -0.1f, 0.07f, -2.0f, 0.5f, 5.0e-4f, 1.0e-4f},
    {"power", true, 0.8f, -0.3f, 0.05f, -0.02f, 12.0f, 5.0f, 6.0f, 9.0f},
    {"power_calm", true, -0.4f, 0.6f, -0.1f, 0.07f, -2.0f, 0.5f, 4.5f, 7.0f},
};

// The bed and wind layers of each family, in double, as functions of sigma.
double test_bed_layer(const test_outer_case& c, double s) {
  if (c.power) return (1.0 + c.pb) / c.pb * std::pow(s, 1.0 / c.pb) - 1.0;
  return std::log(s / c.pb) / (std::log(1.0 / c.pb) - 1.0) - 1.0;
}
double test_wind_layer(const test_outer_case& c, double s) {
  if (c.power) return (1.0 + c.ps) / c.ps * std::pow(s, 1.0 / c.ps) - 1.0;
  return std::log((1.0 - s) / c.ps) / (1.0 - std::log(1.0 / c.ps)) + 1.0;
}
// Deviation of component a (0 x, 1 y) with the wind scaled by sw.
double test_outer_dev(const test_outer_case& c, int a, double s) {
  const double u = a == 0 ? c.u0 : c.v0, w = a == 0 ? c.wx : c.wy, n = a == 0 ? c.nx : c.ny;
  return u * test_bed_layer(c, s) + sw * w * test_wind_layer(c, s) + n * (2.0 * s - 1.0);
}

// Surf-zone coefficients of both families.
struct test_surf_case {
  const char* name;
  float ax, ay, bx, by, mx, my, lambda;  // M and lambda unused by the quadratic family
};
const std::vector<test_surf_case> surf_cases = {
    {"strong", 0.35f, -0.12f, -0.2f, 0.08f, 0.0f, 0.0f, 25.0f},
    {"weak", -0.04f, 0.09f, 0.015f, -0.03f, 0.0f, 0.0f, 2.0f},
};
// M of the logarithmic family: the depth mean of A sigma + B ln(1 + lambda sigma), by quadrature.
float test_surflog_m(float a, float b, float lambda) {
  return static_cast<float>(test_integrate([&](double s) { return a * s + b * std::log(1.0 + lambda * s); }));
}
double test_quad_dev(float a, float b, double s) { return a * (s * s - 1.0 / 3.0) + b * (s - 0.5); }
double test_log_dev(float a, float b, float m, float lambda, double s) {
  return a * s + b * std::log(1.0 + lambda * s) - m;
}

// Profile at the quadrature nodes through the routine under test, integrated.
template <class F>
void test_profile_mean(F profile, double& mu, double& mv, double top = 1.0e-6) {
  const std::vector<test_quad_node> q = test_unit_nodes(top);
  mu = mv = 0.0;
  for (const test_quad_node& n : q) {
    float u = 0.0f, v = 0.0f;
    profile(static_cast<float>(n.x), u, v);
    mu += n.w * u;
    mv += n.w * v;
  }
}

TEST_F(test_q3d_lib, every_profile_family_has_the_depth_mean_current) {
  // Outer families: sigma(1) caps the bed roughness, so each node goes in as the second level under a
  // first level of 1, which leaves z0n in charge.
  for (const test_outer_case& c : outer_cases) {
    SCOPED_TRACE(c.name);
    double mu = 0.0, mv = 0.0;
    test_profile_mean(
        [&](float s, float& u, float& v) {
          array1<float> sig = array1_of<float>("sig", 1, {1.0f, s}), pu{"u"}, pv{"v"};
          pu.allocate(2);
          pv.allocate(2);
          if (c.power)
            q3d_velpro_powpowlin(2, sig.view(), c.u0, c.v0, c.nx, c.ny, c.pb, c.wx, c.wy, c.ps, pu.view(), pv.view());
          else
            q3d_velpro_logloglin(2, sig.view(), c.u0, c.v0, c.nx, c.ny, c.pb, c.wx, c.wy, c.ps, pu.view(), pv.view());
          u = pu(2);
          v = pv(2);
        },
        mu, mv);
    const double scale = std::fabs(c.u0) + std::fabs(c.v0) + 0.04 * (std::fabs(c.wx) + std::fabs(c.wy));
    EXPECT_TRUE(test_close(mu, c.u0, 1e-4 * scale));
    EXPECT_TRUE(test_close(mv, c.v0, 1e-4 * scale));
  }
  for (const test_surf_case& c : surf_cases) {
    SCOPED_TRACE(c.name);
    const float mx = test_surflog_m(c.ax, c.bx, c.lambda), my = test_surflog_m(c.ay, c.by, c.lambda);
    for (bool log : {false, true}) {
      double mu = 0.0, mv = 0.0;
      test_profile_mean(
          [&](float s, float& u, float& v) {
            array1<float> sig = array1_of<float>("sig", 1, {s}), pu{"u"}, pv{"v"};
            pu.allocate(1);
            pv.allocate(1);
            if (log)
              q3d_velpro_surflog(1, sig.view(), 0.7f, -0.2f, c.ax, c.ay, c.bx, c.by, mx, my, c.lambda, pu.view(),
                                 pv.view());
            else
              q3d_velpro_surfquad(1, sig.view(), 0.7f, -0.2f, c.ax, c.ay, c.bx, c.by, pu.view(), pv.view());
            u = pu(1);
            v = pv(1);
          },
          mu, mv, 0.0);
      EXPECT_TRUE(test_close(mu, 0.7, 1e-5)) << (log ? "log" : "quad");
      EXPECT_TRUE(test_close(mv, -0.2, 1e-5)) << (log ? "log" : "quad");
    }
  }
}

TEST_F(test_q3d_lib, log_profile_roughness_is_capped_by_the_lowest_level) {
  // z0n above sigma(1): the bed layer is -1 at the lowest level, leaving the wind and transverse parts.
  array1<float> sig = array1_of<float>("sig", 1, {0.01f, 0.5f}), u{"u"}, v{"v"};
  u.allocate(2);
  v.allocate(2);
  q3d_velpro_logloglin(2, sig.view(), 0.8f, -0.3f, 0.05f, -0.02f, 0.05f, 12.0f, 5.0f, 1.0e-3f, u.view(), v.view());
  const double fs = std::log((1.0 - 0.01) / 1.0e-3) / (1.0 - std::log(1.0 / 1.0e-3)) + 1.0;
  const double s1 = std::sqrt(1.25 / 1000.0);
  EXPECT_TRUE(test_close(u(1), s1 * 12.0 * fs + 0.05 * (2.0 * 0.01 - 1.0), 1e-6));
  EXPECT_TRUE(test_close(v(1), s1 * 5.0 * fs - 0.02 * (2.0 * 0.01 - 1.0), 1e-6));
  // No levels: the outputs stay as they were.
  u.fill(7.0f);
  q3d_velpro_logloglin(0, sig.view(), 0.8f, -0.3f, 0.05f, -0.02f, 0.05f, 12.0f, 5.0f, 1.0e-3f, u.view(), v.view());
  q3d_velpro_powpowlin(0, sig.view(), 0.8f, -0.3f, 0.05f, -0.02f, 6.0f, 12.0f, 5.0f, 9.0f, u.view(), v.view());
  EXPECT_EQ(u(1), 7.0f);
}

TEST_F(test_q3d_lib, dispersion_coefficients_are_depth_integrals_of_the_deviation_products) {
  const float h = 3.0f;
  for (const test_outer_case& c : outer_cases) {
    SCOPED_TRACE(c.name);
    float dxx = 0.0f, dxy = 0.0f, dyy = 0.0f;
    if (c.power)
      q3d_flow_disp_powpowlin(h, c.u0, c.v0, c.nx, c.ny, c.pb, c.wx, c.wy, c.ps, dxx, dxy, dyy);
    else
      q3d_flow_disp_logloglin(h, c.u0, c.v0, c.nx, c.ny, c.pb, c.wx, c.wy, c.ps, dxx, dxy, dyy);
    const int pairs[3][2] = {{0, 0}, {0, 1}, {1, 1}};
    const float got[3] = {dxx, dxy, dyy};
    for (int p = 0; p < 3; ++p) {
      const double ref = h * test_integrate([&](double s) {
        return test_outer_dev(c, pairs[p][0], s) * test_outer_dev(c, pairs[p][1], s);
      });
      EXPECT_TRUE(test_close(got[p], ref, 1e-7, 1e-4)) << "pair " << p;
    }
  }
  for (const test_surf_case& c : surf_cases) {
    SCOPED_TRACE(c.name);
    const float mx = test_surflog_m(c.ax, c.bx, c.lambda), my = test_surflog_m(c.ay, c.by, c.lambda);
    const float a[2] = {c.ax, c.ay}, b[2] = {c.bx, c.by}, m[2] = {mx, my};
    float q[3], l[3];
    q3d_flow_disp_surfquad(h, c.ax, c.ay, c.bx, c.by, q[0], q[1], q[2]);
    q3d_flow_disp_surflog(h, c.ax, c.ay, c.bx, c.by, mx, my, c.lambda, l[0], l[1], l[2]);
    const int pairs[3][2] = {{0, 0}, {0, 1}, {1, 1}};
    for (int p = 0; p < 3; ++p) {
      const int i = pairs[p][0], j = pairs[p][1];
      const double rq =
          h * test_integrate([&](double s) { return test_quad_dev(a[i], b[i], s) * test_quad_dev(a[j], b[j], s); });
      const double rl = h * test_integrate([&](double s) {
        return test_log_dev(a[i], b[i], m[i], c.lambda, s) * test_log_dev(a[j], b[j], m[j], c.lambda, s);
      });
      EXPECT_TRUE(test_close(q[p], rq, 1e-7, 1e-4)) << "quad pair " << p;
      EXPECT_TRUE(test_close(l[p], rl, 1e-7, 1e-4)) << "log pair " << p;
    }
  }
}

TEST_F(test_q3d_lib, surface_deviation_is_the_deviation_at_the_surface) {
  for (const test_outer_case& c : outer_cases) {
    SCOPED_TRACE(c.name);
    float dx = 0.0f, dy = 0.0f;
    // The log wind layer is infinite at the surface; it is taken just below.
    const double top = c.power ? 1.0 : static_cast<double>(0.99999f);
    if (c.power)
      q3d_flow_uds_powpowlin(c.u0, c.v0, c.nx, c.ny, c.pb, c.wx, c.wy, c.ps, dx, dy);
    else
      q3d_flow_uds_logloglin(c.u0, c.v0, c.nx, c.ny, c.pb, c.wx, c.wy, c.ps, dx, dy);
    for (int a = 0; a < 2; ++a) {
      const double u = a == 0 ? c.u0 : c.v0, w = a == 0 ? c.wx : c.wy, n = a == 0 ? c.nx : c.ny;
      const double ref = u * test_bed_layer(c, 1.0) + sw * w * test_wind_layer(c, top) + n;
      EXPECT_TRUE(test_close(a == 0 ? dx : dy, ref, 1e-6, 1e-4)) << "component " << a;
    }
  }
  for (const test_surf_case& c : surf_cases) {
    SCOPED_TRACE(c.name);
    const float mx = test_surflog_m(c.ax, c.bx, c.lambda), my = test_surflog_m(c.ay, c.by, c.lambda);
    float qx, qy, lx, ly;
    q3d_flow_uds_surfquad(c.ax, c.ay, c.bx, c.by, qx, qy);
    q3d_flow_uds_surflog(c.ax, c.ay, c.bx, c.by, mx, my, c.lambda, lx, ly);
    EXPECT_TRUE(test_close(qx, test_quad_dev(c.ax, c.bx, 1.0), 1e-7, 1e-5));
    EXPECT_TRUE(test_close(qy, test_quad_dev(c.ay, c.by, 1.0), 1e-7, 1e-5));
    EXPECT_TRUE(test_close(lx, test_log_dev(c.ax, c.bx, mx, c.lambda, 1.0), 1e-7, 1e-5));
    EXPECT_TRUE(test_close(ly, test_log_dev(c.ay, c.by, my, c.lambda, 1.0), 1e-7, 1e-5));
  }
}

// The wave-weighted deviation: the depth mean of u' with weight a cosh(a sigma)/sinh(a), a = 2kh.
double test_wave_weighted(const std::function<double(double)>& dev, double a) {
  return test_integrate([&](double s) { return dev(s) * a * std::cosh(a * s) / std::sinh(a); });
}

TEST_F(test_q3d_lib, wave_weighted_deviation_is_the_orbital_weighted_mean) {
  const float h = 2.0f;
  for (const test_surf_case& c : surf_cases) {
    for (float kh : {0.3f, 1.5f, 5.0f}) {
      SCOPED_TRACE(std::string(c.name) + " kh " + std::to_string(kh));
      const double a = 2.0 * kh;
      const float k = kh / h;
      float ex = 0.0f, ey = 0.0f;
      q3d_flow_ude_surfquad(h, c.ax, c.ay, c.bx, c.by, k, ex, ey);
      EXPECT_TRUE(test_close(ex, test_wave_weighted([&](double s) { return test_quad_dev(c.ax, c.bx, s); }, a), 1e-6,
                             1e-4));
      EXPECT_TRUE(test_close(ey, test_wave_weighted([&](double s) { return test_quad_dev(c.ay, c.by, s); }, a), 1e-6,
                             1e-4));
      // Logarithmic family without its log part: exact.
      q3d_flow_ude_surflog(h, c.ax, c.ay, 0.0f, 0.0f, 0.5f * c.ax, 0.5f * c.ay, c.lambda, k, ex, ey);
      EXPECT_TRUE(test_close(ex, test_wave_weighted([&](double s) { return c.ax * (s - 0.5); }, a), 1e-6, 1e-4));
      // With it: the log is expanded to second order about mid-depth, close for a gentle slope (lambda 0.2).
      const float lam = 0.2f, m = test_surflog_m(c.ax, c.bx, lam);
      q3d_flow_ude_surflog(h, c.ax, c.ay, c.bx, c.by, m, 0.0f, lam, k, ex, ey);
      const double ref = test_wave_weighted([&](double s) { return test_log_dev(c.ax, c.bx, m, lam, s); }, a);
      EXPECT_TRUE(test_close(ex, ref, 2e-4 * std::fabs(c.bx)));
    }
  }
  // No deviation, no weighted deviation.
  float ex = 1.0f, ey = 1.0f;
  q3d_flow_ude_surflog(h, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 3.0f, 0.5f, ex, ey);
  EXPECT_EQ(ex, 0.0f);
  EXPECT_EQ(ey, 0.0f);
}

TEST_F(test_q3d_lib, wave_weighted_current_of_the_log_log_linear_family) {
  // The bed layer and the transverse part weighted with a cosh(a sigma) / sinh(a), a = 2 kh, integrated
  // here by quadrature; the formula takes the weighted logarithm through the exponential integrals, as
  // Shi(a) / sinh(a). The wind layer enters through its fitted weight, evaluated here in double. kh is held
  // at 10, so kh = 12 gives what kh = 10 does.
  const float h = 3.0f;
  const double s1000 = std::sqrt(1.25 / 1000.0);
  for (const test_outer_case& c : outer_cases) {
    if (c.power) continue;
    for (float kh : {0.3f, 1.5f, 5.0f, 12.0f}) {
      SCOPED_TRACE(std::string(c.name) + " kh " + std::to_string(kh));
      const double m = std::min(double(kh), 10.0), a = 2.0 * m;
      const double gs = s1000 * m * m / (-1.0 - std::log(double(c.ps))) * (0.5 / std::cosh(m) + 0.0556 * m / std::sinh(m));
      const auto weighted = [&](double u, double n, double w) {
        return test_wave_weighted([&](double s) { return u * (test_bed_layer(c, s) + 1.0) + n * (2.0 * s - 1.0); }, a) +
               w * gs;
      };
      float ex = 0.0f, ey = 0.0f;
      q3d_flow_ude_logloglin(h, c.u0, c.v0, c.nx, c.ny, c.pb, c.wx, c.wy, c.ps, kh / h, ex, ey);
      EXPECT_TRUE(test_close(ex, weighted(c.u0, c.nx, c.wx), 1e-6, 2e-4));
      EXPECT_TRUE(test_close(ey, weighted(c.v0, c.ny, c.wy), 1e-6, 2e-4));
    }
  }
}

TEST_F(test_q3d_lib, wave_current_correction_of_the_dispersion) {
  // D -= g (us d + d us) with g = wcdevfac h: zero at the run's factor 0, the products otherwise.
  float dxx = 1.0f, dxy = 0.5f, dyy = 2.0f;
  q3d_flow_wavcur(2.0f, 0.1f, -0.2f, 0.3f, 0.4f, dxx, dxy, dyy);
  EXPECT_EQ(dxx, 1.0f);
  EXPECT_EQ(dxy, 0.5f);
  EXPECT_EQ(dyy, 2.0f);
  q3d_def.wcdevfac = 0.5f;
  q3d_flow_wavcur(2.0f, 0.1f, -0.2f, 0.3f, 0.4f, dxx, dxy, dyy);
  EXPECT_FLOAT_EQ(dxx, 1.0f - 2.0f * 1.0f * 0.3f * 0.1f);
  EXPECT_FLOAT_EQ(dxy, 0.5f - 1.0f * (0.4f * 0.1f + 0.3f * -0.2f));
  EXPECT_FLOAT_EQ(dyy, 2.0f - 2.0f * 1.0f * 0.4f * -0.2f);
}

TEST_F(test_q3d_lib, wave_weighted_deviation_is_held_beyond_2kh_20) {
  const test_surf_case& c = surf_cases[0];
  const float h = 4.0f;
  float q20[2], q40[2], l20[2], l40[2];
  q3d_flow_ude_surfquad(h, c.ax, c.ay, c.bx, c.by, 20.0f / (2.0f * h), q20[0], q20[1]);
  q3d_flow_ude_surfquad(h, c.ax, c.ay, c.bx, c.by, 40.0f / (2.0f * h), q40[0], q40[1]);
  q3d_flow_ude_surflog(h, c.ax, c.ay, c.bx, c.by, 0.1f, 0.2f, c.lambda, 20.0f / (2.0f * h), l20[0], l20[1]);
  q3d_flow_ude_surflog(h, c.ax, c.ay, c.bx, c.by, 0.1f, 0.2f, c.lambda, 40.0f / (2.0f * h), l40[0], l40[1]);
  for (int a = 0; a < 2; ++a) {
    EXPECT_EQ(q20[a], q40[a]);
    EXPECT_EQ(l20[a], l40[a]);
  }
}

TEST_F(test_q3d_lib, sediment_flux_is_the_deviation_through_an_exponential_profile) {
  const float h = 2.5f, cr = 0.3f;
  for (const test_surf_case& c : surf_cases)
    for (float beta : {0.5f, 3.0f, 12.0f}) {
      SCOPED_TRACE(std::string(c.name) + " beta " + std::to_string(beta));
      const float ws = 0.02f, eps = h * ws / beta;
      float qx = 0.0f, qy = 0.0f;
      q3d_sed_surfquad(h, c.ax, c.ay, c.bx, c.by, cr, ws, eps, qx, qy);
      const double b = static_cast<double>(h) * ws / eps;
      const double rx = test_integrate([&](double s) { return cr * std::exp(-b * s) * test_quad_dev(c.ax, c.bx, s); });
      const double ry = test_integrate([&](double s) { return cr * std::exp(-b * s) * test_quad_dev(c.ay, c.by, s); });
      EXPECT_TRUE(test_close(qx, rx, 1e-7, 1e-3));
      EXPECT_TRUE(test_close(qy, ry, 1e-7, 1e-3));
    }
}

TEST_F(test_q3d_lib, surf_zone_coefficients_balance_the_linear_stress) {
  // rhow nu du/dz equals the stress running linearly from the bed value to the surface value.
  flow_def.rhow = 1025.0f;
  const float h = 1.5f, tsx = 2.0f, tsy = -0.6f, tbx = 0.4f, tby = 0.3f;
  const float ts[2] = {tsx, tsy}, tb[2] = {tbx, tby};
  {
    const float nu = 0.02f;
    float ax, ay, bx, by;
    q3d_flow_coef_surfquad(h, tsx, tsy, tbx, tby, nu, ax, ay, bx, by);
    const float a[2] = {ax, ay}, b[2] = {bx, by};
    for (int c = 0; c < 2; ++c)
      for (double s : {0.0, 0.3, 1.0}) {
        const double dudz = (2.0 * a[c] * s + b[c]) / h;
        EXPECT_TRUE(test_close(1025.0 * nu * dudz, tb[c] + (ts[c] - tb[c]) * s, 1e-6, 1e-5)) << "quad " << s;
      }
  }
  {
    const float nub = 0.004f, alpha = 0.03f;
    float ax, ay, bx, by, mx, my, lambda;
    q3d_flow_coef_surflog(h, tsx, tsy, tbx, tby, nub, alpha, ax, ay, bx, by, mx, my, lambda);
    EXPECT_TRUE(test_close(lambda, alpha * h / nub, 0.0, 1e-6));
    const float a[2] = {ax, ay}, b[2] = {bx, by}, m[2] = {mx, my};
    for (int c = 0; c < 2; ++c) {
      for (double s : {0.0, 0.3, 1.0}) {
        const double dudz = (a[c] + b[c] * lambda / (1.0 + lambda * s)) / h;
        EXPECT_TRUE(test_close(1025.0 * (nub + alpha * s * h) * dudz, tb[c] + (ts[c] - tb[c]) * s, 1e-6, 1e-5))
            << "log " << s;
      }
      EXPECT_TRUE(test_close(m[c], test_surflog_m(a[c], b[c], lambda), 1e-7, 1e-5));
    }
    // Equal stresses: no linear part.
    q3d_flow_coef_surflog(h, tbx, tby, tbx, tby, nub, alpha, ax, ay, bx, by, mx, my, lambda);
    EXPECT_EQ(ax, 0.0f);
    EXPECT_TRUE(test_close(bx, tbx / (1025.0 * alpha), 0.0, 1e-6));
  }
}

// The dissipation at the surface, by hand: 2 m deep (c = 4.42945 m/s), 50 W/m^2 handed on, a roller of
// 40 J/m^2 with beta 0.1 giving off Dr = 9.81 0.1 40 / c = 8.85889 W/m^2 of those 50.
TEST_F(test_q3d_lib, surface_dissipation_counts_the_roller_once) {
  struct row {
    bool roller;
    float gamma, er;
    double want;
  } rows[] = {
      {false, 0.7f, 40.0f, 50.0},  // no roller: all of it, whatever the efficiency
      {true, 1.0f, 40.0f, 8.858894},  // the roller took all of the waves' share: its own alone
      {true, 0.7f, 40.0f, 21.201226},  // Dr + 0.3 (50 - Dr)
      {true, 0.0f, 40.0f, 50.0},  // the roller took nothing: all of it
      {true, 0.7f, 0.0f, 15.0},  // an empty roller: the waves' 30 % that stays at the surface
  };
  for (const row& r : rows)
    EXPECT_TRUE(test_close(q3d_surface_dissipation(50.0f, r.er, 2.0f, 9.81f, r.roller, r.gamma, 0.1f), r.want, 0.0,
                           1e-6))
        << r.roller << " " << r.gamma << " " << r.er;
}

TEST_F(test_q3d_lib, vertical_eddy_viscosity) {
  flow_def.grav = 9.81f;
  flow_def.viskin = 1.0e-6f;
  // The settings of a run (all zero): no eddy viscosity at any depth.
  for (float h : {0.0f, 0.01f, 3.0f, 40.0f}) EXPECT_EQ(q3d_eddyvert_mean(h, 2.5f, 0.07f), 0.0f);

  q3d_def.evshear = 0.067f;
  q3d_def.evbase = 1.0e-4f;
  EXPECT_TRUE(test_close(q3d_eddyvert_mean(2.0f, 0.8f, 0.05f), 0.067 * 0.85 * 2.0 + 1e-4, 0.0, 1e-6));
  q3d_def.evshear = 0.0f;
  q3d_def.evcel = 0.01f;
  EXPECT_TRUE(test_close(q3d_eddyvert_mean(2.0f, 0.8f, 0.05f), 1e-4 + 0.01 * 2.0 * std::sqrt(9.81 * 2.0), 0.0, 1e-6));

  q3d_def.evslopecoef = 0.0085f;
  q3d_def.evslopebase = 0.05f;
  struct test_slope_case {
    float h, hw, nu;
    bool capped;
  } cases[] = {{2.0f, 1.0f, 0.2f, false}, {2.0f, 1.0f, 0.01f, true}, {2.0f, 1.0f, 1.0e-6f, true}};
  for (const test_slope_case& c : cases) {
    float nub = 0.0f, alpha = 0.0f;
    q3d_eddyvert_bottom_slope(c.h, c.hw, c.nu, nub, alpha);
    const double alpha1 = 0.0085 * std::sqrt(9.81 * c.h) / (0.7071 * c.hw / c.h) + 0.05;
    if (!c.capped) {
      EXPECT_TRUE(test_close(alpha, alpha1, 0.0, 1e-6));
      EXPECT_TRUE(test_close(nub + alpha * c.h / 2.0, c.nu, 0.0, 1e-5));  // depth mean of the linear profile
    } else {
      EXPECT_LE(alpha, alpha1);
      EXPECT_GE(nub, std::min(1.0e-6, static_cast<double>(c.nu)) * (1.0 - 1e-5));
    }
  }
  float nub = 0.0f, alpha = 0.0f;
  q3d_eddyvert_bottom_slope(2.0f, 1.0f, 1.0e-6f, nub, alpha);
  EXPECT_LE(alpha, 0.0f);
  EXPECT_EQ(nub, 1.0e-6f);
  q3d_eddyvert_bottom_slope(2.0f, 1.0f, 1.0e-9f, nub, alpha);
  EXPECT_EQ(nub, 1.0e-6f);  // a tiny mean gives the floor
}

TEST_F(test_q3d_lib, transverse_coefficient_signs) {
  // sgn(0) = +1: a current along y only still turns the Coriolis part of Ny.
  const float h = 2.0f, f = 1.0e-4f, z0n = 1.0e-3f, kappa = 0.01f;
  const double g = (1.5 - 3.0 / (std::log(1.0 / z0n) - 1.0)) * 6.25;
  float nx = 0.0f, ny = 0.0f;
  q3d_flow_normal(h, 0.0f, -0.5f, f, z0n, kappa, nx, ny);
  EXPECT_TRUE(test_close(nx, (-0.5 * f + 0.5 * kappa) * h * g, 1e-12, 1e-5));
  EXPECT_TRUE(test_close(ny, -(0.5 * f) * h * g, 1e-12, 1e-5));
}

}  // namespace
}  // namespace zefrin
