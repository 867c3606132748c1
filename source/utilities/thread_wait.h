// How the program's idle OpenMP threads wait, chosen before they exist.
#pragma once

#include <string>

namespace zefrin {

// How long an idle thread spins before it sleeps, given to the OpenMP runtime where the user has chosen
// nothing (GOMP_SPINCOUNT, in spins of the runtime's wait loop). Sleeping at once costs a wake-up at every
// region: on an idle 15-processor machine a 10^5-cell flow step on 8 threads ran no faster than on one.
// The runtime's own default spins ten times longer, which holds the processors for long after a region when
// other work needs them. Spinning harms only where the threads outnumber the free processors, and the team
// is fitted to the free processors between steps (thread_team.h).
inline constexpr const char* program_spin_count = "30000";

// The environment setting the program adds before its threads exist, "NAME=value", or empty where the user's
// own choice stands: OMP_WAIT_POLICY or GOMP_SPINCOUNT set (even empty) is left to the runtime.
std::string thread_wait_setting(const char* wait_policy, const char* spin_count);

// Gives this process the setting above. The runtime reads it only as the program loads, so the program is
// started again in place (the same process, arguments and open files) with it in its environment; call it
// first in main, before anything is read or written. Returns with nothing changed where the user's choice
// stands, without OpenMP, under valgrind (which would lose the process) or where that start fails.
void take_thread_wait_setting(char** argv);

}  // namespace zefrin
