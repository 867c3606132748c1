// Logarithms, exponentials and powers of whole arrays through the C library's vector math (two doubles or
// four floats at a time, within a few units in the last place of the scalar functions). Every element,
// whatever its position or the array's length, takes the same vector routine: a short tail is padded, never
// handed to the scalar function, so a cell gets the same bits whichever thread or block it falls in. The
// bits may differ between processors (the library picks its routine at load time). Pure: may be called
// inside parallel loops. `out` may be `in` (or `x`); otherwise the arrays must not overlap.
#pragma once

namespace zefrin::vec_math {

void vlog(const float* in, float* out, int n);
void vexp(const float* in, float* out, int n);
void vpow(const float* x, const float* y, float* out, int n);

void vlog(const double* in, double* out, int n);
void vexp(const double* in, double* out, int n);
void vpow(const double* x, const double* y, double* out, int n);

// Square roots, the processor's own (correctly rounded: the same bits as std::sqrt), without the scalar
// function's error reporting, which keeps a compiler from vectorising a loop that calls it.
void vsqrt(const float* in, float* out, int n);
void vsqrt(const double* in, double* out, int n);

}  // namespace zefrin::vec_math
