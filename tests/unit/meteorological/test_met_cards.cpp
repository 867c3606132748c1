// Cards and card blocks of the meteorological component, as a table of control texts and what they set.
#include <functional>

#include "meteorological/met_lib.h"
#include "test_met_fixture.h"

namespace zefrin {
namespace {

// Several rows pin a conversion: a pressure of 1013 without a unit is stored as 101300 Pa, while
// 101325 with Pa stays as it is, and a time increment of 3600 s becomes 1 hour.
TEST_F(test_met, cards_table) {
  struct test_case {
    const char* text;
    std::function<void(const met_def_t&)> check;
  } cases[] = {
      {"AMBIENT_ATM_PRESSURE 1013\n", [](const met_def_t& m) { EXPECT_FLOAT_EQ(m.pressamb, 101300.0f); }},
      {"AMB_ATM_PRES 101325 Pa\n", [](const met_def_t& m) { EXPECT_FLOAT_EQ(m.pressamb, 101325.0f); }},
      {"WIND_TIME_INCREMENT 3600\n", [](const met_def_t& m) { EXPECT_FLOAT_EQ(m.windtimeinc, 1.0f); }},
      {"WIND_SPATIAL_SMOOTHING_ITERATIONS -3\n", [](const met_def_t& m) { EXPECT_EQ(m.windsmooth, 0); }},
      {"WIND_SPATIAL_SMOOTH_ITER 250\nATM_PRES_SPATIAL_SMOOTH_ITER 7\n",
       [](const met_def_t& m) {
         // A count of 250 is cut to 100, 7 passes unchanged, and the row above raises -3 to 0.
         EXPECT_EQ(m.windsmooth, 100);
         EXPECT_EQ(m.pressmooth, 7);
       }},
      {"WIND_REFERENCE_FRAME LAGRANGIAN\n", [](const met_def_t& m) { EXPECT_EQ(m.windlagrangian, 1); }},
      {"WIND_REFERENCE_FRAME LAGRANGIAN\nWIND_RELATIVE_VELOCITY lagrangian\n",
       [](const met_def_t& m) { EXPECT_EQ(m.windlagrangian, 0); }},
      {"WIND_DRAG_SCALE_FACTOR 2\n", [](const met_def_t& m) { EXPECT_FLOAT_EQ(m.dragfac, 0.8f); }},
      {"WIND_PRESSURE_SINGLE_FILE a.txt\nWIND_FLEET_FILE b.txt\n",
       [](const met_def_t& m) {
         // The later card decides: file b.txt replaces a.txt, and no pressure field may be left
         // switched on.
         EXPECT_EQ(m.windformat, 3);
         EXPECT_TRUE(m.windfield);
         EXPECT_FALSE(m.presfield);
         EXPECT_EQ(m.windfile, zefrin_def.flowpath + "b.txt");
       }},
      {"WIND_GRID_PARAMETERS 3 4 900.0 -10.0 50.0 25.0\n",
       [](const met_def_t& m) {
         // The card gives the y value before the x value in both pairs: top 900 then left -10, dy
         // 50 then dx 25.
         EXPECT_EQ(m.nmetrow, 3);
         EXPECT_EQ(m.nmetcol, 4);
         EXPECT_FLOAT_EQ(m.metytop, 900.0f);
         EXPECT_FLOAT_EQ(m.metxleft, -10.0f);
         EXPECT_FLOAT_EQ(m.metdy, 50.0f);
         EXPECT_FLOAT_EQ(m.metdx, 25.0f);
       }},
      {"RAIN_INPUT_CURVE rain.xys\n",
       [](const met_def_t& m) {
         // The card only switches rain and evaporation on; the rates stay zero here because
         // met_init is not called.
         EXPECT_TRUE(m.rainevap);
         EXPECT_EQ(m.rain, 0.0f);
         EXPECT_EQ(m.evap, 0.0f);
       }},
      {"RAIN_VALUE 0.01\nEVAPORATION 0.002 m/hr\n",
       [](const met_def_t& m) {
         EXPECT_FLOAT_EQ(m.rain, 0.01f);
         EXPECT_FLOAT_EQ(m.evap, 0.002f);
       }},
      {"OUTPUT_WIND_PRESSURE_GRID ON\n", [](const met_def_t& m) { EXPECT_TRUE(m.outmetgrid); }},
      {"OCEANWEATHER_BEGIN\n  WIND_FILE storm/wind.win\n  PRESSURE_FILE storm/pres.pre\nOCEANWEATHER_END\n",
       [](const met_def_t& m) {
         EXPECT_TRUE(m.windfield && m.presfield);
         // The path is the folder part of the file names, placed under the control file's folder.
         EXPECT_EQ(m.windpath, zefrin_def.flowpath + "storm/");
         EXPECT_EQ(m.windproj.hdatum, 1);
         EXPECT_EQ(m.windproj.hsystem, 0);
         EXPECT_EQ(m.windproj.hunits, 4);
       }},
  };
  for (const test_case& c : cases) {
    // Defaults are restored for each row so that settings of the previous one cannot satisfy its
    // checks. An empty result means that no card was left unclaimed.
    met_default();
    EXPECT_TRUE(test_cards(c.text).empty()) << c.text;
    c.check(met_def);
  }
}

// A block reads at most its line limit; the line after it goes back to the card loop.
TEST_F(test_met, wind_pressure_block_reads_four_lines) {
  const auto unclaimed = test_cards(
      "WIND_PRESSURE_BEGIN\n"
      "  FILE winds.txt\n"
      "  GRID_PARAMETERS 2 3 100.0 0.0 50.0 50.0\n"
      "  TIME_INCREMENT 1800\n"
      "  XY_FILE grid.xy\n"
      "  END\n");
  const auto& m = met_def;
  EXPECT_EQ(m.windformat, 6);
  EXPECT_TRUE(m.windfield && m.presfield && m.usexyfile);
  EXPECT_EQ(m.windfile, zefrin_def.flowpath + "winds.txt");
  // 1800 s is held as 0.5 hours.
  EXPECT_FLOAT_EQ(m.windtimeinc, 0.5f);
  EXPECT_EQ(m.metxyfile, zefrin_def.flowpath + "grid.xy");
  // FILE, GRID_PARAMETERS, TIME_INCREMENT and XY_FILE use up the four lines, so END is the fifth
  // and comes back unclaimed.
  EXPECT_EQ(unclaimed, std::vector<std::string>{"END"});

  met_default();
  test_cards("WIND_PRESSURE_BEGIN\n  DEFAULT_PRESSURE 95000\nEND\n");
  EXPECT_TRUE(met_def.presdefault_set);
  EXPECT_FLOAT_EQ(met_def.presdefault, 95000.0f);
}

// Two blocks with different opening and closing words fill two stations, numbered in the order
// they are read.
TEST_F(test_met, station_block) {
  test_cards(
      "MET_STATION_BEGIN\n"
      "  NAME 8761724\n"
      "  PATH met/\n"
      "  LONGITUDE 80.2\n"
      "  POWER_PARAMETER 0.5\n"
      "  SMOOTHING_WIDTH 3\n"
      "  ANEMOMETER_HEIGHT 2\n"
      "MET_STATION_END\n"
      "MET_STA_BEGIN\n"
      "  NAME B\n"
      "  LATITUDE_LONGITUDE 29.0 200.0\n"
      "  POWER_PARAMETER 8\n"
      "  PRESSURE_INPUT_CURVE p.xys x\n"
      "END\n");
  const auto& m = met_def;
  ASSERT_EQ(m.nmetsta, 2);
  EXPECT_EQ(m.metsta(1).name, "8761724");
  // Unlike the wind files above, the station path is kept as written, without the control file's
  // folder in front.
  EXPECT_EQ(m.metsta(1).path, "met/");
  // LONGITUDE 80.2 gets a negative sign, whereas the 200.0 given through LATITUDE_LONGITUDE,
  // latitude first, is kept.
  EXPECT_FLOAT_EQ(m.metsta(1).lon, -80.2f);
  // The power is held within limits: 0.5 is raised to 1 here, and 8 is lowered to 5 for the second
  // station.
  EXPECT_FLOAT_EQ(m.metsta(1).power, 1.0f);
  EXPECT_EQ(m.metsta(1).wsmooth, 4);
  EXPECT_FLOAT_EQ(m.metsta(1).anem, 2.0f);
  EXPECT_FLOAT_EQ(m.metsta(2).lon, 200.0f);
  EXPECT_FLOAT_EQ(m.metsta(2).lat, 29.0f);
  EXPECT_FLOAT_EQ(m.metsta(2).power, 5.0f);
  EXPECT_TRUE(m.metstawind && m.metstapres);
  EXPECT_EQ(m.windproj.hsystem, 0);
  EXPECT_EQ(m.windproj.hunits, 4);
}

// Drag laws at their published values.
TEST_F(test_met, drag_laws_published_values) {
  using namespace met_lib;
  // One drag law, a wind speed in m/s, the expected coefficient and its relative tolerance. For
  // Hsu at 10 m/s, 0.4 / (14.56 - 2 ln 10) = 0.04018, squared 1.6146e-3. The value expected at
  // zero wind is that formula at 0.01 m/s, where the logarithm is still finite.
  struct test_case {
    float (*law)(float);
    float w;
    double cd;
    double rtol;
  } cases[] = {
      {wind_drag_hsu, 0.0f, 2.832e-4, 5e-4},     {wind_drag_hsu, 10.0f, 1.6146e-3, 5e-4},
      {wind_drag_hsu, 30.0f, 2.6587e-3, 5e-4},   {wind_drag_hsu, 60.0f, 1.5e-3, 1e-6},
      {wind_drag_garratt, 10.0f, 1.420e-3, 1e-4}, {wind_drag_large_pond, 15.0f, 1.465e-3, 1e-4},
      {wind_drag_large_pond, 20.0f, 1.790e-3, 1e-4},
  };
  for (const test_case& c : cases) EXPECT_TRUE(test_close(c.law(c.w), c.cd, 0.0, c.rtol)) << c.w;
  // From 2 m to 10 m the one-seventh power law gives (10/2)^(1/7) = 1.2585.
  EXPECT_TRUE(test_close(wind_heightcorr(2.0f), 1.2585, 0.0, 1e-4));

  // Comes after the table, whose values hold for the default factor. A scale of 2 makes dragfac
  // 0.8 instead of 0.4, and since the factor is squared the coefficient grows fourfold.
  test_cards("WIND_DRAG_SCALE_FACTOR 2\n");
  for (float w : {0.0f, 10.0f, 29.0f}) {
    const float scaled = wind_drag_hsu(w);
    met_def.dragfac = 0.4f;
    EXPECT_TRUE(test_close(scaled, 4.0 * wind_drag_hsu(w), 0.0, 1e-6)) << w;
    // Puts the scaled factor back for the next speed and for the check after the loop.
    met_def.dragfac = 0.8f;
  }
  // At 60 m/s the coefficient is a constant, which the scale factor must leave alone.
  EXPECT_EQ(wind_drag_hsu(60.0f), 0.0015f);
}

}  // namespace
}  // namespace zefrin
