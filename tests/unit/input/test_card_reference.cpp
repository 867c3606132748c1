// docs/CARDS.md against the cards the program reads. The cards are not taken from a list kept by hand: every
// upper-case word that stands as a string in the sources (and every card the document names) is offered
// to the control file's card readers as the card loop offers it, once in an implicit and once in an
// explicit run, and the words a reader claims are the cards. A card a reader learns without a line in the
// document fails the test, and so does a line for a card no reader knows.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "flow/flow_def.h"
#include "input/card_file.h"
#include "input/card_pass_def.h"
#include "main/zefrin_def.h"
#include "stacking/setup_tables.h"
#include "test_fixture.h"
#include "utilities/diag_lib.h"

namespace zefrin {
namespace {

const std::string source_dir = ZEFRIN_TEST_SOURCE_DIR;
constexpr std::size_t keyword_width = 37;  // the card loop cuts keywords to this width

// Upper-case words standing alone in a string literal of the sources.
std::set<std::string> source_words() {
  std::set<std::string> words;
  const std::regex literal("\"([A-Z0-9][A-Z0-9_\\-]*[A-Z][A-Z0-9_\\-]*)\"");
  for (const auto& e : std::filesystem::recursive_directory_iterator(source_dir + "/source")) {
    const std::string ext = e.path().extension().string();
    if (ext != ".cpp" && ext != ".h") continue;
    const std::string text = test_read(e.path());
    for (auto it = std::sregex_iterator(text.begin(), text.end(), literal); it != std::sregex_iterator(); ++it)
      words.insert((*it)[1].str());
  }
  return words;
}

// The cards of the document: the backquoted names in the first column of every table whose first header
// cell is "Card" (tables of block words start with "Word" and are not control-file cards).
std::set<std::string> documented_cards(std::vector<std::string>& twice) {
  std::set<std::string> cards;
  std::ifstream in(source_dir + "/docs/CARDS.md");
  std::string line;
  bool in_cards = false;
  const std::regex name("`([^`]+)`");
  while (std::getline(in, line)) {
    if (line.rfind("|", 0) != 0) {
      in_cards = false;
      continue;
    }
    std::string first = line.substr(1, line.find('|', 1) - 1);
    first.erase(0, first.find_first_not_of(' '));
    first.erase(first.find_last_not_of(' ') + 1);
    if (first == "Card") {
      in_cards = true;
      continue;
    }
    if (!in_cards || first.rfind("---", 0) == 0) continue;
    for (auto it = std::sregex_iterator(first.begin(), first.end(), name); it != std::sregex_iterator(); ++it)
      if (!cards.insert((*it)[1].str()).second) twice.push_back((*it)[1].str());
  }
  return cards;
}

// The card step whose reader claims the word as the first word of a control-file line ("" when none does):
// it says found, stops the run on the values that follow (which only a reader of the card reads), or
// reads lines past the card's own (a block).
std::string claimed_by(const std::string& word, bool explicit_run) {
  test_reset_keeping_log();
  zefrin_def.ctlfile = "cards.zfcards";
  for (const setup_step& s : default_steps())
    if (s.when == nullptr || s.when()) s.run();
  if (explicit_run) flow_def.isolscheme = solscheme_explicit;
  card_file ctl = card_file::from_text("cards.zfcards", word + " 1 1 1\nEND_PARAMETERS\n");
  std::string keyword;
  list_read(ctl, text_item{keyword, static_cast<int>(keyword_width)});
  for (const card_step& reader : card_steps()) {
    bool found = false;
    try {
      reader.cards(ctl, keyword, found);
    } catch (const std::exception&) {
      return reader.name;
    }
    if (found || ctl.last_line_number() > 1) return reader.name;
  }
  return {};
}


// One row of a card table: its names and the cells of Values, Unit, Default and Range.
struct doc_row {
  std::string card;  // the first name
  std::string values, unit, deflt, range;
  int line = 0;
};

std::string test_trim(std::string s) {
  s.erase(0, s.find_first_not_of(' '));
  s.erase(s.find_last_not_of(' ') + 1);
  return s;
}

std::vector<doc_row> documented_rows() {
  std::vector<doc_row> rows;
  std::ifstream in(source_dir + "/docs/CARDS.md");
  std::string line;
  bool in_cards = false;
  int n = 0;
  while (std::getline(in, line)) {
    ++n;
    if (line.rfind("|", 0) != 0) {
      in_cards = false;
      continue;
    }
    std::vector<std::string> cells;
    std::size_t at = 1;
    for (std::size_t bar; (bar = line.find('|', at)) != std::string::npos; at = bar + 1)
      cells.push_back(test_trim(line.substr(at, bar - at)));
    if (cells.empty()) continue;
    if (cells[0] == "Card") {
      in_cards = true;
      continue;
    }
    if (!in_cards || cells[0].rfind("---", 0) == 0 || cells.size() < 6) continue;
    const std::size_t q = cells[0].find('`'), e = cells[0].find('`', q + 1);
    if (q == std::string::npos || e == std::string::npos) continue;
    rows.push_back({cells[0].substr(q + 1, e - q - 1), cells[1], cells[2], cells[3], cells[4], n});
  }
  return rows;
}

// What the first value reader took when the word with value is the card line (nothing when no reader
// claims the word on the road), and whether the card stopped the run.
struct offer_result {
  bool claimed = false;
  bool stopped = false;
  card_value_taken taken;
};

offer_result offer(const std::string& card, const std::string& value, bool explicit_run) {
  test_reset_keeping_log();
  zefrin_def.ctlfile = "cards.zfcards";
  for (const setup_step& s : default_steps())
    if (s.when == nullptr || s.when()) s.run();
  if (explicit_run) flow_def.isolscheme = solscheme_explicit;
  card_file ctl = card_file::from_text("cards.zfcards", card + " " + value + "\nEND_PARAMETERS\n");
  std::string keyword;
  list_read(ctl, text_item{keyword, static_cast<int>(keyword_width)});
  offer_result r;
  for (const card_step& reader : card_steps()) {
    bool found = false;
    card_pass_def.first_value = {};
    try {
      reader.cards(ctl, keyword, found);
    } catch (const std::exception&) {
      r.stopped = true;
    }
    if (found || r.stopped || ctl.last_line_number() > 1) {
      r.claimed = true;
      r.taken = card_pass_def.first_value;
      return r;
    }
  }
  return r;
}

// The leading number of a Default cell ("0.5", "1e-8", "-1.0", "0 (none)", "10, 5"); none for words.
std::optional<double> leading_number(const std::string& cell) {
  static const std::regex number("^(-?[0-9]+(\\.[0-9]*)?([eE][-+]?[0-9]+)?)( .*|,.*)?$");
  std::smatch m;
  if (!std::regex_match(cell, m, number)) return std::nullopt;
  return std::stod(m[1].str());
}

// A Range cell of plain bounds: "A to B", "above A", "A or more", "at least A", "at most B", "below B",
// joined by ", ", with "(cut to it)" or "(raised to ...)" when a value outside is moved inside instead of
// stopping the run. Any other wording is not machine-checked.
struct doc_range {
  double lo = -HUGE_VAL, hi = HUGE_VAL;
  bool lo_open = false, hi_open = false;
  bool moved = false;  // cut or raised into the range
};

std::optional<doc_range> parse_range(std::string cell) {
  doc_range r;
  static const std::regex note(" \\((cut to it|raised to [^)]*)\\)$");
  std::smatch m;
  if (std::regex_search(cell, m, note)) {
    r.moved = true;
    cell = cell.substr(0, static_cast<std::size_t>(m.position(0)));
  }
  const std::string num = "(-?[0-9]+(?:\\.[0-9]*)?(?:[eE][-+]?[0-9]+)?)";
  const std::regex to("^" + num + " to " + num + "$"), above("^above " + num + "$"),
      more("^(?:at least " + num + "|" + num + " or more)$"), most("^at most " + num + "$"),
      below("^below " + num + "$");
  std::size_t start = 0;
  bool any = false;
  while (start <= cell.size()) {
    std::size_t comma = cell.find(", ", start);
    const std::string term = cell.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    if (std::regex_match(term, m, to)) {
      r.lo = std::stod(m[1].str());
      r.hi = std::stod(m[2].str());
    } else if (std::regex_match(term, m, above)) {
      r.lo = std::stod(m[1].str());
      r.lo_open = true;
    } else if (std::regex_match(term, m, more)) {
      r.lo = std::stod(m[1].matched ? m[1].str() : m[2].str());
    } else if (std::regex_match(term, m, most)) {
      r.hi = std::stod(m[1].str());
    } else if (std::regex_match(term, m, below)) {
      r.hi = std::stod(m[1].str());
      r.hi_open = true;
    } else {
      return std::nullopt;
    }
    any = true;
    if (comma == std::string::npos) break;
    start = comma + 2;
  }
  if (!any) return std::nullopt;
  return r;
}

std::string test_number_text(double x, bool integer) {
  if (integer) return std::to_string(static_cast<long long>(std::llround(x)));
  std::ostringstream s;
  s.precision(9);
  s << x;
  return s.str();
}

class test_card_reference : public test_in_folder {
 protected:
  test_card_reference() : test_in_folder("card_reference_") {}
};

TEST_F(test_card_reference, every_card_the_readers_know_has_its_line_and_no_other) {
  std::vector<std::string> twice;
  const std::set<std::string> documented = documented_cards(twice);
  ASSERT_GT(documented.size(), 100u) << "docs/CARDS.md not found or without card tables";
  EXPECT_TRUE(twice.empty()) << "named twice in docs/CARDS.md: " << ::testing::PrintToString(twice);

  std::set<std::string> candidates = source_words();
  candidates.insert(documented.begin(), documented.end());
  // The readers talk on the console; only their verdict matters here.
  testing::internal::CaptureStdout();
  std::map<std::string, std::string> known;  // card, the step that reads it
  for (const std::string& w : candidates) {
    std::string step = claimed_by(w, false);
    if (step.empty()) step = claimed_by(w, true);
    if (!step.empty()) known.emplace(w.substr(0, keyword_width), step);
  }
  testing::internal::GetCapturedStdout();

  std::set<std::string> documented_cut;  // as the card loop sees them
  for (const std::string& d : documented) documented_cut.insert(d.substr(0, keyword_width));
  std::vector<std::string> undocumented, unknown;
  for (const auto& [k, step] : known)
    if (!documented_cut.count(k)) undocumented.push_back(k + " (" + step + ")");
  for (const std::string& d : documented)
    if (!known.count(d.substr(0, keyword_width))) unknown.push_back(d);
  auto joined = [](const std::vector<std::string>& v) {
    std::string s;
    for (const std::string& x : v) s += "\n  " + x;
    return s;
  };
  EXPECT_TRUE(undocumented.empty()) << undocumented.size() << " cards without a line in docs/CARDS.md (and the"
                                    << " card step that reads them):" << joined(undocumented);
  EXPECT_TRUE(unknown.empty()) << unknown.size() << " cards of docs/CARDS.md that no reader knows:" << joined(unknown);
}


// Each row's unit, default and range against what its reader does: the unit a bare number is taken in and
// the value the card's target holds after the default steps (the first value the reader takes), and the
// bounds, by offering values just outside and on them.
TEST_F(test_card_reference, every_row_gives_the_unit_default_and_range_its_reader_takes) {
  const std::vector<doc_row> rows = documented_rows();
  ASSERT_GT(rows.size(), 100u);
  testing::internal::CaptureStdout();
  std::vector<std::string> wrong;
  int ranges_checked = 0, defaults_checked = 0, units_checked = 0;
  for (const doc_row& row : rows) {
    bool explicit_run = false;
    offer_result r = offer(row.card, "1", false);
    if (!r.claimed) {
      explicit_run = true;
      r = offer(row.card, "1", true);
    }
    if (!r.claimed) continue;  // the other test reports it
    const std::string where = row.card + " (line " + std::to_string(row.line) + "): ";
    // Unit: "—" for a card whose number takes no unit name.
    const std::string unit = r.taken.taken ? r.taken.units : std::string();
    const std::string doc_unit = row.unit == "—" ? std::string() : row.unit;
    ++units_checked;
    if (unit != doc_unit)
      wrong.push_back(where + "unit \"" + row.unit + "\", the reader takes \"" + (unit.empty() ? "—" : unit) + "\"");
    // Default: a number, or a switch's ON/OFF.
    const std::string d = row.deflt;
    if (const auto x = leading_number(d); x && r.taken.taken && !r.taken.is_switch) {
      ++defaults_checked;
      if (!(std::fabs(*x - r.taken.before) <= std::max(1.0e-9, 1.0e-6 * std::fabs(*x))))
        wrong.push_back(where + "default " + d + ", the reader's target holds " + test_number_text(r.taken.before, false));
    } else if (x && !r.taken.taken) {
      wrong.push_back(where + "default " + d + ", but the reader takes no number");
    }
    std::string dl = d;
    std::transform(dl.begin(), dl.end(), dl.begin(), ::tolower);
    const bool on = dl == "on" || dl == "true", off = dl == "off" || dl == "false";
    if ((on || off) && r.taken.taken && r.taken.is_switch) {
      ++defaults_checked;
      if ((r.taken.before != 0.0) != on) wrong.push_back(where + "default " + d + ", the reader's switch is the other");
    }
    // Range.
    const auto range = parse_range(row.range);
    if (!range) continue;
    ++ranges_checked;
    const bool integer = row.values.find("integer") != std::string::npos;
    const double step = integer ? 1.0 : 0.01;
    auto stops = [&](double v) { return offer(row.card, test_number_text(v, integer), explicit_run).stopped; };
    auto expect = [&](double v, bool stop, const char* what) {
      if (stops(v) != stop)
        wrong.push_back(where + "range " + row.range + ": " + test_number_text(v, integer) + " " +
                        (stop ? "does not stop the run" : "stops the run") + " (" + what + ")");
    };
    const bool outside_stops = !range->moved;
    if (std::isfinite(range->lo)) {
      const double edge = range->lo;
      expect(range->lo_open ? edge : edge - step * std::max(1.0, std::fabs(edge)), outside_stops, "below");
      expect(range->lo_open ? edge + step * std::max(1.0, std::fabs(edge)) : edge, false, "lowest");
    }
    if (std::isfinite(range->hi)) {
      const double edge = range->hi;
      expect(range->hi_open ? edge : edge + step * std::max(1.0, std::fabs(edge)), outside_stops, "above");
      expect(range->hi_open ? edge - step * std::max(1.0, std::fabs(edge)) : edge, false, "highest");
    }
  }
  testing::internal::GetCapturedStdout();
  std::string list;
  for (const std::string& w : wrong) list += "\n  " + w;
  EXPECT_TRUE(wrong.empty()) << wrong.size() << " rows of docs/CARDS.md that their readers contradict:" << list;
  // The checks reach most rows: a change of the table's layout that hid them would pass in silence.
  EXPECT_GT(units_checked, 400);
  EXPECT_GT(defaults_checked, 100);
  EXPECT_GT(ranges_checked, 20);
}

}  // namespace
}  // namespace zefrin
