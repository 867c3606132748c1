// The structures component: tide gates, weirs, culverts and rubble mounds read from the control file
// (single-line cards and blocks), placed on the grid at set-up and summarised. Tables: structures/struct_def.h.
#pragma once

#include <string>

#include "input/card_file.h"

namespace zefrin {

// Counts to zero: no structure of any kind.
void struct_default();

// Claims the structure cards: "TIDE_GATE", "TIDE_GATE_OPERATION_SCHEDULE", "TIDE_GATE_BEGIN", "WEIR",
// "WEIR_BEGIN", "CULVERT", "CULVERT_BEGIN", "RUBBLE_MOUND" and "RUBBLE_MOUND_BEGIN". A rubble-mound block
// with a word it does not know returns found false, after it has read its lines: the card loop then offers
// the last word read to the remaining readers.
void struct_cards(card_file& ctl, const std::string& card, bool& found);

// The blocks, called with ctl standing after their opening card; each leaves it after the last line it read.
void tide_gate_block(card_file& ctl);
void tg_schedule_block(card_file& ctl);
void weir_block(card_file& ctl);
void culvert_block(card_file& ctl);
void read_rubble_mound(card_file& ctl, bool& found);

// After the grid: the rubble mounds of a block from their datasets, the cell lists from grid-file ids to
// active cells, and the bed of every structure cell set to its structure. Stops on input that leaves the
// tables undefined (tide gates without a schedule, tide gates and weirs without side codes).
void struct_init();

// The structures section of the summary, to the console and the log.
void struct_print();

// True when the run defines a tide gate, weir, culvert or rubble mound.
bool struct_defined();

}  // namespace zefrin
