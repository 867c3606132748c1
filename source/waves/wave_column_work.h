// Work arrays of one frequency of a column, seen through views: wave_def's own (the serial march and the
// public routines of wave_column.h) or those of a further thread when a column's frequencies run in
// parallel. The routines below are the public ones with their work arrays made explicit.
#pragma once

#include "utilities/arrays.h"

namespace zefrin::wave_lib {

struct column_work {
  view2<float> act_col, sig_prev, sig_cur;
  view3<float> cph_cor, cg_cor;
  view1<float> sig_cell, wlen_cell, cph_cell, dep_cell, slope_cell;
  view2<float> acoef_w;
  view2<int> inb_w;
  view1<float> rhs_w, xsol_w;
  // Whether the breaking step stores the cell's flag and dissipation: every frequency gives the same
  // values, so when frequencies run side by side only one of them stores them.
  bool store_breaking = true;
};

// Views of wave_def's work arrays.
column_work main_work();

// Work arrays of their own, shaped as wave_def's for nmax.
struct column_store {
  array2<float> act_col{"column_store.act_col"}, sig_prev{"column_store.sig_prev"}, sig_cur{"column_store.sig_cur"};
  array3<float> cph_cor{"column_store.cph_cor"}, cg_cor{"column_store.cg_cor"};
  array1<float> sig_cell{"column_store.sig_cell"}, wlen_cell{"column_store.wlen_cell"},
      cph_cell{"column_store.cph_cell"}, dep_cell{"column_store.dep_cell"}, slope_cell{"column_store.slope_cell"};
  array2<float> acoef_w{"column_store.acoef_w"};
  array2<int> inb_w{"column_store.inb_w"};
  array1<float> rhs_w{"column_store.rhs_w"}, xsol_w{"column_store.xsol_w"};
  void allocate(int nmax);
  column_work work();
};

void sgma(const column_work& cw, int i, int j1, int j2, int n);
void veloc(const column_work& cw, int i, int j1, int j2, float f);
void setab(const column_work& cw, int i, int j1, int j2, int& nunk, float f, float df, int n, int ideep);
void wvbrk2(const column_work& cw, float& rate, int code, int i, int jj, int j);
void wvbrk4(const column_work& cw, float& rate, int code, int i, int jj, int j);
void gsr(const column_work& cw, int i, int j1, int j2, int nunk, int& code);
void adi(const column_work& cw, int i, int j1, int j2, int nunk, int& code);
void gsm(const column_work& cw, int i, int j1, int j2, int nunk, int& code);

}  // namespace zefrin::wave_lib
