// EXP_STRUCTURES_DEF: the explicit solver's rubble mounds and culverts as its cards give them.
#pragma once

#include "utilities/arrays.h"

namespace zefrin {

struct exp_structures_def_t {
  bool structures = false;
  bool rubblemound = false;
  bool culverts = false;

  int nrm = 0;
  float rmbase = 0.0f;  // m below datum, positive down
  array1<int> rmcell{"exp_structures_def.rmcell"};  // grid-file cell numbers
  array1<int> rmcellid{"exp_structures_def.rmcellid"};
  array1<float> rmpor{"exp_structures_def.rmpor"};
  array1<float> rmdep{"exp_structures_def.rmdep"};
  array1<float> rmhc{"exp_structures_def.rmhc"};
  array1<float> rma{"exp_structures_def.rma"};
  array1<float> rmb{"exp_structures_def.rmb"};

  int ncul = 0;
  array1<int> culcell1{"exp_structures_def.culcell1"};
  array1<int> culcell2{"exp_structures_def.culcell2"};
  array1<float> culinv{"exp_structures_def.culinv"};
  array1<float> culdia{"exp_structures_def.culdia"};
  array1<float> culfric{"exp_structures_def.culfric"};
  array1<float> cullen{"exp_structures_def.cullen"};
};

inline exp_structures_def_t exp_structures_def;

}  // namespace zefrin
