#include "utilities/reset_all_blocks.h"

namespace zefrin {

void reset_all_blocks() {}

}  // namespace zefrin
