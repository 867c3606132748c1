// Face fluxes of the open faces whose velocity is prescribed (flux and cross-shore strings), the
// zero-gradient ghost copy of a cell field, and the
// per-string ghost helpers and alternative boundary treatments that the flow step does not call: kept for
// experiments with a Dirichlet condition on the pressure itself or on the ghost state alone.
#include <algorithm>

#include "boundaries/bnd_apply.h"
#include "boundaries/bnd_def.h"
#include "flow/flow_def.h"
#include "geospatial/geo_def.h"
#include "structures/structures.h"

namespace zefrin {

namespace {

template <class R>
void ghost_fluxes(const R& r) {
  fluxbnd(r.ncells, r.cells, r.faces);
}

// Alternative treatments walk the water-level kinds in kind order; kinds with a set-up switch pass the
// adjusted level when it is on. Cross-shore strings are not walked.
template <class F>
void walk_level_strings(F worker) {
  bnd_def_t& b = bnd_def;
  auto level = [&worker](auto& r) { worker(r.ncells, r.cells, r.faces, level_with_setup(r)); };
  auto plain = [&worker](auto& r) { worker(r.ncells, r.cells, r.faces, r.wsebnd); };
  each_string(b.tidalbnd, b.ntidal, level);
  each_string(b.singlewsebnd, b.nsinglewse, level);
  each_string(b.multiwsebnd, b.nmultiwse, plain);
  each_string(b.multiwsevelbnd, b.nmultiwsevel, plain);
  each_string(b.nestwsebnd, b.nnestwse, plain);
  each_string(b.nestwsevelbnd, b.nnestwsevel, plain);
  each_string(b.tdbwsebnd, b.ntdbwse, level);
  each_string(b.tdbwsevelbnd, b.ntdbwsevel, level);
}

}  // namespace

void fluxbnd(int n, const array1<int>& cells, const array1<int>& faces) {
  flow_def_t& f = flow_def;
  const geo_def_t& g = geo_def;
  for (int j = 1; j <= n; ++j) {
    const int i = cells(j), k = faces(j), gh = g.cell2cell(k, i);
    const float fl = static_cast<float>(f.iwet(i)) * g.ds(k, i) * f.hk(k, i) *
                     (g.fnx(k, i) * f.u(gh) + g.fny(k, i) * f.v(gh));
    f.flux(k, i) = fl;
    f.flux(g.face2face(k, i), gh) = -fl;
  }
}

namespace {

// Cross-shore faces: where the ghost velocity lets water in (or none through), the face carries the flux of
// that velocity; where it lets water out, the face keeps the flux the momentum interpolation gave it across
// the ghost's level (at least 0), so the outflow answers the level the pressure correction ties that ghost
// to, and the correction of the flux through that link lasts into the next iteration.
void xshore_fluxes(const xshore_bnd_type& r) {
  flow_def_t& f = flow_def;
  const geo_def_t& g = geo_def;
  for (int j = 1; j <= r.ncells; ++j) {
    const int i = r.cells(j), k = r.faces(j), gh = g.cell2cell(k, i);
    float fl = static_cast<float>(f.iwet(i)) * g.ds(k, i) * f.hk(k, i) * (g.fnx(k, i) * f.u(gh) + g.fny(k, i) * f.v(gh));
    if (fl > 0.0f) fl = std::max(f.flux(k, i), 0.0f);
    f.flux(k, i) = fl;
    f.flux(g.face2face(k, i), gh) = -fl;
  }
}

}  // namespace

void bndflux() {
  const bnd_def_t& b = bnd_def;
  for (int s = 1; s <= b.nflux; ++s) ghost_fluxes(b.fluxbnd(s));
  for (int s = 1; s <= b.nxshore; ++s) xshore_fluxes(b.xshorebnd(s));
  struct_flux();
}

void bndpresdepxtrap(int n, const array1<int>& cells, const array1<int>& faces) {
  flow_def_t& f = flow_def;
  const geo_def_t& g = geo_def;
  for (int j = 1; j <= n; ++j) {
    const int i = cells(j), gh = g.cell2cell(faces(j), i);
    f.p(gh) = f.p(i);
    f.h(gh) = std::max(f.hmin, f.p(i) * f.gravinv - g.zb(gh));
  }
}

void bndvelxtrap(int n, const array1<int>& cells, const array1<int>& faces) {
  flow_def_t& f = flow_def;
  const geo_def_t& g = geo_def;
  for (int j = 1; j <= n; ++j) {
    const int i = cells(j), gh = g.cell2cell(faces(j), i);
    const float r = static_cast<float>(f.iwet(i)) * f.h(i) / std::max(f.h(gh), f.hmin);
    f.u(gh) = f.u(i) * r;
    f.v(gh) = f.v(i) * r;
  }
}

void bnd_p(int n, const array1<int>& cells, const array1<int>& faces, const array1<float>& wse) {
  flow_def_t& f = flow_def;
  const geo_def_t& g = geo_def;
  for (int j = 1; j <= n; ++j) {
    const int i = cells(j), k = faces(j), gh = g.cell2cell(k, i);
    const float pg = f.grav * wse(j);
    f.p(gh) = pg;
    f.h(gh) = wse(j) - g.zb(gh);
    const float a = f.acoef(k, i);
    f.sp(i) -= a;
    f.acoef(k, i) = 0.0f;
    f.su(i) += a * pg;
  }
}

void bound_p() {
  const bnd_def_t& b = bnd_def;
  for (int s = 1; s <= b.nflux; ++s) {
    const flux_bnd_type& r = b.fluxbnd(s);
    for (int j = 1; j <= r.ncells; ++j) flow_def.acoef(r.faces(j), r.cells(j)) = 0.0f;
  }
  walk_level_strings(bnd_p);
}

void bnd_wse(int n, const array1<int>& cells, const array1<int>& faces, const array1<float>& wse) {
  flow_def_t& f = flow_def;
  const geo_def_t& g = geo_def;
  for (int j = 1; j <= n; ++j) {
    const int i = cells(j), k = faces(j), gh = g.cell2cell(k, i);
    f.p(gh) = wse(j) * f.grav;
    f.eta(gh) = wse(j);
    f.h(gh) = wse(j) - g.zb(gh);
    // A face of no depth carries no velocity.
    const float d = g.ds(k, i) * std::max(f.hk(k, i), f.hmin);
    f.u(gh) = g.fnx(k, i) * f.flux(k, i) / d;
    f.v(gh) = g.fny(k, i) * f.flux(k, i) / d;
  }
}

void bound_wse() {
  flow_def_t& f = flow_def;
  const geo_def_t& g = geo_def;
  const bnd_def_t& b = bnd_def;
  for (int s = 1; s <= b.nflux; ++s) {
    const flux_bnd_type& r = b.fluxbnd(s);
    for (int j = 1; j <= r.ncells; ++j) {
      const int i = r.cells(j), gh = g.cell2cell(r.faces(j), i);
      f.h(gh) = f.h(i);
      f.eta(gh) = g.zb(gh) + f.h(i);
    }
  }
  walk_level_strings(bnd_wse);
}

void bndcopy2ghost(array1<float>& var) {
  const geo_def_t& g = geo_def;
  const bnd_def_t& b = bnd_def;
  for (int s = 1; s <= b.nbndstr; ++s) {
    const bndstr_type& str = b.bndstr(s);
    for (int j = 1; j <= str.ncells; ++j) {
      const int i = str.cells(j);
      var(g.cell2cell(str.faces(j), i)) = var(i);
    }
  }
}

}  // namespace zefrin
