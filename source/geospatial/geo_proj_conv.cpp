/*
 * Moves a list of points from one horizontal projection to another within the same datum.
 * proj_horiz_conv refuses differing datums, returns early when there is nothing to do, and
 * otherwise passes the list to reproject27 or reproject83. Both workers check the systems and
 * zones, compute in double into the scratch arrays xo and yo, and copy these to x and y after the
 * last point, so an error midway leaves no half-converted list. Both also read the average
 * latitude in geo_def, which therefore has to be set before a conversion.
 */
#include "geospatial/geo_proj_conv.h"

#include <cmath>
#include <string>
#include <vector>

#include "gctp_adapter.h"
#include "geospatial/geo_def.h"
#include "spcs83_combined.h"
#include "utilities/diag_lib.h"
#include "utilities/math_const.h"
#include "utm2geo.h"

namespace zefrin::geo_lib {

namespace {

// These must stay equal to the codes kept in hsystem: reproject27 compares the same field with
// sys_utm and with the hsystem_ constants.
constexpr int sys_geographic = 0, sys_utm = 1, sys_state_plane = 2;
constexpr int utm_ellipsoid = 3;  // WGS 84; GRS 80 differs from it by 0.1 mm in the semi-minor axis

// Used for messages only. A code outside the table, or a table not yet allocated, gives the bare
// number, so reporting a bad code does not index out of bounds.
std::string system_name(int code) {
  const array1<std::string>& t = geo_def.hsystemnames;
  if (t.allocated() && code >= t.lbound() && code <= t.ubound()) return t(code);
  return std::to_string(code);
}

[[noreturn]] void cannot_convert(const projection_type& projin, const projection_type& projout) {
  diag_lib::diag_print_error("Cannot convert from ", system_name(projin.hsystem), " to ",
                             system_name(projout.hsystem));
}

[[noreturn]] void invalid_zone(const projection_type& proj) {
  diag_lib::diag_print_error("Invalid projection zone: " + std::to_string(proj.hzone),
                             "  Coordinate system: " + system_name(proj.hsystem));
}

void check_utm_zone(const projection_type& proj) {
  if (proj.hzone < 1 || proj.hzone > 60) invalid_zone(proj);
}

// The zone check takes three codes, of which only the first is used here. Zone 0, the "not given"
// value, is refused before the module is asked.
void check_spcs83_zone(const projection_type& proj) {
  const int zones[3] = {proj.hzone, 0, 0};
  if (proj.hzone == 0 || spcs83_combined::check_zone_code(zones) != spcs83_combined::spcs_ok) invalid_zone(proj);
}

// Longitude in (-180, 180].
double wrap_lon_k(double lon) {
  while (lon <= -180.0) lon += 360.0;
  while (lon > 180.0) lon -= 360.0;
  // The upper end belongs to the range and the lower does not: -180 comes back as 180, and 190 as
  // -170.
  return lon;
}

}  // namespace

void proj_horiz_conv(const projection_type& projin, const projection_type& projout, int n, array1<float>& x,
                     array1<float>& y) {
  // This comes before the early return, so two datums are refused even when system and units
  // agree.
  if (projin.hdatum != projout.hdatum)
    diag_lib::diag_print_error("Cannot convert between different Horizontal Projections");
  // Zones take no part: two UTM records in different zones keep their points.
  if (projin.hsystem == projout.hsystem && projin.hunits == projout.hunits) return;
  if (projin.hdatum == hdatum_nad27) {
    reproject27(projin, projout, n, x, y);
  } else if (projin.hdatum == hdatum_nad83) {
    reproject83(projin, projout, n, x, y);
  }
  // LOCAL, or any other datum: nothing to convert.
}

// Handles geographic to or from UTM and geographic to or from State Plane. UTM to State Plane, or
// one system in two different units, ends in cannot_convert.
void reproject83(const projection_type& projin, const projection_type& projout, int n, array1<float>& x,
                 array1<float>& y) {
  const int in = projin.hsystem, out = projout.hsystem;
  const double avglat = static_cast<double>(geo_def.avglat);
  // A negative n gives empty arrays and loops that do not run, though the zone is still checked.
  std::vector<double> xo(static_cast<std::size_t>(n > 0 ? n : 0)), yo(xo.size());

  if (in == sys_geographic && out == sys_utm) {
    check_utm_zone(projout);
    int gridzone[2];
    double lambda0 = 0.0;
    // The first argument is the zone's central meridian: zone 18 gives 6 * 18 - 183 = -75 degrees.
    // It is worked out once from the zone number, not from the longitudes of the points.
    utm2geo::get_grid_zone(6.0 * projout.hzone - 183.0, avglat, gridzone, lambda0);
    for (int i = 1; i <= n; ++i) {
      const auto k = static_cast<std::size_t>(i - 1);
      utm2geo::ll2utm(static_cast<double>(x(i)), static_cast<double>(y(i)), lambda0, utm_ellipsoid, xo[k], yo[k],
                      gridzone);
    }
  } else if (in == sys_utm && out == sys_geographic) {
    check_utm_zone(projin);
    int gridzone[2];
    double lambda0 = 0.0;
    utm2geo::get_grid_zone(6.0 * projin.hzone - 183.0, avglat, gridzone, lambda0);
    for (int i = 1; i <= n; ++i) {
      const auto k = static_cast<std::size_t>(i - 1);
      utm2geo::utm2ll(static_cast<double>(x(i)), static_cast<double>(y(i)), xo[k], yo[k], gridzone, utm_ellipsoid);
    }
  } else if (in == sys_geographic && out == sys_state_plane) {
    check_spcs83_zone(projout);
    const int zones[3] = {projout.hzone, 0, 0};
    for (int i = 1; i <= n; ++i) {
      const auto k = static_cast<std::size_t>(i - 1);
      // The module takes positive-west longitudes; an east longitude (Alaska zone 10 across 180) goes in
      // as 360 - lon west.
      const double lon = static_cast<double>(x(i));
      const double lonw = lon > 0.0 ? 360.0 - lon : -lon;
      // The module puts northing before easting, so yo comes before xo. A longitude of -150 goes
      // in as 150 and one of 179 as 181.
      spcs83_combined::geo2stpl(lonw, static_cast<double>(y(i)), zones, false, yo[k], xo[k]);
    }
  } else if (in == sys_state_plane && out == sys_geographic) {
    check_spcs83_zone(projin);
    const int zones[3] = {projin.hzone, 0, 0};
    const double deg = 180.0 / pi_d;
    for (int i = 1; i <= n; ++i) {
      const auto k = static_cast<std::size_t>(i - 1);
      double lat = 0.0, lonw = 0.0;
      spcs83_combined::stpl2geo(static_cast<double>(y(i)), static_cast<double>(x(i)), zones, lat, lonw);
      // The module returns radians, positive west, hence the factor and the minus sign. 181
      // degrees west becomes -181 and wraps to 179.
      xo[k] = wrap_lon_k(-lonw * deg);
      yo[k] = lat * deg;
    }
  } else {
    cannot_convert(projin, projout);
  }
  for (int i = 1; i <= n; ++i) {
    const auto k = static_cast<std::size_t>(i - 1);
    x(i) = static_cast<float>(xo[k]);
    y(i) = static_cast<float>(yo[k]);
  }
}

// Takes any pairing of the three systems, including UTM to State Plane directly and one system in
// two units.
void reproject27(const projection_type& projin, const projection_type& projout, int n, array1<float>& x,
                 array1<float>& y) {
  // GCTP reads its codes beyond these as other systems and units (21 Robinson, 5 international feet).
  auto usable = [](const projection_type& p) {
    return p.hsystem >= hsystem_geographic && p.hsystem <= hsystem_stateplane && p.hunits >= hunits_radians &&
           p.hunits <= hunits_degrees;
  };
  if (!usable(projin) || !usable(projout)) cannot_convert(projin, projout);
  // One hemisphere flag serves both ends of the conversion; an average latitude of exactly 0
  // counts as north.
  const bool south = geo_def.avglat < 0.0f;
  proj_conv::gctp_desc from, to;
  // UTM zones are range-checked here, before the descriptors are built; other zones are refused by
  // nad27_desc returning false.
  for (const projection_type* p : {&projin, &projout})
    if (p->hsystem == sys_utm) check_utm_zone(*p);
  if (!proj_conv::nad27_desc(projin.hsystem, projin.hzone, projin.hunits, south, from)) invalid_zone(projin);
  if (!proj_conv::nad27_desc(projout.hsystem, projout.hzone, projout.hunits, south, to)) invalid_zone(projout);

  std::vector<double> xo(static_cast<std::size_t>(n > 0 ? n : 0)), yo(xo.size());
  for (int i = 1; i <= n; ++i) {
    const double pin[2] = {static_cast<double>(x(i)), static_cast<double>(y(i))};
    double pout[2] = {0.0, 0.0};
    const long status = proj_conv::gtpz0(pin, from, to, pout);
    if (status != 0)
      diag_lib::diag_print_error("Coordinate conversion failed, GCTP status: " + std::to_string(status));
    xo[static_cast<std::size_t>(i - 1)] = pout[0];
    yo[static_cast<std::size_t>(i - 1)] = pout[1];
  }
  for (int i = 1; i <= n; ++i) {
    x(i) = static_cast<float>(xo[static_cast<std::size_t>(i - 1)]);
    y(i) = static_cast<float>(yo[static_cast<std::size_t>(i - 1)]);
  }
}

}  // namespace zefrin::geo_lib
