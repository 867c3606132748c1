// Helpers of the field evaluation that tests and the explicit solver use directly.
#pragma once

#include <string>

#include "utilities/arrays.h"

namespace zefrin {

// Time interpolation of per-cell record fields at time between the records at t1 and t2 (hours), times
// ramp: linear between them, the earlier record up to t1, the later after t2. The second component is
// optional.
void interp_met2hr(float time, float t1, float t2, float ramp, int n, array1<float>& outx, const array1<float>& x1,
                   const array1<float>& x2, array1<float>* outy = nullptr, const array1<float>* y1 = nullptr,
                   const array1<float>* y2 = nullptr);

// Grid fields of an Oceanweather snapshot header (rows, columns, spacings, south row, west column); false
// when a field cannot be read.
bool owi_grid_header(const std::string& line, int& nrow, int& ncol, float& dx, float& dy, float& ysouth,
                     float& xleft);

}  // namespace zefrin
