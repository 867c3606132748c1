// Vegetation drag: the momentum sink of flow through stems standing on the bed. Complete, but no run uses
// it yet: the card loop does not offer cards to veg_cards() and nothing calls the other routines.
#pragma once

#include <string>

#include "flow/flow_system.h"
#include "input/card_file.h"

namespace zefrin {

// Offers one card: "INCLUDE_VEGETATION" (ON or OFF, as written; any other word leaves the switch),
// "VEGETATION_STEM_DENSITY" (file and dataset path), "VEGETATION_DIAMETER", "VEGETATION_HEIGHT" (m).
// found is false when the keyword is none of them; f stands after the card line.
void veg_cards(card_file& f, const std::string& keyword, bool& found);
// Drag coefficient 0.75, factor 1, diameter 0.0064 m, height 1 m; the switch is left as it is.
void veg_default();
// The stem density of every active cell from its dataset; one that cannot be read, or a value that is
// negative or not a number, stops the run naming the file and path.
void veg_init();
// The switch, to the console and the log.
void veg_print();
// With the drag on, adds to the implicit source sp of the momentum rows of every active cell
// -density cd/2 factor diameter hv^2/h |u| area, with hv = min(height, h): submerged stems act over their
// height, emergent ones over the whole depth h. Off, it changes nothing; on, it needs veg_init()'s density.
void veg_drag(const uv_system& sys);

}  // namespace zefrin
