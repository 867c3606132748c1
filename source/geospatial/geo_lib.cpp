#include "geospatial/geo_lib.h"

namespace zefrin::geo_lib {

void proj_default(projection_type& proj) {
  proj.hdatum = 2;    // LOCAL
  proj.hsystem = 22;  // LOCAL
  proj.hunits = 2;    // METERS
  proj.vdatum = 9;    // LOCAL
  proj.vunits = 2;    // METERS
  proj.voffset = 0.0f;
}

void proj_undef(int value, projection_type& proj) {
  proj.hdatum = value;
  proj.hsystem = value;
  proj.hunits = value;
  proj.vdatum = value;
  proj.vunits = value;
  proj.voffset = static_cast<float>(value);
}

}  // namespace zefrin::geo_lib
