// The wave options: tags, the two layouts, the pair lists, "std.dat", the thread count and the resets.
#include <gtest/gtest.h>

#include "test_wave_fixture.h"
#include "utilities/run_stopped.h"
#include "waves/wave_def.h"
#include "waves/wave_lib.h"

using namespace zefrin;

namespace {

class wave_options : public test_wave_fixture {
 protected:
  void test_read_options(const std::string& text) {
    test_write("opts.txt", text);
    wave_def.opts_in = card_file{};
    ASSERT_TRUE(wave_def.opts_in.open("opts.txt"));
    wave_lib::options_read();
  }
};

}  // namespace

TEST_F(wave_options, tag_of_a_line) {
  struct row {
    const char* line;
    int option;
  };
  const row rows[] = {
      {"3 !iarkr", 9},       {"3 !iark", 8},   {"0.9 !ark", 12},  {"0.2 !arkr", 13}, {"1 !irs", 3},
      {"2 !kout", 4},        {"1 !inest", 25}, {"1 !ibre", 2},    {"1 !iwvbk", 14},  {"1 !irunup", 17},
      {"x !free !iprp", -2}, {"7", -1},        {"  4  !iorvid", 21}, {"0.01 !bf", 11}, {"0 !ibf", 7}};
  for (const row& r : rows) EXPECT_EQ(wave_lib::option_tag(r.line), r.option) << r.line;
}

TEST_F(wave_options, tagged_file_and_pair_lists) {
  test_read_options("3 !iarkr\n0.9 !ark\n0.2 !arkr\n2 !kout\n10 20 30\n40 !iwet\n\n1 !ibf\n0.5 !bf\n");
  EXPECT_TRUE(wave_def.options_tagged);
  EXPECT_EQ(wave_def.iarkr, 3);
  EXPECT_EQ(wave_def.iark, 0);
  EXPECT_FLOAT_EQ(wave_def.ark, 0.9f);
  EXPECT_FLOAT_EQ(wave_def.arkr, 0.2f);
  ASSERT_EQ(wave_def.kout, 2);
  EXPECT_EQ(wave_def.kout_i, (std::vector<int>{10, 30}));
  EXPECT_EQ(wave_def.kout_j, (std::vector<int>{20, 40}));
  EXPECT_EQ(wave_def.iwet, 0);  // its line was taken by the pairs
  EXPECT_EQ(wave_def.ibf, 1);
  EXPECT_FLOAT_EQ(wave_def.bf, 0.5f);
  // Selected heights alone (a negative count): the cells are read as well.
  test_read_options("-2 !kout\n1 2\n3 4\n1 !ibf\n");
  ASSERT_EQ(wave_def.kout, -2);
  EXPECT_EQ(wave_def.kout_i, (std::vector<int>{1, 3}));
  EXPECT_EQ(wave_def.kout_j, (std::vector<int>{2, 4}));
  EXPECT_EQ(wave_def.ibf, 1);
}

TEST_F(wave_options, positional_line_keeps_defaults_after_its_last_value) {
  test_read_options("2 1 1 1 0 0 0 1 0 0 2.0 2.0 0.4 0.3 4\n");
  EXPECT_FALSE(wave_def.options_tagged);
  EXPECT_EQ(wave_def.iprp, 2);
  EXPECT_EQ(wave_def.iwvbk, 4);
  EXPECT_FLOAT_EQ(wave_def.akap, 2.0f);
  EXPECT_FLOAT_EQ(wave_def.bf, 1.0f);  // reset from 2.0
  EXPECT_EQ(wave_def.iproc, 1);
  EXPECT_EQ(wave_def.iroll, 0);
}

TEST_F(wave_options, resets_threads_and_override_file) {
  testing::internal::CaptureStdout();
  test_read_options("1 !ibf\n2.0 !bf\n6.0 !akap\n1 !isolv\n8 !iproc\n1 !ibre\n");
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("*** bed friction index bf > 3, reset to 1 ***"), std::string::npos);
  EXPECT_NE(out.find("*** diffraction coef akap > 4, reset to 4 ***"), std::string::npos);
  EXPECT_FLOAT_EQ(wave_def.bf, 1.0f);
  EXPECT_FLOAT_EQ(wave_def.akap, 4.0f);
  EXPECT_EQ(wave_def.iproc, 1);  // a solver other than Gauss-Seidel runs on one thread

  test_read_options("0.5 !bf\n");
  EXPECT_FLOAT_EQ(wave_def.bf, 0.0f);  // ibf = 0 clears it silently

  test_write("std.dat", "0 0 3 0 7\n");
  testing::internal::CaptureStdout();
  test_read_options("1 !ibre\n");
  EXPECT_NE(testing::internal::GetCapturedStdout().find("*** Reset dissipation index to   3 ***"), std::string::npos);
  EXPECT_EQ(wave_def.ibk, 3);
  EXPECT_EQ(wave_def.kout, 0);  // fewer than 25 values: kout stays
  test_read_options("5 !ibre\n");
  EXPECT_EQ(wave_def.ibk, 5);

  // All 25 values: the output choice and every option from the seventh on are the file's, integer and
  // real alike, whatever the options file said; the first six but the breaking index stay the file's own.
  test_write("std.dat", "0 1 2 0 4 0 -1 0 0 0 0.75 0 0.25 0 0 0 0 0 0 0 2 1 1 0 0\n");
  testing::internal::CaptureStdout();
  test_read_options("1 !iprp\n0 !iwet\n0.5 !akap\n");
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(wave_def.iprp, 1);
  EXPECT_EQ(wave_def.ibk, 2);
  EXPECT_EQ(wave_def.kout, 4);
  EXPECT_EQ(wave_def.iwet, -1);
  EXPECT_FLOAT_EQ(wave_def.akap, 0.75f);
  EXPECT_FLOAT_EQ(wave_def.ark, 0.25f);
  EXPECT_EQ(wave_def.isolv, 2);
  EXPECT_EQ(wave_def.iorvid, 1);
}

TEST_F(wave_options, unreadable_tag_value_stops) {
  testing::internal::CaptureStdout();
  EXPECT_THROW(test_read_options("1 !iprp\nabc !icur\n"), run_stopped);
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("ERROR: Could not read wave input value: icur"), std::string::npos);
  EXPECT_NE(out.find("  File: opts.txt, line 2"), std::string::npos);
}

TEST_F(wave_options, a_solver_choice_outside_0_to_2_stops) {
  testing::internal::CaptureStdout();
  EXPECT_THROW(test_read_options("3 !isolv\n"), run_stopped);
  EXPECT_NE(testing::internal::GetCapturedStdout().find("ERROR: Wave option isolv = 3 selects no solver"),
            std::string::npos);
}
