// The steering cycle: the wave start-up of every wave mode and the per-step work.
//
// Each inline wave run is made for the later wave time twave2, one steering interval ahead of the flow
// (waves read from datasets take twave2 from the step read); the flow between twave1 and twave2 sees a
// blend of the two wave states, ramped while the run starts up.
#include <algorithm>
#include <cmath>
#include <string>

#include "flow/flow_def.h"
#include "geospatial/geo_def.h"
#include "main/zefrin_def.h"
#include "output/hotstart.h"
#include "output/hotstart_def.h"
#include "roller/rol_def.h"
#include "roller/roller.h"
#include "steering/steering.h"
#include "steering/steer_wave_run.h"
#include "steering/steering_def.h"
#include "steering/wave_levels.h"
#include "steering/wave_flowgrid_def.h"
#include "utilities/diag_lib.h"
#include "utilities/file_helpers.h"
#include "utilities/fortran_format.h"
#include "utilities/restart_state.h"
#include "utilities/zefrin_omp.h"
#include "waves/wave_lib.h"

namespace zefrin {

namespace {

// The wave model's run for the current steering time, with the log held open so that what it writes lands
// at the end of the diagnostic log.
void run_wave_model() {
  diag_lib::diag_log_hold log_open;
  if (wave_run_standin != nullptr)
    wave_run_standin();
  else
    zefrin_wave();
}

}  // namespace

std::vector<std::pair<std::string, array1<float>*>> wave_level_fields() {
  wave_flowgrid_def_t& w = wave_flowgrid_def;
  return {{"Height_1", &w.Whgt1},         {"Height_2", &w.Whgt2},         {"Period_1", &w.Wper1},
          {"Period_2", &w.Wper2},         {"Stress_X_1", &w.wavestrx1},   {"Stress_X_2", &w.wavestrx2},
          {"Stress_Y_1", &w.wavestry1},   {"Stress_Y_2", &w.wavestry2},   {"Direction_X_1", &w.wunitx1},
          {"Direction_X_2", &w.wunitx2},  {"Direction_Y_1", &w.wunity1},  {"Direction_Y_2", &w.wunity2},
          {"Breaking_1", &w.wavebrk1},    {"Breaking_2", &w.wavebrk2},    {"Dissipation_1", &w.wavediss1},
          {"Dissipation_2", &w.wavediss2}, {"Wet_Mask", &w.wetmask}};
}

void wave_shift_levels() {
  wave_flowgrid_def_t& w = wave_flowgrid_def;
  const int nd = geo_def.ncellsD;
  ZEFRIN_OMP(omp parallel for schedule(static))
  for (int i = 1; i <= nd; ++i) {
    w.Whgt1(i) = w.Whgt2(i);
    w.Wper1(i) = w.Wper2(i);
    w.wavestrx1(i) = w.wavestrx2(i);
    w.wavestry1(i) = w.wavestry2(i);
    w.wunitx1(i) = w.wunitx2(i);
    w.wunity1(i) = w.wunity2(i);
    w.wavebrk1(i) = w.wavebrk2(i);
    w.wavediss1(i) = w.wavediss2(i);
  }
}

namespace {

// A new wave state at twave2 + dtsteer from the flow state now: at most one wave run per flow step.
void advance() {
  const zefrin_def_t& z = zefrin_def;
  steering_def_t& s = steering_def;
  diag_lib::diag_print_message(" ", "*** ZEFRIN-Flow run succesful ***");
  ++s.nsteer;
  s.twave1 = s.twave2;
  tidevalue(z.timesec, s.tide_flow);
  wave_shift_levels();
  s.twave2 = s.twave2 + z.dtsteer;
  tidevalue(s.twave2, s.tide_wave);
  setwave();
  diag_lib::diag_print_message("*** Starting ZEFRIN-Wave run ***", " ");
  run_wave_model();
  diag_lib::diag_print_message(" ", "*** ZEFRIN-Wave run succesful ***");
  getwave();
  // A new interval of wet flags for the next transfer; wave_wetdry raises them step by step.
  wave_flowgrid_def.wetmask.fill(0.0f);
  diag_lib::diag_print_message(" ", "*** Starting ZEFRIN-Flow Run ***");
  if (s.twave1 > s.twave2)
    diag_lib::diag_print_error("Wave boundary input time series is wrong at: ", "  steering cycle " + std::to_string(s.nsteer));
}

// The current fields at the flow time from the two levels.
void current_fields() {
  const steering_def_t& s = steering_def;
  wave_flowgrid_def_t& w = wave_flowgrid_def;
  const float t = zefrin_def.timesec;
  const int nd = geo_def.ncellsD;
  // 0 takes level 1, 1 level 2, anything between blends (4-byte arithmetic, as the clock is).
  float wt = 0.0f;
  if (s.twave1 >= t)
    wt = 0.0f;
  else if (t >= s.twave2)
    wt = 1.0f;
  else if (s.wavetimeinterp)
    wt = (t - s.twave1) / (s.twave2 - s.twave1 + 1.0e-15f);
  const bool one = wt == 0.0f, two = wt == 1.0f;
  auto mix = [&](float a, float b) { return one ? a : two ? b : a + wt * (b - a); };
  ZEFRIN_OMP(omp parallel for schedule(static))
  for (int i = 1; i <= nd; ++i) {
    w.Whgt(i) = mix(w.Whgt1(i), w.Whgt2(i));
    w.Wper(i) = mix(w.Wper1(i), w.Wper2(i));
    w.wavestrx(i) = mix(w.wavestrx1(i), w.wavestrx2(i));
    w.wavestry(i) = mix(w.wavestry1(i), w.wavestry2(i));
    w.wavebrk(i) = mix(w.wavebrk1(i), w.wavebrk2(i));
    w.wavediss(i) = mix(w.wavediss1(i), w.wavediss2(i));
    const float x = mix(w.wunitx1(i), w.wunitx2(i)), y = mix(w.wunity1(i), w.wunity2(i));
    const float n = std::max(std::sqrt(x * x + y * y), 1.0e-5f);
    w.wunitx(i) = x / n;
    w.wunity(i) = y / n;
    w.waveangle(i) = std::atan2(w.wunity(i), w.wunitx(i));
  }
}

// The start-up ramp on the active cells: forcing by the ramp, height by its square root (energy by the ramp).
void ramp_fields() {
  wave_flowgrid_def_t& w = wave_flowgrid_def;
  const float ramp = zefrin_def.ramp;
  const float s = ramp < 1.0e-10f ? 0.0f : std::sqrt(ramp);
  const int nc = geo_def.ncells;
  const bool roller = flow_def.waveflux && rol_def.calc_roller;
  ZEFRIN_OMP(omp parallel for schedule(static))
  for (int i = 1; i <= nc; ++i) {
    w.Wper(i) = std::max(w.Wper(i), 1.0f);
    w.wavestrx(i) *= ramp;
    w.wavestry(i) *= ramp;
    w.Whgt(i) *= s;
    if (roller) w.Eroller(i) *= ramp;
  }
}

// The restored flow state onto the wave grid for the start-up run of a restart: wet cells from the
// restored flags, the level at the restart time (flow and wave time are one).
void hand_restored_flow() {
  const zefrin_def_t& z = zefrin_def;
  steering_def_t& s = steering_def;
  const auto& iwet = flow_def.iwet;
  wave_flowgrid_def_t& w = wave_flowgrid_def;
  for (int i = 1; i <= geo_def.ncells; ++i) w.wetmask(i) = static_cast<float>(iwet(i));
  tidevalue(z.timesec, s.tide_wave);
  s.tide_flow = s.tide_wave;
  setwave();
}

// A restart's wave set-up: the wave model read in (its messages kept in the log) and the coupling's
// coefficients and roller built, before the first hand-over.
void restart_wave_setup() {
  {
    diag_lib::diag_log_hold log_open;
    zefrin_wave_setup();
  }
  steer_init();
  interp_coef_flwav();
  interp_coef_wavfl();
  rol_init();
}

// A restart takes both wave levels from its file when the file holds them for this grid, and with the
// roller its energy on the wave grid, which carries from one roller solve to the next (a file of an earlier
// release has none: a warning, and the start-up wave run).
bool restore_levels() {
  const hot_wave_levels& hw = hot_def.waves;
  if (hot_def.coldstart || !hw.read || wave_run_standin != nullptr) return false;
  if (rol_def.calc_roller && !rol_restart_held()) {
    diag_lib::diag_print_warning("The hot-start file holds the wave levels but no roller energy: " +
                                     std::string(hot_wave_group),
                                 "   The wave model runs at the start time on the restored flow");
    return false;
  }
  return true;
}

}  // namespace

void wave_init() {
  zefrin_def_t& z = zefrin_def;
  steering_def_t& s = steering_def;
  if (s.wavconst) {
    // Constant waves win over inline waves or datasets: the cycle would run on levels they never fill.
    wave_mode_init();
    wave_const_init();
    // The fields the set-up derived from the start's depths and currents, as the run that wrote the file
    // derived them: made again from the restored flow they would be the restart time's.
    if (hot_def.step.taken) restart_put(hot_kept_group, restart_at::waves);
    return;
  }
  if (!z.waveflag) return;
  if (z.noptset == optset_dataset_waves) {
    wave_dataset_init();
    if (!restore_levels()) return;
    // The levels as the run that wrote the file held them: each was masked with the wet cells of the time
    // it was read, which the datasets read again here would take from the restored state.
    hot_def.waves.restored = true;
    // Both levels and their times, and the dataset step of the later level.
    restart_put(hot_wave_group, restart_at::waves);
    diag_lib::diag_print_message("Wave levels of " + ffmt::f(s.twave1 / 3600.0f, 10, 4) + " and " +
                                 ffmt::f(s.twave2 / 3600.0f, 10, 4) + " hrs from the hot start");
    current_fields();
    ramp_fields();
    return;
  }
  if (z.noptset != optset_inline_waves) return;
  // The bed method decides which datasets the wave model's file holds: settled before its first run.
  steer_bed_method();
  ++s.nsteer;
  s.twave2 = z.timesec;  // the wave time of this run
  if (hot_def.coldstart || wave_run_standin != nullptr) {
    // A cold start: the flow is still at its initial state; the wave model runs on its own level.
    run_wave_model();
    steer_init();
    interp_coef_flwav();
    interp_coef_wavfl();
    rol_init();
  } else if (restore_levels()) {
    // The hot-start file holds both wave levels of the run it continues: the coupling goes on where that
    // run stopped, with no start-up run. Its run for twave2 was made on the flow of an interval before;
    // one made now on the restored flow would differ by that interval's change. The wave model is set up
    // past the spectra those runs have read, and makes its next run at the next steering time.
    hot_def.waves.restored = true;
    restart_wave_setup();
    freememory_fl_wav();
    // Both levels and their times, the wave model's depths and, after the roller's set-up made them, the
    // roller's fields: its energy, from which the first roller solve of the restart starts as the run's next
    // one would, and the dissipation and stress of the last solve, which the outputs read until then.
    restart_put(hot_wave_group, restart_at::waves);
    diag_lib::diag_print_message("Wave levels of " + ffmt::f(s.twave1 / 3600.0f, 10, 4) + " and " +
                                     ffmt::f(s.twave2 / 3600.0f, 10, 4) + " hrs from the hot start",
                                 " ", "*** Starting ZEFRIN-Flow Run ***");
    z.timehrs = z.timesec / 3600.0f;
    z.ramp = z.rampdur > 0.0f ? std::min(z.timehrs / z.rampdur, 1.0f) : 1.0f;
    tidevalue(s.twave2, s.tide_wave);
    tidevalue(z.timesec, s.tide_flow);
    // The fields of the restart time, as the step that wrote the file had them.
    current_fields();
    if (rol_def.calc_roller && rol_def.roller_energy.allocated())
      interp_scal_wavfl(rol_def.roller_energy, wave_flowgrid_def.Eroller);
    ramp_fields();
    return;
  } else {
    // A restart from a file without the wave levels hands the wave model the restored level and currents,
    // as the cycle hands the flow's state to every later run: the wave model's set-up first (its grid),
    // then the transfer, then the run.
    restart_wave_setup();
    hand_restored_flow();
    run_wave_model();
  }
  freememory_fl_wav();
  getwave();
  diag_lib::diag_print_message("*** Finished ZEFRIN-Wave Run ***", " ", "*** Starting ZEFRIN-Flow Run ***");

  z.timehrs = z.timesec / 3600.0f;
  s.twave1 = s.twave2 = z.timesec;
  // A linear fraction of the ramp here; the time loop's ramp function takes over from its first step.
  z.ramp = z.rampdur > 0.0f ? std::min(z.timehrs / z.rampdur, 1.0f) : 1.0f;
  tidevalue(s.twave2, s.tide_wave);
  s.tide_flow = s.tide_wave;

  wave_flowgrid_def_t& w = wave_flowgrid_def;
  const float ramp = z.ramp, sr = std::sqrt(ramp);
  for (int i = 1; i <= geo_def.ncellsD; ++i) {
    w.Whgt(i) = sr * w.Whgt2(i);
    w.wavestrx(i) = ramp * w.wavestrx2(i);
    w.wavestry(i) = ramp * w.wavestry2(i);
    w.wavediss(i) = ramp * w.wavediss2(i);
    w.Wper(i) = w.Wper2(i);
    w.wunitx(i) = w.wunitx2(i);
    w.wunity(i) = w.wunity2(i);
    w.wavebrk(i) = w.wavebrk2(i);
  }
  wave_shift_levels();
}

void wave_eval() {
  const diag_lib::where doing = diag_lib::where::doing("the wave fields of the step");
  if (zefrin_def.noptset == optset_inline_waves && zefrin_def.timesec > steering_def.twave2) advance();
  if (zefrin_def.noptset == optset_dataset_waves) wave_dataset_advance();
  current_fields();
  // The roller energy on the flow grid, from the last roller solve (the roller runs with inline waves only).
  if (rol_def.calc_roller && rol_def.roller_energy.allocated())
    interp_scal_wavfl(rol_def.roller_energy, wave_flowgrid_def.Eroller);
  ramp_fields();
}

}  // namespace zefrin
