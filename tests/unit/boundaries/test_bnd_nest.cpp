// Nesting: parent sub-blocks and their registration, the parent's control file and grids, the parent's
// window of stored steps, the nested strings' interpolation in space and time with gap filling, the
// velocity checks and turn, and the echo files read back with the project's reader.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "boundaries/bnd_def.h"
#include "boundaries/bnd_nest.h"
#include "boundaries/boundaries.h"
#include "boundaries/test_bnd_fixture.h"
#include "boundaries/test_bnd_h5.h"
#include "flow/flow_def.h"
#include "geospatial/geo_def.h"
#include "input/in_lib.h"
#include "main/zefrin_def.h"
#include "orvid.h"
#include "utilities/run_files_def.h"
#include "utilities/time_lib.h"

namespace zefrin {
namespace {

// Fixture for card reading, parent files, stepping and interpolation. It never runs the set-up of
// nested strings: its helpers either build card text for test_cards or fill a parsim_type and its
// tables by hand, so that par_wse_eval, par_vel_eval and the nest_lib routines can be called
// directly, with sizes each test chooses.
class test_bnd_nest : public test_bnd {
 protected:
  void SetUp() override {
    test_bnd::SetUp();
    // The grid files are empty because the card tests need them to exist, not to be readable.
    // Lagoon.zfcards has content since a block that gives just a control file must find its grid
    // through it.
    test_file("bnd.bid", "1\n2\n1 2\n");
    test_file("Lagoon.zfcards", "GRID_FILE Lagoon_grid.h5\n");
    test_file("Lagoon_grid.h5", "");
    test_file("Other_grid.h5", "");
    test_file("Lagoon_grid.zfcards", "");
    test_file("Other_grid.zfcards", "");
  }
  // The id is the string's number within bnd.bid. That file holds a single string, yet ids 2, 3
  // and 12 are used: the tests that do so read the cards and stop there, without loading the
  // strings.
  static std::string test_block(const std::string& body, int id = 1) {
    return "BOUNDARY_BEGIN\n  CELLSTRING bnd.bid " + std::to_string(id) + "\n" + body + "BOUNDARY_END\n";
  }
  static std::string test_parent(const std::string& lines) { return "  PARENT_BEGIN\n" + lines + "  PARENT_END\n"; }
  // Returns a plain character pointer, so a caller must wrap the first piece in std::string before
  // joining pieces with +.
  static const char* wse_nest() { return "  WSE_BEGIN\n    WSE_NEST\n  WSE_END\n"; }
  // The ORDER here belongs to the string's own velocity interpolation in time; the ORDER inside a
  // PARENT block is that of the parent's window.
  static const char* vel_nest() { return "  VEL_BEGIN\n    VEL_NEST\n    ORDER 3\n  VEL_END\n"; }

  // An ORVID solution file with a scalar and a vector dataset of n values at the given times (hours):
  // step k holds the value k + i / 100 at point i (velocity: that and its negative).
  std::string test_solution(const std::string& name, int n, const std::vector<double>& times) {
    // The step number in the values counts from 1 while the times usually start at 0: with times
    // 0, 1, 2 the third point at hour 1 holds 2 + 0.03 = 2.03. A wrong step or a wrong point
    // therefore shows in the value itself.
    const std::string file = (dir_ / name).string();
    orvid::ov_err_t err = 0;
    hid_t fid = -1, ds = -1;
    orvid::ov_create_file(file, true, fid, err);
    orvid::ov_create_scalar_dataset(fid, "Simulation/Water_Elevation", "m", "hours", 0, ds, err);
    for (std::size_t k = 0; k < times.size(); ++k) {
      std::vector<float> v(static_cast<std::size_t>(n));
      for (int i = 0; i < n; ++i) v[static_cast<std::size_t>(i)] = static_cast<float>(k + 1) + 0.01f * static_cast<float>(i + 1);
      orvid::ov_write_scalar_timestep(ds, times[k], n, v, err);
    }
    orvid::ov_close_group(ds, err);
    orvid::ov_create_vector_dataset(fid, "Simulation/Current_Velocity", "m/s", "hours", 0, ds, err);
    for (std::size_t k = 0; k < times.size(); ++k) {
      std::vector<float> v(2 * static_cast<std::size_t>(n));
      for (int i = 0; i < n; ++i) {
        // The two components are interleaved, u then v for each point, which is why the array is
        // twice as long and the write call below is given 2 as its component count.
        v[2 * static_cast<std::size_t>(i)] = static_cast<float>(k + 1) + 0.01f * static_cast<float>(i + 1);
        v[2 * static_cast<std::size_t>(i) + 1] = -v[2 * static_cast<std::size_t>(i)];
      }
      orvid::ov_write_vector_timestep(ds, times[k], n, 2, v, err);
    }
    orvid::ov_close_group(ds, err);
    orvid::ov_close_file(fid, err);
    // EXPECT and not ASSERT, because a gtest ASSERT returns without a value and so cannot stand in
    // a function that returns the file name.
    EXPECT_GE(err, 0);
    return file;
  }

  // A parent record of n points stepping the solution file with the given orders.
  static parsim_type test_parsim(const std::string& file, int n, int order, int ordervel) {
    // Fills by hand what the cards and the set-up would otherwise provide. The file is not opened
    // here; the first par_wse_eval or par_vel_eval call does the reading.
    parsim_type p;
    p.partype = 1;
    p.pwsefile = p.pvelfile = file;
    p.pwsepath = "Simulation/Water_Elevation";
    p.pvelpath = "Simulation/Current_Velocity";
    p.ncellspar = n;
    p.tscale = 1.0f;
    p.toffset = 0.0f;
    p.order = order;
    p.ordervel = ordervel;
    p.parvel = true;
    // A window of order n holds n + 1 steps, one column per step, so order 3 needs four. Levels
    // and velocities have separate windows because their orders may differ.
    p.times.allocate(order + 1);
    p.wsepar.allocate(n, order + 1);
    p.timesvel.allocate(ordervel + 1);
    p.upar.allocate(n, ordervel + 1);
    p.vpar.allocate(n, ordervel + 1);
    return p;
  }

  // Interpolation tables of a string of ncells cells, each taking parent point i with weight 1.
  static void test_identity(int ncells, array2<int>& idx, array2<float>& wgt) {
    // Row 1 of idx is the number of parent points a cell uses, and rows 2 to 5 are their numbers.
    // The weight of the point in idx(k + 1, i) is wgt(k, i), hence four rows of weights against
    // five of indices.
    idx.allocate(5, ncells);
    wgt.allocate(4, ncells);
    for (int i = 1; i <= ncells; ++i) {
      idx(1, i) = 1;
      idx(2, i) = i;
      wgt(1, i) = 1.0f;
    }
  }
};

// ---- Parent sub-blocks and registration ------------------------------------------------------------------

TEST_F(test_bnd_nest, blocks_naming_one_grid_share_a_parent_whose_orders_grow) {
  // Three blocks, two parents: the first names the grid directly and the second names a control
  // file whose GRID_FILE is that same grid, so both must end at parent 1. The third names another
  // grid and gets parent 2.
  test_cards(test_block(std::string(wse_nest()) + test_parent("    GRID_FILE Lagoon_grid.h5\n    ORDER 1\n")) +
             test_block(std::string(wse_nest()) + vel_nest() +
                            test_parent("    CONTROL_FILE Lagoon.zfcards\n    SOL_FILE Lagoon_sol.h5\n"
                                        "    ORDER 5\n    RELATIVE_START_TIME 12\n"),
                        2) +
             test_block(std::string(wse_nest()) + test_parent("    GRID_FILE Other_grid.h5\n"), 3));
  const bnd_def_t& b = bnd_def;
  // The counts are asserted first because the lines below index into these lists.
  ASSERT_EQ(b.nparsim, 2);
  ASSERT_EQ(b.nnestwse, 2);
  ASSERT_EQ(b.nnestwsevel, 1);
  const parsim_type& p = b.parsim(1);
  EXPECT_EQ(b.nestwsebnd(1).iparsim, 1);
  EXPECT_EQ(b.nestwsevelbnd(1).iparsim, 1);
  EXPECT_EQ(b.nestwsebnd(2).iparsim, 2);
  // The grid file named only by the control file is derived from it; the first block's control file
  // from its grid file.
  EXPECT_EQ(p.pgridfile, dir_.string() + "/Lagoon_grid.h5");
  EXPECT_EQ(p.pctlfile, dir_.string() + "/Lagoon.zfcards");
  // The shared parent takes the larger of the orders asked for, held to 3: ORDER 1 from the first
  // block and ORDER 5 from the second give 3.
  EXPECT_EQ(p.order, 3);
  EXPECT_EQ(p.ordervel, 3);
  // The velocity flag comes from the second block, as the first nests levels alone. A flag
  // overwritten by the last block, or kept from the first one, would be wrong for a shared parent.
  EXPECT_TRUE(p.parvel);
  EXPECT_FALSE(b.parsim(2).parvel);
  // Lagoon_sol.h5 is not created in SetUp, so reading the cards has to accept the name without
  // looking for the file.
  EXPECT_EQ(p.pvelfile, dir_.string() + "/Lagoon_sol.h5");
  EXPECT_FLOAT_EQ(p.toffset, 12.0f);
  EXPECT_DOUBLE_EQ(p.startrel, 12.0);
  EXPECT_EQ(b.nestwsevelbnd(1).order, 3);
  EXPECT_EQ(b.nestwsevelbnd(1).ordervel, 3);
  // A block without a parent start leaves it for the set-up.
  EXPECT_EQ(b.parsim(2).toffset, -999.0f);
  // The value -999 marks a start that was not given. It must stay distinguishable from 0, which is
  // a real offset.
  EXPECT_EQ(b.parsim(2).startday, -999.0f);
}

TEST_F(test_bnd_nest, default_echo_files_carry_the_whole_id_in_the_control_folder) {
  // An id of two digits catches a name built from one digit. The "bnd" in the expected names is
  // fixed text and does not come from bnd.bid: a string of west.bid gives Nest_bnd_wse1.tsd in the
  // summary test further down.
  test_cards(test_block("  WSE_BEGIN\n    WSE_NEST\n    WSE_OUTPUT ON\n  WSE_END\n"
                        "  VEL_BEGIN\n    VEL_NEST\n    VEL_OUTPUT ON\n  VEL_END\n" +
                            test_parent("    GRID_FILE Lagoon_grid.h5\n"),
                        12));
  ASSERT_EQ(bnd_def.nnestwsevel, 1);
  EXPECT_EQ(bnd_def.nestwsevelbnd(1).wseoutfile, dir_.string() + "/Nest_bnd_wse12.tsd");
  EXPECT_EQ(bnd_def.nestwsevelbnd(1).veloutfile, dir_.string() + "/Nest_bnd_vel12.tsd");
}

TEST_F(test_bnd_nest, block_errors) {
  struct row {
    std::string text, first;
  };
  // The first row shows that order matters: the PARENT block must follow the nested WSE or VEL
  // block. The second pairs a parent with a constant level. In the fifth, Lagoon.txt does not
  // exist either, but the complaint is about its name, so the extension is checked before the file
  // is looked for.
  const std::vector<row> rows = {
      {test_block(test_parent("    GRID_FILE Lagoon_grid.h5\n") + wse_nest()), "Found conflicing boundary specifications"},
      {test_block("  WSE_BEGIN\n    WSE_CONSTANT 1\n  WSE_END\n" + test_parent("    GRID_FILE Lagoon_grid.h5\n")),
       "Found conflicing boundary specifications"},
      {test_block(wse_nest()), "Nested boundary without a parent simulation"},
      {test_block(std::string(wse_nest()) + test_parent("    GRID_FILE Missing_grid.h5\n")),
       "Could not find Parent Grid File:"},
      {test_block(std::string(wse_nest()) + test_parent("    CONTROL_FILE Lagoon.txt\n")),
       "Invalid Parent Control File Name:"},
      {test_block(std::string(wse_nest()) + test_parent("    ORDER 2\n")),
       "Must specify at the parent grid or control file"},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.text);
    // Each row stops partway through its cards, so the boundary lists are reset before the next
    // one; otherwise strings and parents left by one row could change the error of another.
    bnd_default();
    EXPECT_EQ(test_stop([&] { test_cards(r.text); }), r.first);
  }
}

// ---- Parent control file --------------------------------------------------------------------------------

TEST_F(test_bnd_nest, parent_control_file_cards) {
  test_file("run_wse.h5", "");
  test_file("run_sol.h5", "");
  parsim_type p;
  // The angle is stored as 360 - 30 = 330, and 1 km becomes 1000 m. The date 20045 is day 45 of
  // year 20, which is 31 days of January plus 14, so 14 February 2020; hour 6 adds 0.25 day.
  p.pctlfile = test_file("run.zfcards",
                         "GRID_FILE grid.h5\nGRID_CELL_TYPES Grid/CellTypes\nGRID_ANGLE 30\nGRID_ORIGIN_X 1 km\n"
                         "STARTING_JDATE 20045\nSTARTING_JDATE_HOUR 6\nEND_PARAMETERS\nSIMULATION_LABEL Bay\n");
  double jd = 0.0;
  bool found = false;
  nest_lib::read_parent_zfcards(p, jd, found);
  EXPECT_FLOAT_EQ(p.parangle, 330.0f);
  EXPECT_FLOAT_EQ(p.parx0, 1000.0f);
  EXPECT_EQ(p.pgridfile, dir_.string() + "/grid.h5");
  EXPECT_EQ(p.pgridpath, "Grid/CellTypes");
  EXPECT_FALSE(p.partel);
  ASSERT_TRUE(found);
  EXPECT_DOUBLE_EQ(jd, time_lib::julday(2020, 2, 14) + 0.25);
  // Solution files by default: _wse.h5 where it exists, else _sol.h5; the label (read after
  // END_PARAMETERS too) names the paths.
  EXPECT_EQ(p.pwsefile, dir_.string() + "/run_wse.h5");
  EXPECT_EQ(p.pvelfile, dir_.string() + "/run_sol.h5");
  EXPECT_EQ(p.pwsepath, "Bay/Water_Elevation");
  EXPECT_EQ(p.pvelpath, "Bay/Current_Velocity");

  parsim_type q;
  // Here the two-digit year 21 means 1921, while 20 in the file above means 2020, so the century
  // changes between these two values. The absolute path of the grid is kept as it stands instead
  // of being put behind the control file's folder.
  q.pctlfile = test_file("old.zfcards", "STARTING_JDATE 21001\nTELESCOPING /elsewhere/bay.tel\n");
  test_file("old_wse.h5", "");
  EXPECT_EQ(test_stop([&] { nest_lib::read_parent_zfcards(q, jd, found); }),
            "Could not find parent velocity solution file:");
  // The record can be checked after the stop because the cards are stored in it before the
  // solution files are searched for. The level file exists here, so the search fails at the
  // velocities.
  EXPECT_TRUE(q.partel);
  EXPECT_EQ(q.pgridfile, "/elsewhere/bay.tel");
  EXPECT_DOUBLE_EQ(jd, time_lib::julday(1921, 1, 1));
}

TEST_F(test_bnd_nest, parent_projection_must_be_the_child_s) {
  // Needed by the last accepted case: once the projections agree, the reader goes on to look for
  // solution files, and p_sol.h5 serves for both fields as there is no p_wse.h5.
  test_file("p_sol.h5", "");
  const std::string local = "", utm = "HORIZONTAL_PROJECTION_BEGIN\n  DATUM NAD83\n  SYSTEM UTM\n  ZONE 18\n"
                                      "  UNITS METERS\nHORIZONTAL_PROJECTION_END\n";
  const std::string utm17 = "HORIZONTAL_PROJECTION_BEGIN\n  DATUM NAD83\n  SYSTEM UTM\n  ZONE 17\n"
                            "  UNITS METERS\nHORIZONTAL_PROJECTION_END\n";
  // The child's projection has not been touched yet and counts as local, so a parent in UTM is
  // refused.
  parsim_type p;
  p.pctlfile = test_file("p.zfcards", utm);
  double jd = 0.0;
  bool found = false;
  EXPECT_EQ(test_stop([&] { nest_lib::read_parent_zfcards(p, jd, found); }),
            "If the child ZEFRIN-Flow simulation has a local projection");
  // From here the child has a projection of its own, in zone 18. Zone 17 differs in nothing but
  // the zone and is still refused, whereas zone 18 passes. The file p.zfcards is rewritten for
  // each case.
  geo_def.gridproj = {1, 1, 18, 2, 9, 2, 0.0f};
  parsim_type q;
  q.pctlfile = test_file("p.zfcards", local);
  EXPECT_EQ(test_stop([&] { nest_lib::read_parent_zfcards(q, jd, found); }),
            "If the child ZEFRIN-Flow simulation does not have a local projection");
  parsim_type r;
  r.pctlfile = test_file("p.zfcards", utm17);
  EXPECT_EQ(test_stop([&] { nest_lib::read_parent_zfcards(r, jd, found); }),
            "The parent ZEFRIN-Flow simulation must have the horizontal projection of the child");
  parsim_type s;
  s.pctlfile = test_file("p.zfcards", utm);
  nest_lib::read_parent_zfcards(s, jd, found);
  EXPECT_EQ(s.parproj.hzone, 18);
  parsim_type t;
  t.pctlfile = dir_.string() + "/none.zfcards";
  EXPECT_EQ(test_stop([&] { nest_lib::read_parent_zfcards(t, jd, found); }), "Could not find parent control file:");
}

// ---- Parent grids ---------------------------------------------------------------------------------------

TEST_F(test_bnd_nest, telescoping_parent_grid) {
  // The second line ends with the number of cells. A cell line gives the id, centre, sizes, eight
  // neighbour slots and the depth. The slots go in pairs, one pair per side, with 0 for an empty
  // slot; a depth of -999 makes the cell inactive.
  const std::string file = test_file("p.tel",
                                     "title\n0 0 0 3\n"
                                     "1 5 5 10 10  2 0 3 0 0 2 0 0  4.0\n"
                                     "2 5 15 10 10 0 0 0 0 1 0 0 0  -999\n"
                                     "3 15 5 10 10 0 0 0 0 0 0 1 0  2.0\n");
  int nact = 0, n = 0;
  array1<float> x, y, dx, dy;
  array2<int> nbr, side;
  array1<int> nn, act;
  nest_lib::read_parent_grid_tel(file, nact, n, x, y, dx, dy, nbr, side, nn, act);
  ASSERT_EQ(n, 3);
  EXPECT_EQ(nact, 2);
  EXPECT_EQ(act(2), 0);
  // Neighbours are packed without the empty slots, and side tells where each one lies. The slots 2
  // 0 3 0 0 2 0 0 of cell 1 give neighbour 2 on side 1, 3 on side 2 and 2 again on side 3, so the
  // same cell may appear twice.
  ASSERT_EQ(nn(1), 3);
  EXPECT_EQ(nbr(1, 1), 2);
  EXPECT_EQ(side(1, 1), 1);
  EXPECT_EQ(nbr(2, 1), 3);
  EXPECT_EQ(side(2, 1), 2);
  EXPECT_EQ(nbr(3, 1), 2);
  EXPECT_EQ(side(3, 1), 3);
  EXPECT_FLOAT_EQ(x(3), 15.0f);

  // Cell 1 fills seven of its eight neighbour slots here, against three in the good file, and the
  // read must stop.
  const std::string bad = test_file("bad.tel", "title\n0 0 0 2\n1 0 0 1 1 2 2 2 2 2 2 2 0 1\n2 0 1 1 1 0 0 0 0 0 0 0 0 1\n");
  EXPECT_EQ(test_stop([&] { nest_lib::read_parent_grid_tel(bad, nact, n, x, y, dx, dy, nbr, side, nn, act); }),
            "Problem reading parent grid file:");
  // Searching backwards from position 0 can match at the very start only, so a result of 0 means
  // the message begins with this text, whatever follows it.
  EXPECT_EQ(test_stop([&] {
              nest_lib::read_parent_grid_tel(dir_.string() + "/none.tel", nact, n, x, y, dx, dy, nbr, side, nn, act);
            }).rfind("Could not find parent grid:", 0),
            0u);
}

TEST_F(test_bnd_nest, orvid_parent_grid) {
  const std::string file = (dir_ / "pgrid.h5").string();
  {
    // The inner block ends the life of the file object, which closes the file before the reader
    // opens it.
    test_h5_file h(file);
    h.ints("Grid/CellTypes", {1, 1, 1, 1, 0, 1});
    h.floats("Grid/CoordsI", {10, 30, 40});
    h.floats("Grid/CoordsJ", {5, 15});
  }
  int nact = 0, n = 0;
  array1<float> x, y, dx, dy;
  array2<int> nbr, side;
  array1<int> nn, act;
  nest_lib::read_parent_grid_orvid(file, "Grid/CellTypes", nact, n, x, y, dx, dy, nbr, side, nn, act);
  // The coordinates are the far edges of the columns and rows, starting from 0. Column 2 runs from
  // 10 to 30, so its centre is 20 and its width 20; row 2 runs from 5 to 15, centre 10. Cells are
  // numbered along the rows, so cell 4 is the first of row 2.
  ASSERT_EQ(n, 6);
  EXPECT_EQ(nact, 5);
  EXPECT_FLOAT_EQ(x(2), 20.0f);
  EXPECT_FLOAT_EQ(dx(2), 20.0f);
  EXPECT_FLOAT_EQ(y(4), 10.0f);
  // In this reader the first index of nbr is the side itself, in the order north, east, south,
  // west, with 0 where there is no neighbour. The telescoping reader packs its neighbours instead.
  EXPECT_EQ(nbr(2, 3), 0);  // last of row 1: no east
  EXPECT_EQ(nbr(4, 4), 0);  // first of row 2: no west
  EXPECT_EQ(nbr(3, 1), 0);
  EXPECT_EQ(nbr(4, 1), 0);
  EXPECT_EQ(nbr(1, 1), 4);
  EXPECT_EQ(nbr(2, 1), 2);

  const std::string odd = (dir_ / "odd.h5").string();
  {
    test_h5_file h(odd);
    // Five cell types cannot fill 3 columns by 2 rows.
    h.ints("Grid/CellTypes", {1, 1, 1, 1, 1});
    h.floats("Grid/CoordsI", {10, 30, 40});
    h.floats("Grid/CoordsJ", {5, 15});
  }
  // The coordinates are found through the group of the cell types' path. The second case names a
  // group that does not exist, and the third has no group at all.
  for (const auto& [f, path] : std::vector<std::pair<std::string, std::string>>{
           {odd, "Grid/CellTypes"}, {file, "Other/CellTypes"}, {file, "CellTypes"}}) {
    EXPECT_EQ(test_stop([&] { nest_lib::read_parent_grid_orvid(f, path, nact, n, x, y, dx, dy, nbr, side, nn, act); }),
              "Problem reading parent grid file:");
  }
}

// ---- Parent stepping ------------------------------------------------------------------------------------

TEST_F(test_bnd_nest, parent_windows_hold_order_plus_one_steps_and_advance_at_the_step_max_order_2) {
  const std::string file = test_solution("p_sol.h5", 3, {0, 1, 2, 3, 4, 5, 6, 7, 8});
  for (int order = 1; order <= 3; ++order) {
    SCOPED_TRACE(order);
    parsim_type p = test_parsim(file, 3, order, order);
    // The window moves on while the time at position k is not later than the model time. For order
    // 3, k is 3: at hour 2 the window 0 to 3 becomes 1 to 4, and at hour 5 it becomes 4 to 7. For
    // order 1, position 2 is the end of the window.
    const int k = std::max(order, 2);
    zefrin_def.timehrs = 0.0f;
    par_wse_eval(p);
    EXPECT_EQ(p.nstep, order + 1);
    EXPECT_FLOAT_EQ(p.times(1), 0.0f);
    // Just before the step at position k nothing moves; at it the window moves one step.
    zefrin_def.timehrs = static_cast<float>(k - 1) - 0.001f;
    par_wse_eval(p);
    EXPECT_EQ(p.nstep, order + 1);
    zefrin_def.timehrs = static_cast<float>(k - 1);
    par_wse_eval(p);
    EXPECT_EQ(p.nstep, order + 2);
    EXPECT_FLOAT_EQ(p.times(1), 1.0f);
    EXPECT_FLOAT_EQ(p.wsepar(3, order + 1), static_cast<float>(order + 2) + 0.03f);
    // One model step over three parent outputs reads all three.
    zefrin_def.timehrs += 3.0f;
    par_wse_eval(p);
    EXPECT_EQ(p.nstep, order + 5);
    EXPECT_FLOAT_EQ(p.times(k), static_cast<float>(k + 3));
    // The velocity window has not been used until now, so this one call both fills it and brings
    // it forward to the same step as the levels.
    par_vel_eval(p);
    EXPECT_EQ(p.nstepvel, order + 5);
    EXPECT_FLOAT_EQ(p.vpar(1, 1), -p.upar(1, 1));
  }
}

TEST_F(test_bnd_nest, parent_stepping_errors) {
  const std::string file = test_solution("p_sol.h5", 3, {0, 1, 2});
  parsim_type p = test_parsim(file, 3, 1, 1);
  // The file ends at hour 2. To pass hour 5 the window would need a fourth step, and the read of
  // that step is what stops the run.
  zefrin_def.timehrs = 5.0f;
  const std::string msg = test_stop([&] { par_wse_eval(p); });
  EXPECT_EQ(msg, "Dataset not found:");
  const std::string log = test_take_log();
  EXPECT_NE(log.find("Water Elevation"), std::string::npos);
  EXPECT_NE(log.find("Simulation/Water_Elevation"), std::string::npos);
  parsim_type q = test_parsim(test_file("p_sol.H5", ""), 3, 1, 1);
  EXPECT_EQ(test_stop([&] { par_wse_eval(q); }), "Format not understood for file:");
}

TEST_F(test_bnd_nest, tarven_parent_steps_in_seconds) {
  const std::string f63 = test_file("fort.63", "header\n 3 2 600.0 60 1\n 0.0 0\n1 1.0\n2 2.0\n 3600.0 60\n1 3.0\n2 4.0\n"
                                               " 7200.0 120\n1 5.0\n2 6.0\n");
  parsim_type p = test_parsim(f63, 2, 1, 1);
  // The scale turns seconds into hours and the offset is added after it: 0, 3600 and 7200 s become
  // -1, 0 and 1 h. At 0.5 h the window must have moved once, to 0 and 1 h, having read three
  // steps. The tolerance covers the rounded scale.
  p.tscale = 0.000277778f;
  p.toffset = -1.0f;
  zefrin_def.timehrs = 0.5f;
  par_wse_eval(p);
  EXPECT_EQ(p.nstep, 3);
  EXPECT_NEAR(p.times(1), 0.0f, 1e-4f);
  EXPECT_NEAR(p.times(2), 1.0f, 1e-4f);
  EXPECT_FLOAT_EQ(p.wsepar(2, 2), 6.0f);
}

// ---- Nested interpolation -------------------------------------------------------------------------------

TEST_F(test_bnd_nest, spatial_stage_drops_missing_parent_values) {
  array2<int> idx;
  array2<float> wgt;
  idx.allocate(5, 2);
  wgt.allocate(4, 2);
  // Cell 1 has two points, the second without a value. Dropping it leaves 0.25 x 1, and dividing
  // by the remaining weight 0.25 gives 1. Without that division the result would be 0.25.
  idx(1, 1) = 2, idx(2, 1) = 1, idx(3, 1) = 2, wgt(1, 1) = 0.25f, wgt(2, 1) = 0.75f;
  idx(1, 2) = 1, idx(2, 2) = 3, wgt(1, 2) = 1.0f;
  const float col[3] = {1.0f, -999.0f, -999.0f};
  float out[2];
  nest_lib::interp_nest(2, idx, wgt, -999.0f, col, out);
  EXPECT_FLOAT_EQ(out[0], 1.0f);  // renormalised onto the one valued point
  EXPECT_EQ(out[1], -999.0f);
  // The argument before the column is what a cell receives when none of its points has a value, so
  // cell 2 now gets 0 instead of -999.
  nest_lib::interp_nest(2, idx, wgt, 0.0f, col, out);
  EXPECT_EQ(out[1], 0.0f);
}

TEST_F(test_bnd_nest, gaps_fill_linearly_along_the_string_from_valued_cells_only) {
  flow_def.iwet.allocate(7);
  flow_def.iwet.fill(1);
  // Cell 6 is dry on purpose: it has to be left out both as a gap to fill and as a source for its
  // neighbours.
  flow_def.iwet(6) = 0;
  array1<int> cells("cells");
  cells.allocate(7);
  for (int i = 1; i <= 7; ++i) cells(i) = i;
  array2<int> idx;
  array2<float> wgt;
  test_identity(7, idx, wgt);
  const std::string file = test_solution("p_sol.h5", 7, {0, 1});
  parsim_type p = test_parsim(file, 7, 1, 1);
  zefrin_def.timehrs = 0.0f;
  par_wse_eval(p);
  // Cells 1, 3, 4 and 6 (dry) have no parent value; 7 is wet and lies past the dry cell.
  for (int j = 1; j <= 2; ++j)
    for (int i : {1, 3, 4, 6}) p.wsepar(i, j) = -999.0f;
  array1<float> t("t"), wse("wse");
  array2<float> held("held");
  t.allocate(2);
  held.allocate(7, 2);
  wse.allocate(7);
  nest_lib::nest_wse_eval(p, 7, cells, idx, wgt, 1, t, held, wse, false, "");
  const float v2 = 1.02f, v5 = 1.05f, v7 = 1.07f;
  // Cell 1 has a valued cell on one side only and copies it. Cells 3 and 4 lie between 2 and 5,
  // weighted by position along the string: cell 3 gets 2/3 x 1.02 + 1/3 x 1.05 = 1.03. Filling in
  // sequence from already filled cells would give other numbers.
  EXPECT_FLOAT_EQ(wse(1), v2);
  EXPECT_FLOAT_EQ(wse(3), 2.0f / 3.0f * v2 + 1.0f / 3.0f * v5);
  EXPECT_FLOAT_EQ(wse(4), 1.0f / 3.0f * v2 + 2.0f / 3.0f * v5);
  EXPECT_EQ(wse(6), -999.0f);  // dry: neither gap nor donor
  EXPECT_FLOAT_EQ(wse(7), v7);

  // All wet and none valued: one warning per cell, -999 kept.
  for (int j = 1; j <= 2; ++j)
    for (int i = 1; i <= 7; ++i) p.wsepar(i, j) = -999.0f;
  flow_def.iwet.fill(1);
  // The first call left the step times in t. They are cleared so that the second call does not
  // carry on from that window after the parent values under it have changed.
  t.fill(0.0f);
  // Taking the log empties it, so the count below covers the second call alone.
  test_take_log();
  nest_lib::nest_wse_eval(p, 7, cells, idx, wgt, 1, t, held, wse, false, "");
  const std::string log = test_take_log();
  int warnings = 0;
  for (std::size_t at = log.find("Could not fill-in gap"); at != std::string::npos;
       at = log.find("Could not fill-in gap", at + 1))
    ++warnings;
  EXPECT_EQ(warnings, 7);
  EXPECT_EQ(wse(4), -999.0f);
}

TEST_F(test_bnd_nest, string_window_follows_the_parent_and_echoes_its_steps) {
  flow_def.iwet.allocate(3);
  flow_def.iwet.fill(1);
  array1<int> cells("cells");
  cells.allocate(3);
  for (int i = 1; i <= 3; ++i) cells(i) = i;
  array2<int> idx;
  array2<float> wgt;
  test_identity(3, idx, wgt);
  const std::string file = test_solution("p_sol.h5", 3, {0, 1, 2, 3, 4, 5});
  // The parent holds four steps, the level string two (order 1) and the velocity string three
  // (order 2). The strings pick their steps out of the parent's window by time, so the parent must
  // be stepped before them at each model time.
  parsim_type p = test_parsim(file, 3, 3, 3);
  const std::string echo = (dir_ / "echo.tsd").string(), echov = (dir_ / "echov.tsd").string();
  array1<float> t("t"), wse("wse"), tv("tv"), u("u"), v("v");
  array2<float> held("held"), hu("hu"), hv("hv");
  t.allocate(2), tv.allocate(3), held.allocate(3, 2), hu.allocate(3, 3), hv.allocate(3, 3);
  wse.allocate(3), u.allocate(3), v.allocate(3);
  // At these times the level string holds hours 0-1, 1-2 and 2-3, and the velocity string 0-2, 1-3
  // and 2-4. Each moves by one step per call, although the parent's own window moves just once, at
  // 2.25.
  for (float now : {0.5f, 1.5f, 2.25f}) {
    zefrin_def.timehrs = now;
    par_wse_eval(p);
    par_vel_eval(p);
    nest_lib::nest_wse_eval(p, 3, cells, idx, wgt, 1, t, held, wse, true, echo);
    nest_lib::nest_vel_eval(p, 3, cells, idx, wgt, 2, tv, hu, hv, u, v, true, echov);
  }
  // Linear in time between the held steps at 2 and 3 hours (values 3.0x and 4.0x).
  EXPECT_FLOAT_EQ(t(1), 2.0f);
  EXPECT_NEAR(wse(2), 3.02f + 0.25f, 1e-5f);
  // Second order in time gives the same result as linear here because the parent values grow by
  // exactly 1 per hour.
  EXPECT_NEAR(u(3), 3.03f + 0.25f, 1e-5f);
  EXPECT_NEAR(v(3), -(3.03f + 0.25f), 1e-5f);

  std::string name, units;
  int nvals = 0, ntimes = 0;
  float ref = 0.0f;
  array1<float> times;
  array2<float> vals;
  run_files_def = run_files_def_t{};  // the echo files the run wrote are read as inputs
  in_lib::read_tsd(echo, name, units, nvals, ntimes, ref, times, vals);
  EXPECT_EQ(name, "Boundary WSE");
  EXPECT_EQ(nvals, 3);
  ASSERT_EQ(ntimes, 4);  // the two held at the start, then the steps at 2 and 3 hours
  for (int k = 1; k <= 4; ++k) {
    // The echo file counts its times in seconds, although the windows are in hours.
    EXPECT_FLOAT_EQ(times(k), 3600.0f * static_cast<float>(k - 1));
    for (int i = 1; i <= 3; ++i) EXPECT_NEAR(vals(k, i), static_cast<float>(k) + 0.01f * static_cast<float>(i), 1e-4f);
  }
  in_lib::read_tsd(echov, name, units, nvals, ntimes, ref, times, vals);
  EXPECT_EQ(name, "Boundary Vel");
  EXPECT_EQ(nvals, 6);
  ASSERT_EQ(ntimes, 5);  // order 2 holds three steps from the start
  // Each cell takes two columns, u then v, so columns 5 and 6 belong to cell 3. The fifth step is
  // hour 4, the newest one held at the end.
  EXPECT_NEAR(vals(5, 5), 5.03f, 1e-4f);
  EXPECT_NEAR(vals(5, 6), -5.03f, 1e-4f);
}

TEST_F(test_bnd_nest, large_velocities_and_the_turn_into_the_grid_axes) {
  flow_def.iwet.allocate(1);
  flow_def.iwet.fill(1);
  array1<int> cells("cells");
  cells.allocate(1);
  cells(1) = 1;
  array2<int> idx;
  array2<float> wgt;
  test_identity(1, idx, wgt);
  // The solution file is never opened: the parent's velocity window is filled by hand below and
  // par_vel_eval is not called.
  parsim_type p = test_parsim("unused.h5", 1, 1, 1);
  p.timesvel(1) = 0.0f, p.timesvel(2) = 1.0f;
  struct row {
    float u, v, angle, uexp, vexp;
    int warnings;
  };
  // A current of 1 m/s toward east in a grid turned by "GRID_ANGLE" 30 (stored 330).
  const std::vector<row> rows = {{3.0f, 0.0f, 0.0f, 3.0f, 0.0f, 0},
                                 {3.01f, 0.0f, 0.0f, 3.01f, 0.0f, 2},
                                 {0.0f, -3.01f, 0.0f, 0.0f, -3.01f, 2},
                                 {1.0f, 0.0f, 330.0f, 0.8660254f, 0.5f, 0},
                                 {1.0f, 0.5f, 360.0f, 1.0f, 0.5f, 0}};
  for (const row& r : rows) {
    p.velangle = r.angle;
    for (int j = 1; j <= 2; ++j) p.upar(1, j) = r.u, p.vpar(1, j) = r.v;
    // New arrays for each row, so that the string starts with an empty window and has to load the
    // velocities of this row.
    array1<float> tv("tv"), u("u"), v("v");
    array2<float> hu("hu"), hv("hv");
    tv.allocate(2), hu.allocate(1, 2), hv.allocate(1, 2), u.allocate(1), v.allocate(1);
    zefrin_def.timehrs = 0.5f;
    test_take_log();
    nest_lib::nest_vel_eval(p, 1, cells, idx, wgt, 1, tv, hu, hv, u, v, false, "");
    EXPECT_NEAR(u(1), r.uexp, 1e-6f);
    EXPECT_NEAR(v(1), r.vexp, 1e-6f);
    const std::string log = test_take_log();
    int n = 0;
    for (std::size_t at = log.find("Large forcing velocities"); at != std::string::npos;
         at = log.find("Large forcing velocities", at + 1))
      ++n;
    EXPECT_EQ(n, r.warnings);
  }
}

}  // namespace
}  // namespace zefrin

namespace zefrin {
namespace {

// ---- Set-up and summary ---------------------------------------------------------------------------------

class test_bnd_nest_init : public test_bnd {
 protected:
  void SetUp() override {
    test_bnd::SetUp();
    zefrin_def.iyr = 2000, zefrin_def.imon = 1, zefrin_def.iday = 1;
    time_lib::calendar2julian(2000, 1, 1, 0, 0, 0, zefrin_def.jdstart);
    test_grid(4, 2);
    // The child's west column: grid-file cells 1 and 5.
    test_file("west.bid", "1\n2\n1 5\n");
    // A parent of 5 by 2 cells, each 10 m square and all active. Its solution file is empty, since
    // setting up the strings needs the file to exist but reads no step from it.
    const std::string g = (dir_ / "parent_grid.h5").string();
    test_h5_file h(g);
    h.ints("Grid/CellTypes", std::vector<int>(10, 1));
    h.floats("Grid/CoordsI", {10, 20, 30, 40, 50});
    h.floats("Grid/CoordsJ", {10, 20});
    test_file("parent_sol.h5", "");
  }
  void test_parent_cards(const std::string& extra) {
    // The origin moves the parent 5 m to the west, so that the child's cell centres fall between
    // parent centres and the weights are not trivial.
    test_file("parent.zfcards", "GRID_FILE parent_grid.h5\nGRID_CELL_TYPES Grid/CellTypes\nGRID_ORIGIN_X -5\n" + extra);
  }
  static std::string test_nested(const std::string& parent_lines) {
    return "BOUNDARY_BEGIN\n  CELLSTRING west.bid 1\n  WSE_BEGIN\n    WSE_NEST\n    WSE_OUTPUT ON\n  WSE_END\n"
           "  PARENT_BEGIN\n    CONTROL_FILE parent.zfcards\n" + parent_lines + "  PARENT_END\nBOUNDARY_END\n";
  }
};

TEST_F(test_bnd_nest_init, parents_and_nested_strings_are_set_up) {
  test_parent_cards("STARTING_DATE_TIME 2000-01-01 06:00:00\n");
  test_cards(test_nested("    ORDER 3\n"));
  bnd_init_nested();
  const parsim_type& p = bnd_def.parsim(1);
  EXPECT_EQ(p.partype, 1);
  EXPECT_EQ(p.parkind, 4);
  EXPECT_EQ(p.ncellspar, 10);
  EXPECT_FLOAT_EQ(p.tscale, 1.0f);
  // The run starts at midnight and the parent at 06:00 on the same day, hence 6 hours.
  EXPECT_FLOAT_EQ(p.toffset, 6.0f);  // from the parent's control file
  EXPECT_EQ(p.times.size(), 4);
  EXPECT_EQ(p.wsepar.size(2), 4);
  // No velocity is nested here, so no velocity window is made. The neighbour and size arrays of
  // the parent grid must be released again by the time the set-up returns.
  EXPECT_FALSE(p.upar.allocated());
  EXPECT_FALSE(p.nbrpar.allocated());
  EXPECT_FALSE(p.dxpar.allocated());
  const nestwse_bnd_type& r = bnd_def.nestwsebnd(1);
  ASSERT_EQ(r.ncells, 2);
  EXPECT_EQ(r.npts, 4);
  EXPECT_EQ(r.idxpar.size(1), 5);
  // (5, 5) lies at (10, 5) of the parent's frame: halfway between the centres of its cells 1 and 2.
  EXPECT_EQ(r.idxpar(1, 1), 4);
  // The parent's first two centres are at 5 and 15 along x, and the point at 10 gets half of each.
  // It lies on the centre line of the first row, so these two weights already make up the whole.
  EXPECT_EQ(r.idxpar(2, 1), 1);
  EXPECT_EQ(r.idxpar(3, 1), 2);
  EXPECT_FLOAT_EQ(r.wgtpar(1, 1), 0.5f);
  EXPECT_FLOAT_EQ(r.wgtpar(2, 1), 0.5f);
  EXPECT_EQ(r.partimes.size(), 4);

  std::vector<std::string> out;
  // The complete list of lines is compared, so an extra or missing line fails too. The path begins
  // with Simulation because the parent's control file gives no label.
  bnd_print_nested(out);
  const std::vector<std::string> head = {"    Nested Water Level Boundary:  1",
                                         "      Cellstring File:          " + dir_.string() + "/west.bid",
                                         "      Cellstring Path:          1",
                                         "      Boundary Cells:                2",
                                         "      Parent Simulation:        1",
                                         "        Control File:           " + dir_.string() + "/parent.zfcards",
                                         "        Grid File:              " + dir_.string() + "/parent_grid.h5",
                                         "        WSE Input: ",
                                         "          File:                 " + dir_.string() + "/parent_sol.h5",
                                         "          Path:                 Simulation/Water_Elevation",
                                         "        WSE Output:             ON",
                                         "          File:                 Nest_bnd_wse1.tsd",
                                         "          Path:                 " + dir_.string() + "/",
                                         "        Start Date and Time:    2000-01-01 06:00:00 UTC",
                                         "        Horizontal Projection",
                                         "          Coordinate System:    LOCAL",
                                         "          Units:                METERS"};
  EXPECT_EQ(out, head);
}

TEST_F(test_bnd_nest_init, the_parent_start_comes_from_the_block_then_the_control_file_else_the_run_start) {
  test_parent_cards("STARTING_DATE_TIME 2000-01-01 06:00:00\n");
  test_cards(test_nested("    RELATIVE_START_TIME 12\n"));
  bnd_init_nested();
  // The control file's start would give 6 hours; the block's own value has to win.
  EXPECT_FLOAT_EQ(bnd_def.parsim(1).toffset, 12.0f);

  // Drops the parent registered above. The new block names the same files and would otherwise
  // share that parent together with its offset.
  bnd_default();
  test_parent_cards("");
  // A run start given after the block still counts: the offset is formed at set-up.
  test_cards(test_nested("    STARTING_DATE_TIME 2000-01-02 00:01:00\n"));
  // The run now starts on 2 January, one minute before the parent, so the offset is 1/60 h. With
  // the date that stood when the block was read it would be 24 hours more.
  zefrin_def.iday = 2;
  bnd_init_nested();
  EXPECT_NEAR(bnd_def.parsim(1).toffset, 1.0f / 60.0f, 1e-6f);

  bnd_default();
  test_take_log();
  test_cards(test_nested(""));
  bnd_init_nested();
  // With no start from either source the parent is taken to begin with the run. The warning has to
  // name the control file so that the user knows which parent is meant.
  EXPECT_EQ(bnd_def.parsim(1).toffset, 0.0f);
  const std::string log = test_take_log();
  EXPECT_NE(log.find("No start date and time given for the parent simulation"), std::string::npos);
  EXPECT_NE(log.find(dir_.string() + "/parent.zfcards"), std::string::npos);
}

TEST_F(test_bnd_nest_init, a_tarven_mesh_without_projection_is_geographic_and_a_local_grid_cannot_take_it) {
  test_file("fort.14", "mesh\n1 3\n1 0 0 5\n2 10 0 5\n3 0 10 5\n1 3 1 2 3\n");
  test_file("fort.15", "");
  test_file("fort.63", "");
  test_cards("BOUNDARY_BEGIN\n  CELLSTRING west.bid 1\n  WSE_BEGIN\n    WSE_NEST\n  WSE_END\n  PARENT_BEGIN\n"
             "    GRID_FILE fort.14\n    SOL_FILE fort.63\n  PARENT_END\nBOUNDARY_END\n");
  // The control file was not named in the block; fort.15 is derived from the name of the grid file
  // while the cards are read.
  EXPECT_EQ(bnd_def.parsim(1).pctlfile, dir_.string() + "/fort.15");
  EXPECT_EQ(test_stop([] { bnd_init_nested(); }), "Cannot convert between different Horizontal Projections");
  EXPECT_NE(test_take_log().find("No horizontal projection defined for TARVEN grid"), std::string::npos);
  // The file kind and the default projection are stored in the record before the conversion is
  // tried, which is why they can be checked after the stop.
  EXPECT_EQ(bnd_def.parsim(1).partype, 2);
  EXPECT_EQ(bnd_def.parsim(1).parproj.hsystem, 0);
}

}  // namespace
}  // namespace zefrin
