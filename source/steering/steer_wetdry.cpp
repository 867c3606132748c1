// The wave fields of one flow step, once its wet/dry flags are known.
#include <algorithm>

#include "flow/flow_def.h"
#include "geospatial/geo_def.h"
#include "roller/rol_def.h"
#include "steering/steering.h"
#include "steering/wave_flowgrid_def.h"
#include "utilities/math_const.h"
#include "utilities/zefrin_omp.h"
#include "waves/wave_column.h"

namespace zefrin {

void wave_wetdry(array1<float>& us, array1<float>& vs) {
  wave_flowgrid_def_t& w = wave_flowgrid_def;
  const flow_def_t& f = flow_def;
  const int nc = geo_def.ncells;
  const float grav = f.grav;
  // Every loop writes only cell i's own entries.
  ZEFRIN_OMP(omp parallel for schedule(static))
  for (int i = 1; i <= nc; ++i) {
    const float h = f.h(i);
    w.Whgt(i) = std::min(w.Whgt(i), 0.88f * h);
    float c = 0.0f, cg = 0.0f, sig = 0.0f, k = 0.0f;
    wave_lib::wccg(w.waveangle(i), h, f.u(i), f.v(i), twopi_f / w.Wper(i), c, cg, sig, k);
    const auto wet = static_cast<float>(f.iwet(i));
    w.Whgt(i) *= wet;
    w.wavestrx(i) *= wet;
    w.wavestry(i) *= wet;
    w.Wlen(i) = twopi_f / k;
    w.Worb(i) = wave_lib::waveorb_linear(h, w.Whgt(i), w.Wper(i), w.Wlen(i));
    w.Worbrep(i) = wave_lib::waveorbrep_ss87(grav, h, w.Whgt(i), w.Wper(i));
  }
  if (f.waveflux) {
    const bool roller = rol_def.calc_roller && rol_def.roller_mass_flux;
    const float rhow = f.rhow;
    ZEFRIN_OMP(omp parallel for schedule(static))
    for (int i = 1; i <= nc; ++i) {
      const auto wet = static_cast<float>(f.iwet(i));
      float e = grav * 0.0625f * w.Whgt(i) * w.Whgt(i);
      if (roller) {
        w.Eroller(i) *= wet;
        e += wet * w.Eroller(i) / rhow;
      }
      const float q = wet * e / f.h(i) / (w.Wlen(i) / w.Wper(i));
      us(i) = w.wunitx(i) * q;
      vs(i) = w.wunity(i) * q;
    }
  }
  // Kept in every coupled run: the flow-to-wave transfer weighs cells by it whatever sediment does.
  ZEFRIN_OMP(omp parallel for schedule(static))
  for (int i = 1; i <= nc; ++i) w.wetmask(i) = std::max(w.wetmask(i), static_cast<float>(f.iwet(i)));
}

}  // namespace zefrin
