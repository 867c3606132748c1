// Clean module data in the middle of a test, with the test's own diagnostic log kept.
#pragma once

#include <string>

#include "stacking/reset_all_blocks.h"
#include "utilities/diag_def.h"

namespace zefrin {

// reset_all_blocks(), then the log named again: after a bare reset the log is the default name in the
// working folder, which test programs running side by side share, so a test reading it could find
// another test's lines or lose its own.
inline void test_reset_keeping_log() {
  const std::string own_log = diag_def.dgfile;
  reset_all_blocks();
  diag_def.dgfile = own_log;
}

}  // namespace zefrin
