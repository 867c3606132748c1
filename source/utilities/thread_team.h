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
// The user's own choice stands: with OMP_DYNAMIC set (to anything) the team is left to the runtime.
#pragma once

namespace zefrin {

// Team for `requested` threads on `processors` processors of which `others` (in processors, a mean over
// the last interval) were busy with work that is not this program's: the processors left, rounded to the
// nearest whole one, at least 1 and at most `requested`.
int team_for_load_k(int requested, int processors, double others);

// Looks at the processors' load when a second has passed since the last look (a quarter of a second at the
// first) and sets the team of the
// following parallel regions (current_thread_count()). Call it between parallel regions only (the start of
// a flow step, of an explicit step, of a wave column); it does nothing inside a region, with one thread
// asked for, with OMP_DYNAMIC set, where the processors' times cannot be read, or after
// set_thread_team_fitting(false).
void thread_team_update();

// Turns the fitting on or off (tests that force a team turn it off; set_thread_count() leaves it as it is).
// Turning it off restores the requested team.
void set_thread_team_fitting(bool on);

// Mean team of the steps since the last call, and resets the mean (benchmarks report the team in force).
double thread_team_mean();

}  // namespace zefrin
