// The output component's entry points: defaults, cards, set-up and summary, the per-step dispatcher with
// its due test, and the solver debug dump.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "input/card_file.h"

namespace zefrin {

// Defaults of OUT_DEF; the default output folder is the control file's.
void out_default();

// Offers one card to the output component (see flow_cards for the convention).
void out_cards(card_file& f, const std::string& keyword, bool& found);
// Every keyword out_cards claims.
const std::vector<std::string_view>& out_card_keywords();
// Reads the card line of "TIME_LIST_k" (just read by the card loop) into time list k, replacing it.
void read_time_list(card_file& f, const std::string& keyword, int k);

// After the grid and the components are set up: reference time, file names, group states and times,
// switches brought into line with what the run computes. Output that cannot be written stops the run
// here, before the time loop.
void out_init();

// True when dredging writes the bed ("Depth", "Morphology_Change") into the morphology group's file at the
// water-level group's times, the morphology group being off.
bool out_morph_by_dredging();
// True when the run writes group g's file: the group is on, or its datasets are written for it (the
// morphology group by dredging). The output checks, the cold start's clean-up and the writers agree on it.
bool out_group_written(int g);

// At the end of the set-up, once every output and input it names has been checked: a cold start removes
// the stale files (and the debug file of any start) and starts the observation-cell and save-point files; a
// restart continues the files it found (out_continue_files); then the super, cell-centre and cell-area
// files are written. A run that stops in its set-up leaves the results of the run before it as they were.
void out_start();
// A run from an initial condition, once its start time is known: output resumes at the start or just
// after it, and out_start() continues the files, dropping the steps and records after the start (they are
// written again).
void out_continue_files();

// The "Global Output" block of the settings summary, and its lines.
void out_print();
std::vector<std::string> out_summary_lines();

// Once after set-up and once per step: each switched-on output kind writes what is due.
void write_output();
// True when group g is due now; moves its next-time index past the passed times and, when due, snaps the
// 4-byte clock to the listed time.
bool check_time_list(int g);
// The " WRITING GLOBAL OUTPUT - <time>" line, at most once per write_output call.
void print_output_header(bool& printed);
void write_output_orvid(bool& printed);
void write_output_sup(bool& printed);
void write_output_tecplot();

// Snapshot of the fields that explain a failed solve, appended to the debug dataset file.
void write_debug();
void write_debug_orvid();
void write_debug_sup();

// Debug check before a transport solve: one console line and one cell dump for every not-a-number in su,
// sp or acoef of an active cell, the debug dump once, and solstat 0 when any was found (1 otherwise).
// Every implicit equation calls it (flow step and scalar transport alike).
void check_variables(int ieq);

}  // namespace zefrin
