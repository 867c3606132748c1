// Filters of wave-grid fields and the not-a-number scan.
#include <cmath>
#include <string>

#include "flow/flow_def.h"
#include "steering/flow_wavegrid_def.h"
#include "steering/steering.h"
#include "utilities/diag_lib.h"
#include "utilities/fortran_format.h"
#include "utilities/zefrin_omp.h"

namespace zefrin {

namespace {

// One Jacobi pass into work, copied back. Each thread writes its own columns of work, then its own share
// of the field; no cell is written by two threads and the field is only read in the first loop.
void pass(array2<float>& f, array2<float>& work, int mode) {
  const int nx = f.ubound(1), ny = f.ubound(2);
  const float hdry = flow_def.hdry;
  const array2<float>& htotw = flow_wavegrid_def.htotw;
  ZEFRIN_OMP(omp parallel for schedule(static))
  for (int i = 1; i <= nx; ++i) {
    const int ie = i < nx ? i + 1 : nx, iw = i > 1 ? i - 1 : 1;
    for (int j = 1; j <= ny; ++j) {
      const int jn = j < ny ? j + 1 : ny, js = j > 1 ? j - 1 : 1;
      if (mode == 0) {
        work(i, j) = (2.0f * f(i, j) + f(ie, j) + f(iw, j) + f(i, jn) + f(i, js)) / 6.0f;
      } else if (htotw(i, j) > hdry) {
        // A dry neighbour counts with the cell's own value.
        auto g = [&](int a, int b) { return htotw(a, b) > hdry ? f(a, b) : f(i, j); };
        float v = f(i, j) / 3.0f;
        v += g(ie, j) / 6.0f;
        v += g(iw, j) / 6.0f;
        v += g(i, jn) / 6.0f;
        v += g(i, js) / 6.0f;
        work(i, j) = v;
      } else {
        work(i, j) = f(i, j);
      }
    }
  }
  const int n = nx * ny;
  float* fd = f.data();
  const float* wd = work.data();
  ZEFRIN_OMP(omp parallel for schedule(static))
  for (int k = 0; k < n; ++k) fd[k] = wd[k];
}

}  // namespace

void smooth_wavegrid_scal(array2<float>& f, int passes, int mode) {
  if (passes <= 0 || (mode != 0 && mode != 1) || !f.allocated()) return;
  array2<float> work("steer.smooth_work");
  work.allocate(f.ubound(1), f.ubound(2));
  for (int p = 1; p <= passes; ++p) pass(f, work, mode);
}

void smooth_wavegrid_vec(array2<float>& fx, array2<float>& fy, int passes) {
  smooth_wavegrid_scal(fx, passes, 0);
  smooth_wavegrid_scal(fy, passes, 0);
}

void check_wave_var(int ni, int nj, array2<float>& field, std::string_view name, bool& flag) {
  flag = false;
  diag_lib::diag_log_hold log_open;
  for (int i = 1; i <= ni; ++i)
    for (int j = 1; j <= nj; ++j) {
      if (!std::isnan(field(i, j))) continue;
      flag = true;
      diag_lib::diag_print_lines(
          {std::string(name) + "(" + ffmt::i(i, 5) + ffmt::i(j, 5) + ")=" + ffmt::f(field(i, j), 12, 5)});
      field(i, j) = 0.0f;
    }
}

}  // namespace zefrin
