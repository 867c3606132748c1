// EXP_TRANSPORT_DEF: the explicit solver's cohesive-sediment and rainfall settings as its cards give them.
#pragma once

#include <memory>
#include <string>

#include "utilities/arrays.h"

namespace zefrin {

class card_file;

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
};

inline exp_transport_def_t exp_transport_def;

}  // namespace zefrin
