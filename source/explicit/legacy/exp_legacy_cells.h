// The per-cell pieces of the explicit solver's own sediment step, so that a pass over the cells can do
// several of them while the cell's data are at hand: the centre velocity, the wet/dry cut, the bed-slope
// factor, the divergence of the transport into the bed change and the bed update. Each piece reads and
// writes what the routine that runs it alone would, in the same order, so a fused pass gives the same bits.
// One struct of views per call, taken from the module data; the pieces are forced inline, so that the
// views stay in registers through a loop.
#pragma once

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <type_traits>
#include <utility>

#include "explicit/exp_global_def.h"
#include "explicit/legacy/exp_legacy_def.h"
#include "explicit/transport/exp_transport_def.h"
#include "flow/flow_def.h"
#include "geospatial/geo_def.h"
#include "sediment/sed_bedlevel.h"
#include "sediment/sed_cols.h"
#include "sediment/sed_def.h"
#include "sediment/sed_give.h"
#include "steering/wave_flowgrid_def.h"
#include "utilities/arrays.h"
#include "utilities/zefrin_omp.h"

namespace zefrin::exp_legacy_cells {

[[noreturn]] inline void out_of_column(const char* what, int i, int lb, int ub) {
  std::fprintf(stderr, "ERROR: index %d outside %d..%d of a %s of the legacy sediment step\n", i, lb, ub, what);
  std::abort();
}

// A per-cell column for the hot passes (one pointer per array: in these passes a view's offset and stride
// reloaded at every access were more than half the instructions).
template <class T>
using col = cell_col<T>;

// The four neighbours of each cell of a Cartesian grid, cell2cell(k, i): k = 1..4 north, east, south, west.
struct neighbours {
  const int* p = nullptr;
  int n = 0;
  explicit neighbours(const array2<int>& a) {
    if (!a.allocated()) return;
    if (a.lbound(1) != 1 || a.ubound(1) != 4 || a.lbound(2) != 1) out_of_column("neighbour table", a.ubound(1), 1, 4);
    p = &a(1, 1);
    n = a.ubound(2);
  }
  [[gnu::always_inline]] int operator()(int k, int i) const {
#ifdef ZEFRIN_BOUNDS_CHECK
    if (i < 1 || i > n || k < 1 || k > 4) out_of_column("neighbour table", i, 1, n);
#endif
    return p[(k - 1) + 4 * (i - 1)];
  }
};

// The wave inputs of a cell when the inline wave model runs, else zeros.
struct cell_waves {
  float H = 0.0f, T = 0.0f, L = 0.0f, diss = 0.0f, angle = 0.0f;
};
[[gnu::always_inline]] inline cell_waves waves_at(int i) {
  cell_waves w;
  if (!exp_global_def.wavesinline) return w;
  const wave_flowgrid_def_t& v = wave_flowgrid_def;
  w.H = v.Whgt(i);
  w.T = v.Wper(i);
  w.L = v.Wlen(i);
  w.diss = v.wavediss(i);
  w.angle = v.waveangle(i);
  return w;
}

// The columns of the step's state that both grids' passes read and write (cell i at (i)); each grid adds
// its cell sizes and its neighbours.
struct state_cols {
  int nc = geo_def.ncells;
  col<const bool> act3{std::as_const(exp_global_def.activity), 3};  // the level is computed
  col<const int> iwet{std::as_const(flow_def.iwet)};
  col<float> zb{geo_def.zb};
  col<float> eta{exp_global_def.etanew};
  col<float> uc{exp_global_def.ucnew};
  col<float> vc{exp_global_def.vcnew};
  col<float> qsx{exp_legacy_def.qsedx};
  col<float> qsy{exp_legacy_def.qsedy};
  col<float> dzb{exp_legacy_def.dzbsum};
  col<double> zbd{exp_legacy_def.zbd};
  col<adss_type> ad{exp_transport_def.adsscell};
  col<cohes_type> ch{exp_legacy_def.cohescell};
};

// The state columns with the Cartesian cell sizes, neighbours and new face discharges.
struct cells : state_cols {
  neighbours c2c{geo_def.cell2cell};
  col<const float> dx{std::as_const(geo_def.dx)};
  col<const float> dy{std::as_const(geo_def.dy)};
  col<const float> qxn{std::as_const(exp_global_def.qxnew)};
  col<const float> qyn{std::as_const(exp_global_def.qynew)};

  // Centre velocity from the new face discharges; a small offset keeps the speed of a cell at rest above
  // zero.
  [[gnu::always_inline]] void velocity(int i) const {
    const float h = eta(i) - zb(i);
    vc(i) = ((qyn(i) + qyn(c2c(1, i))) * 0.5f) / h;
    uc(i) = ((qxn(i) + qxn(c2c(2, i))) * 0.5f + 1e-10f) / h;
  }

  // Transport into a dry neighbour is cut.
  [[gnu::always_inline]] void wet_dry(int i) const {
    if (qsx(i) > 0.0f ? iwet(c2c(2, i)) == 0 : iwet(c2c(4, i)) == 0) qsx(i) = 0.0f;
    if (qsy(i) > 0.0f ? iwet(c2c(1, i)) == 0 : iwet(c2c(3, i)) == 0) qsy(i) = 0.0f;
  }

  // Bed-slope factor of a computed cell: downhill transport grows, uphill shrinks. No transport, nothing
  // to scale (most cells of a run lie below the threshold).
  [[gnu::always_inline]] void slope(int i, double dc) const { slope_of(i, dc, qsx(i), qsy(i)); }
  // The same on the cell's transport (qx, qy) in hand.
  [[gnu::always_inline]] void slope_of(int i, double dc, float& qx, float& qy) const {
    if (!act3(i)) return;
    const int nx = qx > 0.0f ? c2c(2, i) : c2c(4, i);
    if (nx <= nc && qx != 0.0f) {
      const double s = 2.0 * static_cast<double>(zb(i) - zb(nx)) / static_cast<double>(dx(nx) + dx(i));
      qx = static_cast<float>(1.0 + dc * s) * qx;
    }
    const int ny = qy > 0.0f ? c2c(1, i) : c2c(3, i);
    if (ny <= nc && qy != 0.0f) {
      const double s = 2.0 * static_cast<double>(zb(i) - zb(ny)) / static_cast<double>(dy(ny) + dy(i));
      qy = static_cast<float>(1.0 + dc * s) * qy;
    }
  }

  // Bed change of the transport over the interval T. A cell's transport goes to its neighbour downstream
  // when that one is active and the cell is computed or has an active cell upstream too; a boundary cell
  // (level imposed) with a ghost downstream and an active cell upstream loses it out of the domain;
  // sediment never comes in from a ghost. The cell adds its own loss or gain and what its active neighbours
  // give it, deciding for them from their transport as they decide for themselves, in a fixed order: it
  // reads its neighbours' transport and writes only its own bed change.
  [[gnu::always_inline]] float divergence(int i, float T) const {
    const float v = divergence_of(i, dzb(i), T);
    dzb(i) = v;
    return v;
  }
  // The bed change v of the cell after the divergence, from the change held before it, not stored.
  [[gnu::always_inline]] float divergence_of(int i, float v, float T) const {
    const int n = c2c(1, i), ea = c2c(2, i), s = c2c(3, i), w = c2c(4, i);
    const bool na = n <= nc, eaa = ea <= nc, sa = s <= nc, wa = w <= nc;
    v = given(i, v, T, qsx(i), qsy(i));
    if (wa && qsx(w) > 0.0f && (act3(w) || c2c(4, w) <= nc)) v += qsx(w) * T / dx(i);
    if (eaa && qsx(ea) < 0.0f && (act3(ea) || c2c(2, ea) <= nc)) v -= qsx(ea) * T / dx(i);
    if (sa && qsy(s) > 0.0f && (act3(s) || c2c(3, s) <= nc)) v += qsy(s) * T / dy(i);
    if (na && qsy(n) < 0.0f && (act3(n) || c2c(1, n) <= nc)) v -= qsy(n) * T / dy(i);
    return v;
  }

  // The change v less what the cell gives of its transport (qx, qy) over the interval T: the divergence's
  // own part, before what its neighbours give it.
  [[gnu::always_inline]] float given(int i, float v, float T, float qx, float qy) const {
    const int n = c2c(1, i), ea = c2c(2, i), s = c2c(3, i), w = c2c(4, i);
    const bool na = n <= nc, eaa = ea <= nc, sa = s <= nc, wa = w <= nc, ai = act3(i);
    const bool outx = qx > 0.0f ? (eaa ? ai || wa : !ai && wa) : (wa ? ai || eaa : !ai && eaa);
    const bool outy = qy > 0.0f ? (na ? ai || sa : !ai && sa) : (sa ? ai || na : !ai && na);
    if (qx != 0.0f && outx) v -= std::fabs(qx) * T / dx(i);
    if (qy != 0.0f && outy) v -= std::fabs(qy) * T / dy(i);
    return v;
  }

  // The exchange of the advection-diffusion concentration model with the bed over the interval T (the
  // cohesive model's is taken in its own interval pass).
  [[gnu::always_inline]] void exchange_ad(int i, float T) const { dzb(i) += (ad(i).dep - ad(i).ero) * T; }
};

// The bed update of one cell: solids to bed level, the water column never below a tenth of the drying
// depth, and the water volumes of the concentration models changed by what the bed and the floor took or
// gave. (Set from the level instead, a volume would also take the discharges since the last concentration
// update, which that update adds again: with a morphology interval shorter than the sediment interval the
// suspended load would not be conserved.)
struct morph {
  float factor = sed_def.scalemorph * exp_legacy_def.bulk;
  double floor01 = 0.1 * static_cast<double>(exp_global_def.drydep);
  float floorf = 0.1f * exp_global_def.drydep;
  bool sus = exp_global_def.adeq_on, coh = exp_global_def.calccohes;

  // C: the columns of cells (or of the telescoping grid's twin): zb, eta, zbd, dzb, dx, dy, ad, ch.
  template <class C>
  [[gnu::always_inline]] void apply(const C& c, int i) const { apply_change(c, i, c.dzb(i)); }

  // The same with the cell's bed change v in hand (dzb(i) may still hold an older value). A value is stored
  // only where its bits change: most cells of a run have no bed change, and their lines then stay clean.
  template <class C>
  [[gnu::always_inline]] void apply_change(const C& c, int i, float v) const {
    const float z0 = c.zb(i), e0 = c.eta(i);
    const float h0 = e0 - z0;
    // The change joins the 8-byte bed, whose rounding z0 is.
    const double zd0 = c.zbd(i), zd1 = zd0 + static_cast<double>(v * factor);
    const float z1 = static_cast<float>(zd1);
    if (std::bit_cast<std::uint64_t>(zd1) != std::bit_cast<std::uint64_t>(c.zbd(i))) c.zbd(i) = zd1;
    store_changed(c.zb(i), z0, z1);
    store_changed(c.dzb(i), c.dzb(i), 0.0f);
    float e1 = e0;
    if (static_cast<double>(e0) - static_cast<double>(z1) <= floor01) {
      e1 = z1 + floorf;
      c.eta(i) = e1;
    }
    // With the level and the bed as they were, the volume is too (dx and dy are finite).
    const float dh = e1 - z1 - h0;
    if (dh == 0.0f) return;
    const float dv = dh * c.dx(i) * c.dy(i);
    if (dv == 0.0f) return;
    if (sus) c.ad(i).vol += dv;
    if (coh) c.ch(i).vol += static_cast<double>(dv);
  }

  [[gnu::always_inline]] static void store_changed(float& at, float old, float v) {
    if (std::bit_cast<std::uint32_t>(v) != std::bit_cast<std::uint32_t>(old)) at = v;
  }
};

// The hard bottom of the step's morphology, on while one is listed: a cell with a hard bottom
// (sed_has_hard) whose bed at the next morphology update could lie below it gives that share of what it
// would give over the interval which its bed holds: its transport (Watanabe, Lund-KAMO), its bed load and
// pickup (A-D) or its erosion (cohesive) is cut by the share (sed_give_share), so its neighbours and its
// water take no more than it gives, and it still takes what they give it. The bed tested is the lowest the
// update can make: the cell's change so far less everything it gives over the interval (after the
// bed-slope factor still to come) and nothing it is given, formed in the operations of the update, whose
// roundings are monotonic, so the bed the update makes lies at or above it; where the share found does not
// hold in those operations it is taken a hair smaller, and none where that does not hold either. A bed
// below its hard bottom already (a tide gate's bottom above it) gives nothing. C: the columns of cells (or
// of the telescoping grid's twin), with slope_of() and given().
struct hard_floor {
  bool on = sed_def.nhardbot > 0;
  float factor = sed_def.scalemorph * exp_legacy_def.bulk;
  col<const double> zbd{std::as_const(exp_legacy_def.zbd)};
  col<const float> por{std::as_const(exp_legacy_def.moundpor)};

  // Whether cell i's bed, its accumulated change v (m of solids) applied, would lie below its hard bottom.
  [[gnu::always_inline]] bool passes(int i, float v) const {
    return sed_has_hard(i) &&
           zbd(i) + static_cast<double>(v / por(i) * factor) < static_cast<double>(sed_def.hardzb(i));
  }

  // The share of out (m of solids) cell i can give when its change would be lowest without it: the room
  // down to its hard bottom over what it would give.
  double share(int i, double lowest, double out) const {
    const double floor = (static_cast<double>(sed_def.hardzb(i)) - zbd(i)) * static_cast<double>(por(i)) /
                         static_cast<double>(factor);
    return sed_give_share(lowest - floor, out);
  }

  // The share held: r, or a hair less in a few tries, where change(r), the cell's lowest change with what it
  // gives cut to that share, keeps its bed; else 0.
  template <class Change>
  float held(int i, double r, Change change) const {
    float f = static_cast<float>(r);
    for (int k = 0; k < 4 && f > 0.0f; ++k, f *= 1.0f - 0x1p-16f)
      if (!passes(i, change(f))) return f;
    return 0.0f;
  }

  // The Watanabe or Lund-KAMO transport of cell i over the interval T (dc the bed-slope coefficient).
  template <class C>
  void transport(const C& c, int i, float T, double dc) const {
    const float d = c.dzb(i);
    const auto change = [&](float r) {
      float qx = r * c.qsx(i), qy = r * c.qsy(i);
      c.slope_of(i, dc, qx, qy);
      return c.given(i, d, T, qx, qy);
    };
    const float v = change(1.0f);
    if (!passes(i, v)) return;
    const float r = held(i, share(i, d, static_cast<double>(d) - static_cast<double>(v)), change);
    c.qsx(i) = r * c.qsx(i);
    c.qsy(i) = r * c.qsy(i);
  }

  // The A-D bed load and exchange of cell i (the interval's deposition is known: it counts): a bed an
  // inflow boundary keeps ends the interval with the exchange alone. A deposition below zero (a load
  // below zero) takes from the bed, and is cut with the pickup.
  template <class C>
  void suspended(const C& c, int i, float T, double dc) const {
    adss_type& a = c.ad(i);
    const float d = c.dzb(i);
    const auto change = [&](float r) {
      float qx = r * c.qsx(i), qy = r * c.qsy(i);
      c.slope_of(i, dc, qx, qy);
      return std::min(c.given(i, d, T, qx, qy), 0.0f) + (cut_dep(a.dep, r) - r * a.ero) * T;
    };
    const float v = change(1.0f);
    if (!passes(i, v)) return;
    // Bed load and pickup over the interval, against what the bed keeps of its change and deposition.
    float qx = c.qsx(i), qy = c.qsy(i);
    c.slope_of(i, dc, qx, qy);
    const double load = static_cast<double>(d) - static_cast<double>(c.given(i, d, T, qx, qy));
    const double out = load + static_cast<double>(a.ero - std::min(a.dep, 0.0f)) * static_cast<double>(T);
    const double kept =
        std::min(static_cast<double>(d), 0.0) + static_cast<double>(std::max(a.dep, 0.0f)) * static_cast<double>(T);
    const float r = held(i, share(i, kept, out), change);
    c.qsx(i) = r * c.qsx(i);
    c.qsy(i) = r * c.qsy(i);
    a.ero = r * a.ero;
    a.dep = cut_dep(a.dep, r);
  }

  // The cohesive exchange of cell i over T, ero and dep as the exchange made them and conc the concentration
  // it left from c0 in the water of reciprocal depth rx; d the cell's change so far.
  [[gnu::always_inline]] void cohesive(int i, float d, float c0, float rx, float T, float& ero, float& dep,
                                       float& conc) const {
    const float e0 = ero, d0 = dep;
    const auto change = [&](float r) { return d + (cut_dep(d0, r) - r * e0) * T; };
    if (!passes(i, change(1.0f))) return;
    const double out = static_cast<double>(e0 - std::min(d0, 0.0f)) * static_cast<double>(T);
    const double kept = static_cast<double>(d) + static_cast<double>(std::max(d0, 0.0f)) * static_cast<double>(T);
    const float r = held(i, share(i, kept, out), change);
    ero = r * e0;
    dep = cut_dep(d0, r);
    conc = c0 - (dep - ero) * T * rx;
  }

  // A deposition below zero is given by the bed: cut to the share r like the pickup.
  [[gnu::always_inline]] static float cut_dep(float dep, float r) { return dep < 0.0f ? r * dep : dep; }
};

// Three passes over the cells 1..n in one parallel region, where the second reads the first's results of
// a cell's west and south neighbours and the third reads the second's results of its east and north
// neighbours and changes what the second reads of the cell. The passes go over the cells in chunks, each
// pass of a chunk in a loop of its own (loops whose cells the processor overlaps); the second pass runs
// `ahead` cells behind the first, the third `behind` cells behind the second (the lags of exp_legacy_def.h,
// one row of the grid), so that the later passes find a chunk's data in cache. (Of 256, 4096 and all the
// block's cells in one chunk, 4096 ran the cohesive interval fastest at 10^5 and 10^6 cells.) Each thread
// takes one block of cells. A pass of a cell near the block's ends whose neighbours are another thread's
// waits for a barrier: the second pass of the block's first row after the first, the third pass of a cell
// whose neighbours or readers lie in another block after all the second passes. Every pass of a cell runs
// once, after the passes it reads, and before any pass that reads what it changes, on any thread count:
// the cell's values do not depend on it. A first pass that takes a range (first, last) gets each chunk's
// cells at once.
template <class P1, class P2, class P3>
void lagged_passes(int n, int ahead, int behind, const P1& p1, const P2& p2, const P3& p3, int chunk_cells = 4096) {
  ZEFRIN_OMP(omp parallel)
  {
    // The thread's own copies of the passes.
    const P1 q1 = p1;
    const P2 q2 = p2;
    const P3 q3 = p3;
    int a = 1, b = n;
#ifdef ZEFRIN_OPENMP
    {
      const long long nt = omp_get_num_threads(), t = omp_get_thread_num();
      const long long q = n / nt, r = n % nt;
      a = static_cast<int>(1 + t * q + std::min(t, r));
      b = static_cast<int>(a + q - 1 + (t < r ? 1 : 0));
    }
#endif
    // The cells of the first and last blocks have no neighbours beyond the ends of the range.
    const long long lo = a == 1 ? -(1LL << 40) : a, hi = b == n ? (1LL << 40) : b;
    const long long A = ahead, B = behind, chunk = std::max(chunk_cells, 1);
    const long long e2lo = std::max<long long>(a, lo + B), e2hi = std::min<long long>(b, hi - A);
    const long long e3lo = std::max<long long>(a, lo + A + B), e3hi = std::min<long long>(b, hi - A - B);
    // Loops over int cells, as the passes index them (the compiler steps their addresses).
    const auto clamp = [](long long v) { return static_cast<int>(std::clamp<long long>(v, -1, 1LL << 30)); };
    for (long long i0 = a; i0 <= static_cast<long long>(b) + A + B; i0 += chunk) {
      {
        const int i = clamp(i0), ie = clamp(std::min<long long>(i0 + chunk - 1, b));
        if constexpr (std::is_invocable_v<const P1&, int, int>) {
          if (i <= ie) q1(i, ie);
        } else {
          for (int j = i; j <= ie; ++j) q1(j);
        }
      }
      for (int j = clamp(std::max(i0 - A, e2lo)), je = clamp(std::min(i0 - A + chunk - 1, e2hi)); j <= je; ++j) q2(j);
      for (int m = clamp(std::max(i0 - A - B, e3lo)), me = clamp(std::min(i0 - A - B + chunk - 1, e3hi)); m <= me; ++m)
        q3(m);
    }
    ZEFRIN_OMP(omp barrier)
    const int blo = clamp(std::max<long long>(a, lo + A)), bhi = clamp(std::min<long long>(b, hi - B));
    const int f2lo = clamp(e2lo), f2hi = clamp(e2hi), f3lo = clamp(e3lo), f3hi = clamp(e3hi);
    // The cells of [lo, hi] outside [in_lo, in_hi], in order.
    const auto outside = [](int lo_, int hi_, int in_lo, int in_hi, const auto& q) {
      if (in_lo > in_hi) {
        for (int j = lo_; j <= hi_; ++j) q(j);
        return;
      }
      for (int j = lo_, je = std::min(hi_, in_lo - 1); j <= je; ++j) q(j);
      for (int j = std::max(lo_, in_hi + 1); j <= hi_; ++j) q(j);
    };
    outside(a, b, f2lo, f2hi, q2);
    outside(blo, bhi, f3lo, f3hi, q3);
    ZEFRIN_OMP(omp barrier)
    outside(a, b, blo, bhi, q3);
  }
}

}  // namespace zefrin::exp_legacy_cells
