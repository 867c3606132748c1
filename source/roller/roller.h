// The surface roller: part of the energy that wave breaking releases rides with the waves in a roller,
// which gives it off with a delay and adds a stress of its own to the wave forcing. A steady energy balance
// on the wave grid, solved after every wave run before the results go to the flow grid.
#pragma once

#include <string>

#include "input/card_file.h"

namespace zefrin {

// ---- Settings (rol_settings.cpp)
// Roller off, mass flux off, beta 0.1, alpha 1, tolerance 0.001, first-order upwind, Courant 0.5.
void rol_default();
// Offers one card of the roller ("CALC_ROLLER" ON/OFF, coefficients, tolerance, scheme, Courant number);
// found is false when the keyword is none of them. A number that cannot be read stops the run naming the
// card and line.
void rol_cards(card_file& f, const std::string& keyword, bool& found);
// The scheme code of a word, compared as written on its leading characters: "LAX" 2, "UPWIND2" or "SOU" 3,
// anything else 1.
int rol_scheme_code(const std::string& word);
// The roller block of the settings summary, to the console and the log.
void rol_print();
// A roller asked for where it cannot run (waves not from the wave model run inline) is switched off with
// one warning, before the summaries print what runs.
void rol_check_mode();

// ---- Solver (rol_solve.cpp)
// At the wave start-up, while the wave-grid geometry exists: spans and steps of the columns and rows (a
// wave grid under two of either stops the run); warns of a roller mass flux without the roller and drops
// it; the roller fields, zeroed, when the roller is on.
void rol_init();
// The roller's part of the restart state: its fields on the wave grid; and whether the initial-condition
// file held them.
void rol_restart_state();
bool rol_restart_held();
// The roller balance for the wave fields of the last run, from the energy the previous call left: adds the
// roller's dissipation to dissw and its stress to fxw, fyw, and writes its datasets. A call that diverges
// warns and leaves dissw, fxw, fyw and the stresses as they were.
void rol_solve();
// The depth taper of the roller stress: 0 up to depth q, a cosine ramp to 1 at 2q.
float rol_taper_k(float htot, float q);

// ---- Output (rol_write.cpp)
// With the wave model's ORVID output on (iorvid 1): one step of "Roller_Energy" (E/2), "Roller_Stress_Mag",
// "Dissipation" and "Roller_Stress" under "Dataset" of the wave model's file, at the wave time of the run.
void rol_write();

}  // namespace zefrin
