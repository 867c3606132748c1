// The ORVID library functions: files, groups, properties, coordinates, calendar and dataset groups over
// time, on the HDF5 C library. They take NUL-terminated texts and plain arrays, return 0 or more on
// success and a negative code (orvid_defs.h) or HDF5's negative value on failure, and never stop the
// program. The model calls them through the binding procedures of orvid.h.
//
// Identifiers handed out (files, groups) are owned by the caller; nothing else stays open after a call.
#pragma once

#include <hdf5.h>

#include <cstdint>

#include "orvid_defs.h"
#include "orvid_xsect_table.h"

namespace orvid::lib {

// ---- library as a whole ----
[[nodiscard]] int ovp_initialize();
// HDF5 by default keeps a file open on disk until the last identifier of an object in it is
// closed, so a nonzero leftover count matters before the file is closed, deleted or reopened in
// another mode.
[[nodiscard]] int ov_get_num_open_identifiers(hid_t file, int* count);
// Takes the file as its scope. Identifiers the caller still holds into that file must not be used
// or closed again afterwards, because HDF5 can give the same number to a later object.
[[nodiscard]] int ovp_close_open_identifiers(hid_t file);

// The library's message stack (HDF5 error records and the library's own messages); index from 0.
[[nodiscard]] int ovp_error_count();
// Valid indexes run from 0 to ovp_error_count() - 1. The text comes back as a pointer, not a copy
// into a caller's buffer, so use or copy it before ovp_clear_error_stack().
[[nodiscard]] const char* ovp_error_message(int index);
// The one function here with no status to check, which is why it alone lacks [[nodiscard]]. Fetch
// the messages first: later error reports would otherwise mix with, or lose, those of the failed
// call.
void ovp_clear_error_stack();

// ---- files and groups ----
[[nodiscard]] hid_t ov_create_file(const char* name, bool overwrite, hid_t* id);
// The result is an hid_t because HDF5 identifiers can be wider than int; test its sign as hid_t
// and do not narrow it first. The file opened here is released with ov_close_file.
[[nodiscard]] hid_t ov_open_file_checked(const char* name, bool read_only, hid_t* id);
// Close the groups opened in the file first: with HDF5's default settings an open group keeps the
// underlying file open even after its own identifier is closed.
[[nodiscard]] int ov_close_file(hid_t id);
// A float rarely holds a decimal version exactly: 1.1f == 1.1 is false in C++, so compare against
// float constants or with a tolerance, not against double literals.
[[nodiscard]] int ov_get_library_version(float* version);
// Asks about the given file, where ov_get_library_version has no file to ask about; the two
// numbers can differ when a file comes from another release.
[[nodiscard]] int ov_get_library_version_file(hid_t file, float* version);
[[nodiscard]] hid_t ov_create_generic_group(hid_t parent, const char* path, hid_t* id);
// Each identifier received here is the caller's and needs its own ov_close_group, also on the
// error paths of the calling code.
[[nodiscard]] hid_t ov_open_group(hid_t parent, const char* path, hid_t* id);
[[nodiscard]] int ov_close_group(hid_t id);
// Call this before ov_get_group_absolute_path to size its buffer. For the group "/Mesh/Datasets"
// the text delivered is "Mesh/Datasets", 13 characters and the NUL, so that call fills 14 bytes.
[[nodiscard]] int ov_get_group_absolute_path_size(hid_t group, int* size);
// path holds size bytes: the absolute path without its leading '/', NUL-terminated.
[[nodiscard]] int ov_get_group_absolute_path(hid_t group, int size, char* path);
// paths holds count slots of slot_length bytes.
[[nodiscard]] int ov_get_all_grp_paths_mlt_dsets(hid_t start, int count, int slot_length, char* paths);

// ---- properties ----
[[nodiscard]] hid_t ov_create_property_group(hid_t parent, hid_t* id);
// Opens a group that is already there; ov_create_property_group is the call that makes one. Both
// hand over an identifier that the caller closes.
[[nodiscard]] hid_t ov_open_property_group(hid_t parent, hid_t* id);
// Even a single number is passed as an array: give the address of the variable and a count of 1.
// The four numeric writers differ just in the element type of values.
[[nodiscard]] int ov_write_property_int(hid_t group, const char* name, int count, const int* values,
                                        int compression);
[[nodiscard]] int ov_write_property_uint(hid_t group, const char* name, int count, const unsigned* values,
                                         int compression);
[[nodiscard]] int ov_write_property_float(hid_t group, const char* name, int count, const float* values,
                                          int compression);
[[nodiscard]] int ov_write_property_double(hid_t group, const char* name, int count, const double* values,
                                           int compression);
// texts holds count strings of longest + 1 bytes each.
[[nodiscard]] int ov_write_property_string(hid_t group, const char* name, int count, int longest,
                                           const char* texts);
// The return value is the status and the answer is in exists. A result of 0 or more means the
// question could be answered, not that the property is there.
[[nodiscard]] int ov_does_prop_w_name_exist(hid_t group, const char* name, bool* exists);
// Gives the count with which to size the array for the numeric readers below; they take the count
// from the caller and have no way to report a different one.
[[nodiscard]] int ov_get_property_number(hid_t group, const char* name, int* count);
// Ask for the type before choosing a reader. The codes are the ov_prop_type constants below, not
// HDF5 type identifiers.
[[nodiscard]] int ov_get_property_type(hid_t group, const char* name, int* type_code);
// Supplies both factors for the buffer of ov_read_property_string. Strings lie at multiples of the
// stored size, not of longest: with 3 strings of stored size 12 and longest 20 the buffer has 60
// bytes, but the strings start at 0, 12 and 24.
[[nodiscard]] int ov_get_property_string_length(hid_t group, const char* name, int* count, int* string_size);
[[nodiscard]] int ov_read_property_int(hid_t group, const char* name, int count, int* values);
[[nodiscard]] int ov_read_property_float(hid_t group, const char* name, int count, float* values);
[[nodiscard]] int ov_read_property_double(hid_t group, const char* name, int count, double* values);
// values holds count × longest bytes; the strings are stored one after another, each of the stored size
// (given back in string_size when it is not null).
[[nodiscard]] int ov_read_property_string(hid_t group, const char* name, int count, int longest, char* values,
                                          int* string_size = nullptr);

// Property type codes.
inline constexpr int ov_prop_type_int = 1;
inline constexpr int ov_prop_type_float = 2;
inline constexpr int ov_prop_type_double = 3;
inline constexpr int ov_prop_type_string = 4;
inline constexpr int ov_prop_type_uint = 5;
// The codes are not contiguous: 1 to 5 and then 11. Do not use them as an array index or loop over
// them as a range.
inline constexpr int ov_prop_type_other = 11;

// ---- coordinates and calendar ----
[[nodiscard]] int ov_create_coordinate_group(hid_t parent, hid_t* id);
// Returns the identifier as hid_t, whereas ov_create_coordinate_group returns an int status; after
// creating, take the identifier from id, not from the return value.
[[nodiscard]] hid_t ov_open_coordinate_group(hid_t parent, hid_t* id);
// The coordinate setters down to ov_set_ellipse take an int, the four after it a double.
[[nodiscard]] int ov_set_horiz_datum(hid_t group, int value);
[[nodiscard]] int ov_set_horiz_units(hid_t group, int value);
[[nodiscard]] int ov_set_vert_datum(hid_t group, int value);
[[nodiscard]] int ov_set_vert_units(hid_t group, int value);
// An int, unlike ov_set_cpp_lat. A double passed here converts silently and loses its fraction:
// 45.75 would arrive as 45.
[[nodiscard]] int ov_set_lat(hid_t group, int value);
[[nodiscard]] int ov_set_lon(hid_t group, int value);
[[nodiscard]] int ov_set_utm_zone(hid_t group, int value);
[[nodiscard]] int ov_set_spc_zone(hid_t group, int value);
[[nodiscard]] int ov_set_hpgn_area(hid_t group, int value);
[[nodiscard]] int ov_set_ellipse(hid_t group, int value);
[[nodiscard]] int ov_set_cpp_lat(hid_t group, double value);
[[nodiscard]] int ov_set_cpp_lon(hid_t group, double value);
[[nodiscard]] int ov_set_major_r(hid_t group, double value);
[[nodiscard]] int ov_set_minor_r(hid_t group, double value);
// The getters deliver through a pointer and keep the return value for the status, so a negative
// stored value cannot be mistaken for an error code.
[[nodiscard]] int ov_get_horiz_datum(hid_t group, int* value);
[[nodiscard]] int ov_get_horiz_units(hid_t group, int* value);
[[nodiscard]] int ov_get_vert_datum(hid_t group, int* value);
[[nodiscard]] int ov_get_vert_units(hid_t group, int* value);
[[nodiscard]] int ov_get_lat(hid_t group, int* value);
[[nodiscard]] int ov_get_lon(hid_t group, int* value);
[[nodiscard]] int ov_get_utm_zone(hid_t group, int* value);
[[nodiscard]] int ov_get_spc_zone(hid_t group, int* value);
[[nodiscard]] int ov_get_hpgn_area(hid_t group, int* value);
[[nodiscard]] int ov_get_ellipse(hid_t group, int* value);
[[nodiscard]] int ov_get_cpp_lat(hid_t group, double* value);
[[nodiscard]] int ov_get_cpp_lon(hid_t group, double* value);
[[nodiscard]] int ov_get_major_r(hid_t group, double* value);
[[nodiscard]] int ov_get_minor_r(hid_t group, double* value);
[[nodiscard]] int ov_get_coord_version(hid_t group, int* version);
// Use it to size the buffer for ov_get_wkt. Too small a buffer there is not overrun but shortens
// the text: 8 characters copied with a text_size of 5 leave 4 characters and the NUL.
[[nodiscard]] int ov_get_wkt_string_size(hid_t group, int* length);
// Copies the text with its NUL, never more than text_size bytes (cut and NUL-terminated when longer).
[[nodiscard]] int ov_get_wkt(hid_t group, char* text, int text_size);
// Parts of the date go in as seven integers, so seconds are whole; the result is a double, the
// same form that ov_write_reftime and ov_read_reftime use.
[[nodiscard]] int ov_calendar_to_julian(int era, int year, int month, int day, int hour, int minute, int second,
                                        double* julian);
// The argument order is reversed against ov_calendar_to_julian in one respect: the seven outputs
// come first and the input, julian, is last.
[[nodiscard]] int ov_julian_to_calendar(int* era, int* year, int* month, int* day, int* hour, int* minute,
                                        int* second, double julian);

// ---- dataset groups and creation ----
[[nodiscard]] hid_t ov_create_scalar_dataset(hid_t parent, const char* path, const char* units,
                                             const char* time_units, int compression, hid_t* id);
[[nodiscard]] hid_t ov_create_vector_dataset(hid_t parent, const char* path, const char* units,
                                             const char* time_units, int compression, hid_t* id);
// Differs from ov_create_scalar_dataset in taking a fill value and in returning an int status, so
// the new group's identifier has to be read from id.
[[nodiscard]] int ov_create_scalar_dset_extndbl(hid_t parent, const char* path, const char* units,
                                                const char* time_units, float fill, int compression, hid_t* id);
[[nodiscard]] int ov_scalar_data_location(hid_t id, int code);
// One code for each component direction: the components of a vector need not share one location,
// so two codes are given here and three in the 3D call.
[[nodiscard]] int ov_vector_2d_data_locs(hid_t id, int code_i, int code_j);
[[nodiscard]] int ov_vector_3d_data_locs(hid_t id, int code_i, int code_j, int code_k);
[[nodiscard]] int ov_get_scalar_data_loc(hid_t id, int* code);
[[nodiscard]] int ov_get_vector_2d_data_locs(hid_t id, int* code_i, int* code_j);
[[nodiscard]] int ov_get_vector_3d_data_locs(hid_t id, int* code_i, int* code_j, int* code_k);
// Takes no value: the call itself sets the mark, and there is no argument with which to take it
// back.
[[nodiscard]] int ov_vectors_in_local_coords(hid_t id);
// The flag is an int here, while ov_use_reftime and the other yes-or-no queries of this header
// write a bool; the pointer types are not interchangeable.
[[nodiscard]] int ov_are_vectors_in_local_coords(hid_t id, int* flag);
[[nodiscard]] int ov_write_reftime(hid_t id, double julian);
[[nodiscard]] int ov_read_reftime(hid_t id, double* julian);
// Tells whether a reference time is in use for the dataset; ask before relying on the value from
// ov_read_reftime.
[[nodiscard]] int ov_use_reftime(hid_t id, bool* flag);
// The guid is stored as text. The minimum of 37 bytes asked for by ov_get_datasets_sdo_guid is 36
// characters and the NUL.
[[nodiscard]] hid_t ov_create_multi_datasets_group(hid_t parent, const char* path, const char* guid, hid_t* id);
[[nodiscard]] hid_t ov_open_multi_datasets_group(hid_t mesh_or_grid, hid_t* id);
// guid holds guid_size bytes (at least 37 for any stored identifier).
[[nodiscard]] int ov_get_datasets_sdo_guid(hid_t group, char* guid, int guid_size);
// First of two calls. Use count and longest to allocate the slots for
// ov_get_all_grp_paths_mlt_dsets, leaving room for each NUL. With 3 slots of 50 bytes the buffer
// has 150 bytes and the paths start at 0, 50 and 100.
[[nodiscard]] int ov_get_grp_pths_sz_mlt_dsets(hid_t start, int* count, int* longest);
// Hands out two identifiers at once, a file and a group, and both are the caller's to close: the
// group with ov_close_group first, then the file with ov_close_file.
[[nodiscard]] int ov_setup_to_write_datasets(const char* file_name, const char* mult_path, const char* path,
                                             const char* guid, int open_option, hid_t* file_id, hid_t* group_id);

// ---- writing dataset time steps ----
[[nodiscard]] int ov_write_scalar_timestep(hid_t id, double time, int n, const float* values);
// The caller supplies the minimum and maximum instead of leaving them out as in
// ov_write_scalar_timestep. They are taken as separate arguments, so keep them in step with the
// values.
[[nodiscard]] int ov_write_scalar_ts_min_max(hid_t id, double time, int n, const float* values, float min,
                                             float max);
// Starts a time step that is then filled in pieces. No values are passed, so n gives the full size
// and min and max must be known beforehand; the step number given back is what the portion writer
// needs.
[[nodiscard]] int ov_initialize_scalar_timestep(hid_t id, double time, int n, float min, float max, int* step);
// Call after ov_initialize_scalar_timestep, with the step it gave. Writes count values beginning
// at first, so 1000 values can go out as four calls of 250, each with its own first.
[[nodiscard]] int ov_write_scalar_timestep_portion(hid_t id, int step, int count, int first, const float* values);
// values holds n groups of k components.
[[nodiscard]] int ov_write_vector_timestep(hid_t id, double time, int n, int k, const float* values);
[[nodiscard]] int ov_write_vector_ts_min_max(hid_t id, double time, int n, int k, const float* values, float min,
                                             float max);
// The vector form of starting a step: n and k fix the full size, and step is passed on to
// ov_write_vector_timestep_portion.
[[nodiscard]] int ov_initialize_vector_timestep(hid_t id, double time, int n, int k, float min, float max,
                                                int* step);
// Writes a block bounded in two directions, count values by components, placed by first and
// first_component. A block of 10 values with 2 components takes 20 floats from values.
[[nodiscard]] int ov_write_vector_timestep_portion(hid_t id, int step, int count, int components, int first,
                                                   int first_component, const float* values);
// Has no time argument, unlike the calls that start scalar and vector steps; the activity flags go
// by step number alone.
[[nodiscard]] int ov_initialize_activity_timestep(hid_t id, int n, int* step);
[[nodiscard]] int ov_write_activity_timestep(hid_t id, int n, const unsigned char* flags);
[[nodiscard]] int ov_write_activity_timestep_portion(hid_t id, int step, int count, int first,
                                                     const unsigned char* flags);
// Sets the range of a step apart from its values, which suits a writer that knows the extremes
// only after its last portion.
[[nodiscard]] int ov_set_dataset_timestep_min_max(hid_t id, int step, float min, float max);
// The arrays indices and values run in parallel: values[m] goes to the place named by indices[m],
// and both need count elements. Neither a time nor new extremes are passed.
[[nodiscard]] int ov_change_scalar_values_timestep_float(hid_t id, int step, int count, const int* indices,
                                                         const float* values);
[[nodiscard]] int ov_extend_scalar_dataset(hid_t id, int n);
[[nodiscard]] int ov_set_dataset_num_times(hid_t id, int count);

// ---- reading datasets ----
[[nodiscard]] int ov_get_scalar_datasets_info(hid_t start, int* count, int* longest);
[[nodiscard]] int ov_get_scalar_dataset_paths(hid_t start, int count, int slot_length, char* paths);
[[nodiscard]] int ov_get_vector_datasets_info(hid_t start, int* count, int* longest);
[[nodiscard]] int ov_get_vector_dataset_paths(hid_t start, int count, int slot_length, char* paths);
// Yields an identifier that the caller has to close, not a mere lookup result.
[[nodiscard]] hid_t ov_scalar_dataset_group_id(hid_t parent, hid_t* id);
[[nodiscard]] hid_t ov_vector_dataset_group_id(hid_t parent, hid_t* id);
// Ask for this first: it is the count for the arrays of times, mins and maxs, which hold one entry
// for each time step.
[[nodiscard]] int ov_get_dataset_num_times(hid_t id, int* count);
[[nodiscard]] int ov_get_dataset_numvals(hid_t id, int* count);
[[nodiscard]] int ov_get_dataset_numcomponents(hid_t id, int* count);
// The number of activity flags is a query of its own; size flag arrays by it and do not assume
// that it equals ov_get_dataset_numvals.
[[nodiscard]] int ov_get_dataset_numactive(hid_t id, int* count);
// text holds text_size bytes (at least 26 for any unit the library hands out).
[[nodiscard]] int ov_get_dataset_time_units(hid_t id, char* text, int text_size);
[[nodiscard]] int ov_get_dataset_times(hid_t id, int count, double* times);
[[nodiscard]] int ov_get_dataset_mins(hid_t id, int count, float* mins);
[[nodiscard]] int ov_get_dataset_maxs(hid_t id, int count, float* maxs);
[[nodiscard]] int ov_read_scalar_values_timestep(hid_t id, int step, int n, float* values);
// The buffer needs n × k floats, with n from ov_get_dataset_numvals and k from
// ov_get_dataset_numcomponents: 500 values of 3 components take 1500 floats.
[[nodiscard]] int ov_read_vector_values_timestep(hid_t id, int step, int n, int k, float* values);
// Reads across time instead of across the mesh: one index over steps time steps, so values needs
// steps floats, whatever the size of the dataset.
[[nodiscard]] int ov_read_scalar_values_at_index(hid_t id, int index, int first_step, int steps, float* values);
// As the scalar form, but with k components at each step: 20 steps of 2 components need 40 floats.
[[nodiscard]] int ov_read_vector_values_at_index(hid_t id, int index, int first_step, int steps, int k,
                                                 float* values);
// Fetches several indexes in one call. The buffer must hold count × steps floats, so 4 indexes
// over 10 steps need 40.
[[nodiscard]] int ov_read_scalar_values_at_indices_float(hid_t id, int count, const int* indices, int first_step,
                                                         int steps, float* values);
// Flags are one byte each, so flags needs n bytes; an array of int would be filled with packed
// bytes and misread.
[[nodiscard]] int ov_read_activity_timestep(hid_t id, int step, int n, unsigned char* flags);
[[nodiscard]] int ov_read_active_vals_at_index(hid_t id, int index, int first_step, int steps,
                                               unsigned char* flags);

// ---- meshes ----
// The mesh group's identifier, or -1 when it or its "Nodes" or "Elements" could not be made or opened.
[[nodiscard]] hid_t ov_create_group_for_mesh(hid_t parent, const char* path, hid_t* id);
// Run this before ov_get_group_paths_for_meshes and pass the same start, count and path_size on,
// so that the slots allocated match the paths delivered.
[[nodiscard]] int ov_grp_pths_sz_for_meshes(hid_t start, int* count, int* path_size);
// paths holds count slots of path_size bytes.
[[nodiscard]] int ov_get_group_paths_for_meshes(hid_t start, int count, int path_size, char* paths);
[[nodiscard]] int ov_set_number_of_elements(hid_t mesh, int count);
// For a mesh with one element type: a single number stands for the whole mesh, where
// ov_write_elem_types takes an array with one type for each element.
[[nodiscard]] int ov_set_all_elems_same_type(hid_t mesh, int type);
[[nodiscard]] int ov_write_elem_types(hid_t mesh, int count, const int* types, int compression);
// ids holds element count rows of max_nodes ids.
[[nodiscard]] int ov_write_elem_node_ids(hid_t mesh, int count, int max_nodes, const int* ids, int compression);
[[nodiscard]] int ov_set_number_of_nodes(hid_t mesh, int count);
// Compression is chosen with the x coordinates; the y and z writers have no such argument.
// Coordinates are three separate arrays, so pass the same count and node order to all three.
[[nodiscard]] int ov_write_x_node_locations(hid_t mesh, int count, const double* x, int compression);
[[nodiscard]] int ov_write_y_node_locations(hid_t mesh, int count, const double* y);
[[nodiscard]] int ov_write_z_node_locations(hid_t mesh, int count, const double* z);
[[nodiscard]] int ov_get_number_of_elements(hid_t mesh, int* count);
// Decides how to read the types: when same is true, ov_read_elem_types_single_value needs one int;
// otherwise ov_read_elem_types needs an array of one int for each element.
[[nodiscard]] int ov_are_all_elems_same_type(hid_t mesh, bool* same);
[[nodiscard]] int ov_read_elem_types_single_value(hid_t mesh, int* type);
[[nodiscard]] int ov_read_elem_types(hid_t mesh, int count, int* types);
// Gives the row width of the table read by ov_read_elem_node_ids, which must be known before its
// buffer can be allocated.
[[nodiscard]] int ov_get_max_nodes_in_elem(hid_t mesh, int* max_nodes);
// The buffer needs count × max_nodes ints: 100 elements with at most 4 nodes take 400, also when
// some elements have fewer nodes.
[[nodiscard]] int ov_read_elem_node_ids(hid_t mesh, int count, int max_nodes, int* ids);
[[nodiscard]] int ov_get_number_of_nodes(hid_t mesh, int* count);
[[nodiscard]] int ov_read_x_node_locations(hid_t mesh, int count, double* x);
[[nodiscard]] int ov_read_y_node_locations(hid_t mesh, int count, double* y);
[[nodiscard]] int ov_read_z_node_locations(hid_t mesh, int count, double* z);
// Open the property group when it exists, else create it; the identifier is the caller's to close. The
// first serves the grid property group too.
[[nodiscard]] hid_t ov_create_mesh_property_group(hid_t mesh_or_grid, hid_t* id);
// Like its two neighbours it may return an existing group, so a caller cannot take success as a
// sign that the group is new and empty.
[[nodiscard]] hid_t ov_create_mesh_node_prop_grp(hid_t mesh, hid_t* id);
[[nodiscard]] hid_t ov_create_mesh_elem_prop_grp(hid_t mesh, hid_t* id);

// ---- grids ----
[[nodiscard]] hid_t ov_create_group_for_grid(hid_t parent, const char* path, hid_t* id);
[[nodiscard]] int ov_grp_pths_sz_for_grids(hid_t start, int* count, int* path_size);
[[nodiscard]] int ov_get_group_paths_for_grids(hid_t start, int count, int path_size, char* paths);
[[nodiscard]] int ov_set_grid_type(hid_t grid, int code);
[[nodiscard]] int ov_set_number_of_dimensions(hid_t grid, int n);
[[nodiscard]] int ov_set_extrusion_type(hid_t grid, int code);
// Sets the three coordinates in one call, so a caller changing just one of them has to pass the
// other two again.
[[nodiscard]] int ov_set_origin(hid_t grid, double x, double y, double z);
[[nodiscard]] int ov_set_orientation(hid_t grid, int code);
[[nodiscard]] int ov_set_bearing(hid_t grid, double value);
[[nodiscard]] int ov_set_dip(hid_t grid, double value);
[[nodiscard]] int ov_set_roll(hid_t grid, double value);
[[nodiscard]] int ov_set_computational_origin(hid_t grid, int code);
[[nodiscard]] int ov_set_u_direction(hid_t grid, int code);
[[nodiscard]] int ov_set_number_cells_in_i(hid_t grid, int n);
[[nodiscard]] int ov_set_number_cells_in_j(hid_t grid, int n);
[[nodiscard]] int ov_set_number_cells_in_k(hid_t grid, int n);
[[nodiscard]] int ov_set_grid_coords_i(hid_t grid, int count, const double* values);
[[nodiscard]] int ov_set_grid_coords_j(hid_t grid, int count, const double* values);
[[nodiscard]] int ov_set_grid_coords_k(hid_t grid, int count, const double* values);
// Receives the number of layers apart from the number of values. When reading, these are apart
// too: ov_get_extrude_num_layers gives the layers, and ov_get_extrude_values takes just a count.
[[nodiscard]] int ov_write_extrude_layer_data(hid_t grid, int layers, int count, const double* values);
[[nodiscard]] int ov_get_grid_type(hid_t grid, int* value);
[[nodiscard]] int ov_get_extrusion_type(hid_t grid, int* value);
[[nodiscard]] int ov_get_number_of_dimensions(hid_t grid, int* value);
[[nodiscard]] int ov_get_orientation(hid_t grid, int* value);
[[nodiscard]] int ov_get_computational_origin(hid_t grid, int* value);
[[nodiscard]] int ov_get_u_direction(hid_t grid, int* value);
[[nodiscard]] int ov_get_number_cells_in_i(hid_t grid, int* value);
[[nodiscard]] int ov_get_number_cells_in_j(hid_t grid, int* value);
[[nodiscard]] int ov_get_number_cells_in_k(hid_t grid, int* value);
[[nodiscard]] int ov_get_extrude_num_layers(hid_t grid, int* value);
[[nodiscard]] int ov_get_bearing(hid_t grid, double* value);
[[nodiscard]] int ov_get_dip(hid_t grid, double* value);
[[nodiscard]] int ov_get_roll(hid_t grid, double* value);
[[nodiscard]] int ov_get_origin(hid_t grid, double* x, double* y, double* z);
// The caller states the count and gets no other count back, so it must be known from the grid
// before the array is allocated; the j and k directions are read separately and may differ in
// length.
[[nodiscard]] int ov_get_grid_coords_i(hid_t grid, int count, double* values);
[[nodiscard]] int ov_get_grid_coords_j(hid_t grid, int count, double* values);
[[nodiscard]] int ov_get_grid_coords_k(hid_t grid, int count, double* values);
[[nodiscard]] int ov_get_extrude_values(hid_t grid, int count, double* values);
// These six queries let a caller test for a setting before reading it. As elsewhere, the status is
// the return value and the answer is in defined, so an undefined origin need not be handled as an
// error.
[[nodiscard]] int ov_origin_defined(hid_t grid, bool* defined);
[[nodiscard]] int ov_bearing_defined(hid_t grid, bool* defined);
[[nodiscard]] int ov_dip_defined(hid_t grid, bool* defined);
[[nodiscard]] int ov_roll_defined(hid_t grid, bool* defined);
[[nodiscard]] int ov_computational_origin_defined(hid_t grid, bool* defined);
[[nodiscard]] int ov_get_u_direction_defined(hid_t grid, bool* defined);
[[nodiscard]] hid_t ov_create_grid_cell_prop_grp(hid_t grid, hid_t* id);
[[nodiscard]] hid_t ov_create_grid_node_prop_grp(hid_t grid, hid_t* id);

// ---- geometric paths ----
[[nodiscard]] hid_t ov_create_geometric_path_group(hid_t parent, const char* path, const char* guid,
                                                   int compression, hid_t* id, double null_value);
// locations holds particles groups of dimensionality components (2 or 3).
[[nodiscard]] int ov_write_particle_timestep(hid_t id, int dimensionality, double time, int particles,
                                             const double* locations);
// Read the marker from the file instead of assuming one: each path group receives its own
// null_value when it is created.
[[nodiscard]] int ov_get_path_null_val(hid_t id, double* null_value);
[[nodiscard]] int ov_get_number_of_paths(hid_t id, int* count);
[[nodiscard]] int ov_get_number_of_times(hid_t id, int* count);
// Needed before any locations are read, since it is a factor in the size of every output: 50
// particles at one step take 100 doubles in 2D and 150 in 3D.
[[nodiscard]] int ov_get_path_dimensionality(hid_t id, int* dimensionality);
[[nodiscard]] int ov_get_path_times_array(hid_t id, int count, double* times);
// Steps and particles count from 1. The outputs hold particles × dimensionality values (at one step),
// steps × dimensionality (one particle), and distinct particles × steps × dimensionality, step by step
// and within a step by ascending particle (a list of particles).
[[nodiscard]] int ov_read_path_locations_at_time(hid_t id, int step, int first_particle, int particles,
                                                 double* locations);
// Follows one particle through time. With 5 steps in 3D the output has 15 doubles, and the third
// step read begins at element 6.
[[nodiscard]] int ov_read_path_locs_for_part(hid_t id, int particle, int first_step, int steps, double* locations);
// The output follows neither the order nor the repeats of indices. For indices 7, 2, 7 over 2
// steps in 3D there are 2 distinct particles, so 2 × 2 × 3 = 12 doubles: particle 2 then 7 at the
// first step, then 2 and 7 at the second.
[[nodiscard]] int ov_read_path_locs_for_parts(hid_t id, int particles, const int* indices, int first_step,
                                              int steps, double* locations);
[[nodiscard]] int ov_grp_pths_sz_for_geom_pths(hid_t start, int* count, int* path_size);
[[nodiscard]] int ov_grp_pths_for_geom_pths(hid_t start, int count, int path_size, char* paths);

// ---- cross-sections ----
// Numbered children (cross-section i, material enumeration i) count from 0. Setters of texts take
// count strings of length + 1 bytes each. Getters leave their outputs as they were when the list is
// absent; a present list sets count (and the stored string size, NUL included) and is read when it
// fits capacity (elements, or bytes for texts), else -4301.
[[nodiscard]] hid_t ov_create_group_for_xsec(hid_t parent, const char* path, hid_t* id);
[[nodiscard]] int ov_grp_pths_sz_for_xsecs(hid_t start, int* count, int* path_size);
[[nodiscard]] int ov_get_group_paths_for_xsecs(hid_t start, int count, int path_size, char* paths);
[[nodiscard]] int ov_set_num_of_xsects(hid_t id, int n, int compression);
[[nodiscard]] int ov_get_num_of_xsects(hid_t id, int* n);
[[nodiscard]] int ov_set_xsect_line_enum_group(hid_t id, int n, int compression);
[[nodiscard]] int ov_get_xsect_line_enum_group(hid_t id, int* n);
// Here i picks one child, counted from 0, and n is the number stored for it;
// ov_set_xsect_line_enum_group sets the number for the group as a whole.
[[nodiscard]] int ov_set_xsect_line_enum(hid_t id, int i, int n);
[[nodiscard]] int ov_get_xsect_line_enum(hid_t id, int i, int* n);

// Set count to 0 before calling a getter, since an absent list leaves it untouched and may still
// succeed. A list of 12 with capacity 10 sets count to 12 and returns -4301, so the caller can
// allocate 12 and call again.
#define OV_XS_LIB_DECL_INT(n)                                                             \
  [[nodiscard]] int ov_set_##n(hid_t id, int count, const int* values, int compression); \
  [[nodiscard]] int ov_get_##n(hid_t id, int* count, int* values, int capacity);
#define OV_XS_LIB_DECL_DBL(n)                                                                \
  [[nodiscard]] int ov_set_##n(hid_t id, int count, const double* values, int compression); \
  [[nodiscard]] int ov_get_##n(hid_t id, int* count, double* values, int capacity);
// Texts need a third function for the sizes alone, because capacity is in bytes: 3 strings of
// stored size 41 need 123. The setter's length leaves out the NUL, while the length from the
// getters includes it.
#define OV_XS_LIB_DECL_TEXT(n)                                                               \
  [[nodiscard]] int ov_set_##n(hid_t id, int count, const char* texts, int length);         \
  [[nodiscard]] int ov_get_##n(hid_t id, int* count, char* texts, int* length, int capacity); \
  [[nodiscard]] int ov_get_##n##_len(hid_t id, int* count, int* length);
// The SEC kinds add i, the numbered child that holds the list, so each child can have a list of
// its own length. The rest matches the kinds without SEC.
#define OV_XS_LIB_DECL_SEC_INT(n)                                                                \
  [[nodiscard]] int ov_set_##n(hid_t id, int i, int count, const int* values, int compression); \
  [[nodiscard]] int ov_get_##n(hid_t id, int i, int* count, int* values, int capacity);
#define OV_XS_LIB_DECL_SEC_DBL(n)                                                                   \
  [[nodiscard]] int ov_set_##n(hid_t id, int i, int count, const double* values, int compression); \
  [[nodiscard]] int ov_get_##n(hid_t id, int i, int* count, double* values, int capacity);
#define OV_XS_LIB_DECL_SEC_TEXT(n)                                                                  \
  [[nodiscard]] int ov_set_##n(hid_t id, int i, int count, const char* texts, int length);         \
  [[nodiscard]] int ov_get_##n(hid_t id, int i, int* count, char* texts, int* length, int capacity); \
  [[nodiscard]] int ov_get_##n##_len(hid_t id, int i, int* count, int* length);
// Joins kind to the macro name to pick one of the six forms above, so kind must be exactly INT,
// DBL, TEXT, SEC_INT, SEC_DBL or SEC_TEXT. The group, child and dataset arguments are not needed
// for declarations and are dropped.
#define OV_XS_LIB_DECL(name, group, child, dataset, kind) OV_XS_LIB_DECL_##kind(name)
// Expands once for each row of the table. A row with name abc and kind SEC_INT declares ov_set_abc
// and ov_get_abc; a text kind adds ov_get_abc_len. A new row therefore brings its declarations
// here by itself, and calls to them link only if definitions exist too. The macros end in their
// own semicolons, so none follows.
OV_XSECT_LISTS(OV_XS_LIB_DECL)
#undef OV_XS_LIB_DECL_INT
#undef OV_XS_LIB_DECL_DBL
#undef OV_XS_LIB_DECL_TEXT
#undef OV_XS_LIB_DECL_SEC_INT
#undef OV_XS_LIB_DECL_SEC_DBL
#undef OV_XS_LIB_DECL_SEC_TEXT
#undef OV_XS_LIB_DECL

}  // namespace orvid::lib
