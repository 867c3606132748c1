/*
 * Checks the texts a run prints at its start and end, which must reach standard output and the
 * diagnostic log alike. A test captures the console, calls the print functions and compares the
 * capture, the log or both with what is expected. The banner is fixed text and is compared
 * exactly; the simulation blocks hold dates and times, so they are matched by patterns. The
 * functions take their values from the shared zefrin_def, where sim_start_print also records the
 * clock readings.
 */
#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "main/zefrin_def.h"
#include "main/zefrin_print.h"
#include "utilities/diag_def.h"
#include "utilities/test_diag_fixture.h"

using namespace zefrin;
using testing::internal::CaptureStdout;
using testing::internal::GetCapturedStdout;

using zefrin_print = test_diag_fixture;

namespace {

const char* const test_banner =
    "\n"
    " **********************************************************\n"
    "                ZEFRIN Development Team                 \n"
    "            Coastal and Estuarine Modelling             \n"
    "                         ZEFRIN                         \n"
    "           ZEFRIN2D, Version  1.00.01 RELEASE\n"
    "               Last updated - 12/16/2026\n"
    "       For the latest version, its release notes and\n"
    "       documentation see the ZEFRIN release page.\n"
    "\n"
    "  This program is provided as is, without warranty of any\n"
    "  kind. Users are responsible for checking that its results\n"
    "  are fit for their purpose; the developers accept no\n"
    "  liability for any use made of them.\n"
    " **********************************************************\n"
    "\n";

}  // namespace

TEST_F(zefrin_print, banner_starts_the_log_afresh) {
  // Text left in the log would show up in the comparison below if the banner were appended to it.
  test_write(diag_def.dgfile, "log of an earlier run\n");
  CaptureStdout();
  print_header();
  EXPECT_EQ(GetCapturedStdout(), test_banner);
  EXPECT_EQ(log(), test_banner);
}

TEST_F(zefrin_print, test_build_banner_says_beta) {
  zefrin_def.release = false;
  // Version 5.0 and revision 2 are joined and zero-padded to 5.00.02.
  zefrin_def.version = 5.0f;
  zefrin_def.revision = 2;
  CaptureStdout();
  print_header();
  // Ends the capture; the text itself is dropped, as the log is examined instead.
  GetCapturedStdout();
  const std::string text = log();
  EXPECT_NE(text.find("\n           ZEFRIN2D, Version  5.00.02 BETA\n"
                      "          This version is for testing purposes only!    \n"
                      "               Last updated - 12/16/2026\n"),
            std::string::npos)
      << text;
}

TEST_F(zefrin_print, start_and_end_blocks) {
  zefrin_def.timesec = 36000.0f;
  zefrin_def.tdursec = 43200.0f;
  CaptureStdout();
  sim_start_print();
  EXPECT_EQ(zefrin_def.simtime_last, 36000.0f);
  EXPECT_EQ(zefrin_def.clock_last, zefrin_def.clock_start);
  EXPECT_GT(zefrin_def.clock_start, 0.0);
  sim_end_print();  // a wave-only run: no speed line
  zefrin_def.flowflag = true;
  sim_end_print();
  const std::string console = GetCapturedStdout();
  EXPECT_EQ(console, log());

  // Line by line: the dates, times and speed vary from run to run.
  const std::string date = R"(    \d{4}-\d\d-\d\d \d\d:\d\d:\d\d)";
  // Hours and minutes are optional, seconds need three decimals: " 2 min,  5.250 s" matches.
  const std::string secs = R"(( \d+ hrs,)?( \d+ min,)? +\d+\.\d{3} s)";
  const std::string stars25 = R"(\*{25})", stars33 = R"(\*{33})";
  // The speed fills eight characters, either five digits or blanks, a point and two decimals, or
  // eight asterisks.
  const std::vector<std::string> expected{
      "", stars25, "  START OF SIMULATION ", date, stars25,
      "", stars33, "  END OF SIMULATION ", date, "  - Clock time:" + secs, "  - CPU time:  " + secs, stars33,
      "", stars33, "  END OF SIMULATION ", date, "  - Clock time:" + secs,
      R"(  - Computational Speed: ([ \d]{5}\.\d\d|\*{8}))", "  - CPU time:  " + secs, stars33};
  std::vector<std::string> lines;
  std::istringstream in(console);
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  // Stops here on a mismatch, because the loop indexes expected by the line count of the console.
  ASSERT_EQ(lines.size(), expected.size()) << console;
  for (std::size_t k = 0; k < lines.size(); ++k) {
    EXPECT_TRUE(std::regex_match(lines[k], std::regex(expected[k]))) << "line " << k + 1 << ": " << lines[k];
  }
}
