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
// Friction, eddy viscosity and the met forcing, refreshed every twentieth step.
void exp_slow_forcing();

}  // namespace zefrin
