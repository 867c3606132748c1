#include "main/run_guard.h"

#include <cstdio>
#include <exception>
#include <string>

#include "utilities/run_stopped.h"

namespace zefrin {

int run_guarded(const std::function<int()>& body) {
  try {
    return body();
  } catch (const run_stopped&) {
    std::fflush(stdout);
    return 1;
  } catch (const std::exception& e) {
    // A fault that no message covers (an array index out of bounds, memory exhausted).
    const std::string line = std::string("ERROR: ") + e.what() + "\n";
    std::fflush(stdout);
    std::fputs(line.c_str(), stderr);
    return 1;
  }
}

}  // namespace zefrin
