// The flow quantities that follow the bed when it changes during a run (time-varying bathymetry). Kept
// with the flow model because it needs the gradient operators and the face interpolation.
#pragma once

namespace zefrin {

// Bed slopes (all-cells operator, no limiter) and face bed elevations of the current zb, then the depth of
// every active cell, max(hdry, water level - zb), with the velocities scaled to keep the discharge per unit
// width (set to 0 at a new depth of 0), and the depth of the ghosts outside open boundary strings.
void geo_flowdepth_update();

}  // namespace zefrin
