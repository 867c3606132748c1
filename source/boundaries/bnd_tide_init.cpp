// Set-up and summary of the tidal strings (kind 2) and the tidal-database strings (kinds 9 and 10).
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "boundaries/bnd_def.h"
#include "boundaries/bnd_lib.h"
#include "boundaries/bnd_tide.h"
#include "boundaries/boundaries.h"
#include "boundaries/tdb_init.h"
#include "boundaries/tide_lib.h"
#include "flow/flow_def.h"
#include "geospatial/geo_def.h"
#include "input/card_places.h"
#include "main/zefrin_def.h"
#include "utilities/diag_lib.h"
#include "utilities/file_helpers.h"
#include "utilities/fortran_format.h"
#include "utilities/math_const.h"
#include "utilities/series_lib.h"

namespace zefrin {

namespace {

// Used for speed_dp, so that the conversion is done in double and the product is not rounded to
// float first.
constexpr double deg2rad_dp = pi_d / 180.0;

std::string string_name(const std::string& bidfile, int idnum) {
  return "  Boundary ID file: " + bidfile + ", string " + std::to_string(idnum);
}

// The start year's speeds, nodal factors and equilibrium arguments of a tidal string's named constituents:
// the cards may come before the start date. A constituent without a table name (harmonic components
// switched to corrections) keeps its speed with factor 1 and argument 0.
void start_year_factors(tidal_bnd_type& r) {
  // Harmonic strings leave here with their speeds as read, and speed_dp is not allocated for them.
  if (!r.tidal || r.nconst < 1) return;
  array1<std::string> names("bnd_init.names");
  array1<float> speeds("bnd_init.speeds"), fnodal("bnd_init.fnodal"), vequil("bnd_init.vequil");
  array1<int> species("bnd_init.species");
  tide_lib::tidal_data(zefrin_def.iyr, names, speeds, species, fnodal, vequil);
  // Names are missing when the components came from a harmonic block. Sizing the array lets the
  // comparison below run for all components, and those that match no table name keep the defaults.
  if (!r.conname.allocated() || r.conname.size() != r.nconst) {
    r.conname.allocate(r.nconst);
  }
  r.nodfac.allocate(r.nconst);
  r.eqarg.allocate(r.nconst);
  r.speed_dp.allocate(r.nconst);
  for (int k = 1; k <= r.nconst; ++k) {
    // Defaults go in first and a table match overwrites them, so a component without a match still
    // has usable values. On a match the speed is replaced as well, not just the factors.
    r.nodfac(k) = 1.0f;
    r.eqarg(k) = 0.0f;
    r.speed_dp(k) = static_cast<double>(r.speed(k));
    for (int t = 1; t <= tide_lib::ntidecon; ++t)
      if (names(t) == r.conname(k)) {
        r.speed(k) = speeds(t) * deg2rad_f;
        // Taken from the table's degrees rather than from r.speed, which has already been rounded
        // to float in radians. For M2 this is 28.984 times pi/180, about 0.50587 radians per hour.
        r.speed_dp(k) = static_cast<double>(speeds(t)) * deg2rad_dp;
        r.nodfac(k) = fnodal(t);
        r.eqarg(k) = vequil(t) * deg2rad_f;
      }
  }
}

// Double speeds of database constituents: the table's where the name is in it, else the database's.
void double_speeds(int n, const array1<std::string>& names, const array1<float>& speed, array1<double>& speed_dp) {
  // Expects `names` and `speed` filled for 1 to n, with speed in radians per hour, so it can run
  // only after tdb_init. The float speeds are left as the database gave them; only the double copy
  // takes the table's value.
  array1<std::string> tn("bnd_init.names");
  array1<float> ts("bnd_init.speeds"), tf("bnd_init.fnodal"), tv("bnd_init.vequil");
  array1<int> tsp("bnd_init.species");
  tide_lib::tidal_data(zefrin_def.iyr, tn, ts, tsp, tf, tv);
  speed_dp.allocate(n);
  for (int k = 1; k <= n; ++k) {
    speed_dp(k) = static_cast<double>(speed(k));
    for (int t = 1; t <= tide_lib::ntidecon; ++t)
      if (tn(t) == names(k)) speed_dp(k) = static_cast<double>(ts(t)) * deg2rad_dp;
  }
}

}  // namespace

// Settles the two flags that bnd_tide_cards leaves behind. A string without constituents stops the
// run, while constituents without a string are dropped with a warning. This has to come before
// init_tidal, which reads the cells of every record up to ntidal and would meet a record without a
// cell file.
void bnd_tide_pairing() {
  bnd_def_t& b = bnd_def;
  const diag_lib::where named = card_read_place({"TIDAL_CELLSTRING", "HARMONIC_CELLSTRING"});
  if (b.tread && !b.tide_read)
    diag_lib::diag_print_error("Missing tidal constituents for cell string",
                               std::string("Tread= ") + (b.tread ? "T" : "F") + "  Tide_read=" + (b.tide_read ? "T" : "F"));
  if (!b.tread && b.tide_read) {
    // Only the block's own record has no cell string; the other tidal strings stand.
    int n = 0;
    // The records are closed up in place and keep their order. If the second of three has no cell
    // file, the third moves into its place and ntidal becomes 2. The test n != s avoids moving a
    // record onto itself.
    for (int s = 1; s <= b.ntidal; ++s)
      if (!b.tidalbnd(s).bidfile.empty()) {
        ++n;
        if (n != s) b.tidalbnd(n) = std::move(b.tidalbnd(s));
      }
    b.ntidal = n;
    diag_lib::diag_print_warning("Missing cell string for tidal constituents", "  Tidal constituents will be ignored");
  }
}

// The order within a string matters. The cells come first, because they size the arrays. Then come
// the factors, because they may replace the speeds, and after them the direction, because it needs
// the grid. The phase lags come last and use all three.
void init_tidal() {
  const geo_def_t& g = geo_def;
  for (int s = 1; s <= bnd_def.ntidal; ++s) {
    tidal_bnd_type& r = bnd_def.tidalbnd(s);
    bnd_lib::read_bndstr(r);
    // The correction is switched off for strings of fewer than three cells, ahead of the
    // allocation below, so wseadj is sized only for strings that keep it.
    if (r.ncells < 3) r.wseadjust = false;
    bnd_lib::zeroed(r.wseini, r.ncells);
    bnd_lib::zeroed(r.wsebnd, r.ncells);
    bnd_lib::zeroed(r.dwse, r.ncells);
    if (r.wseadjust) bnd_lib::zeroed(r.wseadj, r.ncells);
    start_year_factors(r);
    // The grid, and with it its angle, is read after the cards.
    if (r.incdir_card > -900.0f) r.incdir = incident_direction(r.incdir_card);
    grid_gradients(r.gradx_card, r.grady_card, r.dwsedx, r.dwsedy);
    r.cphase.allocate(r.ncells, r.nconst);
    r.cphase.fill(0.0f);
    // An empty string leaves before the mean depth is divided by ncells and before a reference
    // cell is looked up. Its arrays have been sized by then.
    if (r.ncells < 1) continue;
    const bool lag = r.incdir > -900.0f;
    float celerity = 0.0f;
    if (lag) {
      float h = 0.0f;
      // The depth in a cell is the water level offset less the bed level. An offset of 0.5 over
      // beds at -9.5 and -10.5 gives 10 and 11, and a mean of 10.5 m. One mean serves the whole
      // string, so the tide crosses it at a single speed.
      for (int j = 1; j <= r.ncells; ++j) h += r.wseoffset - g.zb(r.cells(j));
      h /= static_cast<float>(r.ncells);
      // Written as a negation so that a mean that is not a number stops here too. Past this point
      // the square root is real and the celerity, a divisor below, is not zero.
      if (!(h > 0.0f))
        diag_lib::diag_print_error("Tidal string with an incident direction has no water depth",
                                   "  Mean depth along the string: " + ffmt::f(h, 0, 3) + " m",
                                   string_name(r.bidfile, r.idnum));
      celerity = std::sqrt(h * flow_def.grav);
    }
    // The middle cell is the reference, with no offset and no lag of its own. Integer division
    // gives cell 2 for strings of 4 or 5 cells, and max() keeps a string of a single cell from
    // asking for cell 0.
    const int m = r.cells(std::max(1, r.ncells / 2));
    for (int j = 1; j <= r.ncells; ++j) {
      const int i = r.cells(j);
      const float dx = g.x(i) - g.x(m), dy = g.y(i) - g.y(m);
      // The gradient acts on the distance from the reference cell: a slope of 1e-5 over 2000 m
      // adds 0.02 m. It applies with or without an incident direction, hence its place ahead of
      // the skip.
      r.dwse(j) = r.dwsedx * dx + r.dwsedy * dy;
      if (!lag) continue;
      // The distance along the direction becomes a travel time in hours, to match speeds in
      // radians per hour. At 9.9 m/s, a cell 35640 m from the reference along that direction gets
      // t = 1, and M2 a shift of about 0.506 radians. Cells on the other side of the reference get
      // negative values.
      const float t = (dx * std::cos(r.incdir) + dy * std::sin(r.incdir)) / celerity / 3600.0f;
      for (int k = 1; k <= r.nconst; ++k) r.cphase(j, k) += r.speed(k) * t;
    }
  }
}

// Both kinds of string go through the same steps: cells and their global coordinates, then the
// database, then the double speeds. tdb_init is handed the coordinates that `head` has just
// filled, and double_speeds works on the constituents that were found, not on those asked for.
void init_tdb() {
  const geo_def_t& g = geo_def;
  auto head = [&](auto& r) {
    bnd_lib::read_bndstr(r);
    r.xbnd.allocate(r.ncells);
    r.ybnd.allocate(r.ncells);
    for (int j = 1; j <= r.ncells; ++j) {
      r.xbnd(j) = g.xglob(r.cells(j));
      r.ybnd(j) = g.yglob(r.cells(j));
    }
    bnd_lib::zeroed(r.wsebnd, r.ncells);
    bnd_lib::zeroed(r.wseadj, r.ncells);
    bnd_lib::zeroed(r.wseini, r.ncells);
  };
  for (int s = 1; s <= bnd_def.ntdbwse; ++s) {
    tdbwse_bnd_type& r = bnd_def.tdbwsebnd(s);
    head(r);
    // A file of the database that is missing names the block that asked for it.
    const diag_lib::where named = card_naming(r.dbname);
    nest_lib::tdb_init(r.dbname, r.dbpath, r.dbproj, r.ncells, r.xbnd, r.ybnd, r.ssiter, r.sswidth, r.nconst,
                       r.conname, r.nfound, r.foundname, r.speed, r.nodfac, r.eqarg, r.tdbamp, r.tdbphase);
    double_speeds(r.nfound, r.foundname, r.speed, r.speed_dp);
  }
  for (int s = 1; s <= bnd_def.ntdbwsevel; ++s) {
    tdbwsevel_bnd_type& r = bnd_def.tdbwsevelbnd(s);
    head(r);
    bnd_lib::zeroed(r.uini, r.ncells);
    bnd_lib::zeroed(r.ubnd, r.ncells);
    bnd_lib::zeroed(r.vini, r.ncells);
    bnd_lib::zeroed(r.vbnd, r.ncells);
    const diag_lib::where named = card_naming(r.dbname);
    // Matched by prefix, so FES952 and FES2004 are both caught by "FES". The test stands before
    // tdb_init so that the run ends with this explanation and not somewhere inside the database
    // reading.
    if (r.dbname.rfind("LEPROVOST", 0) == 0 || r.dbname.rfind("FES", 0) == 0)
      diag_lib::diag_print_error("Invalid Boundary Specified", "  Cannot use the LEPROVOST, FES952 or FES2004 tidal databases",
                                 "  These databases do not contain velocities.",
                                 "  Either change the boundary condition or select",
                                 "  a the tidal database which contains current velocities", "  such as TALVIK or HESSMORA7");
    // Handing over this bundle is what sets the call apart from the water-level one above, which
    // passes no velocity arrays. The summary later reads the same arrays of the record.
    nest_lib::tdb_vel_arrays vel{r.tdbuamp, r.tdbuphase, r.tdbvamp, r.tdbvphase, r.gridang};
    nest_lib::tdb_init(r.dbname, r.dbpath, r.dbproj, r.ncells, r.xbnd, r.ybnd, r.ssiter, r.sswidth, r.nconst,
                       r.conname, r.nfound, r.foundname, r.speed, r.nodfac, r.eqarg, r.tdbamp, r.tdbphase, &vel);
    double_speeds(r.nfound, r.foundname, r.speed, r.speed_dp);
  }
}

// ---- Summary -------------------------------------------------------------------------------------------

namespace {


// A grid angle of 360 (a grid given at 0 degrees) is the same as 0: brought fully into 0..360.
std::string deg_0_360(float d, int w, int dd) {
  // fmod keeps the sign of its argument, hence the second step: 450 becomes 90, while -90 stays
  // -90 and is then lifted to 270.
  d = std::fmod(d, 360.0f);
  if (d < 0.0f) d += 360.0f;
  return ffmt::f(d, w, dd);
}

void head_lines(std::vector<std::string>& out, const std::string& bidfile, const std::string& bidpath, int ncells,
                const char* cells_label) {
  out.push_back("      Cellstring File:          " + rtrim_blanks(bidfile));
  out.push_back("      Cellstring Path:          " + rtrim_blanks(bidpath));
  out.push_back(cells_label + ffmt::i(ncells, 6));
}

// One constituent table of a database string: min, max and vector mean of amplitude and phase per
// constituent over the string's cells.
void tdb_table(std::vector<std::string>& out, const char* title, const char* units, int ncells, int nfound,
               const array1<std::string>& names, const array1<float>& speed, const array1<float>& nodfac,
               const array1<float>& eqarg, const array2<float>& amp, const array2<float>& pha) {
  out.push_back(title);
  out.push_back("                             Amplitude            Phase         Nodal     Eq.");
  out.push_back(units);
  out.push_back("      ID  Name   [deg/hr]  Min   Max   Avg    Min   Max   Avg    [-]    [deg]");
  // Scratch columns: amp and pha are indexed by cell and constituent, while avgampdir takes the
  // values of one constituent as plain arrays.
  array1<float> a("bnd_print.amp"), p("bnd_print.pha");
  a.allocate(ncells);
  p.allocate(ncells);
  for (int k = 1; k <= nfound; ++k) {
    float amin = 0.0f, amax = 0.0f, pmin = 0.0f, pmax = 0.0f;
    for (int j = 1; j <= ncells; ++j) {
      a(j) = amp(j, k);
      p(j) = pha(j, k);
      // The first cell seeds the extremes. Starting from 0 would report a minimum of 0 for
      // amplitudes that are all positive. For a string without cells the zeros stand.
      amin = j == 1 ? a(j) : std::fmin(amin, a(j));
      amax = j == 1 ? a(j) : std::fmax(amax, a(j));
      pmin = j == 1 ? p(j) : std::fmin(pmin, p(j));
      pmax = j == 1 ? p(j) : std::fmax(pmax, p(j));
    }
    float am = 0.0f, pm = 0.0f;
    // Phases cannot be averaged as plain numbers. Two cells of amplitude 1 at 10 and 350 degrees
    // have a plain mean of 180, but as vectors they average to a phase of 0 with amplitude 0.985.
    // The minimum and maximum beside it are plain ones and would read 10 and 350.
    avgampdir(ncells, a, p, am, pm);
    std::string name = names(k);
    name.resize(6, ' ');
    out.push_back("      " + ffmt::i(k, 2) + "  " + name + ffmt::f(speed(k) * rad2deg_f, 9, 5) + " " +
                  ffmt::f(amin, 6, 3) + ffmt::f(amax, 6, 3) + ffmt::f(am, 6, 3) + " " + ffmt::f(pmin * rad2deg_f, 6, 1) +
                  ffmt::f(pmax * rad2deg_f, 6, 1) + ffmt::f(pm * rad2deg_f, 6, 1) + " " + ffmt::f(nodfac(k), 6, 3) + "  " +
                  ffmt::f(eqarg(k) * rad2deg_f, 6, 2));
  }
}

void projection_lines(std::vector<std::string>& out, const projection_type& p) {
  const geo_def_t& g = geo_def;
  // An index outside the name table is printed as its number, so an unexpected setting still shows
  // in the summary instead of reading past the array.
  auto name = [](const array1<std::string>& t, int k) {
    return (k >= t.lbound() && k <= t.ubound()) ? t(k) : std::to_string(k);
  };
  out.push_back("      Tidal Database Horizontal Projection");
  out.push_back("        Coordinate System:      " + name(g.hsystemnames, p.hsystem));
  // A local system has neither datum nor zone to report. In the other systems a zone of 0 is left
  // out.
  if (p.hsystem != hsystem_local) {
    out.push_back("        Datum:                  " + name(g.hdatumnames, p.hdatum));
    if (p.hzone != 0) out.push_back("        Zone:                   " + ffmt::i(p.hzone, 4));
  }
  out.push_back("        Units:                  " + name(g.hunitsnames, p.hunits));
}

}  // namespace

void tide_summary_tidal(std::vector<std::string>& out) {
  const bnd_def_t& b = bnd_def;
  for (int s = 1; s <= b.ntidal; ++s) {
    const tidal_bnd_type& r = b.tidalbnd(s);
    if (!r.tidal) {
      out.push_back("    Harmonic Boundary:         " + ffmt::i(s, 2));
    } else if (rtrim_blanks(r.staname).empty()) {
      out.push_back("    Tidal Boundary:            " + ffmt::i(s, 2));
    } else {
      out.push_back("      Tidal Station Boundary:   " + ffmt::i(s, 2));
      out.push_back("      Station Name:             " + rtrim_blanks(r.staname));
    }
    head_lines(out, r.bidfile, r.bidpath, r.ncells, "      Boundary Cells:         ");
    out.push_back("      Water Level Offset:     " + ffmt::f(r.wseoffset, 7, 3) + " m");
    // Gradients below this size count as none, and both gradient lines of the string are then left
    // out.
    const bool grad = std::fabs(r.dwsedx) > 1.0e-9f || std::fabs(r.dwsedy) > 1.0e-9f;
    if (grad)
      out.push_back("      Water Level Gradients:  " + std::string(" ") + ffmt::e(r.dwsedx, 9, 2) + " " +
                    ffmt::e(r.dwsedy, 9, 2));
    // Undoes incident_direction: an angle of pi on an unrotated grid gives 90 - 180 = -90, which
    // is printed as 270, the value the card would have had.
    if (r.incdir > -900.0f)
      out.push_back("      Incident Direction:       " +
                    deg_0_360(90.0f - r.incdir * rad2deg_f - geo_def.gridangle, 7, 3) + " deg");
    if (!r.tidal) {
      out.push_back("      Number of Harmonics:   " + ffmt::i(r.nconst, 6));
      out.push_back("      ID    Speed     Amplitude  Phase");
      out.push_back("           [deg/hr]      [m]     [deg]");
      for (int k = 1; k <= r.nconst; ++k)
        out.push_back("      " + ffmt::i(k, 2) + "  " + ffmt::f(r.speed(k) * rad2deg_f, 9, 5) + "  " +
                      ffmt::f(r.amp(k), 7, 3) + "  " + ffmt::f(r.phase(k) * rad2deg_f, 8, 2));
    } else {
      out.push_back("      Number of Constituents:   " + ffmt::i(r.nconst, 6));
      out.push_back("      ID  Name   Speed     Amplitude  Phase   Nodal Factor  Eq. Arg.");
      out.push_back("                [deg/hr]      [m]     [deg]       [-]        [deg]");
      for (int k = 1; k <= r.nconst; ++k) {
        // The allocation tests cover records whose names or factors were never filled; they print
        // as blank, 1 and 0.
        std::string name = r.conname.allocated() ? r.conname(k) : std::string();
        name.resize(6, ' ');
        const float f = r.nodfac.allocated() ? r.nodfac(k) : 1.0f;
        const float v = r.eqarg.allocated() ? r.eqarg(k) : 0.0f;
        out.push_back("      " + ffmt::i(k, 2) + "  " + name + ffmt::f(r.speed(k) * rad2deg_f, 9, 5) + "  " +
                      ffmt::f(r.amp(k), 7, 3) + "  " + ffmt::f(r.phase(k) * rad2deg_f, 8, 2) + "   " + ffmt::f(f, 7, 3) +
                      "    " + ffmt::f(v * rad2deg_f, 8, 2));
      }
    }
    if (grad) {
      // The earlier line gives the gradients along the grid's axes; here they are turned back by
      // the grid angle. With an angle of 90 degrees, a slope of 1e-5 along the grid's x comes out
      // as 0 and 1e-5.
      const float th = -geo_def.gridangle * deg2rad_f;
      float gx = std::cos(th) * r.dwsedx + std::sin(th) * r.dwsedy;
      float gy = std::cos(th) * r.dwsedy - std::sin(th) * r.dwsedx;
      // The turn leaves rounding remainders where a component should vanish, such as a cosine of
      // 90 degrees that is not quite 0. They are set to 0 so that the line does not show a tiny
      // slope.
      if (std::fabs(gx) < 1.0e-10f) gx = 0.0f;
      if (std::fabs(gy) < 1.0e-10f) gy = 0.0f;
      out.push_back("      Water Level Gradients:   " + std::string(" ") + ffmt::e(gx, 9, 2) + " " + ffmt::e(gy, 9, 2));
    }
    out.push_back(std::string("      WSE Forcing Correction:   ") + (r.wseadjust ? "ON" : "OFF"));
  }
}

// Counts and tables go by nfound, so the summary shows what the database supplied. For strings
// with velocities the three tables share names, speeds and factors; only amplitudes, phases and
// the unit line differ.
void tide_summary_tdb(std::vector<std::string>& out) {
  const bnd_def_t& b = bnd_def;
  const char* lev = "                  Speed         [m]               [deg]         Factor   Arg.";
  const char* vel = "                  Speed        [m/s]              [deg]         Factor   Arg.";
  for (int s = 1; s <= b.ntdbwse; ++s) {
    const tdbwse_bnd_type& r = b.tdbwsebnd(s);
    out.push_back("    Tidal Database Water Level Boundary: " + ffmt::i(s, 2));
    head_lines(out, r.bidfile, r.bidpath, r.ncells, "      Boundary Cells:           ");
    out.push_back("      Number of Constituents:   " + ffmt::i(r.nfound, 2));
    tdb_table(out, "      Summary of Water Level Constitients:", lev, r.ncells, r.nfound, r.foundname, r.speed, r.nodfac,
              r.eqarg, r.tdbamp, r.tdbphase);
    out.push_back(std::string("      WSE Forcing Correction:   ") + (r.wseadjust ? "ON" : "OFF"));
    out.push_back(std::string("        WSE Output:             ") + (r.wseout ? "ON" : "OFF"));
    projection_lines(out, r.dbproj);
  }
  for (int s = 1; s <= b.ntdbwsevel; ++s) {
    const tdbwsevel_bnd_type& r = b.tdbwsevelbnd(s);
    out.push_back("    Tidal Database Water Level and Velocity Boundary: " + ffmt::i(s, 2));
    head_lines(out, r.bidfile, r.bidpath, r.ncells, "      Boundary Cells:           ");
    out.push_back("      Number of Constituents:   " + ffmt::i(r.nfound, 2));
    tdb_table(out, "      Summary of Water Level Constitients:", lev, r.ncells, r.nfound, r.foundname, r.speed, r.nodfac,
              r.eqarg, r.tdbamp, r.tdbphase);
    tdb_table(out, "      Summary of U-Velocity Constitients:", vel, r.ncells, r.nfound, r.foundname, r.speed, r.nodfac,
              r.eqarg, r.tdbuamp, r.tdbuphase);
    tdb_table(out, "      Summary of V-Velocity Constitients:", vel, r.ncells, r.nfound, r.foundname, r.speed, r.nodfac,
              r.eqarg, r.tdbvamp, r.tdbvphase);
    out.push_back(std::string("      WSE Forcing Correction:   ") + (r.wseadjust ? "ON" : "OFF"));
    out.push_back(std::string("        WSE Output:               ") + (r.wseout ? "ON" : "OFF"));
    out.push_back(std::string("        Velocity Output:          ") + (r.velout ? "ON" : "OFF"));
    projection_lines(out, r.dbproj);
  }
}

}  // namespace zefrin
