// The local frame of a pass: the corner rule, the turned grid, and the cell codes, corner depths and
// column marks.
#include <gtest/gtest.h>

#include <utility>

#include "main/zefrin_def.h"
#include "test_wave_fixture.h"
#include "waves/wave_def.h"
#include "waves/wave_lib.h"

using namespace zefrin;

namespace {

class wave_local : public test_wave_fixture {
 protected:
  // A grid of ni x nj cells of depth 5 m; column widths 1, 2, ... and row widths 100, 200, ...
  void test_grid(int ni, int nj) {
    wave_lib::allocate_grid(ni, nj);
    for (int j = 1; j <= nj; ++j)
      for (int i = 1; i <= ni; ++i) wave_def.dep_in(i, j) = 5.0f;
    for (int i = 1; i <= ni; ++i) wave_def.dx_wav(i) = static_cast<float>(i);
    for (int j = 1; j <= nj; ++j) wave_def.dy_wav(j) = 100.0f * static_cast<float>(j);
  }
};

}  // namespace

TEST_F(wave_local, corner_rule_round_trip_and_overview_positions) {
  const int ni = 7, nj = 4;
  for (int imod = 0; imod <= 3; ++imod) {
    for (int j = 1; j <= nj; ++j) {
      for (int i = 1; i <= ni; ++i) {
        int il = 0, jl = 0, i2 = 0, j2 = 0;
        wave_lib::local_of(imod, ni, nj, i, j, il, jl);
        wave_lib::grid_of(imod, ni, nj, il, jl, i2, j2);
        EXPECT_EQ(i2, i) << imod;
        EXPECT_EQ(j2, j) << imod;
      }
    }
  }
  int il = 0, jl = 0;
  wave_lib::local_of(1, ni, nj, 2, 3, il, jl);  // (j, NI+1-i)
  EXPECT_EQ(il, 3);
  EXPECT_EQ(jl, 6);
  wave_lib::local_of(3, ni, nj, 2, 3, il, jl);  // (NJ+1-j, i)
  EXPECT_EQ(il, 2);
  EXPECT_EQ(jl, 2);
}

TEST_F(wave_local, lower_right_corner_turns_a_20_by_10_grid) {
  test_grid(20, 10);
  for (int i = 1; i <= 20; ++i) wave_def.dep_in(i, 1) = static_cast<float>(i);  // bottom row 1..20
  wave_def.imod = 1;
  wave_lib::rotate_grid();
  EXPECT_EQ(wave_def.NI, 10);
  EXPECT_EQ(wave_def.NJ, 20);
  EXPECT_FLOAT_EQ(wave_def.dx_loc(3), 300.0f);  // the grid's row widths
  EXPECT_FLOAT_EQ(wave_def.dy_loc(1), 20.0f);   // dx_wav(NI + 1 - 1)
  for (int jl = 1; jl <= 20; ++jl) EXPECT_FLOAT_EQ(wave_def.dtot(1, jl), static_cast<float>(21 - jl));
  wave_lib::turn_back();
  EXPECT_EQ(wave_def.NI, 20);
  EXPECT_EQ(wave_def.NJ, 10);
}

TEST_F(wave_local, wind_only_corner_choice) {
  struct row {
    float wind_dir;
    int imod;
  };
  const row rows[] = {{45.0f, 0}, {100.0f, 1}, {135.0f, 2}, {170.0f, 2}, {-170.0f, 2}, {-100.0f, 3}};
  for (const row& r : rows) {
    test_grid(6, 4);
    wave_def.ndir = 35;
    wave_def.nfreq = 3;
    wave_def.spec.allocate(wave_limits::mfreq, wave_limits::mdir);
    wave_def.dfreq.allocate(wave_limits::mfreq);
    wave_def.hs_in = 0.0f;
    wave_def.wind_speed = 8.0f;
    wave_def.wind_dir = r.wind_dir;
    wave_def.imod = 0;
    wave_def.iview_pass = view_pass_single;
    testing::internal::CaptureStdout();
    wave_lib::choose_corner();
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(wave_def.imod, r.imod) << r.wind_dir;
  }
}

TEST_F(wave_local, cell_codes_around_a_land_cell_and_depth_cleanup) {
  test_grid(10, 5);
  wave_def.dep_in(4, 3) = -1.0f;  // land
  wave_def.dep_in(7, 3) = 0.005f;  // too shallow to count as water
  wave_def.imod = 0;
  wave_lib::rotate_grid();
  wave_def.iactive.fill(1);
  wave_def.dmin_col.fill(999.0f);
  wave_def.icol_struct = 10000;
  wave_lib::cell_codes();
  const auto& c = wave_def.iactive;
  EXPECT_EQ(c(4, 3), 0);
  EXPECT_EQ(c(4, 2), 5);
  EXPECT_EQ(c(4, 4), 4);
  EXPECT_EQ(c(5, 3), 8);
  EXPECT_FLOAT_EQ(wave_def.dtot(7, 3), 0.0f);
  EXPECT_EQ(c(8, 3), 8);
  EXPECT_EQ(c(2, 1), 2);
  EXPECT_EQ(c(2, 5), 2);
  EXPECT_EQ(c(2, 3), 1);
  EXPECT_EQ(wave_def.icol_struct, 9999);
  // Columns 1..2 are uniform across the rows; the pair (3, 4) holds the land cell.
  EXPECT_EQ(wave_def.dvar_col(2), 0);
  EXPECT_EQ(wave_def.dvar_col(3), 1);
  EXPECT_EQ(wave_def.dvar_col(9), 1);
  EXPECT_FLOAT_EQ(wave_def.dtot2(4, 3), 0.25f * (5.0f + 5.0f + 5.0f - 2.0002f));
  EXPECT_FLOAT_EQ(wave_def.dmin_col(4), -2.0002f);
}

TEST_F(wave_local, dry_cells_above_below_and_before) {
  test_grid(6, 5);
  wave_def.imod = 0;
  wave_lib::rotate_grid();
  // Cells set dry after the clean-up, as a blocked cell or a mound would leave them.
  for (auto [i, j] : {std::pair{3, 2}, {3, 4}, {5, 2}, {5, 4}, {4, 3}}) wave_def.dtot(i, j) = 0.0f;
  wave_def.iactive.fill(1);
  wave_lib::cell_codes();
  EXPECT_EQ(wave_def.iactive(3, 3), 5);  // dry below and above: 5 wins over 4
  EXPECT_EQ(wave_def.iactive(5, 3), 7);  // and dry before it: 7 wins over 6
  EXPECT_EQ(wave_def.iactive(4, 4), 6);  // dry before it and below
  EXPECT_EQ(wave_def.iactive(6, 3), 1);
}

TEST_F(wave_local, coupled_levels_and_friction) {
  test_grid(3, 3);
  zefrin_def.noptset = optset_inline_waves;
  for (int j = 1; j <= 3; ++j)
    for (int i = 1; i <= 3; ++i) {
      wave_def.dep_wav(i, j) = 7.5f;
      wave_def.eta_wav(i, j) = 0.5f;
    }
  wave_def.eta_wav(2, 2) = -999.0f;  // no level from the flow
  wave_lib::pass_depth();
  EXPECT_FLOAT_EQ(wave_def.dep_in(2, 2), 7.5f);
  EXPECT_FLOAT_EQ(wave_def.dep_in(1, 1), 8.0f);

  // ibf 1, bf 0.02 and a 3 m incident height (0.06 > 0.05): the Manning form, 0.02^2 / 8^(1/3).
  wave_def.imod = 0;
  wave_def.eta_in = 0.0f;
  wave_lib::rotate_grid();
  wave_def.ibf = 1;
  wave_def.bf = 0.02f;
  wave_def.hs_in = 3.0f;
  testing::internal::CaptureStdout();
  wave_lib::fric_mud();
  EXPECT_NE(testing::internal::GetCapturedStdout().find("Use friction coef="), std::string::npos);
  EXPECT_EQ(wave_def.ibf, 3);
  EXPECT_FLOAT_EQ(wave_def.fric(1, 1), 0.0002f);

  // A zero coefficient in the file becomes 0.001; with imud = 1 the mud file is not read.
  test_write("fric.dat", "3 3\n0 0 0\n0 0 0\n0 0 0\n");
  test_write("mud.dat", "3 3\n1 1 1\n1 1 1\n1 1 1\n");
  wave_def.ibf = 1;
  wave_def.fric_on = true;
  wave_def.fricfile = "fric.dat";
  wave_def.mud_on = true;
  wave_def.mudfile = "mud.dat";
  wave_def.imud = 1;
  wave_lib::fric_mud();
  EXPECT_FLOAT_EQ(wave_def.fric(2, 2), 0.001f);
  EXPECT_FLOAT_EQ(wave_def.mud(2, 2), 0.0f);
  wave_def.imud = 0;
  wave_lib::fric_mud();
  EXPECT_FLOAT_EQ(wave_def.mud(2, 2), 1.0f);
}
