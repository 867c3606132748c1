// The two wave-time levels of inline waves on the flow grid as one list: what a hot start carries of them.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "utilities/arrays.h"

namespace zefrin {

// The fields of the two wave-time levels on the flow grid with their names, in a fixed order, and the wet
// flags handed to the next wave run (with the two wave times, what a restart needs to go on where the
// run stood).
std::vector<std::pair<std::string, array1<float>*>> wave_level_fields();

}  // namespace zefrin
