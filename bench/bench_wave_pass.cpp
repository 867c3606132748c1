// One pass of the wave model over a 400 x 400 plane beach (10 m cells, 15 m deep offshore to dry land,
// JONSWAP spectrum of 30 frequencies and 35 direction bins, Gauss-Seidel solver) at 1, 4 and all threads:
// the wall time of the whole run (set-up, preparation, march, output) and the cell x frequency x
// direction updates per second of the columns the solver computed. With "wind", the same pass in a wind
// field of 10 to 14 m/s turning over the grid, read from a wind file.
//
// Usage: bench_wave_pass [grid side, default 400] [wind] [--load=N]
// --load=N runs N busy single-thread processes beside it, for the rows of a shared machine.
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <string>
#include <vector>

#include "bench_load.h"
#include "main/zefrin_def.h"
#include "stacking/reset_all_blocks.h"
#include "utilities/diag_def.h"
#include "utilities/zefrin_omp.h"
#include "waves/wave_def.h"
#include "waves/wave_lib.h"

using namespace zefrin;

namespace {

constexpr double g = 9.806;

double jonswap(double f, double fp, double hs) {
  const double pi = std::numbers::pi;
  const double alpha = hs * hs / 16.0 * 5.0 * std::pow(2.0 * pi, 4) * std::pow(fp, 4) / (1.52 * g * g);
  const double sigma = f <= fp ? 0.07 : 0.09;
  const double pm = alpha * g * g * std::pow(2.0 * pi, -4) * std::pow(f, -5) * std::exp(-1.25 * std::pow(fp / f, 4));
  return pm * std::pow(3.3, std::exp(-(f - fp) * (f - fp) / (2.0 * sigma * sigma * fp * fp)));
}

void write_case(int n, int threads, bool wind) {
  std::ofstream("bench.sim") << "ZEFRIN    0 0 0\nOPTS  bench.opt\nDEP   bench.dep\nSPEC  bench.spc\n";
  std::ofstream("bench.opt") << (wind ? 0 : 1) << " !iprp\n0 !isolv\n" << threads << " !iproc\n";
  std::ofstream dep("bench.dep");
  dep << n << " " << n << " 10\n";
  for (int j = 0; j < n; ++j) {
    for (int i = 0; i < n; ++i) dep << 15.0 - 16.0 * i / (n - 1) << " ";
    dep << "\n";
  }
  std::ofstream spc("bench.spc");
  spc << "30 35\n";
  for (int k = 0; k < 30; ++k) spc << 0.04 + 0.01 * k << " ";
  spc << (wind ? "\n1 12.0 20.0 0.1 0.0\n" : "\n1 0.0 0.0 0.1 0.0\n");
  for (int k = 0; k < 30; ++k) {
    const double s = jonswap(0.04 + 0.01 * k, 0.1, 1.0);
    for (int d = 1; d <= 35; ++d) {
      const double c = std::cos(d * std::numbers::pi / 36.0 - std::numbers::pi / 2.0);
      spc << s * 2.0 / std::numbers::pi * c * c << " ";
    }
    spc << "\n";
  }
  std::filesystem::remove("wind.dat");
  if (!wind) return;
  std::ofstream wf("wind.dat");  // the wind file of the working folder
  wf << n << " " << n << "\n1\n";
  for (int j = n; j >= 1; --j) {
    for (int i = 1; i <= n; ++i) {
      const double speed = 10.0 + 4.0 * i / n, a = (20.0 + 15.0 * j / n) * std::numbers::pi / 180.0;
      wf << speed * std::cos(a) << " " << speed * std::sin(a) << " ";
    }
    wf << "\n";
  }
}

}  // namespace

int main(int argc, char** argv) {
  take_thread_wait_setting(argv);
  const int busy = bench_take_load_arg(argc, argv);
  if (busy < 0) {
    std::fprintf(stderr, "bench_wave_pass: --load takes one number 0 to 64\n");
    return 2;
  }
  bench_busy_load load(busy);
  const int n = argc > 1 ? std::atoi(argv[1]) : 400;
  const bool wind = argc > 2 && std::string(argv[2]) == "wind";
  const auto home = std::filesystem::current_path();
  const auto dir = std::filesystem::temp_directory_path() / ("zefrin_bench_wave_" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  std::filesystem::current_path(dir);
  std::vector<int> counts = {1, 4, processor_count()};
  std::printf("Wave model, one pass over a %d x %d plane beach, JONSWAP, 35 direction bins, Gauss-Seidel%s\n", n, n,
              wind ? ", wind field" : "");
  bench_print_conditions(stdout, load.count());
  std::printf("threads  computed columns  updates (M)   wall (s)   updates/s (M)\n");
  for (int threads : counts) {
    reset_all_blocks();
    write_case(n, threads, wind);
    zefrin_def.noptset = optset_wave_only;
    wave_def.simname = "bench.sim";
    std::fflush(stdout);
    const int saved = dup(1);
    std::freopen("/dev/null", "w", stdout);
    const auto t0 = std::chrono::steady_clock::now();
    zefrin_wave();
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    std::fflush(stdout);
    dup2(saved, 1);
    close(saved);
    const double updates = static_cast<double>(wave_def.march_updates);
    std::printf("%7d  %16lld  %11.1f  %9.2f  %14.2f\n", threads, wave_def.march_columns, updates * 1e-6, wall,
                updates / wall * 1e-6);
    std::fflush(stdout);
  }
  std::filesystem::current_path(home);
  std::filesystem::remove_all(dir);
  return 0;
}
