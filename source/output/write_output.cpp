// The per-step output: the dispatcher, the due test of the time lists, and the writers of the global
// solution datasets (ORVID) and the ASCII super files.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "derivatives/der_def.h"
#include "derivatives/der_lib.h"
#include "dredge/dredge_def.h"
#include "flow/flow_def.h"
#include "flow/flow_lib.h"
#include "flow/flow_state.h"
#include "formulas/fric_lib.h"
#include "friction/fric_def.h"
#include "geospatial/geo_def.h"
#include "main/zefrin_def.h"
#include "meteorological/met_def.h"
#include "output/obs.h"
#include "output/out_def.h"
#include "output/out_lib.h"
#include "output/output.h"
#include "roller/rol_def.h"
#include "salinity/sal_def.h"
#include "sediment/sed_bedlevel.h"
#include "sediment/sed_def.h"
#include "sediment/sed_layers.h"
#include "steering/steering.h"
#include "steering/wave_flowgrid_def.h"
#include "steering/wave_wavegrid_def.h"
#include "temperature/heat_def.h"
#include "utilities/diag_def.h"
#include "utilities/diag_lib.h"
#include "utilities/file_helpers.h"
#include "utilities/fortran_format.h"
#include "utilities/series_lib.h"
#include "utilities/time_lib.h"

namespace zefrin {

namespace {

using out_lib::class_tag;
using out_lib::layer_tag;

// Mode values handed to the ORVID writers: all_cells goes with fields that have meaning on dry
// land too, such as bed, wind and pressure, wet_cells with those tied to the water.
constexpr int all_cells = 1;
constexpr int wet_cells = 0;

// Three work arrays of one call for the derived fields, allocated only when a group is due (most steps
// write nothing).
struct work_arrays {
  array1<float> a{"write_output.work1"}, b{"write_output.work2"}, c{"write_output.work3"};
  // The test looks at a alone, so the three arrays must be allocated together. ensure() has to run
  // before fill() or any use of w, which is why the due lambdas below call it.
  void ensure() {
    if (a.allocated()) return;
    const int nd = geo_def.ncellsD;
    a.allocate(nd);
    b.allocate(nd);
    c.allocate(nd);
  }
};

// Sets w(i) from an expression for the 1-based cells 1 to ncellsD, ghost cells included, so
// whatever value reads must be allocated and set up to ncellsD and not only to ncells.
template <class F>
void fill(array1<float>& w, F value) {
  const int nd = geo_def.ncellsD;
  for (int i = 1; i <= nd; ++i) w(i) = value(i);
}

// The ORVID writes of one call: the file of the group, the label path, the (snapped) time.
struct h5_out {
  // The path is fixed for the call, while time is overwritten each time a group is found due, so a
  // writer must not run before its due test.
  std::string path;
  float time;
  // The group number picks the file, and the time is the one of the group last found due. The two
  // can belong to different groups, as in the dredging record of orvid_wse.
  void scal(int g, std::string_view name, const array1<float>& v, std::string_view units, int mode) const {
    out_lib::writescalh5(outgrp(g).file, path, name, v, units, time, mode);
  }
  void vec(int g, std::string_view name, const array1<float>& x, const array1<float>& y, std::string_view units,
           int mode) const {
    out_lib::writevech5(outgrp(g).file, path, name, x, y, units, time, mode);
  }
};

void orvid_wse(const h5_out& o, work_arrays& w) {
  const flow_def_t& f = flow_def;
  const out_def_t& od = out_def;
  o.scal(grp_wse, "Water_Elevation", f.eta, "m", wet_cells);
  if (od.out_presres) o.scal(grp_wse, "Pres_Norm_Res", f.rsp, "none", wet_cells);
  if (od.out_pres) o.scal(grp_wse, "Pressure", f.p, "m^2/s^2", all_cells);
  if (od.out_depth) o.scal(grp_wse, "Total_Water_Depth", f.h, "m", wet_cells);
  if (od.out_wsegrad) {
    // Schemes other than the implicit one write the slopes they store. For the implicit scheme
    // they come from the pressure gradient, since p is g times the level: with g = 9.81, a dpx of
    // 0.00981 m/s^2 gives a slope of 0.001.
    if (f.isolscheme != solscheme_implicit) {
      o.scal(grp_wse, "detax", f.detax, "none", wet_cells);
      o.scal(grp_wse, "detay", f.detay, "none", wet_cells);
    } else {
      fill(w.a, [&](int i) { return f.dpx(i) * f.gravinv; });
      fill(w.b, [&](int i) { return f.dpy(i) * f.gravinv; });
      o.scal(grp_wse, "detax", w.a, "none", wet_cells);
      o.scal(grp_wse, "detay", w.b, "none", wet_cells);
    }
  }
  if (od.out_presgrad) {
    o.scal(grp_wse, "dpx", f.dpx, "m/s^2", all_cells);
    o.scal(grp_wse, "dpy", f.dpy, "m/s^2", all_cells);
  }
  if (od.out_prescor) o.scal(grp_wse, "Pressure_Correction", f.pp, "m^2/s^2", all_cells);
  if (od.out_prescorgrad) {
    o.scal(grp_wse, "dppx", f.dppx, "m/s^2", all_cells);
    o.scal(grp_wse, "dppy", f.dppy, "m/s^2", all_cells);
  }
  if (od.out_volres) {
    // The volume error of the last step in percent of the cell's water; before the run's first step
    // there is no step to balance.
    w.a.fill(0.0f);
    // Without a finished step flow_volres is not called and the zeros set above go through the
    // percentage, so a dataset is still written at the start of the run.
    if (zefrin_def.ntime > 0) flow_volres(w.a);
    const geo_def_t& g = geo_def;
    // Volume error over water volume: 0.5 m^3 in a cell of 100 m^2 and 2 m depth is 100 * 0.5 /
    // 200 = 0.25 %. The loop stops at ncells, so no area or depth of a ghost cell is used as a
    // divisor.
    for (int i = 1; i <= g.ncells; ++i) w.a(i) = 100.0f * w.a(i) / (g.areap(i) * f.h(i));
    o.scal(grp_wse, "Vol_Per_Err", w.a, "%", wet_cells);
  }
  // Dredging leaves a record of the bed even when morphology output is not asked for.
  if (out_morph_by_dredging()) {
    const geo_def_t& g = geo_def;
    // Depth is the bed level with its sign turned, positive downward: a bed at -3.2 m is written
    // as 3.2. These two datasets go to the morphology group's file but at the times of the water
    // level group.
    fill(w.a, [&](int i) { return -g.zb(i); });
    o.scal(grp_morph, "Depth", w.a, "m", all_cells);
    // The difference is formed in double and only then narrowed. Near a 10 m level neighbouring
    // floats lie about 1e-6 m apart, so subtracting levels already rounded to float would lose
    // smaller bed changes.
    fill(w.a, [&](int i) { return static_cast<float>(sed_bed_8(i) - static_cast<double>(g.zb0(i))); });
    o.scal(grp_morph, "Morphology_Change", w.a, "m", all_cells);
  }
}

void orvid_vel(const h5_out& o, work_arrays& w) {
  const flow_def_t& f = flow_def;
  const out_def_t& od = out_def;
  if (od.out_velmag) o.scal(grp_vel, "Current_Magnitude", f.uv, "m/s", wet_cells);
  // With waveflux set, u and v include the wave flux velocity, so the current is what remains
  // after us and vs are taken off: u = 0.50 and us = 0.08 give 0.42 m/s. Without it u and v are
  // the current themselves.
  if (f.waveflux) {
    fill(w.a, [&](int i) { return f.u(i) - f.us(i); });
    fill(w.b, [&](int i) { return f.v(i) - f.vs(i); });
    o.vec(grp_vel, "Current_Velocity", w.a, w.b, "m/s", wet_cells);
    if (od.out_totvel) {
      o.vec(grp_vel, "Total_Flux_Velocity", f.u, f.v, "m/s", wet_cells);
      // The magnitude is nested in the test of out_totvel, so out_totvelmag alone writes nothing.
      // Reusing w.a here relies on the current velocity having been written already.
      if (od.out_totvelmag) {
        fill(w.a, [&](int i) { return std::sqrt(f.u(i) * f.u(i) + f.v(i) * f.v(i)); });
        o.scal(grp_vel, "Total_Flux_Velocity_Magnitude", w.a, "m/s", wet_cells);
      }
    }
  } else {
    o.vec(grp_vel, "Current_Velocity", f.u, f.v, "m/s", wet_cells);
  }
  if (od.out_velgrad) {
    o.scal(grp_vel, "dux", f.dux, "1/s", wet_cells);
    o.scal(grp_vel, "duy", f.duy, "1/s", wet_cells);
    o.scal(grp_vel, "dvx", f.dvx, "1/s", wet_cells);
    o.scal(grp_vel, "dvy", f.dvy, "1/s", wet_cells);
  }
  if (od.out_velcurv) {
    // Differentiating the velocity gradients again gives the second derivatives, the x one into a
    // and the y one into b. The pair for u has to be written before the call for v overwrites both
    // arrays.
    der_lib::curvxy(der_def.gopwet, f.dux, f.duy, w.a, w.b);
    o.scal(grp_vel, "d2udx2", w.a, "1/m/s", wet_cells);
    o.scal(grp_vel, "d2udy2", w.b, "1/m/s", wet_cells);
    der_lib::curvxy(der_def.gopwet, f.dvx, f.dvy, w.a, w.b);
    o.scal(grp_vel, "d2vdx2", w.a, "1/m/s", wet_cells);
    o.scal(grp_vel, "d2vdy2", w.b, "1/m/s", wet_cells);
  }
  if (od.out_streamcurv) {
    // The loop covers only the real cells, so the ghost cells are zeroed first; otherwise they
    // would keep numbers of the field last held in w.a.
    w.a.fill(0.0f);
    // The curvature is that of the current without the wave flux. us and vs are read whether or
    // not waveflux is set, so they must be allocated in either case.
    for (int i = 1; i <= geo_def.ncells; ++i)
      w.a(i) = flow_lib::streamwise_curvature(f.u(i) - f.us(i), f.v(i) - f.vs(i), f.uv(i), f.dux(i), f.duy(i), f.dvx(i),
                                              f.dvy(i));
    o.scal(grp_vel, "Streamwise_Curvature", w.a, "1/m", wet_cells);
  }
  if (od.out_velres) {
    o.scal(grp_vel, "Vx_Norm_Res", f.rsu, "none", wet_cells);
    o.scal(grp_vel, "Vy_Norm_Res", f.rsv, "none", wet_cells);
  }
}

void orvid_sed(const h5_out& o, work_arrays& w) {
  const sed_def_t& s = sed_def;
  const out_def_t& od = out_def;
  // The Exner model is the one choice for which no capacity is written, neither the total nor the
  // values by class.
  const bool capacity = s.isedmodel != sedmodel_exner;
  if (od.out_conc) o.scal(grp_sed, "Concentration", s.Ct, "kg/m^3", wet_cells);
  if (od.out_capac && capacity) o.scal(grp_sed, "Capacity", s.Ctstar, "kg/m^3", wet_cells);
  if (od.out_concfrac) {
    // One dataset per size class, told apart by the class tag, because the writer takes a field
    // over cells only: with three classes and a capacity model this makes six datasets.
    for (int k = 1; k <= s.nsed; ++k) {
      fill(w.a, [&](int i) { return s.Ctk(i, k); });
      o.scal(grp_sed, "Concentration" + class_tag(k), w.a, "kg/m^3", wet_cells);
      if (capacity) {
        fill(w.a, [&](int i) { return s.Ctkstar(i, k); });
        o.scal(grp_sed, "Capacity" + class_tag(k), w.a, "kg/m^3", wet_cells);
      }
    }
  }
  o.vec(grp_sed, "Total_Sediment_Transport", s.qtx, s.qty, "kg/m/s", wet_cells);
  if (od.out_fracsusp) o.scal(grp_sed, "Fraction_Suspended", s.rs, "none", wet_cells);
  if (diag_def.debug_mode) o.scal(grp_sed, "Conc_Res", s.rsct, "-", wet_cells);
  if (od.out_alphat) o.scal(grp_sed, "alphat", s.alphat, "none", wet_cells);
  if (s.wavesedtrans) {
    // The onshore transport is summed over the size classes and kept in c, because a and b are
    // then filled from it. Class fluxes of 0.01 and 0.02 give 0.03, and a wave direction of (0.6,
    // 0.8) splits that into 0.018 and 0.024 kg/m/s.
    fill(w.c, [&](int i) {
      float q = 0.0f;
      for (int k = 1; k <= s.nsed; ++k) q += s.Qws(i, k);
      return q;
    });
    o.scal(grp_sed, "Wave_Sed_Trans_Onshore", w.c, "kg/m/s", wet_cells);
    const wave_flowgrid_def_t& wv = wave_flowgrid_def;
    fill(w.a, [&](int i) { return wv.wunitx(i) * w.c(i); });
    fill(w.b, [&](int i) { return wv.wunity(i) * w.c(i); });
    o.vec(grp_sed, "Wave_Sed_Trans", w.a, w.b, "kg/m/s", wet_cells);
  }
}

void orvid_morph(const h5_out& o, work_arrays& w) {
  const geo_def_t& g = geo_def;
  fill(w.a, [&](int i) { return -g.zb(i); });
  o.scal(grp_morph, "Depth", w.a, "m", all_cells);
  // Depth is written whenever the group is due; only the change since the initial bed zb0 depends
  // on the switch.
  if (out_def.out_morph) {
    fill(w.a, [&](int i) { return static_cast<float>(sed_bed_8(i) - static_cast<double>(g.zb0(i))); });
    o.scal(grp_morph, "Morphology_Change", w.a, "m", all_cells);
  }
}

// The roller's stress (into a, b, turned from wave-grid to flow-grid axes as the wave forcing is) and its
// dissipation (into a) on the flow cells, from the wave grid of the last roller solve; false when no roller
// has run (the roller comes with inline waves only).
bool roller_stress_on_flow(work_arrays& w) {
  const rol_def_t& r = rol_def;
  // The allocation of the roller arrays serves as the sign that a roller has been solved. On false
  // the work arrays are untouched, and the caller must not write them.
  if (!r.roller_strx.allocated()) return false;
  interp_vec_wavfl(r.roller_strx, r.roller_stry, w.a, w.b);
  // The rotation works in place on values already brought to the flow cells, so the interpolation
  // has to come first. The angle is the difference of the two grid directions: with both at 30
  // degrees nothing turns.
  rotate_vector(2, geo_def.ncellsD, geo_def.gridangle - wave_wavegrid_def.azimw, w.a, w.b);
  return true;
}
bool roller_diss_on_flow(work_arrays& w) {
  if (!rol_def.roller_diss.allocated()) return false;
  interp_scal_wavfl(rol_def.roller_diss, w.a);
  return true;
}

void orvid_wave(const h5_out& o, work_arrays& w) {
  out_lib::wave_fields_check("wave datasets");
  const wave_flowgrid_def_t& wv = wave_flowgrid_def;
  const flow_def_t& f = flow_def;
  const out_def_t& od = out_def;
  o.scal(grp_wave, "Wave_Height", wv.Whgt, "m", wet_cells);
  o.scal(grp_wave, "Wave_Period", wv.Wper, "s", wet_cells);
  // The unit wave direction is scaled by the height, so the length of the vector is the wave
  // height: 2 m along (0.6, 0.8) is written as (1.2, 1.6).
  fill(w.a, [&](int i) { return wv.Whgt(i) * wv.wunitx(i); });
  fill(w.b, [&](int i) { return wv.Whgt(i) * wv.wunity(i); });
  o.vec(grp_wave, "Wave_Height_Vec", w.a, w.b, "m", wet_cells);
  if (od.out_wavediss) o.scal(grp_wave, "Wave_Dissipation", wv.wavediss, "W/m^2", wet_cells);
  if (od.out_wavebrk) o.scal(grp_wave, "Wave_Breaking", wv.wavebrk, "none", wet_cells);
  if (od.out_waverad) {
    // The wave forcing is a force per unit area over the water's density.
    o.vec(grp_wave, "Wave_Rad_Str", wv.wavestrx, wv.wavestry, "m^2/s^2", wet_cells);
    fill(w.a, [&](int i) { return std::sqrt(wv.wavestrx(i) * wv.wavestrx(i) + wv.wavestry(i) * wv.wavestry(i)); });
    o.scal(grp_wave, "Wave_Rad_Str_Mag", w.a, "m^2/s^2", wet_cells);
  }
  if (od.out_waveorb) o.scal(grp_wave, "Wave_Bot_Orb_Vel", wv.Worb, "m/s", wet_cells);
  if (od.out_wavelen) o.scal(grp_wave, "Wave_Length", wv.Wlen, "m", wet_cells);
  if (od.out_wavevel) {
    o.vec(grp_wave, "Wave_Flux_Velocity", f.us, f.vs, "m/s", wet_cells);
    if (od.out_wavevelmag) {
      fill(w.a, [&](int i) { return std::sqrt(f.us(i) * f.us(i) + f.vs(i) * f.vs(i)); });
      o.scal(grp_wave, "Wave_Flux_Velocity_Magnitude", w.a, "m/s", wet_cells);
    }
  }
  if (od.out_rolenergy) {
    // Half of the stored Eroller is what goes out as energy: a stored 400 is written as 200 J/m^2.
    // The array itself is left unchanged.
    fill(w.a, [&](int i) { return 0.5f * wave_flowgrid_def.Eroller(i); });
    o.scal(grp_wave, "Roller_Energy", w.a, "J/m^2", wet_cells);
  }
  // The switch is tested first, so the interpolation is done only when the output is wanted.
  // Before a roller has run the dataset is left out for that time, not written as zeros.
  if (od.out_rolstress && roller_stress_on_flow(w)) o.vec(grp_wave, "Roller_Stress", w.a, w.b, "m^2/s^2", wet_cells);
  if (od.out_roldiss && roller_diss_on_flow(w)) o.scal(grp_wave, "Roller_Dissipation", w.a, "W/m^2", wet_cells);
}

void orvid_met(const h5_out& o, work_arrays& w, bool& printed) {
  const met_def_t& m = met_def;
  const out_def_t& od = out_def;
  // The wind over the grid comes first, and the single wind of the curve is used only when neither
  // gridded source is on. The header is printed inside these branches, so pressure output alone
  // does not cause it.
  if (m.windfield || m.metstawind) {
    print_output_header(printed);
    // With the stress and pressure format no wind velocity is written, while the stresses below
    // still are.
    if (m.windformat != windfmt_stresspres) {
      o.vec(grp_met, "Wind_Velocity", m.windx, m.windy, "m/s", all_cells);
      if (od.out_windmag) {
        fill(w.a, [&](int i) { return std::sqrt(m.windx(i) * m.windx(i) + m.windy(i) * m.windy(i)); });
        o.scal(grp_met, "Wind_Magnitude", w.a, "m/s", all_cells);
      }
    }
    // The model carries the kinematic stress (m^2/s^2); the files say N/m^2, so it is written times the
    // water density.
    const float rho = flow_def.rhow;
    if (od.out_windstr) {
      // For water of 1025 kg/m^3 a kinematic stress of 0.0001 m^2/s^2 is written as 0.1025 N/m^2.
      fill(w.a, [&](int i) { return rho * m.tauwindx(i); });
      fill(w.b, [&](int i) { return rho * m.tauwindy(i); });
      o.vec(grp_met, "Wind_Stress", w.a, w.b, "N/m^2", all_cells);
    }
    if (od.out_windstrmag) {
      fill(w.a, [&](int i) {
        return rho * std::sqrt(m.tauwindx(i) * m.tauwindx(i) + m.tauwindy(i) * m.tauwindy(i));
      });
      o.scal(grp_met, "Wind_Stress_Magnitude", w.a, "N/m^2", all_cells);
    }
  } else if (m.windcurve) {
    print_output_header(printed);
    // One wind holds for the whole grid, so each component is spread over the cells as a constant.
    // The magnitude is written here without asking out_windmag, and the stress switches are not
    // consulted.
    w.a.fill(m.windxcurve);
    w.b.fill(m.windycurve);
    o.vec(grp_met, "Wind_Velocity", w.a, w.b, "m/s", all_cells);
    w.a.fill(std::sqrt(m.windxcurve * m.windxcurve + m.windycurve * m.windycurve));
    o.scal(grp_met, "Wind_Magnitude", w.a, "m/s", all_cells);
  }
  if (od.out_atmpres) o.scal(grp_met, "Atm_Pressure", m.pressatm, "Pa", all_cells);
  if (od.out_atmpresgrad) {
    o.scal(grp_met, "Atm_Pressure_GradX", m.dpressatmx, "Pa/m", all_cells);
    o.scal(grp_met, "Atm_Pressure_GradY", m.dpressatmy, "Pa/m", all_cells);
  }
}

void orvid_bedcomp(const h5_out& o, work_arrays& w) {
  const sed_def_t& s = sed_def;
  const out_def_t& od = out_def;
  // Grain sizes are carried in metres and written in millimetres: 0.0002 m becomes 0.2 mm.
  fill(w.a, [&](int i) { return s.d50(i) * 1000.0f; });
  o.scal(grp_bedcomp, "D50", w.a, "mm", all_cells);
  // iper turns a percent into its position in the percentile table, and perout is flagged by
  // position, not by percent. The loop below already has the position and uses it directly.
  if (s.perout(s.iper(90))) {
    fill(w.a, [&](int i) { return s.d90(i) * 1000.0f; });
    o.scal(grp_bedcomp, "D90", w.a, "mm", all_cells);
  }
  // The other flagged percentiles of the bed surface, named D and the percent in two characters.
  for (int m = 1; m <= npercentiles; ++m) {
    const int p = s.percentiles(m);
    // D50 and D90 are skipped because they are written above from their own arrays; letting them
    // through would write the same names twice. A flagged 16 goes on and becomes D16.
    if (p == 50 || p == 90 || !s.perout(m)) continue;
    w.a.fill(0.0f);
    sedpercentile(p, w.a);
    for (int i = 1; i <= geo_def.ncells; ++i) w.a(i) *= 1000.0f;
    o.scal(grp_bedcomp, "D" + ffmt::i(p, 2), w.a, "mm", all_cells);
  }
  if (od.out_thick || od.out_bedfrac) {
    for (int j = 1; j <= s.nlay; ++j) {
      if (od.out_thick) {
        fill(w.a, [&](int i) { return s.db(i, j); });
        o.scal(grp_bedcomp, "Thickness" + layer_tag(j), w.a, "m", all_cells);
      }
      if (od.out_bedfrac)
        for (int k = 1; k <= s.nsed; ++k) {
          fill(w.a, [&](int i) { return s.pbk(i, k, j); });
          o.scal(grp_bedcomp, "Fraction" + class_tag(k) + layer_tag(j), w.a, "none", all_cells);
        }
    }
  }
}

void orvid_fric(const h5_out& o, work_arrays& w) {
  const fric_def_t& fr = fric_def;
  const flow_def_t& f = flow_def;
  const out_def_t& od = out_def;
  if (od.out_taumean) o.scal(grp_fric, "Bed_Shear_Stress_Mean", fr.taubm, "Pa", wet_cells);
  if (od.out_normrough) {
    // Roughness relative to the water depth: 0.001 m under 2 m of water gives 0.0005.
    fill(w.a, [&](int i) { return fr.rough(i) / f.h(i); });
    o.scal(grp_fric, "Norm_Rough", w.a, "-", wet_cells);
  }
  // The apparent roughness the current feels over the wave boundary layer, over the depth; the same value
  // the sediment profiles and the secondary flow take.
  if (od.out_normapprough) {
    fill(w.a, [&](int i) { return fric_lib::fric_normaprough(fr.uelwc(i), f.uv(i), fr.cfrict(i)); });
    o.scal(grp_fric, "Norm_App_Rough", w.a, "-", wet_cells);
  }
  if (od.out_roughhgt) {
    // rough is a roughness length, and the equivalent roughness height is 30 times as large:
    // 0.0001 m is written as 0.003 m.
    fill(w.a, [&](int i) { return 30.0f * fr.rough(i); });
    o.scal(grp_fric, "Roughness_Height_Total", w.a, "m", wet_cells);
  }
  if (od.out_ripplehgt) o.scal(grp_fric, "Roughness_Height_Ripple", fr.roughripple, "m", wet_cells);
  if (od.out_megarhgt) o.scal(grp_fric, "Roughness_Height_Megaripple", fr.roughmega, "m", wet_cells);
  if (od.out_dunehgt) o.scal(grp_fric, "Roughness_Height_Dune", fr.roughdune, "m", wet_cells);
  if (od.out_grainhgt) o.scal(grp_fric, "Roughness_Height_Grain", fr.roughgrain, "m", wet_cells);
  if (od.out_transhgt) o.scal(grp_fric, "Roughness_Height_Transport_Current", fr.roughtrans, "m", wet_cells);
  if (od.out_manning) o.scal(grp_fric, "Mannings_Coefficient", fr.coefman, "s/m^(1/3)", wet_cells);
}

}  // namespace

namespace {

// A listed time the clock has passed without the group being due at it: one the warning at the end of the
// set-up has not named (a shortened step passed it) is named now, once for its list.
void passed_unmet(const outgroup_type& grp, double t, float tol) {
  out_def_t& o = out_def;
  if (grp.itlist < 1 || grp.itlist > out_nlists || t <= o.first_due_hrs + static_cast<double>(tol)) return;
  std::vector<double>& unmet = o.unmet[static_cast<std::size_t>(grp.itlist - 1)];
  // Exact comparison of doubles is enough here, since t is taken unchanged from the group's listed
  // times on each call.
  if (std::find(unmet.begin(), unmet.end(), t) != unmet.end()) return;
  unmet.push_back(t);
  const timelist_type& tl = o.timelist[static_cast<std::size_t>(grp.itlist - 1)];
  char what[200];
  // The temporary name built for a list without a card lives until the end of this statement, so
  // its c_str() is valid during the call. Text beyond the buffer is cut off by snprintf.
  std::snprintf(what, sizeof what, "Output time %.7g hrs of %s falls between time steps: it is not written", t,
                tl.card.empty() ? ("TIME_LIST_" + std::to_string(grp.itlist)).c_str() : tl.card.c_str());
  char why[200];
  // The tolerance is held in hours and shown in seconds. An implicit step of 600 s gives 600 /
  // 10800 = 0.0556 hrs, that is 200 s.
  std::snprintf(why, sizeof why,
                "  The step that passed it was %.7g s; a time is written at a step that ends within %.7g s of it",
                zefrin_def.dtimed, static_cast<double>(tol) * 3600.0);
  if (tl.line > 0)
    diag_lib::diag_print_warning(what, why, "  Line " + std::to_string(tl.line) + ": " + tl.text, "  File: " + tl.file);
  else
    diag_lib::diag_print_warning(what, why);
}

}  // namespace

// Tells whether group g writes at this step, and changes state as it does so: it moves the group's
// index, marks the time as met and may shift the clock. Being due does not advance the index, so a
// second call in the same step, as when both ORVID and super files are on, answers true again.
bool check_time_list(int g) {
  outgroup_type& grp = outgrp(g);
  if (!grp.on || grp.ntimes < 1) return false;
  zefrin_def_t& z = zefrin_def;
  // A third of a step for the implicit scheme, half a step for the others.
  const float tol = flow_def.isolscheme == solscheme_implicit ? z.dtime / (3600.0f * 3.0f) : z.dtime / (3600.0f * 2.0f);
  // Passed times are skipped; the index stays on the last time once the list has run out, and a list
  // passed whole at set-up (index beyond its end) is never read past its end.
  if (grp.icur > grp.ntimes) return false;
  // With times 1, 2, 3 and implicit steps of 600 s, the group is due at 1.0 hrs. At 1.1667 the
  // clock is beyond 1.0556, so the index moves to the second time, without a warning because idue
  // marks the first as met. A long step can pass several times in one call.
  while (grp.icur<grp.ntimes&& static_cast<double>(z.timehrs)> grp.times[static_cast<std::size_t>(grp.icur - 1)] +
         static_cast<double>(tol)) {
    if (grp.idue != grp.icur) passed_unmet(grp, grp.times[static_cast<std::size_t>(grp.icur - 1)], tol);
    ++grp.icur;
  }
  // The last time stays the next one: it is named when the clock has passed it unmet.
  const double last = grp.times[static_cast<std::size_t>(grp.ntimes - 1)];
  // The loop above stops short of the last time, so that one is tested here. The test is repeated
  // on later steps, and the record in passed_unmet keeps the warning to one.
  if (grp.icur == grp.ntimes && grp.idue != grp.icur &&
      static_cast<double>(z.timehrs) > last + static_cast<double>(tol))
    passed_unmet(grp, last, tol);
  const float t = static_cast<float>(grp.times[static_cast<std::size_t>(grp.icur - 1)]);
  // The implicit window is narrower than half a step, so a time can miss both neighbours: with 600
  // s steps and 200 s tolerance, a time 250 s after one step end is 350 s before the next and is
  // not written.
  if (std::fabs(z.timehrs - t) < tol) {
    // The model clock itself is set to the listed time, not a copy. Groups tested later in the
    // step and code that reads timehrs or timesec afterwards see the snapped value, while timesecd
    // is left as it was.
    z.timehrs = t;
    z.timesec = t * 3600.0f;
    grp.idue = grp.icur;
    return true;
  }
  return false;
}

// The caller's flag limits the header to one per output step, however many groups and formats
// write. The time shown is from timesecd, which the snapping in check_time_list does not touch.
void print_output_header(bool& printed) {
  if (printed) return;
  const std::string text = rtrim_blanks(time_lib::time_sec2str(zefrin_def.timesecd, 50));
  diag_lib::diag_print_message(" ", " WRITING GLOBAL OUTPUT - " + text);
  printed = true;
}

void write_output_orvid(bool& printed) {
  h5_out o{rtrim_blanks(out_def.simlabel) + "/", 0.0f};
  work_arrays w;
  // The order matters: the due test may snap the clock, so the time is copied after it, and the
  // arrays are allocated only once something is to be written. With header false the header is not
  // printed here; orvid_met decides for itself.
  auto due = [&](int g, bool header) {
    if (!check_time_list(g)) return false;
    if (header) print_output_header(printed);
    o.time = zefrin_def.timehrs;
    w.ensure();
    return true;
  };
  if (due(grp_wse, true)) orvid_wse(o, w);
  if (due(grp_vel, true)) orvid_vel(o, w);
  if (due(grp_eddy, true)) o.scal(grp_eddy, "Eddy_Viscosity", flow_def.vis, "m^2/s", wet_cells);
  if (due(grp_sed, true)) orvid_sed(o, w);
  if (due(grp_morph, true)) orvid_morph(o, w);
  if (due(grp_salt, false)) o.scal(grp_salt, "Salinity", sal_def.sal, "ppt", wet_cells);
  if (due(grp_temp, false)) o.scal(grp_temp, "Temperature", heat_def.heat, "deg C", wet_cells);
  if (due(grp_wave, true)) orvid_wave(o, w);
  if (due(grp_met, false)) orvid_met(o, w, printed);
  if (due(grp_bedcomp, false)) orvid_bedcomp(o, w);
  if (due(grp_fric, false)) orvid_fric(o, w);
}

void write_output_sup(bool& printed) {
  const std::string prefix = rtrim_blanks(zefrin_def.flowpath) + rtrim_blanks(zefrin_def.casename);
  const flow_def_t& f = flow_def;
  const out_def_t& od = out_def;
  work_arrays w;
  auto due = [&](int g, bool header) {
    if (!check_time_list(g)) return false;
    if (header) print_output_header(printed);
    w.ensure();
    return true;
  };
  // The ASCII writers get a file suffix in place of the units, time and mode of the ORVID ones, so
  // a new field needs a suffix that no other field uses.
  auto scal = [&](std::string_view name, std::string_view suffix, const array1<float>& v) {
    out_lib::write_scal_dat_file(prefix, name, suffix, v);
  };
  auto vec = [&](std::string_view name, std::string_view suffix, const array1<float>& x, const array1<float>& y) {
    out_lib::write_vec_dat_file(prefix, name, suffix, x, y);
  };

  if (due(grp_wse, true)) {
    // The ghost cells' water level is refreshed from their pressure (it is written in debug mode).
    flow_def_t& fm = flow_def;
    // This changes the flow state itself and not a work copy, hence the second, non-const
    // reference. Only the cells from ncells + 1 to ncellsD are touched; the real cells keep their
    // level.
    for (int i = geo_def.ncells + 1; i <= geo_def.ncellsD; ++i) fm.eta(i) = fm.p(i) * fm.gravinv;
    scal("Water_Elevation", "eta", f.eta);
    if (od.out_presres) scal("Pres_Norm_Res", "rsp", f.rsp);
    if (od.out_pres) scal("Pressure", "p", f.p);
    if (od.out_depth) scal("Total_Water_Depth", "h", f.h);
    if (od.out_wsegrad) {
      // The slopes are derived from the pressure gradient here for every solution scheme, so detax
      // and detay of the flow state are not read.
      fill(w.a, [&](int i) { return f.dpx(i) * f.gravinv; });
      fill(w.b, [&](int i) { return f.dpy(i) * f.gravinv; });
      scal("detax", "detax", w.a);
      scal("detay", "detay", w.b);
    }
    if (od.out_presgrad) {
      scal("dpx", "dpx", f.dpx);
      scal("dpy", "dpy", f.dpy);
    }
    if (od.out_prescor) scal("Pressure_Correction", "pp", f.pp);
    if (od.out_prescorgrad) {
      scal("dppx", "dppx", f.dppx);
      scal("dppy", "dppy", f.dppy);
    }
  }
  if (due(grp_vel, true)) {
    if (f.waveflux) {
      fill(w.a, [&](int i) { return f.u(i) - f.us(i); });
      fill(w.b, [&](int i) { return f.v(i) - f.vs(i); });
      vec("Current_Velocity", "vel", w.a, w.b);
      if (od.out_totvel) vec("Total_Velocity", "totvel", f.u, f.v);
    } else {
      vec("Current_Velocity", "vel", f.u, f.v);
    }
    if (od.out_velgrad) {
      scal("dux", "dux", f.dux);
      scal("duy", "duy", f.duy);
      scal("dvx", "dvx", f.dvx);
      scal("dvy", "dvy", f.dvy);
    }
    if (od.out_velcurv) {
      // As in the ORVID writer, a and b serve both velocity components in turn, so the files for u
      // must be written before the second call.
      der_lib::curvxy(der_def.gopwet, f.dux, f.duy, w.a, w.b);
      scal("d2udx2", "d2udx2", w.a);
      scal("d2udy2", "d2udy2", w.b);
      der_lib::curvxy(der_def.gopwet, f.dvx, f.dvy, w.a, w.b);
      scal("d2vdx2", "d2vdx2", w.a);
      scal("d2vdy2", "d2vdy2", w.b);
    }
    if (od.out_streamcurv) {
      w.a.fill(0.0f);
      for (int i = 1; i <= geo_def.ncells; ++i)
        w.a(i) = flow_lib::streamwise_curvature(f.u(i) - f.us(i), f.v(i) - f.vs(i), f.uv(i), f.dux(i), f.duy(i),
                                                f.dvx(i), f.dvy(i));
      scal("curv", "curv", w.a);
    }
    if (od.out_velres) {
      scal("Vx_Norm_Res", "rsu", f.rsu);
      scal("Vy_Norm_Res", "rsv", f.rsv);
    }
  }
  if (due(grp_eddy, true)) scal("Eddy_Viscosity", "vis", f.vis);
  if (due(grp_sed, true)) {
    const sed_def_t& s = sed_def;
    if (od.out_conc) scal("Concentration", "Ct", s.Ct);
    if (od.out_capac && s.isedmodel != sedmodel_exner) scal("Capacity", "Ctstar", s.Ctstar);
    vec("Total_Sediment_Transport", "Qt", s.qtx, s.qty);
    if (od.out_fracsusp) scal("Fraction_Suspended", "rs", s.rs);
  }
  if (due(grp_morph, true)) {
    const geo_def_t& g = geo_def;
    fill(w.a, [&](int i) { return -g.zb(i); });
    scal("Depth", "dep", w.a);
    if (od.out_morph) {
      fill(w.a, [&](int i) { return static_cast<float>(sed_bed_8(i) - static_cast<double>(g.zb0(i))); });
      scal("Morphology_Change", "dzb", w.a);
    }
  }
  if (due(grp_salt, false)) scal("Salinity", "sal", sal_def.sal);
  if (due(grp_temp, false)) scal("Temperature", "temp", heat_def.heat);
  if (due(grp_wave, true)) {
    out_lib::wave_fields_check("wave files");
    const wave_flowgrid_def_t& wv = wave_flowgrid_def;
    scal("Wave_Height", "Hs", wv.Whgt);
    scal("Wave_Period", "Tp", wv.Wper);
    fill(w.a, [&](int i) { return wv.Whgt(i) * wv.wunitx(i); });
    fill(w.b, [&](int i) { return wv.Whgt(i) * wv.wunity(i); });
    vec("Wave_Vector", "wav", w.a, w.b);
    if (od.out_wavediss) scal("Wave_Dissipation", "wdiss", wv.wavediss);
    if (od.out_wavebrk) scal("Wave_Breaking", "wbrkind", wv.wavebrk);
    if (od.out_waverad) vec("Wave_Stress", "rad", wv.wavestrx, wv.wavestry);
    if (od.out_waveorb) scal("Wave_Bot_Orb_Vel", "wOrb", wv.Worb);
    if (od.out_wavelen) scal("Wave_Length", "wLen", wv.Wlen);
    if (od.out_wavevel) vec("Wave_Flux_Velocity", "wvel", f.us, f.vs);
    if (od.out_rolenergy) {
      fill(w.a, [&](int i) { return 0.5f * wave_flowgrid_def.Eroller(i); });
      scal("Roller_Energy", "rolenergy", w.a);
    }
    // The helper leaves the turned vector in a and b, so nothing may refill them between the test
    // and the write. Without a roller solve no file is written.
    if (od.out_rolstress && roller_stress_on_flow(w)) vec("Roller_Stress", "rolstress", w.a, w.b);
    if (od.out_roldiss && roller_diss_on_flow(w)) scal("Roller_Dissipation", "roldiss", w.a);
  }
  if (due(grp_met, false)) {
    const met_def_t& m = met_def;
    if (m.windfield || m.metstawind) {
      print_output_header(printed);
      if (m.windformat != windfmt_stresspres) vec("Wind_Velocity", "wind", m.windx, m.windy);
      // The stress goes out as the model carries it, in m^2/s^2, so these numbers differ from the
      // ORVID ones by the factor rhow.
      if (od.out_windstr) vec("Wind_Stress", "wndstr", m.tauwindx, m.tauwindy);
    } else if (m.windcurve) {
      print_output_header(printed);
    }
  }
  // Bed composition, sediment fractions and friction have no ASCII files; their due tests keep the
  // groups' next times in step with the ORVID output.
  due(grp_bedcomp, false);
  due(grp_sedfrac, false);
  due(grp_fric, false);
}

void write_output_tecplot() {
  const int n = zefrin_def.ntime;
  // These files follow the step count and not the time lists. Step 0 divides by both numbers and
  // writes both, step 14 writes only the first, and step 24 writes both again.
  if (n % 2 == 0) out_lib::write_tecplot_dat();
  if (n % 12 == 0) out_lib::write_tecplot_his();
}

void write_output() {
  const diag_lib::where doing = diag_lib::where::doing("the output");
  // One flag is shared by the ORVID and super file writers, so a step that writes both formats
  // still prints a single header.
  bool printed = false;
  // Tecplot output runs before the time lists can snap the clock; the observation cells and save
  // points run after it, so moving these calls changes the clock time they find.
  if (out_def.out_tecplot) write_output_tecplot();
  if (out_def.out_global) write_output_orvid(printed);
  if (out_def.out_super) write_output_sup(printed);
  if (out_def.obscell_on) write_obs_cell();
  if (out_def.savept_on) write_save_point();
}

}  // namespace zefrin
