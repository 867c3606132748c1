#include "input/card_datetime.h"

#include <climits>
#include <string>

#include "input/card_values.h"
#include "utilities/diag_lib.h"

namespace zefrin {

namespace {

// A fixed-width integer field: blanks are ignored, an all-blank field reads as 0 (blank) and anything but
// an optional sign and digits fails.
bool datetime_field(std::string_view text, std::size_t first, std::size_t width, int& v, bool& blank) {
  std::string s;
  for (std::size_t k = first; k < first + width; ++k) {
    const char c = k < text.size() ? text[k] : ' ';
    if (c != ' ') s += c;
  }
  blank = s.empty();
  if (blank) {
    v = 0;
    return true;
  }
  long long x = 0;
  if (!parse_int_item(s, x) || x < INT_MIN || x > INT_MAX) return false;
  v = static_cast<int>(x);
  return true;
}

const char* const month_names[] = {"January", "February", "March",     "April",   "May",      "June",
                                   "July",    "August",   "September", "October", "November", "December"};

}  // namespace

int days_in_month(int year, int month) {
  static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12) return 0;
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return days[month - 1] + (month == 2 && leap ? 1 : 0);
}

std::string nonexistent_date(int year, int month, int day, int hour, int minute, int second) {
  if (year < 1) return "year " + std::to_string(year) + " is before year 1";
  if (month < 1 || month > 12) return "month " + std::to_string(month) + " is not 1 to 12";
  const int n = days_in_month(year, month);
  if (day < 1 || day > n)
    return "day " + std::to_string(day) + " is not 1 to " + std::to_string(n) + " (" + month_names[month - 1] + " " +
           std::to_string(year) + ")";
  if (hour < 0 || hour > 23) return "hour " + std::to_string(hour) + " is not 0 to 23";
  if (minute < 0 || minute > 59) return "minute " + std::to_string(minute) + " is not 0 to 59";
  if (second < 0 || second > 59) return "second " + std::to_string(second) + " is not 0 to 59";
  return {};
}

void card_datetime(card_file& f, int& year, int& month, int& day, int& hour, int& minute, int& second) {
  const std::string line = reread_card_line(f);  // whole: a date far to the right is still the card's
  const std::string where = "  Line " + std::to_string(f.last_line_number());
  const std::string file = "  File: " + f.name();

  // The fields are looked for after the keyword, which may itself hold "-" or ":".
  std::size_t start = line.find_first_not_of(" \t");
  if (start == std::string::npos) start = line.size();
  start = line.find_first_of(" \t,", start);
  if (start == std::string::npos) start = line.size();
  const std::string_view rest = std::string_view(line).substr(start);

  // Date: yyyy?mm?dd beginning four characters before the first "-". A blank date field is a missing
  // value, not a zero.
  const std::size_t dash = rest.find('-');
  bool blank_y = false, blank_m = false, blank_d = false;
  if (dash == std::string_view::npos || dash < 4 || !datetime_field(rest, dash - 4, 4, year, blank_y) ||
      !datetime_field(rest, dash + 1, 2, month, blank_m) || !datetime_field(rest, dash + 4, 2, day, blank_d) ||
      blank_y || blank_m || blank_d)
    diag_lib::diag_print_error("Could not read date: ", line, where, file);

  // Time: hh?mm?ss beginning two characters before the first ":"; a missing seconds field reads as 0.
  const std::size_t colon = rest.find(':');
  bool blank = false;
  if (colon == std::string_view::npos) diag_lib::diag_print_error("Could not read date: ", line, where, file);
  if (colon < 2) diag_lib::diag_print_error("Could not read date: ", rest.substr(0, 37), where, file);
  const std::string_view tm = rest.substr(colon - 2);
  if (!datetime_field(tm, 0, 2, hour, blank) || !datetime_field(tm, 3, 2, minute, blank) ||
      !datetime_field(tm, 6, 2, second, blank))
    diag_lib::diag_print_error("Could not read date: ", tm.substr(0, 37), where, file);

  // A date that does not exist (2016-13-01, 2016-02-30) would run as another one: the calendar carries the
  // surplus into the next month or year, and the tide takes the nodal factors of the year as written.
  const std::string wrong = nonexistent_date(year, month, day, hour, minute, second);
  if (!wrong.empty()) {
    std::string kw;
    list_read_text(line, text_item{kw, 37});
    diag_lib::diag_print_error("Could not read ZEFRIN-Flow Control file card: ", kw,
                               "  Value must be a date and time that exist: the " + wrong, where + ": " + line, file);
  }
}

}  // namespace zefrin
