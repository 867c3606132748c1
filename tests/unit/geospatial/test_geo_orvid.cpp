// Cartesian grids from ORVID grid files.
#include "orvid.h"
#include "test_geo_fixture.h"

namespace zefrin {
namespace {

using test_geo_orvid = test_geo;

// Writes an ORVID grid file: cell types under Bay/PROPERTIES, column and row edges in Bay, and one time
// step of depths in the dataset Bay/Datasets/Depth.
void test_write_orvid_grid(const std::string& name, const std::vector<float>& ci, const std::vector<float>& cj,
                           const std::vector<int>& types, const std::vector<float>& depths) {
  // An ASSERT in this helper leaves the helper only; the calling test goes on and fails at its own
  // checks.
  orvid::ov_err_t err = 0;
  hid_t f = -1, bay = -1, props = -1, dset = -1;
  orvid::ov_create_file(name, orvid::orviddefs::readwrite, f, err);
  ASSERT_GE(err, 0);
  orvid::ov_create_generic_group(f, "Bay", bay, err);
  ASSERT_GE(err, 0);
  orvid::ov_create_property_group(bay, props, err);
  orvid::ov_write_property_int(props, "CellTypes", static_cast<int>(types.size()), types, -1, err);
  ASSERT_GE(err, 0);
  orvid::ov_write_property_float(bay, "CoordsI", static_cast<int>(ci.size()), ci, -1, err);
  orvid::ov_write_property_float(bay, "CoordsJ", static_cast<int>(cj.size()), cj, -1, err);
  ASSERT_GE(err, 0);
  // The path of the dataset starts at the file and not at the group "Bay", whose handle is still
  // open.
  orvid::ov_create_scalar_dataset(f, "Bay/Datasets/Depth", "m", "Hours", -1, dset, err);
  ASSERT_GE(err, 0);
  orvid::ov_write_scalar_timestep(dset, 0.0, static_cast<int>(depths.size()), depths, err);
  ASSERT_GE(err, 0);
  // The dataset and the groups are closed before the file, so that the reader can open it
  // afterwards.
  orvid::ov_close_group(dset, err);
  orvid::ov_close_group(props, err);
  orvid::ov_close_group(bay, err);
  orvid::ov_close_file(f, err);
}

TEST_F(test_geo_orvid, reads_the_same_grid_as_its_arrays_give) {
  // The grid of the fixture's arrays: 4 by 3 with one inactive cell, depth 1 + k / 10.
  const std::vector<float> wx{10, 20, 20, 5}, wy{8, 8, 4};
  // Cells are stored row by row with four to a row, so cell (2, 2) is entry (2 - 1) * 4 + (2 - 1)
  // = 5.
  std::vector<int> types(12, 1);
  types[5] = 0;  // cell (2, 2)
  std::vector<float> depths;
  for (int k = 1; k <= 12; ++k) depths.push_back(1.0f + static_cast<float>(k) / 10.0f);
  // The file holds the far edge of each column and row, the running sums of the widths: 10, 20,
  // 20, 5 become 10, 30, 50, 55. The origin is not stored.
  test_write_orvid_grid(test_path("bay_grid.h5"), {10, 30, 50, 55}, {8, 16, 20}, types, depths);
  geo_def.grdfile = test_path("bay_grid.h5");
  geo_def.celltypespath = "Bay/PROPERTIES/CellTypes";
  geo_def.deppath = "Bay/Datasets/Depth";
  geo_read_grid();
  // Both group paths are derived from the paths set above and keep their closing slash.
  EXPECT_EQ(geo_def.gridgrouppath, "Bay/PROPERTIES/");
  EXPECT_EQ(geo_def.depgrouppath, "Bay/");
  // The results are copied out because the second grid is built in the same geo_def.
  const int ncellsD = geo_def.ncellsD;
  std::vector<float> x, y, zb;
  std::vector<int> c2c;
  for (int m = 1; m <= ncellsD; ++m) {
    x.push_back(geo_def.x(m));
    y.push_back(geo_def.y(m));
    zb.push_back(geo_def.zb(m));
    for (int k = 1; k <= 4; ++k) c2c.push_back(geo_def.cell2cell(k, m));
  }

  reset_all_blocks();
  geo_default();
  test_cart_grid(wx, wy, {"....", ".#..", "...."}, false);
  // The loop below indexes the copies by this count, so a difference must stop the test.
  ASSERT_EQ(geo_def.ncellsD, ncellsD);
  EXPECT_EQ(geo_def.ncells, 11);
  for (int m = 1; m <= ncellsD; ++m) {
    EXPECT_FLOAT_EQ(x[static_cast<std::size_t>(m - 1)], geo_def.x(m));
    EXPECT_FLOAT_EQ(y[static_cast<std::size_t>(m - 1)], geo_def.y(m));
    EXPECT_FLOAT_EQ(zb[static_cast<std::size_t>(m - 1)], geo_def.zb(m));
    for (int k = 1; k <= 4; ++k) EXPECT_EQ(c2c[static_cast<std::size_t>(4 * (m - 1) + k - 1)], geo_def.cell2cell(k, m));
  }
}

TEST_F(test_geo_orvid, damaged_files_stop_the_run) {
  const std::string file = test_path("bay_grid.h5");
  // Two column edges and two row edges make four cells, but only three cell types are written.
  test_write_orvid_grid(file, {10, 20}, {10, 20}, {1, 1, 1}, {1, 2, 3});
  geo_def.grdfile = file;
  geo_def.celltypespath = "Bay/PROPERTIES/CellTypes";
  geo_def.deppath = "Bay/Datasets/Depth";
  EXPECT_EQ(test_error_of([] { read_grid_orvid(); }),
            "\nERROR: Grid structure is not understood by this code\n  in file: " + file + "\n");
  // The file stays the same, but it has no group "Grid".
  geo_def.celltypespath = "Grid/PROPERTIES/CellTypes";
  EXPECT_EQ(test_error_of([] { read_grid_orvid(); }),
            "\nERROR: Problem reading grid file:\n" + file + "\n  Could not open group: Grid/PROPERTIES/\n");
  // The cell type path is still the wrong one from above, so the expected message also shows that
  // the file is opened before the group is looked up.
  geo_def.grdfile = test_write("text.h5", "not an ORVID file\n");
  EXPECT_EQ(test_error_of([] { read_grid_orvid(); }), "\nERROR: Could not open file:\n" + geo_def.grdfile + "\n");
}

}  // namespace
}  // namespace zefrin
