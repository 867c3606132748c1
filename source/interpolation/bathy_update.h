// Time-varying bathymetry: the bed read from an ORVID dataset record by record and blended in time. It
// reads through the dataset readers, which map stored values onto the active cells, so it sits with them
// above the grid; the grid's own data (zb, zb0, the record window) stay in geo_def.
#pragma once

#include "utilities/arrays.h"

namespace zefrin {

// Set-up (an init step of run set-up when geo_def.bathyupdate): zb0 = zb, the first records of the dataset
// (geo_def.bathyfile, bathypath), the window placed at the model time and zb blended with the ramp factor.
// A dataset path not in the file, or a dataset without a step, stops the run.
void geo_init_bathydata();
// Moves the window to the model time (reading records only as far as the time requires, none once the
// end has been met) and writes flag x (ramp x dataset depth - (1 - ramp) x zb0) into out (ncellsD) at the
// active cells and the ghosts outside open boundary strings: flag 1 gives depths, -1 bed elevations.
void geo_bathy_update(array1<float>& out, int flag);

}  // namespace zefrin
