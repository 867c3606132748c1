/*
 * Reads the system clocks, converts between calendar dates and day numbers, and writes dates and
 * durations as text. The integer pair julday and gregdate carries the calendar arithmetic; the
 * 4-byte day counts and the 8-byte clock scale are built on it. The text functions assemble their
 * pieces first and then pass through one width check that gives the whole text or none. Nothing is
 * kept between calls.
 */
#include "utilities/time_lib.h"

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>

#include "utilities/diag_lib.h"
#include "utilities/fortran_format.h"
#include "utilities/math_const.h"

namespace zefrin::time_lib {

date_time date_and_time() {
  using namespace std::chrono;
  // One reading serves both the whole seconds and the milliseconds, so the two cannot belong to
  // different instants.
  const auto now = system_clock::now();
  const std::time_t tt = system_clock::to_time_t(now);
  const auto ms = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
  std::tm lt{};
  localtime_r(&tt, &lt);
  return {lt.tm_year + 1900, lt.tm_mon + 1,   lt.tm_mday, static_cast<int>(lt.tm_gmtoff / 60),
          lt.tm_hour,        lt.tm_min,       lt.tm_sec,  static_cast<int>(ms < 0 ? ms + 1000 : ms)};
}

// The usage covers all threads of the process, so with several threads working it grows faster
// than elapsed time.
double time_cpu() {
  rusage ru{};
  getrusage(RUSAGE_SELF, &ru);
  const auto secs = [](const timeval& tv) {
    return static_cast<double>(tv.tv_sec) + static_cast<double>(tv.tv_usec) * 1.0e-6;
  };
  return secs(ru.ru_utime) + secs(ru.ru_stime);
}

double time_clock() {
  using namespace std::chrono;
  // The steady clock is not moved when the system time is set, so only the wrap, after 214748.3648
  // s (about 2.5 days), makes a later reading smaller.
  const long long ticks = duration_cast<duration<long long, std::ratio<1, 10000>>>(
                              steady_clock::now().time_since_epoch())
                              .count();
  // A 4-byte counter runs from 0 to its largest value and starts again.
  const long long count = ticks % 2147483648LL;
  return static_cast<double>(count) / 10000.0;
}

double time_jul(const date_time& dt) {
  // The day number becomes a double before the product: 36526 × 86400 is about 3.16e9, beyond a
  // 4-byte integer. Element 3, the universal-time difference, is left out.
  return static_cast<double>(julday(dt[0], dt[1], dt[2])) * 86400.0 + dt[4] * 3600.0 + dt[5] * 60.0 +
         dt[6] + dt[7] * 0.001;
}

double time_jul() { return time_jul(date_and_time()); }

int julday(int iyr, int imo, int iday) {
  // c is −1 for January and February and 0 from March on, which counts those two months with the
  // year before and puts the leap day at the end of the counted year. It relies on division
  // truncating toward zero.
  const int c = (imo - 14) / 12;
  // Each division must truncate where it stands. For 2000-01-01: 1 − 2447094 + 2483334 + 336 − 51
  // = 36526.
  return iday - 2447094 + 1461 * (iyr + 4800 + c) / 4 + 367 * (imo - 2 - 12 * c) / 12 -
         3 * ((iyr + 4900 + c) / 100) / 4;
}

void gregdate(int jd, int& iyr, int& imo, int& iday) {
  int l = jd + 2483588;
  // k counts centuries (146097 days in 400 years), i the years within the century and j the months
  // from March. Day 36526 gives k = 68, i = 99, j = 11, hence 1 January 2000.
  const int k = 4 * l / 146097;
  l = l - (146097 * k + 3) / 4;
  const int i = 4000 * (l + 1) / 1461001;
  l = l - 1461 * i / 4 + 31;
  const int j = 80 * l / 2447;
  iday = l - 2447 * j / 80;
  l = j / 11;
  imo = j + 2 - 12 * l;
  iyr = 100 * (k - 49) + i + l;
}

void julian2calendar(float jd, int& iyr, int& imo, int& iday, int& ihr, int& imin, int& isec) {
  // Floor, not a cast, keeps the time of day positive for negative counts: −0.25 is 18:00 of day
  // −1.
  const float d = std::floor(jd);
  gregdate(static_cast<int>(d), iyr, imo, iday);
  const float t = (jd - d) * 24.0f;
  ihr = static_cast<int>(t);
  const float u = (t - std::floor(t)) * 60.0f;
  imin = static_cast<int>(u);
  isec = static_cast<int>((u - std::floor(u)) * 60.0f);
}

void calendar2julian(int iyr, int imo, int iday, int ihr, int imin, int isec, float& jd) {
  jd = static_cast<float>(julday(iyr, imo, iday));
  // Each sum is rounded to 4 bytes before the next. Near day 42555 neighbouring values lie 1/256
  // day apart, so a small part added alone can leave jd unchanged.
  jd = jd + static_cast<float>(ihr) / 24.0f;
  jd = jd + static_cast<float>(imin) / 1440.0f;
  jd = jd + static_cast<float>(isec) / 86400.0f;
}

void julianday2calendarmonthday(int iyr, int jday, int& imo, int& iday) {
  static constexpr int common[12] = {31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365};
  static constexpr int leap[12] = {31, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335, 366};
  if (jday == 0) {
    diag_lib::diag_print_error("Invalid Julian Day: ",
                               " Year: " + std::to_string(iyr) + ", Julein day: " + std::to_string(jday));
  }
  const bool is_leap = (iyr % 4 == 0 && iyr % 100 != 0) || iyr % 400 == 0;
  const int* ends = is_leap ? leap : common;
  // The loop tests eleven month ends; what lies past November is December. Day 60 is 29 February
  // in a leap year (60 − 31) and 1 March otherwise (60 − 59).
  imo = 12;
  for (int m = 1; m <= 11; ++m) {
    if (ends[m - 1] >= jday) {
      imo = m;
      break;
    }
  }
  iday = imo == 1 ? jday : jday - ends[imo - 2];
}

float ramp_func(float t, float tramp) {
  return 0.5f - 0.5f * std::cos(pi_f * std::min(t, tramp) / tramp);
}

void index2calendar(int index, int& iyr, int& imo, int& iday, int& ihr, int& imin, int& isec, bool& flag) {
  imin = 0;
  isec = 0;
  if (index <= 9998) {
    iyr = index;
    imo = 0;
    iday = 0;
    ihr = 0;
    flag = true;
    return;
  }
  flag = false;
  // The index written left-adjusted in 10 columns; a field read from it skips blanks, all blank reads 0.
  std::string s = std::to_string(index);
  s.resize(10, ' ');
  std::size_t pos = 0;
  // Each call moves pos on, so the fields must be read in the order they are written.
  const auto field = [&](std::size_t w) {
    int v = 0;
    for (std::size_t k = pos; k < pos + w; ++k) {
      if (s[k] != ' ') v = 10 * v + (s[k] - '0');
    }
    pos += w;
    return v;
  };
  if (index <= 99998) {
    iyr = 2000;
    imo = field(1);
  } else if (index <= 999998) {
    iyr = 2000;
    imo = field(2);
  } else if (index <= 9999998) {
    iyr = 2000 + field(1);
    imo = field(2);
  } else if (index <= 99999998) {
    // Two-digit years turn at 30: 30 is 2030, 31 is 1931. Index 16070410 reads as 2016, month 7,
    // day 4, hour 10.
    const int yy = field(2);
    iyr = yy <= 30 ? 2000 + yy : 1900 + yy;
    imo = field(2);
  } else {
    iyr = field(4);
    imo = field(2);
  }
  iday = field(2);
  ihr = field(2);
}

namespace {

// A text of exactly len characters still fits; a longer one is dropped rather than cut, so no
// shortened date can pass for a full one.
std::string fit_or_warn(std::string s, int len, const char* warning) {
  if (static_cast<int>(s.size()) > len) {
    diag_lib::diag_print_warning(warning);
    return {};
  }
  return s;
}

std::string date_part(int iyr, int imo, int iday) {
  return "  " + ffmt::i(iyr, 4) + "-" + ffmt::i(imo, 2, 2) + "-" + ffmt::i(iday, 2, 2);
}

std::string time_part(int ihr, int imin, int isec) {
  return " " + ffmt::i(ihr, 2, 2) + ":" + ffmt::i(imin, 2, 2) + ":" + ffmt::i(isec, 2, 2);
}

constexpr const char* cal2str_warning = "Could not convert calendar to string in time_cal2str()";

}  // namespace

std::string time_cal2str(int len, int iyr, int imo, int iday) {
  return fit_or_warn(date_part(iyr, imo, iday), len, cal2str_warning);
}

std::string time_cal2str(int len, int iyr, int imo, int iday, int ihr, int imin, int isec) {
  return fit_or_warn(date_part(iyr, imo, iday) + time_part(ihr, imin, isec), len, cal2str_warning);
}

// The three forms take 12, 21 and 25 columns, the two leading blanks included.
std::string time_cal2str(int len, int iyr, int imo, int iday, int ihr, int imin, int isec, int imsec) {
  return fit_or_warn(date_part(iyr, imo, iday) + time_part(ihr, imin, isec) + "." + ffmt::i(imsec, 3, 3),
                     len, cal2str_warning);
}

// Each part is cut from what the larger ones leave: 93784.5 s gives 1 day, 2 h, 3 min, 4 s and 500
// ms. Milliseconds are rounded, since a binary fraction may lie just below its decimal value.
void time_s2dhs(double secs, int& days, int& hrs, int& mins, int& isecs, int& msecs) {
  days = static_cast<int>(secs / 86400.0);
  hrs = static_cast<int>(secs / 3600.0 - days * 24.0);
  mins = static_cast<int>(secs / 60.0 - hrs * 60.0 - days * 1440.0);
  const double rest = secs - days * 86400.0 - hrs * 3600.0 - mins * 60.0;
  isecs = static_cast<int>(rest);
  msecs = static_cast<int>(std::lround((rest - isecs) * 1000.0));
}

std::string time_sec2str(double secs, int len) {
  int days = 0, hrs = 0, mins = 0, isecs = 0, msecs = 0;
  time_s2dhs(secs, days, hrs, mins, isecs, msecs);
  // Must precede the choice of form, so that 93784.5 s is written with 26 hrs, not 2.
  if (days > 0) hrs += days * 24;
  const std::string s = ffmt::f(isecs + msecs * 0.001, 7, 3) + " s";
  std::string out;
  if (hrs >= 1) {
    out = std::to_string(hrs) + " hrs, " + std::to_string(mins) + " min, " + s;
  } else if (mins < 1) {
    out = s;
  } else {
    out = std::to_string(mins) + " min, " + s;
  }
  return fit_or_warn(out, len, "Could not convert time to string in time_sec2str()");
}

double time_speed(double simsecs, double clocksecs) {
  // Written as a negation so that an undefined clock time gives 0 too; the test below catches a
  // quotient that overflows.
  if (!(clocksecs > 0.0)) return 0.0;
  const double v = simsecs / clocksecs;
  return std::isfinite(v) ? v : 0.0;
}

}  // namespace zefrin::time_lib
