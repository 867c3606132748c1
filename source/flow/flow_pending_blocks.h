// Variables of components not built yet that the flow model sets or reads, held here until those
// components' own data blocks carry them (the roller's rol_def, the temperature model's heat_def, the
// boundaries' bnd_def, the sediment model's sed_def, the wave coupling's wave_flowgrid_def). Each holds
// only what the flow model needs, with the values of a run in which the component does nothing. The
// meteorological block is the component's own.
#pragma once

#include "meteorological/met_def.h"
#include "utilities/arrays.h"

namespace zefrin {

// Roller switch set by the flow cards (to become part of ROL_DEF).
struct rol_def_t {
  bool roller_mass_flux = false;
  float roller_eff_coef = 0.0f;   // share of the breaking dissipation that goes through the roller
  float roller_diss_coef = 0.0f;  // roller dissipation coefficient
  array1<float> Eroller{"rol_def.Eroller"};  // (ncellsD) roller energy; unallocated without the roller
};

inline rol_def_t rol_def;

// Initial water temperature copied from "WATER_TEMPERATURE" (to become part of HEAT_DEF), deg C.
struct heat_def_t {
  float heatic = 10.0f;
};

inline heat_def_t heat_def;

// One open boundary string: its cells and, per cell, the local index of its face on the boundary.
struct bndstr_type {
  int idnum = 0;
  int ncells = 0;
  array1<int> cells{"bndstr.cells"};  // (ncells)
  array1<int> faces{"bndstr.faces"};  // (ncells)
};

// Closed-boundary faces and open boundary strings that the wetting and drying reads (to become part of
// BND_DEF). Empty until the boundary component fills them: no wall faces and no open strings.
struct bnd_def_t {
  int nwall = 0;
  array1<int> wallcell{"bnd_def.wallcell"};  // (nwall) active cell of each wall face
  array1<int> wallface{"bnd_def.wallface"};  // (nwall) local index of the face
  int nbndstr = 0;
  array1<bndstr_type> bndstr{"bnd_def.bndstr"};  // (nbndstr) every open string of all kinds
};

inline bnd_def_t bnd_def;

// Sediment settings and per-class fields that the flow-side routines read (to become part of SED_DEF).
// Transport off: no classes, nothing allocated.
struct sed_def_t {
  bool sedtrans = false;  // sediment transport on
  int nsed = 0;           // number of size classes
  array1<float> wsfall{"sed_def.wsfall"};  // (nsed) fall velocity, m/s
  array2<float> Crefk{"sed_def.Crefk"};    // (ncellsD, nsed) near-bed reference concentration
  array2<float> epsvk{"sed_def.epsvk"};    // (ncellsD, nsed) vertical mixing coefficient, m^2/s
};

inline sed_def_t sed_def;

// Wave fields on the flow grid (to become part of WAVE_FLOWGRID_DEF). Unallocated until the wave coupling
// exists.
struct wave_flowgrid_def_t {
  array1<float> Whgt{"wave_flowgrid_def.Whgt"};          // wave height, m
  array1<float> Wper{"wave_flowgrid_def.Wper"};          // period, s
  array1<float> Wlen{"wave_flowgrid_def.Wlen"};          // wavelength, m
  array1<float> Worbrep{"wave_flowgrid_def.Worbrep"};    // representative orbital velocity, m/s
  array1<float> wavediss{"wave_flowgrid_def.wavediss"};  // breaking dissipation, W/m^2
  array1<float> wunitx{"wave_flowgrid_def.wunitx"};      // unit vector of the wave direction
  array1<float> wunity{"wave_flowgrid_def.wunity"};
};

inline wave_flowgrid_def_t wave_flowgrid_def;


}  // namespace zefrin
