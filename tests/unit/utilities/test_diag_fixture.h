// A fresh diagnostic log in a folder of the test's own, clean module data, and a key-press input the test
// can fill (empty: an error stop reads the end of input).
#pragma once

#include <gtest/gtest.h>

#include <iostream>
#include <sstream>
#include <string>

#include "test_fixture.h"
#include "utilities/diag_lib.h"

class test_diag_fixture : public zefrin::test_in_folder {
 protected:
  test_diag_fixture() : test_in_folder("zefrin_diag_") {}
  void SetUp() override {
    test_in_folder::SetUp();
    zefrin::diag_lib::diag_set_key_input(&keys);
  }
  std::string log() const { return zefrin::test_read(zefrin::diag_def.dgfile); }

  std::istringstream keys;
};
