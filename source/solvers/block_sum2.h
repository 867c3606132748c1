// Block-ordered sums of the solvers: fixed blocks of sum_block_length elements, each block's partial sum
// formed on one thread and the partials added in block order, so a sum has the same bits for any thread
// count. Within a block, element k (from 0) is added to lane k mod sum_lanes in its order and the lanes are
// added pairwise at the block's end: eight chains of additions side by side instead of one, which the
// processor overlaps, formed two lanes an instruction. All accumulation is in 8-byte precision.
//
// The values of a block are made first into a buffer of the block's length by the caller's fill(lo, hi,
// t), a plain loop over the block that the compiler can vectorise; the lane sums then read the buffer
// while it is in the nearest cache. kry_sum2 forms two sums in one pass, so a loop that needs two
// reductions reads its arrays once. The partial sums sit in a buffer kept per calling thread, so a solve
// allocates nothing for its norms and products.
#pragma once

#include <algorithm>
#include <cstddef>
#include <type_traits>
#include <utility>
#include <vector>

#include "utilities/zefrin_omp.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace zefrin {

inline constexpr int sum_lanes = 8;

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

// The lanes' sum of t[0..len-1] (len at most sum_block_length).
inline double lane_sum(const float* t, int len) {
  int k = 0;
  double l[sum_lanes] = {};
#if defined(__SSE2__)
  __m128d a0 = _mm_setzero_pd();
  __m128d a1 = _mm_setzero_pd();
  __m128d a2 = _mm_setzero_pd();
  __m128d a3 = _mm_setzero_pd();
  for (; k + sum_lanes <= len; k += sum_lanes) {
    const __m128 x = _mm_loadu_ps(t + k);
    const __m128 y = _mm_loadu_ps(t + k + 4);
    a0 = _mm_add_pd(a0, _mm_cvtps_pd(x));
    a1 = _mm_add_pd(a1, _mm_cvtps_pd(_mm_movehl_ps(x, x)));
    a2 = _mm_add_pd(a2, _mm_cvtps_pd(y));
    a3 = _mm_add_pd(a3, _mm_cvtps_pd(_mm_movehl_ps(y, y)));
  }
  _mm_storeu_pd(l, a0);
  _mm_storeu_pd(l + 2, a1);
  _mm_storeu_pd(l + 4, a2);
  _mm_storeu_pd(l + 6, a3);
#else
  for (; k + sum_lanes <= len; k += sum_lanes)
    for (int j = 0; j < sum_lanes; ++j) l[j] += static_cast<double>(t[k + j]);
#endif
  for (int j = 0; k < len; ++k, ++j) l[j] += static_cast<double>(t[k]);
  return ((l[0] + l[1]) + (l[2] + l[3])) + ((l[4] + l[5]) + (l[6] + l[7]));
}

// Block b of first..last: its first element and its length.
inline void block_range(int first, int last, int b, int& lo, int& len) {
  lo = first + b * sum_block_length;
  len = std::min(sum_block_length, last - lo + 1);
}

}  // namespace sum_detail

// The sum over i = first..last of the values fill(lo, hi, t) writes to t[i - lo], block by block, on
// `threads` threads.
template <class Fill>
double kry_sum_by(int threads, int first, int last, Fill&& fill) {
  (void)threads;  // unread without OpenMP
  if (last < first) return 0.0;
  const int nblocks = sum_detail::block_count(first, last);
  double* partial = sum_detail::partials(static_cast<std::size_t>(nblocks));
  ZEFRIN_OMP(omp parallel for schedule(static) num_threads(threads))
  for (int b = 0; b < nblocks; ++b) {
    alignas(16) float t[sum_block_length];
    int lo = 0;
    int len = 0;
    sum_detail::block_range(first, last, b, lo, len);
    fill(lo, lo + len - 1, t);
    partial[b] = sum_detail::lane_sum(t, len);
  }
  double total = 0.0;
  for (int b = 0; b < nblocks; ++b) total += partial[b];
  return total;
}

// Two sums at once: fill(lo, hi, t1, t2) writes the two values of element i to t1[i - lo] and t2[i - lo].
// threads 0: as many as loop_threads gives the range.
template <class Fill>
std::pair<double, double> kry_sum2_by(int threads, int first, int last, Fill&& fill) {
  if (last < first) return {0.0, 0.0};
  if (threads < 1) threads = loop_threads(static_cast<long long>(last) - first + 1);
  const int nblocks = sum_detail::block_count(first, last);
  double* partial = sum_detail::partials(2 * static_cast<std::size_t>(nblocks));
  ZEFRIN_OMP(omp parallel for schedule(static) num_threads(threads))
  for (int b = 0; b < nblocks; ++b) {
    alignas(16) float t1[sum_block_length];
    alignas(16) float t2[sum_block_length];
    int lo = 0;
    int len = 0;
    sum_detail::block_range(first, last, b, lo, len);
    fill(lo, lo + len - 1, t1, t2);
    partial[2 * b] = sum_detail::lane_sum(t1, len);
    partial[2 * b + 1] = sum_detail::lane_sum(t2, len);
  }
  double s1 = 0.0;
  double s2 = 0.0;
  for (int b = 0; b < nblocks; ++b) {
    s1 += partial[2 * b];
    s2 += partial[2 * b + 1];
  }
  return {s1, s2};
}

// The sum of the 4-byte values f(i), i = first..last, on `threads` threads.
template <class F>
double kry_sum(int threads, int first, int last, F&& f) {
  static_assert(std::is_same_v<std::decay_t<decltype(f(first))>, float>, "the values summed are 4-byte reals");
  return kry_sum_by(threads, first, last, [&](int lo, int hi, float* t) {
    for (int i = lo; i <= hi; ++i) t[i - lo] = static_cast<float>(f(i));
  });
}

// Two sums at once: f(i) returns a pair of 4-byte values (or anything with .first and .second).
// threads 0: as many as loop_threads gives the range.
template <class F>
std::pair<double, double> kry_sum2(int threads, int first, int last, F&& f) {
  return kry_sum2_by(threads, first, last, [&](int lo, int hi, float* t1, float* t2) {
    for (int i = lo; i <= hi; ++i) {
      const auto v = f(i);
      t1[i - lo] = static_cast<float>(v.first);
      t2[i - lo] = static_cast<float>(v.second);
    }
  });
}

template <class F>
std::pair<double, double> block_sum2(int first, int last, F&& f, int threads = 0) {
  return kry_sum2(threads, first, last, f);
}

}  // namespace zefrin
