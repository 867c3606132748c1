// Files written by the library checked by standard tools (h5py, h5dump), and an szip-compressed copy made
// by h5repack read back through the library.
#include "test_orvid.h"

using namespace orvid_test;
namespace lib = orvid::lib;
using orvid::orviddefs::readonly;
using orvid::orviddefs::readwrite;

namespace {

// These sizes are also written out as text in the h5dump checks ("( 3, 16 )" and the list of
// times), so a change here must be made there too.
constexpr int n_values = 16;
constexpr int n_steps = 3;

// Entry 2 of every step is the null value, the same -999 that is stored in the "nullvalue"
// property. The others follow the formula: step 2, entry 5 gives 20 + 2.5 = 22.5. All values are
// exact in a float, so they can be compared without a tolerance.
float test_scalar_value(int s, int i) { return i == 2 ? -999.0f : 10.0f * s + 0.5f * i; }

// Writes the scalar "Results/wse" and the vector "Results/vel" over three steps, one file operation per
// step as the model's writers do.
void test_write_results(const std::string& name) {
  ov_err_t err = 0;
  // Every step opens and closes the file, so steps 2 and 3 have to continue from what is on disk.
  // Opening fails at step 1, when there is no file yet, and the file is then created.
  for (int s = 1; s <= n_steps; ++s) {
    hid_t f = -1;
    orvid::ov_open_file(name, readwrite, f, err);
    if (err < 0) orvid::ov_create_file(name, readwrite, f, err);
    ASSERT_GE(err, 0);
    hid_t res = -1;
    // Called at each step although the group exists from step 2 on. It has to hand back the
    // existing group with its content, or the earlier steps would be lost.
    orvid::ov_create_generic_group(f, "Results", res, err);
    ASSERT_GE(err, 0);
    const float nv = -999.0f;
    hid_t d = -1;
    for (const char* which : {"wse", "vel"}) {
      const bool vector = std::string(which) == "vel";
      orvid::ov_open_group(res, which, d, err);
      // The first step finds no dataset and does the whole set-up once. It could not be repeated
      // at each step: creation would replace the dataset with its steps, and the reference time
      // can be written only once.
      if (err < 0) {
        if (vector)
          orvid::ov_create_vector_dataset(res, which, "m/s", "Hours", 1, d, err);
        else
          orvid::ov_create_scalar_dataset(res, which, "m", "Hours", 1, d, err);
        ASSERT_GE(err, 0);
        orvid::ov_dataset_reftime(d, 2451545.0, err);
        hid_t props = -1;
        orvid::ov_create_property_group(d, props, err);
        orvid::ov_write_property_float(props, "nullvalue", 1, std::span(&nv, 1), -1, err);
        orvid::ov_close_group(props, err);
        if (vector) {
          orvid::ov_vector_2d_data_locs(d, 0, 0, err);
          orvid::ov_vectors_in_local_coords(d, err);
        } else {
          orvid::ov_scalar_data_location(d, 0, err);
        }
      }
      if (vector) {
        std::vector<float> v(2 * n_values);
        for (int i = 0; i < n_values; ++i) {
          // The two components of a point lie side by side. For step 1, point 4 the values 5.0 and
          // -1.0 go to places 8 and 9.
          v[2 * static_cast<size_t>(i)] = static_cast<float>(s + i);
          v[2 * static_cast<size_t>(i) + 1] = -0.25f * static_cast<float>(i);
        }
        orvid::ov_write_vector_timestep(d, 0.5 * s, n_values, 2, v, err);
      } else {
        std::vector<float> v(n_values);
        for (int i = 0; i < n_values; ++i) v[static_cast<size_t>(i)] = test_scalar_value(s, i);
        orvid::ov_write_scalar_timestep(d, 0.5 * s, n_values, v, err);
      }
      ASSERT_GE(err, 0) << which << " step " << s;
      orvid::ov_close_group(d, err);
    }
    orvid::ov_close_group(res, err);
    orvid::ov_close_file(f, err);
    // An object left open can keep the file open inside HDF5 even after its identifier is closed,
    // and the next step would then not start from a closed file.
    ASSERT_EQ(test_open_objects(), 0);
  }
}

// Everything read from one dataset, for comparing two files. The steps follow each other in
// values, so component c of point i at step s (from 1) is at ((s - 1) * n + i) * k + c.
struct dataset_dump {
  int steps = 0, n = 0, k = 0;
  std::vector<double> times;
  std::vector<float> mins, maxs, values;
};

dataset_dump test_read_back(const std::string& name, const char* p, bool vector) {
  dataset_dump r;
  // Counts are read first because they size every buffer below. The checks are EXPECT and not
  // ASSERT, since ASSERT cannot be used in a function that returns a value.
  ov_err_t err = 0;
  hid_t f = -1, d = -1;
  orvid::ov_open_file(name, readonly, f, err);
  EXPECT_GE(err, 0) << name;
  orvid::ov_open_group(f, p, d, err);
  EXPECT_GE(err, 0) << p;
  orvid::ov_get_dataset_num_times(d, r.steps, err);
  orvid::ov_get_dataset_numvals(d, r.n, err);
  // The component count is asked for vectors only; a scalar has one value per point.
  r.k = 1;
  if (vector) orvid::ov_get_dataset_numcomponents(d, r.k, err);
  r.times.resize(static_cast<size_t>(r.steps));
  r.mins.resize(r.times.size());
  r.maxs.resize(r.times.size());
  orvid::ov_get_dataset_times(d, r.steps, r.times, err);
  EXPECT_GE(err, 0);
  orvid::ov_get_dataset_mins(d, r.steps, r.mins, err);
  orvid::ov_get_dataset_maxs(d, r.steps, r.maxs, err);
  const size_t per = static_cast<size_t>(r.n) * static_cast<size_t>(r.k);
  r.values.resize(per * r.times.size());
  for (int s = 1; s <= r.steps; ++s) {
    // Step numbers start at 1 and the buffer at 0, hence s - 1. The span covers just one step, so
    // each read lands in its own part of the buffer.
    std::span<float> row(r.values.data() + per * static_cast<size_t>(s - 1), per);
    if (vector)
      orvid::ov_read_vector_values_timestep(d, s, r.n, r.k, row, err);
    else
      orvid::ov_read_scalar_values_timestep(d, s, r.n, row, err);
    EXPECT_GE(err, 0) << p << " step " << s;
  }
  orvid::ov_close_group(d, err);
  orvid::ov_close_file(f, err);
  return r;
}

}  // namespace

using orvid_external = orvid_fixture;

TEST_F(orvid_external, h5py_reads_the_layout_and_values_we_wrote) {
  const std::string name = path("results.h5");
  test_write_results(name);
  const std::string script = std::string(ZEFRIN_TEST_SOURCE_DIR) + "/tests/unit/orvid/check_orvid_file.py";
  const run_result r = test_run("/usr/bin/python3 " + quoted(script) + " " + quoted(name) + " " +
                                std::to_string(n_values) + " " + std::to_string(n_steps));
  EXPECT_EQ(r.status, 0) << r.output;
  // The exit status alone would not show that the script ran fewer checks than expected, so the
  // count is compared too. It has to be updated when checks are added to the script.
  EXPECT_NE(r.output.find("54 passed, 0 failed"), std::string::npos) << r.output;
}

TEST_F(orvid_external, h5dump_shows_the_types_and_times) {
  const std::string name = path("results.h5");
  test_write_results(name);
  const run_result header = test_run("h5dump -H -A " + quoted(name));
  ASSERT_EQ(header.status, 0) << header.output;
  // "STRSIZE 6" is the five characters of "Orvid" and the terminator.
  for (const char* expected :
       {"DATASET \"File Type\"", "STRSIZE 6;", "STRPAD H5T_STR_NULLTERM;", "DATASET \"File Version\"",
        "H5T_IEEE_F32LE", "GROUP \"Results\"", "ATTRIBUTE \"Grouptype\"", "ATTRIBUTE \"DatasetCompression\"",
        "ATTRIBUTE \"Reftime\"", "H5T_IEEE_F64LE", "GROUP \"PROPERTIES\"", "DATASET \"nullvalue\""})
    EXPECT_NE(header.output.find(expected), std::string::npos) << expected;
  EXPECT_EQ(header.output.find("DATASET \"Active\""), std::string::npos) << "no activity was written";
  // h5dump prints the current extents and then the largest ones allowed. Only the number of steps
  // may grow; the 16 values, and the 2 components of the vector, are fixed.
  EXPECT_NE(header.output.find("DATASPACE  SIMPLE { ( 3, 16 ) / ( H5S_UNLIMITED, 16 ) }"), std::string::npos)
      << header.output;
  EXPECT_NE(header.output.find("DATASPACE  SIMPLE { ( 3, 16, 2 ) / ( H5S_UNLIMITED, 16, 2 ) }"), std::string::npos);
  // A width of 0 turns off line wrapping, so the three times stay on one line and can be found as
  // one string.
  const run_result times = test_run("h5dump -d /Results/wse/Times -w 0 " + quoted(name));
  ASSERT_EQ(times.status, 0) << times.output;
  EXPECT_NE(times.output.find("(0): 0.5, 1, 1.5"), std::string::npos) << times.output;
  const run_result type = test_run("h5dump -d \"/File Type\" " + quoted(name));
  EXPECT_NE(type.output.find("\"Orvid\""), std::string::npos) << type.output;
}

TEST_F(orvid_external, szip_compressed_copy_reads_back_identical) {
  const std::string name = path("results.h5");
  const std::string szip = path("results_szip.h5");
  test_write_results(name);
  // Asks for szip with 8 pixels per block and nearest neighbour coding on every dataset.
  const run_result r = test_run("h5repack -f SZIP=8,NN " + quoted(name) + " " + quoted(szip));
  ASSERT_EQ(r.status, 0) << r.output;
  {
    hid_t f = H5Fopen(szip.c_str(), H5F_ACC_RDONLY, H5P_DEFAULT);
    ASSERT_GE(f, 0);
    // Confirms that the filter is really present in the copy; without it the comparison below
    // would pass while testing nothing about szip.
    for (const char* p : {"/Results/wse/Values", "/Results/vel/Values"}) {
      hid_t d = H5Dopen2(f, p, H5P_DEFAULT);
      hid_t dcpl = H5Dget_create_plist(d);
      bool has_szip = false;
      for (int i = 0; i < H5Pget_nfilters(dcpl); ++i) {
        unsigned flags = 0;
        // No filter parameters are requested, only the filter's identifier, which is the return
        // value.
        size_t ncd = 0;
        has_szip = has_szip || H5Pget_filter2(dcpl, static_cast<unsigned>(i), &flags, &ncd, nullptr, 0, nullptr,
                                              nullptr) == H5Z_FILTER_SZIP;
      }
      EXPECT_TRUE(has_szip) << p;
      H5Pclose(dcpl);
      H5Dclose(d);
    }
    H5Fclose(f);
  }
  for (const auto& [p, vector] : {std::pair{"Results/wse", false}, std::pair{"Results/vel", true}}) {
    const dataset_dump a = test_read_back(name, p, vector);
    const dataset_dump b = test_read_back(szip, p, vector);
    EXPECT_EQ(a.steps, n_steps) << p;
    EXPECT_EQ(a.n, n_values) << p;
    EXPECT_EQ(b.steps, a.steps) << p;
    EXPECT_EQ(b.n, a.n) << p;
    EXPECT_EQ(b.k, a.k) << p;
    EXPECT_EQ(b.times, a.times) << p;
    EXPECT_EQ(b.mins, a.mins) << p;
    EXPECT_EQ(b.maxs, a.maxs) << p;
    EXPECT_EQ(b.values, a.values) << p;
    if (!vector) {
      // Equal files could still both be wrong, so one value is tied to the formula: index 16 + 5 =
      // 21 is step 2, entry 5, which must be 22.5.
      EXPECT_EQ(a.values[static_cast<size_t>(n_values) + 5], test_scalar_value(2, 5));
    }
  }
}
