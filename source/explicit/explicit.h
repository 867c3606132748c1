// The explicit flow solver on Cartesian grids: its card pass, derived settings, set-up and per-step
// updates (a fixed step, levels at cell centres and unit discharges on the faces).
#pragma once

#include <string>

#include "utilities/arrays.h"

namespace zefrin {

class card_file;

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
// One card line of that pass (the line just read from ctl, whose first word is card); false when card is
// not an explicit card.
bool exp_card(card_file& ctl, const std::string& card);
// Stops the run when the explicit road would need a component this build does not run with it yet, or
// would silently ignore an input; warns once each for what it does not write.
void exp_check_available();
void prestart_exp();
void initialize_flow_arrays();
void print_status();
void initialize_activityarray();

// ---- One step
void exp_timing();
void update_uv_from_qxqy();
void exp_cell_velocities();
void derivativeexp();
void diswallexp();
void update_momentum();
void update_wetdry();
void update_wse();
void update_variables();
// The progress line at the end of a step.
void exp_progress_line();
// The water level the output writers read, before write_output(); the ghost levels after it.
void exp_output_levels();
void exp_ghost_levels();

// ---- Pure formulas
// The report interval of the progress line in steps (0: no line).
int exp_report_interval(float dt);
// The new unit discharge of one face from its two cells (i on the positive side, w behind it): level term
// (hi + hw)(etai - etaw)/len, atmospheric pressure pi, pw (Pa) over the same length, the other forcing
// terms summed in force, the drag factor dd.
float exp_face_q_k(float q, float dt, float grav, float rhow, float hi, float hw, float etai, float etaw,
                   float pi, float pw, float len, float force, float dd);

}  // namespace zefrin
