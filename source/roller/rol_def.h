// The surface roller's settings and its fields on the wave grid.
#pragma once

#include "utilities/arrays.h"

namespace zefrin {

struct rol_def_t {
  bool calc_roller = false;       // roller model on
  bool roller_mass_flux = false;  // the roller adds to the wave mass flux (set by the flow cards)
  float roller_diss_coef = 0.1f;  // dissipation coefficient beta: Dr = g beta E / c
  float roller_eff_coef = 1.0f;   // efficiency alpha: share of the breaking dissipation fed to the roller
  float roller_tol = 0.001f;      // convergence tolerance of the rms energy increment of a sweep
  int roller_scheme = 1;          // advection: 1 first-order upwind, 2 Lax-Wendroff form, 3 second-order upwind
  float roller_courant = 0.5f;    // Courant number of the pseudo-time step, 0.01 to 1
  int roller_niter = 0;           // the sweep counter at the end of the last solve (the benchmark reads it)

  // Wave-grid geometry, built by rol_init() from xw, yw before they are freed. Spans are centred
  // (x(i+1) - x(i-1) inside, one-sided at the ends), m; they also serve the wave-grid stress gradients.
  // Steps are the distance to the previous centre, x(i) - x(i-1), entry 1 repeating entry 2.
  array1<float> roller_spanx{"rol_def.roller_spanx"}, roller_spany{"rol_def.roller_spany"};
  array1<float> roller_xstep{"rol_def.roller_xstep"}, roller_ystep{"rol_def.roller_ystep"};

  // (nx, ny), only when the roller is on. roller_energy is the energy variable E (J/m^2), twice the
  // roller's energy: its momentum flux is E cos^2(theta). Stresses are per unit density (m^2/s^2) in
  // wave-grid axes.
  array2<float> roller_energy{"rol_def.roller_energy"};
  array2<float> roller_diss{"rol_def.roller_diss"};  // roller dissipation Dr, W/m^2
  array2<float> roller_strx{"rol_def.roller_strx"}, roller_stry{"rol_def.roller_stry"};
};

inline rol_def_t rol_def;

}  // namespace zefrin
