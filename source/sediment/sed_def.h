// SED_DEF: the sediment component's run-long state. The settings with their defaults (sed_default() assigns
// them before the cards), the size-class and bed-layer input records the cards fill, the fixed word and
// percentile tables, the scalars the sediment initialisation derives, and the per-class, per-cell and
// per-layer arrays (unallocated until the initialisation; with transport off only the friction set-up
// allocates d50 and d90). Cells are 1..ncellsD, classes 1..nsed, layers 1..nlay (layer 1 the mixing layer
// at the surface). Grain diameters are in mm on cards and in m once the initialisation has run.
//
// Names. The card descriptions call several settings by other names; the names here hold:
//   Ctstarmax -> Ctmax, iprofile -> iconcprof, constmix -> lsedmix, epsconst -> sedmixconst,
//   bldisp -> bedloaddisp, defgrain -> d50grain, mixconst -> mixlayconst, nlayspec -> nlaythk,
//   shieldscrk -> thetacr, taucrk -> taucr, awatanabeg -> awatrhog, pctval -> percentiles,
//   Ttotconst -> Ttot, Ltoteros -> Lerostot, Ltotdepo -> Ldepotot, Ltotfile/Ltotpath -> adaptfile/adaptpath,
//   Tsusconst -> Tsus, Lsuseros -> Lerossus, Lsusdepo -> Ldeposus,
//   Tbedconst -> Tbed, Lbederos -> Lerosbed, Lbeddepo -> Ldepobed,
//   nitaval -> avalmaxiter, relaxaval -> avalrelax, slpcoefbed -> bslbedcoef, slpcoefsus -> bslsuscoef,
//   hardbotfile/hardbotpath -> hardfile/hardpath,
//   scaleonshore, scaleoffshore, scaleroller, scaleundertow, scaleasym -> fonshore, foffshore, froller,
//   fundertow, fasym,
//   nfluxstr/fluxstrfile/fluxstrpath -> nsedstr/sedbndfile/sedbndpath,
//   nsrcstr/srcstrfile/srcstrpath -> nsedsrc/sedsrcfile/sedsrcpath, qtinflow -> qsedin.
#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <initializer_list>
#include <string>

#include "utilities/arrays.h"

namespace zefrin {

inline constexpr int npercentiles = 13;
inline constexpr int ncohpar = 19;
inline constexpr int nconspar = 10;

// Option codes of the settings below; codes given by a word are its position in the word table.
// Transport model (isedmodel)
inline constexpr int sedmodel_net = 1;    // net total-load transport with adaptation
inline constexpr int sedmodel_ad = 2;     // advection-diffusion, refused by the implicit model
inline constexpr int sedmodel_exner = 3;  // equilibrium transport into the Exner equation
// Transport capacity formula (icapac)
inline constexpr int capac_lundkamo = 1;
inline constexpr int capac_vanrijn = 2;
inline constexpr int capac_watanabe = 3;
inline constexpr int capac_soulsby = 4;
inline constexpr int capac_wu = 5;
// Total-load correction factor (ibt)
inline constexpr int btk_constant = 0;     // btkconst
inline constexpr int btk_exponential = 1;  // log velocity and exponential concentration profile
inline constexpr int btk_rouse = 2;        // log velocity and Rouse profile
// Concentration profile (iconcprof)
inline constexpr int concprof_exponential = 1;
inline constexpr int concprof_rouse = 2;
inline constexpr int concprof_lundkamo = 3;
inline constexpr int concprof_vanrijn = 4;
// Total-load adaptation (iadapttot)
inline constexpr int adapttot_length = 1;     // constant length Ltotconst
inline constexpr int adapttot_time = 2;       // constant time Ttot
inline constexpr int adapttot_spatial = 3;    // length dataset
inline constexpr int adapttot_erosdepo = 4;   // erosion and deposition lengths
inline constexpr int adapttot_maxbedsus = 5;  // larger of the bed-load and suspended-load lengths
inline constexpr int adapttot_avgbedsus = 6;  // their mean weighted by the suspended fraction
// Suspended-load adaptation (iadaptsus)
inline constexpr int adaptsus_length = 1;
inline constexpr int adaptsus_time = 2;
inline constexpr int adaptsus_alpha = 3;
inline constexpr int adaptsus_erosdepo = 4;
inline constexpr int adaptsus_armanini = 5;  // Armanini and Di Silvio coefficient
inline constexpr int adaptsus_lin = 6;       // Lin coefficient
inline constexpr int adaptsus_gallappatti = 7;
inline constexpr int adaptsus_xbeach = 8;
// Bed-load adaptation (iadaptbed)
inline constexpr int adaptbed_length = 1;
inline constexpr int adaptbed_time = 2;
inline constexpr int adaptbed_spatial = 3;
inline constexpr int adaptbed_erosdepo = 4;
inline constexpr int adaptbed_depth = 5;  // fdepthbed times the depth
// Hiding and exposure formula (ihidexpform); no card selects 4 or 5
inline constexpr int hidexpform_unset = -1;  // chosen by the initialisation
inline constexpr int hidexpform_none = 0;
inline constexpr int hidexpform_egiazaroff = 1;
inline constexpr int hidexpform_parker = 2;
inline constexpr int hidexpform_wu = 3;
inline constexpr int hidexpform_ashida = 4;
inline constexpr int hidexpform_hayashi = 5;
// Bed-slope correction (ibedslope)
inline constexpr int bedslope_none = -1;
inline constexpr int bedslope_dey = 1;      // before the capacity
inline constexpr int bedslope_bailard = 2;  // after the capacity
inline constexpr int bedslope_wu = 3;
// Inflow boundary (isedinflowbc)
inline constexpr int inflow_capacity = 1;  // capacity concentration times bcloadfac
inline constexpr int inflow_rate = 2;      // specified rate qsedin
// A size class's diameter input (idiaminp), fall velocity (ifallvel) and incipient motion (icrit); 0 not given
inline constexpr int diam_none = 0;
inline constexpr int diam_characteristic = 1;
inline constexpr int diam_limits = 2;
inline constexpr int fall_none = 0;
inline constexpr int fall_value = 1;
inline constexpr int fall_soulsby = 2;
inline constexpr int fall_wu = 3;  // Wu and Wang
inline constexpr int crit_none = 0;
inline constexpr int crit_shields = 1;
inline constexpr int crit_stress = 2;
inline constexpr int crit_soulsby = 3;
inline constexpr int crit_wu = 4;
// A bed layer's thickness input (ithickinp) and composition input (icompinp, position in compinpnames)
inline constexpr int thick_none = 0;
inline constexpr int thick_constant = 1;
inline constexpr int thick_layer = 2;  // the LAYER_THICKNESS list
inline constexpr int thick_dataset = 3;
inline constexpr int comp_none = 0;
inline constexpr int comp_d50_sigma = 1;
inline constexpr int comp_d16_d50_d84 = 2;
inline constexpr int comp_d35_d50_d90 = 3;
inline constexpr int comp_fractions = 4;
inline constexpr int comp_fractions_dataset = 5;
inline constexpr int comp_percentiles = 6;
// Sediment strings (sedtype)
inline constexpr int sedstr_total = 1;         // boundary string, one total rate
inline constexpr int sedstr_perclass = 2;      // boundary string, one rate per class
inline constexpr int sedstr_src_total = 3;     // source string, one total rate
inline constexpr int sedstr_src_perclass = 4;  // source string, one rate per class

// Whether p[0 .. n-1] all hold the bits of p[0] (n at least 1): a per-cell input that does, a pass may read
// once.
inline bool cells_alike(const float* p, int n) {
  for (int i = 1; i < n; ++i)
    if (std::bit_cast<std::uint32_t>(p[i]) != std::bit_cast<std::uint32_t>(p[0])) return false;
  return true;
}
// The same of a(1 .. n).
inline bool cells_alike(const array1<float>& a, int n) {
  (void)a(n);
  return cells_alike(&a(1), n);
}

// One size class as the cards give it (diameters in mm).
struct sedclass_type {
  std::string name;          // up to 100 characters, for the summary
  int idiaminp = diam_none;  // diam_*
  float diameter = -1.0f;    // mm; negative: not given
  float diamlow = -1.0f;     // mm
  float diamup = -1.0f;      // mm
  int ifallvel = fall_none;  // fall_*
  float fallvel = -1.0f;     // m/s
  int icrit = crit_none;     // crit_*
  float shieldscrit = -1.0f;
  float taucrit = -1.0f;     // Pa
  float corey = 0.7f;        // Corey shape factor
  int block_line = 0;        // the line of its block's opening card, for the set-up's messages (0: no block)
};

// The dataset of one percentile diameter of a bed layer (mm), slot k holding D(percentiles(k)).
struct sed_pctds_type {
  std::string file;
  std::string path;
  array1<float> val{"bedlay.pctds.val"};  // (ncellsD) once the initialisation has read it
  bool given = false;
};

// One bed layer as the cards give it.
struct bedlayer_type {
  int ithickinp = thick_none;  // thick_*
  float thick = -999.0f;     // m
  std::string thickfile;
  std::string thickpath;
  bool specified = false;    // described by a block or by a global composition card
  int block_line = 0;        // the line of its block's opening card, for the set-up's messages (0: no block)
  int icompinp = comp_none;  // comp_*, the position in compinpnames
  array1<float> frac{"bedlay.frac"};  // (nsed) class fractions; unallocated until a card gives them
  float sigma = -999.0f;     // geometric standard deviation
  array1<sed_pctds_type> pctds = pctds_slots();  // (13), slot k for percentiles(k)
  std::string fracfile;
  std::string fracpath;

  static array1<sed_pctds_type> pctds_slots() {
    array1<sed_pctds_type> t{"bedlay.pctds"};
    t.allocate(npercentiles);
    return t;
  }
};

// One entry of the sediment budget (m^3 of solid sediment, perror in percent).
struct sedbal_type {
  float storage = 0.0f;
  float bedvol = 0.0f;
  float erosion = 0.0f;
  float deposition = 0.0f;
  float balance = 0.0f;
  float efflux = 0.0f;
  float gross = 0.0f;
  float perror = 0.0f;
};

// One sediment string: an open-boundary cell string with a specified inflow series (sedtype 1 total rate,
// 2 one rate per class), or a source string (3 total, 4 per class) that is read and checked only.
struct sed_bnd_type {
  int id = 0;
  int ncells = 0;
  array1<int> cells{"sedstr.cells"};    // (ncells) active cells
  array1<int> faces{"sedstr.faces"};    // (ncells) local face of each cell on the open boundary
  int ntimes = 0;
  int itime = 1;                        // current interval of the series, only grows
  int sedtype = 0;                      // sedstr_*
  array1<float> times{"sedstr.times"};  // (ntimes) hours from the start, ascending
  array2<float> values{"sedstr.values"};  // (ntimes, nsed) kg/s; column 1 the total for sedtype 1 and 3
  std::string path;                     // group path, for messages
};

namespace sed_def_detail {

inline array1<std::string> words(const char* label, int lb, std::initializer_list<const char*> v) {
  return array1_of<std::string, const char*>(label, lb, v);
}

// iper(p) is the slot of percentile p (1..99), 0 for a percentile without one.
inline array1<int> iper_table(const array1<int>& percentiles) {
  array1<int> t{"sed_def.iper"};
  t.allocate(99);
  for (int k = 1; k <= npercentiles; ++k) t(percentiles(k)) = k;
  return t;
}

inline array1<bool> perout_table() {
  array1<bool> t{"sed_def.perout"};
  t.allocate(npercentiles);
  return t;
}

}  // namespace sed_def_detail

struct sed_def_t {
  // ---- Fixed tables: option words by code, and the percentiles that have a dataset slot.
  array1<std::string> sedmodelnames =
      sed_def_detail::words("sed_def.sedmodelnames", 1, {"NET", "A-D", "EXNER", "WATANABE", "LUND_KAMO"});
  array1<std::string> capacnames =
      sed_def_detail::words("sed_def.capacnames", 1, {"LUND-KAMO", "VAN_RIJN", "WATANABE", "SOULSBY", "WU"});
  array1<std::string> profnames =
      sed_def_detail::words("sed_def.profnames", 1, {"EXPONENTIAL", "ROUSE", "LUND-KAMO", "VAN_RIJN"});
  array1<std::string> compinpnames = sed_def_detail::words(
      "sed_def.compinpnames", 0,
      {"NONE", "D50_SIGMA", "D16_D50_D84", "D35_D50_D90", "SIZE_CLASS_FRACTIONS", "FRACTIONS_DATASET", "PERCENTILES"});
  array1<std::string> thickinpnames =
      sed_def_detail::words("sed_def.thickinpnames", 0, {"NONE", "CONSTANT", "LAYER_THICKNESS", "LAYER_DATASET"});
  array1<std::string> adapttotnames = sed_def_detail::words(
      "sed_def.adapttotnames", 1,
      {"CONSTANT_LENGTH", "CONSTANT_TIME", "SPATIAL_LENGTH", "CONSTANT_EROS_DEPO_LENGTH", "MAX_BED_SUSP_LENGTH",
       "WGHT_AVG_BED_SUSP_LENGTH"});
  array1<std::string> adaptsusnames = sed_def_detail::words(
      "sed_def.adaptsusnames", 1,
      {"CONSTANT_LENGTH", "CONSTANT_TIME", "CONSTANT_ALPHA", "CONSTANT_EROS_DEPO_LENGTH", "ARMANINI_DISILVIO",
       "LIN", "GALLAPPATTI", "XBEACH"});
  array1<std::string> adaptbednames = sed_def_detail::words(
      "sed_def.adaptbednames", 1,
      {"CONSTANT_LENGTH", "CONSTANT_TIME", "SPATIAL_LENGTH", "CONSTANT_EROS_DEPO_LENGTH", "DEPTH_DEPENDANT"});
  array1<std::string> hidexpnames = sed_def_detail::words(
      "sed_def.hidexpnames", 0, {"NONE", "EGIAZAROFF", "PARKER", "WU", "ASHIDA_MICHIUE", "HAYASHI"});
  array1<std::string> bedslopenames =
      sed_def_detail::words("sed_def.bedslopenames", 0, {"NONE", "DEY", "BAILARD", "WU"});
  array1<int> percentiles =
      array1_of<int>("sed_def.percentiles", 1, {5, 10, 16, 20, 30, 35, 40, 50, 65, 75, 84, 90, 95});
  array1<int> iper = sed_def_detail::iper_table(percentiles);
  // perout(k): the bed-surface diameter D(percentiles(k)) is written as output (D50 always is).
  array1<bool> perout = sed_def_detail::perout_table();
  int nperdset = 0;  // percentile datasets of the bed layer whose composition is being determined

  // ---- General switches and iteration control
  bool sedtrans = false;     // sediment transport on
  int isedmodel = sedmodel_net;  // sedmodel_* (A-D refused)
  int icapac = capac_lundkamo;   // capac_*
  bool sedcoupling = true;
  int maxitsed = -1;         // -1: chosen by the initialisation
  int maxitbed = 10;
  std::string itercard;      // the card that gave the solver's sweeps of the sediment equation, if any
  float tolconc = 1.0e-8f;
  float tolcomp = 1.0e-8f;
  bool sedbalance = false;
  bool calcmorph = false;    // the card value until the step sets it: morphology applied in this step
  float tStartMorph = 0.0f;  // hours
  bool calcbedcomp = true;
  float tStartBedComp = 0.0f;  // hours
  float dzbmax = 0.5f;       // m
  float Ctmax = 200.0f;      // kg/m^3
  int iwsadapt = 1;
  // The outer iterations of the current step: number, largest class residual (and its value at the
  // previous tested iteration), composition residual.
  int itsed = 0;
  float rnormsed = 0.0f;
  float rnormsed0 = 0.0f;
  float rnormcomp = 0.0f;

  // ---- Sediment properties and grain size
  float rhosed = 2650.0f;    // kg/m^3
  float poro = 0.4f;
  float corey = 0.7f;
  int nsed = 0;
  bool singlesize = true;
  bool vard50 = false;
  bool constgrain = false;
  bool transgrain = false;
  bool d50grain = false;     // the single grain size is the mean of the D50 dataset
  float grainsize = 0.0f;    // mm, the single grain-size cards' value; 0 until one gives it

  // ---- Transport formulas, profiles and mixing
  int ibt = btk_exponential;             // btk_*
  int iconcprof = concprof_exponential;  // concprof_*
  float btkconst = 0.3f;
  float schmidt = 1.0f;
  bool lsedmix = false;      // a constant mixing coefficient sedmixconst was given
  float sedmixconst = 0.0f;  // m^2/s
  float bedloaddisp = 0.0f;
  float awatanabe = 0.5f;
  float scalesus = 1.0f;
  float scalebed = 1.0f;
  float scalemorph = 1.0f;
  bool wavesedtrans = false;
  float fonshore = 1.0f;
  float foffshore = 1.0f;
  float froller = 1.0f;
  float fasym = 1.0f;
  float fundertow = 1.0f;

  // ---- Adaptation (lengths m, times s)
  int iadapttot = adapttot_length;  // adapttot_*
  int iadaptsus = adaptsus_length;  // adaptsus_*
  int iadaptbed = adaptbed_length;  // adaptbed_*
  float Ltotconst = 10.0f;
  float Ldepotot = 5.0f;
  float Lerostot = 10.0f;
  float Ttot = 2.0f;
  float Lsusconst = 10.0f;
  float Ldeposus = 5.0f;
  float Lerossus = 10.0f;
  float Tsus = 2.0f;
  float alphasus = 2.0f;
  float Lbedconst = 10.0f;
  float Ldepobed = 5.0f;
  float Lerosbed = 10.0f;
  float Tbed = 2.0f;
  float fdepthbed = 10.0f;
  std::string adaptfile;     // total-load adaptation-length dataset
  std::string adaptpath;

  // ---- Hiding and exposure, bed slope
  int ihidexpform = hidexpform_unset;  // hidexpform_*
  float hidexpcoef = -1.0f;  // negative: chosen by the initialisation
  float hidexpmin = 0.01f;
  float hidexpmax = 100.0f;
  int ibedslope = bedslope_none;  // bedslope_*
  bool bedslope = true;
  float dcoeff = 0.1f;
  float bslbedcoef = 1.6f;
  float bslsuscoef = 0.02f;

  // ---- Bed layers, avalanching, hard bottom, boundaries, dry cells
  int nlay = 0;
  int nlaythk = 0;           // layers specified by the thickness list, "BED_LAYERS_NUMBER" and the blocks
  float dbmax = 0.5f;        // m
  float dbmin = 0.05f;
  float dmconst = 0.01f;
  float dmmin = 0.0001f;
  bool mixlayconst = false;
  bool aval = false;
  float a_repose = 32.0f;    // degrees; the initialisation turns it into its tangent
  int avalmaxiter = 200;
  float avalrelax = 0.1f;
  bool hardbottom = false;
  int nhardbot = 0;
  std::string hardfile;
  std::string hardpath;
  std::string hardwhere;  // "Card HARDBOTTOM_DATASET, line N of FILE"
  int isedinflowbc = inflow_capacity;  // inflow_*
  float bcloadfac = 1.0f;
  float bcloadfac_given = 1.0f;  // the loading factor of the cards, which "CAPACITY" keeps or gives back
  int inflowbc_word = 0;         // the last of "CAPACITY" (1) and "CLEAR_WATER" (2) given
  bool inflowbc_warned = false;  // the warning that both were given is written
  float qsedin = 0.0f;       // kg/s, as read
  int nsedstr = 0;           // flux cellstrings
  int nsedsrc = 0;           // source cellstrings
  int nsedtot = 0;
  std::string sedbndfile;
  std::string sedsrcfile;
  array1<std::string> sedbndpath{"sed_def.sedbndpath"};  // (nsedstr) in card order
  array1<std::string> sedsrcpath{"sed_def.sedsrcpath"};  // (nsedsrc)
  array1<sed_bnd_type> sedstr{"sed_def.sedstr"};  // (nsedtot): boundary strings, then source strings
  array2<float> qsedbnd{"sed_def.qsedbnd"};         // (nsedtot, nsed) inflow rate of the step, kg/s
  // (ncellsD) 1 at the ghost of a wet inflow face of a sediment string in this step: the face takes in the
  // concentration of its share of the series (Ctkstar of the ghost) by its discharge alone.
  array1<int> ghostrate{"sed_def.ghostrate"};
  float drydzbfrac = 0.5f;
  float dryslopemin = 0.2f;
  float dryslopemax = 0.5f;

  // ---- Cohesive sediment and consolidation: stored as the cards give them, read by nothing else.
  bool cohesive = false;
  std::array<float, ncohpar> cohpar{};
  bool consolid = false;
  std::array<float, nconspar> conspar{};
  int consint = 0;
  array1<float> conslay{"sed_def.conslay"};  // (nlay at the card)

  // ---- Input records
  array1<sedclass_type> sedclass{"sed_def.sedclass"};  // (nsed), finest first
  array1<bedlayer_type> bedlay{"sed_def.bedlay"};      // (nlay), surface first

  // ---- Scalars derived by the initialisation
  float specgrav = 0.0f;
  float solid = 0.0f;
  float gprime = 0.0f;
  float dstarfac = 0.0f;
  float awatrhog = 0.0f;
  float cwroller = 0.0f;
  float cwasym = 0.0f;
  float cwundsus = 0.0f;
  float cwundbed = 0.0f;

  // ---- Per class (nsed; diamlim and logdiamlim nsed+1)
  array1<float> diam{"sed_def.diam"};              // m, characteristic diameter of the class
  array1<float> diamlim{"sed_def.diamlim"};        // m, class k spans diamlim(k)..diamlim(k+1); several classes
  array1<float> logdiamlim{"sed_def.logdiamlim"};  // natural logarithm of diamlim; several classes
  array1<float> wsfall{"sed_def.wsfall"};          // m/s, fall velocity
  array1<float> dstar{"sed_def.dstar"};            // dimensionless grain size, diam times dstarfac
  array1<float> thetacr{"sed_def.thetacr"};        // critical Shields parameter
  array1<float> taucr{"sed_def.taucr"};            // Pa, critical bed shear stress (rhosed - rhow) g diam thetacr
  array1<float> coreyk{"sed_def.coreyk"};          // Corey shape factor of the class

  // ---- Per cell (ncellsD)
  array1<float> d50{"sed_def.d50"};        // m, median diameter of the bed surface
  array1<float> d90{"sed_def.d90"};        // m, 90th-percentile diameter of the bed surface
  array1<float> Ct{"sed_def.Ct"};          // kg/m^3, total-load concentration summed over the classes
  array1<float> Ctstar{"sed_def.Ctstar"};  // kg/m^3, capacity concentration summed over the classes
  array1<float> rs{"sed_def.rs"};          // fraction of the total load in suspension (1 all suspended)
  array1<float> rsc{"sed_def.rsc"};        // residual of the last concentration solve in the cell
  array1<float> rsct{"sed_def.rsct"};      // smallest rsc over the classes of the outer iteration
  array1<float> qtx{"sed_def.qtx"};        // kg/m/s, total sediment transport, x component
  array1<float> qty{"sed_def.qty"};        // kg/m/s, likewise y
  array1<float> dzb{"sed_def.dzb"};        // m, bed change of the current step, positive for deposition
  array1<float> zb1{"sed_def.zb1"};        // m, bed elevation at the previous time level
  // The bed the sediment advances, in 8-byte reals, and its previous time level: geo_def.zb and zb1 are
  // their rounded copies. A step's change, often far below a unit in the last place of a 4-byte bed at a
  // datum of metres, accumulates here without loss. Writers of geo_def.zb outside the sediment step go
  // through sed_bed().set() (sediment/sed_bedlevel.h), which writes both.
  array1<double> zbd{"sed_def.zbd"};       // m
  array1<double> zbd1{"sed_def.zbd1"};     // m
  array1<float> alphat{"sed_def.alphat"};  // total-load adaptation coefficient
  array1<float> hardzb{"sed_def.hardzb"};  // m, hard (non-erodible) bottom elevation, -999 where there is none
  array1<float> Ltot{"sed_def.Ltot"};      // m, total-load adaptation length (iadapttot 3, 5 and 6)
  array1<float> Lsus{"sed_def.Lsus"};      // m, suspended-load adaptation length (iadapttot 5 and 6)
  array1<float> Lbed{"sed_def.Lbed"};      // m, bed-load adaptation length (iadapttot 5 and 6)

  // ---- Per cell and class (ncellsD, nsed)
  array2<float> Ctk{"sed_def.Ctk"};          // kg/m^3, depth-averaged total-load concentration
  array2<float> Ctk1{"sed_def.Ctk1"};        // kg/m^3, Ctk at the previous time level
  array2<float> Ctk2{"sed_def.Ctk2"};        // kg/m^3, two time levels back (three-level scheme only)
  array2<float> Ctkstar{"sed_def.Ctkstar"};  // kg/m^3, equilibrium (capacity) concentration
  // kg/m^3, potential capacity: that of a bed all of the class (Ctkstar is it times the bed's fraction), cut
  // where a hard bottom limits the bed.
  array2<float> CtstarP{"sed_def.CtstarP"};
  array2<float> rsk{"sed_def.rsk"};          // suspended fraction of the capacity
  array2<float> Crefk{"sed_def.Crefk"};      // near-bed reference concentration, volume fraction
  array2<float> epsvk{"sed_def.epsvk"};      // m^2/s, vertical sediment mixing coefficient
  array2<float> dCtkx{"sed_def.dCtkx"};      // kg/m^4, x gradient of Ctk
  array2<float> dCtky{"sed_def.dCtky"};      // kg/m^4, y gradient of Ctk
  array2<float> Sb{"sed_def.Sb"};            // kg/m^2/s, extra bed exchange (bed-slope diffusion, wave transport)
  array2<float> qbk{"sed_def.qbk"};          // kg/m/s, bed-load transport rate
  array2<float> ubk{"sed_def.ubk"};          // m/s, bed-load velocity
  array2<float> btk{"sed_def.btk"};          // total-load correction factor
  array2<float> btk1{"sed_def.btk1"};        // btk at the previous time level
  array2<float> btk2{"sed_def.btk2"};        // btk two time levels back (three-level scheme only)
  array2<float> bsk{"sed_def.bsk"};          // suspended-load correction factor
  array2<float> varsigma{"sed_def.varsigma"};  // hiding and exposure factor (1 no correction)
  array2<float> Qws{"sed_def.Qws"};            // kg/m/s, wave-induced transport (wavesedtrans only)
  array2<float> Qwsk{"sed_def.Qwsk"};          // kg/m/s, its potential (wavesedtrans only)
  // kg/s, the wave-induced transport out through the open boundaries (0 all classes, k class k) in the pass
  // whose exchange the bed took: the budget's share of the efflux that does not pass the water column.
  array1<double> qwsout{"sed_def.qwsout"};
  array2<float> dzbk{"sed_def.dzbk"};          // m, bed change carried by the class; the sum over classes is dzb
  array2<float> pbk1{"sed_def.pbk1"};          // mixing-layer fractions at the previous time level
  array2<double> pbkexch{"sed_def.pbkexch"};  // composition of what crossed the mixing layer's bottom
  // (ncellsD, nsed) kg/m^2/s, the load of a cell that fell dry in the step (wet at the previous level), as
  // a rate over the step: it settles onto the bed; 0 elsewhere. Set by the implicit step.
  array2<float> settle{"sed_def.settle"};
  // (ncellsD, nsed) at the ghost cell of each open-boundary inflow face, the face's neighbour coefficient in
  // the last assembly of the class where its row took the ghost's value with diffusion (0 elsewhere);
  // allocated with the budget.
  array2<float> bndcoef{"sed_def.bndcoef"};
  // (ncells) the share of a bed rise's volume that sand fills: a rubble mound's porosity, 0 where a gate or
  // weir holds the bed (it neither takes nor gives), 1 elsewhere; and of the water column's volume that
  // water fills: a rubble mound's porosity, 1 elsewhere.
  array1<float> bedshare{"sed_def.bedshare"};
  array1<float> watershare{"sed_def.watershare"};

  // ---- Bed layers
  array3<float> pbk{"sed_def.pbk"};  // (ncellsD, nsed, nlay), fraction of each class in each layer (1 mixing layer)
  array2<float> db{"sed_def.db"};    // (ncellsD, nlay), m, layer thickness
  array2<float> db1{"sed_def.db1"};  // (ncellsD, nlay), m, db at the previous time level
  // The layers the step advances, in 8-byte reals: thicknesses (and their previous level) and fractions
  // (and the mixing layer's previous level); db, db1, pbk and pbk1 are their rounded copies, which every
  // other reader uses. A layer's content changes each step by a bed change far below a unit in the last
  // place of its 4-byte thickness; here it accumulates without loss. Writers of the 4-byte copies outside
  // the step (set-up, a restart, dredging) are taken up where they are read (sediment/sed_bedlevel.h).
  array2<double> dbd{"sed_def.dbd"};     // (ncellsD, nlay), m
  array2<double> dbd1{"sed_def.dbd1"};
  array3<double> pbkd{"sed_def.pbkd"};   // (ncellsD, nsed, nlay)
  array2<double> pbkd1{"sed_def.pbkd1"}; // (ncellsD, nsed)

  // ---- Budget (0..nsed, 0 all classes) and hard-bottom lists
  array1<sedbal_type> balcur{"sed_def.balcur"};
  array1<sedbal_type> balcum{"sed_def.balcum"};
  array1<sedbal_type> balnet{"sed_def.balnet"};
  // The state the "Net" row compares with: the bed and the water-column storage (0 all classes, k class k)
  // from which the first counted step started; taken by that step's budget.
  bool balstarted = false;
  // balcum's five sums in 8-byte reals (storage, bedvol, erosion, deposition, efflux; 0..nsed): a long run's
  // small residual would drown in 4-byte running sums.
  array2<double> balcum8{"sed_def.balcum8"};
  array1<double> zbbal0{"sed_def.zbbal0"};      // (ncellsD) m
  array1<double> balstore0{"sed_def.balstore0"};  // (0..nsed) m^3
  array1<int> idhardbot{"sed_def.idhardbot"};
  array1<float> hardbotzb{"sed_def.hardbotzb"};
};

inline sed_def_t sed_def;

}  // namespace zefrin
