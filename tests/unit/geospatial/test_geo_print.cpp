// The grid summary, compared with golden files.
#include "test_geo_fixture.h"

namespace zefrin {
namespace {

using test_geo_print = test_geo;

std::string test_golden(const std::string& name) {
  return test_read(std::string(ZEFRIN_TEST_SOURCE_DIR) + "/tests/unit/geospatial/golden/" + name);
}

TEST_F(test_geo_print, cartesian_grid_in_utm) {
  geo_def.deppath = "Bay/Datasets/Depth";
  geo_def.gridangle = 330.0f;
  geo_def.xorigin = 412345.5f;
  geo_def.yorigin = 3050000.25f;
  geo_def.avglat = 27.5f;
  geo_def.gridproj.hdatum = hdatum_nad83;
  geo_def.gridproj.hsystem = hsystem_utm;
  geo_def.gridproj.hzone = 17;
  test_cart_grid({10, 10, 10}, {10, 10});
  geo_def.grdfile = "/case/grids/bay_grid.h5";  // the name the summary shows, after the builder's own file
  test_take_log();
  geo_print(false, "");
  EXPECT_EQ(test_take_log(), test_golden("geo_summary_utm.txt"));
}

TEST_F(test_geo_print, telescoping_grid_in_local_coordinates) {
  geo_def.grdfile = "/case/bay";
  geo_def.igridtype = gridtype_tel;
  geo_def.yorigin = -12.5f;
  geo_def.avglat = -33.25f;
  // Counts set by hand: the summary prints them only, so no grid is read.
  geo_def.ncellsD = 20;
  geo_def.ncells = 12;
  geo_def.nsimplecells = 8;
  geo_def.njointcells = 4;
  test_take_log();
  geo_print(true, test_path("bay"));  // a telescoping grid has no ASCII Cartesian form
  EXPECT_EQ(test_take_log(), test_golden("geo_summary_local_telescoping.txt") + "Writing ASCII grid file\n");
  EXPECT_FALSE(std::filesystem::exists(test_path("bay_grid.cart")));
}

TEST_F(test_geo_print, mesh_has_no_placement_lines) {
  geo_def.grdfile = "/case/bay.2dm";
  geo_def.deppath = "Depth";
  geo_def.igridtype = gridtype_mesh;
  const std::vector<std::string> lines = geo_summary_lines();
  ASSERT_GE(lines.size(), 4u);
  EXPECT_EQ(lines[2], "  Grid File:                    bay.2dm");
  EXPECT_EQ(lines[3].rfind("  Average Latitude:", 0), 0u);
}

TEST_F(test_geo_print, ascii_copy_written_when_asked) {
  test_cart_grid({10, 10}, {10, 10});
  test_take_log();
  geo_print(true, test_path("bay"));
  EXPECT_NE(test_take_log().find("\nWriting ASCII grid file\n"), std::string::npos);
  EXPECT_EQ(test_read(test_path("bay_grid.cart")).rfind("GRID_TYPE                REGULAR\n", 0), 0u);
}

}  // namespace
}  // namespace zefrin
