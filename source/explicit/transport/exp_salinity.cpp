// Salinity of the explicit solver on a Cartesian grid: the face discharges are summed every step and the
// salinity is advanced once per salinity interval by one conservative finite-volume update over the whole
// interval (upwind advection with the mean discharges, diffusion with the eddy viscosity, the boundary
// salinities of the salinity strings). Also the salt that rain dilutes and that culverts carry.
#include <algorithm>
#include <utility>
#include <vector>

#include "boundaries/bnd_def.h"
#include "explicit/boundaries/exp_bndcond_def.h"
#include "explicit/flow/exp_checks.h"
#include "explicit/exp_global_def.h"
#include "explicit/boundaries/exp_structures_def.h"
#include "explicit/transport/exp_transport_def.h"
#include "explicit/transport/exp_transport_faces.h"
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
  const int nc = geo_def.ncells;
  const double dt = static_cast<double>(e.dt);
  auto sc = tr.saltcell.view();
  exp_faces::sum_ghost_faces(sc, e.qx, e.qy, dt);
  tr.dtsalacc += e.dt;
  if (tr.dtsalacc < e.dtsal) {
    const auto qxn = std::as_const(e.qxnew).view();
    const auto qyn = std::as_const(e.qynew).view();
    ZEFRIN_OMP(omp parallel for schedule(static))
    for (int i = 1; i <= nc; ++i) {
      sc(i).fqx += static_cast<double>(qxn(i)) * dt;
      sc(i).fqy += static_cast<double>(qyn(i)) * dt;
    }
    return;
  }
  // The update step's own discharges join the sums of the active cells inside the update, in one pass
  // with their means and fluxes.
  exp_check_salinity_interval();
  update_salinity_bc();
  update_salt_conc();
  exp_faces::reset_ghost_faces(sc);
  tr.dtsalacc = 0.0f;
}

void update_salinity_bc() {
  exp_transport_def_t& tr = exp_transport_def;
  const sal_def_t& s = sal_def;
  bndsaleval();
  kept_field<1> field = sal_field();
  for (int m = 1; m <= s.nsalstr; ++m) {
    const exp_salstr_type& c = tr.salcells(m);
    for (int k = 1; k <= c.ncells; ++k) field.set(c.cells(k), static_cast<double>(s.salstr(m).salbnd));
  }
  // The flux through the boundary faces of north and east strings, from the ghosts' sums. The faces of
  // south and west strings are faces of active cells, whose fluxes the update computes with the same rule.
  // Every other ghost entry of the flux arrays stays 0 from their allocation: no salt crosses a closed
  // north or east edge.
  auto sc = tr.saltcell.view();
  exp_faces::mean_ghost_faces(sc, static_cast<double>(tr.dtsalacc));
  const auto sal = std::as_const(s.sal).view();
  exp_faces::ghost_face_fluxes(std::as_const(tr.saltcell).view(), [&](int c) { return sal(c); }, tr.trqx.view(),
                               tr.trqy.view());
}

void update_salt_conc() {
  exp_transport_def_t& tr = exp_transport_def;
  const exp_global_def_t& e = exp_global_def;
  const flow_def_t& f = flow_def;
  const geo_def_t& g = geo_def;
  const int nc = g.ncells, nd = g.ncellsD;
  const double acc = static_cast<double>(tr.dtsalacc), dt = static_cast<double>(e.dt);
  auto sc = tr.saltcell.view();
  auto qx = tr.trqx.view();
  auto qy = tr.trqy.view();
  // The salinity is a kept field: the new values are set in both widths.
  kept_field<1> field = sal_field();
  const auto sal = std::as_const(sal_def.sal).view();
  const auto c2c = std::as_const(g.cell2cell).view();
  const auto dx = std::as_const(g.dx).view();
  const auto dy = std::as_const(g.dy).view();
  const auto zb = std::as_const(g.zb).view();
  const auto eta = std::as_const(f.eta).view();
  const auto etanew = std::as_const(e.etanew).view();
  const auto qxn = std::as_const(e.qxnew).view();
  const auto qyn = std::as_const(e.qynew).view();
  const auto vis = std::as_const(f.vis).view();
  const auto iwet = std::as_const(f.iwet).view();
  const auto act = std::as_const(e.activity).view();
  // The diffusion coefficient of a cell: its eddy viscosity when wet, 0 when dry.
  auto coef = [&](int c) { return iwet(c) == 1 ? vis(c) : 0.0f; };
  for (int i = nc + 1; i <= nd; ++i) sc(i).diff = coef(i);
  // Two loops. The first completes the discharge sums with the update step's own, takes their means, and
  // forms the west and south face fluxes of its cell, reading the neighbours' salinities and coefficients
  // (from vis and iwet, which nobody writes here) but writing only its own cell. The second, after the
  // barrier, reads the neighbours' fluxes and writes the new salinity and volume of its own cell: no cell
  // reads another's salinity after the barrier.
  ZEFRIN_OMP(omp parallel)
  {
    ZEFRIN_OMP(omp for schedule(static))
    for (int i = 1; i <= nc; ++i) {
      const double ux = (sc(i).fqx + static_cast<double>(qxn(i)) * dt) / acc;
      const double uy = (sc(i).fqy + static_cast<double>(qyn(i)) * dt) / acc;
      sc(i).fqx = 0.0;
      sc(i).fqy = 0.0;
      const float di = coef(i);
      sc(i).diff = di;
      const int w = c2c(4, i), so = c2c(3, i);
      float fx = static_cast<float>(static_cast<double>(sal(ux > 0.0 ? w : i)) * ux * static_cast<double>(dy(i)));
      float fy = static_cast<float>(static_cast<double>(sal(uy > 0.0 ? so : i)) * uy * static_cast<double>(dx(i)));
      // The face takes the smaller of its two cells' coefficients: a dry cell (0) stops diffusion.
      const float hi = eta(i) - zb(i);
      if (act(i, 1))
        fx -= 0.5f * (hi + eta(w) - zb(w)) * dy(i) * std::min(di, coef(w)) * (sal(i) - sal(w)) /
              (0.5f * (dx(i) + dx(w)));
      if (act(i, 2))
        fy -= 0.5f * (hi + eta(so) - zb(so)) * dx(i) * std::min(di, coef(so)) * (sal(i) - sal(so)) /
              (0.5f * (dy(i) + dy(so)));
      qx(i) = fx;
      qy(i) = fy;
    }
    ZEFRIN_OMP(omp for schedule(static))
    for (int i = 1; i <= nc; ++i) {
      if (!act(i, 3)) continue;
      const int ea = c2c(2, i), n = c2c(1, i);
      const float v = (etanew(i) - zb(i)) * dx(i) * dy(i);
      const float net = qx(i) - qx(ea) + qy(i) - qy(n);
      const double content = static_cast<double>(sal(i)) * sc(i).vol + static_cast<double>(net) * acc;
      const float next = static_cast<float>(content / static_cast<double>(v));
      sc(i).vol = static_cast<double>(v);
      field.set(i, static_cast<double>(next));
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
  const sal_def_t& s = sal_def;
  kept_field<1> field = sal_field();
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
    const float next = static_cast<float>(content[static_cast<std::size_t>(j - 1)] / static_cast<double>(v));
    tr.saltcell(c).vol = static_cast<double>(v);
    field.set(c, static_cast<double>(next));
  }
}

}  // namespace zefrin
