// One column of the wave march at a time: a 1:100 plane beach from 20 m, 400 rows of 10 m, a JONSWAP-like
// spread over 35 direction bins and nfreq frequencies, columns marched from the offshore edge with the
// parallel Gauss-Seidel solver. Prints cell x frequency x direction updates per second of computed
// columns, per thread count, and the share of the time in the solver.
//
// Usage: bench_wave_column [columns, default 60] [frequencies, default 20]
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "stacking/reset_all_blocks.h"
#include "utilities/thread_wait.h"
#include "utilities/zefrin_omp.h"
#include "waves/wave_column.h"
#include "waves/wave_def.h"
#include "waves/wave_lib.h"

using namespace zefrin;

namespace {

void bench_beach(int ni, int nj, int nf) {
  reset_all_blocks();
  wave_def_t& w = wave_def;
  for (array1<float>* a : {&w.freq, &w.dfreq, &w.spec1d}) a->allocate(wave_limits::mfreq);
  for (array1<float>* a : {&w.theta, &w.cos_theta, &w.sin_theta, &w.wind_spread}) a->allocate(wave_limits::mdir);
  wave_lib::allocate_grid(ni, nj);
  w.imax = ni;
  w.jmax = nj;
  const float dx = 10.0f;
  for (int i = 1; i <= w.nmax; ++i) {
    w.dx_loc(i) = dx;
    w.dy_loc(i) = dx;
    for (int j = 1; j <= w.nmax; ++j) {
      // A gentle bar across the column, so that refraction and the lateral fluxes have work to do.
      const float bar = 0.5f * std::sin(0.05f * static_cast<float>(j));
      w.dtot(i, j) = 20.0f - (static_cast<float>(i) - 0.5f) * dx / 100.0f + bar;
      w.dtot2(i, j) = 20.0f - static_cast<float>(i - 1) * dx / 100.0f + bar;
      w.iactive(i, j) = 1;
    }
  }
  w.depmax1 = w.depmin1 = 20.0f;
  w.nfreq = nf;
  for (int n = 1; n <= nf; ++n) w.freq(n) = 0.05f + 0.01f * static_cast<float>(n);
  wave_lib::freq_widths();
  w.ndir = w.ndir_in = 35;
  w.idir1 = 1;
  wave_lib::dir_bins();
  for (int d = 1; d <= 35; ++d) {
    w.cos_theta(d) = std::cos(w.theta(d));
    w.sin_theta(d) = std::sin(w.theta(d));
  }
  w.akap = 1.0f;
  w.iwvbk = wbrk_bore78;
  w.isolv = wsolv_gs_parallel;
  w.dx_in = dx;
  w.march_dist = dx;
  w.tp_pass = 10.0f;
  w.per_wav.fill(10.0f);
  w.hs_in = 2.0f;
  w.hlim_col.fill(2.0f);
  w.hcol.fill(2.0f);
  for (int j = 1; j <= nj; ++j)
    for (int n = 1; n <= nf; ++n)
      for (int d = 1; d <= 35; ++d) {
        const float fr = w.freq(n) / 0.1f, th = w.theta(d) - 0.3f;
        w.ecol(j, n, d) = 1e-3f * std::exp(-5.0f * (fr - 1.0f) * (fr - 1.0f)) * std::pow(std::cos(0.5f * th), 20.0f);
      }
}

}  // namespace

int main(int argc, char** argv) {
  take_thread_wait_setting(argv);
  const int ncol = argc > 1 ? std::atoi(argv[1]) : 60;
  const int nf = argc > 2 ? std::atoi(argv[2]) : 20;
  const int nj = 400;
  std::printf("column bench: %d rows, %d frequencies, 35 bins, %d columns, parallel Gauss-Seidel\n", nj, nf, ncol);
  std::printf("threads  updates/s   s/column\n");
  for (const int threads : {1, 4, processor_count()}) {
    set_thread_count(threads);
    bench_beach(ncol + 1, nj, nf);
    const auto t0 = std::chrono::steady_clock::now();
    for (int i = 1; i <= ncol; ++i) {
      wave_lib::calc(i, 1);
      for (int j = 1; j <= nj; ++j) {
        wave_def.hgt_pass(i, j) = 4.0f * std::sqrt(wave_def.etot(j));
        wave_def.hcol(j) = wave_def.hgt_pass(i, j);
      }
    }
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    const double updates = static_cast<double>(ncol) * nj * nf * 35;
    std::printf("%7d  %9.3e  %9.4f\n", threads, updates / s, s / ncol);
  }
  return 0;
}
