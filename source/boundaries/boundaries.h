// The boundary component's set-up, the share built so far: the all-strings list and the wall faces.
#pragma once

#include "utilities/arrays.h"

namespace zefrin {

// Boundary set-up, after the grid: the all-strings list from the boundary records (none exist yet), then
// the wall faces.
void bnd_init();

// Appends entry counter + 1 of bndstr (which must have room for it) with copies of the string's cells and
// faces; counter is advanced.
void copy2bnd(int& counter, int kind, int ncells, const array1<int>& cells, const array1<int>& faces);

// The wall faces: every face of an active cell that leads to a ghost cell no open string reaches, ordered
// by cell and then face. A string face that leads nowhere stops the run.
void bnd_init_walls();

// Momentum boundary treatment of an outer iteration: spu and spv from sp with side-wall friction toward
// dry cells and walls (when on), and u = v = 0 rows for dry cells.
void bound_uv();
// Pressure-correction boundary treatment: the equation of every dry cell replaced by a weighted mean of
// its neighbours' corrected pressures.
void bound_pp();

}  // namespace zefrin
