// The structures' part of the restart state (hot_kept_group): the discharges of the tide gates, weirs and
// culverts with their level derivatives as the step left them. The first evaluation of the next step relaxes
// a culvert's discharge with its previous value, and every one of them stands as the last evaluation before
// the step's final correction made it.
#include <vector>

#include "output/hotstart_def.h"
#include "structures/struct_def.h"
#include "structures/structures.h"
#include "utilities/restart_state.h"

namespace zefrin {

namespace {

std::vector<array1<float>*> structure_arrays() {
  struct_def_t& st = struct_def;
  return {&st.tgq,    &st.tgdqup, &st.tgdqdn, &st.tgflux,  &st.wrq,     &st.wrdqup,
          &st.wrdqdn, &st.wrflux, &st.cvq,    &st.cvdqbay, &st.cvdqsea, &st.cvvel};
}

// Those the run's structures have, in the order of the file.
std::vector<array1<float>*> structure_flows() {
  std::vector<array1<float>*> out;
  for (array1<float>* a : structure_arrays())
    if (a->allocated() && a->size() > 0) out.push_back(a);
  return out;
}

}  // namespace

void struct_restart_state() {
  restart_piece p = restart_values(
      hot_kept_group, "Structure_Flows", [] { return !structure_flows().empty(); },
      [] {
        std::vector<double> v;
        for (const array1<float>* a : structure_flows())
          for (int m = a->lbound(); m <= a->ubound(); ++m) v.push_back(static_cast<double>((*a)(m)));
        return v;
      },
      [](const std::vector<double>& v) {
        std::size_t n = 0;
        for (array1<float>* a : structure_flows())
          for (int m = a->lbound(); m <= a->ubound(); ++m) (*a)(m) = static_cast<float>(v[n++]);
      });
  for (array1<float>* a : structure_arrays()) p.arrays.push_back(a);
  restart_declare(p);
  // Whether the shut method-2 cells of the gates and weirs have had their water: a restart that gave it
  // again would add the water of the start to the water its run holds. A file of the release before holds
  // none: its restart gives it again, as it did.
  restart_piece started = restart_values(
      hot_kept_group, "Structure_Storage_Started", [] { return struct_def.ntidegate + struct_def.nweir > 0; },
      [] { return std::vector<double>{struct_def.storage_started ? 1.0 : 0.0}; },
      [](const std::vector<double>& v) { struct_def.storage_started = v[0] != 0.0; }, restart_at::end, true,
      {{&struct_def.storage_started, sizeof struct_def.storage_started}});
  started.optional = true;
  restart_declare(started);
}

}  // namespace zefrin
