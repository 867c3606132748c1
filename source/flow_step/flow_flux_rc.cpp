// The two face-flux variants that build the face velocity from the cell velocities u, v and add the
// pressure gradient explicitly, as interpolated to the face, less the compact face difference: the
// momentum interpolation written in the velocities rather than the pseudo-velocities. No routine of a run
// calls them; the step uses flow_imp_flux_skew() and the fluxes of coefsourcesink_pp().
//
// Each face is computed by the cell that owns it and its negation written into the neighbour's entry, so
// no entry is written by two iterations; a face with a dry side carries no flux.
#include <utility>

#include "flow/flow_def.h"
#include "flow/flow_views.h"
#include "flow_step/flow_imp.h"
#include "geospatial/geo_def.h"
#include "geospatial/geo_views.h"
#include "interpolation/interp_def.h"
#include "utilities/zefrin_omp.h"

namespace zefrin {

void flow_imp_flux_noskew_rc() {
  flow_def_t& fd = flow_def;
  const int nc = geo_def.ncells;
  const geo_views gv;
  const flow_views fv;
  const auto wface = std::as_const(interp_def.wface).view();
  auto flux = fd.flux.view();
  ZEFRIN_OMP(omp parallel for schedule(static) num_threads(loop_threads(nc)))
  for (int i = 1; i <= nc; ++i) {
    for (int j = 1; j <= gv.nxyface(i); ++j) {
      const int k = gv.kxyface(j, i);
      const int nb = gv.c2c(k, i);
      float f = 0.0f;
      if (fv.iwet(i) * fv.iwet(nb) != 0) {
        const float nx = gv.fnx(k, i), ny = gv.fny(k, i);
        const float hkk = fv.hk(k, i);
        const float dpf = (fv.p(nb) - fv.p(i)) / gv.dn(k, i);
        if (nb > nc) {
          // Toward a ghost cell the active cell's own values.
          const float gn = fv.dpx(i) * nx + fv.dpy(i) * ny;
          f = hkk * gv.ds(k, i) * (nx * fv.u(i) + ny * fv.v(i) + fv.dcoef(i) * hkk * (gn - dpf));
        } else {
          const float w = wface(k, i);
          const float uf = w * fv.u(nb) + (1.0f - w) * fv.u(i);
          const float vf = w * fv.v(nb) + (1.0f - w) * fv.v(i);
          const float df = w * fv.dcoef(nb) + (1.0f - w) * fv.dcoef(i);
          const float gn =
              (w * fv.dpx(nb) + (1.0f - w) * fv.dpx(i)) * nx + (w * fv.dpy(nb) + (1.0f - w) * fv.dpy(i)) * ny;
          f = hkk * gv.ds(k, i) * (uf * nx + vf * ny + df * hkk * (gn - dpf));
        }
      }
      flux(k, i) = f;
      flux(gv.f2f(k, i), nb) = -f;
    }
  }
}

void flow_imp_flux_skew_rc() {
  // The gradients, the regular and joint cells and the mesh ghost faces are those of the twin; only the
  // interior faces of mesh cells differ, and they come last, so they are recomputed over its result.
  flow_imp_flux_skew();
  flow_def_t& fd = flow_def;
  const geo_def_t& g = geo_def;
  const int nc = g.ncells;
  const geo_views gv;
  const flow_views fv;
  const auto wface = std::as_const(interp_def.wface).view();
  const auto ddcoefx = std::as_const(fd.ddcoefx).view();
  const auto ddcoefy = std::as_const(fd.ddcoefy).view();
  auto flux = fd.flux.view();
  ZEFRIN_OMP(omp parallel for schedule(static) num_threads(loop_threads(g.npolycells)))
  for (int i = 1; i <= g.npolycells; ++i) {
    for (int j = 1; j <= gv.nxyface(i); ++j) {
      const int k = gv.kxyface(j, i);
      const int nb = gv.c2c(k, i);
      if (nb > nc || fv.iwet(i) * fv.iwet(nb) == 0) continue;
      const int k2 = gv.f2f(k, i);
      const float w = wface(k, i);
      const float nx = gv.fnx(k, i), ny = gv.fny(k, i);
      // Each side's value moved to the face along its own tangential offset with its gradient.
      const float rix = gv.rpx(k, i), riy = gv.rpy(k, i), rnx = gv.rpx(k2, nb), rny = gv.rpy(k2, nb);
      const float uf = w * (fv.u(nb) + rnx * fv.dux(nb) + rny * fv.duy(nb)) +
                       (1.0f - w) * (fv.u(i) + rix * fv.dux(i) + riy * fv.duy(i));
      const float vf = w * (fv.v(nb) + rnx * fv.dvx(nb) + rny * fv.dvy(nb)) +
                       (1.0f - w) * (fv.v(i) + rix * fv.dvx(i) + riy * fv.dvy(i));
      const float df = w * (fv.dcoef(nb) + rnx * ddcoefx(nb) + rny * ddcoefy(nb)) +
                       (1.0f - w) * (fv.dcoef(i) + rix * ddcoefx(i) + riy * ddcoefy(i));
      const float D =
          ((fv.p(nb) + rnx * fv.dpx(nb) + rny * fv.dpy(nb)) - (fv.p(i) + rix * fv.dpx(i) + riy * fv.dpy(i))) /
          gv.dn(k, i);
      const float gn = (w * fv.dpx(nb) + (1.0f - w) * fv.dpx(i)) * nx + (w * fv.dpy(nb) + (1.0f - w) * fv.dpy(i)) * ny;
      const float hkk = fv.hk(k, i);
      const float f = hkk * gv.ds(k, i) * (uf * nx + vf * ny + df * hkk * (gn - D));
      flux(k, i) = f;
      flux(k2, nb) = -f;
    }
  }
}

}  // namespace zefrin
