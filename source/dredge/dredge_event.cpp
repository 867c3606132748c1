// The dredging events: the clock of the time loop, the event body with its trigger tests, and the log rows.
#include <string>

#include "boundaries/bnd_apply.h"
#include "boundaries/bnd_def.h"
#include "derivatives/der_def.h"
#include "derivatives/der_lib.h"
#include "dredge/dredge.h"
#include "dredge/dredge_def.h"
#include "dredge/dredge_walk.h"
#include "flow/geo_flowdepth.h"
#include "geospatial/geo_def.h"
#include "interpolation/interp_lib.h"
#include "main/zefrin_def.h"
#include "sediment/sed_bedlevel.h"
#include "sediment/sed_def.h"
#include "utilities/diag_lib.h"
#include "utilities/fortran_format.h"

namespace zefrin {

namespace {

void console(const std::string& line) { diag_lib::diag_console_line(" " + line); }

// Volume above the dredge depths over the source area (m^3).
float source_volume(const dredge_operation_type& op) {
  const geo_def_t& g = geo_def;
  const double v = dredge_walk::ordered_sum(op.nsrccells, [&](int k) {
    const int c = op.srccells(k);
    const float above = op.dredgedepth(k) + g.zb(c);
    return above > 0.0f ? static_cast<double>(above) * static_cast<double>(g.areap(c)) : 0.0;
  });
  return static_cast<float>(v);
}

// True when any source cell's bed lies above minus the given depth of that cell.
template <class D>
bool any_above(const dredge_operation_type& op, D depth) {
  for (int k = 1; k <= op.nsrccells; ++k)
    if (geo_def.zb(op.srccells(k)) > -depth(k)) return true;
  return false;
}

std::string e15(double v) { return ffmt::e(v, 15, 7); }

// The ghost cells of the open boundaries take the bed of their cells; where the sediment keeps the bed in
// 8 bytes, through it, so that a ghost's bed stays the rounding of its own 8-byte bed.
void bed_to_ghosts() {
  if (!sed_def.zbd.allocated()) {
    bndcopy2ghost(geo_def.zb);
    return;
  }
  const geo_def_t& g = geo_def;
  const bnd_def_t& b = bnd_def;
  kept_field<1> bed = sed_bed();
  for (int s = 1; s <= b.nbndstr; ++s) {
    const bndstr_type& str = b.bndstr(s);
    for (int j = 1; j <= str.ncells; ++j) {
      const int i = str.cells(j);
      bed.set(g.cell2cell(str.faces(j), i), bed.value(i));
    }
  }
}

}  // namespace

void dredge_eval() {
  const diag_lib::where doing = diag_lib::where::doing("the dredging");
  dredge_def_t& d = dredge_def;
  d.dredge_elapsed = d.dredge_elapsed + zefrin_def.dtime;
  if (d.dredge_elapsed < d.dredge_interval) return;
  const bool moved = dredge_op();
  d.dredge_elapsed = 0.0f;
  if (moved) {
    bed_to_ghosts();
    if (sed_def.sedtrans) {
      // The sediment rescales its concentrations from the depths before the event, so the depths wait
      // for it; the slopes and face bed follow now.
      geo_def_t& g = geo_def;
      der_lib::der_grad_eval(der_def.gopall, 0, g.zb, g.dzbx, g.dzby);
      interp_lib::interp_scal_cell2face(g.zb, 0, g.zbk, g.dzbx, g.dzby);
    } else {
      // The flow follows the new bed, as it follows a time-varying bathymetry.
      geo_flowdepth_update();
    }
  }
}

bool dredge_op() {
  dredge_def_t& d = dredge_def;
  bool moved = false;
  for (int op = 1; op <= d.ndredge_operations; ++op) {
    dredge_operation_type& o = d.dredge_operations(op);
    const float v = source_volume(o);
    d.dredge_vol(op, 8) = v;
    d.dredge_vol(op, 7) = v;
    if (o.active) o.active = any_above(o, [&](int k) { return o.dredgedepth(k); });
    if (!o.active) trigger_it(op);
    if (o.active && o.trigmethod == dredge_trig_periods) cancel_it(op);
    if (o.active) {
      dredge_it(op);
      placement_allocation(op);
      if (d.dredge_vol(op, 1) != 0.0f || d.dredge_vol(op, 2) != 0.0f) moved = true;
    }
    d.dredge_vol(op, 4) = static_cast<float>(o.totdredged);
    d.dredge_vol(op, 5) = static_cast<float>(o.totplaced);
    d.dredge_vol(op, 6) = static_cast<float>(o.totexcess);
    writedredgets(op);
    if (sed_def.hardbottom) dredge_hardbottom();
  }
  return moved;
}

void trigger_it(int op) {
  const geo_def_t& g = geo_def;
  dredge_operation_type& o = dredge_def.dredge_operations(op);
  switch (o.trigmethod) {
    case dredge_trig_depth:
      if (any_above(o, [&](int) { return o.trigdepth; })) o.active = true;
      break;
    case dredge_trig_volume:
      if (source_volume(o) >= o.trigvolume) o.active = true;
      break;
    case dredge_trig_percent: {
      double all = 0.0, up = 0.0;
      for (int k = 1; k <= o.nsrccells; ++k) {
        const int c = o.srccells(k);
        all += static_cast<double>(g.areap(c));
        if (g.zb(c) > -o.trigdepth) up += static_cast<double>(g.areap(c));
      }
      const float share = 100.0f * static_cast<float>(up) / (static_cast<float>(all) + 1e-20f);
      if (share >= o.trigpercent) o.active = true;
      break;
    }
    case dredge_trig_periods: {
      const float t = zefrin_def.timehrs;
      o.active = false;
      for (int i = 1; i <= o.nperiods; ++i)
        if (o.periodstart(i) <= t && t < o.periodend(i)) o.active = true;
      break;
    }
    default:
      console("Approach specified for triggering dredging is not recognized");
      console("Approach specified is: " + std::to_string(o.trigmethod));
      break;
  }
}

void cancel_it(int op) {
  dredge_operation_type& o = dredge_def.dredge_operations(op);
  const float t = zefrin_def.timehrs;
  const int m = o.nperiods;
  // Without periods there is no time to dredge in.
  if (m < 1) {
    o.active = false;
    return;
  }
  for (int i = 1; i <= m - 1; ++i)
    if (o.periodend(i) <= t && t < o.periodstart(i + 1)) o.active = false;
  if (t >= o.periodend(m)) o.active = false;
}

std::string dredge_log_row(int op, float timehrs) {
  const dredge_def_t& d = dredge_def;
  const dredge_operation_type& o = d.dredge_operations(op);
  std::string s = e15(timehrs);
  for (int c = 1; c <= 8; ++c) s += "," + e15(d.dredge_vol(op, c));
  if (o.nplace >= 2)
    for (int j = 1; j <= o.nplace; ++j) s += "," + e15(o.placedvol(j)) + "," + e15(o.totplacedvol(j));
  return s;
}

void writedredgets(int op) {
  dredge_def_t& d = dredge_def;
  std::ofstream& log = d.dredge_unit(op);
  log << dredge_log_row(op, zefrin_def.timehrs) << '\n' << std::flush;
  if (!log) diag_lib::diag_print_error("Could not write dredge log file: " + d.dredge_logname(op));
  for (int c = 1; c <= 10; ++c) d.dredge_vol(op, c) = 0.0f;
}

}  // namespace zefrin
