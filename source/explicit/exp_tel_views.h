// The read-only views that the explicit solver's per-step routines on a telescoping grid read: one
// struct made at the top of a call, so that the loops name what they read once and the sums over a
// cell's eight face slots are written once.
#pragma once

#include <utility>

#include "explicit/exp_global_def.h"
#include "explicit/telescoping/exp_tel_def.h"
#include "flow/flow_def.h"
#include "geospatial/geo_def.h"
#include "utilities/zefrin_omp.h"

namespace zefrin {

// Threads for a loop of the given work (iterations times their cost in cheap cell iterations): all of
// them, or one where the loop is too short to share. Never a team of some: the runtime ends the threads
// a smaller team leaves out and starts them again for the next full team, which costs more than any
// short loop saves.
inline int exp_tel_threads(long long work) { return work >= loop_min_cells() ? current_thread_count() : 1; }

struct exp_tel_views {
  view1<const float> eta = std::as_const(flow_def.eta).view();
  view1<const float> etanew = std::as_const(exp_global_def.etanew).view();
  view1<const float> zb = std::as_const(geo_def.zb).view();
  view1<const float> dx = std::as_const(exp_tel_def.dx).view();
  view1<const float> dy = std::as_const(exp_tel_def.dy).view();
  view2<const int> tf = std::as_const(exp_tel_def.telfaceid).view();
  view2<const int> fxc = std::as_const(exp_tel_def.fxcells).view();
  view2<const int> fyc = std::as_const(exp_tel_def.fycells).view();
  view1<const float> fxlen = std::as_const(exp_tel_def.fxlen).view();
  view1<const float> fylen = std::as_const(exp_tel_def.fylen).view();
  view1<const float> fxqnew = std::as_const(exp_tel_def.fxqnew).view();
  view1<const float> fyqnew = std::as_const(exp_tel_def.fyqnew).view();
  view1<const int> reg = std::as_const(exp_tel_def.regcells).view();
  view1<const int> tel = std::as_const(exp_tel_def.telcells).view();
  int nc = geo_def.ncells, nx = exp_tel_def.nfacex, ny = exp_tel_def.nfacey;
  int nreg = exp_tel_def.nregcells, ntel = exp_tel_def.ntelcells;

  // What flows into cell m through its eight slots: x(f) of its west faces and y(f) of its south faces
  // in, of its east and north faces out (an empty slot is face 0).
  template <class X, class Y>
  float net(int m, const X& x, const Y& y) const {
    return x(tf(7, m)) + x(tf(8, m)) - x(tf(3, m)) - x(tf(4, m)) + y(tf(5, m)) + y(tf(6, m)) - y(tf(1, m)) -
           y(tf(2, m));
  }

  // The water volume of cell m at the new level (m^3).
  float new_volume(int m) const { return (etanew(m) - zb(m)) * dx(m) * dy(m); }
};

}  // namespace zefrin
