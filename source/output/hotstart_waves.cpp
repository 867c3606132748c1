// The waves' two time levels in a hot-start file: the group hot_wave_group at the file's root, its
// properties the two wave times ("Times", seconds), the cell count ("Cells", ghost cells included) and one
// array of every cell per level field (wave_level_fields()); inline, the wave model's depths on its grid;
// from datasets, the dataset step of the later level and whether the data had ended ("Dataset_Step"); with
// the roller, its fields on the wave grid (hot_roller_fields()): the energy its next solve starts from. A
// restart from the file carries the coupling on where the run that wrote it stood, instead of a start-up
// wave run on the restored flow or the datasets read again and masked with the restored wet cells.
#include <algorithm>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "geospatial/geo_def.h"
#include "main/zefrin_def.h"
#include "orvid.h"
#include "output/hotstart.h"
#include "output/hotstart_def.h"
#include "output/hotstart_props.h"
#include "roller/rol_def.h"
#include "steering/steering_def.h"
#include "steering/wave_flowgrid_def.h"
#include "steering/wave_levels.h"
#include "utilities/diag_lib.h"
#include "waves/wave_def.h"

namespace zefrin {

std::vector<std::pair<std::string, array2<float>*>> hot_roller_fields() {
  rol_def_t& r = rol_def;
  return {{"Roller_Energy", &r.roller_energy},
          {"Roller_Dissipation", &r.roller_diss},
          {"Roller_Stress_X", &r.roller_strx},
          {"Roller_Stress_Y", &r.roller_stry}};
}

void hot_write_waves(const std::string& file) {
  const zefrin_def_t& z = zefrin_def;
  const bool datasets = z.noptset == optset_dataset_waves;
  if ((z.noptset != optset_inline_waves && !datasets) || !z.waveflag || !wave_flowgrid_def.Whgt1.allocated()) return;
  const int nd = geo_def.ncellsD;
  const std::vector<double> times{static_cast<double>(steering_def.twave1), static_cast<double>(steering_def.twave2)};
  const std::vector<int> cells{nd};
  hot_write_property_group(file, hot_wave_group, "wave levels", [&](hid_t pid, orvid::ov_err_t& err) {
    orvid::ov_write_property_double(pid, "Times", 2, times, 0, err);
    bool ok = err >= 0;
    if (ok) orvid::ov_write_property_int(pid, "Cells", 1, cells, 0, err);
    ok = ok && err >= 0;
    for (const auto& [name, a] : wave_level_fields()) {
      if (!ok) break;
      orvid::ov_write_property_float(pid, name, nd, std::span<const float>(a->data(), static_cast<std::size_t>(nd)), 0,
                                     err);
      ok = err >= 0;
    }
    if (ok && datasets) {
      const std::vector<int> step{steering_def.nsteer, steering_def.wavdataend ? 1 : 0};
      orvid::ov_write_property_int(pid, "Dataset_Step", 2, step, 0, err);
      ok = err >= 0;
    }
    const wave_def_t& w = wave_def;
    const int nw = w.NI * w.NJ;
    if (ok && w.dep_wav.allocated() && nw > 0 && w.dep_wav.size() >= nw) {
      orvid::ov_write_property_float(pid, "Wave_Model_Depths", nw,
                                     std::span<const float>(w.dep_wav.data(), static_cast<std::size_t>(nw)), 0, err);
      ok = err >= 0;
    }
    if (rol_def.calc_roller && rol_def.roller_energy.allocated())
      for (const auto& [name, a] : hot_roller_fields()) {
        if (!ok) break;
        const int nr = a->size();
        orvid::ov_write_property_float(pid, name, nr, std::span<const float>(a->data(), static_cast<std::size_t>(nr)),
                                       0, err);
        ok = err >= 0;
      }
    return ok;
  });
}

void hot_take_wave_depths() {
  hot_wave_levels& hw = hot_def.waves;
  // Waves from datasets have no wave model.
  if (!hw.restored || zefrin_def.noptset != optset_inline_waves) return;
  wave_def_t& w = wave_def;
  const int nw = w.NI * w.NJ;
  if (hw.depths.empty() || static_cast<int>(hw.depths.size()) != nw || w.dep_wav.size() < nw) {
    diag_lib::diag_print_warning("The hot-start file holds no depths of the wave model for its grid: " +
                                     std::string(hot_wave_group),
                                 "   Its next run starts from the depths of its depth file");
    return;
  }
  float* d = w.dep_wav.data();
  for (int k = 0; k < nw; ++k) d[k] = hw.depths[static_cast<std::size_t>(k)];
}

void hot_read_waves(const std::string& file) {
  hot_wave_levels& hw = hot_def.waves;
  hw = hot_wave_levels{};
  const zefrin_def_t& z = zefrin_def;
  const bool datasets = z.noptset == optset_dataset_waves;
  if ((z.noptset != optset_inline_waves && !datasets) || !z.waveflag) return;
  const int nd = geo_def.ncellsD;
  const hot_group_read got = hot_read_property_group(file, hot_wave_group, [&](hid_t pid, orvid::ov_err_t& err) {
    int nt = 0, nc = 0;
    orvid::ov_get_property_number(pid, "Times", nt, err);
    if (err >= 0) orvid::ov_get_property_number(pid, "Cells", nc, err);
    std::vector<double> times(2, 0.0);
    std::vector<int> cells(1, 0);
    if (err >= 0 && nt == 2 && nc == 1) orvid::ov_read_property_double(pid, "Times", 2, times, err);
    if (err >= 0 && nt == 2 && nc == 1) orvid::ov_read_property_int(pid, "Cells", 1, cells, err);
    bool ok = err >= 0 && nt == 2 && nc == 1 && cells[0] == nd && times[0] <= times[1];
    for (const auto& field : wave_level_fields()) {
      if (!ok) break;
      int n = 0;
      orvid::ov_get_property_number(pid, field.first, n, err);
      std::vector<float> v(static_cast<std::size_t>(nd), 0.0f);
      if (err >= 0 && n == nd) orvid::ov_read_property_float(pid, field.first, nd, v, err);
      ok = err >= 0 && n == nd;
      hw.fields.push_back(std::move(v));
    }
    hw.twave1 = times[0];
    hw.twave2 = times[1];
    if (ok && datasets) {
      int n = 0;
      std::vector<int> step(2, 0);
      orvid::ov_get_property_number(pid, "Dataset_Step", n, err);
      if (err >= 0 && n == 2) orvid::ov_read_property_int(pid, "Dataset_Step", 2, step, err);
      ok = err >= 0 && n == 2 && step[0] >= 1;
      hw.dataset_step = step[0];
      hw.data_ended = step[1] != 0;
    }
    bool depths = false;
    if (ok) orvid::ov_does_prop_w_name_exist(pid, "Wave_Model_Depths", depths, err);
    ok = ok && err >= 0;
    if (ok && depths) {
      int n = 0;
      orvid::ov_get_property_number(pid, "Wave_Model_Depths", n, err);
      if (err >= 0 && n > 0) {
        hw.depths.assign(static_cast<std::size_t>(n), 0.0f);
        orvid::ov_read_property_float(pid, "Wave_Model_Depths", n, hw.depths, err);
      }
      ok = err >= 0;
    }
    // The roller's fields, all of them or none.
    for (const auto& field : hot_roller_fields()) {
      bool held = false;
      if (ok) orvid::ov_does_prop_w_name_exist(pid, field.first, held, err);
      ok = ok && err >= 0;
      if (!ok || !held) break;
      int n = 0;
      orvid::ov_get_property_number(pid, field.first, n, err);
      std::vector<float> v(static_cast<std::size_t>(std::max(n, 0)), 0.0f);
      if (err >= 0 && n > 0) orvid::ov_read_property_float(pid, field.first, n, v, err);
      ok = err >= 0 && n > 0;
      hw.roller.push_back(std::move(v));
    }
    if (hw.roller.size() != hot_roller_fields().size()) hw.roller.clear();
    return ok;
  });
  if (got.ok) {
    hw.read = true;
    diag_lib::diag_print_message("Read the wave levels: " + std::string(hot_wave_group));
  } else {
    hw = hot_wave_levels{};
    // A file of an earlier release holds no levels: the wave model runs at the start time, on the restored flow.
    if (got.held)
      diag_lib::diag_print_warning("Unable to read the wave levels of this grid: " + std::string(hot_wave_group),
                                   datasets ? "   The wave datasets are read again at the start time"
                                            : "   The wave model runs at the start time on the restored flow");
  }
}

}  // namespace zefrin
