// Dataset groups (one quantity over a fixed set of locations and over time): creation of scalar, vector
// and extendable scalar groups, their descriptive attributes, the reference time, and the "MULTI
// DATASETS" containers with the set-up that opens a file and such a container ready for writing.
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "orvid_internal.h"

namespace orvid::lib {

using namespace orvid::errordefinitions;

namespace {

constexpr int guid_limit = 37;  // 36 characters and the NUL

// Gives a new group its type, units and compression attributes. id stays -1 unless every step
// succeeds; then the caller owns the open group, which is also the result.
hid_t create_dataset_group(hid_t parent, const char* path, const char* type, const char* units,
                           const char* time_units, int compression, hid_t* id) {
  *id = -1;
  // Refused before anything is unlinked: an empty path or one from the root would name the parent.
  if (path == nullptr || path[0] == '\0' || path[0] == '/') return ov_err_general;
  bool exists = false;
  {
    // A missing group is the normal case here, so its error is kept quiet. The scope also closes
    // the old group before it is unlinked.
    error_silencer quiet;
    h5_handle old = group_handle(H5Gopen2(parent, path, H5P_DEFAULT));
    exists = old.valid();
  }
  // Any group at the path is replaced, with everything it holds.
  if (exists) {
    herr_t r = H5Ldelete(parent, path, H5P_DEFAULT);
    if (r < 0) return r;
  }
  h5_handle g = group_handle(ovp_create_group_path(parent, path, type));
  if (!g.valid()) return g.get();
  // The old group is already gone by now, so a failure in these writes does not bring it back.
  int r = ovp_write_string_attribute(g.get(), "TimeUnits", time_units);
  if (r >= 0) r = ovp_write_string_attribute(g.get(), "DatasetUnits", units);
  if (r >= 0) r = ovp_write_int_attribute(g.get(), "DatasetCompression", 1, &compression);
  if (r < 0) return r;
  *id = g.release();
  return *id;
}

}  // namespace

hid_t ov_create_scalar_dataset(hid_t parent, const char* path, const char* units, const char* time_units,
                               int compression, hid_t* id) {
  return create_dataset_group(parent, path, ov_type_scalar, units, time_units, compression, id);
}

hid_t ov_create_vector_dataset(hid_t parent, const char* path, const char* units, const char* time_units,
                               int compression, hid_t* id) {
  return create_dataset_group(parent, path, ov_type_vector, units, time_units, compression, id);
}

// Differs from a plain scalar group only by the "DatasetExtendFillValue" attribute. Unlike
// ov_create_scalar_dataset it returns 1, not the identifier, and turns every failure into
// ov_err_general.
int ov_create_scalar_dset_extndbl(hid_t parent, const char* path, const char* units, const char* time_units,
                                  float fill, int compression, hid_t* id) {
  hid_t raw = -1;
  if (ov_create_scalar_dataset(parent, path, units, time_units, compression, &raw) < 0) {
    *id = -1;
    return ov_err_general;
  }
  // Owning the raw identifier here means the early return below closes the group.
  h5_handle g = group_handle(raw);
  if (ovp_write_float_attribute(g.get(), "DatasetExtendFillValue", 1, &fill) < 0) {
    ovp_push_error_message("Error: couldn't add the fill value to this stupid data set");
    *id = -1;
    return ov_err_general;
  }
  *id = g.release();
  return 1;
}

int ov_scalar_data_location(hid_t id, int code) { return ovp_write_int_attribute(id, "DatasetLocation", 1, &code); }

int ov_vector_2d_data_locs(hid_t id, int code_i, int code_j) {
  int r = ovp_write_int_attribute(id, "DatasetLocationI", 1, &code_i);
  if (r < 0) return r;
  return ovp_write_int_attribute(id, "DatasetLocationJ", 1, &code_j);
}

int ov_vector_3d_data_locs(hid_t id, int code_i, int code_j, int code_k) {
  int r = ov_vector_2d_data_locs(id, code_i, code_j);
  if (r < 0) return r;
  return ovp_write_int_attribute(id, "DatasetLocationK", 1, &code_k);
}

int ov_get_scalar_data_loc(hid_t id, int* code) {
  int v = 0;
  int r = ovp_read_int_attribute(id, "DatasetLocation", 1, &v);
  if (r >= 0) *code = v;
  return r;
}

// code_i is set before J is read, so after a failure it may already hold a new value; only the
// result tells whether both are valid.
int ov_get_vector_2d_data_locs(hid_t id, int* code_i, int* code_j) {
  int vi = 0, vj = 0;
  int r = ovp_read_int_attribute(id, "DatasetLocationI", 1, &vi);
  if (r < 0) return r;
  *code_i = vi;
  r = ovp_read_int_attribute(id, "DatasetLocationJ", 1, &vj);
  if (r < 0) return r;
  *code_j = vj;
  return r;
}

int ov_get_vector_3d_data_locs(hid_t id, int* code_i, int* code_j, int* code_k) {
  int r = ov_get_vector_2d_data_locs(id, code_i, code_j);
  if (r < 0) return r;
  int vk = 0;
  r = ovp_read_int_attribute(id, "DatasetLocationK", 1, &vk);
  if (r < 0) return r;
  *code_k = vk;
  return r;
}

int ov_vectors_in_local_coords(hid_t id) {
  const int one = 1;
  return ovp_write_int_attribute(id, "LocalCoords", 1, &one);
}

// The flag is set only by a stored value of exactly 1, as ov_vectors_in_local_coords writes it.
// When the attribute cannot be read, the flag is false and the result negative.
int ov_are_vectors_in_local_coords(hid_t id, int* flag) {
  *flag = 0;
  int v = 0;
  int r = ovp_read_int_attribute(id, "LocalCoords", 1, &v);
  if (r >= 0 && v == 1) *flag = 1;
  return r;
}

int ov_write_reftime(hid_t id, double julian) { return ovp_write_double_attribute(id, "Reftime", 1, &julian); }

int ov_read_reftime(hid_t id, double* julian) {
  double v = 0.0;
  int r = ovp_read_double_attribute(id, "Reftime", 1, &v);
  if (r >= 0) *julian = v;
  return r;
}

// Only the presence of "Reftime" counts; its value is not read, and the result is 1 in either
// case.
int ov_use_reftime(hid_t id, bool* flag) {
  bool exists = false;
  (void)ovp_attribute_exists(id, "Reftime", &exists);
  *flag = exists;
  return 1;
}

// ---- multi-datasets groups ----

hid_t ov_create_multi_datasets_group(hid_t parent, const char* path, const char* guid, hid_t* id) {
  *id = -1;
  h5_handle g = group_handle(ovp_create_group_path(parent, path, ov_type_multi));
  if (!g.valid()) {
    *id = g.get();
    return g.get();
  }
  // The Guid is a dataset inside the group, not an attribute, so removing the group's members
  // removes it too.
  int r = ovp_write_string_dataset(g.get(), "Guid", guid);
  if (r < 0) return r;  // the group is closed: a failure hands out no identifier
  *id = g.release();
  return r;
}

// Opens the "Datasets" group of a mesh or grid, or creates it when it cannot be opened. Both ways
// return the identifier, which the caller must close.
hid_t ov_open_multi_datasets_group(hid_t mesh_or_grid, hid_t* id) {
  *id = -1;
  if (!ovp_is_group_of_type(mesh_or_grid, "MESH") && !ovp_is_group_of_type(mesh_or_grid, "GRID"))
    return ov_err_general;
  {
    error_silencer quiet;
    hid_t g = H5Gopen2(mesh_or_grid, "Datasets", H5P_DEFAULT);
    if (g >= 0) {
      *id = g;
      return g;
    }
  }
  h5_handle g = group_handle(ovp_create_group_path(mesh_or_grid, "Datasets", ov_type_multi));
  if (!g.valid()) return g.get();
  std::string guid;
  int r;
  {
    error_silencer quiet;
    r = ovp_read_string_dataset_limited(mesh_or_grid, "PROPERTIES/Guid", guid_limit, guid);
  }
  // A mesh or grid without a readable Guid is accepted: the new group then has no "Guid", and no
  // error is raised.
  if (r >= 0) {
    int w = ovp_write_string_dataset(g.get(), "Guid", guid.c_str());
    if (w < 0) return w;
  }
  *id = g.release();
  return *id;
}

int ov_get_datasets_sdo_guid(hid_t group, char* guid, int guid_size) {
  std::string text;
  int r = ovp_read_string_dataset_limited(group, "Guid", guid_limit, text);
  if (r < 0) return r;
  // Refuses a short buffer instead of cutting the text, and leaves it untouched: a Guid of 36
  // characters needs a guid_size of 37.
  if (guid_size < static_cast<int>(text.size()) + 1) return ov_err_dataset;
  std::memcpy(guid, text.c_str(), text.size() + 1);
  return r;
}

int ov_get_grp_pths_sz_mlt_dsets(hid_t start, int* count, int* longest) {
  return ovp_count_groups_of_type(start, ov_type_multi, count, longest, false);
}

// Deletes the links in the group but not the group itself or its attributes. An empty group gives
// 1.
int ovp_remove_all_members(hid_t group) {
  H5G_info_t info;
  if (H5Gget_info(group, &info) < 0) return ov_err_general;
  // Names are gathered before anything is deleted, because a deletion shifts the indexes: with A,
  // B and C, removing A at index 0 would move B there, and index 1 would then be C.
  std::vector<std::string> names;
  for (hsize_t i = 0; i < info.nlinks; ++i) {
    // Called without a buffer, this returns the name's length without the NUL, hence the extra
    // byte below.
    ssize_t len = H5Lget_name_by_idx(group, ".", H5_INDEX_NAME, H5_ITER_INC, i, nullptr, 0, H5P_DEFAULT);
    if (len < 0) return static_cast<int>(len);
    std::vector<char> name(static_cast<size_t>(len) + 1, '\0');
    H5Lget_name_by_idx(group, ".", H5_INDEX_NAME, H5_ITER_INC, i, name.data(), name.size(), H5P_DEFAULT);
    names.emplace_back(name.data());
  }
  for (const auto& n : names) {
    herr_t r = H5Ldelete(group, n.c_str(), H5P_DEFAULT);
    if (r < 0) return r;
  }
  return 1;
}

// Opens or creates the file, then the container, then the inner group, each held by a handle so
// that an early return closes it. Option 1 starts a new file, 2 empties the target group, and
// other values keep what is there. On success the caller must close both identifiers.
int ovp_setup_to_write_datasets(const char* file_name, const char* mult_path, const char* path, const char* guid,
                                int open_option, hid_t* file_id, hid_t* group_id, bool in_memory) {
  *file_id = -1;
  *group_id = -1;
  if (mult_path == nullptr || mult_path[0] == '\0' || mult_path[0] == '/') return ov_err_general;
  // An empty path is allowed, unlike an empty mult_path: it means the container itself.
  if (path == nullptr || path[0] == '/') return ov_err_general;

  h5_handle f;
  bool created = false;
  if (open_option != 1) {
    hid_t raw = -1;
    hid_t r = ov_open_file_checked(file_name, false, &raw);
    if (r >= 0) {
      f = file_handle(raw);
    } else {
      // Only the overwrite option replaces an existing file; one that cannot be opened is left alone.
      std::error_code ec;
      // A new file is made only when the name is known to be absent; if existence cannot be
      // determined (ec set), the open error is returned as well.
      if (std::filesystem::exists(file_name, ec) || ec) return static_cast<int>(r);
    }
  }
  if (!f.valid()) {
    hid_t raw = -1;
    // in_memory takes effect only here, for a file being created; one opened above ignores it.
    hid_t r = ovp_create_file_with_type_and_version(file_name, &raw, open_option == 1, in_memory);
    if (r < 0) return static_cast<int>(r);
    f = file_handle(raw);
    created = true;
  }

  h5_handle md;
  bool md_created = false;
  if (!created) {
    error_silencer quiet;
    md = group_handle(H5Gopen2(f.get(), mult_path, H5P_DEFAULT));
  }
  if (!md.valid()) {
    hid_t raw = -1;
    if (ov_create_multi_datasets_group(f.get(), mult_path, guid, &raw) < 0) return ov_err_general;
    md = group_handle(raw);
    md_created = true;
  } else {
    // An existing container is used only if it has the right type and its stored Guid equals the
    // given one character for character.
    if (!ovp_is_group_of_type(md.get(), ov_type_multi)) return ov_err_general;
    std::string stored;
    if (ovp_read_string_dataset_limited(md.get(), "Guid", guid_limit, stored) < 0) return ov_err_general;
    if (stored != guid) return ov_err_general;
  }

  if (path[0] == '\0') {
    // Emptying the container also deletes its "Guid", so it is written again at once; without it
    // the check above would fail on the next call.
    if (open_option == 2) {
      if (ovp_remove_all_members(md.get()) < 0) return ov_err_general;
      if (ovp_write_string_dataset(md.get(), "Guid", guid) < 0) return ov_err_general;
    }
    *group_id = md.release();
    *file_id = f.release();
    return 1;
  }

  h5_handle inner;
  // A container made just now holds no inner group, so there is nothing to look for.
  if (!created && !md_created) {
    error_silencer quiet;
    inner = group_handle(H5Gopen2(md.get(), path, H5P_DEFAULT));
  }
  if (!inner.valid()) {
    inner = group_handle(ovp_create_group_path(md.get(), path, ov_type_generic));
    if (!inner.valid()) return ov_err_general;
  } else if (open_option == 2) {
    // Only the inner group is emptied; its neighbours in the container and the container's "Guid"
    // stay.
    if (ovp_remove_all_members(inner.get()) < 0) return ov_err_general;
  }
  md.close();
  *group_id = inner.release();
  *file_id = f.release();
  return 1;
}

int ov_setup_to_write_datasets(const char* file_name, const char* mult_path, const char* path, const char* guid,
                               int open_option, hid_t* file_id, hid_t* group_id) {
  return ovp_setup_to_write_datasets(file_name, mult_path, path, guid, open_option, file_id, group_id, false);
}

}  // namespace orvid::lib
