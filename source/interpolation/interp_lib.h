// Interpolation between cells, faces and mesh nodes.
//
// Face values: every face is computed once, by its owner cell (kxyface), and stored on both sides, so a
// flux loop reads it from either cell. The weights are interp_def.wface. Modes (wet means iwet = 1):
//   -1  reconstruction with the gradients: r = phi + r.grad phi from each side; both wet: the weighted
//       mean of the two reconstructions clamped to the two cell values; one wet: its reconstruction;
//       neither: the mean of the two cell values
//    0  linear interpolation, whatever the wetness
//    1  both wet: linear; one wet: that cell's value; neither: the mean
//    2  the cell's own value toward a dry ghost cell, linear otherwise
//    3  linear between two wet cells, 0 on a face with a dry side
//   any other mode leaves the face values as they are.
// With skewness correction on (flow_def.skewcor) and gradients given, faces of joint and polygon cells
// then get the in-face gradient correction where both sides take part, clamped to the two cell values on
// a joint cell's face and to the two cells and their wet neighbours on a polygon cell's face.
//
// Node values exist for mesh datasets only (files hold node values): node -> cell is the corner mean,
// cell -> node uses interp_def.wnode.
#pragma once

#include "utilities/arrays.h"

namespace zefrin::interp_lib {

// Allocates and fills interp_def.wface from the grid geometry.
void interp_coef_cell2face();

// Face values of the cell field phi (ncellsD) into phik (nmaxfaces, ncellsD) by mode.
void interp_scal_cell2face(const array1<float>& phi, int mode, array2<float>& phik);
// The same with the field's x- and y-gradients (needed by mode -1 and by the skewness correction).
void interp_scal_cell2face(const array1<float>& phi, int mode, array2<float>& phik, const array1<float>& gx,
                           const array1<float>& gy);

// Node weights from the cells around each node (active cells only; ghosts get 0), normalised to sum 1.
// A node without an active cell keeps weights 0.
// Inverse area: 1/areap.
void interp_coef_cell2node_invarea(int nnodes, const array1<int>& nncell, int nmaxnodecells,
                                   const array2<int>& node2cell, int ncells, int ncellsD, const array1<float>& areap,
                                   array2<float>& w);
// Inverse distance d^-power from node to cell centre; a cell centre on the node takes the whole weight.
void interp_coef_cell2node_invdist(int nnodes, const array1<int>& nncell, int nmaxnodecells,
                                   const array2<int>& node2cell, const array1<float>& xnode,
                                   const array1<float>& ynode, int ncells, int ncellsD, const array1<float>& x,
                                   const array1<float>& y, float power, array2<float>& w);
// Pseudo-Laplacian weights 1 + lx dx + ly dy (Holmes and Connell, 1989), which reproduce a linear field
// exactly; equal weights where fewer than three centres, or centres in a line, fix no plane.
void interp_coef_cell2node_lstsqrs(int nnodes, const array1<int>& nncell, int nmaxnodecells,
                                   const array2<int>& node2cell, const array1<float>& xnode,
                                   const array1<float>& ynode, int ncells, int ncellsD, const array1<float>& x,
                                   const array1<float>& y, array2<float>& w);

// Node values (nnodes) of a cell field with interp_def.wnode. Mode 1: the weighted sum over the active
// cells, wet or dry. Any other mode: over the wet active cells only, renormalised; -999.0 at a node
// without a wet cell.
void interp_scal_cell2node(const array1<float>& phi, array1<float>& node, int mode);
// Vector form: node(1, j), node(2, j) are the two components at node j.
void interp_vec_cell2node(const array1<float>& u, const array1<float>& v, array2<float>& node, int mode);

// Cell values of the active cells 1..ncells: the mean of the node values at the cell's corners. Other
// entries of phi are left as they are.
void interp_scal_node2cell(const array1<float>& node, array1<float>& phi);
void interp_vec_node2cell(const array2<float>& node, array1<float>& u, array1<float>& v);
// Face values of the active cells: the mean of each face's two end nodes.
void interp_scal_node2face(const array1<float>& node, array2<float>& phik);

}  // namespace zefrin::interp_lib
