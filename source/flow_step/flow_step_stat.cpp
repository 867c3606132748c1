// The two reports that close an implicit step: the extremes of water level, velocity and Courant number
// over the wet active cells, and the water-volume balance of the step and of the run.
#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "boundaries/bnd_def.h"
#include "flow/flow_def.h"
#include "flow/flow_state.h"
#include "flow/flow_views.h"
#include "flow_step/flow_imp.h"
#include "geospatial/geo_def.h"
#include "geospatial/geo_views.h"
#include "main/zefrin_def.h"
#include "meteorological/met_def.h"
#include "utilities/diag_lib.h"
#include "utilities/fortran_format.h"
#include "utilities/zefrin_omp.h"

namespace zefrin {

namespace {

// The extreme of a signed field over the wet active cells by magnitude: the value with its sign and its
// cell, or 0 at cell 1 when no wet cell has a non-zero value. Block-ordered, so ties keep the lower cell
// whatever the thread count.
template <class F>
void signed_extreme(F&& value, float& out, int& cell) {
  const auto iwet = std::as_const(flow_def.iwet).view();
  const int nc = geo_def.ncells;
  const int k = block_maxloc(1, nc, [&](int i) { return iwet(i) == 1 ? std::fabs(value(i)) : -1.0f; });
  if (k >= 1 && iwet(k) == 1 && std::fabs(value(k)) > 0.0f) {
    out = value(k);
    cell = k;
  } else {
    out = 0.0f;
    cell = 1;
  }
}

}  // namespace

void flow_step_stat(int iprint) {
  flow_def_t& fd = flow_def;
  const geo_def_t& g = geo_def;
  const geo_views gv;
  const flow_views fv;
  signed_extreme([&](int i) { return fv.p(i); }, fd.pmaxstep, fd.ipmaxstep);
  signed_extreme([&](int i) { return fv.u(i); }, fd.umaxstep, fd.iumaxstep);
  signed_extreme([&](int i) { return fv.v(i); }, fd.vmaxstep, fd.ivmaxstep);

  // Courant number by the cell sizes where the grid has them, else by the square root of the area.
  const bool sizes = g.nsimplecells >= 1 && g.dx.allocated() && g.dy.allocated();
  const float grav = fd.grav;
  const float dtime = zefrin_def.dtime;
  auto courant = [&](int i) {
    const float cw = std::sqrt(grav * fv.h(i));
    const float lu = std::fabs(fv.u(i)) + cw, lv = std::fabs(fv.v(i)) + cw;
    const float m = sizes ? std::max(lu / gv.dx(i), lv / gv.dy(i)) : std::max(lu, lv) / std::sqrt(gv.areap(i));
    return dtime * m;
  };
  const int nc = g.ncells;
  const int k = block_maxloc(1, nc, [&](int i) { return fv.iwet(i) == 1 ? courant(i) : -1.0f; });
  if (k >= 1 && fv.iwet(k) == 1 && courant(k) > 0.0f) {
    fd.crmaxstep = courant(k);
    fd.icrmaxstep = k;
  } else {
    fd.crmaxstep = 0.0f;
    fd.icrmaxstep = 1;
  }

  if (g.active2full.allocated()) {
    fd.ipmaxstep = g.active2full(fd.ipmaxstep);
    fd.iumaxstep = g.active2full(fd.iumaxstep);
    fd.ivmaxstep = g.active2full(fd.ivmaxstep);
    fd.icrmaxstep = g.active2full(fd.icrmaxstep);
  }

  if (iprint == 0) return;
  std::string s = "  WSE(" + ffmt::i(fd.ipmaxstep, 6) + ")=" + ffmt::f(fd.pmaxstep * fd.gravinv, 9, 4) + ", U(" +
                  ffmt::i(fd.iumaxstep, 6) + ")=" + ffmt::f(fd.umaxstep, 7, 3) + ", V(" + ffmt::i(fd.ivmaxstep, 6) +
                  ")=" + ffmt::f(fd.vmaxstep, 7, 3);
  if (fd.isolscheme != solscheme_implicit)
    s += ", CR(" + ffmt::i(fd.icrmaxstep, 6) + ")=" + ffmt::f(fd.crmaxstep, 6, 3);
  diag_lib::diag_print_message(s);
}

void flow_balance() {
  flow_def_t& fd = flow_def;
  const geo_def_t& g = geo_def;
  const met_def_t& m = met_def;
  const bnd_def_t& b = bnd_def;
  const int nc = g.ncells;
  const double dt = zefrin_def.dtime;
  const bool twolevel = fd.ntsch == tsch_two_level;
  const double c0 = fd.ctsch, c1 = fd.ctsch1, c2 = fd.ctsch2;
  const geo_views gv;
  const flow_views fv;

  // Sums in 8 bytes: in 4 bytes the round-off of a basin's storage swamps a conserving step. The storage is
  // the change of the water the cells hold, the levels the continuity goes from and to: the depth of a dry
  // cell follows the surface around it and holds no water.
  const auto ph = std::as_const(fd.phold).view();
  const auto ph1 = twolevel ? ph : std::as_const(fd.phold1).view();
  const float r = twolevel ? 0.0f : fd.ctsch2 / fd.ctsch;
  const float dd = dry_cell_rain();
  const double ginv = 1.0 / static_cast<double>(fd.grav);
  const double S = block_sum(1, nc, [&](int i) {
    const double now = held_level_k(fv.iwet(i), fv.p(i), ph(i), ph1(i), r, dd);
    const double was = ph(i), before = ph1(i);
    const double dp = twolevel ? now - was : c0 * now - c1 * was + c2 * before;
    return dp * ginv * static_cast<double>(gv.areap(i));
  });
  const double F = block_sum(1, nc, [&](int i) {
    double f = 0.0;
    for (int k = 1; k <= gv.ncface(i); ++k) f += static_cast<double>(fv.flux(k, i));
    return f * dt;
  });
  const double vol =
      block_sum(1, nc, [&](int i) { return static_cast<double>(fv.h(i)) * static_cast<double>(gv.areap(i)); });
  double B = 0.0;
  for (int s = 1; s <= b.nbndstr; ++s) {
    const bndstr_type& str = b.bndstr(s);
    for (int j = 1; j <= str.ncells; ++j) B += static_cast<double>(fv.flux(str.faces(j), str.cells(j))) * dt;
  }
  double P = 0.0, E = 0.0;
  if (m.rainevap) {
    const double area = block_sum(1, nc, [&](int i) { return static_cast<double>(gv.areap(i)); });
    const double x = static_cast<double>(zefrin_def.ramp) * dt / 3600.0 * area;
    P = static_cast<double>(m.rain) * x;
    E = -static_cast<double>(m.evap) * x;
  }
  fd.volstor += static_cast<float>(S);
  fd.volflux += static_cast<float>(F);
  fd.volbnd += static_cast<float>(B);
  fd.volprecip += static_cast<float>(P);
  fd.volevap += static_cast<float>(E);
  fd.volstormax = std::max(fd.volstormax, std::fabs(fd.volstor));

  // Errors relative to at least a ten-millionth of the stored water, so that round-off in a basin that
  // neither gains nor loses water does not show as a percent error.
  const double floor = std::max(1.0e-10, 1.0e-7 * vol);
  const double cur = 100.0 * (S + B - P - E) / std::max(P - E + std::fabs(S) + std::fabs(B), floor);
  const double vs = fd.volstor, vb = fd.volbnd, vp = fd.volprecip, ve = fd.volevap, vf = fd.volflux;
  const double cum = 100.0 * (vs + vb - vp - ve) / std::max(static_cast<double>(fd.volstormax), floor);

  auto row = [](const char* label, double a, double bb, double c, double d, double e) {
    return std::string(label) + " " + ffmt::es(a, 10, 3) + "  " + ffmt::es(bb, 10, 3) + "  " + ffmt::es(c, 10, 3) +
           "    " + ffmt::es(d, 10, 3) + "  " + ffmt::es(e, 10, 3);
  };
  diag_lib::diag_print_message(" ", "              Storage, Net Efflux, Evaporation, Precipitation, Balance",
                               row(" Current   ", S, F, E, P, S + F - P - E),
                               row(" Cumulative", vs, vb, ve, vp, vs + vb - vp - ve),
                               row(" Cumulative", vs, vf, ve, vp, vs + vf - vp - ve),
                               " Current Water Percent Mass Error: " + ffmt::es(cur, 10, 3),
                               " Cumulative Water Percent Mass Error: " + ffmt::es(cum, 10, 3));
}

}  // namespace zefrin
