// What the tests that work on module data share: files read whole, the diagnostic log taken, a reset that
// keeps the test's own log, and the fixture base that runs each test in a folder of its own
// (test_begin_in_folder) with its files written there.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <utility>

#include "stacking/reset_all_blocks.h"
#include "test_workdir.h"
#include "utilities/diag_def.h"
#include "utilities/run_stopped.h"

namespace zefrin {

// The whole of a file, byte for byte; empty when it cannot be read.
inline std::string test_read(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// The diagnostic log so far; emptied afterwards, so the next look sees only new lines.
inline std::string test_take_log() {
  const std::string s = test_read(diag_def.dgfile);
  std::filesystem::remove(diag_def.dgfile);
  return s;
}

// reset_all_blocks(), then the log named again: after a bare reset the log is the default name in the
// working folder, which test programs running side by side share, so a test reading it could find
// another test's lines or lose its own.
inline void test_reset_keeping_log() {
  const std::string own_log = diag_def.dgfile;
  reset_all_blocks();
  diag_def.dgfile = own_log;
}

// A test in a fresh folder named after it (prefix, test, process), which also holds the diagnostic log;
// clean module data before and after, and no key-press input, so an error stop never waits.
class test_in_folder : public ::testing::Test {
 protected:
  explicit test_in_folder(std::string prefix) : prefix_(std::move(prefix)) {}
  void SetUp() override { dir_ = test_begin_in_folder(prefix_); }
  void TearDown() override { test_end_in_folder(dir_); }

  // Writes a file and returns its path; a relative path lies in the test's folder.
  std::string test_write(const std::filesystem::path& path, const std::string& text) const {
    const std::filesystem::path p = dir_ / path;
    std::ofstream(p, std::ios::binary) << text;
    return p.string();
  }
  std::string test_path(const std::string& name) const { return (dir_ / name).string(); }

  // Runs f, which must stop the run, and returns the error block it wrote to the log.
  static std::string test_error_of(const std::function<void()>& f) {
    test_take_log();
    EXPECT_THROW(f(), run_stopped);
    return test_take_log();
  }

  std::filesystem::path dir_;

 private:
  std::string prefix_;
};

}  // namespace zefrin
