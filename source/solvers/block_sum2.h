// Two block-ordered sums formed in one pass (the same blocks as zefrin::block_sum, so the same bits for any
// thread count), so a loop that needs two reductions reads its arrays once.
#pragma once

#include <cstddef>
#include <utility>
#include <vector>

#include "utilities/zefrin_omp.h"

namespace zefrin {

// f(i) returns a pair (or anything with .first and .second); returns the two sums. threads 0: as many
// as loop_threads gives the range.
template <class F>
std::pair<double, double> block_sum2(int first, int last, F&& f, int threads = 0) {
  if (last < first) return {0.0, 0.0};
  const long long n = static_cast<long long>(last) - first + 1;
  const int nblocks = static_cast<int>((n + sum_block_length - 1) / sum_block_length);
  std::vector<std::pair<double, double>> partial(static_cast<std::size_t>(nblocks), {0.0, 0.0});
  if (threads < 1) threads = loop_threads(n);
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
    partial[static_cast<std::size_t>(b)] = {s1, s2};
  }
  double t1 = 0.0;
  double t2 = 0.0;
  for (const auto& p : partial) {
    t1 += p.first;
    t2 += p.second;
  }
  return {t1, t2};
}

}  // namespace zefrin
