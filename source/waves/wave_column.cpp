// One column of the march: the spectrum of column i from that of column i-1, frequency by frequency and
// wet segment by wet segment, each segment a steady action balance in the cell and direction indices.
#include <algorithm>
#include <cmath>

#include "waves/wave_column.h"
#include "waves/wave_def.h"

namespace zefrin::wave_lib {

int ideep_pass() {
  const wave_def_t& w = wave_def;
  int ideep = 1;
  if (w.depmin1 <= 1.0f) return ideep;
  for (int i = 2; i <= w.NI; ++i) {
    for (int j = 2; j <= w.NJ - 1; ++j) {
      const int c = w.iactive(i, j);
      if (c != 1 && c != -1 && w.dtot(i, j) < 5.0f) return ideep;
    }
    ideep = i;
  }
  return ideep;
}

namespace {

// The codes of column i as the segments need them: new structure codes (above 7) take an open neighbour
// behind, the column's ends become edges, and the first and last wet cells next to land at the ends
// become reflecting ends.
void column_codes(int i) {
  wave_def_t& w = wave_def;
  const int jmax = w.jmax;
  if (i >= 2)
    for (int j = 1; j <= jmax; ++j) {
      const int behind = w.iactive(i - 1, j);
      if (w.iactive(i, j) > 7 && (behind == 2 || behind == 1)) w.iactive(i, j) = behind;
    }
  if (w.iactive(i, 1) == 1) w.iactive(i, 1) = 2;
  if (w.iactive(i, jmax) == 1) w.iactive(i, jmax) = 2;
  if (w.iactive(i, 1) == 0 && jmax >= 2)
    for (int j = 2; j <= jmax; ++j)
      if (w.iactive(i, j) != 0) {
        w.iactive(i, j) = 4;
        break;
      }
  if (w.iactive(i, jmax) == 0)
    for (int j = jmax - 1; j >= 1; --j)
      if (w.iactive(i, j) != 0) {
        w.iactive(i, j) = 5;
        break;
      }
}

// The next segment from row pos on: false when the column has none left (a trailing run of open cells
// without an end is not solved).
bool next_segment(int i, int pos, int& j1, int& j2) {
  const wave_def_t& w = wave_def;
  const int jmax = w.jmax;
  j1 = pos;
  while (j1 <= jmax && w.iactive(i, j1) < 1) ++j1;
  if (j1 > jmax) return false;
  for (int j = j1 + 1; j <= jmax; ++j) {
    const int c = w.iactive(i, j);
    if (c < 1 || c == 1 || c == 8) continue;
    j2 = j;
    return true;
  }
  return false;
}

// Spreads the action of a cell next to a structure tip over the direction bins (a diffraction device).
void spread_edges(int i, int j) {
  wave_def_t& w = wave_def;
  const int d1 = w.idir1, nd = w.ndir;
  const float c = w.fastmode == 2 ? 0.5f * static_cast<float>(nd) : 0.5f * static_cast<float>(w.ndir_in);
  auto peak = [&](float& amax, int& dstar) {
    amax = 0.0f;
    dstar = d1;
    for (int d = d1; d <= nd; ++d)
      if (w.act_col(j, d) > amax) {
        amax = w.act_col(j, d);
        dstar = d;
      }
  };
  auto cubic = [](int p) { return static_cast<float>((2 * p + 1) * p * (p + 1)); };
  float amax = 0.0f;
  int ds = d1;
  if (w.iactive(i, j - 1) > 5) {
    peak(amax, ds);
    if (ds != d1) {
      const float s = cubic(ds - 1);
      for (int d = d1; d <= ds - 1; ++d)
        w.act_col(j, d) = std::max(w.act_col(j, d), ((static_cast<float>(ds - d) * amax / s) * 15.0f) * 10.0f);
      const float s2 = cubic(nd - ds + 1);
      const float damp = std::fabs(static_cast<float>(ds) - c) + 1.0f;
      for (int d = ds; d <= nd; ++d)
        w.act_col(j, d) = std::max(w.act_col(j, d), ((static_cast<float>(d - ds + 1) * amax / s2) * 100.0f) / damp);
    }
  }
  if (w.iactive(i, j + 1) > 5) {
    peak(amax, ds);
    if (ds != nd) {
      const float s = cubic(nd - ds);
      for (int d = ds + 1; d <= nd; ++d)
        w.act_col(j, d) = std::max(w.act_col(j, d), ((static_cast<float>(d - ds) * amax / s) * 15.0f) * 10.0f);
      const float s2 = cubic(ds - d1 + 1);
      const float damp = std::fabs(static_cast<float>(ds) - c) + 1.0f;
      for (int d = d1; d <= ds; ++d)
        w.act_col(j, d) = std::max(w.act_col(j, d), ((static_cast<float>(ds - d + 1) * amax / s2) * 100.0f) / damp);
    }
  }
}

}  // namespace

void calc(int i, int ideep) {
  wave_def_t& w = wave_def;
  const int jmax = w.jmax;
  const int d1 = w.idir1, nd = w.ndir;
  array2<float> lcopy("calc.lcopy");
  array1<float> bsum("calc.bsum");
  lcopy.allocate(std::max(jmax, 1), wave_limits::mdir);
  bsum.allocate(std::max(jmax, 1));

  w.etot.fill(0.0f);
  for (int n = 1; n <= w.nfreq; ++n) {
    w.act_col.fill(0.0f);
    w.sig_prev.fill(-1.0f);
    w.sig_cur.fill(-1.0f);
    column_codes(i);

    int pos = 1, j1 = 0, j2 = 0;
    while (next_segment(i, pos, j1, j2)) {
      pos = j2 + 1;
      sgma(i, j1, j2, n);
      for (int j = j1; j <= j2; ++j)
        for (int d = d1; d <= nd; ++d)
          w.act_col(j, d) = w.sig_prev(j, d) >= 1e-10f ? w.ecol(j, n, d) / w.sig_prev(j, d) : 1e-4f;
      // The boundary column carries the incident spectrum in its first segment only.
      if (i == 1) break;

      if (w.backward_on == 0 && w.akap != 0.0f)
        for (int j = j1; j <= j2; ++j)
          if (j != 1 && j != jmax && w.iactive(i, j) == 1) spread_edges(i, j);
      for (int j = j1; j <= j2; ++j) {
        float s = 0.0f;
        for (int d = d1; d <= nd; ++d) {
          s += w.act_col(j, d);
          lcopy(j, d) = w.act_col(j, d);
        }
        bsum(j) = 1e-6f + s;
      }

      veloc(i, j1, j2, w.freq(n));
      int nunk = 0;
      setab(i, j1, j2, nunk, w.freq(n), w.dfreq(n), n, ideep);
      int code = 0;
      if (w.isolv == 0) {
        gsr(i, j1, j2, nunk, code);
      } else if (w.isolv == 1) {
        adi(i, j1, j2, nunk, code);
      } else if (w.isolv == 2) {
        gsm(i, j1, j2, nunk, code);
      }

      // Growth limiter: in wind, or where the solver gave up, a cell's action may grow by at most the
      // depth-dependent factor R over the previous column, and never turn negative.
      if (w.wind_speed >= 0.1f || code != 0)
        for (int j = j1; j <= j2; ++j) {
          if (bsum(j) < 1e-5f) continue;
          float s = 0.0f;
          for (int d = d1; d <= nd; ++d) s += w.act_col(j, d);
          const float r = s / bsum(j);
          const float rmax = 1.0f + 0.5f * std::tanh(w.dtot(i, j) / 5.0f);
          if (r > rmax) {
            for (int d = d1; d <= nd; ++d) w.act_col(j, d) = rmax * lcopy(j, d);
          } else if (r < 0.0f) {
            for (int d = d1; d <= nd; ++d) w.act_col(j, d) = lcopy(j, d);
          }
        }

      // Smoothing across the column, weighted by depth.
      for (int j = j1; j <= j2; ++j)
        for (int d = d1; d <= nd; ++d) lcopy(j, d) = w.act_col(j, d);
      for (int d = d1; d <= nd; ++d) {
        for (int j = j1 + 1; j <= j2 - 1; ++j) {
          const float dm = w.dtot(i, j - 1), d0 = w.dtot(i, j), dp = w.dtot(i, j + 1);
          w.act_col(j, d) = (lcopy(j - 1, d) * dm + lcopy(j, d) * (d0 + 1e-4f) + lcopy(j + 1, d) * dp) /
                            (dm + d0 + 1e-4f + dp);
        }
        const float a1 = w.dtot(i, j1), a2 = w.dtot(i, j1 + 1);
        w.act_col(j1, d) = (lcopy(j1, d) * a1 + lcopy(j1 + 1, d) * (a2 + 1e-4f)) / (a2 + 1e-4f + a1);
        const float b1 = w.dtot(i, j2), b2 = w.dtot(i, j2 - 1);
        w.act_col(j2, d) = (lcopy(j2, d) * b1 + lcopy(j2 - 1, d) * (b2 + 1e-4f)) / (b2 + 1e-4f + b1);
      }
    }

    // Back to energy; cells outside every solved segment have no intrinsic frequency and get none.
    for (int j = 1; j <= jmax; ++j)
      for (int d = d1; d <= nd; ++d) {
        const float sc = w.sig_cur(j, d);
        float e = sc < 0.0f ? 0.0f : w.act_col(j, d) * sc;
        e = std::max(e, 0.0f);
        w.ecol(j, n, d) = e;
        w.etot(j) += e;
      }
  }
}

}  // namespace zefrin::wave_lib
