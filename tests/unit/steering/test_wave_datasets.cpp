// Waves read from datasets, in process: a flow-only set-up of a small flat basin, the five wave datasets
// written with the ORVID library, then the wave start-up and the steering cycle at chosen flow times.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "flow_step/test_flow_imp_fixture.h"
#include "orvid.h"
#include "steering/steering.h"
#include "steering/steering_def.h"
#include "steering/wave_flowgrid_def.h"
#include "utilities/run_stopped.h"

namespace zefrin {

namespace {

// The values of one step at one grid-file cell.
struct test_wave {
  float hgt, per, dir, diss, fx, fy;
};
using test_waves = std::function<test_wave(int step, int cell)>;

// Step s of a uniform field: height s, period 4 + s, from 90 degrees, breaking (dissipation -0.01 s per
// unit density), forcing (0.001 s, -0.002 s).
test_wave test_uniform(int s, int) {
  const auto f = static_cast<float>(s);
  return {f, 4.0f + f, 90.0f, -0.01f * f, 0.001f * f, -0.002f * f};
}

class test_wave_datasets : public test_flow_imp {
 protected:
  void SetUp() override {
    test_flow_imp::SetUp();
    test_basin();
  }

  // 5 by 4 cells of 100 m, 5 m deep (cell (i, j) is i + 5 (j - 1)), flow only, no ramp; module data afresh.
  void test_basin() {
    test_reset_keeping_log();
    test_write_cart(5, 4, 100.0, 100.0, [](int, int) { return 5.0; });
    test_setup("HYDRO_TIMESTEP 600.0 sec\nDURATION_RUN 30.0 hrs\nDURATION_RAMP 0.0 hrs\n");
    file_ = test_path("waves.h5");
  }

  // The five datasets "Waves/..." of file_, step s at times[s - 1] in the time unit.
  void test_datasets(const std::string& units, const std::vector<double>& times, const test_waves& f) {
    std::filesystem::remove(file_);
    orvid::ov_err_t err = 0;
    hid_t fid = -1;
    orvid::ov_create_file(file_, orvid::orviddefs::readwrite, fid, err);
    ASSERT_GE(err, 0);
    const int n = geo_def.ncellsfull;
    for (int q = 0; q < 5; ++q) {
      hid_t d = -1;
      if (q < 4)
        orvid::ov_create_scalar_dataset(fid, paths_[q], "m", units, -1, d, err);
      else
        orvid::ov_create_vector_dataset(fid, paths_[q], "m^2/s^2", units, -1, d, err);
      ASSERT_GE(err, 0);
      for (std::size_t s = 1; s <= times.size(); ++s) {
        std::vector<float> v;
        for (int k = 1; k <= n; ++k) {
          const test_wave w = f(static_cast<int>(s), k);
          const float x[] = {w.hgt, w.per, w.dir, w.diss};
          if (q < 4) {
            v.push_back(x[q]);
          } else {
            v.push_back(w.fx);
            v.push_back(w.fy);
          }
        }
        if (q < 4)
          orvid::ov_write_scalar_timestep(d, times[s - 1], n, v, err);
        else
          orvid::ov_write_vector_timestep(d, times[s - 1], n, 2, v, err);
        ASSERT_GE(err, 0);
      }
      orvid::ov_close_group(d, err);
    }
    orvid::ov_close_file(fid, err);
  }

  // The cards' files and paths, then the wave start-up at the flow time t (s); returns the start-up ramp
  // and leaves the ramp at 1 for what follows.
  float test_start(float t) {
    steering_def_t& s = steering_def;
    s.wavhgtfile = s.wavperfile = s.wavdirfile = s.wavdissfile = s.wavstrfile = file_;
    s.wavhgtpath = paths_[0];
    s.wavperpath = paths_[1];
    s.wavdirpath = paths_[2];
    s.wavdisspath = paths_[3];
    s.wavstrpath = paths_[4];
    zefrin_def.noptset = optset_dataset_waves;
    zefrin_def.waveflag = true;
    zefrin_def.timesec = t;
    wave_init();
    const float ramp = zefrin_def.ramp;
    zefrin_def.ramp = 1.0f;
    return ramp;
  }

  // The steering cycle at flow time t.
  static void test_eval(float t) {
    zefrin_def.timesec = t;
    wave_eval();
  }

  std::string file_;
  const std::string paths_[5] = {"Waves/Height", "Waves/Period", "Waves/Direction", "Waves/Dissipation",
                                 "Waves/Forcing"};
};

}  // namespace

// Hourly steps of uniform fields: at mid-interval the mean of the two steps (interpolation on) or the
// earlier step (off); a flow time on a step's time reads the next one; the dissipation turned to a
// positive rate per area (times the water density) marks breaking, which keeps the forcing.
TEST_F(test_wave_datasets, hourly_uniform_steps_blend_in_time) {
  test_datasets("Hours", {0.0, 1.0, 2.0, 3.0}, test_uniform);
  test_start(0.0f);
  const wave_flowgrid_def_t& w = wave_flowgrid_def;
  const float rhow = flow_def.rhow;
  struct row {
    float t;
    bool interp;
    float step;  // the step's value the fields take (fractional: a blend)
    int nsteer;
  };
  for (const row& c : {row{0.0f, true, 1.0f, 2}, row{1800.0f, true, 1.5f, 2}, row{1800.0f, false, 1.0f, 2},
                       row{3600.0f, true, 2.0f, 3}, row{5400.0f, true, 2.5f, 3}, row{5400.0f, false, 2.0f, 3}}) {
    SCOPED_TRACE("t " + std::to_string(c.t) + (c.interp ? "" : " no interpolation"));
    steering_def.wavetimeinterp = c.interp;
    test_eval(c.t);
    EXPECT_EQ(steering_def.nsteer, c.nsteer);
    for (int i = 1; i <= geo_def.ncells; ++i) {
      EXPECT_FLOAT_EQ(w.Whgt(i), c.step);
      EXPECT_FLOAT_EQ(w.Wper(i), 4.0f + c.step);
      EXPECT_FLOAT_EQ(w.wavediss(i), 0.01f * rhow * c.step);
      EXPECT_FLOAT_EQ(w.wavebrk(i), 1.0f);
      EXPECT_FLOAT_EQ(w.wavestrx(i), 0.001f * c.step);
      EXPECT_FLOAT_EQ(w.wavestry(i), -0.002f * c.step);
      EXPECT_NEAR(w.wunitx(i), 0.0f, 1e-6f);
      EXPECT_NEAR(w.wunity(i), 1.0f, 1e-6f);
      EXPECT_NEAR(w.waveangle(i), 1.5707964f, 1e-6f);
    }
  }
}

// Where the start-up leaves the two wave times: a first stamp after the start makes the start the
// earlier time; one step fills both levels; a hot start reads on to the steps around its start time; a
// start past the data holds the last step.
TEST_F(test_wave_datasets, start_up_places_the_two_wave_times) {
  std::vector<double> day;
  for (int h = 0; h <= 24; ++h) day.push_back(h);
  struct row {
    const char* what;
    std::vector<double> hours;
    float start, twave1, twave2, hgt1, hgt2;
    bool end;
  };
  for (const row& c : {row{"cold start", {0.0, 1.0, 2.0}, 0.0f, 0.0f, 3600.0f, 1.0f, 2.0f, false},
                       row{"one step at the start", {0.0}, 0.0f, 0.0f, 0.0f, 1.0f, 1.0f, true},
                       row{"one step after the start", {2.0}, 0.0f, 0.0f, 7200.0f, 1.0f, 1.0f, true},
                       row{"first stamp after the start", {2.0, 3.0}, 0.0f, 0.0f, 10800.0f, 1.0f, 2.0f, false},
                       row{"hot start at 10 h", day, 36000.0f, 36000.0f, 39600.0f, 11.0f, 12.0f, false},
                       row{"hot start between steps", day, 37800.0f, 36000.0f, 39600.0f, 11.0f, 12.0f, false},
                       row{"hot start past the data", {0.0, 1.0, 2.0}, 18000.0f, 7200.0f, 7200.0f, 3.0f, 3.0f, true}}) {
    SCOPED_TRACE(c.what);
    test_basin();
    test_datasets("Hours", c.hours, test_uniform);
    const float ramp = test_start(c.start);
    const steering_def_t& s = steering_def;
    const wave_flowgrid_def_t& w = wave_flowgrid_def;
    EXPECT_EQ(s.twave1, c.twave1);
    EXPECT_EQ(s.twave2, c.twave2);
    EXPECT_EQ(s.wavdataend, c.end);
    EXPECT_EQ(w.Whgt1(2), c.hgt1);
    EXPECT_EQ(w.Whgt2(2), c.hgt2);
    // The current fields start from level 1 under the start-up ramp (none yet at a cold start).
    EXPECT_EQ(ramp, c.start > 0.0f ? 1.0f : 0.0f);
    EXPECT_EQ(w.Whgt(2), std::sqrt(ramp) * c.hgt1);
    EXPECT_EQ(w.wavestrx(2), ramp * 0.001f * c.hgt1);
    EXPECT_EQ(w.Wper(2), 4.0f + c.hgt1);
    // The first flow step after the start blends the levels around it.
    test_eval(c.start + 600.0f);
    const float wt = c.twave2 > c.twave1 ? std::min((c.start + 600.0f - c.twave1) / (c.twave2 - c.twave1), 1.0f) : 1.0f;
    EXPECT_NEAR(w.Whgt(2), c.hgt1 + wt * (c.hgt2 - c.hgt1), 1e-5f);
  }
}

// Past the last step the fields stay those of the last step (finite, the dissipation not turned again) and
// no further read is tried; a flow step longer than the data interval reads on to the steps around it.
TEST_F(test_wave_datasets, the_end_of_the_data_holds_the_last_step) {
  test_datasets("Hours", {0.0, 1.0, 2.0, 3.0}, test_uniform);
  test_start(0.0f);
  const wave_flowgrid_def_t& w = wave_flowgrid_def;
  test_eval(9000.0f);  // 2.5 h in one step
  EXPECT_EQ(steering_def.twave1, 7200.0f);
  EXPECT_EQ(steering_def.twave2, 10800.0f);
  EXPECT_FLOAT_EQ(w.Whgt(1), 3.5f);
  for (float t = 9600.0f; t <= 30000.0f; t += 600.0f) test_eval(t);
  const int nsteer = steering_def.nsteer;
  EXPECT_TRUE(steering_def.wavdataend);
  for (float t = 30600.0f; t <= 36000.0f; t += 600.0f) {
    test_eval(t);
    EXPECT_EQ(steering_def.nsteer, nsteer);
    for (int i = 1; i <= geo_def.ncells; ++i) {
      EXPECT_EQ(w.Whgt(i), 4.0f);
      EXPECT_EQ(w.Whgt1(i), 4.0f);
      EXPECT_FLOAT_EQ(w.wavediss(i), 0.04f * flow_def.rhow);
      EXPECT_FLOAT_EQ(w.wavestrx(i), 0.004f);
    }
  }
}

// Step times are read in the dataset's time unit: an hourly dataset advances once an hour whatever unit it
// is written in; a unit the flow does not know stops the start-up (read as seconds it put the waves at the
// wrong times).
TEST_F(test_wave_datasets, step_times_are_converted_from_the_time_units) {
  struct row {
    const char* units;
    double per_hour;
  };
  for (const row& c :
       {row{"Hours", 1.0}, row{"Minutes", 60.0}, row{"Seconds", 3600.0}, row{"Days", 1.0 / 24.0}}) {
    SCOPED_TRACE(c.units);
    test_basin();
    test_datasets(c.units, {0.0, c.per_hour, 2.0 * c.per_hour, 3.0 * c.per_hour, 4.0 * c.per_hour}, test_uniform);
    test_start(0.0f);
    std::vector<int> reads;  // nsteer after each hour's steps
    for (int k = 1; k <= 18; ++k) {
      test_eval(600.0f * static_cast<float>(k));
      if (k % 6 == 5 || k % 6 == 0) reads.push_back(steering_def.nsteer);
    }
    EXPECT_EQ(reads, (std::vector<int>{2, 3, 3, 4, 4, 5}));
    EXPECT_EQ(steering_def.twave2, 14400.0f);
  }
  test_basin();
  test_datasets("Fortnights", {0.0, 1.0, 2.0, 3.0, 4.0}, test_uniform);
  EXPECT_THROW(test_start(0.0f), run_stopped);
}

// A cell dry when a step is read breaks fully: it keeps its forcing, and the smoothing, which averages wet
// cells over their wet neighbours, leaves both it and its neighbours as they are. The breaking of a new step
// starts from none: a cell that broke at the last step no longer does.
TEST_F(test_wave_datasets, a_dry_cell_breaks_and_each_step_starts_without_breaking) {
  // Step 2 breaks along the first column.
  test_datasets("Hours", {0.0, 1.0, 2.0}, [](int s, int k) {
    return test_wave{1.0f, 8.0f, 0.0f, s == 2 && k % 5 == 1 ? -0.01f : 0.0f, 0.01f, 0.0f};
  });
  steering_def_t& s = steering_def;
  s.nsmoothbrk = 1;
  s.nsmoothdiss = s.nsmoothper = s.nsmoothstr = 0;
  test_start(0.0f);
  const wave_flowgrid_def_t& w = wave_flowgrid_def;
  ASSERT_EQ(geo_def.ncells, 20);
  // One pass over wet neighbours on row 2: (1 + 1 + 1 + 0)/4 in the first column, 1/5 in the second.
  EXPECT_FLOAT_EQ(w.wavebrk2(6), 0.75f);
  EXPECT_FLOAT_EQ(w.wavebrk2(7), 0.2f);
  EXPECT_EQ(w.wavebrk2(8), 0.0f);
  EXPECT_FLOAT_EQ(w.wavestrx2(6), 0.0075f);
  EXPECT_FLOAT_EQ(w.wavediss2(6), 0.01f * flow_def.rhow);
  EXPECT_EQ(w.wavediss2(7), 0.0f);
  EXPECT_EQ(w.wavebrk1(6), 0.0f);
  // Cell (3, 2) dry when step 3 is read.
  flow_def.iwet(8) = 0;
  test_eval(3600.0f);
  EXPECT_FLOAT_EQ(w.wavebrk1(6), 0.75f);
  for (int i = 1; i <= geo_def.ncells; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(w.wavebrk2(i), i == 8 ? 1.0f : 0.0f);
    EXPECT_EQ(w.wavestrx2(i), i == 8 ? 0.01f : 0.0f);
  }
}

TEST_F(test_wave_datasets, missing_cards_files_and_paths_stop_the_start_up) {
  steering_def_t& s = steering_def;
  struct row {
    const char* what;
    std::function<void()> spoil;
    std::string error;
  };
  const std::string flowpath = zefrin_def.flowpath;
  for (const row& c :
       {row{"path not in the file", [&] { s.wavdisspath = "Waves/Breaking"; },
            "ERROR: Could not open dataset from\n  File: " + file_ + "\n  Path: Waves/Breaking\n"},
        row{"file not found", [&] { s.wavperfile = flowpath + "absent.h5"; },
            "ERROR: Could not find file:\n" + flowpath + "absent.h5\n  Card: WAVE_PERIOD_DATASET\n"},
        row{"card not given", [&] { s.wavdirfile.clear(), s.wavdirpath.clear(); },
            "ERROR: Wave dataset card missing: WAVE_DIRECTION_DATASET\n"}}) {
    SCOPED_TRACE(c.what);
    test_basin();
    test_datasets("Hours", {0.0, 1.0}, test_uniform);
    const std::string err = test_error_of([&] {
      // The cards as test_start sets them, then one spoilt.
      s.wavhgtfile = s.wavperfile = s.wavdirfile = s.wavdissfile = s.wavstrfile = file_;
      s.wavhgtpath = paths_[0];
      s.wavperpath = paths_[1];
      s.wavdirpath = paths_[2];
      s.wavdisspath = paths_[3];
      s.wavstrpath = paths_[4];
      c.spoil();
      zefrin_def.noptset = optset_dataset_waves;
      zefrin_def.waveflag = true;
      wave_init();
    });
    EXPECT_NE(err.find(c.error), std::string::npos) << err;
  }
}

}  // namespace zefrin
