// The suspended-load correction factor of a logarithmic velocity profile with an exponential or a Rouse
// concentration profile: a table built once at set-up and its bilinear look-ups, and the closed form of the
// exponential profile.
#pragma once

#include <algorithm>

#include "sediment/beta_def.h"

namespace zefrin::beta_lib {

// Fills beta_def for the profile of sed_def.ibt: 1 the exponential profile, any other value the Rouse one.
void bs_init();

// Bilinear interpolation in the table; positions are clamped to it, so that the last node and beyond
// give the last node and below the first the first. Inline: the per-cell loops call it for every cell.
// The position along the profile parameter p, clamped, and the value at roughness x and that position:
// a caller that meets the same x and position again has the same value.
inline float bs_position(float p, float pmin, float dp, int np) {
  return std::clamp((p - pmin) / dp + 1.0f, 1.0f, static_cast<float>(np));
}
inline float bs_lookup_at(const beta_def_t& b, float x, float v, int np) {
  const float u = std::clamp((x - b.bsxmin) / b.dbsx + 1.0f, 1.0f, static_cast<float>(b.nbsx));
  const int i = std::min(static_cast<int>(u), b.nbsx - 1);
  const int j = std::min(static_cast<int>(v), np - 1);
  const float wa = u - static_cast<float>(i);
  const float wb = v - static_cast<float>(j);
  const auto& t = b.bstable;
  return (1.0f - wb) * ((1.0f - wa) * t(i, j) + wa * t(i + 1, j)) +
         wb * ((1.0f - wa) * t(i, j + 1) + wa * t(i + 1, j + 1));
}
inline float bs_lookup(const beta_def_t& b, float x, float p, float pmin, float dp, int np) {
  return bs_lookup_at(b, x, bs_position(p, pmin, dp, np), np);
}

// The factor at relative roughness x = z0/h and Peclet number pe = ws h/eps (table of the exponential
// profile), or at Rouse number r (table of the Rouse profile). Positions outside the table take its edge.
float bslogexp_table(float x, float pe);
float bslogrouse_table(float x, float r);

// The exponential profile's factor integrated exactly from the reference level 30 x to the surface,
// limited to 0.1..1.
float bslogexp(float x, float pe);

}  // namespace zefrin::beta_lib
