// Waves read from datasets: the five wave datasets hold one step per wave time, each step prepared and
// smoothed on the flow grid into one of the two wave levels that the steering cycle blends.
//
// The height, period, direction (degrees of the projection), dissipation (per unit density, negative
// where waves break) and forcing (per unit density, flow-grid axes) of step n are read together; the step
// times are converted to seconds from each dataset's "TimeUnits".
#include <algorithm>
#include <cmath>
#include <string>

#include "flow/flow_def.h"
#include "flow/flow_smooth.h"
#include "geospatial/geo_def.h"
#include "input/card_dataset.h"
#include "interpolation/dataset_readers.h"
#include "main/zefrin_def.h"
#include "steering/steering.h"
#include "steering/steering_def.h"
#include "steering/wave_flowgrid_def.h"
#include "utilities/diag_lib.h"
#include "utilities/file_helpers.h"
#include "utilities/zefrin_omp.h"

namespace zefrin {

namespace {

constexpr float deg2rad = 0.017453292f;
constexpr int status_no_group = -2;
constexpr int status_no_times = 4;  // values read, the time stamps not: the time is -999.0

// One wave level's fields and wave time.
struct wave_level {
  array1<float>&hgt, &per, &diss, &brk, &strx, &stry, &ux, &uy;
  float& time;
};

wave_level level(int n) {
  wave_flowgrid_def_t& w = wave_flowgrid_def;
  steering_def_t& s = steering_def;
  if (n == 1)
    return {w.Whgt1, w.Wper1, w.wavediss1, w.wavebrk1, w.wavestrx1, w.wavestry1, w.wunitx1, w.wunity1, s.twave1};
  return {w.Whgt2, w.Wper2, w.wavediss2, w.wavebrk2, w.wavestrx2, w.wavestry2, w.wunitx2, w.wunity2, s.twave2};
}

[[noreturn]] void open_fail(const std::string& file, const std::string& path) {
  diag_lib::diag_print_error("Could not open dataset from", "  File: " + file, "  Path: " + path);
}

// The stored time in seconds; an unreadable time stays the reader's -999.0.
void to_seconds(float stored, float sec_per_unit, int status, float& time) {
  time = status == status_no_times ? stored : stored * sec_per_unit;
}

// What a read that fails stops: nothing (the end of the data), a dataset group that cannot be opened, or
// any failure but unreadable time stamps (the first step, without which nothing can start).
enum class stop_on { none, missing_group, any };

// Reads step n of the five datasets into the level, the direction into dir (degrees); every read writes
// the level's wave time. Returns 0 when every read gave 0, else the first other status: a read that
// delivered no values ends the step at once.
int read_step(int n, const wave_level& lv, array1<float>& dir, stop_on stop) {
  const steering_def_t& s = steering_def;
  int result = 0;
  auto check = [&](int status, float stored, const std::string& file, const std::string& path, float sec) {
    if (status == status_no_group && stop != stop_on::none) open_fail(file, path);
    if (status != 0 && status != status_no_times && stop == stop_on::any) open_fail(file, path);
    if (status != 0 && status != status_no_times) return false;
    to_seconds(stored, sec, status, lv.time);
    if (result == 0) result = status;
    return true;
  };
  struct scal {
    const std::string &file, &path;
    float sec;
    array1<float>& values;
  };
  for (const scal& d : {scal{s.wavhgtfile, s.wavhgtpath, s.wavhgtsec, lv.hgt},
                        scal{s.wavperfile, s.wavperpath, s.wavpersec, lv.per},
                        scal{s.wavdirfile, s.wavdirpath, s.wavdirsec, dir},
                        scal{s.wavdissfile, s.wavdisspath, s.wavdisssec, lv.diss}}) {
    float stored = 0.0f;
    int status = 0;
    in_lib::readscalsteph5(d.file, d.path, n, stored, d.values, status);
    if (!check(status, stored, d.file, d.path, d.sec)) return status;
  }
  float stored = 0.0f;
  int status = 0;
  in_lib::readvecsteph5(s.wavstrfile, s.wavstrpath, n, stored, lv.strx, lv.stry, status);
  if (!check(status, stored, s.wavstrfile, s.wavstrpath, s.wavstrsec)) return status;
  return result;
}

// A step just read: dissipation to a positive rate (times the water density), breaking where it exceeds
// brkdissmin (a new step starts from no breaking), and the direction as a unit vector in flow-grid axes.
void prepare_read(const wave_level& lv, const array1<float>& dir) {
  const float rhow = flow_def.rhow, dmin = steering_def.brkdissmin, angle = geo_def.gridangle;
  const int nd = geo_def.ncellsD;
  ZEFRIN_OMP(omp parallel for schedule(static))
  for (int i = 1; i <= nd; ++i) {
    lv.diss(i) = -rhow * lv.diss(i);
    lv.brk(i) = lv.diss(i) > dmin ? 1.0f : 0.0f;
    const float a = (dir(i) - angle) * deg2rad;
    lv.ux(i) = std::cos(a);
    lv.uy(i) = std::sin(a);
  }
}

// Smoothing on the flow grid, then the forcing kept where waves break. A dry cell breaks fully: it keeps
// its forcing, and the smoothing leaves it alone.
void smooth_and_mask(const wave_level& lv) {
  const steering_def_t& s = steering_def;
  const auto& iwet = flow_def.iwet;
  const int nd = geo_def.ncellsD;
  for (int n = 1; n <= s.nsmoothbrk; ++n) {
    for (int i = 1; i <= nd; ++i)
      if (iwet(i) == 0) lv.brk(i) = 1.0f;
    smooth_flowgrid_scal(lv.brk, 1);
  }
  smooth_flowgrid_scal(lv.diss, s.nsmoothdiss);
  smooth_flowgrid_vec(lv.strx, lv.stry, s.nsmoothstr);
  smooth_flowgrid_scal(lv.per, s.nsmoothper);
  const float dmin = s.brkdissmin;
  ZEFRIN_OMP(omp parallel for schedule(static))
  for (int i = 1; i <= nd; ++i) {
    if (lv.diss(i) < dmin) lv.diss(i) = 0.0f;
    lv.strx(i) *= lv.brk(i);
    lv.stry(i) *= lv.brk(i);
  }
}

// Level 2 takes level 1's fields and time: the data have ended, both levels hold the last step read.
void hold_last_step() {
  const wave_level a = level(1), b = level(2);
  const int nd = geo_def.ncellsD;
  ZEFRIN_OMP(omp parallel for schedule(static))
  for (int i = 1; i <= nd; ++i) {
    b.hgt(i) = a.hgt(i);
    b.per(i) = a.per(i);
    b.diss(i) = a.diss(i);
    b.brk(i) = a.brk(i);
    b.strx(i) = a.strx(i);
    b.stry(i) = a.stry(i);
    b.ux(i) = a.ux(i);
    b.uy(i) = a.uy(i);
  }
  steering_def.wavdataend = true;
}

// Whether the flow time t has reached the later wave time: within 1e-6 s below it already counts. Compared
// in 8 bytes, where 1e-6 s still tells.
bool reached(float t, float twave2) { return static_cast<double>(t) > static_cast<double>(twave2) - 1.0e-6; }

// One step further: level 2 becomes level 1 and the next step is read into level 2; at the end of the
// data both levels keep the last step read.
void advance_once(array1<float>& dir) {
  steering_def_t& s = steering_def;
  wave_shift_levels();
  s.twave1 = s.twave2;
  ++s.nsteer;
  const wave_level lv = level(2);
  if (read_step(s.nsteer, lv, dir, stop_on::none) != 0) {
    hold_last_step();
    s.twave2 = s.twave1;
    return;
  }
  prepare_read(lv, dir);
  smooth_and_mask(lv);
}

// The dataset files found and their time units read; a card not given, or a path not in its file, stops
// the run.
void open_datasets() {
  steering_def_t& s = steering_def;
  const std::string folder = rtrim_blanks(zefrin_def.flowpath);
  struct ds {
    const char* card;
    std::string &file, &path;
    float& sec;
  };
  for (const ds& d : {ds{"WAVE_HEIGHT_DATASET", s.wavhgtfile, s.wavhgtpath, s.wavhgtsec},
                      ds{"WAVE_PERIOD_DATASET", s.wavperfile, s.wavperpath, s.wavpersec},
                      ds{"WAVE_DIRECTION_DATASET", s.wavdirfile, s.wavdirpath, s.wavdirsec},
                      ds{"WAVE_DISS_DATASET", s.wavdissfile, s.wavdisspath, s.wavdisssec},
                      ds{"WAVE_RSTRESS_DATASET", s.wavstrfile, s.wavstrpath, s.wavstrsec}}) {
    if (d.file.empty() || d.path.empty())
      diag_lib::diag_print_error("Wave dataset card missing: " + std::string(d.card),
                                 "  Waves read from datasets need the height, period, direction, dissipation and",
                                 "  forcing datasets");
    d.file = find_dataset_file(d.file, folder);
    int status = 0;
    const float per_hour = in_lib::dataset_units_per_hour(d.file, d.path, status);
    if (status == status_no_group) open_fail(d.file, d.path);
    d.sec = 3600.0f / per_hour;
  }
}

}  // namespace

void wave_dataset_init() {
  zefrin_def_t& z = zefrin_def;
  steering_def_t& s = steering_def;
  z.timehrs = z.timesec / 3600.0f;
  s.nsteer = 1;
  s.wavdataend = false;
  z.ramp = z.rampdur > 0.0f ? std::min(z.timehrs / z.rampdur, 1.0f) : 1.0f;
  wave_flgrid_init();
  open_datasets();

  // The directions read (degrees); ghost cells, which no read fills, keep direction 0.
  array1<float> dir{"wave_dataset_init.dir"};
  dir.allocate(geo_def.ncellsD);
  const wave_level one = level(1), two = level(2);
  read_step(1, one, dir, stop_on::any);  // without a first step nothing can start
  prepare_read(one, dir);
  // A first step after the start stands for the start as well.
  s.twave2 = std::max(s.twave1, z.timesec);
  s.twave1 = std::min(s.twave1, z.timesec);
  smooth_and_mask(one);

  s.nsteer = 2;
  const float twave2 = s.twave2;
  if (read_step(2, two, dir, stop_on::missing_group) != 0) {
    hold_last_step();
    s.twave2 = twave2;
  } else {
    prepare_read(two, dir);
    smooth_and_mask(two);
  }
  // A hot start reads on to the steps around its start time.
  while (!s.wavdataend && reached(z.timesec, s.twave2)) advance_once(dir);

  // The current fields from level 1, under the start-up ramp.
  wave_flowgrid_def_t& w = wave_flowgrid_def;
  const float ramp = z.ramp, sr = std::sqrt(ramp);
  for (int i = 1; i <= geo_def.ncellsD; ++i) {
    w.Whgt(i) = sr * w.Whgt1(i);
    w.Wper(i) = w.Wper1(i);
    w.wavestrx(i) = ramp * w.wavestrx1(i);
    w.wavestry(i) = ramp * w.wavestry1(i);
    w.wavediss(i) = ramp * w.wavediss1(i);
    w.wavebrk(i) = w.wavebrk1(i);
    w.wunitx(i) = w.wunitx1(i);
    w.wunity(i) = w.wunity1(i);
    // In radians of flow-grid axes, as the friction's start values read it.
    w.waveangle(i) = std::atan2(w.wunity(i), w.wunitx(i));
  }
}

void wave_dataset_advance() {
  const steering_def_t& s = steering_def;
  const float t = zefrin_def.timesec;
  if (s.wavdataend || !reached(t, s.twave2)) return;
  array1<float> dir{"wave_dataset_advance.dir"};
  dir.allocate(geo_def.ncellsD);
  // Flow steps longer than the data interval read on until the later wave time reaches the flow time.
  while (!s.wavdataend && reached(t, s.twave2)) advance_once(dir);
}

}  // namespace zefrin
