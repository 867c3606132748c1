/*
 * Checks how diag_cards claims the diagnostic cards of a control file and what it leaves in the
 * shared diag_def. The tests build a card_file from text, and test_offer reads one keyword and
 * offers it, so repeated calls walk through the cards in file order. A claimed switch or level
 * shows in diag_def at once, while a log name waits in dgfile_pending until take_named_log makes
 * it the current log. A value that does not read throws run_stopped, with the error block already
 * in the log.
 */
#include <gtest/gtest.h>

#include <string>

#include "input/card_file.h"
#include "input/diag_cards.h"
#include "utilities/diag_def.h"
#include "utilities/diag_lib.h"
#include "utilities/run_files.h"
#include "utilities/run_stopped.h"
#include "utilities/test_diag_fixture.h"

using namespace zefrin;
using namespace zefrin::diag_lib;
using testing::internal::CaptureStdout;
using testing::internal::GetCapturedStdout;

namespace {

// As the card loop does: read the keyword of the next line, then offer it.
bool test_offer(card_file& f, std::string* keyword = nullptr) {
  std::string kw;
  EXPECT_EQ(list_read(f, text_item{kw, 37}), io_ok);
  // Goes in as false, so a true result can only come from diag_cards claiming the keyword.
  bool found = false;
  diag_cards(f, kw, found);
  if (keyword) *keyword = kw;
  return found;
}

}  // namespace

using diag_cards_test = test_diag_fixture;

TEST_F(diag_cards_test, debug_switch_and_level_are_claimed) {
  card_file f = card_file::from_text("case.zfcards",
                                     "DEBUG_MODE ON\n"
                                     "DIAGNOSTIC_LEVEL 3\n"
                                     "DIAGNOSTIC_MODE off\n"
                                     "HYDRO_TIMESTEP 600\n");
  // Capture begins before the first offer because DEBUG_MODE ON prints its warning while the card
  // is being claimed.
  CaptureStdout();
  EXPECT_TRUE(test_offer(f));
  EXPECT_TRUE(diag_def.debug_mode);
  EXPECT_TRUE(test_offer(f));
  EXPECT_EQ(diag_def.diag_level, 3);
  EXPECT_TRUE(test_offer(f));
  EXPECT_FALSE(diag_def.debug_mode);
  std::string kw;
  // A keyword that is not claimed comes back unchanged, so the caller can still try it on other
  // readers.
  EXPECT_FALSE(test_offer(f, &kw));
  EXPECT_EQ(kw, "HYDRO_TIMESTEP");
  // Only debug mode switched on says so.
  EXPECT_EQ(GetCapturedStdout(),
            "\nWARNING: DEBUG_MODE ON: every iteration is checked and each fault found dumps its cell\n"
            "  At most 10 reports of a time step are printed; a line counts the others\n  Line 1 of case.zfcards\n\n");
}

TEST_F(diag_cards_test, values_that_do_not_read_stop_naming_card_and_line) {
  struct row {
    const char* text;
    const char* expected;
  };
  // A value on the next line is not taken: that line is the next card.
  const row rows[] = {
      {"DIAGNOSTIC_LEVEL abc\n", "DIAGNOSTIC_LEVEL\n  Value must be an integer\n  Line 2: DIAGNOSTIC_LEVEL abc\n"},
      {"DIAGNOSTIC_LEVEL\n  7\n", "DIAGNOSTIC_LEVEL\n  Value must be an integer\n  Line 2: DIAGNOSTIC_LEVEL\n"},
      {"DIAGNOSTIC_FILE\nlog.txt\n", "DIAGNOSTIC_FILE\n  Value must be a file name\n  Line 2: DIAGNOSTIC_FILE\n"},
      {"DEBUG_MODE\nON\n", "DEBUG_MODE\n  Value must be ON or OFF\n  Line 2: DEBUG_MODE\n"},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.text);
    const std::string name = diag_def.dgfile;
    card_file f = card_file::from_text("case.zfcards", std::string("! diagnostics\n") + r.text);
    f.set_next_line(2);
    CaptureStdout();
    EXPECT_THROW(test_offer(f), run_stopped);
    // gtest allows one stdout capture at a time, so each row must end its own before the next row
    // begins another.
    GetCapturedStdout();
    EXPECT_EQ(diag_def.dgfile, name);
    EXPECT_EQ(diag_def.diag_level, 0);
    EXPECT_NE(log().find(std::string("ERROR: Could not read ZEFRIN-Flow Control file card:\n") + r.expected +
                         "  File: case.zfcards\n"),
              std::string::npos)
        << log();
  }
}

TEST_F(diag_cards_test, diagnostic_file_moves_later_lines_to_the_named_file) {
  // A copy of the name, needed to read the first log after dgfile has moved on.
  const std::string first = diag_def.dgfile;
  test_write(dir_ / "run log.txt", "written before this run\n");
  card_file f = card_file::from_text("case.zfcards", "DIAGNOSTIC_FILE \"" + (dir_ / "run log.txt").string() + "\"\n");
  CaptureStdout();
  diag_print_message("before the card");
  EXPECT_TRUE(test_offer(f));
  // Ends up in both logs, while "before the card" stays in the first one alone.
  diag_print_message("after the card");
  // The named log takes over once the inputs of the cards are known, with the lines since the card.
  EXPECT_EQ(diag_def.dgfile, first);
  take_named_log();
  diag_print_message("after the card loop");
  GetCapturedStdout();
  EXPECT_EQ(diag_def.dgfile, (dir_ / "run log.txt").string());
  EXPECT_EQ(test_read(first), "before the card\nafter the card\n");
  EXPECT_EQ(test_read(dir_ / "run log.txt"), "written before this run\nafter the card\nafter the card loop\n");

  // An unquoted path keeps its slashes; a long name is used whole (no cut at 200 characters).
  card_file g = card_file::from_text("case.zfcards", "DIAGNOSTIC_FILE " + (dir_ / "diag.txt").string() + "\n");
  EXPECT_TRUE(test_offer(g));
  EXPECT_EQ(diag_def.dgfile_pending, (dir_ / "diag.txt").string());
  // 230 letters plus ".txt" make a file name of 234 characters before the folder is even counted.
  const std::string long_name = (dir_ / (std::string(230, 'l') + ".txt")).string();
  card_file h = card_file::from_text("case.zfcards", "DIAGNOSTIC_FILE '" + long_name + "'\n");
  // This name replaces the one still pending from the card before, so take_named_log goes straight
  // to it.
  EXPECT_TRUE(test_offer(h));
  EXPECT_EQ(diag_def.dgfile_pending, long_name);
  take_named_log();
  EXPECT_EQ(diag_def.dgfile, long_name);
}
