// Tidal strings from cards to forcing: the old-style cards and constituent blocks, the tidal, harmonic,
// station and database sub-blocks, the set-up (start-year factors, phase lags, database constituents)
// and the constituent sums at given dates.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "boundaries/bnd_apply.h"
#include "boundaries/bnd_def.h"
#include "boundaries/boundaries.h"
#include "boundaries/test_bnd_fixture.h"
#include "boundaries/tide_lib.h"
#include "flow/flow_settings.h"
#include "geospatial/geo_def.h"
#include "geospatial/geo_lib.h"
#include "main/zefrin_def.h"
#include "utilities/run_files_def.h"

namespace zefrin {
namespace {

constexpr double pi = 3.14159265358979;

class test_bnd_tide : public test_bnd {
 protected:
  void SetUp() override {
    test_bnd::SetUp();
    test_date("2000-01-01 00:00:00");
  }

  // The run's start date through its card, as a control file gives it.
  static void test_date(const std::string& when) {
    card_file f = card_file::from_text("date.zfcards", "STARTING_DATE_TIME " + when + "\n");
    std::string kw;
    list_read(f, text_item{kw, 37});
    bool found = false;
    flow_cards(f, kw, found);
    ASSERT_TRUE(found);
  }

  // A string of n cells along the south edge of an ni-wide grid, from column first on (grid-file ids).
  std::string test_bid(int first, int n) const {
    std::ostringstream s;
    s << "1\n" << n << "\n";
    for (int i = first; i < first + n; ++i) s << i << "\n";
    return test_file("s.bid", s.str());
  }

  // Water levels of string s at the hours given, after the ramp, from start levels 0.
  static std::vector<float> test_levels(int s, const std::vector<float>& hours, int cell) {
    tidal_bnd_type& r = bnd_def.tidalbnd(s);
    r.wseini.fill(0.0f);
    zefrin_def.ramp = 1.0f;
    std::vector<float> out;
    for (float h : hours) {
      zefrin_def.timehrs = h;
      bnd_eval_tidal();
      out.push_back(r.wsebnd(cell));
    }
    return out;
  }
};

TEST_F(test_bnd_tide, old_style_cards_pair_strings_and_blocks) {
  test_bid(1, 3);
  test_grid(3, 2);
  const std::string block = "TIDAL_CONSTITUENTS_BEGIN\nTIDAL_CONSTITUENT_M2 0.5 30\nTIDAL_CONSTITUENT_XX 1 1\n"
                            "TIDAL_CONSTITUENTS_END\n";
  const std::string harm = "HARMONIC_BEGIN\n! comment\nHARMONIC 0.3 45.0 0.1611\nCOMPONENT 28.998 0.3 45.0\n"
                           "HARMONIC_END\n";
  struct {
    std::string text;
    int ntidal;
    int filled;  // the record the block filled
    int nconst;
    bool tidal;
  } cases[] = {
      {"TIDAL_CELLSTRING s.bid 1\n" + block, 1, 1, 1, true},
      {block + "TIDAL_CELLSTRING s.bid 1\n", 1, 1, 1, true},
      {"TIDAL_CELLSTRING s.bid 1\nTIDAL_CELLSTRING s.bid 1\n" + block, 2, 2, 1, true},
      {"HARMONIC_CELLSTRING s.bid 1\n" + harm, 1, 1, 2, false},
      {"TIDAL_CELLSTRING s.bid 1\n" + harm, 1, 1, 2, false},
      {"HARMONIC_CELLSTRING s.bid 1\n" + harm + "TIDAL_CORRECTIONS ON\n", 1, 1, 2, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    bnd_default();
    EXPECT_TRUE(test_cards(c.text).empty());
    EXPECT_FALSE(bnd_def.tread);
    EXPECT_FALSE(bnd_def.tide_read);
    ASSERT_EQ(bnd_def.ntidal, c.ntidal);
    const tidal_bnd_type& r = bnd_def.tidalbnd(c.filled);
    EXPECT_EQ(r.bidfile, (dir_ / "s.bid").string());
    ASSERT_EQ(r.nconst, c.nconst);
    EXPECT_EQ(r.tidal, c.tidal);
    if (c.nconst == 1) {
      EXPECT_EQ(r.conname(1), "M2");
      EXPECT_FLOAT_EQ(r.amp(1), 0.5f);
      EXPECT_FLOAT_EQ(r.phase(1), 0.5235988f);
      EXPECT_NEAR(r.speed(1), 28.984104 * pi / 180.0, 1e-6);
    } else {
      for (int k = 1; k <= 2; ++k) {
        EXPECT_NEAR(r.speed(k), 28.998 * pi / 180.0, 1e-6);
        EXPECT_FLOAT_EQ(r.amp(k), 0.3f);
        EXPECT_NEAR(r.phase(k), pi / 4.0, 1e-6);
      }
    }
    if (c.ntidal == 2) {
      EXPECT_EQ(bnd_def.tidalbnd(1).nconst, 0);
    }
  }
  // Corrections switched on for harmonic components: no names, so factor 1 and argument 0 at set-up.
  bnd_init();
  EXPECT_EQ(bnd_def.tidalbnd(1).nodfac(2), 1.0f);
  EXPECT_EQ(bnd_def.tidalbnd(1).eqarg(2), 0.0f);

  // A block of 40 lines takes 37; the 38th line is read as a card.
  std::string big = "TIDAL_CELLSTRING s.bid 1\nTIDAL_CONSTITUENTS_BEGIN\n";
  for (int k = 0; k < 37; ++k) big += "TIDAL_CONSTITUENT_S2 0.1 0\n";
  big += "SOMETHING_ELSE\nTIDAL_CONSTITUENTS_END\n";
  bnd_default();
  EXPECT_EQ(test_cards(big), std::vector<std::string>{"SOMETHING_ELSE"});
  EXPECT_EQ(bnd_def.tidalbnd(1).nconst, 37);
}

TEST_F(test_bnd_tide, old_style_pairing_faults) {
  test_bid(1, 3);
  test_grid(3, 2);
  EXPECT_EQ(test_stop([] { test_cards("TIDAL_CORRECTIONS OFF\n"); }),
            "TIDAL_CORRECTIONS given before any tidal boundary string");

  test_cards("TIDAL_CELLSTRING s.bid 1\n");
  EXPECT_EQ(test_stop([] { bnd_init(); }), "Missing tidal constituents for cell string");

  // An orphan constituent block drops its own record only.
  bnd_default();
  test_cards("BOUNDARY_BEGIN\n CELLSTRING s.bid 1\n TIDAL_BEGIN\n  CONSTITUENT K1 0.2 10\n TIDAL_END\n"
             "BOUNDARY_END\nTIDAL_CONSTITUENTS_BEGIN\nTIDAL_CONSTITUENT_M2 0.5 30\nTIDAL_CONSTITUENTS_END\n");
  ASSERT_EQ(bnd_def.ntidal, 2);
  bnd_init();
  ASSERT_EQ(bnd_def.ntidal, 1);
  EXPECT_EQ(bnd_def.tidalbnd(1).conname(1), "K1");
  EXPECT_NE(test_take_log().find("Missing cell string for tidal constituents"), std::string::npos);
}

TEST_F(test_bnd_tide, tidal_and_harmonic_sub_blocks) {
  test_bid(1, 3);
  test_grid(3, 2);
  test_cards(
      "BOUNDARY_BEGIN\n CELLSTRING s.bid 1\n WSE_BEGIN\n  WSE_CONSTITUENTS TIDAL\n  WSE_OFFSET 0.1\n WSE_END\n"
      " TIDAL_CONSTITUENTS_BEGIN\n  AMPLITUDE_UNITS feet\n  CONSTITUENT M2 2 10\n"
      "  CONSTITUENT K1 2 180\n  INCIDENT_ANGLE 270\n TIDAL_CONSTITUENTS_END\nBOUNDARY_END\n"
      "BOUNDARY_BEGIN\n CELLSTRING s.bid 1\n HARMONIC_BEGIN\n  PHASE_UNITS rad\n  HARMONIC 28.984104 0.5 1.5\n"
      " HARMONIC_END\nBOUNDARY_END\n");
  ASSERT_EQ(bnd_def.ntidal, 2);
  const tidal_bnd_type& t = bnd_def.tidalbnd(1);
  ASSERT_EQ(t.nconst, 2);  // unknown names, repeats and an empty block stop the run (the tide errors case)
  EXPECT_EQ(t.conname(2), "K1");
  EXPECT_FLOAT_EQ(t.amp(1), 2.0f * 0.3048f);
  EXPECT_FLOAT_EQ(t.amp(2), 2.0f * 0.3048f);
  EXPECT_NEAR(t.phase(2), pi, 1e-6);
  EXPECT_NEAR(t.incdir, pi, 1e-6);
  EXPECT_FLOAT_EQ(t.wseoffset, 0.1f);
  EXPECT_TRUE(t.tidal);
  const tidal_bnd_type& h = bnd_def.tidalbnd(2);
  EXPECT_FALSE(h.tidal);
  ASSERT_EQ(h.nconst, 1);
  EXPECT_NEAR(h.speed(1), 0.5058680, 1e-7);
  EXPECT_FLOAT_EQ(h.phase(1), 1.5f);
  EXPECT_FLOAT_EQ(h.amp(1), 0.5f);
  // The grid's angle is known only at set-up, where the direction is turned into the grid frame again.
  geo_def.gridangle = 90.0f;
  bnd_init();
  EXPECT_NEAR(bnd_def.tidalbnd(1).incdir, pi / 2.0, 1e-6);
  // The summary gives the direction back as given, and the harmonic components in degrees.
  test_take_log();
  bnd_print();
  const std::string log = test_take_log();
  for (const char* line : {"      Incident Direction:       270.000 deg\n", "    Harmonic Boundary:          2\n",
                           "      Number of Harmonics:        1\n", "       1   28.98410    0.500     85.94\n"})
    EXPECT_NE(log.find(line), std::string::npos) << line << log;
}

TEST_F(test_bnd_tide, station_sub_block) {
  test_date("2051-01-01 00:00:00");  // past the yearly tables: factor 1, argument 0
  test_bid(1, 3);
  test_grid(3, 2);
  // Three stations; the second has only M2 (slot 1) and K1 (slot 4).
  std::ostringstream s;
  s << "header\nheader\nheader\n";
  const char* names[] = {"'Bay Point, North'", "'Inlet'", "'Inlet South'"};
  const float lat[] = {30.0f, 31.0f, 31.0f}, lon[] = {-80.0f, -81.0f, -81.0f};
  for (int st = 0; st < 3; ++st) {
    s << st + 1 << " " << names[st] << " " << 100 + st << " " << lat[st] << " " << lon[st];
    for (int k = 1; k <= 37; ++k) {
      const float a = st != 1 ? 0.01f * static_cast<float>(k) : (k == 1 ? 0.5f : k == 4 ? 0.1f : 0.0f);
      s << " " << 10 * k << " " << a;
    }
    s << "\n";
  }
  test_file("station_database.txt", s.str());
  auto read = [&](const std::string& cards) {
    bnd_default();
    test_cards("BOUNDARY_BEGIN\n CELLSTRING s.bid 1\n STATION_BEGIN\n  DATABASE_PATH " + dir_.string() + "/\n" + cards +
               " STATION_END\nBOUNDARY_END\n");
    return &bnd_def.tidalbnd(bnd_def.ntidal);
  };
  // By name, in other letter case: amplitudes of at least 0.001 in table order.
  const tidal_bnd_type* r = read("  NAME inlet\n");
  ASSERT_EQ(r->nconst, 2);
  EXPECT_EQ(r->conname(1), "M2");
  EXPECT_EQ(r->conname(2), "K1");
  EXPECT_FLOAT_EQ(r->amp(2), 0.1f);
  EXPECT_NEAR(r->phase(2), 40.0 * pi / 180.0, 1e-6);
  EXPECT_EQ(r->staname, "inlet");
  // By ID, with the card's constituents whatever their amplitudes; the name comes from the file.
  r = read("  ID 100\n  CONSTITUENTS 2 S2 O1\n");
  ASSERT_EQ(r->nconst, 2);
  EXPECT_FLOAT_EQ(r->amp(2), 0.06f);
  EXPECT_EQ(r->staname, "Bay Point, North");
  // By distance: the earlier of two equally near stations.
  r = read("  LONGITUDE -81.1\n  LATITUDE 31.2\n");
  EXPECT_EQ(r->staname, "Inlet");
  // The summary shows the station.
  bnd_init();
  bnd_print();
  const std::string log = test_take_log();
  EXPECT_NE(log.find("      Tidal Station Boundary:    1\n      Station Name:             Inlet\n"), std::string::npos)
      << log;
  EXPECT_NE(log.find("       1  M2     28.98410    0.500     10.00     1.000        0.00\n"), std::string::npos) << log;

  EXPECT_EQ(test_stop([&] { read("  LONGITUDE -81.1\n"); }), "Problem reading Station Constituents");
  EXPECT_EQ(test_stop([&] { read("  ID 7\n"); }), "Problem reading Station Constituents");
  EXPECT_EQ(test_stop([&] { read("  NAME Inle\n"); }), "Problem reading Station Constituents");
  EXPECT_EQ(test_stop([&] { read("  ID 101\n  CONSTITUENTS 2 M2 XX\n"); }),
            "Station constituent not in the tidal constituent table: XX");
}

TEST_F(test_bnd_tide, start_year_factors_phase_lags_and_sums) {
  // 204 x 2 cells of 10 m, 10 m deep; the string runs along the south edge from column 2 to 203, so its
  // middle cell (position 101, column 102) has columns 2 and 202 at 1000 m on either side.
  test_grid(204, 2);
  for (int m = 1; m <= geo_def.ncellsD; ++m) geo_def.zb(m) = -10.0f;
  test_bid(2, 202);
  // The cards come before the start date: the factors are those of the start year all the same.
  zefrin_def.iyr = 0;
  test_cards("BOUNDARY_BEGIN\n CELLSTRING s.bid 1\n TIDAL_BEGIN\n  CONSTITUENT M2 1.0 0\n  INCIDENT_DIRECTION 90\n"
             " TIDAL_END\nBOUNDARY_END\n"
             "BOUNDARY_BEGIN\n CELLSTRING s.bid 1\n TIDAL_BEGIN\n  CONSTITUENT M2 1.0 0\n TIDAL_END\nBOUNDARY_END\n");
  ASSERT_EQ(bnd_def.ntidal, 2);
  EXPECT_EQ(bnd_def.tidalbnd(1).nodfac(1), 1.0f);

  test_date("2016-01-01 00:00:00");
  bnd_init();
  const tidal_bnd_type& r = bnd_def.tidalbnd(1);
  EXPECT_FLOAT_EQ(r.nodfac(1), 1.038f);
  EXPECT_NEAR(r.eqarg(1), 210.817 * pi / 180.0, 1e-6);
  // Phase lag along +x: speed x distance / sqrt(g h).
  EXPECT_NEAR(r.cphase(1, 1), -0.0141873, 2e-7);
  EXPECT_NEAR(r.cphase(201, 1), 0.0141873, 2e-7);
  EXPECT_EQ(r.cphase(101, 1), 0.0f);
  EXPECT_EQ(bnd_def.tidalbnd(2).cphase(1, 1), 0.0f);

  // M2 of 1 m and phase 0 at the middle cell, three start dates, 0 h and 3 h after the start.
  struct {
    const char* date;
    float at0, at3;
  } dates[] = {{"2016-01-01 00:00:00", -0.89143f, 0.48363f},
               {"2016-03-15 06:00:00", 0.97232f, -0.31116f},
               {"2016-07-01 00:00:00", -0.06128f, -1.03798f}};
  for (const auto& d : dates) {
    SCOPED_TRACE(d.date);
    test_date(d.date);
    bnd_init();
    const std::vector<float> v = test_levels(1, {0.0f, 3.0f}, 101);
    EXPECT_NEAR(v[0], d.at0, 1e-4);
    EXPECT_NEAR(v[1], d.at3, 1e-4);
    EXPECT_NEAR(test_levels(2, {3.0f}, 5)[0], d.at3, 1e-4);
  }

  // A mean depth of zero leaves no wave speed for the lags.
  for (int m = 1; m <= geo_def.ncellsD; ++m) geo_def.zb(m) = 0.0f;
  EXPECT_EQ(test_stop([] { bnd_init(); }), "Tidal string with an incident direction has no water depth");
}

TEST_F(test_bnd_tide, astronomical_string_equals_its_harmonic_form) {
  test_grid(3, 2);
  test_bid(1, 3);
  test_date("2016-03-15 06:00:00");
  // K1 of amplitude 0.7 m and phase 40 degrees; its harmonic twin has amplitude f A and phase
  // G - (V0+u) - speed x hours of the year, with the same speed (given in radians so that both strings
  // hold the same 4-byte value).
  test_cards("BOUNDARY_BEGIN\n CELLSTRING s.bid 1\n TIDAL_BEGIN\n  CONSTITUENT K1 0.7 40\n TIDAL_END\nBOUNDARY_END\n");
  bnd_init();
  const float speed = bnd_def.tidalbnd(1).speed(1), nodfac = bnd_def.tidalbnd(1).nodfac(1);
  const double hphase = static_cast<double>(bnd_def.tidalbnd(1).phase(1)) -
                        static_cast<double>(bnd_def.tidalbnd(1).eqarg(1)) -
                        bnd_def.tidalbnd(1).speed_dp(1) * static_cast<double>(zefrin_def.hrsofyear);
  std::ostringstream c;
  c.precision(12);
  c << "BOUNDARY_BEGIN\n CELLSTRING s.bid 1\n HARMONIC_BEGIN\n  SPEED_UNITS rad\n  PHASE_UNITS rad\n  HARMONIC "
    << speed << " " << static_cast<double>(nodfac) * 0.7 << " " << std::fmod(hphase, 2.0 * pi)
    << "\n HARMONIC_END\nBOUNDARY_END\n";
  test_cards(c.str());
  bnd_init();
  ASSERT_EQ(bnd_def.ntidal, 2);
  EXPECT_EQ(bnd_def.tidalbnd(2).speed(1), speed);
  const std::vector<float> hours{0.0f, 5.0f, 11.0f, 47.5f};
  const std::vector<float> astro = test_levels(1, hours, 2), harmonic = test_levels(2, hours, 2);
  for (std::size_t k = 0; k < hours.size(); ++k) EXPECT_NEAR(astro[k], harmonic[k], 2e-6) << hours[k];
}

TEST_F(test_bnd_tide, database_strings) {
  test_grid(3, 2);
  test_bid(2, 1);
  geo_def.gridproj = projection_type{1, 0, 0, 4, 9, 2, 0.0f};
  // A TARVEN-format database in the folder "db" beside the control file: two triangles over the grid,
  // four constituents of uniform amplitude 0.1 c and phase 10 c (velocities 0.01 c, 20 c; 0.001 c, 30 c).
  std::filesystem::create_directories(dir_ / "db");
  {
    array1<float> x, y, dep;
    array2<int> conn;
    x.allocate(4);
    y.allocate(4);
    dep.allocate(4);
    conn.allocate(3, 2);
    const float xs[] = {-100.0f, 200.0f, 200.0f, -100.0f}, ys[] = {-100.0f, -100.0f, 200.0f, 200.0f};
    for (int i = 1; i <= 4; ++i) {
      x(i) = xs[i - 1];
      y(i) = ys[i - 1];
      dep(i) = 5.0f;
    }
    conn(1, 1) = 1, conn(2, 1) = 2, conn(3, 1) = 3;
    conn(1, 2) = 1, conn(2, 2) = 3, conn(3, 2) = 4;
    geo_lib::write_grid14((dir_ / "db" / "talvik.grd").string(), "square", 2, 4, x, y, dep, conn);
    run_files_def = run_files_def_t{};  // the fixture file the program's writer made is read as an input
    std::ostringstream t;
    t.precision(10);
    const double deg_per_rad_s = 3600.0 * 57.295776;
    t << "4\n" << 28.984104 / deg_per_rad_s << " 1 0 M2\n" << 30.0 / deg_per_rad_s << " 1 0 S2\n"
      << 15.041069 / deg_per_rad_s << " 1 0 K1\n0 1 0 STEADY\n4\n";
    for (int n = 1; n <= 4; ++n) {
      t << n;
      for (int c = 1; c <= 4; ++c) t << " " << 0.1 * c << " " << 10 * c;
      t << "\n";
      for (int c = 1; c <= 4; ++c) t << " " << 0.01 * c << " " << 20 * c;
      t << "\n";
      for (int c = 1; c <= 4; ++c) t << " " << 0.001 * c << " " << 30 * c;
      t << "\n";
    }
    test_file("db/talvik.tdb", t.str());
  }
  const std::string proj = "  HORIZONTAL_PROJECTION_BEGIN\n   DATUM NAD83\n   SYSTEM GEOGRAPHIC\n   UNITS DEGREES\n"
                           "  END\n";
  auto block = [&](const std::string& db, bool vel) {
    return "BOUNDARY_BEGIN\n CELLSTRING s.bid 1\n WSE_BEGIN\n  WSE_OFFSET 0.25\n WSE_END\n" +
           std::string(vel ? " VEL_BEGIN\n  VEL_CONSTITUENTS TIDAL_DATABASE\n VEL_END\n" : "") + " DATABASE_BEGIN\n" +
           db + proj + " DATABASE_END\nBOUNDARY_END\n";
  };
  test_date("2051-01-01 00:00:00");
  test_cards(block("  NAME TALVIK\n  PATH db\n  CONSTITUENTS 3 M2 XX K1\n", false) +
             block("  NAME TALVIK\n  PATH db\n", true));
  ASSERT_EQ(bnd_def.ntdbwse, 1);
  ASSERT_EQ(bnd_def.ntdbwsevel, 1);
  EXPECT_EQ(bnd_def.tdbwsebnd(1).dbpath, "db/");
  geo_def.gridangle = 30.0f;
  bnd_init();
  // The request selects (one constituent is not in the database).
  const tdbwse_bnd_type& w = bnd_def.tdbwsebnd(1);
  ASSERT_EQ(w.nfound, 2);
  EXPECT_EQ(w.foundname(2), "K1");
  EXPECT_NEAR(w.tdbamp(1, 2), 0.3, 1e-6);
  EXPECT_NEAR(w.tdbphase(1, 2), 30.0 * pi / 180.0, 1e-6);
  EXPECT_NEAR(w.speed(2), 15.041069 * pi / 180.0, 1e-7);
  // Without a request every constituent; STEADY has factor 1, argument 0 and speed 0.
  const tdbwsevel_bnd_type& v = bnd_def.tdbwsevelbnd(1);
  ASSERT_EQ(v.nfound, 4);
  EXPECT_EQ(v.nodfac(4), 1.0f);
  EXPECT_EQ(v.speed(4), 0.0f);
  EXPECT_NEAR(v.gridang, 30.0 * pi / 180.0, 1e-7);
  EXPECT_NEAR(v.tdbuamp(1, 2), 0.02, 1e-7);
  EXPECT_NEAR(v.tdbvphase(1, 3), 90.0 * pi / 180.0, 1e-6);

  // The sums at the start of 2051 (no factors): level offset + sum a cos(speed t - phase); velocities
  // turned by the grid angle.
  test_alloc();
  bnd_start_values();
  zefrin_def.ramp = 1.0f;
  zefrin_def.timehrs = 2.0f;
  bnd_eval_tdb();
  const double ty = 2.0 + static_cast<double>(zefrin_def.hrsofyear);
  double level = 0.25, u = 0.0, vv = 0.0;
  const double sp[] = {28.984104, 30.0, 15.041069, 0.0};
  for (int c = 1; c <= 4; ++c) {
    const double arg = sp[c - 1] * pi / 180.0 * ty;
    level += 0.1 * c * std::cos(arg - 10.0 * c * pi / 180.0);
    u += 0.01 * c * std::cos(arg - 20.0 * c * pi / 180.0);
    vv += 0.001 * c * std::cos(arg - 30.0 * c * pi / 180.0);
    EXPECT_NEAR(v.speed(c), sp[c - 1] * pi / 180.0, 1e-7);
  }
  const double a = 30.0 * pi / 180.0;
  EXPECT_NEAR(v.wsebnd(1), level, 2e-6);
  EXPECT_NEAR(v.ubnd(1), u * std::cos(a) + vv * std::sin(a), 1e-6);
  EXPECT_NEAR(v.vbnd(1), vv * std::cos(a) - u * std::sin(a), 1e-6);

  bnd_print();
  const std::string log = test_take_log();
  EXPECT_NE(log.find("    Tidal Database Water Level Boundary:  1\n"), std::string::npos) << log;
  EXPECT_NE(log.find("       2  K1     15.04107  0.300 0.300 0.300   30.0  30.0  30.0  1.000    0.00\n"),
            std::string::npos)
      << log;
  EXPECT_NE(log.find("      Summary of V-Velocity Constitients:\n"), std::string::npos);

  // Stops: no velocities in a FES-family database; unknown names and one without a reader.
  struct {
    std::string name;
    bool vel;
    std::string first;
  } stops[] = {{"FES2004", true, "Invalid Boundary Specified"},
               {"XYZ", false, "Invalid tidal database name: XYZ"},
               {"TPXO", false, "Invalid tidal database name: TPXO"}};
  for (const auto& c : stops) {
    bnd_default();
    test_cards(block("  NAME " + c.name + "\n", c.vel));
    EXPECT_EQ(test_stop([] { bnd_init(); }), c.first);
  }
}

}  // namespace
}  // namespace zefrin
