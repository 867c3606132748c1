// Utilities of the implicit flow step: start values of gradients and face values; and three routines that
// take no part in a run. (The volume residual of the last step is flow_volres() in flow/flow_state.h,
// where the output may call it.) (The not-a-number check of an assembled
// transport equation is the output component's check_variables(), beside the debug dump it writes.)
#pragma once

#include "utilities/arrays.h"

namespace zefrin {

// Velocity gradients (wet-cell operator, configured limiter), face pressures, face depths (at least hmin)
// and the Green-Gauss pressure gradients of the active cells.
void flow_grad_interp();
// Face pressures of the active cells (corrected for skewness with the cell pressure gradients when asked),
// from them the face depths (at least hmin) and the Green-Gauss pressure gradients; the ghost columns of
// the face depths are zero.
void flow_face_depths(bool skew_gradients);

// Not called during a run: rain and evaporation applied to the water level from the open rate file.
void flow_rainevap();
// Not called during a run: the cross-diffusion terms of the momentum equations added to their sources.
void flow_crossdiff();
// Not called during a run: does nothing.
void flow_pred();

}  // namespace zefrin
