// The structures component: tide gates, weirs, culverts and rubble mounds read from the control file
// (single-line cards and blocks), placed on the grid at set-up and summarised. Tables: structures/struct_def.h.
#pragma once

#include <string>
#include <vector>

#include "flow/flow_state.h"
#include "flow/flow_system.h"
#include "input/card_file.h"
#include "utilities/arrays.h"

namespace zefrin {

// Counts to zero: no structure of any kind.
void struct_default();

// Claims the structure cards: "TIDE_GATE", "TIDE_GATE_OPERATION_SCHEDULE", "TIDE_GATE_BEGIN", "WEIR",
// "WEIR_BEGIN", "CULVERT", "CULVERT_BEGIN", "RUBBLE_MOUND" and "RUBBLE_MOUND_BEGIN". A rubble-mound block
// with a word it does not know returns found false, after it has read its lines: the card loop then offers
// the last word read to the remaining readers.
void struct_cards(card_file& ctl, const std::string& card, bool& found);

// The blocks, called with ctl standing after their opening card; each leaves it after the last line it read.
void tide_gate_block(card_file& ctl);
void tg_schedule_block(card_file& ctl);
void weir_block(card_file& ctl);
void culvert_block(card_file& ctl);
void read_rubble_mound(card_file& ctl, bool& found);

// After the grid: the rubble mounds of a block from their datasets, the cell lists from grid-file ids to
// active cells, and the bed of every structure cell set to its structure. Stops on input that leaves the
// tables undefined (tide gates without a schedule, tide gates and weirs without side codes).
void struct_init();
// Its part of the restart state (utilities/restart_def.h), declared once after the set-up's init steps.
void struct_restart_state();

// The structures section of the summary, to the console and the log.
void struct_print();

// ---- In the implicit flow step --------------------------------------------------------------------------------

// Discharges and their level derivatives of method-1 tide gates and weirs (per cell, per unit width) and of
// culverts (relaxed with the previous value) from the current levels; a gate open on the ebb only passes
// nothing while its sea side stands higher. Ends every bndflux(), so it runs wherever the face fluxes of
// the open faces are set.
void struct_flux();
// After the outer iterations: the total discharge of every method-1 and method-2 gate and weir, one line
// each to its file ("fort.107", "fort.207", "fort.108", "fort.208" in the working folder), and one
// message line per culvert. Method-1 gates and weirs and culverts record what the last pressure
// correction moved (struct_pp_balance), the water their two sides exchanged.
void fluxthrustructure();

// Wetting and drying: the open flag of every tide-gate cell from its schedule at the current time, then the
// wet flag of every gate and weir cell (method 1 dry; method 2 wet when open and flooded from a wet
// neighbour, in list order, gates before weirs).
void struct_wetdry(array1<int>& iwet);
// The levels of a structure cell that joins the flow: the pressure p (grav times the level) and the depth
// h at the new, the previous and (with three time levels) the second previous time level; p2 and h2
// unallocated with two.
struct structure_levels {
  array1<float>& p;
  array1<float>& p1;
  array1<float>& p2;
  array1<float>& h;
  array1<float>& h1;
  array1<float>& h2;
  array1<float>& phold;   // the water each cell holds (flow_def.phold)
  array1<float>& phold1;  // and one step back (three-level scheme; unallocated otherwise)
};
// After the wetting and drying of every attempt at a step, on its wet flags: a method-2 gate or weir cell
// that joins the flow (wet now, dry at the previous time level) comes back at the level of the water it
// holds (phold: what it held when its structure shut it), not at the level its neighbours gave it while
// it was dry. At the first step, such a cell out of the flow whose held water no file gave holds the level
// it stands at. No other cell changes. Writes the joining cells' levels and depths at every time level,
// and at the first step the held levels of the shut cells.
void struct_storage(const array1<int>& iwet, const structure_levels& lv);
// Ponding seeds: every gate and weir cell with its wet flag from src and its wet neighbours, and the culvert
// ends, into dst.
void struct_pond(const array1<int>& src, array1<int>& dst);
// The two above, as the wetting and drying takes them.
inline wetdry_structures structure_wetdry() { return {struct_wetdry, struct_pond}; }

// The momentum equations: jets and removed links around method-1 gates and weirs, the loss of method-2
// ones, the culverts' outflow momentum, the rubble mounds' sources and Forchheimer drag. Last step of
// bound_uv.
void struct_uv(const uv_system& sys);
// The pressure-correction equation: the discharges of method-1 gates and weirs and of culverts as mass
// sources with their level derivatives, the solid part of rubble-mound cells out of their storage. A
// method-1 gate or weir cell's row couples its two sides, so each side's row holds the derivative with
// respect to the other side's level too (the links go again after the solve, in struct_pp_balance). Last
// step of bound_pp.
void struct_pp(const pp_system& sys);
// After each pressure-correction solve (pp as solved, p before the corrections are applied): the
// discharge of every method-1 gate and weir cell and every culvert linearised in the level changes of
// both its sides, as the update will round them, is what the structure moves in this iteration (kept for
// the discharge files). Notes, for struct_settle, the level changes that give each side that discharge
// where its row exchanged another (a culvert end's estimate of the other end's correction, a cell with
// several faces on one side); puts back the corrections and links of the structure cells that carried the
// coupling of their two sides. A gate open on the ebb only and a culvert with a flap gate move nothing
// toward their bay side: where the corrected levels would send water back, the settlement undoes it.
void struct_pp_balance(array1<float>& pp, const array1<float>& p);
// After the outer iterations: the level changes of the last struct_pp_balance into the levels p and depths
// h, so that every structure has given one side the water it took from the other.
void struct_settle(array1<float>& p, array1<float>& h);
// End of flow_eddyvis: no face viscosity on the faces of rubble-mound cells.
void struct_vis(array2<float>& visk);

// The salinity equation (su of it in susal, its diagonal source sp and neighbour coefficients acoef):
// method-1 gates and weirs and culverts carry the salinity sal of the side the water comes from into the
// cells that receive it; the neighbours' links to method-1 structure cells are cut. The cell that gives
// water gets no term: its concentration does not change as water leaves, and the flow's continuity has
// already taken the volume out, so a term there would take its salt out twice.
void struct_sal(const array1<float>& sal, array1<float>& susal, array1<float>& sp, array2<float>& acoef);

// ---- In the sediment step ------------------------------------------------------------------------------------

// The bed change of the step at structures, before the hard-bottom limit and the bed update: none under tide
// gates (open or closed, any method) and weirs, the change divided by the porosity under rubble mounds; the
// per-class change dzbk(cell, class) too when there are several classes (nsed > 1).
void struct_dzb(array1<float>& dzb, array2<float>& dzbk, int nsed);
// The equation of class ks (su, sp, acoef as assembled with its boundary terms) before its solve: method-1
// gates and weirs and culverts carry the suspended part (fraction rsk) of the load ctk of the giving side
// into the cells that receive the water; the held-back part returns to the giving cell as a source; the
// neighbours' links to method-1 structure cells are cut. Closed gates and method-2 structures add nothing.
void struct_ctk(int ks, const array2<float>& ctk, const array2<float>& rsk, array1<float>& su, array1<float>& sp,
                array2<float>& acoef);
// At sediment set-up, after the hard bottom is read: the hard bottom (elevation) of every tide-gate cell is
// at least the gate's bottom elevation.
void struct_hardzb(array1<float>& hardzb);
// Per active cell, the share of a bed rise's volume that sand fills (bed) and of the water column's volume
// that water fills (water): under rubble mounds both the porosity, the rock taking the rest (struct_dzb
// raises their bed by the change over the porosity); under tide gates and weirs, whose sill holds the bed,
// no sand (bed 0); 1 elsewhere.
void struct_bed_share(array1<float>& bed, array1<float>& water);

// Mean water levels of the neighbours across the faces on a gate or weir cell's bay side and sea side, and
// 0 in wet when any of them is dry (1 otherwise).
struct side_levels {
  float bay = 0.0f;
  float sea = 0.0f;
  float wet = 1.0f;
};
side_levels struct_side_levels(int c, int bayside, int seaside);
// The width through which face k of a gate or weir cell c passes the cell's discharge per unit width: the
// face's own on a Cartesian grid; where the faces on the bay side and on the sea side add up to different
// widths (a telescoping grid), the lesser sum shared among each side's faces by their widths, so that one
// side gives the volume the other receives. Faces on neither side keep their width.
float struct_face_width(int c, int k, int bayside, int seaside);

// True for tide gate i when it opens on the ebb only: it never passes water from its sea side to its bay
// side, not even where the sea rises past the bay within the step it is open.
bool gate_one_way(int i);

// True when the run defines a tide gate, weir, culvert or rubble mound.
bool struct_defined();

// ---- At the end of the set-up ------------------------------------------------------------------------------

// Every structure with the active cells it passes water through: a tide gate's or weir's neighbours
// across its bay and sea sides (and its own cells with method 2, which join the flow), a culvert's two
// ends, a rubble mound's cells; `block` and `card` the block and the single-line card that give its kind,
// for the place of a message. After struct_init; reads the tables and the grid only.
struct structure_cells {
  std::string name;  // "Tide gate 1"
  const char* block;
  const char* card;
  std::vector<int> cells;
};
std::vector<structure_cells> struct_flow_cells();

}  // namespace zefrin
