// A Cartesian grid of nx by ny cells of dx by dy, loaded by the test-grid builder through the grid reader
// and geometry as a run has it, and the flow arrays that the solvers and schemes read, sized for it.
//
// Active cell (i, j) has id i + nx (j - 1); faces 1 north, 2 east, 3 south, 4 west.
#pragma once

#include "flow/flow_def.h"
#include "geospatial/geo_def.h"
#include "geospatial/geospatial.h"
#include "interpolation/interp_def.h"
#include "test_grid.h"

namespace zefrin {

inline void test_make_cartesian_grid(int nx, int ny, float dx = 1.0f, float dy = 1.0f) {
  geo_default();
  test_grid_options o;
  o.ni = nx;
  o.nj = ny;
  o.dx = dx;
  o.dy = dy;
  test_load_cart(o);
  const int nd = geo_def.ncellsD;

  auto& f = flow_def;
  f.acoef.allocate(4, nd);
  f.flux.allocate(4, nd);
  f.su.allocate(nd);
  f.sp.allocate(nd);
  f.iwet.allocate(nd);
  f.iwet = 1;
  interp_def.wface.allocate(4, nd);
  interp_def.wface = 0.5f;
}

}  // namespace zefrin
