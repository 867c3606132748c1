// Horizontal and vertical projection blocks of a card file.
#include <string>

#include "geospatial/geo_def.h"
#include "geospatial/geospatial.h"
#include "input/card_blocks.h"
#include "input/card_file.h"
#include "input/card_values.h"
#include "utilities/diag_lib.h"

namespace zefrin {

namespace {

// A block is read for at most this many lines, comments and the end card included.
constexpr int max_block_lines = 10;

// Value widths the block words are compared over.
constexpr int keyword_len = 37;
constexpr int value_len = 200;

// Makes a word exactly width characters long, cutting the tail or filling with blanks, so that
// trailing blanks never decide a comparison. At width 6, "FEET" becomes "FEET" plus two blanks and
// "US_FEET" becomes "US_FEE".
std::string padded(const std::string& s, std::size_t width) {
  std::string t = s.substr(0, std::min(width, s.size()));
  t.resize(width, ' ');
  return t;
}

// Re-reads the current line as the keyword and one value; a line without a value takes the first item
// of the next line.
std::string read_value(card_file& f) {
  // The caller has already consumed this line to find its keyword. Stepping back lets the list
  // reader start at the keyword again and run on into the next line when no value follows it; kw
  // is read only to get past it.
  f.backspace();
  std::string kw, value;
  list_reader r(f);
  r >> text_item{kw, keyword_len} >> text_item{value, value_len};
  r.finish();
  return value;
}

std::string line_of(const card_file& f, int n) { return "  at line " + std::to_string(n) + " of " + f.name(); }

// first_line is the number of the line last read when the block routine was entered. Both routines
// come here when the line limit or the end of the file is reached first.
[[noreturn]] void block_not_closed(const card_file& f, int first_line, const char* kind, const char* endcard) {
  diag_lib::diag_print_error(std::string(kind) + " projection block without its end card", "  in file: " + f.name(),
                             "  block opened at line " + std::to_string(first_line),
                             "  The block must end with " + std::string(endcard) + " or END within " +
                                 std::to_string(max_block_lines) + " lines");
}

void unknown_word(const card_file& f, const char* what, const std::string& value) {
  diag_lib::diag_print_warning(std::string("Unknown ") + what + " in projection block: " + value,
                               line_of(f, f.last_line_number()), "  The setting keeps its previous value");
}

// Code whose table entry equals the value cut or padded to width; -1 when none does.
int match_name(const array1<std::string>& table, int lo, int hi, const std::string& value, std::size_t width) {
  // Both sides are cut to the same width, so two table entries that agree over that width cannot
  // be told apart and the lower code wins. lo and hi must lie within the bounds of the table.
  const std::string v = padded(value, width);
  for (int code = lo; code <= hi; ++code)
    if (padded(table(code), width) == v) return code;
  return -1;
}

}  // namespace

// Expects the opening card to be the line just read. proj is updated in place: a card that is
// absent leaves its field alone, and a repeated card overrides the earlier one. An unknown name
// only gives a warning.
void proj_horiz_block(card_file& f, projection_type& proj) {
  const int first_line = f.last_line_number();
  bool closed = false;
  std::string line;
  for (int nline = 1; nline <= max_block_lines; ++nline) {
    // The end of the file leaves closed false and so ends in the same error as a block that is too
    // long.
    if (!f.read_line(line)) break;
    if (is_comment(line)) continue;
    std::string kw;
    list_read_text(line, text_item{kw, keyword_len});
    if (kw == "COORDINATE_DATUM" || kw == "HORIZONTAL_DATUM" || kw == "DATUM") {
      const std::string value = read_value(f);
      const int code = match_name(geo_def.hdatumnames, 0, 2, value, hdatumnames_len);
      if (code >= 0)
        proj.hdatum = code;
      else
        unknown_word(f, "horizontal datum", value);
    } else if (kw == "COORDINATE_SYSTEM" || kw == "COORD_SYSTEM" || kw == "SYSTEM" ||
               kw == "HORIZONTAL_COORDINATE_SYSTEM") {
      const std::string value = read_value(f);
      const int code = match_name(geo_def.hsystemnames, 0, 22, value, hsystemnames_len);
      if (code >= 0)
        proj.hsystem = code;
      else
        unknown_word(f, "horizontal coordinate system", value);
    } else if (kw == "COORDINATE_ZONE" || kw == "ZONE") {
      const std::string value = read_value(f);
      long long zone = 0;
      // Text that is no integer, or one outside the int range, becomes zone 0, the value the State
      // Plane test below takes as "no zone". "17" gives 17 and "17N" would have to pass
      // parse_int_item to give anything else than 0.
      proj.hzone =
          (parse_int_item(value, zone) && zone >= -2147483647LL && zone <= 2147483647LL) ? static_cast<int>(zone) : 0;
    } else if (kw == "COORDINATE_UNITS" || kw == "HORIZONTAL_UNITS" || kw == "UNITS") {
      const std::string value = read_value(f);
      // Only RADIANS to DEGREES can be given; the value is compared over 15 characters.
      const int code = match_name(geo_def.hunitsnames, 0, 4, value, 15);
      if (code >= 0)
        proj.hunits = code;
      else
        unknown_word(f, "horizontal units", value);
    } else if (kw == "HORIZONTAL_PROJECTION_END" || kw == "HORIZ_PROJ_END" || kw == "END") {
      closed = true;
      break;
    } else if (kw == "HORIZONTAL_PROJECTION_BEGIN" || kw == "HORIZ_PROJ_BEGIN") {
      // An opening card here means the current block was not closed; blocks do not nest.
      diag_lib::diag_print_error("Found a horizontal projection block within another ",
                                 "  horizontal projection block");
    } else if (!kw.empty()) {
      // A blank line has an empty keyword and is passed over without a warning, but it still
      // counts towards the line limit.
      warn_unknown_block_card(f, "HORIZONTAL_PROJECTION_BEGIN", kw);
    }
  }
  if (!closed) block_not_closed(f, first_line, "Horizontal", "HORIZONTAL_PROJECTION_END");
  // Tested after the loop so that the zone card may come before or after the system card. Values
  // that proj held on entry count too.
  if (proj.hsystem == hsystem_stateplane && proj.hzone == 0)
    diag_lib::diag_print_error("Invalid horizontal projection specified",
                               "  Zone must be specified for State Plane Coordinate System");
}

// Works like proj_horiz_block but is stricter: an unknown datum or unit, or an unreadable offset,
// is an error here instead of a warning that keeps the old value.
void proj_vert_block(card_file& f, projection_type& proj) {
  const int first_line = f.last_line_number();
  bool closed = false;
  std::string line;
  for (int nline = 1; nline <= max_block_lines; ++nline) {
    if (!f.read_line(line)) break;
    if (is_comment(line)) continue;
    std::string kw;
    list_read_text(line, text_item{kw, keyword_len});
    if (kw == "DATUM" || kw == "VERTICAL_DATUM") {
      const std::string value = read_value(f);
      const int code = match_name(geo_def.vdatumnames, 0, 9, value, vdatumnames_len);
      // match_name returns -1 for an unknown name; the error comes before the assignment so that
      // -1 does not end up in proj.
      if (code < 0) diag_lib::diag_print_error("Invalid Input Vertical Coordinate Datum: ", value);
      proj.vdatum = code;
    } else if (kw == "UNITS" || kw == "VERTICAL_UNITS") {
      const std::string value = read_value(f);
      // Six characters: US_FEET and INTL_FEET match their cut table entries.
      const int code = match_name(geo_def.vunitsnames, 1, 4, value, vunitsnames_len);
      if (code < 0) diag_lib::diag_print_error("Invalid Input Vertical Coordinate Units: ", value);
      proj.vunits = code;
    } else if (kw == "OFFSET" || kw == "VERTICAL_OFFSET") {
      const std::string value = read_value(f);
      double v = 0.0;
      if (!parse_real_item(value, v))
        diag_lib::diag_print_error("Invalid Input Vertical Offset: ", value, line_of(f, f.last_line_number()));
      // The offset is stored as written, narrowed to 4 bytes; it is not scaled by the vertical
      // units here, so the order of the two cards does not matter.
      proj.voffset = static_cast<float>(v);
    } else if (kw == "VERTICAL_PROJECTION_END" || kw == "VERT_PROJ_END" || kw == "END") {
      closed = true;
      break;
    } else if (kw == "VERTICAL_PROJECTION_BEGIN" || kw == "VERT_PROJ_BEGIN") {
      diag_lib::diag_print_error("Found a vertical projection block within another ", "  vertical projection block");
    } else if (!kw.empty()) {
      warn_unknown_block_card(f, "VERTICAL_PROJECTION_BEGIN", kw);
    }
  }
  if (!closed) block_not_closed(f, first_line, "Vertical", "VERTICAL_PROJECTION_END");
}

}  // namespace zefrin
