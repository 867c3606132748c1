// The coupling's point work: the wave fields of a flow step, the wave-grid filters, the not-a-number scan
// and the tide value.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "boundaries/bnd_apply.h"
#include "boundaries/bnd_def.h"
#include "flow/flow_def.h"
#include "geospatial/geo_def.h"
#include "main/zefrin_def.h"
#include "roller/rol_def.h"
#include "steering/flow_wavegrid_def.h"
#include "steering/steering.h"
#include "steering/wave_flowgrid_def.h"
#include "test_close.h"
#include "test_fixture.h"
#include "test_threads.h"

using namespace zefrin;

namespace {

class test_steer_fields : public test_in_folder {
 protected:
  test_steer_fields() : test_in_folder("zefrin_steer_fields_") {}

  // n active cells and no ghost cells, with the flow arrays the routines read.
  static void test_cells(int n) {
    geo_def.ncells = geo_def.ncellsD = n;
    geo_def.zb.allocate(n);
    flow_def_t& f = flow_def;
    for (array1<float>* a : {&f.h, &f.u, &f.v, &f.us, &f.vs}) a->allocate(n);
    f.iwet.allocate(n);
    f.iwet.fill(1);
  }
  static array2<float> test_field(int nx, int ny, float v) {
    array2<float> a("test.field");
    a.allocate(nx, ny);
    a.fill(v);
    return a;
  }
};

// ---- Wave fields of a flow step

TEST_F(test_steer_fields, wave_wetdry_caps_clears_and_measures) {
  test_cells(4);
  flow_def_t& f = flow_def;
  f.waveflux = true;
  geo_def.zb.fill(-5.0f);
  geo_def.zb(4) = 1.0f;  // dry land at the start: wetmask 0
  wave_flgrid_init();
  wave_flowgrid_def_t& w = wave_flowgrid_def;
  EXPECT_EQ(w.wetmask(4), 0.0f);
  for (int i = 1; i <= 4; ++i) {
    f.h(i) = 5.0f;
    w.Whgt(i) = 1.0f;
    w.Wper(i) = 8.0f;
    w.wunitx(i) = 1.0f;
    w.wavestrx(i) = w.wavestry(i) = 0.1f;
    f.u(i) = -1.0f;  // against the waves, which run along x
  }
  f.h(1) = 0.5f;
  f.iwet(2) = 0;
  wave_wetdry(f.us, f.vs);
  EXPECT_FLOAT_EQ(w.Whgt(1), 0.44f);
  EXPECT_EQ(w.Whgt(2), 0.0f);
  EXPECT_EQ(w.wavestrx(2), 0.0f);
  EXPECT_EQ(w.wavestry(2), 0.0f);
  EXPECT_EQ(f.us(2), 0.0f);
  EXPECT_FLOAT_EQ(w.Wlen(2), w.Wlen(3));  // still computed at a dry cell
  // The wave model's dispersion (g 9.806) on the current.
  EXPECT_TRUE(test_close(w.Wlen(3), 43.895, 0.002));
  const double c = w.Wlen(3) / 8.0;
  EXPECT_TRUE(test_close(f.us(3), 9.81 / 16.0 / (5.0 * c), 1e-7, 1e-6));
  EXPECT_EQ(f.vs(3), 0.0f);
  EXPECT_TRUE(test_close(w.Worb(3), 3.14159265 / (8.0 * std::sinh(2.0 * 3.14159265 * 5.0 / w.Wlen(3))), 1e-7, 1e-6));
  EXPECT_GT(w.Worbrep(3), 0.0f);
  // wetmask rises with iwet, and stays where a cell dries again.
  EXPECT_EQ(w.wetmask(4), 1.0f);
  EXPECT_EQ(w.wetmask(2), 1.0f);
  // A repeated step gives the same fields.
  const float h1 = w.Whgt(1), us3 = f.us(3);
  wave_wetdry(f.us, f.vs);
  EXPECT_EQ(w.Whgt(1), h1);
  EXPECT_EQ(f.us(3), us3);
}

TEST_F(test_steer_fields, wave_wetdry_gives_the_same_bits_at_1_and_4_threads) {
  const int n = 1000;
  std::vector<float> out[2];
  for (int t = 0; t < 2; ++t) {
    test_reset_keeping_log();
    test_cells(n);
    flow_def.waveflux = true;
    rol_def.calc_roller = rol_def.roller_mass_flux = true;
    geo_def.zb.fill(-2.0f);
    wave_flgrid_init();
    wave_flowgrid_def_t& w = wave_flowgrid_def;
    for (int i = 1; i <= n; ++i) {
      const auto x = static_cast<float>(i);
      flow_def.h(i) = 0.2f + 0.01f * x;
      flow_def.u(i) = 0.3f * std::sin(x);
      flow_def.v(i) = 0.2f * std::cos(x);
      flow_def.iwet(i) = i % 7 == 0 ? 0 : 1;
      w.Whgt(i) = 1.5f;
      w.Wper(i) = 4.0f + 0.01f * x;
      w.waveangle(i) = 0.001f * x;
      w.wunitx(i) = std::cos(w.waveangle(i));
      w.wunity(i) = std::sin(w.waveangle(i));
      w.Eroller(i) = 2.0f;
    }
    test_force_threads(t == 0 ? 1 : 4);
    wave_wetdry(flow_def.us, flow_def.vs);
    for (int i = 1; i <= n; ++i)
      for (float v : {w.Whgt(i), w.Wlen(i), w.Worb(i), w.Worbrep(i), flow_def.us(i), flow_def.vs(i), w.Eroller(i)})
        out[t].push_back(v);
  }
  test_force_threads(1);
  EXPECT_EQ(out[0], out[1]);
}

// ---- Wave-grid filters

TEST_F(test_steer_fields, wave_grid_filters) {
  // A spike of 6 in an interior cell: 2 there and 1 in each of its four neighbours.
  array2<float> f = test_field(5, 5, 0.0f);
  f(3, 3) = 6.0f;
  smooth_wavegrid_scal(f, 1, 0);
  EXPECT_FLOAT_EQ(f(3, 3), 2.0f);
  for (auto [i, j] : {std::pair{2, 3}, {4, 3}, {3, 2}, {3, 4}}) EXPECT_FLOAT_EQ(f(i, j), 1.0f);
  EXPECT_EQ(f(2, 2), 0.0f);
  // A corner a with neighbours p and q: (4a + p + q) / 6.
  array2<float> c = test_field(3, 3, 0.0f);
  c(1, 1) = 3.0f;
  c(2, 1) = 1.0f;
  c(1, 2) = 2.0f;
  smooth_wavegrid_scal(c, 1, 0);
  EXPECT_FLOAT_EQ(c(1, 1), (4.0f * 3.0f + 1.0f + 2.0f) / 6.0f);
  // Passes are Jacobi sweeps: two passes of the spike spread it two cells.
  array2<float> s = test_field(5, 5, 0.0f);
  s(3, 3) = 6.0f;
  smooth_wavegrid_scal(s, 2, 0);
  EXPECT_FLOAT_EQ(s(3, 5), 1.0f / 6.0f);
  // A constant stays in both modes and in the vector form; zero passes or an unknown mode change nothing.
  flow_def.hdry = 0.05f;
  flow_wavegrid_def.htotw = test_field(4, 3, 1.0f);
  flow_wavegrid_def.htotw(2, 2) = 0.0f;
  for (int mode : {0, 1}) {
    array2<float> k = test_field(4, 3, 2.5f);
    smooth_wavegrid_scal(k, 3, mode);
    for (int i = 1; i <= 4; ++i)
      for (int j = 1; j <= 3; ++j) EXPECT_FLOAT_EQ(k(i, j), 2.5f) << mode;
  }
  array2<float> vx = test_field(4, 3, 1.0f), vy = test_field(4, 3, -2.0f);
  smooth_wavegrid_vec(vx, vy, 2);
  EXPECT_FLOAT_EQ(vx(4, 3), 1.0f);
  EXPECT_FLOAT_EQ(vy(1, 1), -2.0f);
  array2<float> z = test_field(3, 3, 0.0f);
  z(2, 2) = 6.0f;
  smooth_wavegrid_scal(z, 0, 0);
  smooth_wavegrid_scal(z, 1, 2);
  EXPECT_EQ(z(2, 2), 6.0f);
}

TEST_F(test_steer_fields, dry_aware_filter_keeps_dry_cells_and_uses_the_own_value_for_dry_neighbours) {
  flow_def.hdry = 0.05f;
  flow_wavegrid_def.htotw = test_field(3, 3, 1.0f);
  flow_wavegrid_def.htotw(2, 2) = 0.05f;  // at the drying depth: dry
  array2<float> f = test_field(3, 3, 0.0f);
  f(2, 2) = 9.0f;   // dry: kept, and never seen by its wet neighbours
  f(1, 2) = 3.0f;   // wet, west of the dry cell
  smooth_wavegrid_scal(f, 1, 1);
  EXPECT_EQ(f(2, 2), 9.0f);
  // Cell (1, 2): own 3/3; east dry -> own 3/6; west beyond the edge -> own 3/6; north 0, south 0.
  EXPECT_FLOAT_EQ(f(1, 2), 1.0f + 0.5f + 0.5f);
  // Cell (2, 1): neighbours west 0, east 0, north dry -> own 0, south own 0.
  EXPECT_EQ(f(2, 1), 0.0f);
}

TEST_F(test_steer_fields, not_a_number_scan) {
  array2<float> f = test_field(3, 2, 1.5f);
  bool flag = true;
  check_wave_var(3, 2, f, "hgtw", flag);
  EXPECT_FALSE(flag);
  EXPECT_EQ(f(2, 2), 1.5f);
  EXPECT_EQ(test_take_log(), "");
  f(2, 1) = std::numeric_limits<float>::quiet_NaN();
  f(3, 2) = std::numeric_limits<float>::quiet_NaN();
  check_wave_var(3, 2, f, "hgtw", flag);
  EXPECT_TRUE(flag);
  EXPECT_EQ(f(2, 1), 0.0f);
  EXPECT_EQ(f(3, 2), 0.0f);
  EXPECT_EQ(test_take_log(), "hgtw(    2    1)=         NaN\nhgtw(    3    2)=         NaN\n");
}

// ---- Tide value

class test_steer_tide : public test_steer_fields {
 protected:
  // A string of n cells whose start level at cell j is 0.1 j.
  template <class R>
  static void test_string(R& r, int n) {
    r.ncells = n;
    r.wseini.allocate(n);
    for (int j = 1; j <= n; ++j) r.wseini(j) = 0.1f * static_cast<float>(j);
  }
  template <class R>
  static void test_series(R& r, int n, float level) {
    r.ntimes = 3;
    r.times.allocate(3);
    r.values.allocate(3, n);
    for (int k = 1; k <= 3; ++k) {
      r.times(k) = static_cast<float>(k - 1);
      for (int j = 1; j <= n; ++j) r.values(k, j) = level + static_cast<float>(j);  // cell j: level + j
    }
  }
  static void test_tidal(tidal_bnd_type& r, int n) {
    test_string(r, n);
    r.nconst = 1;
    r.tidal = false;  // harmonic: speed x t - phase
    for (array1<float>* a : {&r.amp, &r.speed, &r.phase, &r.nodfac, &r.eqarg}) a->allocate(1);
    r.amp(1) = 0.5f;
    r.speed(1) = 0.5f;
    r.phase(1) = 0.2f;
    r.wseoffset = 0.05f;
    r.cphase.allocate(n, 1);
    for (int j = 1; j <= n; ++j) r.cphase(j, 1) = 0.01f * static_cast<float>(j);
    for (array1<float>* a : {&r.dwse, &r.wsebnd}) a->allocate(n);
  }
  template <class R>
  static void test_tdb(R& r, int n) {
    test_string(r, n);
    r.nfound = 1;
    for (array1<float>* a : {&r.speed, &r.nodfac, &r.eqarg}) a->allocate(1);
    r.speed(1) = 0.5f;
    r.nodfac(1) = 1.0f;
    r.tdbamp.allocate(n, 1);
    r.tdbphase.allocate(n, 1);
    for (int j = 1; j <= n; ++j) {
      r.tdbamp(j, 1) = 0.3f * static_cast<float>(j);
      r.tdbphase(j, 1) = 0.1f;
    }
  }
};

TEST_F(test_steer_tide, one_string_of_each_kind) {
  bnd_def_t& b = bnd_def;
  const float t = 1.5f * 3600.0f;
  const float th = 1.5f;
  const double cos_tdb = std::cos(0.5 * th - 0.1);
  struct kind {
    std::string name;
    int cells;
    double forced;  // level at the middle cell at 1.5 h, ramp 1; NaN: not counted
  };
  // Middle cell: n / 2, at least 1. Series hold level + j at cell j, linear in time, so 1.5 h is exact. The
  // level is ramped once, nested strings' too (their evaluation ramps it).
  const std::vector<kind> kinds = {
      {"tidal", 5, 0.05 + 0.5 * std::cos(0.5 * 1.5 - 0.2 + 0.02)},
      {"single series", 5, 1.0 + 1.5 + 0.25},  // the string's series plus the offset 0.25
      {"single constant", 1, 0.7 + 0.25},
      {"multiple", 5, 1.5 + 2.0},
      {"multiple with velocity", 4, 1.5 + 2.0},
      {"nested", 5, -0.3},
      {"nested with velocity", 5, -0.3},
      {"tidal database", 5, 0.6 * cos_tdb},
      {"tidal database with velocity", 1, 0.3 * cos_tdb},
      {"flux", 5, std::nan("")},
      {"cross-shore", 5, std::nan("")},
  };
  for (const kind& k : kinds) {
    test_reset_keeping_log();
    if (k.name == "tidal") {
      b.ntidal = 1;
      b.tidalbnd.allocate(1);
      test_tidal(b.tidalbnd(1), k.cells);
    } else if (k.name.starts_with("single")) {
      b.nsinglewse = 1;
      b.singlewsebnd.allocate(1);
      singlewse_bnd_type& r = b.singlewsebnd(1);
      test_string(r, k.cells);
      r.wseoffset = 0.25f;
      r.wseconst = 0.7f;
      if (k.name == "single series") {
        r.ntimes = 3;
        r.times.allocate(3);
        r.values.allocate(3);
        for (int m = 1; m <= 3; ++m) {
          r.times(m) = static_cast<float>(m - 1);
          r.values(m) = 1.0f + static_cast<float>(m - 1);
        }
      }
    } else if (k.name == "multiple") {
      b.nmultiwse = 1;
      b.multiwsebnd.allocate(1);
      test_string(b.multiwsebnd(1), k.cells);
      test_series(b.multiwsebnd(1), k.cells, 0.0f);
      for (int m = 1; m <= 3; ++m)
        for (int j = 1; j <= k.cells; ++j) b.multiwsebnd(1).values(m, j) += static_cast<float>(m - 1);
    } else if (k.name == "multiple with velocity") {
      b.nmultiwsevel = 1;
      b.multiwsevelbnd.allocate(1);
      test_string(b.multiwsevelbnd(1), k.cells);
      test_series(b.multiwsevelbnd(1), k.cells, 0.0f);
      for (int m = 1; m <= 3; ++m)
        for (int j = 1; j <= k.cells; ++j) b.multiwsevelbnd(1).values(m, j) += static_cast<float>(m - 1);
    } else if (k.name.starts_with("nested")) {
      auto fill = [&](auto& r) {
        test_string(r, k.cells);
        r.wsebnd.allocate(k.cells);
        r.wsebnd(2) = -0.3f;
      };
      if (k.name == "nested") {
        b.nnestwse = 1;
        b.nestwsebnd.allocate(1);
        fill(b.nestwsebnd(1));
      } else {
        b.nnestwsevel = 1;
        b.nestwsevelbnd.allocate(1);
        fill(b.nestwsevelbnd(1));
      }
    } else if (k.name == "tidal database") {
      b.ntdbwse = 1;
      b.tdbwsebnd.allocate(1);
      test_tdb(b.tdbwsebnd(1), k.cells);
    } else if (k.name == "tidal database with velocity") {
      b.ntdbwsevel = 1;
      b.tdbwsevelbnd.allocate(1);
      test_tdb(b.tdbwsevelbnd(1), k.cells);
    } else if (k.name == "flux") {
      b.nflux = 1;
      b.fluxbnd.allocate(1);
      b.fluxbnd(1).ncells = k.cells;
    } else {
      b.nxshore = 1;
      b.xshorebnd.allocate(1);
      b.xshorebnd(1).ncells = k.cells;
    }
    const double start = 0.1 * std::max(k.cells / 2, 1);
    // A nested string's level comes from the boundary evaluation, which has ramped it from the start
    // level: set here as that evaluation leaves it at the ramp r, so that it is counted as it stands.
    auto ramp_to = [&](float r) {
      zefrin_def.ramp = r;
      const float v = static_cast<float>((1.0 - r) * start + r * k.forced);
      if (b.nnestwse == 1) b.nestwsebnd(1).wsebnd(2) = v;
      if (b.nnestwsevel == 1) b.nestwsevelbnd(1).wsebnd(2) = v;
    };
    float level = -1.0f;
    ramp_to(0.0f);
    tidevalue(t, level);
    EXPECT_TRUE(test_close(level, std::isnan(k.forced) ? 0.0 : start, 1e-6)) << k.name;
    ramp_to(1.0f);
    tidevalue(t, level);
    EXPECT_TRUE(test_close(level, std::isnan(k.forced) ? 0.0 : k.forced, 2e-6)) << k.name;
    ramp_to(0.25f);
    tidevalue(t, level);
    if (!std::isnan(k.forced)) {
      EXPECT_TRUE(test_close(level, 0.25 * k.forced + 0.75 * start, 2e-6)) << k.name;
    }
  }
}

TEST_F(test_steer_tide, means_the_strings_and_matches_the_boundary_evaluator) {
  bnd_def_t& b = bnd_def;
  float level = -1.0f;
  tidevalue(3600.0f, level);
  EXPECT_EQ(level, 0.0f);  // no string at all

  b.ntidal = 1;
  b.tidalbnd.allocate(1);
  test_tidal(b.tidalbnd(1), 5);
  b.tidalbnd(1).tidal = true;  // with nodal factors and equilibrium arguments, from 1 January
  b.tidalbnd(1).nodfac(1) = 0.9f;
  b.tidalbnd(1).eqarg(1) = 1.1f;
  b.tidalbnd(1).speed_dp.allocate(1);
  b.tidalbnd(1).speed_dp(1) = 0.5058680;
  b.tidalbnd(1).dwse(2) = 0.02f;
  zefrin_def.hrsofyear = 3000.0f;
  zefrin_def.ramp = 1.0f;
  const float t = 7.25f * 3600.0f;
  zefrin_def.timehrs = t / 3600.0f;
  bnd_eval_tidal();
  tidevalue(t, level);
  EXPECT_EQ(level, b.tidalbnd(1).wsebnd(2));

  // A second string: the mean of the two.
  b.nsinglewse = 1;
  b.singlewsebnd.allocate(1);
  test_string(b.singlewsebnd(1), 3);
  b.singlewsebnd(1).wseconst = 1.0f;
  float two = 0.0f;
  tidevalue(t, two);
  EXPECT_FLOAT_EQ(two, 0.5f * (b.tidalbnd(1).wsebnd(2) + 1.0f));
}

}  // namespace
