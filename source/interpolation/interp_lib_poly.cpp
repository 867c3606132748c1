// Polygon mesh to wave grid: the coefficient table, its applier and the inverse-distance polygon weights.
#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "geospatial/geo_def.h"
#include "geospatial/geo_lib.h"
#include "interpolation/interp_lib_grids.h"
#include "interpolation/interp_lib_grids_common.h"
#include "utilities/diag_lib.h"
#include "utilities/fortran_format.h"
#include "utilities/math_const.h"
#include "utilities/run_files.h"
#include "utilities/zefrin_omp.h"

namespace zefrin::interp_lib {

using namespace grids_detail;

namespace {

// The values carry no separator, so the 15-character field passed to ffmt::es is what keeps
// neighbours apart.
std::string list_reals(std::span<const float> v) {
  std::string s;
  for (float x : v) s += ffmt::es(x, 15, 6);
  return s;
}

// Slot 0 of count is skipped because the rule numbers run from 1 to 4. The order of the four
// fields has to match the column titles that interp_coef_poly2cart prints before its loop.
std::string progress_row(float pct, const std::array<long, 5>& count) {
  std::string s = ffmt::f(pct, 7, 2);
  for (int k = 1; k <= 4; ++k) s += ffmt::i(count[static_cast<std::size_t>(k)], 10);
  return s;
}

}  // namespace

// Inverse-distance weights, measured after scaling x and y by the polygon's bounding box so that a
// long thin polygon does not favour its long direction. Needs np of at least 1 and no more than
// nmax, with w holding nmax entries; those past np come back as 0. For corners (0,0), (10,0),
// (10,2), (0,2) and the point (5,1), each scaled distance is 0.7071 and each weight 0.25.
void interp_coef_poly(float xi, float yi, int nmax, int np, std::span<const float> xp, std::span<const float> yp,
                      std::span<float> w) {
  float xmin = xp[0], xmax = xp[0], ymin = yp[0], ymax = yp[0];
  for (int k = 1; k < np; ++k) {
    xmin = std::min(xmin, xp[static_cast<std::size_t>(k)]);
    xmax = std::max(xmax, xp[static_cast<std::size_t>(k)]);
    ymin = std::min(ymin, yp[static_cast<std::size_t>(k)]);
    ymax = std::max(ymax, yp[static_cast<std::size_t>(k)]);
  }
  const float rx = xmax - xmin, ry = ymax - ymin;
  const float up = (xi - xmin) / rx, vp = (yi - ymin) / ry;
  for (int k = 0; k < nmax; ++k) w[static_cast<std::size_t>(k)] = 0.0f;
  float s = 0.0f;
  for (int k = 0; k < np; ++k) {
    const float du = (xp[static_cast<std::size_t>(k)] - xmin) / rx - up;
    const float dv = (yp[static_cast<std::size_t>(k)] - ymin) / ry - vp;
    // The floor limits 1/d to about 1e6 when the point sits on a vertex: that vertex then takes
    // nearly all the weight and no division by zero occurs.
    const float d = std::max(std::sqrt(du * du + dv * dv), 1.0e-6f);
    w[static_cast<std::size_t>(k)] = 1.0f / d;
    s += w[static_cast<std::size_t>(k)];
  }
  float wsum = 0.0f;
  for (int k = 0; k < np; ++k) {
    w[static_cast<std::size_t>(k)] /= s;
    wsum += w[static_cast<std::size_t>(k)];
  }
  // Written as a negated comparison so that a NaN sum also stops the run. NaN arises when all the
  // points share one x or one y, because rx or ry is then 0 and the scaling divides 0 by 0.
  if (!(std::fabs(wsum - 1.0f) <= 1.0e-4f)) {
    const auto n = static_cast<std::size_t>(np);
    diag_lib::diag_console_stop({"ERROR: Problem calculating polygon interpolation coefficients",
                                 " w(1:np) = " + list_reals(w.first(n)), " wsum = " + list_reals({&wsum, 1}),
                                 " xp(1:np) = " + list_reals(xp.first(n)), " yp(1:np) = " + list_reals(yp.first(n)),
                                 " xi = " + list_reals({&xi, 1}), " yi = " + list_reals({&yi, 1}),
                                 "  Press any key to continue."});
  }
}

// Fills the table for each grid point: index(0,i,j) is the number of source cells, index(1..,i,j)
// their ids and weight(1..,i,j) their weights. Four rules are tried in turn and the first that
// succeeds is used: a cell centre at the point, a triangle of neighbouring centres, the polygon of
// cells around a node, and last the nearest centre.
void interp_coef_poly2cart(int ncells, int /*ncellsD*/, int /*nmaxfaces*/, const array1<float>& x,
                           const array1<float>& y, const array1<int>& ncface, const array2<int>& cell2cell,
                           int nnodes, int nmaxnodecells, const array1<int>& nncell, const array2<int>& node2cell,
                           int nx, int ny, float x0, float y0, float azimuth, const array1<float>& xc,
                           const array1<float>& yc, float r, array3<int>& index, array3<float>& weight) {
  // Clearing first leaves 0 in the entries beyond each point's count.
  index.fill(0);
  weight.fill(0.0f);
  // A tenth of the side of a square with area areamin: an areamin of 100 gives a tolerance of 1.
  const float tol = 0.1f * std::sqrt(geo_def.areamin);
  const float a = azimuth * deg2rad_f;
  const float ca = std::cos(a), sa = std::sin(a);
  diag_lib::diag_console_line(" Percent   Matching  Interp.    Interp.   ");
  diag_lib::diag_console_line(" Complete   Points   Triangles  Polygons  Extrap.");

  // Candidates of each rule, by cell or node id.
  std::vector<box_index::item> match, fans, polys;
  std::vector<point_index::item> centres;
  // Neighbour ids outside 1..ncells are rejected here, so triangles and polygons are built from
  // cells 1..ncells only.
  auto active = [&](int c) { return c >= 1 && c <= ncells; };
  for (int m = 1; m <= ncells; ++m) {
    const double xm = x(m), ym = y(m), tl = tol;
    // The box must reach at least as far as the matching test accepts, hence the tolerance plus a
    // margin for rounding; a tighter box could hide a cell that the test would take.
    const double h = tl + margin_k(0.0, std::fabs(xm) + std::fabs(ym) + tl);
    match.push_back({m, xm - h, xm + h, ym - h, ym + h});
    centres.push_back({m, x(m), y(m)});
    std::vector<float> xs{x(m)}, ys{y(m)};
    const int nf = ncface(m);
    for (int k = 1; k <= nf; ++k) {
      const int p = cell2cell(k, m);
      // The last neighbour pairs with the first to close the ring: four neighbours give the pairs
      // 1-2, 2-3, 3-4 and 4-1. The search loop below has to form the same pairs, or the boxes
      // would not cover its triangles.
      const int q = k < nf ? cell2cell(k + 1, m) : cell2cell(1, m);
      if (!active(p) || !active(q)) continue;
      xs.insert(xs.end(), {x(p), x(q)});
      ys.insert(ys.end(), {y(p), y(q)});
    }
    // With only the centre in the list no triangle exists, so the cell stays out of the index.
    if (xs.size() > 1) fans.push_back(box_of(m, xs, ys, 1.0e-2));
  }
  // Work arrays shared by every call of gather_node. Each call overwrites them, so a node's cells
  // must be used before the next gather, and the loops that call it cannot simply be run in
  // parallel.
  std::vector<int> gather(static_cast<std::size_t>(nmaxnodecells));
  std::vector<float> gx(static_cast<std::size_t>(nmaxnodecells)), gy(static_cast<std::size_t>(nmaxnodecells));
  // Packs the active cells around node n at the front of the work arrays, zeroes the rest and
  // returns their number. Inactive ids are skipped without leaving a gap: 7, an inactive id, 9
  // becomes 7, 9, 0 with a count of 2.
  auto gather_node = [&](int n) {
    int np = 0;
    std::fill(gather.begin(), gather.end(), 0);
    std::fill(gx.begin(), gx.end(), 0.0f);
    std::fill(gy.begin(), gy.end(), 0.0f);
    for (int k = 1; k <= nncell(n); ++k) {
      const int c = node2cell(k, n);
      if (!active(c) || np >= nmaxnodecells) continue;
      gather[static_cast<std::size_t>(np)] = c;
      gx[static_cast<std::size_t>(np)] = x(c);
      gy[static_cast<std::size_t>(np)] = y(c);
      ++np;
    }
    return np;
  };
  // Nodes are added in increasing order, as cells are above, because box_index::build relies on
  // it.
  for (int n = 1; n <= nnodes; ++n) {
    const int np = gather_node(n);
    if (np > 0)
      polys.push_back(box_of(n, std::span<const float>(gx.data(), static_cast<std::size_t>(np)),
                             std::span<const float>(gy.data(), static_cast<std::size_t>(np))));
  }
  box_index match_idx, fan_idx, poly_idx;
  match_idx.build(match);
  fan_idx.build(fans);
  poly_idx.build(polys);
  point_index nearest_idx;
  nearest_idx.build(centres);

  array2<int> method("interp_coef_poly2cart.method");
  method.allocate(std::max(nx, 1), std::max(ny, 1));
  std::array<long, 5> count{};
  const long total = static_cast<long>(nx) * ny;
  for (int i = 1; i <= nx; ++i)
    for (int j = 1; j <= ny; ++j) {
      // Running number of the point in loop order: with ny = 100, i = 50 and j = 100 give 49 * 100
      // + 100 = 5000, the first progress row.
      const long q = static_cast<long>(i - 1) * ny + j;
      if (q % 5000 == 0)
        diag_lib::diag_console_line(progress_row(100.0f * static_cast<float>(q) / static_cast<float>(total), count));
      // Turns the local grid position by the azimuth, then shifts it to the origin. With an
      // azimuth of 90 degrees the local point (10, 0) lands at (x0, y0 + 10).
      const float px = x0 + xc(i) * ca - yc(j) * sa;
      const float py = y0 + xc(i) * sa + yc(j) * ca;
      int how = 0;
      // Candidates come in increasing id, so the lowest cell id wins when several centres lie
      // within the tolerance.
      for (int m : match_idx.at(px, py))
        if (std::fabs(x(m) - px) < tol && std::fabs(y(m) - py) < tol) {
          index(0, i, j) = 1;
          index(1, i, j) = m;
          weight(1, i, j) = 1.0f;
          how = 1;
          break;
        }
      if (how == 0)
        for (int m : fan_idx.at(px, py)) {
          const int nf = ncface(m);
          // Testing how in the loop condition ends the pass over the faces at the first triangle
          // found; the break further down then ends the pass over the cells.
          for (int k = 1; k <= nf && how == 0; ++k) {
            const int p = cell2cell(k, m);
            const int qq = k < nf ? cell2cell(k + 1, m) : cell2cell(1, m);
            if (!active(p) || !active(qq)) continue;
            const std::array<float, 3> xt{x(m), x(p), x(qq)}, yt{y(m), y(p), y(qq)};
            if (!geo_lib::intriangle(px, py, xt, yt)) continue;
            std::array<float, 3> w{};
            interp_coef_tri(px, py, xt, yt, w);
            index(0, i, j) = 3;
            index(1, i, j) = m;
            index(2, i, j) = p;
            index(3, i, j) = qq;
            for (int e = 1; e <= 3; ++e) weight(e, i, j) = w[static_cast<std::size_t>(e - 1)];
            how = 2;
          }
          if (how != 0) break;
        }
      if (how == 0)
        for (int n : poly_idx.at(px, py)) {
          const int np = gather_node(n);
          if (!geo_lib::inpoly(px, py, nmaxnodecells, np, gx, gy)) continue;
          std::vector<float> w(static_cast<std::size_t>(nmaxnodecells));
          interp_coef_poly(px, py, nmaxnodecells, np, gx, gy, w);
          index(0, i, j) = np;
          for (int e = 1; e <= np; ++e) {
            index(e, i, j) = gather[static_cast<std::size_t>(e - 1)];
            weight(e, i, j) = w[static_cast<std::size_t>(e - 1)];
          }
          how = 3;
          break;
        }
      if (how == 0) {
        // Reached when no centre matches and no triangle or polygon holds the point. One cell is
        // stored, and its weight comes from xtrapfunc with the distance and r instead of being
        // fixed at 1.
        float d = 0.0f;
        int m = nearest_idx.nearest(px, py, [&](int c) { return dist_k(x(c), y(c), px, py); }, d);
        if (m == 0 || !(d < 1.0e20f)) m = 0, d = 1.0e20f;
        index(0, i, j) = 1;
        index(1, i, j) = m;
        weight(1, i, j) = xtrapfunc(d, r);
        how = 4;
      }
      // Kept for the dump, which lists the rule used at each point.
      method(i, j) = how;
      ++count[static_cast<std::size_t>(how)];
    }
  diag_lib::diag_console_line(progress_row(100.0f, count));

  note_output("Poly2cart.xyz", "mesh-to-grid interpolation dump");
  std::ofstream out("Poly2cart.xyz", std::ios::trunc);
  // A failed open costs only the dump; index and weight are already complete.
  if (!out) {
    diag_lib::diag_print_warning("Could not write file: ", "Poly2cart.xyz");
    return;
  }
  for (int i = 1; i <= nx; ++i)
    for (int j = 1; j <= ny; ++j) {
      const float px = x0 + xc(i) * ca - yc(j) * sa;
      const float py = y0 + xc(i) * sa + yc(j) * ca;
      out << ffmt::es(px, 15, 6) << ffmt::es(py, 15, 6) << ffmt::i(method(i, j), 4) << '\n';
    }
}

namespace {

// Applies one table to NC fields at once, so the components of a vector share the same wet cells
// and the same weight sum.
template <int NC>
void poly2cart_apply(const std::array<view1<const float>, NC>& phi, const array1<int>& iwet, int nx, int ny,
                     const array3<int>& index, const array3<float>& weight, std::array<array2<float>*, NC> f,
                     float defval) {
  const auto iw = iwet.view();
  const auto ix = index.view();
  const auto wt = weight.view();
  std::array<view2<float>, NC> fv;
  for (int c = 0; c < NC; ++c) fv[static_cast<std::size_t>(c)] = f[static_cast<std::size_t>(c)]->view();
  ZEFRIN_OMP(omp parallel for schedule(static))
  for (int j = 1; j <= ny; ++j)
    for (int i = 1; i <= nx; ++i) {
      const int np = ix(0, i, j);
      std::array<float, NC> v{};
      float s = 0.0f;
      for (int k = 1; k <= np; ++k) {
        const int m = ix(k, i, j);
        // Dry cells are left out of both the value and the weight sum.
        if (iw(m) != 1) continue;
        const float w = wt(k, i, j);
        for (int c = 0; c < NC; ++c) v[static_cast<std::size_t>(c)] += w * phi[static_cast<std::size_t>(c)](m);
        s += w;
      }
      // Dividing by s spreads the dry cells' share over the wet ones: weights 0.5, 0.3 and 0.2
      // with the third cell dry and values 2 and 4 give (1.0 + 1.2) / 0.8 = 2.75. Where the wet
      // weight does not exceed 1e-6 the point gets defval.
      for (int c = 0; c < NC; ++c)
        fv[static_cast<std::size_t>(c)](i, j) = s > 1.0e-6f ? v[static_cast<std::size_t>(c)] / s : defval;
    }
}

}  // namespace

void interp_scal_poly2cart(int /*ncellsD*/, const array1<float>& phi, const array1<int>& iwet, int nx, int ny,
                           const array3<int>& index, const array3<float>& weight, array2<float>& f, float defval) {
  poly2cart_apply<1>({phi.view()}, iwet, nx, ny, index, weight, {&f}, defval);
}

// The components are interpolated as they stand; no rotation by the grid's azimuth is applied
// here.
void interp_vec_poly2cart(int /*ncellsD*/, const array1<float>& phix, const array1<float>& phiy,
                          const array1<int>& iwet, int nx, int ny, const array3<int>& index,
                          const array3<float>& weight, array2<float>& fx, array2<float>& fy, float defval) {
  poly2cart_apply<2>({phix.view(), phiy.view()}, iwet, nx, ny, index, weight, {&fx, &fy}, defval);
}

}  // namespace zefrin::interp_lib
