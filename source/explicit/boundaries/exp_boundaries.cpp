// Open boundaries of the explicit solver on a Cartesian grid: the levels of the water-level strings
// imposed in their cells each step, the unit discharges of the flux strings set on their boundary faces,
// and the boundary faces of the level strings whose discharge is copied from the opposite face of their
// cell. The common string records are read as the common set-up left them; the explicit road keeps its
// own face lists and unit-discharge series. Every routine runs on the calling thread: the lists are short.
#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "boundaries/bnd_apply.h"
#include "boundaries/bnd_def.h"
#include "explicit/boundaries/exp_bndcond_def.h"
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
    if (b.fluxbnd(s).valtype == flux_val_curve)
      diag_lib::diag_print_error("Stage-discharge flux string not applied by the explicit solver",
                                 string_name(b.fluxbnd(s).bidfile, b.fluxbnd(s).idnum));
}

void exp_flux_series(const flux_bnd_type& r, exp_fluxdir_type& d) {
  // The string's discharge spread over the width of the faces it has.
  const float w = d.width > 0.0f ? d.width : 1.0f;
  if (r.valtype == flux_val_constant) {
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

void exp_initialize_flux_strings(const std::function<int(int, int)>& ghost_face, const array1<float>& dx,
                                 const array1<float>& dy) {
  const bnd_def_t& b = bnd_def;
  exp_bndcond_def_t& x = exp_bndcond_def;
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
    int count[5] = {0, 0, 0, 0, 0};
    for (int c : cells)
      for (int k = 1; k <= 4; ++k)
        if (ghost_face(c, k) != 0) ++count[k];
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
      const int f = ghost_face(k, side);
      if (f == 0) continue;
      d.faces(++n) = f;
      d.width += d.ydir ? dx(k) : dy(k);
    }
    exp_flux_series(r, d);
  }
  diag_lib::diag_log_lines({"finished initializing flow time series bcs"});
}

void initialize_bc() {
  const geo_def_t& g = geo_def;
  const int nc = g.ncells;
  // The x-discharge of a cell is its west face's, the y-discharge its south face's: a north or east
  // boundary face is the ghost's.
  exp_initialize_flux_strings(
      [&](int c, int side) {
        const int gh = g.cell2cell(side, c);
        return gh <= nc ? 0 : side <= 2 ? gh : c;
      },
      g.dx, g.dy);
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

void exp_extrapolation_rows(array2<int>& rows, int& count, const std::function<std::pair<int, int>(int)>& row) {
  const bnd_def_t& b = bnd_def;
  auto walk = [&](auto visit) {
    for (int s = 1; s <= b.nsinglewse; ++s)
      for (int j = 1; j <= b.singlewsebnd(s).ncells; ++j) visit(b.singlewsebnd(s).cells(j));
    if (b.ntidal > 0)
      for (int j = 1; j <= b.tidalbnd(1).ncells; ++j) visit(b.tidalbnd(1).cells(j));
    for (int s = 1; s <= b.nmultiwse; ++s)
      for (int j = 1; j <= b.multiwsebnd(s).ncells; ++j) visit(b.multiwsebnd(s).cells(j));
  };
  count = 0;
  walk([&](int k) { count += row(k).first != 0; });
  rows.allocate(count, 2);
  int n = 0;
  walk([&](int k) {
    const auto [a, d] = row(k);
    if (a == 0) return;
    ++n;
    rows(n, 1) = a;
    rows(n, 2) = d;
  });
}

void initialize_extrapolations_cwr() {
  const geo_def_t& g = geo_def;
  exp_bndcond_def_t& x = exp_bndcond_def;
  const int nc = g.ncells;
  // North and east: the ghost's face copies the cell's; south and west: the cell's face copies the one of
  // its neighbour across the cell.
  const auto c2c = g.cell2cell.view();
  exp_extrapolation_rows(x.extn, x.nextn, [&](int k) {
    return c2c(1, k) > nc ? std::pair{c2c(1, k), k} : std::pair{0, 0};
  });
  exp_extrapolation_rows(x.exte, x.nexte, [&](int k) {
    return c2c(2, k) > nc ? std::pair{c2c(2, k), k} : std::pair{0, 0};
  });
  exp_extrapolation_rows(x.exts, x.nexts, [&](int k) {
    return c2c(3, k) > nc && c2c(1, k) > 0 ? std::pair{k, c2c(1, k)} : std::pair{0, 0};
  });
  exp_extrapolation_rows(x.extw, x.nextw, [&](int k) {
    return c2c(4, k) > nc && c2c(2, k) > 0 ? std::pair{k, c2c(2, k)} : std::pair{0, 0};
  });
}

void exp_extrapolate(int n, const array2<int>& rows, array1<float>& q, array1<float>& u, array1<float>& qnew,
                     bool inflow_positive) {
  const float cin = exp_global_def.extrapcoef, cout = exp_global_def.extrapone;
  // On the calling thread: the rows are as many as the boundary cells, and a cell on two strings gives
  // two rows that write one face.
  for (int r = 1; r <= n; ++r) {
    const int a = rows(r, 1), d = rows(r, 2);
    const bool inflow = inflow_positive ? q(d) > 0.0f : q(d) <= 0.0f;
    const float c = inflow ? cin : cout;
    q(a) = c * q(d);
    u(a) = c * u(d);
    qnew(a) = c * q(d);
  }
}

void update_q_and_u_extrapolations() {
  const exp_bndcond_def_t& x = exp_bndcond_def;
  exp_global_def_t& e = exp_global_def;
  exp_extrapolate(x.nextn, x.extn, e.qy, e.vf, e.qynew, false);
  exp_extrapolate(x.nexts, x.exts, e.qy, e.vf, e.qynew, true);
  exp_extrapolate(x.nexte, x.exte, e.qx, e.uf, e.qxnew, false);
  exp_extrapolate(x.nextw, x.extw, e.qx, e.uf, e.qxnew, true);
}

}  // namespace zefrin
