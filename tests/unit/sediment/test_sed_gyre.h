// The steady gyre the sediment tests and benchmark put in place of the flow of a closed square basin.
#pragma once

#include <cmath>
#include <numbers>

#include "flow/flow_def.h"
#include "flow_step/flow_eddyvis.h"
#include "friction/friction.h"
#include "geospatial/geo_def.h"

namespace zefrin {

// Over the basin of side L (cells of dx, origin at a corner): face fluxes from the stream function
// psi = L/pi sin(pi x/L) sin(pi y/L) at the cell corners times the depth (divergence-free, none through the
// walls), cell velocities from its derivatives (up to 1 m/s), and the friction and eddy viscosity of that
// flow, with visk1 as the end of a flow step leaves it.
inline void test_sed_gyre(double L, double dx) {
  flow_def_t& f = flow_def;
  const geo_def_t& g = geo_def;
  const double pi = std::numbers::pi;
  auto psi = [&](double x, double y) { return L / pi * std::sin(pi * x / L) * std::sin(pi * y / L); };
  for (int i = 1; i <= g.ncells; ++i) {
    const double x = g.x(i), y = g.y(i), h = f.h(i), d = dx / 2.0;
    const double ne = psi(x + d, y + d), nw = psi(x - d, y + d), se = psi(x + d, y - d), sw = psi(x - d, y - d);
    const double out[5] = {0.0, nw - ne, ne - se, se - sw, sw - nw};  // N, E, S, W
    for (int k = 1; k <= g.ncface(i); ++k) f.flux(k, i) = f.flux1(k, i) = static_cast<float>(h * out[k]);
    f.u(i) = static_cast<float>(std::sin(pi * x / L) * std::cos(pi * y / L));
    f.v(i) = static_cast<float>(-std::cos(pi * x / L) * std::sin(pi * y / L));
    f.uv(i) = std::hypot(f.u(i), f.v(i));
  }
  fric_eval();
  flow_eddyvis();
  for (int i = 1; i <= g.ncells; ++i)
    for (int k = 1; k <= g.ncface(i); ++k) f.visk1(k, i) = f.visk(k, i);
}

}  // namespace zefrin
