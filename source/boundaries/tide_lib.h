// Tidal library: the 37-constituent table with its yearly nodal factors and equilibrium arguments, the
// astronomical factors for a run computed from the orbital elements, and the TARVEN-format database reader.
// Nothing here changes during a run.
#pragma once

#include <string>

#include "utilities/arrays.h"

namespace zefrin::tide_lib {

constexpr int ntidecon = 37;
// First and last year of the compiled yearly tables.
constexpr int tide_year1 = 1850;
constexpr int tide_year2 = 2050;
constexpr int tide_nyears = tide_year2 - tide_year1 + 1;

// --- Constituent table and yearly tables -------------------------------------------------------------

// Names (six characters, held trimmed; lambda2 is "LDA2"), speeds (degrees per hour, as stored) and
// species of constituent 1..37.
const array1<std::string>& tide_con_names();
float tide_con_speed(int k);
int tide_con_species(int k);

// For the year: names, speeds, species, and the nodal factors and equilibrium arguments (degrees) of
// 0 h on 1 January from the yearly tables. A year without a row gives f = 1 and V0+u = 0. The outputs are
// (re)allocated 1..37. Never fails, writes nothing.
void tidal_data(int iyr, array1<std::string>& names, array1<float>& speeds, array1<int>& species,
                array1<float>& fnodal, array1<float>& vequil);

// Orbital elements and derived quantities (degrees) at a year, day of year and hour (Greenwich), in
// double precision. Days are counted by the Gregorian calendar from 0 h on 1 January 1900.
struct tide_orbit_t {
  double s = 0, p = 0, h = 0, p1 = 0, xn = 0;    // mean longitudes of Moon, perigee, Sun, solar perigee; node
  double xi = 0, nu = 0, nup = 0, nupp = 0;      // xi, nu, nu', nu''
  double ai = 0, pp = 0;                         // inclination I of the lunar orbit to the equator; P = p - xi
  double t = 0;                                  // hour angle of the mean Sun, 180 + 15 hour
};
tide_orbit_t orbit(double year, double dayofyear, double hour);

// Nodal factors of the 37 constituents (1-based, index 0 unused) at the elements e. With exact_m1l2 off,
// M1 and L2 get 1 (the yearly tables' convention); with it on, their own nodal formulas.
void tide_nodal_k(const tide_orbit_t& e, bool exact_m1l2, double f[ntidecon + 1]);
// Equilibrium arguments V0+u in [0, 360) of the 37 constituents (1-based): V0 from the elements v0 (s, p,
// h, p1, T), u from the elements u (xi, nu, nu', nu'', I, P).
void tide_equil_k(const tide_orbit_t& v0, const tide_orbit_t& u, double v[ntidecon + 1]);
// Nodal factors (M1, L2 by their own formulas) at a year, day of year and hour, unrounded.
void nfacs(double year, double dayofyear, double hour, double f[ntidecon + 1]);
// V0+u with V0 at (day1, hour1) and u at (day2, hour2) of the year, unrounded.
void gterms(double year, double day1, double hour1, double day2, double hour2, double v[ntidecon + 1]);
// The yearly tables' rule, unrounded: f and V0+u at 0 h on 1 January of the year (1-based).
void tide_year_rule(int year, double f[ntidecon + 1], double v[ntidecon + 1]);
// The same rounded to three decimals as the tables hold (V0+u of 360.000 becomes 0).
void tide_year_rule_rounded(int year, double f[ntidecon + 1], double v[ntidecon + 1]);

// The compiled yearly tables, row 1..201, column 0 the year, 1..37 the constituents.
extern const float tide_nodal_table[tide_nyears][ntidecon + 1];
extern const float tide_equil_table[tide_nyears][ntidecon + 1];

// --- Astronomical factors for a run (not called by the model) -----------------------------------------

// Nodal factors at the middle of a run starting at iyr-imo-iday, hour hr, lasting days, and V0+u with V0
// at the start and u at the middle, for the ncon named constituents (eight-character names, lambda2 is
// "LAMBDA2"; each name is replaced by the table's). Outputs are (re)allocated 1..ncon. A name not in the
// table stops the run on the console.
void tide_fac(int iyr, int imo, int iday, float hr, float days, int ncon, array1<std::string>& names,
              array1<float>& speeds, array1<float>& fnodal, array1<float>& vequil);

// --- TARVEN-format database ---------------------------------------------------------------------------

// Reads the constituents of the wanted nodes (ascending) from a ".tdb" file. With ncon 0 on entry every
// constituent in file order, else the requested names in the requested order (a name the file lacks is
// left out with a console warning); ncon returns the count delivered. Amplitude and phase arrays are
// (wanted, ncon); the velocity arrays are read when with_vel is set.
void tdb_tarven_read(const std::string& filename, int nwant, const array1<int>& want, int nreq,
                     const array1<std::string>& reqnames, int& ncon, array1<std::string>& names,
                     array1<float>& speeds, array2<float>& amp, array2<float>& pha, bool with_vel,
                     array2<float>& uamp, array2<float>& upha, array2<float>& vamp, array2<float>& vpha);

// Interpolates node amplitude-phase pairs to points as complex numbers by the stencils index (4, npts),
// weight (3, npts). With the node velocity arrays given (non-null), the u and v pairs likewise.
struct tdb_vel_t {
  const array2<float>* uamp = nullptr;
  const array2<float>* upha = nullptr;
  const array2<float>* vamp = nullptr;
  const array2<float>* vpha = nullptr;
  array2<float>* puamp = nullptr;
  array2<float>* pupha = nullptr;
  array2<float>* pvamp = nullptr;
  array2<float>* pvpha = nullptr;
};
void tdb_interp_tri(int npts, const array2<int>& index, const array2<float>& weight, int ncon,
                    const array2<float>& amp, const array2<float>& pha, array2<float>& pamp, array2<float>& ppha,
                    const tdb_vel_t* vel = nullptr);

// The constituents of a TARVEN-format database ("TALVIK..." or "HESSMORA7..."; files <path>/talvik.grd and
// .tdb, or hessmora7.*) at points given in the database's coordinates: the mesh is cut to the elements
// with a node in the points' rectangle grown by the elements that overlap it, and values are interpolated
// in the containing triangle (amplitude 0, phase 0 outside every kept triangle). ncon as for
// tdb_tarven_read. With vel given, the u and v components too. Amplitude and phase arrays are (npts, ncon), phases in degrees in [0, 360).
struct tarven_vel_t {
  array2<float> uamp{"tide_tarven.puamp"}, upha{"tide_tarven.pupha"}, vamp{"tide_tarven.pvamp"},
      vpha{"tide_tarven.pvpha"};
};
void tide_tarven(const std::string& dbname, const std::string& dbpath, int npts, const array1<float>& x,
                 const array1<float>& y, int nreq, const array1<std::string>& reqnames, int& ncon,
                 array1<std::string>& names, array1<float>& speeds, array2<float>& amp, array2<float>& pha,
                 tarven_vel_t* vel = nullptr);

// --- FES-family databases ------------------------------------------------------------------------------

// The constituent file of a FES-family database: path (a "/" added), the first three characters of the
// name, and ".fes95.2", "_fes2004.asc" or ".legi" by the database name.
std::string fes_file_name(const std::string& dbname, const std::string& dbpath, const std::string& con);
// Reads each named constituent's grid and interpolates amplitude (m) and phase (degrees, [0, 360)) to the
// points (longitude, latitude) bilinearly as complex numbers; missing corners drop out and the weights are
// renormalised; the last column wraps to the first. A missing file or a point outside a grid stops the run.
void fes_interp(const std::string& dbpath, const std::string& dbname, int npts, const array1<float>& x,
                const array1<float>& y, int ncon, const array1<std::string>& names, array2<float>& amp,
                array2<float>& pha);
// The requested constituents (nreq > 0) or the database's built-in list ("FES95...", "FES2004...",
// "LEPROVOST"); amplitude and phase arrays (npts, ncon) allocated here.
void tide_fes(const std::string& dbname, const std::string& dbpath, int npts, const array1<float>& x,
              const array1<float>& y, int nreq, const array1<std::string>& reqnames, int& ncon,
              array1<std::string>& names, array2<float>& amp, array2<float>& pha);

// Amplitude and phase (degrees, [0, 360)) of the complex sum re + i im.
void tide_polar_k(float re, float im, float& amp, float& pha);

}  // namespace zefrin::tide_lib
