// The implicit flow step: one time step of the pressure-correction (SIMPLEC) scheme with its outer
// iterations, the momentum and pressure-correction assembly, the face fluxes, the convergence test, the
// step's extremes and water balance, and the recalculation of a diverged step with half the time step.
// Everything works on flow_def, the grid record and the solver's shared system.
#pragma once

#include "schemes/comp_lib.h"

namespace zefrin {

// One implicit time step at the time the loop's timing() has set. A diverged iteration with the adaptive
// time step on throws the attempt away, halves the step (flow_recalculate) and computes it again; without
// the adaptive step, or when the step cannot be halved further, the run stops with "Model is divergent".
void flow_imp();

// ---- Momentum (once per step, then once per outer iteration)
// Time-derivative sources of the momentum and pressure-correction equations, wave forcing and the wind
// stress of the Eulerian frame: the terms that do not change within the step.
void flow_srcsnk_static();
// Neighbour coefficients (fn of the diffusion conductance and the face flux) and the sources of the
// iterate: pressure gradient, Coriolis, bottom friction, Lagrangian wind, wave mass flux, air pressure.
void coeffsourcesink_uv(comp_lib::coef_function fn);

// ---- Pressure correction
// Coupling coefficients, pseudo-velocities, face fluxes of the iterate and the system of pp.
void coefsourcesink_pp();
// Corrects fluxes, velocities, pressure and depth with the solved pp.
void pvfc();

// ---- Face fluxes
// Fluxes from the cell velocities (start values of a cold start).
void flow_convflux();
// Momentum-interpolation fluxes from uhat, vhat, dcoef and p with the skewness terms: the values of
// telescoping joints and mesh cells reconstructed at the face. (Without skewness terms
// coefsourcesink_pp forms the fluxes in its face-coefficient pass.)
void flow_imp_flux_skew();
// Not called during a run: the variants from the cell velocities u, v with the pressure gradient
// interpolated to the face less the compact difference, d hk (grad p . n - dp/dn): without skewness terms
// at every face; with them (the twin's loops, the mesh cells' interior faces reconstructed from u, v,
// dcoef and p with their gradients).
void flow_imp_flux_noskew_rc();
void flow_imp_flux_skew_rc();
// End of the step: face viscosity copy, water level, dry-cell reset, cell velocities kept within the
// range of their face velocities.
void velface_eta();

// ---- Convergence, checks and reports
// Sets solstat from the residual norms of the iteration; returns the code of the deciding test (2, 4,
// 5, 8, 9, 12, 13) or 0 when the decision carries none.
int check_conv();
// Debug check of the assembled momentum systems: warnings for not-a-number terms and for coefficients
// or fluxes at dry faces; solstat 0 when any was found.
void check_momentum();
// Extremes of p, u, v and the Courant number over the wet active cells; printed when iprint != 0.
void flow_step_stat(int iprint);
// Water-volume balance of the step and of the run, printed.
void flow_balance();
// Halves the time step and restores the previous time level for a new attempt at the step.
void flow_recalculate();

}  // namespace zefrin
