#include "input/card_boolean.h"

#include <string>

#include "input/card_values.h"
#include "utilities/diag_lib.h"
#include "utilities/file_helpers.h"

namespace zefrin {

void card_boolean(card_file& f, bool& sw, int& ierr) {
  ierr = 0;
  note_card_value(sw ? 1.0 : 0.0, {}, true);
  // The keyword as the card line spells it, for the messages.
  std::string keyword;
  list_read_text(reread_card_line(f), text_item{keyword, 37});
  // Only the card line is read: a switch without its value is an error, never the next card's keyword.
  std::string value;
  card_values card(f, keyword);
  card.word(value, 37, "ON or OFF");
  // A comment after the keyword is no value either.
  if (value.starts_with('!') || value.starts_with('#')) card.fail("ON or OFF");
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
