// The structures file and the per-pass wave inputs: depths and lists of each structure kind, the
// radiation-stress block in the grid's axes for every origin corner, and the block cells of a pass.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <utility>

#include "test_wave_fixture.h"
#include "waves/wave_def.h"
#include "waves/wave_lib.h"

using namespace zefrin;

namespace {

class wave_struct : public test_wave_fixture {
 protected:
  // An 8 x 8 grid, 3 m deep, water level 0.5 m.
  void grid() {
    wave_def_t& w = wave_def;
    wave_lib::allocate_grid(8, 8);
    for (int j = 1; j <= 8; ++j)
      for (int i = 1; i <= 8; ++i) {
        w.dep_in(i, j) = 3.0f;
        w.eta_grid(i, j) = 0.5f;
      }
    w.depmin = 3.0f;
    w.irunup = 0;
    w.strucfile = "w.struct";
  }
};

}  // namespace

TEST_F(wave_struct, kinds_set_depths_and_lists) {
  wave_def_t& w = wave_def;
  grid();
  w.dep_in(2, 2) = 1.0f;
  w.dep_in(3, 3) = 1.5f;
  test_write("w.struct",
             "8\n"
             "5 7\n"          // feature without a value: land 10 m high
             "2 2 6 4.0\n"    // flexible breakwater: depth max(1, 4) + 0.5, depth before 1
             "3 3 3 2.0\n"    // floating, draft deeper than the cell: ignored
             "4 4 3 0.04\n"   // floating, draft below 0.05: ignored
             "4 5 3 2.0\n"    // floating in 3 m: recorded, depth unchanged
             "6 6 4\n"        // mound without a crest: crest at the bed
             "7 7 2 3.0\n"    // run-up: elevation 3 - 0.5
             ", 0 1 -5\n");   // j = 0: ignored
  wave_lib::struct_read();
  EXPECT_EQ(w.dep_in(5, 7), -10.0f);
  EXPECT_EQ(w.dep_in(2, 2), 4.5f);
  ASSERT_EQ(w.bw_i.size(), 2u);
  EXPECT_EQ(w.bw_dep0[0], 1.0f);
  EXPECT_EQ(w.bw_kind[1], 3);
  EXPECT_EQ(w.bw_i[1], 4);
  EXPECT_EQ(w.bw_j[1], 5);
  EXPECT_EQ(w.dep_in(4, 5), 3.0f);
  EXPECT_EQ(w.dep_in(3, 3), 1.5f);
  ASSERT_EQ(w.mound_i.size(), 1u);
  EXPECT_EQ(w.mound_crest[0], 0.5f - 3.0f);
  EXPECT_EQ(w.dep_in(6, 6), 3.0f);
  ASSERT_EQ(w.runup_i.size(), 1u);
  EXPECT_EQ(w.runup_elev[0], 2.5f);
  EXPECT_EQ(w.dep_in(7, 7), -2.5f);
  EXPECT_EQ(w.irs, 2);  // run-up cells ask for the set-up
  ASSERT_EQ(w.feat_i.size(), 1u);
}

TEST_F(wave_struct, automatic_runup_only_on_a_grid_with_land) {
  wave_def_t& w = wave_def;
  grid();
  w.irunup = 1;
  test_write("w.struct", "1\n7 7 2 3.0\n");
  wave_lib::struct_read();  // no land: the file's run-up cells
  ASSERT_EQ(w.runup_i.size(), 1u);
  grid();
  w.irunup = 1;
  w.dep_in(3, 4) = -1.0f;
  w.dep_in(4, 4) = -5.0f;  // too high for run-up
  w.dep_in(5, 4) = 0.02f;
  w.depmin = -5.0f;
  wave_lib::struct_read();
  ASSERT_EQ(w.runup_i.size(), 2u);
  EXPECT_EQ(w.runup_i[0], 3);
  EXPECT_EQ(w.runup_elev[0], 1.0f);
  EXPECT_EQ(w.runup_i[1], 5);
}

TEST_F(wave_struct, radiation_stress_pairs_in_grid_axes_for_each_corner) {
  wave_def_t& w = wave_def;
  wave_lib::allocate_grid(2, 1);
  w.irs = 1;
  w.kout = 0;
  w.iorvid = 0;
  w.iview_pass = view_pass_single;
  w.wave_date = 0;
  w.wave_index = 7;
  const char* golden[4] = {"       7\n 1 2 3 4\n", "       7\n -4 3 -2 1\n", "       7\n -3 -4 -1 -2\n",
                           "       7\n 2 -1 4 -3\n"};
  for (int imod = 0; imod <= 3; ++imod) {
    // Local cell (il, 1) holds forcing (2 il - 1, 2 il); the local frame of corners 1 and 3 is 1 x 2.
    w.imod = imod;
    w.turned = imod == 1 || imod == 3;
    if (w.turned) std::swap(w.NI, w.NJ);
    w.fx_wav.fill(0.0f);
    w.fy_wav.fill(0.0f);
    for (int il = 1; il <= 2; ++il) {
      const int i = w.turned ? 1 : il, j = w.turned ? il : 1;
      w.fx_wav(i, j) = static_cast<float>(2 * il - 1);
      w.fy_wav(i, j) = static_cast<float>(2 * il);
    }
    w.rads_out.reset(std::fopen("rads", "w"));
    wave_lib::rads_block();
    w.rads_out.reset();
    EXPECT_EQ(test_read("rads"), golden[imod]) << imod;
    if (w.turned) std::swap(w.NI, w.NJ);
    w.turned = false;
  }
}
