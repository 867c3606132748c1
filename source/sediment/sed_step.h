// The sediment component's run: the initialisation, the per-step transport of the total load with the bed
// change it makes, and the routines the step is built of. They work on sed_def and on the flow, grid and
// solver state; none takes arguments unless it says so, and a failure ends the run through the message
// service.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "schemes/comp_lib.h"
#include "utilities/arrays.h"

namespace zefrin {

// ---- Set-up
// Derived constants, the size class, every state array with its start value, the settings chosen
// automatically; needs the grid, flow and friction set-up.
void sed_init();
// Its part of the restart state (utilities/restart_def.h), declared once after the set-up's init steps.
void sed_restart_state();

// ---- The step
// One sediment step of the implicit model, after the flow step of the same time step.
void sed_imp();
// The fields a step computes from its flow before the concentrations, for a state that did not come from
// a step (a restart): hiding, capacity and suspended fractions, mixing coefficients and the total-load
// correction factor. Needs the bed stress of the flow (fric_eval).
void sed_start_fields();
// The previous-time-level copies of the end of a time step (the sediment part of the time loop's copy).
void sed_update_levels();
// A thrown-away step: the bed, the concentrations and the correction factors back to the previous level.
void sed_restore_levels();

// ---- Its parts (each a parallel loop over the active cells unless said)
void hidexpegiazaroff();
void hidexpparker();
void hidexpwu();
void hidexpashidamichiue();
void hidexphayashi();
void sedcapac_vanrijn();
void sedcapac_soulsby();
void sedcapac_watanabe();
void adaptcoef();
// The vertical mixing coefficient epsvk of every class for the formulas other than LUND_KAMO (which sets
// its own): the quasi-3D depth-mean eddy viscosity over the Schmidt number, the same on both solvers' roads.
void sed_mixing_coefficient();
void btklogexp();
void btklogrouse();
// The hiding factor, the potential capacity limited to cap_limit, the adaptation coefficient and the
// total-load correction factor of every active cell in one parallel pass, the same values as those
// routines one after the other; false, with nothing done, for formulas it does not cover (capacities
// other than van Rijn and Soulsby, the bed-slope corrections of Dey and Bailard).
bool sed_cell_terms(float cap_limit);
// The same in two parts, for a caller that runs the pass inside its own parallel region: the plan (whether
// the pass covers the formulas; the lengths of the adaptation methods that need them, in their own loops),
// then the pass, called by every thread of the team (its cells shared among them by static division).
struct sed_cell_plan {
  bool fit = false;
  bool adapt = false;
};
sed_cell_plan sed_cell_terms_plan();
void sed_cell_terms_team(const sed_cell_plan& plan, float cap_limit);
// The same terms of one grain size without waves, in forms rearranged for fewer operations (values equal to
// the routines' up to rounding), for the explicit solver's road: whether they apply (one class, one size, no
// waves on the flow grid; the plan above says whether the formulas fit), the pass for a team, and the pass
// in a parallel region of its own (false, with nothing done, where they do not apply).
bool sed_one_size_terms_fit();
void sed_one_size_terms_team(const sed_cell_plan& plan, float cap_limit);
// The cells a team's thread takes at a time in those terms, pieces of one static division: the explicit
// road's passes after them share their cells in the same pieces, so a thread meets its own cells again.
constexpr int sed_cell_piece = 512;
bool sed_one_size_terms(float cap_limit);
// The same terms of the cells a caller chooses, for one that forms them a stretch at a time inside its own
// parallel region (each just before its first reader): made by each thread once per call (the grain's
// constants), then called for cells first .. first + count - 1, which it takes in blocks of
// sed_one_size_terms_block cells from first. A cell's values are those of the team's pass, whatever stretch
// it is formed in; a block's set-up costs about as much as a few dozen cells, so stretches of whole blocks
// cost least.
constexpr int sed_one_size_terms_block = 64;
class sed_one_size_cells {
 public:
  sed_one_size_cells(const sed_cell_plan& plan, float cap_limit);
  ~sed_one_size_cells();
  sed_one_size_cells(const sed_one_size_cells&) = delete;
  sed_one_size_cells& operator=(const sed_one_size_cells&) = delete;
  void operator()(int first, int count);

 private:
  struct impl;
  std::unique_ptr<impl> impl_;
};
// Hiding and exposure, the slope correction of incipient motion and the potential capacity of the flow,
// routine by routine.
void sed_capacity();
// The sediment strings with inflow series: card strings, then the flow boundary strings whose ORVID group
// holds a series, then the source strings (read and checked only); allocates qsedbnd.
void sedbnd_init();
// Ghost capacities at the inflow faces of every open string, then the inflow series of the sediment
// strings with their two report lines; marks the ghosts of the strings' wet inflow faces (ghostrate).
void sedbnd_eval();
// The inflow of sediment string t at the current time, for both roads: the class rates (sedbnd_rates),
// each spread over the string's inflow faces by their width and handed to set(i, face, ks, c) as the
// concentration c (kg/m^3) of the discharge the face takes in, inflow(i, face) (m^3/s; 0 or less where
// the face takes nothing in, as at a dry cell). Writes the two report lines and returns the calculated
// total, what enters through the faces (kg/s).
using sedbnd_face_inflow = std::function<double(int, int)>;
using sedbnd_face_value = std::function<void(int, int, int, float)>;
double sedbnd_series(int t, const sedbnd_face_inflow& inflow, const sedbnd_face_value& set);
// The inflow rate of each class of sediment string t at the current time and the specified total it
// reports (kg/s), into qsedbnd(t, :); moves the string's interval.
float sedbnd_rates(int t);
// The mass budget of the step just computed (water column, open boundaries, bed) with its report.
void sed_balance();
// Sums of one budget call for one class (entry k) or all classes (entry 0), m^3 of solid sediment, in
// 8-byte reals (a budget of many cells and classes in 4-byte sums loses the small residual it is meant to
// show).
struct sed_balance_sums {
  double storage = 0.0, bedvol = 0.0, erosion = 0.0, deposition = 0.0, efflux = 0.0;
  void add_bed(double v) {
    bedvol += v;
    if (v > 0.0)
      deposition += v;
    else
      erosion += v;
  }
};
// The budget report from the sums of a step, entries 0..nsed: cur the water column's gain, the bed's gain
// and the efflux of the step; net the water column's sediment and (entry 0) the bed against the state the
// first counted step started from. Accumulates the cumulative rows and prints the report.
void sed_balance_report(const std::vector<sed_balance_sums>& cur, const std::vector<sed_balance_sums>& net);
// The concentration equation of class ks into acoef, su, sp (with the capacity limit and dry cells).
void coeffsourcesink_c(comp_lib::coef_function fcoef, int ks);
// Open-boundary faces of class ks (one thread).
void bound_c(int ks);
// The bed-slope term of every class into Sb (and qbk), held where a hard bottom limits what a cell gives
// after the water's exchange with the concentrations exchanged (the bed change's; by default the step's
// current ones).
void bedslope();
void bedslope(const array2<float>& exchanged);
// The bed-load rates qbk of every class alone, as bedslope leaves them, for a step that needs no slope term.
void sed_bedload();
void bedchange();
// The load of every active cell that fell dry in this step (wet at the previous level) into settle, as a
// rate over the step, class by class; 0 elsewhere. The bed change takes it.
void sed_drying_settle();
// Cell i fell dry in this step with a load to settle.
inline bool sed_settles(int i) {
  const sed_def_t& s = sed_def;
  for (int k = 1; k <= s.nsed; ++k)
    if (s.settle(i, k) != 0.0f) return true;
  return false;
}
void check_hardbottom();
void sed_total();
void sed_step_stat();
void sed_concdepthchange();
// Bed elevation and bed change of every open-boundary cell into its ghost cell.
void bndzb();
// The sediment, flow and wave values of active cell i and class ks, console then log.
void print_sedvar(int i, int ks);

}  // namespace zefrin
