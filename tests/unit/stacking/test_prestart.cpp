// Run set-up on the bundled example: the start state it leaves for the time loop.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "boundaries/bnd_def.h"
#include "derivatives/der_def.h"
#include "derivatives/der_lib.h"
#include "flow/flow_def.h"
#include "formulas/fric_lib.h"
#include "friction/fric_def.h"
#include "geospatial/geo_def.h"
#include "main/get_com_arg.h"
#include "main/zefrin_def.h"
#include "solvers/solv_def.h"
#include "stacking/prestart.h"
#include "stacking/reset_all_blocks.h"
#include "steering/steering_settings.h"
#include "test_close.h"
#include "utilities/diag_def.h"
#include "utilities/test_diag_fixture.h"

using namespace zefrin;

TEST_F(test_diag_fixture, prestart_leaves_the_basin_wet_with_its_bed_slopes) {
  const std::string src = std::string(ZEFRIN_TEST_SOURCE_DIR) + "/examples/basin/";
  for (const char* f : {"basin.cart", "basin.zfcards"}) std::filesystem::copy_file(src + f, dir_ / f);
  steering_default();
  get_com_arg({(dir_ / "basin.zfcards").string()});
  testing::internal::CaptureStdout();
  prestart();
  testing::internal::GetCapturedStdout();

  const geo_def_t& g = geo_def;
  const flow_def_t& f = flow_def;
  ASSERT_EQ(g.ncells, 2560);
  // A closed basin has no open boundary: the first pass dries it, so ponding is switched on and it is wet.
  EXPECT_TRUE(f.ponding);
  int nwet = 0;
  for (int i = 1; i <= g.ncells; ++i) nwet += f.iwet(i);
  EXPECT_EQ(nwet, g.ncells);
  for (int i = 1; i <= g.ncellsD; ++i) EXPECT_EQ(f.iwet1(i), f.iwet(i));
  // Every ghost face of the 64 x 40 basin is a wall, and the wet/dry pass dried every ghost cell.
  const bnd_def_t& b = bnd_def;
  EXPECT_EQ(b.nwall, 208);
  for (int w = 1; w <= b.nwall; ++w) EXPECT_EQ(f.iwet(g.cell2cell(b.wallface(w), b.wallcell(w))), 0) << w;
  // Start friction of the dynamic kind at rest: the drag of z0 = 1e-5 m, no stress.
  for (int i = 1; i <= g.ncells; i += 97) {
    EXPECT_EQ(fric_def.cfrict(i), fric_lib::fric_conv_length2drag(1.0e-5f, f.h(i))) << i;
    EXPECT_EQ(fric_def.taubm(i), 0.0f) << i;
  }

  // The bed is linear in x: every cell away from the walls has the slope of its neighbours' difference,
  // no slope in y, and a face elevation halfway between the two cells.
  int checked = 0;
  for (int i = 1; i <= g.ncells; ++i) {
    const int e = g.cell2cell(2, i), w = g.cell2cell(4, i), n = g.cell2cell(1, i), s = g.cell2cell(3, i);
    if (e > g.ncells || w > g.ncells || n > g.ncells || s > g.ncells) continue;
    const double slope = (g.zb(e) - g.zb(w)) / 50.0;
    EXPECT_TRUE(test_close(g.dzbx(i), slope, 1e-6, 1e-4)) << i;
    EXPECT_TRUE(test_close(g.dzby(i), 0.0, 1e-6)) << i;
    EXPECT_TRUE(test_close(g.zbk(2, i), 0.5 * (g.zb(i) + g.zb(e)), 1e-5)) << i;
    EXPECT_TRUE(test_close(f.eta(i), f.p(i) * f.gravinv, 1e-6)) << i;
    ++checked;
  }
  EXPECT_EQ(checked, 62 * 38);

  // The wet-cell operator is that of the start's wet flags (it was first built while every flag was 0, before
  // the start wet/dry pass): the start gradients of moving water come from it.
  array1<float> wx, wy;
  wx.allocate(g.ncellsD);
  wy.allocate(g.ncellsD);
  der_lib::der_grad_eval(der_def.gopwet, 0, g.zb, wx, wy);
  for (int i = 1; i <= g.ncells; ++i) {
    EXPECT_EQ(wx(i), g.dzbx(i)) << i;
    EXPECT_EQ(wy(i), g.dzby(i)) << i;
  }
}

TEST_F(test_diag_fixture, prestart_replaces_a_five_point_solver_once_before_sizing_its_storage) {
  // The telescoping example has joint cells: SIP, ICCG and ICCGSTAB cannot run there. The solver set-up
  // replaces them by GMRES before it sizes the storage, and the flow set-up then sets the limits of the
  // solver that runs: the same state as a run that asked for GMRES.
  const std::string src = std::string(ZEFRIN_TEST_SOURCE_DIR) + "/examples/telescoping/";
  std::filesystem::copy_file(src + "bay.tel", dir_ / "bay.tel");
  std::string cards = test_read(src + "bay.zfcards");
  cards.insert(cards.find("END_PARAMETERS"), "MATRIX_SOLVER SOLVER\n");
  struct state {
    int isolver, maxit, csr_rows;
    std::vector<int> nitsolv;
    std::string log;
  };
  const auto set_up = [&](const std::string& solver) {
    reset_all_blocks();
    std::string text = cards;
    text.replace(text.find("SOLVER\n"), 6, solver);
    test_write(dir_ / "bay.zfcards", text);
    steering_default();
    get_com_arg({(dir_ / "bay.zfcards").string()});
    std::filesystem::remove(diag_def.dgfile);
    testing::internal::CaptureStdout();
    prestart();
    testing::internal::GetCapturedStdout();
    state s{flow_def.isolver, flow_def.maxit, solv_def.csr_ia.allocated() ? solv_def.csr_ia.size() : 0, {}, log()};
    for (int e = 1; e <= 5; ++e) s.nitsolv.push_back(solv_def.nitsolv(e));
    return s;
  };
  const state gmres = set_up("GMRES");
  ASSERT_GT(geo_def.njointcells, 0);
  EXPECT_EQ(gmres.isolver, 4);
  EXPECT_EQ(gmres.csr_rows, geo_def.ncells + 1);
  for (const char* solver : {"SIP", "ICCG", "ICCGSTAB"}) {
    SCOPED_TRACE(solver);
    const state s = set_up(solver);
    EXPECT_EQ(s.isolver, 4);
    EXPECT_EQ(s.csr_rows, geo_def.ncells + 1) << "storage sized for the solver that runs";
    EXPECT_EQ(s.nitsolv, gmres.nitsolv);
    EXPECT_EQ(s.maxit, gmres.maxit);
    const std::string warning = "WARNING: Matrix solver " + std::string(solver) + " needs a Cartesian grid";
    const std::size_t at = s.log.find(warning);
    EXPECT_NE(at, std::string::npos) << s.log;
    EXPECT_EQ(s.log.find(warning, at + 1), std::string::npos) << "replaced once";
  }
}
