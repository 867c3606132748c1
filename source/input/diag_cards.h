// The diagnostics component's cards. They sit with the card readers they use, one layer above the
// message service itself.
#pragma once

#include <string>

#include "input/card_file.h"

namespace zefrin::diag_lib {

// Claims "DEBUG_MODE", "DIAGNOSTIC_MODE", "DIAGNOSTIC_FILE" and "DIAGNOSTIC_LEVEL" and reads their
// values from the card line of ctl (the line just read by the card loop).
void diag_cards(card_file& ctl, const std::string& card, bool& found);

}  // namespace zefrin::diag_lib
