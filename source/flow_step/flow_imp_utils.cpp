#include "flow_step/flow_imp_utils.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "derivatives/der_def.h"
#include "derivatives/der_lib.h"
#include "flow/flow_def.h"
#include "flow/flow_views.h"
#include "geospatial/geo_def.h"
#include "geospatial/geo_views.h"
#include "interpolation/interp_def.h"
#include "interpolation/interp_lib.h"
#include "main/zefrin_def.h"
#include "meteorological/met_def.h"
#include "meteorological/meteorological.h"
#include "output/output.h"
#include "salinity/sal_def.h"
#include "salinity/salinity.h"
#include "solvers/solv_def.h"
#include "utilities/zefrin_omp.h"

namespace zefrin {

namespace {

// The face pressure of a face as the wet-aware linear interpolation gives it from the face's owner o
// (weight w of the owner's face, owner's value po, the other cell's pn): between wet cells linear, at a
// wet/dry face the wet cell's value, between dry cells the mean. Written as the interpolation forms it, so
// either cell of the face gets the same bits.
inline float face_pressure(float w, float po, float pn, bool wo, bool wn) {
  const float vp = w * pn + (1.0f - w) * po;
  return (wo && wn) ? vp : wo ? po : wn ? pn : (po + pn) / 2.0f;
}

// The face length times the normal's components: kept by a mesh, formed from the normal and the length
// (with the same bits) on a grid of rectangular cells, which keeps no array of them.
struct kept_dsxy {
  face_table<const float> dsx, dsy;
  float x(face_at o) const { return dsx[o]; }
  float y(face_at o) const { return dsy[o]; }
};
struct formed_dsxy {
  face_table<const float> fnx, fny, ds;
  float x(face_at o) const { return fnx[o] * ds[o]; }
  float y(face_at o) const { return fny[o] * ds[o]; }
};

}  // namespace

void flow_face_depths(bool skew_gradients) {
  flow_def_t& fd = flow_def;
  const geo_def_t& g = geo_def;
  const int nc = g.ncells;
  const float hmin = fd.hmin;
  const float gravinv = fd.gravinv;
  const geo_views gv;
  const auto dpx = fd.dpx.view();
  const auto dpy = fd.dpy.view();
  const face_shape fs;
  const face_table hk(fd.hk, fs);
  const face_table zbk(g.zbk, fs);
  // The gradient's products, kept or formed, for the loop to take as a template argument.
  auto with_products = [&](auto&& cells) {
    if (g.dsx.allocated())
      cells(kept_dsxy{face_table(g.dsx, fs), face_table(g.dsy, fs)});
    else
      cells(formed_dsxy{face_table(g.fnx, fs), face_table(g.fny, fs), face_table(g.ds, fs)});
  };
  if (skew_gradients && fd.skewcor) {
    // Face pressures corrected for skewness: they go into the face depths' store, which the loop below
    // turns into depths entry by entry, so no face array of their own is kept.
    interp_lib::interp_scal_cell2face(fd.p, 1, fd.hk, fd.dpx, fd.dpy);
    // Each cell reads and writes only its own entries.
    with_products([&](auto sx) {
      ZEFRIN_OMP(omp parallel for schedule(static) num_threads(loop_threads(nc)))
      for (int i = 1; i <= nc; ++i) {
        float gx = 0.0f;
        float gy = 0.0f;
        for (int k = 1; k <= gv.ncface(i); ++k) {
          const face_at o = fs(k, i);
          const float pk = hk[o];
          hk[o] = std::max(hmin, pk * gravinv - zbk[o]);
          gx += sx.x(o) * pk;
          gy += sx.y(o) * pk;
        }
        dpx(i) = gx / gv.areap(i);
        dpy(i) = gy / gv.areap(i);
      }
    });
  } else {
    // Without skewness terms every cell forms the face pressures of its own faces, each from the face's
    // owner (the lower-numbered active cell, or the active cell at a ghost) as the interpolation would,
    // and turns them into depths and its gradient in the same pass: no face pressure is stored and read
    // back. Each cell writes only its own entries.
    const flow_views fv;
    const face_table wface(std::as_const(interp_def.wface), fs);
    const face_table c2c(g.cell2cell, fs), f2f(g.face2face, fs);
    with_products([&](auto sx) {
      ZEFRIN_OMP(omp parallel for schedule(static) num_threads(loop_threads(nc)))
      for (int i = 1; i <= nc; ++i) {
        const float pi = fv.p(i);
        const bool wi = fv.iwet(i) == 1;
        float gx = 0.0f;
        float gy = 0.0f;
        for (int k = 1; k <= gv.ncface(i); ++k) {
          const face_at o = fs(k, i);
          const int nb = c2c[o];
          const float pn = fv.p(nb);
          const bool wn = fv.iwet(nb) == 1;
          const float pk = nb > i ? face_pressure(wface[o], pi, pn, wi, wn)
                                  : face_pressure(wface[fs(f2f[o], nb)], pn, pi, wn, wi);
          hk[o] = std::max(hmin, pk * gravinv - zbk[o]);
          gx += sx.x(o) * pk;
          gy += sx.y(o) * pk;
        }
        dpx(i) = gx / gv.areap(i);
        dpy(i) = gy / gv.areap(i);
      }
    });
  }
  // Nothing computes the face depths of the ghost columns: they stay zero.
  const int nf = g.nmaxfaces;
  for (int i = nc + 1; i <= g.ncellsD; ++i)
    for (int k = 1; k <= nf; ++k) hk[fs(k, i)] = 0.0f;
}

void flow_grad_interp() {
  flow_def_t& fd = flow_def;
  der_lib::der_gradvec_eval(der_def.gopwet, der_def.islopelim, fd.u, fd.v, fd.dux, fd.duy, fd.dvx, fd.dvy);
  flow_face_depths(true);
}

void flow_rainevap() {
  flow_def_t& fd = flow_def;
  const geo_def_t& g = geo_def;
  met_def_t& m = met_def;
  const float dt = zefrin_def.dtime;
  m.rainevaptime += dt;
  if (m.rainevaptime >= 3600.0f) {
    m.rainevaptime = 0.0f;
    // The next hour's pair through the meteorological reader, which checks each value as the step's does.
    rainevap_read_next();
  }
  const float ramp = zefrin_def.ramp;
  for (int i = 1; i <= g.ncellsD; ++i) {
    const float rate = fd.iwet(i) == 1 ? m.rain - m.evap : m.rain;
    fd.p(i) += fd.grav * ramp * rate * dt / 3600.0f;
    const float hold = fd.h(i);
    fd.eta(i) = fd.p(i) * fd.gravinv;
    fd.h(i) = std::max(fd.hmin, fd.eta(i) - g.zb(i));
    const float r = hold / fd.h(i);
    fd.u(i) *= r;
    fd.v(i) *= r;
    if (sal_def.calcsal) sal_rain_scale(i, r);
  }
}

void flow_crossdiff() {
  flow_def_t& fd = flow_def;
  const geo_def_t& g = geo_def;
  const int nd = g.ncellsD;
  array1<float> a("flow_crossdiff.a"), b("flow_crossdiff.b"), c("flow_crossdiff.c"), d("flow_crossdiff.d");
  for (array1<float>* x : {&a, &b, &c, &d}) x->allocate(nd);
  for (int i = 1; i <= nd; ++i) {
    const float vh = fd.vis(i) * fd.h(i);
    a(i) = vh * fd.dux(i);
    b(i) = vh * fd.dvx(i);
    c(i) = vh * fd.duy(i);
    d(i) = vh * fd.dvy(i);
  }
  array1<float> ax("a.x"), ay("a.y"), bx("b.x"), by("b.y"), cx("c.x"), cy("c.y"), dx("d.x"), dy("d.y");
  for (array1<float>* x : {&ax, &ay, &bx, &by, &cx, &cy, &dx, &dy}) x->allocate(nd);
  der_lib::der_grad_eval(der_def.gopwet, 0, a, ax, ay);
  der_lib::der_grad_eval(der_def.gopwet, 0, b, bx, by);
  der_lib::der_grad_eval(der_def.gopwet, 0, c, cx, cy);
  der_lib::der_grad_eval(der_def.gopwet, 0, d, dx, dy);
  // The transpose terms of the stress divergence: d/dx(nu h du/dx) + d/dy(nu h dv/dx) for U and
  // d/dx(nu h du/dy) + d/dy(nu h dv/dy) for V.
  for (int i = 1; i <= g.ncells; ++i) {
    fd.su(i) += (ax(i) + by(i)) * g.areap(i);
    fd.sv(i) += (cx(i) + dy(i)) * g.areap(i);
  }
}

void flow_pred() {}

}  // namespace zefrin
