// The block order of the sediment sweep (sweep_blocks, explicit/sediment/exp_sweep_order.h) under the race
// checker. A team of std::threads runs the sweep's own order on a small grid whose stages read and write as
// the sediment's do: the fluxes of a cell read its own and its south and west neighbours' concentration and
// bed and keep its bed of the interval's start; the update reads its own fluxes and those of its north and
// east neighbours and writes its concentration and bed-load rate; the bed change reads the rates and start
// beds of its four neighbours; the gradients read the neighbours' new beds. Each thread works on its own
// blocks of cells; the team meets where the order has it meet, after it (before the gradients the sweep
// left) and between passes (where the step's parallel region begins and ends).
//
// The run passes when the checker reports no race and every pass gives the same bits as the stages run
// one after the other over all cells. With --skip <k> the team passes by its k-th meeting (1 to 3 in the
// order, 4 the one after it): the checker must then report a race, which shows that the stages' reads and
// writes here need every meeting the order has.
#include <algorithm>
#include <barrier>
#include <bit>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <thread>
#include <vector>

#include "explicit/sediment/exp_sweep_order.h"

namespace {

struct layout {
  int nx, ny;   // cells per row, rows: cell i = 1 + x + nx * y, north and east neighbours numbered higher
  int block;    // cells per block
  int threads;  // the team
};

// The grid's neighbours and the sweep's blocks, with reach[] as the sediment forms it.
struct grid {
  int nx, ny, nc, block, nblocks;
  std::vector<int> nb;  // nb[4 * i + k - 1]: k = 1 north, 2 east, 3 south, 4 west; 0 where none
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
  }
  int n(int i, int k) const { return nb[4 * static_cast<std::size_t>(i) + static_cast<std::size_t>(k) - 1]; }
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
  int n(int i, int k) const { return g.n(i, k); }

  void flux(int i) {
    zb1[i] = zb[i];
    const int s = n(i, 3), w = n(i, 4);
    fw[i] = w ? 0.2 * (c[w] - c[i]) + 0.05 * (zb[w] - zb[i]) : 0.0;
    fs[i] = s ? 0.2 * (c[s] - c[i]) + 0.05 * (zb[s] - zb[i]) : 0.0;
  }
  void update(int i) {
    const int no = n(i, 1), e = n(i, 2);
    c[i] += fw[i] + fs[i] - (e ? fw[e] : 0.0) - (no ? fs[no] : 0.0);
    q[i] = 0.01 * c[i] + 0.001 * zb1[i] + 0.002 * gx[i] - 0.003 * gy[i];
  }
  void bed(int i) {
    double d = 0.0;
    for (int k = 1; k <= 4; ++k)
      if (const int m = n(i, k)) d += q[m] - q[i] + 0.1 * (zb1[m] - zb1[i]);
    zb[i] = zb1[i] + 0.05 * d;
  }
  void grad(int i) {
    const int no = n(i, 1), e = n(i, 2), s = n(i, 3), w = n(i, 4);
    gx[i] = (e ? zb[e] : zb[i]) - (w ? zb[w] : zb[i]);
    gy[i] = (no ? zb[no] : zb[i]) - (s ? zb[s] : zb[i]);
  }
  // A stage over the cells of block b.
  void blk(void (cells::*stage)(int), int b) {
    for (int i = 1 + b * g.block; i <= std::min(g.nc, (b + 1) * g.block); ++i) (this->*stage)(i);
  }
};

// One pass of thread t of nt over its blocks in the sediment's order, then the gradients it left.
void sweep(cells& s, std::vector<char>& swept, std::barrier<>& meet, int t, int nt, int skip, std::uint64_t& rng) {
  const grid& g = s.g;
  const int b0 = zefrin::sweep_edge(g.nblocks, t, nt), b1 = zefrin::sweep_edge(g.nblocks, t + 1, nt);
  // Now and then a thread lingers before a meeting, so that the others wait for it.
  const int slow = static_cast<int>((rng >> 33) % 16);
  rng = rng * 6364136223846793005ull + 1442695040888963407ull;
  auto met = [&](int k) {
    if (slow == k) std::this_thread::sleep_for(std::chrono::microseconds(100));
    if (k != skip) meet.arrive_and_wait();
  };
  zefrin::sweep_blocks(
      g.reach, b0, b1, t == 0, [&](int b) { s.blk(&cells::flux, b); }, [&](int b) { s.blk(&cells::update, b); },
      [&](int b) { s.blk(&cells::bed, b); }, met, true,
      [&](int b) {
        s.blk(&cells::grad, b);
        swept[static_cast<std::size_t>(b)] = 1;
      });
  met(4);
  for (int b = b0; b < b1; ++b)
    if (swept[static_cast<std::size_t>(b)] == 0) s.blk(&cells::grad, b);
}

bool same_bits(const std::vector<double>& a, const std::vector<double>& b) {
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::bit_cast<std::uint64_t>(a[i]) != std::bit_cast<std::uint64_t>(b[i])) return false;
  return true;
}

// Runs the passes on a team and the same passes stage by stage; false (with a line) where they differ.
bool run(const layout& l, int passes, int skip) {
  grid g(l);
  if (!zefrin::sweep_reach(g.nc, g.block, [&](int i, int k) { return g.n(i, k); }, g.reach)) {
    std::fprintf(stderr, "layout %dx%d/%d: the numbering does not suit the sweep\n", l.nx, l.ny, l.block);
    return false;
  }
  std::printf("layout %dx%d/%d on %d threads\n", l.nx, l.ny, l.block, l.threads);
  std::fflush(stdout);
  cells team(g), alone(g);
  std::vector<char> swept(static_cast<std::size_t>(g.nblocks), 0);
  // Between passes the whole team meets, as at the end and start of the step's parallel region.
  std::barrier between(l.threads, [&]() noexcept { std::fill(swept.begin(), swept.end(), 0); });
  std::barrier<> meet(l.threads);
  std::vector<std::thread> threads;
  for (int t = 0; t < l.threads; ++t)
    threads.emplace_back([&, t] {
      std::uint64_t rng = 0x9e3779b97f4a7c15ull * static_cast<std::uint64_t>(t + 1);
      for (int n = 0; n < passes; ++n) {
        between.arrive_and_wait();
        sweep(team, swept, meet, t, l.threads, skip, rng);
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
  int skip = 0;
  if (argc == 3 && std::strcmp(argv[1], "--skip") == 0 && argv[2][0] >= '1' && argv[2][0] <= '4' && argv[2][1] == 0)
    skip = argv[2][0] - '0';
  if (argc != 1 && skip == 0) {
    std::fprintf(stderr, "usage: %s [--skip 1|2|3|4]\n", argv[0]);
    return 2;
  }
  // Wide threads (many blocks each), an uneven split, narrow threads whose first blocks reach into the next
  // thread's, a team whose last threads hold no block, and a team smaller than the one before.
  const layout layouts[] = {{13, 40, 8, 2}, {13, 40, 8, 4}, {13, 40, 8, 7}, {16, 12, 8, 8},
                            {11, 14, 5, 6}, {6, 3, 8, 5},   {13, 40, 8, 3}};
  int passes = 0;
  for (const layout& l : layouts) {
    if (!run(l, 60, skip)) return 1;
    passes += 60;
  }
  std::printf("%d passes on %zu layouts: the same bits as the stages run alone\n", passes, std::size(layouts));
  return 0;
}
