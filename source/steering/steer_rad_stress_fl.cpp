// Radiation-stress forcing taken on the flow grid with the flow's own gradient operator.
#include <algorithm>
#include <cmath>
#include <string>

#include "boundaries/bnd_apply.h"
#include "derivatives/der_def.h"
#include "derivatives/der_lib.h"
#include "flow/flow_def.h"
#include "geospatial/geo_def.h"
#include "steering/steer_wave_formulas.h"
#include "steering/wave_flowgrid_def.h"
#include "utilities/diag_lib.h"
#include "utilities/math_const.h"
#include "utilities/zefrin_omp.h"
#include "waves/wave_lib.h"

namespace zefrin {

void wave_rad_stress_fl(array1<float>& wavstrx, array1<float>& wavstry) {
  const wave_flowgrid_def_t& w = wave_flowgrid_def;
  const flow_def_t& f = flow_def;
  const int nc = geo_def.ncells, nd = geo_def.ncellsD;
  const float grav = f.grav;
  if (wavstrx.size() != nd) wavstrx.allocate(nd);
  if (wavstry.size() != nd) wavstry.allocate(nd);
  // Ghost entries stay 0 but for open boundaries, whose ghosts take their cell's stress (no gradient
  // across the boundary); the ghosts of closed boundaries are dry and the wet operator leaves them out.
  array1<float> sxx("wave_rad_stress_fl.sxx"), sxy("wave_rad_stress_fl.sxy"), syy("wave_rad_stress_fl.syy");
  sxx.allocate(nd);
  sxy.allocate(nd);
  syy.allocate(nd);
  // Every loop writes only cell i's own entries; the derivatives read neighbours after the first loop.
  ZEFRIN_OMP(omp parallel for schedule(static))
  for (int i = 1; i <= nc; ++i) {
    const float kh = std::min(twopi_f * f.h(i) / w.Wlen(i), 10.0f);
    radstress_k(grav * 0.0625f * w.Whgt(i) * w.Whgt(i), kh, w.wunitx(i), w.wunity(i), sxx(i), sxy(i), syy(i));
  }
  bndcopy2ghost(sxx);
  bndcopy2ghost(sxy);
  bndcopy2ghost(syy);
  const gradop_type& gop = der_def.gopwet;
  ZEFRIN_OMP(omp parallel for schedule(static))
  for (int i = 1; i <= nc; ++i) {
    float sxx_x = 0.0f, sxy_x = 0.0f, sxy_y = 0.0f, syy_y = 0.0f;
    der_lib::dx2d(gop, i, sxx, sxx_x);
    der_lib::dy2d(gop, i, sxy, sxy_y);
    der_lib::dx2d(gop, i, sxy, sxy_x);
    der_lib::dy2d(gop, i, syy, syy_y);
    wavstrx(i) = -(sxx_x + sxy_y);
    wavstry(i) = -(sxy_x + syy_y);
  }
  // The check, in cell order, outside the parallel loop: it writes and waits for a key.
  using wave_lib::list_text;
  for (int i = 1; i <= nc; ++i) {
    const float fx = wavstrx(i), fy = wavstry(i);
    if (!(std::isnan(fx) || std::isnan(fy) || std::fabs(fx) > 10.0f || std::fabs(fy) > 10.0f)) continue;
    for (const std::string& line :
         {std::string("ERROR: Found NaN"), "i:          " + list_text(i), "h(i):       " + list_text(f.h(i)),
          "wavstrx(i): " + list_text(fx), "wavstry(i): " + list_text(fy), "whgt(i):    " + list_text(w.Whgt(i)),
          "wunitx(i):  " + list_text(w.wunitx(i)), "wunity(i):  " + list_text(w.wunity(i)),
          "wlen(i):    " + list_text(w.Wlen(i)), "wper(i):    " + list_text(w.Wper(i)),
          "Sxx(i):     " + list_text(sxx(i)), "Sxy(i):     " + list_text(sxy(i)), "Syy(i):     " + list_text(syy(i)),
          std::string("  Press any key to continue")})
      diag_lib::diag_console_line(line);
    diag_lib::diag_read_key();
  }
}

}  // namespace zefrin
