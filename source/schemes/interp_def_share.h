// The face interpolation weights that the deferred corrections read. They belong to the interpolation
// component's block; this definition stands in only while that block does not exist, so that the
// program never holds two definitions of interp_def_t.
#pragma once

#include "utilities/arrays.h"

#if __has_include("interpolation/interp_def.h")
#include "interpolation/interp_def.h"
#else
namespace zefrin {

struct interp_def_t {
  // Weight of the neighbour's value in the linear interpolation to face k of cell i:
  // face value = wface*phi(neighbour) + (1 - wface)*phi(i). (nmaxfaces, ncellsD)
  array2<float> wface{"interp_def.wface"};
};

inline interp_def_t interp_def;

}  // namespace zefrin
#endif
