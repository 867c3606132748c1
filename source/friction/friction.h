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
// The "  Bottom and Wall Friction" section of the settings summary, to the console and the log.
void fric_print();
std::vector<std::string> fric_summary_lines();
// Stops the run: the friction dataset cannot be read.
[[noreturn]] void rough_read_error_msg(const std::string& file, const std::string& path);

// Drag coefficient, Manning's n and roughness length from the input kind, the bed-slope factor, and the
// mean bed stress, effective near-bed speed and friction velocity of every active cell; also the current
// speed uv that the stress law used.
void fric_eval();
// Drag coefficient times the effective speed of the chosen wave-current model at one point.
float fric_bed(float h, float cd, float z0, float u, float v, float us, float vs, float Worb, float Worbrep,
               float Wper, float wavedir);

}  // namespace zefrin
