// Wave formulas of the flow side of the coupling that no run calls yet: radiation-stress forcing and
// dissipation on the wave grid, a wave-current dispersion solver, breaking on the flow grid, a breaking
// dissipation formula and the radiation-stress forcing taken on the flow grid itself. They stand beside
// the forcing and dissipation the wave model hands over, as alternatives; tests call them directly.
#pragma once

#include "utilities/arrays.h"

namespace zefrin {

// Radiation stresses per unit density (m^3/s^2) of linear waves of energy e_g = g H^2/16 (per unit
// density), kh = k h (callers cap it) and direction cosines wx, wy: n = kh/sinh(2 kh) + 0.5,
// Sxx = e_g (n (wx^2 + 1) - 0.5), Sxy = e_g n wx wy, Syy = e_g (n (wy^2 + 1) - 0.5).
void radstress_k(float e_g, float kh, float wx, float wy, float& sxx, float& sxy, float& syy);

// ---- On the wave grid (wave_wavegrid_def, flow_wavegrid_def; nx x ny cells in wave-grid axes)
// spanx(ix), spany(iy) are the centred difference spans of the columns and rows: xw(i+1) - xw(i-1) inside,
// the one-sided spans xw(2) - xw(1) and xw(nx) - xw(nx-1) at the ends (rows alike). The wavenumber is that
// of the wave model's dispersion with the current uw, vw; cells shallower than 0.01 m carry no stress or
// flux.

// Overwrites fxw, fyw with the negative divergence of the radiation stresses over the density: centred
// differences inside, one-sided over the end spans at the edges.
void wave_rad_stress(const array1<float>& spanx, const array1<float>& spany);
// Breaking dissipation from the energy-flux divergence: dissw = max(dissw, |div F|) x brkw, with F the
// energy flux E cg (W/m) of every cell (kh not capped), differenced as the stresses are.
void wave_dissipation(const array1<float>& spanx, const array1<float>& spany);

// ---- Point formulas
// Wave-current dispersion with the arguments of the wave model's wccg: direction theta (rad), depth h (m),
// current u, v (m/s), absolute angular frequency omega (rad/s) -> phase speed c, group speed cg, intrinsic
// angular frequency sigma, wavenumber k. At most ten Newton steps to 1e-4 rad/m from a Doppler-shifted
// explicit start. A step outside 1e-6..1e6 (a blocked wave) gives 2.5 times the still-water estimate and a
// warning; a not-a-number step stops the run. Both go through the message service, so it is not for a
// parallel region.
void wccg3(float theta, float h, float u, float v, float omega, float& c, float& cg, float& sigma, float& k);

// Breaking on the flow grid for active cells 1..ncells: the wavenumber on the current, the depth-limited
// height and the 1978 bore model at the rms height of H (ramped by sqrt(ramp), as the current height is,
// and the ramp undone) -> breaking fraction qb and relative dissipation rate (1/s); both 0 where the rms
// height is below 1e-4 m. dir in radians. Allocates qb and rate to the size of H when they differ.
void wavebreaking(const array1<float>& H, const array1<float>& T, const array1<float>& dir, const array1<float>& h,
                  const array1<float>& u, const array1<float>& v, array1<float>& qb, array1<float>& rate);

// Bore dissipation (W/m^2) of waves of height H, period T and wavelength L in depth h, with an explicit
// breaking fraction of the Miche height Hb = 0.14 L tanh(2 pi h/L 0.78/0.88), at most 1: 0.25 qb rhow grav
// Hb^2/T, and 0 whenever that fraction is below 0.5 (or Hb is 0).
float wave_diss(float h, float H, float T, float L, float rhow, float grav);

// ---- On the flow grid
// Negative divergence of the linear radiation stresses of the current wave fields (wave_flowgrid_def's
// Whgt, Wlen, wunitx, wunity with the flow's depth h) per unit density, m^2/s^2, at every active cell,
// through the wet-cell gradient operator (dry cells and the ghosts of closed boundaries stay out of the
// stencils; the ghosts of open boundaries take their cell's stress). wavstrx, wavstry are allocated to
// ncellsD when they differ. A result that is not a number or above 10 in magnitude is reported on the
// console with the cell's fields, and the report waits for a key; the values stand as computed.
void wave_rad_stress_fl(array1<float>& wavstrx, array1<float>& wavstry);

}  // namespace zefrin
