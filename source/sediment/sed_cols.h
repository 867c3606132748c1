// One column of a per-cell array (a whole 1-D array, or the entries of one class of a per-cell-and-class
// array) indexed by cell, for the sediment library's hot per-cell loops: the address is one subtraction
// instead of the general index arithmetic of the arrays, which the loops otherwise repeat for every
// access. The check build tests every index as the arrays do.
#pragma once

#include <cstddef>
#include <cstdio>
#include <cstdlib>

#include "utilities/arrays.h"

namespace zefrin {

template <class T>
struct sed_col {
  T* p = nullptr;
  int lb = 1, ub = 0;
  T& operator[](int i) const {
#ifdef ZEFRIN_BOUNDS_CHECK
    if (i < lb || i > ub) {
      std::fprintf(stderr, "ERROR: cell %d outside %d..%d of a sediment column\n", i, lb, ub);
      std::abort();
    }
#endif
    return p[i - lb];
  }
};

// An array that is not allocated gives an empty column (any index is outside it).
template <class T>
sed_col<T> col_of(array_nd<T, 1>& a) {
  if (!a.allocated()) return {};
  return {&a(a.lbound(1)), a.lbound(1), a.ubound(1)};
}
template <class T>
sed_col<const T> col_of(const array_nd<T, 1>& a) {
  if (!a.allocated()) return {};
  return {&a(a.lbound(1)), a.lbound(1), a.ubound(1)};
}
template <class T>
sed_col<T> col_of(array_nd<T, 2>& a, int k) {
  if (!a.allocated()) return {};
  return {&a(a.lbound(1), k), a.lbound(1), a.ubound(1)};
}
template <class T>
sed_col<const T> col_of(const array_nd<T, 2>& a, int k) {
  if (!a.allocated()) return {};
  return {&a(a.lbound(1), k), a.lbound(1), a.ubound(1)};
}

// A two-index table (face and cell, or cell and class) likewise.
template <class T>
struct sed_table {
  T* p = nullptr;
  int lbk = 1, ubk = 0, lbi = 1, ubi = 0;
  std::ptrdiff_t nk = 0;
  // The offset of entry (0, 0) from p, so that an entry costs one multiply and two adds.
  std::ptrdiff_t off = 0;
  T& operator()(int k, int i) const {
#ifdef ZEFRIN_BOUNDS_CHECK
    if (k < lbk || k > ubk || i < lbi || i > ubi) {
      std::fprintf(stderr, "ERROR: entry (%d, %d) outside a sediment table\n", k, i);
      std::abort();
    }
#endif
    return p[k + nk * i + off];
  }
};

template <class T>
sed_table<T> table_of(array_nd<T, 2>& a) {
  if (!a.allocated()) return {};
  return {&a(a.lbound(1), a.lbound(2)), a.lbound(1), a.ubound(1), a.lbound(2), a.ubound(2), a.size(1),
          -(a.lbound(1) + static_cast<std::ptrdiff_t>(a.size(1)) * a.lbound(2))};
}
template <class T>
sed_table<const T> table_of(const array_nd<T, 2>& a) {
  if (!a.allocated()) return {};
  return {&a(a.lbound(1), a.lbound(2)), a.lbound(1), a.ubound(1), a.lbound(2), a.ubound(2), a.size(1),
          -(a.lbound(1) + static_cast<std::ptrdiff_t>(a.size(1)) * a.lbound(2))};
}
// Layer l of a (cell, class, layer) array as a (cell, class) table.
template <class T>
sed_table<const T> table_of(const array_nd<T, 3>& a, int l) {
  if (!a.allocated()) return {};
  return {&a(a.lbound(1), a.lbound(2), l), a.lbound(1), a.ubound(1), a.lbound(2), a.ubound(2), a.size(1),
          -(a.lbound(1) + static_cast<std::ptrdiff_t>(a.size(1)) * a.lbound(2))};
}

// Cell i of a per-cell column (an array of cells 1.., or column k of a per-cell table) at p[i - 1]: one
// pointer per array for a pass that holds more arrays than there are registers (a view's or a column's
// offset is reloaded at every access there). The arrays must start at cell 1; the check build tests every
// index as the arrays do. An array not allocated gives an empty column.
template <class T>
struct cell_col {
  T* p = nullptr;
  int n = 0;
  cell_col() = default;
  template <class A>
  explicit cell_col(A& a) {
    if (!a.allocated()) return;
    if (a.lbound(1) != 1) std::abort();
    p = &a(1);
    n = a.ubound(1);
  }
  template <class A>
  cell_col(A& a, int k) {
    if (!a.allocated()) return;
    if (a.lbound(1) != 1) std::abort();
    p = &a(1, k);
    n = a.ubound(1);
  }
  [[gnu::always_inline]] T& operator[](int i) const {
#ifdef ZEFRIN_BOUNDS_CHECK
    if (i < 1 || i > n) {
      std::fprintf(stderr, "ERROR: cell %d outside 1..%d of a per-cell column\n", i, n);
      std::abort();
    }
#endif
    return p[i - 1];
  }
  // The same cell, written as the arrays are indexed.
  [[gnu::always_inline]] T& operator()(int i) const { return (*this)[i]; }
};

// Entry (k, i) of a (face, cell) table whose cells start at 1 at p[k - 1 + nk (i - 1)], likewise.
template <class T>
struct face_col {
  T* p = nullptr;
  int nk = 0, n = 0;
  face_col() = default;
  template <class A>
  explicit face_col(A& a) {
    if (!a.allocated()) return;
    if (a.lbound(1) != 1 || a.lbound(2) != 1) std::abort();
    p = &a(1, 1);
    nk = static_cast<int>(a.size(1));
    n = a.ubound(2);
  }
  [[gnu::always_inline]] T& operator()(int k, int i) const {
#ifdef ZEFRIN_BOUNDS_CHECK
    if (k < 1 || k > nk || i < 1 || i > n) {
      std::fprintf(stderr, "ERROR: entry (%d, %d) outside (1..%d, 1..%d) of a face table\n", k, i, nk, n);
      std::abort();
    }
#endif
    return p[(k - 1) + static_cast<std::ptrdiff_t>(nk) * (i - 1)];
  }
  // The entries of cell i, entry k at [k - 1].
  [[gnu::always_inline]] T* column(int i) const {
#ifdef ZEFRIN_BOUNDS_CHECK
    if (i < 1 || i > n) {
      std::fprintf(stderr, "ERROR: cell %d outside 1..%d of a face table\n", i, n);
      std::abort();
    }
#endif
    return p + static_cast<std::ptrdiff_t>(nk) * (i - 1);
  }
};

}  // namespace zefrin
