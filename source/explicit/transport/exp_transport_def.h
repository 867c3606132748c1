// EXP_TRANSPORT_DEF: the explicit solver's cohesive-sediment and rainfall settings as its cards give them,
// and the state its transport models keep between steps: per-cell records of salinity and of the
// sediment-library driver (water volume at the last update, face discharges summed since), the clocks of
// the salinity and sediment intervals, and the salinity strings' cells as the salinity step sets them.
#pragma once

#include <memory>
#include <string>

#include "utilities/arrays.h"

namespace zefrin {

class card_file;

// One cell of the sediment-library driver (and of the suspended-sediment model).
struct adss_type {
  float conc = 0.0f;
  float concnew = 0.0f;  // kg/m^3, the new concentration of the class being advanced
  float ero = 0.0f;
  float dep = 0.0f;
  float vol = 0.0f;  // m^3 of water at the last concentration update
  float diff = 0.0f;
  float fqx = 0.0f;  // m^2: qxnew dt summed since the last update (west face), then its mean (m^2/s)
  float fqy = 0.0f;  // the same for the south face
};

// One cell of the salinity step; the sums and the volume in double, so many small steps add up.
struct salt_type {
  float diff = 0.0f;  // m^2/s: vis of a wet cell, 0 of a dry one, at the last update
  double vol = 0.0;   // m^3 of water the cell's salinity refers to
  double fqx = 0.0;   // m^2: qxnew dt summed since the last update (west face), then its mean (m^2/s)
  double fqy = 0.0;
};

// The cells whose salinity a salinity string sets: its own cells, or for a string whose cells are those of
// a flux string the ghost cells across that string's boundary faces, so that its value enters with the river.
struct exp_salstr_type {
  bool paired = false;
  int ncells = 0;
  array1<int> cells{"exp_salstr.cells"};
};

// What the sediment library's driver keeps from one interval to the next (its own type).
struct exp_sed_kept;

struct exp_transport_def_t {
  float cohes_e = 0.0f;
  float cohes_tcero = 0.0f;  // Pa
  float cohes_tcdep = 0.0f;  // Pa
  float cohes_wsmax = 0.0f;
  float cohes_cmax = 0.0f;
  float cohes_cpeak = 0.0f;
  float cohes_wsebc = 0.0f;
  float cohes_difffac = 1.0f;
  bool cohflowbc = false;
  std::string cohbcfile;
  bool cohes_tcvar = false;
  int cohes_ntcrit = 0;
  array1<float> cohes_tcztab{"exp_transport_def.cohes_tcztab"};
  array1<float> cohes_tcetab{"exp_transport_def.cohes_tcetab"};
  array1<float> cohes_tcdtab{"exp_transport_def.cohes_tcdtab"};

  // Rainfall from a series file ("RF_FILENAME", "RF_FRAC_RO").
  bool rfon = false;
  std::string rffile;
  int rfunit = 0;
  float rffracro = 0.0f;
  float rfrain = 0.0f;  // m over the hour, the record read last
  float rfevap = 0.0f;
  std::shared_ptr<card_file> rfstream;  // open for the run, read forward one record an hour

  // ---- Transport state (INITIALIZE_TRANSPORT)
  array1<salt_type> saltcell{"exp_transport_def.saltcell"};  // (ncellsD) with salinity
  array1<adss_type> adsscell{"exp_transport_def.adsscell"};  // (ncellsD) with sediment transport
  array1<exp_salstr_type> salcells{"exp_transport_def.salcells"};  // (nsalstr)
  float dtsalacc = 0.0f;  // s since the last salinity update
  float dtsedacc = 0.0f;  // s since the last sediment step
  // Face fluxes of the update at hand (west and south face of each cell, ncellsD): salt (ppt m^3/s) or
  // sediment (kg/s); ghost entries are 0 except at the faces of flux strings.
  array1<float> trqx{"exp_transport_def.trqx"};
  array1<float> trqy{"exp_transport_def.trqy"};
  std::shared_ptr<exp_sed_kept> sed_kept;  // made at the first interval
};

inline exp_transport_def_t exp_transport_def;

}  // namespace zefrin
