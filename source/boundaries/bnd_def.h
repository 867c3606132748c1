// BND_DEF: the run-long registry of the open boundaries. One growable record list per boundary kind (the
// list a record is in is its kind), the parent simulations of nested strings, the all-strings list that
// treats every open string alike, the wall faces, the open-boundary velocity damping and the two flags that
// pair old-style tidal cards with their constituent blocks.
//
// Kinds: 1 flux, 2 tidal or harmonic constituents, 3 single water level, 4 multiple water level,
// 5 multiple water level and velocity, 6 cross-shore, 7 nested water level, 8 nested water level and
// velocity, 9 tidal-database water level, 10 tidal-database water level and velocity.
//
// Records are filled in three stages: the cards and boundary blocks append them and set their settings,
// the boundary set-up reads their cells, faces and series and sizes their per-cell arrays, and the
// boundary application rewrites the per-step fields (qcur, inc, incvel, wsebnd, wseadj, ubnd, vbnd, and the
// cross-shore arrays) every step. Texts are held trimmed.
#pragma once

#include <memory>
#include <string>

#include "geospatial/projection_type.h"
#include "utilities/arrays.h"

namespace zefrin {

class card_file;

// Kind numbers.
inline constexpr int bnd_kind_none = 0;  // a block that names no condition yet
inline constexpr int bnd_kind_flux = 1;
inline constexpr int bnd_kind_tidal = 2;
inline constexpr int bnd_kind_singlewse = 3;
inline constexpr int bnd_kind_multiwse = 4;
inline constexpr int bnd_kind_multiwsevel = 5;
inline constexpr int bnd_kind_xshore = 6;
inline constexpr int bnd_kind_nestwse = 7;
inline constexpr int bnd_kind_nestwsevel = 8;
inline constexpr int bnd_kind_tdbwse = 9;
inline constexpr int bnd_kind_tdbwsevel = 10;

// String types (strtype)
inline constexpr int bnd_str_cell = 1;  // cellstring of a Cartesian or telescoping grid
inline constexpr int bnd_str_node = 2;  // nodestring of a mesh
// How a flux string's flux is given (valtype)
inline constexpr int flux_val_constant = 1;
inline constexpr int flux_val_series = 2;
inline constexpr int flux_val_curve = 3;  // stage-flux curve
// A flux string's input units (units)
inline constexpr int flux_units_cms_cell = 0;    // m^3/s per cell
inline constexpr int flux_units_cms_string = 1;  // m^3/s per string
inline constexpr int flux_units_cfs_string = 2;  // ft^3/s per string
inline constexpr int flux_units_cfs_cell = 3;    // ft^3/s per cell

// Flux (river inflow) string. After set-up values and qconst hold the string's total flux in m^3/s.
struct flux_bnd_type {
  int idnum = 0;
  int strtype = 0;                // bnd_str_*
  int valtype = flux_val_series;  // flux_val_*
  std::string bidfile;
  std::string bidpath;
  int ncells = 0;
  array1<int> cells{"fluxbnd.cells"};  // (ncells) active cells in string order
  array1<int> faces{"fluxbnd.faces"};  // (ncells) local face leading to the ghost cell
  int ntimes = 0;
  int inc = 1;             // time cursor; set each step
  float conv = 0.667f;     // conveyance coefficient 0.5..1
  float angle = -999.0f;   // inflow direction, degrees from the grid x axis; -999 not given
  float angle_card = -999.0f;  // the same as a compass direction in degrees, as given; -999 not given
  float qcur = 0.0f;       // total flux after the ramp, m^3/s; set each step
  float qconst = 0.0f;
  array1<float> times{"fluxbnd.times"};  // (ntimes) hours
  int nrate = 0;
  array1<float> ratewse{"fluxbnd.ratewse"};    // (nrate) m
  array1<float> values{"fluxbnd.values"};      // (ntimes)
  array1<float> rateflux{"fluxbnd.rateflux"};  // (nrate)
  int units = flux_units_cms_cell;             // flux_units_*
  int order = 1;
  int tswidth = 0;
  int tsiter = 0;
  std::string datafile;
  std::string datapath;
};

// Tidal or harmonic constituent string.
struct tidal_bnd_type {
  int idnum = 0;
  int strtype = 0;
  int ncells = 0;
  std::string bidfile;
  std::string bidpath;
  array1<int> cells{"tidalbnd.cells"};
  array1<int> faces{"tidalbnd.faces"};
  bool tidal = true;     // named constituents with nodal factors and equilibrium arguments
  std::string staname;   // 100 characters
  int nconst = 0;
  array1<float> amp{"tidalbnd.amp"};        // (nconst) m
  array1<float> speed{"tidalbnd.speed"};    // (nconst) radians per hour
  array1<double> speed_dp{"tidalbnd.speed_dp"};  // (nconst) the same in double, for the time of year; set-up
  array1<float> phase{"tidalbnd.phase"};    // (nconst) radians
  array1<float> nodfac{"tidalbnd.nodfac"};  // (nconst)
  array1<float> eqarg{"tidalbnd.eqarg"};    // (nconst) radians
  array1<std::string> conname{"tidalbnd.conname"};  // (nconst) 6 characters
  float incdir = -999.0f;                   // incoming tide direction, radians; -999 not given
  float incdir_card = -999.0f;  // the same as a compass direction in degrees, as given; -999 not given
  array2<float> cphase{"tidalbnd.cphase"};  // (ncells, nconst) radians
  float dwsedx = 0.0f;
  float dwsedy = 0.0f;
  float gradx_card = 0.0f;  // the gradients as given, in the projection frame
  float grady_card = 0.0f;
  float wseoffset = 0.0f;
  array1<float> wseini{"tidalbnd.wseini"};
  array1<float> wsebnd{"tidalbnd.wsebnd"};
  array1<float> dwse{"tidalbnd.dwse"};
  array1<float> wseadj{"tidalbnd.wseadj"};
  bool wseadjust = true;
};

// Single water level: one series (or a constant) for the whole string.
struct singlewse_bnd_type {
  int idnum = 0;
  int strtype = 0;
  std::string bidfile;
  std::string bidpath;
  int ncells = 0;
  array1<int> cells{"singlewsebnd.cells"};
  array1<int> faces{"singlewsebnd.faces"};
  int ntimes = 0;  // 0: constant wseconst
  int inc = 1;
  float wseconst = 0.0f;
  float wseoffset = 0.0f;
  float dwsedx = 0.0f;  // m/m along the grid axes
  float dwsedy = 0.0f;
  float gradx_card = 0.0f;  // the gradients as given, in the projection frame
  float grady_card = 0.0f;
  array1<float> wseini{"singlewsebnd.wseini"};
  array1<float> wsebnd{"singlewsebnd.wsebnd"};
  array1<float> dwse{"singlewsebnd.dwse"};
  array1<float> wseadj{"singlewsebnd.wseadj"};
  array1<float> times{"singlewsebnd.times"};
  array1<float> values{"singlewsebnd.values"};
  int order = 2;
  int tswidth = 0;
  int tsiter = 0;
  std::string datafile;
  std::string datapath;
  bool wseadjust = true;
};

// Multiple water level: one series per cell.
struct multiwse_bnd_type {
  int idnum = 0;
  int strtype = 0;
  std::string bidfile;
  std::string bidpath;
  int ncells = 0;
  array1<int> cells{"multiwsebnd.cells"};
  array1<int> faces{"multiwsebnd.faces"};
  int ntimes = 0;
  int inc = 1;
  float wseoffset = 0.0f;
  array1<float> wsebnd{"multiwsebnd.wsebnd"};
  array1<float> wseini{"multiwsebnd.wseini"};
  array1<float> times{"multiwsebnd.times"};
  array2<float> values{"multiwsebnd.values"};  // (ntimes, ncells)
  int order = 2;
  int tsiter = 0;
  int tswidth = 0;
  int ssiter = 0;
  int sswidth = 0;
  std::string datafile;
  std::string datapath;
};

// Multiple water level and velocity: one water-level and one velocity series per cell.
struct multiwsevel_bnd_type {
  int idnum = 0;
  int strtype = 0;
  std::string bidfile;
  std::string bidpath;
  int ncells = 0;
  array1<int> cells{"multiwsevelbnd.cells"};
  array1<int> faces{"multiwsevelbnd.faces"};
  int ntimes = 0;
  int inc = 1;
  float wseoffset = 0.0f;
  array1<float> wsebnd{"multiwsevelbnd.wsebnd"};
  array1<float> wseini{"multiwsevelbnd.wseini"};
  int ntimesvel = 0;
  int incvel = 1;
  array1<float> ubnd{"multiwsevelbnd.ubnd"};
  array1<float> uini{"multiwsevelbnd.uini"};
  array1<float> vbnd{"multiwsevelbnd.vbnd"};
  array1<float> vini{"multiwsevelbnd.vini"};
  array1<float> times{"multiwsevelbnd.times"};
  array2<float> values{"multiwsevelbnd.values"};  // (ntimes, ncells)
  array1<float> timesvel{"multiwsevelbnd.timesvel"};
  array2<float> uvalues{"multiwsevelbnd.uvalues"};  // (ntimesvel, ncells)
  array2<float> vvalues{"multiwsevelbnd.vvalues"};
  int order = 2;
  int ordervel = 2;
  int tswidth = 0;
  int tsiter = 0;
  int tswidthvel = 0;
  int tsitervel = 0;
  int ssiter = 0;
  int sswidth = 0;
  int ssitervel = 0;
  int sswidthvel = 0;
  std::string datafile;
  std::string datapath;
  std::string datafilevel;
  std::string datapathvel;
};

// Cross-shore string, ordered from its deeper end by the set-up.
struct xshore_bnd_type {
  int idnum = 0;
  int strtype = 0;
  std::string bidfile;
  std::string bidpath;
  int ncells = 0;
  array1<int> cells{"xshorebnd.cells"};
  array1<int> faces{"xshorebnd.faces"};
  array1<float> wsexs{"xshorebnd.wsexs"};
  array1<float> uxs{"xshorebnd.uxs"};
  array1<float> vxs{"xshorebnd.vxs"};
  // The level link of the last pressure correction: 1 where the face let water out (the ghost's pressure
  // tied to the cross-shore level), with the weight of that link (the cell's opposite side); the
  // correction step moves the face's flux by the link and keeps the ghost's correction.
  array1<int> outflow{"xshorebnd.outflow"};
  array1<float> tlink{"xshorebnd.tlink"};
};

// Nested water level (kind 7).
struct nestwse_bnd_type {
  int idnum = 0;
  int strtype = 0;
  std::string bidfile;
  std::string bidpath;
  int ncells = 0;
  array1<int> cells{"nestwsebnd.cells"};
  array1<int> faces{"nestwsebnd.faces"};
  array1<float> xbnd{"nestwsebnd.xbnd"};
  array1<float> ybnd{"nestwsebnd.ybnd"};
  int order = 1;
  array1<float> partimes{"nestwsebnd.partimes"};  // (order + 1)
  float wseoffset = 0.0f;
  array1<float> wseini{"nestwsebnd.wseini"};
  array1<float> wsebnd{"nestwsebnd.wsebnd"};
  array2<float> parwse{"nestwsebnd.parwse"};  // (ncells, order + 1)
  int npts = 0;
  array2<int> idxpar{"nestwsebnd.idxpar"};    // (npts + 1, ncells)
  array2<float> wgtpar{"nestwsebnd.wgtpar"};  // (npts, ncells)
  bool wseout = false;
  std::string wseoutfile;
  int iparsim = 0;
};

// Nested water level and velocity (kind 8).
struct nestwsevel_bnd_type {
  int idnum = 0;
  int strtype = 0;
  std::string bidfile;
  std::string bidpath;
  int ncells = 0;
  array1<int> cells{"nestwsevelbnd.cells"};
  array1<int> faces{"nestwsevelbnd.faces"};
  array1<float> xbnd{"nestwsevelbnd.xbnd"};
  array1<float> ybnd{"nestwsevelbnd.ybnd"};
  int order = 1;
  int ordervel = 1;
  float wseoffset = 0.0f;
  array1<float> wseini{"nestwsevelbnd.wseini"};
  array1<float> wsebnd{"nestwsevelbnd.wsebnd"};
  array2<float> parwse{"nestwsevelbnd.parwse"};
  array1<float> uini{"nestwsevelbnd.uini"};
  array1<float> ubnd{"nestwsevelbnd.ubnd"};
  array2<float> paru{"nestwsevelbnd.paru"};
  array1<float> vini{"nestwsevelbnd.vini"};
  array1<float> vbnd{"nestwsevelbnd.vbnd"};
  array2<float> parv{"nestwsevelbnd.parv"};
  array1<float> partimes{"nestwsevelbnd.partimes"};
  array1<float> partimesvel{"nestwsevelbnd.partimesvel"};
  int npts = 0;
  array2<int> idxpar{"nestwsevelbnd.idxpar"};
  array2<float> wgtpar{"nestwsevelbnd.wgtpar"};
  bool wseout = false;
  bool velout = false;
  std::string wseoutfile;
  std::string veloutfile;
  int iparsim = 0;
};

// Tidal-database water level (kind 9).
struct tdbwse_bnd_type {
  int idnum = 0;
  int strtype = 0;
  std::string bidfile;
  std::string bidpath;
  int ncells = 0;
  array1<int> cells{"tdbwsebnd.cells"};
  array1<int> faces{"tdbwsebnd.faces"};
  array1<float> xbnd{"tdbwsebnd.xbnd"};
  array1<float> ybnd{"tdbwsebnd.ybnd"};
  float wseoffset = 0.0f;
  array1<float> wsebnd{"tdbwsebnd.wsebnd"};
  array1<float> wseadj{"tdbwsebnd.wseadj"};
  array1<float> wseini{"tdbwsebnd.wseini"};
  int nconst = 0;
  array1<std::string> conname{"tdbwsebnd.conname"};
  int nfound = 0;
  array2<float> tdbamp{"tdbwsebnd.tdbamp"};      // (ncells, nfound)
  array2<float> tdbphase{"tdbwsebnd.tdbphase"};  // (ncells, nfound)
  array1<float> nodfac{"tdbwsebnd.nodfac"};
  array1<float> eqarg{"tdbwsebnd.eqarg"};
  array1<float> speed{"tdbwsebnd.speed"};
  array1<double> speed_dp{"tdbwsebnd.speed_dp"};  // (nfound) speed in double, for the time of year
  array1<std::string> foundname{"tdbwsebnd.foundname"};
  std::string dbname;  // 10 characters
  std::string dbpath;
  projection_type dbproj{2, 22, 0, 2, 9, 2, 0.0f};
  bool wseout = false;
  int ssiter = 0;
  int sswidth = 0;
  bool wseadjust = true;
};

// Tidal-database water level and velocity (kind 10).
struct tdbwsevel_bnd_type {
  int idnum = 0;
  int strtype = 0;
  std::string bidfile;
  std::string bidpath;
  int ncells = 0;
  array1<int> cells{"tdbwsevelbnd.cells"};
  array1<int> faces{"tdbwsevelbnd.faces"};
  array1<float> xbnd{"tdbwsevelbnd.xbnd"};
  array1<float> ybnd{"tdbwsevelbnd.ybnd"};
  float wseoffset = 0.0f;
  array1<float> wseini{"tdbwsevelbnd.wseini"};
  array1<float> wseadj{"tdbwsevelbnd.wseadj"};
  array1<float> wsebnd{"tdbwsevelbnd.wsebnd"};
  array1<float> uini{"tdbwsevelbnd.uini"};
  array1<float> ubnd{"tdbwsevelbnd.ubnd"};
  array1<float> vini{"tdbwsevelbnd.vini"};
  array1<float> vbnd{"tdbwsevelbnd.vbnd"};
  int nconst = 0;
  array1<std::string> conname{"tdbwsevelbnd.conname"};
  int nfound = 0;
  array2<float> tdbamp{"tdbwsevelbnd.tdbamp"};
  array2<float> tdbuamp{"tdbwsevelbnd.tdbuamp"};
  array2<float> tdbvamp{"tdbwsevelbnd.tdbvamp"};
  array2<float> tdbphase{"tdbwsevelbnd.tdbphase"};
  array2<float> tdbuphase{"tdbwsevelbnd.tdbuphase"};
  array2<float> tdbvphase{"tdbwsevelbnd.tdbvphase"};
  array1<float> nodfac{"tdbwsevelbnd.nodfac"};
  array1<float> eqarg{"tdbwsevelbnd.eqarg"};
  array1<float> speed{"tdbwsevelbnd.speed"};
  array1<double> speed_dp{"tdbwsevelbnd.speed_dp"};  // (nfound) speed in double, for the time of year
  array1<std::string> foundname{"tdbwsevelbnd.foundname"};
  std::string dbname;
  std::string dbpath;
  projection_type dbproj{2, 22, 0, 2, 9, 2, 0.0f};
  bool wseout = false;
  bool velout = false;
  int ssiter = 0;
  int sswidth = 0;
  float gridang = 0.0f;  // radians
  bool wseadjust = false;
};

// One parent simulation of nested strings.
struct parsim_type {
  int partype = 0;  // 1 a simulation of this system, 2 a TARVEN simulation
  std::string pgridwhere;  // card and line of the parent control file that named pgridfile (empty: none)
  bool parvel = false;
  int order = 1;
  int ordervel = 1;
  int nstep = 0;
  int nstepvel = 0;
  float tscale = 0.0f;
  float startday = -999.0f;
  float toffset = -999.0f;
  array1<float> times{"parsim.times"};
  array1<float> timesvel{"parsim.timesvel"};
  array2<float> wsepar{"parsim.wsepar"};  // (ncellspar, order + 1)
  array2<float> upar{"parsim.upar"};
  array2<float> vpar{"parsim.vpar"};
  int ncellspar = 0;
  array1<int> actpar{"parsim.actpar"};
  std::string pctlfile;
  std::string pgridfile;
  std::string pwsefile;
  std::string pwsepath;
  std::string pvelfile;
  std::string pvelpath;
  std::string pgridpath;
  bool partel = false;
  projection_type parproj{2, 22, 0, 2, 9, 2, 0.0f};
  int nactpar = 0;
  int parkind = 0;
  float parx0 = 0.0f;
  float pary0 = 0.0f;
  float parangle = 0.0f;
  array2<int> nbrpar{"parsim.nbrpar"};    // (parkind, ncellspar)
  array2<int> sidepar{"parsim.sidepar"};  // (parkind, ncellspar)
  array1<int> nnbrpar{"parsim.nnbrpar"};
  int nelempar = 0;
  array2<int> elempar{"parsim.elempar"};  // (3, nelempar)
  array1<float> dxpar{"parsim.dxpar"};
  array1<float> dypar{"parsim.dypar"};
  array1<float> xpar{"parsim.xpar"};
  array1<float> ypar{"parsim.ypar"};
  array1<float> zpar{"parsim.zpar"};
  // The start as the parent block gave it, in 8 bytes (a 4-byte day count resolves only minutes): an
  // absolute day count, or hours after this run's start; -999 when not given. The set-up forms toffset.
  double startjd = -999.0;
  double startrel = -999.0;
  float velangle = 0.0f;  // degrees; turns the parent's velocity components into this grid's axes
  // Open TARVEN output streams (water level, velocity), read step by step through the run.
  std::shared_ptr<card_file> wsestream;
  std::shared_ptr<card_file> velstream;
};

// One open boundary string: its kind (1 flux ... 10 tidal-database water level and velocity), and per
// cell the active cell and the local index of its face on the boundary.
struct bndstr_type {
  int kind = 0;
  int ncells = 0;
  array1<int> cells{"bndstr.cells"};  // (ncells)
  array1<int> faces{"bndstr.faces"};  // (ncells)
};

struct bnd_def_t {
  int nflux = 0;
  array1<flux_bnd_type> fluxbnd{"bnd_def.fluxbnd"};
  int ntidal = 0;
  array1<tidal_bnd_type> tidalbnd{"bnd_def.tidalbnd"};
  int nsinglewse = 0;
  array1<singlewse_bnd_type> singlewsebnd{"bnd_def.singlewsebnd"};
  int nmultiwse = 0;
  array1<multiwse_bnd_type> multiwsebnd{"bnd_def.multiwsebnd"};
  int nmultiwsevel = 0;
  array1<multiwsevel_bnd_type> multiwsevelbnd{"bnd_def.multiwsevelbnd"};
  int nxshore = 0;
  array1<xshore_bnd_type> xshorebnd{"bnd_def.xshorebnd"};
  int nnestwse = 0;
  array1<nestwse_bnd_type> nestwsebnd{"bnd_def.nestwsebnd"};
  int nnestwsevel = 0;
  array1<nestwsevel_bnd_type> nestwsevelbnd{"bnd_def.nestwsevelbnd"};
  int ntdbwse = 0;
  array1<tdbwse_bnd_type> tdbwsebnd{"bnd_def.tdbwsebnd"};
  int ntdbwsevel = 0;
  array1<tdbwsevel_bnd_type> tdbwsevelbnd{"bnd_def.tdbwsevelbnd"};
  int nparsim = 0;
  array1<parsim_type> parsim{"bnd_def.parsim"};

  float veldamp = 0.0f;     // open water-level boundary velocity damping, 0..100
  // Outer iteration of the current step in which a cross-shore string first fixed its balance velocity at
  // a face without outflow (0: not yet); the convergence test takes its reference norms from there.
  int xshore_first_inflow = 0;
  bool tread = false;       // a tidal cell-string card waits for its constituent block
  bool tide_read = false;   // a constituent block waits for its cell-string card

  int nwall = 0;
  array1<int> wallcell{"bnd_def.wallcell"};  // (nwall) active cell of each wall face, ascending
  array1<int> wallface{"bnd_def.wallface"};  // (nwall) local index of the face, ascending within a cell
  int nbndstr = 0;
  array1<bndstr_type> bndstr{"bnd_def.bndstr"};  // (nbndstr) every open string, in kind order
};

inline bnd_def_t bnd_def;

}  // namespace zefrin
