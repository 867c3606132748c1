// Wave set-up along the march, run-up, overtopping and flooding, bottom mounds, and the set-up results
// (run-up levels, the "setup.wav" block, the two-view merge). Expected values are worked by hand from the
// rules each test names.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>

#include "main/zefrin_def.h"
#include "test_wave_fixture.h"
#include "waves/wave_def.h"
#include "waves/wave_lib.h"

using namespace zefrin;

namespace {

class wave_setup : public test_wave_fixture {
 protected:
  // The fields of an ni x nj grid and of a march over it in the grid's own orientation; set-up on.
  static void allocate(int ni, int nj) {
    zefrin_def.noptset = optset_wave_only;
    wave_def_t& w = wave_def;
    wave_lib::allocate_grid(ni, nj);
    wave_lib::march_allocate();
    w.imax = ni;
    w.jmax = nj;
    w.imod = 0;
    w.irs = 2;
  }
  // ni x 5 cells of 10 m, every cell `depth` deep, no waves, no stresses, no run-up cells; set-up on.
  static void grid(int ni, float depth) {
    allocate(ni, 5);
    wave_def_t& w = wave_def;
    w.runup_i.clear();
    w.runup_j.clear();
    w.runup_elev.clear();
    w.depmax = 10.0f;
    w.hs_in = 1.0f;
    w.eta_in = 0.0f;
    w.tp_pass = 0.0f;
    w.nfreq = 1;
    w.idir1 = 1;
    w.ndir = 1;
    for (int i = 1; i <= ni; ++i) w.dx_loc(i) = 10.0f;
    for (int j = 1; j <= 5; ++j) w.dy_loc(j) = 10.0f;
    w.dtot.fill(0.0f);
    w.dtot2.fill(0.0f);
    w.iactive.fill(1);
    w.ibr_wav.fill(0);
    w.hgt_pass.fill(0.0f);
    w.sxx.fill(0.0f);
    w.sxy.fill(0.0f);
    w.rfac_col.fill(1.0f);
    for (int j = 1; j <= 5; ++j)
      for (int i = 1; i <= ni; ++i) w.dtot(i, j) = depth;
    wave_lib::setup_start();
  }
  // Run-up cells with the top `elev` in every row of column i, then the set-up's start again.
  static void run_up_column(int i, float elev) {
    wave_def_t& w = wave_def;
    for (int j = 1; j <= 5; ++j) {
      w.runup_i.push_back(i);
      w.runup_j.push_back(j);
      w.runup_elev.push_back(elev);
    }
    wave_lib::setup_start();
  }
  // A 4 x 3 grid in its own orientation with a depth file of 3 m and a land cell at (4, 1).
  static void results_grid(float hs0, float wlev) {
    allocate(4, 3);
    wave_def_t& w = wave_def;
    w.turned = false;
    w.kout = 0;
    w.iorvid = 0;
    w.irunup = 0;
    w.iview_pass = view_pass_single;
    w.isteer = 0;
    w.hs_in = hs0;
    w.eta_in = wlev;
    w.depfile = "r.dep";
    std::ofstream("r.dep") << "4 3 10 ignored\n3 3 3 3\n3 3 0.3 3\n3 3 3 -1\n";
    w.dtot.fill(3.0f);
    w.iactive.fill(1);
    w.ibr_wav.fill(0);
    w.hgt_wav.fill(0.0f);
    w.dir_wav.fill(10.0f);
    wave_lib::setup_start();
  }
  // Column i: every row the depth d, height h and breaking flag b.
  static void column(int i, float d, float h, int b = 0) {
    wave_def_t& w = wave_def;
    for (int j = 1; j <= 5; ++j) {
      w.dtot(i, j) = d;
      w.hgt_pass(i, j) = h;
      w.ibr_wav(i, j) = b;
    }
  }
};

}  // namespace

// The set-up of column 2 from column 1 (every row alike, so the lateral smoothing keeps the mean): the
// momentum balance moves the level by at most 1 mm, breaking cells follow a fifth of the depth decrease,
// capped at 1 cm where deeper than 2 m, a shoreline cell takes 0.085 of the two heights; then the mean
// with column 1, and a level above 1 cm with water ahead is halved and raised by 5 mm.
TEST_F(wave_setup, one_column_of_set_up) {
  struct test_case {
    const char* what;
    float d1, d2, d3, sxx2;  // depths of columns 1 to 3, Sxx of column 2 (column 1 has 0)
    int brk;
    float h1, h2, expect;
  };
  const test_case cases[] = {
      {"rising stress, clamped", 5.0f, 5.0f, 5.0f, 100.0f, 0, 0.0f, 0.0f, (0.002f - 0.001f + 0.002f) / 2.0f},
      {"falling stress, clamped", 5.0f, 5.0f, 5.0f, -100.0f, 0, 0.0f, 0.0f, (0.002f + 0.001f + 0.002f) / 2.0f},
      {"small stress change", 5.0f, 5.0f, 5.0f, 0.0025f, 0, 0.0f, 0.0f, (0.002f - 0.0005f + 0.002f) / 2.0f},
      {"breaking at 2 m", 3.0f, 2.0f, 1.0f, 0.0f, 1, 0.0f, 0.0f, (0.2f + 0.002f + 0.002f) / 2.0f / 2.0f + 0.005f},
      {"breaking deeper than 2 m", 5.0f, 2.5f, 1.0f, 0.0f, 1, 0.0f, 0.0f, (0.01f + 0.002f) / 2.0f},
      {"shoreline", 1.0f, 0.5f, 0.0f, 0.0f, 1, 0.6f, 0.4f, ((0.085f * 1.0f + 0.002f) / 2.0f + 0.002f) / 2.0f},
  };
  for (const test_case& c : cases) {
    grid(4, 1.0f);
    wave_def_t& w = wave_def;
    column(1, c.d1, c.h1);
    column(2, c.d2, c.h2, c.brk);
    column(3, c.d3, 0.0f);
    for (int j = 1; j <= 5; ++j) {
      w.setup_wav(1, j) = 0.002f;
      w.setup_wav(2, j) = 0.0f;
      w.sxx(2, j) = c.sxx2;
    }
    wave_lib::setup_column(2);
    EXPECT_NEAR(w.setup_wav(2, 3), c.expect, 2.0e-6f) << c.what;
    EXPECT_EQ(w.setup_wav(2, 1), w.setup_wav(2, 2)) << c.what;
  }
}

// Rows 1 and 5 are set only after the smoothing: rows 2 and 4 mix a zero into their mean.
TEST_F(wave_setup, edge_rows_follow_their_neighbours) {
  grid(4, 5.0f);
  wave_def_t& w = wave_def;
  for (int j = 1; j <= 5; ++j) w.sxx(2, j) = 100.0f;
  wave_lib::setup_column(2);
  EXPECT_NEAR(w.setup_wav(2, 3), -0.0005f, 1.0e-7f);
  EXPECT_NEAR(w.setup_wav(2, 2), -0.001f / 3.0f, 1.0e-7f);
  EXPECT_EQ(w.setup_wav(2, 1), w.setup_wav(2, 2));
  EXPECT_EQ(w.setup_wav(2, 5), w.setup_wav(2, 4));
}

// Run-up cells in column 3 behind a beach: the slope factor of each row is fixed once, by the slope of
// the two cells before the run-up cell.
TEST_F(wave_setup, slope_factor_of_the_run_up_rows) {
  struct test_case {
    float d1, expect;
  };
  // d2 = 0.5: slopes 0.1, 0.3, and a bed rising seaward.
  const test_case cases[] = {{1.5f, 34.0f * std::pow(0.1f, 2.8f) + 0.299f}, {3.5f, 0.99999f}, {0.3f, 0.99999f}};
  for (const test_case& c : cases) {
    grid(6, -2.0002f);
    wave_def_t& w = wave_def;
    run_up_column(3, 2.0f);
    column(1, c.d1, 0.5f);
    column(2, 0.5f, 0.5f);
    wave_lib::setup_column(2);
    EXPECT_NEAR(w.rfac_col(3), c.expect, 1.0e-6f) << c.d1;
    EXPECT_NEAR(34.0f * std::pow(0.1f, 2.8f) + 0.299f, 0.3528f, 1.0e-4f);
    // Fixed for the rest of the pass.
    column(1, 1.5f, 0.5f);
    wave_lib::setup_column(2);
    EXPECT_NEAR(w.rfac_col(3), c.expect, 1.0e-6f) << c.d1;
  }
}

// An overtopped run-up cell gets water and so do the dry cells behind it that lay as low, for at most 30
// columns; behind a land cell nothing floods; at the end of the grid the flooding stops.
TEST_F(wave_setup, overtopping_floods_at_most_30_columns_never_from_land) {
  struct test_case {
    int ni;
    float behind;  // depth of the cells behind the beach
    int flooded;   // columns from 4 on that take the run-up cell's depth
  };
  const test_case cases[] = {{40, 0.01f, 30}, {40, -2.0002f, 0}, {5, 0.01f, 2}};
  for (const test_case& c : cases) {
    grid(c.ni, c.behind);
    wave_def_t& w = wave_def;
    run_up_column(3, 0.0f);
    column(1, 1.0f, 0.5f);
    column(2, 0.5f, 0.5f);
    for (int j = 1; j <= 5; ++j) w.dtot(c.ni + 1, j) = 7.0f;  // beyond the grid
    wave_lib::setup_column(2);
    // q = (1.0 + 0 - 0 - 0) / 5 = 0.2 below Rlim (at least 1.5 x 0.307); 2 q > 0.001: overtopped, depth 0.2.
    for (int j = 1; j <= 5; ++j) {
      EXPECT_NEAR(w.dtot(3, j), 0.2f, 1.0e-6f) << c.ni << " " << c.behind;
      EXPECT_EQ(w.iactive(3, j), 1);
      int n = 0;
      for (int i = 4; i <= c.ni; ++i) n += std::fabs(w.dtot(i, j) - 0.2f) < 1.0e-6f ? 1 : 0;
      EXPECT_EQ(n, c.flooded) << c.ni << " " << c.behind << " row " << j;
      if (c.flooded == 30) {
        EXPECT_NEAR(w.dtot(33, j), 0.2f, 1.0e-6f);
        EXPECT_EQ(w.dtot(34, j), 0.01f);
      }
      EXPECT_EQ(w.dtot(c.ni + 1, j), 7.0f);
      // The first flooded column halves the level of the run-up row: 0.1 after flooding, 0.2 without.
      EXPECT_NEAR(w.setup_wav(2, j), c.flooded > 0 ? 0.1f : 0.2f, 1.0e-6f);
    }
  }
}

// A run-up level above the limit Rlim = max(hs1, min(1.5 hs2, 2.3 hq)) x slope factor: no overtopping, the
// level is the mean with the column before.
TEST_F(wave_setup, run_up_above_the_limit_does_not_overtop) {
  grid(6, 0.01f);
  wave_def_t& w = wave_def;
  w.hs_in = 0.1f;  // hq = hs1 = hs2 = 0.1: Rlim = max(0.1, min(0.15, 0.23)) = 0.15 (the next cell is not dry)
  run_up_column(3, 0.0f);
  column(1, 1.0f, 0.5f);
  column(2, 0.5f, 0.5f);
  wave_lib::setup_column(2);
  for (int j = 1; j <= 5; ++j) {
    EXPECT_NEAR(w.setup_wav(2, j), 0.1f, 1.0e-6f);
    EXPECT_EQ(w.dtot(3, j), 0.01f);
  }
}

// Bottom mounds of column 3 under the waves of column 2: a dry crest takes 0.89 H (kind 4) or 0.73 H (kind
// 5) plus its submergence; a wet crest gains half the height, limited by the depth, and so does the cell
// behind when the water level does not fall over the mound; dry cells behind flood to 0.38 H or 0.27 H.
TEST_F(wave_setup, bottom_mounds_raise_the_depth_behind_them) {
  struct test_case {
    int kind;
    float crest_depth, sub, set_up;
    int flag;
    float mound, behind, x;  // depths of columns 3 and 4 afterwards, corner depth of column 3
  };
  const float h = 1.0f;
  const test_case cases[] = {
      {4, 0.01f, -0.2f, 0.05f, 0, 0.74f, 0.38f, (0.74f + 0.01f) / 2.0f},
      {5, 0.01f, -0.2f, 0.0f, 0, 0.53f, 0.27f, (0.53f + 0.01f) / 2.0f},
      // Below 1 cm: H / 5 (kind 4) or H / 20 (kind 5) over r = |s| / (H + 0.01); the flooding follows it.
      {4, 0.01f, -1.0f, 0.0f, 0, 0.202f, 0.202f, (0.202f + 0.01f) / 2.0f},
      {5, 0.01f, -3.0f, 0.0f, 0, 0.05f / 3.0f * 1.01f, 0.05f / 3.0f * 1.01f, (0.05f / 3.0f * 1.01f + 0.01f) / 2.0f},
      {4, 1.0f, 0.0f, 0.0f, 0, 1.0f + 0.5f * 0.5f, 1.25f, 1.25f},
      {4, 1.0f, 0.0f, 0.0f, 1, 1.25f, 1.0f, 1.125f},
  };
  for (const test_case& c : cases) {
    grid(8, 0.01f);
    wave_def_t& w = wave_def;
    w.irs = 1;
    w.mound_i = {3};
    w.mound_j = {3};
    w.mound_kind = {c.kind};
    w.mound_sub = {c.sub};
    w.mound_flag = {c.flag};
    wave_lib::setup_start();
    column(2, 2.0f, h);
    w.dtot(3, 3) = c.crest_depth;
    if (c.crest_depth > 0.01f) w.dtot(4, 3) = 1.0f;
    w.setup_wav(2, 3) = c.set_up;
    wave_lib::mound_overtopping(2);
    EXPECT_NEAR(w.dtot(3, 3), c.mound, 1.0e-5f) << c.kind << " " << c.sub;
    EXPECT_NEAR(w.dtot(4, 3), c.behind, 1.0e-5f) << c.kind << " " << c.sub;
    EXPECT_NEAR(w.dtot2(3, 3), c.x, 1.0e-5f);
    EXPECT_NEAR(w.dtot2(3, 4), c.x, 1.0e-5f);
    EXPECT_EQ(w.dtot(3, 2), 0.01f);  // other rows untouched
  }
}

// Flooding behind a mound stops at the first cell that is not dry, after 30 cells, and at the grid's end; a
// mound in the last column compares with itself and leaves the column beyond the grid alone.
TEST_F(wave_setup, mound_flooding_is_bounded) {
  for (const int ni : {40, 6, 3}) {
    grid(ni, 0.01f);
    wave_def_t& w = wave_def;
    w.mound_i = {ni == 3 ? 3 : 2};
    w.mound_j = {2};
    w.mound_kind = {4};
    w.mound_sub = {0.5f};
    w.mound_flag = {0};
    wave_lib::setup_start();
    const int ii = w.mound_i[0] - 1;
    column(ii, 2.0f, 1.0f);
    for (int j = 1; j <= 5; ++j) w.dtot(ni + 1, j) = 7.0f;
    wave_lib::mound_overtopping(ii);
    int n = 0;
    for (int i = ii + 2; i <= ni; ++i) n += w.dtot(i, 2) == 0.38f ? 1 : 0;
    EXPECT_EQ(n, std::min(30, std::max(0, ni - ii - 1))) << ni;
    EXPECT_EQ(w.dtot(ni + 1, 2), 7.0f) << ni;
    EXPECT_NEAR(w.dtot(ii + 1, 2), 0.89f + 0.5f, 1.0e-6f) << ni;
  }
}

// With irs below 2 a whole march leaves no set-up, but waves over a dry mound crest still give it water.
TEST_F(wave_setup, march_without_set_up_still_overtops_mounds) {
  test_write("m.sim", "ZEFRIN    0 0 0\nOPTS  m.opt\nDEP   m.dep\nSPEC  m.spc\nSTRUC m.str\n");
  test_write("m.opt", "1 !iprp\n1 !irs\n1 !iproc\n");
  std::string dep = "8 3 10\n";
  for (int j = 0; j < 3; ++j) dep += "3 3 3 3 3 3 3 3\n";
  test_write("m.dep", dep);
  test_write("m.spc", "3 3\n0.09 0.1 0.11\n1 0 0 0.1 0\n0 0 0\n0 30 0\n0 0 0\n");
  test_write("m.str", "1\n4 2 4 0.2\n");  // crest 0.2 m above the water
  zefrin_def.noptset = optset_wave_only;
  wave_def.simname = "m.sim";
  testing::internal::CaptureStdout();
  zefrin_wave();
  testing::internal::GetCapturedStdout();
  const wave_def_t& w = wave_def;
  ASSERT_EQ(w.mound_i.size(), 1u);
  for (int j = 1; j <= 3; ++j)
    for (int i = 1; i <= 8; ++i) EXPECT_EQ(w.setup_wav(i, j), 0.0f);
  // 0.89 H - 0.2 with the height of the column before.
  EXPECT_NEAR(w.dtot(4, 2), 0.89f * w.hgt_pass(3, 2) - 0.2f, 1.0e-5f);
  EXPECT_GT(w.dtot(4, 2), 0.1f);
}

// The run-up levels and the "setup.wav" block of a hand-worked 4 x 3 grid (water level 0.1 m, Hs 2 m):
//  (2,2) interior, set-up 0.2, H 0.1: run-up max(2.5 x 0.2, 0.05 + 0.2) = 0.5, plus the water level;
//  (3,2) no set-up, H 0.5 over 0.3 m: set-up and depth H/2, run-up 0.5, plus the water level;
//  (2,1) first row, set-up 0.1, H 0.1, neighbours without set-up: max(0.25, 0.15) = 0.25 (+ 0.1);
//  (4,1) land 1 m high under 0.5 m of water: set-up 0.5 + 1 - 0.1 = 1.4, no run-up;
//  (1,3) set-down 0.2 under H 0.2: run-up -0.1, so no water level; its direction is turned back.
// Stamp: date 0 and index 45 as 0 in 7 columns and 45 in 6.
TEST_F(wave_setup, run_up_levels_and_the_setup_wav_block) {
  results_grid(2.0f, 0.1f);
  wave_def_t& w = wave_def;
  w.wave_date = 0;
  w.wave_index = 45;
  w.setup_wav(2, 2) = 0.2f;
  w.hgt_wav(2, 2) = 0.1f;
  w.hgt_wav(3, 2) = 0.5f;
  w.dtot(3, 2) = 0.3f;
  w.setup_wav(2, 1) = 0.1f;
  w.hgt_wav(2, 1) = 0.1f;
  w.dtot(4, 1) = 0.5f;
  w.setup_wav(1, 3) = -0.2f;
  w.hgt_wav(1, 3) = 0.2f;
  w.setup_out.reset(std::fopen("setup.wav", "w"));
  wave_lib::setup_results();
  wave_lib::setup_block();
  w.setup_out.reset();
  EXPECT_NEAR(w.dtot(3, 2), 0.25f, 1.0e-6f);
  EXPECT_EQ(test_read("setup.wav"),
            "      0    45\n"
            " -0.200  0.000  0.000  0.000\n"
            "  0.000  0.300  0.350  0.000\n"
            "  0.000  0.200  0.000  1.400\n"
            "  -0.1000   0.0000   0.0000   0.0000\n"
            "   0.0000   0.6000   0.6000   0.0000\n"
            "   0.0000   0.3500   0.0000   0.0000\n"
            " -170.   10.   10.   10.\n"
            "   10.   10.   10.   10.\n"
            "   10.   10.   10.   10.\n");
}

// Without set-up (irs 1) the run-up level is the height's half plus the water level, unless irunup is 2;
// no block is written.
TEST_F(wave_setup, run_up_levels_without_set_up) {
  for (const int irunup : {0, 2}) {
    results_grid(2.0f, 0.1f);
    wave_def_t& w = wave_def;
    w.irs = 1;
    w.irunup = irunup;
    w.hgt_wav.fill(0.4f);
    w.setup_out.reset(std::fopen("setup.wav", "w"));
    wave_lib::setup_results();
    wave_lib::setup_block();
    w.setup_out.reset();
    EXPECT_EQ(test_read("setup.wav"), "");
    for (int j = 1; j <= 3; ++j)
      for (int i = 1; i <= 4; ++i) EXPECT_FLOAT_EQ(w.runup_wav(i, j), irunup == 2 ? 0.2f : 0.3f);
  }
}

// Two views: the first leaves its set-up, run-up and breaking flags in "setup.dat" from its far corner;
// the second, turned by half a turn, keeps the larger of each cell and takes the first view's stamp.
TEST_F(wave_setup, second_view_merges_the_first) {
  results_grid(1.0f, 0.0f);
  std::ofstream("r.dep") << "4 3 10\n3 3 3 3\n3 3 3 3\n3 3 3 3\n";  // no land
  wave_def_t& w = wave_def;
  w.iview_pass = view_pass_first;
  w.wave_date = 5;
  w.wave_index = 1230;
  for (int j = 1; j <= 3; ++j)
    for (int i = 1; i <= 4; ++i) {
      w.setup_wav(i, j) = 0.01f * static_cast<float>(i + 4 * j);
      w.hgt_wav(i, j) = 0.1f * static_cast<float>(i);
      w.ibr_wav(i, j) = (i + j) % 2;
    }
  wave_lib::setup_results();
  array2<float> s1, r1;
  array2<int> b1;
  s1 = w.setup_wav;
  r1 = w.runup_wav;
  b1 = w.ibr_wav;
  results_grid(1.0f, 0.0f);
  std::ofstream("r.dep") << "4 3 10\n3 3 3 3\n3 3 3 3\n3 3 3 3\n";
  w.iview_pass = view_pass_second;
  w.wave_index = 7;
  w.setup_wav(1, 1) = 1.0f;  // larger than the first view's
  w.hgt_wav(1, 1) = 2.0f;
  wave_lib::setup_results();
  EXPECT_EQ(w.wave_index, 1230);
  EXPECT_EQ(w.wave_date, 0);
  for (int j = 1; j <= 3; ++j)
    for (int i = 1; i <= 4; ++i) {
      const int mi = 5 - i, mj = 4 - j;
      if (i == 1 && j == 1) {
        EXPECT_FLOAT_EQ(w.setup_wav(i, j), 1.0f);
        continue;
      }
      EXPECT_NEAR(w.setup_wav(i, j), s1(mi, mj), 5.0e-4f) << i << " " << j;
      EXPECT_NEAR(w.runup_wav(i, j), r1(mi, mj), 5.0e-5f) << i << " " << j;
      EXPECT_EQ(w.ibr_wav(i, j), b1(mi, mj)) << i << " " << j;
    }
}

// Run-up at the grid's last column: the smoothing after run-up of the last column (which the march runs on
// the strength of the column before) leaves the column beyond the grid alone.
TEST_F(wave_setup, smoothing_after_run_up_stops_at_the_last_column) {
  grid(4, 0.01f);
  wave_def_t& w = wave_def;
  run_up_column(4, 0.0f);
  column(2, 1.0f, 0.5f);
  column(3, 0.5f, 0.5f);
  for (int j = 1; j <= 5; ++j) w.dtot(5, j) = 7.0f;
  w.dtot(5, 3) = 0.0f;
  wave_lib::setup_column(3);
  ASSERT_TRUE(w.runup_done);
  EXPECT_NEAR(w.dtot(4, 3), 0.2f, 1.0e-6f);  // overtopped, nothing further to flood
  wave_lib::setup_column(4);
  for (int j = 1; j <= 5; ++j) EXPECT_EQ(w.dtot(5, j), j == 3 ? 0.0f : 7.0f);
  EXPECT_EQ(w.iactive(5, 3), 1);
}
