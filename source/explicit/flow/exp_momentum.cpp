// The momentum update of the explicit solver on a Cartesian grid: the unit discharges of the west and
// south faces of every active cell advance one step from the current level, explicit in every term but
// the bottom drag, which acts on the new discharge. Advection and mixing enter as momentum fluxes at cell
// centres and south-west corners, differenced to the faces.
//
// Each loop writes only its own cell's entries and reads neighbours' values of the phase before; the
// phases are separate loops, so the end of each loop is the barrier the next one needs.
#include <cmath>
#include <utility>

#include "explicit/exp_global_def.h"
#include "explicit/explicit.h"
#include "flow/flow_def.h"
#include "friction/fric_def.h"
#include "meteorological/met_def.h"
#include "steering/wave_flowgrid_def.h"
#include "utilities/diag_lib.h"
#include "utilities/zefrin_omp.h"

namespace zefrin {

float exp_face_q_k(float q, float dt, float grav, float rhow, float hi, float hw, float etai, float etaw,
                   float pi, float pw, float len, float force, float dd) {
  // Level term in its factored form: zero for equal levels over any bed, so a lake at rest stays at rest.
  const float p = (hi + hw) * (etai - etaw) / len;
  const float fp = -0.5f * (hi + hw) * (pi - pw) / (rhow * len);
  const float fsum = -0.5f * grav * p + fp + force;
  return (q + dt * fsum) / (1.0f + dd);
}

void update_momentum() {
  exp_global_def_t& e = exp_global_def;
  const flow_def_t& f = flow_def;
  const fric_def_t& fr = fric_def;
  const met_def_t& m = met_def;
  const auto [c2c, zb, dx, dy, x, y, eta, nc, nd] = exp_grid();
  const auto vis = std::as_const(f.vis).view();
  const auto u = std::as_const(f.u).view();
  const auto v = std::as_const(f.v).view();
  const auto qx = std::as_const(e.qx).view();
  const auto qy = std::as_const(e.qy).view();
  const auto uf = std::as_const(e.uf).view();
  const auto vf = std::as_const(e.vf).view();
  const auto qxu = e.qxu.view();
  const auto qyv = e.qyv.view();
  const auto qyu = e.qyu.view();
  const auto qxv = e.qxv.view();
  const auto advx = e.advx.view();
  const auto advy = e.advy.view();
  const auto qxnew = e.qxnew.view();
  const auto qynew = e.qynew.view();
  const auto cfrict = std::as_const(fr.cfrict).view();
  const auto uelwc = std::as_const(fr.uelwc).view();
  const auto zero = std::as_const(e.zeroforce).view();
  // Fields of components that are off read as zero. The curve wind is one stress for every cell.
  const bool curvewind = m.windcurve;
  const auto taux = (m.windfield || m.metstawind) && m.tauwindx.allocated() ? std::as_const(m.tauwindx).view() : zero;
  const auto tauy = (m.windfield || m.metstawind) && m.tauwindy.allocated() ? std::as_const(m.tauwindy).view() : zero;
  const auto pres = (m.presfield || m.metstapres) && m.pressatm.allocated() ? std::as_const(m.pressatm).view() : zero;
  const wave_flowgrid_def_t& wv = wave_flowgrid_def;
  const bool waves = wv.wavestrx.allocated() && wv.wavestry.allocated();
  const auto wsx = waves ? std::as_const(wv.wavestrx).view() : zero;
  const auto wsy = waves ? std::as_const(wv.wavestry).view() : zero;
  const float tcx = m.tauwindxcurve, tcy = m.tauwindycurve;
  const float dt = e.dt, grav = f.grav, rhow = f.rhow, fcor0 = f.fcor0;
  auto h = [&](int j) { return eta(j) - zb(j); };

  // 1. Mixing fluxes.
  if (!e.mixon) {
    e.qxu.fill(0.0f);
    e.qyv.fill(0.0f);
    e.qyu.fill(0.0f);
    e.qxv.fill(0.0f);
  } else {
    ZEFRIN_OMP(omp parallel for schedule(static))
    for (int i = 1; i <= nc; ++i) {
      const int n = c2c(1, i), ea = c2c(2, i), s = c2c(3, i), w = c2c(4, i);
      const int sw = c2c(4, s);
      float nu, hh;
      if (sw < 1) {
        nu = (vis(i) + vis(s) + vis(w)) / 3.0f;
        hh = (h(i) + h(s) + h(w)) / 3.0f;
      } else {
        nu = 0.25f * (vis(i) + vis(s) + vis(w) + vis(sw));
        hh = 0.25f * (h(i) + h(s) + h(w) + h(sw));
      }
      qyu(i) = -nu * hh * (uf(i) - uf(s)) / (0.5f * (dy(s) + dy(i)));
      qxv(i) = -nu * hh * (vf(i) - vf(w)) / (0.5f * (dx(w) + dx(i)));
      qxu(i) = -h(i) * vis(i) * (uf(ea) - uf(i)) / dx(i);
      qyv(i) = -h(i) * vis(i) * (vf(n) - vf(i)) / dy(i);
    }
    // No mixing flux across the corners that touch a ghost.
    for (int k = 1; k <= e.nswcell; ++k) {
      qyu(e.swcell(k)) = 0.0f;
      qxv(e.swcell(k)) = 0.0f;
    }
  }

  // 2. Advective fluxes: a mean discharge times the upwind face velocity.
  if (e.advon) {
    ZEFRIN_OMP(omp parallel for schedule(static))
    for (int i = 1; i <= nc; ++i) {
      const int n = c2c(1, i), ea = c2c(2, i);
      float mm = 0.5f * (qy(i) + qy(n));
      qyv(i) += mm > 0.0f ? mm * vf(i) : mm * vf(n);
      mm = 0.5f * (qx(i) + qx(ea));
      qxu(i) += mm > 0.0f ? mm * uf(i) : mm * uf(ea);
    }
    ZEFRIN_OMP(omp parallel for schedule(static))
    for (int i = 1; i <= nc; ++i) {
      const int s = c2c(3, i), w = c2c(4, i);
      float mm = 0.5f * (qy(i) + qy(w));
      qyu(i) += mm > 0.0f ? mm * uf(s) : mm * uf(i);
      mm = 0.5f * (qx(i) + qx(s));
      qxv(i) += mm > 0.0f ? mm * vf(w) : mm * vf(i);
    }
    // Concave corners: the corner fluxes of the two ghosts across the vertex, from cell-centre velocities.
    for (int r = 1; r <= e.ncorner; ++r) {
      const int p1 = e.cornercell(r, 1), p2 = e.cornercell(r, 2), p3 = e.cornercell(r, 3), p4 = e.cornercell(r, 4);
      float mm = 0.5f * (qy(p1) + qy(p4));
      qyu(p1) = mm > 0.0f ? mm * u(p3) : mm * u(p1);
      mm = 0.5f * (qx(p2) + qx(p3));
      qxv(p2) = mm > 0.0f ? mm * v(p4) : mm * v(p1);
    }
  }

  // 3. Flux divergence.
  ZEFRIN_OMP(omp parallel for schedule(static))
  for (int i = 1; i <= nc; ++i) {
    const int n = c2c(1, i), ea = c2c(2, i), s = c2c(3, i), w = c2c(4, i);
    advx(i) = (qxu(i) - qxu(w)) / (0.5f * (dx(i) + dx(w))) + (qyu(n) - qyu(i)) / dy(i);
    advy(i) = (qyv(i) - qyv(s)) / (0.5f * (dy(s) + dy(i))) + (qxv(ea) - qxv(i)) / dx(i);
  }

  // 4. The test of the levels against what the run can make, and of their being numbers, is the step's
  // (exp_guard_step(), after the cell velocities, which read the same levels).

  // 5. Face equations of the faces the momentum update computes.
  ZEFRIN_OMP(omp parallel for schedule(static))
  for (int i = 1; i <= nc; ++i) {
    const float hi = h(i);
    if (e.activity(i, 1)) {
      const int w = c2c(4, i);
      const float hw = h(w);
      const float tw = curvewind ? tcx : 0.5f * (taux(i) + taux(w));
      const float force = -advx(i) + tw + fcor0 * qy(i) + wsx(i);
      const float dd = dt * 0.5f * (cfrict(i) + cfrict(w)) * 0.5f * (uelwc(i) + uelwc(w)) / (0.5f * (hi + hw));
      qxnew(i) = exp_face_q_k(qx(i), dt, grav, rhow, hi, hw, eta(i), eta(w), pres(i), pres(w),
                              0.5f * (dx(i) + dx(w)), force, dd);
    }
    if (e.activity(i, 2)) {
      const int s = c2c(3, i);
      const float hs = h(s);
      const float ts = curvewind ? tcy : 0.5f * (tauy(i) + tauy(s));
      const float force = -advy(i) + ts - fcor0 * qx(i) + wsy(i);
      const float dd = dt * 0.5f * (cfrict(i) + cfrict(s)) * 0.5f * (uelwc(i) + uelwc(s)) / (0.5f * (hi + hs));
      qynew(i) = exp_face_q_k(qy(i), dt, grav, rhow, hi, hs, eta(i), eta(s), pres(i), pres(s),
                              0.5f * (dy(i) + dy(s)), force, dd);
    }
  }

  // 6. Rubble-mound faces replace what the face equation gave them.
  exp_mound_faces();
}

}  // namespace zefrin
