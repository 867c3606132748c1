/*
 * Converts values between units given by name. A name is looked up in one table and becomes a kind
 * (length, speed and so on) and a unit number within it; two names can be converted only if their
 * kinds agree. The pair then gives a factor and an offset, from the ratio of two sizes or, for
 * temperatures, from two small tables, and values become value × factor + offset. Callers either
 * ask for the problem text and handle it themselves, or convert directly, in which case a bad pair
 * ends the run.
 */
#include "utilities/unitconv_lib.h"

#include <iostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "utilities/diag_lib.h"
#include "utilities/file_helpers.h"
#include "utilities/run_stopped.h"
#include "utilities/zefrin_omp.h"

namespace zefrin::unitconv_lib {

namespace {

// One accepted spelling. Several spellings share a kind and unit, so "ft", "feet" and "foot" are
// the same unit to the rest of the code.
struct unit_name {
  std::string_view name;
  // Row of unit_size. Kinds start at 1, which leaves 0 to mean "no units".
  int kind;
  // Column of unit_size, also from 1. A new unit number needs its size at the same column: an
  // entry left out of a row is 0, and conversions to or from it would give an infinite or zero
  // factor. Temperatures use the two tables further down instead.
  int unit;
};

// The degree sign of the temperature names and the one-character angle name is the ordinal indicator
// U+00BA, accepted both as its Latin-1 byte and in UTF-8; the true degree sign U+00B0, which users type
// today, is accepted in UTF-8 as well.
#define ZEFRIN_ORD_L1 "\xBA"
// The sign is kept apart from the letter that follows it, and the compiler joins the two literals.
// Written as one literal, a following "c" or "f" would be read as a further hexadecimal digit of
// the escape.
#define ZEFRIN_ORD_U8 "\xC2\xBA"
#define ZEFRIN_DEG_U8 "\xC2\xB0"

// Every accepted name, lower case; no name occurs twice. Units are numbered within their kind.
constexpr unit_name unit_names[] = {
    // 1 angle
    {"rad", 1, 1}, {"radian", 1, 1}, {"radians", 1, 1},
    {"deg", 1, 2}, {"degree", 1, 2}, {"degrees", 1, 2}, {ZEFRIN_ORD_L1, 1, 2}, {ZEFRIN_ORD_U8, 1, 2}, {ZEFRIN_DEG_U8, 1, 2},
    // 2 time
    {"s", 2, 1}, {"sec", 2, 1}, {"second", 2, 1}, {"seconds", 2, 1},
    {"min", 2, 2}, {"minute", 2, 2}, {"minutes", 2, 2},
    {"h", 2, 3}, {"hr", 2, 3}, {"hrs", 2, 3}, {"hour", 2, 3}, {"hours", 2, 3},
    {"d", 2, 4}, {"dy", 2, 4}, {"day", 2, 4}, {"days", 2, 4},
    {"w", 2, 5}, {"wk", 2, 5}, {"week", 2, 5}, {"weeks", 2, 5},
    {"y", 2, 6}, {"yr", 2, 6}, {"yrs", 2, 6}, {"year", 2, 6}, {"years", 2, 6},
    // 3 length ("nm" is the nautical mile)
    {"um", 3, 1}, {"micron", 3, 1}, {"microns", 3, 1},
    {"mm", 3, 2}, {"millimeter", 3, 2}, {"millimeters", 3, 2},
    {"cm", 3, 3}, {"centimeter", 3, 3}, {"centimeters", 3, 3},
    {"m", 3, 4}, {"meter", 3, 4}, {"meters", 3, 4},
    {"km", 3, 5}, {"kilometer", 3, 5}, {"kilometers", 3, 5},
    {"in", 3, 6}, {"inch", 3, 6}, {"inches", 3, 6},
    {"ft", 3, 7}, {"feet", 3, 7}, {"foot", 3, 7},
    {"yd", 3, 8}, {"yds", 3, 8}, {"yard", 3, 8}, {"yards", 3, 8},
    {"sm", 3, 9}, {"smi", 3, 9}, {"mile", 3, 9}, {"mi", 3, 9}, {"statutemile", 3, 9}, {"statmi", 3, 9},
    {"nm", 3, 10}, {"nmi", 3, 10}, {"nauticalmile", 3, 10}, {"nautmi", 3, 10},
    // 4 speed
    {"mmps", 4, 1}, {"mm/s", 4, 1}, {"mm/sec", 4, 1}, {"millimeter/second", 4, 1}, {"millimeters/second", 4, 1},
    {"cmps", 4, 2}, {"cm/s", 4, 2}, {"cm/sec", 4, 2}, {"centimeter/second", 4, 2}, {"centimeters/second", 4, 2},
    {"mps", 4, 3}, {"m/s", 4, 3}, {"m/sec", 4, 3}, {"meter/second", 4, 3}, {"meters/second", 4, 3},
    {"kph", 4, 4}, {"km/hr", 4, 4}, {"km/h", 4, 4}, {"kilometer/hour", 4, 4}, {"kilometers/hour", 4, 4},
    {"fps", 4, 5}, {"ftps", 4, 5}, {"ft/s", 4, 5}, {"ft/sec", 4, 5}, {"feet/sec", 4, 5}, {"feet/second", 4, 5},
    {"foot/second", 4, 5},
    {"knot", 4, 6}, {"knots", 4, 6},
    {"mph", 4, 7}, {"mile/hr", 4, 7}, {"mi/hr", 4, 7}, {"miles/hour", 4, 7}, {"mile/hour", 4, 7},
    {"m/min", 4, 8}, {"meter/minute", 4, 8}, {"meters/minute", 4, 8},
    {"m/hr", 4, 9}, {"m/hrs", 4, 9}, {"meter/hour", 4, 9}, {"meters/hour", 4, 9}, {"meters/hours", 4, 9},
    {"ft/min", 4, 10}, {"fpm", 4, 10}, {"feet/min", 4, 10}, {"foot/min", 4, 10},
    {"ft/hr", 4, 11}, {"ft/hour", 4, 11}, {"feet/hr", 4, 11}, {"feet/hour", 4, 11},
    // 5 temperature: 1 Celsius, 2 Fahrenheit, 3 Kelvin, 4 Rankine
    {ZEFRIN_ORD_L1 "c", 5, 1}, {ZEFRIN_ORD_U8 "c", 5, 1}, {ZEFRIN_DEG_U8 "c", 5, 1}, {"c", 5, 1}, {"celcius", 5, 1}, {"cel", 5, 1},
    {"centigrade", 5, 1}, {"cen", 5, 1}, {"deg c", 5, 1},
    {ZEFRIN_ORD_L1 "f", 5, 2}, {ZEFRIN_ORD_U8 "f", 5, 2}, {ZEFRIN_DEG_U8 "f", 5, 2}, {"f", 5, 2}, {"fahrenheit", 5, 2}, {"fah", 5, 2},
    {"deg f", 5, 2},
    {ZEFRIN_ORD_L1 "k", 5, 3}, {ZEFRIN_ORD_U8 "k", 5, 3}, {ZEFRIN_DEG_U8 "k", 5, 3}, {"k", 5, 3}, {"kelvin", 5, 3}, {"kel", 5, 3},
    {ZEFRIN_ORD_L1 "r", 5, 4}, {ZEFRIN_ORD_U8 "r", 5, 4}, {ZEFRIN_DEG_U8 "r", 5, 4}, {"r", 5, 4}, {"rankine", 5, 4}, {"ran", 5, 4},
    // 6 mass (units 8, short ton, and 9, tonne, have no names)
    {"mg", 6, 1}, {"milligram", 6, 1},
    {"cg", 6, 2}, {"centigram", 6, 2},
    {"g", 6, 3}, {"gram", 6, 3},
    {"kg", 6, 4}, {"kilogram", 6, 4},
    {"oz", 6, 5}, {"once", 6, 5},
    {"lb", 6, 6}, {"pound", 6, 6},
    {"ton", 6, 7},
    // 7 density
    {"g/cm^3", 7, 1}, {"g/cm3", 7, 1}, {"gram/cm^3", 7, 1}, {"gram/centimeter^3", 7, 1},
    {"g/m^3", 7, 2}, {"g/m3", 7, 2}, {"gram/meter^3", 7, 2},
    {"kg/m^3", 7, 3}, {"kg/m3", 7, 3}, {"kilogram/meter^3", 7, 3},
    {"oz/gal", 7, 4},
    {"oz/in^3", 7, 5}, {"oz/in3", 7, 5}, {"oz/cin", 7, 5},
    {"lb/in^3", 7, 6}, {"lbs/in^3", 7, 6}, {"lb/in3", 7, 6}, {"lbs/in3", 7, 6}, {"lb/cin", 7, 6}, {"lbs/cin", 7, 6},
    {"lb/ft^3", 7, 7}, {"lb/ft3", 7, 7}, {"lb/cft", 7, 7}, {"lb/cf", 7, 7}, {"lbs/ft^3", 7, 7}, {"lbs/ft3", 7, 7},
    {"lbs/cft", 7, 7}, {"lbs/cf", 7, 7},
    {"lb/yd^3", 7, 8}, {"lb/yd3", 7, 8}, {"lb/cyd", 7, 8}, {"lbs/yd^3", 7, 8}, {"lbs/yd3", 7, 8}, {"lbs/cyd", 7, 8},
    {"ton/yd^3", 7, 9}, {"ton/yd3", 7, 9}, {"ton/cyd", 7, 9}, {"tons/yd^3", 7, 9}, {"tons/yd3", 7, 9},
    {"tons/cyd", 7, 9},
    // 8 pressure
    {"pa", 8, 1}, {"pascal", 8, 1}, {"pascals", 8, 1},
    {"hpa", 8, 2}, {"heptopascal", 8, 2}, {"heptopascals", 8, 2},
    {"kpa", 8, 3}, {"kilopascal", 8, 3}, {"kilopascals", 8, 3},
    {"kg/cm^2", 8, 4},
    {"kg/m^2", 8, 5},
    {"mb", 8, 6}, {"milibar", 8, 6},
    {"b", 8, 7}, {"bar", 8, 7},
    {"mmhg", 8, 8},
    {"inhg", 8, 9},
    {"psf", 8, 10}, {"lb/ft^2", 8, 10}, {"lb/ft2", 8, 10}, {"lb/foot^2", 8, 10}, {"lb/foot2", 8, 10},
    {"psi", 8, 11}, {"lb/in^2", 8, 11}, {"lb/in2", 8, 11}, {"lb/inch^2", 8, 11}, {"lb/inch2", 8, 11},
    // 9 mass fraction
    {"pph", 9, 1}, {"%", 9, 1},
    {"ppt", 9, 2}, {"g/kg", 9, 2}, {"psu", 9, 2},
    {"ppm", 9, 3}, {"mg/kg", 9, 3}, {"mgr/kg", 9, 3},
    {"kg/kg", 9, 4}, {"g/g", 9, 4},
    // 10 volume flow rate ("cms" is cubic metres per second; centimetres per second is "cmps")
    {"cms", 10, 1}, {"m^3/s", 10, 1}, {"cu m/s", 10, 1}, {"m^3/sec", 10, 1}, {"meter^3/second", 10, 1},
    {"meter^3/seconds", 10, 1},
    {"cmh", 10, 2}, {"m^3/hr", 10, 2}, {"cu m/hr", 10, 2}, {"m^3/hour", 10, 2}, {"meter^3/hour", 10, 2},
    {"meter^3/hours", 10, 2},
    {"cmd", 10, 3}, {"m^3/d", 10, 3}, {"cu m/d", 10, 3}, {"m^3/day", 10, 3}, {"meter^3/day", 10, 3},
    {"meter^3/days", 10, 3},
    {"cfs", 10, 4}, {"ft^3/s", 10, 4}, {"cu ft/s", 10, 4}, {"ft^3/sec", 10, 4}, {"feet^3/second", 10, 4},
    {"feet^3/seconds", 10, 4},
    {"cfh", 10, 5}, {"ft^3/hr", 10, 5}, {"cu ft/hr", 10, 5}, {"ft^3/hour", 10, 5}, {"feet^3/hour", 10, 5},
    {"feet^3/hours", 10, 5},
    {"cfd", 10, 6}, {"ft^3/d", 10, 6}, {"cu ft/d", 10, 6}, {"ft^3/day", 10, 6}, {"feet^3/day", 10, 6},
    {"feet^3/days", 10, 6},
    {"ls", 10, 7}, {"l/s", 10, 7}, {"l/sec", 10, 7}, {"l/second", 10, 7}, {"l/seconds", 10, 7},
    {"lh", 10, 8}, {"l/h", 10, 8}, {"l/hr", 10, 8}, {"l/hour", 10, 8}, {"l/hours", 10, 8},
    {"ld", 10, 9}, {"l/d", 10, 9}, {"l/day", 10, 9}, {"l/days", 10, 9},
    {"cys", 10, 10}, {"yd^3/s", 10, 10}, {"cu yd/s", 10, 10}, {"yd^3/sec", 10, 10}, {"yard^3/second", 10, 10},
    {"yard^3/seconds", 10, 10},
    {"cyh", 10, 11}, {"yd^3/hr", 10, 11}, {"cu yd/hr", 10, 11}, {"yard^3/hour", 10, 11}, {"yard^3/hours", 10, 11},
    {"cyd", 10, 12}, {"yd^3/d", 10, 12}, {"cu yd/d", 10, 12}, {"yard^3/day", 10, 12}, {"yard^3/days", 10, 12},
    // 11 volume
    {"mm^3", 11, 1}, {"millimeter^3", 11, 1}, {"cu millimeter", 11, 1}, {"cu millimeters", 11, 1},
    {"cm^3", 11, 2}, {"centimeter^3", 11, 2}, {"cu centimeter", 11, 2}, {"cu centimeters", 11, 2},
    {"m^3", 11, 3}, {"cu m", 11, 3}, {"cu meter", 11, 3}, {"cu meters", 11, 3},
    {"km^3", 11, 4}, {"cu kilometer", 11, 4}, {"cu kilometers", 11, 4},
    {"in^3", 11, 5}, {"inch^3", 11, 5}, {"cu inch", 11, 5}, {"cu inches", 11, 5},
    {"ft^3", 11, 6}, {"feet^3", 11, 6}, {"foot^3", 11, 6},
    {"yd^3", 11, 7}, {"yds^3", 11, 7}, {"yard^3", 11, 7}, {"cu yards", 11, 7},
    {"sm^3", 11, 8}, {"smi^3", 11, 8}, {"mile^3", 11, 8}, {"cu mile", 11, 8}, {"mi^3", 11, 8}, {"cu mi", 11, 8},
    {"statutemile^3", 11, 8}, {"statmi^3", 11, 8},
    {"nm^3", 11, 9}, {"nmi^3", 11, 9}, {"nauticalmile^3", 11, 9}, {"cu nauticalmile", 11, 9}, {"nautmi^3", 11, 9},
    {"gal", 11, 10}, {"gallon", 11, 10}, {"gallons", 11, 10},
    {"ml", 11, 11}, {"mililiter", 11, 11}, {"mililitre", 11, 11},
    {"l", 11, 12}, {"liter", 11, 12}, {"litre", 11, 12},
    // 12 acceleration
    {"m/s^2", 12, 1}, {"meter/second^2", 12, 1}, {"m/sec^2", 12, 1},
    {"ft/s^2", 12, 2}, {"feet/second^2", 12, 2}, {"ft/sec^2", 12, 2},
    // 13 area per time
    {"m^2/s", 13, 1}, {"meter^2/second", 13, 1}, {"m^2/sec", 13, 1},
    {"ft^2/s", 13, 2}, {"feet^2/second", 13, 2}, {"ft^2/sec", 13, 2},
    // 14 mass per area per squared time
    {"kg/m^2/s^2", 14, 1}, {"kg/m^2/sec^2", 14, 1}, {"kg/(m^2/s)", 14, 1}, {"kg/(m^2/sec)", 14, 1},
    {"lb/ft^2/s^2", 14, 2}, {"lb/ft^2/sec^2", 14, 2}, {"lb/(ft^2/s)", 14, 2}, {"lb/(ft^2/sec)", 14, 2},
};

#undef ZEFRIN_ORD_L1
#undef ZEFRIN_ORD_U8
#undef ZEFRIN_DEG_U8

// Size of each unit in its kind's reference unit (4-byte reals). Temperature has no common size.
constexpr float unit_size[num_unit_kinds + 1][max_units_per_kind + 1] = {
    {},
    // 1 angle: rad
    {0.0f, 1.0f, 0.01745329f},
    // 2 time: s
    {0.0f, 1.0f, 60.0f, 3600.0f, 86400.0f, 604800.0f, 31536000.0f},
    // 3 length: m
    {0.0f, 1.0e-6f, 0.001f, 0.01f, 1.0f, 1000.0f, 0.0254f, 0.3048f, 0.9144f, 1609.34f, 1852.0f},
    // 4 speed: m/s
    {0.0f, 0.001f, 0.01f, 1.0f, 0.2777778f, 0.3048f, 0.5144445f, 0.44704f, 0.01666667f, 0.0002777778f, 0.00508f,
     0.00008466667f},
    // 5 temperature: see temp_fac / temp_off
    {},
    // 6 mass: kg
    {0.0f, 1.0e-6f, 1.0e-5f, 0.001f, 1.0f, 0.02834952f, 0.4535924f, 1016.047f, 907.1848f, 1000.0f},
    // 7 density: kg/m^3
    {0.0f, 1000.0f, 0.001f, 1.0f, 7.48915f, 1729.99f, 27680.0f, 16.02f, 0.593276f, 1328.938f},
    // 8 pressure: Pa
    {0.0f, 1.0f, 100.0f, 1000.0f, 98066.5f, 9.80665f, 100.0f, 100000.0f, 133.322f, 3386.39f, 47.8803f, 6894.76f},
    // 9 mass fraction: kg/kg
    {0.0f, 0.01f, 0.001f, 1.0e-6f, 1.0f},
    // 10 volume flow rate: m^3/s
    {0.0f, 1.0f, 2.777778e-4f, 1.157407e-5f, 0.02831685f, 7.865791e-6f, 3.277413e-7f, 0.001f, 2.777778e-7f,
     1.157407e-8f, 0.7645549f, 2.123764e-4f, 8.849015e-6f},
    // 11 volume: m^3
    {0.0f, 1.0e-9f, 1.0e-6f, 1.0f, 1.0e9f, 1.63871e-5f, 0.0283168f, 0.764555f, 4.16818e9f, 6.35218e9f, 0.00378541f,
     1.0e-6f, 0.001f},
    // 12 acceleration: m/s^2
    {0.0f, 1.0f, 0.3048f},
    // 13 area per time: m^2/s
    {0.0f, 1.0f, 0.09290304f},
    // 14 mass per area per squared time: kg/m^2/s^2
    {0.0f, 1.0f, 4.882428f},
};

// Temperature conversion, from (row) to (column): Celsius, Fahrenheit, Kelvin, Rankine.
constexpr float temp_fac[4][4] = {
    {1.0f, 1.8f, 1.0f, 1.8f},
    {0.5555556f, 1.0f, 0.5555556f, 1.0f},
    {1.0f, 1.8f, 1.0f, 1.8f},
    {0.5555556f, 1.0f, 0.5555556f, 1.0f},
};
// The offset is in the target unit and is added after the factor: 212 Fahrenheit × 0.5555556 =
// 117.7778, and − 17.77778 gives 100 Celsius. The diagonals hold factor 1 and offset 0, so a
// temperature converted to its own unit keeps its value.
constexpr float temp_off[4][4] = {
    {0.0f, 32.0f, 273.15f, 491.67f},
    {-17.77778f, 0.0f, 255.3722f, 459.67f},
    {-273.15f, -459.67f, 0.0f, 0.0f},
    {-273.15f, -459.67f, 0.0f, 0.0f},
};

// The errors of a conversion asked for by code bypass the diagnostic log: console lines (free-format, one
// leading blank), one line of console input (end of input counts), then the run ends. Card readers check
// first with unitconv_problem() and stop naming their card.
std::vector<std::string> pair_problem(std::string_view fromunits, std::string_view tounits, int& ifrom, int& ito,
                                      int& kind) {
  int kfrom = 0, kto = 0, ierr = 0;
  // kind stays 0 on every failure, while ifrom and ito may already hold codes by then; they count
  // only when the returned list is empty.
  kind = 0;
  // The "from" name is checked first, so when both names are unknown only that one is reported.
  unitcodes(fromunits, ifrom, kfrom, ierr);
  if (ierr != 0) return {"Unit conversion error: Unknown \"from\" unit type: " + rtrim_blanks(fromunits)};
  unitcodes(tounits, ito, kto, ierr);
  if (ierr != 0) return {"Unit conversion error: Unknown \"to\" unit type: " + rtrim_blanks(tounits)};
  // "No units" has kind 0 and takes part in this test like the others: "-" with "#" is a matching
  // pair, while "-" with "m" is refused (0 against 3).
  if (kfrom != kto)
    return {"Unit conversion error: \"To\" and \"from\" units do not match ",
            "   \"To\" Units: " + rtrim_blanks(tounits), "   \"From\" Units: " + rtrim_blanks(fromunits)};
  kind = kfrom;
  return {};
}

// The stopping form of the check. factor_offset uses the codes as table indices right after this
// call, so it depends on a bad pair not getting past here.
void lookup_pair(std::string_view fromunits, std::string_view tounits, int& ifrom, int& ito, int& kind) {
  const std::vector<std::string> problem = pair_problem(fromunits, tounits, ifrom, ito, kind);
  if (!problem.empty()) {
    std::vector<std::string> out;
    // The blank is added here and not in pair_problem, so that callers of unitconv_problem get the
    // lines without it.
    for (const auto& l : problem) out.push_back(" " + l);
    diag_lib::diag_console_stop(out);
  }
}

// The conversions all get their numbers here, so the scalar, array and factor-only forms cannot
// disagree about a pair.
void factor_offset(std::string_view fromunits, std::string_view tounits, float& fac, float& offset) {
  int ifrom = 0, ito = 0, kind = 0;
  lookup_pair(fromunits, tounits, ifrom, ito, kind);
  // These defaults are the identity conversion and are what the early returns below leave in
  // place.
  fac = 1.0f;
  offset = 0.0f;
  // Both names mean "no units", since the kinds have been found equal. Without this return the
  // ratio at the end would be 0/0 from the empty first row.
  if (ifrom == 0 || ito == 0) return;
  if (kind == kind_temperature) {
    // Units count from 1, but the temperature tables have no unused first row and column as
    // unit_size has, hence the − 1.
    fac = temp_fac[ifrom - 1][ito - 1];
    offset = temp_off[ifrom - 1][ito - 1];
    return;
  }
  // Also reached by two spellings of one unit, such as "hr" and "hours".
  if (ifrom == ito) return;  // exactly 1
  // Goes through the kind's reference unit: nautical miles to feet is 1852 / 0.3048, about 6076.1.
  // Multiplying by the result turns a value in "from" units into one in "to" units.
  fac = unit_size[kind][ifrom] / unit_size[kind][ito];
}

}  // namespace

// Three outcomes: a known name gives its codes with ierr 0, a name that stands for no units gives
// codes 0 with ierr 0, and an unknown name gives codes 0 with ierr −1. Callers must therefore test
// ierr, not the codes, to find an unknown name.
void unitcodes(std::string_view unitstr, int& iunit, int& itype, int& ierr) {
  ierr = 0;
  iunit = 0;
  itype = 0;
  // Only A-Z change case, so the Latin-1 and UTF-8 degree names pass unchanged.
  std::string work = rtrim_blanks(unitstr);
  // The table is in lower case and the comparison below is exact, so an entry added with a capital
  // letter could not be found. "KM/H" becomes "km/h": kind 4, unit 4.
  lowercase(work);
  // A blank name and these three marks mean a quantity without units, which is not an error.
  if (work.empty() || work == "!" || work == "#" || work == "-") return;
  // The whole name must match, so "deg" (an angle) and "deg c" (a temperature) do not get in each
  // other's way, whatever their order in the table.
  for (const auto& u : unit_names) {
    if (u.name == work) {
      iunit = u.unit;
      itype = u.kind;
      return;
    }
  }
  ierr = -1;
}

// Lets a caller test a pair before converting: an empty list means that the conversions below will
// accept the same two names. It neither prints nor stops.
std::vector<std::string> unitconv_problem(std::string_view fromunits, std::string_view tounits) {
  int ifrom = 0, ito = 0, kind = 0;
  return pair_problem(fromunits, tounits, ifrom, ito, kind);
}

// Gives the factor and drops the offset. For temperatures that suits differences only: a rise of
// 10 Celsius is 18 Fahrenheit, while a reading of 10 Celsius is 50 and needs the form with the
// offset.
void unitconv_var(std::string_view fromunits, std::string_view tounits, float& fac) {
  float offset = 0.0f;
  factor_offset(fromunits, tounits, fac, offset);
}

void unitconv_var(std::string_view fromunits, std::string_view tounits, float& fac, float& offset) {
  factor_offset(fromunits, tounits, fac, offset);
}

void unitconv_scal(std::string_view fromunits, std::string_view tounits, float& val) {
  float fac = 1.0f, offset = 0.0f;
  factor_offset(fromunits, tounits, fac, offset);
  // The factor comes first because the offset is already in the target unit: 100 Celsius becomes
  // 180 and then 212 Fahrenheit. Adding first would scale the offset as well.
  val = val * fac;
  val = val + offset;
}

// Converts n values in place, so a second call with the same units would convert them again. vals
// must point to at least n values; the length cannot be checked here.
void unitconv_vec(std::string_view fromunits, std::string_view tounits, int n, float* vals) {
  // Comes before the lookup, so with nothing to convert even an unknown unit name does not end the
  // run.
  if (n <= 0) return;
  float fac = 1.0f, offset = 0.0f;
  // Looked up once for the whole array and ahead of the parallel loop, so a bad pair ends the run
  // from serial code.
  factor_offset(fromunits, tounits, fac, offset);
  // Up to 5000 values the loop stays on the calling thread, which spares short arrays the cost of
  // starting a parallel region. Both branches do the same arithmetic.
  if (n > 5000) {
    // Each pass reads and writes only its own element, so the split among threads does not affect
    // the values.
    ZEFRIN_OMP(omp parallel for schedule(static))
    for (int i = 0; i < n; ++i) {
      const float v = vals[i] * fac;
      vals[i] = v + offset;
    }
  } else {
    for (int i = 0; i < n; ++i) {
      const float v = vals[i] * fac;
      vals[i] = v + offset;
    }
  }
}

// Converts elements 1 to n of an array that carries its own bounds. The array may reach beyond
// that range on either side, for instance 0 to n + 1; the elements outside 1 to n are left as they
// are.
void unitconv_vec(std::string_view fromunits, std::string_view tounits, int n, array1<float>& vals) {
  if (n <= 0) return;
  // Checked here, before the loop, since nothing may throw inside a parallel region.
  if (!vals.allocated() || vals.lbound() > 1 || vals.ubound() < n)
    throw std::out_of_range("unitconv_vec: " + (vals.label().empty() ? std::string("array") : vals.label()) +
                            "(1:" + std::to_string(n) + ") is out of bounds");
  // Element 1 becomes index 0 of the pointer form, whatever the array's own lower bound.
  unitconv_vec(fromunits, tounits, n, &vals(1));
}

// The factor as a return value, for use inside an expression: "km" to "m" gives 1000. The offset
// is dropped here too, and a bad pair ends the run.
float unitconv_fac(std::string_view fromunits, std::string_view tounits) {
  float fac = 1.0f;
  unitconv_var(fromunits, tounits, fac);
  return fac;
}

}  // namespace zefrin::unitconv_lib
