// The routines of other components that the flow step calls on every step and iteration: boundary
// values and boundary terms, meteorological forcing, bottom friction. Those components read the flow
// state and some write files, so they sit a layer above the flow model; the driver hands their routines
// in at run set-up (as it does the debug dump) and the step calls them through flow_step::.
#pragma once

namespace zefrin {

using flow_hook_fn = void (*)();

struct flow_step_hooks {
  flow_hook_fn bnd_eval = nullptr;                // boundary values at the new time
  flow_hook_fn bndriver_vel = nullptr;            // river inflow velocities from the current depths
  flow_hook_fn bound_uv = nullptr;                // boundary terms of the momentum equations
  flow_hook_fn bound_pp = nullptr;                // boundary terms of the pressure correction
  flow_hook_fn bndflux = nullptr;                 // prescribed fluxes at flux and cross-shore faces
  flow_hook_fn met_eval = nullptr;                // wind, pressure and rain at the new time
  flow_hook_fn wind_lagrangian_update = nullptr;  // wind stress relative to the current
  flow_hook_fn rainevap_read_next = nullptr;      // next hourly rain and evaporation record
  flow_hook_fn fric_eval = nullptr;               // bottom friction coefficients
};

// Sets the routines the step calls; reset_all_blocks() clears them and run set-up sets them again.
void flow_set_step_hooks(const flow_step_hooks& hooks);

// The calls of the step. A routine not handed in stops the run: the step ran without run set-up.
namespace flow_step {
void bnd_eval();
void bndriver_vel();
void bound_uv();
void bound_pp();
void bndflux();
void met_eval();
void wind_lagrangian_update();
void rainevap_read_next();
void fric_eval();
}  // namespace flow_step

}  // namespace zefrin
