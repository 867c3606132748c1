// Dataset groups: creation and replacement, descriptive attributes, reference time, multi-datasets groups
// and the set-up for writing.
#include <fstream>
#include <sstream>

#include "test_orvid.h"

using namespace orvid_test;
namespace lib = orvid::lib;
using orvid::orviddefs::readonly;
using orvid::orviddefs::readwrite;

// Gives each test an open read-write file. A test that closes the file itself must set f to -1, or
// it would be closed a second time in TearDown.
class orvid_datasets : public orvid_fixture {
 protected:
  hid_t f = -1;
  ov_err_t err = 0;
  void SetUp() override {
    // The base class must go first: it takes the identifier markers and makes the folder in which
    // the new file is placed.
    orvid_fixture::SetUp();
    f = test_new_file();
  }
  void TearDown() override {
    // The file must be closed before the base class runs, because its check counts open files too
    // and would report this one as left open.
    if (f >= 0) orvid::ov_close_file(f, err);
    orvid_fixture::TearDown();
  }
  // Appends one step of two values. A failing ASSERT leaves only this helper, not the calling
  // test, which goes on with its next line.
  void test_step(hid_t d, double t) {
    const std::vector<float> v{1.0f, 2.0f};
    orvid::ov_write_scalar_timestep(d, t, 2, v, err);
    ASSERT_GE(err, 0);
  }
};

TEST_F(orvid_datasets, creation_writes_the_three_attributes_and_types_only_the_last_group) {
  hid_t d = -1;
  orvid::ov_create_scalar_dataset(f, "run/flow/wse", "m", "Hours", 4, d, err);
  ASSERT_GT(err, 0);
  // Creation hands out the group identifier twice, as the output and as the result code. Success
  // is therefore a positive number here and not the fixed value 1.
  EXPECT_EQ(d, err);
  EXPECT_EQ(test_string_attr(d, "Grouptype"), "DATASET SCALAR");
  EXPECT_EQ(test_string_attr(d, "TimeUnits"), "Hours");
  EXPECT_EQ(test_string_attr(d, "DatasetUnits"), "m");
  EXPECT_EQ(test_int_attr(d, "DatasetCompression"), 4);
  H5G_info_t info;
  H5Gget_info(d, &info);
  // A new dataset group is empty; "Times" and "Values" are not there until a time step is written.
  EXPECT_EQ(info.nlinks, 0u);
  // Groups made on the way to the last part of the path are plain and carry no type.
  hid_t run = H5Gopen2(f, "run", H5P_DEFAULT);
  EXPECT_FALSE(test_has_attr(run, "Grouptype"));
  H5Gclose(run);
  orvid::ov_close_group(d, err);
  hid_t v = -1;
  orvid::ov_create_vector_dataset(f, "vel", "m/s", "Hours", -1, v, err);
  ASSERT_GT(err, 0);
  EXPECT_EQ(test_string_attr(v, "Grouptype"), "DATASET VECTOR");
  orvid::ov_close_group(v, err);
}

TEST_F(orvid_datasets, recreating_replaces_the_group_and_everything_in_it) {
  hid_t d = -1;
  orvid::ov_create_scalar_dataset(f, "wse", "m", "Hours", -1, d, err);
  test_step(d, 1.0);
  test_step(d, 2.0);
  // Stores a "NumTimes" attribute, so that the check after the second creation has something that
  // must have disappeared.
  orvid::ov_set_dataset_num_times(d, 1, err);
  orvid::ov_close_group(d, err);
  orvid::ov_create_scalar_dataset(f, "wse", "ft", "Days", -1, d, err);
  ASSERT_GT(err, 0);
  EXPECT_FALSE(test_has_link(d, "Times"));
  EXPECT_FALSE(test_has_link(d, "Values"));
  EXPECT_FALSE(test_has_attr(d, "NumTimes"));
  EXPECT_EQ(test_string_attr(d, "DatasetUnits"), "ft");
  int s = 0;
  // Step numbers start at 1 again, which shows that nothing of the two old steps is counted.
  orvid::ov_initialize_scalar_timestep(d, 0.0, 2, 0.0f, 1.0f, s, err);
  EXPECT_EQ(s, 1);
  orvid::ov_close_group(d, err);
  // Any group at the path is replaced, whatever its type.
  hid_t g = -1;
  orvid::ov_create_generic_group(f, "gen/inner", g, err);
  orvid::ov_close_group(g, err);
  orvid::ov_create_vector_dataset(f, "gen", "m/s", "Hours", -1, d, err);
  ASSERT_GT(err, 0);
  EXPECT_FALSE(test_has_link(d, "inner"));
  orvid::ov_close_group(d, err);
}

// Creation removes whatever group stands at the path, so a path that is empty or begins at the
// root must be rejected first. The checks after the loop confirm that the file's own entries and
// its identifier survived all three attempts.
TEST_F(orvid_datasets, empty_or_rooted_paths_are_refused_before_anything_is_removed) {
  hid_t d = -1;
  for (const char* bad : {"", "/", "/wse"}) {
    orvid::ov_create_scalar_dataset(f, bad, "m", "Hours", -1, d, err);
    EXPECT_LT(err, 0) << '"' << bad << '"';
    EXPECT_LT(d, 0);
  }
  EXPECT_TRUE(test_has_link(f, "File Type"));
  EXPECT_GT(H5Iis_valid(f), 0);
}

TEST_F(orvid_datasets, compression_level_zero_still_adds_the_filter) {
  for (int level : {0, -1}) {
    hid_t d = -1;
    // Adding 1 keeps the minus sign out of the name: level 0 goes to "c1" and level -1 to "c0".
    const std::string p = "c" + std::to_string(level + 1);
    orvid::ov_create_scalar_dataset(f, p, "m", "Hours", level, d, err);
    test_step(d, 0.0);
    for (const char* name : {"Values", "Times", "Mins"}) {
      hid_t ds = H5Dopen2(d, name, H5P_DEFAULT);
      hid_t dcpl = H5Dget_create_plist(ds);
      // Only -1 means no compression. Level 0 still puts one filter on the dataset, and the same
      // holds for the times and minimums as for the values.
      EXPECT_EQ(H5Pget_nfilters(dcpl), level == -1 ? 0 : 1) << name << " level " << level;
      H5Pclose(dcpl);
      H5Dclose(ds);
    }
    orvid::ov_close_group(d, err);
  }
}

TEST_F(orvid_datasets, extendable_creation_returns_one_and_stores_the_fill_value) {
  hid_t d = -1;
  orvid::ov_create_scalar_dset_extndbl(f, "ext", "m", "Hours", -7.5f, 1, d, err);
  // Unlike the plain creation calls, this one reports 1 and not the identifier; on failure both
  // the result and the identifier are exactly -1.
  EXPECT_EQ(err, 1);
  ASSERT_GT(d, 0);
  float fill = 0.0f;
  EXPECT_GE(lib::ovp_read_float_attribute(d, "DatasetExtendFillValue", 1, &fill), 0);
  EXPECT_EQ(fill, -7.5f);
  orvid::ov_close_group(d, err);
  orvid::ov_create_scalar_dset_extndbl(f, "", "m", "Hours", 0.0f, 1, d, err);
  EXPECT_EQ(err, -1);
  EXPECT_EQ(d, -1);
}

TEST_F(orvid_datasets, reference_time_is_written_once) {
  hid_t d = -1;
  orvid::ov_create_scalar_dataset(f, "wse", "m", "Hours", -1, d, err);
  // Starts as true so that the false must come from the call. A dataset without a reference time
  // is a normal answer here (result 1), but reading the missing time is an error.
  bool use = true;
  orvid::ov_use_reftime(d, use, err);
  EXPECT_EQ(err, 1);
  EXPECT_FALSE(use);
  double jd = 0.0;
  orvid::ov_get_dataset_reftime(d, jd, err);
  EXPECT_LT(err, 0);
  orvid::ov_dataset_reftime(d, 2451545.25, err);
  EXPECT_GE(err, 0);
  // The two writing calls act on the same stored time: the second is refused although it has
  // another name, and the first value, 2451545.25, stays.
  orvid::ov_write_reftime(d, 1.0, err);
  EXPECT_LT(err, 0);
  orvid::ov_read_reftime(d, jd, err);
  EXPECT_GE(err, 0);
  EXPECT_EQ(jd, 2451545.25);
  orvid::ov_use_reftime(d, use, err);
  EXPECT_TRUE(use);
  orvid::ov_close_group(d, err);
}

TEST_F(orvid_datasets, data_locations_and_local_coordinates) {
  hid_t v = -1;
  orvid::ov_create_vector_dataset(f, "vel", "m/s", "Hours", -1, v, err);
  orvid::ov_vector_3d_data_locs(v, 1, 2, 3, err);
  EXPECT_GE(err, 0);
  EXPECT_EQ(test_int_attr(v, "DatasetLocationI"), 1);
  EXPECT_EQ(test_int_attr(v, "DatasetLocationJ"), 2);
  EXPECT_EQ(test_int_attr(v, "DatasetLocationK"), 3);
  int i = 0, j = 0, k = 0;
  orvid::ov_get_vector_3d_data_locs(v, i, j, k, err);
  EXPECT_EQ(std::vector<int>({i, j, k}), std::vector<int>({1, 2, 3}));
  // Location codes can be replaced. i and j still hold 1 and 2 from the 3D read, so a sum of 0
  // shows that the new codes were stored and read.
  orvid::ov_vector_2d_data_locs(v, 0, 0, err);
  orvid::ov_get_vector_2d_data_locs(v, i, j, err);
  EXPECT_EQ(i + j, 0);

  // With no attribute the flag is set to 0 and the call fails; with a stored 0 the flag is also 0
  // but the call succeeds. Only the result code separates the two cases, and the 7 proves that the
  // flag is written in both.
  int flag = 7;
  orvid::ov_are_vectors_in_local_coords(v, flag, err);
  EXPECT_LT(err, 0);
  EXPECT_EQ(flag, 0);
  const int zero = 0;
  ASSERT_GE(lib::ovp_write_int_attribute(v, "LocalCoords", 1, &zero), 0);
  flag = 7;
  orvid::ov_are_vectors_in_local_coords(v, flag, err);
  EXPECT_GE(err, 0);
  EXPECT_EQ(flag, 0);
  orvid::ov_vectors_in_local_coords(v, err);
  orvid::ov_are_vectors_in_local_coords(v, flag, err);
  EXPECT_EQ(flag, 1);
  orvid::ov_close_group(v, err);

  hid_t s = -1;
  orvid::ov_create_scalar_dataset(f, "wse", "m", "Hours", -1, s, err);
  // The scalar location behaves differently from the flag above: when the attribute is missing,
  // the output keeps its old value.
  int code = 9;
  orvid::ov_get_scalar_data_loc(s, code, err);
  EXPECT_LT(err, 0);
  EXPECT_EQ(code, 9);
  orvid::ov_scalar_data_location(s, 0, err);
  orvid::ov_get_scalar_data_loc(s, code, err);
  EXPECT_EQ(code, 0);
  orvid::ov_close_group(s, err);
}

TEST_F(orvid_datasets, multi_datasets_groups_carry_their_guid) {
  const std::string guid = "0123456789abcdef0123456789abcdef0123";  // 36 characters
  hid_t md = -1;
  orvid::ov_create_multi_datasets_group(f, "mesh1/Datasets", guid, md, err);
  ASSERT_GE(err, 0);
  ASSERT_GT(md, 0);
  std::string back;
  orvid::ov_get_datasets_sdo_guid(md, back, err);
  EXPECT_GE(err, 0);
  EXPECT_EQ(back, guid);
  orvid::ov_close_group(md, err);
  // A positive start value shows that the failing call itself resets the identifier. The one
  // object still open is the test's file.
  hid_t again = 5;
  orvid::ov_create_multi_datasets_group(f, "mesh1/Datasets", guid, again, err);
  EXPECT_LT(err, 0) << "\"Guid\" exists already";
  EXPECT_LT(again, 0);
  EXPECT_EQ(test_open_objects(), 1) << "a failure hands out no identifier";
  int count = 0, longest = 0;
  orvid::ov_get_grp_pths_sz_mlt_dsets(f, count, longest, err);
  EXPECT_EQ(count, 1);
  // The length includes room for a terminator: "mesh1/Datasets" has 14 characters, so 15 is
  // reported.
  EXPECT_EQ(longest, static_cast<int>(std::string("mesh1/Datasets").size()) + 1);
  std::vector<std::string> paths;
  orvid::ov_get_all_grp_paths_mlt_dsets(f, count, longest, paths, err);
  EXPECT_EQ(paths, std::vector<std::string>{"mesh1/Datasets"});

  // A "Guid" longer than 36 characters is refused.
  hid_t g = -1;
  orvid::ov_create_generic_group(f, "long", g, err);
  ASSERT_GE(lib::ovp_write_string_dataset(g, "Guid", std::string(40, 'x').c_str()), 0);
  orvid::ov_get_datasets_sdo_guid(g, back, err);
  EXPECT_EQ(err, ec::ov_err_dataset);
  orvid::ov_close_group(g, err);
}

TEST_F(orvid_datasets, datasets_child_of_a_mesh_or_grid) {
  hid_t mesh = lib::ovp_create_group_path(f, "mesh", "MESH");
  hid_t grid = lib::ovp_create_group_path(f, "grid", "GRID");
  hid_t props = -1;
  orvid::ov_create_property_group(grid, props, err);
  // The grid gets an identifier in its property group and the mesh gets none. Opening the datasets
  // group creates it when absent and copies the parent's identifier if there is one, so only the
  // grid's group ends up with a "Guid".
  ASSERT_GE(lib::ovp_write_string_dataset(props, "Guid", "grid-guid"), 0);
  orvid::ov_close_group(props, err);

  hid_t md = -1;
  orvid::ov_open_multi_datasets_group(mesh, md, err);
  ASSERT_GE(err, 0);
  EXPECT_EQ(test_string_attr(md, "Grouptype"), "MULTI DATASETS");
  EXPECT_FALSE(test_has_link(md, "Guid"));
  orvid::ov_close_group(md, err);
  orvid::ov_open_multi_datasets_group(mesh, md, err);  // opened this time
  EXPECT_GE(err, 0);
  orvid::ov_close_group(md, err);

  orvid::ov_open_multi_datasets_group(grid, md, err);
  ASSERT_GE(err, 0);
  std::string guid;
  orvid::ov_get_datasets_sdo_guid(md, guid, err);
  EXPECT_EQ(guid, "grid-guid");
  orvid::ov_close_group(md, err);

  hid_t gen = -1;
  orvid::ov_create_generic_group(f, "gen", gen, err);
  // Only the mesh and grid parents are accepted in this test; a generic group gives -1.
  orvid::ov_open_multi_datasets_group(gen, md, err);
  EXPECT_EQ(err, -1);
  orvid::ov_close_group(gen, err);
  H5Gclose(mesh);
  H5Gclose(grid);

  hid_t sc = -1;
  orvid::ov_scalar_dataset_group_id(f, sc, err);
  EXPECT_LT(err, 0);
}

TEST_F(orvid_datasets, setup_creates_opens_and_empties_as_asked) {
  // Closed here so that the count at the end of the test can be 0, and set to -1 so that TearDown
  // leaves it alone.
  orvid::ov_close_file(f, err);
  f = -1;
  const std::string name = path("out.h5");
  const std::string guid = "G-1";
  hid_t file = -1, target = -1;
  // Options as used here: 1 starts a new file, 2 empties the target group, 3 keeps what is there.
  // The target is the inner group "run1", of generic type. The caller owns both identifiers and
  // closes them.
  orvid::ov_setup_to_write_datasets(name, "Grid/Datasets", "run1", guid, 1, file, target, err);
  ASSERT_EQ(err, 1);
  EXPECT_EQ(test_string_attr(target, "Grouptype"), "Generic");
  hid_t d = -1;
  orvid::ov_create_scalar_dataset(target, "wse", "m", "Hours", -1, d, err);
  orvid::ov_close_group(d, err);
  orvid::ov_close_group(target, err);
  orvid::ov_close_file(file, err);

  // Keep: the earlier dataset is still there.
  orvid::ov_setup_to_write_datasets(name, "Grid/Datasets", "run1", guid, 3, file, target, err);
  ASSERT_EQ(err, 1);
  EXPECT_TRUE(test_has_link(target, "wse"));
  orvid::ov_close_group(target, err);
  orvid::ov_close_file(file, err);

  // Empty the inner group.
  orvid::ov_setup_to_write_datasets(name, "Grid/Datasets", "run1", guid, 2, file, target, err);
  ASSERT_EQ(err, 1);
  EXPECT_FALSE(test_has_link(target, "wse"));
  orvid::ov_close_group(target, err);
  orvid::ov_close_file(file, err);

  // Empty the multi-datasets group itself: only a fresh "Guid" stays.
  orvid::ov_setup_to_write_datasets(name, "Grid/Datasets", "", guid, 2, file, target, err);
  ASSERT_EQ(err, 1);
  H5G_info_t info;
  H5Gget_info(target, &info);
  EXPECT_EQ(info.nlinks, 1u);
  std::string back;
  orvid::ov_get_datasets_sdo_guid(target, back, err);
  EXPECT_EQ(back, guid);
  orvid::ov_close_group(target, err);
  orvid::ov_close_file(file, err);

  // Another identifier: refused, nothing left open.
  orvid::ov_setup_to_write_datasets(name, "Grid/Datasets", "run1", "G-2", 3, file, target, err);
  EXPECT_EQ(err, -1);
  EXPECT_EQ(file, -1);
  EXPECT_EQ(target, -1);
  EXPECT_EQ(test_open_objects(), 0);
}

TEST_F(orvid_datasets, setup_never_truncates_a_file_it_cannot_open) {
  orvid::ov_close_file(f, err);
  f = -1;
  const std::string name = path("notes.h5");
  // The temporary stream is closed at the end of this statement, so the text is on disk before the
  // library tries the file.
  std::ofstream(name) << "important notes\n";
  hid_t file = -1, target = -1;
  // Creating a file as a fallback whenever opening fails would destroy a file that exists but is
  // not HDF5. Each of these options must fail and leave the bytes as they were.
  for (int option : {0, 2, 3}) {
    orvid::ov_setup_to_write_datasets(name, "D", "", "g", option, file, target, err);
    EXPECT_LT(err, 0) << option;
    EXPECT_EQ(file, -1);
  }
  std::ifstream in(name);
  std::stringstream ss;
  ss << in.rdbuf();
  EXPECT_EQ(ss.str(), "important notes\n");
  // A missing file is created; the overwrite option replaces an existing one.
  orvid::ov_setup_to_write_datasets(path("new.h5"), "D", "", "g", 3, file, target, err);
  EXPECT_EQ(err, 1);
  orvid::ov_close_group(target, err);
  orvid::ov_close_file(file, err);
  // Overwriting works even though the old content was never HDF5. The read-only opening below
  // confirms that a valid file took its place.
  orvid::ov_setup_to_write_datasets(name, "D", "", "g", 1, file, target, err);
  EXPECT_EQ(err, 1);
  orvid::ov_close_group(target, err);
  orvid::ov_close_file(file, err);
  orvid::ov_open_file(name, readonly, file, err);
  EXPECT_GE(err, 0);
  orvid::ov_close_file(file, err);
}
