// The constituent table, its yearly factors and the run factors from the orbital elements. The yearly
// tables are compiled in (tide_tables.cpp, written by the generator test from tide_year_rule_rounded), so
// the tables and the run factors share one set of formulas.
#include "boundaries/tide_lib.h"

#include <cmath>
#include <string>
#include <vector>

#include "utilities/diag_lib.h"
#include "utilities/fortran_format.h"
#include "utilities/math_const.h"
#include "utilities/time_lib.h"

namespace zefrin::tide_lib {

namespace {

// Supplies constituent speeds, nodal factors and equilibrium arguments in two ways. tidal_data
// copies a year's row from the compiled tables, while tide_fac computes values for a run: orbit
// gives the elements, nfacs passes one set to tide_nodal_k, and gterms passes two sets to
// tide_equil_k. The row order of con_table is the shared key: the factor and argument lists, the
// columns of the yearly tables and the fixed indices 18 and 33 all follow it, so a row can't be
// moved or inserted alone.
struct con_entry {
  // The spelling tidal_data returns. It differs from longname in row 16 only, LDA2 against
  // LAMBDA2.
  const char* name;
  // Degrees per hour.
  float speed;
  // Cycles per day in whole numbers: 2 for the semidiurnal M2, 0 for the long-period MM.
  int species;
  const char* longname;  // the run factors' spelling
};

// clang-format off
const con_entry con_table[ntidecon + 1] = {
    {"", 0.0f, 0, ""},
    {"M2", 28.984104f, 2, "M2"},       {"S2", 30.0f, 2, "S2"},            {"N2", 28.43973f, 2, "N2"},
    {"K1", 15.041069f, 1, "K1"},       {"M4", 57.96821f, 4, "M4"},        {"O1", 13.943035f, 1, "O1"},
    {"M6", 86.95232f, 6, "M6"},        {"MK3", 44.025173f, 3, "MK3"},     {"S4", 60.0f, 4, "S4"},
    {"MN4", 57.423832f, 4, "MN4"},     {"NU2", 28.512583f, 2, "NU2"},     {"S6", 90.0f, 6, "S6"},
    {"MU2", 27.968208f, 2, "MU2"},     {"2N2", 27.895355f, 2, "2N2"},     {"OO1", 16.139101f, 1, "OO1"},
    {"LDA2", 29.455626f, 2, "LAMBDA2"}, {"S1", 15.0f, 1, "S1"},           {"M1", 14.496694f, 1, "M1"},
    {"J1", 15.5854435f, 1, "J1"},      {"MM", 0.5443747f, 0, "MM"},       {"SSA", 0.0821373f, 0, "SSA"},
    {"SA", 0.0410686f, 0, "SA"},       {"MSF", 1.0158958f, 0, "MSF"},     {"MF", 1.0980331f, 0, "MF"},
    {"RHO1", 13.471515f, 1, "RHO1"},   {"Q1", 13.398661f, 1, "Q1"},       {"T2", 29.958933f, 2, "T2"},
    {"R2", 30.041067f, 2, "R2"},       {"2Q1", 12.854286f, 1, "2Q1"},     {"P1", 14.958931f, 1, "P1"},
    {"2SM2", 31.015896f, 2, "2SM2"},   {"M3", 43.47616f, 3, "M3"},        {"L2", 29.528479f, 2, "L2"},
    {"2MK3", 42.92714f, 3, "2MK3"},    {"K2", 30.082138f, 2, "K2"},       {"M8", 115.93642f, 8, "M8"},
    {"MS4", 58.984104f, 4, "MS4"},
};
// clang-format on

constexpr double rad = pi_8digit_d / 180.0;

// The orbital elements are kept in degrees, so these helpers convert on the way in; inverse
// functions are divided by rad to come back to degrees.
double sind(double x) { return std::sin(x * rad); }
double cosd(double x) { return std::cos(x * rad); }
double tand(double x) { return std::tan(x * rad); }

// x brought into [0, 360): the truncated multiple of 360 off, 360 added to a negative result.
double reduce(double x) {
  // 750 gives 30. For -30 the truncated multiple is 0, so the added turn gives 330.
  double r = x - 360.0 * std::trunc(x / 360.0);
  if (r < 0.0) r += 360.0;
  return r;
}

// Angle of num/den placed by quadrant (a zero denominator gives 270, 90 or 0 by the numerator's sign).
double arctan_quadrant(double num, double den) {
  if (den == 0.0) return num < 0.0 ? 270.0 : (num > 0.0 ? 90.0 : 0.0);
  // The plain arctangent loses the quadrant: 1 over -1 gives -45, corrected to 135, and -1 over 1
  // gives -45, corrected to 315. A zero numerator over a positive denominator returns 360, which
  // the reduction in tide_equil_k folds to 0.
  const double a = std::atan(num / den) / rad;
  if (den < 0.0) return a + 180.0;
  if (num > 0.0) return a;
  return a + 360.0;
}

// 1900 is common, 2000 is a leap year.
bool leap_year(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

array1<std::string> make_names() {
  array1<std::string> n("tide_lib.names");
  n.allocate(ntidecon);
  for (int k = 1; k <= ntidecon; ++k) n(k) = con_table[k].name;
  return n;
}

}  // namespace

const array1<std::string>& tide_con_names() {
  // Built at the first call and kept to the end of the program, so the returned reference stays
  // valid.
  static const array1<std::string> names = make_names();
  return names;
}
// k is not checked; it must lie in 1 to 37, as entry 0 is a filler.
float tide_con_speed(int k) { return con_table[k].speed; }
int tide_con_species(int k) { return con_table[k].species; }

void tidal_data(int iyr, array1<std::string>& names, array1<float>& speeds, array1<int>& species,
                array1<float>& fnodal, array1<float>& vequil) {
  names.allocate(ntidecon);
  speeds.allocate(ntidecon);
  species.allocate(ntidecon);
  fnodal.allocate(ntidecon);
  vequil.allocate(ntidecon);
  for (int k = 1; k <= ntidecon; ++k) {
    names(k) = con_table[k].name;
    speeds(k) = con_table[k].speed;
    species(k) = con_table[k].species;
    // Neutral values go in first and stay if no row below carries the year.
    fnodal(k) = 1.0f;
    vequil(k) = 0.0f;
  }
  const float year = static_cast<float>(iyr);
  for (int row = 0; row < tide_nyears; ++row) {
    // Exact comparison of floats works because whole years of this size are held exactly. Column 0
    // is the year, so constituent k sits in column k without an offset.
    if (tide_nodal_table[row][0] != year) continue;
    for (int k = 1; k <= ntidecon; ++k) {
      fnodal(k) = tide_nodal_table[row][k];
      vequil(k) = tide_equil_table[row][k];
    }
  }
}

tide_orbit_t orbit(double year, double dayofyear, double hour) {
  // Days from 0 h on 1 January 1900 are 365 y + d; d counts the Gregorian leap days in between (1900
  // itself is common), so years before 1900 and after 2000 stay on the right day.
  const int iyear = static_cast<int>(std::lround(year));
  const double y = year - 1900.0;
  // Leaves only the leap days passed: from 1900 to 1905 there are 1826 days, less 5 * 365 = 1825,
  // which gives 1.
  const double leapdays =
      static_cast<double>(time_lib::julday(iyear, 1, 1) - time_lib::julday(1900, 1, 1)) - 365.0 * static_cast<double>(iyear - 1900);
  const double d = leapdays + dayofyear - 1.0;
  const double t = hour;
  tide_orbit_t e;
  // In these five lines the yearly coefficient is the motion over 365 days with whole turns
  // removed. For h, 0.9856473 * 365 is about 359.7613, which less 360 is about -0.2387. The hourly
  // coefficient is the daily one over 24, so hours beyond 24 need no carry into the day.
  e.xn = reduce(259.15607 - 19.328186 * y - 0.052953932 * d - 0.002206414 * t);
  e.p = reduce(334.38373 + 40.662464 * y + 0.11140402 * d + 0.004641834 * t);
  e.h = reduce(280.1895 - 0.23872499 * y + 0.9856473 * d + 0.04106864 * t);
  e.p1 = reduce(281.22086 + 0.01717836 * y + 0.000047064 * d + 0.000001961 * t);
  e.s = reduce(277.02563 + 129.38483 * y + 13.176396 * d + 0.54901654 * t);
  // The cosine runs from about 0.878 to 0.949, so the inclination stays between about 18.3 and
  // 28.6 degrees and the sines used as divisors below are not zero.
  e.ai = std::acos(0.9136949 - 0.0356926 * cosd(e.xn)) / rad;
  e.nu = std::asin(0.0897056 * sind(e.xn) / sind(e.ai)) / rad;
  // Needs nu from the line above. For a node past 180 degrees the arctangent turns negative and xi
  // comes out near 360 instead of slightly below 0: a node of 270 gives about 348. The extra turn
  // does no harm, since tide_equil_k uses whole multiples of xi and reduces the sums.
  e.xi = e.xn - 2.0 * std::atan(0.64412 * tand(e.xn / 2.0)) / rad - e.nu;
  e.pp = reduce(e.p - e.xi);
  // nup enters the arguments of K1, MK3 and 2MK3, nupp that of K2.
  e.nup = std::atan(sind(e.nu) / (cosd(e.nu) + 0.334766 / sind(2.0 * e.ai))) / rad;
  const double si = sind(e.ai);
  e.nupp = 0.5 * std::atan(sind(2.0 * e.nu) / (cosd(2.0 * e.nu) + 0.0726184 / (si * si))) / rad;
  // Midnight gives 180 and noon gives 0, after reduction from 360.
  e.t = reduce(180.0 + 15.0 * t);
  return e;
}

// Builds the factors of the basic constituents from the inclination and nu, then forms the
// compound ones as products of their parents: MK3 is the M2 factor times the K1 factor, and 2MK3
// takes the M2 factor twice. Purely solar constituents such as S2 keep 1.
void tide_nodal_k(const tide_orbit_t& e, bool exact_m1l2, double f[ntidecon + 1]) {
  const double si = sind(e.ai), s2i = sind(2.0 * e.ai);
  const double ch = cosd(e.ai / 2.0), sh = sind(e.ai / 2.0);
  const double fm2 = std::pow(ch, 4) / 0.91544;
  const double fo1 = si * ch * ch / 0.37988;
  const double fk1 = std::sqrt(0.8965 * s2i * s2i + 0.6001 * s2i * cosd(e.nu) + 0.1006);
  const double fk2 = std::sqrt(19.0444 * std::pow(si, 4) + 2.7702 * si * si * cosd(2.0 * e.nu) + 0.0981) + 0.001;
  const double fj1 = s2i / 0.7214;
  const double foo1 = si * sh * sh / 0.0164;
  const double fmm = (2.0 / 3.0 - si * si) / 0.5021;
  const double fmf = si * si / 0.1578;
  const double fm3 = std::pow(ch, 6) / 0.8758;
  // The entries stand in con_table order. With fm2 at 1.03, M4 gets 1.0609 and M6 about 1.0927.
  const double fl[ntidecon + 1] = {0.0,
                                   fm2, 1.0, fm2, fk1, fm2 * fm2, fo1, fm2 * fm2 * fm2, fm2 * fk1, 1.0, fm2 * fm2,
                                   fm2, 1.0, fm2, fm2, foo1, fm2, 1.0, 1.0, fj1, fmm, 1.0, 1.0, fm2, fmf, fo1, fo1,
                                   1.0, 1.0, fo1, 1.0, fm2, fm3, 1.0, fm2 * fm2 * fk1, fk2,
                                   fm2 * fm2 * fm2 * fm2, fm2};
  for (int k = 0; k <= ntidecon; ++k) f[k] = fl[k];
  // Entries 18 and 33 are M1 and L2, listed as 1 above and replaced here. Neither root meets a
  // negative value in exact arithmetic: the first radicand is at least 0.875, and the second is
  // smallest at c2p 1, where it equals the square of 1 - 6 th * th.
  if (exact_m1l2) {
    const double c2p = cosd(2.0 * e.pp);
    const double th = tand(e.ai / 2.0);
    f[18] = fo1 * std::sqrt(2.310 + 1.435 * c2p);
    f[33] = fm2 * std::sqrt(1.0 - 12.0 * th * th * c2p + 36.0 * std::pow(th, 4));
  }
}

// Each row adds a V0 part, built from T, s, h, p and p1, to a u part, built from xi, nu, nup,
// nupp, q and r. Taking the parts from separate element sets lets a run use its start for one and
// its middle for the other.
void tide_equil_k(const tide_orbit_t& v0, const tide_orbit_t& u, double v[ntidecon + 1]) {
  const double T = v0.t, s = v0.s, h = v0.h, p = v0.p, p1 = v0.p1;
  const double xi = u.xi, nu = u.nu, nup = u.nup, nupp = u.nupp, ci = cosd(u.ai), pp = u.pp;
  // Both terms can change sign as pp goes round, so M1 needs the quadrant form.
  const double q = arctan_quadrant((5.0 * ci - 1.0) * sind(pp), (7.0 * ci + 1.0) * cosd(pp));
  const double th = tand(u.ai / 2.0);
  // A plain arctangent is enough here: with orbit's inclinations 1 / (6 th * th) stays above 2.5,
  // so the denominator is positive.
  const double r = std::atan(sind(2.0 * pp) / (1.0 / (6.0 * th * th) - cosd(2.0 * pp))) / rad;
  const double xm = xi - nu;  // the lunar semidiurnal u over 2
  // The rows must keep con_table order. A changed row can be tested against the speeds: with
  // orbit's hourly rates M2 advances 2 * (15 - 0.54901654 + 0.04106864) = 28.9841 degrees per
  // hour. Compound rows are sums of their parents, so MK3 is M2 plus K1, and 2MK3 is M4 minus K1.
  const double vl[ntidecon + 1] = {
      0.0,
      2.0 * (T - s + h) + 2.0 * xm,                                 // M2
      2.0 * T,                                                      // S2
      2.0 * (T + h) - 3.0 * s + p + 2.0 * xm,                       // N2
      T + h - 90.0 - nup,                                           // K1
      4.0 * (T - s + h) + 4.0 * xm,                                 // M4
      T - 2.0 * s + h + 90.0 + 2.0 * xi - nu,                       // O1
      6.0 * (T - s + h) + 6.0 * xm,                                 // M6
      3.0 * (T + h) - 2.0 * s - 90.0 + 2.0 * xm - nup,              // MK3
      4.0 * T,                                                      // S4
      4.0 * (T + h) - 5.0 * s + p + 4.0 * xm,                       // MN4
      2.0 * T - 3.0 * s + 4.0 * h - p + 2.0 * xm,                   // NU2
      6.0 * T,                                                      // S6
      2.0 * T - 4.0 * s + 4.0 * h + 2.0 * xm,                       // MU2
      2.0 * (T - 2.0 * s + h + p) + 2.0 * xm,                       // 2N2
      T + 2.0 * s + h - 90.0 - 2.0 * xi - nu,                       // OO1
      2.0 * T - s + p + 180.0 + 2.0 * xm,                           // LDA2
      T,                                                            // S1
      T - s + h - 90.0 + xi - nu + q,                               // M1
      T + s + h - p - 90.0 - nu,                                    // J1
      s - p,                                                        // MM
      2.0 * h,                                                      // SSA
      h,                                                            // SA
      2.0 * (s - h),                                                // MSF
      2.0 * s - 2.0 * xi,                                           // MF
      T - 3.0 * s + 3.0 * h - p + 90.0 + 2.0 * xi - nu,             // RHO1
      T - 3.0 * s + h + p + 90.0 + 2.0 * xi - nu,                   // Q1
      2.0 * T - h + p1,                                             // T2
      2.0 * T + h - p1 + 180.0,                                     // R2
      T - 4.0 * s + h + 2.0 * p + 90.0 + 2.0 * xi - nu,             // 2Q1
      T - h + 90.0,                                                 // P1
      2.0 * (T + s - h) - 2.0 * xm,                                 // 2SM2
      3.0 * (T - s + h) + 3.0 * xm,                                 // M3
      2.0 * (T + h) - s - p + 180.0 + 2.0 * xm - r,                 // L2
      3.0 * (T + h) - 4.0 * s + 90.0 + 4.0 * xm + nup,              // 2MK3
      2.0 * (T + h) - 2.0 * nupp,                                   // K2
      8.0 * (T - s + h) + 8.0 * xm,                                 // M8
      4.0 * T - 2.0 * s + 2.0 * h + 2.0 * xm,                       // MS4
  };
  v[0] = 0.0;
  // The raw sums can be negative or span several turns.
  for (int k = 1; k <= ntidecon; ++k) v[k] = reduce(vl[k]);
}

void nfacs(double year, double dayofyear, double hour, double f[ntidecon + 1]) {
  tide_nodal_k(orbit(year, dayofyear, hour), true, f);
}

void gterms(double year, double day1, double hour1, double day2, double hour2, double v[ntidecon + 1]) {
  tide_equil_k(orbit(year, day1, hour1), orbit(year, day2, hour2), v);
}

void tide_year_rule(int year, double f[ntidecon + 1], double v[ntidecon + 1]) {
  // One set of elements serves both V0 and u, since the rule takes them at the same instant.
  const tide_orbit_t e = orbit(static_cast<double>(year), 1.0, 0.0);
  tide_nodal_k(e, false, f);
  tide_equil_k(e, e, v);
}

void tide_year_rule_rounded(int year, double f[ntidecon + 1], double v[ntidecon + 1]) {
  tide_year_rule(year, f, v);
  for (int k = 1; k <= ntidecon; ++k) {
    f[k] = std::round(f[k] * 1000.0) / 1000.0;
    v[k] = std::round(v[k] * 1000.0) / 1000.0;
    // Has to follow the rounding: 359.9996 is below 360 until it is rounded to 360.000.
    if (v[k] >= 360.0) v[k] -= 360.0;
  }
}

void tide_fac(int iyr, int imo, int iday, float hr, float days, int ncon, array1<std::string>& names,
              array1<float>& speeds, array1<float>& fnodal, array1<float>& vequil) {
  // Days before each month of a common year; entry 0 is a filler so that January is 1.
  static const int daysbefore[13] = {0, 0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
  diag_lib::diag_console_line(" TIDAL FACTORS STARTING:  HR-" + ffmt::f(hr, 5, 2) + ",  DAY-" + ffmt::i(iday, 3) +
                    ",  MONTH-" + ffmt::i(imo, 3) + "  YEAR-" + ffmt::i(iyr, 5));
  diag_lib::diag_console_line(" FOR A RUN LASTING " + ffmt::f(days, 8, 2) + " DAYS");
  // Leap years by the Gregorian calendar (1900 is common).
  const int month = imo < 1 ? 1 : (imo > 12 ? 12 : imo);
  double dayofyear = static_cast<double>(daysbefore[month] + iday);
  // 1 March 2024 is 59 + 1 + 1 = day 61.
  if (month >= 3 && leap_year(iyr)) dayofyear += 1.0;
  const double hrstart = static_cast<double>(hr);
  // May run far past 24: a 30-day run from hour 6 has its middle at hour 366. The day and year
  // stay those of the start, because orbit is linear in the hour.
  const double hrmid = hrstart + static_cast<double>(days) * 24.0 / 2.0;

  double f[ntidecon + 1], v[ntidecon + 1];
  nfacs(static_cast<double>(iyr), dayofyear, hrmid, f);
  gterms(static_cast<double>(iyr), dayofyear, hrstart, dayofyear, hrmid, v);

  speeds.allocate(ncon);
  fnodal.allocate(ncon);
  vequil.allocate(ncon);
  for (int n = 1; n <= ncon; ++n) {
    // Names compare on eight characters.
    const std::string want = names(n).substr(0, 8);
    // 0 can mean not found because the table's real rows begin at 1. The match is on longname, so
    // LAMBDA2 is found and LDA2 is not.
    int found = 0;
    for (int k = 1; k <= ntidecon && found == 0; ++k)
      if (want == con_table[k].longname) found = k;
    if (found == 0) diag_lib::diag_print_error("Constituent not found: " + want);
    // names is rewritten in place and not allocated here, so it must already hold ncon entries.
    names(n) = con_table[found].longname;
    speeds(n) = con_table[found].speed;
    fnodal(n) = static_cast<float>(f[found]);
    vequil(n) = static_cast<float>(v[found]);
  }
}

void tide_polar_k(float re, float im, float& amp, float& pha) {
  amp = std::sqrt(re * re + im * im);
  // A zero vector has no direction; phase 0 is chosen and the division below avoided.
  if (amp == 0.0f) {
    pha = 0.0f;
    return;
  }
  // The cosine can stray past 1 by rounding.
  const float c = std::fmax(-1.0f, std::fmin(1.0f, re / amp));
  // The arccosine gives 0 to 180 degrees and the sign of im selects the half: re 0 with im -1
  // gives 90, then 270.
  pha = std::acos(c) * rad2deg_f;
  if (im < 0.0f) pha = 360.0f - pha;
  // For a tiny angle the subtraction above can round to 360 itself, which becomes 0.
  if (pha >= 360.0f) pha -= 360.0f;
}

}  // namespace zefrin::tide_lib
