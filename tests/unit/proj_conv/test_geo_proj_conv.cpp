// Point lists converted between two projection records, against PROJ's cs2cs, and the conversions that
// must stop the run.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "geospatial/geo_proj_conv.h"
#include "geospatial/test_geo_fixture.h"
#include "test_close.h"
#include "test_cs2cs.h"

namespace zefrin {
namespace {

// Drives geo_lib::proj_horiz_conv, which converts float arrays of points in place from one record
// to another. The table conv_cases passes through three stages: its points become cs2cs jobs, one
// batch call yields the references, and each row is then converted and compared with the reference
// at the same index. The other tests work without cs2cs: round trips through State Plane zones,
// pairs of records that must leave the points alone, and pairs that must end in an error message
// with the points unchanged.
class test_proj_conv : public test_geo {};

// Records: datum, system, zone, units (vertical fields unused).
projection_type test_rec(int datum, int system, int zone, int units) { return {datum, system, zone, units, 9, 2, 0.0f}; }
// Geographic records in degrees that differ only in the datum, 1 for NAD83 and 0 for NAD27. The
// WGS 84 rows use geo83 too, so there only the EPSG codes name the other datum. Both must stay
// above conv_cases, whose initializer copies them, because globals of one file are initialized in
// order of definition.
const projection_type geo83 = test_rec(1, 0, 0, 4), geo27 = test_rec(0, 0, 0, 4);

// A row describes the same conversion twice, as records for the code and as system names for
// cs2cs, and the two must agree. The records hold no hemisphere, so avglat tells the grids apart:
// the UTM record of zone 31 is paired with the north polar grid at 85 and with the south one at
// -85.
struct conv_case {
  const char* name;
  projection_type in, out;
  float avglat;
  const char* epsg_in;
  const char* epsg_out;
  // Florida East on NAD27 appears with both settings: the record in meters scales cs2cs's feet
  // (3937 ft become 1200 m), the record in feet takes them as they are.
  double out_factor;        // cs2cs's output unit in the record's unit (US survey feet to meters)
  std::vector<test_pt> xy;  // input points in the record's order: x (longitude or easting), y
};

// Geographic EPSG systems are latitude first, the UPS grids northing first.
bool test_swapped(const std::string& epsg) {
  // An exact match on the code, so the rows that pass +proj or +init strings count as longitude or
  // easting first. A new row with another latitude-first or northing-first system needs its code
  // added here, or its axes are compared crosswise.
  return epsg == "EPSG:4269" || epsg == "EPSG:4326" || epsg == "EPSG:4267" || epsg == "EPSG:32661" ||
         epsg == "EPSG:32761";
}

const std::vector<conv_case> conv_cases = {
    {"NAD83 to UTM 17", geo83, test_rec(1, 1, 17, 2), 30.0f, "EPSG:4269", "EPSG:26917", 1.0,
     {{-81.0, 30.0}, {-80.5, 25.25}, {-83.5, 44.0}, {-80.5, -0.5}}},
    {"UTM 17 to NAD83", test_rec(1, 1, 17, 2), geo83, 30.0f, "EPSG:26917", "EPSG:4269", 1.0,
     {{500000.0, 3318785.0}, {420000.5, 2800000.0}, {560000.0, -50000.0}}},
    {"WGS 84 to UTM 37 south at 2 S", geo83, test_rec(1, 1, 37, 2), -2.0f, "EPSG:4326", "EPSG:32737", 1.0,
     {{39.0, -2.0}, {38.25, -1.75}, {39.5, 0.5}}},
    {"UTM 37 south to WGS 84 at 2 S", test_rec(1, 1, 37, 2), geo83, -2.0f, "EPSG:32737", "EPSG:4326", 1.0,
     {{500000.0, 9778893.0}, {640000.0, 9900000.0}, {420000.0, 10040000.0}}},
    {"WGS 84 to UPS north", geo83, test_rec(1, 1, 31, 2), 85.0f, "EPSG:4326", "EPSG:32661", 1.0,
     {{-88.0, 85.0}, {45.0, 89.5}, {10.0, 83.5}}},
    {"UPS south to WGS 84", test_rec(1, 1, 31, 2), geo83, -85.0f, "EPSG:32761", "EPSG:4326", 1.0,
     {{2500000.0, 2100000.0}, {1800000.0, 1500000.0}, {2000000.0, 3150000.0}}},
    {"NAD83 to Florida East", geo83, test_rec(1, 2, 901, 2), 27.0f, "EPSG:4269", "EPSG:26958", 1.0,
     {{-80.625, 27.125}}},
    {"Florida East to NAD83", test_rec(1, 2, 901, 2), geo83, 27.0f, "EPSG:26958", "EPSG:4269", 1.0,
     {{250000.0, 310000.0}}},
    {"NAD83 to Alaska 10 at 172 E", geo83, test_rec(1, 2, 5010, 2), 52.0f, "EPSG:4269", "EPSG:26940", 1.0,
     {{172.0, 52.5}, {-177.5, 52.0}}},
    {"Alaska 10 to NAD83 at 172 E", test_rec(1, 2, 5010, 2), geo83, 52.0f, "EPSG:26940", "EPSG:4269", 1.0,
     {{200000.0, 150000.0}, {1100000.0, 90000.0}}},
    {"NAD27 to UTM 17", geo27, test_rec(0, 1, 17, 2), 30.0f, "EPSG:4267", "EPSG:26717", 1.0,
     {{-81.0, 30.0}, {-79.25, 35.5}}},
    {"UTM 17 to NAD27", test_rec(0, 1, 17, 2), geo27, 30.0f, "EPSG:26717", "EPSG:4267", 1.0,
     {{560000.0, 3400000.0}}},
    {"NAD27 to Florida East", geo27, test_rec(0, 2, 901, 2), 27.0f, "EPSG:4267", "EPSG:26758", test_us_ft,
     {{-80.625, 27.125}}},
    {"NAD27 to Florida East in feet", geo27, test_rec(0, 2, 901, 1), 27.0f, "EPSG:4267", "EPSG:26758", 1.0,
     {{-80.625, 27.125}}},
    {"NAD27 to Alaska 1", geo27, test_rec(0, 2, 5001, 2), 57.0f, "EPSG:4267", "EPSG:26731", test_us_ft,
     {{-133.25, 57.5}}},
    // Michigan's zones lie on their own enlarged ellipsoid and Guam's on a polyconic projection; no EPSG
    // system holds them on NAD27, so cs2cs reads them from its "nad27" file.
    {"NAD27 to Michigan North", geo27, test_rec(0, 2, 2111, 2), 46.0f, "+proj=longlat +datum=NAD27 +to",
     "+init=nad27:2111", 1.0, {{-86.625, 46.25}}},
    {"NAD27 to Guam", geo27, test_rec(0, 2, 5400, 2), 13.0f, "+proj=longlat +datum=NAD27 +to", "+init=nad27:5400",
     1.0, {{144.75, 13.5}}},
    {"NAD27 to Texas South", geo27, test_rec(0, 2, 4205, 2), 27.0f, "EPSG:4267", "EPSG:32041", test_us_ft,
     {{-98.125, 26.875}}},
};

// One float step of the reference value, but not below 1 mm (the modules' own agreement with cs2cs).
double test_float_step(double v) {
  // Works on the magnitude, so a value and its negative get the same tolerance.
  const float f = static_cast<float>(std::fabs(v));
  // Near 3318785 adjacent floats are 0.25 apart and near 500000 they are 0.03125 apart, so no
  // closer match can be asked of float arrays. Below 16384 the step is under 0.001 and the floor
  // decides.
  return std::max(1e-3, static_cast<double>(std::nextafter(f, std::numeric_limits<float>::infinity()) - f));
}

TEST_F(test_proj_conv, point_lists_agree_with_cs2cs) {
  std::vector<test_cs2cs_job> jobs;
  // Jobs are added in table order, because the results are matched to the rows by index alone.
  for (const conv_case& c : conv_cases) {
    test_cs2cs_job j{c.epsg_in, c.epsg_out, {}};
    for (const test_pt& p : c.xy) {
      // cs2cs reads the 4-byte values the conversion reads.
      const double x = static_cast<double>(static_cast<float>(p.first)), y = static_cast<double>(static_cast<float>(p.second));
      j.pts.push_back(test_swapped(c.epsg_in) ? test_pt{y, x} : test_pt{x, y});
    }
    // Feet grids of the inverse direction would need the input scaled; the table has none.
    jobs.push_back(j);
  }
  // The batch fills up a short answer with zeros, so ref has a point for each input and the
  // indexing below stays in range even when cs2cs fails.
  const std::vector<std::vector<test_pt>> ref = test_cs2cs_batch(jobs);

  for (std::size_t ci = 0; ci < conv_cases.size(); ++ci) {
    const conv_case& c = conv_cases[ci];
    SCOPED_TRACE(c.name);
    // Has to be set before the conversion, which gets no latitude for the list as an argument.
    geo_def.avglat = c.avglat;
    const int n = static_cast<int>(c.xy.size());
    array1<float> x("x"), y("y");
    x.allocate(n);
    y.allocate(n);
    for (int i = 1; i <= n; ++i) {
      // array1 counts from 1 and the vector from 0, hence the i - 1 here and in the lookup of the
      // reference.
      x(i) = static_cast<float>(c.xy[static_cast<std::size_t>(i - 1)].first);
      y(i) = static_cast<float>(c.xy[static_cast<std::size_t>(i - 1)].second);
    }
    geo_lib::proj_horiz_conv(c.in, c.out, n, x, y);
    for (int i = 1; i <= n; ++i) {
      const test_pt r = ref[ci][static_cast<std::size_t>(i - 1)];
      const bool sw = test_swapped(c.epsg_out);
      // Undoes the axis order before scaling: for UPS north cs2cs gives northing first, so rx
      // comes from the second number.
      double rx = (sw ? r.second : r.first) * c.out_factor, ry = (sw ? r.first : r.second) * c.out_factor;
      // A reference longitude of 182.5 becomes -177.5. Grid output is left out, since an easting
      // above 180 is ordinary.
      if (c.out.hsystem == hsystem_geographic && rx > 180.0) rx -= 360.0;
      EXPECT_TRUE(test_close(static_cast<double>(x(i)), rx, test_float_step(rx))) << "point " << i;
      EXPECT_TRUE(test_close(static_cast<double>(y(i)), ry, test_float_step(ry))) << "point " << i;
    }
  }
}

TEST_F(test_proj_conv, east_longitudes_keep_their_sign) {
  // Alaska zone 10 west of 180 and Florida East: there and back gives the longitude as it came.
  struct {
    int zone;
    float lon, lat;
  } cases[] = {{5010, 172.0f, 52.5f}, {5010, -177.5f, 52.0f}, {901, -80.625f, 27.125f}, {4205, -98.125f, 26.875f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.zone);
    array1<float> x("x"), y("y");
    x.allocate(1);
    y.allocate(1);
    x(1) = c.lon;
    y(1) = c.lat;
    // The point is not reset between the datums: the NAD27 round trip starts from the result of
    // the NAD83 one, so its check covers the error of both.
    for (int datum : {1, 0}) {
      const projection_type sp = test_rec(datum, 2, c.zone, 2), geo = test_rec(datum, 0, 0, 4);
      // Between the two calls x and y hold grid coordinates in meters, rounded to float.
      geo_lib::proj_horiz_conv(geo, sp, 1, x, y);
      geo_lib::proj_horiz_conv(sp, geo, 1, x, y);
      // Near 172 adjacent floats are about 0.000015 apart, so this tolerance asks for the very
      // same float back; near 81, with steps of about 0.0000076, one step is allowed.
      EXPECT_TRUE(test_close(static_cast<double>(x(1)), static_cast<double>(c.lon), 1e-5)) << datum;
      EXPECT_TRUE(test_close(static_cast<double>(y(1)), static_cast<double>(c.lat), 1e-5)) << datum;
    }
  }
}

// Each pair shares datum and system and differs only in zone or units. The LOCAL pair goes from
// meters to feet and is still not scaled.
TEST_F(test_proj_conv, records_that_leave_points_unchanged) {
  struct {
    projection_type in, out;
  } cases[] = {
      {test_rec(1, 1, 17, 2), test_rec(1, 1, 18, 2)},  // zones take no part
      {test_rec(0, 2, 901, 2), test_rec(0, 2, 902, 2)},
      {test_rec(2, 22, 0, 2), test_rec(2, 22, 0, 1)},  // LOCAL
  };
  for (const auto& c : cases) {
    array1<float> x("x"), y("y");
    x.allocate(2);
    y.allocate(2);
    x = 123.5f;
    y = 45.25f;
    geo_lib::proj_horiz_conv(c.in, c.out, 2, x, y);
    EXPECT_EQ(x(2), 123.5f);
    EXPECT_EQ(y(2), 45.25f);
  }
}

TEST_F(test_proj_conv, conversions_that_stop_the_run) {
  struct {
    const char* name;
    projection_type in, out;
    // Points passed to the conversion. The rows with 0 show that a mismatch of datums or angle
    // units stops the run even for an empty list.
    int n;
    const char* error;
  } cases[] = {
      {"datums", geo83, geo27, 0, "\nERROR: Cannot convert between different Horizontal Projections\n"},
      {"radians to degrees", test_rec(1, 0, 0, 0), geo83, 0,
       "\nERROR: Cannot convert from\nGEOGRAPHIC\n to\nGEOGRAPHIC\n"},
      {"UTM to State Plane", test_rec(1, 1, 17, 2), test_rec(1, 2, 901, 2), 1,
       "\nERROR: Cannot convert from\nUTM\n to\nSTATE_PLANE\n"},
      {"NAD83 Lambert", test_rec(1, 4, 0, 2), geo83, 1,
       "\nERROR: Cannot convert from\nLAMBERT_CONFORMAL_CONIC\n to\nGEOGRAPHIC\n"},
      {"NAD27 Space Oblique Mercator", test_rec(0, 21, 0, 2), geo27, 1,
       "\nERROR: Cannot convert from\nSPACE_OBLIQUE_MERCATOR\n to\nGEOGRAPHIC\n"},
      {"NAD27 US feet code", test_rec(0, 1, 17, 5), geo27, 1, "\nERROR: Cannot convert from\nUTM\n to\nGEOGRAPHIC\n"},
      {"no NAD83 constants", geo83, test_rec(1, 2, 5300, 2), 1,
       "\nERROR: Invalid projection zone: 5300\n  Coordinate system: STATE_PLANE\n"},
      {"unknown zone", test_rec(1, 2, 9999, 2), geo83, 1,
       "\nERROR: Invalid projection zone: 9999\n  Coordinate system: STATE_PLANE\n"},
      {"NAD27 unknown zone", geo27, test_rec(0, 2, 9999, 2), 1,
       "\nERROR: Invalid projection zone: 9999\n  Coordinate system: STATE_PLANE\n"},
      {"UTM zone 0", test_rec(1, 1, 0, 2), geo83, 1, "\nERROR: Invalid projection zone: 0\n  Coordinate system: UTM\n"},
      {"UTM zone 61", geo83, test_rec(1, 1, 61, 2), 1, "\nERROR: Invalid projection zone: 61\n  Coordinate system: UTM\n"},
      {"NAD27 UTM zone 61", geo27, test_rec(0, 1, 61, 2), 1,
       "\nERROR: Invalid projection zone: 61\n  Coordinate system: UTM\n"},
      {"GCTP failure", test_rec(0, 0, 0, 2), test_rec(0, 1, 17, 2), 2,
       "\nERROR: Coordinate conversion failed, GCTP status: 1101\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    array1<float> x("x"), y("y");
    x.allocate(2);
    y.allocate(2);
    // A valid point in degrees, so each stop comes from the records. The GCTP row, for one,
    // declares geographic input with units 2, meters, which GCTP refuses.
    x = -81.0f;
    y = 30.0f;
    // The lambda captures by reference, so the arrays checked below are the ones the stopped call
    // was given.
    const std::string log = test_error_of([&] { geo_lib::proj_horiz_conv(c.in, c.out, c.n, x, y); });
    // Cuts off the key prompt and compares the rest exactly, line breaks included. Without a
    // prompt find returns npos and substr keeps the whole text.
    EXPECT_EQ(log.substr(0, log.find("  Press")), c.error);
    EXPECT_EQ(x(1), -81.0f);  // no point changed
    EXPECT_EQ(y(2), 30.0f);
  }
}

}  // namespace
}  // namespace zefrin
