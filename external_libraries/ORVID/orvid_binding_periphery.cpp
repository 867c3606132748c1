// The binding procedures of the mesh, grid, geometric-path and cross-section operations: each trims its
// texts, checks its spans against the counts, calls its library function and stores the result in the
// error argument.
#include <algorithm>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "orvid.h"
#include "orvid_binding_util.h"
#include "orvid_internal.h"

namespace orvid {

using namespace orvid::errordefinitions;
using namespace orvid::binding_util;

// ---- meshes ----

void ov_create_group_for_mesh(hid_t parent_id, std::string_view path, hid_t& mesh_id, ov_err_t& error) {
  // The trimmed string is a temporary that lives until the end of this statement, so the pointer
  // from c_str() is valid for the whole call. Saving that pointer in a variable first would leave
  // it dangling. The string also supplies the terminating null that a string_view does not
  // promise.
  error = lib::ov_create_group_for_mesh(parent_id, trimmed(path).c_str(), &mesh_id);
}

// Gives the two sizes that ov_get_group_paths_for_meshes takes as count and path_size; call it
// first, with the same start_id.
void ov_grp_pths_sz_for_meshes(hid_t start_id, int& count, int& path_size, ov_err_t& error) {
  error = lib::ov_grp_pths_sz_for_meshes(start_id, &count, &path_size);
}

void ov_get_group_paths_for_meshes(hid_t start_id, int count, int path_size, std::vector<std::string>& paths,
                                   ov_err_t& error) {
  // The lambda adapts the argument order: list_paths supplies buffer, count and size, while the
  // library function wants count, size and then buffer. As count and size are both int, swapping
  // them would still compile.
  list_paths([&](char* b, int c, int s) { return lib::ov_get_group_paths_for_meshes(start_id, c, s, b); }, count,
             path_size, paths, error);
}

void ov_set_number_of_elements(hid_t mesh_id, int count, ov_err_t& error) {
  error = lib::ov_set_number_of_elements(mesh_id, count);
}

void ov_set_all_elems_same_type(hid_t mesh_id, int type, ov_err_t& error) {
  error = lib::ov_set_all_elems_same_type(mesh_id, type);
}

void ov_write_elem_types(hid_t mesh_id, int count, std::span<const int> types, int compression, ov_err_t& error) {
  // The library gets just a pointer and a count, so this is the last point where the real length
  // of the span is known. On a short span the file is left untouched and the caller sees
  // ov_err_extent.
  if (short_span(types.size(), count)) {
    error = ov_err_extent;
    return;
  }
  error = lib::ov_write_elem_types(mesh_id, count, types.data(), compression);
}

// The ids are one flat array whose size is the product of count and max_nodes, whatever the number
// of nodes a single element uses. For 100 elements with max_nodes 4 the span must hold 400 ints.
void ov_write_elem_node_ids(hid_t mesh_id, int count, int max_nodes, std::span<const int> ids, int compression,
                            ov_err_t& error) {
  if (short_span(ids.size(), count, max_nodes)) {
    error = ov_err_extent;
    return;
  }
  error = lib::ov_write_elem_node_ids(mesh_id, count, max_nodes, ids.data(), compression);
}

void ov_set_number_of_nodes(hid_t mesh_id, int count, ov_err_t& error) {
  error = lib::ov_set_number_of_nodes(mesh_id, count);
}

// Of the three coordinate writers this one alone takes a compression argument; those for y and z
// have none to pass on.
void ov_write_x_node_locations(hid_t mesh_id, int count, std::span<const double> x, int compression,
                               ov_err_t& error) {
  if (short_span(x.size(), count)) {
    error = ov_err_extent;
    return;
  }
  error = lib::ov_write_x_node_locations(mesh_id, count, x.data(), compression);
}

void ov_write_y_node_locations(hid_t mesh_id, int count, std::span<const double> y, ov_err_t& error) {
  if (short_span(y.size(), count)) {
    error = ov_err_extent;
    return;
  }
  error = lib::ov_write_y_node_locations(mesh_id, count, y.data());
}

void ov_write_z_node_locations(hid_t mesh_id, int count, std::span<const double> z, ov_err_t& error) {
  if (short_span(z.size(), count)) {
    error = ov_err_extent;
    return;
  }
  error = lib::ov_write_z_node_locations(mesh_id, count, z.data());
}

// The value read here is the natural count for ov_read_elem_types and ov_read_elem_node_ids, whose
// spans the caller must size beforehand.
void ov_get_number_of_elements(hid_t mesh_id, int& count, ov_err_t& error) {
  error = lib::ov_get_number_of_elements(mesh_id, &count);
}

void ov_are_all_elems_same_type(hid_t mesh_id, bool& same, ov_err_t& error) {
  error = lib::ov_are_all_elems_same_type(mesh_id, &same);
}

void ov_read_elem_types_single_value(hid_t mesh_id, int& type, ov_err_t& error) {
  error = lib::ov_read_elem_types_single_value(mesh_id, &type);
}

// Fills the caller's memory in place and never resizes it. The test comes before the library call
// because a short span would otherwise be written past its end.
void ov_read_elem_types(hid_t mesh_id, int count, std::span<int> types, ov_err_t& error) {
  if (short_span(types.size(), count)) {
    error = ov_err_extent;
    return;
  }
  error = lib::ov_read_elem_types(mesh_id, count, types.data());
}

void ov_get_max_nodes_in_elem(hid_t mesh_id, int& max_nodes, ov_err_t& error) {
  error = lib::ov_get_max_nodes_in_elem(mesh_id, &max_nodes);
}

// Needs room for count times max_nodes ints, the second factor being what ov_get_max_nodes_in_elem
// reports. With 50 elements and max_nodes 3, a span of 149 is refused and one of 150 goes through.
void ov_read_elem_node_ids(hid_t mesh_id, int count, int max_nodes, std::span<int> ids, ov_err_t& error) {
  if (short_span(ids.size(), count, max_nodes)) {
    error = ov_err_extent;
    return;
  }
  error = lib::ov_read_elem_node_ids(mesh_id, count, max_nodes, ids.data());
}

// Supplies the count for the three coordinate readers below, each of which fills a separate span.
void ov_get_number_of_nodes(hid_t mesh_id, int& count, ov_err_t& error) {
  error = lib::ov_get_number_of_nodes(mesh_id, &count);
}

void ov_read_x_node_locations(hid_t mesh_id, int count, std::span<double> x, ov_err_t& error) {
  if (short_span(x.size(), count)) {
    error = ov_err_extent;
    return;
  }
  error = lib::ov_read_x_node_locations(mesh_id, count, x.data());
}

void ov_read_y_node_locations(hid_t mesh_id, int count, std::span<double> y, ov_err_t& error) {
  if (short_span(y.size(), count)) {
    error = ov_err_extent;
    return;
  }
  error = lib::ov_read_y_node_locations(mesh_id, count, y.data());
}

void ov_read_z_node_locations(hid_t mesh_id, int count, std::span<double> z, ov_err_t& error) {
  if (short_span(z.size(), count)) {
    error = ov_err_extent;
    return;
  }
  error = lib::ov_read_z_node_locations(mesh_id, count, z.data());
}

void ov_create_mesh_property_group(hid_t mesh_id, hid_t& group_id, ov_err_t& error) {
  error = lib::ov_create_mesh_property_group(mesh_id, &group_id);
}

// Makes the same library call as ov_create_mesh_property_group, so the two bindings are
// interchangeable and a change to that library function affects both.
void ov_get_mesh_property_group(hid_t mesh_id, hid_t& group_id, ov_err_t& error) {
  error = lib::ov_create_mesh_property_group(mesh_id, &group_id);
}

void ov_create_mesh_node_prop_grp(hid_t mesh_id, hid_t& group_id, ov_err_t& error) {
  error = lib::ov_create_mesh_node_prop_grp(mesh_id, &group_id);
}

// Shares its library call with ov_create_mesh_node_prop_grp; keep the pair in step.
void ov_get_mesh_node_property_group(hid_t mesh_id, hid_t& group_id, ov_err_t& error) {
  error = lib::ov_create_mesh_node_prop_grp(mesh_id, &group_id);
}

void ov_create_mesh_elem_prop_grp(hid_t mesh_id, hid_t& group_id, ov_err_t& error) {
  error = lib::ov_create_mesh_elem_prop_grp(mesh_id, &group_id);
}

// Shares its library call with ov_create_mesh_elem_prop_grp, like the two pairs above.
void ov_get_mesh_elem_prop_grp(hid_t mesh_id, hid_t& group_id, ov_err_t& error) {
  error = lib::ov_create_mesh_elem_prop_grp(mesh_id, &group_id);
}

// ---- grids ----

void ov_create_group_for_grid(hid_t parent_id, std::string_view path, hid_t& grid_id, ov_err_t& error) {
  error = lib::ov_create_group_for_grid(parent_id, trimmed(path).c_str(), &grid_id);
}

void ov_grp_pths_sz_for_grids(hid_t start_id, int& count, int& path_size, ov_err_t& error) {
  error = lib::ov_grp_pths_sz_for_grids(start_id, &count, &path_size);
}

// The caller passes the sizes obtained from ov_grp_pths_sz_for_grids; the vector is filled through
// list_paths, with the same reordering of arguments as for meshes.
void ov_get_group_paths_for_grids(hid_t start_id, int count, int path_size, std::vector<std::string>& paths,
                                  ov_err_t& error) {
  list_paths([&](char* b, int c, int s) { return lib::ov_get_group_paths_for_grids(start_id, c, s, b); }, count,
             path_size, paths, error);
}

// The one-line setters from here to ov_set_number_cells_in_k pass their values on unchecked.
// Whether a value is acceptable is for the library to decide, and its return code reaches the
// caller unchanged in e.
void ov_set_grid_type(hid_t g, int v, ov_err_t& e) { e = lib::ov_set_grid_type(g, v); }
void ov_set_number_of_dimensions(hid_t g, int v, ov_err_t& e) { e = lib::ov_set_number_of_dimensions(g, v); }
void ov_set_extrusion_type(hid_t g, int v, ov_err_t& e) { e = lib::ov_set_extrusion_type(g, v); }
// All three coordinates are passed whatever the number of dimensions of the grid.
void ov_set_origin(hid_t g, double x, double y, double z, ov_err_t& e) { e = lib::ov_set_origin(g, x, y, z); }
void ov_set_orientation(hid_t g, int v, ov_err_t& e) { e = lib::ov_set_orientation(g, v); }
void ov_set_bearing(hid_t g, double v, ov_err_t& e) { e = lib::ov_set_bearing(g, v); }
void ov_set_dip(hid_t g, double v, ov_err_t& e) { e = lib::ov_set_dip(g, v); }
void ov_set_roll(hid_t g, double v, ov_err_t& e) { e = lib::ov_set_roll(g, v); }
void ov_set_computational_origin(hid_t g, int v, ov_err_t& e) { e = lib::ov_set_computational_origin(g, v); }
void ov_set_u_direction(hid_t g, int v, ov_err_t& e) { e = lib::ov_set_u_direction(g, v); }
void ov_set_number_cells_in_i(hid_t g, int v, ov_err_t& e) { e = lib::ov_set_number_cells_in_i(g, v); }
void ov_set_number_cells_in_j(hid_t g, int v, ov_err_t& e) { e = lib::ov_set_number_cells_in_j(g, v); }
void ov_set_number_cells_in_k(hid_t g, int v, ov_err_t& e) { e = lib::ov_set_number_cells_in_k(g, v); }

void ov_set_grid_coords_i(hid_t grid_id, int count, std::span<const double> values, ov_err_t& error) {
  // The conditional evaluates just one branch, so with a short span the library is not called at
  // all and the error is ov_err_extent. The i, j and k variants, for writing and for reading, all
  // follow this pattern.
  error = short_span(values.size(), count) ? ov_err_extent : lib::ov_set_grid_coords_i(grid_id, count, values.data());
}

void ov_set_grid_coords_j(hid_t grid_id, int count, std::span<const double> values, ov_err_t& error) {
  error = short_span(values.size(), count) ? ov_err_extent : lib::ov_set_grid_coords_j(grid_id, count, values.data());
}

void ov_set_grid_coords_k(hid_t grid_id, int count, std::span<const double> values, ov_err_t& error) {
  error = short_span(values.size(), count) ? ov_err_extent : lib::ov_set_grid_coords_k(grid_id, count, values.data());
}

void ov_write_extrude_layer_data(hid_t grid_id, int layers, int count, std::span<const double> values,
                                 ov_err_t& error) {
  // The span is measured against count alone, so count has to be the full number of values handed
  // over; layers is passed on and takes no part in the test.
  error = short_span(values.size(), count) ? ov_err_extent
                                           : lib::ov_write_extrude_layer_data(grid_id, layers, count, values.data());
}

// These getters let the library write straight into the caller's variable. Nothing is copied or
// reset here, so after a negative e the variable holds whatever the library left in it.
void ov_get_grid_type(hid_t g, int& v, ov_err_t& e) { e = lib::ov_get_grid_type(g, &v); }
void ov_get_extrusion_type(hid_t g, int& v, ov_err_t& e) { e = lib::ov_get_extrusion_type(g, &v); }
void ov_get_number_of_dimensions(hid_t g, int& v, ov_err_t& e) { e = lib::ov_get_number_of_dimensions(g, &v); }
void ov_get_orientation(hid_t g, int& v, ov_err_t& e) { e = lib::ov_get_orientation(g, &v); }
void ov_get_computational_origin(hid_t g, int& v, ov_err_t& e) { e = lib::ov_get_computational_origin(g, &v); }
void ov_get_u_direction(hid_t g, int& v, ov_err_t& e) { e = lib::ov_get_u_direction(g, &v); }
void ov_get_number_cells_in_i(hid_t g, int& v, ov_err_t& e) { e = lib::ov_get_number_cells_in_i(g, &v); }
void ov_get_number_cells_in_j(hid_t g, int& v, ov_err_t& e) { e = lib::ov_get_number_cells_in_j(g, &v); }
void ov_get_number_cells_in_k(hid_t g, int& v, ov_err_t& e) { e = lib::ov_get_number_cells_in_k(g, &v); }
void ov_get_extrude_num_layers(hid_t g, int& v, ov_err_t& e) { e = lib::ov_get_extrude_num_layers(g, &v); }
void ov_get_bearing(hid_t g, double& v, ov_err_t& e) { e = lib::ov_get_bearing(g, &v); }
void ov_get_dip(hid_t g, double& v, ov_err_t& e) { e = lib::ov_get_dip(g, &v); }
void ov_get_roll(hid_t g, double& v, ov_err_t& e) { e = lib::ov_get_roll(g, &v); }
void ov_get_origin(hid_t g, double& x, double& y, double& z, ov_err_t& e) { e = lib::ov_get_origin(g, &x, &y, &z); }

// The caller must size the span before the call; values go directly into it and count says how
// many are asked for.
void ov_get_grid_coords_i(hid_t grid_id, int count, std::span<double> values, ov_err_t& error) {
  error = short_span(values.size(), count) ? ov_err_extent : lib::ov_get_grid_coords_i(grid_id, count, values.data());
}

void ov_get_grid_coords_j(hid_t grid_id, int count, std::span<double> values, ov_err_t& error) {
  error = short_span(values.size(), count) ? ov_err_extent : lib::ov_get_grid_coords_j(grid_id, count, values.data());
}

void ov_get_grid_coords_k(hid_t grid_id, int count, std::span<double> values, ov_err_t& error) {
  error = short_span(values.size(), count) ? ov_err_extent : lib::ov_get_grid_coords_k(grid_id, count, values.data());
}

void ov_get_extrude_values(hid_t grid_id, int count, std::span<double> values, ov_err_t& error) {
  error = short_span(values.size(), count) ? ov_err_extent : lib::ov_get_extrude_values(grid_id, count, values.data());
}

// Two separate answers come back from these queries: e tells whether the question could be
// answered, f holds the answer. Check e before relying on f.
void ov_origin_defined(hid_t g, bool& f, ov_err_t& e) { e = lib::ov_origin_defined(g, &f); }
void ov_bearing_defined(hid_t g, bool& f, ov_err_t& e) { e = lib::ov_bearing_defined(g, &f); }
void ov_dip_defined(hid_t g, bool& f, ov_err_t& e) { e = lib::ov_dip_defined(g, &f); }
void ov_roll_defined(hid_t g, bool& f, ov_err_t& e) { e = lib::ov_roll_defined(g, &f); }
void ov_computational_origin_defined(hid_t g, bool& f, ov_err_t& e) { e = lib::ov_computational_origin_defined(g, &f); }
void ov_get_u_direction_defined(hid_t g, bool& f, ov_err_t& e) { e = lib::ov_get_u_direction_defined(g, &f); }

// Grids have no library call of their own for this group: both grid bindings go through the mesh
// function, so a change to it reaches grids as well.
void ov_create_grid_property_group(hid_t g, hid_t& id, ov_err_t& e) { e = lib::ov_create_mesh_property_group(g, &id); }
void ov_get_grid_property_group(hid_t g, hid_t& id, ov_err_t& e) { e = lib::ov_create_mesh_property_group(g, &id); }
void ov_create_grid_cell_prop_grp(hid_t g, hid_t& id, ov_err_t& e) { e = lib::ov_create_grid_cell_prop_grp(g, &id); }
// The cell and node bindings repeat the pairing used for meshes: the get form and the create form
// make the same library call.
void ov_get_grid_cell_property_group(hid_t g, hid_t& id, ov_err_t& e) { e = lib::ov_create_grid_cell_prop_grp(g, &id); }
void ov_create_grid_node_prop_grp(hid_t g, hid_t& id, ov_err_t& e) { e = lib::ov_create_grid_node_prop_grp(g, &id); }
void ov_get_grid_node_property_group(hid_t g, hid_t& id, ov_err_t& e) { e = lib::ov_create_grid_node_prop_grp(g, &id); }

// ---- geometric paths ----

namespace {

// The stored dimensionality, or 0 when it cannot be read (the library function then reports it).
int quiet_dimensionality(hid_t path_id) {
  // A local object, so the silencing covers the query below and ends on either return. The
  // caller's own library call then runs with error reporting as it was before.
  lib::error_silencer quiet;
  int d = 0;
  // A failed query must not decide the outcome. With 0 as a factor the required room becomes zero,
  // so the extent test does not hide the real problem behind ov_err_extent.
  if (lib::ov_get_path_dimensionality(path_id, &d) < 0) return 0;
  return d;
}

}  // namespace

void ov_create_geometric_path_group(hid_t parent_id, std::string_view path, std::string_view guid,
                                    int compression, hid_t& path_id, double null_value, ov_err_t& error) {
  // Both temporaries, the path and the guid, last until the call returns. In the library's order
  // the address of path_id comes before null_value, as it does in this binding's own parameter
  // list.
  error = lib::ov_create_geometric_path_group(parent_id, trimmed(path).c_str(), trimmed(guid).c_str(), compression,
                                              &path_id, null_value);
}

void ov_write_particle_timestep(hid_t path_id, int dimensionality, double time, int particles,
                                std::span<const double> locations, ov_err_t& error) {
  // Here the caller states the dimensionality, so the required size needs no query to the file: 10
  // particles in 3 dimensions take 30 doubles. The readers below have no such argument and must
  // look it up.
  if (short_span(locations.size(), particles, dimensionality)) {
    error = ov_err_extent;
    return;
  }
  error = lib::ov_write_particle_timestep(path_id, dimensionality, time, particles, locations.data());
}

void ov_get_path_null_val(hid_t path_id, double& null_value, ov_err_t& error) {
  error = lib::ov_get_path_null_val(path_id, &null_value);
}

void ov_get_number_of_paths(hid_t path_id, int& count, ov_err_t& error) {
  error = lib::ov_get_number_of_paths(path_id, &count);
}

// Gives the number of steps, which is the count to use for ov_get_path_times_array when all times
// are wanted.
void ov_get_number_of_times(hid_t path_id, int& count, ov_err_t& error) {
  error = lib::ov_get_number_of_times(path_id, &count);
}

void ov_get_path_dimensionality(hid_t path_id, int& dimensionality, ov_err_t& error) {
  error = lib::ov_get_path_dimensionality(path_id, &dimensionality);
}

void ov_get_path_times_array(hid_t path_id, int count, std::span<double> times, ov_err_t& error) {
  error = short_span(times.size(), count) ? ov_err_extent : lib::ov_get_path_times_array(path_id, count, times.data());
}

void ov_read_path_locations_at_time(hid_t path_id, int step, int first_particle, int particles,
                                    std::span<double> locations, ov_err_t& error) {
  // The caller does not pass the dimensionality, so it is read from the file to work out how many
  // doubles will be written. For 20 particles stored in 2 dimensions the span must hold 40. This
  // costs one additional query for each read.
  if (short_span(locations.size(), particles, quiet_dimensionality(path_id))) {
    error = ov_err_extent;
    return;
  }
  error = lib::ov_read_path_locations_at_time(path_id, step, first_particle, particles, locations.data());
}

void ov_read_path_locs_for_part(hid_t path_id, int particle, int first_step, int steps,
                                std::span<double> locations, ov_err_t& error) {
  // The same test with the roles exchanged: one particle over many steps, so the room needed is
  // steps times the dimensionality, for example 100 steps in 3 dimensions for 300 doubles.
  if (short_span(locations.size(), steps, quiet_dimensionality(path_id))) {
    error = ov_err_extent;
    return;
  }
  error = lib::ov_read_path_locs_for_part(path_id, particle, first_step, steps, locations.data());
}

void ov_read_path_locs_for_parts(hid_t path_id, int particles, std::span<const int> indices, int first_step,
                                 int steps, std::span<double> locations, ov_err_t& error) {
  // Must come before the set is built, because building it reads the first particles entries of
  // indices.
  if (short_span(indices.size(), particles)) {
    error = ov_err_extent;
    return;
  }
  // Repeated indices are counted once when the room is worked out. The max keeps a negative
  // particles from forming an iterator before the beginning of the span; the set is then empty.
  const std::set<int> distinct(indices.begin(), indices.begin() + std::max(particles, 0));
  // With indices 4, 4, 7, 5 steps and 3 dimensions, two distinct particles need 2 * 5 * 3 = 30
  // doubles, not 45. The cast makes the first product a long long, so many particles times many
  // steps do not overflow an int. A negative steps counts as 0.
  if (short_span(locations.size(), static_cast<long long>(distinct.size()) * std::max(steps, 0),
                 quiet_dimensionality(path_id))) {
    error = ov_err_extent;
    return;
  }
  // The library receives the index list as the caller gave it, duplicates included; the set serves
  // the size test alone.
  error = lib::ov_read_path_locs_for_parts(path_id, particles, indices.data(), first_step, steps, locations.data());
}

void ov_grp_pths_sz_for_geom_pths(hid_t start_id, int& count, int& path_size, ov_err_t& error) {
  error = lib::ov_grp_pths_sz_for_geom_pths(start_id, &count, &path_size);
}

// Works on the sizes from ov_grp_pths_sz_for_geom_pths, passed back with the same start_id.
void ov_grp_pths_for_geom_pths(hid_t start_id, int count, int path_size, std::vector<std::string>& paths,
                               ov_err_t& error) {
  list_paths([&](char* b, int c, int s) { return lib::ov_grp_pths_for_geom_pths(start_id, c, s, b); }, count,
             path_size, paths, error);
}

// ---- cross-sections ----

namespace {

// count strings laid out for the library: each cut to length characters in a slot of length + 1 bytes.
std::vector<char> text_slots(std::span<const std::string> texts, int count, int length) {
  // The additional byte is the terminator of each text. A negative length is treated as 0, which
  // gives slots of one byte holding empty texts.
  const size_t slot = static_cast<size_t>(std::max(length, 0)) + 1;
  // Filling with nulls up front terminates and pads every slot, so the loop copies characters
  // only. The one byte beyond the slots keeps the buffer from being empty when count is 0. With
  // count 2 and length 3 the slots are 4 bytes wide and the buffer has 9.
  std::vector<char> buf(static_cast<size_t>(std::max(count, 0)) * slot + 1, '\0');
  // Reads texts without a bounds check, so callers must first make sure that the span holds at
  // least count strings, as both text setters do.
  for (int j = 0; j < count; ++j) {
    const std::string t = trimmed(texts[static_cast<size_t>(j)]);
    // Copies at most slot - 1 bytes, so the last byte of the slot stays null. With length 3,
    // "abcde" is stored as "abc" and the next text starts at offset 4. The cut is made in bytes
    // and after trimming, so leading or trailing characters that trimmed removes do not use up the
    // length.
    std::memcpy(buf.data() + static_cast<size_t>(j) * slot, t.data(), std::min(t.size(), slot - 1));
  }
  return buf;
}

// A getter asked once for the size of the list (the values are not read: -4301 with the count set), then
// for the values. An absent list leaves the caller's outputs as they were.
template <class T, class F>
void get_numeric(F&& getter, int& count, std::vector<T>& values, ov_err_t& error) {
  // The -1 marks a count that the getter has not set. It separates an absent list from one that is
  // present but empty, whose count is 0.
  int n = -1;
  int r = getter(&n, nullptr, 0);
  // An extent error with a positive count is the expected reply to a capacity of 0 and means that
  // the list has values to fetch. Any other negative code, or an extent error without a usable
  // count, is a real failure and ends the call.
  if (r < 0 && !(r == ov_err_extent && n > 0)) {
    error = r;
    return;
  }
  // Reached with a non-negative r, so an absent list is not reported as an error; the caller can
  // find out only because count and values have not changed.
  if (n < 0) {  // absent
    error = r;
    return;
  }
  std::vector<T> v(static_cast<size_t>(n));
  // An empty list needs no second call and keeps the successful result of the first. For 3 values
  // the first call answers -4301 with n = 3, v gets 3 elements, and this call fills them and
  // replaces r, so the expected extent error never reaches the caller.
  if (n > 0) r = getter(&n, v.data(), n);
  error = r;
  // The values were read into a local vector, so if the second call fails the caller's count and
  // values are still the old ones.
  if (r < 0) return;
  count = n;
  values = std::move(v);
}

// The text counterpart of get_numeric, with the same two calls and the same treatment of absent,
// empty and failing lists. It also has to learn the width of the texts, which the first call
// returns along with their number.
template <class F>
void get_text(F&& getter, int& count, std::vector<std::string>& texts, int& length, ov_err_t& error) {
  int n = -1, size = 0;
  // A real byte for the first call to point at, although the capacity of 0 announces that there is
  // no room for texts.
  char none = '\0';
  int r = getter(&n, &none, &size, 0);
  if (r < 0 && !(r == ov_err_extent && n > 0)) {
    error = r;
    return;
  }
  if (n < 0) {
    error = r;
    return;
  }
  // The capacity is given in bytes for the whole block, not as a number of texts: 2 texts of width
  // 5 make 10. A width of 0 is raised to 1 so that a non-empty list still gets a buffer and slots
  // of non-zero width.
  const int bytes = n * std::max(size, 1);
  std::vector<char> buf(static_cast<size_t>(bytes) + 1, '\0');
  if (n > 0) r = getter(&n, buf.data(), &size, bytes);
  error = r;
  if (r < 0) return;
  count = n;
  // Stores the width that the library reported, even when it is 0; the raised value is used only
  // for the buffer and for splitting.
  length = size;
  // The slot width must be raised in the same way as for bytes above, or the texts would be cut at
  // the wrong offsets.
  texts = split_slots(buf, n, std::max(size, 1));
}

}  // namespace

void ov_create_group_for_xsec(hid_t parent_id, std::string_view path, hid_t& group_id, ov_err_t& error) {
  error = lib::ov_create_group_for_xsec(parent_id, trimmed(path).c_str(), &group_id);
}

void ov_grp_pths_sz_for_xsecs(hid_t start_id, int& count, int& path_size, ov_err_t& error) {
  error = lib::ov_grp_pths_sz_for_xsecs(start_id, &count, &path_size);
}

void ov_get_group_paths_for_xsecs(hid_t start_id, int count, int path_size, std::vector<std::string>& paths,
                                  ov_err_t& error) {
  // Same adapter as for the other group lists; count and path_size come from
  // ov_grp_pths_sz_for_xsecs.
  list_paths([&](char* b, int c, int s) { return lib::ov_get_group_paths_for_xsecs(start_id, c, s, b); }, count,
             path_size, paths, error);
}

void ov_set_num_of_xsects(hid_t id, int n, int compression, ov_err_t& error) {
  error = lib::ov_set_num_of_xsects(id, n, compression);
}

void ov_get_num_of_xsects(hid_t id, int& n, ov_err_t& error) { error = lib::ov_get_num_of_xsects(id, &n); }

void ov_set_xsect_line_enum_group(hid_t id, int n, int compression, ov_err_t& error) {
  error = lib::ov_set_xsect_line_enum_group(id, n, compression);
}

void ov_get_xsect_line_enum_group(hid_t id, int& n, ov_err_t& error) {
  error = lib::ov_get_xsect_line_enum_group(id, &n);
}

// The section index i is passed on without shifting or checking, here and in the per-section
// macros below, so callers use the library's own numbering.
void ov_set_xsect_line_enum(hid_t id, int i, int n, ov_err_t& error) { error = lib::ov_set_xsect_line_enum(id, i, n); }

void ov_get_xsect_line_enum(hid_t id, int i, int& n, ov_err_t& error) {
  error = lib::ov_get_xsect_line_enum(id, i, &n);
}

// Generates a setter and a getter for one numeric list that belongs to the whole group. The pasted
// name n forms both the binding and the library function it calls, so the two must be spelled
// alike. The setter takes a span and checks it; the getter hands back a vector sized by
// get_numeric, so its caller needs no size query first.
#define OV_XS_BIND_NUM(n, T)                                                                               \
  void ov_set_##n(hid_t id, int count, std::span<const T> values, int compression, ov_err_t& error) {      \
    error = short_span(values.size(), count) ? ov_err_extent                                               \
                                             : lib::ov_set_##n(id, count, values.data(), compression);     \
  }                                                                                                        \
  void ov_get_##n(hid_t id, int& count, std::vector<T>& values, ov_err_t& error) {                         \
    get_numeric<T>([&](int* c, T* v, int cap) { return lib::ov_get_##n(id, c, v, cap); }, count, values,   \
                   error);                                                                                 \
  }
// The same pair for lists kept per cross-section: the index i follows id in the binding and in the
// library call. The getter's lambda captures i, so get_numeric works for both forms without
// knowing about sections.
#define OV_XS_BIND_SEC_NUM(n, T)                                                                               \
  void ov_set_##n(hid_t id, int i, int count, std::span<const T> values, int compression, ov_err_t& error) {   \
    error = short_span(values.size(), count) ? ov_err_extent                                                   \
                                             : lib::ov_set_##n(id, i, count, values.data(), compression);      \
  }                                                                                                            \
  void ov_get_##n(hid_t id, int i, int& count, std::vector<T>& values, ov_err_t& error) {                      \
    get_numeric<T>([&](int* c, T* v, int cap) { return lib::ov_get_##n(id, i, c, v, cap); }, count, values,    \
                   error);                                                                                     \
  }
// These four fix the element type, so that a one-word kind such as INT or SEC_DBL is enough to
// choose a generator that takes only a name.
#define OV_XS_BIND_INT(n) OV_XS_BIND_NUM(n, int)
#define OV_XS_BIND_DBL(n) OV_XS_BIND_NUM(n, double)
#define OV_XS_BIND_SEC_INT(n) OV_XS_BIND_SEC_NUM(n, int)
#define OV_XS_BIND_SEC_DBL(n) OV_XS_BIND_SEC_NUM(n, double)
// Generates three functions for a text list: setter, getter and a _len query. The buffer from
// text_slots is a temporary that lasts through the library call, so its data() must stay inside
// that expression. The length passed along is the number of characters without the terminator,
// while the slots are one byte wider. The span is tested first because text_slots indexes it
// unchecked.
#define OV_XS_BIND_TEXT(n)                                                                                   \
  void ov_set_##n(hid_t id, int count, std::span<const std::string> texts, int length, ov_err_t& error) {    \
    if (short_span(texts.size(), count)) {                                                                   \
      error = ov_err_extent;                                                                                 \
      return;                                                                                                \
    }                                                                                                        \
    error = lib::ov_set_##n(id, count, text_slots(texts, count, length).data(), length);                     \
  }                                                                                                          \
  void ov_get_##n(hid_t id, int& count, std::vector<std::string>& texts, int& length, ov_err_t& error) {     \
    get_text([&](int* c, char* t, int* l, int cap) { return lib::ov_get_##n(id, c, t, l, cap); }, count,     \
             texts, length, error);                                                                          \
  }                                                                                                          \
  void ov_get_##n##_len(hid_t id, int& count, int& length, ov_err_t& error) {                                \
    error = lib::ov_get_##n##_len(id, &count, &length);                                                      \
  }
// The per-section form of the text generator, differing only in the index i that is passed through
// all three functions. A change to the span test or the slot layout has to be made in both macros.
#define OV_XS_BIND_SEC_TEXT(n)                                                                                  \
  void ov_set_##n(hid_t id, int i, int count, std::span<const std::string> texts, int length, ov_err_t& error) { \
    if (short_span(texts.size(), count)) {                                                                      \
      error = ov_err_extent;                                                                                    \
      return;                                                                                                   \
    }                                                                                                           \
    error = lib::ov_set_##n(id, i, count, text_slots(texts, count, length).data(), length);                     \
  }                                                                                                             \
  void ov_get_##n(hid_t id, int i, int& count, std::vector<std::string>& texts, int& length, ov_err_t& error) {  \
    get_text([&](int* c, char* t, int* l, int cap) { return lib::ov_get_##n(id, i, c, t, l, cap); }, count,     \
             texts, length, error);                                                                             \
  }                                                                                                             \
  void ov_get_##n##_len(hid_t id, int i, int& count, int& length, ov_err_t& error) {                            \
    error = lib::ov_get_##n##_len(id, i, &count, &length);                                                      \
  }
// Pastes kind onto OV_XS_BIND_ to choose the generator: INT, DBL, TEXT or one of these with SEC_
// in front. The group, child and dataset arguments are accepted to match the shape of the list
// entries and are not used here.
#define OV_XS_BIND(name, group, child, dataset, kind) OV_XS_BIND_##kind(name)
// Expands to the bindings for every entry of the list. A new entry gets its functions here without
// further code, as long as its kind has a generator above and the library declares functions with
// matching names and parameters.
OV_XSECT_LISTS(OV_XS_BIND)

}  // namespace orvid
