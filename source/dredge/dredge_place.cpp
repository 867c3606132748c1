// Placement of the dredged material: the sharing among an operation's placement areas and the raising of
// each area's bed, never above a cell's limit depth.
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

// Positions in order of increasing depth (shallowest first), each cell keeping its own limit.
void order_by_depth(array1<int>& cell, array1<float>& lim, array1<float>& depth, int n) {
  array1<int> order("place_it.order");
  order.allocate(n);
  for (int k = 1; k <= n; ++k) order(k) = k;
  sort2(depth, order, n);
  array1<int> c("place_it.sorted_cell");
  array1<float> l("place_it.sorted_lim");
  c.allocate(n);
  l.allocate(n);
  ZEFRIN_OMP(omp parallel for schedule(static) num_threads(loop_threads(n)))
  for (int k = 1; k <= n; ++k) {
    c(k) = cell(order(k));
    l(k) = lim(order(k));
  }
  cell = c;
  lim = l;
}

// UNIFORM (positions shallowest first): the whole area rises by one thickness; cells whose room is smaller
// are filled to their limit, shallowest first, and the rest is spread evenly over the others. False when
// the area has no room.
bool place_uniform(const array1<int>& cell, const array1<float>& lim, array1<float>& depth, int n, float vol) {
  const geo_def_t& g = geo_def;
  const double room = dredge_walk::ordered_sum(n, [&](int k) {
    return static_cast<double>(std::max(depth(k) - lim(k), 0.0f)) * static_cast<double>(g.areap(cell(k)));
  });
  if (room <= 0.0) return false;

  // Plan area of the positions k..n: the areas gathered side by side, then added from the end.
  array1<double> rest("place_it.rest");
  rest.allocate(bounds(1, n + 1));
  ZEFRIN_OMP(omp parallel for schedule(static) num_threads(loop_threads(n)))
  for (int k = 1; k <= n; ++k) rest(k) = static_cast<double>(g.areap(cell(k)));
  for (int k = n; k >= 1; --k) rest(k) = rest(k + 1) + rest(k);

  float v = std::min(vol, static_cast<float>(room));
  for (int k = 1; k <= n && v > 0.0f; ++k) {
    const float dz = v / static_cast<float>(rest(k));
    if (lim(k) <= depth(k) - dz) {
      ZEFRIN_OMP(omp parallel for schedule(static) num_threads(loop_threads(n - k + 1)))
      for (int j = k; j <= n; ++j) depth(j) = depth(j) - dz;
      break;
    }
    const float f = std::max(depth(k) - lim(k), 0.0f);
    depth(k) = std::min(depth(k), lim(k));
    v = v - f * g.areap(cell(k));
  }
  return true;
}

// CELL: the cells in order of distance from the start cell, each filled to its limit; the last one touched
// may be filled partly and is continued at the next event.
void place_cell(dredge_operation_type& o, int area, const array1<int>& cell, const array1<float>& lim,
                array1<float>& depth, int n, float vol) {
  const int k0 = o.placecurcell(area);
  int next = k0;
  float v = vol;
  for (int k = k0; k <= n && v > 0.0f; ++k) {
    if (depth(k) <= lim(k)) continue;
    const float a = geo_def.areap(cell(k));
    const float r = a * (depth(k) - lim(k));
    float dz = 0.0f;
    if (r <= v) {
      dz = depth(k) - lim(k);
      v = v - r;
      next = k + 1;
    } else {
      dz = v / a;
      v = 0.0f;
      next = k;
    }
    depth(k) = depth(k) - dz;
  }
  o.placecurcell(area) = next;
}

}  // namespace

void place_it(int op, int area, float vol, float& placed, float& excess) {
  dredge_def_t& d = dredge_def;
  dredge_operation_type& o = d.dredge_operations(op);
  geo_def_t& g = geo_def;
  placed = 0.0f;
  excess = 0.0f;
  d.dredge_dz.fill(0.0f);
  const int method = o.placemethod(area);
  if (method != dredge_place_uniform && method != dredge_place_cell) {
    diag_lib::diag_console_line(" Approach specified for dredge material placement is not recognized");
    diag_lib::diag_console_line(" Approach specified is: " + std::to_string(method));
    return;
  }
  // Nothing offered: nothing moves, and no CELL position changes.
  if (vol <= 0.0f) {
    excess = vol;
    return;
  }
  const int n = o.nplacecells(area);
  array1<int> cell("place_it.cell");
  array1<float> lim("place_it.lim"), depth("place_it.depth"), depth0("place_it.depth0");
  cell.allocate(n);
  lim.allocate(n);
  depth.allocate(n);
  depth0.allocate(n);
  const int nt = loop_threads(n);
  ZEFRIN_OMP(omp parallel for schedule(static) num_threads(nt))
  for (int k = 1; k <= n; ++k) {
    cell(k) = o.placecells(area, k);
    lim(k) = o.placelimit(area, k);
    depth(k) = -g.zb(cell(k));
  }
  if (method == dredge_place_uniform) order_by_depth(cell, lim, depth, n);
  depth0 = depth;
  bool room = true;
  if (method == dredge_place_uniform)
    room = place_uniform(cell, lim, depth, n, vol);
  else
    place_cell(o, area, cell, lim, depth, n, vol);
  // An area holds each cell once: the cells are raised side by side.
  ZEFRIN_OMP(omp parallel for schedule(static) num_threads(nt))
  for (int k = 1; k <= n; ++k) {
    d.dredge_dz(k) = depth0(k) - depth(k);
    sed_bed().set(cell(k), -depth(k));
  }
  const double sum = dredge_walk::ordered_sum(
      n, [&](int k) { return static_cast<double>(d.dredge_dz(k)) * static_cast<double>(g.areap(cell(k))); });
  placed = static_cast<float>(sum);
  excess = vol - placed;
  // The placed material, of the composition of the removal, into the surface layers (in the order used).
  if (room && d.dredge_frac.allocated()) place_bed_sort(n, cell);
}

void placement_allocation(int op) {
  dredge_def_t& d = dredge_def;
  dredge_operation_type& o = d.dredge_operations(op);
  const float removed = o.dredgedvol;
  double placed_all = 0.0;
  float p = 0.0f, e = 0.0f;
  if (o.nplace == 1) {
    place_it(op, 1, removed, p, e);
    placed_all = static_cast<double>(p);
  } else if (o.nplace >= 2) {
    // Each area's own volume of the event and its running total.
    auto keep = [&](int area, float placed) {
      placed_all += static_cast<double>(placed);
      o.placedvol(area) = placed;
      o.totplacedvol(area) = o.totplacedvol(area) + static_cast<double>(placed);
    };
    if (o.distmethod == dredge_dist_percent) {
      array1<float> weight("placement_allocation.weight");
      weight.allocate(o.nplace);
      for (int a = 1; a <= o.nplace; ++a) weight(a) = o.placepercent(a);
      float carried = 0.0f;
      for (int a = 1; a <= o.nplace; ++a) {
        const float offer = carried * weight(a) / 100.0f + o.placepercent(a) * removed / 100.0f;
        place_it(op, a, offer, p, e);
        keep(a, p);
        if (e > 0.0f && a < o.nplace) {
          float sum = 0.0f;
          for (int b = a + 1; b <= o.nplace; ++b) sum += weight(b);
          for (int b = a + 1; b <= o.nplace; ++b)
            weight(b) = sum > 0.0f ? 100.0f * weight(b) / sum : 100.0f / static_cast<float>(o.nplace - a);
        }
        carried = e;
      }
    } else {
      float offer = removed;
      for (int a = 1; a <= o.nplace; ++a) {
        place_it(op, a, offer, p, e);
        keep(a, p);
        offer = e;
      }
    }
  }
  // Whatever was removed and not placed is the event's excess, also the part of an area's excess that
  // PERCENT sharing offers no further area.
  const double excess = static_cast<double>(removed) - placed_all;
  d.dredge_vol(op, 2) = static_cast<float>(placed_all);
  d.dredge_vol(op, 3) = static_cast<float>(excess);
  o.totplaced = o.totplaced + placed_all;
  o.totexcess = o.totexcess + excess;
}

}  // namespace zefrin
