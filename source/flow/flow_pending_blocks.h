// Variables of other components that the flow cards and defaults set, held here until those components'
// own data blocks carry them. Each struct is to be merged into the block its name gives (the run
// control's zefrin_def, the roller's rol_def, the temperature model's heat_def); the code that uses them
// then needs only its include changed (and zefrin_def_pending. -> zefrin_def.).
#pragma once

namespace zefrin {

// Run-control time-loop values that the flow cards set (to join zefrin_def_t).
struct zefrin_def_pending_t {
  float tdurhrs = 0.0f;    // run duration, hours ("DURATION_RUN"); tdursec = 3600 x tdurhrs
  float timestart = 0.0f;  // start time, s (the hot-start initialisation sets it)
  int nramp = 0;           // ramp length in steps
  int nspinup = 0;         // spin-up iterations; stored only

  // Start date and time of the run and its day-number forms (days from 30 December 1899).
  int iyr = 0;
  int imon = 0;
  int iday = 0;
  int ihr = 0;
  int imin = 0;
  int isec = 0;
  int jday = 0;            // day of the year
  float jdstart = 0.0f;    // start as a 4-byte day count
  float jhrstart = 0.0f;   // 24 x jdstart
  float jhryear = 0.0f;    // 1 January of the start year on the hour scale
  float hrsofyear = 0.0f;  // hours from 1 January 00:00 of the start year to the start
};

inline zefrin_def_pending_t zefrin_def_pending;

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
