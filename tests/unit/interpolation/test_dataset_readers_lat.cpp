// Cell latitudes from the model-parameters file.
#include <hdf5.h>

#include "geospatial/test_geo_fixture.h"
#include "main/zefrin_def.h"
#include "orvid.h"
#include "interpolation/dataset_readers.h"

namespace zefrin {
namespace {

using test_read_lat = test_geo;

// A model-parameters file with the property "Lats" in the group "Params".
void test_lats_file(const std::string& name, const std::vector<float>& lats) {
  orvid::ov_err_t err = 0;
  hid_t f = -1, g = -1;
  orvid::ov_create_file(name, orvid::orviddefs::readwrite, f, err);
  orvid::ov_create_generic_group(f, "Params", g, err);
  orvid::ov_write_property_float(g, "Lats", static_cast<int>(lats.size()), lats, -1, err);
  orvid::ov_close_group(g, err);
  orvid::ov_close_file(f, err);
}

TEST_F(test_read_lat, latitudes_of_the_active_cells) {
  // 3 by 2 grid with grid-file cell 2 inactive.
  test_cart_grid({10, 10, 10}, {10, 10}, {"...", ".#."});
  zefrin_def.mpfile = test_path("case_mp.h5");
  test_lats_file(zefrin_def.mpfile, {30.1f, 30.2f, 30.3f, 30.4f, 30.5f, 30.6f});
  geo_def.latfile = zefrin_def.mpfile;
  geo_def.latpath = "Params/Lats";
  array1<float> lats("lats");
  lats.allocate(geo_def.ncellsD);
  lats.fill(-1.0f);
  read_lat_dataset(lats);
  // Every active cell gets its own grid-file cell's latitude, the first one included.
  for (int m = 1; m <= geo_def.ncells; ++m)
    EXPECT_FLOAT_EQ(lats(m), 30.0f + 0.1f * static_cast<float>(geo_def.active2full(m))) << "cell " << m;
  EXPECT_FLOAT_EQ(lats(1), 30.1f);
  EXPECT_EQ(lats(geo_def.ncellsD), -1.0f) << "ghosts untouched";

  // A path whose group holds no "Lats", and a file that does not exist: the run stops naming both.
  for (const auto& [file, path] : {std::pair{zefrin_def.mpfile, std::string("Other/Lats")},
                                   std::pair{test_path("none_mp.h5"), std::string("Params/Lats")}}) {
    SCOPED_TRACE(file + " " + path);
    geo_def.latfile = file;
    geo_def.latpath = path;
    testing::internal::CaptureStdout();
    const std::string out = test_error_of([&] { read_lat_dataset(lats); });
    testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("ERROR: Could not read the cell latitudes\n   File: " + file + "\n   Path: " + path + "\n"),
              std::string::npos)
        << out;
  }
}

TEST_F(test_read_lat, mesh_node_latitudes_are_averaged) {
  test_load_2dm(dir_, "E3T 1 1 2 3\nE3T 2 1 3 4\nND 1 0 0 1\nND 2 1 0 1\nND 3 1 1 1\nND 4 0 1 1\n");
  zefrin_def.mpfile = test_path("mesh_mp.h5");
  test_lats_file(zefrin_def.mpfile, {40.0f, 41.0f, 42.0f, 43.0f});
  geo_def.latpath = "Params/Lats";  // no file given: the model-parameters file
  array1<float> lats("lats");
  lats.allocate(geo_def.ncellsD);
  read_lat_dataset(lats);
  EXPECT_FLOAT_EQ(lats(1), 41.0f);
  EXPECT_FLOAT_EQ(lats(2), (40.0f + 42.0f + 43.0f) / 3.0f);
}

}  // namespace
}  // namespace zefrin
