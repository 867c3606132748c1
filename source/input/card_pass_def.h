// What the control file's card loop took: the explicit solver's own pass over the file reports only the
// lines that neither it nor the card loop's readers took.
#pragma once

#include <vector>

namespace zefrin {

struct card_pass_def_t {
  int lines_read = 0;             // the last line the card loop read (its end card, or the file's end)
  std::vector<int> unclaimed;     // lines whose keyword no reader took, ascending
};

inline card_pass_def_t card_pass_def;

}  // namespace zefrin
