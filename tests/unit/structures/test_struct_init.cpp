// Structure set-up: cells mapped to active cells, the bed of structure cells set to their structures, the
// rubble mounds of a block built from their datasets, and the set-up checks.
#include <string>
#include <vector>

#include "flow/flow_def.h"
#include "test_struct_fixture.h"

namespace zefrin {
namespace {

// Three rows of seven cells, the first column inactive; the structures lie in the middle row, whose grid-file
// ids 9 to 14 are active cells 7 to 12, between active cells to the north and south.
const std::vector<float> test_beds = {0.0f, -3.0f, 0.5f, -1.0f, -2.5f, -6.0f, -0.5f};

TEST_F(test_struct, set_up_maps_the_cells_and_sets_the_bed) {
  test_grid_options o = test_options(7, 3, [](int i, int) { return test_beds[static_cast<std::size_t>(i - 1)]; });
  o.active = [](int i, int) { return i > 1; };
  test_load_cart(dir_, o);
  // The marker dataset holds one value per grid-file cell: id 14 is the rubble-mound cell; its method comes
  // from a dataset too.
  std::vector<float> marker(21, 0.0f), method(21, 0.0f);
  marker[13] = 1.0f;
  method[13] = 2.0f;
  test_dataset("rm.h5", "Rubble", marker);
  test_dataset("rm.h5", "Method", method);
  test_cards(
      "WEIR 1 2 9 10 1 1 1 1 0.5 0.5 -1.0 1\n"                  // ids 9, 10: crest -1.0
      "CULVERT 2 11 12 2 0 1 1 -2.0 -2.0 10 0.5 0.5 0.5 0.5 0.04 0.02 0 0"  // bay id 11, sea id 12 at -2.0
      " 13 12 2 0 1 1 -3.0 -1.0 10 0.5 0.5 0.5 0.5 0.04 0.02 0 0\n"       // bay id 13 at -3.0
      "TIDE_GATE 1 2 13 14 1 1 1 0.5 0.5 1 -1.0 1\nTIDE_GATE_OPERATION_SCHEDULE 4 0\n"
      "RUBBLE_MOUND_BEGIN\n RUBBLE_MOUND_DATASET rm.h5 Rubble\n ROCK_DIAMETER_CONSTANT 0.5\n"
      " STRUCTURE_POROSITY_CONSTANT 0.4\n STRUCTURE_BASE_DEPTH_CONSTANT 4.0\n"
      " FORCHHEIMER_COEFF_METHOD_DATASET rm.h5 Method\nEND\n");
  flow_def.viskin = 1.0e-6f;
  struct_init();

  const struct_def_t& s = struct_def;
  EXPECT_EQ(s.wrcell(1), 7);
  EXPECT_EQ(s.wrcell(2), 8);
  EXPECT_EQ(s.cvcell(1, 1), 9);
  EXPECT_EQ(s.cvcell(2, 2), 10);
  EXPECT_EQ(s.tgcell(2), 12);
  ASSERT_EQ(s.nrubble, 1);
  EXPECT_EQ(s.rmptr(1), 1);
  EXPECT_EQ(s.rmcell(1), 12);
  EXPECT_EQ(s.rmbasedepth(1), 4.0f);
  EXPECT_EQ(s.rmmethod(1), 2.0f);
  EXPECT_TRUE(test_close(s.rmforcha(1), 1.8512e-3, 0.0, 1e-4));
  EXPECT_TRUE(test_close(s.rmforchb(1), 3.8226, 0.0, 1e-4));

  // Weir: -3.0 raised to the crest, 0.5 stays. Culvert 1: -1.0 lowered to the invert, -2.5 stays. Cell 11
  // is a gate cell (raised to -1.0) and then a culvert's bay end (lowered to -3.0): the later kind decides;
  // cell 12 is a gate cell and then a rubble-mound cell at minus its base depth.
  const std::vector<float> expected = {-1.0f, 0.5f, -2.0f, -2.5f, -3.0f, -4.0f};
  for (int i = 7; i <= 12; ++i) EXPECT_EQ(geo_def.zb(i), expected[static_cast<std::size_t>(i - 7)]) << i;
}

// A tide gate or weir whose sea or bay side is the grid's edge or an inactive cell stops set-up, naming it.
// Four columns by three rows, the first column inactive: cell (i, j) is grid-file id i + 4 (j - 1).
TEST_F(test_struct, a_gate_or_weir_side_must_be_active) {
  struct side_case {
    std::string cards;
    std::string error;  // "" where set-up goes on
  } cases[] = {
      {"WEIR 1 1 6 1.0 2 1 0.5 0.5 -1 1\n", "Weir 1 has no active cell on its bay side"},    // west: inactive
      {"WEIR 1 1 11 1.0 1 1 0.5 0.5 -1 1\n", "Weir 1 has no active cell on its sea side"},   // north: the edge
      {"TIDE_GATE 1 1 6 1.0 4 0.5 0.5 1 -1 1\nTIDE_GATE_OPERATION_SCHEDULE 4 0\n",
       "Tide gate 1 has no active cell on its sea side"},
      {"WEIR 1 1 7 1.0 1 1 0.5 0.5 -1 1\n", ""},
  };
  for (const side_case& c : cases) {
    test_reset();
    test_grid_options o = test_options(4, 3, [](int, int) { return -1.0; });
    o.active = [](int i, int) { return i > 1; };
    test_load_cart(dir_, o);
    test_cards(c.cards);
    if (c.error.empty()) {
      EXPECT_NO_THROW(struct_init()) << c.cards;
      continue;
    }
    EXPECT_THROW(struct_init(), run_stopped) << c.cards;
    EXPECT_EQ(test_error_line(), c.error) << c.cards;
  }
}

TEST_F(test_struct, rubble_mounds_of_the_card_keep_their_bed) {
  test_grid(3, 1, [](int, int) { return -2.0; });
  test_cards("RUBBLE_MOUND 1 2 1 2 0.5 0.4 1\n");
  struct_init();
  EXPECT_EQ(struct_def.rmcell(2), 2);
  for (int i = 1; i <= 3; ++i) EXPECT_EQ(geo_def.zb(i), -2.0f);
}

TEST_F(test_struct, rubble_block_constants_and_empty_marker) {
  test_grid(3, 1, [](int, int) { return -2.0; });
  // No cell marked: no tables, and the property datasets (missing here) are not read.
  test_dataset("rm.h5", "Rubble", {0, -1, 0});
  test_cards("RUBBLE_MOUND_BEGIN\nRUBBLE_MOUND_DATASET rm.h5 Rubble\nROCK_DIAMETER_DATASET none.h5 D\nEND\n");
  struct_init();
  EXPECT_EQ(struct_def.nrubble, 0);
  EXPECT_FALSE(struct_def.rmptr.allocated());

  // A constant wins over its dataset, which is then not read; a file not found as written is taken from
  // the control file's folder.
  test_reset();
  test_grid(3, 1, [](int, int) { return -2.0; });
  test_dataset("rm.h5", "Rubble", {0, 3, 0});
  test_cards("RUBBLE_MOUND_BEGIN\nRUBBLE_MOUND_DATASET rm.h5 Rubble\nROCK_DIAMETER_CONSTANT 0.5\n"
             "ROCK_DIAMETER_DATASET none.h5 D\nSTRUCTURE_POROSITY_CONSTANT 0.4\nSTRUCTURE_BASE_DEPTH_CONSTANT 1\n"
             "FORCHHEIMER_COEFF_METHOD 1\nEND\n");
  struct_init();
  ASSERT_EQ(struct_def.nrubble, 1);
  EXPECT_EQ(struct_def.rmdiam(1), 0.5f);
  EXPECT_TRUE(test_close(struct_def.rmforcha(1), 8.9148e-3, 0.0, 1e-4));
  EXPECT_EQ(geo_def.zb(2), -1.0f);
}

TEST_F(test_struct, set_up_refuses_what_it_cannot_place) {
  test_dataset("rm.h5", "Rubble", {0, 1, 0});
  test_dataset("rm.h5", "Empty", {});
  test_dataset("rm.h5", "Zero", {0, 0, 0});
  test_dataset("rm.h5", "Wet", {0, 1.2f, 0});
  const std::string rubble = "RUBBLE_MOUND_BEGIN\nRUBBLE_MOUND_DATASET rm.h5 Rubble\n";
  const std::string props = "STRUCTURE_BASE_DEPTH_CONSTANT 1\nFORCHHEIMER_COEFF_METHOD 1\n";
  const std::string gate = "TIDE_GATE 1 1 2 1 1 0.5 0.5 1 -1 1\n";
  struct test_case {
    std::string text;
    std::string error;
  } cases[] = {
      {gate, "Tide gate 1 has no operation schedule"},
      {"TIDE_GATE_OPERATION_SCHEDULE\n" + gate, "Tide gate 1 has no operation schedule"},
      {gate + "TIDE_GATE_OPERATION_SCHEDULE 1 2 0 12\n", "Tide gate 1 is regular with fewer than 3 schedule values"},
      {"WEIR_BEGIN\nNUMBER_WEIRS 1\nNUM_CELL_WEIRS 1\nCELLS 2\nMETH 1\nORIENTATION 1\nEND\n",
       "Weir 1 has no sea and bay sides"},
      {"CULVERT 1 1 3 2 0 1 1 -1 -1 10 0.5 0.5 0.5 0.5 0.04 0.02 0 0\n",
       "Structure cell not an active cell of the grid: 1"},
      {"RUBBLE_MOUND_BEGIN\nROCK_DIAMETER_CONSTANT 1\nEND\n", "No rubble mound dataset given for the rubble mounds"},
      {"RUBBLE_MOUND_BEGIN\nRUBBLE_MOUND_DATASET none.h5 Rubble\nEND\n", "Could not open file:"},
      {"RUBBLE_MOUND_BEGIN\nRUBBLE_MOUND_DATASET rm.h5 Empty\nEND\n", "Could not read rubble mound dataset"},
      {rubble + "STRUCTURE_POROSITY_CONSTANT 0.4\n" + props + "END\n", "No rock diameter given for the rubble mounds"},
      {rubble + "ROCK_DIAMETER_DATASET rm.h5 Zero\nSTRUCTURE_POROSITY_CONSTANT 0.4\n" + props + "END\n",
       "Invalid rock diameter at a rubble-mound cell: 0"},
      {rubble + "ROCK_DIAMETER_CONSTANT 1\nSTRUCTURE_POROSITY_DATASET rm.h5 Wet\n" + props + "END\n",
       "Invalid porosity at a rubble-mound cell: 1.2"},
      // A culvert block without a value that has no default (it would take 0: an invert at the datum).
      {"CULVERT_BEGIN\nNUMBER_CULVERTS 1\nCELLS 2 3\nWIDTH 1\nHEIGHT 1\nLENGTH 10\nOUTFLOW_ANGLES 0 0\nEND\n",
       "Culvert block without INVERT_ELEVATIONS"},
      {"CULVERT_BEGIN\nNUMBER_CULVERTS 1\nCELLS 2 3\nWIDTH 1\nHEIGHT 1\nLENGTH 10\nINVERT_ELEVATIONS -1 -1\nEND\n",
       "Culvert block without OUTFLOW_ANGLES"},
      // A method-2 weir one cell wide, where narrow channels are dried: it would never open.
      {"WEIR 1 1 2 1.0 2 1 0.5 0.5 -0.5 2\n", "Weir 1 is one cell wide and would never open"},
  };
  for (const test_case& c : cases) {
    test_reset();
    // Grid-file cell 1 is inactive.
    test_grid_options o = test_options(3, 1, [](int, int) { return -1.0; });
    o.active = [](int i, int) { return i > 1; };
    test_load_cart(dir_, o);
    test_cards(c.text);
    EXPECT_THROW(struct_init(), run_stopped) << c.text;
    EXPECT_EQ(test_error_line(), c.error) << c.text;
  }
}

// No grid file makes a cell without a face on a side: the record is edited by hand to reach that state.
TEST_F(test_struct, a_gate_cell_needs_faces_on_both_sides) {
  test_grid(3, 1, [](int, int) { return -1.0; });
  test_cards("TIDE_GATE 1 1 2 1 2 0.5 0.5 1 -1 1\nTIDE_GATE_OPERATION_SCHEDULE 4 0\n");
  for (int k = 1; k <= geo_def.ncface(2); ++k)
    if (geo_def.facedir(k, 2) == 4) geo_def.facedir(k, 2) = 1;
  EXPECT_THROW(struct_init(), run_stopped);
  const std::string log = test_take_log();
  EXPECT_NE(log.find("ERROR: Tide gate 1 has a cell with no face on its bay side\n  Cell: 2\n"), std::string::npos)
      << log;
}

// A run with structures: set-up places them before the flow forms its start depths, the rubble mounds of
// a block take the viscosity as it stands before the flow set-up, the summaries are written, and the first
// wet/dry pass keeps the method-1 weir's cell dry.
TEST_F(test_struct, a_run_with_structures_sets_up) {
  test_grid_file(4, 1, [](int i, int) { return i == 1 ? -3.0 : -2.0; });
  test_dataset("rm.h5", "Rubble", {0, 0, 0, 1});
  const bool stopped = test_prestart(
      "WEIR 1 1 2 1 2 1 0.5 0.5 -1.0 1\n"
      "RUBBLE_MOUND_BEGIN\nRUBBLE_MOUND_DATASET rm.h5 Rubble\n! a comment\nROCK_DIAMETER_CONSTANT 0.5\n"
      "STRUCTURE_POROSITY_CONSTANT 0.4\nSTRUCTURE_BASE_DEPTH_CONSTANT 4\nFORCHHEIMER_COEFF_METHOD 3\n"
      "RUBBLE_MOUND_END\nWATER_TEMPERATURE 25\n");
  ASSERT_FALSE(stopped) << console_;
  EXPECT_EQ(geo_def.zb(2), -1.0f);
  EXPECT_EQ(geo_def.zb(4), -4.0f);
  EXPECT_FLOAT_EQ(flow_def.h(2), 1.0f);
  EXPECT_FLOAT_EQ(flow_def.h(4), 4.0f);
  EXPECT_EQ(flow_def.iwet(2), 0);
  // The viscosity at set-up is the default; the flow set-up computes another one from the temperature.
  EXPECT_EQ(struct_def.rmforcha(1), 360.0f * 1.1812e-6f / (9.81f * 0.5f * 0.5f));
  EXPECT_NE(flow_def.viskin, 1.1812e-6f);
  // The block passes over its comment line: nothing is reported not found.
  EXPECT_EQ(console_.find("not found"), std::string::npos) << console_;
  EXPECT_NE(console_.find("  Structures:                   ON\n    Number of Weirs:        1\n"), std::string::npos)
      << console_;
}

}  // namespace
}  // namespace zefrin
