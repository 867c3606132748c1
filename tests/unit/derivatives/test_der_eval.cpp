// Gradient evaluation: exactness on linear fields, the values each scheme's formula gives for a quadratic
// on a stretched grid (computed here independently, in double), the reconstruction correction, and
// thread-count independence.
#include <cstring>
#include <string>
#include <vector>

#include "test_der_fixture.h"
#include "test_threads.h"
#include "test_fixture.h"

namespace zefrin {
namespace {

using test_der_eval = test_der;

// An operator of the given scheme over every active cell, built directly (the set-up would lower CBGGCR
// to CBGG on a grid without joint cells).
void test_build(gradop_type& gop, int scheme) {
  const geo_def_t& g = geo_def;
  gop.id = 0;
  gop.ischeme = scheme;
  gop.ncell = g.ncellsD;
  gop.nstenmax = g.npolycells > 0 ? g.nmaxfaces + g.nmaxextcells + 1 : g.nmaxfaces + 1;
  der_lib::der_grad_alloc(gop);
  array1<int> list("list");
  list.allocate(g.ncells);
  for (int i = 1; i <= g.ncells; ++i) list(i) = i;
  switch (scheme) {
    case 1: der_lib::der_grad_cbgg(gop, g.ncellsD, g.ncells, list); break;
    case 2:
      der_lib::der_grad_cbgg(gop, g.ncellsD, g.ncells, list);
      der_lib::der_grad_cbggcr(gop, g.ncellsD, g.ncells, list);
      break;
    case 6: der_lib::der_grad_cbwlsfs(gop, g.ncellsD, g.ncells, list); break;
    case 8: der_lib::der_grad_cbfd(gop, g.ncellsD, g.ncells, list); break;
    default: break;
  }
}

struct test_scheme {
  const char* name;
  int code, power;
};
const test_scheme test_schemes[] = {{"CBGG", 1, 1},    {"CBGGCR", 2, 1},  {"CBWLSFS p0", 6, 0},
                                    {"CBWLSFS p1", 6, 1}, {"CBWLSFS p2", 6, 2}, {"CBFD", 8, 1}};

TEST_F(test_der_eval, linear_field_exact_on_cartesian_grids_for_every_scheme) {
  const std::vector<std::vector<float>> widths[] = {{{10, 10, 10, 10, 10}, {10, 10, 10, 10}},
                                                   {{3, 5, 8, 13, 21}, {2, 4, 7, 11}}};
  for (const auto& w : widths) {
    for (const test_scheme& s : test_schemes) {
      SCOPED_TRACE(std::string(s.name) + (w[0][0] == 10 ? " uniform" : " stretched"));
      reset_all_blocks();
      geo_default();
      test_cart(w[0], w[1]);
      der_def.invdistpow = s.power;
      gradop_type gop;
      test_build(gop, s.code);
      array1<float> phi, gx, gy;
      test_fill(phi, [](double x, double y) { return 2.0 + 3.0 * x - 5.0 * y; });
      test_zero(gx);
      test_zero(gy);
      for (int g = geo_def.ncells + 1; g <= geo_def.ncellsD; ++g) gx(g) = gy(g) = 99.0f;
      der_lib::der_grad_eval(gop, 0, phi, gx, gy);
      for (int i = 1; i <= geo_def.ncells; ++i) {
        EXPECT_TRUE(test_close(gx(i), 3.0, 1e-4)) << "cell " << i;
        EXPECT_TRUE(test_close(gy(i), -5.0, 1e-4)) << "cell " << i;
      }
      // Ghost entries are exactly what they were.
      for (int g = geo_def.ncells + 1; g <= geo_def.ncellsD; ++g) {
        EXPECT_EQ(gx(g), 99.0f);
        EXPECT_EQ(gy(g), 99.0f);
      }
    }
  }
}

// phi = x^2 + y^2/2 on a stretched grid: what each scheme's formula gives, from the column and row edges.
TEST_F(test_der_eval, quadratic_on_a_stretched_grid_gives_each_schemes_formula) {
  const std::vector<float> wx{3, 5, 8, 13, 21}, wy{2, 4, 7, 11};
  auto centres = [](const std::vector<float>& w) {
    std::vector<double> c;
    double e = 0.0;
    for (float v : w) {
      c.push_back(e + v / 2.0);
      e += v;
    }
    return c;
  };
  const std::vector<double> cx = centres(wx), cy = centres(wy);
  // Along one axis: the centre, the size and the neighbour centres and sizes (a ghost cell lies one cell
  // size beyond and has the cell's size).
  struct line {
    double c, h, cb, hb, cf, hf;
  };
  auto line_of = [](const std::vector<double>& c, const std::vector<float>& w, int k) {
    const auto n = static_cast<int>(c.size());
    const auto at = [&](int m) { return static_cast<std::size_t>(m - 1); };
    line l{c[at(k)], w[at(k)], 0, 0, 0, 0};
    if (k > 1) l.cb = c[at(k - 1)], l.hb = w[at(k - 1)];
    else l.cb = l.c - l.h, l.hb = l.h;
    if (k < n) l.cf = c[at(k + 1)], l.hf = w[at(k + 1)];
    else l.cf = l.c + l.h, l.hf = l.h;
    return l;
  };
  // Derivative of f along one axis by each formula.
  auto green_gauss = [](const line& l, double (*f)(double)) {
    const double wf = l.h / (l.h + l.hf), wb = l.h / (l.h + l.hb);
    const double ff = f(l.c) + wf * (f(l.cf) - f(l.c)), fb = f(l.c) + wb * (f(l.cb) - f(l.c));
    return (ff - fb) / l.h;
  };
  auto least_squares = [](const line& l, double (*f)(double), int p) {
    // Neighbours across the other axis have no offset along this one and add nothing.
    double num = 0.0, den = 0.0;
    for (double cn : {l.cf, l.cb}) {
      const double d = cn - l.c, w = std::pow(std::fabs(d), -p);
      num += w * w * d * (f(cn) - f(l.c));
      den += w * w * d * d;
    }
    return num / den;
  };
  auto fx = [](double x) { return x * x; };
  auto fy = [](double y) { return 0.5 * y * y; };

  for (const test_scheme& s : test_schemes) {
    SCOPED_TRACE(s.name);
    reset_all_blocks();
    geo_default();
    test_cart(wx, wy);
    der_def.invdistpow = s.power;
    gradop_type gop;
    test_build(gop, s.code);
    array1<float> phi, gx, gy;
    test_fill(phi, [](double x, double y) { return x * x + 0.5 * y * y; });
    test_zero(gx);
    test_zero(gy);
    der_lib::der_grad_eval(gop, 0, phi, gx, gy);
    for (int i = 1; i <= geo_def.ncells; ++i) {
      const line lx = line_of(cx, wx, geo_def.icell(i)), ly = line_of(cy, wy, geo_def.jcell(i));
      double ex = 0.0, ey = 0.0;
      if (s.code == 1 || s.code == 2) {
        ex = green_gauss(lx, fx);
        ey = green_gauss(ly, fy);
      } else if (s.code == 6) {
        ex = least_squares(lx, fx, s.power);
        ey = least_squares(ly, fy, s.power);
      } else {
        ex = 2.0 * lx.c;  // the three-point difference is exact for a quadratic
        ey = ly.c;
      }
      EXPECT_TRUE(test_close(gx(i), ex, 1e-3, 1e-5)) << "cell " << i;
      EXPECT_TRUE(test_close(gy(i), ey, 1e-3, 1e-5)) << "cell " << i;
    }
  }
}

TEST_F(test_der_eval, least_squares_exact_on_telescoping_and_mesh_grids) {
  for (const char* grid : {"tel", "tel inactive", "mesh"}) {
    for (int p : {0, 1, 2}) {
      SCOPED_TRACE(std::string(grid) + " p" + std::to_string(p));
      test_reset_keeping_log();
      geo_default();
      der_default();
      const std::string gname = grid;
      if (gname == "mesh")
        test_mesh_grid();
      else
        test_tel_grid(gname == "tel inactive");
      der_def.idergrad = 6;
      der_def.invdistpow = p;
      test_take_log();
      der_init();
      EXPECT_EQ(test_take_log().find("WARNING"), std::string::npos);
      array1<float> phi, gx, gy;
      test_fill(phi, [](double x, double y) { return 2.0 + 3.0 * x - 5.0 * y; });
      test_zero(gx);
      test_zero(gy);
      for (const gradop_type* gop : {&der_def.gopall, &der_def.gopwet}) {
        der_lib::der_grad_eval(*gop, 0, phi, gx, gy);
        for (int i = 1; i <= geo_def.ncells; ++i) {
          EXPECT_TRUE(test_close(gx(i), 3.0, 5e-4)) << "cell " << i;
          EXPECT_TRUE(test_close(gy(i), -5.0, 5e-4)) << "cell " << i;
        }
      }
      // A dry cell leaves every other cell's fit exact, and no wet stencil names it.
      const int dry = gname == "mesh" ? 7 : 20;
      flow_def.iwet(dry) = 0;
      der_update();
      EXPECT_GT(der_def.nwetchg, 3);
      der_lib::der_grad_eval(der_def.gopwet, 0, phi, gx, gy);
      for (int i = 1; i <= geo_def.ncells; ++i) {
        if (i == dry) {
          EXPECT_EQ(gx(i), 0.0f);
          continue;
        }
        EXPECT_TRUE(test_close(gx(i), 3.0, 5e-4)) << "cell " << i;
        EXPECT_TRUE(test_close(gy(i), -5.0, 5e-4)) << "cell " << i;
        for (int j = 1; j <= der_def.gopwet.nsx(i); ++j) EXPECT_NE(der_def.gopwet.isx(j, i), dry);
        for (int j = 1; j <= der_def.gopwet.nsy(i); ++j) EXPECT_NE(der_def.gopwet.isy(j, i), dry);
      }
      EXPECT_EQ(test_take_log().find("WARNING"), std::string::npos);
    }
  }
}

TEST_F(test_der_eval, reconstruction_correction_iterates_one_pass_per_call) {
  test_tel_grid();
  der_init();
  const gradop_type& cr = der_def.gopall;
  ASSERT_EQ(cr.ischeme, 2);
  gradop_type gg;
  test_build(gg, 1);
  array1<float> phi, gx1, gy1, gx2, gy2, px, py;
  test_fill(phi, [](double x, double y) { return 0.01 * x * x + 0.02 * y * y + 0.5 * x; });
  test_zero(gx1);
  test_zero(gy1);
  test_zero(px);
  test_zero(py);
  // From zeros: the plain Green-Gauss gradient.
  der_lib::der_grad_eval(cr, 0, phi, gx1, gy1);
  der_lib::der_grad_eval(gg, 0, phi, px, py);
  for (int i = 1; i <= geo_def.ncells; ++i) {
    EXPECT_EQ(gx1(i), px(i)) << i;
    EXPECT_EQ(gy1(i), py(i)) << i;
  }
  // Again from that result: the joint cells change, the others do not.
  gx2 = gx1;
  gy2 = gy1;
  der_lib::der_grad_eval(cr, 0, phi, gx2, gy2);
  std::vector<bool> joint(static_cast<std::size_t>(geo_def.ncellsD) + 1, false);
  for (int l = 1; l <= geo_def.njointcells; ++l) joint[static_cast<std::size_t>(geo_def.ijoint(l))] = true;
  int coarse = 0, a = 0, b = 0;
  for (int i = 1; i <= geo_def.ncells; ++i) {
    if (!joint[static_cast<std::size_t>(i)]) {
      EXPECT_EQ(gx2(i), gx1(i)) << i;
      EXPECT_EQ(gy2(i), gy1(i)) << i;
    }
    if (geo_def.x(i) == 30.0f && geo_def.y(i) == 10.0f) coarse = i;
    if (geo_def.x(i) == 45.0f && geo_def.y(i) == 15.0f) a = i;
    if (geo_def.x(i) == 45.0f && geo_def.y(i) == 5.0f) b = i;
  }
  // The coarse cell at (30, 10) owns its faces to the 10 m cells at (45, 15) and (45, 5):
  // dx += (2/3)(10)(-5)/400 gy(45, 15) + (2/3)(10)(5)/400 gy(45, 5).
  const double want = gx1(coarse) + (-gy1(a) + gy1(b)) / 12.0;
  EXPECT_TRUE(test_close(gx2(coarse), want, 1e-6, 1e-5));
  EXPECT_EQ(gy2(coarse), gy1(coarse));

  // The reconstruction variant recomputes the joint cells only, unlimited, whatever the limiter code.
  der_def.islopelim = 1;
  der_lib::der_lim_alloc();
  array1<float> rx, ry;
  test_zero(rx);
  test_zero(ry);
  rx.fill(7.0f);
  ry.fill(7.0f);
  for (int l = 1; l <= geo_def.njointcells; ++l) {
    rx(geo_def.ijoint(l)) = gx1(geo_def.ijoint(l));
    ry(geo_def.ijoint(l)) = gy1(geo_def.ijoint(l));
  }
  der_lib::der_grad_eval_recon(cr, 1, phi, rx, ry);
  for (int i = 1; i <= geo_def.ncellsD; ++i) {
    if (i <= geo_def.ncells && joint[static_cast<std::size_t>(i)]) {
      EXPECT_EQ(rx(i), gx2(i)) << i;
      EXPECT_EQ(ry(i), gy2(i)) << i;
    } else {
      EXPECT_EQ(rx(i), 7.0f) << i;
      EXPECT_EQ(ry(i), 7.0f) << i;
    }
  }
}

TEST_F(test_der_eval, vector_evaluation_equals_two_scalar_evaluations) {
  test_tel_grid();
  der_def.islopelim = 1;
  der_init();
  array1<float> u, v;
  test_fill(u, [](double x, double y) { return std::sin(0.1 * x) * std::cos(0.07 * y); });
  test_fill(v, [](double x, double y) { return 0.001 * x * x - 0.02 * x * y; });
  for (int code = -1; code <= 9; ++code) {
    SCOPED_TRACE(code);
    array1<float> dux, duy, dvx, dvy, sux, suy, svx, svy;
    for (array1<float>* a : {&dux, &duy, &dvx, &dvy, &sux, &suy, &svx, &svy}) test_zero(*a);
    // Two passes, so the correction of the joint cells takes part.
    for (int pass = 0; pass < 2; ++pass) {
      der_lib::der_gradvec_eval(der_def.gopwet, code, u, v, dux, duy, dvx, dvy);
      der_lib::der_grad_eval(der_def.gopwet, code, u, sux, suy);
      der_lib::der_grad_eval(der_def.gopwet, code, v, svx, svy);
    }
    std::vector<bool> joint(static_cast<std::size_t>(geo_def.ncellsD) + 1, false);
    for (int l = 1; l <= geo_def.njointcells; ++l) joint[static_cast<std::size_t>(geo_def.ijoint(l))] = true;
    for (int i = 1; i <= geo_def.ncells; ++i) {
      // The face-difference limiters test the joint cells of a scalar field on a threshold instead.
      if ((code == 7 || code == 8) && joint[static_cast<std::size_t>(i)]) continue;
      EXPECT_EQ(dux(i), sux(i)) << i;
      EXPECT_EQ(duy(i), suy(i)) << i;
      EXPECT_EQ(dvx(i), svx(i)) << i;
      EXPECT_EQ(dvy(i), svy(i)) << i;
    }
    array1<float> rux, ruy, rvx, rvy;
    rux = dux;
    ruy = duy;
    rvx = dvx;
    rvy = dvy;
    der_lib::der_gradvec_eval(der_def.gopwet, code, u, v, dux, duy, dvx, dvy);
    der_lib::der_gradvec_eval_recon(der_def.gopwet, code, u, v, rux, ruy, rvx, rvy);
    for (int i = 1; i <= geo_def.ncells; ++i) {
      EXPECT_EQ(rux(i), dux(i));
      EXPECT_EQ(rvy(i), dvy(i));
    }
  }
}

TEST_F(test_der_eval, same_bits_with_one_and_four_threads) {
  struct run {
    const char* grid;
    int scheme, limiter;
  };
  const run runs[] = {{"cart", 1, 2}, {"cart", 8, 5}, {"tel", 2, 1}, {"tel", 6, 6}, {"tel", 2, 8}, {"mesh", 2, 6},
                      {"mesh", 6, 7}};
  for (const run& r : runs) {
    SCOPED_TRACE(std::string(r.grid) + " scheme " + std::to_string(r.scheme) + " limiter " + std::to_string(r.limiter));
    reset_all_blocks();
    geo_default();
    der_default();
    const std::string grid = r.grid;
    if (grid == "cart") {
      std::vector<float> wx, wy;
      for (int i = 0; i < 40; ++i) wx.push_back(5.0f + static_cast<float>((i * 7) % 11));
      for (int j = 0; j < 30; ++j) wy.push_back(4.0f + static_cast<float>((j * 5) % 9));
      test_cart(wx, wy);
    } else if (grid == "tel") {
      test_tel_grid(true);
    } else {
      test_mesh_grid();
    }
    der_def.idergrad = r.scheme;
    der_def.islopelim = r.limiter;
    der_init();
    array1<float> phi, v;
    test_fill(phi, [](double x, double y) { return std::sin(0.13 * x) + std::cos(0.09 * y) * x * 0.01; });
    test_fill(v, [](double x, double y) { return std::tanh(0.05 * (x - y)); });
    std::vector<float> result[2];
    for (int t = 0; t < 2; ++t) {
      test_force_threads(t == 0 ? 1 : 4);
      array1<float> gx, gy, dux, duy, dvx, dvy, cxx, cyy;
      for (array1<float>* a : {&gx, &gy, &dux, &duy, &dvx, &dvy, &cxx, &cyy}) test_zero(*a);
      for (int pass = 0; pass < 2; ++pass) {
        der_lib::der_grad_eval(der_def.gopwet, der_def.islopelim, phi, gx, gy);
        der_lib::der_gradvec_eval(der_def.gopall, der_def.islopelim, phi, v, dux, duy, dvx, dvy);
      }
      der_lib::curvxy(der_def.gopwet, dux, duy, cxx, cyy);
      for (array1<float>* a : {&gx, &gy, &dux, &duy, &dvx, &dvy, &cxx, &cyy})
        result[t].insert(result[t].end(), a->begin(), a->end());
    }
    ASSERT_EQ(result[0].size(), result[1].size());
    EXPECT_EQ(std::memcmp(result[0].data(), result[1].data(), result[0].size() * sizeof(float)), 0);
  }
}

TEST_F(test_der_eval, derivatives_at_one_cell) {
  test_cart({3, 5, 8, 13, 21}, {2, 4, 7, 11});
  der_init();
  const gradop_type& gop = der_def.gopwet;
  array1<float> phi, fx, fy, cxx, cyy;
  test_fill(phi, [](double x, double y) { return 1.0 - 2.0 * x + 4.0 * y; });
  test_fill(fx, [](double x, double) { return 2.0 * x; });  // d(x^2)/dx
  test_fill(fy, [](double, double y) { return 3.0 * y; });  // d(1.5 y^2)/dy
  test_zero(cxx);
  test_zero(cyy);
  cxx(geo_def.ncellsD) = cyy(geo_def.ncellsD) = 5.0f;
  der_lib::curvxy(gop, fx, fy, cxx, cyy);
  for (int i = 1; i <= geo_def.ncells; ++i) {
    float dx = 0.0f, dy = 0.0f, dx2 = 0.0f, dy2 = 0.0f, a = 0.0f, b = 0.0f;
    der_lib::dxy2d(gop, i, phi, dx, dy);
    der_lib::dx2d(gop, i, phi, dx2);
    der_lib::dy2d(gop, i, phi, dy2);
    EXPECT_TRUE(test_close(dx, -2.0, 1e-4));
    EXPECT_TRUE(test_close(dy, 4.0, 1e-4));
    EXPECT_EQ(dx, dx2);
    EXPECT_EQ(dy, dy2);
    der_lib::d2xy2d(gop, i, fx, fy, a, b);
    EXPECT_TRUE(test_close(a, 2.0, 1e-4));
    EXPECT_TRUE(test_close(b, 3.0, 1e-4));
    EXPECT_EQ(cxx(i), a);
    EXPECT_EQ(cyy(i), b);
  }
  EXPECT_EQ(cxx(geo_def.ncellsD), 5.0f);
  EXPECT_EQ(cyy(geo_def.ncellsD), 5.0f);

  // A dry east and west pair leaves an empty x-stencil: d(fx)/dx is 0, d(fy)/dy still computed.
  const int c = test_cell(3, 2);
  flow_def.iwet(geo_def.cell2cell(2, c)) = 0;
  flow_def.iwet(geo_def.cell2cell(4, c)) = 0;
  der_update();
  float a = 1.0f, b = 0.0f;
  der_lib::d2xy2d(gop, c, fx, fy, a, b);
  EXPECT_EQ(a, 0.0f);
  EXPECT_TRUE(test_close(b, 3.0, 1e-4));

  // Across a face on a Cartesian grid: the plain difference over the centre distance, toward a ghost too.
  array1<float> gx, gy;
  test_zero(gx);
  test_zero(gy);
  gx.fill(100.0f);
  gy.fill(-100.0f);
  for (int i = 1; i <= geo_def.ncells; ++i)
    for (int k = 1; k <= 4; ++k) {
      const int nb = geo_def.cell2cell(k, i);
      const double want = (phi(nb) - phi(i)) / geo_def.dn(k, i);
      EXPECT_TRUE(test_close(der_lib::dk2d(i, k, phi, gx, gy), want, 1e-5, 1e-6)) << i << " " << k;
    }
}

TEST_F(test_der_eval, face_derivative_moves_values_along_telescoping_faces) {
  test_tel_grid();
  const geo_def_t& g = geo_def;
  array1<float> phi, gx, gy;
  test_fill(phi, [](double x, double y) { return x + 2.0 * y; });
  test_zero(gx);
  test_zero(gy);
  gx.fill(1.0f);
  gy.fill(2.0f);
  // The coarse cell at (30, 10) and the 10 m cell at (45, 15): each side's value is moved along the face
  // (with the exact gradient, to the line y = 15 from the coarse side, y = 10 from the small side).
  int coarse = 0, small = 0;
  for (int i = 1; i <= g.ncells; ++i) {
    if (g.x(i) == 30.0f && g.y(i) == 10.0f) coarse = i;
    if (g.x(i) == 45.0f && g.y(i) == 15.0f) small = i;
  }
  for (int k = 1; k <= g.ncface(coarse); ++k)
    if (g.cell2cell(k, coarse) == small) {
      // a_i = phi(30, 10) + 2*5 = 60, a_nb = phi(45, 15) + 2*(-5) = 65, dn = 15.
      EXPECT_TRUE(test_close(der_lib::dk2d(coarse, k, phi, gx, gy), (65.0 - 60.0) / 15.0, 1e-5));
    }
}

}  // namespace
}  // namespace zefrin

namespace zefrin {
namespace {

// On a mesh of displaced triangles and quadrilaterals the plain Green-Gauss gradient of a linear field is
// not exact (face values are interpolated off the face midpoints). The reconstruction correction of the
// polygon cells, formed from exact entry gradients, makes every interior cell exact again: the true
// gradient is the fixed point of the corrected scheme. (Boundary cells take their ghost values as they are.)
TEST_F(test_der_eval, polygon_reconstruction_correction_is_exact_for_linear_fields_on_a_mesh) {
  test_mesh_grid();
  ASSERT_GT(geo_def.npolycells, 0);
  gradop_type gg, cr;
  test_build(gg, 1);
  test_build(cr, 2);
  ASSERT_EQ(cr.ischeme, 2);
  array1<float> phi, px, py, gx, gy;
  test_fill(phi, [](double x, double y) { return 2.0 + 3.0 * x - 5.0 * y; });
  test_zero(px);
  test_zero(py);
  der_lib::der_grad_eval(gg, 0, phi, px, py);
  test_zero(gx);
  test_zero(gy);
  gx.fill(3.0f);
  gy.fill(-5.0f);
  der_lib::der_grad_eval(cr, 0, phi, gx, gy);
  int interior = 0;
  double plain_error = 0.0;
  for (int i = 1; i <= geo_def.ncells; ++i) {
    bool inside = true;
    for (int k = 1; k <= geo_def.ncface(i); ++k) inside = inside && geo_def.cell2cell(k, i) <= geo_def.ncells;
    if (!inside) continue;
    ++interior;
    plain_error = std::max(plain_error, std::fabs(px(i) - 3.0) + std::fabs(py(i) + 5.0));
    EXPECT_TRUE(test_close(gx(i), 3.0, 1e-4)) << "cell " << i;
    EXPECT_TRUE(test_close(gy(i), -5.0, 1e-4)) << "cell " << i;
  }
  EXPECT_EQ(interior, 7);
  EXPECT_GT(plain_error, 1e-2) << "the mesh must be one on which the plain scheme errs";
}

}  // namespace
}  // namespace zefrin
