// What the walks of the dredging events over long lists of cells share: the work per position runs on
// several threads, and a sum over the positions still adds its terms one after the other in the order of
// the list, as a plain loop adds them, so that an event has the same bits on any number of threads.
#pragma once

#include <cstddef>
#include <memory>

#include "utilities/zefrin_omp.h"

namespace zefrin::dredge_walk {

// Sum of term(k), k = 1..n, in double, in the order of k. The terms (which mostly gather values of cells
// far apart in memory) are formed on several threads into a list, which one thread then adds up.
template <class F>
double ordered_sum(int n, F&& term) {
  double s = 0.0;
  if (n <= 0) return s;
  const int nt = loop_threads(n);
  if (nt == 1) {
    for (int k = 1; k <= n; ++k) s += term(k);
    return s;
  }
  const std::unique_ptr<double[]> t(new double[static_cast<std::size_t>(n)]);
  ZEFRIN_OMP(omp parallel for schedule(static) num_threads(nt))
  for (int k = 1; k <= n; ++k) t[static_cast<std::size_t>(k - 1)] = term(k);
  for (int k = 0; k < n; ++k) s += t[static_cast<std::size_t>(k)];
  return s;
}

// First and last position (1-based) of block g of nb blocks of positions 1..n, in order.
inline int block_first(int n, int g, int nb) { return static_cast<int>(static_cast<long long>(n) * g / nb) + 1; }
inline int block_last(int n, int g, int nb) { return static_cast<int>(static_cast<long long>(n) * (g + 1) / nb); }

}  // namespace zefrin::dredge_walk
