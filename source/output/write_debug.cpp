// The solver debug dump: the fields that explain a failed solve, one step per failure, beside the regular
// output; and the not-a-number check of an assembled equation that writes it.
#include <cmath>
#include <string>

#include "flow/flow_def.h"
#include "geospatial/geo_def.h"
#include "main/zefrin_def.h"
#include "meteorological/met_def.h"
#include "output/out_def.h"
#include "output/out_lib.h"
#include "output/output.h"
#include "sediment/sed_def.h"
#include "sediment/sed_layers.h"
#include "solvers/solv_def.h"
#include "steering/wave_flowgrid_def.h"
#include "utilities/diag_lib.h"
#include "utilities/file_helpers.h"

namespace zefrin {

namespace {

// Dumps the solver's fields when an assembled equation holds a value that is not a number.
// check_variables scans the source terms and coefficients, reports what it finds, sets
// solv_def.solstat for the caller and calls write_debug at the first bad cell. write_debug writes
// the datasets and, for some grids, separate data files too. The dump changes the model: the water
// level is recomputed in place, so it suits a run that has already failed.
constexpr int all_cells = 1;
constexpr int wet_cells = 0;

}  // namespace

void write_debug_orvid() {
  // Not const, because the water level is overwritten below.
  flow_def_t& f = flow_def;
  const geo_def_t& g = geo_def;
  const int nd = g.ncellsD;
  const std::string& file = out_def.diagh5file;
  const std::string path = rtrim_blanks(out_def.simlabel) + "_diag/";
  // One time is taken for all datasets, so they form a single step of the dump.
  const float t = zefrin_def.timehrs;
  array1<float> w1("write_debug.work1"), w2("write_debug.work2");
  w1.allocate(nd);
  w2.allocate(nd);
  auto scal = [&](std::string_view name, const array1<float>& v, std::string_view units, int mode) {
    out_lib::writescalh5(file, path, name, v, units, t, mode);
  };
  auto vec = [&](std::string_view name, const array1<float>& x, const array1<float>& y, std::string_view units,
                 int mode) { out_lib::writevech5(file, path, name, x, y, units, t, mode); };

  // The bed level is turned into a depth, positive downwards: a bed at -5 gives 5. Work arrays are
  // filled up to ncellsD, entries beyond the real cells included.
  for (int i = 1; i <= nd; ++i) w1(i) = -g.zb(i);
  scal("Depth_Debug", w1, "m", all_cells);
  // The wet flag is a whole number, while the writer takes an array of reals.
  for (int i = 1; i <= nd; ++i) w1(i) = static_cast<float>(f.iwet(i));
  scal("Wet_Debug", w1, "none", all_cells);
  scal("Total_Depth_Debug", f.h, "m", all_cells);
  // The model's water level itself is recomputed: dry cells hold -999 afterwards.
  for (int i = 1; i <= nd; ++i) f.eta(i) = f.iwet(i) == 1 ? f.p(i) * f.gravinv : -999.0f;
  // Relies on the loop above having just refreshed the water level from the pressure, so the dump
  // shows the level that belongs to the failed solve.
  scal("Water_Elevation_Debug", f.eta, "m", wet_cells);
  vec("Current_Velocity_Debug", f.u, f.v, "m/s", wet_cells);
  scal("dux_Debug", f.dux, "1/s", wet_cells);
  scal("duy_Debug", f.duy, "1/s", wet_cells);
  scal("dvx_Debug", f.dvx, "1/s", wet_cells);
  scal("dvy_Debug", f.dvy, "1/s", wet_cells);
  scal("Current_Magnitude_Debug", f.uv, "m/s", wet_cells);
  scal("Eddy_Viscosity_Debug", f.vis, "m^2/s", wet_cells);
  scal("Pressure_Debug", f.p, "m^2/s^2", all_cells);
  scal("dpx_Debug", f.dpx, "m/s^2", all_cells);
  scal("dpy_Debug", f.dpy, "m/s^2", all_cells);
  scal("Pressure_Correction_Debug", f.pp, "m^2/s^2", all_cells);
  scal("dppx_Debug", f.dppx, "m/s^2", all_cells);
  scal("dppy_Debug", f.dppy, "m/s^2", all_cells);
  scal("Vx_Norm_Res", f.rsu, "none", all_cells);
  scal("Vy_Norm_Res", f.rsv, "none", all_cells);
  scal("Pres_Norm_Res", f.rsp, "none", all_cells);

  const sed_def_t& s = sed_def;
  if (s.sedtrans) {
    scal("Concentration_Debug", s.Ct, "kg/m^3", wet_cells);
    // The capacity is left out under sedmodel_exner.
    if (s.isedmodel != sedmodel_exner) scal("Capacity_Debug", s.Ctstar, "kg/m^3", wet_cells);
    vec("Total_Sediment_Transport_Debug", s.qtx, s.qty, "kg/m/s", wet_cells);
    scal("alphat_Debug", s.alphat, "none", wet_cells);
    if (s.iadapttot >= adapttot_maxbedsus) {
      scal("vLsus_Debug", s.Lsus, "m", wet_cells);
      scal("vLtot_Debug", s.Ltot, "m", wet_cells);
    }
    // The correction factors of class 1.
    for (int i = 1; i <= nd; ++i) w1(i) = s.btk(i, 1);
    scal("Beta_t_Debug", w1, "none", wet_cells);
    for (int i = 1; i <= nd; ++i) w1(i) = s.bsk(i, 1);
    scal("Beta_s_Debug", w1, "none", wet_cells);
    // Grain-size percentiles are written only when there is more than one size class.
    if (!s.singlesize) {
      // Metres to millimetres: 0.0002 becomes 0.2.
      for (int i = 1; i <= nd; ++i) w1(i) = s.d50(i) * 1000.0f;
      scal("D50", w1, "mm", all_cells);
      // D16 and D84 when the first layer was given by them, else D35 and D90.
      const bool d16 = s.bedlay(1).icompinp == comp_d16_d50_d84;
      for (int p : {d16 ? 16 : 35, d16 ? 84 : 90}) {
        // w1 still holds the previous dataset; clearing it keeps old values out of entries that
        // are not set again.
        w1.fill(0.0f);
        sedpercentile(p, w1);
        for (int i = 1; i <= geo_def.ncells; ++i) w1(i) *= 1000.0f;
        scal("D" + std::to_string(p), w1, "mm", all_cells);
      }
    }
  }
  const wave_flowgrid_def_t& wv = wave_flowgrid_def;
  // The allocation test matters because a solve can fail before the wave fields exist.
  if (zefrin_def.waveflag && wv.Whgt.allocated()) {
    scal("Wave_Height_Debug", wv.Whgt, "m", wet_cells);
    scal("Wave_Period_Debug", wv.Wper, "s", wet_cells);
    // The work arrays are reused as a vector, wave height along the wave's unit direction, so the
    // write must follow before w1 is filled with the stress magnitude.
    for (int i = 1; i <= nd; ++i) {
      w1(i) = wv.Whgt(i) * wv.wunitx(i);
      w2(i) = wv.Whgt(i) * wv.wunity(i);
    }
    vec("Wave_Height_Vec", w1, w2, "m", wet_cells);
    // Forces per unit area over the water's density, as the model carries them.
    vec("Wave_Rad_Stress_Debug", wv.wavestrx, wv.wavestry, "m^2/s^2", wet_cells);
    for (int i = 1; i <= nd; ++i) w1(i) = std::sqrt(wv.wavestrx(i) * wv.wavestrx(i) + wv.wavestry(i) * wv.wavestry(i));
    scal("Wave_Rad_Str_Mag_Debug", w1, "m^2/s^2", wet_cells);
  }
  const met_def_t& m = met_def;
  // With a wind curve one stress holds for the whole grid and is spread over all entries; it takes
  // precedence over a wind field. With neither, no wind stress is written.
  if (m.windcurve) {
    w1.fill(m.tauwindxcurve);
    w2.fill(m.tauwindycurve);
    vec("Wind_Stress_Debug", w1, w2, "m^2/s^2", wet_cells);
  } else if (m.windfield) {
    vec("Wind_Stress_Debug", m.tauwindx, m.tauwindy, "m^2/s^2", wet_cells);
  }
}

// Writes part of the same fields through the .dat writers, with the flow path and case name as
// prefix. It takes total depth and pressure as they stand and changes no model field.
void write_debug_sup() {
  const flow_def_t& f = flow_def;
  const geo_def_t& g = geo_def;
  const std::string prefix = rtrim_blanks(zefrin_def.flowpath) + rtrim_blanks(zefrin_def.casename);
  array1<float> w("write_debug.work");
  w.allocate(g.ncellsD);
  out_lib::write_scal_dat_file(prefix, "Pressure_Debug", "pres", f.p);
  out_lib::write_scal_dat_file(prefix, "dpx_Debug", "dpx", f.dpx);
  out_lib::write_scal_dat_file(prefix, "dpy_Debug", "dpy", f.dpy);
  out_lib::write_scal_dat_file(prefix, "Pressure_Correction_Debug", "pp", f.pp);
  for (int i = 1; i <= g.ncellsD; ++i) w(i) = -g.zb(i);
  out_lib::write_scal_dat_file(prefix, "Depth_Debug", "depth", w);
  out_lib::write_scal_dat_file(prefix, "Total_Depth_Debug", "depth", f.h);
  out_lib::write_scal_dat_file(prefix, "Eddy_Viscosity_Debug", "vis", f.vis);
  out_lib::write_vec_dat_file(prefix, "Current_Velocity_Debug", "vel", f.u, f.v);
  out_lib::write_scal_dat_file(prefix, "Vx_Norm_Res", "rsu", f.rsu);
  out_lib::write_scal_dat_file(prefix, "Vy_Norm_Res", "rsv", f.rsv);
  out_lib::write_scal_dat_file(prefix, "Pres_Norm_Res", "rsp", f.rsp);
}

void write_debug() {
  write_debug_orvid();
  // The extra files need both a grid with npolycells above 0 and the out_super switch.
  if (geo_def.npolycells > 0 && out_def.out_super) write_debug_sup();
}

// Must run after the equation is assembled and before its result is used; the caller learns the
// outcome from solstat. ieq serves only to name the equation in the messages.
void check_variables(int ieq) {
  const geo_def_t& g = geo_def;
  const flow_def_t& fd = flow_def;
  int& solstat = solv_def.solstat;
  // Cleared at the start, so a failure of an earlier equation does not carry over.
  solstat = solstat_ok;
  bool dumped = false;
  int left_out = 0;
  auto report = [&](const char* line, int i) {
    // Set before the limit on messages is tested, so an equation counts as failed even when its
    // report is left out.
    solstat = solstat_failed;
    // Once reports are no longer due for this time step, further ones are only counted, and the
    // total is passed on at the end.
    if (!diag_lib::debug_report_due(zefrin_def.ntime)) {
      ++left_out;
      return;
    }
    diag_lib::diag_console_line(line);
    diag_lib::diag_print_var(i, ieq);
  };
  for (int i = 1; i <= g.ncells; ++i) {
    // The tests are independent, so one cell can give several reports: one for each source term
    // and one for each bad face coefficient.
    if (std::isnan(fd.su(i))) report(" su(i)=NaN", i);
    if (std::isnan(fd.sp(i))) report(" sp(i)=NaN", i);
    for (int k = 1; k <= g.ncface(i); ++k)
      if (std::isnan(fd.acoef(k, i))) report(" acoef(k,i)=NaN", i);
    // The dump is made at the first bad cell and only once per call, as each dump adds a time step
    // of every field. The scan then goes on, so later bad cells are still reported or counted.
    if (solstat == solstat_failed && !dumped) {
      write_debug();
      dumped = true;
    }
  }
  diag_lib::debug_reports_left_out("Not-a-number check of equation " + std::to_string(ieq), left_out);
}

}  // namespace zefrin
