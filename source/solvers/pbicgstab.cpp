// BiCGSTAB preconditioned by ILUTP, rebuilt at every call unless solve() hands over the kept factors of
// the equation; convergence on the 1-norm of the residual.
// H. A. van der Vorst (1992), SIAM J. Sci. Stat. Comput. 13(2), 631-644.
#include <cmath>
#include <utility>

#include "solvers/block_sum2.h"
#include "solvers/krylov_common.h"
#include "solvers/solv_lib.h"
#include "solvers/vector_kernels.h"
#include "utilities/zefrin_omp.h"

namespace zefrin {

using krylov_detail::breakdown;
using krylov_detail::cview;

void pbicgstab(const int& nit, const array2<float>& acoef, const array1<float>& ap, const array1<float>& su,
               array1<float>& phi) {
  constexpr float eps = 1e-15f;
  const int n = geo_def.ncells;
  auto& s = solv_def;
  krylov_detail::begin_call();
  const auto op = krylov_detail::make_operator(acoef, ap);

  array1<float>& r = krylov_detail::work_vector(s.kry_v[0], n);
  array1<float>& rhat = krylov_detail::work_vector(s.kry_v[1], n);
  array1<float>& p = krylov_detail::work_vector(s.kry_v[2], n);
  array1<float>& v = krylov_detail::work_vector(s.kry_v[3], n);
  array1<float>& t = krylov_detail::work_vector(s.kry_v[4], n);
  auto vr = r.view(), vrh = rhat.view(), vp = p.view(), vv = v.view(), vt = t.view();
  const auto vsu = su.view();
  auto vphi = phi.view();
  // p and v start at zero; r is the shifted residual (the shift keeps the starting sum above zero, so the
  // stop ratio is always defined), rhat its copy; t is written before it is read. solve() may have left
  // the residual and its sum, R0, already.
  float R0;
  if (krylov_detail::take_r0()) {
    R0 = static_cast<float>(s.kry_r0_sum);
    ZEFRIN_OMP(omp parallel for schedule(static) num_threads(kernel_threads(n)))
    for (int i = 1; i <= n; ++i) {
      vp(i) = 0.0f;
      vv(i) = 0.0f;
      vr(i) = vr(i) + 1e-15f;
      vrh(i) = vr(i);
    }
  } else {
    R0 = static_cast<float>(kry_sum(loop_threads(n), 1, n, [&](int i) {
      vp(i) = 0.0f;
      vv(i) = 0.0f;
      vr(i) = op.residual(cview(phi), vsu, i) + 1e-15f;
      vrh(i) = vr(i);
      return std::fabs(vr(i));
    }));
  }
  if (!s.ilu_have) krylov_detail::factorise([&] {
    ilu_cr(acoef, ap);
    ilutp(n);
  });
  array1<float>& z = krylov_detail::work_vector(s.kry_z, geo_def.ncellsD);  // ghost entries stay zero
  auto vz = z.view();

  float rho_old = 1.0f, alpha = 1.0f, omega = 1.0f;
  for (int it = 1; it <= nit; ++it) {
    s.nitlast = it;
    const float rho = adbk(n, r, rhat);
    const float beta = (rho * alpha) / (omega * rho_old + eps);
    if (!std::isfinite(beta)) return breakdown();
    rho_old = rho;
    ZEFRIN_OMP(omp parallel for schedule(static) num_threads(kernel_threads(n)))
    for (int i = 1; i <= n; ++i) vp(i) = vr(i) + beta * (vp(i) - omega * vv(i));
    lusol(n, p, z);
    const float sigma = static_cast<float>(kry_sum(loop_threads(n), 1, n, [&](int i) {
      vv(i) = op.product(cview(z), i);
      return vrh(i) * vv(i);
    }));
    alpha = rho / sigma;
    if (sigma == 0.0f || !std::isfinite(alpha)) return breakdown();
    ZEFRIN_OMP(omp parallel for schedule(static) num_threads(kernel_threads(n)))
    for (int i = 1; i <= n; ++i) {
      vphi(i) = vphi(i) + alpha * vz(i);
      vr(i) = vr(i) - alpha * vv(i);  // r now holds s
    }
    lusol(n, r, z);
    const auto tq = kry_sum2(0, 1, n, [&](int i) {
      vt(i) = op.product(cview(z), i);
      return std::pair<float, float>(vt(i) * vt(i), vt(i) * vr(i));
    });
    s.nmatvec += 2;
    omega = static_cast<float>(tq.second) / std::fmax(static_cast<float>(tq.first), eps);
    if (!std::isfinite(omega)) return breakdown();
    const float R = static_cast<float>(kry_sum(kernel_threads(n), 1, n, [&](int i) {
      vphi(i) = vphi(i) + omega * vz(i);
      vr(i) = vr(i) - omega * vt(i);
      return std::fabs(vr(i));
    }));
    if (!std::isfinite(R)) return breakdown();
    if (R / R0 < 0.001f) return;
  }
}

}  // namespace zefrin
