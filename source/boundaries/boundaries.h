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

}  // namespace zefrin
