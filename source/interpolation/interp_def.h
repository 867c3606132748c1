// INTERP_DEF: the face and node interpolation weights, built once by interp_init after the grid geometry
// and kept for the run.
#pragma once

#include "utilities/arrays.h"

namespace zefrin {

struct interp_def_t {
  // Weight of the neighbour's value in the linear interpolation to face k of cell i:
  // face value = wface*phi(neighbour) + (1 - wface)*phi(i), neighbour = cell2cell(k, i). The two sides of a
  // face are complementary. Rows of ghost cells of Cartesian and telescoping grids stay 0.
  // (nmaxfaces, ncellsD)
  array2<float> wface{"interp_def.wface"};
  // Polygon meshes only: weight of cell node2cell(k, j) in the value at node j; 0 for ghost cells and the
  // slots beyond nncell(j); the weights of a node sum to 1. (nmaxnodecells, nnodes)
  array2<float> wnode{"interp_def.wnode"};
};

inline interp_def_t interp_def;

}  // namespace zefrin
