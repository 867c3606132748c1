// The salinity component: defaults, cards and summary of its settings, its set-up and its transport step.
#pragma once

#include <string>
#include <vector>

#include "input/card_file.h"
#include "salinity/sal_def.h"
#include "utilities/kept_field.h"

namespace zefrin {

// The salinity and its previous level, kept in 8 bytes (sal_def.sald, sald1) with their published
// roundings sal, sal1, which every other component reads. A writer other than the salinity step (the
// explicit road's update, a restart, a test) sets them through set().
inline kept_field<1> sal_field() { return {sal_def.sald, sal_def.sal}; }
inline kept_field<1> sal_level() { return {sal_def.sald1, sal_def.sal1}; }

void sal_default();
// Claims the salinity cards (found false for any other), with the salinity boundary block.
void sal_cards(card_file& ctl, const std::string& kw, bool& found);
void sal_print();
// Boundary strings from the open flow boundaries, the fields and their initial condition.
void sal_init();
// Its part of the restart state (utilities/restart_def.h), declared once after the set-up's init steps.
void sal_restart_state();
// One implicit salinity step over the flow step that has just ended.
void sal_imp();

// ---- Parts of the set-up and the step, for their callers and tests
// Rebuilds salstr from the flow's open boundary strings, with their series from the boundary files.
void sal_bc_init();
// The summary's lines of what each boundary string takes (after the initialisation).
std::vector<std::string> sal_boundary_summary();
// The start value of every string cell (sal0) from the field.
void sal_start_values();
// The start values of every string cell, strings in order, with their cells (a hot start inside the ramp
// carries them); and taken back from such lists: false, changing nothing, when the cells are not those of
// this run's strings.
void sal_start_pack(std::vector<int>& cells, std::vector<float>& values);
bool sal_start_unpack(const std::vector<int>& cells, const std::vector<float>& values);
// Salinity of every string at the current time.
void bndsaleval();
// Scales the previous-level salinity of cell i by r: rain or evaporation has changed its depth and the
// salt stays.
void sal_rain_scale(int i, float r);
// Current salinity from the previous level, for a step computed again.
void sal_restore();
// The time-level copy after a step: the previous level becomes two levels back (three-level scheme), the
// current field the previous level.
void sal_update_levels();

}  // namespace zefrin
