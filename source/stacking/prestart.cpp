#include "stacking/prestart.h"

#include <array>
#include <string_view>

#include "input/card_file.h"
#include "geospatial/geospatial.h"
#include "main/zefrin_def.h"
#include "stacking/setup_tables.h"
#include "utilities/diag_lib.h"
#include "utilities/file_helpers.h"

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

bool is_comment(std::string_view keyword) {
  return !keyword.empty() && (keyword[0] == '!' || keyword[0] == '#' || keyword[0] == '*');
}

constexpr std::array<std::string_view, 47> ignored_cards = {
    "ZEFRIN_VERSION",
    "ZEFRIN-WAVE_SIM_FILE", "ZEFRIN_WAVE_SIM_FILE", "ZEFRINWAVE_SIM_FILE", "WAVE_SIM_FILE",
    "STEERING_INTERVAL",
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

void run_steps(const std::vector<setup_step>& steps) {
  for (const setup_step& s : steps)
    if (!s.when || s.when()) s.run();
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
      ctl.backspace();
      float value = zefrin_def.input_version;
      if (list_read(ctl, text_item{keyword, keyword_width}, value) == io_ok) zefrin_def.input_version = value;
      break;
    }
  }
}

void read_control_cards() {
  card_file ctl = open_control_file();
  int n = 0;
  for (; n < max_keywords; ++n) {
    std::string keyword;  // fresh for every line, so that a line holding only "/" offers nothing
    if (list_read(ctl, text_item{keyword, keyword_width}) != io_ok) return;
    if (starts_with(keyword, "END_PARAMETERS")) return;
    if (keyword.empty() || is_comment(keyword)) continue;
    bool found = false;
    for (const card_step& reader : card_steps()) {
      reader.cards(ctl, keyword, found);
      if (found) break;
    }
    if (!found) diag_lib::diag_print_lines({keyword + " not found"});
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
  read_input_version();

  diag_lib::diag_console_line("Setting Module Defaults");
  run_steps(default_steps());

  std::string folder, base, ext;
  fileparts(zefrin_def.ctlfile, folder, base, ext);
  diag_lib::diag_console_line("Reading ZEFRIN-Flow Card File: " + base + "." + ext);
  read_control_cards();

  // The old hot-start output is kept until the hot-start writer replaces it whole, so that a run that
  // fails early does not lose the user's last restart.

  diag_lib::diag_console_line("Reading Grid");
  geo_read_grid();

  diag_lib::diag_console_line("Initializing Modules");
  run_steps(init_steps());

  run_steps(print_steps());
}

}  // namespace zefrin
