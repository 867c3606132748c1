// Internal storage primitives of the ORVID library: handles that close themselves, the silencing of HDF5
// error reports around probes, attribute and dataset readers and writers, the dataset-creation record,
// the group search and the time-step primitives. Not for the model's code; tests may use them.
#pragma once

#include <hdf5.h>

#include <string>
#include <vector>

#include "orvid_lib.h"

namespace orvid::lib {

// H5Fclose, noting a close that failed (a full disk while the file flushes): HDF5 then keeps the file's
// identifier on a file it has half torn down, and must not close it again when the process exits.
herr_t ovp_close_file_id(hid_t id);

// ---- handles ----

// Owns one HDF5 identifier and closes it when it goes out of scope, so that no failing path leaves an
// object open.
class h5_handle {
 public:
  using closer_t = herr_t (*)(hid_t);
  h5_handle() = default;
  h5_handle(hid_t id, closer_t closer) : id_(id), closer_(closer) {}
  h5_handle(const h5_handle&) = delete;
  h5_handle& operator=(const h5_handle&) = delete;
  h5_handle(h5_handle&& o) noexcept : id_(o.id_), closer_(o.closer_) { o.id_ = -1; }
  h5_handle& operator=(h5_handle&& o) noexcept {
    if (this != &o) {
      close();
      id_ = o.id_;
      closer_ = o.closer_;
      o.id_ = -1;
    }
    return *this;
  }
  ~h5_handle() { close(); }
  hid_t get() const { return id_; }
  bool valid() const { return id_ >= 0; }
  // Gives the identifier to the caller, who closes it.
  hid_t release() {
    hid_t id = id_;
    id_ = -1;
    return id;
  }
  void close() {
    if (id_ >= 0 && closer_) closer_(id_);
    id_ = -1;
  }

 private:
  hid_t id_ = -1;
  closer_t closer_ = nullptr;
};

inline h5_handle file_handle(hid_t id) { return {id, ovp_close_file_id}; }
inline h5_handle group_handle(hid_t id) { return {id, H5Gclose}; }
inline h5_handle dataset_handle(hid_t id) { return {id, H5Dclose}; }
inline h5_handle space_handle(hid_t id) { return {id, H5Sclose}; }
inline h5_handle type_handle(hid_t id) { return {id, H5Tclose}; }
inline h5_handle attr_handle(hid_t id) { return {id, H5Aclose}; }
inline h5_handle plist_handle(hid_t id) { return {id, H5Pclose}; }

// Turns HDF5's automatic error report off for its lifetime and restores the one in force before, so that
// a probe for an object that may be absent adds nothing to the message stack.
class error_silencer {
 public:
  error_silencer();
  ~error_silencer();
  error_silencer(const error_silencer&) = delete;
  error_silencer& operator=(const error_silencer&) = delete;

 private:
  H5E_auto2_t func_ = nullptr;
  void* data_ = nullptr;
};

// ---- library state and message stack ----
inline constexpr int ovp_error_stack_size = 256;
inline constexpr int ovp_error_text_size = 256;

[[nodiscard]] bool ovp_is_initialized();
void ovp_set_uninitialized();
// H5close, unless a file's close has failed (see ovp_close_file_id); the library counts as not started.
void ovp_library_close();
[[nodiscard]] hid_t ovp_double_type();  // IEEE 64-bit little-endian
[[nodiscard]] hid_t ovp_float_type();   // IEEE 32-bit little-endian
void ovp_push_error_message(const char* text);
void ovp_alloc_error_stack();
herr_t ovp_error_walk(hid_t estack, void* client_data);
herr_t ovp_error_walk_callback(unsigned n, const H5E_error2_t* err, void* client_data);
// Initialises when needed, clears the message stack and installs the library's HDF5 error handler.
void ovp_prepare_file_access();

struct open_identifier_info {
  hid_t id = -1;
  int kind = 0;      // H5I_type_t
  std::string name;  // as HDF5 reports it, at most 511 characters
};
[[nodiscard]] int ov_get_open_identifiers_info(hid_t file, int count, std::vector<open_identifier_info>& info);

// ---- attributes ----
[[nodiscard]] int ovp_attribute_exists(hid_t obj, const char* name, bool* exists);
[[nodiscard]] int ovp_read_int_attribute(hid_t obj, const char* name, int count, int* values);
[[nodiscard]] int ovp_read_float_attribute(hid_t obj, const char* name, int count, float* values);
[[nodiscard]] int ovp_read_double_attribute(hid_t obj, const char* name, int count, double* values);
// text receives count strings of (stored size + 1) bytes each.
[[nodiscard]] int ovp_read_string_attribute(hid_t obj, const char* name, int count, std::vector<char>& text);
[[nodiscard]] int ovp_write_int_attribute(hid_t obj, const char* name, int count, const int* values);
[[nodiscard]] int ovp_write_float_attribute(hid_t obj, const char* name, int count, const float* values);
[[nodiscard]] int ovp_write_double_attribute(hid_t obj, const char* name, int count, const double* values);
[[nodiscard]] int ovp_write_string_attribute(hid_t obj, const char* name, const char* text);

// Reads a one-element string attribute into text; the result of the read, or a negative value.
[[nodiscard]] int ovp_read_string_attribute_text(hid_t obj, const char* name, std::string& text);

// ---- datasets ----
[[nodiscard]] int ovp_read_string_dataset(hid_t parent, const char* name, std::vector<char>& text);
// The same with a limit on the stored string size: -4201 when not a string, -4304 when larger.
[[nodiscard]] int ovp_read_string_dataset_limited(hid_t parent, const char* name, int limit, std::string& text);
[[nodiscard]] int ovp_read_dataset_1d(hid_t parent, const char* name, int count, H5T_class_t cls, hid_t mem_type,
                                      void* values);
[[nodiscard]] int ovp_read_double_dataset_1d(hid_t parent, const char* name, int count, double* values);
[[nodiscard]] int ovp_write_string_dataset(hid_t parent, const char* name, const char* text);
[[nodiscard]] int ovp_write_string_array_dataset(hid_t parent, const char* name, int count, int longest,
                                                 const char* texts);

// The dataset-creation record.
struct dset_props {
  int rank = 0;
  std::vector<hsize_t> sizes;
  std::vector<hsize_t> max_sizes;  // H5S_UNLIMITED (all bits set) for unlimited
  bool chunked = false;
  std::vector<hsize_t> chunk_sizes;
  int compression = -1;  // deflate level; -1 no deflate filter
  bool fill_set = false;
  hid_t fill_type = -1;
  const void* fill_value = nullptr;
};
[[nodiscard]] int ovp_init_dset_props(dset_props& p, int rank, bool chunked, int compression);
[[nodiscard]] int ovp_resize_dset_props(dset_props& p, int rank, bool chunked, int compression);
[[nodiscard]] int ovp_set_dset_dim(dset_props& p, int index, hsize_t size, hsize_t max_size, hsize_t chunk);
[[nodiscard]] int ovp_set_dset_fill(dset_props& p, hid_t type, const void* value);
void ovp_free_dset_props(dset_props& p);
[[nodiscard]] hid_t ovp_make_creation_props(const dset_props& p);
[[nodiscard]] hid_t ovp_create_dataspace(const dset_props& p);
[[nodiscard]] hid_t ovp_create_dataset(hid_t parent, const char* name, const dset_props& p, hid_t type, hid_t* id);
[[nodiscard]] int ovp_create_and_write_dataset(hid_t parent, const char* name, const dset_props& p,
                                               hid_t stored_type, hid_t mem_type, const void* values);
[[nodiscard]] int ovp_write_double_dataset(hid_t parent, const char* name, const dset_props& p,
                                           const double* values);
[[nodiscard]] int ovp_write_float_dataset(hid_t parent, const char* name, const dset_props& p,
                                          const float* values);
[[nodiscard]] int ovp_write_int_dataset(hid_t parent, const char* name, hid_t stored_type, const dset_props& p,
                                        const int* values);
[[nodiscard]] int ovp_write_uint_dataset(hid_t parent, const char* name, hid_t stored_type, const dset_props& p,
                                         const unsigned* values);
[[nodiscard]] int ovp_get_dataspace_dims(hid_t space, int* rank, std::vector<hsize_t>& sizes,
                                         std::vector<hsize_t>& max_sizes);
[[nodiscard]] int ovp_get_dataset_dims(hid_t parent, const char* name, int* rank, std::vector<hsize_t>& sizes,
                                       std::vector<hsize_t>& max_sizes);

// ---- files and groups ----
[[nodiscard]] hid_t ovp_create_file_with_type_and_version(const char* name, hid_t* id, bool overwrite,
                                                          bool in_memory);
[[nodiscard]] hid_t ovp_create_group_path(hid_t parent, const char* path, const char* type_name);
[[nodiscard]] bool ovp_is_group_of_type(hid_t group, const char* type_name);
[[nodiscard]] int ovp_count_groups_of_type(hid_t start, const char* type_name, int* count, int* longest,
                                           bool recurse);
[[nodiscard]] int ovp_get_group_paths_of_type(hid_t start, const char* type_name, int count, int slot_length,
                                              char* paths, bool recurse);

struct group_search_state {
  std::string type_name;
  bool listing = false;  // false: count
  bool recurse = false;
  int count = 0;         // counting: matches so far; listing: slots available
  int longest = 0;       // longest path size, NUL included
  int slot_length = 0;
  char* buffer = nullptr;
  int stored = 0;
};
[[nodiscard]] int ovp_recurse_count_groups(hid_t start, group_search_state& state);

// Removes every member of a group (datasets and groups with all they hold).
[[nodiscard]] int ovp_remove_all_members(hid_t group);
// True when a link of that name exists in the group and leads to a dataset (probe, silenced).
[[nodiscard]] bool ovp_dataset_exists(hid_t group, const char* name);
[[nodiscard]] int ovp_setup_to_write_datasets(const char* file_name, const char* mult_path, const char* path,
                                              const char* guid, int open_option, hid_t* file_id, hid_t* group_id,
                                              bool in_memory);

// ---- time-step primitives ----
inline constexpr hsize_t ovp_index_block_size = 2000000;

// "NumTimes", or -1 when absent; always 1.
[[nodiscard]] int ovt_read_num_times(hid_t group, int* num_times);
[[nodiscard]] int ovt_increment_num_times(hid_t group);
// Rank and extents of a named dataset; the first extent limited by "NumTimes" when that is 0 or more (by
// "NumTimes" - 1 when minus_one is asked and that is 0 or more). 0, or the open's negative result.
[[nodiscard]] int ovt_get_simple_dataspace_info_from_name(hid_t group, const char* name, int* rank,
                                                          std::vector<hsize_t>& dims, bool minus_one);
[[nodiscard]] int ovp_compute_min_max(hid_t group, int n, const float* values, double* min, double* max);
[[nodiscard]] int ovp_compute_vector_min_max(hid_t group, int n, int k, const float* values, double* min,
                                             double* max);
[[nodiscard]] int ovp_init_scalar_timestep(hid_t group, double time, int n, double min, double max, int* step);
[[nodiscard]] int ovp_init_vector_timestep(hid_t group, double time, int n, int k, double min, double max,
                                           int* step);
[[nodiscard]] int ovp_write_scalar_values(hid_t group, int step, int count, int first, const float* values);
[[nodiscard]] int ovp_write_vector_values(hid_t group, int step, int count, int components, int first,
                                          int first_component, const float* values);
// Writes a run / rectangle / block into a dataset, growing it within its maximum extents.
[[nodiscard]] int ovp_write_1d_portion(hid_t group, const char* name, hsize_t start, hsize_t count,
                                       hid_t mem_type, const void* values);
[[nodiscard]] int ovp_write_float_1d_portion(hid_t group, const char* name, hsize_t start, hsize_t count,
                                             const float* values);
[[nodiscard]] int ovp_write_2d_portion(hid_t group, const char* name, const hsize_t start[2],
                                       const hsize_t count[2], hid_t mem_type, const void* values);
[[nodiscard]] int ovp_write_3d_portion(hid_t group, const char* name, const hsize_t start[3],
                                       const hsize_t count[3], hid_t mem_type, const void* values);
// Point read (write = false) or write of scalar values at indices over consecutive steps.
[[nodiscard]] int ovp_scalar_values_at_indices(hid_t group, int count, const int* indices, int first_step,
                                               int steps, float* values, bool write);
// Append at a given row (the logical end) of a one-dimensional per-step dataset.
[[nodiscard]] int ovt_append_dset_1d_double(hid_t group, const char* name, hsize_t row, int count,
                                            const double* values);
[[nodiscard]] int ovt_append_dset_1d_float(hid_t group, const char* name, hsize_t row, int count,
                                           const float* values);
// Grow a per-step dataset so that it holds the row (never shrinking it).
[[nodiscard]] int ovt_extend_dset_2d_rows(hid_t group, const char* name, hsize_t row);
[[nodiscard]] int ovt_extend_dset_3d_rows(hid_t group, const char* name, hsize_t row);

// Readers of the family (first row/column/component 0-based).
[[nodiscard]] int ovt_read_dset_1d_double(hid_t group, const char* name, int count, double* values);
[[nodiscard]] int ovt_read_dset_1d_float(hid_t group, const char* name, int count, float* values);
[[nodiscard]] int ovt_read_dset_2d_float_portion(hid_t group, const char* name, hsize_t row, hsize_t rows,
                                                 hsize_t col, hsize_t cols, float* values);
[[nodiscard]] int ovt_read_dset_2d_double_portion(hid_t group, const char* name, hsize_t row, hsize_t col,
                                                  hsize_t cols, double* values);
[[nodiscard]] int ovt_read_dset_2d_int_portion(hid_t group, const char* name, hsize_t row, hsize_t rows,
                                               hsize_t col, hsize_t cols, int* values);
[[nodiscard]] int ovp_read_int_2d_portion(hid_t group, const char* name, hsize_t row, hsize_t rows, hsize_t col,
                                          hsize_t cols, int* values);
[[nodiscard]] int ovt_read_dset_2d_uchar_portion(hid_t group, const char* name, hsize_t row, hsize_t rows,
                                                 hsize_t col, hsize_t cols, unsigned char* values);
[[nodiscard]] int ovt_read_dset_3d_float_portion(hid_t group, const char* name, const hsize_t start[3],
                                                 const hsize_t count[3], float* values);
[[nodiscard]] int ovt_read_dset_3d_double_portion(hid_t group, const char* name, const hsize_t start[3],
                                                  const hsize_t count[3], double* values);

// Opens the group at path under the parent, or creates it with the type "PROPERTIES" when absent.
[[nodiscard]] hid_t ovp_open_or_create_property_group(hid_t parent, const char* path, hid_t* id);

// Group type names.
inline constexpr const char* ov_type_generic = "Generic";
inline constexpr const char* ov_type_scalar = "DATASET SCALAR";
inline constexpr const char* ov_type_vector = "DATASET VECTOR";
inline constexpr const char* ov_type_multi = "MULTI DATASETS";
inline constexpr const char* ov_type_properties = "PROPERTIES";
inline constexpr const char* ov_type_coordinates = "Coordinates";
inline constexpr const char* ov_type_mesh = "MESH";
inline constexpr const char* ov_type_grid = "GRID";
inline constexpr const char* ov_type_geom_paths = "GEOMETRIC PATHS";
inline constexpr const char* ov_type_xsecs = "XSECS";

}  // namespace orvid::lib
