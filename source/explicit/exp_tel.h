// The explicit solver on a telescoping grid: the face lists and stencils built at set-up, and the per-step
// updates on faces (the twins of the Cartesian routines in explicit.h).
#pragma once

namespace zefrin {

// ---- Set-up, in the order the driver calls them
// Ghost pairs, neighbour and face slots, the x- and y-face lists with their in-line faces and transverse
// stencils, the level-string boundary faces, the start surface, the regular and telescoping cells and
// faces; last the level-difference stencils (exp_gradient_indexes_tel).
void initialize_flow_arrays_tel();
// The cells and weights with which the coarse side's level is interpolated opposite the fine cell's
// centre. Stops the run after checking every face when a coarse cell does not list its finer neighbour.
void exp_gradient_indexes_tel();
void initialize_activityarray_tel();
void initialize_bc_tel();
void initialize_wabc_tel();
void initialize_extrapolations_cwr_tel();
void initialize_transport_tel();
// The arrays, clocks and records of the explicit solver's own sediment step and the cohesive boundary file,
// on the face lists; after initialize_transport_tel().
void initialize_legacy_transport_tel();

// ---- One step
void update_q_bc_tel();
void update_uv_from_qxqy_tel();
void update_q_and_u_extrapolations_tel();
void exp_cell_velocities_tel();
void derivativeexp_tel();
void update_wetdry_tel_pre();
// The momentum fluxes write every entry of their faces, those without a flux 0.
void update_advection_tel();
void update_advection_tel_reg();
void update_momentum_tel();
void update_momentum_tel_reg();
// The limiter, then the inflow of the flux strings' faces as update_q_bc_tel set it.
void update_wetdry_tel();
void exp_keep_flux_inflow_tel();
// The share of its outflow a cell the continuity took below its floor can give, as exp_share_outflow().
void exp_share_outflow_tel();
void update_wse_tel();
void update_variables_tel();
void exp_ghost_levels_tel();
void update_salinity_tel();
// The sediment library on the face lists: the discharges summed every step; at the interval sed_exp_tel.
void exp_sediment_library_tel();
void sed_exp_tel();
// Its concentration step: the mean face discharges of the interval, then every class over the interval.
void exp_tel_concentrations();
// The explicit solver's own sediment step (Watanabe, Lund-KAMO, A-D, cohesive) on the face lists: every
// step the face discharges of the concentration models; at the sediment interval the transport and its bed
// change; at the morphology interval the bed.
void update_sedtrans_tel();
// The ghost cells' bed from their active cells.
void exp_ghost_beds_tel();

}  // namespace zefrin
