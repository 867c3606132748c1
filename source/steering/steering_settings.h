// The steering settings routines: defaults at program start, and the reader of the steering cards, which
// the command-line scan offers every line of the control file to.
#pragma once

#include <string>

#include "input/card_file.h"

namespace zefrin {

// Sets the coupling defaults: mode 3, no flow or wave model yet, interval not given, transfer methods
// 3, 1 and 1, both folders blank, and the defaults of steering_def. The wave simulation file name is
// left as it is.
void steering_default();

// keyword is the first item (37 characters) of the line just read from f. A steering card's line is read
// again for its values, and f then stands after it; any other line is left alone. Nothing tells the
// caller which happened: the card loop of the run set-up skips these cards on its own.
void steering_cards(card_file& f, const std::string& keyword);

}  // namespace zefrin
