// EXP_LEGACY_DEF: the state of the explicit solver's own sediment step (the Watanabe, Lund-KAMO,
// advection-diffusion and cohesive formulations) and its morphology: the transport at the cell centres,
// the bed change accumulated between morphology updates and its clock, the grain and bed constants the
// step reads, the per-face scatter work arrays, the cohesive records and the open cohesive boundary file.
#pragma once

#include <memory>
#include <string>

#include "utilities/arrays.h"

namespace zefrin {

class card_file;

// One cell of the cohesive model; volume and discharge sums in double, so many small steps add up.
struct cohes_type {
  float conc = 0.0f;     // volume fraction
  float concnew = 0.0f;  // inside one update
  float ero = 0.0f;      // m/s of solids
  float dep = 0.0f;      // m/s of solids
  float diff = 0.0f;     // m^2/s
  float taub = 0.0f;     // Pa, bed shear stress of the last computation
  float tce = 0.0f;      // Pa, critical stress for erosion
  float tcd = 0.0f;      // Pa, critical stress for deposition
  double vol = 0.0;      // m^3 of water at the last update
  double fqx = 0.0;      // m^2: qxnew dt summed since the last update (west face), then its mean (m^2/s)
  double fqy = 0.0;      // the same for the south face
};

struct exp_legacy_def_t {
  // ---- Constants of the step, set by the derived settings
  float d50 = 0.0f;       // m, the one grain size of the legacy formulations
  float tanrepose = 0.0f; // tangent of the angle of repose
  float bulk = 1.0f;      // 1/(1 - porosity): solids to bed level; the common porosity stays as read

  // ---- State (ncellsD each)
  array1<float> qsedx{"exp_legacy_def.qsedx"};    // m^2/s of solids at the cell centre
  array1<float> qsedy{"exp_legacy_def.qsedy"};
  array1<float> dzbsum{"exp_legacy_def.dzbsum"};  // m of solids since the last morphology update
  // The bed the morphology updates advance, in 8-byte reals (geo_def.zb its rounded copy): an update's
  // change below a unit in the last place of a 4-byte bed is kept. A bed another writer set since is taken
  // up at the cell's next update.
  array1<double> zbd{"exp_legacy_def.zbd"};       // m
  float dtmorphacc = 0.0f;                        // s since the last morphology update
  // Where a hard bottom is listed: what the morphology update divides each cell's change by, the porosity
  // of its rubble mound (their product where a cell is listed twice), 1 elsewhere, for the hard bottom's
  // test of the bed the update will make.
  array1<float> moundpor{"exp_legacy_def.moundpor"};

  // Avalanche transport a cell gives its east and north neighbour, kept by the cell and gathered by the
  // neighbour, so no two threads write one cell and the sums do not depend on the thread count.
  array1<float> avx{"exp_legacy_def.avx"};
  array1<float> avy{"exp_legacy_def.avy"};

  // ---- Cohesive model
  array1<cohes_type> cohescell{"exp_legacy_def.cohescell"};  // (ncellsD)
  // How far the active neighbours of the active cells lie in cell numbers (one row of the grid): west and
  // south ones at most lag_behind below a cell and lag_ahead above it, east and north ones at most
  // lag_behind above and lag_ahead below it. The cohesive interval runs its later passes that far behind
  // its first.
  int lag_ahead = 0, lag_behind = 0;
  // Per ghost cell (ncellsD - ncells): 1 when it is the face cell of a flux string with x discharges, 2
  // with y discharges (strings of the boundary file on the north and east sides), else 0.
  array1<unsigned char> ghostface{"exp_legacy_def.ghostface"};
  int fluxcellmax = 0;
  array1<float> cohbctime{"exp_legacy_def.cohbctime"};  // (2) hours
  array2<float> cohbcconc{"exp_legacy_def.cohbcconc"};  // (2, nflux) volume fraction
  array2<int> cohbccell{"exp_legacy_def.cohbccell"};    // (nflux, fluxcellmax)
  int cohbcunit = 0;
  std::shared_ptr<card_file> cohbcstream;  // open for the run, read forward
};

inline exp_legacy_def_t exp_legacy_def;

}  // namespace zefrin
