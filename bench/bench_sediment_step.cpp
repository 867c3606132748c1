// One sediment step (van Rijn, then LUND_KAMO; 0.2 mm, one class, default settings and solver) on the square
// basins of
// bench_flow_step (100 m cells, 10 m deep, 60 s steps) of 10^4, 10^5 and 10^6 cells, at 1 thread and at
// all threads, against one flow step of the same program on the same basin (the seiche of
// bench_flow_step). The sediment runs on a steady gyre put in place of the flow (face fluxes from a stream
// function, speeds up to 1 m/s) over a bed out of equilibrium (no sediment in the water), so every cell
// exchanges sediment; one untimed step, then timed steps. Each runs to its own default convergence rule:
// the row shows the flow's outer iterations and pressure residual beside the sediment's.
//
// The split of the sediment step: solves (factorisation and Krylov) from the solver's own clocks; capacity
// and corrections, and bed update and totals, by calling the same routines again outside the step as
// often as the step did; assembly is the rest (assembly, deferred corrections, boundary faces, gradients).
//
// A third row (VR3) runs van Rijn with three classes, 0.1, 0.2 and 0.4 mm in equal parts, in five bed layers:
// the bed change with the sorting of the mixing layer and the layer bookkeeping; its split counts the mixing
// layer with the capacity and the layers and percentiles with the bed.
//
// Usage: bench_sediment_step [largest side, default 1000] [steps per size, default 3]
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "bench_seiche.h"
#include "flow/flow_def.h"
#include "flow_step/flow_imp.h"
#include "geospatial/geo_def.h"
#include "sediment/sed_def.h"
#include "sediment/sed_layers.h"
#include "sediment/sed_morph.h"
#include "sediment/sed_step.h"
#include "sediment/test_sed_gyre.h"
#include "solvers/solv_def.h"
#include "solvers/solv_lib.h"
#include "stacking/reset_all_blocks.h"
#include "stacking/zefrin_flow.h"
#include "test_grid.h"
#include "utilities/diag_def.h"
#include "utilities/thread_wait.h"
#include "utilities/zefrin_omp.h"

using namespace zefrin;

namespace {

using clock_type = std::chrono::steady_clock;
double since(clock_type::time_point t0) { return std::chrono::duration<double>(clock_type::now() - t0).count(); }

void bench_case(const std::filesystem::path& dir, int n, int threads, const char* formula, int classes) {
  test_grid_options o;
  o.ni = o.nj = n;
  o.dx = o.dy = 100.0f;
  o.angle = 0.0f;
  o.depth = [](int, int) { return 10.0; };
  test_write_cart(dir / "basin.cart", o);
  std::ofstream c(dir / "basin.zfcards");
  c << "GRID_FILE \"basin.cart\"\nAVERAGE_LATITUDE 30.0\nHYDRO_TIMESTEP 60.0 sec\nDURATION_RUN 10.0 hrs\n"
    << "DURATION_RAMP 0.0 hrs\nNUM_THREADS " << threads << "\n";
  if (formula != nullptr)
    c << "CALC_SEDIMENT_TRANSPORT ON\nTRANSPORT_FORMULA " << formula << "\n"
      << (classes == 3 ? "MULTIPLE_GRAIN_SIZES 3 0.1 0.2 0.4\nSEDIMENT_SIZE_CLASS_FRACTIONS 3 1 1 1\n"
                       : "SEDIMENT_GRAIN_SIZE 0.2 mm\n");
  c << "END_PARAMETERS\n";
}

void setup(const std::filesystem::path& dir, int n, int threads, const char* formula, int classes = 1) {
  reset_all_blocks();
  diag_def.dgfile = (dir / "ZEFRIN_DIAG.txt").string();
  bench_case(dir, n, threads, formula, classes);
  bench_seiche_setup(dir / "basin.zfcards", 100.0f * static_cast<float>(n));
}

// The steady gyre over the still basin of 10 m.
void gyre(double L, double dx) {
  flow_def_t& f = flow_def;
  for (int i = 1; i <= geo_def.ncellsD; ++i) {
    f.h(i) = f.h1(i) = 10.0f;
    f.p(i) = f.p1(i) = 0.0f;
  }
  test_sed_gyre(L, dx);
}

}  // namespace

int main(int argc, char** argv) {
  take_thread_wait_setting(argv);
  const int largest = argc > 1 ? std::atoi(argv[1]) : 1000;
  const int nsteps = argc > 2 ? std::atoi(argv[2]) : 3;
  // A folder of this run's own: two runs at once in one folder would read each other's files.
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("zefrin_bench_sediment_step_" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  std::filesystem::current_path(dir);
  if (std::freopen("/dev/null", "w", stdout) == nullptr) return 1;
  std::fprintf(stderr,
               "Sediment step (VR van Rijn, LK LUND_KAMO; 0.2 mm, one class; VR3 van Rijn, 0.1, 0.2, 0.4 mm in\n"
               "five layers; GMRES with ILUTP) on a steady gyre, against the flow\n"
               "step of the seiche, in closed square basins (100 m cells, 10 m deep, 60 s steps); times in s.\n"
               "sed: s/step, outer iterations, rnormsed, then capacity+corrections, assembly, factorisation,\n"
               "Krylov, bed update+totals per step; flow: s/step, outer iterations, pressure residual rnorm(1).\n");
  std::fprintf(stderr, "%3s %8s %3s | %7s %3s %9s %7s %7s %7s %7s %7s | %7s %4s %9s | %6s\n", "cap", "cells", "thr", "sed",
               "it", "rnormsed", "capac", "assem", "factor", "krylov", "bed", "flow", "it", "rnorm(1)", "ratio");
  for (int n : {100, 316, 1000}) {
    if (n > largest) break;
    for (int threads : {1, processor_count()}) {
      // The flow step of the seiche.
      setup(dir, n, threads, nullptr);
      timing();
      flow_imp();
      flow_update();
      long flow_iters = 0;
      auto t0 = clock_type::now();
      for (int s = 1; s <= nsteps; ++s) {
        timing();
        flow_imp();
        flow_iters += std::min(flow_def.iter, flow_def.maxit);
        flow_update();
      }
      const double flow_step = since(t0) / nsteps;
      const float flow_res = solv_def.rnorm(1);

      // The sediment step on the gyre, by each formula.
      struct row {
        const char* tag;
        const char* formula;
        int classes;
      };
      for (const row& r : {row{"VR", "VAN_RIJN", 1}, row{"LK", "LUND_KAMO", 1}, row{"VR3", "VAN_RIJN", 3}}) {
        const int classes = r.classes;
        setup(dir, n, threads, r.formula, classes);
        gyre(100.0 * n, 100.0);
        timing();
        solv_refactor();
        sed_imp();
        flow_update();
        solv_def.tsolve = solv_def.tfactor = 0.0;
        long sed_iters = 0;
        double sed_total_time = 0.0, capac = 0.0, bed = 0.0;
        for (int s = 1; s <= nsteps; ++s) {
          timing();
          solv_refactor();  // as the flow step does once per step
          t0 = clock_type::now();
          sed_imp();
          sed_total_time += since(t0);
          const int its = sed_def.itsed > sed_def.maxitsed ? sed_def.maxitsed : sed_def.itsed;
          sed_iters += its;
          // The same routines again, outside the step: the capacity and corrections once, the bed side as
          // often as the step ran it.
          t0 = clock_type::now();
          hidexpwu();
          if (sed_def.icapac == capac_lundkamo) sedcapac_lundkamo();
          if (sed_def.icapac == capac_vanrijn) sedcapac_vanrijn();
          sedbnd_eval();
          adaptcoef();
          btklogexp();
          if (classes > 1) mixing_layer();
          capac += since(t0);
          t0 = clock_type::now();
          for (int k = 1; k <= its; ++k) {
            bedslope();
            if (classes > 1) {
              bedchangesort();
            } else {
              bedchange();
            }
          }
          if (classes > 1) {
            bedgrad();
            sedpercentile(50, sed_def.d50);
            sedpercentile(90, sed_def.d90);
          }
          sed_total();
          sed_step_stat();
          bndzb();
          bed += since(t0);
          flow_update();
        }
        const double sed_step = sed_total_time / nsteps;
        const double fac = solv_def.tfactor / nsteps, kry = (solv_def.tsolve - solv_def.tfactor) / nsteps;
        const double assem = sed_step - fac - kry - capac / nsteps - bed / nsteps;
        std::fprintf(stderr, "%3s %8d %3d | %7.3f %3.0f %9.2e %7.3f %7.3f %7.3f %7.3f %7.3f | %7.3f %4.1f %9.2e | %6.2f\n",
                     r.tag, geo_def.ncells, threads, sed_step, static_cast<double>(sed_iters) / nsteps,
                     static_cast<double>(sed_def.rnormsed), capac / nsteps, assem, fac, kry, bed / nsteps, flow_step,
                     static_cast<double>(flow_iters) / nsteps, static_cast<double>(flow_res), sed_step / flow_step);
      }
    }
  }
  std::filesystem::current_path(std::filesystem::temp_directory_path());
  std::filesystem::remove_all(dir);
  return 0;
}
