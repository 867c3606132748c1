/*
 * Checks unit conversion by name: the lookup of a name's codes, the factor and offset between two
 * names, and the conversion of one value or an array in place. A table of names with their codes
 * and published sizes drives the first test, which converts to and from the SI reference of the
 * row's kind. The later tests take up name matching, temperatures with their offsets, the no-unit
 * names, and the console text written when a conversion stops the run. Stops arrive as a
 * run_stopped exception, which one helper catches while it captures the console, so a test can go
 * on after a failed conversion.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <utility>
#include <string>
#include <vector>

#include "utilities/run_stopped.h"
#include "utilities/unitconv_lib.h"

using namespace zefrin;
using namespace zefrin::unitconv_lib;

namespace {

// One comparison rule: both finite and |a - b| <= max(atol, rtol * max(|a|, |b|)).
bool test_close(double a, double b, double rtol, double atol = 0.0) {
  // Without this line two equal infinities would give NaN as their difference and a confusing
  // comparison below; a conversion that overflows or divides by zero must simply count as not
  // close.
  if (!std::isfinite(a) || !std::isfinite(b)) return false;
  // The relative part scales with the larger magnitude, so swapping a and b changes nothing. With
  // rtol 5e-6 a mile of 1609.344 m may be off by about 0.008 m. When one side is exactly 0 the
  // relative part can only be met by another 0, so such cases need a non-zero atol.
  return std::fabs(a - b) <= std::max(atol, rtol * std::max(std::fabs(a), std::fabs(b)));
}

// One accepted spelling with the codes and size it must yield. Rows that share kind and unit are
// synonyms, such as "ft", "feet" and "foot".
struct test_unit_row {
  const char* name;
  // Also the index into test_reference, so a row's kind must have a non-empty entry there.
  // Temperature, kind 5, has none, because its scales need an offset that a single size cannot
  // express.
  int kind;
  // Numbering starts again at 1 within each kind, so only kind and unit together name a unit.
  // Equal size does not mean equal code: "hpa" is unit 2 and "mb" is unit 6 of kind 8, though both
  // are 100 Pa.
  int unit;
  double published;  // one unit in the kind's SI reference unit, from the exact definitions
  // Relative tolerance for both directions. The pound per cubic foot rows need 1e-4, because 16.02
  // against 16.01846 is a difference of about 9.6e-5, far beyond the 5e-6 used elsewhere.
  double rtol;
};

// Single precision plus the 6-7 significant digits the size table holds.
constexpr double tab = 5e-6;
// Base sizes in kg and m from which the compound rows are built, so that a derived row carries no
// rounding of its own beyond double precision. A pound per cubic inch, for example, is written lb
// / (in * in * in).
constexpr double lb = 0.45359237, oz = 0.028349523125, in = 0.0254, ft = 0.3048, yd = 0.9144;
// Cubic metres for the gallon, metres for the two miles and m/s^2 for g0. Speeds divide the miles
// by 3600: smi / 3600 gives 0.44704 m/s for "mph".
constexpr double gal = 0.003785411784, smi = 1609.344, nmi = 1852.0, g0 = 9.80665;

// Some names do not mean what a reader may expect: "nm" is the nautical mile of 1852 m, "cms" is
// m^3/s, a ton is 2240 lb or about 1016.05 kg, and a year is 365 days. Pounds per area depend on
// the kind: "lb/ft^2" is a pressure and includes g0, about 47.88 Pa, while "lb/ft^2/s^2" in kind
// 14 does not and is about 4.882. A new spelling needs a row with the codes of its synonyms.
const test_unit_row test_units[] = {
    // angle (reference rad)
    {"rad", 1, 1, 1.0, tab}, {"radian", 1, 1, 1.0, tab}, {"radians", 1, 1, 1.0, tab},
    {"deg", 1, 2, std::numbers::pi / 180.0, tab}, {"degree", 1, 2, std::numbers::pi / 180.0, tab}, {"degrees", 1, 2, std::numbers::pi / 180.0, tab},
    {"\xBA", 1, 2, std::numbers::pi / 180.0, tab}, {"\xC2\xBA", 1, 2, std::numbers::pi / 180.0, tab},
    // time (s)
    {"s", 2, 1, 1.0, tab}, {"sec", 2, 1, 1.0, tab}, {"second", 2, 1, 1.0, tab}, {"seconds", 2, 1, 1.0, tab},
    {"min", 2, 2, 60.0, tab}, {"minute", 2, 2, 60.0, tab}, {"minutes", 2, 2, 60.0, tab},
    {"h", 2, 3, 3600.0, tab}, {"hr", 2, 3, 3600.0, tab}, {"hrs", 2, 3, 3600.0, tab}, {"hour", 2, 3, 3600.0, tab},
    {"hours", 2, 3, 3600.0, tab},
    {"d", 2, 4, 86400.0, tab}, {"dy", 2, 4, 86400.0, tab}, {"day", 2, 4, 86400.0, tab}, {"days", 2, 4, 86400.0, tab},
    {"w", 2, 5, 604800.0, tab}, {"wk", 2, 5, 604800.0, tab}, {"week", 2, 5, 604800.0, tab},
    {"weeks", 2, 5, 604800.0, tab},
    {"y", 2, 6, 365 * 86400.0, tab}, {"yr", 2, 6, 365 * 86400.0, tab}, {"yrs", 2, 6, 365 * 86400.0, tab},
    {"year", 2, 6, 365 * 86400.0, tab}, {"years", 2, 6, 365 * 86400.0, tab},
    // length (m)
    {"um", 3, 1, 1e-6, tab}, {"micron", 3, 1, 1e-6, tab}, {"microns", 3, 1, 1e-6, tab},
    {"mm", 3, 2, 1e-3, tab}, {"millimeter", 3, 2, 1e-3, tab}, {"millimeters", 3, 2, 1e-3, tab},
    {"cm", 3, 3, 1e-2, tab}, {"centimeter", 3, 3, 1e-2, tab}, {"centimeters", 3, 3, 1e-2, tab},
    {"m", 3, 4, 1.0, tab}, {"meter", 3, 4, 1.0, tab}, {"meters", 3, 4, 1.0, tab},
    {"km", 3, 5, 1e3, tab}, {"kilometer", 3, 5, 1e3, tab}, {"kilometers", 3, 5, 1e3, tab},
    {"in", 3, 6, in, tab}, {"inch", 3, 6, in, tab}, {"inches", 3, 6, in, tab},
    {"ft", 3, 7, ft, tab}, {"feet", 3, 7, ft, tab}, {"foot", 3, 7, ft, tab},
    {"yd", 3, 8, yd, tab}, {"yds", 3, 8, yd, tab}, {"yard", 3, 8, yd, tab}, {"yards", 3, 8, yd, tab},
    {"sm", 3, 9, smi, tab}, {"smi", 3, 9, smi, tab}, {"mile", 3, 9, smi, tab}, {"mi", 3, 9, smi, tab},
    {"statutemile", 3, 9, smi, tab}, {"statmi", 3, 9, smi, tab},
    {"nm", 3, 10, nmi, tab}, {"nmi", 3, 10, nmi, tab}, {"nauticalmile", 3, 10, nmi, tab},
    {"nautmi", 3, 10, nmi, tab},
    // speed (m/s)
    {"mmps", 4, 1, 1e-3, tab}, {"mm/s", 4, 1, 1e-3, tab}, {"mm/sec", 4, 1, 1e-3, tab},
    {"millimeter/second", 4, 1, 1e-3, tab}, {"millimeters/second", 4, 1, 1e-3, tab},
    {"cmps", 4, 2, 1e-2, tab}, {"cm/s", 4, 2, 1e-2, tab}, {"cm/sec", 4, 2, 1e-2, tab},
    {"centimeter/second", 4, 2, 1e-2, tab}, {"centimeters/second", 4, 2, 1e-2, tab},
    {"mps", 4, 3, 1.0, tab}, {"m/s", 4, 3, 1.0, tab}, {"m/sec", 4, 3, 1.0, tab}, {"meter/second", 4, 3, 1.0, tab},
    {"meters/second", 4, 3, 1.0, tab},
    {"kph", 4, 4, 1 / 3.6, tab}, {"km/hr", 4, 4, 1 / 3.6, tab}, {"km/h", 4, 4, 1 / 3.6, tab},
    {"kilometer/hour", 4, 4, 1 / 3.6, tab}, {"kilometers/hour", 4, 4, 1 / 3.6, tab},
    {"fps", 4, 5, ft, tab}, {"ftps", 4, 5, ft, tab}, {"ft/s", 4, 5, ft, tab}, {"ft/sec", 4, 5, ft, tab},
    {"feet/sec", 4, 5, ft, tab}, {"feet/second", 4, 5, ft, tab}, {"foot/second", 4, 5, ft, tab},
    {"knot", 4, 6, nmi / 3600, tab}, {"knots", 4, 6, nmi / 3600, tab},
    {"mph", 4, 7, smi / 3600, tab}, {"mile/hr", 4, 7, smi / 3600, tab}, {"mi/hr", 4, 7, smi / 3600, tab},
    {"miles/hour", 4, 7, smi / 3600, tab}, {"mile/hour", 4, 7, smi / 3600, tab},
    {"m/min", 4, 8, 1 / 60.0, tab}, {"meter/minute", 4, 8, 1 / 60.0, tab}, {"meters/minute", 4, 8, 1 / 60.0, tab},
    {"m/hr", 4, 9, 1 / 3600.0, tab}, {"m/hrs", 4, 9, 1 / 3600.0, tab}, {"meter/hour", 4, 9, 1 / 3600.0, tab},
    {"meters/hour", 4, 9, 1 / 3600.0, tab}, {"meters/hours", 4, 9, 1 / 3600.0, tab},
    {"ft/min", 4, 10, ft / 60, tab}, {"fpm", 4, 10, ft / 60, tab}, {"feet/min", 4, 10, ft / 60, tab},
    {"foot/min", 4, 10, ft / 60, tab},
    {"ft/hr", 4, 11, ft / 3600, tab}, {"ft/hour", 4, 11, ft / 3600, tab}, {"feet/hr", 4, 11, ft / 3600, tab},
    {"feet/hour", 4, 11, ft / 3600, tab},
    // mass (kg)
    {"mg", 6, 1, 1e-6, tab}, {"milligram", 6, 1, 1e-6, tab}, {"cg", 6, 2, 1e-5, tab}, {"centigram", 6, 2, 1e-5, tab},
    {"g", 6, 3, 1e-3, tab}, {"gram", 6, 3, 1e-3, tab}, {"kg", 6, 4, 1.0, tab}, {"kilogram", 6, 4, 1.0, tab},
    {"oz", 6, 5, oz, tab}, {"once", 6, 5, oz, tab}, {"lb", 6, 6, lb, tab}, {"pound", 6, 6, lb, tab},
    {"ton", 6, 7, 2240 * lb, tab},
    // density (kg/m^3)
    {"g/cm^3", 7, 1, 1e3, tab}, {"g/cm3", 7, 1, 1e3, tab}, {"gram/cm^3", 7, 1, 1e3, tab},
    {"gram/centimeter^3", 7, 1, 1e3, tab},
    {"g/m^3", 7, 2, 1e-3, tab}, {"g/m3", 7, 2, 1e-3, tab}, {"gram/meter^3", 7, 2, 1e-3, tab},
    {"kg/m^3", 7, 3, 1.0, tab}, {"kg/m3", 7, 3, 1.0, tab}, {"kilogram/meter^3", 7, 3, 1.0, tab},
    {"oz/gal", 7, 4, oz / gal, tab},
    {"oz/in^3", 7, 5, oz / (in * in * in), tab}, {"oz/in3", 7, 5, oz / (in * in * in), tab},
    {"oz/cin", 7, 5, oz / (in * in * in), tab},
    {"lb/in^3", 7, 6, lb / (in * in * in), tab}, {"lbs/in^3", 7, 6, lb / (in * in * in), tab},
    {"lb/in3", 7, 6, lb / (in * in * in), tab}, {"lbs/in3", 7, 6, lb / (in * in * in), tab},
    {"lb/cin", 7, 6, lb / (in * in * in), tab}, {"lbs/cin", 7, 6, lb / (in * in * in), tab},
    // The table holds 16.02 kg/m^3 for a pound per cubic foot (16.0185 exactly).
    {"lb/ft^3", 7, 7, lb / (ft * ft * ft), 1e-4}, {"lb/ft3", 7, 7, lb / (ft * ft * ft), 1e-4},
    {"lb/cft", 7, 7, lb / (ft * ft * ft), 1e-4}, {"lb/cf", 7, 7, lb / (ft * ft * ft), 1e-4},
    {"lbs/ft^3", 7, 7, lb / (ft * ft * ft), 1e-4}, {"lbs/ft3", 7, 7, lb / (ft * ft * ft), 1e-4},
    {"lbs/cft", 7, 7, lb / (ft * ft * ft), 1e-4}, {"lbs/cf", 7, 7, lb / (ft * ft * ft), 1e-4},
    {"lb/yd^3", 7, 8, lb / (yd * yd * yd), tab}, {"lb/yd3", 7, 8, lb / (yd * yd * yd), tab},
    {"lb/cyd", 7, 8, lb / (yd * yd * yd), tab}, {"lbs/yd^3", 7, 8, lb / (yd * yd * yd), tab},
    {"lbs/yd3", 7, 8, lb / (yd * yd * yd), tab}, {"lbs/cyd", 7, 8, lb / (yd * yd * yd), tab},
    {"ton/yd^3", 7, 9, 2240 * lb / (yd * yd * yd), tab}, {"ton/yd3", 7, 9, 2240 * lb / (yd * yd * yd), tab},
    {"ton/cyd", 7, 9, 2240 * lb / (yd * yd * yd), tab}, {"tons/yd^3", 7, 9, 2240 * lb / (yd * yd * yd), tab},
    {"tons/yd3", 7, 9, 2240 * lb / (yd * yd * yd), tab}, {"tons/cyd", 7, 9, 2240 * lb / (yd * yd * yd), tab},
    // pressure (Pa); mercury columns at the conventional 133.322387 Pa/mm and 3386.389 Pa/in
    {"pa", 8, 1, 1.0, tab}, {"pascal", 8, 1, 1.0, tab}, {"pascals", 8, 1, 1.0, tab},
    {"hpa", 8, 2, 100.0, tab}, {"heptopascal", 8, 2, 100.0, tab}, {"heptopascals", 8, 2, 100.0, tab},
    {"kpa", 8, 3, 1e3, tab}, {"kilopascal", 8, 3, 1e3, tab}, {"kilopascals", 8, 3, 1e3, tab},
    {"kg/cm^2", 8, 4, g0 * 1e4, tab}, {"kg/m^2", 8, 5, g0, tab},
    {"mb", 8, 6, 100.0, tab}, {"milibar", 8, 6, 100.0, tab}, {"b", 8, 7, 1e5, tab}, {"bar", 8, 7, 1e5, tab},
    {"mmhg", 8, 8, 133.322387, tab}, {"inhg", 8, 9, 3386.389, tab},
    {"psf", 8, 10, lb * g0 / (ft * ft), tab}, {"lb/ft^2", 8, 10, lb * g0 / (ft * ft), tab},
    {"lb/ft2", 8, 10, lb * g0 / (ft * ft), tab}, {"lb/foot^2", 8, 10, lb * g0 / (ft * ft), tab},
    {"lb/foot2", 8, 10, lb * g0 / (ft * ft), tab},
    {"psi", 8, 11, lb * g0 / (in * in), tab}, {"lb/in^2", 8, 11, lb * g0 / (in * in), tab},
    {"lb/in2", 8, 11, lb * g0 / (in * in), tab}, {"lb/inch^2", 8, 11, lb * g0 / (in * in), tab},
    {"lb/inch2", 8, 11, lb * g0 / (in * in), tab},
    // mass fraction (kg/kg)
    {"pph", 9, 1, 1e-2, tab}, {"%", 9, 1, 1e-2, tab}, {"ppt", 9, 2, 1e-3, tab}, {"g/kg", 9, 2, 1e-3, tab},
    {"psu", 9, 2, 1e-3, tab}, {"ppm", 9, 3, 1e-6, tab}, {"mg/kg", 9, 3, 1e-6, tab}, {"mgr/kg", 9, 3, 1e-6, tab},
    {"kg/kg", 9, 4, 1.0, tab}, {"g/g", 9, 4, 1.0, tab},
    // volume flow rate (m^3/s)
    {"cms", 10, 1, 1.0, tab}, {"m^3/s", 10, 1, 1.0, tab}, {"cu m/s", 10, 1, 1.0, tab}, {"m^3/sec", 10, 1, 1.0, tab},
    {"meter^3/second", 10, 1, 1.0, tab}, {"meter^3/seconds", 10, 1, 1.0, tab},
    {"cmh", 10, 2, 1 / 3600.0, tab}, {"m^3/hr", 10, 2, 1 / 3600.0, tab}, {"cu m/hr", 10, 2, 1 / 3600.0, tab},
    {"m^3/hour", 10, 2, 1 / 3600.0, tab}, {"meter^3/hour", 10, 2, 1 / 3600.0, tab},
    {"meter^3/hours", 10, 2, 1 / 3600.0, tab},
    {"cmd", 10, 3, 1 / 86400.0, tab}, {"m^3/d", 10, 3, 1 / 86400.0, tab}, {"cu m/d", 10, 3, 1 / 86400.0, tab},
    {"m^3/day", 10, 3, 1 / 86400.0, tab}, {"meter^3/day", 10, 3, 1 / 86400.0, tab},
    {"meter^3/days", 10, 3, 1 / 86400.0, tab},
    {"cfs", 10, 4, ft * ft * ft, tab}, {"ft^3/s", 10, 4, ft * ft * ft, tab}, {"cu ft/s", 10, 4, ft * ft * ft, tab},
    {"ft^3/sec", 10, 4, ft * ft * ft, tab}, {"feet^3/second", 10, 4, ft * ft * ft, tab},
    {"feet^3/seconds", 10, 4, ft * ft * ft, tab},
    {"cfh", 10, 5, ft * ft * ft / 3600, tab}, {"ft^3/hr", 10, 5, ft * ft * ft / 3600, tab},
    {"cu ft/hr", 10, 5, ft * ft * ft / 3600, tab}, {"ft^3/hour", 10, 5, ft * ft * ft / 3600, tab},
    {"feet^3/hour", 10, 5, ft * ft * ft / 3600, tab}, {"feet^3/hours", 10, 5, ft * ft * ft / 3600, tab},
    {"cfd", 10, 6, ft * ft * ft / 86400, tab}, {"ft^3/d", 10, 6, ft * ft * ft / 86400, tab},
    {"cu ft/d", 10, 6, ft * ft * ft / 86400, tab}, {"ft^3/day", 10, 6, ft * ft * ft / 86400, tab},
    {"feet^3/day", 10, 6, ft * ft * ft / 86400, tab}, {"feet^3/days", 10, 6, ft * ft * ft / 86400, tab},
    {"ls", 10, 7, 1e-3, tab}, {"l/s", 10, 7, 1e-3, tab}, {"l/sec", 10, 7, 1e-3, tab},
    {"l/second", 10, 7, 1e-3, tab}, {"l/seconds", 10, 7, 1e-3, tab},
    {"lh", 10, 8, 1e-3 / 3600, tab}, {"l/h", 10, 8, 1e-3 / 3600, tab}, {"l/hr", 10, 8, 1e-3 / 3600, tab},
    {"l/hour", 10, 8, 1e-3 / 3600, tab}, {"l/hours", 10, 8, 1e-3 / 3600, tab},
    {"ld", 10, 9, 1e-3 / 86400, tab}, {"l/d", 10, 9, 1e-3 / 86400, tab}, {"l/day", 10, 9, 1e-3 / 86400, tab},
    {"l/days", 10, 9, 1e-3 / 86400, tab},
    {"cys", 10, 10, yd * yd * yd, tab}, {"yd^3/s", 10, 10, yd * yd * yd, tab}, {"cu yd/s", 10, 10, yd * yd * yd, tab},
    {"yd^3/sec", 10, 10, yd * yd * yd, tab}, {"yard^3/second", 10, 10, yd * yd * yd, tab},
    {"yard^3/seconds", 10, 10, yd * yd * yd, tab},
    {"cyh", 10, 11, yd * yd * yd / 3600, tab}, {"yd^3/hr", 10, 11, yd * yd * yd / 3600, tab},
    {"cu yd/hr", 10, 11, yd * yd * yd / 3600, tab}, {"yard^3/hour", 10, 11, yd * yd * yd / 3600, tab},
    {"yard^3/hours", 10, 11, yd * yd * yd / 3600, tab},
    {"cyd", 10, 12, yd * yd * yd / 86400, tab}, {"yd^3/d", 10, 12, yd * yd * yd / 86400, tab},
    {"cu yd/d", 10, 12, yd * yd * yd / 86400, tab}, {"yard^3/day", 10, 12, yd * yd * yd / 86400, tab},
    {"yard^3/days", 10, 12, yd * yd * yd / 86400, tab},
    // volume (m^3)
    {"mm^3", 11, 1, 1e-9, tab}, {"millimeter^3", 11, 1, 1e-9, tab}, {"cu millimeter", 11, 1, 1e-9, tab},
    {"cu millimeters", 11, 1, 1e-9, tab},
    {"cm^3", 11, 2, 1e-6, tab}, {"centimeter^3", 11, 2, 1e-6, tab}, {"cu centimeter", 11, 2, 1e-6, tab},
    {"cu centimeters", 11, 2, 1e-6, tab},
    {"m^3", 11, 3, 1.0, tab}, {"cu m", 11, 3, 1.0, tab}, {"cu meter", 11, 3, 1.0, tab}, {"cu meters", 11, 3, 1.0, tab},
    {"km^3", 11, 4, 1e9, tab}, {"cu kilometer", 11, 4, 1e9, tab}, {"cu kilometers", 11, 4, 1e9, tab},
    {"in^3", 11, 5, in * in * in, tab}, {"inch^3", 11, 5, in * in * in, tab}, {"cu inch", 11, 5, in * in * in, tab},
    {"cu inches", 11, 5, in * in * in, tab},
    {"ft^3", 11, 6, ft * ft * ft, tab}, {"feet^3", 11, 6, ft * ft * ft, tab}, {"foot^3", 11, 6, ft * ft * ft, tab},
    {"yd^3", 11, 7, yd * yd * yd, tab}, {"yds^3", 11, 7, yd * yd * yd, tab}, {"yard^3", 11, 7, yd * yd * yd, tab},
    {"cu yards", 11, 7, yd * yd * yd, tab},
    {"sm^3", 11, 8, smi * smi * smi, tab}, {"smi^3", 11, 8, smi * smi * smi, tab},
    {"mile^3", 11, 8, smi * smi * smi, tab}, {"cu mile", 11, 8, smi * smi * smi, tab},
    {"mi^3", 11, 8, smi * smi * smi, tab}, {"cu mi", 11, 8, smi * smi * smi, tab},
    {"statutemile^3", 11, 8, smi * smi * smi, tab}, {"statmi^3", 11, 8, smi * smi * smi, tab},
    {"nm^3", 11, 9, nmi * nmi * nmi, tab}, {"nmi^3", 11, 9, nmi * nmi * nmi, tab},
    {"nauticalmile^3", 11, 9, nmi * nmi * nmi, tab}, {"cu nauticalmile", 11, 9, nmi * nmi * nmi, tab},
    {"nautmi^3", 11, 9, nmi * nmi * nmi, tab},
    {"gal", 11, 10, gal, tab}, {"gallon", 11, 10, gal, tab}, {"gallons", 11, 10, gal, tab},
    {"ml", 11, 11, 1e-6, tab}, {"mililiter", 11, 11, 1e-6, tab}, {"mililitre", 11, 11, 1e-6, tab},
    {"l", 11, 12, 1e-3, tab}, {"liter", 11, 12, 1e-3, tab}, {"litre", 11, 12, 1e-3, tab},
    // acceleration, area per time, mass per area per squared time
    {"m/s^2", 12, 1, 1.0, tab}, {"meter/second^2", 12, 1, 1.0, tab}, {"m/sec^2", 12, 1, 1.0, tab},
    {"ft/s^2", 12, 2, ft, tab}, {"feet/second^2", 12, 2, ft, tab}, {"ft/sec^2", 12, 2, ft, tab},
    {"m^2/s", 13, 1, 1.0, tab}, {"meter^2/second", 13, 1, 1.0, tab}, {"m^2/sec", 13, 1, 1.0, tab},
    {"ft^2/s", 13, 2, ft * ft, tab}, {"feet^2/second", 13, 2, ft * ft, tab}, {"ft^2/sec", 13, 2, ft * ft, tab},
    {"kg/m^2/s^2", 14, 1, 1.0, tab}, {"kg/m^2/sec^2", 14, 1, 1.0, tab}, {"kg/(m^2/s)", 14, 1, 1.0, tab},
    {"kg/(m^2/sec)", 14, 1, 1.0, tab},
    {"lb/ft^2/s^2", 14, 2, lb / (ft * ft), tab}, {"lb/ft^2/sec^2", 14, 2, lb / (ft * ft), tab},
    {"lb/(ft^2/s)", 14, 2, lb / (ft * ft), tab}, {"lb/(ft^2/sec)", 14, 2, lb / (ft * ft), tab},
};

// The reference unit of each kind (temperature excluded).
const char* const test_reference[] = {"",     "rad",    "s",     "m",     "m/s",   "",      "kg",         "kg/m^3",
                                      "pa",   "kg/kg",  "m^3/s", "m^3",   "m/s^2", "m^2/s", "kg/m^2/s^2"};

// Runs f, which must stop the run; returns what it wrote to the console.
template <class F>
std::string test_stop_output(F&& f) {
  // Capture must begin before f runs, since the message is written before the exception reaches
  // this function.
  testing::internal::CaptureStdout();
  bool stopped = false;
  try {
    // A value returned by f is dropped. If f returns normally, stopped stays false and the check
    // below fails.
    f();
  } catch (const run_stopped&) {
    stopped = true;
  }
  // Ends the capture whether or not f stopped. Googletest allows only one stdout capture at a
  // time, so the next call of this helper depends on this one being closed.
  std::string out = testing::internal::GetCapturedStdout();
  // This has to be an EXPECT: a fatal ASSERT contains a plain return, which does not compile in a
  // function that returns a string. Callers that ignore the returned text still get this check.
  EXPECT_TRUE(stopped);
  return out;
}

}  // namespace

// For each row, looks up the codes, then converts name to reference and reference to name. "mph"
// must give kind 4, unit 7, then 0.44704 towards "m/s" and about 2.23694 back.
TEST(unitconv, every_name_has_its_kind_and_published_size) {
  for (const auto& r : test_units) {
    // The checks sit on the same source lines for all rows, so the trace is what tells which name
    // failed.
    SCOPED_TRACE(r.name);
    // No row uses -9 and success is 0, so an output that the lookup leaves unwritten shows up as a
    // failure.
    int iunit = -9, itype = -9, ierr = -9;
    unitcodes(r.name, iunit, itype, ierr);
    EXPECT_EQ(ierr, 0);
    EXPECT_EQ(itype, r.kind);
    EXPECT_EQ(iunit, r.unit);
    // Converting towards the reference yields the size of one unit in SI. The result is a float,
    // whose rounding of about 6e-8 is well inside the row's tolerance.
    const float fac = unitconv_fac(r.name, test_reference[r.kind]);
    EXPECT_TRUE(test_close(fac, r.published, r.rtol)) << fac << " vs " << r.published;
    // The reverse must be the reciprocal, for example 1 / 0.3048 or about 3.28084 for "ft". The
    // same rtol serves, because a small relative error in a size appears at nearly the same
    // relative size in its reciprocal.
    const float back = unitconv_fac(test_reference[r.kind], r.name);
    EXPECT_TRUE(test_close(back, 1.0 / r.published, r.rtol)) << back;
  }
}

// Case and trailing blanks are ignored, but a leading blank makes the name unknown, and the number
// of blanks inside a name counts.
TEST(unitconv, names_match_in_any_case_with_trailing_but_not_leading_blanks) {
  for (const char* s : {"FT", "ft", "Ft      ", "fEEt"}) {
    SCOPED_TRACE(s);
    // Exact equality is intended: each spelling must reach the same table entry and so the same
    // float.
    EXPECT_EQ(unitconv_fac(s, "m"), 0.3048f);
  }
  float v = 1.0f;
  const std::string out = test_stop_output([&] { unitconv_scal(" ft", "m", v); });
  // Two blanks follow the colon: one belongs to the message, the other is the leading blank of the
  // name, which is reported as given.
  EXPECT_EQ(out, " Unit conversion error: Unknown \"from\" unit type:  ft\n");
  // A blank inside a name is significant: exactly one.
  EXPECT_EQ(unitconv_fac("DEG C", "k"), 1.0f);
  // The returned text is not needed here; the helper itself checks that the run stopped.
  test_stop_output([] { unitconv_fac("deg  c", "k"); });
}

// Whole conversions of a value, factor and offset together, including the temperature scales that
// the size table leaves out.
TEST(unitconv, published_conversions) {
  struct row {
    float value;
    const char* from;
    const char* to;
    double expected;
  };
  // Temperatures cover pairs with and without an offset: 212 f to k is (212 - 32) / 1.8 + 273.15 =
  // 373.15, 25 c to r is (25 + 273.15) * 1.8 = 536.67, and k to r is a factor alone, so 0 stays 0.
  // The literals with byte escapes are split before "c" and "f" because both letters are hex
  // digits and would otherwise be read as part of the escape.
  const row rows[] = {
      {10.0f, "mph", "m/s", 4.4704},       {1.0f, "ft/min", "m/s", 0.00508},   {1.0f, "psi", "pa", 6894.757},
      {1.0f, "mb", "pa", 100.0},          {1.0f, "lb/yd^3", "kg/m^3", 0.593276},
      {1.0f, "knot", "m/s", 1852.0 / 3600}, {1.0f, "ft", "m", 0.3048},        {2.0f, "days", "hours", 48.0},
      {3.0f, "cfs", "l/s", 84.950540},    {180.0f, "deg", "rad", std::numbers::pi},       {1.0f, "nm", "km", 1.852},
      {100.0f, "c", "f", 212.0},          {0.0f, "c", "k", 273.15},           {32.0f, "f", "c", 0.0},
      {0.0f, "k", "r", 0.0},              {212.0f, "f", "k", 373.15},         {491.67f, "r", "c", 0.0},
      {300.0f, "k", "c", 26.85},          {25.0f, "c", "r", 536.67},          {-40.0f, "f", "c", -40.0},
      {20.0f, "\xBA" "c", "\xC2\xBA" "f", 68.0},       {100.0f, "\xC2\xB0" "c", "\xC2\xB0" "f", 212.0},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(std::string(r.from) + " -> " + r.to);
    // The conversion overwrites its argument, so it works on a copy of the constant row.
    float v = r.value;
    unitconv_scal(r.from, r.to, v);
    // The larger of the two tolerances counts. They meet at a magnitude of 50, where 2e-6 * 50 =
    // 1e-4: 6894.757 is held to about 0.014, while an expected 0, as for 32 f to c, relies on the
    // absolute 1e-4.
    EXPECT_TRUE(test_close(v, r.expected, 2e-6, 1e-4)) << v;
  }
}

// Reads factor and offset separately. They apply as value * fac + off: 100 c gives 100 * 1.8 + 32
// = 212 f.
TEST(unitconv, factor_offset_and_the_no_unit_class) {
  // Start values differ from the expected ones, so both outputs must really be written.
  float fac = 0.0f, off = 9.0f;
  unitconv_var("c", "f", fac, off);
  EXPECT_EQ(fac, 1.8f);
  EXPECT_EQ(off, 32.0f);
  EXPECT_EQ(unitconv_fac("c", "f"), 1.8f);  // the offset is not applied
  // An empty name, a blank one and the marks "-", "!" and "#" convert among themselves with factor
  // 1 and offset 0. The last pair is an ordinary unit in two spellings, which must give the same
  // identity.
  const std::pair<const char*, const char*> same[] = {{"", ""}, {"-", "!"}, {"#", "   "}, {"kg/m^3", "KG/M3"}};
  for (const auto& [from, to] : same) {
    // Reset for each pair; otherwise the 1 and 0 left by the previous pair would satisfy the
    // checks.
    fac = 0.0f;
    off = 9.0f;
    unitconv_var(from, to, fac, off);
    EXPECT_EQ(fac, 1.0f) << from << "|" << to;
    EXPECT_EQ(off, 0.0f);
  }
}

// Compares the complete console text, so wording, blanks and line order are all fixed: for a
// mismatch the "to" unit is printed before the "from" unit.
TEST(unitconv, errors_write_their_console_lines_and_stop) {
  // Shared by the failing calls below through capture by reference, so that the check after them
  // can show that none altered the value.
  float v = 1.0f;
  // An empty name is a known no-unit name, so against a length it is reported as a mismatch and
  // not as an unknown unit.
  EXPECT_EQ(test_stop_output([&] { unitconv_scal("", "m", v); }),
            " Unit conversion error: \"To\" and \"from\" units do not match \n"
            "    \"To\" Units: m\n"
            "    \"From\" Units: \n");
  // Both names are known but differ in kind, 6 for mass and 7 for density. The trailing blanks
  // passed in do not appear in the message.
  EXPECT_EQ(test_stop_output([&] { unitconv_scal("kg", "kg/m^3   ", v); }),
            " Unit conversion error: \"To\" and \"from\" units do not match \n"
            "    \"To\" Units: kg/m^3\n"
            "    \"From\" Units: kg\n");
  // The "from" text is reported first when both are unknown.
  EXPECT_EQ(test_stop_output([&] { unitconv_scal("furlong  ", "fathom", v); }),
            " Unit conversion error: Unknown \"from\" unit type: furlong\n");
  // "m" is known, so the check gets as far as the "to" name.
  EXPECT_EQ(test_stop_output([&] { unitconv_scal("m", "fathom  ", v); }),
            " Unit conversion error: Unknown \"to\" unit type: fathom\n");
  // A stopped conversion leaves the caller's value as it was.
  EXPECT_EQ(v, 1.0f);
  // Spellings the table does not hold are unknown.
  for (const char* s : {"celsius", "Celsius", "hectopascal", "tonUS", "TONUS", "ounce", "nauticalmi"}) {
    // The table is literal about spelling: "heptopascal", "once" and "ton" are accepted, while
    // "hectopascal", "ounce" and "tonUS" are not.
    SCOPED_TRACE(s);
    int iunit = 0, itype = 0, ierr = 0;
    // The lookup reports an unknown name through ierr and returns; the conversion functions are
    // the ones that stop the run.
    unitcodes(s, iunit, itype, ierr);
    EXPECT_EQ(ierr, -1);
    EXPECT_EQ(iunit, 0);
    EXPECT_EQ(itype, 0);
  }
}

// The array conversion must agree bit for bit with the scalar one, whatever the length, and touch
// exactly the first n elements.
TEST(unitconv, vector_matches_scalar_serial_and_parallel) {
  // An empty range, a short one and a long one. With n = 0 only the guard element is left to
  // check, and it must keep its value of -49.63.
  for (int n : {0, 7, 5001}) {
    SCOPED_TRACE(n);
    array1<float> a("a");
    a.allocate(n + 1);  // the last element lies past n and must stay
    // Indices start at 1. The values rise by 0.37 from -49.63, so neighbours differ and a shifted
    // or skipped element is noticed.
    for (int i = 1; i <= n + 1; ++i) a(i) = 0.37f * static_cast<float>(i) - 50.0f;
    unitconv_vec("f", "k", n, a);
    for (int i = 1; i <= n + 1; ++i) {
      // Repeats the fill expression exactly, so the scalar call starts from the same float as the
      // array did.
      float s = 0.37f * static_cast<float>(i) - 50.0f;
      // The guard element at n + 1 is not converted here, so it is compared with its original
      // value.
      if (i <= n) unitconv_scal("f", "k", s);
      // Fatal on purpose of volume: one wrong factor would otherwise report thousands of elements
      // for n = 5001.
      ASSERT_EQ(a(i), s) << i;
    }
  }
}
