// Calendar arithmetic and clocks. Day numbers and day counts run from 30 December 1899 (day 0), so
// 1 January 2000 is day 36526; the clock scale is 8-byte seconds: day number × 86400 + time of day.
#pragma once

#include <array>
#include <string>

namespace zefrin::time_lib {

// Date and time as eight integers: year, month, day, difference from universal time (minutes), hour,
// minute, second, millisecond.
using date_time = std::array<int, 8>;

// The current local date and time.
date_time date_and_time();

// Processor time used by the process so far (user plus system), seconds.
double time_cpu();
// A 4-byte tick counter at 10000 counts per second, in seconds from an arbitrary origin (it wraps).
double time_clock();
// Seconds on the clock scale for a date and time (the universal-time difference is ignored), or for now.
double time_jul(const date_time& dt);
double time_jul();

// Day number of a Gregorian date (Fliegel and Van Flandern, shifted to 30 December 1899).
int julday(int iyr, int imo, int iday);
// Gregorian date of a day number.
void gregdate(int jd, int& iyr, int& imo, int& iday);
// Date and time of a 4-byte day count. Parts are truncated, and a 4-byte count of a present-day date
// resolves only about 5.6 minutes, so 2016-07-04 10:00:00 comes back as 10:01:52.
void julian2calendar(float jd, int& iyr, int& imo, int& iday, int& ihr, int& imin, int& isec);
// 4-byte day count of a date and time.
void calendar2julian(int iyr, int imo, int iday, int ihr, int imin, int isec, float& jd);
// Month and day of a day of the year (Gregorian leap years). Day 0 ends the run.
void julianday2calendarmonthday(int iyr, int jday, int& imo, int& iday);

// Start-up ramp 0.5 − 0.5·cos(π·min(t, T)/T): 0 at t = 0, 1 from t = T on. T > 0.
float ramp_func(float t, float tramp);

// Decodes a wave-model time index: digits (from the left) of [y..y]mmddhh or mddhh with year 2000 as the
// default; an index up to 9998 is a plain number (flag true, year = the index).
void index2calendar(int index, int& iyr, int& imo, int& iday, int& ihr, int& imin, int& isec, bool& flag);

// "  yyyy-mm-dd", "  yyyy-mm-dd hh:mm:ss" or "  yyyy-mm-dd hh:mm:ss.mmm". len is the width of the text the
// caller keeps it in: a result that does not fit gives a warning and an empty text.
std::string time_cal2str(int len, int iyr, int imo, int iday);
std::string time_cal2str(int len, int iyr, int imo, int iday, int ihr, int imin, int isec);
std::string time_cal2str(int len, int iyr, int imo, int iday, int ihr, int imin, int isec, int imsec);

// A duration as "h hrs, m min, sss.sss s", "m min, sss.sss s" or "sss.sss s" (seconds in 7 columns with 3
// decimals; days are counted into the hours). A result longer than len gives a warning and an empty text.
std::string time_sec2str(double secs, int len = 100);
// A duration split into days, hours, minutes, whole seconds and milliseconds.
void time_s2dhs(double secs, int& days, int& hrs, int& mins, int& isecs, int& msecs);

// Simulated seconds per clock second; 0 when no clock time has passed, so that a speed report never shows
// an infinite or undefined figure.
double time_speed(double simsecs, double clocksecs);

}  // namespace zefrin::time_lib
