// Variables of components not built yet that the flow cards set, held here until those components' own
// data blocks carry them (the roller's rol_def, the temperature model's heat_def).
#pragma once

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

}  // namespace zefrin
