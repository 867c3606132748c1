// Field files through the set-up and evaluation: time interpolation of records, the grid carried to the
// cells (exact for a linear field on a sheared grid), the coefficient cache and the stress.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <utility>
#include <vector>

#include "flow/flow_smooth.h"
#include "meteorological/met_lib.h"
#include "test_met_fixture.h"
#include "utilities/time_lib.h"

namespace zefrin {
namespace {

class test_met_field : public test_met {
 protected:
  void SetUp() override {
    test_met::SetUp();
    test_grid(4, 3, 100.0f);  // centres x 50..350, y 50..250
  }
  // Cards, then the component's set-up, which reads the first records.
  void test_setup(const std::string& cards) {
    met_default();
    ASSERT_TRUE(test_cards(cards).empty());
    met_init();
  }
  // A 2 x 2 wind-and-pressure record of one value per component.
  static std::string test_uvp(float u, float v, float p) {
    std::string s;
    char line[64];
    std::snprintf(line, sizeof line, "%g %g %g\n", static_cast<double>(u), static_cast<double>(v),
                  static_cast<double>(p));
    for (int k = 0; k < 4; ++k) s += line;
    return s;
  }
  static constexpr const char* grid_cards = "WIND_GRID_PARAMETERS 2 2 400 -200 600 800\n";
};

TEST_F(test_met_field, records_interpolated_in_time) {
  test_write("w.txt", test_uvp(4.0f, -2.0f, 101000.0f) + test_uvp(8.0f, 2.0f, 102000.0f));
  zefrin_def.timehrs = 0.25f;
  test_setup(std::string("WIND_PRESSURE_SINGLE_FILE w.txt\nWIND_TIME_INCREMENT 3600\n") + grid_cards);
  const auto& m = met_def;
  for (int i = 1; i <= geo_def.ncells; ++i) {
    EXPECT_FLOAT_EQ(m.windx(i), 0.75f * 4.0f + 0.25f * 8.0f);
    EXPECT_FLOAT_EQ(m.windy(i), 0.75f * -2.0f + 0.25f * 2.0f);
    EXPECT_FLOAT_EQ(m.pressatm(i), 101250.0f);
  }
  const double w = std::sqrt(26.0);
  EXPECT_TRUE(test_close(m.tauwindx(1), 0.0012 * met_lib::wind_drag_hsu(static_cast<float>(w)) * w * 5.0, 0.0, 1e-5));

  // At a record's time that record is consumed; past the file's end the last record holds, ramped.
  zefrin_def.timehrs = 1.0f;
  windpresfield_eval();
  EXPECT_FLOAT_EQ(m.windx(1), 8.0f);
  zefrin_def.timehrs = 5.0f;
  zefrin_def.ramp = 0.5f;
  windpresfield_eval();
  EXPECT_FLOAT_EQ(m.windx(1), 4.0f);
  EXPECT_FLOAT_EQ(m.pressatm(1), 0.5f * 102000.0f + 0.5f * 101325.0f);
}

TEST_F(test_met_field, first_oceanweather_record_after_the_start) {
  zefrin_def.jhrstart = static_cast<float>(24 * time_lib::julday(2005, 7, 7));
  geo_def.gridproj = projection_type{1, 0, 0, 4, 9, 2, 0.0f};  // the file's own system: no conversion
  std::string header = "iLat=   2iLong=   2DX=800.00DY=600.00SWLat=-200.0  SWLon=-200.0  DT=200507070300";
  test_write("w.win", "Oceanweather WIN\n" + header + "\n8 8 8 8\n0 0 0 0\n");
  test_setup("OCEANWEATHER_WIND_FILE w.win\n");
  // The zero field at -1 h rises to the first record at 3 h: a quarter at the start.
  EXPECT_FLOAT_EQ(met_def.metytop, 400.0f);
  EXPECT_FLOAT_EQ(met_def.windx(1), 2.0f);
  EXPECT_FLOAT_EQ(met_def.windy(1), 0.0f);
}

// An Oceanweather grid is geographic: on a UTM flow grid its points are converted, and the grid file
// lists them in that projection with the anemometer height.
TEST_F(test_met_field, oceanweather_grid_in_the_flow_grid_projection) {
  geo_def.gridproj = projection_type{1, 1, 17, 2, 9, 2, 0.0f};  // NAD83 UTM zone 17, metres
  std::string header = "iLat=   2iLong=   2DX=1.0000DY=1.0000SWLat=25.000  SWLon=-82.00  DT=200507070000";
  test_write("w.win", "Oceanweather WIN\n" + header + "\n1 1 1 1\n0 0 0 0\n");
  test_setup("OCEANWEATHER_WIND_FILE w.win\nOUTPUT_WIND_PRESSURE_GRID ON\n");
  const auto& m = met_def;
  // 81 W is zone 17's central meridian, where the easting is the false easting.
  EXPECT_TRUE(test_close(m.metgridx(2, 2), 500000.0, 0.5));
  EXPECT_TRUE(test_close(m.metgridx(1, 2), 500000.0, 0.5));
  EXPECT_LT(m.metgridx(2, 1), 450000.0f);
  EXPECT_GT(m.metgridy(1, 1), m.metgridy(2, 1) + 100000.0f);  // row 1 is the northern one
  std::istringstream grid(test_read((dir_ / "wind_grid.xyz").string()));
  std::string line;
  int n = 0;
  while (std::getline(grid, line)) {
    ++n;
    EXPECT_TRUE(line.ends_with(" 10.000")) << line;
  }
  EXPECT_EQ(n, 4);
}

// Bilinear weights on a parallelogram grid reproduce a linear pressure at every cell, and the gradient
// of the cell values is the field's own.
TEST_F(test_met_field, linear_pressure_on_a_sheared_grid) {
  std::string xy, rec;
  for (int i = 1; i <= 3; ++i)
    for (int j = 1; j <= 3; ++j) {
      const double x = -300.0 + 400.0 * (j - 1) + 100.0 * (i - 1);
      const double y = 600.0 + 50.0 * (j - 1) - 450.0 * (i - 1);
      char line[96];
      std::snprintf(line, sizeof line, "%.1f %.1f\n", x, y);
      xy += line;
      std::snprintf(line, sizeof line, "0 0 %.3f\n", 101000.0 + 0.1 * x + 0.05 * y);
      rec += line;
    }
  test_write("grid.xy", xy);
  test_write("w.txt", rec);
  test_setup(
      "WIND_PRESSURE_BEGIN\n FILE w.txt\n GRID_PARAMETERS 3 3 0 0 0 0\n TIME_INCREMENT 1 hrs\n XY_FILE grid.xy\n");
  const auto& g = geo_def;
  const auto& m = met_def;
  for (int i = 1; i <= g.ncells; ++i) {
    const double p = 101000.0 + 0.1 * g.xglob(i) + 0.05 * g.yglob(i);
    EXPECT_TRUE(test_close(m.pressatm(i), p, 0.02)) << i;
    EXPECT_TRUE(test_close(m.dpressatmx(i), 0.1, 2e-4)) << i;
    EXPECT_TRUE(test_close(m.dpressatmy(i), 0.05, 2e-4)) << i;
  }
}

TEST_F(test_met_field, pressure_without_valid_corners_takes_ambient) {
  test_write("w.txt", test_uvp(0.0f, 0.0f, -9999.0f) + test_uvp(0.0f, 0.0f, 99000.0f));
  test_setup(std::string("WIND_AND_PRESSURE_FILE w.txt\nWIND_TIME_INCREMENT 1 hrs\n") + grid_cards);
  for (int i = 1; i <= geo_def.ncellsD; ++i) EXPECT_EQ(met_def.pressatm(i), 101325.0f);
  for (int i = 1; i <= geo_def.ncells; ++i) EXPECT_EQ(met_def.dpressatmx(i), 0.0f);
  // A storm pressure below 1000 hPa still counts.
  zefrin_def.timehrs = 1.0f;
  windpresfield_eval();
  EXPECT_EQ(met_def.pressatm(1), 99000.0f);
}

TEST_F(test_met_field, stress_file_acts_in_the_eulerian_frame) {
  test_write("s.txt", test_uvp(0.1f, 0.0f, 101325.0f));
  test_setup(std::string("STRESS_PRESSURE_SINGLE_FILE s.txt\nSTRESS_PRESSURE_TIME_INCREMENT 1 hrs\n") + grid_cards +
             "WIND_REFERENCE_FRAME LAGRANGIAN\n");
  const auto& m = met_def;
  EXPECT_EQ(m.windlagrangian, 0);
  EXPECT_FALSE(m.out_windvel || m.out_windmag);
  EXPECT_FALSE(m.tauwindcoef.allocated());
  for (int i = 1; i <= geo_def.ncells; ++i) EXPECT_FLOAT_EQ(m.tauwindx(i), 0.1f);
}

TEST_F(test_met_field, coefficient_cache) {
  test_write("w.txt", test_uvp(1.0f, 0.0f, 101325.0f));
  const std::string cards = "WIND_PRESSURE_SINGLE_FILE w.txt\nWIND_TIME_INCREMENT 1 hrs\n";
  test_setup(cards + grid_cards);
  const std::string cache = (dir_ / "Intpcoef_wndfl.bin").string();
  const std::string first = test_read(cache);
  EXPECT_EQ(first.size(), static_cast<std::size_t>(36 + 40 * geo_def.ncellsD));
  int layout = 0;
  std::memcpy(&layout, first.data() + 4, 4);
  EXPECT_EQ(layout, 4);
  EXPECT_NE(test_take_log().find(" Calculating wind-to-flow interpolation coefficients"), std::string::npos);

  test_setup(cards + grid_cards);
  std::string log = test_take_log();
  EXPECT_NE(log.find(" Reading wind-to-flow interpolation coefficients"), std::string::npos) << log;
  EXPECT_EQ(log.find("Calculating"), std::string::npos) << log;

  // Same counts, grid moved: the entries differ, so they are built and saved again.
  test_setup(cards + "WIND_GRID_PARAMETERS 2 2 410 -190 600 800\n");
  log = test_take_log();
  EXPECT_NE(log.find(" Calculating wind-to-flow interpolation coefficients"), std::string::npos) << log;
  EXPECT_NE(test_read(cache), first);
}

TEST_F(test_met_field, cells_outside_the_field_grid_warn_and_run_on) {
  test_write("w.txt", test_uvp(3.0f, 0.0f, 101325.0f));
  test_setup("WIND_PRESSURE_SINGLE_FILE w.txt\nWIND_TIME_INCREMENT 1 hrs\nWIND_GRID_PARAMETERS 2 2 300 0 300 400\n");
  const std::string log = test_take_log();
  EXPECT_NE(log.find("WARNING: No wind grid cell found for:\n  Cell="), std::string::npos);
  for (int i = 1; i <= geo_def.ncells; ++i) EXPECT_FLOAT_EQ(met_def.windx(i), 3.0f);
}

TEST_F(test_met_field, set_up_errors) {
  using files = std::vector<std::pair<std::string, std::string>>;
  const std::string grid = grid_cards;
  struct test_case {
    std::string cards;
    files inputs;
    const char* message;
  } cases[] = {
      {"WIND_PRESSURE_SINGLE_FILE w.txt\n" + grid, {{"w.txt", "1 0 101000\n"}},
       "ERROR: Wind time increment must be positive for file: "},
      {"WIND_PRESSURE_SINGLE_FILE nowhere.txt\nWIND_TIME_INCREMENT 1 hrs\n", {},
       "ERROR: Could not find wind/pressure file: "},
      {"WIND_PRESSURE_SINGLE_FILE w.txt\nWIND_TIME_INCREMENT 1 hrs\n", {{"w.txt", "1 0 101000\n"}},
       "ERROR: Must specify wind grid size"},
      {"OCEANWEATHER_WIND_FILE w.win\n", {{"w.win", "header only\n"}},
       "ERROR: Problem reading wind grid from Oceanweather file"},
      {"OCEANWEATHER_PRES_FILE p.pre\n", {}, "ERROR: Cannot have variable pressure field without variable wind field"},
      {"MET_STATION_BEGIN\nNAME B\nPRESSURE_INPUT_CURVE p.xys x\nEND\n", {},
       "ERROR: Met stations supply wind only: B"},
      {"RAIN_EVAP_CURVE r.txt\n", {{"r.txt", "rain and evaporation, m/hr\n"}}, "ERROR: Rain/evaporation file ended: "},
      {"WIND_PRESSURE_SINGLE_FILE w.txt\nWIND_TIME_INCREMENT 1 hrs\n" + grid,
       {{"w.txt", "1 0 101000\n1 zero 101000\n"}}, "ERROR: Invalid format for Meteorologic Single File"},
  };
  for (const test_case& c : cases) {
    for (const auto& [name, text] : c.inputs) test_write(name, text);
    test_take_log();
    met_default();
    test_cards(c.cards);
    EXPECT_THROW(met_init(), run_stopped) << c.cards;
    const std::string log = test_take_log();
    EXPECT_NE(log.find(c.message), std::string::npos) << log;
  }
}

TEST_F(test_met_field, coordinates_file_error_names_file_and_line) {
  test_write("w.txt", "1 0 101000\n1 0 101000\n");
  test_write("g.xy", "0 0\nzero 5\n");
  met_default();
  test_cards("WIND_PRESSURE_SINGLE_FILE w.txt\nWIND_TIME_INCREMENT 1 hrs\nWIND_PRESSURE_XY_FILE g.xy\n"
             "WIND_GRID_PARAMETERS 2 1 0 0 0 0\n");
  EXPECT_THROW(met_init(), run_stopped);
  const std::string log = test_take_log();
  EXPECT_NE(log.find("g.xy"), std::string::npos) << log;
  EXPECT_NE(log.find("at line 2"), std::string::npos) << log;
}

// The card's spacings place the points when no coordinates file does: 0 stops at set-up, naming the card.
TEST_F(test_met_field, zero_spacing_without_coordinates_file_stops_at_the_card) {
  test_write("w.txt", "1 0 101000\n1 0 101000\n");
  met_default();
  test_cards("WIND_PRESSURE_SINGLE_FILE w.txt\nWIND_TIME_INCREMENT 1 hrs\nWIND_GRID_PARAMETERS 2 1 0 0 0 1\n");
  EXPECT_THROW(met_init(), run_stopped);
  const std::string log = test_take_log();
  EXPECT_NE(log.find("Wind grid spacing must be above 0"), std::string::npos) << log;
  EXPECT_NE(log.find("Card: WIND_GRID_PARAMETERS  Line 3"), std::string::npos) << log;
}

TEST_F(test_met_field, flow_grid_smoothing) {
  const auto& g = geo_def;
  auto cell = [&](float x, float y) {
    for (int i = 1; i <= g.ncells; ++i)
      if (g.xglob(i) == x && g.yglob(i) == y) return i;
    return 0;
  };
  array1<float> f, c;
  f.allocate(g.ncellsD);
  c.allocate(g.ncellsD);
  c.fill(2.5f);
  const int mid = cell(150.0f, 150.0f), north = cell(150.0f, 250.0f), corner = cell(50.0f, 50.0f);
  f(mid) = 5.0f;
  for (int i = g.ncells + 1; i <= g.ncellsD; ++i) f(i) = 7.0f;  // ghost values never enter
  smooth_flowgrid_vec(f, c, 1);
  EXPECT_FLOAT_EQ(f(mid), 1.0f);
  EXPECT_FLOAT_EQ(f(north), 1.25f);
  EXPECT_FLOAT_EQ(f(corner), 0.0f);
  EXPECT_EQ(f(g.ncellsD), 7.0f);
  for (int i = 1; i <= g.ncells; ++i) EXPECT_FLOAT_EQ(c(i), 2.5f);

  // A dry cell keeps its value and gives none; a wet cell among dry ones keeps its own.
  f.fill(0.0f);
  f(mid) = 5.0f;
  flow_def.iwet(mid) = 0;
  smooth_flowgrid_scal(f, 3);
  EXPECT_EQ(f(mid), 5.0f);
  EXPECT_EQ(f(north), 0.0f);
  f(north) = 4.0f;
  for (int i = 1; i <= g.ncells; ++i)
    if (i != north) flow_def.iwet(i) = 0;
  smooth_flowgrid_scal(f, 2);
  EXPECT_EQ(f(north), 4.0f);
  smooth_flowgrid_scal(f, 0);
  EXPECT_EQ(f(mid), 5.0f);
}

}  // namespace
}  // namespace zefrin
