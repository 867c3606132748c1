// Geographic coordinates to and from the UTM grid, with the UPS grids beyond 84 N and 80 S. Single points,
// 8-byte arithmetic. Geographic coordinates are decimal degrees, longitude positive east; grid coordinates
// are meters. The routines print nothing: a failure comes back as a status for the caller to report.
#pragma once

namespace zefrin::utm2geo {

inline constexpr int utm_ok = 0;
inline constexpr int utm_bad_zone = -1;       // zone number outside 1..61
inline constexpr int utm_bad_ellipsoid = -2;  // ellipsoid code other than 1, 2, 3

// Grid zone pair of a point: zone = 1 + trunc((lon + 180) / 6) and a band index whose band latitude
// m = 8 * band - 80 keeps the point's hemisphere and polar class: m > 84 for latitudes above 84, m < -80
// below -80, m < 0 for other southern latitudes. lambda0 (radians) is the zone's central meridian, or 0 on
// the polar grids.
void get_grid_zone(double lon, double lat, int gridzone[2], double& lambda0);

// Central meridian (radians) of a grid zone pair: 6 * zone - 183 degrees, 0 on the polar grids.
int get_lambda0(const int gridzone[2], double& lambda0);

// Geographic to grid for the central meridian lambda0 (radians). ellipsoid: 1 Clarke 1866, 2 GRS 80 (b to
// 0.1 m), 3 WGS 84. Without a grid zone pair the point's latitude picks the grid (UPS beyond 84 N and 80 S)
// and southern points get the false northing of 10 000 000 m point by point. With one, its band picks the
// grid and hemisphere for every point as utm2ll does, so that the two are inverses of each other (a grid
// across the equator or beside the polar limit stays on one grid).
int ll2utm(double lon, double lat, double lambda0, int ellipsoid, double& easting, double& northing,
           const int* gridzone = nullptr);

// Grid to geographic; the grid zone pair gives the central meridian and the hemisphere or polar grid.
int utm2ll(double easting, double northing, double& lon, double& lat, const int gridzone[2], int ellipsoid);

}  // namespace zefrin::utm2geo
