// Variables of components not built yet that the flow model sets or reads, held here until those
// components' own data blocks carry them (the roller's rol_def). It holds only what the flow model needs,
// with the values of a run in which the component does nothing. The boundaries' all-strings list and wall
// faces live in their own block, and the meteorological block is the component's own; both are included
// here for the flow routines that read them.
#pragma once

#include "boundaries/bnd_def.h"
#include "meteorological/met_def.h"
#include "utilities/arrays.h"

namespace zefrin {

// Roller switch set by the flow cards (to become part of ROL_DEF).
struct rol_def_t {
  bool roller_mass_flux = false;
  bool calc_roller = false;  // roller model on
  float roller_eff_coef = 0.0f;   // share of the breaking dissipation that goes through the roller
  float roller_diss_coef = 0.0f;  // roller dissipation coefficient
  // Centred spans of the wave-grid columns and rows (x(i+1) - x(i-1) inside, one-sided at the ends), m;
  // built at the wave start-up, read by the wave-grid stress gradients.
  array1<float> roller_spanx{"rol_def.roller_spanx"}, roller_spany{"rol_def.roller_spany"};
};

inline rol_def_t rol_def;

}  // namespace zefrin
