// The projection of one set of coordinates: horizontal datum, system, zone and unit, and vertical datum,
// unit and offset. The codes are turned into words by the name tables of geo_def.
#pragma once

namespace zefrin {

// Codes of the record's fields, each the position of its word in geo_def's name tables.
// Horizontal datum (hdatum)
inline constexpr int hdatum_nad27 = 0;
inline constexpr int hdatum_nad83 = 1;
inline constexpr int hdatum_local = 2;
// Horizontal system (hsystem): GCTP projection codes, and a local system
inline constexpr int hsystem_geographic = 0;
inline constexpr int hsystem_utm = 1;
inline constexpr int hsystem_stateplane = 2;
inline constexpr int hsystem_local = 22;
// Horizontal unit (hunits)
inline constexpr int hunits_radians = 0;
inline constexpr int hunits_feet = 1;
inline constexpr int hunits_meters = 2;
inline constexpr int hunits_seconds = 3;
inline constexpr int hunits_degrees = 4;
inline constexpr int hunits_us_feet = 5;
inline constexpr int hunits_intl_feet = 6;
// Vertical datum (vdatum), the ones set by code
inline constexpr int vdatum_navd88 = 7;
inline constexpr int vdatum_ngvd29 = 8;
inline constexpr int vdatum_local = 9;
// Vertical unit (vunits)
inline constexpr int vunits_feet = 1;
inline constexpr int vunits_meters = 2;
inline constexpr int vunits_us_feet = 3;
inline constexpr int vunits_intl_feet = 4;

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
