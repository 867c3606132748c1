// Gauss-Seidel family: plain, over-relaxed, symmetric and grouped sweeps over the active cells.
//
// The cells are cut into contiguous blocks, one per thread the run asks for. A block's cells that touch a
// block swept later (a higher block in a forward sweep, a lower one in a backward sweep) are deferred to
// the end of the block's sweep, after a barrier; they then read the new values of that later block. So
// every sweep is a Gauss-Seidel sweep in one fixed cell order (only a cell touching two blocks' deferred
// cells reads the other's value from before the sweep), the sweeps are race-free, the results repeat
// exactly for a given block count whatever team sweeps the blocks, and SOR keeps the convergence of a
// consistent ordering (reading all neighbours in other blocks from before the sweep diverges at the
// default relaxation of 1.8). With one block every sweep is the plain sequential sweep in cell order.
#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "geospatial/geo_def.h"
#include "solvers/solv_lib.h"
#include "utilities/zefrin_omp.h"

namespace zefrin {

namespace {

// Block [lo, hi] of the iterations first..last that a static schedule gives thread t of nt.
void static_block(int first, int last, int t, int nt, int& lo, int& hi) {
  const int n = last - first + 1;
  if (n <= 0) {
    lo = first;
    hi = first - 1;
    return;
  }
  const int q = n / nt;
  const int r = n % nt;
  lo = first + t * q + std::min(t, r);
  hi = lo + q + (t < r ? 1 : 0) - 1;
}

enum class sweep_kind { plain, symmetric, grouped };

// Runs npasses passes (a pass is one sweep, or a forward and a backward sweep for the symmetric kind).
// omega_of(pass) gives the relaxation factor of a pass; with sor false the Gauss-Seidel update is used.
template <class OmegaOf>
void gs_run(int npasses, sweep_kind kind, bool sor, OmegaOf omega_of, const array2<float>& acoef,
            const array1<float>& ap, const array1<float>& su, array1<float>& phi) {
  const int ncells = geo_def.ncells;
  if (npasses < 1 || ncells < 1) return;
  const bool symmetric = kind == sweep_kind::symmetric;
  // Per direction (0 forward, 1 backward): each cell's block and whether it is deferred; the deferred
  // cells' values at the start of the deferred phase.
  array1<int> blkf("gauss_seidel.blkf"), blkb("gauss_seidel.blkb");
  array1<char> deff("gauss_seidel.deff"), defb("gauss_seidel.defb");
  array1<float> snap("gauss_seidel.snap");
  blkf.allocate(ncells);
  deff.allocate(ncells);
  snap.allocate(ncells);
  if (symmetric) {
    blkb.allocate(ncells);
    defb.allocate(ncells);
  }
  const auto A = acoef.view();
  const auto c2c = geo_def.cell2cell.view();
  const auto ncface = geo_def.ncface.view();
  const auto vap = ap.view();
  const auto vsu = su.view();
  auto vphi = phi.view();
  auto vsnap = snap.view();
  std::array<view1<int>, 2> blk{blkf.view(), blkb.view()};
  std::array<view1<char>, 2> def{deff.view(), defb.view()};

  // The blocks: one per thread the run asks for, whatever team sweeps them. A thread sweeps blocks t,
  // t + nt, ... in turn; a block's results do not depend on which thread sweeps it or when (see above: its
  // undeferred cells read no cell another block changes in that phase, its deferred cells read the other
  // blocks' deferred cells from the snapshot), so the bits depend on the block count alone.
  const int nb = std::max(1, requested_thread_count());
  std::vector<std::array<int, 2>> blo(static_cast<std::size_t>(nb), {1, 1});
  std::vector<std::array<int, 2>> bhi(static_cast<std::size_t>(nb), {0, 0});
  for (int b = 0; b < nb; ++b) {
    std::array<int, 2>& lo = blo[static_cast<std::size_t>(b)];
    std::array<int, 2>& hi = bhi[static_cast<std::size_t>(b)];
    if (kind == sweep_kind::grouped) {
      const int m = ncells % 5;
      const int ngroups = (ncells - m) / 5;
      int glo = 1;
      int ghi = 0;
      static_block(1, ngroups, b, nb, glo, ghi);
      if (ghi >= glo) {
        lo[0] = m + 5 * (glo - 1) + 1;
        hi[0] = m + 5 * ghi;
      }
      // The leading ncells mod 5 cells go to the first block, ahead of its groups.
      if (b == 0) {
        lo[0] = 1;
        if (hi[0] < m) hi[0] = m;
      }
    } else {
      static_block(1, ncells, b, nb, lo[0], hi[0]);
    }
    if (symmetric) {
      // The descending range ncells..1 divided statically: the first block takes the highest cells.
      int a = 0;
      int c = -1;
      static_block(0, ncells - 1, b, nb, a, c);
      hi[1] = ncells - a;
      lo[1] = ncells - c;
    }
  }
  const int ndir = symmetric ? 2 : 1;

  ZEFRIN_OMP(omp parallel num_threads(std::min(nb, current_thread_count())))
  {
    int t = 0;
    int nt = 1;
#ifdef ZEFRIN_OPENMP
    t = omp_get_thread_num();
    nt = omp_get_num_threads();
#endif
    for (int b = t; b < nb; b += nt)
      for (int d = 0; d < ndir; ++d)
        for (int i = blo[static_cast<std::size_t>(b)][d]; i <= bhi[static_cast<std::size_t>(b)][d]; ++i)
          blk[d](i) = b;
    ZEFRIN_OMP(omp barrier)
    // A cell is deferred when a neighbour belongs to a block swept after its own.
    for (int b = t; b < nb; b += nt)
      for (int d = 0; d < ndir; ++d)
        for (int i = blo[static_cast<std::size_t>(b)][d]; i <= bhi[static_cast<std::size_t>(b)][d]; ++i) {
          char later = 0;
          for (int k = 1; k <= ncface(i); ++k) {
            const int j = c2c(k, i);
            if (j >= 1 && j <= ncells && blk[d](j) > b) later = 1;
          }
          def[d](i) = later;
        }
    ZEFRIN_OMP(omp barrier)

    auto update = [&](int i, float w, float onemw, bool deferred_phase, int d, int b) {
      float s = 0.0f;
      const int nf = ncface(i);
      for (int k = 1; k <= nf; ++k) {
        const int j = c2c(k, i);
        float v = vphi(j);
        if (deferred_phase && j <= ncells && def[d](j) && blk[d](j) != b) v = vsnap(j);
        s += A(k, i) * v;
      }
      const float g = s + vsu(i);
      if (sor)
        vphi(i) = g * w / vap(i) + vphi(i) * onemw;
      else
        vphi(i) = g / vap(i);
    };
    auto sweep = [&](int d, float w, float onemw) {
      const int step = d == 0 ? 1 : -1;
      for (int b = t; b < nb; b += nt) {
        const int lo = blo[static_cast<std::size_t>(b)][d], hi = bhi[static_cast<std::size_t>(b)][d];
        const int first = d == 0 ? lo : hi;
        for (int c = 0, i = first; c < hi - lo + 1; ++c, i += step)
          if (!def[d](i)) update(i, w, onemw, false, d, b);
      }
      if (nb > 1) {
        ZEFRIN_OMP(omp barrier)
        for (int b = t; b < nb; b += nt)
          for (int i = blo[static_cast<std::size_t>(b)][d]; i <= bhi[static_cast<std::size_t>(b)][d]; ++i)
            if (def[d](i)) vsnap(i) = vphi(i);
        ZEFRIN_OMP(omp barrier)
        for (int b = t; b < nb; b += nt) {
          const int lo = blo[static_cast<std::size_t>(b)][d], hi = bhi[static_cast<std::size_t>(b)][d];
          const int first = d == 0 ? lo : hi;
          for (int c = 0, i = first; c < hi - lo + 1; ++c, i += step)
            if (def[d](i)) update(i, w, onemw, true, d, b);
        }
      }
      ZEFRIN_OMP(omp barrier)
    };

    for (int pass = 0; pass < npasses; ++pass) {
      const float w = omega_of(pass);
      const float onemw = 1.0f - w;
      sweep(0, w, onemw);
      if (symmetric) sweep(1, w, onemw);
    }
  }
}

}  // namespace

void gauss_seidel(const int& nit, const array2<float>& acoef, const array1<float>& ap, const array1<float>& su,
                  array1<float>& phi) {
  gs_run(nit, sweep_kind::plain, false, [](int) { return 1.0f; }, acoef, ap, su, phi);
}

void gauss_seidel_sor(const int& nit, const float& wsor, const array2<float>& acoef, const array1<float>& ap,
                      const array1<float>& su, array1<float>& phi) {
  const float w = wsor;
  gs_run(nit, sweep_kind::plain, true, [w](int) { return w; }, acoef, ap, su, phi);
}

void solv_sgs(const int& nit, const array2<float>& acoef, const array1<float>& ap, const array1<float>& su,
              array1<float>& phi) {
  gs_run(nit / 2, sweep_kind::symmetric, false, [](int) { return 1.0f; }, acoef, ap, su, phi);
}

void solv_ssor(const int& nit, const float& wsor, const array2<float>& acoef, const array1<float>& ap,
               const array1<float>& su, array1<float>& phi) {
  const float w = wsor;
  gs_run(nit / 2, sweep_kind::symmetric, true, [w](int) { return w; }, acoef, ap, su, phi);
}

void solv_ssorac(const int& nit, const array2<float>& acoef, const array1<float>& ap, const array1<float>& su,
                 array1<float>& phi) {
  // The factor rises from 1 (a symmetric Gauss-Seidel pair) towards 1.8.
  gs_run(
      nit / 2, sweep_kind::symmetric, true,
      [](int k) { return 1.0f + 0.8f * std::tanh(0.3f * static_cast<float>(k)); }, acoef, ap, su, phi);
}

void solv_gs(const int& nit, const array2<float>& acoef, const array1<float>& ap, const array1<float>& su,
             array1<float>& phi) {
  gs_run(nit, sweep_kind::grouped, false, [](int) { return 1.0f; }, acoef, ap, su, phi);
}

void solv_sor(const int& nit, const float& wsor, const array2<float>& acoef, const array1<float>& ap,
              const array1<float>& su, array1<float>& phi) {
  const float w = wsor;
  gs_run(nit, sweep_kind::grouped, true, [w](int) { return w; }, acoef, ap, su, phi);
}

}  // namespace zefrin
