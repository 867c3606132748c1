// Wetting and drying: which cells take part in the flow equations, and the state kept consistent with it.
#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#include "boundaries/bnd_def.h"
#include "flow/flow_def.h"
#include "flow/flow_state.h"
#include "flow/flow_views.h"
#include "flow/flow_wetdry_steps.h"
#include "geospatial/geo_def.h"
#include "geospatial/geo_views.h"
#include "interpolation/spatial_index.h"
#include "utilities/zefrin_omp.h"

namespace zefrin {

namespace wetdry_steps {

// Side pairs (near side, far side) of the two-cell channel rule: north-south, south-north, east-west,
// west-east.
constexpr int two_cell_sides[4][2] = {{1, 3}, {3, 1}, {2, 4}, {4, 2}};

bool is_wet(const array1<int>& iwet, int nb) { return nb >= 1 && iwet(nb) == 1; }

// Wet cells across the faces of cell i that lie on side.
int wet_on_side(const array1<int>& iwet, int i, int side) {
  const geo_def_t& g = geo_def;
  int n = 0;
  for (int k = 1; k <= g.ncface(i); ++k)
    if (g.facedir(k, i) == side && is_wet(iwet, g.cell2cell(k, i))) ++n;
  return n;
}

// A cell and its neighbour on the far side form a channel two cells wide when the cells beyond the cell
// on the near side and beyond the neighbour on the far side are all dry.
bool in_two_cell_channel(const array1<int>& iwet, int i) {
  const geo_def_t& g = geo_def;
  for (const auto& pair : two_cell_sides) {
    const int near = pair[0];
    const int far = pair[1];
    int s = wet_on_side(iwet, i, near);
    for (int k = 1; k <= g.ncface(i) && s == 0; ++k) {
      if (g.facedir(k, i) != far) continue;
      const int nb = g.cell2cell(k, i);
      if (nb >= 1 && nb <= g.ncells) s += wet_on_side(iwet, nb, far);
    }
    if (s == 0) return true;
  }
  return false;
}

// Narrow channels allowed: only isolated wet cells dry. Drying an isolated cell never isolates another
// wet cell, so the cells to dry are found first and dried afterwards, which keeps the sweep free of
// races and its result independent of the thread count.
void dry_isolated_cells() {
  const geo_def_t& g = geo_def;
  const int nc = g.ncells;
  array1<int> isolated("flow_wetdry.isolated");
  isolated.allocate(nc);
  const auto ncface = std::as_const(g.ncface).view();
  const auto cell2cell = std::as_const(g.cell2cell).view();
  const auto isol = isolated.view();
  int ndried = 0;
  do {
    const auto iwet = flow_def.iwet.view();
    ndried = 0;
    ZEFRIN_OMP(omp parallel for schedule(static) num_threads(loop_threads(nc)))
    for (int i = 1; i <= nc; ++i) {
      bool alone = iwet(i) == 1;
      for (int k = 1; k <= ncface(i) && alone; ++k) {
        const int nb = cell2cell(k, i);
        if (nb >= 1 && iwet(nb) == 1) alone = false;
      }
      isol(i) = alone ? 1 : 0;
    }
    ZEFRIN_OMP(omp parallel for schedule(static) reduction(+ : ndried) num_threads(loop_threads(nc)))
    for (int i = 1; i <= nc; ++i)
      if (isol(i) == 1) {
        iwet(i) = 0;
        ++ndried;
      }
  } while (ndried > 0);
}

// Narrow channels not allowed: the dead-end, one-cell and two-cell rules, one cell after the other in
// ascending order, so that a cell dried earlier in a sweep counts as dry for the cells after it.
void dry_narrow_channels() {
  const geo_def_t& g = geo_def;
  flow_def_t& fd = flow_def;
  array1<int>& iwet = fd.iwet;
  int ndried = 0;
  do {
    ndried = 0;
    for (int i = 1; i <= g.ncells; ++i) {
      if (iwet(i) != 1) continue;
      int nwet = 0;
      int nwet_ns = 0;
      int nwet_ew = 0;
      for (int k = 1; k <= g.ncface(i); ++k) {
        if (!is_wet(iwet, g.cell2cell(k, i))) continue;
        ++nwet;
        const int side = g.facedir(k, i);
        if (side == 1 || side == 3) ++nwet_ns;
        if (side == 2 || side == 4) ++nwet_ew;
      }
      bool dry = nwet <= 1;
      if (!dry && fd.h(i) < fd.hdryone) dry = nwet_ns == 0 || nwet_ew == 0;
      if (!dry && fd.h(i) < fd.hdrytwo) dry = in_two_cell_channel(iwet, i);
      if (dry) {
        iwet(i) = 0;
        ++ndried;
      }
    }
  } while (ndried > 0);
}

// Start values of cells that have just become wet: velocity and eddy viscosity from the wet
// neighbours, in five passes so that neighbouring new cells take values from one another. Each pass
// reads the values left by the previous one (not those of the pass itself), which keeps it free of
// races and independent of the thread count.
void start_newly_wetted() {
  const geo_def_t& g = geo_def;
  flow_def_t& fd = flow_def;
  std::vector<int> cells;
  for (int i = 1; i <= g.ncells; ++i)
    if (fd.iwet(i) == 1 && fd.iwet1(i) == 0) cells.push_back(i);
  if (cells.empty()) return;

  const int n = static_cast<int>(cells.size());
  std::vector<float> unew(cells.size()), vnew(cells.size()), visnew(cells.size());
  const auto ncface = std::as_const(g.ncface).view();
  const auto cell2cell = std::as_const(g.cell2cell).view();
  const auto iwet = std::as_const(fd.iwet).view();
  const auto u = fd.u.view();
  const auto v = fd.v.view();
  const auto vis = fd.vis.view();
  for (int pass = 1; pass <= 5; ++pass) {
    ZEFRIN_OMP(omp parallel for schedule(static) num_threads(loop_threads(n)))
    for (int m = 0; m < n; ++m) {
      const int i = cells[static_cast<std::size_t>(m)];
      int nwet = 0;
      float usum = 0.0f;
      float vsum = 0.0f;
      float vissum = 0.0f;
      for (int k = 1; k <= ncface(i); ++k) {
        const int nb = cell2cell(k, i);
        if (nb < 1) continue;
        nwet += iwet(nb);
        usum += u(nb);
        vsum += v(nb);
        vissum += vis(nb);
      }
      const float wt = static_cast<float>(nwet) + 1.0e-15f;
      unew[static_cast<std::size_t>(m)] = usum / wt / 1.25f;
      vnew[static_cast<std::size_t>(m)] = vsum / wt / 1.25f;
      visnew[static_cast<std::size_t>(m)] = vissum / wt;
    }
    for (int m = 0; m < n; ++m) {
      const int i = cells[static_cast<std::size_t>(m)];
      u(i) = unew[static_cast<std::size_t>(m)];
      v(i) = vnew[static_cast<std::size_t>(m)];
      vis(i) = visnew[static_cast<std::size_t>(m)];
    }
  }
}

void depth_test(int mode) {
  const geo_def_t& g = geo_def;
  flow_def_t& fd = flow_def;
  const int nd = g.ncellsD;
  const auto p = std::as_const(fd.p).view();
  const auto zb = std::as_const(g.zb).view();
  const auto h = fd.h.view();
  const auto iwet = fd.iwet.view();
  const float gravinv = fd.gravinv;
  const float hdry = fd.hdry;
  const float hmin = fd.hmin;
  ZEFRIN_OMP(omp parallel for schedule(static) num_threads(loop_threads(nd)))
  for (int i = 1; i <= nd; ++i) {
    float hi = p(i) * gravinv - zb(i);
    if (hi < hdry) {
      iwet(i) = 0;
      hi = std::max(hi, hmin);
    } else if (mode == 0) {
      iwet(i) = 1;
    }
    h(i) = hi;
  }
}

void mark_wet_edge() {
  const geo_def_t& g = geo_def;
  flow_def_t& fd = flow_def;
  if (g.npolycells != 0) return;
  const int nc = g.ncells;
  const auto ncface = std::as_const(g.ncface).view();
  const auto cell2cell = std::as_const(g.cell2cell).view();
  const auto iwet = std::as_const(fd.iwet).view();
  const auto iwetedge = fd.iwetedge.view();
  ZEFRIN_OMP(omp parallel for schedule(static) num_threads(loop_threads(nc)))
  for (int i = 1; i <= nc; ++i) {
    int ndry = 0;
    for (int k = 1; k <= ncface(i); ++k) {
      const int nb = cell2cell(k, i);
      if (nb >= 1 && iwet(nb) == 0) ++ndry;
    }
    iwetedge(i) = (iwet(i) == 1 && ncface(i) >= 1 && ndry >= 2) ? 1 : 0;
  }
}

}  // namespace wetdry_steps

using namespace wetdry_steps;

void flow_wetdry(int mode, const wetdry_structures& st) {
  const geo_def_t& g = geo_def;
  flow_def_t& fd = flow_def;
  const int nc = g.ncells;

  // 1. Depth test over every cell, ghost cells included.
  depth_test(mode);

  // 2. The ghost cell beyond every closed-boundary face is dry.
  const bnd_def_t& b = bnd_def;
  for (int w = 1; w <= b.nwall; ++w) fd.iwet(g.cell2cell(b.wallface(w), b.wallcell(w))) = 0;

  // 3. Tide-gate and weir cells take their state from the structures.
  if (st.wetdry != nullptr) st.wetdry(fd.iwet);

  // 4. Channel rules.
  if (fd.narrowchan)
    dry_isolated_cells();
  else
    dry_narrow_channels();

  // 5. Ponded water.
  if (!fd.ponding) flow_pond(st);

  // 5b. A flux string that brings water in while every one of its cells is dry wets them, and the ghost cells
  // beyond their faces, however shallow they are and whatever the channel rules say: its discharge goes
  // through wet cells only, and would otherwise be lost for as long as they stay dry, so that a grid
  // starting dry never filled from it. The continuity fills them from the water they hold.
  if (mode == 0) {
    for (int s = 1; s <= b.nflux; ++s) {
      const flux_bnd_type& r = b.fluxbnd(s);
      if (!(r.qcur > 0.0f)) continue;
      bool dry = true;
      for (int j = 1; j <= r.ncells && dry; ++j) dry = fd.iwet(r.cells(j)) == 0;
      if (!dry) continue;
      for (int j = 1; j <= r.ncells; ++j) {
        fd.iwet(r.cells(j)) = 1;
        fd.iwet(g.cell2cell(r.faces(j), r.cells(j))) = 1;
      }
    }
  }

  // 6. Wet cells at the wet/dry edge (Cartesian and telescoping grids).
  mark_wet_edge();

  // 7. Cells that have just become wet.
  start_newly_wetted();

  // 8. Distance to the nearest dry cell for the mixing-length model.
  if (fd.mturb == turb_mixing_length) distance2wall(fd.diswall);

  // 9. No flux and no face viscosity through a face with a dry side. Each face is visited once, from
  // the cell that owns it, which writes both of its sides; so no two threads write the same entry.
  {
  const geo_views gv;
  const flow_views fv;
    const auto cell2cell = std::as_const(g.cell2cell).view();
    const auto face2face = std::as_const(g.face2face).view();
    const auto flux = fd.flux.view();
    const auto visk = fd.visk.view();
    ZEFRIN_OMP(omp parallel for schedule(static) num_threads(loop_threads(nc)))
    for (int i = 1; i <= nc; ++i) {
      for (int j = 1; j <= gv.nxyface(i); ++j) {
        const int k = gv.kxyface(j, i);
        const int nb = cell2cell(k, i);
        if (fv.iwet(i) * fv.iwet(nb) != 0) continue;
        const int kk = face2face(k, i);
        flux(k, i) = 0.0f;
        visk(k, i) = 0.0f;
        flux(kk, nb) = 0.0f;
        visk(kk, nb) = 0.0f;
      }
    }
  }
}

void flow_pond(const wetdry_structures& st) {
  const geo_def_t& g = geo_def;
  array1<int>& iwet = flow_def.iwet;
  const int nc = g.ncells;
  const int nd = g.ncellsD;

  // Connection flag: 1 for a cell known to be wet and joined to an open boundary.
  array1<int> con("flow_pond.con");
  con.allocate(nd);

  // Seeds: the cells of every open boundary string and the ghost cells beyond them.
  const bnd_def_t& b = bnd_def;
  for (int s = 1; s <= b.nbndstr; ++s) {
    const bndstr_type& str = b.bndstr(s);
    for (int j = 1; j <= str.ncells; ++j) {
      const int c = str.cells(j);
      con(c) = iwet(c);
      const int gh = g.cell2cell(str.faces(j), c);
      if (gh >= 1) con(gh) = iwet(gh);
    }
  }
  if (st.pond != nullptr) st.pond(iwet, con);

  // Flood fill, alternating forward and backward sweeps so that a connection crosses the grid in either
  // index direction within one pass. Ghost cells are reached but not expanded.
  auto spread = [&](int i, int& nnew) {
    if (con(i) != 1) return;
    for (int k = 1; k <= g.ncface(i); ++k) {
      const int nb = g.cell2cell(k, i);
      if (nb < 1) continue;
      nnew += std::max(0, iwet(nb) - con(nb));
      con(nb) = iwet(nb);
    }
  };
  int nnew = 0;
  do {
    nnew = 0;
    for (int i = 1; i <= nc; ++i) spread(i, nnew);
    for (int i = nc; i >= 1; --i) spread(i, nnew);
  } while (nnew > 0);

  const auto w = iwet.view();
  const auto cv = std::as_const(con).view();
  ZEFRIN_OMP(omp parallel for schedule(static) num_threads(loop_threads(nd)))
  for (int i = 1; i <= nd; ++i)
    if (w(i) == 1 && cv(i) == 0) w(i) = 0;
}

wet_stages flow_wet_stages(bool narrow, const wetdry_structures& st) {
  const geo_def_t& g = geo_def;
  flow_def_t& fd = flow_def;
  const int nd = g.ncellsD;
  // The steps below write the flags and the depths only: both are put back.
  std::vector<int> iwet_kept(static_cast<std::size_t>(nd) + 1);
  std::vector<float> h_kept(static_cast<std::size_t>(nd) + 1);
  for (int i = 1; i <= nd; ++i) {
    iwet_kept[static_cast<std::size_t>(i)] = fd.iwet(i);
    h_kept[static_cast<std::size_t>(i)] = fd.h(i);
  }
  auto flags = [&] {
    std::vector<int> w(static_cast<std::size_t>(nd) + 1, 0);
    for (int i = 1; i <= nd; ++i) w[static_cast<std::size_t>(i)] = fd.iwet(i);
    return w;
  };
  wet_stages out;
  depth_test(0);
  const bnd_def_t& b = bnd_def;
  for (int w = 1; w <= b.nwall; ++w) fd.iwet(g.cell2cell(b.wallface(w), b.wallcell(w))) = 0;
  if (st.wetdry != nullptr) st.wetdry(fd.iwet);
  out.by_depth = flags();
  if (narrow)
    dry_isolated_cells();
  else
    dry_narrow_channels();
  out.after_channels = flags();
  flow_pond(st);
  out.after_ponds = flags();
  for (int i = 1; i <= nd; ++i) {
    fd.iwet(i) = iwet_kept[static_cast<std::size_t>(i)];
    fd.h(i) = h_kept[static_cast<std::size_t>(i)];
  }
  return out;
}

void flow_hold_start(bool from_file) {
  const geo_def_t& g = geo_def;
  flow_def_t& fd = flow_def;
  if (!fd.phold.allocated()) return;
  for (int i = 1; i <= g.ncellsD; ++i) {
    if (from_file && i <= g.ncells) continue;
    fd.phold(i) = fd.iwet(i) == 1 ? fd.p(i) : fd.grav * g.zb(i);
  }
  if (fd.phold1.allocated()) fd.phold1 = fd.phold;
}

void flow_hold_levels(float dd) {
  const geo_def_t& g = geo_def;
  flow_def_t& fd = flow_def;
  if (!fd.phold.allocated()) return;
  const int nd = g.ncellsD;
  const bool back = fd.phold1.allocated();
  const float r = back && fd.ntsch != tsch_two_level ? fd.ctsch2 / fd.ctsch : 0.0f;
  const auto iwet = std::as_const(fd.iwet).view();
  const auto p = std::as_const(fd.p).view();
  const auto ph = fd.phold.view();
  const auto ph1 = back ? fd.phold1.view() : fd.phold.view();
  // Each cell reads and writes only its own entries.
  ZEFRIN_OMP(omp parallel for schedule(static) num_threads(loop_threads(nd)))
  for (int i = 1; i <= nd; ++i) {
    const float now = held_level_k(iwet(i), p(i), ph(i), ph1(i), r, dd);
    if (back) ph1(i) = ph(i);
    ph(i) = now;
  }
}

void distance2wall(array1<float>& diswall) {
  const geo_def_t& g = geo_def;
  const array1<int>& iwet = flow_def.iwet;
  // The dry cells, each a disc of half the square root of its area, in a bucket grid: a cell's nearest
  // wall is sought among the dry cells near it instead of among all of them. The least value is the same
  // whatever the order the candidates come in.
  const int nd = g.ncellsD;
  std::vector<interp_lib::point_index::item> dry;
  std::vector<float> radius(static_cast<std::size_t>(nd) + 1, 0.0f);
  float rmax = 0.0f;
  for (int j = 1; j <= nd; ++j)
    if (iwet(j) == 0) {
      dry.push_back({j, g.x(j), g.y(j)});
      radius[static_cast<std::size_t>(j)] = 0.5f * std::sqrt(g.areap(j));
      rmax = std::max(rmax, radius[static_cast<std::size_t>(j)]);
    }
  interp_lib::point_index walls;
  walls.build(dry);

  const int nc = g.ncells;
  const auto x = std::as_const(g.x).view();
  const auto y = std::as_const(g.y).view();
  const auto dw = diswall.view();
  const double slack = rmax;
  ZEFRIN_OMP(omp parallel for schedule(static) num_threads(loop_threads(nc)))
  for (int i = 1; i <= nc; ++i) {
    float d = 0.0f;
    const int j = walls.nearest(x(i), y(i), [&](int c) {
      if (c == i) return std::numeric_limits<float>::infinity();
      const float dx = x(i) - x(c);
      const float dy = y(i) - y(c);
      return std::sqrt(dx * dx + dy * dy) - radius[static_cast<std::size_t>(c)];
    }, d, slack);
    dw(i) = j == 0 || std::isinf(d) ? 1.0e6f : d;
  }
}

}  // namespace zefrin
