// One representative tide level for the whole model: the mean over the water-level boundary strings of the
// ramped forcing level at each string's middle cell (ramped once: the nested strings' levels come ramped).
#include <algorithm>

#include "boundaries/bnd_apply.h"
#include "boundaries/bnd_def.h"
#include "interpolation/plagr_lib.h"
#include "main/zefrin_def.h"
#include "steering/steering.h"

namespace zefrin {

namespace {

constexpr int series_order = 3;  // always cubic, whatever the string's own order
constexpr int ncoef = series_order + 1;

int middle(int n) { return std::max(n / 2, 1); }

// The series at th hours; the string's search hint moves with it.
float series_k(int ntimes, const array1<float>& times, const float* values, float th, int& hint) {
  float coef[ncoef] = {};
  int nd = 0;
  plagr_lib::plagr_fit(ntimes, times.data(), th, ncoef, coef, series_order, nd, hint);
  return plagr_lib::plagr_eval(ntimes, values, ncoef, coef, nd, hint);
}

}  // namespace

void tidevalue(float t, float& level) {
  bnd_def_t& b = bnd_def;
  const float ramp = zefrin_def.ramp;
  const float th = t / 3600.0f;
  const double ty = static_cast<double>(th) + static_cast<double>(zefrin_def.hrsofyear);
  level = 0.0f;
  auto add = [&](float v, float start) { level += ramp * v + (1.0f - ramp) * start; };

  for (int s = 1; s <= b.ntidal; ++s) {
    const tidal_bnd_type& r = b.tidalbnd(s);
    const int m = middle(r.ncells);
    add(tidal_level(r, m, static_cast<double>(th), ty), r.wseini(m));
  }
  for (int s = 1; s <= b.nsinglewse; ++s) {
    singlewse_bnd_type& r = b.singlewsebnd(s);
    const int m = middle(r.ncells);
    const float v = r.ntimes < 1 ? r.wseconst : series_k(r.ntimes, r.times, r.values.data(), th, r.inc);
    add(v + r.wseoffset, r.wseini(m));
  }
  for (int s = 1; s <= b.nmultiwse; ++s) {
    multiwse_bnd_type& r = b.multiwsebnd(s);
    const int m = middle(r.ncells);
    add(series_k(r.ntimes, r.times, &r.values(1, m), th, r.inc), r.wseini(m));
  }
  for (int s = 1; s <= b.nmultiwsevel; ++s) {
    multiwsevel_bnd_type& r = b.multiwsevelbnd(s);
    const int m = middle(r.ncells);
    add(series_k(r.ntimes, r.times, &r.values(1, m), th, r.inc), r.wseini(m));
  }
  // Nested strings: the parent's level as the last boundary evaluation left it, which has ramped it
  // already.
  for (int s = 1; s <= b.nnestwse; ++s) {
    const nestwse_bnd_type& r = b.nestwsebnd(s);
    level += r.wsebnd(middle(r.ncells));
  }
  for (int s = 1; s <= b.nnestwsevel; ++s) {
    const nestwsevel_bnd_type& r = b.nestwsevelbnd(s);
    level += r.wsebnd(middle(r.ncells));
  }
  for (int s = 1; s <= b.ntdbwse; ++s) {
    const tdbwse_bnd_type& r = b.tdbwsebnd(s);
    const int m = middle(r.ncells);
    add(tdb_level(r, m, ty), r.wseini(m));
  }
  for (int s = 1; s <= b.ntdbwsevel; ++s) {
    const tdbwsevel_bnd_type& r = b.tdbwsevelbnd(s);
    const int m = middle(r.ncells);
    add(tdb_level(r, m, ty), r.wseini(m));
  }
  const int n = b.ntidal + b.nsinglewse + b.nmultiwse + b.nmultiwsevel + b.nnestwse + b.nnestwsevel + b.ntdbwse +
                b.ntdbwsevel;
  level /= static_cast<float>(std::max(n, 1));
}

}  // namespace zefrin
