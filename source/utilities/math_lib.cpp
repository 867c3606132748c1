#include "utilities/math_lib.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "utilities/math_const.h"

namespace zefrin::math_lib {

namespace {

constexpr float sqrt_2pi = 2.5066283f;
constexpr double euler_gamma = 0.5772156649015329;

// Lanczos series for ln(gamma), g = 5, six terms (Press et al., Numerical Recipes, gammln).
constexpr float lanczos[6] = {76.18009172947146f,  -86.50532032941677f,    24.01409824083091f,
                              -1.231739572450155f, 0.1208650973866179e-2f, -0.5395239384953e-5f};

// Exponential integral E1(z) (Zhang and Jin, Computation of Special Functions, 1996, routine E1Z):
// power series near the origin, continued fraction elsewhere.
std::complex<double> e1z_d(std::complex<double> z) {
  const double a0 = std::abs(z);
  if (a0 == 0.0) return {1.0e30, 0.0};
  if (a0 <= 10.0 || (z.real() < 0.0 && a0 < 20.0)) {
    std::complex<double> s = 1.0, r = 1.0;
    for (int k = 1; k <= 150; ++k) {
      r = -r * static_cast<double>(k) * z / ((k + 1.0) * (k + 1.0));
      s += r;
      if (std::abs(r) <= std::abs(s) * 1.0e-15) break;
    }
    return -euler_gamma - std::log(z) + z * s;
  }
  std::complex<double> t = 0.0;
  for (int k = 120; k >= 1; --k) t = static_cast<double>(k) / (1.0 + static_cast<double>(k) / (z + t));
  std::complex<double> e1 = std::exp(-z) / (z + t);
  if (z.real() <= 0.0 && z.imag() == 0.0) e1 -= std::complex<double>(0.0, pi_d);
  return e1;
}

}  // namespace

float lognpdf(float x, float mu, float sigma) {
  const float d = (std::log(x) - mu) / sigma;
  return std::exp(-d * d / 2.0f) / (x * sigma * sqrt_2pi);
}

float erfinv(float x) {
  const float b = std::log(1.0f - x * x);
  const float c = 0.5f * b + 4.546894f;  // 2 / (pi a)
  const float sgn = x > 0.0f ? 1.0f : (x < 0.0f ? -1.0f : 0.0f);
  return sgn * std::sqrt(std::sqrt(c * c - b / 0.140012f) - c);
}

float logninv(float p, float mu, float sigma) {
  return std::exp(mu - sigma * 1.4142135f * erfinv(1.0f - 2.0f * p));
}

float erf(float x) {
  // The series alternates and loses everything to cancellation for large |x|; erf is odd.
  if (x < 0.0f) return -erf(-x);
  if (x > 3.0f) return 1.0f;
  const float b = 2.0f * x / 1.7724539f;
  float s = 1.0f, t = 1.0f;
  for (int n = 1; n <= 40; ++n) {
    const float fn = static_cast<float>(n);
    const float next = t * (-x * x) * (2.0f * fn - 1.0f) / (fn * (2.0f * fn + 1.0f));
    if (std::fabs(next) <= 0.0001f / b) break;
    s += next;
    t = next;
  }
  return std::fmin(1.0f, s * b);
}

float ei(float x) {
  // Zhang and Jin, routine EIX: power series up to 40, asymptotic series beyond.
  const double xd = x;
  if (xd == 0.0) return -1.0e25f;
  if (xd <= 40.0) {
    double r = 1.0, s = 1.0;
    for (int k = 1; k <= 100; ++k) {
      r = r * k * xd / ((k + 1.0) * (k + 1.0));
      s += r;
      if (std::fabs(r / s) <= 1.0e-15) break;
    }
    return static_cast<float>(euler_gamma + std::log(xd) + xd * s);
  }
  double r = 1.0, s = 1.0;
  for (int k = 1; k <= 20; ++k) {
    r = r * k / xd;
    s += r;
  }
  return static_cast<float>(std::exp(xd) / xd * s);
}

float gammln(float x) {
  float ser = 1.0f;
  for (int j = 0; j < 6; ++j) ser += lanczos[j] / (x + static_cast<float>(j + 1));
  const float tmp = x + 5.5f;
  return (x + 0.5f) * std::log(tmp) - tmp + std::log(sqrt_2pi * ser / x);
}

float beta(float z, float w) { return std::exp(gammln(z) + gammln(w) - gammln(z + w)); }

std::complex<float> e1z(std::complex<float> z) {
  const std::complex<double> r = e1z_d(std::complex<double>(z.real(), z.imag()));
  return {static_cast<float>(r.real()), static_cast<float>(r.imag())};
}

std::complex<float> e1x(float x) { return e1z(std::complex<float>(x, 0.0f)); }

namespace {

void sortup_impl(int n, array1<float>& a, array1<int>* order) {
  const int la = a.lbound() - 1;  // position k is a(la + k)
  array1<int> perm;
  perm.allocate(std::max(n, 0));
  for (int k = 1; k <= n; ++k) perm(k) = k;
  for (int i = 1; i <= n - 1; ++i) {
    // Strict comparison against a minimum that starts at +infinity: the first of equal values wins and
    // a NaN is never chosen.
    float amin = std::numeric_limits<float>::infinity();
    int imin = i;
    for (int j = i; j <= n; ++j)
      if (a(la + j) < amin) {
        amin = a(la + j);
        imin = j;
      }
    if (imin != i) {
      std::swap(a(la + i), a(la + imin));
      std::swap(perm(i), perm(imin));
    }
  }
  if (order) {
    if (!order->allocated()) order->allocate(std::max(n, 0));
    const int lo = order->lbound() - 1;
    for (int k = 1; k <= n; ++k) (*order)(lo + k) = perm(k);
  }
}

}  // namespace

void sortup(int n, array1<float>& a) { sortup_impl(n, a, nullptr); }
void sortup(int n, array1<float>& a, array1<int>& order) { sortup_impl(n, a, &order); }

float avgval(int n, const array1<float>& a) {
  const int la = a.lbound() - 1;
  float s = 0.0f;
  for (int k = 1; k <= n; ++k) s += a(la + k);
  return s / static_cast<float>(n);
}

}  // namespace zefrin::math_lib
