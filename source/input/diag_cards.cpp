#include "input/diag_cards.h"

#include <string>

#include "input/card_boolean.h"
#include "input/card_values.h"
#include "utilities/diag_def.h"
#include "utilities/diag_lib.h"
#include "utilities/file_helpers.h"

namespace zefrin::diag_lib {

void diag_cards(card_file& ctl, const std::string& card, bool& found) {
  found = true;
  const std::string key = rtrim_blanks(card);
  if (is_card(key, {"DEBUG_MODE", "DIAGNOSTIC_MODE"})) {
    int ierr = 0;
    card_boolean(ctl, diag_def.debug_mode, ierr);
    // Debug mode checks every iteration of every step and dumps each fault it finds: a run that is not
    // being debugged should not have it on.
    if (diag_def.debug_mode)
      diag_print_warning(key + " ON: every iteration is checked and each fault found dumps its cell",
                         "  At most " + std::to_string(debug_reports_per_step) +
                             " reports of a time step are printed; a line counts the others",
                         "  Line " + std::to_string(ctl.last_line_number()) + " of " + ctl.name());
  } else if (is_card(key, {"DIAGNOSTIC_FILE"})) {
    // The name whole, however long. The log is appended to, not emptied, so it must not be one of the
    // files the run reads: it takes over at the end of the set-up, once every file the set-up reads is
    // known (take_named_log()), with the lines logged since this card. A card without a name stops the
    // run in the log named so far.
    std::string name;
    card_values(ctl, key).word(name, -1, "a file name");
    diag_def.dgfile_pending = card_output_name(ctl, key, name);
  } else if (is_card(key, {"DIAGNOSTIC_LEVEL"})) {
    int level = diag_def.diag_level;
    card_values(ctl, key).integer(level);
    diag_def.diag_level = level;
  } else {
    found = false;
  }
}

}  // namespace zefrin::diag_lib
