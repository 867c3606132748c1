// Curvilinear (met) grids to points and to cells: the window search, its index and the appliers.
#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "interpolation/interp_lib_grids.h"
#include "interpolation/interp_lib_grids_common.h"
#include "utilities/diag_lib.h"
#include "utilities/fortran_format.h"
#include "utilities/math_const.h"
#include "utilities/zefrin_omp.h"

namespace zefrin::interp_lib {

using namespace grids_detail;

namespace {

// Triangle area on the raw coordinates, as the cell test defines it.
inline float tri_area_raw(float xa, float ya, float xb, float yb, float xc, float yc) {
  return 0.5f * std::fabs(xa * (yb - yc) + xb * (yc - ya) + xc * (ya - yb));
}

std::string free_int(long v) { return ffmt::i(v, 12); }
std::string free_real(float v) { return ffmt::es(v, 15, 6); }

// The grid cells with their areas, the index of the cells that may hold a point, the nodes for the
// nearest-node fallback, and the search window.
class curv_grid {
 public:
  curv_grid(int ni, int nj, const array2<float>& xg, const array2<float>& yg)
      : ni_(ni), nj_(nj), xg_(xg), yg_(yg), area_("interp_lib.curv_area") {
    area_.allocate(std::max(ni - 1, 1), std::max(nj - 1, 1));
    std::vector<box_index::item> boxes;
    for (int i = 1; i <= ni - 1; ++i)
      for (int j = 1; j <= nj - 1; ++j) {
        area_(i, j) = tri_area_raw(xg(i, j), yg(i, j), xg(i + 1, j), yg(i + 1, j), xg(i + 1, j + 1), yg(i + 1, j + 1)) +
                      tri_area_raw(xg(i, j), yg(i, j), xg(i + 1, j + 1), yg(i + 1, j + 1), xg(i, j + 1), yg(i, j + 1));
        boxes.push_back(reach(i, j));
      }
    cells_.build(boxes);
    std::vector<point_index::item> pts;
    for (int i = 1; i <= ni; ++i)
      for (int j = 1; j <= nj; ++j) pts.push_back({(i - 1) * nj + j, xg(i, j), yg(i, j)});
    nodes_.build(pts);
    whole();
  }

  // Edge areas of the point in cell (i, j) and the cell test S1 + S2 + S3 + S4 against the area.
  void edges(int i, int j, float px, float py, float s[4]) const {
    const float x1 = xg_(i, j), y1 = yg_(i, j), x2 = xg_(i + 1, j), y2 = yg_(i + 1, j);
    const float x3 = xg_(i, j + 1), y3 = yg_(i, j + 1), x4 = xg_(i + 1, j + 1), y4 = yg_(i + 1, j + 1);
    s[0] = tri_area_raw(x1, y1, x2, y2, px, py);
    s[1] = tri_area_raw(x2, y2, x4, y4, px, py);
    s[2] = tri_area_raw(x4, y4, x3, y3, px, py);
    s[3] = tri_area_raw(x3, y3, x1, y1, px, py);
  }
  float area(int i, int j) const { return area_(i, j); }

  // Holding cells of the point in scan order (i outer, j inner), by the caller's test.
  template <class T>
  void holding(float px, float py, T&& holds, std::vector<std::array<int, 2>>& out) const {
    out.clear();
    for (int key : cells_.at(px, py)) {
      const int i = (key - 1) / (nj_ - 1) + 1, j = (key - 1) % (nj_ - 1) + 1;
      if (holds(i, j)) out.push_back({i, j});
    }
  }

  // Nearest node, the first in node order (i outer, j inner) on ties; false when none is nearer than 1e20.
  bool nearest_node(float px, float py, int& i, int& j) const {
    float d = 0.0f;
    const int key = nodes_.nearest(px, py, [&](int k) {
      const int ii = (k - 1) / nj_ + 1, jj = (k - 1) % nj_ + 1;
      const float dx = xg_(ii, jj) - px, dy = yg_(ii, jj) - py;
      return std::sqrt(dx * dx + dy * dy + 1.0e-20f);
    }, d);
    if (key == 0 || !(d < 1.0e20f)) return false;
    i = (key - 1) / nj_ + 1;
    j = (key - 1) % nj_ + 1;
    return true;
  }

  // The search window.
  int ilo = 1, ihi = 1, jlo = 1, jhi = 1;
  void whole() { ilo = 1, ihi = ni_ - 1, jlo = 1, jhi = nj_ - 1; }
  bool is_whole() const { return ilo == 1 && ihi == ni_ - 1 && jlo == 1 && jhi == nj_ - 1; }
  void widen(int steps) {
    ilo = std::max(1, ilo - steps), ihi = std::min(ni_ - 1, ihi + steps);
    jlo = std::max(1, jlo - steps), jhi = std::min(nj_ - 1, jhi + steps);
  }
  void centre(int i, int j) {
    ilo = std::max(1, i - 1), ihi = std::min(ni_ - 1, i + 1);
    jlo = std::max(1, j - 1), jhi = std::min(nj_ - 1, j + 1);
  }
  bool in_window(int i, int j) const { return i >= ilo && i <= ihi && j >= jlo && j <= jhi; }

 private:
  // Every point the cell test can accept lies in this box. With A the area split along the diagonal q1-q4
  // and A' along q2-q3, the edge areas satisfy S >= 2 area(q1, q4, p) - A and S >= 2 area(q2, q3, p) - A'
  // (the triangle inequality on the signed areas), so S < 1.001 A keeps p within (2.001 A + e) / |q1 q4|
  // of the line q1-q4 and within (1.001 A + A' + e) / |q2 q3| of the line q2-q3, e covering the rounding
  // of the 4-byte areas on raw coordinates. The box is that of the parallelogram of the two strips.
  box_index::item reach(int i, int j) const {
    const double x1 = xg_(i, j), y1 = yg_(i, j), x2 = xg_(i + 1, j), y2 = yg_(i + 1, j);
    const double x3 = xg_(i, j + 1), y3 = yg_(i, j + 1), x4 = xg_(i + 1, j + 1), y4 = yg_(i + 1, j + 1);
    const int key = (i - 1) * (nj_ - 1) + j;
    auto tri = [](double xa, double ya, double xb, double yb, double xc, double yc) {
      return 0.5 * std::fabs(xa * (yb - yc) + xb * (yc - ya) + xc * (ya - yb));
    };
    const double a = tri(x1, y1, x2, y2, x4, y4) + tri(x1, y1, x4, y4, x3, y3);
    const double a2 = tri(x1, y1, x2, y2, x3, y3) + tri(x2, y2, x4, y4, x3, y3);
    const double mag = std::max({std::fabs(x1), std::fabs(x2), std::fabs(x3), std::fabs(x4), std::fabs(y1),
                                 std::fabs(y2), std::fabs(y3), std::fabs(y4)});
    const double ext = std::max({std::fabs(x1 - x4), std::fabs(y1 - y4), std::fabs(x2 - x3), std::fabs(y2 - y3)});
    const double e = 1.0e-5 * (mag + ext) * ext + 1.0e-5 * a;
    const double inf = std::numeric_limits<double>::infinity();
    const double l14 = std::hypot(x4 - x1, y4 - y1), l23 = std::hypot(x3 - x2, y3 - y2);
    if (!(l14 > 0.0) || !(l23 > 0.0)) return {key, -inf, inf, -inf, inf};
    const double h1 = (2.001 * a + e) / l14, h2 = (1.001 * a + a2 + e) / l23;
    // Unit normals of the diagonals; corners of the parallelogram n1.p = c1 +- h1, n2.p = c2 +- h2.
    const double n1x = -(y4 - y1) / l14, n1y = (x4 - x1) / l14;
    const double n2x = -(y3 - y2) / l23, n2y = (x3 - x2) / l23;
    const double det = n1x * n2y - n1y * n2x;
    if (std::fabs(det) < 1.0e-3) return {key, -inf, inf, -inf, inf};
    const double c1 = n1x * x1 + n1y * y1, c2 = n2x * x2 + n2y * y2;
    double xlo = inf, xhi = -inf, ylo = inf, yhi = -inf;
    for (double s1 : {-1.0, 1.0})
      for (double s2 : {-1.0, 1.0}) {
        const double r1 = c1 + s1 * h1, r2 = c2 + s2 * h2;
        const double px = (r1 * n2y - n1y * r2) / det;
        const double py = (n1x * r2 - n2x * r1) / det;
        xlo = std::min(xlo, px), xhi = std::max(xhi, px);
        ylo = std::min(ylo, py), yhi = std::max(yhi, py);
      }
    const double m = margin_k(0.0, mag + ext);
    return {key, xlo - m, xhi + m, ylo - m, yhi + m};
  }

  int ni_, nj_;
  const array2<float>& xg_;
  const array2<float>& yg_;
  array2<float> area_;
  box_index cells_;
  point_index nodes_;
};

void curv_weights(const float s[4], float w[4]) {
  const float a = s[0] / (s[0] + s[2]);
  const float b = s[3] / (s[1] + s[3]);
  w[0] = (1.0f - a) * (1.0f - b);
  w[1] = (1.0f - a) * b;
  w[2] = a * (1.0f - b);
  w[3] = a * b;
}

// The window search of one target: the first holding cell of the narrowest window that has one. Each
// widening is announced through `widened` when `announce`; otherwise the widenings are counted, not
// stepped. False when even the whole grid holds no cell (the window is then the whole grid).
template <class W>
bool window_search(curv_grid& g, const std::vector<std::array<int, 2>>& hold, int& io, int& jo, bool announce,
                   W&& widened) {
  if (!announce) {
    if (hold.empty()) {
      g.whole();
      return false;
    }
    int steps = std::numeric_limits<int>::max();
    for (const auto& c : hold)
      steps = std::min(steps, std::max({0, g.ilo - c[0], c[0] - g.ihi, g.jlo - c[1], c[1] - g.jhi}));
    g.widen(steps);
  }
  for (;;) {
    for (const auto& c : hold)
      if (g.in_window(c[0], c[1])) {
        io = c[0], jo = c[1];
        g.centre(io, jo);
        return true;
      }
    if (g.is_whole()) return false;
    g.widen(1);
    widened();
  }
}

}  // namespace

void interp_coef_curv2pts(int ni, int nj, const array2<float>& xg, const array2<float>& yg, int /*ndim*/, int n,
                          const array1<float>& xp, const array1<float>& yp, array2<int>& index,
                          array2<float>& weight) {
  if (n < 1 || ni < 2 || nj < 2) return;
  curv_grid g(ni, nj, xg, yg);
  std::vector<std::array<int, 2>> hold;
  for (int p = 1; p <= n; ++p) {
    const float px = xp(p), py = yp(p);
    float s[4];
    g.holding(px, py, [&](int i, int j) {
      g.edges(i, j, px, py, s);
      return s[0] + s[1] + s[2] + s[3] < 1.001f * g.area(i, j);
    }, hold);
    int i = 0, j = 0;
    if (window_search(g, hold, i, j, false, [] {})) {
      g.edges(i, j, px, py, s);
      float w[4];
      curv_weights(s, w);
      index(1, p) = i;
      index(2, p) = j;
      for (int k = 1; k <= 4; ++k) weight(k, p) = w[k - 1];
      continue;
    }
    diag_lib::diag_print_warning("No wind grid cell found for: ",
                                 "  Cell=" + free_int(p) + ", x=" + free_real(px) + "m, y=" + free_real(py) + "m",
                                 "  Using nearest neighbor");
    // The nearest of all nodes; a node of the last column or row is stored through the cell it closes.
    int inode = 0, jnode = 0;
    for (int k = 1; k <= 4; ++k) weight(k, p) = 0.0f;
    if (g.nearest_node(px, py, inode, jnode)) {
      const int ic = std::min(inode, ni - 1), jc = std::min(jnode, nj - 1);
      index(1, p) = ic;
      index(2, p) = jc;
      weight(1 + (inode > ic ? 1 : 0) + (jnode > jc ? 2 : 0), p) = 1.0f;
    } else {
      weight(1, p) = 1.0f;
    }
  }
}

void interp_coef_curv2tel(int ni, int nj, const array2<float>& xg, const array2<float>& yg, int /*tdim*/, float x0,
                          float y0, float angle, const array1<float>& x, const array1<float>& y, int nlist,
                          const array1<int>& list, array2<int>& index, array2<float>& weight) {
  if (nlist < 1 || ni < 2 || nj < 2) return;
  curv_grid g(ni, nj, xg, yg);
  const float a = angle * deg2rad_f;
  const float ca = std::cos(a), sa = std::sin(a);
  std::vector<std::array<int, 2>> hold;
  for (int k = 1; k <= nlist; ++k) {
    const int c = list(k);
    const float px = x0 + x(c) * ca - y(c) * sa;
    const float py = y0 + x(c) * sa + y(c) * ca;
    float s[4];
    g.holding(px, py, [&](int i, int j) {
      g.edges(i, j, px, py, s);
      const float ar = g.area(i, j);
      return std::fabs(s[0] + s[1] + s[2] + s[3] - ar) < 0.001f * ar;
    }, hold);
    int i = 0, j = 0;
    const bool found = window_search(g, hold, i, j, true, [&] {
      diag_lib::diag_print_message("  Expanding search: " + free_int(g.ilo) + free_int(g.ihi) + free_int(g.jlo) +
                                   free_int(g.jhi));
    });
    if (!found) {
      diag_lib::diag_print_message("  No wind grid cell found for ZEFRIN cell i,x,y = " + free_int(k) +
                                   free_real(px) + free_real(py));
      continue;
    }
    g.edges(i, j, px, py, s);
    float w[4];
    curv_weights(s, w);
    index(1, k) = i;
    index(2, k) = j;
    for (int e = 1; e <= 4; ++e) weight(e, k) = w[e - 1];
  }
}

namespace {

inline bool valid_k(float v, float missing, float lower, float upper) {
  return std::fabs(v - missing) > 0.001f && v > lower && v < upper;
}

template <int NC>
void curv_apply(int n, const array2<int>& index, const array2<float>& weight, float missing, float lower, float upper,
                float defval, const std::array<const array2<float>*, NC>& field, std::array<array1<float>*, NC> out) {
  const auto ix = index.view();
  const auto wt = weight.view();
  std::array<view2<const float>, NC> fv;
  std::array<view1<float>, NC> ov;
  for (int c = 0; c < NC; ++c) {
    fv[static_cast<std::size_t>(c)] = field[static_cast<std::size_t>(c)]->view();
    ov[static_cast<std::size_t>(c)] = out[static_cast<std::size_t>(c)]->view();
  }
  ZEFRIN_OMP(omp parallel for schedule(static))
  for (int p = 1; p <= n; ++p) {
    const int i = ix(1, p), j = ix(2, p);
    if (i * j == 0) {
      for (int c = 0; c < NC; ++c) ov[static_cast<std::size_t>(c)](p) = defval;
      continue;
    }
    // Corners in the order q1, q3, q2, q4.
    const int ci[4] = {i, i, i + 1, i + 1};
    const int cj[4] = {j, j + 1, j, j + 1};
    const int wk[4] = {1, 3, 2, 4};
    std::array<float, NC> e{};
    float s = 0.0f;
    for (int k = 0; k < 4; ++k) {
      bool ok = true;
      for (int c = 0; c < NC; ++c)
        ok = ok && valid_k(fv[static_cast<std::size_t>(c)](ci[k], cj[k]), missing, lower, upper);
      if (!ok) continue;
      const float w = wt(wk[k], p);
      s += w;
      for (int c = 0; c < NC; ++c) e[static_cast<std::size_t>(c)] += w * fv[static_cast<std::size_t>(c)](ci[k], cj[k]);
    }
    for (int c = 0; c < NC; ++c) ov[static_cast<std::size_t>(c)](p) = s > 1.0e-6f ? e[static_cast<std::size_t>(c)] / s : defval;
  }
}

}  // namespace

void interp_scal_curv2tel(int /*ni*/, int /*nj*/, int /*ndim*/, int n, const array2<int>& index,
                          const array2<float>& weight, float missing, float lower, float upper, float defval,
                          const array2<float>& field, array1<float>& result) {
  curv_apply<1>(n, index, weight, missing, lower, upper, defval, {&field}, {&result});
}

void interp_vec_curv2tel(int /*ni*/, int /*nj*/, int /*ndim*/, int n, const array2<int>& index,
                         const array2<float>& weight, float missing, float lower, float upper, float defval,
                         const array2<float>& fx, array1<float>& rx, const array2<float>& fy, array1<float>& ry) {
  curv_apply<2>(n, index, weight, missing, lower, upper, defval, {&fx, &fy}, {&rx, &ry});
}

void interp_curv2pts(int /*ni*/, int /*nj*/, int n, const array2<int>& index, const array2<float>& weight,
                     float missing, float lower, float upper, float defval, const array2<float>& field,
                     array1<float>& result, const array2<float>* field2, array1<float>* result2) {
  if (field2 != nullptr && result2 != nullptr)
    curv_apply<2>(n, index, weight, missing, lower, upper, defval, {&field, field2}, {&result, result2});
  else
    curv_apply<1>(n, index, weight, missing, lower, upper, defval, {&field}, {&result});
}

}  // namespace zefrin::interp_lib
