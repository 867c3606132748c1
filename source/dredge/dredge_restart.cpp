// Dredging's part of the restart state (hot_dredge_group): the operations' running state, packed as the
// group's "Integers" and "Reals" (dredge_state_pack), and without sediment transport the bed the events have
// cut and filled, in 8 bytes beside its 4-byte dataset "Depth" (hot_kept_group). The state is put back as the
// file is read; one of other operations leaves every campaign to begin afresh, with a warning.
#include <string>
#include <vector>

#include "dredge/dredge.h"
#include "dredge/dredge_def.h"
#include "geospatial/geo_def.h"
#include "output/hotstart_def.h"
#include "sediment/sed_bedlevel.h"
#include "sediment/sed_def.h"
#include "utilities/diag_lib.h"
#include "utilities/restart_state.h"

namespace zefrin {

namespace {

void begins_afresh() {
  diag_lib::diag_print_warning("Unable to find the dredging state of these operations: " + std::string(hot_dredge_group),
                               "   Every dredge operation begins afresh");
}

// The operations' running members the packed state holds.
std::vector<restart_member> running_members() {
  dredge_def_t& d = dredge_def;
  std::vector<restart_member> out{{&d.dredge_elapsed, sizeof d.dredge_elapsed}};
  for (int op = 1; op <= d.ndredge_operations; ++op) {
    dredge_operation_type& o = d.dredge_operations(op);
    out.push_back({&o.active, sizeof o.active});
    out.push_back({&o.curcell, sizeof o.curcell});
    out.push_back({&o.totdredged, sizeof o.totdredged});
    out.push_back({&o.totplaced, sizeof o.totplaced});
    out.push_back({&o.totexcess, sizeof o.totexcess});
  }
  return out;
}

}  // namespace

void dredge_restart_state() {
  const auto on = [] { return dredge_def.dredging; };
  restart_piece ints = restart_values(
      hot_dredge_group, "Integers", on,
      [] {
        const std::vector<int> v = dredge_state_pack().ints;
        return std::vector<double>(v.begin(), v.end());
      },
      [](const std::vector<double>&) {}, restart_at::start, true, running_members());
  ints.count = [] { return -1; };
  restart_declare(ints);
  restart_piece reals = restart_values(
      hot_dredge_group, "Reals", on, [] { return dredge_state_pack().reals; },
      [](const std::vector<double>& v) {
        const std::vector<double>* i = restart_file_values(hot_dredge_group, "Integers");
        dredge_saved_state st;
        if (i != nullptr) st.ints.assign(i->begin(), i->end());
        st.reals = v;
        if (i != nullptr && dredge_state_unpack(st))
          diag_lib::diag_print_message("Read the dredging state: " + std::string(hot_dredge_group));
        else
          begins_afresh();
      },
      restart_at::start, false);
  reals.count = [] { return -1; };
  reals.missing = begins_afresh;
  restart_declare(reals);
  // The bed itself, when no sediment transport holds it (then the sediment declares it): the dataset holds
  // 4 bytes, on a mesh at the nodes.
  if (sed_def.sedtrans) return;
  restart_piece bed = restart_by_cell(
      hot_kept_group, "Bed_Elevation", restart_at::with_dataset, 1, geo_def.ncellsD,
      [](int, int i) { return static_cast<double>(geo_def.zb(i)); },
      [](int, int i, double z) { sed_bed().set(i, z); }, [] { return geo_def.zb.allocated(); }, {&geo_def.zb});
  bed.dataset = "Depth";
  bed.rounded = [](int i) { return geo_def.zb(i); };
  restart_declare(bed);
}

}  // namespace zefrin
