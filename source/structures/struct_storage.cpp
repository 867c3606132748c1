// The water of method-2 gate and weir cells as they join and leave the flow. The structure, not the
// depth, decides whether such a cell is wet (struct_wetdry), and a dry cell's level follows its wet
// neighbours (its pressure-correction row), so left alone a gate that closes would lose the water of a
// full cell and one that opens would bring in a cell of water from nothing, at its neighbours' level.
//
// A closed structure holds the water it had: a cell that leaves the flow keeps the level it stood at,
// and takes it again, at the previous time level (the flow's storage) and the iterate alike, when it
// joins, so the flow gains back exactly what it gave. Nothing is moved to or taken from the cells beside
// it: that would raise or lower them by a large part of the cell's depth at every opening and closing,
// a wave the structure does not make.
#include <algorithm>
#include <vector>

#include "flow/flow_def.h"
#include "geospatial/geo_def.h"
#include "structures/struct_def.h"
#include "structures/struct_read.h"
#include "structures/structures.h"

namespace zefrin {

namespace {

// The method-2 cells of kind k that join (wet, not in the flow) or leave (in the flow, dry) the flow.
// The first time, each cell is in the flow when it was wet at the previous time level (a cold start's
// first wet/dry pass, a hot start's restored flags); one that was dry holds the level it has then, not
// below its bed.
void join_and_leave(const struct_read::sided_kind& k, std::vector<char>& inflow, std::vector<float>& kept,
                    const array1<int>& iwet, const structure_levels& lv) {
  const flow_def_t& f = flow_def;
  const geo_def_t& g = geo_def;
  const std::size_t n = static_cast<std::size_t>(k.count > 0 ? k.ptr(k.count) : 0);
  if (inflow.size() != n) {
    inflow.assign(n, 0);
    kept.assign(n, 0.0f);
    for (std::size_t m = 1; m <= n; ++m) {
      const int c = k.cell(static_cast<int>(m));
      inflow[m - 1] = f.iwet1(c) == 1 ? 1 : 0;
      kept[m - 1] = std::max(lv.p1(c), f.grav * g.zb(c));
    }
  }
  for (int i = 1; i <= k.count; ++i) {
    if (k.meth(i) != struct_meth_in) continue;
    for (int m = k.ptr(i - 1) + 1; m <= k.ptr(i); ++m) {
      const int c = k.cell(m);
      const std::size_t j = static_cast<std::size_t>(m - 1);
      const bool wet = iwet(c) == 1;
      if (!wet && inflow[j] != 0) {
        kept[j] = lv.p1(c);
        inflow[j] = 0;
      } else if (wet && inflow[j] == 0) {
        const float pc = kept[j];
        const float hc = std::max(f.hmin, pc * f.gravinv - g.zb(c));
        lv.p(c) = lv.p1(c) = pc;
        lv.h(c) = lv.h1(c) = hc;
        if (lv.p2.allocated()) {
          lv.p2(c) = pc;
          lv.h2(c) = hc;
        }
        inflow[j] = 1;
      }
    }
  }
}

}  // namespace

void struct_storage(const array1<int>& iwet, const structure_levels& lv) {
  struct_def_t& s = struct_def;
  join_and_leave(struct_read::tide_gates(), s.tginflow, s.tgkept, iwet, lv);
  join_and_leave(struct_read::weirs(), s.wrinflow, s.wrkept, iwet, lv);
}

}  // namespace zefrin
