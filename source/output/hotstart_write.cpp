// Hot-start writing: at the hot-start times the state goes into a new file, which then replaces the old
// hot-start file in one rename. A crash, a kill or a full disk while writing leaves the previous file
// whole: it may be the only restart of a long run.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "dredge/dredge.h"
#include "dredge/dredge_def.h"
#include "flow/flow_def.h"
#include "geospatial/geo_def.h"
#include "main/zefrin_def.h"
#include "orvid.h"
#include "output/hotstart.h"
#include "output/hotstart_def.h"
#include "output/hotstart_file.h"
#include "output/hotstart_props.h"
#include "output/out_lib.h"
#include "salinity/sal_def.h"
#include "sediment/sed_def.h"
#include "temperature/heat_def.h"
#include "utilities/diag_lib.h"
#include "utilities/file_helpers.h"
#include "utilities/fortran_format.h"
#include "utilities/restart_state.h"
#include "utilities/run_stopped.h"

namespace zefrin {

namespace {

// Hot-start times are compared in 8-byte seconds: a 4-byte hour count misses most multiples of 0.1 h.
constexpr double due_tolerance_s = 0.5;

// The dredge operations' running state, the pieces of the group hot_dredge_group at the file's root (no
// cell fields: no "Cells").
void write_dredge_state(const std::string& file) {
  const std::vector<const restart_piece*> pieces = restart_pieces(hot_dredge_group);
  hot_write_property_group(file, hot_dredge_group, "dredging state",
                           [&](hid_t pid, orvid::ov_err_t& err) { return hot_write_pieces(pid, pieces, -1, err); });
}

// Every dataset of the hot-start file, written into file (which exists and is an empty ORVID file).
void write_datasets(const std::string& file) {
  const hot_def_t& h = hot_def;
  const flow_def_t& f = flow_def;
  const float t = zefrin_def.timehrs;
  const std::string& path = h.hotpath;
  out_lib::writescalh5(file, path, "Water_Pressure", f.p, "m^2/s^2", t, 1);
  out_lib::writescalh5(file, path, "Water_Elevation", f.eta, "m", t, 1);
  // The water each cell holds, dry cells too: what a restart's continuity goes on from.
  if (f.phold.allocated()) out_lib::writescalh5(file, path, "Held_Water_Pressure", f.phold, "m^2/s^2", t, 1);
  out_lib::writevech5(file, path, "Current_Velocity", f.u, f.v, "m/s", t, 1);
  const int nd = geo_def.ncellsD;
  array1<float> col("hot_write.col");
  // The bed, where the run moves it: a restart must not go back to the set-up bed.
  if (sed_def.sedtrans || dredge_def.dredging) {
    col.allocate(nd);
    for (int i = 1; i <= nd; ++i) col(i) = -geo_def.zb(i);
    out_lib::writescalh5(file, path, "Depth", col, "m", t, 1);
  }
  if (sed_def.sedtrans) {
    const sed_def_t& s = sed_def;
    if (s.nsed == 1) {
      for (int i = 1; i <= nd; ++i) col(i) = s.Ctk(i, 1);
      out_lib::writescalh5(file, path, "Concentration", col, "kg/m^3", t, 1);
    } else {
      for (int k = 1; k <= s.nsed; ++k) {
        for (int i = 1; i <= nd; ++i) col(i) = s.Ctk(i, k);
        out_lib::writescalh5(file, path, "Concentration" + out_lib::class_tag(k), col, "kg/m^3", t, 1);
      }
      for (int j = 1; j <= s.nlay; ++j) {
        const std::string layer = " (" + std::to_string(j) + ")";
        for (int i = 1; i <= nd; ++i) col(i) = s.db(i, j);
        out_lib::writescalh5(file, path, "Thickness" + layer, col, "m", t, 1);
        for (int k = 1; k <= s.nsed; ++k) {
          for (int i = 1; i <= nd; ++i) col(i) = s.pbk(i, k, j);
          out_lib::writescalh5(file, path, "Fraction" + out_lib::class_tag(k) + layer, col, "none", t, 1);
        }
      }
    }
  }
  if (sal_def.calcsal) out_lib::writescalh5(file, path, "Salinity", sal_def.sal, "ppt", t, 1);
  if (heat_def.calcheat) out_lib::writescalh5(file, path, "Temperature", heat_def.heat, "deg C", t, 1);
  if (dredge_def.dredging) write_dredge_state(file);
  hot_write_waves(file);
  hot_write_kept(file);
  hot_write_ramp(file);
}

// The new file must open and hold the water pressure at the current time.
bool file_complete(const std::string& file) {
  hid_t fid = -1, gid = -1;
  orvid::ov_err_t err = -1;
  orvid::ov_open_file(file, orvid::orviddefs::readonly, fid, err);
  if (err < 0) return false;
  bool ok = false;
  orvid::ov_open_group(fid, rtrim_blanks(hot_def.hotpath) + "Current_Velocity", gid, err);
  if (err >= 0) {
    int nt = 0;
    orvid::ov_get_dataset_num_times(gid, nt, err);
    ok = err >= 0 && nt == 1;
    orvid::ov_close_group(gid, err);
  }
  orvid::ov_close_file(fid, err);
  return ok && err >= 0;
}

}  // namespace

bool hot_write_due() {
  hot_def_t& h = hot_def;
  const double t = zefrin_def.timesecd;
  const double previous = h.last_due_check >= 0.0 ? h.last_due_check : t - zefrin_def.dtimed;
  h.last_due_check = t;
  bool due = false;

  if (h.hottime_on && !h.hottime_done) {
    const double target = h.hottime * 3600.0;
    if (std::fabs(t - target) < due_tolerance_s) {
      due = true;
      h.hottime_done = true;
    } else if (t > target + due_tolerance_s) {
      h.hottime_done = true;
      if (previous < target - due_tolerance_s)
        diag_lib::diag_print_warning("Hot start time " + ffmt::f(h.hottime, 10, 4) + " hrs was stepped over",
                                     "  No hot start file is written for it");
    }
  }

  if (h.hotrecur_on) {
    const double interval = h.hotinterval * 3600.0;
    const long long k = std::llround(t / interval);
    if (std::fabs(t - static_cast<double>(k) * interval) < due_tolerance_s && k != h.last_multiple && k > 0) {
      due = true;
      h.last_multiple = k;
    } else {
      // A multiple of the interval strictly between the previous and this time was never hit.
      const double first = std::floor((previous + due_tolerance_s) / interval) + 1.0;
      const double last = std::ceil((t - due_tolerance_s) / interval) - 1.0;
      if (first <= last && static_cast<long long>(last) != h.last_multiple) {
        h.last_multiple = static_cast<long long>(last);
        diag_lib::diag_print_warning(
            "Hot start time " + ffmt::f(last * h.hotinterval, 10, 4) + " hrs was stepped over",
            "  No hot start file is written for it");
      }
    }
  }
  return due;
}

double hot_time_ahead(double start_s, double end_s) {
  const hot_def_t& h = hot_def;
  double first = -1.0;
  const auto take = [&](double t) {
    if (t > start_s + due_tolerance_s && t <= end_s + due_tolerance_s && (first < 0.0 || t < first)) first = t;
  };
  if (h.hottime_on) take(h.hottime * 3600.0);
  if (h.hotrecur_on && h.hotinterval > 0.0) {
    const double interval = h.hotinterval * 3600.0;
    take((std::floor((start_s + due_tolerance_s) / interval) + 1.0) * interval);
  }
  return first;
}

void hot_write() {
  const diag_lib::where doing = diag_lib::where::doing("the hot-start output");
  if (!hot_write_due()) return;
  diag_lib::diag_print_message("", "Writing Hotstart File at: " + ffmt::f(zefrin_def.timehrs, 13, 4) + " hrs");
  hot_write_orvid();
}

void hot_write_orvid() {
  const std::string hotfile = rtrim_blanks(hot_def.hotfile);
  if (!replace_file_whole(hotfile, false, write_datasets, file_complete))
    diag_lib::diag_print_error("Could not write hot start file: ", hotfile);
}

}  // namespace zefrin
