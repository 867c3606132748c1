// The files the cards name as inputs, known to the output guard before any output is opened.
#pragma once

namespace zefrin {

// Notes the input files no card names (the default grid, telescoping and model-parameters files, the
// default initial condition of a hot start) and, with the wave model inline, its simulation file and the
// files it names, so that an output named like one of them stops the run before the output deletes or
// writes anything. Every name a card gives was noted as the card was read. Runs after the card loop,
// before the set-up, and again at its end (setup_end()); noting a file twice is harmless.
void note_card_inputs();

}  // namespace zefrin
