// The flow model's settings routines: defaults and the reader of the hydrodynamic and numerical cards.
#pragma once

#include <string>

#include "input/card_file.h"

namespace zefrin {

// Resets every flow setting to its default, together with the time-loop values of the run control and
// the solver relaxation factors, saved iteration counts and residual norms that the flow cards set.
void flow_default();

// Offers one card to the flow model. keyword is the card's first item (37 characters) as the card loop
// read it from f. found is set true when the card is a flow card; its values have then been read from the
// card line, and f stands after it. Otherwise found is false and f is untouched.
void flow_cards(card_file& f, const std::string& keyword, bool& found);

}  // namespace zefrin
