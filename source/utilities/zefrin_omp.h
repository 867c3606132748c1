// Parallel-loop helpers. ZEFRIN_OMP(omp parallel for ...) vanishes in a build without OpenMP.
#pragma once

#include <cmath>
#include <cstddef>
#include <type_traits>
#include <vector>

#ifdef ZEFRIN_OPENMP
#include <omp.h>
#define ZEFRIN_OMP_PRAGMA(x) _Pragma(#x)
#define ZEFRIN_OMP(...) ZEFRIN_OMP_PRAGMA(__VA_ARGS__)
#else
#define ZEFRIN_OMP(...)
#endif

namespace zefrin {

// Number of processors the runtime sees (1 without OpenMP).
int processor_count();

// Thread count for a requested value: at least 1, at most the processor count.
int capped_thread_count(int requested);

// Sets the thread count used by the following parallel regions (capped as above); returns it.
int set_thread_count(int requested);

// Threads the next parallel region will use: the count set, or fewer where other work holds processors
// (utilities/thread_team.h).
int current_thread_count();

// The count the run asked for (set_thread_count's result; where none was set, the runtime's count when first
// asked), whatever team is in force now. Work that is
// split into one piece per thread by design (the Gauss-Seidel blocks) splits into this many pieces, so
// its results do not depend on the team that runs them.
int requested_thread_count();
// Records n as the count asked for without starting a team (tests that force a count).
void set_thread_request(int n);

// Iterations a thread must have before a loop over cells is split further: below it, waking a thread
// costs more than its share of the loop saves (a cheap loop over 10^4 cells takes microseconds). On the
// seiche of bench_flow_step (8 cores) a 10^4-cell step ran 3 times slower on 8 threads than on one, while
// loops of 10^5 cells gained from every thread. Tests set 1 to split every loop over all threads.
inline constexpr int default_loop_min_cells = 8192;
int loop_min_cells();
void set_loop_min_cells(int n);

// Threads for a parallel loop of n iterations, for its num_threads clause: one below twice
// loop_min_cells() iterations, all the current count from there. Never a count in between: the OpenMP
// runtime ends the threads a smaller team leaves out and starts them again for the next full team (a
// 250000-cell step on 8 threads started some 600 threads when loops of 2 to 7 threads came between
// regions of all 8), while a team of one leaves the others asleep. The loops it serves have independent
// iterations (sums are block-ordered), so the count it picks changes no result.
int loop_threads(long long n);

// The regions of its scope run on `threads` threads (at most the team in force); the team is restored
// when it ends. For a step whose loops all cover one small grid: loop_threads() of the grid's size.
class team_scope {
 public:
  explicit team_scope(int threads);
  ~team_scope();
  team_scope(const team_scope&) = delete;
  team_scope& operator=(const team_scope&) = delete;

 private:
  int saved_;
};

// Runs task(b) for b = 1..m, each task on one thread, on one thread or on all (never a team in between,
// see loop_threads). With no more tasks than threads, task b runs on thread b-1, so a thread that works
// numbers below m and per-thread work spaces need only min(m, threads); with more, threads take the next
// task as they finish one. Tasks must be independent.
template <class F>
void task_loop(int m, F&& task) {
#ifdef ZEFRIN_OPENMP
  const int team = m > 1 ? current_thread_count() : 1;
  if (m <= team) {
    ZEFRIN_OMP(omp parallel for schedule(static, 1) num_threads(team))
    for (int b = 1; b <= m; ++b) task(b);
  } else {
    ZEFRIN_OMP(omp parallel for schedule(dynamic, 1) num_threads(team))
    for (int b = 1; b <= m; ++b) task(b);
  }
#else
  for (int b = 1; b <= m; ++b) task(b);
#endif
}

// Fixed block length of the block-ordered sums. Partial sums over these blocks are formed in parallel
// and added in block order, so a sum has the same bits for every thread count.
inline constexpr int sum_block_length = 1024;

// Block-ordered sum of f(i) for i = first..last, accumulated in double, on `threads` threads (the blocks do
// not depend on the count, so neither do the bits).
template <class F>
double block_sum_on(int threads, int first, int last, F&& f) {
  (void)threads;  // unread without OpenMP
  if (last < first) return 0.0;
  const long long n = static_cast<long long>(last) - first + 1;
  const int nblocks = static_cast<int>((n + sum_block_length - 1) / sum_block_length);
  std::vector<double> partial(static_cast<std::size_t>(nblocks), 0.0);
  ZEFRIN_OMP(omp parallel for schedule(static) num_threads(threads))
  for (int b = 0; b < nblocks; ++b) {
    const int lo = first + b * sum_block_length;
    const int hi = (b == nblocks - 1) ? last : lo + sum_block_length - 1;
    double s = 0.0;
    for (int i = lo; i <= hi; ++i) s += static_cast<double>(f(i));
    partial[static_cast<std::size_t>(b)] = s;
  }
  double total = 0.0;
  for (double p : partial) total += p;
  return total;
}

// The same on as many threads as loop_threads gives the range.
template <class F>
double block_sum(int first, int last, F&& f) {
  if (last < first) return 0.0;
  return block_sum_on(loop_threads(static_cast<long long>(last) - first + 1), first, last, f);
}

namespace omp_detail {
// Order of block_maxloc: larger wins, and any number beats a NaN, so a NaN is never the maximum
// unless every value is one (then the first index is returned).
template <class V>
bool beats(const V& w, const V& v) {
  if constexpr (std::is_floating_point_v<V>) {
    if (std::isnan(w)) return false;
    if (std::isnan(v)) return true;
  }
  return w > v;
}
}  // namespace omp_detail

// Index of the largest value of f(i) over first..last; ties keep the lower index. Returns first-1 when
// the range is empty. Thread-count independent, like block_sum.
template <class F>
int block_maxloc(int first, int last, F&& f) {
  if (last < first) return first - 1;
  using value_t = std::decay_t<decltype(f(first))>;
  static_assert(!std::is_same_v<value_t, bool>, "per-block results are written in parallel");
  const long long n = static_cast<long long>(last) - first + 1;
  const int nblocks = static_cast<int>((n + sum_block_length - 1) / sum_block_length);
  std::vector<int> best(static_cast<std::size_t>(nblocks), first);
  std::vector<value_t> best_value(static_cast<std::size_t>(nblocks));
  ZEFRIN_OMP(omp parallel for schedule(static) num_threads(loop_threads(n)))
  for (int b = 0; b < nblocks; ++b) {
    const int lo = first + b * sum_block_length;
    const int hi = (b == nblocks - 1) ? last : lo + sum_block_length - 1;
    int k = lo;
    value_t v = f(lo);
    for (int i = lo + 1; i <= hi; ++i) {
      value_t w = f(i);
      if (omp_detail::beats(w, v)) { v = w; k = i; }
    }
    best[static_cast<std::size_t>(b)] = k;
    best_value[static_cast<std::size_t>(b)] = v;
  }
  int k = best[0];
  value_t v = best_value[0];
  for (std::size_t b = 1; b < best.size(); ++b)
    if (omp_detail::beats(best_value[b], v)) { v = best_value[b]; k = best[b]; }
  return k;
}

}  // namespace zefrin
