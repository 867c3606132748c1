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

// After out_init: intervals, files (checked as outputs), cells to active ids. An observation cell on no
// active cell stops the run. Nothing is written: out_start() starts or continues the files.
void obs_cell_init();
// A cold start, at the end of the set-up: every file starts afresh with its header.
void obs_start_files();
// A restart, at the end of the set-up: each file keeps its records up to the restart time and takes a
// second header, which shows where the restart began (a missing file is started with one; a file that
// already ends with that header, from a rerun of the same restart, takes none).
void obs_continue_files();
// Each due group appends one line per variable.
void write_obs_cell();
// Not called during a run (write_obs_cell writes its lines itself): appends to the file of variable k of
// group g one line of the time and the values at the group's cells, as write_obs_cell does. A group or
// variable the groups do not have ends the run.
void write_obs_var(int g, int k, const array1<float>& values);

// After obs_cell_init: intervals, files (checked as outputs), each point's nearest active cell. Nothing is
// written: out_start() starts or continues the files.
void save_point_init();
// A cold start, at the end of the set-up: the old files of every group deleted (those of a group that
// does not write only when the run neither reads them nor finds them read-only), the index file and the
// files of the groups that write started with their headers.
void save_point_start_files();
// A restart, at the end of the set-up: each file keeps its rows up to the restart time, without the
// closing line of the run it continues (a missing file is started with its header, a missing index too).
void save_point_continue_files();
// Each due group appends one row per variable.
void write_save_point();
// After the time loop: the closing line of every file.
void save_point_close();

// The observation-cell and save-point blocks of the settings summary (after the output block), and lines.
void obs_print();
std::vector<std::string> obs_summary_lines();

}  // namespace zefrin
