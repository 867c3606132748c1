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
#include "utilities/reset_all_blocks.h"
#include "utilities/run_stopped.h"

namespace zefrin {

class test_in_lib : public ::testing::Test {
 protected:
  void SetUp() override {
    reset_all_blocks();
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string tag = std::string(info->test_suite_name()) + "_" + info->name();
    for (char& c : tag)
      if (c == '/') c = '_';
    dir_ = std::filesystem::temp_directory_path() / ("zefrin_in_lib_" + tag + "_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    diag_def.dgfile = (dir_ / "ZEFRIN_DIAG.txt").string();
    diag_lib::diag_set_key_input(nullptr);
  }
  void TearDown() override {
    diag_lib::diag_set_key_input(&std::cin);
    reset_all_blocks();
    std::filesystem::remove_all(dir_);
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
