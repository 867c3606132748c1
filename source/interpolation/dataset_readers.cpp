// Readers of spatial datasets stored in ORVID files (see dataset_readers.h).
#include "interpolation/dataset_readers.h"

#include <hdf5.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>
#include <vector>

#include "geospatial/geo_def.h"
#include "geospatial/geospatial.h"
#include "input/card_values.h"
#include "interpolation/interp_lib.h"
#include "main/zefrin_def.h"
#include "orvid.h"
#include "utilities/diag_lib.h"
#include "utilities/fortran_format.h"
#include "utilities/math_const.h"

namespace zefrin::in_lib {

namespace {

constexpr float null_value = -999.0f;
constexpr int status_no_group = -2;
constexpr int status_no_step = 3;
constexpr int status_no_times = 4;
constexpr int status_no_reftime = 5;

std::string file_line(const std::string& file) { return "   File: " + file; }
std::string path_line(const std::string& path) { return "   Path: " + path; }
std::string step_line(int step) { return "   Time step: " + std::to_string(step); }

int as_status(orvid::ov_err_t err) { return err < 0 ? static_cast<int>(err) : 0; }

// The file and dataset group of one read; both are closed when the read ends, also on an error stop.
// A file that cannot be opened ends the run unless the caller reports it itself (file_required false:
// then there is simply no group).
class dataset_access {
 public:
  dataset_access(const std::string& file, const std::string& path, bool file_required = true)
      : file_(file), path_(path), place_(reading_dataset(file, path)) {
    orvid::ov_err_t err = 0;
    orvid::ov_open_file(file, orvid::orviddefs::readonly, fid_, err);
    if (err < 0) {
      fid_ = -1;
      if (file_required) diag_lib::diag_print_error("Could not open file: ", file);
      return;
    }
    orvid::ov_open_group(fid_, path, gid_, err);
    if (err < 0) gid_ = -1;
  }
  ~dataset_access() { close(); }
  dataset_access(const dataset_access&) = delete;
  dataset_access& operator=(const dataset_access&) = delete;

  bool has_group() const { return gid_ >= 0; }
  hid_t group() const { return gid_; }
  void close() {
    orvid::ov_err_t err = 0;
    if (gid_ >= 0) orvid::ov_close_group(gid_, err);
    if (fid_ >= 0) orvid::ov_close_file(fid_, err);
    gid_ = -1;
    fid_ = -1;
  }
  // Closes what is open, then writes the error block (which ends the run).
  template <class... P>
  [[noreturn]] void fail(const std::string& what, const P&... more) {
    close();
    diag_lib::diag_print_error(what, file_line(file_), path_line(path_), more...);
  }
  template <class... P>
  void warn(const std::string& what, const P&... more) const {
    diag_lib::diag_print_warning(what, file_line(file_), path_line(path_), more...);
  }

 private:
  std::string file_, path_;
  dataset_place place_;  // a message of the read names the card that named the dataset, the file and the path
  hid_t fid_ = -1;
  hid_t gid_ = -1;
};

// Values per row: one per grid-file cell (mesh: node).
int row_length() { return geo_def.ncellsfull; }

// Every value of a step that the grid takes (an active cell's of a grid with inactive cells, every node's
// of a mesh) must be a finite number: a NaN or an infinity would spread through every cell it reaches. The
// first that is not stops the run naming the file, the dataset, the step and the grid-file index.
void check_finite(dataset_access& ds, int step, const std::vector<float>& work, int ncomp) {
  const geo_def_t& g = geo_def;
  const bool mapped = g.npolycells == 0 && g.active2full.allocated();
  const int n = mapped ? g.ncells : row_length();
  for (int i = 1; i <= n; ++i) {
    const int j = mapped ? g.active2full(i) : i;
    if (j < 1 || j > row_length()) continue;
    for (int c = 0; c < ncomp; ++c) {
      const float v = work[static_cast<std::size_t>(ncomp * (j - 1) + c)];
      if (!std::isfinite(v))
        ds.fail("Dataset value is not a finite number: " + std::string(std::isnan(v) ? "NaN" : v > 0.0f ? "Inf" : "-Inf"),
                step_line(step), "   Index: " + std::to_string(j));
    }
  }
}

orvid::ov_err_t read_scalar_step(dataset_access& ds, int step, std::vector<float>& work) {
  orvid::ov_err_t err = 0;
  work.assign(static_cast<std::size_t>(row_length()), 0.0f);
  orvid::ov_read_scalar_values_timestep(ds.group(), step, row_length(), work, err);
  if (err >= 0) check_finite(ds, step, work, 1);
  return err;
}

orvid::ov_err_t read_vector_step(dataset_access& ds, int step, std::vector<float>& work) {
  orvid::ov_err_t err = 0;
  work.assign(2 * static_cast<std::size_t>(row_length()), 0.0f);
  orvid::ov_read_vector_values_timestep(ds.group(), step, row_length(), 2, work, err);
  if (err >= 0) check_finite(ds, step, work, 2);
  return err;
}

// The grid-file row onto the active cells.
void map_scalar(const std::vector<float>& work, array1<float>& values) {
  const int n = row_length();
  array1<float> src("dataset_readers.row");
  src.allocate(n);
  for (int j = 1; j <= n; ++j) src(j) = work[static_cast<std::size_t>(j - 1)];
  if (geo_def.npolycells > 0)
    interp_lib::interp_scal_node2cell(src, values);
  else
    map_scal_full2active(src, values);
}

void map_vector(const std::vector<float>& work, array1<float>& x, array1<float>& y) {
  const int n = row_length();
  array2<float> src("dataset_readers.row");
  src.allocate(2, n);
  for (int j = 1; j <= n; ++j) {
    src(1, j) = work[2 * static_cast<std::size_t>(j - 1)];
    src(2, j) = work[2 * static_cast<std::size_t>(j - 1) + 1];
  }
  if (geo_def.npolycells > 0)
    interp_lib::interp_vec_node2cell(src, x, y);
  else
    map_vec_full2active(src, x, y);
}

int step_count(hid_t group) {
  int n = 0;
  orvid::ov_err_t err = 0;
  orvid::ov_get_dataset_num_times(group, n, err);
  return err < 0 ? -1 : n;
}

// Times of the dataset's steps; false when they cannot be read.
bool read_times(hid_t group, int count, std::vector<double>& times) {
  times.assign(static_cast<std::size_t>(std::max(count, 0)), 0.0);
  if (count <= 0) return true;
  orvid::ov_err_t err = 0;
  orvid::ov_get_dataset_times(group, count, times, err);
  return err >= 0;
}

// Time of one step of a stepwise read; a step beyond the stored times has no time stamp.
bool step_time(hid_t group, int step, float& time) {
  const int n = step_count(group);
  std::vector<double> times;
  if (n < step || !read_times(group, n, times)) return false;
  time = static_cast<float>(times[static_cast<std::size_t>(step - 1)]);
  return true;
}

// Reference time into reftime; on failure -999.0 with the warning, and the status becomes 5.
void read_reftime(dataset_access& ds, double& reftime, int& status) {
  orvid::ov_err_t err = 0;
  orvid::ov_get_dataset_reftime(ds.group(), reftime, err);
  if (err < 0) {
    reftime = null_value;
    ds.warn("Could not read reference time from");
    status = status_no_reftime;
  }
}

// Time of the last of n steps and the reference time, with the status of the two reads (0 when both are
// read); a time that cannot be read is -999.0 with the warning.
void read_last_time(dataset_access& ds, int n, float& time, double& reftime, int& status) {
  status = 0;
  std::vector<double> times;
  if (!read_times(ds.group(), n, times) || times.empty()) {
    time = null_value;
    ds.warn("Could not read times from", step_line(n));
    status = status_no_times;
  } else {
    time = static_cast<float>(times.back());
  }
  read_reftime(ds, reftime, status);
}

// Step nearest to the time among the stored times (the first of equally near ones), with the warning when
// none lies within 0.001 h.
int nearest_step(const dataset_access& ds, float time, const std::vector<double>& times) {
  const double want = static_cast<double>(time);
  double best = 1.0e9;
  int chosen = 0;
  if (times.empty()) {
    chosen = 1;
  } else {
    for (std::size_t s = 0; s < times.size(); ++s) {
      const double diff = std::fabs(want - times[s]);
      if (diff < best) {
        best = diff;
        chosen = static_cast<int>(s) + 1;
      }
    }
  }
  if (best > static_cast<double>(0.001f)) {
    ds.warn("Could not find time: ", "   Time: " + ffmt::num(want) + " hrs");
  }
  return chosen;
}

}  // namespace

void read_dataseth5(const std::string& file, const std::string& path, const std::string& propname, int& count,
                    array1<float>& values) {
  dataset_access ds(file, path);
  if (!ds.has_group()) ds.fail("Could not open dataset from");
  orvid::ov_err_t err = 0;
  int n = 0;
  orvid::ov_get_property_number(ds.group(), propname, n, err);
  if (err < 0 || n < 0) ds.fail("Could not read " + propname + " from");
  std::vector<float> work(static_cast<std::size_t>(n));
  if (n > 0) {
    orvid::ov_read_property_float(ds.group(), propname, n, work, err);
    if (err < 0) ds.fail("Could not read " + propname + " from");
  }
  ds.close();
  count = n;
  values.allocate(n);
  for (int k = 1; k <= n; ++k) values(k) = work[static_cast<std::size_t>(k - 1)];
}

void readscalh5(const std::string& file, const std::string& path, array1<float>& values, int& status) {
  array1<float> row("readscalh5.row");
  readscalh5(file, path, values, row, status);
}

void readscalh5(const std::string& file, const std::string& path, array1<float>& values, array1<float>& row,
                int& status) {
  dataset_access ds(file, path);
  if (!ds.has_group()) ds.fail("Could not open dataset from");
  std::vector<float> work;
  const orvid::ov_err_t err = read_scalar_step(ds, 1, work);
  ds.close();
  if (err < 0) {
    status = as_status(err);
    diag_lib::diag_print_warning("Could not read scalar dataset from", file_line(file), path_line(path));
    return;
  }
  map_scalar(work, values);
  row.deallocate();
  row.allocate(row_length());
  for (int j = 1; j <= row_length(); ++j) row(j) = work[static_cast<std::size_t>(j - 1)];
  status = 0;
}

namespace {

// The stored values of a scalar step and its time, status as readscalsteph5; false when no values came.
bool read_scalar_step_timed(const std::string& file, const std::string& path, int step, float& time,
                            std::vector<float>& work, int& status) {
  dataset_access ds(file, path);
  if (!ds.has_group()) {
    status = status_no_group;
    return false;
  }
  if (read_scalar_step(ds, step, work) < 0) {
    status = status_no_step;
    return false;
  }
  status = 0;
  if (!step_time(ds.group(), step, time)) {
    time = null_value;
    ds.warn("Could not read time stamp from");
    status = status_no_times;
  }
  ds.close();
  return true;
}

}  // namespace

void readscalsteph5(const std::string& file, const std::string& path, int step, float& time, array1<float>& values,
                    int& status) {
  std::vector<float> work;
  if (read_scalar_step_timed(file, path, step, time, work, status)) map_scalar(work, values);
}

void readscallasth5(const std::string& file, const std::string& path, int& nsteps, array1<float>& values,
                    double& reftime, float& time, int& status) {
  dataset_access ds(file, path);
  if (!ds.has_group()) {
    status = status_no_group;
    return;
  }
  const int n = step_count(ds.group());
  if (n < 0) ds.fail("Could not read number of times from");
  nsteps = n;
  std::vector<float> work;
  if (read_scalar_step(ds, n, work) < 0) ds.fail("Could not read last time step scalar values from", step_line(n));
  read_last_time(ds, n, time, reftime, status);
  ds.close();
  map_scalar(work, values);
}

void readscaltimeh5(const std::string& file, const std::string& path, float time, array1<float>& values,
                    double& reftime, int& status) {
  dataset_access ds(file, path);
  if (!ds.has_group()) {
    status = status_no_group;
    return;
  }
  const int n = step_count(ds.group());
  if (n < 0) ds.fail("Could not read number of times from");
  status = 0;
  std::vector<double> times;
  if (!read_times(ds.group(), n, times)) {
    // Without the times no step can be chosen, so there are no values to deliver.
    ds.warn("Could not read times from", step_line(n));
    ds.fail("Could not read last time step scalar values from", step_line(n));
  }
  const int step = nearest_step(ds, time, times);
  std::vector<float> work;
  if (read_scalar_step(ds, step, work) < 0)
    ds.fail("Could not read last time step scalar values from", step_line(n));
  read_reftime(ds, reftime, status);
  ds.close();
  map_scalar(work, values);
}

void readvech5(const std::string& file, const std::string& path, array1<float>& x, array1<float>& y, int& status) {
  dataset_access ds(file, path);
  if (!ds.has_group()) ds.fail("Could not open dataset from");
  std::vector<float> work;
  if (read_vector_step(ds, 1, work) < 0) ds.fail("Could not read vector dataset from");
  ds.close();
  map_vector(work, x, y);
  status = 0;
}

void readvecsteph5(const std::string& file, const std::string& path, int step, float& time, array1<float>& x,
                   array1<float>& y, int& status) {
  dataset_access ds(file, path);
  if (!ds.has_group()) {
    status = status_no_group;
    return;
  }
  std::vector<float> work;
  if (read_vector_step(ds, step, work) < 0) {
    ds.close();
    ds.warn("Could not vector time step values");
    status = status_no_step;
    return;
  }
  status = 0;
  if (!step_time(ds.group(), step, time)) {
    time = null_value;
    ds.warn("Could not read time stamp from", step_line(step));
    status = status_no_times;
  }
  ds.close();
  map_vector(work, x, y);
}

void readdirsteph5(const std::string& file, const std::string& path, int step, float& time, float offset,
                   array1<float>& x, array1<float>& y, int& status) {
  std::vector<float> work;
  if (!read_scalar_step_timed(file, path, step, time, work, status)) return;
  // Each stored direction as its unit vector, so that a mesh cell's mean of its nodes is the mean
  // direction (359 and 1 degrees give 0, not 180); the mean is then made a unit vector again.
  const std::size_t n = work.size();
  std::vector<float> vec(2 * n);
  for (std::size_t k = 0; k < n; ++k) {
    const float a = (work[k] - offset) * deg2rad_f;
    vec[2 * k] = std::cos(a);
    vec[2 * k + 1] = std::sin(a);
  }
  map_vector(vec, x, y);
  if (geo_def.npolycells == 0) return;
  for (int i = 1; i <= geo_def.ncells; ++i) {
    const float len = std::hypot(x(i), y(i));
    // Opposite directions at the corners have no mean: the cell gets none (a zero vector).
    x(i) = len > 1.0e-6f ? x(i) / len : 0.0f;
    y(i) = len > 1.0e-6f ? y(i) / len : 0.0f;
  }
}

void readveclasth5(const std::string& file, const std::string& path, int& nsteps, array1<float>& x,
                   array1<float>& y, double& reftime, float& time, int& status) {
  dataset_access ds(file, path);
  if (!ds.has_group()) {
    status = status_no_group;
    return;
  }
  const int n = step_count(ds.group());
  if (n < 0) ds.fail("Could not read number of times from");
  nsteps = n;
  std::vector<float> work;
  const orvid::ov_err_t err = read_vector_step(ds, n, work);
  if (err < 0) {
    ds.close();
    ds.warn("Could not read last time step vector values from", step_line(n));
    status = as_status(err);
    return;
  }
  read_last_time(ds, n, time, reftime, status);
  ds.close();
  map_vector(work, x, y);
}

void readvectimeh5(const std::string& file, const std::string& path, float time, array1<float>& x,
                   array1<float>& y, double& reftime, int& status) {
  dataset_access ds(file, path);
  if (!ds.has_group()) {
    status = status_no_group;
    return;
  }
  const int n = step_count(ds.group());
  if (n < 0) ds.fail("Could not read number of times from");
  std::vector<double> times;
  if (!read_times(ds.group(), n, times)) {
    ds.warn("Could not read times from", step_line(n));
    ds.close();
    ds.warn("Could not read vector values from", step_line(n));
    status = orvid::errordefinitions::ov_err_dataset;
    return;
  }
  const int step = nearest_step(ds, time, times);
  std::vector<float> work;
  const orvid::ov_err_t err = read_vector_step(ds, step, work);
  if (err < 0) {
    ds.close();
    ds.warn("Could not read vector values from", step_line(step));
    status = as_status(err);
    return;
  }
  status = 0;
  read_reftime(ds, reftime, status);
  ds.close();
  map_vector(work, x, y);
}

std::string dataset_time_units(const std::string& file, const std::string& path, int& status) {
  orvid::ov_err_t err = 0;
  hid_t fid = -1, gid = -1;
  status = 0;
  orvid::ov_open_file(file, orvid::orviddefs::readonly, fid, err);
  if (err < 0) diag_lib::diag_print_error("Could not open file: ", file);
  orvid::ov_open_group(fid, path, gid, err);
  if (err < 0) {
    orvid::ov_close_file(fid, err);
    status = -2;
    return {};
  }
  std::string units;
  orvid::ov_get_dataset_time_units(gid, units, err);
  const bool known = err >= 0;
  orvid::ov_close_group(gid, err);
  orvid::ov_close_file(fid, err);
  if (!known) return {};
  while (!units.empty() && (units.back() == ' ' || units.back() == '\0')) units.pop_back();
  return units;
}

float dataset_units_per_hour(const std::string& file, const std::string& path, int& status) {
  std::string units = dataset_time_units(file, path, status);
  for (char& c : units) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (units == "hours") return 1.0f;
  if (units == "minutes") return 60.0f;
  if (units == "days") return 1.0f / 24.0f;
  return 3600.0f;
}

}  // namespace zefrin::in_lib

namespace zefrin {

void read_lat_dataset(array1<float>& lats) {
  const geo_def_t& g = geo_def;
  const std::string& file = g.latfile.empty() ? zefrin_def.mpfile : g.latfile;
  const std::size_t slash = g.latpath.rfind('/');
  const std::string group = slash == std::string::npos ? std::string("/") : g.latpath.substr(0, slash + 1);

  in_lib::dataset_access ds(file, group, false);
  std::vector<float> work(static_cast<std::size_t>(std::max(in_lib::row_length(), 0)));
  orvid::ov_err_t err = -1;
  if (ds.has_group()) orvid::ov_read_property_float(ds.group(), "Lats", in_lib::row_length(), work, err);
  ds.close();
  // A run that asked for latitude-dependent rotation must not go on without it.
  if (err < 0)
    diag_lib::diag_print_error("Could not read the cell latitudes", "   File: " + file, "   Path: " + g.latpath);
  in_lib::map_scalar(work, lats);
}

}  // namespace zefrin
