// The dredging cards and blocks: a table of control texts with what they set, the block line limits, and the
// stops on wrong method words, misplaced trigger cards and unreadable numbers.
#include <functional>

#include "test_dredge_fixture.h"

namespace zefrin {
namespace {

// The body goes in unchanged between the two cards, so each of its lines has to bring its own
// newline; otherwise its last card and the end card would run together on one line.
std::string operation(const std::string& body) {
  return "DREDGE_OPERATION_BEGIN\n" + body + "DREDGE_OPERATION_END\n";
}
std::string source(const std::string& body) { return "  DREDGE_BEGIN\n" + body + "  DREDGE_END\n"; }
std::string area(const std::string& body) { return "  PLACEMENT_BEGIN\n" + body + "  PLACEMENT_END\n"; }

// Reads the global block, not the argument of a check; both are the same object because the loop
// hands dredge_def itself to the check. Operations count from 1.
const dredge_operation_type& op(int k) { return dredge_def.dredge_operations(k); }

// Each case reads one control text and then inspects what its cards left in dredge_def. A failed
// ASSERT inside a check returns from that lambda alone, so the remaining cases still run.
TEST_F(test_dredge, cards_table) {
  struct test_case {
    const char* name;
    std::string text;
    std::function<void(const dredge_def_t&)> check;
  } cases[] = {
      {"no dredge cards", "", [](const dredge_def_t& d) {
         EXPECT_FALSE(d.dredging);
         EXPECT_EQ(d.ndredge_operations, 0);
         EXPECT_EQ(d.dredge_interval, 5.0f);
       }},
      {"the interval alone, its unit word ignored", "DREDGE_UPDATE_INTERVAL 10 hours\n", [](const dredge_def_t& d) {
         // An interval card by itself does not switch dredging on; only an operation block does,
         // even an empty one as in the next case.
         EXPECT_FALSE(d.dredging);
         // Still 10 and not 600: the number is taken as minutes whatever word follows it. The
         // warning this causes is looked for after the loop.
         EXPECT_EQ(d.dredge_interval, 10.0f);
       }},
      {"an empty operation", operation(""), [](const dredge_def_t& d) {
         EXPECT_TRUE(d.dredging);
         ASSERT_EQ(d.ndredge_operations, 1);
         EXPECT_EQ(op(1).name, "no_name");
         EXPECT_EQ(op(1).trigmethod, dredge_trig_depth);
         EXPECT_EQ(op(1).startmethod, dredge_start_shallow);
         EXPECT_EQ(op(1).startcell, 1);
         EXPECT_EQ(op(1).distmethod, dredge_dist_sequential);
         EXPECT_EQ(op(1).rate, 0.0f);
         EXPECT_EQ(op(1).nplace, 0);
         EXPECT_FALSE(op(1).active);
       }},
      {"names cut at 32 characters, quoted with blanks",
       operation("  NAME 'Inner channel maintenance dredging, reach 1'\n"), [](const dredge_def_t&) {
         // The first 32 characters, blanks included, end inside "dredging"; the remaining "ng,
         // reach 1" is dropped.
         EXPECT_EQ(op(1).name, "Inner channel maintenance dredgi");
       }},
      {"a PERCENT trigger: the depth, then the percentage",
       operation(source("    TRIGGER_METHOD PERCENT\n    TRIGGER_DEPTH 2.0\n    TRIGGER_PERCENT 50\n")),
       [](const dredge_def_t&) {
         // The later of the depth and percentage cards settles the trigger method. Here the
         // percentage comes last and PERCENT stands; in the next case the depth comes last and
         // DEPTH replaces it.
         EXPECT_EQ(op(1).trigmethod, dredge_trig_percent);
         EXPECT_EQ(op(1).trigdepth, 2.0f);
         EXPECT_EQ(op(1).trigpercent, 50.0f);
       }},
      {"the same two cards the other way round leave DEPTH",
       operation(source("    TRIGGER_METHOD PERCENT\n    TRIGGER_PERCENT 50\n    TRIGGER_DEPTH 2.0\n")),
       [](const dredge_def_t&) { EXPECT_EQ(op(1).trigmethod, dredge_trig_depth); }},
      {"a depth in feet, a volume without a unit",
       operation(source("    TRIGGER_METHOD DEPTH\n    TRIGGER_DEPTH 6 ft\n")) +
           operation(source("    TRIGGER_METHOD VOLUME\n    TRIGGER_VOLUME 1000\n")),
       [](const dredge_def_t&) {
         // 6 ft x 0.3048 = 1.8288 m, compared with a tolerance because the conversion is done in
         // floating point.
         EXPECT_TRUE(test_close(op(1).trigdepth, 1.8288f, 0.0f, 1e-6f));
         EXPECT_EQ(op(2).trigmethod, dredge_trig_volume);
         EXPECT_EQ(op(2).trigvolume, 1000.0f);
       }},
      {"time periods in days",
       operation(source("    TRIGGER_METHOD TIME_PERIODS\n    TRIGGER_TIME_PERIODS 2 0 12 24 36 days\n")),
       [](const dredge_def_t&) {
         EXPECT_EQ(op(1).trigmethod, dredge_trig_periods);
         // The leading 2 is the number of periods, and start and end pairs follow it. The times
         // are stored in hours, so 12, 24 and 36 days become 288, 576 and 864.
         ASSERT_EQ(op(1).nperiods, 2);
         EXPECT_EQ(op(1).periodstart(1), 0.0f);
         EXPECT_EQ(op(1).periodend(1), 288.0f);
         EXPECT_EQ(op(1).periodstart(2), 576.0f);
         EXPECT_EQ(op(1).periodend(2), 864.0f);
       }},
      {"time periods in hours; a comment is no unit",
       operation(source("    TRIGGER_METHOD TIME_PERIODS\n    TRIGGER_TIME_PERIODS 2 0 12 24 36 !days\n")),
       [](const dredge_def_t&) { EXPECT_EQ(op(1).periodend(2), 36.0f); }},
      {"source cards", operation(source("    DEPTH_DATASET chan.h5 Dredge/Depth\n    START_METHOD CELL\n"
                                        "    START_CELL 17\n    DREDGE_RATE 8640\n    DISTRIBUTION PERCENT\n")),
       [](const dredge_def_t& d) {
         // The file name gets the flow path in front, while the path inside the file stays as
         // written on the card.
         EXPECT_EQ(op(1).depthfile, zefrin_def.flowpath + "chan.h5");
         EXPECT_EQ(op(1).depthpath, "Dredge/Depth");
         EXPECT_EQ(op(1).startmethod, dredge_start_cell);
         EXPECT_EQ(op(1).startcell, 17);
         // The rate is kept in the card's own unit, m^3 per day; reading the card does not convert
         // it to seconds.
         EXPECT_EQ(op(1).rate, 8640.0f);
         EXPECT_EQ(op(1).distmethod, dredge_dist_percent);
         // Holds the method word read last: DISTRIBUTION comes after START_METHOD, so PERCENT has
         // replaced CELL. The trigger cards are checked against this shared word, which the error
         // table below relies on.
         EXPECT_EQ(d.methodstr, "PERCENT");
       }},
      {"three areas; defaults; a start cell of an area is the area's",
       operation(source("    START_CELL 4\n") + area("    AREA a.h5 A/One\n    PLACEMENT_METHOD CELL\n    START_CELL 9\n") +
                 area("    DEPTH_LIMIT 5\n    THICKNESS_LIMIT 2 m\n    DISTRIBUTION_PERCENTAGE 30\n") + area("")),
       [](const dredge_def_t&) {
         const dredge_operation_type& o = op(1);
         ASSERT_EQ(o.nplace, 3);
         ASSERT_EQ(o.placemethod.size(), 3);
         // START_CELL occurs in both kinds of block. The 9 in the first area must land in
         // placestartcell(1) and leave the source's 4 alone.
         EXPECT_EQ(o.startcell, 4);
         EXPECT_EQ(o.placefile(1), zefrin_def.flowpath + "a.h5");
         EXPECT_EQ(o.placepath(1), "A/One");
         EXPECT_EQ(o.placemethod(1), dredge_place_cell);
         EXPECT_EQ(o.placestartcell(1), 9);
         EXPECT_EQ(o.depthlimit(2), 5.0f);
         EXPECT_EQ(o.thicklimit(2), 2.0f);
         EXPECT_EQ(o.placepercent(2), 30.0f);
         // The third block is empty but still counts as an area. Its method and start cell get
         // usable defaults, while its limits and percentage are marked as not given.
         EXPECT_EQ(o.placemethod(3), dredge_place_uniform);
         EXPECT_EQ(o.placestartcell(3), 1);
         EXPECT_EQ(o.thicklimit(3), dredge_not_given);
         EXPECT_EQ(o.depthlimit(3), dredge_not_given);
         EXPECT_EQ(o.placepercent(3), dredge_not_given);
         EXPECT_TRUE(o.placefile(3).empty());
       }},
      {"a second operation leaves the first whole",
       operation("  NAME first\n" + source("    TRIGGER_METHOD TIME_PERIODS\n    TRIGGER_TIME_PERIODS 1 2 3\n") +
                 area("    AREA a.h5 A\n") + area("    AREA b.h5 B\n    DEPTH_LIMIT 3\n")) +
           operation("  NAME second\n" + area("    AREA c.h5 C\n")),
       [](const dredge_def_t& d) {
         ASSERT_EQ(d.ndredge_operations, 2);
         const dredge_operation_type& o = op(1);
         EXPECT_EQ(o.name, "first");
         EXPECT_EQ(o.nplace, 2);
         // The sizes are asserted before the elements are read, so arrays lost when the second
         // operation was added end the check instead of being indexed out of range.
         ASSERT_EQ(o.placefile.size(), 2);
         EXPECT_EQ(o.placefile(2), zefrin_def.flowpath + "b.h5");
         EXPECT_EQ(o.depthlimit(2), 3.0f);
         ASSERT_EQ(o.periodend.size(), 1);
         EXPECT_EQ(o.periodend(1), 3.0f);
         EXPECT_EQ(op(2).name, "second");
         EXPECT_EQ(op(2).nplace, 1);
         EXPECT_EQ(op(2).placefile(1), zefrin_def.flowpath + "c.h5");
         // The first operation's TIME_PERIODS must not carry over; an operation without a trigger
         // card starts from the DEPTH default.
         EXPECT_EQ(op(2).trigmethod, dredge_trig_depth);
       }},
  };
  for (const test_case& c : cases) {
    // A fresh block for each case makes op(1) the case's own first operation and brings back the
    // default interval after the case that sets it to 10.
    dredge_def = dredge_def_t{};
    dredge_default();
    // test_cards returns the lines that no card reader claimed, so an empty result means the whole
    // text was consumed.
    EXPECT_TRUE(test_cards(c.text).empty()) << c.name;
    c.check(dredge_def);
  }
  EXPECT_NE(test_take_log().find("WARNING: DREDGE_UPDATE_INTERVAL is read in minutes: the unit hours is ignored"),
            std::string::npos);
}

// An operation block reads 20 lines, comments included; the lines of its nested blocks do not count.
TEST_F(test_dredge, block_line_limits) {
  auto comments = [](int n) {
    std::string s;
    for (int k = 1; k <= n; ++k) s += "! comment " + std::to_string(k) + "\n";
    return s;
  };
  // Two opening lines, 17 comments and the end card: 20 lines.
  const std::string nested = source("    START_CELL 3\n    DREDGE_RATE 10\n") + area("    AREA a.h5 A\n");
  // The five lines inside the nested blocks, their end cards included, are left out of the count.
  // Counting them would give 25 and leave the operation's end card unread.
  EXPECT_TRUE(test_cards("DREDGE_OPERATION_BEGIN\n" + nested + comments(17) + "DREDGE_OPERATION_END\n").empty());
  EXPECT_EQ(dredge_def.dredge_operations(1).startcell, 3);
  EXPECT_EQ(dredge_def.dredge_operations(1).nplace, 1);

  dredge_def = dredge_def_t{};
  // 19 comments and the end card make 20 lines; the two blank lines between them do not count, or
  // the end card would be the 22nd.
  EXPECT_TRUE(test_cards("DREDGE_OPERATION_BEGIN\n" + comments(19) + "\n\nDREDGE_OPERATION_END\n").empty());
  dredge_def = dredge_def_t{};
  // The 20 comments use up the limit, so the block stops before its end card, which comes back as
  // the single unclaimed line.
  const auto unclaimed = test_cards("DREDGE_OPERATION_BEGIN\n" + comments(20) + "DREDGE_OPERATION_END\n");
  ASSERT_EQ(unclaimed.size(), 1u);
  EXPECT_EQ(unclaimed[0], "DREDGE_OPERATION_END");

  // A source block without its end: its 21st line goes to the operation block, which does not know it.
  dredge_def = dredge_def_t{};
  std::string long_source = "DREDGE_OPERATION_BEGIN\n  DREDGE_BEGIN\n";
  // These lines fill the source block's limit exactly. Each rate overwrites the one before, so a
  // final rate of 20 shows that the last permitted line was still read.
  for (int k = 1; k <= 20; ++k) long_source += "    DREDGE_RATE " + std::to_string(k) + "\n";
  long_source += "    START_CELL 5\n  DREDGE_END\nDREDGE_OPERATION_END\n";
  // The operation block passes over the stray START_CELL and DREDGE_END without stopping the run
  // or returning them as unclaimed, then closes on its own end card.
  EXPECT_TRUE(test_cards(long_source).empty());
  EXPECT_EQ(dredge_def.dredge_operations(1).rate, 20.0f);
  // START_CELL 5 came one line too late for the source block, so the start cell keeps its initial
  // value.
  EXPECT_EQ(dredge_def.dredge_operations(1).startcell, 1);
}

// Besides wrong method words, the table covers a rate that is no number, three periods announced
// with four of the six times they need, and a trigger depth without a value.
TEST_F(test_dredge, card_errors_stop_the_run) {
  struct test_case {
    std::string text;
    std::vector<const char*> lines;
  } cases[] = {
      {operation(source("    START_METHOD DEEPEST\n")),
       {"ERROR: DREDGING_METHOD CARD INPUT NOT RECOGNIZED\n", "  Line 3:     START_METHOD DEEPEST\n"}},
      {operation(area("    PLACEMENT_METHOD SPRAY\n")), {"ERROR: PLACEMENT_METHOD CARD INPUT NOT RECOGNIZED\n"}},
      {operation(source("    DISTRIBUTION EVEN\n")), {"ERROR: DISTRIBUTION CARD INPUT NOT RECOGNIZED\n"}},
      // The method word last read anywhere decides, here the distribution's.
      {operation(source("    DISTRIBUTION SEQUENTIAL\n    TRIGGER_DEPTH 2.0\n")),
       {"ERROR: Incorrect Card entered for Trigger method: SEQUENTIAL\n"}},
      {operation(source("    TRIGGER_METHOD DEPTH\n    TRIGGER_VOLUME 100\n")),
       {"ERROR: Incorrect Card entered for Trigger method: DEPTH\n"}},
      {operation(source("    DREDGE_RATE fast\n")),
       {"ERROR: Could not read ZEFRIN-Flow Control file card:\nDREDGE_RATE\n", "  Line 3:     DREDGE_RATE fast\n"}},
      {operation(source("    TRIGGER_METHOD TIME_PERIODS\n    TRIGGER_TIME_PERIODS 3 0 12 24 36\n")),
       {"ERROR: Could not read ZEFRIN-Flow Control file card:\nTRIGGER_TIME_PERIODS\n"}},
      {operation(source("    TRIGGER_METHOD DEPTH\n    TRIGGER_DEPTH\n")),
       {"ERROR: Invalid Card Specification:\n    TRIGGER_DEPTH\n  Missing Card Value\n"}},
  };
  for (const test_case& c : cases) {
    dredge_def = dredge_def_t{};
    EXPECT_THROW(test_cards(c.text), run_stopped) << c.text;
    // Taken inside the loop, so that a case is matched against the messages of its own run.
    const std::string log = test_take_log();
    // Each fragment is searched for separately; neither their order nor other output between them
    // is checked.
    for (const char* line : c.lines) EXPECT_NE(log.find(line), std::string::npos) << log;
  }
}

}  // namespace
}  // namespace zefrin
