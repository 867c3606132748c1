// A word inside a block of the control file that is none of the block's cards.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "input/card_file.h"

namespace zefrin {

// Warns in one line, as the card loop reports a card it does not know, naming the word, the block and the
// line of f just read: "Card WSE_CURV not found in block WSE_BEGIN, line 12 of case.zfcards". The block
// goes on with its next line; the word is listed again, with the known word it is near, at the ends of
// set-up and run.
void warn_unknown_block_card(const card_file& f, std::string_view block, std::string_view word);

// A block reader takes the mark when its block starts; true when a word unknown to a block was met since.
std::size_t block_words_mark();
bool block_words_since(std::size_t mark);

// Ends the run when a block would be lost (what says how: "Boundary block gives no boundary condition"):
// the words unknown to a block since mark, each with its line and the card it is near, and the line where
// the block ended.
[[noreturn]] void stop_block_lost(const card_file& f, const std::string& what, std::size_t mark);

}  // namespace zefrin
