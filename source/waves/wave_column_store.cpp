// Storage of the column block of wave_def, and work arrays of further threads.
#include "waves/wave_column.h"
#include "waves/wave_column_work.h"
#include "waves/wave_def.h"

namespace zefrin::wave_lib {

namespace {
// The work arrays' shapes for nmax, on any set of arrays of the right kinds.
template <class S>
void shape_work(S& s, int m) {
  const int md = wave_limits::mdir;
  s.act_col.allocate(m, md);
  s.sig_prev.allocate(m, md);
  s.sig_cur.allocate(m, md);
  // Corner rows are offsets from the segment's first cell: n cells have n + 1 of them, 0..n, hence
  // the lower bound 0. The 2 is for corner columns i and i + 1.
  s.cph_cor.allocate(bounds(0, m), 2, md);
  s.cg_cor.allocate(bounds(0, m), 2, md);
  for (array1<float>* a : {&s.sig_cell, &s.wlen_cell, &s.cph_cell, &s.dep_cell, &s.slope_cell}) a->allocate(m);
  // One row per cell and bin, five stencil entries each; row (jj-1) nb + bin reaches m md when all
  // bins are in use.
  s.acoef_w.allocate(5, m * md);
  s.inb_w.allocate(5, m * md);
  s.rhs_w.allocate(m * md);
  s.xsol_w.allocate(m * md);
}

// The views share the storage of s, so it must outlive them. store_breaking stays true;
// frequencies run side by side need it cleared on all but one.
template <class S>
column_work views_of(S& s) {
  column_work cw;
  cw.act_col = s.act_col.view();
  cw.sig_prev = s.sig_prev.view();
  cw.sig_cur = s.sig_cur.view();
  cw.cph_cor = s.cph_cor.view();
  cw.cg_cor = s.cg_cor.view();
  cw.sig_cell = s.sig_cell.view();
  cw.wlen_cell = s.wlen_cell.view();
  cw.cph_cell = s.cph_cell.view();
  cw.dep_cell = s.dep_cell.view();
  cw.slope_cell = s.slope_cell.view();
  cw.acoef_w = s.acoef_w.view();
  cw.inb_w = s.inb_w.view();
  cw.rhs_w = s.rhs_w.view();
  cw.xsol_w = s.xsol_w.view();
  return cw;
}
}  // namespace

void column_allocate() {
  wave_def_t& w = wave_def;
  const int m = w.nmax;
  if (m < 1) return;
  // etot's size stands for the whole block: a repeat call with the same nmax leaves the arrays'
  // contents alone.
  if (w.etot.allocated() && w.etot.size() == m) return;
  const int mf = wave_limits::mfreq;
  const int md = wave_limits::mdir;
  w.ecol.allocate(m, mf, md);
  w.wnum.allocate(m, mf, md);
  w.etot.allocate(m);
  shape_work(w, m);
  for (array1<float>* a : {&w.dirm, &w.thpk}) a->allocate(m);
  for (array2<float>* a : {&w.ucur_loc, &w.vcur_loc, &w.ucur_cor, &w.vcur_cor}) a->allocate(m, m);
}

column_work main_work() { return views_of(wave_def); }

void column_store::allocate(int nmax) { shape_work(*this, nmax); }

column_work column_store::work() { return views_of(*this); }

}  // namespace zefrin::wave_lib
