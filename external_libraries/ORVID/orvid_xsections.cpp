// Cross-sections: a set of sections with their ids, names, stations and codes, each section's geometry and
// line and point properties, the property definitions, material enumerations and topography profiles.
// Every list is a one-dimensional property dataset of a fixed group; the operations on them are expanded
// from the table in orvid_xsect_table.h.
#include <algorithm>
#include <string>
#include <vector>

#include "orvid_internal.h"

namespace orvid::lib {

using namespace orvid::errordefinitions;

namespace {

// The cross-section group is typed as a mesh: files written with this layout are found by the mesh
// search, and readers of those files rely on it.
constexpr const char* xsec_group_type = ov_type_mesh;

// Addresses one list by names relative to the cross-section group's id. The pointers are not
// owned; the callers in this file pass string literals, which outlive the call.
struct list_ref {
  const char* group;
  const char* child;  // prefix of the numbered child, empty for a list of the whole set
  const char* dataset;
};

// numbered("LineProperties", 2) gives LineProperties2. make_children and open_list_group both
// build their names here, so a change of format would hide the children of existing files.
std::string numbered(const char* prefix, int i) { return std::string(prefix) + std::to_string(i); }

// Opens the list's group (and numbered child); where receives the group that holds the list.
int open_list_group(hid_t id, const list_ref& l, int i, h5_handle& g, h5_handle& c, hid_t* where) {
  // g and c belong to the caller because where is only a borrowed id of one of them: they must
  // stay in scope for as long as where is used. A failed open passes HDF5's negative id on as the
  // error code.
  g = group_handle(H5Gopen2(id, l.group, H5P_DEFAULT));
  if (!g.valid()) return static_cast<int>(g.get());
  *where = g.get();
  // For a list of the whole set i is not looked at, so callers pass 0 for it.
  if (l.child[0] != '\0') {
    // A negative i would form a name such as LineProperties-1, so it is refused first; an i beyond
    // the children that were made fails in the open below.
    if (i < 0) return ov_err_extent;
    c = group_handle(H5Gopen2(g.get(), numbered(l.child, i).c_str(), H5P_DEFAULT));
    if (!c.valid()) return static_cast<int>(c.get());
    *where = c.get();
  }
  // Success is positive here; callers test for r < 0 only.
  return 1;
}

// The setters create no groups: the fixed groups come from ov_create_group_for_xsec and the
// numbered children from ov_set_num_of_xsects or ov_set_xsect_line_enum_group, which must have run
// before.
int set_int_list(hid_t id, const list_ref& l, int i, int count, const int* values, int level) {
  h5_handle g, c;
  hid_t where = -1;
  int r = open_list_group(id, l, i, g, c, &where);
  if (r < 0) return r;
  return ov_write_property_int(where, l.dataset, count, values, level);
}

// Same steps and preconditions as set_int_list, with the writer for 64-bit floats.
int set_double_list(hid_t id, const list_ref& l, int i, int count, const double* values, int level) {
  h5_handle g, c;
  hid_t where = -1;
  int r = open_list_group(id, l, i, g, c, &where);
  if (r < 0) return r;
  return ov_write_property_double(where, l.dataset, count, values, level);
}

// texts is one contiguous block of count entries of length characters, not an array of pointers.
// No compression level is taken here, unlike in the numeric setters.
int set_text_list(hid_t id, const list_ref& l, int i, int count, const char* texts, int length) {
  h5_handle g, c;
  hid_t where = -1;
  int r = open_list_group(id, l, i, g, c, &where);
  if (r < 0) return r;
  return ovp_write_string_array_dataset(where, l.dataset, count, length, texts);
}

// Opens the list for a getter. 0: absent (outputs stay as they were); 1: present, d open.
int open_list(hid_t id, const list_ref& l, int i, h5_handle& g, h5_handle& c, h5_handle& d) {
  hid_t where = -1;
  int r = open_list_group(id, l, i, g, c, &where);
  if (r < 0) return r;
  // Testing for the name before the open lets a list that was not written come back as 0 instead
  // of an error. A missing group or numbered child is still an error.
  if (!ovp_dataset_exists(where, l.dataset)) return 0;
  d = dataset_handle(H5Dopen2(where, l.dataset, H5P_DEFAULT));
  if (!d.valid()) return static_cast<int>(d.get());
  return 1;
}

// Class and extent of a one-dimensional list; another class or shape is refused, never read as success.
int list_extent(hid_t d, H5T_class_t cls, hsize_t* n, size_t* size) {
  h5_handle t = type_handle(H5Dget_type(d));
  if (!t.valid()) return static_cast<int>(t.get());
  // HDF5 converts between integers and floats while reading, so without this test a float list
  // would load into an int buffer with its fractions lost.
  if (H5Tget_class(t.get()) != cls) return ov_err_type_class;
  // Variable-length strings have the class H5T_STRING too, but their elements are pointers, which
  // the fixed-size block filled by get_text_list cannot take.
  if (cls == H5T_STRING && H5Tis_variable_str(t.get()) > 0) return ov_err_type_class;
  *size = H5Tget_size(t.get());
  h5_handle sp = space_handle(H5Dget_space(d));
  // The rank must be known to be 1 before the extent is read: H5Sget_simple_extent_dims writes one
  // value per dimension, and n has room for one.
  if (!sp.valid() || H5Sis_simple(sp.get()) <= 0 || H5Sget_simple_extent_ndims(sp.get()) != 1)
    return ov_err_dataspace;
  H5Sget_simple_extent_dims(sp.get(), n, nullptr);
  return 1;
}

// Negative results are errors, 1 is an empty list, and 0 can mean an absent list or a finished
// read, since H5Dread reports success with any non-negative value. Only count tells these apart:
// it is untouched when the list is absent, so preset it, as get_one_int does with -1.
int get_numeric_list(hid_t id, const list_ref& l, int i, int* count, void* values, int capacity, H5T_class_t cls,
                     hid_t mem_type) {
  h5_handle g, c, d;
  int r = open_list(id, l, i, g, c, d);
  if (r <= 0) return r;
  hsize_t n = 0;
  size_t size = 0;
  r = list_extent(d.get(), cls, &n, &size);
  if (r < 0) return r;
  *count = static_cast<int>(n);
  if (n == 0) return 1;
  // count is already set, so a refused caller learns how much room is needed. With 5 stored values
  // and a capacity of 4 the call fails and values is untouched. The clamp to 0 keeps a negative
  // capacity from becoming a huge unsigned number in the comparison.
  if (values == nullptr || n > static_cast<hsize_t>(std::max(capacity, 0))) return ov_err_extent;
  return H5Dread(d.get(), mem_type, H5S_ALL, H5S_ALL, H5P_DEFAULT, values);
}

// Same results as get_numeric_list. The usual order is a call with texts null for count and
// length, then one with a buffer of count * length characters.
int get_text_list(hid_t id, const list_ref& l, int i, int* count, char* texts, int* length, int capacity) {
  h5_handle g, c, d;
  int r = open_list(id, l, i, g, c, d);
  if (r <= 0) return r;
  hsize_t n = 0;
  size_t size = 0;
  r = list_extent(d.get(), H5T_STRING, &n, &size);
  if (r < 0) return r;
  *count = static_cast<int>(n);
  *length = static_cast<int>(size);
  if (texts == nullptr) return 1;  // sizes only
  if (n == 0) return 1;
  // capacity covers the whole block, not the number of texts: 3 texts of 40 characters need 120.
  if (n * size > static_cast<hsize_t>(std::max(capacity, 0))) return ov_err_extent;
  // The memory type takes the element size of the file, so text k starts at texts + k * length.
  h5_handle mt = type_handle(H5Tcopy(H5T_C_S1));
  if (!mt.valid() || H5Tset_size(mt.get(), size) < 0 || H5Tset_strpad(mt.get(), H5T_STR_NULLTERM) < 0)
    return ov_err_general;
  return H5Dread(d.get(), mt.get(), H5S_ALL, H5S_ALL, H5P_DEFAULT, texts);
}

// A one-value integer list read into n.
int get_one_int(hid_t id, const list_ref& l, int i, int* n) {
  // count starts at -1, which a list that is present does not give, and the capacity of 1 makes a
  // longer list fail inside get_numeric_list.
  int count = -1, value = 0;
  int r = get_numeric_list(id, l, i, &count, &value, 1, H5T_INTEGER, H5T_NATIVE_INT);
  if (r < 0) return r;
  if (count == -1) return r;  // absent: n stays as it was
  // Catches the empty list, for which get_numeric_list returns 1 with a count of 0.
  if (count != 1) return ov_err_extent;
  *n = value;
  return r;
}

// Creates or opens the numbered children under a group, closing each at once.
int make_children(hid_t id, const char* group, const char* prefix, const char* type, int n) {
  // Makes children 0 to n - 1 and stops at the first failure, leaving those already made in the
  // file. An n of 0 or less makes none and succeeds.
  h5_handle g = group_handle(H5Gopen2(id, group, H5P_DEFAULT));
  if (!g.valid()) return static_cast<int>(g.get());
  for (int i = 0; i < n; ++i) {
    h5_handle c = group_handle(ovp_create_group_path(g.get(), numbered(prefix, i).c_str(), type));
    if (!c.valid()) return static_cast<int>(c.get());
  }
  return 1;
}

}  // namespace

// On success id is an open group that the caller has to close; on failure it is -1.
hid_t ov_create_group_for_xsec(hid_t parent, const char* path, hid_t* id) {
  *id = -1;
  h5_handle x = group_handle(ovp_create_group_path(parent, path, xsec_group_type));
  if (!x.valid()) return ov_err_general;
  // Pairs of child name and group type. The list functions open these groups by name, so a name
  // changed here has to change in orvid_xsect_table.h and in the calls below as well.
  static const char* const parts[5][2] = {{"CrossSectionGeometry", "GeomGroup"},
                                          {"LineProperties", "LineGroup"},
                                          {"PointProperties", "PointGroup"},
                                          {"Profiles", "ProfilesGroup"},
                                          {"XSECS", "XSECSGroup"}};
  for (const auto& p : parts) {
    h5_handle g = group_handle(ovp_create_group_path(x.get(), p[0], p[1]));
    if (!g.valid()) return ov_err_general;
  }
  *id = x.release();
  return *id;
}

// Gives the count and path_size that ov_get_group_paths_for_xsecs takes. Both searches must keep
// the same type and the same last argument, or the sizes would describe other groups.
int ov_grp_pths_sz_for_xsecs(hid_t start, int* count, int* path_size) {
  return ovp_count_groups_of_type(start, ov_type_xsecs, count, path_size, false);
}

int ov_get_group_paths_for_xsecs(hid_t start, int count, int path_size, char* paths) {
  return ovp_get_group_paths_of_type(start, ov_type_xsecs, count, path_size, paths, false);
}

// Call after ov_create_group_for_xsec and before any per-section setter, which needs the numbered
// children made here.
int ov_set_num_of_xsects(hid_t id, int n, int compression) {
  {
    h5_handle g = group_handle(H5Gopen2(id, "XSECS", H5P_DEFAULT));
    if (!g.valid()) return static_cast<int>(g.get());
    // Written once: a later call with the same number only reopens the groups. A number that could not
    // be stored, or differs from the one stored, is refused before any group is made.
    error_silencer quiet;
    (void)ov_write_property_int(g.get(), "XSECS", 1, &n, compression);
    int stored = 0;
    if (ovp_read_dataset_1d(g.get(), "XSECS", 1, H5T_INTEGER, H5T_NATIVE_INT, &stored) < 0 || stored != n)
      return ov_err_general;
  }
  // For n = 3 each of the three groups gets children numbered 0, 1 and 2. A failure skips the
  // remaining groups and is returned.
  int r = make_children(id, "CrossSectionGeometry", "CrossSectionGeometry", "GeomGroup", n);
  if (r >= 0) r = make_children(id, "LineProperties", "LineProperties", "LineGroup", n);
  if (r >= 0) r = make_children(id, "PointProperties", "PointProperties", "PointGroup", n);
  return r;
}

// The dataset has the same name as its group. When no number is stored, n keeps its value and the
// result is not negative, so callers should preset n.
int ov_get_num_of_xsects(hid_t id, int* n) { return get_one_int(id, {"XSECS", "", "XSECS"}, 0, n); }

// Makes the n Material Enums children that the xsect_line_enum lists and ov_set_xsect_line_enum
// write into; call it before them.
int ov_set_xsect_line_enum_group(hid_t id, int n, int compression) {
  int written = 0;
  {
    h5_handle g = group_handle(H5Gopen2(id, "LineProperties", H5P_DEFAULT));
    if (!g.valid()) return static_cast<int>(g.get());
    written = ov_write_property_int(g.get(), "Line Prop. Number", 1, &n, compression);
  }
  int r = make_children(id, "LineProperties", "Material Enums", "LineGroup", n);
  // The children are attempted even when the number could not be written, and the failed write
  // then takes precedence over their result.
  return written < 0 ? written : r;
}

int ov_get_xsect_line_enum_group(hid_t id, int* n) {
  return get_one_int(id, {"LineProperties", "", "Line Prop. Number"}, 0, n);
}

// i is the number of the Material Enums child, not of a cross-section, and n is stored as a list
// of one value.
int ov_set_xsect_line_enum(hid_t id, int i, int n) {
  return set_int_list(id, {"LineProperties", "Material Enums", "Number of Enums"}, i, 1, &n, -1);
}

int ov_get_xsect_line_enum(hid_t id, int i, int* n) {
  return get_one_int(id, {"LineProperties", "Material Enums", "Number of Enums"}, i, n);
}

// ---- the lists of the table ----

#define OV_XS_LIB_DEF_INT(n, g, c, d)                                                          \
  int ov_set_##n(hid_t id, int count, const int* values, int compression) {                  \
    return set_int_list(id, {g, c, d}, 0, count, values, compression);                       \
  }                                                                                          \
  int ov_get_##n(hid_t id, int* count, int* values, int capacity) {                          \
    return get_numeric_list(id, {g, c, d}, 0, count, values, capacity, H5T_INTEGER, H5T_NATIVE_INT); \
  }
// In these macros n, g, c and d are replaced wherever they stand alone as tokens, so a body must
// not use them as names of its own variables.
#define OV_XS_LIB_DEF_DBL(n, g, c, d)                                                          \
  int ov_set_##n(hid_t id, int count, const double* values, int compression) {               \
    return set_double_list(id, {g, c, d}, 0, count, values, compression);                    \
  }                                                                                          \
  int ov_get_##n(hid_t id, int* count, double* values, int capacity) {                       \
    return get_numeric_list(id, {g, c, d}, 0, count, values, capacity, H5T_FLOAT, H5T_NATIVE_DOUBLE); \
  }
// The _len variant reuses the getter with a null buffer, which returns after the sizes are set and
// before capacity is looked at.
#define OV_XS_LIB_DEF_TEXT(n, g, c, d)                                                         \
  int ov_set_##n(hid_t id, int count, const char* texts, int length) {                       \
    return set_text_list(id, {g, c, d}, 0, count, texts, length);                            \
  }                                                                                          \
  int ov_get_##n(hid_t id, int* count, char* texts, int* length, int capacity) {             \
    return get_text_list(id, {g, c, d}, 0, count, texts, length, capacity);                  \
  }                                                                                          \
  int ov_get_##n##_len(hid_t id, int* count, int* length) {                                  \
    return get_text_list(id, {g, c, d}, 0, count, nullptr, length, 0);                       \
  }
// The SEC_ variants differ in passing the caller's i on, which picks the numbered child.
#define OV_XS_LIB_DEF_SEC_INT(n, g, c, d)                                                      \
  int ov_set_##n(hid_t id, int i, int count, const int* values, int compression) {           \
    return set_int_list(id, {g, c, d}, i, count, values, compression);                       \
  }                                                                                          \
  int ov_get_##n(hid_t id, int i, int* count, int* values, int capacity) {                   \
    return get_numeric_list(id, {g, c, d}, i, count, values, capacity, H5T_INTEGER, H5T_NATIVE_INT); \
  }
#define OV_XS_LIB_DEF_SEC_DBL(n, g, c, d)                                                      \
  int ov_set_##n(hid_t id, int i, int count, const double* values, int compression) {        \
    return set_double_list(id, {g, c, d}, i, count, values, compression);                    \
  }                                                                                          \
  int ov_get_##n(hid_t id, int i, int* count, double* values, int capacity) {                \
    return get_numeric_list(id, {g, c, d}, i, count, values, capacity, H5T_FLOAT, H5T_NATIVE_DOUBLE); \
  }
#define OV_XS_LIB_DEF_SEC_TEXT(n, g, c, d)                                                     \
  int ov_set_##n(hid_t id, int i, int count, const char* texts, int length) {                \
    return set_text_list(id, {g, c, d}, i, count, texts, length);                            \
  }                                                                                          \
  int ov_get_##n(hid_t id, int i, int* count, char* texts, int* length, int capacity) {      \
    return get_text_list(id, {g, c, d}, i, count, texts, length, capacity);                  \
  }                                                                                          \
  int ov_get_##n##_len(hid_t id, int i, int* count, int* length) {                           \
    return get_text_list(id, {g, c, d}, i, count, nullptr, length, 0);                       \
  }
// Pasting kind onto the prefix picks the macro: the cs_id row with INT becomes OV_XS_LIB_DEF_INT
// and defines ov_set_cs_id and ov_get_cs_id. A kind without such a macro does not compile.
#define OV_XS_LIB_DEF(name, group, child, dataset, kind) OV_XS_LIB_DEF_##kind(name, group, child, dataset)
OV_XSECT_LISTS(OV_XS_LIB_DEF)

}  // namespace orvid::lib
