// FRIC_DEF: the bottom and wall friction settings (set by fric_default and the friction cards, fixed for the
// run), the per-cell friction fields (allocated by fric_init, brought up to date by fric_eval), and the
// coefficient table of the wave-current stress model that fric_init takes from fric_lib::fric_wavcur_table.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "formulas/fric_lib.h"
#include "utilities/arrays.h"

namespace zefrin {

// Wave-current mean-stress model names by mwavcur - 1; "WAVE-CURRENT_MEAN_STRESS" matches against them.
inline constexpr std::array<std::string_view, 7> wavcurnames = {"QUAD", "DATA2", "DATA13", "HT91",
                                                                "F84",  "DSK88", "GM79"};
// Words of "BOTTOM_FRICTION_INPUT" for fricinput 1..3.
inline constexpr std::array<std::string_view, 3> fricinputnames = {"DRAG_COEF", "MANNING_COEF", "ROUGHNESS_HEIGHT"};

// Kinds of friction input (fricinput)
inline constexpr int fricinput_dynamic = 0;
inline constexpr int fricinput_drag = 1;       // drag coefficient
inline constexpr int fricinput_manning = 2;    // Manning n
inline constexpr int fricinput_roughness = 3;  // roughness height
inline constexpr int fricinput_linear = 4;     // linear friction coefficient

struct fric_settings_t {
  int fricinput = fricinput_dynamic;  // fricinput_*
  bool fricconst = false;    // kinds 1-4: one value (fricvalue) instead of the dataset fricfile/fricpath
  float fricvalue = 0.0f;    // drag coefficient, Manning n (s/m^(1/3)), roughness height (m) or linear coef (m/s)
  float fricscale = 1.0f;    // factor on the friction input; no card sets it
  std::string fricfile;      // ORVID file of the friction dataset
  std::string fricpath;      // dataset path in fricfile
  bool wallfric = true;      // wall friction at faces of wet cells beside dry ones
  float wallfac = 1.0f;      // factor on rough for the wall friction coefficient
  std::string wallfric_card;  // the last card that asked for wall friction, where ("" without one)
  bool bedslopefric = false;  // bed-slope friction factor updated while morphology changes the bed
  bool bblstream = false;     // wave bottom-boundary-layer streaming stress
  int mwavcur = 1;            // wave-current mean-stress model 1..7 (wavcurnames)
  float wavfric = 0.65f;      // wave bottom friction coefficient of the QUAD model
  int iripple = 1;            // ripple predictor: 1 SOULSBY, 2 RAUDKIVI, 3 none, 4 SOULSBY_WHITEHOUSE
  int iwaveripple = 1;        // 1 VAN_RIJN, 2 SOULSBY_WHITEHOUSE (summary only)
  int icurripple = 1;         // 1 SOULSBY, 2 SOULSBY_WHITEHOUSE (summary only)
  int itransrough = 1;        // transport roughness: 1 Nielsen, 2 Wiberg
  float ripplescale = 1.0f;
  float megascale = 1.0f;
  float dunescale = 1.0f;
  float grainscale = 1.0f;
  float transscale = 1.0f;
  float rippletime = 50.0f * 3600.0f;  // s, adjustment time of the Soulsby-Whitehouse ripples
};

struct fric_def_t : fric_settings_t {
  // ---- Per-cell fields (ncellsD), allocated by fric_init
  array1<float> coefman{"fric_def.coefman"};          // Manning n, s/m^(1/3)
  array1<float> cfrict{"fric_def.cfrict"};            // bottom drag coefficient
  array1<float> rough{"fric_def.rough"};              // roughness length z0, m (1e-5 at allocation)
  array1<float> uelwc{"fric_def.uelwc"};              // effective near-bed speed, m/s
  array1<float> taubm{"fric_def.taubm"};              // mean bed shear stress, Pa
  array1<float> ustar{"fric_def.ustar"};              // friction velocity, m/s
  array1<float> cbfric{"fric_def.cbfric"};            // implicit bed-friction coefficient (implicit scheme)
  array1<float> bedslopefac{"fric_def.bedslopefac"};  // bed-slope friction factor (1 at allocation)

  // ---- Bed-form roughness heights and geometry (dynamic kind only), m
  array1<float> roughripple{"fric_def.roughripple"};
  array1<float> roughmega{"fric_def.roughmega"};
  array1<float> roughdune{"fric_def.roughdune"};
  array1<float> roughgrain{"fric_def.roughgrain"};
  array1<float> roughtrans{"fric_def.roughtrans"};
  array1<float> ripplehgt{"fric_def.ripplehgt"};
  array1<float> ripplelen{"fric_def.ripplelen"};
  array1<float> rippleold{"fric_def.rippleold"};
  array1<float> dunehgt{"fric_def.dunehgt"};
  array1<float> dunelen{"fric_def.dunelen"};
  array1<float> megahgt{"fric_def.megahgt"};
  array1<float> megalen{"fric_def.megalen"};

  // ---- Coefficient table of the wave-current model mwavcur (fric_lib::fric_wavcur_table; all zero for
  // models 1 and 2), handed to the mean-stress formulas of models 3 to 7.
  fric_lib::wavcur_table wavcur;
};

inline fric_def_t fric_def;

}  // namespace zefrin
