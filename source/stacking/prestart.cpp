#include "stacking/prestart.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "boundaries/bnd_apply.h"
#include "boundaries/boundaries.h"
#include "derivatives/der_def.h"
#include "derivatives/der_lib.h"
#include "derivatives/derivatives.h"
#include "dredge/dredge.h"
#include "dredge/dredge_def.h"
#include "flow/flow_def.h"
#include "flow/flow_state.h"
#include "flow_step/flow_eddyvis.h"
#include "flow_step/flow_imp.h"
#include "flow_step/flow_imp_utils.h"
#include "friction/friction.h"
#include "geospatial/geo_def.h"
#include "geospatial/geospatial.h"
#include "input/card_file.h"
#include "input/card_not_found.h"
#include "input/card_pass_def.h"
#include "input/card_values.h"
#include "interpolation/interp_lib.h"
#include "main/zefrin_def.h"
#include "meteorological/meteorological.h"
#include "output/hotstart.h"
#include "output/hotstart_def.h"
#include "output/output.h"
#include "sediment/sed_def.h"
#include "sediment/sed_step.h"
#include "stacking/card_inputs.h"
#include "stacking/setup_tables.h"
#include "stacking/start_water.h"
#include "stacking/zefrin_flow.h"
#include "steering/steering.h"
#include "structures/structures.h"
#include "utilities/diag_lib.h"
#include "utilities/file_helpers.h"
#include "utilities/restart_state.h"
#include "utilities/run_files.h"

namespace zefrin {

namespace {

// Keywords read per pass over the control file; lines a component reads itself do not count.
constexpr int max_keywords = 1000;
constexpr int keyword_width = 37;

bool starts_with(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

// Opens the control file; it must exist (it was checked when the command line was read).
card_file open_control_file() {
  card_file ctl;
  if (!ctl.open(zefrin_def.ctlfile)) diag_lib::diag_print_error(rtrim_blanks(zefrin_def.ctlfile) + " does not exist");
  return ctl;
}

// The cards the command-line scan has read (steering_cards takes each of these spellings; a spelling left
// out here would be reported "not found" although the scan has set it).
constexpr std::array<std::string_view, 48> ignored_cards = {
    "ZEFRIN_VERSION",
    "ZEFRIN-WAVE_SIM_FILE", "ZEFRIN_WAVE_SIM_FILE", "ZEFRINWAVE_SIM_FILE", "WAVE_SIM_FILE",
    "STEERING_INTERVAL", "ZEFRIN-STEERING_INTERVAL",
    "WAVE_WATER_LEVEL", "FLOW-TO-WAVE_WATER_LEVEL", "FLOW_TO_WAVE_WATER_LEVEL", "FLOW-TO-WAVE_WATER_ELEVATION",
    "FLOW_TO_WAVE_WATER_ELEVATION",
    "WAVE_CURRENT_VELOCITY", "FLOW-TO-WAVE_CURRENT_VELOCITY", "FLOW_TO_WAVE_CURRENT_VELOCITY",
    "WAVE_BED_ELEVATION", "FLOW-TO-WAVE_BED_ELEVATION", "FLOW_TO_WAVE_BED_ELEVATION", "WAVE_WATER_DEPTH",
    "FLOW-TO-WAVE_WATER_DEPTH", "FLOW_TO_WAVE_WATER_DEPTH", "FLOW_TO_WAVE_DEPTH",
    "WAVE_EXTRAPOLATION_DISTANCE", "WAVE_TO_FLOW_EXTRAPOLATION_DISTANCE", "WAVE-TO-FLOW_EXTRAPOLATION_DISTANCE",
    "FLOW_EXTRAPOLATION_DISTANCE", "FLOW_TO_WAVE_EXTRAPOLATION_DISTANCE", "FLOW-TO-WAVE_EXTRAPOLATION_DISTANCE",
    "WAVE_RSTRESS_DATASET", "WAVE_HEIGHT_DATASET", "WAVE_PERIOD_DATASET", "WAVE_DIRECTION_DATASET",
    "WAVE_DISS_DATASET",
    "WAVE_BREAKING_SMOOTHING_ITERATIONS", "WAVE_BREAKING_SMOOTHING_ITER", "WAVE_BREAKING_SMOOTH_ITER",
    "WAVE_DISSIPATION_SMOOTHING_ITERATIONS", "WAVE_DISSIPATION_SMOOTHING_ITER", "WAVE_DISSIPATION_SMOOTH_ITER",
    "WAVE_STRESSES_SMOOTHING_ITERATIONS", "WAVE_STRESS_SMOOTHING_ITERATIONS", "WAVE_STRESSES_SMOOTHING_ITER",
    "WAVE_STRESSES_SMOOTH_ITER", "WAVE_STRESS_SMOOTH_ITER",
    "WAVE_PERIOD_SMOOTHING_ITERATIONS", "WAVE_PERIOD_SMOOTHING_ITER", "WAVE_PERIOD_SMOOTH_ITER",
    "TEMPORAL_WAVE_INTERPOLATION",
};

// Start flags; a grid whose active cells are all dry gets water ponding and a second pass.
void first_wet_dry_pass() {
  flow_wetdry(0, structure_wetdry());
  const flow_def_t& f = flow_def;
  int ndry = 0;
  for (int i = 1; i <= geo_def.ncells; ++i) ndry += f.iwet(i) == 0 ? 1 : 0;
  if (ndry == geo_def.ncells) {
    flow_def.ponding = true;
    flow_wetdry(0, structure_wetdry());
  }
}

// Start values of the previous wet flags, the water level, the balance depth, the bed slopes and face bed
// elevations, the gradients and face values of the flow, friction and eddy viscosity.
void start_values() {
  flow_def_t& f = flow_def;
  geo_def_t& g = geo_def;
  const int nd = g.ncellsD;
  for (int i = 1; i <= nd; ++i) f.iwet1(i) = f.iwet(i);
  flow_hold_start(hot_def.icheld);
  for (int i = 1; i <= nd; ++i)
    f.eta(i) = static_cast<float>(f.iwet(i)) * f.p(i) * f.gravinv - static_cast<float>(1 - f.iwet(i)) * 999.0f;
  if (f.watbal)
    for (int i = 1; i <= nd; ++i) f.h0bal(i) = std::max(f.h(i), f.hmin);
  der_lib::der_grad_eval(der_def.gopall, 0, g.zb, g.dzbx, g.dzby);
  interp_lib::interp_scal_cell2face(g.zb, 0, g.zbk, g.dzbx, g.dzby);
  // The wet-cell operator was built before the start wet/dry pass set the flags: rebuild the cells that
  // changed, so that the start gradients (and the first step's eddy viscosity and face values) of a run
  // started from moving water come from the cells that are wet.
  der_update();
  flow_grad_interp();
  // Start fluxes from the start velocities, unless the initial-condition file supplied them.
  if (!hot_def.icflux) flow_convflux();
  fric_eval();
  flow_eddyvis();
}

void run_steps(const std::vector<setup_step>& steps) {
  for (const setup_step& s : steps)
    if (!s.when || s.when()) {
      diag_lib::diag_set_phase("set-up step " + std::string(s.name));
      s.run();
    }
}

}  // namespace

void ignr_cards(card_file&, const std::string& keyword, bool& found) {
  found = false;
  for (std::string_view k : ignored_cards)
    if (keyword == k) found = true;
}

void read_input_version() {
  card_file ctl = open_control_file();
  for (int n = 0; n < max_keywords; ++n) {
    std::string keyword;
    if (list_read(ctl, text_item{keyword, keyword_width}) != io_ok) break;
    if (starts_with(keyword, "ZEFRIN_VERSION")) {
      const diag_lib::where at = ctl.card_place(keyword);
      // The version chooses the layouts of other inputs: one that is not a number would choose them in silence.
      float value = zefrin_def.input_version;
      card_values v(ctl, keyword);
      v.real(value);
      if (value < 0.0f) v.fail("a version number of 0 or more");
      zefrin_def.input_version = value;
      break;
    }
  }
}

void read_control_cards() {
  card_file ctl = open_control_file();
  read_control_cards(ctl);
}

void read_control_cards(card_file& ctl) {
  card_pass_def = card_pass_def_t{};
  card_pass_def.control_file = ctl.name();
  // A later message that names a file a card gave, with no reader's place in force, names that card.
  diag_lib::set_name_locator(card_gave_file);
  int n = 0;
  for (; n < max_keywords; ++n) {
    std::string keyword;  // fresh for every line, so that a line holding only "/" offers nothing
    card_pass_def.lines_read = ctl.line_count();
    const int status = list_read(ctl, text_item{keyword, keyword_width});
    if (status == io_error) {
      // A line whose keyword cannot be read ends the card loop: say so, instead of dropping the rest silently.
      diag_lib::diag_print_warning(
          "Control file line " + std::to_string(ctl.last_line_number()) +
              " cannot be read: the cards from it on are not read",
          "  Line " + std::to_string(ctl.last_line_number()) + ": " + ctl.line(ctl.last_line_number()),
          "  File: " + ctl.name());
    }
    if (status != io_ok) return;
    card_pass_def.lines_read = ctl.last_line_number();
    if (starts_with(keyword, "END_PARAMETERS")) return;
    // The card loop also takes "*" as a comment mark, the block readers do not.
    if (keyword.empty() || is_comment(keyword, "!#*")) continue;
    bool found = false;
    int last_line = ctl.last_line_number();
    // Every message of the card's readers names the card and its line (and a block's card inside it).
    const diag_lib::where at = ctl.card_place(keyword);
    const std::size_t taken_before = card_pass_def.taken.size();
    for (const card_step& reader : card_steps()) {
      reader.cards(ctl, keyword, found);
      if (found) break;
      // A block reader that read lines and then declined leaves the last word it read to the readers
      // after it, and to the report.
      if (ctl.last_line_number() != last_line) {
        last_line = ctl.last_line_number();
        keyword.clear();
        list_read_text(ctl.line(last_line), text_item{keyword, keyword_width});
      }
    }
    card_pass_def.lines_read = std::max(card_pass_def.lines_read, ctl.last_line_number());
    // The card before the cards of its block that its reader noted.
    if (found) note_card_taken(ctl, keyword, last_line, taken_before);
    if (!found) {
      card_pass_def.unclaimed.push_back(last_line);
      report_card_not_found(ctl, keyword, last_line);
    }
  }
  // The keyword limit ends the loop: say so when cards remain, instead of dropping them silently.
  const int stop_line = ctl.next_line_number();
  std::string keyword;
  if (list_read(ctl, text_item{keyword, keyword_width}) == io_ok && !starts_with(keyword, "END_PARAMETERS")) {
    diag_lib::diag_print_warning("Control file has more than " + std::to_string(max_keywords) + " cards:",
                                 "  lines from line " + std::to_string(stop_line) + " of " +
                                     rtrim_blanks(zefrin_def.ctlfile) + " on are not read");
  }
}

void prestart() {
  restart_open();
  read_input_version();

  diag_lib::diag_console_line("Setting Module Defaults");
  run_steps(default_steps());

  std::string folder, base, ext;
  fileparts(zefrin_def.ctlfile, folder, base, ext);
  diag_lib::diag_console_line("Reading ZEFRIN-Flow Card File: " + base + "." + ext);
  read_control_cards();
  // The start mode is known: a continued run's log goes on after the log of the run it continues.
  diag_lib::diag_log_start(!hot_def.coldstart);
  note_card_inputs();
  check_run_cards();

  // The old hot-start output is kept until the hot-start writer replaces it whole, so that a run that
  // fails early does not lose the user's last restart.

  diag_lib::diag_console_line("Reading Grid");
  diag_lib::diag_set_phase("reading the grid");
  geo_read_grid();

  diag_lib::diag_console_line("Initializing Modules");
  run_steps(init_steps());
  run_steps(restart_steps());
  restart_close();

  run_steps(print_steps());
  diag_lib::diag_set_phase("the start state");

  // The wave start-up runs at the start time on the wet and dry cells of the start state, so that its
  // masking and smoothing see the cells every later step sees: on a cold start after the first wet/dry
  // pass; on a restart on the restored flow state, before the rest of the restart initialisation (the
  // restored sediment and friction read the waves).
  if (hot_def.coldstart) {
    // The boundary ramp starts from the initial state set up above.
    bnd_start_values();
    first_wet_dry_pass();
    wave_init();
  } else {
    hot_read();
    hot_clock();
    hot_restore_flow();
    wave_init();
    hot_init();
    flow_update();
    // It settles the ponding of a closed basin as a cold start does; the step of a file then puts back the
    // wet flags its run had.
    first_wet_dry_pass();
  }
  // The structures and water bodies the start's wetting and drying cuts off are named.
  check_start_water();
  start_values();
  // What the set-up computed again from the restored state goes back to what the step of the file left.
  if (!hot_def.coldstart) hot_restore_step_end();
  diag_lib::diag_set_phase("the end of the set-up");
}

void setup_end() {
  // The files read since the card loop (a parent run's, a driver's own cards') are known by now; noting
  // the cards' inputs again takes in those a driver's second card pass has named.
  note_card_inputs();
  take_named_log();
  // Every output the set-up names has been checked against every input: the old results may go.
  out_start();
  if (dredge_def.dredging) dredge_start_logs();
  diag_lib::diag_set_phase("the run after its set-up");
}

}  // namespace zefrin
