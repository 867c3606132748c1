// The single-line structure cards and the tide-gate, schedule, weir, culvert and rubble-mound blocks: what
// lands in the tables, the line limits, comment lines and the unknown sub-cards.
#include <string>
#include <vector>

#include "flow/flow_def.h"
#include "test_struct_fixture.h"

namespace zefrin {
namespace {

template <class A>
std::vector<double> test_values(const A& a) {
  std::vector<double> v;
  for (int k = a.lbound(); k <= a.ubound(); ++k) v.push_back(static_cast<double>(a(k)));
  return v;
}
using test_list = std::vector<double>;

TEST_F(test_struct, single_line_cards_fill_their_tables) {
  const struct_def_t& s = struct_def;
  // A count of 0 is claimed and creates nothing.
  EXPECT_TRUE(test_cards("TIDE_GATE 0\nWEIR 0 7 8\nCULVERT 0\nRUBBLE_MOUND 0\n").empty());
  EXPECT_EQ(s.ntidegate + s.nweir + s.nculvert + s.nrubble, 0);
  EXPECT_FALSE(s.tgptr.allocated() || s.wrptr.allocated() || s.cvcell.allocated() || s.rmptr.allocated());

  // Cumulative positions 3 and 5: gate 1 has list positions 1-3, gate 2 positions 4-5.
  test_cards(
      "TIDE_GATE 2 3 5  11 12 13 21 22  1 1 0.5 0.5 0.5  2 0.8 0.7 1.5 -2.0 1  1 0.6 0.5 1.0 -1.0 2 99\n"
      "TIDE_GATE_OPERATION_SCHEDULE 1 7 3 3  0.0 12.5 6.0  9.9\n"
      "WEIR 1 2 31 32 1 1 4 3 0.6 0.5 -1.0 2\n"
      "CULVERT 1 41 42 1 0 1.2 1.2 -1.5 -1.6 30 0.4 0.3 0.2 0.1 0.03 0.025 90 180\n");
  EXPECT_EQ(test_values(s.tgptr), (test_list{0, 3, 5}));
  EXPECT_EQ(test_values(s.tgcell), (test_list{11, 12, 13, 21, 22}));
  EXPECT_EQ(test_values(s.tgseaside), (test_list{2, 1}));
  EXPECT_EQ(test_values(s.tgbayside), (test_list{4, 3}));
  EXPECT_EQ(s.tgcoef(2, 1), 0.6f);
  EXPECT_EQ(s.tgbotelev(1), -2.0f);
  EXPECT_EQ(test_values(s.tgmeth), (test_list{1, 2}));
  EXPECT_EQ(test_values(s.tgdqup), (test_list{0, 0, 0, 0, 0}));
  // A type code outside 1..4 is stored as read.
  EXPECT_EQ(test_values(s.tgoptype), (test_list{1, 7}));
  EXPECT_EQ(test_values(s.tgschedptr), (test_list{0, 3, 3}));
  EXPECT_EQ(test_values(s.tgsched), (test_list{0.0, 12.5, 6.0}));
  EXPECT_EQ(s.wrseaside(1), 4);
  EXPECT_EQ(s.wrbayside(1), 2);
  EXPECT_EQ(s.wrtype(1), 3);
  EXPECT_EQ(s.wrcrest(1), -1.0f);
  EXPECT_EQ(s.cvcell(1, 2), 42);
  EXPECT_EQ(s.cvwidth(1), 1.2f);
  EXPECT_EQ(s.cvradius(1), 0.6f);
  EXPECT_EQ(s.cvanglebay(1), 1.5707964f);
  EXPECT_EQ(s.cvanglesea(1), 3.1415927f);
  EXPECT_EQ(s.cvexitsea(1), 0.1f);  // no defaults, no clamps on the card
  EXPECT_EQ(s.cvmanning(1), 0.025f);
}

TEST_F(test_struct, rubble_card_takes_viscosity_and_gravity_as_they_stand) {
  const struct_def_t& s = struct_def;
  flow_def.viskin = 1.0e-6f;
  flow_def.grav = 9.81f;
  test_cards("RUBBLE_MOUND 2 1 3 5 6 7 1.0 0.4 2 0.5 0.4 3\n");
  flow_def.grav = 5.0f;  // a later card changes nothing
  EXPECT_EQ(test_values(s.rmptr), (test_list{0, 1, 3}));
  EXPECT_EQ(test_values(s.rmcell), (test_list{5, 6, 7}));
  EXPECT_TRUE(test_close(s.rmforchb(1), 2.0 * 0.6 / (9.81 * 0.064), 0.0, 1e-6));
  EXPECT_TRUE(test_close(s.rmforcha(2), 360.0e-6 / (9.81 * 0.25), 0.0, 1e-6));
  EXPECT_FALSE(s.rmbasedepth.allocated());
}

TEST_F(test_struct, tide_gate_block_and_its_schedule) {
  const struct_def_t& s = struct_def;
  const std::vector<std::string> rest = test_cards(
      "TIDE_GATE_BEGIN\n"
      "  NUMBER_TIDE_GATE 3\n"
      "  NUM_CELL_TIDE_GATE 0 3 2\n"
      "\n"
      "  CELLS 1 2 3 4 5\n"
      "  DISTRIBUTION_COEFFICIENT 0.2 0.3 0.5 0.5 0.5\n"
      "  ORIENTATION 3 1 2\n"
      "  FLOW_COEFFICIENT 0.9 0.8 0.7 0.6 0.5 0.4\n"
      "  OPEN_HEIGHT 1 2 3\n"
      "  BOTTOM_ELEVATION -1 -2 -3\n"
      "  METH 1 1 2\n"
      "  SCHEDULE_BEGIN\n"
      "    OPERATION_TYPE EBB REGULAR DESIGNATED\n"
      "    NUM_CONTROL_ELEMENT 0 3 4\n"
      "    REG_START_TIME 0.0\n"
      "    REG_OPEN_FREQUENCY 12.5\n"
      "    REG_OPEN_DURATION 6.0\n"
      "    DES_START_TIME 10.0 30.0\n"
      "    DES_OPEN_DURATION 2.0 1.0\n"
      "  END\n"
      "TIDE_GATE_END\n");
  EXPECT_TRUE(rest.empty());
  EXPECT_EQ(s.ntidegate, 3);
  EXPECT_EQ(test_values(s.tgptr), (test_list{0, 0, 3, 5}));
  EXPECT_EQ(test_values(s.tgseaside), (test_list{3, 1, 2}));
  EXPECT_EQ(test_values(s.tgbayside), (test_list{1, 3, 4}));
  EXPECT_EQ(s.tgcoef(3, 1), 0.5f);
  EXPECT_EQ(s.tgcoef(3, 2), 0.4f);
  EXPECT_EQ(s.tgdist(3), 0.5f);
  EXPECT_EQ(s.tgopenh(2), 2.0f);
  EXPECT_EQ(test_values(s.tgoptype), (test_list{3, 1, 2}));
  EXPECT_EQ(test_values(s.tgschedptr), (test_list{0, 0, 3, 7}));
  EXPECT_EQ(test_values(s.tgsched), (test_list{0.0, 12.5, 6.0, 10.0, 2.0, 30.0, 1.0}));
  EXPECT_EQ(s.tgopen.size(), 5);
}

TEST_F(test_struct, schedule_slots_follow_the_order_of_the_lines) {
  const struct_def_t& s = struct_def;
  struct test_case {
    std::string types;
    std::string lines;
    test_list codes, sched;
  } cases[] = {
      // The position counts lines: a duration written first lands in the start slot.
      {"REG OPEN", "REG_OPEN_DURATION 6\nREG_START_TIME 1\nREG_OPEN_FREQUENCY 12\n", {1, 4}, {6, 1, 12}},
      {"ebb EBBING", "", {4, 3}, {0, 0, 0}},
      {"DESIGNATED Des", "", {2, 4}, {0, 0, 0}},
  };
  for (const test_case& c : cases) {
    test_reset();
    test_cards("TIDE_GATE_BEGIN\nNUMBER_TIDE_GATE 2\nSCHEDULE_BEGIN\nOPERATION_TYPE " + c.types +
               "\nNUM_CONTROL_ELEMENT 3 0\n" + c.lines + "SCHEDULE_END\nEND\n");
    EXPECT_EQ(test_values(s.tgoptype), c.codes) << c.types;
    EXPECT_EQ(test_values(s.tgsched), c.sched) << c.types;
  }
}

TEST_F(test_struct, weir_block) {
  const struct_def_t& s = struct_def;
  test_cards(
      "WEIR_BEGIN\n"
      "NUMBER_WEIRS 2\n"
      "NUM_CELL_WEIRS 2 3\n"
      "CELLS 7 8 9 10 11\n"
      "DISTRIBUTION_COEFFICIENT 1 1 1 1 1\n"
      "ORIENTATION 2 3\n"
      "METH 1 2\n"
      "ORIENTATION 4 1\n"  // stored, the sides stay those of the METH before it
      "TYPE 5 6\n"
      "FLOW_COEFFICIENT 0.6, 0.5, 0.7, 0.4\n"
      "CREST_ELEVATION -1.0 -0.5\n"
      "WEIR_END\n");
  EXPECT_EQ(test_values(s.wrptr), (test_list{0, 2, 5}));
  EXPECT_EQ(test_values(s.wrcell), (test_list{7, 8, 9, 10, 11}));
  EXPECT_EQ(s.wrcoef(1, 1), 0.6f);
  EXPECT_EQ(s.wrcoef(1, 2), 0.5f);
  EXPECT_EQ(s.wrcoef(2, 1), 0.7f);
  EXPECT_EQ(s.wrcoef(2, 2), 0.4f);
  EXPECT_EQ(test_values(s.wrorient), (test_list{4, 1}));
  EXPECT_EQ(test_values(s.wrseaside), (test_list{2, 3}));
  EXPECT_EQ(test_values(s.wrbayside), (test_list{4, 1}));
  EXPECT_EQ(test_values(s.wrtype), (test_list{5, 6}));
  EXPECT_EQ(test_values(s.wrcrest), (test_list{-1.0, -0.5}));
}

TEST_F(test_struct, culvert_block_defaults_clamps_and_last_width) {
  const struct_def_t& s = struct_def;
  test_cards("CULVERT_BEGIN\nNUMBER_CULVERTS 1\nCULVERT_END\n");
  EXPECT_EQ(s.cvtype(1), 2);
  EXPECT_EQ(s.cvflap(1), 0);
  EXPECT_EQ(s.cvdarcy(1), 0.04f);
  EXPECT_EQ(s.cvmanning(1), 0.02f);
  for (const array1<float>* a : {&s.cventrybay, &s.cvexitbay, &s.cventrysea, &s.cvexitsea}) EXPECT_EQ((*a)(1), 0.5f);

  test_reset();
  test_cards(
      "CULVERT_BEGIN\n"
      "# a comment line\n"
      "NUMBER_CULVERTS 3\n"
      "CELLS 1 2 3 4 5 6\n"
      "TYPE CIRCULAR BOX circular\n"
      "FLAP_GATE ON OFF on\n"
      "RADIUS 0.5 0.5 0.5\n"
      "WIDTH 2.0 3.0 1.0\n"
      "RADIUS 0.6 0.6 0.6\n"
      "HEIGHT 1.0 1.0 1.0\n"
      "DARCY_FRICTION_FACTOR 0 0.02 -1\n"
      "MANNINGS_COEFFICIENT 0.0001 0.03 0.02\n"
      "ENTRY_HEAD_LOSSES -0.2 0.3 0 0 0 0\n"
      "EXIT_HEAD_LOSSES 1 -1 0 0 0 0\n"
      "OUTFLOW_ANGLES 90 180 0 0 0 0\n"
      "END\n");
  EXPECT_EQ(test_values(s.cvtype), (test_list{1, 2, 2}));
  EXPECT_EQ(test_values(s.cvflap), (test_list{1, 0, 0}));
  EXPECT_EQ(s.cvradius(1), 0.6f);
  EXPECT_EQ(s.cvwidth(2), 1.2f);
  EXPECT_EQ(test_values(s.cvdarcy), (test_list{0.001f, 0.02f, 0.001f}));
  EXPECT_EQ(s.cvmanning(1), 0.001f);
  EXPECT_EQ(s.cventrybay(1), 0.0f);
  EXPECT_EQ(s.cventrysea(1), 0.3f);
  EXPECT_EQ(s.cvexitsea(1), 0.0f);
  EXPECT_EQ(s.cvanglebay(1), 1.5707964f);
  EXPECT_EQ(s.cvanglesea(1), 3.1415927f);
  EXPECT_EQ(s.cvcell(3, 1), 5);
  // The comment line is passed over silently; the lower-case words are taken as BOX and OFF, and the values
  // raised to their bounds, and each says so at its line.
  EXPECT_EQ(console_,
            "\nWARNING: TYPE circular is not a culvert shape, taken as BOX, line 5 of test.zfcards; the shapes (their "
            "first letters count): CIRCULAR BOX\n\n\nWARNING: FLAP_GATE on is not one of its words, taken as OFF, line "
            "6 of test.zfcards; the words: ON OFF\n\n"
            "\nWARNING: DARCY_FRICTION_FACTOR 0 is outside its range, 0.001 or more (raised to it): taken as 0.001, line "
            "11 of test.zfcards\n\n"
            "\nWARNING: DARCY_FRICTION_FACTOR -1 is outside its range, 0.001 or more (raised to it): taken as 0.001, line "
            "11 of test.zfcards\n\n"
            "\nWARNING: MANNINGS_COEFFICIENT 1e-04 is outside its range, 0.001 or more (raised to it): taken as 0.001, "
            "line 12 of test.zfcards\n\n"
            "\nWARNING: ENTRY_HEAD_LOSSES -0.2 is outside its range, 0 or more (raised to it): taken as 0, line 13 of "
            "test.zfcards\n\n"
            "\nWARNING: EXIT_HEAD_LOSSES -1 is outside its range, 0 or more (raised to it): taken as 0, line 14 of "
            "test.zfcards\n\n");

  // A later WIDTH decides the radius.
  test_reset();
  test_cards("CULVERT_BEGIN\nNUMBER_CULVERTS 1\nRADIUS 0.5\nWIDTH 2.0\nEND\n");
  EXPECT_EQ(s.cvradius(1), 1.0f);
}

// Blocks read at most their line limit (blank lines do not count); the lines after go back to the card loop.
TEST_F(test_struct, blocks_end_at_their_line_limits) {
  auto lines = [](int k, const std::string& line) {
    std::string t;
    for (int i = 0; i < k; ++i) t += line + "\n\n";
    return t;
  };
  struct test_case {
    std::string text;
    int limit_count;  // the value the block's last line in the limit leaves
  } cases[] = {
      {"TIDE_GATE_BEGIN\nNUMBER_TIDE_GATE 1\n" + lines(28, "OPEN_HEIGHT 1") + "OPEN_HEIGHT 2\nOPEN_HEIGHT 3\n", 2},
      {"WEIR_BEGIN\nNUMBER_WEIRS 1\n" + lines(28, "CREST_ELEVATION 1") + "CREST_ELEVATION 2\nCREST_ELEVATION 3\n", 2},
      {"CULVERT_BEGIN\nNUMBER_CULVERTS 1\n" + lines(18, "! comment") + "HEIGHT 2\nHEIGHT 3\n", 2},
  };
  const struct_def_t& s = struct_def;
  for (const test_case& c : cases) {
    test_reset();
    const std::vector<std::string> rest = test_cards(c.text);
    ASSERT_EQ(rest.size(), 1u);
    const float v = s.ntidegate ? s.tgopenh(1) : s.nweir ? s.wrcrest(1) : s.cvheight(1);
    EXPECT_EQ(v, static_cast<float>(c.limit_count)) << rest[0];
  }
  // The rubble-mound block: ten lines, the first one among them.
  test_reset();
  const std::vector<std::string> rest =
      test_cards("RUBBLE_MOUND_BEGIN\nROCK_DIAMETER_CONSTANT 0.5\n" + lines(8, "STRUCTURE_POROSITY_CONSTANT 0.3") +
                 "STRUCTURE_POROSITY_CONSTANT 0.4\nSTRUCTURE_POROSITY_CONSTANT 0.5\n");
  EXPECT_EQ(rest, (std::vector<std::string>{"STRUCTURE_POROSITY_CONSTANT"}));
  EXPECT_EQ(s.rmdiamconst, 0.5f);
  EXPECT_EQ(s.rmporoconst, 0.4f);
}

TEST_F(test_struct, rubble_block_reads_datasets_and_constants) {
  const struct_def_t& s = struct_def;
  EXPECT_TRUE(test_cards("RUBBLE_MOUND_BEGIN\n"
                         "  RUBBLE_MOUND_DATASET rm.h5 \"Datasets/Rubble Mound\"\n"
                         "  ROCK_DIAMETER_DATASET rm.h5 Datasets/Diameter\n"
                         "  STRUCTURE_POROSITY_CONSTANT 0.4\n"
                         "  STRUCTURE_BASE_DEPTH_CONSTANT 4.0\n"
                         "  FORCHHEIMER_COEFF_METHOD 2\n"
                         "RUBBLE_MOUND_END\n")
                  .empty());
  EXPECT_EQ(s.rubbleblock, 1);
  EXPECT_EQ(s.rmfile, zefrin_def.flowpath + "rm.h5");
  EXPECT_EQ(s.rmpath, "Datasets/Rubble Mound");
  EXPECT_EQ(s.rmdiampath, "Datasets/Diameter");
  EXPECT_EQ(s.rmbaseconst, 4.0f);
  EXPECT_EQ(s.rmmethodconst, 2.0f);
  EXPECT_EQ(s.nrubble, 0);  // the cells come with the set-up

  // A comment line is passed over; an unknown word is reported by name, with its line, and passed over too
  // (not the block's end card left to the card loop).
  test_reset();
  test_take_log();
  EXPECT_TRUE(test_cards("RUBBLE_MOUND_BEGIN\n! comment\nROCK_DIAMETER_CONSTANT 0.5\nROCK_DIAMETR_CONSTANT 0.6\n"
                         "RUBBLE_MOUND_END\n")
                  .empty());
  EXPECT_EQ(s.rmdiamconst, 0.5f);
  EXPECT_EQ(test_take_log(),
            "\nWARNING: Card ROCK_DIAMETR_CONSTANT not found in block RUBBLE_MOUND_BEGIN, line 4 of test.zfcards\n\n");
}

// Unknown sub-cards of the tide-gate, schedule and weir blocks warn naming the word, the block, the line
// and the file (console and log), wait for one line and go on; those of the culvert block warn without
// waiting.
TEST_F(test_struct, unknown_subcards_warn_naming_block_line_and_file) {
  auto warning = [](const std::string& word, const std::string& block, int line) {
    return "WARNING: Card " + word + " not found in block " + block + ", line " + std::to_string(line) +
           " of test.zfcards\n";
  };
  const std::string wait = "\nPress any key to continue.\n";
  keys_.str("first\nsecond\nthird\n");
  test_cards("WEIR_BEGIN\nnUMBER_WEIRS 1\nNUMBER_WEIRS 1\n# comment\nEND\n");
  EXPECT_NE(console_.find(warning("nUMBER_WEIRS", "WEIR_BEGIN", 2) + wait), std::string::npos) << console_;
  EXPECT_NE(console_.find(warning("#", "WEIR_BEGIN", 4) + wait), std::string::npos) << console_;
  EXPECT_EQ(struct_def.nweir, 1);
  std::string left;
  std::getline(keys_, left);
  EXPECT_EQ(left, "third");  // one line per warning
  EXPECT_NE(test_take_log().find(warning("nUMBER_WEIRS", "WEIR_BEGIN", 2)), std::string::npos);

  test_reset();
  test_cards("TIDE_GATE_BEGIN\nNUMBER_TIDE_GATE 1\nSCHEDULE_BEGIN\n! note\nSCHEDULE_END\nnote\nEND\n");
  EXPECT_NE(console_.find(warning("!", "SCHEDULE_BEGIN", 4) + wait), std::string::npos) << console_;
  EXPECT_NE(console_.find(warning("note", "TIDE_GATE_BEGIN", 6) + wait), std::string::npos) << console_;

  // At the end of input the wait goes on at once.
  test_reset();
  test_cards("CULVERT_BEGIN\nNUMBER_CULVERTS 1\nwidth 2\nCULVERT_END\n");
  EXPECT_NE(console_.find(warning("width", "CULVERT_BEGIN", 3)), std::string::npos) << console_;
  EXPECT_EQ(console_.find(wait), std::string::npos) << console_;
}

// A block cut off by the end of the file ends there.
TEST_F(test_struct, blocks_end_at_the_end_of_the_file) {
  for (const char* text : {"TIDE_GATE_BEGIN\nNUMBER_TIDE_GATE 1\nSCHEDULE_BEGIN\nOPERATION_TYPE EBB\n",
                           "WEIR_BEGIN\nNUMBER_WEIRS 1\nMETH 1", "CULVERT_BEGIN\nNUMBER_CULVERTS 1\n",
                           "RUBBLE_MOUND_BEGIN\nROCK_DIAMETER_CONSTANT 1\n"}) {
    test_reset();
    EXPECT_TRUE(test_cards(text).empty()) << text;
  }
  EXPECT_EQ(struct_def.rmdiamconst, 1.0f);
}

}  // namespace
}  // namespace zefrin
