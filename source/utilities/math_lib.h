// Special functions for the sediment, wave-breaking and velocity-profile formulas, and two small array
// routines. Everything works in 4-byte reals, except that the exponential integrals are summed in 8-byte
// arithmetic: their power series cancel badly (in 4 bytes E1(10) comes out negative). All routines are
// pure and may be called inside parallel loops.
#pragma once

#include <complex>
#include <limits>

#include "utilities/arrays.h"

namespace zefrin::math_lib {

// Log-normal probability density at x.
float lognpdf(float x, float mu, float sigma);

// Inverse error function, Winitzki's closed form (a = 0.140012); about 3 significant digits.
float erfinv(float x);

// The x at which the log-normal distribution function reaches p (0 < p < 1), through erfinv.
float logninv(float p, float mu, float sigma);

// Error function by its Maclaurin series to an absolute 1e-4; 1 above x = 3, odd in x.
float erf(float x);

// Exponential integral Ei(x) for x > 0; -1e25 at x = 0.
float ei(float x);

// Natural logarithm of the gamma function (the six-term Lanczos series, g = 5) for x > 0.
float gammln(float x);

// Beta function B(z, w) for positive z and w.
float beta(float z, float w);

// Exponential integral E1(z), principal branch; 1e30 at z = 0.
std::complex<float> e1z(std::complex<float> z);

// E1 of a real x as a complex number: E1(x) for x > 0; -Ei(-x) - i*pi for x < 0; 1e30 at x = 0.
std::complex<float> e1x(float x);

// Sorts a(1..n) ascending in place by selection (not stable; NaNs end up last); order(k), when given,
// receives the position before sorting of the value now at k. The arrays may have any lower bound:
// position k is the k-th element.
void sortup(int n, array1<float>& a);
void sortup(int n, array1<float>& a, array1<int>& order);

// Mean of a(1..n), summed in index order in 4 bytes.
float avgval(int n, const array1<float>& a);

}  // namespace zefrin::math_lib
