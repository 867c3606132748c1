// The results of each finished spectrum as one time step of the datasets under "Dataset" in the wave
// model's ORVID file (orvidfile): heights, periods, directions, the wave vector, and when asked for the
// radiation-stress forcing and the breaking output; coupled runs add depth, water level and currents.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <span>
#include <string>
#include <vector>

#include "orvid.h"
#include "main/zefrin_def.h"
#include "output/out_def.h"
#include "output/out_files.h"
#include "steering/steering_def.h"
#include "utilities/diag_lib.h"
#include "utilities/file_helpers.h"
#include "utilities/math_const.h"
#include "utilities/time_lib.h"
#include "waves/wave_def.h"
#include "waves/wave_lib.h"

namespace zefrin::wave_lib {

namespace {

// Reference day of a run whose spectra carry date codes: the first written spectrum's date.
double date_ref_julian = 0.0;

struct orvid_set {
  const char* name;
  const char* units;
  bool vector;
  int loc_i, loc_j;  // data locations of the components (a scalar uses loc_i)
  const std::vector<float>* values;
};

// One step of a set; false when the dataset cannot be made or the step not written.
bool write_set(hid_t parent, const orvid_set& s, double time, int n, bool set_ref, double ref) {
  orvid::ov_err_t err = 0;
  hid_t gid = -1;
  orvid::ov_open_group(parent, s.name, gid, err);
  if (err < 0) {
    err = 0;
    if (s.vector)
      orvid::ov_create_vector_dataset(parent, s.name, s.units, "Hours", 0, gid, err);
    else
      orvid::ov_create_scalar_dataset(parent, s.name, s.units, "Hours", 0, gid, err);
    if (err <= 0) return false;
    console_line(std::string("CREATED DATASET - ") + s.name);
    if (s.vector)
      orvid::ov_vector_2d_data_locs(gid, s.loc_i, s.loc_j, err);
    else
      orvid::ov_scalar_data_location(gid, s.loc_i, err);
  }
  if (set_ref) orvid::ov_dataset_reftime(gid, ref, err);
  const std::span<const float> v(s.values->data(), s.values->size());
  err = 0;
  if (s.vector)
    orvid::ov_write_vector_timestep(gid, time, n, 2, v, err);
  else
    orvid::ov_write_scalar_timestep(gid, time, n, v, err);
  const bool ok = err >= 0;
  orvid::ov_close_group(gid, err);
  return ok && err >= 0;
}

// The room a spectrum's step takes on the disk: its values twice over (the chunks' index and the
// library's records) and some 20 KB for each dataset the first step makes.
long long spectrum_room(const std::vector<orvid_set>& sets) {
  long long values = 0;
  for (const orvid_set& s : sets) values += static_cast<long long>(s.values->size());
  return 8LL * values + 20000LL * static_cast<long long>(sets.size()) + 65536LL;
}

}  // namespace

namespace {

struct date_code {
  int year, month, day, hour, minute;
};

date_code decode(int wave_date, int wave_index) {
  // The code's digits from the left: year (two digits mean 2000 on), month, day, hour, minute.
  const std::int64_t code = static_cast<std::int64_t>(wave_date) * 100000 + wave_index;
  date_code c{static_cast<int>(code / 100000000), static_cast<int>(code / 1000000 % 100),
              static_cast<int>(code / 10000 % 100), static_cast<int>(code / 100 % 100), static_cast<int>(code % 100)};
  if (c.year < 100) c.year += 2000;
  return c;
}

// Whole minutes from the calendar's origin: differences of stamps are exact.
std::int64_t minutes_of(const date_code& c) {
  return (static_cast<std::int64_t>(time_lib::julday(c.year, c.month, c.day)) * 24 + c.hour) * 60 + c.minute;
}

std::int64_t date_ref_minutes = 0;

}  // namespace

double date_code_julian(int wave_date, int wave_index) {
  const date_code c = decode(wave_date, wave_index);
  double julian = 0.0;
  orvid::ov_err_t err = 0;
  orvid::ov_calendar_to_julian(1, c.year, c.month, c.day, c.hour, c.minute, 0, julian, err);
  return err < 0 ? 0.0 : julian;
}

double orvid_step_hours() {
  const wave_def_t& w = wave_def;
  // A coupled run's step is the wave time of the run (the start time at start-up, a restart's too).
  if (zefrin_def.noptset == optset_inline_waves) return static_cast<double>(steering_def.twave2 / 3600.0f);
  if (w.wave_date < 1) return static_cast<double>(w.wave_index);
  const std::int64_t m = minutes_of(decode(w.wave_date, w.wave_index));
  if (w.itms == 1 || date_ref_julian == 0.0) {
    date_ref_julian = date_code_julian(w.wave_date, w.wave_index);
    date_ref_minutes = m;
  }
  return static_cast<double>(m - date_ref_minutes) / 60.0;
}

namespace {

// Keeps the steps of the first `runs` wave runs of the file (those the "Wave" dataset, written at every
// run, holds first) in every dataset of it, the roller's too.
void continue_orvid_file(const std::string& name, int runs) {
  hid_t fid = -1, gid = -1;
  orvid::ov_err_t err = 0;
  orvid::ov_open_file(name, orvid::orviddefs::readonly, fid, err);
  if (err < 0) diag_lib::diag_print_error("Could not access: " + name, "  It cannot be opened to continue it");
  int nt = 0;
  std::vector<double> times;
  orvid::ov_open_group(fid, "Dataset/Wave", gid, err);
  if (err >= 0) {
    orvid::ov_get_dataset_num_times(gid, nt, err);
    if (err >= 0 && nt > 0) {
      times.resize(static_cast<std::size_t>(nt));
      orvid::ov_get_dataset_times(gid, nt, times, err);
      if (err < 0) times.clear();
    }
    orvid::ov_close_group(gid, err);
  }
  orvid::ov_close_file(fid, err);
  if (static_cast<int>(times.size()) <= runs) return;
  keep_steps(out_kind::wave_orvid, name, runs >= 1 ? times[static_cast<std::size_t>(runs - 1)] : -1e30);
}

}  // namespace

void orvidout() {
  wave_def_t& w = wave_def;
  const bool coupled = zefrin_def.noptset == optset_inline_waves;
  const int ni = w.turned ? w.NJ : w.NI, nj = w.turned ? w.NI : w.NJ;
  const int n = ni * nj;
  const auto un = static_cast<std::size_t>(n);

  w.cosazim_wav = std::cos(w.azim_wav * deg2rad_f);
  w.sinazim_wav = std::sin(w.azim_wav * deg2rad_f);
  // The local frame's axes lie a quarter turn per corner from the grid's.
  const float a = (w.azim_wav + 90.0f * static_cast<float>(w.imod)) * deg2rad_f;
  const float ca = std::cos(a), sa = std::sin(a);

  std::vector<float> height(un), period(un), direction(un), wave(2 * un), rads(2 * un), brk(un);
  std::vector<float> depth(un), level(un), currents(2 * un);
  for (int j = 1; j <= nj; ++j) {
    for (int i = 1; i <= ni; ++i) {
      const auto k = static_cast<std::size_t>((j - 1) * ni + i - 1);
      int il = 0, jl = 0;
      local_of(w.imod, ni, nj, i, j, il, jl);
      height[k] = w.hgt_wav(il, jl);
      period[k] = w.per_wav(il, jl);
      float d = w.dir_wav(il, jl) + w.azim_wav;
      if (d < 0.0f) d += 360.0f;
      if (d > 360.0f) d -= 360.0f;
      direction[k] = d;
      wave[2 * k] = height[k] * std::cos(d * deg2rad_f);
      wave[2 * k + 1] = height[k] * std::sin(d * deg2rad_f);
      if (w.irs >= 1) {
        const float fx = w.fx_wav(il, jl), fy = w.fy_wav(il, jl);
        rads[2 * k] = ca * fx - sa * fy;
        rads[2 * k + 1] = sa * fx + ca * fy;
      }
      if (w.ibk == brk_out_flags) brk[k] = static_cast<float>(w.ibr_wav(il, jl));
      if (w.ibk >= brk_out_diss) brk[k] = w.diss_wav(il, jl);
      if (coupled) {
        depth[k] = w.dep_wav(i, j);
        level[k] = w.eta_wav(i, j);
        const float u = w.ucur_wav(i, j), v = w.vcur_wav(i, j);
        currents[2 * k] = w.cosazim_wav * u - w.sinazim_wav * v;
        currents[2 * k + 1] = w.sinazim_wav * u + w.cosazim_wav * v;
      }
    }
  }

  const double hours = orvid_step_hours();
  const bool set_ref = coupled || w.wave_date >= 1;
  const double ref = coupled ? out_def.reftime : date_ref_julian;

  std::vector<orvid_set> sets;
  // The wave forcing over the water's density; the breaking flags, or the dissipation over the density.
  sets.push_back({"Wave", "m", true, 0, 0, &wave});
  if (w.irs >= 1) sets.push_back({"RadStress", "m^2/s^2", true, 0, 0, &rads});
  sets.push_back({"Height", "m", false, 0, 0, &height});
  sets.push_back({"Period", "s", false, 0, 0, &period});
  sets.push_back({"Direction", "deg", false, 0, 0, &direction});
  if (w.ibk >= brk_out_flags)
    sets.push_back({"Breaking_Dissipation", w.ibk >= brk_out_diss ? "m^3/s^3" : "none", false, 0, 0, &brk});
  if (coupled && zefrin_def.izb_f2w >= 1) sets.push_back({"Depth", "m", false, 0, 0, &depth});
  if (coupled) sets.push_back({"Water_Level", "m", false, 0, 0, &level});
  if (coupled) sets.push_back({"Currents", "m/s", true, 0, 4, &currents});

  orvid::ov_err_t err = 0;
  orvid::ov_initialize(err);
  const std::string name = rtrim_blanks(w.orvidfile);
  // The first spectrum starts a new file: results of an earlier run are never appended to. A continued
  // coupled run carries on the file of the run it continues with the steps of its runs before the restart.
  if (w.itms == 1 && file_exists(name)) {
    if (w.continued_runs >= 0)
      continue_orvid_file(name, w.continued_runs);
    else if (std::remove(name.c_str()) != 0)
      diag_lib::diag_print_error("Could not access: " + name);
  }
  // The room for the step is taken before the file is opened: a write that a full disk cuts short would
  // leave the steps written before unreadable.
  const long long room = spectrum_room(sets);
  const bool existed = file_exists(name);
  const auto stop = [&](const std::string& what) {
    release_file_space(name, room);
    if (!existed) delete_file(name);
    diag_lib::diag_print_error("Could not write wave output file: " + name, "  " + what);
  };
  if (!reserve_file_space(name, room)) stop("The disk has no room for the step");
  hid_t fid = -1;
  err = 0;
  orvid::ov_open_file(name, orvid::orviddefs::readwrite, fid, err);
  if (err < 0) {
    console_line(" ");
    err = 0;
    orvid::ov_create_file(name, orvid::orviddefs::readwrite, fid, err);
    if (err < 0) stop("The file cannot be created");
    console_line("BINARY FILE CREATED: " + name);
  }
  hid_t dset = -1;
  err = 0;
  orvid::ov_open_group(fid, "Dataset", dset, err);
  if (err < 0) {
    err = 0;
    orvid::ov_create_generic_group(fid, "Dataset", dset, err);
    if (err < 0) {
      orvid::ov_close_file(fid, err);
      stop("Dataset: Dataset (the group cannot be made)");
    }
  }

  const orvid_set* failed = nullptr;
  for (const orvid_set& s : sets)
    if (!write_set(dset, s, hours, n, set_ref, ref)) {
      failed = &s;
      break;
    }
  orvid::ov_close_group(dset, err);
  orvid::ov_err_t closed = 0;
  orvid::ov_close_file(fid, closed);
  if (failed != nullptr) stop(std::string("Dataset: Dataset/") + failed->name);
  if (closed < 0) stop("The file cannot be closed");
  release_file_space(name, room);
}

}  // namespace zefrin::wave_lib
