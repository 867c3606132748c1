// Block-ordered sums of the solvers: the blocks of zefrin::block_sum (so the same bits for any thread
// count), with the partial sums in a buffer kept per calling thread, so a solve allocates nothing for its
// norms and products. block_sum2 forms two sums in one pass, so a loop that needs two reductions reads its
// arrays once.
#pragma once

#include <cstddef>
#include <utility>
#include <vector>

#include "utilities/zefrin_omp.h"

namespace zefrin {

namespace sum_detail {

// Room for n partial sums, kept by the calling thread between calls.
inline double* partials(std::size_t n) {
  thread_local std::vector<double> buf;
  if (buf.size() < n) buf.resize(n);
  return buf.data();
}

inline int block_count(int first, int last) {
  const long long n = static_cast<long long>(last) - first + 1;
  return static_cast<int>((n + sum_block_length - 1) / sum_block_length);
}

}  // namespace sum_detail

// The sum of f(i), i = first..last, on `threads` threads: the bits of block_sum_on.
template <class F>
double kry_sum(int threads, int first, int last, F&& f) {
  (void)threads;  // unread without OpenMP
  if (last < first) return 0.0;
  const int nblocks = sum_detail::block_count(first, last);
  double* partial = sum_detail::partials(static_cast<std::size_t>(nblocks));
  ZEFRIN_OMP(omp parallel for schedule(static) num_threads(threads))
  for (int b = 0; b < nblocks; ++b) {
    const int lo = first + b * sum_block_length;
    const int hi = (b == nblocks - 1) ? last : lo + sum_block_length - 1;
    double s = 0.0;
    for (int i = lo; i <= hi; ++i) s += static_cast<double>(f(i));
    partial[b] = s;
  }
  double total = 0.0;
  for (int b = 0; b < nblocks; ++b) total += partial[b];
  return total;
}

// Two sums at once: f(i) returns a pair (or anything with .first and .second). threads 0: as many as
// loop_threads gives the range.
template <class F>
std::pair<double, double> kry_sum2(int threads, int first, int last, F&& f) {
  if (last < first) return {0.0, 0.0};
  if (threads < 1) threads = loop_threads(static_cast<long long>(last) - first + 1);
  const int nblocks = sum_detail::block_count(first, last);
  double* partial = sum_detail::partials(2 * static_cast<std::size_t>(nblocks));
  ZEFRIN_OMP(omp parallel for schedule(static) num_threads(threads))
  for (int b = 0; b < nblocks; ++b) {
    const int lo = first + b * sum_block_length;
    const int hi = (b == nblocks - 1) ? last : lo + sum_block_length - 1;
    double s1 = 0.0;
    double s2 = 0.0;
    for (int i = lo; i <= hi; ++i) {
      const auto v = f(i);
      s1 += static_cast<double>(v.first);
      s2 += static_cast<double>(v.second);
    }
    partial[2 * b] = s1;
    partial[2 * b + 1] = s2;
  }
  double t1 = 0.0;
  double t2 = 0.0;
  for (int b = 0; b < nblocks; ++b) {
    t1 += partial[2 * b];
    t2 += partial[2 * b + 1];
  }
  return {t1, t2};
}

template <class F>
std::pair<double, double> block_sum2(int first, int last, F&& f, int threads = 0) {
  return kry_sum2(threads, first, last, f);
}

}  // namespace zefrin
