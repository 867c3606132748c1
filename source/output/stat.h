// Statistics of the flow, sediment, salinity and wave fields (see stat_def.h).
#pragma once

#include <string>
#include <vector>

#include "input/card_file.h"

namespace zefrin {

void stat_default();
void stat_cards(card_file& f, const std::string& keyword, bool& found);
// After the output set-up: windows resolved against the global one, accumulators allocated.
void stat_init();
void stat_print();
std::vector<std::string> stat_summary_lines();

// Once at the start and after every step (with the output): each group that is on folds the fields in and
// writes its statistics at the end of each period.
void stat_update();
void stat_update_flow();
void stat_update_sed();
void stat_update_sal();
void stat_update_wave();

// Not called during a run (the updaters write their periods themselves): the message and the datasets of
// one group's period end, its accumulators as they stand, as one more step of the statistics file.
void stat_write_flow();
void stat_write_sed();
void stat_write_sal();
void stat_write_wave();

// On a hot start inside the global window: the maxima the statistics file holds continue.
void stat_read();

// The statistics' part of the restart state: the accumulators of every group's current period and the update
// counts, declared once after the init steps.
void stat_restart_state();
// Before the first step of a restart whose file carried the statistics: the update of the restart time,
// which the run that wrote the file made after writing it; a period it ends is the one that run wrote, so
// it is not written again.
void stat_restart_update();

}  // namespace zefrin
