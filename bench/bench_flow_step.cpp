// The implicit flow step on a seiche in a closed square basin of 10^4, 10^5 and 10^6 cells, at 1 thread
// and at all threads: cell-steps per second, outer iterations per step, and the time of a step split into
// assembly (everything but the solves), building the incomplete factorisations, and the Krylov solves;
// then the seconds and the matrix-vector products of one solve. A first, untimed step sizes the factors
// kept per equation.
//
// Usage: bench_flow_step [largest side, default 1000] [steps per size, default 3]
//                        [cells per block of the incomplete factors, default 0: the whole matrix]
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "bench_seiche.h"
#include "flow/flow_def.h"
#include "flow/flow_state.h"
#include "flow_step/flow_imp.h"
#include "geospatial/geo_def.h"
#include "main/zefrin_def.h"
#include "solvers/solv_def.h"
#include "stacking/reset_all_blocks.h"
#include "stacking/zefrin_flow.h"
#include "test_grid.h"
#include "utilities/diag_def.h"
#include "utilities/zefrin_omp.h"

using namespace zefrin;

int main(int argc, char** argv) {
  const int largest = argc > 1 ? std::atoi(argv[1]) : 1000;
  const int nsteps = argc > 2 ? std::atoi(argv[2]) : 3;
  const int block_cells = argc > 3 ? std::atoi(argv[3]) : 0;
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "zefrin_bench_flow_step";
  std::filesystem::create_directories(dir);
  std::filesystem::current_path(dir);
  // The step's console lines go nowhere; the table goes to standard error.
  if (std::freopen("/dev/null", "w", stdout) == nullptr) return 1;
  std::fprintf(stderr, "Seiche in a closed square basin (100 m cells, 10 m deep, 60 s steps), GMRES with ILUTP");
  if (block_cells > 0)
    std::fprintf(stderr, " in blocks of %d cells", block_cells);
  std::fprintf(stderr, ".\n%9s %7s %14s %10s %10s %10s %10s %10s %10s %10s\n", "cells", "threads", "cell-steps/s",
               "iters/step", "s/step", "assembly", "factor", "krylov", "s/solve", "mv/solve");
  for (int n : {100, 316, 1000}) {
    if (n > largest) break;
    for (int threads : {1, processor_count()}) {
      reset_all_blocks();
      diag_def.dgfile = (dir / "ZEFRIN_DIAG.txt").string();
      bench_seiche_files(dir, n, threads);
      bench_seiche_setup(dir / "seiche.zfcards", 100.0f * static_cast<float>(n));
      flow_def_t& f = flow_def;
      const geo_def_t& g = geo_def;
      solv_def.ilu_block_cells = block_cells;
      // One step untimed: it sizes the factors kept per equation.
      timing();
      flow_imp();
      flow_update();
      solv_def.tsolve = solv_def.tfactor = 0.0;
      solv_def.nsolves = solv_def.nmatvecs = 0;
      long iters = 0;
      const auto t0 = std::chrono::steady_clock::now();
      for (int s = 1; s <= nsteps; ++s) {
        timing();
        flow_imp();
        iters += std::min(f.iter, f.maxit);
        flow_update();
      }
      const double t = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
      const double per = t / nsteps;
      const double nsolves = static_cast<double>(std::max(solv_def.nsolves, 1LL));
      std::fprintf(stderr, "%9d %7d %14.0f %10.1f %10.3f %10.3f %10.3f %10.3f %10.3f %10.2f\n", g.ncells, threads,
                   static_cast<double>(g.ncells) * nsteps / t, static_cast<double>(iters) / nsteps, per,
                   (t - solv_def.tsolve) / nsteps, solv_def.tfactor / nsteps,
                   (solv_def.tsolve - solv_def.tfactor) / nsteps,
                   solv_def.tsolve / nsolves, static_cast<double>(solv_def.nmatvecs) / nsolves);
    }
  }
  return 0;
}
