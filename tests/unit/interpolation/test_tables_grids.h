// Grids for the table tests and the benchmark, as the text files the model reads or as plain arrays.
#pragma once

#include <algorithm>
#include <cmath>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "geospatial/geo_def.h"
#include "utilities/arrays.h"

namespace zefrin {

// Telescoping grid file: nx by ny cells of size d, the cells [ia, ib] x [ja, jb] each split into four of
// half the size (so the block's edges carry joints). Cell centres start at d/2 from the local origin.
inline std::string test_tel_grid_text(int nx, int ny, float d, int ia, int ib, int ja, int jb) {
  auto in_block = [&](int i, int j) { return i >= ia && i <= ib && j >= ja && j <= jb; };
  auto in_fine = [&](int fi, int fj) { return fi >= 2 * ia - 1 && fi <= 2 * ib && fj >= 2 * ja - 1 && fj <= 2 * jb; };
  std::map<std::pair<int, int>, int> coarse, fine;
  int n = 0;
  for (int j = 1; j <= ny; ++j)
    for (int i = 1; i <= nx; ++i)
      if (!in_block(i, j)) coarse[{i, j}] = ++n;
  for (int fj = 2 * ja - 1; fj <= 2 * jb; ++fj)
    for (int fi = 2 * ia - 1; fi <= 2 * ib; ++fi) fine[{fi, fj}] = ++n;
  auto cid = [&](int i, int j) { return (i < 1 || i > nx || j < 1 || j > ny) ? 0 : coarse.at({i, j}); };
  // Neighbour of a fine cell at fine position (fi, fj): a fine cell, or the coarse cell there.
  auto at_fine = [&](int fi, int fj) {
    if (in_fine(fi, fj)) return fine.at({fi, fj});
    if (fi < 1 || fj < 1) return 0;
    return cid((fi + 1) / 2, (fj + 1) / 2);
  };
  std::ostringstream os;
  os << "generated telescoping grid\n0 0 0 " << n << "\n";
  os.precision(9);
  auto line = [&](int id, float x, float y, float s, const int nb[8]) {
    os << id << ' ' << x << ' ' << y << ' ' << s << ' ' << s;
    for (int k = 0; k < 8; ++k) os << ' ' << nb[k];
    os << " 2.0\n";
  };
  for (int j = 1; j <= ny; ++j)
    for (int i = 1; i <= nx; ++i) {
      if (in_block(i, j)) continue;
      int nb[8] = {};
      if (in_block(i, j + 1)) nb[0] = fine.at({2 * i - 1, 2 * j + 1}), nb[1] = fine.at({2 * i, 2 * j + 1});
      else nb[0] = cid(i, j + 1);
      if (in_block(i + 1, j)) nb[2] = fine.at({2 * i + 1, 2 * j}), nb[3] = fine.at({2 * i + 1, 2 * j - 1});
      else nb[2] = cid(i + 1, j);
      if (in_block(i, j - 1)) nb[4] = fine.at({2 * i, 2 * j - 2}), nb[5] = fine.at({2 * i - 1, 2 * j - 2});
      else nb[4] = cid(i, j - 1);
      if (in_block(i - 1, j)) nb[6] = fine.at({2 * i - 2, 2 * j - 1}), nb[7] = fine.at({2 * i - 2, 2 * j});
      else nb[6] = cid(i - 1, j);
      line(coarse.at({i, j}), (static_cast<float>(i) - 0.5f) * d, (static_cast<float>(j) - 0.5f) * d, d, nb);
    }
  for (int fj = 2 * ja - 1; fj <= 2 * jb; ++fj)
    for (int fi = 2 * ia - 1; fi <= 2 * ib; ++fi) {
      const int nb[8] = {at_fine(fi, fj + 1), 0, at_fine(fi + 1, fj), 0, at_fine(fi, fj - 1), 0, at_fine(fi - 1, fj), 0};
      line(fine.at({fi, fj}), (static_cast<float>(fi) - 0.5f) * d / 2, (static_cast<float>(fj) - 0.5f) * d / 2, d / 2, nb);
    }
  return os.str();
}

// Triangle mesh of an nx by ny lattice of spacing d, each square cut along alternating diagonals.
struct test_trimesh {
  int ne = 0, np = 0;
  array1<float> x{"tri.x"}, y{"tri.y"};
  array2<int> conn{"tri.conn"};
};
inline void test_make_trimesh(test_trimesh& t, int nx, int ny, float d, float x0 = 0.0f, float y0 = 0.0f) {
  t.np = (nx + 1) * (ny + 1);
  t.ne = 2 * nx * ny;
  t.x.allocate(t.np);
  t.y.allocate(t.np);
  t.conn.allocate(3, t.ne);
  auto node = [&](int i, int j) { return j * (nx + 1) + i + 1; };
  for (int j = 0; j <= ny; ++j)
    for (int i = 0; i <= nx; ++i) {
      t.x(node(i, j)) = x0 + static_cast<float>(i) * d;
      t.y(node(i, j)) = y0 + static_cast<float>(j) * d;
    }
  int e = 0;
  for (int j = 0; j < ny; ++j)
    for (int i = 0; i < nx; ++i) {
      const int a = node(i, j), b = node(i + 1, j), c = node(i + 1, j + 1), dd = node(i, j + 1);
      const int tri[2][3] = {{a, b, (i + j) % 2 ? dd : c}, {(i + j) % 2 ? b : a, c, dd}};
      for (const auto& tr : tri) {
        ++e;
        for (int k = 0; k < 3; ++k) t.conn(k + 1, e) = tr[k];
      }
    }
}

// Mesh file text of an nx by ny lattice of spacing d: quadrilaterals, with every third square cut into two
// triangles.
inline std::string test_mixed_mesh_text(int nx, int ny, float d, float x0 = 0.0f, float y0 = 0.0f) {
  std::ostringstream os;
  os.precision(10);
  os << "MESH2D\n";
  auto node = [&](int i, int j) { return j * (nx + 1) + i + 1; };
  int e = 0;
  for (int j = 0; j < ny; ++j)
    for (int i = 0; i < nx; ++i) {
      const int a = node(i, j), b = node(i + 1, j), c = node(i + 1, j + 1), dd = node(i, j + 1);
      if ((i + 2 * j) % 3 == 0) {
        os << "E3T " << ++e << ' ' << a << ' ' << b << ' ' << c << " 1\n";
        os << "E3T " << ++e << ' ' << a << ' ' << c << ' ' << dd << " 1\n";
      } else {
        os << "E4Q " << ++e << ' ' << a << ' ' << b << ' ' << c << ' ' << dd << " 1\n";
      }
    }
  for (int j = 0; j <= ny; ++j)
    for (int i = 0; i <= nx; ++i)
      os << "ND " << node(i, j) << ' ' << x0 + static_cast<float>(i) * d << ' ' << y0 + static_cast<float>(j) * d << " 3\n";
  return os.str();
}

// Sheared, slightly bent curvilinear grid of ni by nj nodes (bend 0: parallelograms; shear and tilt 0 as
// well: rectangles).
inline void test_make_curv(int ni, int nj, float d, array2<float>& xg, array2<float>& yg, float x0 = 0.0f,
                           float y0 = 0.0f, float shear = 0.3f, float tilt = 0.1f, float bend = 0.05f) {
  xg.allocate(ni, nj);
  yg.allocate(ni, nj);
  for (int i = 1; i <= ni; ++i)
    for (int j = 1; j <= nj; ++j) {
      const float fi = static_cast<float>(i - 1), fj = static_cast<float>(j - 1);
      xg(i, j) = x0 + d * (fi + shear * fj);
      yg(i, j) = y0 + d * (fj + tilt * fi + bend * std::sin(0.7f * fi));
    }
}

// Centres of cells of the given sizes, from half the first size on.
inline array1<float> test_centres(const std::vector<float>& sizes, array1<float>& widths) {
  const int n = static_cast<int>(sizes.size());
  array1<float> c("centres");
  c.allocate(n);
  widths.allocate(n);
  for (int i = 1; i <= n; ++i) {
    widths(i) = sizes[static_cast<std::size_t>(i - 1)];
    c(i) = i == 1 ? widths(1) / 2.0f : c(i - 1) + (widths(i - 1) + widths(i)) / 2.0f;
  }
  return c;
}

inline std::vector<float> test_uniform(int n, float d) { return std::vector<float>(static_cast<std::size_t>(n), d); }

// Sizes that grow and shrink, so that no two neighbouring cells match.
inline std::vector<float> test_stretched(int n, float d) {
  std::vector<float> s;
  for (int i = 0; i < n; ++i) s.push_back(d * (1.0f + 0.35f * static_cast<float>((i * 7) % 5) / 4.0f));
  return s;
}

// The wave grids of the flow-to-wave checks: aligned with the flow grid at a quarter of the coarse size
// (centres on cell centres, edges, corners and midpoints, a fifth outside on every side), and rotated and
// stretched over the same area.
struct test_wave {
  float x0, y0, az;
  std::vector<float> dxs, dys;
};

// A rotated wave grid of stretched cells about dx by dy over the flow grid and a fifth beyond every side.
inline test_wave test_wave_over(float az, float dx, float dy) {
  const geo_def_t& g = geo_def;
  const double th = g.gridangle * 0.017453292, al = az * 0.017453292;
  double lo[2] = {1e30, 1e30}, hi[2] = {-1e30, -1e30};
  for (int m = 1; m <= g.ncells; ++m)
    for (int c = 0; c < 4; ++c) {
      const double x = g.x(m) + (c % 2 ? 0.5 : -0.5) * g.dx(m), y = g.y(m) + (c / 2 ? 0.5 : -0.5) * g.dy(m);
      const double X = g.xorigin + x * std::cos(th) - y * std::sin(th), Y = g.yorigin + x * std::sin(th) + y * std::cos(th);
      const double u = X * std::cos(al) + Y * std::sin(al), v = Y * std::cos(al) - X * std::sin(al);
      lo[0] = std::min(lo[0], u), hi[0] = std::max(hi[0], u), lo[1] = std::min(lo[1], v), hi[1] = std::max(hi[1], v);
    }
  const double ex = 0.2 * (hi[0] - lo[0]), ey = 0.2 * (hi[1] - lo[1]);
  const double u0 = lo[0] - ex, v0 = lo[1] - ey;
  test_wave w{static_cast<float>(u0 * std::cos(al) - v0 * std::sin(al)), static_cast<float>(u0 * std::sin(al) + v0 * std::cos(al)),
              az, {}, {}};
  w.dxs = test_stretched(static_cast<int>((hi[0] - lo[0] + 2 * ex) / (1.175 * dx)) + 1, dx);
  w.dys = test_stretched(static_cast<int>((hi[1] - lo[1] + 2 * ey) / (1.175 * dy)) + 1, dy);
  return w;
}

}  // namespace zefrin
