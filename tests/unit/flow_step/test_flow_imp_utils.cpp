// Start gradients and face values, the volume residual, the not-a-number check and the cell dump.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "derivatives/der_def.h"
#include "derivatives/derivatives.h"
#include "flow/flow_state.h"
#include "flow/test_flow_fixture.h"
#include "flow_step/flow_imp_utils.h"
#include "friction/fric_def.h"
#include "interpolation/interp_lib.h"
#include "interpolation/interpolation.h"
#include "meteorological/met_def.h"
#include "output/out_def.h"
#include "output/output.h"
#include "sediment/sed_def.h"
#include "steering/wave_flowgrid_def.h"

namespace zefrin {
namespace {

class test_flow_imp_utils : public test_flow {
 protected:
  // Grid with the given column and row edges (stretched spacing), state allocated, operators built.
  void test_setup_stretched(const std::vector<float>& xs, const std::vector<float>& ys) {
    test_grid_options o;
    o.xedges = xs;
    o.yedges = ys;
    o.depth = [](int, int) { return 3.0; };
    test_load_cart(dir_, o);
    test_walls();
    test_alloc();
    interp_init();
    der_default();
    der_init();
  }
  static std::string test_golden(const std::string& name) {
    return test_read(std::string(ZEFRIN_TEST_SOURCE_DIR) + "/tests/unit/flow_step/golden/" + name);
  }
};

TEST_F(test_flow_imp_utils, grad_interp_is_exact_for_a_linear_water_level_on_a_stretched_grid) {
  test_setup_stretched({10, 25, 45, 70, 100, 135}, {8, 20, 40, 65, 95});
  const geo_def_t& g = geo_def;
  flow_def_t& fd = flow_def;
  const float a = 1.0e-4f, b = -2.0e-4f;
  for (int i = 1; i <= g.ncellsD; ++i) fd.p(i) = fd.grav * (a * g.x(i) + b * g.y(i));
  for (int i = 1; i <= g.ncellsD; ++i)
    for (int k = 1; k <= g.ncface(i); ++k) geo_def.zbk(k, i) = -3.0f;
  // One face with its bed above the water: the depth there is the minimum depth.
  const int c = test_cell(3, 3);
  geo_def.zbk(2, c) = 1.0f;
  flow_grad_interp();
  int inner = 0;
  for (int i = 1; i <= g.ncells; ++i) {
    EXPECT_TRUE(test_close(fd.dpx(i), fd.grav * a, 0, 2e-4)) << i;
    EXPECT_TRUE(test_close(fd.dpy(i), fd.grav * b, 0, 2e-4)) << i;
    for (int k = 1; k <= g.ncface(i); ++k) EXPECT_GE(fd.hk(k, i), fd.hmin);
    ++inner;
  }
  EXPECT_EQ(inner, 30);
  EXPECT_EQ(fd.hk(2, c), fd.hmin);
  // A face to a dry cell takes the wet cell's pressure; the ghost columns keep no face values.
  fd.iwet(c) = 0;
  flow_grad_interp();
  EXPECT_EQ(fd.hk(4, c), std::max(fd.hmin, fd.p(test_cell(2, 3)) * fd.gravinv - geo_def.zbk(4, c)));
  for (int i = g.ncells + 1; i <= g.ncellsD; ++i)
    for (int k = 1; k <= g.nmaxfaces; ++k) EXPECT_EQ(fd.hk(k, i), 0.0f) << i;
}

TEST_F(test_flow_imp_utils, face_depths_take_the_bits_of_the_interpolated_face_pressures) {
  // Each cell forms the pressures of its own faces, so both cells of a face must get what the wet-aware
  // interpolation gives from the face's owner with the owner's weight (unequal on a stretched grid): at
  // faces between wet cells, between a wet and a dry cell, between two dry cells and at walls.
  test_setup_stretched({10, 25, 45, 70, 100, 135}, {8, 20, 40, 65, 95});
  const geo_def_t& g = geo_def;
  flow_def_t& fd = flow_def;
  for (int i = 1; i <= g.ncellsD; ++i) fd.p(i) = fd.grav * (1.0e-4f * g.x(i) + 3.0e-7f * g.x(i) * g.y(i));
  for (int i = 1; i <= g.ncellsD; ++i)
    for (int k = 1; k <= g.ncface(i); ++k) geo_def.zbk(k, i) = -3.0f + 0.01f * static_cast<float>(k + i % 7);
  for (int c : {test_cell(2, 2), test_cell(3, 2), test_cell(5, 4)}) fd.iwet(c) = 0;
  flow_face_depths(false);
  array2<float> pk("pk");
  pk.allocate(g.nmaxfaces, g.ncellsD);
  interp_lib::interp_scal_cell2face(fd.p, 1, pk);
  for (int i = 1; i <= g.ncells; ++i) {
    float gx = 0.0f, gy = 0.0f;
    for (int k = 1; k <= g.ncface(i); ++k) {
      EXPECT_EQ(fd.hk(k, i), std::max(fd.hmin, pk(k, i) * fd.gravinv - g.zbk(k, i))) << k << " " << i;
      gx += g.face_dsx(k, i) * pk(k, i);
      gy += g.face_dsy(k, i) * pk(k, i);
    }
    EXPECT_EQ(fd.dpx(i), gx / g.areap(i)) << i;
    EXPECT_EQ(fd.dpy(i), gy / g.areap(i)) << i;
  }
}

TEST_F(test_flow_imp_utils, volume_residual) {
  test_grid(3, 3);
  test_walls();
  test_alloc();
  const geo_def_t& g = geo_def;
  flow_def_t& fd = flow_def;
  array1<float> vr("vr");
  vr.allocate(g.ncellsD);
  vr.fill(7.0f);
  fd.h.fill(1.0f);
  fd.h1.fill(1.0f);
  flow_volres(vr);
  for (int i = 1; i <= g.ncells; ++i) EXPECT_EQ(vr(i), 0.0f) << i;
  EXPECT_EQ(vr(g.ncellsD), 7.0f);  // ghost entries untouched
  // Rain only, two-level scheme: the depth rose by the rain of the step.
  met_def.rainevap = true;
  met_def.rain = 0.036f;  // m/hr
  zefrin_def.ramp = 1.0f;
  zefrin_def.dtime = 60.0f;
  for (int i = 1; i <= g.ncells; ++i) fd.h(i) = 1.0f + 0.036f * 60.0f / 3600.0f;
  flow_volres(vr);
  for (int i = 1; i <= g.ncells; ++i) EXPECT_TRUE(test_close(vr(i), 0.0, 1e-5)) << i;
  // An outflow of 0.01 m^3/s through one face and no change of depth.
  met_def.rainevap = false;
  fd.h.fill(1.0f);
  fd.flux(2, 5) = 0.01f;
  flow_volres(vr);
  EXPECT_FLOAT_EQ(vr(5), 0.6f);
  // Three-level scheme: the three depths with the scheme's weights.
  fd.flux(2, 5) = 0.0f;
  fd.ntsch = tsch_three_level;
  fd.ctsch = 1.5f;
  fd.ctsch1 = 2.0f;
  fd.ctsch2 = 0.5f;
  fd.h2.allocate(g.ncellsD);
  fd.h(5) = 1.1f;
  fd.h1(5) = 1.0f;
  fd.h2(5) = 0.95f;
  flow_volres(vr);
  EXPECT_TRUE(test_close(vr(5), (1.5 * 1.1 - 2.0 + 0.5 * 0.95) * 100.0, 1e-4));
}

TEST_F(test_flow_imp_utils, check_variables_reports_every_nan_and_flags_failure) {
  test_grid(2, 2);
  test_walls();
  test_alloc();
  fric_def.cfrict.allocate(geo_def.ncellsD);
  out_def.diagh5file = test_path("diag.h5");
  out_def.simlabel = "t";
  solv_def.solstat = solstat_converged;
  testing::internal::CaptureStdout();
  check_variables(4);
  EXPECT_FALSE(std::filesystem::exists(out_def.diagh5file));
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(solv_def.solstat, solstat_ok);

  flow_def.su(3) = std::nanf("");
  flow_def.sp(3) = std::nanf("");
  testing::internal::CaptureStdout();
  check_variables(4);
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(solv_def.solstat, solstat_failed);
  EXPECT_NE(out.find(" su(i)=NaN\n"), std::string::npos);
  EXPECT_NE(out.find(" sp(i)=NaN\n"), std::string::npos);
  const std::string log = test_take_log();
  std::size_t n = 0;
  for (std::size_t p = log.find("ERROR in solving the sediment transport equation"); p != std::string::npos;
       p = log.find("ERROR in solving the sediment transport equation", p + 1))
    ++n;
  EXPECT_EQ(n, 2u);
  EXPECT_EQ(log.find("su(i)=NaN"), std::string::npos);  // those lines go to the console only
  // The debug dump of the fields is written.
  EXPECT_TRUE(std::filesystem::exists(out_def.diagh5file));
}

TEST_F(test_flow_imp_utils, cell_dump_of_a_cartesian_and_a_mesh_cell) {
  test_grid(3, 2);
  test_walls();
  test_alloc();
  fric_def.cfrict.allocate(geo_def.ncellsD);
  fric_def.uelwc.allocate(geo_def.ncellsD);
  flow_def_t& fd = flow_def;
  const int c = test_cell(2, 1);
  fd.iter = 3;
  fd.u(c) = 0.25f;
  fd.h(c) = 1.5f;
  fd.p(c) = 0.5f * fd.grav;
  fd.flux(1, c) = -0.125f;
  fd.su(c) = std::nanf("");
  fric_def.cfrict(c) = 0.0025f;
  fd.vis(c) = 0.01f;
  zefrin_def.noptset = optset_flow_only;  // flow only: the dump ends after the flow section
  testing::internal::CaptureStdout();
  diag_lib::diag_print_var(c, 2);
  const std::string console = testing::internal::GetCapturedStdout();
  const std::string log = test_take_log();
  EXPECT_EQ(console, log);
  EXPECT_EQ(log, test_golden("dump_cartesian.txt"));
  // Any grid but a Cartesian one: local coordinates and no index line; no equation line for index 9. With
  // waves acting on the flow the wave section follows.
  geo_def.igridtype = gridtype_mesh;
  zefrin_def.noptset = optset_dataset_waves;
  wave_flowgrid_def.Whgt.allocate(geo_def.ncellsD);
  wave_flowgrid_def.Whgt(c) = 0.75f;
  testing::internal::CaptureStdout();
  diag_lib::diag_print_var(c, 9);
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(test_take_log(), test_golden("dump_mesh.txt"));
}

// Equation 4 adds the cell's sediment state after the flow section: class 1 with one grain size, every
// class (and the two upper bed layers) with several.
TEST_F(test_flow_imp_utils, cell_dump_of_the_sediment_equation) {
  test_grid(3, 2);
  test_walls();
  test_alloc();
  const int c = test_cell(2, 1);
  const int nd = geo_def.ncellsD;
  flow_def.iter = 4;
  zefrin_def.noptset = optset_flow_only;
  sed_def_t& s = sed_def;
  s.nsed = 1;
  s.alphat.allocate(nd);
  s.alphat(c) = 0.5f;
  s.wsfall = array1_of<float>("sed_def.wsfall", 1, {0.025f});
  s.Ctk.allocate(nd, 1);
  s.Ctk(c, 1) = 2.0f;
  testing::internal::CaptureStdout();
  diag_lib::diag_print_var(c, 4);
  testing::internal::GetCapturedStdout();
  std::string log = test_take_log();
  EXPECT_NE(log.find(" ERROR in solving the sediment transport equation\n"), std::string::npos);
  // Arrays that do not exist in the run print as zero.
  EXPECT_EQ(log.substr(log.find(" Sediment Iteration:")),
            " Sediment Iteration: 4\n"
            " alphat(i),dzb(i)\n  5.0000000E-01  0.0000000E+00\n"
            " wsfall(1),varsigma(i,1),Sb(i,1)\n  2.5000000E-02  0.0000000E+00  0.0000000E+00\n"
            " btk(i,1),btk1(i,1)\n  0.0000000E+00  0.0000000E+00\n"
            " CtstarP(i,1),Ctkstar(i,1)\n  0.0000000E+00  0.0000000E+00\n"
            " Ctk(i,1),Ctk1(i,1)\n  2.0000000E+00  0.0000000E+00\n");

  s.singlesize = false;
  s.nsed = 2;
  s.wsfall = array1_of<float>("sed_def.wsfall", 1, {0.01f, 0.03f});
  s.pbk.allocate(nd, 2, 5);
  s.pbk(c, 2, 2) = 0.75f;
  s.db.allocate(nd, 5);
  s.db(c, 2) = 0.3f;
  testing::internal::CaptureStdout();
  diag_lib::diag_print_var(c, 4);
  testing::internal::GetCapturedStdout();
  log = test_take_log();
  const std::string sed = log.substr(log.find(" Sediment Iteration:"));
  std::size_t at = 0;
  for (const char* label : {" alphat(i)\n", " (wsfall(ks),ks=1,nsed)\n  9.9999998E-03  2.9999999E-02\n",
                            " (Sb(i,ks),ks=1,nsed)\n", " (varsigma(i,ks),ks=1,nsed)\n", " (CtstarP(i,ks),ks=1,nsed)\n",
                            " (btk(i,ks),ks=1,nsed)\n", " (btk1(i,ks),ks=1,nsed)\n", " (Ctk(i,ks),ks=1,nsed)\n",
                            " (Ctk1(i,ks),ks=1,nsed)\n", " dzb(i)\n", " (dzbk(i,ks),ks=1,nsed)\n",
                            " (pbk(i,ks,1),ks=1,nsed)\n",
                            " (pbk(i,ks,2),ks=1,nsed)\n  0.0000000E+00  7.5000000E-01\n",
                            " (pbk1(i,ks),ks=1,nsed)\n", " db(i,1),db1(i,1)\n",
                            " db(i,2),db1(i,2)\n  3.0000001E-01  0.0000000E+00\n", " (rsk(i,ks),ks=1,nsed)\n"}) {
    const std::size_t p = sed.find(label, at);
    EXPECT_NE(p, std::string::npos) << label;
    if (p != std::string::npos) at = p;
  }
  // Other equations have no sediment section.
  testing::internal::CaptureStdout();
  diag_lib::diag_print_var(c, 5);
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(test_take_log().find("Sediment Iteration"), std::string::npos);
}


// The cross-diffusion terms, on a mesh of skewed quadrilaterals (parallelograms sheared by 0.4 of their
// height): for the quadratic velocity u = A x^2 + B x y + C y^2, v = D x^2 + E x y + F y^2 the gradients are
// linear, so nu h times each is linear and the least-squares operator differentiates it exactly on any
// stencil; the terms are then nu h (u_xx + v_xy) = nu h (2A + E) for U and nu h (u_xy + v_yy) = nu h (B + 2F)
// for V, times the cell area, added to what the sources held. The empty predictor changes nothing.
TEST_F(test_flow_imp_utils, cross_diffusion_of_a_quadratic_flow_on_skewed_cells) {
  const int n = 4;
  std::string mesh = "MESH2D\n";
  for (int j = 0; j < n; ++j)
    for (int i = 0; i < n; ++i) {
      const int a = j * (n + 1) + i + 1;
      mesh += "E4Q " + std::to_string(j * n + i + 1) + " " + std::to_string(a) + " " + std::to_string(a + 1) + " " +
              std::to_string(a + n + 2) + " " + std::to_string(a + n + 1) + " 1\n";
    }
  for (int j = 0; j <= n; ++j)
    for (int i = 0; i <= n; ++i)
      mesh += "ND " + std::to_string(j * (n + 1) + i + 1) + " " + std::to_string(10 * i + 4 * j) + " " +
              std::to_string(10 * j) + " 2\n";
  test_load_2dm(dir_, mesh);
  test_walls();
  test_alloc();
  interp_init();
  der_default();
  der_def.idergrad = 6;  // CBWLSFS
  der_init();
  const geo_def_t& g = geo_def;
  flow_def_t& fd = flow_def;
  ASSERT_EQ(g.ncells, n * n);
  const double A = 1e-3, B = -2e-3, C = 5e-4, D = 3e-4, E = 1.5e-3, F = -1e-3, nu = 0.5, H = 2.0;
  for (int i = 1; i <= g.ncellsD; ++i) {
    const double x = g.x(i), y = g.y(i);
    fd.iwet(i) = 1;
    fd.vis(i) = static_cast<float>(nu);
    fd.h(i) = static_cast<float>(H);
    fd.dux(i) = static_cast<float>(2 * A * x + B * y);
    fd.duy(i) = static_cast<float>(B * x + 2 * C * y);
    fd.dvx(i) = static_cast<float>(2 * D * x + E * y);
    fd.dvy(i) = static_cast<float>(E * x + 2 * F * y);
    fd.su(i) = 0.25f;
    fd.sv(i) = -0.5f;
  }
  der_init();
  std::vector<float> p0(fd.p.begin(), fd.p.end()), u0(fd.u.begin(), fd.u.end()), h0(fd.h.begin(), fd.h.end());
  flow_pred();
  EXPECT_TRUE(std::equal(p0.begin(), p0.end(), fd.p.begin()) && std::equal(u0.begin(), u0.end(), fd.u.begin()) &&
              std::equal(h0.begin(), h0.end(), fd.h.begin()));
  EXPECT_EQ(fd.su(1), 0.25f);
  flow_crossdiff();
  for (int i = 1; i <= g.ncells; ++i) {
    const double area = g.areap(i);
    EXPECT_TRUE(test_close(fd.su(i), 0.25 + nu * H * (2 * A + E) * area, 0.0, 2e-5)) << i;
    EXPECT_TRUE(test_close(fd.sv(i), -0.5 + nu * H * (B + 2 * F) * area, 0.0, 2e-5)) << i;
  }
}

}  // namespace
}  // namespace zefrin
