// Horizontal eddy viscosity of the depth-averaged flow.
#pragma once

namespace zefrin {

// Cell values vis by the turbulence model (with wave and breaking terms when waves act on the flow), ghost
// copies at open boundaries, the wet/dry-edge treatment, then face values visk (0 unless both cells are
// wet). Reads the velocity gradients, friction velocity, drag and speed of the current iterate, and for the
// mixing-length model the wall distance. The wet cells beside a dry or ghost cell and the cells of iwetedge
// are found again unless `same_wet_flags` says the flags are those of the last call (the outer iterations of
// one attempt at a step, which change no flag).
void flow_eddyvis(bool same_wet_flags = false);

}  // namespace zefrin
