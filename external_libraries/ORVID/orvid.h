// The binding procedures through which the model calls the ORVID library: one per operation, the
// operation's arguments in order, and the error argument last.
//
// - The error argument (ov_err_t, 64-bit) receives the library function's result unchanged: 0 or more is
//   success (operations that open or create an object give its identifier), a negative value is a code of
//   orvid::errordefinitions or HDF5's own negative value. Callers test it for a negative value.
// - Text inputs are used without their trailing blanks (leading blanks count; an all-blank text is empty).
// - Text outputs are std::string holding the text up to its NUL; where the caller gives a size or slot
//   length the text is limited to it as the operation says.
// - Arrays are spans: an input span must hold at least the elements the counts name, an output span must
//   have room for them; a span that is too small gives -4301 and nothing is read or written.
// - Identifiers (hid_t) handed out are the caller's to close (ov_close_group, ov_close_file). After any
//   call the library itself holds no HDF5 identifier open.
// - A reader opens the file with orviddefs::readonly, a writer with orviddefs::readwrite and, when that
//   fails, creates it with orviddefs::readwrite as the overwrite flag (only when no such file exists).
#pragma once

#include <hdf5.h>

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "orvid_defs.h"
#include "orvid_xsect_table.h"

namespace orvid {

// ---- library as a whole ----
void ov_initialize(ov_err_t& error);
// Shuts HDF5 down, which closes every identifier still open.
void ov_close(ov_err_t& error);
// The library keeps no HDF5 identifier open between calls, so what is counted here was left open
// by callers. Every call replaces error with its own result, so test it before the next call, or a
// later success hides an earlier failure. Keep it in an ov_err_t: an int would drop the upper half
// of a 64-bit identifier returned as success.
void ov_get_num_open_identifiers(hid_t file_id, int& count, ov_err_t& error);
void ovi_close_open_identifiers(hid_t file_id, ov_err_t& error);

// ---- files and groups ----
void ov_create_file(std::string_view file_name, bool overwrite, hid_t& file_id, ov_err_t& error);
// A negative error is part of the normal course for a writer: it is the sign to go on to
// ov_create_file. On success the identifier comes back twice, in file_id and as the non-negative
// error.
void ov_open_file(std::string_view file_name, bool read_only, hid_t& file_id, ov_err_t& error);
// The identifier is passed by value, so the caller's variable still holds the old number after the
// close and must not be used again. HDF5 by default keeps a file open on disk while objects in it
// are open, so close groups and datasets first.
void ov_close_file(hid_t file_id, ov_err_t& error);
// This form takes no file and the next one takes file_id: the two numbers can differ for a file
// written elsewhere. Compare versions by order and not by equality, since most decimal fractions
// have no exact float.
void ov_get_library_version(float& version, ov_err_t& error);
void ov_get_library_version_file(hid_t file_id, float& version, ov_err_t& error);
void ov_create_generic_group(hid_t parent_id, std::string_view path, hid_t& group_id, ov_err_t& error);
void ov_open_group(hid_t parent_id, std::string_view path, hid_t& group_id, ov_err_t& error);
// Closes dataset identifiers too: a dataset here is a group, and bench_wave_datasets closes each
// one with this call before it closes the file.
void ov_close_group(hid_t group_id, ov_err_t& error);
// Ask for the size first and pass it on unchanged to ov_get_group_absolute_path, which keeps at
// most size - 1 characters: with size 12 a path longer than 11 characters is cut.
void ov_get_group_absolute_path_size(hid_t group_id, int& size, ov_err_t& error);
// path: the absolute path without its leading '/', at most size - 1 characters.
void ov_get_group_absolute_path(hid_t group_id, int size, std::string& path, ov_err_t& error);
// paths: count entries, each at most slot_length - 1 characters (empty where nothing was stored).
void ov_get_all_grp_paths_mlt_dsets(hid_t start_id, int count, int slot_length, std::vector<std::string>& paths,
                                    ov_err_t& error);

// ---- properties ----
void ov_create_property_group(hid_t parent_id, hid_t& group_id, ov_err_t& error);
void ov_open_property_group(hid_t parent_id, hid_t& group_id, ov_err_t& error);
// The span may hold more than count values but not fewer: count 5 with a span of 4 gives -4301 and
// writes nothing. The same holds for the other numeric property writers.
void ov_write_property_int(hid_t group_id, std::string_view name, int count, std::span<const int> values,
                           int compression, ov_err_t& error);
void ov_write_property_uint(hid_t group_id, std::string_view name, int count, std::span<const unsigned> values,
                            int compression, ov_err_t& error);
void ov_write_property_float(hid_t group_id, std::string_view name, int count, std::span<const float> values,
                             int compression, ov_err_t& error);
void ov_write_property_double(hid_t group_id, std::string_view name, int count, std::span<const double> values,
                              int compression, ov_err_t& error);
// Takes a single text and no count, unlike the numeric writers. Trailing blanks are dropped before
// it is stored, so a value that ends in blanks does not read back as it was given.
void ov_write_property_string(hid_t group_id, std::string_view name, std::string_view value, ov_err_t& error);
// Absence is reported through exists and not through error, so look at error first: exists has a
// meaning only when the call itself succeeded.
void ov_does_prop_w_name_exist(hid_t group_id, std::string_view name, bool& exists, ov_err_t& error);
// Gives the count to size the buffer for the typed readers below. Together with
// ov_get_property_type it settles which reader to call: code 2 with count 3, for example, means
// ov_read_property_float into at least 3 floats.
void ov_get_property_number(hid_t group_id, std::string_view name, int& count, ov_err_t& error);
// Type codes: 1 integer, 2 float, 3 double, 4 string, 5 unsigned integer, 11 anything else.
void ov_get_property_type(hid_t group_id, std::string_view name, int& type_code, ov_err_t& error);
// Supplies both numbers that ov_read_property_string asks for. The limit passed there counts the
// closing NUL, so a stored text of 5 characters needs a longest of 6.
void ov_get_property_string_length(hid_t group_id, std::string_view name, int& count, int& string_size,
                                   ov_err_t& error);
// The caller sizes values before the call. The span cannot grow, and one shorter than count gives
// -4301 with its contents untouched.
void ov_read_property_int(hid_t group_id, std::string_view name, int count, std::span<int> values,
                          ov_err_t& error);
void ov_read_property_float(hid_t group_id, std::string_view name, int count, std::span<float> values,
                            ov_err_t& error);
void ov_read_property_double(hid_t group_id, std::string_view name, int count, std::span<double> values,
                             ov_err_t& error);
// longest: the longest stored string size (NUL included) the caller accepts; values gets count strings.
void ov_read_property_string(hid_t group_id, std::string_view name, int count, int longest,
                             std::vector<std::string>& values, ov_err_t& error);

// ---- coordinates and calendar ----
void ov_create_coordinate_group(hid_t parent_id, hid_t& group_id, ov_err_t& error);
// The identifier from here or from ov_create_coordinate_group is what the setters and getters
// below take as group_id. It is the caller's to close with ov_close_group.
void ov_open_coordinate_group(hid_t parent_id, hid_t& group_id, ov_err_t& error);
void ov_set_horiz_datum(hid_t group_id, int value, ov_err_t& error);
void ov_set_horiz_units(hid_t group_id, int value, ov_err_t& error);
void ov_set_vert_datum(hid_t group_id, int value, ov_err_t& error);
void ov_set_vert_units(hid_t group_id, int value, ov_err_t& error);
void ov_set_lat(hid_t group_id, int value, ov_err_t& error);
void ov_set_lon(hid_t group_id, int value, ov_err_t& error);
void ov_set_utm_zone(hid_t group_id, int value, ov_err_t& error);
void ov_set_spc_zone(hid_t group_id, int value, ov_err_t& error);
void ov_set_hpgn_area(hid_t group_id, int value, ov_err_t& error);
void ov_set_ellipse(hid_t group_id, int value, ov_err_t& error);
// From here to ov_set_minor_r the values are doubles, where the setters above take integer codes.
// C++ converts silently between the two, so a fraction passed to one of the integer setters is cut
// off without an error.
void ov_set_cpp_lat(hid_t group_id, double value, ov_err_t& error);
void ov_set_cpp_lon(hid_t group_id, double value, ov_err_t& error);
void ov_set_major_r(hid_t group_id, double value, ov_err_t& error);
void ov_set_minor_r(hid_t group_id, double value, ov_err_t& error);
void ov_get_horiz_datum(hid_t group_id, int& value, ov_err_t& error);
void ov_get_horiz_units(hid_t group_id, int& value, ov_err_t& error);
void ov_get_vert_datum(hid_t group_id, int& value, ov_err_t& error);
void ov_get_vert_units(hid_t group_id, int& value, ov_err_t& error);
void ov_get_lat(hid_t group_id, int& value, ov_err_t& error);
void ov_get_lon(hid_t group_id, int& value, ov_err_t& error);
void ov_get_utm_zone(hid_t group_id, int& value, ov_err_t& error);
void ov_get_spc_zone(hid_t group_id, int& value, ov_err_t& error);
void ov_get_hpgn_area(hid_t group_id, int& value, ov_err_t& error);
void ov_get_ellipse(hid_t group_id, int& value, ov_err_t& error);
void ov_get_cpp_lat(hid_t group_id, double& value, ov_err_t& error);
void ov_get_cpp_lon(hid_t group_id, double& value, ov_err_t& error);
void ov_get_major_r(hid_t group_id, double& value, ov_err_t& error);
void ov_get_minor_r(hid_t group_id, double& value, ov_err_t& error);
void ov_get_coord_version(hid_t group_id, int& version, ov_err_t& error);
// The length is for information: ov_get_wkt fills a std::string and takes no size, so nothing has
// to be allocated from it.
void ov_get_wkt_string_size(hid_t group_id, int& length, ov_err_t& error);
void ov_get_wkt(hid_t group_id, std::string& text, ov_err_t& error);
// era: input non-zero = common era; output 1 = common era, 0 = before it. Julian days start at noon.
void ov_calendar_to_julian(int era, int year, int month, int day, int hour, int minute, int second,
                           double& julian, ov_err_t& error);
// The input julian comes after the seven outputs. Days start at noon, so a whole number is 12:00,
// a fraction of .25 is 18:00 and .5 is the following midnight. The second is an int, so fractions
// of a second do not come back.
void ov_julian_to_calendar(int& era, int& year, int& month, int& day, int& hour, int& minute, int& second,
                           double julian, ov_err_t& error);

// ---- dataset groups ----
void ov_setup_to_write_datasets(std::string_view file_name, std::string_view mult_datasets_path,
                                std::string_view path, std::string_view guid, int open_option, hid_t& file_id,
                                hid_t& group_id, ov_err_t& error);
// The identifier written to group_id is the parent_id under which dataset groups can be created.
// It stays open until the caller closes it, apart from the identifier of the file.
void ov_create_multi_datasets_group(hid_t parent_id, std::string_view path, std::string_view guid,
                                    hid_t& group_id, ov_err_t& error);
// First half of a pair: count and longest size the request to ov_get_all_grp_paths_mlt_dsets. That
// call keeps at most slot_length - 1 characters of each path, so a slot one too short loses the
// last character without an error being promised.
void ov_get_grp_pths_sz_mlt_dsets(hid_t start_id, int& count, int& longest, ov_err_t& error);
void ov_get_datasets_sdo_guid(hid_t group_id, std::string& guid, ov_err_t& error);
void ov_open_multi_datasets_group(hid_t mesh_or_grid_id, hid_t& group_id, ov_err_t& error);
// The time_units text gives the unit of the times written later: bench_wave_datasets passes
// "Hours" and then writes its steps at 0, 1, 2 and so on. The number of values is not fixed here;
// it comes with each time step.
void ov_create_scalar_dataset(hid_t parent_id, std::string_view path, std::string_view units,
                              std::string_view time_units, int compression, hid_t& dataset_id, ov_err_t& error);
// Takes the same arguments as the scalar form. The number of components is not among them: it is
// the k of ov_write_vector_timestep, 2 in bench_wave_datasets.
void ov_create_vector_dataset(hid_t parent_id, std::string_view path, std::string_view units,
                              std::string_view time_units, int compression, hid_t& dataset_id, ov_err_t& error);
// Same as ov_create_scalar_dataset but for fill_value, which stands between the units and the
// compression. Being a float next to an int, the two are easily swapped, and the compiler would
// convert both.
void ov_create_scalar_dset_extndbl(hid_t parent_id, std::string_view path, std::string_view units,
                                   std::string_view time_units, float fill_value, int compression,
                                   hid_t& dataset_id, ov_err_t& error);
// The julian argument has to stay a double all the way from ov_calendar_to_julian. Present-day
// values are near 2.4 million days, where neighbouring floats lie 0.25 day apart, so a float on
// the way would shift the times by hours.
void ov_dataset_reftime(hid_t dataset_id, double julian, ov_err_t& error);
void ov_write_reftime(hid_t dataset_id, double julian, ov_err_t& error);
void ov_get_dataset_reftime(hid_t dataset_id, double& julian, ov_err_t& error);
void ov_read_reftime(hid_t dataset_id, double& julian, ov_err_t& error);
void ov_use_reftime(hid_t dataset_id, bool& flag, ov_err_t& error);
void ov_scalar_data_location(hid_t dataset_id, int code, ov_err_t& error);
// One code per component, so a two-component dataset takes this call and a three-component one
// takes the next. The matching getters are split in the same way.
void ov_vector_2d_data_locs(hid_t dataset_id, int code_i, int code_j, ov_err_t& error);
void ov_vector_3d_data_locs(hid_t dataset_id, int code_i, int code_j, int code_k, ov_err_t& error);
void ov_get_scalar_data_loc(hid_t dataset_id, int& code, ov_err_t& error);
void ov_get_vector_2d_data_locs(hid_t dataset_id, int& code_i, int& code_j, ov_err_t& error);
void ov_get_vector_3d_data_locs(hid_t dataset_id, int& code_i, int& code_j, int& code_k, ov_err_t& error);
void ov_vectors_in_local_coords(hid_t dataset_id, ov_err_t& error);
// The flag is an int and not a bool, unlike ov_use_reftime; a bool variable cannot be bound to it.
void ov_are_vectors_in_local_coords(hid_t dataset_id, int& flag, ov_err_t& error);

// ---- writing dataset time steps ----
// A vector step is n groups of k components (the k components of one value adjacent).
void ov_write_scalar_timestep(hid_t dataset_id, double time, int n, std::span<const float> values,
                              ov_err_t& error);
// Here min and max come from the caller and must describe the values in the same call.
// ov_write_scalar_timestep has no such arguments.
void ov_write_scalar_ts_min_max(hid_t dataset_id, double time, int n, std::span<const float> values, float min,
                                float max, ov_err_t& error);
// Opens a step that is then filled in pieces: the step number it returns is the one to hand to
// ov_write_scalar_timestep_portion. Use the returned number and do not count steps separately. The
// min and max are asked for before any value is written; ov_set_dataset_timestep_min_max takes
// them for a given step later.
void ov_initialize_scalar_timestep(hid_t dataset_id, double time, int n, float min, float max, int& step,
                                   ov_err_t& error);
// The span holds just this piece, count values starting at its own first element, while
// first_index places the piece within the step. Do not pass the whole field with an offset in
// first_index, or the field's first values are written there.
void ov_write_scalar_timestep_portion(hid_t dataset_id, int step, int count, int first_index,
                                      std::span<const float> values, ov_err_t& error);
// The span must hold n * k floats, not n. With n = 3 and k = 2 that is 6, in the order x1 y1 x2 y2
// x3 y3; two separate component arrays have to be interleaved first.
void ov_write_vector_timestep(hid_t dataset_id, double time, int n, int k, std::span<const float> values,
                              ov_err_t& error);
void ov_write_vector_ts_min_max(hid_t dataset_id, double time, int n, int k, std::span<const float> values,
                                float min, float max, ov_err_t& error);
void ov_initialize_vector_timestep(hid_t dataset_id, double time, int n, int k, float min, float max, int& step,
                                   ov_err_t& error);
// Needs count * components floats: 100 values of 2 components take 200. The first_index and
// first_component arguments place the piece within the step that ov_initialize_vector_timestep
// returned.
void ov_write_vector_timestep_portion(hid_t dataset_id, int step, int count, int components, int first_index,
                                      int first_component, std::span<const float> values, ov_err_t& error);
void ov_initialize_activity_timestep(hid_t dataset_id, int n, int& step, ov_err_t& error);
// Carries neither a time nor a step number, so which step the flags belong to rests on the order
// of the calls. The flags are bytes here but ints in ov_read_activity_timestep, so one buffer
// cannot serve both.
void ov_write_activity_timestep(hid_t dataset_id, int n, std::span<const unsigned char> flags, ov_err_t& error);
void ov_write_activity_timestep_portion(hid_t dataset_id, int step, int count, int first_index,
                                        std::span<const unsigned char> flags, ov_err_t& error);
void ov_set_dataset_timestep_min_max(hid_t dataset_id, int step, float min, float max, ov_err_t& error);
// The indices and values go in pairs, values[m] for indices[m], and both spans must hold at least
// count elements.
void ov_change_scalar_values_timestep_float(hid_t dataset_id, int step, int count, std::span<const int> indices,
                                            std::span<const float> values, ov_err_t& error);
void ov_extend_scalar_dataset(hid_t dataset_id, int n, ov_err_t& error);
void ov_set_dataset_num_times(hid_t dataset_id, int num_times, ov_err_t& error);

// ---- reading datasets ----
void ov_scalar_dataset_group_id(hid_t parent_id, hid_t& group_id, ov_err_t& error);
void ov_vector_dataset_group_id(hid_t parent_id, hid_t& group_id, ov_err_t& error);
// Gives the count and longest needed for ov_get_scalar_dataset_paths, as the vector pair below
// does for vector datasets. The two kinds are listed apart, so a full listing needs both pairs.
void ov_get_scalar_datasets_info(hid_t start_id, int& count, int& longest, ov_err_t& error);
void ov_get_scalar_dataset_paths(hid_t start_id, int count, int slot_length, std::vector<std::string>& paths,
                                 ov_err_t& error);
void ov_get_vector_datasets_info(hid_t start_id, int& count, int& longest, ov_err_t& error);
void ov_get_vector_dataset_paths(hid_t start_id, int count, int slot_length, std::vector<std::string>& paths,
                                 ov_err_t& error);
// Start of a read: this count sizes the times, mins and maxs, and ov_get_dataset_numvals and
// ov_get_dataset_numcomponents size the values of one step. Asking for them first avoids the -4301
// of a span that is too small.
void ov_get_dataset_num_times(hid_t dataset_id, int& num_times, ov_err_t& error);
void ov_get_dataset_numvals(hid_t dataset_id, int& n, ov_err_t& error);
void ov_get_dataset_numcomponents(hid_t dataset_id, int& k, ov_err_t& error);
// A separate count from ov_get_dataset_numvals, and the one to size the flags by: activity need
// not be given for the same number of items as the values.
void ov_get_dataset_numactive(hid_t dataset_id, int& n, ov_err_t& error);
void ov_get_dataset_time_units(hid_t dataset_id, std::string& units, ov_err_t& error);
// Times are doubles, while the mins and maxs below are floats. They are in the unit that
// ov_get_dataset_time_units reports, so convert them before comparing with a model time in
// seconds.
void ov_get_dataset_times(hid_t dataset_id, int count, std::span<double> times, ov_err_t& error);
void ov_get_dataset_mins(hid_t dataset_id, int count, std::span<float> mins, ov_err_t& error);
void ov_get_dataset_maxs(hid_t dataset_id, int count, std::span<float> maxs, ov_err_t& error);
void ov_read_scalar_values_timestep(hid_t dataset_id, int step, int n, std::span<float> values, ov_err_t& error);
// Needs n * k floats, laid out as ov_write_vector_timestep took them: component c of value m, both
// from 0, is at m * k + c, so the second component of the third value with k = 2 is element 5.
void ov_read_vector_values_timestep(hid_t dataset_id, int step, int n, int k, std::span<float> values,
                                    ov_err_t& error);
// Reads along time and not across the grid: one value for each of the steps, so the span needs
// steps floats whatever the size of the dataset. The vector form below needs steps * k.
void ov_read_scalar_values_at_index(hid_t dataset_id, int index, int first_step, int steps,
                                    std::span<float> values, ov_err_t& error);
void ov_read_vector_values_at_index(hid_t dataset_id, int index, int first_step, int steps, int k,
                                    std::span<float> values, ov_err_t& error);
// Needs count * steps floats: 3 indices over 4 steps take 12. The indices span needs only count.
void ov_read_scalar_values_at_indices_float(hid_t dataset_id, int count, std::span<const int> indices,
                                            int first_step, int steps, std::span<float> values, ov_err_t& error);
// Flags come back as 1 (active) or 0.
void ov_read_activity_timestep(hid_t dataset_id, int step, int n, std::span<int> flags, ov_err_t& error);
void ov_read_active_vals_at_index(hid_t dataset_id, int index, int first_step, int steps, std::span<int> flags,
                                  ov_err_t& error);

// ---- meshes ----
void ov_create_group_for_mesh(hid_t parent_id, std::string_view path, hid_t& mesh_id, ov_err_t& error);
// Run this before ov_get_group_paths_for_meshes and pass both results on. The grids, geometric
// paths and cross-sections below have the same pair of calls.
void ov_grp_pths_sz_for_meshes(hid_t start_id, int& count, int& path_size, ov_err_t& error);
void ov_get_group_paths_for_meshes(hid_t start_id, int count, int path_size, std::vector<std::string>& paths,
                                   ov_err_t& error);
void ov_set_number_of_elements(hid_t mesh_id, int count, ov_err_t& error);
void ov_set_all_elems_same_type(hid_t mesh_id, int type, ov_err_t& error);
void ov_write_elem_types(hid_t mesh_id, int count, std::span<const int> types, int compression, ov_err_t& error);
// ids: count rows of max_nodes ids, one row per element.
void ov_write_elem_node_ids(hid_t mesh_id, int count, int max_nodes, std::span<const int> ids, int compression,
                            ov_err_t& error);
void ov_set_number_of_nodes(hid_t mesh_id, int count, ov_err_t& error);
// The x, y and z locations are three separate arrays joined by position: element m of each belongs
// to the same node, so all three are written with the same count and in the same order. Only x
// takes a compression argument.
void ov_write_x_node_locations(hid_t mesh_id, int count, std::span<const double> x, int compression,
                               ov_err_t& error);
void ov_write_y_node_locations(hid_t mesh_id, int count, std::span<const double> y, ov_err_t& error);
void ov_write_z_node_locations(hid_t mesh_id, int count, std::span<const double> z, ov_err_t& error);
void ov_get_number_of_elements(hid_t mesh_id, int& count, ov_err_t& error);
// Chooses between the two type readers: when same is true, ov_read_elem_types_single_value gives
// the one type without an array; otherwise ov_read_elem_types needs room for one type per element.
void ov_are_all_elems_same_type(hid_t mesh_id, bool& same, ov_err_t& error);
void ov_read_elem_types_single_value(hid_t mesh_id, int& type, ov_err_t& error);
void ov_read_elem_types(hid_t mesh_id, int count, std::span<int> types, ov_err_t& error);
void ov_get_max_nodes_in_elem(hid_t mesh_id, int& max_nodes, ov_err_t& error);
// The span needs count * max_nodes ints, with max_nodes from ov_get_max_nodes_in_elem. Rows have a
// fixed length: with max_nodes = 4, element e from 0 starts at e * 4, even when it is a triangle.
void ov_read_elem_node_ids(hid_t mesh_id, int count, int max_nodes, std::span<int> ids, ov_err_t& error);
void ov_get_number_of_nodes(hid_t mesh_id, int& count, ov_err_t& error);
void ov_read_x_node_locations(hid_t mesh_id, int count, std::span<double> x, ov_err_t& error);
void ov_read_y_node_locations(hid_t mesh_id, int count, std::span<double> y, ov_err_t& error);
void ov_read_z_node_locations(hid_t mesh_id, int count, std::span<double> z, ov_err_t& error);
// The create and get forms open the property group when it exists and create it when it does not.
void ov_create_mesh_property_group(hid_t mesh_id, hid_t& group_id, ov_err_t& error);
// Since this creates a missing group, it is not a test for one, and it changes the file. The
// identifier it returns works with the property calls above and is the caller's to close.
void ov_get_mesh_property_group(hid_t mesh_id, hid_t& group_id, ov_err_t& error);
void ov_create_mesh_node_prop_grp(hid_t mesh_id, hid_t& group_id, ov_err_t& error);
void ov_get_mesh_node_property_group(hid_t mesh_id, hid_t& group_id, ov_err_t& error);
void ov_create_mesh_elem_prop_grp(hid_t mesh_id, hid_t& group_id, ov_err_t& error);
void ov_get_mesh_elem_prop_grp(hid_t mesh_id, hid_t& group_id, ov_err_t& error);

// ---- grids ----
void ov_create_group_for_grid(hid_t parent_id, std::string_view path, hid_t& grid_id, ov_err_t& error);
void ov_grp_pths_sz_for_grids(hid_t start_id, int& count, int& path_size, ov_err_t& error);
void ov_get_group_paths_for_grids(hid_t start_id, int count, int path_size, std::vector<std::string>& paths,
                                  ov_err_t& error);
void ov_set_grid_type(hid_t grid_id, int code, ov_err_t& error);
void ov_set_number_of_dimensions(hid_t grid_id, int n, ov_err_t& error);
void ov_set_extrusion_type(hid_t grid_id, int code, ov_err_t& error);
// Sets all three components in one call, so x and y cannot be changed without giving z again.
// Bearing, dip and roll are set one by one.
void ov_set_origin(hid_t grid_id, double x, double y, double z, ov_err_t& error);
void ov_set_orientation(hid_t grid_id, int code, ov_err_t& error);
// Bearing, dip and roll are set once per grid: a second set fails and keeps the first value.
void ov_set_bearing(hid_t grid_id, double value, ov_err_t& error);
void ov_set_dip(hid_t grid_id, double value, ov_err_t& error);
void ov_set_roll(hid_t grid_id, double value, ov_err_t& error);
void ov_set_computational_origin(hid_t grid_id, int code, ov_err_t& error);
void ov_set_u_direction(hid_t grid_id, int code, ov_err_t& error);
void ov_set_number_cells_in_i(hid_t grid_id, int n, ov_err_t& error);
void ov_set_number_cells_in_j(hid_t grid_id, int n, ov_err_t& error);
void ov_set_number_cells_in_k(hid_t grid_id, int n, ov_err_t& error);
// Coordinates are doubles here and in the getters, so a float array has to be copied into doubles
// first; a span does not convert its elements.
void ov_set_grid_coords_i(hid_t grid_id, int count, std::span<const double> values, ov_err_t& error);
void ov_set_grid_coords_j(hid_t grid_id, int count, std::span<const double> values, ov_err_t& error);
void ov_set_grid_coords_k(hid_t grid_id, int count, std::span<const double> values, ov_err_t& error);
void ov_write_extrude_layer_data(hid_t grid_id, int layers, int count, std::span<const double> values,
                                 ov_err_t& error);
void ov_get_grid_type(hid_t grid_id, int& value, ov_err_t& error);
void ov_get_extrusion_type(hid_t grid_id, int& value, ov_err_t& error);
void ov_get_number_of_dimensions(hid_t grid_id, int& value, ov_err_t& error);
void ov_get_orientation(hid_t grid_id, int& value, ov_err_t& error);
void ov_get_computational_origin(hid_t grid_id, int& value, ov_err_t& error);
void ov_get_u_direction(hid_t grid_id, int& value, ov_err_t& error);
void ov_get_number_cells_in_i(hid_t grid_id, int& value, ov_err_t& error);
void ov_get_number_cells_in_j(hid_t grid_id, int& value, ov_err_t& error);
void ov_get_number_cells_in_k(hid_t grid_id, int& value, ov_err_t& error);
void ov_get_extrude_num_layers(hid_t grid_id, int& value, ov_err_t& error);
void ov_get_bearing(hid_t grid_id, double& value, ov_err_t& error);
void ov_get_dip(hid_t grid_id, double& value, ov_err_t& error);
void ov_get_roll(hid_t grid_id, double& value, ov_err_t& error);
void ov_get_origin(hid_t grid_id, double& x, double& y, double& z, ov_err_t& error);
void ov_get_grid_coords_i(hid_t grid_id, int count, std::span<double> values, ov_err_t& error);
void ov_get_grid_coords_j(hid_t grid_id, int count, std::span<double> values, ov_err_t& error);
void ov_get_grid_coords_k(hid_t grid_id, int count, std::span<double> values, ov_err_t& error);
void ov_get_extrude_values(hid_t grid_id, int count, std::span<double> values, ov_err_t& error);
// Together with the five calls below, tells a value that was never set from one that was set to
// zero. Ask before using the matching getter, and look at error before trusting defined.
void ov_origin_defined(hid_t grid_id, bool& defined, ov_err_t& error);
void ov_bearing_defined(hid_t grid_id, bool& defined, ov_err_t& error);
void ov_dip_defined(hid_t grid_id, bool& defined, ov_err_t& error);
void ov_roll_defined(hid_t grid_id, bool& defined, ov_err_t& error);
void ov_computational_origin_defined(hid_t grid_id, bool& defined, ov_err_t& error);
void ov_get_u_direction_defined(hid_t grid_id, bool& defined, ov_err_t& error);
void ov_create_grid_property_group(hid_t grid_id, hid_t& group_id, ov_err_t& error);
void ov_get_grid_property_group(hid_t grid_id, hid_t& group_id, ov_err_t& error);
void ov_create_grid_cell_prop_grp(hid_t grid_id, hid_t& group_id, ov_err_t& error);
void ov_get_grid_cell_property_group(hid_t grid_id, hid_t& group_id, ov_err_t& error);
void ov_create_grid_node_prop_grp(hid_t grid_id, hid_t& group_id, ov_err_t& error);
void ov_get_grid_node_property_group(hid_t grid_id, hid_t& group_id, ov_err_t& error);

// ---- geometric paths ----
// Steps and particles count from 1; a path has 2 or 3 components. A refused or failed step leaves the
// group as it was.
void ov_create_geometric_path_group(hid_t parent_id, std::string_view path, std::string_view guid,
                                    int compression, hid_t& path_id, double null_value, ov_err_t& error);
// locations: particles groups of dimensionality components.
void ov_write_particle_timestep(hid_t path_id, int dimensionality, double time, int particles,
                                std::span<const double> locations, ov_err_t& error);
// Gives the number that marks a missing location, as chosen when the path group was created. Test
// the coordinates against it before using them in any arithmetic.
void ov_get_path_null_val(hid_t path_id, double& null_value, ov_err_t& error);
void ov_get_number_of_paths(hid_t path_id, int& count, ov_err_t& error);
void ov_get_number_of_times(hid_t path_id, int& count, ov_err_t& error);
// Needed before either location reader, since their spans are sized by it: the result is 2 or 3
// components for each location.
void ov_get_path_dimensionality(hid_t path_id, int& dimensionality, ov_err_t& error);
void ov_get_path_times_array(hid_t path_id, int count, std::span<double> times, ov_err_t& error);
// Covers particles first_particle to first_particle + particles - 1, counted from 1. Starting at 3
// with 5 particles reads 3 to 7, and with 3 components the span needs 15 doubles.
void ov_read_path_locations_at_time(hid_t path_id, int step, int first_particle, int particles,
                                    std::span<double> locations, ov_err_t& error);
// The other way through the same data: one particle over several steps, so the span needs steps *
// dimensionality doubles, 20 for 10 steps of a two-component path.
void ov_read_path_locs_for_part(hid_t path_id, int particle, int first_step, int steps,
                                std::span<double> locations, ov_err_t& error);
// locations: the distinct particles at each step by ascending index, step by step.
void ov_read_path_locs_for_parts(hid_t path_id, int particles, std::span<const int> indices, int first_step,
                                 int steps, std::span<double> locations, ov_err_t& error);
void ov_grp_pths_sz_for_geom_pths(hid_t start_id, int& count, int& path_size, ov_err_t& error);
void ov_grp_pths_for_geom_pths(hid_t start_id, int count, int path_size, std::vector<std::string>& paths,
                               ov_err_t& error);

// ---- cross-sections ----
// Sections and enumerations count from 0. Text setters take count strings, each cut to length characters
// and stored in length + 1 bytes. Getters leave their outputs unchanged when the list is absent; a text
// getter's length is the stored string size, NUL included.
void ov_create_group_for_xsec(hid_t parent_id, std::string_view path, hid_t& group_id, ov_err_t& error);
void ov_grp_pths_sz_for_xsecs(hid_t start_id, int& count, int& path_size, ov_err_t& error);
void ov_get_group_paths_for_xsecs(hid_t start_id, int count, int path_size, std::vector<std::string>& paths,
                                  ov_err_t& error);
void ov_set_num_of_xsects(hid_t id, int n, int compression, ov_err_t& error);
// Set n to 0 before the call: it is left as it was when nothing is stored, and an uninitialised n
// would then be taken for a count.
void ov_get_num_of_xsects(hid_t id, int& n, ov_err_t& error);
void ov_set_xsect_line_enum_group(hid_t id, int n, int compression, ov_err_t& error);
void ov_get_xsect_line_enum_group(hid_t id, int& n, ov_err_t& error);
// The index i runs from 0, so with 4 enumerations the valid ones are 0 to 3. This differs from the
// geometric paths above, which count from 1.
void ov_set_xsect_line_enum(hid_t id, int i, int n, ov_err_t& error);
void ov_get_xsect_line_enum(hid_t id, int i, int& n, ov_err_t& error);

// Declares the setter and getter of a list that belongs to the whole group. For a list called foo
// of type int it gives ov_set_foo, taking a span, and ov_get_foo, filling a std::vector, so the
// reader need not know the size beforehand. Start count at 0, as an absent list leaves it and the
// vector unchanged.
#define OV_XS_DECL_NUM(n, T)                                                                        \
  void ov_set_##n(hid_t id, int count, std::span<const T> values, int compression, ov_err_t& error); \
  void ov_get_##n(hid_t id, int& count, std::vector<T>& values, ov_err_t& error);
// The same pair for a list kept separately for each section: the extra i, from 0, picks the
// section. Since count is also an int, leaving out i shifts the arguments, which the compiler
// catches only because the number of arguments no longer fits.
#define OV_XS_DECL_SEC_NUM(n, T)                                                                           \
  void ov_set_##n(hid_t id, int i, int count, std::span<const T> values, int compression, ov_err_t& error); \
  void ov_get_##n(hid_t id, int i, int& count, std::vector<T>& values, ov_err_t& error);
// These four fix the element type and leave one parameter, the name, so that every kind can be
// called in the same way by OV_XS_DECL.
#define OV_XS_DECL_INT(n) OV_XS_DECL_NUM(n, int)
#define OV_XS_DECL_DBL(n) OV_XS_DECL_NUM(n, double)
#define OV_XS_DECL_SEC_INT(n) OV_XS_DECL_SEC_NUM(n, int)
#define OV_XS_DECL_SEC_DBL(n) OV_XS_DECL_SEC_NUM(n, double)
// Text lists have a third function, ov_get_foo_len for a list foo, which gives the count and
// length without the texts. The length differs between the two directions: texts set with length 8
// are stored in 9 bytes, and the getters report 9. Passing that back to the setter would make the
// stored size grow by one on each round trip.
#define OV_XS_DECL_TEXT(n)                                                                                  \
  void ov_set_##n(hid_t id, int count, std::span<const std::string> texts, int length, ov_err_t& error);    \
  void ov_get_##n(hid_t id, int& count, std::vector<std::string>& texts, int& length, ov_err_t& error);     \
  void ov_get_##n##_len(hid_t id, int& count, int& length, ov_err_t& error);
// The text functions for a list kept by section, with i after the identifier in all three, the
// length query included.
#define OV_XS_DECL_SEC_TEXT(n)                                                                                 \
  void ov_set_##n(hid_t id, int i, int count, std::span<const std::string> texts, int length, ov_err_t& error); \
  void ov_get_##n(hid_t id, int i, int& count, std::vector<std::string>& texts, int& length, ov_err_t& error);  \
  void ov_get_##n##_len(hid_t id, int i, int& count, int& length, ov_err_t& error);
// Turns one entry of the table into declarations by pasting its kind onto a macro name: a kind of
// SEC_DBL calls OV_XS_DECL_SEC_DBL(name). The group, child and dataset columns are not used for
// declarations. A new kind in the table needs a macro of that name here, or the expansion fails to
// compile.
#define OV_XS_DECL(name, group, child, dataset, kind) OV_XS_DECL_##kind(name)
// The macro is passed by name, without arguments, for the table to apply to its entries, so a list
// added to the table is declared here with no change to this header. The helper macros are needed
// only for this expansion and are undefined after it, which keeps them out of the files that
// include this one.
OV_XSECT_LISTS(OV_XS_DECL)
#undef OV_XS_DECL_NUM
#undef OV_XS_DECL_SEC_NUM
#undef OV_XS_DECL_INT
#undef OV_XS_DECL_DBL
#undef OV_XS_DECL_SEC_INT
#undef OV_XS_DECL_SEC_DBL
#undef OV_XS_DECL_TEXT
#undef OV_XS_DECL_SEC_TEXT
#undef OV_XS_DECL

}  // namespace orvid
