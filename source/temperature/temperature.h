// The temperature component: defaults, cards and summary of its settings, its set-up, its transport step
// and the heat exchange through the water surface.
#pragma once

#include <string>
#include <vector>

#include "input/card_file.h"
#include "temperature/heat_def.h"
#include "utilities/kept_field.h"

namespace zefrin {

// The temperature and its previous level, kept in 8 bytes (heat_def.heatd, heatd1) with their published
// roundings heat, heat1, which every other component reads. A writer other than the temperature step (a
// restart, a test) sets them through set().
inline kept_field<1> heat_field() { return {heat_def.heatd, heat_def.heat}; }
inline kept_field<1> heat_level() { return {heat_def.heatd1, heat_def.heat1}; }

void heat_default();
// Claims the temperature cards (found false for any other), with the temperature boundary block.
void heat_cards(card_file& ctl, const std::string& kw, bool& found);
void heat_print();
// Boundary strings from the open flow boundaries, the fields, their initial condition and the
// heat-exchange data.
void heat_init();
// Its part of the restart state (utilities/restart_def.h), declared once after the set-up's init steps.
void heat_restart_state();
// One implicit temperature step over the flow step that has just ended.
void heat_imp();

// ---- Parts of the set-up and the step, for their callers and tests
void heat_bc_init();
// The summary's lines of what each boundary string takes (after the initialisation).
std::vector<std::string> heat_boundary_summary();
void bndheateval();
// The start value of every string cell (heat0) from the field.
void heat_start_values();
// The start values of every string cell, strings in order, with their cells (a hot start inside the ramp
// carries them); and taken back from such lists: false, changing nothing, when the cells are not those of
// this run's strings.
void heat_start_pack(std::vector<int>& cells, std::vector<float>& values);
bool heat_start_unpack(const std::vector<int>& cells, const std::vector<float>& values);
// Reads the heat-exchange data file "fort.41" (working folder, then the control file's folder).
void read_heat_solar();
// Air temperature, dew point, cloud cover and solar radiation at the current time.
void heatdatainterpol();
// Net surface heat flux of every wet active cell as sources of the temperature equation: the explicit
// part into suheat, the part linearised in the water temperature into the shared sp.
void heatfluxsrc();
// Current temperature from the previous level, for a step computed again.
void heat_restore();
// The time-level copy after a step: the previous level becomes two levels back (three-level scheme), the
// current field the previous level.
void heat_update_levels();

// Components of the net heat flux through the water surface, W/m^2 (positive into the water). Published
// forms: Swinbank's clear-sky emissivity, Stefan-Boltzmann back radiation at emissivity 0.96, the
// Magnus-Tetens vapour pressure, the wind function 6.9 + 0.345 W^2 and the Bowen ratio 0.62.
struct heat_flux_parts {
  float hatm;  // absorbed atmospheric long-wave radiation
  float hb0;   // the part of the back radiation that does not depend on the water temperature
  float ea;    // vapour pressure of the air, mb
};
heat_flux_parts heat_flux_parts_k(float tair, float tdew, float cloud);
// Saturation vapour pressure over water at t deg C, mb (Magnus-Tetens).
float vapour_pressure_k(float t);
// Wind function of evaporation and conduction, W/m^2 per mb.
float wind_function_k(float w);
// Explicit and implicit parts of the net flux at the water temperature tw: Hn(tw) = expl + impl * tw,
// where impl holds back radiation and conduction linearised at tw.
void heat_flux_split_k(const heat_flux_parts& p, float tw, float tair, float solar, float w, float& expl,
                       float& impl);

}  // namespace zefrin
