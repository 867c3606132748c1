/*
 * Reads the values on a card's line, checks them against the card's bounds and stops or warns with
 * the card, line and file named. A card_values object takes the current line again from the file
 * and reads its items in order from its own copy; each number then goes through check_bound, which
 * passes it, moves it onto a bound or ends the run. On the way the readers add to card_pass_def
 * the first value taken, the items checked and the cards read inside blocks, which later checks
 * look up. The remaining functions resolve file names given on cards and word the messages.
 */
#include "input/card_values.h"

#include <algorithm>
#include <cmath>

#include "input/card_boolean.h"
#include "input/card_bounds.h"
#include "input/card_counts.h"
#include "input/card_pass_def.h"
#include "main/zefrin_def.h"
#include "utilities/diag_lib.h"
#include "utilities/file_helpers.h"
#include "utilities/run_files.h"
#include "utilities/unitconv_lib.h"

namespace zefrin {

bool is_card(std::string_view kw, std::initializer_list<std::string_view> names) {
  return std::find(names.begin(), names.end(), kw) != names.end();
}

namespace {

std::string unit_text(const card_bound& b) { return b.unit.empty() ? std::string() : " " + std::string(b.unit); }

// A card read from f, the control file whose card the card loop offers: when it is a card inside the
// block the loop's card opened, the place of the messages names it, and the set-up's record notes it.
void note_card_read(const card_file& f, const std::string& word) {
  // Only a card inside a block is recorded here. The block's opening card has the block's own name
  // as its keyword, and the last test keeps it out.
  const diag_place* p = diag_lib::where_card_read(&f, word);
  if (p && !p->block.empty() && p->block != word)
    card_pass_def.taken.push_back(
        {word, p->block, f.name(), f.last_line_number(), p->block_line, f.line(f.last_line_number())});
}

}  // namespace

bool read_keyword(card_file& f, std::string& word, int width) {
  word.clear();
  if (list_read(f, text_item{word, width}) != io_ok) return false;
  note_card_read(f, word);
  return true;
}

bool is_comment(std::string_view word, std::string_view marks) {
  return !word.empty() && marks.find(word.front()) != std::string_view::npos;
}

// Stepping back and reading again leaves the file just after the same line, so the caller's
// position does not change. A line that cannot be read comes back empty. The keyword is read again
// only to note the card.
std::string reread_card_line(card_file& f) {
  f.backspace();
  std::string line;
  if (!f.read_line(line)) line.clear();
  std::string word;
  if (list_read_text(line, text_item{word, 37}) == io_ok && !word.empty()) note_card_read(f, word);
  return line;
}

// Counts the values the whole file could supply, as an upper limit for a count given on a card.
// Blanks, tabs and commas separate items, and a quoted text is one item. The line "3*1.5, 'a b' 7"
// holds 3 + 1 + 1 = 5 values. Words count too, so the result can be larger than the number of
// numbers.
long long values_held(const card_file& f) {
  constexpr long long most = 1LL << 50;  // beyond any table, and far from overflow
  long long n = 0;
  for (int k = 1; k <= f.line_count() && n < most; ++k) {
    const std::string& l = f.line(k);
    std::size_t i = 0;
    while (i < l.size()) {
      while (i < l.size() && (l[i] == ' ' || l[i] == '\t' || l[i] == ',')) ++i;
      if (i >= l.size()) break;
      const std::size_t start = i;
      if (l[i] == '\'' || l[i] == '"') {
        const char q = l[i++];
        while (i < l.size() && l[i] != q) ++i;
        // Steps over the closing quote. When the quote is never closed, i ends one past the line's
        // end, which is why the item's length below is limited to the line's size.
        ++i;
      } else {
        while (i < l.size() && l[i] != ' ' && l[i] != '\t' && l[i] != ',') ++i;
      }
      // "n*x" stands for n values.
      const std::string_view item(l.data() + start, std::min(i, l.size()) - start);
      const std::size_t star = item.find('*');
      long long r = 1;
      if (star != std::string_view::npos && star > 0 &&
          std::all_of(item.begin(), item.begin() + static_cast<std::ptrdiff_t>(star), [](char c) { return c >= '0' && c <= '9'; })) {
        r = 0;
        // The digits stop being added once r reaches most, so a very long repeat count cannot
        // overflow: r is below 2^50 before the last step and stays below 2^54 after it. The sum n
        // is kept in range by the min below and the test of the outer loop.
        for (std::size_t j = 0; j < star && r < most; ++j) r = r * 10 + (item[j] - '0');
      }
      n += std::min(r, most);
    }
  }
  return std::min(n, most);
}

// A count equal to the number of values held still passes; only a larger one ends the run. line is
// the card's line, shown in the message, and a number outside the file shows an empty text.
void check_count(const card_file& f, std::string_view card, int line, long long n) {
  const long long held = values_held(f);
  if (n <= held) return;
  const std::string text = line >= 1 && line <= f.line_count() ? f.line(line) : std::string();
  diag_lib::diag_print_error("Could not read ZEFRIN-Flow Control file card: ", std::string(card),
                             "  Count " + std::to_string(n) + " is more than the file holds values for (" +
                                 std::to_string(held) + ")",
                             "  Line " + std::to_string(line) + ": " + text, "  File: " + f.name());
}

// text_ is built from line_, and reader_ reads from text_, so the class must declare these members
// in this order, the order in which they are initialised.
card_values::card_values(card_file& f, std::string_view keyword)
    : keyword_(rtrim_blanks(keyword)),
      source_(&f),
      filename_(f.name()),
      line_(reread_card_line(f)),
      text_(card_file::from_text(f.name(), line_)),
      reader_(text_) {
  line_number_ = f.last_line_number();
  std::string kw;
  // Takes the keyword off the line, so that the next read gets the card's first value.
  reader_.text(kw, 37);
}

void card_values::fail(std::string_view expected) const {
  diag_lib::diag_print_error("Could not read ZEFRIN-Flow Control file card: ", keyword_,
                             "  Value must be " + std::string(expected),
                             "  Line " + std::to_string(line_number_) + ": " + line_, "  File: " + filename_);
}

// Searches the places in force from the innermost outwards for the card being read from f. A
// block's opening card gives "", like a card outside any block, so its bounds are looked up as
// those of a card of its own.
std::string card_block(const card_file& f) {
  const std::vector<diag_place*>& v = diag_def.places;
  for (auto it = v.rbegin(); it != v.rend(); ++it)
    if ((*it)->source == &f && (*it)->kind == place_card) return (*it)->block == (*it)->card ? std::string() : (*it)->block;
  return {};
}

namespace {

// A value v of the card against row b: the value (or the bound it moves onto, with a warning at the card), or
// a stop naming the card, the range, the line and the file. which names the value among the card's several
// ("Value 3 of the card (-1)"); "" for a card's one value.
double check_bound(const card_file& f, const std::string& kw, const card_bound* b, const std::string& line, double v,
                   std::string_view units, const std::string& which) {
  // A card without a row in the bounds table is taken as it is.
  if (!b) return v;
  // The bounds are in the row's unit; a value converted to another is compared in the row's.
  const bool convert = !units.empty() && units != b->unit && !b->unit.empty() &&
                       unitconv_lib::unitconv_problem(units, b->unit).empty();
  // The comparison is made in float, the precision the card's real values are kept in. v itself is
  // left untouched, to be returned when nothing moves.
  float in_row = static_cast<float>(v);
  if (convert) unitconv_lib::unitconv_scal(units, b->unit, in_row);
  double moved = 0.0;
  const std::string at = "  Line " + std::to_string(f.last_line_number()) + ": " + rtrim_blanks(line);
  const std::string must = which.empty() ? "  Value must be " : "  " + which + " must be ";
  if (!inside(b->range, static_cast<double>(in_row), moved)) {
    if (!b->stop.empty()) {
      // A stop text that ends in ": " is completed with the value, in the row's unit; any other is
      // printed as it stands.
      const std::string stop(b->stop);
      diag_lib::diag_print_error(stop + (stop.ends_with(": ") ? bound_number(static_cast<double>(in_row)) : ""),
                                 "  Card: " + kw, must + card_bound_phrase(*b), at, "  File: " + f.name());
    }
    diag_lib::diag_print_error("Could not read ZEFRIN-Flow Control file card: ", kw, must + card_bound_phrase(*b), at,
                               "  File: " + f.name());
  }
  // An accepted value is returned as v, not as its float copy, which avoids a second unit
  // conversion and keeps large integers exact: 16777217 becomes 16777216 as a float, but the
  // caller still gets 16777217.
  if (moved == static_cast<double>(in_row)) return v;
  // The direction of the move tells which bound was passed. A value of 12 moved to 10 was above
  // the range and takes above_says; one moved up takes below_says.
  const std::string_view own = moved < static_cast<double>(in_row) ? b->above_says : b->below_says;
  if (!own.empty()) {
    // The design's own words; the message service adds the card and its line.
    std::vector<std::string> lines;
    // Splits the text at its line breaks: "a\nb" gives "a" and "b". At the last piece e is the
    // text's size, so k becomes one more than that and the loop ends.
    for (std::size_t k = 0; k <= own.size();) {
      const std::size_t e = std::min(own.find('\n', k), own.size());
      lines.emplace_back(own.substr(k, e - k));
      k = e + 1;
    }
    diag_lib::diag_print_warning_v(lines);
  } else {
    const std::string item = b->item.empty() ? std::string() : " (" + std::string(b->item) + ")";
    diag_lib::diag_print_warning(kw + item + " " + bound_number(static_cast<double>(in_row)) +
                                 " is outside its range, " + card_bound_text(*b) + ": taken as " +
                                 bound_number(moved) + unit_text(*b) + ", line " +
                                 std::to_string(f.last_line_number()) + " of " + f.name());
  }
  // moved is in the row's unit, so it goes back to the caller's unit whenever the value was
  // converted for the comparison.
  float back = static_cast<float>(moved);
  if (convert) unitconv_lib::unitconv_scal(b->unit, units, back);
  return convert ? static_cast<double>(back) : moved;
}

}  // namespace

// v must already be in units. An empty units means that v is taken to be in the row's own unit,
// and no conversion is made.
double bounded_card_value(const card_file& f, std::string_view keyword, const std::string& line, double v,
                          std::string_view units) {
  const std::string kw = rtrim_blanks(keyword);
  return check_bound(f, kw, card_bound_of(kw, card_block(f)), line, v, units, {});
}

// Checks one value of a card that holds several. position counts from 1 after the keyword, and
// previous is the value before it, or nan when there is none to compare with. The item is recorded
// even when it has no bounds.
double bounded_item_value(const card_file& f, std::string_view keyword, std::string_view item, const std::string& line,
                          double v, int position, double previous) {
  const std::string kw = rtrim_blanks(keyword);
  const card_bound* b = card_item_bound(kw, item);
  card_pass_def.items_seen.push_back({std::string(item), position});
  const std::string which = "Value " + std::to_string(position) + " of the card (" +
                            (std::isfinite(v) ? bound_number(static_cast<double>(static_cast<float>(v)))
                                              : std::string(std::isnan(v) ? "nan" : "inf")) + ")";
  // A value that is not a number is outside every range.
  if (b && !std::isfinite(v))
    diag_lib::diag_print_error("Could not read ZEFRIN-Flow Control file card: ", kw,
                               "  " + which + " must be " + card_bound_phrase(*b),
                               "  Line " + std::to_string(f.last_line_number()) + ": " + rtrim_blanks(line),
                               "  File: " + f.name());
  const double x = check_bound(f, kw, b, line, v, {}, which);
  // The order is tested on x, the value after any move onto a bound. With a positive order, 0.3
  // after 0.5 ends the run, while 0.5 after 0.5 is accepted; a negative order turns the test
  // round.
  if (b && b->order != 0 && !std::isnan(previous) && (b->order > 0 ? x < previous : x > previous))
    diag_lib::diag_print_error("Could not read ZEFRIN-Flow Control file card: ", kw,
                               "  " + which + " must be " + card_bound_phrase(*b) + ", not " +
                                   (b->order > 0 ? "below" : "above") + " the one before it (" +
                                   bound_number(static_cast<double>(static_cast<float>(previous))) + ")",
                               "  Line " + std::to_string(f.last_line_number()) + ": " + rtrim_blanks(line),
                               "  File: " + f.name());
  return x;
}

// For values from data files, where the caller supplies the lines that say where the value stands.
// Nothing is returned, so the caller goes on with its own value. nan and inf are refused before
// the range is asked.
void bounded_file_value(const card_bound& b, double v, const std::vector<std::string>& place) {
  double moved = 0.0;
  if (std::isfinite(v) && inside(b.range, v, moved)) return;
  std::vector<std::string> lines{"Input value outside its range: " +
                                     (std::isfinite(v) ? bound_number(static_cast<double>(static_cast<float>(v)))
                                                       : std::string(std::isnan(v) ? "nan" : "inf")),
                                 "  Value must be " + card_bound_phrase(b)};
  lines.insert(lines.end(), place.begin(), place.end());
  diag_lib::diag_print_error_v(lines);
}

// Only the first call after taken was cleared has an effect; later values of the same card leave
// the record alone.
void note_card_value(double before, std::string_view units, bool is_switch) {
  card_value_taken& t = card_pass_def.first_value;
  if (t.taken) return;
  t = {true, is_switch, before, std::string(units)};
}

// Records a unit where there is no earlier value to give; nan stands in its place.
void note_card_units(std::string_view units) { note_card_value(std::nan(""), units); }

// The old value is noted before anything is read, because x is overwritten at the end. Reading
// goes into v, so x changes only once the number has been read and has passed its bounds.
card_values& card_values::real(float& x) {
  note_card_value(x);
  float v = x;
  reader_.real(v);
  ++values_read_;
  if (!reader_.ok() || !std::isfinite(v)) fail("a number");
  x = static_cast<float>(bounded_card_value(*source_, keyword_, line_, static_cast<double>(v)));
  return *this;
}

card_values& card_values::integer(int& x) {
  note_card_value(x);
  int v = x;
  reader_.integer(v);
  ++values_read_;
  if (!reader_.ok()) fail("an integer");
  x = static_cast<int>(bounded_card_value(*source_, keyword_, line_, static_cast<double>(v)));
  return *this;
}

// The form for cards of several values. values_read_ is raised before the check, so the first
// value has position 1. Unlike the form without an item, it does not note the value held before.
card_values& card_values::real(float& x, std::string_view item, double previous) {
  float v = x;
  reader_.real(v);
  ++values_read_;
  if (!reader_.ok() || !std::isfinite(v)) fail("a number");
  x = static_cast<float>(bounded_item_value(*source_, keyword_, item, line_, static_cast<double>(v), values_read_, previous));
  return *this;
}

card_values& card_values::integer(int& x, std::string_view item, double previous) {
  int v = x;
  reader_.integer(v);
  ++values_read_;
  if (!reader_.ok()) fail("an integer");
  x = static_cast<int>(bounded_item_value(*source_, keyword_, item, line_, static_cast<double>(v), values_read_, previous));
  return *this;
}

// expected is both the wording of the error and the switch for the extra test below: only a caller
// that passes file_name has an empty word refused.
card_values& card_values::word(std::string& s, int width, std::string_view expected) {
  reader_.text(s, width);
  ++values_read_;
  if (!reader_.ok()) fail(expected);
  // An empty name ("") names no file: the run would stop later at the first use, naming none.
  if (expected == file_name && rtrim_blanks(s).empty()) fail(expected);
  return *this;
}

// x arrives as the value held so far and is returned as read, so a caller can assign the result to
// the same variable.
float read_real(card_file& f, std::string_view kw, float x) {
  card_values(f, kw).real(x);
  return x;
}

int read_int(card_file& f, std::string_view kw, int i) {
  card_values(f, kw).integer(i);
  return i;
}

// A line of 0 or less means the last line read from f.
std::string card_where(const card_file& f, std::string_view kw, int line) {
  const int n = line > 0 ? line : f.last_line_number();
  return rtrim_blanks(kw) + ", line " + std::to_string(n) + " of " + f.name();
}

// Names on a card are relative to the folder of the file that holds the card. When that file's
// name has no folder, the run's flowpath is used.
std::string naming_folder(const card_file& f) {
  const std::string folder = filepath(f.name());
  return folder.empty() ? rtrim_blanks(zefrin_def.flowpath) : folder;
}

std::string card_input_name(const card_file& f, std::string_view kw, std::string_view name) {
  const std::string file = name_in_folder(name, naming_folder(f));
  // An empty name is returned before it can be noted as an input file.
  if (file.empty()) return file;
  note_named(file, card_where(f, kw), false);
  note_input(file);
  return file;
}

// The true marks the file as an output in the record of named files, where card_input_name passes
// false.
std::string card_output_name(const card_file& f, std::string_view kw, std::string_view name) {
  const std::string file = name_in_folder(name, naming_folder(f));
  note_named(file, card_where(f, kw), true);
  return file;
}

std::string read_word(card_file& f, std::string_view kw, int width) {
  std::string w;
  card_values(f, kw).word(w, width);
  return w;
}

// outcome says what happens to the unknown word and heading introduces the list of accepted words,
// which are joined by single blanks. This is a warning, so reading goes on.
void warn_unknown_word(const card_file& f, std::string_view card, std::string_view word, std::string_view outcome,
                       const std::vector<std::string>& words, std::string_view what, std::string_view heading) {
  std::string list;
  for (const std::string& w : words) list += (list.empty() ? "" : " ") + w;
  diag_lib::diag_print_warning(std::string(card) + " " + std::string(word) + " is not " + std::string(what) + ", " +
                               std::string(outcome) + ", line " + std::to_string(f.last_line_number()) + " of " +
                               f.name() + "; " + std::string(heading) + ": " + list);
}

// Returns whether card_boolean reported no error; the switch itself comes back in sw.
bool read_switch(card_file& f, bool& sw) {
  int ierr = 0;
  card_boolean(f, sw, ierr);
  return ierr == 0;
}

}  // namespace zefrin
