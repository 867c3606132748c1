// Conjugate gradients and BiCGSTAB on the five-point stencil of a Cartesian grid, preconditioned with
// the incomplete Cholesky factorisation without fill, M = (D - L) D^-1 (D - U). Convergence is judged
// on the 1-norm of the residual.
#include <cmath>
#include <utility>

#include "geospatial/geo_def.h"
#include "solvers/block_sum2.h"
#include "solvers/solv_lib.h"
#include "utilities/zefrin_omp.h"

namespace zefrin {

namespace {

// Read-only views of the stencil plus the per-cell kernels both solvers share. Coefficient k of a
// cell multiplies the value across its face k. The sweeps rely on faces 3 and 4 leading to
// lower-numbered cells and faces 1 and 2 to higher ones.
struct five_point {
  view2<const float> A;
  view2<const int> c2c;
  view1<const float> ap;
  int ncells;

  // Pivots, in cell order. floor > 0: ICCG form, 1/max(pivot, floor); floor = 0: the BiCGSTAB form,
  // 1/pivot + 1e-20.
  void pivots(view1<float> dinv, float floor) const {
    // Sequential, since each pivot needs the finished dinv of its two lower neighbours. With ap =
    // 4, A(4,p) = 1, dinv(w) = 0.25 and A(3,p) = 0, the pivot is 3.75. Squaring the cell's own
    // coefficient takes the matrix as symmetric.
    for (int p = 1; p <= ncells; ++p) {
      const int w = c2c(4, p);
      const int s = c2c(3, p);
      const float piv = ap(p) - A(4, p) * A(4, p) * dinv(w) - A(3, p) * A(3, p) * dinv(s);
      dinv(p) = floor > 0.0f ? 1.0f / std::fmax(piv, floor) : 1.0f / piv + 1e-20f;
    }
  }
  // z = M^-1 x; z must be zero at ghost cells.
  void precondition(view1<const float> x, view1<float> z, view1<const float> dinv) const {
    // The forward solve reads z only at lower cells already rewritten in this loop, so z may hold
    // old interior values on entry, but the loop can't run in parallel.
    for (int p = 1; p <= ncells; ++p) z(p) = (A(4, p) * z(c2c(4, p)) + x(p) + A(3, p) * z(c2c(3, p))) * dinv(p);
    ZEFRIN_OMP(omp parallel for schedule(static))
    for (int p = 1; p <= ncells; ++p) z(p) = z(p) / dinv(p);
    // Descending order, so both higher neighbours are final when read.
    for (int p = ncells; p >= 1; --p) z(p) = (A(1, p) * z(c2c(1, p)) + (A(2, p) * z(c2c(2, p)) + z(p))) * dinv(p);
  }
  float product(view1<const float> x, int p) const {
    return ap(p) * x(p) - A(1, p) * x(c2c(1, p)) - A(2, p) * x(c2c(2, p)) - A(3, p) * x(c2c(3, p)) -
           A(4, p) * x(c2c(4, p));
  }
  float residual(view1<const float> phi, view1<const float> su, int p) const {
    return A(1, p) * phi(c2c(1, p)) + A(2, p) * phi(c2c(2, p)) + A(3, p) * phi(c2c(3, p)) +
           A(4, p) * phi(c2c(4, p)) + su(p) - ap(p) * phi(p);
  }
};

// The kernels take views of const elements; this gives one for an array the caller also writes
// through its own view.
template <class T>
view1<const T> cview(const array1<T>& a) {
  return a.view();
}

}  // namespace

void iccg5(const int& nit, const array2<float>& acoef, const array1<float>& ap, const array1<float>& su,
           array1<float>& phi) {
  const int ncells = geo_def.ncells;
  const int ncellsD = geo_def.ncellsD;
  array1<float> r("iccg5.r"), dinv("iccg5.dinv"), p("iccg5.p"), zq("iccg5.zq");
  // Sized to ncellsD because neighbour indices can exceed ncells. The loops below write cells
  // 1..ncells only, so ghost entries keep their initial values.
  for (auto* a : {&r, &dinv, &p, &zq}) a->allocate(ncellsD);
  const five_point fp{acoef.view(), geo_def.cell2cell.view(), ap.view(), ncells};
  auto vr = r.view(), vdinv = dinv.view(), vp = p.view(), vz = zq.view();
  auto vphi = phi.view();
  const auto vsu = su.view();

  const double r0 = block_sum(1, ncells, [&](int i) {
    vr(i) = fp.residual(cview(phi), vsu, i);
    return std::fabs(vr(i));
  });
  const float R0 = static_cast<float>(r0);
  fp.pivots(vdinv, 0.001f);
  // The huge start value makes the first beta vanish: s = 5 gives 5e-20, so the first direction is
  // in effect z.
  float s_old = 1e20f;
  if (nit < 1) return;
  for (int m = 1; m <= nit; ++m) {
    fp.precondition(cview(r), vz, cview(dinv));
    const float s = static_cast<float>(block_sum(1, ncells, [&](int i) { return vr(i) * vz(i); }));
    const float beta = s / std::fmax(s_old, 1e-10f);
    ZEFRIN_OMP(omp parallel for schedule(static))
    for (int i = 1; i <= ncells; ++i) vp(i) = vz(i) + beta * vp(i);
    // q = A p, into the array that held z.
    const float pq = static_cast<float>(block_sum(1, ncells, [&](int i) {
      vz(i) = fp.product(cview(p), i);
      return vp(i) * vz(i);
    }));
    const float alpha = s / std::fmax(pq, 1e-10f);
    // From here vz holds q = A p, not z. The residual is updated by recurrence, not recomputed
    // from phi.
    const float R = static_cast<float>(block_sum(1, ncells, [&](int i) {
      vphi(i) = vphi(i) + alpha * vp(i);
      vr(i) = vr(i) - alpha * vz(i);
      return std::fabs(vr(i));
    }));
    const float ratio = R / std::fmax(R0, 1e-10f);
    s_old = s;
    // Convergence can stop the loop only in the second half of the iterations: with nit = 10, from
    // m = 6 on.
    if (m > nit / 2 && ratio < 0.001f) break;
    // A residual norm above ten times the initial one marks the solve as failed; phi keeps the
    // updates made so far.
    if (ratio > 10.0f) {
      solv_def.solstat = solstat_failed;
      break;
    }
  }
}

void iccgstab5(const int& nit, const array2<float>& acoef, const array1<float>& ap, const array1<float>& su,
               array1<float>& phi) {
  const int ncells = geo_def.ncells;
  const int ncellsD = geo_def.ncellsD;
  array1<float> r("iccgstab5.r"), rhat("iccgstab5.rhat"), dinv("iccgstab5.dinv"), p("iccgstab5.p"),
      v("iccgstab5.v"), yz("iccgstab5.yz"), t("iccgstab5.t");
  for (auto* a : {&r, &rhat, &dinv, &p, &v, &yz, &t}) a->allocate(ncellsD);
  const five_point fp{acoef.view(), geo_def.cell2cell.view(), ap.view(), ncells};
  auto vr = r.view(), vrh = rhat.view(), vdinv = dinv.view(), vp = p.view(), vv = v.view(), vyz = yz.view(),
       vt = t.view();
  auto vphi = phi.view();
  const auto vsu = su.view();

  // rhat keeps the initial residual unchanged as the fixed vector for the rho and rv products.
  const float R0 = static_cast<float>(block_sum(1, ncells, [&](int i) {
    vr(i) = fp.residual(cview(phi), vsu, i);
    vrh(i) = vr(i);
    return std::fabs(vr(i));
  }));
  fp.pivots(vdinv, 0.0f);
  // With these ones the first beta equals rho, so the first direction is r provided p and v start
  // at zero.
  float rho_old = 1.0f, alpha = 1.0f, omega = 1.0f;
  if (nit < 1) return;
  for (int m = 1; m <= nit; ++m) {
    const float rho = static_cast<float>(block_sum(1, ncells, [&](int i) { return vrh(i) * vr(i); }));
    // Uses alpha and omega from the previous pass, and must come before rho_old is overwritten.
    const float beta = (rho * alpha) / (rho_old * omega + 1e-20f);
    rho_old = rho;
    ZEFRIN_OMP(omp parallel for schedule(static))
    for (int i = 1; i <= ncells; ++i) vp(i) = vr(i) + beta * (vp(i) - omega * vv(i));
    fp.precondition(cview(p), vyz, cview(dinv));
    const float rv = static_cast<float>(block_sum(1, ncells, [&](int i) {
      vv(i) = fp.product(cview(yz), i);
      return vrh(i) * vv(i);
    }));
    alpha = rho / (rv + 1e-20f);
    ZEFRIN_OMP(omp parallel for schedule(static))
    for (int i = 1; i <= ncells; ++i) {
      // phi moves along the preconditioned direction y, so this step must finish before yz is
      // reused for the second preconditioning.
      vphi(i) = vphi(i) + alpha * vyz(i);
      vr(i) = vr(i) - alpha * vv(i);  // r now holds s
    }
    fp.precondition(cview(r), vyz, cview(dinv));
    const auto ts = block_sum2(1, ncells, [&](int i) {
      vt(i) = fp.product(cview(yz), i);
      return std::pair<float, float>(vt(i) * vr(i), vt(i) * vt(i));
    });
    // This omega minimises the 2-norm of s - omega t: products of 6 and 12 give 0.5.
    omega = static_cast<float>(ts.first) / (static_cast<float>(ts.second) + 1e-20f);
    const float R = static_cast<float>(block_sum(1, ncells, [&](int i) {
      vphi(i) = vphi(i) + omega * vyz(i);
      vr(i) = vr(i) - omega * vt(i);
      return std::fabs(vr(i));
    }));
    // Tested from the first pass on, unlike in iccg5: R0 = 50 stops once R is below 0.05.
    if (R / std::fmax(R0, 1e-10f) < 0.001f) break;
  }
}

}  // namespace zefrin
