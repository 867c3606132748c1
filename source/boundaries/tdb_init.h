// Set-up of one tidal-database string: its constituents' amplitudes and phases at the string's cells from
// the database, with the start year's nodal factors, equilibrium arguments and speeds from the table.
#pragma once

#include <string>

#include "geospatial/projection_type.h"
#include "utilities/arrays.h"

namespace zefrin::nest_lib {

// The velocity arrays of a water-level-and-velocity string, and its rotation angle (radians: the grid
// angle that turns the database's velocity components into the grid axes).
struct tdb_vel_arrays {
  array2<float>& uamp;
  array2<float>& uphase;
  array2<float>& vamp;
  array2<float>& vphase;
  float& gridang;
};

// A database folder (or file) the block names, by the one rule for names: absolute as given, relative from
// the control file's folder; none given is the control file's folder.
std::string tdb_resolve_path(const std::string& dbpath);

// Reads the database named dbname at the n points (x, y in the grid's projection; converted on copies
// into dbproj, which becomes geographic NAD83 degrees with a warning when not given). The request (nreq
// names) selects the constituents; with none, every constituent the database holds. On return: nconst
// constituents with names, speeds (radians per hour), nodal factors, equilibrium arguments (radians) of
// the start year, and per point amplitudes (m) and phases (radians), smoothed along the string when
// ssiter >= 1 and sswidth >= 3. An unknown name stops the run ("Invalid tidal database name: ").
void tdb_init(const std::string& dbname, const std::string& dbpath, projection_type& dbproj, int n,
              const array1<float>& x, const array1<float>& y, int ssiter, int sswidth, int nreq,
              const array1<std::string>& reqnames, int& nconst, array1<std::string>& cname, array1<float>& speed,
              array1<float>& nodalf, array1<float>& eqarg, array2<float>& amp, array2<float>& phase,
              tdb_vel_arrays* vel = nullptr);

}  // namespace zefrin::nest_lib
