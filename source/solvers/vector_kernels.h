// Vector kernels of the solvers on 4-byte arrays indexed 1..n. The names spell the operation: A, B, C
// vectors, S a scalar, E equals, M times, P plus, D dot product (AESMBPAK: a = s*b + a).
// Sums are block-ordered (fixed blocks added in order), so they have the same bits for any thread count.
#pragma once

#include "utilities/arrays.h"

namespace zefrin {

// Threads for a kernel of n elements: loop_threads of n / kernel_share(). A kernel does one or two
// operations per element, so a thread needs kernel_share() times the iterations of a loop over cells
// before waking it pays: on the 8-core development machine, under the passive wait policy, one parallel
// region over 10^5 elements took longer on 8 threads than on one. The count changes no result (sums are
// block-ordered). The share can be set (at least 1) for the flow-step benchmark's comparisons.
inline constexpr int default_kernel_share = 8;
int kernel_share();
void set_kernel_share(int share);
int kernel_threads(long long n);

float adbk(int n, const array1<float>& a, const array1<float>& b);          // sum a(i)*b(i)
float adak(int n, const array1<float>& a);                                  // sum a(i)^2
float sumabsk(int n, const array1<float>& a);                               // sum |a(i)|
void aesmbpak(int n, float s, const array1<float>& b, array1<float>& a);    // a = s*b + a; nothing when s = 0
void aeapbk(int n, array1<float>& a, const array1<float>& b);               // a = a + b
void aesmak(int n, float s, array1<float>& a);                              // a = s*a; zeros when s = 0
void ceambk(int n, const array1<float>& a, const array1<float>& b, array1<float>& c);  // c = a*b
void aeambk(int n, array1<float>& a, const array1<float>& b);               // a = a*b
void aesmbk(int n, float s, const array1<float>& b, array1<float>& a);      // a = s*b; zeros when s = 0
// a = sum_j c(j)*b(:,j), j = 1..m, with b an (n, m) array; columns with c(j) = 0 (j > 1) are skipped.
void aesumbmck(int n, int m, const array2<float>& b, const array1<float>& c, array1<float>& a);

}  // namespace zefrin
