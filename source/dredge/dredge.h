// The dredging component: its cards, set-up and summary, the dredging events of the time loop, the removal
// from the source areas and the placement of the material. The events run on the main thread but for
// their walks over long cell lists (the sorts by depth, the cuts, the placements and their bed layers),
// which run on several threads with the bits of one: the order of tied depths is the serial sort's, and
// sums keep the order of the list (dredge_walk.h). The bed (geo_def.zb) is lowered and raised in place.
#pragma once

#include <string>
#include <vector>

#include "utilities/arrays.h"

namespace zefrin {

class card_file;

// ---- Cards (dredge_cards.cpp) ------------------------------------------------------------------------

// Dredging off, no operations, an interval of 5 minutes.
void dredge_default();
// "DREDGE_UPDATE_INTERVAL" (minutes) and "DREDGE_OPERATION_BEGIN" with its whole block; found is false for
// every other card.
void dredge_cards(card_file& ctl, const std::string& keyword, bool& found);
// Appends an operation with its creation values (ndredge_operations already counts it).
void dredge_operation_increment();
// The lines of an operation block, into the last operation, up to "DREDGE_OPERATION_END" or 20 lines.
void dredge_op_block(card_file& ctl);
// The lines after "DREDGE_BEGIN", into the last operation.
void dredge_source_block(card_file& ctl);
// Appends a placement area to the last operation and reads the lines after "PLACEMENT_BEGIN" into it.
void placement_block(card_file& ctl);
// Grows the per-area card arrays of the last operation to iplace entries.
void placement_area_increment();

// ---- Set-up (dredge_init.cpp) ------------------------------------------------------------------------

// Source and placement cells from their datasets, placement limits, CELL lists in order of distance, the
// interval in seconds and the rates in m^3/s, the work arrays, zb0, and the name of each operation's log
// (noted as an output; dredge_start_logs opens it).
void dredge_init();
// At the end of the set-up, once every input and output has been checked: each operation's log is started
// (its header), or continued by a restart up to the restart time.
void dredge_start_logs();
// Writes "dredge_module_setup.txt" in the working folder.
void dredge_print();
// The header line of an operation's log.
std::string dredge_log_header(int nplace);

// ---- Events (dredge_event.cpp) -----------------------------------------------------------------------

// One time-loop step: the clock advances by the step; at the interval an event runs (dredge_op) and the
// clock restarts. After an event that moved the bed, the open-boundary ghosts, bed slopes and face bed
// elevations follow the new bed, and without sediment transport the flow depths too (with it, the time loop
// leaves them to the sediment, which rescales its concentrations from the old depths).
void dredge_eval();
// One event: every operation in turn measures its source, tests its trigger, dredges and places, appends
// its log row and lowers a hard bottom its cut went through. True when the bed changed anywhere.
bool dredge_op();
// Switches a resting operation on when its trigger holds (TIME_PERIODS: on inside a period, else off).
void trigger_it(int op);
// Switches a TIME_PERIODS operation off between its periods and after the last one.
void cancel_it(int op);
// Appends the operation's row to its log and clears its row of dredge_vol.
void writedredgets(int op);
// The log row of an operation: the event time (hours), the eight logged volumes and, with two or more
// areas, each area's volume of the event and since the start.
std::string dredge_log_row(int op, float timehrs);

// ---- Removal and placement (dredge_it.cpp, dredge_place.cpp) -----------------------------------------

// Removes up to rate x dredge_elapsed from the source of an active operation, SHALLOW (levelling the
// shallowest cells first) or CELL (cell after cell down to each dredge depth, going on where the last
// event stopped).
void dredge_it(int op);
// Places up to vol (m^3) in one area, UNIFORM or CELL, never above a cell's limit depth; placed and excess
// (vol - placed) out.
void place_it(int op, int area, float vol, float& placed, float& excess);
// Shares the volume of the latest removal among the operation's areas (SEQUENTIAL or PERCENT) and keeps
// the event's and the running volumes; the excess is the removed volume that found no place.
void placement_allocation(int op);

// ---- The sediment bed (dredge_layers.cpp) ------------------------------------------------------------

// With several size classes (dredge_frac allocated): the removal of dredge_dz(k) from the layers of
// cells(k), k = 1..n, the layers of each cell kept in order (the rest of the layer a cut ends in becomes the
// surface layer, layer 2 between dbmin and dbmax), and the composition of what was removed into dredge_frac.
// Below the column lies the bed beneath, of the bottom layer's material: a cut that takes whole layers is
// made good from it at the bottom, so the column keeps its thickness, and a cut through the whole column
// takes the rest from it.
void dredge_bed_sort(int n, const array1<int>& cells);
// The placed thickness dredge_dz(k), of the composition dredge_frac, mixed into the surface layer of
// cells(k); a layer thicker than dbmax is split in two halves and the two bottom layers merge.
void place_bed_sort(int n, const array1<int>& cells);
// After an operation, with a hard bottom: the hard bottom (elevation) of every listed cell at most its bed.
void dredge_hardbottom();
// The implicit model's state after a change of the bed outside the sediment step: bed slopes and face bed,
// the depths with the concentrations rescaled to keep the suspended mass, no bed change of the step, and
// the ghost cells' bed. Nothing in a run calls it: the time loop leaves the depths to the sediment.
void dredge_implicit_update();
// The grain diameter (m) at percentile `percentile` of bed layer `layer` of every active cell, into dia.
void sedpercentile_bedlayer(int percentile, int layer, array1<float>& dia);

// ---- Restarts (dredge_state.cpp) ---------------------------------------------------------------------

// The running state of every operation (active, the CELL positions of its source and areas, its totals)
// and the clock towards the next event, as the hot-start file keeps it.
struct dredge_saved_state {
  std::vector<int> ints;
  std::vector<double> reals;
};
dredge_saved_state dredge_state_pack();
// Puts a packed state back, after the set-up; false, with nothing changed, when it does not fit the
// operations of this run (another count of operations or areas, a position beyond its cell list).
bool dredge_state_unpack(const dredge_saved_state& s);
// Its part of the restart state (utilities/restart_def.h), declared once after the set-up's init steps
// (dredge_restart.cpp).
void dredge_restart_state();

// ---- Utilities (dredge_lib.cpp) ----------------------------------------------------------------------

// Sorts a(1..n) into increasing order (Shell sort, gaps 1, 4, 13, ...), applying the same moves to b.
// Equal keys end in the order of the serial Shell sort on any number of threads.
void sort2(array1<float>& a, array1<int>& b, int n);
void sort2dp(array1<double>& a, array1<int>& b, int n);

}  // namespace zefrin
