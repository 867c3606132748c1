// Horizontal eddy viscosity of the depth-averaged flow: cell values by the turbulence model with wave and
// breaking terms, the treatment of dry cells and of the wet/dry edge, then face values.
#include <algorithm>
#include <cmath>
#include <utility>

#include "boundaries/bnd_apply.h"
#include "flow/flow_def.h"
#include "flow/flow_views.h"
#include "flow/flow_waves.h"
#include "flow_step/flow_eddyvis.h"
#include "friction/fric_def.h"
#include "geospatial/geo_def.h"
#include "geospatial/geo_views.h"
#include "interpolation/interp_lib.h"
#include "steering/wave_flowgrid_def.h"
#include "structures/structures.h"
#include "utilities/zefrin_omp.h"

namespace zefrin {

namespace {

constexpr float visdry = 1.0e-6f;  // m^2/s, dry cells of the models 3 to 5

// Inputs of step 1, read-only views taken once per call.
struct cell_inputs {
  view_nd<const float, 1> h, dux, duy, dvx, dvy, uv, cfrict, ustar, diswall, whgt, worb, wdiss;
  view_nd<const int, 1> iwet;
  float viscon, visbot, vishor, vishor2, vishor4, vismax, rhow, viswave, visbrk;
};

// Step 1 for one model, with or without waves, so that the cell loop holds only the chosen formula. Each
// iteration writes only its own cell.
template <int Model, bool Waves>
void cell_loop(const cell_inputs& in, view_nd<float, 1> vis, int nc) {
  ZEFRIN_OMP(omp parallel for schedule(static) num_threads(loop_threads(nc)))
  for (int i = 1; i <= nc; ++i) {
    float base = 0.0f;
    const float b = in.visbot * in.ustar(i) * in.h(i);
    if constexpr (Model == turb_falconer) {
      base = in.visbot * in.cfrict(i) * in.uv(i) * in.h(i) + in.viscon;
    } else if constexpr (Model == turb_parabolic) {
      base = b + in.viscon;
    } else {
      if (in.iwet(i) == 0) {
        vis(i) = visdry;  // no wave terms, no limit
        continue;
      }
      const float sx = in.duy(i) + in.dvx(i);
      const float s2 = 2.0f * in.dux(i) * in.dux(i) + sx * sx + 2.0f * in.dvy(i) * in.dvy(i);
      if constexpr (Model == turb_subgrid_wu) {
        base = std::sqrt(in.vishor4 * s2 + b * b) + in.viscon;
      } else if constexpr (Model == turb_mixing_length) {
        const float l = 0.41f * std::min(in.vishor * in.h(i), in.diswall(i));
        const float l2 = l * l;
        base = std::sqrt(l2 * l2 * s2 + b * b) + in.viscon;
      } else {
        base = b + in.viscon + in.vishor2 * std::sqrt(s2);
      }
    }
    if constexpr (Waves) {
      const float wv = in.viswave * in.whgt(i) * in.worb(i);
      const float br = in.visbrk * in.h(i) * std::pow(std::max(in.wdiss(i), 1.0e-15f) / in.rhow, 0.33333f);
      base = base + wv + br;
    }
    vis(i) = std::min(base, in.vismax);
  }
}

template <int Model>
void cell_loop_waves(bool waves, const cell_inputs& in, view_nd<float, 1> vis, int nc) {
  if (waves)
    cell_loop<Model, true>(in, vis, nc);
  else
    cell_loop<Model, false>(in, vis, nc);
}

// Step 1: the model's value in every active cell; the model and the wave test are settled here, once.
void cell_values() {
  const flow_def_t& fd = flow_def;
  const int model = fd.mturb;
  if (model < turb_constant || model > turb_subgrid) return;
  const int nc = geo_def.ncells;
  const auto vis = flow_def.vis.view();
  if (model == turb_constant) {
    const float viscon = fd.visconst;
    ZEFRIN_OMP(omp parallel for schedule(static) num_threads(loop_threads(nc)))
    for (int i = 1; i <= nc; ++i) vis(i) = viscon;
    return;
  }
  const wave_flowgrid_def_t& w = wave_flowgrid_def;
  const cell_inputs in{std::as_const(fd.h).view(),   std::as_const(fd.dux).view(),
                       std::as_const(fd.duy).view(), std::as_const(fd.dvx).view(),
                       std::as_const(fd.dvy).view(), std::as_const(fd.uv).view(),
                       std::as_const(fric_def.cfrict).view(), std::as_const(fric_def.ustar).view(),
                       std::as_const(fd.diswall).view(), std::as_const(w.Whgt).view(),
                       std::as_const(w.Worb).view(), std::as_const(w.wavediss).view(),
                       std::as_const(fd.iwet).view(), fd.visconst, fd.visbot, fd.vishor, fd.vishorarea,
                       fd.vishorarea2, fd.vismax, fd.rhow, fd.viswave, fd.visbrk};
  const bool waves = waves_on_flow_grid();
  switch (model) {
    case turb_falconer: cell_loop_waves<turb_falconer>(waves, in, vis, nc); break;
    case turb_parabolic: cell_loop_waves<turb_parabolic>(waves, in, vis, nc); break;
    case turb_subgrid_wu: cell_loop_waves<turb_subgrid_wu>(waves, in, vis, nc); break;
    case turb_mixing_length: cell_loop_waves<turb_mixing_length>(waves, in, vis, nc); break;
    default: cell_loop_waves<turb_subgrid>(waves, in, vis, nc); break;
  }
}

// Room for n entries in a kept list; it only grows, with some to spare, so that later attempts at a step
// seldom allocate.
void list_room(array1<int>& a, int n) {
  if (!a.allocated() || a.size() < n) a.allocate(std::max(1, n + n / 8 + 16));
}

// Marks the wet cells with a face to a dry or ghost cell, the only cells step 3 changes, then lists them and
// the cells of iwetedge, the only cells step 4 changes, in increasing order. The test reads the wet flags
// alone, so the cells are marked side by side; the lists are made in cell order.
void mark_edges() {
  const geo_def_t& g = geo_def;
  flow_def_t& fd = flow_def;
  const int nc = g.ncells;
  array1<char>& e = fd.visedge;
  if (!e.allocated() || e.size() != std::max(nc, 1)) e.allocate(std::max(nc, 1));
  const geo_views gv;
  const flow_views fv;
  auto ve = e.view();
  ZEFRIN_OMP(omp parallel for schedule(static) num_threads(loop_threads(nc)))
  for (int i = 1; i <= nc; ++i) {
    char edge = 0;
    if (fv.iwet(i) == 1)
      for (int k = 1; k <= gv.ncface(i); ++k) {
        const int n = gv.c2c(k, i);
        if (n >= 1 && (n > nc || fv.iwet(n) == 0)) edge = 1;
      }
    ve(i) = edge;
  }
  const auto wetedge = std::as_const(fd.iwetedge).view();
  int ne = 0, nw = 0;
  for (int i = 1; i <= nc; ++i) {
    ne += ve(i);
    nw += wetedge(i) == 1 ? 1 : 0;
  }
  list_room(fd.visedgecells, ne);
  list_room(fd.wetedgecells, nw);
  auto le = fd.visedgecells.view();
  auto lw = fd.wetedgecells.view();
  ne = 0;
  nw = 0;
  for (int i = 1; i <= nc; ++i) {
    if (ve(i) != 0) le(++ne) = i;
    if (wetedge(i) == 1) lw(++nw) = i;
  }
  fd.nvisedge = ne;
  fd.nwetedge = nw;
}

// Step 3 on grids of rectangular cells: a wet cell beside a dry or ghost cell takes the excess viscosity
// of the cells on its opposite side and passes it on. Cells read values that earlier cells of the same
// pass wrote, so the pass runs in increasing cell order on one thread.
void wet_dry_edge_rect() {
  const geo_def_t& g = geo_def;
  flow_def_t& fd = flow_def;
  const float viscon = fd.visconst;
  array1<float>& vis = fd.vis;
  const auto cells = std::as_const(fd.visedgecells).view();
  for (int l = 1; l <= fd.nvisedge; ++l) {
    const int i = cells(l);
    for (int k = 1; k <= g.ncface(i); ++k) {
      const int n = g.cell2cell(k, i);
      if (n < 1 || (n <= g.ncells && fd.iwet(n) != 0)) continue;
      const int opposite = (g.facedir(k, i) + 1) % 4 + 1;  // 1<->3, 2<->4
      int m = 0;
      float sum = 0.0f;
      for (int j = 1; j <= g.ncface(i); ++j) {
        if (g.facedir(j, i) != opposite) continue;
        const int nb = g.cell2cell(j, i);
        if (nb < 1) continue;
        ++m;
        sum += vis(nb) - viscon;
      }
      vis(i) = sum / (static_cast<float>(m) + 1.0e-15f) + viscon;
      vis(n) = vis(i);
    }
  }
}

// Step 3 on meshes: dry and ghost neighbours of wet cells take the wet cell's value (in cell order, so the
// highest-numbered wet neighbour decides).
void wet_dry_edge_poly() {
  const geo_def_t& g = geo_def;
  flow_def_t& fd = flow_def;
  const auto cells = std::as_const(fd.visedgecells).view();
  for (int l = 1; l <= fd.nvisedge; ++l) {
    const int i = cells(l);
    for (int k = 1; k <= g.ncface(i); ++k) {
      const int n = g.cell2cell(k, i);
      if (n >= 1 && (n > g.ncells || fd.iwet(n) == 0)) fd.vis(n) = fd.vis(i);
    }
  }
}

// Step 4: a wet cell with at least two dry neighbours takes the mean excess viscosity of its wet
// neighbours; in cell order, as step 3.
void wet_edge() {
  const geo_def_t& g = geo_def;
  flow_def_t& fd = flow_def;
  const float viscon = fd.visconst;
  const auto cells = std::as_const(fd.wetedgecells).view();
  for (int l = 1; l <= fd.nwetedge; ++l) {
    const int i = cells(l);
    float sw = 0.0f;
    float sum = 0.0f;
    for (int k = 1; k <= g.ncface(i); ++k) {
      const int nb = g.cell2cell(k, i);
      if (nb < 1) continue;
      const float w = static_cast<float>(fd.iwet(nb));
      sw += w;
      sum += w * (fd.vis(nb) - viscon);
    }
    fd.vis(i) = sum / (sw + 1.0e-15f) + viscon;
  }
}

}  // namespace

void flow_eddyvis(bool same_wet_flags) {
  if (!same_wet_flags || !flow_def.visedge.allocated()) mark_edges();
  cell_values();
  bndcopy2ghost(flow_def.vis);
  if (geo_def.npolycells == 0)
    wet_dry_edge_rect();
  else
    wet_dry_edge_poly();
  wet_edge();
  // Face values where both cells are wet, 0 elsewhere (so wall faces carry none).
  interp_lib::interp_scal_cell2face(flow_def.vis, 3, flow_def.visk);
  struct_vis(flow_def.visk);
}

}  // namespace zefrin
