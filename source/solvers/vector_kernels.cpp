/*
 * Arithmetic on whole vectors for the iterative solvers: reductions to one number, and updates
 * that write a vector in place or into another. The reductions hand a per-element term to kry_sum,
 * while the updates run statically scheduled OpenMP loops, both asking kernel_threads for their
 * thread count. An update's iteration writes only its own element i, so threads never share a
 * result.
 */
#include "solvers/vector_kernels.h"

#include <cmath>

#include "utilities/zefrin_omp.h"

#include "solvers/block_sum2.h"

namespace zefrin {

int kernel_threads(long long n) { return loop_threads(n / kernel_share); }

// Each product is formed in float; the accumulated sum is converted to float only on return.
float adbk(int n, const array1<float>& a, const array1<float>& b) {
  const auto va = a.view();
  const auto vb = b.view();
  return static_cast<float>(kry_sum(kernel_threads(n), 1, n, [&](int i) { return va(i) * vb(i); }));
}

float adak(int n, const array1<float>& a) {
  const auto va = a.view();
  return static_cast<float>(kry_sum(kernel_threads(n), 1, n, [&](int i) { return va(i) * va(i); }));
}

float sumabsk(int n, const array1<float>& a) {
  const auto va = a.view();
  return static_cast<float>(kry_sum(kernel_threads(n), 1, n, [&](int i) { return std::fabs(va(i)); }));
}

void aesmbpak(int n, float s, const array1<float>& b, array1<float>& a) {
  // An exact zero factor leaves a untouched, not-a-number entries included.
  if (n < 1 || s == 0.0f) return;
  const auto vb = b.view();
  auto va = a.view();
  ZEFRIN_OMP(omp parallel for schedule(static) num_threads(kernel_threads(n)))
  for (int i = 1; i <= n; ++i) va(i) = s * vb(i) + va(i);
}

void aeapbk(int n, array1<float>& a, const array1<float>& b) {
  const auto vb = b.view();
  auto va = a.view();
  ZEFRIN_OMP(omp parallel for schedule(static) num_threads(kernel_threads(n)))
  for (int i = 1; i <= n; ++i) va(i) = va(i) + vb(i);
}

void aesmak(int n, float s, array1<float>& a) {
  auto va = a.view();
  // Zeros are stored rather than multiplied in, since 0 times a NaN or infinity would leave a NaN
  // in a.
  if (s == 0.0f) {
    for (int i = 1; i <= n; ++i) va(i) = 0.0f;
    return;
  }
  ZEFRIN_OMP(omp parallel for schedule(static) num_threads(kernel_threads(n)))
  for (int i = 1; i <= n; ++i) va(i) = s * va(i);
}

// Element i depends only on a(i) and b(i), so c may be the same array as either.
void ceambk(int n, const array1<float>& a, const array1<float>& b, array1<float>& c) {
  const auto va = a.view();
  const auto vb = b.view();
  auto vc = c.view();
  ZEFRIN_OMP(omp parallel for schedule(static) num_threads(kernel_threads(n)))
  for (int i = 1; i <= n; ++i) vc(i) = va(i) * vb(i);
}

void aeambk(int n, array1<float>& a, const array1<float>& b) {
  const auto vb = b.view();
  auto va = a.view();
  ZEFRIN_OMP(omp parallel for schedule(static) num_threads(kernel_threads(n)))
  for (int i = 1; i <= n; ++i) va(i) = va(i) * vb(i);
}

void aesmbk(int n, float s, const array1<float>& b, array1<float>& a) {
  auto va = a.view();
  // With a zero factor b is never read, so its NaN entries cannot reach a.
  if (s == 0.0f) {
    for (int i = 1; i <= n; ++i) va(i) = 0.0f;
    return;
  }
  const auto vb = b.view();
  ZEFRIN_OMP(omp parallel for schedule(static) num_threads(kernel_threads(n)))
  for (int i = 1; i <= n; ++i) va(i) = s * vb(i);
}

void aesumbmck(int n, int m, const array2<float>& b, const array1<float>& c, array1<float>& a) {
  const auto vb = b.view();
  auto va = a.view();
  // With no columns a keeps its old contents; it is not zeroed.
  if (m < 1) return;
  const float c1 = c(1);
  // The first column overwrites a, so a needs no start value, and a zero c(1) must still clear it
  // for the columns added below. With c = (0, 2, 0), a becomes zeros, then 2*b(:,2), and column 3
  // is skipped.
  if (c1 == 0.0f) {
    for (int i = 1; i <= n; ++i) va(i) = 0.0f;
  } else {
    ZEFRIN_OMP(omp parallel for schedule(static) num_threads(kernel_threads(n)))
    for (int i = 1; i <= n; ++i) va(i) = c1 * vb(i, 1);
  }
  // Columns are added one after another, so a(i) accumulates in order of j on any thread count. As
  // c(j) is read after a has been written, a must not be c.
  for (int j = 2; j <= m; ++j) {
    const float cj = c(j);
    if (cj == 0.0f) continue;
    ZEFRIN_OMP(omp parallel for schedule(static) num_threads(kernel_threads(n)))
    for (int i = 1; i <= n; ++i) va(i) = cj * vb(i, j) + va(i);
  }
}

}  // namespace zefrin
