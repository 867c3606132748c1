// Literal scans of the table builders' rules: every source item tried in its order for every target, no
// index. The builders must give exactly these tables. Written from the rules, not from the builders' code.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "geospatial/geo_lib.h"
#include "interpolation/interp_lib_grids.h"
#include "utilities/arrays.h"
#include "utilities/fortran_format.h"

namespace zefrin::test_literal {

inline float test_dist(float ax, float ay, float bx, float by) {
  return std::sqrt((ax - bx) * (ax - bx) + (ay - by) * (ay - by) + 1.0e-15f);
}

inline float test_taper(float d, float r) { return interp_lib::xtrapfunc(d, r); }

// A grid of cells as the builders take it.
struct test_cells {
  int ncells = 0, ncellsD = 0, nmaxfaces = 0;
  float xorigin = 0, yorigin = 0, angle = 0;
  const array1<float>* x;
  const array1<float>* y;
  const array1<float>* dx;
  const array1<float>* dy;
  const array2<int>* c2c;
  const array2<int>* fdir;
  const array1<int>* ncface;

  int north_faces(int m, int side) const {
    int n = 0;
    for (int k = 1; k <= (*ncface)(m); ++k) n += (*fdir)(k, m) == side;
    return n;
  }
  bool marked(int m) const {
    if (north_faces(m, 1) != 1 || north_faces(m, 2) != 1) return false;
    const int e = (*c2c)(2, m);
    if (e == 0 || (*ncface)(e) < 1 || north_faces(e, 1) != 1) return false;
    return (*c2c)(1, e) > 0;
  }
  bool act(int c) const { return c >= 1 && c <= ncells; }
  // The four centres form a rectangle (not so where cell sizes change between m and E).
  bool lined_up(int m, int n, int e, int ne) const {
    auto near = [](float a, float b, float s) { return std::fabs(a - b) <= 1.0e-4f * s; };
    return near((*x)(n), (*x)(m), (*dx)(m)) && near((*y)(e), (*y)(m), (*dy)(m)) && near((*x)(ne), (*x)(e), (*dx)(e)) &&
           near((*y)(ne), (*y)(n), (*dy)(n));
  }
};

// Triangle (m, face k neighbour, face k+1 neighbour) search of one cell, returning the cells and weights.
inline bool test_fan(const test_cells& g, int m, float xl, float yl, int& p, int& q, float w[3]) {
  const auto& x = *g.x;
  const auto& y = *g.y;
  for (int k = 1; k <= (*g.ncface)(m); ++k) {
    p = (*g.c2c)(k, m);
    q = k == (*g.ncface)(m) ? (*g.c2c)(1, m) : (*g.c2c)(k + 1, m);
    if (!g.act(p) || !g.act(q)) continue;
    const float xt[3] = {x(m), x(p), x(q)}, yt[3] = {y(m), y(p), y(q)};
    if (geo_lib::intriangle(xl, yl, xt, yt)) {
      interp_lib::interp_coef_tri(xl, yl, xt, yt, {w, 3});
      return true;
    }
  }
  return false;
}

// Flow grid to wave grid.
inline void test_tel2cart(const test_cells& g, int nx, int ny, float x0, float y0, float az, const array1<float>& xw,
                          const array1<float>& yw, float r, const std::vector<int>& open_cells, array3<int>& index,
                          array3<float>& weight) {
  const auto& x = *g.x;
  const auto& y = *g.y;
  const auto& dx = *g.dx;
  const auto& dy = *g.dy;
  const float th = g.angle * 0.017453292f, al = az * 0.017453292f;
  index.fill(0);
  weight.fill(0.0f);
  for (int i = 1; i <= nx; ++i)
    for (int j = 1; j <= ny; ++j) {
      const float X = x0 + xw(i) * std::cos(al) - yw(j) * std::sin(al);
      const float Y = y0 + xw(i) * std::sin(al) + yw(j) * std::cos(al);
      const float dX = X - g.xorigin, dY = Y - g.yorigin;
      const float xl = std::cos(th) * dX + std::sin(th) * dY;
      const float yl = std::cos(th) * dY - std::sin(th) * dX;
      int kind = -2;
      for (int m = 1; m <= g.ncells && kind == -2; ++m)
        if (std::fabs(x(m) - xl) <= 0.01f * dx(m) && std::fabs(y(m) - yl) <= 0.01f * dy(m)) {
          kind = 1;
          index(2, i, j) = m;
          weight(1, i, j) = 1.0f;
        }
      for (int m = 1; m <= g.ncells && kind == -2; ++m) {
        if (!g.marked(m)) continue;
        const int N = (*g.c2c)(1, m), E = (*g.c2c)(2, m), NE = (*g.c2c)(1, E);
        if (!g.act(N) || !g.act(E) || !g.act(NE) || !g.lined_up(m, N, E, NE)) continue;
        if (xl >= x(m) && yl >= y(m) && x(E) >= xl && y(N) >= yl) {
          const float s = std::clamp((xl - x(m)) / (x(E) - x(m)), 0.0f, 1.0f);
          const float t = std::clamp((yl - y(m)) / (y(N) - y(m)), 0.0f, 1.0f);
          kind = 4;
          const int ids[4] = {m, E, NE, N};
          const float w[4] = {(1 - s) * (1 - t), s * (1 - t), s * t, t * (1 - s)};
          for (int k = 0; k < 4; ++k) index(k + 2, i, j) = ids[k], weight(k + 1, i, j) = w[k];
        }
      }
      for (int m = 1; m <= g.ncells && kind == -2; ++m) {
        if (!(2.0f * std::fabs(x(m) - xl) <= dx(m) + 1e-5f && 2.0f * std::fabs(y(m) - yl) <= dy(m) + 1e-5f)) continue;
        int p, q;
        float w[3];
        if (test_fan(g, m, xl, yl, p, q, w)) {
          kind = 3;
          index(2, i, j) = m, index(3, i, j) = p, index(4, i, j) = q;
          for (int k = 0; k < 3; ++k) weight(k + 1, i, j) = w[k];
        }
      }
      if (kind == -2) {
        float dmin = 1e20f;
        int mn = 0;
        for (int m = 1; m <= g.ncells; ++m) {
          const float d = test_dist(x(m), y(m), xl, yl);
          if (d < dmin) dmin = d, mn = m;
        }
        if (std::find(open_cells.begin(), open_cells.end(), mn) != open_cells.end() && mn != 0) {
          kind = 0;
          index(2, i, j) = mn;
          weight(1, i, j) = test_taper(dmin, r);
        } else {
          float dg = 1e20f;
          int gn = 0;
          for (int m = g.ncells + 1; m <= g.ncellsD; ++m) {
            const float d = test_dist(x(m), y(m), xl, yl);
            if (d < dg) dg = d, gn = m;
          }
          kind = -1;
          index(2, i, j) = gn;
          weight(1, i, j) = test_taper(dg, r);
        }
      }
      index(1, i, j) = kind;
    }
}

// Points (already in the source's local frame) against a grid of cells; all_cells: every containing
// cell's triangles (listed-cell targets), otherwise only the first containing cell's.
inline void test_tel_points(const test_cells& g, int n, const std::vector<float>& xl_, const std::vector<float>& yl_,
                            float r, bool all_cells, array2<int>& index, array2<float>& weight) {
  const auto& x = *g.x;
  const auto& y = *g.y;
  const auto& dx = *g.dx;
  const auto& dy = *g.dy;
  index.fill(0);
  weight.fill(0.0f);
  for (int k = 1; k <= n; ++k) {
    const float xl = xl_[static_cast<std::size_t>(k - 1)], yl = yl_[static_cast<std::size_t>(k - 1)];
    int code = -2;
    for (int m = 1; m <= g.ncells && code == -2; ++m)
      if (test_dist(x(m), y(m), xl, yl) < 0.001f) code = 1, index(2, k) = m, weight(1, k) = 1.0f;
    for (int m = 1; m <= g.ncells && code == -2; ++m) {
      if (!g.marked(m)) continue;
      const int N = (*g.c2c)(1, m), E = (*g.c2c)(2, m), NE = (*g.c2c)(1, E);
      if (!g.act(N) || !g.act(E) || !g.act(NE) || !g.lined_up(m, N, E, NE)) continue;
      if (x(m) <= xl + 1e-15f && y(m) <= yl + 1e-15f && xl - 1e-15f <= x(E) && yl - 1e-15f <= y(N)) {
        const float s = (xl - x(m)) / (x(E) - x(m)), t = (yl - y(m)) / (y(N) - y(m));
        code = 4;
        const int ids[4] = {m, E, NE, N};
        const float w[4] = {(1 - s) * (1 - t), s * (1 - t), s * t, (1 - s) * t};
        for (int e = 0; e < 4; ++e) index(e + 2, k) = ids[e], weight(e + 1, k) = w[e];
      }
    }
    for (int m = 1; m <= g.ncells && code == -2; ++m) {
      if (!(2.0f * std::fabs(x(m) - xl) <= dx(m) + 1e-5f && 2.0f * std::fabs(y(m) - yl) <= dy(m) + 1e-5f)) continue;
      int p, q;
      float w[3];
      if (test_fan(g, m, xl, yl, p, q, w)) {
        code = 3;
        index(2, k) = m, index(3, k) = p, index(4, k) = q;
        for (int e = 0; e < 3; ++e) weight(e + 1, k) = w[e];
      } else if (!all_cells) {
        break;
      }
    }
    if (code == -2) {
      float dmin = 1e20f;
      int mn = 0;
      for (int m = 1; m <= g.ncells; ++m) {
        const float d = test_dist(x(m), y(m), xl, yl);
        if (d < dmin) dmin = d, mn = m;
      }
      code = 0;
      index(2, k) = mn;
      weight(1, k) = test_taper(dmin, r);
    }
    index(1, k) = code;
  }
}

// Wave grid rules for points (xc, yc) in its frame; rows_together: the perimeter rows each whole.
inline void test_wave_points(int nx, int ny, const array1<float>& xw, const array1<float>& yw, const array1<float>& dxw,
                             const array1<float>& dyw, const std::vector<float>& xc_, const std::vector<float>& yc_,
                             float r, bool rows_together, array2<int>& index, array2<float>& weight) {
  index.fill(0);
  weight.fill(0.0f);
  for (std::size_t q = 0; q < xc_.size(); ++q) {
    const int m = static_cast<int>(q) + 1;
    const float xc = xc_[q], yc = yc_[q];
    bool done = false;
    for (int i = 1; i <= nx && !done; ++i)
      for (int j = 1; j <= ny && !done; ++j)
        if (test_dist(xc, yc, xw(i), yw(j)) < 0.001f) index(1, m) = i, index(2, m) = j, weight(1, m) = 1, done = true;
    for (int i = 1; i <= nx - 1 && !done; ++i)
      for (int j = 1; j <= ny - 1 && !done; ++j)
        if (xw(i) <= xc && xc <= xw(i + 1) && yw(j) <= yc && yc <= yw(j + 1)) {
          const float s = std::clamp((xc - xw(i)) / (xw(i + 1) - xw(i)), 0.0f, 1.0f);
          const float t = std::clamp((yc - yw(j)) / (yw(j + 1) - yw(j)), 0.0f, 1.0f);
          index(1, m) = i, index(2, m) = j;
          weight(1, m) = (1 - s) * (1 - t), weight(2, m) = s * (1 - t), weight(3, m) = s * t, weight(4, m) = t * (1 - s);
          done = true;
        }
    for (int i = 1; i <= nx && !done; ++i)
      for (int j = 1; j <= ny && !done; ++j)
        if (2.0f * std::fabs(xc - xw(i)) <= dxw(i) && 2.0f * std::fabs(yc - yw(j)) <= dyw(j))
          index(1, m) = i, index(2, m) = j, weight(1, m) = 1, done = true;
    if (done) continue;
    float dmin = 1e25f;
    int bi = 0, bj = 0;
    auto consider = [&](int i, int j) {
      const float d = test_dist(xc, yc, xw(i), yw(j));
      if (d < dmin) dmin = d, bi = i, bj = j;
    };
    for (int i : {1, nx})
      for (int j = 1; j <= ny; ++j) consider(i, j);
    if (rows_together) {
      for (int j : {1, ny})
        for (int i = 1; i <= nx; ++i) consider(i, j);
    } else {
      for (int i = 1; i <= nx; ++i) consider(i, 1), consider(i, ny);
    }
    index(1, m) = -bi, index(2, m) = -bj, weight(1, m) = test_taper(dmin, r);
  }
}

// Triangle mesh to points (in the mesh's coordinates).
inline void test_tri_points(int ne, int np, const array1<float>& xn, const array1<float>& yn, const array2<int>& conn,
                            const std::vector<float>& px, const std::vector<float>& py, float r, int rows,
                            array2<int>& index, array2<float>& weight) {
  index.fill(0);
  weight.fill(0.0f);
  (void)rows;
  for (std::size_t q = 0; q < px.size(); ++q) {
    const int k = static_cast<int>(q) + 1;
    bool done = false;
    for (int e = 1; e <= ne && !done; ++e) {
      const float xt[3] = {xn(conn(1, e)), xn(conn(2, e)), xn(conn(3, e))};
      const float yt[3] = {yn(conn(1, e)), yn(conn(2, e)), yn(conn(3, e))};
      if (!geo_lib::intriangle(px[q], py[q], xt, yt)) continue;
      float w[3];
      interp_lib::interp_coef_tri(px[q], py[q], xt, yt, {w, 3});
      index(1, k) = 3;
      for (int c = 1; c <= 3; ++c) index(c + 1, k) = conn(c, e), weight(c, k) = w[c - 1];
      done = true;
    }
    if (done) continue;
    float dmin = 1e20f;
    int nn = 0;
    for (int n = 1; n <= np; ++n) {
      const float d = test_dist(xn(n), yn(n), px[q], py[q]);
      if (d < dmin) dmin = d, nn = n;
    }
    index(1, k) = 0, index(2, k) = nn, weight(1, k) = test_taper(dmin, r);
  }
}

// Polygon mesh to wave grid; methods(i, j) gets the placing rule.
inline void test_poly2cart(int ncells, const array1<float>& x, const array1<float>& y, const array1<int>& ncface,
                           const array2<int>& c2c, int nnodes, int nmax, const array1<int>& nncell,
                           const array2<int>& node2cell, int nx, int ny, float x0, float y0, float az,
                           const array1<float>& xc, const array1<float>& yc, float r, float tol, array3<int>& index,
                           array3<float>& weight, array2<int>& methods) {
  index.fill(0);
  weight.fill(0.0f);
  const float a = az * (3.1415927f / 180.0f);
  auto act = [&](int c) { return c >= 1 && c <= ncells; };
  for (int i = 1; i <= nx; ++i)
    for (int j = 1; j <= ny; ++j) {
      const float X = x0 + xc(i) * std::cos(a) - yc(j) * std::sin(a);
      const float Y = y0 + xc(i) * std::sin(a) + yc(j) * std::cos(a);
      int how = 0;
      for (int m = 1; m <= ncells && how == 0; ++m)
        if (std::fabs(x(m) - X) < tol && std::fabs(y(m) - Y) < tol)
          index(0, i, j) = 1, index(1, i, j) = m, weight(1, i, j) = 1, how = 1;
      for (int m = 1; m <= ncells && how == 0; ++m)
        for (int k = 1; k <= ncface(m) && how == 0; ++k) {
          const int p = c2c(k, m), q = k == ncface(m) ? c2c(1, m) : c2c(k + 1, m);
          if (!act(p) || !act(q)) continue;
          const float xt[3] = {x(m), x(p), x(q)}, yt[3] = {y(m), y(p), y(q)};
          if (!geo_lib::intriangle(X, Y, xt, yt)) continue;
          float w[3];
          interp_lib::interp_coef_tri(X, Y, xt, yt, {w, 3});
          index(0, i, j) = 3, index(1, i, j) = m, index(2, i, j) = p, index(3, i, j) = q;
          for (int e = 1; e <= 3; ++e) weight(e, i, j) = w[e - 1];
          how = 2;
        }
      for (int n = 1; n <= nnodes && how == 0; ++n) {
        std::vector<int> ids(static_cast<std::size_t>(nmax), 0);
        std::vector<float> px(static_cast<std::size_t>(nmax), 0.0f), py(static_cast<std::size_t>(nmax), 0.0f);
        int np = 0;
        for (int k = 1; k <= nncell(n); ++k) {
          const int c = node2cell(k, n);
          if (!act(c)) continue;
          ids[static_cast<std::size_t>(np)] = c, px[static_cast<std::size_t>(np)] = x(c), py[static_cast<std::size_t>(np)] = y(c);
          ++np;
        }
        if (!geo_lib::inpoly(X, Y, nmax, np, px, py)) continue;
        std::vector<float> w(static_cast<std::size_t>(nmax));
        interp_lib::interp_coef_poly(X, Y, nmax, np, px, py, w);
        index(0, i, j) = np;
        for (int e = 1; e <= np; ++e) index(e, i, j) = ids[static_cast<std::size_t>(e - 1)], weight(e, i, j) = w[static_cast<std::size_t>(e - 1)];
        how = 3;
      }
      if (how == 0) {
        float dmin = 1e20f;
        int mn = 0;
        for (int m = 1; m <= ncells; ++m) {
          const float d = test_dist(x(m), y(m), X, Y);
          if (d < dmin) dmin = d, mn = m;
        }
        index(0, i, j) = 1, index(1, i, j) = mn, weight(1, i, j) = test_taper(dmin, r), how = 4;
      }
      methods(i, j) = how;
    }
}

inline float test_tri_raw(float xa, float ya, float xb, float yb, float xc, float yc) {
  return 0.5f * std::fabs(xa * (yb - yc) + xb * (yc - ya) + xc * (ya - yb));
}

// Curvilinear grid to points (cells = false: the point form with nearest-node extrapolation and its warning)
// or to listed cells' centres (cells = true: "Expanding search" and "No wind grid cell found" notes). The
// notes each target would write go to notes, one text per line.
inline void test_curv(int ni, int nj, const array2<float>& xg, const array2<float>& yg, const std::vector<float>& px,
                      const std::vector<float>& py, bool cells, array2<int>& index, array2<float>& weight,
                      std::vector<std::string>& notes) {
  auto fi = [](long v) { return ffmt::i(v, 12); };
  auto fr = [](float v) { return ffmt::es(v, 15, 6); };
  array2<float> A("A");
  A.allocate(ni - 1, nj - 1);
  for (int i = 1; i <= ni - 1; ++i)
    for (int j = 1; j <= nj - 1; ++j)
      A(i, j) = test_tri_raw(xg(i, j), yg(i, j), xg(i + 1, j), yg(i + 1, j), xg(i + 1, j + 1), yg(i + 1, j + 1)) +
                test_tri_raw(xg(i, j), yg(i, j), xg(i + 1, j + 1), yg(i + 1, j + 1), xg(i, j + 1), yg(i, j + 1));
  int ilo = 1, ihi = ni - 1, jlo = 1, jhi = nj - 1;
  for (std::size_t q = 0; q < px.size(); ++q) {
    const int p = static_cast<int>(q) + 1;
    const float x = px[q], y = py[q];
    for (;;) {
      bool found = false;
      for (int i = ilo; i <= ihi && !found; ++i)
        for (int j = jlo; j <= jhi && !found; ++j) {
          const float s1 = test_tri_raw(xg(i, j), yg(i, j), xg(i + 1, j), yg(i + 1, j), x, y);
          const float s2 = test_tri_raw(xg(i + 1, j), yg(i + 1, j), xg(i + 1, j + 1), yg(i + 1, j + 1), x, y);
          const float s3 = test_tri_raw(xg(i + 1, j + 1), yg(i + 1, j + 1), xg(i, j + 1), yg(i, j + 1), x, y);
          const float s4 = test_tri_raw(xg(i, j + 1), yg(i, j + 1), xg(i, j), yg(i, j), x, y);
          const bool holds = cells ? std::fabs(s1 + s2 + s3 + s4 - A(i, j)) < 0.001f * A(i, j)
                                   : s1 + s2 + s3 + s4 < 1.001f * A(i, j);
          if (!holds) continue;
          const float a = s1 / (s1 + s3), b = s4 / (s2 + s4);
          index(1, p) = i, index(2, p) = j;
          weight(1, p) = (1 - a) * (1 - b), weight(2, p) = (1 - a) * b, weight(3, p) = a * (1 - b), weight(4, p) = a * b;
          ilo = std::max(1, i - 1), ihi = std::min(ni - 1, i + 1), jlo = std::max(1, j - 1), jhi = std::min(nj - 1, j + 1);
          found = true;
        }
      if (found) break;
      if (ilo == 1 && ihi == ni - 1 && jlo == 1 && jhi == nj - 1) {
        if (cells) {
          notes.push_back("  No wind grid cell found for ZEFRIN cell i,x,y = " + fi(p) + fr(x) + fr(y));
          break;
        }
        notes.push_back("No wind grid cell found for: ");
        notes.push_back("  Cell=" + fi(p) + ", x=" + fr(x) + "m, y=" + fr(y) + "m");
        notes.push_back("  Using nearest neighbor");
        // The nearest of all nodes, stored through the cell it closes.
        float dmin = 1e20f;
        int bi = 0, bj = 0;
        for (int i = 1; i <= ni; ++i)
          for (int j = 1; j <= nj; ++j) {
            const float dx = xg(i, j) - x, dy = yg(i, j) - y;
            const float d = std::sqrt(dx * dx + dy * dy + 1e-20f);
            if (d < dmin) dmin = d, bi = i, bj = j;
          }
        const int ci = std::min(bi, ni - 1), cj = std::min(bj, nj - 1);
        index(1, p) = ci, index(2, p) = cj;
        for (int k = 1; k <= 4; ++k) weight(k, p) = 0.0f;
        weight(1 + (bi > ci) + 2 * (bj > cj), p) = 1.0f;
        break;
      }
      ilo = std::max(1, ilo - 1), ihi = std::min(ni - 1, ihi + 1), jlo = std::max(1, jlo - 1), jhi = std::min(nj - 1, jhi + 1);
      if (cells) notes.push_back("  Expanding search: " + fi(ilo) + fi(ihi) + fi(jlo) + fi(jhi));
    }
  }
}

}  // namespace zefrin::test_literal
