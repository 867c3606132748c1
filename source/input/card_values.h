// What every component's card routine uses: the test of a keyword against a card's names, the re-read of
// the card line, and plain values of that line: numbers without units, integers and words, read again from
// the line whose keyword the card loop has just read. Only that line is read: a value missing from it, or one that is not
// of the expected kind, ends the run naming the card, the line and the file, instead of taking the first
// item of the next line (which would swallow the next card) or leaving a silent default.
#pragma once

#include <initializer_list>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "input/card_bounds.h"
#include "input/card_file.h"
#include "input/card_places.h"
#include "input/in_lib_items.h"

namespace zefrin {

// True when the keyword is one of the card's names (a card may have several spellings).
bool is_card(std::string_view kw, std::initializer_list<std::string_view> names);

// The first word of the next line that holds one (blank lines are passed over), a keyword cut to width,
// into word; false at the end of the file. The block readers walk their blocks with it.
bool read_keyword(card_file& f, std::string& word, int width = 37);

// True when a line's first word opens a comment: it begins with one of marks. The block readers (boundary,
// tidal and parent blocks) take "!" and "#"; the control file's card loop takes "*" as well.
inline constexpr std::string_view comment_marks = "!#";
bool is_comment(std::string_view word, std::string_view marks = comment_marks);

// The card line whose keyword the card loop has just read, whole: f steps back over it and reads it again,
// so afterwards f stands after it as before. Empty when nothing has been read yet.
std::string reread_card_line(card_file& f);

// Notes the first value a card reader takes (card_pass_def.first_value): the value its target held and
// the unit a bare number is in.
void note_card_value(double before, std::string_view units = {}, bool is_switch = false);
// The same for a card of several values that one unit name at its end applies to (no single value before).
void note_card_units(std::string_view units);

// A number of a card line checked against the card's row of the bounds table (input/card_bounds.h), found by
// the card and the block f is reading it in: the value when it lies inside (or the card has no row), the
// bound with a warning at the card when its bound moves a value onto it; otherwise the run stops naming the
// card, the range, the line and the file. units is the unit the value is in when it is not the row's own
// (card_scalar converts it); line is the card line as read.
double bounded_card_value(const card_file& f, std::string_view keyword, const std::string& line, double v,
                          std::string_view units = {});
// A value of a card of several values (a count, a list, a grid's sizes) checked against its item's row of the
// table (card_item_bound): as bounded_card_value checks a card's one value, the message naming the value's
// place on the line (position, 1 the first after the keyword); for an item whose values come in order, also
// against previous, the item's value before it on the line (NaN for its first).
double bounded_item_value(const card_file& f, std::string_view keyword, std::string_view item, const std::string& line,
                          double v, int position, double previous = std::numeric_limits<double>::quiet_NaN());
// A value of a data file (a dataset's cell, a line of a scatter set) against the bounds of its kind
// (file_value_bound): outside them the run stops naming the value, the range and where it stands (place:
// the file, the dataset and cell or the line, one piece each).
void bounded_file_value(const card_bound& b, double v, const std::vector<std::string>& place);
// The opening card of the block whose word f has just read ("" for a card of its own).
std::string card_block(const card_file& f);

class card_values {
 public:
  // Steps f back over the card line and reads it again; the keyword is passed over. Afterwards f stands
  // after the card line, as the card loop expects.
  card_values(card_file& f, std::string_view keyword);
  card_values(const card_values&) = delete;
  card_values& operator=(const card_values&) = delete;

  card_values& real(float& x);  // a finite number
  card_values& integer(int& x);
  // A value of a card of several, checked against the row of its item (bounded_item_value); previous as there.
  card_values& real(float& x, std::string_view item, double previous = std::numeric_limits<double>::quiet_NaN());
  card_values& integer(int& x, std::string_view item, double previous = std::numeric_limits<double>::quiet_NaN());
  // Cut to width characters; -1 keeps the whole item. expected names the value in the message; with
  // file_name an empty or blank name fails too.
  static constexpr std::string_view file_name = "a file name";
  card_values& word(std::string& s, int width, std::string_view expected = "a word");

  const std::string& line() const { return line_; }
  // Ends the run naming the card, the line and the file: the value must be `expected`.
  [[noreturn]] void fail(std::string_view expected) const;

 private:

  std::string keyword_;
  const card_file* source_ = nullptr;
  std::string filename_;
  int line_number_ = 0;
  std::string line_;
  card_file text_;
  in_lib::strict_read reader_;
  int values_read_ = 0;  // the values of the line read so far, after the keyword
};

// The one value of a card line, for card routines that read a single value (card_values reads several).
// A null item ("KEYWORD ,") leaves the value given, which is then returned; a missing or malformed one
// ends the run as card_values does.
float read_real(card_file& f, std::string_view kw, float x = 0.0f);
int read_int(card_file& f, std::string_view kw, int i = 0);
// Cut to width characters (-1 keeps the whole item).
std::string read_word(card_file& f, std::string_view kw, int width = 37);
// A file name that a line of f gives (name, as read from it), by the one rule for names: an absolute name
// as given, a relative one ("../" included) from the folder of f, the file that names it (the control file,
// a parent's control file, ...). Noted with the card and its line (card_where), as the name of a file the
// run reads (card_input_name: an input of the run from then on, so that no output may land on it) or
// writes (card_output_name), so that a clash names where each was given. A blank name stays blank.
std::string card_input_name(const card_file& f, std::string_view kw, std::string_view name);
std::string card_output_name(const card_file& f, std::string_view kw, std::string_view name);
// The folder the names of f are taken from: f's own (with its separator); a file named without a folder
// stands where the control file does (a control file named without one, or a text held in memory).
std::string naming_folder(const card_file& f);
// "KW, line n of file": the card and the line of f last read (or line, when given).
std::string card_where(const card_file& f, std::string_view kw, int line = 0);

// The card's ON/OFF switch (card_boolean): any other value warns, leaves sw as it was and gives false.
bool read_switch(card_file& f, bool& sw);

// A card's word that is none of the words the card takes: one warning line naming the card, the word, what
// the card did instead (outcome), the line of f just read and the file, then the words taken, as in
// "RIEMANN_SOLVER ROEX is not one of its words, kept HLL, line 7 of case.zfcards; the words: ROE HLL HLLC".
// what and heading name the kind of word where the card has a name for it ("a scheme", "the schemes").
void warn_unknown_word(const card_file& f, std::string_view card, std::string_view word, std::string_view outcome,
                       const std::vector<std::string>& words, std::string_view what = "one of its words",
                       std::string_view heading = "the words");

// The words of a name table, for warn_unknown_word.
template <class Names>
std::vector<std::string> word_list(const Names& names) {
  std::vector<std::string> w;
  for (const auto& n : names) w.emplace_back(n);
  return w;
}

}  // namespace zefrin
