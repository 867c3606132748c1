// Set-up of the explicit solver on telescoping grids: the face lists and slots on four small grids (uniform;
// an L of refined cells, so that coarse cells face two finer ones across one and two sides; refinement at
// the grid edge; a water-level string), the level stencils and their weights worked out by hand, the 10 %
// size bounds, and the stop on a neighbour table whose coarse cell does not list its finer neighbour.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "explicit/exp_global_def.h"
#include "explicit/exp_tel.h"
#include "explicit/telescoping/exp_tel_def.h"
#include "geospatial/geo_def.h"
#include "test_exp_tel_fixture.h"

namespace zefrin {

namespace {

// The active cell whose centre is (x, y).
int cell_at(double x, double y) {
  const geo_def_t& g = geo_def;
  for (int i = 1; i <= g.ncells; ++i)
    if (std::fabs(g.x(i) - x) < 1e-3 && std::fabs(g.y(i) - y) < 1e-3) return i;
  ADD_FAILURE() << "no cell at " << x << ", " << y;
  return 0;
}

// Every interior face in exactly two telfaceid slots (one per cell), every face on a ghost in one, and
// the slot's neighbour is the face's other cell.
void expect_faces_listed_once_per_cell() {
  const exp_tel_def_t& t = exp_tel_def;
  const int nc = geo_def.ncells;
  std::map<int, int> nx, ny;
  for (int c = 1; c <= nc; ++c)
    for (int s = 1; s <= 8; ++s) {
      const int f = t.telfaceid(s, c);
      if (f == 0) continue;
      const bool x = s >= 3 && s <= 4 ? true : s >= 7;
      const array2<int>& cells = x ? t.fxcells : t.fycells;
      ++(x ? nx : ny)[f];
      EXPECT_TRUE(cells(1, f) == c || cells(2, f) == c) << "cell " << c << " slot " << s;
      EXPECT_EQ(t.telcellid(s, c), cells(1, f) == c ? cells(2, f) : cells(1, f)) << "cell " << c << " slot " << s;
    }
  for (int f = 1; f <= t.nfacex; ++f) EXPECT_EQ(nx[f], t.fxbnd(f) ? 1 : 2) << "x-face " << f;
  for (int f = 1; f <= t.nfacey; ++f) EXPECT_EQ(ny[f], t.fybnd(f) ? 1 : 2) << "y-face " << f;
  // The regular and telescoping lists partition each face list.
  EXPECT_EQ(t.nregfacex + t.ntelfacex, t.nfacex);
  EXPECT_EQ(t.nregfacey + t.ntelfacey, t.nfacey);
  EXPECT_EQ(t.nregcells + t.ntelcells, nc);
}

bool listed(const array1<int>& a, int n, int v) {
  for (int k = 1; k <= n; ++k)
    if (a(k) == v) return true;
  return false;
}

const char* const cards = "HYDRO_TIMESTEP 1 sec\nDURATION_RUN 1 hrs\nDRYING_DEPTH 0.05 m\n";

}  // namespace

TEST_F(test_exp_tel, uniform_grid_every_face_regular) {
  test_tel(test_tel_refined(3, 2, 10.0, [](int, int) { return false; }, [](double, double) { return 2.0; }));
  test_setup_tel(cards);
  const exp_tel_def_t& t = exp_tel_def;
  // Per row a west ghost face, two interior faces and an east ghost face; per column likewise.
  EXPECT_EQ(t.nfacex, 8);
  EXPECT_EQ(t.nfacey, 9);
  EXPECT_EQ(t.ntelcells, 0);
  EXPECT_EQ(t.ntelfacex, 0);
  EXPECT_EQ(t.ntelfacey, 0);
  EXPECT_EQ(t.nghostpair, 10);
  expect_faces_listed_once_per_cell();
  // The interior x-face between the two lower-left cells: the y-faces north of its cells, the x-face
  // between their north neighbours, its south side on the grid edge (the face itself); plain weights.
  const int w = cell_at(5, 5), e = cell_at(15, 5), nw = cell_at(5, 15), ne = cell_at(15, 15);
  const int f = t.telfaceid(7, e);
  EXPECT_EQ(t.telfaceid(3, w), f);
  const int want[9] = {0, t.telfaceid(1, e), t.telfaceid(1, w), t.telfaceid(7, ne), f, t.telfaceid(7, ne), f,
                       t.telfaceid(1, e), t.telfaceid(1, w)};
  for (int k = 1; k <= 8; ++k) EXPECT_EQ(t.fxside(k, f), want[k]) << "entry " << k;
  EXPECT_EQ(t.telfaceid(5, ne), t.telfaceid(1, e));
  EXPECT_TRUE(t.fxsame(f));
  EXPECT_EQ(t.fxcells(3, f), w);
  EXPECT_EQ(t.fxcells(4, f), e);
  EXPECT_FLOAT_EQ(t.fxwt(1, f), 1.0f);
  EXPECT_FLOAT_EQ(t.fxwt(3, f), 0.0f);
  // Ghost cells take their active cell's size; the start surface sits at 0.
  for (int k = 1; k <= t.nghostpair; ++k) EXPECT_FLOAT_EQ(t.dx(t.ghostpair(2, k)), 10.0f);
  EXPECT_FLOAT_EQ(flow_def.eta(nw), 0.0f);
  EXPECT_FLOAT_EQ(flow_def.eta(t.ghostpair(2, 1)), 0.0f);
  for (int i = 1; i <= geo_def.ncells; ++i) EXPECT_TRUE(exp_global_def.activity(i, 3));
}

TEST_F(test_exp_tel, refined_l_shape_stencils_and_weights) {
  // 4 x 4 cells of 20 m; (2,2), (2,3) and (3,3) refined. The coarse cell C = (3,2) has two fine west
  // neighbours and two fine north neighbours; the coarse cell S = (2,1) two fine north neighbours.
  auto refined = [](int i, int j) { return (i == 2 && (j == 2 || j == 3)) || (i == 3 && j == 3); };
  test_tel(test_tel_refined(4, 4, 20.0, refined, [](double, double) { return 2.0; }));
  test_setup_tel(cards);
  const exp_tel_def_t& t = exp_tel_def;
  expect_faces_listed_once_per_cell();
  const int C = cell_at(50, 30), fn = cell_at(35, 35), fs = cell_at(35, 25);
  EXPECT_EQ(t.telcellid(7, C), fs);  // west side, south part first
  EXPECT_EQ(t.telcellid(8, C), fn);
  EXPECT_EQ(t.telcellid(1, C), cell_at(45, 45));  // north side, west part first
  EXPECT_EQ(t.telcellid(2, C), cell_at(55, 45));
  // Both west faces made from C, slot 7 first; each fine cell holds its own in slot 3.
  const int f7 = t.telfaceid(7, C), f8 = t.telfaceid(8, C);
  EXPECT_EQ(f8, f7 + 1);
  EXPECT_EQ(t.telfaceid(3, fs), f7);
  EXPECT_EQ(t.telfaceid(3, fn), f8);
  EXPECT_FLOAT_EQ(t.fxlen(f7), 10.0f);

  struct stencil_case {
    const char* what;
    bool xface;
    int f, k3, k4;
    float w1, w2, w3, w4;
    bool coarse_first_side;  // fxwcoarse / fyscoarse
  };
  const int S = cell_at(30, 10);
  const int fyw = t.telfaceid(1, S);  // the face to the west one of S's two fine north neighbours
  const stencil_case rows[] = {
      // Fine cell against the north part of C's west side: C's two fine north neighbours, 1/8 each.
      {"north part, two neighbours", true, f8, cell_at(45, 45), cell_at(55, 45), 0.75f, 1.0f, 0.125f, 0.125f, false},
      // Against the south part: C's one coarse south neighbour, 1/4.
      {"south part, one neighbour", true, f7, cell_at(50, 10), cell_at(50, 10), 0.75f, 1.0f, 0.25f, 0.0f, false},
      // A coarse south cell under the west fine cell: its west neighbour (on the grid edge side the coarse
      // cell (1,1)), the coarse weight second.
      {"coarse south cell", false, fyw, cell_at(10, 10), cell_at(10, 10), 1.0f, 0.75f, 0.25f, 0.0f, true},
  };
  for (const stencil_case& r : rows) {
    SCOPED_TRACE(r.what);
    const array2<int>& cells = r.xface ? t.fxcells : t.fycells;
    const array2<float>& wt = r.xface ? t.fxwt : t.fywt;
    EXPECT_EQ(cells(3, r.f), r.k3);
    EXPECT_EQ(cells(4, r.f), r.k4);
    EXPECT_FLOAT_EQ(wt(1, r.f), r.w1);
    EXPECT_FLOAT_EQ(wt(2, r.f), r.w2);
    EXPECT_FLOAT_EQ(wt(3, r.f), r.w3);
    EXPECT_FLOAT_EQ(wt(4, r.f), r.w4);
    EXPECT_EQ(r.xface ? t.fxwcoarse(r.f) : t.fyscoarse(r.f), r.coarse_first_side);
    EXPECT_FALSE(r.xface ? t.fxsame(r.f) : t.fysame(r.f));
    EXPECT_TRUE(r.xface ? listed(t.telfacex, t.ntelfacex, r.f) : listed(t.telfacey, t.ntelfacey, r.f));
  }
  // The x-face between the two fine cells under the coarse (3,4): one coarser north neighbour over both,
  // so its north entries are that cell's west and east faces, and the face is telescoping.
  const int a = cell_at(45, 55), b = cell_at(55, 55), P = cell_at(50, 70);
  const int g = t.telfaceid(7, b);
  EXPECT_EQ(t.telfaceid(3, a), g);
  EXPECT_EQ(t.fxside(3, g), t.telfaceid(3, P));
  EXPECT_EQ(t.fxside(5, g), t.telfaceid(7, P));
  EXPECT_TRUE(listed(t.telfacex, t.ntelfacex, g));
  // A boundary face whose cell has two faces on the far side is telescoping: S's south edge.
  EXPECT_NE(t.fynext(2, t.telfaceid(5, S)), 0);
  EXPECT_TRUE(listed(t.telfacey, t.ntelfacey, t.telfaceid(5, S)));
  // The second east face of a coarser west cell takes position 2.
  const int W = cell_at(10, 30);
  for (int k = 1; k <= t.ntelfacex; ++k) {
    const int f = t.telfacex(k);
    if (f == t.telfaceid(3, W)) {
      EXPECT_EQ(t.telposx(k), 1);
    }
    if (f == t.telfaceid(4, W)) {
      EXPECT_EQ(t.telposx(k), 2);
    }
  }
  EXPECT_TRUE(listed(t.telcells, t.ntelcells, C));
  EXPECT_FALSE(listed(t.telcells, t.ntelcells, fn));
}

TEST_F(test_exp_tel, refinement_at_the_grid_edge) {
  // 3 x 2 cells of 20 m with the south-west one refined: fine cells on two edges, a coarse cell north of
  // them with two south neighbours, one east of them with two west neighbours.
  test_tel(test_tel_refined(3, 2, 20.0, [](int i, int j) { return i == 1 && j == 1; },
                            [](double, double) { return 2.0; }));
  test_setup_tel(cards);
  const exp_tel_def_t& t = exp_tel_def;
  expect_faces_listed_once_per_cell();
  const int nc = geo_def.ncells;
  const int sw = cell_at(5, 5), n = cell_at(10, 30);
  // The fine corner cell: ghosts west and south, each with its own face.
  EXPECT_GT(t.telcellid(7, sw), nc);
  EXPECT_GT(t.telcellid(5, sw), nc);
  EXPECT_TRUE(t.fxbnd(t.telfaceid(7, sw)));
  EXPECT_FLOAT_EQ(t.fxlen(t.telfaceid(7, sw)), 10.0f);
  // The coarse cell north of the fine ones: its west ghost face is 20 m, its south faces 10 m. The face
  // to the fine cell under its west half takes the coarse cell's west neighbour, a ghost: no
  // interpolation, the ghost named twice.
  EXPECT_FLOAT_EQ(t.fxlen(t.telfaceid(7, n)), 20.0f);
  const int nwf = cell_at(5, 15);
  const int f = t.telfaceid(6, n);
  EXPECT_EQ(t.telcellid(6, n), nwf);
  EXPECT_EQ(t.telfaceid(1, nwf), f);
  EXPECT_FLOAT_EQ(t.fylen(f), 10.0f);
  EXPECT_GT(t.fycells(3, f), nc);
  EXPECT_EQ(t.fycells(3, f), t.fycells(4, f));
  EXPECT_FLOAT_EQ(t.fywt(1, f), 1.0f);
  EXPECT_FLOAT_EQ(t.fywt(2, f), 1.0f);
  EXPECT_FLOAT_EQ(t.fywt(3, f), 0.0f);
  EXPECT_FALSE(t.fyscoarse(f));
  // Ghost cells of fine cells are fine-sized, of coarse cells coarse-sized.
  EXPECT_FLOAT_EQ(t.dx(t.telcellid(7, sw)), 10.0f);
  EXPECT_FLOAT_EQ(t.dx(t.telcellid(7, n)), 20.0f);
}

TEST_F(test_exp_tel, level_string_cells_and_their_boundary_faces) {
  // A single water-level string on the west column of a uniform 3 x 3 grid.
  test_tel(test_tel_refined(3, 3, 10.0, [](int, int) { return false; }, [](double, double) { return 2.0; }));
  test_write("s.bid", test_bid_text({{1, 4, 7}}));
  test_setup_tel(std::string(cards) +
                 "BOUNDARY_BEGIN\n CELLSTRING s.bid 1\n WSE_BEGIN\n  WSE_VALUE 0.1\n WSE_END\nBOUNDARY_END\n");
  const exp_tel_def_t& t = exp_tel_def;
  ASSERT_EQ(t.nwsefacex, 3);
  EXPECT_EQ(t.nwsefacey, 1);  // the south-west cell's south face
  for (int k = 1; k <= 3; ++k) {
    const int f = t.wsefacex(k), c = t.fxcells(1, f);
    EXPECT_EQ(t.telfaceid(7, c), f);
    EXPECT_EQ(t.fxnext(1, f), t.telfaceid(3, c));
    EXPECT_EQ(t.fxnext(2, f), 0);
    EXPECT_FALSE(exp_global_def.activity(c, 3));
  }
  EXPECT_TRUE(exp_global_def.activity(cell_at(15, 15), 3));
  EXPECT_NE(test_console_.find("ext w = 3"), std::string::npos) << test_console_;
}

TEST_F(test_exp_tel, size_bounds_of_ten_percent) {
  // Two cells side by side, west dx and east dx. Sizes within 10 % are the same in the stencils, exactly
  // 10 % too; the regular-face test is strict, so exactly 10 % makes the face telescoping.
  struct size_case {
    float dxw, dxe;
    bool regular;    // the face between them
    bool side_same;  // transverse stencil of equal sizes (e7 = e1; an east cell coarser gives e7 = its south face)
  } rows[] = {
      {10.0f, 10.9f, true, true}, {10.0f, 11.0f, false, true}, {10.0f, 11.5f, false, false},
      {11.0f, 10.0f, true, true}, {10.0f, 9.1f, true, true},   {10.0f, 9.0f, false, true},
  };
  for (const size_case& r : rows) {
    SCOPED_TRACE(std::to_string(r.dxw) + " " + std::to_string(r.dxe));
    test_reset_keeping_log();
    test_tel({{0.0, 0.0, r.dxw, 10.0, 2.0}, {r.dxw, 0.0, r.dxe, 10.0, 2.0}});
    test_setup_tel(cards);
    const exp_tel_def_t& t = exp_tel_def;
    const int f = t.telfaceid(7, 2);
    EXPECT_EQ(listed(t.regfacex, t.nregfacex, f), r.regular);
    EXPECT_EQ(t.fxside(7, f) == t.fxside(1, f), r.side_same);
  }
  // The level stencil compares dy the same way: (west dy, east dy) -> the same size.
  struct level_case {
    float dyw, dye;
    bool same, west_coarse;
  } levels[] = {{9.0f, 10.0f, true, false}, {11.0f, 10.0f, true, false}, {8.9f, 10.0f, false, false},
                {11.1f, 10.0f, false, true}};
  exp_tel_def_t& t = exp_tel_def;
  const int f = t.telfaceid(7, 2);
  for (const level_case& r : levels) {
    SCOPED_TRACE(std::to_string(r.dyw) + " " + std::to_string(r.dye));
    t.dy(1) = r.dyw;
    t.dy(2) = r.dye;
    t.fxwcoarse(f) = false;
    exp_gradient_indexes_tel();
    EXPECT_EQ(t.fxsame(f), r.same);
    EXPECT_EQ(t.fxwcoarse(f), r.west_coarse);
    // Across the grid edge there is nothing to interpolate from: the ghost named twice, plain weights.
    EXPECT_FLOAT_EQ(t.fxwt(3, f), 0.0f);
  }
}

TEST_F(test_exp_tel, coarse_cell_not_listing_its_fine_neighbour_stops_set_up) {
  // The refined L of the stencil test; then the coarse cell west of (2,2) loses its north-east neighbour
  // from its table, as a hand-built table might.
  auto refined = [](int i, int j) { return (i == 2 && (j == 2 || j == 3)) || (i == 3 && j == 3); };
  test_tel(test_tel_refined(4, 4, 20.0, refined, [](double, double) { return 2.0; }));
  test_setup_tel(cards);
  exp_tel_def_t& t = exp_tel_def;
  const int W = cell_at(10, 30);
  ASSERT_EQ(t.telcellid(3, W), cell_at(25, 35));
  t.telcellid(3, W) = t.telcellid(4, W);
  t.telcellid(4, W) = 0;
  test_take_log();
  testing::internal::CaptureStdout();
  EXPECT_THROW(exp_gradient_indexes_tel(), run_stopped);
  const std::string console = testing::internal::GetCapturedStdout();
  const std::string face = std::to_string(t.telfaceid(3, W));
  EXPECT_NE(console.find(" problem with grid indexing, xface i = , " + face + "\n"), std::string::npos) << console;
  EXPECT_NE(test_take_log().find("a coarse cell does not list its finer neighbour"), std::string::npos);
}

TEST_F(test_exp_tel, incomplete_advection_stencil_names_its_holes_and_stops) {
  // The refined L; one interior telescoping x-face loses the x-face north of it and a y-face of its
  // north edge, as a hand-built table might leave them.
  auto refined = [](int i, int j) { return (i == 2 && (j == 2 || j == 3)) || (i == 3 && j == 3); };
  test_tel(test_tel_refined(4, 4, 20.0, refined, [](double, double) { return 2.0; }));
  test_setup_tel(cards);
  exp_tel_def_t& t = exp_tel_def;
  int f = 0;
  for (int k = 1; k <= t.ntelfacex && f == 0; ++k)
    if (!t.fxbnd(t.telfacex(k))) f = t.telfacex(k);
  ASSERT_NE(f, 0);
  t.fxside(5, f) = 0;
  t.fxside(1, f) = 0;
  const std::string n = std::to_string(f);
  // The cells of the missing northern face are checked only with the mixing terms on.
  const struct {
    int mixterms;
    std::string lines;
  } rows[] = {{1, " c15  " + n + "\n c25  " + n + "\n cadvf1   " + n + "\n cadvf5   " + n + "\n"},
              {0, " cadvf1   " + n + "\n cadvf5   " + n + "\n"}};
  for (const auto& r : rows) {
    exp_global_def.mixterms = r.mixterms;
    t.telqyu(f) = -7.0f;
    test_take_log();
    testing::internal::CaptureStdout();
    EXPECT_THROW(update_advection_tel(), run_stopped);
    const std::string console = testing::internal::GetCapturedStdout();
    EXPECT_EQ(console.substr(0, r.lines.size()), r.lines) << console;
    EXPECT_NE(test_take_log().find("the stencil of an x-face is incomplete"), std::string::npos);
    EXPECT_FLOAT_EQ(t.telqyu(f), -7.0f);  // stopped before the face's flux was stored
  }
}

}  // namespace zefrin
