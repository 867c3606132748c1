// The boundary-string number held in an ORVID cell-string group path.
#pragma once

#include <string_view>

namespace zefrin {

// Scans the path back from its end: the integer after a "#", or between a "(" and the ")" after it,
// whichever comes last, gives id; a "/" met first, or none of them, gives 1. A text there that is not an
// integer ends the run.
void bndpath2id(std::string_view path, int& id);

}  // namespace zefrin
