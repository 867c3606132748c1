/*
 * Replaces the value of each wet active cell by an unweighted mean, npass times over. The public
 * routines allocate work storage once and reuse it for all passes.
 */
#include "flow/flow_smooth.h"

#include "flow/flow_def.h"
#include "geospatial/geo_def.h"
#include "utilities/zefrin_omp.h"

namespace zefrin {

namespace {

// One pass of the mean over the wet active neighbourhood, from var into work, then copied back.
void smooth_pass(array1<float>& var, array1<float>& work) {
  const auto& g = geo_def;
  const auto& iwet = flow_def.iwet;
  const int ncells = g.ncells;
  ZEFRIN_OMP(omp parallel num_threads(loop_threads(ncells)))
  {
    ZEFRIN_OMP(omp for schedule(static))
    for (int i = 1; i <= ncells; ++i) {
      if (iwet(i) != 1) {
        // Dry cells are copied too, because the copy-back loop overwrites var in every active
        // cell.
        work(i) = var(i);
        continue;
      }
      float sum = var(i);
      int count = 1;
      for (int k = 1; k <= g.ncface(i); ++k) {
        const int nb = g.cell2cell(k, i);
        // The range test comes first because it guards the index into iwet. With two of four
        // neighbours wet, the sum holds three values and count is 3.
        if (nb < 1 || nb > ncells || iwet(nb) != 1) continue;
        sum += var(nb);
        ++count;
      }
      work(i) = sum / static_cast<float>(count);
    }
    // The implied barrier after the first loop ensures that no thread overwrites var while another
    // still reads it.
    ZEFRIN_OMP(omp for schedule(static))
    for (int i = 1; i <= ncells; ++i) var(i) = work(i);
  }
}

}  // namespace

void smooth_flowgrid_scal(array1<float>& var, int npass) {
  if (npass <= 0) return;
  array1<float> work{"smooth_flowgrid.work"};
  work.allocate(geo_def.ncellsD);
  for (int n = 1; n <= npass; ++n) smooth_pass(var, work);
}

void smooth_flowgrid_vec(array1<float>& vx, array1<float>& vy, int npass) {
  if (npass <= 0) return;
  array1<float> workx{"smooth_flowgrid.workx"}, worky{"smooth_flowgrid.worky"};
  workx.allocate(geo_def.ncellsD);
  worky.allocate(geo_def.ncellsD);
  for (int n = 1; n <= npass; ++n) {
    smooth_pass(vx, workx);
    smooth_pass(vy, worky);
  }
}

}  // namespace zefrin
