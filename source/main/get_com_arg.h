// The command line and console prompts, and the pre-scan of the control file that chooses the driver.
#pragma once

#include <string>
#include <vector>

namespace zefrin {

// Reads the file names and coupling settings from the arguments (program name excluded) or, with no
// arguments, from console prompts; decides the coupling mode and derives the default file names.
void get_com_arg(const std::vector<std::string>& args);

// Pre-scan of the control file: learns the solution scheme and the grid type before a driver is chosen.
void solution_scheme_option();

}  // namespace zefrin
