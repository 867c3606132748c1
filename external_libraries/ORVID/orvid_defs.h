// Constants shared by the ORVID library and its callers: the read-only/read-write flags and the error codes.
#pragma once

#include <cstdint>

namespace orvid {

// The error argument of every binding procedure. It receives the library function's result unchanged,
// and the operations that open or create an object return its HDF5 identifier (64-bit), so it is 64-bit
// too: 0 or more means success, a negative value is one of the codes below or HDF5's own negative value.
using ov_err_t = std::int64_t;

namespace orviddefs {
// Readers pass readonly as the read-only flag of ov_open_file; writers pass readwrite both as that flag
// and as the overwrite flag of ov_create_file (create only when no file of that name exists).
inline constexpr bool readonly = true;
inline constexpr bool readwrite = false;
}  // namespace orviddefs

namespace errordefinitions {
// An attribute that must exist is absent, a path buffer too short, a date that does not exist, an object
// of the wrong kind; also HDF5's usual negative value.
inline constexpr int ov_err_general = -1;
// The number of open objects of a file cannot be read, or changed between counting and listing.
inline constexpr int ov_err_open_count = -2;
// An identifier of no known kind met while listing open identifiers.
inline constexpr int ov_err_unknown_id_kind = -3;
// The file is not an HDF5 file (or does not exist).
inline constexpr int ov_err_not_hdf5 = -4001;
// The file's "File Type" is missing, unreadable or not "Orvid", or the file cannot be opened.
inline constexpr int ov_err_not_orvid = -4002;
// A dataspace is not simple, or not one-dimensional where one dimension is required.
inline constexpr int ov_err_dataspace = -4101;
// The stored type class differs from the one requested.
inline constexpr int ov_err_type_class = -4201;
// An element count differs from the stored extent, an index leaves the extents, a dimension index beyond
// the rank.
inline constexpr int ov_err_extent = -4301;
// No values: a count of 0 or less where values must be written.
inline constexpr int ov_err_no_values = -4302;
// Not a dataset group of the needed kind, or a dataset absent, not simple, of the wrong rank or extent,
// or one that cannot be extended.
inline constexpr int ov_err_dataset = -4304;
// Meshes: "NumElems" missing or unlike the element count written; "NumNodes" missing or unlike the node
// count written; a mesh reader given a group that is not a mesh; "Types", "Nodeids" or "NodeLocs" absent
// or of another shape than the reader needs.
inline constexpr int ov_err_mesh_elem_count = -4501;
inline constexpr int ov_err_mesh_node_count = -4502;
inline constexpr int ov_err_not_mesh = -4503;
inline constexpr int ov_err_mesh_dataset = -4505;
// Grids: a type or orientation code out of range; a number of dimensions other than 2 or 3 (or K
// coordinates of a grid that is not three-dimensional); an extrusion type without a layer layout; an
// extrusion value count that does not fit the layers and cells.
inline constexpr int ov_err_grid_code = -4601;
inline constexpr int ov_err_grid_dims = -4602;
inline constexpr int ov_err_extrude_type = -4603;
inline constexpr int ov_err_extrude_count = -4604;
// The per-step datasets of a dataset group are inconsistent (some present, some absent).
inline constexpr int ov_err_inconsistent = -9901;
}  // namespace errordefinitions

}  // namespace orvid
