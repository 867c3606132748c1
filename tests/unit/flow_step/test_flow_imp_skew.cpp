// Face fluxes with and without the skewness correction in moving flow on the telescoping and the mesh
// examples: whatever the correction adds, a face carries the same discharge for both its cells, so a
// closed basin keeps its water; and the correction does change the flow where faces are skewed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "flow_step/test_flow_imp_fixture.h"

namespace zefrin {

TEST_F(test_flow_imp, skew_fluxes_in_moving_flow_are_conservative_on_telescoping_and_mesh_grids) {
  struct grid_case {
    const char* folder;
    const char* grid;
    const char* cards;
    double length;  // extent in x, m
  };
  const std::string src = std::string(ZEFRIN_TEST_SOURCE_DIR) + "/examples/";
  for (const grid_case& c : {grid_case{"telescoping", "bay.tel", "GRID_FILE \"bay.tel\"\nTELESCOPING \"bay.tel\"\n", 320.0},
                             grid_case{"mesh", "channel.2dm", "GRID_FILE \"channel.2dm\"\n", 300.0}}) {
    std::vector<float> eta_on;
    for (const bool skew : {true, false}) {
      SCOPED_TRACE(std::string(c.folder) + (skew ? ", skewness correction on" : ", off"));
      test_reset_keeping_log();
      std::filesystem::copy_file(src + c.folder + "/" + c.grid, dir_ / c.grid,
                                 std::filesystem::copy_options::overwrite_existing);
      test_write(dir_ / "case.zfcards", std::string(c.cards) +
                                           "AVERAGE_LATITUDE 30.0\nHYDRO_TIMESTEP 10.0 sec\nDURATION_RUN 1.0 hrs\n"
                                           "DURATION_RAMP 0.0 hrs\nSKEWNESS_CORRECTION " +
                                           (skew ? "ON" : "OFF") + "\nEND_PARAMETERS\n");
      steering_default();
      get_com_arg({(dir_ / "case.zfcards").string()});
      testing::internal::CaptureStdout();
      prestart();
      testing::internal::GetCapturedStdout();
      ASSERT_EQ(flow_def.skewcor, skew);
      const geo_def_t& g = geo_def;
      ASSERT_TRUE(g.njointcells > 0 || g.npolycells > 0);
      test_start_level([&](double x, double) { return 0.05 * (x / c.length - 0.5); });
      const double v0 = test_volume();
      double dvmax = 0.0, fmax = 0.0, asym = 0.0;
      test_steps(30, [&](int) {
        dvmax = std::max(dvmax, std::fabs(test_volume() - v0) / v0);
        for (int i = 1; i <= g.ncells; ++i)
          for (int k = 1; k <= g.ncface(i); ++k) {
            const int nb = g.cell2cell(k, i);
            if (nb > g.ncells) continue;
            const double f = flow_def.flux(k, i), fb = flow_def.flux(g.face2face(k, i), nb);
            fmax = std::max(fmax, std::fabs(f));
            asym = std::max(asym, std::fabs(f + fb));
          }
      });
      ASSERT_GT(fmax, 1e-3) << "the water moves";
      // Measured: fluxes exactly opposite, the volume kept to 1.3e-8.
      EXPECT_EQ(asym, 0.0) << "one discharge per face";
      EXPECT_LT(dvmax, 1e-7);
      std::vector<float> eta;
      for (int i = 1; i <= g.ncells; ++i) eta.push_back(flow_def.p(i) * flow_def.gravinv);
      if (skew) {
        eta_on = eta;
      } else {
        double d = 0.0;
        for (std::size_t k = 0; k < eta.size(); ++k) d = std::max(d, static_cast<double>(std::fabs(eta[k] - eta_on[k])));
        // Measured: 7e-6 m (telescoping) and 3e-5 m (mesh) on a tilt of 5 cm.
        EXPECT_GT(d, 1e-6) << "the correction acts on skewed faces";
        EXPECT_LT(d, 1e-3) << "and only corrects";
      }
    }
  }
}

}  // namespace zefrin
