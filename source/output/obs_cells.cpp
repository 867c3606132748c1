// Observation cells: one text file per variable of each group, one line per output time.
#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "flow/flow_def.h"
#include "geospatial/geo_def.h"
#include "geospatial/geospatial.h"
#include "input/card_places.h"
#include "main/zefrin_def.h"
#include "output/hotstart_def.h"
#include "output/obs.h"
#include "output/obs_def.h"
#include "output/out_def.h"
#include "output/out_files.h"
#include "output/series_files.h"
#include "quasi3d/q3d_def.h"
#include "quasi3d/quasi3d.h"
#include "salinity/sal_def.h"
#include "sediment/sed_def.h"
#include "utilities/diag_lib.h"
#include "utilities/file_helpers.h"
#include "utilities/fortran_format.h"
#include "utilities/run_files.h"

namespace zefrin {

namespace {

constexpr int per_line = 255;

obscell_type& grp(int g) { return obs_def.obsgrp[static_cast<std::size_t>(g - 1)]; }

std::string header(const std::vector<int>& ids) {
  std::string out = "% time(hrs)";
  for (std::size_t k = 0; k < ids.size(); ++k) {
    if (k > 0 && k % per_line == 0) out += "\n% time(hrs)";
    out += ffmt::i(ids[k], 10);
  }
  return out + "\n";
}

// One data line: the time, then the values at the group's cells, breaking after every 255 values.
std::string data_line(const std::vector<int>& cells, const array1<float>& values) {
  std::string out = " " + ffmt::f(zefrin_def.timehrs, 11, 4);
  for (std::size_t k = 0; k < cells.size(); ++k) {
    if (k > 0 && k % per_line == 0) out += "\n";
    out += " " + ffmt::es(values(cells[k]), 11, 4);
  }
  return out + "\n";
}

void append(const std::string& file, const std::string& text) {
  std::ofstream out(file, std::ios::app);
  out << text;
}

// Which variables of group g are written in this run (the others get their header only).
bool written(int g, const std::string& var) {
  if (g == 1 && var == "velpro") return q3d_def.q3d;
  if (g == 3 && (var == "Csus" || var == "qtx" || var == "qty")) return sed_def.sedtrans;
  if (g == 3 && var == "sal") return sal_def.calcsal;
  if (g == 3 && var == "Csuspro") return false;
  if (g == 4) return sed_def.sedtrans && sed_def.pbk.allocated();
  return true;
}

// The velocity profile of every cell of group 1 at the station levels, one line per cell: the time (F9.3),
// the profile family, depth, current and wave mass flux, what the profile routine found (in its order), then
// the station profile as pairs u, v. Values break after every 255 like the other files.
void write_obs_velpro(const obscell_type& o, const std::string& file) {
  const flow_def_t& f = flow_def;
  q3d_def_t& q = q3d_def;
  const auto val = [](const array1<float>& a, int i) { return a.allocated() ? a(i) : 0.0f; };
  std::string text;
  for (int i : o.cells) {
    q3d_velpro_info p;
    q3d_velpro(i, q.nzsta, q.zsta.view(), p, q.usta.view(), q.vsta.view());
    std::vector<float> v = {f.h(i), f.u(i),  f.v(i), val(f.us, i), val(f.vs, i), p.uc,     p.vc,  p.nx, p.ny,
                            p.wx,   p.wy,    p.z0n,  p.zsn,        p.kappa,      p.evmean, p.nub, p.alpha};
    for (int k = 1; k <= q.nzsta; ++k) {
      v.push_back(q.usta(k));
      v.push_back(q.vsta(k));
    }
    text += " " + ffmt::f(zefrin_def.timehrs, 9, 3) + " " + ffmt::i(p.code, 3);
    for (std::size_t k = 0; k < v.size(); ++k) {
      if (k > 0 && k % per_line == 0) text += "\n";
      text += " " + ffmt::es(v[k], 11, 4);
    }
    text += "\n";
  }
  append(file, text);
}

bool has_header(int g, const std::string& var) {
  if (g == 3 && (var == "Csus" || var == "qtx" || var == "qty")) return sed_def.sedtrans;
  if (g == 3 && var == "sal") return sal_def.calcsal;
  return true;
}

}  // namespace

void obs_cell_init() {
  const zefrin_def_t& z = zefrin_def;
  const std::string prefix = rtrim_blanks(z.flowpath) + rtrim_blanks(z.casename) + "_";
  for (int g = 1; g <= obs_ngroups; ++g) {
    obscell_type& o = grp(g);
    if (!o.on) {
      o.interval = -1.0f;
      continue;
    }
    o.interval = static_cast<float>(std::max(static_cast<double>(o.interval), z.dtime0));
    o.files.clear();
    for (const std::string& v : o.varnames) o.files.push_back(prefix + v + ".txt");
  }
  // The cells first: a cell outside the active grid must stop the run before any file is touched.
  for (int g = 1; g <= obs_ngroups; ++g) {
    obscell_type& o = grp(g);
    for (int& c : o.cells) {
      const int id = c;
      const int active = active_cell_of(id);
      if (active < 1 || active > geo_def.ncells) {
        const diag_lib::where named =
            card_read_place({"ELEV_OBS_CELLS_BEGIN", "HYDRO_OBS_CELLS_BEGIN", "TIME_SERIES_OBS_CELLS_BEGIN",
                             "FLOW_OBS_CELLS_BEGIN", "Q_TRANS_OBS_CELLS_BEGIN", "BED_OBS_CELLS_BEGIN"});
        diag_lib::diag_print_error("Observation cell is not an active cell: ", std::to_string(id));
      }
      c = active;
    }
  }
  for (int g = 1; g <= obs_ngroups; ++g) {
    const obscell_type& o = grp(g);
    if (!o.on) continue;
    for (std::size_t j = 0; j < o.varnames.size(); ++j) {
      if (!has_header(g, o.varnames[j])) continue;
      note_output(o.files[j], out_kind_of(out_kind::obs_cells).name);
    }
  }
}

void obs_start_files() {
  for (int g = 1; g <= obs_ngroups; ++g) {
    const obscell_type& o = grp(g);
    if (!o.on) continue;
    for (std::size_t j = 0; j < o.varnames.size(); ++j) {
      if (!has_header(g, o.varnames[j])) continue;
      std::ofstream out(o.files[j], std::ios::trunc);
      out << header(o.fullids);
      if (!out) diag_lib::diag_print_error("Could not access output file " + o.files[j]);
    }
  }
}

void obs_continue_files() {
  // A record begins with its time in fixed notation (4 decimals); its continuation lines hold values with
  // exponents. The header a restart appended (its lines begin with "%") belongs to the record before it: a
  // restart from the same time drops it with the records after it and appends it again, one earlier stays.
  constexpr double after_record = 1.0e-4;  // hours: beyond the keep tolerance, within any step
  for (int g = 1; g <= obs_ngroups; ++g) {
    const obscell_type& o = grp(g);
    if (!o.on) continue;
    for (std::size_t j = 0; j < o.varnames.size(); ++j) {
      if (!has_header(g, o.varnames[j])) continue;
      double last = -1.0;
      const series_record_time record = [&last](const std::string& line, double& hours) {
        if (!line.empty() && line[0] == '%') {
          if (last < 0.0) return false;  // the header the file begins with
          hours = last + after_record;
          return true;
        }
        const std::size_t a = line.find_first_not_of(' ');
        if (line.empty() || a == std::string::npos) return false;
        const std::size_t b = line.find(' ', a);
        const std::string first = line.substr(a, b == std::string::npos ? std::string::npos : b - a);
        if (first.find_first_of("Ee") != std::string::npos) return false;
        if (!first_item_time(first, hours)) return false;
        last = hours;
        return true;
      };
      const bool continued = file_exists(o.files[j]);
      std::ofstream out;
      open_records(out, out_kind::obs_cells, o.files[j], header(o.fullids), record, continued_until() + 5e-5);
      // A second header shows where the restart began.
      if (continued) out << header(o.fullids);
      if (!out) diag_lib::diag_print_error("Could not access output file " + o.files[j]);
    }
  }
}

void write_obs_var(int g, int k, const array1<float>& values) {
  if (g < 1 || g > obs_ngroups || k < 1 || k > static_cast<int>(grp(g).files.size()))
    diag_lib::diag_print_error("No observation-cell file for group " + std::to_string(g) + ", variable " +
                               std::to_string(k));
  const obscell_type& o = grp(g);
  append(o.files[static_cast<std::size_t>(k - 1)], data_line(o.cells, values));
}

void write_obs_cell() {
  const zefrin_def_t& z = zefrin_def;
  const flow_def_t& f = flow_def;
  // The first time of a restarted run is the last one of the run it continues: already written.
  if (!hot_def.coldstart && z.timehrs == hot_def.hotstarttime) return;
  for (int g = 1; g <= obs_ngroups; ++g) {
    const obscell_type& o = grp(g);
    if (!o.on || !(std::fmod(z.timesecd, static_cast<double>(o.interval)) < 0.5)) continue;
    if (g == 1) {
      append(o.files[0], data_line(o.cells, f.u));
      append(o.files[1], data_line(o.cells, f.v));
      append(o.files[2], data_line(o.cells, f.eta));
      if (written(1, "velpro")) write_obs_velpro(o, o.files[3]);
    } else if (g == 2) {
      array1<float> qx("obs.qx"), qy("obs.qy");
      qx.allocate(geo_def.ncellsD);
      qy.allocate(geo_def.ncellsD);
      for (int i = 1; i <= geo_def.ncellsD; ++i) {
        qx(i) = f.u(i) * f.h(i);
        qy(i) = f.v(i) * f.h(i);
      }
      append(o.files[0], data_line(o.cells, qx));
      append(o.files[1], data_line(o.cells, qy));
    } else if (g == 3) {
      if (written(3, "Csus")) {
        array1<float> cs("obs.csus");
        cs.allocate(geo_def.ncellsD);
        for (int i = 1; i <= geo_def.ncellsD; ++i)
          cs(i) = static_cast<float>(f.iwet(i)) * sed_def.Ct(i) * sed_def.rs(i);
        append(o.files[0], data_line(o.cells, cs));
        append(o.files[1], data_line(o.cells, sed_def.qtx));
        append(o.files[2], data_line(o.cells, sed_def.qty));
      }
      if (written(3, "sal")) append(o.files[3], data_line(o.cells, sal_def.sal));
    } else if (written(4, "bed")) {
      array1<float> frac("obs.bed");
      frac.allocate(geo_def.ncellsD);
      for (int ks = 1; ks <= sed_def.nsed; ++ks) {
        for (int i = 1; i <= geo_def.ncellsD; ++i) frac(i) = sed_def.pbk(i, ks, 1);
        append(o.files[0], data_line(o.cells, frac));
      }
    }
  }
}

}  // namespace zefrin
