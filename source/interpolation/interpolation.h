// The interpolation component: its set-up and the wet-aware face values with their Green-Gauss gradient.
#pragma once

#include "utilities/arrays.h"

namespace zefrin {

// Face weights (interp_def.wface) and, on polygon meshes, the inverse-area node weights
// (interp_def.wnode). Runs once, after the grid geometry and the flow set-up.
void interp_init();

// Face values of phi that take the neighbour only where it is wet (phi(i) across a dry neighbour), stored on
// both sides of every face into phik, then the cell-based Green-Gauss gradient (gx, gy) of every active
// cell from those face values.
void interp2facegrad(const array1<float>& phi, array1<float>& gx, array1<float>& gy, array2<float>& phik);

}  // namespace zefrin
