// The friction's part of the restart state (hot_kept_group): what the step's last friction evaluation left.
#include "flow/flow_def.h"
#include "friction/fric_def.h"
#include "friction/friction.h"
#include "geospatial/geo_def.h"
#include "output/hotstart_def.h"
#include "utilities/restart_state.h"

namespace zefrin {

void fric_restart_state() {
  fric_def_t& fr = fric_def;
  const int nd = geo_def.ncellsD;
  restart_declare(restart_cells(hot_kept_group, "Bed_Friction_Coefficient", fr.cfrict, nd));
  restart_declare(restart_cells(hot_kept_group, "Bed_Friction_Speed", fr.uelwc, nd));
  // The Manning coefficient from which the next evaluation forms the drag coefficient: formed again at the
  // set-up from the restored depths, it would not be the run's.
  restart_declare(restart_cells(hot_kept_group, "Manning_Coefficient", fr.coefman, nd));
}

}  // namespace zefrin
