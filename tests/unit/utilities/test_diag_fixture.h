// A fresh diagnostic log in a temporary folder, an empty key-press input, and clean module data.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "stacking/reset_all_blocks.h"
#include "utilities/diag_def.h"
#include "utilities/diag_lib.h"

class test_diag_fixture : public ::testing::Test {
 protected:
  void SetUp() override {
    zefrin::reset_all_blocks();
    std::string tmpl = (std::filesystem::temp_directory_path() / "zefrin_diag_XXXXXX").string();
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    dir = tmpl;
    zefrin::diag_def.dgfile = (dir / "ZEFRIN_DIAG.txt").string();
    zefrin::diag_lib::diag_set_key_input(&keys);
  }
  void TearDown() override {
    zefrin::diag_lib::diag_set_key_input(&std::cin);
    zefrin::reset_all_blocks();
    std::filesystem::remove_all(dir);
  }
  static std::string test_read(const std::filesystem::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  std::string log() const { return test_read(zefrin::diag_def.dgfile); }
  static void test_write(const std::filesystem::path& p, const std::string& text) { std::ofstream(p) << text; }

  std::filesystem::path dir;
  std::istringstream keys;
};
