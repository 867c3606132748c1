#include "input/card_scalar.h"

#include <cmath>
#include <string>
#include <vector>

#include "input/card_values.h"
#include "utilities/diag_lib.h"
#include "utilities/file_helpers.h"
#include "utilities/unitconv_lib.h"

namespace zefrin {

void card_scalar(card_file& f, std::string_view defaultunits, std::string_view internalunits, float& value,
                 int& ierr) {
  // The whole line is read and shown: a value or unit far to the right is still the card's.
  const std::string card_line = reread_card_line(f);
  const std::string& line = card_line;
  {
    float before = value;
    if (std::isfinite(before) && unitconv_lib::unitconv_problem(internalunits, defaultunits).empty())
      unitconv_lib::unitconv_scal(internalunits, defaultunits, before);
    note_card_value(before, defaultunits);
  }

  // Items that cannot be read keep these presets: -9999 marks a missing value.
  constexpr float missing = -9999.0f;
  float val = missing;
  std::string keyword, units, suffix;
  list_read_text(line, text_item{keyword, 37}, val, text_item{units, 10}, text_item{suffix, 1});

  if (units.empty() && std::fabs(val - missing) < 1.0e-5f)
    diag_lib::diag_print_error("Invalid Card Specification: ", line, "  Missing Card Value");
  // "nan" and "inf" read as numbers, but no card means them.
  if (!std::isfinite(val))
    diag_lib::diag_print_error("Invalid Card Specification: ", line, "  Card value must be a finite number");
  value = val;

  // A second word adds its first character: "deg" "celcius" gives "deg c".
  if (!suffix.empty() && suffix[0] != ' ') {
    units = rtrim_blanks(units) + " " + suffix;
    if (units.size() > 10) units.resize(10);
  }
  ierr = 0;
  if (units.empty() || units[0] == ' ' || units[0] == '!' || units[0] == '#') units = std::string(defaultunits);
  // A unit that cannot be converted stops the run here, where the card and its line are known.
  std::vector<std::string> problem = unitconv_lib::unitconv_problem(units, internalunits);
  if (!problem.empty()) {
    problem.push_back("  Card: " + rtrim_blanks(keyword));
    problem.push_back("  Line " + std::to_string(f.last_line_number()) + ": " + card_line);
    problem.push_back("  File: " + f.name());
    diag_lib::diag_print_error_v(problem);
  }
  unitconv_lib::unitconv_scal(units, internalunits, value);
  value = static_cast<float>(bounded_card_value(f, keyword, card_line, static_cast<double>(value), internalunits));
}

}  // namespace zefrin
