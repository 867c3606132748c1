// The files the cards name as inputs, known to the output guard before any output is opened.
#pragma once

namespace zefrin {

// Notes every input file the control file names (datasets, series, the initial condition of a hot start,
// the boundary strings' files, a nested run's parent control, grid and solution files, the wave model's
// simulation file and the files it names), so that an output named like one of them stops the run before
// the output deletes or writes anything. Runs after the card loop, before the set-up, and again at its
// end (setup_end()), when a driver's own card pass has named its files; noting a file twice is harmless.
void note_card_inputs();

}  // namespace zefrin
