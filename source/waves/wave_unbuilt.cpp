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

  if (w.windfile_on == 1 && !(w.iprp == -2 || w.iprp == 1 || w.iwnd == 1))
    stop("The wind field file " + rtrim_blanks(w.windfile), "Remove it or set iwnd to 1 in the wave options");
  if (w.irs >= 1 && w.iroll != 0 && w.ibk >= 2)
    stop("The surface roller (iroll not 0 with ibk >= 2)", "Set iroll to 0 in the wave options");
  if (w.kout != 0) stop("Selected output cells (kout not 0)", "Set kout to 0 in the wave options");
  if (w.inest != 0) stop("Nest output points", "Give no nest output points in the wave options");
  if (w.ibnd >= 1) stop("Nested spectrum input (ibnd >= 1)", "Set ibnd to 0 in the wave options");
  // The result files step turns iwet to -3 or -2 when "swell.wav" or "total.wav" exists.
  const int iwet = present("swell.wav") ? -3 : present("total.wav") ? -2 : w.iwet;
  if (w.iview >= 1 && (iwet == -1 || iwet == -3))
    stop("Sea and swell of the two-sided view mode (iview >= 1 with iwet -1 or -3)", "Set iwet to 0 or -2");
}

// Every structure kind and the backward reflection are handled by the march: nothing of them stops the
// run any more.
void unbuilt_structures() {}

}  // namespace zefrin::wave_lib
