// The control-file passes of run set-up: the version scan and the card loop.
#include <gtest/gtest.h>

#include <string>

#include "flow/flow_def.h"
#include "geospatial/geo_def.h"
#include "input/card_file.h"
#include "main/zefrin_def.h"
#include "input/card_not_found.h"
#include "stacking/prestart.h"
#include "stacking/setup_tables.h"
#include "utilities/test_diag_fixture.h"
#include "test_fixture.h"

using namespace zefrin;

namespace {

// Runs the control-file passes of set-up on small files written for each case, and checks the
// blocks and the exact log text they leave. control_file() writes the text, points the global
// zefrin_def at it and runs the default steps; a test then calls read_input_version() or
// read_control_cards() itself, without prestart(). The blocks are global, so a test that reads a
// second file resets them in between.
class card_loop : public test_diag_fixture {
 protected:
  void control_file(const std::string& text) {
    zefrin_def.ctlfile = (dir_ / "case.zfcards").string();
    zefrin_def.flowpath = dir_.string() + "/";
    test_write(zefrin_def.ctlfile, text);
    for (const setup_step& s : default_steps()) s.run();
  }
};

}  // namespace

TEST_F(card_loop, unknown_cards_are_reported_and_the_loop_goes_on) {
  control_file(
      "! comment\n"
      "# comment\n"
      "* comment\n"
      "\n"
      "NO_SUCH_CARD 1\n"
      "/ a line that offers nothing\n"
      "WAVE_SIM_FILE other.sim\n"
      "KEYWORD_OF_FORTY_CHARACTERS_XXXXXXXXXXXXX 1\n"
      "SOLUTION_SCHEME SEMI\n"
      "END_PARAMETERS_OLD\n"
      "AFTER_THE_END 1\n");
  read_control_cards();
  const std::string text = log();
  const std::string file = zefrin_def.ctlfile;
  // The whole log is compared, so comment lines, the blank line, the "/" line and WAVE_SIM_FILE
  // must pass silently. AFTER_THE_END is not reported either: END_PARAMETERS_OLD ends the loop.
  // The long keyword is logged cut short.
  EXPECT_EQ(text,
            "NO_SUCH_CARD not found, line 5 of " + file + "\n"
            "KEYWORD_OF_FORTY_CHARACTERS_XXXXXXXXX not found, line 8 of " + file + "\n");
  EXPECT_EQ(flow_def.isolscheme, 2);
}

TEST_F(card_loop, the_version_scan_reads_zefrin_version_anywhere) {
  control_file("GRID_FILE grid.cart\nZEFRIN_VERSION 5.1\nEND_PARAMETERS\n");
  read_input_version();
  EXPECT_FLOAT_EQ(zefrin_def.input_version, 5.1f);
  // Without this reset the 5.1 read above could still stand when the file without a version card
  // is expected to give 0.
  reset_all_blocks();
  control_file("GRID_FILE grid.cart\n");
  read_input_version();
  EXPECT_EQ(zefrin_def.input_version, 0.0f);
}

TEST_F(card_loop, the_keyword_limit_is_reported_with_the_line) {
  std::string text;
  for (int k = 0; k < 1000; ++k) text += "! comment " + std::to_string(k) + "\n";
  text += "NO_SUCH_CARD 1\nEND_PARAMETERS\n";
  control_file(text);
  read_control_cards();
  const std::string l = log();
  EXPECT_EQ(l.find("NO_SUCH_CARD not found"), std::string::npos);
  EXPECT_NE(l.find("WARNING: Control file has more than 1000 cards:\n"
                   "  lines from line 1001 of " + zefrin_def.ctlfile + " on are not read\n"),
            std::string::npos)
      << l;
  // Exactly at the limit, with nothing after it, no warning.
  test_reset_keeping_log();
  // A log file of its own, as the first one already holds the warning and the check below expects
  // empty text.
  diag_def.dgfile = (dir_ / "ZEFRIN_DIAG2.txt").string();
  text.clear();
  for (int k = 0; k < 1000; ++k) text += "! comment\n";
  text += "END_PARAMETERS\n";
  control_file(text);
  read_control_cards();
  EXPECT_EQ(test_read(diag_def.dgfile), "");
}

TEST_F(card_loop, ignr_cards_claims_the_command_line_cards_only) {
  card_file f = card_file::from_text("x", "");
  bool found = false;
  for (const char* k : {"ZEFRIN_VERSION", "WAVE_SIM_FILE", "FLOW_TO_WAVE_DEPTH", "TEMPORAL_WAVE_INTERPOLATION",
                        "WAVE_STRESS_SMOOTH_ITER", "STEERING_INTERVAL", "ZEFRIN-STEERING_INTERVAL"}) {
    ignr_cards(f, k, found);
    EXPECT_TRUE(found) << k;
  }
  // found is still true from the loop above, so ignr_cards() has to clear it for a keyword it does
  // not claim. Lower case and a longer word that begins with a claimed card do not match.
  for (const char* k : {"wave_sim_file", "GRID_FILE", "WAVE_SIM_FILE_X"}) {
    ignr_cards(f, k, found);
    EXPECT_FALSE(found) << k;
  }
}

// A misspelt card names its line, its file and the one card it is near; the list at the end of the set-up
// summary holds every card and block word that was not found.
TEST_F(card_loop, a_misspelt_card_names_the_card_it_is_near_and_is_listed_again) {
  control_file(
      "WSE_OUT_TIMES_LST 1\n"
      "hydro_timestep 60 sec\n"
      "XYZZY_CARD 1\n"
      "BOUNDARY_BEGIN\n"
      "  CELLSTRING \"sea.bid\" 1\n"
      "  WSE_BEGIN\n"
      "    WSE_CONSTANT 0.0\n"
      "    WSE_OFSET 0.1\n"
      "  WSE_END\n"
      "BOUNDARY_END\n"
      "END_PARAMETERS\n");
  test_write(dir_ / "sea.bid", "1\n1\n1\n");
  read_control_cards();
  const std::string file = zefrin_def.ctlfile;
  std::string text = log();
  EXPECT_NE(text.find("WSE_OUT_TIMES_LST not found, line 1 of " + file + "; did you mean WSE_OUT_TIMES_LIST?\n"),
            std::string::npos) << text;
  EXPECT_NE(text.find("hydro_timestep not found, line 2 of " + file + "; did you mean HYDRO_TIMESTEP?\n"),
            std::string::npos) << text;
  EXPECT_NE(text.find("XYZZY_CARD not found, line 3 of " + file + "\n"), std::string::npos) << text;
  // The log already names these cards from the reading pass, so only the text added after this
  // length is compared.
  const std::size_t before = log().size();
  print_cards_not_found();
  EXPECT_EQ(log().substr(before), "\nWARNING: 4 cards were not found and skipped:\n"
                   "  WSE_OUT_TIMES_LST, line 1 of " + file + "; did you mean WSE_OUT_TIMES_LIST?\n"
                   "  hydro_timestep, line 2 of " + file + "; did you mean HYDRO_TIMESTEP?\n"
                   "  XYZZY_CARD, line 3 of " + file + "\n"
                   "  WSE_OFSET, line 8 of " + file + " (in block WSE_BEGIN); did you mean WSE_OFFSET?\n\n");
}
