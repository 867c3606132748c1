// The momentum update of the explicit solver on a telescoping grid, per face of the x- and y-face lists:
// first the momentum fluxes each face equation differences (in line at the cell beyond the face, across
// the flow on the edge of the face's control volume; an upwinded advective part and a mixing part), then
// the face equations. Regular faces (cells of one size, a symmetric stencil) take the Cartesian
// differences; telescoping faces, where a coarse cell meets finer ones, take the coarse cell's level
// interpolated opposite the fine cell's centre. Both kinds run as parallel loops over their lists.
//
// Race reasoning: a face loop writes only its own face's entries (telqxu(., f), telqyu(f), fxqnew(f), ...)
// and reads discharges, velocities and levels of the step's start, which no loop writes; every face is in
// exactly one list, so no two loops write one face. The flux loops write every entry of their faces (0
// where there is no flux) and end before the face equations read the fluxes of neighbouring faces; entry
// 0, the absent face, is in no list and keeps its 0.
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "explicit/exp_global_def.h"
#include "explicit/exp_tel.h"
#include "explicit/telescoping/exp_tel_def.h"
#include "explicit/exp_tel_views.h"
#include "explicit/explicit.h"
#include "flow/flow_def.h"
#include "friction/fric_def.h"
#include "geospatial/geo_def.h"
#include "meteorological/met_def.h"
#include "steering/wave_flowgrid_def.h"
#include "utilities/diag_lib.h"
#include "utilities/zefrin_omp.h"

namespace zefrin {

namespace {

// One orientation of the face lists seen as "along" (the faces whose momentum is advanced) and "across"
// (the faces of the other list): x-faces with y-faces across, or y-faces with x-faces across.
struct tel_dir {
  view2<const int> cells, next, side;
  view1<const float> q, u, len;      // along
  view1<const float> qa, lena;       // across
  view1<const bool> bnd;
  view1<const float> size;           // cell size along the flow (dx for x-faces)
  view2<float> inl;                  // telqxu / telqyv
  view1<float> trn;                  // telqyu / telqxv
};

tel_dir dir_of(bool xfaces) {
  exp_tel_def_t& t = exp_tel_def;
  const exp_tel_def_t& c = t;
  if (xfaces)
    return {c.fxcells.view(), c.fxnext.view(), c.fxside.view(), c.fxq.view(), c.fxu.view(), c.fxlen.view(),
            c.fyq.view(), c.fylen.view(), c.fxbnd.view(), c.dx.view(), t.telqxu.view(), t.telqyu.view()};
  return {c.fycells.view(), c.fynext.view(), c.fyside.view(), c.fyq.view(), c.fyv.view(), c.fylen.view(),
          c.fxq.view(), c.fxlen.view(), c.fybnd.view(), c.dy.view(), t.telqyv.view(), t.telqxv.view()};
}

struct tel_cellviews {
  view1<const float> eta, zb, vis;
  float adv;  // 1 with advection, 0 without
  bool mix;
};

tel_cellviews cellviews() {
  const exp_global_def_t& e = exp_global_def;
  // Advection only when the control file asks for an advection scheme and the explicit card leaves it on.
  const float adv = e.advon && e.advterms == 1 ? 1.0f : 0.0f;
  return {std::as_const(flow_def.eta).view(), std::as_const(geo_def.zb).view(), std::as_const(flow_def.vis).view(),
          adv, e.mixterms == 1};
}

// Upwinded product of a mean discharge m: the face behind (a) for m > 0, the face ahead (b) otherwise.
inline float upwind(float m, float ua, float ub) { return m > 0.0f ? m * ua : m * ub; }

// In-line flux at the cell beyond face f on the line of the in-line face fn.
inline float inline_flux(const tel_dir& d, const tel_cellviews& c, int f, int fn) {
  const float m = 0.5f * (d.q(f) + d.q(fn));
  float r = c.adv * upwind(m, d.u(f), d.u(fn));
  if (c.mix) {
    const int p = d.cells(1, f);
    r += (c.eta(p) - c.zb(p)) * c.vis(p) * (d.u(f) - d.u(fn)) / d.size(p);
  }
  return r;
}

// Mixing part of the transverse flux between face f and the face n5 beyond its edge.
inline float transverse_mix(const tel_dir& d, const tel_cellviews& c, int f, int n5) {
  const int p = d.cells(1, f), q = d.cells(2, f), p5 = d.cells(1, n5), q5 = d.cells(2, n5);
  return 0.25f * (c.vis(p) + c.vis(q) + c.vis(p5) + c.vis(q5)) *
         (0.25f * (c.eta(p) + c.eta(q) + c.eta(p5) + c.eta(q5)) - 0.25f * (c.zb(p) + c.zb(q) + c.zb(p5) + c.zb(q5))) *
         (d.u(n5) - d.u(f)) / (0.5f * (d.len(f) + d.len(n5)));
}

// Iterations a telescoping face counts for when a loop over them is split among threads: it reads cells
// scattered over the grid (coarse and fine cells are numbered apart) and costs some twenty times a
// regular face (perf, 10^6 cells: about 370 against 20 ns a face).
constexpr long long tel_face_weight = 16;

// An entry of the stencil check of a telescoping x-face: its console label, and whether it is checked
// only with the mixing terms on.
struct stencil_entry {
  const char* label;
  bool mixing;
};

void advection_regular(bool xfaces) {
  const exp_tel_def_t& t = exp_tel_def;
  const tel_dir d = dir_of(xfaces);
  const tel_cellviews c = cellviews();
  const auto list = std::as_const(xfaces ? t.regfacex : t.regfacey).view();
  const int n = xfaces ? t.nregfacex : t.nregfacey;
  ZEFRIN_OMP(omp parallel for schedule(static))
  for (int k = 1; k <= n; ++k) {
    const int f = list(k);
    const int f1 = d.next(1, f);
    // Every entry of the face is written: 0 where the face has no flux (no face in line beyond it, or a
    // boundary face across), so no zeroing pass over the arrays is needed.
    d.inl(1, f) = f1 > 0 ? inline_flux(d, c, f, f1) : 0.0f;
    d.inl(2, f) = 0.0f;
    if (d.bnd(f)) {
      d.trn(f) = 0.0f;
      continue;
    }
    const float qm = 0.5f * (d.qa(d.side(1, f)) + d.qa(d.side(2, f)));
    const int n5 = d.side(5, f);
    const float tr = qm >= 0.0f ? qm * d.u(f) : qm * d.u(n5);
    d.trn(f) = c.adv * tr - (c.mix ? transverse_mix(d, c, f, n5) : 0.0f);
  }
}

}  // namespace

void update_advection_tel_reg() {
  advection_regular(true);
  advection_regular(false);
}

void update_advection_tel() {
  const exp_tel_def_t& t = exp_tel_def;
  const tel_cellviews c = cellviews();
  for (bool xfaces : {true, false}) {
    const tel_dir d = dir_of(xfaces);
    const auto list = std::as_const(xfaces ? t.telfacex : t.telfacey).view();
    const int n = xfaces ? t.ntelfacex : t.ntelfacey;
    // Per entry of the list: the first stencil entry that is missing (x-faces), 0 when none is.
    std::vector<unsigned char> hole(static_cast<std::size_t>(xfaces ? n + 1 : 0), 0);
    // A stencil with a hole would read cells that are not there: such a face stores nothing, and after
    // the loop the first such face of the list names its missing entries and stops the run.
    const stencil_entry checks[] = {{"c15 ", true},      {"c25 ", true},      {"cadvf1  ", false}, {"cadvf2  ", false},
                                    {"cadvf5  ", false}, {"cadvf3  ", false}, {"cadvf7  ", false}, {"cadvf8  ", false}};
    auto entries = [&](int f, int* v) {
      const int n5 = d.side(5, f);
      v[0] = d.cells(1, n5);
      v[1] = d.cells(2, n5);
      v[2] = d.side(1, f);
      v[3] = d.side(2, f);
      v[4] = n5;
      v[5] = d.side(3, f);
      v[6] = d.side(7, f);
      v[7] = d.side(8, f);
    };
    // Each iteration writes only the entries of its own face and its own slot of hole; it reads
    // discharges and velocities, which nobody writes during the loop.
    ZEFRIN_OMP(omp parallel for schedule(static) num_threads(exp_tel_threads(tel_face_weight * n)))
    for (int k = 1; k <= n; ++k) {
      const int f = list(k);
      const int f1 = d.next(1, f), f2 = d.next(2, f);
      d.inl(1, f) = f1 > 0 ? inline_flux(d, c, f, f1) : 0.0f;
      d.inl(2, f) = f1 > 0 && f2 > 0 ? inline_flux(d, c, f, f2) : 0.0f;
      if (d.bnd(f)) {
        d.trn(f) = 0.0f;
        continue;
      }
      const int n3 = d.side(3, f), n5 = d.side(5, f);
      if (xfaces) {
        int v[8];
        entries(f, v);
        for (int j = 0; j < 8; ++j)
          if (v[j] == 0 && (!checks[j].mixing || c.mix)) hole[static_cast<std::size_t>(k)] = 1;
        if (hole[static_cast<std::size_t>(k)] != 0) continue;
      }
      // The discharge across the edge: the length-weighted mean of the four stencil faces.
      float sq = 0.0f, sl = 0.0f;
      for (int s : {1, 2, 7, 8}) {
        sq += d.qa(d.side(s, f)) * d.lena(d.side(s, f));
        sl += d.lena(d.side(s, f));
      }
      const float qm = sl > 0.0f ? sq / sl : 0.0f;
      const float tr = qm >= 0.0f ? qm * d.u(f) : qm * 0.5f * (d.u(n5) + d.u(n3));
      // A y-face whose stencil has no face beyond its edge (a half ghost there) takes no mixing across it.
      d.trn(f) = c.adv * tr - (c.mix && n5 > 0 ? transverse_mix(d, c, f, n5) : 0.0f);
    }
    for (int k = 1; xfaces && k <= n; ++k) {
      if (hole[static_cast<std::size_t>(k)] == 0) continue;
      const int f = list(k);
      int v[8];
      entries(f, v);
      for (int j = 0; j < 8; ++j)
        if (v[j] == 0 && (!checks[j].mixing || c.mix))
          diag_lib::diag_console_line(std::string(" ") + checks[j].label + " " + std::to_string(f));
      diag_lib::diag_print_error("Telescoping grid: the stencil of an x-face is incomplete",
                                 "  Face: " + std::to_string(f), "  Grid file: " + geo_def.telfile);
    }
  }
}

namespace {

struct tel_forcing {
  view1<const float> cfrict, uelwc, pres, tau, ws;
  bool curvewind;
  float tc;
};

tel_forcing forcing_of(bool xfaces) {
  const exp_global_def_t& e = exp_global_def;
  const met_def_t& m = met_def;
  const wave_flowgrid_def_t& wv = wave_flowgrid_def;
  const auto zero = std::as_const(e.zeroforce).view();
  const bool wind = (m.windfield || m.metstawind);
  const auto& tau = xfaces ? m.tauwindx : m.tauwindy;
  const auto& ws = xfaces ? wv.wavestrx : wv.wavestry;
  const bool waves = wv.wavestrx.allocated() && wv.wavestry.allocated();
  return {std::as_const(fric_def.cfrict).view(),
          std::as_const(fric_def.uelwc).view(),
          (m.presfield || m.metstapres) && m.pressatm.allocated() ? std::as_const(m.pressatm).view() : zero,
          wind && tau.allocated() ? std::as_const(tau).view() : zero,
          waves ? std::as_const(ws).view() : zero,
          m.windcurve,
          xfaces ? m.tauwindxcurve : m.tauwindycurve};
}

void momentum_regular(bool xfaces) {
  exp_tel_def_t& t = exp_tel_def;
  const exp_global_def_t& e = exp_global_def;
  const tel_dir d = dir_of(xfaces);
  const tel_forcing fo = forcing_of(xfaces);
  const auto eta = std::as_const(flow_def.eta).view();
  const auto zb = std::as_const(geo_def.zb).view();
  const auto qnew = (xfaces ? t.fxqnew : t.fyqnew).view();
  const auto list = std::as_const(xfaces ? t.regfacex : t.regfacey).view();
  const int n = xfaces ? t.nregfacex : t.nregfacey;
  const float dt = e.dt, grav = flow_def.grav, rhow = flow_def.rhow;
  ZEFRIN_OMP(omp parallel for schedule(static))
  for (int k = 1; k <= n; ++k) {
    const int f = list(k);
    if (d.bnd(f)) continue;
    const int p = d.cells(1, f), q = d.cells(2, f);
    const float hp = eta(p) - zb(p), hq = eta(q) - zb(q);
    const float delta = 0.5f * (d.size(p) + d.size(q));
    const float adv = (d.inl(1, f) - d.inl(1, d.next(3, f))) / delta + (d.trn(f) - d.trn(d.side(6, f))) / d.len(f);
    const float tw = fo.curvewind ? fo.tc : 0.5f * (fo.tau(p) + fo.tau(q));
    const float force = -adv + tw + 0.5f * (fo.ws(p) + fo.ws(q));
    const float dd = dt * 0.5f * (fo.cfrict(p) + fo.cfrict(q)) * 0.5f * (fo.uelwc(p) + fo.uelwc(q)) / (0.5f * (hp + hq));
    qnew(f) = exp_face_q_k(d.q(f), dt, grav, rhow, hp, hq, eta(p), eta(q), fo.pres(p), fo.pres(q), delta, force, dd);
  }
}

}  // namespace

void update_momentum_tel_reg() {
  momentum_regular(true);
  momentum_regular(false);
}

void update_momentum_tel() {
  exp_tel_def_t& t = exp_tel_def;
  const exp_global_def_t& e = exp_global_def;
  const auto eta = std::as_const(flow_def.eta).view();
  const auto zb = std::as_const(geo_def.zb).view();
  const float dt = e.dt, grav = flow_def.grav, rhow = flow_def.rhow;
  for (bool xfaces : {true, false}) {
    const tel_dir d = dir_of(xfaces);
    const tel_forcing fo = forcing_of(xfaces);
    const auto qnew = (xfaces ? t.fxqnew : t.fyqnew).view();
    const auto list = std::as_const(xfaces ? t.telfacex : t.telfacey).view();
    const auto pos = std::as_const(xfaces ? t.telposx : t.telposy).view();
    const auto wt = std::as_const(xfaces ? t.fxwt : t.fywt).view();
    const auto qcoarse = std::as_const(xfaces ? t.fxwcoarse : t.fyscoarse).view();
    const int n = xfaces ? t.ntelfacex : t.ntelfacey;
    // Each iteration writes only its own face's new discharge and reads the fluxes and levels of the
    // step, which nobody writes during the loop.
    ZEFRIN_OMP(omp parallel for schedule(static) num_threads(exp_tel_threads(tel_face_weight * n)))
    for (int k = 1; k <= n; ++k) {
      const int f = list(k);
      if (d.bnd(f)) continue;
      const int p = d.cells(1, f), q = d.cells(2, f), k3 = d.cells(3, f), k4 = d.cells(4, f);
      const float w1 = wt(1, f), w2 = wt(2, f), w3 = wt(3, f), w4 = wt(4, f);
      // The coarse side's level from the weighted stencil, its bed from the cell itself. The weights of
      // the coarse side sum to 1: written as a correction of the coarse cell's own level, equal levels
      // stay exactly equal (a lake at rest stays at rest).
      float lp = eta(p), lq = eta(q);
      if (qcoarse(f)) {
        if (w3 != 0.0f || w4 != 0.0f) lq = eta(q) + w3 * (eta(k3) - eta(q)) + w4 * (eta(k4) - eta(q));
      } else {
        if (w3 != 0.0f || w4 != 0.0f) lp = eta(p) + w3 * (eta(k3) - eta(p)) + w4 * (eta(k4) - eta(p));
      }
      const float hp = lp - zb(p), hq = lq - zb(q);
      const float delta = 0.5f * (d.size(p) + d.size(q));
      // In line: at the cell beyond, the mean over its faces in line; at the cell behind, the entry of
      // the face behind that lies on the line of f.
      const int g3 = d.next(3, f), g4 = d.next(4, f);
      const float ap = d.next(2, f) < 1 ? d.inl(1, f) : 0.5f * (d.inl(1, f) + d.inl(2, f));
      const float aq = g4 < 1 ? d.inl(pos(k), g3) : 0.5f * (d.inl(1, g3) + d.inl(1, g4));
      const float tr = (d.trn(f) - 0.5f * (d.trn(d.side(6, f)) + d.trn(d.side(4, f)))) / d.len(f);
      const float adv = (ap - aq) / delta + tr;
      const float tw = fo.curvewind ? fo.tc : 0.5f * (fo.tau(p) + fo.tau(q));
      const float force = -adv + tw + 0.5f * (fo.ws(p) + fo.ws(q));
      const float cf = 0.5f * (w1 * fo.cfrict(p) + w2 * fo.cfrict(q) + w3 * fo.cfrict(k3) + w4 * fo.cfrict(k4));
      const float ue = 0.5f * (w1 * fo.uelwc(p) + w2 * fo.uelwc(q) + w3 * fo.uelwc(k3) + w4 * fo.uelwc(k4));
      const float dd = dt * cf * ue / (0.5f * (hp + hq));
      qnew(f) = exp_face_q_k(d.q(f), dt, grav, rhow, hp, hq, lp, lq, fo.pres(p), fo.pres(q), delta, force, dd);
    }
  }
}

}  // namespace zefrin
