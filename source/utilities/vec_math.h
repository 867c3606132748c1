// Logarithms, exponentials and powers of whole arrays through the C library's vector math (two doubles or
// four floats at a time, within a few units in the last place of the scalar functions). Every element,
// whatever its position or the array's length, takes the same vector routine: a short tail is padded, never
// handed to the scalar function, so a cell gets the same bits whichever thread or block it falls in. The
// bits may differ between processors (the library picks its routine at load time). Pure: may be called
// inside parallel loops. `out` may be `in` (or `x`); otherwise the arrays must not overlap.
#pragma once

#include <bit>
#include <cstdint>

namespace zefrin::vec_math {

// c ? a : b through the bits, which the compiler keeps as a select in a vector loop where a ?: of floats
// around a division (or an && of two tests) becomes a branch and keeps the loop scalar. Both sides are
// formed wherever it is called, so a side's division runs in lanes not taken too (exactly rounded, no trap
// enabled); the taken side has the bits of the branch.
[[gnu::always_inline]] inline float pick(bool c, float a, float b) {
  const std::uint32_t m = 0u - static_cast<std::uint32_t>(c);
  return std::bit_cast<float>((std::bit_cast<std::uint32_t>(a) & m) | (std::bit_cast<std::uint32_t>(b) & ~m));
}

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
