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

  // Built at set-up. Rubble-mound faces, each named by the cell that owns it (the cell east of an x-face,
  // north of a y-face), with the flow path through the stones and the resistance coefficients.
  int nrmu = 0;
  array1<int> rmucell{"exp_structures_def.rmucell"};
  array1<float> rmulen{"exp_structures_def.rmulen"};
  array1<float> rmua{"exp_structures_def.rmua"};
  array1<float> rmub{"exp_structures_def.rmub"};
  int nrmv = 0;
  array1<int> rmvcell{"exp_structures_def.rmvcell"};
  array1<float> rmvlen{"exp_structures_def.rmvlen"};
  array1<float> rmva{"exp_structures_def.rmva"};
  array1<float> rmvb{"exp_structures_def.rmvb"};
  // Culvert discharges (m^3/s, positive from end 1 to end 2) and the distinct culvert cells, ascending.
  array1<float> culq{"exp_structures_def.culq"};
  array1<float> culsalq{"exp_structures_def.culsalq"};  // salt carried (ppt m^3/s), with salinity
  int nculcell = 0;
  array1<int> culcell{"exp_structures_def.culcell"};
};

inline exp_structures_def_t exp_structures_def;

}  // namespace zefrin
