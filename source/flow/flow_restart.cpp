// The flow's part of the restart state (hot_kept_group): the fields of every cell that the first step of a
// restart reads as the step of the run left them, and the running sums of the water balance. The previous
// levels go in before the restart's copy to the previous level, which moves them two steps back; the other
// fields go in again after the set-up, which computes some of them anew from the restored state.
#include <vector>

#include "flow/flow_def.h"
#include "flow/flow_state.h"
#include "geospatial/geo_def.h"
#include "main/zefrin_def.h"
#include "output/hotstart_def.h"
#include "utilities/restart_state.h"

namespace zefrin {

void flow_restart_state() {
  flow_def_t& f = flow_def;
  geo_def_t& g = geo_def;
  const int nd = g.ncellsD, nf = g.nmaxfaces;
  const char* grp = hot_kept_group;
  constexpr restart_at previous = restart_at::start;
  for (restart_piece p :
       {restart_cells(grp, "Water_Pressure", f.p, nd), restart_cells(grp, "Water_Elevation", f.eta, nd),
        restart_cells(grp, "Total_Water_Depth", f.h, nd), restart_cells(grp, "Current_Velocity_X", f.u, nd),
        restart_cells(grp, "Current_Velocity_Y", f.v, nd), restart_cells(grp, "Current_Magnitude", f.uv, nd),
        restart_cells(grp, "Wet", f.iwet, nd), restart_cells(grp, "Water_Pressure_Previous", f.p1, nd, previous),
        restart_cells(grp, "Total_Water_Depth_Previous", f.h1, nd, previous),
        restart_cells(grp, "Current_Velocity_X_Previous", f.u1, nd, previous),
        restart_cells(grp, "Current_Velocity_Y_Previous", f.v1, nd, previous),
        // The held water moves on inside the step, not with the copy to the previous level.
        restart_cells(grp, "Held_Water_Pressure", f.phold, nd),
        restart_cells(grp, "Held_Water_Pressure_Previous", f.phold1, nd),
        restart_rows(grp, "Face_Flux", f.flux, nf, nd), restart_rows(grp, "Face_Water_Depth", f.hk, nf, nd),
        // The face bed as the bed change left it; the set-up forms it anew from the cell bed.
        restart_rows(grp, "Face_Bed_Elevation", g.zbk, nf, nd),
        // The bed slopes likewise: the sediment step forms them with the face bed, before the
        // ghost cells of its strings take their bed, and the friction of the next step reads
        // them.
        restart_cells(grp, "Bed_Slope_X", g.dzbx, nd), restart_cells(grp, "Bed_Slope_Y", g.dzby, nd),
        restart_rows(grp, "Face_Eddy_Viscosity", f.visk, nf, nd), restart_cells(grp, "Eddy_Viscosity", f.vis, nd),
        restart_cells(grp, "Pressure_Gradient_X", f.dpx, nd), restart_cells(grp, "Pressure_Gradient_Y", f.dpy, nd)})
    restart_declare(std::move(p));
  // The velocity gradients of the step's last iterate, which the first momentum rows of the next step read
  // (the deferred corrections) before it forms its own: formed again from the restored currents they are not
  // the step's where the currents changed after its last iterate. A file of the release before holds none:
  // its step is taken with the gradients of the restored currents.
  for (restart_piece p : {restart_cells(grp, "Current_Velocity_X_Gradient_X", f.dux, nd),
                          restart_cells(grp, "Current_Velocity_X_Gradient_Y", f.duy, nd),
                          restart_cells(grp, "Current_Velocity_Y_Gradient_X", f.dvx, nd),
                          restart_cells(grp, "Current_Velocity_Y_Gradient_Y", f.dvy, nd)}) {
    p.optional = true;
    restart_declare(std::move(p));
  }
  // The gradients of the pseudo-velocities, of the coupling coefficient and of the pressure correction. With
  // the reconstruction correction (skewness on a mesh or at telescoping joints) each evaluation corrects from
  // the gradients the one before it left, so the first outer iteration of a step goes on from the last of the
  // step before; the pressure correction's also give the skewness sources of that first iteration. A file of
  // the release before holds none: its step starts from zero gradients.
  for (restart_piece p : {restart_cells(grp, "Pseudo_Velocity_X_Gradient_X", f.duhatx, nd),
                          restart_cells(grp, "Pseudo_Velocity_X_Gradient_Y", f.duhaty, nd),
                          restart_cells(grp, "Pseudo_Velocity_Y_Gradient_X", f.dvhatx, nd),
                          restart_cells(grp, "Pseudo_Velocity_Y_Gradient_Y", f.dvhaty, nd),
                          restart_cells(grp, "Coupling_Coefficient_Gradient_X", f.ddcoefx, nd),
                          restart_cells(grp, "Coupling_Coefficient_Gradient_Y", f.ddcoefy, nd)}) {
    p.optional = true;
    restart_declare(std::move(p));
  }
  // The wave mass-flux velocities of the step, which the step forms where waves act on the flow: the
  // currents the coupling hands to a wave run at the start of the next step are the flow's less them. (The
  // wave fields are made by the wave start-up, after the file is read.) A file of the release before holds
  // none: its step is taken with none.
  for (restart_piece p : {restart_cells(grp, "Wave_Mass_Flux_Velocity_X", f.us, nd),
                          restart_cells(grp, "Wave_Mass_Flux_Velocity_Y", f.vs, nd)}) {
    p.optional = true;
    p.in_run = [a = p.in_run] {
      const zefrin_def_t& z = zefrin_def;
      return a() && z.waveflag && z.noptset >= optset_inline_waves && z.noptset <= optset_constant_waves;
    };
    restart_declare(std::move(p));
  }
  // Whether the water ponds, which the set-up switches on for a grid that starts all dry: a restart whose
  // cells are wet by then would not. A file of the release before holds none: its restart decides anew.
  restart_piece ponding = restart_values(
      grp, "Ponding", [] { return true; }, [] { return std::vector<double>{flow_def.ponding ? 1.0 : 0.0}; },
      [](const std::vector<double>& v) { flow_def.ponding = v[0] != 0.0; }, previous, true,
      {{&f.ponding, sizeof f.ponding}});
  ponding.optional = true;
  restart_declare(ponding);
  restart_declare(restart_members<float>(grp, "Water_Balance_Volumes", [] { return flow_def.watbal; },
                                         {&f.volstor, &f.volflux, &f.volbnd, &f.volprecip, &f.volevap, &f.volstormax}));
}

}  // namespace zefrin
