// The explicit solver against analytical solutions: dam breaks over still water (Stoker) and a dry bed
// (Ritter), a lake at rest over a rough bed with a dry island, Thacker's oscillation in a parabolic bowl
// and the seiche of a closed basin.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "explicit/exp_global_def.h"
#include "flow/flow_def.h"
#include "geospatial/geo_def.h"
#include "main/zefrin_def.h"
#include "meteorological/met_def.h"
#include "test_exp_dambreak.h"
#include "test_exp_fixture.h"

namespace zefrin {

namespace {

// Depth along the middle strip (row 2 of 4) of the channel.
std::vector<double> strip_depths(int n) {
  std::vector<double> h(static_cast<std::size_t>(n));
  for (int i = 1; i <= n; ++i) {
    const int c = n + i;  // row 2
    h[static_cast<std::size_t>(i - 1)] = static_cast<double>(flow_def.eta(c)) - static_cast<double>(geo_def.zb(c));
  }
  return h;
}

class test_exp_dam : public test_exp {
 protected:
  // A channel of n x 4 cells over 1000 m, bed 1 m below the zero level, walls all round, frictionless and
  // without mixing; 1 m of water behind the dam at 500 m and `right` metres before it. Runs to 50 s.
  std::vector<double> test_dam(int n, double right, double dt, const std::string& drydep) {
    const double dx = 1000.0 / n;
    test_cart(n, 4, dx, dx, [](int, int) { return 1.0; });
    test_setup("HYDRO_TIMESTEP " + test_real9(dt) + " sec\nDURATION_RUN 1 hrs\nBOTTOM_FRICTION_COEF_CONSTANT 0\n"
               "USE_MIXING_TERMS OFF\nDRYING_DEPTH " + drydep + " m\n");
    test_start_level([right](double x, double) { return x < 500.0 ? 0.0 : right - 1.0; });
    const int steps = static_cast<int>(std::lround(50.0 / dt));
    test_steps(steps);
    time_ = static_cast<double>(zefrin_def.timesec);
    return strip_depths(n);
  }
  double time_ = 0.0;
};

double l1(const std::vector<double>& h, const test_dambreak& ex, double t) {
  const double dx = 1000.0 / static_cast<double>(h.size());
  double s = 0.0;
  for (std::size_t i = 0; i < h.size(); ++i)
    s += std::fabs(h[i] - ex.mean_depth(dx * static_cast<double>(i), dx * static_cast<double>(i + 1), t)) * dx;
  return s;
}

}  // namespace

// label: simulation
TEST_F(test_exp_dam, stoker_plateau_shock_and_first_order_convergence) {
  const test_dambreak ex(1.0, 0.1);
  EXPECT_NEAR(ex.hm, 0.3962, 1e-4);
  EXPECT_NEAR(ex.x0 + ex.shock * 50.0, 655.26, 0.01);
  std::vector<double> err;
  for (int n : {256, 512, 1024}) {
    const double dx = 1000.0 / n;
    const std::vector<double> h = test_dam(n, 0.1, 0.25 * dx / 4.293, "0.05");
    err.push_back(l1(h, ex, time_));
    std::printf("Stoker dx %.3f: L1 %.4f m^2 at t %.3f s\n", dx, err.back(), time_);
    if (n == 1024) {
      // Plateau: the middle of the middle state; shock: where the depth crosses half way to the downstream.
      const double xm = 0.5 * (ex.x0 + (ex.um - std::sqrt(9.81 * ex.hm)) * time_ + ex.x0 + ex.shock * time_);
      const double hplateau = h[static_cast<std::size_t>(xm / dx)];
      double xs = 0.0;
      for (std::size_t i = 1; i < h.size(); ++i)
        if (h[i - 1] > 0.5 * (ex.hm + 0.1) && h[i] <= 0.5 * (ex.hm + 0.1)) xs = dx * static_cast<double>(i);
      std::printf("plateau %.5f m, shock at %.2f m\n", hplateau, xs);
      EXPECT_NEAR(hplateau, 0.3962, 0.005 * 0.3962);
      EXPECT_NEAR(xs, ex.x0 + ex.shock * time_, 2.0 * dx);
      EXPECT_LE(err.back(), 1.3);
    }
    test_reset_keeping_log();
  }
  EXPECT_GE(err[0] / err[1], 1.6);
  EXPECT_GE(err[1] / err[2], 1.6);
}

// label: simulation
TEST_F(test_exp_dam, ritter_discharge_depth_and_front) {
  const test_dambreak ex(1.0, 0.0);
  const double c0 = std::sqrt(9.81);
  std::vector<double> err;
  for (int n : {256, 512, 1024}) {
    const double dx = 1000.0 / n;
    const std::vector<double> h = test_dam(n, 0.0, 0.05 * dx / (2.0 * c0), "0.0001");
    err.push_back(l1(h, ex, time_));
    std::printf("Ritter dx %.3f: L1 %.4f m^2 at t %.3f s\n", dx, err.back(), time_);
    if (n == 1024) {
      // The discharge through the dam face (the west face of the first cell beyond it), exact 8/27 c0 h0.
      const double q = static_cast<double>(exp_global_def.qx(n + n / 2 + 1));
      std::printf("discharge at the dam %.5f m^2/s\n", q);
      EXPECT_NEAR(q, 8.0 / 27.0 * c0, 0.01 * 0.9280);
      double worst = 0.0;
      for (int i = 0; i < n; ++i) {
        const double x = dx * (i + 0.5);
        if (std::fabs(x - 500.0) < c0 * time_) worst = std::max(worst, std::fabs(h[static_cast<std::size_t>(i)] - ex.depth(x, time_)));
      }
      double front = 0.0;
      for (int i = 0; i < n; ++i)
        if (h[static_cast<std::size_t>(i)] > 1e-3) front = dx * (i + 1);
      const double reach = (front - 500.0) / (2.0 * c0 * time_);
      std::printf("largest |h - exact| in the fan %.5f m, 1e-3 m front at %.1f m (%.3f of 2 c0 t)\n", worst, front, reach);
      EXPECT_LE(worst, 0.01);
      EXPECT_LE(err.back(), 1.7);
      EXPECT_GE(reach, 0.6);
      EXPECT_LE(reach, 1.0);
    }
    test_reset_keeping_log();
  }
  EXPECT_GE(err[0] / err[1], 1.5);
  EXPECT_GE(err[1] / err[2], 1.5);
}

// A bed of -5 m with a 4.5 m hump, +-0.3 m of noise and a dry island, under still water: every discharge
// stays 0 and every level keeps its bits, with and without a uniform atmospheric pressure.
class test_exp_lake : public test_exp {
 protected:
  void test_lake(bool pressure) {
    const int n = 20;
    const double dx = 10.0;
    test_cart(n, n, dx, dx, [](int i, int j) {
      if ((i == 6 || i == 7) && (j == 12 || j == 13)) return -1.0;  // the island, 1 m above the level
      const double r2 = (i - 10.5) * (i - 10.5) + (j - 10.5) * (j - 10.5);
      const double noise = 0.3 * std::sin(12.9898 * i + 78.233 * j * j);
      return 5.0 - 4.5 * std::exp(-r2 / 20.0) + noise;
    });
    // A Courant number of about 0.47 on the deepest cells (5.3 m), inside the stable range.
    const double dt = 0.45 * dx / std::sqrt(9.81 * 5.0);
    test_setup("HYDRO_TIMESTEP " + test_real9(dt) + " sec\nDURATION_RUN 100 hrs\nDRYING_DEPTH 0.05 m\n");
    const std::vector<float> eta0(flow_def.eta.begin(), flow_def.eta.end());
    if (pressure) {
      // A uniform field: only its gradient acts. The forcing steps of the met component are not run.
      met_def.presfield = true;
      met_def.pressatm.allocate(geo_def.ncellsD);
      met_def.pressatm.fill(101325.0f);
    }
    const exp_global_def_t& e = exp_global_def;
    int moved = 0;
    for (int s = 1; s <= 10000; ++s) {
      if (pressure) {
        exp_timing();
        update_uv_from_qxqy();
        for (int i = 1; i <= geo_def.ncellsD; ++i) flow_def.h(i) = flow_def.eta(i) - geo_def.zb(i);
        exp_cell_velocities();
        update_momentum();
        update_wetdry();
        update_wse();
        update_variables();
      } else {
        test_steps(1);
      }
      for (int i = 1; i <= geo_def.ncellsD; ++i)
        if (e.qx(i) != 0.0f || e.qy(i) != 0.0f || flow_def.eta(i) != eta0[static_cast<std::size_t>(i - 1)]) ++moved;
      if (moved > 0) break;
    }
    EXPECT_EQ(moved, 0);
    int dry = 0;
    for (int i = 1; i <= geo_def.ncells; ++i) dry += flow_def.iwet(i) == 0 ? 1 : 0;
    EXPECT_EQ(dry, 4);
  }
};

// label: simulation
TEST_F(test_exp_lake, stays_at_rest_bit_for_bit) { test_lake(false); }
// label: simulation
TEST_F(test_exp_lake, stays_at_rest_under_a_uniform_pressure) { test_lake(true); }

// Thacker's planar surface oscillating in a parabolic bowl, zb = h0 (x^2/a^2 - 1), started from rest:
// u = B sin(wt), eta = -(B w/g) x cos(wt) - B^2/(4g) cos(2wt), w = sqrt(2 g h0)/a (Thacker 1981, J. Fluid
// Mech. 107). h0 10 m, a 3000 m, B 0.5 m/s, 30 m cells, 1 s steps, 3 periods.
class test_exp_thacker : public test_exp {
 protected:
  static constexpr double h0 = 10.0, a = 3000.0, b = 0.5, g = 9.81, dx = 30.0, xc = 4020.0;
  static constexpr int ni = 268;
  double w() const { return std::sqrt(2.0 * g * h0) / a; }
  double level(double x, double t) const {
    return -(b * w() / g) * x * std::cos(w() * t) - b * b / (4.0 * g) * std::cos(2.0 * w() * t);
  }
  // Left and right shorelines, where the level meets the bed.
  void shores(double t, double& left, double& right) const {
    // h0 x^2/a^2 + (b w/g) cos(wt) x + (b^2/(4g)) cos(2wt) - h0 = 0
    const double qa = h0 / (a * a), qb = b * w() / g * std::cos(w() * t);
    const double qc = b * b / (4.0 * g) * std::cos(2.0 * w() * t) - h0;
    const double r = std::sqrt(qb * qb - 4.0 * qa * qc);
    left = (-qb - r) / (2.0 * qa);
    right = (-qb + r) / (2.0 * qa);
  }
  void test_bowl_setup() {
    test_cart(ni, 3, dx, dx, [](int i, int) {
      const double x = dx * (i - 0.5) - xc;
      return h0 - h0 * x * x / (a * a);
    });
    test_setup("HYDRO_TIMESTEP 1 sec\nDURATION_RUN 10 hrs\nBOTTOM_FRICTION_COEF_CONSTANT 0\nUSE_MIXING_TERMS OFF\n"
               "DRYING_DEPTH 0.005 m\n");
    test_start_level([this](double x, double) { return level(x - xc, 0.0); });
  }
};

// label: simulation
TEST_F(test_exp_thacker, period_level_and_shoreline) {
  test_bowl_setup();
  const double period = 2.0 * M_PI / w();
  EXPECT_NEAR(period, 1345.7, 0.05);
  const int steps = static_cast<int>(3.0 * period);
  const int probe = static_cast<int>((xc - 1500.0) / dx) + 1 + ni;  // the cell at x = -1500 m, middle row
  const double amp = b * w() / g * 1500.0;
  EXPECT_NEAR(amp, 0.357, 5e-4);
  double worst_level = 0.0, worst_shore = 0.0;
  std::vector<double> ups;  // upward zero crossings of the mean velocity
  double last_u = 0.0;
  int quarter = 1;
  test_steps(steps, [&](int s) {
    const double t = static_cast<double>(zefrin_def.timesec);
    const double xp = static_cast<double>(geo_def.x(probe)) - xc;
    worst_level = std::max(worst_level, std::fabs(static_cast<double>(flow_def.eta(probe)) - level(xp, t)));
    double su = 0.0;
    int nw = 0;
    for (int i = 1; i <= ni; ++i)
      if (flow_def.iwet(ni + i) == 1) {
        su += static_cast<double>(flow_def.u(ni + i));
        ++nw;
      }
    const double um = su / std::max(nw, 1);
    if (s > 1 && last_u < 0.0 && um >= 0.0) ups.push_back(t - 1.0 + (-last_u) / (um - last_u));
    last_u = um;
    if (t >= quarter * 0.25 * period) {
      ++quarter;
      double l = 0.0, r = 0.0;
      shores(t, l, r);
      int first = 0, last = 0;
      for (int i = 1; i <= ni; ++i)
        if (flow_def.eta(ni + i) - geo_def.zb(ni + i) > 0.005f) {
          if (first == 0) first = i;
          last = i;
        }
      const double nl = dx * (first - 1) - xc, nr = dx * last - xc;
      worst_shore = std::max({worst_shore, std::fabs(nl - l), std::fabs(nr - r)});
    }
  });
  ASSERT_GE(ups.size(), 2u);
  const double measured = (ups.back() - ups.front()) / static_cast<double>(ups.size() - 1);
  std::printf("period %.2f s (exact %.2f), level error at -1500 m %.4f m, shoreline error %.1f m\n", measured, period,
              worst_level, worst_shore);
  EXPECT_NEAR(measured, period, 0.005 * period);
  EXPECT_LE(worst_level, 0.06 * amp);
  EXPECT_LE(worst_shore, 2.0 * dx);
}

// The first seiche of a closed basin 10 km long and 10 m deep: period 2L/sqrt(gh) and no loss of amplitude
// over 10 periods without friction; a step beyond the gravity-wave limit stops the run.
class test_exp_seiche : public test_exp {
 protected:
  void test_basin(double dt) {
    test_cart(100, 4, 100.0, 100.0, [](int, int) { return 10.0; });
    test_setup("HYDRO_TIMESTEP " + test_real9(dt) + " sec\nDURATION_RUN 100 hrs\nBOTTOM_FRICTION_COEF_CONSTANT 0\n"
               "USE_MIXING_TERMS OFF\n");
    test_start_level([](double x, double) { return 0.05 * std::cos(M_PI * x / 10000.0); });
  }
};

// label: simulation
TEST_F(test_exp_seiche, period_and_amplitude) {
  test_basin(5.0);
  const double period = 2.0 * 10000.0 / std::sqrt(9.81 * 10.0);
  EXPECT_NEAR(period, 2019.3, 0.05);
  const double a0 = static_cast<double>(flow_def.eta(1));
  std::vector<double> ups;
  double last = a0, peak = 0.0;
  const int steps = static_cast<int>(10.0 * period / 5.0);
  test_steps(steps, [&](int s) {
    const double t = 5.0 * s;
    const double e = static_cast<double>(flow_def.eta(1));
    if (last < 0.0 && e >= 0.0) ups.push_back(t - 5.0 + 5.0 * (-last) / (e - last));
    last = e;
    if (t > 9.0 * period) peak = std::max(peak, e);
  });
  ASSERT_GE(ups.size(), 9u);
  const double measured = (ups.back() - ups.front()) / static_cast<double>(ups.size() - 1);
  std::printf("period %.2f s (exact %.2f), amplitude after 10 periods %.5f of %.5f m\n", measured, period, peak, a0);
  EXPECT_NEAR(measured, period, 0.001 * period);
  EXPECT_NEAR(peak, a0, 0.01 * a0);
}

TEST_F(test_exp_seiche, a_step_beyond_the_limit_stops_the_run) {
  // Past the gravity waves' limit of the scheme the run stops at the first step, before the level runs away.
  test_basin(1.05 * 100.0 / std::sqrt(9.81 * 10.0));
  const std::string log = test_error_of([] { test_steps(100000); });
  EXPECT_NE(log.find("The Courant number is past the stable range of the explicit scheme: reduce the time step"),
            std::string::npos) << log;
  EXPECT_EQ(zefrin_def.ntime, 1) << log;
}

}  // namespace zefrin
