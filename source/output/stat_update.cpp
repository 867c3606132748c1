// Statistics accumulation, the statistics file and its restart.
#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "derivatives/der_def.h"
#include "derivatives/der_lib.h"
#include "flow/flow_def.h"
#include "flow/flow_lib.h"
#include "geospatial/geo_def.h"
#include "interpolation/dataset_readers.h"
#include "main/zefrin_def.h"
#include "orvid.h"
#include "output/hotstart_def.h"
#include "output/hotstart_file.h"
#include "output/out_lib.h"
#include "output/stat.h"
#include "output/stat_def.h"
#include "salinity/sal_def.h"
#include "sediment/sed_def.h"
#include "steering/wave_flowgrid_def.h"
#include "utilities/diag_lib.h"
#include "utilities/file_helpers.h"
#include "utilities/fortran_format.h"
#include "utilities/restart_state.h"

namespace zefrin {

namespace {

// Gathers sums and extremes per cell for each statistics group and, when a period of its window
// ends, turns the sums into means, writes one time step and clears the accumulators for the next
// period. stat_update calls the groups that are switched on; each has its own window and count,
// while all share one file and the written flag. stat_init must have allocated the arrays first.
// On a restart, stat_read brings back maxima from the file and stat_restart_update repeats an
// update without writing.
float mag(float x, float y) { return std::sqrt(x * x + y * y); }

// True when this step ends a period of the window (the first step at the start ends one at once). A window
// whose end equals its start has no length: every update ends a period.
bool period_end(const stat_window& w) {
  // The remainder is the time since the last period began. With a window from 3600 to 7200, time
  // 10800 gives 0 and ends a period, while 10790 gives 3590 and does not. Before the start the
  // remainder is negative and would count as an end, so callers test started first.
  const double r = std::fmod(zefrin_def.timesecd - static_cast<double>(w[0]), static_cast<double>(w[1] - w[0]));
  // Written as a negation because a window without length gives a remainder that is not a number:
  // every comparison with it is false, and the negation makes that an end.
  return !(r > 0.0001);
}

// The small tolerance lets a step that falls just short of the start by rounding count as started.
bool started(const stat_window& w) { return !(w[0] > zefrin_def.timesec + 0.0001f); }

void message(const char* group) {
  diag_lib::diag_print_message(" ", std::string("Writing ") + group + " Statistics at: " +
                                        ffmt::f(zefrin_def.timehrs, 7, 2) + " hrs", " ");
}

// The statistics steps go into the file whole or not at all: the file holds the statistics of the whole
// run so far. A cold start's first write starts the file afresh.
void write_file(const std::function<void(const std::string&)>& writer) {
  stat_def_t& s = stat_def;
  // The written flag is shared by the groups, so the first write of a second group keeps what the
  // first group put into the file.
  const bool keep = s.written || !hot_def.coldstart;
  if (!replace_file_whole(rtrim_blanks(s.statfile), keep, writer))
    diag_lib::diag_print_error("Could not write statistics file: ", rtrim_blanks(s.statfile));
  // From here on each write of this run keeps the file's earlier steps.
  s.written = true;
}

// Every dataset goes below statpath, stamped with the current time in hours.
void scal(const std::string& file, const char* name, const array1<float>& a, const char* units) {
  out_lib::writescalh5(file, stat_def.statpath, name, a, units, zefrin_def.timehrs, 1);
}
void vec(const std::string& file, const char* name, const array1<float>& x, const array1<float>& y,
         const char* units) {
  out_lib::writevech5(file, stat_def.statpath, name, x, y, units, zefrin_def.timehrs, 1);
}

// Runs over the array's full size, so entries beyond ncells are reset too.
void fill(array1<float>& a, float v) {
  for (int i = 1; i <= a.size(); ++i) a(i) = v;
}

// The message and the dataset writes of each group's period end, one time step per dataset.
void write_flow_stats() {
  const stat_def_t& s = stat_def;
  // During a restart update both the message and the file are skipped; the caller still divides
  // and resets.
  if (s.restart_update) return;
  // The grid-quality arrays are allocated only under this condition, so it also guards their
  // writing.
  const bool grid_quality = geo_def.npolycells == 0;
  message("Flow");
  write_file([&](const std::string& file) {
    scal(file, "Water_Elevation_Max", s.wse_max, "m");
    scal(file, "Water_Elevation_Min", s.wse_min, "m");
    scal(file, "Water_Elevation_Max_Time", s.wse_max_time, "hrs");
    scal(file, "Water_Elevation_Min_Time", s.wse_min_time, "hrs");
    scal(file, "Water_Elevation_Avg", s.wse_avg, "m");
    scal(file, "Hydroperiod", s.hydroperiod, "none");
    scal(file, "Water_Elevation_Grad_Max_Mag", s.wse_grad_max, "none");
    vec(file, "Current_Velocity_Max", s.vel_max_x, s.vel_max_y, "m/s");
    scal(file, "Current_Velocity_Max_Mag", s.vel_max_mag, "m/s");
    scal(file, "Current_Velocity_Max_Time", s.vel_max_time, "hrs");
    vec(file, "Current_Residual", s.res_x, s.res_y, "m/s");
    scal(file, "Current_Residual_Mag", s.res_mag, "m/s");
    scal(file, "Flow_Curvature", s.curvature, "1/m");
    scal(file, "Cur_Grad_Max_Mag", s.cur_grad_max, "1/s");
    if (grid_quality) {
      scal(file, "Grid_Qual_Smoothness", s.smoothness, "none");
      scal(file, "Grid_Qual_Courant_X", s.gq_courant_x, "none");
      scal(file, "Grid_Qual_Courant_Y", s.gq_courant_y, "none");
      scal(file, "Grid_Qual_Froude_X", s.gq_froude_x, "none");
      scal(file, "Grid_Qual_Froude_Y", s.gq_froude_y, "none");
    }
    scal(file, "Vx_Norm_Res_Avg", s.rsu_avg, "none");
    scal(file, "Vy_Norm_Res_Avg", s.rsv_avg, "none");
    scal(file, "Pres_Norm_Res_Avg", s.rsp_avg, "none");
    scal(file, "Vx_Norm_Res_Max", s.rsu_max, "none");
    scal(file, "Vy_Norm_Res_Max", s.rsv_max, "none");
    scal(file, "Pres_Norm_Res_Max", s.rsp_max, "none");
    if (grid_quality) {
      scal(file, "Courant_Max_X", s.courant_x, "none");
      scal(file, "Courant_Max_Y", s.courant_y, "none");
      scal(file, "Froude_Max_X", s.froude_x, "none");
      scal(file, "Froude_Max_Y", s.froude_y, "none");
    }
    scal(file, "dudx_Max", s.dudx, "1/s");
    scal(file, "dudy_Max", s.dudy, "1/s");
    scal(file, "dvdx_Max", s.dvdx, "1/s");
    scal(file, "dvdy_Max", s.dvdy, "1/s");
  });
}

void write_sed_stats() {
  const stat_def_t& s = stat_def;
  if (s.restart_update) return;
  message("Sediment");
  // The writer below refers to this array, so it must live until write_file returns.
  array1<float> ones("stat.ones");
  ones.allocate(geo_def.ncellsD);
  fill(ones, 1.0f);
  write_file([&](const std::string& file) {
    scal(file, "Ones", ones, "none");
    vec(file, "Sed_Transp_Max", s.qs_max_x, s.qs_max_y, "kg/m/s");
    scal(file, "Sed_Transp_Max_Mag", s.qs_max_mag, "kg/m/s");
    vec(file, "Sed_Transp_Net", s.qs_net_x, s.qs_net_y, "kg/m/s");
    scal(file, "Sed_Transp_Net_Mag", s.qs_net_mag, "kg/m/s");
    scal(file, "Sed_Transp_Gross_Mag", s.qs_gross, "kg/m/s");
    scal(file, "Conc_Norm_Res_Avg", s.conc_res, "none");
  });
}

void write_sal_stats() {
  const stat_def_t& s = stat_def;
  if (s.restart_update) return;
  message("Salinity");
  write_file([&](const std::string& file) {
    scal(file, "Salinity_Max", s.sal_max, "ppt");
    scal(file, "Salinity_Min", s.sal_min, "ppt");
    scal(file, "Salinity_Avg", s.sal_avg, "ppt");
    scal(file, "Salinity_Norm_Res", s.sal_res, "none");
  });
}

void write_wave_stats() {
  const stat_def_t& s = stat_def;
  if (s.restart_update) return;
  message("Wave");
  write_file([&](const std::string& file) {
    scal(file, "Wave_Height_Max", s.whgt_max, "m");
    scal(file, "Wave_Breaking_Max", s.wbrk_max, "none");
    scal(file, "Ursell_Max", s.ursell_max, "none");
    scal(file, "Wave_Height_Mean", s.whgt_mean, "m");
    vec(file, "Wave_Height_Mean_Vec", s.whgt_vx, s.whgt_vy, "m");
    scal(file, "Wave_Period_Mean", s.wper_mean, "sec");
  });
}

}  // namespace

// The groups do not depend on each other's results, and stat_init has cleared the switch of any
// group whose process is not modelled.
void stat_update() {
  const diag_lib::where doing = diag_lib::where::doing("the statistics");
  const stat_def_t& s = stat_def;
  if (s.flow_stat) stat_update_flow();
  if (s.sed_stat) stat_update_sed();
  if (s.sal_stat) stat_update_sal();
  if (s.wave_stat) stat_update_wave();
}

void stat_update_flow() {
  stat_def_t& s = stat_def;
  const flow_def_t& f = flow_def;
  const geo_def_t& g = geo_def;
  const zefrin_def_t& z = zefrin_def;
  if (!started(s.flow_stat_time)) return;
  // Counts updates, not wet updates, so a cell wet in 3 of 4 updates gets a hydroperiod of 3 / 4 =
  // 0.75.
  s.flow_stat_count += 1;
  const bool grid_quality = g.npolycells == 0;
  const float dt = z.dtime;
  for (int i = 1; i <= g.ncells; ++i) {
    if (f.iwet(i) != 0) {
      if (f.eta(i) > s.wse_max(i)) {
        s.wse_max(i) = f.eta(i);
        s.wse_max_time(i) = z.timehrs;
      }
      if (f.eta(i) < s.wse_min(i)) {
        s.wse_min(i) = f.eta(i);
        s.wse_min_time(i) = z.timehrs;
      }
      s.wse_avg(i) += f.eta(i);
      s.hydroperiod(i) += 1.0f;
      // The pressure gradient times the inverse of gravity is the slope of the water surface, as
      // pressure here is gravity times water level.
      s.wse_grad_max(i) = std::max(s.wse_grad_max(i), mag(f.dpx(i), f.dpy(i)) * f.gravinv);
      // Both components are taken at the moment of greatest speed, so the stored vector is one
      // that occurred; separate maxima of u and v could combine two different moments.
      if (f.uv(i) > s.vel_max_mag(i)) {
        s.vel_max_mag(i) = f.uv(i);
        s.vel_max_x(i) = f.u(i);
        s.vel_max_y(i) = f.v(i);
        s.vel_max_time(i) = z.timehrs;
      }
      s.res_x(i) += f.u(i);
      s.res_y(i) += f.v(i);
      s.curvature(i) +=
          flow_lib::streamwise_curvature(f.u(i), f.v(i), f.uv(i), f.dux(i), f.duy(i), f.dvx(i), f.dvy(i));
      // Takes the larger of the gradient magnitudes of u and v, not their combination.
      s.cur_grad_max(i) = std::max({s.cur_grad_max(i), mag(f.dux(i), f.duy(i)), mag(f.dvx(i), f.dvy(i))});
      s.rsu_avg(i) += f.rsu(i);
      s.rsv_avg(i) += f.rsv(i);
      s.rsp_avg(i) += f.rsp(i);
      s.rsu_max(i) = std::max(s.rsu_max(i), f.rsu(i));
      s.rsv_max(i) = std::max(s.rsv_max(i), f.rsv(i));
      s.rsp_max(i) = std::max(s.rsp_max(i), f.rsp(i));
      // The speed of a long wave in water of this depth, which scales the velocities into Froude
      // numbers.
      const float c = std::sqrt(f.grav * f.h(i));
      s.froude_x(i) = std::max(s.froude_x(i), f.u(i) / c);
      s.froude_y(i) = std::max(s.froude_y(i), f.v(i) / c);
      float a = 0.0f, b = 0.0f;
      // The call after next overwrites a and b, so this pair must be folded into its maxima first.
      der_lib::d2xy2d(der_def.gopwet, i, f.dux, f.duy, a, b);
      s.dudx(i) = std::max(s.dudx(i), a);
      s.dudy(i) = std::max(s.dudy(i), b);
      der_lib::d2xy2d(der_def.gopwet, i, f.dvx, f.dvy, a, b);
      s.dvdx(i) = std::max(s.dvdx(i), a);
      s.dvdy(i) = std::max(s.dvdy(i), b);
    }
    // Stands outside the wet test, so dry cells take part as well. The wave speed is computed
    // again because the one above exists only in the wet branch.
    if (grid_quality) {
      const float c = std::sqrt(f.grav * f.h(i));
      // Flow speed plus wave speed, times the time step, over the cell width: a speed of 1 with c
      // = 9, dt = 2 and dx = 40 gives 10 * 2 / 40 = 0.5.
      s.courant_x(i) = std::max(s.courant_x(i), (std::fabs(f.u(i)) + c) * dt / g.dx(i));
      s.courant_y(i) = std::max(s.courant_y(i), (std::fabs(f.v(i)) + c) * dt / g.dy(i));
      // The inverse of the Courant number above: the same numbers give 20 / 10 = 2. Its maximum
      // therefore marks the smallest Courant number of the period.
      s.gq_courant_x(i) = std::max(s.gq_courant_x(i), (g.dx(i) / dt) / (c + std::fabs(f.u(i))));
      s.gq_courant_y(i) = std::max(s.gq_courant_y(i), (g.dy(i) / dt) / (c + std::fabs(f.v(i))));
      s.gq_froude_x(i) = std::max(s.gq_froude_x(i), (g.dx(i) / dt) * std::fabs(f.u(i)) / c);
      s.gq_froude_y(i) = std::max(s.gq_froude_y(i), (g.dy(i) / dt) * std::fabs(f.v(i)) / c);
    }
  }
  // Within a period the arrays hold bare sums; they become means only in the step that ends it.
  if (!period_end(s.flow_stat_time)) return;

  // The count was raised above, so it is at least 1 here; the bound only keeps the division
  // defined.
  const float r = 1.0f / static_cast<float>(std::max(s.flow_stat_count, 1));
  // The division is done in place and destroys the sums, so it must happen once per period and be
  // followed by the reset below.
  for (int i = 1; i <= g.ncells; ++i) {
    s.wse_avg(i) *= r;
    s.hydroperiod(i) *= r;
    s.res_x(i) *= r;
    s.res_y(i) *= r;
    // Taken from the mean components, so opposing currents cancel: u of 1 and then -1 gives a
    // residual of 0, though the speed was 1 both times.
    s.res_mag(i) = mag(s.res_x(i), s.res_y(i));
    s.curvature(i) *= r;
    s.rsu_avg(i) *= r;
    s.rsv_avg(i) *= r;
    s.rsp_avg(i) *= r;
  }
  // The write must come before the reset, which clears the very arrays it stores.
  write_flow_stats();

  s.flow_stat_count = 0;
  for (array1<float>* a :
       {&s.wse_max, &s.wse_avg, &s.hydroperiod, &s.wse_grad_max, &s.vel_max_x, &s.vel_max_y, &s.vel_max_mag,
        &s.res_x, &s.res_y, &s.res_mag, &s.curvature, &s.cur_grad_max, &s.rsu_avg, &s.rsv_avg, &s.rsp_avg,
        &s.rsu_max, &s.rsv_max, &s.rsp_max, &s.froude_x, &s.froude_y, &s.dudx, &s.dudy, &s.dvdx, &s.dvdy})
    fill(*a, 0.0f);
  // The minimum goes back to its high starting value; with zero, no positive level could ever
  // become the minimum.
  fill(s.wse_min, 1.0e20f);
  if (grid_quality)
    for (array1<float>* a : {&s.courant_x, &s.courant_y, &s.gq_courant_x, &s.gq_courant_y, &s.gq_froude_x,
                             &s.gq_froude_y})
      fill(*a, 0.0f);
}

void stat_update_sed() {
  stat_def_t& s = stat_def;
  const flow_def_t& f = flow_def;
  const sed_def_t& sd = sed_def;
  const int nc = geo_def.ncells;
  if (!started(s.sed_stat_time)) return;
  s.sed_stat_count += 1;
  for (int i = 1; i <= nc; ++i) {
    if (f.iwet(i) == 0) continue;
    // Compared by size but stored with its sign: -3 followed by 2 keeps -3. Each direction has its
    // own maximum, so the two components may come from different steps, unlike the velocity
    // maximum.
    if (std::fabs(sd.qtx(i)) > std::fabs(s.qs_max_x(i))) s.qs_max_x(i) = sd.qtx(i);
    if (std::fabs(sd.qty(i)) > std::fabs(s.qs_max_y(i))) s.qs_max_y(i) = sd.qty(i);
    // Net transport adds signed components and gross transport adds magnitudes: 2 followed by -2
    // along x gives net 0 and gross 4.
    s.qs_net_x(i) += sd.qtx(i);
    s.qs_net_y(i) += sd.qty(i);
    s.qs_gross(i) += mag(sd.qtx(i), sd.qty(i));
    s.conc_res(i) += sd.rsct(i);
  }
  if (!period_end(s.sed_stat_time)) return;
  const float fn = 1.0f / static_cast<float>(std::max(s.sed_stat_count, 1));
  // Two scales are used: transports by the interval's share of the period, the residual by the
  // number of updates. An interval of 600 in a period of 86400 gives r = 1 / 144.
  const stat_window& w = s.sed_stat_time;
  // A window without length has no transport per period to scale to.
  const float r = w[1] > w[0] ? w[2] / (w[1] - w[0]) : 1.0f;
  for (int i = 1; i <= nc; ++i) {
    if (f.iwet(i) == 0) continue;
    // Built from the two separate maxima, so it can exceed every single transport: (3, 0) and
    // later (0, 4) give 5.
    s.qs_max_mag(i) = mag(s.qs_max_x(i), s.qs_max_y(i));
    s.qs_net_x(i) *= r;
    s.qs_net_y(i) *= r;
    // The components must be scaled first, since the magnitude is taken from them.
    s.qs_net_mag(i) = mag(s.qs_net_x(i), s.qs_net_y(i));
    s.qs_gross(i) *= r;
    s.conc_res(i) *= fn;
  }
  write_sed_stats();
  s.sed_stat_count = 0;
  for (array1<float>* a : {&s.qs_max_x, &s.qs_max_y, &s.qs_max_mag, &s.qs_net_x, &s.qs_net_y, &s.qs_net_mag,
                           &s.qs_gross, &s.conc_res})
    fill(*a, 0.0f);
}

void stat_update_sal() {
  stat_def_t& s = stat_def;
  const int nc = geo_def.ncells;
  if (!started(s.sal_stat_time)) return;
  s.sal_stat_count += 1;
  // No wet test here: salinity is gathered in dry cells too, so every cell has as many values as
  // there were updates.
  for (int i = 1; i <= nc; ++i) {
    const float v = sal_def.sal(i);
    // The maximum may start from zero because salinity is not negative; the minimum needs its high
    // start.
    s.sal_max(i) = std::max(s.sal_max(i), v);
    s.sal_min(i) = std::min(s.sal_min(i), v);
    s.sal_avg(i) += v;
    s.sal_res(i) += sal_def.rssal(i);
  }
  if (!period_end(s.sal_stat_time)) return;
  const float fn = 1.0f / static_cast<float>(std::max(s.sal_stat_count, 1));
  for (int i = 1; i <= nc; ++i) {
    s.sal_avg(i) *= fn;
    s.sal_res(i) *= fn;
  }
  // Written while the means are still in the arrays; the count and the arrays are then reset
  // together, as a new sum with an old count would give a wrong mean.
  write_sal_stats();
  s.sal_stat_count = 0;
  fill(s.sal_max, 0.0f);
  fill(s.sal_min, 1.0e20f);
  fill(s.sal_avg, 0.0f);
  fill(s.sal_res, 0.0f);
}

void stat_update_wave() {
  stat_def_t& s = stat_def;
  const flow_def_t& f = flow_def;
  const wave_flowgrid_def_t& w = wave_flowgrid_def;
  const int nc = geo_def.ncells;
  if (!started(s.wave_stat_time)) return;
  // Comes after the start test, so the wave fields are asked for only once the window has begun,
  // and before the loop that reads them.
  out_lib::wave_fields_check("wave statistics");
  s.wave_stat_count += 1;
  for (int i = 1; i <= nc; ++i) {
    if (f.iwet(i) == 0) continue;
    s.whgt_max(i) = std::max(s.whgt_max(i), w.Whgt(i));
    s.wbrk_max(i) = std::max(s.wbrk_max(i), w.wavediss(i));
    // The Ursell number, wave length squared times height over depth cubed: length 50, height 1
    // and depth 5 give 2500 / 125 = 20. Skipping dry cells keeps their depths out of the division.
    s.ursell_max(i) = std::max(s.ursell_max(i), w.Wlen(i) * w.Wlen(i) * w.Whgt(i) / (f.h(i) * f.h(i) * f.h(i)));
    // Height is summed as a vector along the wave direction, so that direction is averaged
    // together with height.
    s.whgt_vx(i) += w.Whgt(i) * w.wunitx(i);
    s.whgt_vy(i) += w.Whgt(i) * w.wunity(i);
    s.wper_mean(i) += w.Wper(i);
  }
  if (!period_end(s.wave_stat_time)) return;
  const float fn = 1.0f / static_cast<float>(std::max(s.wave_stat_count, 1));
  for (int i = 1; i <= nc; ++i) {
    if (f.iwet(i) == 0) continue;
    s.whgt_vx(i) *= fn;
    s.whgt_vy(i) *= fn;
    // The length of the mean vector, so differing directions partly cancel: 1 m along x, then 1 m
    // along y, gives (0.5, 0.5) and about 0.71 m.
    s.whgt_mean(i) = mag(s.whgt_vx(i), s.whgt_vy(i));
    s.wper_mean(i) *= fn;
  }
  write_wave_stats();
  s.wave_stat_count = 0;
  for (array1<float>* a : {&s.whgt_max, &s.wbrk_max, &s.ursell_max, &s.whgt_vx, &s.whgt_vy, &s.whgt_mean,
                           &s.wper_mean})
    fill(*a, 0.0f);
}

void stat_restart_update() {
  // Does nothing on a cold start, when the restart step was not taken, or when the restart file
  // holds no statistics counts to carry on from.
  if (hot_def.coldstart || !hot_def.step.taken || restart_file_values(hot_kept_group, "Statistics_Counts") == nullptr)
    return;
  // The flag must be up only around this call: left set, it would silence every later write. A
  // period that ends in this update still divides and resets, so the next one starts empty.
  stat_def.restart_update = true;
  stat_update();
  stat_def.restart_update = false;
}

// These four write the arrays as they stand, without dividing sums or resetting anything, and stay
// silent while restart_update is set.
void stat_write_flow() { write_flow_stats(); }
void stat_write_sed() { write_sed_stats(); }
void stat_write_sal() { write_sal_stats(); }
void stat_write_wave() { write_wave_stats(); }

void stat_read() {
  stat_def_t& s = stat_def;
  const std::string file = rtrim_blanks(s.statfile);
  hid_t fid = -1, gid = -1;
  // Starts negative so that a missing file takes the same path as one that fails to open: a
  // warning, and the statistics begin without earlier maxima.
  orvid::ov_err_t err = -1;
  if (file_exists(file)) orvid::ov_open_file(file, orvid::orviddefs::readonly, fid, err);
  if (err < 0) {
    diag_lib::diag_print_warning("Could not open simulation statistics file: " + file);
    return;
  }
  const std::string label = rtrim_blanks(s.statpath.substr(0, s.statpath.size() - 1));
  // The group is opened only to learn whether it exists. Both handles are closed again before the
  // readers below open the file by name.
  orvid::ov_open_group(fid, label, gid, err);
  if (err < 0) {
    // The file must be closed on this early return as well.
    orvid::ov_close_file(fid, err);
    diag_lib::diag_print_warning("Invalid dataset in simulation statistics file: " + file, "  Path: " + label);
    return;
  }
  orvid::ov_close_group(gid, err);
  orvid::ov_close_file(fid, err);
  // Only the maxima continue: averages, hydroperiods and net transports in the file are finished
  // quotients, which added to new sums would count one period's values again (hydroperiods above 1).
  // The last stored period is the one the restart continues.
  auto read_scal = [&](const char* name, array1<float>& a) {
    int nt = 0, status = 0;
    double reftime = 0.0;
    float t = 0.0f;
    // A status of -2 is reported as a dataset that was not found.
    in_lib::readscallasth5(file, s.statpath + name, nt, a, reftime, t, status);
    if (status < 0 && status != -2) return;
    if (status == -2) diag_lib::diag_print_error("Dataset not found: ", s.statpath + name, "  File: " + file);
  };
  auto read_vec = [&](const char* name, array1<float>& x, array1<float>& y) {
    int nt = 0, status = 0;
    double reftime = 0.0;
    float t = 0.0f;
    in_lib::readveclasth5(file, s.statpath + name, nt, x, y, reftime, t, status);
    if (status == -2) diag_lib::diag_print_error("Dataset not found: ", s.statpath + name, "  File: " + file);
  };
  // The speed must come back along with the vector: new speeds are compared with vel_max_mag, and
  // if that were zero the first current would replace the restored vector.
  if (s.flow_stat) {
    read_vec("Current_Velocity_Max", s.vel_max_x, s.vel_max_y);
    read_scal("Current_Velocity_Max_Mag", s.vel_max_mag);
    read_scal("Water_Elevation_Max", s.wse_max);
    read_scal("Water_Elevation_Grad_Max_Mag", s.wse_grad_max);
    read_scal("Cur_Grad_Max_Mag", s.cur_grad_max);
  }
  // No magnitude is read here, because stat_update_sed computes it from the two components at the
  // period's end.
  if (sed_def.sedtrans && s.sed_stat) read_vec("Sed_Transp_Max", s.qs_max_x, s.qs_max_y);
}

}  // namespace zefrin
