// The water of method-2 gate and weir cells as they join and leave the flow. The structure, not the
// depth, decides whether such a cell is wet (struct_wetdry), and a dry cell's level follows its wet
// neighbours (its pressure-correction row). The water a dry cell holds is the flow's (flow_def.phold:
// what it held when it dried), and the continuity goes on from it; a cell that joins the flow again is
// also put back at that level at every time level, so that its depth, the momentum's old depth and its
// level agree with its water, not with the level its neighbours gave it while it was dry. Nothing is moved
// to or taken from the cells beside it: that would raise or lower them by a large part of the cell's depth
// at every opening and closing, a wave the structure does not make.
#include <algorithm>

#include "flow/flow_def.h"
#include "geospatial/geo_def.h"
#include "output/hotstart_def.h"
#include "structures/struct_def.h"
#include "structures/struct_read.h"
#include "structures/structures.h"

namespace zefrin {

namespace {

// The method-2 cells of kind k: each that joins the flow in this attempt (wet now, dry at the previous
// time level) stands at the level of the water it holds. At the first step, one out of the flow whose
// held water was not read from a file (a cold start, or a file written without it) holds the water
// around it, the level it has then, not below its bed: a shut gate does not empty its cell.
void join(const struct_read::sided_kind& k, const array1<int>& iwet, const structure_levels& lv, bool first) {
  const flow_def_t& f = flow_def;
  const geo_def_t& g = geo_def;
  for (int i = 1; i <= k.count; ++i) {
    if (k.meth(i) != struct_meth_in) continue;
    for (int m = k.ptr(i - 1) + 1; m <= k.ptr(i); ++m) {
      const int c = k.cell(m);
      if (f.iwet1(c) == 1) continue;
      if (first && !hot_def.icheld) {
        lv.phold(c) = std::max(lv.p1(c), f.grav * g.zb(c));
        if (lv.phold1.allocated()) lv.phold1(c) = lv.phold(c);
      }
      if (iwet(c) != 1) continue;
      const float pc = lv.phold(c);
      const float hc = std::max(f.hmin, pc * f.gravinv - g.zb(c));
      lv.p(c) = lv.p1(c) = pc;
      lv.h(c) = lv.h1(c) = hc;
      if (lv.p2.allocated()) {
        lv.p2(c) = pc;
        lv.h2(c) = hc;
      }
    }
  }
}

}  // namespace

void struct_storage(const array1<int>& iwet, const structure_levels& lv) {
  struct_def_t& s = struct_def;
  const bool first = !s.storage_started;
  join(struct_read::tide_gates(), iwet, lv, first);
  join(struct_read::weirs(), iwet, lv, first);
  s.storage_started = s.ntidegate + s.nweir > 0;
}

}  // namespace zefrin
