// The march and its outputs: radiation stresses and energy flux against Longuet-Higgins and Stewart's
// linear-theory values, the time-stamp records, the wave field file's layout (row order, 16 values a
// line, edit descriptors) for every origin corner, and the multi-column steps over deep water.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "main/zefrin_def.h"
#include "test_wave_fixture.h"
#include "waves/wave_column.h"
#include "waves/wave_def.h"
#include "waves/wave_lib.h"

using namespace zefrin;

namespace {

constexpr double g_wave = 9.806;

// The exact root of (omega - k U)^2 = g k tanh(k h) on the branch of waves travelling with the current
// (U along the waves), by bisection in double precision.
double test_doppler_k(double period, double h, double u) {
  const double omega = 2.0 * M_PI / period;
  auto f = [&](double k) {
    const double s = omega - k * u;
    return s * s - g_wave * k * std::tanh(k * h);
  };
  double lo = 1.0e-6, hi = 10.0;
  // On [lo, hi] the branch sigma > 0: the function falls through zero once.
  for (int it = 0; it < 200; ++it) {
    const double mid = 0.5 * (lo + hi);
    if (f(mid) > 0.0 && omega - mid * u > 0.0) lo = mid; else hi = mid;
  }
  return 0.5 * (lo + hi);
}

class wave_march : public test_wave_fixture {};

}  // namespace

TEST_F(wave_march, radiation_stress_of_a_long_crested_wave) {
  // Hs 1 m, T 10 s over 10 m, all energy in one bin travelling along the march: Sxx/rho = g m0 (2n - 1/2),
  // Syy/rho = g m0 (n - 1/2).
  wave_def_t& w = wave_def;
  wave_lib::allocate_grid(3, 3);
  wave_lib::march_allocate();
  w.freq.allocate(wave_limits::mfreq);
  w.cos_theta.allocate(wave_limits::mdir);
  w.sin_theta.allocate(wave_limits::mdir);
  w.nfreq = 1;
  w.idir1 = 1;
  w.ndir = 1;
  w.jmax = 3;
  w.freq(1) = 0.1f;
  w.cos_theta(1) = 1.0f;
  w.sin_theta(1) = 0.0f;
  const double k = test_doppler_k(10.0, 10.0, 0.0);
  const double m0 = 1.0 / 16.0;
  for (int j = 1; j <= 3; ++j) {
    w.dtot(2, j) = 10.0f;
    w.ecol(j, 1, 1) = static_cast<float>(m0);
    w.wnum(j, 1, 1) = static_cast<float>(k);
  }
  wave_lib::sxycalc(2);
  const double n = 0.5 * (1.0 + 2.0 * k * 10.0 / std::sinh(2.0 * k * 10.0));
  EXPECT_NEAR(g_wave * m0 * (2.0 * n - 0.5), 0.764, 0.001);
  EXPECT_NEAR(w.sxx(2, 2), 0.764, 0.01 * 0.764);
  EXPECT_NEAR(w.syy(2, 2), 0.229, 0.01 * 0.229);
  EXPECT_FLOAT_EQ(w.sxy(2, 2), 0.0f);
  EXPECT_EQ(w.sxx(2, 1), w.sxx(2, 2));  // edge rows repeat their neighbours
  EXPECT_EQ(w.syy(2, 3), w.syy(2, 2));
  // Energy flux: E cg g along the waves.
  wave_lib::dissip1(2);
  const double cgr = n * 2.0 * M_PI * 0.1 / k;
  EXPECT_NEAR(w.flux_x(2, 2), g_wave * m0 * cgr, 1.0e-3 * g_wave * m0 * cgr);
}

TEST_F(wave_march, stamp_records_of_the_result_files) {
  struct row {
    int date, index, isteer;
    const char* field;
    const char* wav;
  };
  const row rows[] = {{0, 45, 0, "      45", "       45"},
                      {20260101, 45, 0, "2026010100045", "2026010100045"},
                      {2026010, 12345, 0, " 202601012345", " 202601012345"},
                      {0, 45, 1, "      45", " 3"}};
  for (const row& r : rows) {
    wave_def.wave_date = r.date;
    wave_def.wave_index = r.index;
    wave_def.isteer = r.isteer;
    wave_def.iidate = 3;
    EXPECT_EQ(wave_lib::stamp_record(false), r.field) << r.date;
    EXPECT_EQ(wave_lib::stamp_record(true), r.wav) << r.date;
  }
}

// A 17 x 3 grid whose cell (I, J) holds height 0.1 I + 0.001 J, period 10 + 0.1 I and direction (grid
// axes) 10 J - I, stored in the local frame of each corner: every corner writes the same block.
TEST_F(wave_march, wave_field_block_in_grid_order_for_every_corner) {
  const int ni = 17, nj = 3;
  auto expected = [&]() {
    std::string s = "       7\n";
    char buf[32];
    for (int q = 0; q < 3; ++q) {
      for (int jg = nj; jg >= 1; --jg) {
        for (int ig = 1; ig <= ni; ++ig) {
          const float v = q == 0 ? 0.1f * static_cast<float>(ig) + 0.001f * static_cast<float>(jg)
                          : q == 1 ? 10.0f + 0.1f * static_cast<float>(ig)
                                   : 10.0f * static_cast<float>(jg) - static_cast<float>(ig);
          std::snprintf(buf, sizeof buf, q == 0 ? "%7.3f" : q == 1 ? "%5.1f" : "%6.1f", static_cast<double>(v));
          s += buf;
          if (ig == 16 || ig == ni) s += '\n';
        }
      }
    }
    return s;
  };
  for (int imod = 0; imod <= 3; ++imod) {
    wave_def = wave_def_t{};
    wave_def_t& w = wave_def;
    wave_lib::allocate_grid(ni, nj);
    wave_lib::march_allocate();
    w.imod = imod;
    w.turned = imod % 2 == 1;
    const int nil = w.turned ? nj : ni, njl = w.turned ? ni : nj;
    w.NI = nil;
    w.NJ = njl;
    w.imax = nil;
    w.jmax = njl;
    w.depmax = 5.0f;
    w.wave_index = 7;
    w.dvar_col.fill(1);  // depth varies: no alongshore fill
    for (int jg = 1; jg <= nj; ++jg) {
      for (int ig = 1; ig <= ni; ++ig) {
        // The overview's table of local positions.
        const int il[4] = {ig, jg, ni + 1 - ig, nj + 1 - jg};
        const int jl[4] = {jg, ni + 1 - ig, nj + 1 - jg, ig};
        const int a = il[imod], b = jl[imod];
        w.hgt_pass(a, b) = 0.1f * static_cast<float>(ig) + 0.001f * static_cast<float>(jg);
        w.per_wav(a, b) = 10.0f + 0.1f * static_cast<float>(ig);
        w.dir_wav(a, b) = 10.0f * static_cast<float>(jg) - static_cast<float>(ig) - 90.0f * static_cast<float>(imod);
      }
    }
    w.wave_out.reset(std::fopen("field.txt", "w"));
    wave_lib::outfile();
    w.wave_out.reset();
    EXPECT_EQ(test_read("field.txt"), expected()) << "imod " << imod;
    // The hand-over keeps the local frame; directions are in grid axes now.
    EXPECT_FLOAT_EQ(w.hgt_wav(1, 1), w.hgt_pass(1, 1));
  }
}

// Over water deeper than 25 m without wind one column computation covers at most 250 m of march (25
// columns of 10 m): on 60 columns the solver runs at columns 1, 26, 51 and 60, and the columns between
// hold energies on straight lines between the computed ones.
TEST_F(wave_march, deep_water_steps_and_their_interpolated_columns) {
  test_write("deep.sim", "ZEFRIN    0 0 0\nOPTS  deep.opt\nDEP   deep.dep\nSPEC  deep.spc\n");
  test_write("deep.opt", "1 !iprp\n1 !iproc\n");
  std::string dep = "60 3 10\n";
  for (int j = 0; j < 3; ++j) {
    for (int i = 1; i <= 60; ++i) dep += std::to_string(60.0 - 0.5 * (i - 1)) + " ";
    dep += "\n";
  }
  test_write("deep.dep", dep);
  test_write("deep.spc", "3 3\n0.09 0.1 0.11\n1 0 0 0.1 0\n0 0 0\n0 30 0\n0 0 0\n");
  zefrin_def.noptset = optset_wave_only;
  wave_def.simname = "deep.sim";
  testing::internal::CaptureStdout();
  zefrin_wave();
  const std::string out = testing::internal::GetCapturedStdout();
  ASSERT_NE(out.find("Column 60"), std::string::npos) << out;
  const wave_def_t& w = wave_def;
  EXPECT_EQ(w.march_columns, 4);
  auto e = [&w](int i) { return static_cast<double>(w.hgt_pass(i, 2)) * w.hgt_pass(i, 2); };
  ASSERT_GT(std::fabs(e(26) - e(1)), 1.0e-3 * e(1));  // the depth change shoals the waves
  for (int i = 2; i <= 25; ++i) EXPECT_NEAR((e(i) - e(1)) / (e(26) - e(1)), (i - 1) / 25.0, 1.0e-3) << i;
  for (int i = 52; i <= 59; ++i) EXPECT_NEAR((e(i) - e(51)) / (e(60) - e(51)), (i - 51) / 9.0, 1.0e-3) << i;
}

namespace {

// A one-bin column of heights H (etot = (H/4)^2) on a grid of ni x nj, depth 5 m everywhere, previous
// column heights hp; wind speed and direction of the pass.
void test_column(int ni, int nj, float wind, float wind_dir = 0.0f) {
  wave_def = wave_def_t{};
  wave_def_t& w = wave_def;
  wave_lib::allocate_grid(ni, nj);
  wave_lib::march_allocate();
  w.nfreq = w.ndir = w.idir1 = 1;
  w.imax = ni;
  w.jmax = nj;
  w.wind_speed = wind;
  w.wind_dir = wind_dir;
  w.dtot.fill(5.0f);
  w.iactive.fill(1);
  w.ibr_wav.fill(0);
  w.dx_loc.fill(10.0f);
  w.dmin_col.fill(999.0f);
  w.icol_struct = 9999;
}
void test_set(int j, float e) {
  wave_def.ecol(j, 1, 1) = e;
  wave_def.etot(j) = e;
}
float test_h(int j) { return 4.0f * std::sqrt(wave_def.etot(j)); }

}  // namespace

// The height limiters of a one-column step, cell by cell against hand values: the swell ramp (growth of
// 15 % or more over a previous height of at least 0.5 m is cut to sqrt 1.32 times it), the boundary
// column (without nesting, 1.2 times the incident height or more is cut to it), the wind ramp (growth of
// half or more is cut to sqrt 2 times the previous height; 0.5 m behind a dry cell, at least 0.012 m where
// the cell is 0.1 m deep or more). Wind 0.1 m/s is already wind.
TEST_F(wave_march, height_limiters_of_a_one_column_step) {
  struct row {
    const char* what;
    float wind;
    int i, ibnd;
    float h, hp, hlim, depth_behind, depth;
    double expected;
  };
  const row rows[] = {
      {"swell 20 %", 0.0f, 2, 0, 1.2f, 1.0f, 0, 5, 5, std::sqrt(1.32)},
      {"swell 14 %", 0.0f, 2, 0, 1.14f, 1.0f, 0, 5, 5, 1.14},
      {"swell low", 0.0f, 2, 0, 0.8f, 0.4f, 0, 5, 5, 0.8},
      {"swell in column 1", 0.0f, 1, 0, 3.0f, 1.0f, 1.0f, 5, 5, 3.0},
      {"boundary 30 %", 5.0f, 1, 0, 1.3f, 0, 1.0f, 5, 5, 1.0},
      {"boundary 19 %", 5.0f, 1, 0, 1.19f, 0, 1.0f, 5, 5, 1.19},
      {"boundary nested", 5.0f, 1, 1, 1.3f, 0, 1.0f, 5, 5, 1.3},
      {"wind doubles", 5.0f, 2, 0, 0.4f, 0.2f, 0, 5, 5, std::sqrt(2.0) * 0.2},
      {"wind 40 %", 5.0f, 2, 0, 0.28f, 0.2f, 0, 5, 5, 0.28},
      {"wind at 0.1 m/s", 0.1f, 2, 0, 0.4f, 0.2f, 0, 5, 5, std::sqrt(2.0) * 0.2},
      {"wind behind dry", 5.0f, 2, 0, 0.8f, 0.3f, 0, 0.005f, 5, std::sqrt(2.0) * 0.5},
      {"wind from calm", 5.0f, 2, 0, 0.03f, 0.005f, 0, 5, 5, std::sqrt(2.0) * 0.012},
      {"wind from calm, shallow", 5.0f, 2, 0, 0.03f, 0.005f, 0, 5, 0.05f, 0.03},
      {"wind behind dry, previous close", 5.0f, 2, 0, 0.8f, 0.7f, 0, 0.005f, 5, 0.8},
  };
  for (const row& r : rows) {
    test_column(4, 1, r.wind);
    wave_def_t& w = wave_def;
    w.ibnd = r.ibnd;
    w.hlim_col(1) = r.hlim;
    if (r.i >= 2) {
      w.hgt_pass(r.i - 1, 1) = r.hp;
      w.dtot(r.i - 1, 1) = r.depth_behind;
    }
    w.dtot(r.i, 1) = r.depth;
    test_set(1, (r.h / 4.0f) * (r.h / 4.0f));
    wave_lib::height_limiters(r.i);
    EXPECT_NEAR(test_h(1), r.expected, 2e-6 * std::max(1.0, r.expected)) << r.what;
    EXPECT_EQ(w.ecol(1, 1, 1), w.etot(1)) << r.what;  // the spectrum scaled with its total
  }
}

// The second view's lateral limiter (a = 1.02 + 0.001 W |sin dir| = 1.03 at 10 m/s across): a cell grows
// at most a over its neighbour on the side the waves come from, sweeping up for waves heading to +j and
// down for waves heading to -j; behind a dry cell a cell keeps at most (depth / 10)^2 of energy.
TEST_F(wave_march, lateral_growth_and_dry_behind_limiters) {
  const double a = 1.03;
  struct row {
    const char* what;
    float thpk, behind2;
    float e[3];
    double expected[3];
  };
  const row rows[] = {
      {"waves to +j", static_cast<float>(M_PI / 2), 5, {0.1f, 0.2f, 0.2f}, {0.1, 0.1 * a, 0.1 * a * a}},
      {"waves to -j", static_cast<float>(-M_PI / 2), 5, {0.2f, 0.2f, 0.1f}, {0.1 * a * a, 0.1 * a, 0.1}},
      {"growth below a", static_cast<float>(M_PI / 2), 5, {0.1f, 0.102f, 0.105f}, {0.1, 0.102, 0.105}},
      {"dry behind", 0.0f, 0.005f, {0.1f, 0.5f, 0.1f}, {0.1, 0.25, 0.1}},
  };
  for (const row& r : rows) {
    test_column(4, 3, 10.0f, static_cast<float>(M_PI / 2));
    wave_def_t& w = wave_def;
    for (int j = 1; j <= 3; ++j) {
      test_set(j, r.e[j - 1]);
      w.thpk(j) = r.thpk;
    }
    w.dtot(2, 2) = 5.0f;
    w.dtot(1, 2) = r.behind2;
    wave_lib::lateral_limiter(2);
    for (int j = 1; j <= 3; ++j) {
      EXPECT_NEAR(w.etot(j), r.expected[j - 1], 1e-6) << r.what << " " << j;
      EXPECT_EQ(w.ecol(j, 1, 1), w.etot(j)) << r.what << " " << j;
    }
  }
}

// Kind-2 cells beside a dry cell take their wet neighbour's spectrum (the right neighbour's when both
// sides are dry, the second test coming last); the edge cell takes its neighbour's wavenumbers and
// spectrum when their mean wavenumbers differ by more than 5 %.
TEST_F(wave_march, kind_2_and_edge_cell_copies) {
  for (const bool both : {false, true}) {
    test_column(4, 9, 0.0f);
    wave_def_t& w = wave_def;
    for (int j = 1; j <= 9; ++j) test_set(j, 0.1f * static_cast<float>(j));
    w.iactive(2, 5) = wave_cell::edge_open;
    w.iactive(2, 6) = wave_cell::dry;
    if (both) w.iactive(2, 4) = wave_cell::dry;
    wave_lib::kind2_cells(2);
    EXPECT_FLOAT_EQ(w.etot(5), both ? 0.6f : 0.4f);
    EXPECT_EQ(w.ecol(5, 1, 1), w.etot(5));
  }
  for (const float k1 : {1.0f, 1.04f}) {
    test_column(4, 3, 0.0f);
    wave_def_t& w = wave_def;
    test_set(1, 0.1f);
    test_set(2, 0.3f);
    w.wnum(1, 1, 1) = k1;
    w.wnum(2, 1, 1) = 1.06f;
    wave_lib::edge_cell();
    const bool copied = k1 == 1.0f;  // 5.7 % apart; 1.9 % apart stays
    EXPECT_EQ(w.wnum(1, 1, 1), copied ? 1.06f : k1);
    EXPECT_EQ(w.etot(1), copied ? 0.3f : 0.1f);
    EXPECT_EQ(w.ecol(1, 1, 1), w.etot(1));
  }
}

// The number of columns of the next step, as a table: over water of 25 m or more as far as the next
// shallow column, at most ten in wind, two or three at 10 m/s (by the column's least depth against 30 m),
// one below 20 m, in the first 20 columns at 10 m/s, and for good once a dry or breaking cell was met;
// never more than 250 m of march (25 columns of 10 m).
TEST_F(wave_march, step_choice_over_deep_water) {
  struct row {
    const char* what;
    float wind;
    int i;
    float dmin;
    int shallow_at;  // a column of 20 m at i + shallow_at, 0 none
    bool dry;
    int expected;
  };
  const row rows[] = {
      {"calm, 250 m", 0.0f, 1, 999, 0, false, 25},
      {"calm, shallow ahead", 0.0f, 1, 999, 5, false, 4},
      {"calm, shallow next but one", 0.0f, 1, 999, 2, false, 1},
      {"wind 5", 5.0f, 1, 999, 0, false, 10},
      {"wind 12, deep", 12.0f, 25, 40, 0, false, 3},
      {"wind 12, under 30 m", 12.0f, 25, 25, 0, false, 2},
      {"wind 12, shallow ahead, under 30 m", 12.0f, 25, 25, 2, false, 2},
      {"wind 12, under 20 m", 12.0f, 25, 15, 0, false, 1},
      {"wind 12, column 10", 12.0f, 10, 40, 0, false, 1},
      {"dry cell", 0.0f, 1, 999, 0, true, 1},
      {"last columns", 0.0f, 58, 999, 0, false, 2},
  };
  for (const row& r : rows) {
    test_column(60, 3, r.wind);
    wave_def_t& w = wave_def;
    w.dtot.fill(30.0f);
    w.dmin_col(r.i) = r.dmin;
    if (r.shallow_at > 0) w.dtot(r.i + r.shallow_at, 2) = 20.0f;
    if (r.dry) w.dtot(r.i, 2) = 0.005f;
    EXPECT_EQ(wave_lib::next_step(r.i), r.expected) << r.what;
    EXPECT_EQ(w.single_step, r.dry ? 1 : 0) << r.what;
    if (r.dry) {
      w.dtot(r.i, 2) = 30.0f;
      EXPECT_EQ(wave_lib::next_step(r.i), 1) << "latched";
    }
  }
}
