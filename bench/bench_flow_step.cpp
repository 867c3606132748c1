// The implicit flow step on a seiche in a closed square basin of 10^4, 10^5 and 10^6 cells, at 1 thread
// and at all threads: cell-steps per second, outer iterations per step, and the time of a step split into
// assembly (everything but the solves), building the incomplete factorisations, and the Krylov solves;
// then the seconds and the matrix-vector products of one solve. A first, untimed step sizes the factors
// kept per equation.
//
// With "structures", every size and thread count runs twice: as above, then with the basin crossed by
// columns of method-1 weir cells (one column per 100 cells of side: 10^2, about 10^3 and 10^4 weir cells)
// and ten box culverts across the first column. Both rows add the seconds of one outer iteration, the
// steps that converged by the flow's own test, the structure cells, and on the second row its seconds
// per outer iteration over those of the first.
//
// Usage: bench_flow_step [largest side, default 1000] [steps per size, default 3]
//                        [cells per block of the incomplete factors, default 0: the whole matrix]
//                        [structures]
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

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

namespace {

// Weir columns at i = k n / (columns + 1), every cell of them one method-1 weir (sea side east, crest 1 m
// below the still level, the broad-crested coefficient both ways); ten box culverts of 1 x 1 m, 20 m
// long, from the cell west of the first column to the cell east of it, spread along y. Grid-file ids are
// i + (j - 1) n. Returns the cards and the number of weir cells.
std::string structure_cards(int n, int& weir_cells) {
  const int columns = std::max(1, n / 100);
  std::string ptr, cells, dist, each;
  for (int k = 1; k <= columns; ++k) {
    const int i = k * n / (columns + 1);
    ptr += " " + std::to_string(k * n);
    for (int j = 1; j <= n; ++j) {
      cells += " " + std::to_string(i + (j - 1) * n);
      dist += " 1.0";
    }
    each += " 2 1 0.5443 0.5443 -1.0 1";
  }
  weir_cells = columns * n;
  std::string culverts = "CULVERT 10";
  const int first = n / (columns + 1);
  for (int c = 1; c <= 10; ++c) {
    const int j = (2 * c - 1) * n / 20 + 1;
    culverts += " " + std::to_string(first - 1 + (j - 1) * n) + " " + std::to_string(first + 1 + (j - 1) * n) +
                " 2 0 1.0 1.0 -9.0 -9.0 20.0 0.5 0.5 0.5 0.5 0.04 0.02 180.0 0.0";
  }
  return "WEIR " + std::to_string(columns) + ptr + cells + dist + each + "\n" + culverts + "\n";
}

struct row {
  int ncells = 0;
  double seconds = 0.0;   // of all timed steps
  long iters = 0;         // outer iterations of all timed steps
  int converged = 0;      // timed steps that converged before the iteration limit
  double tsolve = 0.0, tfactor = 0.0;
  long long nsolves = 0, nmatvecs = 0;
};

row run(const std::filesystem::path& dir, int n, int threads, int nsteps, int block_cells,
        const std::string& cards) {
  reset_all_blocks();
  diag_def.dgfile = (dir / "ZEFRIN_DIAG.txt").string();
  bench_seiche_files(dir, n, threads, cards);
  bench_seiche_setup(dir / "seiche.zfcards", 100.0f * static_cast<float>(n));
  flow_def_t& f = flow_def;
  solv_def.ilu_block_cells = block_cells;
  // One step untimed: it sizes the factors kept per equation.
  timing();
  flow_imp();
  flow_update();
  solv_def.tsolve = solv_def.tfactor = 0.0;
  solv_def.nsolves = solv_def.nmatvecs = 0;
  row r;
  r.ncells = geo_def.ncells;
  const auto t0 = std::chrono::steady_clock::now();
  for (int s = 1; s <= nsteps; ++s) {
    timing();
    flow_imp();
    // The loop leaves iter at the iteration that converged, or one past the limit.
    r.iters += std::min(f.iter, f.maxit);
    if (f.iter <= f.maxit) ++r.converged;
    flow_update();
  }
  r.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  r.tsolve = solv_def.tsolve;
  r.tfactor = solv_def.tfactor;
  r.nsolves = solv_def.nsolves;
  r.nmatvecs = solv_def.nmatvecs;
  return r;
}

}  // namespace

int main(int argc, char** argv) {
  const int largest = argc > 1 ? std::atoi(argv[1]) : 1000;
  const int nsteps = argc > 2 ? std::atoi(argv[2]) : 3;
  const int block_cells = argc > 3 ? std::atoi(argv[3]) : 0;
  const bool structures = argc > 4 && std::string(argv[4]) == "structures";
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "zefrin_bench_flow_step";
  std::filesystem::create_directories(dir);
  std::filesystem::current_path(dir);
  // The step's console lines go nowhere; the table goes to standard error.
  if (std::freopen("/dev/null", "w", stdout) == nullptr) return 1;
  std::fprintf(stderr, "Seiche in a closed square basin (100 m cells, 10 m deep, 60 s steps), GMRES with ILUTP");
  if (block_cells > 0)
    std::fprintf(stderr, " in blocks of %d cells", block_cells);
  std::fprintf(stderr, ".\n%9s %7s %14s %10s %10s %10s %10s %10s %10s %10s", "cells", "threads", "cell-steps/s",
               "iters/step", "s/step", "assembly", "factor", "krylov", "s/solve", "mv/solve");
  if (structures) std::fprintf(stderr, " %10s %9s %8s %7s", "s/iter", "converged", "structs", "ratio");
  std::fprintf(stderr, "\n");
  for (int n : {100, 316, 1000}) {
    if (n > largest) break;
    for (int threads : {1, processor_count()}) {
      std::vector<std::string> variants{""};
      if (structures) variants.push_back("with");
      double plain_per_iter = 0.0;
      for (const std::string& v : variants) {
        int weir_cells = 0;
        const std::string cards = v.empty() ? std::string() : structure_cards(n, weir_cells);
        const row r = run(dir, n, threads, nsteps, block_cells, cards);
        const double per = r.seconds / nsteps;
        const double nsolves = static_cast<double>(std::max(r.nsolves, 1LL));
        std::fprintf(stderr, "%9d %7d %14.0f %10.1f %10.3f %10.3f %10.3f %10.3f %10.3f %10.2f", r.ncells, threads,
                     static_cast<double>(r.ncells) * nsteps / r.seconds, static_cast<double>(r.iters) / nsteps,
                     per, (r.seconds - r.tsolve) / nsteps, r.tfactor / nsteps, (r.tsolve - r.tfactor) / nsteps,
                     r.tsolve / nsolves, static_cast<double>(r.nmatvecs) / nsolves);
        if (structures) {
          const double per_iter = r.seconds / static_cast<double>(std::max(r.iters, 1L));
          std::fprintf(stderr, " %10.4f %6d/%-2d %8d", per_iter, r.converged, nsteps,
                       v.empty() ? 0 : weir_cells + 20);
          if (v.empty())
            plain_per_iter = per_iter;
          else
            std::fprintf(stderr, " %7.3f", per_iter / plain_per_iter);
        }
        std::fprintf(stderr, "\n");
      }
    }
  }
  return 0;
}
