// The grid component: defaults, grid cards and projection blocks, the grid readers, the Cartesian
// geometry, the full/active cell maps and the grid summary. Everything works on geo_def.
#pragma once

#include <string>
#include <vector>

#include "geospatial/projection_type.h"
#include "utilities/arrays.h"

namespace zefrin {

class card_file;

// ---- Component entry points -------------------------------------------------------------------------

// Resets every grid default of geo_def (counts, side and name tables, placement, grid projection).
void geo_default();

// Offers one control-file card: card is the keyword the card loop read (the line just read from ctl).
// A grid card sets found and has its values read from the card line itself (or, for a projection block,
// from the lines that follow); any other card clears found.
void geo_cards(card_file& ctl, const std::string& card, bool& found);

// Switches of the mesh connectivity and geometry dumps, written to flowpath + casename + "_geo.txt",
// "_node2cell.txt", "_cell2node.txt", "_cell2cell.txt".
struct mesh_dumps {
  bool geometry = false;
  bool node2cell = false;
  bool cell2node = false;
  bool cell2cell = false;
};

// "Reading Grid": the grid type becomes telescoping when geo_def.telfile exists; then the reader of the
// grid type fills the record: the telescoping file, the mesh file (geo_def.grdfile, with the dumps
// geo_def.dump_node2cell, dump_cell2node, dump_cell2cell), or a Cartesian grid chosen by the extension of
// geo_def.grdfile ("h5" or "cart").
void geo_read_grid();

// Builds the geometry of the grid that was read (a mesh's geometry dump when geo_def.dump_geometry).
void geo_init();

// The grid summary on the console and in the diagnostic log. With out_ascii_input the grid is also
// written as an ASCII grid file named outprefix + "_grid.cart".
void geo_print(bool out_ascii_input, const std::string& outprefix);

// ---- Readers and builders ---------------------------------------------------------------------------

// Cartesian grid from an ORVID grid file (geo_def.grdfile, depth dataset geo_def.deppath, cell types
// geo_def.celltypespath).
void read_grid_orvid();
// Cartesian grid from an ASCII ".cart" file (geo_def.grdfile).
void read_grid_cart();
// Numbers the active cells of the Cartesian grid-file arrays, adds the ghost cells and builds the
// neighbour table and the full/active maps.
void geo_cart();
// Face geometry, ownership lists, simple/joint cells and projected centres of a Cartesian or
// telescoping grid.
void geo_init_cart();

// Telescoping grid from geo_def.telfile: active and ghost cells, faces (up to two per side) and the
// full/active maps. Every neighbour id is checked; a bad one ends the run naming the file and line.
void read_tel();

// Mesh from the ".2dm" file geo_def.grdfile: nodes, triangles and quadrilaterals ("E3T", "E4Q") and node
// strings ("NS"), then the connectivity below in its fixed order. Every id is checked against the file's
// counts; a bad line ends the run naming the file and line.
void read_2dm(const mesh_dumps& dumps = {});
// The line of the mesh file (geo_def.grdfile) that gives node n ("ND") or element n ("E3T", "E4Q"): 0
// when none does. For the messages of the connectivity, which the mesh's lines set.
int mesh_line_of(bool node, int n);

// Mesh connectivity, run by read_2dm in this order: assigned_bnd, connect_node_to_cell,
// forward_cell_to_cell, unassigned_bnd, connect_node_to_cell again, backwards_cell_to_cell.
// Node-string ghost cells (one per segment) get their two face nodes.
void assigned_bnd();
// Cells around every node (ghosts included), in ascending cell id; more than nmaxnodecells ends the run.
void connect_node_to_cell(bool dump = false);
// Neighbour across every face, found through the cells around the face's first node.
void forward_cell_to_cell();
// A ghost cell behind every face of an active cell that has no neighbour yet.
void unassigned_bnd(bool dump_cell2node = false, bool dump_cell2cell = false);
// face2face; a neighbour relation that is not mutual ends the run.
void backwards_cell_to_cell();

// Geometry of a mesh computed in 8 bytes from the node coordinates as read: centroids, areas, bed
// elevations, face normals, lengths and centre vectors (ghosts mirrored across their face), distances,
// face ownership and the extended stencils. A cell without area ends the run.
void geo_init_poly(bool out_geometry = false);

// The grid's projection from the coordinate group of the ORVID grid file (geo_def.grdfile, grid group
// from geo_def.celltypespath) into gridproj, hprojtext and vprojtext; without a coordinate group the grid
// is described as local, in meters.
void get_coord_info();

// ---- Projection blocks ------------------------------------------------------------------------------

// Read the body of a horizontal / vertical projection block (the caller has read the opening card) into
// proj; fields the block does not name keep their values. The file is left after the block's end card.
void proj_horiz_block(card_file& f, projection_type& proj);
void proj_vert_block(card_file& f, projection_type& proj);

// ---- Full and active cell maps (Cartesian and telescoping grids) --------------------------------------

// The active cell of a grid-file cell id, 0 for an id that is no active cell: through the full-to-active
// map of a Cartesian or telescoping grid; a grid without one (a mesh) numbers its cells as the file does.
int active_cell_of(int id);
// Replaces each grid-file cell id ids(1..n) by its active cell id; an inactive or unknown cell ends the run.
// detail, when given, is a line more of the message (which string the cell belongs to).
void map_cell_full2active(int n, array1<int>& ids, const std::string& file = {}, const std::string& detail = {});
// Copies each grid-file value src(1..ncellsfull) to its active cell in dst (ncellsD); other entries of
// dst keep their values.
void map_scal_full2active(const array1<float>& src, array1<float>& dst);
// The same for a vector: src(1:2, 1..ncellsfull) holds x and y of each grid-file cell.
void map_vec_full2active(const array2<float>& src, array1<float>& xdst, array1<float>& ydst);
// Full-grid array of an active-cell field: -999.0 at inactive cells; with mode 1 every active cell's value,
// with any other mode only the wet cells' values (iwet = 1), dry cells staying -999.0.
void map_scal_active2full(const array1<float>& src, array1<float>& dst, int mode, const array1<int>& iwet);
void map_vec_active2full(const array1<float>& xsrc, const array1<float>& ysrc, array2<float>& dst, int mode,
                         const array1<int>& iwet);

// ---- Summary and ASCII grid writer ------------------------------------------------------------------

// The lines of the grid summary, as geo_print writes them to each destination.
std::vector<std::string> geo_summary_lines();

// The box around the active cells in the grid's projection (global coordinates, m), each cell taken as
// the circle that holds it: a point outside it lies off the active grid.
struct grid_box {
  double xmin = 0.0, xmax = 0.0, ymin = 0.0, ymax = 0.0;
  bool holds(double x, double y) const { return x >= xmin && x <= xmax && y >= ymin && y <= ymax; }
  // Distance of (x, y) from the box (0 inside it).
  double distance(double x, double y) const;
  // "x = 0.000 to 1600.000 m, y = 0.000 to 1000.000 m"
  std::string text() const;
};
// A coordinate in metres with three decimals ("-81.000"; a rounding residue below a millimetre is 0).
std::string metres_text(double v);
grid_box active_extent();
// Writes the Cartesian grid as an ASCII grid file named outprefix + "_grid.cart" (an existing file is
// replaced). Meshes and telescoping grids have no such form and are not written.
void grid_cart_write_ascii(const std::string& outprefix);

}  // namespace zefrin
