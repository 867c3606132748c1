// Set-up of a tidal-database string: projection, reader by database name, matching with the constituent
// table of the start year, smoothing along the string, radians.
#include "boundaries/tdb_init.h"

#include <cmath>
#include <filesystem>

#include "boundaries/tide_lib.h"
#include "geospatial/geo_def.h"
#include "geospatial/geo_proj_conv.h"
#include "input/card_places.h"
#include "main/zefrin_def.h"
#include "utilities/diag_lib.h"
#include "utilities/file_helpers.h"
#include "utilities/fortran_format.h"
#include "utilities/math_const.h"
#include "utilities/series_lib.h"

namespace zefrin::nest_lib {

namespace {

// Turns a database name and a string of points into constituents in radians. tdb_init checks the
// name, loads the start year's table, converts copies of the coordinates, lets the TARVEN or FES
// reader fill the arrays, joins the result to the table by constituent name and finally converts
// and smooths column by column. The start year and default folder come from zefrin_def, the grid
// projection and angle from geo_def, so both must be set before the call.
bool starts(const std::string& s, const char* p) { return s.rfind(p, 0) == 0; }

// Scales column k in place, so a column must pass through here exactly once.
void to_radians(array2<float>& a, int n, int k) {
  for (int i = 1; i <= n; ++i) a(i, k) *= deg2rad_f;
}

// Smooths one constituent's amplitude-phase series along the string (phases in radians).
void smooth_pairs(int ssiter, int sswidth, int n, array2<float>& amp, array2<float>& phase, int k) {
  // smoothampdir works on plain series, while amp and phase are points by constituents, so column
  // k is copied out and back.
  array1<float> a("tdb_init.amp"), p("tdb_init.phase");
  a.allocate(n);
  p.allocate(n);
  for (int i = 1; i <= n; ++i) {
    a(i) = amp(i, k);
    p(i) = phase(i, k);
  }
  int w = sswidth;
  smoothampdir(ssiter, w, n, a, p);
  for (int i = 1; i <= n; ++i) {
    amp(i, k) = a(i);
    // A negative angle is lifted by one turn: -0.5 becomes about 5.783.
    phase(i, k) = p(i) < 0.0f ? p(i) + twopi_f : p(i);
  }
}

}  // namespace

std::string tdb_resolve_path(const std::string& dbpath) {
  if (rtrim_blanks(dbpath).empty()) return rtrim_blanks(zefrin_def.flowpath);
  return name_in_folder(dbpath, zefrin_def.flowpath);
}

void tdb_init(const std::string& dbname, const std::string& dbpath, projection_type& dbproj, int n,
              const array1<float>& x, const array1<float>& y, int ssiter, int sswidth, int nreq,
              const array1<std::string>& reqnames, int& nconst, array1<std::string>& cname, array1<float>& speed,
              array1<float>& nodalf, array1<float>& eqarg, array2<float>& amp, array2<float>& phase,
              tdb_vel_arrays* vel) {
  // Every message of the set-up names the card that named the database.
  const diag_lib::where named = card_naming(dbname);
  // Nothing is read before the name is known to have a reader.
  const bool tarven = starts(dbname, "TALVIK") || starts(dbname, "HESSMORA7");
  // The start of the name is enough here; the fuller name picks the file suffix and the built-in
  // list later, in the FES reader.
  const bool fes = starts(dbname, "LEPROVOST") || starts(dbname, "FES");
  if (!tarven && !fes) diag_lib::diag_print_error("Invalid tidal database name: " + dbname);

  array1<std::string> tnames("tdb_init.names");
  array1<float> tspeed("tdb_init.speeds"), tnodal("tdb_init.nodal"), tequil("tdb_init.equil");
  array1<int> tspecies("tdb_init.species");
  tide_lib::tidal_data(zefrin_def.iyr, tnames, tspeed, tspecies, tnodal, tequil);

  // A local horizontal datum counts as not given. dbproj is the caller's object, so the defaults
  // remain set there after the return.
  if (dbproj.hdatum == hdatum_local) {
    diag_lib::diag_print_warning("Tidal Database Horizontal Projection not specified",
                                 " Assuming Projection: Geographic, NAD83, degrees");
    dbproj.hdatum = hdatum_nad83;
    dbproj.hsystem = hsystem_geographic;
    dbproj.hunits = hunits_degrees;
    dbproj.vdatum = vdatum_local;
    dbproj.vunits = vunits_meters;
    dbproj.voffset = 0.0f;
  }
  array1<float> xc("tdb_init.x"), yc("tdb_init.y");
  xc.allocate(n);
  yc.allocate(n);
  for (int i = 1; i <= n; ++i) {
    xc(i) = x(i);
    yc(i) = y(i);
  }
  geo_lib::proj_horiz_conv(geo_def.gridproj, dbproj, n, xc, yc);

  const std::string path = tdb_resolve_path(dbpath);
  if (tarven) {
    // The TARVEN reader takes the requested count through nconst, where 0 means every constituent
    // in the file, and returns the delivered count in the same variable.
    nconst = nreq;
    if (vel != nullptr) {
      // The reader fills its own struct; moving the arrays out avoids copying them, and the
      // references in vel stay bound to the caller's arrays.
      tide_lib::tarven_vel_t v;
      tide_lib::tide_tarven(dbname, path, n, xc, yc, nreq, reqnames, nconst, cname, speed, amp, phase, &v);
      vel->uamp = std::move(v.uamp);
      vel->uphase = std::move(v.upha);
      vel->vamp = std::move(v.vamp);
      vel->vphase = std::move(v.vpha);
    } else {
      tide_lib::tide_tarven(dbname, path, n, xc, yc, nreq, reqnames, nconst, cname, speed, amp, phase);
    }
  } else {
    tide_lib::tide_fes(dbname, path, n, xc, yc, nreq, reqnames, nconst, cname, amp, phase);
    speed.allocate(nconst);
    // The FES reader returns no speeds. The negative value marks them as open, so the matching
    // below skips the speed comparison and takes the table's speed.
    speed.fill(-1.0f);
  }

  nodalf.allocate(nconst);
  eqarg.allocate(nconst);
  for (int k = 1; k <= nconst; ++k) {
    // t is -1 while nothing matches, 0 for STEADY, otherwise the table row.
    int t = -1;
    if (cname(k) == "STEADY") {
      t = 0;
    } else {
      for (int j = 1; j <= tide_lib::ntidecon && t < 0; ++j)
        if (tnames(j) == cname(k)) t = j;
    }
    if (t < 0)
      diag_lib::diag_print_warning("Tidal constituent not found", "  Name: " + cname(k),
                                   "  Speed: " + ffmt::f(speed(k), 0, 6), "  Setting nodal factor to 1.0",
                                   "  Setting equilibrium argument to 0.0");
    // The continue also keeps 0 and -1 from being used as an index into the table arrays, which
    // start at 1.
    if (t < 1) {
      nodalf(k) = 1.0f;
      eqarg(k) = 0.0f;
      continue;
    }
    nodalf(k) = tnodal(t);
    eqarg(k) = tequil(t);
    // Both speeds are still in degrees per hour. For M2 (28.984104) a database value of 28.9841
    // passes and 28.985 is an error.
    if (speed(k) >= 0.0f && std::fabs(speed(k) - tspeed(t)) > 0.0001f)
      diag_lib::diag_print_error("Invalid tidal constituent ", "  speed found in tidal database", "  Name: " + cname(k),
                                 "  Speed: " + ffmt::f(speed(k), 0, 6), "  Setting nodal factor to 1.0",
                                 "  Setting equilibrium argument to 0.0");
    if (speed(k) < 0.0f) speed(k) = tspeed(t);
  }

  // Phases in radians first: the smoothing sums unit vectors of radian angles.
  const bool smooth = ssiter >= 1 && sswidth >= 3 && nconst >= 1;
  // Conversion waits until the speeds have been compared in degrees; M2 becomes about 0.505868
  // radians per hour.
  for (int k = 1; k <= nconst; ++k) {
    eqarg(k) *= deg2rad_f;
    speed(k) *= deg2rad_f;
    to_radians(phase, n, k);
    if (smooth) smooth_pairs(ssiter, sswidth, n, amp, phase, k);
  }
  if (vel != nullptr) {
    // The angle is only handed over; the components are not turned here.
    vel->gridang = geo_def.gridangle * deg2rad_f;
    for (int k = 1; k <= nconst; ++k) {
      to_radians(vel->uphase, n, k);
      to_radians(vel->vphase, n, k);
      if (smooth) {
        smooth_pairs(ssiter, sswidth, n, vel->uamp, vel->uphase, k);
        smooth_pairs(ssiter, sswidth, n, vel->vamp, vel->vphase, k);
      }
    }
  }
}

}  // namespace zefrin::nest_lib
