// The team of the parallel regions fitted to the processors that other work leaves free.
//
// Idle threads of the program spin for a short while before they sleep (thread_wait.h): on an idle machine
// that is what makes 8 threads several times faster than one, since waking a sleeping thread costs tens of
// microseconds at every region. When other processes share the processors, more runnable threads than
// processors make every barrier wait for a thread the scheduler has put aside, and a step on 8 threads
// runs several times slower than on one. So, only between steps, a quarter of a second after the first
// step and then at most once a second, the program
// looks at how busy the processors it may run on have been since the last look, takes away its own share,
// and sets the team to the processors left (at least 1, at most the count asked for). Results do not
// change with the team: loops have independent iterations, sums are block-ordered, and work split per
// thread by design is split by the count asked for (requested_thread_count()).
//
// The user's own choice stands: with ZEFRIN_THREAD_FITTING=OFF the team stays as asked; with OMP_DYNAMIC set
// (to anything) the team is left to the runtime, and with OMP_WAIT_POLICY=passive (threads that sleep at once, which never collapse and take a larger share of
// a crowded machine) it stays as asked. On a machine whose processors are all busy with other work the
// fitted team is one thread.
#pragma once

#include <string>

namespace zefrin {

// The environment variable that switches the fitting off: OFF, 0, NO or FALSE (any case) keep the team
// asked for; anything else, or none, leaves the fitting on.
inline constexpr const char* thread_fitting_variable = "ZEFRIN_THREAD_FITTING";

// Team for `requested` threads on `processors` processors of which `others` (in processors, a mean over
// the last interval) were busy with work that is not this program's: the processors left, rounded to the
// nearest whole one, at least 1 and at most `requested`.
int team_for_load_k(int requested, int processors, double others);

// Looks at the processors' load when a second has passed since the last look (a quarter of a second at the
// first) and sets the team of the
// following parallel regions (current_thread_count()). Call it between parallel regions only (the start of
// a flow step, of an explicit step, of a wave column); it does nothing inside a region, with one thread
// asked for, with ZEFRIN_THREAD_FITTING=OFF, OMP_DYNAMIC or OMP_WAIT_POLICY=passive set, where the processors' times cannot be read, or
// after
// set_thread_team_fitting(false).
// A change of the team is said in one line of the log ("Thread team: 3 of 8 threads (other work holds
// 5.2 of 15 processors)").
void thread_team_update();

// How the team is chosen, for the run summary: "fitted to the free processors, ...", "as asked (...)".
std::string thread_team_setting();

// Mean team of every step since the run began (the team asked for when no step has run).
double thread_team_run_mean();

// Turns the fitting on or off (tests that force a team turn it off; set_thread_count() leaves it as it is).
// Turning it off restores the requested team.
void set_thread_team_fitting(bool on);

// Mean team of the steps since the last call, and resets the mean (benchmarks report the team in force).
double thread_team_mean();

}  // namespace zefrin
