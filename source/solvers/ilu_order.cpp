// The grid-derived ordering of the ordered incomplete factors: parts by recursive coordinate bisection of
// the cell centres, the separator cells between them, and the matrix's compressed rows in the new order.
// Nothing here depends on the thread count.
#include <algorithm>
#include <numeric>
#include <vector>

#include "geospatial/geo_def.h"
#include "solvers/solv_lib.h"
#include "utilities/zefrin_omp.h"

namespace zefrin {

int ilu_order_parts(int n, int min_cells) {
  if (min_cells < 1 || n < 2 * min_cells) return 1;
  int parts = 1;
  while (parts < (1 << 20) && n / (2 * parts) >= min_cells) parts *= 2;
  return parts;
}

namespace {

// Cuts cells[lo, hi) in two halves along the longer extent of their centres, ties broken by the cell
// number so the cut is the same on every machine, until `parts` pieces are numbered first..first+parts-1.
void bisect(std::vector<int>& cells, int lo, int hi, int parts, int first, std::vector<int>& part) {
  if (parts == 1 || hi - lo < 2) {
    for (int k = lo; k < hi; ++k) part[static_cast<std::size_t>(cells[static_cast<std::size_t>(k)])] = first;
    return;
  }
  const auto& g = geo_def;
  float xmin = 1e30f, xmax = -1e30f, ymin = 1e30f, ymax = -1e30f;
  for (int k = lo; k < hi; ++k) {
    const int i = cells[static_cast<std::size_t>(k)];
    xmin = std::min(xmin, g.x(i));
    xmax = std::max(xmax, g.x(i));
    ymin = std::min(ymin, g.y(i));
    ymax = std::max(ymax, g.y(i));
  }
  const bool alongx = xmax - xmin >= ymax - ymin;
  const auto less = [&](int a, int b) {
    const float ca = alongx ? g.x(a) : g.y(a);
    const float cb = alongx ? g.x(b) : g.y(b);
    return ca < cb || (ca == cb && a < b);
  };
  const int mid = lo + (hi - lo) / 2;
  std::nth_element(cells.begin() + lo, cells.begin() + mid, cells.begin() + hi, less);
  bisect(cells, lo, mid, parts / 2, first, part);
  bisect(cells, mid, hi, parts / 2, first + parts / 2, part);
}

}  // namespace

void ilu_order_make() {
  auto& s = solv_def;
  const auto& g = geo_def;
  const int n = g.ncells;
  const int np = ilu_order_parts(n, s.ilu_order_cells);
  ensure_csr_columns();

  // Parts, numbered 1..np.
  std::vector<int> part(static_cast<std::size_t>(n) + 1, 1);
  {
    std::vector<int> cells(static_cast<std::size_t>(n));
    std::iota(cells.begin(), cells.end(), 1);
    bisect(cells, 0, n, np, 1, part);
  }
  // A face between two parts makes the cell of the later part a separator cell, so interiors of
  // different parts never meet.
  std::vector<char> sep(static_cast<std::size_t>(n) + 1, 0);
  for (int i = 1; i <= n; ++i) {
    for (int k = 1; k <= g.ncface(i); ++k) {
      const int j = g.cell2cell(k, i);
      if (j < 1 || j > n || j == i) continue;
      const int pi = part[static_cast<std::size_t>(i)], pj = part[static_cast<std::size_t>(j)];
      if (pi > pj) sep[static_cast<std::size_t>(i)] = 1;
      if (pj > pi) sep[static_cast<std::size_t>(j)] = 1;
    }
  }

  // New numbers: each part's interior in cell order, part by part, then the separator in cell order.
  s.ord_perm.allocate(std::max(n, 1));
  s.ord_inv.allocate(std::max(n, 1));
  s.ord_start.allocate(np + 2);
  std::vector<int> count(static_cast<std::size_t>(np) + 2, 0);
  for (int i = 1; i <= n; ++i) {
    const int p = sep[static_cast<std::size_t>(i)] ? np + 1 : part[static_cast<std::size_t>(i)];
    ++count[static_cast<std::size_t>(p)];
  }
  s.ord_start(1) = 1;
  for (int p = 1; p <= np + 1; ++p) s.ord_start(p + 1) = s.ord_start(p) + count[static_cast<std::size_t>(p)];
  std::vector<int> next(static_cast<std::size_t>(np) + 2);
  for (int p = 1; p <= np + 1; ++p) next[static_cast<std::size_t>(p)] = s.ord_start(p);
  for (int i = 1; i <= n; ++i) {
    const int p = sep[static_cast<std::size_t>(i)] ? np + 1 : part[static_cast<std::size_t>(i)];
    const int k = next[static_cast<std::size_t>(p)]++;
    s.ord_perm(k) = i;
    s.ord_inv(i) = k;
  }
  const int s0 = s.ord_start(np + 1);
  const int nsep = n + 1 - s0;
  int maxlocal = 1;
  for (int p = 1; p <= np; ++p) maxlocal = std::max(maxlocal, s.ord_start(p + 1) - s.ord_start(p) + nsep);
  s.ord_maxlocal = maxlocal;

  // The reordered rows. Interior columns in the part's own space: its interior 1..m, the separator m+1...
  const int nnz = n > 0 ? s.csr_ia(n + 1) - 1 : 0;
  s.ord_ia.allocate(n + 1);
  s.ord_ja.allocate(std::max(nnz, 1));
  s.ord_t.allocate(std::max(n, 1));
  int m = 0;
  s.ord_ia(1) = 1;
  for (int p = 1; p <= np + 1; ++p) {
    const int lo = s.ord_start(p), hi = s.ord_start(p + 1) - 1;
    const int len = hi - lo + 1;
    for (int r = lo; r <= hi; ++r) {
      const int i = s.ord_perm(r);
      for (int q = s.csr_ia(i); q < s.csr_ia(i + 1); ++q) {
        const int c = s.ord_inv(s.csr_ja(q));
        ++m;
        if (p > np)
          s.ord_ja(m) = c;
        else
          s.ord_ja(m) = c >= s0 ? len + (c - s0 + 1) : c - lo + 1;
      }
      s.ord_ia(r + 1) = m + 1;
    }
  }
  s.ord_nparts = np;
  s.ord_n = n;
  // The ordered factors read the reordered rows only: the compressed rows keep their entry positions and
  // row starts (the coefficients are copied through them), not their columns (made again if another form
  // of the factors asks for them).
  if (np > 1) {
    s.csr_ja.deallocate();
    s.csr_diag.deallocate();
  }
  // Per-thread work spaces are made by the factorisation, sized to maxlocal.
  s.ord_seg.clear();
  s.ord_w.clear();
  s.ord_jw.clear();
  s.ord_ip.clear();
  s.ord_rows.clear();
  s.ord_sep_rows.deallocate();
}

}  // namespace zefrin
