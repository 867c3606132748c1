// FLOW_DEF: the implicit flow model's run-long data. The settings section holds the hydrodynamic and
// numerical settings that flow_default() resets and flow_cards() fills from the control file; flow_init()
// derives the dependent values from them once the whole file is read and allocates the flow state,
// which follows in its own section of flow_def_t.
//
// Logical settings are bool (the control file's ON/OFF switches).
#pragma once

#include <array>
#include <cmath>
#include <string>
#include <string_view>

#include "utilities/arrays.h"

namespace zefrin {

// Turbulence model names, indexed by mturb (0..5), as the summary prints them.
inline constexpr std::array<std::string_view, 6> turbmodelnames = {"CONSTANT",     "FALCONER",      "PARABOLIC",
                                                                   "SUBGRID-WU",   "MIXING-LENGTH", "SUBGRID"};

// Turbulence models (mturb)
inline constexpr int turb_constant = 0;
inline constexpr int turb_falconer = 1;
inline constexpr int turb_parabolic = 2;
inline constexpr int turb_subgrid_wu = 3;
inline constexpr int turb_mixing_length = 4;  // needs the distance to the nearest dry cell
inline constexpr int turb_subgrid = 5;

// Solution schemes (isolscheme)
inline constexpr int solscheme_implicit = 0;
inline constexpr int solscheme_explicit = 1;
inline constexpr int solscheme_semi = 2;  // semi-implicit

// Time levels of the temporal scheme (ntsch)
inline constexpr int tsch_two_level = 1;
inline constexpr int tsch_three_level = 2;

// Sources of the water density (irhow)
inline constexpr int rho_card = 0;  // given by card
inline constexpr int rho_ekart = 1;
inline constexpr int rho_unesco = 2;
inline constexpr int rho_fofonoff = 3;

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
  int irhow = rho_unesco;                 // rho_*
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
  int mturb = turb_subgrid;               // turb_*, index into turbmodelnames
  float visconst = 1.0e-6f;               // m^2/s
  float visbot = 0.0667f;
  float vishor = 0.2f;
  float viswave = 0.5f;
  float visbrk = 0.1f;
  float vismax = 20.0f;                   // m^2/s
  bool crossdiff = false;                 // stored only
  bool waveflux = false;                  // wave mass flux (Stokes transport velocities)

  // ---- Schemes, solver control and convergence
  int isolscheme = solscheme_implicit;    // solscheme_*
  int iadvsch = 4;                        // index into advschemenames
  float wtsch = -1.0f;                    // three-level weighting; -1 until a card sets it
  int ntsch = tsch_two_level;             // time levels, tsch_*; set by flow_init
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
  // Where VELOCITY_MAX and WSE_MAX were read ("WSE_MAX, line 12 of case.zfcards"; "" without the card): the
  // limits act in debug mode only, and set-up says so when they cannot act.
  std::string velmax_card, pmax_card;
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
  // Flow state: allocated by flow_init (flow_alloc) for the chosen solution scheme and options. Per-cell
  // arrays are (ncellsD), per-face arrays (nmaxfaces, ncellsD); all zero at allocation unless noted.
  // ====================================================================================================

  // ---- Every solution scheme
  array1<int> iwet{"flow_def.iwet"};          // wet/dry flag: 1 wet, 0 dry; all 1 at allocation
  array1<int> iwet1{"flow_def.iwet1"};        // iwet of the previous time step; all 1 at allocation
  array1<int> iwetedge{"flow_def.iwetedge"};  // 1 for a wet cell with at least two dry neighbours
  array2<float> flux{"flow_def.flux"};        // volume flux per face, m^3/s, positive out of the cell
  array2<float> flux1{"flow_def.flux1"};      // flux of the previous time step
  array1<float> p{"flow_def.p"};              // water pressure, grav x water level, m^2/s^2
  array1<float> p1{"flow_def.p1"};
  array1<float> dpx{"flow_def.dpx"};
  array1<float> dpy{"flow_def.dpy"};
  array1<float> eta{"flow_def.eta"};          // water surface elevation, m
  array1<float> uv{"flow_def.uv"};            // current speed, m/s
  array1<float> h{"flow_def.h"};              // total water depth, m
  array1<float> h1{"flow_def.h1"};
  array2<float> hk{"flow_def.hk"};            // total water depth at the faces, m
  array1<float> u{"flow_def.u"};              // depth-averaged velocity, m/s
  array1<float> v{"flow_def.v"};
  array1<float> u1{"flow_def.u1"};
  array1<float> v1{"flow_def.v1"};
  array1<float> dux{"flow_def.dux"};
  array1<float> duy{"flow_def.duy"};
  array1<float> dvx{"flow_def.dvx"};
  array1<float> dvy{"flow_def.dvy"};
  // Shared linear system of every implicit equation: explicit sources su (and sv), implicit source sp;
  // the neighbour coefficients acoef belong to the implicit and semi-implicit schemes (below).
  array1<float> su{"flow_def.su"};
  array1<float> sv{"flow_def.sv"};
  array1<float> sp{"flow_def.sp"};
  array1<float> vis{"flow_def.vis"};          // horizontal eddy viscosity, m^2/s
  array2<float> visk1{"flow_def.visk1"};      // visk at the end of the previous time step
  array2<float> visk{"flow_def.visk"};        // eddy viscosity at the faces, m^2/s
  array1<float> us{"flow_def.us"};            // wave mass-flux (Stokes) velocity, m/s
  array1<float> vs{"flow_def.vs"};

  // ---- Implicit scheme (acoef, spu and spv also for the semi-implicit one)
  array2<float> acoef{"flow_def.acoef"};      // neighbour coefficients of the linear system
  array1<float> spu{"flow_def.spu"};
  array1<float> spv{"flow_def.spv"};
  // Work of the pressure correction's skewness sources (nmaxfaces, ncellsD), made at the first outer
  // iteration that needs it and kept, so the iterations allocate nothing; only with joints or mesh cells.
  array2<float> skewsrc{"flow_def.skewsrc"};
  // The wet cells beside a dry or ghost cell, marked for the eddy viscosity's edge pass, then listed in
  // increasing order (visedgecells(1..nvisedge)) with the cells of iwetedge (wetedgecells(1..nwetedge)), so
  // that the serial passes over them visit no other cell. Found at the first outer iteration of an attempt
  // and kept; the lists only grow, so the later iterations allocate nothing.
  array1<char> visedge{"flow_def.visedge"};
  array1<int> visedgecells{"flow_def.visedgecells"};
  array1<int> wetedgecells{"flow_def.wetedgecells"};
  int nvisedge = 0;
  // The wet cells with a face toward a dry cell, for the side-wall friction of one attempt at a step
  // (wallcells(1..nwallcells)); kept so that later steps seldom allocate.
  array1<int> wallcells{"flow_def.wallcells"};
  int nwallcells = 0;
  int nwetedge = 0;
  array1<float> su0u{"flow_def.su0u"};        // iteration-independent (time-derivative) sources
  array1<float> su0v{"flow_def.su0v"};
  array1<float> su0p{"flow_def.su0p"};
  array1<float> sp0uv{"flow_def.sp0uv"};
  array1<float> sp0p{"flow_def.sp0p"};
  array1<float> pp{"flow_def.pp"};            // pressure correction, m^2/s^2
  array1<float> dppx{"flow_def.dppx"};
  array1<float> dppy{"flow_def.dppy"};
  array1<float> dsumap{"flow_def.dsumap"};    // pressure-velocity coupling coefficient and its gradient
  array1<float> dcoef{"flow_def.dcoef"};
  array1<float> ddcoefx{"flow_def.ddcoefx"};
  array1<float> ddcoefy{"flow_def.ddcoefy"};
  array1<float> uhat{"flow_def.uhat"};        // pseudo-velocities and their gradients
  array1<float> duhatx{"flow_def.duhatx"};
  array1<float> duhaty{"flow_def.duhaty"};
  array1<float> vhat{"flow_def.vhat"};
  array1<float> dvhatx{"flow_def.dvhatx"};
  array1<float> dvhaty{"flow_def.dvhaty"};
  array1<float> rsp{"flow_def.rsp"};          // normalised residuals per cell
  array1<float> rsu{"flow_def.rsu"};
  array1<float> rsv{"flow_def.rsv"};
  array1<float> u2{"flow_def.u2"};            // two time steps back: three-level scheme (ntsch = 2) only
  array1<float> v2{"flow_def.v2"};
  array1<float> p2{"flow_def.p2"};
  array1<float> h2{"flow_def.h2"};
  // The water each cell holds, as grav x the level of that water (m^2/s^2): the previous levels of the
  // continuity. A wet cell holds its pressure p at the end of a step. A dry cell is outside the continuity:
  // it keeps what it held when it dried (nothing for a cell dry at the start), gains the rain that falls
  // on it, and with the three-level scheme lets the last change of its water settle as its own continuity
  // without fluxes does. Its p, meanwhile, follows the surface of its wet neighbours and only decides when
  // it wets again. phold is the level of the step's start, phold1 (three-level scheme only) one step
  // before; both change only at the end of an accepted step (flow_hold_levels), so a repeated step finds
  // them as they were.
  array1<float> phold{"flow_def.phold"};
  array1<float> phold1{"flow_def.phold1"};

  // ---- Explicit and semi-implicit schemes
  array1<float> detax{"flow_def.detax"};      // water-level gradient
  array1<float> detay{"flow_def.detay"};

  // ---- Options
  array1<float> h0bal{"flow_def.h0bal"};      // start depth of the water balance (watbal)
  array1<float> diswall{"flow_def.diswall"};  // distance to the nearest dry cell, m (mturb = 4); 1e8 at allocation
  array1<float> fcor{"flow_def.fcor"};        // Coriolis parameter, 1/s
  array1<float> lats{"flow_def.lats"};        // cell latitudes, degrees; only while flow_init runs

  int iter = 0;               // outer iteration of the current flow step

  // ---- Convergence test of the outer iterations (check_conv)
  float prnorm = 0.0f;        // pressure-correction residual over its reference norm
  float uvnorm = 0.0f;        // larger momentum residual over its reference norm
  float prdrop = 0.0f;        // drops of the residuals since the last stagnation test
  float uvdrop = 0.0f;

  // ---- Extremes of the step over the wet active cells (flow_step_stat), with their cells
  float pmaxstep = 0.0f;      // signed p of largest magnitude, m^2/s^2
  float umaxstep = 0.0f;      // signed u, v of largest magnitude, m/s
  float vmaxstep = 0.0f;
  float crmaxstep = 0.0f;     // largest Courant number
  int ipmaxstep = 1;
  int iumaxstep = 1;
  int ivmaxstep = 1;
  int icrmaxstep = 1;

  // ---- Derived constants
  float betacor = 0.0f;       // beta-plane gradient of the Coriolis parameter, 1/(m s)
  float vishorarea = 0.0f;    // vishor^2 x mean cell area, for the eddy viscosity
  float vishorarea2 = 0.0f;   // vishorarea^2
  // Time-derivative weights of the new, previous and second previous levels; the three-level values are
  // set by flow_init when the scheme is chosen, these are the two-level ones.
  float ctsch = 1.0f;
  float ctsch1 = 1.0f;
  float ctsch2 = 0.0f;

  // ---- Water-volume balance totals, m^3 (zeroed when the balance arrays are allocated, except
  // volstormax, the largest |volstor| of the run)
  float volstor = 0.0f;
  float volflux = 0.0f;
  float volbnd = 0.0f;
  float volprecip = 0.0f;
  float volevap = 0.0f;
  float volstormax = 0.0f;
};

inline flow_def_t flow_def;

}  // namespace zefrin
