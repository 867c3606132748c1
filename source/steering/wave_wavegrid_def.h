// Wave results and geometry on the wave grid, in the wave grid's own axes; arrays are (nx, ny), the first
// index along the wave grid's x axis. The geometry (dxw, dyw, xw, yw) lives from steer_init() until
// freememory_fl_wav(), which the wave start-up calls once the coefficients are built.
#pragma once

#include "utilities/arrays.h"

namespace zefrin {

struct wave_wavegrid_def_t {
  int nx = 0, ny = 0, nxy = 0;  // wave-grid columns, rows and cells
  float x0w = 0.0f, y0w = 0.0f;  // origin in the flow model's projection, m
  float azimw = 0.0f;            // azimuth, degrees

  array1<float> dxw{"wave_wavegrid_def.dxw"}, dyw{"wave_wavegrid_def.dyw"};  // column and row widths, m
  array1<float> xw{"wave_wavegrid_def.xw"}, yw{"wave_wavegrid_def.yw"};      // centres from the origin, m

  array2<float> hgtw{"wave_wavegrid_def.hgtw"};    // height of the last wave run, m
  array2<float> perw{"wave_wavegrid_def.perw"};    // period, s
  array2<float> dirxw{"wave_wavegrid_def.dirxw"};  // cosine and sine of the mean direction
  array2<float> diryw{"wave_wavegrid_def.diryw"};
  array2<float> dissw{"wave_wavegrid_def.dissw"};  // breaking dissipation
  array2<float> brkw{"wave_wavegrid_def.brkw"};    // breaking index
  array2<float> fxw{"wave_wavegrid_def.fxw"}, fyw{"wave_wavegrid_def.fyw"};  // wave forcing
};

inline wave_wavegrid_def_t wave_wavegrid_def;

}  // namespace zefrin
