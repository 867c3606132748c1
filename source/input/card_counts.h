// Counts read from a card file that size tables: none may ask for more values than the file holds.
#pragma once

#include <string_view>

#include "input/card_file.h"

namespace zefrin {

// The number of values a file holds, every line counted: its items, a repeat count "n*x" as n values. No
// count read from the file can ask for more, so none sizes a table beyond what the file can fill.
long long values_held(const card_file& f);

// Ends the run naming the card, the line and the file when a count read from line `line` of f is larger
// than values_held(f), before anything is allocated.
void check_count(const card_file& f, std::string_view card, int line, long long n);

}  // namespace zefrin
