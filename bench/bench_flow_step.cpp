// The implicit flow step on a seiche in a closed square basin of 10^4, 10^5 and 10^6 cells, at 1 thread
// and at all threads: cell-steps per second, outer iterations per step, and the time of a step split into
// assembly (everything but the solves), building the incomplete factorisations, and the Krylov solves;
// then the seconds and the matrix-vector products of one solve, the peak resident memory per cell, and
// the assembly's effective memory bandwidth beside a triad (a[i] = b[i] + s c[i]) timed in the same run
// at the same thread count. A first, untimed step sizes the factors kept per equation.
//
// With "structures", every size and thread count runs twice: as above, then with the basin crossed by
// columns of method-1 weir cells (one column per 100 cells of side: 10^2, about 10^3 and 10^4 weir cells)
// and ten box culverts across the first column. Both rows add the seconds of one outer iteration, the
// steps that converged by the flow's own test, the structure cells, and on the second row its seconds
// per outer iteration over those of the first.
//
// Usage: bench_flow_step [largest side, default 1000] [steps per size, default 3]
//                        [cells per block of the incomplete factors, default 0: the whole matrix]
//                        [structures] [--factors=whole|blocks|ordered]
// --factors chooses the form of the incomplete factors: "whole" (ILUTP of the whole matrix in cell order),
// "blocks" (blocks of consecutive cells without coupling, of the given length, 125000 if none is given)
// or "ordered" (the grid cut into parts of at least the given number of cells, the run's default if none
// is given, interiors side by side and the separator cells last; the default form unless a number of
// cells alone asks for blocks).
// --dt=SECONDS sets the time step (default 60).
// --sides=a,b,... runs basins of those sides instead of 100, 316 and 1000 (the largest side then has no
// effect); --threads=a,b,... runs those thread counts instead of 1 and all. --min-cells=N sets the
// iterations per thread below which a loop over cells stays on one thread (loop_min_cells, default 8192),
// --kernel-share=N the solvers' vector kernels' share of it (kernel_share, default 8): thresholds to
// compare on an idle machine, since what waking threads costs depends on the wait policy. --load=N runs N
// busy single-thread processes beside the benchmark for the rows of a shared machine. The table's head names
// both thresholds, the threads' wait setting in force (the program's own unless OMP_WAIT_POLICY or
// GOMP_SPINCOUNT is set), the competing load and the load average at the start.
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "bench_load.h"
#include "bench_seiche.h"
#include "flow/flow_def.h"
#include "flow/flow_state.h"
#include "flow_step/flow_imp.h"
#include "friction/fric_def.h"
#include "geospatial/geo_def.h"
#include "interpolation/interp_def.h"
#include "main/zefrin_def.h"
#include "solvers/solv_def.h"
#include "solvers/vector_kernels.h"
#include "stacking/reset_all_blocks.h"
#include "stacking/zefrin_flow.h"
#include "test_grid.h"
#include "utilities/diag_def.h"
#include "utilities/thread_team.h"
#include "utilities/zefrin_omp.h"

using namespace zefrin;

namespace {

// Best triad bandwidth (bytes/s) over a few repeats, on arrays far larger than the caches, each array
// touched first by the threads that use it. Counts three arrays of traffic per pass, as STREAM does.
double triad_bandwidth() {
  const long long n = 1LL << 24;  // 16 M doubles, 128 MB per array
  std::unique_ptr<double[]> a(new double[static_cast<std::size_t>(n)]);
  std::unique_ptr<double[]> b(new double[static_cast<std::size_t>(n)]);
  std::unique_ptr<double[]> c(new double[static_cast<std::size_t>(n)]);
  double* pa = a.get();
  double* pb = b.get();
  double* pc = c.get();
  ZEFRIN_OMP(omp parallel for schedule(static))
  for (long long i = 0; i < n; ++i) {
    pa[i] = 0.0;
    pb[i] = 1.0;
    pc[i] = 2.0;
  }
  double best = 1e30;
  const double s = 3.0;
  for (int rep = 0; rep < 6; ++rep) {
    const auto t0 = std::chrono::steady_clock::now();
    ZEFRIN_OMP(omp parallel for schedule(static))
    for (long long i = 0; i < n; ++i) pa[i] = pb[i] + s * pc[i];
    const double t = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    if (rep > 0) best = std::min(best, t);
  }
  if (pa[n / 2] != 7.0) std::fprintf(stderr, "triad: wrong result\n");
  return 3.0 * 8.0 * static_cast<double>(n) / best;
}

// Peak resident memory since the last reset, in bytes (VmHWM of /proc/self/status); 0 if unknown.
long long peak_rss() {
  std::ifstream f("/proc/self/status");
  std::string line;
  while (std::getline(f, line))
    if (line.rfind("VmHWM:", 0) == 0) return std::atoll(line.c_str() + 6) * 1024LL;
  rusage r{};
  getrusage(RUSAGE_SELF, &r);
  return static_cast<long long>(r.ru_maxrss) * 1024LL;
}

// Starts a new peak of the resident memory (the kernel's reset of VmHWM).
void reset_peak_rss() {
  std::ofstream f("/proc/self/clear_refs");
  f << "5";
}

template <class A>
double bytes_of(const A& a) {
  return a.allocated() ? static_cast<double>(a.size()) * sizeof(*a.data()) : 0.0;
}

// Bytes of the arrays an outer iteration's assembly reads or writes, each counted once: a lower bound of
// its memory traffic (a loop that reads an array again after the caches lost it moves it twice).
double assembly_bytes() {
  const flow_def_t& f = flow_def;
  const geo_def_t& g = geo_def;
  const fric_def_t& r = fric_def;
  double b = 0.0;
  for (const auto* a : {&f.flux, &f.hk, &f.visk, &f.acoef}) b += bytes_of(*a);
  for (const auto* a : {&f.p, &f.dpx, &f.dpy, &f.h, &f.u, &f.v, &f.dux, &f.duy, &f.dvx, &f.dvy, &f.su, &f.sv,
                        &f.sp, &f.vis, &f.spu, &f.spv, &f.su0u, &f.su0v, &f.su0p, &f.sp0uv, &f.sp0p, &f.pp,
                        &f.dppx, &f.dppy, &f.dsumap, &f.dcoef, &f.uhat, &f.vhat, &f.fcor, &f.rsu, &f.rsv,
                        &f.rsp})
    b += bytes_of(*a);
  b += bytes_of(f.iwet);
  for (const auto* a : {&g.ds, &g.dn, &g.dsx, &g.dsy, &g.dsxy, &g.zbk}) b += bytes_of(*a);
  for (const auto* a : {&g.cell2cell, &g.face2face, &g.kxyface}) b += bytes_of(*a);
  b += bytes_of(g.ncface) + bytes_of(g.nxyface) + bytes_of(g.areap) + bytes_of(g.zb);
  for (const auto* a : {&r.cfrict, &r.uelwc, &r.cbfric, &r.bedslopefac}) b += bytes_of(*a);
  b += bytes_of(interp_def.wface);
  return b;
}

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
  double peak = 0.0;     // resident bytes at the peak of set-up and steps
  double asm_bytes = 0.0;  // bytes the assembly touches once per outer iteration
  double team = 0.0;       // mean team of the timed steps (fewer than asked where other work holds cores)
};

int usage() {
  std::fprintf(stderr,
               "bench_flow_step: --sides and --threads take numbers above 0 separated by commas, --min-cells and "
               "--kernel-share one number above 0, --load one number 0 to 64, --dt seconds above 0 up to 3600\n");
  return 2;
}

// Numbers separated by commas; empty when one is not a number above 0.
std::vector<int> int_list(const char* text) {
  std::vector<int> v;
  const char* p = text;
  while (*p != '\0') {
    char* end = nullptr;
    const long x = std::strtol(p, &end, 10);
    if (end == p || x < 1 || x > 100000 || (*end != ',' && *end != '\0')) return {};
    v.push_back(static_cast<int>(x));
    p = *end == ',' ? end + 1 : end;
  }
  return v;
}

row run(const std::filesystem::path& dir, int n, int threads, int nsteps, int block_cells, int order_cells,
        const std::string& cards, double dt) {
  reset_all_blocks();
  reset_peak_rss();
  diag_def.dgfile = (dir / "ZEFRIN_DIAG.txt").string();
  bench_seiche_files(dir, n, threads, cards, dt);
  bench_seiche_setup(dir / "seiche.zfcards", 100.0f * static_cast<float>(n));
  flow_def_t& f = flow_def;
  solv_def.ilu_block_cells = block_cells;
  solv_def.ilu_order_cells = order_cells;
  // One step untimed: it sizes the factors kept per equation.
  timing();
  flow_imp();
  flow_update();
  solv_def.tsolve = solv_def.tfactor = 0.0;
  solv_def.nsolves = solv_def.nmatvecs = 0;
  row r;
  r.ncells = geo_def.ncells;
  thread_team_mean();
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
  r.team = thread_team_mean();
  r.tsolve = solv_def.tsolve;
  r.tfactor = solv_def.tfactor;
  r.nsolves = solv_def.nsolves;
  r.nmatvecs = solv_def.nmatvecs;
  r.peak = static_cast<double>(peak_rss());
  r.asm_bytes = assembly_bytes();
  return r;
}

}  // namespace

int main(int argc, char** argv) {
  take_thread_wait_setting(argv);
  const int busy = bench_take_load_arg(argc, argv);
  if (busy < 0) return usage();
  bench_busy_load load(busy);
  std::vector<std::string> pos;
  std::string form;
  std::vector<int> sides{100, 316, 1000};
  std::vector<int> thread_counts{1, processor_count()};
  bool sides_given = false;
  double dt = 60.0;
  for (int k = 1; k < argc; ++k) {
    if (std::strncmp(argv[k], "--factors=", 10) == 0) {
      form = argv[k] + 10;
    } else if (std::strncmp(argv[k], "--sides=", 8) == 0) {
      sides = int_list(argv[k] + 8);
      sides_given = true;
    } else if (std::strncmp(argv[k], "--threads=", 10) == 0) {
      thread_counts = int_list(argv[k] + 10);
    } else if (std::strncmp(argv[k], "--min-cells=", 12) == 0) {
      const std::vector<int> v = int_list(argv[k] + 12);
      if (v.size() != 1) return usage();
      set_loop_min_cells(v[0]);
    } else if (std::strncmp(argv[k], "--dt=", 5) == 0) {
      char* end = nullptr;
      dt = std::strtod(argv[k] + 5, &end);
      if (end == argv[k] + 5 || *end != '\0' || !(dt > 0.0 && dt <= 3600.0)) return usage();
    } else if (std::strncmp(argv[k], "--kernel-share=", 15) == 0) {
      const std::vector<int> v = int_list(argv[k] + 15);
      if (v.size() != 1) return usage();
      set_kernel_share(v[0]);
    } else {
      pos.emplace_back(argv[k]);
    }
  }
  if (sides.empty() || thread_counts.empty()) return usage();
  const int largest = pos.size() > 0 ? std::atoi(pos[0].c_str()) : 1000;
  const int nsteps = pos.size() > 1 ? std::atoi(pos[1].c_str()) : 3;
  int block_cells = pos.size() > 2 ? std::atoi(pos[2].c_str()) : 0;
  const bool structures = pos.size() > 3 && pos[3] == "structures";
  if (form.empty()) form = block_cells > 0 ? "blocks" : "ordered";
  int order_cells = 0;
  if (form == "whole") {
    block_cells = 0;
  } else if (form == "blocks") {
    if (block_cells <= 0) block_cells = 125000;
  } else if (form == "ordered") {
    order_cells = block_cells > 0 ? block_cells : solv_def_t{}.ilu_order_cells;
    block_cells = 0;
  } else {
    std::fprintf(stderr, "bench_flow_step: unknown form of factors \"%s\" (whole, blocks or ordered)\n",
                 form.c_str());
    return 2;
  }
  // A folder of this run's own: two runs at once in one folder would read each other's grid files.
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("zefrin_bench_flow_step_" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  std::filesystem::current_path(dir);
  // The step's console lines go nowhere; the table goes to standard error.
  if (std::freopen("/dev/null", "w", stdout) == nullptr) return 1;
  std::fprintf(stderr, "Seiche in a closed square basin (100 m cells, 10 m deep, %g s steps), GMRES with ILUTP", dt);
  if (block_cells > 0)
    std::fprintf(stderr, " in blocks of %d cells", block_cells);
  else if (order_cells > 0)
    std::fprintf(stderr, " ordered in parts of at least %d cells, separators last", order_cells);
  else
    std::fprintf(stderr, " of the whole matrix");
  std::fprintf(stderr, ".\nLoops on all threads from %d iterations, vector kernels from %d.\n", 2 * loop_min_cells(),
               2 * loop_min_cells() * kernel_share());
  bench_print_conditions(stderr, load.count());
  std::fprintf(stderr,
               "mem: peak resident memory of set-up and steps per cell; asm GB/s: bytes of the arrays the "
               "assembly touches,\nonce per outer iteration, over the assembly's time; triad: a[i] = b[i] + s c[i] "
               "at the same thread count.\n");
  std::fprintf(stderr, "%9s %7s %5s %13s %6s %8s %8s %8s %8s %8s %8s %7s %8s %8s %8s", "cells", "threads",
               "team", "cell-steps/s", "it/st", "s/step", "assembly", "factor", "krylov", "s/solve", "mv/solve", "B/cell",
               "asm GB/s", "triad", "asm/trd");
  if (structures) std::fprintf(stderr, " %10s %9s %8s %7s", "s/iter", "converged", "structs", "ratio");
  std::fprintf(stderr, "\n");
  for (int n : sides) {
    if (!sides_given && n > largest) break;
    for (int threads : thread_counts) {
      set_thread_count(threads);
      const double triad = triad_bandwidth();
      std::vector<std::string> variants{""};
      if (structures) variants.push_back("with");
      double plain_per_iter = 0.0;
      for (const std::string& v : variants) {
        int weir_cells = 0;
        const std::string cards = v.empty() ? std::string() : structure_cards(n, weir_cells);
        const row r = run(dir, n, threads, nsteps, block_cells, order_cells, cards, dt);
        const double per = r.seconds / nsteps;
        const double nsolves = static_cast<double>(std::max(r.nsolves, 1LL));
        const double assembly = r.seconds - r.tsolve;
        const double asm_bw = r.asm_bytes * static_cast<double>(r.iters) / std::max(assembly, 1e-9);
        std::fprintf(stderr, "%9d %7d %5.1f %13.0f %6.1f %8.3f %8.3f %8.3f %8.3f %8.4f %8.2f %7.0f %8.1f %8.1f %8.2f",
                     r.ncells, threads, r.team, static_cast<double>(r.ncells) * nsteps / r.seconds,
                     static_cast<double>(r.iters) / nsteps, per, assembly / nsteps, r.tfactor / nsteps,
                     (r.tsolve - r.tfactor) / nsteps, r.tsolve / nsolves,
                     static_cast<double>(r.nmatvecs) / nsolves, r.peak / static_cast<double>(r.ncells),
                     asm_bw / 1e9, triad / 1e9, asm_bw / triad);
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
  std::filesystem::current_path(std::filesystem::temp_directory_path());
  std::filesystem::remove_all(dir);
  return 0;
}
