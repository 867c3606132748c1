// The explicit flow solver on Cartesian grids: its card pass, derived settings, set-up and per-step
// updates (a fixed step, levels at cell centres and unit discharges on the faces).
#pragma once

#include <algorithm>
#include <cfloat>
#include <cmath>

#include <functional>
#include <string>
#include <utility>

#include "utilities/arrays.h"

namespace zefrin {

class card_file;
struct flux_bnd_type;
struct exp_fluxdir_type;
struct exp_wabc_type;

// Read-only views of the grid and the current level that every per-step routine reads.
struct exp_grid_views {
  view2<const int> c2c;  // neighbours: 1 north, 2 east, 3 south, 4 west
  view1<const float> zb, dx, dy, x, y;
  view1<const float> eta;
  int nc, nd;  // active cells, all cells
};
exp_grid_views exp_grid();

// ---- Set-up, in the order the driver calls them
// The second pass over the control file with the explicit cards; every other line draws a console warning.
void readcardfile_exp();
// The settings that pass starts from, before it reads the file.
void exp_card_defaults();
// One card line of that pass (the line just read from ctl, whose first word is card); false when card is
// not an explicit card.
bool exp_card(card_file& ctl, const std::string& card);
// Stops the run when the explicit road would need a component this build does not run with it yet, or
// would silently ignore an input; warns once each for what it does not write.
void exp_check_available();
// One warning for each common card the explicit solver does not follow (RIEMANN_SOLVER, EXPLICIT_ORDER, an
// ADVECTION_SCHEME other than NONE), saying what it does instead.
void exp_warn_inactive_cards();
void prestart_exp();
void initialize_flow_arrays();
// The start surface of cells 1..nd (both grids): level 0, or the level a warm start read, raised to 0.9 drydep
// above the bed in active cells where it is shallower; eta and etanew alike, and the active cells' wet flags
// (dry at most drydep deep). Ghost copies are the caller's.
void exp_start_surface(int nc, int nd);
void print_status();
void initialize_activityarray();
// Stops the run on boundary strings the explicit road does not apply (cross-shore, nested, tidal-database,
// stage-discharge flux), naming the first.
void exp_check_boundaries();
// The flux strings' sides, boundary faces and unit-discharge series.
void initialize_bc();
// The wave- and wind-adjusted string records ("WABC = ", "noptset = " on the console).
void initialize_wabc();
// What both grids' set-up of the along-string set-up records shares (the WABC switch, its console lines, one
// record per water-level string); make fills one string's record from its cells, listing them when print.
using exp_wabc_builder =
    std::function<void(exp_wabc_type& w, const std::string& label, int n, const array1<int>& cells, bool print)>;
void initialize_wabc_strings(const exp_wabc_builder& make);
// The lists of level-string boundary faces whose discharge is copied from the opposite face.
void initialize_extrapolations_cwr();
// The salinity and sediment-library records with each cell's water volume, the face-flux work arrays and
// the cells the salinity strings set.
void initialize_transport();
// The cells each salinity string sets: a string on the cells of the flux string of its position sets the
// ghost cells across that string's boundary faces, any other string its own cells.
void exp_pair_salinity_strings();
// Rubble mounds (active cells, the base as the bed, start levels, face lists) and culverts (active ends,
// the culvert cell list); stops on a cell that is not active or a porosity not above 0.
void initialize_structures_cwr();

// ---- One step
void exp_timing();
// The levels of the water-level strings in their cells (eta and etanew).
void update_wse_bc();
// One step of the along-string channels of the adjusted strings (after continuity).
void update_wabc();
// The set-up of those strings added to eta and etanew of their cells (the end of update_wse_bc).
void exp_add_wabc_setup();
// A flux string's series per unit width of its boundary faces (d.width set), from its record r.
void exp_flux_series(const flux_bnd_type& r, exp_fluxdir_type& d);
// The flux strings' sides, boundary faces and series on either grid. ghost_face(c, side) is the face of
// cell c on side 1..4 (north, east, south, west) where it borders a ghost there, 0 where it does not; dx
// and dy give the cells' sizes. The side of a string is the one on which most of its cells border a
// ghost (ties: the first of N, E, S, W).
void exp_initialize_flux_strings(const std::function<int(int, int)>& ghost_face, const array1<float>& dx,
                                 const array1<float>& dy);
// One side's rows of the extrapolated faces, over the cells of the single strings, the first tidal string
// and the multiple strings in order: row(c) is (boundary face, donor face) of cell c on that side, a
// boundary face of 0 where it has none. Counted, allocated (count, 2) and filled.
void exp_extrapolation_rows(array2<int>& rows, int& count, const std::function<std::pair<int, int>(int)>& row);
// The copy of one side's rows on either grid: the coefficient scales the donor's discharge where it flows
// into the domain (inflow_positive: positive discharge flows in, at south and west boundaries); outflow
// is copied unchanged.
void exp_extrapolate(int n, const array2<int>& rows, array1<float>& q, array1<float>& u, array1<float>& qnew,
                     bool inflow_positive);
// The unit discharges of the flux strings on their boundary faces (current and new level).
void update_q_bc();
// After the wet/dry limiter: the inflow of the flux strings' faces as update_q_bc set it.
void exp_keep_flux_inflow();
// The continuity's guard of the floor: for every cell the step's continuity took below its floor
// (0.1 drydep; marked -1 in outshare), each face it gives through carries the share of its discharge that
// the water it holds above the floor allows; the continuity then runs again. The floor's clamp thus makes
// no water and a closed basin keeps what it holds.
void exp_share_outflow();
// The marks left where the last continuity pass still found a cell short (the clamp held its floor).
void exp_clear_share_marks();
// The continuity passes that give short cells their share, at most; past them the clamp holds the floor.
inline constexpr int exp_share_passes = 8;
// What the level of a cell over the bed zb may be off by in 4-byte reals: a level below the floor by less
// is the rounding of the floor itself.
inline double exp_level_rounding(float zb) {
  return 4.0 * static_cast<double>(FLT_EPSILON) * std::max(std::fabs(static_cast<double>(zb)), 1.0);
}
// The two above on a grid's own face arrays (x faces, y faces; current and new), which both grids share.
void update_q_bc_on(array1<float>& qx, array1<float>& qy, array1<float>& qxnew, array1<float>& qynew);
void exp_keep_flux_inflow_on(const array1<float>& qx, const array1<float>& qy, array1<float>& qxnew,
                             array1<float>& qynew);
// The copy onto the extrapolated boundary faces of discharge and face velocity.
void update_q_and_u_extrapolations();
void update_uv_from_qxqy();
void exp_cell_velocities();
void derivativeexp();
void diswallexp();
void update_momentum();
void update_wetdry();
void update_wse();
void update_variables();
// The porous continuity of rubble-mound cells (after the continuity loop) and the porous face equation of
// rubble-mound faces (after the face equations).
// Returns whether it took a mound cell below its floor (marked as the continuity marks).
int exp_mound_continuity();
void exp_mound_faces();
// Once an hour of model time (rfclock past 3600 s): the next rain and evaporation record on etanew.
void rain_evap();
// The culvert discharges from the new levels, the water moved between their ends, their levels current.
void update_culverts();
// Salinity: the face discharges summed every step; at the salinity interval the boundary salinities, then
// one conservative update of every computed cell over the whole interval.
void update_salinity();
void update_salinity_bc();
void update_salt_conc();
// The salt the culverts carry, after their water exchange (with salinity on).
void exp_culvert_salt();
// The sediment library: the face discharges summed every step; at the sediment interval sed_exp, then the
// sums and the clock back to 0.
void exp_sediment_library();
// One sediment interval: capacities and factors from the library, the concentration of every class over
// the interval, the bed change of the interval.
void sed_exp();
// For tests: true sends one grain size on the Cartesian grid through the library's routines one after the
// other too (the joined passes' reference); false, the default, through the joined passes. The blocks'
// reset sets it back to false.
void exp_sed_use_routine_road(bool on);
// The grid's tables are set up anew (a run's set-up): the library step's runs of cells are made again.
void exp_sed_tables_changed();
// The sediment library's part of sed_exp before the concentration step (capacities, boundary values,
// adaptation) and after it (bed change, avalanching, slopes, totals, the outflow beds of the level strings).
void sed_exp_front();
void sed_exp_back();
// With the sediment budget kept in this interval (budget on, bed moving): the concentration step adds
// what entered the advanced cells of class k through their faces to the other cells in the interval (kg).
bool exp_sed_budget_kept();
void exp_sed_budget_inflow(int k, double kg);
// The capacity of class k at cell i from a potential capacity: with several classes the class has only
// its share of the mixing layer of cell i to give (and the water carries that share at equilibrium).
float sed_exp_capacity(float potential, int i, int k);
// Capacity and concentration at the cells of the water-level strings and the ghost cells of flux strings.
void zsedbnd_eval_exp();
// The bed of water-level string cells at outflow from their interior neighbour; the ghost beds follow.
void zbndzb_exp();
// The dredging clock: an event (dredge_op) each time the model time since the last reaches the interval.
void exp_dredge_clock();
// The progress line at the end of a step.
void exp_progress_line();
// The water level the output writers read, before write_output(); the ghost levels after it.
void exp_output_levels();
void exp_ghost_levels();

// ---- Pure formulas
// Salinity of a cell whose water volume vol (m^3, updated) gains a (m) over area (m^2): the salt stays.
float exp_rain_dilute_k(float sal, double& vol, float a, float area);
// A culvert's discharge (m^3/s, positive from end 1 to end 2) from the levels at its ends.
float exp_culvert_q(float l1, float l2, float inv, float dia, float fric, float len);
// The new discharge of a rubble-mound face: as exp_face_q_k over the path length len, with the Coriolis
// term cor and the resistance a + b * speed in place of the other forcing and the drag.
float exp_mound_face_q_k(float q, float dt, float grav, float rhow, float hi, float hw, float etai, float etaw,
                         float pi, float pw, float len, float cor, float a, float b, float speed);
// The new level of a cell receiving a (m) of rain less evaporation; evaporation stops at zb + 0.1 drydep.
float exp_rain_level(float etanew, float zb, float a, float drydep);
// Linear interpolation of a series of n points at t with a forward-only interval cursor (1..n-1): the
// first interval extrapolates before the first time, the last value holds past the last time.
float exp_series_at(int n, const float* times, const float* vals, float t, int& cursor);
// The report interval of the progress line in steps (0: no line).
int exp_report_interval(float dt);
// The new unit discharge of one face from its two cells (i on the positive side, w behind it): level term
// (hi + hw)(etai - etaw)/len, atmospheric pressure pi, pw (Pa) over the same length, the other forcing
// terms summed in force, the drag factor dd.
float exp_face_q_k(float q, float dt, float grav, float rhow, float hi, float hw, float etai, float etaw,
                   float pi, float pw, float len, float force, float dd);

}  // namespace zefrin
