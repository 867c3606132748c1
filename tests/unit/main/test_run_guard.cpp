#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <stdexcept>
#include <string>
#include <sys/wait.h>

#include "main/run_guard.h"
#include "utilities/diag_def.h"
#include "utilities/diag_lib.h"
#include "utilities/run_stopped.h"
#include "utilities/test_diag_fixture.h"

using namespace zefrin;

using run_guard = test_diag_fixture;

namespace {

// Runs a shell command with standard input closed; returns its exit status (-1 when it did not exit).
int test_run_closed_stdin(const std::string& cmd) {
  const int rc = std::system((cmd + " <&-").c_str());
  return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
}

std::string test_zefrin() { return std::string(ZEFRIN_TEST_BINARY_DIR) + "/zefrin"; }

}  // namespace

TEST_F(run_guard, statuses) {
  EXPECT_EQ(run_guarded([] { return 0; }), 0);
  EXPECT_EQ(run_guarded([]() -> int { throw run_stopped("stopped"); }), 1);
  testing::internal::CaptureStderr();
  EXPECT_EQ(run_guarded([]() -> int { throw std::out_of_range("flow_def.u(0) is out of bounds (1:4)"); }), 1);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "ERROR: flow_def.u(0) is out of bounds (1:4)\n");
}

// The error stop in a process of its own, reading the key press from a closed standard input.
TEST_F(run_guard, an_error_stop_exits_with_status_one_without_waiting) {
  GTEST_FLAG_SET(death_test_style, "fast");
  EXPECT_EXIT(
      {
        ::close(0);
        diag_lib::diag_set_key_input(&std::cin);
        std::exit(run_guarded([]() -> int {
          diag_lib::diag_print_error("Unsupported Input Grid Type");
          return 0;
        }));
      },
      testing::ExitedWithCode(1), "");
  EXPECT_EQ(log(), "\nERROR: Unsupported Input Grid Type\n");
}

// A run on the bundled example, started from the case's folder with no terminal.
std::string test_example_run(const std::filesystem::path& d) {
  const std::string src = std::string(ZEFRIN_TEST_SOURCE_DIR) + "/examples/basin/";
  std::filesystem::copy_file(src + "basin.cart", d / "basin.cart");
  // One hour of the example is enough to see how the run starts and ends.
  std::string cards = zefrin::test_read(src + "basin.zfcards");
  cards.replace(cards.find("48.0 hrs"), 8, "1.0 hrs");
  std::ofstream(d / "basin.zfcards") << cards;
  return "cd '" + d.string() + "' && '" + test_zefrin() + "' basin.zfcards > console.txt 2>&1";
}

TEST_F(run_guard, zefrin_writes_the_banner_to_the_log_in_the_working_folder) {
  if (!std::filesystem::exists(test_zefrin())) GTEST_SKIP() << "zefrin is not built";
  EXPECT_EQ(test_run_closed_stdin(test_example_run(dir_)), 0);
  const std::string console = test_read(dir_ / "console.txt");
  EXPECT_NE(console.find("           ZEFRIN2D, Version  5.00.02 RELEASE\n"), std::string::npos) << console;
  EXPECT_EQ(test_read(dir_ / "ZEFRIN_DIAG.txt").substr(0, 500), console.substr(0, 500));
}

TEST_F(run_guard, zefrin_exits_with_status_one_when_its_log_cannot_be_written) {
  if (!std::filesystem::exists(test_zefrin())) GTEST_SKIP() << "zefrin is not built";
  std::filesystem::create_directory(dir_ / "ZEFRIN_DIAG.txt");  // a folder where the log should be
  EXPECT_EQ(test_run_closed_stdin(test_example_run(dir_)), 1);
  EXPECT_NE(test_read(dir_ / "console.txt").find("ERROR: Could not open diagnostic file: ZEFRIN_DIAG.txt"),
            std::string::npos);
}
