// How the program's idle OpenMP threads wait, chosen before they exist.
#pragma once

#include <string>

namespace zefrin {

// The wait policy given to the OpenMP runtime where the user has chosen none: a thread with nothing to do
// sleeps at once. The runtime's own default spins some 10^5 times at every barrier and between regions:
// when other work shares the cores, the waiting threads hold the cores the working ones need, and a step on
// 8 threads ran 9 to 30 times slower than on one. On a loaded machine (load average near 46 on 8 cores, three
// more busy processes) a 10^5-cell flow step on 8 threads made 41 K cell-steps/s sleeping at once, 33 K
// spinning 1000 times first, 21 K spinning 10^4 times; on 10^4 cells only sleeping at once kept 8 threads as
// fast as one. On an idle machine spinning saved some 20 % at 10^6 cells.
inline constexpr const char* program_wait_policy = "passive";

// The environment setting the program adds before its threads exist, "NAME=value", or empty where the user's
// own choice stands: OMP_WAIT_POLICY or GOMP_SPINCOUNT set (even empty) is left to the runtime.
std::string thread_wait_setting(const char* wait_policy, const char* spin_count);

// Gives this process the setting above. The runtime reads it only as the program loads, so the program is
// started again in place (the same process, arguments and open files) with it in its environment; call it
// first in main, before anything is read or written. Returns with nothing changed where the user's choice
// stands, without OpenMP, under valgrind (which would lose the process) or where that start fails.
void take_thread_wait_setting(char** argv);

}  // namespace zefrin
