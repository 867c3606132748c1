#include "utilities/zefrin_omp.h"

#include <algorithm>

namespace zefrin {

namespace {
int min_cells_per_thread = default_loop_min_cells;
}  // namespace

int loop_min_cells() { return min_cells_per_thread; }

void set_loop_min_cells(int n) { min_cells_per_thread = std::max(n, 1); }

int loop_threads(long long n) {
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
  return n;
}

int current_thread_count() {
#ifdef ZEFRIN_OPENMP
  return omp_get_max_threads();
#else
  return 1;
#endif
}

}  // namespace zefrin
