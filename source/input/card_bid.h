// Reads a card's boundary-ID file reference: the file and the path or number of one boundary string.
#pragma once

#include <string>
#include <string_view>

#include "input/card_file.h"

namespace zefrin {

// Re-reads the card line just read by the card loop on the control file ctl: the keyword, the file and the
// path. A file without a folder part that is not found as written is looked for in folder (the control
// file's folder with its separator). For an ".h5" file the path is a cell-string group path and id is
// taken from it (bndpath2id); for ".2dm" and ".bid" files the path is the string's number. A missing
// file, another extension or a number that cannot be read ends the run.
void card_bid(card_file& ctl, std::string_view folder, std::string& file, std::string& path, int& id);

}  // namespace zefrin
