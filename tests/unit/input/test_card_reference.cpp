// docs/CARDS.md against the cards the program reads. The cards are not taken from a list kept by hand: every
// upper-case word that stands as a string in the sources (and every card the document names) is offered
// to the control file's card readers as the card loop offers it, once in an implicit and once in an
// explicit run, and the words a reader claims are the cards. A card a reader learns without a line in the
// document fails the test, and so does a line for a card no reader knows. Each row's unit, default and
// range are checked against what its reader does: the value readers note the first value a card takes
// (card_pass_def.first_value), and values on and beyond a row's bounds are offered to see which stop the run.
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

#include "explicit/explicit.h"
#include "explicit/setup/exp_cards.h"
#include "flow/flow_def.h"
#include "input/card_bounds.h"
#include "input/card_file.h"
#include "input/card_not_found.h"
#include "input/card_pass_def.h"
#include "main/zefrin_def.h"
#include "meteorological/met_def.h"
#include "stacking/prestart.h"
#include "stacking/setup_tables.h"
#include "steering/steering_settings.h"
#include "test_fixture.h"
#include "utilities/diag_lib.h"
#include "utilities/file_helpers.h"
#include "utilities/run_files_def.h"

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
std::vector<std::string> selects_blended;  // cards after which the met format is Blended Sea Winds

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
    if (found || ctl.last_line_number() > 1) {
      if (met_def.windformat == windfmt_blended) selects_blended.push_back(word);
      return reader.name;
    }
  }
  return {};
}


// One row of a card table: its names and the cells of Values, Unit, Default and Range.
struct doc_row {
  std::string card;  // the first name
  std::vector<std::string> names;  // every name, the first one first
  std::string values, unit, deflt, range;
  int line = 0;
};

std::string test_trim(std::string s) {
  s.erase(0, s.find_first_not_of(' '));
  s.erase(s.find_last_not_of(' ') + 1);
  return s;
}

std::vector<std::string> names_of(const std::string& first_cell) {
  std::vector<std::string> names;
  const std::regex name("`([^`]+)`");
  for (auto it = std::sregex_iterator(first_cell.begin(), first_cell.end(), name); it != std::sregex_iterator(); ++it)
    names.push_back((*it)[1].str());
  return names;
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
    rows.push_back({cells[0].substr(q + 1, e - q - 1), names_of(cells[0]), cells[1], cells[2], cells[3], cells[4], n});
  }
  return rows;
}

// What the reader of a card did with one card line: the step that took it ("" when none does on the road),
// whether it stopped the run, and the first value it took (card_pass_def.first_value). The card loop's
// steps are offered the line first; the steering cards, which the card loop passes over because the
// command-line scan has read them, go to the steering reader (and "ZEFRIN_VERSION" to the version scan);
// the explicit solver's own cards on the explicit road go to its pass, which is where they act.
struct offer_result {
  std::string step;
  bool stopped = false;
  card_value_taken taken;
};

// The control file the cards are offered from; the test of the names places it in a folder of its own.
std::string control_file = "cards.zfcards";

void test_start_road(bool explicit_run) {
  test_reset_keeping_log();
  zefrin_def.ctlfile = control_file;
  for (const setup_step& s : default_steps())
    if (s.when == nullptr || s.when()) s.run();
  zefrin_def.flowpath = filepath(control_file);
  if (explicit_run) flow_def.isolscheme = solscheme_explicit;
  card_pass_def.first_value = {};
  card_pass_def.items_seen.clear();
}

card_file test_card_line(const std::string& text, std::string& keyword, int width) {
  card_file ctl = card_file::from_text(control_file, text);
  keyword.clear();
  list_read(ctl, text_item{keyword, width});
  return ctl;
}

// Runs one reader on the card line; true when it stopped the run.
template <class Reader>
bool test_stops(Reader reader) {
  try {
    reader();
  } catch (const std::exception&) {
    return true;
  }
  return false;
}

offer_result offer(const std::string& card, const std::string& value, bool explicit_run) {
  const std::string text = card + " " + value + "\nEND_PARAMETERS\n";
  offer_result r;
  test_start_road(explicit_run);
  std::string keyword;
  card_file ctl = test_card_line(text, keyword, static_cast<int>(keyword_width));
  for (const card_step& reader : card_steps()) {
    bool found = false;
    card_pass_def.first_value = {};
    r.stopped = test_stops([&] { reader.cards(ctl, keyword, found); });
    if (found || r.stopped || ctl.last_line_number() > 1) {
      r.step = reader.name;
      r.taken = card_pass_def.first_value;
      break;
    }
  }
  if (r.step == "IGNR_CARDS") {
    test_start_road(explicit_run);
    steering_default();
    ctl = test_card_line(text, keyword, static_cast<int>(keyword_width));
    r.stopped = test_stops([&] { steering_cards(ctl, keyword); });
    if (keyword == "ZEFRIN_VERSION") {
      std::ofstream(control_file) << text;
      r.stopped = test_stops([] { read_input_version(); });
    }
    r.taken = card_pass_def.first_value;
  }
  constexpr int exp_width = 30;  // the explicit pass cuts its card names to this width
  if (explicit_run && is_exp_card(std::string_view(card).substr(0, exp_width))) {
    test_start_road(explicit_run);
    exp_card_defaults();
    ctl = test_card_line(text, keyword, exp_width);
    const bool stopped = test_stops([&] { exp_card(ctl, keyword); });
    if (stopped || card_pass_def.first_value.taken) {
      r.step = "the explicit pass";
      r.stopped = stopped;
      r.taken = card_pass_def.first_value;
    }
  }
  return r;
}

// The word a card of words keeps when it is offered one it does not take: its warning says "kept WORD"
// (empty when the card warns otherwise, or takes a number).
std::string kept_word(const std::string& card, bool explicit_run) {
  test_take_log();
  offer(card, "NOT_A_WORD_OF_ANY_CARD", explicit_run);
  const std::string log = test_take_log();
  static const std::regex kept("NOT_A_WORD_OF_ANY_CARD is not [^,]*, kept ([^,]+), line");
  std::smatch m;
  return std::regex_search(log, m, kept) ? m[1].str() : std::string();
}

// The leading number of a Default cell ("0.5", "1e-8", "-1.0", "0 (none)", "10, 5"); none for words.
std::optional<double> leading_number(const std::string& cell) {
  static const std::regex number("^(-?[0-9]+(\\.[0-9]*)?([eE][-+]?[0-9]+)?)( .*|,.*)?$");
  std::smatch m;
  if (!std::regex_match(cell, m, number)) return std::nullopt;
  return std::stod(m[1].str());
}

// A row whose values are one number (with or without a unit name), as opposed to counts, lists and words.
bool single_number(const std::string& values) {
  static const std::regex one(
      "^(an? )?(number|integer|real|list number)( \\[unit\\])?( \\(.*\\)|, .*)?$|^length with optional unit.*$");
  return std::regex_match(values, one) && values.find("then") == std::string::npos;
}

// A Range cell of plain bounds: "A to B", "above A", "A or more", "at least A", "at most B", "below B",
// joined by ", ", after an optional single value taken as well ("0, or 1 or more"). A term followed by "(cut to it)" or "(raised to ...)" moves a value beyond its bound onto
// it instead of stopping the run. Other wordings name bounds that depend on other cards or on the grid; they
// are listed in unchecked_ranges below.
struct doc_range {
  double lo = -HUGE_VAL, hi = HUGE_VAL;
  bool lo_open = false, hi_open = false;
  bool lo_moved = false, hi_moved = false;  // a value beyond the bound is moved onto it
  std::optional<double> also;               // a single value below the range that is taken as well
};

std::optional<doc_range> parse_range(const std::string& cell) {
  doc_range r;
  const std::string num = "(-?[0-9]+(?:\\.[0-9]*)?(?:[eE][-+]?[0-9]+)?)";
  const std::regex note("^(.*) \\((cut to it|raised to [^)]*)\\)$"), to("^" + num + " to " + num + "$"),
      above("^above " + num + "$"), more("^(?:at least " + num + "|" + num + " or more)$"),
      most("^at most " + num + "$"), below("^below " + num + "$");
  std::smatch m;
  std::size_t start = 0;
  const std::regex single("^" + num + ", or (.*)$");
  if (std::regex_match(cell, m, single)) {
    r.also = std::stod(m[1].str());
    start = static_cast<std::size_t>(m.position(2));
  }
  while (start <= cell.size()) {
    const std::size_t comma = cell.find(", ", start);
    std::string term = cell.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    bool moved = false;
    if (std::regex_match(term, m, note)) {
      moved = true;
      term = m[1].str();
    }
    if (std::regex_match(term, m, to)) {
      r.lo = std::stod(m[1].str());
      r.hi = std::stod(m[2].str());
      r.lo_moved = r.hi_moved = moved;
    } else if (std::regex_match(term, m, above)) {
      r.lo = std::stod(m[1].str());
      r.lo_open = true;
      r.lo_moved = moved;
    } else if (std::regex_match(term, m, more)) {
      r.lo = std::stod(m[1].matched ? m[1].str() : m[2].str());
      r.lo_moved = moved;
    } else if (std::regex_match(term, m, most)) {
      r.hi = std::stod(m[1].str());
      r.hi_moved = moved;
    } else if (std::regex_match(term, m, below)) {
      r.hi = std::stod(m[1].str());
      r.hi_open = true;
      r.hi_moved = moved;
    } else {
      return std::nullopt;
    }
    if (comma == std::string::npos) break;
    start = comma + 2;
  }
  return r;
}

// Range cells the card test cannot check from one card line, and why. A new wording outside this list fails
// the test, so that every range is either checked or listed here.
const std::map<std::string, std::string> unchecked_ranges = {
    {"active cells", "the cells of a block are checked against the grid"},
    {"rows with increment above 0 and end not before start (others stop)", "rows of a list"},
    {"percentiles 5, 10, 16, 20, 30, 35, 40, 50, 65, 75, 84, 90, 95", "a dataset card named by its percentile"},
    {"a path ending in a percentile of the list above", "a dataset path"},
};

std::string test_number_text(double x, bool integer) {
  if (integer) return std::to_string(static_cast<long long>(std::llround(x)));
  std::ostringstream s;
  s.precision(9);
  s << x;
  return s.str();
}

bool same_taking(const offer_result& a, const offer_result& b) {
  return a.step == b.step && a.taken.taken == b.taken.taken && a.taken.is_switch == b.taken.is_switch &&
         a.taken.units == b.taken.units && (a.taken.before == b.taken.before || (std::isnan(a.taken.before) && std::isnan(b.taken.before)));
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
  // README.md: no card selects the Blended Sea Winds files, whose reader no run reaches.
  EXPECT_TRUE(selects_blended.empty()) << joined(selects_blended);
}

// Each row's unit, default and range against what its reader does: the unit a bare number is taken in, the
// value the card's target holds after the default steps (the first value the reader takes), and the bounds:
// every card of one number has its row of the bounds table, the Range column is that row's text, and values
// just outside its bounds stop the run (or warn at the card, where the bound moves them onto it) while
// values on them are taken ("any": 0, -1 and 1000000 are all taken). Every name of a row must be read as its
// first one is.
TEST_F(test_card_reference, every_row_gives_the_unit_default_and_range_its_reader_takes) {
  const std::vector<doc_row> rows = documented_rows();
  ASSERT_GT(rows.size(), 100u);
  testing::internal::CaptureStdout();
  std::vector<std::string> wrong;
  int ranges_checked = 0, defaults_checked = 0, units_checked = 0;
  for (const doc_row& row : rows) {
    bool explicit_run = is_exp_card(std::string_view(row.card).substr(0, 30));
    offer_result r = offer(row.card, "1", explicit_run);
    if (r.step.empty() && !explicit_run) {
      explicit_run = true;
      r = offer(row.card, "1", true);
    }
    if (r.step.empty()) continue;  // the other test reports it
    const std::string where = row.card + " (line " + std::to_string(row.line) + "): ";
    for (std::size_t k = 1; k < row.names.size(); ++k) {
      const offer_result other = offer(row.names[k], "1", explicit_run);
      if (!same_taking(other, r))
        wrong.push_back(where + row.names[k] + " is not read as " + row.card + " is (" +
                        (other.step.empty() ? "no reader takes it" : "read by " + other.step) + ")");
    }
    const bool single = single_number(row.values);
    const bool number = r.taken.taken && !r.taken.is_switch;
    // Unit: "—" for a card whose number takes no unit name; unit names are compared in any case, as the
    // unit conversion reads them.
    auto lower = [](std::string u) {
      std::transform(u.begin(), u.end(), u.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
      return u;
    };
    const std::string unit = lower(r.taken.taken ? r.taken.units : std::string());
    const std::string doc_unit = row.unit == "—" ? std::string() : lower(row.unit);
    ++units_checked;
    if (unit != doc_unit)
      wrong.push_back(where + "unit \"" + row.unit + "\", the reader takes \"" + (unit.empty() ? "—" : unit) + "\"");
    // Default: a number, or a switch's ON or OFF.
    const std::string& d = row.deflt;
    const std::optional<double> x = leading_number(d);
    if (number && x) {
      ++defaults_checked;
      if (!(std::fabs(*x - r.taken.before) <= std::max(1.0e-9, 1.0e-6 * std::fabs(*x))))
        wrong.push_back(where + "default " + d + ", the reader's target holds " + test_number_text(r.taken.before, false));
    } else if (number && single && d == "—") {
      wrong.push_back(where + "default —, the reader's target holds " + test_number_text(r.taken.before, false));
    } else if (x && !r.taken.taken) {
      wrong.push_back(where + "default " + d + ", but the reader takes no number");
    } else if (!r.taken.taken) {
      // A card of words: the word it keeps is its default.
      const std::string kept = kept_word(row.card, explicit_run);
      if (!kept.empty()) {
        ++defaults_checked;
        if (d.substr(0, d.find(' ')) != kept) wrong.push_back(where + "default " + d + ", the reader keeps " + kept);
      }
    } else if (r.taken.taken && r.taken.is_switch) {
      ++defaults_checked;
      const bool on = d == "ON" || d.starts_with("ON ("), off = d == "OFF" || d.starts_with("OFF (");
      if (!on && !off)
        wrong.push_back(where + "default " + d + ", the reader's switch is " + (r.taken.before != 0.0 ? "ON" : "OFF"));
      else if ((r.taken.before != 0.0) != on)
        wrong.push_back(where + "default " + d + ", the reader's switch is the other");
    }
    // Range: the card's row of the bounds table, whose text the row must give. A number the reader takes
    // must have one, and values just beyond its bounds must stop the run at the card, or warn at the card
    // where the bound moves them onto it; values on them must be taken.
    const card_bound* bound = nullptr;
    for (const std::string& n : row.names)
      if ((bound = card_bound_of(n.substr(0, keyword_width))) != nullptr) break;
    if (bound && row.range != card_bound_text(*bound))
      wrong.push_back(where + "range " + row.range + ", the bounds table's row: " + card_bound_text(*bound));
    const bool integer = row.values.find("integer") != std::string::npos || row.values.starts_with("list number");
    auto taking = [&](double v, bool& warned) {
      test_take_log();
      const std::string text = test_number_text(v, integer);
      const bool stopped = offer(row.card, text, explicit_run).stopped;
      // The warning writes the value as the 4-byte real it read, or says the design's own words.
      const std::string read = bound_number(static_cast<double>(std::stof(text)));
      const std::string log = test_take_log();
      const std::string_view own = bound == nullptr ? std::string_view()
                                   : v > bound->range.hi                   ? bound->above_says
                                                                           : bound->below_says;
      // The service writes every line without its trailing blanks.
      std::string own_first(own.substr(0, own.find('\n')));
      own_first.erase(own_first.find_last_not_of(' ') + 1);
      const std::string said = own.empty() ? row.card + " " + read + " is outside its range" : "WARNING: " + own_first;
      warned = log.find(said) != std::string::npos;
      return stopped;
    };
    auto expect = [&](double v, int outcome, const char* what) {  // 0 taken, 1 stops, 2 warns and is taken
      bool warned = false;
      const bool stopped = taking(v, warned);
      const int got = stopped ? 1 : warned ? 2 : 0;
      static const char* const said[] = {"is taken", "stops the run", "warns at the card"};
      if (got != outcome)
        wrong.push_back(where + "range " + row.range + ": " + test_number_text(v, integer) + " " + said[got] +
                        ", expected: " + said[outcome] + " (" + what + ")");
    };
    if (!number || !single) {
      if (!bound && row.range != "—" && !parse_range(row.range) && !unchecked_ranges.count(row.range) &&
          card_items(row.card).empty())
        wrong.push_back(where + "range " + row.range + ": no plain bounds, and not among the ranges the test "
                        "lists as unchecked");
      continue;
    }
    if (!bound) {
      wrong.push_back(where + "a number without a row of the bounds table (input/card_bounds.cpp)");
      continue;
    }
    ++ranges_checked;
    const value_range& range = bound->range;
    if (range.any()) {
      for (double v : {0.0, -1.0, 1.0e6}) expect(v, 0, "no bound");
      continue;
    }
    const double step = integer ? 1.0 : 0.01;
    if (range.lo > -no_bound) {
      const double edge = range.lo;
      expect(range.lo_open ? edge : edge - step * std::max(1.0, std::fabs(edge)), range.lo_moves ? 2 : 1, "below");
      expect(range.lo_open ? edge + step * std::max(1.0, std::fabs(edge)) : edge, 0, "lowest");
    }
    if (!std::isnan(range.single)) {
      expect(range.single, 0, "the single value");
      expect(range.single - step * std::max(1.0, std::fabs(range.single)), 1, "below the single value");
    }
    if (range.hi < no_bound) {
      const double edge = range.hi;
      expect(range.hi_open ? edge : edge + step * std::max(1.0, std::fabs(edge)), range.hi_moves ? 2 : 1, "above");
      expect(range.hi_open ? edge - step * std::max(1.0, std::fabs(edge)) : edge, 0, "highest");
    }
  }
  testing::internal::GetCapturedStdout();
  std::string list;
  for (const std::string& w : wrong) list += "\n  " + w;
  EXPECT_TRUE(wrong.empty()) << wrong.size() << " rows of docs/CARDS.md that their readers contradict:" << list;
  // The checks reach most rows: a change of the table's layout that hid them would pass in silence.
  EXPECT_GT(units_checked, 450);
  EXPECT_GT(defaults_checked, 240);
  EXPECT_GT(ranges_checked, 160);
}

// A row of several numbers: a count and its list, a grid's sizes, a point's cell and coordinates.
bool several_numbers(const std::string& values) {
  static const std::regex several("\\b(count n|count,|counts and|n;|pairs|integers|reals|parameters|x, y|start, end)");
  return !single_number(values) && !values.starts_with("block") && std::regex_search(values, several);
}

// A card line each card of several values takes: the values after the keyword, one word each.
const std::map<std::string, std::string> list_examples = {
    {"TIME_SERIES_1", "3 0.5 1 2"},
    {"TIME_SERIES_2", "3 0.5 1 2"},
    {"TIME_SERIES_3", "3 0.5 1 2"},
    {"TIME_SERIES_4", "3 0.5 1 2"},
    {"WIND_PRESSURE_GRID_PARAM", "3 4 100.5 50.5 2.5 2.5"},
    {"SAVE_POINT", "P1 5 10.5 20.5 HYDRO"},
    {"STRUCT_CUL", "2 3 4 5 6"},
    {"STRUCT_RM", "2 3 4"},
    {"COHES_TCRIT_VARIABLE", "2 5.5 0.2 0.1 1.5 0.3 0.2"},
    {"CULVERT", "1 3 4 1 0 10000 1.5 -1.5 -1.5 10.5 0.5 1.5 0.5 1.5 0.02 0.025 0.5 0.5"},
    {"MULTIPLE_GRAIN_SIZES", "3 0.1 0.2 0.4"},
    {"SEDIMENT_SIZE_CLASS_DIAMETERS", "3 0.1 0.2 0.4"},
    {"SEDIMENT_SIZE_CLASS_LIMITS", "3 0.1 0.2 0.4"},
    {"SEDIMENT_FALL_VELOCITIES", "2 0.01 0.02"},
    {"SEDIMENT_SIZE_CLASS_FRACTIONS", "2 0.5 0.5"},
    {"BED_LAYERS_THICKNESS", "2 0.5 1.5"},
    {"RUBBLE_MOUND", "2 2 2 11 12 0.5 0.4 1 0.3 0.35 2"},
    {"TIDE_GATE", "2 2 2 11 12 0.5 0.5 1 0.5 0.5 1.0 -2.0 1 2 0.5 0.5 1.0 -2.0 1"},
    {"WEIR", "2 2 2 11 12 0.5 0.5 1 1 0.5 0.5 -0.5 1 2 1 0.5 0.5 -0.5 1"},
};

// Rows of several numbers whose range the item rows of the bounds table do not give yet, and why; a row of
// several numbers in neither list fails the test.
const std::map<std::string, std::string> lists_without_items = {
    {"TIME_LIST_1", "its rows are checked by their own rule (increment above 0, end not before start)"},
    {"TIME_LIST_2", "as TIME_LIST_1"},
    {"TIME_LIST_3", "as TIME_LIST_1"},
    {"TIME_LIST_4", "as TIME_LIST_1"},
    {"TIDE_GATE_OPERATION_SCHEDULE", "the schedules are checked at set-up"},
    {"BED_CONSOLIDATION", "read, not used"},
    {"COHESIVE_SEDIMENT", "read, not used"},
    {"COHESIVE_SEDIMENT_SIMPLE", "read, not used"},
    {"HYDRO_STATISTICS", "a value not given is -1, which the set-up resolves (the global window, the time step)"},
    {"GLOBAL_STATISTICS", "a value not given is -1, which the set-up resolves (the global window, the time step)"},
    {"SALINITY_STATISTICS", "a value not given is -1, which the set-up resolves (the global window, the time step)"},
    {"SEDIMENT_STATISTICS", "a value not given is -1, which the set-up resolves (the global window, the time step)"},
    {"WAVE_STATISTICS", "a value not given is -1, which the set-up resolves (the global window, the time step)"},
};

// Every card of several numbers of docs/CARDS.md (found from its Values column, not listed by hand) against
// the item rows of the bounds table: the Range column is their text, the reader checks every item on a line
// it takes, and a value just beyond an item's bound at any of its places stops the run at the card (or warns
// at it, where the bound moves the value), as does a value out of the order an item asks for; values on the
// bounds are taken.
TEST_F(test_card_reference, every_card_of_several_numbers_stops_at_a_value_outside_its_items_range) {
  testing::internal::CaptureStdout();
  std::vector<std::string> wrong;
  int lists_checked = 0;
  for (const doc_row& row : documented_rows()) {
    if (!several_numbers(row.values)) continue;
    const std::string where = row.card + " (line " + std::to_string(row.line) + "): ";
    const std::vector<const card_bound*> items = card_items(row.card);
    if (items.empty()) {
      if (!lists_without_items.count(row.card))
        wrong.push_back(where + "a card of several numbers without item rows in the bounds table");
      continue;
    }
    if (row.range != card_items_text(row.card))
      wrong.push_back(where + "range " + row.range + ", the bounds table's items: " + card_items_text(row.card));
    const auto ex = list_examples.find(row.card);
    if (ex == list_examples.end()) {
      wrong.push_back(where + "no example line in the test");
      continue;
    }
    const bool explicit_run = is_exp_card(std::string_view(row.card).substr(0, 30));
    std::vector<std::string> words;
    {
      std::istringstream in(ex->second);
      for (std::string w; in >> w;) words.push_back(w);
    }
    const auto with = [&](std::size_t at, const std::string& w) {
      std::vector<std::string> v = words;
      v[at] = w;
      std::string t;
      for (const std::string& x : v) t += (t.empty() ? "" : " ") + x;
      return t;
    };
    // The example is taken, and tells which item each value is.
    test_take_log();
    const offer_result plain = offer(row.card, ex->second, explicit_run);
    const std::vector<card_item_seen> seen = card_pass_def.items_seen;
    if (plain.stopped) {
      wrong.push_back(where + "the example " + ex->second + " stops the run: " + test_take_log());
      continue;
    }
    for (const card_bound* b : items)
      if (std::none_of(seen.begin(), seen.end(), [&](const card_item_seen& s) { return s.item == b->item; }))
        wrong.push_back(where + "the reader does not check its " + std::string(b->item));
    ++lists_checked;
    // 0 taken, 1 stops at the card, 2 warns at the card and goes on
    const auto expect = [&](const std::string& values, int outcome, const std::string& what) {
      test_take_log();
      const bool stopped = offer(row.card, values, explicit_run).stopped;
      const std::string log = test_take_log();
      const bool at_card = log.find(row.card) != std::string::npos &&
                           (log.find("Line 1:") != std::string::npos || log.find("line 1 of") != std::string::npos);
      const bool warned = log.find("is outside its range") != std::string::npos && at_card;
      const int got = stopped ? (at_card ? 1 : 3) : warned ? 2 : 0;
      static const char* const said[] = {"is taken", "stops the run at the card", "warns at the card",
                                         "stops the run without naming the card and its line"};
      if (got != outcome)
        wrong.push_back(where + values + " " + said[got] + ", expected: " + said[outcome] + " (" + what + ")");
    };
    std::map<std::string, std::vector<int>> places;
    for (const card_item_seen& s : seen) places[s.item].push_back(s.position);
    for (const auto& [item, at] : places) {
      const card_bound* b = card_item_bound(row.card, item);
      if (!b) continue;
      const value_range& r = b->range;
      for (std::size_t k = 0; k < at.size(); ++k) {
        const std::size_t w = static_cast<std::size_t>(at[k] - 1);
        if (w >= words.size()) continue;
        const bool integer = words[w].find_first_of(".eE") == std::string::npos;
        const double step = integer ? 1.0 : 0.01;
        const std::string what = item + ", value " + std::to_string(at[k]);
        // On an ordered item only its first value may take the bound it starts from, and its last the other.
        const bool first = k == 0, last = k + 1 == at.size();
        const bool lo_edge = b->order == 0 || (b->order > 0 ? first : last);
        const bool hi_edge = b->order == 0 || (b->order > 0 ? last : first);
        if (r.lo > -no_bound) {
          expect(with(w, test_number_text(r.lo_open ? r.lo : r.lo - step * std::max(1.0, std::fabs(r.lo)), integer)),
                 r.lo_moves ? 2 : 1, what + " below its range");
          if (!r.lo_open && lo_edge) expect(with(w, test_number_text(r.lo, integer)), 0, what + " on its lowest");
        }
        if (r.hi < no_bound) {
          expect(with(w, test_number_text(r.hi_open ? r.hi : r.hi + step * std::max(1.0, std::fabs(r.hi)), integer)),
                 r.hi_moves ? 2 : 1, what + " above its range");
          // A count on its highest asks for more values than the example's line holds, which stops the run.
          if (!r.hi_open && hi_edge && item != "count")
            expect(with(w, test_number_text(r.hi, integer)), 0, what + " on its highest");
        }
        if (!integer) expect(with(w, "nan"), 1, what + " not a number");
        if (b->order != 0 && k > 0) {
          const double before = std::stod(words[static_cast<std::size_t>(at[k - 1] - 1)]);
          expect(with(w, test_number_text(before - b->order * step, integer)), 1, what + " out of order");
          expect(with(w, test_number_text(before, integer)), 0, what + " equal to the one before it");
        }
      }
    }
  }
  testing::internal::GetCapturedStdout();
  std::string list;
  for (const std::string& w : wrong) list += "\n  " + w;
  EXPECT_TRUE(wrong.empty()) << wrong.size() << " cards of several numbers that their readers or the table contradict:"
                             << list;
  EXPECT_GE(lists_checked, 19);
}

// The blocks of docs/CARDS.md ("Words of the blocks"): each section's heading names the words that open
// the block, its "Word" tables the words the block takes.
struct doc_block {
  std::vector<std::string> openers;
  std::set<std::string> words;
  int line = 0;
};

std::vector<doc_block> documented_blocks() {
  std::vector<doc_block> blocks;
  std::ifstream in(source_dir + "/docs/CARDS.md");
  std::string line;
  bool in_words = false, in_table = false;
  int n = 0;
  const std::regex opener("`([A-Z0-9_-]+_BEGIN)`");
  while (std::getline(in, line)) {
    ++n;
    if (line.rfind("## ", 0) == 0) in_words = line == "## Words of the blocks";
    if (!in_words) continue;
    if (line.rfind("### ", 0) == 0) {
      doc_block b;
      b.line = n;
      for (auto it = std::sregex_iterator(line.begin(), line.end(), opener); it != std::sregex_iterator(); ++it)
        b.openers.push_back((*it)[1].str());
      blocks.push_back(b);
      continue;
    }
    if (line.rfind("|", 0) != 0) {
      in_table = false;
      continue;
    }
    const std::string first = test_trim(line.substr(1, line.find('|', 1) - 1));
    if (first == "Word") {
      in_table = true;
      continue;
    }
    if (!in_table || blocks.empty() || first.rfind("---", 0) == 0) continue;
    for (const std::string& w : names_of(first)) blocks.back().words.insert(w);
  }
  return blocks;
}

// What the card loop made of one control text: the word and block of every word or card not found.
std::vector<card_not_found> test_not_found(const std::string& text) {
  test_reset_keeping_log();
  zefrin_def.ctlfile = control_file;
  zefrin_def.flowpath.clear();
  for (const setup_step& s : default_steps())
    if (s.when == nullptr || s.when()) s.run();
  card_file ctl = card_file::from_text(control_file, text);
  test_stops([&] { read_control_cards(ctl); });
  return card_pass_def.not_found;
}

// The lines before a block's opener that reach its reader: a sub-block stands in its block (a parent
// block after a water-level block that nests; a schedule after the count of the gates).
const std::map<std::string, std::string> block_frames = {
    {"FLUX_BEGIN", "BOUNDARY_BEGIN\n"},
    {"FLUX_BOUNDARY_BEGIN", "BOUNDARY_BEGIN\n"},
    {"WSE_BEGIN", "BOUNDARY_BEGIN\n"},
    {"WSE_BOUNDARY_BEGIN", "BOUNDARY_BEGIN\n"},
    {"WSE_FORCING_BEGIN", "BOUNDARY_BEGIN\n"},
    {"VEL_BEGIN", "BOUNDARY_BEGIN\n"},
    {"TIDAL_CONSTITUENTS_BEGIN", "BOUNDARY_BEGIN\n"},
    {"TIDAL_BEGIN", "BOUNDARY_BEGIN\n"},
    {"HARMONIC_CONSTITUENTS_BEGIN", "BOUNDARY_BEGIN\n"},
    {"HARMONIC_BEGIN", "BOUNDARY_BEGIN\n"},
    {"TIDAL_STATION_BEGIN", "BOUNDARY_BEGIN\n"},
    {"STATION_BEGIN", "BOUNDARY_BEGIN\n"},
    {"TIDAL_DATABASE_BEGIN", "BOUNDARY_BEGIN\n"},
    {"DATABASE_BEGIN", "BOUNDARY_BEGIN\n"},
    {"PARENT_BEGIN", "BOUNDARY_BEGIN\nWSE_BEGIN\nWSE_NEST\nWSE_END\n"},
    {"PARENT_SIMULATION_BEGIN", "BOUNDARY_BEGIN\nWSE_BEGIN\nWSE_NEST\nWSE_END\n"},
    {"DREDGE_BEGIN", "DREDGE_OPERATION_BEGIN\n"},
    {"PLACEMENT_BEGIN", "DREDGE_OPERATION_BEGIN\n"},
    {"SCHEDULE_BEGIN", "TIDE_GATE_BEGIN\nNUMBER_TIDE_GATE 1\n"},
};
const std::string probe = "NOT_A_WORD_OF_ANY_BLOCK";

// The block a word not found was met in: "" for the control file's own cards.
std::optional<std::string> block_of(const std::vector<card_not_found>& list, const std::string& word) {
  for (const card_not_found& c : list)
    if (!c.keyword.empty() && (c.keyword == word || (c.keyword.size() >= 30 && word.starts_with(c.keyword))))
      return c.block;
  return std::nullopt;
}

// Every block of the document against its reader: each word offered on the first line after the opener
// (the probe on the line after it) is taken when no reader reports it; a taken word after which the probe
// is reported by another block than this one and those around it opens a block, which must have its
// section too. The control file's own cards are offered the same way, for the blocks they open.
TEST_F(test_card_reference, every_word_of_every_block_has_its_row_and_no_other) {
  const std::vector<doc_block> blocks = documented_blocks();
  ASSERT_GT(blocks.size(), 5u) << "docs/CARDS.md has no sections of block words";
  std::set<std::string> candidates = source_words();
  for (const doc_block& b : blocks) candidates.insert(b.words.begin(), b.words.end());
  candidates.erase(probe);
  testing::internal::CaptureStdout();
  std::vector<std::string> wrong;
  std::set<std::string> reported_blocks;                // the names the documented blocks report under
  std::map<std::string, std::string> opened;             // a block some word opens, and where
  // The words taken after frame in the block named inside; a block one of them opens is noted. Most words
  // are no word of the block: they are offered a few at a time (within the shortest line limit of a block),
  // and a word the group's run reports as unknown in the block itself is not; the others are offered one
  // at a time (a word before them may have ended the block, opened another or taken their line).
  auto openings = [&](const std::string& frame, const std::string& inside, const std::set<std::string>& around,
                      const std::string& where) {
    std::set<std::string> taken;
    const std::vector<std::string> all(candidates.begin(), candidates.end());
    const std::size_t group = inside.empty() ? 40 : 8;
    for (std::size_t first = 0; first < all.size(); first += group) {
      const std::vector<std::string> some(all.begin() + static_cast<std::ptrdiff_t>(first),
                                          all.begin() + static_cast<std::ptrdiff_t>(std::min(all.size(), first + group)));
      std::string text = frame;
      for (const std::string& w : some) text += w + " 1 1 1\n";
      const auto list = test_not_found(text + "END_PARAMETERS\n");
      for (const std::string& w : some) {
        if (block_of(list, w) == inside) continue;
        const auto one = test_not_found(frame + w + " 1 1 1\n" + probe + " 1\nEND_PARAMETERS\n");
        if (block_of(one, w)) continue;
        taken.insert(w);
        const auto next = block_of(one, probe);
        if (next && !around.count(*next)) opened.emplace(*next, w + " in " + where);
      }
    }
    return taken;
  };
  for (const doc_block& b : blocks) {
    const std::string where = "the section of line " + std::to_string(b.line);
    if (b.openers.empty()) {
      wrong.push_back(where + " names no opening word (`..._BEGIN`) in its heading");
      continue;
    }
    if (b.words.empty()) wrong.push_back(where + " has no \"Word\" table");
    // The openers of one reader report under one name: the first of them is offered the words. A section
    // of several blocks (weirs and tide gates) holds the words of each; each of its words is some block's.
    std::set<std::string> names, taken_by_any;
    for (const std::string& o : b.openers) {
      const auto frame = block_frames.find(o);
      const std::string before = frame == block_frames.end() ? std::string() : frame->second;
      // The block's own name, and that of the block around it, from the probe.
      const auto inside = block_of(test_not_found(before + o + "\n" + probe + " 1\nEND_PARAMETERS\n"), probe);
      if (!inside || inside->empty()) {
        wrong.push_back(o + " (" + where + "): the probe offered in the block is not reported as a word of a block");
        continue;
      }
      reported_blocks.insert(*inside);
      if (!names.insert(*inside).second) continue;
      const auto outer = block_of(test_not_found(before + probe + " 1\nEND_PARAMETERS\n"), probe);
      const std::set<std::string> around{*inside, outer.value_or("")};
      const std::set<std::string> taken = openings(before + o + "\n", *inside, around, o);
      for (const std::string& w : taken)
        if (!b.words.count(w)) wrong.push_back(o + " (" + where + ") takes " + w + ", which has no row");
      taken_by_any.insert(taken.begin(), taken.end());
    }
    for (const std::string& w : b.words)
      if (!taken_by_any.count(w)) wrong.push_back(where + " has a row for " + w + ", which its blocks do not take");
  }
  openings("", "", {""}, "the control file");
  testing::internal::GetCapturedStdout();
  for (const auto& [block, by] : opened)
    if (!reported_blocks.count(block)) wrong.push_back("block " + block + " (opened by " + by + ") has no section");
  std::string list;
  for (const std::string& w : wrong) list += "\n  " + w;
  EXPECT_TRUE(wrong.empty()) << wrong.size() << " faults of docs/CARDS.md's block words:" << list;
}

// Every card whose Values name a file ("file", "dataset" or "folder") takes a relative name with a folder
// ("sub/x.h5") from the control file's folder, not from the folder the run stands in, and notes where it was
// given, which the message of an output landing on an input names: each goes through the one rule for names
// (card_input_name(), card_output_name(), card_dataset(), card_bid()), and a new card of a file does too.
TEST_F(test_card_reference, every_file_card_takes_its_name_from_the_control_file_folder) {
  const std::string folder = (dir_ / "case").string() + "/";
  std::filesystem::create_directories(folder + "sub");
  for (const char* ext : {"h5", "bid", "cart", "tel", "sim", "txt", "xys"}) std::ofstream(folder + "sub/x." + ext) << "";
  std::ofstream(folder + "sub/x.bid") << "1\n1\n1\n";
  // Cards whose file is not a name the run takes (and why).
  const std::map<std::string, std::string> not_names = {
      {"BATHYMETRY_DATASET", "the depths come from the grid file; the file on the card is not used"},
      {"OUTPUT_PATH", "a folder, taken by the rule at the output set-up (test_out's set-up tests)"},
  };
  const std::regex names_a_file("\\b(file|dataset|folder)\\b");
  control_file = folder + "cards.zfcards";
  int checked = 0;
  for (const doc_row& row : documented_rows()) {
    if (!std::regex_search(row.values, names_a_file) || not_names.count(row.card) > 0) continue;
    SCOPED_TRACE(row.card + " (docs/CARDS.md line " + std::to_string(row.line) + "): " + row.values);
    std::string ext = "txt", value;
    if (row.values.find("string number") != std::string::npos) {
      ext = "bid";
      value = " 1";
    } else if (row.values.find("path") != std::string::npos || row.values.find("dataset") != std::string::npos ||
               row.values.find("prefix") != std::string::npos) {
      ext = "h5";
      value = " \"A/B\"";
    } else if (row.card == "GRID_FILE") {
      ext = "cart";
    } else if (row.card == "TELESCOPING") {
      ext = "tel";
    } else if (row.card == "WAVE_SIM_FILE") {
      ext = "sim";
    } else if (row.values.find("and path") != std::string::npos) {
      ext = "xys";
    }
    const std::string name = "sub/x." + ext;
    bool taken = false;
    for (const bool explicit_run : {false, true}) {
      offer(row.card, "\"" + name + "\"" + value, explicit_run);
      for (const auto& n : run_files_def.named)
        taken = taken || (n.file == folder + name && n.where.rfind(row.card + ", line 1 of " + control_file, 0) == 0);
      if (taken) break;
    }
    EXPECT_TRUE(taken) << "no reader took " << name << " from " << folder << " with its card and line";
    ++checked;
  }
  control_file = "cards.zfcards";
  EXPECT_GT(checked, 50);
}

// The same for the words of the blocks that name files, block by block: each row is a block (its lines after
// the card that opens it), the word that names the file, and the name it gives.
TEST_F(test_card_reference, every_block_word_of_a_file_takes_its_name_from_the_control_file_folder) {
  const std::string folder = (dir_ / "case").string() + "/";
  std::filesystem::create_directories(folder + "sub");
  for (const char* ext : {"h5", "txt", "xys", "zfcards"}) std::ofstream(folder + "sub/x." + ext) << "";
  std::ofstream(folder + "sub/x.bid") << "1\n1\n1\n";
  struct row {
    std::string card, block, word, name;
  };
  const std::string bnd = "\n  CELLSTRING \"sub/x.bid\" 1\n";
  const std::string wse_nest = "  WSE_BEGIN\n    WSE_NEST\n  WSE_END\n";
  const std::vector<row> rows = {
      {"BOUNDARY_BEGIN", bnd + "  WSE_BEGIN\n    WSE_CONSTANT 0.0\n  WSE_END\nBOUNDARY_END", "CELLSTRING", "sub/x.bid"},
      {"BOUNDARY_BEGIN", bnd + "  FLUX_BEGIN\n    FLUX_CURVE \"sub/x.xys\"\n  FLUX_END\nBOUNDARY_END", "FLUX_CURVE", "sub/x.xys"},
      {"BOUNDARY_BEGIN", bnd + "  WSE_BEGIN\n    WSE_CURVE \"sub/x.xys\"\n  WSE_END\nBOUNDARY_END", "WSE_CURVE", "sub/x.xys"},
      {"BOUNDARY_BEGIN", bnd + "  WSE_BEGIN\n    WSE_DATA \"sub/x.h5\" \"A/B\"\n  WSE_END\nBOUNDARY_END", "WSE_DATA", "sub/x.h5"},
      {"BOUNDARY_BEGIN", bnd + "  WSE_BEGIN\n    WSE_NEST\n    WSE_OUTPUT_FILE \"sub/x.txt\"\n  WSE_END\nBOUNDARY_END",
       "WSE_OUTPUT_FILE", "sub/x.txt"},
      {"BOUNDARY_BEGIN", bnd + wse_nest + "  PARENT_BEGIN\n    CONTROL_FILE \"sub/x.zfcards\"\n  PARENT_END\nBOUNDARY_END",
       "CONTROL_FILE", "sub/x.zfcards"},
      {"BOUNDARY_BEGIN", bnd + wse_nest + "  PARENT_BEGIN\n    GRID_FILE \"sub/x.h5\"\n  PARENT_END\nBOUNDARY_END",
       "GRID_FILE", "sub/x.h5"},
      {"BOUNDARY_BEGIN", bnd + wse_nest + "  PARENT_BEGIN\n    SOL_FILE \"sub/x.h5\"\n  PARENT_END\nBOUNDARY_END",
       "SOL_FILE", "sub/x.h5"},
      {"BOUNDARY_BEGIN", bnd + wse_nest + "  PARENT_BEGIN\n    WSE_SOLUTION \"sub/x.h5\" \"A/B\"\n  PARENT_END\nBOUNDARY_END",
       "WSE_SOLUTION", "sub/x.h5"},
      {"DREDGE_OPERATION_BEGIN", "\n  DREDGE_BEGIN\n    DEPTH_DATASET \"sub/x.h5\" \"A/B\"\n  DREDGE_END\nDREDGE_OPERATION_END",
       "DEPTH_DATASET", "sub/x.h5"},
      {"DREDGE_OPERATION_BEGIN", "\n  PLACEMENT_BEGIN\n    AREA \"sub/x.h5\" \"A/B\"\n  PLACEMENT_END\nDREDGE_OPERATION_END",
       "AREA", "sub/x.h5"},
      {"RUBBLE_MOUND_BEGIN", "\n  RUBBLE_MOUND_DATASET \"sub/x.h5\" \"A/B\"\nRUBBLE_MOUND_END", "RUBBLE_MOUND_DATASET", "sub/x.h5"},
      {"WIND_CURVE_BEGIN", "\n  WIND_FILE \"sub/x.h5\" \"A/B\"\nWIND_CURVE_END", "WIND_FILE", "sub/x.h5"},
      {"OCEANWEATHER_BEGIN", "\n  PRESSURE_FILE \"sub/x.txt\"\nOCEANWEATHER_END", "PRESSURE_FILE", "sub/x.txt"},
      {"WIND_PRESSURE_BEGIN", "\n  XY_FILE \"sub/x.txt\"\nWIND_PRESSURE_END", "XY_FILE", "sub/x.txt"},
      {"WIND_PRESSURE_BEGIN", "\n  OUTPUT_GRID_FILE \"sub/x.txt\"\nWIND_PRESSURE_END", "OUTPUT_GRID_FILE", "sub/x.txt"},
      {"MET_STATION_BEGIN", "\n  NAME A\n  MET_FILE \"sub/x.xys\"\nMET_STATION_END", "MET_FILE", "sub/x.xys"},
      {"MET_STATION_BEGIN", "\n  NAME A\n  PRESSURE_INPUT_CURVE \"sub/x.h5\" \"A/B\"\nMET_STATION_END",
       "PRESSURE_INPUT_CURVE", "sub/x.h5"},
      {"BED_LAYER_BEGIN", "\n  LAYER 1\n  THICKNESS_DATASET \"sub/x.h5\" \"A/B\"\nBED_LAYER_END", "THICKNESS_DATASET", "sub/x.h5"},
      {"BED_LAYER_BEGIN", "\n  LAYER 1\n  D50_DATASET \"sub/x.h5\" \"A/B\"\nBED_LAYER_END", "D50_DATASET", "sub/x.h5"},
  };
  control_file = folder + "cards.zfcards";
  for (const row& r : rows) {
    SCOPED_TRACE(r.card + ": " + r.word);
    offer(r.card, r.block, false);
    bool taken = false;
    for (const auto& n : run_files_def.named)
      taken = taken || (n.file == folder + r.name && n.where.rfind(r.word + ", line ", 0) == 0 &&
                        n.where.find(" of " + control_file) != std::string::npos);
    EXPECT_TRUE(taken) << "no reader took " << r.name << " from " << folder << " with its word and line";
  }
  control_file = "cards.zfcards";
}

}  // namespace
}  // namespace zefrin
