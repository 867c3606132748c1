// One column of the march: the spectrum of column i from that of column i-1, frequency by frequency and
// wet segment by wet segment, each segment a steady action balance in the cell and direction indices.
#include <algorithm>
#include <cmath>
#include <vector>

#include "utilities/zefrin_omp.h"
#include "waves/wave_column.h"
#include "waves/wave_column_work.h"
#include "waves/wave_def.h"
#include "utilities/thread_team.h"

namespace zefrin::wave_lib {

int ideep_pass() {
  const wave_def_t& w = wave_def;
  int ideep = 1;
  if (w.depmin1 <= 1.0f) return ideep;
  for (int i = 2; i <= w.NI; ++i) {
    for (int j = 2; j <= w.NJ - 1; ++j) {
      const int c = w.iactive(i, j);
      if (c != wave_cell::open && c != wave_cell::blocked && w.dtot(i, j) < 5.0f) return ideep;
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
  using namespace wave_cell;
  wave_def_t& w = wave_def;
  const int jmax = w.jmax;
  if (i >= 2)
    for (int j = 1; j <= jmax; ++j) {
      const int behind = w.iactive(i - 1, j);
      if (w.iactive(i, j) >= lee && (behind == edge_open || behind == open)) w.iactive(i, j) = behind;
    }
  if (w.iactive(i, 1) == open) w.iactive(i, 1) = edge_open;
  if (w.iactive(i, jmax) == open) w.iactive(i, jmax) = edge_open;
  if (w.iactive(i, 1) == dry && jmax >= 2)
    for (int j = 2; j <= jmax; ++j)
      if (w.iactive(i, j) != dry) {
        w.iactive(i, j) = wall_below;
        break;
      }
  if (w.iactive(i, jmax) == dry)
    for (int j = jmax - 1; j >= 1; --j)
      if (w.iactive(i, j) != dry) {
        w.iactive(i, j) = wall_above;
        break;
      }
}

// The next segment from row pos on: false when the column has none left (a trailing run of open cells
// without an end is not solved).
bool next_segment(int i, int pos, int& j1, int& j2) {
  const wave_def_t& w = wave_def;
  const int jmax = w.jmax;
  j1 = pos;
  while (j1 <= jmax && !wave_cell::wet(w.iactive(i, j1))) ++j1;
  if (j1 > jmax) return false;
  for (int j = j1 + 1; j <= jmax; ++j) {
    const int c = w.iactive(i, j);
    if (!wave_cell::wet(c) || wave_cell::inner(c)) continue;
    j2 = j;
    return true;
  }
  return false;
}

// Spreads the action of a cell next to a structure tip over the direction bins (a diffraction device).
void spread_edges(const column_work& cw, int i, int j) {
  wave_def_t& w = wave_def;
  const int d1 = w.idir1, nd = w.ndir;
  const float c = w.fastmode == 2 ? 0.5f * static_cast<float>(nd) : 0.5f * static_cast<float>(w.ndir_in);
  auto peak = [&](float& amax, int& dstar) {
    amax = 0.0f;
    dstar = d1;
    for (int d = d1; d <= nd; ++d)
      if (cw.act_col(j, d) > amax) {
        amax = cw.act_col(j, d);
        dstar = d;
      }
  };
  auto cubic = [](int p) { return static_cast<float>((2 * p + 1) * p * (p + 1)); };
  float amax = 0.0f;
  int ds = d1;
  if (w.iactive(i, j - 1) >= wave_cell::wall_below_lee) {
    peak(amax, ds);
    if (ds != d1) {
      const float s = cubic(ds - 1);
      for (int d = d1; d <= ds - 1; ++d)
        cw.act_col(j, d) = std::max(cw.act_col(j, d), ((static_cast<float>(ds - d) * amax / s) * 15.0f) * 10.0f);
      const float s2 = cubic(nd - ds + 1);
      const float damp = std::fabs(static_cast<float>(ds) - c) + 1.0f;
      for (int d = ds; d <= nd; ++d)
        cw.act_col(j, d) = std::max(cw.act_col(j, d), ((static_cast<float>(d - ds + 1) * amax / s2) * 100.0f) / damp);
    }
  }
  if (w.iactive(i, j + 1) >= wave_cell::wall_below_lee) {
    peak(amax, ds);
    if (ds != nd) {
      const float s = cubic(nd - ds);
      for (int d = ds + 1; d <= nd; ++d)
        cw.act_col(j, d) = std::max(cw.act_col(j, d), ((static_cast<float>(d - ds) * amax / s) * 15.0f) * 10.0f);
      const float s2 = cubic(ds - d1 + 1);
      const float damp = std::fabs(static_cast<float>(ds) - c) + 1.0f;
      for (int d = d1; d <= ds; ++d)
        cw.act_col(j, d) = std::max(cw.act_col(j, d), ((static_cast<float>(ds - d + 1) * amax / s2) * 100.0f) / damp);
    }
  }
}

}  // namespace

namespace {

// Frequency n of column i (the codes of the column already rewritten): segments, solves, limiter and
// smoothing on the work arrays cw; writes ecol(., n, .) and wnum(., n, .). lcopy and bsum are scratch.
void column_frequency(const column_work& cw, int i, int ideep, int n, array2<float>& lcopy, array1<float>& bsum) {
  wave_def_t& w = wave_def;
  const int jmax = w.jmax;
  const int d1 = w.idir1, nd = w.ndir;
  for (int j = 1; j <= cw.act_col.ubound(1); ++j)
    for (int d = 1; d <= wave_limits::mdir; ++d) {
      cw.act_col(j, d) = 0.0f;
      cw.sig_prev(j, d) = -1.0f;
      cw.sig_cur(j, d) = -1.0f;
    }

  int pos = 1, j1 = 0, j2 = 0;
  while (next_segment(i, pos, j1, j2)) {
    pos = j2 + 1;
    sgma(cw, i, j1, j2, n);
    for (int j = j1; j <= j2; ++j)
      for (int d = d1; d <= nd; ++d)
        cw.act_col(j, d) = cw.sig_prev(j, d) >= 1e-10f ? w.ecol(j, n, d) / cw.sig_prev(j, d) : 1e-4f;
    // The boundary column carries the incident spectrum in its first segment only.
    if (i == 1) break;

    if (w.backward_on == 0 && w.akap != 0.0f)
      for (int j = j1; j <= j2; ++j)
        if (j != 1 && j != jmax && w.iactive(i, j) == wave_cell::open) spread_edges(cw, i, j);
    for (int j = j1; j <= j2; ++j) {
      float s = 0.0f;
      for (int d = d1; d <= nd; ++d) {
        s += cw.act_col(j, d);
        lcopy(j, d) = cw.act_col(j, d);
      }
      bsum(j) = 1e-6f + s;
    }

    veloc(cw, i, j1, j2, w.freq(n));
    int nunk = 0;
    setab(cw, i, j1, j2, nunk, w.freq(n), w.dfreq(n), n, ideep);
    int code = 0;
    if (w.isolv == wsolv_gs_parallel) {
      gsr(cw, i, j1, j2, nunk, code);
    } else if (w.isolv == wsolv_line) {
      adi(cw, i, j1, j2, nunk, code);
    } else if (w.isolv == wsolv_gs_serial) {
      gsm(cw, i, j1, j2, nunk, code);
    }

    // Growth limiter: in wind, or where the solver gave up, a cell's action may grow by at most the
    // depth-dependent factor R over the previous column, and never turn negative.
    for (int j = j1; j <= j2; ++j) {
      if (code == 0) {
        float speed = 0.0f, dir = 0.0f;
        cell_wind(i, j, speed, dir);
        if (speed < 0.1f) continue;
      }
      if (bsum(j) < 1e-5f) continue;
      float s = 0.0f;
      for (int d = d1; d <= nd; ++d) s += cw.act_col(j, d);
      const float r = s / bsum(j);
      const float rmax = 1.0f + 0.5f * std::tanh(w.dtot(i, j) / 5.0f);
      if (r > rmax) {
        for (int d = d1; d <= nd; ++d) cw.act_col(j, d) = rmax * lcopy(j, d);
      } else if (r < 0.0f) {
        for (int d = d1; d <= nd; ++d) cw.act_col(j, d) = lcopy(j, d);
      }
    }

    // Smoothing across the column, weighted by depth.
    for (int j = j1; j <= j2; ++j)
      for (int d = d1; d <= nd; ++d) lcopy(j, d) = cw.act_col(j, d);
    for (int d = d1; d <= nd; ++d) {
      for (int j = j1 + 1; j <= j2 - 1; ++j) {
        const float dm = w.dtot(i, j - 1), d0 = w.dtot(i, j), dp = w.dtot(i, j + 1);
        cw.act_col(j, d) = (lcopy(j - 1, d) * dm + lcopy(j, d) * (d0 + 1e-4f) + lcopy(j + 1, d) * dp) /
                           (dm + d0 + 1e-4f + dp);
      }
      const float a1 = w.dtot(i, j1), a2 = w.dtot(i, j1 + 1);
      cw.act_col(j1, d) = (lcopy(j1, d) * a1 + lcopy(j1 + 1, d) * (a2 + 1e-4f)) / (a2 + 1e-4f + a1);
      const float b1 = w.dtot(i, j2), b2 = w.dtot(i, j2 - 1);
      cw.act_col(j2, d) = (lcopy(j2, d) * b1 + lcopy(j2 - 1, d) * (b2 + 1e-4f)) / (b2 + 1e-4f + b1);
    }
  }

  // Back to energy; cells outside every solved segment have no intrinsic frequency and get none.
  for (int j = 1; j <= jmax; ++j)
    for (int d = d1; d <= nd; ++d) {
      const float sc = cw.sig_cur(j, d);
      const float e = sc < 0.0f ? 0.0f : cw.act_col(j, d) * sc;
      w.ecol(j, n, d) = std::max(e, 0.0f);
    }
}

}  // namespace

int last_segment_row(int i) {
  int pos = 1, j1 = 0, j2 = 0, last = 0;
  while (next_segment(i, pos, j1, j2)) {
    last = j2;
    pos = j2 + 1;
  }
  return last;
}

void cell_wind(int i, int j, float& speed, float& dir) {
  const wave_def_t& w = wave_def;
  if (w.windfile_on > 0) {
    speed = std::sqrt(w.wx_loc(i, j) * w.wx_loc(i, j) + w.wy_loc(i, j) * w.wy_loc(i, j));
    dir = std::atan2(w.wy_loc(i, j), w.wx_loc(i, j));
  } else {
    speed = w.wind_speed;
    dir = w.wind_dir;
  }
}

void calc(int i, int ideep) {
  wave_def_t& w = wave_def;
  const int jmax = w.jmax;
  const int rows = std::max(jmax, 1);
  // The codes do not change from one frequency to the next: rewritten once.
  column_codes(i);

  // Frequencies are independent unless the nonlinear terms read the neighbouring frequencies' energies
  // (the lower one already of this column); then they run in order, each on all threads. Side by side,
  // each thread solves whole frequencies on its own work arrays and writes only its frequency of ecol and
  // wnum; the pass's state (the wind among it) is read only. Every frequency's result is the same
  // whichever thread solves it (the parallel Gauss-Seidel's bits do not depend on the thread count), and
  // the last frequency alone stores the breaking results, which all frequencies compute alike.
  thread_team_update();
  const int nt = std::min(current_thread_count(), w.nfreq);
  if (nt > 1 && w.nonln != 1) {
    // Every thread's storage is allocated here, before the threads start: nothing in the region throws.
    std::vector<column_store>& extra = w.column_extra;
    if (extra.size() < static_cast<std::size_t>(nt - 1)) extra.resize(static_cast<std::size_t>(nt - 1));
    for (column_store& st : extra)
      if (st.act_col.ubound(1) != w.nmax) st.allocate(w.nmax);
    std::vector<array2<float>> lcopies(static_cast<std::size_t>(nt));
    std::vector<array1<float>> bsums(static_cast<std::size_t>(nt));
    for (int t = 0; t < nt; ++t) {
      lcopies[static_cast<std::size_t>(t)].allocate(rows, wave_limits::mdir);
      bsums[static_cast<std::size_t>(t)].allocate(rows);
    }
    ZEFRIN_OMP(omp parallel num_threads(nt))
    {
      int t = 0;
#ifdef ZEFRIN_OPENMP
      t = omp_get_thread_num();
#endif
      const std::size_t ts = static_cast<std::size_t>(t);
      column_work cw = t == 0 ? main_work() : extra[ts - 1].work();
      ZEFRIN_OMP(omp for schedule(dynamic, 1))
      for (int n = 1; n <= w.nfreq; ++n) {
        cw.store_breaking = n == w.nfreq;
        column_frequency(cw, i, ideep, n, lcopies[ts], bsums[ts]);
      }
    }
  } else {
    array2<float> lcopy("calc.lcopy");
    array1<float> bsum("calc.bsum");
    lcopy.allocate(rows, wave_limits::mdir);
    bsum.allocate(rows);
    const column_work cw = main_work();
    for (int n = 1; n <= w.nfreq; ++n) column_frequency(cw, i, ideep, n, lcopy, bsum);
  }

  // The column's energy, summed frequency by frequency as the serial march adds it.
  w.etot.fill(0.0f);
  for (int n = 1; n <= w.nfreq; ++n)
    for (int j = 1; j <= jmax; ++j)
      for (int d = w.idir1; d <= w.ndir; ++d) w.etot(j) += w.ecol(j, n, d);
}

}  // namespace zefrin::wave_lib
