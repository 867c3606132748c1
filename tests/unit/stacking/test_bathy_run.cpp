// A flow run with a time-varying bathymetry dataset: the bed follows the dataset step by step, and the
// flow depths follow the bed.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "flow/flow_def.h"
#include "flow/geo_flowdepth.h"
#include "geospatial/geo_def.h"
#include "main/get_com_arg.h"
#include "main/zefrin_def.h"
#include "orvid.h"
#include "stacking/prestart.h"
#include "stacking/zefrin_flow.h"
#include "steering/steering_settings.h"
#include "test_close.h"
#include "utilities/test_diag_fixture.h"

using namespace zefrin;

namespace {

// The basin example with its bed replaced, from 0 h to 48 h, by depths 3 m and then 9 m everywhere; runs
// of `hours` with a ramp of one hour.
void test_bathy_case(const std::filesystem::path& dir, const char* hours) {
  const std::string src = std::string(ZEFRIN_TEST_SOURCE_DIR) + "/examples/basin/";
  std::filesystem::copy_file(src + "basin.cart", dir / "basin.cart");
  std::ofstream(dir / "basin.zfcards") << "GRID_FILE \"basin.cart\"\nAVERAGE_LATITUDE 30.0\n"
                                       << "HYDRO_TIMESTEP 600.0 sec\nDURATION_RUN " << hours << " hrs\n"
                                       << "DURATION_RAMP 1.0 hrs\n"
                                       << "BATHYMETRY_UPDATE_DATASET \"bed.h5\" \"Bed/Depth\"\nEND_PARAMETERS\n";
  orvid::ov_err_t err = 0;
  hid_t f = -1, d = -1;
  orvid::ov_create_file((dir / "bed.h5").string(), orvid::orviddefs::readwrite, f, err);
  ASSERT_GE(err, 0);
  orvid::ov_create_scalar_dataset(f, "Bed/Depth", "m", "Hours", -1, d, err);
  ASSERT_GE(err, 0);
  for (const auto& [t, depth] : {std::pair{0.0, 3.0f}, std::pair{48.0, 9.0f}}) {
    const std::vector<float> v(2560, depth);
    orvid::ov_write_scalar_timestep(d, t, 2560, v, err);
    ASSERT_GE(err, 0);
  }
  orvid::ov_close_group(d, err);
  orvid::ov_close_file(f, err);
  steering_default();
  get_com_arg({(dir / "basin.zfcards").string()});
}

}  // namespace

TEST_F(test_diag_fixture, flow_run_follows_the_bathymetry_dataset) {
  test_bathy_case(dir_, "6.0");
  testing::internal::CaptureStdout();
  zefrin_flow();
  testing::internal::GetCapturedStdout();
  // At 6 h the ramp is full: depth 3 + 6/48 x 6 m everywhere.
  const geo_def_t& g = geo_def;
  for (int i = 1; i <= g.ncells; ++i) ASSERT_TRUE(test_close(g.zb(i), -3.75, 1e-6, 1e-6)) << i;
}

TEST_F(test_diag_fixture, flow_depths_follow_the_bed) {
  test_bathy_case(dir_, "1.0");
  testing::internal::CaptureStdout();
  prestart();
  testing::internal::GetCapturedStdout();
  geo_def_t& g = geo_def;
  flow_def_t& f = flow_def;
  // Cell 1 raised above the water, cell 2 to the water level with a drying depth of 0, cell 3 lowered.
  const float level = f.p(1) * f.gravinv;
  for (int i = 1; i <= 3; ++i) f.h(i) = 2.0f, f.u(i) = 0.5f, f.v(i) = -0.25f;
  f.hdry = 0.05f;
  g.zb(1) = level + 1.0f;
  g.zb(3) = f.p(3) * f.gravinv - 4.0f;
  geo_flowdepth_update();
  EXPECT_FLOAT_EQ(f.h(1), 0.05f);
  EXPECT_FLOAT_EQ(f.u(1), 0.5f * 2.0f / 0.05f);
  EXPECT_FLOAT_EQ(f.v(1), -0.25f * 2.0f / 0.05f);
  EXPECT_NEAR(f.h(3), 4.0f, 1e-5f);
  EXPECT_NEAR(f.u(3), 0.25f, 1e-6f);
  f.hdry = 0.0f;
  f.h(2) = 2.0f;
  g.zb(2) = f.p(2) * f.gravinv;
  geo_flowdepth_update();
  EXPECT_EQ(f.h(2), 0.0f);
  EXPECT_EQ(f.u(2), 0.0f);
  EXPECT_EQ(f.v(2), 0.0f);
  // Bed slopes and face elevations of the new bed.
  const int e = g.cell2cell(2, 1);
  EXPECT_TRUE(test_close(g.zbk(2, 1), 0.5 * (g.zb(1) + g.zb(e)), 1e-5));
}
