// The wave run of the steering cycle's start-up and of each cycle: the wave model, unless a test has set
// a stand-in here that fills the wave model's grid (on its first call) and results as a run leaves them,
// to drive the coupling with waves it knows exactly. Never set in a run of the program.
#pragma once

namespace zefrin {

inline void (*wave_run_standin)() = nullptr;

}  // namespace zefrin
