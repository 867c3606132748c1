// The boundary component: defaults, cards and boundary blocks, the append operations of the record
// lists, the set-up that turns records into cells, faces and series, and the summary section.
#pragma once

#include <string>
#include <vector>

#include "boundaries/bnd_def.h"
#include "flow/flow_system.h"
#include "geospatial/projection_type.h"
#include "input/card_file.h"
#include "utilities/arrays.h"

namespace zefrin {

// Empties the registry's counts, the damping and the tidal pairing flags (the lists, wall faces and mesh
// node strings are left as they are).
void bnd_default();

// Claims the boundary cards of the card loop: the damping, "BOUNDARY_BEGIN" and the old-style cell-string
// cards.
void bnd_cards(card_file& ctl, const std::string& card, bool& found);

// Reads one boundary block (the card loop has just read "BOUNDARY_BEGIN") and appends at most one record.
void bnd_block(card_file& ctl);

// Sub-block readers of the boundary block; their working values are the block's.
struct bnd_block_values {
  int kind = -999;
  // Flux sub-block
  int valtype = flux_val_series;
  std::string qdatafile, qdatapath;
  float qconst = 0.0f;
  int units = flux_units_cms_cell;
  float angle = -999.0f;
  float angle_card = -999.0f;  // compass degrees as given
  float conv = 0.667f;
  int qorder = 1;
  int qtsiter = 0;
  int qtswidth = 0;
  // Water-level sub-block
  bool tidal = true;
  std::string datafile, datapath;
  float wseconst = 0.0f;
  float wseoffset = 0.0f;
  float dwsedx = 0.0f;
  float dwsedy = 0.0f;
  float gradx_card = 0.0f, grady_card = 0.0f;  // projection frame, as given
  int interpmeth = 1;
  int order = 2;
  int tsiter = 0;
  int tswidth = 0;
  int ssiter = 0;
  int sswidth = 0;
  bool wseout = false;
  bool wseadjust = true;
  // Velocity sub-block
  std::string datafilevel, datapathvel;
  int ordervel = 1;
  int tsitervel = 0;
  int tswidthvel = 0;
  int ssitervel = 0;
  int sswidthvel = 0;
  bool velout = false;
  // Tidal, harmonic and station sub-blocks
  int nconst = 0;
  array1<std::string> conname{"bnd_block.conname"};
  array1<float> amp{"bnd_block.amp"}, phase{"bnd_block.phase"}, speed{"bnd_block.speed"};
  array1<float> nodfac{"bnd_block.nodfac"}, eqarg{"bnd_block.eqarg"};
  float incdir = -999.0f;
  float incdir_card = -999.0f;  // compass degrees as given
  std::string staname;
  // Database sub-block (its own constituent request and smoothing)
  int dbnconst = 0;
  array1<std::string> dbconname{"bnd_block.dbconname"};
  std::string dbname, dbpath;
  projection_type dbproj{2, 22, 0, 2, 9, 2, 0.0f};
  int dbssiter = -999;
  int dbsswidth = -999;
};
void flux_block(card_file& ctl, bnd_block_values& w);
// Turn what the cards give in the projection frame into the grid frame with the grid angle as it stands;
// set-up calls them again, since the grid (and with it its angle) is read after the cards.
float inflow_direction(float d);
void grid_gradients(float gx, float gy, float& dwsedx, float& dwsedy);
void wse_block(card_file& ctl, bnd_block_values& w);
void vel_block(card_file& ctl, bnd_block_values& w);

// Append operations: one default record at the end of its list; earlier records keep their positions and
// contents. (The nested, tidal-database and parent appends were once named nestwse_init, nestwsevel_init,
// tidalwse_init, tidalwsevel_init and parsim_init.)
void flux_alloc();
void tidal_alloc();
void singlewse_alloc();
void multiwse_alloc();
void multiwsevel_alloc();
void xshore_alloc();
void nestwse_alloc();
void nestwsevel_alloc();
void tidalwse_alloc();
void tidalwsevel_alloc();
void parsim_alloc();

// Boundary set-up, after the grid: strings, series and per-cell arrays of every record, then the
// all-strings list and the wall faces.
void bnd_init();
// Its part of the restart state (utilities/restart_def.h), declared once after the set-up's init steps.
void bnd_restart_state();

// Appends entry counter + 1 of bndstr (which must have room for it) with copies of the string's cells and
// faces; counter is advanced.
void copy2bnd(int& counter, int kind, int ncells, const array1<int>& cells, const array1<int>& faces);

// The all-strings list from the records of all kinds, in kind order.
void bnd_init_strings();

// The wall faces: every face of an active cell that leads to a ghost cell no open string reaches, ordered
// by cell and then face. A string face that leads nowhere stops the run.
void bnd_init_walls();

// Start values of the ramp: each string cell's water level (and velocity, for strings that prescribe
// one) after the initial condition has been read.
void bnd_start_values();
// The start values the ramp blends from, every cell of the strings with a start level in the order of
// bnd_start_values (cells and levels), and of those with a start velocity (cells, u and v): a hot start
// inside the ramp carries them. Taken back from such lists: false, changing nothing, when the cells are
// not those of this run's strings.
struct bnd_ramp_start {
  std::vector<int> level_cells;
  std::vector<float> level;
  std::vector<int> velocity_cells;
  std::vector<float> u, v;
};
bnd_ramp_start bnd_start_pack();
bool bnd_start_unpack(const bnd_ramp_start& r);

// The boundary section of the summary, to the console and the log.
void bnd_print();
// The same; then, with write_ascii, every open string as a cell string into outprefix + ".bid" (never over
// a boundary-ID file that the run reads).
void bnd_print(bool write_ascii, const std::string& outprefix);
// Writes the all-strings list as a ".bid" file.
void bnd_write_bid(const std::string& file);

// Momentum boundary treatment of an outer iteration, on the assembled system: the open strings kind by
// kind, then the wall-friction and dry-cell rows, then the cross-shore strings.
void bound_uv(const uv_system& sys);
// spu and spv from sp with side-wall friction toward dry cells and walls (when on), and u = v = 0 rows
// for dry cells. Cells are independent: any thread count gives the same bits.
void uv_wall_and_dry_rows(const uv_system& sys);
// Pressure-correction boundary treatment of an outer iteration, on the assembled system: the dry-cell
// rows, then the open strings kind by kind.
void bound_pp(const pp_system& sys);
// The equation of every dry cell replaced by a weighted mean of its neighbours' corrected pressures: of its
// wet neighbours (ghosts included), or with none, face-weighted over its active neighbours, which carries
// the surface smoothly across a dry area.
void pp_dry_rows(const pp_system& sys);

}  // namespace zefrin
