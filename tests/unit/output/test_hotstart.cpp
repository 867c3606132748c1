// Hot-start settings and the hot-start due test; the files themselves are tested by the cases
// restart_seiche, hotstart_files and hotstart_errors.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "main/zefrin_def.h"
#include "output/hotstart.h"
#include "output/hotstart_def.h"
#include "output/hotstart_file.h"
#include "output/test_out_fixture.h"
#include "utilities/file_helpers.h"
#include "utilities/run_files.h"
#include "utilities/run_stopped.h"

namespace zefrin {

class test_hot : public test_out {
 protected:
  void SetUp() override {
    test_out::SetUp();
    hot_default();
  }
  // Offers every line of the text to the hot-start cards, as the card loop does.
  static void cards(const std::string& text) {
    card_file f = card_file::from_text("case.zfcards", text);
    for (;;) {
      std::string kw;
      if (list_read(f, text_item{kw, 37}) != io_ok) break;
      bool found = false;
      hot_cards(f, kw, found);
      if (!found) {
        // The start date belongs to the flow cards; set here as they would.
        zefrin_def.iyr = 2016, zefrin_def.imon = 3, zefrin_def.iday = 1;
      }
    }
  }
};

TEST_F(test_hot, cards) {
  const std::string folder = zefrin_def.flowpath;
  std::ofstream(folder + "restart.h5") << "x";
  struct card_case {
    std::string lines;
    std::function<void()> check;
  };
  const std::vector<card_case> cases = {
      {"INITIAL_CONDITION_FILE NONE", [] { EXPECT_TRUE(hot_def.coldstart); }},
      {"INITIAL_CONDITION_FILE default", [] { EXPECT_TRUE(hot_def.coldstart); }},
      {"INITIAL_STARTUP_FILE Defaults", [&] { EXPECT_TRUE(hot_def.coldstart); EXPECT_EQ(hot_def.icfile, "NONE"); }},
      {"INITIAL_CONDITION_FILE \"restart.h5\" Datasets/",
       [&] {
         EXPECT_FALSE(hot_def.coldstart);
         EXPECT_EQ(hot_def.icfile, folder + "restart.h5");
         EXPECT_EQ(hot_def.icpath, "Datasets/");
       }},
      {"INITIAL_CONDITION_TIME 12",
       [] {
         EXPECT_FALSE(hot_def.coldstart);
         EXPECT_EQ(hot_def.ictime, 12.0);
         EXPECT_EQ(hot_def.icfile, "Initial_Cond_File.h5");
       }},
      {"INITIAL_CONDITION_TIME 30 min", [] { EXPECT_EQ(hot_def.ictime, 0.5); }},
      // Six minutes after the start: 0.1 h in 8 bytes, which a 4-byte day count cannot give.
      {"STARTING_DATE_TIME 2016-03-01 00:00:00\nINITIAL_CONDITION_DATE_TIME 2016-03-01 00:06:00",
       [] {
         EXPECT_TRUE(hot_def.coldstart);
         EXPECT_EQ(hot_def.ictime, 0.1);
       }},
      {"HOT_START_FILE restart_out.h5",
       [&] {
         EXPECT_FALSE(hot_def.hotout_on);
         EXPECT_EQ(hot_def.hotfile, folder + "restart_out.h5");
         EXPECT_EQ(hot_summary_lines(), (std::vector<std::string>{"", "Start Mode:                     COLD"}));
       }},
      {"HOT_START_INTERVAL 6\nHOT_START_TIME 12",
       [&] {
         EXPECT_TRUE(hot_def.hotout_on);
         EXPECT_EQ(hot_summary_lines(),
                   (std::vector<std::string>{"", "Start Mode:                     COLD", "Hot Start Output: ",
                                             "  File:                         " + folder + "Hot_Start.h5",
                                             "  Time:                           12.00 hrs",
                                             "  Recurring Interval:            6.00 hrs"}));
       }},
  };
  for (const card_case& c : cases) {
    hot_default();
    cards(c.lines);
    c.check();
  }
  for (const char* bad : {"HOT_START_INTERVAL 0", "HOT_START_INTERVAL -1", "AUTO_HOT_START_INTERVAL"}) {
    hot_default();
    EXPECT_THROW(cards(bad), run_stopped) << bad;
  }
}

// The due test on an 8-byte clock: 0.1 h with 6-minute steps gives every step, a time between two steps
// gives one warning and nothing.
TEST_F(test_hot, due_times) {
  struct due_case {
    std::string cards;
    double dt;
    int steps;
    std::vector<int> due_steps;
  };
  const std::vector<due_case> cases = {
      {"HOT_START_INTERVAL 0.1", 360.0, 10, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
      {"HOT_START_INTERVAL 0.25", 600.0, 6, {3, 6}},  // 0.25 h = 900 s: 1800 and 3600 s are hit
      {"HOT_START_TIME 1.25", 600.0, 12, {}},
      {"HOT_START_TIME 0.5\nHOT_START_INTERVAL 0.5", 600.0, 6, {3, 6}},  // a time both ways is written once
      {"HOT_START_TIME 60 sec", 0.75, 100, {80}},
  };
  for (const due_case& c : cases) {
    hot_default();
    cards(c.cards);
    zefrin_def.dtimed = c.dt;
    zefrin_def.timesecd = 0.0;
    std::vector<int> due;
    for (int n = 1; n <= c.steps; ++n) {
      zefrin_def.timesecd += c.dt;
      if (hot_write_due()) due.push_back(n);
    }
    EXPECT_EQ(due, c.due_steps) << c.cards;
  }
  const std::string log = test_take_log();
  EXPECT_NE(log.find("WARNING: Hot start time     1.2500 hrs was stepped over"), std::string::npos) << log;
  EXPECT_NE(log.find("WARNING: Hot start time     0.2500 hrs was stepped over"), std::string::npos) << log;
}

// The temporaries a killed write of a file leaves beside it ("<file>.zefrin-partial-" and the six letters and
// digits of the unique name) go; a user's files of any other name stay, those of the earlier "<file>." and
// six characters among them, and so do other files' temporaries, folders and read-only files.
TEST_F(test_hot, stale_temporaries_of_the_file_alone_are_removed) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::path(test_path("hot"));
  const std::string t = "Hot_Start.h5.zefrin-partial-";
  fs::create_directories(dir / (t + "dir123"));
  const std::vector<std::string> stale = {t + "a1B2c3", t + "ZZZZZZ", t + "000000"};
  const std::vector<std::string> kept = {"Hot_Start.h5",
                                         "Hot_Start.h5.backup",
                                         "Hot_Start.h5.old123",
                                         "Hot_Start.h5.a1B2c3",
                                         t + "a1B2c3d",
                                         t + "a1-2c3",
                                         t + "a1B2c",
                                         "Hot_Start.h5x.zefrin-partial-a1B2c3",
                                         "Other.h5.zefrin-partial-a1B2c3",
                                         t + "a1B2c3.h5",
                                         "hot_start.h5.zefrin-partial-a1B2c3",
                                         t + "rdonly"};
  for (const auto& names : {stale, kept})
    for (const std::string& n : names) std::ofstream(dir / n) << "x";
  fs::permissions(dir / (t + "rdonly"), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  EXPECT_EQ(remove_stale_temporaries((dir / "Hot_Start.h5").string()), 3);
  for (const std::string& n : stale) EXPECT_FALSE(fs::exists(dir / n)) << n;
  for (const std::string& n : kept) EXPECT_TRUE(fs::exists(dir / n)) << n;
  EXPECT_TRUE(fs::is_directory(dir / (t + "dir123")));
  EXPECT_EQ(remove_stale_temporaries((dir / "Hot_Start.h5").string()), 0);

  // The temporary a write makes has that form, and goes when the write fails.
  const std::string file = (dir / "Hot_Start.h5").string();
  std::string made;
  EXPECT_FALSE(replace_file_whole(file, false, [&](const std::string& tmp) {
    made = fs::path(tmp).filename().string();
    throw run_stopped("write failed");
  }));
  EXPECT_TRUE(is_temporary_of(made, "Hot_Start.h5")) << made;
  EXPECT_FALSE(fs::exists(dir / made));
  fs::permissions(dir / (t + "rdonly"), fs::perms::owner_all);
}

}  // namespace zefrin
