// Observation cells and save points: their cards, set-up and writers.
#pragma once

#include <string>

#include "input/card_file.h"

namespace zefrin {

// The observation-cell blocks and interval cards, the save-point cards and blocks.
// Defaults: every group off and empty; the save-point groups' names and variables.
void obs_default();
void obs_cards(card_file& f, const std::string& keyword, bool& found);

// After out_init: intervals, files and headers (a second header on a hot start), cells to active ids. An
// observation cell on no active cell stops the run.
void obs_cell_init();
// Each due group appends one line per variable.
void write_obs_cell();

// After obs_cell_init: intervals, files and headers, the index file, each point's nearest active cell.
void save_point_init();
// Each due group appends one row per variable.
void write_save_point();
// After the time loop: the closing line of every file.
void save_point_close();

}  // namespace zefrin
