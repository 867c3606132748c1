// The binding procedures: each trims its text inputs of trailing blanks, checks that its arrays hold what
// the counts name, calls the library function of its operation and stores the result in the error
// argument.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "orvid.h"
#include "orvid_binding_util.h"
#include "orvid_internal.h"

namespace orvid {

using namespace orvid::errordefinitions;

using namespace orvid::binding_util;

// ---- library as a whole ----

void ov_initialize(ov_err_t& error) { error = lib::ovp_initialize(); }

// The close call's outcome is not captured, so error is 0 whatever happens during shutdown. A
// caller that needs to know whether identifiers are still open has to ask
// ov_get_num_open_identifiers beforehand.
void ov_close(ov_err_t& error) {
  lib::ovp_library_close();
  error = 0;
}

// The result travels in two channels, as in the other queries here: the count is written through
// the pointer, while the return value goes to error. Test error before using count.
void ov_get_num_open_identifiers(hid_t file_id, int& count, ov_err_t& error) {
  error = lib::ov_get_num_open_identifiers(file_id, &count);
}

void ovi_close_open_identifiers(hid_t file_id, ov_err_t& error) { error = lib::ovp_close_open_identifiers(file_id); }

// ---- files and groups ----

void ov_create_file(std::string_view file_name, bool overwrite, hid_t& file_id, ov_err_t& error) {
  // A string_view need not end in a NUL, while the library takes a C string, so the trimmed copy
  // supplies the terminator. That temporary lives until the end of this full statement; splitting
  // the pointer out into a variable would leave it dangling before the call.
  error = lib::ov_create_file(trimmed(file_name).c_str(), overwrite, &file_id);
}

void ov_open_file(std::string_view file_name, bool read_only, hid_t& file_id, ov_err_t& error) {
  // Opening goes through the library's checked variant, unlike creation, which calls the function
  // of the same name. Replacing it with a plain open would change which files this binding
  // accepts.
  error = lib::ov_open_file_checked(trimmed(file_name).c_str(), read_only, &file_id);
}

void ov_close_file(hid_t file_id, ov_err_t& error) { error = lib::ov_close_file(file_id); }

void ov_get_library_version(float& version, ov_err_t& error) { error = lib::ov_get_library_version(&version); }

void ov_get_library_version_file(hid_t file_id, float& version, ov_err_t& error) {
  error = lib::ov_get_library_version_file(file_id, &version);
}

// The path is handed on relative to parent_id, and the new identifier comes back in group_id. The
// caller holds that identifier afterwards and ends its use with ov_close_group; nothing in this
// layer keeps track of it.
void ov_create_generic_group(hid_t parent_id, std::string_view path, hid_t& group_id, ov_err_t& error) {
  error = lib::ov_create_generic_group(parent_id, trimmed(path).c_str(), &group_id);
}

void ov_open_group(hid_t parent_id, std::string_view path, hid_t& group_id, ov_err_t& error) {
  error = lib::ov_open_group(parent_id, trimmed(path).c_str(), &group_id);
}

void ov_close_group(hid_t group_id, ov_err_t& error) { error = lib::ov_close_group(group_id); }

// First half of a two-call protocol: the size obtained here is what ov_get_group_absolute_path
// expects as its size argument.
void ov_get_group_absolute_path_size(hid_t group_id, int& size, ov_err_t& error) {
  error = lib::ov_get_group_absolute_path_size(group_id, &size);
}

// Copies the path through a local buffer, because the library writes characters into raw memory
// and cannot fill a std::string. On a negative result path keeps its previous content.
void ov_get_group_absolute_path(hid_t group_id, int size, std::string& path, ov_err_t& error) {
  // One byte more than size is allocated and zeroed, while the library is told only size, so a NUL
  // remains even if it fills all it was offered. A negative size is raised to 0 here, which still
  // gives a one-byte buffer instead of a huge allocation from the unsigned conversion.
  std::vector<char> buf(static_cast<size_t>(std::max(size, 0)) + 1, '\0');
  error = lib::ov_get_group_absolute_path(group_id, size, buf.data());
  // The length search stops at the first NUL or at size, whichever comes first. With size 8 and
  // the text /a/b in the buffer, it yields 4, so the padding does not end up in the string.
  if (error >= 0) path = std::string(buf.data(), strnlen(buf.data(), static_cast<size_t>(size)));
}

void ov_get_all_grp_paths_mlt_dsets(hid_t start_id, int count, int slot_length, std::vector<std::string>& paths,
                                    ov_err_t& error) {
  // The lambda adapts the argument order: the helper supplies buffer, count and slot length, while
  // the library wants the start identifier, count, slot length and then buffer. Count and slot
  // length are both int, so swapping them would compile silently. start_id is captured by
  // reference, so the callable must not be kept beyond this call.
  list_paths([&](char* b, int c, int s) { return lib::ov_get_all_grp_paths_mlt_dsets(start_id, c, s, b); }, count,
             slot_length, paths, error);
}

// ---- properties ----

void ov_create_property_group(hid_t parent_id, hid_t& group_id, ov_err_t& error) {
  error = lib::ov_create_property_group(parent_id, &group_id);
}

void ov_open_property_group(hid_t parent_id, hid_t& group_id, ov_err_t& error) {
  error = lib::ov_open_property_group(parent_id, &group_id);
}

// Writes count integers under the trimmed name. The compression value is passed on as given,
// without a range check here. The unsigned, float and double versions below follow the same steps
// and differ in element type and library function, so a change to one usually belongs in all four.
void ov_write_property_int(hid_t group_id, std::string_view name, int count, std::span<const int> values,
                           int compression, ov_err_t& error) {
  // The library receives a bare pointer and a count and cannot see how long the span is, so this
  // is the last place where a mismatch can be caught. With count 5 and a span of 4 elements the
  // procedure reports ov_err_extent and returns before the library touches the file. Extra
  // elements beyond count are simply not named in the call.
  if (short_span(values.size(), count)) {
    error = ov_err_extent;
    return;
  }
  error = lib::ov_write_property_int(group_id, trimmed(name).c_str(), count, values.data(), compression);
}

void ov_write_property_uint(hid_t group_id, std::string_view name, int count, std::span<const unsigned> values,
                            int compression, ov_err_t& error) {
  if (short_span(values.size(), count)) {
    error = ov_err_extent;
    return;
  }
  error = lib::ov_write_property_uint(group_id, trimmed(name).c_str(), count, values.data(), compression);
}

void ov_write_property_float(hid_t group_id, std::string_view name, int count, std::span<const float> values,
                             int compression, ov_err_t& error) {
  if (short_span(values.size(), count)) {
    error = ov_err_extent;
    return;
  }
  error = lib::ov_write_property_float(group_id, trimmed(name).c_str(), count, values.data(), compression);
}

void ov_write_property_double(hid_t group_id, std::string_view name, int count, std::span<const double> values,
                              int compression, ov_err_t& error) {
  if (short_span(values.size(), count)) {
    error = ov_err_extent;
    return;
  }
  error = lib::ov_write_property_double(group_id, trimmed(name).c_str(), count, values.data(), compression);
}

// Stores one text value: the count passed is the constant 1, so a list of strings cannot be
// written through this procedure. Trailing blanks of the value are dropped, which means a value
// that ends in meaningful blanks does not come back unchanged.
void ov_write_property_string(hid_t group_id, std::string_view name, std::string_view value, ov_err_t& error) {
  // The trimmed value is kept in a named variable because both its length and its characters are
  // needed in the call, and they must describe the same text. For a value of "abc" followed by two
  // blanks the length passed is 3, without the terminating NUL.
  const std::string v = trimmed(value);
  error = lib::ov_write_property_string(group_id, trimmed(name).c_str(), 1, static_cast<int>(v.size()), v.c_str());
}

void ov_does_prop_w_name_exist(hid_t group_id, std::string_view name, bool& exists, ov_err_t& error) {
  error = lib::ov_does_prop_w_name_exist(group_id, trimmed(name).c_str(), &exists);
}

void ov_get_property_number(hid_t group_id, std::string_view name, int& count, ov_err_t& error) {
  error = lib::ov_get_property_number(group_id, trimmed(name).c_str(), &count);
}

void ov_get_property_type(hid_t group_id, std::string_view name, int& type_code, ov_err_t& error) {
  error = lib::ov_get_property_type(group_id, trimmed(name).c_str(), &type_code);
}

// Supplies the two numbers needed before reading text: count and string_size correspond to the
// count and longest arguments of ov_read_property_string.
void ov_get_property_string_length(hid_t group_id, std::string_view name, int& count, int& string_size,
                                   ov_err_t& error) {
  error = lib::ov_get_property_string_length(group_id, trimmed(name).c_str(), &count, &string_size);
}

void ov_read_property_int(hid_t group_id, std::string_view name, int count, std::span<int> values,
                          ov_err_t& error) {
  // For a read this check guards the caller's memory: the library would write count elements
  // through the pointer, past the end of a shorter span. On the early return the span is left as
  // it was.
  if (short_span(values.size(), count)) {
    error = ov_err_extent;
    return;
  }
  error = lib::ov_read_property_int(group_id, trimmed(name).c_str(), count, values.data());
}

void ov_read_property_float(hid_t group_id, std::string_view name, int count, std::span<float> values,
                            ov_err_t& error) {
  if (short_span(values.size(), count)) {
    error = ov_err_extent;
    return;
  }
  error = lib::ov_read_property_float(group_id, trimmed(name).c_str(), count, values.data());
}

void ov_read_property_double(hid_t group_id, std::string_view name, int count, std::span<double> values,
                             ov_err_t& error) {
  if (short_span(values.size(), count)) {
    error = ov_err_extent;
    return;
  }
  error = lib::ov_read_property_double(group_id, trimmed(name).c_str(), count, values.data());
}

// Reads all strings into one flat block of equal-width slots and then cuts the block into separate
// strings. The slot width used for cutting is the one the library reports in size, not the longest
// value that the caller passed.
void ov_read_property_string(hid_t group_id, std::string_view name, int count, int longest,
                             std::vector<std::string>& values, ov_err_t& error) {
  const size_t slots = static_cast<size_t>(std::max(count, 0));
  // The block holds count slots of longest bytes plus one spare, so 3 strings with longest 10 take
  // 31 bytes. Raising count to at least 0 and longest to at least 1 affects only the allocation;
  // the library still receives the original numbers and can reject them.
  std::vector<char> buf(slots * static_cast<size_t>(std::max(longest, 1)) + 1, '\0');
  int size = 0;
  error = lib::ov_read_property_string(group_id, trimmed(name).c_str(), count, longest, buf.data(), &size);
  // Cutting happens only on success, so values keeps its old content after an error. A reported
  // size of 0 is raised to 1 so that the slot width stays positive.
  if (error >= 0) values = split_slots(buf, count, std::max(size, 1));
}

// ---- coordinates and calendar ----

void ov_create_coordinate_group(hid_t parent_id, hid_t& group_id, ov_err_t& error) {
  error = lib::ov_create_coordinate_group(parent_id, &group_id);
}

void ov_open_coordinate_group(hid_t parent_id, hid_t& group_id, ov_err_t& error) {
  error = lib::ov_open_coordinate_group(parent_id, &group_id);
}

// These setters pass the code or number straight through, with no check of its range or of its fit
// with other settings in the group. Whatever the library returns is the caller's sole indication
// of a rejected value.
void ov_set_horiz_datum(hid_t g, int v, ov_err_t& e) { e = lib::ov_set_horiz_datum(g, v); }
void ov_set_horiz_units(hid_t g, int v, ov_err_t& e) { e = lib::ov_set_horiz_units(g, v); }
void ov_set_vert_datum(hid_t g, int v, ov_err_t& e) { e = lib::ov_set_vert_datum(g, v); }
void ov_set_vert_units(hid_t g, int v, ov_err_t& e) { e = lib::ov_set_vert_units(g, v); }
void ov_set_lat(hid_t g, int v, ov_err_t& e) { e = lib::ov_set_lat(g, v); }
void ov_set_lon(hid_t g, int v, ov_err_t& e) { e = lib::ov_set_lon(g, v); }
void ov_set_utm_zone(hid_t g, int v, ov_err_t& e) { e = lib::ov_set_utm_zone(g, v); }
void ov_set_spc_zone(hid_t g, int v, ov_err_t& e) { e = lib::ov_set_spc_zone(g, v); }
void ov_set_hpgn_area(hid_t g, int v, ov_err_t& e) { e = lib::ov_set_hpgn_area(g, v); }
void ov_set_ellipse(hid_t g, int v, ov_err_t& e) { e = lib::ov_set_ellipse(g, v); }
// From here the value is a double rather than an int; a caller that passes an integer variable
// gets it converted silently.
void ov_set_cpp_lat(hid_t g, double v, ov_err_t& e) { e = lib::ov_set_cpp_lat(g, v); }
void ov_set_cpp_lon(hid_t g, double v, ov_err_t& e) { e = lib::ov_set_cpp_lon(g, v); }
void ov_set_major_r(hid_t g, double v, ov_err_t& e) { e = lib::ov_set_major_r(g, v); }
void ov_set_minor_r(hid_t g, double v, ov_err_t& e) { e = lib::ov_set_minor_r(g, v); }
// The getters mirror the setters one for one, with the value returned through a reference. Since
// the result code is separate, a value should be used only after e has been tested.
void ov_get_horiz_datum(hid_t g, int& v, ov_err_t& e) { e = lib::ov_get_horiz_datum(g, &v); }
void ov_get_horiz_units(hid_t g, int& v, ov_err_t& e) { e = lib::ov_get_horiz_units(g, &v); }
void ov_get_vert_datum(hid_t g, int& v, ov_err_t& e) { e = lib::ov_get_vert_datum(g, &v); }
void ov_get_vert_units(hid_t g, int& v, ov_err_t& e) { e = lib::ov_get_vert_units(g, &v); }
void ov_get_lat(hid_t g, int& v, ov_err_t& e) { e = lib::ov_get_lat(g, &v); }
void ov_get_lon(hid_t g, int& v, ov_err_t& e) { e = lib::ov_get_lon(g, &v); }
void ov_get_utm_zone(hid_t g, int& v, ov_err_t& e) { e = lib::ov_get_utm_zone(g, &v); }
void ov_get_spc_zone(hid_t g, int& v, ov_err_t& e) { e = lib::ov_get_spc_zone(g, &v); }
void ov_get_hpgn_area(hid_t g, int& v, ov_err_t& e) { e = lib::ov_get_hpgn_area(g, &v); }
void ov_get_ellipse(hid_t g, int& v, ov_err_t& e) { e = lib::ov_get_ellipse(g, &v); }
// The double getters need a variable of exactly that type, because a non-const reference does not
// convert; an int argument is refused at compile time, unlike with the matching setters.
void ov_get_cpp_lat(hid_t g, double& v, ov_err_t& e) { e = lib::ov_get_cpp_lat(g, &v); }
void ov_get_cpp_lon(hid_t g, double& v, ov_err_t& e) { e = lib::ov_get_cpp_lon(g, &v); }
void ov_get_major_r(hid_t g, double& v, ov_err_t& e) { e = lib::ov_get_major_r(g, &v); }
void ov_get_minor_r(hid_t g, double& v, ov_err_t& e) { e = lib::ov_get_minor_r(g, &v); }

void ov_get_coord_version(hid_t group_id, int& version, ov_err_t& error) {
  error = lib::ov_get_coord_version(group_id, &version);
}

void ov_get_wkt_string_size(hid_t group_id, int& length, ov_err_t& error) {
  error = lib::ov_get_wkt_string_size(group_id, &length);
}

// Does the size query and the read in one call, so the caller need not know the length in advance.
// An error from either step is passed on unchanged and leaves text as it was.
void ov_get_wkt(hid_t group_id, std::string& text, ov_err_t& error) {
  int length = 0;
  int r = lib::ov_get_wkt_string_size(group_id, &length);
  if (r < 0) {
    error = r;
    return;
  }
  // The buffer is one byte longer than the reported length, and the library is told the full
  // buffer size, so a length of 120 gives 121 bytes on both sides. Keep the two in step if the
  // margin is changed.
  std::vector<char> buf(static_cast<size_t>(length) + 1, '\0');
  error = lib::ov_get_wkt(group_id, buf.data(), static_cast<int>(buf.size()));
  // Assigning from a char pointer copies up to the first NUL, so unused bytes at the end of the
  // buffer are left out of text.
  if (error >= 0) text = buf.data();
}

void ov_calendar_to_julian(int era, int year, int month, int day, int hour, int minute, int second,
                           double& julian, ov_err_t& error) {
  error = lib::ov_calendar_to_julian(era, year, month, day, hour, minute, second, &julian);
}

// The inverse of ov_calendar_to_julian: the seven calendar parts are outputs and come first, and
// julian is the input. The order of the parts is the same in both, so results can be fed back to
// the other procedure as they stand.
void ov_julian_to_calendar(int& era, int& year, int& month, int& day, int& hour, int& minute, int& second,
                           double julian, ov_err_t& error) {
  error = lib::ov_julian_to_calendar(&era, &year, &month, &day, &hour, &minute, &second, julian);
}

// ---- dataset groups ----

void ov_setup_to_write_datasets(std::string_view file_name, std::string_view mult_datasets_path,
                                std::string_view path, std::string_view guid, int open_option, hid_t& file_id,
                                hid_t& group_id, ov_err_t& error) {
  // The four trimmed copies are all alive until the call returns, so the pointers are valid
  // together. Success yields two identifiers, one for the file and one for the group, and the
  // caller has to close both.
  error = lib::ov_setup_to_write_datasets(trimmed(file_name).c_str(), trimmed(mult_datasets_path).c_str(),
                                          trimmed(path).c_str(), trimmed(guid).c_str(), open_option, &file_id,
                                          &group_id);
}

void ov_create_multi_datasets_group(hid_t parent_id, std::string_view path, std::string_view guid,
                                    hid_t& group_id, ov_err_t& error) {
  error = lib::ov_create_multi_datasets_group(parent_id, trimmed(path).c_str(), trimmed(guid).c_str(), &group_id);
}

// The count and longest values found from start_id are meant for the count and slot_length
// arguments of ov_get_all_grp_paths_mlt_dsets. Use the same start_id in both calls, or the sizes
// describe a different part of the file.
void ov_get_grp_pths_sz_mlt_dsets(hid_t start_id, int& count, int& longest, ov_err_t& error) {
  error = lib::ov_get_grp_pths_sz_mlt_dsets(start_id, &count, &longest);
}

void ov_get_datasets_sdo_guid(hid_t group_id, std::string& guid, ov_err_t& error) {
  // The fixed buffer starts as zeros and its true size goes along with it, so changing the array
  // length also updates the limit given to the library. The guid argument is assigned only when
  // the result is not negative.
  char buf[38] = {0};
  error = lib::ov_get_datasets_sdo_guid(group_id, buf, static_cast<int>(sizeof buf));
  if (error >= 0) guid = buf;
}

void ov_open_multi_datasets_group(hid_t mesh_or_grid_id, hid_t& group_id, ov_err_t& error) {
  error = lib::ov_open_multi_datasets_group(mesh_or_grid_id, &group_id);
}

void ov_create_scalar_dataset(hid_t parent_id, std::string_view path, std::string_view units,
                              std::string_view time_units, int compression, hid_t& dataset_id, ov_err_t& error) {
  error = lib::ov_create_scalar_dataset(parent_id, trimmed(path).c_str(), trimmed(units).c_str(),
                                        trimmed(time_units).c_str(), compression, &dataset_id);
}

void ov_create_vector_dataset(hid_t parent_id, std::string_view path, std::string_view units,
                              std::string_view time_units, int compression, hid_t& dataset_id, ov_err_t& error) {
  error = lib::ov_create_vector_dataset(parent_id, trimmed(path).c_str(), trimmed(units).c_str(),
                                        trimmed(time_units).c_str(), compression, &dataset_id);
}

// Takes a fill_value that ov_create_scalar_dataset does not have, placed between the time units
// and the compression. Because float and int convert to each other silently, exchanging fill_value
// and compression would compile.
void ov_create_scalar_dset_extndbl(hid_t parent_id, std::string_view path, std::string_view units,
                                   std::string_view time_units, float fill_value, int compression,
                                   hid_t& dataset_id, ov_err_t& error) {
  error = lib::ov_create_scalar_dset_extndbl(parent_id, trimmed(path).c_str(), trimmed(units).c_str(),
                                             trimmed(time_units).c_str(), fill_value, compression, &dataset_id);
}

// Has the same effect as ov_write_reftime, since both call the same library function; the two
// names must stay in agreement. The reading pair, ov_get_dataset_reftime and ov_read_reftime, is
// tied together in the same way.
void ov_dataset_reftime(hid_t dataset_id, double julian, ov_err_t& error) {
  error = lib::ov_write_reftime(dataset_id, julian);
}

void ov_write_reftime(hid_t dataset_id, double julian, ov_err_t& error) {
  error = lib::ov_write_reftime(dataset_id, julian);
}

void ov_get_dataset_reftime(hid_t dataset_id, double& julian, ov_err_t& error) {
  error = lib::ov_read_reftime(dataset_id, &julian);
}

void ov_read_reftime(hid_t dataset_id, double& julian, ov_err_t& error) {
  error = lib::ov_read_reftime(dataset_id, &julian);
}

void ov_use_reftime(hid_t dataset_id, bool& flag, ov_err_t& error) { error = lib::ov_use_reftime(dataset_id, &flag); }

void ov_scalar_data_location(hid_t dataset_id, int code, ov_err_t& error) {
  error = lib::ov_scalar_data_location(dataset_id, code);
}

void ov_vector_2d_data_locs(hid_t dataset_id, int code_i, int code_j, ov_err_t& error) {
  error = lib::ov_vector_2d_data_locs(dataset_id, code_i, code_j);
}

void ov_vector_3d_data_locs(hid_t dataset_id, int code_i, int code_j, int code_k, ov_err_t& error) {
  error = lib::ov_vector_3d_data_locs(dataset_id, code_i, code_j, code_k);
}

void ov_get_scalar_data_loc(hid_t dataset_id, int& code, ov_err_t& error) {
  error = lib::ov_get_scalar_data_loc(dataset_id, &code);
}

void ov_get_vector_2d_data_locs(hid_t dataset_id, int& code_i, int& code_j, ov_err_t& error) {
  error = lib::ov_get_vector_2d_data_locs(dataset_id, &code_i, &code_j);
}

void ov_get_vector_3d_data_locs(hid_t dataset_id, int& code_i, int& code_j, int& code_k, ov_err_t& error) {
  error = lib::ov_get_vector_3d_data_locs(dataset_id, &code_i, &code_j, &code_k);
}

// Takes no flag argument: calling it is the whole statement, and there is no value with which to
// switch the setting back. ov_are_vectors_in_local_coords reads the state as an int, not a bool.
void ov_vectors_in_local_coords(hid_t dataset_id, ov_err_t& error) {
  error = lib::ov_vectors_in_local_coords(dataset_id);
}

void ov_are_vectors_in_local_coords(hid_t dataset_id, int& flag, ov_err_t& error) {
  error = lib::ov_are_vectors_in_local_coords(dataset_id, &flag);
}

// ---- writing dataset time steps ----

void ov_write_scalar_timestep(hid_t dataset_id, double time, int n, std::span<const float> values,
                              ov_err_t& error) {
  if (short_span(values.size(), n)) {
    error = ov_err_extent;
    return;
  }
  error = lib::ov_write_scalar_timestep(dataset_id, time, n, values.data());
}

// The minimum and maximum come from the caller and are not compared with values here, so wrong
// limits are passed on just like right ones.
void ov_write_scalar_ts_min_max(hid_t dataset_id, double time, int n, std::span<const float> values, float min,
                                float max, ov_err_t& error) {
  if (short_span(values.size(), n)) {
    error = ov_err_extent;
    return;
  }
  error = lib::ov_write_scalar_ts_min_max(dataset_id, time, n, values.data(), min, max);
}

// Begins a time step that is to be written in pieces. No values pass through this call, so the
// caller must already know min and max. The step number it returns is what
// ov_write_scalar_timestep_portion needs, so this call has to come first.
void ov_initialize_scalar_timestep(hid_t dataset_id, double time, int n, float min, float max, int& step,
                                   ov_err_t& error) {
  error = lib::ov_initialize_scalar_timestep(dataset_id, time, n, min, max, &step);
}

void ov_write_scalar_timestep_portion(hid_t dataset_id, int step, int count, int first_index,
                                      std::span<const float> values, ov_err_t& error) {
  // The span holds just this piece, so its length is tested against count alone; first_index says
  // where the piece goes within the step, not where to start in the span. A piece of 50 values
  // needs 50 elements whatever its first_index. The index is passed on without any shift of its
  // base.
  if (short_span(values.size(), count)) {
    error = ov_err_extent;
    return;
  }
  error = lib::ov_write_scalar_timestep_portion(dataset_id, step, count, first_index, values.data());
}

void ov_write_vector_timestep(hid_t dataset_id, double time, int n, int k, std::span<const float> values,
                              ov_err_t& error) {
  // A vector step has k components for each of n places, so both counts take part in the test: n
  // 100 and k 2 call for 200 floats. Testing n alone would let the library read past the end of
  // the span.
  if (short_span(values.size(), n, k)) {
    error = ov_err_extent;
    return;
  }
  error = lib::ov_write_vector_timestep(dataset_id, time, n, k, values.data());
}

void ov_write_vector_ts_min_max(hid_t dataset_id, double time, int n, int k, std::span<const float> values,
                                float min, float max, ov_err_t& error) {
  if (short_span(values.size(), n, k)) {
    error = ov_err_extent;
    return;
  }
  error = lib::ov_write_vector_ts_min_max(dataset_id, time, n, k, values.data(), min, max);
}

void ov_initialize_vector_timestep(hid_t dataset_id, double time, int n, int k, float min, float max, int& step,
                                   ov_err_t& error) {
  error = lib::ov_initialize_vector_timestep(dataset_id, time, n, k, min, max, &step);
}

void ov_write_vector_timestep_portion(hid_t dataset_id, int step, int count, int components, int first_index,
                                      int first_component, std::span<const float> values, ov_err_t& error) {
  // The piece is a block of count by components, so 10 places with 2 components need 20 floats.
  // The two starting positions locate the block in the step and do not enlarge the span that is
  // required.
  if (short_span(values.size(), count, components)) {
    error = ov_err_extent;
    return;
  }
  error = lib::ov_write_vector_timestep_portion(dataset_id, step, count, components, first_index, first_component,
                                                values.data());
}

void ov_initialize_activity_timestep(hid_t dataset_id, int n, int& step, ov_err_t& error) {
  error = lib::ov_initialize_activity_timestep(dataset_id, n, &step);
}

// Flags go out as bytes without conversion, whereas the reading procedures deliver them as ints.
// The same array therefore cannot be used for both directions.
void ov_write_activity_timestep(hid_t dataset_id, int n, std::span<const unsigned char> flags, ov_err_t& error) {
  if (short_span(flags.size(), n)) {
    error = ov_err_extent;
    return;
  }
  error = lib::ov_write_activity_timestep(dataset_id, n, flags.data());
}

void ov_write_activity_timestep_portion(hid_t dataset_id, int step, int count, int first_index,
                                        std::span<const unsigned char> flags, ov_err_t& error) {
  if (short_span(flags.size(), count)) {
    error = ov_err_extent;
    return;
  }
  error = lib::ov_write_activity_timestep_portion(dataset_id, step, count, first_index, flags.data());
}

void ov_set_dataset_timestep_min_max(hid_t dataset_id, int step, float min, float max, ov_err_t& error) {
  error = lib::ov_set_dataset_timestep_min_max(dataset_id, step, min, max);
}

// Replaces scattered values of an existing step. The two arrays run in parallel, one index for
// each new value, so both must hold count elements; the test covers both before anything is
// written.
void ov_change_scalar_values_timestep_float(hid_t dataset_id, int step, int count, std::span<const int> indices,
                                            std::span<const float> values, ov_err_t& error) {
  if (short_span(indices.size(), count) || short_span(values.size(), count)) {
    error = ov_err_extent;
    return;
  }
  error = lib::ov_change_scalar_values_timestep_float(dataset_id, step, count, indices.data(), values.data());
}

void ov_extend_scalar_dataset(hid_t dataset_id, int n, ov_err_t& error) {
  error = lib::ov_extend_scalar_dataset(dataset_id, n);
}

void ov_set_dataset_num_times(hid_t dataset_id, int num_times, ov_err_t& error) {
  error = lib::ov_set_dataset_num_times(dataset_id, num_times);
}

// ---- reading datasets ----

void ov_scalar_dataset_group_id(hid_t parent_id, hid_t& group_id, ov_err_t& error) {
  error = lib::ov_scalar_dataset_group_id(parent_id, &group_id);
}

void ov_vector_dataset_group_id(hid_t parent_id, hid_t& group_id, ov_err_t& error) {
  error = lib::ov_vector_dataset_group_id(parent_id, &group_id);
}

void ov_get_scalar_datasets_info(hid_t start_id, int& count, int& longest, ov_err_t& error) {
  error = lib::ov_get_scalar_datasets_info(start_id, &count, &longest);
}

void ov_get_scalar_dataset_paths(hid_t start_id, int count, int slot_length, std::vector<std::string>& paths,
                                 ov_err_t& error) {
  list_paths([&](char* b, int c, int s) { return lib::ov_get_scalar_dataset_paths(start_id, c, s, b); }, count,
             slot_length, paths, error);
}

void ov_get_vector_datasets_info(hid_t start_id, int& count, int& longest, ov_err_t& error) {
  error = lib::ov_get_vector_datasets_info(start_id, &count, &longest);
}

void ov_get_vector_dataset_paths(hid_t start_id, int count, int slot_length, std::vector<std::string>& paths,
                                 ov_err_t& error) {
  list_paths([&](char* b, int c, int s) { return lib::ov_get_vector_dataset_paths(start_id, c, s, b); }, count,
             slot_length, paths, error);
}

void ov_get_dataset_num_times(hid_t dataset_id, int& num_times, ov_err_t& error) {
  error = lib::ov_get_dataset_num_times(dataset_id, &num_times);
}

void ov_get_dataset_numvals(hid_t dataset_id, int& n, ov_err_t& error) {
  error = lib::ov_get_dataset_numvals(dataset_id, &n);
}

void ov_get_dataset_numcomponents(hid_t dataset_id, int& k, ov_err_t& error) {
  error = lib::ov_get_dataset_numcomponents(dataset_id, &k);
}

void ov_get_dataset_numactive(hid_t dataset_id, int& n, ov_err_t& error) {
  error = lib::ov_get_dataset_numactive(dataset_id, &n);
}

// Uses a zeroed buffer of 26 bytes and tells the library that size, so the space for the units
// text is set here and not by the caller. units changes only on success.
void ov_get_dataset_time_units(hid_t dataset_id, std::string& units, ov_err_t& error) {
  char buf[26] = {0};
  error = lib::ov_get_dataset_time_units(dataset_id, buf, static_cast<int>(sizeof buf));
  if (error >= 0) units = buf;
}

// The count is the caller's and is not compared with the number of steps in the dataset;
// ov_get_dataset_num_times provides that number. The same holds for the minimum and maximum arrays
// below.
void ov_get_dataset_times(hid_t dataset_id, int count, std::span<double> times, ov_err_t& error) {
  if (short_span(times.size(), count)) {
    error = ov_err_extent;
    return;
  }
  error = lib::ov_get_dataset_times(dataset_id, count, times.data());
}

void ov_get_dataset_mins(hid_t dataset_id, int count, std::span<float> mins, ov_err_t& error) {
  if (short_span(mins.size(), count)) {
    error = ov_err_extent;
    return;
  }
  error = lib::ov_get_dataset_mins(dataset_id, count, mins.data());
}

void ov_get_dataset_maxs(hid_t dataset_id, int count, std::span<float> maxs, ov_err_t& error) {
  if (short_span(maxs.size(), count)) {
    error = ov_err_extent;
    return;
  }
  error = lib::ov_get_dataset_maxs(dataset_id, count, maxs.data());
}

void ov_read_scalar_values_timestep(hid_t dataset_id, int step, int n, std::span<float> values, ov_err_t& error) {
  if (short_span(values.size(), n)) {
    error = ov_err_extent;
    return;
  }
  error = lib::ov_read_scalar_values_timestep(dataset_id, step, n, values.data());
}

void ov_read_vector_values_timestep(hid_t dataset_id, int step, int n, int k, std::span<float> values,
                                    ov_err_t& error) {
  if (short_span(values.size(), n, k)) {
    error = ov_err_extent;
    return;
  }
  error = lib::ov_read_vector_values_timestep(dataset_id, step, n, k, values.data());
}

// Follows a single index through time, so the array is sized by steps rather than by the number of
// values in a step. With first_step given and steps 12, the span needs 12 floats.
void ov_read_scalar_values_at_index(hid_t dataset_id, int index, int first_step, int steps,
                                    std::span<float> values, ov_err_t& error) {
  if (short_span(values.size(), steps)) {
    error = ov_err_extent;
    return;
  }
  error = lib::ov_read_scalar_values_at_index(dataset_id, index, first_step, steps, values.data());
}

void ov_read_vector_values_at_index(hid_t dataset_id, int index, int first_step, int steps, int k,
                                    std::span<float> values, ov_err_t& error) {
  if (short_span(values.size(), steps, k)) {
    error = ov_err_extent;
    return;
  }
  error = lib::ov_read_vector_values_at_index(dataset_id, index, first_step, steps, k, values.data());
}

// The two arrays have different sizes: indices needs count entries, values needs count times
// steps. For 4 indices over 10 steps that is 4 ints and 40 floats.
void ov_read_scalar_values_at_indices_float(hid_t dataset_id, int count, std::span<const int> indices,
                                            int first_step, int steps, std::span<float> values, ov_err_t& error) {
  if (short_span(indices.size(), count) || short_span(values.size(), count, steps)) {
    error = ov_err_extent;
    return;
  }
  error = lib::ov_read_scalar_values_at_indices_float(dataset_id, count, indices.data(), first_step, steps,
                                                      values.data());
}

void ov_read_activity_timestep(hid_t dataset_id, int step, int n, std::span<int> flags, ov_err_t& error) {
  if (short_span(flags.size(), n)) {
    error = ov_err_extent;
    return;
  }
  // The library delivers bytes but the caller's array holds ints, so a temporary of n bytes stands
  // between them; passing the int array directly would pack four flags into each element on common
  // platforms. A negative n gives an empty buffer while the library still sees the original
  // number.
  std::vector<unsigned char> bytes(static_cast<size_t>(std::max(n, 0)));
  error = lib::ov_read_activity_timestep(dataset_id, step, n, bytes.data());
  // The bytes are reduced to 0 or 1, so 0, 1 and 255 become 0, 1 and 1. The loop runs over the
  // temporary's length, which leaves any elements of flags beyond n untouched, and after an error
  // it does not run at all.
  if (error >= 0)
    for (size_t i = 0; i < bytes.size(); ++i) flags[i] = bytes[i] != 0 ? 1 : 0;
}

// The same conversion from bytes to ints as in ov_read_activity_timestep, but along time for one
// index, so steps sets the length of both the temporary and the flags written.
void ov_read_active_vals_at_index(hid_t dataset_id, int index, int first_step, int steps, std::span<int> flags,
                                  ov_err_t& error) {
  if (short_span(flags.size(), steps)) {
    error = ov_err_extent;
    return;
  }
  std::vector<unsigned char> bytes(static_cast<size_t>(std::max(steps, 0)));
  error = lib::ov_read_active_vals_at_index(dataset_id, index, first_step, steps, bytes.data());
  if (error >= 0)
    for (size_t i = 0; i < bytes.size(); ++i) flags[i] = bytes[i] != 0 ? 1 : 0;
}

}  // namespace orvid
