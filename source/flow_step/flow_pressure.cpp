// The pressure-correction half of an outer iteration (SIMPLEC): the coupling coefficients and the
// system of the correction pp, then the corrections of fluxes, velocities, pressure and depth.
//
// Face loops visit each face from the cell that owns it (kxyface) and write both of its entries, so no
// entry is written by two threads; the neighbour's entry of a face is touched by no other iteration.
#include <algorithm>
#include <cmath>
#include <type_traits>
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
#include "solvers/solv_def.h"
#include "utilities/zefrin_omp.h"

namespace zefrin {

namespace {

// Skewness sources of the pressure correction at telescoping joints and mesh cells (the gradients of pp
// of the last correction), added to su with the factor 0.2. The per-face terms go into a kept work array
// in which only the columns of joint and mesh cells are read, so only those are cleared.
void skew_source() {
  flow_def_t& fd = flow_def;
  const geo_def_t& g = geo_def;
  const int nd = g.ncellsD;
  array2<float>& r = fd.skewsrc;
  if (!r.allocated() || r.size(1) != g.nmaxfaces || r.size(2) != nd) r.allocate(g.nmaxfaces, nd);
  const geo_views gv;
  const flow_views fv;
  const auto acoef = std::as_const(fd.acoef).view();
  auto rr = r.view();
  auto su = fd.su.view();
  const int nf = g.nmaxfaces;
  for (int n = 1; n <= g.njointcells; ++n)
    for (int k = 1; k <= nf; ++k) rr(k, g.ijoint(n)) = 0.0f;
  ZEFRIN_OMP(omp parallel for schedule(static) num_threads(loop_threads(g.npolycells)))
  for (int i = 1; i <= g.npolycells; ++i)
    for (int k = 1; k <= nf; ++k) rr(k, i) = 0.0f;

  // One offset side per face: the joint cell's own offset first, else the neighbour's.
  auto joint_face = [&](int v, int k, const decltype(gv.rpy)& rp, const decltype(fv.dppy)& dpp) {
    const int a = gv.c2c(k, v);
    if (fv.iwet(a) == 0) return;
    const int k2 = gv.f2f(k, v);
    if (std::fabs(rp(k, v)) > 1.0e-6f) {
      const float b = acoef(k, v) * rp(k, v) * dpp(v);
      rr(k, v) = -b;
      rr(k2, a) = b;
    } else if (std::fabs(rp(k2, a)) > 1.0e-6f) {
      const float b = acoef(k, v) * rp(k2, a) * dpp(a);
      rr(k, v) = b;
      rr(k2, a) = -b;
    }
  };
  // Both joint cells of a face may write its pair of entries: the later one holds, so this loop keeps
  // its order and stays serial (joints are few).
  for (int n = 1; n <= g.njointcells; ++n) {
    const int v = g.ijoint(n);
    if (fv.iwet(v) == 0) continue;
    for (int j = 1; j <= g.nxface(v); ++j) joint_face(v, g.kxface(j, v), gv.rpy, fv.dppy);
    for (int j = 1; j <= g.nyface(v); ++j) joint_face(v, g.kyface(j, v), gv.rpx, fv.dppx);
  }
  // Each face is visited once, from the cell that owns it, and writes only its own two entries.
  ZEFRIN_OMP(omp parallel for schedule(static) num_threads(loop_threads(g.npolycells)))
  for (int i = 1; i <= g.npolycells; ++i) {
    if (fv.iwet(i) == 0) continue;
    for (int j = 1; j <= g.nxyface(i); ++j) {
      const int G = g.kxyface(j, i);
      const int H = gv.c2c(G, i);
      if (fv.iwet(H) == 0) continue;
      const int I = gv.f2f(G, i);
      const float a = acoef(G, i) * ((gv.rpx(I, H) * fv.dppx(H) + gv.rpy(I, H) * fv.dppy(H)) -
                                     (gv.rpx(G, i) * fv.dppx(i) + gv.rpy(G, i) * fv.dppy(i)));
      rr(G, i) = a;
      rr(I, H) = -a;
    }
  }
  for (int n = 1; n <= g.njointcells; ++n) {
    const int l = g.ijoint(n);
    float s = 0.0f;
    for (int k = 1; k <= g.ncface(l); ++k) s += rr(k, l);
    su(l) += 0.2f * s;
  }
  ZEFRIN_OMP(omp parallel for schedule(static) num_threads(loop_threads(g.npolycells)))
  for (int i = 1; i <= g.npolycells; ++i) {
    float s = 0.0f;
    for (int k = 1; k <= g.ncface(i); ++k) s += rr(k, i);
    su(i) += 0.2f * s;
  }
}

// Skewness terms of the fluxes after the correction, in full, at faces between active cells.
void skew_flux() {
  flow_def_t& fd = flow_def;
  const geo_def_t& g = geo_def;
  const int nc = g.ncells;
  const geo_views gv;
  const flow_views fv;
  const auto acoef = std::as_const(fd.acoef).view();
  auto flux = fd.flux.view();
  auto joint_face = [&](int l, int m, const decltype(gv.rpy)& rp, const decltype(fv.dppy)& dpp) {
    const int o = gv.c2c(m, l);
    if (o > nc || fv.iwet(o) == 0) return;
    const int a = gv.f2f(m, l);
    if (std::fabs(rp(m, l)) > 1.0e-6f)
      flux(m, l) += acoef(m, l) * rp(m, l) * dpp(l);
    else if (std::fabs(rp(a, o)) > 1.0e-6f)
      flux(m, l) -= acoef(m, l) * rp(a, o) * dpp(o);
    flux(a, o) = -flux(m, l);
  };
  for (int n = 1; n <= g.njointcells; ++n) {
    const int l = g.ijoint(n);
    if (fv.iwet(l) == 0) continue;
    for (int j = 1; j <= g.nxface(l); ++j) joint_face(l, g.kxface(j, l), gv.rpy, fv.dppy);
    for (int j = 1; j <= g.nyface(l); ++j) joint_face(l, g.kyface(j, l), gv.rpx, fv.dppx);
  }
  ZEFRIN_OMP(omp parallel for schedule(static) num_threads(loop_threads(g.npolycells)))
  for (int i = 1; i <= g.npolycells; ++i) {
    if (fv.iwet(i) == 0) continue;
    for (int j = 1; j <= g.nxyface(i); ++j) {
      const int b = g.kxyface(j, i);
      const int t = gv.c2c(b, i);
      if (t > nc || fv.iwet(t) == 0) continue;
      const int e = gv.f2f(b, i);
      flux(b, i) += acoef(b, i) * ((gv.rpx(b, i) * fv.dppx(i) + gv.rpy(b, i) * fv.dppy(i)) -
                                   (gv.rpx(e, t) * fv.dppx(t) + gv.rpy(e, t) * fv.dppy(t)));
      flux(e, t) = -flux(b, i);
    }
  }
}

}  // namespace

void coefsourcesink_pp() {
  flow_def_t& fd = flow_def;
  const geo_def_t& g = geo_def;
  const int nc = g.ncells;
  const float relax2 = solv_def.relax(2);
  const geo_views gv;
  const flow_views fv;
  const auto sp0p = std::as_const(fd.sp0p).view();
  const auto su0p = std::as_const(fd.su0p).view();
  auto sp = fd.sp.view();
  auto su = fd.su.view();
  auto dcoef = fd.dcoef.view();
  auto dsumap = fd.dsumap.view();
  auto uhat = fd.uhat.view();
  auto vhat = fd.vhat.view();
  // The face arrays at one place per face (face_at), shared by all of them.
  const face_shape fs;
  const face_table wface(std::as_const(interp_def.wface), fs);
  const face_table kxyface(g.kxyface, fs), c2c(g.cell2cell, fs), f2f(g.face2face, fs);
  const face_table ds(g.ds, fs), dn(g.dn, fs), fnx(g.fnx, fs), fny(g.fny, fs);
  const face_table hk(std::as_const(fd.hk), fs);
  const face_table acoef(fd.acoef, fs), flux(fd.flux, fs);

  ZEFRIN_OMP(omp parallel num_threads(loop_threads(nc)))
  {
    // Coupling coefficients from the momentum coefficients; the U relaxation serves both components.
    ZEFRIN_OMP(omp for schedule(static))
    for (int i = 1; i <= nc; ++i) {
      float s = 0.0f;
      for (int k = 1; k <= gv.ncface(i); ++k) s += acoef[fs(k, i)];
      const float ap = s - sp(i);
      const float f = static_cast<float>(fv.iwet(i)) * relax2 / std::max(ap, 1.0e-6f);
      dcoef(i) = gv.areap(i) * f;
      dsumap(i) = s * f;
      uhat(i) = static_cast<float>(fv.iwet(i)) * (dcoef(i) * fv.dpx(i) * fv.h(i) + fv.u(i));
      vhat(i) = static_cast<float>(fv.iwet(i)) * (dcoef(i) * fv.dpy(i) * fv.h(i) + fv.v(i));
    }
    // Face coefficients of pp, symmetric; without skewness terms the momentum-interpolation fluxes of the
    // iterate in the same pass, since both read only the coupling values of the cell and its neighbour.
    // A face's owner writes its two entries of each, so no entry is written by two threads.
    auto faces = [&](auto with_flux) {
      ZEFRIN_OMP(omp for schedule(static))
      for (int i = 1; i <= nc; ++i) {
        // The owner's values, read once for its faces (the coefficient and flux stores cannot change them).
        const int wi = fv.iwet(i);
        const float dci = dcoef(i), dsi = dsumap(i), uhi = uhat(i), vhi = vhat(i), pi = fv.p(i);
        for (int j = 1; j <= gv.nxyface(i); ++j) {
          const face_at o = fs(kxyface[fs(j, i)], i);
          const int nb = c2c[o];
          float a = 0.0f;
          float f = 0.0f;
          if (wi * fv.iwet(nb) == 0) {
            a = 0.0f;
          } else if (nb > nc) {
            const float hkk = hk[o];
            a = hkk * hkk * ds[o] * dci / (1.0f - dsi) / dn[o];
            if constexpr (decltype(with_flux)::value)
              f = hkk * ds[o] * (fnx[o] * uhi + fny[o] * vhi - dci * hkk * (fv.p(nb) - pi) / dn[o]);
          } else {
            const float w = wface[o];
            const float df = w * dcoef(nb) + (1.0f - w) * dci;
            const float sf = w * dsumap(nb) + (1.0f - w) * dsi;
            const float hkk = hk[o];
            a = hkk * hkk * ds[o] * df / (1.0f - sf) / dn[o];
            if constexpr (decltype(with_flux)::value) {
              const float uf = w * uhat(nb) + (1.0f - w) * uhi;
              const float vf = w * vhat(nb) + (1.0f - w) * vhi;
              f = hkk * ds[o] * (uf * fnx[o] + vf * fny[o] - df * hkk * (fv.p(nb) - pi) / dn[o]);
            }
          }
          const face_at b = fs(f2f[o], nb);
          acoef[o] = a;
          acoef[b] = a;
          if constexpr (decltype(with_flux)::value) {
            flux[o] = f;
            flux[b] = -f;
          }
        }
      }
    };
    if (fd.skewcor)
      faces(std::false_type{});
    else
      faces(std::true_type{});
  }

  if (fd.skewcor) flow_imp_flux_skew();
  // The faces of flux and cross-shore strings (and structures) carry their prescribed fluxes.
  bndflux();

  // Minus the mass imbalance of the iterate; the three-level scheme weights the new level by ctsch in
  // the source while the diagonal stays the plain time term.
  const float theta = fd.ntsch == tsch_two_level ? 1.0f : fd.ctsch;
  ZEFRIN_OMP(omp parallel for schedule(static) num_threads(loop_threads(nc)))
  for (int i = 1; i <= nc; ++i) {
    sp(i) = sp0p(i);
    float f = 0.0f;
    for (int k = 1; k <= gv.ncface(i); ++k) f += flux[fs(k, i)];
    su(i) = su0p(i) - f + theta * fv.p(i) * sp(i);
  }

  if (fd.skewcor && (g.njointcells > 0 || g.npolycells > 0)) skew_source();
}

void pvfc() {
  flow_def_t& fd = flow_def;
  const geo_def_t& g = geo_def;
  const bnd_def_t& b = bnd_def;
  const int nc = g.ncells;
  const int nd = g.ncellsD;
  auto pp = fd.pp.view();

  // Walls: zero-gradient correction behind the face.
  for (int n = 1; n <= b.nwall; ++n) pp(g.cell2cell(b.wallface(n), b.wallcell(n))) = pp(b.wallcell(n));
  // Flux strings: zero-gradient correction behind their faces. Water-level ghosts keep the correction the
  // boundary treatment gave them; cross-shore strings do either, face by face, and their outflow faces'
  // fluxes take the level link's correction.
  auto copy_pp = [&](const auto& r) {
    for (int j = 1; j <= r.ncells; ++j) pp(g.cell2cell(r.faces(j), r.cells(j))) = pp(r.cells(j));
  };
  for (int s = 1; s <= b.nflux; ++s) copy_pp(b.fluxbnd(s));
  if (b.nxshore > 0) xshore_correct(fd.pp, fd.flux);

  der_lib::der_grad_eval(der_def.gopwet, der_def.islopelim, fd.pp, fd.dppx, fd.dppy);

  const geo_views gv;
  const flow_views fv;
  const auto dsumap = std::as_const(fd.dsumap).view();
  auto u = fd.u.view();
  auto v = fd.v.view();
  auto h = fd.h.view();
  auto p = fd.p.view();
  {
    const face_shape fs;
    const face_table kxyface(g.kxyface, fs), c2c(g.cell2cell, fs), f2f(g.face2face, fs);
    const face_table acoef(std::as_const(fd.acoef), fs);
    const face_table flux(fd.flux, fs);
    ZEFRIN_OMP(omp parallel for schedule(static) num_threads(loop_threads(nc)))
    for (int i = 1; i <= nc; ++i) {
      if (fv.iwet(i) == 0) continue;
      const float gi = h(i) * fv.dcoef(i) / (1.0f - dsumap(i) + 1.0e-15f);
      u(i) -= fv.dppx(i) * gi;
      v(i) -= fv.dppy(i) * gi;
      const float ppi = pp(i);
      for (int j = 1; j <= gv.nxyface(i); ++j) {
        const face_at o = fs(kxyface[fs(j, i)], i);
        const int nb = c2c[o];
        if (fv.iwet(nb) == 0) continue;
        const float f = flux[o] - (pp(nb) - ppi) * acoef[o];
        flux[o] = f;
        flux[fs(f2f[o], nb)] = -f;
      }
    }
  }

  if (fd.skewcor && (g.njointcells > 0 || g.npolycells > 0)) skew_flux();

  const float relax8 = solv_def.relax(8);
  const float ppfac = fd.ppfac;
  const float hmin = fd.hmin;
  const float gravinv = fd.gravinv;
  ZEFRIN_OMP(omp parallel for schedule(static) num_threads(loop_threads(nd)))
  for (int i = 1; i <= nd; ++i) {
    p(i) += relax8 * pp(i);
    pp(i) = ppfac * pp(i);
    h(i) = std::max(hmin, p(i) * gravinv - gv.zb(i));
  }

  for (int n = 1; n <= b.nwall; ++n) p(g.cell2cell(b.wallface(n), b.wallcell(n))) = p(b.wallcell(n));
  // Ghosts of flux strings, and of cross-shore strings where water did not leave (no level link), take the
  // boundary cell's level over their own bed.
  auto copy_level = [&](int m, int f) {
    const int gh = g.cell2cell(f, m);
    p(gh) = p(m);
    h(gh) = std::max(hmin, p(m) * gravinv - gv.zb(gh));
  };
  for (int s = 1; s <= b.nflux; ++s) {
    const flux_bnd_type& r = b.fluxbnd(s);
    for (int j = 1; j <= r.ncells; ++j) copy_level(r.cells(j), r.faces(j));
  }
  for (int s = 1; s <= b.nxshore; ++s) {
    const xshore_bnd_type& r = b.xshorebnd(s);
    const bool linked = r.outflow.size() == r.ncells;
    for (int j = 1; j <= r.ncells; ++j)
      if (!(linked && r.outflow(j) == 1)) copy_level(r.cells(j), r.faces(j));
  }
}

}  // namespace zefrin
