// Scalar root finder by the secant method: the x with fn(aux, x) = target.
#pragma once

#include <cmath>

#include "utilities/arrays.h"

namespace zefrin::secant_lib {

// x(1), x(2): starting values; x(3) receives the root whenever an iteration ran. res(1..2): the two
// current residuals target - fn. tolx: step tolerance in, last step out (0 when no iteration ran).
// tolf: residual tolerance in, last signed residual out. maxit: iteration limit in, the iteration at
// which the search stopped out (maxit + 1 when neither tolerance was met, 1 when the limit was below 1).
// When the two residuals are equal the secant has no slope: the search stops at that iteration with
// x(3) = x(2) and a step of 0.
template <class Fn, class Aux>
void secant(Fn&& fn, float target, const Aux& aux, array1<float>& x, array1<float>& res, float& tolx, float& tolf,
            int& maxit) {
  res(1) = target - fn(aux, x(1));
  res(2) = target - fn(aux, x(2));
  const int limit = maxit;
  float step = 0.0f;
  int i = 1;
  for (; i <= limit; ++i) {
    if (res(1) == res(2)) {
      x(3) = x(2);
      step = 0.0f;
      break;
    }
    x(3) = x(2) - (x(1) - x(2)) * res(2) / (res(1) - res(2));
    step = std::fabs(x(2) - x(3));
    if (step < tolx) break;
    x(1) = x(2);
    x(2) = x(3);
    res(1) = res(2);
    res(2) = target - fn(aux, x(2));
    if (std::fabs(res(2)) < tolf) break;
  }
  maxit = limit < 1 ? 1 : i;
  tolx = step;
  tolf = res(2);
}

}  // namespace zefrin::secant_lib
