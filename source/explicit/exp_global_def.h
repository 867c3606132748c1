// EXP_GLOBAL_DEF: the explicit solver's run-long settings (its own cards and what its set-up derives from
// them), the driver's clocks, and its staggered flow state on the Cartesian grid: levels at cell centres,
// unit discharges on the west (qx) and south (qy) face of every cell, in two time levels.
#pragma once

#include <string>

#include "utilities/arrays.h"

namespace zefrin {

// Where the control file gave a card that the explicit solver's messages name: the line number (0 when the
// card was not given) and the line as it stands.
struct exp_card_place {
  int line = 0;
  std::string text;
};

struct exp_global_def_t {
  // ---- Cards of the explicit pass (their starting values are set again by the pass itself)
  float dt = 0.0f;      // s, the common time step
  float drydep = 0.0f;  // m, the common minimum depth
  int advterms = 1;     // 1/0, "USE_ADVECTION_TERMS"
  int mixterms = 1;     // 1/0, "USE_MIXING_TERMS"
  int lkopt = 1;
  int isedform = 0;     // legacy sediment formulation: 1 Watanabe, 2 Lund-KAMO, 3 A-D, 5 cohesive
  float dtsed = 0.0f;   // s
  float dtmorph = 0.0f; // s
  float dtsal = 0.0f;   // s
  float dttemp = 0.0f;  // read and kept
  float awatanabe = -1.0f;
  float thetacr = -1.0f;
  float avalrate = 0.01f;
  bool saldensity = true;  // read and kept
  float bndadvcoef = 1.0f;

  // ---- Derived settings
  float extrapcoef = 0.0f;
  float extrapone = 1.0f;
  bool advon = false;
  bool mixon = false;
  float tstarthrs = 0.0f;  // hours: 0 on a cold start, the restart time on a warm one
  bool wavesinline = false;
  bool legacysed = false;
  bool watanabe_on = false;
  bool lundkamo_on = false;
  bool adeq_on = false;
  bool calccohes = false;
  float dstar = 0.0f;
  double dcoeffd = 0.0;
  double rhohalf = 0.0;
  double rhoeighth = 0.0;
  double awatrg = 0.0;
  double twopi = 0.0;

  // ---- Driver
  int slowcycle = 20;      // steps between refreshes of friction, eddy viscosity and met forcing
  int slowcount = 20;
  bool slowupdate = true;
  int lastunit = 10;
  float rfclock = 0.0f;
  int nsteps = 0;          // steps of the run, for the progress line

  // ---- Cartesian flow state (ncellsD each)
  array1<float> qx{"exp_global_def.qx"};        // m^2/s through the west face, current level
  array1<float> qy{"exp_global_def.qy"};        // m^2/s through the south face
  array1<float> qxnew{"exp_global_def.qxnew"};
  array1<float> qynew{"exp_global_def.qynew"};
  array1<float> etanew{"exp_global_def.etanew"};
  array1<float> uf{"exp_global_def.uf"};        // m/s at the west face
  array1<float> vf{"exp_global_def.vf"};        // m/s at the south face
  array1<float> advx{"exp_global_def.advx"};    // advection and mixing of the west-face equation
  array1<float> advy{"exp_global_def.advy"};
  array1<float> ucnew{"exp_global_def.ucnew"};
  array1<float> vcnew{"exp_global_def.vcnew"};
  array1<float> rhorat{"exp_global_def.rhorat"};
  array1<float> qxu{"exp_global_def.qxu"};      // x-momentum flux in x at the centre
  array1<float> qyv{"exp_global_def.qyv"};      // y-momentum flux in y at the centre
  array1<float> qyu{"exp_global_def.qyu"};      // x-momentum flux in y at the south-west corner
  array1<float> qxv{"exp_global_def.qxv"};      // y-momentum flux in x at the south-west corner
  array1<int> ghostsrc{"exp_global_def.ghostsrc"};  // active cell of ghost ncells + j
  int nswcell = 0;
  array1<int> swcell{"exp_global_def.swcell"};      // cells whose south-west corner touches a ghost
  int ncorner = 0;
  array2<int> cornercell{"exp_global_def.cornercell"};  // (ncorner, 4): ghost N of i, ghost E of NW, i, NW
  // (ncellsD, 3): west face computed, south face computed, level computed
  array2<bool> activity{"exp_global_def.activity"};

  // Zero forcing read in place of the fields of components that are off (pressure, wind, waves).
  array1<float> zeroforce{"exp_global_def.zeroforce"};

  // ---- Checks of the run's limits (explicit/flow/exp_checks.cpp)
  bool guard_on = false;        // set at set-up; the step's checks wait for it
  float guard_top = 0.0f;       // m, the highest start level, raised by every level a string imposes
  float guard_margin = 0.0f;    // m, what a level may stand above it (the deepest start water, at least 1 m)
  double guard_vol0 = 0.0;      // m^3, water of the active cells at the start
  double guard_area0 = 0.0;     // m^2, wet area at the start
  float cour_start = 0.0f;      // Courant number (|u| + sqrt(g h)) dt / dx of the start state
  float cour_step = 0.0f;       // the largest of the last step
  float cour_since = 0.0f;      // the largest since the last progress report
  bool cour_warned = false;
  bool sal_interval_warned = false;
  bool sed_interval_warned = false;
  // Per cell, the share of its outflow the continuity lets it give in this step (1 where it has the water;
  // -1 marks a cell the step's continuity took below its floor), and the share of its volume open to the
  // water (a mound cell's porosity, 1 elsewhere).
  array1<float> outshare{"exp_global_def.outshare"};
  array1<float> cellpor{"exp_global_def.cellpor"};
  double film_vol0 = 0.0;       // m^3, of guard_vol0 the water of the dry cells (depth at most drydep)

  // ---- The cards the checks name, as the explicit card pass met them in the control file
  std::string ctl_name;
  exp_card_place dt_card;       // "HYDRO_TIMESTEP"
  exp_card_place dtsal_card;    // "SALINITY_CALC_INTERVAL"
  exp_card_place dtsed_card;    // "SED_TRAN_CALC_INTERVAL"

  // ---- Common cards that the explicit solver does not follow, as its card pass met them
  bool riemann_given = false;
  bool order_given = false;
  bool advscheme_given = false;
};

inline exp_global_def_t exp_global_def;

}  // namespace zefrin
