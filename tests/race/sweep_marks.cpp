// The neighbour-wait schedule of the sediment sweep (stage_marks, explicit/sediment/exp_sync.h) under the race
// checker. A team of std::threads runs the sweep's order of stages on a small grid whose stages read and
// write as the sediment's do: the fluxes of a cell read its own and its south and west neighbours'
// concentration and bed and keep its bed of the interval's start; the update reads its own fluxes and
// those of its north and east neighbours and writes its concentration and bed-load rate; the bed change
// reads the rates and start beds of its four neighbours; the gradients read the neighbours' new beds.
// Each thread works on its own blocks of cells and meets its neighbouring threads only through the marks,
// the team as a whole only between passes (where the step's parallel region begins and ends).
//
// The run passes when the checker reports no race and every pass gives the same bits as the stages run
// one after the other over all cells. With --drop <wait> one wait of the schedule is left out: the checker
// must then report a race, which shows that the stages' reads and writes here need every wait they have.
#include <algorithm>
#include <barrier>
#include <bit>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <thread>
#include <utility>
#include <vector>

#include "explicit/sediment/exp_sync.h"

namespace {

using zefrin::stage_marks;

// The waits of the schedule, after the stage whose mark they wait for.
enum class wait_of { none, mark1, mark2, mark3, mark4_previous, mark4_next };

struct layout {
  int nx, ny;   // cells per row, rows: cell i = 1 + x + nx * y, north and east neighbours numbered higher
  int block;    // cells per block
  int threads;  // the team
};

// The grid's neighbours and the sweep's blocks, with reach[] as the sediment forms it: reach[b] is the
// highest block that a cell of blocks 0..b has a neighbour in (or that has a neighbour in those blocks).
struct grid {
  int nx, ny, nc, block, nblocks;
  std::vector<int> nb;  // nb[4 * i + k]: k = 0 north, 1 east, 2 south, 3 west; 0 where none
  std::vector<int> reach;

  explicit grid(const layout& l)
      : nx(l.nx), ny(l.ny), nc(l.nx * l.ny), block(l.block), nblocks((nc + l.block - 1) / l.block) {
    nb.assign(4 * static_cast<std::size_t>(nc + 1), 0);
    for (int y = 0; y < ny; ++y)
      for (int x = 0; x < nx; ++x) {
        const int i = 1 + x + nx * y;
        if (y + 1 < ny) nb[4 * i + 0] = i + nx;
        if (x + 1 < nx) nb[4 * i + 1] = i + 1;
        if (y > 0) nb[4 * i + 2] = i - nx;
        if (x > 0) nb[4 * i + 3] = i - 1;
      }
    reach.assign(static_cast<std::size_t>(nblocks), 0);
    for (int i = 1; i <= nc; ++i) {
      const int bi = (i - 1) / block;
      int r = bi;
      for (int k = 0; k < 4; ++k) {
        const int n = nb[4 * i + k];
        if (n == 0) continue;
        const int bn = (n - 1) / block;
        r = std::max(r, bn);
        int& back = reach[std::min(bn, bi)];
        back = std::max(back, std::max(bn, bi));
      }
      reach[bi] = std::max(reach[bi], r);
    }
    for (int b = 1; b < nblocks; ++b) reach[b] = std::max(reach[b], reach[b - 1]);
  }
  int edge(int t, int nt) const { return static_cast<int>(static_cast<long long>(nblocks) * t / nt); }
  // Whether the cells of every pair of neighbours lie on one thread or on two threads next to each other:
  // where the sediment waits for the neighbouring threads instead of the team.
  bool pairs_adjacent(int nt) const {
    if (nblocks < nt) return false;
    for (int t = 0; t < nt; ++t) {
      if (edge(t + 1, nt) <= edge(t, nt)) return false;
      if (t + 2 <= nt && reach[edge(t + 1, nt) - 1] >= edge(t + 2, nt)) return false;
    }
    return true;
  }
};

// The cells' state and the four stages of a cell.
struct cells {
  const grid& g;
  std::vector<double> c, zb, zb1, fw, fs, q, gx, gy;

  explicit cells(const grid& gr) : g(gr) {
    const std::size_t n = static_cast<std::size_t>(g.nc) + 1;
    c.assign(n, 0.0);
    zb.assign(n, 0.0);
    for (int i = 1; i <= g.nc; ++i) {
      c[i] = 1.0 + 0.5 * ((i * 37) % 11);
      zb[i] = -2.0 - 0.1 * ((i * 13) % 7);
    }
    zb1 = fw = fs = q = gx = gy = c;
  }
  int n(int i, int k) const { return g.nb[4 * i + k]; }

  void flux(int i) {
    zb1[i] = zb[i];
    const int s = n(i, 2), w = n(i, 3);
    fw[i] = w ? 0.2 * (c[w] - c[i]) + 0.05 * (zb[w] - zb[i]) : 0.0;
    fs[i] = s ? 0.2 * (c[s] - c[i]) + 0.05 * (zb[s] - zb[i]) : 0.0;
  }
  void update(int i) {
    const int no = n(i, 0), e = n(i, 1);
    c[i] += fw[i] + fs[i] - (e ? fw[e] : 0.0) - (no ? fs[no] : 0.0);
    q[i] = 0.01 * c[i] + 0.001 * zb1[i] + 0.002 * gx[i] - 0.003 * gy[i];
  }
  void bed(int i) {
    double d = 0.0;
    for (int k = 0; k < 4; ++k)
      if (const int m = n(i, k)) d += q[m] - q[i] + 0.1 * (zb1[m] - zb1[i]);
    zb[i] = zb1[i] + 0.05 * d;
  }
  void grad(int i) {
    const int no = n(i, 0), e = n(i, 1), s = n(i, 2), w = n(i, 3);
    gx[i] = (e ? zb[e] : zb[i]) - (w ? zb[w] : zb[i]);
    gy[i] = (no ? zb[no] : zb[i]) - (s ? zb[s] : zb[i]);
  }
  // A stage over the cells of block b.
  void blk(void (cells::*stage)(int), int b) {
    for (int i = 1 + b * g.block; i <= std::min(g.nc, (b + 1) * g.block); ++i) (this->*stage)(i);
  }
};

// One pass of thread t of nt over its blocks b0..b1-1 with its marks, in the order of the sediment's sweep
// (flux_update_bed in sed_exp_joined, explicit/sediment/exp_sediment.cpp): a change of that order is made here too.
void sweep(cells& s, std::vector<char>& swept, stage_marks& marks, unsigned pass, int t, int nt, wait_of drop,
           std::uint64_t& rng) {
  const grid& g = s.g;
  const int b0 = g.edge(t, nt), b1 = g.edge(t + 1, nt);
  // Now and then a thread lingers before a stage, so that its neighbours find the mark unset and sleep.
  const int slow = static_cast<int>((rng >> 33) % 24);
  rng = rng * 6364136223846793005ull + 1442695040888963407ull;
  auto linger = [&](int k) {
    if (slow == k) std::this_thread::sleep_for(std::chrono::microseconds(100));
  };
  auto wait = [&](int other, unsigned k, wait_of w) {
    if (drop != w && other >= 0 && other < nt) marks.wait(other, pass + k);
  };
  auto reach = [&](int b) { return g.reach[static_cast<std::size_t>(b)]; };
  const int early = t > 0 && b0 > 0 ? std::min(reach(b0 - 1), b1 - 1) : b0 - 1;
  int fluxed = b0 - 1, updated = b0 - 1;
  // Stage 1: the fluxes of the first blocks (those paired with the previous thread's) and of the blocks
  // their update reads.
  if (early >= b0) {
    const int ahead = std::min(reach(reach(b0 - 1)), b1 - 1);
    while (fluxed < ahead) s.blk(&cells::flux, ++fluxed);
  }
  linger(1);
  marks.mark(t, pass + 1);
  wait(t + 1, 1, wait_of::mark1);
  // Stage 2: the update of the first blocks.
  while (updated < early) s.blk(&cells::update, ++updated);
  linger(2);
  marks.mark(t, pass + 2);
  wait(t + 1, 2, wait_of::mark2);
  // Stage 3: the sweep of the other blocks, with the gradients of the blocks whose neighbours it has
  // changed.
  int gradded = early >= b0 ? std::min(reach(early), b1 - 1) : early;
  for (int b = b0; b < b1; ++b) {
    const int ru = std::min(reach(b), b1 - 1), rf = std::min(reach(reach(b)), b1 - 1);
    while (fluxed < rf) s.blk(&cells::flux, ++fluxed);
    while (updated < ru) s.blk(&cells::update, ++updated);
    if (b > early) {
      s.blk(&cells::bed, b);
      while (gradded < b && reach(gradded + 1) <= b) {
        s.blk(&cells::grad, ++gradded);
        swept[static_cast<std::size_t>(gradded)] = 1;
      }
    }
  }
  linger(3);
  marks.mark(t, pass + 3);
  wait(t - 1, 3, wait_of::mark3);
  // The bed change of the first blocks, then (once both neighbouring threads have changed their beds) the
  // gradients the sweep left.
  for (int b = b0; b <= early; ++b) s.blk(&cells::bed, b);
  linger(4);
  marks.mark(t, pass + 4);
  wait(t - 1, 4, wait_of::mark4_previous);
  wait(t + 1, 4, wait_of::mark4_next);
  for (int b = b0; b < b1; ++b)
    if (swept[static_cast<std::size_t>(b)] == 0) s.blk(&cells::grad, b);
}

bool same_bits(const std::vector<double>& a, const std::vector<double>& b) {
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::bit_cast<std::uint64_t>(a[i]) != std::bit_cast<std::uint64_t>(b[i])) return false;
  return true;
}

// Runs the passes on a team and the same passes stage by stage; false (with a line) where they differ.
bool run(const layout& l, int passes, stage_marks& marks, wait_of drop) {
  const grid g(l);
  if (!g.pairs_adjacent(l.threads)) {
    std::fprintf(stderr, "layout %dx%d/%d on %d threads: not paired, the sediment would take barriers\n", l.nx, l.ny,
                 l.block, l.threads);
    return false;
  }
  std::printf("layout %dx%d/%d on %d threads\n", l.nx, l.ny, l.block, l.threads);
  std::fflush(stdout);
  cells team(g), alone(g);
  std::vector<char> swept(static_cast<std::size_t>(g.nblocks), 0);
  marks.size_to(l.threads);
  unsigned pass = 0;
  // Between passes the whole team meets, as at the end and start of the step's parallel region; the pass's
  // marks are taken there, on one thread.
  std::barrier between(l.threads, [&]() noexcept {
    pass = marks.next_pass(4);
    std::fill(swept.begin(), swept.end(), 0);
  });
  std::vector<std::thread> threads;
  for (int t = 0; t < l.threads; ++t)
    threads.emplace_back([&, t] {
      std::uint64_t rng = 0x9e3779b97f4a7c15ull * static_cast<std::uint64_t>(t + 1);
      for (int n = 0; n < passes; ++n) {
        between.arrive_and_wait();
        sweep(team, swept, marks, pass, t, l.threads, drop, rng);
      }
    });
  for (std::thread& th : threads) th.join();
  for (int n = 0; n < passes; ++n) {
    for (int i = 1; i <= g.nc; ++i) alone.flux(i);
    for (int i = 1; i <= g.nc; ++i) alone.update(i);
    for (int i = 1; i <= g.nc; ++i) alone.bed(i);
    for (int i = 1; i <= g.nc; ++i) alone.grad(i);
  }
  const bool same = same_bits(team.c, alone.c) && same_bits(team.zb, alone.zb) && same_bits(team.q, alone.q) &&
                    same_bits(team.gx, alone.gx) && same_bits(team.gy, alone.gy);
  if (!same)
    std::fprintf(stderr, "layout %dx%d/%d on %d threads: the team's cells differ from the stages run alone\n", l.nx,
                 l.ny, l.block, l.threads);
  return same;
}

}  // namespace

int main(int argc, char** argv) {
  wait_of drop = wait_of::none;
  const std::pair<const char*, wait_of> waits[] = {{"mark1", wait_of::mark1},
                                                   {"mark2", wait_of::mark2},
                                                   {"mark3", wait_of::mark3},
                                                   {"mark4-previous", wait_of::mark4_previous},
                                                   {"mark4-next", wait_of::mark4_next}};
  if (argc == 3 && std::strcmp(argv[1], "--drop") == 0)
    for (const auto& [name, w] : waits)
      if (std::strcmp(argv[2], name) == 0) drop = w;
  if (argc != 1 && drop == wait_of::none) {
    std::fprintf(stderr, "usage: %s [--drop mark1|mark2|mark3|mark4-previous|mark4-next]\n", argv[0]);
    return 2;
  }
  // Wide threads (many blocks each), an uneven split, narrow threads whose first blocks reach into the next
  // thread's (only there do the waits for mark 1 and for the previous thread's mark 4 order what the others
  // do not already), and a team smaller than the one before, which keeps the marks' room.
  const layout layouts[] = {{13, 40, 8, 2}, {13, 40, 8, 4}, {13, 40, 8, 7},
                            {16, 12, 8, 8}, {11, 14, 5, 6}, {13, 40, 8, 3}};
  stage_marks marks;
  int passes = 0;
  for (const layout& l : layouts) {
    if (!run(l, 60, marks, drop)) return 1;
    passes += 60;
  }
  std::printf("%d passes on %zu layouts: the same bits as the stages run alone\n", passes, std::size(layouts));
  return 0;
}
