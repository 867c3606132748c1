// EXP_BNDCOND_DEF: the explicit solver's own boundary records. The water-level boundary modification
// ("MODIFY_BC_CONSTANT", "MODIFY_BC_VARIABLE"): a table of offsets in time added to the series-driven
// water-level boundaries. The flux strings as the explicit road applies them: the side of the domain each
// lies on, the face discharges it sets and its series as unit discharge; the common flux records stay as
// read. The four lists of boundary faces whose discharge is copied from the opposite face of their cell.
#pragma once

#include <string>

#include "utilities/arrays.h"

namespace zefrin {

// One flux string on the Cartesian grid.
struct exp_fluxdir_type {
  int sgn = 1;        // -1 on the north or east side, +1 on the south or west side
  bool ydir = false;  // the string's faces are north or south faces (qy), else east or west faces (qx)
  int nfaces = 0;
  array1<int> faces{"exp_fluxdir.faces"};  // (nfaces) index k of qx(k) or qy(k) of each boundary face
  float width = 0.0f;                      // m, the summed width of those faces
  int ntimes = 0;
  int inc = 1;                              // interval cursor, forward only
  array1<float> times{"exp_fluxdir.times"};   // (ntimes) hours
  array1<float> values{"exp_fluxdir.values"}; // (ntimes) m^2/s, positive into the domain
};

// The along-string channel of one water-level string: entry j is the pair of string cells j and j+1
// (entry n is 0), except wsetup(j), the accumulated set-up of string cell j.
struct exp_wabc_type {
  std::string label;
  array1<float> qalong{"exp_wabc.qalong"};  // m^2/s, positive from cell j+1 toward cell j
  array1<float> wsetup{"exp_wabc.wsetup"};  // m
  array1<float> del{"exp_wabc.del"};        // m between the centres
  array1<float> width{"exp_wabc.width"};    // m of the face between them
  array1<float> qalongnew{"exp_wabc.qalongnew"};
  array1<int> sgn{"exp_wabc.sgn"};  // +1 when cell j+1 lies south or west of cell j, -1 north or east
  array1<int> cell{"exp_wabc.cell"};  // the northern or eastern cell of the pair, where the forcing is read
  array1<int> rad{"exp_wabc.rad"};    // 2 north-south pair, 1 east-west pair, 0 not face neighbours
};

struct exp_bndcond_def_t {
  bool modbc = false;
  int imodbc = 0;
  array1<float> modbctime{"exp_bndcond_def.modbctime"};  // hours
  array1<float> modbcval{"exp_bndcond_def.modbcval"};    // m

  int nflux = 0;
  array1<exp_fluxdir_type> fluxdir{"exp_bndcond_def.fluxdir"};  // (nflux) in the order of the common records

  // Extrapolated faces, one row per face: (row, 1) the boundary face, (row, 2) the face it copies.
  int nextn = 0, nexte = 0, nexts = 0, nextw = 0;
  array2<int> extn{"exp_bndcond_def.extn"};
  array2<int> exte{"exp_bndcond_def.exte"};
  array2<int> exts{"exp_bndcond_def.exts"};
  array2<int> extw{"exp_bndcond_def.extw"};

  // Wave- and wind-adjusted levels: on with waves that force the flow (inline or datasets); the records exist while wabc or a wind is on.
  bool wabc = false;
  bool wabcactive = false;
  array1<exp_wabc_type> swabc{"exp_bndcond_def.swabc"};  // (nsinglewse)
  array1<exp_wabc_type> twabc{"exp_bndcond_def.twabc"};  // (1): the first tidal string
  array1<exp_wabc_type> mwabc{"exp_bndcond_def.mwabc"};  // (nmultiwse)
};

inline exp_bndcond_def_t exp_bndcond_def;

}  // namespace zefrin
