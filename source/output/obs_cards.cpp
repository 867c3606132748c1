// Cards and blocks of the observation cells and save points.
#include <algorithm>
#include <array>
#include <string>
#include <string_view>

#include "input/card_blocks.h"
#include "input/card_not_found.h"
#include "input/card_scalar.h"
#include "input/card_values.h"
#include "output/obs.h"
#include "output/obs_def.h"
#include "output/out_def.h"
#include "utilities/diag_lib.h"
#include "utilities/file_helpers.h"
#include "utilities/fortran_format.h"

namespace zefrin {

namespace {

// Turns the cards and blocks for observation cells and save points into the groups of obs_def, and
// raises the two flags in out_def once there is a cell or point to record. obs_cards looks each
// keyword up in two constant tables; the matching row gives the group number, and a block reader
// then takes further lines from the same card file. obs_default has to run before the first card,
// because it replaces obs_def as a whole. Groups count from 1 and the arrays from 0, hence g - 1.
struct obs_group_spec {
  std::initializer_list<std::string_view> open;
  std::string_view end;
  std::string_view interval;
  const char* name;
  std::initializer_list<const char*> vars;
};

// Row order is the group number: the first row is group 1 of obs_def.obsgrp, so moving a row moves
// its cells and interval to another group. The vars become the group's varnames when its block
// opens.
const std::array<obs_group_spec, obs_ngroups>& obs_specs() {
  static const std::array<obs_group_spec, obs_ngroups> specs = {{
      {{"ELEV_OBS_CELLS_BEGIN", "HYDRO_OBS_CELLS_BEGIN", "TIME_SERIES_OBS_CELLS_BEGIN"}, "ELEV_OBS_CELLS_END",
       "TIME_SERIES_INCREMENT", "Time_Series", {"u", "v", "eta", "velpro"}},
      {{"FLOW_OBS_CELLS_BEGIN"}, "FLOW_OBS_CELLS_END", "FLOW_RATE_INCREMENT", "Flow_Rate", {"Qx", "Qy"}},
      {{"Q_TRANS_OBS_CELLS_BEGIN"}, "Q_TRANS_OBS_CELLS_END", "Q_TRANS_RATE_INCREMENT", "Transport",
       {"Csus", "qtx", "qty", "sal", "Csuspro"}},
      {{"BED_OBS_CELLS_BEGIN"}, "BED_OBS_CELLS_END", "BED_COMPOSITION_INCREMENT", "Bed_Composition", {"bed"}},
  }};
  return specs;
}

struct savept_group_spec {
  std::initializer_list<std::string_view> words;
  std::initializer_list<std::string_view> interval;
};

// Rows stand in the same order as the defaults in obs_default, which fill the same saveptgrp
// entries; a row moved in one table alone would file points under another group's name and
// variables.
const std::array<savept_group_spec, savept_ngroups>& savept_specs() {
  static const std::array<savept_group_spec, savept_ngroups> specs = {{
      {{"HYDRO", "FLOW"}, {"HYDRO_OUTPUT_INTERVAL", "FLOW_OUTPUT_INTERVAL"}},
      {{"SEDIMENT", "SED"}, {"SEDIMENT_OUTPUT_INTERVAL"}},
      {{"SALINITY", "SAL", "SALT"}, {"SALINITY_OUTPUT_INTERVAL", "SALT_OUTPUT_INTERVAL"}},
      {{"WAVE", "WAVES"}, {"WAVE_OUTPUT_INTERVAL", "WAVES_OUTPUT_INTERVAL"}},
      {{"MORPH", "MORPHOLOGY"}, {"MORPHOLOGY_OUTPUT_INTERVAL", "MORPH_OUTPUT_INTERVAL"}},
  }};
  return specs;
}

// The cell lines of an observation block: one id per line, first item only, blank lines skipped. A line
// that is no integer ends the block and is consumed (normally the end card); 0 ends it and is offered to
// the card loop again.
void read_obs_cells(card_file& f, int g) {
  obscell_type& grp = obs_def.obsgrp[static_cast<std::size_t>(g - 1)];
  std::vector<int> cells;
  std::string line;
  while (static_cast<int>(cells.size()) < obs_maxcells && f.read_line(line)) {
    if (rtrim_blanks(line).find_first_not_of(" \t") == std::string::npos) continue;
    int id = 0;
    list_reader r(line);
    r >> id;
    if (!r.ok()) break;
    if (id == 0) {
      f.backspace();
      break;
    }
    cells.push_back(id);
  }
  // Both lists start as the ids read from the block. They are assigned, not appended to, so a
  // second block of the same group replaces the first one's cells.
  grp.cells = cells;
  grp.fullids = cells;
  if (!cells.empty()) out_def.obscell_on = true;
}

// Adds a save point to every group its words name; a word naming no group is skipped.
void savept_add(const std::string& name, int cell, float x, float y, const std::array<std::string, 5>& words,
                const std::string& where) {
  for (const std::string& w : words) {
    if (w.empty()) continue;
    for (int g = 1; g <= savept_ngroups; ++g) {
      const auto& spec = savept_specs()[static_cast<std::size_t>(g - 1)];
      if (std::find(spec.words.begin(), spec.words.end(), std::string_view(w)) == spec.words.end()) continue;
      savept_grp_type& grp = obs_def.saveptgrp[static_cast<std::size_t>(g - 1)];
      // The quotes count towards the 37 characters: a 35-character name just fits with both. The
      // point lists grow together, because one index across them describes one point.
      grp.ptname.push_back(("\"" + rtrim_blanks(name) + "\"").substr(0, 37));
      grp.ptcell.push_back(cell);
      grp.ptx.push_back(x);
      grp.pty.push_back(y);
      grp.ptwhere.push_back(where);
      grp.on = true;
      out_def.savept_on = true;
    }
  }
}

// One save point on the card's own line: name, cell id, x, y and up to five group words.
void savept_line(card_file& f) {
  // Text after the first 120 characters is not read; the keyword is still the first item.
  const std::string line = reread_card_line(f).substr(0, 120);
  std::string kw, name;
  int cell = 0;
  float x = 0.0f, y = 0.0f;
  std::array<std::string, 5> words{};
  list_reader r(line);
  r >> text_item{kw, 37};
  if (r.ok()) r >> text_item{name, 37};
  int c = 0;
  if (r.ok()) r >> c;
  if (r.ok()) {
    // The closing 2 here, and the 3 and 4 below, match the places of the items after the keyword,
    // where the name is 1. An item that cannot be read leaves its variable and the later ones at
    // zero.
    cell = static_cast<int>(bounded_item_value(f, kw, "cell", line, c, 2));
    float v = 0.0f;
    r >> v;
    if (r.ok()) x = static_cast<float>(bounded_item_value(f, kw, "x and y", line, v, 3));
    if (r.ok()) r >> v;
    if (r.ok()) y = static_cast<float>(bounded_item_value(f, kw, "x and y", line, v, 4));
  }
  // After a failure above no word is read, and the point then joins no group, since savept_add
  // skips empty words. Words missing at the end of the line stay empty in the same way.
  for (std::string& w : words) {
    if (!r.ok()) break;
    std::string item;
    r >> text_item{item, 37};
    if (r.ok()) w = item;
  }
  if (!r.ok()) {
    // What was read before the first item that could not be read stands.
  }
  savept_add(name, cell, x, y, words, "Card SAVE_POINT, line " + std::to_string(f.last_line_number()) + " of " + f.name());
}

// A "SAVE_POINT_BEGIN" block: at most 10 lines, each with its keyword.
void savept_block(card_file& f) {
  std::string name;
  int cell = 0;
  float x = 0.0f, y = 0.0f;
  std::array<std::string, 5> words{};
  // Taken before the first line of the block, so that the check after the loop concerns unknown
  // words of this block and not those of earlier ones.
  const std::size_t mark = block_words_mark();
  bool placed = false;
  std::string line;
  std::string where = "Card SAVE_POINT_BEGIN, line " + std::to_string(f.last_line_number()) + " of " + f.name();
  for (int n = 0; n < 10 && f.read_line(line); ++n) {
    list_reader r(line);
    std::string kw;
    r >> text_item{kw, 37};
    if (!r.ok()) continue;
    if (kw == "SAVE_POINT_END" || kw == "SAVEPOINT_END" || kw == "END") break;
    if (is_comment(kw)) continue;
    if (kw == "NAME" || kw == "LABEL") {
      std::string v;
      r >> text_item{v, 34};
      if (r.ok()) name = v;
    } else if (kw == "CELL") {
      r >> cell;
    } else if (kw == "COORDINATES") {
      r >> x >> y;
      where = "Card COORDINATES, line " + std::to_string(f.last_line_number()) + " of " + f.name();
      placed = true;
    } else if (kw == "GROUPS") {
      for (std::string& w : words) {
        std::string item;
        r >> text_item{item, 37};
        if (!r.ok()) break;
        w = item;
      }
    } else {
      // An unknown word does not end the block. It is noted as well as shown, because the test
      // after the loop looks for such notes when no COORDINATES came.
      note_block_word_not_found(f, "SAVE_POINT_BEGIN", kw);
      diag_lib::diag_console_line("WARNING: Card " + ffmt::left(kw, 37) + " not found in save point block");
      diag_lib::diag_console_line("  Check input ZEFRIN Card File. Skipping card.");
    }
  }
  // The point is the cell nearest its coordinates: with COORDINATES misspelt it would record (0, 0).
  if (!placed && block_words_since(mark))
    stop_block_lost(f, "Save point block gives no COORDINATES: its point would be taken at (0, 0)", mark);
  savept_add(name, cell, x, y, words, where);
}

}  // namespace

// Save-point groups get their names and variables here, as a point added later sets only the point
// lists and the on flag. Observation groups keep the values of obs_def_t until their block opens.
void obs_default() {
  obs_def = obs_def_t{};
  struct def {
    const char* name;
    std::initializer_list<const char*> vars, units;
    std::initializer_list<int> ncomp;
  };
  // The vars, units and ncomp of a row run in parallel and need equal lengths: the second HYDRO
  // entry, uv, is in m/sec with 2 components.
  static const std::array<def, savept_ngroups> defs = {{
      {"HYDRO", {"eta", "uv", "flux", "totdep"}, {"m", "m/sec", "m^2/sec", "m"}, {1, 2, 2, 1}},
      {"SEDIMENT", {"susp_conc", "trans", "susp_epsv", "susp_beta"}, {"kg/m^3", "kg/m/sec", "m^2/sec", "-"},
       {1, 2, 1, 1}},
      {"SALINITY", {"salt"}, {"ppt"}, {1}},
      {"WAVES", {"height", "period", "hgt-vec", "diss"}, {"m", "sec", "m", "N/m/s"}, {1, 1, 2, 1}},
      {"Morhology", {"depth", "morph"}, {"m", "m"}, {1, 1}},
  }};
  for (int g = 1; g <= savept_ngroups; ++g) {
    const def& d = defs[static_cast<std::size_t>(g - 1)];
    savept_grp_type& grp = obs_def.saveptgrp[static_cast<std::size_t>(g - 1)];
    grp.name = d.name;
    grp.varnames.assign(d.vars.begin(), d.vars.end());
    grp.varunits.assign(d.units.begin(), d.units.end());
    grp.ncomp.assign(d.ncomp.begin(), d.ncomp.end());
  }
}

// found is set first so that every early return reports the card as taken; only a keyword that
// matches neither table nor the save-point cards at the end clears it.
void obs_cards(card_file& f, const std::string& kw, bool& found) {
  found = true;
  for (int g = 1; g <= obs_ngroups; ++g) {
    const obs_group_spec& s = obs_specs()[static_cast<std::size_t>(g - 1)];
    obscell_type& grp = obs_def.obsgrp[static_cast<std::size_t>(g - 1)];
    if (std::find(s.open.begin(), s.open.end(), std::string_view(kw)) != s.open.end()) {
      grp.name = s.name;
      grp.on = true;
      grp.varnames.assign(s.vars.begin(), s.vars.end());
      read_obs_cells(f, g);
      return;
    }
    if (kw == s.end) return;  // an end card outside its block
    // An interval card does not switch its group on; that takes the group's block.
    if (kw == s.interval) {
      card_values(f, kw).real(grp.interval);
      return;
    }
  }
  for (int g = 1; g <= savept_ngroups; ++g) {
    const savept_group_spec& s = savept_specs()[static_cast<std::size_t>(g - 1)];
    if (std::find(s.interval.begin(), s.interval.end(), std::string_view(kw)) != s.interval.end()) {
      int ierr = 0;
      card_scalar(f, "hrs", "sec", obs_def.saveptgrp[static_cast<std::size_t>(g - 1)].interval, ierr);
      return;
    }
  }
  if (kw == "SAVE_POINT_LABEL") {
    card_values(f, kw).word(obs_def.saveptlabel, 100);
  } else if (kw == "SAVE_POINT") {
    savept_line(f);
  } else if (kw == "SAVE_POINT_BEGIN") {
    savept_block(f);
  } else {
    found = false;
  }
}

}  // namespace zefrin
