// Flow quantities on the wave grid, (nx, ny), and the flow-to-wave interpolation coefficients.
#pragma once

#include <string>

#include "utilities/arrays.h"

namespace zefrin {

struct flow_wavegrid_def_t {
  array2<float> depw{"flow_wavegrid_def.depw"};    // still-water depth, m positive down
  array2<float> htotw{"flow_wavegrid_def.htotw"};  // total depth depw + etaw
  array2<float> etaw{"flow_wavegrid_def.etaw"};    // water level handed to the wave model, m
  array2<float> uw{"flow_wavegrid_def.uw"}, vw{"flow_wavegrid_def.vw"};  // current handed to it, m/s
  array2<float> depw0{"flow_wavegrid_def.depw0"};  // start depth; only when the bed can change

  // Flow-to-wave coefficients per wave cell, in the layout of the builder that fills them. A grid of
  // regular or telescoping cells: iflwav (1:5, nx, ny), entry 1 the kind (1 coincident, 4 rectangle,
  // 3 triangle, 0 outside near an open boundary, -1 outside elsewhere; also the number of cells, at least
  // one), entries 2..5 the cells. A mesh: iflwav (0:nmaxnodecells, nx, ny), entry 0 the number n of cells
  // (0 outside the mesh, with the nearest cell in entry 1), entries 1..n the cells. cflwav holds the
  // weights, (4 or nmaxnodecells, nx, ny).
  array3<int> iflwav{"flow_wavegrid_def.iflwav"};
  array3<float> cflwav{"flow_wavegrid_def.cflwav"};

  std::string flwavfile;  // their cache file, in the control file's folder
};

inline flow_wavegrid_def_t flow_wavegrid_def;

}  // namespace zefrin
