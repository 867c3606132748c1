// The sediment routines of the default transport formula, the hard bottom, the bed-slope corrections of the
// capacity, avalanching, the wave-induced transport and the erosion of dry banks. Like the other parts of
// the step they take no arguments and work on sed_def and the flow, grid and wave state.
#pragma once

#include "utilities/arrays.h"

namespace zefrin {

// Potential capacity, suspended fraction, reference concentration, mixing coefficient and (with
// wave-induced transport) the potential wave transport of the LUND_KAMO formula. Parallel over the cells.
void sedcapac_lundkamo();

// The hard-bottom dataset into hardzb (depths become elevations, none above the bed) and the list of
// hard-bottom cells. Set-up only.
void hardbottom_read();
// The hard bottom of every cell (-999 where there is none): the dataset's when one is named, then the
// bottoms of tide gates. Once, at set-up: the sediment's, or the explicit solver's own formulations when
// the sediment library is not set up.
void hardbottom_init();

// Incipient motion on a sloping bed: varsigma times the Dey factor.
void bedslopecor_dey();
// The Bailard bed-load and suspended-load slope terms on CtstarP and rsk.
void bedslopecor_bailard();

// Slopes steeper than the angle of repose relaxed, volume kept, after the bed update of a step.
void avalanche();

// The wave-induced divergence of every class added to Sb (Qws from Qwsk and the bed surface). What a cell
// gives is held to what its bed can give after the water's exchange with the concentrations exchanged (the
// bed change's; the step's current ones by default) and the bed-slope term (sediment/sed_give.h).
void sed_wave();
void sed_wave(const array2<float>& exchanged);

// Part of the erosion of wet cells moved to steep dry neighbours (no step calls it).
void sed_dry();

}  // namespace zefrin
