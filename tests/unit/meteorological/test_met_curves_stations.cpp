// Uniform curves, stations and the Lagrangian coefficient, from small series files.
#include <cmath>

#include "boundaries/bnd_def.h"
#include "boundaries/boundaries.h"
#include "meteorological/met_lib.h"
#include "test_met_fixture.h"
#include "utilities/fortran_format.h"
#include "utilities/time_lib.h"

namespace zefrin {
namespace {

class test_met_series : public test_met {
 protected:
  void SetUp() override {
    test_met::SetUp();
    test_grid(2, 2, 100.0f);
    for (int i = 1; i <= geo_def.ncells; ++i)
      if (geo_def.xglob(i) == 50.0f && geo_def.yglob(i) == 50.0f) c_ = i;
    for (auto* a : {&flow_def.u, &flow_def.v, &flow_def.us, &flow_def.vs}) {
      a->allocate(geo_def.ncellsD);
      a->fill(0.0f);
    }
  }
  void test_setup(const std::string& cards) {
    met_default();
    ASSERT_TRUE(test_cards(cards).empty());
    met_init();
  }
  // An xy-series file of one point at time 0.
  void test_xys(const std::string& name, float value) {
    test_write(name, "XYS 1 1\n0.0 " + std::to_string(value) + "\n");
  }
  int c_ = 0;  // the cell centred at (50, 50)
  static double test_hsu(double w) {
    const double d = 0.4 / (14.56 - 2.0 * std::log(w));
    return d * d;
  }
};

TEST_F(test_met_series, wind_curve_components_and_stress) {
  test_xys("speed.xys", 10.0f);
  test_xys("dir.xys", 270.0f);
  zefrin_def.ramp = 0.5f;
  test_setup("WIND_SPEED_CURVE speed.xys\nWIND_DIRECTION_CURVE dir.xys\n");
  const auto& m = met_def;
  // From the west: toward +x.
  EXPECT_TRUE(test_close(m.windxcurve, 10.0, 1e-5));
  EXPECT_TRUE(test_close(m.windycurve, 0.0, 1e-5));
  EXPECT_TRUE(test_close(m.tauwindxcurve, 0.5 * 0.0012 * test_hsu(10.0) * 100.0, 0.0, 1e-5));

  // Measured at 2 m: raised to 10 m by the one-seventh law. Lagrangian: no uniform stress.
  zefrin_def.ramp = 1.0f;
  test_setup("WIND_SPEED_CURVE speed.xys\nWIND_DIRECTION_CURVE dir.xys\nANEMOMETER_HEIGHT 2\n"
             "WIND_REFERENCE_FRAME LAGRANGIAN\n");
  EXPECT_TRUE(test_close(m.windxcurve, 12.585, 0.0, 1e-4));
  EXPECT_EQ(m.tauwindxcurve, 0.0f);
  flow_def.u.fill(2.585f);  // the current takes part: relative wind 10 m/s
  wind_lagrangian_update();
  EXPECT_TRUE(test_close(m.tauwindcoef(c_), test_hsu(10.0) * 0.0012 * 10.0 * 1.0e4, 0.0, 1e-4));
}

TEST_F(test_met_series, pressure_curve_inverse_barometer) {
  // Pressures no air at sea level holds, a curve in mb among them, stop where the curve is read.
  for (const float p : {1013.0f, 2.0e5f}) {
    met_default();
    test_xys("p.xys", p);
    const std::string err = test_error_of([&] { test_setup("PRESSURE_CURVE p.xys\n"); });
    EXPECT_NE(err.find("ERROR: Pressure curve value outside 50000 to 150000 Pa at point 1: " + ffmt::num(p)),
              std::string::npos)
        << err;
  }
  met_default();
  test_xys("p.xys", 100325.0f);
  test_setup("PRESSURE_CURVE p.xys\n");
  EXPECT_TRUE(test_close(met_def.prescurvedz, 0.09945, 5e-6));
  EXPECT_TRUE(test_close(met_def.prescurvedz, 1000.0 / (1025.0 * 9.81), 0.0, 1e-5));

  // The step's levels of a single water-level string and a tidal string, as the boundary evaluation
  // leaves them, are lifted by that much; a multiple water-level string is not.
  bnd_default();
  bnd_def_t& b = bnd_def;
  b.nsinglewse = b.ntidal = b.nmultiwse = 1;
  b.singlewsebnd.allocate(1);
  b.tidalbnd.allocate(1);
  b.multiwsebnd.allocate(1);
  const float before[3] = {0.2f, -0.5f, 1.0f};
  auto levels = [&](auto& r, int n) {
    r.ncells = n;
    r.wsebnd.allocate(n);
    for (int j = 1; j <= n; ++j) r.wsebnd(j) = before[j - 1];
  };
  levels(b.singlewsebnd(1), 3);
  levels(b.tidalbnd(1), 2);
  levels(b.multiwsebnd(1), 3);
  prescurve_eval();
  for (int j = 1; j <= 3; ++j) {
    EXPECT_TRUE(test_close(b.singlewsebnd(1).wsebnd(j) - before[j - 1], 0.09945, 5e-6)) << j;
    EXPECT_EQ(b.multiwsebnd(1).wsebnd(j), before[j - 1]);
  }
  for (int j = 1; j <= 2; ++j) EXPECT_TRUE(test_close(b.tidalbnd(1).wsebnd(j) - before[j - 1], 0.09945, 5e-6));
  bnd_default();

  met_default();
  test_cards("PRESSURE_CURVE p.xys\n");
  met_def.presfile = test_path("p.dat");
  test_write("p.dat", "x");
  EXPECT_THROW(met_init(), run_stopped);
  EXPECT_NE(test_take_log().find("ERROR: Invalid file format for pressure curve"), std::string::npos);
}

// Inverse-distance weights with power 2 at 1000 m and 3000 m: 0.9 and 0.1.
TEST_F(test_met_series, time_series_curves_are_timed_from_their_reference_date) {
  // A ".tsd" curve's times are seconds after its reference date: the run's clock counts hours from its
  // start, so a reference 30 h after the start moves the rows 0 s and 7200 s to 30 h and 32 h.
  time_lib::calendar2julian(2000, 1, 1, 0, 0, 0, zefrin_def.jdstart);
  zefrin_def.timehrs = 31.0f;
  zefrin_def.ramp = 1.0f;
  test_write("w.tsd", "Wind m/s 3 2 \"01/02/2000 06:00:00\"\n0 10 270\n7200 20 270\n");
  test_setup("WIND_SPEED_CURVE w.tsd\n");
  const auto& m = met_def;
  ASSERT_EQ(m.nwindcurve, 2);
  EXPECT_TRUE(test_close(m.windcurvetime(1), 30.0, 0.0, 1e-5));
  EXPECT_TRUE(test_close(m.windcurvetime(2), 32.0, 0.0, 1e-5));
  // From the west, toward +x; halfway between the rows at 31 h.
  EXPECT_TRUE(test_close(m.windcurvex(2), 20.0, 1e-5));
  EXPECT_TRUE(test_close(m.windcurvey(2), 0.0, 1e-5));
  EXPECT_TRUE(test_close(m.windxcurve, 15.0, 1e-4));
  // One column (speeds without directions) stops at the file.
  met_default();
  test_write("w1.tsd", "Wind m/s 2 1 \"01/02/2000 06:00:00\"\n0 10\n");
  const std::string err = test_error_of([&] { test_setup("WIND_SPEED_CURVE w1.tsd\n"); });
  EXPECT_NE(err.find("Wind curve needs speed and direction columns"), std::string::npos) << err;

  // A pressure curve of the same form: rows at 30 h and 32 h.
  met_default();
  test_write("p.tsd", "Pressure Pa 2 2 \"01/02/2000 06:00:00\"\n0 100325\n7200 101325\n");
  test_setup("PRESSURE_CURVE p.tsd\n");
  ASSERT_EQ(met_def.nprescurve, 2);
  EXPECT_TRUE(test_close(met_def.prescurvetime(1), 30.0, 0.0, 1e-5));
  EXPECT_TRUE(test_close(met_def.prescurvetime(2), 32.0, 0.0, 1e-5));
  EXPECT_EQ(met_def.prescurveval(1), 100325.0f);
}

TEST_F(test_met_series, station_weights) {
  test_xys("s.xys", 10.0f);
  test_xys("west.xys", 270.0f);
  test_xys("east.xys", 90.0f);
  const std::string block =
      "MET_STATION_BEGIN\n NAME A\n WIND_SPEED_CURVE s.xys\n WIND_DIRECTION_CURVE west.xys\n"
      " COORDINATES 1050 50\n POWER_PARAMETER 2\nEND\n"
      "MET_STATION_BEGIN\n NAME B\n WIND_SPEED_CURVE s.xys\n WIND_DIRECTION_CURVE east.xys\n"
      " COORDINATES 50 3050\n POWER_PARAMETER 2\nEND\n";
  test_setup(block);
  const auto& m = met_def;
  EXPECT_TRUE(test_close(m.metstawgt(c_, 1), 0.9, 1e-6));
  EXPECT_TRUE(test_close(m.metstawgt(c_, 2), 0.1, 1e-6));
  EXPECT_TRUE(test_close(m.windx(c_), 8.0, 1e-5));
  EXPECT_TRUE(test_close(m.tauwindx(c_), 0.0012 * test_hsu(8.0) * 64.0, 0.0, 1e-4));

  // A station on the cell centre takes the whole weight.
  test_setup(block + "MET_STATION_BEGIN\n NAME C\n WIND_SPEED_CURVE s.xys\n WIND_DIRECTION_CURVE east.xys\n"
                     " COORDINATES 50 50\nEND\n");
  EXPECT_EQ(m.metstawgt(c_, 3), 1.0f);
  EXPECT_EQ(m.metstawgt(c_, 1), 0.0f);
  EXPECT_TRUE(test_close(m.windx(c_), -10.0, 1e-5));
}

// Yearly station files: records across New Year, missing values dropped, an hour's grace at both ends.
TEST_F(test_met_series, standard_station_files) {
  const std::string head = "#YY  MM DD hh mm WDIR WSPD GST  WVHT   DPD   APD MWD   PRES\n#yr  mo dy hr mn degT m/s\n";
  auto rec = [](const char* date, float dir, float spd) {
    char b[128];
    std::snprintf(b, sizeof b, "%s %5.0f %5.1f 9.0 99.00 99.00 99.00 999 1013.0\n", date, static_cast<double>(dir),
                  static_cast<double>(spd));
    return std::string(b);
  };
  test_write("STNh2004.txt", head + rec("2004 12 31 22 30", 270, 5) + rec("2004 12 31 23 30", 270, 6) +
                                 rec("2004 12 31 23 40", 999, 7));
  test_write("STNh2005.txt", head + rec("2005 01 01 00 30", 270, 99) + rec("2005 01 01 01 00", 270, 8) +
                                 rec("2005 01 01 02 30", 270, 9) + rec("2005 01 01 04 00", 270, 10));
  time_lib::calendar2julian(2004, 12, 31, 23, 0, 0, zefrin_def.jdstart);
  zefrin_def.tdurhrs = 3.0f;
  test_setup("MET_STATION_BEGIN\n NAME STN\n PATH " + dir_.string() + "/\n COORDINATES 0 0\nEND\n");
  const auto& s = met_def.metsta(1);
  // 22:30 within the hour before the start, at 0; 23:40 and 00:30 missing; 02:30 within the hour after
  // the end; 04:00 beyond it. A 4-byte day count resolves about 6 minutes.
  ASSERT_EQ(s.ntimes, 4);
  const float expected[] = {0.0f, 0.5f, 2.0f, 3.5f};
  for (int k = 1; k <= 4; ++k) EXPECT_TRUE(test_close(s.times(k), expected[k - 1], 0.1)) << k;
  EXPECT_TRUE(test_close(s.wx(3), 8.0, 1e-5));

  // Ten-minute records over 64 days: more lines than a year has hours, every one kept.
  std::string year = head;
  int n = 0;
  for (int day = 1; day <= 64; ++day)
    for (int minute = 0; minute < 1440; minute += 10, ++n) {
      char date[32];
      std::snprintf(date, sizeof date, "2005 %02d %02d %02d %02d", day <= 31 ? 1 : (day <= 59 ? 2 : 3),
                    day <= 31 ? day : (day <= 59 ? day - 31 : day - 59), minute / 60, minute % 60);
      year += rec(date, 180, 4);
    }
  test_write("TENh2005.txt", year);
  time_lib::calendar2julian(2005, 1, 1, 0, 0, 0, zefrin_def.jdstart);
  zefrin_def.tdurhrs = 64.0f * 24.0f;
  test_setup("MET_STATION_BEGIN\n NAME TEN\n PATH " + dir_.string() + "/\n COORDINATES 0 0\nEND\n");
  ASSERT_EQ(met_def.metsta(1).ntimes, n);
  EXPECT_TRUE(test_close(met_def.metsta(1).times(n), 64.0 * 24.0 - 1.0 / 6.0, 0.1));

  // A line that is not a record (a letter O for a zero) ends the records, and says so with its file and line.
  test_write("BADh2005.txt", head + rec("2005 01 01 00 00", 270, 5) + "2005 01 01 O1 00   270   6.0\n" +
                                 rec("2005 01 01 02 00", 270, 7));
  zefrin_def.tdurhrs = 3.0f;
  test_take_log();
  test_setup("MET_STATION_BEGIN\n NAME BAD\n PATH " + dir_.string() + "/\n COORDINATES 0 0\nEND\n");
  EXPECT_EQ(met_def.metsta(1).ntimes, 1);
  const std::string log = test_take_log();
  EXPECT_NE(log.find("WARNING: Met Station File " + (dir_ / "BADh2005.txt").string() + " line 4 is not a record"),
            std::string::npos)
      << log;
  EXPECT_NE(log.find("  Line 4: 2005 01 01 O1 00   270   6.0\n"), std::string::npos) << log;
}

// Station files: a value that is not a number stops at its line; a file without one valid record is
// named; a speed curve without its direction curve is refused before a file of no name is looked for.
TEST_F(test_met_series, station_faults_name_their_file) {
  const std::string head = "#YY  MM DD hh mm WDIR WSPD GST  WVHT   DPD   APD MWD   PRES\n#yr  mo dy hr mn degT m/s\n";
  time_lib::calendar2julian(2005, 1, 1, 0, 0, 0, zefrin_def.jdstart);
  zefrin_def.tdurhrs = 2.0f;
  const std::string block = "MET_STATION_BEGIN\n NAME STN\n PATH " + dir_.string() + "/\n COORDINATES 0 0\nEND\n";
  const std::string file = (dir_ / "STNh2005.txt").string();
  const struct {
    std::string records;
    std::string expected;
  } rows[] = {
      {"2005 01 01 00 00 270 5.0 9.0 99.00 99.00 99.00 999 1013.0\n"
       "2005 01 01 01 00 270 nan 9.0 99.00 99.00 99.00 999 1013.0\n",
       "ERROR: Value is not a finite number in Met Station File\n  File: " + file + "\n   at line 4\n  Value: nan\n"},
      {"2005 01 01 00 00 999 5.0 9.0 99.00 99.00 99.00 999 1013.0\n",
       "ERROR: No valid data found for Met Station:\nSTN\n  File: " + file + "\n Remove station"},
      // A speed no wind reaches, as the wind curve's bound has it.
      {"2005 01 01 00 00 270 500.0 9.0 99.00 99.00 99.00 999 1013.0\n",
       "ERROR: Met station wind speed beyond 200 m/s (at 10 m) at point 1: 500\n  Station: STN\n  File: " +
           dir_.string() + "/STNh<year>.txt\n"},
  };
  for (const auto& r : rows) {
    test_write("STNh2005.txt", head + r.records);
    met_default();
    ASSERT_TRUE(test_cards(block).empty());
    EXPECT_THROW(met_init(), run_stopped);
    const std::string log = test_take_log();
    EXPECT_NE(log.find(r.expected), std::string::npos) << log;
  }

  test_xys("s.xys", 10.0f);
  for (const std::string cards : {"WIND_SPEED_CURVE s.xys\n",
                                  "MET_STATION_BEGIN\n NAME A\n WIND_SPEED_CURVE s.xys\n COORDINATES 0 0\nEND\n"}) {
    met_default();
    ASSERT_TRUE(test_cards(cards).empty());
    EXPECT_THROW(met_init(), run_stopped);
    const std::string log = test_take_log();
    EXPECT_NE(log.find("ind curve of speeds needs a curve of directions: "), std::string::npos) << log;
    EXPECT_NE(log.find("  Give the directions with the card WIND_DIRECTION_CURVE"), std::string::npos) << log;
    EXPECT_EQ(log.find("Could not find file"), std::string::npos) << log;
  }
}

}  // namespace
}  // namespace zefrin

namespace zefrin {
namespace {

// Hourly rain and evaporation: the header is passed over, each call takes the next hour, the end stops.
TEST_F(test_met, rain_evaporation_file) {
  test_write("rain.txt", "rain evap (m/hr)\n0.01 0.002\n0.03 0.0\n");
  test_cards("RAIN_EVAP_INPUT_CURVE rain.txt\n");
  met_init();
  EXPECT_TRUE(met_def.rainevap_open);
  EXPECT_FLOAT_EQ(met_def.rain, 0.01f);
  EXPECT_FLOAT_EQ(met_def.evap, 0.002f);
  rainevap_read_next();
  EXPECT_FLOAT_EQ(met_def.rain, 0.03f);
  EXPECT_FLOAT_EQ(met_def.evap, 0.0f);
  EXPECT_THROW(rainevap_read_next(), run_stopped);
  EXPECT_NE(test_take_log().find("ERROR: Rain/evaporation file ended: "), std::string::npos);

  // A rate that is not a number, or one no rain reaches (mm read as m), stops at its line.
  for (const char* rate : {"-inf", "30"}) {
    test_write("rain.txt", "rain evap (m/hr)\n0.01 0.002\n0.03 " + std::string(rate) + "\n");
    met_default();
    test_cards("RAIN_EVAP_INPUT_CURVE rain.txt\n");
    met_init();
    EXPECT_THROW(rainevap_read_next(), run_stopped);
    const std::string log = test_take_log();
    const std::string says = rate[0] == '-' ? "Value is not a finite number in" : "Rate beyond +/-1 m/hr in";
    EXPECT_NE(log.find("ERROR: " + says + " rain/evaporation file: " + test_path("rain.txt") + "\n   at line 3\n  Value: " +
                       rate + "\n"),
              std::string::npos)
        << log;
  }
}

}  // namespace
}  // namespace zefrin
