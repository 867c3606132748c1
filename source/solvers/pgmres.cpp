// Restarted GMRES with a Krylov dimension of 3, right-preconditioned by ILUTP, built at a call that has a
// residual to reduce unless solve() hands over the kept factors of the equation.
// Y. Saad and M. H. Schultz (1986), SIAM J. Sci. Stat. Comput. 7(3), 856-869.
#include <array>
#include <cmath>

#include "solvers/block_sum2.h"
#include "solvers/krylov_common.h"
#include "solvers/solv_lib.h"
#include "solvers/vector_kernels.h"
#include "utilities/zefrin_omp.h"

namespace zefrin {

using krylov_detail::breakdown;
using krylov_detail::cview;

namespace {

// One step of Gram-Schmidt over m elements: w = f q + w (w untouched for f = 0, the kernel's rule), then
// t = b w, the terms of the next product.
void gs_step_dot(int m, float f, const float* __restrict q, float* __restrict w, const float* __restrict b,
                 float* __restrict t) {
  if (f == 0.0f) {
    for (int k = 0; k < m; ++k) t[k] = b[k] * w[k];
    return;
  }
  for (int k = 0; k < m; ++k) {
    const float v = f * q[k] + w[k];
    w[k] = v;
    t[k] = b[k] * v;
  }
}

// The last step: w = f q + w, then t = w w, the terms of its norm.
void gs_step_norm(int m, float f, const float* __restrict q, float* __restrict w, float* __restrict t) {
  if (f == 0.0f) {
    for (int k = 0; k < m; ++k) t[k] = w[k] * w[k];
    return;
  }
  for (int k = 0; k < m; ++k) {
    const float v = f * q[k] + w[k];
    w[k] = v;
    t[k] = v * v;
  }
}

}  // namespace

void pgmres(const int& nit, const array2<float>& acoef, const array1<float>& ap, const array1<float>& su,
            array1<float>& phi) {
  constexpr int mdim = 3;
  constexpr float eps = 1e-15f;
  const int n = geo_def.ncells;
  auto& s = solv_def;
  krylov_detail::begin_call();
  if (nit < 1) return;
  // The preconditioned basis vectors z_j = M^-1 q_j, one for each Arnoldi step: the matrix-vector
  // products read them (their ghost entries stay zero) and the correction sums them, so a cycle sweeps
  // the factors once a step and not once more for its correction.
  std::array<array1<float>*, mdim> zp{&krylov_detail::work_vector(s.kry_z, geo_def.ncellsD),
                                      &krylov_detail::work_vector(s.kry_zs[0], geo_def.ncellsD),
                                      &krylov_detail::work_vector(s.kry_zs[1], geo_def.ncellsD)};
  // The factors are made when first needed: a system already solved costs one residual, not a factorisation.
  bool factored = false;
  auto factorise = [&]() {
    krylov_detail::factorise([&] { ilutp_coef(n, acoef, ap); });
    factored = true;
  };

  const auto op = krylov_detail::make_operator(acoef, ap);
  // The basis: every entry of a vector is written before it is read.
  std::array<array1<float>*, mdim + 1> qp{};
  for (std::size_t k = 0; k < qp.size(); ++k) qp[k] = &krylov_detail::work_vector(s.kry_v[k], n);
  auto Q = [&](std::size_t k) -> array1<float>& { return *qp[k]; };
  // The small Hessenberg system on the stack, indexed from 1.
  std::array<std::array<float, mdim + 1>, mdim + 2> hs{};
  std::array<float, mdim + 2> gs{};
  std::array<float, mdim + 1> css{}, sns{}, ys{};
  const auto h = [&](int r, int c) -> float& { return hs[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)]; };
  const auto cs = [&](int k) -> float& { return css[static_cast<std::size_t>(k)]; };
  const auto sn = [&](int k) -> float& { return sns[static_cast<std::size_t>(k)]; };
  const auto g = [&](int k) -> float& { return gs[static_cast<std::size_t>(k)]; };
  const auto y = [&](int k) -> float& { return ys[static_cast<std::size_t>(k)]; };
  const auto vsu = su.view();
  const auto vphi = cview(phi);

  float tau = 0.0f;
  for (int cycle = 1; cycle <= nit; ++cycle) {
    auto vq1 = Q(0).view();
    // The first cycle's residual is the one solve() left, when it did.
    const double ss = cycle == 1 && krylov_detail::take_r0() ? s.kry_r0_sum
                                                              : kry_sum(loop_threads(n), 1, n, [&](int i) {
                                                                  vq1(i) = op.residual(vphi, vsu, i);
                                                                  return vq1(i) * vq1(i);
                                                                });
    const float beta = std::sqrt(static_cast<float>(ss) + eps);
    if (!std::isfinite(beta)) return breakdown();
    if (cycle == 1) tau = 0.001f * beta;
    // Nothing left to reduce: a zero residual, or a restart whose true residual already meets the
    // tolerance that the previous cycle's estimate just missed.
    if (ss == 0.0 || (cycle > 1 && beta <= tau)) return;
    s.nitlast = cycle;
    if (!factored) {
      if (s.ilu_have)
        factored = true;  // the kept factors of this equation
      else
        factorise();
    }
    // Q(0) is normalised on its way into the first sweeps.
    float qscale = 1.0f / (beta + eps);
    for (int k = 1; k <= mdim + 1; ++k) g(k) = 0.0f;
    g(1) = beta;

    int i = 1;
    float rho = 0.0f;
    for (;;) {
      array1<float>& z = *zp[static_cast<std::size_t>(i - 1)];
      lusol_scaled(n, qscale, Q(static_cast<std::size_t>(i - 1)), z);
      // Modified Gram-Schmidt, each subtraction in one pass with the next product (or the norm): the
      // values are those of the kernels one after another.
      float* const wn = Q(static_cast<std::size_t>(i)).data();
      {
        const float* const q0 = Q(0).data();
        const float* const zs = z.data();
        h(1, i) = static_cast<float>(kry_sum_by(loop_threads(n), 1, n, [&](int lo, int hi, float* t) {
          for (int p = lo; p <= hi; ++p) {
            const float v = op.product(zs, p);
            wn[p - 1] = v;
            t[p - lo] = q0[p - 1] * v;
          }
        }));
      }
      ++s.nmatvec;
      for (int j = 1; j <= i; ++j) {
        const float f = -h(j, i);
        const float* const qj = Q(static_cast<std::size_t>(j - 1)).data();
        const float* const qn = j < i ? Q(static_cast<std::size_t>(j)).data() : nullptr;
        const double d = kry_sum_by(kernel_threads(n), 1, n, [&](int lo, int hi, float* t) {
          const int m = hi - lo + 1;
          if (qn != nullptr)
            gs_step_dot(m, f, qj + lo - 1, wn + lo - 1, qn + lo - 1, t);
          else
            gs_step_norm(m, f, qj + lo - 1, wn + lo - 1, t);
        });
        if (j < i)
          h(j + 1, i) = static_cast<float>(d);
        else
          h(i + 1, i) = std::sqrt(static_cast<float>(d) + eps);
      }
      qscale = 1.0f / std::fmax(h(i + 1, i), eps);
      for (int k = 2; k <= i; ++k) {
        const float t = h(k - 1, i);
        h(k - 1, i) = cs(k - 1) * t + sn(k - 1) * h(k, i);
        h(k, i) = -sn(k - 1) * t + cs(k - 1) * h(k, i);
      }
      float gamma = std::sqrt(h(i, i) * h(i, i) + h(i + 1, i) * h(i + 1, i));
      if (gamma == 0.0f) gamma = eps;
      cs(i) = h(i, i) / gamma;
      sn(i) = h(i + 1, i) / gamma;
      g(i + 1) = -sn(i) * g(i);
      g(i) = cs(i) * g(i);
      h(i, i) = cs(i) * h(i, i) + sn(i) * h(i + 1, i);
      rho = std::fabs(g(i + 1));
      if (!std::isfinite(rho) || !std::isfinite(h(i, i))) return breakdown();
      // The new basis vector is normalised on its way into the next sweeps, when the cycle goes on: the
      // correction never reads the last one.
      if (i >= mdim || rho <= tau) break;
      ++i;
    }

    // Back substitution on the rotated upper triangle.
    for (int k = i; k >= 1; --k) {
      float sum = g(k);
      for (int j = k + 1; j <= i; ++j) sum -= h(k, j) * y(j);
      if (h(k, k) == 0.0f) return breakdown();
      y(k) = sum / h(k, k);
      if (!std::isfinite(y(k))) return breakdown();
    }
    // Correction phi = phi + sum_j y(j) z_j (= M^-1 sum_j y(j) q_j), each cell's sum from zero in the
    // order of j.
    {
      static_assert(mdim == 3, "the correction sums three basis vectors");
      const float* z1 = zp[0]->data();
      const float* z2 = zp[1]->data();
      const float* z3 = zp[2]->data();
      float* ph = cells_of(phi.view());
      const float y1 = y(1), y2 = y(2), y3 = y(3);
      const int m = i;
      ZEFRIN_OMP(omp parallel for schedule(static) num_threads(kernel_threads(n)))
      for (int p = 0; p < n; ++p) {
        float acc = 0.0f;
        acc += y1 * z1[p];
        if (m > 1) acc += y2 * z2[p];
        if (m > 2) acc += y3 * z3[p];
        ph[p] = ph[p] + acc;
      }
    }
    if (rho <= tau) return;
  }
}

}  // namespace zefrin
