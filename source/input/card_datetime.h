// Reads a card's calendar date and time of day.
#pragma once

#include <string>

#include "input/card_file.h"

namespace zefrin {

// Re-reads the card line just read by the card loop: after the keyword, a date yyyy-mm-dd and a time
// hh:mm:ss or hh:mm (fixed-width fields, any one separator character between them; blanks inside a field
// are ignored). The fields are returned as written. A date or time that cannot be read, or one that does not
// exist (month 13, 30 February, hour 24), ends the run naming the card, its line and the file.
void card_datetime(card_file& f, int& year, int& month, int& day, int& hour, int& minute, int& second);

// The days of a month of the Gregorian calendar (0 for a month that is not 1 to 12).
int days_in_month(int year, int month);
// What makes a date and time not exist ("month 13 is not 1 to 12"), or "" when it does.
std::string nonexistent_date(int year, int month, int day, int hour, int minute, int second);

}  // namespace zefrin
