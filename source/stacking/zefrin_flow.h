// The implicit flow model's driver: set-up, the time loop, and the end of the run.
#pragma once

namespace zefrin {

// The whole implicit run: set-up, start block, the steps until the end time, end block.
void zefrin_flow();

// Start of every step: step counter, progress report, time-step reduction and recovery, clock, ramp and
// the temporal scheme of the step.
void timing();

// End of every step: the current fields become the previous time level.
void flow_update();

}  // namespace zefrin
