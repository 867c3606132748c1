// The coupling's set-up and per-step costs against one implicit flow step of the same grid: both
// interpolation-coefficient builds, both cache reads, one wave_wetdry on a wave field with currents, the two
// transfers of one steering cycle (setwave + getwave, the wave run's results filled by a stand-in: the run
// itself is bench_wave_pass's) and one wave_eval of a step between two wave times, on
// bench_flow_step's seiche basin of 10^4, 10^5 and 10^6 cells under a wave grid of as many cells turned 30
// degrees about the basin's centre, at 1 thread and at all threads; then the surface roller on the
// stand-in's waves: its sweeps and time from no energy (the first wave run) as a ratio to the flow step and
// to the two transfers, and again from the energy it left (a later run of the same waves). Times are the
// best of the repeats.
//
// A second table gives waves read from datasets on the same basins: one advance of the datasets (the next
// step of the five datasets read, prepared and smoothed with the default counts) and one wave_eval of a step
// between two dataset steps (the blend), as ratios to the flow step.
//
// Usage: bench_steering [largest side, default 1000] [repeats of the cheap parts, default 3]
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>
#include <unistd.h>

#include "bench_seiche.h"
#include "flow/flow_def.h"
#include "flow/flow_state.h"
#include "flow_step/flow_imp.h"
#include "geospatial/geo_def.h"
#include "main/zefrin_def.h"
#include "orvid.h"
#include "roller/rol_def.h"
#include "roller/roller.h"
#include "stacking/reset_all_blocks.h"
#include "stacking/zefrin_flow.h"
#include "steering/steering.h"
#include "steering/steering_def.h"
#include "steering/wave_flowgrid_def.h"
#include "steering/wave_wavegrid_def.h"
#include "test_grid.h"
#include "utilities/diag_def.h"
#include "utilities/thread_wait.h"
#include "utilities/zefrin_omp.h"
#include "waves/wave_def.h"

using namespace zefrin;

namespace {

double seconds(const std::function<void()>& f, int repeats) {
  double best = 1e30;
  for (int r = 0; r < repeats; ++r) {
    const auto t0 = std::chrono::steady_clock::now();
    f();
    best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
  }
  return best;
}

// A wave grid of n x n cells of 100 m turned 30 degrees about the basin's centre, 10 m deep.
// The seiche basin of n x n cells set up afresh on the given threads: seconds of one flow step after a first
// untimed one.
double seiche_step(const std::filesystem::path& dir, int n, int threads) {
  reset_all_blocks();
  diag_def.dgfile = (dir / "ZEFRIN_DIAG.txt").string();
  bench_seiche_files(dir, n, threads);
  bench_seiche_setup(dir / "seiche.zfcards", 100.0f * static_cast<float>(n));
  timing();
  flow_imp();
  flow_update();
  return seconds(
      [] {
        timing();
        flow_imp();
        flow_update();
      },
      1);
}

void bench_wave_grid(int n) {
  wave_def_t& w = wave_def;
  w.NI = w.NJ = n;
  w.dx_wav.allocate(n);
  w.dy_wav.allocate(n);
  w.dx_wav.fill(100.0f);
  w.dy_wav.fill(100.0f);
  w.dep_wav.allocate(n, n);
  w.dep_wav.fill(10.0f);
  const double half = 50.0 * n, a = 30.0 * std::acos(-1.0) / 180.0;
  w.x0_wav = static_cast<float>(half - (half * std::cos(a) - half * std::sin(a)));
  w.y0_wav = static_cast<float>(half - (half * std::sin(a) + half * std::cos(a)));
  w.azim_wav = 30.0f;
}

// The five wave datasets of an hourly wave record on the basin's cells, steps steps from 0 h: 1 m, 8 s
// waves from 20 degrees breaking everywhere, their forcing along x.
void bench_wave_datasets(const std::string& file, int steps) {
  orvid::ov_err_t err = 0;
  hid_t f = -1;
  std::filesystem::remove(file);
  orvid::ov_create_file(file, orvid::orviddefs::readwrite, f, err);
  const int n = geo_def.ncellsfull;
  const char* names[] = {"Waves/Height", "Waves/Period", "Waves/Direction", "Waves/Dissipation", "Waves/Forcing"};
  const float values[] = {1.0f, 8.0f, 20.0f, -0.01f};
  for (int q = 0; q < 5; ++q) {
    hid_t d = -1;
    if (q < 4)
      orvid::ov_create_scalar_dataset(f, names[q], "", "Hours", -1, d, err);
    else
      orvid::ov_create_vector_dataset(f, names[q], "", "Hours", -1, d, err);
    const std::vector<float> v(static_cast<std::size_t>(q < 4 ? n : 2 * n), q < 4 ? values[q] : 0.001f);
    for (int s = 0; s < steps; ++s) {
      if (q < 4)
        orvid::ov_write_scalar_timestep(d, s, n, v, err);
      else
        orvid::ov_write_vector_timestep(d, s, n, 2, v, err);
    }
    orvid::ov_close_group(d, err);
  }
  orvid::ov_close_file(f, err);
  if (err < 0) std::fprintf(stderr, "could not write %s\n", file.c_str());
}

// Waves read from datasets: one advance and one blend of a step, against a flow step.
void bench_datasets(const std::filesystem::path& dir, int largest, int repeats) {
  std::fprintf(stderr, "\nWaves read from datasets on the same basins: one advance (five reads, prepared and smoothed)\n"
                       "and one wave_eval between two steps, as ratios to a flow step.\n");
  std::fprintf(stderr, "%9s %7s %10s %12s %12s\n", "cells", "threads", "s/step", "ds advance", "ds eval");
  for (int n : {100, 316, 1000}) {
    if (n > largest) break;
    for (int threads : {1, processor_count()}) {
      const double step = seiche_step(dir, n, threads);
      const std::string file = (dir / "waves.h5").string();
      bench_wave_datasets(file, repeats + 3);
      steering_def_t& s = steering_def;
      s.wavhgtfile = s.wavperfile = s.wavdirfile = s.wavdissfile = s.wavstrfile = file;
      s.wavhgtpath = "Waves/Height";
      s.wavperpath = "Waves/Period";
      s.wavdirpath = "Waves/Direction";
      s.wavdisspath = "Waves/Dissipation";
      s.wavstrpath = "Waves/Forcing";
      zefrin_def.noptset = optset_dataset_waves;
      zefrin_def.waveflag = true;
      zefrin_def.timesec = 0.0f;
      wave_init();
      // Each repeat reads the next hour's step.
      double advance = 1e30;
      for (int r = 0; r < repeats; ++r) {
        zefrin_def.timesec = steering_def.twave2;
        advance = std::min(advance, seconds([] { wave_dataset_advance(); }, 1));
      }
      zefrin_def.timesec = 0.5f * (steering_def.twave1 + steering_def.twave2);
      zefrin_def.ramp = 1.0f;
      const double eval = seconds([] { wave_eval(); }, repeats);
      std::fprintf(stderr, "%9d %7d %10.3f %12.3f %12.4f\n", geo_def.ncells, threads, step, advance / step,
                   eval / step);
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  take_thread_wait_setting(argv);
  const int largest = argc > 1 ? std::atoi(argv[1]) : 1000;
  const int repeats = argc > 2 ? std::atoi(argv[2]) : 3;
  // A folder of this run's own: two runs at once in one folder would read each other's files.
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("zefrin_bench_steering_" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  std::filesystem::current_path(dir);
  if (std::freopen("/dev/null", "w", stdout) == nullptr) return 1;
  std::fprintf(stderr, "Seiche basin (100 m cells, 60 s steps) under a wave grid of as many 100 m cells turned 30 deg.\n"
                       "Seconds of one flow step, then each part as a ratio to it.\n");
  std::fprintf(stderr, "%9s %7s %10s %12s %12s %12s %12s %12s %12s %12s %7s %9s %9s %7s %9s\n", "cells", "threads",
               "s/step", "build f->w", "build w->f", "read f->w", "read w->f", "wave_wetdry", "set+getwave", "wave_eval",
               "rol n", "rol/step", "rol/xfer", "warm n", "warm/step");
  for (int n : {100, 316, 1000}) {
    if (n > largest) break;
    for (int threads : {1, processor_count()}) {
      const double step = seiche_step(dir, n, threads);

      zefrin_def.noptset = optset_inline_waves;
      zefrin_def.flowpath = zefrin_def.wavepath = dir.string() + "/";
      bench_wave_grid(n);
      std::filesystem::remove(dir / "Intpcoef_flwav.bin");
      std::filesystem::remove(dir / "Intpcoef_wavfl.bin");
      steer_init();
      const double build_fw = seconds([] { interp_coef_flwav(); }, 1);
      const double build_wf = seconds([] { interp_coef_wavfl(); }, 1);
      const double read_fw = seconds([] { interp_coef_flwav(); }, repeats);
      const double read_wf = seconds([] { interp_coef_wavfl(); }, repeats);

      // Waves of 1 m, 8 s at 20 degrees on a current of 0.3 m/s across the basin.
      flow_def_t& f = flow_def;
      wave_flowgrid_def_t& w = wave_flowgrid_def;
      f.waveflux = true;
      for (int i = 1; i <= geo_def.ncells; ++i) {
        w.waveangle(i) = 0.35f;
        w.wunitx(i) = std::cos(0.35f);
        w.wunity(i) = std::sin(0.35f);
        f.v(i) = 0.3f;
      }
      const double wetdry = seconds(
          [&] {
            for (int i = 1; i <= geo_def.ncells; ++i) {
              w.Whgt(i) = 1.0f;
              w.Wper(i) = 8.0f;
            }
            wave_wetdry(f.us, f.vs);
          },
          repeats);

      // A stand-in for the wave run: 1 m, 8 s waves at 20 degrees breaking everywhere, in the local frame of
      // a pass from corner 0.
      wave_def_t& wv = wave_def;
      const int nm = n + 1;
      for (array2<float>* a : {&wv.hgt_wav, &wv.per_wav, &wv.dir_wav, &wv.diss_wav, &wv.fx_wav, &wv.fy_wav})
        a->allocate(nm, nm);
      wv.ibr_wav.allocate(nm, nm);
      wv.hgt_wav.fill(1.0f);
      wv.per_wav.fill(8.0f);
      wv.dir_wav.fill(20.0f);
      wv.diss_wav.fill(-0.01f);
      wv.fx_wav.fill(0.001f);
      wv.ibr_wav.fill(1);
      for (array2<float>* a : {&wv.eta_wav, &wv.ucur_wav, &wv.vcur_wav}) a->allocate(n, n);
      wv.imod = 0;
      rol_init();
      const double transfer = seconds(
          [] {
            setwave();
            getwave();
          },
          repeats);
      // The roller on the stand-in's wave fields: from no energy (the first wave run) and again from the
      // energy it left (a later run of the same waves). Each call starts from the same dissipation and forcing.
      rol_def.calc_roller = true;
      rol_init();
      const wave_wavegrid_def_t& wwg = wave_wavegrid_def;
      array2<float> dissw0("bench.dissw"), fxw0("bench.fxw"), fyw0("bench.fyw");
      for (array2<float>* a : {&dissw0, &fxw0, &fyw0}) a->allocate(wwg.nx, wwg.ny);
      for (int j = 1; j <= wwg.ny; ++j)
        for (int i = 1; i <= wwg.nx; ++i) {
          dissw0(i, j) = wwg.dissw(i, j);
          fxw0(i, j) = wwg.fxw(i, j);
          fyw0(i, j) = wwg.fyw(i, j);
        }
      auto roller = [&](bool cold, int& sweeps) {
        double best = 1e30;
        for (int rep = 0; rep < repeats; ++rep) {
          wave_wavegrid_def_t& wr = wave_wavegrid_def;
          for (int j = 1; j <= wr.ny; ++j)
            for (int i = 1; i <= wr.nx; ++i) {
              wr.dissw(i, j) = dissw0(i, j);
              wr.fxw(i, j) = fxw0(i, j);
              wr.fyw(i, j) = fyw0(i, j);
              if (cold) rol_def.roller_energy(i, j) = 0.0f;
            }
          const auto t0 = std::chrono::steady_clock::now();
          rol_solve();
          best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
          sweeps = rol_def.roller_niter;
        }
        return best;
      };
      int cold_sweeps = 0, warm_sweeps = 0;
      const double cold = roller(true, cold_sweeps);
      const double warm = roller(false, warm_sweeps);
      rol_def.calc_roller = false;
      // A flow time between the two wave times: the blend, the most work of a step.
      steering_def.twave1 = 0.0f;
      steering_def.twave2 = 1.0e9f;
      zefrin_def.ramp = 0.5f;
      const double eval = seconds([] { wave_eval(); }, repeats);
      std::fprintf(stderr, "%9d %7d %10.3f %12.3f %12.3f %12.3f %12.3f %12.4f %12.3f %12.4f %7d %9.3f %9.3f %7d %9.3f\n",
                   geo_def.ncells, threads, step, build_fw / step, build_wf / step, read_fw / step, read_wf / step,
                   wetdry / step, transfer / step, eval / step, cold_sweeps, cold / step, cold / transfer, warm_sweeps,
                   warm / step);
    }
  }
  bench_datasets(dir, largest, repeats);
  std::filesystem::current_path(std::filesystem::temp_directory_path());
  std::filesystem::remove_all(dir);
  return 0;
}
