// The bed slope in the capacity: the Dey correction of incipient motion, applied to the hiding factor
// before the capacity, and the Bailard bed-load and suspended-load terms, applied to the capacity after it.
// Each is one parallel loop over the active cells in which a cell writes only its own rows.
#include <algorithm>
#include <cmath>

#include "flow/flow_def.h"
#include "formulas/sed_lib.h"
#include "friction/fric_def.h"
#include "geospatial/geo_def.h"
#include "sediment/sed_def.h"
#include "sediment/sed_morph.h"
#include "utilities/zefrin_omp.h"

namespace zefrin {

void bedslopecor_dey() {
  sed_def_t& s = sed_def;
  const flow_def_t& f = flow_def;
  const geo_def_t& g = geo_def;
  const int nc = g.ncells, n = s.nsed;
  ZEFRIN_OMP(omp parallel for schedule(static))
  for (int i = 1; i <= nc; ++i) {
    if (!(f.uv(i) > 1.0e-4f)) continue;
    const float U = std::max(f.uv(i), 1.0e-5f);
    const float sl = (g.dzbx(i) * f.u(i) + g.dzby(i) * f.v(i)) / U;
    const float st = (g.dzby(i) * f.u(i) - g.dzbx(i) * f.v(i)) / U;
    const float kappa = sed_lib::critslpcor_dey(sl, st, s.a_repose);
    // Beyond the angle of repose the factor is 0: the hiding factor keeps its floor, so the capacity
    // divided by it stays finite.
    for (int ks = 1; ks <= n; ++ks) s.varsigma(i, ks) = std::max(kappa * s.varsigma(i, ks), s.hidexpmin);
  }
}

void bedslopecor_bailard() {
  sed_def_t& s = sed_def;
  const flow_def_t& f = flow_def;
  const fric_def_t& fr = fric_def;
  const geo_def_t& g = geo_def;
  const int nc = g.ncells, n = s.nsed;
  ZEFRIN_OMP(omp parallel for schedule(static))
  for (int i = 1; i <= nc; ++i) {
    if (!(f.uv(i) > 1.0e-4f)) continue;
    const float sl = (g.dzbx(i) * f.u(i) + g.dzby(i) * f.v(i)) / f.uv(i);
    for (int ks = 1; ks <= n; ++ks) {
      const float c = s.CtstarP(i, ks), r = s.rsk(i, ks);
      if (!(c >= 1.0e-5f)) continue;
      // A steep upslope flow would make either part negative: a capacity cannot be.
      const float cs = std::max((1.0f - s.bslsuscoef * fr.uelwc(i) * sl / s.wsfall(ks)) * r * c, 0.0f);
      const float cb = std::max((1.0f - r) * (1.0f - s.bslbedcoef * sl) * c, 0.0f);
      s.CtstarP(i, ks) = cb + cs;
      s.rsk(i, ks) = cs / std::max(s.CtstarP(i, ks), 1.0e-6f);
    }
  }
}

}  // namespace zefrin
