// The JONSWAP orbital velocity and the cnoidal-wave solution.
#include "waves/wave_jonswap_cnoidal.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "flow/flow_def.h"
#include "utilities/diag_lib.h"
#include "utilities/math_const.h"
#include "waves/wave_column.h"
#include "waves/wave_lib.h"

namespace zefrin::wave_lib {

namespace {

// Complete elliptic integrals K(m) and E(m) in the complementary parameter q = 1 - m, by the
// polynomial-logarithmic approximations of Abramowitz and Stegun (1964), 17.3.33 and 17.3.35; b is the
// factor of -ln q in K.
struct elliptic {
  float b, k, e;
};
elliptic elliptic_of(float q) {
  const float lq = std::log(q);
  const float b = 0.5f + 0.1213478f * q + 0.0288729f * q * q;
  return {b, 1.3862944f + 0.1119723f * q + 0.0725296f * q * q - b * lq,
          1.0f + 0.4630151f * q + 0.1077812f * q * q - (0.2452727f * q + 0.0412496f * q * q) * lq};
}
}  // namespace

float waveorbrep_jonswap(float hs, float tp, float theta, float gamma, float h, float u, float v, float* tm) {
  const float fp = 1.0f / tp, df = 0.05f * fp;
  const float a = 3.2831f * hs * hs * 0.0625f * fp * fp * fp * fp;
  float su_sum = 0.0f, suf_sum = 0.0f;
  for (int n = 0; n <= 96; ++n) {
    const float r = 0.2f + 0.05f * static_cast<float>(n), f = r * fp;
    const float k = wavenumber(twopi_f * f, theta, h, u, v, 0.001f);
    // 2 sigma^2 of the peak width: sigma 0.09 above the peak, 0.07 at and below it.
    const float s = r > 1.0f ? 0.0162f : 0.0098f;
    const float spec = a / std::pow(f, 5.0f) * std::exp(-1.25f / std::pow(r, 4.0f)) *
                       std::pow(gamma, std::exp(-(r - 1.0f) * (r - 1.0f) / s));
    const float tr = twopi_f * f / std::sinh(k * h);
    const float su = tr * tr * spec;
    su_sum += su;
    suf_sum += su * f;
  }
  if (tm) *tm = su_sum / suf_sum;
  return std::sqrt(2.0f * su_sum * df);
}

void cnoidal_sol(float H, float h, float T, float& ur, float& L, float& c, float& efactor) {
  const float g = flow_def.grav;
  const float l0 = h * T * std::sqrt(g / h);
  L = l0 * std::sqrt(1.0f + H / h);
  ur = L * L * H / (h * h * h);
  // The start can underflow for very long waves; q stays inside (0, 1] so that ln q is defined.
  float q = std::clamp(std::exp(2.0f * (1.3862944f - std::sqrt(0.1875f * ur))), std::numeric_limits<float>::min(),
                       1.0f);
  elliptic el = elliptic_of(q);
  float m = 1.0f - q, t = 0.0f;
  for (int i = 1; i <= 10; ++i) {
    const float fq = 1.0f - q - 0.1875f * ur / (el.k * el.k);
    const float dk = 0.1119723f + 2.0f * 0.0725296f * q - (0.1213478f + 2.0f * 0.0288729f * q) * std::log(q) - el.b / q;
    const float dfq = 0.375f * ur / (el.k * el.k * el.k) * dk - 1.0f;
    // A Newton step that would leave (0, 1] at the low end is halved until it stays inside.
    float step = fq / dfq;
    while (!(q - step > 0.0f) && std::fabs(step) > 0.0f) step *= 0.5f;
    q = std::min(q - step, 1.0f);
    m = 1.0f - q;
    el = elliptic_of(q);
    t = 2.0f / m - 1.0f - 3.0f * el.e / (m * el.k);
    L = l0 * std::sqrt(1.0f + t * H / h);
    const float ur_new = L * L * H / (h * h * h);
    diag_lib::diag_console_line("i = " + list_text(i) + ", em1 = " + list_text(q) + ", Ur = " + list_text(ur_new));
    const bool done = std::fabs(ur - ur_new) / std::fabs(ur_new) <= 0.001f;
    ur = ur_new;
    if (done) break;
  }
  c = std::sqrt(g * h * (1.0f + t * H / h));
  const float ek = el.e / el.k;
  const float one = 1.0f - m - ek;
  efactor = std::min(((3.0f * m * m - 5.0f * m + 2.0f + (4.0f * m - 2.0f) * ek) / 3.0f - one * one) / (m * m), 0.125f);
}

}  // namespace zefrin::wave_lib
