// Reads a card's calendar date and time of day.
#pragma once

#include "input/card_file.h"

namespace zefrin {

// Re-reads the card line just read by the card loop: after the keyword, a date yyyy-mm-dd and a time
// hh:mm:ss or hh:mm (fixed-width fields, any one separator character between them; blanks inside a field
// are ignored). The fields are returned as written. A date or time that cannot be read ends the run.
void card_datetime(card_file& f, int& year, int& month, int& day, int& hour, int& minute, int& second);

}  // namespace zefrin
