// The wave model's inputs, named to the flow's output guard.
#pragma once

namespace zefrin {

// In a run with the wave model inline: the simulation file and every input it names are noted as the
// run's inputs, so that no output of the flow lands on one. A missing simulation file is left to the wave
// model's own start, which reports it.
void note_wave_inputs();

}  // namespace zefrin
