// Variables of components not built yet that the flow model sets or reads, held here until those
// components' own data blocks carry them (the roller's rol_def, the temperature model's heat_def, the
// sediment model's sed_def, the wave coupling's wave_flowgrid_def). Each holds only what the flow model
// needs, with the values of a run in which the component does nothing. The boundaries' all-strings list
// and wall faces live in their own block, and the meteorological block is the component's own; both are
// included here for the flow routines that read them.
#pragma once

#include "boundaries/bnd_def.h"
#include "meteorological/met_def.h"
#include "utilities/arrays.h"

namespace zefrin {

// Roller switch set by the flow cards (to become part of ROL_DEF).
struct rol_def_t {
  bool roller_mass_flux = false;
  bool calc_roller = false;  // roller model on
  float roller_eff_coef = 0.0f;   // share of the breaking dissipation that goes through the roller
  float roller_diss_coef = 0.0f;  // roller dissipation coefficient
  array1<float> Eroller{"rol_def.Eroller"};  // (ncellsD) roller energy; unallocated without the roller
};

inline rol_def_t rol_def;

// Initial water temperature copied from "WATER_TEMPERATURE" (to become part of HEAT_DEF), deg C.
struct heat_def_t {
  float heatic = 10.0f;
  bool calcheat = false;              // temperature transport on
  array1<float> heat{"heat_def.heat"};  // (ncellsD) water temperature, deg C
};

inline heat_def_t heat_def;

// Sediment settings and bed grain sizes that the friction reads (to become part of SED_DEF). Transport off:
// the friction set-up allocates d50 and d90 itself.
struct sed_def_t {
  bool sedtrans = false;       // sediment transport on
  bool singlesize = false;     // the sediment cards describe one grain size
  float d50input = 0.0f;       // that grain size, mm; 0 when no card gives it
  bool calcmorph = false;      // morphology changes the bed in this step
  float rhosed = 2650.0f;      // kg/m^3
  array1<float> d50{"sed_def.d50"};  // (ncellsD) m
  array1<float> d90{"sed_def.d90"};  // (ncellsD) m

  // Transport and bed fields the output writes. Per-class arrays are (ncellsD, nsed), bed arrays
  // (ncellsD, nlay) and (ncellsD, nsed, nlay); layer 1 is the mixing layer.
  bool wavesedtrans = false;
  int isedmodel = 0;  // 3: bed change by the Exner equation alone, no capacity
  int iadapttot = 0;
  int nlay = 1;
  bool out_d90 = false;                    // the sediment set-up asks for the 90th percentile
  array1<float> Ct{"sed_def.Ct"};          // total concentration, kg/m^3
  array1<float> Ctstar{"sed_def.Ctstar"};  // total capacity, kg/m^3
  array1<float> qtx{"sed_def.qtx"};        // total transport, kg/m/s
  array1<float> qty{"sed_def.qty"};
  array1<float> rs{"sed_def.rs"};      // suspended fraction
  array1<float> rsct{"sed_def.rsct"};  // normalised residual of the concentration equation
  array1<float> alphat{"sed_def.alphat"};
  array1<float> Lsus{"sed_def.Lsus"};
  array1<float> Ltot{"sed_def.Ltot"};
  array1<float> btk{"sed_def.btk"};  // class 1
  array1<float> bsk{"sed_def.bsk"};  // class 1
  array2<float> Ctk{"sed_def.Ctk"};
  array2<float> Ctkstar{"sed_def.Ctkstar"};
  array2<float> Qws{"sed_def.Qws"};  // wave-driven transport per class, m^2/s
  array2<float> db{"sed_def.db"};    // layer thickness, m
  array3<float> pbk{"sed_def.pbk"};  // class fractions of each layer
  int nsed = 0;                            // number of size classes
  array1<float> wsfall{"sed_def.wsfall"};  // (nsed) fall velocity, m/s
  array2<float> Crefk{"sed_def.Crefk"};    // (ncellsD, nsed) near-bed reference concentration
  array2<float> epsvk{"sed_def.epsvk"};    // (ncellsD, nsed) vertical mixing coefficient, m^2/s
};

inline sed_def_t sed_def;

// Wave fields on the flow grid (to become part of WAVE_FLOWGRID_DEF). Unallocated until the wave coupling
// exists: the flow model then runs without wave terms whatever the coupling mode says.
struct wave_flowgrid_def_t {
  array1<float> Whgt{"wave_flowgrid_def.Whgt"};            // wave height, m
  array1<float> Wper{"wave_flowgrid_def.Wper"};            // period, s
  array1<float> Wlen{"wave_flowgrid_def.Wlen"};            // wavelength, m
  array1<float> Worb{"wave_flowgrid_def.Worb"};            // bottom orbital velocity amplitude, m/s
  array1<float> Worbrep{"wave_flowgrid_def.Worbrep"};      // representative orbital velocity, m/s
  array1<float> waveangle{"wave_flowgrid_def.waveangle"};  // mean direction, radians in grid axes
  array1<float> wavediss{"wave_flowgrid_def.wavediss"};    // breaking dissipation, W/m^2
  array1<float> wavestrx{"wave_flowgrid_def.wavestrx"};    // wave forcing, x and y
  array1<float> wavestry{"wave_flowgrid_def.wavestry"};
  array1<float> wunitx{"wave_flowgrid_def.wunitx"};        // unit vector of the wave direction
  array1<float> wunity{"wave_flowgrid_def.wunity"};
  array1<float> wavebrk{"wave_flowgrid_def.wavebrk"};  // breaking index
};

inline wave_flowgrid_def_t wave_flowgrid_def;

// True when waves act on the flow (coupling modes 3 to 5) and their fields exist.
bool waves_on_flow_grid();

// Fields of the components not built yet that the output writes, with the values of a run in which they do
// nothing (switches off, arrays unallocated). Each component's own block will carry them.

// Salinity (SAL_DEF).
struct sal_def_t {
  bool calcsal = false;
  array1<float> sal{"sal_def.sal"};  // (ncellsD) ppt
};

inline sal_def_t sal_def;

}  // namespace zefrin
