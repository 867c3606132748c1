// The program's body: from the command line to the driver of the chosen solution scheme.
#pragma once

#include <string>
#include <vector>

namespace zefrin {

// The whole program after the arguments are taken: banner, then the wave-only, explicit or implicit road.
// Returns the exit status.
int zefrin_main(const std::vector<std::string>& args);

}  // namespace zefrin
