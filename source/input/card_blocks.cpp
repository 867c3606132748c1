#include "input/card_blocks.h"

#include <string>

#include "utilities/diag_lib.h"

namespace zefrin {

void warn_unknown_block_card(const card_file& f, std::string_view block, std::string_view word) {
  diag_lib::diag_print_warning("Card " + std::string(word) + " not found in block " + std::string(block) +
                               ", line " + std::to_string(f.last_line_number()) + " of " + f.name());
}

}  // namespace zefrin
