// Cards that no reader took and words a block does not know. Each is reported where it is met, naming the
// line and the file (with the one known card within two edits, when there is one), skipped, and listed
// again at the end of the set-up summary and of the run, where the many lines in between cannot hide it.
#pragma once

#include <string>
#include <string_view>

#include "input/card_file.h"

namespace zefrin {

// Records a control-file keyword no reader took at line of f and writes its line:
// "WSE_OUT_TIMES_LST not found, line 12 of case.zfcards; did you mean WSE_OUT_TIMES_LIST?"
void report_card_not_found(const card_file& f, const std::string& keyword, int line);

// Records a word of a block that is none of the block's cards (the caller warns).
void note_block_word_not_found(const card_file& f, std::string_view block, std::string_view word);

// "; did you mean NAME?" for the one known card (with block_words, card or block word) near word, else "".
std::string did_you_mean(std::string_view word, bool block_words = false);

// The warning that lists every card and block word not found so far; nothing when there is none.
void print_cards_not_found();

}  // namespace zefrin
