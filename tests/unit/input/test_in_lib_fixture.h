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
#include "test_fixture.h"
#include "stacking/reset_all_blocks.h"
#include "utilities/run_stopped.h"

namespace zefrin {

class test_in_lib : public test_in_folder {
 protected:
  test_in_lib() : test_in_folder("zefrin_in_lib_") {}
};

}  // namespace zefrin
