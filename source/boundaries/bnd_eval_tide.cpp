// The constituent sums of the tidal, harmonic and tidal-database strings at the current time (steps 2, 9
// and 10 of the forcing evaluation). Cosine arguments counted from 1 January are formed in double with
// the speeds in double: the time of year reaches thousands of hours, where a 4-byte speed or argument of a
// semidiurnal constituent would be off by a few 1e-4 rad.
#include <cmath>

#include "boundaries/bnd_apply.h"
#include "boundaries/bnd_def.h"
#include "main/zefrin_def.h"
#include "utilities/math_const.h"
#include "utilities/series_lib.h"

namespace zefrin {

namespace {

float blend(float ramp, float start, float forced) { return (1.0f - ramp) * start + ramp * forced; }

double d(float x) { return static_cast<double>(x); }

// The speed in double where set-up gave one.
double speed_k(const array1<double>& dp, const array1<float>& sp, int k) {
  return dp.allocated() && dp.size() >= k ? dp(k) : d(sp(k));
}

float term_k(float f, float amp, double arg) { return f * amp * static_cast<float>(std::cos(arg)); }

// The level sum of a tidal-database string (either kind).
template <class R>
float tdb_sum(const R& r, int j, double ty) {
  float level = r.wseoffset;
  for (int k = 1; k <= r.nfound; ++k)
    level += term_k(r.nodfac(k), r.tdbamp(j, k),
                    speed_k(r.speed_dp, r.speed, k) * ty + d(r.eqarg(k)) - d(r.tdbphase(j, k)));
  return level;
}

}  // namespace

float tidal_level(const tidal_bnd_type& r, int j, double t, double ty) {
  float level = r.wseoffset;
  for (int k = 1; k <= r.nconst; ++k) {
    const double cph = r.cphase(j, k);
    if (r.tidal)
      level += term_k(r.nodfac(k), r.amp(k), speed_k(r.speed_dp, r.speed, k) * ty + d(r.eqarg(k)) - d(r.phase(k)) + cph);
    else
      level += term_k(1.0f, r.amp(k), d(r.speed(k)) * t - d(r.phase(k)) + cph);
  }
  return level + r.dwse(j);
}

float tdb_level(const tdbwse_bnd_type& r, int j, double ty) { return tdb_sum(r, j, ty); }
float tdb_level(const tdbwsevel_bnd_type& r, int j, double ty) { return tdb_sum(r, j, ty); }

void bnd_eval_tidal() {
  bnd_def_t& b = bnd_def;
  const double t = zefrin_def.timehrs;
  const double ty = t + static_cast<double>(zefrin_def.hrsofyear);
  const float ramp = zefrin_def.ramp;
  for (int s = 1; s <= b.ntidal; ++s) {
    tidal_bnd_type& r = b.tidalbnd(s);
    for (int j = 1; j <= r.ncells; ++j) r.wsebnd(j) = blend(ramp, r.wseini(j), tidal_level(r, j, t, ty));
  }
}

void bnd_eval_tdb() {
  bnd_def_t& b = bnd_def;
  const double ty = static_cast<double>(zefrin_def.timehrs) + static_cast<double>(zefrin_def.hrsofyear);
  const float ramp = zefrin_def.ramp;
  for (int s = 1; s <= b.ntdbwse; ++s) {
    tdbwse_bnd_type& r = b.tdbwsebnd(s);
    for (int j = 1; j <= r.ncells; ++j) r.wsebnd(j) = blend(ramp, r.wseini(j), tdb_level(r, j, ty));
  }
  for (int s = 1; s <= b.ntdbwsevel; ++s) {
    tdbwsevel_bnd_type& r = b.tdbwsevelbnd(s);
    for (int j = 1; j <= r.ncells; ++j) {
      float u = 0.0f, v = 0.0f;
      for (int k = 1; k <= r.nfound; ++k) {
        const double a = speed_k(r.speed_dp, r.speed, k) * ty + d(r.eqarg(k));
        v += term_k(r.nodfac(k), r.tdbvamp(j, k), a - d(r.tdbvphase(j, k)));
        u += term_k(r.nodfac(k), r.tdbuamp(j, k), a - d(r.tdbuphase(j, k)));
      }
      r.wsebnd(j) = tdb_level(r, j, ty);
      r.ubnd(j) = u;
      r.vbnd(j) = v;
    }
    // Database components are east and north: turned into the grid axes.
    rotate_vector(r.ncells, r.ncells, r.gridang * rad2deg_f, r.ubnd, r.vbnd);
    for (int j = 1; j <= r.ncells; ++j) {
      r.wsebnd(j) = blend(ramp, r.wseini(j), r.wsebnd(j));
      r.ubnd(j) = blend(ramp, r.uini(j), r.ubnd(j));
      r.vbnd(j) = blend(ramp, r.vini(j), r.vbnd(j));
    }
  }
}

}  // namespace zefrin
