// Structure input that the readers refuse where they read it, each naming the card's line and file.
#include <string>

#include "test_struct_fixture.h"

namespace zefrin {
namespace {

const std::string gate_card = "TIDE_GATE 1 1 5 1.0 1 0.5 0.5 1 -1 1\n";
const std::string weir_card = "WEIR 1 1 5 1.0 1 1 0.5 0.5 -1 1\n";
const std::string culvert_line = "CULVERT 1 1 2 2 0 1 1 -1 -1 10 0.5 0.5 0.5 0.5 0.04 0.02 0 0\n";

TEST_F(test_struct, input_that_leaves_tables_undefined_is_refused_where_read) {
  struct test_case {
    std::string text;
    std::string error;  // the first line of the error
    std::string line;   // the line it names
  } cases[] = {
      // Values missing from the line or not of their kind (the next line is never taken).
      {"WEIR_BEGIN\nNUMBER_WEIRS 1\nNUM_CELL_WEIRS 3\nCELLS 1 2\n3\n", "Could not read ZEFRIN-Flow Control file card:\nCELLS",
       "  Line 4: CELLS 1 2"},
      {"TIDE_GATE 1 1 5 1.0 1 0.5 0.5 1 -1\n1\n", "Could not read ZEFRIN-Flow Control file card:\nTIDE_GATE",
       "  Line 1: TIDE_GATE 1 1 5 1.0 1 0.5 0.5 1 -1"},
      {"CULVERT_BEGIN\nNUMBER_CULVERTS 1\nHEIGHT high\n", "Could not read ZEFRIN-Flow Control file card:\nHEIGHT",
       "  Line 3: HEIGHT high"},
      // A sub-card before the one that creates its table.
      {"WEIR_BEGIN\nNUMBER_WEIRS 1\nCELLS 1\n", "CELLS before NUM_CELL_WEIRS", "  Line 3: CELLS 1"},
      {"TIDE_GATE_BEGIN\nORIENTATION 1\n", "ORIENTATION before NUMBER_TIDE_GATE", "  Line 2: ORIENTATION 1"},
      {"TIDE_GATE_BEGIN\nSCHEDULE_BEGIN\n", "SCHEDULE_BEGIN before NUMBER_TIDE_GATE", "  Line 2: SCHEDULE_BEGIN"},
      {"TIDE_GATE_BEGIN\nNUMBER_TIDE_GATE 1\nSCHEDULE_BEGIN\nREG_START_TIME 0\n",
       "REG_START_TIME before NUM_CONTROL_ELEMENT", "  Line 4: REG_START_TIME 0"},
      {"CULVERT_BEGIN\nWIDTH 1\n", "WIDTH before NUMBER_CULVERTS", "  Line 2: WIDTH 1"},
      // More schedule value lines than slots.
      {"TIDE_GATE_BEGIN\nNUMBER_TIDE_GATE 1\nSCHEDULE_BEGIN\nNUM_CONTROL_ELEMENT 1\nREG_START_TIME 0\n"
       "REG_OPEN_FREQUENCY 12\n",
       "More schedule value lines than NUM_CONTROL_ELEMENT gives", "  Line 6: REG_OPEN_FREQUENCY 12"},
      // Designated windows that would run into the next gate's slots.
      {"TIDE_GATE_BEGIN\nNUMBER_TIDE_GATE 2\nSCHEDULE_BEGIN\nNUM_CONTROL_ELEMENT 4 3\nDES_START_TIME 1 5\n",
       "DES_START_TIME of tide gate 1 runs past its schedule values", "  Line 5: DES_START_TIME 1 5"},
      // A second definition of a kind or of a table.
      {weir_card + "WEIR_BEGIN\n", "Weirs given twice", "  Line 2: WEIR_BEGIN"},
      {"WEIR_BEGIN\nNUMBER_WEIRS 1\nNUMBER_WEIRS 1\n", "NUMBER_WEIRS given twice", "  Line 3: NUMBER_WEIRS 1"},
      {"TIDE_GATE_BEGIN\nNUMBER_TIDE_GATE 1\nEND\n" + gate_card, "Tide gates given twice",
       "  Line 4: " + gate_card.substr(0, gate_card.size() - 1)},
      {culvert_line + culvert_line, "Culverts given twice", "  Line 2: " + culvert_line.substr(0, culvert_line.size() - 1)},
      {"TIDE_GATE_BEGIN\nNUMBER_TIDE_GATE 1\nSCHEDULE_BEGIN\nNUM_CONTROL_ELEMENT 1\nNUM_CONTROL_ELEMENT 1\n",
       "NUM_CONTROL_ELEMENT given twice", "  Line 5: NUM_CONTROL_ELEMENT 1"},
      {"CULVERT_BEGIN\nNUMBER_CULVERTS 1\nNUMBER_CULVERTS 1\n", "NUMBER_CULVERTS given twice",
       "  Line 3: NUMBER_CULVERTS 1"},
      {gate_card + "TIDE_GATE_OPERATION_SCHEDULE 4 0\nTIDE_GATE_OPERATION_SCHEDULE 4 0\n",
       "Tide gate operation schedule given twice", "  Line 3: TIDE_GATE_OPERATION_SCHEDULE 4 0"},
      {"RUBBLE_MOUND 1 1 5 0.5 0.4 1\nRUBBLE_MOUND_BEGIN\n", "Rubble mounds given twice", "  Line 2: RUBBLE_MOUND_BEGIN"},
      {"RUBBLE_MOUND_BEGIN\nEND\nRUBBLE_MOUND 1 1 5 0.5 0.4 1\n", "Rubble mounds given twice",
       "  Line 3: RUBBLE_MOUND 1 1 5 0.5 0.4 1"},
      // Values that leave a table undefined.
      {"WEIR 1 1 5 1.0 5 1 0.5 0.5 -1 1\n", "ORIENTATION of weir 1 must be 1 to 4, not 5",
       "  Line 1: WEIR 1 1 5 1.0 5 1 0.5 0.5 -1 1"},
      {"TIDE_GATE_BEGIN\nNUMBER_TIDE_GATE 2\nORIENTATION 1 0\n", "ORIENTATION of tide gate 2 must be 1 to 4, not 0",
       "  Line 3: ORIENTATION 1 0"},
      {"RUBBLE_MOUND 1 1 5 0.5 0.4 2.5\n", "Forchheimer method of rubble mound 1 must be 1, 2, 3 or 4",
       "  Line 1: RUBBLE_MOUND 1 1 5 0.5 0.4 2.5"},
      {"RUBBLE_MOUND 2 1 2 5 6 0.5 0.4 1 0 0.4 1\n", "Could not read ZEFRIN-Flow Control file card:",
       "  Value 9 of the card (0) must be a rock diameter above 0 and at most 10000 m\n"
       "  Line 1: RUBBLE_MOUND 2 1 2 5 6 0.5 0.4 1 0 0.4 1"},
      {"RUBBLE_MOUND 1 1 5 0.5 1.5 1\n", "Could not read ZEFRIN-Flow Control file card:",
       "  Value 5 of the card (1.5) must be a porosity above 0 and at most 1\n  Line 1: RUBBLE_MOUND 1 1 5 0.5 1.5 1"},
      {"CULVERT 1 1 2 1 0 1.2 1.5 -1 -1 10 0.5 0.5 0.5 0.5 0.04 0.02 0 0\n",
       "Culvert 1 is circular and higher than its diameter",
       "  Line 1: CULVERT 1 1 2 1 0 1.2 1.5 -1 -1 10 0.5 0.5 0.5 0.5 0.04 0.02 0 0"},
      // In a block the culvert is whole at the block's end: the opening line is named.
      {"\nCULVERT_BEGIN\nNUMBER_CULVERTS 2\nTYPE BOX CIRCULAR\nRADIUS 0.5 0.5\nHEIGHT 1.0 1.1\nEND\n",
       "Culvert 2 is circular and higher than its diameter", "  Line 2: CULVERT_BEGIN"},
      // Counts and positions that would size a table below zero.
      {"WEIR_BEGIN\nNUMBER_WEIRS -1\n", "A count must be 0 or more: -1", "  Line 2: NUMBER_WEIRS -1"},
      {"WEIR 2 3 1 1 2 3\n", "Could not read ZEFRIN-Flow Control file card:",
       "  Value 3 of the card (1) must be a list position of 0 or more, not below the one before it (3)\n"
       "  Line 1: WEIR 2 3 1 1 2 3"},
      {gate_card + "TIDE_GATE_OPERATION_SCHEDULE 4 -1\n",
       "Cell positions must not decrease: structure 1 ends at -1, before 0", "  Line 2: TIDE_GATE_OPERATION_SCHEDULE 4 -1"},
  };
  for (const test_case& c : cases) {
    test_reset();
    try {
      test_cards(c.text);
      ADD_FAILURE() << "not refused: " << c.text;
    } catch (const run_stopped&) {
      const std::string log = test_take_log();
      EXPECT_NE(log.find("ERROR: " + c.error + "\n"), std::string::npos) << c.text << "\n" << log;
      EXPECT_NE(log.find(c.line + "\n  File: test.zfcards\n"), std::string::npos) << c.text << "\n" << log;
    }
  }
}

}  // namespace
}  // namespace zefrin
