// Open boundaries of the explicit solver on a Cartesian grid: the levels of the water-level strings
// imposed in their cells each step, the unit discharges of the flux strings set on their boundary faces,
// and the boundary faces of the level strings whose discharge is copied from the opposite face of their
// cell. The common string records are read as the common set-up left them; the explicit road keeps its
// own face lists and unit-discharge series. Every routine runs on the calling thread: the lists are short.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "boundaries/bnd_apply.h"
#include "boundaries/bnd_def.h"
#include "explicit/exp_bndcond_def.h"
#include "explicit/exp_global_def.h"
#include "explicit/explicit.h"
#include "flow/flow_def.h"
#include "geospatial/geo_def.h"
#include "main/zefrin_def.h"
#include "meteorological/met_def.h"
#include "utilities/diag_lib.h"

namespace zefrin {

namespace {

std::string string_name(const std::string& bidfile, int idnum) {
  return "  Boundary ID file: " + bidfile + ", string " + std::to_string(idnum);
}

// The kinds the explicit road does not apply stop the run, naming the first such string.
template <class A>
void refuse_kind(int n, const A& records, const char* kind) {
  if (n < 1) return;
  diag_lib::diag_print_error(std::string("Boundary string not applied by the explicit solver: ") + kind,
                             string_name(records(1).bidfile, records(1).idnum));
}

}  // namespace

float exp_series_at(int n, const float* times, const float* vals, float t, int& cursor) {
  if (n < 1) return 0.0f;
  if (n == 1) return vals[0];
  cursor = std::clamp(cursor, 1, n - 1);
  while (cursor < n - 1 && t > times[cursor]) ++cursor;  // times[cursor] is time number cursor + 1
  const int k = cursor - 1;
  // Past the last time the last value holds; before the first the first interval extrapolates.
  if (t >= times[n - 1]) return vals[n - 1];
  return vals[k] + (t - times[k]) / (times[k + 1] - times[k]) * (vals[k + 1] - vals[k]);
}

void exp_check_boundaries() {
  const bnd_def_t& b = bnd_def;
  refuse_kind(b.nxshore, b.xshorebnd, "cross-shore");
  refuse_kind(b.nnestwse, b.nestwsebnd, "nested water level");
  refuse_kind(b.nnestwsevel, b.nestwsevelbnd, "nested water level and velocity");
  refuse_kind(b.ntdbwse, b.tdbwsebnd, "tidal-database water level");
  refuse_kind(b.ntdbwsevel, b.tdbwsevelbnd, "tidal-database water level and velocity");
  for (int s = 1; s <= b.nflux; ++s)
    if (b.fluxbnd(s).valtype == 3)
      diag_lib::diag_print_error("Stage-discharge flux string not applied by the explicit solver",
                                 string_name(b.fluxbnd(s).bidfile, b.fluxbnd(s).idnum));
}

void exp_flux_series(const flux_bnd_type& r, exp_fluxdir_type& d) {
  // The string's discharge spread over the width of the faces it has.
  const float w = d.width > 0.0f ? d.width : 1.0f;
  if (r.valtype == 1) {
    // A constant flux is a flat series.
    d.ntimes = 1;
    d.times.allocate(1);
    d.values.allocate(1);
    d.times(1) = 0.0f;
    d.values(1) = r.qconst / w;
  } else {
    d.ntimes = r.ntimes;
    d.times.allocate(r.ntimes);
    d.values.allocate(r.ntimes);
    for (int t = 1; t <= r.ntimes; ++t) {
      d.times(t) = r.times(t);
      d.values(t) = r.values(t) / w;
    }
  }
  d.inc = 1;
}

void initialize_bc() {
  const bnd_def_t& b = bnd_def;
  const geo_def_t& g = geo_def;
  exp_bndcond_def_t& x = exp_bndcond_def;
  const int nc = g.ncells;
  x.nflux = b.nflux;
  if (b.nflux < 1) return;
  x.fluxdir.allocate(b.nflux);
  for (int s = 1; s <= b.nflux; ++s) {
    const flux_bnd_type& r = b.fluxbnd(s);
    exp_fluxdir_type& d = x.fluxdir(s);
    // A cell on two open faces of the string (a corner) stands in the record once per face; each cell
    // counts once.
    std::vector<int> cells;
    for (int j = 1; j <= r.ncells; ++j)
      if (std::find(cells.begin(), cells.end(), r.cells(j)) == cells.end()) cells.push_back(r.cells(j));
    // The side on which most of the string's cells border a ghost; ties take the first of N, E, S, W.
    int count[5] = {0, 0, 0, 0, 0};
    for (int c : cells)
      for (int k = 1; k <= 4; ++k)
        if (g.cell2cell(k, c) > nc) ++count[k];
    int side = 1;
    for (int k = 2; k <= 4; ++k)
      if (count[k] > count[side]) side = k;
    d.ydir = side == 1 || side == 3;
    d.sgn = side <= 2 ? -1 : 1;
    // Only cells that border a ghost on that side have a boundary face there; the others carry nothing,
    // and the string's discharge is spread over the faces it has.
    d.nfaces = count[side];
    d.faces.allocate(d.nfaces);
    d.width = 0.0f;
    int n = 0;
    for (int k : cells) {
      const int gh = g.cell2cell(side, k);
      if (gh <= nc) continue;
      d.faces(++n) = side <= 2 ? gh : k;
      d.width += d.ydir ? g.dx(k) : g.dy(k);
    }
    exp_flux_series(r, d);
  }
  diag_lib::diag_log_lines({"finished initializing flow time series bcs"});
}

void update_wse_bc() {
  bnd_def_t& b = bnd_def;
  exp_bndcond_def_t& x = exp_bndcond_def;
  const zefrin_def_t& z = zefrin_def;
  flow_def_t& f = flow_def;
  exp_global_def_t& e = exp_global_def;
  const geo_def_t& g = geo_def;
  const float t = z.timehrs;
  const float ramp = z.ramp;
  const float drydep = e.drydep;
  // The inverse-barometer rise of a pressure curve, added to the tidal and single strings' levels.
  const float dz = met_def.prescurve ? met_def.prescurvedz : 0.0f;
  auto assign = [&](int c, float level) {
    const float v = level - g.zb(c) < drydep ? g.zb(c) + 0.5f * drydep : level;
    f.eta(c) = v;
    e.etanew(c) = v;
  };

  float m = 0.0f;
  if (x.modbc) m = exp_series_at(x.modbctime.size(), x.modbctime.data(), x.modbcval.data(), t, x.imodbc);

  for (int s = 1; s <= b.nsinglewse; ++s) {
    singlewse_bnd_type& r = b.singlewsebnd(s);
    const float level = r.ntimes < 1 ? r.wseconst : exp_series_at(r.ntimes, r.times.data(), r.values.data(), t, r.inc);
    for (int j = 1; j <= r.ncells; ++j) {
      const float dw = r.dwse.allocated() ? r.dwse(j) : 0.0f;
      assign(r.cells(j), (level + r.wseoffset + dw + m) * ramp + dz);
    }
  }

  // Constituent sums in double from the start of the year (tidal) or of the run (harmonic), unramped.
  const double th = static_cast<double>(t);
  const double ty = th + static_cast<double>(z.hrsofyear);
  for (int s = 1; s <= b.ntidal; ++s) {
    const tidal_bnd_type& r = b.tidalbnd(s);
    for (int j = 1; j <= r.ncells; ++j) assign(r.cells(j), tidal_level(r, j, th, ty) + dz);
  }

  // One interval of the string's times for all its cells.
  auto multi = [&](int ncells, const array1<int>& cells, int ntimes, const array1<float>& times,
                   const array2<float>& values, int& inc, float offset) {
    for (int j = 1; j <= ncells; ++j) {
      int k = inc;
      const float level = exp_series_at(ntimes, times.data(), &values(1, j), t, k);
      if (j == ncells) inc = k;
      assign(cells(j), (level + offset + m) * ramp);
    }
  };
  for (int s = 1; s <= b.nmultiwse; ++s) {
    multiwse_bnd_type& r = b.multiwsebnd(s);
    multi(r.ncells, r.cells, r.ntimes, r.times, r.values, r.inc, r.wseoffset);
  }
  for (int s = 1; s <= b.nmultiwsevel; ++s) {
    multiwsevel_bnd_type& r = b.multiwsevelbnd(s);
    multi(r.ncells, r.cells, r.ntimes, r.times, r.values, r.inc, r.wseoffset);
  }
  exp_add_wabc_setup();
}

void update_q_bc_on(array1<float>& qx, array1<float>& qy, array1<float>& qxnew, array1<float>& qynew) {
  exp_bndcond_def_t& x = exp_bndcond_def;
  const float t = zefrin_def.timehrs;
  const float ramp = zefrin_def.ramp;
  for (int s = 1; s <= x.nflux; ++s) {
    exp_fluxdir_type& d = x.fluxdir(s);
    const float q = static_cast<float>(d.sgn) * ramp * exp_series_at(d.ntimes, d.times.data(), d.values.data(), t, d.inc);
    array1<float>& cur = d.ydir ? qy : qx;
    array1<float>& nxt = d.ydir ? qynew : qxnew;
    for (int j = 1; j <= d.nfaces; ++j) {
      cur(d.faces(j)) = q;
      nxt(d.faces(j)) = q;
    }
  }
}

void update_q_bc() {
  exp_global_def_t& e = exp_global_def;
  update_q_bc_on(e.qx, e.qy, e.qxnew, e.qynew);
}

void exp_keep_flux_inflow_on(const array1<float>& qx, const array1<float>& qy, array1<float>& qxnew,
                             array1<float>& qynew) {
  exp_bndcond_def_t& x = exp_bndcond_def;
  // The limiter sees a west or south boundary face between a dry cell and its ghost as a face between
  // two dry cells; a river flowing in must still wet the cell, as it does through a north or east face.
  for (int s = 1; s <= x.nflux; ++s) {
    const exp_fluxdir_type& d = x.fluxdir(s);
    const array1<float>& cur = d.ydir ? qy : qx;
    array1<float>& nxt = d.ydir ? qynew : qxnew;
    for (int j = 1; j <= d.nfaces; ++j) {
      const float q = cur(d.faces(j));
      if (static_cast<float>(d.sgn) * q > 0.0f) nxt(d.faces(j)) = q;
    }
  }
}

void exp_keep_flux_inflow() {
  exp_global_def_t& e = exp_global_def;
  exp_keep_flux_inflow_on(e.qx, e.qy, e.qxnew, e.qynew);
}

void initialize_extrapolations_cwr() {
  const bnd_def_t& b = bnd_def;
  const geo_def_t& g = geo_def;
  exp_bndcond_def_t& x = exp_bndcond_def;
  const int nc = g.ncells;
  // Single strings, the first tidal string, multiple strings: counted in one pass, filled in a second.
  auto walk = [&](auto visit) {
    for (int s = 1; s <= b.nsinglewse; ++s)
      for (int j = 1; j <= b.singlewsebnd(s).ncells; ++j) visit(b.singlewsebnd(s).cells(j));
    if (b.ntidal > 0)
      for (int j = 1; j <= b.tidalbnd(1).ncells; ++j) visit(b.tidalbnd(1).cells(j));
    for (int s = 1; s <= b.nmultiwse; ++s)
      for (int j = 1; j <= b.multiwsebnd(s).ncells; ++j) visit(b.multiwsebnd(s).cells(j));
  };
  int nn = 0, ne = 0, ns = 0, nw = 0;
  walk([&](int k) {
    if (g.cell2cell(1, k) > nc) ++nn;
    if (g.cell2cell(2, k) > nc) ++ne;
    if (g.cell2cell(3, k) > nc && g.cell2cell(1, k) > 0) ++ns;
    if (g.cell2cell(4, k) > nc && g.cell2cell(2, k) > 0) ++nw;
  });
  x.nextn = nn;
  x.nexte = ne;
  x.nexts = ns;
  x.nextw = nw;
  x.extn.allocate(nn, 2);
  x.exte.allocate(ne, 2);
  x.exts.allocate(ns, 2);
  x.extw.allocate(nw, 2);
  nn = ne = ns = nw = 0;
  walk([&](int k) {
    if (g.cell2cell(1, k) > nc) {
      ++nn;
      x.extn(nn, 1) = g.cell2cell(1, k);
      x.extn(nn, 2) = k;
    }
    if (g.cell2cell(2, k) > nc) {
      ++ne;
      x.exte(ne, 1) = g.cell2cell(2, k);
      x.exte(ne, 2) = k;
    }
    if (g.cell2cell(3, k) > nc && g.cell2cell(1, k) > 0) {
      ++ns;
      x.exts(ns, 1) = k;
      x.exts(ns, 2) = g.cell2cell(1, k);
    }
    if (g.cell2cell(4, k) > nc && g.cell2cell(2, k) > 0) {
      ++nw;
      x.extw(nw, 1) = k;
      x.extw(nw, 2) = g.cell2cell(2, k);
    }
  });
}

void update_q_and_u_extrapolations() {
  const exp_bndcond_def_t& x = exp_bndcond_def;
  exp_global_def_t& e = exp_global_def;
  const float cin = e.extrapcoef, cout = e.extrapone;
  // inflow_positive: the donor's discharge flows into the domain when it is positive (south and west
  // boundaries); the coefficient scales inflow, outflow is copied unchanged.
  auto copy = [&](int n, const array2<int>& l, array1<float>& q, array1<float>& u, array1<float>& qn,
                  bool inflow_positive) {
    for (int r = 1; r <= n; ++r) {
      const int a = l(r, 1), d = l(r, 2);
      const bool inflow = inflow_positive ? q(d) > 0.0f : q(d) <= 0.0f;
      const float c = inflow ? cin : cout;
      q(a) = c * q(d);
      u(a) = c * u(d);
      qn(a) = c * q(d);
    }
  };
  copy(x.nextn, x.extn, e.qy, e.vf, e.qynew, false);
  copy(x.nexts, x.exts, e.qy, e.vf, e.qynew, true);
  copy(x.nexte, x.exte, e.qx, e.uf, e.qxnew, false);
  copy(x.nextw, x.extw, e.qx, e.uf, e.qxnew, true);
}

}  // namespace zefrin
