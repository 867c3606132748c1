// Salinity's part of the restart state (hot_kept_group): the field in 8 bytes beside its 4-byte dataset
// "Salinity", and its previous level in both widths.
#include "geospatial/geo_def.h"
#include "output/hotstart_def.h"
#include "salinity/sal_def.h"
#include "salinity/salinity.h"
#include "utilities/restart_state.h"

namespace zefrin {

void sal_restart_state() {
  const int nd = geo_def.ncellsD;
  restart_piece field = restart_kept_cells(hot_kept_group, "Salinity", sal_field, nd, restart_at::with_dataset);
  field.dataset = "Salinity";
  field.rounded = [](int i) { return sal_def.sal(i); };
  restart_declare(field);
  restart_declare(restart_kept_cells(hot_kept_group, "Salinity_Previous", sal_level, nd, restart_at::start));
}

}  // namespace zefrin
