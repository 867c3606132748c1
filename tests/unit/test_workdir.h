// Start and end of a test that works on module data: clean blocks, a fresh folder named after the test
// (which also holds the diagnostic log), and no key-press input, so that an error stop never waits.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <iostream>
#include <string>

#include "stacking/reset_all_blocks.h"
#include "utilities/diag_def.h"
#include "utilities/diag_lib.h"

namespace zefrin {

inline std::filesystem::path test_begin_in_folder(const std::string& prefix) {
  reset_all_blocks();
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string tag = std::string(info->test_suite_name()) + "_" + info->name();
  for (char& c : tag)
    if (c == '/') c = '_';
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / (prefix + tag + "_" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  diag_def.dgfile = (dir / "ZEFRIN_DIAG.txt").string();
  diag_lib::diag_set_key_input(nullptr);
  return dir;
}

inline void test_end_in_folder(const std::filesystem::path& dir) {
  diag_lib::diag_set_key_input(&std::cin);
  reset_all_blocks();
  std::filesystem::remove_all(dir);
}

}  // namespace zefrin
