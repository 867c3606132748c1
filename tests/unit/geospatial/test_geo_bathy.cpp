// Time-varying bathymetry on datasets written with the ORVID library: the record window, the time units,
// the ramp blend, the end of the dataset, the open-boundary ghosts and the stops.
#include <algorithm>
#include <cstring>
#include <functional>
#include <filesystem>
#include <string>
#include <vector>

#include "boundaries/bnd_def.h"
#include "interpolation/bathy_update.h"
#include "main/zefrin_def.h"
#include "orvid.h"
#include "test_close.h"
#include "test_geo_fixture.h"
#include "utilities/zefrin_omp.h"
#include "test_threads.h"

namespace zefrin {
namespace {

// Runs the time-varying bed update against small datasets written during the test. The data takes
// one path: test_dataset writes depth records, test_start names that dataset in geo_def and opens
// it with geo_init_bathydata, and test_update sets the clock and ramp before calling
// geo_bathy_update. The steps share the globals geo_def and zefrin_def, so they must run in that
// order and after SetUp has built the grid. Records hold depths, positive downwards, while zb
// holds elevations, so depth 2 is a bed at -2.
class test_geo_bathy : public test_geo {
 protected:
  // A 3 by 2 grid; bed elevation -2 everywhere (depth 2).
  void SetUp() override {
    test_geo::SetUp();
    test_cart_grid({10, 10, 10}, {10, 10});
    geo_def.zb.fill(-2.0f);
    file_ = test_path("bathy.h5");
  }

  // A bed dataset at path: record s at times[s-1] (in time_units) with depth depth(s, k) at grid cell k.
  void test_dataset(const std::string& path, const std::string& time_units, const std::vector<double>& times,
                    const std::function<float(int, int)>& depth) {
    orvid::ov_err_t err = 0;
    hid_t f = -1, d = -1;
    orvid::ov_open_file(file_, orvid::orviddefs::readwrite, f, err);
    // Creating the file only when opening fails lets a second call add another dataset beside the
    // first.
    if (err < 0) orvid::ov_create_file(file_, orvid::orviddefs::readwrite, f, err);
    ASSERT_GE(err, 0);
    orvid::ov_create_scalar_dataset(f, path, "m", time_units, -1, d, err);
    ASSERT_GE(err, 0);
    // A record covers the full grid, in grid-file order, so expected values for an active cell m
    // are looked up through active2full(m).
    const int n = geo_def.ncellsfull;
    // With no times the loop does not run and the dataset stays without steps, which the stop test
    // relies on.
    for (std::size_t s = 1; s <= times.size(); ++s) {
      std::vector<float> v;
      for (int k = 1; k <= n; ++k) v.push_back(depth(static_cast<int>(s), k));
      orvid::ov_write_scalar_timestep(d, times[s - 1], n, v, err);
      ASSERT_GE(err, 0);
    }
    orvid::ov_close_group(d, err);
    orvid::ov_close_file(f, err);
  }

  void test_start(const std::string& path) {
    geo_def.bathyfile = file_;
    geo_def.bathypath = path;
    geo_def.bathyupdate = true;
    // Clock and ramp go back to zero before set-up, because an earlier test_update in the same
    // test may have moved them.
    zefrin_def.timehrs = 0.0f;
    zefrin_def.ramp = 0.0f;
    geo_init_bathydata();
  }

  // Flag 1 returns depths and flag -1 the same values with their sign turned, as elevations.
  array1<float> test_update(int flag, float hours, float ramp) {
    zefrin_def.timehrs = hours;
    zefrin_def.ramp = ramp;
    array1<float> out("out");
    out.allocate(geo_def.ncellsD);
    // The fill value -7 marks entries the update did not write; the ghost test looks for it.
    out.fill(-7.0f);
    geo_bathy_update(out, flag);
    return out;
  }

  std::string file_;
};

// Depth of record s at grid cell k.
float test_depth(int s, int k) { return static_cast<float>(s) + 0.1f * static_cast<float>(k); }

TEST_F(test_geo_bathy, one_record_is_held_and_set_up_keeps_the_bed) {
  test_dataset("Bed/Depth", "Seconds", {0.0}, test_depth);
  test_start("Bed/Depth");
  const geo_def_t& g = geo_def;
  EXPECT_EQ(g.bathytlast, 0.0f);  // the forward read met the end
  for (int m = 1; m <= g.ncellsD; ++m) {
    EXPECT_EQ(g.zb(m), -2.0f) << m;  // the ramp is still 0 at set-up
    EXPECT_EQ(g.zb0(m), -2.0f) << m;
  }
  // Thirty hours after the only record its depth still holds: at grid cell 1 the depth is 1.1, so
  // the elevation is -1.1.
  const array1<float> out = test_update(-1, 30.0f, 1.0f);
  for (int m = 1; m <= g.ncells; ++m) EXPECT_FLOAT_EQ(out(m), -test_depth(1, g.active2full(m))) << m;
}

TEST_F(test_geo_bathy, records_in_seconds_or_hours_are_interpolated_in_time) {
  struct units_case {
    const char* units;
    std::vector<double> times;
  };
  // Record times count from the first record: in the last case 36000 s is hour 0 and 39600 s is
  // hour 1, so all cases expect the same depths.
  const units_case cases[] = {{"Seconds", {0.0, 3600.0, 7200.0}},
                              {"Hours", {0.0, 1.0, 2.0}},
                              {"", {0.0, 3600.0, 7200.0}},  // no known unit: seconds
                              {"Seconds", {36000.0, 39600.0, 43200.0}}};  // times after the first record
  for (const units_case& c : cases) {
    SCOPED_TRACE(std::string(c.units) + " from " + std::to_string(c.times[0]));
    // Without this the dataset of the previous case would still be in the file when the next is
    // written.
    std::filesystem::remove(file_);
    test_dataset("Bed/Depth", c.units, c.times, test_depth);
    test_start("Bed/Depth");
    const geo_def_t& g = geo_def;
    for (int flag : {1, -1}) {
      // Hour 1.5 lies halfway between records 2 and 3: at grid cell 1 the depth is 0.5 * (2.1 +
      // 3.1) = 2.6.
      const array1<float> out = test_update(flag, 1.5f, 1.0f);
      for (int m = 1; m <= g.ncells; ++m) {
        const int k = g.active2full(m);
        EXPECT_FLOAT_EQ(out(m), static_cast<float>(flag) * 0.5f * (test_depth(2, k) + test_depth(3, k))) << m;
      }
    }
    // Back to a quarter of an hour: the window moves back to the first two records.
    const array1<float> back = test_update(1, 0.25f, 1.0f);
    // 0.75 * 1.1 + 0.25 * 2.1 = 1.35.
    EXPECT_FLOAT_EQ(back(1), 0.75f * test_depth(1, 1) + 0.25f * test_depth(2, 1));
  }
}

TEST_F(test_geo_bathy, ramp_blends_from_the_start_bed) {
  // Both records hold the same depth, so time interpolation has no effect and only the ramp shapes
  // the result.
  test_dataset("Bed/Depth", "Hours", {0.0, 10.0}, [](int, int) { return 4.0f; });
  test_start("Bed/Depth");
  const array1<float> out = test_update(1, 3.0f, 0.5f);
  for (int m = 1; m <= geo_def.ncells; ++m) EXPECT_FLOAT_EQ(out(m), 3.0f) << m;  // start depth 2, dataset 4
}

TEST_F(test_geo_bathy, past_the_last_record_nothing_more_is_read) {
  test_dataset("Bed/Depth", "Hours", {0.0, 1.0}, test_depth);
  test_start("Bed/Depth");
  // Hour 5 is past the last record at hour 1, so record 2 is held: 2.1 at cell 1.
  const array1<float> first = test_update(1, 5.0f, 1.0f);
  EXPECT_FLOAT_EQ(first(1), test_depth(2, 1));
  EXPECT_EQ(geo_def.bathytlast, 1.0f);
  // The file is gone: a further read would stop the run.
  std::filesystem::remove(file_);
  // Exact equality is expected because the held record and the full ramp are the same as at hour
  // 5.
  const array1<float> later = test_update(1, 9.0f, 1.0f);
  for (int m = 1; m <= geo_def.ncells; ++m) EXPECT_EQ(later(m), first(m)) << m;
}

TEST_F(test_geo_bathy, open_string_ghosts_copy_their_cell_and_wall_ghosts_are_left) {
  test_dataset("Bed/Depth", "Hours", {0.0}, test_depth);
  test_start("Bed/Depth");
  const geo_def_t& g = geo_def;
  // An open string over the two west cells (west face, 4).
  bnd_def.nbndstr = 1;
  bnd_def.bndstr.allocate(1);
  bndstr_type& s = bnd_def.bndstr(1);
  s.ncells = 2;
  s.cells.allocate(2);
  s.faces.allocate(2);
  int n = 0;
  for (int m = 1; m <= g.ncells; ++m)
    if (g.icell(m) == 1) s.cells(++n) = m, s.faces(n) = 4;
  // The count must agree with s.ncells, which was set before the cells were found.
  ASSERT_EQ(n, 2);
  const array1<float> out = test_update(1, 0.0f, 1.0f);
  std::vector<int> open_ghosts;
  for (int j = 1; j <= 2; ++j) {
    // Side 4 of a west-column cell leads to its ghost, numbered above ncells.
    const int gh = g.cell2cell(4, s.cells(j));
    open_ghosts.push_back(gh);
    EXPECT_EQ(out(gh), out(s.cells(j)));
  }
  for (int m = g.ncells + 1; m <= g.ncellsD; ++m)
    if (std::find(open_ghosts.begin(), open_ghosts.end(), m) == open_ghosts.end()) {
      EXPECT_EQ(out(m), -7.0f) << m;
    }
}

TEST_F(test_geo_bathy, a_path_not_in_the_file_or_a_dataset_without_steps_stops) {
  test_dataset("Bed/Depth", "Hours", {0.0}, test_depth);
  test_dataset("Bed/Empty", "Hours", {}, test_depth);
  for (const char* path : {"Bed/Absent", "Bed/Empty"}) {
    SCOPED_TRACE(path);
    // Both causes end in the same message, which names the dataset path and the file.
    const std::string log = test_error_of([&] { test_start(path); });
    EXPECT_NE(log.find("ERROR: Could not read bathymetry dataset: " + std::string(path) + "\n  File: " + file_ + "\n"),
              std::string::npos)
        << log;
  }
}

TEST_F(test_geo_bathy, blend_gives_the_same_bits_on_1_and_4_threads) {
  test_cart_grid(std::vector<float>(60, 5.0f), std::vector<float>(50, 5.0f));
  // The bed varies between -1 and -2.248 and is set before test_start, since the ramp blends from
  // it.
  for (int m = 1; m <= geo_def.ncellsD; ++m) geo_def.zb(m) = -1.0f - 0.013f * static_cast<float>(m % 97);
  test_dataset("Bed/Depth", "Hours", {0.0, 1.0, 2.0}, [](int s, int k) { return 0.37f * static_cast<float>(s) + 0.001f * static_cast<float>(k % 71); });
  test_start("Bed/Depth");
  test_force_threads(1);
  // Hour 1.37 weights records 2 and 3 by about 0.63 and 0.37, and the ramp then mixes in the start
  // bed, so each value goes through several roundings.
  const array1<float> one = test_update(-1, 1.37f, 0.63f);
  test_force_threads(4);
  const array1<float> four = test_update(-1, 1.37f, 0.63f);
  // The thread count is global, so it is put back before the comparison can report a failure.
  set_thread_count(1);
  // Comparing bytes also tells 0 from -0, which a float comparison would not.
  EXPECT_EQ(std::memcmp(one.data(), four.data(), sizeof(float) * static_cast<std::size_t>(one.size())), 0);
}

}  // namespace
}  // namespace zefrin
