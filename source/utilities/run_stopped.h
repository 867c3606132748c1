// The run ends on an error: the message service has written its block; main turns this into exit status 1.
#pragma once

#include <stdexcept>
#include <string>

namespace zefrin {

class run_stopped : public std::runtime_error {
 public:
  explicit run_stopped(const std::string& what) : std::runtime_error(what) {}
};

}  // namespace zefrin
