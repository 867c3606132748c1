// Meshes: nodes with x, y, z locations, elements with a type code and their node ids, and the property
// groups of the mesh, its nodes and its elements. The library gives codes and ids no meaning.
#include <algorithm>
#include <string>
#include <vector>

#include "orvid_internal.h"

namespace orvid::lib {

using namespace orvid::errordefinitions;

namespace {

// One constant serves the creator, the searches and the type checks, so the meshes written here
// are the ones the readers accept.
constexpr const char* mesh_type = ov_type_mesh;

// Storage of the mesh writers. A positive level deflates from 50 rows on and leaves smaller arrays
// contiguous; level 0 keeps a level-0 filter (chunked); a negative level stores contiguous. Chunks are
// up to 1000 rows of the full second extent. An empty array cannot be chunked and stays contiguous.
void mesh_layout(dset_props& p, int rank, hsize_t rows, hsize_t cols, int level) {
  // With level 5, 49 rows stay contiguous and 50 rows are chunked; with level 0 a single row is
  // enough. Testing rows > 0 first keeps the zero chunk size, which std::min gives for an empty
  // array, out of a chunked layout.
  const bool chunked = rows > 0 && (level == 0 || (level > 0 && rows >= 50));
  (void)ovp_init_dset_props(p, rank, chunked, chunked ? level : -1);
  (void)ovp_set_dset_dim(p, 0, rows, rows, std::min<hsize_t>(rows, 1000));
  // The second extent is also the chunk width, so a chunk holds whole rows: 2500 nodes by 3
  // columns are split after rows 1000 and 2000.
  if (rank == 2) (void)ovp_set_dset_dim(p, 1, cols, cols, cols);
}

// Opens "Elements" or "Nodes" and checks its count attribute against the count given.
int open_counted(hid_t mesh, const char* sub, const char* attr, int count, int mismatch, h5_handle& g) {
  // The open group is left in g, so on success the caller can create or open its dataset there
  // without a second lookup.
  g = group_handle(H5Gopen2(mesh, sub, H5P_DEFAULT));
  // A failed open leaves a negative id, which goes back as the error code; callers need only test
  // for a result below zero.
  if (!g.valid()) return static_cast<int>(g.get());
  int stored = -1;
  {
    // A missing count attribute is an expected outcome here and comes back as the mismatch code,
    // so HDF5 is kept from printing its error stack for it.
    error_silencer quiet;
    if (ovp_read_int_attribute(g.get(), attr, 1, &stored) < 0) return mismatch;
  }
  return stored == count ? 1 : mismatch;
}

// The dataset a mesh reader needs, with its extents; -4503 for a group that is not a mesh, -4505 for an
// absent dataset or one that is not simple or of another rank.
int open_mesh_dataset(hid_t mesh, const char* sub, const char* name, int rank, h5_handle& g, h5_handle& d,
                      std::vector<hsize_t>& dims) {
  // The type is checked before anything is opened, so a wrong group is reported as such and not as
  // a missing dataset.
  if (!ovp_is_group_of_type(mesh, mesh_type)) return ov_err_not_mesh;
  // Both handles and the extents go out through references: the caller reads from d and compares
  // dims with its own counts, and this helper knows nothing of those counts.
  g = group_handle(H5Gopen2(mesh, sub, H5P_DEFAULT));
  if (!g.valid()) return static_cast<int>(g.get());
  {
    error_silencer quiet;
    d = dataset_handle(H5Dopen2(g.get(), name, H5P_DEFAULT));
  }
  if (!d.valid()) return ov_err_mesh_dataset;
  h5_handle sp = space_handle(H5Dget_space(d.get()));
  if (!sp.valid() || H5Sis_simple(sp.get()) <= 0) return ov_err_mesh_dataset;
  int r = 0;
  std::vector<hsize_t> maxs;
  // Callers index dims[0], and dims[1] for rank 2, with no further test, so the rank must match
  // exactly here.
  if (ovp_get_dataspace_dims(sp.get(), &r, dims, maxs) < 0 || r != rank) return ov_err_mesh_dataset;
  return 1;
}

// Writes one coordinate of each node into the count by 3 dataset "NodeLocs". With create set the
// dataset is made first, otherwise it must exist already. The x writer is the one that creates, so
// x has to be written before y and z, and the node count has to be set before all three.
int write_node_column(hid_t mesh, int count, int column, const double* values, int compression, bool create) {
  h5_handle g;
  int r = open_counted(mesh, "Nodes", "NumNodes", count, ov_err_mesh_node_count, g);
  if (r < 0) return r;
  h5_handle d;
  if (create) {
    dset_props p;
    mesh_layout(p, 2, static_cast<hsize_t>(count), 3, compression);
    hid_t raw = -1;
    d = dataset_handle(ovp_create_dataset(g.get(), "NodeLocs", p, ovp_double_type(), &raw));
  } else {
    d = dataset_handle(H5Dopen2(g.get(), "NodeLocs", H5P_DEFAULT));
  }
  if (!d.valid()) return static_cast<int>(d.get());
  // With no nodes the dataset still comes into being when create is set; only the selection and
  // the transfer are left out.
  if (count == 0) return 0;
  h5_handle sp = space_handle(H5Dget_space(d.get()));
  if (!sp.valid()) return static_cast<int>(sp.get());
  // The selection is one column wide and count rows high. For 4 nodes and column 1 it starts at
  // {0, 1} with counts {4, 1}, which picks the y of rows 0 to 3 and leaves x and z as they are.
  const hsize_t start[2] = {0, static_cast<hsize_t>(column)};
  const hsize_t block[2] = {static_cast<hsize_t>(count), 1};
  if (H5Sselect_hyperslab(sp.get(), H5S_SELECT_SET, start, nullptr, block, nullptr) < 0) return ov_err_general;
  const hsize_t n = static_cast<hsize_t>(count);
  // In memory the values are a plain array of count doubles. HDF5 pairs the two selections element
  // by element, so their shapes may differ while their sizes must agree.
  h5_handle mem = space_handle(H5Screate_simple(1, &n, nullptr));
  if (!mem.valid()) return static_cast<int>(mem.get());
  return H5Dwrite(d.get(), H5T_NATIVE_DOUBLE, mem.get(), sp.get(), H5P_DEFAULT, values);
}

// Mirrors write_node_column for reading. The count given must equal the stored number of rows, as
// a smaller one is refused and not taken as a request for the first nodes.
int read_node_column(hid_t mesh, int count, int column, double* values) {
  h5_handle g, d;
  std::vector<hsize_t> dims;
  int r = open_mesh_dataset(mesh, "Nodes", "NodeLocs", 2, g, d, dims);
  if (r < 0) return r;
  // The negative test comes first because the cast to the unsigned hsize_t would turn -1 into a
  // huge number.
  if (count < 0 || dims[0] != static_cast<hsize_t>(count) || dims[1] != 3) return ov_err_mesh_dataset;
  if (count == 0) return 0;
  h5_handle sp = space_handle(H5Dget_space(d.get()));
  if (!sp.valid()) return static_cast<int>(sp.get());
  const hsize_t start[2] = {0, static_cast<hsize_t>(column)};
  const hsize_t block[2] = {static_cast<hsize_t>(count), 1};
  if (H5Sselect_hyperslab(sp.get(), H5S_SELECT_SET, start, nullptr, block, nullptr) < 0) return ov_err_general;
  const hsize_t n = static_cast<hsize_t>(count);
  h5_handle mem = space_handle(H5Screate_simple(1, &n, nullptr));
  if (!mem.valid()) return static_cast<int>(mem.get());
  return H5Dread(d.get(), H5T_NATIVE_DOUBLE, mem.get(), sp.get(), H5P_DEFAULT, values);
}

// Reads the count from the attribute and not from a dataset's extent, so it works as soon as the
// count has been set, before types, node ids or locations are written.
int read_count(hid_t mesh, const char* sub, const char* attr, int* count) {
  if (!ovp_is_group_of_type(mesh, mesh_type)) return ov_err_not_mesh;
  h5_handle g = group_handle(H5Gopen2(mesh, sub, H5P_DEFAULT));
  if (!g.valid()) return static_cast<int>(g.get());
  return ovp_read_int_attribute(g.get(), attr, 1, count);
}

}  // namespace

// Opens the group at path under the parent when it exists, else creates it with the type "PROPERTIES".
hid_t ovp_open_or_create_property_group(hid_t parent, const char* path, hid_t* id) {
  {
    // Not finding the group is the normal way into the create branch, so the failed open must not
    // print errors. The silencer is confined to this block, which leaves errors of the creation
    // below visible.
    error_silencer quiet;
    *id = H5Gopen2(parent, path, H5P_DEFAULT);
  }
  // An existing group is returned as it is, without a look at its type, so calling this again
  // gives access to the same group and its contents.
  if (*id >= 0) return *id;
  *id = ovp_create_group_path(parent, path, ov_type_properties);
  return *id;
}

// ---- group ----

hid_t ov_create_group_for_mesh(hid_t parent, const char* path, hid_t* id) {
  *id = -1;
  // The mesh group has to exist before its two children. Later writers open "Nodes" and "Elements"
  // but do not create them, so a mesh made without this call lacks what they need.
  h5_handle mesh = group_handle(ovp_create_group_path(parent, path, mesh_type));
  if (!mesh.valid()) return ov_err_general;
  h5_handle nodes = group_handle(ovp_create_group_path(mesh.get(), "Nodes", "NodeGroup"));
  if (!nodes.valid()) return ov_err_general;
  h5_handle elems = group_handle(ovp_create_group_path(mesh.get(), "Elements", "ElemGroup"));
  if (!elems.valid()) return ov_err_general;
  *id = mesh.release();
  // The id passes from the handle to the caller on release, and the caller then has to close it.
  // On the error returns above, *id is still -1.
  return *id;
}

// Gives the number of meshes and the path size to allocate for; ov_get_group_paths_for_meshes
// takes both back to fill the buffer.
int ov_grp_pths_sz_for_meshes(hid_t start, int* count, int* path_size) {
  return ovp_count_groups_of_type(start, mesh_type, count, path_size, false);
}

int ov_get_group_paths_for_meshes(hid_t start, int count, int path_size, char* paths) {
  return ovp_get_group_paths_of_type(start, mesh_type, count, path_size, paths, false);
}

// ---- writing ----

int ov_set_number_of_elements(hid_t mesh, int count) {
  h5_handle g = group_handle(H5Gopen2(mesh, "Elements", H5P_DEFAULT));
  if (!g.valid()) return static_cast<int>(g.get());
  return ovp_write_int_attribute(g.get(), "NumElems", 1, &count);
}

// Must run before the node locations are written, for the same comparison on "NumNodes".
int ov_set_number_of_nodes(hid_t mesh, int count) {
  h5_handle g = group_handle(H5Gopen2(mesh, "Nodes", H5P_DEFAULT));
  if (!g.valid()) return static_cast<int>(g.get());
  return ovp_write_int_attribute(g.get(), "NumNodes", 1, &count);
}

// Stores a single entry in "Types" whatever the number of elements. The extent of 1 is the only
// mark of a uniform mesh, and the readers below test for it. The element count is neither needed
// nor checked here.
int ov_set_all_elems_same_type(hid_t mesh, int type) {
  h5_handle g = group_handle(H5Gopen2(mesh, "Elements", H5P_DEFAULT));
  if (!g.valid()) return static_cast<int>(g.get());
  dset_props p;
  (void)ovp_init_dset_props(p, 1, false, -1);
  (void)ovp_set_dset_dim(p, 0, 1, 1, 1);
  return ovp_write_int_dataset(g.get(), "Types", H5T_STD_I32LE, p, &type);
}

// One code per element. For a mesh of one element the result has the same extent as a uniform
// mesh, so ov_are_all_elems_same_type answers true for it.
int ov_write_elem_types(hid_t mesh, int count, const int* types, int compression) {
  h5_handle g;
  int r = open_counted(mesh, "Elements", "NumElems", count, ov_err_mesh_elem_count, g);
  if (r < 0) return r;
  dset_props p;
  mesh_layout(p, 1, static_cast<hsize_t>(count), 0, compression);
  return ovp_write_int_dataset(g.get(), "Types", H5T_STD_I32LE, p, types);
}

int ov_write_elem_node_ids(hid_t mesh, int count, int max_nodes, const int* ids, int compression) {
  h5_handle g;
  int r = open_counted(mesh, "Elements", "NumElems", count, ov_err_mesh_elem_count, g);
  if (r < 0) return r;
  // An empty mesh gets no "Nodeids" dataset at all; ov_read_elem_node_ids matches this by
  // returning early for a count of zero.
  if (count == 0) return 0;
  if (max_nodes < 1) return ov_err_no_values;
  dset_props p;
  // The array is count rows of max_nodes ids, so with max_nodes 4 the ids of the third element
  // start at ids[8]. Elements with fewer nodes still take a full row.
  mesh_layout(p, 2, static_cast<hsize_t>(count), static_cast<hsize_t>(max_nodes), compression);
  return ovp_write_int_dataset(g.get(), "Nodeids", H5T_STD_I32LE, p, ids);
}

int ov_write_x_node_locations(hid_t mesh, int count, const double* x, int compression) {
  return write_node_column(mesh, count, 0, x, compression, true);
}

// Opens the dataset that the x writer made, whose layout is already fixed; the compression of -1
// is therefore not used.
int ov_write_y_node_locations(hid_t mesh, int count, const double* y) {
  return write_node_column(mesh, count, 1, y, -1, false);
}

int ov_write_z_node_locations(hid_t mesh, int count, const double* z) {
  return write_node_column(mesh, count, 2, z, -1, false);
}

// ---- reading ----

int ov_get_number_of_elements(hid_t mesh, int* count) { return read_count(mesh, "Elements", "NumElems", count); }

int ov_get_number_of_nodes(hid_t mesh, int* count) { return read_count(mesh, "Nodes", "NumNodes", count); }

int ov_are_all_elems_same_type(hid_t mesh, bool* same) {
  h5_handle g, d;
  std::vector<hsize_t> dims;
  int r = open_mesh_dataset(mesh, "Elements", "Types", 1, g, d, dims);
  if (r < 0) return r;
  *same = dims[0] == 1;
  return 1;
}

int ov_read_elem_types_single_value(hid_t mesh, int* type) {
  h5_handle g, d;
  std::vector<hsize_t> dims;
  int r = open_mesh_dataset(mesh, "Elements", "Types", 1, g, d, dims);
  if (r < 0) return r;
  // Refuses a list of several codes, so a caller should ask ov_are_all_elems_same_type first.
  if (dims[0] != 1) return ov_err_mesh_dataset;
  return H5Dread(d.get(), H5T_NATIVE_INT, H5S_ALL, H5S_ALL, H5P_DEFAULT, type);
}

// Gives the caller one code per element for either form of "Types", so it need not know which one
// was stored.
int ov_read_elem_types(hid_t mesh, int count, int* types) {
  h5_handle g, d;
  std::vector<hsize_t> dims;
  int r = open_mesh_dataset(mesh, "Elements", "Types", 1, g, d, dims);
  if (r < 0) return r;
  if (count < 0) return ov_err_mesh_dataset;
  // A single stored code is spread over the caller's array: code 210 with a count of 3 gives 210,
  // 210, 210. This test precedes the extent check, which a uniform mesh would otherwise fail.
  if (dims[0] == 1) {
    int single = 0;
    r = H5Dread(d.get(), H5T_NATIVE_INT, H5S_ALL, H5S_ALL, H5P_DEFAULT, &single);
    if (r < 0) return r;
    std::fill(types, types + count, single);
    return r;
  }
  if (dims[0] != static_cast<hsize_t>(count)) return ov_err_mesh_dataset;
  if (count == 0) return 0;
  return H5Dread(d.get(), H5T_NATIVE_INT, H5S_ALL, H5S_ALL, H5P_DEFAULT, types);
}

// The widest element is taken from the second extent of "Nodeids", without reading ids. A mesh
// with no elements has no such dataset and gives an error here.
int ov_get_max_nodes_in_elem(hid_t mesh, int* max_nodes) {
  h5_handle g, d;
  std::vector<hsize_t> dims;
  int r = open_mesh_dataset(mesh, "Elements", "Nodeids", 2, g, d, dims);
  if (r < 0) return r;
  *max_nodes = static_cast<int>(dims[1]);
  return 1;
}

int ov_read_elem_node_ids(hid_t mesh, int count, int max_nodes, int* ids) {
  if (!ovp_is_group_of_type(mesh, mesh_type)) return ov_err_not_mesh;
  // This comes after the type check and before the dataset is opened, because a mesh without
  // elements has no "Nodeids" to open.
  if (count <= 0) return 0;
  h5_handle g, d;
  std::vector<hsize_t> dims;
  int r = open_mesh_dataset(mesh, "Elements", "Nodeids", 2, g, d, dims);
  if (r < 0) return r;
  // Both extents must match exactly, since the whole dataset is read in one go and a smaller array
  // would be overrun.
  if (max_nodes < 0 || dims[0] != static_cast<hsize_t>(count) || dims[1] != static_cast<hsize_t>(max_nodes))
    return ov_err_mesh_dataset;
  return H5Dread(d.get(), H5T_NATIVE_INT, H5S_ALL, H5S_ALL, H5P_DEFAULT, ids);
}

int ov_read_x_node_locations(hid_t mesh, int count, double* x) { return read_node_column(mesh, count, 0, x); }

int ov_read_y_node_locations(hid_t mesh, int count, double* y) { return read_node_column(mesh, count, 1, y); }

int ov_read_z_node_locations(hid_t mesh, int count, double* z) { return read_node_column(mesh, count, 2, z); }

// ---- property groups ----

hid_t ov_create_mesh_property_group(hid_t mesh_or_grid, hid_t* id) {
  return ovp_open_or_create_property_group(mesh_or_grid, "PROPERTIES", id);
}

// The path leads through "Nodes", so node properties lie apart from those of the mesh and its
// elements.
hid_t ov_create_mesh_node_prop_grp(hid_t mesh, hid_t* id) {
  return ovp_open_or_create_property_group(mesh, "Nodes/PROPERTIES", id);
}

hid_t ov_create_mesh_elem_prop_grp(hid_t mesh, hid_t* id) {
  return ovp_open_or_create_property_group(mesh, "Elements/PROPERTIES", id);
}

}  // namespace orvid::lib
