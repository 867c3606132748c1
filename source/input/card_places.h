// Where a card and a file were read, for the messages of the checks that come after the card loop: the
// card loop notes every card its readers take (and the block readers every card of a block), with its line
// and the line's text (card_pass_def.taken), and a check looks up the card that gave its value or named
// its file, as a place of the message service (utilities/diag_lib.h).
#pragma once

#include <cstddef>
#include <initializer_list>
#include <string_view>

#include "input/card_file.h"
#include "utilities/diag_lib.h"

namespace zefrin {

// Notes a card the card loop's readers took (line: its keyword's line) for card_read_place(), as the
// record at position `at` (before the records of its block's cards).
void note_card_taken(const card_file& f, std::string_view keyword, int line, std::size_t at);
// A place for the message service while a check of the set-up looks at values of these cards: the last of
// them the card loops took or a block reader read whose line holds `holding` as a name or number of its own
// (a file name, a dataset path, a layer's number),
// with its line (and block); when none was read, the control file. No names: any card.
diag_lib::where card_read_place(std::initializer_list<std::string_view> names, std::string_view holding = {});
// The same for the n-th of them read (the card of the n-th structure or operation of a kind).
diag_lib::where card_read_place_nth(std::initializer_list<std::string_view> names, int n);
// The card the card loop took at a line of the control file (a block's opening card, whose line a record of
// the block keeps: a size class, a bed layer), as a place; the control file when line is 0 or none was taken.
diag_lib::where card_read_place_at(int line);
// The card that named a file (the last card whose line holds it, or its name without the folder, as a name
// of its own) or, when path is given, a dataset or string of it (the last card whose line holds the file
// and the path, else the path alone), as a place; an empty place that names nothing while a card of the
// control file is being read (its own place is in force) or when no card holds the name.
diag_lib::where card_naming(std::string_view file, std::string_view path = {});

// Whether the text names a file that a card the card loops took gave on its line; then place is that card's.
// The message service asks it for a message that no reader's place locates (diag_lib::set_name_locator).
bool card_gave_file(const std::string& text, diag_place& place);

// The places of a data file while a reader reads it: the card that named the file, then the file and the
// last line read.
struct file_place {
  diag_lib::where named;
  diag_lib::where at;
  // A fixed line (0: the file alone), for the checks after the file is read.
  void set_line(int n) { at.set_line(n); }
};
file_place reading(const card_file& f);

// The places of a dataset of an ORVID file while it is read and its values checked: the card that named
// it, then the file, the dataset's path and the index of the value checked.
struct dataset_place {
  diag_lib::where named;
  diag_lib::where at;
  void set_index(long long i) { at.set_index(i); }
};
dataset_place reading_dataset(std::string_view file, std::string_view path);

}  // namespace zefrin
