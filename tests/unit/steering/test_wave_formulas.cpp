// The flow side's alternative wave formulas: radiation-stress forcing and dissipation on the wave grid
// and on the flow grid against the long-wave limits on a plane beach, the wave-current dispersion solver
// against the exact linear dispersion, the breaking formulas at their thresholds, and the wave mass flux
// with the roller's share.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "derivatives/der_def.h"
#include "derivatives/derivatives.h"
#include "flow/flow_def.h"
#include "geospatial/geo_def.h"
#include "geospatial/geospatial.h"
#include "interpolation/interp_lib.h"
#include "main/zefrin_def.h"
#include "roller/rol_def.h"
#include "steering/flow_wavegrid_def.h"
#include "steering/steer_wave_formulas.h"
#include "steering/steering.h"
#include "steering/wave_flowgrid_def.h"
#include "steering/wave_wavegrid_def.h"
#include "test_close.h"
#include "test_fixture.h"
#include "test_grid.h"

namespace zefrin {
namespace {

constexpr double g = 9.81, rho = 1025.0, pi = 3.14159265358979, gam = 0.78, slope = 0.02;

// Exact linear dispersion on a following current U (double): (omega - k U)^2 = g k tanh(k h).
double test_k(double omega, double h, double U = 0.0, double gg = g) {
  double k = omega * omega / gg;
  for (int it = 0; it < 100; ++it) {
    const double s = omega - k * U, t = std::tanh(k * h);
    k -= (gg * k * t - s * s) / (gg * (t + k * h * (1.0 - t * t)) + 2.0 * U * s);
  }
  return k;
}

class test_wave_formulas : public test_in_folder {
 protected:
  test_wave_formulas() : test_in_folder("zefrin_wave_formulas_") {}

  // A wave grid of nx x ny cells of width dx, waves along +x of period 100 s (kh below 0.03 at 1 m),
  // height and depth by column from the functions, no current; the centred spans of the columns and rows.
  void test_wave_grid(int nx, int ny, float dx, const std::function<float(int)>& depth,
                      const std::function<float(int)>& height) {
    wave_wavegrid_def_t& w = wave_wavegrid_def;
    flow_wavegrid_def_t& fw = flow_wavegrid_def;
    w.nx = nx;
    w.ny = ny;
    for (array2<float>* a : {&w.hgtw, &w.perw, &w.dirxw, &w.diryw, &w.dissw, &w.brkw, &w.fxw, &w.fyw, &fw.htotw,
                             &fw.uw, &fw.vw})
      a->allocate(nx, ny);
    for (int iy = 1; iy <= ny; ++iy)
      for (int ix = 1; ix <= nx; ++ix) {
        fw.htotw(ix, iy) = depth(ix);
        w.hgtw(ix, iy) = height(ix);
        w.perw(ix, iy) = 100.0f;
        w.dirxw(ix, iy) = 1.0f;
        w.brkw(ix, iy) = 1.0f;
      }
    spanx_.allocate(nx);
    spany_.allocate(ny);
    for (int i = 1; i <= nx; ++i) spanx_(i) = (i == 1 || i == nx) ? dx : 2.0f * dx;
    for (int j = 1; j <= ny; ++j) spany_(j) = (j == 1 || j == ny) ? dx : 2.0f * dx;
  }

  // The 1:50 beach: 21 columns of 1 m, 1 m deep at column 11, shallower shoreward (+x), H = 0.78 h.
  void test_beach() {
    const auto h = [](int ix) { return 1.0f - 0.02f * static_cast<float>(ix - 11); };
    test_wave_grid(21, 3, 1.0f, h, [h](int ix) { return 0.78f * h(ix); });
  }

  array1<float> spanx_{"test.spanx"}, spany_{"test.spany"};
};

// ---- Radiation stresses

TEST(test_radstress, deep_and_shallow_limits) {
  struct row {
    float kh, wx, wy;
    double sxx, sxy, syy;  // in units of E
  };
  const double c30 = std::cos(pi / 6), s30 = std::sin(pi / 6);
  const row rows[] = {{10.0f, 1.0f, 0.0f, 0.5, 0.0, 0.0},
                      {1e-3f, 1.0f, 0.0f, 1.5, 0.0, 0.5},
                      {1e-3f, 0.0f, 1.0f, 0.5, 0.0, 1.5},
                      {1e-3f, static_cast<float>(c30), static_cast<float>(s30), c30 * c30 + 0.5, c30 * s30, s30 * s30 + 0.5}};
  for (const row& r : rows) {
    float sxx = 0, sxy = 0, syy = 0;
    radstress_k(2.0f, r.kh, r.wx, r.wy, sxx, sxy, syy);
    EXPECT_TRUE(test_close(sxx, 2.0 * r.sxx, 1e-6, 1e-5)) << r.kh << " " << r.wx;
    EXPECT_TRUE(test_close(sxy, 2.0 * r.sxy, 1e-6, 1e-5)) << r.kh << " " << r.wx;
    EXPECT_TRUE(test_close(syy, 2.0 * r.syy, 1e-6, 1e-5)) << r.kh << " " << r.wx;
  }
}

// Long waves breaking at H = gamma h on a plane beach of slope m: the forcing (3/16) g gamma^2 h m
// shoreward (Longuet-Higgins and Stewart 1964), 0.0224 m^2/s^2 at 1 m, and the dissipation, the energy flux
// lost, (5/32) rho g^1.5 gamma^2 h^1.5 m, 59.9 W/m^2 at 1 m.
TEST_F(test_wave_formulas, plane_beach_forcing_and_dissipation_on_the_wave_grid) {
  test_beach();
  wave_wavegrid_def_t& w = wave_wavegrid_def;
  w.dissw.fill(1.0f);
  wave_rad_stress(spanx_, spany_);
  wave_dissipation(spanx_, spany_);
  const double force = 3.0 / 16.0 * g * gam * gam * 1.0 * slope;
  const double diss = 5.0 / 32.0 * rho * std::pow(g, 1.5) * gam * gam * slope;
  // kh = 0.02 at 1 m keeps n 3e-4 below its long-wave limit 1; the centred differences of h^2 and h^2.5
  // are exact or nearly so: 1e-3 holds both.
  EXPECT_TRUE(test_close(force, 0.0224, 1e-4));
  EXPECT_TRUE(test_close(diss, 59.9, 0.05));
  for (int iy = 1; iy <= 3; ++iy) {
    EXPECT_TRUE(test_close(w.fxw(11, iy), force, 0.0, 1e-3));
    EXPECT_EQ(w.fyw(11, iy), 0.0f);
    EXPECT_TRUE(test_close(w.dissw(11, iy), diss, 0.0, 1e-3));
  }
  // Without breaking nothing is dissipated; a larger dissipation already there is kept.
  w.brkw(5, 2) = 0.0f;
  w.dissw(6, 2) = 500.0f;
  wave_dissipation(spanx_, spany_);
  EXPECT_EQ(w.dissw(5, 2), 0.0f);
  EXPECT_EQ(w.dissw(6, 2), 500.0f);
}

// The edges difference one-sided over their end spans: a stress that grows linearly along x gives the same
// forcing in every column; a uniform field gives none, the edges included; a dry cell carries nothing.
TEST_F(test_wave_formulas, wave_grid_edges_and_uniform_fields) {
  // Sxx = 1.5 rho g H^2/16 with H^2 = 1 - 0.01 x: fxw = 1.5 g/16 0.01 in every column (n 4e-4 below 1).
  test_wave_grid(6, 4, 1.0f, [](int) { return 2.0f; },
                 [](int ix) { return std::sqrt(1.0f - 0.01f * (static_cast<float>(ix) - 0.5f)); });
  wave_rad_stress(spanx_, spany_);
  for (int ix = 1; ix <= 6; ++ix)
    for (int iy = 1; iy <= 4; ++iy) {
      EXPECT_TRUE(test_close(wave_wavegrid_def.fxw(ix, iy), 1.5 * g / 16.0 * 0.01, 0.0, 1e-3)) << ix;
      EXPECT_EQ(wave_wavegrid_def.fyw(ix, iy), 0.0f);
    }
  // Uniform waves at 30 degrees.
  test_wave_grid(5, 4, 2.0f, [](int) { return 3.0f; }, [](int) { return 1.0f; });
  wave_wavegrid_def.dirxw.fill(static_cast<float>(std::cos(pi / 6)));
  wave_wavegrid_def.diryw.fill(0.5f);
  wave_rad_stress(spanx_, spany_);
  for (int ix = 1; ix <= 5; ++ix)
    for (int iy = 1; iy <= 4; ++iy) {
      EXPECT_EQ(wave_wavegrid_def.fxw(ix, iy), 0.0f);
      EXPECT_EQ(wave_wavegrid_def.fyw(ix, iy), 0.0f);
    }
  // A dry cell (0.005 m), or a calm one with the zero period of no waves, between wave cells: the centred
  // differences beside it see its zero stress.
  float sxx = 0, sxy = 0, syy = 0;
  const float e = 1025.0f * 0.0625f * 9.81f;
  const double kh = test_k(2 * pi / 100, 3.0) * 3.0;
  radstress_k(e, static_cast<float>(kh), static_cast<float>(std::cos(pi / 6)), 0.5f, sxx, sxy, syy);
  for (int calm = 0; calm <= 1; ++calm) {
    flow_wavegrid_def.htotw(3, 2) = calm ? 3.0f : 0.005f;
    wave_wavegrid_def.hgtw(3, 2) = calm ? 0.0f : 1.0f;
    wave_wavegrid_def.perw(3, 2) = calm ? 0.0f : 100.0f;
    wave_rad_stress(spanx_, spany_);
    EXPECT_TRUE(test_close(wave_wavegrid_def.fxw(2, 2), sxx / 4.0 / 1025.0, 0.0, 1e-5)) << calm;
    EXPECT_TRUE(test_close(wave_wavegrid_def.fxw(4, 2), -sxx / 4.0 / 1025.0, 0.0, 1e-5)) << calm;
    wave_dissipation(spanx_, spany_);
    EXPECT_TRUE(std::isfinite(wave_wavegrid_def.dissw(2, 2))) << calm;
  }
}

// ---- Breaking formulas

TEST(test_wccg3, dispersion_on_a_current_and_blocking) {
  struct row {
    float theta, h, u, v, omega;
  };
  // Still water, shallow to deep, and currents along, against and across the waves.
  const row rows[] = {{0.0f, 2.0f, 0.0f, 0.0f, 0.5f},   {0.3f, 10.0f, 0.0f, 0.0f, 1.2f},
                      {0.0f, 100.0f, 0.0f, 0.0f, 2.0f}, {0.0f, 5.0f, 1.0f, 0.0f, 0.8f},
                      {0.0f, 5.0f, -1.0f, 0.0f, 0.8f},  {1.0f, 5.0f, 0.5f, -0.8f, 0.8f}};
  for (const row& r : rows) {
    float c = 0, cg = 0, sigma = 0, k = 0;
    wccg3(r.theta, r.h, r.u, r.v, r.omega, c, cg, sigma, k);
    const double U = r.u * std::cos(r.theta) + r.v * std::sin(r.theta);
    const double kx = test_k(r.omega, r.h, U, 9.806);
    const double sx = r.omega - kx * U, cx = sx / kx;
    EXPECT_TRUE(test_close(k, kx, 0.0, 1e-6)) << r.h << " " << U;
    EXPECT_TRUE(test_close(sigma, sx, 0.0, 1e-6)) << r.h << " " << U;
    EXPECT_TRUE(test_close(c, cx, 0.0, 1e-6)) << r.h << " " << U;
    EXPECT_TRUE(test_close(cg, cx * (0.5 + kx * r.h / std::sinh(2.0 * std::min(kx * r.h, 10.0))), 0.0, 1e-6));
  }
  // A current against the waves faster than their group speed blocks them: 2.5 times the still-water
  // wavenumber (the explicit still-water estimate, within 0.1 % of the exact one) and a warning with the inputs.
  const std::string log = [] {
    test_take_log();
    float c = 0, cg = 0, sigma = 0, k = 0;
    wccg3(0.0f, 10.0f, -3.0f, 0.0f, 2.0f, c, cg, sigma, k);
    EXPECT_TRUE(test_close(k, 2.5 * test_k(2.0, 10.0, 0.0, 9.806), 0.0, 2e-3));  // 7e-4 measured
    return test_take_log();
  }();
  EXPECT_NE(log.find("Wave blocking detected in wavenumber"), std::string::npos) << log;
  for (const char* s : {"wa=2", "wd=0", "h=10", "u=-3", "v=0"}) EXPECT_NE(log.find(s), std::string::npos) << s;
}

TEST_F(test_wave_formulas, wccg3_stops_on_a_wavenumber_that_is_not_a_number) {
  const std::string log = test_error_of([] {
    float c = 0, cg = 0, sigma = 0, k = 0;
    wccg3(0.0f, 5.0f, std::nanf(""), 0.0f, 1.0f, c, cg, sigma, k);
  });
  EXPECT_NE(log.find("Calculated NaN value for wk in wavenumber"), std::string::npos) << log;
}

TEST_F(test_wave_formulas, breaking_on_the_flow_grid) {
  // Three cells set by hand (the routine needs only the count): calm, heavy breaking, moderate.
  geo_def.ncells = 3;
  const auto arr = [](std::vector<float> v) {
    array1<float> a("test.in");
    a.allocate(3);
    for (int i = 1; i <= 3; ++i) a(i) = v[static_cast<std::size_t>(i - 1)];
    return a;
  };
  const array1<float> T = arr({8, 8, 8}), dir = arr({0, 0.5f, 0}), h = arr({2, 1, 4}), u = arr({0, 0, 0}),
                      v = arr({0, 0, 0});
  array1<float> qb("test.qb"), rate("test.rate"), qb2("test.qb2"), rate2("test.rate2");
  zefrin_def.ramp = 1.0f;
  wavebreaking(arr({1e-4f, 10.0f, 2.0f}), T, dir, h, u, v, qb, rate);
  EXPECT_EQ(qb(1), 0.0f);
  EXPECT_EQ(rate(1), 0.0f);
  // Heavy breaking: qb 1 and the rate 2 f (Hmax/Hrms)^2 of a bore of height Hmax (Battjes and Janssen 1978).
  const double k = test_k(2 * pi / 8, 1.0), gk = std::max(0.64, 0.76 * k + 0.29);
  const double hmax = 0.88 / k * std::tanh(gk * k / 0.88), hrms = 10.0 / std::sqrt(2.0);
  EXPECT_EQ(qb(2), 1.0f);
  EXPECT_TRUE(test_close(rate(2), 2.0 / 8.0 * hmax * hmax / (hrms * hrms), 0.0, 1e-6));
  EXPECT_GT(qb(3), 0.02f);
  EXPECT_LT(qb(3), 1.0f);
  // A height ramped by a quarter is undone by the ramp: the same fractions and rates.
  zefrin_def.ramp = 0.25f;
  wavebreaking(arr({1e-4f, 5.0f, 1.0f}), T, dir, h, u, v, qb2, rate2);
  for (int i = 1; i <= 3; ++i) {
    EXPECT_EQ(qb2(i), qb(i));
    EXPECT_EQ(rate2(i), rate(i));
  }
}

TEST(test_wave_diss, zero_below_half_breaking_then_the_bore_dissipation) {
  // h 2 m, L 20 m: Hb = 0.14 L tanh(2 pi h/L 0.78/0.88); b = (Hrms/Hb)^2 sets the explicit fraction
  // exp((0.9698 b - 1)/(0.6574 b)), which passes 0.5 at b = 0.7015.
  const double hb = 0.14 * 20.0 * std::tanh(2 * pi * 0.1 * 0.78 / 0.88);
  // Above b = 1.031 the fit passes 1: every wave breaks, the fraction stays 1 (b = 1.5 gave 1.59).
  for (double b : {0.2, 0.70, 0.71, 1.0, 1.03, 1.5, 4.0}) {
    const double qb = std::min(std::exp((0.9698 * b - 1.0) / (0.6574 * b)), 1.0);
    const double want = qb < 0.5 ? 0.0 : 0.25 * qb * rho * g * hb * hb / 6.0;
    const float H = static_cast<float>(std::sqrt(2.0 * b) * hb);
    EXPECT_TRUE(test_close(wave_diss(2.0f, H, 6.0f, 20.0f, 1025.0f, 9.81f), want, 1e-6, 1e-5)) << b;
  }
  EXPECT_EQ(wave_diss(0.0f, 1.0f, 6.0f, 20.0f, 1025.0f, 9.81f), 0.0f);  // no depth: no breaking, no NaN
}

// ---- On the flow grid

class test_wave_formulas_fl : public test_wave_formulas {
 protected:
  // A Cartesian flow grid of 1 m cells, all wet behind closed walls (dry ghosts), the depth h(x) and the
  // wave fields of wave_flowgrid_def allocated; the wet gradient operator built.
  void test_flow_grid(int ni, int nj, const std::function<float(float)>& depth) {
    geo_default();
    der_default();
    test_grid_options o;
    o.ni = ni;
    o.nj = nj;
    test_load_cart(dir_, o);
    interp_lib::interp_coef_cell2face();
    const int nd = geo_def.ncellsD;
    flow_def.iwet.allocate(nd);
    flow_def.h.allocate(nd);
    for (int i = 1; i <= geo_def.ncells; ++i) {
      flow_def.iwet(i) = 1;
      flow_def.h(i) = depth(geo_def.x(i));
    }
    der_init();
    wave_flowgrid_def_t& w = wave_flowgrid_def;
    for (array1<float>* a : {&w.Whgt, &w.Wlen, &w.Wper, &w.wunitx, &w.wunity}) a->allocate(nd);
    for (int i = 1; i <= nd; ++i) {
      w.Wper(i) = 100.0f;
      w.Wlen(i) = 500.0f;  // kh below 0.025 at 2 m
      w.wunitx(i) = 1.0f;
    }
  }
  array1<float> fx_{"test.fx"}, fy_{"test.fy"};
};

TEST_F(test_wave_formulas_fl, plane_beach_forcing_and_uniform_fields) {
  // The beach of the wave-grid test along x, 1 m deep at x = 10.5.
  const auto h = [](float x) { return 1.0f - 0.02f * (x - 10.5f); };
  test_flow_grid(21, 3, h);
  wave_flowgrid_def_t& w = wave_flowgrid_def;
  for (int i = 1; i <= geo_def.ncells; ++i) w.Whgt(i) = 0.78f * flow_def.h(i);
  wave_rad_stress_fl(fx_, fy_);
  EXPECT_EQ(fx_.size(), geo_def.ncellsD);
  for (int i = 1; i <= geo_def.ncells; ++i)
    if (geo_def.x(i) == 10.5f) {
      EXPECT_TRUE(test_close(fx_(i), 3.0 / 16.0 * g * gam * gam * slope, 0.0, 1e-3));
      EXPECT_TRUE(test_close(fy_(i), 0.0, 1e-7));
    }
  // Uniform waves at 30 degrees in uniform depth: no forcing at any cell (the walls' dry ghosts are
  // outside the stencils).
  test_reset_keeping_log();
  test_flow_grid(5, 4, [](float) { return 2.0f; });
  for (int i = 1; i <= geo_def.ncells; ++i) {
    w.Whgt(i) = 1.0f;
    w.wunitx(i) = static_cast<float>(std::cos(pi / 6));
    w.wunity(i) = 0.5f;
  }
  wave_rad_stress_fl(fx_, fy_);
  for (int i = 1; i <= geo_def.ncells; ++i) {
    EXPECT_TRUE(test_close(fx_(i), 0.0, 1e-6)) << i;
    EXPECT_TRUE(test_close(fy_(i), 0.0, 1e-6)) << i;
  }
}

// A forcing of 10.5 m^2/s^2 is reported with the cell's fields, and the report waits for a key; 9.5 is not.
TEST_F(test_wave_formulas_fl, forcing_above_10_is_reported) {
  for (float a : {10.5f, 9.5f}) {
    test_reset_keeping_log();
    test_flow_grid(5, 3, [](float) { return 2.0f; });
    // Long waves: Sxx = 1.5 g H^2/16 = 100 - a x, so -dSxx/dx = a at the inner columns (a wall halves the
    // one-sided difference of its column).
    wave_flowgrid_def_t& w = wave_flowgrid_def;
    for (int i = 1; i <= geo_def.ncells; ++i)
      w.Whgt(i) = std::sqrt((100.0f - a * geo_def.x(i)) * 16.0f / (1.5f * 9.81f));
    w.Wlen.fill(1e9f);
    testing::internal::CaptureStdout();
    wave_rad_stress_fl(fx_, fy_);
    const std::string out = testing::internal::GetCapturedStdout();
    std::size_t reports = 0;
    for (std::size_t p = out.find("ERROR: Found NaN"); p != std::string::npos; p = out.find("ERROR: Found NaN", p + 1))
      ++reports;
    for (int i = 1; i <= geo_def.ncells; ++i) {
      if (geo_def.x(i) > 1.0f && geo_def.x(i) < 4.0f) {
        EXPECT_TRUE(test_close(fx_(i), a, 0.0, 1e-5)) << i;
      }
    }
    EXPECT_EQ(reports, a > 10.0f ? 9u : 0u) << out;
    if (a > 10.0f) {
      for (const char* s : {"i:          ", "h(i):       2\n", "wavstrx(i): 10.", "wlen(i):    1e+09\n",
                            "wper(i):    100\n", "Syy(i):     ", "  Press any key to continue"})
        EXPECT_NE(out.find(s), std::string::npos) << s;
    }
  }
}

// ---- The wave mass flux with the roller's share

TEST_F(test_wave_formulas, mass_flux_velocity_with_the_roller) {
  // One wet cell set by hand: q = (g H^2/16 + Eroller/rho)/(h c), c = L/T.
  geo_def.ncells = geo_def.ncellsD = 1;
  flow_def_t& f = flow_def;
  wave_flowgrid_def_t& w = wave_flowgrid_def;
  for (array1<int>* a : {&f.iwet}) a->allocate(1);
  for (array1<float>* a : {&f.h, &f.u, &f.v, &f.us, &f.vs}) a->allocate(1);
  for (array1<float>* a : {&w.Whgt, &w.Wper, &w.Wlen, &w.Worb, &w.Worbrep, &w.waveangle, &w.wunitx, &w.wunity,
                           &w.wavestrx, &w.wavestry, &w.Eroller, &w.wetmask})
    a->allocate(1);
  f.iwet(1) = 1;
  f.h(1) = 2.0f;
  w.Whgt(1) = 1.0f;
  w.Wper(1) = 8.0f;
  w.waveangle(1) = static_cast<float>(pi / 3);
  w.wunitx(1) = 0.5f;
  w.wunity(1) = static_cast<float>(std::sin(pi / 3));
  w.Eroller(1) = 500.0f;
  f.waveflux = true;
  rol_def.calc_roller = rol_def.roller_mass_flux = true;
  wave_wetdry(f.us, f.vs);
  // The wave model's still-water wavenumber is its explicit estimate, within 1 %.
  EXPECT_TRUE(test_close(w.Wlen(1), 2 * pi / test_k(2 * pi / 8, 2.0), 0.0, 1e-2));
  const double L = w.Wlen(1);
  const double q = (g / 16.0 + 500.0 / rho) / (2.0 * L / 8.0);
  EXPECT_TRUE(test_close(f.us(1), 0.5 * q, 0.0, 1e-6));
  EXPECT_TRUE(test_close(f.vs(1), std::sin(pi / 3) * q, 0.0, 1e-6));
  // Without the roller's mass flux only the waves carry it.
  rol_def.roller_mass_flux = false;
  wave_wetdry(f.us, f.vs);
  EXPECT_TRUE(test_close(f.us(1), 0.5 * (g / 16.0) / (2.0 * L / 8.0), 0.0, 1e-6));
}

}  // namespace
}  // namespace zefrin
