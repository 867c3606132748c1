// Results at the points of "simgrid.dat": area weights of the four surrounding cell centres, written to
// "wave.pts" one block per spectrum.
#include <gtest/gtest.h>

#include <string>

#include "test_wave_fixture.h"
#include "waves/wave_def.h"
#include "waves/wave_lib.h"

using namespace zefrin;
using wave_points = test_wave_fixture;

namespace {

// A 3 x 3 grid of 10 m cells from the origin (centres at 5, 15, 25); cell (i, j) holds H = i + 10 j.
void grid() {
  wave_def = wave_def_t{};
  wave_def_t& w = wave_def;
  w.NI = 3;
  w.NJ = 3;
  w.wave_index = 4;
  w.dx_loc.allocate(3);
  w.dy_loc.allocate(3);
  w.dx_loc = 10.0f;
  w.dy_loc = 10.0f;
  for (auto* a : {&w.hgt_wav, &w.per_wav, &w.dir_wav}) a->allocate(3, 3);
  for (int i = 1; i <= 3; ++i) {
    for (int j = 1; j <= 3; ++j) {
      w.hgt_wav(i, j) = static_cast<float>(i + 10 * j);
      w.per_wav(i, j) = static_cast<float>(i);
      w.dir_wav(i, j) = 10.0f;
    }
  }
}

}  // namespace

TEST_F(wave_points, cell_centre_hand_weights_and_a_point_outside) {
  grid();
  // One point on the centre of cell (2, 2).
  test_write("simgrid.dat", "10 10 0\n1 1 10\n");
  wave_lib::points_out();
  // One at (12, 18): weights 21, 49, 9, 21 (of 100) on cells (1,2), (2,2), (1,3), (2,3):
  // H = (21*21 + 49*22 + 9*31 + 21*32)/100 = 24.70, T = (21*1 + 49*2 + 9*1 + 21*2)/100 = 1.7.
  test_write("simgrid.dat", "7 13 0\n1 1 10\n");
  wave_lib::points_out();
  // Beyond the outermost centres: written as a calm point.
  test_write("simgrid.dat", "90 90 0\n1 1 20\n");
  wave_def.azim_wav = 30.0f;  // directions on world axes
  wave_lib::points_out();
  // Another corner than the lower left writes nothing.
  wave_def.imod = 2;
  wave_lib::points_out();
  wave_lib::points_close();
  EXPECT_EQ(test_read("wave.pts"),
            "       4\n"
            "      15.000      15.000  22.00    2.0   10.0\n"
            "       4\n"
            "      12.000      18.000  24.70    1.7   10.0\n"
            "       4\n"
            "     100.000     100.000   0.00    1.0    0.0\n");
}

TEST_F(wave_points, dry_corners_and_no_file) {
  grid();
  wave_lib::points_out();  // no "simgrid.dat": nothing
  EXPECT_FALSE(std::filesystem::exists("wave.pts"));
  for (int i = 1; i <= 3; ++i) {
    for (int j = 1; j <= 3; ++j) {
      wave_def.hgt_wav(i, j) = 0.0f;
      wave_def.per_wav(i, j) = 1.0f;
    }
  }
  test_write("simgrid.dat", "7 13 0\n1 1 10\n");
  wave_lib::points_out();
  wave_lib::points_close();
  EXPECT_EQ(test_read("wave.pts"), "       4\n      12.000      18.000   0.00    1.0    0.0\n");
}
