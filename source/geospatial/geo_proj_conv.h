// Conversion of point lists between two horizontal projections of one datum: NAD83 geographic, UTM (UPS
// near the poles) and State Plane through our own modules, NAD27 through GCTP. Points are converted in
// place; the arithmetic is 8-byte, the stored results 4-byte.
//
// Conventions: geographic coordinates are decimal degrees with x the longitude (positive east, results in
// (-180, 180]) and y the latitude; UTM and State Plane coordinates are x easting and y northing. On NAD83
// the unit codes only take part in the "nothing to do" test (same system and unit); NAD27 hands them to
// GCTP. UTM to geographic reads the grid's average latitude (geo_def.avglat): negative means the
// southern hemisphere, beyond 84 N or 80 S the polar grid.
#pragma once

#include "geospatial/projection_type.h"
#include "utilities/arrays.h"

namespace zefrin::geo_lib {

// Converts x(1..n), y(1..n) from projin to projout. Stops the run (and leaves every point as it was) on
// different datums, a pair of systems or units it cannot convert, an unknown zone, or a failure in GCTP.
void proj_horiz_conv(const projection_type& projin, const projection_type& projout, int n, array1<float>& x,
                     array1<float>& y);

// The two workers, by datum.
void reproject83(const projection_type& projin, const projection_type& projout, int n, array1<float>& x,
                 array1<float>& y);
void reproject27(const projection_type& projin, const projection_type& projout, int n, array1<float>& x,
                 array1<float>& y);

}  // namespace zefrin::geo_lib
