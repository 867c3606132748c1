/*
 * Overwrites a caller's projection record in place, with either local metre defaults or one marker
 * value.
 */
#include "geospatial/geo_lib.h"

namespace zefrin::geo_lib {

void proj_default(projection_type& proj) {
  proj.hdatum = hdatum_local;
  proj.hsystem = hsystem_local;
  proj.hunits = hunits_meters;
  proj.vdatum = vdatum_local;
  proj.vunits = vunits_meters;
  proj.voffset = 0.0f;
}

void proj_undef(int value, projection_type& proj) {
  proj.hdatum = value;
  proj.hsystem = value;
  proj.hunits = value;
  proj.vdatum = value;
  proj.vunits = value;
  // A marker beyond 2^24 in magnitude may round here, while the integer codes keep it exactly.
  proj.voffset = static_cast<float>(value);
}

}  // namespace zefrin::geo_lib
