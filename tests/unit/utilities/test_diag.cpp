#include <gtest/gtest.h>

#include <string>

#include "test_diag_fixture.h"
#include "utilities/diag_def.h"
#include "utilities/diag_lib.h"
#include "utilities/run_stopped.h"

using namespace zefrin;
using namespace zefrin::diag_lib;
using testing::internal::CaptureStdout;
using testing::internal::GetCapturedStdout;

using diag = test_diag_fixture;

TEST_F(diag, message_writes_each_piece_to_console_then_log) {
  CaptureStdout();
  diag_print_message("First line   ", "  indented", "    ", "last");
  EXPECT_EQ(GetCapturedStdout(), "First line\n  indented\n\nlast\n");
  EXPECT_EQ(log(), "First line\n  indented\n\nlast\n");
  EXPECT_FALSE(diag_log_is_open());

  CaptureStdout();
  diag_print_message("one");
  EXPECT_EQ(GetCapturedStdout(), "one\n");
  EXPECT_EQ(log(), "First line\n  indented\n\nlast\none\n");
}

TEST_F(diag, warning_and_error_blocks) {
  CaptureStdout();
  diag_print_warning("Bad value  ");
  diag_print_warning("Invalid value for card: ", "DEBUG_MODE", "  Value must be either ON or OFF");
  EXPECT_EQ(GetCapturedStdout(),
            "\nWARNING: Bad value\n\n"
            "\nWARNING: Invalid value for card:\nDEBUG_MODE\n  Value must be either ON or OFF\n\n");

  test_write(diag_def.dgfile, "");
  keys.str("\n");
  CaptureStdout();
  try {
    diag_print_error("Could not find file: ", "grids/bay.h5");
    ADD_FAILURE() << "an error returned";
  } catch (const run_stopped& e) {
    EXPECT_EQ(std::string(e.what()), "Could not find file:");
  }
  // The key-press prompt goes to the console only; no empty line closes the error block.
  EXPECT_EQ(GetCapturedStdout(), "\nERROR: Could not find file:\ngrids/bay.h5\n   Press any key to continue.\n");
  EXPECT_EQ(log(), "\nERROR: Could not find file:\ngrids/bay.h5\n");
}

TEST_F(diag, error_closes_a_held_log_and_takes_one_line_of_input) {
  keys.str("first reply\nsecond reply\n");
  {
    diag_log_hold hold;
    CaptureStdout();
    EXPECT_THROW(diag_print_error("Model is divergent", "  Please check model setup and restart run"),
                 run_stopped);
    GetCapturedStdout();
    EXPECT_FALSE(diag_log_is_open());
  }
  std::string rest;
  std::getline(keys, rest);
  EXPECT_EQ(rest, "second reply");
  // End of input counts as the key press: the stop does not wait.
  CaptureStdout();
  EXPECT_THROW(diag_print_error("again"), run_stopped);
  GetCapturedStdout();
  EXPECT_EQ(log(), "\nERROR: Model is divergent\n  Please check model setup and restart run\n\nERROR: again\n");
}

TEST_F(diag, messages_inside_a_held_block_keep_the_log_open_and_in_order) {
  CaptureStdout();
  {
    diag_log_hold hold;
    EXPECT_TRUE(diag_log_is_open());
    diag_print_lines({"Summary:", "  first  "});
    diag_print_warning("Something odd");
    EXPECT_TRUE(diag_log_is_open());
    diag_print_lines({"  second"});
    // Every line is on disk already while the block is open.
    EXPECT_EQ(log(), "Summary:\n  first  \n\nWARNING: Something odd\n\n  second\n");
  }
  GetCapturedStdout();
  EXPECT_FALSE(diag_log_is_open());
}

// The banner's lines and those after it are held until the run knows its start mode: a cold start replaces
// an earlier log, a continued run follows it, and a run that stops before it knows keeps it.
TEST_F(diag, a_held_log_replaces_an_earlier_one_on_a_cold_start_and_follows_it_otherwise) {
  struct row {
    const char* start;  // "cold", "continued" or "error"
    const char* log;
  };
  for (const row& r : {row{"cold", "banner\nsummary\nnext\n"},
                       row{"continued", "earlier run\nbanner\nsummary\nnext\n"},
                       row{"error", "earlier run\nbanner\nsummary\n\nERROR: next\n"}}) {
    SCOPED_TRACE(r.start);
    test_write(diag_def.dgfile, "earlier run\n");
    CaptureStdout();
    diag_print_message("appended");
    EXPECT_EQ(log(), "earlier run\nappended\n");
    test_write(diag_def.dgfile, "earlier run\n");
    diag_log_begin();
    diag_print_lines({"banner"});
    {
      diag_log_hold held;  // a summary holding the log open while the start mode becomes known
      diag_print_lines({"summary"});
      EXPECT_TRUE(diag_log_is_open());
      EXPECT_EQ(log(), "earlier run\n");  // nothing written yet
      if (std::string(r.start) != "error") diag_log_start(std::string(r.start) == "continued");
    }
    if (std::string(r.start) == "error")
      EXPECT_THROW(diag_print_error("next"), run_stopped);
    else
      diag_print_message("next");
    GetCapturedStdout();
    EXPECT_EQ(log(), r.log);
    EXPECT_FALSE(diag_def.log_held);
  }
}

TEST_F(diag, a_log_that_cannot_be_opened_stops_the_run) {
  diag_def.dgfile = (dir_ / "no_such_folder" / "ZEFRIN_DIAG.txt").string();
  CaptureStdout();
  EXPECT_THROW(diag_print_message("lost"), run_stopped);
  const std::string console = GetCapturedStdout();
  EXPECT_NE(console.find("ERROR: Could not open diagnostic file: " + diag_def.dgfile), std::string::npos);
}

TEST_F(diag, summary_shows_debug_mode_only_when_on) {
  CaptureStdout();
  diag_print();
  EXPECT_EQ(GetCapturedStdout(), "");
  EXPECT_FALSE(std::filesystem::exists(diag_def.dgfile));

  diag_def.debug_mode = true;
  CaptureStdout();
  diag_print();
  EXPECT_EQ(GetCapturedStdout(), "\nDebug Mode:                     ON\n");
  EXPECT_EQ(log(), "\nDebug Mode:                     ON\n");
  EXPECT_EQ(log().find("ON"), 1u + 32u);  // "ON" in column 33 of its line

  diag_def.msg = "left over";
  diag_def.msg8 = "left over";
  diag_default();
  EXPECT_FALSE(diag_def.debug_mode);
  EXPECT_EQ(diag_def.msg + diag_def.msg8, "");
}
