// The explicit solver's small per-step updates on a telescoping grid: face and cell-centre velocities, the
// wet/dry pre-pass and limiter on the face lists, continuity with the mound correction, the time-level
// copy, the ghost fills by pairs and the velocity derivatives.
// Every parallel loop writes only its own face's or cell's entries and reads values nobody writes in the
// loop; the x-face and y-face loops are separate loops, and the ghost fills run on the calling thread
// after the loops whose values they copy.
#include <cmath>
#include <utility>

#include "explicit/exp_global_def.h"
#include "explicit/exp_structures_def.h"
#include "explicit/exp_tel.h"
#include "explicit/exp_tel_def.h"
#include "explicit/explicit.h"
#include "flow/flow_def.h"
#include "geospatial/geo_def.h"
#include "utilities/zefrin_omp.h"

namespace zefrin {

void update_uv_from_qxqy_tel() {
  exp_tel_def_t& t = exp_tel_def;
  const auto eta = std::as_const(flow_def.eta).view();
  const auto zb = std::as_const(geo_def.zb).view();
  auto hm = [&](int a, int b) { return 0.5f * ((eta(a) - zb(a)) + (eta(b) - zb(b))); };
  const auto fxq = std::as_const(t.fxq).view();
  const auto fyq = std::as_const(t.fyq).view();
  const auto fxc = std::as_const(t.fxcells).view();
  const auto fyc = std::as_const(t.fycells).view();
  const auto fxu = t.fxu.view();
  const auto fyv = t.fyv.view();
  const int nx = t.nfacex, ny = t.nfacey;
  ZEFRIN_OMP(omp parallel for schedule(static))
  for (int f = 1; f <= nx; ++f) fxu(f) = fxq(f) / hm(fxc(1, f), fxc(2, f));
  ZEFRIN_OMP(omp parallel for schedule(static))
  for (int f = 1; f <= ny; ++f) fyv(f) = fyq(f) / hm(fyc(1, f), fyc(2, f));
}

void exp_cell_velocities_tel() {
  const exp_tel_def_t& t = exp_tel_def;
  flow_def_t& fl = flow_def;
  const auto eta = std::as_const(fl.eta).view();
  const auto zb = std::as_const(geo_def.zb).view();
  const auto tf = std::as_const(t.telfaceid).view();
  const auto fxq = std::as_const(t.fxqnew).view();
  const auto fyq = std::as_const(t.fyqnew).view();
  const auto fxlen = std::as_const(t.fxlen).view();
  const auto fylen = std::as_const(t.fylen).view();
  const auto reg = std::as_const(t.regcells).view();
  const auto tel = std::as_const(t.telcells).view();
  const auto u = fl.u.view();
  const auto v = fl.v.view();
  const auto uv = fl.uv.view();
  const int nreg = t.nregcells, ntel = t.ntelcells;
  ZEFRIN_OMP(omp parallel for schedule(static))
  for (int k = 1; k <= nreg; ++k) {
    const int i = reg(k);
    const float d = eta(i) - zb(i);
    u(i) = 0.5f * (fxq(tf(3, i)) + fxq(tf(7, i))) / d;
    v(i) = 0.5f * (fyq(tf(1, i)) + fyq(tf(5, i))) / d;
    uv(i) = std::sqrt(u(i) * u(i) + v(i) * v(i));
  }
  // A side with two faces: the length-weighted mean of all the cell's faces of that direction (an empty
  // slot is face 0, of length 0).
  ZEFRIN_OMP(omp parallel for schedule(static))
  for (int k = 1; k <= ntel; ++k) {
    const int i = tel(k);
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
  }
  for (int k = 1; k <= t.nghostpair; ++k) {
    const int a = t.ghostpair(1, k), g = t.ghostpair(2, k);
    u(g) = u(a);
    v(g) = v(a);
    uv(g) = uv(a);
  }
}

void derivativeexp_tel() {
  // The first neighbour of each side: on a side with two it is the one in the first slot.
  flow_def_t& f = flow_def;
  const exp_tel_def_t& t = exp_tel_def;
  const auto tc = std::as_const(t.telcellid).view();
  const auto dx = std::as_const(t.dx).view();
  const auto dy = std::as_const(t.dy).view();
  const auto u = std::as_const(f.u).view();
  const auto v = std::as_const(f.v).view();
  for (int i = 1; i <= geo_def.ncells; ++i) {
    const int n = tc(1, i), e = tc(3, i), s = tc(5, i), w = tc(7, i);
    f.dux(i) = (u(e) - u(i)) / dx(i);
    f.dvy(i) = (v(n) - v(i)) / dy(i);
    f.duy(i) = (u(n) - u(s)) / (0.25f * dy(n) + 0.5f * dy(i) + 0.25f * dy(s));
    f.dvx(i) = (v(e) - v(w)) / (0.25f * dx(e) + 0.5f * dx(i) + 0.25f * dx(w));
  }
}

void update_wetdry_tel_pre() {
  exp_tel_def_t& t = exp_tel_def;
  const auto eta = std::as_const(flow_def.eta).view();
  const auto zb = std::as_const(geo_def.zb).view();
  const float drydep = exp_global_def.drydep;
  auto dry = [&](int c) { return eta(c) - zb(c) <= drydep; };
  t.fxwet.fill(true);
  t.fywet.fill(true);
  const auto fxc = std::as_const(t.fxcells).view();
  const auto fyc = std::as_const(t.fycells).view();
  const auto fxq = t.fxqnew.view();
  const auto fyq = t.fyqnew.view();
  const auto fxwet = t.fxwet.view();
  const auto fywet = t.fywet.view();
  const int nx = t.nfacex, ny = t.nfacey;
  ZEFRIN_OMP(omp parallel for schedule(static))
  for (int f = 1; f <= nx; ++f)
    if (dry(fxc(1, f)) && dry(fxc(2, f))) {
      fxq(f) = 0.0f;
      fxwet(f) = false;
    }
  ZEFRIN_OMP(omp parallel for schedule(static))
  for (int f = 1; f <= ny; ++f)
    if (dry(fyc(1, f)) && dry(fyc(2, f))) {
      fyq(f) = 0.0f;
      fywet(f) = false;
    }
}

void update_wetdry_tel() {
  exp_tel_def_t& t = exp_tel_def;
  const auto eta = std::as_const(flow_def.eta).view();
  const auto zb = std::as_const(geo_def.zb).view();
  const float drydep = exp_global_def.drydep;
  // a lies behind the face, b on its positive side; no discharge leaves a dry cell.
  auto limit = [&](float& q, int a, int b) {
    const bool adry = eta(a) - zb(a) <= drydep;
    const bool bdry = eta(b) - zb(b) <= drydep;
    if ((adry && bdry) || (adry && q > 0.0f) || (bdry && q < 0.0f)) q = 0.0f;
  };
  const auto fxc = std::as_const(t.fxcells).view();
  const auto fyc = std::as_const(t.fycells).view();
  const auto fxq = t.fxqnew.view();
  const auto fyq = t.fyqnew.view();
  const int nx = t.nfacex, ny = t.nfacey;
  ZEFRIN_OMP(omp parallel for schedule(static))
  for (int f = 1; f <= nx; ++f) limit(fxq(f), fxc(2, f), fxc(1, f));
  ZEFRIN_OMP(omp parallel for schedule(static))
  for (int f = 1; f <= ny; ++f) limit(fyq(f), fyc(2, f), fyc(1, f));
  exp_keep_flux_inflow_tel();
}

namespace {

// Net inflow (m^3/s) of cell m through all eight slots: west and south faces in, east and north out.
inline float net_inflow(const view2<const int>& tf, const view1<const float>& fxq, const view1<const float>& fyq,
                        const view1<const float>& fxlen, const view1<const float>& fylen, int m) {
  return fxq(tf(7, m)) * fxlen(tf(7, m)) + fxq(tf(8, m)) * fxlen(tf(8, m)) - fxq(tf(3, m)) * fxlen(tf(3, m)) -
         fxq(tf(4, m)) * fxlen(tf(4, m)) + fyq(tf(5, m)) * fylen(tf(5, m)) + fyq(tf(6, m)) * fylen(tf(6, m)) -
         fyq(tf(1, m)) * fylen(tf(1, m)) - fyq(tf(2, m)) * fylen(tf(2, m));
}

}  // namespace

void update_wse_tel() {
  exp_global_def_t& e = exp_global_def;
  const exp_tel_def_t& t = exp_tel_def;
  flow_def_t& fl = flow_def;
  const auto eta = std::as_const(fl.eta).view();
  const auto zb = std::as_const(geo_def.zb).view();
  const auto dx = std::as_const(t.dx).view();
  const auto dy = std::as_const(t.dy).view();
  const auto tf = std::as_const(t.telfaceid).view();
  const auto fxq = std::as_const(t.fxqnew).view();
  const auto fyq = std::as_const(t.fyqnew).view();
  const auto fxlen = std::as_const(t.fxlen).view();
  const auto fylen = std::as_const(t.fylen).view();
  const auto reg = std::as_const(t.regcells).view();
  const auto tel = std::as_const(t.telcells).view();
  const auto etanew = e.etanew.view();
  const auto iwet = fl.iwet.view();
  const auto act = std::as_const(e.activity).view();
  const float dt = e.dt;
  const double hfloor = 0.1 * static_cast<double>(e.drydep);
  const double drydep = e.drydep;
  // Every active column keeps at least 0.1 drydep of water; the face velocities divide by it.
  auto clamp = [&](int m) {
    const double d = static_cast<double>(etanew(m)) - static_cast<double>(zb(m));
    if (d <= hfloor) etanew(m) = static_cast<float>(static_cast<double>(zb(m)) + hfloor);
    iwet(m) = d <= drydep ? 0 : 1;
  };
  const int nreg = t.nregcells, ntel = t.ntelcells;
  // Each iteration writes only its own cell: the regular cells run in parallel as well.
  ZEFRIN_OMP(omp parallel for schedule(static))
  for (int k = 1; k <= nreg; ++k) {
    const int m = reg(k);
    if (act(m, 3))
      etanew(m) = eta(m) + dt * ((fxq(tf(7, m)) - fxq(tf(3, m))) * dy(m) + (fyq(tf(5, m)) - fyq(tf(1, m))) * dx(m)) /
                               (dx(m) * dy(m));
    clamp(m);
  }
  ZEFRIN_OMP(omp parallel for schedule(static))
  for (int k = 1; k <= ntel; ++k) {
    const int m = tel(k);
    if (act(m, 3)) etanew(m) = eta(m) + dt * net_inflow(tf, fxq, fyq, fxlen, fylen, m) / (dx(m) * dy(m));
    clamp(m);
  }
  // Rubble mounds: the level inside a porous mound changes by the net inflow over the porosity.
  const exp_structures_def_t& st = exp_structures_def;
  if (st.structures && st.rubblemound) {
    for (int k = 1; k <= st.nrm; ++k) {
      const int m = st.rmcell(k);
      if (!act(m, 3)) continue;
      etanew(m) = eta(m) + (1.0f / st.rmpor(k)) * dt * net_inflow(tf, fxq, fyq, fxlen, fylen, m) / (dx(m) * dy(m));
      clamp(m);
    }
  }
  for (int k = 1; k <= t.nghostpair; ++k) etanew(t.ghostpair(2, k)) = etanew(t.ghostpair(1, k));
}

void update_variables_tel() {
  exp_tel_def_t& t = exp_tel_def;
  const auto eta = flow_def.eta.view();
  const auto etanew = std::as_const(exp_global_def.etanew).view();
  const auto fxq = t.fxq.view();
  const auto fyq = t.fyq.view();
  const auto fxqnew = std::as_const(t.fxqnew).view();
  const auto fyqnew = std::as_const(t.fyqnew).view();
  const int nc = geo_def.ncells, nx = t.nfacex, ny = t.nfacey;
  ZEFRIN_OMP(omp parallel for schedule(static))
  for (int i = 1; i <= nc; ++i) eta(i) = etanew(i);
  ZEFRIN_OMP(omp parallel for schedule(static))
  for (int f = 1; f <= nx; ++f) fxq(f) = fxqnew(f);
  ZEFRIN_OMP(omp parallel for schedule(static))
  for (int f = 1; f <= ny; ++f) fyq(f) = fyqnew(f);
  exp_ghost_levels_tel();
}

void exp_ghost_beds_tel() {
  const exp_tel_def_t& t = exp_tel_def;
  for (int k = 1; k <= t.nghostpair; ++k) geo_def.zb(t.ghostpair(2, k)) = geo_def.zb(t.ghostpair(1, k));
}

void exp_ghost_levels_tel() {
  const exp_tel_def_t& t = exp_tel_def;
  for (int k = 1; k <= t.nghostpair; ++k) flow_def.eta(t.ghostpair(2, k)) = flow_def.eta(t.ghostpair(1, k));
}

}  // namespace zefrin
