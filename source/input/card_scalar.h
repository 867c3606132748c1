// Reads a card's number with its optional unit name and converts it to the caller's internal unit.
#pragma once

#include <string_view>

#include "input/card_file.h"

namespace zefrin {

// Re-reads the card line just read by the card loop (the keyword, a value, an optional unit name of up to
// 10 characters and the first character of a following word, so "deg c" may be written as two words).
// A value without a unit name is in defaultunits; a unit word beginning with "!" or "#" is a comment.
// The value is returned in internalunits; ierr is 0. A missing value ends the run, and so does a unit
// unknown or of another kind than internalunits (naming the card, the line and the file).
void card_scalar(card_file& f, std::string_view defaultunits, std::string_view internalunits, float& value,
                 int& ierr);

}  // namespace zefrin
