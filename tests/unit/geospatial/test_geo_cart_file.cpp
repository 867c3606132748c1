// The ASCII Cartesian grid file: reading, the errors of a damaged file, and the written copy read back.
#include "test_geo_fixture.h"
#include "test_fixture.h"

namespace zefrin {
namespace {

using test_geo_cart_file = test_geo;

// What a grid holds after its geometry is built, for comparing two grids.
struct test_grid_state {
  // ncellsD counts the active cells plus the ghost cells beyond them, so it is at least ncells,
  // while ni and nj are the full column and row counts.
  int ncells = 0, ncellsD = 0, ni = 0, nj = 0;
  float gridangle = 0, xorigin = 0, yorigin = 0;
  // Zero-based copies of one-based arrays: element m - 1 belongs to cell m, with the ghosts after
  // the active cells.
  std::vector<float> x, y, dx, dy, zb;
  // cell2cell is flattened four slots to a cell, so the neighbour of cell m across slot k sits at
  // 4 * (m - 1) + k - 1. full2active has one entry per grid-file cell, inactive ones included.
  std::vector<int> cell2cell, full2active;

  // Copies values out of the global record rather than keeping a reference, because
  // test_round_trip() resets that record between the two snapshots. Call it only once the geometry
  // is built.
  static test_grid_state take() {
    const geo_def_t& g = geo_def;
    test_grid_state s;
    s.ncells = g.ncells;
    s.ncellsD = g.ncellsD;
    s.ni = g.ni;
    s.nj = g.nj;
    s.gridangle = g.gridangle;
    s.xorigin = g.xorigin;
    s.yorigin = g.yorigin;
    // Running to ncellsD rather than ncells brings the ghosts into the comparison, so a change in
    // their numbering or placing shows up too.
    for (int m = 1; m <= g.ncellsD; ++m) {
      s.x.push_back(g.x(m));
      s.y.push_back(g.y(m));
      s.dx.push_back(g.dx(m));
      s.dy.push_back(g.dy(m));
      s.zb.push_back(g.zb(m));
      for (int k = 1; k <= 4; ++k) s.cell2cell.push_back(g.cell2cell(k, m));
    }
    for (int k = 1; k <= g.ncellsfull; ++k) s.full2active.push_back(g.full2active(k));
    return s;
  }
  // Counts and links must match exactly; the floats get the few-ulp tolerance of EXPECT_FLOAT_EQ,
  // having passed through text.
  void expect_same(const test_grid_state& o) const {
    EXPECT_EQ(ncells, o.ncells);
    EXPECT_EQ(ncellsD, o.ncellsD);
    EXPECT_EQ(ni, o.ni);
    EXPECT_EQ(nj, o.nj);
    EXPECT_FLOAT_EQ(gridangle, o.gridangle);
    EXPECT_FLOAT_EQ(xorigin, o.xorigin);
    EXPECT_FLOAT_EQ(yorigin, o.yorigin);
    EXPECT_EQ(cell2cell, o.cell2cell);
    EXPECT_EQ(full2active, o.full2active);
    // A fatal check, as the loop below indexes both grids with this one's size. Checking x alone
    // is enough because take() fills x, y, dx, dy and zb together.
    ASSERT_EQ(x.size(), o.x.size());
    for (std::size_t m = 0; m < x.size(); ++m) {
      EXPECT_FLOAT_EQ(x[m], o.x[m]) << "cell " << m + 1;
      EXPECT_FLOAT_EQ(y[m], o.y[m]) << "cell " << m + 1;
      EXPECT_FLOAT_EQ(dx[m], o.dx[m]) << "cell " << m + 1;
      EXPECT_FLOAT_EQ(dy[m], o.dy[m]) << "cell " << m + 1;
      EXPECT_FLOAT_EQ(zb[m], o.zb[m]) << "cell " << m + 1;
    }
  }
};

// Writes the current grid, reads the file back into a fresh record and returns the file's text.
std::string test_round_trip(const std::string& prefix) {
  // The file must be written before the reset, which discards the grid it is made from. The name
  // set in grdfile afterwards has to repeat the "_grid.cart" ending that the writer adds to the
  // prefix, and the geometry is rebuilt because the snapshots compare a finished grid.
  grid_cart_write_ascii(prefix);
  reset_all_blocks();
  geo_default();
  geo_def.grdfile = prefix + "_grid.cart";
  read_grid_cart();
  geo_init_cart();
  return test_read(geo_def.grdfile);
}

TEST_F(test_geo_cart_file, written_grid_reads_back_the_same) {
  struct test_case {
    std::vector<float> wx, wy;
    std::vector<std::string> map;
    const char* type;
  };
  // Map rows run from the top, so in the first case ".#.." is j = 2 and "...#" is j = 1. That
  // makes (2, 2) and (4, 1) inactive, grid-file cells 6 and 4, leaving 10 of 12 active. The second
  // case shows that an inactive cell does not prevent a REGULAR grid when all widths agree.
  const test_case cases[] = {
      {{10, 12.5, 15, 20}, {5, 5, 7.5}, {"....", ".#..", "...#"}, "GRID_TYPE                RECTILINEAR"},
      {{25, 25, 25}, {25, 25}, {"...", "#.."}, "GRID_TYPE                REGULAR"},
      // Active cells all 10 m, but the inactive column between them is wider: not one resolution.
      {{10, 30, 10}, {10, 10}, {".#.", ".#."}, "GRID_TYPE                RECTILINEAR"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    // SetUp runs once per test, not once per case, so each pass clears what the previous round
    // trip left in the globals.
    reset_all_blocks();
    geo_default();
    // Angle and origin go in before test_cart_grid(), which copies them from geo_def into its
    // file. The origin 412345 has six significant digits, one more than the four-decimal form in
    // written_file_layout can hold, so the comparison would catch a writer that rounded to that
    // form.
    geo_def.gridangle = 330.0f;
    geo_def.xorigin = 412345.0f;
    geo_def.yorigin = -2500.0f;
    test_cart_grid(c.wx, c.wy, c.map);
    const test_grid_state before = test_grid_state::take();
    const std::string text = test_round_trip(test_path("copy"));
    // Only the first line is compared here; the full layout is the subject of the next test.
    EXPECT_EQ(text.substr(0, text.find('\n')), c.type);
    test_grid_state::take().expect_same(before);
  }
}

TEST_F(test_geo_cart_file, written_file_layout) {
  // The record holds 360 minus the card's angle, so 330 must come out as GRID_ANGLE 30.
  geo_def.gridangle = 330.0f;
  geo_def.xorigin = 100.0f;
  // The fixture gives grid-file cell k the depth 1 + k / 10, so cells 2 and 3 are written as 1.2
  // and 1.3. Cell 1 is inactive and gets -999 in place of its 1.1, along with activity 0.
  test_cart_grid({10, 20, 20}, {5}, {"#.."});
  grid_cart_write_ascii(test_path("bay"));
  EXPECT_EQ(test_read(test_path("bay_grid.cart")),
            "GRID_TYPE                RECTILINEAR\n"
            "GRID_VERSION              1.0\n"
            "GRID_MODIFICATION_NUMBER       0\n"
            "GRID_ANGLE              3.0000E+01 'deg'\n"
            "GRID_ORIGIN_X           1.0000E+02 'm'\n"
            "GRID_ORIGIN_Y           0.0000E+00 'm'\n"
            "GRID_NUMBER_CELLS_X       3\n"
            "GRID_NUMBER_CELLS_Y       1\n"
            "GRID_RESOLUTION_X_BEGIN\n"
            "   1.0000E+01\n"
            "   2.0000E+01\n"
            "   2.0000E+01\n"
            "GRID_RESOLUTION_X_END\n"
            "GRID_RESOLUTION_Y_BEGIN\n"
            "   5.0000E+00\n"
            "GRID_RESOLUTION_Y_END\n"
            "GRID_DEPTHS_BEGIN\n"
            "  -9.9900E+02\n"
            "   1.2000E+00\n"
            "   1.3000E+00\n"
            "GRID_DEPTHS_END\n"
            "GRID_ACTIVITY_BEGIN\n"
            "    0\n"
            "    1\n"
            "    1\n"
            "GRID_ACTIVITY_END\n");
  // Meshes and telescoping grids have no ASCII Cartesian form.
  geo_def.igridtype = gridtype_tel;
  // The arrays still hold the Cartesian grid, so the grid type alone must hold the writer back. A
  // new prefix is needed because bay_grid.cart already exists.
  grid_cart_write_ascii(test_path("tel"));
  EXPECT_FALSE(std::filesystem::exists(test_path("tel_grid.cart")));
}

TEST_F(test_geo_cart_file, reads_free_format_blocks) {
  // Edges given directly, depths over several lines with a repeat count, no activity block: depth -999
  // marks the inactive cells. Comments, blank lines and GRID_VERSION are passed over.
  geo_def.grdfile = test_write("bay.cart",
                               "! test grid\n"
                               "GRID_VERSION 1.0\n"
                               "\n"
                               "GRID_ANGLE 10\n"
                               "GRID_ORIGIN_X 3.5 km\n"
                               "GRID_NUMBER_CELLS_X 3\n"
                               "GRID_NUMBER_CELLS_Y 2\n"
                               "GRID_COORDS_I_BEGIN\n10 20, 40\nGRID_COORDS_I_END\n"
                               "GRID_COORDSJ_BEGIN\n5\n15\nEND\n"
                               "GRID_DEPTHS_BEGIN\n2*1.5 -999\n\n3*2.0\nGRID_DEPTHS_END\n");
  // No geometry call follows: the centres, widths and bed levels checked below are set by the
  // reader itself.
  read_grid_cart();
  const geo_def_t& g = geo_def;
  EXPECT_FLOAT_EQ(g.gridangle, 350.0f);
  EXPECT_FLOAT_EQ(g.xorigin, 3500.0f);
  EXPECT_EQ(g.ncellsfull, 6);
  // The depths expand to 1.5, 1.5, -999, 2, 2, 2 over the 3 by 2 cells, so only grid-file cell 3
  // drops out.
  EXPECT_EQ(g.ncells, 5);
  EXPECT_EQ(g.full2active(3), 0);
  // Edges 10, 20, 40 give widths 10, 10, 20.
  EXPECT_FLOAT_EQ(g.dx(2), 10.0f);
  // Active ids skip the inactive cell, so active cell 3 is grid-file cell 4. Its row lies between
  // the edges 5 and 15, hence centre 10 and width 10.
  EXPECT_FLOAT_EQ(g.x(3), 5.0f);  // cell (1, 2)
  EXPECT_FLOAT_EQ(g.y(3), 10.0f);
  EXPECT_FLOAT_EQ(g.dy(3), 10.0f);
  // Bed level is minus the depth: active cell 5 is grid-file cell 6, with depth 2.
  EXPECT_FLOAT_EQ(g.zb(5), -2.0f);
}

TEST_F(test_geo_cart_file, damaged_files_stop_the_run) {
  const std::string head =
      "GRID_NUMBER_CELLS_X 2\nGRID_NUMBER_CELLS_Y 1\nGRID_RESOLUTION_X 10 m\nGRID_RESOLUTION_Y 10 m\n";
  struct test_case {
    std::string text;
    std::string expect;  // "@" stands for the file's name
  };
  const test_case cases[] = {
      {head + "GRID_DEPTHS_BEGIN\n1.0 abc\nGRID_DEPTHS_END\n",
       "Problem reading water depths\n  in file: @\n   at line 6\n  Not a valid number: abc\n"},
      {head + "GRID_DEPTHS_BEGIN\n1.0\nGRID_DEPTHS_END\n",
       "Problem reading water depths\n  in file: @\n   at line 7\n  Not a valid number: GRID_DEPTHS_END\n"},
      {head + "GRID_DEPTHS_BEGIN\n1.0 2.0 3.0\nGRID_DEPTHS_END\n",
       "Problem reading water depths\n  in file: @\n   at line 6\n  More values than the 2 cells of the block\n"},
      {head + "GRID_DEPTHS_BEGIN\n1.0\n2.0\n3.0\nGRID_DEPTHS_END\n",
       "Problem reading water depths\n  in file: @\n   at line 8\n"
       "  Expected the end of the block after 2 values\n"},
      {head + "GRID_DEPTHS_BEGIN\n1.0,,2.0\nGRID_DEPTHS_END\n",
       "Problem reading water depths\n  in file: @\n   at line 6\n  A value is missing\n"},
      {head + "GRID_DEPTHS_BEGIN\n1.0 / 2.0\nGRID_DEPTHS_END\n",
       "Problem reading water depths\n  in file: @\n   at line 6\n  A value is missing\n"},
      {head + "GRID_DEPTHS_BEGIN\n1.0 2.0\n",
       "Problem reading water depths\n  in file: @\n   at the end of the file\n"},
      {head + "GRID_DEPTHS_BEGIN\n1 2\nGRID_DEPTHS_END\nGRID_ACTIVITY_BEGIN\n1 0.5\nGRID_ACTIVITY_END\n",
       "Problem reading cell activity\n  in file: @\n   at line 9\n  Not a valid number: 0.5\n"},
      {"GRID_DEPTHS_BEGIN\n1 2\nGRID_DEPTHS_END\n",
       "Problem reading water depths\n  in file: @\n   at line 1\n"
       "  GRID_NUMBER_CELLS_X and GRID_NUMBER_CELLS_Y must come before the blocks\n"},
      {"GRID_NUMBER_CELLS_X 2\nGRID_RESOLUTION_X_BEGIN\n10\n-5\nGRID_RESOLUTION_X_END\n",
       "Problem reading grid resolution in x-direction\n  in file: @\n   at line 4\n  Cell widths must be positive finite numbers\n"},
      {"GRID_NUMBER_CELLS_X 2\nGRID_RESOLUTION_X_BEGIN\ninf\n5\nGRID_RESOLUTION_X_END\n",
       "Problem reading grid resolution in x-direction\n  in file: @\n   at line 3\n  Cell widths must be positive finite numbers\n"},
      {"GRID_NUMBER_CELLS_X 1\nGRID_NUMBER_CELLS_Y 2\nGRID_DEPTHS_BEGIN\n1 2e5\nGRID_DEPTHS_END\n",
       "Problem reading water depths\n  in file: @\n   at line 4\n  Depths must lie within 100000 m: 2e5\n"},
      {"GRID_NUMBER_CELLS_Y 2\nGRID_RESOLUTION_Y_BEGIN\n10\nten\nGRID_RESOLUTION_Y_END\n",
       "Problem reading grid resolution in y-direction\n  in file: @\n   at line 4\n"
       "  A cell width is missing or not a number\n"},
      {"GRID_NUMBER_CELLS_X 2\nGRID_COORDSI_BEGIN\n10 5\nGRID_COORDSI_END\n",
       "Problem reading grid resolution in x-direction\n  in file: @\n   at line 3\n"
       "  Cell edges must increase from the grid origin\n"},
      {head + "GRID_NUMBER_CELLS_X 3\n",
       "Problem reading grid file card: GRID_NUMBER_CELLS_X\n  in file: @\n   at line 5\n"
       "  The number of cells changed after the blocks that use it\n"},
      {"GRID_NUMBER_CELLS_X 0\n",
       "Problem reading grid file card: GRID_NUMBER_CELLS_X\n  in file: @\n   at line 1\n"
       "  The number of cells must be at least 1\n"},
      {"GRID_ANGLE east\n", "Problem reading grid file card: GRID_ANGLE\n  in file: @\n   at line 1\n"},
      {"GRID_MODIFICATION_NUMBER\n",
       "Problem reading grid file card: GRID_MODIFICATION_NUMBER\n  in file: @\n   at line 1\n"},
      {head, "Grid file:\n@\n  has no depths (GRID_DEPTHS_BEGIN).\n"},
      {"GRID_NUMBER_CELLS_X 2\nGRID_NUMBER_CELLS_Y 1\nGRID_RESOLUTION_X 10 m\n",
       "Grid file:\n@\n  has no row widths (GRID_RESOLUTION_Y).\n"},
      {"GRID_TYPE REGULAR\n", "Grid file:\n@\n  has no cell counts (GRID_NUMBER_CELLS_X and GRID_NUMBER_CELLS_Y).\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    test_reset_keeping_log();
    geo_default();
    // Both paths are set after the reset and geo_default(), so neither call can replace them.
    diag_def.dgfile = test_path("ZEFRIN_DIAG.txt");
    geo_def.grdfile = test_write("bad.cart", c.text);
    std::string expect = "\nERROR: " + c.expect;
    // Relies on a path without '@': each replacement would otherwise bring in a new one and the
    // search would never run out.
    for (std::size_t p; (p = expect.find('@')) != std::string::npos;) expect.replace(p, 1, geo_def.grdfile);
    // The whole message is compared, so a change to its wording, line breaks or indentation in the
    // reader needs the same change in the table.
    EXPECT_EQ(test_error_of([] { read_grid_cart(); }), expect);
  }
}

TEST_F(test_geo_cart_file, missing_file_stops_the_run) {
  geo_def.grdfile = test_path("none.cart");
  EXPECT_EQ(test_error_of([] { read_grid_cart(); }), "\nERROR: Grid file:\n" + geo_def.grdfile + "\n  not found.\n");
}

TEST_F(test_geo_cart_file, grid_read_through_the_reader_choice) {
  geo_def.grdfile = test_write("two.cart",
                               "GRID_NUMBER_CELLS_X 2\nGRID_NUMBER_CELLS_Y 1\nGRID_RESOLUTION_X 10 m\n"
                               "GRID_RESOLUTION_Y 5 m\nGRID_DEPTHS_BEGIN\n1 2\nGRID_DEPTHS_END\n");
  // Goes through the general entry points instead of read_grid_cart() and geo_init_cart(), so it
  // covers the choice of reader as well.
  geo_read_grid();
  geo_init();
  EXPECT_EQ(geo_def.ncells, 2);
  // Two cells side by side have 2 + 2 + 1 + 1 = 6 outer sides, each with a ghost: 2 + 6 = 8.
  EXPECT_EQ(geo_def.ncellsD, 8);
  // Slot 1 is the north face, whose length is the column width 10, not the row width 5.
  EXPECT_FLOAT_EQ(geo_def.ds(1, 1), 10.0f);
}

}  // namespace
}  // namespace zefrin
