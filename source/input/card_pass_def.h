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

// A card a reader took: its keyword, the block it stands in ("" for a card of its own), the file and the line.
struct card_taken {
  std::string keyword;
  std::string block;
  std::string file;
  int line = 0;
  int block_line = 0;
  std::string text;  // the line as it stands
};

// A value of a card of several that a reader checked against its item's bounds: the item and the value's
// place on the card line (1 the first after the keyword).
struct card_item_seen {
  std::string item;
  int position = 0;
};

struct card_pass_def_t {
  std::string control_file;       // the file the card loop read
  int lines_read = 0;             // the last line the card loop read (its end card, or the file's end)
  std::vector<int> unclaimed;     // lines whose keyword no reader took, ascending
  card_value_taken first_value;   // what the value readers took first
  std::vector<card_item_seen> items_seen;  // the items of cards of several values checked, as read
  std::vector<card_not_found> not_found;  // in the order met, reported again at the ends of set-up and run
  // The cards the card loops took and the cards their block readers read, in the order read: a check of
  // the set-up names the card a value came from (card_read_place()).
  std::vector<card_taken> taken;
};

inline card_pass_def_t card_pass_def;

}  // namespace zefrin
