// Transport of the explicit solver on a telescoping grid: the salinity and sediment records set up with
// each cell's water volume, the face discharges summed every step on the face lists, the salinity
// advanced once per salinity interval by one conservative upwind update over the whole interval (no
// diffusion on this grid), and the total-load concentrations of the sediment library once per sediment
// interval (upwind, with diffusion through the wet interior faces). Every face's flux enters both its cells with opposite signs, so the salt moved
// across a refinement interface is the same on both sides.
#include <algorithm>
#include <tuple>
#include <utility>
#include <vector>

#include "explicit/flow/exp_checks.h"
#include "explicit/exp_global_def.h"
#include "explicit/exp_tel.h"
#include "explicit/telescoping/exp_tel_def.h"
#include "explicit/exp_tel_views.h"
#include "explicit/transport/exp_transport_def.h"
#include "explicit/explicit.h"
#include "flow/flow_def.h"
#include "geospatial/geo_def.h"
#include "salinity/sal_def.h"
#include "salinity/salinity.h"
#include "sediment/sed_def.h"
#include "utilities/zefrin_omp.h"

namespace zefrin {

namespace {

// The face discharges of the step times dt added to the sums since the last update.
void sum_discharges(array1<float>& fxsum, array1<float>& fysum) {
  const exp_tel_views w;
  const float dt = exp_global_def.dt;
  const auto fxs = fxsum.view();
  const auto fys = fysum.view();
  ZEFRIN_OMP(omp parallel)
  {
    ZEFRIN_OMP(omp for schedule(static) nowait)
    for (int f = 1; f <= w.nx; ++f) fxs(f) += w.fxqnew(f) * dt;
    ZEFRIN_OMP(omp for schedule(static))
    for (int f = 1; f <= w.ny; ++f) fys(f) += w.fyqnew(f) * dt;
  }
}

// The sums become the mean discharges over the elapsed time acc.
void mean_discharges(array1<float>& fxsum, array1<float>& fysum, float acc) {
  const exp_tel_views w;
  const auto fxs = fxsum.view();
  const auto fys = fysum.view();
  ZEFRIN_OMP(omp parallel)
  {
    ZEFRIN_OMP(omp for schedule(static) nowait)
    for (int f = 1; f <= w.nx; ++f) fxs(f) /= acc;
    ZEFRIN_OMP(omp for schedule(static))
    for (int f = 1; f <= w.ny; ++f) fys(f) /= acc;
  }
}

// The advective flux of every face, the boundary faces as well: the mean discharge times the upwind
// concentration conc(cell) times the face length. A worksharing pair of loops: call it inside a parallel
// region (the barrier after the y-faces orders the reads of the fluxes after their writes).
template <class C>
void upwind_fluxes(const exp_tel_views& w, const view1<const float>& fxs, const view1<const float>& fys, const C& conc) {
  exp_tel_def_t& t = exp_tel_def;
  const auto fxt = t.fxtrans.view();
  const auto fyt = t.fytrans.view();
  ZEFRIN_OMP(omp for schedule(static) nowait)
  for (int f = 1; f <= w.nx; ++f) fxt(f) = fxs(f) * conc(fxs(f) > 0.0f ? w.fxc(2, f) : w.fxc(1, f)) * w.fxlen(f);
  ZEFRIN_OMP(omp for schedule(static))
  for (int f = 1; f <= w.ny; ++f) fyt(f) = fys(f) * conc(fys(f) > 0.0f ? w.fyc(2, f) : w.fyc(1, f)) * w.fylen(f);
}

}  // namespace

void initialize_transport_tel() {
  exp_transport_def_t& tr = exp_transport_def;
  exp_tel_def_t& t = exp_tel_def;
  flow_def_t& f = flow_def;
  const geo_def_t& g = geo_def;
  const int nd = g.ncellsD;
  auto volume = [&](int i) { return (f.eta(i) - g.zb(i)) * t.dx(i) * t.dy(i); };
  tr.dtsalacc = 0.0f;
  tr.dtsedacc = 0.0f;
  if (sal_def.calcsal) {
    tr.saltcell.allocate(nd);
    for (int i = 1; i <= nd; ++i) tr.saltcell(i) = salt_type{0.0f, static_cast<double>(volume(i)), 0.0, 0.0};
    t.fxqsal.allocate(t.nfacex);
    t.fyqsal.allocate(t.nfacey);
    // Every salinity string sets its own cells on this grid.
    const sal_def_t& s = sal_def;
    tr.salcells.allocate(s.nsalstr);
    for (int m = 1; m <= s.nsalstr; ++m) {
      exp_salstr_type& c = tr.salcells(m);
      c.ncells = s.salstr(m).ncells;
      c.cells.allocate(c.ncells);
      for (int k = 1; k <= c.ncells; ++k) c.cells(k) = s.salstr(m).cells(k);
    }
  }
  if (sed_def.sedtrans) {
    tr.adsscell.allocate(nd);
    for (int i = 1; i <= nd; ++i) {
      tr.adsscell(i) = adss_type{};
      tr.adsscell(i).vol = volume(i);
    }
    if (!f.acoef.allocated()) f.acoef.allocate(g.nmaxfaces, nd);
    t.fxqsed.allocate(t.nfacex);
    t.fyqsed.allocate(t.nfacey);
  }
  exp_check_intervals_at_start();
}

void update_salinity_tel() {
  exp_transport_def_t& tr = exp_transport_def;
  exp_tel_def_t& t = exp_tel_def;
  const exp_global_def_t& e = exp_global_def;
  const sal_def_t& s = sal_def;
  sum_discharges(t.fxqsal, t.fyqsal);
  tr.dtsalacc += e.dt;
  if (tr.dtsalacc < e.dtsal) return;
  const float acc = tr.dtsalacc;
  mean_discharges(t.fxqsal, t.fyqsal, acc);
  exp_check_salinity_interval_tel();

  // Boundary salinities at the cells of the strings.
  bndsaleval();
  // The salinity is a kept field: its new values are set in both widths.
  kept_field<1> field = sal_field();
  for (int m = 1; m <= s.nsalstr; ++m) {
    const exp_salstr_type& c = tr.salcells(m);
    for (int k = 1; k <= c.ncells; ++k) field.set(c.cells(k), static_cast<double>(s.salstr(m).salbnd));
  }

  const exp_tel_views w;
  const auto fxs = std::as_const(t.fxqsal).view();
  const auto fys = std::as_const(t.fyqsal).view();
  const auto fxt = std::as_const(t.fxtrans).view();
  const auto fyt = std::as_const(t.fytrans).view();
  const auto act = std::as_const(e.activity).view();
  const auto sal = std::as_const(s.sal).view();
  array1<float> next_sal("update_salinity_tel.next");
  next_sal.allocate(w.nc);
  const auto next = next_sal.view();
  auto sc = tr.saltcell.view();
  const double dacc = static_cast<double>(acc);
  // Each loop writes only its own face's or cell's entries; the end of each loop orders the reads of the
  // face fluxes and the salinities after their writes.
  ZEFRIN_OMP(omp parallel)
  {
    upwind_fluxes(w, fxs, fys, [&](int c) { return sal(c); });
    ZEFRIN_OMP(omp for schedule(static))
    for (int i = 1; i <= w.nc; ++i) {
      if (!act(i, 3)) continue;
      const float net = w.net(i, fxt, fyt);
      const float v = w.new_volume(i);
      const double content = static_cast<double>(sal(i)) * sc(i).vol + static_cast<double>(net) * dacc;
      next(i) = static_cast<float>(content / static_cast<double>(v));
      sc(i).vol = static_cast<double>(v);
    }
    ZEFRIN_OMP(omp for schedule(static))
    for (int i = 1; i <= w.nc; ++i)
      if (act(i, 3)) field.set(i, static_cast<double>(next(i)));
  }
  t.fxqsal.fill(0.0f);
  t.fyqsal.fill(0.0f);
  tr.dtsalacc = 0.0f;
}

void exp_sediment_library_tel() {
  exp_transport_def_t& tr = exp_transport_def;
  exp_tel_def_t& t = exp_tel_def;
  const float dt = exp_global_def.dt;
  sum_discharges(t.fxqsed, t.fyqsed);
  tr.dtsedacc += dt;
  if (tr.dtsedacc < exp_global_def.dtsed) return;
  sed_exp_tel();
  t.fxqsed.fill(0.0f);
  t.fyqsed.fill(0.0f);
  tr.dtsedacc = 0.0f;
}

void sed_exp_tel() {
  sed_exp_front();
  exp_tel_concentrations();
  sed_exp_back();
}

void exp_tel_concentrations() {
  sed_def_t& s = sed_def;
  exp_transport_def_t& tr = exp_transport_def;
  exp_tel_def_t& t = exp_tel_def;
  const exp_global_def_t& e = exp_global_def;
  const int nd = geo_def.ncellsD, n = s.nsed;
  const float acc = tr.dtsedacc;
  mean_discharges(t.fxqsed, t.fyqsed, acc);
  exp_check_sediment_interval_tel();
  const exp_tel_views w;
  const auto& [fxc, fyc, fxlen, fylen, dx, dy, zb, eta, nc] =
      std::tie(w.fxc, w.fyc, w.fxlen, w.fylen, w.dx, w.dy, w.zb, w.eta, w.nc);
  const auto fxs = std::as_const(t.fxqsed).view();
  const auto fys = std::as_const(t.fyqsed).view();
  const auto fxt = std::as_const(t.fxtrans).view();
  const auto fyt = std::as_const(t.fytrans).view();
  const auto vis = std::as_const(flow_def.vis).view();
  const auto act = std::as_const(e.activity).view();
  auto ad = tr.adsscell.view();
  const float schmidt = s.schmidt;
  std::vector<float> work(static_cast<std::size_t>(nd) + 1);
  for (int k = 1; k <= n; ++k) {
    const auto ctk = std::as_const(s.Ctk).view();
    ZEFRIN_OMP(omp parallel)
    upwind_fluxes(w, fxs, fys, [&](int c) { return ctk(c, k); });
    // Diffusion through the wet interior faces, scattered into both cells: one thread, face by face.
    std::fill(work.begin(), work.end(), 0.0f);
    auto diffuse = [&](int f, bool xface) {
      const bool bnd = xface ? t.fxbnd(f) : t.fybnd(f), wet = xface ? t.fxwet(f) : t.fywet(f);
      if (bnd || !wet) return;
      const int a = xface ? fxc(1, f) : fyc(1, f), b = xface ? fxc(2, f) : fyc(2, f);
      const float len = xface ? fxlen(f) : fylen(f);
      const float dist = xface ? (dx(a) + dx(b)) * 0.5f : (dy(a) + dy(b)) * 0.5f;
      const float d = -((eta(a) - zb(a)) + (eta(b) - zb(b))) * len * 0.5f * ((vis(a) + vis(b)) * 0.5f / schmidt) *
                      (ctk(a, k) - ctk(b, k)) / dist;
      work[static_cast<std::size_t>(a)] += d;
      work[static_cast<std::size_t>(b)] -= d;
    };
    for (int j = 1; j <= t.ntelfacex; ++j) diffuse(t.telfacex(j), true);
    for (int j = 1; j <= t.ntelfacey; ++j) diffuse(t.telfacey(j), false);
    for (int j = 1; j <= t.nregfacex; ++j) diffuse(t.regfacex(j), true);
    for (int j = 1; j <= t.nregfacey; ++j) diffuse(t.regfacey(j), false);
    ZEFRIN_OMP(omp parallel for schedule(static))
    for (int i = 1; i <= nc; ++i) {
      s.Ctkstar(i, k) = sed_exp_capacity(s.CtstarP(i, k), i, k);
      if (!act(i, 3)) continue;
      const float net = w.net(i, fxt, fyt);
      const float vnew = w.new_volume(i);
      const float ex = s.alphat(i) * s.wsfall(k) * (s.Ctkstar(i, k) - ctk(i, k)) * dx(i) * dy(i);
      ad(i).concnew = (ctk(i, k) * ad(i).vol + (net + work[static_cast<std::size_t>(i)] + ex) * acc * s.btk(i, k)) / vnew;
    }
    ZEFRIN_OMP(omp parallel for schedule(static))
    for (int i = 1; i <= nc; ++i)
      if (act(i, 3)) s.Ctk(i, k) = ad(i).concnew;
    if (exp_sed_budget_kept()) {
      // What entered the advanced cells through their faces to the other cells: the advective fluxes of
      // those faces, and their diffusion, which the work array holds with that of the interior faces, whose
      // parts cancel.
      auto advanced = [&](int c) { return c >= 1 && c <= nc && act(c, 3); };
      double in = 0.0;
      for (int f = 1; f <= w.nx; ++f) {
        if (advanced(fxc(1, f)) && !advanced(fxc(2, f))) in += static_cast<double>(fxt(f));
        if (advanced(fxc(2, f)) && !advanced(fxc(1, f))) in -= static_cast<double>(fxt(f));
      }
      for (int f = 1; f <= w.ny; ++f) {
        if (advanced(fyc(1, f)) && !advanced(fyc(2, f))) in += static_cast<double>(fyt(f));
        if (advanced(fyc(2, f)) && !advanced(fyc(1, f))) in -= static_cast<double>(fyt(f));
      }
      for (int i = 1; i <= nc; ++i)
        if (advanced(i)) in += static_cast<double>(work[static_cast<std::size_t>(i)]);
      exp_sed_budget_inflow(k, in * static_cast<double>(acc));
    }
  }
  if (n >= 1) {
    ZEFRIN_OMP(omp parallel for schedule(static))
    for (int i = 1; i <= nc; ++i)
      if (act(i, 3)) ad(i).vol = w.new_volume(i);
  }
}

}  // namespace zefrin
