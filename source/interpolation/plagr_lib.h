// PLAGR_LIB: Lagrange interpolation of tabulated series (forcing curves, parent-model steps, tidal and
// meteorological series) at a requested abscissa, in two steps: plagr_fit finds the window of table
// points around x and the Lagrange weights, plagr_eval applies them to one column of ordinates. A caller
// fits once per time, evaluates every series on the same abscissas, and keeps istart between calls so the
// next search starts where the last one ended.
//
// Tables are given by a pointer to their first entry, table(1), and their length, so that a column of a
// two-dimensional array serves as well as a one-dimensional array; indices stay 1-based throughout.
// Pure functions apart from console warnings; safe to call from several threads.
#pragma once

#include "utilities/arrays.h"

namespace zefrin::plagr_lib {

// Window and weights of the Lagrange polynomial of degree nd = min(n - 1, ncoef - 1, order) through
// xtab(istart..istart+nd) (ascending abscissas), evaluated at x. istart is the search hint on entry (0 or
// less: none) and the window start on return; coef(1..nd+1) receive the weights, coef(nd+2..ncoef) 0.
// Before the table the first ordinate is taken, after it the last. A hint that does not lead to the
// window falls back to bisection with a console warning.
void plagr_fit(int n, const float* xtab, float x, int ncoef, float* coef, int order, int& nd, int& istart);
inline void plagr_fit(int n, const array1<float>& xtab, float x, int ncoef, array1<float>& coef, int order, int& nd,
                      int& istart) {
  plagr_fit(n, xtab.data(), x, ncoef, coef.data(), order, nd, istart);
}

// Sum over k = 0..nd of coef(k+1) * ytab(istart+k); 0 when nd < 0.
float plagr_eval(int n, const float* ytab, int ncoef, const float* coef, int nd, int istart);
inline float plagr_eval(int n, const array1<float>& ytab, int ncoef, const array1<float>& coef, int nd, int istart) {
  return plagr_eval(n, ytab.data(), ncoef, coef.data(), nd, istart);
}

}  // namespace zefrin::plagr_lib
