// ORVID files (root "File Type" and "File Version") and the group tree: typed groups created along a
// path, opening, absolute paths and the search for every group of one type below a start group.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "orvid_internal.h"

namespace orvid::lib {

using namespace orvid::errordefinitions;

namespace {

// Written as "File Type" on creation and compared exactly by ov_open_file_checked; with another
// text here, files written before would be refused as ov_err_not_orvid.
constexpr const char* file_type_text = "Orvid";
constexpr float file_version = 2.1f;

// The strong close degree makes H5Fclose also close objects still open in the file, instead of
// holding the file open until they are gone. If the degree cannot be set, the list is closed at
// once, so callers need to test only valid().
h5_handle strong_close_fapl() {
  h5_handle fapl = plist_handle(H5Pcreate(H5P_FILE_ACCESS));
  if (!fapl.valid()) return fapl;
  if (H5Pset_fclose_degree(fapl.get(), H5F_CLOSE_STRONG) < 0) fapl.close();
  return fapl;
}

}  // namespace

// ---- files ----

hid_t ovp_create_file_with_type_and_version(const char* name, hid_t* id, bool overwrite, bool in_memory) {
  *id = -1;
  // Clears the messages of earlier calls, so what the stack holds after a failure belongs to this
  // creation.
  ovp_prepare_file_access();
  h5_handle fapl = strong_close_fapl();
  if (!fapl.valid()) return ov_err_general;
  if (in_memory) {
    // The file's memory grows in steps of 10000 bytes; with the last argument false, nothing
    // reaches the disk when the file is closed.
    herr_t r = H5Pset_fapl_core(fapl.get(), 10000, false);
    if (r < 0) return r;
  }
  // H5F_ACC_TRUNC discards an existing file's contents, while H5F_ACC_EXCL makes creation fail if
  // the name is already taken.
  h5_handle f = file_handle(H5Fcreate(name, overwrite ? H5F_ACC_TRUNC : H5F_ACC_EXCL, H5P_DEFAULT, fapl.get()));
  fapl.close();
  if (!f.valid()) return f.get();
  int r = ovp_write_string_dataset(f.get(), "File Type", file_type_text);
  if (r < 0) return r;
  dset_props p;
  (void)ovp_init_dset_props(p, 1, false, -1);
  (void)ovp_set_dset_dim(p, 0, 1, 1, 1);
  // The record is one-dimensional with one element, not chunked and, with -1, not compressed.
  // ov_get_library_version_file asks for exactly this shape.
  r = ovp_write_float_dataset(f.get(), "File Version", p, &file_version);
  if (r < 0) return r;
  *id = f.release();
  return *id;
}

hid_t ov_create_file(const char* name, bool overwrite, hid_t* id) {
  const hid_t r = ovp_create_file_with_type_and_version(name, id, overwrite, false);
  *id = r;  // the identifier, or the failure's negative value
  return r;
}

hid_t ov_open_file_checked(const char* name, bool read_only, hid_t* id) {
  *id = -1;
  ovp_prepare_file_access();
  {
    // For a path that cannot be opened, H5Fis_hdf5 fails rather than answering no. Both cases give
    // ov_err_not_hdf5, and the silencer keeps HDF5's messages about them off the stack.
    error_silencer quiet;
    if (H5Fis_hdf5(name) <= 0) return ov_err_not_hdf5;
  }
  h5_handle fapl = strong_close_fapl();
  if (!fapl.valid()) return ov_err_not_orvid;
  h5_handle f = file_handle(H5Fopen(name, read_only ? H5F_ACC_RDONLY : H5F_ACC_RDWR, fapl.get()));
  fapl.close();
  if (!f.valid()) return ov_err_not_orvid;
  std::vector<char> text;
  int r = ovp_read_string_dataset(f.get(), "File Type", text);
  // The test of r comes first because text is filled only by a successful read. The comparison
  // covers the whole string, so a different case or a suffix also refuses the file.
  if (r < 0 || std::strcmp(text.data(), file_type_text) != 0) return ov_err_not_orvid;
  *id = f.release();
  return *id;
}

int ov_close_file(hid_t id) { return ovp_close_file_id(id); }

int ov_get_library_version(float* version) {
  *version = file_version;
  return 1;
}

int ov_get_library_version_file(hid_t file, float* version) {
  float v = 0.0f;
  // A wrong type class keeps its own code; other failures become ov_err_dataset. The caller's
  // version is written only after a successful read.
  int r = ovp_read_dataset_1d(file, "File Version", 1, H5T_FLOAT, H5T_NATIVE_FLOAT, &v);
  if (r == ov_err_type_class) return r;
  if (r < 0) return ov_err_dataset;
  *version = v;
  return r;
}

// ---- groups ----

hid_t ovp_create_group_path(hid_t parent, const char* path, const char* type_name) {
  // An empty path or one from the root would make the caller's own handle the last group; refused.
  if (path == nullptr || path[0] == '\0' || path[0] == '/') return ov_err_general;
  const std::string p(path);
  h5_handle current;  // invalid while the current group is the caller's parent
  bool created = false;
  size_t pos = 0;
  while (pos < p.size()) {
    // For "a/b" the first round takes "a" (slash 1, next pos 2) and the second takes "b", where no
    // slash is left and the loop ends. For "a/" pos becomes 2, the path's size, and "a" is the
    // last group.
    size_t slash = p.find('/', pos);
    std::string comp = p.substr(pos, slash == std::string::npos ? std::string::npos : slash - pos);
    if (comp.empty()) break;
    hid_t where = current.valid() ? current.get() : parent;
    h5_handle next;
    // Below a group that was just created nothing can exist yet, so the remaining components are
    // created without trying to open them first.
    if (!created) {
      error_silencer quiet;
      next = group_handle(H5Gopen2(where, comp.c_str(), H5P_DEFAULT));
    }
    if (!next.valid()) {
      h5_handle gcpl = plist_handle(H5Pcreate(H5P_GROUP_CREATE));
      if (gcpl.valid()) H5Pset_local_heap_size_hint(gcpl.get(), 1);
      next = group_handle(H5Gcreate2(where, comp.c_str(), H5P_DEFAULT, gcpl.get(), H5P_DEFAULT));
      if (!next.valid()) return next.get();
      created = true;
    }
    // The caller's parent is not put into current, so this function does not take ownership of it.
    current = std::move(next);
    if (slash == std::string::npos) break;
    pos = slash + 1;
  }
  if (!current.valid()) return ov_err_general;
  // Once set, created stays set to the end of the path, so here it tells whether the last group is
  // new. Only that group gets "Grouptype"; groups created on the way stay untyped, and
  // search_group descends into those whatever its recurse setting.
  if (created) {
    int r = ovp_write_string_attribute(current.get(), "Grouptype", type_name);
    if (r < 0) return r;
    return current.release();
  }
  std::string type;
  int r = ovp_read_string_attribute_text(current.get(), "Grouptype", type);
  if (r < 0) return r;
  // An existing group of another type is not the group asked for.
  if (type != type_name) return ov_err_general;
  return current.release();
}

bool ovp_is_group_of_type(hid_t group, const char* type_name) {
  std::string type;
  // A group whose "Grouptype" is missing or unreadable simply counts as not being of the type.
  if (ovp_read_string_attribute_text(group, "Grouptype", type) < 0) return false;
  return type == type_name;
}

hid_t ov_create_generic_group(hid_t parent, const char* path, hid_t* id) {
  *id = ovp_create_group_path(parent, path, ov_type_generic);
  return *id;
}

hid_t ov_open_group(hid_t parent, const char* path, hid_t* id) {
  *id = H5Gopen2(parent, path, H5P_DEFAULT);
  return *id;
}

int ov_close_group(hid_t id) { return H5Gclose(id); }

int ov_get_group_absolute_path_size(hid_t group, int* size) {
  // With no buffer, H5Iget_name returns the length without the NUL. For "/a/b" that is 4, which is
  // also what ov_get_group_absolute_path needs: "a/b" and its NUL.
  ssize_t len = H5Iget_name(group, nullptr, 0);
  *size = static_cast<int>(len);
  return static_cast<int>(len);
}

int ov_get_group_absolute_path(hid_t group, int size, char* path) {
  // The root's name "/" has length 1 and leaves nothing after the slash, so it is refused here.
  if (size < 2) return ov_err_general;
  std::vector<char> buf(static_cast<size_t>(size) + 1, '\0');
  ssize_t len = H5Iget_name(group, buf.data(), buf.size());
  if (len < 0) return static_cast<int>(len);
  // size bytes after the leading '/': the path, its NUL, and zeros when size exceeds the name.
  std::memcpy(path, buf.data() + 1, static_cast<size_t>(size));
  return 0;
}

// ---- search by group type ----

namespace {

std::string object_name(hid_t id) {
  ssize_t len = H5Iget_name(id, nullptr, 0);
  if (len <= 0) return std::string();
  std::vector<char> buf(static_cast<size_t>(len) + 1, '\0');
  H5Iget_name(id, buf.data(), buf.size());
  return std::string(buf.data());
}

// Walks depth first and records a matching group before the groups below it. Results of the nested
// calls are ignored, so a failure inside one member ends that branch and the search goes on with
// the next member.
int search_group(hid_t group, group_search_state& st) {
  H5G_info_t info;
  if (H5Gget_info(group, &info) < 0) return ov_err_general;
  for (hsize_t i = 0; i < info.nlinks; ++i) {
    ssize_t len;
    {
      error_silencer quiet;
      len = H5Lget_name_by_idx(group, ".", H5_INDEX_NAME, H5_ITER_INC, i, nullptr, 0, H5P_DEFAULT);
    }
    if (len < 0) {
      ovp_push_error_message("Error in ovpRecurseCountGroups. The length of a group's name could not be found.");
      return static_cast<int>(len);
    }
    std::vector<char> name(static_cast<size_t>(len) + 1, '\0');
    H5Lget_name_by_idx(group, ".", H5_INDEX_NAME, H5_ITER_INC, i, name.data(), name.size(), H5P_DEFAULT);
    h5_handle member;
    {
      error_silencer quiet;
      H5O_info_t oinfo;
      // Links that cannot be resolved, such as dangling soft links, are passed over quietly, as
      // are datasets and named types.
      if (H5Oget_info_by_name2(group, name.data(), &oinfo, H5O_INFO_BASIC, H5P_DEFAULT) < 0) continue;
      if (oinfo.type != H5O_TYPE_GROUP) continue;
      member = group_handle(H5Gopen2(group, name.data(), H5P_DEFAULT));
    }
    if (!member.valid()) continue;
    std::string type;
    bool has_type = ovp_read_string_attribute_text(member.get(), "Grouptype", type) >= 0;
    if (has_type) {
      if (type == st.type_name) {
        std::string abs = object_name(member.get());
        if (abs.size() > 1) {
          std::string rel = abs.substr(1);
          // The slot length includes the NUL: "/a/b" becomes "a/b" with m = 4.
          int m = static_cast<int>(rel.size()) + 1;
          // The same walk serves two passes. Counting raises count and longest; listing takes
          // count as the number of slots available and advances stored instead.
          if (!st.listing) {
            st.count += 1;
            st.longest = std::max(st.longest, m);
          } else {
            // Tested before the copy, so neither a path longer than its slot nor a surplus match
            // can write outside the caller's buffer.
            if (st.slot_length < m || st.stored >= st.count) return ov_err_inconsistent;
            std::memcpy(st.buffer + static_cast<size_t>(st.stored) * st.slot_length, rel.c_str(),
                        static_cast<size_t>(m));
            st.stored += 1;
          }
        }
      }
      // Without recurse, a typed group ends the descent unless it is generic; untyped groups are
      // always entered.
      if (st.recurse || type == ov_type_generic) (void)search_group(member.get(), st);
    } else {
      (void)search_group(member.get(), st);
    }
  }
  return 1;
}

}  // namespace

int ovp_recurse_count_groups(hid_t start, group_search_state& state) {
  H5I_type_t kind = H5Iget_type(start);
  if (kind == H5I_FILE) {
    h5_handle root = group_handle(H5Gopen2(start, "/", H5P_DEFAULT));
    if (!root.valid()) return ov_err_general;
    return search_group(root.get(), state);
  }
  if (kind == H5I_GROUP) return search_group(start, state);
  return ov_err_general;
}

int ovp_count_groups_of_type(hid_t start, const char* type_name, int* count, int* longest, bool recurse) {
  group_search_state st;
  st.type_name = type_name;
  st.recurse = recurse;
  H5I_type_t kind = H5Iget_type(start);
  // The kind is tested here because the search's own result is dropped; a search that breaks off
  // still reports what it had counted.
  if (kind != H5I_FILE && kind != H5I_GROUP) return ov_err_general;
  (void)ovp_recurse_count_groups(start, st);
  *count = st.count;
  *longest = st.longest;
  return 1;
}

int ovp_get_group_paths_of_type(hid_t start, const char* type_name, int count, int slot_length, char* paths,
                                bool recurse) {
  H5I_type_t kind = H5Iget_type(start);
  if (kind != H5I_FILE && kind != H5I_GROUP) return ov_err_general;
  if (count <= 0 || slot_length <= 0) return 1;
  group_search_state st;
  st.type_name = type_name;
  st.listing = true;
  st.recurse = recurse;
  st.count = count;
  st.slot_length = slot_length;
  st.buffer = paths;
  (void)ovp_recurse_count_groups(start, st);
  // Paths are stored from the root and made relative to the start here. With start "/g" the prefix
  // is "g/", and "g/x/m" becomes "x/m". A start at the root has a one-character name, so its paths
  // stay as they are.
  std::string start_path = object_name(start);
  if (start_path.size() > 1) {
    const std::string prefix = start_path.substr(1) + "/";
    for (int i = 0; i < st.stored; ++i) {
      char* slot = paths + static_cast<size_t>(i) * slot_length;
      if (std::strncmp(slot, prefix.c_str(), prefix.size()) == 0) {
        size_t rest = std::strlen(slot + prefix.size());
        // Source and destination overlap within the slot, hence memmove; rest + 1 carries the NUL
        // along.
        std::memmove(slot, slot + prefix.size(), rest + 1);
      }
    }
  }
  return 1;
}

int ov_get_all_grp_paths_mlt_dsets(hid_t start, int count, int slot_length, char* paths) {
  // With recurse false, groups inside a typed group other than a generic one are not listed, so
  // count and slot_length should come from a count made the same way.
  return ovp_get_group_paths_of_type(start, ov_type_multi, count, slot_length, paths, false);
}

}  // namespace orvid::lib
