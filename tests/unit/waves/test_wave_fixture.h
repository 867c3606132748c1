// A wave-model test works in a fresh folder that is also the working folder (where the model looks for
// its companion files), with clean module data and no key-press input.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "test_workdir.h"

class test_wave_fixture : public ::testing::Test {
 protected:
  void SetUp() override {
    home = std::filesystem::current_path();
    dir = zefrin::test_begin_in_folder("zefrin_wave_");
    std::filesystem::current_path(dir);
  }
  void TearDown() override {
    std::filesystem::current_path(home);
    zefrin::test_end_in_folder(dir);
  }
  static void test_write(const std::string& name, const std::string& text) { std::ofstream(name) << text; }
  static std::string test_read(const std::string& name) {
    std::ifstream in(name);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  static std::string log() { return test_read(zefrin::diag_def.dgfile); }
  std::filesystem::path home, dir;
};
