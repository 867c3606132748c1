// Fixture of the explicit solver's telescoping-grid tests: a telescoping grid written from rectangles (the
// neighbours found from the geometry, two per side where a side borders two finer cells, in the file's
// clockwise column order), set up through the common and the explicit set-up, and advanced step by step
// as the telescoping time loop does.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "explicit/exp_global_def.h"
#include "explicit/exp_tel.h"
#include "explicit/telescoping/exp_tel_def.h"
#include "explicit/explicit.h"
#include "flow/flow_def.h"
#include "geospatial/geo_def.h"
#include "main/zefrin_def.h"
#include "stacking/zefrin_flow_exp.h"
#include "test_exp_fixture.h"

namespace zefrin {

// A cell of a test grid: lower-left corner, size and depth (m below the zero level; -999 inactive).
struct test_tel_rect {
  double x0, y0, dx, dy, depth;
};

// The telescoping file's records of the rectangles, in their order.
inline std::vector<test_tel_cell> test_tel_records(const std::vector<test_tel_rect>& r) {
  auto at = [&r](double px, double py) {
    for (std::size_t n = 0; n < r.size(); ++n)
      if (px > r[n].x0 && px < r[n].x0 + r[n].dx && py > r[n].y0 && py < r[n].y0 + r[n].dy)
        return static_cast<int>(n + 1);
    return 0;
  };
  std::vector<test_tel_cell> cells;
  const double eps = 1e-3;
  for (const test_tel_rect& c : r) {
    const double x = c.x0 + 0.5 * c.dx, y = c.y0 + 0.5 * c.dy, qx = 0.25 * c.dx, qy = 0.25 * c.dy;
    auto side = [&](double ax, double ay, double bx, double by, int* out) {
      const int a = at(ax, ay), b = at(bx, by);
      out[0] = a;
      out[1] = a == b ? 0 : b;
    };
    test_tel_cell t{static_cast<float>(x), static_cast<float>(y), static_cast<float>(c.dx), static_cast<float>(c.dy),
                    {}, static_cast<float>(c.depth)};
    side(x - qx, c.y0 + c.dy + eps, x + qx, c.y0 + c.dy + eps, &t.nb[0]);  // north: west half, east half
    side(c.x0 + c.dx + eps, y + qy, c.x0 + c.dx + eps, y - qy, &t.nb[2]);  // east: north half, south half
    side(x + qx, c.y0 - eps, x - qx, c.y0 - eps, &t.nb[4]);                // south: east half, west half
    side(c.x0 - eps, y - qy, c.x0 - eps, y + qy, &t.nb[6]);                // west: south half, north half
    cells.push_back(t);
  }
  return cells;
}

// ni x nj coarse cells of d metres, those where refined(i, j) holds (1-based) split into four cells of
// d/2; the coarse cells first in rows from the south, then the fine ones in rows. depth(x, y) at the
// cell centre.
inline std::vector<test_tel_rect> test_tel_refined(int ni, int nj, double d, const std::function<bool(int, int)>& refined,
                                                   const std::function<double(double, double)>& depth) {
  std::vector<test_tel_rect> r;
  for (int j = 1; j <= nj; ++j)
    for (int i = 1; i <= ni; ++i) {
      if (refined(i, j)) continue;
      const double x0 = (i - 1) * d, y0 = (j - 1) * d;
      r.push_back({x0, y0, d, d, depth(x0 + 0.5 * d, y0 + 0.5 * d)});
    }
  const double h = 0.5 * d;
  for (int fj = 0; fj < 2 * nj; ++fj)
    for (int fi = 0; fi < 2 * ni; ++fi) {
      if (!refined(fi / 2 + 1, fj / 2 + 1)) continue;
      const double x0 = fi * h, y0 = fj * h;
      r.push_back({x0, y0, h, h, depth(x0 + 0.5 * h, y0 + 0.5 * h)});
    }
  return r;
}

class test_exp_tel : public test_exp {
 protected:
  // Writes case.tel from the rectangles; the control file names it.
  void test_tel(const std::vector<test_tel_rect>& rects) {
    const std::vector<test_tel_cell> cells = test_tel_records(rects);
    std::string s = "test telescoping grid\n0.0 0.0 0.0 " + std::to_string(cells.size()) + "\n";
    int n = 0;
    for (const test_tel_cell& c : cells) {
      s += std::to_string(++n) + " " + test_grid_real(c.x) + " " + test_grid_real(c.y) + " " + test_grid_real(c.dx) +
           " " + test_grid_real(c.dy);
      for (int nb : c.nb) s += " " + std::to_string(nb);
      s += " " + test_grid_real(c.depth) + "\n";
    }
    test_write(dir_ / "case.tel", s);
  }

  // The control file with the given cards (the explicit scheme chosen), then the common and the explicit
  // set-up of the telescoping driver; console output swallowed.
  void test_setup_tel(const std::string& cards) {
    test_write(dir_ / "case.zfcards", "GRID_FILE \"case.tel\"\nSOLUTION_SCHEME EXPLICIT\n" + cards + "END_PARAMETERS\n");
    steering_default();
    get_com_arg({(dir_ / "case.zfcards").string()});
    testing::internal::CaptureStdout();
    try {
      prestart();
      exp_setup_t();
    } catch (...) {
      test_console_ = testing::internal::GetCapturedStdout();
      throw;
    }
    test_console_ = testing::internal::GetCapturedStdout();
  }

  // A start level as test_start_level does, with the ghost cells by pairs and the face discharges 0.
  static void test_start_level_tel(const std::function<double(double, double)>& level) {
    exp_global_def_t& e = exp_global_def;
    exp_tel_def_t& t = exp_tel_def;
    flow_def_t& f = flow_def;
    const geo_def_t& g = geo_def;
    for (int i = 1; i <= g.ncells; ++i) {
      const float l = static_cast<float>(level(static_cast<double>(g.x(i)), static_cast<double>(g.y(i))));
      f.eta(i) = std::max(l, g.zb(i) + 0.9f * e.drydep);
    }
    for (int k = 1; k <= t.nghostpair; ++k) f.eta(t.ghostpair(2, k)) = f.eta(t.ghostpair(1, k));
    for (int i = 1; i <= g.ncellsD; ++i) e.etanew(i) = f.eta(i);
    for (array1<float>* a : {&t.fxq, &t.fxqnew, &t.fyq, &t.fyqnew}) a->fill(0.0f);
  }

  static void test_steps_tel(int n, const std::function<void(int)>& each = {}) {
    for (int s = 1; s <= n; ++s) {
      testing::internal::CaptureStdout();
      try {
        exp_timing();
        exp_step_t();
      } catch (...) {
        testing::internal::GetCapturedStdout();
        throw;
      }
      testing::internal::GetCapturedStdout();
      if (each) each(s);
    }
  }

  // Water volume sum (eta - zb) dx dy over the active cells, m^3.
  static double test_volume_tel() {
    double v = 0.0;
    for (int i = 1; i <= geo_def.ncells; ++i)
      v += (static_cast<double>(flow_def.eta(i)) - static_cast<double>(geo_def.zb(i))) *
           static_cast<double>(exp_tel_def.dx(i)) * static_cast<double>(exp_tel_def.dy(i));
    return v;
  }

  std::string test_console_;
};

}  // namespace zefrin
