// What the walks of the dredging events over long lists of cells share: the work per position runs on
// several threads, and a sum over the positions still adds its terms one after the other in the order of
// the list, as a plain loop adds them, so that an event has the same bits on any number of threads.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "utilities/arrays.h"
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

// The positions 1..n of a list of cells of 1..ncells in increasing order of their cells, the order in
// which the cells' values lie in memory: a walk in the order of a list sorted by depth jumps across
// memory at every cell, one in this order reads each array in a row. Empty when the list holds a cell
// twice (the walks then keep the order of the list, on one thread).
inline std::vector<int> positions_by_cell(int n, const array1<int>& cells, int ncells) {
  const std::unique_ptr<int[]> at(new int[static_cast<std::size_t>(ncells) + 1]);
  const int nt = loop_threads(ncells);
  ZEFRIN_OMP(omp parallel for schedule(static) num_threads(nt))
  for (int c = 0; c <= ncells; ++c) at[static_cast<std::size_t>(c)] = 0;
  // Distinct cells write distinct entries; a cell listed twice is found by the count below.
  ZEFRIN_OMP(omp parallel for schedule(static) num_threads(loop_threads(n)))
  for (int k = 1; k <= n; ++k) at[static_cast<std::size_t>(cells(k))] = k;
  // Each block of cells counts its positions, then writes them from its place in the list.
  std::vector<int> count(static_cast<std::size_t>(nt) + 1, 0);
  ZEFRIN_OMP(omp parallel for schedule(static, 1) num_threads(nt))
  for (int g = 0; g < nt; ++g) {
    int found = 0;
    for (int c = block_first(ncells, g, nt); c <= block_last(ncells, g, nt); ++c)
      if (at[static_cast<std::size_t>(c)] > 0) ++found;
    count[static_cast<std::size_t>(g) + 1] = found;
  }
  for (int g = 1; g <= nt; ++g) count[static_cast<std::size_t>(g)] += count[static_cast<std::size_t>(g) - 1];
  std::vector<int> order;
  if (count[static_cast<std::size_t>(nt)] != n) return order;
  order.resize(static_cast<std::size_t>(n));
  ZEFRIN_OMP(omp parallel for schedule(static, 1) num_threads(nt))
  for (int g = 0; g < nt; ++g) {
    std::size_t j = static_cast<std::size_t>(count[static_cast<std::size_t>(g)]);
    for (int c = block_first(ncells, g, nt); c <= block_last(ncells, g, nt); ++c)
      if (at[static_cast<std::size_t>(c)] > 0) order[j++] = at[static_cast<std::size_t>(c)];
  }
  return order;
}

}  // namespace zefrin::dredge_walk
