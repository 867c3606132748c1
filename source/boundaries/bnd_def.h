// BND_DEF, the share built so far: the all-strings list (every open boundary string of every kind, for
// the users that treat open boundaries alike) and the wall faces (the closed edge of the domain). Both are
// made once by bnd_init and read-only afterwards. The record lists of the boundary kinds join this block
// with the boundary input; until then there are no open strings.
#pragma once

#include "utilities/arrays.h"

namespace zefrin {

// One open boundary string: its kind (1 flux ... 10 tidal-database water level and velocity), and per
// cell the active cell and the local index of its face on the boundary.
struct bndstr_type {
  int kind = 0;
  int ncells = 0;
  array1<int> cells{"bndstr.cells"};  // (ncells)
  array1<int> faces{"bndstr.faces"};  // (ncells)
};

struct bnd_def_t {
  int nwall = 0;
  array1<int> wallcell{"bnd_def.wallcell"};  // (nwall) active cell of each wall face, ascending
  array1<int> wallface{"bnd_def.wallface"};  // (nwall) local index of the face, ascending within a cell
  int nbndstr = 0;
  array1<bndstr_type> bndstr{"bnd_def.bndstr"};  // (nbndstr) every open string, in kind order
};

inline bnd_def_t bnd_def;

// Copies each open-boundary cell's value of var (ncellsD) into the ghost cell behind its open face (a
// zero-gradient boundary value); ghost cells of closed boundaries keep theirs. Sequential: a caller inside
// a parallel region runs it on one thread, with barriers around it.
void bndcopy2ghost(array1<float>& var);

}  // namespace zefrin
