// The projection of one set of coordinates: horizontal datum, system, zone and unit, and vertical datum,
// unit and offset. The codes are turned into words by the name tables of geo_def.
#pragma once

namespace zefrin {

struct projection_type {
  int hdatum = 0;        // 0 NAD27, 1 NAD83, 2 LOCAL
  int hsystem = 0;       // 0..21 GCTP projection codes, 22 LOCAL
  int hzone = 0;         // UTM zone (hsystem 1) or State Plane zone code (hsystem 2)
  int hunits = 0;        // 0 RADIANS, 1 FEET, 2 METERS, 3 SECONDS, 4 DEGREES, 5 US_FEET, 6 INTL_FEET
  int vdatum = 0;        // 0..9, see vdatumnames
  int vunits = 0;        // 1 FEET, 2 METERS, 3 US_FEET, 4 INTL_FEET
  float voffset = 0.0f;  // in the record's vertical unit
};

}  // namespace zefrin
