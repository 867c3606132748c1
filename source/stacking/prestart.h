// Run set-up: brings every component from nothing to the state at the start time.
#pragma once

#include <string>

namespace zefrin {

class card_file;

// The whole set-up, once per run: version scan, defaults, card loop, grid, initialisations, summaries.
// Nothing of an earlier run's output is changed yet: setup_end() follows, once the driver has read
// everything it reads at its set-up.
void prestart();

// The end of the set-up, before the first output: the inputs noted once more, the log the cards name
// takes over (it is checked against every input first), and the output files of earlier runs are removed
// or continued (out_start()).
void setup_end();
// The time loop's part of the restart state: the clock, the step counter, the adaptive step and the
// solver status it reads.
void clock_restart_state();

// Reads "ZEFRIN_VERSION" from the control file into zefrin_def.input_version (0 when absent).
void read_input_version();

// The card loop over the control file: every keyword is offered to the card readers in turn.
void read_control_cards();
// The same loop over the lines of ctl.
void read_control_cards(card_file& ctl);

// Claims, without reading anything, the cards the command-line scan has taken already.
void ignr_cards(card_file& ctl, const std::string& keyword, bool& found);

}  // namespace zefrin
