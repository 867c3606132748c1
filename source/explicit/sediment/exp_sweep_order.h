// The order in which one thread of a team sweeps its blocks of cells through three stages whose cells depend
// on their neighbours' (the fluxes, the update, the bed change of the sediment interval): the fluxes run
// ahead of the update and the update ahead of the bed change, so that a cell's data are still in the cache
// when the next stage takes them, with the same inputs to every cell as three passes over all cells give.
// The sediment's sweep and the race test both run it; it holds no state and includes only the standard
// library, so that the race build takes it without the model.
#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

namespace zefrin {

// reach[b] for cells 1..nc in blocks of `block` cells: the last block that a cell of blocks 0..b neighbours
// or that holds a neighbour of one of them. nb(i, k) is cell i's neighbour across side k (1 north, 2 east,
// 3 south, 4 west), a number outside 1..nc where there is none or it is a ghost. Returns whether the
// numbering suits the sweep: every neighbour to the north and east numbered higher, to the south and west
// lower.
template <class Neighbour>
bool sweep_reach(int nc, int block, Neighbour nb, std::vector<int>& reach) {
  const int nblocks = (nc + block - 1) / block;
  reach.assign(static_cast<std::size_t>(std::max(nblocks, 0)), 0);
  bool ordered = nblocks > 0;
  for (int i = 1; ordered && i <= nc; ++i) {
    const int bi = (i - 1) / block;
    int r = bi;
    for (int k = 1; k <= 4 && ordered; ++k) {
      const int n = nb(i, k);
      if (n < 1 || n > nc) continue;
      if ((k <= 2) != (n > i)) ordered = false;
      const int bn = (n - 1) / block;
      r = std::max(r, bn);
      int& back = reach[static_cast<std::size_t>(std::min(bn, bi))];
      back = std::max(back, std::max(bn, bi));
    }
    reach[static_cast<std::size_t>(bi)] = std::max(reach[static_cast<std::size_t>(bi)], r);
  }
  for (int b = 1; b < nblocks; ++b)
    reach[static_cast<std::size_t>(b)] = std::max(reach[static_cast<std::size_t>(b)], reach[static_cast<std::size_t>(b) - 1]);
  return ordered;
}

// The first block of thread t of nt sharing nblocks (the blocks of thread t are edge(t)..edge(t + 1) - 1).
inline int sweep_edge(int nblocks, int t, int nt) { return static_cast<int>(static_cast<long long>(nblocks) * t / nt); }

// One thread's sweep of its blocks b0..b1-1, every thread of the team calling it at once. A cell's update
// reads the fluxes of its north and east neighbours, which read its concentration, bed and level, which its
// update and bed change replace; its bed change reads its neighbours' bed-load rates from their update. With
// the numbering of sweep_reach, every such pair is a lower cell and a higher one no further than reach[]
// blocks on: the fluxes of blocks up to reach[reach[B]] and the update of blocks up to reach[B] come before
// the bed change of block B, each stage over the blocks in their order.
//
// Only the thread's first blocks (up to reach[b0 - 1]) hold cells paired with the previous thread's. Their
// fluxes (and those of the blocks their update reads) come first, then the team meets (met(1)); their update,
// then met(2); the rest of the sweep, then met(3), when the previous thread has updated all its cells; their
// bed change last. Every cell thus takes the inputs the three passes give it, on any number of threads.
// met(k) must order every thread's writes before it before every thread's reads after it (a barrier).
//
// gradient(G) takes block G's bed gradients from the new beds of G and its neighbours: called (where
// `gradients` holds) once the bed change has reached reach[G], for the blocks after the thread's first ones
// (up to reach[early]); it returns nothing, and the caller notes which blocks it took.
template <class Flux, class Update, class Bed, class Met, class Gradient>
void sweep_blocks(const std::vector<int>& reach, int b0, int b1, bool first_thread, Flux flux, Update update, Bed bed,
                  Met met, bool gradients, Gradient gradient) {
  auto r = [&](int b) { return reach[static_cast<std::size_t>(b)]; };
  const int early = !first_thread && b0 > 0 ? std::min(r(b0 - 1), b1 - 1) : b0 - 1;
  int fluxed = b0 - 1, updated = b0 - 1;
  if (early >= b0) {
    const int ahead = std::min(r(r(b0 - 1)), b1 - 1);
    while (fluxed < ahead) flux(++fluxed);
  }
  met(1);
  while (updated < early) update(++updated);
  met(2);
  int gradded = early >= b0 ? std::min(r(early), b1 - 1) : early;
  for (int b = b0; b < b1; ++b) {
    const int ru = std::min(r(b), b1 - 1), rf = std::min(r(r(b)), b1 - 1);
    while (fluxed < rf) flux(++fluxed);
    while (updated < ru) update(++updated);
    if (b > early) {
      bed(b);
      while (gradients && gradded < b && r(gradded + 1) <= b) gradient(++gradded);
    }
  }
  met(3);
  for (int b = b0; b <= early; ++b) bed(b);
}

}  // namespace zefrin
