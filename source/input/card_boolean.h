// Reads a card's ON/OFF switch.
#pragma once

#include "input/card_file.h"

namespace zefrin {

// Re-reads the card line just read by the card loop: the keyword and a value beginning with "ON" (sw
// true) or "OFF" (sw false), in any case. A line without the value ends the run naming the card, the line
// and the file. Any other value warns, leaves sw as it was and sets ierr to -2; otherwise ierr is 0.
void card_boolean(card_file& f, bool& sw, int& ierr);

}  // namespace zefrin
