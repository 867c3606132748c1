// Defaults, control-file cards with the temperature boundary block, and the settings summary of the
// temperature component.
#include <string>

#include "flow/flow_def.h"
#include "geospatial/geo_def.h"
#include "input/card_blocks.h"
#include "input/card_dataset.h"
#include "input/card_scalar.h"
#include "input/card_values.h"
#include "input/in_lib_items.h"
#include "main/zefrin_def.h"
#include "output/out_def.h"
#include "salinity/scalar_transport.h"
#include "temperature/heat_def.h"
#include "temperature/temperature.h"
#include "utilities/diag_lib.h"

namespace zefrin {

namespace {

constexpr int word_len = 32;
constexpr int name_len = 200;

// x is the setting the card replaces.
float read_celsius(card_file& ctl, float x) {
  int ierr = 0;
  card_scalar(ctl, "c", "c", x, ierr);
  return x;
}

// The series of a file-curve line, on the lines after it: a count, then one time (hours) and one
// temperature per line.
void read_file_curve(card_file& ctl, heat_bnd_type& r) {
  const auto stop = [&](int status) {
    diag_lib::diag_print_error("Could not read the temperature series of a HEAT_FILE_CURVE line",
                               in_lib::where_piece(ctl, status), in_lib::file_piece(ctl));
  };
  int n = 0;
  {
    in_lib::strict_read rd(ctl);
    rd.integer(n);
    rd.finish();
    if (!rd.ok()) stop(rd.status());
  }
  if (n < 1) stop(io_error);
  r.ntimes = n;
  r.times.allocate(n);
  r.vals.allocate(n);
  for (int k = 1; k <= n; ++k) {
    in_lib::strict_read rd(ctl);
    rd.finite(r.times(k)).finite(r.vals(k));
    rd.finish();
    if (!rd.ok()) stop(rd.status());
  }
}

// Lines act on the last temperature string; a file-curve line adds one. At most ten lines, blank lines
// not counted (the lines of a file curve's series are part of its line).
void heat_bnd_block(card_file& ctl) {
  heat_def_t& h = heat_def;
  std::string w;
  const auto last = [&](const std::string& word) -> heat_bnd_type* {
    if (h.nheatstr > 0) return &h.heatstr(h.nheatstr);
    diag_lib::diag_print_warning("Temperature boundary line before any temperature string ignored: " + word,
                                 "  at line " + std::to_string(ctl.last_line_number()) + " of " + ctl.name());
    return nullptr;
  };
  for (int n = 1; n <= scalar_block_lines && read_keyword(ctl, w, word_len); ++n) {
    if (is_comment(w)) continue;
    if (is_card(w, {"HEAT_CURVE", "TEMPERATURE_CURVE"})) {
      std::string file, path;
      card_dataset(ctl, zefrin_def.mpfile, zefrin_def.flowpath, file, path);
      if (heat_bnd_type* r = last(w)) {
        r->curvefile = file;
        r->curvepath = path;
      }
    } else if (is_card(w, {"HEAT_FILE_CURVE", "TEMPERATURE_FILE_CURVE"})) {
      scalar_append(h.heatstr, h.nheatstr);
      read_file_curve(ctl, h.heatstr(h.nheatstr));
    } else if (w == "HEAT_CONSTANT") {
      const float v = read_real(ctl, w);
      if (heat_bnd_type* r = last(w)) r->heatbnd = v;
    } else if (is_card(w, {"HEAT_BOUNDARY_END", "END"})) {
      break;
    } else {
      warn_unknown_block_card(ctl, "HEAT_BOUNDARY_BEGIN", w);
    }
  }
}

}  // namespace

void heat_default() {
  heat_def_t& h = heat_def;
  h.calcheat = false;
  h.nheatstr = 0;
  h.heatstr.deallocate();
  h.heatstrname.deallocate();
  h.maxitheat = 30;
  h.tolheat = 1.0e-5f;
  h.heatic = 10.0f;
  h.iheatic = heatic_constant;
  h.schmidtheat = 1.0f;
}

void heat_cards(card_file& ctl, const std::string& kw, bool& found) {
  heat_def_t& h = heat_def;
  found = true;
  if (kw == "WATER_HEAT") {
    h.heatic = read_celsius(ctl, h.heatic);
    flow_def.wtemp = h.heatic;
  } else if (kw == "HEAT_SCHMIDT_NUMBER") {
    h.schmidtheat = read_real(ctl, kw, h.schmidtheat);
  } else if (kw == "HEAT_OUT_TIMES_LIST") {
    outgrp(grp_temp).itlist = read_int(ctl, kw, outgrp(grp_temp).itlist);
  } else if (is_card(kw, {"CALC_HEAT", "CALC_TEMPERATURE"})) {
    read_switch(ctl, h.calcheat);
    // The switch takes the initial condition back to the constant: a dataset or scatter card before it
    // is dropped, so say so.
    if (h.iheatic != heatic_constant)
      diag_lib::diag_print_warning("Temperature initial condition " +
                                       std::string(h.iheatic == heatic_dataset ? "dataset" : "scatter set") +
                                       " dropped by " + kw,
                                   "  Give the initial-condition card after " + kw);
    h.iheatic = heatic_constant;
  } else if (is_card(kw, {"HEAT_MAX_ITERATIONS", "HEAT_MAX_ITER", "TEMPERATURE_MAX_ITER"})) {
    h.maxitheat = read_int(ctl, kw, h.maxitheat);
  } else if (is_card(kw, {"HEAT_IC_CONSTANT", "HEAT_IC"})) {
    h.heatic = read_celsius(ctl, h.heatic);
    h.iheatic = heatic_constant;
  } else if (is_card(kw, {"HEAT_IC_DATASET", "TEMPERATURE_IC_DATASET"})) {
    card_dataset(ctl, geo_def.grdfile, zefrin_def.flowpath, h.heaticfile, h.heaticpath);
    h.iheatic = heatic_dataset;
  } else if (is_card(kw, {"HEAT_IC_ASCII", "HEAT_IC_SCATTERSET"})) {
    h.heatscatfile = card_input_name(ctl, kw, read_word(ctl, kw, name_len));
    h.iheatic = heatic_scatter;
  } else if (is_card(kw, {"HEAT_CELLSTRING", "TEMPERATURE_CELLSTRING"})) {
    std::string word, name;
    card_values(ctl, kw).word(word, word_len).word(name, name_len, "a cell-string name");
    scalar_add_name(h.heatstrname, name);
  } else if (is_card(kw, {"HEAT_BOUNDARY_BEGIN", "TEMPERATURE_BEGIN"})) {
    heat_bnd_block(ctl);
  } else if (kw == "TEMPERATURE_CALC_INTERVAL") {
    read_real(ctl, kw);  // claimed, not used: the temperature step runs every flow step
  } else {
    found = false;
  }
}

void heat_print() {
  const heat_def_t& h = heat_def;
  scalar_summary t;
  t.on = h.calcheat;
  t.off_line = "Temperature Transfer:      OFF";
  t.on_line = "Temperature Transfer:      ON";
  t.constant_label = "  Initial Water Temperature    ";
  t.iteration_label = "  Temperature Max Iterations:  ";
  t.kind = h.iheatic;
  t.constant = h.heatic;
  t.file = h.heaticfile;
  t.path = h.heaticpath;
  t.scatter = h.heatscatfile;
  t.maxit = h.maxitheat;
  std::vector<std::string> lines = scalar_summary_lines(t);
  if (h.calcheat)
    for (std::string& l : heat_boundary_summary()) lines.push_back(l);
  diag_lib::diag_print_lines(lines);
}

}  // namespace zefrin
