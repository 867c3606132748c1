// The files a run has read and the files it writes, by name, so that no output lands on an input nor on
// another output.
#pragma once

#include <string>
#include <vector>

namespace zefrin {

struct run_files_def_t {
  std::vector<std::string> inputs;
  // Every file the run writes, with what writes it ("solution files", "hot-start file"): files of one
  // writer may share a file (the output groups do), files of two may not.
  struct output_file {
    std::string file;
    std::string writer;
  };
  std::vector<output_file> outputs;
  // The outputs of the flow while the wave model inline checks its own files apart: its results must
  // not land on one of them either.
  std::vector<output_file> set_aside;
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
