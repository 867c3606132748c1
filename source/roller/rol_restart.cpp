// The roller's part of the restart state (hot_wave_group): its fields on the wave grid, the energy each
// roller solve starts from and the dissipation and stress of the last one, which the outputs read. Optional
// and all together: a file of an earlier release holds none (the wave start-up then makes its run).
#include <string>
#include <utility>
#include <vector>

#include "output/hotstart_def.h"
#include "roller/rol_def.h"
#include "roller/roller.h"
#include "utilities/diag_lib.h"
#include "utilities/restart_state.h"

namespace zefrin {

namespace {

std::vector<std::pair<const char*, array2<float>*>> roller_fields() {
  rol_def_t& r = rol_def;
  return {{"Roller_Energy", &r.roller_energy},
          {"Roller_Dissipation", &r.roller_diss},
          {"Roller_Stress_X", &r.roller_strx},
          {"Roller_Stress_Y", &r.roller_stry}};
}

}  // namespace

void rol_restart_state() {
  for (const auto& [name, a] : roller_fields()) {
    const bool energy = a == &rol_def.roller_energy;
    restart_piece p;
    p.group = hot_wave_group;
    p.name = name;
    p.bytes = 4;
    p.at = restart_at::waves;
    p.optional = true;
    p.together = "roller";
    p.in_run = [] { return rol_def.calc_roller; };
    p.valid = [] { return rol_def.roller_energy.allocated(); };
    // The wave grid is the wave model's set-up's, made after the file is read.
    p.count = [] { return -1; };
    p.get = [a = a] { return std::vector<double>(a->begin(), a->end()); };
    p.put = [a = a, energy](const std::vector<double>& v) {
      if (static_cast<int>(v.size()) != a->size()) {
        if (energy)
          diag_lib::diag_print_warning(
              "The hot-start file holds no roller fields for this wave grid: " + std::string(hot_wave_group),
              "   The roller's next solve starts from no energy");
        return;
      }
      float* d = a->data();
      for (std::size_t k = 0; k < v.size(); ++k) d[k] = static_cast<float>(v[k]);
    };
    p.arrays = {a};
    restart_declare(p);
  }
}

bool rol_restart_held() { return restart_file_values(hot_wave_group, "Roller_Energy") != nullptr; }

}  // namespace zefrin
