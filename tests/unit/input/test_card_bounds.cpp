// The one table of the bounds of numeric cards (input/card_bounds.h): its texts, and every word of a block
// it bounds offered a value outside its range in its block, through the card loop. The cards of the control
// file themselves are offered their bounds by test_card_reference, from docs/CARDS.md's rows. And the dates
// the date cards refuse.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "input/card_bounds.h"
#include "input/card_datetime.h"
#include "input/card_file.h"
#include "main/zefrin_def.h"
#include "stacking/prestart.h"
#include "stacking/setup_tables.h"
#include "test_fixture.h"
#include "utilities/diag_lib.h"

namespace zefrin {
namespace {

class test_card_bounds : public test_in_folder {
 protected:
  test_card_bounds() : test_in_folder("card_bounds_") {}

  // The log of the card loop reading text as a control file (defaults first), and whether it stopped.
  std::string read_cards(const std::string& text, bool& stopped) {
    test_reset_keeping_log();
    zefrin_def.ctlfile = "case.zfcards";
    for (const setup_step& s : default_steps())
      if (s.when == nullptr || s.when()) s.run();
    card_file ctl = card_file::from_text("case.zfcards", text);
    test_take_log();
    testing::internal::CaptureStdout();
    stopped = false;
    try {
      read_control_cards(ctl);
    } catch (const run_stopped&) {
      stopped = true;
    }
    testing::internal::GetCapturedStdout();
    return test_take_log();
  }
};

TEST_F(test_card_bounds, texts_say_the_range_as_the_document_and_the_messages_write_it) {
  struct row {
    value_range r;
    std::string unit, text, phrase;
  };
  const std::vector<row> rows = {
      {from_to(900, 1300), "kg/m^3", "900 to 1300", "a value from 900 to 1300 kg/m^3"},
      {at_least(0), "m", "0 or more", "a value of 0 m or more"},
      {above(0).at_most(1), "", "above 0, at most 1", "a value above 0 and at most 1"},
      {at_least(1).raised(), "", "1 or more (raised to it)", "a value of 1 or more"},
      {from_to(0, 1).cut(), "", "0 to 1 (cut to it)", "a value from 0 to 1"},
      {at_least(1).or_single(0), "", "0, or 1 or more", "a value of 1 or more, or 0"},
      {at_least(0).below(1), "", "0 or more, below 1", "a value of at least 0 and below 1"},
      {any_value(), "", "any", "a value"},
  };
  for (const row& x : rows) {
    const card_bound b{.names = "K", .what = "a value", .unit = x.unit, .range = x.r};
    EXPECT_EQ(card_bound_text(b), x.text);
    EXPECT_EQ(card_bound_phrase(b), x.phrase);
  }
  // A bound is compared as the 4-byte real that writes it reads: "1e-6" is on the bound 1e-6.
  double moved = 0.0;
  EXPECT_TRUE(inside(at_least(1.0e-6), static_cast<double>(1.0e-6f), moved));
  EXPECT_FALSE(inside(at_least(1.0e-6), static_cast<double>(9.9e-7f), moved));
  EXPECT_TRUE(inside(from_to(0, 4).cut(), 7.0, moved));
  EXPECT_EQ(moved, 4.0);
  // Every row of the table is found by each of its names, in its blocks only.
  for (const card_bound& b : card_bounds()) {
    const std::string names(b.names), blocks(b.blocks);
    const std::string first = names.substr(0, names.find(' '));
    const std::string block = blocks.substr(0, blocks.find(' '));
    EXPECT_EQ(b.item.empty() ? card_bound_of(first, block) : card_item_bound(first, b.item), &b) << first;
  }
  // A card of several values: its items' text, and no item row answers for the card's one value.
  EXPECT_EQ(card_items_text("TIME_SERIES_2"), "count 0 or more (raised to it); times 0 or more, not decreasing");
  EXPECT_EQ(card_bound_of("TIME_SERIES_2"), nullptr);
  EXPECT_TRUE(card_items("WATER_DENSITY").empty());
}

// The lines a word of a block needs before it (the counts that make its structures), its line, and after it.
struct block_frame {
  std::string before, after;
};
block_frame frame_of(const std::string& block, const std::string& word) {
  if (block == "TIDE_GATE_BEGIN") {
    const std::string head = "TIDE_GATE_BEGIN\n  NUMBER_TIDE_GATE 1\n  NUM_CELL_TIDE_GATE 1\n";
    if (word.find("_TIME") != std::string::npos || word.find("_FREQUENCY") != std::string::npos ||
        word.find("_DURATION") != std::string::npos)
      return {head + "  SCHEDULE_BEGIN\n    OPERATION_TYPE REG\n    NUM_CONTROL_ELEMENT 3\n", "  SCHEDULE_END\nTIDE_GATE_END\n"};
    return {head, "TIDE_GATE_END\n"};
  }
  if (block == "WEIR_BEGIN") return {"WEIR_BEGIN\n  NUMBER_WEIRS 1\n  NUM_CELL_WEIRS 1\n", "WEIR_END\n"};
  if (block == "CULVERT_BEGIN") return {"CULVERT_BEGIN\n  NUMBER_CULVERTS 1\n", "CULVERT_END\n"};
  return {block + "\n", "END\n"};
}

// Each word a block takes a number for, with a row of the table, offered a value beyond each bound in the
// first of its blocks: the run stops at the word's line, or, where the bound moves it, warns naming the word
// and its line. The words come from the table, not from a list here.
TEST_F(test_card_bounds, every_bounded_block_word_stops_or_warns_at_its_line) {
  int offered = 0;
  for (const card_bound& b : card_bounds()) {
    if (b.blocks.empty()) continue;
    const std::string blocks(b.blocks), names(b.names);
    const std::string block = blocks.substr(0, blocks.find(' '));
    for (std::size_t k = 0; k < names.size();) {
      const std::size_t e = std::min(names.find(' ', k), names.size());
      const std::string word = names.substr(k, e - k);
      k = e + 1;
      const block_frame fr = frame_of(block, word);
      const int line = static_cast<int>(std::count(fr.before.begin(), fr.before.end(), '\n')) + 1;
      const value_range& r = b.range;
      std::vector<std::pair<double, bool>> beyond;  // value, moved onto the bound
      if (r.lo > -no_bound) beyond.emplace_back(r.lo_open ? r.lo : r.lo - std::max(1.0, std::fabs(r.lo)), r.lo_moves);
      if (r.hi < no_bound) beyond.emplace_back(r.hi_open ? r.hi : r.hi + std::max(1.0, std::fabs(r.hi)), r.hi_moves);
      for (const auto& [v, moves] : beyond) {
        const std::string value = bound_number(v);
        bool stopped = false;
        // The structures' words take a value per structure or end (two where a structure has two ends); the
        // others one value and perhaps a unit name.
        const bool lists = block == "TIDE_GATE_BEGIN" || block == "WEIR_BEGIN" || block == "CULVERT_BEGIN";
        const std::string values = lists ? value + " " + value : value;
        const std::string log = read_cards(fr.before + "  " + word + " " + values + "\n" + fr.after +
                                               "END_PARAMETERS\n",
                                           stopped);
        ++offered;
        if (moves) {
          EXPECT_FALSE(stopped) << word << " " << value << " in " << block << ":\n" << log;
          EXPECT_NE(log.find(word + " " + value + " is outside its range, " + card_bound_text(b) + ": taken as"),
                    std::string::npos)
              << word << " " << value << " in " << block << ":\n" << log;
          EXPECT_NE(log.find("line " + std::to_string(line) + " of case.zfcards"), std::string::npos) << log;
        } else {
          EXPECT_TRUE(stopped) << word << " " << value << " in " << block << ":\n" << log;
          EXPECT_NE(log.find("ERROR: Could not read ZEFRIN-Flow Control file card:\n" + word + "\n"), std::string::npos)
              << log;
          EXPECT_NE(log.find("  Value must be " + card_bound_phrase(b)), std::string::npos) << log;
          EXPECT_NE(log.find("  Line " + std::to_string(line) + ":"), std::string::npos) << log;
        }
      }
    }
  }
  EXPECT_GT(offered, 40);
}

// A date that does not exist stops at its card, saying what of it does not exist; a leap day and the last
// second of a year are dates like any other.
TEST_F(test_card_bounds, a_date_that_does_not_exist_stops_at_its_card) {
  struct row {
    std::string date, why;  // why: "" when the date exists
  };
  const std::vector<row> rows = {
      {"2016-13-01 00:00:00", "the month 13 is not 1 to 12"},
      {"2016-00-10 00:00:00", "the month 0 is not 1 to 12"},
      {"2016-02-30 00:00:00", "the day 30 is not 1 to 29 (February 2016)"},
      {"2015-02-29 00:00:00", "the day 29 is not 1 to 28 (February 2015)"},
      {"1900-02-29 00:00:00", "the day 29 is not 1 to 28 (February 1900)"},
      {"2016-04-31 06:00:00", "the day 31 is not 1 to 30 (April 2016)"},
      {"2016-01-00 06:00:00", "the day 0 is not 1 to 31 (January 2016)"},
      {"2016-03-01 24:00:00", "the hour 24 is not 0 to 23"},
      {"2016-03-01 12:60:00", "the minute 60 is not 0 to 59"},
      {"2016-03-01 12:00:61", "the second 61 is not 0 to 59"},
      {"2016-02-29 23:59:59", ""},
      {"2000-02-29 00:00:00", ""},
  };
  for (const row& x : rows) {
    bool stopped = false;
    const std::string log =
        read_cards("STARTING_DATE_TIME " + x.date + "\nEND_PARAMETERS\n", stopped);
    EXPECT_EQ(stopped, !x.why.empty()) << x.date << ":\n" << log;
    if (x.why.empty()) continue;
    EXPECT_NE(log.find("ERROR: Could not read ZEFRIN-Flow Control file card:\nSTARTING_DATE_TIME\n"
                       "  Value must be a date and time that exist: " + x.why + "\n"
                       "  Line 1: STARTING_DATE_TIME " + x.date + "\n  File: case.zfcards"),
              std::string::npos)
        << log;
  }
  // A day of the year the year does not have.
  bool stopped = false;
  const std::string log = read_cards("STARTING_JDATE 15366\nEND_PARAMETERS\n", stopped);
  EXPECT_TRUE(stopped);
  EXPECT_NE(log.find("day 366 is not 1 to 365 (2015)"), std::string::npos) << log;
  EXPECT_EQ(days_in_month(2016, 2), 29);
  EXPECT_EQ(days_in_month(2100, 2), 28);
}

}  // namespace
}  // namespace zefrin
