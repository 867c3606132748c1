// Structures in the wetting and drying: tide gates open and close by their schedules, and gate and weir
// cells take their wet flag from the structure; the ponding test counts them as connected.
#include "flow/flow_def.h"
#include "geospatial/geo_def.h"
#include "main/zefrin_def.h"
#include "structures/struct_def.h"
#include "structures/struct_lib.h"
#include "structures/struct_read.h"
#include "structures/structures.h"

namespace zefrin {

namespace {

// An ebb gate opens while the mean level of the neighbours on its bay side, over all of its cells, stands
// above the mean on its sea side; with no face on a side it stays shut.
bool ebb_open(int i) {
  const struct_def_t& s = struct_def;
  const geo_def_t& g = geo_def;
  const flow_def_t& f = flow_def;
  float bay = 0.0f, sea = 0.0f;
  int nbay = 0, nsea = 0;
  for (int m = s.tgptr(i - 1) + 1; m <= s.tgptr(i); ++m) {
    const int c = s.tgcell(m);
    for (int k = 1; k <= g.ncface(c); ++k) {
      const float z = f.p(g.cell2cell(k, c)) * f.gravinv;
      if (g.facedir(k, c) == s.tgbayside(i)) {
        bay += z;
        ++nbay;
      } else if (g.facedir(k, c) == s.tgseaside(i)) {
        sea += z;
        ++nsea;
      }
    }
  }
  if (nbay == 0 || nsea == 0) return false;
  return sea / static_cast<float>(nsea) < bay / static_cast<float>(nbay);
}

// Cells of one gate or weir: dry, and for method 2 (and open) wet again when a wet neighbour stands above
// the cell's bed by more than hmin. One cell after the other: a cell made wet counts for the next.
template <class Open>
void structure_cells_wet(const struct_read::sided_kind& k, Open open, array1<int>& iwet) {
  const geo_def_t& g = geo_def;
  const flow_def_t& f = flow_def;
  for (int i = 1; i <= k.count; ++i)
    for (int m = k.ptr(i - 1) + 1; m <= k.ptr(i); ++m) {
      const int c = k.cell(m);
      iwet(c) = 0;
      if (!open(m) || k.meth(i) != struct_meth_in) continue;
      for (int j = 1; j <= g.ncface(c); ++j) {
        const int nb = g.cell2cell(j, c);
        if (nb >= 1 && iwet(nb) == 1 && g.zb(c) + f.hmin < f.p(nb) * f.gravinv) iwet(c) = 1;
      }
    }
}

}  // namespace

void struct_wetdry(array1<int>& iwet) {
  struct_def_t& s = struct_def;
  const zefrin_def_t& z = zefrin_def;
  if (s.ntidegate > 0) {
    s.tgopen.fill(0);
    for (int i = 1; i <= s.ntidegate; ++i) {
      const int j0 = s.tgschedptr(i - 1), j1 = s.tgschedptr(i);
      const int type = s.tgoptype(i);
      bool open = false;
      if (type == tg_op_ebb) {
        open = ebb_open(i);
      } else {
        // Regular gates run on the hour clock, designated windows on the seconds clock in hours.
        const float t = type == tg_op_designated ? z.timesec / 3600.0f : z.timehrs;
        const float* sched = j1 > j0 ? &s.tgsched(j0 + 1) : nullptr;
        open = struct_lib::tg_schedule_open_k(type, sched, j1 - j0, t);
      }
      if (open)
        for (int m = s.tgptr(i - 1) + 1; m <= s.tgptr(i); ++m) s.tgopen(m) = 1;
    }
    structure_cells_wet(struct_read::tide_gates(), [&s](int m) { return s.tgopen(m) != 0; }, iwet);
  }
  if (s.nweir > 0) structure_cells_wet(struct_read::weirs(), [](int) { return true; }, iwet);
}

void struct_pond(const array1<int>& src, array1<int>& dst) {
  const struct_def_t& s = struct_def;
  const geo_def_t& g = geo_def;
  auto seed = [&](const struct_read::sided_kind& k) {
    for (int m = 1; k.count > 0 && m <= k.ptr(k.count); ++m) {
      const int c = k.cell(m);
      dst(c) = src(c);
      for (int j = 1; j <= g.ncface(c); ++j) {
        const int nb = g.cell2cell(j, c);
        if (nb >= 1 && src(nb) == 1) dst(nb) = 1;
      }
    }
  };
  seed(struct_read::tide_gates());
  seed(struct_read::weirs());
  for (int j = 1; j <= s.nculvert; ++j)
    for (int end = 1; end <= 2; ++end) dst(s.cvcell(j, end)) = src(s.cvcell(j, end));
}

}  // namespace zefrin
