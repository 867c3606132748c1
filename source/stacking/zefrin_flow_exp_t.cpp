// The explicit solver's road on a telescoping grid: the face-list routines in place of the regular ones,
// the split momentum update, cell-centre velocities from the face discharges, ghost copies by pairs and the
// sediment sums on faces; the set-up, the step and the run around them are the Cartesian driver's. The
// explicit solver's own sediment step runs in its twin on the face lists.
#include "explicit/exp_global_def.h"
#include "explicit/exp_tel.h"
#include "flow/flow_def.h"
#include "input/card_places.h"
#include "sediment/sed_def.h"
#include "stacking/zefrin_flow_exp.h"
#include "utilities/diag_lib.h"

namespace zefrin {

namespace {

const exp_grid_road telescoping_road{
    [] {
      // The scheme on this grid has no Coriolis term.
      if (flow_def.fcor0 != 0.0f) {
        const diag_lib::where named = card_read_place({"AVERAGE_LATITUDE", "LATITUDE_AVERAGE", "CELL_LATITUDES"});
        diag_lib::diag_print_warning("The explicit solver has no Coriolis term on a telescoping grid:",
                                     "  the Coriolis parameter is ignored");
      }
    },
    initialize_flow_arrays_tel,
    initialize_activityarray_tel,
    initialize_bc_tel,
    initialize_wabc_tel,
    initialize_extrapolations_cwr_tel,
    [] {
      initialize_transport_tel();
      initialize_legacy_transport_tel();
    },
    update_q_bc_tel,
    update_uv_from_qxqy_tel,
    update_q_and_u_extrapolations_tel,
    exp_cell_velocities_tel,
    [] {
      update_wetdry_tel_pre();
      update_advection_tel();
      update_advection_tel_reg();
      update_momentum_tel();
      update_momentum_tel_reg();
      update_wetdry_tel();
      update_wse_tel();
    },
    [] {
      if (exp_global_def.legacysed)
        update_sedtrans_tel();  // the explicit solver's own sediment formulations, on the face lists
      else if (sed_def.sedtrans)
        exp_sediment_library_tel();
    },
    update_salinity_tel,
    update_variables_tel,
    exp_ghost_levels_tel,
};

}  // namespace

void exp_step_t() { exp_step(telescoping_road); }

void exp_setup_t() { exp_setup(telescoping_road); }

void zefrin_flow_exp_t() { zefrin_flow_exp(telescoping_road); }

}  // namespace zefrin
