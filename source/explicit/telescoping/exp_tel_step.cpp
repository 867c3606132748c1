// The explicit solver's small per-step updates on a telescoping grid: face and cell-centre velocities, the
// wet/dry pre-pass and limiter on the face lists, continuity with the mound correction, the time-level
// copy, the ghost fills by pairs and the velocity derivatives.
// Every parallel loop writes only its own face's or cell's entries and reads values nobody writes in the
// loop; the x-face and y-face loops are separate loops. The ghost fills are parallel loops too, after the
// loops whose values they copy (the barrier at the end of each loop orders them): each runs over the pair
// rows whose ghost no later row names (ghostcopy), so every ghost is written once, with the value the
// rows in order would leave.
#include <algorithm>
#include <cmath>
#include <tuple>
#include <utility>

#include "explicit/flow/exp_checks.h"
#include "explicit/exp_global_def.h"
#include "explicit/boundaries/exp_structures_def.h"
#include "explicit/exp_tel.h"
#include "explicit/telescoping/exp_tel_def.h"
#include "explicit/exp_tel_views.h"
#include "explicit/explicit.h"
#include "flow/flow_def.h"
#include "geospatial/geo_def.h"
#include "sediment/sed_bedlevel.h"
#include "utilities/zefrin_omp.h"

namespace zefrin {

namespace {

// The value of every ghost cell from its active cell. A worksharing loop: inside a parallel region the
// team shares it, outside one the calling thread runs it whole.
template <class T>
void ghost_fill(const view1<T>& a) {
  const exp_tel_def_t& t = exp_tel_def;
  const auto rows = std::as_const(t.ghostcopy).view();
  const auto pair = std::as_const(t.ghostpair).view();
  const int n = t.nghostcopy;
  ZEFRIN_OMP(omp for schedule(static))
  for (int k = 1; k <= n; ++k) {
    const int r = rows(k);
    a(pair(2, r)) = a(pair(1, r));
  }
}

}  // namespace

void update_uv_from_qxqy_tel() {
  exp_tel_def_t& t = exp_tel_def;
  const exp_tel_views w;
  auto hm = [&](int a, int b) { return 0.5f * ((w.eta(a) - w.zb(a)) + (w.eta(b) - w.zb(b))); };
  const auto fxq = std::as_const(t.fxq).view();
  const auto fyq = std::as_const(t.fyq).view();
  const auto fxu = t.fxu.view();
  const auto fyv = t.fyv.view();
  ZEFRIN_OMP(omp parallel)
  {
    ZEFRIN_OMP(omp for schedule(static) nowait)
    for (int f = 1; f <= w.nx; ++f) fxu(f) = fxq(f) / hm(w.fxc(1, f), w.fxc(2, f));
    ZEFRIN_OMP(omp for schedule(static))
    for (int f = 1; f <= w.ny; ++f) fyv(f) = fyq(f) / hm(w.fyc(1, f), w.fyc(2, f));
  }
}

void exp_cell_velocities_tel() {
  flow_def_t& fl = flow_def;
  const exp_tel_views w;
  const auto& [eta, zb, tf, fxq, fyq, fxlen, fylen] = std::tie(w.eta, w.zb, w.tf, w.fxqnew, w.fyqnew, w.fxlen, w.fylen);
  const auto u = fl.u.view();
  const auto v = fl.v.view();
  const auto uv = fl.uv.view();
  const auto act = std::as_const(exp_global_def.activity).view();
  const float drydep = exp_global_def.drydep, grav = fl.grav;
  const bool gravity = !exp_advection_acts();
  // The step's Courant number and levels join the loops (exp_checks.h).
  exp_step_extremes x;
  float cour = x.cour, wave = x.wave, level = x.level, imposed = x.imposed;
  int bad = 0;
  ZEFRIN_OMP(omp parallel)
  {
  ZEFRIN_OMP(omp for schedule(static) nowait reduction(max : cour, wave, level, imposed, bad))
  for (int k = 1; k <= w.nreg; ++k) {
    const int i = w.reg(k);
    const float d = eta(i) - zb(i);
    u(i) = 0.5f * (fxq(tf(3, i)) + fxq(tf(7, i))) / d;
    v(i) = 0.5f * (fyq(tf(1, i)) + fyq(tf(5, i))) / d;
    uv(i) = std::sqrt(u(i) * u(i) + v(i) * v(i));
    exp_extremes_cell(u(i), v(i), eta(i), d, w.dx(i), w.dy(i), act(i, 3), gravity, drydep, grav, cour, wave, level, imposed, bad);
  }
  // A side with two faces: the length-weighted mean of all the cell's faces of that direction (an empty
  // slot is face 0, of length 0). The regular and the telescoping cells are apart: no barrier between.
  ZEFRIN_OMP(omp for schedule(static) reduction(max : cour, wave, level, imposed, bad))
  for (int k = 1; k <= w.ntel; ++k) {
    const int i = w.tel(k);
    const float d = eta(i) - zb(i);
    float sq = 0.0f, sl = 0.0f;
    for (int s : {3, 4, 7, 8}) {
      sq += fxq(tf(s, i)) * fxlen(tf(s, i));
      sl += fxlen(tf(s, i));
    }
    u(i) = sq / (d * sl);
    sq = sl = 0.0f;
    for (int s : {1, 2, 5, 6}) {
      sq += fyq(tf(s, i)) * fylen(tf(s, i));
      sl += fylen(tf(s, i));
    }
    v(i) = sq / (d * sl);
    uv(i) = std::sqrt(u(i) * u(i) + v(i) * v(i));
    exp_extremes_cell(u(i), v(i), eta(i), d, w.dx(i), w.dy(i), act(i, 3), gravity, drydep, grav, cour, wave, level, imposed, bad);
  }
  ghost_fill(u);
  ghost_fill(v);
  ghost_fill(uv);
  }
  x.cour = cour;
  x.wave = wave;
  x.level = level;
  x.imposed = imposed;
  x.bad = bad;
  exp_guard_step(x);
}

void derivativeexp_tel() {
  // The first neighbour of each side: on a side with two it is the one in the first slot.
  flow_def_t& f = flow_def;
  const exp_tel_views w;
  const auto tc = std::as_const(exp_tel_def.telcellid).view();
  const auto& [dx, dy] = std::tie(w.dx, w.dy);
  const auto u = std::as_const(f.u).view();
  const auto v = std::as_const(f.v).view();
  const auto dux = f.dux.view();
  const auto dvy = f.dvy.view();
  const auto duy = f.duy.view();
  const auto dvx = f.dvx.view();
  ZEFRIN_OMP(omp parallel for schedule(static))
  for (int i = 1; i <= w.nc; ++i) {
    const int n = tc(1, i), e = tc(3, i), s = tc(5, i), w = tc(7, i);
    dux(i) = (u(e) - u(i)) / dx(i);
    dvy(i) = (v(n) - v(i)) / dy(i);
    duy(i) = (u(n) - u(s)) / (0.25f * dy(n) + 0.5f * dy(i) + 0.25f * dy(s));
    dvx(i) = (v(e) - v(w)) / (0.25f * dx(e) + 0.5f * dx(i) + 0.25f * dx(w));
  }
}

void update_wetdry_tel_pre() {
  exp_tel_def_t& t = exp_tel_def;
  const exp_tel_views w;
  const float drydep = exp_global_def.drydep;
  auto dry = [&](int c) { return w.eta(c) - w.zb(c) <= drydep; };
  const auto& [fxc, fyc, nx, ny] = std::tie(w.fxc, w.fyc, w.nx, w.ny);
  const auto fxq = t.fxqnew.view();
  const auto fyq = t.fyqnew.view();
  const auto fxwet = t.fxwet.view();
  const auto fywet = t.fywet.view();
  // A face between two dry cells is closed; every other face is wet.
  ZEFRIN_OMP(omp parallel)
  {
    ZEFRIN_OMP(omp for schedule(static) nowait)
    for (int f = 1; f <= nx; ++f) {
      fxwet(f) = !(dry(fxc(1, f)) && dry(fxc(2, f)));
      if (!fxwet(f)) fxq(f) = 0.0f;
    }
    ZEFRIN_OMP(omp for schedule(static))
    for (int f = 1; f <= ny; ++f) {
      fywet(f) = !(dry(fyc(1, f)) && dry(fyc(2, f)));
      if (!fywet(f)) fyq(f) = 0.0f;
    }
  }
}

void update_wetdry_tel() {
  exp_tel_def_t& t = exp_tel_def;
  const exp_tel_views w;
  const float drydep = exp_global_def.drydep;
  // a lies behind the face, b on its positive side; no discharge leaves a dry cell.
  auto limit = [&](float& q, int a, int b) {
    const bool adry = w.eta(a) - w.zb(a) <= drydep;
    const bool bdry = w.eta(b) - w.zb(b) <= drydep;
    if ((adry && bdry) || (adry && q > 0.0f) || (bdry && q < 0.0f)) q = 0.0f;
  };
  const auto& [fxc, fyc, nx, ny] = std::tie(w.fxc, w.fyc, w.nx, w.ny);
  const auto fxq = t.fxqnew.view();
  const auto fyq = t.fyqnew.view();
  ZEFRIN_OMP(omp parallel)
  {
    ZEFRIN_OMP(omp for schedule(static) nowait)
    for (int f = 1; f <= nx; ++f) limit(fxq(f), fxc(2, f), fxc(1, f));
    ZEFRIN_OMP(omp for schedule(static))
    for (int f = 1; f <= ny; ++f) limit(fyq(f), fyc(2, f), fyc(1, f));
  }
  exp_keep_flux_inflow_tel();
}

void exp_share_outflow_tel() {
  exp_tel_def_t& t = exp_tel_def;
  exp_global_def_t& e = exp_global_def;
  const exp_tel_views w;
  const auto& [eta, zb, dx, dy, tf, fxc, fyc, fxlen, fylen] =
      std::tie(w.eta, w.zb, w.dx, w.dy, w.tf, w.fxc, w.fyc, w.fxlen, w.fylen);
  const auto fxq = t.fxqnew.view();
  const auto fyq = t.fyqnew.view();
  const auto share = e.outshare.view();
  const auto por = std::as_const(e.cellpor).view();
  const exp_structures_def_t& st = exp_structures_def;
  const bool mounds = st.structures && st.rubblemound;
  const double dt = e.dt, hfloor = 0.1 * static_cast<double>(e.drydep);
  // What leaves through a face of a slot: the discharge out of the cell times the face's width (an empty
  // slot is face 0, of length 0). Positive discharges leave through the east and north slots.
  auto out_x = [&](int f, bool east, double len) { return static_cast<double>(std::max(east ? fxq(f) : -fxq(f), 0.0f)) * len; };
  auto out_y = [&](int f, bool north, double len) { return static_cast<double>(std::max(north ? fyq(f) : -fyq(f), 0.0f)) * len; };
  // The widths the cell's continuity takes: its own sizes for a regular cell (not a mound's), the face
  // lengths of all eight slots otherwise.
  auto outflow = [&](int m, bool regular) {
    if (regular) {
      const double dxm = dx(m), dym = dy(m);
      return out_x(tf(3, m), true, dym) + out_x(tf(7, m), false, dym) + out_y(tf(1, m), true, dxm) +
             out_y(tf(5, m), false, dxm);
    }
    double o = 0.0;
    for (int s : {3, 4}) o += out_x(tf(s, m), true, fxlen(tf(s, m)));
    for (int s : {7, 8}) o += out_x(tf(s, m), false, fxlen(tf(s, m)));
    for (int s : {1, 2}) o += out_y(tf(s, m), true, fylen(tf(s, m)));
    for (int s : {5, 6}) o += out_y(tf(s, m), false, fylen(tf(s, m)));
    return o;
  };
  // A marked cell gives the water it holds above its floor over what its faces would take out in the step.
  auto share_of = [&](int m, bool regular) {
    if (!(share(m) < 0.0f)) return 1.0f;
    const double out = dt * outflow(m, regular && !(mounds && por(m) != 1.0f));
    const double have = (static_cast<double>(eta(m)) - static_cast<double>(zb(m)) - hfloor) *
                        static_cast<double>(dx(m)) * static_cast<double>(dy(m)) * static_cast<double>(por(m));
    return out > have ? static_cast<float>(std::max(have, 0.0) / out) : 1.0f;
  };
  ZEFRIN_OMP(omp parallel)
  {
    ZEFRIN_OMP(omp for schedule(static) nowait)
    for (int k = 1; k <= w.nreg; ++k) share(w.reg(k)) = share_of(w.reg(k), true);
    ZEFRIN_OMP(omp for schedule(static))
    for (int k = 1; k <= w.ntel; ++k) share(w.tel(k)) = share_of(w.tel(k), false);
    // Each face by the share of the cell it leaves: a positive discharge leaves the west (south) cell; the
    // shares of the ghosts are 1.
    ZEFRIN_OMP(omp for schedule(static) nowait)
    for (int f = 1; f <= w.nx; ++f) fxq(f) *= fxq(f) > 0.0f ? share(fxc(2, f)) : share(fxc(1, f));
    ZEFRIN_OMP(omp for schedule(static))
    for (int f = 1; f <= w.ny; ++f) fyq(f) *= fyq(f) > 0.0f ? share(fyc(2, f)) : share(fyc(1, f));
  }
}

void update_wse_tel() {
  exp_global_def_t& e = exp_global_def;
  flow_def_t& fl = flow_def;
  const exp_tel_views w;
  const auto& [eta, zb, dx, dy, tf] = std::tie(w.eta, w.zb, w.dx, w.dy, w.tf);
  // Net inflow (m^3/s) of cell m through all eight slots: west and south faces in, east and north out.
  auto qx = [&](int f) { return w.fxqnew(f) * w.fxlen(f); };
  auto qy = [&](int f) { return w.fyqnew(f) * w.fylen(f); };
  const auto fxq = w.fxqnew;
  const auto fyq = w.fyqnew;
  const auto etanew = e.etanew.view();
  const auto iwet = fl.iwet.view();
  const auto share = e.outshare.view();
  const auto act = std::as_const(e.activity).view();
  const float dt = e.dt;
  const double hfloor = 0.1 * static_cast<double>(e.drydep);
  const double drydep = e.drydep;
  // Every active column keeps at least 0.1 drydep of water; the face velocities divide by it. A cell the
  // step took below its floor by more than its level's rounding is marked.
  auto clamp = [&](int m) {
    const double d = static_cast<double>(etanew(m)) - static_cast<double>(zb(m));
    int under = 0;
    if (d <= hfloor) {
      if (act(m, 3) && etanew(m) < eta(m) && d < hfloor - exp_level_rounding(zb(m))) under = 1;
      etanew(m) = static_cast<float>(static_cast<double>(zb(m)) + hfloor);
    }
    if (under != 0) share(m) = -1.0f;
    iwet(m) = d <= drydep ? 0 : 1;
    return under;
  };
  const exp_structures_def_t& st = exp_structures_def;
  const bool mounds = st.structures && st.rubblemound;
  // Each iteration writes only its own cell: the regular cells run in parallel as well. The mound cells
  // follow on one thread (a mound cell listed twice is computed twice, in list order), then the ghosts.
  auto pass = [&] {
    int short_of = 0;
    ZEFRIN_OMP(omp parallel reduction(max : short_of))
    {
    ZEFRIN_OMP(omp for schedule(static) nowait)
    for (int k = 1; k <= w.nreg; ++k) {
      const int m = w.reg(k);
      if (act(m, 3))
        etanew(m) = eta(m) + dt * ((fxq(tf(7, m)) - fxq(tf(3, m))) * dy(m) + (fyq(tf(5, m)) - fyq(tf(1, m))) * dx(m)) /
                                 (dx(m) * dy(m));
      short_of = std::max(short_of, clamp(m));
    }
    ZEFRIN_OMP(omp for schedule(static))
    for (int k = 1; k <= w.ntel; ++k) {
      const int m = w.tel(k);
      if (act(m, 3)) etanew(m) = eta(m) + dt * w.net(m, qx, qy) / (dx(m) * dy(m));
      short_of = std::max(short_of, clamp(m));
    }
    // Rubble mounds: the level inside a porous mound changes by the net inflow over the porosity.
    if (mounds) {
      ZEFRIN_OMP(omp single)
      for (int k = 1; k <= st.nrm; ++k) {
        const int m = st.rmcell(k);
        if (!act(m, 3)) continue;
        etanew(m) = eta(m) + (1.0f / st.rmpor(k)) * dt * w.net(m, qx, qy) / (dx(m) * dy(m));
        // The porous continuity decides alone whether the cell is short.
        if (share(m) < 0.0f) share(m) = 1.0f;
        short_of = std::max(short_of, clamp(m));
      }
    }
    }
    return short_of;
  };
  // A cell that gave more than it held gives its share, and the continuity runs again: the floor's clamp
  // makes no water.
  for (int k = 0; pass() != 0; ++k) {
    if (k == exp_share_passes) {
      exp_clear_share_marks();
      break;
    }
    exp_share_outflow_tel();
  }
  ZEFRIN_OMP(omp parallel)
  ghost_fill(etanew);
}

void update_variables_tel() {
  exp_tel_def_t& t = exp_tel_def;
  const exp_tel_views w;
  const auto eta = flow_def.eta.view();
  const auto& [etanew, fxqnew, fyqnew, nc, nx, ny] = std::tie(w.etanew, w.fxqnew, w.fyqnew, w.nc, w.nx, w.ny);
  const auto fxq = t.fxq.view();
  const auto fyq = t.fyq.view();
  ZEFRIN_OMP(omp parallel)
  {
    ZEFRIN_OMP(omp for schedule(static) nowait)
    for (int f = 1; f <= nx; ++f) fxq(f) = fxqnew(f);
    ZEFRIN_OMP(omp for schedule(static) nowait)
    for (int f = 1; f <= ny; ++f) fyq(f) = fyqnew(f);
    ZEFRIN_OMP(omp for schedule(static))
    for (int i = 1; i <= nc; ++i) eta(i) = etanew(i);
    ghost_fill(eta);
  }
}

void exp_ghost_beds_tel() {
  const exp_tel_def_t& t = exp_tel_def;
  const auto rows = std::as_const(t.ghostcopy).view();
  const auto pair = std::as_const(t.ghostpair).view();
  const int n = t.nghostcopy;
  kept_field<1> bed = sed_bed();
  ZEFRIN_OMP(omp parallel for schedule(static) num_threads(exp_tel_threads(n)))
  for (int k = 1; k <= n; ++k) {
    const int r = rows(k);
    bed.set(pair(2, r), geo_def.zb(pair(1, r)));
  }
}

void exp_ghost_levels_tel() {
  const int n = exp_tel_def.nghostcopy;
  ZEFRIN_OMP(omp parallel num_threads(exp_tel_threads(n)))
  ghost_fill(flow_def.eta.view());
}

}  // namespace zefrin
