// The derivative component: defaults and cards of spatial differentiation, the set-up of the two gradient
// operators (all cells, and wet cells only) and the per-step update of the wet operator.
#pragma once

#include <string>

#include "input/card_file.h"

namespace zefrin {

// idergrad 2 (CBGGCR), invdistpow 1, islopelim 0 (no limiter).
void der_default();

// Offers one card: "SPATIAL_DERIVATIVE_METHOD" (and its synonyms), "INVERSE_DISTANCE_POWER" and
// "SLOPE_LIMITER". keyword is the card's first item as the card loop read it from f; found is set true
// when the card is one of these (its value then read from the card line, f standing after it), false
// otherwise. An unknown scheme word, or one naming a scheme that has no coefficients, ends the run with a
// console message.
void der_cards(card_file& f, const std::string& keyword, bool& found);

// Builds both operators and the limiter spacing ratios. Needs the grid geometry, the flow state's wet/dry
// flags and skewness-correction switch, and the face weights.
void der_init();

// Rebuilds the wet operator for the cells whose wet/dry flag changed since its last build and the cells
// whose stencils reach them (face neighbours; on a mesh with the least-squares scheme also the cells that
// share a node with them). Called by the flow step right after its wet/dry update.
void der_update();

}  // namespace zefrin
