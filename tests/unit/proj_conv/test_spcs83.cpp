// NAD83 State Plane conversions of single points against PROJ's cs2cs: every selectable zone of the table.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "spcs83_combined.h"
#include "test_close.h"
#include "test_cs2cs.h"

namespace zefrin {
namespace {

// EPSG code of each zone's NAD83 system in meters.
const std::map<int, int> test_epsg83 = {
    {101, 26929},
    {102, 26930},
    {5001, 26931},
    {5002, 26932},
    {5003, 26933},
    {5004, 26934},
    {5005, 26935},
    {5006, 26936},
    {5007, 26937},
    {5008, 26938},
    {5009, 26939},
    {5010, 26940},
    {201, 26948},
    {202, 26949},
    {203, 26950},
    {301, 26951},
    {302, 26952},
    {401, 26941},
    {402, 26942},
    {403, 26943},
    {404, 26944},
    {405, 26945},
    {406, 26946},
    {501, 26953},
    {502, 26954},
    {503, 26955},
    {600, 26956},
    {700, 26957},
    {901, 26958},
    {902, 26959},
    {903, 26960},
    {1001, 26966},
    {1002, 26967},
    {5101, 26961},
    {5102, 26962},
    {5103, 26963},
    {5104, 26964},
    {5105, 26965},
    {1101, 26968},
    {1102, 26969},
    {1103, 26970},
    {1201, 26971},
    {1202, 26972},
    {1301, 26973},
    {1302, 26974},
    {1401, 26975},
    {1402, 26976},
    {1501, 26977},
    {1502, 26978},
    {1601, 2205},
    {1602, 26980},
    {1701, 26981},
    {1702, 26982},
    {1703, 32199},
    {1801, 26983},
    {1802, 26984},
    {1900, 26985},
    {2001, 26986},
    {2002, 26987},
    {2111, 26988},
    {2112, 26989},
    {2113, 26990},
    {2201, 26991},
    {2202, 26992},
    {2203, 26993},
    {2301, 26994},
    {2302, 26995},
    {2401, 26996},
    {2402, 26997},
    {2403, 26998},
    {2500, 32100},
    {2600, 32104},
    {2701, 32107},
    {2702, 32108},
    {2703, 32109},
    {2800, 32110},
    {2900, 32111},
    {3001, 32112},
    {3002, 32113},
    {3003, 32114},
    {3101, 32115},
    {3102, 32116},
    {3103, 32117},
    {3104, 32118},
    {3200, 32119},
    {3301, 32120},
    {3302, 32121},
    {3401, 32122},
    {3402, 32123},
    {3501, 32124},
    {3502, 32125},
    {3601, 32126},
    {3602, 32127},
    {3701, 32128},
    {3702, 32129},
    {3800, 32130},
    {3900, 32133},
    {4001, 32134},
    {4002, 32135},
    {4100, 32136},
    {4201, 32137},
    {4202, 32138},
    {4203, 32139},
    {4204, 32140},
    {4205, 32141},
    {4301, 32142},
    {4302, 32143},
    {4303, 32144},
    {4400, 32145},
    {4501, 32146},
    {4502, 32147},
    {4601, 32148},
    {4602, 32149},
    {4701, 32150},
    {4702, 32151},
    {4801, 32152},
    {4802, 32153},
    {4803, 32154},
    {4901, 32155},
    {4902, 32156},
    {4903, 32157},
    {4904, 32158},
    {5200, 32161},
    {1600, 3088},
};

const double test_deg = 180.0 / std::acos(-1.0);

// A point near the zone's origin: 0.4 degree east of the central meridian, between the standard parallels
// of a Lambert zone, 1.5 degrees north of the origin of a transverse Mercator zone; west longitudes.
test_pt test_point_near_origin(const spcs83_combined::spzone_row& z) {
  switch (z.type) {
    case 'L': return {z.p[0] - 0.4, (z.p[3] + z.p[4]) / 2.0};
    case 'T': return {z.p[0] - 0.4, z.p[2] + 1.5};
    default: return {z.p[0] - 0.4, z.p[4] + 0.5};
  }
}

TEST(spcs83, every_selectable_zone_has_an_epsg_code) {
  int selectable = 0;
  const spcs83_combined::spzone_row* t = spcs83_combined::tblspc();
  for (int r = 0; r < spcs83_combined::nspzones; ++r) {
    if (t[r].code == 0 || t[r].type == 'N') continue;
    ++selectable;
    EXPECT_EQ(test_epsg83.count(t[r].code), 1u) << t[r].code;
  }
  EXPECT_EQ(selectable, static_cast<int>(test_epsg83.size()));
}

// The rows in four parts, so that the test runner spreads the reference runs over its processes.
class spcs83_rows : public ::testing::TestWithParam<int> {};

TEST_P(spcs83_rows, agree_with_cs2cs) {
  std::vector<int> codes;
  std::vector<test_pt> lonw_lat;
  const spcs83_combined::spzone_row* t = spcs83_combined::tblspc();
  for (int r = GetParam(); r < spcs83_combined::nspzones; r += 4) {
    if (t[r].code == 0 || t[r].type == 'N') continue;
    codes.push_back(t[r].code);
    lonw_lat.push_back(test_point_near_origin(t[r]));
  }

  std::vector<test_cs2cs_job> jobs;
  for (std::size_t k = 0; k < codes.size(); ++k) {
    ASSERT_EQ(test_epsg83.count(codes[k]), 1u) << codes[k];
    jobs.push_back({"EPSG:4269", "EPSG:" + std::to_string(test_epsg83.at(codes[k])),
                    {{lonw_lat[k].second, -lonw_lat[k].first}}});
  }
  const std::vector<std::vector<test_pt>> ref = test_cs2cs_batch(jobs);

  for (std::size_t k = 0; k < codes.size(); ++k) {
    SCOPED_TRACE("zone " + std::to_string(codes[k]));
    const auto [lonw, lat] = lonw_lat[k];
    const int zones[3] = {codes[k], 0, 0};
    double n = 0.0, e = 0.0;
    ASSERT_EQ(spcs83_combined::geo2stpl(lonw, lat, zones, false, n, e), spcs83_combined::spcs_ok);
    EXPECT_TRUE(test_close(e, ref[k][0].first, 1e-3));
    EXPECT_TRUE(test_close(n, ref[k][0].second, 1e-3));

    // Forward then inverse returns the point, so the inverse agrees with cs2cs as closely as the forward.
    double phi = 0.0, lam = 0.0;
    ASSERT_EQ(spcs83_combined::stpl2geo(n, e, zones, phi, lam), spcs83_combined::spcs_ok);
    EXPECT_TRUE(test_close(phi * test_deg, lat, 1e-9));
    EXPECT_TRUE(test_close(lam * test_deg, lonw, 1e-9));
  }
}

INSTANTIATE_TEST_SUITE_P(part, spcs83_rows, ::testing::Values(0, 1, 2, 3));

TEST(spcs83, zone_list_and_east_longitudes) {
  double n1 = 0.0, e1 = 0.0, n2 = 0.0, e2 = 0.0;
  // The origin of Florida East and of Texas South.
  const int fle[3] = {901, 0, 0}, txs[3] = {4205, 0, 0};
  ASSERT_EQ(spcs83_combined::geo2stpl(81.0, 24.0 + 20.0 / 60.0, fle, false, n1, e1), spcs83_combined::spcs_ok);
  EXPECT_TRUE(test_close(e1, 200000.0, 1e-6));
  EXPECT_TRUE(test_close(n1, 0.0, 1e-6));
  ASSERT_EQ(spcs83_combined::geo2stpl(98.5, 25.0 + 40.0 / 60.0, txs, false, n1, e1), spcs83_combined::spcs_ok);
  EXPECT_TRUE(test_close(e1, 300000.0, 1e-6));
  EXPECT_TRUE(test_close(n1, 5000000.0, 1e-6));

  // A list stops at its first 0; the east flag reads 279 as 81 W.
  const int list[3] = {901, 0, 902};
  spcs83_combined::geo2stpl(80.5, 27.0, fle, false, n1, e1);
  spcs83_combined::geo2stpl(80.5, 27.0, list, false, n2, e2);
  EXPECT_EQ(n1, n2);
  EXPECT_EQ(e1, e2);
  spcs83_combined::geo2stpl(279.5, 27.0, fle, true, n2, e2);
  EXPECT_TRUE(test_close(n2, n1, 1e-9));
  EXPECT_TRUE(test_close(e2, e1, 1e-9));
}

TEST(spcs83, unusable_zones) {
  struct {
    int code;
    int status;
  } cases[] = {{5300, spcs83_combined::spcs_no_constants},  // American Samoa: no constants
               {2101, spcs83_combined::spcs_bad_zone},      // an old Michigan code
               {407, spcs83_combined::spcs_bad_zone},       // California VII of 1927
               {9999, spcs83_combined::spcs_bad_zone}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    const int zones[3] = {c.code, 0, 0};
    double n = -1.0, e = -1.0;
    EXPECT_EQ(spcs83_combined::check_zone_code(zones), c.status);
    EXPECT_EQ(spcs83_combined::geo2stpl(81.0, 30.0, zones, false, n, e), c.status);
    EXPECT_EQ(spcs83_combined::stpl2geo(0.0, 0.0, zones, n, e), c.status);
    EXPECT_EQ(n, -1.0);  // outputs untouched
  }
  EXPECT_EQ(spcs83_combined::find_zone(0), nullptr);  // the rows that can never be selected
}

}  // namespace
}  // namespace zefrin
