// Grids: kind, dimensions, placement, cell counts, axis coordinates, extrusion into layers and the
// property groups of a structured grid, all stored on the grid group itself. The library interprets only
// the number of dimensions, the extrusion type and the I and J cell counts; it stores every other code
// as given.
#include <string>

#include "orvid_internal.h"

namespace orvid::lib {

using namespace orvid::errordefinitions;

namespace {

// Takes the value by copy so that setters can pass a plain argument where the attribute writer
// wants an address.
int set_int(hid_t grid, const char* name, int value) { return ovp_write_int_attribute(grid, name, 1, &value); }

// Float attributes are created once: a second set fails and keeps the first value.
int set_double(hid_t grid, const char* name, double value) {
  return ovp_write_double_attribute(grid, name, 1, &value);
}

int get_int(hid_t grid, const char* name, int* value) { return ovp_read_int_attribute(grid, name, 1, value); }

int get_double(hid_t grid, const char* name, double* value) {
  return ovp_read_double_attribute(grid, name, 1, value);
}

// The return value is 1 whatever the probe finds; the answer is in the flag alone.
int defined(hid_t grid, const char* name, bool* flag) {
  (void)ovp_attribute_exists(grid, name, flag);
  return 1;
}

// Axis coordinates and extrusion values: contiguous, fixed extent, uncompressed; written once.
int set_coords(hid_t grid, const char* name, int count, const double* values) {
  // A negative count would turn into an enormous extent when cast to the unsigned hsize_t.
  if (count < 0) return ov_err_no_values;
  dset_props p;
  (void)ovp_init_dset_props(p, 1, false, -1);
  (void)ovp_set_dset_dim(p, 0, static_cast<hsize_t>(count), static_cast<hsize_t>(count), 0);
  return ovp_write_double_dataset(grid, name, p, values);
}

// The cast folds two tests into one: a negative code becomes a very large unsigned number, so -1
// turns into 4294967295 and fails against a highest code of 3.
bool code_in(int code, unsigned highest) { return static_cast<unsigned>(code) <= highest; }

}  // namespace

// The identifier, or the negative result of a failure, goes both to *id and to the return value.
hid_t ov_create_group_for_grid(hid_t parent, const char* path, hid_t* id) {
  *id = ovp_create_group_path(parent, path, ov_type_grid);
  return *id;
}

// Gives the count and path size with which the caller sizes the buffer for
// ov_get_group_paths_for_grids; both look without recursion.
int ov_grp_pths_sz_for_grids(hid_t start, int* count, int* path_size) {
  return ovp_count_groups_of_type(start, ov_type_grid, count, path_size, false);
}

int ov_get_group_paths_for_grids(hid_t start, int count, int path_size, char* paths) {
  return ovp_get_group_paths_of_type(start, ov_type_grid, count, path_size, paths, false);
}

// ---- setters ----

int ov_set_grid_type(hid_t grid, int code) {
  // Codes 0 to 3 are accepted; the check is on the range alone, and no other setting is derived
  // from the code.
  if (!code_in(code, 3)) return ov_err_grid_code;
  return set_int(grid, "Gridtype", code);
}

// ov_set_grid_coords_k reads this value back, so it must be set before any K coordinates are
// written.
int ov_set_number_of_dimensions(hid_t grid, int n) {
  if (n != 2 && n != 3) return ov_err_grid_dims;
  return set_int(grid, "Numdimensions", n);
}

// Must be set before ov_write_extrude_layer_data, which picks the expected number of values by it.
// Type 1 is accepted here, but that function takes no values for it.
int ov_set_extrusion_type(hid_t grid, int code) {
  if (!code_in(code, 3)) return ov_err_grid_code;
  return set_int(grid, "Extrudetype", code);
}

// The three coordinates form one attribute, so the origin is either wholly present or wholly
// absent. It goes through the same writer as set_double, so it too can be set once.
int ov_set_origin(hid_t grid, double x, double y, double z) {
  const double xyz[3] = {x, y, z};
  return ovp_write_double_attribute(grid, "Origin", 3, xyz);
}

int ov_set_orientation(hid_t grid, int code) {
  if (!code_in(code, 1)) return ov_err_grid_code;
  return set_int(grid, "Orientation", code);
}

int ov_set_bearing(hid_t grid, double value) { return set_double(grid, "Bearing", value); }
int ov_set_dip(hid_t grid, double value) { return set_double(grid, "Dip", value); }
int ov_set_roll(hid_t grid, double value) { return set_double(grid, "Roll", value); }
// This code and the direction below are stored without a range check.
int ov_set_computational_origin(hid_t grid, int code) { return set_int(grid, "CompOrigin", code); }
int ov_set_u_direction(hid_t grid, int code) { return set_int(grid, "Direction", code); }
int ov_set_number_cells_in_i(hid_t grid, int n) { return set_int(grid, "NumI", n); }
int ov_set_number_cells_in_j(hid_t grid, int n) { return set_int(grid, "NumJ", n); }
int ov_set_number_cells_in_k(hid_t grid, int n) { return set_int(grid, "NumK", n); }

// count is not compared with the stored number of cells; the caller decides how many coordinates
// there are. The same holds for J and K.
int ov_set_grid_coords_i(hid_t grid, int count, const double* values) {
  return set_coords(grid, "CoordsI", count, values);
}

int ov_set_grid_coords_j(hid_t grid, int count, const double* values) {
  return set_coords(grid, "CoordsJ", count, values);
}

int ov_set_grid_coords_k(hid_t grid, int count, const double* values) {
  int dims = 0;
  int r = get_int(grid, "Numdimensions", &dims);
  if (r < 0) return r;
  // K coordinates exist only for a grid of three dimensions. A grid whose number of dimensions
  // cannot be read is refused just above, with the code of that read.
  if (dims != 3) return ov_err_grid_dims;
  return set_coords(grid, "CoordsK", count, values);
}

// Checks count against what the extrusion type, the cell counts and the number of layers call for,
// and writes nothing unless they agree. values is one flat run.
int ov_write_extrude_layer_data(hid_t grid, int layers, int count, const double* values) {
  int type = 0;
  int r = get_int(grid, "Extrudetype", &type);
  if (r < 0) return r;
  // The products are formed in 64 bits because they can exceed an int: 2000 by 2000 cells in 1000
  // layers make 4,000,000,000.
  long long expected = 0;
  if (type == 0) {
    expected = layers;  // one value per layer
  } else if (type == 2 || type == 3) {
    // For 10 by 5 cells and 3 layers, type 2 expects 11 * 6 * 3 = 198 values and type 3 expects 10
    // * 5 * 3 = 150; type 0 would expect just 3.
    int ni = 0, nj = 0;
    r = get_int(grid, "NumI", &ni);
    if (r < 0) return r;
    r = get_int(grid, "NumJ", &nj);
    if (r < 0) return r;
    // Type 2: one value per corner node of the I-J plane and layer; type 3: one per cell and layer.
    expected = type == 2 ? static_cast<long long>(ni + 1) * (nj + 1) * layers
                         : static_cast<long long>(ni) * nj * layers;
  } else {
    return ov_err_extrude_type;
  }
  if (count != expected) return ov_err_extrude_count;
  // The number of layers is kept beside the values because the flat dataset does not show it: its
  // length also depends on the type and the cell counts.
  r = set_int(grid, "Extrudelayers", layers);
  if (r < 0) return r;
  return set_coords(grid, "Extrudevals", count, values);
}

// ---- getters ----

int ov_get_grid_type(hid_t grid, int* value) { return get_int(grid, "Gridtype", value); }
int ov_get_extrusion_type(hid_t grid, int* value) { return get_int(grid, "Extrudetype", value); }
int ov_get_number_of_dimensions(hid_t grid, int* value) { return get_int(grid, "Numdimensions", value); }
int ov_get_orientation(hid_t grid, int* value) { return get_int(grid, "Orientation", value); }
int ov_get_computational_origin(hid_t grid, int* value) { return get_int(grid, "CompOrigin", value); }
int ov_get_u_direction(hid_t grid, int* value) { return get_int(grid, "Direction", value); }
int ov_get_number_cells_in_i(hid_t grid, int* value) { return get_int(grid, "NumI", value); }
int ov_get_number_cells_in_j(hid_t grid, int* value) { return get_int(grid, "NumJ", value); }
int ov_get_number_cells_in_k(hid_t grid, int* value) { return get_int(grid, "NumK", value); }
int ov_get_extrude_num_layers(hid_t grid, int* value) { return get_int(grid, "Extrudelayers", value); }
int ov_get_bearing(hid_t grid, double* value) { return get_double(grid, "Bearing", value); }
int ov_get_dip(hid_t grid, double* value) { return get_double(grid, "Dip", value); }
int ov_get_roll(hid_t grid, double* value) { return get_double(grid, "Roll", value); }

// Reads into a local array first, so that x, y and z keep their old values when the read fails.
int ov_get_origin(hid_t grid, double* x, double* y, double* z) {
  double xyz[3] = {0.0, 0.0, 0.0};
  int r = ovp_read_double_attribute(grid, "Origin", 3, xyz);
  if (r < 0) return r;
  *x = xyz[0];
  *y = xyz[1];
  *z = xyz[2];
  return r;
}

int ov_get_grid_coords_i(hid_t grid, int count, double* values) {
  return ovp_read_double_dataset_1d(grid, "CoordsI", count, values);
}

int ov_get_grid_coords_j(hid_t grid, int count, double* values) {
  return ovp_read_double_dataset_1d(grid, "CoordsJ", count, values);
}

int ov_get_grid_coords_k(hid_t grid, int count, double* values) {
  return ovp_read_double_dataset_1d(grid, "CoordsK", count, values);
}

int ov_get_extrude_values(hid_t grid, int count, double* values) {
  return ovp_read_double_dataset_1d(grid, "Extrudevals", count, values);
}

// For this and the queries below, test the flag and not the return value, which is 1 for an absent
// attribute too.
int ov_origin_defined(hid_t grid, bool* flag) { return defined(grid, "Origin", flag); }
int ov_bearing_defined(hid_t grid, bool* flag) { return defined(grid, "Bearing", flag); }
int ov_dip_defined(hid_t grid, bool* flag) { return defined(grid, "Dip", flag); }
int ov_roll_defined(hid_t grid, bool* flag) { return defined(grid, "Roll", flag); }
int ov_computational_origin_defined(hid_t grid, bool* flag) { return defined(grid, "CompOrigin", flag); }
int ov_get_u_direction_defined(hid_t grid, bool* flag) { return defined(grid, "Direction", flag); }

// ---- property groups (the grid's own is the mesh one) ----

hid_t ov_create_grid_cell_prop_grp(hid_t grid, hid_t* id) {
  return ovp_open_or_create_property_group(grid, "GridCellProps", id);
}

hid_t ov_create_grid_node_prop_grp(hid_t grid, hid_t* id) {
  return ovp_open_or_create_property_group(grid, "GridNodeProps", id);
}

}  // namespace orvid::lib
