// Backward reflection: the reflected spectrum a wall sends back (coefficient squared, bins turned by twice
// the wall's orientation), the cap that keeps forward and reflected waves within the depth, and whole
// passes against a wall: the march back starts at the wall's column, the reflected waves carry 9 % of the
// energy that reached the wall, their stresses add to the forward ones, and the breaking results of the
// forward march come out unchanged.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "main/zefrin_def.h"
#include "test_wave_fixture.h"
#include "utilities/math_const.h"
#include "waves/wave_def.h"
#include "waves/wave_lib.h"

using namespace zefrin;

namespace {

class wave_backward : public test_wave_fixture {
 protected:
  // A column of jm rows with nd direction bins of width dth and one frequency.
  static void test_column(int jm, int nd, float dth) {
    wave_def_t& w = wave_def;
    wave_lib::allocate_grid(4, jm);
    wave_lib::march_allocate();
    w.sin_theta.allocate(wave_limits::mdir);
    w.cos_theta.allocate(wave_limits::mdir);
    w.imax = 4;
    w.jmax = jm;
    w.nfreq = 1;
    w.idir1 = 1;
    w.ndir = nd;
    w.dtheta = dth;
    for (int d = 1; d <= nd; ++d) {
      const float th = static_cast<float>(d) * dth - halfpi_f;
      w.sin_theta(d) = std::sin(th);
      w.cos_theta(d) = std::cos(th);
    }
    w.spec_bref.assign(static_cast<std::size_t>(wave_limits::mfreq) * wave_limits::mdir, 0.0f);
    w.bref_ang.assign(1, 0.0f);
    w.bref_coef.allocate(wave_limits::nbref);
  }
  static float& saved(int d) { return wave_def.spec_bref[static_cast<std::size_t>(d - 1)]; }

  // A pass of T 8 s, Hs 0.5 m along +x over 10 m of water, ni columns of 10 m and nj rows, the columns
  // after column wall dry; backward reflection with the coefficient 0.3 when iarkr is 1.
  void test_wall_pass(int ni, int nj, int wall, int iarkr, int ibk = brk_out_none) {
    std::string dep = std::to_string(ni) + " " + std::to_string(nj) + " 10 10\n";
    for (int j = 0; j < nj; ++j) {
      for (int i = 1; i <= ni; ++i) dep += i <= wall ? "10 " : "-1 ";
      dep += "\n";
    }
    test_write("w.dep", dep);
    std::remove("w.brk");
    test_write("w.sim", "ZEFRIN    0 0 0\nOPTS  w.opt\nDEP   w.dep\nSPEC  w.spc\nBREAK w.brk\n");
    test_write("w.opt", "1 !iprp\n1 !irs\n0 !akap\n0 !isolv\n1 !iproc\n" + std::to_string(iarkr) +
                            " !iarkr\n0.3 !arkr\n" + std::to_string(ibk) + " !ibre\n");
    // One frequency bin of energy at 0.125 Hz in the middle one of 35 bins of 5 degrees: Hs 0.5 m.
    const float density = 0.015625f / (0.01f * 3.1415927f / 36.0f);
    std::string spc = "3 35\n0.115 0.125 0.135\n1 0 0 0.125 0\n";
    for (int f = 1; f <= 3; ++f) {
      for (int d = 1; d <= 35; ++d) spc += f == 2 && d == 18 ? std::to_string(density) + " " : "0 ";
      spc += "\n";
    }
    test_write("w.spc", spc);
    zefrin_def.noptset = optset_wave_only;
    wave_def.simname = "w.sim";
    testing::internal::CaptureStdout();
    zefrin_wave();
    console = testing::internal::GetCapturedStdout();
  }
  static inline std::string console;
};

}  // namespace

// The reflected spectrum: coefficient 0.3 sends 9 % of each bin's energy; an orientation of 0 keeps every
// bin, +-30 degrees turns the bins by 12 of 5 degrees and what is turned past either end is lost; with bins
// wider than half a radian a remainder of at least 0.5 rad turns one bin further.
TEST_F(wave_backward, reflected_spectrum_turns_by_twice_the_orientation) {
  struct row {
    float ang;
    int nd;
    float dth;
    int shift;  // the bin d receives saved bin d + shift
  };
  const float five = 3.1415927f / 36.0f;
  const row rows[] = {{0.0f, 35, five, 0},   {30.0f, 35, five, 12}, {-30.0f, 35, five, -12},
                      {45.0f, 35, five, 18}, {45.0f, 5, 0.9f, 2},   {30.0f, 5, 0.9f, 1}};
  for (const row& r : rows) {
    test_column(3, r.nd, r.dth);
    wave_def_t& w = wave_def;
    for (int d = 1; d <= r.nd; ++d) saved(d) = static_cast<float>(d);
    for (int d = 1; d <= r.nd; ++d) w.ecol(2, 1, d) = -1.0f;  // what the injection leaves alone stays
    w.bref_ang[0] = r.ang;
    w.bref_coef(1) = 0.3f;
    wave_lib::backward_inject(2, 1);
    for (int d = 1; d <= r.nd; ++d) {
      const int from = d + r.shift;
      const float expect = from >= 1 && from <= r.nd ? 0.09f * static_cast<float>(from) : -1.0f;
      EXPECT_NEAR(w.ecol(2, 1, d), expect, 1e-5f) << "orientation " << r.ang << ", bin " << d;
    }
    EXPECT_EQ(w.ecol(1, 1, 1), 0.0f) << "other rows untouched";
  }
}

// Forward and reflected waves of a cell together stay within its depth: at a forward height equal to the
// depth nothing is reflected, below it the reflected energy fills the rest; the reflected direction is
// turned back into the forward axes.
TEST_F(wave_backward, reflected_energy_is_capped_by_the_depth_left) {
  test_column(3, 35, 3.1415927f / 36.0f);
  wave_def_t& w = wave_def;
  // Mirrored column 1 is forward column 4; the depths are mirrored, the forward heights are not.
  const int ib = 1, i = 4;
  w.fpeak.fill(0.125f);
  for (int j = 1; j <= 3; ++j) {
    w.dtot(ib, j) = 2.0f;
    w.dtot(i, j) = 50.0f;
    w.ecol(j, 1, 20) = 0.25f;  // H 2 m, 10 degrees off the march axis
    w.etot(j) = 0.25f;
    w.hgt_second(i, j) = -7.0f;
  }
  w.hgt_pass(i, 1) = 2.0f;  // breaking height already at the depth
  w.hgt_pass(i, 2) = 1.6f;
  w.hgt_pass(i, 3) = 0.5f;
  wave_lib::backward_rows(ib, i);
  EXPECT_EQ(w.etot(1), 0.0f);
  EXPECT_EQ(w.ecol(1, 1, 20), 0.0f);
  EXPECT_EQ(w.hgt_second(i, 1), -7.0f) << "no reflected wave written";
  EXPECT_NEAR(w.hgt_second(i, 2), 1.2f, 1e-5f) << "1.6^2 + 1.2^2 = 2^2";
  EXPECT_NEAR(w.ecol(2, 1, 20), 0.09f, 1e-6f);
  EXPECT_NEAR(w.hgt_second(i, 3), std::sqrt(4.0f - 0.25f), 1e-5f);
  EXPECT_NEAR(w.dir_second(i, 3), 170.0f, 1e-3f);
  EXPECT_NEAR(w.per_second(i, 3), 8.0f, 1e-5f);
  w.ecol(2, 1, 20) = 0.0f;
  w.ecol(2, 1, 16) = 0.01f;  // 10 degrees to the other side
  w.etot(2) = 0.01f;
  wave_lib::backward_rows(ib, i);
  EXPECT_NEAR(w.dir_second(i, 2), -170.0f, 1e-3f);
}

// A wall at column 30 of 100: the march back skips the 70 dry columns behind it and computes forward
// columns 30 down to 1. The reflected waves leave the wall with 9 % of the energy that reached it and their
// stresses add to the forward ones.
// label: simulation
TEST_F(wave_backward, wall_pass_reflects_from_the_wall_column_on) {
  const int ni = 100, nj = 60, wall = 30;
  test_wall_pass(ni, nj, wall, 0);
  const wave_def_t& w = wave_def;
  const long long fwd_columns = w.march_columns;
  array2<float> hf("test.hf"), sxx("test.sxx");
  for (array2<float>* a : {&hf, &sxx}) a->allocate(ni, nj);
  for (int j = 1; j <= nj; ++j) {
    for (int i = 1; i <= ni; ++i) {
      hf(i, j) = w.hgt_pass(i, j);
      sxx(i, j) = w.sxx(i, j);
      EXPECT_EQ(w.hgt_second(i, j), 0.0f);
    }
  }
  ASSERT_EQ(fwd_columns, ni / 2) << "the forward march ends half way, in the dry columns";

  test_wall_pass(ni, nj, wall, 1);
  EXPECT_NE(console.find("*** Backward Reflection Calculation ***\n"), std::string::npos) << console;
  EXPECT_NE(console.find("Calc. Backward Reflection at 51\n"), std::string::npos);
  EXPECT_NE(console.find("Calc. Backward Reflection at 76\n"), std::string::npos);
  EXPECT_EQ(w.march_columns - fwd_columns, wall) << "mirrored columns 71 to 100 only";
  for (int j = 1; j <= nj; ++j) {
    for (int i = 1; i <= ni; ++i) {
      EXPECT_EQ(w.hgt_pass(i, j), hf(i, j)) << "the forward heights stay";
      if (i > wall) {
        EXPECT_EQ(w.hgt_second(i, j), 0.0f);
      }
    }
  }
  // The middle rows, out of reach of the waves that the wall's end cells at the grid's sides reflect at
  // 60 degrees.
  for (int j = 30; j <= 31; ++j) {
    const float r = w.hgt_second(wall, j) / w.hgt_pass(wall, j);
    EXPECT_NEAR(r * r, 0.09f, 0.0005f) << "row " << j;
    EXPECT_NEAR(w.dir_second(wall, j), 180.0f, 0.01f);
    // Three columns seaward: the reflected stresses (energy ratio (Hr/H)^2) add to the forward ones.
    const int i = wall - 3;
    const float e = (w.hgt_second(i, j) / w.hgt_pass(i, j)) * (w.hgt_second(i, j) / w.hgt_pass(i, j));
    EXPECT_NEAR(e, 0.09f * (hf(wall, j) / hf(i, j)) * (hf(wall, j) / hf(i, j)), 0.002f);
    EXPECT_NEAR(w.sxx(i, j) / sxx(i, j) - 1.0f, e, 0.002f);
  }
  EXPECT_EQ(w.iarkr_on, 1);
  EXPECT_EQ(w.backward_on, 0);
  EXPECT_EQ(w.backward_done, 1);
}

// The march back exchanges the breaking results of each column it computes with its mirror column; the
// wall's 30 columns have only skipped mirror columns, so without the exchange back the flags set beside
// the dry cells would come out in the dry columns 71 to 74. Flags (ibk 1) and dissipations (ibk 2) of the
// breaking file are those of the pass without reflection.
TEST_F(wave_backward, breaking_results_come_out_where_the_forward_march_put_them) {
  for (int ibk = brk_out_flags; ibk <= brk_out_diss; ++ibk) {
    test_wall_pass(100, 6, 30, 0, ibk);
    const std::string forward = test_read("w.brk");
    test_wall_pass(100, 6, 30, 1, ibk);
    EXPECT_EQ(test_read("w.brk"), forward) << "ibk " << ibk;
    if (ibk == brk_out_flags) {
      EXPECT_NE(forward.find("    1"), std::string::npos) << "cells beside the dry cells break: " << forward;
    }
  }
}

// During the march back the depths are mirrored: the stresses of forward column i use the depths of
// the cell itself (mirror column imax + 1 - i), add the normal stresses and subtract the cross stress.
TEST_F(wave_backward, reflected_stresses_add_with_the_cells_own_depth) {
  test_column(3, 1, 0.1f);
  wave_def_t& w = wave_def;
  w.freq.allocate(wave_limits::mfreq);
  w.freq(1) = 0.1f;
  const float c = std::sqrt(0.5f);
  w.cos_theta(1) = c;  // 45 degrees in the mirrored axes
  w.sin_theta(1) = c;
  const int i = 3, mirror = w.imax + 1 - i;
  for (int j = 1; j <= 3; ++j) {
    w.dtot(mirror, j) = 10.0f;  // the cell's own depth
    w.dtot(i, j) = 0.0f;        // forward column 2, dry
    w.ecol(j, 1, 1) = 1.0f / 16.0f;
    w.wnum(j, 1, 1) = 0.0654f;  // T 10 s over 10 m
    w.sxx(i, j) = 1.0f;
    w.sxy(i, j) = 1.0f;
  }
  w.backward_on = 1;
  wave_lib::sxycalc(i);
  w.backward_on = 0;
  const float x = 2.0f * 0.0654f * 10.0f, n = (1.0f + x / std::sinh(x)) / 2.0f;
  const float e = 9.806f / 16.0f;
  EXPECT_NEAR(w.sxx(i, 2), 1.0f + e * (1.5f * n - 0.5f), 1e-4f);
  EXPECT_NEAR(w.sxy(i, 2), 1.0f - e * n * 0.5f, 1e-4f);
  EXPECT_EQ(w.sxx(i, 1), w.sxx(i, 2));
}
