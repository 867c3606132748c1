// Properties: named one-dimensional arrays (integers, unsigned integers, floats, doubles, strings) stored
// as datasets of a group, by convention the "PROPERTIES" group under the object they describe.
#include <algorithm>
#include <string>
#include <vector>

#include "orvid_internal.h"

namespace orvid::lib {

using namespace orvid::errordefinitions;

// Goes straight to creation and does not look for an existing group;
// ovp_open_or_create_property_group is the variant that does.
hid_t ov_create_property_group(hid_t parent, hid_t* id) {
  *id = ovp_create_group_path(parent, "PROPERTIES", ov_type_properties);
  return *id;
}

// Opens only. When the group is absent the negative id lands in both *id and the result, and HDF5
// reports the error since nothing silences it here.
hid_t ov_open_property_group(hid_t parent, hid_t* id) {
  *id = H5Gopen2(parent, "PROPERTIES", H5P_DEFAULT);
  return *id;
}

namespace {

// Small arrays stay contiguous; from 50 elements on, with a positive level, chunks of n/100 elements
// (10 to 1000) are deflated. Other levels store the array contiguous and unfiltered: HDF5 cannot
// filter contiguous storage.
void property_layout(dset_props& p, int n, int level) {
  // The level is passed on only when the array is chunked; otherwise -1 replaces it, so 49 values
  // with level 6 are stored contiguous and unfiltered.
  const bool chunked = level > 0 && n >= 50;
  (void)ovp_init_dset_props(p, 1, chunked, chunked ? level : -1);
  // For 5000 values the chunk is 50, for 600 it is raised from 6 to 10, and for 200000 it is cut
  // from 2000 to 1000. The std::min below keeps it within the array when n is under 10.
  const int k = std::clamp(n / 100, 10, 1000);
  (void)ovp_set_dset_dim(p, 0, static_cast<hsize_t>(n), static_cast<hsize_t>(n),
                         static_cast<hsize_t>(std::min(k, n)));
}

}  // namespace

// A count of zero is accepted and gives an empty contiguous dataset; only a negative one is
// refused. That test must come before the layout, which casts the count to an unsigned type.
int ov_write_property_int(hid_t group, const char* name, int count, const int* values, int compression) {
  if (count < 0) return ov_err_no_values;
  dset_props p;
  property_layout(p, count, compression);
  return ovp_write_int_dataset(group, name, H5T_NATIVE_INT, p, values);
}

// The unsigned file type is what lets ov_get_property_type tell this array from a signed one
// later.
int ov_write_property_uint(hid_t group, const char* name, int count, const unsigned* values, int compression) {
  if (count < 0) return ov_err_no_values;
  dset_props p;
  property_layout(p, count, compression);
  return ovp_write_uint_dataset(group, name, H5T_NATIVE_UINT, p, values);
}

int ov_write_property_float(hid_t group, const char* name, int count, const float* values, int compression) {
  if (count < 0) return ov_err_no_values;
  dset_props p;
  property_layout(p, count, compression);
  return ovp_write_float_dataset(group, name, p, values);
}

int ov_write_property_double(hid_t group, const char* name, int count, const double* values, int compression) {
  if (count < 0) return ov_err_no_values;
  dset_props p;
  property_layout(p, count, compression);
  return ovp_write_double_dataset(group, name, p, values);
}

// Unlike the numeric writers, this applies no layout and no count test of its own; both are left
// to the function it calls.
int ov_write_property_string(hid_t group, const char* name, int count, int longest, const char* texts) {
  return ovp_write_string_array_dataset(group, name, count, longest, texts);
}

// Existence is tested by trying to open a dataset, so a group of that name counts as absent.
// Absence is an answer and not an error: the result is 1 either way and the HDF5 messages are
// silenced.
int ov_does_prop_w_name_exist(hid_t group, const char* name, bool* exists) {
  error_silencer quiet;
  h5_handle d = dataset_handle(H5Dopen2(group, name, H5P_DEFAULT));
  *exists = d.valid();
  return 1;
}

// Reports the first extent, which for the one-dimensional arrays written here is the number of
// values. *count is left alone on failure.
int ov_get_property_number(hid_t group, const char* name, int* count) {
  h5_handle d = dataset_handle(H5Dopen2(group, name, H5P_DEFAULT));
  if (!d.valid()) return static_cast<int>(d.get());
  h5_handle sp = space_handle(H5Dget_space(d.get()));
  if (!sp.valid() || H5Sis_simple(sp.get()) <= 0) return ov_err_dataspace;
  int rank = 0;
  std::vector<hsize_t> dims, maxs;
  // A scalar dataspace has no first extent to report.
  if (ovp_get_dataspace_dims(sp.get(), &rank, dims, maxs) < 0 || rank < 1) return ov_err_dataspace;
  *count = static_cast<int>(dims[0]);
  return 1;
}

// Classifies by the stored type, not by what the caller hopes to read. Anything without a code of
// its own, such as a compound type or a float of 2 bytes, is reported as "other" with a successful
// result.
int ov_get_property_type(hid_t group, const char* name, int* type_code) {
  h5_handle d = dataset_handle(H5Dopen2(group, name, H5P_DEFAULT));
  if (!d.valid()) return static_cast<int>(d.get());
  h5_handle t = type_handle(H5Dget_type(d.get()));
  if (!t.valid()) return static_cast<int>(t.get());
  int code = ov_prop_type_other;
  switch (H5Tget_class(t.get())) {
    case H5T_INTEGER: {
      // Class alone does not separate int from unsigned, so the sign scheme decides. The integer
      // width is not looked at: a 64-bit signed array also gets the int code.
      H5T_sign_t sign = H5Tget_sign(t.get());
      if (sign == H5T_SGN_2) code = ov_prop_type_int;
      else if (sign == H5T_SGN_NONE) code = ov_prop_type_uint;
      break;
    }
    case H5T_FLOAT: {
      size_t size = H5Tget_size(t.get());
      if (size == 4) code = ov_prop_type_float;
      else if (size == 8) code = ov_prop_type_double;
      break;
    }
    case H5T_STRING: code = ov_prop_type_string; break;
    default: break;
  }
  *type_code = code;
  return 1;
}

// Call this before ov_read_property_string to learn how much room the texts need. Both outputs are
// set at the end, so a failure leaves them unchanged.
int ov_get_property_string_length(hid_t group, const char* name, int* count, int* string_size) {
  h5_handle d = dataset_handle(H5Dopen2(group, name, H5P_DEFAULT));
  if (!d.valid()) return static_cast<int>(d.get());
  h5_handle t = type_handle(H5Dget_type(d.get()));
  if (!t.valid()) return static_cast<int>(t.get());
  if (H5Tget_class(t.get()) != H5T_STRING) return ov_err_type_class;
  const int size = static_cast<int>(H5Tget_size(t.get()));
  h5_handle sp = space_handle(H5Dget_space(d.get()));
  // The rank must be 1 because the extents are read into a single hsize_t below; a higher rank
  // would write past it.
  if (!sp.valid() || H5Sis_simple(sp.get()) <= 0 || H5Sget_simple_extent_ndims(sp.get()) != 1)
    return ov_err_dataspace;
  hsize_t dim = 0;
  H5Sget_simple_extent_dims(sp.get(), &dim, nullptr);
  *string_size = size;
  *count = static_cast<int>(dim);
  return 1;
}

int ov_read_property_int(hid_t group, const char* name, int count, int* values) {
  return ovp_read_dataset_1d(group, name, count, H5T_INTEGER, H5T_NATIVE_INT, values);
}

int ov_read_property_float(hid_t group, const char* name, int count, float* values) {
  return ovp_read_dataset_1d(group, name, count, H5T_FLOAT, H5T_NATIVE_FLOAT, values);
}

// Float and double share the class H5T_FLOAT, so a property stored as float can be asked for here
// as well, with HDF5 widening the values.
int ov_read_property_double(hid_t group, const char* name, int count, double* values) {
  return ovp_read_dataset_1d(group, name, count, H5T_FLOAT, H5T_NATIVE_DOUBLE, values);
}

// Fills values with count slots laid end to end, each as wide as the stored string size and not as
// wide as longest. With a stored size of 8 and longest 20, the second text starts at values + 8,
// so the caller must step by *string_size.
int ov_read_property_string(hid_t group, const char* name, int count, int longest, char* values,
                            int* string_size) {
  h5_handle d = dataset_handle(H5Dopen2(group, name, H5P_DEFAULT));
  if (!d.valid()) return static_cast<int>(d.get());
  h5_handle t = type_handle(H5Dget_type(d.get()));
  if (!t.valid()) return static_cast<int>(t.get());
  if (H5Tget_class(t.get()) != H5T_STRING) return ov_err_type_class;
  // Variable-length strings are read as pointers and not as characters, which would not fit the
  // fixed slots filled here.
  if (H5Tis_variable_str(t.get()) > 0) return ov_err_type_class;
  const size_t size = H5Tget_size(t.get());
  // longest is the caller's limit per text. The sign is tested first, as a negative number cast to
  // size_t would pass as a very large limit.
  if (longest < 0 || size > static_cast<size_t>(longest)) return ov_err_dataset;
  h5_handle sp = space_handle(H5Dget_space(d.get()));
  if (!sp.valid() || H5Sis_simple(sp.get()) <= 0 || H5Sget_simple_extent_ndims(sp.get()) != 1)
    return ov_err_dataset;
  hsize_t dim = 0;
  H5Sget_simple_extent_dims(sp.get(), &dim, nullptr);
  if (count < 0 || dim != static_cast<hsize_t>(count)) return ov_err_dataset;
  // The memory type keeps the stored width and asks for null-terminated text, whatever padding the
  // file uses.
  h5_handle mt = type_handle(H5Tcopy(H5T_C_S1));
  if (!mt.valid() || H5Tset_size(mt.get(), size) < 0 || H5Tset_strpad(mt.get(), H5T_STR_NULLTERM) < 0)
    return ov_err_general;
  // The size is optional and is set before the return for an empty array, so the caller gets it in
  // that case too.
  if (string_size) *string_size = static_cast<int>(size);
  if (count == 0) return 0;
  return H5Dread(d.get(), mt.get(), H5S_ALL, H5S_ALL, H5P_DEFAULT, values);
}

}  // namespace orvid::lib
