/*
 * Checks how steering cards in a control file end up in the shared settings zefrin_def and
 * steering_def. The fixture applies the steering defaults before each test, and test_scan then
 * feeds a text line by line to steering_cards. The cards report nothing back to the tests, which
 * read the two global blocks, the log or the thrown run_stopped instead. Because those blocks
 * outlive a scan, a test that runs several independent texts has to put them back in between.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "input/card_file.h"
#include "main/zefrin_def.h"
#include "stacking/reset_all_blocks.h"
#include "steering/steering_def.h"
#include "steering/steering_settings.h"
#include "utilities/diag_def.h"
#include "utilities/diag_lib.h"
#include "utilities/run_stopped.h"
#include "test_fixture.h"

using namespace zefrin;

namespace {

class test_steering_settings : public test_in_folder {
 protected:
  test_steering_settings() : test_in_folder("zefrin_steering_settings_") {}
  void SetUp() override {
    test_in_folder::SetUp();
    // Runs after the base set-up so that a test starts from known settings; the last test, for
    // one, expects izb_f2w to be 1 without setting it itself.
    steering_default();
  }

  // The command-line scan: the first item of every line is offered to steering_cards. Returns the line
  // number the file stands before after each offer.
  static std::vector<int> test_scan(const std::string& text) {
    card_file f = card_file::from_text("test.zfcards", text);
    std::vector<int> after;
    while (!f.at_end()) {
      std::string keyword;
      list_read(f, text_item{keyword, 37});
      steering_cards(f, keyword);
      // Taken after the card has read its values, so a card that ran on into the following line
      // would show up as a jump in these numbers. If the card stops the run, the exception leaves
      // the scan and the later lines are not offered.
      after.push_back(f.next_line_number());
    }
    return after;
  }

};

TEST_F(test_steering_settings, defaults_are_restored) {
  auto& z = zefrin_def;
  auto& sd = steering_def;
  // The settings are first moved off their defaults, so that finding the default afterwards proves
  // steering_default wrote it.
  z.noptset = optset_dataset_waves;
  z.waveflag = z.flowflag = true;
  z.dtsteer = 60.0f;
  z.iwse_f2w = z.ivel_f2w = z.izb_f2w = 0;
  z.wavepath = "waves/";
  z.flowpath = "flow/";
  z.wavsimfile = "bay.sim";
  sd.nsteer = 5;
  sd.flowextrapflag = 1;
  sd.nsmoothper = 0;
  sd.wavetimeinterp = false;
  sd.wavhgtpath = "Datasets/Hs";
  steering_default();
  EXPECT_EQ(z.noptset, 3);
  EXPECT_FALSE(z.waveflag);
  EXPECT_FALSE(z.flowflag);
  EXPECT_EQ(z.dtsteer, -1.0f);
  EXPECT_EQ(z.iwse_f2w, 3);
  EXPECT_EQ(z.ivel_f2w, 1);
  EXPECT_EQ(z.izb_f2w, 1);
  EXPECT_EQ(z.wavepath, "");
  EXPECT_EQ(z.flowpath, "");
  EXPECT_EQ(z.wavsimfile, "bay.sim");  // the simulation file name is not a default
  EXPECT_EQ(sd.nsteer, 0);
  EXPECT_EQ(sd.flowextrapflag, 2);
  EXPECT_EQ(sd.waveextrapflag, 2);
  EXPECT_EQ(sd.nsmoothbrk, 3);
  EXPECT_EQ(sd.nsmoothdiss, 3);
  EXPECT_EQ(sd.nsmoothper, 4);
  EXPECT_EQ(sd.nsmoothstr, 1);
  EXPECT_EQ(sd.brkdissmin, 0.001f);
  EXPECT_TRUE(sd.wavetimeinterp);
  EXPECT_EQ(sd.wavhgtpath, "");
}

struct card_case {
  const char* cards;
  // Takes no arguments: the lambdas hold references to the global blocks, so they see the values
  // at the time of the call, after the scan, and not those at the time the table was built.
  std::function<void()> check;
};

TEST_F(test_steering_settings, cards_set_their_values) {
  const auto& z = zefrin_def;
  const auto& sd = steering_def;
  // In rows with two cards the first often moves a setting off its default so that the effect of
  // the second can be seen. WAVE_BED_ELEVATION 0 gives 0 before "last" brings back 1, which is
  // also the default; a method of 2 followed by X must stay 2 and not fall back to 1.
  const std::vector<card_case> cases = {
      {"WAVE_SIM_FILE \"waves/bay model.txt\"", [&] {
         // The quotes keep the blank in the name. The text is split after the slash into path and
         // file, the extension .txt is dropped, and the simulation file name is rebuilt with .sim.
         EXPECT_EQ(z.wavepath, "waves/");
         EXPECT_EQ(z.wavename, "bay model");
         EXPECT_EQ(z.wavsimfile, "bay model.sim");
         EXPECT_TRUE(z.waveflag);
         EXPECT_EQ(z.noptset, 3);
       }},
      {"ZEFRINWAVE_SIM_FILE bay", [&] { EXPECT_EQ(z.wavepath, ""); EXPECT_EQ(z.wavsimfile, "bay.sim"); }},
      {"STEERING_INTERVAL 3", [&] { EXPECT_EQ(z.dtsteer, 10800.0f); EXPECT_TRUE(z.waveflag); }},
      {"ZEFRIN-STEERING_INTERVAL 30 min", [&] { EXPECT_EQ(z.dtsteer, 1800.0f); }},
      // The interval switches waves on but keeps the mode a dataset card chose.
      {"WAVE_DISS_DATASET grid.h5 Diss\nSTEERING_INTERVAL 1", [&] { EXPECT_EQ(z.noptset, 4); }},
      {"TEMPORAL_WAVE_INTERPOLATION OFF", [&] { EXPECT_FALSE(sd.wavetimeinterp); }},
      // Water level: by the first character, then the sixth.
      {"WAVE_WATER_LEVEL 0", [&] { EXPECT_EQ(z.iwse_f2w, 0); }},
      {"FLOW-TO-WAVE_WATER_LEVEL 1", [&] { EXPECT_EQ(z.iwse_f2w, 1); }},
      {"FLOW_TO_WAVE_WATER_LEVEL 2", [&] { EXPECT_EQ(z.iwse_f2w, 2); }},
      {"FLOW-TO-WAVE_WATER_ELEVATION 3", [&] { EXPECT_EQ(z.iwse_f2w, 3); }},
      {"WAVE_WATER_LEVEL None", [&] { EXPECT_EQ(z.iwse_f2w, 0); }},
      {"WAVE_WATER_LEVEL none", [&] { EXPECT_EQ(z.iwse_f2w, 0); }},
      {"WAVE_WATER_LEVEL LAST", [&] { EXPECT_EQ(z.iwse_f2w, 1); }},
      {"WAVE_WATER_LEVEL last", [&] { EXPECT_EQ(z.iwse_f2w, 2); }},
      {"WAVE_WATER_LEVEL WSE_FLOW", [&] { EXPECT_EQ(z.iwse_f2w, 2); }},
      {"FLOW_TO_WAVE_WATER_ELEVATION TIDAL_CHANGE", [&] { EXPECT_EQ(z.iwse_f2w, 3); }},
      {"WAVE_WATER_LEVEL tide", [&] { EXPECT_EQ(z.iwse_f2w, 2); }},
      // Current: 0 or N/n for none, anything else on.
      {"WAVE_WATER_LEVEL 0\nWAVE_CURRENT_VELOCITY 0", [&] { EXPECT_EQ(z.ivel_f2w, 0); }},
      {"FLOW-TO-WAVE_CURRENT_VELOCITY no", [&] { EXPECT_EQ(z.ivel_f2w, 0); }},
      {"FLOW_TO_WAVE_CURRENT_VELOCITY NONE\nWAVE_CURRENT_VELOCITY 5", [&] { EXPECT_EQ(z.ivel_f2w, 1); }},
      // Bed: a character outside the table keeps the method.
      {"WAVE_BED_ELEVATION 0", [&] { EXPECT_EQ(z.izb_f2w, 0); }},
      {"FLOW-TO-WAVE_BED_ELEVATION n", [&] { EXPECT_EQ(z.izb_f2w, 0); }},
      {"WAVE_BED_ELEVATION 0\nFLOW_TO_WAVE_BED_ELEVATION last", [&] { EXPECT_EQ(z.izb_f2w, 1); }},
      {"WAVE_WATER_DEPTH Change", [&] { EXPECT_EQ(z.izb_f2w, 2); }},
      {"FLOW-TO-WAVE_WATER_DEPTH c", [&] { EXPECT_EQ(z.izb_f2w, 2); }},
      {"FLOW_TO_WAVE_WATER_DEPTH 3", [&] { EXPECT_EQ(z.izb_f2w, 3); }},
      {"FLOW_TO_WAVE_DEPTH interpolated", [&] { EXPECT_EQ(z.izb_f2w, 3); }},
      {"WAVE_BED_ELEVATION 2\nWAVE_BED_ELEVATION X", [&] { EXPECT_EQ(z.izb_f2w, 2); }},
      {"WAVE_BED_ELEVATION 2\nWAVE_BED_ELEVATION 4", [&] { EXPECT_EQ(z.izb_f2w, 2); }},
      // Distances
      {"FLOW_EXTRAPOLATION_DISTANCE 100", [&] {
         EXPECT_EQ(sd.flowextrapdist, 100.0f);
         // Giving a distance also turns its own flag from the default 2 to 1, while the flag of
         // the other direction stays at 2.
         EXPECT_EQ(sd.flowextrapflag, 1);
         EXPECT_EQ(sd.waveextrapflag, 2);
       }},
      {"FLOW-TO-WAVE_EXTRAPOLATION_DISTANCE 2 km", [&] { EXPECT_EQ(sd.flowextrapdist, 2000.0f); }},
      {"WAVE-TO-FLOW_EXTRAPOLATION_DISTANCE 1000 ft", [&] {
         // 1000 ft times 0.3048 is 304.8 m; the comparison allows for rounding in the conversion.
         EXPECT_FLOAT_EQ(sd.waveextrapdist, 304.8f);
         EXPECT_EQ(sd.waveextrapflag, 1);
         EXPECT_EQ(sd.flowextrapflag, 2);
       }},
      // Datasets of mode 4: the file and the path, each as written.
      {"WAVE_HEIGHT_DATASET waves/bay_grid.h5 \"Datasets/Wave Height\"", [&] {
         EXPECT_EQ(sd.wavhgtfile, "waves/bay_grid.h5");
         EXPECT_EQ(sd.wavhgtpath, "Datasets/Wave Height");
         EXPECT_EQ(z.noptset, 4);
         EXPECT_TRUE(z.waveflag);
       }},
      {"WAVE_PERIOD_DATASET g.h5 Per\nWAVE_DIRECTION_DATASET g.h5 Dir\nWAVE_RSTRESS_DATASET g.h5 Str", [&] {
         EXPECT_EQ(sd.wavperpath, "Per");
         EXPECT_EQ(sd.wavdirpath, "Dir");
         EXPECT_EQ(sd.wavstrpath, "Str");
         EXPECT_EQ(sd.wavstrfile, "g.h5");
       }},
      // The card read last decides between modes 3 and 4.
      {"WAVE_SIM_FILE bay.sim\nWAVE_DISS_DATASET g.h5 Diss", [&] { EXPECT_EQ(z.noptset, 4); }},
      {"WAVE_DISS_DATASET g.h5 Diss\nWAVE_SIM_FILE bay.sim", [&] { EXPECT_EQ(z.noptset, 3); }},
      // Smoothing counts, clamped to 0..10.
      {"WAVE_BREAKING_SMOOTH_ITER 25", [&] { EXPECT_EQ(sd.nsmoothbrk, 10); }},
      {"WAVE_DISSIPATION_SMOOTHING_ITERATIONS -2", [&] { EXPECT_EQ(sd.nsmoothdiss, 0); }},
      {"WAVE_STRESS_SMOOTH_ITER 5", [&] { EXPECT_EQ(sd.nsmoothstr, 5); }},
      {"WAVE_PERIOD_SMOOTHING_ITER 0", [&] { EXPECT_EQ(sd.nsmoothper, 0); }},
  };
  for (const card_case& c : cases) {
    SCOPED_TRACE(c.cards);
    // Without a fresh start a case would inherit from the one before: the WAVE-TO-FLOW distance
    // case expects flowextrapflag 2, although the previous case set it to 1. The defaults come
    // last, since they are what the scan must start from.
    reset_all_blocks();
    steering_default();
    const std::vector<int> after = test_scan(c.cards);
    // Every card is read from its own line: the scan goes on with the next one.
    for (std::size_t k = 0; k < after.size(); ++k) EXPECT_EQ(after[k], static_cast<int>(k) + 2);
    c.check();
  }
}

TEST_F(test_steering_settings, other_lines_are_left_alone) {
  // Comment lines and lines of other components (including after END_PARAMETERS) are passed over;
  // steering cards are found anywhere in the file.
  const std::vector<int> after = test_scan(
      "! STEERING_INTERVAL 9\nGRID_FILE bay_grid.h5\nsteering_interval 5\nEND_PARAMETERS\nSTEERING_INTERVAL 2");
  // Five lines, five offers: a line that is no steering card still moves the scan on by exactly
  // one.
  EXPECT_EQ(after, (std::vector<int>{2, 3, 4, 5, 6}));
  // The card after END_PARAMETERS counts: 2 hours times 3600 is 7200 s.
  EXPECT_EQ(zefrin_def.dtsteer, 7200.0f);
  EXPECT_EQ(test_take_log(), "");
}

TEST_F(test_steering_settings, a_card_without_its_value_stops_the_run) {
  // The first two texts have the missing value, or something like it, on the next line, which a
  // card must not reach for. The third has no value at all, and the fourth gives a fraction where
  // a whole count is needed.
  for (const char* bad : {"WAVE_HEIGHT_DATASET bay_grid.h5\nDatasets/Height", "WAVE_WATER_LEVEL\nWAVE_BED_ELEVATION 0",
                          "WAVE_SIM_FILE", "WAVE_PERIOD_SMOOTH_ITER 2.5"}) {
    // Drops what was logged so far, so that the search below can only find the error of this text.
    test_take_log();
    EXPECT_THROW(test_scan(bad), run_stopped) << bad;
    EXPECT_NE(test_take_log().find("ERROR: Could not read ZEFRIN-Flow Control file card:\n"), std::string::npos) << bad;
  }
  // Still the default: the WAVE_BED_ELEVATION 0 line was not reached, because the card before it
  // had already stopped the scan.
  EXPECT_EQ(zefrin_def.izb_f2w, 1);
  // The text on the line after the dataset card was not taken as its path.
  EXPECT_EQ(steering_def.wavhgtpath, "");
}

}  // namespace
