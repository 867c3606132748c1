// Along-boundary forcing of a cell (waves, streaming, quasi-3D dispersion, wave mass-flux friction, wind,
// atmospheric pressure) and the water-level set-up it balances along a string: g h dη/ds = F_s.
//
// forcex/forcey are the one sum of the boundary balances (set-up, open-boundary velocities, cross-shore
// level). The momentum assembly (flow_step/flow_momentum.cpp) sums the forcing of the same cell on purpose
// by other rules, for it builds a linear system rather than a balance: its terms are cell integrals (times
// the area); the relative wind's current part -u enters its implicit source where here it is taken at the
// current velocity; the mass-flux friction is its per-iteration bed friction; the streaming stress and the
// quasi-3D dispersion belong to the boundary balances alone and do not enter the momentum; and it takes
// the station pressure as well as the field's, where this sum takes the pressure field alone.
#include <cmath>

#include "boundaries/bnd_apply.h"
#include "derivatives/der_def.h"
#include "derivatives/der_lib.h"
#include "flow/flow_def.h"
#include "flow/flow_waves.h"
#include "formulas/fric_lib.h"
#include "friction/fric_def.h"
#include "geospatial/geo_def.h"
#include "main/zefrin_def.h"
#include "meteorological/met_def.h"
#include "quasi3d/q3d_def.h"
#include "steering/wave_flowgrid_def.h"

namespace zefrin {

namespace {

// One component of the forcing; x selects the x terms, otherwise the y terms. Every term is a force per
// unit area over the water density (m^2/s^2). Wave fields enter only when they exist on the flow grid.
float force_component(int i, bool x) {
  const flow_def_t& f = flow_def;
  const met_def_t& m = met_def;
  float s = 0.0f;
  if (waves_on_flow_grid()) {
    const wave_flowgrid_def_t& w = wave_flowgrid_def;
    s += x ? w.wavestrx(i) : w.wavestry(i);
    if (fric_def.bblstream)
      s += fric_lib::fric_streaming_stress(f.rhow, fric_def.rough(i), w.Worbrep(i), w.Wper(i), w.Wlen(i)) *
           (x ? w.wunitx(i) : w.wunity(i)) / f.rhow;
    const q3d_def_t& q = q3d_def;
    if (q.q3d && q.q3d_to_flow) {
      float a = 0.0f, b = 0.0f;
      der_lib::dx2d(der_def.gopwet, i, x ? q.dispxx : q.dispxy, a);
      der_lib::dy2d(der_def.gopwet, i, x ? q.dispxy : q.dispyy, b);
      s -= (a + b) * zefrin_def.ramp;
    }
    if (f.waveflux) s += fric_def.cbfric(i) * (x ? f.us(i) : f.vs(i)) / geo_def.areap(i);
  }
  // The wind as the momentum takes it: the curve where there is one, else the per-cell wind of a field or
  // of the stations (both fill the same arrays).
  const bool cellwind = m.windfield || m.metstawind;
  if (m.windlagrangian == 0) {
    if (m.windcurve)
      s += x ? m.tauwindxcurve : m.tauwindycurve;
    else if (cellwind)
      s += x ? m.tauwindx(i) : m.tauwindy(i);
  } else if (m.windcurve || cellwind) {
    const float rel = x ? -f.u(i) + f.us(i) : -f.v(i) + f.vs(i);
    const float c = m.tauwindcoef(i) / geo_def.areap(i);
    const float w = m.windcurve ? (x ? m.windxcurve : m.windycurve) : (x ? m.windx(i) : m.windy(i));
    s += (w + rel) * c;
  }
  if (m.presfield) s -= (x ? m.dpressatmx(i) : m.dpressatmy(i)) * f.h(i) / f.rhow;
  return s;
}

// Set-up between two cells along x (or y): the slope F / (g h) integrated by the trapezoid rule with the
// forcing and the depth averaged over both cells.
float setup_x(int a, int b) {
  const flow_def_t& f = flow_def;
  return (geo_def.x(a) - geo_def.x(b)) * (forcex(a) + forcex(b)) / (f.h(a) + f.h(b)) * f.gravinv;
}
float setup_y(int a, int b) {
  const flow_def_t& f = flow_def;
  return (geo_def.y(a) - geo_def.y(b)) * (forcey(a) + forcey(b)) / (f.h(a) + f.h(b)) * f.gravinv;
}

// Step of the set-up from string cell b to its neighbour a, chosen by a's centre-to-open-face vector.
float setup_step(int a, int k, int b) {
  const geo_def_t& g = geo_def;
  if (std::fabs(g.ry(k, a)) >= 0.999f) return setup_x(a, b);
  if (std::fabs(g.rx(k, a)) >= 0.999f) return setup_y(a, b);
  return setup_x(a, b) + setup_y(a, b);
}

}  // namespace

float forcex(int i) { return force_component(i, true); }
float forcey(int i) { return force_component(i, false); }

void bnd_wse_adjust(int n, const array1<int>& cells, const array1<int>& faces, const array1<float>& wse,
                    array1<float>& wseadj) {
  // A one-cell string has nothing to integrate over: it keeps its forced level.
  if (n < 2) {
    for (int j = 1; j <= n; ++j) wseadj(j) = wse(j);
    return;
  }
  // The set-up is accumulated in wseadj outward from the middle cell, each value built on its
  // neighbour's; the forced levels are added last.
  const int m = n / 2;
  wseadj(m) = 0.0f;
  for (int j = m + 1; j <= n; ++j) wseadj(j) = wseadj(j - 1) + setup_step(cells(j), faces(j), cells(j - 1));
  for (int j = m - 1; j >= 1; --j) wseadj(j) = wseadj(j + 1) + setup_step(cells(j), faces(j), cells(j + 1));
  for (int j = 1; j <= n; ++j) wseadj(j) = wse(j) + wseadj(j);
}

float wsesetupx(int i, int j) { return setup_x(i, j); }
float wsesetupy(int i, int j) { return setup_y(i, j); }

}  // namespace zefrin
