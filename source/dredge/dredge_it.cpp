// Removal of bed material from the source area of an active operation at one event.
#include <algorithm>
#include <string>

#include "dredge/dredge.h"
#include "dredge/dredge_def.h"
#include "dredge/dredge_walk.h"
#include "geospatial/geo_def.h"
#include "sediment/sed_bedlevel.h"
#include "utilities/diag_lib.h"
#include "utilities/zefrin_omp.h"

namespace zefrin {

namespace {

// SHALLOW: the bed is cut down from its highest point, so the shallowest cells are levelled first at a
// common depth; only the volume above the dredge depths limits the cut, not each cell's own dredge depth.
void dredge_shallow(int op, array1<int>& cell, array1<double>& depth) {
  dredge_def_t& d = dredge_def;
  dredge_operation_type& o = d.dredge_operations(op);
  const geo_def_t& g = geo_def;
  const int n = o.nsrccells;
  const double avail = dredge_walk::ordered_sum(n, [&](int k) {
    return std::max(static_cast<double>(o.dredgedepth(k)) - depth(k), 0.0) * static_cast<double>(g.areap(cell(k)));
  });
  const float a = static_cast<float>(avail);
  const float v = std::min(o.rate * d.dredge_elapsed, a);
  d.dredge_vol(op, 7) = a;
  d.dredge_vol(op, 9) = v;
  if (n == 0) return;

  // Shallowest first; each cell keeps its own depth.
  sort2dp(depth, cell, n);
  // The plan areas in that order, gathered side by side, so that the walk reads them in a row.
  array1<double> area("dredge_it.area");
  area.allocate(n);
  ZEFRIN_OMP(omp parallel for schedule(static) num_threads(loop_threads(n)))
  for (int k = 1; k <= n; ++k) area(k) = static_cast<double>(g.areap(cell(k)));

  // The cut level L: the running volume between the sorted depths first exceeds V in the m-th interval.
  const double vol = static_cast<double>(v);
  double s_area = 0.0, w = 0.0, level = 0.0;
  int m = n;
  bool found = false;
  for (int k = 1; k <= n; ++k) {
    s_area += area(k);
    const double s = k < n ? s_area * (depth(k + 1) - depth(k)) : 0.0;
    w += s;
    if (w > vol) {
      level = depth(k) + (vol - (w - s)) / s_area;
      m = k;
      found = true;
      break;
    }
  }
  if (!found) level = depth(n) + (vol - w) / s_area;
  // A list holds each cell once: the cells are cut side by side.
  ZEFRIN_OMP(omp parallel for schedule(static) num_threads(loop_threads(m)))
  for (int k = 1; k <= m; ++k) {
    const double dz = level - depth(k);
    d.dredge_dz(k) = static_cast<float>(dz);
    sed_bed().set(cell(k), static_cast<float>(-level));
  }
}

// CELL: the cells one after the other in their stored order, each down to its own dredge depth; a cell cut
// only partly is continued at the next event.
void dredge_cell(int op, const array1<int>& cell, array1<double>& depth) {
  dredge_def_t& d = dredge_def;
  dredge_operation_type& o = d.dredge_operations(op);
  const int n = o.nsrccells;
  const int k0 = o.curcell;
  double avail = 0.0;
  for (int k = std::max(k0, 1); k <= n; ++k)
    avail += std::max(static_cast<double>(o.dredgedepth(k)) - depth(k), 0.0) *
             static_cast<double>(geo_def.areap(cell(k)));
  const float a = static_cast<float>(avail);
  const float v = std::min(o.rate * d.dredge_elapsed, a);
  d.dredge_vol(op, 7) = a;
  d.dredge_vol(op, 9) = v;

  int next = k0;
  double left = static_cast<double>(v);
  for (int k = k0; k <= n && left > 0.0; ++k) {
    const double dd = static_cast<double>(o.dredgedepth(k));
    if (depth(k) >= dd) continue;
    const double area = static_cast<double>(geo_def.areap(cell(k)));
    const double room = area * (dd - depth(k));
    double dz = 0.0;
    if (room <= left) {
      dz = dd - depth(k);
      left -= room;
      next = k + 1;
    } else {
      dz = left / area;
      left = 0.0;
      next = k;
    }
    d.dredge_dz(k) = static_cast<float>(dz);
    sed_bed().set(cell(k), static_cast<float>(-(depth(k) + dz)));
  }
  if (next > n) {
    o.active = false;
    next = 1;
  }
  if (next == n && -static_cast<double>(geo_def.zb(cell(n))) >= static_cast<double>(o.dredgedepth(n))) {
    o.active = false;
    o.curcell = 1;
  } else {
    o.curcell = next;
  }
}

}  // namespace

void dredge_it(int op) {
  dredge_def_t& d = dredge_def;
  dredge_operation_type& o = d.dredge_operations(op);
  geo_def_t& g = geo_def;
  const int n = o.nsrccells;
  array1<int> cell("dredge_it.cell");
  array1<double> depth("dredge_it.depth");
  cell.allocate(n);
  depth.allocate(n);
  ZEFRIN_OMP(omp parallel for schedule(static) num_threads(loop_threads(n)))
  for (int k = 1; k <= n; ++k) {
    cell(k) = o.srccells(k);
    depth(k) = -static_cast<double>(g.zb(cell(k)));
    d.dredge_dz(k) = 0.0f;
  }

  switch (o.startmethod) {
    case dredge_start_shallow:
      dredge_shallow(op, cell, depth);
      break;
    case dredge_start_cell:
      dredge_cell(op, cell, depth);
      break;
    default:
      diag_lib::diag_console_line(" Approach specified for dredging source area is not recognized");
      diag_lib::diag_console_line(" Approach specified is: " + std::to_string(o.startmethod));
      break;
  }

  // depth still holds the depths before the cut, in the order used. The removed volume is what the bed as
  // stored has lost, so that the log adds up with the bed.
  const double removed = dredge_walk::ordered_sum(n, [&](int k) {
    const double now = -static_cast<double>(g.zb(cell(k)));
    return (now - depth(k)) * static_cast<double>(g.areap(cell(k)));
  });
  o.dredgedvol = static_cast<float>(removed);
  o.totdredged = o.totdredged + removed;
  d.dredge_vol(op, 1) = static_cast<float>(removed);
  // The log's "Dredge Vol. Remaining": what lay above the dredge depths at the start, less this event's cut.
  d.dredge_vol(op, 7) = static_cast<float>(std::max(static_cast<double>(d.dredge_vol(op, 7)) - removed, 0.0));
  // The cells in the order used, each with its cut in dredge_dz.
  if (d.dredge_frac.allocated()) dredge_bed_sort(n, cell);
}

}  // namespace zefrin
