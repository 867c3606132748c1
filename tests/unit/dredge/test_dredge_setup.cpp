// The dredging set-up: cells from the datasets, placement limits, CELL lists in order of distance, units,
// the logs' header and the summary file against a golden text.
#include "test_dredge_fixture.h"

namespace zefrin {
namespace {

// 5 x 4 cells of 10 m, 2 m deep in the first row and 8 m elsewhere; grid-file cell 7 (i 2, j 2) inactive.
class test_dredge_setup : public test_dredge {
 protected:
  // The base fixture is set up first, then the grid is laid on it. Grid-file ids run along i
  // first, id = (j - 1) * 5 + i, so (2, 2) is cell 7. With that one cell inactive, cells 1 to 6
  // keep their number as active ids and each later one moves down by one: 12 becomes 11 and 20
  // becomes 19.
  void SetUp() override {
    test_dredge::SetUp();
    std::vector<double> depths(20, 8.0);
    // Entries 0 to 4 are cells 1 to 5, the row j = 1; the limits expected in the tests rest on
    // whether a cell lies in this 2 m row or in the 8 m rows.
    for (int i = 0; i < 5; ++i) depths[static_cast<std::size_t>(i)] = 2.0;
    test_grid(5, 4, depths, [](int i, int j) { return !(i == 2 && j == 2); });
  }
};

// Both sorts rise in the key and must move each id along with its key. The ids differ from the
// positions, so an id left behind or renumbered shows up.
TEST(test_dredge_sort, sort2_carries_the_ids) {
  array1<float> a("a");
  array1<int> b("b");
  a.allocate(3);
  b.allocate(3);
  a(1) = 3.0f, a(2) = 1.0f, a(3) = 2.0f;
  b(1) = 10, b(2) = 20, b(3) = 30;
  sort2(a, b, 3);
  EXPECT_EQ(a(1), 1.0f);
  EXPECT_EQ(a(2), 2.0f);
  EXPECT_EQ(a(3), 3.0f);
  EXPECT_EQ(b(1), 20);
  EXPECT_EQ(b(2), 30);
  EXPECT_EQ(b(3), 10);
  // Keys that differ below single precision keep their own digits.
  array1<double> k("k");
  k.allocate(20);
  array1<int> id("id");
  id.allocate(20);
  for (int i = 1; i <= 20; ++i) {
    // The keys fall with i, from 1 + 20e-12 to 1 + 1e-12. Floats near 1 are about 1e-7 apart, so
    // keys narrowed to float would all tie and nothing would be moved.
    k(i) = 1.0 + (21 - i) * 1e-12;
    id(i) = i;
  }
  sort2dp(k, id, 20);
  for (int i = 1; i <= 20; ++i) {
    // The input is exactly reversed: id 20 carried the smallest key and comes first, id 1 comes
    // last.
    EXPECT_EQ(id(i), 21 - i);
    // Exact equality holds because the key that ends here was computed from the same integer
    // factor: for id 21 - i, 21 - (21 - i) = i. A key that passed through single precision would
    // fail.
    EXPECT_EQ(k(i), 1.0 + i * 1e-12);
  }
}

TEST_F(test_dredge_setup, source_cells_units_and_log_header) {
  // Cells 12 and 17 (active 11 and 16: cell 7 is inactive) in grid-file order.
  test_dataset("chan.h5", "Dredge/Depth", test_marked(20, {{17, 4.0f}, {12, 4.0f}, {3, 1e-21f}}));
  test_dataset("place.h5", "Area/One", test_marked(20, {{1, 1.0f}, {2, 1.0f}}));
  test_setup("DREDGE_OPERATION_BEGIN\n  DREDGE_BEGIN\n    DEPTH_DATASET chan.h5 Dredge/Depth\n"
             "    DREDGE_RATE 8640\n  DREDGE_END\n  PLACEMENT_BEGIN\n    AREA place.h5 Area/One\n  PLACEMENT_END\n"
             "DREDGE_OPERATION_END\n");
  const dredge_def_t& d = dredge_def;
  const dredge_operation_type& o = d.dredge_operations(1);
  // Three cells of the dataset are marked but two are expected: the 1e-21 at cell 3 is too small
  // to count as a dredge depth. The marks are given as 17 then 12, so the rising order below does
  // not come from the order of writing.
  ASSERT_EQ(o.nsrccells, 2);
  EXPECT_EQ(o.srccells(1), geo_def.full2active(12));
  EXPECT_EQ(o.srccells(2), geo_def.full2active(17));
  EXPECT_EQ(o.srccells(1), 11);
  EXPECT_EQ(o.dredgedepth(2), 4.0f);
  EXPECT_EQ(o.nplacecells(1), 2);
  // No DREDGE_UPDATE_INTERVAL card is given, so this is the default.
  EXPECT_EQ(d.dredge_interval, 300.0f);
  // The card's rate is per day and the stored one per second: 8640 / 86400 = 0.1.
  EXPECT_TRUE(test_close(o.rate, 0.1f, 0.0f, 1e-7f));
  EXPECT_EQ(d.dredge_dz.size(), 2);
  EXPECT_EQ(d.dredge_vol.size(1), 1);
  EXPECT_EQ(d.dredge_vol.size(2), 10);
  ASSERT_TRUE(geo_def.zb0.allocated());
  // Active cell 11 is grid-file cell 12, at (2, 3) in the 8 m rows; the bed elevation is the depth
  // with its sign turned.
  EXPECT_EQ(geo_def.zb0(11), -8.0f);
  // The log is still open here, so the header has to be flushed before the file is read back.
  dredge_def.dredge_unit(1).flush();
  EXPECT_EQ(test_read("DredgeDetailsOpNum_1.csv"), dredge_log_header(1) + "\n");

  const std::string one = dredge_log_header(1);
  EXPECT_EQ(one.size(), 144u);
  // No area and a single area give the same header; with three, every area gets its own pair of
  // columns, the first one included.
  EXPECT_EQ(dredge_log_header(0), one);
  EXPECT_EQ(dredge_log_header(3), one + " ,VolPA_1,TotVolPA_1,VolPA_2,TotVolPA_2,VolPA_3,TotVolPA_3");
  EXPECT_TRUE(dredge_log_header(12).ends_with(",VolPA_11,TotVolPA_11,VolPA_12,TotVolPA_12"));
}

// Limits of an 8 m cell: depth limit 5 and thickness limit 2 give 5; thickness 2 alone 6; depth 5 alone 5;
// neither 1007.
TEST_F(test_dredge_setup, placement_limits) {
  test_dataset("chan.h5", "D", test_marked(20, {{1, 3.0f}}));
  test_dataset("place.h5", "P", test_marked(20, {{20, 1.0f}}));
  // One operation per entry, all on the same source and area, so only the limit cards differ. The
  // area is cell 20 in the last row, 8 m deep.
  const char* limits[] = {"    DEPTH_LIMIT 5\n    THICKNESS_LIMIT 2\n", "    THICKNESS_LIMIT 2\n", "    DEPTH_LIMIT 5\n", ""};
  std::string cards;
  for (const char* l : limits)
    cards += "DREDGE_OPERATION_BEGIN\n  DREDGE_BEGIN\n    DEPTH_DATASET chan.h5 D\n  DREDGE_END\n"
             "  PLACEMENT_BEGIN\n    AREA place.h5 P\n" + std::string(l) + "  PLACEMENT_END\nDREDGE_OPERATION_END\n";
  test_setup(cards);
  const float expected[] = {5.0f, 6.0f, 5.0f, 1007.0f};
  // Operations count from 1 and the array from 0; the printed k names the operation that failed.
  for (int k = 1; k <= 4; ++k) EXPECT_EQ(dredge_def.dredge_operations(k).placelimit(1, 1), expected[k - 1]) << k;
}

// A CELL source and a CELL area in order of distance from their start cells, each cell keeping its own
// dredge depth or limit; a name not found as written is taken from the control file's folder.
TEST_F(test_dredge_setup, cell_lists_in_order_of_distance) {
  // The folder must exist before the datasets are written into it. The cards name the files
  // without "case/", so they can be found only through flowpath, which ends in a slash.
  std::filesystem::create_directories(dir_ / "case");
  zefrin_def.flowpath = (dir_ / "case").string() + "/";
  test_dataset("case/chan.h5", "D", test_marked(20, {{16, 5.0f}, {18, 6.0f}, {20, 7.0f}}));
  test_dataset("case/place.h5", "P", test_marked(20, {{1, 1.0f}, {5, 1.0f}, {3, 1.0f}}));
  test_setup("DREDGE_OPERATION_BEGIN\n  DREDGE_BEGIN\n    DEPTH_DATASET chan.h5 D\n    START_METHOD CELL\n"
             "    START_CELL 19\n  DREDGE_END\n  PLACEMENT_BEGIN\n    AREA place.h5 P\n    PLACEMENT_METHOD CELL\n"
             "    START_CELL 5\n    DEPTH_LIMIT 1.5\n    THICKNESS_LIMIT 1\n  PLACEMENT_END\nDREDGE_OPERATION_END\n");
  const dredge_operation_type& o = dredge_def.dredge_operations(1);
  const auto& f2a = geo_def.full2active;
  EXPECT_EQ(o.startcell, f2a(19));
  // From cell 19: 18 and 20 at 10 m (their order as the sort leaves it), 16 at 30 m.
  ASSERT_EQ(o.nsrccells, 3);
  EXPECT_EQ(o.srccells(3), f2a(16));
  EXPECT_EQ(o.dredgedepth(3), 5.0f);
  // Cells 18 and 20 tie, so either may come first; what counts is that the depth moved with its
  // cell, 6 m for 18 and 7 m for 20.
  for (int k = 1; k <= 2; ++k) EXPECT_EQ(o.dredgedepth(k), o.srccells(k) == f2a(18) ? 6.0f : 7.0f);
  EXPECT_EQ(o.placestartcell(1), f2a(5));
  // The start cell is itself in the area and comes first at distance 0, then cell 3 at 20 m and
  // cell 1 at 40 m, whatever order the dataset gives.
  EXPECT_EQ(o.placecells(1, 1), f2a(5));
  EXPECT_EQ(o.placecells(1, 2), f2a(3));
  EXPECT_EQ(o.placecells(1, 3), f2a(1));
  // An index into the sorted list, not a cell id: filling begins at its first entry.
  EXPECT_EQ(o.placecurcell(1), 1);
  for (int k = 1; k <= 3; ++k) EXPECT_EQ(o.placelimit(1, k), 1.0f);
}

// Each case is a faulty operation block with the pieces of text its error must leave in the log.
// The cards have to read without trouble, so that the stop comes from dredge_init. A new input
// error is covered by adding a row.
TEST_F(test_dredge_setup, input_errors_stop_the_set_up) {
  test_dataset("chan.h5", "D", test_marked(20, {{1, 3.0f}}));
  // Cell 7 is the inactive one, so this dataset marks a cell that has no active id.
  test_dataset("bad.h5", "D", test_marked(20, {{7, 3.0f}}));
  const std::string src = "  DREDGE_BEGIN\n    DEPTH_DATASET chan.h5 D\n  DREDGE_END\n";
  struct test_case {
    std::string body;
    // Pieces rather than whole messages: the folder of the test run stands between "Could not find
    // file: " and "/missing.h5", and it is not fixed.
    std::vector<const char*> lines;
  } cases[] = {
      {"  DREDGE_BEGIN\n    DEPTH_DATASET missing.h5 D\n  DREDGE_END\n",
       {"ERROR: Could not find file: ", "/missing.h5\n", "  Path: D"}},
      {"  DREDGE_BEGIN\n    DEPTH_DATASET chan.h5 Dredge/Nothing\n  DREDGE_END\n",
       {"ERROR: Could not open dataset from", "   Path: Dredge/Nothing"}},
      {"  DREDGE_BEGIN\n    DEPTH_DATASET bad.h5 D\n  DREDGE_END\n",
       {"ERROR: Dredging area cell not an active cell of the grid: 7", "bad.h5", "  Path: D"}},
      {src + "  PLACEMENT_BEGIN\n    PLACEMENT_METHOD CELL\n  PLACEMENT_END\n",
       {"ERROR: Placement area without an AREA card", "  Placement area 1"}},
      {"  DREDGE_BEGIN\n    DEPTH_DATASET chan.h5 D\n    START_METHOD CELL\n    START_CELL 7\n  DREDGE_END\n",
       {"ERROR: Problem mapping cell from full grid to active", "  Cell: 7"}},
      // Settings that would place more than was removed.
      {"  DREDGE_BEGIN\n    DEPTH_DATASET chan.h5 D\n    DREDGE_RATE -10\n  DREDGE_END\n",
       {"ERROR: DREDGE_RATE must not be negative"}},
      {"  DREDGE_BEGIN\n    DEPTH_DATASET chan.h5 D\n    DISTRIBUTION PERCENT\n  DREDGE_END\n"
       "  PLACEMENT_BEGIN\n    AREA chan.h5 D\n    DISTRIBUTION_PERCENTAGE 70\n  PLACEMENT_END\n"
       "  PLACEMENT_BEGIN\n    AREA chan.h5 D\n    DISTRIBUTION_PERCENTAGE 40\n  PLACEMENT_END\n",
       {"ERROR: DISTRIBUTION_PERCENTAGE of the placement areas adds up to more than 100"}},
      {"  DREDGE_BEGIN\n    DEPTH_DATASET chan.h5 D\n    DISTRIBUTION PERCENT\n  DREDGE_END\n"
       "  PLACEMENT_BEGIN\n    AREA chan.h5 D\n    DISTRIBUTION_PERCENTAGE 70\n  PLACEMENT_END\n"
       "  PLACEMENT_BEGIN\n    AREA chan.h5 D\n  PLACEMENT_END\n",
       {"ERROR: DISTRIBUTION_PERCENTAGE missing or negative for PERCENT distribution", "  Placement area 2"}},
  };
  for (const test_case& c : cases) {
    // The definitions are global; without a fresh set, the operations of the earlier cases would
    // still be there and could stop the run with their own error.
    dredge_def = dredge_def_t{};
    EXPECT_TRUE(test_cards("DREDGE_OPERATION_BEGIN\n" + c.body + "DREDGE_OPERATION_END\n").empty());
    EXPECT_THROW(dredge_init(), run_stopped) << c.body;
    const std::string log = test_take_log();
    // Each piece is looked for on its own, so their order in the log is not checked.
    for (const char* line : c.lines) EXPECT_NE(log.find(line), std::string::npos) << log;
  }
}

// The three operations take different branches of the summary: a CELL source with a depth trigger
// and a 70/30 split over two areas, a trigger by time periods with one area, and a percent trigger
// with neither a name nor a placement area.
TEST_F(test_dredge_setup, summary_golden_text) {
  test_dataset("chan.h5", "Dredge/Depth", test_marked(20, {{12, 4.0f}, {17, 5.0f}}));
  test_dataset("place.h5", "Area/One", test_marked(20, {{1, 1.0f}, {2, 1.0f}, {3, 1.0f}}));
  // A second dataset in the same file; the first one has to survive this write, as the cards below
  // read both.
  test_dataset("place.h5", "Area/Two", test_marked(20, {{20, 1.0f}}));
  test_setup(
      "DREDGE_UPDATE_INTERVAL 10\n"
      "DREDGE_OPERATION_BEGIN\n  NAME 'Entrance channel'\n"
      "  DREDGE_BEGIN\n    DEPTH_DATASET chan.h5 Dredge/Depth\n    START_METHOD CELL\n    START_CELL 17\n"
      "    DREDGE_RATE 8640\n    TRIGGER_METHOD DEPTH\n    TRIGGER_DEPTH 3.5\n    DISTRIBUTION PERCENT\n  DREDGE_END\n"
      "  PLACEMENT_BEGIN\n    AREA place.h5 Area/One\n    PLACEMENT_METHOD CELL\n    START_CELL 3\n"
      "    DEPTH_LIMIT 1.5\n    DISTRIBUTION_PERCENTAGE 70\n  PLACEMENT_END\n"
      "  PLACEMENT_BEGIN\n    AREA place.h5 Area/Two\n    THICKNESS_LIMIT 0.5\n    DISTRIBUTION_PERCENTAGE 30\n"
      "  PLACEMENT_END\nDREDGE_OPERATION_END\n"
      "DREDGE_OPERATION_BEGIN\n  NAME 'A rather long operation name of forty'\n"
      "  DREDGE_BEGIN\n    DEPTH_DATASET chan.h5 Dredge/Depth\n    DREDGE_RATE 100\n"
      "    TRIGGER_METHOD TIME_PERIODS\n    TRIGGER_TIME_PERIODS 2 0 12 24 36\n  DREDGE_END\n"
      "  PLACEMENT_BEGIN\n    AREA place.h5 Area/Two\n  PLACEMENT_END\nDREDGE_OPERATION_END\n"
      "DREDGE_OPERATION_BEGIN\n  DREDGE_BEGIN\n    DEPTH_DATASET chan.h5 Dredge/Depth\n"
      "    TRIGGER_METHOD PERCENT\n    TRIGGER_DEPTH 4\n    TRIGGER_PERCENT 25\n  DREDGE_END\nDREDGE_OPERATION_END\n");
  dredge_print();
  const std::string golden = std::string(ZEFRIN_TEST_SOURCE_DIR) + "/tests/unit/dredge/golden/dredge_module_setup.txt";
  // The whole text is compared, so any change to the wording, spacing or number format of the
  // summary needs the golden file changed with it.
  EXPECT_EQ(test_read("dredge_module_setup.txt"), test_read(golden));
}

// On a mesh the datasets hold node values, averaged to the cells, and cells are named by their own ids.
TEST_F(test_dredge, mesh_cells_from_node_values) {
  // Three 10 m quadrilaterals in a row: nodes 1 to 4 along y = 0 and 5 to 8 along y = 10, so
  // neighbouring cells share two nodes.
  test_load_2dm(dir_,
                "MESH2D\nE4Q 1 1 2 6 5 1\nE4Q 2 2 3 7 6 1\nE4Q 3 3 4 8 7 1\n"
                "ND 1 0 0 3\nND 2 10 0 3\nND 3 20 0 3\nND 4 30 0 3\n"
                "ND 5 0 10 3\nND 6 10 10 3\nND 7 20 10 3\nND 8 30 10 3\n");
  // Cell 3 has all four nodes at 5 m; cell 2 shares two of them.
  test_dataset("chan.h5", "D", test_marked(8, {{3, 5.0f}, {4, 5.0f}, {7, 5.0f}, {8, 5.0f}}));
  test_dataset("place.h5", "P", test_marked(8, {{1, 1.0f}, {2, 1.0f}, {5, 1.0f}, {6, 1.0f}}));
  test_setup("DREDGE_OPERATION_BEGIN\n  DREDGE_BEGIN\n    DEPTH_DATASET chan.h5 D\n    START_METHOD CELL\n"
             "    START_CELL 3\n  DREDGE_END\n  PLACEMENT_BEGIN\n    AREA place.h5 P\n    DEPTH_LIMIT 2\n"
             "  PLACEMENT_END\nDREDGE_OPERATION_END\n");
  const dredge_operation_type& o = dredge_def.dredge_operations(1);
  // Cell 2 averages two marked and two unmarked nodes and must not become a source cell; the area,
  // marked on the nodes of cell 1, likewise leaves it out.
  ASSERT_EQ(o.nsrccells, 1);
  EXPECT_EQ(o.srccells(1), 3);
  EXPECT_EQ(o.dredgedepth(1), 5.0f);
  EXPECT_EQ(o.startcell, 3);
  ASSERT_EQ(o.nplacecells(1), 1);
  EXPECT_EQ(o.placecells(1, 1), 1);
}

// A log that cannot be created stops the set-up naming it.
TEST_F(test_dredge, log_that_cannot_be_created) {
  test_grid(2, 1, {2, 3});
  test_dataset("chan.h5", "D", {4, 4});
  // A folder under the log's name makes opening that name as a file for writing fail.
  std::filesystem::create_directory(dir_ / "DredgeDetailsOpNum_1.csv");
  EXPECT_TRUE(test_cards("DREDGE_OPERATION_BEGIN\n  DREDGE_BEGIN\n    DEPTH_DATASET chan.h5 D\n  DREDGE_END\n"
                         "DREDGE_OPERATION_END\n").empty());
  // The set-up proper succeeds; the logs are opened by the next call, so the two are called one by
  // one here to show which of them stops.
  dredge_init();
  EXPECT_THROW(dredge_start_logs(), run_stopped);
  EXPECT_NE(test_take_log().find("ERROR: Could not create dredge log file: DredgeDetailsOpNum_1.csv"),
            std::string::npos);
}

}  // namespace
}  // namespace zefrin
