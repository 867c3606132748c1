// Horizontal eddy viscosity of the depth-averaged flow: cell values by the turbulence model with wave and
// breaking terms, the treatment of dry cells and of the wet/dry edge, then face values.
#include <algorithm>
#include <cmath>
#include <utility>

#include "flow/flow_def.h"
#include "flow/flow_pending_blocks.h"
#include "flow/flow_state.h"
#include "friction/fric_def.h"
#include "geospatial/geo_def.h"
#include "interpolation/interp_lib.h"
#include "utilities/zefrin_omp.h"

namespace zefrin {

namespace {

constexpr float visdry = 1.0e-6f;  // m^2/s, dry cells of the models 3 to 5

// Step 1: the model's value in every active cell. Each iteration writes only its own cell.
void cell_values() {
  const flow_def_t& fd = flow_def;
  const int model = fd.mturb;
  if (model < 0 || model > 5) return;
  const int nc = geo_def.ncells;
  const auto vis = flow_def.vis.view();
  const float viscon = fd.visconst;
  if (model == 0) {
    ZEFRIN_OMP(omp parallel for schedule(static))
    for (int i = 1; i <= nc; ++i) vis(i) = viscon;
    return;
  }
  const float visbot = fd.visbot;
  const float vishor = fd.vishor;
  const float vishor2 = fd.vishorarea;
  const float vishor4 = fd.vishorarea2;
  const float vismax = fd.vismax;
  const float rhow = fd.rhow;
  const auto h = std::as_const(fd.h).view();
  const auto dux = std::as_const(fd.dux).view();
  const auto duy = std::as_const(fd.duy).view();
  const auto dvx = std::as_const(fd.dvx).view();
  const auto dvy = std::as_const(fd.dvy).view();
  const auto iwet = std::as_const(fd.iwet).view();
  const auto uv = std::as_const(fd.uv).view();
  const auto cfrict = std::as_const(fric_def.cfrict).view();
  const auto ustar = std::as_const(fric_def.ustar).view();
  const auto diswall = std::as_const(fd.diswall).view();
  const bool waves = waves_on_flow_grid();
  const wave_flowgrid_def_t& w = wave_flowgrid_def;
  const auto whgt = std::as_const(w.Whgt).view();
  const auto worb = std::as_const(w.Worb).view();
  const auto wdiss = std::as_const(w.wavediss).view();
  const float viswave = fd.viswave;
  const float visbrk = fd.visbrk;

  ZEFRIN_OMP(omp parallel for schedule(static))
  for (int i = 1; i <= nc; ++i) {
    float base = 0.0f;
    const float b = visbot * ustar(i) * h(i);
    if (model == 1) {
      base = visbot * cfrict(i) * uv(i) * h(i) + viscon;
    } else if (model == 2) {
      base = b + viscon;
    } else if (iwet(i) == 0) {
      vis(i) = visdry;  // models 3 to 5: no wave terms, no limit
      continue;
    } else {
      const float s2 = 2.0f * dux(i) * dux(i) + (duy(i) + dvx(i)) * (duy(i) + dvx(i)) + 2.0f * dvy(i) * dvy(i);
      if (model == 3) {
        base = std::sqrt(vishor4 * s2 + b * b) + viscon;
      } else if (model == 4) {
        const float l = 0.41f * std::min(vishor * h(i), diswall(i));
        const float l2 = l * l;
        base = std::sqrt(l2 * l2 * s2 + b * b) + viscon;
      } else {
        base = b + viscon + vishor2 * std::sqrt(s2);
      }
    }
    if (waves) {
      const float wv = viswave * whgt(i) * worb(i);
      const float br = visbrk * h(i) * std::pow(std::max(wdiss(i), 1.0e-15f) / rhow, 0.33333f);
      base = base + wv + br;
    }
    vis(i) = std::min(base, vismax);
  }
}

// Step 3 on grids of rectangular cells: a wet cell beside a dry or ghost cell takes the excess viscosity
// of the cells on its opposite side and passes it on. Cells read values that earlier cells of the same
// pass wrote, so the pass runs in increasing cell order on one thread.
void wet_dry_edge_rect() {
  const geo_def_t& g = geo_def;
  flow_def_t& fd = flow_def;
  const float viscon = fd.visconst;
  array1<float>& vis = fd.vis;
  for (int i = 1; i <= g.ncells; ++i) {
    if (fd.iwet(i) != 1) continue;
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
  for (int i = 1; i <= g.ncells; ++i) {
    if (fd.iwet(i) != 1) continue;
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
  for (int i = 1; i <= g.ncells; ++i) {
    if (fd.iwetedge(i) != 1) continue;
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

void flow_eddyvis() {
  cell_values();
  bndcopy2ghost(flow_def.vis);
  if (geo_def.npolycells == 0)
    wet_dry_edge_rect();
  else
    wet_dry_edge_poly();
  wet_edge();
  // Face values where both cells are wet, 0 elsewhere (so wall faces carry none).
  interp_lib::interp_scal_cell2face(flow_def.vis, 3, flow_def.visk);
  // Rubble-mound cells clear their faces here, once the structures component exists.
}

}  // namespace zefrin
