// The explicit solver's cards as the card loop sees them.
#pragma once

#include <string>
#include <string_view>

#include "input/card_file.h"

namespace zefrin {

// A card of the explicit solver's own pass over the control file (its name cut to 30 characters), read by
// that pass alone.
bool is_exp_card(std::string_view card);

// The card loop's step for the explicit cards: in an explicit run it claims them without reading, so that
// they are not reported as cards nobody takes; the explicit pass reads them.
void exp_claim_cards(card_file& ctl, const std::string& keyword, bool& found);

}  // namespace zefrin
