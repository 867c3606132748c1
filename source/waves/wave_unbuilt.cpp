// Inputs that ask the wave model for work this build does not do yet stop the run at set-up, before any
// result file is written, naming what was asked; nothing of them is silently ignored.
#include <string>

#include "utilities/diag_lib.h"
#include "utilities/file_helpers.h"
#include "waves/wave_def.h"
#include "waves/wave_lib.h"

namespace zefrin::wave_lib {

void unbuilt_inputs() {
  const wave_def_t& w = wave_def;
  auto stop = [](const std::string& what, const std::string& hint) {
    diag_lib::diag_print_error(what + " is not available in this build", "  " + hint);
  };
  auto present = [](const std::string& name) { return file_exists(rtrim_blanks(name)); };

  // The result files step turns iwet to -3 or -2 when "swell.wav" or "total.wav" exists.
  const int iwet = present("swell.wav") ? -3 : present("total.wav") ? -2 : w.iwet;
  if (w.iview >= 1 && (iwet == -1 || iwet == -3))
    stop("Sea and swell of the two-sided view mode (iview >= 1 with iwet -1 or -3)", "Set iwet to 0 or -2");
}

}  // namespace zefrin::wave_lib
