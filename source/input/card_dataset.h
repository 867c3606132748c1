// Reads a card's dataset reference: a file and, for an ".h5" file, the path of the dataset inside it.
#pragma once

#include <string>
#include <string_view>

#include "input/card_file.h"

namespace zefrin {

// Re-reads the card line just read by the card loop. A single item without an extension is a dataset
// path in defaultfile (file becomes defaultfile, untested). An ".h5" file is followed by the path (kept as
// it was, with a warning, when missing). Any other file keeps path as it was. The file is taken by the one
// rule for names (name_in_folder): absolute as given, relative from folder (the folder of the file that
// names it, with its separator), and noted as an input with the card and line; a file not found there ends
// the run.
void card_dataset(card_file& f, std::string_view defaultfile, std::string_view folder, std::string& file,
                  std::string& path);

}  // namespace zefrin
