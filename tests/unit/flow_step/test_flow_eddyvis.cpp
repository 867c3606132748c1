// Horizontal eddy viscosity on small Cartesian grids of 10 m cells (mean area 100 m^2). The model values
// are checked against the closure formulas evaluated by hand: Falconer's depth-mean form, the parabolic
// profile nu = c u* h, Smagorinsky's subgrid form and the mixing length 0.41 l.
#include "flow_step/flow_eddyvis.h"
#include "flow_step/flow_imp_utils.h"
#include "friction/fric_def.h"
#include "interpolation/interpolation.h"
#include "flow/test_flow_fixture.h"
#include "steering/wave_flowgrid_def.h"
#include "test_threads.h"

namespace zefrin {
namespace {

class test_flow_eddyvis : public test_flow {
 protected:
  // n by n wet cells 2 m deep, u* 0.05 m/s, du/dx 0.01 1/s everywhere, walls all round.
  void test_setup(int n, int model) {
    test_grid(n, n);
    test_walls();
    flow_def.mturb = model;
    test_alloc();
    interp_init();
    flow_def_t& fd = flow_def;
    fd.vishorarea = fd.vishor * fd.vishor * geo_def.areaavg;
    fd.vishorarea2 = fd.vishorarea * fd.vishorarea;
    fd.h.fill(2.0f);
    fd.dux.fill(0.01f);
    fric_def.ustar.allocate(geo_def.ncellsD);
    fric_def.cfrict.allocate(geo_def.ncellsD);
    fric_def.ustar.fill(0.05f);
    if (model == 4) fd.diswall.fill(1.0e6f);  // no dry cell anywhere
  }
  static void test_waves(float hgt, float orb, float diss) {
    const int nd = geo_def.ncellsD;
    wave_flowgrid_def_t& w = wave_flowgrid_def;
    for (array1<float>* a : {&w.Whgt, &w.Worb, &w.wavediss}) a->allocate(nd);
    w.Whgt.fill(hgt);
    w.Worb.fill(orb);
    w.wavediss.fill(diss);
  }
};

TEST_F(test_flow_eddyvis, model_values_at_an_inner_cell) {
  struct row {
    int model;
    double vis;
  };
  // B = 0.0667 u* h = 0.00667; S^2 = 2 (du/dx)^2; vishor^2 areaavg = 4.
  const row rows[] = {{2, 0.006671}, {3, 0.056961}, {4, 0.0066818}, {5, 0.063240}};
  for (const row& r : rows) {
    reset_all_blocks();
    geo_default();
    flow_default();
    zefrin_def.noptset = optset_flow_only;
    test_setup(3, r.model);
    flow_eddyvis();
    EXPECT_TRUE(test_close(flow_def.vis(test_cell(2, 2)), r.vis, 0, 2e-5)) << r.model;
  }
  // With waves: cviswav H Worb + cvisbrk h (D/rho)^(1/3) on top of the parabolic value.
  reset_all_blocks();
  geo_default();
  flow_default();
  zefrin_def.noptset = optset_constant_waves;
  test_setup(3, 2);
  test_waves(1.0f, 0.5f, 100.0f);
  flow_eddyvis();
  EXPECT_TRUE(test_close(flow_def.vis(test_cell(2, 2)), 0.006671 + 0.25 + 0.092072, 0, 2e-5));
  // Flow only: no wave terms even though the fields exist.
  zefrin_def.noptset = optset_flow_only;
  flow_eddyvis();
  EXPECT_TRUE(test_close(flow_def.vis(test_cell(2, 2)), 0.006671, 0, 2e-5));
}

TEST_F(test_flow_eddyvis, limits_dry_cells_and_the_constant_model) {
  zefrin_def.noptset = optset_flow_only;
  test_setup(3, 2);
  flow_def.h.fill(1.0e4f);
  flow_eddyvis();
  EXPECT_EQ(flow_def.vis(test_cell(2, 2)), 20.0f);  // vismax
  // Models 3 to 5 give a dry active cell 1e-6 m^2/s, whatever the base viscosity (all cells dry here, so no
  // wet neighbour passes a value on).
  flow_def.h.fill(2.0f);
  flow_def.mturb = turb_subgrid;
  flow_def.visconst = 0.01f;
  flow_def.iwet.fill(0);
  flow_eddyvis();
  for (int i = 1; i <= geo_def.ncells; ++i) EXPECT_EQ(flow_def.vis(i), 1.0e-6f);
  flow_def.iwet.fill(1);
  // Mixing terms off: 0 everywhere, faces too.
  flow_def.mturb = turb_constant;
  flow_def.visconst = 0.0f;
  flow_eddyvis();
  for (int i = 1; i <= geo_def.ncells; ++i) EXPECT_EQ(flow_def.vis(i), 0.0f);
  for (int i = 1; i <= geo_def.ncells; ++i)
    for (int k = 1; k <= 4; ++k) EXPECT_EQ(flow_def.visk(k, i), 0.0f);
}

TEST_F(test_flow_eddyvis, wet_dry_edge) {
  // 3 x 4 grid, parabolic model with the depth of the row number so that rows differ; the bottom-middle
  // cell is dry.
  zefrin_def.noptset = optset_flow_only;
  test_grid(3, 4);
  test_walls();
  flow_def.mturb = turb_parabolic;
  test_alloc();
  interp_init();
  fric_def.ustar.allocate(geo_def.ncellsD);
  fric_def.cfrict.allocate(geo_def.ncellsD);
  fric_def.ustar.fill(0.05f);
  const geo_def_t& g = geo_def;
  for (int i = 1; i <= g.ncells; ++i) flow_def.h(i) = static_cast<float>(g.jcell(i));
  const int dry = test_cell(2, 1);
  flow_def.iwet(dry) = 0;
  for (int w = 1; w <= bnd_def.nwall; ++w) flow_def.iwet(g.cell2cell(bnd_def.wallface(w), bnd_def.wallcell(w))) = 0;
  flow_eddyvis();
  const float c = flow_def.visconst;
  // The cell above the dry one takes the excess of its northern neighbour and passes it south.
  const int above = test_cell(2, 2);
  const int north = test_cell(2, 3);
  EXPECT_FLOAT_EQ(flow_def.vis(north), 0.0667f * 0.05f * 3.0f + c);
  EXPECT_EQ(flow_def.vis(above), (flow_def.vis(north) - c) / (1.0f + 1e-15f) + c);
  EXPECT_EQ(flow_def.vis(dry), flow_def.vis(above));
  // The face between them carries none, and nor does a wall face.
  EXPECT_EQ(flow_def.visk(3, above), 0.0f);
  EXPECT_EQ(flow_def.visk(1, dry), 0.0f);
  EXPECT_EQ(flow_def.visk(4, test_cell(1, 3)), 0.0f);
  // An inner face between wet cells holds the mean of its two cells (equal weights on a uniform grid).
  EXPECT_FLOAT_EQ(flow_def.visk(1, above), 0.5f * (flow_def.vis(above) + flow_def.vis(north)));
}

TEST_F(test_flow_eddyvis, wet_edge_cell_takes_the_mean_of_its_wet_neighbours) {
  zefrin_def.noptset = optset_flow_only;
  test_setup(3, 2);
  const int c = test_cell(2, 2);
  flow_def.iwetedge(c) = 1;
  for (int k = 1; k <= 4; ++k) flow_def.iwet(geo_def.cell2cell(k, c)) = 0;
  flow_eddyvis();
  EXPECT_EQ(flow_def.vis(c), flow_def.visconst);  // no wet neighbour left
}

TEST_F(test_flow_eddyvis, dry_cell_between_two_wet_cells_of_a_mesh) {
  // The mesh rule on a row of three cells: the dry middle cell takes the value of the wet neighbour with
  // the higher cell number.
  zefrin_def.noptset = optset_flow_only;
  test_setup(3, 2);
  geo_def.npolycells = geo_def.ncells;
  for (int i = 1; i <= geo_def.ncells; ++i) flow_def.h(i) = static_cast<float>(i);
  const int mid = test_cell(2, 2), w = test_cell(1, 2), e = test_cell(3, 2);
  for (int i = 1; i <= geo_def.ncells; ++i) flow_def.iwet(i) = i == w || i == e ? 1 : 0;
  flow_eddyvis();
  EXPECT_EQ(flow_def.vis(mid), flow_def.vis(std::max(w, e)));
  EXPECT_NE(flow_def.vis(w), flow_def.vis(e));
}

TEST_F(test_flow_eddyvis, same_bits_with_one_and_four_threads) {
  zefrin_def.noptset = optset_constant_waves;
  test_setup(30, 5);
  test_waves(0.8f, 0.3f, 50.0f);
  const int nd = geo_def.ncellsD;
  for (int i = 1; i <= nd; ++i) {
    const float s = static_cast<float>(i);
    flow_def.dux(i) = 0.01f * std::sin(0.3f * s);
    flow_def.dvy(i) = 0.02f * std::cos(0.2f * s);
    flow_def.h(i) = 1.0f + 0.001f * s;
  }
  for (int i = 1; i <= geo_def.ncells; i += 7) flow_def.iwet(i) = 0;
  std::vector<float> one;
  for (int threads : {1, 4}) {
    test_force_threads(threads);
    flow_eddyvis();
    std::vector<float> r(flow_def.vis.data(), flow_def.vis.data() + nd);
    r.insert(r.end(), flow_def.visk.data(), flow_def.visk.data() + 4 * nd);
    if (threads == 1)
      one = r;
    else
      EXPECT_EQ(r, one);
  }
}

}  // namespace
}  // namespace zefrin
