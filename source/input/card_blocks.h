// A word inside a block of the control file that is none of the block's cards.
#pragma once

#include <string_view>

#include "input/card_file.h"

namespace zefrin {

// Warns in one line, as the card loop reports a card it does not know, naming the word, the block and the
// line of f just read: "Card WSE_CURV not found in block WSE_BEGIN, line 12 of case.zfcards". The block
// goes on with its next line.
void warn_unknown_block_card(const card_file& f, std::string_view block, std::string_view word);

}  // namespace zefrin
