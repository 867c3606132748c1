// The coordinate group "Coordinates" (datum and unit codes, zones, ellipsoid, WKT, version), stored and
// returned unchanged, and the conversion between calendar dates and Julian days.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "orvid_internal.h"

namespace orvid::lib {

using namespace orvid::errordefinitions;

// Success returns 1 and hands out the open group only through id, for the caller to close; on
// failure id is negative. ov_open_coordinate_group differs in returning the identifier itself.
int ov_create_coordinate_group(hid_t parent, hid_t* id) {
  hid_t g = ovp_create_group_path(parent, "Coordinates", ov_type_coordinates);
  *id = g;
  if (g < 0) return static_cast<int>(g);
  const int version = 2;
  int r = ovp_write_int_attribute(g, "Version", 1, &version);
  // A group left without "Version" would read back as version 1 in ov_get_coord_version, so a
  // failed write closes it and hands out no identifier.
  if (r < 0) {
    H5Gclose(g);
    *id = -1;
    return r;
  }
  return 1;
}

hid_t ov_open_coordinate_group(hid_t parent, hid_t* id) {
  *id = H5Gopen2(parent, "Coordinates", H5P_DEFAULT);
  return *id;
}

namespace {

// These four helpers treat each value as a one-element attribute; the setters and getters below
// differ only in attribute name and value type.
int set_int(hid_t group, const char* name, int value) { return ovp_write_int_attribute(group, name, 1, &value); }
int set_double(hid_t group, const char* name, double value) {
  return ovp_write_double_attribute(group, name, 1, &value);
}
// The read goes into a local first, so a failure leaves the caller's variable as it was.
// get_double does the same.
int get_int(hid_t group, const char* name, int* value) {
  int v = 0;
  int r = ovp_read_int_attribute(group, name, 1, &v);
  if (r >= 0) *value = v;
  return r;
}
int get_double(hid_t group, const char* name, double* value) {
  double v = 0.0;
  int r = ovp_read_double_attribute(group, name, 1, &v);
  if (r >= 0) *value = v;
  return r;
}

}  // namespace

// A setter and its getter are tied only by the attribute name, so the two must change together.
// Values are passed on without a range check.
int ov_set_horiz_datum(hid_t group, int value) { return set_int(group, "HorizontalDatum", value); }
int ov_set_horiz_units(hid_t group, int value) { return set_int(group, "HorizontalUnits", value); }
int ov_set_vert_datum(hid_t group, int value) { return set_int(group, "VerticalDatum", value); }
int ov_set_vert_units(hid_t group, int value) { return set_int(group, "VerticalUnits", value); }
int ov_set_lat(hid_t group, int value) { return set_int(group, "Latitude", value); }
int ov_set_lon(hid_t group, int value) { return set_int(group, "Longitude", value); }
int ov_set_utm_zone(hid_t group, int value) { return set_int(group, "UtmZone", value); }
int ov_set_spc_zone(hid_t group, int value) { return set_int(group, "SpcZone", value); }
int ov_set_hpgn_area(hid_t group, int value) { return set_int(group, "HpgnArea", value); }
int ov_set_ellipse(hid_t group, int value) { return set_int(group, "Ellipse", value); }
// Shares the attribute "Latitude" with ov_set_lat. HDF5 attribute names are unique within an
// object, so a group holds either the int or the double, not both; "Longitude" works the same way.
int ov_set_cpp_lat(hid_t group, double value) { return set_double(group, "Latitude", value); }
int ov_set_cpp_lon(hid_t group, double value) { return set_double(group, "Longitude", value); }
int ov_set_major_r(hid_t group, double value) { return set_double(group, "MajorR", value); }
int ov_set_minor_r(hid_t group, double value) { return set_double(group, "MinorR", value); }

int ov_get_horiz_datum(hid_t group, int* value) { return get_int(group, "HorizontalDatum", value); }
int ov_get_horiz_units(hid_t group, int* value) { return get_int(group, "HorizontalUnits", value); }
int ov_get_vert_datum(hid_t group, int* value) { return get_int(group, "VerticalDatum", value); }
int ov_get_vert_units(hid_t group, int* value) { return get_int(group, "VerticalUnits", value); }
int ov_get_lat(hid_t group, int* value) { return get_int(group, "Latitude", value); }
int ov_get_lon(hid_t group, int* value) { return get_int(group, "Longitude", value); }
int ov_get_utm_zone(hid_t group, int* value) { return get_int(group, "UtmZone", value); }
int ov_get_spc_zone(hid_t group, int* value) { return get_int(group, "SpcZone", value); }
int ov_get_hpgn_area(hid_t group, int* value) { return get_int(group, "HpgnArea", value); }
int ov_get_ellipse(hid_t group, int* value) { return get_int(group, "Ellipse", value); }
int ov_get_cpp_lat(hid_t group, double* value) { return get_double(group, "Latitude", value); }
int ov_get_cpp_lon(hid_t group, double* value) { return get_double(group, "Longitude", value); }
int ov_get_major_r(hid_t group, double* value) { return get_double(group, "MajorR", value); }
int ov_get_minor_r(hid_t group, double* value) { return get_double(group, "MinorR", value); }

// A failed read, whatever its cause, ends as version 1 with result 0, so callers get a usable
// version either way. Groups made by ov_create_coordinate_group give 2.
int ov_get_coord_version(hid_t group, int* version) {
  int v = 0;
  int r;
  {
    // Older coordinate groups have no "Version": that is version 1, not an error.
    error_silencer quiet;
    r = ovp_read_int_attribute(group, "Version", 1, &v);
  }
  if (r >= 0) {
    *version = v;
    return r;
  }
  *version = 1;
  return 0;
}

// The length leaves out the terminating NUL, so the buffer for ov_get_wkt needs one more: a text
// of 10 characters needs a text_size of 11.
int ov_get_wkt_string_size(hid_t group, int* length) {
  std::string text;
  int r = ovp_read_string_attribute_text(group, "WKT", text);
  if (r < 0) return r;
  *length = static_cast<int>(text.size());
  return r;
}

int ov_get_wkt(hid_t group, char* text, int text_size) {
  std::string wkt;
  int r = ovp_read_string_attribute_text(group, "WKT", wkt);
  if (r < 0) return r;
  // Must come before the subtraction below: a text_size of 0 would wrap round to a huge unsigned
  // count.
  if (text_size <= 0) return r;
  // A text that does not fit is cut and still ends in NUL, with no sign of it in the result: 10
  // characters into a text_size of 8 gives 7.
  const size_t n = std::min(wkt.size(), static_cast<size_t>(text_size) - 1);
  std::memcpy(text, wkt.data(), n);
  text[n] = '\0';
  return r;
}

// ---- calendar ----

int ov_calendar_to_julian(int era, int year, int month, int day, int hour, int minute, int second,
                          double* julian) {
  if (year == 0) return ov_err_general;
  // The days that the Gregorian reform removed.
  if (era != 0 && year == 1582 && month == 10 && day >= 5 && day <= 14) return ov_err_general;
  // Era 0 counts years backwards from 1, so they become astronomical years: year 1 of era 0 is 0,
  // year 2 is -1. There is no year 0, hence the refusal above.
  const double y = era == 0 ? 1.0 - year : static_cast<double>(year);
  double yp, mp;
  // January and February count as months 13 and 14 of the year before, which puts the leap day at
  // the end of the counted year. January gives mp 14, March gives 4.
  if (month <= 2) {
    yp = y - 1.0;
    mp = month + 13.0;
  } else {
    yp = y;
    mp = month + 1.0;
  }
  // The extra 0.0001 in 30.6001 keeps whole products from landing just below the integer: mp 5
  // gives 153.0005, so 153.
  double j = std::floor(std::floor(30.6001 * mp) + std::floor(365.25 * yp) + day + 1720995.0);
  // The limit is 15 October 1582: (12 × 1582 + 10) × 31 + 15 = 588829. From that date on the
  // Gregorian century correction applies: for 1582, a is 15 and j changes by 2 - 15 + 3 = -10.
  if ((12.0 * y + month) * 31.0 + day >= 588829.0) {
    const double a = std::floor(0.01 * yp);
    j = j + 2.0 - a + std::floor(0.25 * a);
  }
  double f = hour / 24.0 - 0.5;
  // Julian days begin at noon, so hours before 12 belong to the previous day. Midnight on 15
  // October 1582 has j 2299161 and f -0.5, which become 2299160 and 0.5, giving 2299160.5.
  if (f < 0.0) {
    f += 1.0;
    j -= 1.0;
  }
  *julian = ((second / 60.0 + minute) / 60.0) / 24.0 + f + j;
  return 1;
}

namespace {

// Astronomical year numbering (0 = 1 before the common era); Julian calendar before the reform.
int days_in_month(int ayear, int month) {
  static const int len[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month != 2) return len[month - 1];
  // Comparing whole years is enough: 1582 is a leap year under neither rule.
  const bool gregorian = ayear > 1582;
  const bool leap = gregorian ? (ayear % 4 == 0 && ayear % 100 != 0) || ayear % 400 == 0 : ayear % 4 == 0;
  return leap ? 29 : 28;
}

}  // namespace

int ov_julian_to_calendar(int* era, int* year, int* month, int* day, int* hour, int* minute, int* second,
                          double julian) {
  // The civil day starts half a day after the Julian day: shift before choosing the calendar, so that
  // the afternoon of 14 October 1582 (Julian day 2299160.5 on) is already Gregorian 15 October.
  double z = std::floor(julian);
  double f = julian - z + 0.5;
  if (f >= 1.0) {
    f -= 1.0;
    z += 1.0;
  }
  double a = z;
  // Undoes the century correction of ov_calendar_to_julian. For z 2299161, alpha is 11 and a
  // becomes 2299161 + 1 + 11 - 2 = 2299171.
  if (z >= 2299161.0) {
    const double alpha = std::floor((z - 1867216.0 - 0.25) / 36524.25);
    a = z + 1.0 + alpha - std::floor(0.25 * alpha);
  }
  double b = a + 1524.0;
  const double q = std::floor((b - 2439870.0 - 122.1) / 365.25 + 6680.0);
  b -= std::floor(365.25 * q);
  const double e = std::floor(b / 30.6001);
  int d = static_cast<int>(std::floor(b - std::floor(30.6001 * e)));
  // Here e runs from 4 for March to 15 for February, so January (14) gives 13 and wraps to 1.
  // Months after February need one year less below, as their counted year starts in March.
  int m = static_cast<int>(e) - 1;
  if (m > 12) m -= 12;
  int ay = static_cast<int>(q) - 4715;  // astronomical year
  if (m > 2) ay -= 1;

  const double h24 = 24.0 * f;
  int h = static_cast<int>(std::floor(h24));
  int mi = static_cast<int>(std::floor((h24 - h) * 60.0));
  const double s = ((h24 - h) * 60.0 - mi) * 60.0;
  int sec = static_cast<int>(std::floor(s));
  // Seconds round to the nearest whole, and an exact half stays down. 23:59:59.7 gives 60 seconds,
  // which then carries through minute and hour into the next day, so the three checks must keep
  // this order.
  if (s - std::floor(s) > 0.5) sec += 1;
  if (sec == 60) {
    sec = 0;
    mi += 1;
  }
  if (mi == 60) {
    mi = 0;
    h += 1;
  }
  if (h == 24) {
    h = 0;
    d += 1;
    // The carry goes on into the month and the year, so that a time rounded up to midnight never
    // gives a day beyond the month's end.
    if (ay == 1582 && m == 10 && d == 5) {
      // The day after 4 October 1582 is the 15th.
      d = 15;
    } else if (d > days_in_month(ay, m)) {
      d = 1;
      m += 1;
      if (m > 12) {
        m = 1;
        ay += 1;
      }
    }
  }
  // Back from astronomical years: 0 becomes year 1 of era 0, and -1 becomes year 2.
  int yr = ay <= 0 ? ay - 1 : ay;
  if (yr < 0) {
    *year = -yr;
    *era = 0;
  } else {
    *year = yr;
    *era = 1;
  }
  *month = m;
  *day = d;
  *hour = h;
  *minute = mi;
  *second = sec;
  return 1;
}

}  // namespace orvid::lib
