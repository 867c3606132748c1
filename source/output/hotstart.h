// The hot-start component: start settings and their summary, the reading of an initial-condition file
// (an ORVID file, or an ASCII dataset file), the restart initialisation that turns what was read into a
// consistent start, and the hot-start file written during the run.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "input/card_file.h"
#include "orvid.h"
#include "utilities/arrays.h"
#include "utilities/restart_def.h"

namespace zefrin {

// Defaults of HOT_DEF; the hot-start file lies in the control file's folder.
void hot_default();
// Offers one card to the hot-start component (see flow_cards for the convention).
void hot_cards(card_file& f, const std::string& keyword, bool& found);
// The start-mode block of the settings summary (console and log), and its lines.
void hot_print();
std::vector<std::string> hot_summary_lines();

// Reads the initial condition from hot_def.icfile: ORVID when its extension begins with "h5", ASCII
// dataset file otherwise. The file is only read, never copied or changed. A missing file, or one that does
// not open as ORVID, ends the run.
void hot_read();
void hot_read_orvid();
void hot_read_dat();

// After hot_read: the clock, wet and dry cells, previous levels, open-boundary ghost cells and the
// boundaries' start values from the restored state.
void hot_init();
// The restored flow state alone: depths, wet and dry cells, levels, previous levels and open-boundary ghost
// cells (hot_init does it too; a second call changes nothing), for the wave start-up, which runs on it.
void hot_restore_flow();
// Cell i of the restored state is dry: its water stands less than the drying depth above the bed.
bool hot_restored_dry(int i);
// The restart clock alone (the first thing hot_init does), for what must run at the restart time before
// the rest of the restart initialisation: the wave start-up. A hot start due in the run whose file is the
// initial-condition file stops the run here ("Could not access output file").
void hot_clock();

// Once per step: writes the hot-start file when a hot-start time is due.
void hot_write();
// True when the current clock is a hot-start time (moves the writer's own record; warns about a time
// that the clock stepped over).
bool hot_write_due();
// The first hot-start time (s) after start_s and at most end_s, as the due test counts them; -1 when the
// run from start_s to end_s writes no hot start.
double hot_time_ahead(double start_s, double end_s);
// The writing step alone: every dataset into a new file beside hotfile, checked, then renamed over it. On
// any failure the new file is removed, hotfile is left as it was and the run ends with
// "Could not write hot start file: ".
void hot_write_orvid();

// The waves' two time levels, their times and what the coupling carries with them into the hot-start file
// file (nothing unless the wave model runs inline or the waves come from datasets), and from the
// initial-condition file into restart_def.file (none when the file holds them not, or not of this grid,
// which a warning names); the wave start-up puts them back.
void hot_write_waves(const std::string& file);
void hot_read_waves(const std::string& file);

// The group of the fields the run carries in 8 bytes and of the step (hot_kept_group): every piece of it
// that holds a value into the hot-start file file; and from the initial-condition file into
// restart_def.file (none when the file holds none, or none of this grid, which a warning names).
void hot_write_kept(const std::string& file);
void hot_read_kept(const std::string& file);
// The values a dataset written from the cell field a (every active cell, mapping mode 1) gives back to its
// reader: the active cells themselves, or on a mesh the cells' average of the nodes the writer interpolated
// the cells to. What a field the hot start writes beside its dataset is compared with.
void hot_dataset_image(const array1<float>& a, array1<float>& image);
void hot_dataset_image(const array1<float>& x, const array1<float>& y, array1<float>& ix, array1<float>& iy);
// After the datasets are read: each 8-byte field whose dataset the restart took (hot_def.datasets_taken)
// becomes the file's values (both widths, and where its piece says its previous level), when every active
// cell's 4-byte value read is what the writer made of their rounding (hot_dataset_image: on a mesh the
// dataset holds nodes). Where one is not (a dataset changed after the run wrote the file, or a file of the
// release before) the 8-byte field is not used at all, and a warning names it and the first such cell.
void hot_take_kept();

// The pieces of the step of the implicit run in hot_kept_group that this run has: the fields of every cell
// and the values that the first step of a restart reads beside the datasets (face fluxes, eddy viscosity,
// friction, gradients, wet flags, the previous levels, the held water, concentrations and their correction
// factors, the clock, the step counter and the adaptive step, the solver's status, the running sums of the
// water and sediment budgets). None on the explicit road.
std::vector<const restart_piece*> hot_step_pieces();
// After the datasets are read: whether the restart goes on from the file's step (hot_def.step): when the
// file holds all of it and the water pressure, level, current and concentrations read are what the step's
// fields write; otherwise a warning says what the file lacks, or which dataset changed.
void hot_take_step();
// The file's step into the model, before the copy to the previous level: every field (the previous levels
// become those two steps back) and the sediment budget's sums. Nothing unless the step is taken.
void hot_restore_step();
// At the end of the set-up: the fields the set-up computed again from the restored state, and the clock's
// step counter, adaptive step, solver status and the water budget's sums.
void hot_restore_step_end();

// Inside the start-up ramp: the values it blends from (the boundary strings' start levels and velocities,
// the salinity and temperature strings' start values) into the hot-start file file; and from the
// initial-condition file into hot_def.ramp (left empty when the file holds none, with a warning when it
// cannot be read).
void hot_write_ramp(const std::string& file);
void hot_read_ramp(const std::string& file);
// In hot_init, after the start values from the restored state: the file's start values instead, part by
// part (boundary strings, salinity, temperature) where they belong to this run's strings; a part of other
// strings keeps the restored state's, with a warning. Nothing when the file holds none.
void hot_take_ramp();

// The sediment component's part of a restart: the bed, its layers and composition (or a composition
// rebuilt from D35, D50 and D90, or from D50) and the concentrations of an initial-condition file.
void hot_read_sediment(const std::string& file);
// In hot_init: the capacity of the restored flow (with its bed stress), the concentrations at that
// equilibrium where the file held none, and the totals of the restored state.
void hot_sediment_start();

}  // namespace zefrin
