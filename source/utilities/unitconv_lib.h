// Conversion of real values between named units of one physical kind: converted = value * fac + offset.
//
// Unit texts are matched after turning A-Z to lower case; trailing blanks do not count, leading blanks
// do. The blank text and "!", "#", "-" name the no-unit class, which converts only to itself (factor 1).
// An unknown unit or units of different kinds end the run with a console message (no diagnostic log),
// after one line of console input, by throwing run_stopped.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "utilities/arrays.h"

namespace zefrin::unitconv_lib {

// Unit kinds; 0 is the no-unit class.
enum unit_kind : int {
  kind_none = 0,
  kind_angle = 1,
  kind_time = 2,
  kind_length = 3,
  kind_speed = 4,
  kind_temperature = 5,
  kind_mass = 6,
  kind_density = 7,
  kind_pressure = 8,
  kind_mass_fraction = 9,
  kind_volume_flow_rate = 10,
  kind_volume = 11,
  kind_acceleration = 12,
  kind_area_per_time = 13,
  kind_mass_per_area_per_time2 = 14,
};
inline constexpr int num_unit_kinds = 14;
inline constexpr int max_units_per_kind = 12;

// Factor (and offset) of the conversion from fromunits to tounits.
void unitconv_var(std::string_view fromunits, std::string_view tounits, float& fac);
void unitconv_var(std::string_view fromunits, std::string_view tounits, float& fac, float& offset);

// val = val * fac + offset, in 4-byte arithmetic.
void unitconv_scal(std::string_view fromunits, std::string_view tounits, float& val);

// Converts vals(1..n) in place; n <= 0 leaves the array untouched. Long arrays are converted in parallel.
void unitconv_vec(std::string_view fromunits, std::string_view tounits, int n, array1<float>& vals);
// The same for n contiguous values starting at vals.
void unitconv_vec(std::string_view fromunits, std::string_view tounits, int n, float* vals);

// The factor alone; the offset is neither computed nor applied.
float unitconv_fac(std::string_view fromunits, std::string_view tounits);

// What would stop a conversion from fromunits to tounits, as the lines of its message (empty when the
// conversion is possible). Never stops the run: a card reader adds its card and line and stops itself.
std::vector<std::string> unitconv_problem(std::string_view fromunits, std::string_view tounits);

// Looks a unit text up: iunit is the unit's number within its kind itype (both 0 for the no-unit class);
// ierr is 0 when the text is known, -1 when not (then iunit and itype are 0). Never stops the run.
void unitcodes(std::string_view unitstr, int& iunit, int& itype, int& ierr);

}  // namespace zefrin::unitconv_lib
