// Face volume fluxes (m^3/s, outward positive) and the end-of-step update of the cell fields.
//
// Every face belongs to one cell (kxyface), which computes it and writes its negation into the
// neighbour's entry; a face with a dry side carries no flux. Toward a ghost cell the momentum-interpolation
// fluxes use the active cell's own values.
#include <algorithm>
#include <cmath>
#include <utility>

#include "boundaries/bnd_apply.h"
#include "boundaries/bnd_def.h"
#include "derivatives/der_def.h"
#include "derivatives/der_lib.h"
#include "flow/flow_def.h"
#include "flow/flow_views.h"
#include "flow_step/flow_imp.h"
#include "geospatial/geo_def.h"
#include "geospatial/geo_views.h"
#include "interpolation/interp_def.h"
#include "utilities/zefrin_omp.h"

namespace zefrin {

// Interpolates u and v linearly to each face and multiplies by the wet face area, with no pressure
// term, unlike flow_imp_flux_skew(). Ghost neighbours get no special case here: their stored
// velocities enter through the same weights, so they must be filled beforehand.
void flow_convflux() {
  flow_def_t& fd = flow_def;
  const geo_def_t& g = geo_def;
  const int nc = g.ncells;
  const geo_views gv;
  const flow_views fv;
  const auto wface = std::as_const(interp_def.wface).view();
  auto flux = fd.flux.view();
  ZEFRIN_OMP(omp parallel for schedule(static) num_threads(loop_threads(nc)))
  for (int i = 1; i <= nc; ++i) {
    for (int j = 1; j <= gv.nxyface(i); ++j) {
      const int k = gv.kxyface(j, i);
      const int nb = gv.c2c(k, i);
      const float w = wface(k, i);
      const float nx = gv.fnx(k, i), ny = gv.fny(k, i);
      // The product of the two wet flags is 1 only if both cells are wet, so a dry side zeroes the
      // flux without a branch. The weight w belongs to the neighbour: with w = 0.25, u(nb) = 2 and
      // u(i) = 1 the face gets 0.25 * 2 + 0.75 * 1 = 1.25.
      const float f = static_cast<float>(fv.iwet(nb) * fv.iwet(i)) * gv.ds(k, i) * fv.hk(k, i) *
                      (w * (nx * fv.u(nb) + ny * fv.v(nb)) + (1.0f - w) * (nx * fv.u(i) + ny * fv.v(i)));
      flux(k, i) = f;
      // f2f gives the neighbour's own index of this shared face. Writing both entries from one
      // value keeps them exactly opposite, so what leaves one cell enters the other.
      flux(gv.f2f(k, i), nb) = -f;
    }
  }
  // Must follow the loop, which also writes the boundary faces and would overwrite the fluxes
  // prescribed there.
  bndflux();
}

// Builds the fluxes from the pseudo-velocities uhat and vhat less dcoef times depth times the
// pressure gradient across the face. Regular, joint and mesh cells are handled in turn, each with
// its own correction for centres that are not in line with the face.
void flow_imp_flux_skew() {
  flow_def_t& fd = flow_def;
  const geo_def_t& g = geo_def;
  const int nc = g.ncells;
  // Evaluated before the face loops because joint and mesh faces read these gradients on both
  // sides, in cells that other threads may be handling.
  der_lib::der_gradvec_eval(der_def.gopwet, der_def.islopelim, fd.uhat, fd.vhat, fd.duhatx, fd.duhaty, fd.dvhatx,
                            fd.dvhaty);
  der_lib::der_grad_eval(der_def.gopwet, der_def.islopelim, fd.dcoef, fd.ddcoefx, fd.ddcoefy);

  const geo_views gv;
  const flow_views fv;
  const auto wface = std::as_const(interp_def.wface).view();
  const auto duhatx = std::as_const(fd.duhatx).view();
  const auto duhaty = std::as_const(fd.duhaty).view();
  const auto dvhatx = std::as_const(fd.dvhatx).view();
  const auto dvhaty = std::as_const(fd.dvhaty).view();
  const auto ddcoefx = std::as_const(fd.ddcoefx).view();
  const auto ddcoefy = std::as_const(fd.ddcoefy).view();
  auto flux = fd.flux.view();

  auto put = [&](int k, int i, float f) {
    flux(k, i) = f;
    flux(gv.f2f(k, i), gv.c2c(k, i)) = -f;
  };
  // Plain face of a regular cell, one normal direction: x (use u) or y (use v).
  auto plain = [&](int k, int i, bool xdir) {
    // Only one velocity component is needed, since the other has no part in the flux through an
    // axis-aligned face.
    const int nb = gv.c2c(k, i);
    if (fv.iwet(i) * fv.iwet(nb) == 0) return put(k, i, 0.0f);
    const float hkk = fv.hk(k, i);
    const float nrm = xdir ? gv.fnx(k, i) : gv.fny(k, i);
    const auto& hat = xdir ? fv.uhat : fv.vhat;
    float f;
    if (nb > nc) {
      f = hkk * gv.ds(k, i) * (hat(i) * nrm - fv.dcoef(i) * hkk * (fv.p(nb) - fv.p(i)) / gv.dn(k, i));
    } else {
      const float w = wface(k, i);
      const float qf = w * hat(nb) + (1.0f - w) * hat(i);
      const float df = w * fv.dcoef(nb) + (1.0f - w) * fv.dcoef(i);
      // Higher pressure in the neighbour lowers the outward flux. With hkk = 2, ds = 10, qf * nrm
      // = 0.5, df = 0.1, a pressure difference of 1 and dn = 10, f = 20 * (0.5 - 0.1 * 2 * 0.1) =
      // 9.6.
      f = hkk * gv.ds(k, i) * (qf * nrm - df * hkk * (fv.p(nb) - fv.p(i)) / gv.dn(k, i));
    }
    put(k, i, f);
  };
  // Face of a joint cell: the side whose centre is offset along the face is moved onto the normal
  // through the face centre. An x-normal face is offset in y (rpy, the y-gradients), a y-normal one in x.
  auto joint = [&](int k, int i, bool xdir) {
    const int nb = gv.c2c(k, i);
    // Dry and ghost neighbours go to plain(), which returns zero for the former and uses one-sided
    // values for the latter, so no gradient of a ghost cell is read below.
    if (fv.iwet(i) * fv.iwet(nb) == 0 || nb > nc) return plain(k, i, xdir);
    const int k2 = gv.f2f(k, i);
    const auto& rp = xdir ? gv.rpy : gv.rpx;
    const auto& dp = xdir ? fv.dpy : fv.dpx;
    const auto& dd = xdir ? ddcoefy : ddcoefx;
    const auto& hat = xdir ? fv.uhat : fv.vhat;
    const auto& dhat = xdir ? duhaty : dvhatx;
    const float nrm = xdir ? gv.fnx(k, i) : gv.fny(k, i);
    const float w = wface(k, i);
    float D, df, qf;
    // At most one side is moved, and the owner's offset is tested first. The threshold treats
    // rounding residue in an offset as zero.
    if (std::fabs(rp(k, i)) > 1.0e-6f) {
      const float r = rp(k, i);
      // The correction is subtracted because it belongs to p(i). With p(nb) = 10, p(i) = 8, r =
      // 0.5, dp(i) = 2 and dn = 4, D = (10 - 8 - 1) / 4 = 0.25, where the uncorrected difference
      // would give 0.5.
      D = (fv.p(nb) - fv.p(i) - r * dp(i)) / gv.dn(k, i);
      df = w * fv.dcoef(nb) + (1.0f - w) * (fv.dcoef(i) + r * dd(i));
      qf = w * hat(nb) + (1.0f - w) * (hat(i) + r * dhat(i));
    } else if (std::fabs(rp(k2, nb)) > 1.0e-6f) {
      const float r = rp(k2, nb);
      D = (fv.p(nb) + r * dp(nb) - fv.p(i)) / gv.dn(k, i);
      df = w * (fv.dcoef(nb) + r * dd(nb)) + (1.0f - w) * fv.dcoef(i);
      qf = w * (hat(nb) + r * dhat(nb)) + (1.0f - w) * hat(i);
    } else {
      D = (fv.p(nb) - fv.p(i)) / gv.dn(k, i);
      df = w * fv.dcoef(nb) + (1.0f - w) * fv.dcoef(i);
      qf = w * hat(nb) + (1.0f - w) * hat(i);
    }
    const float hkk = fv.hk(k, i);
    put(k, i, hkk * gv.ds(k, i) * (qf * nrm - df * hkk * D));
  };

  // One team serves all three loops, its size taken from their combined cell count. A face between
  // cells of different kinds is computed in the loop of the cell that owns it.
  ZEFRIN_OMP(omp parallel num_threads(loop_threads(g.nsimplecells + g.njointcells + g.npolycells)))
  {
    ZEFRIN_OMP(omp for schedule(static))
    for (int n = 1; n <= g.nsimplecells; ++n) {
      const int i = g.isimple(n);
      for (int j = 1; j <= g.nxface(i); ++j) plain(g.kxface(j, i), i, true);
      for (int j = 1; j <= g.nyface(i); ++j) plain(g.kyface(j, i), i, false);
    }
    ZEFRIN_OMP(omp for schedule(static))
    for (int n = 1; n <= g.njointcells; ++n) {
      const int i = g.ijoint(n);
      for (int j = 1; j <= g.nxface(i); ++j) joint(g.kxface(j, i), i, true);
      for (int j = 1; j <= g.nyface(i); ++j) joint(g.kyface(j, i), i, false);
    }
    // Mesh cells are addressed directly by number, without a list such as isimple, so they must be
    // numbered from 1.
    ZEFRIN_OMP(omp for schedule(static))
    for (int i = 1; i <= g.npolycells; ++i) {
      for (int j = 1; j <= g.nxyface(i); ++j) {
        const int k = g.kxyface(j, i);
        const int nb = gv.c2c(k, i);
        float f = 0.0f;
        if (fv.iwet(i) * fv.iwet(nb) != 0) {
          const float nx = gv.fnx(k, i), ny = gv.fny(k, i);
          if (nb > nc) {
            // The pressure term of a mesh ghost face is weighted by the cell depth.
            f = fv.hk(k, i) * gv.ds(k, i) *
                (nx * fv.uhat(i) + ny * fv.vhat(i) - fv.dcoef(i) * fv.h(i) * (fv.p(nb) - fv.p(i)) / gv.dn(k, i));
          } else {
            const int k2 = gv.f2f(k, i);
            const float w = wface(k, i);
            // Mesh centres can be offset in both directions and on both sides at once, so each
            // side carries its own pair of offsets, the neighbour's read through its own face
            // index k2.
            const float rix = gv.rpx(k, i), riy = gv.rpy(k, i), rnx = gv.rpx(k2, nb), rny = gv.rpy(k2, nb);
            const float uf = w * (fv.uhat(nb) + rnx * duhatx(nb) + rny * duhaty(nb)) +
                             (1.0f - w) * (fv.uhat(i) + rix * duhatx(i) + riy * duhaty(i));
            const float vf = w * (fv.vhat(nb) + rnx * dvhatx(nb) + rny * dvhaty(nb)) +
                             (1.0f - w) * (fv.vhat(i) + rix * dvhatx(i) + riy * dvhaty(i));
            const float df = w * fv.dcoef(nb) + (1.0f - w) * fv.dcoef(i);
            const float D = ((fv.p(nb) + rnx * fv.dpx(nb) + rny * fv.dpy(nb)) -
                             (fv.p(i) + rix * fv.dpx(i) + riy * fv.dpy(i))) /
                            gv.dn(k, i);
            const float hkk = fv.hk(k, i);
            f = hkk * gv.ds(k, i) * (uf * nx + vf * ny - df * hkk * D);
          }
        }
        put(k, i, f);
      }
    }
  }
}

// Ends the step for each cell: bounds the velocity by what the face fluxes imply, derives the
// water level from the pressure, and resets dry cells. Each iteration writes only its own cell.
void velface_eta() {
  flow_def_t& fd = flow_def;
  const geo_def_t& g = geo_def;
  const int nc = g.ncells;
  // The velocity limit applies only on grids without any mesh cells.
  const bool limit = g.npolycells == 0;
  const float hmin = fd.hmin;
  const float gravinv = fd.gravinv;
  const geo_views gv;
  const flow_views fv;
  // Kept only where a scalar transport reads it (allocated then).
  const bool keep_visk = fd.visk1.allocated();
  auto visk1 = fd.visk1.view();
  auto u = fd.u.view();
  auto v = fd.v.view();
  auto us = fd.us.view();
  auto vs = fd.vs.view();
  auto uv = fd.uv.view();
  auto h = fd.h.view();
  auto eta = fd.eta.view();
  ZEFRIN_OMP(omp parallel for schedule(static) num_threads(loop_threads(nc)))
  for (int i = 1; i <= nc; ++i) {
    if (keep_visk)
      for (int k = 1; k <= gv.ncface(i); ++k) visk1(k, i) = fv.visk(k, i);
    if (h(i) > hmin && fv.iwet(i) == 1) {
      if (limit) {
        // The bounds start inverted, so the first face replaces them.
        float umin = 1.0e6f, umax = -1.0e6f, vmin = 1.0e6f, vmax = -1.0e6f;
        for (int k = 1; k <= gv.ncface(i); ++k) {
          // Outward flux over face area is the normal speed; times the normal component it gives a
          // signed velocity, so inflow on the low-x side counts as positive u. Fluxes of 6 and -8
          // through x-faces of area 20 with normals 1 and -1 give 0.3 and 0.4, and faces with fnx
          // = 0 add 0, so u = 0.5 is cut to 0.4.
          const float q = fv.flux(k, i) / (fv.hk(k, i) * gv.ds(k, i));
          umin = std::min(umin, gv.fnx(k, i) * q);
          umax = std::max(umax, gv.fnx(k, i) * q);
          vmin = std::min(vmin, gv.fny(k, i) * q);
          vmax = std::max(vmax, gv.fny(k, i) * q);
        }
        u(i) = std::min(std::max(u(i), umin), umax);
        v(i) = std::min(std::max(v(i), vmin), vmax);
        // The speed uv is taken relative to us and vs and must be renewed here, since the limit
        // may have changed u or v.
        const float du = u(i) - us(i), dv = v(i) - vs(i);
        uv(i) = std::sqrt(du * du + dv * dv);
      }
      eta(i) = fv.p(i) * gravinv;
    } else {
      // Also reached by a cell still flagged wet whose depth is not above hmin. The level becomes
      // a marker value, not an elevation, while p is left as it is; the depth is kept at hmin or
      // more.
      eta(i) = -999.0f;
      u(i) = 0.0f;
      v(i) = 0.0f;
      us(i) = 0.0f;
      vs(i) = 0.0f;
      uv(i) = 0.0f;
      h(i) = std::max(hmin, h(i));
    }
  }
  bnd_flux_check();
}

}  // namespace zefrin
