// The explicit solver's own sediment step on a telescoping grid, the twin of the Cartesian one
// (exp_legacy_step.cpp) on the face lists: the same formulas in every cell (Watanabe, Lund-KAMO, A-D,
// cohesive) from the centre velocities of the new face discharges, the same cut towards dry cells, bed-slope
// factor, avalanching, divergence and bed update, and the concentration models advanced by the same
// conservative update from the faces' mean discharges. Where a side has two faces, a cell's centre transport
// crosses each of them by its length: what a cell sends through a face is |q| times the face length times the
// interval, and the cell across receives the same volume, so the sediment moved across a refinement
// interface is the same on both sides. On a side of one face of the cell's own size the shares are exactly
// 1 and the operations those of the Cartesian step.
//
// Race reasoning as on the Cartesian grid: every pass writes only its own cell's entries (or its own face's),
// and a cell gathers what its neighbours give it from their transport, which the pass before wrote, in a
// fixed order of its slots, so the bits do not depend on the threads.
#include <algorithm>
#include <cmath>
#include <utility>

#include "boundaries/bnd_def.h"
#include "explicit/boundaries/exp_bndcond_def.h"
#include "explicit/exp_global_def.h"
#include "explicit/legacy/exp_legacy.h"
#include "explicit/legacy/exp_legacy_cells.h"
#include "explicit/legacy/exp_legacy_def.h"
#include "explicit/boundaries/exp_structures_def.h"
#include "explicit/exp_tel.h"
#include "explicit/telescoping/exp_tel_def.h"
#include "explicit/exp_tel_views.h"
#include "explicit/transport/exp_transport_def.h"
#include "flow/flow_def.h"
#include "geospatial/geo_def.h"
#include "output/out_def.h"
#include "sediment/sed_def.h"
#include "steering/wave_flowgrid_def.h"
#include "utilities/zefrin_omp.h"

namespace zefrin {

namespace {

using exp_legacy_cells::col;

// The state columns with the telescoping cell sizes, the cells' neighbour and face slots and the face
// lengths. Slots: 1, 2 north, 3, 4 east, 5, 6 south, 7, 8 west; an empty slot holds 0.
struct tel_cols : exp_legacy_cells::state_cols {
  col<const float> dx{std::as_const(exp_tel_def.dx)};
  col<const float> dy{std::as_const(exp_tel_def.dy)};
  view2<const int> nb = std::as_const(exp_tel_def.telcellid).view();
  view2<const int> tf = std::as_const(exp_tel_def.telfaceid).view();
  view1<const float> fxlen = std::as_const(exp_tel_def.fxlen).view();
  view1<const float> fylen = std::as_const(exp_tel_def.fylen).view();

  bool active(int j) const { return j >= 1 && j <= nc; }
  // Length of the face in slot s of cell i (0 for an empty slot).
  float len(int s, int i) const {
    const int f = tf(s, i);
    return s == 3 || s == 4 || s == 7 || s == 8 ? fxlen(f) : fylen(f);
  }
  // The share of the side of cell i that the face in slot s takes: 1 for a side of one face of the
  // cell's size.
  float share(int s, int i) const {
    return s == 3 || s == 4 || s == 7 || s == 8 ? fxlen(tf(s, i)) / dy(i) : fylen(tf(s, i)) / dx(i);
  }
  bool side_active(int i, int s1, int s2) const { return active(nb(s1, i)) || active(nb(s2, i)); }

  // The bed-slope factor of computed cell i on its transport (qx, qy).
  void slope_of(int i, double dc, float& qx, float& qy) const {
    if (!act3(i)) return;
    auto factor = [&](float& q, int s1, int s2, const col<const float>& size) {
      if (q == 0.0f) return;
      double s = 0.0;
      int n = 0;
      for (int sl : {s1, s2}) {
        const int j = nb(sl, i);
        if (!active(j)) continue;
        s += 2.0 * static_cast<double>(zb(i) - zb(j)) / static_cast<double>(size(j) + size(i));
        ++n;
      }
      if (n == 0) return;
      if (n == 2) s *= 0.5;
      q = static_cast<float>(1.0 + dc * s) * q;
    };
    const bool east = qx > 0.0f, north = qy > 0.0f;
    factor(qx, east ? 3 : 7, east ? 4 : 8, dx);
    factor(qy, north ? 1 : 5, north ? 2 : 6, dy);
  }

  // The change v of cell i less what it gives of its transport (qx, qy) over the interval T through the
  // faces of the sides it points to (the divergence's own part; divergence_of has the rule).
  float given(int i, float v, float T, float qx, float qy) const {
    const bool ai = act3(i);
    auto loss = [&](float q, int d1, int d2, int u1, int u2, const col<const float>& size) {
      if (q == 0.0f) return;
      const bool upa = side_active(i, u1, u2);
      for (int s : {d1, d2}) {
        if (tf(s, i) == 0) continue;
        const bool out = active(nb(s, i)) ? ai || upa : !ai && upa;
        if (out) v -= std::fabs(q) * share(s, i) * T / size(i);
      }
    };
    if (qx > 0.0f)
      loss(qx, 3, 4, 7, 8, dx);
    else
      loss(qx, 7, 8, 3, 4, dx);
    if (qy > 0.0f)
      loss(qy, 1, 2, 5, 6, dy);
    else
      loss(qy, 5, 6, 1, 2, dy);
    return v;
  }

  // The centre's unit discharges of active cell i from the face values fx, fy: the mean of the two faces
  // where each side has one, else the length-weighted mean of the cell's faces of that direction.
  void centre(const view1<const float>& fx, const view1<const float>& fy, int i, float& qu, float& qv) const {
    auto mean = [&](const view1<const float>& q, const view1<const float>& l, int a, int a2, int b, int b2) {
      if (tf(a2, i) == 0 && tf(b2, i) == 0) return 0.5f * (q(tf(b, i)) + q(tf(a, i)));
      float sq = 0.0f, sl = 0.0f;
      for (int s : {a, a2, b, b2}) {
        sq += q(tf(s, i)) * l(tf(s, i));
        sl += l(tf(s, i));
      }
      return sq / sl;
    };
    qu = mean(fx, fxlen, 3, 4, 7, 8);
    qv = mean(fy, fylen, 1, 2, 5, 6);
  }
};

using exp_legacy_cells::cell_waves;
using exp_legacy_cells::waves_at;

// Centre velocities from the new face discharges and levels; a small offset keeps the speed of a cell at
// rest above zero.
void velocities(const tel_cols& c) {
  const auto fx = std::as_const(exp_tel_def.fxqnew).view();
  const auto fy = std::as_const(exp_tel_def.fyqnew).view();
  ZEFRIN_OMP(omp parallel for schedule(static))
  for (int i = 1; i <= c.nc; ++i) {
    float qu = 0.0f, qv = 0.0f;
    c.centre(fx, fy, i, qu, qv);
    const float h = c.eta(i) - c.zb(i);
    c.vc(i) = qv / h;
    c.uc(i) = (qu + 1e-10f) / h;
  }
}

void watanabe(const tel_cols& c) {
  const exp_watanabe_consts k = exp_watanabe_run_consts();
  const float d = exp_legacy_def.d50;
  const exp_watanabe_grain gr(k, d);
  const auto fx = std::as_const(exp_tel_def.fxqnew).view();
  const auto fy = std::as_const(exp_tel_def.fyqnew).view();
  ZEFRIN_OMP(omp parallel for schedule(static))
  for (int i = 1; i <= c.nc; ++i) {
    float qu = 0.0f, qv = 0.0f;
    c.centre(fx, fy, i, qu, qv);
    const float nu = qu + 1e-10f, nv = qv, h = c.eta(i) - c.zb(i);
    const cell_waves w = waves_at(i);
    if (exp_watanabe_below(k, gr, nu, nv, h, w.H, w.T, w.L))
      exp_watanabe_zero(k, nu, nv, c.qsx(i), c.qsy(i));
    else
      exp_watanabe_k(k, nu / h, nv / h, h, d, w.H, w.T, w.L, c.qsx(i), c.qsy(i));
  }
}

// Transport into a dry neighbour is cut (any dry cell across the side it points to).
void wet_dry(const tel_cols& c) {
  auto dry = [&](int i, int s1, int s2) {
    const int a = c.nb(s1, i), b = c.nb(s2, i);
    return (a != 0 && c.iwet(a) == 0) || (b != 0 && c.iwet(b) == 0);
  };
  ZEFRIN_OMP(omp parallel for schedule(static))
  for (int i = 1; i <= c.nc; ++i) {
    if (c.qsx(i) > 0.0f ? dry(i, 3, 4) : dry(i, 7, 8)) c.qsx(i) = 0.0f;
    if (c.qsy(i) > 0.0f ? dry(i, 1, 2) : dry(i, 5, 6)) c.qsy(i) = 0.0f;
  }
}

// Avalanching: across every face whose slope passes the angle of repose the higher cell's transport gains
// the excess (capped at the rate) down towards the lower, by the face's share of the higher cell's side.
// Each cell adds its own part (towards its north and east neighbours) first and then the part it takes as
// the higher cell of its south and west faces; a ghost across the face gives nothing.
void avalanche(const tel_cols& c) {
  const float rep = exp_legacy_def.tanrepose, rate = exp_global_def.avalrate;
  ZEFRIN_OMP(omp parallel for schedule(static))
  for (int i = 1; i <= c.nc; ++i) {
    const bool wi = c.iwet(i) == 1;
    auto own = [&](int s, float& q, const col<const float>& size) {
      const int j = c.nb(s, i);
      if (j == 0 || !(c.iwet(j) == 1 || wi)) return;
      const float sl = 2.0f * (c.zb(i) - c.zb(j)) / (size(i) + size(j));
      if (sl > rep) q += std::min(sl - rep, rate) * c.share(s, i);
    };
    auto taken = [&](int s, float& q, const col<const float>& size) {
      const int j = c.nb(s, i);
      if (!c.active(j) || !(wi || c.iwet(j) == 1)) return;
      const float sl = 2.0f * (c.zb(j) - c.zb(i)) / (size(j) + size(i));
      if (sl < -rep) q += std::max(rep + sl, -rate) * c.share(s, i);
    };
    float qy = c.qsy(i), qx = c.qsx(i);
    own(1, qy, c.dy);
    own(2, qy, c.dy);
    own(3, qx, c.dx);
    own(4, qx, c.dx);
    taken(5, qy, c.dy);
    taken(6, qy, c.dy);
    taken(7, qx, c.dx);
    taken(8, qx, c.dx);
    c.qsy(i) = qy;
    c.qsx(i) = qx;
  }
}

// Bed-slope factor of a computed cell: downhill transport grows, uphill shrinks; with two active cells
// across the side, their mean slope.
void bed_slope(const tel_cols& c) {
  const double dc = exp_global_def.dcoeffd;
  ZEFRIN_OMP(omp parallel for schedule(static))
  for (int i = 1; i <= c.nc; ++i) c.slope_of(i, dc, c.qsx(i), c.qsy(i));
}

// Bed change of the transport over the interval T, the Cartesian rule face by face: a cell's transport
// leaves through the faces of the side it points to when the cell across is active and the cell is computed
// or has an active cell upstream; a boundary cell (level imposed) with a ghost across and an active cell
// upstream loses it out of the domain; nothing comes in from a ghost. The cell adds its own loss, then what
// its west, east, south and north neighbours send it, deciding for them as they decide for themselves.
float divergence_of(const tel_cols& c, int i, float v, float T) {
  v = c.given(i, v, T, c.qsx(i), c.qsy(i));
  // From the neighbour in slot s, whose transport q points at this cell from its side (u1, u2) upstream.
  auto gain = [&](int s, bool from_low, int u1, int u2, bool ydir, const col<const float>& size) {
    const int j = c.nb(s, i);
    if (!c.active(j)) return;
    const float q = ydir ? c.qsy(j) : c.qsx(j);
    if (!(from_low ? q > 0.0f : q < 0.0f)) return;
    if (!(c.act3(j) || c.side_active(j, u1, u2))) return;
    if (from_low)
      v += q * c.share(s, i) * T / size(i);
    else
      v -= q * c.share(s, i) * T / size(i);
  };
  gain(7, true, 7, 8, false, c.dx);
  gain(8, true, 7, 8, false, c.dx);
  gain(3, false, 3, 4, false, c.dx);
  gain(4, false, 3, 4, false, c.dx);
  gain(5, true, 5, 6, true, c.dy);
  gain(6, true, 5, 6, true, c.dy);
  gain(1, false, 1, 2, true, c.dy);
  gain(2, false, 1, 2, true, c.dy);
  return v;
}

// The hard bottom: a listed cell gives none of its transport, or of its bed load and pickup (A-D), in an
// interval that could take its bed below it (exp_legacy_cells::hard_floor); each reads and writes its own.
void hardbottom(const tel_cols& c) {
  const exp_legacy_cells::hard_floor hf;
  if (!hf.on) return;
  const float T = exp_transport_def.dtsedacc;
  const double dc = exp_global_def.dcoeffd;
  const bool ad = exp_global_def.adeq_on;
  ZEFRIN_OMP(omp parallel for schedule(static))
  for (int i = 1; i <= c.nc; ++i) {
    if (!sed_has_hard(i)) continue;
    if (ad)
      hf.suspended(c, i, T, dc);
    else
      hf.transport(c, i, T, dc);
  }
}

// The active cell of each flux-string face that receives a river: it keeps its bed over the interval.
void keep_inflow_beds(const tel_cols& c) {
  const exp_bndcond_def_t& x = exp_bndcond_def;
  const exp_tel_def_t& t = exp_tel_def;
  for (int k = 1; k <= x.nflux; ++k) {
    const exp_fluxdir_type& d = x.fluxdir(k);
    for (int j = 1; j <= d.nfaces; ++j) {
      const int f = d.faces(j);
      const float q = d.ydir ? t.fyq(f) : t.fxq(f);
      if (!((d.sgn == 1 && q > 0.0f) || (d.sgn == -1 && q < 0.0f))) continue;
      const auto& fc = d.ydir ? t.fycells : t.fxcells;
      const int a = fc(1, f);
      c.dzb(c.active(a) ? a : fc(2, f)) = 0.0f;
    }
  }
}

// The ghost across each flux-string face (the cell whose concentration stands for the string), and the
// active cell inside it.
void string_face_cells(int f, bool ydir, int& ghost, int& inside) {
  const exp_tel_def_t& t = exp_tel_def;
  const auto& fc = ydir ? t.fycells : t.fxcells;
  const int a = fc(1, f), b = fc(2, f);
  ghost = a > geo_def.ncells ? a : b;
  inside = ghost == a ? b : a;
}

// The face sums become mean discharges over the interval T.
void mean_face_discharges(float T) {
  exp_tel_def_t& t = exp_tel_def;
  const auto fx = t.fxqsed.view();
  const auto fy = t.fyqsed.view();
  const int nx = t.nfacex, ny = t.nfacey;
  ZEFRIN_OMP(omp parallel)
  {
    ZEFRIN_OMP(omp for schedule(static) nowait)
    for (int f = 1; f <= nx; ++f) fx(f) /= T;
    ZEFRIN_OMP(omp for schedule(static))
    for (int f = 1; f <= ny; ++f) fy(f) /= T;
  }
}

// The conservative update of a concentration model over the interval T from the mean face discharges:
// every face's advective flux from its upwind cell, less the diffusion with the mean coefficient of its two
// cells over their mean (old) depth where both are active and one is computed; then every computed cell's
// content in its stored volume plus the net flux, into its new volume. A cell whose level is imposed takes
// fixed(conc). The face sums back to 0.
template <class Rec, class Fixed>
void conservative_update(const tel_cols& c, array1<Rec>& records, float T, Fixed fixed) {
  using vol_t = decltype(Rec{}.vol);
  exp_tel_def_t& t = exp_tel_def;
  const exp_tel_views w;
  const col<Rec> r{records};
  const auto fxs = std::as_const(t.fxqsed).view();
  const auto fys = std::as_const(t.fyqsed).view();
  const auto fxc = std::as_const(t.fxcells).view();
  const auto fyc = std::as_const(t.fycells).view();
  const auto fxt = t.fxtrans.view();
  const auto fyt = t.fytrans.view();
  const col<const float> eta{std::as_const(flow_def.eta)};
  auto flux = [&](float q, int a, int b, float len, const col<const float>& size) {
    // a east (north) of the face, b west (south)
    float fl = q * r(q > 0.0f ? b : a).conc * len;
    if (c.active(a) && c.active(b) && (c.act3(a) || c.act3(b))) {
      const float ha = eta(a) - c.zb(a);
      fl -= (r(a).conc - r(b).conc) * 0.5f * (r(a).diff + r(b).diff) * 0.5f * (ha + eta(b) - c.zb(b)) * len /
            (0.5f * (size(a) + size(b)));
    }
    return fl;
  };
  ZEFRIN_OMP(omp parallel)
  {
    ZEFRIN_OMP(omp for schedule(static) nowait)
    for (int f = 1; f <= w.nx; ++f) fxt(f) = flux(fxs(f), fxc(1, f), fxc(2, f), w.fxlen(f), c.dx);
    ZEFRIN_OMP(omp for schedule(static))
    for (int f = 1; f <= w.ny; ++f) fyt(f) = flux(fys(f), fyc(1, f), fyc(2, f), w.fylen(f), c.dy);
    ZEFRIN_OMP(omp for schedule(static))
    for (int i = 1; i <= c.nc; ++i) {
      Rec& x = r(i);
      if (!c.act3(i)) {
        x.conc = fixed(x.conc);
        continue;
      }
      const vol_t vol = static_cast<vol_t>(c.eta(i) - c.zb(i)) * static_cast<vol_t>(c.dx(i)) * static_cast<vol_t>(c.dy(i));
      const double net = static_cast<double>(w.net(i, fxt, fyt)) * static_cast<double>(T);
      x.concnew = static_cast<float>((static_cast<double>(x.conc) * static_cast<double>(x.vol) + net) / static_cast<double>(vol));
      x.vol = vol;
      x.conc = x.concnew;
    }
  }
  t.fxqsed.fill(0.0f);
  t.fyqsed.fill(0.0f);
}

// A-D: the exchange with the bed, the boundaries (the ghost of a flux string holds the concentration
// inside it; water entering through a water-level string brings the concentration of the next cell in),
// then the conservative update.
void adss_conc(const tel_cols& c) {
  exp_transport_def_t& tr = exp_transport_def;
  const exp_bndcond_def_t& x = exp_bndcond_def;
  const bnd_def_t& b = bnd_def;
  const exp_tel_def_t& t = exp_tel_def;
  const float T = tr.dtsedacc;
  const auto ad = c.ad;
  // The exchange is taken from the water the concentration refers to (the stored volume).
  ZEFRIN_OMP(omp parallel for schedule(static))
  for (int i = 1; i <= c.nc; ++i) ad(i).conc -= (ad(i).dep - ad(i).ero) * T * c.dx(i) * c.dy(i) / ad(i).vol;
  mean_face_discharges(T);
  for (int k = 1; k <= x.nflux; ++k) {
    const exp_fluxdir_type& d = x.fluxdir(k);
    for (int j = 1; j <= d.nfaces; ++j) {
      int g = 0, in = 0;
      string_face_cells(d.faces(j), d.ydir, g, in);
      ad(g).conc = ad(in).conc;
    }
  }
  const auto fxq = std::as_const(t.fxq).view();
  const auto fyq = std::as_const(t.fyq).view();
  for (int m = 1; m <= b.nsinglewse; ++m) {
    const auto& str = b.singlewsebnd(m);
    for (int k = 1; k <= str.ncells; ++k) {
      const int v = str.cells(k);
      const float sx = fxq(c.tf(7, v)) + fxq(c.tf(8, v)) + fxq(c.tf(3, v)) + fxq(c.tf(4, v));
      const float sy = fyq(c.tf(5, v)) + fyq(c.tf(6, v)) + fyq(c.tf(1, v)) + fyq(c.tf(2, v));
      const int n = c.nb(1, v), ea = c.nb(3, v), s = c.nb(5, v), w = c.nb(7, v);
      if (sx > 0.0f && w > c.nc && ea != 0) ad(v).conc = ad(ea).conc;
      if (sx <= 0.0f && ea > c.nc && w != 0) ad(v).conc = ad(w).conc;
      if (sy > 0.0f && s > c.nc && n != 0) ad(v).conc = ad(n).conc;
      if (sy <= 0.0f && n > c.nc && s != 0) ad(v).conc = ad(s).conc;
    }
  }
  conservative_update(c, tr.adsscell, T, [](float v) { return v; });
}

// Concentration, total transport (bed load plus the suspended load carried by the current discharges) and
// the suspended fraction, as output reads them (A-D).
void adss_for_output(const tel_cols& c) {
  sed_def_t& s = sed_def;
  const float rhosed = s.rhosed;
  const int nd = geo_def.ncellsD;
  for (int i = 1; i <= nd; ++i) s.Ct(i) = exp_transport_def.adsscell(i).conc * rhosed;
  const bool frac = out_def.out_fracsusp;
  const auto fx = std::as_const(exp_tel_def.fxq).view();
  const auto fy = std::as_const(exp_tel_def.fyq).view();
  ZEFRIN_OMP(omp parallel for schedule(static))
  for (int i = 1; i <= c.nc; ++i) {
    float qu = 0.0f, qv = 0.0f;
    c.centre(fx, fy, i, qu, qv);
    const float sx = qu * s.Ct(i), sy = qv * s.Ct(i);
    s.qtx(i) = c.qsx(i) * rhosed + sx;
    s.qty(i) = c.qsy(i) * rhosed + sy;
    if (frac) s.rs(i) = std::sqrt(sx * sx + sy * sy) / std::max(std::sqrt(s.qtx(i) * s.qtx(i) + s.qty(i) * s.qty(i)), 1e-15f);
  }
}

// The cohesive interval: the boundary file's concentrations at the strings' ghosts, the beds inflow keeps,
// every cell's stress, erosion or deposition and diffusion with the exchange over the interval (blocks of
// cells through the Cartesian kernel; no erosion where it could take the bed below its hard bottom), the
// conservative update with the level-string cells at the fixed value, the exchange into the bed change
// and, when due and no rubble mound divides a deposit first, the bed update. Returns whether the bed was
// updated.
bool cohes_interval(const tel_cols& c, bool bed) {
  exp_legacy_def_t& l = exp_legacy_def;
  exp_transport_def_t& tr = exp_transport_def;
  const exp_structures_def_t& st = exp_structures_def;
  const exp_cohes_consts k = exp_cohes_run_consts();
  const float T = tr.dtsedacc;
  mean_face_discharges(T);
  if (tr.cohflowbc) update_cohes_flow_bc();
  keep_inflow_beds(c);
  bed = bed && !(st.structures && st.rubblemound && st.nrm > 0);
  const wave_flowgrid_def_t& wv = wave_flowgrid_def;
  const auto fx = std::as_const(exp_tel_def.fxqnew).view();
  const auto fy = std::as_const(exp_tel_def.fyqnew).view();
  const auto ch = c.ch;
  const exp_legacy_cells::hard_floor hf;
  const int nblocks = (c.nc + exp_cohes_block::cap - 1) / exp_cohes_block::cap;
  ZEFRIN_OMP(omp parallel for schedule(static))
  for (int bk = 0; bk < nblocks; ++bk) {
    exp_cohes_block b;
    const int i0 = 1 + bk * exp_cohes_block::cap;
    const int n = std::min(exp_cohes_block::cap, c.nc - i0 + 1);
    b.n = n;
    for (int q = 0; q < n; ++q) {
      const int i = i0 + q;
      b.h[q] = c.eta(i) - c.zb(i);
      c.centre(fx, fy, i, b.qu[q], b.qv[q]);
      b.conc[q] = ch(i).conc;
      b.tce[q] = ch(i).tce;
      b.tcd[q] = ch(i).tcd;
      b.rx[q] = c.dx(i) * c.dy(i) / static_cast<float>(ch(i).vol);
      if (k.waves) {
        b.H[q] = wv.Whgt(i);
        b.T[q] = wv.Wper(i);
        b.L[q] = wv.Wlen(i);
      }
    }
    exp_cohesive_block(k, b, T);
    for (int q = 0; q < n; ++q) {
      cohes_type& r = ch(i0 + q);
      if (hf.on) hf.cohesive(i0 + q, c.dzb(i0 + q), r.conc, b.rx[q], T, b.ero[q], b.dep[q], b.conc[q]);
      r.taub = b.taub[q];
      r.ero = b.ero[q];
      r.dep = b.dep[q];
      r.diff = b.diff[q];
      r.conc = b.conc[q];
    }
  }
  const float wsebc = tr.cohes_wsebc;
  conservative_update(c, l.cohescell, T, [wsebc](float) { return wsebc; });
  const exp_legacy_cells::morph mo;
  ZEFRIN_OMP(omp parallel for schedule(static))
  for (int i = 1; i <= c.nc; ++i) {
    const float v = c.dzb(i) + (ch(i).dep - ch(i).ero) * T;
    if (bed)
      mo.apply_change(c, i, v);
    else
      c.dzb(i) = v;
  }
  if (bed) exp_ghost_beds_tel();
  return bed;
}

// The bed: a deposit in a rubble mound fills only its pores; solids to bed level with the floor of the
// water column and the volumes of the concentration models; the ghosts' bed after their cells.
void morphology(const tel_cols& c) {
  const exp_structures_def_t& st = exp_structures_def;
  if (st.structures && st.rubblemound)
    for (int j = 1; j <= st.nrm; ++j) c.dzb(st.rmcell(j)) = c.dzb(st.rmcell(j)) / st.rmpor(j);
  const exp_legacy_cells::morph mo;
  ZEFRIN_OMP(omp parallel for schedule(static))
  for (int i = 1; i <= c.nc; ++i) mo.apply(c, i);
  exp_ghost_beds_tel();
}

}  // namespace

void initialize_legacy_transport_tel() {
  const exp_global_def_t& e = exp_global_def;
  exp_tel_def_t& t = exp_tel_def;
  initialize_legacy_transport(t.dx, t.dy, [](int f, bool ydir) {
    int g = 0, in = 0;
    string_face_cells(f, ydir, g, in);
    return g;
  });
  // The concentration models sum the face discharges as the sediment library does.
  if ((e.adeq_on || e.calccohes) && !t.fxqsed.allocated()) {
    t.fxqsed.allocate(t.nfacex);
    t.fyqsed.allocate(t.nfacey);
  }
  if (t.fxqsed.allocated()) {
    t.fxqsed.fill(0.0f);
    t.fyqsed.fill(0.0f);
  }
}

void update_sedtrans_tel() {
  const exp_global_def_t& e = exp_global_def;
  if (!e.legacysed) return;
  exp_transport_def_t& tr = exp_transport_def;
  exp_legacy_def_t& l = exp_legacy_def;
  exp_tel_def_t& t = exp_tel_def;
  const float dt = e.dt;
  if (e.adeq_on || e.calccohes) {
    const auto fx = std::as_const(t.fxqnew).view();
    const auto fy = std::as_const(t.fyqnew).view();
    const auto sx = t.fxqsed.view();
    const auto sy = t.fyqsed.view();
    const int nx = t.nfacex, ny = t.nfacey;
    ZEFRIN_OMP(omp parallel)
    {
      ZEFRIN_OMP(omp for schedule(static) nowait)
      for (int f = 1; f <= nx; ++f) sx(f) += fx(f) * dt;
      ZEFRIN_OMP(omp for schedule(static))
      for (int f = 1; f <= ny; ++f) sy(f) += fy(f) * dt;
    }
  }
  tr.dtsedacc += dt;
  const bool sed = tr.dtsedacc >= e.dtsed;
  l.dtmorphacc += dt;
  const bool bed = l.dtmorphacc >= e.dtmorph;
  const tel_cols c;
  bool bed_done = false;
  if (sed) {
    if (e.calccohes) {
      bed_done = cohes_interval(c, bed);
    } else {
      if (e.watanabe_on) {
        watanabe(c);
      } else {
        velocities(c);
        if (e.lundkamo_on) {
          st_lundkamo_cells();
        } else {
          st_adeq_cells();
          const auto pair = std::as_const(t.ghostpair).view();
          for (int k = 1; k <= t.nghostpair; ++k) c.ad(pair(2, k)).diff = c.ad(pair(1, k)).diff;
        }
      }
      wet_dry(c);
      if (sed_def.aval) avalanche(c);
      hardbottom(c);
      if (e.adeq_on) {
        adss_conc(c);
        adss_for_output(c);
      } else {
        sed_def_t& s = sed_def;
        for (int i = 1; i <= geo_def.ncellsD; ++i) {
          s.qtx(i) = l.qsedx(i);
          s.qty(i) = l.qsedy(i);
        }
      }
      bed_slope(c);
      const float T = tr.dtsedacc;
      ZEFRIN_OMP(omp parallel for schedule(static))
      for (int i = 1; i <= c.nc; ++i) c.dzb(i) = divergence_of(c, i, c.dzb(i), T);
      keep_inflow_beds(c);
      if (e.adeq_on) {
        ZEFRIN_OMP(omp parallel for schedule(static))
        for (int i = 1; i <= c.nc; ++i) c.dzb(i) += (c.ad(i).dep - c.ad(i).ero) * T;
      }
    }
    tr.dtsedacc = 0.0f;
  }
  if (bed) {
    if (!bed_done) morphology(c);
    l.dtmorphacc = 0.0f;
  }
}

}  // namespace zefrin
