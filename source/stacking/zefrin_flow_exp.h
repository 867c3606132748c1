// The explicit solver's drivers: the entry by grid type, the Cartesian-grid run from set-up to the end
// block, and its step.
#pragma once

namespace zefrin {

void zefrin_flow_exp_gridtype();
void zefrin_flow_exp_c();
// The explicit set-up after the common one: its card pass, derived settings, arrays, summary and flags.
void exp_setup_c();
// One step after exp_timing(): velocities, slow forcing, momentum, continuity, output and progress line.
void exp_step_c();
// The telescoping-grid twins.
void zefrin_flow_exp_t();
void exp_setup_t();
void exp_step_t();

// What the two grids do apart; the set-up, the step and the run around them are one for both.
struct exp_grid_road {
  void (*checks)();           // after the derived settings: the grid's warnings
  void (*flow_arrays)();
  void (*activity)();
  void (*bc)();
  void (*wabc)();
  void (*extrapolations)();
  void (*transport)();        // the transport state
  void (*q_bc)();             // the flux strings' discharges
  void (*face_velocities)();
  void (*extrapolate)();      // the extrapolated boundary faces
  void (*cell_velocities)();
  void (*flow)();             // momentum, the wet/dry limiter and continuity
  void (*sediment)();         // the sediment step of the grid, when one runs
  void (*salinity)();         // run when salinity is on
  void (*variables)();        // the time-level copy
  void (*ghost_levels)();
};
void exp_setup(const exp_grid_road& r);
void exp_step(const exp_grid_road& r);
void zefrin_flow_exp(const exp_grid_road& r);
// The wave fields at the new time, with a wave run when its time has come (the step's first call).
void exp_wave_forcing();
// Friction, eddy viscosity and the met forcing, refreshed every twentieth step.
void exp_slow_forcing();

}  // namespace zefrin
