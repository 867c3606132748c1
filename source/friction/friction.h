// The friction component: bottom and wall friction settings from the control file, the per-cell friction
// fields, their summary, and their evaluation from the current flow and waves.
#pragma once

#include <string>
#include <vector>

namespace zefrin {

class card_file;

// Every setting of fric_def to its default; allocates nothing.
void fric_default();
// Claims the friction cards and reads their values from the card line of ctl.
void fric_cards(card_file& ctl, const std::string& card, bool& found);
// Allocates and fills the per-cell fields (constant or dataset input, ghost cells from their active
// neighbour), the bed-form fields of the dynamic kind and the wave-current coefficient table.
void fric_init();
// Its part of the restart state (utilities/restart_def.h), declared once after the set-up's init steps.
void fric_restart_state();
// The "  Bottom and Wall Friction" section of the settings summary, to the console and the log.
void fric_print();
std::vector<std::string> fric_summary_lines();
// Stops the run: the friction dataset cannot be read.
[[noreturn]] void rough_read_error_msg(const std::string& file, const std::string& path);

// Drag coefficient, Manning's n and roughness length from the input kind, the bed-slope factor, and the
// mean bed stress, effective near-bed speed and friction velocity of every active cell; also the current
// speed uv that the stress law used. Within the outer iterations of a flow step (`manning_everywhere`
// false) Manning's n is converted only in the cells of the flux strings, its only reader there; the step's
// end converts every cell.
void fric_eval(bool manning_everywhere = true);
// Drag coefficient times the effective speed of the chosen wave-current model at one point.
float fric_bed(float h, float cd, float z0, float u, float v, float us, float vs, float Worb, float Worbrep,
               float Wper, float wavedir);

// Bed-form roughness (not called during a run): the grain, dune, megaripple, ripple and transport roughness
// heights of every active cell from the grain sizes, the flow and the waves, and rough as their sum over 30.
void fric_rough_eval();

// The five roughness heights (m) of one location: depth h, grain sizes d50 and d90, current speed U, wave
// orbital velocity Uw, period T and direction phiw, cell area, time step dt (the Soulsby-Whitehouse ripples
// relax over it; their height, length and direction are updated in place).
struct fric_roughness_out {
  float grain = 0.0f, dune = 0.0f, mega = 0.0f, ripple = 0.0f, trans = 0.0f;
};
fric_roughness_out fric_roughness(float h, float d50, float d90, float U, float Uw, float T, float phiw, float area,
                                  float dt, float& ripplehgt, float& ripplelen, float& rippledir);

}  // namespace zefrin
