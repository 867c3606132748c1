// Reading dataset groups: the logical number of steps, portions, values through "Indices", values of
// indices over several steps, and the refusals of groups and requests that do not fit.
#include "test_orvid.h"

using namespace orvid_test;
namespace lib = orvid::lib;

namespace {

// A raw 2-D dataset written straight through HDF5 (as another writer would).
void test_write_2d(hid_t group, const char* name, hid_t type, hid_t mem, hsize_t rows, hsize_t cols,
                   const void* data) {
  // The first dimension is the step and the second the stored column, so data must hold rows *
  // cols elements of type mem, row after row.
  const hsize_t dims[2] = {rows, cols};
  hid_t sp = H5Screate_simple(2, dims, nullptr);
  hid_t d = H5Dcreate2(group, name, type, sp, H5P_DEFAULT, H5P_DEFAULT, H5P_DEFAULT);
  H5Dwrite(d, mem, H5S_ALL, H5S_ALL, H5P_DEFAULT, data);
  H5Dclose(d);
  H5Sclose(sp);
}

}  // namespace

// Each test works in its own file f. The calls share err and overwrite it, so a check of err has
// to stand before the next call.
class orvid_reading : public orvid_fixture {
 protected:
  hid_t f = -1;
  ov_err_t err = 0;
  void SetUp() override {
    orvid_fixture::SetUp();
    f = test_new_file();
  }
  void TearDown() override {
    // The file is closed before the base fixture tears down, the reverse of the order in SetUp.
    orvid::ov_close_file(f, err);
    orvid_fixture::TearDown();
  }
  // Five steps of three values: value i of step s is 10 s + i.
  hid_t test_five_steps(const char* p) {
    // The caller owns the returned group and closes it. Step 4, for example, holds 41, 42, 43 at
    // time 2.0.
    hid_t d = -1;
    orvid::ov_create_scalar_dataset(f, p, "m", "Hours", -1, d, err);
    for (int s = 1; s <= 5; ++s) {
      std::vector<float> v{10.0f * s + 1, 10.0f * s + 2, 10.0f * s + 3};
      orvid::ov_write_scalar_timestep(d, 0.5 * s, 3, v, err);
    }
    return d;
  }
};

// "NumTimes" is lowered to 3 while five rows stay stored. The step count and the times follow the
// attribute, but a read of one step is bounded by the stored rows: step 5 still reads, step 6 does
// not.
TEST_F(orvid_reading, num_times_limits_the_per_step_datasets_but_not_portions) {
  hid_t d = test_five_steps("wse");
  int n = 0;
  orvid::ov_get_dataset_num_times(d, n, err);
  EXPECT_EQ(err, 1);
  EXPECT_EQ(n, 5);
  const int three = 3;
  ASSERT_GE(lib::ovp_write_int_attribute(d, "NumTimes", 1, &three), 0);
  orvid::ov_get_dataset_num_times(d, n, err);
  EXPECT_EQ(n, 3);
  // The fill of -1 shows that asking for three times writes three entries and leaves the last two
  // alone.
  std::vector<double> t(5, -1.0);
  orvid::ov_get_dataset_times(d, 3, t, err);
  EXPECT_GE(err, 0);
  EXPECT_EQ(t, (std::vector<double>{0.5, 1.0, 1.5, -1.0, -1.0}));
  // Five times are stored but three steps count, so a request for five is refused instead of being
  // cut short.
  orvid::ov_get_dataset_times(d, 5, t, err);
  EXPECT_EQ(err, ec::ov_err_dataset);
  std::vector<float> v(3);
  orvid::ov_read_scalar_values_timestep(d, 5, 3, v, err);
  EXPECT_GE(err, 0);
  EXPECT_EQ(v, (std::vector<float>{51, 52, 53}));
  orvid::ov_read_scalar_values_timestep(d, 6, 3, v, err);
  EXPECT_EQ(err, ec::ov_err_extent);
  std::vector<float> four(4);
  orvid::ov_read_scalar_values_timestep(d, 1, 4, four, err);
  EXPECT_EQ(err, ec::ov_err_extent) << "more values than a row holds";
  // No activity was written, which gives a successful 0; starting from -1 proves that the output
  // was set.
  int active = -1;
  orvid::ov_get_dataset_numactive(d, active, err);
  EXPECT_EQ(err, 1);
  EXPECT_EQ(active, 0);
  orvid::ov_close_group(d, err);
}

TEST_F(orvid_reading, values_of_indices_over_several_steps) {
  hid_t d = test_five_steps("wse");
  std::vector<float> v(3);
  // After the group come the index, the first step and the number of steps, index and step counted
  // from 1. Value 2 of steps 2, 3 and 4 is 22, 32, 42.
  orvid::ov_read_scalar_values_at_index(d, 2, 2, 3, v, err);
  EXPECT_GE(err, 0);
  EXPECT_EQ(v, (std::vector<float>{22, 32, 42}));
  orvid::ov_read_scalar_values_at_index(d, 4, 1, 1, v, err);
  EXPECT_EQ(err, ec::ov_err_extent);
  const std::vector<int> idx{3, 1};
  std::vector<float> pts(4);
  // Two indices over two steps from step 4 need four output slots. The order of idx is kept, so
  // step 4 gives 43 before 41.
  orvid::ov_read_scalar_values_at_indices_float(d, 2, idx, 4, 2, pts, err);
  EXPECT_GE(err, 0);
  EXPECT_EQ(pts, (std::vector<float>{43, 41, 53, 51})) << "steps outer, indices inner";
  // Two steps from step 5 would reach step 6, which has no row.
  orvid::ov_read_scalar_values_at_indices_float(d, 2, idx, 5, 2, pts, err);
  EXPECT_EQ(err, ec::ov_err_extent);
  orvid::ov_read_scalar_values_at_indices_float(d, 0, idx, 1, 1, pts, err);
  EXPECT_LT(err, 0) << "a point read of nothing is not a success";
  orvid::ov_close_group(d, err);

  hid_t vec = -1;
  orvid::ov_create_vector_dataset(f, "vel", "m/s", "Hours", -1, vec, err);
  for (int s = 1; s <= 3; ++s) {
    std::vector<float> x{1.0f * s, -1.0f * s, 2.0f * s, -2.0f * s};
    orvid::ov_write_vector_timestep(vec, s, 2, 2, x, err);
  }
  std::vector<float> comps(4);
  // Value 2 of step s is (2s, -2s), so steps 2 and 3 give (4, -4) and (6, -6), the components side
  // by side.
  orvid::ov_read_vector_values_at_index(vec, 2, 2, 2, 2, comps, err);
  EXPECT_GE(err, 0);
  EXPECT_EQ(comps, (std::vector<float>{4, -4, 6, -6}));
  orvid::ov_close_group(vec, err);
}

// An entry of "Indices" names the 1-based value its column holds, and the column marked -1 holds
// none. In the first row 20 is value 2, 99 is nothing, 10 is value 1, and 30 and 40 are values 3
// and 4.
TEST_F(orvid_reading, indices_map_stored_columns_to_values) {
  hid_t d = -1;
  orvid::ov_create_scalar_dataset(f, "sparse", "m", "Hours", -1, d, err);
  const double times[2] = {0.0, 1.0};
  const float vals[2][5] = {{20, 99, 10, 30, 40}, {21, 98, 11, 31, 41}};
  const int ind[2][5] = {{2, -1, 1, 3, 4}, {2, -1, 1, 3, 4}};
  lib::dset_props p;
  (void)lib::ovp_init_dset_props(p, 1, false, -1);
  (void)lib::ovp_set_dset_dim(p, 0, 2, 2, 2);
  ASSERT_GE(lib::ovp_write_double_dataset(d, "Times", p, times), 0);
  test_write_2d(d, "Values", H5T_NATIVE_FLOAT, H5T_NATIVE_FLOAT, 2, 5, vals);
  test_write_2d(d, "Indices", H5T_NATIVE_INT, H5T_NATIVE_INT, 2, 5, ind);

  std::vector<float> v{-1.0f, -1.0f, -1.0f};
  orvid::ov_read_scalar_values_timestep(d, 1, 3, v, err);
  EXPECT_GE(err, 0);
  EXPECT_EQ(v, (std::vector<float>{10, 20, 30})) << "the column of index 4 is skipped";
  int n = 0;
  // Five columns are stored, yet 4 is reported: the column marked -1 is not a value.
  orvid::ov_get_dataset_numvals(d, n, err);
  EXPECT_EQ(n, 4);
  std::vector<float> over(2);
  // Index 1 sits in the third column, so two steps give 10 and 11, not the 20 and 21 of the first
  // column.
  orvid::ov_read_scalar_values_at_index(d, 1, 1, 2, over, err);
  EXPECT_EQ(over, (std::vector<float>{10, 11}));
  orvid::ov_read_scalar_values_at_index(d, 7, 1, 1, over, err);
  EXPECT_EQ(err, ec::ov_err_extent) << "no column holds index 7";
  orvid::ov_close_group(d, err);
}

TEST_F(orvid_reading, descriptions_and_kind_checks) {
  hid_t d = test_five_steps("wse");
  std::string units;
  orvid::ov_get_dataset_time_units(d, units, err);
  EXPECT_GE(err, 0);
  EXPECT_EQ(units, "Hours");
  int k = 0;
  orvid::ov_get_dataset_numcomponents(d, k, err);
  EXPECT_EQ(err, ec::ov_err_dataset);
  std::vector<float> mins(5), maxs(5);
  orvid::ov_get_dataset_mins(d, 5, mins, err);
  orvid::ov_get_dataset_maxs(d, 5, maxs, err);
  EXPECT_EQ(mins[4], 51.0f);
  EXPECT_EQ(maxs[4], 53.0f);
  orvid::ov_close_group(d, err);

  hid_t long_units = -1;
  // Units of 26 characters are refused on reading, and the preset "kept" shows that the output is
  // left alone.
  orvid::ov_create_scalar_dataset(f, "lu", "m", std::string(26, 'h'), -1, long_units, err);
  units = "kept";
  orvid::ov_get_dataset_time_units(long_units, units, err);
  EXPECT_EQ(err, ec::ov_err_dataset);
  EXPECT_EQ(units, "kept");
  orvid::ov_close_group(long_units, err);

  hid_t g = -1;
  orvid::ov_create_generic_group(f, "gen", g, err);
  int n = 0;
  orvid::ov_get_dataset_num_times(g, n, err);
  EXPECT_EQ(err, ec::ov_err_dataset);
  std::vector<float> v(3);
  orvid::ov_read_scalar_values_timestep(g, 1, 3, v, err);
  EXPECT_EQ(err, ec::ov_err_dataset);
  orvid::ov_close_group(g, err);

  hid_t vec = -1;
  orvid::ov_create_vector_dataset(f, "vel", "m/s", "Hours", -1, vec, err);
  orvid::ov_read_scalar_values_timestep(vec, 1, 3, v, err);
  EXPECT_EQ(err, ec::ov_err_dataset) << "a scalar read of a vector group";
  orvid::ov_close_group(vec, err);
}

// A search from the file leaves out what lies below the multi-datasets group, and a search from md
// gives paths relative to md: "run/vel", not "grid/Datasets/run/vel".
TEST_F(orvid_reading, dataset_paths_inside_a_multi_datasets_group_are_found_from_it) {
  hid_t md = -1;
  orvid::ov_create_multi_datasets_group(f, "grid/Datasets", "g", md, err);
  hid_t d = -1;
  orvid::ov_create_vector_dataset(md, "run/vel", "m/s", "Hours", -1, d, err);
  orvid::ov_close_group(d, err);
  orvid::ov_create_vector_dataset(f, "top/vel", "m/s", "Hours", -1, d, err);
  orvid::ov_close_group(d, err);
  int count = 0, longest = 0;
  std::vector<std::string> paths;
  // The sizing call comes first, because its count and longest length are handed to the call that
  // fetches the paths.
  orvid::ov_get_vector_datasets_info(f, count, longest, err);
  orvid::ov_get_vector_dataset_paths(f, count, longest, paths, err);
  EXPECT_EQ(paths, std::vector<std::string>{"top/vel"});
  orvid::ov_get_vector_datasets_info(md, count, longest, err);
  orvid::ov_get_vector_dataset_paths(md, count, longest, paths, err);
  EXPECT_EQ(paths, std::vector<std::string>{"run/vel"});
  orvid::ov_close_group(md, err);
}

TEST_F(orvid_reading, double_row_reader_reports_its_failures_on_the_console) {
  hid_t d = test_five_steps("wse");
  std::vector<double> row(3);
  ::testing::internal::CaptureStdout();
  // Rows count from 0 here, unlike the steps above: row 1 is step 2, that is 21, 22, 23.
  EXPECT_GE(lib::ovt_read_dset_2d_double_portion(d, "Values", 1, 0, 3, row.data()), 0);
  EXPECT_EQ(lib::ovt_read_dset_2d_double_portion(d, "Times", 0, 0, 1, row.data()), ec::ov_err_dataset);
  EXPECT_EQ(lib::ovt_read_dset_2d_double_portion(d, "Values", 9, 0, 3, row.data()), ec::ov_err_extent);
  const std::string out = ::testing::internal::GetCapturedStdout();
  // Two failed reads into the same buffer came after the good one, so this also shows that they
  // left the row alone.
  EXPECT_EQ(row, (std::vector<double>{21, 22, 23}));
  EXPECT_NE(out.find("source\\orvid_timestep:"), std::string::npos) << out;
  // The text shows which half of the condition failed: the query returned 0, which is no error,
  // but "Times" has rank 1 where 2 is needed.
  EXPECT_NE(out.find(": ERROR in ovtReadDset2DDoublePortion: ovtGetSimpleDataspaceInfoFromName 0 < 0 || Rank 1 != 2\n"),
            std::string::npos)
      << out;
  EXPECT_NE(out.find(": ERROR in ovtReadDset2DDoublePortion: H5Sselect_valid < 0\n"), std::string::npos) << out;
  orvid::ov_close_group(d, err);
}
