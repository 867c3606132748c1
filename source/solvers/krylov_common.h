// The operator of the cell system as the Krylov solvers apply it: (A x)(i) = ap(i) x(i) -
// sum_k acoef(k,i) x(cell2cell(k,i)), with x zero at ghost cells, and the residual with the ghost values.
#pragma once

#include "geospatial/geo_def.h"
#include "utilities/arrays.h"

namespace zefrin::krylov_detail {

struct cell_operator {
  view2<const float> A;
  view2<const int> c2c;
  view1<const int> ncface;
  view1<const float> ap;

  // x must hold zeros at the ghost cells.
  float product(view1<const float> x, int i) const {
    float s = 0.0f;
    const int nf = ncface(i);
    for (int k = 1; k <= nf; ++k) s += A(k, i) * x(c2c(k, i));
    return ap(i) * x(i) - s;
  }
  // su(i) + sum_k acoef(k,i) phi(nb) - ap(i) phi(i), ghost values of phi included.
  float residual(view1<const float> phi, view1<const float> su, int i) const {
    float s = 0.0f;
    const int nf = ncface(i);
    for (int k = 1; k <= nf; ++k) s += A(k, i) * phi(c2c(k, i));
    return su(i) + s - ap(i) * phi(i);
  }
};

inline cell_operator make_operator(const array2<float>& acoef, const array1<float>& ap) {
  return cell_operator{acoef.view(), geo_def.cell2cell.view(), geo_def.ncface.view(), ap.view()};
}

template <class T>
view1<const T> cview(const array1<T>& a) {
  return a.view();
}

}  // namespace zefrin::krylov_detail
