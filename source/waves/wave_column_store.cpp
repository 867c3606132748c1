// Storage of the column block of wave_def.
#include "waves/wave_column.h"
#include "waves/wave_def.h"

namespace zefrin::wave_lib {

void column_allocate() {
  wave_def_t& w = wave_def;
  const int m = w.nmax;
  if (m < 1) return;
  if (w.etot.allocated() && w.etot.size() == m) return;
  const int mf = wave_limits::mfreq;
  const int md = wave_limits::mdir;
  w.ecol.allocate(m, mf, md);
  w.wnum.allocate(m, mf, md);
  w.etot.allocate(m);
  w.act_col.allocate(m, md);
  w.sig_prev.allocate(m, md);
  w.sig_cur.allocate(m, md);
  w.cph_cor.allocate(bounds(0, m), 2, md);
  w.cg_cor.allocate(bounds(0, m), 2, md);
  for (array1<float>* a : {&w.sig_cell, &w.wlen_cell, &w.cph_cell, &w.dep_cell, &w.slope_cell, &w.dirm, &w.thpk})
    a->allocate(m);
  w.acoef_w.allocate(5, m * md);
  w.inb_w.allocate(5, m * md);
  w.rhs_w.allocate(m * md);
  w.xsol_w.allocate(m * md);
  for (array2<float>* a : {&w.ucur_loc, &w.vcur_loc, &w.ucur_cor, &w.vcur_cor}) a->allocate(m, m);
}

}  // namespace zefrin::wave_lib
