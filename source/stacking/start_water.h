// What the wetting and drying of the start state takes out of the flow that the user would expect in it.
#pragma once

namespace zefrin {

// On the start state (after the first wet/dry pass of the set-up; the implicit solver): every structure
// whose cells of the flow (the cells beside a gate or weir, a culvert's ends, a mound's cells) stand deeper
// than the drying depth and yet are dry, and every water body deeper than it that the ponding rule dries
// because no wet path joins it to an open boundary or a structure, is named in a warning with its cells
// and the card that would keep it in the flow. Changes nothing.
void check_start_water();

}  // namespace zefrin
