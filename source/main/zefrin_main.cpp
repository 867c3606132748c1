#include "main/zefrin_main.h"

#include <string>

#include "flow/flow_def.h"
#include "main/get_com_arg.h"
#include "main/zefrin_def.h"
#include "stacking/zefrin_flow.h"
#include "stacking/zefrin_flow_exp.h"
#include "stacking/zefrin_print.h"
#include "steering/steering_settings.h"
#include "utilities/diag_def.h"
#include "utilities/diag_lib.h"
#include "utilities/file_helpers.h"
#include "utilities/run_files.h"
#include "waves/wave_def.h"
#include "waves/wave_lib.h"

namespace zefrin {

int zefrin_main(const std::vector<std::string>& args) {
  steering_default();
  get_com_arg(args);
  // The log is the first file a run writes (its banner starts it afresh): held before it is written, so
  // that a second run of the case in this folder stops before it empties the first run's log.
  note_output(diag_def.dgfile, log_writer);
  print_header();

  if (zefrin_def.noptset == optset_wave_only) {
    // The wave model alone, on the simulation file named on the command line or at the prompt: a cold start.
    diag_lib::diag_log_start(false);
    sim_start_print();
    zefrin_def.dtsteer = 3.0f;
    zefrin_def.timesec = 0.0f;
    zefrin_def.coldstart = true;
    wave_def.simname = rtrim_blanks(zefrin_def.wavepath) + zefrin_def.wavsimfile;
    {
      diag_lib::diag_log_hold log_open;
      zefrin_wave();
    }
    sim_end_print();
    // A spectrum input that ended inside a record has cut the run short.
    return wave_def.spec_eof_in_record ? 1 : 0;
  }
  if (zefrin_def.ctlfile.empty()) {
    diag_lib::diag_print_error("no control file",
                               "  Name a ZEFRIN-Flow card file (extension zfcards) on the command line");
  }
  // Inline waves: the wave start-up of the run set-up reads this simulation file.
  if (zefrin_def.noptset == optset_inline_waves && zefrin_def.waveflag)
    wave_def.simname = rtrim_blanks(zefrin_def.wavepath) + zefrin_def.wavsimfile;

  solution_scheme_option();
  const int scheme = flow_def.isolscheme;
  if (scheme != 0 && scheme != 1) diag_lib::diag_console_line(" error in determnining flow mode (EXP or IMP)");
  diag_lib::diag_console_line(" solution scheme option nfsch = " + std::to_string(scheme));
  if (scheme == 1) {
    zefrin_flow_exp_gridtype();
    return 0;
  }
  // The time loop has no semi-implicit step: running it would only allocate and print.
  if (scheme == 2) {
    const diag_lib::where at = diag_lib::where::file(rtrim_blanks(zefrin_def.ctlfile));
    diag_lib::diag_print_error("The semi-implicit solution scheme is not available in this build",
                               "  Use SOLUTION_SCHEME IMPLICIT");
  }
  zefrin_flow();
  return 0;
}


}  // namespace zefrin
