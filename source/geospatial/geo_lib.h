// Grid library routines that work on their arguments only: the projection record's fixed states.
#pragma once

#include "geospatial/projection_type.h"

namespace zefrin::geo_lib {

// LOCAL datum and system, METERS, vertical LOCAL in METERS with offset 0. hzone keeps its value.
void proj_default(projection_type& proj);

// Every code field and the offset set to value, marking a record not yet given; hzone keeps its value.
void proj_undef(int value, projection_type& proj);

}  // namespace zefrin::geo_lib
