// One dredging event beside one implicit flow step on the same grid: bench_flow_step's basin (100 m cells,
// 10 m deep, a 5 cm seiche) of n x 2n cells, whose western half is the source of one operation and whose
// eastern half its placement area. A SHALLOW operation placing UNIFORM, then a CELL operation placing CELL
// (each removing about 1 cm over its source per event, 10 minutes of dredging), over 10^4, 10^5 and 10^6
// source cells, at 1 thread and at all threads. The bed carries five size classes in ten layers (the cut
// and the placement rebuild the layers of every source and placement cell), or, with 0 classes, no
// sediment. The event is timed as the time loop runs it: the event itself, then the open-boundary ghosts,
// slopes and face bed elevations of the new bed, and the depths with the concentrations rescaled to them
// (without sediment the depths alone).
//
// Usage: bench_dredge_event [largest side, default 1000] [events and steps per size, default 3]
//                           [size classes: 5 (default, ten layers) or 0 (no sediment)]
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>
#include <unistd.h>

#include "bench_seiche.h"
#include "dredge/dredge.h"
#include "dredge/dredge_def.h"
#include "flow_step/flow_imp.h"
#include "main/zefrin_def.h"
#include "sediment/sed_def.h"
#include "sediment/sed_step.h"
#include "orvid.h"
#include "stacking/reset_all_blocks.h"
#include "stacking/zefrin_flow.h"
#include "test_grid.h"
#include "utilities/diag_def.h"
#include "utilities/thread_wait.h"
#include "utilities/zefrin_omp.h"

using namespace zefrin;

namespace {

// Source cells lie between 8 and 10 m deep (a fixed scatter, so the shallow-first sort has work to do).
double source_depth(int i, int j) { return 9.0 + std::sin(12.9898 * i + 78.233 * j); }

// Five classes from 0.1 to 0.4 mm in ten layers of 0.2 m, finer above than below.
std::string bed_cards() {
  std::string c = "CALC_SEDIMENT_TRANSPORT ON\nTRANSPORT_FORMULA WU\nMULTIPLE_GRAIN_SIZES 5 0.1 0.15 0.2 0.3 0.4\n"
                  "BED_LAYERS_MIN_THICKNESS 0.05 m\nBED_LAYERS_MAX_THICKNESS 0.5 m\n";
  for (int l = 1; l <= 10; ++l) {
    const double fine = 0.3 - 0.02 * l;  // the finest class's share falls with depth, the coarsest's grows
    c += "BED_LAYER_BEGIN\n  LAYER_NUMBER " + std::to_string(l) + "\n  THICKNESS 0.2 m\n  FRACTIONS 5 " +
         std::to_string(fine) + " 0.2 0.2 0.2 " + std::to_string(0.4 - fine) + "\nBED_LAYER_END\n";
  }
  return c;
}

// The basin of n x 2n cells, its datasets (the western half dredged to 12 m, the eastern half a placement
// area) and the control file of one operation of the given start and placement method.
void bench_case(const std::filesystem::path& dir, int n, int threads, bool cell, bool sediment) {
  test_grid_options o;
  o.ni = 2 * n;
  o.nj = n;
  o.dx = o.dy = 100.0f;
  o.angle = 0.0f;
  o.depth = [n](int i, int j) { return i <= n ? source_depth(i, j) : 10.0; };
  test_write_cart(dir / "basin.cart", o);

  const int nfull = 2 * n * n;
  std::vector<float> src(static_cast<std::size_t>(nfull)), area(src.size());
  for (int j = 1; j <= n; ++j)
    for (int i = 1; i <= 2 * n; ++i) {
      const std::size_t k = static_cast<std::size_t>((j - 1) * 2 * n + i - 1);
      src[k] = i <= n ? 12.0f : -999.0f;
      area[k] = i > n ? 1.0f : -999.0f;
    }
  const std::string file = (dir / "areas.h5").string();
  orvid::ov_err_t err = 0;
  hid_t fid = -1, ds = -1;
  orvid::ov_create_file(file, true, fid, err);
  for (const auto& [path, v] : {std::pair{"Dredge/Source", &src}, std::pair{"Place/Area", &area}}) {
    orvid::ov_create_scalar_dataset(fid, path, "m", "hours", 0, ds, err);
    orvid::ov_write_scalar_timestep(ds, 0.0, nfull, *v, err);
    orvid::ov_close_group(ds, err);
  }
  orvid::ov_close_file(fid, err);

  // About 1 cm over the source in the 10 minutes between events.
  const double per_day = 0.01 * n * n * 100.0 * 100.0 / 600.0 * 86400.0;
  std::ofstream c(dir / "basin.zfcards");
  c << "GRID_FILE \"basin.cart\"\nAVERAGE_LATITUDE 30.0\nHYDRO_TIMESTEP 60.0 sec\nDURATION_RUN 10.0 hrs\n"
    << "DURATION_RAMP 0.0 hrs\nNUM_THREADS " << threads << "\n" << (sediment ? bed_cards() : "")
    << "DREDGE_UPDATE_INTERVAL 10\n"
    << "DREDGE_OPERATION_BEGIN\n  DREDGE_BEGIN\n    DEPTH_DATASET areas.h5 Dredge/Source\n"
    << "    DREDGE_RATE " << per_day << "\n    TRIGGER_METHOD DEPTH\n    TRIGGER_DEPTH 20\n"
    << (cell ? "    START_METHOD CELL\n    START_CELL 1\n" : "") << "  DREDGE_END\n"
    << "  PLACEMENT_BEGIN\n    AREA areas.h5 Place/Area\n    DEPTH_LIMIT 5\n"
    << (cell ? "    PLACEMENT_METHOD CELL\n    START_CELL " + std::to_string(n + 1) + "\n" : "")
    << "  PLACEMENT_END\nDREDGE_OPERATION_END\nEND_PARAMETERS\n";
}

double seconds_since(std::chrono::steady_clock::time_point t0) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

}  // namespace

int main(int argc, char** argv) {
  take_thread_wait_setting(argv);
  const int largest = argc > 1 ? std::atoi(argv[1]) : 1000;
  const int nrep = argc > 2 ? std::atoi(argv[2]) : 3;
  const bool sediment = (argc > 3 ? std::atoi(argv[3]) : 5) > 0;
  // A folder of this run's own: two runs at once in one folder would read each other's files.
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("zefrin_bench_dredge_event_" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  std::filesystem::current_path(dir);
  // The set-up's console lines go nowhere; the table goes to standard error.
  if (std::freopen("/dev/null", "w", stdout) == nullptr) return 1;
  std::fprintf(stderr, "One dredging event beside one implicit flow step, basin of n x 2n cells of 100 m "
                       "(western half the source, eastern half the placement area), %s.\n",
               sediment ? "bed of five size classes in ten layers" : "no sediment");
  std::fprintf(stderr, "%12s %12s %7s %10s %12s %10s %12s\n", "source cells", "operation", "threads", "s/event",
               "m^3/event", "s/step", "event/step");
  for (int n : {100, 316, 1000}) {
    if (n > largest) break;
    for (bool cell : {false, true}) {
      for (int threads : {1, processor_count()}) {
        reset_all_blocks();
        diag_def.dgfile = (dir / "ZEFRIN_DIAG.txt").string();
        bench_case(dir, n, threads, cell, sediment);
        bench_seiche_setup(dir / "basin.zfcards", 200.0f * static_cast<float>(n));
        // One step untimed: it sizes the factors kept per equation.
        timing();
        flow_imp();
        flow_update();
        auto t0 = std::chrono::steady_clock::now();
        for (int s = 1; s <= nrep; ++s) {
          timing();
          flow_imp();
          flow_update();
        }
        const double step = seconds_since(t0) / nrep;

        dredge_def_t& d = dredge_def;
        double event = 0.0, removed = 0.0;
        for (int e = 1; e <= nrep; ++e) {
          d.dredge_elapsed = d.dredge_interval - zefrin_def.dtime;
          t0 = std::chrono::steady_clock::now();
          dredge_eval();
          if (sed_def.sedtrans) sed_concdepthchange();
          event += seconds_since(t0);
          removed += static_cast<double>(d.dredge_operations(1).dredgedvol);
        }
        event /= nrep;
        std::fprintf(stderr, "%12d %12s %7d %10.4f %12.4g %10.3f %12.4f\n", n * n,
                     cell ? "CELL/CELL" : "SHALLOW/UNIF", threads, event, removed / nrep, step, event / step);
      }
    }
  }
  std::filesystem::current_path(std::filesystem::temp_directory_path());
  std::filesystem::remove_all(dir);
  return 0;
}
