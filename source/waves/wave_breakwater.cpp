// Breakwater cells of an output column: the waves that cross a permeable or porous breakwater (kinds 6
// and above) or pass under a floating one (kind 3) keep a transmitted share of their energy. Runs on the
// column as the march leaves it, before the heights of the column are taken.
#include <algorithm>
#include <cmath>

#include "utilities/math_const.h"
#include "waves/wave_def.h"
#include "waves/wave_lib.h"

namespace zefrin::wave_lib {

namespace {

// Energy divisor of a permeable or porous breakwater: the transmission t of the height grows with the
// relative height Hp / w of the waves just seaward and with the depth the breakwater stands in (d0). A
// height that rose across the cell (ratio r) is also held near the seaward one: for kinds 6 and 7 that cap
// only bounds the transmitted energy, so where the transmission already passes less, it stands (a cap
// that replaced it let a cell just past the threshold through at nearly the seaward height). Kinds 8 and
// above take the transmission alone.
float porous_divisor(int kind, float h, float hp, float w, float d0) {
  const float a = std::pow(hp / w, 0.31f);
  const float t = std::clamp(0.64f * a + 0.4f * std::max(0.0f, d0) / (hp + 0.01f), 0.01f, 0.99f);
  const float r = h / (hp + 0.01f);
  float f = 1.0f / (t * t);
  if (kind == 6 && r > 0.9f) f = std::max(f, 1.25f * r * r);
  if (kind == 7 && r > 1.01f) f = std::max(f, 1.5f * r * r);
  return f;
}

// Energy divisor of a floating breakwater of draft dr and width w in depth h, for the wavenumber k:
// the energy that passes under the pontoon.
float floating_divisor(float k, float w, float h, float dr) {
  const float q = k * w * std::sinh(std::min(k * h, 10.0f)) / std::cosh(std::min(k * std::fabs(h - dr), 10.0f));
  return 1.0f + q * q;
}

}  // namespace

void breakwater_column(int ii) {
  wave_def_t& w = wave_def;
  if (w.bw_i.empty()) return;
  const bool turned = w.imod == 1 || w.imod == 3;
  const int nif = turned ? w.jmax : w.imax, njf = turned ? w.imax : w.jmax;
  for (std::size_t n = 0; n < w.bw_i.size(); ++n) {
    int il = 0, j = 0;
    local_of(w.imod, nif, njf, w.bw_i[n], w.bw_j[n], il, j);
    if (il != ii) continue;
    const float width = turned ? w.dy_loc(j) : w.dx_loc(ii);
    // A breakwater in the first column has the incident waves seaward of it.
    const float hp = ii >= 2 ? w.hgt_pass(ii - 1, j) : w.hs_in;
    float f = 1.0f;
    if (w.bw_kind[n] >= 6) {
      const float h = 4.0f * std::sqrt(std::max(w.etot(j), 0.0f));
      f = porous_divisor(w.bw_kind[n], h, hp, width, w.bw_dep0[n] + w.eta_in);
    } else {
      w.bw_acted = 1;
      const int kd = std::clamp(static_cast<int>((w.dirm(j) + halfpi_f - w.dtheta) / w.dtheta + 1.5f), 1, w.ndir);
      const float t = ii >= 2 ? w.per_wav(ii - 1, j) : w.tp_pass;
      // The first of the frequencies nearest to 1/T.
      int lp = w.kfp;
      float best = 1.0f;
      for (int k = 1; k <= w.nfreq; ++k) {
        const float dist = std::fabs(w.freq(k) - 1.0f / t);
        if (dist < best) {
          best = dist;
          lp = k;
        }
      }
      f = floating_divisor(std::fabs(w.wnum(j, lp, kd)), width, w.dtot(ii, j), w.bw_val[n]);
    }
    for (int d = w.idir1; d <= w.ndir; ++d)
      for (int k = 1; k <= w.nfreq; ++k) w.ecol(j, k, d) /= f;
    w.etot(j) /= f;
  }
}

}  // namespace zefrin::wave_lib
