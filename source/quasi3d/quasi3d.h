// The quasi-three-dimensional component: settings and summary, and the per-cell evaluations of dispersion
// coefficients, velocity profiles, surface and wave-weighted velocities and sediment fluxes.
//
// Run set-up starts none of it: its cards are offered to no one and its settings keep their zero load-time
// values, with which surface_windwave_stress() gives the wind stress alone and the depth-mean vertical
// eddy viscosity is 0. The sediment step uses those two; the rest is there for callers that run
// q3d_default(), q3d_cards() and q3d_init() first.
#pragma once

#include <string>
#include <vector>

#include "input/card_file.h"
#include "utilities/arrays.h"

namespace zefrin {

void q3d_default();
// Claims the quasi-3D cards and reads their values from the card line just read from f.
void q3d_cards(card_file& f, const std::string& card, bool& found);
// Adjusts the eddy-viscosity coefficients and allocates the arrays (needs the grid).
void q3d_init();
// The settings summary, line by line, and its writer (console and diagnostic log).
std::vector<std::string> q3d_summary_lines();
void q3d_print();

// Surface stress of cell i in Pa (wave breaking and wind) and the surface friction velocity
// sqrt(|tau|/rhow) in m/s.
void surface_windwave_stress(int i, float& taux, float& tauy, float& ustars);

// What q3d_velpro() found for its cell besides the profile.
struct q3d_velpro_info {
  int code = 0;  // family: 0 none, 1 log-log-linear, 2 power-power-linear, 3 surface-quadratic, 4 surface-log
  float uc = 0.0f, vc = 0.0f;        // current relative to the wave mass flux, m/s
  float nx = 0.0f, ny = 0.0f;        // transverse coefficients
  float wx = 0.0f, wy = 0.0f;        // wind relative to the current, m/s
  float z0n = 0.0f, zsn = 0.0f;      // normalised bed and surface roughness
  float kappa = 0.0f;                // streamwise curvature (kept from the caller unless computed)
  float evmean = 0.0f, nub = 0.0f, alpha = 0.0f;  // vertical eddy viscosity: mean, bed value, slope
};

// Velocity profile of cell i at the nz levels sig (normalised heights, increasing) into u, v.
void q3d_velpro(int i, int nz, view1<const float> sig, q3d_velpro_info& info, view1<float> u, view1<float> v);
// The profiles of every active cell at the layer levels zlay into ulay, vlay.
void q3d_vel_lay();
// Dispersion coefficients dispxx, dispxy, dispyy of every active cell (and, with the wave-current
// correction, the surface deviations udsx, udsy).
void q3d_flow();
// Surface velocity su, sv (1..ncells) of every active cell.
void q3d_flow_vel_surface(array1<float>& su, array1<float>& sv);
// Wave-weighted velocity eu, ev (1..ncells) of every active cell.
void q3d_flow_vel_weighted(array1<float>& eu, array1<float>& ev);
// Sediment fluxes sedq3dx, sedq3dy of every active cell and class carried by the surf-zone deviation.
void q3d_sed();

}  // namespace zefrin
