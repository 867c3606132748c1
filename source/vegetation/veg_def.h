// Vegetation drag settings and the stem density per cell.
#pragma once

#include <string>

#include "utilities/arrays.h"

namespace zefrin {

struct veg_def_t {
  bool veg_on = false;        // vegetation drag on; veg_default() leaves it
  float veg_cd = 0.75f;       // drag coefficient of a stem
  float veg_factor = 1.0f;    // further constant factor of the drag
  float veg_diam = 0.0064f;   // stem diameter, m
  float veg_height = 1.0f;    // vegetation height, m
  std::string veg_densfile, veg_denspath;  // dataset of the stem density
  array1<float> veg_density{"veg_def.veg_density"};  // stems per m^2 (ncellsD), from veg_init()
};

inline veg_def_t veg_def;

}  // namespace zefrin
