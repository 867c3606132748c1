// Library-wide state, the message stack with the HDF5 error walk, open-identifier bookkeeping and the
// storage primitives (attributes, one-dimensional and string datasets, the dataset-creation record).
#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "orvid_internal.h"

namespace orvid::lib {

using namespace orvid::errordefinitions;

namespace {

// One per process; the model calls the library from one thread only.
struct library_state {
  // Tested by ovp_prepare_file_access, which starts the library again after ovp_library_close has
  // cleared it.
  bool initialized = false;
  bool close_failed = false;  // a file's close failed: HDF5 holds it half torn down
  std::unique_ptr<std::vector<std::string>> messages;  // absent until the first push
};

// The object is built at the first call, so it is ready even for callers that run during static
// initialisation.
library_state& state() {
  static library_state s;
  return s;
}

// At the process's exit HDF5 closes what is still open, as its own exit handler would, unless a file's
// close has failed: closing that file a second time crashes inside HDF5. Its data are lost either way, and
// every file whose close succeeded is already whole on disk.
void finish_at_exit() {
  if (!state().close_failed) H5close();
}

// Set before the first call into HDF5 (the library registers its own exit handler when it starts).
const bool exit_handler_set = [] {
  H5dont_atexit();
  std::atexit(finish_at_exit);
  return true;
}();

// A memory string type of the given size with null-terminated padding.
h5_handle make_string_type(size_t size) {
  h5_handle t = type_handle(H5Tcopy(H5T_C_S1));
  if (!t.valid()) return t;
  // The size has to include the terminating NUL. A type that could not be set up is closed, which
  // leaves callers a single check on valid().
  if (H5Tset_size(t.get(), size) < 0 || H5Tset_strpad(t.get(), H5T_STR_NULLTERM) < 0) t.close();
  return t;
}

// Reads every element of a variable-length string attribute or dataset into fixed slots of slot bytes.
int read_vlen_strings(hid_t obj, bool is_attr, hsize_t count, std::vector<char>& out, size_t* slot) {
  h5_handle mt = type_handle(H5Tcopy(H5T_C_S1));
  if (!mt.valid()) return static_cast<int>(mt.get());
  // The memory type must be variable-length too; HDF5 then allocates each string and stores its
  // pointer in ptrs.
  if (H5Tset_size(mt.get(), H5T_VARIABLE) < 0) return ov_err_general;
  std::vector<char*> ptrs(count, nullptr);
  herr_t r = is_attr ? H5Aread(obj, mt.get(), ptrs.data()) : H5Dread(obj, mt.get(), H5S_ALL, H5S_ALL, H5P_DEFAULT,
                                                                  ptrs.data());
  if (r < 0) return r;
  // The slot is the longest string plus its NUL. For "ab" and "abcd" it is 5 and the output has 10
  // bytes, with the second string starting at byte 5. The zeros from assign terminate and pad each
  // string, and a null pointer leaves an empty slot.
  size_t longest = 0;
  for (char* p : ptrs)
    if (p) longest = std::max(longest, std::strlen(p));
  *slot = longest + 1;
  out.assign(count * (*slot), '\0');
  for (hsize_t i = 0; i < count; ++i)
    if (ptrs[i]) std::memcpy(out.data() + i * (*slot), ptrs[i], std::strlen(ptrs[i]));
  // The strings belong to HDF5's allocation, so they are handed back through H5Dvlen_reclaim, with
  // a space of the same count as ptrs. This has to follow the copy into out, since the pointers
  // are dead afterwards.
  h5_handle space = space_handle(H5Screate_simple(1, &count, nullptr));
  if (space.valid()) H5Dvlen_reclaim(mt.get(), space.get(), H5P_DEFAULT, ptrs.data());
  return r;
}

}  // namespace

// ---- silencing ----

error_silencer::error_silencer() {
  // The handler found here is put back by the destructor, so silencers can be nested. HDF5 calls
  // still return their failures; only the automatic handler, and with it the copying of messages,
  // is off.
  H5Eget_auto2(H5E_DEFAULT, &func_, &data_);
  H5Eset_auto2(H5E_DEFAULT, nullptr, nullptr);
}

error_silencer::~error_silencer() { H5Eset_auto2(H5E_DEFAULT, func_, data_); }

// ---- state ----

int ovp_initialize() {
  H5open();
  state().initialized = true;
  return 0;
}

bool ovp_is_initialized() { return state().initialized; }

void ovp_set_uninitialized() { state().initialized = false; }

herr_t ovp_close_file_id(hid_t id) {
  const herr_t r = H5Fclose(id);
  // A failed close is remembered for the rest of the process, because nothing resets the flag.
  // From then on neither ovp_library_close nor finish_at_exit calls H5close.
  if (r < 0) state().close_failed = true;
  return r;
}

void ovp_library_close() {
  // H5close closes whatever is still open in HDF5, so identifiers held by callers are invalid
  // after this.
  if (!state().close_failed) H5close();
  state().initialized = false;
}

// HDF5's predefined types: the library holds no identifier of its own between calls.
hid_t ovp_double_type() { return H5T_IEEE_F64LE; }

hid_t ovp_float_type() { return H5T_IEEE_F32LE; }

void ovp_prepare_file_access() {
  // Initialising comes first, then the old messages go, and last the handler is installed. From
  // there on an HDF5 failure outside an error_silencer runs ovp_error_walk and lands on the
  // message stack.
  if (!ovp_is_initialized()) (void)ovp_initialize();
  ovp_clear_error_stack();
  H5Eset_auto2(H5E_DEFAULT, ovp_error_walk, nullptr);
}

// ---- message stack ----

void ovp_alloc_error_stack() {
  auto& s = state();
  // Replaces a list that already exists, together with its messages. The reserved room is the full
  // limit that ovp_push_error_message enforces.
  s.messages = std::make_unique<std::vector<std::string>>();
  s.messages->reserve(ovp_error_stack_size);
}

// Drops the list itself; the count is then 0 and pointers obtained from ovp_error_message are no
// longer valid.
void ovp_clear_error_stack() { state().messages.reset(); }

void ovp_push_error_message(const char* text) {
  auto& s = state();
  if (!s.messages) ovp_alloc_error_stack();
  // When the stack is full, later messages are dropped and the earliest kept. As the walk runs
  // upward from the innermost HDF5 function, those are the ones nearest the cause of the first
  // error.
  if (static_cast<int>(s.messages->size()) >= ovp_error_stack_size) return;
  std::string t(text ? text : "");
  // Leaves one byte of ovp_error_text_size for the NUL, so a message fits a buffer of that size.
  if (t.size() > static_cast<size_t>(ovp_error_text_size - 1)) t.resize(ovp_error_text_size - 1);
  s.messages->push_back(std::move(t));
}

int ovp_error_count() {
  const auto& s = state();
  return s.messages ? static_cast<int>(s.messages->size()) : 0;
}

const char* ovp_error_message(int index) {
  const auto& s = state();
  // An index out of range or an absent stack gives an empty string rather than null. A pointer
  // returned below stays valid until the stack is cleared or allocated anew.
  if (!s.messages || index < 0 || index >= static_cast<int>(s.messages->size())) return "";
  return (*s.messages)[index].c_str();
}

namespace {

std::string error_msg_text(hid_t msg_id) {
  // The first call only measures the text and the second fetches it. If either fails the result is
  // empty, so the caller can still print its line.
  ssize_t len = H5Eget_msg(msg_id, nullptr, nullptr, 0);
  if (len <= 0) return std::string();
  std::vector<char> buf(static_cast<size_t>(len) + 1, '\0');
  if (H5Eget_msg(msg_id, nullptr, buf.data(), buf.size()) < 0) return std::string();
  return std::string(buf.data());
}

}  // namespace

herr_t ovp_error_walk_callback(unsigned n, const H5E_error2_t* err, void* /*client_data*/) {
  // One HDF5 error record becomes three messages: the place and description, the major class and
  // the minor class. The width arguments 2 and 4 with an empty string produce the indentation, and
  // snprintf cuts a line that is too long for the buffer.
  char line[ovp_error_text_size];
  // HDF5's texts are arguments, never part of the format.
  std::snprintf(line, sizeof line, "%*s#%03u: %s line %u in %s(): %s\n", 2, "", n,
                err->file_name ? err->file_name : "", err->line, err->func_name ? err->func_name : "",
                err->desc ? err->desc : "");
  ovp_push_error_message(line);
  std::string maj = error_msg_text(err->maj_num);
  std::snprintf(line, sizeof line, "%*smajor(%02" PRId64 "): %s\n", 4, "", static_cast<std::int64_t>(err->maj_num),
                maj.c_str());
  ovp_push_error_message(line);
  std::string min = error_msg_text(err->min_num);
  std::snprintf(line, sizeof line, "%*sminor(%02" PRId64 "): %s\n", 4, "", static_cast<std::int64_t>(err->min_num),
                min.c_str());
  ovp_push_error_message(line);
  // Zero tells H5Ewalk2 to carry on with the next record.
  return 0;
}

herr_t ovp_error_walk(hid_t estack, void* /*client_data*/) {
  // Upward means from the function where the error arose to the API call that reported it, so
  // record #000 is the innermost one.
  H5Ewalk2(estack, H5E_WALK_UPWARD, ovp_error_walk_callback, nullptr);
  return 0;
}

// ---- open identifiers ----

int ov_get_num_open_identifiers(hid_t file, int* count) {
  *count = 0;
  ssize_t n;
  {
    error_silencer quiet;
    // H5F_OBJ_ALL includes the file's own identifiers, so a file that is open with nothing else in
    // use gives 1. On failure the negative value goes into count as well as into the result.
    n = H5Fget_obj_count(file, H5F_OBJ_ALL);
  }
  *count = static_cast<int>(n);
  return static_cast<int>(n);
}

int ov_get_open_identifiers_info(hid_t file, int count, std::vector<open_identifier_info>& info) {
  ssize_t n = H5Fget_obj_count(file, H5F_OBJ_ALL);
  // count must be the current number, as returned by ov_get_num_open_identifiers. If something was
  // opened or closed in between, the call is refused and info is left alone.
  if (n < 0 || n != count) return ov_err_open_count;
  std::vector<hid_t> ids(static_cast<size_t>(n));
  ssize_t got = H5Fget_obj_ids(file, H5F_OBJ_ALL, static_cast<size_t>(n), ids.data());
  if (got < 0) return static_cast<int>(got);
  info.clear();
  for (ssize_t i = 0; i < got; ++i) {
    open_identifier_info rec;
    rec.id = ids[i];
    char name[512] = {0};
    // H5Iget_name cuts names that do not fit, so rec.name holds at most 511 characters. Objects
    // without a name give length 0 and an empty string.
    ssize_t len = H5Iget_name(ids[i], name, sizeof name);
    if (len < 0) return static_cast<int>(len);
    rec.name = name;
    H5I_type_t kind = H5Iget_type(ids[i]);
    if (kind == H5I_BADID) return ov_err_unknown_id_kind;
    rec.kind = static_cast<int>(kind);
    info.push_back(std::move(rec));
  }
  return 1;
}

int ovp_close_open_identifiers(hid_t file) {
  ssize_t n;
  {
    error_silencer quiet;
    n = H5Fget_obj_count(file, H5F_OBJ_ALL);
  }
  if (n < 0) return ov_err_open_count;
  if (n > 0) {
    std::vector<open_identifier_info> info;
    // The list is taken in full before anything is closed, as each close changes what HDF5 would
    // report.
    int r = ov_get_open_identifiers_info(file, static_cast<int>(n), info);
    if (r < 0) return r;
    // Files last: closing a file first would invalidate the objects listed after it.
    for (int pass = 0; pass < 2; ++pass) {
      for (const auto& rec : info) {
        const auto kind = static_cast<H5I_type_t>(rec.kind);
        // In pass 0 a dataset gives false != false and is closed, while a file gives true != false
        // and is skipped; pass 1 reverses this.
        if ((kind == H5I_FILE) != (pass == 1)) continue;
        switch (kind) {
          // Goes through ovp_close_file_id so that a failed close is recorded for the shutdown.
          case H5I_FILE: (void)ovp_close_file_id(rec.id); break;
          case H5I_GROUP: H5Gclose(rec.id); break;
          case H5I_DATATYPE: H5Tclose(rec.id); break;
          case H5I_DATASPACE: H5Sclose(rec.id); break;
          case H5I_DATASET: H5Dclose(rec.id); break;
          case H5I_ATTR: H5Aclose(rec.id); break;
          default: break;
        }
      }
    }
  }
  // Messages raised by the closes above are discarded too; the early returns leave the stack as it
  // is.
  ovp_clear_error_stack();
  return 1;
}

// ---- attributes ----

int ovp_attribute_exists(hid_t obj, const char* name, bool* exists) {
  // A missing attribute is an ordinary answer here, so HDF5's complaint is kept off the stack. The
  // result is 1 either way and the answer is in exists.
  error_silencer quiet;
  h5_handle a = attr_handle(H5Aopen(obj, name, H5P_DEFAULT));
  *exists = a.valid();
  return 1;
}

namespace {

int read_numeric_attribute(hid_t obj, const char* name, int count, H5T_class_t cls, hid_t mem_type,
                           void* values) {
  h5_handle a = attr_handle(H5Aopen(obj, name, H5P_DEFAULT));
  if (!a.valid()) return static_cast<int>(a.get());
  h5_handle t = type_handle(H5Aget_type(a.get()));
  if (!t.valid()) return static_cast<int>(t.get());
  // Only the class has to agree. Size and byte order may differ, because H5Aread converts to
  // mem_type: a stored double can be read as float, but an integer cannot.
  if (H5Tget_class(t.get()) != cls) return ov_err_type_class;
  h5_handle sp = space_handle(H5Aget_space(a.get()));
  if (!sp.valid()) return static_cast<int>(sp.get());
  // A scalar attribute has rank 0 and is refused, even when count is 1.
  if (H5Sis_simple(sp.get()) <= 0 || H5Sget_simple_extent_ndims(sp.get()) != 1) return ov_err_dataspace;
  hsize_t dim = 0;
  H5Sget_simple_extent_dims(sp.get(), &dim, nullptr);
  // H5Aread fills the whole stored extent, so this exact match is what keeps it within the
  // caller's count values.
  if (count < 0 || dim != static_cast<hsize_t>(count)) return ov_err_extent;
  return H5Aread(a.get(), mem_type, values);
}

}  // namespace

int ovp_read_int_attribute(hid_t obj, const char* name, int count, int* values) {
  return read_numeric_attribute(obj, name, count, H5T_INTEGER, H5T_NATIVE_INT, values);
}

int ovp_read_float_attribute(hid_t obj, const char* name, int count, float* values) {
  // Asking first gives a missing attribute the code ov_err_general and leaves no HDF5 message; the
  // int and double readers go straight to H5Aopen and do leave one.
  bool exists = false;
  (void)ovp_attribute_exists(obj, name, &exists);
  if (!exists) return ov_err_general;
  return read_numeric_attribute(obj, name, count, H5T_FLOAT, H5T_NATIVE_FLOAT, values);
}

int ovp_read_double_attribute(hid_t obj, const char* name, int count, double* values) {
  return read_numeric_attribute(obj, name, count, H5T_FLOAT, H5T_NATIVE_DOUBLE, values);
}

int ovp_read_string_attribute(hid_t obj, const char* name, int count, std::vector<char>& text) {
  h5_handle a;
  {
    // Probing for an absent attribute is common, for example when search_group asks for
    // "Grouptype" on groups that have none, so the failed open stays silent.
    error_silencer quiet;
    a = attr_handle(H5Aopen(obj, name, H5P_DEFAULT));
  }
  if (!a.valid()) return static_cast<int>(a.get());
  h5_handle t = type_handle(H5Aget_type(a.get()));
  if (!t.valid()) return static_cast<int>(t.get());
  if (H5Tget_class(t.get()) != H5T_STRING) return ov_err_type_class;
  h5_handle sp = space_handle(H5Aget_space(a.get()));
  if (!sp.valid()) return static_cast<int>(sp.get());
  if (H5Sis_simple(sp.get()) <= 0) return ov_err_dataspace;
  int rank = H5Sget_simple_extent_ndims(sp.get());
  // A scalar attribute counts as one string, so files that store single texts without a dimension
  // can be read as well.
  if (rank == 0) {
    if (count != 1) return ov_err_extent;
  } else if (rank == 1) {
    hsize_t dim = 0;
    H5Sget_simple_extent_dims(sp.get(), &dim, nullptr);
    if (count < 0 || dim != static_cast<hsize_t>(count)) return ov_err_extent;
  } else {
    return ov_err_extent;
  }
  if (H5Tis_variable_str(t.get()) > 0) {
    size_t slot = 0;
    // The slot length is not passed on, but text.size() / count gives it, as it does for the
    // fixed-length case below.
    return read_vlen_strings(a.get(), true, static_cast<hsize_t>(count), text, &slot);
  }
  // One byte more than stored, because a stored string may fill its size without a NUL. Five bytes
  // holding "Orvid" need a memory type of 6 for the text to arrive whole and terminated.
  size_t size = H5Tget_size(t.get()) + 1;
  h5_handle mt = make_string_type(size);
  if (!mt.valid()) return ov_err_general;
  text.assign(static_cast<size_t>(count) * size, '\0');
  return H5Aread(a.get(), mt.get(), text.data());
}

int ovp_read_string_attribute_text(hid_t obj, const char* name, std::string& text) {
  std::vector<char> buf;
  int r = ovp_read_string_attribute(obj, name, 1, buf);
  if (r < 0) return r;
  // Guarantees an end for the conversion to std::string, which stops at the first NUL. The
  // caller's text is changed only on success.
  buf.push_back('\0');
  text = buf.data();
  return r;
}

// An existing attribute is overwritten in place, whereas the float, double and string writers
// below create theirs and fail if the name is taken.
int ovp_write_int_attribute(hid_t obj, const char* name, int count, const int* values) {
  bool exists = false;
  {
    error_silencer quiet;
    exists = H5Aexists(obj, name) > 0;
  }
  if (exists) {
    h5_handle a = attr_handle(H5Aopen(obj, name, H5P_DEFAULT));
    if (!a.valid()) return static_cast<int>(a.get());
    // The stored extent must match, or the write would read past the caller's values.
    h5_handle sp = space_handle(H5Aget_space(a.get()));
    if (!sp.valid()) return static_cast<int>(sp.get());
    hssize_t npoints = H5Sget_simple_extent_npoints(sp.get());
    if (npoints != count) return ov_err_extent;
    return H5Awrite(a.get(), H5T_NATIVE_INT, values);
  }
  hsize_t dim = static_cast<hsize_t>(count);
  // The new attribute is one-dimensional even for a single value, which is the shape
  // read_numeric_attribute requires.
  h5_handle sp = space_handle(H5Screate_simple(1, &dim, nullptr));
  if (!sp.valid()) return static_cast<int>(sp.get());
  h5_handle a = attr_handle(H5Acreate2(obj, name, H5T_NATIVE_INT, sp.get(), H5P_DEFAULT, H5P_DEFAULT));
  if (!a.valid()) return static_cast<int>(a.get());
  return H5Awrite(a.get(), H5T_NATIVE_INT, values);
}

namespace {

// stored is the type in the file and mem the type of v, with HDF5 converting between them. The
// values are written as a one-dimensional attribute, so the numeric readers accept it with the
// same count.
int create_numeric_attribute(hid_t obj, const char* name, int count, hid_t stored, hid_t mem, const void* v) {
  hsize_t dim = static_cast<hsize_t>(count);
  h5_handle sp = space_handle(H5Screate_simple(1, &dim, nullptr));
  if (!sp.valid()) return static_cast<int>(sp.get());
  h5_handle a = attr_handle(H5Acreate2(obj, name, stored, sp.get(), H5P_DEFAULT, H5P_DEFAULT));
  if (!a.valid()) return static_cast<int>(a.get());
  return H5Awrite(a.get(), mem, v);
}

}  // namespace

int ovp_write_float_attribute(hid_t obj, const char* name, int count, const float* values) {
  // The file type is fixed as little-endian IEEE, so attributes look the same whatever machine
  // writes them.
  return create_numeric_attribute(obj, name, count, ovp_float_type(), H5T_NATIVE_FLOAT, values);
}

int ovp_write_double_attribute(hid_t obj, const char* name, int count, const double* values) {
  return create_numeric_attribute(obj, name, count, ovp_double_type(), H5T_NATIVE_DOUBLE, values);
}

int ovp_write_string_attribute(hid_t obj, const char* name, const char* text) {
  // The stored size includes the NUL, so "Orvid" takes 6 bytes. The one-element dimension matches
  // what ovp_read_string_attribute_text expects with its count of 1.
  h5_handle st = make_string_type(std::strlen(text) + 1);
  if (!st.valid()) return ov_err_general;
  hsize_t dim = 1;
  h5_handle sp = space_handle(H5Screate_simple(1, &dim, nullptr));
  if (!sp.valid()) return static_cast<int>(sp.get());
  h5_handle a = attr_handle(H5Acreate2(obj, name, st.get(), sp.get(), H5P_DEFAULT, H5P_DEFAULT));
  if (!a.valid()) return static_cast<int>(a.get());
  return H5Awrite(a.get(), st.get(), text);
}

// ---- string and one-dimensional datasets ----

namespace {

// Opens a one-element string dataset and reads it; size_out gets the stored string size.
int read_one_string_dataset(hid_t parent, const char* name, int limit, std::vector<char>& text,
                            size_t* size_out) {
  // A limit of 0 means no limit. A variable-length string has to be read before its size can be
  // tested; a fixed one is refused from its type alone, before any data are read.
  h5_handle d = dataset_handle(H5Dopen2(parent, name, H5P_DEFAULT));
  if (!d.valid()) return static_cast<int>(d.get());
  h5_handle t = type_handle(H5Dget_type(d.get()));
  if (!t.valid()) return static_cast<int>(t.get());
  if (H5Tget_class(t.get()) != H5T_STRING) return ov_err_type_class;
  h5_handle sp = space_handle(H5Dget_space(d.get()));
  if (!sp.valid()) return static_cast<int>(sp.get());
  if (H5Sis_simple(sp.get()) <= 0 || H5Sget_simple_extent_ndims(sp.get()) != 1) return ov_err_dataspace;
  hsize_t dim = 0;
  H5Sget_simple_extent_dims(sp.get(), &dim, nullptr);
  if (dim != 1) return ov_err_extent;
  if (H5Tis_variable_str(t.get()) > 0) {
    size_t slot = 0;
    int r = read_vlen_strings(d.get(), false, 1, text, &slot);
    // slot includes the NUL, so a text of 4 characters passes with a limit of 5 and fails with 4.
    if (r >= 0 && limit > 0 && slot > static_cast<size_t>(limit)) return ov_err_dataset;
    *size_out = slot;
    text.push_back('\0');
    return r;
  }
  size_t size = H5Tget_size(t.get());
  if (limit > 0 && size > static_cast<size_t>(limit)) return ov_err_dataset;
  *size_out = size;
  h5_handle mt = make_string_type(size);
  if (!mt.valid()) return ov_err_general;
  // The buffer is one byte longer than the memory type; that byte stays zero and ends the text for
  // callers that treat it as a C string.
  text.assign(size + 1, '\0');
  return H5Dread(d.get(), mt.get(), H5S_ALL, H5S_ALL, H5P_DEFAULT, text.data());
}

}  // namespace

int ovp_read_string_dataset(hid_t parent, const char* name, std::vector<char>& text) {
  size_t size = 0;
  return read_one_string_dataset(parent, name, 0, text, &size);
}

// The limit is in bytes with the NUL included. The read goes into a local buffer, so text keeps
// its old value when anything fails.
int ovp_read_string_dataset_limited(hid_t parent, const char* name, int limit, std::string& text) {
  std::vector<char> buf;
  size_t size = 0;
  int r = read_one_string_dataset(parent, name, limit, buf, &size);
  if (r < 0) return r;
  text = buf.data();
  return r;
}

int ovp_read_dataset_1d(hid_t parent, const char* name, int count, H5T_class_t cls, hid_t mem_type,
                        void* values) {
  h5_handle d = dataset_handle(H5Dopen2(parent, name, H5P_DEFAULT));
  if (!d.valid()) return static_cast<int>(d.get());
  h5_handle t = type_handle(H5Dget_type(d.get()));
  if (!t.valid()) return static_cast<int>(t.get());
  // A wrong class has its own code, which ov_get_library_version_file passes on, while a wrong
  // shape or count below gives ov_err_dataset.
  if (H5Tget_class(t.get()) != cls) return ov_err_type_class;
  h5_handle sp = space_handle(H5Dget_space(d.get()));
  if (!sp.valid() || H5Sis_simple(sp.get()) <= 0 || H5Sget_simple_extent_ndims(sp.get()) != 1) return ov_err_dataset;
  hsize_t dim = 0;
  H5Sget_simple_extent_dims(sp.get(), &dim, nullptr);
  if (count < 0 || dim != static_cast<hsize_t>(count)) return ov_err_dataset;
  // A dataset of extent 0 matches a count of 0; there is nothing to read, so values is not touched
  // and may be null.
  if (count == 0) return 0;
  return H5Dread(d.get(), mem_type, H5S_ALL, H5S_ALL, H5P_DEFAULT, values);
}

// Does not test the type class, so integer datasets are converted to double as well. Failures of
// each kind are reported as ov_err_dataset.
int ovp_read_double_dataset_1d(hid_t parent, const char* name, int count, double* values) {
  h5_handle d = dataset_handle(H5Dopen2(parent, name, H5P_DEFAULT));
  if (!d.valid()) return ov_err_dataset;
  h5_handle sp = space_handle(H5Dget_space(d.get()));
  if (!sp.valid() || H5Sis_simple(sp.get()) <= 0 || H5Sget_simple_extent_ndims(sp.get()) != 1) return ov_err_dataset;
  hsize_t dim = 0;
  H5Sget_simple_extent_dims(sp.get(), &dim, nullptr);
  if (count < 0 || dim != static_cast<hsize_t>(count)) return ov_err_dataset;
  if (count == 0) return 0;
  herr_t r = H5Dread(d.get(), H5T_NATIVE_DOUBLE, H5S_ALL, H5S_ALL, H5P_DEFAULT, values);
  return r < 0 ? ov_err_dataset : r;
}

int ovp_write_string_dataset(hid_t parent, const char* name, const char* text) {
  // The NUL is part of the stored size, so the text comes back terminated and can be compared with
  // strcmp, as is done for "File Type".
  h5_handle st = make_string_type(std::strlen(text) + 1);
  if (!st.valid()) return ov_err_general;
  hsize_t dim = 1;
  h5_handle sp = space_handle(H5Screate_simple(1, &dim, nullptr));
  if (!sp.valid()) return static_cast<int>(sp.get());
  h5_handle d = dataset_handle(H5Dcreate2(parent, name, st.get(), sp.get(), H5P_DEFAULT, H5P_DEFAULT, H5P_DEFAULT));
  if (!d.valid()) return static_cast<int>(d.get());
  return H5Dwrite(d.get(), st.get(), H5S_ALL, H5S_ALL, H5P_DEFAULT, text);
}

int ovp_write_string_array_dataset(hid_t parent, const char* name, int count, int longest, const char* texts) {
  // A longest of 0 is allowed and gives slots of one byte; a count of 0 is not, as it would also
  // be the chunk size below.
  if (count < 1 || longest < 0) return ov_err_no_values;
  // texts must be packed in slots of longest + 1 bytes. With longest 4 and 3 texts that is 15
  // bytes, and text 2 starts at byte 10.
  h5_handle st = make_string_type(static_cast<size_t>(longest) + 1);
  if (!st.valid()) return ov_err_general;
  hsize_t dim = static_cast<hsize_t>(count);
  h5_handle sp = space_handle(H5Screate_simple(1, &dim, nullptr));
  if (!sp.valid()) return static_cast<int>(sp.get());
  h5_handle dcpl = plist_handle(H5Pcreate(H5P_DATASET_CREATE));
  if (!dcpl.valid()) return static_cast<int>(dcpl.get());
  // Deflate works only on chunked datasets, so the whole array is made one chunk. It must be set
  // before the dataset is created from this list.
  if (H5Pset_chunk(dcpl.get(), 1, &dim) < 0) return ov_err_general;
  H5Pset_deflate(dcpl.get(), 9);
  h5_handle d = dataset_handle(H5Dcreate2(parent, name, st.get(), sp.get(), H5P_DEFAULT, dcpl.get(), H5P_DEFAULT));
  if (!d.valid()) return static_cast<int>(d.get());
  return H5Dwrite(d.get(), st.get(), H5S_ALL, H5S_ALL, H5P_DEFAULT, texts);
}

// ---- dataset-creation record ----

int ovp_init_dset_props(dset_props& p, int rank, bool chunked, int compression) {
  p = dset_props{};
  p.rank = rank;
  // All bits set is HDF5's value for unlimited. It is not accepted as a current size, so a
  // dimension that ovp_set_dset_dim has not filled makes the creation of the dataspace fail
  // instead of giving a wrong extent.
  p.sizes.assign(static_cast<size_t>(rank), ~hsize_t{0});
  p.max_sizes.assign(static_cast<size_t>(rank), ~hsize_t{0});
  p.chunked = chunked;
  if (chunked) p.chunk_sizes.assign(static_cast<size_t>(rank), ~hsize_t{0});
  p.compression = compression;
  return 1;
}

int ovp_resize_dset_props(dset_props& p, int rank, bool chunked, int compression) {
  // With an unchanged rank the sizes and maximum sizes are kept, as are the chunk sizes if
  // chunking stays on, so a caller can reuse the record and set only what differs. The fill value
  // is dropped in either case and has to be set again.
  if (rank != p.rank) return ovp_init_dset_props(p, rank, chunked, compression);
  if (chunked != p.chunked) {
    if (chunked)
      p.chunk_sizes.assign(static_cast<size_t>(rank), ~hsize_t{0});
    else
      p.chunk_sizes.clear();
    p.chunked = chunked;
  }
  p.fill_set = false;
  p.fill_type = -1;
  p.fill_value = nullptr;
  p.compression = compression;
  return 1;
}

int ovp_set_dset_dim(dset_props& p, int index, hsize_t size, hsize_t max_size, hsize_t chunk) {
  if (index < 0 || index >= p.rank) return ov_err_extent;
  p.sizes[index] = size;
  p.max_sizes[index] = max_size;
  // Without chunking there is no chunk array to index, so the chunk argument is ignored.
  if (p.chunked) p.chunk_sizes[index] = chunk;
  return 1;
}

int ovp_set_dset_fill(dset_props& p, hid_t type, const void* value) {
  p.fill_set = true;
  p.fill_type = type;
  // Only the pointer and the type identifier are kept. Both must stay valid until
  // ovp_make_creation_props has run, which is where HDF5 takes the value over.
  p.fill_value = value;
  return 1;
}

void ovp_free_dset_props(dset_props& p) { p = dset_props{}; }

hid_t ovp_make_creation_props(const dset_props& p) {
  h5_handle dcpl = plist_handle(H5Pcreate(H5P_DATASET_CREATE));
  if (!dcpl.valid()) return dcpl.get();
  if (p.chunked) {
    // Compression needs chunks: a record with chunked false should have a compression of -1, or
    // HDF5 refuses to create the dataset.
    herr_t r = H5Pset_chunk(dcpl.get(), p.rank, p.chunk_sizes.data());
    if (r < 0) return r;
  }
  // Level 0 still adds the filter (at level 0); only -1 leaves it out.
  if (p.compression != -1) H5Pset_deflate(dcpl.get(), static_cast<unsigned>(p.compression));
  if (p.fill_set) H5Pset_fill_value(dcpl.get(), p.fill_type, p.fill_value);
  // Ownership passes to the caller, who has to close the list.
  return dcpl.release();
}

// The caller owns the dataspace returned. A maximum size equal to the size fixes the extent; a
// larger one needs a chunked record, since HDF5 extends only chunked datasets.
hid_t ovp_create_dataspace(const dset_props& p) {
  return H5Screate_simple(p.rank, p.sizes.data(), p.max_sizes.data());
}

hid_t ovp_create_dataset(hid_t parent, const char* name, const dset_props& p, hid_t type, hid_t* id) {
  *id = -1;
  // The dataspace and the property list are needed only during H5Dcreate2; the dataset does not
  // depend on these handles afterwards.
  h5_handle sp = space_handle(ovp_create_dataspace(p));
  if (!sp.valid()) return sp.get();
  h5_handle dcpl = plist_handle(ovp_make_creation_props(p));
  if (!dcpl.valid()) return dcpl.get();
  *id = H5Dcreate2(parent, name, type, sp.get(), H5P_DEFAULT, dcpl.get(), H5P_DEFAULT);
  return *id;
}

int ovp_create_and_write_dataset(hid_t parent, const char* name, const dset_props& p, hid_t stored_type,
                                 hid_t mem_type, const void* values) {
  // raw receives the same identifier that d owns, so it must not be closed separately.
  hid_t raw = -1;
  h5_handle d = dataset_handle(ovp_create_dataset(parent, name, p, stored_type, &raw));
  if (!d.valid()) return static_cast<int>(d.get());
  // H5S_ALL writes the full extent, so values must hold the product of p.sizes: a 2 by 3 record
  // reads 6 elements. If the write fails, the dataset already created remains in the file.
  return H5Dwrite(d.get(), mem_type, H5S_ALL, H5S_ALL, H5P_DEFAULT, values);
}

int ovp_write_double_dataset(hid_t parent, const char* name, const dset_props& p, const double* values) {
  return ovp_create_and_write_dataset(parent, name, p, ovp_double_type(), H5T_NATIVE_DOUBLE, values);
}

int ovp_write_float_dataset(hid_t parent, const char* name, const dset_props& p, const float* values) {
  // The stored type is the machine's own float here, while the double datasets and the float
  // attributes use a fixed little-endian type.
  return ovp_create_and_write_dataset(parent, name, p, H5T_NATIVE_FLOAT, H5T_NATIVE_FLOAT, values);
}

int ovp_write_int_dataset(hid_t parent, const char* name, hid_t stored_type, const dset_props& p,
                          const int* values) {
  // The caller picks the stored type, for instance a narrower integer, and HDF5 converts from int
  // while writing; values outside the stored range are clipped to its limits.
  return ovp_create_and_write_dataset(parent, name, p, stored_type, H5T_NATIVE_INT, values);
}

int ovp_write_uint_dataset(hid_t parent, const char* name, hid_t stored_type, const dset_props& p,
                           const unsigned* values) {
  return ovp_create_and_write_dataset(parent, name, p, stored_type, H5T_NATIVE_UINT, values);
}

int ovp_get_dataspace_dims(hid_t space, int* rank, std::vector<hsize_t>& sizes, std::vector<hsize_t>& max_sizes) {
  int r = H5Sget_simple_extent_ndims(space);
  if (r < 0) return r;
  *rank = r;
  sizes.assign(static_cast<size_t>(r), 0);
  max_sizes.assign(static_cast<size_t>(r), 0);
  // A scalar space has rank 0: both vectors are left empty and the call succeeds.
  if (r == 0) return 1;
  int got = H5Sget_simple_extent_dims(space, sizes.data(), max_sizes.data());
  // HDF5 returns the rank on success; it is turned into 1 so that the result is uniform, and the
  // rank reaches the caller through its own argument.
  return got < 0 ? got : 1;
}

int ovp_get_dataset_dims(hid_t parent, const char* name, int* rank, std::vector<hsize_t>& sizes,
                         std::vector<hsize_t>& max_sizes) {
  h5_handle d = dataset_handle(H5Dopen2(parent, name, H5P_DEFAULT));
  // A dataset that cannot be opened gives ov_err_general, and rank and both vectors keep their old
  // contents.
  if (!d.valid()) return ov_err_general;
  h5_handle sp = space_handle(H5Dget_space(d.get()));
  if (!sp.valid()) return static_cast<int>(sp.get());
  return ovp_get_dataspace_dims(sp.get(), rank, sizes, max_sizes);
}

}  // namespace orvid::lib
