// Boundary treatment of the momentum and pressure-correction systems of an outer iteration: walls and
// dry cells. The open-boundary kinds, cross-shore strings and structures add their faces here with those
// components.
#include <cmath>
#include <utility>

#include "boundaries/boundaries.h"
#include "flow/flow_def.h"
#include "friction/fric_def.h"
#include "friction/fric_lib.h"
#include "geospatial/geo_def.h"
#include "utilities/zefrin_omp.h"

namespace zefrin {

void bound_uv() {
  flow_def_t& fd = flow_def;
  const geo_def_t& g = geo_def;
  const int nc = g.ncells;
  const bool wallfric = fric_def.wallfric;
  const float wallfac = fric_def.wallfac;
  const auto ncface = std::as_const(g.ncface).view();
  const auto c2c = std::as_const(g.cell2cell).view();
  const auto ds = std::as_const(g.ds).view();
  const auto fnx = std::as_const(g.fnx).view();
  const auto fny = std::as_const(g.fny).view();
  const auto rx = std::as_const(g.rx).view();
  const auto ry = std::as_const(g.ry).view();
  const auto iwet = std::as_const(fd.iwet).view();
  const auto hk = std::as_const(fd.hk).view();
  const auto rough = std::as_const(fric_def.rough).view();
  auto u = fd.u.view();
  auto v = fd.v.view();
  auto su = fd.su.view();
  auto sv = fd.sv.view();
  auto sp = fd.sp.view();
  auto spu = fd.spu.view();
  auto spv = fd.spv.view();
  // Each cell writes only its own row and reads its neighbours' wet flags.
  ZEFRIN_OMP(omp parallel for schedule(static))
  for (int i = 1; i <= nc; ++i) {
    if (iwet(i) == 1) {
      spu(i) = sp(i);
      spv(i) = sp(i);
      if (!wallfric) continue;
      // Side-wall friction on every face toward a dry cell (a dry neighbour or a wall's ghost).
      const float z0 = rough(i) * wallfac;
      for (int k = 1; k <= ncface(i); ++k) {
        if (iwet(c2c(k, i)) != 0) continue;
        const float dh = ds(k, i) * hk(k, i);
        if (std::fabs(fny(k, i)) > 0.999f) {
          spu(i) -= dh * fric_lib::wall_coef(std::fabs(ry(k, i)), z0) * std::fabs(u(i));
        } else if (std::fabs(fnx(k, i)) > 0.999f) {
          spv(i) -= dh * fric_lib::wall_coef(std::fabs(rx(k, i)), z0) * std::fabs(v(i));
        } else {
          const float d = std::sqrt(rx(k, i) * rx(k, i) + ry(k, i) * ry(k, i));
          const float un = u(i) * fnx(k, i) + v(i) * fny(k, i);
          const float tx = u(i) - fnx(k, i) * un, ty = v(i) - fny(k, i) * un;
          const float c = dh * fric_lib::wall_coef(d, z0) * std::sqrt(tx * tx + ty * ty);
          spu(i) -= c;
          spv(i) -= c;
        }
      }
    } else {
      // A dry cell's equations say u = v = 0.
      u(i) = 0.0f;
      v(i) = 0.0f;
      su(i) = 0.0f;
      sv(i) = 0.0f;
      sp(i) = -1.0f;
      spu(i) = -1.0f;
      spv(i) = -1.0f;
    }
  }
}

void bound_pp() {
  flow_def_t& fd = flow_def;
  const geo_def_t& g = geo_def;
  const int nc = g.ncells;
  const auto ncface = std::as_const(g.ncface).view();
  const auto c2c = std::as_const(g.cell2cell).view();
  const auto dsxy = std::as_const(g.dsxy).view();
  const auto iwet = std::as_const(fd.iwet).view();
  const auto p = std::as_const(fd.p).view();
  auto acoef = fd.acoef.view();
  auto su = fd.su.view();
  auto sp = fd.sp.view();
  // A dry cell's corrected pressure becomes the mean of its wet neighbours' (ghosts included), or, with
  // no wet active neighbour, the face-weighted mean over its active neighbours, which carries the surface
  // smoothly across a dry area.
  ZEFRIN_OMP(omp parallel for schedule(static))
  for (int i = 1; i <= nc; ++i) {
    if (iwet(i) != 0) continue;
    int nwet = 0;
    for (int k = 1; k <= ncface(i); ++k) {
      const int nb = c2c(k, i);
      if (nb <= nc) nwet += iwet(nb);
    }
    float s = 0.0f;
    float q = 0.0f;
    for (int k = 1; k <= ncface(i); ++k) {
      const int nb = c2c(k, i);
      float w;
      if (nwet >= 1)
        w = static_cast<float>(iwet(nb));
      else
        w = nb > nc ? 0.0f : dsxy(k, i);
      acoef(k, i) = w;
      q += w * p(nb);
      s += w;
    }
    sp(i) = 0.0f;
    su(i) = q - s * p(i);
  }
}

}  // namespace zefrin
