#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cmath>
#include <string>
#include <thread>

#include "test_diag_fixture.h"
#include "utilities/run_stopped.h"
#include "utilities/time_lib.h"

using namespace zefrin;
using namespace zefrin::time_lib;

namespace {

// The standard library's proleptic Gregorian calendar, shifted to day 0 = 30 December 1899.
std::chrono::sys_days test_day0() { return std::chrono::sys_days{std::chrono::year{1899} / 12 / 30}; }

}  // namespace

using time_lib_log = test_diag_fixture;

TEST(time_lib, day_numbers_match_known_dates) {
  EXPECT_EQ(julday(1899, 12, 30), 0);
  EXPECT_EQ(julday(1899, 12, 31), 1);
  EXPECT_EQ(julday(1900, 1, 1), 2);
  EXPECT_EQ(julday(1970, 1, 1), 25569);  // the Unix epoch on this day scale
  EXPECT_EQ(julday(2000, 1, 1), 36526);
  EXPECT_EQ(julday(2016, 7, 4), 42555);
  // The day scale is the true Julian day less 2415018.5: J2000.0 (2000-01-01 12:00) is JD 2451545.0.
  float jd = 0.0f;
  calendar2julian(2000, 1, 1, 12, 0, 0, jd);
  EXPECT_EQ(jd, 36526.5f);
  EXPECT_EQ(static_cast<double>(jd) + 2415018.5, 2451545.0);
  int y = 0, m = 0, d = 0;
  gregdate(1, y, m, d);
  EXPECT_EQ(y * 10000 + m * 100 + d, 18991231);
}

TEST(time_lib, day_numbers_agree_with_the_standard_calendar_both_ways) {
  // Every day from 1 January 1800 to the end of 2199 (leap rules of 1900, 2000 and 2100 included).
  using namespace std::chrono;
  for (sys_days day = sys_days{year{1800} / 1 / 1}; day <= sys_days{year{2199} / 12 / 31}; day += days{1}) {
    const year_month_day ymd{day};
    const int n = static_cast<int>((day - test_day0()).count());
    const int yy = static_cast<int>(ymd.year());
    const int mm = static_cast<int>(static_cast<unsigned>(ymd.month()));
    const int dd = static_cast<int>(static_cast<unsigned>(ymd.day()));
    ASSERT_EQ(julday(yy, mm, dd), n) << yy << "-" << mm << "-" << dd;
    int y = 0, m = 0, d = 0;
    gregdate(n, y, m, d);
    ASSERT_EQ(y * 10000 + m * 100 + d, yy * 10000 + mm * 100 + dd) << n;
  }
}

TEST(time_lib, four_byte_day_counts_truncate_to_their_resolution) {
  struct row {
    int hr, mi, se;     // written
    int rhr, rmi, rse;  // read back from the 4-byte day count
  };
  const row rows[] = {
      {12, 0, 0, 12, 0, 0},    // exactly representable
      {10, 0, 0, 10, 1, 52},   // 42555.418: the nearest 4-byte value lies 1 min 52 s later
      {23, 0, 0, 22, 58, 7},   // and here 1 min 53 s earlier; parts are truncated, not rounded
  };
  for (const row& r : rows) {
    float jd = 0.0f;
    calendar2julian(2016, 7, 4, r.hr, r.mi, r.se, jd);
    int y = 0, m = 0, d = 0, h = 0, mi = 0, s = 0;
    julian2calendar(jd, y, m, d, h, mi, s);
    EXPECT_EQ(y * 10000 + m * 100 + d, 20160704) << r.hr;
    EXPECT_EQ(h * 10000 + mi * 100 + s, r.rhr * 10000 + r.rmi * 100 + r.rse) << r.hr;
  }
  int y = 0, m = 0, d = 0, h = 0, mi = 0, s = 0;
  julian2calendar(36526.5f, y, m, d, h, mi, s);
  EXPECT_EQ(y * 10000 + m * 100 + d, 20000101);
  EXPECT_EQ(h * 10000 + mi * 100 + s, 120000);
}

TEST(time_lib, clock_scale_counts_seconds_from_the_day_origin) {
  const date_time dt{1970, 1, 1, -300, 0, 0, 1, 500};  // the universal-time difference is ignored
  EXPECT_EQ(time_jul(dt), 25569.0 * 86400.0 + 1.5);
  const date_time noon{2000, 1, 1, 0, 12, 30, 15, 0};
  EXPECT_EQ(time_jul(noon), 36526.0 * 86400.0 + 12 * 3600.0 + 30 * 60.0 + 15.0);
  // Now: within a day of the system clock's date.
  const auto today = std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now());
  const double expected = static_cast<double>((today - test_day0()).count()) * 86400.0;
  EXPECT_NEAR(time_jul(), expected, 2.0 * 86400.0);
  EXPECT_GE(time_cpu(), 0.0);
}

TEST(time_lib, tick_clock_counts_ten_thousandths_of_a_second_on_a_four_byte_counter) {
  // The count of a 4-byte counter at 10000 a second: whole ticks, below 2^31 ticks, and advancing with
  // the time slept (across a wrap of the counter the difference is taken modulo its range).
  const double range = 2147483648.0 / 10000.0;
  const double t1 = time_clock();
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  const double t2 = time_clock();
  for (double t : {t1, t2}) {
    EXPECT_GE(t, 0.0);
    EXPECT_LT(t, range);
    EXPECT_NEAR(t * 10000.0, std::round(t * 10000.0), 1e-6) << t;
  }
  const double dt = std::fmod(t2 - t1 + range, range);
  EXPECT_GE(dt, 0.0299);
  EXPECT_LT(dt, 60.0);
}

TEST(time_lib, month_and_day_of_a_day_of_the_year) {
  struct row {
    int year, jday, month, day;
  };
  const row rows[] = {
      {2001, 60, 3, 1},  {2000, 60, 2, 29}, {1900, 60, 3, 1},  {2100, 60, 3, 1},  // Gregorian leap years
      {2001, 1, 1, 1},   {2001, 31, 1, 31}, {2001, 32, 2, 1},  {2001, 365, 12, 31},
      {2000, 366, 12, 31}, {2001, 400, 12, 66},  // beyond the eleventh month end: December, unchecked
      {2001, -5, 1, -5},                         // negative: January, the value as the day
  };
  for (const row& r : rows) {
    int m = 0, d = 0;
    julianday2calendarmonthday(r.year, r.jday, m, d);
    EXPECT_EQ(m * 100 + d, r.month * 100 + r.day) << r.year << " day " << r.jday;
  }
}

TEST_F(time_lib_log, day_of_the_year_zero_stops_the_run) {
  int m = 0, d = 0;
  testing::internal::CaptureStdout();
  EXPECT_THROW(julianday2calendarmonthday(2004, 0, m, d), run_stopped);
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(log(), "\nERROR: Invalid Julian Day:\n Year: 2004, Julein day: 0\n");
}

TEST(time_lib, ramp_rises_from_zero_to_one_over_its_duration) {
  EXPECT_EQ(ramp_func(0.0f, 6.0f), 0.0f);
  EXPECT_NEAR(ramp_func(3.0f, 6.0f), 0.5f, 1e-7f);
  EXPECT_NEAR(ramp_func(1.5f, 6.0f), 0.5f - 0.5f * std::sqrt(0.5f), 1e-6f);
  EXPECT_EQ(ramp_func(6.0f, 6.0f), 1.0f);
  EXPECT_EQ(ramp_func(100.0f, 6.0f), 1.0f);
}

TEST(time_lib, wave_model_time_indices) {
  struct row {
    int index;
    int y, m, d, h;
    bool plain;
  };
  const row rows[] = {
      {1234, 1234, 0, 0, 0, true},        {9998, 9998, 0, 0, 0, true},
      {10312, 2000, 1, 3, 12, false},      {123118, 2000, 12, 31, 18, false},
      {9123118, 2009, 12, 31, 18, false},  {95123118, 1995, 12, 31, 18, false},
      {30010100, 2030, 1, 1, 0, false},    {31010100, 1931, 1, 1, 0, false},
      {2016070406, 2016, 7, 4, 6, false},
  };
  for (const row& r : rows) {
    int y = -1, m = -1, d = -1, h = -1, mi = -1, s = -1;
    bool plain = false;
    index2calendar(r.index, y, m, d, h, mi, s, plain);
    EXPECT_EQ(plain, r.plain) << r.index;
    EXPECT_EQ(y, r.y) << r.index;
    EXPECT_EQ(m * 10000 + d * 100 + h, r.m * 10000 + r.d * 100 + r.h) << r.index;
    EXPECT_EQ(mi * 100 + s, 0) << r.index;
  }
}

TEST(time_lib, date_texts_and_durations) {
  EXPECT_EQ(time_cal2str(40, 2016, 7, 4), "  2016-07-04");
  EXPECT_EQ(time_cal2str(40, 2016, 7, 4, 9, 5, 3), "  2016-07-04 09:05:03");
  EXPECT_EQ(time_cal2str(25, 2016, 7, 4, 9, 5, 3, 42), "  2016-07-04 09:05:03.042");
  EXPECT_EQ(time_cal2str(40, 2016, 123, 4), "  2016-**-04");

  struct row {
    double secs;
    const char* text;
  };
  const row rows[] = {
      {42.25, " 42.250 s"},
      {59.9996, " 60.000 s"},  // the milliseconds round up to a whole second; no minute is formed
      {0.0, "  0.000 s"},
      {62.5, "1 min,   2.500 s"},
      {3723.5, "1 hrs, 2 min,   3.500 s"},
      {90061.5, "25 hrs, 1 min,   1.500 s"},  // days are counted into the hours
  };
  for (const row& r : rows) EXPECT_EQ(time_sec2str(r.secs), r.text) << r.secs;

  int d = 0, h = 0, m = 0, s = 0, ms = 0;
  time_s2dhs(90061.5, d, h, m, s, ms);
  EXPECT_EQ((std::array<int, 5>{d, h, m, s, ms}), (std::array<int, 5>{1, 1, 1, 1, 500}));

  EXPECT_EQ(time_speed(3600.0, 60.0), 60.0);
  EXPECT_EQ(time_speed(3600.0, 0.0), 0.0);  // no clock time passed: a neutral figure, never inf
}

TEST_F(time_lib_log, texts_too_long_for_their_field_warn_and_come_back_blank) {
  testing::internal::CaptureStdout();
  EXPECT_EQ(time_cal2str(20, 2016, 7, 4, 9, 5, 3, 42), "");
  EXPECT_EQ(time_sec2str(3723.5, 10), "");
  const std::string console = testing::internal::GetCapturedStdout();
  EXPECT_EQ(console,
            "\nWARNING: Could not convert calendar to string in time_cal2str()\n\n"
            "\nWARNING: Could not convert time to string in time_sec2str()\n\n");
}
