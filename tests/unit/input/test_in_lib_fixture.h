// Fixture of the text-reader tests: a fresh folder per test for the input files and the diagnostic log.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <sstream>
#include <string>

#include "utilities/diag_def.h"
#include "utilities/diag_lib.h"
#include "test_workdir.h"
#include "stacking/reset_all_blocks.h"
#include "utilities/run_stopped.h"

namespace zefrin {

class test_in_lib : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = test_begin_in_folder("zefrin_in_lib_");
  }
  void TearDown() override {
    test_end_in_folder(dir_);
  }

  // Writes a file into the test's folder and returns its path.
  std::string test_write(const std::string& name, const std::string& text) {
    const std::string path = (dir_ / name).string();
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }
  std::string test_path(const std::string& name) const { return (dir_ / name).string(); }

  // The diagnostic log so far; emptied afterwards so the next check sees only new lines.
  std::string test_take_log() {
    std::ifstream in(diag_def.dgfile);
    std::stringstream ss;
    ss << in.rdbuf();
    std::filesystem::remove(diag_def.dgfile);
    return ss.str();
  }

  // Runs f, which must stop the run, and returns the error block it wrote to the log.
  std::string test_error_of(const std::function<void()>& f) {
    test_take_log();
    EXPECT_THROW(f(), run_stopped);
    return test_take_log();
  }

  std::filesystem::path dir_;
};

}  // namespace zefrin
