// Initial-condition reading: the state of a hot start from an ORVID file (a hot-start file, a solution
// file of an earlier run) or from an ASCII dataset file.
//
// The file is read in place and read-only. It is never copied to a work file: a fixed work name beside
// the user's file would destroy a file of that name, and the copy is not needed to read.
#include <hdf5.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "dredge/dredge.h"
#include "dredge/dredge_def.h"
#include "flow/flow_def.h"
#include "geospatial/geo_def.h"
#include "geospatial/geospatial.h"
#include "input/card_values.h"
#include "input/in_lib.h"
#include "input/in_lib_items.h"
#include "interpolation/dataset_readers.h"
#include "interpolation/interp_lib.h"
#include "orvid.h"
#include "output/hotstart.h"
#include "output/hotstart_def.h"
#include "output/hotstart_props.h"
#include "output/out_def.h"
#include "output/out_lib.h"
#include "salinity/sal_def.h"
#include "salinity/salinity.h"
#include "sediment/sed_bedlevel.h"
#include "sediment/sed_def.h"
#include "sediment/sed_layers.h"
#include "temperature/heat_def.h"
#include "temperature/temperature.h"
#include "utilities/diag_lib.h"
#include "utilities/file_helpers.h"
#include "utilities/math_const.h"
#include "utilities/restart_def.h"
#include "utilities/restart_state.h"
#include "utilities/unitconv_lib.h"

namespace zefrin {

namespace {

std::string ic_path(const std::string& name) { return rtrim_blanks(hot_def.icpath) + name; }

// A start value of an active cell beyond what any water takes (a number cut into another, a unit slip)
// stops the run naming the dataset: the run would only end later as divergent. The null value -999 is
// taken: the solution files hold it at dry cells.
void check_start_values(const array1<float>& x, float bound, const char* what, const char* unit,
                        const std::string& path) {
  for (int i = 1; i <= geo_def.ncells; ++i) {
    const float v = x(i);
    if (std::fabs(v) <= bound) continue;
    char text[96];
    std::snprintf(text, sizeof text, " is beyond +/-%g %s at cell %d: %g", static_cast<double>(bound), unit,
                  geo_def.active2full.allocated() ? geo_def.active2full(i) : i, static_cast<double>(v));
    diag_lib::diag_print_error(std::string("Initial ") + what + text, "  File: " + rtrim_blanks(hot_def.icfile),
                               "  Path: " + path);
  }
}

// A dataset of another grid would be read as if it were this grid's: its first values land on the wrong
// cells (or a shorter one fails half-read). Its number of values must be the grid file's cell count, as
// for the ASCII file. A dataset that is not there passes: the caller decides what is missing.
void check_size(const std::string& path) {
  const std::string file = rtrim_blanks(hot_def.icfile);
  hid_t fid = -1, gid = -1;
  orvid::ov_err_t err = -1;
  orvid::ov_open_file(file, orvid::orviddefs::readonly, fid, err);
  if (err < 0) return;
  int n = 0;
  orvid::ov_open_group(fid, path, gid, err);
  if (err >= 0) {
    orvid::ov_get_dataset_numvals(gid, n, err);
    orvid::ov_err_t e2 = 0;
    orvid::ov_close_group(gid, e2);
  }
  orvid::ov_err_t e3 = 0;
  orvid::ov_close_file(fid, e3);
  if (err >= 0 && n != geo_def.ncellsfull)
    diag_lib::diag_print_error("Invalid initial conditions size", "  Size of dataset does not match grid.",
                               "  File: " + file, "  Path: " + path,
                               "  Values: " + std::to_string(n) + "  Grid cells: " + std::to_string(geo_def.ncellsfull));
}

// Values read for the active cells must be numbers: a NaN or infinity would only show steps later as a
// diverged step naming nothing.
void check_finite(const std::string& path, const array1<float>& a) {
  for (int i = 1; i <= geo_def.ncells; ++i) {
    if (std::isfinite(a(i))) continue;
    const int cell = geo_def.active2full.allocated() ? geo_def.active2full(i) : i;
    diag_lib::diag_print_error("Value is not a finite number in initial condition file",
                               "  File: " + rtrim_blanks(hot_def.icfile), "  Path: " + path,
                               "  Cell: " + std::to_string(cell), in_lib::value_piece(a(i)));
  }
}

// The bounds of the values of a dataset of the initial-condition file, by its name; nullptr for the fields
// whose every finite value a run can start from (levels, velocities, depths, fluxes).
const card_bound* ic_bound(const std::string& name) {
  if (name == "Salinity") return &file_value_bound("SALINITY_IC");
  if (name == "Temperature") return &file_value_bound("HEAT_IC");
  if (name.starts_with("Concentration")) return &file_value_bound("concentration");
  if (name.starts_with("Thickness")) return &file_value_bound("THICKNESS", "BED_LAYER_BEGIN");
  if (name.starts_with("Fraction")) return &file_value_bound("fraction");
  return nullptr;
}

// One scalar dataset of the initial-condition file: its last step into the active cells of dst.
bool read_scalar(const std::string& name, array1<float>& dst, float& time, int& nsteps) {
  const std::string path = rtrim_blanks(hot_def.icpath) + name;
  check_size(path);
  array1<float> work("hot_read.work");
  work.allocate(geo_def.ncellsD);
  for (int i = 1; i <= geo_def.ncellsD; ++i) work(i) = dst.allocated() && i <= dst.size() ? dst(i) : 0.0f;
  double reftime = 0.0;
  int status = -1;
  nsteps = 0;
  in_lib::readscallasth5(hot_def.icfile, path, nsteps, work, reftime, time, status);
  if (status < 0) return false;
  check_finite(path, work);
  if (const card_bound* b = ic_bound(name))
    for (int i = 1; i <= geo_def.ncells; ++i)
      bounded_file_value(*b, static_cast<double>(work(i)),
                         {"  File: " + rtrim_blanks(hot_def.icfile), "  Path: " + path,
                          "  Cell: " + std::to_string(geo_def.active2full.allocated() ? geo_def.active2full(i) : i)});
  for (int i = 1; i <= geo_def.ncells; ++i) dst(i) = work(i);
  return true;
}

bool read_vector(const std::string& name, array1<float>& x, array1<float>& y, float& time) {
  const std::string path = rtrim_blanks(hot_def.icpath) + name;
  check_size(path);
  array1<float> wx("hot_read.wx"), wy("hot_read.wy");
  wx.allocate(geo_def.ncellsD);
  wy.allocate(geo_def.ncellsD);
  double reftime = 0.0;
  int status = -1, nsteps = 0;
  in_lib::readveclasth5(hot_def.icfile, path, nsteps, wx, wy, reftime, time, status);
  if (status < 0) return false;
  check_finite(path, wx);
  check_finite(path, wy);
  for (int i = 1; i <= geo_def.ncells; ++i) {
    x(i) = wx(i);
    y(i) = wy(i);
  }
  return true;
}

// The last time of the run's own water-level solution file (or its velocities), so that the continued run
// does not write a time twice; -1 when there is no such file or output.
void last_output_time() {
  hot_def.timelastout = -1.0f;
  const std::string file = rtrim_blanks(outgrp(grp_wse).file);
  hid_t fid = -1;
  orvid::ov_err_t err = -1;
  if (file_exists(file)) orvid::ov_open_file(file, orvid::orviddefs::readonly, fid, err);
  if (err < 0) {
    diag_lib::diag_print_message(" Solution file is missing", "  Will create new solution file");
    return;
  }
  const std::string label = rtrim_blanks(out_def.simlabel);
  hid_t gid = -1;
  orvid::ov_open_group(fid, label + "/Water_Elevation", gid, err);
  if (err < 0) orvid::ov_open_group(fid, label + "/Current_Velocity", gid, err);
  if (err >= 0) {
    int nt = 0;
    orvid::ov_get_dataset_num_times(gid, nt, err);
    if (err >= 0 && nt > 0) {
      std::vector<double> times(static_cast<std::size_t>(nt));
      orvid::ov_get_dataset_times(gid, nt, times, err);
      if (err >= 0) hot_def.timelastout = static_cast<float>(times.back());
    }
    orvid::ov_close_group(gid, err);
  }
  orvid::ov_close_file(fid, err);
}

// The dredge operations' running state, when the file holds one (a hot-start file of a dredging run), put
// back at once by its pieces (dredge/dredge_restart.cpp); otherwise, or when it belongs to other operations,
// the campaigns begin afresh, with a warning.
void read_dredge_state(const std::string& file) {
  const std::vector<const restart_piece*> wanted = restart_pieces(hot_dredge_group);
  const hot_group_read got = hot_read_property_group(file, hot_dredge_group, [&](hid_t pid, orvid::ov_err_t& err) {
    return hot_read_pieces(pid, hot_dredge_group, wanted, -1, err);
  });
  if (!got.ok)
    for (const restart_piece* p : wanted) restart_def.file.erase({hot_dredge_group, p->name});
  restart_put(hot_dredge_group, restart_at::start);
}

}  // namespace

void hot_read() {
  const std::string file = rtrim_blanks(hot_def.icfile);
  // The card that named the file, then the file while it is read.
  const diag_lib::where named = card_read_place({"INITIAL_STARTUP_FILE", "INITIAL_CONDITION_FILE"});
  if (!file_exists(file)) diag_lib::diag_print_error("Unable to find Initial Condition File: ", file);
  const diag_lib::where at = diag_lib::where::file(file);
  if (fileext(file).rfind("h5", 0) == 0)
    hot_read_orvid();
  else
    hot_read_dat();
}

void hot_read_orvid() {
  hot_def_t& h = hot_def;
  flow_def_t& f = flow_def;
  const int nc = geo_def.ncells;
  const std::string file = rtrim_blanks(h.icfile);

  // A file cut short or not HDF5 at all would otherwise pass as a file holding no datasets: every field
  // would silently keep its cold-start value.
  {
    hid_t fid = -1;
    orvid::ov_err_t err = -1;
    orvid::ov_open_file(file, orvid::orviddefs::readonly, fid, err);
    if (err < 0) diag_lib::diag_print_error("Could not open initial condition file: ", file);
    orvid::ov_close_file(fid, err);
  }

  diag_lib::diag_print_message(" ", "*** Reading Hot Start File ***");
  restart_def.file.clear();
  h.datasets_taken.clear();

  float time = -999.0f;
  int nsteps = 0;
  for (const char* name : {"Water_Elevation", "Water_Surface_Elevation", "Water_Level", "eta", "wse"}) {
    if (read_scalar(name, f.eta, time, nsteps)) {
      h.icwse = true;
      diag_lib::diag_print_message("Read water level: " + ic_path(name));
      check_start_values(f.eta, 1.0e5f, "water level", "m", ic_path(name));
      for (int i = 1; i <= nc; ++i) f.p(i) = f.grav * f.eta(i);
      h.ictime = static_cast<double>(time);
      if (nsteps > 1) diag_lib::diag_print_message("Found multiple time steps in: " + file, "  Using last time step");
      break;
    }
  }

  if (read_scalar("Water_Pressure", f.p, time, nsteps)) {
    h.icpres = true;
    if (!h.icwse) {
      for (int i = 1; i <= nc; ++i) f.eta(i) = f.p(i) * f.gravinv;
      diag_lib::diag_print_message("Read water pressure: " + ic_path("Water_Pressure"),
                                   "   Water level calculated from water pressure");
    } else {
      diag_lib::diag_print_message("Read water pressure: " + ic_path("Water_Pressure"));
    }
    h.ictime = static_cast<double>(time);
  }
  // What the cells hold: a dry cell's water is not its pressure, which followed the surface of its wet
  // neighbours. Files without it start the dry cells empty (flow_hold_start).
  if (f.phold.allocated() && read_scalar("Held_Water_Pressure", f.phold, time, nsteps)) {
    h.icheld = true;
    diag_lib::diag_print_message("Read held water pressure: " + ic_path("Held_Water_Pressure"));
  }
  // Without a water level the run would start from still water at the set-up's time, as if no file had
  // been named: a wrong path or a file of other contents stops here instead.
  if (!h.icwse && !h.icpres)
    diag_lib::diag_print_error("Unable to find initial water levels in: " + file, "  Path: " + ic_path("Water_Elevation"),
                               "  Use one of the names Water_Elevation, Water_Surface_Elevation, Water_Level, eta,",
                               "  wse or Water_Pressure under the path given with the file");

  bool current = false;
  std::string current_path, u_path, v_path;
  if (read_vector("Current_Velocity", f.u, f.v, time)) {
    current = true;
    current_path = u_path = v_path = ic_path("Current_Velocity");
  } else if (read_scalar("u", f.u, time, nsteps)) {
    current_path = u_path = ic_path("u");
    current = read_scalar("v", f.v, time, nsteps);
    if (current) current_path = v_path = ic_path("v");
  }
  if (current) {
    diag_lib::diag_print_message("Read current velocity: " + current_path);
    check_start_values(f.u, 1.0e3f, "current velocity (x)", "m/s", u_path);
    check_start_values(f.v, 1.0e3f, "current velocity (y)", "m/s", v_path);
    h.ictime = static_cast<double>(time);
  } else {
    diag_lib::diag_print_warning("Unable to find current velocities ", "    Use one of the following paths and names: ",
                                 "      \"Datasets\\Current_Velocity\" ", "      \"Datasets\\u\" ",
                                 "      \"Datasets\\v\" ", "   Setting current velocities to zero");
    for (int i = 1; i <= geo_def.ncellsD; ++i) f.u(i) = f.v(i) = 0.0f;
  }

  array1<float> work("hot_read.flags");
  work.allocate(geo_def.ncellsD);
  if (read_scalar("Wet", work, time, nsteps)) {
    diag_lib::diag_print_message("  Read wet/dry states: " + ic_path("Wet"));
    for (int i = 1; i <= nc; ++i) f.iwet(i) = static_cast<int>(work(i));
  }

  for (int k = 1; k <= geo_def.nmaxfaces; ++k) {
    const std::string name = "Flux" + std::to_string(k);
    if (!read_scalar(name, work, time, nsteps)) {
      h.icflux = false;
      break;
    }
    h.icflux = true;
    diag_lib::diag_print_message("  Read cell-face fluxes: " + ic_path(name));
    for (int i = 1; i <= nc; ++i) f.flux(k, i) = work(i);
  }

  // The bed a dredging run has reached; hot_init and the start values renew the ghosts, slopes and face
  // bed from it, while zb0 stays the set-up bed. With sediment transport the sediment part reads it.
  if (dredge_def.dredging && !sed_def.sedtrans) {
    if (read_scalar("Depth", work, time, nsteps)) {
      diag_lib::diag_print_message("Read bed depths: " + ic_path("Depth"));
      for (int i = 1; i <= nc; ++i) sed_bed().set(i, -work(i));
      h.datasets_taken.push_back("Depth");
    } else {
      diag_lib::diag_print_warning("Unable to find bed depths: " + ic_path("Depth"), "   Using the grid's bed");
    }
  }

  if (dredge_def.dredging) read_dredge_state(file);

  hot_read_kept(file);
  hot_read_ramp(file);

  if (sed_def.sedtrans) hot_read_sediment(file);

  // Salinity and temperature are kept fields: the datasets are read into a copy (the ghost cells keep the
  // set-up's values) and set into both widths.
  if (sal_def.calcsal) {
    array1<float> work("hot_read.salinity");
    work = sal_def.sal;
    if (read_scalar("Salinity", work, time, nsteps)) {
      diag_lib::diag_print_message("Read salinity concentrations: " + ic_path("Salinity"));
      kept_field<1> f = sal_field();
      for (int i = 1; i <= work.size(); ++i) f.set(i, static_cast<double>(work(i)));
      h.datasets_taken.push_back("Salinity");
    } else {
      diag_lib::diag_print_warning("Unable to find initial salinity concentrations",
                                   "   Setting salinity concentrations to zero");
      kept_field<1> f = sal_field();
      for (int i = 1; i <= sal_def.sal.size(); ++i) f.set(i, 0.0);
    }
  }
  if (heat_def.calcheat) {
    array1<float> work("hot_read.temperature");
    work = heat_def.heat;
    if (read_scalar("Temperature", work, time, nsteps)) {
      diag_lib::diag_print_message("Read temperatures: " + ic_path("Temperature"));
      kept_field<1> f = heat_field();
      for (int i = 1; i <= work.size(); ++i) f.set(i, static_cast<double>(work(i)));
      h.datasets_taken.push_back("Temperature");
    } else {
      diag_lib::diag_print_warning("Unable to find initial temperatures", "   Setting temperatures to 15 deg");
      kept_field<1> f = heat_field();
      for (int i = 1; i <= heat_def.heat.size(); ++i) f.set(i, 15.0);
    }
  }

  // With every dataset read: the 8-byte fields of the datasets taken, and whether the run goes on from the
  // step the file holds.
  hot_take_kept();
  hot_take_step();

  hot_read_waves(file);

  last_output_time();
}

void hot_read_sediment(const std::string& file) {
  sed_def_t& s = sed_def;
  const geo_def_t& g = geo_def;
  const int nc = g.ncells, nd = g.ncellsD, n = s.nsed;
  float time = -999.0f;
  int nsteps = 0;
  array1<float> work("hot_read_sediment.work");
  work.allocate(nd);

  if (read_scalar("Depth", work, time, nsteps)) {
    diag_lib::diag_print_message("Read initial water depths: " + ic_path("Depth"));
    // The file holds the bed rounded to 4 bytes: the 8-byte bed starts from it (the one rounding of a
    // restart, at most half a unit in the last place of the bed).
    kept_field<1> bed = sed_bed(), level = sed_bed_level();
    for (int i = 1; i <= nc; ++i) {
      bed.set(i, -static_cast<double>(work(i)));
      level.set(i, -static_cast<double>(work(i)));
    }
    hot_def.datasets_taken.push_back("Depth");
  } else {
    diag_lib::diag_print_warning("Unable to find depths ", "   Using grid depths as depths");
  }

  if (n == 1) {
    if (read_scalar("Concentration", work, time, nsteps)) {
      diag_lib::diag_print_message("Read sediment concentrations: " + ic_path("Concentration"));
      for (int i = 1; i <= nc; ++i) s.Ctk(i, 1) = work(i);
    } else {
      diag_lib::diag_print_warning("Unable to find initial sediment concentrations ",
                                   "   Setting initial sediment concentrations to equilibrium concentration");
      hot_def.icsedeq = true;
    }
    return;
  }

  auto layer_tag = [](int j) { return "(" + std::to_string(j) + ")"; };

  // Layer thicknesses.
  bool thickness = true;
  for (int j = 1; j <= s.nlay; ++j) {
    bool found = false;
    for (const char* stem : {"Thickness", "Thickness ", "Thickness_"}) {
      const std::string name = stem + layer_tag(j);
      if (!read_scalar(name, work, time, nsteps)) continue;
      diag_lib::diag_print_message("Read bed layer thickness: " + ic_path(name));
      for (int i = 1; i <= nc; ++i) sed_db_set(i, j, work(i));
      found = true;
      break;
    }
    if (!found) {
      diag_lib::diag_print_warning(
          "Unable to find initial bed layer thickness",
          "  Setting thickness of layers to maximum thickness except for mixing layer thickness");
      thickness = false;
      for (int i = 1; i <= nd; ++i) {
        for (int l = 3; l <= s.nlay; ++l) sed_db_set(i, l, s.dbmax);
        if (s.nlay >= 2) sed_db_set(i, 2, s.dbmax - s.dmconst);
        sed_db_set(i, 1, s.dmconst);
      }
      break;
    }
  }

  // Bed fractions, into a copy: a composition found only in part is not used, the set-up's stays.
  array3<float> frac("hot_read_sediment.frac");
  frac.allocate(nd, n, s.nlay);
  frac = s.pbk;
  bool composition = true;
  for (int j = 1; j <= s.nlay && composition; ++j) {
    for (int k = 1; k <= n && composition; ++k) {
      bool found = false;
      for (const char* sep : {"", " ", "_"}) {
        const std::string name = "Fraction" + out_lib::class_tag(k) + sep + layer_tag(j);
        if (!read_scalar(name, work, time, nsteps)) continue;
        diag_lib::diag_print_message("Read bed composition: " + ic_path(name));
        for (int i = 1; i <= nc; ++i) frac(i, k, j) = work(i);
        found = true;
        break;
      }
      if (!found) {
        diag_lib::diag_print_warning("Problem reading bed composition",
                                     "  Setting the bed composition to the default values");
        composition = false;
      }
    }
  }
  if (composition)
    for (int j = 1; j <= s.nlay; ++j)
      for (int k = 1; k <= n; ++k)
        for (int i = 1; i <= nd; ++i) sed_pbk_set(i, k, j, frac(i, k, j));

  if (!composition) {
    // The percentile diameters are in mm; where one is missing the set-up's surface value stands in.
    array1<float> d35("hot_read_sediment.d35"), d50("hot_read_sediment.d50"), d90("hot_read_sediment.d90");
    d35.allocate(nd);
    d50.allocate(nd);
    d90.allocate(nd);
    for (int i = 1; i <= nd; ++i) {
      d50(i) = 1000.0f * s.d50(i);
      d90(i) = 1000.0f * s.d90(i);
    }
    auto to_mm = [&](bool up) {
      const float f = up ? 1000.0f : 0.001f;
      for (int k = 1; k <= n; ++k) s.diam(k) *= f;
      for (int k = 1; k <= n + 1; ++k) s.diamlim(k) *= f;
    };
    auto copy_layer1 = [&] {
      for (int j = 2; j <= s.nlay; ++j)
        for (int k = 1; k <= n; ++k)
          for (int i = 1; i <= nd; ++i) sed_pbk_set(i, k, j, s.pbk(i, k, 1));
    };
    if (read_scalar("D35", d35, time, nsteps)) {
      if (read_scalar("D90", d90, time, nsteps))
        diag_lib::diag_print_message("Read D90 dataset: " + ic_path("D90"));
      else
        diag_lib::diag_print_warning("Unable to find initial D90 dataset");
      read_scalar("D50", d50, time, nsteps);
      diag_lib::diag_print_message("  Read initial D35, D50 and D90 datasets ",
                                   "    Calculating bed composition based on D35, D50, and D90 datasets");
      to_mm(true);
      bed_d35d50d90(n, s.diam, s.diamlim, d35, d50, d90, 1);
      to_mm(false);
      copy_layer1();
    } else {
      diag_lib::diag_print_warning("Unable to find initial D35 dataset");
      if (read_scalar("D50", d50, time, nsteps)) {
        diag_lib::diag_print_message("Read D50 dataset ",
                                     "   Calculating bed composition based on D50 dataset and standard deviation");
        const float sigma = s.bedlay.allocated() && s.bedlay.size() >= 1 ? s.bedlay(1).sigma : -999.0f;
        // A log-normal bed needs a spread: without one every fraction would be not a number.
        if (!(sigma > 1.0f))
          diag_lib::diag_print_error(
              "Bed composition from a D50 dataset needs the geometric standard deviation of bed layer 1",
              "  File: " + file, "  Path: " + ic_path("D50"));
        to_mm(true);
        bed_d50sigma(n, s.diam, s.diamlim, d50, sigma, 1);
        to_mm(false);
        copy_layer1();
      } else {
        diag_lib::diag_print_warning("Unable to find initial D50 dataset");
      }
    }
  }

  // Concentrations: the total split by the surface fractions, or one dataset per class.
  if (read_scalar("Concentration", work, time, nsteps)) {
    diag_lib::diag_print_message("Read sediment concentration: " + ic_path("Concentration"));
    for (int i = 1; i <= nc; ++i)
      for (int k = 1; k <= n; ++k) s.Ctk(i, k) = s.Ctkstar(i, k) = s.pbk(i, k, 1) * work(i);
  } else {
    for (int k = 1; k <= n; ++k) {
      const std::string name = "Concentration" + out_lib::class_tag(k);
      if (!read_scalar(name, work, time, nsteps)) {
        diag_lib::diag_print_warning("Unable to find initial sediment concentrations",
                                     "   Setting initial sediment concentrations to equilibrium concentration");
        hot_def.icsedeq = true;
        break;
      }
      diag_lib::diag_print_message("Read sediment concentration: " + ic_path(name));
      for (int i = 1; i <= nc; ++i) s.Ctk(i, k) = work(i);
    }
  }

  // The bed state that follows from the composition.
  for (int k = 1; k <= n + 1; ++k) s.logdiamlim(k) = std::log(s.diamlim(k));
  sedpercentile(50, s.d50);
  sedpercentile(90, s.d90);
  for (int i = 1; i <= nd; ++i) {
    for (int k = 1; k <= n; ++k) s.Ctk1(i, k) = s.Ctk(i, k);
    sed_layers_shift(i);
  }
  // The layers in 8 bytes follow where the file gave them whole in 4 bytes.
  if (thickness && composition)
    for (int j = 1; j <= s.nlay; ++j) {
      hot_def.datasets_taken.push_back("Thickness" + out_lib::layer_tag(j));
      for (int k = 1; k <= n; ++k)
        hot_def.datasets_taken.push_back("Fraction" + out_lib::class_tag(k) + out_lib::layer_tag(j));
    }
}

namespace {

constexpr const char* dat_level_names[] = {"Water_Elevation", "Water_Surface_Elevation", "Water_Level", "wse", "WSE"};
constexpr const char* dat_current_names[] = {"Current_Velocity", "Water_Velocity", "Depth-Averaged_Current_Velocity",
                                             "Depth-Averaged_Velocity"};

template <std::size_t N>
bool named_one_of(const std::string& name, const char* const (&names)[N]) {
  for (const char* n : names)
    if (name == n) return true;
  return false;
}

template <std::size_t N>
std::string names_text(const char* const (&names)[N]) {
  std::string t;
  for (std::size_t k = 0; k < N; ++k) t += (k == 0 ? "" : k + 1 == N ? " or " : ", ") + std::string(names[k]);
  return t;
}

// The dataset files a super file lists (its "DATA" lines), or none when the file is not one.
std::vector<std::string> super_file_datasets(const std::string& file) {
  std::vector<std::string> names;
  card_file f;
  std::string line;
  if (!f.open(file) || !f.read_line(line) || rtrim_blanks(line).rfind("SUPER", 0) != 0) return names;
  while (f.read_line(line)) {
    const std::size_t q = line.find('"'), e = q == std::string::npos ? q : line.find('"', q + 1);
    if (line.rfind("DATA", 0) == 0 && e != std::string::npos) names.push_back(line.substr(q + 1, e - q - 1));
  }
  return names;
}

// An ASCII initial condition that gives the run nothing to start from stops here: a file of no dataset
// record (a super file, which only lists its dataset files, or a file of another kind), one whose datasets
// hold neither a water level nor a current, or one whose level or current has no time step.
[[noreturn]] void dat_lacks(const std::string& file, const std::string& what, std::vector<std::string> lines) {
  std::vector<std::string> pieces{"Initial condition file " + what + ": " + file};
  for (std::string& l : lines) pieces.push_back(std::move(l));
  pieces.push_back("  An ASCII initial condition is a file of ASCII dataset records (\"DATASET\" ... \"ENDDS\"),");
  pieces.push_back("  such as the super files' <case>_eta.dat and <case>_vel.dat, or both in one file:");
  pieces.push_back("  water levels, a scalar dataset " + names_text(dat_level_names));
  pieces.push_back("  currents, a vector dataset " + names_text(dat_current_names));
  diag_lib::diag_print_error_v(pieces);
}

}  // namespace

void hot_read_dat() {
  hot_def_t& h = hot_def;
  flow_def_t& f = flow_def;
  const int nc = geo_def.ncells;
  const bool mesh = geo_def.npolycells > 0;
  int nscal = 0, nvec = 0;
  array1<in_lib::scaldat_type> scal("hot_read_dat.scal");
  array1<in_lib::vecdat_type> vec("hot_read_dat.vec");
  const std::string file = rtrim_blanks(h.icfile);
  in_lib::read_dat(file, nscal, scal, nvec, vec);

  // The first level and the first current of the file, in file order.
  int level = 0, current = 0;
  for (int s = 1; s <= nscal && level == 0; ++s)
    if (named_one_of(rtrim_blanks(scal(s).name), dat_level_names)) level = s;
  for (int s = 1; s <= nvec && current == 0; ++s)
    if (named_one_of(rtrim_blanks(vec(s).name), dat_current_names)) current = s;
  if (nscal + nvec == 0) {
    const std::vector<std::string> listed = super_file_datasets(file);
    if (listed.empty()) dat_lacks(file, "holds no ASCII dataset", {});
    std::string names;
    for (const std::string& n : listed) names += (names.empty() ? "" : ", ") + n;
    dat_lacks(file, "is a super file, which holds no dataset", {"  It lists the dataset files " + names});
  }
  if (level == 0 && current == 0) {
    std::string names;
    for (int s = 1; s <= nscal; ++s) names += (names.empty() ? "" : ", ") + rtrim_blanks(scal(s).name);
    for (int s = 1; s <= nvec; ++s) names += (names.empty() ? "" : ", ") + rtrim_blanks(vec(s).name) + " (vector)";
    dat_lacks(file, "holds neither water levels nor currents", {"  Its datasets: " + names});
  }
  if (level > 0 && scal(level).nt < 1)
    dat_lacks(file, "holds no time step of its water levels", {"  Dataset: " + rtrim_blanks(scal(level).name)});
  if (current > 0 && vec(current).nt < 1)
    dat_lacks(file, "holds no time step of its currents", {"  Dataset: " + rtrim_blanks(vec(current).name)});
  // A field the file does not give starts as the set-up made it: said, so that no part of a hot start
  // begins from rest unseen.
  if (level == 0)
    diag_lib::diag_print_warning("Initial condition file holds no water levels: " + file,
                                 "   The water levels stay as the set-up made them");
  if (current == 0)
    diag_lib::diag_print_warning("Initial condition file holds no currents: " + file,
                                 "   The currents stay as the set-up made them");

  // Values of the last step carried onto the active cells. A file of the grid file's cells (mesh: nodes)
  // goes through the grid's map; one as this program writes it holds the active cells in their order
  // (and, written in debug mode, the ghost cells after them), which are taken as they stand.
  auto check_count = [&](int nd, const std::string& name) {
    if (nd == geo_def.ncellsfull || nd == nc || nd == geo_def.ncellsD) return;
    diag_lib::diag_print_error("Invalid initial conditions size", "  Size of dataset does not match grid.",
                               "  File: " + file, "  Dataset: " + name,
                               "  Values: " + std::to_string(nd) + "  Grid cells: " + std::to_string(geo_def.ncellsfull) +
                                   "  Active cells: " + std::to_string(nc));
  };
  auto to_active = [&](const array1<float>& full, array1<float>& dst) {
    const int nd = full.size();
    if (nd != geo_def.ncellsfull) {
      for (int i = 1; i <= nc; ++i) dst(i) = full(i);
    } else if (mesh) {
      interp_lib::interp_scal_node2cell(full, dst);
    } else {
      map_scal_full2active(full, dst);
    }
  };
  // The wet flags the currents are multiplied by: the file's, or else those of the restored levels (the
  // flags set up so far belong to the set-up's water, not the file's).
  bool flags = false;
  auto flags_to_iwet = [&](const array2<int>& stat, int nd, int nt) {
    array1<float> full("hot_read_dat.flags"), act("hot_read_dat.iwet");
    full.allocate(nd);
    act.allocate(geo_def.ncellsD);
    for (int j = 1; j <= nd; ++j) full(j) = static_cast<float>(stat(j, nt));
    to_active(full, act);
    for (int i = 1; i <= nc; ++i) f.iwet(i) = static_cast<int>(act(i));
    flags = true;
  };
  auto hours = [](float t, const std::string& units) {
    float v = t;
    unitconv_lib::unitconv_scal(units, "hrs", v);
    return static_cast<double>(v);
  };

  if (level > 0) {
    const in_lib::scaldat_type& d = scal(level);
    const std::string name = rtrim_blanks(d.name);
    check_count(d.nd, name);
    array1<float> full("hot_read_dat.full");
    full.allocate(d.nd);
    for (int j = 1; j <= d.nd; ++j) full(j) = d.values(j, d.nt);
    to_active(full, f.eta);
    if (d.stat.allocated()) flags_to_iwet(d.stat, d.nd, d.nt);
    for (int i = 1; i <= nc; ++i) f.p(i) = f.grav * f.eta(i);
    h.ictime = hours(d.times(d.nt), d.timeunits);
  }

  if (current > 0) {
    const in_lib::vecdat_type& d = vec(current);
    const std::string name = rtrim_blanks(d.name);
    check_count(d.nd, name);
    array1<float> fx("hot_read_dat.fx"), fy("hot_read_dat.fy");
    fx.allocate(d.nd);
    fy.allocate(d.nd);
    for (int j = 1; j <= d.nd; ++j) {
      fx(j) = d.values(j, 1, d.nt);
      fy(j) = d.values(j, 2, d.nt);
    }
    to_active(fx, f.u);
    to_active(fy, f.v);
    // ASCII datasets hold vectors in the projection's frame (the writer turns them so, whatever cells it
    // writes): turned back into the grid's.
    if (geo_def.gridangle != 0.0f) {
      const float a = geo_def.gridangle * deg2rad_f;
      const float ca = std::cos(a), sa = std::sin(a);
      for (int i = 1; i <= nc; ++i) {
        const float xr = f.u(i), yr = f.v(i);
        f.u(i) = xr * ca + yr * sa;
        f.v(i) = -xr * sa + yr * ca;
      }
    }
    if (d.stat.allocated()) flags_to_iwet(d.stat, d.nd, d.nt);
    if (!flags)
      for (int i = 1; i <= nc; ++i) f.iwet(i) = hot_restored_dry(i) ? 0 : 1;
    for (int i = 1; i <= nc; ++i) {
      f.u(i) *= static_cast<float>(f.iwet(i));
      f.v(i) *= static_cast<float>(f.iwet(i));
    }
    h.ictime = hours(d.times(d.nt), d.timeunits);
  }
}

}  // namespace zefrin
