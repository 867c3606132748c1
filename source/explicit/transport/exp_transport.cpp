// The transport state of the explicit solver on a Cartesian grid, made once at set-up: the salinity and
// sediment-library records with the water volume of every cell, the face-flux work arrays and the cells
// the salinity strings set. And the dredging clock of the explicit loop.
#include "dredge/dredge.h"
#include "dredge/dredge_def.h"
#include "explicit/flow/exp_checks.h"
#include "explicit/exp_global_def.h"
#include "explicit/exp_tel.h"
#include "explicit/transport/exp_transport_def.h"
#include "explicit/explicit.h"
#include "flow/flow_def.h"
#include "geospatial/geo_def.h"
#include "salinity/sal_def.h"
#include "sediment/sed_def.h"
#include "sediment/sed_bedlevel.h"

namespace zefrin {

void initialize_transport() {
  exp_transport_def_t& tr = exp_transport_def;
  flow_def_t& f = flow_def;
  const geo_def_t& g = geo_def;
  const int nd = g.ncellsD;
  auto volume = [&](int i) { return (f.eta(i) - g.zb(i)) * g.dx(i) * g.dy(i); };
  tr.dtsalacc = 0.0f;
  tr.dtsedacc = 0.0f;
  if (sal_def.calcsal) {
    tr.saltcell.allocate(nd);
    for (int i = 1; i <= nd; ++i) tr.saltcell(i) = salt_type{0.0f, static_cast<double>(volume(i)), 0.0, 0.0};
    exp_pair_salinity_strings();
  }
  if (sed_def.sedtrans) {
    exp_sed_tables_changed();
    tr.adsscell.allocate(nd);
    for (int i = 1; i <= nd; ++i) {
      tr.adsscell(i) = adss_type{};
      tr.adsscell(i).vol = volume(i);
    }
    if (!f.acoef.allocated()) f.acoef.allocate(g.nmaxfaces, nd);
  }
  if (sal_def.calcsal || sed_def.sedtrans) {
    tr.trqx.allocate(nd);
    tr.trqy.allocate(nd);
  }
  exp_check_intervals_at_start();
}

void exp_dredge_clock() {
  dredge_def_t& d = dredge_def;
  d.dredge_elapsed += exp_global_def.dt;
  if (d.dredge_elapsed < d.dredge_interval) return;
  const bool moved = dredge_op();
  d.dredge_elapsed = 0.0f;
  if (!moved) return;
  // The ghost cells' bed follows its cells, as at set-up; the depths follow from the bed every step.
  const exp_global_def_t& e = exp_global_def;
  geo_def_t& g = geo_def;
  const int nc = g.ncells;
  if (g.igridtype == gridtype_tel) {
    exp_ghost_beds_tel();
    return;
  }
  for (int j = 1; j <= g.ncellsD - nc; ++j) sed_bed().set(nc + j, g.zb(e.ghostsrc(j)));
}

}  // namespace zefrin
