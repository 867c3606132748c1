/*
 * Applies logarithm, exponential, power and square root to whole arrays. On x86-64 each public
 * function hands a vector routine to a lane helper chosen by element type and number of inputs:
 * four floats or two doubles per call. The helper runs the full groups first, then copies what is
 * left into a padded aligned buffer, calls the same routine once more and stores only the real
 * elements. Elsewhere plain scalar loops take over. No state is kept between calls.
 */
#include "utilities/vec_math.h"

#include <cmath>

#if defined(__x86_64__)
#include <emmintrin.h>

// The C library's SSE variants (the vector-function ABI names); declared here because <math.h> declares them
// only under fast-math, which the model does not build with.
extern "C" {
// In these names N4 or N2 gives the lane count without a mask, and each following v stands for one
// vector argument, so the power functions carry vv. Name and signature must agree, as the linker
// checks only the name.
__m128 _ZGVbN4v_logf(__m128);
__m128 _ZGVbN4v_expf(__m128);
__m128 _ZGVbN4vv_powf(__m128, __m128);
__m128d _ZGVbN2v_log(__m128d);
__m128d _ZGVbN2v_exp(__m128d);
__m128d _ZGVbN2vv_pow(__m128d, __m128d);
}
#endif

namespace zefrin::vec_math {

namespace {

#if defined(__x86_64__)

// One lane group at a time; the last, short group is filled by repeating its last element so every lane holds
// a value the function accepts.
template <class F>
void unary4(const float* in, float* out, int n, F fn) {
  // Each group is loaded whole before its result is stored, so out may equal in. With n = 0
  // neither the loop nor the tail runs.
  int i = 0;
  for (; i + 4 <= n; i += 4) _mm_storeu_ps(out + i, fn(_mm_loadu_ps(in + i)));
  if (i < n) {
    alignas(16) float a[4];
    // For n = 6 the tail starts at i = 4: k = 0 and 1 take in[4] and in[5], and k = 2 and 3 take
    // index n - 1 - i = 1, in[5] again. Nothing past the array is read.
    for (int k = 0; k < 4; ++k) a[k] = in[i + (i + k < n ? k : n - 1 - i)];
    _mm_store_ps(a, fn(_mm_load_ps(a)));
    // Only the real elements go back; writing all four lanes would overrun out.
    for (int k = 0; i + k < n; ++k) out[i + k] = a[k];
  }
}

// Two-input form of unary4, for functions that take a pair per lane.
template <class F>
void binary4(const float* x, const float* y, float* out, int n, F fn) {
  int i = 0;
  for (; i + 4 <= n; i += 4) _mm_storeu_ps(out + i, fn(_mm_loadu_ps(x + i), _mm_loadu_ps(y + i)));
  if (i < n) {
    alignas(16) float a[4];
    alignas(16) float b[4];
    for (int k = 0; k < 4; ++k) {
      // One index serves both inputs, so a padded lane repeats the last real pair and never mixes
      // x and y of different elements.
      const int j = i + k < n ? i + k : n - 1;
      a[k] = x[j];
      b[k] = y[j];
    }
    _mm_store_ps(a, fn(_mm_load_ps(a), _mm_load_ps(b)));
    for (int k = 0; i + k < n; ++k) out[i + k] = a[k];
  }
}

// With two lanes at most one element is left over, so the tail needs no loop: for n = 5 the groups
// start at 0 and 2, and in[4] fills both lanes.
template <class F>
void unary2(const double* in, double* out, int n, F fn) {
  int i = 0;
  for (; i + 2 <= n; i += 2) _mm_storeu_pd(out + i, fn(_mm_loadu_pd(in + i)));
  if (i < n) {
    alignas(16) double a[2] = {in[i], in[i]};
    _mm_store_pd(a, fn(_mm_load_pd(a)));
    out[i] = a[0];
  }
}

template <class F>
void binary2(const double* x, const double* y, double* out, int n, F fn) {
  int i = 0;
  for (; i + 2 <= n; i += 2) _mm_storeu_pd(out + i, fn(_mm_loadu_pd(x + i), _mm_loadu_pd(y + i)));
  if (i < n) {
    alignas(16) double a[2] = {x[i], x[i]};
    alignas(16) double b[2] = {y[i], y[i]};
    _mm_store_pd(a, fn(_mm_load_pd(a), _mm_load_pd(b)));
    out[i] = a[0];
  }
}

#endif

}  // namespace

#if defined(__x86_64__)

void vlog(const float* in, float* out, int n) { unary4(in, out, n, _ZGVbN4v_logf); }
void vexp(const float* in, float* out, int n) { unary4(in, out, n, _ZGVbN4v_expf); }
void vpow(const float* x, const float* y, float* out, int n) { binary4(x, y, out, n, _ZGVbN4vv_powf); }
void vlog(const double* in, double* out, int n) { unary2(in, out, n, _ZGVbN2v_log); }
void vexp(const double* in, double* out, int n) { unary2(in, out, n, _ZGVbN2v_exp); }
void vpow(const double* x, const double* y, double* out, int n) { binary2(x, y, out, n, _ZGVbN2vv_pow); }
// The lambda puts the processor's square root through the same lane loop. A negative element gives
// NaN and leaves errno alone.
void vsqrt(const float* in, float* out, int n) { unary4(in, out, n, [](__m128 v) { return _mm_sqrt_ps(v); }); }
void vsqrt(const double* in, double* out, int n) { unary2(in, out, n, [](__m128d v) { return _mm_sqrt_pd(v); }); }

#else

// Elsewhere the scalar functions: every element still takes one routine.
void vlog(const float* in, float* out, int n) { for (int i = 0; i < n; ++i) out[i] = std::log(in[i]); }
void vexp(const float* in, float* out, int n) { for (int i = 0; i < n; ++i) out[i] = std::exp(in[i]); }
void vpow(const float* x, const float* y, float* out, int n) {
  for (int i = 0; i < n; ++i) out[i] = std::pow(x[i], y[i]);
}
void vlog(const double* in, double* out, int n) { for (int i = 0; i < n; ++i) out[i] = std::log(in[i]); }
void vexp(const double* in, double* out, int n) { for (int i = 0; i < n; ++i) out[i] = std::exp(in[i]); }
void vpow(const double* x, const double* y, double* out, int n) {
  for (int i = 0; i < n; ++i) out[i] = std::pow(x[i], y[i]);
}
void vsqrt(const float* in, float* out, int n) { for (int i = 0; i < n; ++i) out[i] = std::sqrt(in[i]); }
void vsqrt(const double* in, double* out, int n) { for (int i = 0; i < n; ++i) out[i] = std::sqrt(in[i]); }

#endif

}  // namespace zefrin::vec_math
