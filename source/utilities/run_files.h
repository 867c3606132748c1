// No output of a run is written over one of its inputs. Every file read is noted as an input and every
// file to be written as an output before it is opened; the second of a clashing pair stops the run with
// "Could not access output file", whichever order they come in.
#pragma once

#include <string>

namespace zefrin {

// A file the run reads (names of files that do not exist are kept too: they may be made later).
void note_input(const std::string& name);

// A file named as an input on a card: the name as written when that file exists, else the name in folder
// (the control file's folder with its separator), the rule the dataset readers follow.
void note_input_in(const std::string& name, const std::string& folder);

// A file the run is about to write; one that is an input stops the run before anything is written. An
// output that continues or replaces one input by design (a hot start's solution files and hot-start file,
// which may be the file it started from) names it as `continues`: that one input does not stop it.
void note_output(const std::string& name, const std::string& continues = {});

// True when the two names lead to one existing file.
bool same_existing_file(const std::string& a, const std::string& b);

}  // namespace zefrin
