// Geometry of a polygon mesh: centroids, areas and bed elevations of the cells, outward normals, lengths
// and centre-to-midpoint vectors of the faces, ghost cells mirrored across their face, centre distances,
// face ownership and the extended (node-sharing) stencils.
//
// Everything is computed in 8 bytes from the node coordinates as the mesh file gives them and only then
// stored in the record's 4-byte reals: meshes in projected coordinates (northings of millions of metres)
// would otherwise lose the decimetres that small cells' areas and distances are made of.
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "geospatial/geo_def.h"
#include "geospatial/geo_lib.h"
#include "geospatial/geospatial.h"
#include "main/zefrin_def.h"
#include "utilities/diag_lib.h"
#include "utilities/file_helpers.h"
#include "utilities/fortran_format.h"
#include "utilities/run_files.h"

namespace zefrin {

namespace {

constexpr int max_ext_cells = 12;

void write_geometry_dump() {
  const geo_def_t& g = geo_def;
  const std::string name = rtrim_blanks(zefrin_def.flowpath) + rtrim_blanks(zefrin_def.casename) + "_geo.txt";
  note_output(name, "geometry dump");
  std::ofstream out(name, std::ios::binary | std::ios::trunc);
  out << ' ' << g.ncellsD << ' ' << g.nmaxfaces << '\n';
  for (int i = 1; i <= g.ncellsD; ++i) {
    out << "     i,       x,          y,        areap,   ncface\n";
    out << ffmt::i(i, 6) << ffmt::es(g.x(i), 12, 4) << ffmt::es(g.y(i), 12, 4) << ffmt::es(g.areap(i), 12, 4)
        << ffmt::i(g.ncface(i), 4) << '\n';
    out << "         k, cell2cell,   fnx,      fny,        ds,        dsx,       dsy,      "
        << "   rx,         ry,        rnx,        rny,        rpx,        rpy,         dsxy,       dn\n";
    for (int k = 1; k <= g.ncface(i); ++k) {
      out << "        " << ffmt::i(k, 2) << ffmt::i(g.cell2cell(k, i), 8) << "  " << ffmt::f(g.fnx(k, i), 10, 5)
          << ffmt::f(g.fny(k, i), 10, 5);
      for (float v : {g.ds(k, i), g.dsx(k, i), g.dsy(k, i), g.rx(k, i), g.ry(k, i), g.rnx(k, i), g.rny(k, i),
                      g.rpx(k, i), g.rpy(k, i), g.dsxy(k, i), g.dn(k, i)})
        out << ffmt::es(v, 12, 4);
      out << '\n';
    }
  }
  out.close();
  if (!out) diag_lib::diag_print_error("Could not write file: ", name);
}


// True when two sides of the polygon of n corners that do not share a corner cross each other.
bool sides_cross(int n, const std::vector<double>& x, const std::vector<double>& y) {
  const auto cross = [&](int o, int p, int q) {
    const auto u = static_cast<std::size_t>(o), v = static_cast<std::size_t>(p), w = static_cast<std::size_t>(q);
    return (x[v] - x[u]) * (y[w] - y[u]) - (y[v] - y[u]) * (x[w] - x[u]);
  };
  for (int a = 0; a < n; ++a)
    for (int b = a + 2; b < n; ++b) {
      if (a == 0 && b == n - 1) continue;  // neighbouring sides
      const int a2 = a + 1, b2 = (b + 1) % n;
      const double d1 = cross(a, a2, b), d2 = cross(a, a2, b2), d3 = cross(b, b2, a), d4 = cross(b, b2, a2);
      if (((d1 > 0.0 && d2 < 0.0) || (d1 < 0.0 && d2 > 0.0)) && ((d3 > 0.0 && d4 < 0.0) || (d3 < 0.0 && d4 > 0.0)))
        return true;
    }
  return false;
}

}  // namespace

void geo_init_poly(bool out_geometry) {
  geo_def_t& g = geo_def;
  const int nc = g.ncells;
  const int nd = g.ncellsD;
  const int nf = g.nmaxfaces;

  for (array1<float>* a : {&g.zb, &g.dzbx, &g.dzby, &g.x, &g.y, &g.areap}) a->allocate(nd);
  for (array2<float>* a : {&g.zbk, &g.fnx, &g.fny, &g.ds, &g.dsx, &g.dsy, &g.rx, &g.ry, &g.rnx, &g.rny, &g.rpx,
                           &g.rpy})
    a->allocate(nf, nd);

  // 8-byte work copies of what the distances are made from.
  std::vector<double> xc(static_cast<std::size_t>(nd) + 1), yc(static_cast<std::size_t>(nd) + 1);
  std::vector<geo_lib::poly_side_t<double>> side(static_cast<std::size_t>(nf) * (static_cast<std::size_t>(nd) + 1));
  auto sd = [&](int k, int i) -> geo_lib::poly_side_t<double>& {
    return side[static_cast<std::size_t>(i) * static_cast<std::size_t>(nf) + static_cast<std::size_t>(k - 1)];
  };
  std::vector<double> area(static_cast<std::size_t>(nd) + 1);

  // The node coordinates as read, when the mesh came from a file that gave them.
  const bool exact = g.xnoded.allocated() && g.xnoded.size() == g.nnodes;
  std::vector<double> xv(static_cast<std::size_t>(nf)), yv(static_cast<std::size_t>(nf));
  for (int i = 1; i <= nc; ++i) {
    const int n = g.ncface(i);
    float zsum = 0.0f;
    for (int k = 1; k <= n; ++k) {
      const int node = g.cell2node(k, i);
      zsum += g.zbnode(node);
      xv[static_cast<std::size_t>(k - 1)] = exact ? g.xnoded(node) : static_cast<double>(g.xnode(node));
      yv[static_cast<std::size_t>(k - 1)] = exact ? g.ynoded(node) : static_cast<double>(g.ynode(node));
    }
    g.zb(i) = zsum / static_cast<float>(n);
    double a = 0.0, cx = 0.0, cy = 0.0;
    geo_lib::polyvar(nf, n, xv, yv, a, cx, cy,
                     std::span<geo_lib::poly_side_t<double>>(&sd(1, i), static_cast<std::size_t>(nf)));
    if (!(a > 0.0) || !std::isfinite(cx) || !std::isfinite(cy))
      diag_lib::diag_print_error("Mesh cell without area", "  Cell: " + std::to_string(i),
                                 "  in file: " + g.grdfile, "  Its corner nodes are collinear or repeated");
    // A cell whose sides cross has an area, but no centre inside it and faces that face the wrong way: the
    // gradients of its neighbours would fail later, naming no node.
    if (sides_cross(n, xv, yv))
      diag_lib::diag_print_error("Mesh cell whose sides cross", "  Cell: " + std::to_string(i),
                                 "  in file: " + g.grdfile, "  Its corner nodes are out of order, or one lies beyond another");
    area[static_cast<std::size_t>(i)] = a;
    xc[static_cast<std::size_t>(i)] = cx;
    yc[static_cast<std::size_t>(i)] = cy;
  }

  // Ghost cells: the active centre reflected across the face, the face seen from the other side.
  for (int gh = nc + 1; gh <= nd; ++gh) {
    const int a = g.cell2cell(1, gh);
    const int f = g.face2face(1, gh);
    const geo_lib::poly_side_t<double>& s = sd(f, a);
    geo_lib::poly_side_t<double>& t = sd(1, gh);
    area[static_cast<std::size_t>(gh)] = area[static_cast<std::size_t>(a)];
    g.zb(gh) = g.zb(a);
    xc[static_cast<std::size_t>(gh)] = xc[static_cast<std::size_t>(a)] + 2.0 * s.rnx;
    yc[static_cast<std::size_t>(gh)] = yc[static_cast<std::size_t>(a)] + 2.0 * s.rny;
    t.ds = s.ds;
    t.rnx = -s.rnx;
    t.rny = -s.rny;
    t.rx = xc[static_cast<std::size_t>(a)] + s.rx - xc[static_cast<std::size_t>(gh)];
    t.ry = yc[static_cast<std::size_t>(a)] + s.ry - yc[static_cast<std::size_t>(gh)];
    t.fnx = -s.fnx;
    t.fny = -s.fny;
    t.dsx = -s.dsx;
    t.dsy = -s.dsy;
    t.rpx = -s.rpx;
    t.rpy = -s.rpy;
  }

  for (int i = 1; i <= nd; ++i) {
    g.x(i) = static_cast<float>(xc[static_cast<std::size_t>(i)]);
    g.y(i) = static_cast<float>(yc[static_cast<std::size_t>(i)]);
    g.areap(i) = static_cast<float>(area[static_cast<std::size_t>(i)]);
    for (int k = 1; k <= g.ncface(i); ++k) {
      const geo_lib::poly_side_t<double>& s = sd(k, i);
      g.fnx(k, i) = static_cast<float>(s.fnx);
      g.fny(k, i) = static_cast<float>(s.fny);
      g.ds(k, i) = static_cast<float>(s.ds);
      g.dsx(k, i) = static_cast<float>(s.dsx);
      g.dsy(k, i) = static_cast<float>(s.dsy);
      g.rx(k, i) = static_cast<float>(s.rx);
      g.ry(k, i) = static_cast<float>(s.ry);
      g.rnx(k, i) = static_cast<float>(s.rnx);
      g.rny(k, i) = static_cast<float>(s.rny);
      g.rpx(k, i) = static_cast<float>(s.rpx);
      g.rpy(k, i) = static_cast<float>(s.rpy);
    }
  }

  // Area statistics over the active cells.
  double asum = 0.0;
  g.areamax = -FLT_MAX;
  g.areamin = FLT_MAX;
  for (int i = 1; i <= nc; ++i) {
    asum += area[static_cast<std::size_t>(i)];
    g.areamax = std::max(g.areamax, g.areap(i));
    g.areamin = std::min(g.areamin, g.areap(i));
  }
  g.areaavg = nc > 0 ? static_cast<float>(asum / nc) : 0.0f;

  // Distances between the centres, along the normals and straight.
  for (array2<float>* a : {&g.dc, &g.dsxy, &g.dn, &g.dnx, &g.dny}) a->allocate(nf, nd);
  for (int i = 1; i <= nd; ++i)
    for (int k = 1; k <= g.ncface(i); ++k) {
      const int nb = g.cell2cell(k, i);
      const int m = g.face2face(k, i);
      const geo_lib::poly_side_t<double>& s = sd(k, i);
      const geo_lib::poly_side_t<double>& t = sd(m, nb);
      const double dn = std::sqrt(s.rnx * s.rnx + s.rny * s.rny) + std::sqrt(t.rnx * t.rnx + t.rny * t.rny);
      const double ddx = xc[static_cast<std::size_t>(i)] - xc[static_cast<std::size_t>(nb)];
      const double ddy = yc[static_cast<std::size_t>(i)] - yc[static_cast<std::size_t>(nb)];
      g.dn(k, i) = static_cast<float>(dn);
      g.dc(k, i) = static_cast<float>(std::sqrt(ddx * ddx + ddy * ddy));
      g.dnx(k, i) = static_cast<float>(s.fnx * dn);
      g.dny(k, i) = static_cast<float>(s.fny * dn);
      g.dsxy(k, i) = static_cast<float>(s.ds / dn);
    }

  g.npolycells = nc;

  // Face ownership: the lower active cell owns a face between two active cells, the active cell a face
  // to a ghost.
  g.nxyface.allocate(nd);
  g.kxyface.allocate(nf, nd);
  array2<char> taken("geo_init_poly.taken");
  taken.allocate(nf, nd);
  for (int i = 1; i <= nc; ++i)
    for (int k = 1; k <= g.ncface(i); ++k) {
      if (taken(k, i)) continue;
      taken(g.face2face(k, i), g.cell2cell(k, i)) = 1;
      g.kxyface(++g.nxyface(i), i) = k;
    }

  // Extended stencils: the cells sharing a node with a cell that are neither the cell nor its face
  // neighbours (repeats kept), for the least-squares gradients.
  g.nmaxextcells = max_ext_cells;
  g.cell2ext.allocate(max_ext_cells, nd);
  g.ncext.allocate(nd);
  for (int i = 1; i <= nd; ++i) {
    if (g.ncface(i) < 1) continue;
    bool full = false;
    for (int c = 1; c <= g.ncface(i) && !full; ++c) {
      const int n = g.cell2node(c, i);
      for (int j = 1; j <= g.nncell(n) && !full; ++j) {
        const int w = g.node2cell(j, n);
        if (w == i || w == 0) continue;
        bool neighbour = false;
        for (int k = 1; k <= g.ncface(i); ++k)
          if (g.cell2cell(k, i) == w) neighbour = true;
        if (neighbour) continue;
        if (g.ncext(i) == max_ext_cells) {
          diag_lib::diag_print_warning("Reached limit for extended stencil", "  Cell: " + std::to_string(i));
          full = true;
          continue;
        }
        g.cell2ext(++g.ncext(i), i) = w;
      }
    }
  }

  if (out_geometry) write_geometry_dump();
}

}  // namespace zefrin
