// The wave forcing from the radiation-stress gradients: uniform stresses give none, a linear stress the
// same gradient at the ends as inside, forcing beside dry land is capped by the cell diagonal shared among
// the dry neighbours, and two views of one uniform forcing cancel. The surface roller against values
// worked by hand.
#include <gtest/gtest.h>

#include <cmath>

#include "main/zefrin_def.h"
#include "test_wave_fixture.h"
#include "waves/wave_def.h"
#include "waves/wave_lib.h"

using namespace zefrin;

namespace {

class wave_rstress : public test_wave_fixture {
 protected:
  // 6 x 5 cells of 10 m, 5 m deep; Sxx = a x + b, Syy = Sxy = c.
  void grid(float a, float b, float c) {
    wave_def_t& w = wave_def;
    wave_lib::allocate_grid(6, 5);
    wave_lib::march_allocate();
    w.imax = 6;
    w.jmax = 5;
    for (int i = 1; i <= 6; ++i) w.dx_loc(i) = 10.0f;
    for (int j = 1; j <= 5; ++j) w.dy_loc(j) = 10.0f;
    for (int j = 1; j <= 5; ++j)
      for (int i = 1; i <= 6; ++i) {
        w.dtot(i, j) = 5.0f;
        w.sxx(i, j) = a * 10.0f * static_cast<float>(i) + b;
        w.syy(i, j) = c;
        w.sxy(i, j) = c;
      }
  }
};

}  // namespace

TEST_F(wave_rstress, uniform_and_linear_stresses) {
  wave_def_t& w = wave_def;
  grid(0.0f, 3.0f, 2.0f);
  wave_lib::rstress();
  for (int j = 1; j <= 5; ++j)
    for (int i = 1; i <= 6; ++i) {
      EXPECT_EQ(w.fx_wav(i, j), 0.0f);
      EXPECT_EQ(w.fy_wav(i, j), 0.0f);
    }
  grid(0.2f, 1.0f, 0.0f);
  wave_lib::rstress();
  for (int j = 1; j <= 5; ++j)
    for (int i = 1; i <= 6; ++i) EXPECT_NEAR(w.fx_wav(i, j), -0.2f, 1.0e-5f) << i << " " << j;
}

TEST_F(wave_rstress, capped_beside_dry_land) {
  wave_def_t& w = wave_def;
  grid(0.2f, 1.0f, 0.0f);
  w.dtot(4, 3) = -2.0f;  // dry
  w.dtot(5, 4) = 0.0f;   // dry: depth 0 counts
  w.dtot(2, 2) = 0.005f;  // too shallow for forcing, but not dry for its neighbours
  wave_lib::rstress();
  const float cap = 0.0005f * std::sqrt(200.0f);
  EXPECT_NEAR(w.fx_wav(3, 3), -cap, 1.0e-6f);       // one dry side
  EXPECT_NEAR(w.fx_wav(4, 4), -cap / 2.0f, 1.0e-6f);  // two dry sides
  EXPECT_NEAR(w.fx_wav(3, 2), -cap, 1.0e-6f);       // no dry side, one dry corner
  EXPECT_EQ(w.fx_wav(4, 3), 0.0f);
  EXPECT_EQ(w.fx_wav(2, 2), 0.0f);
  EXPECT_NEAR(w.fx_wav(1, 2), -0.2f, 1.0e-5f);  // beside the shallow cell: not capped
}

TEST_F(wave_rstress, two_views_of_one_uniform_forcing_cancel) {
  wave_def_t& w = wave_def;
  grid(0.2f, 1.0f, 0.0f);
  w.iview_pass = view_pass_first;
  wave_lib::rstress();
  EXPECT_NEAR(w.fx_wav(2, 3), 0.2f, 1.0e-5f);  // turned by half a turn
  w.iview_pass = view_pass_second;
  wave_lib::rstress();
  for (int j = 1; j <= 5; ++j)
    for (int i = 1; i <= 6; ++i) EXPECT_NEAR(w.fx_wav(i, j), 0.0f, 1.0e-5f);
  w.iview_pass = view_pass_single;
}

namespace {

// 3 x 4 cells of 2 m, 1 m deep, T 8 s, wavenumber 1 rad/m, waves at 30 degrees, height 1 m; breaking
// dissipation -0.4 at (2, 2) and (3, 2), -0.2 at (2, 3); no stresses of the waves themselves.
void roller_grid(float dx, int iroll) {
  wave_def_t& w = wave_def;
  wave_def = wave_def_t{};
  zefrin_def.noptset = optset_wave_only;
  wave_lib::allocate_grid(3, 4);
  wave_lib::march_allocate();
  w.imax = 3;
  w.jmax = 4;
  w.ibk = brk_out_diss;
  w.irs = 1;
  w.iroll = iroll;
  for (int i = 1; i <= 3; ++i) w.dx_loc(i) = dx;
  for (int j = 1; j <= 4; ++j) w.dy_loc(j) = 2.0f;
  for (int j = 1; j <= 4; ++j)
    for (int i = 1; i <= 3; ++i) {
      w.dtot(i, j) = 1.0f;
      w.per_wav(i, j) = 8.0f;
      w.wkl(i, j) = 1.0f;
      w.dir_wav(i, j) = 30.0f;
      w.hgt_pass(i, j) = 1.0f;
    }
  w.diss_wav(2, 2) = -0.4f;
  w.diss_wav(3, 2) = -0.4f;
  w.diss_wav(2, 3) = -0.2f;
}

}  // namespace

TEST_F(wave_rstress, roller_worked_by_hand) {
  wave_def_t& w = wave_def;
  roller_grid(2.0f, 1);
  wave_lib::rstress();
  // Celerity c = 2 pi / 8 / 1 = 0.785398 (below the shallow-water 3.13 m/s); cos 30 c = 0.680175.
  EXPECT_NEAR(w.wkl(2, 2), 0.785398f, 1.0e-6f);
  // Column 2 from column 1 (no roller yet): R = 0.25 D dx / (cos 30 c): -0.294042 in row 2, -0.147021
  // in row 3, copied to rows 1 and 4. Column 3, row 2: the lateral term
  // 0.5 c (R(2,3) - R(2,1)) / 4 = 0.0144337 and the decay 9.806 0.025 R(2,2) / c = -0.0917812 give
  // q = 0.0773475 - 0.1 = -0.0226525, R(3,2) = R(2,2) + 2 q / 0.680175 = -0.360652.
  // The stresses rise by -cos^2 30 R, -sin^2 30 R and -sin 30 cos 30 R: the roller's momentum flux R
  // along the waves, turned onto the axes.
  struct cell {
    int i, j;
    float r;
  };
  for (const cell& c : {cell{2, 2, -0.294042f}, cell{2, 1, -0.294042f}, cell{2, 4, -0.147021f},
                        cell{3, 2, -0.360652f}, cell{1, 2, 0.0f}}) {
    EXPECT_NEAR(w.sxx(c.i, c.j), -0.75f * c.r, 2.0e-6f) << c.i << " " << c.j;
    EXPECT_NEAR(w.syy(c.i, c.j), -0.25f * c.r, 2.0e-6f) << c.i << " " << c.j;
    EXPECT_NEAR(w.sxy(c.i, c.j), -0.4330127f * c.r, 2.0e-6f) << c.i << " " << c.j;
  }
  // The forcing is formed from the raised stresses: -dSxx/dx - dSxy/dy at (2, 2), centred.
  const float fx = -((w.sxx(3, 2) - w.sxx(1, 2)) / 4.0f + (w.sxy(2, 3) - w.sxy(2, 1)) / 4.0f);
  EXPECT_NEAR(w.fx_wav(2, 2), fx, 1.0e-6f);
}

TEST_F(wave_rstress, roller_off_or_held_outside_breaking_on_coarse_columns) {
  wave_def_t& w = wave_def;
  // Without the roller (iroll 0, or a breaking option below 2) the stresses stay and wkl keeps the
  // wavenumber.
  for (int ibk : {2, 1}) {
    roller_grid(2.0f, ibk == brk_out_diss ? 0 : 1);
    w.ibk = ibk;
    wave_lib::rstress();
    EXPECT_EQ(w.sxx(2, 2), 0.0f) << ibk;
    EXPECT_EQ(w.wkl(2, 2), 1.0f) << ibk;
  }
  // Columns wider than 10 m: the roller of row 2 grows only with breaking flagged at (2, 2) and on both
  // sides of it; otherwise by at most 1e-7 per metre.
  for (int side : {1, 0}) {
    roller_grid(20.0f, 1);
    w.ibr_wav(2, 1) = 1;
    w.ibr_wav(2, 2) = 1;
    w.ibr_wav(2, 3) = side;
    wave_lib::rstress();
    const float q = side == 1 ? 0.1f : 1.0e-7f;
    EXPECT_NEAR(w.sxx(2, 2), 0.75f * q * 20.0f / 0.680175f, 1.0e-5f * q) << side;
  }
}
