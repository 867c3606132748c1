// The fields one call of the gradient or limiter routines works on: one scalar or the two components of a
// vector, each with its two gradient components, handled in the same loops.
#pragma once

#include <array>

#include "utilities/arrays.h"

namespace zefrin::der_lib {

template <int NC>
struct grad_fields {
  std::array<const array1<float>*, NC> phi;
  std::array<array1<float>*, NC> gx;
  std::array<array1<float>*, NC> gy;
};

}  // namespace zefrin::der_lib
