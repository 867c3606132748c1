/*
 * Decides how many threads parallel loops use. One file-level value holds the least iterations per
 * thread, the other the count asked for, which stays apart from the runtime's current count so
 * that a team_scope can shrink the team without changing it.
 */
#include "utilities/zefrin_omp.h"

#include <algorithm>

namespace zefrin {

namespace {
int min_cells_per_thread = default_loop_min_cells;
int threads_requested = 0;  // 0: none set, the runtime's count stands
}  // namespace

int loop_min_cells() { return min_cells_per_thread; }

// The floor of 1 also keeps the division in loop_threads valid.
void set_loop_min_cells(int n) { min_cells_per_thread = std::max(n, 1); }

int loop_threads(long long n) {
  // With the default 8192, 16383 iterations give 1 and run on one thread; 16384 give 2 and take
  // the full team.
  return n / min_cells_per_thread >= 2 ? current_thread_count() : 1;
}

int processor_count() {
#ifdef ZEFRIN_OPENMP
  return std::max(1, omp_get_num_procs());
#else
  return 1;
#endif
}

int capped_thread_count(int requested) { return std::clamp(requested, 1, processor_count()); }

int set_thread_count(int requested) {
  const int n = capped_thread_count(requested);
#ifdef ZEFRIN_OPENMP
  omp_set_num_threads(n);
#endif
  threads_requested = n;
  return n;
}

void set_thread_request(int n) { threads_requested = std::max(n, 1); }

int requested_thread_count() {
  if (threads_requested < 1) threads_requested = current_thread_count();
  return threads_requested;
}

int current_thread_count() {
#ifdef ZEFRIN_OPENMP
  return omp_get_max_threads();
#else
  return 1;
#endif
}

team_scope::team_scope(int threads) : saved_(current_thread_count()) {
#ifdef ZEFRIN_OPENMP
  // The team can only shrink; a request of 0 or less becomes 1.
  if (threads < saved_) omp_set_num_threads(std::max(threads, 1));
#else
  (void)threads;
#endif
}

team_scope::~team_scope() {
#ifdef ZEFRIN_OPENMP
  if (current_thread_count() != saved_) omp_set_num_threads(saved_);
#endif
}

}  // namespace zefrin
