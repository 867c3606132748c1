/*
 * Finds the boundary string number at the end of a cell-string path by a backward scan, then reads
 * it as one list item that must fit an int.
 */
#include "input/bndpath2id.h"

#include <climits>
#include <string>

#include "input/card_file.h"
#include "utilities/diag_lib.h"
#include "utilities/file_helpers.h"

namespace zefrin {

namespace {

// The string number after "#" or inside the parentheses: one list item that must be an integer.
int bndpath_number(std::string_view text, std::string_view path) {
  long long x = 0;
  std::string item = "\n";
  if (list_read_text(text, item) != io_ok || item == "\n" || !parse_int_item(item, x) || x < INT_MIN ||
      x > INT_MAX)
    diag_lib::diag_print_error("Could not read the boundary string number from the cell string path: ",
                               std::string(path));
  return static_cast<int>(x);
}

}  // namespace

void bndpath2id(std::string_view path, int& id) {
  id = 1;
  const std::string p = rtrim_blanks(path);
  // The test lowers k before the body runs, so the unsigned index ends cleanly at 0 and an empty
  // path keeps id 1.
  for (std::size_t k = p.size(); k-- > 0;) {
    const char c = p[k];
    if (c == '/') return;
    if (c == '#') {
      id = bndpath_number(std::string_view(p).substr(k + 1), p);
      return;
    }
    if (c == '(') {
      // In "A/B(12)" k is 3 and close is 6, leaving "12"; without a ")" the scan goes on.
      const std::size_t close = p.find(')', k + 1);
      if (close != std::string::npos) {
        id = bndpath_number(std::string_view(p).substr(k + 1, close - k - 1), p);
        return;
      }
    }
  }
}

}  // namespace zefrin
