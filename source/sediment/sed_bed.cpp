// The bed side of the sediment step: the bed change of one grain size, the hard-bottom limiter, the
// bed-slope diffusion term, the totals and extremes of the step, the concentrations rescaled to a new
// depth, the ghost-cell bed, and the dump of one cell.
#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "boundaries/bnd_def.h"
#include "flow/flow_def.h"
#include "flow/flow_pending_blocks.h"
#include "flow/flow_waves.h"
#include "geospatial/geo_def.h"
#include "interpolation/interp_def.h"
#include "main/zefrin_def.h"
#include "sediment/sed_card_values.h"
#include "sediment/sed_cols.h"
#include "sediment/sed_def.h"
#include "sediment/sed_step.h"
#include "steering/wave_flowgrid_def.h"
#include "utilities/diag_def.h"
#include "utilities/diag_lib.h"
#include "utilities/fortran_format.h"
#include "utilities/zefrin_omp.h"

namespace zefrin {

void bedchange() {
  sed_def_t& s = sed_def;
  const int nc = geo_def.ncells;
  const float F = s.scalemorph * zefrin_def.dtime / s.solid / s.rhosed;
  const float ws = s.wsfall(1);
  ZEFRIN_OMP(omp parallel for schedule(static))
  for (int i = 1; i <= nc; ++i)
    s.dzb(i) = (s.alphat(i) * ws * (s.Ctk(i, 1) - s.Ctkstar(i, 1)) + s.Sb(i, 1)) * F;
}

void check_hardbottom() {
  sed_def_t& s = sed_def;
  for (int j = 1; j <= s.nhardbot; ++j) {
    const int i = s.idhardbot(j);
    if (s.hardzb(i) > s.zb1(i) + s.dzb(i))
      for (int k = 1; k <= s.nsed; ++k) s.CtstarP(i, k) *= 0.7f;
  }
}

void bedslope() {
  sed_def_t& s = sed_def;
  flow_def_t& f = flow_def;
  const geo_def_t& g = geo_def;
  const bnd_def_t& b = bnd_def;
  const int nc = g.ncells;
  const auto acoef = table_of(f.acoef);
  const auto c2c = table_of(g.cell2cell);
  const auto f2f = table_of(g.face2face);
  const auto kxyface = table_of(g.kxyface);
  const auto dsxy = table_of(g.dsxy);
  const auto wface = table_of(std::as_const(interp_def.wface));
  const auto ncface = col_of(g.ncface), nxyface = col_of(g.nxyface);
  const auto iwet = col_of(std::as_const(f.iwet));
  const auto h = col_of(std::as_const(f.h)), uv = col_of(std::as_const(f.uv)), areap = col_of(g.areap);
  const auto zb1 = col_of(std::as_const(s.zb1));
  const float dcoeff = s.dcoeff;
  for (int ks = 1; ks <= s.nsed; ++ks) {
    const auto qbk = col_of(s.qbk, ks), sb = col_of(s.Sb, ks);
    const auto rsk = col_of(std::as_const(s.rsk), ks), ctk = col_of(std::as_const(s.Ctk), ks);
    ZEFRIN_OMP(omp parallel)
    {
      ZEFRIN_OMP(omp for schedule(static))
      for (int i = 1; i <= nc; ++i) qbk[i] = h[i] * uv[i] * (1.0f - rsk[i]) * ctk[i];
      // Both entries of a face are written by the cell that owns it.
      ZEFRIN_OMP(omp for schedule(static))
      for (int i = 1; i <= nc; ++i) {
        const float qi = qbk[i];
        const int wi = iwet[i];
        for (int j = 1; j <= nxyface[i]; ++j) {
          const int k = kxyface(j, i);
          const int nb = c2c(k, i);
          const float w = wface(k, i);
          const float qn = qbk[nb];
          const float qf = (qn > 1.0e-10f && qi > 1.0e-10f) ? 1.0f / (w / qn + (1.0f - w) / qi) : 0.0f;
          const float a = static_cast<float>(iwet[nb] * wi) * dsxy(k, i) * qf;
          acoef(k, i) = a;
          if (nb <= nc) acoef(f2f(k, i), nb) = a;
        }
      }
    }
    for (int st = 1; st <= b.nbndstr; ++st) {
      const bndstr_type& r = b.bndstr(st);
      for (int j = 1; j <= r.ncells; ++j) acoef(r.faces(j), r.cells(j)) = 0.0f;
    }
    for (int j = 1; j <= s.nhardbot; ++j) {
      const int c = s.idhardbot(j);
      if (s.hardzb(c) < g.zb(c)) continue;
      for (int k = 1; k <= g.ncface(c); ++k) {
        const int n = c2c(k, c);
        if (s.hardzb(n) >= g.zb(n) || g.zb(n) < g.zb(c)) {
          acoef(k, c) = 0.0f;
          if (n <= nc) acoef(f2f(k, c), n) = 0.0f;
        }
      }
    }
    ZEFRIN_OMP(omp parallel for schedule(static))
    for (int i = 1; i <= nc; ++i) {
      float sum = 0.0f;
      const float zi = zb1[i];
      for (int k = 1; k <= ncface[i]; ++k) sum += acoef(k, i) * (zb1[c2c(k, i)] - zi);
      sb[i] = dcoeff * sum / areap[i];
    }
  }
}

void sed_bedload() {
  sed_def_t& s = sed_def;
  const flow_def_t& f = flow_def;
  const int nc = geo_def.ncells;
  const auto h = col_of(std::as_const(f.h)), uv = col_of(std::as_const(f.uv));
  for (int ks = 1; ks <= s.nsed; ++ks) {
    const auto qbk = col_of(s.qbk, ks);
    const auto rsk = col_of(std::as_const(s.rsk), ks), ctk = col_of(std::as_const(s.Ctk), ks);
    ZEFRIN_OMP(omp parallel for schedule(static))
    for (int i = 1; i <= nc; ++i) qbk[i] = h[i] * uv[i] * (1.0f - rsk[i]) * ctk[i];
  }
}

void sed_total() {
  sed_def_t& s = sed_def;
  const flow_def_t& f = flow_def;
  const geo_def_t& g = geo_def;
  const int nc = g.ncells, n = s.nsed;
  const auto ctsum = col_of(s.Ct), ctstar = col_of(s.Ctstar), rs = col_of(s.rs), qtx = col_of(s.qtx), qty = col_of(s.qty);
  const auto ctk = table_of(std::as_const(s.Ctk)), ctkstar = table_of(std::as_const(s.Ctkstar));
  const auto rsk = table_of(std::as_const(s.rsk)), qbk = table_of(std::as_const(s.qbk));
  const auto dctkx = table_of(std::as_const(s.dCtkx)), dctky = table_of(std::as_const(s.dCtky));
  const auto h = col_of(std::as_const(f.h)), vis = col_of(std::as_const(f.vis)), u = col_of(std::as_const(f.u));
  const auto v = col_of(std::as_const(f.v));
  const auto iwet = col_of(std::as_const(f.iwet));
  const auto dzbx = col_of(g.dzbx), dzby = col_of(g.dzby);
  const float schmidt = s.schmidt, dcoeff = s.dcoeff;
  const bool waves = s.wavesedtrans;
  const wave_flowgrid_def_t& w = wave_flowgrid_def;
  // One pass: each cell writes only its own totals.
  ZEFRIN_OMP(omp parallel for schedule(static))
  for (int i = 1; i <= nc; ++i) {
    float ct = 0.0f, cs = 0.0f, rc = 0.0f, dx = 0.0f, dy = 0.0f, qb = 0.0f;
    for (int k = 1; k <= n; ++k) {
      ct += ctk(i, k);
      cs += ctkstar(i, k);
      rc += rsk(i, k) * ctk(i, k);
      dx += rsk(i, k) * dctkx(i, k);
      dy += rsk(i, k) * dctky(i, k);
      qb += qbk(i, k);
    }
    ctsum[i] = ct;
    ctstar[i] = cs;
    rs[i] = rc / std::max(ct, 1.0e-15f);
    const float K = h[i] * vis[i] / schmidt;
    float x = u[i] * h[i] * ct - K * dx - dcoeff * qb * dzbx[i];
    float y = v[i] * h[i] * ct - K * dy - dcoeff * qb * dzby[i];
    if (waves) {
      float q = 0.0f;
      for (int k = 1; k <= n; ++k) q += s.Qws(i, k);
      x += q * w.wunitx(i);
      y += q * w.wunity(i);
    }
    qtx[i] = x * static_cast<float>(iwet[i]);
    qty[i] = y * static_cast<float>(iwet[i]);
  }
}

namespace {

// The value of largest magnitude over the wet active cells, with its cell: the block-ordered maximum,
// so the lower cell wins a tie whatever the thread count; 0 at cell 1 when no wet cell exceeds 0.
template <class F>
std::pair<int, float> wet_extreme(F value) {
  const int nc = geo_def.ncells;
  const auto& iwet = flow_def.iwet;
  const int k = block_maxloc(1, nc, [&](int i) { return iwet(i) == 1 ? std::fabs(value(i)) : 0.0f; });
  if (k < 1 || iwet(k) != 1 || !(std::fabs(value(k)) > 0.0f)) return {1, 0.0f};
  return {k, value(k)};
}

int grid_id(int i) {
  const geo_def_t& g = geo_def;
  return g.nsimplecells > 0 && g.active2full.allocated() ? g.active2full(i) : i;
}

}  // namespace

void sed_step_stat() {
  const sed_def_t& s = sed_def;
  const auto ct = wet_extreme([&](int i) { return s.Ct(i); });
  const auto dz = wet_extreme([&](int i) { return s.dzb(i); });
  if (s.nsed < 2) return;
  const auto dp = wet_extreme([&](int i) {
    float best = 0.0f;
    for (int k = 1; k <= s.nsed; ++k) {
      const float d = s.pbk1(i, k) - s.pbk(i, k, 1);
      if (std::fabs(d) > std::fabs(best)) best = d;
    }
    return best;
  });
  diag_def.msg = "   Ct(" + ffmt::i(grid_id(ct.first), 6) + ")=" + ffmt::f(ct.second, 9, 5) + ", dzb(" +
                 ffmt::i(grid_id(dz.first), 6) + ")=" + ffmt::f(dz.second, 9, 5) + ", dpbk(" +
                 ffmt::i(grid_id(dp.first), 6) + ")=" + ffmt::f(dp.second, 9, 5);
}

void sed_concdepthchange() {
  sed_def_t& s = sed_def;
  flow_def_t& f = flow_def;
  const geo_def_t& g = geo_def;
  const int nc = g.ncells, n = s.nsed;
  const float hdry = f.hdry, gravinv = f.gravinv;
  ZEFRIN_OMP(omp parallel for schedule(static))
  for (int i = 1; i <= nc; ++i) {
    const float hold = f.h(i);
    const float hnew = std::max(hdry, f.p(i) * gravinv - g.zb(i));
    f.h(i) = hnew;
    if (hnew > 2.0f * hdry && hold > 2.0f * hdry)
      for (int k = 1; k <= n; ++k) s.Ctk(i, k) = s.Ctk(i, k) * hold / hnew;
  }
}

void bndzb() {
  sed_def_t& s = sed_def;
  geo_def_t& g = geo_def;
  const bnd_def_t& b = bnd_def;
  for (int st = 1; st <= b.nbndstr; ++st) {
    const bndstr_type& r = b.bndstr(st);
    for (int j = 1; j <= r.ncells; ++j) {
      const int i = r.cells(j), gh = g.cell2cell(r.faces(j), i);
      s.dzb(gh) = s.dzb(i);
      g.zb(gh) = g.zb(i);
    }
  }
}

void print_sedvar(int i, int ks) {
  const sed_def_t& s = sed_def;
  const flow_def_t& f = flow_def;
  const geo_def_t& g = geo_def;
  const bool fullmap = g.active2full.allocated() && i >= g.active2full.lbound() && i <= g.active2full.ubound();
  std::vector<std::string> out = {""};
  out.push_back(" id = " + std::to_string(fullmap ? g.active2full(i) : i) + " ks = " + std::to_string(ks));
  if (g.igridtype == 0 && g.icell.allocated())
    out.push_back("  Column = " + std::to_string(g.icell(i)) + "  Row = " + std::to_string(g.jcell(i)));
  auto line = [&](const char* label, float v) { out.push_back(std::string(" ") + label + " " + sed_cards_detail::free_text(v)); };
  line("Ctk1(i,ks) =", s.Ctk1(i, ks));
  line("Ctk(i,ks) =", s.Ctk(i, ks));
  line("Ctkstar(i,ks) =", s.Ctkstar(i, ks));
  line("CtstarP(i,ks) =", s.CtstarP(i, ks));
  line("pbk(i,ks,1) =", s.pbk(i, ks, 1));
  line("Sb(i,ks) =", s.Sb(i, ks));
  line("alphat(i) =", s.alphat(i));
  line("su(i) =", f.su(i));
  line("sp(i) =", f.sp(i));
  line("h(i) =", f.h(i));
  line("eta(i) =", f.eta(i));
  line("zb(i) =", g.zb(i));
  line("dzb(i) =", s.dzb(i));
  line("uv(i) =", f.uv(i));
  line("u(i) =", f.u(i));
  line("v(i) =", f.v(i));
  if (zefrin_def.noptset > 2 && waves_on_flow_grid()) {
    const wave_flowgrid_def_t& w = wave_flowgrid_def;
    line("Whgt(i) =", w.Whgt(i));
    line("Worb(i) ", w.Worb(i));
    line("Worbrep(i) =", w.Worbrep(i));
    line("Wang(i) =", w.waveangle(i));
    line("Wper(i) =", w.Wper(i));
    line("Wlen(i) =", w.Wlen(i));
  }
  diag_lib::diag_print_lines(out);
}

}  // namespace zefrin
