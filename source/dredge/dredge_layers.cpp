// Dredging and the sediment bed: the bed layers of dredged and placement cells with several size classes,
// the hard bottom after an operation, the bed update of the implicit model after a dredging change, and the
// percentile diameter of one bed layer.
#include <algorithm>
#include <memory>
#include <vector>

#include "derivatives/der_def.h"
#include "derivatives/der_lib.h"
#include "dredge/dredge.h"
#include "dredge/dredge_def.h"
#include "dredge/dredge_walk.h"
#include "flow/flow_def.h"
#include "geospatial/geo_def.h"
#include "interpolation/interp_lib.h"
#include "sediment/sed_bedlevel.h"
#include "sediment/sed_def.h"
#include "sediment/sed_layers.h"
#include "sediment/sed_step.h"
#include "utilities/zefrin_omp.h"

namespace zefrin {

namespace {

// A layer value dredging works out in 4 bytes: set, unless it is the value the layer already holds, which
// keeps its 8-byte master (dredging writes back layers it left as they were).
void put_thick(int c, int l, float t) {
  if (t != sed_def.db(c, l)) sed_db_set(c, l, t);
}
void put_frac(int c, int k, int l, float p) {
  if (p != sed_def.pbk(c, k, l)) sed_pbk_set(c, k, l, p);
}

// One cell's layers while they are rebuilt: thickness t(l) and fractions p(k, l); loaded from and stored to
// db and pbk whole, so a shift of overlapping layers copies them as they were.
struct column {
  int n = 0, nl = 0;
  std::vector<float> t, p;
  column(int nsed, int nlay)
      : n(nsed), nl(nlay), t(static_cast<std::size_t>(nlay)), p(static_cast<std::size_t>(nlay * nsed)) {}
  float& thick(int l) { return t[static_cast<std::size_t>(l - 1)]; }
  float& frac(int k, int l) { return p[static_cast<std::size_t>((l - 1) * n + (k - 1))]; }
  void load(int c) {
    const sed_def_t& s = sed_def;
    for (int l = 1; l <= nl; ++l) {
      thick(l) = s.db(c, l);
      for (int k = 1; k <= n; ++k) frac(k, l) = s.pbk(c, k, l);
    }
  }
  void store(int c) {
    for (int l = 1; l <= nl; ++l) {
      put_thick(c, l, thick(l));
      for (int k = 1; k <= n; ++k) put_frac(c, k, l, frac(k, l));
    }
  }
  void copy_layer(int to, int from) {
    thick(to) = thick(from);
    copy_fractions(to, from);
  }
  void copy_fractions(int to, int from) {
    for (int k = 1; k <= n; ++k) frac(k, to) = frac(k, from);
  }
  // Layer `from` joins layer `to`, class volumes kept; two empty layers keep the fractions of `to`.
  void merge(int to, int from) {
    const float a = thick(to), b = thick(from);
    if (a + b > 0.0f)
      for (int k = 1; k <= n; ++k) frac(k, to) = (a * frac(k, to) + b * frac(k, from)) / (a + b);
    thick(to) = a + b;
  }
  // Layer L thicker than the limit: the two bottom layers merge, the layers below L move down one place and
  // L is split into two halves of its fractions.
  void split(int L) {
    merge(nl, nl - 1);
    for (int l = nl - 1; l >= L + 2; --l) copy_layer(l, l - 1);
    const float half = 0.5f * thick(L);
    copy_fractions(L + 1, L);
    thick(L) = thick(L + 1) = half;
  }
  // Layer 2 thinner than the limit: layer 3 joins it, the layers below move up one place and the bottom
  // layer is split into two halves, so that the column keeps its thickness.
  void pull_up() {
    merge(2, 3);
    const float half = 0.5f * thick(nl);
    for (int l = 3; l <= nl - 1; ++l) copy_layer(l, l + 1);
    thick(nl - 1) = thick(nl) = half;
  }
  // Layer 2 back between dbmin and dbmax.
  void limit_layer2(float dbmin, float dbmax) {
    if (thick(2) < dbmin)
      pull_up();
    else if (thick(2) > dbmax)
      split(2);
  }
};

}  // namespace

void dredge_bed_sort(int n, const array1<int>& cells) {
  dredge_def_t& d = dredge_def;
  sed_def_t& s = sed_def;
  const int ns = s.nsed, nl = s.nlay;
  // The cells are cut side by side, in the order their layers lie in memory: a list holds each cell once,
  // and a cell's layers are its own. What a cut takes is kept as terms, class volumes (m^3) per layer
  // taken, in the order taken, and found again by position: they are added up afterwards in the order of
  // the list, so that the removed volumes have the bits of a walk along the list on one thread.
  std::vector<int> order = dredge_walk::positions_by_cell(n, cells, geo_def.ncellsD);
  int nb = loop_threads(n);
  if (order.empty()) {
    nb = 1;
    order.resize(static_cast<std::size_t>(n));
    for (int k = 1; k <= n; ++k) order[static_cast<std::size_t>(k - 1)] = k;
  }
  // Of each position: the block whose terms hold its groups of nsed terms, the first of them, their number.
  const std::unique_ptr<int[]> from(new int[static_cast<std::size_t>(n)]);
  const std::unique_ptr<int[]> groups(new int[static_cast<std::size_t>(n)]);
  const std::unique_ptr<std::size_t[]> first(new std::size_t[static_cast<std::size_t>(n)]);
  std::vector<std::vector<double>> taken(static_cast<std::size_t>(nb));
  ZEFRIN_OMP(omp parallel for schedule(static, 1) num_threads(nb))
  for (int blk = 0; blk < nb; ++blk) {
    std::vector<double> out;
    std::vector<double> term(static_cast<std::size_t>(ns));
    int pos = 0;
    // Thickness t of the layer whose fraction of class k is frac(k), of a cell of plan area a. Terms that
    // are all zero change no sum (they are added to sums that start at +0) and are left out.
    auto take = [&](double a, float t, const auto& frac) {
      bool some = false;
      for (int k = 1; k <= ns; ++k) {
        const double v = a * static_cast<double>(t) * static_cast<double>(frac(k));
        term[static_cast<std::size_t>(k - 1)] = v;
        some = some || v != 0.0;
      }
      if (!some) return;
      out.insert(out.end(), term.begin(), term.end());
      ++groups[static_cast<std::size_t>(pos - 1)];
    };
    column col(ns, nl);
    for (int j = dredge_walk::block_first(n, blk, nb); j <= dredge_walk::block_last(n, blk, nb); ++j) {
      pos = order[static_cast<std::size_t>(j - 1)];
      from[static_cast<std::size_t>(pos - 1)] = blk;
      first[static_cast<std::size_t>(pos - 1)] = out.size();
      groups[static_cast<std::size_t>(pos - 1)] = 0;
      const int c = cells(pos);
      const float t = d.dredge_dz(pos);
      const double area = static_cast<double>(geo_def.areap(c));
      // A cut within layer 1 that leaves layer 2 inside its limits changes layer 1's thickness alone; the
      // whole column is rebuilt only when layers move. (Most cells of an event are of this kind, and a
      // column is nlay x nsed values far apart in memory.)
      if (t <= s.db(c, 1) && s.db(c, 2) >= s.dbmin && s.db(c, 2) <= s.dbmax) {
        take(area, t, [&](int k) { return s.pbk(c, k, 1); });
        put_thick(c, 1, s.db(c, 1) - t);
        continue;
      }
      col.load(c);
      auto layer = [&](int l) { return [&col, l](int k) { return col.frac(k, l); }; };
      if (t <= col.thick(1)) {
        take(area, t, layer(1));
        col.thick(1) -= t;
      } else {
        // Down to the layer i in which the cut ends; T is the depth of its bottom below the old surface.
        take(area, col.thick(1), layer(1));
        float T = col.thick(1) + col.thick(2);
        int i = 2;
        bool whole = false;
        while (T < t) {
          take(area, col.thick(i), layer(i));
          ++i;
          if (i > nl) {
            i = nl;
            whole = true;
            break;
          }
          T += col.thick(i);
        }
        // Below the stored layers lies the bed beneath, of the bottom layer's material: a cut through the
        // whole column takes the rest of its thickness from there.
        if (whole)
          take(area, t - T, layer(nl));
        else
          take(area, t - (T - col.thick(i)), layer(i));
        if (i == nl) {
          // Into the bottom layer or through the whole column: the bed beneath takes the place of what was
          // cut, so the column keeps its thicknesses, all of the bottom layer's material.
          for (int l = 1; l <= nl - 1; ++l) col.copy_fractions(l, nl);
        } else {
          // What remains of layer i is the new surface layer and the layers below move up. The places freed
          // at the bottom are filled from the bed beneath: the bottom layer and as much of its material as
          // was cut are shared among them, so the column keeps its thickness and a deep cut never empties
          // it (the sediment step takes its mixing layer from the layers below).
          const float bottom = (col.thick(nl) + t) / static_cast<float>(i);
          col.thick(1) = T - t;
          col.copy_fractions(1, i);
          for (int m = 2; m <= nl; ++m) col.copy_layer(m, std::min(i + m - 1, nl));
          for (int m = nl - i + 1; m <= nl; ++m) col.thick(m) = bottom;
        }
      }
      col.limit_layer2(s.dbmin, s.dbmax);
      col.store(c);
    }
    taken[static_cast<std::size_t>(blk)] = std::move(out);
  }
  std::vector<double> comp(static_cast<std::size_t>(ns) + 1, 0.0);
  for (std::size_t p = 0; p < static_cast<std::size_t>(n); ++p) {
    const double* t = taken[static_cast<std::size_t>(from[p])].data() + first[p];
    for (int g = 0; g < groups[p]; ++g, t += ns)
      for (int k = 1; k <= ns; ++k) comp[static_cast<std::size_t>(k)] += t[k - 1];
  }
  double total = 0.0;
  for (int k = 1; k <= ns; ++k) total += comp[static_cast<std::size_t>(k)];
  // Nothing removed: no composition, and placing nothing changes no bed.
  for (int k = 1; k <= ns; ++k)
    d.dredge_frac(k) = total > 0.0 ? static_cast<float>(comp[static_cast<std::size_t>(k)] / total) : 0.0f;
}

void place_bed_sort(int n, const array1<int>& cells) {
  const dredge_def_t& d = dredge_def;
  sed_def_t& s = sed_def;
  const int ns = s.nsed, nl = s.nlay;
  // An area holds each cell once, and a cell's layers are its own: the cells are mixed side by side, in
  // the order their layers lie in memory (a cell listed twice is mixed twice, in the order of the list).
  std::vector<int> order = dredge_walk::positions_by_cell(n, cells, geo_def.ncellsD);
  int nt = loop_threads(n);
  if (order.empty()) {
    nt = 1;
    order.resize(static_cast<std::size_t>(n));
    for (int k = 1; k <= n; ++k) order[static_cast<std::size_t>(k - 1)] = k;
  }
  ZEFRIN_OMP(omp parallel num_threads(nt))
  {
    column col(ns, nl);
    std::vector<double> m(static_cast<std::size_t>(ns) + 1);  // class volumes of the mixed layer 1
    ZEFRIN_OMP(omp for schedule(static))
    for (int j = 1; j <= n; ++j) {
      const int pos = order[static_cast<std::size_t>(j - 1)];
      const int c = cells(pos);
      const float t = d.dredge_dz(pos);
      // Layer 1 alone when no layer is split: the same mixing as below, written straight to the bed.
      if (s.db(c, 2) <= s.dbmax) {
        const float t1 = s.db(c, 1);
        if (t > 0.0f && t1 + t <= s.dbmax) {
          double sum = 0.0;
          for (int k = 1; k <= ns; ++k) {
            m[static_cast<std::size_t>(k)] = static_cast<double>(s.pbk(c, k, 1)) * static_cast<double>(t1) +
                                             static_cast<double>(d.dredge_frac(k)) * static_cast<double>(t);
            sum += m[static_cast<std::size_t>(k)];
          }
          if (sum > 0.0)
            for (int k = 1; k <= ns; ++k) put_frac(c, k, 1, static_cast<float>(m[static_cast<std::size_t>(k)] / sum));
          put_thick(c, 1, t1 + t);
          continue;
        }
        if (t <= 0.0f && t1 <= s.dbmax) continue;
      }
      col.load(c);
      if (t > 0.0f) {
        double sum = 0.0;
        for (int k = 1; k <= ns; ++k) {
          m[static_cast<std::size_t>(k)] = static_cast<double>(col.frac(k, 1)) * static_cast<double>(col.thick(1)) +
                                           static_cast<double>(d.dredge_frac(k)) * static_cast<double>(t);
          sum += m[static_cast<std::size_t>(k)];
        }
        // An empty layer receiving no material keeps its fractions.
        if (sum > 0.0)
          for (int k = 1; k <= ns; ++k) col.frac(k, 1) = static_cast<float>(m[static_cast<std::size_t>(k)] / sum);
        col.thick(1) += t;
      }
      if (col.thick(1) > s.dbmax) col.split(1);
      if (col.thick(2) > s.dbmax) col.split(2);
      col.store(c);
    }
  }
}

void dredge_hardbottom() {
  sed_def_t& s = sed_def;
  const geo_def_t& g = geo_def;
  // Elevations, as the sediment holds them: the hard bottom never lies above a bed that dredging cut down.
  for (int j = 1; j <= s.nhardbot; ++j) {
    const int c = s.idhardbot(j);
    s.hardbotzb(j) = std::min(s.hardbotzb(j), g.zb(c));
    s.hardzb(c) = std::min(s.hardzb(c), g.zb(c));
  }
}

void dredge_implicit_update() {
  geo_def_t& g = geo_def;
  flow_def_t& f = flow_def;
  sed_def_t& s = sed_def;
  der_lib::der_grad_eval(der_def.gopall, 0, g.zb, g.dzbx, g.dzby);
  interp_lib::interp_scal_cell2face(g.zb, 0, g.zbk, g.dzbx, g.dzby);
  const int nc = g.ncells, ns = s.nsed;
  const float hmin = f.hmin, grav = f.grav;
  // Each cell writes only its own entries.
  ZEFRIN_OMP(omp parallel for schedule(static))
  for (int i = 1; i <= nc; ++i) {
    const float hold = f.h(i);
    const float hnew = std::max(hmin, f.p(i) / grav - g.zb(i));
    f.h(i) = hnew;
    // The suspended mass stays as the depth changes, but not in cells at the drying limit.
    if (hnew > hmin + hmin && hold > hmin + hmin)
      for (int k = 1; k <= ns; ++k) s.Ctk(i, k) = s.Ctk(i, k) * hold / hnew;
  }
  const bool classes = s.dzbk.allocated();
  ZEFRIN_OMP(omp parallel for schedule(static))
  for (int i = 1; i <= nc; ++i) {
    s.dzb(i) = 0.0f;
    if (classes)
      for (int k = 1; k <= ns; ++k) s.dzbk(i, k) = 0.0f;
  }
  bndzb();
}

void sedpercentile_bedlayer(int percentile, int layer, array1<float>& dia) {
  const sed_def_t& s = sed_def;
  const int nc = geo_def.ncells, n = s.nsed;
  const float x = static_cast<float>(percentile) / 100.0f;
  ZEFRIN_OMP(omp parallel)
  {
    array1<float> cum{"sedpercentile_bedlayer.cum"};  // one cell's cumulative fractions, private to the thread
    cum.allocate(bounds(0, n));
    ZEFRIN_OMP(omp for schedule(static))
    for (int i = 1; i <= nc; ++i) {
      // No class brackets a percentile of 0 or less: nothing is finer than the finest class.
      if (x <= 0.0f) {
        dia(i) = s.diamlim(1);
        continue;
      }
      cum(0) = 0.0f;
      for (int k = 1; k <= n; ++k) cum(k) = cum(k - 1) + s.pbk(i, k, layer);
      dia(i) = sedpercentile_k(n, cum, s.diam, s.diamlim, s.logdiamlim, x);
    }
  }
}

}  // namespace zefrin
