// Thread counts for tests that compare results between thread counts.
#pragma once

#include "utilities/thread_team.h"
#include "utilities/zefrin_omp.h"

namespace zefrin {

// Exactly n threads for the following parallel regions, with dynamic adjustment off: unlike
// set_thread_count(), not capped at the processor count, so a test comparing 1 with 4 threads splits
// the work four ways on any machine, a two-core one included, and the team is not fitted to the load
// (thread_team.h), so a loaded machine does not make a 4-thread test run on fewer. Loops over cells split
// over all n threads however short they are, unless min_cells asks for the run's threshold
// (loop_threads()).
inline void test_force_threads(int n, int min_cells = 1) {
#ifdef ZEFRIN_OPENMP
  omp_set_dynamic(0);
  omp_set_num_threads(n);
#endif
  set_thread_request(n);
  set_thread_team_fitting(false);
  set_loop_min_cells(min_cells);
}

}  // namespace zefrin
