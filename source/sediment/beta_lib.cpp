#include "sediment/beta_lib.h"

#include <algorithm>
#include <cmath>

#include "sediment/beta_def.h"
#include "sediment/sed_def.h"
#include "utilities/math_lib.h"

namespace zefrin::beta_lib {

namespace {

constexpr int nprofile = 100;  // profile-parameter nodes of either table

// The factor at one node (relative roughness x, profile parameter p): the velocity ln(z/x) of a rough log
// profile weighted by the concentration, over the depth-mean velocity ln(1/x) - 1, summed over 100 equal
// steps from the reference level 30 x to the surface; at most 1, rounded to three decimals.
double node_factor(double x, double p, bool rouse) {
  const double a = 30.0 * x;
  const double umean = std::log(1.0 / x) - 1.0;
  double su = 0.0, sc = 0.0;
  for (int k = 1; k <= 100; ++k) {
    const double z = a + (k - 1) * (1.0 - a) / 99.0;
    const double c = rouse ? std::pow(std::max((1.0 - z) / z, 0.0) * (a / (1.0 - a)), p) : std::exp(-p * z);
    su += std::log(z / x) * c;
    sc += c;
  }
  return std::min(1.0, std::round(su / (umean * sc) * 1000.0) / 1000.0);
}

}  // namespace

void bs_init() {
  beta_def_t& b = beta_def;
  const bool rouse = sed_def.ibt != btk_exponential;
  b.nbsx = 120;
  b.bsxmin = 0.0001f;
  b.dbsx = 0.0001f;
  float pmin = 0.0f, dp = 0.0f;
  if (rouse) {
    b.nbsrouse = nprofile;
    b.bsrousemin = pmin = 0.001f;
    b.dbsrouse = dp = 0.05f;
  } else {
    b.nbsexp = nprofile;
    b.bsexpmin = pmin = 0.01f;
    b.dbsexp = dp = 1.01f;
  }
  b.bstable.allocate(b.nbsx, nprofile);
  for (int j = 1; j <= nprofile; ++j)
    for (int i = 1; i <= b.nbsx; ++i) {
      const double x = static_cast<double>(b.bsxmin) + (i - 1) * static_cast<double>(b.dbsx);
      const double p = static_cast<double>(pmin) + (j - 1) * static_cast<double>(dp);
      b.bstable(i, j) = static_cast<float>(node_factor(x, p, rouse));
    }
}

float bslogexp_table(float x, float pe) {
  const beta_def_t& b = beta_def;
  return bs_lookup(b, x, pe, b.bsexpmin, b.dbsexp, b.nbsexp);
}

float bslogrouse_table(float x, float r) {
  const beta_def_t& b = beta_def;
  return bs_lookup(b, x, r, b.bsrousemin, b.dbsrouse, b.nbsrouse);
}

float bslogexp(float x, float pe) {
  constexpr float ln30 = 3.4011974f;
  const float a = 30.0f * x;
  const float b = std::log(1.0f / x);
  const float g = std::exp(pe * a);
  // g/exp(pe) and b/exp(pe) written so that a large Peclet number does not overflow.
  const float gd = std::exp(-pe * (1.0f - a));
  const float bd = b * std::exp(-pe);
  const float e1a = math_lib::e1x(pe * a).real();
  const float e1 = math_lib::e1x(pe).real();
  const float f = g / ((b - 1.0f) * (1.0f - gd)) * (e1a + ln30 / g - e1 - bd);
  return std::min(std::max(f, 0.1f), 1.0f);
}

}  // namespace zefrin::beta_lib
