// Morphology of the explicit solver's own sediment step: avalanching adds transport down slopes steeper
// than the angle of repose, the bed-slope factor and the divergence of the transport accumulate bed change
// (with the exchange of the concentration models), and the morphology update applies it to the bed.
//
// Race reasoning: a cell's transport changes its neighbours' transport (avalanching) and bed change
// (divergence). Avalanching: each cell first writes what it gives its east and north neighbours into its
// own slots (avx, avy), and after the barrier each cell adds its west and south neighbours' slots.
// Divergence: each cell adds its own loss and, reading its neighbours' transport (written by the loop
// before), what each of them gives it, in a fixed order (own x, own y, west, east, south, north). Every
// contribution reaches its target once, no two threads write one cell, and the order of the additions does
// not depend on the thread count. The bed update may run in the divergence loop: it reads and writes only
// its own cell, and the divergence reads no bed.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <utility>
#include <vector>

#include "explicit/boundaries/exp_bndcond_def.h"
#include "explicit/exp_global_def.h"
#include "explicit/legacy/exp_legacy.h"
#include "explicit/legacy/exp_legacy_cells.h"
#include "explicit/legacy/exp_legacy_def.h"
#include "explicit/boundaries/exp_structures_def.h"
#include "explicit/transport/exp_transport_def.h"
#include "flow/flow_def.h"
#include "geospatial/geo_def.h"
#include "sediment/sed_bedlevel.h"
#include "sediment/sed_def.h"
#include "utilities/zefrin_omp.h"

namespace zefrin {

void st_avalanche() {
  exp_legacy_def_t& l = exp_legacy_def;
  const exp_global_def_t& e = exp_global_def;
  const geo_def_t& g = geo_def;
  const int nc = g.ncells;
  const float rep = l.tanrepose, rate = e.avalrate;
  const auto zb = std::as_const(g.zb).view();
  const auto dx = std::as_const(g.dx).view();
  const auto dy = std::as_const(g.dy).view();
  const auto c2c = std::as_const(g.cell2cell).view();
  const auto iwet = std::as_const(flow_def.iwet).view();
  auto qsx = l.qsedx.view();
  auto qsy = l.qsedy.view();
  auto avx = l.avx.view();
  auto avy = l.avy.view();
  ZEFRIN_OMP(omp parallel for schedule(static))
  for (int i = 1; i <= nc; ++i) {
    avx(i) = 0.0f;
    avy(i) = 0.0f;
    // North, with the y transport: excess slope (capped) down towards the lower cell.
    const int n = c2c(1, i);
    if (iwet(n) == 1 || iwet(i) == 1) {
      const float s = 2.0f * (zb(i) - zb(n)) / (dy(i) + dy(n));
      if (s > rep)
        qsy(i) += std::min(s - rep, rate);
      else if (s < -rep)
        avy(i) = std::max(rep + s, -rate);
    }
    const int ea = c2c(2, i);
    if (iwet(ea) == 1 || iwet(i) == 1) {
      const float s = 2.0f * (zb(i) - zb(ea)) / (dx(i) + dx(ea));
      if (s > rep)
        qsx(i) += std::min(s - rep, rate);
      else if (s < -rep)
        avx(i) = std::max(rep + s, -rate);
    }
  }
  // The higher neighbour's share; a ghost's share would reach no bed and is not gathered.
  ZEFRIN_OMP(omp parallel for schedule(static))
  for (int i = 1; i <= nc; ++i) {
    const int s = c2c(3, i), w = c2c(4, i);
    if (s <= nc) qsy(i) += avy(s);
    if (w <= nc) qsx(i) += avx(w);
  }
}

namespace {

using exp_legacy_cells::cells;

// 3. Inflow boundaries: the cell that receives a river keeps its bed over the interval. visit(m) for every
// cell whose bed change is cleared, in the order of the strings (a cell may come more than once).
template <class F>
void each_inflow_cell(F visit) {
  const exp_global_def_t& e = exp_global_def;
  const exp_bndcond_def_t& x = exp_bndcond_def;
  const geo_def_t& g = geo_def;
  const int nc = g.ncells;
  for (int k = 1; k <= x.nflux; ++k) {
    const exp_fluxdir_type& d = x.fluxdir(k);
    for (int j = 1; j <= d.nfaces; ++j) {
      const int m = d.faces(j);
      const float q = d.ydir ? e.qy(m) : e.qx(m);
      if (d.sgn == 1 && q > 0.0f && m <= nc) visit(m);
      if (d.sgn == -1 && q < 0.0f) visit(m > nc ? e.ghostsrc(m - nc) : g.cell2cell(d.ydir ? 3 : 4, m));
    }
  }
}

// hold(hf, c, i, T, dc) for every cell i with a hard bottom, each reading its own transport and writing
// only its own, at the interval T.
template <class Hold>
void each_hard_cell(Hold hold) {
  const exp_legacy_cells::hard_floor hf;
  if (!hf.on) return;
  const cells c;
  const float T = exp_transport_def.dtsedacc;
  const double dc = exp_global_def.dcoeffd;
  ZEFRIN_OMP(omp parallel for schedule(static))
  for (int i = 1; i <= c.nc; ++i)
    if (sed_has_hard(i)) hold(hf, c, i, T, dc);
}

}  // namespace

void st_hardbottom() {
  each_hard_cell([](const auto& hf, const cells& c, int i, float T, double dc) { hf.transport(c, i, T, dc); });
}

void st_hardbottom_ad() {
  each_hard_cell([](const auto& hf, const cells& c, int i, float T, double dc) { hf.suspended(c, i, T, dc); });
}

void st_bed_slope() {
  const cells c;
  const double dc = exp_global_def.dcoeffd;
  ZEFRIN_OMP(omp parallel for schedule(static))
  for (int i = 1; i <= c.nc; ++i) c.slope(i, dc);
}

void keep_inflow_beds() {
  auto dzb = exp_legacy_def.dzbsum.view();
  each_inflow_cell([&](int m) { dzb(m) = 0.0f; });
}

bool st_bed_divergence(bool bed) {
  const exp_global_def_t& e = exp_global_def;
  const exp_structures_def_t& st = exp_structures_def;
  const cells c;
  const float T = exp_transport_def.dtsedacc;
  const bool ad = e.adeq_on;
  // A rubble mound divides its cell's deposit between the divergence and the bed update: then the bed is
  // updated on its own.
  bed = bed && !(st.structures && st.rubblemound && st.nrm > 0);
  if (!bed) {
    ZEFRIN_OMP(omp parallel for schedule(static))
    for (int i = 1; i <= c.nc; ++i) c.divergence(i, T);
    keep_inflow_beds();
    if (ad) {
      ZEFRIN_OMP(omp parallel for schedule(static))
      for (int i = 1; i <= c.nc; ++i) c.exchange_ad(i, T);
    }
    return false;
  }
  // The cells whose bed change an inflow boundary clears between the divergence and the bed update go
  // through the loop like the others and are then done again in the order of the separate steps, from
  // what they held before it.
  std::vector<int> keep;
  each_inflow_cell([&](int m) { keep.push_back(m); });
  std::sort(keep.begin(), keep.end());
  keep.erase(std::unique(keep.begin(), keep.end()), keep.end());
  struct saved {
    float dzb, zb, eta, vol;
    double zbd;
  };
  std::vector<saved> before(keep.size());
  for (std::size_t k = 0; k < keep.size(); ++k) {
    const int m = keep[k];
    before[k] = {c.dzb(m), c.zb(m), c.eta(m), ad ? c.ad(m).vol : 0.0f, c.zbd(m)};
  }
  const exp_legacy_cells::morph mo;
  ZEFRIN_OMP(omp parallel for schedule(static))
  for (int i = 1; i <= c.nc; ++i) {
    float v = c.divergence_of(i, c.dzb(i), T);
    if (ad) v += (c.ad(i).dep - c.ad(i).ero) * T;
    mo.apply_change(c, i, v);
  }
  for (std::size_t k = 0; k < keep.size(); ++k) {
    const int m = keep[k];
    c.dzb(m) = before[k].dzb;
    c.zb(m) = before[k].zb;
    c.zbd(m) = before[k].zbd;
    c.eta(m) = before[k].eta;
    if (ad) c.ad(m).vol = before[k].vol;
    c.divergence(m, T);
  }
  keep_inflow_beds();
  for (int m : keep) {
    if (ad) c.exchange_ad(m, T);
    mo.apply(c, m);
  }
  ghost_beds();
  return true;
}

void ghost_beds() {
  geo_def_t& g = geo_def;
  const auto src = std::as_const(exp_global_def.ghostsrc).view();
  const int nc = g.ncells, nd = g.ncellsD;
  for (int j = 1; j <= nd - nc; ++j) sed_bed().set(nc + j, g.zb(src(j)));
}

void st_morphology() {
  const exp_structures_def_t& st = exp_structures_def;
  const cells c;
  // 1. A deposit in a rubble mound fills only its pores.
  if (st.structures && st.rubblemound)
    for (int j = 1; j <= st.nrm; ++j) c.dzb(st.rmcell(j)) = c.dzb(st.rmcell(j)) / st.rmpor(j);
  // 2.-3., 5. The bed, the floor of the water column and the volumes.
  const exp_legacy_cells::morph mo;
  ZEFRIN_OMP(omp parallel for schedule(static))
  for (int i = 1; i <= c.nc; ++i) mo.apply(c, i);
  // 4. The ghost cells' bed follows its cells.
  ghost_beds();
}

}  // namespace zefrin
