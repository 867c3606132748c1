// EXP_BNDCOND_DEF: the explicit solver's water-level boundary modification ("MODIFY_BC_CONSTANT",
// "MODIFY_BC_VARIABLE"): a table of offsets in time added to the series-driven water-level boundaries.
#pragma once

#include "utilities/arrays.h"

namespace zefrin {

struct exp_bndcond_def_t {
  bool modbc = false;
  int imodbc = 0;
  array1<float> modbctime{"exp_bndcond_def.modbctime"};  // hours
  array1<float> modbcval{"exp_bndcond_def.modbcval"};    // m
};

inline exp_bndcond_def_t exp_bndcond_def;

}  // namespace zefrin
