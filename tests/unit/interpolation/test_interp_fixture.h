// Fixture of the interpolation tests: the grid fixture plus flow wet/dry flags, and small grids.
#pragma once

#include "flow/flow_def.h"
#include "geospatial/test_geo_fixture.h"
#include "interpolation/interp_def.h"
#include "interpolation/interp_lib.h"
#include "interpolation/interpolation.h"

namespace zefrin {

class test_interp : public test_geo {
 protected:
  // Every cell wet, skewness correction as given.
  static void test_flow_flags(bool skewcor = true) {
    flow_def.iwet.deallocate();
    flow_def.iwet.allocate(geo_def.ncellsD);
    flow_def.iwet.fill(1);
    flow_def.skewcor = skewcor;
  }

  // A mesh from ".2dm" text, with its geometry, wet flags and interpolation weights.
  void test_mesh_grid(const std::string& text) {
    test_load_2dm(dir_, text);
    test_flow_flags();
    interp_init();
  }

  // A per-cell field f(x, y) over all cells, ghosts included.
  template <class F>
  static void test_field(array1<float>& phi, F&& f) {
    phi.allocate(geo_def.ncellsD);
    for (int i = 1; i <= geo_def.ncellsD; ++i) phi(i) = f(geo_def.x(i), geo_def.y(i));
  }
};

// Two triangles and a quadrilateral: nodes 1 (0,0), 2 (2,0), 3 (2,2), 4 (0,2), 5 (4,0), 6 (5,3).
inline const char* const test_mixed_2dm =
    "MESH2D\nE3T 1 1 2 3\nE3T 2 1 3 4\nE4Q 3 2 5 6 3\n"
    "ND 1 0 0 1\nND 2 2 0 2\nND 3 2 2 3\nND 4 0 2 4\nND 5 4 0 5\nND 6 5 3 6\n";

}  // namespace zefrin
