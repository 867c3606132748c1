// Wave set-up, run-up and overtopping along the march. With irs >= 2 the mean level is carried from column
// to column by a limited momentum balance, raised at the shoreline and pushed up the run-up cells; a run-up
// cell that is overtopped gets water, and so do the dry cells behind it, so that the rest of the march sees
// them wet. Whatever irs, waves over a bottom mound deepen the water on its crest and behind it. The
// set-up stays in setup_wav for the result writer; the depth changes stay in dtot and dtot2 for the rest of
// the pass.
//
// Reads of the column after next are clamped to the last column of the grid: a mound in the last column
// compares its crest depth with itself, and nothing floods past the grid's end.
#include <algorithm>
#include <cmath>
#include <vector>

#include "waves/wave_def.h"
#include "waves/wave_lib.h"

namespace zefrin::wave_lib {

namespace {

constexpr float land_depth = -2.0002f;  // the depth the pass gives land cells
constexpr float dry_depth = 0.01f;      // the depth of a dry cell
constexpr int flood_columns = 30;       // most columns flooded behind one overtopped cell

// Local row of list entry n.
int local_row(const std::vector<int>& gi, const std::vector<int>& gj, int n) {
  const wave_def_t& w = wave_def;
  const int nif = w.turned ? w.NJ : w.NI, njf = w.turned ? w.NI : w.NJ;
  int il = 0, jl = 0;
  local_of(w.imod, nif, njf, gi[static_cast<std::size_t>(n)], gj[static_cast<std::size_t>(n)], il, jl);
  return jl;
}

// List entries n (0-based) by the local column of their grid cell, within a column in list order, or by
// local row and then in list order.
void index_by_column(const std::vector<int>& gi, const std::vector<int>& gj, std::vector<std::vector<int>>& by_col,
                     bool by_row) {
  const wave_def_t& w = wave_def;
  const int nif = w.turned ? w.NJ : w.NI, njf = w.turned ? w.NI : w.NJ;
  by_col.assign(static_cast<std::size_t>(w.nmax + 2), {});
  for (std::size_t n = 0; n < gi.size(); ++n) {
    int il = 0, jl = 0;
    local_of(w.imod, nif, njf, gi[n], gj[n], il, jl);
    if (il >= 1 && il <= w.nmax) by_col[static_cast<std::size_t>(il)].push_back(static_cast<int>(n));
  }
  if (!by_row) return;
  for (std::vector<int>& c : by_col)
    std::stable_sort(c.begin(), c.end(), [&](int a, int b) { return local_row(gi, gj, a) < local_row(gi, gj, b); });
}

const std::vector<int>& entries_of(const std::vector<std::vector<int>>& by_col, int ic) {
  static const std::vector<int> none;
  return ic >= 1 && static_cast<std::size_t>(ic) < by_col.size() ? by_col[static_cast<std::size_t>(ic)] : none;
}

// Corner depths of column ii + 1 around the changed cell (ii + 1, j).
void second_depths(int ii, int j) {
  wave_def_t& w = wave_def;
  const float dn = w.dtot(ii + 1, j);
  w.dtot2(ii + 1, j) = j == 1 ? (dn + 2.0f * w.dtot(ii, 1)) / 3.0f : (dn + w.dtot(ii, j) + w.dtot(ii, j - 1)) / 3.0f;
  w.dtot2(ii + 1, j + 1) =
      j < w.jmax ? (dn + w.dtot(ii, j) + w.dtot(ii, j + 1)) / 3.0f : (dn + 2.0f * w.dtot(ii, j)) / 3.0f;
}

// Run-up cell n at (ii + 1, j), reached by the waves of cell (ii, j).
void runup_cell(int ii, int j, int n) {
  wave_def_t& w = wave_def;
  array2<float>& eta = w.setup_wav;
  array2<float>& d = w.dtot;
  const float elev = w.runup_elev[static_cast<std::size_t>(n)];
  const float sl = (d(ii - 1, j) - d(ii, j)) / w.dx_loc(ii);
  const float q = (d(ii - 1, j) + elev - w.eta_in - eta(ii - 1, j)) / 5.0f;
  if (d(ii + 1, j) <= 0.001f && w.rfac_col(j) == 1.0f)
    w.rfac_col(j) = sl > 0.0f && sl < 0.25f ? 34.0f * std::pow(sl, 2.8f) + 0.299f : 0.99999f;
  eta(ii, j) = eta(ii - 1, j) + q;
  // A height that jumps on the slope is brought back to 10 % over the cell before. A cell before without
  // waves sets no ratio.
  const float hp = w.hgt_pass(ii - 1, j);
  if (d(ii - 1, j) >= 0.01f && hp > 0.0f) {
    const float r = w.hgt_pass(ii, j) / hp;
    if (r >= 1.05f) {
      w.hgt_pass(ii, j) = 1.1f * w.hgt_pass(ii, j) / r;
      eta(ii, j) = 1.1f * eta(ii, j) / r;
      const float f = 1.0f / (r * r);
      for (int dd = w.idir1; dd <= w.ndir; ++dd)
        for (int k = 1; k <= w.nfreq; ++k) w.ecol(j, k, dd) *= f;
      w.etot(j) *= f;
    }
  }
  w.runup_done = true;
  if (d(ii, j) >= 2.0f * d(ii - 1, j)) eta(ii, j) = eta(ii - 1, j) - q;

  float r = 2.3f * w.hq_col(j);
  if (w.tp_pass > 3.0f) r *= 1.0f + 1.5f * std::tanh(w.tp_pass - 3.0f);
  const float rlim = std::max(w.hs1_col(j), std::min(1.5f * w.hs2_col(j), r)) * w.rfac_col(j);
  if (eta(ii, j) > rlim) {
    eta(ii, j) = (eta(ii, j) + eta(ii - 1, j)) / 2.0f;
    return;
  }
  const float v = 2.0f * eta(ii, j) + w.eta_in - elev;
  if (v <= 0.001f) return;

  // Overtopped: the cell gets water, and the dry cells behind it that lie as low as it did.
  w.iactive(ii + 1, j) = wave_cell::open;
  const float d0 = d(ii + 1, j);
  if (eta(ii, j) > elev - w.eta_in) {
    d(ii + 1, j) = std::max(dry_depth, eta(ii, j) - elev + w.eta_in);
    second_depths(ii, j);
    if (d0 == land_depth) return;
    const int last = std::min(ii + 1 + flood_columns, w.imax);
    for (int ic = ii + 2; ic <= last; ++ic) {
      if (d(ic, j) != d0) break;
      w.iactive(ic, j) = wave_cell::open;
      if (ic == ii + 2) eta(ii, j) /= 2.0f;
      d(ic, j) = d(ii + 1, j);
      w.dtot2(ic, j) = d(ii + 1, j);
      w.dtot2(ic, j + 1) = d(ii + 1, j);
    }
  } else {
    d(ii + 1, j) = std::max(dry_depth, (v + d(ii, j)) / 2.0f);
    second_depths(ii, j);
  }
}

// After run-up: the set-up of column ii is smoothed along the column, and dry cells of the next column
// between wet ones take water from their sides. The grid's last column has no next column.
void smooth_after_runup(int ii) {
  wave_def_t& w = wave_def;
  array2<float>& eta = w.setup_wav;
  array2<float>& d = w.dtot;
  const int jm = w.jmax;
  const bool next = ii + 1 <= w.imax;
  std::vector<float> wv(static_cast<std::size_t>(jm + 2), 0.0f), vv(static_cast<std::size_t>(jm + 2), 0.0f);
  auto W = [&wv](int j) -> float& { return wv[static_cast<std::size_t>(j)]; };
  auto V = [&vv](int j) -> float& { return vv[static_cast<std::size_t>(j)]; };
  for (int j = 2; j <= jm - 1; ++j) {
    W(j) = (eta(ii, j - 1) + eta(ii, j) + eta(ii, j + 1)) / 3.0f;
    if (next && wave_cell::beside_land(w.iactive(ii + 1, j)) && wave_cell::wet(w.iactive(ii + 1, j - 1)) &&
        wave_cell::wet(w.iactive(ii + 1, j + 1)))
      w.iactive(ii + 1, j) = wave_cell::open;
    if (d(ii, j) > 0.001f) {
      if (d(ii, j - 1) <= 0.001f) W(j) = (eta(ii, j) + eta(ii, j + 1)) / 2.0f;
      if (d(ii, j + 1) <= 0.001f) W(j) = (eta(ii, j) + eta(ii, j - 1)) / 2.0f;
    }
  }
  W(1) = W(2);
  W(jm) = W(jm - 1);
  if (next) {
    for (int j = 2; j <= jm - 1; ++j) {
      V(j) = (d(ii + 1, j - 1) + d(ii + 1, j + 1)) / 2.0f;
      if (d(ii + 1, j + 1) < 0.001f) V(j) = d(ii + 1, j - 1) / 2.0f;
      if (d(ii + 1, j - 1) < 0.001f) V(j) = d(ii + 1, j + 1) / 2.0f;
    }
    V(1) = V(2);
    V(jm) = V(jm - 1);
  }
  eta(ii, 1) = d(ii, 1) > 0.001f ? W(1) : (W(1) + W(2)) / 2.0f;
  if (next && d(ii + 1, 2) > 0.001f && V(1) > d(ii + 1, 1)) {
    d(ii + 1, 1) = V(1);
    w.dtot2(ii + 1, 1) = w.dtot2(ii + 1, 2) = (V(1) + d(ii, 1)) / 2.0f;
  }
  for (int j = 2; j <= jm; ++j) {
    if (d(ii, j) > 0.001f) {
      eta(ii, j) = W(j);
    } else {
      eta(ii, j) = j < jm ? (W(j - 1) + W(j) + W(j + 1)) / 3.0f : (W(jm) + W(jm - 1)) / 2.0f;
    }
    if (!next) continue;
    const bool wet_side = d(ii + 1, j - 1) > 0.001f || (j < jm && d(ii + 1, j + 1) > 0.001f);
    if (wet_side && V(j) > d(ii + 1, j)) {
      d(ii + 1, j) = V(j);
      w.dtot2(ii + 1, j) = w.dtot2(ii + 1, j + 1) = (V(j) + d(ii, j)) / 2.0f;
    }
  }
}

}  // namespace

void setup_start() {
  wave_def_t& w = wave_def;
  const int m = w.nmax;
  if (!w.setup_wav.allocated() || w.hq_col.size() != m) {
    w.setup_wav.allocate(m, m);
    w.runup_wav.allocate(m, m);
    for (array1<float>* a : {&w.hq_col, &w.hs1_col, &w.hs2_col}) a->allocate(m);
  }
  w.setup_wav.fill(0.0f);
  w.hq_col.fill(w.hs_in);
  w.hs1_col.fill(w.hs_in);
  w.hs2_col.fill(w.hs_in);
  w.runup_done = false;
  index_by_column(w.runup_i, w.runup_j, w.runup_by_col, true);   // the run-up rows go in order
  index_by_column(w.mound_i, w.mound_j, w.mound_by_col, false);  // mounds share corners: list order
}

void running_heights(int ii, int j) {
  wave_def_t& w = wave_def;
  const float h = w.hgt_pass(ii, j);
  if (w.ibr_wav(ii, j) != 0 || h <= 0.001f) return;
  float q = 0.0f;
  for (int n = 1; n <= w.nfreq; ++n) q += w.efreq(j, n) * w.efreq(j, n) * w.freq(n) / w.dfreq(n);
  // The peakedness of the spectrum: 2 Q / m0^2.
  const float m0 = (h / 4.0f) * (h / 4.0f);
  const float qp = 2.0f * q / (m0 * m0);
  if (qp > 0.0f) w.hq_col(j) = (h / std::sqrt(qp) + w.hq_col(j)) / 2.0f;
  if (std::fabs(w.hs1_col(j) - h) < 0.05f * w.hs1_col(j)) w.hs1_col(j) = (h + w.hs1_col(j)) / 2.0f;
  w.hs2_col(j) = 0.6666f * h + 0.3333f * w.hs2_col(j);
}

void setup_column(int ii) {
  wave_def_t& w = wave_def;
  array2<float>& eta = w.setup_wav;
  array2<float>& d = w.dtot;
  const int jm = w.jmax;
  if (jm < 2) return;  // a single row carries no set-up
  if (ii >= 2 && ii < w.imax) {
    const float hmin = w.depmax > 1.0f ? 0.5f : 0.05f;
    // Momentum balance, limited to 1 mm a column; breaking cells follow a fifth of the depth decrease.
    for (int j = 2; j <= jm - 1; ++j) {
      const float dj = d(ii, j);
      if (dj <= 0.001f) continue;
      const float f = (w.sxx(ii, j) - w.sxx(ii - 1, j)) + 0.5f * (w.sxy(ii, j + 1) - w.sxy(ii, j - 1)) * w.dx_loc(ii) / w.dy_loc(j);
      const float h = std::max({dj, hmin, d(ii - 1, j) - 0.05f * w.dx_loc(ii)});
      const float s = std::clamp(f / h, -0.001f, 0.001f);
      eta(ii, j) = eta(ii - 1, j) - s;
      if (w.ibr_wav(ii, j) == 1) eta(ii, j) = std::max(0.0f, (d(ii - 1, j) - dj) / 5.0f + eta(ii - 1, j));
      if (dj > 2.0f) eta(ii, j) = std::min(0.01f, eta(ii, j));
    }
    // Beside dry rows the neighbour's level; at the shoreline a share of the wave height.
    for (int j = 2; j <= jm - 1; ++j) {
      if (d(ii, j) <= 0.001f) continue;
      if (d(ii, j - 1) <= 0.001f) eta(ii, j) = eta(ii, j + 1);
      if (d(ii, j + 1) <= 0.001f) eta(ii, j) = eta(ii, j - 1);
      if (d(ii + 1, j) <= 0.001f)
        eta(ii, j) = (0.085f * (w.hgt_pass(ii - 1, j) + w.hgt_pass(ii, j)) + eta(ii - 1, j)) / 2.0f;
    }
    std::vector<float> wv(static_cast<std::size_t>(jm + 1), 0.0f);
    for (int j = 2; j <= jm - 1; ++j)
      if (d(ii, j) > 0.001f) wv[static_cast<std::size_t>(j)] = (eta(ii, j - 1) + eta(ii, j) + eta(ii, j + 1)) / 3.0f;
    for (int j = 2; j <= jm - 1; ++j)
      if (d(ii, j) > 0.001f) eta(ii, j) = (wv[static_cast<std::size_t>(j)] + eta(ii - 1, j)) / 2.0f;
    if (d(ii, 1) > 0.001f) eta(ii, 1) = eta(ii, 2);
    if (d(ii, jm) > 0.001f) eta(ii, jm) = eta(ii, jm - 1);

    w.runup_done = false;
    const std::vector<int>& cells = entries_of(w.runup_by_col, ii + 1);  // by row
    std::size_t p = 0;
    for (int j = 1; j <= jm; ++j) {
      if (d(ii + 1, j) > 0.05f && eta(ii, j) > 0.01f) eta(ii, j) = eta(ii, j) / 2.0f + 0.005f;
      const bool reach = d(ii, j) > 0.001f && w.hgt_pass(ii, j) / 2.0f >= d(ii + 1, j);
      for (; p < cells.size() && local_row(w.runup_i, w.runup_j, cells[p]) <= j; ++p)
        if (reach && local_row(w.runup_i, w.runup_j, cells[p]) == j) runup_cell(ii, j, cells[p]);
    }
  }
  if (w.runup_done) smooth_after_runup(ii);
  if (ii == w.imax && ii >= 2) {
    for (int j = 1; j <= jm; ++j) {
      if (d(ii, j) > 1.0f) eta(ii, j) = eta(ii - 1, j);
      if (d(1, j) > 1.0e-4f) eta(1, j) = eta(2, j);
    }
  }
}

void mound_overtopping(int ii) {
  wave_def_t& w = wave_def;
  if (ii + 1 > w.imax) return;
  array2<float>& d = w.dtot;
  const int i1 = ii + 1, i2 = std::min(ii + 2, w.imax);
  for (const int n : entries_of(w.mound_by_col, i1)) {
    const std::size_t k = static_cast<std::size_t>(n);
    const int j = local_row(w.mound_i, w.mound_j, n);
    const bool kind4 = w.mound_kind[k] == 4;
    const float h = w.hgt_pass(ii, j);
    float dn = d(i1, j);
    if (dn == dry_depth) {
      // Dry crest: the waves run over it.
      const float s = w.mound_sub[k] + w.setup_wav(ii, j);
      dn = (kind4 ? 0.89f : 0.73f) * h + s;
      if (dn < dry_depth) {
        const float r = std::fabs(s) / (h + 0.01f);
        dn = r > 0.5f ? h / (kind4 ? 5.0f : 20.0f) / r : dry_depth;
      }
    } else {
      const float hh = h / 2.0f;
      dn = dn + hh * std::min(1.0f, hh / dn);
      if (dn >= d(i2, j) && w.mound_flag[k] == 0) d(i2, j) = dn;
    }
    d(i1, j) = dn;
    const float x = (d(i1, j) + d(i2, j)) / 2.0f;
    w.dtot2(i1, j) = x;
    w.dtot2(i1, j + 1) = x;
    w.dtot2(ii + 2, j) = std::max(x, w.dtot2(ii + 2, j));
    w.dtot2(ii + 2, j + 1) = std::max(x, w.dtot2(ii + 2, j + 1));
    // Behind the mound the dry cells take a share of the height, never more than the crest depth.
    const float flood = std::min((kind4 ? 0.38f : 0.27f) * h, d(i1, j));
    const int last = std::min(ii + 1 + flood_columns, w.imax);
    for (int ic = ii + 2; ic <= last; ++ic) {
      if (d(ic, j) != dry_depth) break;
      d(ic, j) = flood;
    }
  }
}

}  // namespace zefrin::wave_lib
