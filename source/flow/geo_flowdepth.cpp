/*
 * Carries a changed bed into the flow state: cell slopes first, then the face elevations
 * interpolated with them, then depths and velocities from the pressure already held.
 */
#include "flow/geo_flowdepth.h"

#include <algorithm>
#include <utility>

#include "boundaries/bnd_def.h"
#include "derivatives/der_def.h"
#include "derivatives/der_lib.h"
#include "flow/flow_def.h"
#include "geospatial/geo_def.h"
#include "interpolation/interp_lib.h"
#include "utilities/zefrin_omp.h"

namespace zefrin {

void geo_flowdepth_update() {
  geo_def_t& g = geo_def;
  flow_def_t& fd = flow_def;
  der_lib::der_grad_eval(der_def.gopall, 0, g.zb, g.dzbx, g.dzby);
  interp_lib::interp_scal_cell2face(g.zb, 0, g.zbk, g.dzbx, g.dzby);

  const auto zb = std::as_const(g.zb).view();
  const auto p = std::as_const(fd.p).view();
  const auto h = fd.h.view();
  const auto u = fd.u.view();
  const auto v = fd.v.view();
  const float gravinv = fd.gravinv;
  const float hdry = fd.hdry;
  ZEFRIN_OMP(omp parallel for schedule(static) num_threads(loop_threads(g.ncells)))
  for (int i = 1; i <= g.ncells; ++i) {
    // The old depth must be saved before h is overwritten: a drop from 2 m to 1 m turns 0.5 m/s
    // into 1 m/s, keeping 1 m2/s.
    const float hold = h(i);
    h(i) = std::max(hdry, p(i) * gravinv - zb(i));
    if (h(i) > 0.0f) {
      u(i) = u(i) * hold / h(i);
      v(i) = v(i) * hold / h(i);
    } else {
      // A drying depth of 0 lets the depth reach 0, where no velocity can carry the discharge.
      u(i) = 0.0f;
      v(i) = 0.0f;
    }
  }
  const bnd_def_t& b = bnd_def;
  for (int s = 1; s <= b.nbndstr; ++s) {
    const bndstr_type& str = b.bndstr(s);
    for (int j = 1; j <= str.ncells; ++j) {
      const int gh = g.cell2cell(str.faces(j), str.cells(j));
      // Ghost depths are floored at hmin, not hdry as in the active cells, and ghost velocities
      // are not rescaled.
      fd.h(gh) = std::max(fd.hmin, fd.p(gh) * gravinv - g.zb(gh));
    }
  }
}

}  // namespace zefrin
