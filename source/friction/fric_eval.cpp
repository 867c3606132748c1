// Friction fields from the current flow and waves, once per outer iteration: every loop touches only its
// own cell's entries, so the cells are split statically among the threads without locks, and the result
// does not depend on the thread count.
#include <algorithm>
#include <cmath>
#include <utility>

#include "boundaries/bnd_def.h"
#include "flow/flow_def.h"
#include "flow/flow_waves.h"
#include "formulas/fric_lib.h"
#include "friction/fric_def.h"
#include "friction/friction.h"
#include "geospatial/geo_def.h"
#include "sediment/sed_def.h"
#include "steering/wave_flowgrid_def.h"
#include "utilities/zefrin_omp.h"

namespace zefrin {

namespace {

constexpr float hcap = 10.0f;  // depth cap of the Manning conversions, m

// Views and settings of the conversions, taken once per call.
struct conversion {
  float grav, fricvalue;
  bool all;  // Manning's n in every cell
  view_nd<const float, 1> h, uelwc;
  view_nd<float, 1> cfrict, coefman, rough;
};

// Drag coefficient, Manning's n (when `all`) and roughness length of cell i from the input kind.
template <int Kind>
inline void convert_cell(const conversion& c, int i) {
  using namespace fric_lib;
  if constexpr (Kind == 0 || Kind == 3) {
    c.cfrict(i) = fric_conv_length2drag(c.rough(i), c.h(i));
    if (c.all) c.coefman(i) = fric_conv_drag2man(c.grav, c.cfrict(i), c.h(i), hcap);
  } else if constexpr (Kind == 1) {
    if (c.all) c.coefman(i) = fric_conv_drag2man(c.grav, c.cfrict(i), c.h(i), hcap);
    c.rough(i) = fric_conv_drag2length(c.cfrict(i), c.h(i));
  } else if constexpr (Kind == 2) {
    c.cfrict(i) = fric_conv_man2drag(c.grav, c.coefman(i), c.h(i), hcap);
    c.rough(i) = fric_conv_drag2length(c.cfrict(i), c.h(i));
  } else if constexpr (Kind == 4) {
    // Linear friction r u written as a quadratic one with the speed of the previous evaluation.
    c.cfrict(i) = c.fricvalue * c.h(i) / std::max(c.uelwc(i), 1.0e-15f);
    if (c.all) c.coefman(i) = fric_conv_drag2man(c.grav, c.cfrict(i), c.h(i), c.h(i));
    c.rough(i) = fric_conv_drag2length(c.cfrict(i), c.h(i));
  }
}

// The conversion of every active cell and, with `Stress`, the bed stress of the current alone in the same
// pass (it reads the cell's new drag coefficient and nothing the conversion writes elsewhere, and its
// outputs are not read by the conversion: a cell's results are those of the two passes one after the other).
template <int Kind, bool Stress>
void cell_pass(const conversion& c) {
  const int nc = geo_def.ncells;
  const float rho = flow_def.rhow;
  const auto u = std::as_const(flow_def.u).view();
  const auto v = std::as_const(flow_def.v).view();
  const auto uv = flow_def.uv.view();
  const auto uelwc = fric_def.uelwc.view();
  const auto taubm = fric_def.taubm.view();
  const auto ustar = fric_def.ustar.view();
  ZEFRIN_OMP(omp parallel for schedule(static) num_threads(loop_threads(nc)))
  for (int i = 1; i <= nc; ++i) {
    convert_cell<Kind>(c, i);
    if constexpr (Stress)
      fric_lib::fric_curmean_quad(rho, c.cfrict(i), u(i), v(i), uv(i), uelwc(i), taubm(i), ustar(i));
  }
}

template <bool Stress>
void cell_pass_of(int kind, const conversion& c) {
  switch (kind) {
    case 0:
    case 3: cell_pass<0, Stress>(c); break;
    case 1: cell_pass<1, Stress>(c); break;
    case 2: cell_pass<2, Stress>(c); break;
    case 4: cell_pass<4, Stress>(c); break;
    default: cell_pass<-1, Stress>(c); break;
  }
}

// Drag coefficient, Manning's n and roughness length of every active cell from the input kind; Manning's n
// only in the flux strings' cells unless `manning_everywhere`. With `stress` the bed stress of the current
// alone (no waves on the flow grid) is formed in the same pass.
void convert_input(bool manning_everywhere, bool stress) {
  fric_def_t& fd = fric_def;
  const int nc = geo_def.ncells;
  const int kind = fd.fricinput;
  const float grav = flow_def.grav;
  const bool all = manning_everywhere;
  const conversion c{grav,
                     fd.fricvalue,
                     all,
                     std::as_const(flow_def.h).view(),
                     std::as_const(fd.uelwc).view(),
                     fd.cfrict.view(),
                     fd.coefman.view(),
                     fd.rough.view()};
  if (stress)
    cell_pass_of<true>(kind, c);
  else
    cell_pass_of<false>(kind, c);
  if (!all && kind != 2) {
    // The flux strings' cells, where the river distribution reads Manning's n between iterations; a cell
    // of two strings gets the same value twice.
    const bnd_def_t& b = bnd_def;
    for (int s = 1; s <= b.nflux; ++s) {
      const flux_bnd_type& r = b.fluxbnd(s);
      for (int j = 1; j <= r.ncells; ++j) {
        const int i = r.cells(j);
        if (i < 1 || i > nc) continue;
        c.coefman(i) = fric_lib::fric_conv_drag2man(grav, c.cfrict(i), c.h(i), kind == 4 ? c.h(i) : hcap);
      }
    }
  }
}

void update_bedslope_factor() {
  const int nc = geo_def.ncells;
  const auto dzbx = std::as_const(geo_def.dzbx).view();
  const auto dzby = std::as_const(geo_def.dzby).view();
  const auto fac = fric_def.bedslopefac.view();
  ZEFRIN_OMP(omp parallel for schedule(static) num_threads(loop_threads(nc)))
  for (int i = 1; i <= nc; ++i) fac(i) = std::sqrt(1.0f + dzbx(i) * dzbx(i) + dzby(i) * dzby(i));
}

void bed_stress() {
  fric_def_t& fd = fric_def;
  flow_def_t& fl = flow_def;
  const int nc = geo_def.ncells;
  const float rho = fl.rhow;
  const auto u = std::as_const(fl.u).view();
  const auto v = std::as_const(fl.v).view();
  const auto uv = fl.uv.view();
  const auto cfrict = std::as_const(fd.cfrict).view();
  const auto uelwc = fd.uelwc.view();
  const auto taubm = fd.taubm.view();
  const auto ustar = fd.ustar.view();
  using namespace fric_lib;
  // Without waves on the flow grid the conversion's pass formed the stress.
  if (!waves_on_flow_grid()) return;
  const int model = fd.mwavcur;
  if (model < 1 || model > 7) return;
  const wave_flowgrid_def_t& w = wave_flowgrid_def;
  const auto us = std::as_const(fl.us).view();
  const auto vs = std::as_const(fl.vs).view();
  const auto h = std::as_const(fl.h).view();
  const auto rough = std::as_const(fd.rough).view();
  const auto worb = std::as_const(w.Worb).view();
  const auto worbrep = std::as_const(w.Worbrep).view();
  const auto wper = std::as_const(w.Wper).view();
  const auto wang = std::as_const(w.waveangle).view();
  const fric_lib::wavcur_table& tab = fd.wavcur;
  if (model == 1) {
    const float wavfric = fd.wavfric;
    ZEFRIN_OMP(omp parallel for schedule(static) num_threads(loop_threads(nc)))
    for (int i = 1; i <= nc; ++i)
      fric_wavcurmean_quad(rho, cfrict(i), u(i), v(i), us(i), vs(i), worb(i), wavfric, uv(i), uelwc(i), taubm(i),
                           ustar(i));
    return;
  }
  ZEFRIN_OMP(omp parallel for schedule(static) num_threads(loop_threads(nc)))
  for (int i = 1; i <= nc; ++i) {
    switch (model) {
      case 2:
        fric_wavcurmean_data2(rho, cfrict(i), rough(i), u(i), v(i), us(i), vs(i), worbrep(i), wper(i), uv(i),
                              uelwc(i), taubm(i));
        break;
      case 3:
        fric_wavcurmean_data13(tab, rho, cfrict(i), rough(i), u(i), v(i), us(i), vs(i), worbrep(i), wper(i), wang(i),
                               uv(i), uelwc(i), taubm(i));
        break;
      case 4:
        fric_wavcurmean_ht91(tab, rho, h(i), rough(i), u(i), v(i), us(i), vs(i), worbrep(i), wper(i), wang(i), uv(i),
                             uelwc(i), taubm(i));
        break;
      case 5:
        fric_wavcurmean_f84(tab, rho, cfrict(i), rough(i), u(i), v(i), us(i), vs(i), worbrep(i), wper(i), wang(i),
                            uv(i), uelwc(i), taubm(i));
        break;
      case 6:
        fric_wavcurmean_dsk88(tab, rho, cfrict(i), rough(i), u(i), v(i), us(i), vs(i), worbrep(i), wper(i), wang(i),
                              uv(i), uelwc(i), taubm(i));
        break;
      default:
        fric_wavcurmean_gm79(tab, rho, cfrict(i), rough(i), u(i), v(i), us(i), vs(i), worbrep(i), wper(i), wang(i),
                             uv(i), uelwc(i), taubm(i));
        break;
    }
    ustar(i) = std::sqrt(taubm(i) / rho + 1.0e-15f);
  }
}

}  // namespace

void fric_eval(bool manning_everywhere) {
  // The slope factor is read by neither the conversion nor the stress.
  if (fric_def.bedslopefric && sed_def.calcmorph) update_bedslope_factor();
  convert_input(manning_everywhere, !waves_on_flow_grid());
  bed_stress();
}

float fric_bed(float h, float cd, float z0, float u, float v, float us, float vs, float Worb, float Worbrep,
               float Wper, float wavedir) {
  const float rho = flow_def.rhow;
  float speed = 0.0f, uelwc = 0.0f, taubm = 0.0f;
  using namespace fric_lib;
  const wavcur_table& tab = fric_def.wavcur;
  switch (fric_def.mwavcur) {
    case 1: {
      const float du = u - us;
      const float dv = v - vs;
      uelwc = std::sqrt(du * du + dv * dv + fric_def.wavfric * Worb * Worb);
      break;
    }
    case 2: fric_wavcurmean_data2(rho, cd, z0, u, v, us, vs, Worbrep, Wper, speed, uelwc, taubm); break;
    case 3: fric_wavcurmean_data13(tab, rho, cd, z0, u, v, us, vs, Worbrep, Wper, wavedir, speed, uelwc, taubm); break;
    case 4: fric_wavcurmean_ht91(tab, rho, h, z0, u, v, us, vs, Worbrep, Wper, wavedir, speed, uelwc, taubm); break;
    case 5: fric_wavcurmean_f84(tab, rho, cd, z0, u, v, us, vs, Worbrep, Wper, wavedir, speed, uelwc, taubm); break;
    case 6: fric_wavcurmean_dsk88(tab, rho, cd, z0, u, v, us, vs, Worbrep, Wper, wavedir, speed, uelwc, taubm); break;
    default: fric_wavcurmean_gm79(tab, rho, cd, z0, u, v, us, vs, Worbrep, Wper, wavedir, speed, uelwc, taubm); break;
  }
  return cd * uelwc;
}

}  // namespace zefrin
