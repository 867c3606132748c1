// FLOW_DEF: the implicit flow model's run-long data. The settings section holds the hydrodynamic and
// numerical settings that flow_default() resets and flow_cards() fills from the control file; flow_init()
// derives the dependent values from them once the whole file is read. The flow state arrays follow in
// their own section of flow_def_t.
//
// Logical settings are bool (the control file's ON/OFF switches).
#pragma once

#include <array>
#include <cmath>
#include <string_view>

#include "utilities/arrays.h"

namespace zefrin {

// Advection scheme names, indexed by iadvsch (0..18); "ADVECTION_SCHEME" matches its word against them.
inline constexpr std::array<std::string_view, 19> advschemenames = {
    "NONE",  "UPWIND", "HYBRID", "POWERLAW", "EXPONENTIAL", "HLPA",  "GAMMA",  "CUBISTA",    "ALVSMART", "HOAB",
    "MINMOD", "MUSCL", "CHARM",  "HCUS",     "HQUICK",      "OSPRE", "KOREN", "VAN_ALBADA", "SMART"};

// Turbulence model names, indexed by mturb (0..5), as the summary prints them.
inline constexpr std::array<std::string_view, 6> turbmodelnames = {"CONSTANT",     "FALCONER",      "PARABOLIC",
                                                                   "SUBGRID-WU",   "MIXING-LENGTH", "SUBGRID"};

// Riemann solver names of the explicit scheme, indexed by iriemann - 1 (iriemann 1..3).
inline constexpr std::array<std::string_view, 3> riemannnames = {"ROE", "HLL", "HLLC"};

// ======================================================================================================
// Settings: every member's initialiser is its default, so flow_default() is a plain reset of this part.
// ======================================================================================================
struct flow_settings_t {
  // ---- Water and gravity
  float grav = 9.81f;                     // m/s^2
  float gravinv = 1.0f / 9.81f;           // recomputed by flow_init
  float sqrtgrav = std::sqrt(9.81f);      // recomputed by flow_init
  float rhow = 1025.0f;                   // kg/m^3
  int irhow = 2;                          // density: 0 by card, 1 Ekart, 2 UNESCO, 3 Fofonoff
  float wtemp = 15.0f;                    // deg C
  float wsal = 35.0f;                     // ppt
  float viskin = 1.1812e-6f;              // m^2/s
  int iviskin = 2;                        // viscosity: 0 by card, 1 from temperature, 2 dynamic/density

  // ---- Wetting and drying
  float hdry = 0.05f;                     // m
  float hmin = 0.05f;                     // m; flow_init replaces it by hdry
  float hdryone = 5.0f * 0.05f;           // m; one-cell channel rule
  float hdrytwo = 2.0f * 0.05f;           // m; two-cell channel rule
  bool ponding = false;
  bool narrowchan = false;                // one-cell-wide channels allowed

  // ---- Coriolis, turbulence and wave terms
  int icoriolis = 1;                      // 1 f-plane, 2 beta-plane
  float fcor0 = 0.0f;                     // 1/s; set by flow_init
  int mturb = 5;                          // index into turbmodelnames
  float visconst = 1.0e-6f;               // m^2/s
  float visbot = 0.0667f;
  float vishor = 0.2f;
  float viswave = 0.5f;
  float visbrk = 0.1f;
  float vismax = 20.0f;                   // m^2/s
  bool crossdiff = false;                 // stored only
  bool waveflux = false;                  // wave mass flux (Stokes transport velocities)

  // ---- Schemes, solver control and convergence
  int isolscheme = 0;                     // 0 implicit, 1 explicit, 2 semi-implicit
  int iadvsch = 4;                        // index into advschemenames
  float wtsch = -1.0f;                    // three-level weighting; -1 until a card sets it
  int ntsch = 1;                          // time levels; set by flow_init
  bool predcor = false;                   // read by the output set-up only
  bool skewcor = true;
  bool adaptdt = true;                    // adaptive time step
  int isolver = 4;                        // matrix solver 0..8 (index into solv_def.solvname)
  int maxit = 0;                          // outer iterations per step; 0: flow_init sets one
  int maxit0 = 0;                         // maxit as the card gave it; 0 = not given
  int nprint = 10;                        // outer iterations between residual lines
  float ppfac = 0.2f;
  float wsor = 1.8f;                      // SOR constant
  float prmax = 1.0e-3f;
  float prtarget = 1.0e-4f;
  float prmin = 1.0e-8f;
  float uvmax = 0.01f;
  float uvtarget = 1.0e-3f;
  float uvmin = 1.0e-7f;
  float prnormmax = 0.5f;
  float uvnormmax = 1.0f;
  float velmax = 10.0f;                   // m/s
  float pmax = 20.0f * 9.81f;             // m^2/s^2: grav times the water-level limit
  int iexporder = 1;                      // explicit scheme order, 1 or 2
  int iriemann = 2;                       // explicit scheme Riemann solver: 1 ROE, 2 HLL, 3 HLLC
  int nthreads = 1;
  int nprocs = 0;                         // processor count found when the thread card was read
  int iflow1d = 0;                        // stored only
  bool volcorr = false;                   // stored only
  bool watbal = false;                    // water-volume balance
};

struct flow_def_t : flow_settings_t {
  // ====================================================================================================
  // Flow state (allocated by flow_init)
  // ====================================================================================================

  // Shared linear system of every implicit equation: neighbour coefficient per face (nmaxfaces, ncellsD),
  // explicit and implicit source per cell (ncellsD).
  array2<float> acoef{"flow_def.acoef"};
  array1<float> su{"flow_def.su"};
  array1<float> sp{"flow_def.sp"};

  array1<int> iwet{"flow_def.iwet"};     // wet/dry flag per cell: 1 wet, 0 dry (ncellsD)
  array2<float> flux{"flow_def.flux"};   // volume flux per face, m^3/s, positive out of the cell (nmaxfaces, ncellsD)
};

inline flow_def_t flow_def;

}  // namespace zefrin
