/*
 * Turns wind speed into drag coefficients, a roughness and a height factor, each formula clamped
 * so that calm air or zero height or depth stays finite.
 */
#include "meteorological/met_lib.h"

#include <algorithm>
#include <cmath>

#include "meteorological/met_def.h"

namespace zefrin::met_lib {

float wind_drag_hsu(float w) {
  if (w <= 30.0f) {
    // Calm air is taken as 0.01 m/s, which gives 0.4 / 23.77 = 0.0168 and a coefficient of about
    // 2.8e-4.
    const float d = met_def.dragfac / (14.56f - 2.0f * std::log(std::max(w, 0.01f)));
    return d * d;
  }
  // Both branches give about 2.66e-3 at 30 m/s with the default factor.
  return std::max(0.00386f - 0.00004f * w, 0.0015f);
}

float wind_normrough(float wx, float wy) {
  const float cd = wind_drag_hsu(std::sqrt(wx * wx + wy * wy));
  return std::exp(1.0f - 0.4f / std::sqrt(cd));
}

float wind_heightcorr(float z, float zref, float p) { return std::pow(zref / std::max(z, 0.01f), p); }

float wind_drag_teeter(float w, float d) {
  const float c = 0.4f / (16.11f - 0.5f * std::log(std::max(d, 0.001f)) - 2.48f * std::log(std::max(w, 0.01f)));
  return c * c;
}

float wind_drag_coeff_smith_banke(float w, float w1, float w2, float cd1, float cd2) {
  if (w <= w1) return cd1;
  if (w > w2) return cd2;
  // Equal w1 and w2 do not divide by zero here, since a numeric speed has already returned above.
  return cd1 + (cd2 - cd1) * (w - w1) / (w2 - w1);
}

float wind_drag_garratt(float w) { return std::min(std::max(0.001f * (0.75f + 0.067f * w), 0.00075f), 0.00264f); }

float wind_drag_large_pond(float w) { return std::min(std::max(0.001f * (0.49f + 0.065f * w), 0.00075f), 0.00264f); }

}  // namespace zefrin::met_lib
