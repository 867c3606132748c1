// Every kind of file a run writes, and the one rule by which a run continued from a hot start (or any
// initial condition) into the folder of the run it continues carries each on: the files end as the run
// straight through leaves them. What the first part wrote up to its restart stays, byte for byte; what it
// wrote after the restart (it went on past its hot-start time) goes; the continued run writes from the step
// after its restart and nothing twice. A cold start starts every file afresh. Each writer opens its files
// through the helpers of its kind's rule below; docs/OUTPUTS.md's continuation table lists every kind with
// its rule (a test holds the two alike).
#pragma once

#include <array>
#include <cstddef>
#include <fstream>
#include <string>
#include <string_view>

#include "output/series_files.h"

namespace zefrin {

// How a continued run carries a file on.
enum class carried_on {
  steps,      // ORVID datasets: the time steps up to the restart stay, the later ones go
  records,    // text, a record per time: the records up to the restart stay (observation cells: then a header)
  blocks,     // the wave model's text: the header and the block of every wave run before the restart stay
  names,      // a list of files: the names it holds stay, a file the continued run starts is added once
  rewritten,  // written whole (at the set-up or at each write) with what the run straight through writes
  replaced,   // replaced whole at each of its times (a continued run writes it under another name)
  appended,   // the log: the continued run's lines follow those of the run it continues
};

enum class out_kind {
  solution,          // the ORVID solution files of the output groups, and the common one
  statistics,        // the statistics file
  debug_dump,        // the datasets of the steps whose solve failed or was shortened
  wave_orvid,        // the wave model's ORVID file, with the roller's datasets on the wave grid
  ascii_dataset,     // the ASCII dataset files of the super file
  super_list,        // the ASCII super file
  cell_centres,      // the cell-centre file of the super file
  obs_cells,         // the observation-cell files
  save_points,       // the save-point files
  save_point_index,  // their index
  tecplot_snapshot,  // the Tecplot snapshot
  tecplot_history,   // the Tecplot history
  structure_flows,   // the tide gates' and weirs' discharges
  nest_echo,         // the levels and velocities a nested string took from its parent
  dredge_log,        // one row per dredging event of an operation
  wave_text,         // the wave model's text results: wave field, ".wav", breaking, radiation stress, ...
  hot_start,         // the hot-start file
  setup_files,       // what the set-up writes whole: summaries, grid dumps, interpolation caches
  log,               // the diagnostic log
};

struct out_kind_row {
  out_kind kind;
  std::string_view name;  // as docs/OUTPUTS.md's continuation table names it
  carried_on how;
};

inline constexpr std::array<out_kind_row, 19> out_kinds{{
    {out_kind::solution, "solution files", carried_on::steps},
    {out_kind::statistics, "statistics file", carried_on::steps},
    {out_kind::debug_dump, "debug file", carried_on::steps},
    {out_kind::wave_orvid, "wave model's ORVID file", carried_on::steps},
    {out_kind::ascii_dataset, "ASCII dataset files", carried_on::steps},
    {out_kind::super_list, "super file", carried_on::names},
    {out_kind::cell_centres, "cell-centre file", carried_on::rewritten},
    {out_kind::obs_cells, "observation-cell files", carried_on::records},
    {out_kind::save_points, "save-point files", carried_on::records},
    {out_kind::save_point_index, "save-point index", carried_on::rewritten},
    {out_kind::tecplot_snapshot, "Tecplot snapshot", carried_on::rewritten},
    {out_kind::tecplot_history, "Tecplot history", carried_on::records},
    {out_kind::structure_flows, "structure discharge files", carried_on::records},
    {out_kind::nest_echo, "nested strings' echo files", carried_on::records},
    {out_kind::dredge_log, "dredging logs", carried_on::records},
    {out_kind::wave_text, "wave model's text files", carried_on::blocks},
    {out_kind::hot_start, "hot-start file", carried_on::replaced},
    {out_kind::setup_files, "set-up files", carried_on::rewritten},
    {out_kind::log, "diagnostic log", carried_on::appended},
}};

// The rows are in the order of the kinds: a kind added without its row fails to compile.
constexpr bool out_kinds_in_order() {
  for (std::size_t k = 0; k < out_kinds.size(); ++k)
    if (static_cast<std::size_t>(out_kinds[k].kind) != k) return false;
  return static_cast<std::size_t>(out_kind::log) + 1 == out_kinds.size();
}
static_assert(out_kinds_in_order(), "out_kinds: one row per out_kind, in its order");

constexpr const out_kind_row& out_kind_of(out_kind k) { return out_kinds[static_cast<std::size_t>(k)]; }

// The word of the rule as the continuation table writes it ("steps", "records", ...).
std::string_view carried_on_word(carried_on how);

// The time (hours) up to which a continued run keeps what the run it continues wrote: the start of the run
// (the restart time); -1 on a cold start, which continues nothing.
double continued_until();

// Opens the text file of a records kind for the run's first record: a cold start, or a file that is not
// there, starts it afresh with `header` (nothing when empty); a continued run keeps the header and the
// records up to `keep_through` (hours; the restart time, or just before the first record the run writes
// again, with the tolerance of the file's digits) and appends. The file is noted as an output first; the
// caller checks the stream.
void open_records(std::ofstream& out, out_kind kind, const std::string& file, const std::string& header,
                  const series_record_time& record_time, double keep_through);

// Cuts a continued records file after `keep_through`; nothing on a cold start or when the file is not
// there. Returns the records dropped.
int keep_records(out_kind kind, const std::string& file, const series_record_time& record_time, double keep_through);

// The time steps of a continued steps file later than `hours` are dropped; nothing on a cold start or
// when the file is not there. Returns the steps dropped.
int keep_steps(out_kind kind, const std::string& file, double hours);

// Record readers of the common layouts: every non-blank line one record beginning with its time in hours;
// the same with the time in seconds.
bool record_hours_first(const std::string& line, double& hours);
bool record_seconds_first(const std::string& line, double& hours);

}  // namespace zefrin
