// Restart initialisation: what an initial-condition file left in the fields becomes a consistent start.
#include <algorithm>
#include <cmath>
#include <string>

#include "boundaries/bnd_def.h"
#include "boundaries/boundaries.h"
#include "flow/flow_def.h"
#include "friction/friction.h"
#include "geospatial/geo_def.h"
#include "main/zefrin_def.h"
#include "output/hotstart.h"
#include "output/hotstart_def.h"
#include "output/obs.h"
#include "output/output.h"
#include "output/stat.h"
#include "output/stat_def.h"
#include "salinity/sal_def.h"
#include "salinity/salinity.h"
#include "sediment/sed_def.h"
#include "sediment/sed_bedlevel.h"
#include "sediment/sed_step.h"
#include "temperature/heat_def.h"
#include "temperature/temperature.h"
#include "utilities/diag_lib.h"
#include "utilities/file_helpers.h"
#include "utilities/fortran_format.h"
#include "utilities/restart_state.h"
#include "utilities/run_files.h"
#include "utilities/time_lib.h"

namespace zefrin {

namespace {

// The restart time in 8-byte seconds. Times are stored as 4-byte hours, which at 10 h are off the
// seconds by up to a few milliseconds; a time that close to a multiple of the time step is taken as that
// multiple, so a restarted run steps on the same clock as the run that wrote the file.
double restart_seconds(double hours) {
  const double t = hours * 3600.0;
  const double dt = zefrin_def.dtimed;
  if (dt > 0.0) {
    const double n = std::nearbyint(t / dt);
    if (std::fabs(t - n * dt) <= std::min(1.0, 0.01 * dt)) return n * dt;
  }
  return t;
}

}  // namespace

void hot_sediment_start() {
  sed_def_t& s = sed_def;
  // The bed stress of the restored flow first: the set-up left it at zero, and a capacity that reads it
  // (Watanabe's) would start every restart without concentrations at zero. The correction factor of the
  // restored flow keeps the water column's sediment h Ctk / btk of the first step what it was.
  fric_eval();
  sed_start_fields();
  if (hot_def.icsedeq) {
    const int nd = geo_def.ncellsD;
    for (int i = 1; i <= nd; ++i)
      for (int k = 1; k <= s.nsed; ++k) {
        s.Ctkstar(i, k) = s.CtstarP(i, k) * s.pbk(i, k, 1);
        s.Ctk(i, k) = s.Ctkstar(i, k);
        s.Ctk1(i, k) = s.Ctk(i, k);
      }
  }
  // The totals of the restored state: the output of the start time shows them, and the first step's
  // adaptation reads the suspended fraction of the previous one.
  sed_total();
}

void hot_clock() {
  hot_def_t& hd = hot_def;
  zefrin_def_t& z = zefrin_def;
  double hours = 0.0;
  if (hd.ictime > -1e-20)
    hours = hd.ictime;
  else if (hd.timelastout > -1e-20f)
    hours = static_cast<double>(hd.timelastout);
  // The step of the file carries the clock in 8 bytes.
  if (hd.step.taken)
    restart_put(hot_kept_group, restart_at::clock);
  else
    z.timesecd = restart_seconds(hours);
  z.timesec = static_cast<float>(z.timesecd);
  z.timestart = z.timesec;
  z.timehrs = z.timesec / 3600.0f;  // as the time loop computes it
  // The ramp of the restart time, as the time loop computes it: what the set-up's start values and the
  // wave start-up read before the first step.
  z.ramp = z.rampdur > 0.0f ? time_lib::ramp_func(z.timehrs, z.rampdur) : 1.0f;
  hd.hotstarttime = z.timehrs;
  // A hot start written over the file the run starts from would leave no second start from that state
  // (the explicit solver writes none).
  const double ahead = hot_time_ahead(z.timesecd, z.tdursec);
  if (hd.hotout_on && flow_def.isolscheme == solscheme_implicit && ahead >= 0.0 &&
      same_file(rtrim_blanks(hd.hotfile), rtrim_blanks(hd.icfile)))
    diag_lib::diag_print_error("Could not access output file ", rtrim_blanks(hd.hotfile),
                               "  It is the initial-condition file of the run, and the hot start at " +
                                   ffmt::f(ahead / 3600.0, 0, 4) + " hrs would replace it",
                               "  Name another file with HOT_START_FILE");
}

bool hot_restored_dry(int i) {
  const flow_def_t& f = flow_def;
  return f.p(i) * f.gravinv - geo_def.zb(i) < f.hmin + 1e-5f;
}

void hot_restore_flow() {
  const hot_def_t& hd = hot_def;
  // The step of the file holds the flow of every cell, wet flags and ghost cells included, as its run held it.
  if (hd.step.taken) {
    hot_restore_step();
    return;
  }
  flow_def_t& f = flow_def;
  const geo_def_t& g = geo_def;
  for (int i = 1; i <= g.ncellsD; ++i) {
    f.h(i) = f.p(i) * f.gravinv - g.zb(i);
    if (hot_restored_dry(i)) {
      f.h(i) = f.hmin;
      f.eta(i) = -999.0f;
      f.iwet(i) = 0;
      f.u(i) = 0.0f;
      f.v(i) = 0.0f;
      if (!hd.icpres) f.p(i) = (f.hmin + g.zb(i) - 1e-4f) * f.grav;
    } else {
      f.iwet(i) = 1;
      f.eta(i) = f.p(i) * f.gravinv;
    }
    f.iwet1(i) = f.iwet(i);
    f.uv(i) = std::sqrt(f.u(i) * f.u(i) + f.v(i) * f.v(i));
    f.u1(i) = f.u(i);
    f.v1(i) = f.v(i);
    f.h1(i) = f.h(i);
    f.p1(i) = f.p(i);
  }

  // Ghost cells of open boundaries take the state of the cell inside.
  const bnd_def_t& b = bnd_def;
  for (int s = 1; s <= b.nbndstr; ++s) {
    const bndstr_type& str = b.bndstr(s);
    for (int j = 1; j <= str.ncells; ++j) {
      const int i = str.cells(j);
      const int gc = g.cell2cell(str.faces(j), i);
      if (gc <= 0) continue;
      f.u(gc) = f.u(i);
      f.v(gc) = f.v(i);
      f.p(gc) = f.p(i);
      f.eta(gc) = f.eta(i);
      sed_bed().set(gc, g.zb(i));
      const float depth = std::max(f.hmin, f.p(i) * f.gravinv - g.zb(i));
      f.h(i) = depth;
      f.h(gc) = depth;
    }
  }
}

void hot_init() {
  hot_def_t& hd = hot_def;
  const zefrin_def_t& z = zefrin_def;

  hot_clock();
  // The solution files and the series the run appends to go on from the restart time.
  out_continue_files();

  diag_lib::diag_print_message(" ", " " + std::string("  Hot Start Time:   ") + ffmt::f(z.timehrs, 10, 3) + " hours",
                               " " + std::string("  Last Output Time: ") + ffmt::f(hd.timelastout, 10, 3) + " hours");

  const stat_window& w = stat_def.glob_stat_time;
  if (stat_def.glob_stat && w[0] <= z.timesec && z.timesec <= w[1]) stat_read();

  hot_restore_flow();

  if (sed_def.sedtrans) hot_sediment_start();

  // The boundary forcing ramps from the restored state, salinity and temperature inflows from the restored
  // fields; inside the ramp from the start values of the run that wrote the file, where it holds them.
  bnd_start_values();
  if (sal_def.calcsal) sal_start_values();
  if (heat_def.calcheat) heat_start_values();
  hot_take_ramp();
  // The step's sediment fields after the sediment's start made its own from the restored flow.
  hot_restore_step();

  diag_lib::diag_print_message("*** Hot Start Initialization Complete ***");
}

}  // namespace zefrin
