// The hard bottom: the non-erodible surface under the bed, read once at set-up from a dataset of depths.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "geospatial/geo_def.h"
#include "input/card_places.h"
#include "interpolation/dataset_readers.h"
#include "sediment/sed_card_values.h"
#include "sediment/sed_def.h"
#include "sediment/sed_morph.h"
#include "structures/structures.h"
#include "utilities/diag_lib.h"

namespace zefrin {

namespace {

std::string at_most_100(const std::string& line) { return line.substr(0, 100); }

}  // namespace

void hardbottom_read() {
  sed_def_t& s = sed_def;
  const geo_def_t& g = geo_def;
  using sed_cards_detail::free_text;
  int status = 0;
  dataset_place at = reading_dataset(s.hardfile, s.hardpath);
  in_lib::readscalh5(s.hardfile, s.hardpath, s.hardzb, status);
  if (status != 0)
    diag_lib::diag_print_error("Could not open hardbottom dataset: ", at_most_100("  File: " + s.hardfile),
                               at_most_100("  Path: " + s.hardpath));
  std::vector<int> listed;
  listed.reserve(static_cast<std::size_t>(g.ncells));
  // Cells whose given hard bottom stands above the bed: the first few are named, all are counted.
  constexpr int named_cells = 5;
  int above = 0;
  int frozen = 0;
  for (int i = 1; i <= g.ncells; ++i) {
    if (!(std::abs(s.hardzb(i) + 999.0f) > 1.0e-4f)) continue;
    listed.push_back(i);
    s.hardzb(i) = -s.hardzb(i);  // the dataset holds depths
    at.set_index(g.active2full.allocated() ? g.active2full(i) : i);
    if (s.hardzb(i) > g.zb(i) + 0.001f && ++above <= named_cells)
      diag_lib::diag_print_warning("Specified hard bottom above bed elevation", "  Cell: " + std::to_string(i),
                                   "  Hard bottom depth: " + free_text(-s.hardzb(i)) + " m",
                                   "  Water Depth: " + free_text(-g.zb(i)) + " m", "  Setting bed elevation as hard bottom");
    s.hardzb(i) = std::min(s.hardzb(i), g.zb(i));
    if (s.hardzb(i) >= g.zb(i) - 0.001f) ++frozen;
  }
  // A dataset of elevations (negative under water) read as depths puts the hard bottom above the bed: the
  // bed then cannot move anywhere, which the run would not show. Said once, with the count.
  if (above > 0) {
    std::vector<std::string> lines = {
        "Hard bottom above the bed in " + std::to_string(above) + " of " + std::to_string(listed.size()) +
            " cells with a hard bottom: set to the bed",
        "  Cells whose bed is frozen (hard bottom at the bed, no erosion): " + std::to_string(frozen) + " of " +
            std::to_string(g.ncells),
        "  The hard bottom is a depth below the datum, positive down like the grid's depths",
        at_most_100("  File: " + s.hardfile), at_most_100("  Path: " + s.hardpath)};
    if (above > named_cells) lines.insert(lines.begin() + 1, "  Cells above the bed not named: " + std::to_string(above - named_cells));
    if (!s.hardwhere.empty()) lines.push_back("  " + s.hardwhere);
    diag_lib::diag_print_warning_v(lines);
  }
  s.nhardbot = static_cast<int>(listed.size());
  s.hardbottom = s.nhardbot > 0;
  if (!s.hardbottom) return;
  s.idhardbot.allocate(s.nhardbot);
  s.hardbotzb.allocate(s.nhardbot);
  for (int k = 1; k <= s.nhardbot; ++k) {
    const int i = listed[static_cast<std::size_t>(k - 1)];
    s.idhardbot(k) = i;
    if (s.hardzb(i) < -900.0f)
      diag_lib::diag_print_error("Could not calculate hard bottom ID", "  Cell: " + std::to_string(i),
                                 "  Hard bottom: " + free_text(s.hardzb(i)),
                                 "  A hard bottom lies less than 900 m below the datum (-999 where there is none)",
                                 at_most_100("  File: " + s.hardfile), at_most_100("  Path: " + s.hardpath));
    s.hardbotzb(k) = s.hardzb(i);
  }
}

void hardbottom_init() {
  sed_def_t& s = sed_def;
  s.hardzb.allocate(geo_def.ncellsD);
  s.hardzb = -999.0f;
  s.nhardbot = 0;
  if (s.hardbottom) hardbottom_read();
  struct_hardzb(s.hardzb);
}

}  // namespace zefrin
