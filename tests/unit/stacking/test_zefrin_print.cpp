/*
 * Checks the text that the run's printing routines produce, by setting the shared zefrin_def and
 * steering_def blocks, calling the routines and comparing what comes out with literal text or
 * patterns. Output is read back from two places: the captured console and the log file named by
 * diag_def.dgfile, which log() returns. Fixed text is compared whole, so a changed space or blank
 * line fails a test, while dates, times and speeds are matched by pattern.
 */
#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "main/zefrin_def.h"
#include "stacking/zefrin_print.h"
#include "steering/steering_def.h"
#include "utilities/diag_def.h"
#include "utilities/diag_lib.h"
#include "utilities/test_diag_fixture.h"

using namespace zefrin;
using testing::internal::CaptureStdout;
using testing::internal::GetCapturedStdout;

using run_texts = test_diag_fixture;

namespace {

// The leading and closing blank lines count too, since this is compared for equality with both the
// console and the log.
const char* const test_banner =
    "\n"
    " **********************************************************\n"
    "                ZEFRIN Development Team                 \n"
    "            Coastal and Estuarine Modelling             \n"
    "                         ZEFRIN                         \n"
    "           ZEFRIN2D, Version  5.00.02 RELEASE\n"
    "               Last updated - 02/23/2017\n"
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

// A cold start's banner replaces the log of an earlier run; a continued run's follows it.
TEST_F(run_texts, banner_starts_the_log_afresh_or_after_the_run_it_continues) {
  // The log is seeded with old text in both passes, so one proves that it is replaced and the
  // other that it is kept in front of the banner.
  for (const bool continued : {false, true}) {
    test_write(diag_def.dgfile, "log of an earlier run\n");
    CaptureStdout();
    // The capture is read only after both calls, so a second copy of the banner on the console
    // from diag_log_start would fail the comparison.
    print_header();
    diag_lib::diag_log_start(continued);
    EXPECT_EQ(GetCapturedStdout(), test_banner);
    EXPECT_EQ(log(), continued ? "log of an earlier run\n" + std::string(test_banner) : std::string(test_banner));
  }
}

TEST_F(run_texts, test_build_banner_says_beta) {
  // Version 5.0 and revision 2 must come out as 5.00.02: two decimals, then the revision padded to
  // two digits.
  zefrin_def.release = false;
  zefrin_def.version = 5.0f;
  zefrin_def.revision = 2;
  CaptureStdout();
  print_header();
  diag_lib::diag_log_start(false);
  // The text is dropped, but the call is needed to end the capture: googletest allows only one
  // stdout capture at a time.
  GetCapturedStdout();
  const std::string text = log();
  EXPECT_NE(text.find("\n           ZEFRIN2D, Version  5.00.02 BETA\n"
                      "          This version is for testing purposes only!    \n"
                      "               Last updated - 02/23/2017\n"),
            std::string::npos)
      << text;
}

TEST_F(run_texts, start_and_end_blocks) {
  zefrin_def.timesec = 36000.0f;
  zefrin_def.tdursec = 43200.0f;
  CaptureStdout();
  sim_start_print();
  EXPECT_EQ(zefrin_def.simtime_last, 36000.0f);
  EXPECT_EQ(zefrin_def.clock_last, zefrin_def.clock_start);
  EXPECT_GT(zefrin_def.clock_start, 0.0);
  sim_end_print();  // a wave-only run: no speed line
  // With the flag set, the second end block gains the thread team line as well as the speed line.
  zefrin_def.flowflag = true;
  sim_end_print();
  const std::string console = GetCapturedStdout();
  // Console and log must be identical here, so the line checks below, made on the console text,
  // hold for the log too.
  EXPECT_EQ(console, log());

  // Line by line: the dates, times and speed vary from run to run.
  const std::string date = R"(    \d{4}-\d\d-\d\d \d\d:\d\d:\d\d)";
  // Hours and minutes are optional, so both "   0.012 s" and " 10 min,   0.000 s" match.
  const std::string secs = R"(( \d+ hrs,)?( \d+ min,)? +\d+\.\d{3} s)";
  const std::string stars25 = R"(\*{25})", stars33 = R"(\*{33})";
  // The speed field is eight characters wide, either five digits or spaces, a point and two
  // decimals, or eight asterisks.
  const std::vector<std::string> expected{
      "", stars25, "  START OF SIMULATION ", date, stars25,
      "", stars33, "  END OF SIMULATION ", date, "  - Clock time:" + secs, "  - CPU time:  " + secs, stars33,
      "", stars33, "  END OF SIMULATION ", date, "  - Clock time:" + secs,
      R"(  - Computational Speed: ([ \d]{5}\.\d\d|\*{8}))", "  - CPU time:  " + secs,
      R"(  - Mean thread team: [ \d]{2}\d\.\d\d of \d+)", stars33};
  std::vector<std::string> lines;
  std::istringstream in(console);
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  // A fatal assertion, because the loop below indexes expected by the console's line number and
  // would run past its end if there were more lines.
  ASSERT_EQ(lines.size(), expected.size()) << console;
  for (std::size_t k = 0; k < lines.size(); ++k) {
    // regex_match must cover the whole line, so stray text at either end fails.
    EXPECT_TRUE(std::regex_match(lines[k], std::regex(expected[k]))) << "line " << k + 1 << ": " << lines[k];
  }
}

TEST_F(run_texts, run_summary_by_coupling_mode) {
  zefrin_def.flowpath = "/cases/bay/";
  // The card file is given with its directory, yet the summary must show only bay.zfcards.
  zefrin_def.ctlfile = "/cases/bay/bay.zfcards";
  zefrin_def.input_version = 5.1f;
  zefrin_def.wavepath = "/cases/bay/";
  zefrin_def.wavsimfile = "waves.sim";
  zefrin_def.noptset = optset_flow_only;
  zefrin_print();
  const std::string flow_lines =
      "\n"
      "ZEFRIN-Flow Path:               /cases/bay/\n"
      "ZEFRIN-Flow Card File:          bay.zfcards\n"
      "Input Version:                  5.10\n";
  EXPECT_EQ(log(), flow_lines);

  // Empties the log between modes, so that text from the previous summary cannot upset the
  // comparison.
  test_write(zefrin::diag_def.dgfile, "");
  zefrin_def.noptset = optset_inline_waves;
  // Given in seconds and printed in hours: 10800 / 3600 = 3.000.
  zefrin_def.dtsteer = 10800.0f;
  // Each code selects the formula under its heading: 3 gives the water level with the tide
  // difference, 0 gives zero velocity, and 9 leaves the Bed Elevation heading with nothing below
  // it.
  zefrin_def.iwse_f2w = 3;
  zefrin_def.ivel_f2w = 0;
  zefrin_def.izb_f2w = 9;  // no line for an unknown method
  zefrin_print();
  EXPECT_EQ(log(), flow_lines +
                       "\n"
                       "ZEFRIN-Wave Path:               /cases/bay/\n"
                       "ZEFRIN-Wave Sim File:           waves.sim\n"
                       "\n"
                       "Steering Mode:                  ON\n"
                       "Steering Interval:              3.000 hrs\n"
                       "Wave-to-Flow Coupling:\n"
                       "  Temporal Interpolation:       LINEAR\n"
                       "\n"
                       "Wave-to-Flow Coupling:\n"
                       "  Temporal Extrapolation: \n"
                       "    Water Level: \n"
                       "      wse(wave_time,wave_grid) = wse(flow_time,flow_grid) \n"
                       "             + tide(wave_time) - tide(flow_time)\n"
                       "    Current Velocities:\n"
                       "      vel(wave_time,wave_grid) = 0.0\n"
                       "    Bed Elevation: \n");

  test_write(zefrin::diag_def.dgfile, "");
  zefrin_def.noptset = optset_dataset_waves;
  zefrin::steering_def.wavhgtpath = "Waves/Height";
  zefrin_print();
  const std::string l = log();
  EXPECT_NE(l.find(flow_lines + "Wave Height Dataset:            Waves/Height\n"), std::string::npos) << l;
  EXPECT_NE(l.find("Radiation Stress Dataset:       \n"), std::string::npos);
  // wavepath is still set from the steps above, so it is the coupling mode, not an empty path,
  // that leaves this line out.
  EXPECT_EQ(l.find("ZEFRIN-Wave Path:"), std::string::npos);
}
