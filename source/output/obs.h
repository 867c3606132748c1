// Observation cells and save points: their cards, set-up and writers.
#pragma once

#include <string>
#include <vector>

#include "input/card_file.h"
#include "utilities/arrays.h"

namespace zefrin {

// The observation-cell blocks and interval cards, the save-point cards and blocks.
// Defaults: every group off and empty; the save-point groups' names and variables.
void obs_default();
void obs_cards(card_file& f, const std::string& keyword, bool& found);

// After out_init: intervals, files and headers, cells to active ids. An observation cell on no active cell
// stops the run. A hot start leaves the files to obs_continue_files.
void obs_cell_init();
// On a hot start, once its time is known: each file keeps its records up to the restart time and takes a
// second header, which shows where the restart began (a missing file is started with one).
void obs_continue_files();
// Each due group appends one line per variable.
void write_obs_cell();
// Not called during a run (write_obs_cell writes its lines itself): appends to the file of variable k of
// group g one line of the time and the values at the group's cells, as write_obs_cell does. A group or
// variable the groups do not have ends the run.
void write_obs_var(int g, int k, const array1<float>& values);

// After obs_cell_init: intervals, files and headers, the index file, each point's nearest active cell. A
// hot start leaves the files it continues to save_point_continue_files.
void save_point_init();
// On a hot start, once its time is known: each file keeps its rows up to the restart time, without the
// closing line of the run it continues (a missing file is started with its header).
void save_point_continue_files();
// Each due group appends one row per variable.
void write_save_point();
// After the time loop: the closing line of every file.
void save_point_close();

// The observation-cell and save-point blocks of the settings summary (after the output block), and lines.
void obs_print();
std::vector<std::string> obs_summary_lines();

}  // namespace zefrin
