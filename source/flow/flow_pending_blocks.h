// Variables of components not built yet that the flow model sets or reads, held here until those
// components' own data blocks carry them (the roller's rol_def, the temperature model's heat_def, the
// boundaries' bnd_def). Each holds only what the flow model needs, with the values of a run in which the
// component does nothing.
#pragma once

#include "utilities/arrays.h"

namespace zefrin {

// Roller switch set by the flow cards (to become part of ROL_DEF).
struct rol_def_t {
  bool roller_mass_flux = false;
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

}  // namespace zefrin
