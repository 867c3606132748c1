// The operator of the cell system as the Krylov solvers apply it: (A x)(i) = ap(i) x(i) -
// sum_k acoef(k,i) x(cell2cell(k,i)), with x zero at ghost cells, and the residual with the ghost values.
#pragma once

#include <algorithm>
#include <chrono>

#include "geospatial/geo_def.h"
#include "solvers/solv_def.h"
#include "solvers/solv_lib.h"
#include "utilities/arrays.h"

namespace zefrin::krylov_detail {

struct cell_operator {
  view2<const float> A;
  view2<const int> c2c;
  view1<const int> ncface;
  view1<const float> ap;

  // sum_k acoef(k,i) x(nb), added in face order; a row of four faces (every cell of a Cartesian grid)
  // without the loop. xs is x's storage (cell c at xs[c - 1]).
  float neighbours(const float* xs, int i) const {
    const int nf = ncface(i);
    if (nf < 1) return 0.0f;
    const float* a = &A(1, i);
    const int* c = &c2c(1, i);
    float s = 0.0f;
    if (nf == 4) {
      s += a[0] * xs[c[0] - 1];
      s += a[1] * xs[c[1] - 1];
      s += a[2] * xs[c[2] - 1];
      s += a[3] * xs[c[3] - 1];
      return s;
    }
    for (int k = 0; k < nf; ++k) s += a[k] * xs[c[k] - 1];
    return s;
  }
  float neighbours(view1<const float> x, int i) const { return neighbours(cells_of(x), i); }
  // x must hold zeros at the ghost cells.
  float product(const float* xs, int i) const { return ap(i) * xs[i - 1] - neighbours(xs, i); }
  float product(view1<const float> x, int i) const { return product(cells_of(x), i); }
  // su(i) + sum_k acoef(k,i) phi(nb) - ap(i) phi(i), ghost values of phi included.
  float residual(view1<const float> phi, view1<const float> su, int i) const {
    return su(i) + neighbours(phi, i) - ap(i) * phi(i);
  }
};

inline cell_operator make_operator(const array2<float>& acoef, const array1<float>& ap) {
  return cell_operator{acoef.view(), geo_def.cell2cell.view(), geo_def.ncface.view(), ap.view()};
}

// The compressed-row layout is made by solv_init(); a solve reached without it (or after the grid
// changed) makes it here rather than writing into storage that is not there.
inline void ensure_csr() {
  const auto& s = solv_def;
  if (!s.csr_ia.allocated() || s.csr_ia.size() != geo_def.ncells + 1 || !s.csr_pos.allocated() ||
      s.csr_pos.size(2) != geo_def.nmaxfaces + 1) {
    solv_alloc_csr();
    indexm();
  }
}

// The start of every Krylov call: its counters cleared and the compressed-row layout in place.
inline void begin_call() {
  auto& s = solv_def;
  s.nitlast = 0;
  s.nmatvec = 0;
  ensure_csr();
}

// True, once, when solve() left the residual of the system being solved in kry_v[0] and its sum in
// kry_r0_sum.
inline bool take_r0() {
  auto& s = solv_def;
  const bool ready = s.kry_r0_ready;
  s.kry_r0_ready = false;
  return ready;
}

// The ILUTP factors of the current coefficients, which fill() makes (copying the coefficients and
// factorising them); the time taken counts as factorisation time.
template <class F>
void factorise(F&& fill) {
  auto& s = solv_def;
  const auto t0 = std::chrono::steady_clock::now();
  fill();
  s.ilu_made = true;
  s.tfactor += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// A kept work vector of n entries, made when missing or of another length (zero-filled then).
inline array1<float>& work_vector(array1<float>& a, int n) {
  if (!a.allocated() || a.size() != std::max(n, 1)) a.allocate(std::max(n, 1));
  return a;
}

// A breakdown (a zero or non-finite divisor) ends the call with the failure status and leaves phi at its
// last finite iterate.
inline void breakdown() { solv_def.solstat = solstat_failed; }

template <class T>
view1<const T> cview(const array1<T>& a) {
  return a.view();
}

}  // namespace zefrin::krylov_detail
