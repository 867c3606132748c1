// Set-up of the interpolation weights and the wet-aware face values with their gradient.
#include "interpolation/interpolation.h"

#include "flow/flow_def.h"
#include "geospatial/geo_def.h"
#include "interpolation/interp_def.h"
#include "interpolation/interp_lib.h"
#include "utilities/zefrin_omp.h"

namespace zefrin {

// The old wnode is released before the test on npolycells, so a mesh without polygon cells ends
// with none allocated.
void interp_init() {
  const geo_def_t& g = geo_def;
  interp_lib::interp_coef_cell2face();
  interp_def.wnode.deallocate();
  if (g.npolycells > 0) {
    interp_def.wnode.allocate(g.nmaxnodecells, g.nnodes);
    interp_lib::interp_coef_cell2node_invarea(g.nnodes, g.nncell, g.nmaxnodecells, g.node2cell, g.ncells, g.ncellsD,
                                              g.areap, interp_def.wnode);
  }
}

// Two separate passes are needed: a cell's face values may be written while its neighbour is being
// processed, so phik has to be complete before any gradient is summed.
void interp2facegrad(const array1<float>& phi, array1<float>& gx, array1<float>& gy, array2<float>& phik) {
  const geo_def_t& g = geo_def;
  const array2<float>& wf = interp_def.wface;
  const array1<int>& iwet = flow_def.iwet;
  const int nc = g.ncells;
  ZEFRIN_OMP(omp parallel for schedule(static) num_threads(loop_threads(nc)))
  for (int i = 1; i <= nc; ++i)
    for (int j = 1; j <= g.nxyface(i); ++j) {
      const int k = g.kxyface(j, i);
      const int nb = g.cell2cell(k, i);
      const int kk = g.face2face(k, i);
      const float w = wf(k, i);
      // With w = 0.25, phi(nb) = 8 and phi(i) = 4, a wet neighbour gives 0.25 * 8 + 0.75 * 4 = 5,
      // a dry one 4.
      const float v = iwet(nb) == 1 ? w * phi(nb) + (1.0f - w) * phi(i) : phi(i);
      phik(k, i) = v;
      phik(kk, nb) = v;
    }
  ZEFRIN_OMP(omp parallel for schedule(static) num_threads(loop_threads(nc)))
  for (int i = 1; i <= nc; ++i) {
    float sx = 0.0f, sy = 0.0f;
    for (int k = 1; k <= g.ncface(i); ++k) {
      sx += g.face_dsx(k, i) * phik(k, i);
      sy += g.face_dsy(k, i) * phik(k, i);
    }
    // The sum of face value times face vector component becomes a gradient once divided by the
    // cell area, so areap must not be 0.
    gx(i) = sx / g.areap(i);
    gy(i) = sy / g.areap(i);
  }
}

}  // namespace zefrin
