// EXP_TEL_DEF: the explicit solver's state on a telescoping grid, where a cell side may border two finer
// cells. Discharges live on two face lists (x-faces on east/west sides, y-faces on north/south sides), each
// face once; every per-face array runs from 0, entry 0 standing for "no face" and holding 0. Each active
// cell reaches its faces and neighbours through eight slots, two per side, clockwise from the north-west
// corner: 1, 2 north (west part, east part), 3, 4 east (north, south), 5, 6 south (east, west), 7, 8 west
// (south, north); a side with one neighbour uses its first slot.
#pragma once

#include "utilities/arrays.h"

namespace zefrin {

struct exp_tel_def_t {
  // Cell sizes (ncellsD): the grid's, with every ghost cell given the size of its active cell (the grid
  // reader makes the ghost of half a side half-size; face lengths and stencils want the active cell's).
  array1<float> dx{"exp_tel_def.dx"};
  array1<float> dy{"exp_tel_def.dy"};

  int nghostpair = 0;
  array2<int> ghostpair{"exp_tel_def.ghostpair"};  // (2, nghostpair): active cell, ghost cell
  // The rows of ghostpair whose ghost no later row names again: copying along these alone gives what
  // copying along every row in order gives, and no two of them write one ghost (parallel copies).
  int nghostcopy = 0;
  array1<int> ghostcopy{"exp_tel_def.ghostcopy"};
  array2<int> telcellid{"exp_tel_def.telcellid"};  // (8, ncells) neighbour in each slot, 0 none
  array2<int> telfaceid{"exp_tel_def.telfaceid"};  // (8, ncells) face in each slot (x: 3, 4, 7, 8; y: 1, 2, 5, 6)

  int nfacex = 0, nfacey = 0;
  // (4, 0:n): 1 the cell east (north) of the face, 2 west (south), 3, 4 the extra cells of the level stencil
  array2<int> fxcells{"exp_tel_def.fxcells"};
  array2<int> fycells{"exp_tel_def.fycells"};
  array1<float> fxlen{"exp_tel_def.fxlen"};  // m (0:n)
  array1<float> fylen{"exp_tel_def.fylen"};
  array1<bool> fxbnd{"exp_tel_def.fxbnd"};  // the face lies on a ghost cell
  array1<bool> fybnd{"exp_tel_def.fybnd"};
  // (4, 0:n): 1, 2 the east (north) faces of the east (north) cell, 3, 4 the west (south) faces of the
  // west (south) cell
  array2<int> fxnext{"exp_tel_def.fxnext"};
  array2<int> fynext{"exp_tel_def.fynext"};
  // (8, 0:n) transverse stencil: x-face: 1, 7 y-faces of the east cell, 2, 8 of the west cell on the north
  // edge of the face's control volume; 3, 5 the x-face(s) north of it, 4, 6 south (y-face: turned a
  // quarter clockwise)
  array2<int> fxside{"exp_tel_def.fxside"};
  array2<int> fyside{"exp_tel_def.fyside"};
  array2<float> fxwt{"exp_tel_def.fxwt"};  // (4, 0:n) weights of fxcells(1..4) in the level difference
  array2<float> fywt{"exp_tel_def.fywt"};
  array1<bool> fxsame{"exp_tel_def.fxsame"};
  array1<bool> fysame{"exp_tel_def.fysame"};
  array1<bool> fxwcoarse{"exp_tel_def.fxwcoarse"};  // the west cell is the coarser one
  array1<bool> fyscoarse{"exp_tel_def.fyscoarse"};  // the south cell is the coarser one

  // Flow state per face (0:n)
  array1<float> fxq{"exp_tel_def.fxq"};  // m^2/s, positive east
  array1<float> fyq{"exp_tel_def.fyq"};  // m^2/s, positive north
  array1<float> fxqnew{"exp_tel_def.fxqnew"};
  array1<float> fyqnew{"exp_tel_def.fyqnew"};
  array1<float> fxu{"exp_tel_def.fxu"};  // m/s
  array1<float> fyv{"exp_tel_def.fyv"};
  array1<bool> fxwet{"exp_tel_def.fxwet"};
  array1<bool> fywet{"exp_tel_def.fywet"};
  array2<float> telqxu{"exp_tel_def.telqxu"};  // (2, 0:nfacex) x-momentum flux in x at the east cell
  array2<float> telqyv{"exp_tel_def.telqyv"};  // (2, 0:nfacey) y-momentum flux in y at the north cell
  array1<float> telqyu{"exp_tel_def.telqyu"};  // x-momentum flux across the north edge of the volume
  array1<float> telqxv{"exp_tel_def.telqxv"};  // y-momentum flux across the east edge of the volume
  array1<float> fxtrans{"exp_tel_def.fxtrans"};  // flux of a transported quantity through the face
  array1<float> fytrans{"exp_tel_def.fytrans"};

  // Cells with one neighbour on every side, and the others; regular and telescoping faces.
  int nregcells = 0, ntelcells = 0;
  array1<int> regcells{"exp_tel_def.regcells"};
  array1<int> telcells{"exp_tel_def.telcells"};
  int nregfacex = 0, ntelfacex = 0, nregfacey = 0, ntelfacey = 0;
  array1<int> regfacex{"exp_tel_def.regfacex"};
  array1<int> telfacex{"exp_tel_def.telfacex"};
  array1<int> regfacey{"exp_tel_def.regfacey"};
  array1<int> telfacey{"exp_tel_def.telfacey"};
  // Per entry of telfacex (telfacey): 2 when the face is the second east (north) face of a coarser west
  // (south) cell, else 1.
  array1<int> telposx{"exp_tel_def.telposx"};
  array1<int> telposy{"exp_tel_def.telposy"};
  // Boundary faces of single water-level strings on the west (south) side of their cell.
  int nwsefacex = 0, nwsefacey = 0;
  array1<int> wsefacex{"exp_tel_def.wsefacex"};
  array1<int> wsefacey{"exp_tel_def.wsefacey"};

  // Face discharges times dt summed since the last salinity or sediment update (1:n).
  array1<float> fxqsal{"exp_tel_def.fxqsal"};
  array1<float> fyqsal{"exp_tel_def.fyqsal"};
  array1<float> fxqsed{"exp_tel_def.fxqsed"};
  array1<float> fyqsed{"exp_tel_def.fyqsed"};
};

inline exp_tel_def_t exp_tel_def;

}  // namespace zefrin
