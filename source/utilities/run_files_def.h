// The files a run has read and the files it writes, by name, so that no output lands on an input.
#pragma once

#include <string>
#include <vector>

namespace zefrin {

struct run_files_def_t {
  std::vector<std::string> inputs;
  std::vector<std::string> outputs;
};

inline run_files_def_t run_files_def;

}  // namespace zefrin
