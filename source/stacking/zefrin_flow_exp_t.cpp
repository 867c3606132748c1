// The explicit solver's road on a telescoping grid: the face-list routines in place of the regular ones,
// the split momentum update, cell-centre velocities from the face discharges, ghost copies by pairs and the
// sediment sums on faces; the set-up, the step and the run around them are the Cartesian driver's. The
// legacy sediment step does not run on this grid: its set-up stops on its formulations.
#include <string>

#include "explicit/exp_global_def.h"
#include "explicit/exp_tel.h"
#include "flow/flow_def.h"
#include "sediment/sed_def.h"
#include "stacking/zefrin_flow_exp.h"
#include "utilities/diag_lib.h"

namespace zefrin {

namespace {

const exp_grid_road telescoping_road{
    [] {
      // The scheme on this grid has no Coriolis term.
      if (flow_def.fcor0 != 0.0f)
        diag_lib::diag_print_warning("The explicit solver has no Coriolis term on a telescoping grid:",
                                     "  the Coriolis parameter is ignored");
      // The explicit solver's own sediment step does not run on this grid: running the sediment library
      // in its place would move sand by another formula than the one asked for.
      const int form = exp_global_def.isedform;
      if (exp_global_def.legacysed)
        diag_lib::diag_print_error(
            "The explicit solver's own sediment formulations do not run on a telescoping grid",
            form == 5 ? "  Card: SED_TRAN_FORMULATION or COHESIVE_E" : "  Card: SED_TRAN_FORMULATION",
            std::string("  Value: ") + (form == 1 ? "WATANABE" : form == 2 ? "LUND_KAMO" : form == 3 ? "A-D" : "COHES"),
            "  On this grid sediment runs through the sediment library: leave SED_TRAN_FORMULATION out",
            "  and choose its formula with TRANSPORT_FORMULA");
    },
    initialize_flow_arrays_tel,
    initialize_activityarray_tel,
    initialize_bc_tel,
    initialize_wabc_tel,
    initialize_extrapolations_cwr_tel,
    initialize_transport_tel,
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
      if (sed_def.sedtrans) exp_sediment_library_tel();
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
