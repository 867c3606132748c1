// Reading dataset groups: finding them, their counts, time unit, times, minima and maxima, the values of a
// step, of indices over several steps, and activity flags, honouring "NumTimes" and the optional
// "Indices" dataset that files from other writers may carry.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "orvid_internal.h"

namespace orvid::lib {

using namespace orvid::errordefinitions;

namespace {

// Lets one check serve readers that take scalar groups, vector groups or either.
enum accept { scalar_only, vector_only, both };

// Decides by the "Grouptype" attribute alone. A group with no readable attribute, or with some
// other type such as a mesh, is turned down, and the readers below answer that with
// ov_err_dataset.
bool is_dataset_group(hid_t group, accept a) {
  std::string type;
  if (ovp_read_string_attribute_text(group, "Grouptype", type) < 0) return false;
  if (type == ov_type_scalar) return a != vector_only;
  if (type == ov_type_vector) return a != scalar_only;
  return false;
}

// Reads a block of a dataset of the given rank into a memory space of mem_rank dimensions
// (mem_rank 1: a flat space of the selected element count).
int read_portion(hid_t group, const char* name, int rank, const hsize_t* start, const hsize_t* count,
                 H5T_class_t cls, hid_t mem_type, int mem_rank, void* values) {
  h5_handle d = dataset_handle(H5Dopen2(group, name, H5P_DEFAULT));
  if (!d.valid()) return ov_err_dataset;
  h5_handle t = type_handle(H5Dget_type(d.get()));
  if (!t.valid()) return static_cast<int>(t.get());
  // HDF5 would convert integers to floats without complaint, so the class is compared here to keep
  // a dataset of the wrong kind from being read as if it fitted.
  if (H5Tget_class(t.get()) != cls) return ov_err_dataset;
  h5_handle sp = space_handle(H5Dget_space(d.get()));
  if (!sp.valid() || H5Sis_simple(sp.get()) <= 0) return ov_err_dataset;
  int r = 0;
  std::vector<hsize_t> dims, maxs;
  if (ovp_get_dataspace_dims(sp.get(), &r, dims, maxs) < 0 || r != rank) return ov_err_dataset;
  hsize_t total = 1;
  for (int i = 0; i < rank; ++i) {
    // Each dimension is checked against the real extent before a selection is made: with 10
    // columns, a start of 8 and a count of 3 reach 11 and are refused. A count of zero is refused
    // too, so an empty block is an error here.
    if (count[i] == 0 || start[i] + count[i] > dims[i]) return ov_err_extent;
    total *= count[i];
  }
  if (H5Sselect_hyperslab(sp.get(), H5S_SELECT_SET, start, nullptr, count, nullptr) < 0) return ov_err_extent;
  // The shape in memory does not alter the order of the values, which is row by row in both cases;
  // only the element count has to equal that of the selection.
  h5_handle mem = space_handle(mem_rank == 1 ? H5Screate_simple(1, &total, nullptr)
                                             : H5Screate_simple(mem_rank, count, nullptr));
  if (!mem.valid()) return static_cast<int>(mem.get());
  return H5Dread(d.get(), mem_type, mem.get(), sp.get(), H5P_DEFAULT, values);
}

// Reads a whole array of one value per step. The count must agree exactly with the extent reported
// for the dataset. The class is not checked, so HDF5 converts between float and double as needed.
int read_1d_whole(hid_t group, const char* name, int count, hid_t mem_type, void* values) {
  h5_handle d = dataset_handle(H5Dopen2(group, name, H5P_DEFAULT));
  if (!d.valid()) return ov_err_dataset;
  h5_handle sp = space_handle(H5Dget_space(d.get()));
  if (!sp.valid() || H5Sis_simple(sp.get()) <= 0) return ov_err_dataset;
  int rank = 0;
  std::vector<hsize_t> dims;
  if (ovt_get_simple_dataspace_info_from_name(group, name, &rank, dims, false) < 0) return ov_err_dataset;
  if (rank != 1 || count < 0 || dims[0] != static_cast<hsize_t>(count)) return ov_err_dataset;
  if (count == 0) return 0;  // a dataset cut back to no steps
  const hsize_t start = 0, cnt = static_cast<hsize_t>(count);
  if (H5Sselect_hyperslab(sp.get(), H5S_SELECT_SET, &start, nullptr, &cnt, nullptr) < 0) return ov_err_extent;
  h5_handle mem = space_handle(H5Screate_simple(1, &cnt, nullptr));
  if (!mem.valid()) return static_cast<int>(mem.get());
  return H5Dread(d.get(), mem_type, mem.get(), sp.get(), H5P_DEFAULT, values);
}

// Second extent of "Values" (the stored columns), 0 when it cannot be read.
hsize_t stored_columns(hid_t group) {
  int rank = 0;
  std::vector<hsize_t> dims, maxs;
  error_silencer quiet;
  // Rank 2 and rank 3 both pass because scalar and vector values keep their columns in the second
  // extent. The 0 on failure makes the block loops of the callers run zero times.
  if (ovp_get_dataset_dims(group, "Values", &rank, dims, maxs) < 0 || rank < 2) return 0;
  return dims[1];
}

// The column of "Values" that holds value `index` (1-based) in the given row, through "Indices" when the
// group has it; -1 when no column holds it.
long long column_of_index(hid_t group, int index, hsize_t row, bool* found, int* status) {
  *found = false;
  *status = 1;
  // Without "Indices" the columns are in index order, so index 5 is column 4. No upper limit is
  // tested here; the read that follows refuses a column beyond the extent.
  if (!ovp_dataset_exists(group, "Indices")) {
    *found = true;
    return index - 1;
  }
  const hsize_t cols = stored_columns(group);
  std::vector<int> block;
  // Reading in blocks bounds the memory used for wide datasets, and the last block is shortened to
  // what is left. If the block size were 1000, 2500 columns would be taken as 1000, 1000 and 500.
  for (hsize_t b = 0; b < cols; b += ovp_index_block_size) {
    const hsize_t len = std::min(ovp_index_block_size, cols - b);
    block.assign(len, -1);
    int r = ovp_read_int_2d_portion(group, "Indices", row, 1, b, len, block.data());
    if (r < 0) {
      *status = r;
      return -1;
    }
    // The search stops at the first match, so if an index occurs twice in the row the lower column
    // wins. Adding b turns the position within the block into a column of the dataset.
    for (hsize_t j = 0; j < len; ++j)
      if (block[j] == index) {
        *found = true;
        return static_cast<long long>(b + j);
      }
  }
  // Reaching this point means the row was searched without a match: status is still 1 and found is
  // false. Callers therefore test status for a failed read first and found second.
  return -1;
}

}  // namespace

// ---- finding dataset groups ----

int ov_get_scalar_datasets_info(hid_t start, int* count, int* longest) {
  return ovp_count_groups_of_type(start, ov_type_scalar, count, longest, false);
}

int ov_get_scalar_dataset_paths(hid_t start, int count, int slot_length, char* paths) {
  return ovp_get_group_paths_of_type(start, ov_type_scalar, count, slot_length, paths, false);
}

int ov_get_vector_datasets_info(hid_t start, int* count, int* longest) {
  return ovp_count_groups_of_type(start, ov_type_vector, count, longest, false);
}

int ov_get_vector_dataset_paths(hid_t start, int count, int slot_length, char* paths) {
  return ovp_get_group_paths_of_type(start, ov_type_vector, count, slot_length, paths, false);
}

// The type text serves as the group's name here, so this finds a direct child of that name; it
// does not search by the "Grouptype" attribute.
hid_t ov_scalar_dataset_group_id(hid_t parent, hid_t* id) {
  *id = H5Gopen2(parent, ov_type_scalar, H5P_DEFAULT);
  return *id;
}

hid_t ov_vector_dataset_group_id(hid_t parent, hid_t* id) {
  *id = H5Gopen2(parent, ov_type_vector, H5P_DEFAULT);
  return *id;
}

// ---- counts and descriptions ----

int ov_get_dataset_num_times(hid_t id, int* count) {
  if (!is_dataset_group(id, both)) return ov_err_dataset;
  h5_handle d = dataset_handle(H5Dopen2(id, "Times", H5P_DEFAULT));
  if (!d.valid()) return ov_err_dataset;
  h5_handle sp = space_handle(H5Dget_space(d.get()));
  if (!sp.valid() || H5Sis_simple(sp.get()) <= 0 || H5Sget_simple_extent_ndims(sp.get()) != 1) return ov_err_dataset;
  // Starting from -1 makes an absent "NumTimes" fall through to the extent. When it is present it
  // takes precedence, even at zero: with 10 stored times and a "NumTimes" of 7 the answer is 7.
  int nt = -1;
  (void)ovt_read_num_times(id, &nt);
  if (nt >= 0) {
    *count = nt;
  } else {
    hsize_t dim = 0;
    H5Sget_simple_extent_dims(sp.get(), &dim, nullptr);
    *count = static_cast<int>(dim);
  }
  return 1;
}

// For vectors and for scalars without "Indices" this is the number of stored columns. With
// "Indices" a column may be unused, marked by -1, and only the used ones are counted.
int ov_get_dataset_numvals(hid_t id, int* count) {
  std::string type;
  if (ovp_read_string_attribute_text(id, "Grouptype", type) < 0) return ov_err_dataset;
  int rank = 0;
  std::vector<hsize_t> dims, maxs;
  if (type == ov_type_vector) {
    if (ovp_get_dataset_dims(id, "Values", &rank, dims, maxs) < 0 || rank != 3) return ov_err_dataset;
    *count = static_cast<int>(dims[1]);
    return 1;
  }
  if (type != ov_type_scalar) return ov_err_dataset;
  {
    h5_handle d = dataset_handle(H5Dopen2(id, "Values", H5P_DEFAULT));
    if (!d.valid()) return ov_err_dataset;
    h5_handle sp = space_handle(H5Dget_space(d.get()));
    if (!sp.valid() || H5Sis_simple(sp.get()) <= 0) return ov_err_dataset;
    if (ovp_get_dataspace_dims(sp.get(), &rank, dims, maxs) < 0 || rank != 2) return ov_err_dataset;
  }
  if (!ovp_dataset_exists(id, "Indices")) {
    *count = static_cast<int>(dims[1]);
    return 1;
  }
  int valid = 0;
  std::vector<int> block;
  // The count is taken from the first step's row. If that row is 1, 2, -1, 4, -1, the five columns
  // hold 3 values.
  for (hsize_t b = 0; b < dims[1]; b += ovp_index_block_size) {
    const hsize_t len = std::min(ovp_index_block_size, dims[1] - b);
    // Presetting the block to -1 means an entry the read did not fill would count as unused.
    block.assign(len, -1);
    int r = ovp_read_int_2d_portion(id, "Indices", 0, 1, b, len, block.data());
    if (r < 0) return r;
    for (int v : block)
      if (v != -1) ++valid;
  }
  *count = valid;
  return 1;
}

// Components are the third extent, which exists for vector groups only; a scalar group is refused
// instead of being given 1.
int ov_get_dataset_numcomponents(hid_t id, int* count) {
  if (!is_dataset_group(id, vector_only)) return ov_err_dataset;
  int rank = 0;
  std::vector<hsize_t> dims, maxs;
  if (ovp_get_dataset_dims(id, "Values", &rank, dims, maxs) < 0 || rank != 3) return ov_err_dataset;
  *count = static_cast<int>(dims[2]);
  return 1;
}

int ov_get_dataset_numactive(hid_t id, int* count) {
  if (!is_dataset_group(id, both)) return ov_err_dataset;
  h5_handle d;
  {
    error_silencer quiet;
    d = dataset_handle(H5Dopen2(id, "Active", H5P_DEFAULT));
  }
  // A group without "Active" is valid and simply carries no flags, so the answer is a successful
  // 0. The silenced open above keeps this ordinary case quiet.
  if (!d.valid()) {
    *count = 0;
    return 1;
  }
  h5_handle sp = space_handle(H5Dget_space(d.get()));
  // The rank is fixed at 2 before the extents are read, because the array below has room for
  // exactly two.
  if (!sp.valid() || H5Sis_simple(sp.get()) <= 0 || H5Sget_simple_extent_ndims(sp.get()) != 2) return ov_err_dataset;
  hsize_t dims[2] = {0, 0};
  H5Sget_simple_extent_dims(sp.get(), dims, nullptr);
  *count = static_cast<int>(dims[1]);
  return 1;
}

int ov_get_dataset_time_units(hid_t id, char* text, int text_size) {
  if (!is_dataset_group(id, both)) return ov_err_dataset;
  std::string units;
  int r = ovp_read_string_attribute_text(id, "TimeUnits", units);
  // The buffer has to hold the text and its ending null, so "hours" needs a text_size of at least
  // 6. Units longer than 25 characters are refused however large the buffer is, and nothing is
  // copied on failure.
  if (r < 0 || units.size() > 25 || text_size < static_cast<int>(units.size()) + 1) return ov_err_dataset;
  std::memcpy(text, units.c_str(), units.size() + 1);
  return r;
}

// The count should come from ov_get_dataset_num_times, since an array of another length is refused
// and not cut to size.
int ov_get_dataset_times(hid_t id, int count, double* times) {
  if (!is_dataset_group(id, both)) return ov_err_dataset;
  return ovt_read_dset_1d_double(id, "Times", count, times);
}

int ov_get_dataset_mins(hid_t id, int count, float* mins) {
  if (!is_dataset_group(id, both)) return ov_err_dataset;
  return ovt_read_dset_1d_float(id, "Mins", count, mins);
}

int ov_get_dataset_maxs(hid_t id, int count, float* maxs) {
  if (!is_dataset_group(id, both)) return ov_err_dataset;
  return ovt_read_dset_1d_float(id, "Maxs", count, maxs);
}

// ---- values ----

int ov_read_scalar_values_timestep(hid_t id, int step, int n, float* values) {
  if (!is_dataset_group(id, scalar_only)) return ov_err_dataset;
  // Only the lower limits are tested here. A step or count beyond the stored extent is caught
  // later by read_portion, once the extents are known.
  if (step < 1 || n < 1) return ov_err_extent;
  const hsize_t row = static_cast<hsize_t>(step - 1);
  if (!ovp_dataset_exists(id, "Indices"))
    return ovt_read_dset_2d_float_portion(id, "Values", row, 1, 0, static_cast<hsize_t>(n), values);
  // Column j holds the value whose index is Indices(row, j); the result is committed only when whole.
  std::vector<float> out(values, values + n);
  // The working copy above starts with the caller's own values, so an index that no column holds
  // keeps what the caller put there. The array must therefore be initialised before the call.
  const hsize_t cols = stored_columns(id);
  std::vector<int> ind;
  std::vector<float> val;
  int r = 0;
  // Each pass reads the same run of columns from both datasets, so ind[j] and val[j] belong
  // together. An error returns at once with the caller's array untouched.
  for (hsize_t b = 0; b < cols; b += ovp_index_block_size) {
    const hsize_t len = std::min(ovp_index_block_size, cols - b);
    ind.assign(len, -1);
    val.assign(len, 0.0f);
    r = ovt_read_dset_2d_int_portion(id, "Indices", row, 1, b, len, ind.data());
    if (r < 0) return r;
    r = ovt_read_dset_2d_float_portion(id, "Values", row, 1, b, len, val.data());
    if (r < 0) return r;
    // With indices 3, -1, 1 and values 7.5, 0, 2.5, entry 2 becomes 7.5 and entry 0 becomes 2.5;
    // the -1 is skipped, as is an index above n. If an index occurs twice, the later column wins.
    for (hsize_t j = 0; j < len; ++j)
      if (ind[j] != -1 && ind[j] >= 1 && ind[j] <= n) out[static_cast<size_t>(ind[j] - 1)] = val[j];
  }
  std::copy(out.begin(), out.end(), values);
  return r;
}

// The vector counterpart of the scalar reader above. Values are interleaved, with the k components
// of the first value followed by those of the second, so the array needs n times k floats.
int ov_read_vector_values_timestep(hid_t id, int step, int n, int k, float* values) {
  if (!is_dataset_group(id, vector_only)) return ov_err_dataset;
  if (step < 1 || n < 1 || k < 1) return ov_err_extent;
  const hsize_t row = static_cast<hsize_t>(step - 1);
  if (!ovp_dataset_exists(id, "Indices")) {
    const hsize_t start[3] = {row, 0, 0};
    const hsize_t cnt[3] = {1, static_cast<hsize_t>(n), static_cast<hsize_t>(k)};
    return ovt_read_dset_3d_float_portion(id, "Values", start, cnt, values);
  }
  // Each factor is widened before the multiplication, so a product too large for int is not
  // computed in int.
  const size_t total = static_cast<size_t>(n) * static_cast<size_t>(k);
  std::vector<float> out(values, values + total);
  const hsize_t cols = stored_columns(id);
  std::vector<int> ind;
  std::vector<float> val;
  int r = 0;
  for (hsize_t b = 0; b < cols; b += ovp_index_block_size) {
    const hsize_t len = std::min(ovp_index_block_size, cols - b);
    ind.assign(len, -1);
    // Every column brings k floats, so this block is k times as long as the block of indices.
    val.assign(len * static_cast<hsize_t>(k), 0.0f);
    r = ovt_read_dset_2d_int_portion(id, "Indices", row, 1, b, len, ind.data());
    if (r < 0) return r;
    const hsize_t start[3] = {row, b, 0};
    const hsize_t cnt[3] = {1, len, static_cast<hsize_t>(k)};
    r = ovt_read_dset_3d_float_portion(id, "Values", start, cnt, val.data());
    if (r < 0) return r;
    for (hsize_t j = 0; j < len; ++j) {
      const int i = ind[j];
      // Unused columns and indices outside the caller's array are passed over before the target
      // position is computed, which for index 0 would lie before its start.
      if (i == -1 || i < 1 || i > n) continue;
      // With k = 2, the column at j = 1 holding index 3 copies val[2] and val[3] to out[4] and
      // out[5].
      for (int c = 0; c < k; ++c)
        out[static_cast<size_t>(i - 1) * k + c] = val[j * static_cast<hsize_t>(k) + c];
    }
  }
  std::copy(out.begin(), out.end(), values);
  return r;
}

int ov_read_scalar_values_at_index(hid_t id, int index, int first_step, int steps, float* values) {
  if (!is_dataset_group(id, scalar_only)) return ov_err_dataset;
  if (index < 1 || first_step < 1 || steps < 1) return ov_err_extent;
  bool found = false;
  int status = 1;
  // The column is looked up in the row of the first step and then used for the whole run of steps,
  // so the index has to sit in the same column throughout that run.
  const long long col = column_of_index(id, index, static_cast<hsize_t>(first_step - 1), &found, &status);
  if (status < 0) return status;
  if (!found) return ov_err_extent;  // no column holds that index: nothing to read
  return ovt_read_dset_2d_float_portion(id, "Values", static_cast<hsize_t>(first_step - 1),
                                        static_cast<hsize_t>(steps), static_cast<hsize_t>(col), 1, values);
}

int ov_read_vector_values_at_index(hid_t id, int index, int first_step, int steps, int k, float* values) {
  if (!is_dataset_group(id, vector_only)) return ov_err_dataset;
  if (index < 1 || first_step < 1 || steps < 1 || k < 1) return ov_err_extent;
  bool found = false;
  int status = 1;
  const long long col = column_of_index(id, index, static_cast<hsize_t>(first_step - 1), &found, &status);
  // A failed read of "Indices" also leaves found false, so status has to be tested first or the
  // real error code would be lost.
  if (status < 0) return status;
  if (!found) return ov_err_extent;
  // One column, all k components, for each step: the result holds k floats for the first step,
  // then k for the next.
  const hsize_t start[3] = {static_cast<hsize_t>(first_step - 1), static_cast<hsize_t>(col), 0};
  const hsize_t cnt[3] = {static_cast<hsize_t>(steps), 1, static_cast<hsize_t>(k)};
  return ovt_read_dset_3d_float_portion(id, "Values", start, cnt, values);
}

// Reads or writes scattered columns over consecutive steps by selecting single points, with one
// body for both directions so that the order of the values agrees. An index is taken directly as
// column index - 1; "Indices" is not consulted.
int ovp_scalar_values_at_indices(hid_t group, int count, const int* indices, int first_step, int steps,
                                 float* values, bool write) {
  if (!is_dataset_group(group, scalar_only)) return ov_err_dataset;
  // The two directions keep their own error codes for an empty request.
  if (count < 1 || steps < 1) return write ? ov_err_no_values : ov_err_extent;
  h5_handle d = dataset_handle(H5Dopen2(group, "Values", H5P_DEFAULT));
  if (!d.valid()) return ov_err_dataset;
  h5_handle t = type_handle(H5Dget_type(d.get()));
  if (!t.valid() || H5Tget_class(t.get()) != H5T_FLOAT) return ov_err_dataset;
  h5_handle sp = space_handle(H5Dget_space(d.get()));
  if (!sp.valid() || H5Sis_simple(sp.get()) <= 0 || H5Sget_simple_extent_ndims(sp.get()) != 2) return ov_err_dataset;
  hsize_t dims[2] = {0, 0};
  H5Sget_simple_extent_dims(sp.get(), dims, nullptr);
  const size_t npoints = static_cast<size_t>(count) * static_cast<size_t>(steps);
  std::vector<hsize_t> coords;
  coords.reserve(2 * npoints);
  // Steps form the outer loop, so values holds count entries per step. For indices 3 and 7, first
  // step 2 and two steps, the points are (1,2), (1,6), (2,2), (2,6). HDF5 visits points in the
  // order listed, so the indices need not be sorted.
  for (int j = 0; j < steps; ++j) {
    // Signed 64-bit arithmetic lets a step or index of zero show up as -1 in the test below
    // instead of wrapping to a large unsigned number.
    const long long row = static_cast<long long>(first_step) - 1 + j;
    for (int i = 0; i < count; ++i) {
      const long long col = static_cast<long long>(indices[i]) - 1;
      // All points are checked before any transfer, so one bad index refuses the request as a
      // whole and no part of a write reaches the file.
      if (row < 0 || col < 0 || static_cast<hsize_t>(row) >= dims[0] || static_cast<hsize_t>(col) >= dims[1])
        return ov_err_extent;
      coords.push_back(static_cast<hsize_t>(row));
      coords.push_back(static_cast<hsize_t>(col));
    }
  }
  if (H5Sselect_elements(sp.get(), H5S_SELECT_SET, npoints, coords.data()) < 0) return ov_err_extent;
  const hsize_t n = npoints;
  h5_handle mem = space_handle(H5Screate_simple(1, &n, nullptr));
  if (!mem.valid()) return static_cast<int>(mem.get());
  if (write) return H5Dwrite(d.get(), H5T_NATIVE_FLOAT, mem.get(), sp.get(), H5P_DEFAULT, values);
  return H5Dread(d.get(), H5T_NATIVE_FLOAT, mem.get(), sp.get(), H5P_DEFAULT, values);
}

int ov_read_scalar_values_at_indices_float(hid_t id, int count, const int* indices, int first_step, int steps,
                                           float* values) {
  return ovp_scalar_values_at_indices(id, count, indices, first_step, steps, values, false);
}

// A group without "Active" gives ov_err_dataset here, so callers can first ask
// ov_get_dataset_numactive, which answers 0 for it.
int ov_read_activity_timestep(hid_t id, int step, int n, unsigned char* flags) {
  if (!is_dataset_group(id, both)) return ov_err_dataset;
  if (step < 1 || n < 1) return ov_err_extent;
  return ovt_read_dset_2d_uchar_portion(id, "Active", static_cast<hsize_t>(step - 1), 1, 0,
                                        static_cast<hsize_t>(n), flags);
}

// The flag column is index - 1, with no lookup through "Indices". The result holds one flag per
// step.
int ov_read_active_vals_at_index(hid_t id, int index, int first_step, int steps, unsigned char* flags) {
  if (!is_dataset_group(id, both)) return ov_err_dataset;
  if (index < 1 || first_step < 1 || steps < 1) return ov_err_extent;
  return ovt_read_dset_2d_uchar_portion(id, "Active", static_cast<hsize_t>(first_step - 1),
                                        static_cast<hsize_t>(steps), static_cast<hsize_t>(index - 1), 1, flags);
}

// ---- the family of time-step readers ----

int ovt_read_dset_1d_double(hid_t group, const char* name, int count, double* values) {
  return read_1d_whole(group, name, count, H5T_NATIVE_DOUBLE, values);
}

int ovt_read_dset_1d_float(hid_t group, const char* name, int count, float* values) {
  return read_1d_whole(group, name, count, H5T_NATIVE_FLOAT, values);
}

// The class must be floating point, but the width may differ: values stored as doubles are
// narrowed to float by HDF5.
int ovt_read_dset_2d_float_portion(hid_t group, const char* name, hsize_t row, hsize_t rows, hsize_t col,
                                   hsize_t cols, float* values) {
  const hsize_t start[2] = {row, col};
  const hsize_t cnt[2] = {rows, cols};
  return read_portion(group, name, 2, start, cnt, H5T_FLOAT, H5T_NATIVE_FLOAT, 2, values);
}

int ovt_read_dset_2d_int_portion(hid_t group, const char* name, hsize_t row, hsize_t rows, hsize_t col,
                                 hsize_t cols, int* values) {
  const hsize_t start[2] = {row, col};
  const hsize_t cnt[2] = {rows, cols};
  return read_portion(group, name, 2, start, cnt, H5T_INTEGER, H5T_NATIVE_INT, 1, values);
}

// Passes its arguments on unchanged, so the ovp callers share the range and class checks of the
// ovt reader.
int ovp_read_int_2d_portion(hid_t group, const char* name, hsize_t row, hsize_t rows, hsize_t col, hsize_t cols,
                            int* values) {
  return ovt_read_dset_2d_int_portion(group, name, row, rows, col, cols, values);
}

// Flags are stored with an integer class of whatever width, and HDF5 converts them to one byte
// each on reading.
int ovt_read_dset_2d_uchar_portion(hid_t group, const char* name, hsize_t row, hsize_t rows, hsize_t col,
                                   hsize_t cols, unsigned char* values) {
  const hsize_t start[2] = {row, col};
  const hsize_t cnt[2] = {rows, cols};
  return read_portion(group, name, 2, start, cnt, H5T_INTEGER, H5T_NATIVE_UCHAR, 1, values);
}

int ovt_read_dset_3d_float_portion(hid_t group, const char* name, const hsize_t start[3], const hsize_t count[3],
                                   float* values) {
  return read_portion(group, name, 3, start, count, H5T_FLOAT, H5T_NATIVE_FLOAT, 1, values);
}

// Differs from the float reader only in the memory type, so a dataset of floats is read here as
// well, widened to double.
int ovt_read_dset_3d_double_portion(hid_t group, const char* name, const hsize_t start[3],
                                    const hsize_t count[3], double* values) {
  return read_portion(group, name, 3, start, count, H5T_FLOAT, H5T_NATIVE_DOUBLE, 1, values);
}

// Reads one row's run of columns as 64-bit values, reporting each failure on the console.
int ovt_read_dset_2d_double_portion(hid_t group, const char* name, hsize_t row, hsize_t col, hsize_t cols,
                                    double* values) {
  // These two fixed texts label the messages, while __LINE__ gives the position in this file and
  // so shifts when lines are added or removed above.
  static const char* const unit = "source\\orvid_timestep";
  static const char* const routine = "ovtReadDset2DDoublePortion";
  h5_handle d = dataset_handle(H5Dopen2(group, name, H5P_DEFAULT));
  if (!d.valid()) {
    std::printf("%s:%d: ERROR in %s: H5Dopen = %lld\n", unit, __LINE__, routine, static_cast<long long>(d.get()));
    return ov_err_dataset;
  }
  h5_handle t = type_handle(H5Dget_type(d.get()));
  if (!t.valid()) {
    std::printf("%s:%d: ERROR in %s: H5Dget_type = %lld\n", unit, __LINE__, routine, static_cast<long long>(t.get()));
    return static_cast<int>(t.get());
  }
  const H5T_class_t cls = H5Tget_class(t.get());
  if (cls != H5T_FLOAT) {
    std::printf("%s:%d: ERROR in %s: H5Tget_class H5T_FLOAT != %d\n", unit, __LINE__, routine, static_cast<int>(cls));
    return ov_err_dataset;
  }
  h5_handle sp = space_handle(H5Dget_space(d.get()));
  if (!sp.valid()) {
    std::printf("%s:%d: ERROR in %s: H5Dget_space %lld < 0\n", unit, __LINE__, routine,
                static_cast<long long>(sp.get()));
    return ov_err_dataset;
  }
  // The rank and extents asked for next make sense for a simple dataspace only.
  if (H5Sis_simple(sp.get()) <= 0) {
    std::printf("%s:%d: ERROR in %s: H5Sis_simple <= 0\n", unit, __LINE__, routine);
    return ov_err_dataset;
  }
  int rank = 0;
  std::vector<hsize_t> dims;
  int info = ovt_get_simple_dataspace_info_from_name(group, name, &rank, dims, false);
  if (info < 0 || rank != 2) {
    std::printf("%s:%d: ERROR in %s: ovtGetSimpleDataspaceInfoFromName %d < 0 || Rank %d != 2\n", unit, __LINE__,
                routine, info, rank);
    return ov_err_dataset;
  }
  // One row and a run of cols columns: row 4, col 10 and cols 3 select columns 10 to 12 of the
  // fifth step.
  const hsize_t start[2] = {row, col};
  const hsize_t cnt[2] = {1, cols};
  herr_t sel = H5Sselect_hyperslab(sp.get(), H5S_SELECT_SET, start, nullptr, cnt, nullptr);
  if (sel < 0) {
    std::printf("%s:%d: ERROR in %s: H5Sselect_hyperslab %d < 0\n", unit, __LINE__, routine, static_cast<int>(sel));
    return sel;
  }
  // HDF5 accepts a hyperslab that reaches past the extent when it is selected, so this separate
  // test is what turns an out-of-range row or column into ov_err_extent before the read.
  if (H5Sselect_valid(sp.get()) <= 0) {
    std::printf("%s:%d: ERROR in %s: H5Sselect_valid < 0\n", unit, __LINE__, routine);
    return ov_err_extent;
  }
  // The memory space has the shape 1 by cols, the same counts as the selection, so values needs
  // room for cols doubles.
  h5_handle mem = space_handle(H5Screate_simple(2, cnt, nullptr));
  if (!mem.valid()) {
    std::printf("%s:%d: ERROR in %s: H5Screate_simple %lld < 0\n", unit, __LINE__, routine,
                static_cast<long long>(mem.get()));
    return static_cast<int>(mem.get());
  }
  herr_t r = H5Dread(d.get(), H5T_NATIVE_DOUBLE, mem.get(), sp.get(), H5P_DEFAULT, values);
  if (r < 0) {
    std::printf("%s:%d: ERROR in %s: H5Dread %d < 0\n", unit, __LINE__, routine, static_cast<int>(r));
    return r;
  }
  return r;
}

}  // namespace orvid::lib
