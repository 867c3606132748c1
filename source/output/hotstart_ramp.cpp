// What the start-up ramp blends from, in a hot-start file written while the ramp acts: the group
// hot_ramp_group at the file's root, its properties the cells of the boundary strings with start levels
// and their levels, those with start velocities and their u and v, and the salinity and temperature
// strings' cells and start values. A restart inside the ramp from a file that holds them ramps on from the
// start values of the run that wrote it, not from the restored state.
#include <string>
#include <utility>
#include <vector>

#include "boundaries/boundaries.h"
#include "input/card_places.h"
#include "main/zefrin_def.h"
#include "orvid.h"
#include "output/hotstart.h"
#include "output/hotstart_def.h"
#include "output/hotstart_props.h"
#include "salinity/sal_def.h"
#include "salinity/salinity.h"
#include "temperature/heat_def.h"
#include "temperature/temperature.h"
#include "utilities/diag_lib.h"
#include "utilities/file_helpers.h"

namespace zefrin {

namespace {

struct int_list {
  const char* name;
  std::vector<int>* v;
};
struct float_list {
  const char* name;
  std::vector<float>* v;
};

// The lists of r by their names in the file.
std::vector<int_list> int_lists(hot_ramp_start& r) {
  return {{"Level_Cells", &r.level_cells},
          {"Velocity_Cells", &r.velocity_cells},
          {"Salinity_Cells", &r.sal_cells},
          {"Temperature_Cells", &r.heat_cells}};
}
std::vector<float_list> float_lists(hot_ramp_start& r) {
  return {{"Level", &r.level}, {"U", &r.u}, {"V", &r.v}, {"Salinity", &r.sal}, {"Temperature", &r.heat}};
}

}  // namespace

void hot_write_ramp(const std::string& file) {
  const zefrin_def_t& z = zefrin_def;
  // Past the ramp the start values no longer act.
  if (!(z.rampdur > 0.0f) || !(z.ramp < 1.0f)) return;
  hot_ramp_start r;
  bnd_ramp_start b = bnd_start_pack();
  r.level_cells = std::move(b.level_cells);
  r.level = std::move(b.level);
  r.velocity_cells = std::move(b.velocity_cells);
  r.u = std::move(b.u);
  r.v = std::move(b.v);
  if (sal_def.calcsal) sal_start_pack(r.sal_cells, r.sal);
  if (heat_def.calcheat) heat_start_pack(r.heat_cells, r.heat);
  hot_write_property_group(file, hot_ramp_group, "ramp's start values", [&](hid_t pid, orvid::ov_err_t& err) {
    bool ok = true;
    // An empty list is left out: a property holds at least one value.
    for (const auto& [name, v] : int_lists(r)) {
      if (!ok) break;
      if (v->empty()) continue;
      orvid::ov_write_property_int(pid, name, static_cast<int>(v->size()), *v, 0, err);
      ok = err >= 0;
    }
    for (const auto& [name, v] : float_lists(r)) {
      if (!ok) break;
      if (v->empty()) continue;
      orvid::ov_write_property_float(pid, name, static_cast<int>(v->size()), *v, 0, err);
      ok = err >= 0;
    }
    return ok;
  });
}

void hot_read_ramp(const std::string& file) {
  hot_ramp_start& r = hot_def.ramp;
  r = hot_ramp_start{};
  const hot_group_read got = hot_read_property_group(file, hot_ramp_group, [&](hid_t pid, orvid::ov_err_t& err) {
    bool ok = true;
    const auto read = [&](const char* name, auto& v, auto reader) {
      if (!ok) return;
      bool exists = false;
      orvid::ov_does_prop_w_name_exist(pid, name, exists, err);
      ok = err >= 0;
      if (!ok || !exists) return;
      int n = 0;
      orvid::ov_get_property_number(pid, name, n, err);
      ok = err >= 0 && n > 0;
      if (!ok) return;
      v.assign(static_cast<std::size_t>(n), {});
      reader(name, n, v);
      ok = err >= 0;
    };
    for (const auto& [name, v] : int_lists(r))
      read(name, *v,
           [&](const char* nm, int n, std::vector<int>& x) { orvid::ov_read_property_int(pid, nm, n, x, err); });
    for (const auto& [name, v] : float_lists(r))
      read(name, *v,
           [&](const char* nm, int n, std::vector<float>& x) { orvid::ov_read_property_float(pid, nm, n, x, err); });
    return ok;
  });
  r.read = got.ok;
  if (!got.ok) {
    r = hot_ramp_start{};
    if (got.held) {
      const dataset_place at = reading_dataset(rtrim_blanks(hot_def.icfile), hot_ramp_group);
      diag_lib::diag_print_warning("Unable to read the ramp's start values: " + std::string(hot_ramp_group),
                                   "   The ramp goes on from the restored state");
    }
  }
}

void hot_take_ramp() {
  const hot_ramp_start& r = hot_def.ramp;
  if (!r.read) return;
  // Each part changes nothing when its cells are not this run's: it keeps the restored state's values.
  const bnd_ramp_start b{r.level_cells, r.level, r.velocity_cells, r.u, r.v};
  bool ok = bnd_start_unpack(b);
  if (sal_def.calcsal) ok = sal_start_unpack(r.sal_cells, r.sal) && ok;
  if (heat_def.calcheat) ok = heat_start_unpack(r.heat_cells, r.heat) && ok;
  if (ok)
    diag_lib::diag_print_message("Read the ramp's start values: " + std::string(hot_ramp_group));
  else {
    const dataset_place at = reading_dataset(rtrim_blanks(hot_def.icfile), hot_ramp_group);
    diag_lib::diag_print_warning(
        "The ramp's start values are of other boundary strings: " + std::string(hot_ramp_group),
        "   Those strings ramp from the restored state");
  }
}

}  // namespace zefrin
