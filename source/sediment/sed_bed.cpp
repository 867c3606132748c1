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
#include "flow/flow_waves.h"
#include "geospatial/geo_def.h"
#include "interpolation/interp_def.h"
#include "main/zefrin_def.h"
#include "sediment/sed_card_values.h"
#include "sediment/sed_cell_parts.h"
#include "sediment/sed_cols.h"
#include "sediment/sed_def.h"
#include "sediment/sed_give.h"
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
  const float F = bedchange_factor();
  const float ws = s.wsfall(1);
  ZEFRIN_OMP(omp parallel for schedule(static))
  for (int i = 1; i <= nc; ++i)
    s.dzb(i) = bedchange_of(s.alphat(i), ws, s.Ctk(i, 1), s.Ctkstar(i, 1), s.Sb(i, 1) + s.settle(i, 1), F);
}

void sed_drying_settle() {
  sed_def_t& s = sed_def;
  const flow_def_t& f = flow_def;
  const int nc = geo_def.ncells, n = s.nsed;
  const bool two_level = f.ntsch == tsch_two_level;
  const float dt = zefrin_def.dtime;
  // What the storage of the step's concentration rows would have held over from the previous level.
  ZEFRIN_OMP(omp parallel for schedule(static))
  for (int i = 1; i <= nc; ++i) {
    const bool fell = f.iwet1(i) == 1 && f.iwet(i) == 0;
    for (int k = 1; k <= n; ++k) {
      float held = 0.0f;
      if (fell) {
        held = two_level ? f.h1(i) * s.Ctk1(i, k) / s.btk1(i, k)
                         : f.ctsch1 * f.h1(i) * s.Ctk1(i, k) / s.btk1(i, k) - f.ctsch2 * f.h2(i) * s.Ctk2(i, k) / s.btk2(i, k);
        held *= s.watershare(i) / dt;
      }
      s.settle(i, k) = held;
    }
  }
}

void check_hardbottom() {
  sed_def_t& s = sed_def;
  for (int j = 1; j <= s.nhardbot; ++j) {
    const int i = s.idhardbot(j);
    if (s.hardzb(i) > s.zb1(i) + s.dzb(i))
      for (int k = 1; k <= s.nsed; ++k) s.CtstarP(i, k) *= 0.7f;
  }
}

void bedslope() { bedslope(sed_def.Ctk); }

void bedslope(const array2<float>& exchanged) {
  sed_def_t& s = sed_def;
  const geo_def_t& g = geo_def;
  const int nc = g.ncells;
  std::vector<double> r;
  for (int ks = 1; ks <= s.nsed; ++ks) {
    const bedslope_parts bs(ks);
    ZEFRIN_OMP(omp parallel)
    {
      ZEFRIN_OMP(omp for schedule(static))
      for (int i = 1; i <= nc; ++i) bs.load(i);
      ZEFRIN_OMP(omp for schedule(static))
      for (int i = 1; i <= nc; ++i) bs.faces(i);
    }
    bs.cut();
    // Over a hard bottom a cell gives down the slope no more than its bed holds above it once the water
    // has taken its share (sediment/sed_give.h): the faces it gives through carry that share, both sides.
    const bool cut = s.nhardbot > 0 && sed_give_shares([&](int i, int m) { return bs.outflow(i, m); },
                                                       [&](int i) { return sed_face_room(i, ks, exchanged, 0.0); }, r);
    ZEFRIN_OMP(omp parallel for schedule(static))
    for (int i = 1; i <= nc; ++i) {
      if (!cut || sed_gives_whole(r, i)) {
        bs.source(i);
      } else {
        s.Sb(i, ks) = static_cast<float>(-sed_held_outflow([&](int c, int m) { return bs.outflow(c, m); }, r, i) /
                                         static_cast<double>(g.areap(i)));
      }
    }
  }
}

void sed_bedload() {
  const int nc = geo_def.ncells;
  for (int ks = 1; ks <= sed_def.nsed; ++ks) {
    const bedslope_parts bs(ks);
    ZEFRIN_OMP(omp parallel for schedule(static))
    for (int i = 1; i <= nc; ++i) bs.load(i);
  }
}

void sed_total() {
  const int nc = geo_def.ncells;
  // One pass: each cell writes only its own totals.
  const sed_total_cell total;
  ZEFRIN_OMP(omp parallel for schedule(static))
  for (int i = 1; i <= nc; ++i) total(i);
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
  // The line reports the sorting too; with one class there is none.
  if (s.nsed < 2) return;
  const auto ct = wet_extreme([&](int i) { return s.Ct(i); });
  const auto dz = wet_extreme([&](int i) { return s.dzb(i); });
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
      s.zbd(gh) = s.zbd(i);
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
  if (g.igridtype == gridtype_cart && g.icell.allocated())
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
  if (zefrin_def.noptset >= optset_inline_waves && waves_on_flow_grid()) {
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
