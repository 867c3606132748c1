// Smoothing of fields on the flow grid: each pass sets every wet active cell to the mean of itself and
// its wet active neighbours (a Jacobi sweep: a pass reads only the values left by the previous one).
// Dry cells and ghost cells keep their values; zero passes change nothing.
#pragma once

#include "utilities/arrays.h"

namespace zefrin {

void smooth_flowgrid_scal(array1<float>& var, int npass);
void smooth_flowgrid_vec(array1<float>& vx, array1<float>& vy, int npass);

}  // namespace zefrin
