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
#include "flow_step/flow_imp.h"
#include "geospatial/geo_def.h"
#include "interpolation/interp_def.h"
#include "structures/structures.h"
#include "utilities/zefrin_omp.h"

namespace zefrin {

void flow_convflux() {
  flow_def_t& fd = flow_def;
  const geo_def_t& g = geo_def;
  const int nc = g.ncells;
  const auto nxyface = std::as_const(g.nxyface).view();
  const auto kxyface = std::as_const(g.kxyface).view();
  const auto c2c = std::as_const(g.cell2cell).view();
  const auto f2f = std::as_const(g.face2face).view();
  const auto ds = std::as_const(g.ds).view();
  const auto fnx = std::as_const(g.fnx).view();
  const auto fny = std::as_const(g.fny).view();
  const auto wface = std::as_const(interp_def.wface).view();
  const auto iwet = std::as_const(fd.iwet).view();
  const auto hk = std::as_const(fd.hk).view();
  const auto u = std::as_const(fd.u).view();
  const auto v = std::as_const(fd.v).view();
  auto flux = fd.flux.view();
  ZEFRIN_OMP(omp parallel for schedule(static))
  for (int i = 1; i <= nc; ++i) {
    for (int j = 1; j <= nxyface(i); ++j) {
      const int k = kxyface(j, i);
      const int nb = c2c(k, i);
      const float w = wface(k, i);
      const float nx = fnx(k, i), ny = fny(k, i);
      const float f = static_cast<float>(iwet(nb) * iwet(i)) * ds(k, i) * hk(k, i) *
                      (w * (nx * u(nb) + ny * v(nb)) + (1.0f - w) * (nx * u(i) + ny * v(i)));
      flux(k, i) = f;
      flux(f2f(k, i), nb) = -f;
    }
  }
  bndflux();
}

void flow_imp_flux_noskew() {
  flow_def_t& fd = flow_def;
  const geo_def_t& g = geo_def;
  const int nc = g.ncells;
  const auto nxyface = std::as_const(g.nxyface).view();
  const auto kxyface = std::as_const(g.kxyface).view();
  const auto c2c = std::as_const(g.cell2cell).view();
  const auto f2f = std::as_const(g.face2face).view();
  const auto ds = std::as_const(g.ds).view();
  const auto dn = std::as_const(g.dn).view();
  const auto fnx = std::as_const(g.fnx).view();
  const auto fny = std::as_const(g.fny).view();
  const auto wface = std::as_const(interp_def.wface).view();
  const auto iwet = std::as_const(fd.iwet).view();
  const auto hk = std::as_const(fd.hk).view();
  const auto p = std::as_const(fd.p).view();
  const auto uhat = std::as_const(fd.uhat).view();
  const auto vhat = std::as_const(fd.vhat).view();
  const auto dcoef = std::as_const(fd.dcoef).view();
  auto flux = fd.flux.view();
  ZEFRIN_OMP(omp parallel for schedule(static))
  for (int i = 1; i <= nc; ++i) {
    for (int j = 1; j <= nxyface(i); ++j) {
      const int k = kxyface(j, i);
      const int nb = c2c(k, i);
      float f = 0.0f;
      if (iwet(i) * iwet(nb) != 0) {
        const float hkk = hk(k, i);
        if (nb > nc) {
          f = hkk * ds(k, i) *
              (fnx(k, i) * uhat(i) + fny(k, i) * vhat(i) - dcoef(i) * hkk * (p(nb) - p(i)) / dn(k, i));
        } else {
          const float w = wface(k, i);
          const float uf = w * uhat(nb) + (1.0f - w) * uhat(i);
          const float vf = w * vhat(nb) + (1.0f - w) * vhat(i);
          const float df = w * dcoef(nb) + (1.0f - w) * dcoef(i);
          f = hkk * ds(k, i) * (uf * fnx(k, i) + vf * fny(k, i) - df * hkk * (p(nb) - p(i)) / dn(k, i));
        }
      }
      flux(k, i) = f;
      flux(f2f(k, i), nb) = -f;
    }
  }
}

void flow_imp_flux_skew() {
  flow_def_t& fd = flow_def;
  const geo_def_t& g = geo_def;
  const int nc = g.ncells;
  der_lib::der_gradvec_eval(der_def.gopwet, der_def.islopelim, fd.uhat, fd.vhat, fd.duhatx, fd.duhaty, fd.dvhatx,
                            fd.dvhaty);
  der_lib::der_grad_eval(der_def.gopwet, der_def.islopelim, fd.dcoef, fd.ddcoefx, fd.ddcoefy);

  const auto c2c = std::as_const(g.cell2cell).view();
  const auto f2f = std::as_const(g.face2face).view();
  const auto ds = std::as_const(g.ds).view();
  const auto dn = std::as_const(g.dn).view();
  const auto fnx = std::as_const(g.fnx).view();
  const auto fny = std::as_const(g.fny).view();
  const auto rpx = std::as_const(g.rpx).view();
  const auto rpy = std::as_const(g.rpy).view();
  const auto wface = std::as_const(interp_def.wface).view();
  const auto iwet = std::as_const(fd.iwet).view();
  const auto hk = std::as_const(fd.hk).view();
  const auto h = std::as_const(fd.h).view();
  const auto p = std::as_const(fd.p).view();
  const auto dpx = std::as_const(fd.dpx).view();
  const auto dpy = std::as_const(fd.dpy).view();
  const auto uhat = std::as_const(fd.uhat).view();
  const auto vhat = std::as_const(fd.vhat).view();
  const auto dcoef = std::as_const(fd.dcoef).view();
  const auto duhatx = std::as_const(fd.duhatx).view();
  const auto duhaty = std::as_const(fd.duhaty).view();
  const auto dvhatx = std::as_const(fd.dvhatx).view();
  const auto dvhaty = std::as_const(fd.dvhaty).view();
  const auto ddcoefx = std::as_const(fd.ddcoefx).view();
  const auto ddcoefy = std::as_const(fd.ddcoefy).view();
  auto flux = fd.flux.view();

  auto put = [&](int k, int i, float f) {
    flux(k, i) = f;
    flux(f2f(k, i), c2c(k, i)) = -f;
  };
  // Plain face of a regular cell, one normal direction: x (use u) or y (use v).
  auto plain = [&](int k, int i, bool xdir) {
    const int nb = c2c(k, i);
    if (iwet(i) * iwet(nb) == 0) return put(k, i, 0.0f);
    const float hkk = hk(k, i);
    const float nrm = xdir ? fnx(k, i) : fny(k, i);
    const auto& hat = xdir ? uhat : vhat;
    float f;
    if (nb > nc) {
      f = hkk * ds(k, i) * (hat(i) * nrm - dcoef(i) * hkk * (p(nb) - p(i)) / dn(k, i));
    } else {
      const float w = wface(k, i);
      const float qf = w * hat(nb) + (1.0f - w) * hat(i);
      const float df = w * dcoef(nb) + (1.0f - w) * dcoef(i);
      f = hkk * ds(k, i) * (qf * nrm - df * hkk * (p(nb) - p(i)) / dn(k, i));
    }
    put(k, i, f);
  };
  // Face of a joint cell: the side whose centre is offset along the face is moved onto the normal
  // through the face centre. An x-normal face is offset in y (rpy, the y-gradients), a y-normal one in x.
  auto joint = [&](int k, int i, bool xdir) {
    const int nb = c2c(k, i);
    if (iwet(i) * iwet(nb) == 0 || nb > nc) return plain(k, i, xdir);
    const int k2 = f2f(k, i);
    const auto& rp = xdir ? rpy : rpx;
    const auto& dp = xdir ? dpy : dpx;
    const auto& dd = xdir ? ddcoefy : ddcoefx;
    const auto& hat = xdir ? uhat : vhat;
    const auto& dhat = xdir ? duhaty : dvhatx;
    const float nrm = xdir ? fnx(k, i) : fny(k, i);
    const float w = wface(k, i);
    float D, df, qf;
    if (std::fabs(rp(k, i)) > 1.0e-6f) {
      const float r = rp(k, i);
      D = (p(nb) - p(i) - r * dp(i)) / dn(k, i);
      df = w * dcoef(nb) + (1.0f - w) * (dcoef(i) + r * dd(i));
      qf = w * hat(nb) + (1.0f - w) * (hat(i) + r * dhat(i));
    } else if (std::fabs(rp(k2, nb)) > 1.0e-6f) {
      const float r = rp(k2, nb);
      D = (p(nb) + r * dp(nb) - p(i)) / dn(k, i);
      df = w * (dcoef(nb) + r * dd(nb)) + (1.0f - w) * dcoef(i);
      qf = w * (hat(nb) + r * dhat(nb)) + (1.0f - w) * hat(i);
    } else {
      D = (p(nb) - p(i)) / dn(k, i);
      df = w * dcoef(nb) + (1.0f - w) * dcoef(i);
      qf = w * hat(nb) + (1.0f - w) * hat(i);
    }
    const float hkk = hk(k, i);
    put(k, i, hkk * ds(k, i) * (qf * nrm - df * hkk * D));
  };

  ZEFRIN_OMP(omp parallel)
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
    ZEFRIN_OMP(omp for schedule(static))
    for (int i = 1; i <= g.npolycells; ++i) {
      for (int j = 1; j <= g.nxyface(i); ++j) {
        const int k = g.kxyface(j, i);
        const int nb = c2c(k, i);
        float f = 0.0f;
        if (iwet(i) * iwet(nb) != 0) {
          const float nx = fnx(k, i), ny = fny(k, i);
          if (nb > nc) {
            // The pressure term of a mesh ghost face is weighted by the cell depth.
            f = hk(k, i) * ds(k, i) *
                (nx * uhat(i) + ny * vhat(i) - dcoef(i) * h(i) * (p(nb) - p(i)) / dn(k, i));
          } else {
            const int k2 = f2f(k, i);
            const float w = wface(k, i);
            const float rix = rpx(k, i), riy = rpy(k, i), rnx = rpx(k2, nb), rny = rpy(k2, nb);
            const float uf = w * (uhat(nb) + rnx * duhatx(nb) + rny * duhaty(nb)) +
                             (1.0f - w) * (uhat(i) + rix * duhatx(i) + riy * duhaty(i));
            const float vf = w * (vhat(nb) + rnx * dvhatx(nb) + rny * dvhaty(nb)) +
                             (1.0f - w) * (vhat(i) + rix * dvhatx(i) + riy * dvhaty(i));
            const float df = w * dcoef(nb) + (1.0f - w) * dcoef(i);
            const float D =
                ((p(nb) + rnx * dpx(nb) + rny * dpy(nb)) - (p(i) + rix * dpx(i) + riy * dpy(i))) / dn(k, i);
            const float hkk = hk(k, i);
            f = hkk * ds(k, i) * (uf * nx + vf * ny - df * hkk * D);
          }
        }
        put(k, i, f);
      }
    }
  }
}

void velface_eta() {
  flow_def_t& fd = flow_def;
  const geo_def_t& g = geo_def;
  const int nc = g.ncells;
  const bool limit = g.npolycells == 0;
  const float hmin = fd.hmin;
  const float gravinv = fd.gravinv;
  const auto ncface = std::as_const(g.ncface).view();
  const auto ds = std::as_const(g.ds).view();
  const auto fnx = std::as_const(g.fnx).view();
  const auto fny = std::as_const(g.fny).view();
  const auto iwet = std::as_const(fd.iwet).view();
  const auto hk = std::as_const(fd.hk).view();
  const auto flux = std::as_const(fd.flux).view();
  const auto p = std::as_const(fd.p).view();
  const auto visk = std::as_const(fd.visk).view();
  auto visk1 = fd.visk1.view();
  auto u = fd.u.view();
  auto v = fd.v.view();
  auto us = fd.us.view();
  auto vs = fd.vs.view();
  auto uv = fd.uv.view();
  auto h = fd.h.view();
  auto eta = fd.eta.view();
  ZEFRIN_OMP(omp parallel for schedule(static))
  for (int i = 1; i <= nc; ++i) {
    for (int k = 1; k <= ncface(i); ++k) visk1(k, i) = visk(k, i);
    if (h(i) > hmin && iwet(i) == 1) {
      if (limit) {
        float umin = 1.0e6f, umax = -1.0e6f, vmin = 1.0e6f, vmax = -1.0e6f;
        for (int k = 1; k <= ncface(i); ++k) {
          const float q = flux(k, i) / (hk(k, i) * ds(k, i));
          umin = std::min(umin, fnx(k, i) * q);
          umax = std::max(umax, fnx(k, i) * q);
          vmin = std::min(vmin, fny(k, i) * q);
          vmax = std::max(vmax, fny(k, i) * q);
        }
        u(i) = std::min(std::max(u(i), umin), umax);
        v(i) = std::min(std::max(v(i), vmin), vmax);
        const float du = u(i) - us(i), dv = v(i) - vs(i);
        uv(i) = std::sqrt(du * du + dv * dv);
      }
      eta(i) = p(i) * gravinv;
    } else {
      eta(i) = -999.0f;
      u(i) = 0.0f;
      v(i) = 0.0f;
      us(i) = 0.0f;
      vs(i) = 0.0f;
      uv(i) = 0.0f;
      h(i) = std::max(hmin, h(i));
    }
  }
  // The discharge check of the flux strings joins here with that component.
  struct_velbnd(fd.u, fd.v);
}

}  // namespace zefrin
