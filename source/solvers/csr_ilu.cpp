// Compressed-row layout of the cell system, the copy of the coefficients into it, and the incomplete LU
// factorisations that precondition the Krylov solvers.
//
// Row i holds its lower active neighbours in increasing cell order, the diagonal, then its upper active
// neighbours; faces to ghost cells make no entry (their values belong to the right-hand side).
// ILUTP is the threshold factorisation with a fill limit per row and column pivoting of
// Y. Saad, Iterative Methods for Sparse Linear Systems, 2nd ed. (2003), section 10.4.4.
// On a large grid it is applied per block of consecutive cells (a block-Jacobi preconditioner): the
// blocks are factorised and their triangular systems solved in parallel, one block per thread at a
// time, and since their number depends on the grid only, every thread count gives the same factors and
// the same solution bits.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <stdexcept>
#include <utility>
#include <vector>

#include "geospatial/geo_def.h"
#include "solvers/solv_lib.h"
#include "utilities/zefrin_omp.h"

namespace zefrin {

namespace {

// Factor storage for a fill limit p: n+1 leading positions, then at most p multipliers and p-1 upper
// entries per row.
long long lu_capacity(int n, int p) {
  const long long pp = std::max(p, 1);
  return static_cast<long long>(n) + 1 + static_cast<long long>(n) * (2 * pp - 1);
}

void ensure_lu_capacity(long long need) {
  auto& s = solv_def;
  if (!s.lu_a.allocated() || s.lu_a.size() < need) {
    s.lu_a.allocate(static_cast<int>(need));
    s.lu_ja.allocate(static_cast<int>(need));
  }
}

// Fills row i of csr_a: the diagonal and, per face to an active neighbour, minus its coefficient.
// Faces leading to the same neighbour add up in one entry.
// csr(p) is the entry at position p of the row's compressed-row layout.
template <class Dest>
inline void fill_row(int i, int ncells, view2<const float> A, view2<const int> c2c, view1<const int> ncface,
                     view2<const int> pos, view1<const float> ap, const Dest& csr) {
  const int nf = ncface(i);
  for (int k = 1; k <= nf; ++k)
    if (c2c(k, i) <= ncells) csr(pos(i, k)) = 0.0f;
  for (int k = 1; k <= nf; ++k)
    if (c2c(k, i) <= ncells) csr(pos(i, k)) -= A(k, i);
  csr(pos(i, 0)) = ap(i);
}

// A row's entries of the compressed-row layout stored elsewhere: position p at d[off + p - 1].
struct shifted_row {
  float* d;
  int off;
  float& operator()(int p) const { return d[off + p - 1]; }
};

// The coefficients ilutp_coef hands to the ordered factorisation for the length of one call.
struct coef_rows {
  const array2<float>* acoef = nullptr;
  const array1<float>* ap = nullptr;
};
coef_rows coef_source;

}  // namespace

void solv_alloc_csr() {
  auto& s = solv_def;
  const int n = std::max(geo_def.ncells, 0);
  const int nf = geo_def.nmaxfaces;
  const int nnz = (nf + 1) * n;
  if (nf > std::numeric_limits<std::uint8_t>::max())
    throw std::length_error("compressed rows: more than 255 faces in a cell");
  // The ordered factorisation of a large grid reads the coefficients themselves (ilutp_coef): the values
  // of the compressed rows are made only when something copies into them.
  if (ilu_order_parts(n, s.ilu_order_cells) > 1)
    s.csr_a.deallocate();
  else
    s.csr_a.allocate(nnz);
  s.csr_ia.allocate(n + 1);
  s.csr_ja.allocate(nnz);
  s.csr_diag.allocate(n);
  s.csr_pos.allocate(n, bounds(0, nf));
  s.lu_a.deallocate();
  ensure_lu_capacity(lu_capacity(n, s.ilu_fill));
  s.lu_ustart.allocate(n);
  s.lu_iperm.allocate(2 * n);
  for (int k = 1; k <= n; ++k) {
    s.lu_iperm(k) = k;
    s.lu_iperm(n + k) = k;
  }
  s.lu_permuted = false;
  s.ilu_iperm_spare.deallocate();
  s.ilu_w.allocate(n + 1);
  s.ilu_jw.allocate(2 * n);
  s.lu_work.deallocate();  // made by the factorisations that need it (the ordered ones do not)
}

void indexm() {
  auto& s = solv_def;
  s.ord_n = 0;  // the ordered factors' rows follow these: made again on their next use
  const int n = geo_def.ncells;
  s.lowerface.allocate(std::max(n, 0), geo_def.nmaxfaces);
  s.upperface.allocate(std::max(n, 0), geo_def.nmaxfaces);
  s.nupper.allocate(std::max(n, 0));
  s.nlower.allocate(std::max(n, 0));
  const auto c2c = geo_def.cell2cell.view();
  const auto ncface = geo_def.ncface.view();
  s.csr_ia(1) = 1;
  int m = 0;
  for (int i = 1; i <= n; ++i) {
    const int nf = ncface(i);
    // Lower neighbours, smallest first; a face whose neighbour is already listed is not listed again.
    int last = 0;
    int nl = 0;
    for (;;) {
      int best = 0;
      int bestj = i;
      for (int k = 1; k <= nf; ++k) {
        const int j = c2c(k, i);
        if (j > last && j < bestj) {
          best = k;
          bestj = j;
        }
      }
      if (best == 0) break;
      s.lowerface(i, ++nl) = static_cast<std::uint8_t>(best);
      last = bestj;
      s.csr_ja(++m) = bestj;
    }
    s.nlower(i) = static_cast<std::uint8_t>(nl);
    s.csr_ja(++m) = i;
    last = 0;
    int nu = 0;
    for (;;) {
      int best = 0;
      int bestj = n + 1;
      for (int k = 1; k <= nf; ++k) {
        const int j = c2c(k, i);
        if (j > last && j > i && j < bestj) {
          best = k;
          bestj = j;
        }
      }
      if (best == 0) break;
      s.upperface(i, ++nu) = static_cast<std::uint8_t>(best);
      last = bestj;
      s.csr_ja(++m) = bestj;
    }
    s.nupper(i) = static_cast<std::uint8_t>(nu);
    s.csr_ia(i + 1) = m + 1;
  }
  diagonal_pointer_cr();
  matrix_pointer_cr();
  // The faces in order served only to lay out the entry positions.
  s.lowerface.deallocate();
  s.upperface.deallocate();
  s.nlower.deallocate();
  s.nupper.deallocate();
}

void diagonal_pointer_cr() {
  auto& s = solv_def;
  const int n = geo_def.ncells;
  // Columns let go by the ordering are made again, and with them the diagonal positions.
  if (!s.csr_ja.allocated()) {
    ensure_csr_columns();
    return;
  }
  if (!s.csr_diag.allocated() || s.csr_diag.size() != std::max(n, 0)) s.csr_diag.allocate(std::max(n, 0));
  for (int i = 1; i <= n; ++i) s.csr_diag(i) = -1;
  for (int i = 1; i <= n; ++i)
    for (int p = s.csr_ia(i); p < s.csr_ia(i + 1); ++p)
      if (s.csr_ja(p) == i) s.csr_diag(i) = p;
}

void ensure_csr_columns() {
  auto& s = solv_def;
  if (s.csr_ja.allocated()) return;
  const int n = std::max(geo_def.ncells, 0);
  const auto c2c = geo_def.cell2cell.view();
  const auto ncface = geo_def.ncface.view();
  s.csr_ja.allocate((geo_def.nmaxfaces + 1) * n);
  // Every face to an active neighbour has its entry's position (faces to one neighbour share it).
  for (int i = 1; i <= n; ++i) {
    for (int k = 1; k <= ncface(i); ++k) {
      const int j = c2c(k, i);
      if (j < 1 || j > n || j == i || s.csr_pos(i, k) == 0) continue;
      s.csr_ja(s.csr_pos(i, k)) = j;
    }
    s.csr_ja(s.csr_pos(i, 0)) = i;
  }
  diagonal_pointer_cr();
}

void matrix_pointer_cr() {
  auto& s = solv_def;
  const int n = geo_def.ncells;
  const auto c2c = geo_def.cell2cell.view();
  const auto ncface = geo_def.ncface.view();
  int p = 0;
  for (int i = 1; i <= n; ++i) {
    const int nl = s.nlower(i);
    const int nu = s.nupper(i);
    for (int k = 0; k <= geo_def.nmaxfaces; ++k) s.csr_pos(i, k) = 0;
    for (int j = 1; j <= nl; ++j) s.csr_pos(i, s.lowerface(i, j)) = p + j;
    s.csr_pos(i, 0) = p + nl + 1;
    for (int j = 1; j <= nu; ++j) s.csr_pos(i, s.upperface(i, j)) = p + nl + 1 + j;
    // A second face to an already listed neighbour shares that neighbour's entry.
    const int nf = ncface(i);
    for (int k = 1; k <= nf; ++k) {
      const int j = c2c(k, i);
      if (j < 1 || j > n || j == i || s.csr_pos(i, k) != 0) continue;
      for (int kk = 1; kk <= nf; ++kk)
        if (kk != k && c2c(kk, i) == j && s.csr_pos(i, kk) != 0) {
          s.csr_pos(i, k) = s.csr_pos(i, kk);
          break;
        }
    }
    p += nl + 1 + nu;
  }
}

namespace {

// Room for the values of the compressed rows, made at the first copy into them.
void ensure_csr_values() {
  auto& s = solv_def;
  const int nnz = (geo_def.nmaxfaces + 1) * std::max(geo_def.ncells, 0);
  if (!s.csr_a.allocated() || s.csr_a.size() != nnz) s.csr_a.allocate(nnz);
}

}  // namespace

void coef2csr(const array2<float>& acoef, const array1<float>& ap) {
  ensure_csr_values();
  const int n = geo_def.ncells;
  const auto A = acoef.view();
  const auto c2c = geo_def.cell2cell.view();
  const auto ncface = geo_def.ncface.view();
  const auto pos = std::as_const(solv_def.csr_pos).view();
  const auto vap = ap.view();
  auto csr = solv_def.csr_a.view();
  ZEFRIN_OMP(omp parallel for schedule(static) num_threads(loop_threads(n)))
  for (int i = 1; i <= n; ++i) fill_row(i, n, A, c2c, ncface, pos, vap, csr);
}

void ilu_cr(const array2<float>& acoef, const array1<float>& ap) {
  ensure_csr_values();
  const int n = geo_def.ncells;
  const auto A = acoef.view();
  const auto c2c = geo_def.cell2cell.view();
  const auto ncface = geo_def.ncface.view();
  const auto pos = std::as_const(solv_def.csr_pos).view();
  const auto vap = ap.view();
  auto csr = solv_def.csr_a.view();
  for (int i = 1; i <= n; ++i) fill_row(i, n, A, c2c, ncface, pos, vap, csr);
}

void qsplit(array1<float>& a, array1<int>& ind, int first, int n, int ncut) {
  if (ncut < 1 || ncut > n) return;
  // Local 1-based positions j map to first + j - 1 (the range checked once, not at every step).
  float* const pa = &a(first);
  int* const pi = &ind(first);
  (void)a(first + n - 1);
  (void)ind(first + n - 1);
  auto A = [pa](int j) -> float& { return pa[j - 1]; };
  auto I = [pi](int j) -> int& { return pi[j - 1]; };
  int lo = 1;
  int hi = n;
  for (;;) {
    int mid = lo;
    const float key = std::fabs(A(lo));
    for (int j = lo + 1; j <= hi; ++j) {
      if (std::fabs(A(j)) > key) {
        ++mid;
        std::swap(A(mid), A(j));
        std::swap(I(mid), I(j));
      }
    }
    std::swap(A(mid), A(lo));
    std::swap(I(mid), I(lo));
    if (mid == ncut) return;
    if (mid > ncut)
      hi = mid - 1;
    else
      lo = mid + 1;
  }
}

namespace {

// Where one range of rows puts its factors: entries (values, columns) from position `first` of oa/oja;
// the reciprocal pivot of row r in piv(r); the first L entry of row r in rowstart(r) (for r after the
// first row of the range only up to the range's last row, so ranges never write each other's starts);
// the first U entry in ustart(r).
struct ilu_sink {
  view1<float> oa;
  view1<int> oja;
  view1<float> piv;
  view1<int> rowstart;
  view1<int> ustart;
  // When given, the position after row r's last entry in uend(r): ranges may then leave gaps between
  // them, and a row's end is read there rather than at the next row's start.
  view1<int> uend{};
  // When above 0, the first position the range may not write: a row that might not fit stops the range.
  long long cap_end = 0;
};

// The matrix a factorisation reads (compressed rows, entry positions absolute) and its work space:
// values and columns (w, jw, with column markers at jw(n + col)) and the column permutation (ip(k): the
// column at position k; ip(n + col): the position of column col).
struct ilu_rows {
  view1<const float> a;
  view1<const int> ja;
  view1<const int> ia;
};
struct ilu_space {
  array1<float>* w;
  array1<int>* jw;
  view1<int> ip;
};

// Where the rows' columns may lie and how they are handled: entries outside clo..chi are left out; L
// values of a row sit at l0+1..; pivoting may move a column only to a position up to pivot_hi; with
// map_columns the factor columns are left in the final (pivoted) numbering, else in the original one.
struct ilu_window {
  int clo;
  int chi;
  int l0;
  int pivot_hi;
  bool map_columns;
  int fill = 0;  // entries kept per row and side; 0: ilu_fill
};

// ILUTP of the rows lo..hi of `m` over the columns of `win`. The work arrays are indexed so that disjoint
// ranges with columns lo..hi touch disjoint positions (the L part of a row at lo.., its diagonal and U
// part at r..hi, column markers and the permutation at lo..hi and n+lo..n+hi), so such ranges can be
// factorised at the same time. Returns the position after the last entry, or, when the entries would pass
// out.cap_end, minus one minus the number of rows made.
int ilutp_range(int n, int lo, int hi, int first, const ilu_sink& out, const ilu_rows& m, const ilu_space& sp,
                const ilu_window& win) {
  const auto& s = solv_def;
  const int p = win.fill > 0 ? win.fill : s.ilu_fill;
  const float droptol = s.ilu_droptol;
  const float permtol = s.ilu_permtol;
  const int clo = win.clo;
  const int chi = win.chi;
  // Every array as its storage, element i at [i - 1]: the row loops below run on the factorisation's
  // hot path, where the views' index arithmetic cost as much as the arithmetic of the rows.
  float* const w = cells_of(sp.w->view());
  int* const jw = cells_of(sp.jw->view());
  int* const jwn = jw + n;  // column markers: jwn[col - 1] is jw(n + col)
  int* const ip = cells_of(sp.ip);
  int* const ipn = ip + n;  // ipn[col - 1] is iperm(n + col)
  const float* const ca = cells_of(m.a);
  const int* const cja = cells_of(m.ja);
  const int* const cia = cells_of(m.ia);
  float* const oa = cells_of(out.oa);
  int* const oja = cells_of(out.oja);
  float* const opiv = cells_of(out.piv);
  int* const oust = cells_of(out.ustart);
  int* const orow = cells_of(out.rowstart);
  const bool have_uend = out.uend.data() != nullptr;
  int* const ouend = have_uend ? cells_of(out.uend) : nullptr;
  float* const wl = w + win.l0;  // L entries of a row: wl[0..lenl-1], columns jl[0..lenl-1]
  int* const jl = jw + win.l0;

  for (int j = clo; j <= chi; ++j) jwn[j - 1] = 0;
  for (int j = lo; j <= chi; ++j) {
    ip[j - 1] = j;
    ipn[j - 1] = j;
  }
  // While no pivot has moved a column the permutation is the identity over the window and is not read;
  // a range that starts after the window's first column reads the positions its predecessors pivoted.
  bool ident = lo == clo;
  int u0 = first;
  orow[lo - 1] = u0;

  // The unpacking of row r and its elimination with the earlier rows, smallest column first; with Ident
  // the columns are read as they are stored. Returns the number of multipliers kept.
  int lenl = 0;
  int lenu = 1;
  const auto unpack_eliminate = [&]<bool Ident>(int r, int k1, int k2) __attribute__((always_inline)) {
    const auto pos = [&](int c) __attribute__((always_inline)) { return Ident ? c : ipn[c - 1]; };
    lenl = 0;
    lenu = 1;
    jw[r - 1] = r;
    w[r - 1] = 0.0f;
    jwn[r - 1] = r;
    // The diagonal at r, the U part at r+1..r+lenu-1 (1-based positions of w and jw).
    for (int k = k1; k <= k2; ++k) {
      const int c0 = cja[k - 1];
      if (c0 < clo || c0 > chi) continue;
      const int col = pos(c0);
      const float t = ca[k - 1];
      if (col < r) {
        jl[lenl] = col;
        wl[lenl] = t;
        ++lenl;
        jwn[col - 1] = win.l0 + lenl;
      } else if (col == r) {
        w[r - 1] = t;
      } else {
        const int jpos = r + lenu;  // 1-based
        ++lenu;
        jw[jpos - 1] = col;
        w[jpos - 1] = t;
        jwn[col - 1] = jpos;
      }
    }
    int nm = 0;
    for (int jj = 0; jj < lenl; ++jj) {
      int jrow = jl[jj];
      int kmin = jj;
      for (int j = jj + 1; j < lenl; ++j)
        if (jl[j] < jrow) {
          jrow = jl[j];
          kmin = j;
        }
      if (kmin != jj) {
        const int j = jl[jj];
        jl[jj] = jrow;
        jl[kmin] = j;
        jwn[jrow - 1] = win.l0 + jj + 1;
        jwn[j - 1] = win.l0 + kmin + 1;
        std::swap(wl[jj], wl[kmin]);
      }
      jwn[jrow - 1] = 0;
      const float f = wl[jj] * opiv[jrow - 1];
      if (std::fabs(f) <= droptol) continue;
      const int kend = have_uend ? ouend[jrow - 1] : (jrow < hi) ? orow[jrow] : u0;
      for (int k = oust[jrow - 1]; k < kend; ++k) {
        const float sv = f * oa[k - 1];
        const int col = pos(oja[k - 1]);
        const int e = jwn[col - 1];
        if (e != 0) {
          w[e - 1] = w[e - 1] - sv;
        } else if (col >= r) {
          const int i = r + lenu;
          ++lenu;
          jw[i - 1] = col;
          jwn[col - 1] = i;
          w[i - 1] = -sv;
        } else {
          jl[lenl] = col;
          wl[lenl] = -sv;
          ++lenl;
          jwn[col - 1] = win.l0 + lenl;
        }
      }
      wl[nm] = f;
      jl[nm] = jrow;
      ++nm;
    }
    return nm;
  };

  for (int r = lo; r <= hi; ++r) {
    const int k1 = cia[r - 1];
    const int k2 = cia[r] - 1;
    float tnorm = 0.0f;
    for (int k = k1; k <= k2; ++k) tnorm += std::fabs(ca[k - 1]);
    tnorm = tnorm / static_cast<float>(k2 - k1 + 1);

    const int nm = ident ? unpack_eliminate.template operator()<true>(r, k1, k2)
                         : unpack_eliminate.template operator()<false>(r, k1, k2);
    for (int k = 1; k <= lenu; ++k) jwn[jw[r + k - 2] - 1] = 0;

    // L part: keep the p largest multipliers.
    lenl = nm;
    int len = std::min(lenl, p);
    // The row keeps len multipliers and at most p - 1 upper entries.
    if (out.cap_end > 0 && static_cast<long long>(u0) + len + p - 1 > out.cap_end) return -(r - lo) - 1;
    qsplit(*sp.w, *sp.jw, win.l0 + 1, lenl, len);
    for (int k = 0; k < len; ++k) {
      oa[u0 - 1] = wl[k];
      oja[u0 - 1] = ip[jl[k] - 1];
      ++u0;
    }
    oust[r - 1] = u0;

    // U part: drop small entries, keep the p-1 largest.
    float* const wu = w + r;  // wu[0..]: positions r+1.. (1-based)
    int* const ju = jw + r;
    int kept = 0;
    const float utol = droptol * tnorm;
    for (int k = 0; k < lenu - 1; ++k) {
      if (std::fabs(wu[k]) > utol) {
        wu[kept] = wu[k];
        ju[kept] = ju[k];
        ++kept;
      }
    }
    lenu = kept + 1;
    len = std::min(lenu, p);
    qsplit(*sp.w, *sp.jw, r + 1, lenu - 1, len);

    // Pivot: a kept U entry more than 1/permtol times the diagonal takes its place.
    int imax = r;
    float xmax = std::fabs(w[r - 1]);
    const float xmax0 = xmax;
    for (int k = r + 1; k <= r + len - 1; ++k) {
      const float t = std::fabs(w[k - 1]);
      if (t > xmax && t * permtol > xmax0 && jw[k - 1] <= win.pivot_hi) {
        imax = k;
        xmax = t;
      }
    }
    std::swap(w[r - 1], w[imax - 1]);
    const int jcol = jw[imax - 1];
    std::swap(ip[r - 1], ip[jcol - 1]);
    ipn[ip[r - 1] - 1] = r;
    ipn[ip[jcol - 1] - 1] = jcol;
    if (jcol != r) ident = false;

    for (int k = 0; k < len - 1; ++k) {
      oja[u0 - 1] = ip[ju[k] - 1];
      oa[u0 - 1] = wu[k];
      ++u0;
    }
    if (w[r - 1] == 0.0f) w[r - 1] = (droptol + 0.0001f) * tnorm;
    // A row of zeros leaves no pivot at all: a unit pivot keeps the preconditioner finite.
    if (w[r - 1] == 0.0f) w[r - 1] = 1.0f;
    opiv[r - 1] = static_cast<float>(1.0 / static_cast<double>(w[r - 1]));
    if (have_uend) ouend[r - 1] = u0;
    if (r < hi) orow[r] = u0;
  }

  // Factor columns in the final (pivoted) order. The matrix keeps its cell numbering: the permutation
  // is undone by lusol, so the next factorisation starts from the cell order again.
  if (win.map_columns)
    for (int k = first; k < u0; ++k) oja[k - 1] = ipn[oja[k - 1] - 1];
  return u0;
}

ilu_rows csr_rows() {
  const auto& s = solv_def;
  return {s.csr_a.view(), s.csr_ja.view(), s.csr_ia.view()};
}

ilu_space global_space() {
  auto& s = solv_def;
  return {&s.ilu_w, &s.ilu_jw, s.lu_iperm.view()};
}

bool range_permuted(int lo, int hi) {
  const auto ip = std::as_const(solv_def.lu_iperm).view();
  for (int k = lo; k <= hi; ++k)
    if (ip(k) != k) return true;
  return false;
}

// The blocks of consecutive cells: their count follows from the grid size alone, never from the threads.
void set_blocks(int n) {
  auto& s = solv_def;
  const int len = s.ilu_block_cells;
  const int nb = len > 0 ? std::max(1, (n + len - 1) / len) : 1;
  if (!s.ilu_blockstart.allocated() || s.ilu_blockstart.size() != nb + 1) s.ilu_blockstart.allocate(nb + 1);
  for (int b = 0; b <= nb; ++b)
    s.ilu_blockstart(b + 1) = 1 + static_cast<int>(static_cast<long long>(b) * n / nb);
  s.ilu_nblocks = nb;
}

// One store of factors per block (kept between calls while the count stays).
void block_stores(int nb) {
  auto& s = solv_def;
  if (static_cast<int>(s.ilu_blk_a.size()) == nb) return;
  s.ilu_blk_a.clear();
  s.ilu_blk_ja.clear();
  for (int b = 0; b < nb; ++b) {
    s.ilu_blk_a.emplace_back("solv_def.ilu_blk_a");
    s.ilu_blk_ja.emplace_back("solv_def.ilu_blk_ja");
  }
}

// Lays the blocks' stores (ilu_blk_a, ilu_blk_ja; used(b) entries of block b, rows start(b)..start(b+1)-1)
// end to end in lu_a and lu_ja from position n + 2, shifting the blocks' row starts by their place.
// Returns the position after the last block.
int lay_end_to_end(int n, int nb, view1<const int> start, const std::vector<int>& used) {
  auto& s = solv_def;
  std::vector<int> base(static_cast<std::size_t>(nb) + 1, n + 2);
  for (int b = 1; b <= nb; ++b)
    base[static_cast<std::size_t>(b)] = base[static_cast<std::size_t>(b - 1)] + used[static_cast<std::size_t>(b)];
  auto la = s.lu_a.view();
  auto lja = s.lu_ja.view();
  auto ust = s.lu_ustart.view();
  task_loop(nb, [&](int b) {
    const auto ba = std::as_const(s.ilu_blk_a[static_cast<std::size_t>(b - 1)]).view();
    const auto bja = std::as_const(s.ilu_blk_ja[static_cast<std::size_t>(b - 1)]).view();
    const int shift = base[static_cast<std::size_t>(b - 1)] - 1;
    for (int k = 1; k <= used[static_cast<std::size_t>(b)]; ++k) {
      la(shift + k) = ba(k);
      lja(shift + k) = bja(k);
    }
    for (int r = start(b); r < start(b + 1); ++r) {
      lja(r) += shift;
      ust(r) += shift;
    }
  });
  return base[static_cast<std::size_t>(nb)];
}

// Entries lo..lo+len-1 of v, numbered 1..len (len > 0).
template <class T>
view1<T> sub_view(view1<T> v, int lo, int len) {
  arrays_detail::layout<1> lay;
  lay.set({bounds(1, len)});
  return view1<T>(&v(lo), lay, nullptr);
}

int thread_number() {
#ifdef ZEFRIN_OPENMP
  return omp_get_thread_num();
#else
  return 0;
#endif
}

// Fill of a separator row against the other rows'.
constexpr int sep_fill_factor = 3;

// The ordered factors (see solv_def.ilu_order_cells): the parts' interiors side by side, each in its own
// index space (its interior, then the separator columns, which it never pivots onto), then the separator
// rows one after another over everything factorised before them.
void ilutp_ordered(int n) {
  auto& s = solv_def;
  if (s.ord_n != n || !s.ord_perm.allocated()) ilu_order_make();
  const int np = s.ord_nparts;
  const auto start = std::as_const(s.ord_start).view();
  const int s0 = start(np + 1);
  const int nsep = n + 1 - s0;
  // Each part takes its rows of the matrix in the new order as it comes to factorise them, into its
  // thread's buffer, while they are in its cache: from the coefficients when ilutp_coef gave them, else
  // from the compressed rows. The entry at position q of the reordered rows lo..hi goes to d[q - base],
  // base the position of row lo's first entry.
  const auto take_rows = [&, n](int lo, int hi, float* d, int base) {
    const auto oia = std::as_const(s.ord_ia).view();
    const auto cia = std::as_const(s.csr_ia).view();
    const auto perm = std::as_const(s.ord_perm).view();
    if (coef_source.acoef != nullptr) {
      const auto A = coef_source.acoef->view();
      const auto vap = coef_source.ap->view();
      const auto c2c = geo_def.cell2cell.view();
      const auto ncface = geo_def.ncface.view();
      const auto pos = std::as_const(s.csr_pos).view();
      for (int r = lo; r <= hi; ++r) {
        const int i = perm(r);
        fill_row(i, n, A, c2c, ncface, pos, vap, shifted_row{d, oia(r) - cia(i) - base + 1});
      }
    } else {
      const float* ca = s.csr_a.data();
      for (int r = lo; r <= hi; ++r) {
        const int i = perm(r);
        const int off = oia(r) - cia(i) - base;
        for (int q = cia(i); q < cia(i + 1); ++q) d[off + q] = ca[q - 1];
      }
    }
  };
  const auto ria = std::as_const(s.ord_ia).view();
  const auto row_entries = [&](int b) { return ria(start(b + 1)) - ria(start(b)); };
  // task_loop runs the parts on threads numbered below min(parts, threads).
  const int nthreads = std::min(current_thread_count(), np);
  if (static_cast<int>(s.ord_w.size()) < nthreads) {
    const int ml = s.ord_maxlocal;
    int most = 1;
    for (int b = 1; b <= np; ++b) most = std::max(most, row_entries(b));
    for (int t = static_cast<int>(s.ord_w.size()); t < nthreads; ++t) {
      s.ord_w.emplace_back("solv_def.ord_w");
      s.ord_jw.emplace_back("solv_def.ord_jw");
      s.ord_ip.emplace_back("solv_def.ord_ip");
      s.ord_rows.emplace_back("solv_def.ord_rows");
      s.ord_w.back().allocate(ml + 1);
      s.ord_jw.back().allocate(2 * ml);
      s.ord_ip.back().allocate(2 * ml);
      s.ord_rows.back().allocate(most);
    }
  }
  if (!s.ord_sep_rows.allocated() || s.ord_sep_rows.size() != std::max(row_entries(np + 1), 1))
    s.ord_sep_rows.allocate(std::max(row_entries(np + 1), 1));
  // The rows of a buffer as the factorisation reads them: entry positions base..base+count-1.
  const auto rows_view = [](array1<float>& buf, int base, int count) {
    arrays_detail::layout<1> lay;
    lay.set({bounds(base, base + std::max(count, 1) - 1)});
    return view1<const float>(buf.data(), lay, nullptr);
  };
  std::vector<char> permuted(static_cast<std::size_t>(np) + 1, 0);
  // The factors go straight into lu_a and lu_ja: after the n + 1 leading positions, a segment per part,
  // then one for the separator rows. A part writes its rows end to end in its own segment, so the parts
  // write side by side, and lu_uend steps over the gaps. A segment holds what its rows kept the last time
  // these factors were made, with an eighth to spare (at first two entries a row: a diagonally dominant
  // momentum system keeps about one); when one does not fit, it grows by what its rows made so far took, and the factorisation is
  // made again, which gives the same factors.
  const int p = std::max(s.ilu_fill, 1);
  const int psep = sep_fill_factor * p;
  const auto oja = std::as_const(s.ord_ja).view();
  const auto oia = std::as_const(s.ord_ia).view();
  auto& seg = s.ord_seg;
  const auto least = [&](int b) { return 2LL * (start(b + 1) - start(b)); };
  if (static_cast<int>(seg.size()) != np + 1) {
    seg.assign(static_cast<std::size_t>(np) + 1, 0);
    for (int b = 1; b <= np + 1; ++b) seg[static_cast<std::size_t>(b - 1)] = least(b);
  }
  std::vector<long long> seg_lo(static_cast<std::size_t>(np) + 3);
  // Rows a segment took before it was full, or -1 when it fitted.
  std::vector<int> made(static_cast<std::size_t>(np) + 2, -1);
  if (!s.lu_uend.allocated() || s.lu_uend.size() < n) s.lu_uend.allocate(n);
  auto ust = s.lu_ustart.view();
  auto uend = s.lu_uend.view();
  auto lip = s.lu_iperm.view();
  for (;;) {
    // A segment never needs more than room for the largest fill of every row.
    seg_lo[1] = n + 2;
    for (int b = 1; b <= np + 1; ++b) {
      const long long most = (2LL * (b <= np ? p : psep) - 1) * (start(b + 1) - start(b));
      auto& sb = seg[static_cast<std::size_t>(b - 1)];
      sb = std::min(std::max(sb, 1LL), std::max(most, 1LL));
      seg_lo[static_cast<std::size_t>(b) + 1] = seg_lo[static_cast<std::size_t>(b)] + sb;
    }
    const long long need = seg_lo[static_cast<std::size_t>(np) + 2];
    if (need > std::numeric_limits<int>::max()) throw std::length_error("incomplete factors too large");
    // Made anew when too small, or more than a sixteenth too large (a kept set holds its store between
    // factorisations, so the slack is memory of every kept set); made with a thirty-second to spare, so
    // the small growth of the next factorisations' segments fits (each new store is a zero fill of fresh
    // pages, a few per cent of a factorisation).
    if (!s.lu_a.allocated() || s.lu_a.size() < need || s.lu_a.size() > need + need / 16) {
      s.lu_a.deallocate();  // before the new one: the two are not needed at once
      s.lu_ja.deallocate();
      const long long room = std::min<long long>(need + need / 32, std::numeric_limits<int>::max());
      s.lu_a.allocate(static_cast<int>(room));
      s.lu_ja.allocate(static_cast<int>(room));
    }
    auto la = s.lu_a.view();
    auto lja = s.lu_ja.view();
    // Each part writes its own segment, its rows' pivots, starts and ends, and its own positions of the
    // permutation; the work space is its thread's.
    task_loop(np, [&](int b) {
      const int lo = start(b);
      const int len = start(b + 1) - lo;
      made[static_cast<std::size_t>(b)] = -1;
      if (len == 0) return;
      const int ml = len + nsep;
      const auto t = static_cast<std::size_t>(thread_number());
      const int base = oia(lo);
      take_rows(lo, lo + len - 1, s.ord_rows[t].data(), base);
      const int first = static_cast<int>(seg_lo[static_cast<std::size_t>(b)]);
      ilu_sink out{la, lja, sub_view(la, lo, len), sub_view(lja, lo, len), sub_view(ust, lo, len),
                   sub_view(uend, lo, len)};
      out.cap_end = seg_lo[static_cast<std::size_t>(b) + 1];
      const ilu_rows rows{rows_view(s.ord_rows[t], base, row_entries(b)), oja, sub_view(oia, lo, len + 1)};
      const ilu_space space{&s.ord_w[t], &s.ord_jw[t], s.ord_ip[t].view()};
      const int u = ilutp_range(ml, 1, len, first, out, rows, space, {1, ml, 0, len, false});
      if (u < 0) {
        made[static_cast<std::size_t>(b)] = -u - 1;
        return;
      }
      // Columns into the new numbering (still unpivoted); the part's pivots into the permutation.
      for (int k = first; k < u; ++k) {
        const int c = lja(k);
        lja(k) = c <= len ? lo + c - 1 : s0 + (c - len) - 1;
      }
      const auto ip = std::as_const(s.ord_ip[t]).view();
      char moved = 0;
      for (int q = 1; q <= len; ++q) {
        lip(lo + q - 1) = lo + ip(q) - 1;
        lip(n + lo + q - 1) = lo + ip(ml + q) - 1;
        if (ip(q) != q) moved = 1;
      }
      permuted[static_cast<std::size_t>(b)] = moved;
    });
    // The separator rows, in the new numbering, over the interiors' rows. Eliminating the interiors
    // first gives them long rows (the couplings between their cells through the interiors), so they keep
    // sep_fill_factor times the fill of the other rows: they are few.
    bool all = std::all_of(made.begin() + 1, made.begin() + np + 1, [](int m) { return m < 0; });
    if (all) {
      const int base = oia(s0);
      take_rows(s0, n, s.ord_sep_rows.data(), base);
      ilu_sink out{la, lja, la, lja, ust, uend};
      out.cap_end = need;
      const int u = ilutp_range(n, s0, n, static_cast<int>(seg_lo[static_cast<std::size_t>(np) + 1]), out,
                                {rows_view(s.ord_sep_rows, base, row_entries(np + 1)), oja, oia}, global_space(),
                                {1, n, 0, n, false, psep});
      made[static_cast<std::size_t>(np) + 1] = u >= 0 ? -1 : -u - 1;
      all = u >= 0;
    }
    if (all) break;
    // A segment that was full takes what its rows made so far used per row, for all its rows, with an
    // eighth to spare; at least twice what it had, and when not one row fitted, the first estimate too.
    for (int b = 1; b <= np + 1; ++b) {
      const int m = made[static_cast<std::size_t>(b)];
      if (m < 0) continue;
      auto& sb = seg[static_cast<std::size_t>(b - 1)];
      const long long len = start(b + 1) - start(b);
      const long long per = m > 0 ? (uend(start(b) + m - 1) - seg_lo[static_cast<std::size_t>(b)]) / m + 1 : 0;
      sb = std::max({2 * sb, per * len + per * len / 8, m > 0 ? 0 : least(b)});
    }
  }
  auto lja = s.lu_ja.view();
  // Every column in the final (pivoted) order; what each part kept sizes its next segment.
  task_loop(np + 1, [&](int b) {
    for (int i = start(b); i < start(b + 1); ++i)
      for (int k = lja(i); k < uend(i); ++k) lja(k) = lip(n + lja(k));
    const auto bb = static_cast<std::size_t>(b);
    const long long used = start(b + 1) > start(b) ? uend(start(b + 1) - 1) - seg_lo[bb] : 0;
    seg[bb - 1] = used + used / 8 + (start(b + 1) - start(b)) / 8 + 1;
  });
  lja(n + 1) = static_cast<int>(seg_lo[static_cast<std::size_t>(np) + 2]);

  s.lu_permuted = nsep > 0 && range_permuted(s0, n);
  for (int b = 1; b <= np; ++b) s.lu_permuted = s.lu_permuted || permuted[static_cast<std::size_t>(b)] != 0;
  s.lu_form = 1;
  s.ilu_nblocks = 1;
}

}  // namespace

namespace {

void ilutp_make(int n) {
  auto& s = solv_def;
  // A kept set of factors (see solve) starts without storage.
  if (!s.lu_ustart.allocated() || s.lu_ustart.size() < n) s.lu_ustart.allocate(std::max(n, 1));
  if (!s.lu_iperm.allocated() || s.lu_iperm.size() < 2 * n) s.lu_iperm.allocate(std::max(2 * n, 1));
  // A grid of one part has no separator: the whole matrix at once is the same factorisation.
  if (ilu_order_parts(n, s.ilu_order_cells) > 1) {
    ilutp_ordered(n);
    return;
  }
  ensure_csr_columns();
  ensure_lu_capacity(lu_capacity(n, s.ilu_fill));
  s.lu_form = 0;
  // The sweeps of these forms undo the pivoting through a work vector.
  if (!s.lu_work.allocated() || s.lu_work.size() < n) s.lu_work.allocate(std::max(n, 1));
  set_blocks(n);
  const int nb = s.ilu_nblocks;
  const auto blk = std::as_const(s.ilu_blockstart).view();
  if (nb == 1) {
    const ilu_sink out{s.lu_a.view(), s.lu_ja.view(), s.lu_a.view(), s.lu_ja.view(), s.lu_ustart.view()};
    s.lu_ja(n + 1) = ilutp_range(n, 1, n, n + 2, out, csr_rows(), global_space(), {1, n, 0, n, true});
    s.lu_permuted = range_permuted(1, n);
    return;
  }

  // Blocks of the factors are made apart, each into its own store with positions from 1, then laid
  // end to end in lu_a and lu_ja; rows' starts are shifted by the block's place.
  block_stores(nb);
  std::vector<int> used(static_cast<std::size_t>(nb) + 1, 0);
  std::vector<char> permuted(static_cast<std::size_t>(nb), 0);
  const int p = std::max(s.ilu_fill, 1);
  ZEFRIN_OMP(omp parallel for schedule(dynamic, 1))
  for (int b = 1; b <= nb; ++b) {
    const int lo = blk(b);
    const int hi = blk(b + 1) - 1;
    auto& ba = s.ilu_blk_a[static_cast<std::size_t>(b - 1)];
    auto& bja = s.ilu_blk_ja[static_cast<std::size_t>(b - 1)];
    const long long cap = static_cast<long long>(hi - lo + 1) * (2 * p - 1) + 1;
    if (!ba.allocated() || ba.size() < cap) {
      ba.allocate(static_cast<int>(cap));
      bja.allocate(static_cast<int>(cap));
    }
    const ilu_sink out{ba.view(), bja.view(), s.lu_a.view(), s.lu_ja.view(), s.lu_ustart.view()};
    used[static_cast<std::size_t>(b)] =
        ilutp_range(n, lo, hi, 1, out, csr_rows(), global_space(), {lo, hi, lo - 1, hi, true}) - 1;
    permuted[static_cast<std::size_t>(b - 1)] = range_permuted(lo, hi) ? 1 : 0;
  }
  s.lu_ja(n + 1) = lay_end_to_end(n, nb, blk, used);
  s.lu_permuted = std::find(permuted.begin(), permuted.end(), 1) != permuted.end();
}

}  // namespace

void ilutp(int n) {
  auto& s = solv_def;
  if ((!s.lu_iperm.allocated() || s.lu_iperm.size() < 2 * n) && s.ilu_iperm_spare.allocated() &&
      s.ilu_iperm_spare.size() >= 2 * n)
    std::swap(s.lu_iperm, s.ilu_iperm_spare);
  ilutp_make(n);
  // Factors whose pivots moved no column never read their permutation: they do not keep it, and the
  // next factorisation of any equation works in it.
  if (!s.lu_permuted) {
    std::swap(s.lu_iperm, s.ilu_iperm_spare);
    s.lu_iperm.deallocate();
  }
}

void ilutp_coef(int n, const array2<float>& acoef, const array1<float>& ap) {
  if (ilu_order_parts(n, solv_def.ilu_order_cells) <= 1) {
    coef2csr(acoef, ap);
    ilutp(n);
    return;
  }
  // The ordered factorisation takes each row from the coefficients itself, part by part.
  struct hand_over {
    hand_over(const array2<float>& a, const array1<float>& p) { coef_source = {&a, &p}; }
    ~hand_over() { coef_source = {}; }
    hand_over(const hand_over&) = delete;
    hand_over& operator=(const hand_over&) = delete;
  } const scope(acoef, ap);
  ilutp(n);
}

namespace {

// sum - a(k) v(ja(k)) for k = k0..k1-1, subtracted in that order; a, ja and v are the 1-based arrays'
// storage. A row of at most eight entries (every row the fill keeps but the separator's) is one jump into
// straight-line code, counted from the row's end, with no loop to test.
__attribute__((always_inline)) inline float row_sub(float sum, const float* a, const int* ja, const float* v, int k0, int k1) {
  int len = k1 - k0;
  if (len > 8) {
    for (int k = k0; k < k1 - 8; ++k) sum -= a[k - 1] * v[ja[k - 1] - 1];
    len = 8;
  }
  const float* ae = a + (k1 - 1);
  const int* je = ja + (k1 - 1);
  switch (len) {
    case 8: sum -= ae[-8] * v[je[-8] - 1]; [[fallthrough]];
    case 7: sum -= ae[-7] * v[je[-7] - 1]; [[fallthrough]];
    case 6: sum -= ae[-6] * v[je[-6] - 1]; [[fallthrough]];
    case 5: sum -= ae[-5] * v[je[-5] - 1]; [[fallthrough]];
    case 4: sum -= ae[-4] * v[je[-4] - 1]; [[fallthrough]];
    case 3: sum -= ae[-3] * v[je[-3] - 1]; [[fallthrough]];
    case 2: sum -= ae[-2] * v[je[-2] - 1]; [[fallthrough]];
    case 1: sum -= ae[-1] * v[je[-1] - 1]; [[fallthrough]];
    default: break;
  }
  return sum;
}

// Forward and backward substitution of the rows lo..hi, then the column permutation of the range undone.
void lusol_range(int lo, int hi, view1<const float> vy, view1<float> vx) {
  auto& s = solv_def;
  const auto lu_a = std::as_const(s.lu_a).view();
  const auto lu_ja = std::as_const(s.lu_ja).view();
  const auto ustart = std::as_const(s.lu_ustart).view();
  const float* a = lu_a.data();
  const int* ja = lu_ja.data();
  const float* x = vx.data();
  for (int i = lo; i <= hi; ++i) vx(i) = row_sub(vy(i), a, ja, x, ja[i - 1], ustart(i));
  for (int i = hi; i >= lo; --i) vx(i) = a[i - 1] * row_sub(vx(i), a, ja, x, ustart(i), ja[i]);
  if (s.lu_permuted) {
    // The factors solve for the unknowns in pivoted column order: put them back in cell order.
    auto work = s.lu_work.view();
    const auto ip = std::as_const(s.lu_iperm).view();
    for (int k = lo; k <= hi; ++k) work(k) = vx(k);
    for (int k = lo; k <= hi; ++k) vx(ip(k)) = work(k);
  }
}

}  // namespace

namespace {

// Parts swept side by side on one thread, at most this many: the rows of different parts never read each
// other's values, so sweeping row r of each part in turn gives the processor independent chains of
// dependent subtractions where one part alone is a single chain (every row waits for the rows before
// it). Each row's arithmetic is unchanged, so the bits do not depend on how the parts are grouped.
constexpr int sweep_width_max = 2;

// row(i) over K ranges lo[j]..hi[j] whose rows never read each other's: row r of each range in turn,
// forward from lo or back from hi, then what is left of the longer ranges one after another (each range
// keeps its own order).
template <int K, class Row>
void rows_side_by_side(const int* lo, const int* hi, bool forward, Row& row) {
  int m = hi[0] - lo[0] + 1;
  for (int j = 1; j < K; ++j) m = std::min(m, hi[j] - lo[j] + 1);
  m = std::max(m, 0);
  // The ranges' rows are written out one after another in the loop's body (not a loop over the ranges),
  // so each range's loads and stores are instructions of their own: the processor's prediction of which
  // load waits for which store then never ties one range's rows to another's.
  if (forward) {
    for (int r = 0; r < m; ++r)
      [&]<std::size_t... J>(std::index_sequence<J...>) { (row(lo[J] + r), ...); }(std::make_index_sequence<K>{});
    for (int j = 0; j < K; ++j)
      for (int i = lo[j] + m; i <= hi[j]; ++i) row(i);
  } else {
    for (int r = 0; r < m; ++r)
      [&]<std::size_t... J>(std::index_sequence<J...>) { (row(hi[J] - r), ...); }(std::make_index_sequence<K>{});
    for (int j = 0; j < K; ++j)
      for (int i = hi[j] - m; i >= lo[j]; --i) row(i);
  }
}

// row(i) over the rows of parts first..first+count-1 (count 1..sweep_width_max), side by side.
template <class Row>
void parts_side_by_side(view1<const int> start, int first, int count, bool forward, Row& row) {
  std::array<int, sweep_width_max> lo{};
  std::array<int, sweep_width_max> hi{};
  for (int j = 0; j < count; ++j) {
    lo[static_cast<std::size_t>(j)] = start(first + j);
    hi[static_cast<std::size_t>(j)] = start(first + j + 1) - 1;
  }
  switch (count) {
    case 4: rows_side_by_side<4>(lo.data(), hi.data(), forward, row); break;
    case 3: rows_side_by_side<3>(lo.data(), hi.data(), forward, row); break;
    case 2: rows_side_by_side<2>(lo.data(), hi.data(), forward, row); break;
    default: rows_side_by_side<1>(lo.data(), hi.data(), forward, row); break;
  }
}

// Parts a thread sweeps side by side: as many as keep every thread of the team busy, at most
// sweep_width_max.
int sweep_width(int nparts) {
  const int team = std::max(current_thread_count(), 1);
  return std::clamp(nparts / team, 1, sweep_width_max);
}

// The sweeps of the ordered factors: each part takes its entries of the input into the new order and
// sweeps its interior forward, side by side; the separator is taken in, swept forward and back; each part
// sweeps its interior back and puts its entries out in cell order through the pivoting and the ordering
// at once. in(c) gives the input at cell c (it may write there: each cell is taken in once, by the part
// that holds it); out(c, v) takes the result at cell c. A part's pivots stay within its own rows, so it
// puts out only its own cells, and every input entry has been taken in before the first goes out: the
// output may be the input.
template <class In, class Out>
void lusol_ordered(int n, In&& in, Out&& out) {
  auto& s = solv_def;
  const auto perm = std::as_const(s.ord_perm).view();
  const auto start = std::as_const(s.ord_start).view();
  const auto lu_a = std::as_const(s.lu_a).view();
  const auto lu_ja = std::as_const(s.lu_ja).view();
  const auto ustart = std::as_const(s.lu_ustart).view();
  const auto ip = std::as_const(s.lu_iperm).view();
  const int np = s.ord_nparts;
  const int s0 = start(np + 1);
  auto t = s.ord_t.view();
  // The rows' arrays as plain storage (row i at i - 1): a thread sweeping parts side by side keeps them in
  // registers rather than reloading the views' bounds.
  const float* a = lu_a.data();
  const int* ja = lu_ja.data();
  float* tw = t.data();
  const float* tv = tw;
  const int* pm = perm.data();
  const int* us = ustart.data();
  const int* ue = s.lu_uend.data();
  const bool pivoted = s.lu_permuted;
  // A row's input is taken in as its forward sweep reaches it (a forward row reads only rows before it).
  const auto forward_row = [&](int i) __attribute__((always_inline)) {
    tw[i - 1] = row_sub(in(pm[i - 1]), a, ja, tv, ja[i - 1], us[i - 1]);
  };
  const auto back_row = [&](int i) __attribute__((always_inline)) {
    tw[i - 1] = a[i - 1] * row_sub(tw[i - 1], a, ja, tv, us[i - 1], ue[i - 1]);
  };
  // Going back, an interior row reads only its own part's later rows and the separator's, never the
  // output, so each of its values goes out as soon as it is made. A pivot of row i points at a column of
  // the same part, so the value that goes out from position i is one the part has made.
  const auto back_out_row = [&](int i) __attribute__((always_inline)) {
    back_row(i);
    out(pm[i - 1], tw[i - 1]);
  };
  // An interior row reads only its own part's rows and, going back, the separator's; a group of parts is
  // swept side by side by one thread.
  const int width = sweep_width(np);
  const int ngroups = (np + width - 1) / width;
  const auto group = [&](int g, bool fwd, auto& row) {
    const int first = (g - 1) * width + 1;
    parts_side_by_side(start, first, std::min(width, np - first + 1), fwd, row);
  };
  task_loop(ngroups, [&](int g) { group(g, true, forward_row); });
  for (int i = s0; i <= n; ++i) forward_row(i);
  for (int i = n; i >= s0; --i) back_row(i);
  // The separator's values go out after the parts' sweeps back have read them.
  task_loop(ngroups, [&](int g) {
    if (!pivoted) {
      group(g, false, back_out_row);
      return;
    }
    group(g, false, back_row);
    const int first = (g - 1) * width + 1;
    const int last = std::min(first + width - 1, np);
    for (int k = start(first); k < start(last + 1); ++k) out(perm(ip(k)), t(k));
  });
  if (pivoted)
    for (int k = s0; k <= n; ++k) out(perm(ip(k)), t(k));
  else
    for (int k = s0; k <= n; ++k) out(perm(k), t(k));
}

// The preconditioner on the input in(c), the result handed to out(c, v): the ordered factors in one set
// of sweeps; the other forms through a work vector (x may be y in lusol's own forms).
template <class In, class Out>
void lusol_io(int n, In&& in, Out&& out) {
  auto& s = solv_def;
  if (s.lu_form == 1) {
    lusol_ordered(n, in, out);
    return;
  }
  if (!s.ord_t.allocated() || s.ord_t.size() < n) s.ord_t.allocate(std::max(n, 1));
  auto t = s.ord_t.view();
  for (int i = 1; i <= n; ++i) t(i) = in(i);
  const auto vt = std::as_const(s.ord_t).view();
  const int nb = s.ilu_nblocks;
  if (nb <= 1 || !s.ilu_blockstart.allocated() || s.ilu_blockstart(nb + 1) != n + 1) {
    lusol_range(1, n, vt, t);
  } else {
    // The blocks do not couple, so each is solved on its own; y(i) is read only by the block of row i
    // before x(i) is written, so x may be y here too.
    const auto blk = s.ilu_blockstart.view();
    ZEFRIN_OMP(omp parallel for schedule(dynamic, 1))
    for (int b = 1; b <= nb; ++b) lusol_range(blk(b), blk(b + 1) - 1, vt, t);
  }
  for (int i = 1; i <= n; ++i) out(i, t(i));
}

}  // namespace

void lusol(int n, const array1<float>& y, array1<float>& x) {
  const auto& s = solv_def;
  const auto vy = y.view();
  auto vx = x.view();
  if (s.lu_form == 1) {
    lusol_ordered(n, [&](int c) { return vy(c); }, [&](int c, float v) { vx(c) = v; });
    return;
  }
  const int nb = s.ilu_nblocks;
  if (nb <= 1 || !s.ilu_blockstart.allocated() || s.ilu_blockstart(nb + 1) != n + 1) {
    lusol_range(1, n, vy, vx);
    return;
  }
  // The blocks do not couple, so each is solved on its own; y(i) is read only by the block of row i
  // before x(i) is written, so x may be y here too.
  const auto blk = s.ilu_blockstart.view();
  ZEFRIN_OMP(omp parallel for schedule(dynamic, 1))
  for (int b = 1; b <= nb; ++b) lusol_range(blk(b), blk(b + 1) - 1, vy, vx);
}

void lusol_scaled(int n, float c, array1<float>& y, array1<float>& x) {
  float* ys = cells_of(y.view());
  float* xs = cells_of(x.view());
  const auto out = [xs](int i, float v) __attribute__((always_inline)) { xs[i - 1] = v; };
  if (c == 0.0f) {
    lusol_io(
        n,
        [ys](int i) __attribute__((always_inline)) {
          ys[i - 1] = 0.0f;
          return 0.0f;
        },
        out);
    return;
  }
  lusol_io(
      n,
      [ys, c](int i) __attribute__((always_inline)) {
        const float v = c * ys[i - 1];
        ys[i - 1] = v;
        return v;
      },
      out);
}

void ilu0(int n) {
  auto& s = solv_def;
  ensure_csr_columns();
  ensure_lu_capacity(static_cast<long long>(n) + 1 + (s.csr_ia(n + 1) - 1));
  if (!s.lu_iperm.allocated() || s.lu_iperm.size() < 2 * n) s.lu_iperm.allocate(std::max(2 * n, 1));
  array1<int> iw("ilu0.iw");
  iw.allocate(std::max(n, 1));  // zero-filled
  int u0 = n + 2;
  s.lu_ja(1) = u0;
  for (int r = 1; r <= n; ++r) {
    const int s0 = u0;
    for (int k = s.csr_ia(r); k < s.csr_ia(r + 1); ++k) {
      const int col = s.csr_ja(k);
      if (col == r) {
        s.lu_a(r) = s.csr_a(k);
        iw(r) = r;
        s.lu_ustart(r) = u0;
      } else {
        s.lu_a(u0) = s.csr_a(k);
        s.lu_ja(u0) = col;
        iw(col) = u0;
        ++u0;
      }
    }
    s.lu_ja(r + 1) = u0;
    for (int j = s0; j < s.lu_ustart(r); ++j) {
      const int q = s.lu_ja(j);
      s.lu_a(j) = s.lu_a(j) * s.lu_a(q);
      for (int jj = s.lu_ustart(q); jj < s.lu_ja(q + 1); ++jj) {
        const int at = iw(s.lu_ja(jj));
        if (at != 0) s.lu_a(at) = s.lu_a(at) - s.lu_a(j) * s.lu_a(jj);
      }
    }
    iw(r) = 0;
    s.lu_a(r) = 1.0f / s.lu_a(r);
    for (int k = s.csr_ia(r); k < s.csr_ia(r + 1); ++k) iw(s.csr_ja(k)) = 0;
  }
  for (int k = 1; k <= n; ++k) {
    s.lu_iperm(k) = k;
    s.lu_iperm(n + k) = k;
  }
  s.lu_permuted = false;
  s.ilu_nblocks = 1;  // one factor of the whole matrix
  s.lu_form = 0;
}

void ceaambk(int n, const array1<float>& a, const array1<int>& ja, const array1<int>& ia, const array1<float>& x,
             array1<float>& y) {
  const auto va = a.view();
  const auto vja = ja.view();
  const auto via = ia.view();
  const auto vx = x.view();
  auto vy = y.view();
  ZEFRIN_OMP(omp parallel for schedule(static) num_threads(loop_threads(n)))
  for (int i = 1; i <= n; ++i) {
    float sum = 0.0f;
    for (int k = via(i); k < via(i + 1); ++k) sum += va(k) * vx(vja(k));
    vy(i) = sum;
  }
}

}  // namespace zefrin
