// BETA_DEF: the table of the suspended-load correction factor (the concentration-weighted mean velocity of
// the suspended load over the depth-mean velocity) on uniform axes: the relative roughness z0/h along the
// first index and the profile parameter along the second (the Peclet number ws h/eps of the exponential
// profile, or the Rouse number ws/(0.4 u*)). Empty until beta_lib::bs_init() fills it for the profile in use;
// only that profile's axis parameters are set.
#pragma once

#include "utilities/arrays.h"

namespace zefrin {

struct beta_def_t {
  array2<float> bstable{"beta_def.bstable"};  // (nbsx, 100)
  int nbsx = 0;
  float bsxmin = 0.0f;
  float dbsx = 0.0f;
  int nbsexp = 0;
  float bsexpmin = 0.0f;
  float dbsexp = 0.0f;
  int nbsrouse = 0;
  float bsrousemin = 0.0f;
  float dbsrouse = 0.0f;
};

inline beta_def_t beta_def;

}  // namespace zefrin
