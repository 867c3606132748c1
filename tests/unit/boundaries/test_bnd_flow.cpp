// Open boundaries driving the implicit step, against analytical solutions: a standing tide in a closed
// channel, a river filling a closed basin, a river running to a fixed level at uniform flow, a river
// through a mesh between node strings; and cross-shore strings under an alongshore wind.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <numbers>
#include <string>
#include <vector>

#include "boundaries/bnd_def.h"
#include "boundaries/boundaries.h"
#include "flow_step/test_flow_imp_fixture.h"
#include "test_close.h"
#include "utilities/run_stopped.h"

namespace zefrin {

namespace {

const char* frictionless =
    "AVERAGE_LATITUDE 0.0\nBOTTOM_ROUGHNESS_METHOD COEFFICIENT\nBOTTOM_FRICTION_COEF_CONSTANT 0.0\n"
    "USE_WALL_FRICTION_TERMS OFF\nUSE_MIXING_TERMS OFF\n";

class test_bnd_flow : public test_flow_imp {
 protected:
  // A boundary-ID file of one cell string with the given grid-file cell ids.
  void test_bid(const std::string& name, const std::vector<int>& ids) {
    std::string s = "1\n" + std::to_string(ids.size()) + "\n";
    for (int id : ids) s += std::to_string(id) + " ";
    test_write(dir_ / name, s + "\n");
  }

  // Amplitude and phase (radians) of the constituent of angular speed w fitted by least squares to the
  // samples (t, y) with a mean.
  static void test_fit(const std::vector<double>& t, const std::vector<double>& y, double w, double& amp,
                       double& phase) {
    // Normal equations of y = m + a cos wt + b sin wt.
    double m[3][4] = {};
    for (std::size_t n = 0; n < t.size(); ++n) {
      const double f[3] = {1.0, std::cos(w * t[n]), std::sin(w * t[n])};
      for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) m[r][c] += f[r] * f[c];
        m[r][3] += f[r] * y[n];
      }
    }
    for (int p = 0; p < 3; ++p)
      for (int r = p + 1; r < 3; ++r) {
        const double q = m[r][p] / m[p][p];
        for (int c = p; c < 4; ++c) m[r][c] -= q * m[p][c];
      }
    double x[3];
    for (int r = 2; r >= 0; --r) {
      double s = m[r][3];
      for (int c = r + 1; c < 3; ++c) s -= m[r][c] * x[c];
      x[r] = s / m[r][r];
    }
    amp = std::hypot(x[1], x[2]);
    phase = std::atan2(x[2], x[1]);
  }

  // Boundary face fluxes of every flux string, summed (outward positive).
  static double test_river_flux() {
    double q = 0.0;
    for (int s = 1; s <= bnd_def.nflux; ++s) {
      const flux_bnd_type& r = bnd_def.fluxbnd(s);
      for (int j = 1; j <= r.ncells; ++j) q += static_cast<double>(flow_def.flux(r.faces(j), r.cells(j)));
    }
    return q;
  }

  // The standing-tide channel: 100 x 3 cells of 500 m, 10 m deep, an M2 level of 0.1 m at x = 0 from an
  // xy series of 15-minute points (or from a harmonic M2 string of phase 0), ramped over the first day.
  void test_tide_channel(double hours, bool harmonic = false) {
    test_write_cart(100, 3, 500.0, 500.0, [](int, int) { return 10.0; });
    test_bid("mouth.bid", {1, 101, 201});
    const double w = 2.0 * std::numbers::pi / 12.4206012;
    std::string xys = "XY 1 " + std::to_string(4 * 100 + 1) + "\n";
    for (int n = 0; n <= 4 * 100; ++n) {
      char b[64];
      std::snprintf(b, sizeof b, "%.4f %.7f\n", 0.25 * n, 0.1 * std::cos(w * 0.25 * n));
      xys += b;
    }
    test_write(dir_ / "m2.xys", xys);
    char run[64];
    std::snprintf(run, sizeof run, "DURATION_RUN %.2f hrs\n", hours);
    test_setup(std::string(frictionless) + "HYDRO_TIMESTEP 300.0 sec\n" + run + "DURATION_RAMP 24.0 hrs\n" +
               (harmonic ? "BOUNDARY_BEGIN\n CELLSTRING \"mouth.bid\" 1\n HARMONIC_BEGIN\n  HARMONIC 28.9841042 0.1 0\n"
                           " HARMONIC_END\nBOUNDARY_END\n"
                         : "BOUNDARY_BEGIN\n CELLSTRING \"mouth.bid\" 1\n WSE_BEGIN\n  WSE_CURVE \"m2.xys\"\n WSE_END\n"
                           "BOUNDARY_END\n"));
    test_start_level([](double, double) { return 0.0; });
    bnd_start_values();
  }

  // The river basin: 20 x 5 cells of 100 m, 2 m deep, closed, fed 10 m^3/s through its west side.
  void test_river_basin() {
    test_write_cart(20, 5, 100.0, 100.0, [](int, int) { return 2.0; });
    test_bid("river.bid", {1, 21, 41, 61, 81});
    test_setup(std::string(frictionless) + "HYDRO_TIMESTEP 60.0 sec\nDURATION_RUN 1.0 hrs\nDURATION_RAMP 0.0 hrs\n"
               "BOUNDARY_BEGIN\n CELLSTRING \"river.bid\" 1\n FLUX_BEGIN\n  FLUX_VALUE 10.0 m^3/s\n FLUX_END\n"
               "BOUNDARY_END\n");
    test_start_level([](double, double) { return 0.0; });
    bnd_start_values();
  }
};

}  // namespace

// A standing wave in a channel closed at x = L and forced at x = 0: eta(x) / eta(0) = cos k(L - x) / cos kL
// with k = w / sqrt(g h) (Lamb, Hydrodynamics, art. 176): 1.236 at 25 km and 1.318 at the wall for M2 in
// 10 m over 50 km, in phase with the mouth.
class test_bnd_flow_tide : public test_bnd_flow, public ::testing::WithParamInterface<bool> {};

// label: simulation
TEST_P(test_bnd_flow_tide, standing_tide_has_the_analytical_amplification_and_phase) {
  test_tide_channel(96.0, GetParam());
  const geo_def_t& g = geo_def;
  const double w = 2.0 * std::numbers::pi / (12.4206012 * 3600.0);
  // Cells of the middle row: the two around x = 25 km and the one at the wall.
  int c24 = 0, c25 = 0, cw = 0;
  for (int i = 1; i <= g.ncells; ++i) {
    if (std::fabs(g.y(i) - 750.0f) > 1.0f) continue;
    if (std::fabs(g.x(i) - 24750.0f) < 1.0f) c24 = i;
    if (std::fabs(g.x(i) - 25250.0f) < 1.0f) c25 = i;
    if (std::fabs(g.x(i) - 49750.0f) < 1.0f) cw = i;
  }
  ASSERT_GT(c24 * c25 * cw, 0);
  std::vector<double> t, e25, ew;
  test_steps(1152, [&](int s) {
    if (s <= 576) return;
    t.push_back(static_cast<double>(zefrin_def.timesecd));
    e25.push_back(0.5 * static_cast<double>(flow_def.p(c24) + flow_def.p(c25)) / 9.81);
    ew.push_back(static_cast<double>(flow_def.p(cw)) / 9.81);
  });
  double a25, p25, aw, pw;
  test_fit(t, e25, w, a25, p25);
  test_fit(t, ew, w, aw, pw);
  const double kl = w / std::sqrt(9.81 * 10.0) * 50000.0;
  const double r25 = std::cos(kl / 2.0) / std::cos(kl), rw = 1.0 / std::cos(kl);
  EXPECT_NEAR(r25, 1.236, 5e-4);
  EXPECT_NEAR(rw, 1.318, 5e-4);
  // The mouth is the forced level, 0.1 m in phase with the series (phase 0).
  // Measured: +0.21 % and +0.18 % (backward Euler in time and 500 m cells), the wall 0.85 degrees behind
  // the series.
  EXPECT_NEAR(a25 / 0.1 / r25, 1.0, 0.005);
  EXPECT_NEAR(aw / 0.1 / rw, 1.0, 0.005);
  EXPECT_NEAR(std::remainder(pw, 2.0 * std::numbers::pi) * 180.0 / std::numbers::pi, 0.0, 1.5);
  char b[96];
  std::snprintf(b, sizeof b, "%.9g %.9g %.9g", a25 / 0.1 / r25, aw / 0.1 / rw, pw * 180.0 / std::numbers::pi);
  RecordProperty("tide", b);
  RecordProperty("ratio_wall", std::to_string(aw / 0.1));
  RecordProperty("phase_wall_deg", std::to_string(pw * 180.0 / std::numbers::pi));
}
// Forced by the series, and by a harmonic M2 string.
INSTANTIATE_TEST_SUITE_P(forcing, test_bnd_flow_tide, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "harmonic_string" : "series"; });

// A closed basin fed by a river: the boundary faces carry exactly the prescribed flow each step, and the
// stored volume grows by the inflow (continuity).
TEST_F(test_bnd_flow, river_fills_a_closed_basin_with_its_volume) {
  test_river_basin();
  ASSERT_EQ(bnd_def.nflux, 1);
  const double v0 = test_volume();
  double vin = 0.0, worst_face = 0.0;
  test_steps(60, [&](int) {
    const double q = static_cast<double>(bnd_def.fluxbnd(1).qcur);
    worst_face = std::max(worst_face, std::fabs(test_river_flux() + q) / q);
    vin += q * static_cast<double>(zefrin_def.dtime);
  });
  EXPECT_NEAR(vin, 36000.0, 1e-6);
  // Measured: 1.2e-7 (the 4-byte faces) and 4e-8.
  EXPECT_LT(worst_face, 1e-6);
  EXPECT_NEAR((test_volume() - v0) / vin, 1.0, 1e-6);
  char b[96];
  std::snprintf(b, sizeof b, "%.9g %.9g", worst_face, (test_volume() - v0) / vin - 1.0);
  RecordProperty("face_volume", b);
}

// The same river and basin give the same bits on one thread and on four.
TEST_F(test_bnd_flow, river_gives_the_same_bits_on_one_and_four_threads) {
  std::vector<float> first;
  for (int threads : {1, 4}) {
    set_thread_count(threads);
    test_river_basin();
    test_steps(20);
    std::vector<float> now;
    for (int i = 1; i <= geo_def.ncellsD; ++i) {
      now.push_back(flow_def.p(i));
      now.push_back(flow_def.u(i));
      now.push_back(flow_def.v(i));
    }
    if (first.empty())
      first = now;
    else
      EXPECT_EQ(now, first);
  }
}

// The tide channel, first hours, on one thread and on four.
// label: simulation
TEST_F(test_bnd_flow, tide_gives_the_same_bits_on_one_and_four_threads) {
  std::vector<float> first;
  for (int threads : {1, 4}) {
    set_thread_count(threads);
    test_tide_channel(6.0);
    test_steps(72);
    std::vector<float> now;
    for (int i = 1; i <= geo_def.ncellsD; ++i) {
      now.push_back(flow_def.p(i));
      now.push_back(flow_def.u(i));
    }
    if (first.empty())
      first = now;
    else
      EXPECT_EQ(now, first);
  }
}

// Uniform flow down a slope: a river of q = 1 m^2/s in a channel of slope 1e-4 and Manning n = 0.025
// running to the normal-depth level at its end has everywhere the normal depth h = (q n / sqrt(S))^(3/5)
// = 1.7329 m (Manning), and the outflow equals the inflow once steady.
// label: simulation
TEST_F(test_bnd_flow, river_to_a_fixed_level_reaches_normal_depth) {
  const double slope = 1e-4, hn = std::pow(0.025 / std::sqrt(slope), 0.6);
  EXPECT_NEAR(hn, 1.7329, 5e-5);
  // 40 x 3 cells of 500 m x 100 m; the bed falls 2 m over 20 km.
  test_write_cart(40, 3, 500.0, 100.0, [&](int i, int) { return 2.0 + slope * 500.0 * (i - 0.5); });
  test_bid("river.bid", {1, 41, 81});
  test_bid("sea.bid", {40, 80, 120});
  const double zend = -(2.0 + slope * 500.0 * 39.5) + hn;
  char level[64];
  std::snprintf(level, sizeof level, "  WSE_VALUE %.5f\n", zend);
  test_setup("AVERAGE_LATITUDE 0.0\nBOTTOM_ROUGHNESS_METHOD MANNINGS\nMANNINGS_N_CONSTANT 0.025\n"
             "USE_WALL_FRICTION_TERMS OFF\nUSE_MIXING_TERMS OFF\nHYDRO_TIMESTEP 300.0 sec\nDURATION_RUN 36.0 hrs\n"
             "DURATION_RAMP 1.0 hrs\n"
             "BOUNDARY_BEGIN\n CELLSTRING \"river.bid\" 1\n FLUX_BEGIN\n  FLUX_VALUE 300.0 m^3/s\n FLUX_END\n"
             "BOUNDARY_END\n"
             "BOUNDARY_BEGIN\n CELLSTRING \"sea.bid\" 1\n WSE_BEGIN\n" + std::string(level) + " WSE_END\n"
             "BOUNDARY_END\n");
  test_start_level([&](double x, double) { return -(2.0 + slope * x) + hn; });
  bnd_start_values();
  test_steps(432);
  const geo_def_t& g = geo_def;
  double out = 0.0, hsum = 0.0;
  int n = 0;
  const singlewse_bnd_type& sea = bnd_def.singlewsebnd(1);
  for (int j = 1; j <= sea.ncells; ++j) out += static_cast<double>(flow_def.flux(sea.faces(j), sea.cells(j)));
  for (int i = 1; i <= g.ncells; ++i)
    if (g.x(i) < 20000.0f / 3.0f) {
      hsum += static_cast<double>(flow_def.h(i));
      ++n;
    }
  // Measured: outflow 8e-7 short of the inflow, the depth +0.19 %.
  EXPECT_NEAR(out / 300.0, 1.0, 1e-5);
  EXPECT_NEAR(hsum / n / hn, 1.0, 0.005);
  char b[96];
  std::snprintf(b, sizeof b, "%.9g %.9g", out / 300.0, hsum / n / hn);
  RecordProperty("river_level", b);
  RecordProperty("upstream_depth", std::to_string(hsum / n));
}

// Node strings on a mesh: the example channel's west node string feeds a river, its east one holds the
// level. Every segment maps to the face between its two nodes, with the outward normal of the channel end;
// the river leaves through the east end once the channel is steady. A segment that is no face of the mesh
// stops naming its nodes, file and string.
TEST_F(test_bnd_flow, node_strings_drive_a_river_through_a_mesh) {
  const std::filesystem::path src = std::filesystem::path(ZEFRIN_TEST_SOURCE_DIR) / "examples" / "mesh";
  std::filesystem::copy_file(src / "channel.2dm", dir_ / "channel.2dm");
  test_write(dir_ / "bad.bid", "1\n3\n1 9 16\n");
  auto setup = [&](const std::string& river) {
    test_write(dir_ / "case.zfcards",
               "GRID_FILE \"channel.2dm\"\n" + std::string(frictionless) +
                   "HYDRO_TIMESTEP 60.0 sec\nDURATION_RUN 3.0 hrs\nDURATION_RAMP 0.5 hrs\n"
                   "BOUNDARY_BEGIN\n NODESTRING " + river + "\n FLUX_BEGIN\n  FLUX_VALUE 2.0 m^3/s\n FLUX_END\n"
                   "BOUNDARY_END\n"
                   "BOUNDARY_BEGIN\n NODESTRING \"channel.2dm\" 2\n WSE_BEGIN\n  WSE_VALUE 0.0\n WSE_END\n"
                   "BOUNDARY_END\nEND_PARAMETERS\n");
    steering_default();
    get_com_arg({(dir_ / "case.zfcards").string()});
    testing::internal::CaptureStdout();
    try {
      prestart();
    } catch (const run_stopped& e) {
      testing::internal::GetCapturedStdout();
      return std::string(e.what());
    }
    testing::internal::GetCapturedStdout();
    return std::string();
  };
  EXPECT_EQ(setup("\"bad.bid\" 1"), "Node string segment is not a face of the mesh: nodes 1 9");
  ASSERT_EQ(setup("\"channel.2dm\" 1"), "");
  ASSERT_EQ(bnd_def.nflux, 1);
  ASSERT_EQ(bnd_def.nsinglewse, 1);
  const geo_def_t& g = geo_def;
  auto check_string = [&](int n, const array1<int>& cells, const array1<int>& faces, float nx) {
    ASSERT_EQ(n, 4);
    for (int j = 1; j <= n; ++j) {
      EXPECT_GT(g.cell2cell(faces(j), cells(j)), g.ncells) << j;
      EXPECT_NEAR(g.fnx(faces(j), cells(j)), nx, 1e-6) << j;
      EXPECT_NEAR(g.ds(faces(j), cells(j)), 50.0, 1e-3) << j;
    }
  };
  check_string(bnd_def.fluxbnd(1).ncells, bnd_def.fluxbnd(1).cells, bnd_def.fluxbnd(1).faces, -1.0f);
  const singlewse_bnd_type& sea = bnd_def.singlewsebnd(1);
  check_string(sea.ncells, sea.cells, sea.faces, 1.0f);

  test_start_level([](double, double) { return 0.0; });
  bnd_start_values();
  test_steps(180);
  double out = 0.0;
  for (int j = 1; j <= sea.ncells; ++j) out += static_cast<double>(flow_def.flux(sea.faces(j), sea.cells(j)));
  EXPECT_NEAR(out / 2.0, 1.0, 1e-5);  // measured 1.5e-7
  char b[96];
  std::snprintf(b, sizeof b, "%.9g", out / 2.0);
  RecordProperty("mesh", b);
}

// An alongshore wind over a beach held at level 0 offshore (the south row) whose lateral ends are cross-shore
// strings: water enters through the upwind string and leaves through the downwind one, and the levels stay
// near the offshore level: no set-up across the shore at latitude 0, only an alongshore tilt (measured
// within 9.2 mm after 6 hours with the strings' friction on the near-bed speed, whose current is that of
// the balance; 3.4 mm when the strings took the bare drag coefficient and carried less than half of it).
// The strings leave out the corner cells of the offshore string.
// label: simulation
TEST_F(test_bnd_flow, cross_shore_strings_let_an_alongshore_current_through_at_the_offshore_level) {
  // 20 x 10 cells of 100 m; 6 m deep in the south row, 1.5 m in the north row.
  test_write_cart(20, 10, 100.0, 100.0, [](int, int j) { return 6.0 - 0.5 * (j - 1); });
  std::vector<int> west, east;
  for (int j = 1; j < 10; ++j) {
    west.push_back(1 + 20 * j);
    east.push_back(20 + 20 * j);
  }
  test_bid("west.bid", west);
  test_bid("east.bid", east);
  std::vector<int> south;
  for (int i = 1; i <= 20; ++i) south.push_back(i);
  test_bid("south.bid", south);
  test_write(dir_ / "speed.xys", "XYS 1 1\n0.0 10.0\n");
  test_write(dir_ / "dir.xys", "XYS 2 1\n0.0 270.0\n");
  test_setup("AVERAGE_LATITUDE 0.0\nHYDRO_TIMESTEP 60.0 sec\nDURATION_RUN 6.0 hrs\nDURATION_RAMP 1.0 hrs\n"
             "WIND_SPEED_CURVE speed.xys\nWIND_DIRECTION_CURVE dir.xys\nANEMOMETER_HEIGHT 10.0 m\n"
             "CROSS_SHORE_CELLSTRING \"west.bid\" 1\nCROSS_SHORE_CELLSTRING \"east.bid\" 1\n"
             "BOUNDARY_BEGIN\n CELLSTRING \"south.bid\" 1\n WSE_BEGIN\n  WSE_VALUE 0.0\n WSE_END\nBOUNDARY_END\n");
  ASSERT_EQ(bnd_def.nxshore, 2);
  test_start_level([](double, double) { return 0.0; });
  bnd_start_values();
  auto string_flux = [](const auto& r) {
    double q = 0.0;
    for (int j = 1; j <= r.ncells; ++j) q += static_cast<double>(flow_def.flux(r.faces(j), r.cells(j)));
    return q;
  };
  const geo_def_t& g = geo_def;
  // Continuity of each step on the stored water: the change of the stored levels against the step's
  // boundary face fluxes, relative to the inflow, over the steps after the ramp. Measured 1.2e-7; 1.6e-3
  // when the outflow faces' level link was left out of their fluxes and the ghosts never reached the level.
  double worst_continuity = 0.0;
  test_steps(360, [&](int step) {
    if (step <= 60) return;
    const flow_def_t& f = flow_def;
    ASSERT_EQ(f.ntsch, 1);
    double dv = 0.0;
    for (int i = 1; i <= g.ncells; ++i)
      dv += static_cast<double>(g.areap(i)) * (static_cast<double>(f.p(i)) - static_cast<double>(f.p1(i))) /
            static_cast<double>(f.grav);
    const double in = string_flux(bnd_def.xshorebnd(1));
    const double out = string_flux(bnd_def.xshorebnd(2)) + string_flux(bnd_def.singlewsebnd(1));
    worst_continuity = std::max(worst_continuity, std::fabs(dv / 60.0 + in + out) / std::fabs(in));
  });
  const double qin = string_flux(bnd_def.xshorebnd(1)), qout = string_flux(bnd_def.xshorebnd(2));
  auto level = [&](int col, int row) {
    for (int i = 1; i <= g.ncells; ++i)
      if (std::fabs(g.x(i) - 100.0f * (static_cast<float>(col) - 0.5f)) < 1.0f &&
          std::fabs(g.y(i) - 100.0f * (static_cast<float>(row) - 0.5f)) < 1.0f)
        return static_cast<double>(flow_def.p(i)) / 9.81;
    return -999.0;
  };
  auto speed = [&](int col, int row) {
    for (int i = 1; i <= g.ncells; ++i)
      if (std::fabs(g.x(i) - 100.0f * (static_cast<float>(col) - 0.5f)) < 1.0f &&
          std::fabs(g.y(i) - 100.0f * (static_cast<float>(row) - 0.5f)) < 1.0f)
        return static_cast<double>(flow_def.u(i));
    return -999.0;
  };
  char b[160];
  std::snprintf(b, sizeof b, "%.6g %.6g | %.6g %.6g %.6g | %.6g %.6g %.6g", qin, qout, level(1, 10) - level(1, 1),
                level(10, 10) - level(10, 1), level(20, 10) - level(20, 1), level(1, 5), level(10, 5), level(20, 5));
  RecordProperty("xshore", b);
  std::snprintf(b, sizeof b, "%.6g %.6g %.6g | %.6g %.6g %.6g", speed(1, 2), speed(10, 2), speed(20, 2), speed(1, 9),
                speed(10, 9), speed(20, 9));
  RecordProperty("xshore_u", b);
  std::snprintf(b, sizeof b, "%.3g", worst_continuity);
  RecordProperty("xshore_continuity", b);
  std::printf("cross-shore strings: worst continuity of a step on the stored water %.3g of the inflow\n",
              worst_continuity);
  EXPECT_LT(worst_continuity, 1e-6);
  EXPECT_LT(qin, 0.0);
  EXPECT_GT(qout, 0.0);
  double worst = 0.0;
  for (int i = 1; i <= g.ncells; ++i) worst = std::max(worst, std::fabs(static_cast<double>(flow_def.p(i)) / 9.81));
  EXPECT_LT(worst, 0.01);
}

}  // namespace zefrin
