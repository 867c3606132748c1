// Coordinate groups and the calendar arithmetic (Julian days checked against published values).
#include <cmath>

#include "test_orvid.h"

using namespace orvid_test;
namespace lib = orvid::lib;

// Checks both directions against the same table, so an error shared by the two conversions cannot
// cancel out. Era 1 counts forward from its year 1 and era 0 counts backward, with nothing between
// them: 1 January of year 1 is 1721057.5 in era 0 and 1721423.5 in era 1, exactly one leap year of
// 366 days apart. Julian days begin at noon, which is why midnight dates end in .5.
TEST(orvid_calendar, calendar_dates_give_published_julian_days) {
  struct case_t {
    int era, y, mo, d, h, mi, s;
    double jd;
  };
  // J2000.0, the MJD origin, the Gregorian reform, and the first day of each era.
  const case_t cases[] = {
      {1, 2000, 1, 1, 12, 0, 0, 2451545.0}, {1, 1858, 11, 17, 0, 0, 0, 2400000.5},
      {1, 1582, 10, 15, 0, 0, 0, 2299160.5}, {1, 1582, 10, 4, 0, 0, 0, 2299159.5},
      {1, 1, 1, 1, 0, 0, 0, 1721423.5},       {0, 1, 1, 1, 0, 0, 0, 1721057.5},
      {0, 4713, 1, 1, 12, 0, 0, 0.0},         {1, 1970, 1, 1, 0, 0, 0, 2440587.5},
  };
  for (const auto& c : cases) {
    // Starts at -1 because 0.0 is a valid answer here (noon on 1 January 4713 of era 0). The era
    // below starts at -1 for the same reason, 0 being a valid era.
    double jd = -1.0;
    ov_err_t err = 0;
    orvid::ov_calendar_to_julian(c.era, c.y, c.mo, c.d, c.h, c.mi, c.s, jd, err);
    EXPECT_EQ(err, 1);
    EXPECT_NEAR(jd, c.jd, 1e-9) << c.y << "-" << c.mo << "-" << c.d;
    int era = -1, y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
    orvid::ov_julian_to_calendar(era, y, mo, d, h, mi, s, c.jd, err);
    EXPECT_EQ(err, 1);
    EXPECT_EQ(std::vector<int>({era, y, mo, d, h, mi, s}), std::vector<int>({c.era, c.y, c.mo, c.d, c.h, c.mi, c.s}))
        << c.jd;
  }
}

// A date that does not exist gives -1 and leaves the output as it was, hence the 42.0. Year 0 is
// refused in both eras. The month is fixed at October, so days 5 and 14 of 1582 are the first and
// last of the ten days dropped between 4 and 15 October.
TEST(orvid_calendar, year_zero_and_removed_days_do_not_exist) {
  for (const auto& [era, y, d] : {std::tuple{1, 0, 1}, {0, 0, 1}, {1, 1582, 5}, {1, 1582, 14}}) {
    double jd = 42.0;
    ov_err_t err = 0;
    orvid::ov_calendar_to_julian(era, y, 10, d, 0, 0, 0, jd, err);
    EXPECT_EQ(err, -1) << y << " " << d;
    EXPECT_EQ(jd, 42.0);
  }
}

TEST(orvid_calendar, seconds_round_up_only_past_one_half) {
  // Day 2451545.0 is noon, so 60 seconds later is 12:01:00 and not 00:01:00.
  const double minute = 2451545.0 + 60.0 / 86400.0;  // 2000-01-01 12:01:00
  struct case_t {
    double jd;
    int h, mi, s;
  };
  // 0.4 s before the minute is 12:00:59.6, which rounds up and has to carry into the minute. 0.6 s
  // before it is 12:00:59.4, which rounds down to second 59. The exact half is left out.
  const case_t cases[] = {{minute - 0.4 / 86400.0, 12, 1, 0}, {minute - 0.6 / 86400.0, 12, 0, 59}};
  for (const auto& c : cases) {
    int era, y, mo, d, h, mi, s;
    ov_err_t err = 0;
    orvid::ov_julian_to_calendar(era, y, mo, d, h, mi, s, c.jd, err);
    EXPECT_EQ(std::vector<int>({h, mi, s}), std::vector<int>({c.h, c.mi, c.s}));
  }
}

// Rounding to the nearest second can reach 24:00:00, which must come out as 00:00:00 of the
// following day and never as hour 24 or second 60.
TEST(orvid_calendar, rounding_to_midnight_carries_into_month_and_year) {
  struct case_t {
    int y, mo, d;        // the day whose last 0.3 s is converted
    int ny, nmo, nd;     // the day expected
  };
  // The cases cover each kind of carry: month end, year end, a leap and a common century year
  // (2000 has a 29 February, 1900 does not), the jump from 4 to 15 October 1582, and a plain day
  // inside a month.
  const case_t cases[] = {{2000, 1, 31, 2000, 2, 1},  {1999, 12, 31, 2000, 1, 1}, {2000, 2, 28, 2000, 2, 29},
                          {1900, 2, 28, 1900, 3, 1},  {2001, 4, 30, 2001, 5, 1},  {1582, 10, 4, 1582, 10, 15},
                          {2000, 6, 14, 2000, 6, 15}};
  for (const auto& c : cases) {
    double jd = 0.0;
    ov_err_t err = 0;
    orvid::ov_calendar_to_julian(1, c.y, c.mo, c.d, 0, 0, 0, jd, err);
    // The conversion gave midnight at the start of the day. One day less 0.3 s is 23:59:59.7,
    // which rounds up to the next midnight.
    jd += 1.0 - 0.3 / 86400.0;
    int era, y, mo, d, h, mi, s;
    orvid::ov_julian_to_calendar(era, y, mo, d, h, mi, s, jd, err);
    EXPECT_EQ(std::vector<int>({y, mo, d, h, mi, s}), std::vector<int>({c.ny, c.nmo, c.nd, 0, 0, 0}))
        << c.y << "-" << c.mo << "-" << c.d;
  }
}

TEST(orvid_calendar, conversion_round_trips_over_many_days) {
  std::vector<double> days;
  // The quarter in the step moves the time of day on each turn (.5, .75, .0, .25), so midnight,
  // noon and both times halfway between are visited over the whole range.
  for (double jd = 1000000.5; jd < 2600000.0; jd += 997.25) days.push_back(jd);
  // Quarter days across the calendar reform and across century days where the Gregorian correction steps.
  for (double start : {2299155.0, 2415077.0, 2451600.0, 2488127.0})
    for (int q = 0; q < 64; ++q) days.push_back(start + 0.25 * q);
  // Quarter days fall on whole seconds, so rounding loses nothing and the result must come back.
  // The tolerance of 1e-6 day is about 0.09 s, tight enough to catch an error of a single second.
  // ASSERT stops at the first bad day instead of reporting hundreds.
  for (double jd : days) {
    int era, y, mo, d, h, mi, s;
    ov_err_t err = 0;
    orvid::ov_julian_to_calendar(era, y, mo, d, h, mi, s, jd, err);
    double back = 0.0;
    orvid::ov_calendar_to_julian(era, y, mo, d, h, mi, s, back, err);
    ASSERT_EQ(err, 1) << jd;
    ASSERT_NEAR(back, jd, 1e-6) << jd;
  }
}

using orvid_coords = orvid_fixture;

// Covers the two storage rules of coordinate groups: an integer code may be set again and the last
// value counts, while a double is written once and a second write fails.
TEST_F(orvid_coords, codes_are_stored_and_returned_unchanged) {
  hid_t f = test_new_file();
  ov_err_t err = 0;
  hid_t c = -1;
  orvid::ov_create_coordinate_group(f, c, err);
  ASSERT_EQ(err, 1);
  EXPECT_EQ(test_string_attr(c, "Grouptype"), "Coordinates");
  int version = 0;
  orvid::ov_get_coord_version(c, version, err);
  EXPECT_EQ(version, 2);
  using setter = void (*)(hid_t, int, ov_err_t&);
  using getter = void (*)(hid_t, int&, ov_err_t&);
  // The attribute name is checked apart from the getter, because a setter and getter that agree on
  // a wrong name would still pass a round trip.
  const std::tuple<setter, getter, const char*> ints[] = {
      {orvid::ov_set_horiz_datum, orvid::ov_get_horiz_datum, "HorizontalDatum"},
      {orvid::ov_set_horiz_units, orvid::ov_get_horiz_units, "HorizontalUnits"},
      {orvid::ov_set_vert_datum, orvid::ov_get_vert_datum, "VerticalDatum"},
      {orvid::ov_set_vert_units, orvid::ov_get_vert_units, "VerticalUnits"},
      {orvid::ov_set_lat, orvid::ov_get_lat, "Latitude"},
      {orvid::ov_set_lon, orvid::ov_get_lon, "Longitude"},
      {orvid::ov_set_utm_zone, orvid::ov_get_utm_zone, "UtmZone"},
      {orvid::ov_set_spc_zone, orvid::ov_get_spc_zone, "SpcZone"},
      {orvid::ov_set_hpgn_area, orvid::ov_get_hpgn_area, "HpgnArea"},
      {orvid::ov_set_ellipse, orvid::ov_get_ellipse, "Ellipse"},
  };
  // Each attribute gets its own code (11, 21, up to 101 after the second write), so a getter that
  // reads a neighbour's attribute returns a visibly different number.
  int code = 10;
  for (const auto& [set, get, name] : ints) {
    set(c, code, err);
    EXPECT_GE(err, 0) << name;
    set(c, code + 1, err);  // integers are replaced
    int back = -1;
    get(c, back, err);
    EXPECT_EQ(back, code + 1) << name;
    EXPECT_EQ(test_int_attr(c, name), code + 1) << name;
    code += 10;
  }
  orvid::ov_set_major_r(c, 6378137.0, err);
  EXPECT_GE(err, 0);
  orvid::ov_set_major_r(c, 1.0, err);
  EXPECT_LT(err, 0) << "a double attribute is written once";
  orvid::ov_set_minor_r(c, 6356752.314, err);
  double r = 0.0;
  // Still the first radius: the refused write of 1.0 must not have touched it.
  orvid::ov_get_major_r(c, r, err);
  EXPECT_EQ(r, 6378137.0);
  orvid::ov_get_minor_r(c, r, err);
  EXPECT_EQ(r, 6356752.314);
  // The integer and double accessors share one attribute name. The loop left the integer 51 in
  // "Latitude", so the double setter finds the name taken, and the double getter reports a type
  // error instead of converting.
  orvid::ov_set_cpp_lat(c, 30.5, err);
  EXPECT_LT(err, 0) << "\"Latitude\" exists as an integer";
  double lat = 0.0;
  orvid::ov_get_cpp_lat(c, lat, err);
  EXPECT_EQ(err, ec::ov_err_type_class);
  orvid::ov_close_group(c, err);
  orvid::ov_close_file(f, err);
}

// The reverse of the latitude case is not symmetrical. The integer getter refuses a double
// attribute, but the integer setter writes into it and the attribute keeps its type, so 12 is read
// back as 12.0 through the double getter.
TEST_F(orvid_coords, integer_code_written_into_a_double_attribute) {
  hid_t f = test_new_file();
  ov_err_t err = 0;
  hid_t c = -1;
  orvid::ov_create_coordinate_group(f, c, err);
  orvid::ov_set_cpp_lon(c, -80.25, err);
  EXPECT_GE(err, 0);
  int ilon = 0;
  orvid::ov_get_lon(c, ilon, err);
  EXPECT_EQ(err, ec::ov_err_type_class);
  orvid::ov_set_lon(c, 12, err);
  EXPECT_GE(err, 0);
  double lon = 0.0;
  orvid::ov_get_cpp_lon(c, lon, err);
  EXPECT_EQ(lon, 12.0);
  orvid::ov_close_group(c, err);
  orvid::ov_close_file(f, err);
}

TEST_F(orvid_coords, version_wkt_and_group_creation_rules) {
  hid_t f = test_new_file();
  ov_err_t err = 0;
  // Made directly through HDF5, so it carries no attributes. A missing "Version" is not an error
  // but reads as version 1.
  hid_t plain = H5Gcreate2(f, "Coordinates", H5P_DEFAULT, H5P_DEFAULT, H5P_DEFAULT);
  int version = 0;
  orvid::ov_get_coord_version(plain, version, err);
  EXPECT_EQ(err, 0);
  EXPECT_EQ(version, 1);
  int len = 99;
  orvid::ov_get_wkt_string_size(plain, len, err);
  EXPECT_LT(err, 0);
  EXPECT_EQ(len, 99);
  std::string wkt = "unchanged";
  orvid::ov_get_wkt(plain, wkt, err);
  EXPECT_LT(err, 0);
  EXPECT_EQ(wkt, "unchanged");
  const std::string text = "PROJCS[\"NAD83 / UTM zone 17N\",GEOGCS[\"NAD83\"]]";
  ASSERT_GE(lib::ovp_write_string_attribute(plain, "WKT", text.c_str()), 0);
  orvid::ov_get_wkt_string_size(plain, len, err);
  EXPECT_EQ(len, static_cast<int>(text.size()));
  orvid::ov_get_wkt(plain, wkt, err);
  EXPECT_EQ(wkt, text);
  // The buffer overload cuts the text to fit: 8 bytes hold the 7 characters of PROJCS[ and the
  // terminator. The call still succeeds, so the result code does not tell a caller that text was
  // lost.
  char small[8];
  EXPECT_GE(lib::ov_get_wkt(plain, small, 8), 0);
  EXPECT_STREQ(small, "PROJCS[");
  H5Gclose(plain);

  // An untyped "Coordinates" is not a coordinate group: no identifier, no success.
  hid_t c = 5;
  orvid::ov_create_coordinate_group(f, c, err);
  EXPECT_LT(err, 0);
  EXPECT_LT(c, 0);

  // Coordinate groups also work below a group. Opening fails while none exists, whereas creating
  // makes one, or opens the one already there.
  hid_t g = -1;
  orvid::ov_create_generic_group(f, "grid", g, err);
  orvid::ov_open_coordinate_group(g, c, err);
  EXPECT_LT(err, 0);
  orvid::ov_create_coordinate_group(g, c, err);
  ASSERT_EQ(err, 1);
  // A value no creation writes makes the rewrite visible: a group that was merely opened would
  // still report 5. The result is 1 in both cases, so it does not tell a new group from an old
  // one.
  const int five = 5;
  ASSERT_GE(lib::ovp_write_int_attribute(c, "Version", 1, &five), 0);
  orvid::ov_close_group(c, err);
  orvid::ov_create_coordinate_group(g, c, err);
  EXPECT_EQ(err, 1);
  EXPECT_EQ(test_int_attr(c, "Version"), 2) << "reopened and \"Version\" rewritten";
  orvid::ov_close_group(c, err);
  orvid::ov_open_coordinate_group(g, c, err);
  EXPECT_GE(err, 0);
  orvid::ov_close_group(c, err);
  orvid::ov_close_group(g, err);
  orvid::ov_close_file(f, err);
}
