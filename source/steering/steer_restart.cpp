// The coupling's part of the restart state (hot_wave_group): the two wave times and the level fields of
// wave_level_fields() on every cell, 4-byte as the fields are; from datasets also the dataset step the later
// level holds and whether the data had ended. The wave start-up takes them back. With wave statistics also
// the wave fields of the step (hot_kept_group).
#include <string>
#include <utility>
#include <vector>

#include "geospatial/geo_def.h"
#include "main/zefrin_def.h"
#include "output/hotstart_def.h"
#include "output/stat_def.h"
#include "steering/steering.h"
#include "steering/steering_def.h"
#include "steering/wave_flowgrid_def.h"
#include "steering/wave_levels.h"
#include "utilities/restart_state.h"

namespace zefrin {

void steer_restart_state() {
  const auto coupled = [] {
    const zefrin_def_t& z = zefrin_def;
    return (z.noptset == optset_inline_waves || z.noptset == optset_dataset_waves) && z.waveflag;
  };
  // The levels exist once the wave start-up has made them.
  const auto made = [] { return wave_flowgrid_def.Whgt1.allocated(); };
  restart_piece times = restart_members<float>(hot_wave_group, "Times", coupled,
                                               {&steering_def.twave1, &steering_def.twave2}, restart_at::waves);
  times.valid = made;
  times.count = [] { return 2; };
  times.accept = [](const std::vector<double>& v) { return v[0] <= v[1]; };
  restart_declare(times);
  const int nd = geo_def.ncellsD;
  for (const auto& [name, a] : wave_level_fields()) {
    restart_piece p = restart_cells(hot_wave_group, name, *a, nd, restart_at::waves);
    p.bytes = 4;
    p.in_run = coupled;
    p.valid = [a = a] { return a->allocated(); };
    restart_declare(p);
  }
  restart_piece step = restart_values(
      hot_wave_group, "Dataset_Step", [] { return zefrin_def.noptset == optset_dataset_waves && zefrin_def.waveflag; },
      [] {
        return std::vector<double>{static_cast<double>(steering_def.nsteer), steering_def.wavdataend ? 1.0 : 0.0};
      },
      [](const std::vector<double>& v) {
        steering_def.nsteer = static_cast<int>(v[0]);
        steering_def.wavdataend = v[1] != 0.0;
      },
      restart_at::waves, true);
  step.members = {{&steering_def.nsteer, sizeof steering_def.nsteer}, {&steering_def.wavdataend, sizeof steering_def.wavdataend}};
  step.valid = made;
  step.count = [] { return 2; };
  step.accept = [](const std::vector<double>& v) { return v[0] >= 1.0; };
  restart_declare(step);
  // Constant waves: what the set-up derived from the start's depths and currents, which stay for the run.
  // A file of the release before holds none: its restart derives them from the restored flow.
  wave_flowgrid_def_t& cw = wave_flowgrid_def;
  for (auto [name, a] : {std::pair{"Constant_Wave_Length", &cw.Wlen},
                         {"Constant_Wave_Orbital_Velocity", &cw.Worb},
                         {"Constant_Wave_Representative_Orbital_Velocity", &cw.Worbrep},
                         // The cells wet at some time so far, as every step's wave update widens them.
                         {"Constant_Wave_Wet_Mask", &cw.wetmask}}) {
    restart_piece p = restart_cells(hot_kept_group, name, *a, nd, restart_at::waves);
    p.in_run = [] { return steering_def.wavconst; };
    p.valid = [a = a] { return a->allocated(); };
    p.optional = true;
    restart_declare(std::move(p));
  }
  // With wave statistics, the wave fields of the step on its wet flags, which the statistics' update of the
  // restart time folds in (utilities/restart_def.h; that update runs before the first step). The wave
  // start-up makes the fields after the file is read, so they go back after the set-up.
  if (!stat_def.wave_stat) return;
  wave_flowgrid_def_t& w = wave_flowgrid_def;
  for (auto [name, a] : {std::pair{"Wave_Height", &w.Whgt},
                         {"Wave_Dissipation", &w.wavediss},
                         {"Wave_Length", &w.Wlen},
                         {"Wave_Period", &w.Wper},
                         {"Wave_Direction_X", &w.wunitx},
                         {"Wave_Direction_Y", &w.wunity}}) {
    restart_piece p = restart_cells(hot_kept_group, std::string("Statistics_") + name, *a, nd, restart_at::end);
    p.in_run = [] { return stat_def.wave_stat; };
    p.valid = [a = a] { return a->allocated(); };
    p.optional = true;
    p.together = "statistics";
    restart_declare(std::move(p));
  }
}

}  // namespace zefrin
