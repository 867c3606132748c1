#include "utilities/zefrin_omp.h"

#include <algorithm>

namespace zefrin {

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
