// The implicit step against analytical solutions: a seiche in a closed basin, wind set-up, a lake at
// rest, and a plane beach that wets and dries.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "flow_step/test_flow_imp_fixture.h"
#include "meteorological/met_def.h"
#include "meteorological/met_lib.h"
#include "solvers/solv_def.h"
#include "test_close.h"

namespace zefrin {

namespace {

// Cards that leave the shallow-water equations without bed or wall friction and without mixing.
const char* frictionless =
    "AVERAGE_LATITUDE 0.0\nBOTTOM_ROUGHNESS_METHOD COEFFICIENT\nBOTTOM_FRICTION_COEF_CONSTANT 0.0\n"
    "USE_WALL_FRICTION_TERMS OFF\nUSE_MIXING_TERMS OFF\n";

// Vertex of the parabola through three equally spaced samples (t - dt, a), (t, b), (t + dt, c).
void test_peak(double t, double dt, double a, double b, double c, double& tp, double& vp) {
  const double den = a - 2.0 * b + c;
  const double s = den != 0.0 ? 0.5 * (a - c) / den : 0.0;
  tp = t + s * dt;
  vp = b - 0.25 * (a - c) * s;
}

}  // namespace

// A basin of length L = 10 km and depth h = 10 m oscillating in its first mode, eta = a cos(pi x / L):
// period 2 L / sqrt(g h) (Lamb, Hydrodynamics, art. 189).
class test_flow_imp_seiche : public test_flow_imp {
 protected:
  static constexpr double L = 10000.0, depth = 10.0, dt = 20.0;
  static double period() { return 2.0 * L / std::sqrt(9.81 * depth); }

  // The first maxima after the start of the mode amplitude (the level projected on cos(pi x / L)), as
  // times tp and heights vp, and the largest relative change of the volume, over 230 steps of 20 s from a
  // 5 cm mode at rest; cards are added to the frictionless set-up.
  struct test_peaks {
    std::vector<double> tp, vp;
    double dvmax = 0.0;
  };
  test_peaks test_seiche(const std::string& cards) {
    test_write_cart(100, 3, 100.0, 100.0, [&](int, int) { return depth; });
    test_setup(std::string(frictionless) + cards +
               "HYDRO_TIMESTEP 20.0 sec\nDURATION_RUN 2.0 hrs\nDURATION_RAMP 0.0 hrs\n");
    EXPECT_EQ(geo_def.ncells, 300);
    test_start_level([&](double x, double) { return 0.05 * std::cos(std::numbers::pi * x / L); });
    const geo_def_t& g = geo_def;
    auto mode = [&] {
      double a = 0.0, n = 0.0;
      for (int i = 1; i <= g.ncells; ++i) {
        const double c = std::cos(std::numbers::pi * static_cast<double>(g.x(i)) / L);
        a += static_cast<double>(flow_def.p(i) * flow_def.gravinv) * c;
        n += c * c;
      }
      return a / n;
    };
    const double v0 = test_volume();
    std::vector<double> a{mode()};
    test_peaks r;
    test_steps(230, [&](int) {
      a.push_back(mode());
      r.dvmax = std::max(r.dvmax, std::fabs(test_volume() - v0) / v0);
    });
    for (std::size_t n = 1; n + 1 < a.size(); ++n)
      if (a[n] > a[n - 1] && a[n] >= a[n + 1] && a[n] > 0.0) {
        double t, v;
        test_peak(static_cast<double>(n) * dt, dt, a[n - 1], a[n], a[n + 1], t, v);
        r.tp.push_back(t);
        r.vp.push_back(v);
      }
    return r;
  }
};

// Backward Euler damps a mode of frequency w by (1 + (w dt)^2)^(-1/2) per step, (1 + (w dt)^2)^(-T/(2 dt))
// per period; the step is that scheme in time.
// label: simulation
TEST_F(test_flow_imp_seiche, seiche_has_the_basin_period_and_the_damping_of_backward_euler) {
  const test_peaks r = test_seiche("");
  ASSERT_GE(r.tp.size(), 2u);
  const double w = 2.0 * std::numbers::pi / period();
  const double euler = std::pow(1.0 + w * dt * w * dt, -period() / (2.0 * dt));
  // Measured: 2022.2 s (backward Euler alone lengthens the period by about (w dt)^2 / 3 = 0.13 %), a
  // decay of 0.8223 per period, volume kept to 1e-8.
  EXPECT_TRUE(test_close(r.tp[1] - r.tp[0], period(), 0.0025 * period())) << r.tp[1] - r.tp[0] << " s";
  EXPECT_TRUE(test_close(r.vp[1] / r.vp[0], euler, 0.005)) << r.vp[1] / r.vp[0];
  EXPECT_LT(r.dvmax, 1e-7);
}

// The three-level scheme is the second-order backward difference in time: the seiche mode's amplification
// per step is the root near 1 of (3/2 - i w dt) s^2 - 2 s + 1/2 = 0, far less damping than backward
// Euler's. The level enters the pressure-correction source weighted by 3/2, the diagonal keeps the plain
// time term: a scheme that weighted the diagonal too, or the source by 1, would not give this decay.
// label: simulation
TEST_F(test_flow_imp_seiche, three_level_seiche_has_the_damping_of_the_second_order_backward_difference) {
  const test_peaks r = test_seiche("TEMPORAL_SCHEME THREE-LEVEL\n");
  ASSERT_EQ(flow_def.ntsch, 2);
  ASSERT_EQ(flow_def.ctsch, 1.5f);
  ASSERT_GE(r.tp.size(), 2u);
  const std::complex<double> th(0.0, 2.0 * std::numbers::pi / period() * dt);
  const std::complex<double> qa = 1.5 - th;
  const std::complex<double> root = (2.0 + std::sqrt(4.0 - 2.0 * qa)) / (2.0 * qa);
  const double bdf2 = std::pow(std::abs(root), period() / dt);
  const double euler = std::pow(1.0 + std::norm(th), -period() / (2.0 * dt));
  EXPECT_TRUE(test_close(r.tp[1] - r.tp[0], period(), 0.0025 * period())) << r.tp[1] - r.tp[0] << " s";
  // Measured: a decay of 0.99922 per period against 0.99963 (backward Euler's is 0.823), the period
  // 2022.2 s, the volume kept to 7e-9.
  EXPECT_TRUE(test_close(r.vp[1] / r.vp[0], bdf2, 0.001)) << r.vp[1] / r.vp[0] << " against " << bdf2;
  EXPECT_GT(r.vp[1] / r.vp[0], euler + 0.1);
  EXPECT_LT(r.dvmax, 1e-7);
}

// A steady wind stress tau over a closed basin of depth h tilts the surface until g h d(eta)/dx =
// tau / rho, with no current left; the friction settings do not enter the steady state.
// label: simulation
TEST_F(test_flow_imp, wind_set_up_balances_the_stress_whatever_the_friction) {
  const double depth = 5.0, tau = 0.1 / 1025.0;
  const double slope = tau / (9.81 * depth);
  for (const char* friction : {"", "BOTTOM_ROUGHNESS_METHOD MANNINGS\nMANNINGS_N_CONSTANT 0.03\n"}) {
    SCOPED_TRACE(friction);
    test_reset_keeping_log();
    test_write_cart(50, 3, 200.0, 200.0, [&](int, int) { return depth; });
    test_setup(std::string("AVERAGE_LATITUDE 0.0\n") + friction +
               "HYDRO_TIMESTEP 300.0 sec\nDURATION_RUN 30.0 hrs\nDURATION_RAMP 0.0 hrs\n");
    test_start_level([](double, double) { return 0.0; });
    // A steady east wind whose drag gives the stress tau.
    met_def_t& m = met_def;
    float lo = 1.0f, hi = 40.0f;
    for (int k = 0; k < 60; ++k) {
      const float w = 0.5f * (lo + hi);
      (met_lib::wind_drag_hsu(w) * m.rhoratio * w * w < static_cast<float>(tau) ? lo : hi) = w;
    }
    m.windcurve = true;
    m.nwindcurve = 3;
    m.windcurvetime = array1_of<float>("met_def.windcurvetime", 1, {0.0f, 100.0f, 200.0f});
    m.windcurvex = array1_of<float>("met_def.windcurvex", 1, {lo, lo, lo});
    m.windcurvey = array1_of<float>("met_def.windcurvey", 1, {0.0f, 0.0f, 0.0f});
    test_steps(300);

    // Least-squares slope of the level over x, and the largest current.
    const geo_def_t& g = geo_def;
    double sx = 0, sy = 0, sxx = 0, sxy = 0, umax = 0;
    for (int i = 1; i <= g.ncells; ++i) {
      const double x = g.x(i), e = static_cast<double>(flow_def.p(i) * flow_def.gravinv);
      sx += x;
      sy += e;
      sxx += x * x;
      sxy += x * e;
      umax = std::max(umax, static_cast<double>(std::hypot(flow_def.u(i), flow_def.v(i))));
    }
    const double n = g.ncells;
    const double fit = (n * sxy - sx * sy) / (n * sxx - sx * sx);
    // Measured: the slope within 0.03 % (the depth itself varies by 0.2 % along the basin), currents of
    // 1.4e-7 m/s.
    EXPECT_TRUE(test_close(m.tauwindxcurve, tau, 0.0, 1e-5)) << m.tauwindxcurve;
    EXPECT_TRUE(test_close(fit, slope, 0.0, 0.003)) << fit;
    EXPECT_LT(umax, 1e-6);
  }
}

}  // namespace zefrin

namespace zefrin {

// A lake at rest stays at rest over any bed: on the bundled basin's sloping bed with Coriolis at 30
// degrees, over a noisy bed with an island, and on the telescoping and mesh examples, 48 hours later
// the level and the currents are still zero.
// label: simulation
TEST_F(test_flow_imp, lake_at_rest_stays_at_rest_for_48_hours) {
  struct lake {
    const char* name;
    std::function<void()> make;  // writes the case and runs set-up
  };
  const std::string src = std::string(ZEFRIN_TEST_SOURCE_DIR) + "/examples/";
  auto example = [&](const char* folder, std::vector<const char*> files, const char* ctl) {
    return [=, this] {
      for (const char* f : files) std::filesystem::copy_file(src + folder + "/" + f, dir_ / f);
      // The example's own cards, run for 48 hours with hourly steps.
      std::string cards = test_read(dir_ / ctl);
      cards = cards.substr(0, cards.find("END_PARAMETERS")) +
              "HYDRO_TIMESTEP 3600.0 sec\nDURATION_RUN 48.0 hrs\nEND_PARAMETERS\n";
      test_write(dir_ / ctl, cards);
      steering_default();
      get_com_arg({(dir_ / ctl).string()});
      testing::internal::CaptureStdout();
      prestart();
      testing::internal::GetCapturedStdout();
    };
  };
  const std::vector<lake> lakes = {
      {"basin", example("basin", {"basin.cart", "basin.zfcards"}, "basin.zfcards")},
      {"noisy bed with an island",
       [this] {
         // Depths 1 to 8 m with +-0.5 m of noise, and a block of land above the water in the middle.
         test_write_cart(40, 24, 25.0, 25.0, [](int i, int j) {
           if (i >= 18 && i <= 23 && j >= 10 && j <= 14) return -2.0;
           const double noise = 0.5 * std::sin(12.9898 * i + 78.233 * j) * std::cos(4.1 * i * j);
           return 1.0 + 7.0 * (i - 0.5) / 40.0 + noise;
         });
         test_setup("AVERAGE_LATITUDE 30.0\nHYDRO_TIMESTEP 3600.0 sec\nDURATION_RUN 48.0 hrs\n"
                      "DURATION_RAMP 6.0 hrs\n");
       }},
      {"telescoping", example("telescoping", {"bay.tel", "bay.zfcards"}, "bay.zfcards")},
      {"mesh", example("mesh", {"channel.2dm", "channel.zfcards"}, "channel.zfcards")},
  };
  for (const lake& l : lakes) {
    SCOPED_TRACE(l.name);
    test_reset_keeping_log();
    for (const auto& e : std::filesystem::directory_iterator(dir_))
      if (e.path().filename() != "ZEFRIN_DIAG.txt") std::filesystem::remove(e.path());
    l.make();
    test_start_level([](double, double) { return 0.0; });
    test_steps(48);
    EXPECT_NEAR(zefrin_def.timesecd, 48.0 * 3600.0, 1e-6);
    float umax = 0.0f, emax = 0.0f;
    int nwet = 0;
    for (int i = 1; i <= geo_def.ncells; ++i) {
      if (flow_def.iwet(i) == 0) continue;
      ++nwet;
      umax = std::max({umax, std::fabs(flow_def.u(i)), std::fabs(flow_def.v(i))});
      emax = std::max(emax, std::fabs(flow_def.p(i) * flow_def.gravinv));
    }
    EXPECT_GT(nwet, 0);
    EXPECT_LT(umax, 1e-6f);
    EXPECT_LT(emax, 1e-6f);
  }
}

}  // namespace zefrin
