// Coefficient tables between the flow grid of cells, the wave grid, point lists and triangle meshes, with
// their appliers (see interp_lib_grids.h).
#include "interpolation/interp_lib_grids.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "geospatial/geo_lib.h"
#include "interpolation/interp_lib_grids_common.h"
#include "interpolation/spatial_index.h"
#include "utilities/diag_lib.h"
#include "utilities/fortran_format.h"
#include "utilities/math_const.h"
#include "utilities/zefrin_omp.h"

namespace zefrin::interp_lib {

using namespace grids_detail;

namespace grids_detail {

// The floor of 1 on total keeps the division defined when there is nothing to do. Builders that
// end with progress_line(1, 1) use it to print 100.00 whatever the stride of their earlier
// reports.
void progress_line(long done, long total) {
  const float pct = 100.0f * static_cast<float>(done) / static_cast<float>(std::max(total, 1L));
  diag_lib::diag_console_line("  Percent complete: " + ffmt::f(pct, 6, 2));
}

// Decides once whether the binary searches below may be used. Equal neighbours still count as
// sorted, while the negated comparison makes a NaN centre count as unsorted, which sends the
// lookups to their full scans.
centre_axis::centre_axis(const array1<float>& c, int n) : c_(c), n_(n) {
  for (int i = 1; i < n; ++i)
    if (!(c(i) <= c(i + 1))) sorted_ = false;
}

// Index i of the interval c(i) <= v <= c(i+1), or 0 when v lies outside the centres or is NaN.
// Both branches return the first such interval, so a point exactly on a centre gets the same
// answer from either.
int centre_axis::between(float v) const {
  if (!sorted_) {
    for (int i = 1; i <= n_ - 1; ++i)
      if (c_(i) <= v && v <= c_(i + 1)) return i;
    return 0;
  }
  if (n_ < 2) return 0;
  // Smallest i with c(i+1) >= v; it is the first that can hold v.
  const float* b = c_.data() + 1;  // c(2)
  const float* e = c_.data() + n_;
  // With centres 0, 10, 20 and v = 10 the search stops at c(2), which gives i = 1, the lower of
  // the two intervals touching 10. For v = 25 it runs to the end and gives i = 3; the check
  // against n - 1 = 2 then turns that into 0 before c(i + 1) is read.
  const int i = static_cast<int>(std::lower_bound(b, e, v) - b) + 1;
  return (i <= n_ - 1 && c_(i) <= v && v <= c_(i + 1)) ? i : 0;
}

// Narrows a scan to the centres within w of v, as an inclusive range lo..hi. The range is a set of
// candidates, so callers still apply their own exact test. On an unsorted axis or for a non-finite
// v it falls back to the whole axis, where the caller's test does all the selecting.
void centre_axis::near(double v, double w, int& lo, int& hi) const {
  if (!sorted_ || !std::isfinite(v)) {
    lo = 1;
    hi = n_;
    return;
  }
  const float* b = c_.data();
  const float* e = c_.data() + n_;
  // The comparisons run in double so that v - w and v + w are not rounded to 4 bytes, which could
  // drop a centre at the limit. With centres 0, 10, 20, v = 11 and w = 2 give lo = hi = 2; v = 5
  // and w = 2 give lo = 2, hi = 1, an empty range that the callers' loops skip.
  lo = static_cast<int>(std::lower_bound(b, e, v - w, [](float a, double x) { return static_cast<double>(a) < x; }) - b) + 1;
  hi = static_cast<int>(std::upper_bound(b, e, v + w, [](double x, float a) { return x < static_cast<double>(a); }) - b);
}

}  // namespace grids_detail

// ---- Shared kernels -----------------------------------------------------------------------------------

float xtrapfunc(float d, float r) {
  // Cosine taper from 1 at d = 0 through 0.5 at d = r / 2 to 0 at d = r. The min holds it at 0
  // beyond r, where the cosine would rise again. A zero, negative or NaN radius gives 0 and avoids
  // the division by r.
  if (!(r > 0.0f)) return 0.0f;
  return 0.5f + 0.5f * std::cos(pi_f * std::min(d, r) / r);
}

namespace {

std::string list_reals(std::span<const float> v) {
  std::string s;
  for (float x : v) s += ffmt::es(x, 15, 6);
  return s;
}

}  // namespace

// Barycentric weights of a point in a triangle, computed in coordinates scaled to the triangle's
// bounding box so that the determinant d does not depend on the size of the element. The corners
// must span a non-zero range in x and in y, because rx and ry are divisors.
void interp_coef_tri(float xp, float yp, std::span<const float> xt, std::span<const float> yt, std::span<float> w) {
  const float xmin = std::min({xt[0], xt[1], xt[2]}), xmax = std::max({xt[0], xt[1], xt[2]});
  const float ymin = std::min({yt[0], yt[1], yt[2]}), ymax = std::max({yt[0], yt[1], yt[2]});
  const float rx = xmax - xmin, ry = ymax - ymin;
  const float x1 = (xt[0] - xmin) / rx, x2 = (xt[1] - xmin) / rx, x3 = (xt[2] - xmin) / rx;
  const float y1 = (yt[0] - ymin) / ry, y2 = (yt[1] - ymin) / ry, y3 = (yt[2] - ymin) / ry;
  const float xi = (xp - xmin) / rx, yi = (yp - ymin) / ry;
  const float d = (y2 - y3) * x1 + (y3 - y1) * x2 + (y1 - y2) * x3;
  // For corners (0,0), (10,0), (0,10) and the point (2,3) the scaled point is (0.2, 0.3) and d =
  // 1, so the weights come out as 0.5, 0.2 and 0.3.
  w[0] = ((y2 - y3) * xi + (x3 - x2) * yi + x2 * y3 - y2 * x3) / d;
  w[1] = ((y3 - y1) * xi + (x1 - x3) * yi + x3 * y1 - y3 * x1) / d;
  w[2] = ((y1 - y2) * xi + (x2 - x1) * yi + y2 * x1 - x2 * y1) / d;
  // The sum is kept in s before the weights are divided by it, since the check that follows needs
  // the raw value: after the division the sum would be 1 again and hide a bad triangle.
  const float s = w[0] + w[1] + w[2];
  w[0] /= s;
  w[1] /= s;
  w[2] /= s;
  // Written as a negated comparison so that a NaN sum, as from a triangle of zero area, is
  // reported as well as a sum that is off by more than 1e-5.
  if (!(std::fabs(s - 1.0f) <= 1.0e-5f)) {
    diag_lib::diag_console_stop({"ERROR: Problem calculating interpolation coefficients",
                                 " w = " + list_reals(w.first(3)), " sum = w(1:3) = " + list_reals({&s, 1}),
                                 " xt(1:3) = " + list_reals(xt.first(3)), " yt(1:3) = " + list_reals(yt.first(3)),
                                 " xi = " + list_reals({&xp, 1}), " yi = " + list_reals({&yp, 1}),
                                 " d = " + list_reals({&d, 1}), "  Press any key to continue."});
  }
}

// Coefficients of x = a0 + a1 l + a2 m + a3 l m, and the same for y with b. The corners must run
// around the quadrilateral, at (l, m) = (0,0), (1,0), (1,1), (0,1). Setting l = m = 1 adds the
// four terms up to x[2], which confirms the order.
void interp_quad_mapping(std::span<const float> x, std::span<const float> y, std::span<float> a, std::span<float> b) {
  a[0] = x[0];
  a[1] = x[1] - x[0];
  a[2] = x[3] - x[0];
  a[3] = x[0] - x[1] + x[2] - x[3];
  b[0] = y[0];
  b[1] = y[1] - y[0];
  b[2] = y[3] - y[0];
  b[3] = y[0] - y[1] + y[2] - y[3];
}

// Inverts the mapping of interp_quad_mapping: l is eliminated from the x and y equations, leaving
// qa m^2 + qb m + qc = 0, and l then follows from the x equation. The weights come out in the same
// corner order as the mapping's input.
void interp_quad_bilinear_coef(std::span<const float> a, std::span<const float> b, float xp, float yp,
                               std::span<float> w) {
  // For the rectangle 0..10 by 0..5 and the point (2, 4), a = (0, 10, 0, 0) and b = (0, 0, 5, 0).
  // That gives qa = 0, qb = 50, qc = -40, so m = 0.8 and l = 0.2, with weights 0.16, 0.04, 0.16,
  // 0.64.
  const float qa = a[3] * b[2] - a[2] * b[3];
  const float qb = a[3] * b[0] - a[0] * b[3] + a[1] * b[2] - a[2] * b[1] + xp * b[3] - yp * a[3];
  const float qc = a[1] * b[0] - a[0] * b[1] + xp * b[1] - yp * a[1];
  float m = 0.0f;
  if (qa == 0.0f) {
    // A parallelogram: the quadratic is the linear equation qb m + qc = 0.
    m = qb != 0.0f ? -qc / qb : std::nanf("");
  } else {
    // This root goes over into -qc / qb as qa shrinks when qb is positive, so it joins the linear
    // case. A negative discriminant gives NaN, which fails the range test below.
    m = (std::sqrt(qb * qb - 4.0f * qa * qc) - qb) / (2.0f * qa);
  }
  const float l = (xp - a[0] - a[2] * m) / (a[1] + a[3] * m);
  // Comparisons with NaN are false, so a point without a solution ends in the same branch as one
  // outside the quadrilateral. Four zero weights are the caller's sign that the point is not
  // inside.
  if (l >= 0.0f && l <= 1.0f && m >= 0.0f && m <= 1.0f) {
    w[0] = (1.0f - l) * (1.0f - m);
    w[1] = l * (1.0f - m);
    w[2] = l * m;
    w[3] = (1.0f - l) * m;
  } else {
    w[0] = w[1] = w[2] = w[3] = 0.0f;
  }
}

// ---- Source grids of cells ----------------------------------------------------------------------------

namespace {

// A Cartesian or telescoping grid of cells with the indices of its placement rules.
struct cell_source {
  // Ids 1..ncells are active cells and ncells + 1..ncellsD are ghost cells. The two ranges go into
  // separate point indices so that the nearest of each kind can be asked for on its own.
  int ncells = 0, ncellsD = 0;
  // The arrays are held by reference, so they have to outlive this object, and the boxes built
  // from them go stale if the coordinates or the connectivity change afterwards.
  const array1<float>& x;
  const array1<float>& y;
  const array1<float>& dx;
  const array1<float>& dy;
  const array2<int>& c2c;
  const array2<int>& fdir;
  const array1<int>& ncface;
  box_index rect;     // lower-left cells of regular rectangles whose four cells are active
  box_index contain;  // active cells by their own rectangle, widened by the 1e-5 of the test
  point_index active, ghost;

  // Builds candidate boxes that are a little larger than the tests they serve; the exact 4-byte
  // test is repeated on each candidate later. Loosening holds() or the rectangle comparison
  // therefore means widening the matching box here too, or points near a limit would not reach the
  // test.
  cell_source(int nc, int nd, const array1<float>& x_, const array1<float>& y_, const array1<float>& dx_,
              const array1<float>& dy_, const array2<int>& c2c_, const array2<int>& fdir_, const array1<int>& ncface_)
      : ncells(nc), ncellsD(nd), x(x_), y(y_), dx(dx_), dy(dy_), c2c(c2c_), fdir(fdir_), ncface(ncface_) {
    std::vector<box_index::item> rects, boxes;
    std::vector<point_index::item> act, gh;
    for (int m = 1; m <= ncells; ++m) {
      const double mag = std::fabs(x(m)) + std::fabs(y(m));
      // Half of the width plus 1e-5 is the limit that holds() applies, since that test compares
      // doubled distances. The margin mg is added on top for rounding of the coordinates.
      const double hx = 0.5 * (static_cast<double>(dx(m)) + 1.0e-5), hy = 0.5 * (static_cast<double>(dy(m)) + 1.0e-5);
      const double mg = margin_k(std::max(hx, hy), mag + hx + hy);
      const double xm = x(m), ym = y(m);
      boxes.push_back({m, xm - hx - mg, xm + hx + mg, ym - hy - mg, ym + hy + mg});
      act.push_back({m, x(m), y(m)});
      int n_, e_, ne_;
      // The corner cells are looked up here to size the box, but the index stores just the id m.
      // Users of rect call rectangle() again to get E, NE and N back.
      if (rectangle(m, n_, e_, ne_)) {
        const double xlo = std::min(x(m), x(e_)), xhi = std::max(x(m), x(e_));
        const double ylo = std::min(y(m), y(n_)), yhi = std::max(y(m), y(n_));
        const double mr = margin_k(std::max(xhi - xlo, yhi - ylo), std::fabs(xhi) + std::fabs(yhi) + mag);
        rects.push_back({m, xlo - mr, xhi + mr, ylo - mr, yhi + mr});
      }
    }
    for (int m = ncells + 1; m <= ncellsD; ++m) gh.push_back({m, x(m), y(m)});
    rect.build(rects);
    contain.build(boxes);
    active.build(act);
    ghost.build(gh);
  }

  // Number of faces of cell m on one side. A count of 2 or more means that several neighbours
  // share that side, as where a telescoping grid refines.
  int faces_on(int m, int side) const {
    int n = 0;
    for (int k = 1; k <= ncface(m); ++k)
      if (fdir(k, m) == side) ++n;
    return n;
  }
  // Cell m is the lower-left corner of a rectangle of centres m, E, NE, N: one north and one east face,
  // E with one north face and a north neighbour; all four active. Where a telescoping grid changes cell
  // size these four can be a single face apart and still not a rectangle (a small cell with a large east
  // neighbour): bilinear weights there would be plainly wrong, so the corners must line up, and such
  // points go to the triangles.
  bool rectangle(int m, int& n, int& e, int& ne) const {
    // With a single north face and a single east face, the lookups take c2c(1, m) as the north
    // neighbour and c2c(2, m) as the east one. This relies on the faces being listed north first
    // and east next.
    if (faces_on(m, 1) != 1 || faces_on(m, 2) != 1) return false;
    e = c2c(2, m);
    // At this point e may still be a ghost cell, because the limit against ncells comes further
    // down. The face arrays are thus read for ghost ids as well and need entries up to ncellsD.
    if (e < 1 || ncface(e) < 1 || faces_on(e, 1) != 1) return false;
    ne = c2c(1, e);
    if (ne < 1) return false;
    n = c2c(1, m);
    if (!(n >= 1 && n <= ncells && e <= ncells && ne <= ncells)) return false;
    // The four checks compare N with M and NE with E in x, and E with M and NE with N in y.
    // Together they make the sides parallel to the axes, which the separate fractions in x and y
    // of the bilinear weights depend on.
    return lined_up(x(n), x(m), dx(m)) && lined_up(y(e), y(m), dy(m)) && lined_up(x(ne), x(e), dx(e)) &&
           lined_up(y(ne), y(n), dy(n));
  }
  // The tolerance scales with the cell: for a size of 10 the two coordinates may differ by 0.001.
  static bool lined_up(float a, float b, float size) { return std::fabs(a - b) <= 1.0e-4f * size; }
  // First triangle of centres (m, face neighbour k, face neighbour k+1) around m that holds the point.
  bool fan(int m, float xl, float yl, int& p, int& q, std::span<float> w) const {
    // The faces are walked in stored order and consecutive neighbours are joined with m into
    // triangles, the last one closing with the first. On success p, q and w describe the triangle;
    // after a false return p and q may hold leftovers of the last try and must not be used.
    const int nf = ncface(m);
    for (int k = 1; k <= nf; ++k) {
      p = c2c(k, m);
      q = k < nf ? c2c(k + 1, m) : c2c(1, m);
      // A pair is skipped when either neighbour is absent or a ghost, so the three weights refer
      // to active cells alone.
      if (p < 1 || p > ncells || q < 1 || q > ncells) continue;
      const std::array<float, 3> xt{x(m), x(p), x(q)}, yt{y(m), y(p), y(q)};
      if (geo_lib::intriangle(xl, yl, xt, yt)) {
        interp_coef_tri(xl, yl, xt, yt, w);
        return true;
      }
    }
    return false;
  }
  bool holds(int m, float xl, float yl) const {
    // Both sides are doubled, so a cell of width 10 accepts points up to 5.000005 from its centre.
    // Neighbouring cells overlap by this sliver, and a point on a shared edge can be held by more
    // than one of them.
    return 2.0f * std::fabs(x(m) - xl) <= dx(m) + 1.0e-5f && 2.0f * std::fabs(y(m) - yl) <= dy(m) + 1.0e-5f;
  }
  // Nearest active (or ghost) cell by the builders' distance, lowest id on ties; 0 when none is nearer
  // than the scan's starting 1e20.
  int nearest(const point_index& idx, float xl, float yl, float& d) const {
    // The distance is evaluated by dist_k in 4-byte reals, so ties are decided on the rounded
    // values. The negated test also rejects a NaN distance, and d is then set to 1e20 so that the
    // taper computed from it falls to 0 for an ordinary radius.
    const int m = idx.nearest(xl, yl, [&](int c) { return dist_k(x(c), y(c), xl, yl); }, d);
    if (m == 0 || !(d < 1.0e20f)) {
      d = 1.0e20f;
      return 0;
    }
    return m;
  }
};

}  // namespace

// Tries the placements from the most exact to the least: coincident centre, rectangle of four
// centres, triangle around the holding cell, then the nearest cell. The first entry of index
// records which one applied: 1, 4 or 3 for the number of cells, 0 for extrapolation from an open
// boundary cell, -1 for a nearest ghost cell. The appliers branch on this code.
void interp_coef_tel2cart(int ncells, int ncellsD, int /*nmaxfaces*/, float xorigin, float yorigin, float gridangle,
                          const array1<float>& x, const array1<float>& y, const array1<float>& dx,
                          const array1<float>& dy, const array2<int>& cell2cell, const array2<int>& facedir,
                          const array1<int>& ncface, int nx, int ny, float x0, float y0, float azimuth,
                          const array1<float>& xw, const array1<float>& yw, float r, int nbndstr,
                          const array1<bndstr_type>& bndstr, array3<int>& index, array3<float>& weight) {
  const cell_source src(ncells, ncellsD, x, y, dx, dy, cell2cell, facedir, ncface);
  std::vector<box_index::item> coinc;
  for (int m = 1; m <= ncells; ++m) {
    // Centres count as coincident here within 1 percent of the cell size, so the box scales with
    // the cell, whereas the point builders use a fixed distance.
    const double hx = 0.01 * static_cast<double>(dx(m)), hy = 0.01 * static_cast<double>(dy(m));
    const double xm = x(m), ym = y(m);
    const double mg = margin_k(std::max(hx, hy), std::fabs(x(m)) + std::fabs(y(m)));
    coinc.push_back({m, xm - hx - mg, xm + hx + mg, ym - hy - mg, ym + hy + mg});
  }
  box_index coincident;
  coincident.build(coinc);
  // One flag for each cell id, with slot 0 unused so that ids index it directly. Ids outside
  // 1..ncellsD in the boundary strings are ignored.
  std::vector<char> open(static_cast<std::size_t>(std::max(ncellsD, 0)) + 1, 0);
  for (int s = 1; s <= nbndstr; ++s)
    for (int k = 1; k <= bndstr(s).ncells; ++k) {
      const int c = bndstr(s).cells(k);
      if (c >= 1 && c <= ncellsD) open[static_cast<std::size_t>(c)] = 1;
    }

  const float th = gridangle * deg2rad_f, al = azimuth * deg2rad_f;
  const float ct = std::cos(th), st = std::sin(th), ca = std::cos(al), sa = std::sin(al);
  index.fill(0);
  weight.fill(0.0f);
  const long total = static_cast<long>(nx) * ny;
  long n = 0;
  for (int i = 1; i <= nx; ++i)
    for (int j = 1; j <= ny; ++j) {
      ++n;
      if (n % 50000 == 0) progress_line(n, total);
      // The wave cell is turned by the azimuth into global coordinates, then shifted to the flow
      // grid's origin and turned back by its angle. With a grid angle of 90 degrees and the origin
      // at 0, the global point (0, 5) becomes (5, 0) in the flow frame.
      const float gx = x0 + xw(i) * ca - yw(j) * sa;
      const float gy = y0 + xw(i) * sa + yw(j) * ca;
      const float ddx = gx - xorigin, ddy = gy - yorigin;
      const float xl = ct * ddx + st * ddy;
      const float yl = ct * ddy - st * ddx;

      bool done = false;
      for (int m : coincident.at(xl, yl))
        if (std::fabs(x(m) - xl) <= 0.01f * dx(m) && std::fabs(y(m) - yl) <= 0.01f * dy(m)) {
          index(1, i, j) = 1;
          index(2, i, j) = m;
          weight(1, i, j) = 1.0f;
          done = true;
          break;
        }
      if (done) continue;

      for (int m : src.rect.at(xl, yl)) {
        int cn = 0, ce = 0, cne = 0;
        // The return value is not needed, as cells enter rect after passing this same test. The
        // call is made for the three corner ids.
        src.rectangle(m, cn, ce, cne);
        if (xl >= x(m) && yl >= y(m) && x(ce) >= xl && y(cn) >= yl) {
          // The clamp keeps rounding in the quotient from producing a fraction just outside 0..1
          // and hence a negative weight.
          const float s = std::clamp((xl - x(m)) / (x(ce) - x(m)), 0.0f, 1.0f);
          const float t = std::clamp((yl - y(m)) / (y(cn) - y(m)), 0.0f, 1.0f);
          index(1, i, j) = 4;
          index(2, i, j) = m;
          index(3, i, j) = ce;
          index(4, i, j) = cne;
          index(5, i, j) = cn;
          // The weights follow the order m, E, NE, N of the ids. For s = 0.25 and t = 0.5 they are
          // 0.375, 0.125, 0.125, 0.375, which add up to 1.
          weight(1, i, j) = (1.0f - s) * (1.0f - t);
          weight(2, i, j) = s * (1.0f - t);
          weight(3, i, j) = s * t;
          weight(4, i, j) = t * (1.0f - s);
          done = true;
          break;
        }
      }
      if (done) continue;

      // A holding cell may have no usable triangle around the point, for instance where its
      // neighbours are ghosts. The loop then goes on to the next cell that holds the point before
      // giving up on interpolation.
      for (int m : src.contain.at(xl, yl)) {
        if (!src.holds(m, xl, yl)) continue;
        int p = 0, q = 0;
        std::array<float, 3> w{};
        if (src.fan(m, xl, yl, p, q, w)) {
          index(1, i, j) = 3;
          index(2, i, j) = m;
          index(3, i, j) = p;
          index(4, i, j) = q;
          weight(1, i, j) = w[0];
          weight(2, i, j) = w[1];
          weight(3, i, j) = w[2];
          done = true;
          break;
        }
      }
      if (done) continue;

      float d = 0.0f;
      const int m = src.nearest(src.active, xl, yl, d);
      // Extrapolation is allowed just where the nearest active cell belongs to a boundary string.
      // Otherwise the nearest ghost cell is recorded under code -1, and tel2cart_apply leaves such
      // wave cells unchanged. An id of 0 takes this second path too, which keeps it from being
      // used as a cell.
      if (m >= 1 && open[static_cast<std::size_t>(m)]) {
        index(1, i, j) = 0;
        index(2, i, j) = m;
        weight(1, i, j) = xtrapfunc(d, r);
      } else {
        float dg = 0.0f;
        const int g = src.nearest(src.ghost, xl, yl, dg);
        index(1, i, j) = -1;
        index(2, i, j) = g;
        weight(1, i, j) = xtrapfunc(dg, r);
      }
    }
  progress_line(1, 1);
}

namespace {

// One wave cell from the flow field by the table: returns false when the cell keeps its value.
template <int NC>
inline void tel2cart_point(const std::array<view1<const float>, NC>& phi, view1<const int> iwet, int kind,
                           const int* cells, const float* w, std::array<float*, NC> out, float defval, int mode) {
  if (kind > 0) {
    std::array<float, NC> v{};
    float s = 0.0f;
    for (int k = 0; k < kind; ++k) {
      const int m = cells[k];
      // Dry cells drop out and the result is divided by the weight that remains. With weights
      // 0.375, 0.125, 0.125, 0.375 and the second cell dry, s is 0.875. If the wet weight is 1e-6
      // or less the default is stored instead of a quotient of near-zero numbers.
      if (iwet(m) != 1) continue;
      for (int c = 0; c < NC; ++c) v[static_cast<std::size_t>(c)] += w[k] * phi[static_cast<std::size_t>(c)](m);
      s += w[k];
    }
    for (int c = 0; c < NC; ++c)
      *out[static_cast<std::size_t>(c)] = s > 1.0e-6f ? v[static_cast<std::size_t>(c)] / s : defval;
  } else if (kind == 0 && mode > 0) {
    // Extrapolation from one cell: mode 1 fades the value towards 0, mode 2 fades it into what the
    // output already holds, mode 3 copies it. In mode 2 with w = 0.25, an old value of 4 and a
    // cell value of 8 give 5, so the output must be filled before the call. A mode of 0 or below
    // leaves it alone.
    const int m = cells[0];
    if (iwet(m) != 1) {
      for (int c = 0; c < NC; ++c) *out[static_cast<std::size_t>(c)] = defval;
      return;
    }
    for (int c = 0; c < NC; ++c) {
      float& f = *out[static_cast<std::size_t>(c)];
      const float p = phi[static_cast<std::size_t>(c)](m);
      if (mode == 1)
        f = w[0] * p;
      else if (mode == 2)
        f = (1.0f - w[0]) * f + w[0] * p;
      else if (mode == 3)
        f = p;
    }
  }
}

// Gathers the table entry of each wave cell and hands it to tel2cart_point. An iteration writes to
// its own (i, j) and reads shared input, so the rows can run in parallel; the output arrays must
// not overlap the input.
template <int NC>
void tel2cart_apply(const std::array<view1<const float>, NC>& phi, const array1<int>& iwet, int nx, int ny,
                    const array3<int>& index, const array3<float>& weight, std::array<array2<float>*, NC> f,
                    float defval, int mode) {
  const auto iw = iwet.view();
  const auto ix = index.view();
  const auto wt = weight.view();
  std::array<view2<float>, NC> fv;
  for (int c = 0; c < NC; ++c) fv[static_cast<std::size_t>(c)] = f[static_cast<std::size_t>(c)]->view();
  ZEFRIN_OMP(omp parallel for schedule(static))
  for (int j = 1; j <= ny; ++j)
    for (int i = 1; i <= nx; ++i) {
      const int kind = ix(1, i, j);
      int cells[4] = {0, 0, 0, 0};
      float w[4] = {0, 0, 0, 0};
      // Code 0 still carries one cell and one weight, hence the floor of 1. The second bound in
      // the loop keeps the reads within the four slots of the local arrays.
      const int used = std::max(kind, 1);
      for (int k = 0; k < used && k < 4; ++k) {
        cells[k] = ix(k + 2, i, j);
        w[k] = wt(k + 1, i, j);
      }
      if (kind < 0) continue;
      std::array<float*, NC> out;
      for (int c = 0; c < NC; ++c) out[static_cast<std::size_t>(c)] = &fv[static_cast<std::size_t>(c)](i, j);
      tel2cart_point<NC>(phi, iw, kind, cells, w, out, defval, mode);
    }
}

}  // namespace

void interp_scal_tel2cart(int /*ncellsD*/, const array1<float>& phi, const array1<int>& iwet, int nx, int ny,
                          const array3<int>& index, const array3<float>& weight, array2<float>& f, float defval,
                          int mode) {
  tel2cart_apply<1>({phi.view()}, iwet, nx, ny, index, weight, {&f}, defval, mode);
}

void interp_vec_tel2cart(int /*ncellsD*/, const array1<float>& phix, const array1<float>& phiy, const array1<int>& iwet,
                         int nx, int ny, const array3<int>& index, const array3<float>& weight, array2<float>& fx,
                         array2<float>& fy, float defval, int mode) {
  tel2cart_apply<2>({phix.view(), phiy.view()}, iwet, nx, ny, index, weight, {&fx, &fy}, defval, mode);
}

// ---- Wave grid to flow cells and points --------------------------------------------------------------

namespace {

// The placement rules of a point in the wave grid's frame, shared by the cell and the point builders.
class wave_source {
 public:
  // The flag rows_together fixes the order of the perimeter list, and that order decides which
  // centre wins when two are equally near. The cell builder passes false and the point builder
  // true, so the same point can be tied to different centres by the two.
  wave_source(int nx, int ny, const array1<float>& xw, const array1<float>& yw, const array1<float>& dxw,
              const array1<float>& dyw, bool rows_together)
      : nx_(nx), ny_(ny), xw_(xw), yw_(yw), dxw_(dxw), dyw_(dyw), ax_(xw, nx), ay_(yw, ny) {
    // The widest cell on each axis becomes the search radius for the half-cell test in place(),
    // because the axis lookup knows centres but not widths.
    for (int i = 1; i <= nx; ++i) maxdx_ = std::max(maxdx_, static_cast<double>(dxw(i)));
    for (int j = 1; j <= ny; ++j) maxdy_ = std::max(maxdy_, static_cast<double>(dyw(j)));
    // The perimeter in its scan order: first and last column, then the first and last row, either each
    // row whole or the two rows column by column.
    auto add = [&](int i, int j) {
      // The entry is appended before the size is read, so keys start at 1 and key k is per_[k -
      // 1]. Corners are entered twice, through the columns and the rows. For nx = 3, ny = 2 the
      // columns take keys 1 to 4; with rows_together the rows then take 5 to 7 and 8 to 10.
      per_.push_back({i, j});
      pts_.push_back({static_cast<int>(per_.size()), xw(i), yw(j)});
    };
    for (int i : {1, nx})
      for (int j = 1; j <= ny; ++j) add(i, j);
    if (rows_together) {
      for (int j : {1, ny})
        for (int i = 1; i <= nx; ++i) add(i, j);
    } else {
      for (int i = 1; i <= nx; ++i) {
        add(i, 1);
        add(i, ny);
      }
    }
    perimeter_.build(pts_);
  }

  // Index pair and weights of the point (xc, yc) in the wave frame.
  void place(float xc, float yc, float r, int& io, int& jo, float w[4]) const {
    // The signs of io and jo carry the outcome: both positive for a point inside the grid, both
    // negative for extrapolation from a perimeter cell, both 0 when no centre was found. Clearing
    // the weights first lets the branches that use one cell set w[0] alone.
    w[0] = w[1] = w[2] = w[3] = 0.0f;
    // Coincident centre.
    int ilo, ihi, jlo, jhi;
    // Slightly more than the 0.001 of the test, so that a centre accepted by the 4-byte distance
    // is not missed by the window.
    const double tol = 0.001 * 1.001;
    ax_.near(xc, tol + margin_k(0.0, xc), ilo, ihi);
    ay_.near(yc, tol + margin_k(0.0, yc), jlo, jhi);
    for (int i = ilo; i <= ihi; ++i)
      for (int j = jlo; j <= jhi; ++j)
        if (dist_k(xc, yc, xw_(i), yw_(j)) < 0.001f) {
          io = i, jo = j, w[0] = 1.0f;
          return;
        }
    // Between four centres.
    const int ib = ax_.between(xc), jb = ay_.between(yc);
    // Inside the span of the centres on both axes the point is bilinear between four cells. The
    // pair (ib, jb) names the lower-left one, and the weights go lower left, lower right, upper
    // right, upper left, the order in which cart2tel_apply visits them.
    if (ib > 0 && jb > 0) {
      const float s = std::clamp((xc - xw_(ib)) / (xw_(ib + 1) - xw_(ib)), 0.0f, 1.0f);
      const float t = std::clamp((yc - yw_(jb)) / (yw_(jb + 1) - yw_(jb)), 0.0f, 1.0f);
      io = ib, jo = jb;
      w[0] = (1.0f - s) * (1.0f - t);
      w[1] = s * (1.0f - t);
      w[2] = s * t;
      w[3] = t * (1.0f - s);
      return;
    }
    // Inside an outer half cell.
    int ic = 0, jc = 0;
    ax_.near(xc, 0.5 * maxdx_ * (1.0 + 1.0e-5) + margin_k(0.0, xc), ilo, ihi);
    // Candidates come from the widest cell, so the cell's own width has to be checked too. With
    // widths of 10 and 20 the radius is about 10; a point 8 from the centre of the narrow cell is
    // a candidate but fails, as 16 exceeds 10.
    for (int i = ilo; i <= ihi && ic == 0; ++i)
      if (2.0f * std::fabs(xc - xw_(i)) <= dxw_(i)) ic = i;
    if (ic > 0) {
      ay_.near(yc, 0.5 * maxdy_ * (1.0 + 1.0e-5) + margin_k(0.0, yc), jlo, jhi);
      for (int j = jlo; j <= jhi && jc == 0; ++j)
        if (2.0f * std::fabs(yc - yw_(j)) <= dyw_(j)) jc = j;
    }
    if (ic > 0 && jc > 0) {
      // The point lies in a cell but beyond the outermost centres on at least one axis, so the
      // cell's value is taken in full without a taper.
      io = ic, jo = jc, w[0] = 1.0f;
      return;
    }
    // Outside: the nearest perimeter centre, the first on ties, from the scan's start of 1e25.
    float d = 0.0f;
    const int k = perimeter_.nearest(xc, yc, [&](int key) {
      const auto& p = per_[static_cast<std::size_t>(key - 1)];
      return dist_k(xc, yc, xw_(p[0]), yw_(p[1]));
    }, d);
    if (k == 0 || !(d < 1.0e25f)) {
      // Zero indices make cart2tel_apply leave the target unchanged, whatever the mode.
      io = 0, jo = 0, w[0] = xtrapfunc(1.0e25f, r);
      return;
    }
    const auto& p = per_[static_cast<std::size_t>(k - 1)];
    // The negated pair marks the point as outside: a nearest centre (1, 5) is stored as (-1, -5),
    // and the applier turns the signs back.
    io = -p[0], jo = -p[1];
    w[0] = xtrapfunc(d, r);
  }

 private:
  int nx_, ny_;
  const array1<float>& xw_;
  const array1<float>& yw_;
  const array1<float>& dxw_;
  const array1<float>& dyw_;
  centre_axis ax_, ay_;
  double maxdx_ = 0.0, maxdy_ = 0.0;
  std::vector<std::array<int, 2>> per_;
  std::vector<point_index::item> pts_;
  point_index perimeter_;
};

}  // namespace

void interp_coef_cart2tel(int nx, int ny, float x0, float y0, float azimuth, const array1<float>& xw,
                          const array1<float>& yw, const array1<float>& dxw, const array1<float>& dyw, int ncalc,
                          int ndim, float xorigin, float yorigin, float gridangle, const array1<float>& x,
                          const array1<float>& y, float r, array2<int>& index, array2<float>& weight) {
  const wave_source src(nx, ny, xw, yw, dxw, dyw, false);
  const float th = gridangle * deg2rad_f, al = azimuth * deg2rad_f;
  const float ct = std::cos(th), st = std::sin(th), ca = std::cos(al), sa = std::sin(al);
  // The whole table up to ndim is cleared, while the loop below fills the first ncalc columns. The
  // remaining columns keep zero indices.
  for (int m = 1; m <= ndim; ++m) {
    for (int k = 1; k <= 2; ++k) index(k, m) = 0;
    for (int k = 1; k <= 4; ++k) weight(k, m) = 0.0f;
  }
  for (int m = 1; m <= ncalc; ++m) {
    if (m % 10000 == 0) progress_line(m, ncalc);
    // Flow cell centres go from their local frame to global coordinates and from there into the
    // wave grid's frame, the reverse of the path in interp_coef_tel2cart.
    const float gx = xorigin + x(m) * ct - y(m) * st;
    const float gy = yorigin + x(m) * st + y(m) * ct;
    const float ddx = gx - x0, ddy = gy - y0;
    const float xc = ca * ddx + sa * ddy;
    const float yc = ca * ddy - sa * ddx;
    int i = 0, j = 0;
    float w[4];
    src.place(xc, yc, r, i, j, w);
    index(1, m) = i;
    index(2, m) = j;
    for (int k = 1; k <= 4; ++k) weight(k, m) = w[k - 1];
  }
  progress_line(1, 1);
}

void interp_coef_cart2pts(int nx, int ny, float x0, float y0, float azimuth, const array1<float>& xc,
                          const array1<float>& yc, const array1<float>& width, const array1<float>& height,
                          int /*ndim*/, int npts, const array1<float>& xp, const array1<float>& yp, float r,
                          array2<int>& index, array2<float>& weight) {
  // Point lists are already in global coordinates, so one rotation by the azimuth is enough before
  // place() is called.
  const wave_source src(nx, ny, xc, yc, width, height, true);
  const float a = azimuth * deg2rad_f;
  const float ca = std::cos(a), sa = std::sin(a);
  for (int k = 1; k <= npts; ++k) {
    for (int e = 1; e <= 2; ++e) index(e, k) = 0;
    for (int e = 1; e <= 4; ++e) weight(e, k) = 0.0f;
  }
  for (int k = 1; k <= npts; ++k) {
    if (k % 2000 == 0) progress_line(k, npts);
    const float ddx = xp(k) - x0, ddy = yp(k) - y0;
    const float xl = ddx * ca + ddy * sa;
    const float yl = ddy * ca - ddx * sa;
    int i = 0, j = 0;
    float w[4];
    src.place(xl, yl, r, i, j, w);
    index(1, k) = i;
    index(2, k) = j;
    for (int e = 1; e <= 4; ++e) weight(e, k) = w[e - 1];
  }
}

namespace {

template <int NC>
void cart2tel_apply(int nx, int ny, const std::array<const array2<float>*, NC>& f, const array2<int>& iwetw,
                    const array2<int>& index, const array2<float>& weight, int ncalc,
                    std::array<array1<float>*, NC> phi, float defval, int mode) {
  std::array<view2<const float>, NC> fv;
  std::array<view1<float>, NC> pv;
  for (int c = 0; c < NC; ++c) {
    fv[static_cast<std::size_t>(c)] = f[static_cast<std::size_t>(c)]->view();
    pv[static_cast<std::size_t>(c)] = phi[static_cast<std::size_t>(c)]->view();
  }
  const auto wet = iwetw.view();
  const auto ix = index.view();
  const auto wt = weight.view();
  ZEFRIN_OMP(omp parallel for schedule(static))
  for (int m = 1; m <= ncalc; ++m) {
    const int i = ix(1, m), j = ix(2, m);
    if (i >= 1 && j >= 1) {
      // A half-cell entry on the last column or row has no neighbour beyond it, so the indices are
      // held at nx and ny. With nx = 10 and i = 10 the right-hand corners repeat column 10, but
      // their weights are 0 and add nothing.
      const int i1 = std::min(nx, i + 1), j1 = std::min(ny, j + 1);
      const int ci[4] = {i, i1, i1, i};
      const int cj[4] = {j, j, j1, j1};
      std::array<float, NC> v{};
      float s = 0.0f;
      for (int k = 0; k < 4; ++k) {
        if (wet(ci[k], cj[k]) != 1) continue;
        const float w = wt(k + 1, m);
        for (int c = 0; c < NC; ++c) v[static_cast<std::size_t>(c)] += w * fv[static_cast<std::size_t>(c)](ci[k], cj[k]);
        s += w;
      }
      for (int c = 0; c < NC; ++c) pv[static_cast<std::size_t>(c)](m) = s > 1.0e-6f ? v[static_cast<std::size_t>(c)] / s : defval;
    } else if (i < 1 && j < 1 && mode > 0 && i != 0 && j != 0) {
      // Undoes the sign that wave_source::place set on extrapolated entries. A dry source cell
      // gives the default; otherwise the modes act as in tel2cart_point, and mode 2 needs phi to
      // hold the values to blend with.
      const int io = -i, jo = -j;
      const float w = wt(1, m);
      for (int c = 0; c < NC; ++c) {
        float& p = pv[static_cast<std::size_t>(c)](m);
        if (wet(io, jo) != 1) {
          p = defval;
          continue;
        }
        const float fval = fv[static_cast<std::size_t>(c)](io, jo);
        if (mode == 1)
          p = w * fval;
        else if (mode == 2)
          p = (1.0f - w) * p + w * fval;
        else if (mode == 3)
          p = fval;
      }
    }
  }
}

}  // namespace

void interp_scal_cart2tel(int nx, int ny, const array2<float>& f, const array2<int>& iwetw, const array2<int>& index,
                          const array2<float>& weight, int ncalc, int /*ndim*/, array1<float>& phi, float defval,
                          int mode) {
  cart2tel_apply<1>(nx, ny, {&f}, iwetw, index, weight, ncalc, {&phi}, defval, mode);
}

void interp_vec_cart2tel(int nx, int ny, const array2<float>& fx, const array2<float>& fy, const array2<int>& iwetw,
                         const array2<int>& index, const array2<float>& weight, int ncalc, int /*ndim*/,
                         array1<float>& phix, array1<float>& phiy, float defval, int mode) {
  cart2tel_apply<2>(nx, ny, {&fx, &fy}, iwetw, index, weight, ncalc, {&phix, &phiy}, defval, mode);
}

// ---- Grids of cells to points and listed cells ----------------------------------------------------------

namespace {

// One point (xl, yl) in the source's local frame; all_containing tries the triangles of every source
// cell that holds the point instead of only the first.
void tel_place(const cell_source& src, const box_index& coincident, float xl, float yl, float r, bool all_containing,
               int row, array2<int>& index, array2<float>& weight) {
  // Fills one column of the tables and relies on it being zero beforehand, since each branch
  // writes just the entries it uses. The order is coincident centre, rectangle, triangle, nearest
  // active cell. Unlike interp_coef_tel2cart it consults neither open boundaries nor ghost cells
  // when it extrapolates.
  const auto& x = src.x;
  const auto& y = src.y;
  for (int m : coincident.at(xl, yl))
    if (dist_k(x(m), y(m), xl, yl) < 0.001f) {
      index(1, row) = 1;
      index(2, row) = m;
      weight(1, row) = 1.0f;
      return;
    }
  for (int m : src.rect.at(xl, yl)) {
    int cn = 0, ce = 0, cne = 0;
    src.rectangle(m, cn, ce, cne);
    if (x(m) <= xl + 1.0e-15f && y(m) <= yl + 1.0e-15f && xl - 1.0e-15f <= x(ce) && yl - 1.0e-15f <= y(cn)) {
      const float s = (xl - x(m)) / (x(ce) - x(m));
      const float t = (yl - y(m)) / (y(cn) - y(m));
      index(1, row) = 4;
      index(2, row) = m;
      index(3, row) = ce;
      index(4, row) = cne;
      index(5, row) = cn;
      weight(1, row) = (1.0f - s) * (1.0f - t);
      weight(2, row) = s * (1.0f - t);
      weight(3, row) = s * t;
      weight(4, row) = (1.0f - s) * t;
      return;
    }
  }
  for (int m : src.contain.at(xl, yl)) {
    if (!src.holds(m, xl, yl)) continue;
    int p = 0, q = 0;
    std::array<float, 3> w{};
    if (src.fan(m, xl, yl, p, q, w)) {
      index(1, row) = 3;
      index(2, row) = m;
      index(3, row) = p;
      index(4, row) = q;
      for (int k = 1; k <= 3; ++k) weight(k, row) = w[static_cast<std::size_t>(k - 1)];
      return;
    }
    // Without all_containing the search ends at the first cell that holds the point. A point on a
    // shared edge whose first cell offers no triangle then falls through to the nearest cell, even
    // if the neighbour could have interpolated it.
    if (!all_containing) break;
  }
  float d = 0.0f;
  const int m = src.nearest(src.active, xl, yl, d);
  index(1, row) = 0;
  index(2, row) = m;
  weight(1, row) = xtrapfunc(d, r);
}

// Boxes for the fixed 0.001 coincidence test of tel_place, with the half width a touch above that
// distance so that the exact test makes the decision.
box_index coincident_index(const cell_source& src) {
  std::vector<box_index::item> items;
  for (int m = 1; m <= src.ncells; ++m) {
    const double h = 0.001 * 1.001 + margin_k(0.0, std::fabs(src.x(m)) + std::fabs(src.y(m)));
    const double xm = src.x(m), ym = src.y(m);
    items.push_back({m, xm - h, xm + h, ym - h, ym + h});
  }
  box_index b;
  b.build(items);
  return b;
}

// Clears ni index entries and nw weights in each of the first rows columns; both tables must be at
// least that large. Callers do this before their early return, and a count of 0 or less touches
// nothing.
void clear_rows(int rows, int ni, int nw, array2<int>& index, array2<float>& weight) {
  for (int k = 1; k <= rows; ++k) {
    for (int e = 1; e <= ni; ++e) index(e, k) = 0;
    for (int e = 1; e <= nw; ++e) weight(e, k) = 0.0f;
  }
}

}  // namespace

void interp_coef_tel2pts(int ncells, int ncellsD, int /*nmaxfaces*/, float x0, float y0, float angle,
                         const array1<float>& x, const array1<float>& y, const array1<float>& dx,
                         const array1<float>& dy, const array2<int>& cell2cell, const array2<int>& facedir,
                         const array1<int>& ncface, int npts, const array1<float>& xp, const array1<float>& yp,
                         float r, array2<int>& index, array2<float>& weight) {
  clear_rows(npts, 5, 4, index, weight);
  if (npts < 1) return;
  const cell_source src(ncells, ncellsD, x, y, dx, dy, cell2cell, facedir, ncface);
  const box_index coincident = coincident_index(src);
  const float a = angle * deg2rad_f;
  const float ca = std::cos(a), sa = std::sin(a);
  for (int k = 1; k <= npts; ++k) {
    const float ddx = xp(k) - x0, ddy = yp(k) - y0;
    const float xl = ddx * ca + ddy * sa;
    const float yl = ddy * ca - ddx * sa;
    // The false flag limits the triangle search to the first holding cell; interp_coef_tel2tel
    // passes true for the same step.
    tel_place(src, coincident, xl, yl, r, false, k, index, weight);
  }
}

void interp_coef_tel2tel(int ncells, int ncellsD, int /*nmaxfaces*/, float x0, float y0, float angle,
                         const array1<float>& x, const array1<float>& y, const array1<float>& dx,
                         const array1<float>& dy, const array2<int>& cell2cell, const array2<int>& facedir,
                         const array1<int>& ncface, int /*tdim*/, int /*tncells*/, float tx0, float ty0,
                         float tangle, const array1<float>& tx, const array1<float>& ty, float r, int nlist,
                         const array1<int>& list, array2<int>& index, array2<float>& weight) {
  clear_rows(nlist, 5, 4, index, weight);
  if (nlist < 1) return;
  const cell_source src(ncells, ncellsD, x, y, dx, dy, cell2cell, facedir, ncface);
  const box_index coincident = coincident_index(src);
  const float a = angle * deg2rad_f, ta = tangle * deg2rad_f;
  const float ca = std::cos(a), sa = std::sin(a), cta = std::cos(ta), sta = std::sin(ta);
  for (int k = 1; k <= nlist; ++k) {
    // The list selects target cells, and results are stored by position in the list, not by cell
    // id. For a list of 7, 12 the entry for cell 12 is in column 2.
    const int c = list(k);
    const float gx = tx0 + tx(c) * cta - ty(c) * sta;
    const float gy = ty0 + tx(c) * sta + ty(c) * cta;
    const float ddx = gx - x0, ddy = gy - y0;
    const float xl = ddx * ca + ddy * sa;
    const float yl = ddy * ca - ddx * sa;
    tel_place(src, coincident, xl, yl, r, true, k, index, weight);
  }
}

// ---- Triangle meshes to points and listed cells ---------------------------------------------------------

namespace {

// Mesh counterpart of cell_source: elements are found by box and the nodes serve the fallback. The
// coordinates and connectivity are references and must outlive the object.
struct tri_source {
  const array1<float>& xn;
  const array1<float>& yn;
  const array2<int>& conn;
  std::vector<float> area;
  box_index elements;
  point_index nodes;

  tri_source(int ne, int np, const array1<float>& xn_, const array1<float>& yn_, const array2<int>& conn_)
      : xn(xn_), yn(yn_), conn(conn_) {
    std::vector<box_index::item> boxes;
    // One extra slot lets element numbers from 1 index the areas directly. The areas are computed
    // once here and handed to intriangle for each candidate point.
    area.resize(static_cast<std::size_t>(std::max(ne, 0)) + 1);
    for (int e = 1; e <= ne; ++e) {
      std::array<float, 3> xt, yt;
      corners(e, xt, yt);
      area[static_cast<std::size_t>(e)] = geo_lib::triangle_area(xt, yt);
      // A sliver of 1e-4 of the area outside an edge still counts as inside: a share of the size covers it.
      boxes.push_back(box_of(e, xt, yt, 1.0e-2));
    }
    elements.build(boxes);
    std::vector<point_index::item> pts;
    for (int n = 1; n <= np; ++n) pts.push_back({n, xn(n), yn(n)});
    nodes.build(pts);
  }
  void corners(int e, std::array<float, 3>& xt, std::array<float, 3>& yt) const {
    for (int k = 0; k < 3; ++k) {
      xt[static_cast<std::size_t>(k)] = xn(conn(k + 1, e));
      yt[static_cast<std::size_t>(k)] = yn(conn(k + 1, e));
    }
  }
  // Code 3 with nodes and weights, or 0 with the nearest node and its taper weight.
  int place(float px, float py, float r, int ids[3], float w[3]) const {
    // The first candidate that passes intriangle is used, so a point on a shared edge belongs to
    // one element. The ids are taken from conn in the corner order of xt and yt, which keeps them
    // matched with the weights.
    for (int e : elements.at(px, py)) {
      std::array<float, 3> xt, yt;
      corners(e, xt, yt);
      if (geo_lib::intriangle(px, py, xt, yt, area[static_cast<std::size_t>(e)])) {
        interp_coef_tri(px, py, xt, yt, {w, 3});
        for (int k = 0; k < 3; ++k) ids[k] = conn(k + 1, e);
        return 3;
      }
    }
    float d = 0.0f;
    int n = nodes.nearest(px, py, [&](int c) { return dist_k(xn(c), yn(c), px, py); }, d);
    // With no node near enough, the id becomes 0 and the distance 1e20, so the taper gives a
    // weight of 0 for an ordinary radius. The unused ids and weights are zeroed because the
    // callers copy three of each.
    if (n == 0 || !(d < 1.0e20f)) n = 0, d = 1.0e20f;
    ids[0] = n, ids[1] = ids[2] = 0;
    w[0] = xtrapfunc(d, r), w[1] = w[2] = 0.0f;
    return 0;
  }
};

}  // namespace

void interp_coef_tri2pts(int ne, int np, const array1<float>& xn, const array1<float>& yn, const array2<int>& conn,
                         int npts, const array1<float>& xp, const array1<float>& yp, float r, array2<int>& index,
                         array2<float>& weight) {
  // Mesh tables need a code and three node ids, hence 4 index entries and 3 weights for each
  // point.
  clear_rows(npts, 4, 3, index, weight);
  if (npts < 1) return;
  const tri_source src(ne, np, xn, yn, conn);
  for (int k = 1; k <= npts; ++k) {
    int ids[3];
    float w[3];
    index(1, k) = src.place(xp(k), yp(k), r, ids, w);
    for (int e = 0; e < 3; ++e) {
      index(e + 2, k) = ids[e];
      weight(e + 1, k) = w[e];
    }
  }
}

void interp_coef_tri2tel(int ne, int np, const array1<float>& xn, const array1<float>& yn, const array2<int>& conn,
                         int /*tdim*/, float tx0, float ty0, float tangle, const array1<float>& tx,
                         const array1<float>& ty, float r, int nlist, const array1<int>& list, array2<int>& index,
                         array2<float>& weight) {
  // This table is cleared at the larger size of 5 index entries and 4 weights that the cell-grid
  // builders use. The loop below fills 4 and 3 of them, so the last of each stays 0.
  clear_rows(nlist, 5, 4, index, weight);
  if (nlist < 1) return;
  const tri_source src(ne, np, xn, yn, conn);
  const float a = tangle * deg2rad_f;
  const float ca = std::cos(a), sa = std::sin(a);
  for (int k = 1; k <= nlist; ++k) {
    const int c = list(k);
    const float px = tx0 + tx(c) * ca - ty(c) * sa;
    const float py = ty0 + tx(c) * sa + ty(c) * ca;
    int ids[3];
    float w[3];
    // As in interp_coef_tel2tel, column k belongs to the k-th listed cell. The mesh nodes need no
    // rotation, so the target centre is compared with them directly in global coordinates.
    index(1, k) = src.place(px, py, r, ids, w);
    for (int e = 0; e < 3; ++e) {
      index(e + 2, k) = ids[e];
      weight(e + 1, k) = w[e];
    }
  }
}

}  // namespace zefrin::interp_lib
