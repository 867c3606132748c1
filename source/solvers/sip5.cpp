// Stone's strongly implicit procedure on the five-point stencil of a Cartesian grid: an incomplete LU
// factorisation with partial cancellation, then correction iterations on the residual.
// H. L. Stone (1968), SIAM J. Numer. Anal. 5(3), 530-558.
#include <cmath>

#include "geospatial/geo_def.h"
#include "solvers/solv_lib.h"
#include "utilities/zefrin_omp.h"

namespace zefrin {

// Factorises the matrix once in cell order, then repeats residual, forward sweep, backward sweep
// and update of phi up to nit times. The factors depend only on acoef and ap, so each iteration
// reuses them. Ghost entries of the work arrays stay zero and drop out of the recurrences, while
// ghost values of phi enter the residual and are never changed.
void sip5(const int& nit, const array2<float>& acoef, const array1<float>& ap, const array1<float>& su,
          array1<float>& phi) {
  constexpr float alpha = 0.92f;
  const int ncells = geo_def.ncells;
  const int ncellsD = geo_def.ncellsD;
  array1<float> r("sip5.r"), dl("sip5.delta"), bs("sip5.bs"), bw("sip5.bw"), bp("sip5.bp"), un("sip5.un"),
      ue("sip5.ue");
  for (auto* a : {&r, &dl, &bs, &bw, &bp, &un, &ue}) a->allocate(ncellsD);  // zero-filled: ghosts stay 0

  const auto A = acoef.view();
  const auto c2c = geo_def.cell2cell.view();
  const auto vap = ap.view();
  const auto vsu = su.view();
  auto vphi = phi.view();
  auto vr = r.view(), vd = dl.view(), vbs = bs.view(), vbw = bw.view(), vbp = bp.view(), vun = un.view(),
       vue = ue.view();

  // Factorisation, in cell order: south and west neighbours come first.
  for (int p = 1; p <= ncells; ++p) {
    const int s = c2c(3, p);
    const int w = c2c(4, p);
    // With a ghost at face 3, vue(s) is 0 and the divisor is 1; with vue(s) = -0.25 it is 0.77.
    vbs(p) = -A(3, p) / (1.0f + alpha * vue(s));
    vbw(p) = -A(4, p) / (1.0f + alpha * vun(w));
    const float p1 = alpha * vbw(p) * vun(w);
    const float p2 = alpha * vbs(p) * vue(s);
    // Kept as the reciprocal pivot, so the sweeps multiply instead of dividing.
    vbp(p) = 1.0f / (vap(p) + p1 + p2 - vbs(p) * vun(s) - vbw(p) * vue(w));
    vun(p) = -(A(1, p) + p1) * vbp(p);
    vue(p) = -(A(2, p) + p2) * vbp(p);
  }
  if (nit < 1) return;

  float norm0 = 0.0f;
  for (int m = 1; m <= nit; ++m) {
    const double total = block_sum(1, ncells, [&](int p) {
      const float res = A(1, p) * vphi(c2c(1, p)) + A(2, p) * vphi(c2c(2, p)) + A(3, p) * vphi(c2c(3, p)) +
                        A(4, p) * vphi(c2c(4, p)) + vsu(p) - vap(p) * vphi(p);
      vr(p) = res;
      return res * res;
    });
    const float norm = std::sqrt(static_cast<float>(total) / static_cast<float>(ncells));
    if (m == 1) norm0 = norm;
    // Runs serially in ascending order, since each cell needs this iteration's vd at faces 3 and
    // 4.
    for (int p = 1; p <= ncells; ++p) vd(p) = (vr(p) - vbs(p) * vd(c2c(3, p)) - vbw(p) * vd(c2c(4, p))) * vbp(p);
    // Descending order, so vd at faces 1 and 2 is already final.
    for (int p = ncells; p >= 1; --p) vd(p) = vd(p) - vun(p) * vd(c2c(1, p)) - vue(p) * vd(c2c(2, p));
    ZEFRIN_OMP(omp parallel for schedule(static))
    for (int p = 1; p <= ncells; ++p) vphi(p) = vphi(p) + vd(p);
    const float ratio = norm / std::fmax(norm0, 1e-6f);
    // With nit = 10 the earliest stop is at m = 6, and the norm tested predates that pass's
    // correction.
    if (m > nit / 2 && ratio < 0.001f) break;
    if (ratio > 10.0f) {
      solv_def.solstat = solstat_failed;
      break;
    }
  }
}

}  // namespace zefrin
