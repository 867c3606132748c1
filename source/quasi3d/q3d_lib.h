// Closed-form formulas of the quasi-three-dimensional current: the deviation u'(sigma) of the horizontal
// velocity from its depth average, for sigma the normalised height above the bed (0 at the bed, 1 at the
// surface), and what follows from it: velocity profiles, dispersion coefficients (h times the depth
// integral of the deviations multiplied pairwise), the surface and wave-weighted deviations, a
// suspended-sediment flux and the vertical eddy viscosity.
//
// Four profile families: in the surf zone the surface-quadratic (constant eddy viscosity) and the
// surface-logarithmic (eddy viscosity nub + alpha z) families driven by a linear stress between bed and
// surface; elsewhere the log-log-linear and power-power-linear families, each the sum of a bed layer
// scaled by the current (U, V), a wind layer scaled by the wind (Wx, Wy) and a linear transverse part
// scaled by (Nx, Ny), every part of zero depth mean.
//
// Pure functions of their arguments and of the settings evshear, evbase, evcel, evslopecoef, evslopebase,
// wcdevfac (q3d_def) and rhow, grav, viskin (flow_def). Stresses in Pa, velocities in m/s, viscosities in
// m^2/s, depths in m. x and y components go through the same formula with their own coefficients. No
// routine checks its arguments: a non-positive depth, viscosity, roughness or exponent gives whatever the
// formula gives.
#pragma once

#include <cmath>

#include "utilities/arrays.h"

namespace zefrin::q3d_lib {

// Square roots of air over water density that scale the wind terms: the profiles take water at 1000,
// the dispersion and surface deviations water at 1025.
inline float s1000() { return std::sqrt(1.25f / 1000.0f); }
inline float s1025() { return std::sqrt(1.25f / 1025.0f); }

// ---- Breaking at the surface

// The breaking dissipation that acts at the water surface (W/m^2) in depth h, from the dissipation handed to
// the flow (diss) and the roller energy er (J/m^2). With the roller on, diss already holds the roller's
// dissipation Dr = grav beta er / c (c = sqrt(grav h)) beside the waves' own Dw = diss - Dr, of which the
// roller took the share gamma: the surface gets Dr + (1 - gamma) Dw, each counted once. Without the roller
// it gets all of diss. Divided by c it is the surface stress in Pa.
float q3d_surface_dissipation(float diss, float er, float h, float grav, bool roller, float gamma, float beta);

// ---- Vertical eddy viscosity

// Depth-mean vertical eddy viscosity evshear (b + s) h + evbase + evcel h sqrt(grav h), with b the mean
// bed shear stress and s the surface friction velocity.
float q3d_eddyvert_mean(float h, float b, float s);
// Bed value nub and slope alpha of the linear profile nub + alpha z with depth mean evmean, for wave
// height hw; the slope is capped so that nub stays at least viskin, and nub is floored at 1e-6.
void q3d_eddyvert_bottom_slope(float h, float hw, float evmean, float& nub, float& alpha);

// ---- Surface-quadratic family: u'(sigma) = A (sigma^2 - 1/3) + B (sigma - 1/2)

void q3d_flow_coef_surfquad(float h, float tausx, float tausy, float taubx, float tauby, float evmean, float& ax,
                            float& ay, float& bx, float& by);
void q3d_velpro_surfquad(int nz, view1<const float> sig, float u0, float v0, float ax, float ay, float bx, float by,
                         view1<float> u, view1<float> v);
void q3d_flow_disp_surfquad(float h, float ax, float ay, float bx, float by, float& dxx, float& dxy, float& dyy);
void q3d_flow_uds_surfquad(float ax, float ay, float bx, float by, float& dx, float& dy);
void q3d_flow_ude_surfquad(float h, float ax, float ay, float bx, float by, float wk, float& ex, float& ey);
// Flux of a class with reference concentration cr, fall velocity ws and mixing coefficient eps carried by
// the deviation: the integral of cr exp(-beta sigma) u'(sigma), beta = h ws / eps.
void q3d_sed_surfquad(float h, float ax, float ay, float bx, float by, float cr, float ws, float eps, float& qx,
                      float& qy);

// ---- Surface-logarithmic family: u'(sigma) = A sigma + B ln(1 + lambda sigma) - M, lambda = alpha h / nub

void q3d_flow_coef_surflog(float h, float tausx, float tausy, float taubx, float tauby, float nub, float alpha,
                           float& ax, float& ay, float& bx, float& by, float& mx, float& my, float& lambda);
void q3d_velpro_surflog(int nz, view1<const float> sig, float u0, float v0, float ax, float ay, float bx, float by,
                        float mx, float my, float lambda, view1<float> u, view1<float> v);
void q3d_flow_disp_surflog(float h, float ax, float ay, float bx, float by, float mx, float my, float lambda,
                           float& dxx, float& dxy, float& dyy);
void q3d_flow_uds_surflog(float ax, float ay, float bx, float by, float mx, float my, float lambda, float& dx,
                          float& dy);
void q3d_flow_ude_surflog(float h, float ax, float ay, float bx, float by, float mx, float my, float lambda, float wk,
                          float& ex, float& ey);

// ---- Log-log-linear family: bed layer -(1 + ln sigma)/(1 + ln z0n), wind layer
// (1 + ln(1 - sigma))/(1 + ln zsn), transverse part 2 sigma - 1

// The lowest level sig(1) caps the bed roughness.
void q3d_velpro_logloglin(int nz, view1<const float> sig, float u0, float v0, float nx, float ny, float z0n, float wx,
                       float wy, float zsn, view1<float> u, view1<float> v);
void q3d_flow_disp_logloglin(float h, float u0, float v0, float nx, float ny, float z0n, float wx, float wy, float zsn,
                          float& dxx, float& dxy, float& dyy);
// The wind layer is taken at sigma = 0.99999, where it is finite.
void q3d_flow_uds_logloglin(float u0, float v0, float nx, float ny, float z0n, float wx, float wy, float zsn, float& dx,
                         float& dy);
void q3d_flow_ude_logloglin(float h, float u0, float v0, float nx, float ny, float z0n, float wx, float wy, float zsn,
                         float wk, float& ex, float& ey);

// ---- Power-power-linear family: bed and wind layers ((1 + n)/n) sigma^(1/n) - 1 with exponents nb and
// ns, transverse part 2 sigma - 1

void q3d_velpro_powpowlin(int nz, view1<const float> sig, float u0, float v0, float nx, float ny, float nb, float wx,
                       float wy, float ns, view1<float> u, view1<float> v);
void q3d_flow_disp_powpowlin(float h, float u0, float v0, float nx, float ny, float nb, float wx, float wy, float ns,
                          float& dxx, float& dxy, float& dyy);
void q3d_flow_uds_powpowlin(float u0, float v0, float nx, float ny, float nb, float wx, float wy, float ns, float& dx,
                         float& dy);

// ---- Transverse coefficient and wave-current correction

// Secondary-flow coefficients from the Coriolis parameter f and the streamwise curvature kappa.
void q3d_flow_normal(float h, float u0, float v0, float f, float z0n, float kappa, float& nx, float& ny);
// Corrects the dispersion coefficients for the wave mass flux (usx, usy) with the surface deviation (dx, dy).
void q3d_flow_wavcur(float h, float dx, float dy, float usx, float usy, float& dxx, float& dxy, float& dyy);

// A view of column i of a(:, i), for the profile routines.
template <class T>
view1<T> q3d_column(array2<T>& a, int i) {
  arrays_detail::layout<1> lay;
  lay.set({bounds(a.lbound(1), a.lbound(1) + a.size(1) - 1)});
  return view1<T>(&a(a.lbound(1), i), lay, nullptr);
}

}  // namespace zefrin::q3d_lib
