// Salinity of the explicit solver on a Cartesian grid: the face discharges are summed every step and the
// salinity is advanced once per salinity interval by one conservative finite-volume update over the whole
// interval (upwind advection with the mean discharges, diffusion with the eddy viscosity, the boundary
// salinities of the salinity strings). Also the salt that rain dilutes and that culverts carry.
#include <algorithm>
#include <utility>
#include <vector>

#include "boundaries/bnd_def.h"
#include "explicit/exp_bndcond_def.h"
#include "explicit/exp_global_def.h"
#include "explicit/exp_structures_def.h"
#include "explicit/exp_transport_def.h"
#include "explicit/explicit.h"
#include "flow/flow_def.h"
#include "geospatial/geo_def.h"
#include "salinity/sal_def.h"
#include "salinity/salinity.h"
#include "utilities/zefrin_omp.h"

namespace zefrin {

void exp_pair_salinity_strings() {
  const sal_def_t& s = sal_def;
  const bnd_def_t& b = bnd_def;
  const exp_bndcond_def_t& x = exp_bndcond_def;
  const geo_def_t& g = geo_def;
  exp_transport_def_t& tr = exp_transport_def;
  const int nc = g.ncells;
  tr.salcells.allocate(s.nsalstr);
  for (int m = 1; m <= s.nsalstr; ++m) {
    const sal_bnd_type& r = s.salstr(m);
    exp_salstr_type& c = tr.salcells(m);
    // A string pairs with the flux string of its position only when it lies on the same cells: position
    // alone would move an unrelated string onto ghost cells.
    bool same = m <= b.nflux && m <= x.nflux && b.fluxbnd(m).ncells == r.ncells;
    for (int k = 1; same && k <= r.ncells; ++k) same = b.fluxbnd(m).cells(k) == r.cells(k);
    std::vector<int> cells;
    if (same) {
      const exp_fluxdir_type& d = x.fluxdir(m);
      const int side = d.ydir ? (d.sgn < 0 ? 1 : 3) : (d.sgn < 0 ? 2 : 4);
      // The ghost across the string's side; a cell without one there has no boundary face.
      for (int k = 1; k <= r.ncells; ++k) {
        const int gh = g.cell2cell(side, r.cells(k));
        if (gh > nc && std::find(cells.begin(), cells.end(), gh) == cells.end()) cells.push_back(gh);
      }
    } else {
      for (int k = 1; k <= r.ncells; ++k) cells.push_back(r.cells(k));
    }
    c.paired = same;
    c.ncells = static_cast<int>(cells.size());
    c.cells.allocate(c.ncells);
    for (int k = 1; k <= c.ncells; ++k) c.cells(k) = cells[static_cast<std::size_t>(k - 1)];
  }
}

void update_salinity() {
  exp_transport_def_t& tr = exp_transport_def;
  const exp_global_def_t& e = exp_global_def;
  const exp_bndcond_def_t& x = exp_bndcond_def;
  const flow_def_t& f = flow_def;
  const int nc = geo_def.ncells, nd = geo_def.ncellsD;
  const double dt = static_cast<double>(e.dt);
  auto sc = tr.saltcell.view();
  const auto qxn = std::as_const(e.qxnew).view();
  const auto qyn = std::as_const(e.qynew).view();
  ZEFRIN_OMP(omp parallel for schedule(static))
  for (int i = 1; i <= nc; ++i) {
    sc(i).fqx += static_cast<double>(qxn(i)) * dt;
    sc(i).fqy += static_cast<double>(qyn(i)) * dt;
  }
  // Strings on the north and east sides: their faces are the south or west faces of ghost cells.
  for (int s = 1; s <= x.nflux; ++s) {
    const exp_fluxdir_type& d = x.fluxdir(s);
    if (d.nfaces < 1 || d.faces(1) <= nc) continue;
    for (int j = 1; j <= d.nfaces; ++j) {
      const int t = d.faces(j);
      if (d.ydir)
        sc(t).fqy += static_cast<double>(e.qy(t)) * dt;
      else
        sc(t).fqx += static_cast<double>(e.qx(t)) * dt;
    }
  }
  tr.dtsalacc += e.dt;
  if (tr.dtsalacc < e.dtsal) return;

  for (int i = 1; i <= nd; ++i) sc(i).diff = f.iwet(i) == 1 ? f.vis(i) : 0.0f;
  const double acc = static_cast<double>(tr.dtsalacc);
  ZEFRIN_OMP(omp parallel for schedule(static))
  for (int i = 1; i <= nc; ++i) {
    sc(i).fqx /= acc;
    sc(i).fqy /= acc;
  }
  for (int s = 1; s <= x.nflux; ++s) {
    const exp_fluxdir_type& d = x.fluxdir(s);
    if (d.nfaces < 1 || d.faces(1) <= nc) continue;
    for (int j = 1; j <= d.nfaces; ++j) {
      const int t = d.faces(j);
      if (d.ydir)
        sc(t).fqy /= acc;
      else
        sc(t).fqx /= acc;
    }
  }
  update_salinity_bc();
  update_salt_conc();
  tr.dtsalacc = 0.0f;
}

void update_salinity_bc() {
  exp_transport_def_t& tr = exp_transport_def;
  const exp_global_def_t& e = exp_global_def;
  const exp_bndcond_def_t& x = exp_bndcond_def;
  const geo_def_t& g = geo_def;
  sal_def_t& s = sal_def;
  const int nc = g.ncells, nd = g.ncellsD;
  bndsaleval();
  for (int m = 1; m <= s.nsalstr; ++m) {
    const exp_salstr_type& c = tr.salcells(m);
    for (int k = 1; k <= c.ncells; ++k) s.sal(c.cells(k)) = s.salstr(m).salbnd;
  }
  // No salt crosses a closed north or east edge: the flux read there is the ghost's entry, 0 unless a flux
  // string sets it below.
  for (int i = nc + 1; i <= nd; ++i) {
    tr.trqx(i) = 0.0f;
    tr.trqy(i) = 0.0f;
  }
  for (int m = 1; m <= x.nflux; ++m) {
    const exp_fluxdir_type& d = x.fluxdir(m);
    for (int j = 1; j <= d.nfaces; ++j) {
      const int t = d.faces(j);
      // The cell behind the face: the active cell a ghost face cell borders, or the ghost west or south
      // of an active one.
      const int back = t > nc ? e.ghostsrc(t - nc) : g.cell2cell(d.ydir ? 3 : 4, t);
      if (d.ydir) {
        const double u = tr.saltcell(t).fqy;
        tr.trqy(t) = static_cast<float>(static_cast<double>(s.sal(u > 0.0 ? back : t)) * u * static_cast<double>(g.dx(t)));
      } else {
        const double u = tr.saltcell(t).fqx;
        tr.trqx(t) = static_cast<float>(static_cast<double>(s.sal(u > 0.0 ? back : t)) * u * static_cast<double>(g.dy(t)));
      }
    }
  }
}

void update_salt_conc() {
  exp_transport_def_t& tr = exp_transport_def;
  const exp_global_def_t& e = exp_global_def;
  const flow_def_t& f = flow_def;
  const geo_def_t& g = geo_def;
  sal_def_t& s = sal_def;
  const int nc = g.ncells, nd = g.ncellsD;
  const double acc = static_cast<double>(tr.dtsalacc);
  auto sc = tr.saltcell.view();
  auto qx = tr.trqx.view();
  auto qy = tr.trqy.view();
  auto sal = s.sal.view();
  auto sal1 = s.sal1.view();
  const auto c2c = std::as_const(g.cell2cell).view();
  const auto dx = std::as_const(g.dx).view();
  const auto dy = std::as_const(g.dy).view();
  const auto zb = std::as_const(g.zb).view();
  const auto eta = std::as_const(f.eta).view();
  const auto etanew = std::as_const(e.etanew).view();
  const auto act = std::as_const(e.activity).view();
  // Each loop writes only its own cell's entries; the barrier at the end of each loop orders the reads of
  // the neighbours' fluxes and salinities after their writes.
  ZEFRIN_OMP(omp parallel)
  {
    ZEFRIN_OMP(omp for schedule(static))
    for (int i = 1; i <= nc; ++i) {
      const double ux = sc(i).fqx, uy = sc(i).fqy;
      const int w = ux > 0.0 ? c2c(4, i) : i;
      const int so = uy > 0.0 ? c2c(3, i) : i;
      qx(i) = static_cast<float>(static_cast<double>(sal(w)) * ux * static_cast<double>(dy(i)));
      qy(i) = static_cast<float>(static_cast<double>(sal(so)) * uy * static_cast<double>(dx(i)));
    }
    // The face takes the smaller of its two cells' coefficients: a dry cell (0) stops diffusion.
    ZEFRIN_OMP(omp for schedule(static))
    for (int i = 1; i <= nc; ++i) {
      const float hi = eta(i) - zb(i);
      if (act(i, 1)) {
        const int w = c2c(4, i);
        qx(i) -= 0.5f * (hi + eta(w) - zb(w)) * dy(i) * std::min(sc(i).diff, sc(w).diff) * (sal(i) - sal(w)) /
                 (0.5f * (dx(i) + dx(w)));
      }
      if (act(i, 2)) {
        const int so = c2c(3, i);
        qy(i) -= 0.5f * (hi + eta(so) - zb(so)) * dx(i) * std::min(sc(i).diff, sc(so).diff) * (sal(i) - sal(so)) /
                 (0.5f * (dy(i) + dy(so)));
      }
    }
    ZEFRIN_OMP(omp for schedule(static))
    for (int i = 1; i <= nc; ++i) {
      if (!act(i, 3)) continue;
      const int ea = c2c(2, i), n = c2c(1, i);
      const float v = (etanew(i) - zb(i)) * dx(i) * dy(i);
      const float net = qx(i) - qx(ea) + qy(i) - qy(n);
      const double content = static_cast<double>(sal(i)) * sc(i).vol + static_cast<double>(net) * acc;
      sal1(i) = static_cast<float>(content / static_cast<double>(v));
      sc(i).vol = static_cast<double>(v);
    }
    ZEFRIN_OMP(omp for schedule(static))
    for (int i = 1; i <= nc; ++i)
      if (act(i, 3)) sal(i) = sal1(i);
    ZEFRIN_OMP(omp for schedule(static))
    for (int i = 1; i <= nd; ++i) {
      sc(i).fqx = 0.0;
      sc(i).fqy = 0.0;
    }
  }
}

float exp_rain_dilute_k(float sal, double& vol, float a, float area) {
  const double v = vol;
  vol = v + static_cast<double>(a) * static_cast<double>(area);
  return static_cast<float>(static_cast<double>(sal) * v / vol);
}

void exp_culvert_salt() {
  exp_structures_def_t& st = exp_structures_def;
  const exp_global_def_t& e = exp_global_def;
  const geo_def_t& g = geo_def;
  exp_transport_def_t& tr = exp_transport_def;
  sal_def_t& s = sal_def;
  const double dt = static_cast<double>(e.dt);
  // The salt content of the culvert cells, in the order of culcell.
  std::vector<double> content(static_cast<std::size_t>(st.nculcell));
  auto slot = [&](int c) {
    return static_cast<std::size_t>(std::lower_bound(st.culcell.begin(), st.culcell.end(), c) - st.culcell.begin());
  };
  for (int j = 1; j <= st.nculcell; ++j) {
    const int c = st.culcell(j);
    content[static_cast<std::size_t>(j - 1)] = static_cast<double>(s.sal(c)) * tr.saltcell(c).vol;
  }
  for (int k = 1; k <= st.ncul; ++k) {
    const int i1 = st.culcell1(k), i2 = st.culcell2(k);
    st.culsalq(k) = st.culq(k) * (st.culq(k) >= 0.0f ? s.sal(i1) : s.sal(i2));
    content[slot(i1)] -= dt * static_cast<double>(st.culsalq(k));
    content[slot(i2)] += dt * static_cast<double>(st.culsalq(k));
  }
  for (int j = 1; j <= st.nculcell; ++j) {
    const int c = st.culcell(j);
    const float v = (e.etanew(c) - g.zb(c)) * g.dx(c) * g.dy(c);
    s.sal1(c) = static_cast<float>(content[static_cast<std::size_t>(j - 1)] / static_cast<double>(v));
    tr.saltcell(c).vol = static_cast<double>(v);
    s.sal(c) = s.sal1(c);
  }
}

}  // namespace zefrin
