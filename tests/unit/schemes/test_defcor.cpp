// Deferred corrections on a small Cartesian grid with a uniform current.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "derivatives/derivatives.h"
#include "flow/flow_def.h"
#include "geospatial/geo_def.h"
#include "schemes/comp_lib.h"
#include "schemes/defcor.h"
#include "solvers/test_solver_grid.h"
#include "stacking/reset_all_blocks.h"

using namespace zefrin;

namespace {

class defcor : public ::testing::Test {
 protected:
  static constexpr int nx = 8, ny = 6;
  void SetUp() override {
    reset_all_blocks();
    test_make_cartesian_grid(nx, ny);
    test_current(0.5f, 0.0f);
  }
  void TearDown() override { reset_all_blocks(); }

  // Face fluxes of a uniform current and upwind coefficients with a diffusion conductance of 0.1.
  void test_current(float u, float v) {
    const auto& g = geo_def;
    for (int i = 1; i <= g.ncells; ++i)
      for (int k = 1; k <= 4; ++k) {
        flow_def.flux(k, i) = (u * g.fnx(k, i) + v * g.fny(k, i)) * g.ds(k, i);
        flow_def.acoef(k, i) = comp_lib::upwindcoef(0.1f, flow_def.flux(k, i));
      }
  }
  array1<float> test_field(const std::function<float(float, float)>& f) {
    array1<float> a("field");
    a.allocate(geo_def.ncellsD);
    for (int i = 1; i <= geo_def.ncellsD; ++i) a(i) = f(geo_def.x(i), geo_def.y(i));
    return a;
  }
  array1<float> test_zero() { return test_field([](float, float) { return 0.0f; }); }
  int cell(int i, int j) const { return i + nx * (j - 1); }
};

TEST_F(defcor, a_uniform_field_gets_no_correction) {
  const auto phi = test_field([](float, float) { return 3.0f; });
  const auto g0 = test_zero();
  auto su = test_zero();
  defcorhlpa(phi, su);
  defcorgamma(comp_lib::gammadefcor, phi, su);
  defcorhlpagrad(phi, g0, g0, su);
  defcorgammagrad(comp_lib::cubistadefcor, phi, g0, g0, su);
  defcorparagrad(g0, g0, su);
  auto sv = test_zero();
  defcorhlpavec(phi, phi, su, sv);
  defcorgammavec(comp_lib::hoabdefcor, phi, phi, su, sv);
  for (int i = 1; i <= geo_def.ncellsD; ++i) {
    EXPECT_EQ(su(i), 0.0f);
    EXPECT_EQ(sv(i), 0.0f);
  }
}

TEST_F(defcor, a_linear_field_gives_half_the_upwind_difference_and_the_central_value) {
  // phi = x with an eastward current F = 0.5 per face: x = 1/2 on every face with a far-upwind cell.
  // HLPA adds F (1/2)(phiD - phiU) = 0.25; GAMMA (w = 1) the central value, also 0.25 here. The interior
  // corrections cancel cell by cell; what is left shows which faces were corrected.
  const auto phi = test_field([](float x, float) { return x; });
  auto hl = test_zero(), ga = test_zero(), hg = test_zero();
  defcorhlpa(phi, hl);
  defcorgamma(comp_lib::gammadefcor, phi, ga);
  const auto gx = test_field([](float, float) { return 1.0f; });
  const auto gy = test_zero();
  defcorhlpagrad(phi, gx, gy, hg);
  for (int j = 1; j <= ny; ++j) {
    for (int i = 1; i <= nx; ++i) {
      const int c = cell(i, j);
      // HLPA uses the ghost cell as the far-upwind cell of the first face; GAMMA skips that face.
      EXPECT_NEAR(hl(c), i == 1 ? -0.25f : (i == nx ? 0.25f : 0.0f), 1e-6f) << i << " " << j;
      EXPECT_NEAR(ga(c), i == 2 ? -0.25f : (i == nx ? 0.25f : 0.0f), 1e-6f) << i << " " << j;
      // The gradient form needs no far-upwind cell: with the exact gradient it agrees with HLPA.
      EXPECT_NEAR(hg(c), hl(c), 1e-6f) << i << " " << j;
    }
  }
}

TEST_F(defcor, corrections_are_conservative_and_skip_dry_and_still_faces) {
  const auto phi = test_field([](float x, float y) { return std::sin(0.7f * x) + 0.1f * x * y; });
  test_current(0.4f, -0.3f);
  for (auto run : std::vector<std::function<void(array1<float>&)>>{
           [&](array1<float>& s) { defcorhlpa(phi, s); },
           [&](array1<float>& s) { defcorgamma(comp_lib::cubistadefcor, phi, s); },
           [&](array1<float>& s) { defcorgamma(comp_lib::alvsmartdefcor, phi, s); }}) {
    auto su = test_zero();
    run(su);
    double total = 0.0, moved = 0.0;
    for (int i = 1; i <= geo_def.ncells; ++i) {
      total += su(i);
      moved += std::fabs(su(i));
    }
    EXPECT_GT(moved, 1e-3);
    EXPECT_NEAR(total, 0.0, 1e-6 * moved);
  }
  // A dry cell: none of its faces is corrected, on either side.
  const int dry = cell(4, 3);
  flow_def.iwet(dry) = 0;
  auto su = test_zero();
  defcorhlpa(phi, su);
  EXPECT_EQ(su(dry), 0.0f);
  // No current: nothing.
  test_current(0.0f, 0.0f);
  auto s0 = test_zero();
  defcorhlpa(phi, s0);
  defcorgamma(comp_lib::gammadefcor, phi, s0);
  for (int i = 1; i <= geo_def.ncells; ++i) EXPECT_EQ(s0(i), 0.0f);
}

TEST_F(defcor, momentum_components_are_corrected_separately) {
  // u varies along the current, v is uniform: only the u equation is corrected. Unlike the scalar form,
  // the momentum HLPA skips a face whose far-upwind cell is a ghost, and the momentum GAMMA uses it.
  const auto u = test_field([](float x, float) { return 0.2f * x; });
  const auto v = test_field([](float, float) { return -0.4f; });
  auto su = test_zero(), sv = test_zero();
  defcorhlpavec(u, v, su, sv);
  auto sg = test_zero(), svg = test_zero();
  defcorgammavec(comp_lib::gammadefcor, u, v, sg, svg);
  for (int j = 1; j <= ny; ++j)
    for (int i = 1; i <= nx; ++i) {
      const int c = cell(i, j);
      EXPECT_EQ(sv(c), 0.0f);
      EXPECT_EQ(svg(c), 0.0f);
      EXPECT_NEAR(su(c), i == 2 ? -0.05f : (i == nx ? 0.05f : 0.0f), 1e-6f) << i;
      EXPECT_NEAR(sg(c), i == 1 ? -0.05f : (i == nx ? 0.05f : 0.0f), 1e-6f) << i;
    }
}

TEST_F(defcor, skewness_correction_reaches_joint_cells_only) {
  // On a grid of simple cells it changes nothing.
  const auto gy = test_field([](float, float) { return 2.0f; });
  const auto gx = test_field([](float, float) { return -1.0f; });
  auto su = test_zero();
  defcorparagrad(gx, gy, su);
  for (int i = 1; i <= geo_def.ncells; ++i) EXPECT_EQ(su(i), 0.0f);

  // Cell 6 made joint, its east face's centre offset 0.25 m along the face: the flux through that face
  // changes by (acoef + F) * 0.25 * dphi/dy; cell 7, a simple cell, does not receive its share.
  // Edited by hand after the builder: no grid file gives a joint cell with an offset face on this grid.
  auto& g = geo_def;
  const int jc = cell(6, 1);
  g.njointcells = 1;
  g.ijoint.allocate(1);
  g.ijoint(1) = jc;
  g.nsimplecells = g.ncells - 1;
  int m = 0;
  for (int i = 1; i <= g.ncells; ++i)
    if (i != jc) g.isimple(++m) = i;
  g.rpy(2, jc) = 0.25f;
  defcorparagrad(gx, gy, su);
  const float expect = -(flow_def.acoef(2, jc) + flow_def.flux(2, jc)) * 0.25f * 2.0f;
  for (int i = 1; i <= g.ncells; ++i) EXPECT_FLOAT_EQ(su(i), i == jc ? expect : 0.0f) << i;
}

TEST_F(defcor, skewness_correction_from_the_field_alone_takes_its_own_gradient) {
  // defcorpara evaluates the gradient on the wet-cell operator itself: for the linear field -x + 2y every
  // stencil gives (-1, 2), so the joint cell's offset face gets what defcorparagrad gives with the exact
  // gradient, (acoef + F) * 0.25 * 2, and no other cell changes.
  der_default();
  der_init();
  const auto phi = test_field([](float x, float y) { return -x + 2.0f * y; });
  auto& g = geo_def;
  const int jc = cell(6, 3);
  g.njointcells = 1;
  g.ijoint.allocate(1);
  g.ijoint(1) = jc;
  g.nsimplecells = g.ncells - 1;
  int m = 0;
  for (int i = 1; i <= g.ncells; ++i)
    if (i != jc) g.isimple(++m) = i;
  g.rpy(2, jc) = 0.25f;
  auto su = test_zero();
  defcorpara(phi, su);
  const float expect = -(flow_def.acoef(2, jc) + flow_def.flux(2, jc)) * 0.25f * 2.0f;
  for (int i = 1; i <= g.ncells; ++i) EXPECT_NEAR(su(i), i == jc ? expect : 0.0f, 1e-5f) << i;
}

}  // namespace

namespace {

// The gradient forms on joint and polygon cells. On this grid every face centre lies on the line between
// the cell centres, so listing the cells as joint cells, or as the polygon cells of a mesh, must give the
// simple cells' corrections bit for bit; an offset along one face then adds the reconstructed part.
class defcor_branches : public defcor {
 protected:
  // Every scalar gradient form into one source array each, for a field that is not linear.
  std::vector<std::vector<float>> test_all_forms() {
    const auto phi = test_field([](float x, float y) { return std::sin(0.7f * x) + 0.1f * x * y; });
    const auto gx = test_field([](float x, float y) { return 0.7f * std::cos(0.7f * x) + 0.1f * y; });
    const auto gy = test_field([](float x, float) { return 0.1f * x; });
    std::vector<std::vector<float>> out;
    for (int form = 0; form < 3; ++form) {
      auto su = test_zero();
      if (form == 0) defcorhlpagrad(phi, gx, gy, su);
      if (form == 1) defcorgammagrad(comp_lib::gammadefcor, phi, gx, gy, su);
      if (form == 2) defcorgammagrad(comp_lib::cubistadefcor, phi, gx, gy, su);
      out.emplace_back(su.data(), su.data() + su.size());
    }
    return out;
  }
  // The grid read by the builder relabelled by hand: no grid file makes these cells joint or polygons.
  void test_as_joint_cells() {
    auto& g = geo_def;
    g.njointcells = g.ncells;
    g.ijoint.allocate(g.ncells);
    for (int i = 1; i <= g.ncells; ++i) g.ijoint(i) = i;
    g.nsimplecells = 0;
  }
  void test_as_polygon_cells() {
    auto& g = geo_def;
    g.npolycells = g.ncells;
    g.nsimplecells = 0;
    g.njointcells = 0;
  }
};

TEST_F(defcor_branches, joint_and_polygon_cells_with_aligned_faces_match_simple_cells) {
  test_current(0.4f, -0.3f);
  const auto simple = test_all_forms();
  double moved = 0.0;
  for (float s : simple[0]) moved += std::fabs(s);
  ASSERT_GT(moved, 1e-3);
  test_as_joint_cells();
  EXPECT_EQ(test_all_forms(), simple) << "joint branch";
  test_as_polygon_cells();
  EXPECT_EQ(test_all_forms(), simple) << "polygon branch";
}

TEST_F(defcor_branches, an_offset_face_adds_its_reconstruction_on_joint_and_polygon_cells) {
  // phi = x + 2y with its exact gradient, an eastward current. The east face of cell (4, 3) has its
  // centre 0.25 m north of the centre line: the owner's face value rises by s = 0.25 * 2 = 0.5. HLPA's
  // normalised value on that face becomes x = 1 - (phiD - phiU) / (2 dnx gx) with phiU raised by s, and
  // the face's correction grows by (acoef + F) s plus the change of F x (phiD - phiU).
  const auto phi = test_field([](float x, float y) { return x + 2.0f * y; });
  const auto gx = test_field([](float, float) { return 1.0f; });
  const auto gy = test_field([](float, float) { return 2.0f; });
  auto& g = geo_def;
  const int c = cell(4, 3), e = cell(5, 3);
  const float f = flow_def.flux(2, c), a = flow_def.acoef(2, c);
  const float d = phi(e) - phi(c), gr = g.face_dnx(2, c) * gx(c);
  const float s = 0.5f;
  const auto hlpa = [&](float du) {  // F x (phiD - phiU) for phiU raised by du
    const float x = 1.0f - (d - du) / (2.0f * gr);
    return x > 0.0f && x < 1.0f ? f * x * (d - du) : 0.0f;
  };
  const float extra = (a + f) * s + hlpa(s) - hlpa(0.0f);
  ASSERT_GT(std::fabs(extra), 1e-3f);
  for (bool polygon : {false, true}) {
    SCOPED_TRACE(polygon ? "polygon" : "joint");
    SetUp();
    if (polygon)
      test_as_polygon_cells();
    else
      test_as_joint_cells();
    auto before = test_zero();
    defcorhlpagrad(phi, gx, gy, before);
    g.rpy(2, c) = 0.25f;
    auto after = test_zero();
    defcorhlpagrad(phi, gx, gy, after);
    for (int i = 1; i <= g.ncells; ++i) {
      const float want = i == c ? -extra : (i == e ? extra : 0.0f);
      EXPECT_NEAR(after(i) - before(i), want, 1e-5f) << i;
    }
  }
}

TEST_F(defcor_branches, momentum_gradient_forms_correct_each_component_as_the_scalar_form) {
  // With an offset face on joint and on polygon cells: su of the vector forms is the scalar form of u, sv
  // that of v, bit for bit; the earlier form of the NVD routine gives the same corrections.
  const auto u = test_field([](float x, float y) { return std::sin(0.7f * x) + 0.1f * x * y; });
  const auto ux = test_field([](float x, float y) { return 0.7f * std::cos(0.7f * x) + 0.1f * y; });
  const auto uy = test_field([](float x, float) { return 0.1f * x; });
  const auto v = test_field([](float x, float y) { return 0.3f * y - 0.05f * x * x; });
  const auto vx = test_field([](float x, float) { return -0.1f * x; });
  const auto vy = test_field([](float, float) { return 0.3f; });
  auto& g = geo_def;
  const auto as_vector = [](const array1<float>& a) { return std::vector<float>(a.data(), a.data() + a.size()); };
  for (bool polygon : {false, true}) {
    SCOPED_TRACE(polygon ? "polygon" : "joint");
    SetUp();
    test_current(0.4f, -0.3f);
    if (polygon)
      test_as_polygon_cells();
    else
      test_as_joint_cells();
    g.rpy(2, cell(4, 3)) = 0.25f;
    g.rpx(1, cell(2, 2)) = -0.2f;
    auto su = test_zero(), sv = test_zero(), ss = test_zero(), st = test_zero();
    defcorhlpagradvec(u, v, ux, uy, vx, vy, su, sv);
    defcorhlpagrad(u, ux, uy, ss);
    defcorhlpagrad(v, vx, vy, st);
    EXPECT_EQ(as_vector(su), as_vector(ss)) << "HLPA, u";
    EXPECT_EQ(as_vector(sv), as_vector(st)) << "HLPA, v";
    for (auto nvd : {comp_lib::gammadefcor, comp_lib::alvsmartdefcor}) {
      auto gu = test_zero(), gv = test_zero(), ou = test_zero(), ov = test_zero(), cu = test_zero(), cv = test_zero();
      defcorgammagradvec(nvd, u, v, ux, uy, vx, vy, gu, gv);
      defcorgammagradvecold(nvd, u, v, ux, uy, vx, vy, ou, ov);
      defcorgammagrad(nvd, u, ux, uy, cu);
      defcorgammagrad(nvd, v, vx, vy, cv);
      EXPECT_EQ(as_vector(gu), as_vector(cu)) << "NVD, u";
      EXPECT_EQ(as_vector(gv), as_vector(cv)) << "NVD, v";
      EXPECT_EQ(as_vector(ou), as_vector(gu)) << "earlier form, u";
      EXPECT_EQ(as_vector(ov), as_vector(gv)) << "earlier form, v";
      double moved = 0.0;
      for (int i = 1; i <= g.ncells; ++i) moved += std::fabs(gu(i)) + std::fabs(gv(i));
      EXPECT_GT(moved, 1e-3);
    }
  }
}

}  // namespace
