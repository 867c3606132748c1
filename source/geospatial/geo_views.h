// Read-only views of the grid record for the hot loops: one struct at the top of a routine instead of a
// preamble of one view per array (`const geo_views gv;`, then `gv.c2c(k, i)`). It is made where it is used,
// not kept: a view is valid while its array is not allocated again, and set-up, the tests and the bed
// updates do that between calls; making one costs a few pointer copies per call, nothing per cell.
#pragma once

#include <cstddef>
#include <type_traits>
#include <utility>

#include "geospatial/geo_def.h"
#include "utilities/arrays.h"

namespace zefrin {

struct geo_views {
  int ncells = geo_def.ncells;
  int ncellsD = geo_def.ncellsD;
  // Cells: faces, centres, sizes, area, bed and its slopes.
  view1<const int> ncface = std::as_const(geo_def.ncface).view();
  view1<const int> nxyface = std::as_const(geo_def.nxyface).view();
  view1<const float> x = std::as_const(geo_def.x).view();
  view1<const float> y = std::as_const(geo_def.y).view();
  view1<const float> dx = std::as_const(geo_def.dx).view();
  view1<const float> dy = std::as_const(geo_def.dy).view();
  view1<const float> areap = std::as_const(geo_def.areap).view();
  view1<const float> zb = std::as_const(geo_def.zb).view();
  view1<const float> dzbx = std::as_const(geo_def.dzbx).view();
  view1<const float> dzby = std::as_const(geo_def.dzby).view();
  // Faces (k, i): neighbours, geometry, bed.
  view2<const int> c2c = std::as_const(geo_def.cell2cell).view();
  view2<const int> f2f = std::as_const(geo_def.face2face).view();
  view2<const int> kxyface = std::as_const(geo_def.kxyface).view();
  view2<const float> ds = std::as_const(geo_def.ds).view();
  view2<const float> dn = std::as_const(geo_def.dn).view();
  view2<const float> dsxy = std::as_const(geo_def.dsxy).view();
  view2<const float> fnx = std::as_const(geo_def.fnx).view();
  view2<const float> fny = std::as_const(geo_def.fny).view();
  view2<const float> rx = std::as_const(geo_def.rx).view();
  view2<const float> ry = std::as_const(geo_def.ry).view();
  view2<const float> rpx = std::as_const(geo_def.rpx).view();
  view2<const float> rpy = std::as_const(geo_def.rpy).view();
  view2<const float> zbk = std::as_const(geo_def.zbk).view();
};

// Entry (k, i) of the face arrays, which all have the shape (1..nmaxfaces, 1..ncellsD): its place, the same
// in each of them, worked out once for every array a face loop reads or writes there (a view works it out
// per array, from its own bounds).
struct face_at {
  std::ptrdiff_t at;
};

// The shape the face arrays share; an entry outside it stops a bounds-checked build.
struct face_shape {
  int nf = geo_def.nmaxfaces;
  int nd = geo_def.ncellsD;
  face_at operator()(int k, int i) const {
#ifdef ZEFRIN_BOUNDS_CHECK
    if (k < 1 || k > nf || i < 1 || i > nd)
      arrays_detail::out_of_bounds<2>("face entry", {k, i}, {bounds(1, nf), bounds(1, nd)});
#endif
    return {(k - 1) + static_cast<std::ptrdiff_t>(nf) * (i - 1)};
  }
};

// A face array read or written at face_at places. Made only from an array of the shared shape (any other
// stops the run), so every place a face_shape gives lies inside it; an array not allocated gives a table
// that must not be read.
template <class T>
class face_table {
 public:
  face_table() = default;
  template <class A>
  face_table(A& a, const face_shape& s) {
    if (!a.allocated()) return;
    if (a.lbound(1) != 1 || a.lbound(2) != 1 || a.size(1) != s.nf || a.size(2) != s.nd)
      arrays_detail::out_of_bounds<2>(a.label() + " as a face array", {a.size(1), a.size(2)},
                                      {bounds(1, s.nf), bounds(1, s.nd)});
    p_ = a.data();
  }
  T& operator[](face_at f) const { return p_[f.at]; }
  bool present() const { return p_ != nullptr; }

 private:
  T* p_ = nullptr;
};

template <class A>
face_table(A&, const face_shape&) -> face_table<std::remove_reference_t<decltype(*std::declval<A&>().data())>>;

}  // namespace zefrin
