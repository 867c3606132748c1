#include "input/card_boolean.h"

#include <string>

#include "utilities/diag_lib.h"
#include "utilities/file_helpers.h"

namespace zefrin {

void card_boolean(card_file& f, bool& sw, int& ierr) {
  ierr = 0;
  f.backspace();
  std::string keyword, value;
  // Read from the file, so a value missing on the card line is taken from the next line.
  if (list_read(f, text_item{keyword, 37}, text_item{value, 37}) != io_ok) {
    diag_lib::diag_print_warning("Could not read ZEFRIN-Flow Control file card: ", keyword);
    value.clear();
  }
  uppercase(value);
  if (value.starts_with("ON")) {
    sw = true;
    return;
  }
  if (value.starts_with("OFF")) {
    sw = false;
    return;
  }
  ierr = -2;
  diag_lib::diag_print_warning("Invalid value for card: ", keyword, "  Value must be either ON or OFF");
}

}  // namespace zefrin
