// The explicit solver's open boundaries against analytical solutions: a bore entering still water from a
// level string and from a flux string, the backwater of a river running to a level string, the standing
// tide of a closed channel driven by a harmonic string, and the Coriolis set-up across a river channel; a
// river channel turned to each side of the grid.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "boundaries/bnd_apply.h"
#include "boundaries/bnd_def.h"
#include "explicit/exp_global_def.h"
#include "flow/flow_def.h"
#include "geospatial/geo_def.h"
#include "main/zefrin_def.h"
#include "test_exp_fixture.h"

namespace zefrin {

namespace {

// The ids of column i (rows 1..nj) of an ni-wide grid, as a cell-string file entry.
std::vector<int> column(int ni, int nj, int i) {
  std::vector<int> c;
  for (int j = 1; j <= nj; ++j) c.push_back((j - 1) * ni + i);
  return c;
}

// Least-squares fit of mean + a cos(wt) + b sin(wt) + the given other frequencies: amplitude and phase of w.
void harmonic_fit(const std::vector<double>& t, const std::vector<double>& y, double w, const std::vector<double>& others,
                  double& amp, double& phase) {
  std::vector<double> freqs = {w};
  freqs.insert(freqs.end(), others.begin(), others.end());
  const std::size_t n = 1 + 2 * freqs.size();
  std::vector<double> a(n * n, 0.0), b(n, 0.0), row(n);
  for (std::size_t k = 0; k < t.size(); ++k) {
    row[0] = 1.0;
    for (std::size_t f = 0; f < freqs.size(); ++f) {
      row[1 + 2 * f] = std::cos(freqs[f] * t[k]);
      row[2 + 2 * f] = std::sin(freqs[f] * t[k]);
    }
    for (std::size_t i = 0; i < n; ++i) {
      b[i] += row[i] * y[k];
      for (std::size_t j = 0; j < n; ++j) a[i * n + j] += row[i] * row[j];
    }
  }
  // Gaussian elimination with partial pivoting.
  for (std::size_t c = 0; c < n; ++c) {
    std::size_t p = c;
    for (std::size_t r = c + 1; r < n; ++r)
      if (std::fabs(a[r * n + c]) > std::fabs(a[p * n + c])) p = r;
    for (std::size_t j = 0; j < n; ++j) std::swap(a[c * n + j], a[p * n + j]);
    std::swap(b[c], b[p]);
    for (std::size_t r = c + 1; r < n; ++r) {
      const double m = a[r * n + c] / a[c * n + c];
      for (std::size_t j = c; j < n; ++j) a[r * n + j] -= m * a[c * n + j];
      b[r] -= m * b[c];
    }
  }
  std::vector<double> x(n);
  for (std::size_t c = n; c-- > 0;) {
    double s = b[c];
    for (std::size_t j = c + 1; j < n; ++j) s -= a[c * n + j] * x[j];
    x[c] = s / a[c * n + c];
  }
  amp = std::hypot(x[1], x[2]);
  phase = std::atan2(x[2], x[1]);  // y = amp cos(wt - phase)
}

}  // namespace

// A bore into still water 1 m deep raised by 0.5 m: the jump conditions give the speed
// c = sqrt(g h1 (h1 + h0) / (2 h0)) = 4.2888 m/s and the discharge behind it q = c (h1 - h0) = 2.1444 m^2/s.
class test_exp_bore : public test_exp {
 protected:
  static constexpr int ni = 300, nj = 3;
  static constexpr double dx = 2.0, c = 4.2888, q = 2.1444;
  // The channel with its west column a string of the given block; 100 s of 0.1 s steps.
  void test_run(const std::string& block) {
    test_cart(ni, nj, dx, dx, [](int, int) { return 1.0; });
    test_write("s.bid", test_bid_text({column(ni, nj, 1)}));
    test_setup("HYDRO_TIMESTEP 0.1 sec\nDURATION_RUN 1 hrs\nDURATION_RAMP " + test_real9(5.0 / 3600.0) +
               " hrs\nBOTTOM_FRICTION_COEF_CONSTANT 0\nUSE_MIXING_TERMS OFF\nDRYING_DEPTH 0.01 m\n"
               "BOUNDARY_BEGIN\n CELLSTRING s.bid 1\n" + block + "BOUNDARY_END\n");
    test_steps(1000);
  }
  // Level and discharge in the middle row at x, and the front: the last cell above half the rise.
  static double level_at(double x) { return flow_def.eta(ni + static_cast<int>(x / dx) + 1); }
  static double q_at(double x) { return exp_global_def.qx(ni + static_cast<int>(x / dx) + 1); }
  static double front() {
    double f = 0.0;
    for (int i = 1; i <= ni; ++i)
      if (flow_def.eta(ni + i) > 0.25f) f = dx * (i - 0.5);
    return f;
  }
};

TEST_F(test_exp_bore, level_string_plateau_discharge_and_front) {
  test_run(" WSE_BEGIN\n  WSE_VALUE 0.5\n WSE_END\n");
  const double t = zefrin_def.timesec;
  // The cosine ramp delivers the inflow half its duration late; the front moves at c after it.
  const double expect = dx * 0.5 + c * (t - 2.5);
  std::printf("level at 200 m %.5f m, q %.5f m^2/s, front %.1f m (expected %.1f m, c t = %.1f m)\n", level_at(200.0),
              q_at(200.0), front(), expect, c * t);
  EXPECT_NEAR(level_at(200.0), 0.5, 0.005);
  EXPECT_NEAR(q_at(200.0), q, 0.01 * q);
  EXPECT_NEAR(front(), expect, 3.0 * dx);
}

TEST_F(test_exp_bore, flux_string_gives_the_same_depth_behind_the_front) {
  test_run(" FLUX_BEGIN\n  FLUX_VALUE " + test_real9(q * nj * dx) + "\n  FLUX_UNITS m^3/s/boundary\n FLUX_END\n");
  const double t = zefrin_def.timesec;
  const double expect = c * (t - 2.5);
  std::printf("depth at 200 m %.5f m, front %.1f m (expected %.1f m)\n", level_at(200.0) + 1.0, front(), expect);
  EXPECT_NEAR(level_at(200.0) + 1.0, 1.5, 0.01 * 1.5);
  EXPECT_NEAR(front(), expect, 3.0 * dx);
}

// A river of 1 m^2/s over a flat bed 5 m below a level string, Manning n 0.025: gradually varied flow,
// dh/dx = -Sf / (1 - F^2), Sf = n^2 q^2 / h^(10/3), integrated over 10 km gives 0.02898 m, over the
// 9900 m between the centres of the two strings' cells 0.02870 m.
class test_exp_river : public test_exp {
 protected:
  static constexpr int ni = 100;
  static double backwater(double length) {
    double h = 5.0;
    const int n = 10000;
    const double d = length / n;
    for (int k = 0; k < n; ++k) {
      const double sf = 0.025 * 0.025 / std::pow(h, 10.0 / 3.0), fr2 = 1.0 / (9.81 * h * h * h);
      h += d * sf / (1.0 - fr2);
    }
    return h - 5.0;
  }
  void test_channel(int nj, bool level, const std::string& extra, int threads = 1) {
    test_force_threads(threads);
    test_cart(ni, nj, 100.0, 100.0, [](int, int) { return 5.0; });
    std::vector<std::vector<int>> s = {column(ni, nj, 1), column(ni, nj, ni)};
    test_write("s.bid", test_bid_text(s));
    std::string cards = "HYDRO_TIMESTEP 5 sec\nDURATION_RUN 100 hrs\nDURATION_RAMP 1 hrs\nMANNINGS_N_CONSTANT 0.025\n"
                        "BOUNDARY_BEGIN\n CELLSTRING s.bid 1\n FLUX_BEGIN\n  FLUX_VALUE " + test_real9(100.0 * nj) +
                        "\n  FLUX_UNITS m^3/s/boundary\n FLUX_END\nBOUNDARY_END\n" + extra;
    if (level) cards += "BOUNDARY_BEGIN\n CELLSTRING s.bid 2\n WSE_BEGIN\n  WSE_VALUE 0\n WSE_END\nBOUNDARY_END\n";
    test_setup(cards);
  }
};

// label: simulation
TEST_F(test_exp_river, backwater_rise_upstream) {
  EXPECT_NEAR(backwater(10000.0), 0.02898, 1e-5);
  const double rise = backwater(9900.0);
  test_channel(3, true, "");
  test_steps(static_cast<int>(12.0 * 3600.0 / 5.0));
  const double measured = flow_def.eta(ni + 1) - flow_def.eta(2 * ni);
  std::printf("rise %.5f m (gradually varied flow %.5f m), q at mid-channel %.5f m^2/s\n", measured, rise,
              exp_global_def.qx(ni + ni / 2));
  EXPECT_NEAR(measured, rise, 0.03 * rise);
}

TEST_F(test_exp_river, closed_channel_gains_exactly_the_ramped_inflow) {
  test_channel(3, false, "");
  const geo_def_t& g = geo_def;
  auto volume = [&g] {
    double v = 0.0;
    for (int i = 1; i <= g.ncells; ++i) v += static_cast<double>(flow_def.eta(i)) * g.dx(i) * g.dy(i);
    return v;
  };
  const double v0 = volume();
  double inflow = 0.0;
  test_steps(720, [&](int) { inflow += static_cast<double>(zefrin_def.ramp) * 300.0 * 5.0; });
  const double gained = volume() - v0;
  std::printf("gained %.3f m^3 of %.3f m^3 (relative %.2e)\n", gained, inflow, (gained - inflow) / inflow);
  EXPECT_NEAR(gained, inflow, 1e-6 * inflow);
}

// The same channel 2 km wide with f = 1e-4 1/s: the geostrophic cross-channel slope f u / g over 2 km
// gives 0.00408 m, the same for the grid turned by 90 degrees.
// label: simulation
TEST_F(test_exp_river, coriolis_setup_across_the_channel) {
  // f = 2 Omega sin(latitude), with the flow model's Omega of one turn a day
  const double lat = std::asin(1e-4 / (2.0 * 7.2722054e-5)) * 180.0 / M_PI;
  std::vector<double> setups;
  for (float angle : {0.0f, 90.0f}) {
    test_reset_keeping_log();
    test_grid_options o;
    o.ni = ni;
    o.nj = 20;
    o.dx = o.dy = 100.0f;
    o.angle = angle;
    o.depth = [](int, int) { return 5.0; };
    test_cart(o);
    test_write("s.bid", test_bid_text({column(ni, 20, 1), column(ni, 20, ni)}));
    test_setup("HYDRO_TIMESTEP 5 sec\nDURATION_RUN 100 hrs\nDURATION_RAMP 1 hrs\nMANNINGS_N_CONSTANT 0.025\n"
               "AVERAGE_LATITUDE " + test_real9(lat) + "\n"
               "BOUNDARY_BEGIN\n CELLSTRING s.bid 1\n FLUX_BEGIN\n  FLUX_VALUE 2000\n  FLUX_UNITS m^3/s/boundary\n"
               " FLUX_END\nBOUNDARY_END\n"
               "BOUNDARY_BEGIN\n CELLSTRING s.bid 2\n WSE_BEGIN\n  WSE_VALUE 0\n WSE_END\nBOUNDARY_END\n");
    EXPECT_NEAR(flow_def.fcor0, 1e-4, 1e-9);
    test_steps(static_cast<int>(12.0 * 3600.0 / 5.0));
    // The slope of a line fitted across the rows at mid-channel, times the width.
    double sy = 0.0, se = 0.0, syy = 0.0, sye = 0.0;
    for (int j = 1; j <= 20; ++j) {
      const double y = 100.0 * (j - 0.5), e = flow_def.eta((j - 1) * ni + ni / 2);
      sy += y;
      se += e;
      syy += y * y;
      sye += y * e;
    }
    const double slope = (20.0 * sye - sy * se) / (20.0 * syy - sy * sy);
    const double u = exp_global_def.qx(9 * ni + ni / 2) / (5.0 + flow_def.eta(9 * ni + ni / 2));
    setups.push_back(-slope * 2000.0);
    std::printf("grid angle %.0f: set-up %.6f m across 2 km, u %.4f m/s\n", angle, setups.back(), u);
  }
  EXPECT_NEAR(setups[0], 0.00408, 0.05 * 0.00408);
  EXPECT_EQ(setups[0], setups[1]);
}

// The standing tide of a channel 50 km long and 10 m deep, closed at its east end and driven at its west
// end by 0.1 m of M2: eta = A cos k(L - x) cos wt with A = 0.1 / cos kL (Lamb, Hydrodynamics, art. 176);
// amplitude ratios cos(kL/2) / cos kL = 1.236 at 25 km and 1 / cos kL = 1.318 at the wall, phases equal.
class test_exp_tide : public test_exp {
 protected:
  static constexpr int ni = 100, nj = 3;
  static constexpr double m2 = 28.9841042;  // deg/h
  void test_channel(const std::string& block, int threads = 1) {
    test_force_threads(threads);
    test_cart(ni, nj, 500.0, 500.0, [](int, int) { return 10.0; });
    test_write("s.bid", test_bid_text({column(ni, nj, 1)}));
    test_setup("HYDRO_TIMESTEP 20 sec\nDURATION_RUN 100 hrs\nBOTTOM_FRICTION_COEF_CONSTANT 0\nUSE_MIXING_TERMS OFF\n"
               "STARTING_DATE_TIME 2016-03-01 00:00:00\n"
               "BOUNDARY_BEGIN\n CELLSTRING s.bid 1\n" + block + "BOUNDARY_END\n");
  }
};

// label: simulation
TEST_F(test_exp_tide, harmonic_string_drives_the_standing_wave) {
  test_channel(" HARMONIC_CONSTITUENTS_BEGIN\n  CONSTITUENT " + test_real9(m2) + " 0.1 0\n HARMONIC_CONSTITUENTS_END\n");
  const double w = m2 * M_PI / 180.0 / 3600.0;  // rad/s
  const double k = w / std::sqrt(9.81 * 10.0), len = 50000.0 - 250.0;  // from the string cell's centre
  // Free oscillations of the channel (quarter-wave modes) that the unramped start leaves behind.
  std::vector<double> free;
  for (int n = 1; n <= 4; ++n) free.push_back((2 * n - 1) * M_PI * std::sqrt(9.81 * 10.0) / (2.0 * len));
  const int mid = ni + 50, wall = ni + ni;
  std::vector<double> t, emid, ewall, ebnd;
  test_steps(static_cast<int>(4 * 24 * 180), [&](int) {
    const double ts = zefrin_def.timesecd;
    if (ts <= 2 * 86400.0) return;
    t.push_back(ts);
    emid.push_back(flow_def.eta(mid));
    ewall.push_back(flow_def.eta(wall));
    ebnd.push_back(flow_def.eta(ni + 1));
  });
  double ab, pb, am, pm, aw, pw;
  harmonic_fit(t, ebnd, w, free, ab, pb);
  harmonic_fit(t, emid, w, free, am, pm);
  harmonic_fit(t, ewall, w, free, aw, pw);
  const double rmid = std::cos(k * (50000.0 - geo_def.x(mid))) / std::cos(k * len);
  const double rwall = std::cos(k * (50000.0 - geo_def.x(wall))) / std::cos(k * len);
  std::printf("boundary %.5f m; ratios %.4f at 25 km (exact %.4f), %.4f at the wall (exact %.4f); phases %.2f %.2f deg\n",
              ab, am / ab, rmid, aw / ab, rwall, (pm - pb) * 180.0 / M_PI, (pw - pb) * 180.0 / M_PI);
  EXPECT_NEAR(ab, 0.1, 1e-4);
  EXPECT_NEAR(std::cos(k * 25000.0) / std::cos(k * 50000.0), 1.236, 1e-3);
  EXPECT_NEAR(1.0 / std::cos(k * 50000.0), 1.318, 1e-3);
  EXPECT_NEAR(am / ab, rmid, 0.03 * rmid);
  EXPECT_NEAR(aw / ab, rwall, 0.03 * rwall);
  EXPECT_NEAR((pm - pb) * 180.0 / M_PI, 0.0, 3.0);
  EXPECT_NEAR((pw - pb) * 180.0 / M_PI, 0.0, 3.0);
}

TEST_F(test_exp_tide, tidal_string_with_an_incident_direction_is_the_common_sum) {
  test_channel(" TIDAL_CONSTITUENTS_BEGIN\n  CONSTITUENT M2 0.1 30\n  CONSTITUENT K1 0.05 200\n"
               "  INCIDENT_DIRECTION 300\n TIDAL_CONSTITUENTS_END\n");
  const tidal_bnd_type& r = bnd_def.tidalbnd(1);
  double worst = 0.0, spread = 0.0;
  test_steps(200, [&](int) {
    const double th = zefrin_def.timehrs, ty = th + zefrin_def.hrsofyear;
    for (int j = 1; j <= r.ncells; ++j)
      worst = std::max(worst, std::fabs(static_cast<double>(flow_def.eta(r.cells(j))) - tidal_level(r, j, th, ty)));
    spread = std::max(spread, std::fabs(static_cast<double>(flow_def.eta(r.cells(1)) - flow_def.eta(r.cells(3)))));
  });
  EXPECT_LE(worst, 1e-5);
  EXPECT_GT(spread, 1e-4);  // the incident direction lags the cells along the string
}

// label: simulation
TEST_F(test_exp_tide, tide_and_river_give_the_same_bits_with_1_and_4_threads) {
  auto run = [this](int threads) {
    test_reset_keeping_log();
    test_cart(40, 3, 500.0, 500.0, [](int, int) { return 10.0; });
    test_write("s.bid", test_bid_text({column(40, 3, 1), column(40, 3, 40)}));
    test_force_threads(threads);
    test_setup("HYDRO_TIMESTEP 20 sec\nDURATION_RUN 100 hrs\nDURATION_RAMP 1 hrs\nMANNINGS_N_CONSTANT 0.025\n"
               "BOUNDARY_BEGIN\n CELLSTRING s.bid 1\n HARMONIC_CONSTITUENTS_BEGIN\n  CONSTITUENT " + test_real9(m2) +
               " 0.5 0\n HARMONIC_CONSTITUENTS_END\nBOUNDARY_END\n"
               "BOUNDARY_BEGIN\n CELLSTRING s.bid 2\n FLUX_BEGIN\n  FLUX_VALUE 500\n  FLUX_UNITS m^3/s/boundary\n"
               " FLUX_END\nBOUNDARY_END\n");
    test_steps(1000);
    std::vector<float> s(flow_def.eta.begin(), flow_def.eta.end());
    s.insert(s.end(), exp_global_def.qx.begin(), exp_global_def.qx.end());
    s.insert(s.end(), exp_global_def.qy.begin(), exp_global_def.qy.end());
    return s;
  };
  const std::vector<float> one = run(1), four = run(4);
  EXPECT_EQ(one, four);
}

// A river channel under a tide, its bed sloping down to the sea and across the channel (which drives a
// cross flow), with friction, mixing and advection, laid along each side of the grid in turn (the grid
// turned by 0, 90, 180 and 270 degrees): the north and east boundary faces belong to ghost cells, the south
// and west ones to the boundary cells, and the four layouts must give one flow. Measured: 180 and 270
// degrees the same bits, 90 degrees 2.7e-7 m and 3e-7 m/s apart after 2 h. The scheme itself is not
// turned with the grid where its terms are one-sided: the Coriolis term takes the other discharge of the
// face's own cell and the eddy-viscosity models of shear the forward velocity differences (4e-4 and
// 2e-5 m/s apart here), so this channel has neither: a constant eddy viscosity and no rotation.
// label: simulation
TEST_F(test_exp_tide, river_and_tide_give_one_flow_on_every_side_of_the_grid) {
  constexpr int len = 24, wid = 3;
  // Cell (i, j) of each layout from the position along the channel from the river (a) and across it,
  // counted from its right bank (c); and the velocity along and across (to the left) from u and v.
  struct layout {
    int ni, nj;
    std::function<std::pair<int, int>(int, int)> cell;
    std::function<std::pair<double, double>(double, double)> flow;
  };
  const std::vector<layout> layouts = {
      {len, wid, [](int a, int c) { return std::pair{a, c}; }, [](double u, double v) { return std::pair{u, v}; }},
      {wid, len, [](int a, int c) { return std::pair{wid + 1 - c, a}; }, [](double u, double v) { return std::pair{v, -u}; }},
      {len, wid, [](int a, int c) { return std::pair{len + 1 - a, wid + 1 - c}; },
       [](double u, double v) { return std::pair{-u, -v}; }},
      {wid, len, [](int a, int c) { return std::pair{c, len + 1 - a}; }, [](double u, double v) { return std::pair{-v, u}; }}};
  std::vector<std::vector<double>> runs;
  for (const layout& l : layouts) {
    test_reset_keeping_log();
    std::vector<double> depth(static_cast<std::size_t>(l.ni * l.nj));
    std::vector<int> river, sea;
    for (int a = 1; a <= len; ++a)
      for (int c = 1; c <= wid; ++c) {
        const auto [i, j] = l.cell(a, c);
        depth[static_cast<std::size_t>((j - 1) * l.ni + i - 1)] = 5.0 + 3.0 * (a - 0.5) / len + 0.5 * (c - 1);
        if (a == 1) river.push_back((j - 1) * l.ni + i);
        if (a == len) sea.push_back((j - 1) * l.ni + i);
      }
    test_cart(l.ni, l.nj, 100.0, 100.0, [&](int i, int j) { return depth[static_cast<std::size_t>((j - 1) * l.ni + i - 1)]; });
    test_write("s.bid", test_bid_text({river, sea}));
    test_setup("HYDRO_TIMESTEP 5 sec\nDURATION_RUN 100 hrs\nDURATION_RAMP 0.5 hrs\nMANNINGS_N_CONSTANT 0.025\n"
               "TURBULENCE_MODEL CONSTANT\nEDDY_VISCOSITY_CONSTANT 0.5\n"
               "BOUNDARY_BEGIN\n CELLSTRING s.bid 1\n FLUX_BEGIN\n  FLUX_VALUE 900\n  FLUX_UNITS m^3/s/boundary\n"
               " FLUX_END\nBOUNDARY_END\n"
               "BOUNDARY_BEGIN\n CELLSTRING s.bid 2\n HARMONIC_CONSTITUENTS_BEGIN\n  CONSTITUENT " + test_real9(m2) +
               " 0.5 90\n HARMONIC_CONSTITUENTS_END\nBOUNDARY_END\n");
    test_steps(1440);
    std::vector<double> r;
    for (int a = 1; a <= len; ++a)
      for (int c = 1; c <= wid; ++c) {
        const auto [i, j] = l.cell(a, c);
        const int k = (j - 1) * l.ni + i;
        const auto [along, across] = l.flow(flow_def.u(k), flow_def.v(k));
        r.insert(r.end(), {static_cast<double>(flow_def.eta(k)), along, across});
      }
    runs.push_back(r);
  }
  const std::vector<double>& w = runs[0];
  // The flow is no trivial one: the river runs to the sea, and a cross flow runs near its head.
  std::printf("river cell: along %.4f m/s; the middle cell of the next row: across %.5f m/s\n", w[1], w[3 * (wid + 1) + 2]);
  EXPECT_GT(w[1], 0.3);
  EXPECT_GT(std::fabs(w[3 * (wid + 1) + 2]), 1e-3);
  for (std::size_t n = 1; n < runs.size(); ++n) {
    double de = 0.0, du = 0.0;
    for (std::size_t k = 0; k < w.size(); k += 3) {
      de = std::max(de, std::fabs(runs[n][k] - w[k]));
      du = std::max({du, std::fabs(runs[n][k + 1] - w[k + 1]), std::fabs(runs[n][k + 2] - w[k + 2])});
    }
    std::printf("turned by %zu degrees: levels %.2g m, velocities %.2g m/s apart\n", 90 * n, de, du);
    EXPECT_LE(de, 1e-6) << "turned by " << 90 * n;
    EXPECT_LE(du, 1e-6) << "turned by " << 90 * n;
  }
}

}  // namespace zefrin
