#include "main/zefrin_main.h"

#include <string>

#include "flow/flow_def.h"
#include "main/get_com_arg.h"
#include "main/zefrin_def.h"
#include "stacking/zefrin_flow.h"
#include "stacking/zefrin_print.h"
#include "steering/steering_settings.h"
#include "utilities/diag_lib.h"

namespace zefrin {

int zefrin_main(const std::vector<std::string>& args) {
  steering_default();
  get_com_arg(args);
  print_header();

  if (zefrin_def.noptset == 1) {
    diag_lib::diag_print_error("The wave model alone cannot be run: ",
                               "  this build has no spectral wave model yet");
  }
  if (zefrin_def.ctlfile.empty()) {
    diag_lib::diag_print_error("no control file",
                               "  Name a ZEFRIN-Flow card file (extension zfcards) on the command line");
  }
  if (zefrin_def.noptset == 3) {
    diag_lib::diag_print_error("The wave model cannot be run inline: ", "  this build has no spectral wave model yet",
                               "  Remove the wave simulation file and the steering cards to run the flow alone");
  }
  if (zefrin_def.noptset == 4) {
    diag_lib::diag_print_error("Waves read from datasets are not available in this build",
                               "  Remove the wave dataset cards to run the flow alone");
  }

  solution_scheme_option();
  const int scheme = flow_def.isolscheme;
  if (scheme != 0 && scheme != 1) diag_lib::diag_console_line(" error in determnining flow mode (EXP or IMP)");
  diag_lib::diag_console_line(" solution scheme option nfsch = " + std::to_string(scheme));
  if (scheme == 1) {
    diag_lib::diag_print_error("The explicit solution scheme is not available in this build",
                               "  Use SOLUTION_SCHEME IMPLICIT");
  }
  zefrin_flow();
  return 0;
}

}  // namespace zefrin
