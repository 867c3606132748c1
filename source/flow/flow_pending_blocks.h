// Variables of components not built yet that the flow model sets or reads, held here until those
// components' own data blocks carry them (the roller's rol_def, the wave coupling's
// wave_flowgrid_def). Each holds only what the flow model needs, with the values of a run
// in which the component does nothing. The boundaries' all-strings list
// and wall faces live in their own block, and the meteorological block is the component's own; both are
// included here for the flow routines that read them.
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
  array1<float> Eroller{"rol_def.Eroller"};  // (ncellsD) roller energy; unallocated without the roller
};

inline rol_def_t rol_def;

// Wave fields on the flow grid (to become part of WAVE_FLOWGRID_DEF). Unallocated until the wave coupling
// exists: the flow model then runs without wave terms whatever the coupling mode says.
struct wave_flowgrid_def_t {
  array1<float> Whgt{"wave_flowgrid_def.Whgt"};            // wave height, m
  array1<float> Wper{"wave_flowgrid_def.Wper"};            // period, s
  array1<float> Wlen{"wave_flowgrid_def.Wlen"};            // wavelength, m
  array1<float> Worb{"wave_flowgrid_def.Worb"};            // bottom orbital velocity amplitude, m/s
  array1<float> Worbrep{"wave_flowgrid_def.Worbrep"};      // representative orbital velocity, m/s
  array1<float> waveangle{"wave_flowgrid_def.waveangle"};  // mean direction, radians in grid axes
  array1<float> wavediss{"wave_flowgrid_def.wavediss"};    // breaking dissipation, W/m^2
  array1<float> wavestrx{"wave_flowgrid_def.wavestrx"};    // wave forcing, x and y
  array1<float> wavestry{"wave_flowgrid_def.wavestry"};
  array1<float> wunitx{"wave_flowgrid_def.wunitx"};        // unit vector of the wave direction
  array1<float> wunity{"wave_flowgrid_def.wunity"};
  array1<float> wavebrk{"wave_flowgrid_def.wavebrk"};  // breaking index
};

inline wave_flowgrid_def_t wave_flowgrid_def;

}  // namespace zefrin
