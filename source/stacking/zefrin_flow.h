// The implicit flow model's driver: set-up, the time loop, and the end of the run.
#pragma once

namespace zefrin {

// The whole implicit run: set-up, start block, the steps until the end time, end block.
void zefrin_flow();

// One step of the time loop, in its order: the clock, the waves of the new time, the flow, the sediment,
// salinity, temperature, dredging, the hot start, the output and the copy to the previous time level.
void time_step();

// After set-up, before the first step of either solver: a time step that is missing or not above zero, a
// run that does not end after its start (DURATION_RUN is the clock time of the end) and a time step longer
// than the run each stop the run naming the card and the control file.
void check_run_clock();

// Right after the card loop, before the grid is read: a run of more steps than the step counter counts
// (DURATION_RUN over HYDRO_TIMESTEP) and inline waves asked for more often than the flow steps
// (STEERING_INTERVAL below HYDRO_TIMESTEP) each stop the run naming the card, its line and the file.
void check_run_cards();

// The most steps a run may take: the step counter and the step after it stay within an int.
inline constexpr int max_run_steps = 2147483646;

// Start of every step: step counter, progress report, time-step reduction and recovery, clock, ramp and
// the temporal scheme of the step.
void timing();

// Whether another step is due: the clock (s) lies short of the run's duration (s) by more than round-off.
// A sum of steps such as ten 0.1 s steps falls a hair short of 1 s; a thousandth of the step tells that
// from a time still to run.
bool run_continues(double timesecd, double tdursec, double dtimed);

// After the last step: a water level or current that is not a finite number stops the run naming the
// field and the cell, so that no run ends as a success over results that are not numbers.
void check_final_state();

// End of every step: the current fields become the previous time level.
void flow_update();

}  // namespace zefrin
