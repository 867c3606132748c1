// The temperature's part of the restart state (hot_kept_group): the field in 8 bytes beside its 4-byte
// dataset "Temperature", its previous level in both widths, and its gradients.
#include <utility>

#include "geospatial/geo_def.h"
#include "output/hotstart_def.h"
#include "temperature/heat_def.h"
#include "temperature/temperature.h"
#include "utilities/restart_state.h"

namespace zefrin {

void heat_restart_state() {
  const int nd = geo_def.ncellsD;
  restart_piece field = restart_kept_cells(hot_kept_group, "Temperature", heat_field, nd, restart_at::with_dataset);
  field.dataset = "Temperature";
  field.rounded = [](int i) { return heat_def.heat(i); };
  restart_declare(field);
  restart_declare(restart_kept_cells(hot_kept_group, "Temperature_Previous", heat_level, nd, restart_at::start));
  // The gradients of the step's last solve on a grid of other than plain rectangles, as the salinity's.
  for (restart_piece p : {restart_cells(hot_kept_group, "Temperature_Gradient_X", heat_def.dheatx, nd),
                          restart_cells(hot_kept_group, "Temperature_Gradient_Y", heat_def.dheaty, nd)}) {
    p.optional = true;
    p.in_run = [a = p.in_run] { return a() && geo_def.nsimplecells != geo_def.ncells; };
    restart_declare(std::move(p));
  }
  // Where the weather series of the surface exchange looks for its window from. A file of the release before
  // holds none: the search starts from the series' beginning.
  restart_piece cursor = restart_members<int>(hot_kept_group, "Heat_Exchange_Cursor", [] { return heat_def.nhx > 0; },
                                              {&heat_def.hxinc});
  cursor.optional = true;
  restart_declare(cursor);
}

}  // namespace zefrin
