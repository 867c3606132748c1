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

}  // namespace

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
}

}  // namespace zefrin
