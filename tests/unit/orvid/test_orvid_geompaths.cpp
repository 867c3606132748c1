// Geometric paths: growth by steps and particles with the fill value, running extremes, refused steps that
// leave the group as it was, and the three location readers.
#include <functional>

#include "test_orvid.h"

using namespace orvid_test;
namespace lib = orvid::lib;

namespace {

// Given to the group at creation; it is a whole number that a double holds exactly, so the tests
// can compare it with equality.
constexpr double null_value = -9999.0;

// Looks only at the newest message. The count is tested first because an empty stack would lead to
// index -1.
bool test_last_message_is(const std::string& text) {
  const int n = lib::ovp_error_count();
  return n > 0 && text == lib::ovp_error_message(n - 1);
}

// Gives an empty list when the dataset can't be read, so a comparison with expected sizes fails
// cleanly. The silencer lives to the end of the function and keeps the probe from adding messages
// that test_last_message_is would then see.
std::vector<hsize_t> test_dims(hid_t group, const char* name) {
  int rank = 0;
  std::vector<hsize_t> dims, maxs;
  lib::error_silencer quiet;
  if (lib::ovp_get_dataset_dims(group, name, &rank, dims, maxs) < 0) return {};
  return dims;
}

// Uses EXPECT because an ASSERT can't be used in a function that returns a value; after a failed
// read the test goes on with what the vector holds, zeros unless the reader changed them.
std::vector<double> test_attr_doubles(hid_t obj, const char* name, int n) {
  std::vector<double> v(static_cast<size_t>(n));
  EXPECT_GE(lib::ovp_read_double_attribute(obj, name, n, v.data()), 0) << name;
  return v;
}

// Particle p (from 1) at step s: (10 s + p, -p, s).
std::vector<double> test_step(int s, int particles, int d) {
  // Values run particle by particle: step 1 with two particles gives 11, -1, 1, 12, -2, 1. With
  // two components the step number is left out, giving 11, -1, 12, -2.
  std::vector<double> v;
  for (int p = 1; p <= particles; ++p) {
    v.push_back(10.0 * s + p);
    v.push_back(-p);
    if (d == 3) v.push_back(s);
  }
  return v;
}

}  // namespace

// Gives each test a new file with an empty path group that has deflate level 4 and the fill value.
// The tests share err, which holds the result of the latest library call, so it must be checked
// before the next one.
class orvid_geompaths : public orvid_fixture {
 protected:
  hid_t f = -1, paths = -1;
  ov_err_t err = 0;
  // The base set-up runs first because the new file is made within its frame; the tear-down goes
  // the other way round, group, file, then base.
  void SetUp() override {
    orvid_fixture::SetUp();
    f = test_new_file();
    orvid::ov_create_geometric_path_group(f, "Tracks/Drifters", "0a1b2c3d-0000-4000-8000-000000000001", 4, paths,
                                          null_value, err);
    ASSERT_GE(err, 0);
  }
  // The test framework runs this even when SetUp stops at its ASSERT, so paths may not be a valid
  // group here.
  void TearDown() override {
    orvid::ov_close_group(paths, err);
    orvid::ov_close_file(f, err);
    orvid_fixture::TearDown();
  }
  // Writes one step at time 0.25 s and leaves the outcome in err. The argument s only shapes the
  // values and the time: the step is appended after those already stored, whatever s is.
  void step(int s, int particles, int d = 3) {
    orvid::ov_write_particle_timestep(paths, d, 0.25 * s, particles, test_step(s, particles, d), err);
  }
};

TEST_F(orvid_geompaths, steps_grow_with_new_particles_filled) {
  EXPECT_EQ(test_int_attr(paths, "GeompathCompression"), 4);
  double nv = 0;
  orvid::ov_get_path_null_val(paths, nv, err);
  EXPECT_EQ(nv, null_value);
  step(1, 5);
  ASSERT_GE(err, 0);
  // The order of dimensions is step, particle, component.
  EXPECT_EQ(test_dims(paths, "Locations"), (std::vector<hsize_t>{1, 5, 3}));
  EXPECT_EQ(test_dims(paths, "Times"), (std::vector<hsize_t>{1}));
  const auto ls = test_storage(paths, "Locations"), ts = test_storage(paths, "Times");
  // HDF5 fixes the chunk shape when the dataset is created. Here it spans one step and 20
  // particles, so growing from 5 to 7 particles stays within one chunk per step.
  EXPECT_EQ(ls.chunk, (std::vector<hsize_t>{1, 20, 3}));
  EXPECT_EQ(ls.deflate, 4);
  EXPECT_EQ(ts.chunk, (std::vector<hsize_t>{10}));
  // This step grows the dataset along two dimensions at once, which leaves places at step 1 that
  // were not written.
  step(2, 7);
  ASSERT_GE(err, 0);
  EXPECT_EQ(test_dims(paths, "Locations"), (std::vector<hsize_t>{2, 7, 3}));
  int n = 0, t = 0, d = 0;
  orvid::ov_get_number_of_paths(paths, n, err);
  orvid::ov_get_number_of_times(paths, t, err);
  orvid::ov_get_path_dimensionality(paths, d, err);
  EXPECT_EQ(err, 1);
  EXPECT_EQ(n, 7);
  EXPECT_EQ(t, 2);
  EXPECT_EQ(d, 3);
  std::vector<double> at1(21);
  orvid::ov_read_path_locations_at_time(paths, 1, 1, 7, at1, err);
  ASSERT_GE(err, 0);
  std::vector<double> expect = test_step(1, 5, 3);
  // The 15 written values are padded to 7 x 3 = 21 with the fill value, matching particles 6 and
  // 7.
  expect.resize(21, null_value);
  EXPECT_EQ(at1, expect) << "particles 6 and 7 read the fill value at step 1";
  std::vector<double> p7(6);
  orvid::ov_read_path_locs_for_part(paths, 7, 1, 2, p7, err);
  // Particle 7 first appears in step 2: three fill values for step 1, then 10 x 2 + 7 = 27, -7 and
  // 2.
  EXPECT_EQ(p7, (std::vector<double>{null_value, null_value, null_value, 27.0, -7.0, 2.0}));
  std::vector<double> times(2);
  orvid::ov_get_path_times_array(paths, 2, times, err);
  EXPECT_EQ(times, (std::vector<double>{0.25, 0.5}));
  std::vector<double> three(3);
  // The number of times must match what is stored; three are asked for and two exist.
  orvid::ov_get_path_times_array(paths, 3, three, err);
  EXPECT_EQ(err, ec::ov_err_dataset);
  // Extremes over every value written, the fill value included.
  EXPECT_EQ(test_attr_doubles(paths, "GeompathMins", 3), (std::vector<double>{11.0, -7.0, 1.0}));
  // The maxima come from step 2, with 27 from particle 7. The places filled at step 1 do not enter
  // the extremes: the first minimum is 11, not -9999.
  EXPECT_EQ(test_attr_doubles(paths, "GeompathMaxs", 3), (std::vector<double>{27.0, -1.0, 2.0}));
}

TEST_F(orvid_geompaths, two_components_and_running_extremes) {
  // x also serves as the time, so times that go backwards are accepted. The last step lies between
  // the earlier ones and must leave both extremes alone, which an overwrite with the latest values
  // would not.
  for (const double x : {1.0, -2.0, 0.5}) {
    const std::vector<double> loc = {x, 3.0 * x};
    orvid::ov_write_particle_timestep(paths, 2, x, 1, loc, err);
    ASSERT_GE(err, 0);
  }
  EXPECT_EQ(test_dims(paths, "Locations"), (std::vector<hsize_t>{3, 1, 2}));
  EXPECT_EQ(test_attr_doubles(paths, "GeompathMins", 2), (std::vector<double>{-2.0, -6.0}));
  EXPECT_EQ(test_attr_doubles(paths, "GeompathMaxs", 2), (std::vector<double>{1.0, 3.0}));
}

TEST_F(orvid_geompaths, refused_steps_leave_the_group_as_it_was) {
  // With no particles the step is refused before either dataset is created.
  orvid::ov_write_particle_timestep(paths, 3, 0.0, 0, {}, err);
  EXPECT_EQ(err, -1);
  EXPECT_TRUE(test_last_message_is("Error-Trying to save a timestep with 0 Geometric Paths"));
  EXPECT_FALSE(test_has_link(paths, "Times"));
  EXPECT_FALSE(test_has_link(paths, "Locations"));
  step(1, 4);
  step(2, 4);
  ASSERT_GE(err, 0);

  struct case_t {
    const char* what;
    // Runs just before the step of its own case, and its change to the file stays for the cases
    // after it.
    std::function<void()> spoil;  // changes the file before the step
    int d, particles;
    int code;
    const char* message;  // nullptr: none checked
  };
  // The case that deletes the maxima has to come last, because the damage is permanent. It asks
  // for 5 particles, so a growth made before the check would show up as a changed size.
  const case_t cases[] = {
      {"fewer particles", [] {}, 3, 3, -1, "Error-Can't reduce the number of Geometric Paths"},
      {"four components", [] {}, 4, 4, -1, nullptr},
      {"one component", [] {}, 1, 4, -1, nullptr},
      {"other dimensionality", [] {}, 2, 4, ec::ov_err_dataset, nullptr},
      {"maxima deleted", [&] { H5Adelete(paths, "GeompathMaxs"); }, 3, 5, -1,
       "Error-Inconsistend mins and maxes of Geometric Paths"},
  };
  for (const auto& c : cases) {
    c.spoil();
    // Sized exactly for the case, so a refusal can't be due to a short array.
    const std::vector<double> loc(static_cast<size_t>(c.particles * c.d), 1.0);
    orvid::ov_write_particle_timestep(paths, c.d, 9.0, c.particles, loc, err);
    EXPECT_EQ(err, c.code) << c.what;
    if (c.message) {
      EXPECT_TRUE(test_last_message_is(c.message)) << c.what;
    }
    EXPECT_EQ(test_dims(paths, "Locations"), (std::vector<hsize_t>{2, 4, 3})) << c.what;
    EXPECT_EQ(test_dims(paths, "Times"), (std::vector<hsize_t>{2})) << c.what;
  }

  // A "Times" of another class or length is found before anything grows.
  H5Adelete(paths, "GeompathMins");
  // With the maxima already deleted above, removing the minima too leaves neither, so the pair is
  // no longer inconsistent and the step gets as far as looking at "Times".
  H5Ldelete(paths, "Times", H5P_DEFAULT);
  const std::vector<int> wrong = {1, 2};
  const hsize_t two = 2;
  hid_t sp = H5Screate_simple(1, &two, nullptr);
  hid_t dcpl = H5Pcreate(H5P_DATASET_CREATE);
  const hsize_t chunk = 10, unl = H5S_UNLIMITED;
  // The replacement keeps two entries, an unlimited maximum and a chunk of 10, so it could grow
  // like the real one and only its integer class is wrong.
  H5Sset_extent_simple(sp, 1, &two, &unl);
  H5Pset_chunk(dcpl, 1, &chunk);
  hid_t d = H5Dcreate2(paths, "Times", H5T_STD_I32LE, sp, H5P_DEFAULT, dcpl, H5P_DEFAULT);
  H5Dwrite(d, H5T_NATIVE_INT, H5S_ALL, H5S_ALL, H5P_DEFAULT, wrong.data());
  H5Dclose(d);
  H5Pclose(dcpl);
  H5Sclose(sp);
  step(3, 4);
  EXPECT_EQ(err, ec::ov_err_dataset);
  EXPECT_EQ(test_dims(paths, "Locations"), (std::vector<hsize_t>{2, 4, 3}));
  EXPECT_EQ(test_dims(paths, "Times"), (std::vector<hsize_t>{2}));
  // The refused step must not leave new extremes behind either.
  EXPECT_FALSE(test_has_attr(paths, "GeompathMins"));
}

TEST_F(orvid_geompaths, readers_select_steps_and_particles) {
  for (int s = 1; s <= 3; ++s) step(s, 4);
  ASSERT_GE(err, 0);
  // Indices 3, 1, 3: particle 1 before 3 at each step, each once.
  const std::vector<int> idx = {3, 1, 3};
  // Three indices are given but only two differ, so the room needed is 2 steps x 2 particles x 3
  // components = 12.
  std::vector<double> out(2 * 2 * 3, 0.0);
  orvid::ov_read_path_locs_for_parts(paths, 3, idx, 2, 2, out, err);
  ASSERT_GE(err, 0);
  EXPECT_EQ(out, (std::vector<double>{21, -1, 2, 23, -3, 2, 31, -1, 3, 33, -3, 3}));

  std::vector<double> two(6);
  // Arguments are step, first particle and count, numbered from 1: step 3, particles 2 and 3.
  orvid::ov_read_path_locations_at_time(paths, 3, 2, 2, two, err);
  EXPECT_EQ(two, (std::vector<double>{32, -2, 3, 33, -3, 3}));
  const struct {
    const char* what;
    // Ranges are checked at both ends: 2 particles from 4 would reach 5 of 4, and 2 steps from 3
    // would reach 4 of 3.
    std::function<void(std::span<double>)> read;
  } outside[] = {
      {"step 4 of 3", [&](std::span<double> v) { orvid::ov_read_path_locations_at_time(paths, 4, 1, 1, v, err); }},
      {"particles past the last", [&](std::span<double> v) { orvid::ov_read_path_locations_at_time(paths, 1, 4, 2, v, err); }},
      {"steps past the last", [&](std::span<double> v) { orvid::ov_read_path_locs_for_part(paths, 1, 3, 2, v, err); }},
      {"particle 0", [&](std::span<double> v) { orvid::ov_read_path_locs_for_part(paths, 0, 1, 1, v, err); }},
      {"index 5 of 4", [&](std::span<double> v) {
         const std::vector<int> i = {1, 5};
         orvid::ov_read_path_locs_for_parts(paths, 2, i, 1, 1, v, err);
       }},
  };
  for (const auto& c : outside) {
    // Twelve places are more than these reads need, so the extent code stems from the selection,
    // and the 0.5 values show that nothing was read.
    std::vector<double> v(12, 0.5);
    c.read(v);
    EXPECT_EQ(err, ec::ov_err_extent) << c.what;
    EXPECT_EQ(v, std::vector<double>(12, 0.5)) << c.what;
  }

  hid_t empty = -1;
  orvid::ov_create_geometric_path_group(f, "Tracks/Empty", "guid", -1, empty, 0.0, err);
  std::vector<double> v(3);
  // The number of components is known only once a step is stored, so a group without steps can't
  // be read.
  orvid::ov_read_path_locs_for_part(empty, 1, 1, 1, v, err);
  EXPECT_EQ(err, -1);
  EXPECT_TRUE(test_last_message_is("Error-Unable to get particle dimensionality"));
  orvid::ov_close_group(empty, err);

  int count = 0, size = 0;
  orvid::ov_grp_pths_sz_for_geom_pths(f, count, size, err);
  // The search goes by group type, so the group without steps counts too.
  EXPECT_EQ(count, 2);
  std::vector<std::string> found;
  orvid::ov_grp_pths_for_geom_pths(f, count, size, found, err);
  EXPECT_EQ(found, (std::vector<std::string>{"Tracks/Drifters", "Tracks/Empty"}));
}

TEST_F(orvid_geompaths, creation_failure_leaves_no_identifier) {
  // Starts positive so that the negative value afterwards must come from the failed call.
  hid_t again = 5;
  // "Guid" exists already on the reopened group: the creation fails and hands out nothing.
  orvid::ov_create_geometric_path_group(f, "Tracks/Drifters", "other", 4, again, 0.0, err);
  EXPECT_LT(err, 0);
  EXPECT_LT(again, 0);
  EXPECT_TRUE(test_last_message_is("Failure writing GUID for Geometric Path Group"));
}

TEST_F(orvid_geompaths, a_step_that_cannot_be_stored_changes_nothing) {
  step(1, 2);
  ASSERT_GE(err, 0);
  // The same members are assigned again below, so TearDown closes the reopened handles and not the
  // stale ones.
  orvid::ov_close_group(paths, err);
  orvid::ov_close_file(f, err);
  // Opened for reading only: the step fails in the storage layer after the checks passed.
  orvid::ov_open_file(path("t.h5"), orvid::orviddefs::readonly, f, err);
  ASSERT_GE(err, 0);
  orvid::ov_open_group(f, "Tracks/Drifters", paths, err);
  // Three particles at a second step would grow "Locations" to 2 x 3 x 3 and "Times" to 2; both
  // must keep their old size.
  step(2, 3);
  EXPECT_LT(err, 0);
  EXPECT_EQ(test_dims(paths, "Locations"), (std::vector<hsize_t>{1, 2, 3}));
  EXPECT_EQ(test_dims(paths, "Times"), (std::vector<hsize_t>{1}));
}
