/*
 * Assigns a freshly value-initialised object to each global data block, so that what an earlier
 * run left in it is replaced by the defaults of its type. No default routine of the set-up tables
 * is called. A block without an assignment here keeps its contents across a reset, so a new one
 * needs its include and its line.
 */
#include "stacking/reset_all_blocks.h"

#include "boundaries/bnd_def.h"
#include "derivatives/der_def.h"
#include "dredge/dredge_def.h"
#include "explicit/boundaries/exp_bndcond_def.h"
#include "explicit/exp_global_def.h"
#include "explicit/legacy/exp_legacy_def.h"
#include "explicit/boundaries/exp_structures_def.h"
#include "explicit/telescoping/exp_tel_def.h"
#include "explicit/transport/exp_transport_def.h"
#include "flow/flow_def.h"
#include "friction/fric_def.h"
#include "geospatial/geo_def.h"
#include "input/card_pass_def.h"
#include "interpolation/interp_def.h"
#include "main/zefrin_def.h"
#include "meteorological/met_def.h"
#include "quasi3d/q3d_def.h"
#include "output/hotstart_def.h"
#include "output/obs_def.h"
#include "output/out_def.h"
#include "output/stat_def.h"
#include "roller/rol_def.h"
#include "salinity/sal_def.h"
#include "sediment/beta_def.h"
#include "sediment/sed_def.h"
#include "solvers/solv_def.h"
#include "steering/flow_wavegrid_def.h"
#include "steering/steering_def.h"
#include "steering/wave_flowgrid_def.h"
#include "steering/wave_wavegrid_def.h"
#include "structures/struct_def.h"
#include "temperature/heat_def.h"
#include "utilities/diag_def.h"
#include "utilities/restart_def.h"
#include "utilities/run_files_def.h"
#include "utilities/run_hold_def.h"
#include "utilities/watch_def.h"
#include "vegetation/veg_def.h"
#include "waves/wave_def.h"

namespace zefrin {

void reset_all_blocks() {
  zefrin_def = zefrin_def_t{};
  diag_def = diag_def_t{};
  watch_def = watch_def_t{};
  run_files_def = run_files_def_t{};
  run_hold_def = run_hold_def_t{};
  card_pass_def = card_pass_def_t{};
  // The cell counts live here, while flow_def and other blocks hold arrays looped over by those
  // counts. They go back together, so no count of an old grid is left beside arrays of another.
  geo_def = geo_def_t{};
  solv_def = solv_def_t{};
  flow_def = flow_def_t{};
  interp_def = interp_def_t{};
  der_def = der_def_t{};
  steering_def = steering_def_t{};
  rol_def = rol_def_t{};
  heat_def = heat_def_t{};
  bnd_def = bnd_def_t{};
  struct_def = struct_def_t{};
  fric_def = fric_def_t{};
  // The switch sedtrans, like calcsal, calcheat and dredging in their own blocks, is a condition
  // of the set-up tables. Left on, it could let a later set-up run steps that case never asked
  // for.
  sed_def = sed_def_t{};
  beta_def = beta_def_t{};
  wave_flowgrid_def = wave_flowgrid_def_t{};
  wave_wavegrid_def = wave_wavegrid_def_t{};
  flow_wavegrid_def = flow_wavegrid_def_t{};
  met_def = met_def_t{};
  q3d_def = q3d_def_t{};
  wave_def = wave_def_t{};
  out_def = out_def_t{};
  sal_def = sal_def_t{};
  dredge_def = dredge_def_t{};
  hot_def = hot_def_t{};
  obs_def = obs_def_t{};
  stat_def = stat_def_t{};
  exp_global_def = exp_global_def_t{};
  exp_bndcond_def = exp_bndcond_def_t{};
  exp_structures_def = exp_structures_def_t{};
  exp_transport_def = exp_transport_def_t{};
  exp_legacy_def = exp_legacy_def_t{};
  exp_tel_def = exp_tel_def_t{};
  veg_def = veg_def_t{};
  restart_def = restart_def_t{};
}

}  // namespace zefrin
