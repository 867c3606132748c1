// Reads a card's boundary-ID file reference: the file and the path or number of one boundary string.
#pragma once

#include <string>
#include <string_view>

#include "input/card_file.h"

namespace zefrin {

// Re-reads the card line just read by the card loop on the control file ctl: the keyword, the file and the
// path. The file is taken by the one rule for names (name_in_folder: absolute as given, relative from
// folder, the folder of the file that names it, with its separator) and noted as an input. For an ".h5" file the path is a cell-string group path and id is
// taken from it (bndpath2id); for ".2dm" and ".bid" files the path is the string's number. A missing
// file, another extension or a number that cannot be read ends the run.
void card_bid(card_file& ctl, std::string_view folder, std::string& file, std::string& path, int& id);

}  // namespace zefrin
