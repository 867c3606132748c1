#include "stacking/zefrin_flow_exp.h"

#include <string>

#include "explicit/exp_global_def.h"
#include "explicit/explicit.h"
#include "geospatial/geo_def.h"
#include "main/zefrin_def.h"
#include "output/hotstart_def.h"
#include "output/obs.h"
#include "output/out_def.h"
#include "output/output.h"
#include "stacking/prestart.h"
#include "stacking/zefrin_print.h"
#include "utilities/diag_lib.h"
#include "utilities/time_lib.h"

namespace zefrin {

void zefrin_flow_exp_gridtype() {
  const int t = geo_def.igridtype;
  diag_lib::diag_console_line(" igridtype = " + std::to_string(t));
  if (t == 0) {
    diag_lib::diag_console_line("      using explicit cartesian grid solver");
    zefrin_flow_exp_c();
  } else if (t == 1) {
    diag_lib::diag_console_line("      using explicit telescoping grid solver");
    diag_lib::diag_print_error("Telescoping grids are not available in the explicit solver in this build",
                               "  Grid file: " + geo_def.telfile);
  } else if (t >= 2) {
    // Nothing was computed: the run ends with a failure status.
    diag_lib::diag_console_stop({"Grid Type not supported by the explicit solver", "Program terminated", ""});
  }
}

void exp_setup_c() {
  exp_global_def_t& e = exp_global_def;
  e.slowcycle = 20;
  e.slowcount = 20;
  e.slowupdate = true;
  e.lastunit = 10;
  readcardfile_exp();
  exp_check_available();
  prestart_exp();
  initialize_flow_arrays();
  print_status();
  initialize_activityarray();
}

void zefrin_flow_exp_c() {
  exp_global_def_t& e = exp_global_def;
  zefrin_def_t& z = zefrin_def;
  prestart();
  sim_start_print();
  exp_setup_c();
  e.nsteps = static_cast<int>((z.tdurhrs - e.tstarthrs) * 3600.0f / e.dt + 1.0f) - 1;
  z.ramp = z.rampdur > 0.0f ? time_lib::ramp_func(z.timehrs, z.rampdur) : 1.0f;
  // A continued solution file already holds the restart time.
  if (z.timehrs > hot_def.timelastout) {
    exp_output_levels();
    write_output();
  }
  while (z.tdursec > z.timesec) {
    exp_timing();
    exp_step_c();
  }
  if (out_def.savept_on) save_point_close();
  sim_end_print();
}

}  // namespace zefrin
