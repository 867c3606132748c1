// The sediment component's set-up routines: defaults, the control-file cards with their two blocks, the
// record lists those build, and the settings summary.
#pragma once

#include <string>

#include "input/card_file.h"

namespace zefrin {

// Every sediment setting to its default; the percentile tables are built.
void sed_default();

// Claims the keyword when it is a sediment card and reads its values from the card line; ctl then stands
// after that line (or after the last line of a block).
void sed_cards(card_file& ctl, const std::string& keyword, bool& found);

// One "SEDIMENT_SIZE_CLASS_BEGIN" block: a new size class, read from the lines after the card.
void sedclass_block(card_file& ctl);
// One "BED_LAYER_BEGIN" block: the next bed layer (or the one it names), read from the lines after the card.
void bedlay_block(card_file& ctl);

// sed_def.sedclass to nsed records (none for nsed <= 0), keeping the first ones; new records take their
// initial values.
void sedclass_resize();
// sed_def.bedlay to nlay records (an nlay of 0 becomes 1), keeping the first ones.
void bedlay_resize();

// The sediment section of the settings summary, whatever the switches (with transport off only the OFF
// line): console, then the diagnostic log. It reads the settings as the sediment initialisation leaves them.
void sed_print();

}  // namespace zefrin
