// UTM and UPS conversions of single points against PROJ's cs2cs.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "test_close.h"
#include "test_cs2cs.h"
#include "utm2geo.h"

namespace zefrin {
namespace {

// Checks the conversions of single points between degrees and UTM or UPS grids. get_grid_zone
// turns a longitude and latitude into a zone and band pair and a central meridian; ll2utm takes
// the meridian, utm2ll the pair. Forward results are held against a first cs2cs batch, whose grid
// coordinates then go both to a second batch and to utm2ll, so the inverse is also tested on input
// that this code did not produce. Further tests cover the choice of zone and band, the error
// statuses and a NaN.
struct utm_case {
  const char* name;
  const char* geo;   // EPSG geographic system, latitude first
  const char* grid;  // EPSG grid
  int zone;
  // Sets the band for the whole row and with it the hemisphere utm2ll assumes. ll2utm receives no
  // band and has only the point's latitude to go by, so a row's points must lie on the same side
  // of the equator as avglat.
  double avglat;
  bool ups;                    // cs2cs gives northing first
  std::vector<test_pt> lonlat;  // degrees
};

const std::vector<utm_case> utm_cases = {
    {"NAD83 zone 17", "EPSG:4269", "EPSG:26917", 17, 30.0, false,
     {{-81.0, 30.0}, {-80.5, 25.0}, {-83.9, 45.0}, {-78.1, 0.5}, {-81.5, 84.0}}},
    {"WGS 84 zone 17 north", "EPSG:4326", "EPSG:32617", 17, 30.0, false, {{-84.0, 10.0}, {-79.0, 60.0}}},
    {"WGS 84 zone 17 south", "EPSG:4326", "EPSG:32717", 17, -33.0, false,
     {{-80.5, -33.0}, {-83.0, -70.0}, {-79.0, -0.5}, {-82.0, -79.9}}},
    {"zone 37 south at 2 S", "EPSG:4326", "EPSG:32737", 37, -2.0, false, {{39.0, -2.0}, {40.5, -2.0}, {37.5, -1.0}}},
    {"Norway zone 31", "EPSG:4326", "EPSG:32631", 31, 60.0, false, {{3.0, 60.0}, {1.0, 59.0}, {5.9, 61.0}}},
    {"Norway zone 32", "EPSG:4326", "EPSG:32632", 32, 60.0, false, {{9.0, 60.0}, {3.5, 60.0}, {11.9, 63.0}}},
    {"UPS north", "EPSG:4326", "EPSG:32661", 1, 85.0, true, {{0.0, 85.0}, {-88.0, 85.0}, {45.0, 89.0}, {170.0, 86.0}}},
    {"UPS south", "EPSG:4326", "EPSG:32761", 1, -85.0, true, {{0.0, -85.0}, {120.0, -81.0}, {-45.0, -89.0}}},
};

// 1 mm within 3 degrees of the central meridian, 1 cm up to 6 degrees, 1 mm on the polar grids.
double test_tol_m(const utm_case& c, double lon) {
  if (c.ups) return 1e-3;
  // 6 * zone - 183 is the central meridian: -81 for zone 17, where -78.1 is 2.9 degrees off and
  // gets 1 mm; 9 for zone 32, where 3.5 is 5.5 degrees off and gets 1 cm.
  return std::fabs(lon - (6.0 * c.zone - 183.0)) <= 3.0 ? 1e-3 : 1e-2;
}

TEST(utm2geo, forward_and_inverse_agree_with_cs2cs) {
  std::vector<test_cs2cs_job> fwd;
  for (const utm_case& c : utm_cases) {
    test_cs2cs_job j{c.geo, c.grid, {}};
    for (const test_pt& p : c.lonlat) j.pts.emplace_back(p.second, p.first);
    fwd.push_back(j);
  }
  const std::vector<std::vector<test_pt>> ref = test_cs2cs_batch(fwd);

  std::vector<test_cs2cs_job> inv;
  for (std::size_t ci = 0; ci < utm_cases.size(); ++ci) {
    const utm_case& c = utm_cases[ci];
    SCOPED_TRACE(c.name);
    int gridzone[2];
    double lambda0 = 0.0;
    // Passing the zone's own meridian as the longitude makes the call return that zone.
    utm2geo::get_grid_zone(6.0 * c.zone - 183.0, c.avglat, gridzone, lambda0);
    for (std::size_t k = 0; k < c.lonlat.size(); ++k) {
      const auto [lon, lat] = c.lonlat[k];
      SCOPED_TRACE(std::to_string(lon) + ", " + std::to_string(lat));
      double e = 0.0, n = 0.0;
      ASSERT_EQ(utm2geo::ll2utm(lon, lat, lambda0, 3, e, n), utm2geo::utm_ok);
      const test_pt r = ref[ci][k];
      EXPECT_TRUE(test_close(e, c.ups ? r.second : r.first, test_tol_m(c, lon)));
      EXPECT_TRUE(test_close(n, c.ups ? r.first : r.second, test_tol_m(c, lon)));

      // Forward then inverse returns the point.
      double lon2 = 0.0, lat2 = 0.0;
      ASSERT_EQ(utm2geo::utm2ll(e, n, lon2, lat2, gridzone, 3), utm2geo::utm_ok);
      EXPECT_TRUE(test_close(lat2, lat, 1e-9));
      // Meridians converge at the pole: at 89.5 a degree of longitude is less than 1 km wide, so
      // tiny grid errors grow large in longitude.
      if (std::fabs(lat) < 89.5) {
        EXPECT_TRUE(test_close(lon2, lon, 1e-9));
      }
    }
    // The references are already in the axis order cs2cs uses for this grid, so they go back in
    // unswapped.
    inv.push_back({c.grid, c.geo, ref[ci]});
  }

  // The inverse of cs2cs's grid coordinates; 1 mm is about 1e-8 degree of latitude.
  const std::vector<std::vector<test_pt>> back = test_cs2cs_batch(inv);
  for (std::size_t ci = 0; ci < utm_cases.size(); ++ci) {
    const utm_case& c = utm_cases[ci];
    SCOPED_TRACE(c.name);
    int gridzone[2];
    double lambda0 = 0.0;
    utm2geo::get_grid_zone(6.0 * c.zone - 183.0, c.avglat, gridzone, lambda0);
    for (std::size_t k = 0; k < c.lonlat.size(); ++k) {
      const test_pt r = ref[ci][k];
      double lon = 0.0, lat = 0.0;
      ASSERT_EQ(utm2geo::utm2ll(c.ups ? r.second : r.first, c.ups ? r.first : r.second, lon, lat, gridzone, 3),
                utm2geo::utm_ok);
      // A degree of latitude is about 111000 m, so 1 cm allows about 0.00000009 degree.
      const double tol = test_tol_m(c, c.lonlat[k].first) / 111000.0;
      EXPECT_TRUE(test_close(lat, back[ci][k].first, tol));
      // A degree of longitude shrinks with the cosine of the latitude, so the same distance allows
      // twice the angle at 60 degrees.
      EXPECT_TRUE(test_close(lon, back[ci][k].second, tol / std::cos(lat * std::acos(-1.0) / 180.0)));
    }
  }
}

TEST(utm2geo, grid_zone_and_central_meridian) {
  const double deg = 180.0 / std::acos(-1.0);
  // Latitude 0 counts as north with band 10, and -0.1 already gives band 9. Bands 21 and -1 mark
  // the polar grids, where the meridian is 0 whatever the zone.
  struct {
    double lon, lat;
    int zone, band;
    double lambda0;  // degrees
  } cases[] = {
      {9.0, 60.0, 32, 18, 9.0},     // Norway: the zone's own meridian, as other tools place zone 32
      {3.0, 60.0, 31, 18, 3.0},
      {15.0, 78.0, 33, 20, 15.0},   // Svalbard likewise
      {-81.0, 0.0, 17, 10, -81.0},
      {-80.5, -33.0, 17, 6, -81.0},
      {-81.0, -2.0, 17, 9, -81.0},  // a southern latitude keeps a southern band
      {-81.0, -0.1, 17, 9, -81.0},
      {10.0, 84.5, 32, 21, 0.0},    // polar grids
      {10.0, -80.5, 32, -1, 0.0},
      {10.0, 84.0, 32, 20, 9.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.lon) + ", " + std::to_string(c.lat));
    int gz[2];
    // Starts at 1, so the polar rows, which expect 0, pass only if the call writes its output.
    double lambda0 = 1.0;
    utm2geo::get_grid_zone(c.lon, c.lat, gz, lambda0);
    EXPECT_EQ(gz[0], c.zone);
    EXPECT_EQ(gz[1], c.band);
    EXPECT_TRUE(test_close(lambda0 * deg, c.lambda0, 1e-12));
    double l2 = 1.0;
    // The pair alone must lead back to the same meridian, since utm2ll is given nothing else to
    // find it.
    ASSERT_EQ(utm2geo::get_lambda0(gz, l2), utm2geo::utm_ok);
    EXPECT_TRUE(test_close(l2 * deg, c.lambda0, 1e-12));
  }
  // Zone 61 is still accepted and continues the formula, 6 * 61 - 183 = 183; 0 and 62 are the
  // nearest refused zones.
  int gz[2] = {61, 10};
  double lambda0 = 0.0;
  EXPECT_EQ(utm2geo::get_lambda0(gz, lambda0), utm2geo::utm_ok);
  EXPECT_TRUE(test_close(lambda0 * deg, 183.0, 1e-12));
  for (int zone : {0, 62}) {
    gz[0] = zone;
    EXPECT_EQ(utm2geo::get_lambda0(gz, lambda0), utm2geo::utm_bad_zone);
    double lon = 0.0, lat = 0.0;
    EXPECT_EQ(utm2geo::utm2ll(500000.0, 0.0, lon, lat, gz, 3), utm2geo::utm_bad_zone);
  }
  double e = 0.0, n = 0.0;
  EXPECT_EQ(utm2geo::ll2utm(0.0, 0.0, 0.0, 4, e, n), utm2geo::utm_bad_ellipsoid);
}

TEST(utm2geo, band_picks_the_hemisphere_and_the_grid) {
  double lon = 0.0, lat = 0.0;
  const int north[2] = {17, 10}, south[2] = {17, 9};
  ASSERT_EQ(utm2geo::utm2ll(500000.0, 9000000.0, lon, lat, north, 3), utm2geo::utm_ok);
  EXPECT_GT(lat, 80.0);
  // Band 9 takes the false northing of 10000000 off, which leaves 1000000 m south of the equator,
  // about 9 degrees; band 10 reads the same number as a distance north.
  ASSERT_EQ(utm2geo::utm2ll(500000.0, 9000000.0, lon, lat, south, 3), utm2geo::utm_ok);
  EXPECT_LT(lat, -8.0);
  EXPECT_GT(lat, -10.0);
  // 84.5 goes to the polar grid (false easting 2 000 000), 84.0 stays transverse Mercator.
  double e = 0.0, n = 0.0;
  utm2geo::ll2utm(0.0, 84.5, 0.0, 3, e, n);
  EXPECT_TRUE(test_close(e, 2000000.0, 1e-6));
  // ll2utm takes longitude and latitude in degrees but the meridian in radians.
  utm2geo::ll2utm(-81.0, 84.0, -81.0 * std::acos(-1.0) / 180.0, 3, e, n);
  EXPECT_TRUE(test_close(e, 500000.0, 1e-6));
}

TEST(utm2geo, polar_inverse_of_a_nan_ends) {
  const int gz[2] = {1, 21};
  double lon = 0.0, lat = 0.0;
  // Comparisons with a NaN are false, so a loop waiting for a small difference would never finish.
  // The status stays utm_ok, and only the NaN in the result shows the bad input.
  EXPECT_EQ(utm2geo::utm2ll(std::nan(""), 2000000.0, lon, lat, gz, 3), utm2geo::utm_ok);
  EXPECT_TRUE(std::isnan(lat));
}

}  // namespace
}  // namespace zefrin
