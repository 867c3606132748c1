#pragma once

namespace zefrin {

// Restores every module data block to its defaults. Test fixtures call it so no test leaks state.
void reset_all_blocks();

}  // namespace zefrin
