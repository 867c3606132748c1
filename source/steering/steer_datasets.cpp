// Waves read from datasets: the five wave datasets hold one step per wave time, each step prepared and
// smoothed on the flow grid into one of the two wave levels that the steering cycle blends.
//
// The height, period, direction (degrees of the projection), dissipation (per unit density, negative
// where waves break) and forcing (per unit density, flow-grid axes) of step n are read together; the step
// times are converted to seconds from each dataset's "TimeUnits".
#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

#include "flow/flow_def.h"
#include "flow/flow_lib.h"
#include "flow/flow_smooth.h"
#include "geospatial/geo_def.h"
#include "input/card_dataset.h"
#include "input/card_values.h"
#include "interpolation/dataset_readers.h"
#include "main/zefrin_def.h"
#include "steering/steering.h"
#include "steering/steering_def.h"
#include "steering/wave_flowgrid_def.h"
#include "utilities/diag_lib.h"
#include "utilities/file_helpers.h"
#include "utilities/fortran_format.h"
#include "utilities/math_const.h"
#include "utilities/run_files.h"
#include "utilities/zefrin_omp.h"

namespace zefrin {

namespace {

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

// Reads step n of the five datasets into the level, the direction as unit vectors in flow-grid axes;
// every read writes the level's wave time. Returns 0 when every read gave 0, else the first other status:
// a read that delivered no values ends the step at once.
int read_step(int n, const wave_level& lv, stop_on stop) {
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
                        scal{s.wavdissfile, s.wavdisspath, s.wavdisssec, lv.diss}}) {
    float stored = 0.0f;
    int status = 0;
    in_lib::readscalsteph5(d.file, d.path, n, stored, d.values, status);
    if (!check(status, stored, d.file, d.path, d.sec)) return status;
    if (&d.values != &lv.per) continue;
    // The direction after the period, as the datasets are listed.
    in_lib::readdirsteph5(s.wavdirfile, s.wavdirpath, n, stored, geo_def.gridangle, lv.ux, lv.uy, status);
    if (!check(status, stored, s.wavdirfile, s.wavdirpath, s.wavdirsec)) return status;
  }
  float stored = 0.0f;
  int status = 0;
  in_lib::readvecsteph5(s.wavstrfile, s.wavstrpath, n, stored, lv.strx, lv.stry, status);
  if (!check(status, stored, s.wavstrfile, s.wavstrpath, s.wavstrsec)) return status;
  return result;
}

// A step just read: dissipation to a positive rate (times the water density), breaking where it exceeds
// brkdissmin (a new step starts from no breaking).
void prepare_read(const wave_level& lv) {
  const float rhow = flow_def.rhow, dmin = steering_def.brkdissmin;
  const int nd = geo_def.ncellsD;
  ZEFRIN_OMP(omp parallel for schedule(static))
  for (int i = 1; i <= nd; ++i) {
    lv.diss(i) = -rhow * lv.diss(i);
    lv.brk(i) = lv.diss(i) > dmin ? 1.0f : 0.0f;
  }
  // Ghost cells, which no read fills, take direction 0 of the projection.
  const float a = -geo_def.gridangle * deg2rad_f;
  for (int i = geo_def.ncells + 1; i <= nd; ++i) {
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

// The data have ended with step nsteer - 1 (of two or more: one step is the whole waves of a run) before the
// run does: one warning, at the flow time that reads past their end.
void warn_data_end() {
  const steering_def_t& s = steering_def;
  const zefrin_def_t& z = zefrin_def;
  if (s.nsteer <= 2 || static_cast<double>(s.twave1) >= z.tdursec - 1.0e-3) return;
  diag_lib::diag_print_warning(
      "The wave datasets end before the run does:",
      "  Last step " + std::to_string(s.nsteer - 1) + " at " + ffmt::f(s.twave1 / 3600.0f, 10, 3) +
          " hrs; the run ends at " + ffmt::f(static_cast<float>(z.tdursec / 3600.0), 10, 3) + " hrs",
      "  The waves of the last step are held to the end of the run");
}

// One step further: level 2 becomes level 1 and the next step is read into level 2; at the end of the
// data both levels keep the last step read.
void advance_once() {
  steering_def_t& s = steering_def;
  wave_shift_levels();
  s.twave1 = s.twave2;
  ++s.nsteer;
  const wave_level lv = level(2);
  if (read_step(s.nsteer, lv, stop_on::none) != 0) {
    hold_last_step();
    s.twave2 = s.twave1;
    warn_data_end();
    return;
  }
  prepare_read(lv);
  smooth_and_mask(lv);
}

// Seconds per stored time unit: hours, minutes, days or seconds (no units: seconds). Any other unit stops
// the run naming it and the dataset: read as seconds it would put the waves at the wrong times.
float seconds_per_unit(const std::string& units, const char* card, const std::string& file,
                       const std::string& path) {
  std::string u = units;
  for (char& c : u) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (u == "hours") return 3600.0f;
  if (u == "minutes") return 60.0f;
  if (u == "days") return 86400.0f;
  if (u == "seconds" || u.empty()) return 1.0f;
  diag_lib::diag_print_error("Unknown time units \"" + units + "\" of the dataset of " + card, "  File: " + file,
                             "  Path: " + path, "  Time units must be Hours, Minutes, Days or Seconds");
}

// A dissipation dataset that never passes the breaking threshold but does pass it with the other sign was
// most likely written with the dissipation positive: say so once, at set-up.
void check_dissipation_sign() {
  const steering_def_t& s = steering_def;
  const float limit = s.brkdissmin / flow_def.rhow;
  array1<float> values{"check_dissipation_sign.values"};
  values.allocate(geo_def.ncellsD);
  bool breaks = false, positive = false;
  for (int n = 1; !breaks; ++n) {
    float time = 0.0f;
    int status = 0;
    values.fill(0.0f);
    in_lib::readscalsteph5(s.wavdissfile, s.wavdisspath, n, time, values, status);
    if (status != 0 && status != status_no_times) break;
    for (int i = 1; i <= geo_def.ncells; ++i) {
      breaks = breaks || values(i) < -limit;
      positive = positive || values(i) > limit;
    }
  }
  if (breaks || !positive) return;
  diag_lib::diag_print_warning("No cell breaks in the whole wave dissipation dataset: its values are positive",
                               "  File: " + s.wavdissfile, "  Path: " + s.wavdisspath,
                               "  Waves break where the dataset is negative: it holds the dissipation per unit",
                               "  water density with negative sign where waves break; a dataset of positive",
                               "  dissipation needs its sign changed");
}

// The dataset files found and their time units read; a card not given, or a path not in its file, stops
// the run.
void open_datasets() {
  steering_def_t& s = steering_def;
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
    const diag_lib::where at = card_read_place({d.card});
    if (d.file.empty() || d.path.empty())
      diag_lib::diag_print_error("Wave dataset card missing: " + std::string(d.card),
                                 "  Waves read from datasets need the height, period, direction, dissipation and",
                                 "  forcing datasets");
    if (!file_exists(d.file)) {
      const std::string where = named_where(d.file, false);
      diag_lib::diag_print_error("Could not find file: ", d.file,
                                 where.empty() ? "  Card: " + std::string(d.card) : "  Named by " + where);
    }
    int status = 0;
    const std::string units = in_lib::dataset_time_units(d.file, d.path, status);
    if (status == status_no_group) open_fail(d.file, d.path);
    d.sec = seconds_per_unit(units, d.card, d.file, d.path);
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
  check_dissipation_sign();

  const wave_level one = level(1), two = level(2);
  read_step(1, one, stop_on::any);  // without a first step nothing can start
  prepare_read(one);
  // A first step after the start stands for the start as well.
  s.twave2 = std::max(s.twave1, z.timesec);
  s.twave1 = std::min(s.twave1, z.timesec);
  smooth_and_mask(one);

  s.nsteer = 2;
  const float twave2 = s.twave2;
  if (read_step(2, two, stop_on::missing_group) != 0) {
    hold_last_step();
    s.twave2 = twave2;
  } else {
    prepare_read(two);
    smooth_and_mask(two);
  }
  // A hot start reads on to the steps around its start time.
  while (!s.wavdataend && reached(z.timesec, s.twave2)) advance_once();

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
  // Flow steps longer than the data interval read on until the later wave time reaches the flow time.
  while (!s.wavdataend && reached(t, s.twave2)) advance_once();
}

}  // namespace zefrin
