// Dataset readers: datasets written here with the ORVID library and read back onto the active cells.
#include <hdf5.h>

#include "geospatial/test_geo_fixture.h"
#include "interpolation/dataset_readers.h"
#include "orvid.h"

namespace zefrin {
namespace {

// Writes small datasets with ORVID into one HDF5 file, reads them back through the in_lib readers
// and checks values, times, step counts, status codes and message texts. Each stored value encodes
// its step and cell number, so a wrong step, cell or component shows up as a wrong number. SetUp
// builds the grid and names the file; a test then writes its datasets and hands the dataset
// readers arrays prefilled with -7, which tell untouched entries from filled ones. Array sizes and
// the cell mapping come from the shared geo_def, so arrays must be made after the grid is loaded.
class test_dataset_readers : public test_geo {
 protected:
  // A 3 by 2 Cartesian grid whose grid-file cell 6 (the north-east corner) is inactive.
  void SetUp() override {
    // GoogleTest calls just this override, so the base fixture has to be set up from here, before
    // the grid is built.
    test_geo::SetUp();
    // The first string is the north row: its '#' is the third cell there, number 3 + 3 = 6 when
    // counting starts in the south row. Five cells stay active, while a dataset for this grid
    // still carries six values.
    test_cart_grid({10, 10, 10}, {10, 10}, {"..#", "..."});
    file_ = test_path("data.h5");
  }

  // Writes a scalar (ncomp 1) or vector (2) dataset at path: steps at the given times, value k of step s
  // (component c) = 100 s + k, negated for the second component. Without reftime no "Reftime" is stored.
  void test_dataset(const std::string& path, int ncomp, int n, const std::vector<double>& times,
                    bool reftime = true) {
    orvid::ov_err_t err = 0;
    hid_t f = -1, d = -1;
    // Creating is the fallback after a failed open, so several calls in one test add their
    // datasets to the same file.
    orvid::ov_open_file(file_, orvid::orviddefs::readwrite, f, err);
    if (err < 0) orvid::ov_create_file(file_, orvid::orviddefs::readwrite, f, err);
    ASSERT_GE(err, 0);
    if (ncomp == 1)
      orvid::ov_create_scalar_dataset(f, path, "m", "Hours", -1, d, err);
    else
      orvid::ov_create_vector_dataset(f, path, "m/s", "Hours", -1, d, err);
    // A failed ASSERT in a helper leaves the helper only; the calling test goes on.
    ASSERT_GE(err, 0);
    for (std::size_t s = 1; s <= times.size(); ++s) {
      std::vector<float> v;
      for (int k = 1; k <= n; ++k) {
        v.push_back(100.0f * static_cast<float>(s) + static_cast<float>(k));
        // Components are interleaved cell by cell: step 2, cell 3 stores 203 and then -203.
        if (ncomp == 2) v.push_back(-v.back());
      }
      if (ncomp == 1)
        orvid::ov_write_scalar_timestep(d, times[s - 1], n, v, err);
      else
        orvid::ov_write_vector_timestep(d, times[s - 1], n, 2, v, err);
      ASSERT_GE(err, 0);
    }
    if (reftime) orvid::ov_dataset_reftime(d, 2451545.0, err);
    // A dataset is a group in the file, so it is closed as one, before the file that holds it.
    orvid::ov_close_group(d, err);
    orvid::ov_close_file(f, err);
  }

  // Removes a member (such as "Times") of the group at path, straight through HDF5.
  void test_remove(const std::string& path, const char* member) {
    const hid_t f = H5Fopen(file_.c_str(), H5F_ACC_RDWR, H5P_DEFAULT);
    // Deleting the link takes the name out of the group, so a later open by that name fails while
    // the other members stay readable.
    ASSERT_GE(H5Ldelete(f, (path + "/" + member).c_str(), H5P_DEFAULT), 0);
    H5Fclose(f);
  }

  // A per-cell array with every entry set to fill.
  static array1<float> test_cells(float fill) {
    array1<float> a("values");
    // ncellsD counts the active cells and the ghosts behind them, which lets test_expect_step
    // notice a reader that writes past ncells.
    a.allocate(geo_def.ncellsD);
    a.fill(fill);
    return a;
  }

  // Value the grid-file cell k has at step s.
  static float test_value(int s, int k) { return 100.0f * static_cast<float>(s) + static_cast<float>(k); }

  // Active cells hold step s of the grid-file cells that map to them; ghosts keep -7.
  static void test_expect_step(const array1<float>& a, int s, float sign = 1.0f) {
    const geo_def_t& g = geo_def;
    // active2full gives the grid-file number of active cell m, the number coded into the stored
    // value. A sign of -1 matches the negated second component.
    for (int m = 1; m <= g.ncells; ++m) EXPECT_FLOAT_EQ(a(m), sign * test_value(s, g.active2full(m))) << "cell " << m;
    for (int m = g.ncells + 1; m <= g.ncellsD; ++m) EXPECT_EQ(a(m), -7.0f) << "ghost " << m;
  }

  std::string file_;
};

TEST_F(test_dataset_readers, first_given_last_and_nearest_step) {
  test_dataset("Bay/Depth", 1, 6, {0.0, 1.0, 2.0});
  test_dataset("Bay/Sparse", 1, 6, {1.0, 3.0});
  // No expectation uses -99, so a reader that leaves status unset fails the first check.
  int status = -99;

  array1<float> a = test_cells(-7.0f);
  in_lib::readscalh5(file_, "Bay/Depth", a, status);
  EXPECT_EQ(status, 0);
  test_expect_step(a, 1);

  float time = -1.0f;
  // Refilled so that values left by the previous read cannot pass for new ones.
  a = test_cells(-7.0f);
  // Steps count from 1, so step 2 is the one stored at time 1.0.
  in_lib::readscalsteph5(file_, "Bay/Depth", 2, time, a, status);
  EXPECT_EQ(status, 0);
  EXPECT_FLOAT_EQ(time, 1.0f);
  test_expect_step(a, 2);

  int nsteps = 0;
  double reftime = 0.0;
  a = test_cells(-7.0f);
  in_lib::readscallasth5(file_, "Bay/Depth", nsteps, a, reftime, time, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(nsteps, 3);
  EXPECT_FLOAT_EQ(time, 2.0f);
  EXPECT_DOUBLE_EQ(reftime, 2451545.0);
  test_expect_step(a, 3);

  // Nearest step: steps at 1 and 3 hours.
  struct near_case {
    float want;
    int step;
    bool warned;
  };
  // 2.0 is equally far from both steps and goes to the earlier one. An offset of 0.0005 passes
  // silently and one of 0.002 warns, so the tolerance lies between these two.
  for (const near_case& c : {near_case{2.0f, 1, true}, near_case{1.0005f, 1, false}, near_case{1.002f, 1, true},
                             near_case{2.9f, 2, true}, near_case{3.0f, 2, false}}) {
    SCOPED_TRACE(c.want);
    // Empties the log, so that the text taken after the read belongs to this case alone.
    test_take_log();
    a = test_cells(-7.0f);
    in_lib::readscaltimeh5(file_, "Bay/Sparse", c.want, a, reftime, status);
    // A time that is not matched still counts as success: the nearest step is delivered and the
    // warning is the one sign of it.
    EXPECT_EQ(status, 0);
    test_expect_step(a, c.step);
    const std::string log = test_take_log();
    EXPECT_EQ(log.find("WARNING: Could not find time:") != std::string::npos, c.warned) << log;
    if (c.warned) {
      EXPECT_NE(log.find("   Path: Bay/Sparse\n   Time: "), std::string::npos) << log;
    }
  }
}

TEST_F(test_dataset_readers, vectors) {
  test_dataset("Bay/Vel", 2, 6, {0.0, 0.5, 1.5});
  int status = -99;
  array1<float> x = test_cells(-7.0f), y = test_cells(-7.0f);
  in_lib::readvech5(file_, "Bay/Vel", x, y, status);
  EXPECT_EQ(status, 0);
  test_expect_step(x, 1);
  test_expect_step(y, 1, -1.0f);

  float time = 0.0f;
  x = test_cells(-7.0f), y = test_cells(-7.0f);
  in_lib::readvecsteph5(file_, "Bay/Vel", 2, time, x, y, status);
  EXPECT_EQ(status, 0);
  EXPECT_FLOAT_EQ(time, 0.5f);
  test_expect_step(x, 2);
  test_expect_step(y, 2, -1.0f);

  int nsteps = 0;
  double reftime = 0.0;
  x = test_cells(-7.0f), y = test_cells(-7.0f);
  in_lib::readveclasth5(file_, "Bay/Vel", nsteps, x, y, reftime, time, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(nsteps, 3);
  EXPECT_FLOAT_EQ(time, 1.5f);
  test_expect_step(x, 3);

  x = test_cells(-7.0f), y = test_cells(-7.0f);
  // 0.4 is 0.1 away from the second step and 0.4 away from the first, so step 2 is chosen.
  in_lib::readvectimeh5(file_, "Bay/Vel", 0.4f, x, y, reftime, status);
  EXPECT_EQ(status, 0);
  test_expect_step(y, 2, -1.0f);

  // Beyond the stored steps: the end of the dataset, outputs untouched.
  x = test_cells(-7.0f), y = test_cells(-7.0f);
  // An arbitrary mark: the failed read below must leave it in place.
  time = 42.0f;
  test_take_log();
  in_lib::readvecsteph5(file_, "Bay/Vel", 4, time, x, y, status);
  EXPECT_EQ(status, 3);
  EXPECT_EQ(time, 42.0f);
  EXPECT_EQ(x(1), -7.0f);
  EXPECT_NE(test_take_log().find("WARNING: Could not vector time step values\n   File: " + file_ + "\n   Path: Bay/Vel\n"),
            std::string::npos);
}

TEST_F(test_dataset_readers, missing_parts_are_reported) {
  test_dataset("Bay/Depth", 1, 6, {0.0, 1.0});
  test_dataset("Bay/NoRef", 1, 6, {0.0, 1.0}, false);
  test_dataset("Bay/NoTimes", 1, 6, {0.0, 1.0});
  // The dataset is written whole and then loses its times, so its values and reference time are
  // still there.
  test_remove("Bay/NoTimes", "Times");
  test_dataset("Other/Depth", 1, 4, {0.0});  // a dataset of another grid: rows of 4 values
  test_dataset("Other/Vel", 2, 4, {0.0});
  int status = 0, nsteps = 0;
  float time = 0.0f;
  double reftime = 0.0;
  array1<float> a = test_cells(-7.0f), y = test_cells(-7.0f);

  // A path that names no group: the stepwise and last-step readers report -2 and touch nothing.
  in_lib::readscalsteph5(file_, "Bay/None", 1, time, a, status);
  EXPECT_EQ(status, -2);
  in_lib::readscallasth5(file_, "Bay/None", nsteps, a, reftime, time, status);
  EXPECT_EQ(status, -2);
  in_lib::readveclasth5(file_, "Bay/None", nsteps, a, y, reftime, time, status);
  EXPECT_EQ(status, -2);
  EXPECT_EQ(a(1), -7.0f);
  const std::string f = file_;
  // The first-step readers treat the same unknown path as an error instead of returning -2.
  EXPECT_EQ(test_error_of([&] { in_lib::readscalh5(f, "Bay/None", a, status); }),
            "\nERROR: Could not open dataset from\n   File: " + f + "\n   Path: Bay/None\n");
  EXPECT_NE(test_error_of([&] { in_lib::readvech5(f, "Bay/None", a, y, status); }).find("Could not open dataset from"),
            std::string::npos);
  const std::string missing = test_path("none.h5");
  // A file that cannot be opened is an error even for the stepwise reader, which returns a status
  // for an unknown group.
  EXPECT_EQ(test_error_of([&] { in_lib::readscalsteph5(missing, "Bay/Depth", 1, time, a, status); }),
            "\nERROR: Could not open file:\n" + missing + "\n  At: dataset Bay/Depth in " + missing + "\n");

  // Without "Times": the values still arrive, the time is -999 and the status 4.
  test_take_log();
  in_lib::readscalsteph5(file_, "Bay/NoTimes", 2, time, a, status);
  EXPECT_EQ(status, 4);
  EXPECT_EQ(time, -999.0f);
  // No refill was needed: the failed reads above left the array at -7, so the ghost check still
  // holds.
  test_expect_step(a, 2);
  EXPECT_EQ(test_take_log(), "\nWARNING: Could not read time stamp from\n   File: " + f + "\n   Path: Bay/NoTimes\n\n");
  // The step count comes from the times, so the last-step and nearest-time readers cannot choose a step.
  EXPECT_EQ(test_error_of([&] { in_lib::readscallasth5(f, "Bay/NoTimes", nsteps, a, reftime, time, status); }),
            "\nERROR: Could not read number of times from\n   File: " + f + "\n   Path: Bay/NoTimes\n");
  EXPECT_NE(test_error_of([&] { in_lib::readscaltimeh5(f, "Bay/NoTimes", 1.0f, a, reftime, status); })
                .find("Could not read number of times from"),
            std::string::npos);

  // Without "Reftime": reference time -999 and status 5.
  in_lib::readscallasth5(file_, "Bay/NoRef", nsteps, a, reftime, time, status);
  // Status 5 comes with usable results: the last step's time is still returned.
  EXPECT_EQ(status, 5);
  EXPECT_EQ(reftime, -999.0);
  EXPECT_FLOAT_EQ(time, 1.0f);
  EXPECT_NE(test_take_log().find("WARNING: Could not read reference time from\n   File: "), std::string::npos);

  // Values that do not fit the grid are never taken as read.
  a = test_cells(-7.0f);
  // The grid file has 6 cells and the rows hold 4 values, so there is no valid mapping and the
  // array must stay as it was.
  in_lib::readscalh5(file_, "Other/Depth", a, status);
  EXPECT_LT(status, 0);
  EXPECT_EQ(a(1), -7.0f);
  EXPECT_NE(test_take_log().find("Could not read scalar dataset from"), std::string::npos);
  in_lib::readscalsteph5(file_, "Other/Depth", 1, time, a, status);
  // The stepwise reader gives the same status here as for a step beyond the end.
  EXPECT_EQ(status, 3);
  in_lib::readveclasth5(file_, "Other/Vel", nsteps, a, y, reftime, time, status);
  EXPECT_LT(status, 0);
  EXPECT_EQ(a(1), -7.0f);
  EXPECT_NE(test_take_log().find("   Path: Other/Vel\n   Time step: 1\n"), std::string::npos);
  // Time 0.0 is stored exactly, so the failure comes from the row length and not from the choice
  // of a step.
  in_lib::readvectimeh5(file_, "Other/Vel", 0.0f, a, y, reftime, status);
  EXPECT_LT(status, 0);
  // The scalar last-step reader raises an error where its vector counterpart above returns a
  // negative status.
  EXPECT_EQ(test_error_of([&] { in_lib::readscallasth5(f, "Other/Depth", nsteps, a, reftime, time, status); }),
            "\nERROR: Could not read last time step scalar values from\n   File: " + f +
                "\n   Path: Other/Depth\n   Time step: 1\n");
  EXPECT_NE(test_error_of([&] { in_lib::readvech5(f, "Other/Vel", a, y, status); }).find("Could not read vector dataset from"),
            std::string::npos);
}

TEST_F(test_dataset_readers, property_arrays) {
  orvid::ov_err_t err = 0;
  hid_t fid = -1, g = -1;
  orvid::ov_create_file(file_, orvid::orviddefs::readwrite, fid, err);
  orvid::ov_create_generic_group(fid, "Bnd/Flow1", g, err);
  const std::vector<float> t{0.0f, 1.0f, 2.0f}, q{5.0f, 6.0f, 7.5f};
  orvid::ov_write_property_float(g, "Times", 3, t, -1, err);
  orvid::ov_write_property_float(g, "Flow", 3, q, -1, err);
  orvid::ov_write_property_float(g, "Empty", 0, std::vector<float>{}, -1, err);
  orvid::ov_close_group(g, err);
  orvid::ov_close_file(fid, err);

  int n = -1;
  array1<float> v("v");
  in_lib::read_dataseth5(file_, "Bnd/Flow1", "Flow", n, v);
  EXPECT_EQ(n, 3);
  ASSERT_EQ(v.size(), 3);
  EXPECT_FLOAT_EQ(v(3), 7.5f);
  // The array still has three entries from the previous read; the reader must shrink it to the
  // stored length of zero.
  in_lib::read_dataseth5(file_, "Bnd/Flow1", "Empty", n, v);
  EXPECT_EQ(n, 0);
  // An empty property leaves an allocated array of size 0, which is not the same as an unallocated
  // one.
  EXPECT_TRUE(v.allocated());
  EXPECT_EQ(v.size(), 0);

  const std::string f = file_;
  // The property's name goes into the message; a missing group is reported with a different text.
  EXPECT_EQ(test_error_of([&] { in_lib::read_dataseth5(f, "Bnd/Flow1", "WaterLevel", n, v); }),
            "\nERROR: Could not read WaterLevel from\n   File: " + f + "\n   Path: Bnd/Flow1\n");
  EXPECT_NE(test_error_of([&] { in_lib::read_dataseth5(f, "Bnd/Flow2", "Times", n, v); }).find("Could not open dataset from"),
            std::string::npos);
}

TEST_F(test_dataset_readers, mesh_node_values_are_averaged_to_cells) {
  // Clears the Cartesian grid made in SetUp before the mesh is loaded.
  reset_all_blocks();
  geo_default();
  // Two triangles share the edge from node 1 to node 3 and together form the unit square.
  test_load_2dm(dir_, "E3T 1 1 2 3\nE3T 2 1 3 4\nND 1 0 0 1\nND 2 1 0 1\nND 3 1 1 1\nND 4 0 1 1\n");
  // Four values per step match the four nodes, not the two cells.
  test_dataset("Mesh/Depth", 1, 4, {0.0, 6.0});
  test_dataset("Mesh/Vel", 2, 4, {0.0});
  int status = 0, nsteps = 0;
  float time = 0.0f;
  double reftime = 0.0;
  array1<float> a = test_cells(-7.0f), y = test_cells(-7.0f);
  in_lib::readscallasth5(file_, "Mesh/Depth", nsteps, a, reftime, time, status);
  EXPECT_EQ(status, 0);
  // The last step is step 2, so the nodes hold 201 to 204; cell 1 averages nodes 1, 2 and 3 to
  // 202.
  EXPECT_FLOAT_EQ(a(1), (201.0f + 202.0f + 203.0f) / 3.0f);
  EXPECT_FLOAT_EQ(a(2), (201.0f + 203.0f + 204.0f) / 3.0f);
  for (int m = 3; m <= geo_def.ncellsD; ++m) EXPECT_EQ(a(m), -7.0f);
  in_lib::readvech5(file_, "Mesh/Vel", a, y, status);
  EXPECT_FLOAT_EQ(a(2), (101.0f + 103.0f + 104.0f) / 3.0f);
  EXPECT_FLOAT_EQ(y(2), -(101.0f + 103.0f + 104.0f) / 3.0f);
}

}  // namespace
}  // namespace zefrin
