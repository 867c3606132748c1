// One-dimensional interpolation routines of INTERP_LIB: linear and quadratic interpolation through two or
// three points, linear weights on a table with a remembered window, and inverse-distance weights of a
// point among the four corners of a quadrilateral. Pure functions apart from console messages; safe to
// call from several threads.
#pragma once

#include <array>

#include "utilities/arrays.h"

namespace zefrin::interp_lib {

// Linear interpolation through (x[0], y[0]) and (x[1], y[1]) at xp, held at the end values outside them.
float interp1dlin(const std::array<float, 2>& x, const std::array<float, 2>& y, float xp);

// The quadratic through the three points (ascending x) at xp, held at the end values outside them.
float interp1dquad(const std::array<float, 3>& x, const std::array<float, 3>& y, float xp);

// Linear weights w1, w2 of xtab(istart) and xtab(istart+1) for x, on the ascending table xtab(1..n) given
// by a pointer to its first entry (n at least 2). istart is the search hint on entry (a value outside
// 1..n-1 means none) and the window start on return. Before the table the first entry takes all the
// weight, after it the last. A table in which no window brackets x ends the run with a console message.
void interp_linear_fit(int n, const float* xtab, float x, int& istart, float& w1, float& w2);
inline void interp_linear_fit(int n, const array1<float>& xtab, float x, int& istart, float& w1, float& w2) {
  interp_linear_fit(n, xtab.data(), x, istart, w1, w2);
}

// Inverse-distance weights w of the corners (xq, yq) for the point (xi, yi), the quadrilateral first
// scaled to the unit box; the weights sum to 1. Weights that do not sum to 1 (a point or corner that is
// not a number) end the run with a console dump.
void interp_coef_quad(float xi, float yi, const std::array<float, 4>& xq, const std::array<float, 4>& yq,
                      std::array<float, 4>& w);

}  // namespace zefrin::interp_lib
