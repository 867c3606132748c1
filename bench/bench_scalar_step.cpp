// The salinity and temperature steps beside the flow step of the same run: the seiche basin of
// bench_flow_step (10^4, 10^5 and 10^6 cells) with a salinity front across its middle and a temperature
// that varies along y under a heat-exchange series, at 1 thread and at all threads. Per size: the seconds
// of one flow step, one salinity step and one temperature step (each to its own tolerance; a scalar step
// makes at least six outer iterations), their ratios, and per scalar solve the outer iterations and the
// matrix-vector products. A first, untimed step sizes the factors kept per equation.
//
// Usage: bench_scalar_step [largest side, default 1000] [steps per size, default 3]
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <unistd.h>

#include "bench_seiche.h"
#include "flow/flow_def.h"
#include "flow_step/flow_imp.h"
#include "geospatial/geo_def.h"
#include "salinity/sal_def.h"
#include "salinity/salinity.h"
#include "solvers/solv_def.h"
#include "stacking/reset_all_blocks.h"
#include "stacking/zefrin_flow.h"
#include "temperature/heat_def.h"
#include "temperature/temperature.h"
#include "test_grid.h"
#include "utilities/diag_def.h"
#include "utilities/thread_wait.h"
#include "utilities/zefrin_omp.h"

using namespace zefrin;

namespace {

void bench_case(const std::filesystem::path& dir, int n, int threads) {
  test_grid_options o;
  o.ni = o.nj = n;
  o.dx = o.dy = 100.0f;
  o.angle = 0.0f;
  o.depth = [](int, int) { return 10.0; };
  test_write_cart(dir / "seiche.cart", o);
  std::ofstream c(dir / "seiche.zfcards");
  c << "GRID_FILE \"seiche.cart\"\nAVERAGE_LATITUDE 30.0\nHYDRO_TIMESTEP 60.0 sec\nDURATION_RUN 10.0 hrs\n"
    << "DURATION_RAMP 0.0 hrs\nNUM_THREADS " << threads << "\nCALC_SALINITY ON\nCALC_HEAT ON\nEND_PARAMETERS\n";
  // Weather changing every hour: air 10 to 20 deg C, dew point 8, some cloud, sunshine.
  std::ofstream h(dir / "fort.41");
  h << "11\n";
  for (int t = 0; t <= 10; ++t) h << t << " " << 10 + t << " 8 0.3 " << 50 * t << "\n";
}

struct timed {
  double seconds = 0.0;
  long long solves = 0, matvecs = 0;
  void add(const std::function<void()>& f) {
    const long long s0 = solv_def.nsolves, m0 = solv_def.nmatvecs;
    const auto t0 = std::chrono::steady_clock::now();
    f();
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    solves += solv_def.nsolves - s0;
    matvecs += solv_def.nmatvecs - m0;
  }
};

}  // namespace

int main(int argc, char** argv) {
  take_thread_wait_setting(argv);
  const int largest = argc > 1 ? std::atoi(argv[1]) : 1000;
  const int nsteps = argc > 2 ? std::atoi(argv[2]) : 3;
  // A folder of this run's own: two runs at once in one folder would read each other's files.
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("zefrin_bench_scalar_step_" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  std::filesystem::current_path(dir);
  if (std::freopen("/dev/null", "w", stdout) == nullptr) return 1;
  std::fprintf(stderr,
               "Seiche basin (100 m cells, 10 m deep, 60 s steps) with a salinity front and a heated "
               "temperature field, GMRES with ILUTP.\n%9s %7s %9s %9s %9s %7s %7s %9s %9s %9s %9s\n",
               "cells", "threads", "flow s", "sal s", "heat s", "sal/fl", "heat/fl", "sal it", "sal mv/it",
               "heat it", "heat mv/it");
  for (int n : {100, 316, 1000}) {
    if (n > largest) break;
    for (int threads : {1, processor_count()}) {
      reset_all_blocks();
      diag_def.dgfile = (dir / "ZEFRIN_DIAG.txt").string();
      bench_case(dir, n, threads);
      bench_seiche_setup(dir / "seiche.zfcards", 100.0f * static_cast<float>(n));
      const geo_def_t& g = geo_def;
      const float half = 50.0f * static_cast<float>(n);
      for (int i = 1; i <= g.ncellsD; ++i) {
        const int c = std::min(i, g.ncells);
        sal_def.sal(i) = sal_def.sal1(i) = g.x(c) < half ? 0.0f : 30.0f;
        heat_def.heat(i) = heat_def.heat1(i) = 12.0f + 6.0f * g.y(c) / (2.0f * half);
      }
      auto step = [&](timed* fl, timed* sa, timed* he) {
        timing();
        if (fl) fl->add(flow_imp); else flow_imp();
        if (sa) sa->add(sal_imp); else sal_imp();
        if (he) he->add(heat_imp); else heat_imp();
        flow_update();
      };
      step(nullptr, nullptr, nullptr);
      timed fl, sa, he;
      for (int s = 1; s <= nsteps; ++s) step(&fl, &sa, &he);
      const double f = fl.seconds / nsteps, s = sa.seconds / nsteps, h = he.seconds / nsteps;
      std::fprintf(stderr, "%9d %7d %9.3f %9.3f %9.3f %7.2f %7.2f %9.1f %9.2f %9.1f %9.2f\n", g.ncells, threads, f, s,
                   h, s / f, h / f, static_cast<double>(sa.solves) / nsteps,
                   static_cast<double>(sa.matvecs) / static_cast<double>(std::max(sa.solves, 1LL)),
                   static_cast<double>(he.solves) / nsteps,
                   static_cast<double>(he.matvecs) / static_cast<double>(std::max(he.solves, 1LL)));
    }
  }
  std::filesystem::current_path(std::filesystem::temp_directory_path());
  std::filesystem::remove_all(dir);
  return 0;
}
