// The program's outermost frame: a run stopped by an error ends with exit status 1, never as a success.
#pragma once

#include <functional>

namespace zefrin {

// Runs the body and returns its exit status; 1 when it ends with run_stopped (the message service has
// reported it), with memory that could not be had (reported here as an error naming the array, the grid's
// size and what the run was doing) or with any other exception (reported here on the console).
int run_guarded(const std::function<int()>& body);

}  // namespace zefrin
