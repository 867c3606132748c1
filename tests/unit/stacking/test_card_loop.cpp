// The control-file passes of run set-up: the version scan and the card loop.
#include <gtest/gtest.h>

#include <string>

#include "flow/flow_def.h"
#include "geospatial/geo_def.h"
#include "input/card_file.h"
#include "main/zefrin_def.h"
#include "stacking/prestart.h"
#include "stacking/setup_tables.h"
#include "utilities/test_diag_fixture.h"
#include "test_fixture.h"

using namespace zefrin;

namespace {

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
  EXPECT_EQ(text,
            "NO_SUCH_CARD not found\n"
            "KEYWORD_OF_FORTY_CHARACTERS_XXXXXXXXX not found\n");
  EXPECT_EQ(flow_def.isolscheme, 2);
}

TEST_F(card_loop, the_version_scan_reads_zefrin_version_anywhere) {
  control_file("GRID_FILE grid.cart\nZEFRIN_VERSION 5.1\nEND_PARAMETERS\n");
  read_input_version();
  EXPECT_FLOAT_EQ(zefrin_def.input_version, 5.1f);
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
                        "WAVE_STRESS_SMOOTH_ITER"}) {
    ignr_cards(f, k, found);
    EXPECT_TRUE(found) << k;
  }
  for (const char* k : {"wave_sim_file", "GRID_FILE", "WAVE_SIM_FILE_X"}) {
    ignr_cards(f, k, found);
    EXPECT_FALSE(found) << k;
  }
}
