// The older wetting and drying: the same steps as flow_wetdry(0), except that the open-boundary ghost cells
// follow their cells, and that only faces whose wet state changed since the previous time level are
// touched: a face that dried loses its flux and face viscosity, a face that became wet starts with the flux
// and viscosity interpolated from its two cells. No routine of a run calls it.
#include <algorithm>
#include <utility>

#include "boundaries/bnd_def.h"
#include "flow/flow_def.h"
#include "flow/flow_state.h"
#include "flow/flow_views.h"
#include "flow/flow_wetdry_steps.h"
#include "geospatial/geo_def.h"
#include "geospatial/geo_views.h"
#include "interpolation/interp_def.h"
#include "utilities/zefrin_omp.h"

namespace zefrin {

void flow_wetdry0(const wetdry_structures& st) {
  const geo_def_t& g = geo_def;
  flow_def_t& fd = flow_def;
  const int nc = g.ncells;

  // Depth test over every cell, ghost cells included; every cell deep enough is wet.
  wetdry_steps::depth_test(0);

  // Closed-boundary ghost cells are dry; open-boundary ghost cells take the state of their cell.
  const bnd_def_t& b = bnd_def;
  for (int w = 1; w <= b.nwall; ++w) fd.iwet(g.cell2cell(b.wallface(w), b.wallcell(w))) = 0;
  for (int s = 1; s <= b.nbndstr; ++s) {
    const bndstr_type& str = b.bndstr(s);
    for (int j = 1; j <= str.ncells; ++j) {
      const int c = str.cells(j);
      const int gh = g.cell2cell(str.faces(j), c);
      if (gh >= 1) fd.iwet(gh) = fd.iwet(c);
    }
  }

  // Structure cells, channel rules and ponded water, as in flow_wetdry().
  if (st.wetdry != nullptr) st.wetdry(fd.iwet);
  if (fd.narrowchan)
    wetdry_steps::dry_isolated_cells();
  else
    wetdry_steps::dry_narrow_channels();
  if (!fd.ponding) flow_pond(st);

  // Wet cells at the wet/dry edge (Cartesian and telescoping grids).
  wetdry_steps::mark_wet_edge();

  wetdry_steps::start_newly_wetted();
  if (fd.mturb == turb_mixing_length) distance2wall(fd.diswall);

  // Faces whose wet state changed. Each face is visited once, from the cell that owns it, which writes
  // both sides; the new cell velocities and viscosities above are final by now.
  {
  const geo_views gv;
  const flow_views fv;
    const auto cell2cell = std::as_const(g.cell2cell).view();
    const auto face2face = std::as_const(g.face2face).view();
    const auto wface = std::as_const(interp_def.wface).view();
    const auto flux = fd.flux.view();
    const auto visk = fd.visk.view();
    ZEFRIN_OMP(omp parallel for schedule(static) num_threads(loop_threads(nc)))
    for (int i = 1; i <= nc; ++i) {
      for (int j = 1; j <= gv.nxyface(i); ++j) {
        const int k = gv.kxyface(j, i);
        const int nb = cell2cell(k, i);
        const int now = fv.iwet(i) * fv.iwet(nb);
        if (now == fv.iwet1(i) * fv.iwet1(nb)) continue;
        if (now == 0) {
          flux(k, i) = 0.0f;
          visk(k, i) = 0.0f;
        } else {
          const float w = wface(k, i);
          const float unb = gv.fnx(k, i) * fv.u(nb) + gv.fny(k, i) * fv.v(nb);
          const float ui = gv.fnx(k, i) * fv.u(i) + gv.fny(k, i) * fv.v(i);
          flux(k, i) = gv.ds(k, i) * fv.hk(k, i) * (w * unb + (1.0f - w) * ui);
          visk(k, i) = w * fv.vis(nb) + (1.0f - w) * fv.vis(i);
        }
        const int kk = face2face(k, i);
        flux(kk, nb) = -flux(k, i);
        visk(kk, nb) = visk(k, i);
      }
    }
  }
}

}  // namespace zefrin
