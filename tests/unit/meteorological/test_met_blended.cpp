// The Blended Sea Winds reader, grid and record step (no card selects the format, so the test sets it),
// on small daily files of big-endian framed records that the test writes: the field placed on the globe
// by longitude along the files' first index, the 6-hourly records found by date and bracketing the start,
// and the files' faults stopping the run.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "meteorological/met_lib_read.h"
#include "test_met_fixture.h"
#include "utilities/time_lib.h"

namespace zefrin {
namespace {

constexpr int nlon = 6, nlat = 5;  // 0..1.25 degrees east, 89.75..88.75 degrees north

class test_met_blended : public test_met {
 protected:
  void SetUp() override {
    test_met::SetUp();
    // Cells of 0.1 degree from longitude 0.3, latitude 88.9: inside the small field grid.
    test_grid_options o;
    for (int i = 1; i <= 4; ++i) o.xedges.push_back(0.1f * static_cast<float>(i));
    for (int j = 1; j <= 3; ++j) o.yedges.push_back(0.1f * static_cast<float>(j));
    o.xorigin = 0.3f;
    o.yorigin = 88.9f;
    o.depth = [](int, int) { return 5.0; };
    test_load_cart(dir_, o);
    geo_def.gridproj = projection_type{1, 0, 0, 4, 9, 2, 0.0f};  // geographic degrees, as the files
    interp_lib::interp_coef_cell2face();
    flow_def.iwet.allocate(geo_def.ncellsD);
    flow_def.iwet.fill(1);
    der_init();
    zefrin_def_t& z = zefrin_def;
    z.iyr = 2005, z.imon = 7, z.iday = 7, z.ihr = 3;  // the run starts at 03:00
  }
  // The test's field at hour h of a day: u = h/6 + 0.5 lon + 0.2 lat, v = -(h/6), at (lon, lat).
  static float test_u(int h, double lon, double lat) { return static_cast<float>(h / 6 + 0.5 * lon + 0.2 * lat); }
  // A daily file of the given hours' record pairs, each record framed by its big-endian byte count.
  void test_day(const std::string& date, const std::vector<int>& hours, int nvalues = nlon * nlat) const {
    std::ofstream out(dir_ / ("bsw_" + date), std::ios::binary);
    auto be = [&](std::uint32_t x) {
      const unsigned char b[4] = {static_cast<unsigned char>(x >> 24), static_cast<unsigned char>(x >> 16),
                                  static_cast<unsigned char>(x >> 8), static_cast<unsigned char>(x)};
      out.write(reinterpret_cast<const char*>(b), 4);
    };
    auto record = [&](auto value) {
      be(static_cast<std::uint32_t>(nvalues * 4));
      for (int j = 1; j <= nlat; ++j)
        for (int i = 1; i <= nlon; ++i) {
          const float f = value(0.25 * (i - 1), 89.75 - 0.25 * (j - 1));
          std::uint32_t bits = 0;
          std::memcpy(&bits, &f, 4);
          be(bits);
        }
      be(static_cast<std::uint32_t>(nvalues * 4));
    };
    for (int h : hours) {
      record([&](double lon, double lat) { return test_u(h, lon, lat); });
      record([&](double, double) { return -static_cast<float>(h / 6); });
    }
  }
  void test_setup() {
    met_def_t& m = met_def;
    // A state no card makes: the format selected and the per-cell wind the set-up would allocate.
    m.windfield = true;
    m.windformat = windfmt_blended;
    m.windfile = zefrin_def.flowpath + "bsw_";  // as the card names it, in the control file's folder
    for (array1<float>* a : {&m.windx, &m.windy, &m.tauwindx, &m.tauwindy}) a->allocate(geo_def.ncellsD);
    windpres_init(blended_grid{nlon, nlat});
  }
};

TEST_F(test_met_blended, records_placed_on_the_globe_and_stepped_by_date) {
  test_day("20050707", {0, 6, 12, 18});
  test_day("20050708", {0});
  zefrin_def.timehrs = 0.0f;
  testing::internal::CaptureStdout();
  test_setup();
  const std::string console = testing::internal::GetCapturedStdout();
  const met_def_t& m = met_def;
  const geo_def_t& g = geo_def;
  EXPECT_EQ(m.nmetrow, nlon);
  EXPECT_EQ(m.metgridx(3, 1), 0.5f);    // longitude along the first index
  EXPECT_EQ(m.metgridy(3, 5), 88.75f);  // latitude down the second
  EXPECT_NE(console.find(" Reading Blended Sea Winds File: " + zefrin_def.flowpath + "bsw_20050707"),
            std::string::npos);
  // The start lies halfway between the 00 h and 06 h records.
  EXPECT_EQ(m.windtimeold, -3.0f);
  EXPECT_EQ(m.windtimenew, 3.0f);
  auto expect_wind = [&](double base, const char* when) {
    for (int i = 1; i <= g.ncells; ++i) {
      const double lon = g.xglob(i), lat = g.yglob(i);
      EXPECT_TRUE(test_close(m.windx(i), base + 0.5 * lon + 0.2 * lat, 2e-5)) << when << " cell " << i;
      EXPECT_TRUE(test_close(m.windy(i), -base, 1e-6)) << when << " cell " << i;
    }
  };
  expect_wind(0.5, "start");
  // 12:00 consumes its record; 19:00 lies between 18 h and the next day's 00 h.
  zefrin_def.timehrs = 9.0f;
  windpresfield_eval();
  expect_wind(2.0, "12:00");
  zefrin_def.timehrs = 16.0f;
  windpresfield_eval();
  EXPECT_EQ(m.windtimenew, 21.0f);
  const double f = 1.0 / 6.0;
  for (int i = 1; i <= g.ncells; ++i) {
    const double lon = g.xglob(i), lat = g.yglob(i);
    EXPECT_TRUE(test_close(m.windx(i), (1 - f) * (3.0 + 0.5 * lon + 0.2 * lat) + f * (0.5 * lon + 0.2 * lat), 2e-5));
  }
}

TEST_F(test_met_blended, missing_and_malformed_files_stop) {
  test_day("20050707", {0, 6}, nlon * nlat + 1);  // length markers that do not match the grid
  EXPECT_THROW(test_setup(), run_stopped);
  EXPECT_NE(
      test_take_log().find("ERROR: Problem reading Blended Sea Winds file: " + zefrin_def.flowpath + "bsw_20050707"),
      std::string::npos);
  met_default();
  zefrin_def.iday = 9;  // no file for that day
  EXPECT_THROW(test_setup(), run_stopped);
  EXPECT_NE(
      test_take_log().find("ERROR: Could not find Blended Sea Winds file: " + zefrin_def.flowpath + "bsw_20050709"),
      std::string::npos);
}

// The real files' grid is the default.
TEST(met_blended_grid, default_size_is_the_global_quarter_degree_grid) {
  const blended_grid g;
  EXPECT_EQ(g.nrow, 1440);
  EXPECT_EQ(g.ncol, 719);
  EXPECT_EQ(89.75f - 0.25f * static_cast<float>(g.ncol - 1), -89.75f);
}

}  // namespace
}  // namespace zefrin
