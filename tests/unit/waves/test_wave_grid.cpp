// The wave grid: row order, depth clipping, thresholds, the size limit, the water level and the widths.
#include <gtest/gtest.h>

#include "main/zefrin_def.h"
#include "test_wave_fixture.h"
#include "utilities/run_stopped.h"
#include "waves/wave_def.h"
#include "waves/wave_lib.h"

using namespace zefrin;

namespace {

class wave_grid : public test_wave_fixture {
 protected:
  void SetUp() override {
    test_wave_fixture::SetUp();
    zefrin_def.noptset = optset_wave_only;
    wave_def.depfile = "grid.dep";
    wave_def.etafile = "levels.eta";
  }
};

}  // namespace

TEST_F(wave_grid, rows_clipping_and_thresholds) {
  // Rows from the top: j = 3 first. Column 1 holds 12, 10, -30 from the top down.
  test_write("grid.dep", "4 3 25.0\n12 5 -35 0.005\n10 2.5 2 2\n-30 2 2\n 2\n");
  wave_def.iwet = 0;
  wave_lib::grid_read();
  EXPECT_EQ(wave_def.NI, 4);
  EXPECT_EQ(wave_def.NJ, 3);
  EXPECT_FLOAT_EQ(wave_def.dep_wav(1, 3), 12.0f);
  EXPECT_FLOAT_EQ(wave_def.dep_wav(1, 1), -20.0f);  // -30 clipped
  EXPECT_FLOAT_EQ(wave_def.dep_wav(3, 3), -20.0f);  // -35 clipped
  EXPECT_FLOAT_EQ(wave_def.dep_wav(4, 3), 0.005f);
  EXPECT_FLOAT_EQ(wave_def.dep_wav(4, 1), 2.0f);    // a row may run over two lines
  EXPECT_FLOAT_EQ(wave_def.hs_cap, 0.78f * 12.0f);  // raw column 1
  EXPECT_FLOAT_EQ(wave_def.hs_calm, 0.05f);          // deepest 12 m
  EXPECT_FLOAT_EQ(wave_def.dx_wav(4), 25.0f);
  EXPECT_FLOAT_EQ(wave_def.dy_wav(3), 25.0f);

  wave_def = wave_def_t{};
  wave_def.depfile = "grid.dep";
  wave_def.etafile = "levels.eta";
  test_write("grid.dep", "2 2 10\n2.5 0.005\n1 1\n");
  wave_def.iwet = 1;
  wave_lib::grid_read();
  EXPECT_FLOAT_EQ(wave_def.dep_wav(2, 2), -10.0f);  // land with iwet = 1
  EXPECT_FLOAT_EQ(wave_def.hs_calm, 0.001f);         // deepest 2.5 m
}

TEST_F(wave_grid, water_level_gap_is_filled_before_the_depths_rise) {
  // A 5 x 6 grid of 4 m; cell (4, 5) has no level, its neighbours (4, 4) and (4, 6) have 0.4 and 0.6.
  std::string dep = "5 6 10 0\n", eta = "levels\n1\n";
  for (int j = 6; j >= 1; --j) {
    dep += "4 4 4 4 4\n";
    for (int i = 1; i <= 5; ++i) eta += (i == 4 ? (j == 6 ? "0.6 " : j == 5 ? "999 " : j == 4 ? "0.4 " : "0 ") : "0 ");
    eta += "\n";
  }
  test_write("grid.dep", dep);
  test_write("levels.eta", eta);
  wave_lib::grid_read();
  EXPECT_FLOAT_EQ(wave_def.eta_grid(4, 5), 0.5f);
  EXPECT_FLOAT_EQ(wave_def.dep_in(4, 5), 4.5f);
  EXPECT_FLOAT_EQ(wave_def.dep_wav(4, 5), 4.0f);
}

TEST_F(wave_grid, widths) {
  test_write("grid.dep", "3 2 10 999\n1 1 1\n1 1 1\n5 6 7\n8 9\n");
  testing::internal::CaptureStdout();
  wave_lib::grid_read();
  EXPECT_NE(testing::internal::GetCapturedStdout().find(" *** Variable dx and dy arrays ***"), std::string::npos);
  EXPECT_FLOAT_EQ(wave_def.dx_wav(3), 7.0f);
  EXPECT_FLOAT_EQ(wave_def.dy_wav(1), 8.0f);
  EXPECT_FLOAT_EQ(wave_def.xlen_grid, 18.0f);

  test_write("grid.dep", "3 2 10 999\n1 1 1\n1 1 1\n5 6\n");
  testing::internal::CaptureStdout();
  wave_lib::grid_read();
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("*** Incomplete dx dy arrays ***\n  So switch to square cell grid"), std::string::npos);
  EXPECT_FLOAT_EQ(wave_def.dx_wav(1), 10.0f);

  test_write("grid.dep", "3 2 10 20\n1 1 1\n1 1 1\n");
  wave_lib::grid_read();
  EXPECT_FLOAT_EQ(wave_def.dy_wav(2), 20.0f);
}

TEST_F(wave_grid, size_limit_and_short_rows_stop) {
  test_write("grid.dep", "2501 2 10\n");
  testing::internal::CaptureStdout();
  EXPECT_THROW(wave_lib::grid_read(), run_stopped);
  EXPECT_NE(testing::internal::GetCapturedStdout().find("and has a limit of NI = 2500, NJ = 2500"), std::string::npos);

  test_write("grid.dep", "3 2 10\n1 1 1\n1 1\n");
  testing::internal::CaptureStdout();
  EXPECT_THROW(wave_lib::grid_read(), run_stopped);
  EXPECT_NE(testing::internal::GetCapturedStdout().find("ERROR: Could not read wave input value: depth row j = 1"),
            std::string::npos);
}

TEST_F(wave_grid, each_later_spectrum_reads_its_own_water_level) {
  test_write("grid.dep", "2 2 10\n3 3\n3 3\n");
  test_write("levels.eta", "levels\n1\n0.5 0.5 0.5 0.5\n2\n1.0 1.0\n1.0 1.0\n");
  wave_lib::grid_read();
  EXPECT_FLOAT_EQ(wave_def.dep_in(1, 1), 3.5f);
  wave_def.itms = 1;
  wave_lib::pass_depth();  // the first spectrum keeps the set-up level
  EXPECT_FLOAT_EQ(wave_def.dep_in(1, 1), 3.5f);
  wave_def.itms = 2;
  wave_lib::pass_depth();
  EXPECT_FLOAT_EQ(wave_def.dep_in(2, 2), 4.0f);
  EXPECT_FLOAT_EQ(wave_def.eta_grid(2, 2), 1.0f);
  wave_def.iview_pass = view_pass_second;
  wave_lib::pass_depth();  // the second view of the same spectrum reads nothing
  EXPECT_FLOAT_EQ(wave_def.eta_grid(2, 2), 1.0f);
  wave_def.iview_pass = view_pass_single;
  wave_def.itms = 3;
  wave_lib::pass_depth();  // no further record: no water level
  EXPECT_FLOAT_EQ(wave_def.eta_grid(2, 2), 0.0f);
}

TEST_F(wave_grid, structure_depths_survive_every_refresh) {
  // A 3 m grid with a feature (-1.5 m), a run-up cell (top 3 m), a mound (crest -1 m) and a kind-7
  // breakwater (4 m): at water levels 0.2 and then 0.5 m, alone with a water-level file or coupled, each
  // pass sees depths -1.5, level - 3, level + 1, max(3 + level, 4) + level, and 3 + level beside them.
  test_write("grid.dep", "5 2 10\n3 3 3 3 3\n3 3 3 3 3\n");
  test_write("levels.eta", "levels\n1\n0.2 0.2 0.2 0.2 0.2\n0.2 0.2 0.2 0.2 0.2\n2\n"
                           "0.5 0.5 0.5 0.5 0.5\n0.5 0.5 0.5 0.5 0.5\n");
  test_write("w.struct", "4\n1 1 0 -1.5\n2 1 2 3.0\n3 1 4 -1.0\n4 1 7 4.0\n");
  auto expect_depths = [](float eta, const std::string& what) {
    const float want[5] = {-1.5f, eta - 3.0f, eta + 1.0f, 4.0f + eta, 3.0f + eta};
    for (int i = 1; i <= 5; ++i) EXPECT_FLOAT_EQ(wave_def.dep_in(i, 1), want[i - 1]) << what << ", cell " << i;
  };
  for (int coupled = 0; coupled <= 1; ++coupled) {
    wave_def = wave_def_t{};
    zefrin_def.noptset = coupled == 1 ? 3 : 1;
    wave_def.depfile = "grid.dep";
    wave_def.etafile = coupled == 1 ? "" : "levels.eta";
    wave_def.strucfile = "w.struct";
    wave_lib::grid_read();
    wave_lib::struct_read();
    for (int pass = 1; pass <= 2; ++pass) {
      const float eta = pass == 1 ? 0.2f : 0.5f;
      wave_def.itms = pass;
      wave_def.eta_wav.fill(eta);
      wave_lib::pass_depth();
      expect_depths(eta, (coupled == 1 ? "coupled, pass " : "alone, pass ") + std::to_string(pass));
    }
  }
  zefrin_def.noptset = optset_wave_only;
}
