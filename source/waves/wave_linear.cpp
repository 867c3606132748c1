// Point formulas of linear wave theory used on the flow grid: orbital velocities and the wavenumber on a
// current.
#include <algorithm>
#include <cmath>
#include <string>

#include "flow/flow_def.h"
#include "utilities/diag_lib.h"
#include "utilities/math_const.h"
#include "utilities/zefrin_omp.h"
#include "waves/wave_column.h"
#include "waves/wave_lib.h"

namespace zefrin::wave_lib {

namespace {

void report_nan(float wa, float theta, float h, float u, float v) {
  // One report at a time; a log that cannot be written must not throw out of a caller's parallel region,
  // and the next message of the run reports it anyway.
  ZEFRIN_OMP(omp critical(wave_lib_nan_report))
  {
    try {
      diag_lib::diag_print_lines({"ERROR: Calculated NaN value for wk in wavenumber", "wa=" + list_text(wa),
                                  "wd=" + list_text(theta), "h=" + list_text(h), "u=" + list_text(u),
                                  "v=" + list_text(v)});
    } catch (...) {
    }
  }
}
}  // namespace

float waveorb_linear(float h, float H, float T, float L) {
  return pi_f * std::min(H, 0.78f * h) / (std::max(T, 2.0f) * std::sinh(std::min(twopi_f * h / L, 10.0f)));
}

float waveorbrep_ss87(float g, float h, float H, float T) {
  const float tn = std::sqrt(h / g);
  return 0.19f * (1.0f + std::tanh(1.34f - 7.76f * tn / T)) * H / tn;
}

float wavenumber(float wa, float theta, float h, float u, float v, float tol) {
  const float g = flow_def.grav;
  // Explicit still-water estimate (Guo 2002, Coastal Engineering 45).
  const float x = wa / std::sqrt(g / h);
  const float kh0 = x * x / std::pow(1.0f - std::exp(-std::pow(x, 2.4908f)), 0.4015f);
  const float k0 = kh0 / h;
  const float uu = u * std::cos(theta) + v * std::sin(theta);
  const float d0 = wa - k0 * uu;
  float k = 0.3f * k0 + 0.7f * d0 * d0 / (g * std::tanh(k0 * h));
  float knew = k;
  for (int it = 1; it <= 6; ++it) {
    const float th = std::tanh(k * h);
    const float dop = wa - k * uu;
    const float f = g * k * th - dop * dop;
    const float df = g * (th + k * h * (1.0f - th * th)) + 2.0f * uu * dop;
    knew = k - f / df;
    if (knew < 1e-6f || knew > 1e6f) return 2.0f * k0;
    if (std::isnan(knew)) {
      report_nan(wa, theta, h, u, v);
      return k0;
    }
    if (std::fabs(knew - k) < tol) return knew;
    k = knew;
  }
  return knew;
}

float wavelength(float wa, float theta, float h, float u, float v, float tol) {
  return twopi_f / wavenumber(wa, theta, h, u, v, tol);
}

}  // namespace zefrin::wave_lib
