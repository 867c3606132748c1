// Salinity's part of the restart state (hot_kept_group): the field in 8 bytes beside its 4-byte dataset
// "Salinity", its previous level in both widths, and its gradients.
#include <utility>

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
  // The gradients of the step's last solve on a grid of other than plain rectangles: with the skewness
  // correction each evaluation corrects from the gradients the one before it left. A file of the release
  // before holds none: the first step starts from the gradients the set-up left.
  for (restart_piece p : {restart_cells(hot_kept_group, "Salinity_Gradient_X", sal_def.dsalx, nd),
                          restart_cells(hot_kept_group, "Salinity_Gradient_Y", sal_def.dsaly, nd)}) {
    p.optional = true;
    p.in_run = [a = p.in_run] { return a() && geo_def.nsimplecells != geo_def.ncells; };
    restart_declare(std::move(p));
  }
}

}  // namespace zefrin
