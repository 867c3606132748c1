#include "input/diag_cards.h"

#include "input/card_boolean.h"
#include "input/card_values.h"
#include "utilities/diag_def.h"
#include "utilities/file_helpers.h"

namespace zefrin::diag_lib {

void diag_cards(card_file& ctl, const std::string& card, bool& found) {
  found = true;
  const std::string key = rtrim_blanks(card);
  if (is_card(key, {"DEBUG_MODE", "DIAGNOSTIC_MODE"})) {
    int ierr = 0;
    card_boolean(ctl, diag_def.debug_mode, ierr);
  } else if (is_card(key, {"DIAGNOSTIC_FILE"})) {
    // The card line again from its start: the keyword and the name. A failed read keeps the old name;
    // the lines written so far stay in the old log, and the new one is appended to, not emptied.
    std::string keyword, name = diag_def.dgfile;
    ctl.backspace();
    list_read(ctl, text_item{keyword, 37}, text_item{name, 200});
    diag_def.dgfile = rtrim_blanks(name);
  } else if (is_card(key, {"DIAGNOSTIC_LEVEL"})) {
    std::string keyword;
    int level = diag_def.diag_level;
    ctl.backspace();
    if (list_read(ctl, text_item{keyword, 37}, level) == io_ok) diag_def.diag_level = level;
  } else {
    found = false;
  }
}

}  // namespace zefrin::diag_lib
