// SAL_DEF: the salinity component's run-long state. The settings read from the cards with their defaults,
// the boundary strings (one per open flow boundary string once the component is initialised, each with
// its salinity series), the initial-condition scatter set and the fields of the transport equation.
// Salinity is in ppt. Per-cell arrays have ncellsD entries and stay unallocated while salinity transport
// is off.
#pragma once

#include <string>

#include "utilities/arrays.h"

namespace zefrin {

// One salinity boundary string: the cells of an open flow boundary string, the series that enters there
// and the salinity its cells had at the start, from which the inflow value is ramped.
struct sal_bnd_type {
  int id = 0;  // not used
  int ncells = 0;
  array1<int> cells{"salstr.cells"};  // (ncells) active cells in string order
  array1<int> faces{"salstr.faces"};  // (ncells) the face of each cell on the open boundary
  std::string text1;
  std::string text2;
  int ntimes = 0;      // 0: no series, salbnd stays as given
  int inc = 1;         // series window start, kept from step to step
  float salbnd = 0.0f;  // current boundary salinity
  array1<float> times{"salstr.times"};  // (ntimes) hours
  array1<float> vals{"salstr.vals"};    // (ntimes) ppt
  array1<float> sal0{"salstr.sal0"};    // (ncells) salinity of each cell at the start of the run
  std::string curvefile;  // reference of a "SALINITY_CURVE" block line, kept and not read
  std::string curvepath;
};

struct sal_def_t {
  // ---- Settings
  bool calcsal = false;
  float schmidtsal = 1.0f;
  float tolsal = 1.0e-5f;
  float salic = 35.0f;   // constant initial salinity
  int isalic = 1;        // 1 constant, 2 dataset, 3 scatter set
  int maxitsal = 30;
  std::string salicfile;
  std::string salicpath;
  std::string salscatfile;

  // ---- Boundary strings
  int nsalstr = 0;
  array1<sal_bnd_type> salstr{"sal_def.salstr"};  // (nsalstr)
  array1<std::string> salstrname{"sal_def.salstrname"};  // names of the cell-string cards, not read

  // ---- Initial-condition scatter set: x, y (grid-local), value, containing cell (-1 until found)
  int nsalscat = 0;
  array2<float> salscat{"sal_def.salscat"};  // (nsalscat, 4)

  // ---- Fields of the transport equation (ncellsD)
  array1<float> sal{"sal_def.sal"};
  array1<float> sal1{"sal_def.sal1"};
  array1<float> sal2{"sal_def.sal2"};  // three-level scheme only
  array1<float> dsalx{"sal_def.dsalx"};
  array1<float> dsaly{"sal_def.dsaly"};
  array1<float> susal{"sal_def.susal"};  // explicit source of the step
  array1<float> rssal{"sal_def.rssal"};  // normalised residual of the last solve
  // The field in 8 bytes, which the steps carry, and its previous level (sal, sal1 their published
  // roundings; sal_field(), sal_level()): a step's change is often below a unit in the last place of a
  // 4-byte field, which would drop or round it.
  array1<double> sald{"sal_def.sald"};
  array1<double> sald1{"sal_def.sald1"};
};

inline sal_def_t sal_def;

}  // namespace zefrin
