// Reads a card's dataset reference: a file and, for an ".h5" file, the path of the dataset inside it.
#pragma once

#include <string>
#include <string_view>

#include "input/card_file.h"

namespace zefrin {

// Re-reads the card line just read by the card loop. A single item without an extension is a dataset
// path in defaultfile (file becomes defaultfile, untested). An ".h5" file is followed by the path (kept as
// it was, with a warning, when missing). Any other file keeps path as it was. A file not found as written
// is looked for in folder (the control file's folder with its separator); not found there, the run ends.
void card_dataset(card_file& f, std::string_view defaultfile, std::string_view folder, std::string& file,
                  std::string& path);

// A dataset file named on a card: name as written when it exists, else name in folder; found in neither,
// the run ends with "Could not find file: " and the name in folder.
std::string find_dataset_file(const std::string& name, std::string_view folder);

}  // namespace zefrin
