// Assembly of the two depth-averaged momentum equations of the implicit step. Every term is a cell
// integral (velocity x depth x area per time, m^4/s^2); the U and V equations share the neighbour
// coefficients acoef and the implicit source sp, from which the boundary treatment makes spu and spv.
// The boundary balances sum the forcing of a cell by their own rules (forcex/forcey, boundaries/bnd_force.cpp,
// where the differences are listed).
#include <algorithm>
#include <bit>
#include <cstdint>
#include <utility>

#include "flow/flow_def.h"
#include "flow/flow_views.h"
#include "flow/flow_waves.h"
#include "flow_step/flow_imp.h"
#include "friction/fric_def.h"
#include "geospatial/geo_def.h"
#include "geospatial/geo_views.h"
#include "main/zefrin_def.h"
#include "meteorological/met_def.h"
#include "schemes/comp_lib.h"
#include "steering/wave_flowgrid_def.h"
#include "utilities/zefrin_omp.h"

namespace zefrin {

void flow_srcsnk_static() {
  flow_def_t& fd = flow_def;
  const geo_def_t& g = geo_def;
  const met_def_t& m = met_def;
  const int nc = g.ncells;
  const float dtime = zefrin_def.dtime;
  const float rgdt = 1.0f / (fd.grav * dtime);
  const float rdt = 1.0f / dtime;
  const bool twolevel = fd.ntsch == tsch_two_level;
  const float c1 = fd.ctsch1, c2 = fd.ctsch2;
  const geo_views gv;
  const flow_views fv;
  // The two-levels-back arrays exist only with the three-level scheme; a two-level step never reads them.
  // The continuity goes on from the water each cell holds (phold), which for a cell that was dry is not its
  // pressure: that followed the surface of its wet neighbours.
  const auto ph = std::as_const(fd.phold).view();
  const auto ph1 = twolevel ? ph : std::as_const(fd.phold1).view();
  const float hmin = fd.hmin, gravinv = fd.gravinv;
  auto sp0p = fd.sp0p.view();
  auto su0p = fd.su0p.view();
  auto sp0uv = fd.sp0uv.view();
  auto su0u = fd.su0u.view();
  auto su0v = fd.su0v.view();
  ZEFRIN_OMP(omp parallel for schedule(static) num_threads(loop_threads(nc)))
  for (int i = 1; i <= nc; ++i) {
    const float a = gv.areap(i);
    // The storage coefficient is rounded once and used for both levels: (p1 a) rgdt beside p (a rgdt) differ
    // by the rounding of a rgdt, one relative error for every cell of a size, which shifted every level the
    // step moved by that fraction of itself (4.4e-8 with 100 m^2 cells and 30 s steps: 4.4e-4 m^3 a step over
    // 2 ha at +0.5 m, created or lost).
    const float storage = a * rgdt;
    sp0p(i) = -storage;
    // The mass of the old levels is the water the cell held there: a cell that was dry held other water
    // than its pressure (its depth followed the surface around it, and a deep old depth beside a shallow
    // new one would turn the three-level term into a source).
    const float h1 = ph(i) == fv.p1(i) ? fv.h1(i) : std::max(hmin, ph(i) * gravinv - gv.zb(i));
    if (twolevel) {
      su0p(i) = ph(i) * storage;
      sp0uv(i) = -h1 * a * rdt;
      su0u(i) = h1 * fv.u1(i) * a * rdt;
      su0v(i) = h1 * fv.v1(i) * a * rdt;
    } else {
      const float h2 = ph1(i) == fv.p2(i) ? fv.h2(i) : std::max(hmin, ph1(i) * gravinv - gv.zb(i));
      // The new level's weight enters the pressure-correction source in its assembly.
      su0p(i) = (c1 * ph(i) - c2 * ph1(i)) * storage;
      sp0uv(i) = (c2 * h2 - c1 * h1) * a * rdt;
      su0u(i) = (c1 * h1 * fv.u1(i) - c2 * h2 * fv.u2(i)) * a * rdt;
      su0v(i) = (c1 * h1 * fv.v1(i) - c2 * h2 * fv.v2(i)) * a * rdt;
    }
  }

  if (waves_on_flow_grid()) {
    const wave_flowgrid_def_t& w = wave_flowgrid_def;
    for (int i = 1; i <= nc; ++i) {
      su0u(i) += w.wavestrx(i) * gv.areap(i);
      su0v(i) += w.wavestry(i) * gv.areap(i);
    }
  }

  // Eulerian wind: the kinematic stress times the area. In the Lagrangian frame the stress depends on
  // the current and enters per iteration.
  if (m.windlagrangian == 0) {
    if (m.windcurve) {
      const float tx = m.tauwindxcurve, ty = m.tauwindycurve;
      ZEFRIN_OMP(omp parallel for schedule(static) num_threads(loop_threads(nc)))
      for (int i = 1; i <= nc; ++i) {
        su0u(i) += tx * gv.areap(i);
        su0v(i) += ty * gv.areap(i);
      }
    } else if (m.windfield || m.metstawind) {
      for (int i = 1; i <= nc; ++i) {
        su0u(i) += m.tauwindx(i) * gv.areap(i);
        su0v(i) += m.tauwindy(i) * gv.areap(i);
      }
    }
  }
}

void coeffsourcesink_uv(comp_lib::coef_function fn) {
  flow_def_t& fd = flow_def;
  fric_def_t& fr = fric_def;
  const geo_def_t& g = geo_def;
  const met_def_t& m = met_def;
  const int nc = g.ncells;
  const geo_views gv;
  const flow_views fv;
  const auto su0u = std::as_const(fd.su0u).view();
  const auto su0v = std::as_const(fd.su0v).view();
  const auto sp0uv = std::as_const(fd.sp0uv).view();
  const auto slopefac = std::as_const(fr.bedslopefac).view();
  const auto cfrict = std::as_const(fr.cfrict).view();
  const auto uelwc = std::as_const(fr.uelwc).view();
  auto cbfric = fr.cbfric.view();
  auto su = fd.su.view();
  auto sv = fd.sv.view();
  auto sp = fd.sp.view();
  // The face arrays at one place per face (face_at), shared by all of them.
  const face_shape fs;
  const face_table kxyface(g.kxyface, fs), c2c(g.cell2cell, fs), f2f(g.face2face, fs);
  const face_table dsxy(g.dsxy, fs);
  const face_table visk(std::as_const(fd.visk), fs), hk(std::as_const(fd.hk), fs), flux(std::as_const(fd.flux), fs);
  const face_table acoef(fd.acoef, fs);
  const bool lagrangian = m.windlagrangian == 1 && (m.windcurve || m.windfield || m.metstawind);
  const bool massflux = zefrin_def.noptset >= optset_inline_waves && fd.waveflux && fv.us.data() != nullptr;
  const bool airpres = m.presfield || m.metstapres;
  const float rhowinv = 1.0f / fd.rhow;

  // The coefficient of a face from its owner's side and, between active cells, from the neighbour's: the
  // conductance is computed once for both when the neighbour's side has the same conductance argument and
  // the opposite flux (the usual case), so each side gets the bits the coefficient function gives it. A
  // cell writes its own row and the neighbour's entry of the faces it owns (kxyface: every face of an
  // active cell has one owner), so no entry is written by two threads. Ghost columns are left alone.
  const comp_lib::conductance_function cond = comp_lib::conductance_of(fn);
  const auto same_bits = [](float a, float b) {
    return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
  };
  ZEFRIN_OMP(omp parallel for schedule(static) num_threads(loop_threads(nc)))
  for (int i = 1; i <= nc; ++i) {
    const float a = gv.areap(i);
    const float hh = fv.h(i);
    su(i) = (fv.fcor(i) * fv.v(i) - fv.dpx(i)) * hh * a + su0u(i);
    sv(i) = (-fv.fcor(i) * fv.u(i) - fv.dpy(i)) * hh * a + su0v(i);
    cbfric(i) = slopefac(i) * cfrict(i) * uelwc(i) * a;
    sp(i) = sp0uv(i) - cbfric(i);
    if (cond == nullptr) {
      for (int k = 1; k <= gv.ncface(i); ++k) {
        const face_at o = fs(k, i);
        acoef[o] = fn(visk[o] * hk[o] * dsxy[o], flux[o]);
      }
      continue;
    }
    for (int j = 1; j <= gv.nxyface(i); ++j) {
      const face_at o = fs(kxyface[fs(j, i)], i);
      const float d = visk[o] * hk[o] * dsxy[o];
      const float f = flux[o];
      const float c = cond(d, f);
      acoef[o] = c + comp_lib::inflow(f);
      const int nb = c2c[o];
      if (nb > nc) continue;
      const face_at b = fs(f2f[o], nb);
      const float dn = visk[b] * hk[b] * dsxy[b];
      const float fnb = flux[b];
      acoef[b] = same_bits(dn, d) && fnb == -f ? c + comp_lib::inflow(fnb) : fn(dn, fnb);
    }
  }

  if (lagrangian) {
    for (int i = 1; i <= nc; ++i) {
      const float w = m.tauwindcoef(i);
      const float wx = m.windcurve ? m.windxcurve : m.windx(i);
      const float wy = m.windcurve ? m.windycurve : m.windy(i);
      const float usi = fv.us.data() != nullptr ? fv.us(i) : 0.0f;
      const float vsi = fv.vs.data() != nullptr ? fv.vs(i) : 0.0f;
      su(i) += (wx + usi) * w;
      sv(i) += (wy + vsi) * w;
      sp(i) -= w;
    }
  }
  if (massflux) {
    ZEFRIN_OMP(omp parallel for schedule(static) num_threads(loop_threads(nc)))
    for (int i = 1; i <= nc; ++i) {
      su(i) += cbfric(i) * fv.us(i);
      sv(i) += cbfric(i) * fv.vs(i);
    }
  }
  if (airpres) {
    for (int i = 1; i <= nc; ++i) {
      su(i) -= m.dpressatmx(i) * fv.h(i) * gv.areap(i) * rhowinv;
      sv(i) -= m.dpressatmy(i) * fv.h(i) * gv.areap(i) * rhowinv;
    }
  }
}

}  // namespace zefrin
