// Bed-form roughness predictors. The run keeps the set-up roughness length of the dynamic kind; these
// routines are offered for studies of bed-form roughness and take no part in a run.
#include <algorithm>
#include <cmath>

#include "flow/flow_def.h"
#include "flow/flow_waves.h"
#include "formulas/fric_lib.h"
#include "formulas/sed_lib.h"
#include "friction/fric_def.h"
#include "friction/friction.h"
#include "geospatial/geo_def.h"
#include "main/zefrin_def.h"
#include "sediment/sed_def.h"
#include "steering/wave_flowgrid_def.h"
#include "utilities/math_const.h"

namespace zefrin {

// Adds up the bed roughness of a cell from grain, dune, megaripple, ripple and transport parts.
// The grain part comes first, because its drag gives the Shields parameter and the transport stage
// that the dune and transport parts need. fric_rough_eval runs this over the active cells, with
// wave input when waves are on the flow grid, and divides the sum by 30 to get the roughness
// length. Ripple height and length pass by reference, so predictor 4 starts from the values its
// previous call left in fric_def.
fric_roughness_out fric_roughness(float h, float d50, float d90, float U, float Uw, float T, float phiw, float area,
                                  float dt, float& ripplehgt, float& ripplelen, float& rippledir) {
  using namespace fric_lib;
  const fric_def_t& fd = fric_def;
  const float g = flow_def.grav;
  const float s = sed_def.rhosed / flow_def.rhow;
  const float nu = flow_def.viskin;
  fric_roughness_out r;
  // Without a grain size the default result goes back before any division by d50, and the caller's
  // ripple sizes stay as they were.
  if (d50 <= 0.0f) return r;

  r.grain = fd.grainscale * fric_rough_grain(d90);
  // Shields parameter of the grain roughness and the transport stage.
  const float cdg = fric_conv_length2drag(std::max(r.grain, 1.0e-6f) / 30.0f, h);
  // Bed shear over submerged grain weight, the water density cancelled. With cdg 0.002, U 1 m/s, s
  // 2.65 and d50 0.2 mm this is 0.002 / 0.00324, about 0.62.
  const float theta = cdg * U * U / ((s - 1.0f) * g * d50);
  const float dstar = d50 * std::cbrt((s - 1.0f) * g / (nu * nu));
  const float thetacr = sed_lib::shields_soulsby(dstar);
  const float ts = theta / thetacr - 1.0f;

  float height = 0.0f, length = 0.0f;
  fric_dune_vanrijn(h, d50, ts, height, length);
  // A cosine taper fades out dunes long enough for the grid to resolve: 1 at length 0, 0.5 at half
  // the cell width sqrt(area), 0 from a full width on.
  const float weight = 0.5f + 0.5f * std::cos(pi_f * std::min(length / std::sqrt(area), 1.0f));
  r.dune = length > 0.0f ? fd.dunescale * weight * fric_rough_dune(height, length) : 0.0f;

  fric_megaripple(h, U, Uw, height, length);
  r.mega = fd.megascale * fric_rough_ripple(height, length);

  switch (fd.iripple) {
    case 1: fric_ripple_current_soulsby(d50, length, height); break;
    case 2: fric_ripple_current_raudkivi(d50, height, length); break;
    case 4:
      fric_ripple_soulsbywhitehouse(g, s, d50, dstar, thetacr, h, U, Uw, T, phiw, fd.rippletime, ripplehgt, ripplelen,
                                    rippledir, dt);
      height = ripplehgt;
      length = ripplelen;
      break;
    default: height = 0.0f; length = 1.0f; break;  // no ripple roughness
  }
  r.ripple = fd.ripplescale * fric_rough_ripple(height, length);

  r.trans = fd.transscale * (fd.itransrough == 2 ? fric_rough_trans_wiberg(d50, std::max(ts, 0.0f))
                                                  : fric_rough_trans_nielson(d50, theta, thetacr));
  return r;
}

void fric_rough_eval() {
  fric_def_t& fd = fric_def;
  const geo_def_t& g = geo_def;
  const flow_def_t& fl = flow_def;
  const bool waves = waves_on_flow_grid();
  const wave_flowgrid_def_t& w = wave_flowgrid_def;
  for (int i = 1; i <= g.ncells; ++i) {
    const float Uw = waves ? w.Worbrep(i) : 0.0f;
    const float T = waves ? w.Wper(i) : 8.0f;
    const float phiw = waves ? w.waveangle(i) : 0.0f;
    // Saved before the call, since predictor 4 overwrites ripplehgt in place.
    fd.rippleold(i) = fd.ripplehgt(i);
    float dir = phiw;  // the ripple direction is not kept between calls
    const fric_roughness_out r = fric_roughness(fl.h(i), sed_def.d50(i), sed_def.d90(i), fl.uv(i), Uw, T, phiw,
                                                g.areap(i), zefrin_def.dtime, fd.ripplehgt(i), fd.ripplelen(i), dir);
    fd.roughgrain(i) = r.grain;
    fd.roughdune(i) = r.dune;
    fd.roughmega(i) = r.mega;
    fd.roughripple(i) = r.ripple;
    fd.roughtrans(i) = r.trans;
    fd.rough(i) = (r.grain + r.dune + r.mega + r.ripple + r.trans) / 30.0f;
  }
}

}  // namespace zefrin
