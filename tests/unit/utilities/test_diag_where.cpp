// The places the readers and the time loop hold, and the line the message service adds from them.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "test_diag_fixture.h"
#include "test_threads.h"
#include "utilities/diag_def.h"
#include "utilities/diag_lib.h"
#include "utilities/run_stopped.h"
#include "utilities/zefrin_omp.h"

using namespace zefrin;
using namespace zefrin::diag_lib;
using testing::internal::CaptureStdout;
using testing::internal::GetCapturedStdout;

using diag_where = test_diag_fixture;

namespace {

diag_place card(std::string file, std::string name, int line, std::string block = {}, int block_line = 0) {
  diag_place p;
  p.kind = place_card;
  p.file = std::move(file);
  p.card = std::move(name);
  p.line = line;
  // line is where the reader stands and card_line is where the card was read. The card is named
  // only while the two agree, so a test that wants a place past its card changes line alone.
  p.card_line = line;
  p.block = std::move(block);
  p.block_line = block_line;
  return p;
}

// Returns the console text of an error stop. The run_stopped that ends the call is swallowed so
// that the captured output can still be collected, and the capture is closed on that path too.
std::string error_block(const std::vector<std::string>& pieces) {
  CaptureStdout();
  try {
    diag_print_error_v(pieces);
  } catch (const run_stopped&) {
  }
  return GetCapturedStdout();
}

}  // namespace

TEST_F(diag_where, the_line_names_the_innermost_place_and_each_outer_file) {
  const double seconds = 12600.0;
  const int step = 120;
  struct row {
    const char* what;
    std::vector<diag_place> places;
    const char* line;
  };
  diag_place data = card("bay.tel", "", 0);
  data.kind = place_file;
  data.line = 20;
  diag_place set = card("ic.h5", "", 0);
  set.kind = place_dataset;
  set.path = "Datasets/Salinity";
  diag_place value = set;
  value.index = 5;
  diag_place clock;
  clock.kind = place_run;
  // The place holds addresses, not values, so both variables must outlive the scopes made from it.
  // 12600 s / 3600 gives the 3.5 hrs expected below.
  clock.seconds = &seconds;
  clock.step = &step;
  diag_place doing;
  doing.kind = place_run;
  doing.doing = "the sediment transport";
  diag_place in_block = card("bed.zfcards", "LAYER_NUMBER", 40, "BED_LAYER_BEGIN", 38);
  diag_place past_card = in_block;
  past_card.line = 45;  // the block's end, past its last card
  // Places are listed from the outermost to the innermost, while the line starts with the
  // innermost and goes outward, separated by semicolons. Two places in one file give only the
  // inner one, and the two run places join into one entry with a comma.
  const std::vector<row> rows = {
      {"nothing", {}, ""},
      {"a card", {card("wind.zfcards", "WSE_MAX", 11)}, "  At: card WSE_MAX, line 11 of wind.zfcards"},
      {"a card inside a block",
       {in_block},
       "  At: card LAYER_NUMBER, line 40 of bed.zfcards (in block BED_LAYER_BEGIN of line 38)"},
      {"past the block's card", {past_card}, "  At: line 45 of bed.zfcards (in block BED_LAYER_BEGIN of line 38)"},
      {"a data file's line", {data}, "  At: line 20 of bay.tel"},
      {"a file named by a card",
       {card("wind.zfcards", "WIND_SPEED_CURVE", 7), data},
       "  At: line 20 of bay.tel; card WIND_SPEED_CURVE, line 7 of wind.zfcards"},
      {"a dataset", {set}, "  At: dataset Datasets/Salinity in ic.h5"},
      {"a value of a dataset", {value}, "  At: index 5 of dataset Datasets/Salinity in ic.h5"},
      {"the innermost place of a file alone",
       {card("x.zfcards", "GRID_FILE", 2), card("x.zfcards", "", 0)},
       "  At: x.zfcards"},
      {"the run", {clock, doing}, "  At: 3.5 hrs into the run (time step 120), the sediment transport"},
      {"a file read during the run", {clock, data}, "  At: line 20 of bay.tel; 3.5 hrs into the run (time step 120)"},
  };
  for (const row& r : rows) {
    // The number of scopes differs by row, so they live in a vector that ends with the row.
    // Holding them by pointer keeps each at a fixed address while the vector grows.
    std::vector<std::unique_ptr<where>> scopes;
    for (const diag_place& p : r.places) scopes.push_back(std::make_unique<where>(p));
    EXPECT_EQ(where_line(), r.line) << r.what;
  }
  EXPECT_EQ(where_line(), "") << "every scope has ended";
}

TEST_F(diag_where, errors_and_warnings_end_with_the_place_their_lines_do_not_name) {
  keys.str("");
  const where at(card("case.zfcards", "WSE_OUT_FILE", 16));
  const std::string at_line = "  At: card WSE_OUT_FILE, line 16 of case.zfcards";
  // The place comes after the message's own lines and before the key-press prompt. The log gets
  // the same block without the prompt.
  EXPECT_EQ(error_block({"Could not create scalar dataset: ", "Simulation/Water_Elevation"}),
            "\nERROR: Could not create scalar dataset:\nSimulation/Water_Elevation\n" + at_line +
                "\n   Press any key to continue.\n");
  EXPECT_EQ(log(), "\nERROR: Could not create scalar dataset:\nSimulation/Water_Elevation\n" + at_line + "\n");
  CaptureStdout();
  diag_print_warning("Extremely low sediment porosity specified");
  // In a warning the place stands before the empty line that closes the block.
  EXPECT_EQ(GetCapturedStdout(), "\nWARNING: Extremely low sediment porosity specified\n" + at_line + "\n\n");
  // Lines that name the file and a line of it already say where: nothing is added. The file alone, or a
  // line of another file, is not enough.
  const std::vector<std::pair<std::vector<std::string>, bool>> named = {
      {{"Could not read card: ", "WSE_OUT_FILE", "  Line 16: WSE_OUT_FILE \"\"", "  File: case.zfcards"}, true},
      {{"Problem reading 2dm file: ", "case.zfcards", "  Line: 16"}, true},
      {{"Bad value", "  Card: WSE_OUT_FILE, line 16 of ./case.zfcards"}, true},
      {{"Bad value", "  File: case.zfcards"}, false},
      {{"Bad value", "  Rows run past the file: line 17 of case.zfcards"}, true},
      {{"Bad value", "  File: case.zfcards", "  at the end of the file"}, true},
      {{"Bad value", "  File: old_case.zfcards, line 16"}, false},
  };
  for (const auto& [lines, is_named] : named) {
    const std::string block = error_block(lines);
    EXPECT_EQ(block.find(at_line) == std::string::npos, is_named) << block;
  }
}

TEST_F(diag_where, the_outer_places_a_message_does_not_name_are_added) {
  keys.str("");
  const where outer(card("child.zfcards", "PARENT_BEGIN", 5));
  const where inner(card("parent.zfcards", "GRID_FILE", 2));
  EXPECT_EQ(error_block(
                {"Could not find parent grid: parent_grid.h5", "  Card: GRID_FILE, line 2", "  File: parent.zfcards"}),
            "\nERROR: Could not find parent grid: parent_grid.h5\n  Card: GRID_FILE, line 2\n  File: parent.zfcards\n"
            "  At: card PARENT_BEGIN, line 5 of child.zfcards\n   Press any key to continue.\n");
}

TEST_F(diag_where, a_place_follows_its_readers_line_counter_until_it_is_fixed) {
  int cursor = 3;
  where at = where::file("speed.xys", &cursor);
  EXPECT_EQ(where_line(), "  At: line 3 of speed.xys");
  // Nothing is called between the two checks: the scope keeps the counter's address and reads it
  // when the line is made, so the counter must live as long as the scope.
  cursor = 9;
  EXPECT_EQ(where_line(), "  At: line 9 of speed.xys");
  // Fixing the line cuts the tie to the counter, which still holds 9. Zero stands for no known
  // line, so the file is named alone.
  at.set_line(0);
  EXPECT_EQ(where_line(), "  At: speed.xys");
}

TEST_F(diag_where, a_block_card_read_moves_the_card_place_of_its_file) {
  int cursor = 38;
  // Only the address matters: where_card_read finds the place whose source is the same pointer.
  const int source = 0;  // stands for the reader
  diag_place p = card("bed.zfcards", "BED_LAYER_BEGIN", 38);
  p.line_now = &cursor;
  p.source = &source;
  const where at(p);
  EXPECT_EQ(where_card_read(&source, "BED_LAYER_BEGIN"), &at.place()) << "the block's own card";
  EXPECT_EQ(where_line(), "  At: card BED_LAYER_BEGIN, line 38 of bed.zfcards");
  cursor = 40;
  where_card_read(&source, "LAYER_NUMBER");
  EXPECT_EQ(where_line(), "  At: card LAYER_NUMBER, line 40 of bed.zfcards (in block BED_LAYER_BEGIN of line 38)");
  // It has the same value as source but another address, so no place matches and null comes back.
  const int other = 0;
  EXPECT_EQ(where_card_read(&other, "THICKNESS"), nullptr) << "a file no place follows";
}

TEST_F(diag_where, parallel_regions_read_the_places_and_push_none) {
#ifndef ZEFRIN_OPENMP
  GTEST_SKIP() << "a build without OpenMP has no parallel regions";
#endif
  test_force_threads(4);
  const where at(card("case.zfcards", "GRID_FILE", 2));
  // One slot for each iteration lets the threads store results without a lock, and the checks wait
  // until the loop is over.
  std::vector<std::string> seen(4);
  std::vector<int> depth(4);
  ZEFRIN_OMP(omp parallel for schedule(static, 1) num_threads(4))
  for (int t = 0; t < 4; ++t) {
    // The list of places is shared by the threads, so a scope made inside the region must leave it
    // alone. The line therefore still names the outer card and the depth stays 1.
    const where inert = where::file("not_pushed.dat");
    seen[static_cast<std::size_t>(t)] = where_line();
    depth[static_cast<std::size_t>(t)] = static_cast<int>(diag_def.places.size());
  }
  for (int t = 0; t < 4; ++t) {
    EXPECT_EQ(seen[static_cast<std::size_t>(t)], "  At: card GRID_FILE, line 2 of case.zfcards");
    EXPECT_EQ(depth[static_cast<std::size_t>(t)], 1);
  }
}

TEST_F(diag_where, a_log_that_cannot_be_written_is_named) {
  // On Linux this device can be opened but refuses every write for lack of space, so the test
  // reaches the failed write and not the failed open. The error is looked for on the console, as
  // the log cannot take it.
  diag_def.dgfile = "/dev/full";
  CaptureStdout();
  EXPECT_THROW(diag_print_message("lost"), run_stopped);
  EXPECT_NE(GetCapturedStdout().find("ERROR: Could not write diagnostic file: /dev/full"), std::string::npos);
}
