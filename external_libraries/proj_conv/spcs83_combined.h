// NAD83 geographic coordinates to and from the State Plane Coordinate System of 1983: Lambert conformal
// conic, transverse Mercator and the oblique Mercator of Alaska zone 1 on GRS 80, with the zone constants
// of NOAA Manual NOS NGS 5 (Stem, 1989) plus the Kentucky single zone. Single points, 8-byte arithmetic,
// longitudes positive west. The routines print nothing: a failure comes back as a status.
#pragma once

#include <string>

namespace zefrin::spcs83_combined {

inline constexpr int spcs_ok = 0;
inline constexpr int spcs_bad_zone = -1;      // the code is in no row of the table
inline constexpr int spcs_no_constants = -2;  // the zone has no NAD83 constants (type "N")

// One row of the zone table. Parameters by type, angles in decimal degrees unless stated:
// "L": central meridian (west), false easting, northing of the grid origin, southern and northern standard
//      parallels, latitude of the grid origin;
// "T": central meridian (west), false easting, latitude of the origin, scale denominator (k0 = 1 - 1/p4;
//      exactly 1 for "HI 5"), false northing, unused;
// "O": longitude of the origin (west), false easting, false northing, skew azimuth (radians), latitude of
//      the origin, scale denominator.
struct spzone_row {
  int code;   // 0 in rows that can never be selected
  char type;  // 'L', 'T', 'O' or 'N'
  const char* label;
  double p[6];
};

inline constexpr int nspzones = 135;
// The zone table, in its fixed row order.
const spzone_row* tblspc();
// The row of a zone code, or nullptr when no selectable row has it.
const spzone_row* find_zone(int code);

// Geographic (degrees; lon positive west, or positive east when east is true) to plane (meters) for each
// code of zones in order up to the first 0; the outputs hold the last zone converted. Returns the first
// failing code's status, spcs_ok when none failed.
int geo2stpl(double lon, double lat, const int zones[3], bool east, double& northing, double& easting);

// Plane (meters) to geographic: lat and lon in radians, lon positive west. Same zone list and status.
int stpl2geo(double northing, double easting, const int zones[3], double& lat, double& lon);

// spcs_ok when every code of the list up to the first 0 is usable, else the first failing code's status.
int check_zone_code(const int zones[3]);

}  // namespace zefrin::spcs83_combined
