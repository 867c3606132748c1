/*
 * Compares the wet/dry state the set-up has reached with the stages the wetting and drying rules
 * pass through, to find cells that are deep enough to be wet but have been dried. Structures are
 * looked at first, with one warning for each that loses cells; then the remaining ponded cells are
 * grouped into connected bodies and reported in a single warning. For both, the same rules are
 * evaluated again as if narrow channels were allowed, which tells which card would keep the cells.
 */
#include "stacking/start_water.h"

#include <algorithm>
#include <string>
#include <vector>

#include "boundaries/bnd_lib.h"
#include "flow/flow_def.h"
#include "flow/flow_state.h"
#include "geospatial/geo_def.h"
#include "input/card_places.h"
#include "main/zefrin_def.h"
#include "structures/structures.h"
#include "utilities/diag_lib.h"
#include "utilities/file_helpers.h"
#include "utilities/fortran_format.h"

namespace zefrin {

namespace {

// Grid-file ids of the cells, runs of consecutive ids joined ("101-110 201"); past `most` runs the rest
// is counted.
std::string id_runs(std::vector<int> cells, int most = 10) {
  // Sorting comes after the conversion, since runs are formed from grid-file ids and neighbouring
  // active numbers need not have neighbouring ids.
  std::vector<int> ids;
  ids.reserve(cells.size());
  for (const int c : cells) ids.push_back(bnd_lib::bnd_cell_id(c));
  std::sort(ids.begin(), ids.end());
  std::string out;
  int runs = 0;
  // For ids 101, 102, 103 and 201, the first pass ends with e at 2 and writes "101-103"; k then
  // moves to 3 and the second writes "201".
  for (std::size_t k = 0; k < ids.size();) {
    std::size_t e = k;
    while (e + 1 < ids.size() && ids[e + 1] == ids[e] + 1) ++e;
    // Tested before a run is written, so the dots appear only when there really is an eleventh
    // run.
    if (runs == most) {
      out += " ...";
      break;
    }
    out += (out.empty() ? "" : " ") + std::to_string(ids[k]) + (e > k ? "-" + std::to_string(ids[e]) : "");
    ++runs;
    k = e + 1;
  }
  return out;
}

bool all_wet(const std::vector<int>& cells, const std::vector<int>& wet) {
  return std::all_of(cells.begin(), cells.end(), [&](int c) { return wet[static_cast<std::size_t>(c)] == 1; });
}

std::string plural(std::size_t n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

}  // namespace

void check_start_water() {
  const flow_def_t& f = flow_def;
  const geo_def_t& g = geo_def;
  if (f.isolscheme != solscheme_implicit) return;
  const int nc = g.ncells;
  // The run's own rules, and what narrow channels allowed would keep; with ponding on nothing ponded goes.
  wet_stages run = flow_wet_stages(f.narrowchan, structure_wetdry());
  // When narrow channels are already allowed the two results are the same, and keeper never
  // suggests that card.
  wet_stages narrow = f.narrowchan ? run : flow_wet_stages(true, structure_wetdry());
  if (f.ponding) {
    run.after_ponds = run.after_channels;
    narrow.after_ponds = narrow.after_channels;
  }
  // Wet by depth alone yet dry in the flow: some later rule, not a lack of water, dried the cell.
  auto taken_out = [&](int c) { return run.by_depth[static_cast<std::size_t>(c)] == 1 && f.iwet(c) == 0; };
  // The card that keeps the cells in the flow: the first that keeps all of them.
  auto keeper = [&](const std::vector<int>& cells, const char* them) -> std::string {
    const std::string t(them);
    // Single cards are tried before the pair, so both are named only when neither alone keeps all
    // the cells.
    if (!f.narrowchan && all_wet(cells, narrow.after_ponds))
      return "  The rules for channels one and two cells wide dry " + t + ": ONE_CELL_WIDE_CHANNELS ON keeps " + t;
    if (!f.ponding && all_wet(cells, run.after_channels))
      return "  No wet path joins " + t + " to an open boundary or a structure: WATER_PONDING ON keeps " + t;
    if (!f.narrowchan && !f.ponding && all_wet(cells, narrow.after_channels))
      return "  The channel rules and the ponding rule dry " + t + ": ONE_CELL_WIDE_CHANNELS ON with WATER_PONDING ON keeps " + t;
    return "  A wet cell with no wet neighbour always dries: no card keeps " + t;
  };
  const std::string depth = "deeper than the drying depth of " + ffmt::num(static_cast<double>(f.hdry)) + " m, dry at the start";

  for (const structure_cells& sc : struct_flow_cells()) {
    std::vector<int> cut;
    // Cells outside 1 to nc are passed over before the stage arrays are indexed.
    for (const int c : sc.cells)
      if (c >= 1 && c <= nc && taken_out(c)) cut.push_back(c);
    if (cut.empty()) continue;
    const diag_lib::where at = card_read_place({sc.block, sc.card});
    diag_lib::diag_print_warning(
        sc.name + " is cut off: the wetting and drying takes " + plural(cut.size(), "cell", "cells") +
            " it passes water through out of the flow",
        "  Cells: " + id_runs(cut) + " (" + depth + ")", keeper(cut, "them"));
  }

  // Water bodies: connected cells the channel rules leave wet and the ponding rule dries.
  std::vector<char> pond(static_cast<std::size_t>(nc) + 1, 0);
  for (int c = 1; c <= nc; ++c)
    pond[static_cast<std::size_t>(c)] = run.after_channels[static_cast<std::size_t>(c)] == 1 && f.iwet(c) == 0 ? 1 : 0;
  std::vector<std::vector<int>> bodies;
  for (int c = 1; c <= nc; ++c) {
    if (pond[static_cast<std::size_t>(c)] == 0) continue;
    std::vector<int> body{c};
    // The flag is cleared as soon as a cell is queued, so a cell reached from two neighbours
    // enters one body once.
    pond[static_cast<std::size_t>(c)] = 0;
    // The body is its own queue and grows while it is read, hence an index, which stays valid when
    // push_back moves the storage.
    for (std::size_t k = 0; k < body.size(); ++k) {
      const int i = body[k];
      for (int j = 1; j <= g.ncface(i); ++j) {
        const int n = g.cell2cell(j, i);
        if (n < 1 || n > nc || pond[static_cast<std::size_t>(n)] == 0) continue;
        pond[static_cast<std::size_t>(n)] = 0;
        body.push_back(n);
      }
    }
    bodies.push_back(std::move(body));
  }
  if (bodies.empty()) return;
  std::size_t cells = 0;
  for (const auto& b : bodies) cells += b.size();
  const bool one = bodies.size() == 1;
  std::vector<std::string> pieces{plural(bodies.size(), "water body", "water bodies") + " (" +
                                      plural(cells, "cell", "cells") + ") " + (one ? "is" : "are") +
                                      " joined to no open boundary or structure through wet cells: the set-up takes " +
                                      (one ? "it" : "them") + " out of the flow",
                                  "  Their cells are " + depth};
  constexpr std::size_t most = 5;
  for (std::size_t k = 0; k < bodies.size() && k < most; ++k) {
    // Every cell of a body is wet after the channel rules, so with ponding off one of the first
    // two answers of keeper applies.
    const std::string keep = keeper(bodies[k], "it");
    pieces.push_back("  Body " + std::to_string(k + 1) + ": " + plural(bodies[k].size(), "cell", "cells") + ": " +
                     id_runs(bodies[k]));
    pieces.push_back("  " + keep);
  }
  // With seven bodies, five are listed and the last line reads "and 2 more bodies" with the sum of
  // their cells.
  if (bodies.size() > most) {
    std::size_t rest = 0;
    for (std::size_t k = most; k < bodies.size(); ++k) rest += bodies[k].size();
    pieces.push_back("  and " + plural(bodies.size() - most, "more body", "more bodies") + " of " +
                     plural(rest, "cell", "cells"));
  }
  pieces.push_back("  File: " + rtrim_blanks(zefrin_def.ctlfile));
  diag_lib::diag_print_warning_v(pieces);
}

}  // namespace zefrin
