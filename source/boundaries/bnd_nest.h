// Nesting in a parent simulation: the parent sub-block of a boundary block and the registration of its
// parent, the parent's control file and grid, the set-up of the nested strings' interpolation, the stepping
// of the parent's stored solution through the run, the interpolation of its steps to the nested strings with
// the echo files, and the summary lines of the nested strings.
//
// A parent is either a simulation of this system (its ".zfcards" control file, a telescoping or ORVID grid,
// ORVID solution files) or a TARVEN simulation (a triangle mesh and its ".63" / ".64" global output).
#pragma once

#include <string>
#include <vector>

#include "boundaries/bnd_def.h"
#include "geospatial/projection_type.h"
#include "input/card_file.h"
#include "utilities/arrays.h"

namespace zefrin {

// What a parent sub-block gives; the block copies it into the parent record it registers.
struct bnd_parent_values {
  std::string pctlfile, pgridfile, pwsefile, pwsepath, pvelfile, pvelpath;
  projection_type parproj{2, 22, 0, 2, 9, 2, 0.0f};
  float startday = -999.0f;  // day count
  float toffset = -999.0f;   // hours after this run's start
  double startjd = -999.0;   // the same two in 8 bytes, as given
  double startrel = -999.0;
};

// Reads a parent sub-block (the boundary block has just read its opening card); order is the block's
// water-level interpolation order, which the sub-block's order card sets.
void parent_block(card_file& ctl, bnd_parent_values& p, int& order);

// Completes a missing one of the parent's grid and control file names from the other and checks that both
// exist; a failure stops the run.
void check_parent_files(std::string& gridfile, std::string& ctlfile);

// Registers the parent of a nested string of kind 7 or 8 (a parent already registered with the same grid
// file is reused and refreshed, its orders only growing); returns its position in parsim.
int bnd_register_parent(bnd_parent_values p, int kind, int order, int ordervel);

// The echo file of a nested string: the name the block gave (taken by the one rule for names as it was
// read), else "Nest_bnd_wse" (prefix) and the string id, in the control file's folder.
std::string nest_echo_file(const std::string& given, const char* prefix, int idnum);

// Set-up of the parents (control file, grid, time base, held-step arrays) and of the nested strings
// (cells, coordinates, interpolation points and weights); then releases the parent grids' work arrays.
void bnd_init_nested();

// The parents' windows moved to the current time, then the nested strings' levels (and velocities) with
// their offset and the start-up ramp.
void bnd_eval_nested();

// Summary lines of the nested strings (kinds 7 and 8).
void bnd_print_nested(std::vector<std::string>& out);

// Parent stepping: the window of held steps of one parent advanced to the current time.
void par_wse_eval(parsim_type& p);
void par_vel_eval(parsim_type& p);

namespace nest_lib {

// Reads a parent control file of this system into the record: grid file and path, telescoping flag,
// origin, orientation, projection, solution files and paths (defaulted when blank). found is set when the
// file gives a start; startjd is then the parent's start as a day count.
void read_parent_zfcards(parsim_type& p, double& startjd, bool& found);

// Parent grids: cell centres (local grid frame), sizes, neighbour tables (face slot first) and activity.
void read_parent_grid_tel(const std::string& gridfile, int& nactpar, int& ncellspar, array1<float>& xpar,
                          array1<float>& ypar, array1<float>& dxpar, array1<float>& dypar, array2<int>& nbrpar,
                          array2<int>& sidepar, array1<int>& nnbrpar, array1<int>& actpar);
void read_parent_grid_orvid(const std::string& gridfile, const std::string& gridpath, int& nactpar, int& ncellspar,
                            array1<float>& xpar, array1<float>& ypar, array1<float>& dxpar, array1<float>& dypar,
                            array2<int>& nbrpar, array2<int>& sidepar, array1<int>& nnbrpar, array1<int>& actpar);

// Step `step` (from 1) of a scalar (vector) dataset of an ORVID solution file: its stored time and n values
// (pairs split into u and v). ierr < 0 on failure, -999 for a step beyond the last.
void readparscalsteph5(const std::string& file, const std::string& path, int n, int step, float& time,
                       float* values, int& ierr);
void readparvecsteph5(const std::string& file, const std::string& path, int step, int n, float& time, float* u,
                      float* v, int& ierr);

// Spatial interpolation of one column of parent values to the string cells: weights of the parent points
// whose value is above -90, renormalised; fill where their weight sum is below 1e-4. idx holds per cell the
// point count in row 1 and the points in rows 2.. (the layout of the interpolation set-up).
void interp_nest(int ncells, const array2<int>& idx, const array2<float>& wgt, float fill, const float* column,
                 float* result);

// Fills the values flagged 1 (gaps) along a string from the nearest values flagged 0 (donors) on either
// side, linearly in the position along the string; other flags are neither. A gap with no donor keeps its
// value and gives a warning.
void interp_gap(int n, const array1<int>& flags, array1<float>& values);

// One nested string's level at the current time from its parent's held steps: the string's own window of
// interpolated steps follows the parent's; gaps at wet cells are filled; the echo file gets every step the
// window takes.
void nest_wse_eval(const parsim_type& p, int ncells, const array1<int>& cells, const array2<int>& idx,
                   const array2<float>& wgt, int order, array1<float>& tnest, array2<float>& wsenest,
                   array1<float>& wsebnd, bool wseout, const std::string& wseoutfile);
// The same for the velocity of a water-level-and-velocity string, turned into this grid's axes.
void nest_vel_eval(const parsim_type& p, int ncells, const array1<int>& cells, const array2<int>& idx,
                   const array2<float>& wgt, int orderv, array1<float>& tnestv, array2<float>& unest,
                   array2<float>& vnest, array1<float>& ubnd, array1<float>& vbnd, bool velout,
                   const std::string& veloutfile);

}  // namespace nest_lib

}  // namespace zefrin
