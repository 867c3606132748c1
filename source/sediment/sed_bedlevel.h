// The bed the sediment advances in 8-byte reals (sed_def.zbd) and its rounded copy geo_def.zb, which the
// flow and every other reader use; the helpers here keep the two in step.
#pragma once

#include "geospatial/geo_def.h"
#include "sediment/sed_def.h"

namespace zefrin {

// Cell i's bed becomes z: the 8-byte bed and its rounded copy.
inline void sed_bed_set(int i, double z) {
  sed_def.zbd(i) = z;
  geo_def.zb(i) = static_cast<float>(z);
}

// The 8-byte bed of a cell whose rounded copy now holds zb: its own while it still rounds to zb, else zb
// itself, where a writer other than the sediment step set the bed (dredging, a structure, a restart, a
// boundary copy): that writer's value is then the bed.
inline double sed_bed_of(double zd, float zb) { return static_cast<float>(zd) == zb ? zd : static_cast<double>(zb); }

// Cell i's bed in 8 bytes where the sediment holds one, else its 4-byte bed: what the bed change since the
// start is taken from, so that a change far below the bed's last place is kept in the output.
inline double sed_bed_8(int i) {
  const float zb = geo_def.zb(i);
  return sed_def.zbd.allocated() ? sed_bed_of(sed_def.zbd(i), zb) : static_cast<double>(zb);
}

}  // namespace zefrin
