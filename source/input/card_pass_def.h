// What the control file's card loop took: the explicit solver's own pass over the file reports only the
// lines that neither it nor the card loop's readers took.
#pragma once

#include <string>
#include <vector>

namespace zefrin {

// The first value a card reader took since `first_value` was last cleared: the unit a bare number is in
// ("" when the value takes no unit) and the value its target held before the card, in that unit (after the
// default steps, the card's default). The card reference of docs/CARDS.md is checked against it.
struct card_value_taken {
  bool taken = false;
  bool is_switch = false;  // an ON/OFF switch: before is 1 (on) or 0 (off)
  double before = 0.0;
  std::string units;
};

// A card no reader took (block "" for the control file's own cards) or a word a block does not know.
struct card_not_found {
  std::string keyword;
  int line = 0;
  std::string file;
  std::string block;
  std::string near;  // the one known card within two edits, or ""
};

struct card_pass_def_t {
  int lines_read = 0;             // the last line the card loop read (its end card, or the file's end)
  std::vector<int> unclaimed;     // lines whose keyword no reader took, ascending
  card_value_taken first_value;   // what the value readers took first
  std::vector<card_not_found> not_found;  // in the order met, reported again at the ends of set-up and run
};

inline card_pass_def_t card_pass_def;

}  // namespace zefrin
