// The face-flux variants from the cell velocities (nothing in a run calls them): the momentum-interpolation
// term d hk (grad p . n - dp/dn) vanishes for a linear water level, so the flux is the discharge of the
// linear current through the face; it acts against a checkerboard level; and the skewness variant keeps
// its twin's values where only the twin's formulas apply.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "derivatives/derivatives.h"
#include "flow/test_flow_fixture.h"
#include "flow_step/flow_imp.h"
#include "interpolation/interp_def.h"
#include "interpolation/interpolation.h"
#include "test_close.h"

namespace zefrin {
namespace {

class test_flow_flux_rc : public test_flow {
 protected:
  static void test_ready() {
    test_alloc();
    interp_init();
    der_default();
    der_init();
    flow_def_t& f = flow_def;
    const geo_def_t& g = geo_def;
    for (int i = 1; i <= g.ncellsD; ++i) {
      f.iwet(i) = 1;
      f.h(i) = 2.0f;
      // A face depth that varies, the same seen from both cells.
      for (int k = 1; k <= g.ncface(i); ++k) f.hk(k, i) = 2.0f + 0.01f * static_cast<float>(i + g.cell2cell(k, i));
    }
  }
  // Linear current, water level and coupling coefficient, with their exact gradients.
  static void test_linear_fields() {
    flow_def_t& f = flow_def;
    const geo_def_t& g = geo_def;
    for (int i = 1; i <= g.ncellsD; ++i) {
      const float x = g.x(i), y = g.y(i);
      f.u(i) = 0.3f + 0.01f * x - 0.02f * y;
      f.v(i) = -0.1f + 0.015f * x + 0.005f * y;
      f.dux(i) = 0.01f, f.duy(i) = -0.02f, f.dvx(i) = 0.015f, f.dvy(i) = 0.005f;
      f.p(i) = f.grav * (1.0e-3f * x - 2.0e-3f * y);
      f.dpx(i) = f.grav * 1.0e-3f;
      f.dpy(i) = f.grav * -2.0e-3f;
      f.dcoef(i) = 0.2f + 0.001f * static_cast<float>(i % 7);  // has no say where the term vanishes
      f.uhat(i) = 2.0f * f.u(i);
      f.vhat(i) = 2.0f * f.v(i);
    }
  }
  // The discharge of the linear current through face k of cell i at the point (x, y) of the face.
  static double test_linear_flux(int k, int i, double x, double y) {
    const geo_def_t& g = geo_def;
    const double u = 0.3 + 0.01 * x - 0.02 * y, v = -0.1 + 0.015 * x + 0.005 * y;
    return flow_def.hk(k, i) * g.ds(k, i) * (u * g.fnx(k, i) + v * g.fny(k, i));
  }
  // Every face stored with its negation on the other side.
  static void test_mirrored() {
    const geo_def_t& g = geo_def;
    for (int i = 1; i <= g.ncells; ++i)
      for (int k = 1; k <= g.ncface(i); ++k)
        EXPECT_EQ(flow_def.flux(g.face2face(k, i), g.cell2cell(k, i)), -flow_def.flux(k, i)) << i << " " << k;
  }
};

TEST_F(test_flow_flux_rc, noskew_variant_on_a_stretched_grid) {
  test_grid_options o;
  o.xedges = {10, 25, 45, 70};
  o.yedges = {12, 20, 35};
  o.depth = [](int, int) { return 2.0; };
  test_load_cart(dir_, o);
  test_ready();
  test_linear_fields();
  const geo_def_t& g = geo_def;
  flow_def_t& f = flow_def;
  flow_imp_flux_noskew_rc();
  test_mirrored();
  for (int i = 1; i <= g.ncells; ++i)
    for (int k = 1; k <= g.ncface(i); ++k) {
      if (g.cell2cell(k, i) > g.ncells) continue;  // a ghost face takes the cell's own velocity
      // On a rectangular grid the face centre lies half a cell from each centre along the normal.
      const double xf = g.x(i) + 0.5 * g.dx(i) * g.fnx(k, i), yf = g.y(i) + 0.5 * g.dy(i) * g.fny(k, i);
      EXPECT_TRUE(test_close(f.flux(k, i), test_linear_flux(k, i, xf, yf), 1e-6, 1e-5)) << i << " " << k;
    }

  // A checkerboard level with no current: each face drains the higher cell, d_f hk^2 ds (p_i - p_nb)/dn.
  for (int i = 1; i <= g.ncellsD; ++i) {
    f.u(i) = f.v(i) = f.dpx(i) = f.dpy(i) = 0.0f;
    f.p(i) = 0.0f;
  }
  for (int i = 1; i <= g.ncells; ++i) f.p(i) = f.grav * ((g.icell(i) + g.jcell(i)) % 2 == 0 ? 0.01f : -0.01f);
  flow_imp_flux_noskew_rc();
  const int c = test_cell(2, 2), e = test_cell(3, 2);
  const int k = 2;  // east
  ASSERT_EQ(g.cell2cell(k, c), e);
  const double w = interp_def.wface(k, c);
  const double df = w * f.dcoef(e) + (1.0 - w) * f.dcoef(c);
  EXPECT_TRUE(
      test_close(f.flux(k, c), df * f.hk(k, c) * f.hk(k, c) * g.ds(k, c) * (f.p(c) - f.p(e)) / g.dn(k, c), 0.0, 1e-5));
  EXPECT_GT(f.flux(k, c), 0.0f);  // out of the higher cell (2, 2)
  // A face with a dry side carries nothing.
  f.iwet(e) = 0;
  flow_imp_flux_noskew_rc();
  for (int m = 1; m <= g.ncface(e); ++m) EXPECT_EQ(f.flux(m, e), 0.0f);
}

TEST_F(test_flow_flux_rc, skew_variant_on_a_mesh_and_a_rectangular_grid) {
  // Eight right triangles over a square of 20 m.
  test_load_2dm(dir_,
                "E3T 1 1 2 5\nE3T 2 1 5 4\nE3T 3 2 3 6\nE3T 4 2 6 5\nE3T 5 4 5 8\nE3T 6 4 8 7\nE3T 7 5 6 9\n"
                "E3T 8 5 9 8\nND 1 0 0 -2\nND 2 10 0 -2\nND 3 20 0 -2\nND 4 0 10 -2\nND 5 10 10 -2\nND 6 20 10 -2\n"
                "ND 7 0 20 -2\nND 8 10 20 -2\nND 9 20 20 -2\n");
  test_ready();
  test_linear_fields();
  const geo_def_t& g = geo_def;
  flow_def_t& f = flow_def;
  ASSERT_EQ(g.npolycells, 8);
  flow_imp_flux_skew();
  array2<float> twin("twin");
  twin.allocate(g.nmaxfaces, g.ncellsD);
  twin = f.flux;
  flow_imp_flux_skew_rc();
  test_mirrored();
  int interior = 0;
  for (int i = 1; i <= g.ncells; ++i)
    for (int k = 1; k <= g.ncface(i); ++k) {
      if (g.cell2cell(k, i) > g.ncells) {
        EXPECT_EQ(f.flux(k, i), twin(k, i)) << "ghost face of " << i;  // the twin's formula
        continue;
      }
      // Both sides reconstructed onto the face's normal line: the linear current at the face midpoint.
      const double xf = g.x(i) + g.rx(k, i), yf = g.y(i) + g.ry(k, i);
      EXPECT_TRUE(test_close(f.flux(k, i), test_linear_flux(k, i, xf, yf), 1e-5, 1e-5)) << i << " " << k;
      EXPECT_NE(f.flux(k, i), twin(k, i));  // the twin carries the pseudo-velocities
      ++interior;
    }
  EXPECT_EQ(interior, 16);  // eight interior faces, seen from both sides

  // Without mesh cells the variant is its twin, bit for bit.
  reset_all_blocks();
  SetUp();
  test_grid(4, 3);
  test_ready();
  test_linear_fields();
  flow_imp_flux_skew();
  array2<float> rect("rect");
  rect.allocate(geo_def.nmaxfaces, geo_def.ncellsD);
  rect = flow_def.flux;
  flow_imp_flux_skew_rc();
  for (int i = 1; i <= geo_def.ncells; ++i)
    for (int k = 1; k <= geo_def.ncface(i); ++k) EXPECT_EQ(flow_def.flux(k, i), rect(k, i));
}

}  // namespace
}  // namespace zefrin
