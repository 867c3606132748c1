// The fields a run carries in 8 bytes (the sediment's bed and layers, salinity, temperature) in a hot-start
// file: the group hot_kept_group at the file's root, its properties the cell count ("Cells", ghost cells
// included) and one array of every cell per field, in 8-byte reals. The 4-byte datasets beside them stay
// what every other reader takes; a restart from a file that holds both goes on from the 8-byte values the
// run held, instead of from their rounding.
#include <cmath>
#include <cstdio>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "geospatial/geo_def.h"
#include "orvid.h"
#include "output/hotstart.h"
#include "output/hotstart_def.h"
#include "output/hotstart_props.h"
#include "output/out_lib.h"
#include "salinity/sal_def.h"
#include "salinity/salinity.h"
#include "sediment/sed_bedlevel.h"
#include "sediment/sed_def.h"
#include "temperature/heat_def.h"
#include "temperature/temperature.h"
#include "utilities/diag_lib.h"

namespace zefrin {

namespace {

using out_lib::class_tag;
using out_lib::layer_tag;

using kept_list = std::vector<std::pair<std::string, std::vector<double>>>;

// Every 8-byte field the run carries, by its name in the file, every cell.
kept_list kept_fields() {
  const int nd = geo_def.ncellsD;
  kept_list out;
  const auto add = [&](std::string name, auto value) {
    std::vector<double> v(static_cast<std::size_t>(nd));
    for (int i = 1; i <= nd; ++i) v[static_cast<std::size_t>(i - 1)] = value(i);
    out.emplace_back(std::move(name), std::move(v));
  };
  const sed_def_t& s = sed_def;
  if (s.sedtrans && s.zbd.allocated()) {
    add("Bed_Elevation", [](int i) { return sed_bed_8(i); });
    if (s.nsed != 1 && s.dbd.allocated() && s.pbkd.allocated()) {
      for (int j = 1; j <= s.nlay; ++j) {
        add("Thickness" + layer_tag(j), [j](int i) { return sed_db(i, j); });
        for (int k = 1; k <= s.nsed; ++k)
          add("Fraction" + class_tag(k) + layer_tag(j), [k, j](int i) { return sed_pbk(i, k, j); });
      }
    }
  }
  if (sal_def.calcsal && sal_def.sald.allocated()) add("Salinity", [f = sal_field()](int i) { return f.value(i); });
  if (heat_def.calcheat && heat_def.heatd.allocated())
    add("Temperature", [f = heat_field()](int i) { return f.value(i); });
  return out;
}

// The field name of the file as read, or null.
const std::vector<double>* kept(const std::string& name) {
  for (const auto& [n, v] : hot_def.kept.fields)
    if (n == name) return &v;
  return nullptr;
}

std::string number(const char* format, double x) {
  char buf[40];
  std::snprintf(buf, sizeof buf, format, x);
  return buf;
}

// Takes the file's 8-byte values of name into a field through set(i, value), at every cell, when they
// belong to its 4-byte dataset: every active cell's value read from it (copy(i)) is their rounding. A
// dataset changed after the run wrote the file is not: then the 8-byte field is not used at all, a warning
// names the field and the first cell, and the field stays as its dataset gave it. (Taken cell by cell, an
// edited cell that kept its old rounding would take the old value, and the field would mix two states.)
template <class Copy, class Set>
void take(const std::string& name, Copy copy, Set set) {
  const std::vector<double>* v = kept(name);
  if (v == nullptr) return;
  const geo_def_t& g = geo_def;
  const int nc = g.ncells, nd = g.ncellsD;
  for (int i = 1; i <= nc; ++i) {
    const double x = (*v)[static_cast<std::size_t>(i - 1)];
    const float c = copy(i);
    if (static_cast<float>(x) == c) continue;
    const int id = g.active2full.allocated() ? g.active2full(i) : i;
    diag_lib::diag_print_warning(
        "The 8-byte field " + name + " of the hot-start file does not round to its 4-byte dataset",
        "   First cell: " + std::to_string(id) + " (8-byte " + number("%.17g", x) + ", 4-byte " +
            number("%.9g", static_cast<double>(c)) + ")",
        "   The 8-byte field is not used: the run goes on from the 4-byte dataset");
    return;
  }
  for (int i = 1; i <= nd; ++i) set(i, (*v)[static_cast<std::size_t>(i - 1)]);
}

// A scalar field becomes the values read from its dataset, then the file's 8-byte field.
void take_scalar(const std::string& name, kept_field<1> f, const array1<float>& read) {
  for (int i = 1; i <= read.size(); ++i) f.set(i, static_cast<double>(read(i)));
  if (f.held()) take(name, [&read](int i) { return read(i); }, [&f](int i, double x) { f.set(i, x); });
}

}  // namespace

void hot_write_kept(const std::string& file) {
  const kept_list fields = kept_fields();
  const bool step = !hot_step_properties().empty();
  if (fields.empty() && !step) return;
  const int nd = geo_def.ncellsD;
  const std::vector<int> cells{nd};
  hot_write_property_group(file, hot_kept_group, "8-byte fields", [&](hid_t pid, orvid::ov_err_t& err) {
    orvid::ov_write_property_int(pid, "Cells", 1, cells, 0, err);
    bool ok = err >= 0;
    for (const auto& [name, v] : fields) {
      if (!ok) break;
      orvid::ov_write_property_double(pid, name, nd, v, 0, err);
      ok = err >= 0;
    }
    return ok && hot_write_step(pid, err);
  });
}

void hot_read_kept(const std::string& file) {
  hot_kept_fields& hk = hot_def.kept;
  hk = hot_kept_fields{};
  const int nd = geo_def.ncellsD;
  // Only what this run carries: a kept field the file lacks restarts from its 4-byte dataset, a part of the
  // step it lacks leaves the step out (hot_take_step).
  std::vector<hot_step_property> wanted;
  for (const auto& field : kept_fields()) wanted.push_back({field.first, nd, false, false});
  for (const hot_step_property& pr : hot_step_properties()) wanted.push_back(pr);
  const hot_group_read got = hot_read_property_group(file, hot_kept_group, [&](hid_t pid, orvid::ov_err_t& err) {
    int nc = 0;
    orvid::ov_get_property_number(pid, "Cells", nc, err);
    std::vector<int> cells(1, 0);
    if (err >= 0 && nc == 1) orvid::ov_read_property_int(pid, "Cells", 1, cells, err);
    bool ok = err >= 0 && nc == 1 && cells[0] == nd;
    for (const hot_step_property& pr : wanted) {
      if (!ok) break;
      bool exists = false;
      orvid::ov_does_prop_w_name_exist(pid, pr.name, exists, err);
      ok = err >= 0;
      if (!ok || !exists) continue;
      int n = 0;
      orvid::ov_get_property_number(pid, pr.name, n, err);
      ok = err >= 0;
      // One of another size (another run's classes or budget) counts as missing.
      if (!ok || n != pr.count) continue;
      std::vector<double> v(static_cast<std::size_t>(n), 0.0);
      if (pr.integer) {
        std::vector<int> iv(static_cast<std::size_t>(n), 0);
        orvid::ov_read_property_int(pid, pr.name, n, iv, err);
        for (int m = 0; m < n; ++m) v[static_cast<std::size_t>(m)] = iv[static_cast<std::size_t>(m)];
      } else {
        orvid::ov_read_property_double(pid, pr.name, n, v, err);
      }
      ok = err >= 0;
      for (double x : v) ok = ok && std::isfinite(x);
      hk.fields.emplace_back(pr.name, std::move(v));
    }
    return ok;
  });
  hk.held = got.held;
  if (got.ok) {
    if (!hk.fields.empty()) diag_lib::diag_print_message("Read the 8-byte fields: " + std::string(hot_kept_group));
  } else {
    hk = hot_kept_fields{};
    hk.held = got.held;
    // A file of an earlier release holds none: the run goes on from the 4-byte datasets.
    if (got.held)
      diag_lib::diag_print_warning("Unable to read the 8-byte fields of this grid: " + std::string(hot_kept_group),
                                   "   The run goes on from the 4-byte datasets");
  }
}

void hot_take_kept_bed() {
  take(
      "Bed_Elevation", [](int i) { return geo_def.zb(i); },
      [bed = sed_bed(), level = sed_bed_level()](int i, double z) mutable {
        bed.set(i, z);
        level.set(i, z);
      });
}

void hot_take_kept_layers() {
  sed_def_t& s = sed_def;
  if (!s.dbd.allocated() || !s.pbkd.allocated()) return;
  for (int j = 1; j <= s.nlay; ++j) {
    take(
        "Thickness" + layer_tag(j), [j](int i) { return sed_def.db(i, j); },
        [j](int i, double t) { sed_db_set(i, j, t); });
    for (int k = 1; k <= s.nsed; ++k)
      take(
          "Fraction" + class_tag(k) + layer_tag(j), [k, j](int i) { return sed_def.pbk(i, k, j); },
          [k, j](int i, double p) { sed_pbk_set(i, k, j, p); });
  }
  for (int i = 1; i <= geo_def.ncellsD; ++i) sed_layers_shift(i);
}

void hot_take_kept_salinity(const array1<float>& read) { take_scalar("Salinity", sal_field(), read); }

void hot_take_kept_temperature(const array1<float>& read) { take_scalar("Temperature", heat_field(), read); }

}  // namespace zefrin
