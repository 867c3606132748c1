// The structures summary against golden texts; the console and the log receive the same lines.
#include <cstdlib>
#include <fstream>
#include <string>

#include "test_struct_fixture.h"

namespace zefrin {
namespace {

// The summary is printed straight from the cards as read: no grid is loaded and struct_init is not
// called, so the cell ids here need not exist in a grid.
TEST_F(test_struct, summary_golden_texts) {
  struct test_case {
    const char* golden;
    std::string cards;
  } cases[] = {
      {"print_off.txt", ""},
      {"print_rubble.txt", "RUBBLE_MOUND 1 1 5 0.5 0.4 1\n"},  // rubble mounds alone act: ON
      {"print_weirs.txt", "WEIR 1 1 5 1 2 1 0.5 0.5 -1 1\n"},
      {"print_all.txt",
       "TIDE_GATE 2 1 2 1 2 1 1 1 0.5 0.5 1 -1 1 1 0.5 0.5 1 -1 1\n"
       "WEIR 3 1 2 3 1 2 3 1 1 1 1 1 0.5 0.5 -1 1 1 1 0.5 0.5 -1 1 1 1 0.5 0.5 -1 1\n"
       "CULVERT_BEGIN\n"
       "  NUMBER_CULVERTS 2\n"
       "  CELLS 1 2 3 4\n"
       "  TYPE CIRCULAR BOX\n"
       "  WIDTH 1.2 9999.5\n"
       "  HEIGHT 1.2 0.9\n"
       "  LENGTH 30 123456\n"
       "  INVERT_ELEVATIONS -1.5 -1.6 100 -100\n"
       "  EXIT_HEAD_LOSSES 0.5 0.5 10 0\n"
       "  ENTRY_HEAD_LOSSES 0.5 0.5 0.25 0.5\n"
       "  DARCY_FRICTION_FACTOR 0.04 0.001\n"
       "  OUTFLOW_ANGLES 0 180 45 -90\n"
       "CULVERT_END\n"},
  };
  for (const test_case& c : cases) {
    test_reset();
    test_cards(c.cards);
    // Drops what reading the cards logged, so that the log taken below holds the summary alone and
    // can equal the captured console text.
    test_take_log();
    testing::internal::CaptureStdout();
    struct_print();
    const std::string console = testing::internal::GetCapturedStdout();
    const std::string log = test_take_log();
    const std::string path = std::string(ZEFRIN_TEST_SOURCE_DIR) + "/tests/unit/structures/golden/" + c.golden;
    // If the variable is set, even to an empty value, the golden file is rewritten first and the
    // next comparison then checks the log against itself. The temporary stream closes at the end
    // of this statement, before the file is read back.
    if (std::getenv("ZEFRIN_WRITE_GOLDEN")) std::ofstream(path, std::ios::binary) << log;
    EXPECT_EQ(log, test_read(path)) << c.golden;
    EXPECT_EQ(console, log) << c.golden;
  }
}

}  // namespace
}  // namespace zefrin
