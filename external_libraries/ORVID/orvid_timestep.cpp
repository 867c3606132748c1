// Writing dataset time steps: appending a step (time, one row of values, its minimum and maximum),
// reserving a step for values written in portions, activity flags, later changes of one step, widening
// an extendable scalar dataset and lowering the logical number of steps ("NumTimes").
//
// An append checks every per-step dataset it will touch (presence, rank, shape, element class, room to
// grow) before it writes anything, so that a refused step leaves the group as it was.
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <vector>

#include "orvid_internal.h"

namespace orvid::lib {

using namespace orvid::errordefinitions;

namespace {

struct dset_probe {
  bool exists = false;
  bool simple = false;
  int rank = -1;
  std::vector<hsize_t> dims;
  std::vector<hsize_t> maxs;
  H5T_class_t cls = H5T_NO_CLASS;
};

dset_probe probe_dataset(hid_t group, const char* name) {
  dset_probe p;
  error_silencer quiet;
  h5_handle d = dataset_handle(H5Dopen2(group, name, H5P_DEFAULT));
  if (!d.valid()) return p;
  p.exists = true;
  h5_handle t = type_handle(H5Dget_type(d.get()));
  if (t.valid()) p.cls = H5Tget_class(t.get());
  h5_handle sp = space_handle(H5Dget_space(d.get()));
  if (sp.valid() && H5Sis_simple(sp.get()) > 0) {
    p.simple = true;
    if (ovp_get_dataspace_dims(sp.get(), &p.rank, p.dims, p.maxs) < 0) p.rank = -1;
  }
  return p;
}

// The row a value step goes to: the first extent, limited by the number of steps the group held before
// the step ("NumTimes", when present and not negative), so that rows beyond a lowered count are reused.
hsize_t step_row(const dset_probe& p, int num_times) {
  const hsize_t e = p.dims.empty() ? 0 : p.dims[0];
  return num_times >= 0 ? std::min<hsize_t>(e, static_cast<hsize_t>(num_times)) : e;
}

bool fits_row(const dset_probe& p, hsize_t row) { return !p.maxs.empty() && row + 1 <= p.maxs[0]; }

bool is_per_step_1d(const dset_probe& p) { return p.exists && p.simple && p.rank == 1 && p.cls == H5T_FLOAT; }

// Writes a block into a dataset of the given rank, growing the leading `growable` dimensions within their
// maximum extents; the element class must match the memory type's. Every failure is -4304.
int write_portion(hid_t group, const char* name, int rank, int growable, const hsize_t* start, const hsize_t* count,
                  hid_t mem_type, const void* values) {
  h5_handle d = dataset_handle(H5Dopen2(group, name, H5P_DEFAULT));
  if (!d.valid()) return ov_err_dataset;
  h5_handle sp = space_handle(H5Dget_space(d.get()));
  if (!sp.valid() || H5Sis_simple(sp.get()) <= 0) return ov_err_dataset;
  int r = 0;
  std::vector<hsize_t> dims, maxs;
  if (ovp_get_dataspace_dims(sp.get(), &r, dims, maxs) < 0 || r != rank) return ov_err_dataset;
  h5_handle t = type_handle(H5Dget_type(d.get()));
  if (!t.valid() || H5Tget_class(t.get()) != H5Tget_class(mem_type)) return ov_err_dataset;
  bool grow = false;
  std::vector<hsize_t> need(dims);
  for (int i = 0; i < rank; ++i) {
    const hsize_t end = start[i] + count[i];
    if (end <= dims[i]) continue;
    if (i >= growable || end > maxs[i]) return ov_err_dataset;
    need[i] = end;
    grow = true;
  }
  if (grow) {
    if (H5Dset_extent(d.get(), need.data()) < 0) return ov_err_dataset;
    sp = space_handle(H5Dget_space(d.get()));
    if (!sp.valid()) return ov_err_dataset;
  }
  if (H5Sselect_hyperslab(sp.get(), H5S_SELECT_SET, start, nullptr, count, nullptr) < 0) return ov_err_dataset;
  h5_handle mem = space_handle(H5Screate_simple(rank, count, nullptr));
  if (!mem.valid()) return ov_err_dataset;
  herr_t w = H5Dwrite(d.get(), mem_type, mem.get(), sp.get(), H5P_DEFAULT, values);
  return w < 0 ? ov_err_dataset : w;
}

// Creates a one-element per-step dataset (unlimited, chunks of ten steps) holding one value.
int create_per_step_1d(hid_t group, const char* name, int level, hid_t stored, hid_t mem, const void* value) {
  dset_props p;
  (void)ovp_init_dset_props(p, 1, true, level);
  (void)ovp_set_dset_dim(p, 0, 1, H5S_UNLIMITED, 10);
  return ovp_create_and_write_dataset(group, name, p, stored, mem, value);
}

int read_level(hid_t group, int* level) { return ovp_read_int_attribute(group, "DatasetCompression", 1, level); }

float null_value_or_nan(hid_t group, bool* has_null) {
  *has_null = false;
  float nv = 0.0f;
  error_silencer quiet;
  h5_handle props = group_handle(H5Gopen2(group, "PROPERTIES", H5P_DEFAULT));
  if (!props.valid()) return nv;
  if (ovp_read_dataset_1d(props.get(), "nullvalue", 1, H5T_FLOAT, H5T_NATIVE_FLOAT, &nv) >= 0) *has_null = true;
  return nv;
}

// Reserves one step: shared by scalar (k = 0) and vector groups.
int init_timestep(hid_t group, double time, int n, int k, double min, double max, int* step) {
  const bool vector = k > 0;
  if (n < 1) return ov_err_no_values;
  const dset_probe times = probe_dataset(group, "Times");
  const dset_probe vals = probe_dataset(group, "Values");
  const dset_probe mins = probe_dataset(group, "Mins");
  const dset_probe maxs = probe_dataset(group, "Maxs");
  int level = -1;
  int r = read_level(group, &level);
  if (r < 0) return r;
  if (mins.exists != maxs.exists) return ov_err_inconsistent;
  const bool all = times.exists && vals.exists && mins.exists;
  const bool none = !times.exists && !vals.exists && !mins.exists;
  if (!all && !none) return ov_err_inconsistent;
  int num_times = -1;
  (void)ovt_read_num_times(group, &num_times);
  const float fmin = static_cast<float>(min);
  const float fmax = static_cast<float>(max);
  int s = 1;
  if (all) {
    const int vrank = vector ? 3 : 2;
    if (!is_per_step_1d(times) || !is_per_step_1d(mins) || !is_per_step_1d(maxs)) return ov_err_dataset;
    if (!vals.simple || vals.rank != vrank || vals.cls != H5T_FLOAT) return ov_err_dataset;
    if (vals.dims[1] != static_cast<hsize_t>(n)) return ov_err_dataset;
    if (vector && vals.dims[2] != static_cast<hsize_t>(k)) return ov_err_dataset;
    const hsize_t lt = step_row(times, num_times);
    const hsize_t lv = step_row(vals, num_times);
    const hsize_t lmin = step_row(mins, num_times);
    const hsize_t lmax = step_row(maxs, num_times);
    if (!fits_row(times, lt) || !fits_row(vals, lv) || !fits_row(mins, lmin) || !fits_row(maxs, lmax))
      return ov_err_dataset;
    s = static_cast<int>(lt) + 1;
    r = ovt_append_dset_1d_double(group, "Times", lt, 1, &time);
    if (r < 0) return r;
    r = vector ? ovt_extend_dset_3d_rows(group, "Values", lv) : ovt_extend_dset_2d_rows(group, "Values", lv);
    if (r < 0) return r;
    r = ovt_append_dset_1d_float(group, "Mins", lmin, 1, &fmin);
    if (r < 0) return r;
    r = ovt_append_dset_1d_float(group, "Maxs", lmax, 1, &fmax);
    if (r < 0) return r;
  } else {
    r = create_per_step_1d(group, "Times", level, ovp_double_type(), H5T_NATIVE_DOUBLE, &time);
    if (r < 0) return r;
    dset_props p;
    float fill = 0.0f;
    const bool extendable = !vector && ovp_read_float_attribute(group, "DatasetExtendFillValue", 1, &fill) >= 0;
    (void)ovp_init_dset_props(p, vector ? 3 : 2, true, level);
    (void)ovp_set_dset_dim(p, 0, 1, H5S_UNLIMITED, 1);
    if (extendable) {
      (void)ovp_set_dset_dim(p, 1, static_cast<hsize_t>(n), H5S_UNLIMITED, static_cast<hsize_t>(std::min(n, 50)));
      (void)ovp_set_dset_fill(p, H5T_NATIVE_FLOAT, &fill);
    } else {
      (void)ovp_set_dset_dim(p, 1, static_cast<hsize_t>(n), static_cast<hsize_t>(n), static_cast<hsize_t>(n));
    }
    if (vector)
      (void)ovp_set_dset_dim(p, 2, static_cast<hsize_t>(k), static_cast<hsize_t>(k), static_cast<hsize_t>(k));
    hid_t raw = -1;
    h5_handle d = dataset_handle(ovp_create_dataset(group, "Values", p, H5T_NATIVE_FLOAT, &raw));
    if (!d.valid()) return static_cast<int>(d.get());
    d.close();
    const int data_type = 0;
    (void)ovp_write_int_attribute(group, "Data Type", 1, &data_type);
    r = create_per_step_1d(group, "Mins", level, H5T_NATIVE_FLOAT, H5T_NATIVE_FLOAT, &fmin);
    if (r < 0) return r;
    r = create_per_step_1d(group, "Maxs", level, H5T_NATIVE_FLOAT, H5T_NATIVE_FLOAT, &fmax);
    if (r < 0) return r;
  }
  // The count goes last, so that an interrupted step is not counted.
  if (num_times >= 0) {
    int w = ovp_write_int_attribute(group, "NumTimes", 1, &s);
    if (w < 0) return w;
  }
  *step = s;
  return r;
}

}  // namespace

bool ovp_dataset_exists(hid_t group, const char* name) { return probe_dataset(group, name).exists; }

// ---- "NumTimes" and dataspace information ----

int ovt_read_num_times(hid_t group, int* num_times) {
  *num_times = -1;
  bool exists = false;
  (void)ovp_attribute_exists(group, "NumTimes", &exists);
  if (!exists) return 1;
  int v = 0;
  if (ovp_read_int_attribute(group, "NumTimes", 1, &v) >= 0) *num_times = v;
  return 1;
}

int ovt_increment_num_times(hid_t group) {
  int nt = -1;
  (void)ovt_read_num_times(group, &nt);
  if (nt < 0) return 1;
  ++nt;
  return ovp_write_int_attribute(group, "NumTimes", 1, &nt);
}

int ovt_get_simple_dataspace_info_from_name(hid_t group, const char* name, int* rank, std::vector<hsize_t>& dims,
                                            bool minus_one) {
  h5_handle d = dataset_handle(H5Dopen2(group, name, H5P_DEFAULT));
  if (!d.valid()) return static_cast<int>(d.get());
  h5_handle sp = space_handle(H5Dget_space(d.get()));
  if (!sp.valid()) return static_cast<int>(sp.get());
  if (H5Sis_simple(sp.get()) <= 0) return ov_err_dataset;
  std::vector<hsize_t> maxs;
  int r = ovp_get_dataspace_dims(sp.get(), rank, dims, maxs);
  if (r < 0) return r;
  int nt = -1;
  (void)ovt_read_num_times(group, &nt);
  const int limit = minus_one ? nt - 1 : nt;
  if (nt >= 0 && limit >= 0 && *rank >= 1) dims[0] = std::min<hsize_t>(dims[0], static_cast<hsize_t>(limit));
  return 0;
}

// ---- minimum and maximum ----

int ovp_compute_min_max(hid_t group, int n, const float* values, double* min, double* max) {
  if (n <= 0) return ov_err_no_values;
  bool has_null = false;
  const float nv = null_value_or_nan(group, &has_null);
  double lo = DBL_MAX, hi = -DBL_MAX;
  for (int i = 0; i < n; ++i) {
    if (has_null && values[i] == nv) continue;
    const double v = values[i];
    lo = std::min(lo, v);
    hi = std::max(hi, v);
  }
  if (lo > hi) lo = hi = nv;  // every value was null
  *min = lo;
  *max = hi;
  return 1;
}

int ovp_compute_vector_min_max(hid_t group, int n, int k, const float* values, double* min, double* max) {
  if (n <= 0 || k <= 0) return ov_err_no_values;
  bool has_null = false;
  const float nv = null_value_or_nan(group, &has_null);
  double lo = DBL_MAX, hi = -DBL_MAX;
  for (int i = 0; i < n; ++i) {
    double s = 0.0;
    for (int c = 0; c < k; ++c) {
      const float x = values[static_cast<size_t>(i) * k + c];
      if (has_null && x == nv) continue;
      s += static_cast<double>(x) * static_cast<double>(x);
    }
    lo = std::min(lo, s);
    hi = std::max(hi, s);
  }
  // (sum of squares)^(1/k): the magnitude for two components.
  *min = std::pow(lo, 1.0 / k);
  *max = std::pow(hi, 1.0 / k);
  return 1;
}

// ---- reservation and values ----

int ovp_init_scalar_timestep(hid_t group, double time, int n, double min, double max, int* step) {
  return init_timestep(group, time, n, 0, min, max, step);
}

int ovp_init_vector_timestep(hid_t group, double time, int n, int k, double min, double max, int* step) {
  if (k < 1) return ov_err_no_values;
  return init_timestep(group, time, n, k, min, max, step);
}

int ovp_write_scalar_values(hid_t group, int step, int count, int first, const float* values) {
  if (count < 1) return ov_err_no_values;
  if (step < 1 || first < 1) return ov_err_dataset;
  const hsize_t start[2] = {static_cast<hsize_t>(step - 1), static_cast<hsize_t>(first - 1)};
  const hsize_t cnt[2] = {1, static_cast<hsize_t>(count)};
  return ovp_write_2d_portion(group, "Values", start, cnt, H5T_NATIVE_FLOAT, values);
}

int ovp_write_vector_values(hid_t group, int step, int count, int components, int first, int first_component,
                            const float* values) {
  if (count < 1 || components < 1) return ov_err_no_values;
  if (step < 1 || first < 1 || first_component < 1) return ov_err_dataset;
  const hsize_t start[3] = {static_cast<hsize_t>(step - 1), static_cast<hsize_t>(first - 1),
                            static_cast<hsize_t>(first_component - 1)};
  const hsize_t cnt[3] = {1, static_cast<hsize_t>(count), static_cast<hsize_t>(components)};
  return ovp_write_3d_portion(group, "Values", start, cnt, H5T_NATIVE_FLOAT, values);
}

int ovp_write_1d_portion(hid_t group, const char* name, hsize_t start, hsize_t count, hid_t mem_type,
                         const void* values) {
  return write_portion(group, name, 1, 1, &start, &count, mem_type, values);
}

int ovp_write_float_1d_portion(hid_t group, const char* name, hsize_t start, hsize_t count, const float* values) {
  return ovp_write_1d_portion(group, name, start, count, H5T_NATIVE_FLOAT, values);
}

int ovp_write_2d_portion(hid_t group, const char* name, const hsize_t start[2], const hsize_t count[2],
                         hid_t mem_type, const void* values) {
  return write_portion(group, name, 2, 2, start, count, mem_type, values);
}

int ovp_write_3d_portion(hid_t group, const char* name, const hsize_t start[3], const hsize_t count[3],
                         hid_t mem_type, const void* values) {
  return write_portion(group, name, 3, 2, start, count, mem_type, values);
}

namespace {

int append_1d(hid_t group, const char* name, hsize_t row, int count, hid_t mem_type, const void* values) {
  h5_handle d = dataset_handle(H5Dopen2(group, name, H5P_DEFAULT));
  if (!d.valid()) return static_cast<int>(d.get());
  h5_handle sp = space_handle(H5Dget_space(d.get()));
  if (!sp.valid()) return static_cast<int>(sp.get());
  if (H5Sis_simple(sp.get()) <= 0) return ov_err_dataset;
  int rank = 0;
  std::vector<hsize_t> dims, maxs;
  if (ovp_get_dataspace_dims(sp.get(), &rank, dims, maxs) < 0 || rank != 1) return ov_err_dataset;
  h5_handle t = type_handle(H5Dget_type(d.get()));
  if (!t.valid() || H5Tget_class(t.get()) != H5T_FLOAT) return ov_err_dataset;
  const hsize_t end = row + static_cast<hsize_t>(count);
  if (count < 1 || end > maxs[0]) return ov_err_dataset;
  if (end > dims[0]) {
    if (H5Dset_extent(d.get(), &end) < 0) return ov_err_dataset;
    sp = space_handle(H5Dget_space(d.get()));
    if (!sp.valid()) return ov_err_dataset;
  }
  const hsize_t cnt = static_cast<hsize_t>(count);
  if (H5Sselect_hyperslab(sp.get(), H5S_SELECT_SET, &row, nullptr, &cnt, nullptr) < 0) return ov_err_dataset;
  h5_handle mem = space_handle(H5Screate_simple(1, &cnt, nullptr));
  if (!mem.valid()) return ov_err_dataset;
  return H5Dwrite(d.get(), mem_type, mem.get(), sp.get(), H5P_DEFAULT, values);
}

int extend_rows(hid_t group, const char* name, int rank, hsize_t row) {
  h5_handle d = dataset_handle(H5Dopen2(group, name, H5P_DEFAULT));
  if (!d.valid()) return static_cast<int>(d.get());
  h5_handle sp = space_handle(H5Dget_space(d.get()));
  if (!sp.valid() || H5Sis_simple(sp.get()) <= 0) return ov_err_dataset;
  int r = 0;
  std::vector<hsize_t> dims, maxs;
  if (ovp_get_dataspace_dims(sp.get(), &r, dims, maxs) < 0 || r != rank) return ov_err_dataset;
  if (row + 1 > maxs[0]) return ov_err_dataset;
  if (row + 1 <= dims[0]) return 0;  // never shrunk
  dims[0] = row + 1;
  return H5Dset_extent(d.get(), dims.data());
}

}  // namespace

int ovt_append_dset_1d_double(hid_t group, const char* name, hsize_t row, int count, const double* values) {
  return append_1d(group, name, row, count, H5T_NATIVE_DOUBLE, values);
}

int ovt_append_dset_1d_float(hid_t group, const char* name, hsize_t row, int count, const float* values) {
  return append_1d(group, name, row, count, H5T_NATIVE_FLOAT, values);
}

int ovt_extend_dset_2d_rows(hid_t group, const char* name, hsize_t row) { return extend_rows(group, name, 2, row); }

int ovt_extend_dset_3d_rows(hid_t group, const char* name, hsize_t row) { return extend_rows(group, name, 3, row); }

// ---- whole steps ----

int ov_write_scalar_timestep(hid_t id, double time, int n, const float* values) {
  if (n <= 0) return ov_err_no_values;
  double min = 0.0, max = 0.0;
  int r = ovp_compute_min_max(id, n, values, &min, &max);
  if (r < 0) return r;
  int s = 0;
  r = ovp_init_scalar_timestep(id, time, n, min, max, &s);
  if (r < 0) return r;
  return ovp_write_scalar_values(id, s, n, 1, values);
}

int ov_write_scalar_ts_min_max(hid_t id, double time, int n, const float* values, float min, float max) {
  if (n <= 0) return ov_err_no_values;
  int s = 0;
  int r = ovp_init_scalar_timestep(id, time, n, min, max, &s);
  if (r < 0) return r;
  return ovp_write_scalar_values(id, s, n, 1, values);
}

int ov_initialize_scalar_timestep(hid_t id, double time, int n, float min, float max, int* step) {
  return ovp_init_scalar_timestep(id, time, n, min, max, step);
}

int ov_write_scalar_timestep_portion(hid_t id, int step, int count, int first, const float* values) {
  return ovp_write_scalar_values(id, step, count, first, values);
}

int ov_write_vector_timestep(hid_t id, double time, int n, int k, const float* values) {
  if (n <= 0 || k <= 0) return ov_err_no_values;
  double min = 0.0, max = 0.0;
  int r = ovp_compute_vector_min_max(id, n, k, values, &min, &max);
  if (r < 0) return r;
  int s = 0;
  r = ovp_init_vector_timestep(id, time, n, k, min, max, &s);
  if (r < 0) return r;
  return ovp_write_vector_values(id, s, n, k, 1, 1, values);
}

int ov_write_vector_ts_min_max(hid_t id, double time, int n, int k, const float* values, float min, float max) {
  if (n <= 0 || k <= 0) return ov_err_no_values;
  int s = 0;
  int r = ovp_init_vector_timestep(id, time, n, k, min, max, &s);
  if (r < 0) return r;
  return ovp_write_vector_values(id, s, n, k, 1, 1, values);
}

int ov_initialize_vector_timestep(hid_t id, double time, int n, int k, float min, float max, int* step) {
  return ovp_init_vector_timestep(id, time, n, k, min, max, step);
}

int ov_write_vector_timestep_portion(hid_t id, int step, int count, int components, int first,
                                     int first_component, const float* values) {
  return ovp_write_vector_values(id, step, count, components, first, first_component, values);
}

// ---- activity ----

int ov_initialize_activity_timestep(hid_t id, int n, int* step) {
  if (n <= 0) return ov_err_no_values;
  const dset_probe act = probe_dataset(id, "Active");
  int level = -1;
  {
    error_silencer quiet;
    if (read_level(id, &level) < 0) level = -1;  // a group made elsewhere: no compression
  }
  if (!act.exists) {
    dset_props p;
    (void)ovp_init_dset_props(p, 2, true, level);
    (void)ovp_set_dset_dim(p, 0, 1, H5S_UNLIMITED, 1);
    (void)ovp_set_dset_dim(p, 1, static_cast<hsize_t>(n), static_cast<hsize_t>(n), static_cast<hsize_t>(n));
    hid_t raw = -1;
    h5_handle d = dataset_handle(ovp_create_dataset(id, "Active", p, H5T_STD_U8LE, &raw));
    if (!d.valid()) return static_cast<int>(d.get());
    *step = 1;
    return 1;
  }
  if (!act.simple || act.rank != 2 || act.cls != H5T_INTEGER || act.dims[1] != static_cast<hsize_t>(n))
    return ov_err_dataset;
  int num_times = -1;
  (void)ovt_read_num_times(id, &num_times);
  // An activity step belongs to the value step already counted in "NumTimes".
  const hsize_t row = step_row(act, num_times >= 1 ? num_times - 1 : -1);
  if (!fits_row(act, row)) return ov_err_dataset;
  int r = ovt_extend_dset_2d_rows(id, "Active", row);
  if (r < 0) return r;
  *step = static_cast<int>(row) + 1;
  return 1;
}

int ov_write_activity_timestep(hid_t id, int n, const unsigned char* flags) {
  int s = 0;
  int r = ov_initialize_activity_timestep(id, n, &s);
  if (r < 0) return r;
  return ov_write_activity_timestep_portion(id, s, n, 1, flags);
}

int ov_write_activity_timestep_portion(hid_t id, int step, int count, int first, const unsigned char* flags) {
  if (count < 1) return ov_err_no_values;
  if (step < 1 || first < 1) return ov_err_dataset;
  const hsize_t start[2] = {static_cast<hsize_t>(step - 1), static_cast<hsize_t>(first - 1)};
  const hsize_t cnt[2] = {1, static_cast<hsize_t>(count)};
  return ovp_write_2d_portion(id, "Active", start, cnt, H5T_NATIVE_UCHAR, flags);
}

// ---- changes of a written step ----

int ov_set_dataset_timestep_min_max(hid_t id, int step, float min, float max) {
  // Only existing steps: growing "Mins" or "Maxs" alone would put them out of step with "Times".
  const dset_probe mins = probe_dataset(id, "Mins");
  const dset_probe maxs = probe_dataset(id, "Maxs");
  if (!is_per_step_1d(mins) || !is_per_step_1d(maxs)) return ov_err_dataset;
  if (step < 1 || static_cast<hsize_t>(step) > mins.dims[0] || static_cast<hsize_t>(step) > maxs.dims[0])
    return ov_err_dataset;
  const hsize_t row = static_cast<hsize_t>(step - 1);
  int r = ovp_write_float_1d_portion(id, "Mins", row, 1, &min);
  if (r < 0) return r;
  return ovp_write_float_1d_portion(id, "Maxs", row, 1, &max);
}

int ov_change_scalar_values_timestep_float(hid_t id, int step, int count, const int* indices,
                                           const float* values) {
  int r = ovp_scalar_values_at_indices(id, count, indices, step, 1, const_cast<float*>(values), true);
  if (r < 0) return r;
  int steps = 0, n = 0;
  r = ov_get_dataset_num_times(id, &steps);
  if (r < 0) return r;
  r = ov_get_dataset_numvals(id, &n);
  if (r < 0) return r;
  std::vector<float> row(static_cast<size_t>(std::max(n, 0)));
  r = ov_read_scalar_values_timestep(id, step, n, row.data());
  if (r < 0) return r;
  double min = 0.0, max = 0.0;
  r = ovp_compute_min_max(id, n, row.data(), &min, &max);
  if (r < 0) return r;
  const dset_probe mins = probe_dataset(id, "Mins");
  const dset_probe maxs = probe_dataset(id, "Maxs");
  if (is_per_step_1d(mins) && is_per_step_1d(maxs) && static_cast<hsize_t>(step) <= mins.dims[0] &&
      static_cast<hsize_t>(step) <= maxs.dims[0]) {
    const float fmin = static_cast<float>(min), fmax = static_cast<float>(max);
    (void)ovp_write_float_1d_portion(id, "Mins", static_cast<hsize_t>(step - 1), 1, &fmin);
    (void)ovp_write_float_1d_portion(id, "Maxs", static_cast<hsize_t>(step - 1), 1, &fmax);
  }
  return r;
}

int ov_extend_scalar_dataset(hid_t id, int n) {
  h5_handle d = dataset_handle(H5Dopen2(id, "Values", H5P_DEFAULT));
  if (!d.valid()) {
    ovp_push_error_message("Error: couldn't extend this stupid data set");
    return ov_err_general;
  }
  h5_handle sp = space_handle(H5Dget_space(d.get()));
  if (!sp.valid() || H5Sis_simple(sp.get()) <= 0) {
    ovp_push_error_message("Error-Dataset Values are not simple");
    return ov_err_general;
  }
  int rank = 0;
  std::vector<hsize_t> dims, maxs;
  if (ovp_get_dataspace_dims(sp.get(), &rank, dims, maxs) < 0 || rank != 2) {
    ovp_push_error_message("Error-Can't get dataset info or rank is wrong");
    return ov_err_general;
  }
  // Datasets never shrink: a smaller n leaves the rows as they are.
  dims[1] = std::max<hsize_t>(dims[1], n > 0 ? static_cast<hsize_t>(n) : 0);
  herr_t r = H5Dset_extent(d.get(), dims.data());
  if (r < 0) ovp_push_error_message("Error-Can't extend the space of the Data Set");
  return r;
}

int ov_set_dataset_num_times(hid_t id, int count) {
  if (count < 0) return ov_err_general;
  int t = -1;
  int r = ov_get_dataset_num_times(id, &t);
  if (r >= 0 && t >= 0) {
    if (t < count) return ov_err_general;
    return ovp_write_int_attribute(id, "NumTimes", 1, &count);
  }
  h5_handle d = dataset_handle(H5Dopen2(id, "Values", H5P_DEFAULT));
  if (!d.valid()) return static_cast<int>(d.get());
  h5_handle sp = space_handle(H5Dget_space(d.get()));
  if (!sp.valid()) return static_cast<int>(sp.get());
  if (H5Sis_simple(sp.get()) <= 0) return ov_err_dataset;
  int rank = 0;
  std::vector<hsize_t> dims, maxs;
  r = ovp_get_dataspace_dims(sp.get(), &rank, dims, maxs);
  if (r < 0) return r;
  if (rank < 1 || dims[0] < static_cast<hsize_t>(count)) return ov_err_general;
  return ovp_write_int_attribute(id, "NumTimes", 1, &count);
}

}  // namespace orvid::lib
