// The volume residual of the last step, per active cell: what the solution output writes as the volume
// error of each cell ("Vol_Per_Err"). It reads only the state a step leaves (fluxes, depths of the time
// levels, the rain of the step), so it sits with the state, below the output that calls it.
#include "flow/flow_def.h"
#include "flow/flow_state.h"
#include "flow/flow_views.h"
#include "geospatial/geo_def.h"
#include "geospatial/geo_views.h"
#include "main/zefrin_def.h"
#include "meteorological/met_def.h"
#include "utilities/zefrin_omp.h"

namespace zefrin {

void flow_volres(array1<float>& volres) {
  const flow_def_t& fd = flow_def;
  const geo_def_t& g = geo_def;
  const int nc = g.ncells;
  const float dt = zefrin_def.dtime;
  const bool twolevel = fd.ntsch == tsch_two_level;
  const float c0 = fd.ctsch, c1 = fd.ctsch1, c2 = fd.ctsch2;
  const geo_views gv;
  const flow_views fv;
  const auto vr = volres.view();
  // Each cell writes only its own entry.
  ZEFRIN_OMP(omp parallel for schedule(static) num_threads(loop_threads(nc)))
  for (int i = 1; i <= nc; ++i) {
    float f = 0.0f;
    for (int k = 1; k <= gv.ncface(i); ++k) f += fv.flux(k, i);
    const float dh = twolevel ? fv.h(i) - fv.h1(i) : c0 * fv.h(i) - c1 * fv.h1(i) + c2 * fv.h2(i);
    vr(i) = f * dt + dh * gv.areap(i);
  }
  const met_def_t& m = met_def;
  if (m.rainevap) {
    const float x = (m.rain - m.evap) * zefrin_def.ramp * dt / 3600.0f;
    ZEFRIN_OMP(omp parallel for schedule(static) num_threads(loop_threads(nc)))
    for (int i = 1; i <= nc; ++i) vr(i) -= gv.areap(i) * x;
  }
}

}  // namespace zefrin
