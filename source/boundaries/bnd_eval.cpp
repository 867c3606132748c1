// Forcing of the driven strings at the current time, and the sharing of river flows among their faces.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

#include "boundaries/bnd_apply.h"
#include "boundaries/bnd_def.h"
#include "boundaries/bnd_nest.h"
#include "flow/flow_def.h"
#include "friction/fric_def.h"
#include "geospatial/geo_def.h"
#include "interpolation/plagr_lib.h"
#include "main/zefrin_def.h"
#include "utilities/diag_lib.h"
#include "utilities/math_const.h"

namespace zefrin {

namespace {

// Turns the records of the driven boundary strings into the values that hold at the current time,
// then puts river flow on its faces. bnd_eval interpolates each series, blends the result with the
// starting state by the ramp and stores it in the record; tidal, nested and database strings go to
// their own evaluators. bndriver_vel reads the qcur stored there, so bnd_eval has to run first in
// a step. It writes ghost velocities and face fluxes, and bnd_flux_check sums those fluxes again
// without changing them.
constexpr int ncoef = 4;

// Value of one series at time t with the given order; cursor is the window hint kept in the record.
float series_at(int n, const float* times, const float* vals, float t, int order, int& cursor) {
  float coef[ncoef] = {};
  int nd = 0;
  // The fit depends on the times alone, and the evaluation reuses its coefficients, nd and cursor,
  // so the two calls must get the same n and cursor.
  plagr_lib::plagr_fit(n, times, t, ncoef, coef, order, nd, cursor);
  return plagr_lib::plagr_eval(n, vals, ncoef, coef, nd, cursor);
}

// Ramp 0 gives start and ramp 1 gives forced: with ramp 0.25, start 1.0 and forced 2.0 the result
// is 0.75 + 0.5 = 1.25.
float blend(float ramp, float start, float forced) { return (1.0f - ramp) * start + ramp * forced; }

std::string free_format(float x) {
  // to_chars writes no terminating null, so the string is built from the returned end pointer.
  char buf[32];
  const auto r = std::to_chars(buf, buf + sizeof buf, x);
  return std::string(buf, r.ptr);
}

}  // namespace

void bnd_eval() {
  bnd_def_t& b = bnd_def;
  const float t = zefrin_def.timehrs;
  const float ramp = zefrin_def.ramp;

  for (int s = 1; s <= b.nflux; ++s) {
    flux_bnd_type& r = b.fluxbnd(s);
    float q = 0.0f;
    if (r.valtype == flux_val_constant) {
      q = r.qconst;
    } else if (r.valtype == flux_val_series) {
      q = series_at(r.ntimes, r.times.data(), r.values.data(), t, r.order, r.inc);
    } else if (r.valtype == flux_val_curve && r.ncells > 0) {
      // The stage of a rating curve is the strings's mean total depth, not its water level.
      float hsum = 0.0f;
      for (int j = 1; j <= r.ncells; ++j) hsum += flow_def.h(r.cells(j));
      // A local cursor keeps the stage lookup from disturbing r.inc, which belongs to the time
      // series.
      int fresh = 0;
      q = series_at(r.nrate, r.ratewse.data(), r.rateflux.data(), hsum / static_cast<float>(r.ncells), 1, fresh);
    }
    // Flow ramps up from zero, as a flux record holds no starting value to blend with.
    r.qcur = ramp * q;
  }

  bnd_eval_tidal();

  for (int s = 1; s <= b.nsinglewse; ++s) {
    singlewse_bnd_type& r = b.singlewsebnd(s);
    float level = r.ntimes < 1 ? r.wseconst : series_at(r.ntimes, r.times.data(), r.values.data(), t, r.order, r.inc);
    level += r.wseoffset;
    for (int j = 1; j <= r.ncells; ++j) r.wsebnd(j) = blend(ramp, r.wseini(j), level + r.dwse(j));
  }

  for (int s = 1; s <= b.nmultiwse; ++s) {
    multiwse_bnd_type& r = b.multiwsebnd(s);
    float coef[ncoef] = {};
    int nd = 0;
    // All cells of the string share one time axis, so a single fit serves every column of values.
    plagr_lib::plagr_fit(r.ntimes, r.times.data(), t, ncoef, coef, r.order, nd, r.inc);
    for (int j = 1; j <= r.ncells; ++j) {
      const float level = plagr_lib::plagr_eval(r.ntimes, &r.values(1, j), ncoef, coef, nd, r.inc);
      r.wsebnd(j) = blend(ramp, r.wseini(j), level + r.wseoffset);
    }
  }

  for (int s = 1; s <= b.nmultiwsevel; ++s) {
    multiwsevel_bnd_type& r = b.multiwsevelbnd(s);
    // Levels with their own order, velocities with theirs.
    float cw[ncoef] = {}, cv[ncoef] = {};
    int ndw = 0, ndv = 0;
    plagr_lib::plagr_fit(r.ntimes, r.times.data(), t, ncoef, cw, r.order, ndw, r.inc);
    // Velocities have their own times, order and cursor; sharing r.inc would mix positions in two
    // different series.
    plagr_lib::plagr_fit(r.ntimesvel, r.timesvel.data(), t, ncoef, cv, r.ordervel, ndv, r.incvel);
    for (int j = 1; j <= r.ncells; ++j) {
      const float level = plagr_lib::plagr_eval(r.ntimes, &r.values(1, j), ncoef, cw, ndw, r.inc);
      const float u = plagr_lib::plagr_eval(r.ntimesvel, &r.uvalues(1, j), ncoef, cv, ndv, r.incvel);
      const float v = plagr_lib::plagr_eval(r.ntimesvel, &r.vvalues(1, j), ncoef, cv, ndv, r.incvel);
      r.wsebnd(j) = blend(ramp, r.wseini(j), level + r.wseoffset);
      r.ubnd(j) = blend(ramp, r.uini(j), u);
      r.vbnd(j) = blend(ramp, r.vini(j), v);
    }
  }

  bnd_eval_nested();
  bnd_eval_tdb();
}

namespace {

// The discharge q delivered by flux string r (inflow positive) against its qcur. A string with qcur = 0
// delivers nothing and is not reported.
void warn_flux_mismatch(const flux_bnd_type& r, float q) {
  if (r.qcur != 0.0f && std::fabs((q - r.qcur) / r.qcur) > 0.001f)
    diag_lib::diag_print_warning("Problem distributing flow at flux boundary ",
                                 "  Flux Boundary:   " + std::to_string(r.idnum),
                                 "  Specified Flux:  " + free_format(r.qcur) + " m^3/s",
                                 "  Calculated Flux: " + free_format(q) + " m^3/s");
}

}  // namespace

// Works in two passes: trial velocities along r.angle set the split between faces, then one factor
// scales them to qcur. For two 10 m faces with depths 1 and 2, coefman 0.025, conv 0.667 and flow
// straight in, w is 40 and about 63.5 and sum about -1670; a qcur of 167 gives scale 0.1 and
// fluxes of -40 and -127.
void bndriver_vel() {
  const geo_def_t& g = geo_def;
  flow_def_t& f = flow_def;
  const array1<float>& coefman = fric_def.coefman;
  for (int s = 1; s <= bnd_def.nflux; ++s) {
    const flux_bnd_type& r = bnd_def.fluxbnd(s);
    const float ca = std::cos(r.angle * deg2rad_f), sa = std::sin(r.angle * deg2rad_f);
    float sum = 0.0f;
    for (int j = 1; j <= r.ncells; ++j) {
      const int i = r.cells(j), k = r.faces(j), gh = g.cell2cell(k, i);
      // A dry cell or dry ghost gives weight 0, so its share passes to the wet faces.
      const float w = static_cast<float>(f.iwet(i) * f.iwet(gh)) * std::pow(f.hk(k, i), r.conv) /
                      std::max(coefman(i), 1e-5f);
      f.u(gh) = ca * w;
      f.v(gh) = sa * w;
      sum += g.ds(k, i) * f.hk(k, i) * (f.u(gh) * g.fnx(k, i) + f.v(gh) * g.fny(k, i));
    }
    // The absolute value keeps the direction set by the angle, and the floor avoids dividing by
    // zero when every face is dry.
    const float scale = r.qcur / std::max(std::fabs(sum), 1e-6f);
    float q = 0.0f;
    for (int j = 1; j <= r.ncells; ++j) {
      const int i = r.cells(j), k = r.faces(j), gh = g.cell2cell(k, i);
      f.u(gh) *= scale;
      f.v(gh) *= scale;
      const float fl = static_cast<float>(f.iwet(i) * f.iwet(gh)) * g.ds(k, i) * f.hk(k, i) *
                       (f.u(gh) * g.fnx(k, i) + f.v(gh) * g.fny(k, i));
      f.flux(k, i) = fl;
      // Both sides of the face hold the same flux with opposite signs, which keeps the exchange
      // conservative.
      f.flux(g.face2face(k, i), gh) = -fl;
      q -= fl;
    }
    warn_flux_mismatch(r, q);
  }
}

void bnd_flux_check() {
  const flow_def_t& f = flow_def;
  for (int s = 1; s <= bnd_def.nflux; ++s) {
    const flux_bnd_type& r = bnd_def.fluxbnd(s);
    float q = 0.0f;
    for (int j = 1; j <= r.ncells; ++j) q -= f.flux(r.faces(j), r.cells(j));
    warn_flux_mismatch(r, q);
  }
}

}  // namespace zefrin
