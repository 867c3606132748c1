// Each table is written in the order run set-up calls its routines. Components not built yet are absent:
// their cards are then reported " not found".
#include "stacking/setup_tables.h"

#include "boundaries/boundaries.h"
#include "derivatives/derivatives.h"
#include "dredge/dredge.h"
#include "dredge/dredge_def.h"
#include "explicit/setup/exp_cards.h"
#include "flow/flow_settings.h"
#include "flow/flow_state.h"
#include "friction/friction.h"
#include "geospatial/geo_def.h"
#include "geospatial/geospatial.h"
#include "input/card_not_found.h"
#include "input/diag_cards.h"
#include "interpolation/bathy_update.h"
#include "interpolation/interpolation.h"
#include "meteorological/meteorological.h"
#include "output/hotstart.h"
#include "output/obs.h"
#include "output/out_def.h"
#include "output/stat.h"
#include "output/output.h"
#include "roller/roller.h"
#include "salinity/sal_def.h"
#include "salinity/salinity.h"
#include "sediment/sed_def.h"
#include "sediment/sed_step.h"
#include "sediment/sediment.h"
#include "solvers/solv_lib.h"
#include "stacking/prestart.h"
#include "stacking/zefrin_print.h"
#include "steering/steering.h"
#include "structures/structures.h"
#include "temperature/heat_def.h"
#include "temperature/temperature.h"
#include "utilities/diag_lib.h"
#include "waves/wave_lib.h"

namespace zefrin {

namespace {
// The table's run pointer takes no arguments, so this wrapper supplies them. It reads out_def when
// the step runs, not when the table is built, so the values the cards have set by then are the
// ones used.
void geo_print_step() { geo_print(out_def.out_asciiin, out_def.outprefix); }
void bnd_print_step() { bnd_print(out_def.out_asciiin, out_def.outprefix); }
// The conditions are functions rather than stored flags because the tables are built once and
// kept. Each walk asks again and sees the switch as it stands at that moment.
bool bathy_on() { return geo_def.bathyupdate; }
bool dredging_on() { return dredge_def.dredging; }
// Gates both the initialisation and the restart state of sediment; the salinity and temperature
// conditions below are used in the same two tables. The two uses must stay in step, or a restart
// part would be declared for a component that was never initialised.
bool sediment_on() { return sed_def.sedtrans; }
bool salinity_on() { return sal_def.calcsal; }
bool temperature_on() { return heat_def.calcheat; }
}  // namespace

// These run before the card loop, so a value read from a card replaces the default and not the
// other way round. No entry has a condition, because the switches that would decide it are
// themselves still to be read.
const std::vector<setup_step>& default_steps() {
  // Built at the first call and kept to the end of the program, so the reference handed out stays
  // valid and later calls return the same table.
  static const std::vector<setup_step> steps = {
      {"GEO_DEFAULT", geo_default},
      {"FLOW_DEFAULT", flow_default},
      {"SOLV_DEFAULT", solv_default},
      {"FRIC_DEFAULT", fric_default},
      {"BND_DEFAULT", bnd_default},
      {"SAL_DEFAULT", sal_default},
      {"HEAT_DEFAULT", heat_default},
      {"STRUCT_DEFAULT", struct_default},
      {"MET_DEFAULT", met_default},
      {"ROL_DEFAULT", rol_default},
      {"OUT_DEFAULT", out_default},
      {"HOT_DEFAULT", hot_default},
      {"SED_DEFAULT", sed_default},
      {"OBS_DEFAULT", obs_default},
      {"STAT_DEFAULT", stat_default},
      {"DER_DEFAULT", der_default},
      {"DIAG_DEFAULT", diag_lib::diag_default},
      {"WAVE_DEFAULT", wave_default},
      {"DREDGE_DEFAULT", dredge_default},
  };
  return steps;
}

// ignr_cards stands first, so a card the command line has settled is claimed before a component's
// reader is offered it. The entries have no condition: the card that switches a component on may
// stand in the file after the component's other cards, so its reader has to be offered them
// regardless.
const std::vector<card_step>& card_steps() {
  static const std::vector<card_step> steps = {
      {"IGNR_CARDS", ignr_cards},
      {"GEO_CARDS", geo_cards},
      {"FLOW_CARDS", flow_cards},
      {"BND_CARDS", bnd_cards},
      {"STRUCT_CARDS", struct_cards},
      {"FRIC_CARDS", fric_cards},
      {"SAL_CARDS", sal_cards},
      {"HEAT_CARDS", heat_cards},
      {"MET_CARDS", met_cards},
      {"ROL_CARDS", rol_cards},
      {"OUT_CARDS", out_cards},
      {"HOT_CARDS", hot_cards},
      {"SED_CARDS", sed_cards},
      {"OBS_CARDS", obs_cards},
      {"DIAG_CARDS", diag_lib::diag_cards},
      {"WAVE_CARDS", wave_cards},
      {"DREDGE_CARDS", dredge_cards},
      {"DER_CARDS", der_cards},
      {"STAT_CARDS", stat_cards},
      {"EXP_CARDS", exp_claim_cards},
  };
  return steps;
}

// The cards have been read by now, so the conditions are settled: with sedtrans on and calcsal
// off, SED_INIT runs and SAL_INIT is passed over. The bathymetry step follows geo_init, and the
// solver choice precedes both solv_init and flow_init.
const std::vector<setup_step>& init_steps() {
  static const std::vector<setup_step> steps = {
      {"WAVE_MODE_INIT", wave_mode_init},
      {"GEO_INIT", geo_init},
      {"GEO_BATHY_INIT", geo_init_bathydata, bathy_on},
      {"BND_INIT", bnd_init},
      {"STRUCT_INIT", struct_init},
      {"FLOW_SOLVER_INIT", flow_solver_init},
      {"SOLV_INIT", solv_init},
      {"FLOW_INIT", flow_init},
      {"INTERP_INIT", interp_init},
      {"DER_INIT", der_init},
      {"FRIC_INIT", fric_init},
      {"MET_INIT", met_init},
      {"SED_INIT", sed_init, sediment_on},
      {"SAL_INIT", sal_init, salinity_on},
      {"HEAT_INIT", heat_init, temperature_on},
      {"OUT_INIT", out_init},
      {"OBS_CELL_INIT", obs_cell_init},
      {"SAVE_POINT_INIT", save_point_init},
      {"STAT_INIT", stat_init},
      {"DREDGE_INIT", dredge_init, dredging_on},
  };
  return steps;
}

// Each component's part of the restart state, declared once after the init steps (their arrays and sizes are
// set up); the hot start writes and reads exactly these pieces. In the order a restart names what a file
// lacks: the fields of the step first.
const std::vector<setup_step>& restart_steps() {
  // The conditions repeat those of the same components in init_steps(). A condition changed in one
  // table has to be changed in the other.
  static const std::vector<setup_step> steps = {
      {"FLOW_RESTART", flow_restart_state},
      {"FRIC_RESTART", fric_restart_state},
      {"SED_RESTART", sed_restart_state, sediment_on},
      {"SAL_RESTART", sal_restart_state, salinity_on},
      {"HEAT_RESTART", heat_restart_state, temperature_on},
      {"CLOCK_RESTART", clock_restart_state},
      {"BND_RESTART", bnd_restart_state},
      {"STRUCT_RESTART", struct_restart_state},
      {"STAT_RESTART", stat_restart_state},
      {"STEER_RESTART", steer_restart_state},
      {"WAVE_RESTART", wave_restart_state},
      {"ROL_RESTART", rol_restart_state},
      {"DREDGE_RESTART", dredge_restart_state, dredging_on},
  };
  return steps;
}

// Only the dredging summary has a condition. The sediment, salinity and temperature summaries are
// called even when their initialisation was passed over, so those routines must not count on
// anything it sets up.
const std::vector<setup_step>& print_steps() {
  static const std::vector<setup_step> steps = {
      {"ZEFRIN_PRINT", zefrin_print},
      {"DIAG_PRINT", diag_lib::diag_print},
      {"GEO_PRINT", geo_print_step},
      {"FLOW_PRINT", flow_print},
      {"THREAD_PRINT", thread_print},
      {"BND_PRINT", bnd_print_step},
      {"STRUCT_PRINT", struct_print},
      {"FRIC_PRINT", fric_print},
      {"MET_PRINT", met_print},
      {"SAL_PRINT", sal_print},
      {"HEAT_PRINT", heat_print},
      {"SED_PRINT", sed_print},
      {"OUT_PRINT", out_print},
      {"OBS_PRINT", obs_print},
      {"STAT_PRINT", stat_print},
      {"DREDGE_PRINT", dredge_print, dredging_on},
      {"ROL_PRINT", rol_print},
      {"HOT_PRINT", hot_print},
      // Last, so that no summary line comes between it and the run.
      {"CARDS_NOT_FOUND", print_cards_not_found},
  };
  return steps;
}

}  // namespace zefrin
