// Planar geometry of the grid library: areas, point-in-shape tests, vertex ordering, segment
// intersection and the per-side geometry of one polygon cell.
#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <span>
#include <vector>

#include "geospatial/geo_lib.h"

namespace zefrin::geo_lib {

namespace {

// Vertex lists of up to this many vertices live on the stack.
constexpr int stack_vertices = 32;

// A work copy of n values: on the stack for small cells, on the heap only beyond stack_vertices.
template <class T>
class work_list {
 public:
  // A negative count is treated as zero. With 32 values the built-in array is used, with 33 the
  // heap.
  explicit work_list(int n) : n_(std::max(n, 0)) {
    if (n_ > stack_vertices) heap_.resize(static_cast<std::size_t>(n_));
  }
  // Takes 1-based positions and does not check them; k must lie in 1..n.
  T& operator()(int k) { return n_ > stack_vertices ? heap_[static_cast<std::size_t>(k - 1)] : small_[k - 1]; }

 private:
  int n_;
  std::array<T, stack_vertices> small_{};
  std::vector<T> heap_;
};

// Area of the triangle of three points, on coordinates shifted by their own minima.
template <class T>
T tri_area_k(T x1, T y1, T x2, T y2, T x3, T y3) {
  // Area does not change under a shift, but large projected coordinates would use up the digits of
  // a float in the products. With x of 500000, 500003, 500000 and y of 0, 0, 4 the shifted sum is
  // 3 * 4 = 12, and the area 6.
  const T xm = std::min({x1, x2, x3});
  const T ym = std::min({y1, y2, y3});
  x1 -= xm, x2 -= xm, x3 -= xm;
  y1 -= ym, y2 -= ym, y3 -= ym;
  return std::fabs(x1 * (y2 - y3) + x2 * (y3 - y1) + x3 * (y1 - y2)) * T(0.5);
}

// Cross products summed over the sides, with vertices expected in order along the outline, in
// either direction since the sign is dropped. One or two vertices give 0 because the terms vanish
// or cancel.
template <class T>
T poly_area_k(int n, std::span<const T> x, std::span<const T> y) {
  if (n <= 0) return T(0);
  T xm = std::numeric_limits<T>::infinity(), ym = std::numeric_limits<T>::infinity();
  for (int k = 1; k <= n; ++k) {
    xm = std::min(xm, x[k - 1]);
    ym = std::min(ym, y[k - 1]);
  }
  T s = T(0);
  for (int k = 1; k <= n; ++k) {
    // The last vertex is joined back to the first, so callers need not repeat it.
    const int k1 = k == n ? 1 : k + 1;
    s += (x[k - 1] - xm) * (y[k1 - 1] - ym) - (x[k1 - 1] - xm) * (y[k - 1] - ym);
  }
  return std::fabs(s) * T(0.5);
}

// Bearing order around the vertex mean: a selection sort by strict comparison, the first smallest
// remaining key first, as the shared sort does (kept here so nothing is allocated).
template <class T, class L>
void poly_sort_k(int n, L& x, L& y) {
  if (n < 2) return;
  T xm = T(0), ym = T(0);
  for (int k = 1; k <= n; ++k) {
    xm += x(k);
    ym += y(k);
  }
  // The vertex mean, not the area centroid, is the centre of the ordering. The sorted list follows
  // the original outline only if each vertex can be reached from that mean in bearing order, as in
  // a convex cell.
  xm /= static_cast<T>(n);
  ym /= static_cast<T>(n);
  work_list<T> key(n);
  // With x as the first argument the angle is measured clockwise from the +y axis, in -pi to pi.
  // Around a mean of (0, 0), west gives -pi/2, north 0, east pi/2 and south pi, so they are sorted
  // in that order.
  for (int k = 1; k <= n; ++k) key(k) = std::atan2(x(k) - xm, y(k) - ym);
  for (int i = 1; i <= n - 1; ++i) {
    T kmin = std::numeric_limits<T>::infinity();
    int imin = i;
    for (int j = i; j <= n; ++j)
      if (key(j) < kmin) {
        kmin = key(j);
        imin = j;
      }
    if (imin != i) {
      // The key moves with its vertex, so that the remaining keys still belong to the right
      // coordinates.
      std::swap(key(i), key(imin));
      std::swap(x(i), x(imin));
      std::swap(y(i), y(imin));
    }
  }
}

// Sends a ray from the point towards +x and flips the answer at each side it crosses. The vertices
// may come in any order, as they are sorted by bearing first; this happens on copies, so the
// caller's lists stay as they are.
template <class T>
bool inpoly_k(T xp, T yp, int nmax, int n, std::span<const T> x, std::span<const T> y) {
  if (n < 1) return false;
  // Only the first n entries are used; a larger nmax just makes the copies bigger.
  const int ncopy = std::max(nmax, n);
  work_list<T> xs(ncopy), ys(ncopy);
  for (int k = 1; k <= n; ++k) {
    xs(k) = x[k - 1];
    ys(k) = y[k - 1];
  }
  poly_sort_k<T>(n, xs, ys);
  bool inside = false;
  for (int i = 1; i <= n; ++i) {
    const int j = i == n ? 1 : i + 1;
    const T yi = ys(i), yj = ys(j), xi = xs(i), xj = xs(j);
    // A side owns its lower end but not its upper one, so a ray through a vertex between a rising
    // and a further rising side counts once. Horizontal sides never qualify, which also keeps the
    // divisor yj - yi from being zero.
    if ((yi <= yp && yp < yj) || (yj <= yp && yp < yi)) {
      const T xcross = (yp - yi) * (xj - xi) / (yj - yi) + xi;
      // For the unit square and the point (0.5, 0.5) the crossings lie at x = 1 and x = 0; only
      // the first is to the right, so there is one flip and the point is inside. A crossing
      // exactly at the point does not count.
      if (xcross > xp) inside = !inside;
    }
  }
  return inside;
}

// Intersects the two infinite lines first and then compares the point with the extents of both
// segments. The flag is -1 for parallel lines, with the point set to zero, 0 when all the extent
// tests pass and 1 otherwise, when the point on the infinite lines is still returned.
template <class T>
void line_line_intercept_k(T x1, T y1, T x2, T y2, T x3, T y3, T x4, T y4, T& xi, T& yi, int& flag) {
  // The cross product of the two directions: it vanishes for parallel lines and for a segment
  // shrunk to a point, and it is the divisor below.
  const T d = (x1 - x2) * (y3 - y4) - (y1 - y2) * (x3 - x4);
  if (std::fabs(d) < T(1e-10)) {
    xi = T(0);
    yi = T(0);
    flag = -1;
    return;
  }
  const T a = x1 * y2 - y1 * x2;
  const T b = x3 * y4 - y3 * x4;
  xi = ((x3 - x4) * a - (x1 - x2) * b) / d;
  yi = (a * (y3 - y4) - (y1 - y2) * b) / d;
  auto strictly_within = [](T v, T e1, T e2) { return std::min(e1, e2) < v && v < std::max(e1, e2); };
  const bool on_both = strictly_within(xi, x1, x2) && strictly_within(yi, y1, y2) && strictly_within(xi, x3, x4) &&
                       strictly_within(yi, y3, y4);
  flag = on_both ? 0 : 1;
}

// The first loop gathers area, centroid and side midpoints; the second needs the finished centroid
// to build each side's geometry. Side k runs from vertex k to the next, so vertices must follow
// the outline and sides must hold n entries. With n below 1 the sides are left untouched.
template <class T>
void polyvar_k(int nmax, int n, std::span<const T> x, std::span<const T> y, T& area, T& xc, T& yc,
               std::span<poly_side_t<T>> sides) {
  area = T(0);
  xc = T(0);
  yc = T(0);
  if (n < 1) return;
  T xm = std::numeric_limits<T>::infinity(), ym = std::numeric_limits<T>::infinity();
  for (int k = 1; k <= n; ++k) {
    xm = std::min(xm, x[k - 1]);
    ym = std::min(ym, y[k - 1]);
  }
  work_list<T> xmid(n), ymid(n);
  T a = T(0), sx = T(0), sy = T(0);
  for (int k = 1; k <= n; ++k) {
    const int k1 = k == n ? 1 : k + 1;
    const T xk = x[k - 1] - xm, yk = y[k - 1] - ym, xk1 = x[k1 - 1] - xm, yk1 = y[k1 - 1] - ym;
    const T p = xk * yk1 - xk1 * yk;
    a += p;
    sx += ((xk + xk1) / T(2)) * p;
    sy += ((yk + yk1) / T(2)) * p;
    // Midpoints go back to the caller's coordinates, while the sums stay relative to the minima.
    xmid(k) = (xk + xk1) / T(2) + xm;
    ymid(k) = (yk + yk1) / T(2) + ym;
  }
  a /= T(2);
  // The area is still signed here, so that for a clockwise outline its sign cancels that of sx and
  // sy. For the unit square sx is 1.5 and a is 1, giving 1.5 / 1 / 3 = 0.5. The outline must
  // enclose some area, as a is a divisor.
  xc = sx / a / T(3) + xm;
  yc = sy / a / T(3) + ym;
  area = std::fabs(a);

  for (int k = 1; k <= n; ++k) {
    const int k1 = k == n ? 1 : k + 1;
    poly_side_t<T>& s = sides[static_cast<std::size_t>(k - 1)];
    const T dx = x[k1 - 1] - x[k - 1];
    const T dy = y[k1 - 1] - y[k - 1];
    s.ds = std::sqrt(dx * dx + dy * dy);
    s.rx = xmid(k) - xc;
    s.ry = ymid(k) - yc;
    // The side's direction turned by a right angle and scaled to length 1, which needs two
    // distinct end points.
    s.fnx = -dy / s.ds;
    s.fny = dx / s.ds;
    if (s.rx * s.fnx + s.ry * s.fny < T(1e-7)) {  // point the normal away from the centroid
      s.fnx = -s.fnx;
      s.fny = -s.fny;
    }
    // Splits the vector from centroid to midpoint into a part along the normal (rnx, rny) and a
    // rest along the side (rpx, rpy). For the unit square's side at x = 1 the vector is (0.5, 0),
    // the normal (1, 0), so dn is 0.5 and the rest is zero.
    const T dn = s.rx * s.fnx + s.ry * s.fny;
    s.rnx = s.fnx * dn;
    s.rny = s.fny * dn;
    s.rpx = s.rx - s.rnx;
    s.rpy = s.ry - s.rny;
    s.dsx = s.ds * s.fnx;
    s.dsy = s.ds * s.fny;

    // Skewed cells: the midpoint moved back along the normal onto the centroid's line may leave the
    // cell; the split point is then where the segment towards it crosses another side.
    const T qx = xc + s.rpx, qy = yc + s.rpy;
    if (inpoly_k<T>(qx, qy, nmax, n, x, y)) continue;
    for (int j = 1; j <= n; ++j) {
      // The probing segment starts on side k itself, so that side is left out.
      if (j == k) continue;
      const int j1 = j == n ? 1 : j + 1;
      T xi = T(0), yi = T(0);
      int flag = 0;
      line_line_intercept_k<T>(xmid(k), ymid(k), qx, qy, x[j1 - 1], y[j1 - 1], x[j - 1], y[j - 1], xi, yi, flag);
      if (flag == 0) {
        // Both parts are replaced together so that they still add up to the vector from centroid
        // to midpoint. The first side with flag 0 decides; if there is none, the split along the
        // normal stays.
        s.rpx = xi - xc;
        s.rpy = yi - yc;
        s.rnx = xmid(k) - xi;
        s.rny = ymid(k) - yi;
        break;
      }
    }
  }
}

}  // namespace

float triangle_area(std::span<const float> x, std::span<const float> y) {
  return tri_area_k(x[0], y[0], x[1], y[1], x[2], y[2]);
}

// Half the cross product of the two diagonals, written out by vertex, so the four corners must
// follow the outline.
float quad_area(std::span<const float> x, std::span<const float> y) {
  const float xm = std::min({x[0], x[1], x[2], x[3]});
  const float ym = std::min({y[0], y[1], y[2], y[3]});
  const float x1 = x[0] - xm, x2 = x[1] - xm, x3 = x[2] - xm, x4 = x[3] - xm;
  const float y1 = y[0] - ym, y2 = y[1] - ym, y3 = y[2] - ym, y4 = y[3] - ym;
  return std::fabs(x1 * (y2 - y4) + x2 * (y3 - y1) + x3 * (y4 - y2) + x4 * (y1 - y3)) * 0.5f;
}

float poly_area(int /*nmax*/, int n, std::span<const float> x, std::span<const float> y) {
  return poly_area_k<float>(n, x, y);
}

// Joins the point to each pair of corners and adds the three areas: inside, they sum to the
// triangle's own area, outside to more. A negative area asks for it to be computed here.
bool intriangle(float xp, float yp, std::span<const float> x, std::span<const float> y, float area) {
  const float a = area >= 0.0f ? area : triangle_area(x, y);
  // A triangle without area contains no point, and the division below is avoided.
  if (a <= 1.0e-15f) return false;
  const float s = tri_area_k(xp, yp, x[1], y[1], x[2], y[2]) + tri_area_k(xp, yp, x[0], y[0], x[2], y[2]) +
                  tri_area_k(xp, yp, x[0], y[0], x[1], y[1]);
  // The relative tolerance lets in points slightly outside: for an area of 6 a sum up to about
  // 6.0006 still passes.
  return std::fabs(s - a) / a <= 1.0e-4f;
}

bool inquad(float xp, float yp, std::span<const float> x, std::span<const float> y, float area) {
  float s = 0.0f;
  for (int k = 1; k <= 4; ++k) {
    const int k1 = k == 4 ? 1 : k + 1;
    s += tri_area_k(xp, yp, x[k - 1], y[k - 1], x[k1 - 1], y[k1 - 1]);
  }
  const float b = area >= 0.0f ? area : quad_area(x, y);
  // Comparing with a product instead of dividing makes a quad of zero area answer false.
  return std::fabs(s - b) < 0.001f * b;
}

bool inpolyold(float xp, float yp, int /*nmax*/, int n, std::span<const float> x, std::span<const float> y,
               float area) {
  const float a = area >= 0.0f ? area : poly_area_k<float>(n, x, y);
  float s = 0.0f;
  for (int k = 1; k <= n; ++k) {
    const int k1 = k == n ? 1 : k + 1;
    s += tri_area_k(xp, yp, x[k - 1], y[k - 1], x[k1 - 1], y[k1 - 1]);
    // Each term is non-negative, so once the sum is 0.5 percent too large it cannot come back
    // within the final 0.1 percent.
    if ((s - a) / a > 0.005f) return false;
  }
  return std::fabs((s - a) / a) < 0.001f;
}

bool inpoly(float xp, float yp, int nmax, int n, std::span<const float> x, std::span<const float> y) {
  return inpoly_k<float>(xp, yp, nmax, n, x, y);
}

bool inpoly(double xp, double yp, int nmax, int n, std::span<const double> x, std::span<const double> y) {
  return inpoly_k<double>(xp, yp, nmax, n, x, y);
}

// Reorders the caller's arrays in place, through a small wrapper that gives the spans the 1-based
// access poly_sort_k uses.
void poly_sort(int /*nmax*/, int n, std::span<float> x, std::span<float> y) {
  struct one_based {
    std::span<float> v;
    float& operator()(int k) { return v[static_cast<std::size_t>(k - 1)]; }
  } xs{x}, ys{y};
  poly_sort_k<float>(n, xs, ys);
}

void line_line_intercept(float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4, float& xi,
                         float& yi, int& flag) {
  line_line_intercept_k<float>(x1, y1, x2, y2, x3, y3, x4, y4, xi, yi, flag);
}

void line_line_intercept(double x1, double y1, double x2, double y2, double x3, double y3, double x4, double y4,
                         double& xi, double& yi, int& flag) {
  line_line_intercept_k<double>(x1, y1, x2, y2, x3, y3, x4, y4, xi, yi, flag);
}

void polyvar(int nmax, int n, std::span<const float> x, std::span<const float> y, float& area, float& xc, float& yc,
             std::span<poly_side> sides) {
  polyvar_k<float>(nmax, n, x, y, area, xc, yc, sides);
}

void polyvar(int nmax, int n, std::span<const double> x, std::span<const double> y, double& area, double& xc,
             double& yc, std::span<poly_side_t<double>> sides) {
  polyvar_k<double>(nmax, n, x, y, area, xc, yc, sides);
}

}  // namespace zefrin::geo_lib
