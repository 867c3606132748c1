// Breakwater cells of an output column, against values worked by hand from the transmission rules:
// permeable and porous breakwaters (transmission from the seaward height, the cell width and the depth
// the breakwater stands in; the caps on a height that rose across the cell; t kept within 0.01..0.99),
// floating breakwaters (the energy passing under a pontoon at the wavenumber of the nearest frequency),
// the first local column, a turned grid, and the depth before the structure over two passes.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "main/zefrin_def.h"
#include "test_wave_fixture.h"
#include "waves/wave_column.h"
#include "waves/wave_def.h"
#include "waves/wave_lib.h"

using namespace zefrin;

namespace {

constexpr float pi_f = 3.14159265f;

class wave_breakwater : public test_wave_fixture {
 protected:
  void SetUp() override {
    test_wave_fixture::SetUp();
    zefrin_def.noptset = optset_wave_only;
  }

  // A local frame of imax x jmax cells, 10 m wide and 5 m deep; four frequencies (1/16 Hz steps, so the
  // distances below are exact) and three direction bins a quarter of pi apart.
  void column(int imax, int jmax) {
    wave_def_t& w = wave_def;
    wave_lib::allocate_grid(imax, jmax);
    wave_lib::march_allocate();
    w.freq.allocate(wave_limits::mfreq);
    w.imod = 0;
    w.imax = imax;
    w.jmax = jmax;
    w.nfreq = 4;
    const float f[4] = {0.0625f, 0.09375f, 0.15625f, 0.25f};
    for (int k = 1; k <= 4; ++k) w.freq(k) = f[k - 1];
    w.kfp = 4;
    w.idir1 = 1;
    w.ndir = 3;
    w.dtheta = 0.25f * pi_f;
    w.dx_loc.fill(10.0f);
    w.dy_loc.fill(10.0f);
    w.dtot.fill(5.0f);
  }

  // Cell j of the column holds height h, a quarter of its energy in another bin.
  static void height(int j, float h) {
    wave_def_t& w = wave_def;
    const float e = h * h / 16.0f;
    for (int d = 1; d <= 3; ++d)
      for (int k = 1; k <= 4; ++k) w.ecol(j, k, d) = 0.0f;
    w.ecol(j, 2, 2) = 0.75f * e;
    w.ecol(j, 3, 1) = 0.25f * e;
    w.etot(j) = e;
  }

  // Height of cell j, checking that its spectrum was scaled with its total.
  static float height_after(int j) {
    const wave_def_t& w = wave_def;
    EXPECT_NEAR(w.ecol(j, 2, 2), 0.75f * w.etot(j), 1.0e-6f * w.etot(j) + 1.0e-12f) << "row " << j;
    EXPECT_NEAR(w.ecol(j, 3, 1), 0.25f * w.etot(j), 1.0e-6f * w.etot(j) + 1.0e-12f) << "row " << j;
    return 4.0f * std::sqrt(w.etot(j));
  }

  static void breakwater(int i, int j, int kind, float value, float dep0) {
    wave_def_t& w = wave_def;
    w.bw_i.push_back(i);
    w.bw_j.push_back(j);
    w.bw_kind.push_back(kind);
    w.bw_val.push_back(value);
    w.bw_dep0.push_back(dep0);
  }
};

}  // namespace

TEST_F(wave_breakwater, permeable_and_porous_transmission) {
  // t = 0.64 (Hp/w)^0.31 + 0.4 max(0, d0)/(Hp + 0.01), within 0.01..0.99; with Hp 1 m, w 10 m and d0
  // 1.5 m (1 m at set-up plus the pass's 0.5 m): t = 0.313458 + 0.594059 = 0.907518. A height that rose
  // across the cell (r = H/(Hp + 0.01)) is capped at (Hp + 0.01)/sqrt(1.25) for kind 6 (r > 0.9) and
  // (Hp + 0.01)/sqrt(1.5) for kind 7 (r > 1.01), unless t H is lower still. At the shallow site (d0
  // 0.1175 m) t = 0.313458 + 0.046535 = 0.359993, below either cap just past its threshold; at the deep
  // site (d0 10 m) t is 0.99 and the cap holds.
  struct row {
    int kind, ii;
    float hp, h, dep0, eta, expect;
    const char* what;
  };
  const row rows[] = {
      {7, 3, 1.0f, 1.0f, 1.0f, 0.5f, 0.907518f, "kind 7, r 0.99: transmission"},
      {7, 3, 1.0f, 1.5f, 1.0f, 0.5f, 0.824662f, "kind 7, r 1.49: (Hp + 0.01)/sqrt(1.5)"},
      {6, 3, 1.0f, 1.0f, 1.0f, 0.5f, 0.903371f, "kind 6, r 0.99: (Hp + 0.01)/sqrt(1.25)"},
      {6, 3, 1.0f, 0.5f, 1.0f, 0.5f, 0.5f * 0.907518f, "kind 6, r 0.50: transmission"},
      {8, 3, 1.0f, 1.5f, 1.0f, 0.5f, 1.5f * 0.907518f, "kind 8: transmission, no cap"},
      {7, 3, 1.0f, 1.01f, 0.1175f, 0.0f, 1.01f * 0.359993f, "kind 7, shallow, r 1.00: t H"},
      {7, 3, 1.0f, 1.0302f, 0.1175f, 0.0f, 1.0302f * 0.359993f, "kind 7, shallow, r 1.02: t H, below the cap"},
      {6, 3, 1.0f, 0.8989f, 0.1175f, 0.0f, 0.8989f * 0.359993f, "kind 6, shallow, r 0.89: t H"},
      {6, 3, 1.0f, 0.9191f, 0.1175f, 0.0f, 0.9191f * 0.359993f, "kind 6, shallow, r 0.91: t H, below the cap"},
      {7, 3, 1.0f, 1.0302f, 10.0f, 0.0f, 0.824662f, "kind 7, deep, r 1.02: (Hp + 0.01)/sqrt(1.5)"},
      {7, 3, 0.5f, 0.2f, 10.0f, 0.0f, 0.2f * 0.99f, "t above 0.99"},
      {7, 3, 0.0f, 0.004f, -1.0f, 0.0f, 0.004f * 0.01f, "dry seaward cell, negative depth: t 0.01"},
      {7, 1, 1.0f, 1.5f, 1.0f, 0.5f, 0.824662f, "first column: the incident height is Hp"},
  };
  for (const row& r : rows) {
    wave_def = wave_def_t{};
    column(4, 3);
    wave_def_t& w = wave_def;
    breakwater(r.ii, 2, r.kind, 3.0f, r.dep0);
    breakwater(r.ii + 1, 3, 7, 3.0f, 1.0f);  // the next column: not this one's
    w.eta_in = r.eta;
    if (r.ii >= 2) {
      w.hgt_pass(r.ii - 1, 2) = r.hp;
    } else {
      w.hs_in = r.hp;
    }
    w.hgt_pass(r.ii, 2) = 7.0f;  // a value of the cell itself must not be read as the seaward one
    for (int j = 1; j <= 3; ++j) height(j, 1.0f);
    height(2, r.h);
    wave_lib::breakwater_column(r.ii);
    EXPECT_NEAR(height_after(2), r.expect, 2.0e-6f + 2.0e-6f * r.expect) << r.what;
    EXPECT_FLOAT_EQ(height_after(1), 1.0f) << r.what;
    EXPECT_FLOAT_EQ(height_after(3), 1.0f) << r.what;
    EXPECT_EQ(w.bw_acted, 0) << r.what;
    EXPECT_EQ(w.bw_dep0[0], r.dep0) << r.what;
  }
}

TEST_F(wave_breakwater, turned_grid_takes_the_row_width) {
  // Corner 1: grid cell (1, 4) of a 3 x 5 grid lies in local column 4, row 3 = 3 + 1 - 1, and the
  // breakwater's width along the march is the local row width, 20 m: t = 0.64 (1/20)^0.31 + 0.594059.
  column(5, 3);
  wave_def_t& w = wave_def;
  w.imod = 1;
  w.dy_loc(3) = 20.0f;
  w.eta_in = 0.5f;
  breakwater(1, 4, 7, 3.0f, 1.0f);
  for (int j = 1; j <= 3; ++j) {
    w.hgt_pass(3, j) = 1.0f;
    height(j, 1.0f);
  }
  wave_lib::breakwater_column(4);
  EXPECT_NEAR(height_after(3), 0.846908f, 2.0e-6f);
  EXPECT_FLOAT_EQ(height_after(1), 1.0f);
  EXPECT_FLOAT_EQ(height_after(2), 1.0f);
}

TEST_F(wave_breakwater, floating_breakwater_at_the_nearest_frequency) {
  // F = 1 + (k w sinh(min(kh, 10)) / cosh(min(k |h - draft|, 10)))^2 with w 10 m, h 5 m, draft 2 m.
  // Row 1: T 8 s, 1/T = 0.125 Hz lies as near to 0.09375 as to 0.15625: the first wins, k = |-0.1| in
  // the bin along the march (mean direction 0): F = 1.248497, H = 1/sqrt(F) = 0.894966.
  // Row 2: mean direction pi/2 takes the last bin (clamped), k = 3: kh is capped at 10, F = 6651.15.
  column(4, 3);
  wave_def_t& w = wave_def;
  breakwater(3, 1, 3, 2.0f, 0.0f);
  breakwater(3, 2, 3, 2.0f, 0.0f);
  w.wnum.fill(5.0f);
  for (int j = 1; j <= 3; ++j) {
    w.wnum(j, 2, 2) = -0.1f;
    w.wnum(j, 3, 2) = 0.2f;
    w.wnum(j, 2, 3) = 3.0f;
    w.per_wav(2, j) = 8.0f;
    w.hgt_pass(2, j) = 1.0f;
    height(j, 1.0f);
  }
  w.dirm(1) = 0.0f;
  w.dirm(2) = 0.5f * pi_f;
  wave_lib::breakwater_column(3);
  EXPECT_NEAR(height_after(1), 0.894966f, 2.0e-6f);
  EXPECT_NEAR(height_after(2), 0.0122617f, 1.0e-6f);
  EXPECT_FLOAT_EQ(height_after(3), 1.0f);
  EXPECT_EQ(w.bw_acted, 1);

  // In the first column the period is the pass's peak period: 6.4 s, 0.15625 Hz, k = 0.2: F = 4.931034.
  w.bw_acted = 0;
  w.bw_i.assign({1});
  w.bw_j.assign({1});
  w.tp_pass = 6.4f;
  height(1, 1.0f);
  wave_lib::breakwater_column(1);
  EXPECT_NEAR(height_after(1), 0.450330f, 2.0e-6f);
  EXPECT_EQ(w.bw_acted, 1);
}

TEST_F(wave_breakwater, depth_before_the_structure_is_that_of_set_up_in_every_pass) {
  // A kind-7 line in a cell 1 m deep (no water level at set-up): the depth before the structure is 1 m.
  // Two passes at a water level of 0.5 m each transmit the same share, d0 = 1.5 m: t = 0.907518.
  column(4, 3);
  wave_def_t& w = wave_def;
  w.dep_in.fill(1.0f);
  w.eta_grid.fill(0.0f);
  w.dx_wav.fill(10.0f);
  w.dy_wav.fill(10.0f);
  w.strucfile = "w.struct";
  test_write("w.struct", "1\n3 2 7 3.0\n");
  wave_lib::struct_read();
  ASSERT_EQ(w.bw_dep0.size(), 1u);
  for (int pass = 1; pass <= 2; ++pass) {
    w.eta_in = 0.5f;
    w.imod = 0;
    w.icol_struct = 10000;
    wave_lib::rotate_grid();
    wave_lib::cell_codes();
    EXPECT_EQ(w.bw_dep0[0], 1.0f) << "pass " << pass;
    EXPECT_FLOAT_EQ(w.dtot(3, 2), 3.5f) << "pass " << pass;
    for (int j = 1; j <= 3; ++j) {
      w.hgt_pass(2, j) = 1.0f;
      height(j, 1.0f);
    }
    wave_lib::breakwater_column(3);
    EXPECT_NEAR(height_after(2), 0.907518f, 2.0e-6f) << "pass " << pass;
  }
}
