// A wave-model test works in a fresh folder that is also the working folder (where the model looks for
// its companion files), with clean module data and no key-press input.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "test_fixture.h"

class test_wave_fixture : public zefrin::test_in_folder {
 protected:
  test_wave_fixture() : test_in_folder("zefrin_wave_") {}
  void SetUp() override {
    home = std::filesystem::current_path();
    test_in_folder::SetUp();
    std::filesystem::current_path(dir_);
  }
  void TearDown() override {
    std::filesystem::current_path(home);
    test_in_folder::TearDown();
  }
  static std::string log() { return zefrin::test_read(zefrin::diag_def.dgfile); }
  std::filesystem::path home;
};
