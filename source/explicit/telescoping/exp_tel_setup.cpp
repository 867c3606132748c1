// Set-up of the explicit solver on a telescoping grid: the ghost pairs, the eight neighbour and face slots
// of every active cell, the x- and y-face lists (each face made once: interior faces from the cell east or
// north of them, faces to ghost cells from the active cell), the faces in line and across the flow of
// every face, the stencils with which a coarse cell's level is interpolated opposite a finer neighbour, the
// split into regular and telescoping cells and faces, the start surface and the activity flags.
// Everything here runs once on the driver's thread.
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "boundaries/bnd_def.h"
#include "explicit/exp_global_def.h"
#include "explicit/exp_tel.h"
#include "explicit/telescoping/exp_tel_def.h"
#include "explicit/explicit.h"
#include "flow/flow_def.h"
#include "geospatial/geo_def.h"
#include "output/hotstart_def.h"
#include "sediment/sed_bedlevel.h"
#include "utilities/diag_lib.h"

namespace zefrin {

namespace {

void allocate_faces(int n, bool xfaces) {
  exp_tel_def_t& t = exp_tel_def;
  const bounds b(0, n);
  auto& cells = xfaces ? t.fxcells : t.fycells;
  cells.allocate(4, b);
  (xfaces ? t.fxnext : t.fynext).allocate(4, b);
  (xfaces ? t.fxside : t.fyside).allocate(8, b);
  (xfaces ? t.fxwt : t.fywt).allocate(4, b);
  (xfaces ? t.telqxu : t.telqyv).allocate(2, b);
  for (array1<float>* a : xfaces ? std::vector<array1<float>*>{&t.fxlen, &t.fxq, &t.fxqnew, &t.fxu, &t.telqyu, &t.fxtrans}
                                 : std::vector<array1<float>*>{&t.fylen, &t.fyq, &t.fyqnew, &t.fyv, &t.telqxv, &t.fytrans})
    a->allocate(b);
  for (array1<bool>* a : xfaces ? std::vector<array1<bool>*>{&t.fxbnd, &t.fxwet, &t.fxsame, &t.fxwcoarse}
                                : std::vector<array1<bool>*>{&t.fybnd, &t.fywet, &t.fysame, &t.fyscoarse})
    a->allocate(b);
  (xfaces ? t.fxwet : t.fywet).fill(true);
}

// The faces of one orientation. first/second: the slots of the side whose faces a cell makes (west: 7, 8;
// south: 5, 6); back1/back2: the slots of the facing side (east: 3, 4; north: 1, 2). A ghost in slot
// back1 of a cell gets its face from that cell too.
int build_faces(bool xfaces) {
  exp_tel_def_t& t = exp_tel_def;
  const int nc = geo_def.ncells;
  const int first = xfaces ? 7 : 5, second = xfaces ? 8 : 6, back1 = xfaces ? 3 : 1, back2 = xfaces ? 4 : 2;
  const auto tc = std::as_const(t.telcellid).view();
  int n = 0;
  for (int c = 1; c <= nc; ++c)
    n += (tc(first, c) != 0) + (tc(second, c) != 0) + (tc(back1, c) > nc);
  allocate_faces(n, xfaces);
  array2<int>& cells = xfaces ? t.fxcells : t.fycells;
  array1<float>& len = xfaces ? t.fxlen : t.fylen;
  array1<bool>& bnd = xfaces ? t.fxbnd : t.fybnd;
  const array1<float>& across = xfaces ? t.dy : t.dx;
  int v = 0;
  auto make = [&](int positive, int negative, int cell_slot, int c) {
    ++v;
    cells(1, v) = positive;
    cells(2, v) = negative;
    len(v) = std::min(across(positive), across(negative));
    t.telfaceid(cell_slot, c) = v;
    bnd(v) = positive > nc || negative > nc;
  };
  for (int c = 1; c <= nc; ++c) {
    if (const int j = tc(first, c); j != 0) {
      make(c, j, first, c);
      if (j <= nc) {
        if (tc(back1, j) == c) t.telfaceid(back1, j) = v;
        if (tc(back2, j) == c) t.telfaceid(back2, j) = v;
      }
    }
    if (const int j = tc(second, c); j != 0) {
      make(c, j, second, c);
      // A cell with two neighbours on this side is the coarser one: each finer neighbour has it as its
      // only neighbour on the facing side.
      if (j <= nc) t.telfaceid(back1, j) = v;
    }
    if (const int gh = tc(back1, c); gh > nc) make(gh, c, back1, c);
  }
  return n;
}

// The faces in line with every face: beyond its east (north) cell and behind its west (south) cell.
void build_next(bool xfaces) {
  exp_tel_def_t& t = exp_tel_def;
  const int nc = geo_def.ncells;
  const int n = xfaces ? t.nfacex : t.nfacey;
  const int b1 = xfaces ? 3 : 1, b2 = xfaces ? 4 : 2, f1 = xfaces ? 7 : 5, f2 = xfaces ? 8 : 6;
  array2<int>& next = xfaces ? t.fxnext : t.fynext;
  const array2<int>& cells = xfaces ? t.fxcells : t.fycells;
  for (int f = 1; f <= n; ++f) {
    const int p = cells(1, f), q = cells(2, f);
    if (p <= nc) {
      next(1, f) = t.telfaceid(b1, p);
      next(2, f) = t.telfaceid(b2, p);
    }
    if (p <= nc && q <= nc) {
      next(3, f) = t.telfaceid(f1, q);
      next(4, f) = t.telfaceid(f2, q);
    }
  }
}

// Transverse stencils of the interior faces.
void build_sides() {
  exp_tel_def_t& t = exp_tel_def;
  const int nc = geo_def.ncells;
  const auto dx = std::as_const(t.dx).view();
  const auto dy = std::as_const(t.dy).view();
  auto ghost = [nc](int c) { return c > nc; };
  // Slots of an active cell; a ghost or no cell has no slots.
  auto TC = [&](int s, int c) { return c >= 1 && c <= nc ? t.telcellid(s, c) : 0; };
  auto TF = [&](int s, int c) { return c >= 1 && c <= nc ? t.telfaceid(s, c) : 0; };
  auto either = [](int a, int b) { return a != 0 ? a : b; };

  for (int f = 1; f <= t.nfacex; ++f) {
    if (t.fxbnd(f)) continue;
    const int E = t.fxcells(1, f), W = t.fxcells(2, f);
    const int lastnw = either(TF(2, W), TF(1, W));
    int e[9] = {0, TF(1, E), lastnw, 0, 0, 0, 0, TF(1, E), lastnw};
    auto south_beyond = [&]() { return ghost(TC(5, W)) ? f : TF(3, TC(5, W)); };
    if (dx(E) > 1.1f * dx(W)) {  // E coarser
      if (TF(8, E) == TF(3, W)) {  // f is the north part of E's west side
        const int p = either(TC(2, W), TC(1, W));
        e[3] = ghost(p) ? f : either(TF(4, p), TF(3, p));
        e[4] = TF(7, E);
      } else {
        e[7] = TF(5, E);
        e[3] = TF(8, E);
        e[4] = south_beyond();
      }
    } else if (dx(W) > 1.1f * dx(E)) {  // W coarser
      if (TF(3, W) == TF(7, E)) {  // f is the north part of W's east side
        e[3] = ghost(TC(1, E)) ? f : TF(7, TC(1, E));
        e[4] = TF(4, W);
      } else {
        e[8] = TF(5, W);
        e[3] = TF(3, W);
        e[4] = south_beyond();
      }
    } else {  // same size
      {  // north side
        const int p = TC(1, E), q = either(TC(2, W), TC(1, W));
        if (ghost(p) || ghost(q)) {
          e[3] = e[5] = f;
        } else if (p == q) {  // one coarser cell north of both: its east and west faces
          e[3] = either(TF(4, p), TF(3, p));
          e[5] = TF(7, p);
        } else {
          e[3] = e[5] = TF(7, p);
        }
      }
      if (ghost(TC(5, E)) || ghost(TC(5, W))) {  // south side
        e[4] = e[6] = f;
      } else {
        const int p = either(TC(6, E), TC(5, E)), q = TC(5, W);
        if (p == q) {
          e[4] = TF(3, p);
          e[6] = either(TF(8, p), TF(7, p));
        } else {
          e[4] = e[6] = TF(3, q);
        }
      }
    }
    if (e[5] == 0) e[5] = e[3];
    if (e[6] == 0) e[6] = e[4];
    for (int k = 1; k <= 8; ++k) t.fxside(k, f) = e[k];
  }

  for (int f = 1; f <= t.nfacey; ++f) {
    if (t.fybnd(f)) continue;
    const int N = t.fycells(1, f), S = t.fycells(2, f);
    const int lastne = either(TF(4, N), TF(3, N));
    int e[9] = {0, TF(3, S), lastne, 0, 0, 0, 0, TF(3, S), lastne};
    auto east_beyond = [&]() { return ghost(TC(3, S)) ? f : TF(1, TC(3, S)); };
    auto west_beyond = [&]() { return ghost(TC(7, N)) ? f : TF(5, TC(7, N)); };
    if (dy(N) > 1.1f * dy(S)) {  // N coarser
      if (TF(5, N) == TF(1, S)) {  // f is the east part of N's south side
        e[3] = east_beyond();
        e[4] = TF(6, N);
      } else {
        e[8] = TF(7, N);
        e[3] = TF(5, N);
        e[4] = west_beyond();
      }
    } else if (dx(S) > 1.1f * dx(N)) {  // S coarser
      if (TF(2, S) == TF(5, N)) {  // f is the east part of S's north side
        e[3] = east_beyond();
        e[4] = west_beyond();
      } else {
        e[7] = either(TF(8, S), TF(7, S));
        e[3] = TF(2, S);
        e[4] = west_beyond();
      }
    } else {  // same size
      {  // east side
        const int p = TC(3, S), q = either(TC(4, N), TC(3, N));
        if (ghost(p) || ghost(q)) {
          e[3] = e[5] = f;
        } else if (p == q) {
          e[3] = either(TF(6, p), TF(5, p));
          e[5] = TF(1, p);
        } else {
          e[3] = e[5] = TF(1, p);
        }
      }
      {  // west side
        const int q = either(TC(8, S), TC(7, S)), p = TC(7, N);
        if (ghost(p) || ghost(q)) {
          e[4] = e[6] = f;
        } else if (p == q) {
          e[4] = TF(5, p);
          e[6] = either(TF(2, p), TF(1, p));
        } else {
          e[4] = e[6] = TF(5, p);
        }
      }
    }
    if (e[5] == 0) e[5] = e[3];
    if (e[6] == 0) e[6] = e[4];
    for (int k = 1; k <= 8; ++k) t.fyside(k, f) = e[k];
  }
}

// Regular faces: one face in line on each side, a symmetric transverse stencil and cells of one size
// (strict 10 % bounds).
void classify_faces(bool xfaces) {
  exp_tel_def_t& t = exp_tel_def;
  const int n = xfaces ? t.nfacex : t.nfacey;
  const array2<int>& next = xfaces ? t.fxnext : t.fynext;
  const array2<int>& side = xfaces ? t.fxside : t.fyside;
  const array2<int>& cells = xfaces ? t.fxcells : t.fycells;
  const array1<float>& size = xfaces ? t.dx : t.dy;
  std::vector<int> reg, tel, pos;
  for (int f = 1; f <= n; ++f) {
    const float a = size(cells(1, f)), b = size(cells(2, f));
    const bool regular = next(2, f) == 0 && next(4, f) == 0 && side(1, f) == side(7, f) && side(2, f) == side(8, f) &&
                         side(3, f) == side(5, f) && side(4, f) == side(6, f) && 0.9f * b < a && a < 1.1f * b;
    if (regular) {
      reg.push_back(f);
      continue;
    }
    tel.push_back(f);
    // On a coarser west (south) cell: 1 for its first east (north) face, 2 for its second.
    int p = 1;
    if (b > 1.1f * a && f != next(1, next(3, f))) p = 2;
    pos.push_back(p);
  }
  auto store = [](const std::vector<int>& v, int& count, array1<int>& a) {
    count = static_cast<int>(v.size());
    a.allocate(count);
    for (int k = 1; k <= count; ++k) a(k) = v[static_cast<std::size_t>(k - 1)];
  };
  store(reg, xfaces ? t.nregfacex : t.nregfacey, xfaces ? t.regfacex : t.regfacey);
  store(tel, xfaces ? t.ntelfacex : t.ntelfacey, xfaces ? t.telfacex : t.telfacey);
  int npos = 0;
  store(pos, npos, xfaces ? t.telposx : t.telposy);
}

}  // namespace

void initialize_flow_arrays_tel() {
  exp_tel_def_t& t = exp_tel_def;
  exp_global_def_t& e = exp_global_def;
  flow_def_t& f = flow_def;
  geo_def_t& g = geo_def;
  const int nc = g.ncells, nd = g.ncellsD;

  // 1. Ghost pairs, in cell and face order; each ghost takes its active cell's size.
  t.dx.allocate(nd);
  t.dy.allocate(nd);
  for (int i = 1; i <= nd; ++i) {
    t.dx(i) = g.dx(i);
    t.dy(i) = g.dy(i);
  }
  int np = 0;
  for (int i = 1; i <= nc; ++i)
    for (int k = 1; k <= g.nmaxfaces; ++k) np += g.cell2cell(k, i) > nc;
  t.nghostpair = np;
  t.ghostpair.allocate(2, np);
  np = 0;
  for (int i = 1; i <= nc; ++i)
    for (int k = 1; k <= g.nmaxfaces; ++k)
      if (const int gh = g.cell2cell(k, i); gh > nc) {
        ++np;
        t.ghostpair(1, np) = i;
        t.ghostpair(2, np) = gh;
        t.dx(gh) = t.dx(i);
        t.dy(gh) = t.dy(i);
      }

  {
    std::vector<int> last(static_cast<std::size_t>(nd) + 1, 0);
    for (int k = 1; k <= np; ++k) last[static_cast<std::size_t>(t.ghostpair(2, k))] = k;
    std::vector<int> rows;
    for (int k = 1; k <= np; ++k)
      if (last[static_cast<std::size_t>(t.ghostpair(2, k))] == k) rows.push_back(k);
    t.nghostcopy = static_cast<int>(rows.size());
    t.ghostcopy.allocate(t.nghostcopy);
    for (int k = 1; k <= t.nghostcopy; ++k) t.ghostcopy(k) = rows[static_cast<std::size_t>(k - 1)];
  }

  // 2. Neighbour slots: the grid lists each cell's faces side by side (north, east, south, west), the two
  // neighbours of a side in clockwise order.
  t.telcellid.allocate(8, nc);
  for (int i = 1; i <= nc; ++i) {
    int placed[5] = {0, 0, 0, 0, 0};
    for (int k = 1; k <= g.nmaxfaces; ++k) {
      const int side = g.facedir(k, i);
      if (g.cell2cell(k, i) == 0 || side < 1 || side > 4 || placed[side] >= 2) continue;
      t.telcellid(2 * side - 1 + placed[side], i) = g.cell2cell(k, i);
      ++placed[side];
    }
  }

  // 3-7. Face slots and the two face lists.
  t.telfaceid.allocate(8, nc);
  t.nfacex = build_faces(true);
  t.nfacey = build_faces(false);

  // 8. Faces in line; 9. transverse stencils.
  build_next(true);
  build_next(false);
  build_sides();

  // 10. Boundary faces of single water-level strings on the west or south side of their cell look only at
  // the first face on the far side of the cell.
  std::vector<int> wx, wy;
  const bnd_def_t& b = bnd_def;
  for (int s = 1; s <= b.nsinglewse; ++s)
    for (int j = 1; j <= b.singlewsebnd(s).ncells; ++j) {
      const int c = b.singlewsebnd(s).cells(j);
      if (t.telcellid(7, c) > nc) wx.push_back(t.telfaceid(7, c));
      if (t.telcellid(5, c) > nc) wy.push_back(t.telfaceid(5, c));
    }
  t.nwsefacex = static_cast<int>(wx.size());
  t.nwsefacey = static_cast<int>(wy.size());
  t.wsefacex.allocate(t.nwsefacex);
  t.wsefacey.allocate(t.nwsefacey);
  for (int k = 1; k <= t.nwsefacex; ++k) {
    const int fc = wx[static_cast<std::size_t>(k - 1)];
    t.wsefacex(k) = fc;
    t.fxnext(1, fc) = t.telfaceid(3, t.fxcells(1, fc));
    t.fxnext(2, fc) = 0;
  }
  for (int k = 1; k <= t.nwsefacey; ++k) {
    const int fc = wy[static_cast<std::size_t>(k - 1)];
    t.wsefacey(k) = fc;
    t.fynext(1, fc) = t.telfaceid(1, t.fycells(1, fc));
    t.fynext(2, fc) = 0;
  }

  // 12. Cell arrays of the explicit state (discharges are on the faces, zero from allocation).
  for (array1<float>* a : {&e.etanew, &e.advx, &e.advy, &e.ucnew, &e.vcnew, &e.rhorat, &e.zeroforce}) a->allocate(nd);
  e.ucnew.fill(0.005f);
  e.vcnew.fill(0.005f);
  e.rhorat.fill(1.0f);
  f.iwet.fill(1);

  // 14. Start surface.
  exp_start_surface(nc, nd);
  const bool warm = !hot_def.coldstart;
  // 15. Ghost copies.
  for (int k = 1; k <= t.nghostpair; ++k) {
    const int a = t.ghostpair(1, k), gh = t.ghostpair(2, k);
    f.eta(gh) = f.eta(a);
    e.etanew(gh) = e.etanew(a);
    sed_bed().set(gh, g.zb(a));
  }
  if (warm) {
    // Discharges of the inner faces from the velocities read, times the mean depth of the face.
    auto face_q = [&](float va, float vb, int a, int c) {
      return 0.5f * (va + vb) * 0.5f * ((f.eta(a) - g.zb(a)) + (f.eta(c) - g.zb(c)));
    };
    for (int fc = 1; fc <= t.nfacex; ++fc)
      if (!t.fxbnd(fc)) {
        const int a = t.fxcells(1, fc), c = t.fxcells(2, fc);
        t.fxq(fc) = t.fxqnew(fc) = face_q(f.u(a), f.u(c), a, c);
      }
    for (int fc = 1; fc <= t.nfacey; ++fc)
      if (!t.fybnd(fc)) {
        const int a = t.fycells(1, fc), c = t.fycells(2, fc);
        t.fyq(fc) = t.fyqnew(fc) = face_q(f.v(a), f.v(c), a, c);
      }
  }

  // 17. Regular and telescoping cells; 18. regular and telescoping faces.
  std::vector<int> reg, tel;
  for (int i = 1; i <= nc; ++i)
    (t.telcellid(2, i) != 0 || t.telcellid(4, i) != 0 || t.telcellid(6, i) != 0 || t.telcellid(8, i) != 0 ? tel : reg)
        .push_back(i);
  t.nregcells = static_cast<int>(reg.size());
  t.ntelcells = static_cast<int>(tel.size());
  t.regcells.allocate(t.nregcells);
  t.telcells.allocate(t.ntelcells);
  for (int k = 1; k <= t.nregcells; ++k) t.regcells(k) = reg[static_cast<std::size_t>(k - 1)];
  for (int k = 1; k <= t.ntelcells; ++k) t.telcells(k) = tel[static_cast<std::size_t>(k - 1)];
  classify_faces(true);
  classify_faces(false);

  // 19.
  exp_gradient_indexes_tel();
}

void exp_gradient_indexes_tel() {
  exp_tel_def_t& t = exp_tel_def;
  const int nc = geo_def.ncells;
  const auto dy = std::as_const(t.dy).view();
  auto TC = [&](int s, int c) { return c >= 1 && c <= nc ? t.telcellid(s, c) : 0; };
  int failed = 0;
  // The extra cells X1, X2 of a coarse cell and the weights (coarse, fine) of the face: the fine cell
  // weighs 1, the coarse cell and its extra cells together 1.
  auto stencil = [nc](array2<int>& cells, array2<float>& wt, int f, int x1, int x2, bool first_coarse) {
    float wc = 0.75f, w3 = 0.25f, w4 = 0.0f;
    int k4 = x1;
    if (x1 > nc) {
      wc = 1.0f;
      w3 = 0.0f;
    } else if (x2 != 0) {
      k4 = x2;
      w3 = w4 = 0.125f;
    }
    cells(3, f) = x1;
    cells(4, f) = k4;
    wt(1, f) = first_coarse ? wc : 1.0f;
    wt(2, f) = first_coarse ? 1.0f : wc;
    wt(3, f) = w3;
    wt(4, f) = w4;
  };
  for (int f = 1; f <= t.nfacex; ++f) {
    if (t.fxbnd(f)) continue;
    const int E = t.fxcells(1, f), W = t.fxcells(2, f);
    if (dy(W) >= 0.9f * dy(E) && dy(W) <= 1.1f * dy(E)) {
      t.fxcells(3, f) = W;
      t.fxcells(4, f) = E;
      t.fxwt(1, f) = t.fxwt(2, f) = 1.0f;
      t.fxwt(3, f) = t.fxwt(4, f) = 0.0f;
      t.fxsame(f) = true;
    } else if (dy(W) < 0.9f * dy(E)) {  // E coarser
      t.fxsame(f) = false;
      t.fxwcoarse(f) = false;
      if (TC(8, E) == W)
        stencil(t.fxcells, t.fxwt, f, TC(1, E), TC(2, E), true);
      else if (TC(7, E) == W)
        stencil(t.fxcells, t.fxwt, f, TC(5, E), TC(6, E), true);
      else
        ++failed, diag_lib::diag_console_line(" problem with grid indexing, xface i = , " + std::to_string(f));
    } else {  // W coarser
      t.fxsame(f) = false;
      t.fxwcoarse(f) = true;
      if (TC(3, W) == E)
        stencil(t.fxcells, t.fxwt, f, TC(1, W), TC(2, W), false);
      else if (TC(4, W) == E)
        stencil(t.fxcells, t.fxwt, f, TC(5, W), TC(6, W), false);
      else
        ++failed, diag_lib::diag_console_line(" problem with grid indexing, xface i = , " + std::to_string(f));
    }
  }
  for (int f = 1; f <= t.nfacey; ++f) {
    if (t.fybnd(f)) {
      t.fycells(3, f) = 0;
      continue;
    }
    const int N = t.fycells(1, f), S = t.fycells(2, f);
    if (dy(S) >= 0.9f * dy(N) && dy(S) <= 1.1f * dy(N)) {
      t.fycells(3, f) = t.fycells(4, f) = TC(3, N);
      t.fywt(1, f) = t.fywt(2, f) = 1.0f;
      t.fywt(3, f) = t.fywt(4, f) = 0.0f;
      t.fysame(f) = true;
      t.fyscoarse(f) = true;
    } else if (dy(S) < 0.9f * dy(N)) {  // N coarser
      t.fycells(3, f) = 0;
      t.fysame(f) = false;
      t.fyscoarse(f) = false;
      if (TC(6, N) == S)
        stencil(t.fycells, t.fywt, f, TC(7, N), TC(8, N), true);
      else if (TC(5, N) == S)
        stencil(t.fycells, t.fywt, f, TC(3, N), TC(4, N), true);
      else
        ++failed, diag_lib::diag_console_line(" probelm with grid indexing, yface i = , " + std::to_string(f));
    } else {  // S coarser
      t.fysame(f) = false;
      t.fyscoarse(f) = true;
      if (TC(1, S) == N) {
        stencil(t.fycells, t.fywt, f, TC(7, S), TC(8, S), false);
      } else if (TC(2, S) == N) {
        stencil(t.fycells, t.fywt, f, TC(3, S), TC(4, S), false);
      } else {
        t.fycells(3, f) = 0;
        ++failed, diag_lib::diag_console_line(" probelm with grid indexing, yface i = , " + std::to_string(f));
      }
    }
  }
  // A face without weights would difference levels from cells that are not there.
  if (failed > 0)
    diag_lib::diag_print_error("Telescoping grid: a coarse cell does not list its finer neighbour",
                               "  Faces without a level stencil: " + std::to_string(failed),
                               "  Grid file: " + geo_def.telfile);
}

void initialize_activityarray_tel() {
  exp_global_def_t& e = exp_global_def;
  const int nc = geo_def.ncells, nd = geo_def.ncellsD;
  e.activity.allocate(nd, 3);
  for (int i = 1; i <= nc; ++i) e.activity(i, 3) = true;
  const bnd_def_t& b = bnd_def;
  auto off = [&](int n, const array1<int>& cells) {
    for (int k = 1; k <= n; ++k) e.activity(cells(k), 3) = false;
  };
  for (int s = 1; s <= b.nsinglewse; ++s) off(b.singlewsebnd(s).ncells, b.singlewsebnd(s).cells);
  if (b.ntidal > 0) off(b.tidalbnd(1).ncells, b.tidalbnd(1).cells);
  for (int s = 1; s <= b.nmultiwse; ++s) off(b.multiwsebnd(s).ncells, b.multiwsebnd(s).cells);
  for (int s = 1; s <= b.nmultiwsevel; ++s) off(b.multiwsevelbnd(s).ncells, b.multiwsevelbnd(s).cells);
}

}  // namespace zefrin
