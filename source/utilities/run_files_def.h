// The files a run has read and the files it writes, by name, so that no output lands on an input.
#pragma once

#include <string>
#include <vector>

namespace zefrin {

struct run_files_def_t {
  std::vector<std::string> inputs;
  std::vector<std::string> outputs;
  // Where each name a card or an input file gave was given, for the messages.
  struct named_file {
    std::string file;
    std::string where;  // "CARD, line n of file"
    bool output = false;
  };
  std::vector<named_file> named;
};

inline run_files_def_t run_files_def;

}  // namespace zefrin
