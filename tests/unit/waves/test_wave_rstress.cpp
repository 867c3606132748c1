// The wave forcing from the radiation-stress gradients: uniform stresses give none, a linear stress the
// same gradient at the ends as inside, forcing beside dry land is capped by the cell diagonal shared among
// the dry neighbours, and two views of one uniform forcing cancel.
#include <gtest/gtest.h>

#include <cmath>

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
  w.iview_pass = 1;
  wave_lib::rstress();
  EXPECT_NEAR(w.fx_wav(2, 3), 0.2f, 1.0e-5f);  // turned by half a turn
  w.iview_pass = 2;
  wave_lib::rstress();
  for (int j = 1; j <= 5; ++j)
    for (int i = 1; i <= 6; ++i) EXPECT_NEAR(w.fx_wav(i, j), 0.0f, 1.0e-5f);
  w.iview_pass = 0;
}
