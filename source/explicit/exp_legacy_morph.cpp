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
// not depend on the thread count.
#include <algorithm>
#include <cmath>
#include <utility>

#include "explicit/exp_bndcond_def.h"
#include "explicit/exp_global_def.h"
#include "explicit/exp_legacy.h"
#include "explicit/exp_legacy_def.h"
#include "explicit/exp_structures_def.h"
#include "explicit/exp_transport_def.h"
#include "flow/flow_def.h"
#include "geospatial/geo_def.h"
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

void st_bed_changes_3() {
  exp_legacy_def_t& l = exp_legacy_def;
  const exp_global_def_t& e = exp_global_def;
  const exp_transport_def_t& tr = exp_transport_def;
  const exp_bndcond_def_t& x = exp_bndcond_def;
  const geo_def_t& g = geo_def;
  const int nc = g.ncells;
  const auto zb = std::as_const(g.zb).view();
  const auto dx = std::as_const(g.dx).view();
  const auto dy = std::as_const(g.dy).view();
  const auto c2c = std::as_const(g.cell2cell).view();
  const auto act = std::as_const(e.activity).view();
  auto qsx = l.qsedx.view();
  auto qsy = l.qsedy.view();
  auto dzb = l.dzbsum.view();
  const double dc = e.dcoeffd;
  // Cohesive sediment moves in suspension only: it has no transport at the cell centres.
  const float T = tr.dtsedacc;
  if (!e.calccohes) {
    // 1. Bed-slope factor: downhill transport grows, uphill shrinks.
    ZEFRIN_OMP(omp parallel for schedule(static))
    for (int i = 1; i <= nc; ++i) {
      if (!act(i, 3)) continue;
      // No transport, nothing to scale (most cells of a run lie below the threshold).
      const int nx = qsx(i) > 0.0f ? c2c(2, i) : c2c(4, i);
      if (nx <= nc && qsx(i) != 0.0f) {
        const double slope = 2.0 * static_cast<double>(zb(i) - zb(nx)) / static_cast<double>(dx(nx) + dx(i));
        qsx(i) = static_cast<float>(1.0 + dc * slope) * qsx(i);
      }
      const int ny = qsy(i) > 0.0f ? c2c(1, i) : c2c(3, i);
      if (ny <= nc && qsy(i) != 0.0f) {
        const double slope = 2.0 * static_cast<double>(zb(i) - zb(ny)) / static_cast<double>(dy(ny) + dy(i));
        qsy(i) = static_cast<float>(1.0 + dc * slope) * qsy(i);
      }
    }
    // 2. Divergence over the interval. A cell's transport goes to its neighbour downstream when that one is
    // active and the cell is computed or has an active cell upstream too; a boundary cell (level imposed)
    // with a ghost downstream and an active cell upstream loses it out of the domain; sediment never comes
    // in from a ghost. Each cell adds its own loss or gain and what its active neighbours give it, deciding
    // for them from their transport as they decide for themselves.
    ZEFRIN_OMP(omp parallel for schedule(static))
    for (int i = 1; i <= nc; ++i) {
      const int n = c2c(1, i), ea = c2c(2, i), s = c2c(3, i), w = c2c(4, i);
      const bool na = n <= nc, eaa = ea <= nc, sa = s <= nc, wa = w <= nc, ai = act(i, 3);
      float v = dzb(i);
      const float qx = qsx(i), qy = qsy(i);
      const bool outx = qx > 0.0f ? (eaa ? ai || wa : !ai && wa) : (wa ? ai || eaa : !ai && eaa);
      const bool outy = qy > 0.0f ? (na ? ai || sa : !ai && sa) : (sa ? ai || na : !ai && na);
      if (qx != 0.0f && outx) v -= std::fabs(qx) * T / dx(i);
      if (qy != 0.0f && outy) v -= std::fabs(qy) * T / dy(i);
      if (wa && qsx(w) > 0.0f && (act(w, 3) || c2c(4, w) <= nc)) v += qsx(w) * T / dx(i);
      if (eaa && qsx(ea) < 0.0f && (act(ea, 3) || c2c(2, ea) <= nc)) v -= qsx(ea) * T / dx(i);
      if (sa && qsy(s) > 0.0f && (act(s, 3) || c2c(3, s) <= nc)) v += qsy(s) * T / dy(i);
      if (na && qsy(n) < 0.0f && (act(n, 3) || c2c(1, n) <= nc)) v -= qsy(n) * T / dy(i);
      dzb(i) = v;
    }
  }
  // 3. Inflow boundaries: the cell that receives a river keeps its bed over the interval.
  for (int k = 1; k <= x.nflux; ++k) {
    const exp_fluxdir_type& d = x.fluxdir(k);
    for (int j = 1; j <= d.nfaces; ++j) {
      const int m = d.faces(j);
      const float q = d.ydir ? e.qy(m) : e.qx(m);
      if (d.sgn == 1 && q > 0.0f && m <= nc) dzb(m) = 0.0f;
      if (d.sgn == -1 && q < 0.0f) dzb(m > nc ? e.ghostsrc(m - nc) : c2c(d.ydir ? 3 : 4, m)) = 0.0f;
    }
  }
  // 4.-5. The exchange of the concentration models with the bed.
  if (e.adeq_on) {
    const auto ad = std::as_const(tr.adsscell).view();
    ZEFRIN_OMP(omp parallel for schedule(static))
    for (int i = 1; i <= nc; ++i) dzb(i) += (ad(i).dep - ad(i).ero) * T;
  }
  if (e.calccohes) {
    const auto ch = std::as_const(l.cohescell).view();
    ZEFRIN_OMP(omp parallel for schedule(static))
    for (int i = 1; i <= nc; ++i) dzb(i) += (ch(i).dep - ch(i).ero) * T;
  }
}

void st_morphology() {
  exp_legacy_def_t& l = exp_legacy_def;
  exp_global_def_t& e = exp_global_def;
  exp_transport_def_t& tr = exp_transport_def;
  const exp_structures_def_t& st = exp_structures_def;
  geo_def_t& g = geo_def;
  const int nc = g.ncells, nd = g.ncellsD;
  auto dzb = l.dzbsum.view();
  // 1. A deposit in a rubble mound fills only its pores.
  if (st.structures && st.rubblemound)
    for (int j = 1; j <= st.nrm; ++j) dzb(st.rmcell(j)) = dzb(st.rmcell(j)) / st.rmpor(j);
  // 2.-3. Solids to bed level; the water column never below a tenth of the drying depth.
  const float factor = sed_def.scalemorph * l.bulk;
  const double floor01 = 0.1 * static_cast<double>(e.drydep);
  const float floorf = 0.1f * e.drydep;
  auto zb = g.zb.view();
  auto eta = e.etanew.view();
  const auto dx = std::as_const(g.dx).view();
  const auto dy = std::as_const(g.dy).view();
  // 5. The water volumes of the concentration models change by what the bed and the floor took or gave.
  // (Set from the level instead, a volume would also take the discharges since the last concentration
  // update, which that update adds again: with a morphology interval shorter than the sediment interval
  // the suspended load would not be conserved.)
  auto ad = tr.adsscell.view();
  auto ch = l.cohescell.view();
  const bool sus = e.adeq_on, coh = e.calccohes;
  ZEFRIN_OMP(omp parallel for schedule(static))
  for (int i = 1; i <= nc; ++i) {
    const float h0 = eta(i) - zb(i);
    zb(i) = zb(i) + dzb(i) * factor;
    dzb(i) = 0.0f;
    if (static_cast<double>(eta(i)) - static_cast<double>(zb(i)) <= floor01) eta(i) = zb(i) + floorf;
    const float dv = (eta(i) - zb(i) - h0) * dx(i) * dy(i);
    if (dv == 0.0f) continue;
    if (sus) ad(i).vol += dv;
    if (coh) ch(i).vol += static_cast<double>(dv);
  }
  // 4. The ghost cells' bed follows its cells.
  for (int j = 1; j <= nd - nc; ++j) zb(nc + j) = zb(e.ghostsrc(j));
}

}  // namespace zefrin
