// Block-ordered sums of the solvers: the blocks of zefrin::block_sum (so the same bits for any thread
// count), with the partial sums in a buffer kept per calling thread, so a solve allocates nothing for its
// norms and products. block_sum2 forms two sums in one pass, so a loop that needs two reductions reads its
// arrays once.
#pragma once

#include <algorithm>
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

// Blocks summed side by side by one thread: one block's sum is one chain of dependent additions, so a
// thread that adds up several blocks in turn, element by element, keeps the processor's adders busy; each
// block's own order of additions is unchanged, so are the bits.
inline constexpr int sum_side_by_side = 4;

namespace sum_detail {

// The sums of f over blocks b0..b0+count-1 of first..last into acc[0..count-1] (M values per element: f
// returns a double-convertible value for M = 1, a pair for M = 2), the blocks side by side while all of
// them have elements left, then what is left of the last (shorter) one.
template <int M, class F>
void sum_blocks(int first, int last, int b0, int count, F& f, double (*acc)[M]) {
  const int lo = first + b0 * sum_block_length;
  const int nlast = last - (lo + (count - 1) * sum_block_length) + 1;  // elements of the group's last block
  const int joint = std::min(nlast, sum_block_length);
  const auto add = [&](int j, int i) __attribute__((always_inline)) {
    if constexpr (M == 1) {
      acc[j][0] += static_cast<double>(f(i));
    } else {
      const auto v = f(i);
      acc[j][0] += static_cast<double>(v.first);
      acc[j][1] += static_cast<double>(v.second);
    }
  };
  if (count == sum_side_by_side) {
    for (int i = 0; i < joint; ++i)
      [&]<std::size_t... J>(std::index_sequence<J...>) {
        (add(static_cast<int>(J), lo + static_cast<int>(J) * sum_block_length + i), ...);
      }(std::make_index_sequence<sum_side_by_side>{});
    for (int j = 0; j < count - 1; ++j)
      for (int i = joint; i < sum_block_length; ++i) add(j, lo + j * sum_block_length + i);
    return;
  }
  for (int j = 0; j < count; ++j) {
    const int blo = lo + j * sum_block_length;
    const int bhi = j == count - 1 ? last : blo + sum_block_length - 1;
    for (int i = blo; i <= bhi; ++i) add(j, i);
  }
}

// sum_blocks over every group of sum_side_by_side blocks, the groups spread over `threads` threads; the
// M sums of block b end in partial[M b..M b + M - 1].
template <int M, class F>
void sum_all_blocks(int threads, int first, int last, int nblocks, F& f, double* partial) {
  (void)threads;  // unread without OpenMP
  const int ngroups = (nblocks + sum_side_by_side - 1) / sum_side_by_side;
  ZEFRIN_OMP(omp parallel for schedule(static) num_threads(threads))
  for (int g = 0; g < ngroups; ++g) {
    const int b0 = g * sum_side_by_side;
    const int count = std::min(sum_side_by_side, nblocks - b0);
    double acc[sum_side_by_side][M] = {};
    sum_blocks<M>(first, last, b0, count, f, acc);
    for (int j = 0; j < count; ++j)
      for (int m = 0; m < M; ++m) partial[M * (b0 + j) + m] = acc[j][m];
  }
}

}  // namespace sum_detail

// The sum of f(i), i = first..last, on `threads` threads: the bits of block_sum_on.
template <class F>
double kry_sum(int threads, int first, int last, F&& f) {
  if (last < first) return 0.0;
  const int nblocks = sum_detail::block_count(first, last);
  double* partial = sum_detail::partials(static_cast<std::size_t>(nblocks));
  sum_detail::sum_all_blocks<1>(threads, first, last, nblocks, f, partial);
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
  sum_detail::sum_all_blocks<2>(threads, first, last, nblocks, f, partial);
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
