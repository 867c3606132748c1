// A diverged step thrown away: the time step halved, the clock put back and the previous time level
// restored, with the quantities derived from it, for a new attempt at the shorter step.
#include <cmath>
#include <utility>

#include "boundaries/bnd_apply.h"
#include "boundaries/bnd_def.h"
#include "derivatives/der_def.h"
#include "derivatives/der_lib.h"
#include "flow/flow_def.h"
#include "flow/flow_state.h"
#include "structures/structures.h"
#include "flow_step/flow_eddyvis.h"
#include "flow_step/flow_imp.h"
#include "flow_step/flow_imp_utils.h"
#include "friction/friction.h"
#include "geospatial/geo_def.h"
#include "interpolation/interp_lib.h"
#include "main/zefrin_def.h"
#include "output/output.h"
#include "sediment/sed_def.h"
#include "sediment/sed_step.h"
#include "salinity/sal_def.h"
#include "salinity/salinity.h"
#include "temperature/heat_def.h"
#include "temperature/temperature.h"
#include "utilities/diag_lib.h"
#include "utilities/zefrin_omp.h"

namespace zefrin {

// Rolls the shared state back in stages: first the clock and step length, then the cell fields
// copied from their previous-level counterparts, then the quantities recomputed from those fields.
// The order matters, because wetting and drying, boundary fluxes, velocity gradients, face depths,
// friction and eddy viscosity must see restored values, not diverged ones. Sediment, salinity and
// heat are put back only when switched on.
void flow_recalculate() {
  zefrin_def_t& z = zefrin_def;
  flow_def_t& fd = flow_def;
  const geo_def_t& g = geo_def;
  z.ndtred += 1;
  fd.ntsch = tsch_two_level;  // the old levels are no longer equally spaced
  z.ndtsteps = 1;
  const double delta = z.dtime0 / std::pow(2.0, z.ndtred);
  // dtimed must still hold the failed step here, since it is subtracted before delta is added.
  // With dtime0 = 60 and a first failure at 120 s, the clock goes back to 60 and on to 90.
  z.timesecd = std::max(static_cast<double>(z.timestart), z.timesecd - z.dtimed) + delta;
  z.dtimed = delta;
  z.timesec = static_cast<float>(z.timesecd);
  z.timehrs = z.timesec / 3600.0f;
  z.dtime = static_cast<float>(delta);
  // Met from the eighth reduction on, as 2^8 = 256.
  if (z.dtime0 / 256.0 >= static_cast<double>(z.dtime)) {
    write_debug();
    diag_lib::diag_print_error("Model is divergent", "  Please check model setup and restart run");
  }
  diag_lib::diag_console_line(" ");
  diag_lib::diag_console_line(" Time Step Reduced. Recalculating ...");

  const int nd = g.ncellsD;
  const int nf = g.nmaxfaces;
  ZEFRIN_OMP(omp parallel for schedule(static) num_threads(loop_threads(nd)))
  for (int i = 1; i <= nd; ++i) {
    fd.u(i) = fd.u1(i);
    fd.v(i) = fd.v1(i);
    fd.p(i) = fd.p1(i);
    fd.h(i) = fd.h1(i);
    fd.iwet(i) = fd.iwet1(i);
    for (int k = 1; k <= nf; ++k) fd.flux(k, i) = fd.flux1(k, i);
    // These are cleared rather than copied back, so the new attempt starts from a zero correction.
    fd.pp(i) = 0.0f;
    fd.dppx(i) = 0.0f;
    fd.dppy(i) = 0.0f;
  }
  if (sed_def.sedtrans) sed_restore_levels();
  if (sal_def.calcsal) sal_restore();
  if (heat_def.calcheat) heat_restore();

  flow_wetdry(0, structure_wetdry());
  bndflux();
  der_lib::der_gradvec_eval(der_def.gopwet, der_def.islopelim, fd.u, fd.v, fd.dux, fd.duy, fd.dvx, fd.dvy);
  flow_face_depths(false);
  fric_eval();
  flow_eddyvis();
}

}  // namespace zefrin
