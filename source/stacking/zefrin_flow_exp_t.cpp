// The explicit solver's driver on a telescoping grid: the twin of the Cartesian driver with the face-list
// routines in place of the regular ones, the split momentum update, cell-centre velocities from the face
// discharges, ghost copies by pairs and the sediment sums on faces. The legacy sediment step does not run
// on this grid.
#include <string>

#include "dredge/dredge_def.h"
#include "explicit/exp_global_def.h"
#include "explicit/exp_tel.h"
#include "explicit/exp_transport_def.h"
#include "explicit/explicit.h"
#include "flow/flow_def.h"
#include "geospatial/geo_def.h"
#include "main/zefrin_def.h"
#include "output/hotstart_def.h"
#include "output/obs.h"
#include "output/out_def.h"
#include "output/output.h"
#include "salinity/sal_def.h"
#include "sediment/sed_def.h"
#include "stacking/prestart.h"
#include "stacking/zefrin_flow.h"
#include "stacking/zefrin_flow_exp.h"
#include "stacking/zefrin_print.h"
#include "utilities/diag_lib.h"
#include "utilities/time_lib.h"

namespace zefrin {

void exp_step_t() {
  exp_global_def_t& e = exp_global_def;
  zefrin_def_t& z = zefrin_def;
  flow_def_t& f = flow_def;
  const geo_def_t& g = geo_def;
  const int nd = g.ncellsD;

  e.slowupdate = e.slowcount == e.slowcycle;
  if (e.slowupdate) e.slowcount = 0;
  e.slowcount = e.slowcount + 1;
  if (z.ramp < 1.0f) z.ramp = z.rampdur > 0.0f ? time_lib::ramp_func(z.timehrs, z.rampdur) : 1.0f;
  update_wse_bc();
  update_q_bc_tel();
  update_uv_from_qxqy_tel();
  for (int i = 1; i <= nd; ++i) f.h(i) = f.eta(i) - g.zb(i);
  update_q_and_u_extrapolations_tel();
  exp_cell_velocities_tel();
  if (out_def.obscell_on) write_obs_cell();
  if (out_def.savept_on) write_save_point();
  if (e.slowupdate) exp_slow_forcing();
  exp_zero_momentum_fluxes_tel();
  update_wetdry_tel_pre();
  update_advection_tel();
  update_advection_tel_reg();
  update_momentum_tel();
  update_momentum_tel_reg();
  update_wetdry_tel();
  update_wse_tel();
  update_wabc();
  if (sed_def.sedtrans) exp_sediment_library_tel();
  if (sal_def.calcsal) update_salinity_tel();
  if (exp_transport_def.rfon) rain_evap();
  update_variables_tel();
  update_culverts();
  if (z.timehrs > hot_def.timelastout) {
    exp_output_levels();
    write_output();
    exp_ghost_levels_tel();
  }
  if (dredge_def.dredging) exp_dredge_clock();
  if (exp_transport_def.rfon) e.rfclock += e.dt;
  exp_progress_line();
}

void exp_setup_t() {
  exp_global_def_t& e = exp_global_def;
  e.slowcycle = 20;
  e.slowcount = 20;
  e.slowupdate = true;
  e.lastunit = 10;
  readcardfile_exp();
  exp_check_available();
  // The scheme on this grid has no Coriolis term.
  if (flow_def.fcor0 != 0.0f)
    diag_lib::diag_print_warning("The explicit solver has no Coriolis term on a telescoping grid:",
                                 "  the Coriolis parameter is ignored");
  prestart_exp();
  // The explicit solver's own sediment step does not run on this grid; with sediment transport on, the
  // sediment library does.
  if (e.legacysed)
    diag_lib::diag_print_warning("The explicit solver's own sediment formulations do not run on a telescoping grid:",
                                 "  Card: SED_TRAN_FORMULATION");
  initialize_flow_arrays_tel();
  print_status();
  initialize_activityarray_tel();
  initialize_bc_tel();
  initialize_wabc_tel();
  initialize_extrapolations_cwr_tel();
  initialize_transport_tel();
  initialize_structures_cwr();
}

void zefrin_flow_exp_t() {
  exp_global_def_t& e = exp_global_def;
  zefrin_def_t& z = zefrin_def;
  prestart();
  sim_start_print();
  exp_setup_t();
  e.nsteps = static_cast<int>((z.tdursec - 3600.0 * static_cast<double>(e.tstarthrs)) / static_cast<double>(e.dt) + 1.0) - 1;
  z.ramp = z.rampdur > 0.0f ? time_lib::ramp_func(z.timehrs, z.rampdur) : 1.0f;
  if (z.timehrs > hot_def.timelastout) {
    exp_output_levels();
    write_output();
    exp_ghost_levels_tel();
  }
  while (run_continues(z.timesecd, z.tdursec, z.dtimed)) {
    exp_timing();
    exp_step_t();
  }
  check_final_state();
  if (out_def.savept_on) save_point_close();
  sim_end_print();
}

}  // namespace zefrin
