/*
 * Finds a zone's row by linear search over its code; null if none.
 */
#include "nad27_zones.h"

namespace zefrin::nad27_zones {

const nad27_zone* find_zone(int code) {
  for (int i = 0; i < nzones; ++i)
    if (zone_table[i].code == code) return &zone_table[i];
  return nullptr;
}

}  // namespace zefrin::nad27_zones
