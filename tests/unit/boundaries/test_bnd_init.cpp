// Forcing-curve readers, the boundary set-up of the driven kinds, the summary and the ".bid" output.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "boundaries/bnd_def.h"
#include "boundaries/bnd_lib.h"
#include "boundaries/boundaries.h"
#include "boundaries/test_bnd_fixture.h"
#include "boundaries/test_bnd_h5.h"
#include "utilities/run_files_def.h"
#include "geospatial/geo_def.h"
#include "main/zefrin_def.h"
#include "utilities/diag_def.h"

namespace zefrin {
namespace {

class test_bnd_init : public test_bnd {
 protected:
  void SetUp() override {
    test_bnd::SetUp();
    zefrin_def_t& z = zefrin_def;
    z.iyr = 2000;
    z.imon = 1;
    z.iday = 1;
  }
};

TEST_F(test_bnd_init, tsd_times_are_hours_after_the_start) {
  int n = 0;
  array1<float> x, y;
  // Reference one day after the start: +24 h.
  bnd_lib::read_snglwsedata(test_file("a.tsd", "WSE m 2 2 \"01/02/2000 00:00:00\"\n0 0.5\n7200 0.7\n"), "", n, x, y);
  ASSERT_EQ(n, 2);
  EXPECT_FLOAT_EQ(x(2), 26.0f);
  EXPECT_FLOAT_EQ(y(2), 0.7f);
  // A reference one minute after the start: a 4-byte day count of the year 2000 could not tell it from
  // the start (its step is 5.6 minutes).
  bnd_lib::read_fluxdata(test_file("b.TSD", "Q m3/s 2 1 \"01/01/2000 00:01:00\"\n0 10\n"), "", n, x, y);
  EXPECT_NEAR(x(1), 1.0f / 60.0f, 1e-6f);
}

TEST_F(test_bnd_init, curve_file_errors) {
  int n = 0;
  array1<float> x, y;
  EXPECT_EQ(test_stop([&] { bnd_lib::read_fluxdata(test_file("q.txt", "1 2\n"), "", n, x, y); }),
            "Unsupported forcing file type:");
  EXPECT_EQ(test_stop([&] {
              bnd_lib::read_fluxdata(test_file("r.tsd", "Q m3/s 2 1 \"01/01/2000 00:00:00\"\n0 10\n"), "", n, x, y, true);
            }),
            "A stage-flux curve cannot be read from a time-series file:");
  const std::string f = (dir_ / "c.h5").string();
  {
    test_h5_file h(f);
    h.floats("NoFlow/Times", {0.0f, 1.0f});
    h.floats("Short/Times", {0.0f, 1.0f});
    h.floats("Short/Flow", {5.0f});
    h.floats("Good/Times", {0.0f, 1.0f});
    h.floats("Good/Flow", {5.0f, 6.0f});
  }
  EXPECT_EQ(test_stop([&] { bnd_lib::read_fluxdata(f, "NoFlow", n, x, y); }), "Dataset not found:");
  EXPECT_EQ(test_stop([&] { bnd_lib::read_fluxdata(f, "Short", n, x, y); }), "Dataset not found:");
  bnd_lib::read_fluxdata(f, "Good", n, x, y);
  EXPECT_EQ(n, 2);
  EXPECT_EQ(y(2), 6.0f);
}

TEST_F(test_bnd_init, per_cell_curves_by_grid_file_id) {
  test_grid(3, 3);
  array1<int> cells;
  cells.allocate(2);
  cells(1) = test_cell(1, 2);
  cells(2) = test_cell(1, 3);
  const std::string f = (dir_ / "m.h5").string();
  {
    test_h5_file h(f);
    h.floats("B/WSE_Times", {0.0f, 1.0f});
    h.floats("B/Times", {0.0f, 1.0f, 2.0f});
    h.floats("B/WSE/WaterLevel_4", {0.1f, 0.2f});
    h.floats("B/WSE/WaterLevel_7", {0.3f, 0.4f});
    h.floats("B/Vel_Times", {0.0f, 1.0f});
    for (const char* side : {"Left", "Right", "Top", "Bottom"})
      for (int id : {4, 7}) {
        const float l = std::string(side) == "Left" ? 0.2f : std::string(side) == "Right" ? 0.4f : 0.1f;
        h.floats(std::string("B/") + side + "/Velocity_" + std::to_string(id), {l, l});
      }
  }
  zefrin_def.input_version = 5.0f;
  int nt = 0;
  array1<float> t;
  array2<float> v, u, w;
  bnd_lib::read_multiwsedata(f, "B", 2, cells, nt, t, v);
  ASSERT_EQ(nt, 2);
  EXPECT_EQ(v(2, 1), 0.2f);
  EXPECT_EQ(v(1, 2), 0.3f);
  bnd_lib::read_multiveldata(f, "B", 2, cells, nt, t, u, w);
  EXPECT_FLOAT_EQ(u(1, 1), 0.3f);
  EXPECT_FLOAT_EQ(w(2, 2), 0.1f);
  // Below version 5 the times are "Times", here of another length than the levels.
  zefrin_def.input_version = 4.9f;
  EXPECT_EQ(test_stop([&] { bnd_lib::read_multiwsedata(f, "B", 2, cells, nt, t, v); }), "Dataset not found:");

  // ".tsd": one column per cell for levels; pairs per cell for velocities, a spare column allowed.
  const std::string three = test_file("w.tsd", "W m 4 1 \"01/01/2000 00:00:00\"\n0 1 2 3\n");
  EXPECT_EQ(test_stop([&] { bnd_lib::read_multiwsedata(three, "", 2, cells, nt, t, v); }),
            "Problem reading multiple wse data");
  const std::string five = test_file("v.tsd", "V m/s 6 1 \"01/01/2000 00:00:00\"\n0 1 2 3 4 5\n");
  bnd_lib::read_multiveldata(five, "", 2, cells, nt, t, u, w);
  EXPECT_EQ(u(1, 2), 3.0f);
  EXPECT_EQ(w(1, 2), 4.0f);

  // The ORVID parts on their own read whatever the extension says; the combined reader takes the levels'
  // times for all three fields.
  const std::string g = (dir_ / "m.dat").string();
  std::filesystem::copy_file(f, g);
  zefrin_def.input_version = 5.0f;
  bnd_lib::read_multiwseh5(g, "B", 2, cells, nt, t, v);
  ASSERT_EQ(nt, 2);
  EXPECT_EQ(v(2, 1), 0.2f);
  bnd_lib::read_multivelh5(g, "B", 2, cells, nt, t, u, w);
  EXPECT_FLOAT_EQ(u(2, 2), 0.3f);
  array3<float> all;
  bnd_lib::read_multiwsevelh5(g, "B", 2, cells, nt, t, all);
  ASSERT_EQ(nt, 2);
  ASSERT_EQ(all.size(3), 3);
  for (int k = 1; k <= 2; ++k)
    for (int n = 1; n <= 2; ++n) {
      EXPECT_EQ(all(n, k, 1), v(n, k));
      EXPECT_FLOAT_EQ(all(n, k, 2), 0.3f);  // Left 0.2 and Right 0.4
      EXPECT_FLOAT_EQ(all(n, k, 3), 0.1f);
    }
  // A cell without its velocity datasets: the first face group names the dataset, the others the reader.
  {
    test_h5_file h(g);
    h.floats("C/WSE_Times", {0.0f});
    for (int id : {4, 7}) h.floats("C/WSE/WaterLevel_" + std::to_string(id), {0.5f});
    for (int id : {4, 7}) h.floats("C/Left/Velocity_" + std::to_string(id), {0.5f});
    for (const char* side : {"Right", "Top", "Bottom"}) h.group(std::string("C/") + side);
    h.group("D/Left");
    h.floats("D/WSE_Times", {0.0f});
    for (int id : {4, 7}) h.floats("D/WSE/WaterLevel_" + std::to_string(id), {0.5f});
  }
  EXPECT_EQ(test_stop([&] { bnd_lib::read_multiwsevelh5(g, "C", 2, cells, nt, t, all); }),
            "Problem reading Multiple WSE-Vel BC");
  EXPECT_EQ(test_stop([&] { bnd_lib::read_multiwsevelh5(g, "D", 2, cells, nt, t, all); }), "Dataset not found:");
}

// Every series a boundary takes, whatever its file, stops at a value that is not a finite number or lies
// beyond what any water takes, naming the series' dataset (per cell by its grid-file id) and the index.
TEST_F(test_bnd_init, series_values_beyond_their_bounds_stop_naming_the_dataset) {
  test_grid(3, 3);
  array1<int> cells;
  cells.allocate(2);
  cells(1) = test_cell(1, 2);
  cells(2) = test_cell(1, 3);
  const std::string f = (dir_ / "s.h5").string();
  {
    test_h5_file h(f);
    h.floats("Level/Times", {0.0f, 1.0f});
    h.floats("Level/WaterLevel", {0.5f, 2.0e5f});
    h.floats("Flow/Times", {0.0f, std::nanf("")});
    h.floats("Flow/Flow", {1.0f, 1.0f});
    h.floats("Vel/Vel_Times", {0.0f, 1.0f});
    for (const char* side : {"Left", "Right", "Top", "Bottom"})
      for (int id : {4, 7})
        h.floats(std::string("Vel/") + side + "/Velocity_" + std::to_string(id),
                 {0.1f, id == 7 && side == std::string("Left") ? -3000.0f : 0.1f});
  }
  zefrin_def.input_version = 5.0f;
  int n = 0;
  array1<float> x, y;
  array2<float> u, v;
  const std::string xys = test_file("q.xys", "XYS 1 2 q\n0.0 10.0\n1.0 -2e9\n");
  const std::string tsd = test_file("w.tsd", "W m 3 2 \"01/01/2000 00:00:00\"\n0 0.1 0.2\n3600 0.1 -999999\n");
  struct row {
    std::function<void()> read;
    std::string error;
  };
  const row rows[] = {
      {[&] { bnd_lib::read_snglwsedata(f, "Level", n, x, y); },
       "Invalid boundary series: WaterLevel at index 2 is beyond +/-100000 m: 200000"},
      {[&] { bnd_lib::read_fluxdata(f, "Flow", n, x, y); }, "Invalid boundary series: Times at index 2 is not a finite number: nan"},
      {[&] { bnd_lib::read_fluxdata(xys, "", n, x, y); },
       "Invalid boundary series: Flow at index 2 is beyond +/-1e+08 m^3/s: -2e+09"},
      {[&] { bnd_lib::read_multiveldata(f, "Vel", 2, cells, n, x, u, v); },
       "Invalid boundary series: Velocity_7 (x) at index 2 is beyond +/-1000 m/s: -1499.95"},
      {[&] { bnd_lib::read_multiwsedata(tsd, "", 2, cells, n, x, u); },
       "Invalid boundary series: WaterLevel_7 at index 2 is beyond +/-100000 m: -999999"},
  };
  for (const row& r : rows) EXPECT_EQ(test_stop(r.read), r.error);
  // The path goes with an ORVID file, not with the text files.
  test_stop(rows[0].read);
  EXPECT_NE(test_read(diag_def.dgfile).find("  File: " + f + "\n  Path: Level\n"), std::string::npos);
}

TEST_F(test_bnd_init, set_up_of_flux_strings) {
  test_grid(5, 5);
  test_file("e.bid", "2\n5\n1 6 11 16 21\n5\n21 22 23 24 25\n");
  test_file("q.xys", "XY 1 2\n0 4\n10 6\n");
  test_cards(
      "BOUNDARY_BEGIN\n CELLSTRING e.bid 1\n FLUX_BEGIN\n  FLUX_VALUE 2\n FLUX_END\nBOUNDARY_END\n"
      "BOUNDARY_BEGIN\n CELLSTRING e.bid 2\n FLUX_BEGIN\n  FLUX_CURVE q.xys\n  FLUX_UNITS ft^3/s\n  ORDER 3\n"
      " FLUX_END\nBOUNDARY_END\n"
      "BOUNDARY_BEGIN\n CELLSTRING e.bid 2\n FLUX_BEGIN\n  FLUX_VALUE 1 m^3/s\n  DIRECTION 45\n FLUX_END\n"
      "BOUNDARY_END\n");
  bnd_init();
  const bnd_def_t& b = bnd_def;
  EXPECT_EQ(b.fluxbnd(1).angle, 0.0f);    // west edge: into the domain along +x
  EXPECT_EQ(b.fluxbnd(1).qconst, 10.0f);  // 2 m^3/s per cell on 5 cells
  EXPECT_EQ(b.fluxbnd(2).angle, 270.0f);  // north edge
  EXPECT_EQ(b.fluxbnd(2).order, 1);       // two points allow no more
  EXPECT_FLOAT_EQ(b.fluxbnd(2).values(2), 6.0f * 0.028316848f);
  EXPECT_EQ(b.fluxbnd(3).angle, 45.0f);
  ASSERT_EQ(b.nbndstr, 3);
  EXPECT_EQ(b.nwall, 20 - 10);
}

// A flux string given without a direction brings its water in along the inward normal of its edge: from the
// side of the face on a Cartesian grid, from the face's normal on a mesh of right triangles (whose centre
// to face-middle vectors lean off the normal by 26.6 degrees on every edge).
TEST_F(test_bnd_init, default_inflow_direction_is_the_inward_normal_of_every_edge) {
  const char* strings[4] = {"west", "south", "east", "north"};
  const float inward[4] = {0.0f, 90.0f, 180.0f, 270.0f};
  auto cards = [](const std::string& kind, const std::string& file) {
    std::string c;
    for (int s = 1; s <= 4; ++s)
      c += "BOUNDARY_BEGIN\n " + kind + " " + file + " " + std::to_string(s) +
           "\n FLUX_BEGIN\n  FLUX_VALUE 1 m^3/s\n FLUX_END\nBOUNDARY_END\n";
    return c;
  };
  test_grid(5, 5);
  test_file("e.bid", "4\n5\n1 6 11 16 21\n5\n1 2 3 4 5\n5\n5 10 15 20 25\n5\n21 22 23 24 25\n");
  test_cards(cards("CELLSTRING", "e.bid"));
  bnd_init();
  for (int s = 1; s <= 4; ++s) EXPECT_EQ(bnd_def.fluxbnd(s).angle, inward[s - 1]) << "Cartesian " << strings[s - 1];

  reset_all_blocks();
  geo_default();
  flow_default();
  bnd_default();
  zefrin_def.flowpath = dir_.string() + "/";
  // Nodes (i, j) of a 2 x 2 square of 10 m squares, id 3 j + i + 1, each square split along a diagonal, the
  // diagonals alternating; node strings along the west, south, east and north edges.
  std::string mesh;
  int e = 0;
  auto node = [](int i, int j) { return 3 * j + i + 1; };
  for (int j = 0; j < 2; ++j)
    for (int i = 0; i < 2; ++i) {
      const int a = node(i, j), b = node(i + 1, j), c = node(i + 1, j + 1), d = node(i, j + 1);
      const int t[2][3] = {{a, b, (i + j) % 2 == 0 ? d : c}, {(i + j) % 2 == 0 ? b : a, c, d}};
      for (const auto& x : t)
        mesh += "E3T " + std::to_string(++e) + " " + std::to_string(x[0]) + " " + std::to_string(x[1]) + " " +
                std::to_string(x[2]) + " 1\n";
    }
  for (int j = 0; j <= 2; ++j)
    for (int i = 0; i <= 2; ++i)
      mesh += "ND " + std::to_string(node(i, j)) + " " + std::to_string(10 * i) + " " + std::to_string(10 * j) + " 1\n";
  mesh += "NS 1 4 -7 1\nNS 1 2 -3 2\nNS 3 6 -9 3\nNS 7 8 -9 4\n";
  test_load_2dm(dir_, mesh);
  test_cards(cards("NODESTRING", "mesh.2dm"));
  bnd_init();
  for (int s = 1; s <= 4; ++s)
    EXPECT_NEAR(bnd_def.fluxbnd(s).angle, inward[s - 1], 1e-4) << "mesh " << strings[s - 1];
  // The summary gives the compass direction of the west edge's inflow: towards the east.
  test_take_log();
  bnd_print();
  EXPECT_NE(test_take_log().find("      Direction:                  90.000 deg\n"), std::string::npos);
}

TEST_F(test_bnd_init, directions_and_gradients_turn_with_the_grid_angle_read_after_the_cards) {
  test_grid(5, 5);
  test_file("e.bid", "1\n5\n1 6 11 16 21\n");
  test_cards(
      "BOUNDARY_BEGIN\n CELLSTRING e.bid 1\n FLUX_BEGIN\n  FLUX_VALUE 1 m^3/s\n  DIRECTION 45\n FLUX_END\n"
      "BOUNDARY_END\n"
      "BOUNDARY_BEGIN\n CELLSTRING e.bid 1\n WSE_BEGIN\n  WSE_CONSTANT 0.3\n  WSE_GRADIENTS 0.001 0\n WSE_END\n"
      "BOUNDARY_END\n"
      "BOUNDARY_BEGIN\n CELLSTRING e.bid 1\n WSE_BEGIN\n  WSE_CONSTITUENTS TIDAL\n  WSE_GRADIENTS 0.001 0\n"
      " WSE_END\n TIDAL_CONSTITUENTS_BEGIN\n  CONSTITUENT M2 0.5 0\n TIDAL_CONSTITUENTS_END\nBOUNDARY_END\n");
  // The grid file, read after the cards, turns the grid by 90 degrees: north-east (compass 45) is then
  // 315 degrees from the grid x axis, and an eastward gradient runs along -y of the grid.
  geo_def.gridangle = 90.0f;
  bnd_init();
  EXPECT_FLOAT_EQ(bnd_def.fluxbnd(1).angle, 315.0f);
  for (float gx : {bnd_def.singlewsebnd(1).dwsedx, bnd_def.tidalbnd(1).dwsedx}) EXPECT_NEAR(gx, 0.0f, 1e-9f);
  EXPECT_FLOAT_EQ(bnd_def.singlewsebnd(1).dwsedy, -0.001f);
  EXPECT_FLOAT_EQ(bnd_def.tidalbnd(1).dwsedy, -0.001f);
  // The string runs along grid y, so the gradient term changes from cell to cell.
  const singlewse_bnd_type& s = bnd_def.singlewsebnd(1);
  const float dy = geo_def.y(s.cells(5)) - geo_def.y(s.cells(1));
  ASSERT_NE(dy, 0.0f);
  EXPECT_FLOAT_EQ(s.dwse(5) - s.dwse(1), -0.001f * dy);
  EXPECT_FLOAT_EQ(bnd_def.tidalbnd(1).dwse(5) - bnd_def.tidalbnd(1).dwse(1), -0.001f * dy);
  // The summary gives the direction and the gradients back as given.
  test_take_log();
  bnd_print();
  const std::string log = test_take_log();
  for (const char* line : {"      Direction:                  45.000 deg\n",
                           "      Water Level Gradients:     0.10E-02  0.00E+00\n"})
    EXPECT_NE(log.find(line), std::string::npos) << line << log;
}

TEST_F(test_bnd_init, set_up_of_water_level_and_cross_shore_strings) {
  test_grid(4, 3);
  // Depth grows along the south edge towards the east.
  for (int i = 1; i <= 4; ++i) geo_def.zb(test_cell(i, 1)) = -static_cast<float>(i);
  test_file("s.bid", "3\n4\n1 2 3 4\n2\n1 5\n3\n4 8 12\n");
  test_file("w.tsd", "W m 4 2 \"01/01/2000 00:00:00\"\n0 1 2 3\n3600 1 2 3\n");
  test_file("v.tsd", "V m/s 7 1 \"01/01/2000 00:00:00\"\n0 1 2 3 4 5 6\n");
  test_cards(
      "CROSS_SHORE_CELLSTRING s.bid 1\n"
      "BOUNDARY_BEGIN\n CELLSTRING s.bid 2\n WSE_BEGIN\n  WSE_CONSTANT 0.3\n  WSE_GRADIENTS 0.001 0\n WSE_END\n"
      "BOUNDARY_END\n"
      "MULTI_HDRIVER_CELLSTRING s.bid 3\n"
      "BOUNDARY_BEGIN\n CELLSTRING s.bid 3\n WSE_BEGIN\n  WSE_DATA w.tsd\n WSE_END\n VEL_BEGIN\n"
      "  VEL_DATA v.tsd\n VEL_END\nBOUNDARY_END\n");
  ASSERT_EQ(bnd_def.nmultiwse, 1);
  bnd_init();
  // The multiple water-level string names the same file and string as the one with velocities: dropped.
  EXPECT_EQ(bnd_def.nmultiwse, 0);
  EXPECT_FLOAT_EQ(bnd_def.multiwsevelbnd(1).vvalues(1, 3), 6.0f);

  const xshore_bnd_type& x = bnd_def.xshorebnd(1);
  ASSERT_EQ(x.ncells, 4);
  EXPECT_EQ(x.cells(1), test_cell(4, 1));  // from the deep end
  EXPECT_EQ(x.wsexs.size(), 4);
  const singlewse_bnd_type& s = bnd_def.singlewsebnd(1);
  EXPECT_FALSE(s.wseadjust);  // two cells
  EXPECT_FALSE(s.wseadj.allocated());
  EXPECT_EQ(s.ntimes, 0);
  EXPECT_FLOAT_EQ(s.dwse(1), 0.0f);  // the middle cell of two is the first
}

TEST_F(test_bnd_init, a_one_cell_cross_shore_string_stops) {
  test_grid(3, 3);
  test_file("s.bid", "1\n1\n2\n");
  test_cards("CROSS_SHORE_CELLSTRING s.bid 1\n");
  EXPECT_EQ(test_stop([] { bnd_init(); }), "Cross-shore string has fewer than two cells");
}

// Summary of kinds 1 and 3 to 6, and the ".bid" file of all open strings read back.
TEST_F(test_bnd_init, summary_and_boundary_id_file) {
  test_grid(4, 3);
  test_file("s.bid", "3\n4\n1 2 3 4\n3\n4 8 12\n3\n3 4 8\n");
  test_file("w.tsd", "W m 4 2 \"01/01/2000 00:00:00\"\n0 1 2 3\n3600 1 2 3\n");
  test_file("w4.tsd", "W m 5 2 \"01/01/2000 00:00:00\"\n0 1 2 3 4\n3600 1 2 3 4\n");
  test_file("v.tsd", "V m/s 7 2 \"01/01/2000 00:00:00\"\n0 1 2 3 4 5 6\n3600 1 2 3 4 5 6\n");
  test_file("one.tsd", "W m 2 3 \"01/01/2000 00:00:00\"\n0 1\n3600 1\n7200 1\n");
  test_cards(
      "VELOCITY_DAMPING 25\n"
      "BOUNDARY_BEGIN\n CELLSTRING s.bid 1\n FLUX_BEGIN\n  FLUX_VALUE 2\n  CONVEYANCE 0.8\n FLUX_END\n"
      "BOUNDARY_END\n"
      "BOUNDARY_BEGIN\n CELLSTRING s.bid 2\n WSE_BEGIN\n  WSE_CURVE one.tsd\n  WSE_OFFSET 0.1\n WSE_END\n"
      "BOUNDARY_END\n"
      "BOUNDARY_BEGIN\n CELLSTRING s.bid 3\n WSE_BEGIN\n  WSE_DATA w4.tsd\n  SMOOTH_WIDTH 3\n WSE_END\n"
      "BOUNDARY_END\n"
      "BOUNDARY_BEGIN\n CELLSTRING s.bid 2\n WSE_BEGIN\n  WSE_CONSTANT 0.5\n WSE_END\nBOUNDARY_END\n"
      "CROSS_SHORE_CELLSTRING s.bid 1\n"
      "MULTI_HVDRIVER_CELLSTRING s.bid 2\n");
  bnd_def.multiwsevelbnd(1).datafile = dir_.string() + "/w.tsd";
  bnd_def.multiwsevelbnd(1).datafilevel = dir_.string() + "/v.tsd";
  bnd_init();
  test_take_log();
  bnd_print();
  const std::string d = dir_.string() + "/";
  const std::string expected =
      "  Boundaries\n"
      "    Open WSE Boundary Velocity Damping:  0.250E+02\n"
      "    Flux Boundary:               1\n"
      "      Cellstring File:          " + d + "s.bid\n"
      "      Cellstring Path:          1\n"
      "      Boundary Cells:            4\n"
      "      Flux Value:                0.200E+01\n"
      "      Flux Input Units:          m^3/s/cell\n"
      "      Direction:                   0.000 deg\n"
      "      Conveyance Coefficient:      0.800\n"
      "    Single Water Level Boundary:  1\n"
      "      Cellstring File:          " + d + "s.bid\n"
      "      Cellstring Path:          2\n"
      "      Boundary Cells:                3\n"
      "      Water Level Data File:    " + d + "one.tsd\n"
      "      Water Level Data Points:      3\n"
      "      Temporal Interp Order:     2\n"
      "      Water Level Offset:       0.100 m\n"
      "      WSE Forcing Correction:   ON\n"
      "    Single Water Level Boundary:  2\n"
      "      Cellstring File:          " + d + "s.bid\n"
      "      Cellstring Path:          2\n"
      "      Boundary Cells:                3\n"
      "      Water Level Value:        0.500 m\n"
      "      Water Level Offset:       0.000 m\n"
      "      WSE Forcing Correction:   ON\n"
      "    Multiple Water Level Boundary:  1\n"
      "      Cellstring File:          " + d + "s.bid\n"
      "      Cellstring Path:          3\n"
      "      Boundary Cells:                4\n"
      "      WSE Data:\n"
      "        File:                   " + d + "w4.tsd\n"
      "        Data Points:                 2\n"
      "        Temporal Smothing:\n"
      "          Iterations:               0\n"
      "          Width:                    0\n"
      "        Spatial Smothing:\n"
      "          Iterations:               0\n"
      "          Width:                    4\n"
      "    Multiple Water Level and Velocity Boundary:  1\n"
      "      Cellstring File:          " + d + "s.bid\n"
      "      Cellstring Path:          2\n"
      "      Boundary Cells:                3\n"
      "      WSE Data:\n"
      "        File:                   " + d + "w.tsd\n"
      "        Path:                   2\n"
      "        Time Steps:                2\n"
      "        Temporal Smothing:\n"
      "          Iterations:            0\n"
      "          Width:                 0\n"
      "        Spatial Smothing:\n"
      "          Iterations:            0\n"
      "          Width:                 0\n"
      "      Velocity Data:\n"
      "        File:                   " + d + "v.tsd\n"
      "        Path:                   2\n"
      "        Time Steps:                2\n"
      "        Temporal Smothing:\n"
      "          Iterations:            0\n"
      "          Width:                 0\n"
      "        Spatial Smothing:\n"
      "          Iterations:            0\n"
      "          Width:                 0\n"
      "    Cross-shore Boundary:        1\n"
      "      Cellstring File:          " + d + "s.bid\n"
      "      Cellstring Path:          1\n"
      "      Boundary Cells:                4\n";
  EXPECT_EQ(test_take_log(), expected);

  // Every open string in kind order; the corner cell 4 of the L-shaped string stands once.
  const std::string out = (dir_ / "run").string();
  bnd_print(true, out);
  const std::string head = " 6    !# of cellstrings\n 4    !# of cells in this cellstring\n 1      \n";
  EXPECT_EQ(test_read(out + ".bid").substr(0, head.size()), head);
  run_files_def.outputs.clear();  // read back as a later run reads it
  const std::vector<std::vector<int>> want = {{1, 2, 3, 4}, {4, 8, 12}, {4, 8, 12},
                                              {3, 4, 8},    {4, 8, 12}, {1, 2, 3, 4}};
  for (int s = 1; s <= 6; ++s) {
    int n = 0;
    array1<int> ids;
    bnd_lib::bnd_read_str_bid(out + ".bid", s, n, ids);
    EXPECT_EQ(std::vector<int>(ids.begin(), ids.end()), want[static_cast<std::size_t>(s - 1)]);
  }
  // Never over an input boundary-ID file.
  const std::string before = test_read(d + "s.bid");
  bnd_print(true, d + "s");
  EXPECT_EQ(test_read(d + "s.bid"), before);
  EXPECT_NE(test_take_log().find("WARNING: Boundary-ID file not written:"), std::string::npos);
}

}  // namespace
}  // namespace zefrin
