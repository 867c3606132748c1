// Set-up and update of the gradient operators, and the coefficients of each builder.
#include <map>
#include <string>

#include "test_der_fixture.h"
#include "utilities/fortran_format.h"

namespace zefrin {
namespace {

using test_der_operators = test_der;

// The x- or y-stencil of cell i as cell id -> coefficient.
std::map<int, double> test_stencil(const gradop_type& gop, int i, char axis) {
  std::map<int, double> m;
  const int n = axis == 'x' ? gop.nsx(i) : gop.nsy(i);
  for (int j = 1; j <= n; ++j) {
    const int id = axis == 'x' ? gop.isx(j, i) : gop.isy(j, i);
    m[id] += axis == 'x' ? gop.wcx(j, i) : gop.wcy(j, i);
  }
  return m;
}

void test_expect_stencil(const std::map<int, double>& got, const std::map<int, double>& want, double atol) {
  ASSERT_EQ(got.size(), want.size());
  for (const auto& [id, c] : want) {
    ASSERT_TRUE(got.count(id)) << "cell " << id << " missing";
    EXPECT_TRUE(test_close(got.at(id), c, atol)) << "cell " << id;
  }
}

TEST_F(test_der_operators, scheme_fallback_and_capacity_by_grid) {
  struct row {
    const char* grid;
    bool skewcor;
    int idergrad, nstenmax;
  };
  // Cartesian: all cells simple, CBGGCR falls back to CBGG; telescoping: joint cells keep it while the
  // skewness correction is on; a mesh keeps it and has room for the extended stencil.
  const row rows[] = {{"cart", true, 1, 3}, {"tel", true, 2, 7}, {"tel", false, 1, 7}, {"mesh", true, 2, 17}};
  for (const row& r : rows) {
    SCOPED_TRACE(r.grid + std::string(r.skewcor ? " skewcor" : ""));
    reset_all_blocks();
    geo_default();
    der_default();
    const std::string grid = r.grid;
    if (grid == "cart") test_cart({10, 10, 10}, {10, 10, 10});
    if (grid == "tel") test_tel_grid();
    if (grid == "mesh") test_mesh_grid();
    flow_def.skewcor = r.skewcor;
    der_init();
    EXPECT_EQ(der_def.idergrad, r.idergrad);
    for (const gradop_type* gop : {&der_def.gopall, &der_def.gopwet}) {
      EXPECT_EQ(gop->ischeme, r.idergrad);
      EXPECT_EQ(gop->nstenmax, r.nstenmax);
      EXPECT_EQ(gop->ncell, geo_def.ncellsD);
      EXPECT_EQ(gop->nstenmax2, r.idergrad == 2 ? geo_def.nmaxfaces + 1 : 0);
    }
    EXPECT_EQ(der_def.gopall.id, 0);
    EXPECT_EQ(der_def.gopwet.id, 1);
    // Ghost cells have empty stencils.
    for (int i = geo_def.ncells + 1; i <= geo_def.ncellsD; ++i) {
      EXPECT_EQ(der_def.gopall.nsx(i), 0);
      EXPECT_EQ(der_def.gopall.nsy(i), 0);
    }
  }
}

TEST_F(test_der_operators, green_gauss_coefficients) {
  // Uniform 10 m cells: the central difference, without the cell itself.
  test_cart({10, 10, 10}, {10, 10, 10});
  der_init();
  const int c = test_cell(2, 2);
  const auto& g = geo_def;
  test_expect_stencil(test_stencil(der_def.gopall, c, 'x'), {{g.cell2cell(2, c), 0.05}, {g.cell2cell(4, c), -0.05}},
                      1e-7);
  test_expect_stencil(test_stencil(der_def.gopall, c, 'y'), {{g.cell2cell(1, c), 0.05}, {g.cell2cell(3, c), -0.05}},
                      1e-7);

  // Uneven columns 4, 10, 30 m: face weights dx(i)/(dx(i)+dx(nb)), so the own coefficient stays.
  reset_all_blocks();
  geo_default();
  test_cart({4, 10, 30}, {10, 10, 10});
  der_init();
  const int m = test_cell(2, 2);
  const double we = 10.0 / 40.0, ww = 10.0 / 14.0;  // weights of the east and west neighbours
  test_expect_stencil(test_stencil(der_def.gopall, m, 'x'),
                      {{m, ((1 - we) - (1 - ww)) / 10.0}, {geo_def.cell2cell(2, m), we / 10.0},
                       {geo_def.cell2cell(4, m), -ww / 10.0}},
                      1e-7);
  double s = 0.0;
  for (int j = 1; j <= der_def.gopall.nsx(m); ++j) s += der_def.gopall.wcx(j, m);
  EXPECT_TRUE(test_close(s, 0.0, 1e-8));
}

TEST_F(test_der_operators, wet_operator_skips_dry_cells) {
  test_cart({10, 10, 10, 10}, {10, 10, 10});
  const int c = test_cell(2, 2), e = test_cell(3, 2), d = test_cell(3, 3);
  flow_def.iwet(e) = 0;  // east neighbour of c dry
  flow_def.iwet(d) = 0;  // a dry cell
  der_init();
  const auto& g = geo_def;
  // The dry east face takes the cell's own value.
  test_expect_stencil(test_stencil(der_def.gopwet, c, 'x'), {{c, 0.05}, {g.cell2cell(4, c), -0.05}}, 1e-7);
  test_expect_stencil(test_stencil(der_def.gopall, c, 'x'), {{e, 0.05}, {g.cell2cell(4, c), -0.05}}, 1e-7);
  EXPECT_EQ(der_def.gopwet.nsx(d), 0);
  EXPECT_EQ(der_def.gopwet.nsy(d), 0);
  EXPECT_EQ(der_def.gopall.nsx(d), 2);
  EXPECT_EQ(der_def.nwetchg, 0);
}

TEST_F(test_der_operators, update_rebuilds_around_cells_that_wet_or_dry) {
  test_cart({10, 10, 10, 10}, {10, 10, 10});
  der_init();
  const gradop_type& w = der_def.gopwet;
  const gradop_type& a = der_def.gopall;

  // No change: nothing rebuilt.
  der_update();
  EXPECT_EQ(der_def.nwetchg, 0);

  // An interior cell dries: it and its four active neighbours, in increasing order.
  const int c = test_cell(2, 2);
  flow_def.iwet(c) = 0;
  der_update();
  std::vector<int> want{c};
  for (int k = 1; k <= 4; ++k) want.push_back(geo_def.cell2cell(k, c));
  std::sort(want.begin(), want.end());
  ASSERT_EQ(der_def.nwetchg, 5);
  for (int l = 1; l <= 5; ++l) EXPECT_EQ(der_def.iwetchg(l), want[static_cast<std::size_t>(l - 1)]);
  EXPECT_EQ(w.nsx(c), 0);
  EXPECT_EQ(a.nsx(c), 2);
  const int e = geo_def.cell2cell(2, c);
  test_expect_stencil(test_stencil(w, e, 'x'), {{e, -0.05}, {geo_def.cell2cell(2, e), 0.05}}, 1e-7);

  // A corner cell wets again after drying: its ghost neighbours are not listed.
  der_update();
  EXPECT_EQ(der_def.nwetchg, 0);
  const int corner = test_cell(1, 1);
  flow_def.iwet(corner) = 0;
  der_update();
  EXPECT_EQ(der_def.nwetchg, 3);
  flow_def.iwet(corner) = 1;
  flow_def.iwet(c) = 1;
  der_update();
  EXPECT_EQ(der_def.nwetchg, 6);  // the two neighbourhoods share the cells (1, 2) and (2, 1)
  for (int i = 1; i <= geo_def.ncells; ++i) {
    ASSERT_EQ(w.nsx(i), a.nsx(i)) << i;
    for (int j = 1; j <= w.nsx(i); ++j) EXPECT_EQ(w.wcx(j, i), a.wcx(j, i));
  }

  // A ghost cell that dries on its own brings in its active cell.
  const int ghost = geo_def.cell2cell(4, corner);
  ASSERT_GT(ghost, geo_def.ncells);
  flow_def.iwet(ghost) = 0;
  der_update();
  ASSERT_EQ(der_def.nwetchg, 1);
  EXPECT_EQ(der_def.iwetchg(1), corner);
  test_expect_stencil(test_stencil(w, corner, 'x'), {{corner, -0.05}, {geo_def.cell2cell(2, corner), 0.05}}, 1e-7);
}

TEST_F(test_der_operators, least_squares_coefficients) {
  // Uniform spacing: the central difference whatever the power.
  for (int p : {0, 1, 2}) {
    SCOPED_TRACE(p);
    reset_all_blocks();
    geo_default();
    der_default();
    test_cart({10, 10, 10}, {10, 10, 10});
    der_def.idergrad = 6;
    der_def.invdistpow = p;
    der_init();
    const int c = test_cell(2, 2);
    test_expect_stencil(test_stencil(der_def.gopall, c, 'x'),
                        {{geo_def.cell2cell(2, c), 0.05}, {geo_def.cell2cell(4, c), -0.05}}, 1e-7);
    test_expect_stencil(test_stencil(der_def.gopall, c, 'y'),
                        {{geo_def.cell2cell(1, c), 0.05}, {geo_def.cell2cell(3, c), -0.05}}, 1e-7);
  }
}

TEST_F(test_der_operators, least_squares_falls_back_in_a_one_cell_channel) {
  // Wet operator: only the east and west neighbours of the middle row are wet.
  test_cart({10, 10, 10, 10}, {10, 10, 10});
  der_def.idergrad = 6;
  for (int i = 1; i <= geo_def.ncellsD; ++i) flow_def.iwet(i) = 0;
  for (int i = 1; i <= 4; ++i) flow_def.iwet(test_cell(i, 2)) = 1;
  flow_def.iwet(test_cell(1, 3)) = 0;
  test_take_log();
  der_init();
  const std::string log = test_take_log();
  const int c = test_cell(2, 2);
  EXPECT_NE(log.find("WARNING: Problem in Cell-based weighted least-squares method\n  Ill conditioned matrix\n"
                     "  Cell: " + std::to_string(geo_def.active2full(c)) + "\n  Calculating using CBGG"),
            std::string::npos)
      << log;
  // Green-Gauss with the dry north and south faces closed on the cell's own value.
  test_expect_stencil(test_stencil(der_def.gopwet, c, 'x'),
                      {{geo_def.cell2cell(2, c), 0.05}, {geo_def.cell2cell(4, c), -0.05}}, 1e-7);
  EXPECT_EQ(der_def.gopwet.nsy(c), 0);
  // Dry cells get empty stencils without a warning of their own.
  EXPECT_EQ(log.find("  Cell: " + std::to_string(geo_def.active2full(test_cell(2, 1))) + "\n"), std::string::npos);
  EXPECT_EQ(der_def.gopwet.nsx(test_cell(2, 1)), 0);
}

TEST_F(test_der_operators, finite_difference_coefficients) {
  // Centres at x = 5, 15, 35: a = 10, b = 20 at the middle column.
  test_cart({10, 10, 30}, {10, 10, 10});
  der_def.idergrad = 8;
  der_def.islopelim = 1;
  const int c = test_cell(2, 2), e = test_cell(3, 2), w = test_cell(1, 2);
  flow_def.iwet(test_cell(3, 3)) = 0;
  flow_def.iwet(test_cell(2, 3)) = 0;
  der_init();
  test_expect_stencil(test_stencil(der_def.gopall, c, 'x'), {{e, 1.0 / 60}, {w, -1.0 / 15}, {c, 1.0 / 20}}, 1e-7);
  // Wet operator: north neighbour dry, the backward difference.
  test_expect_stencil(test_stencil(der_def.gopwet, c, 'y'), {{c, 0.1}, {test_cell(2, 1), -0.1}}, 1e-7);
  // Spacing ratio of the limiters: (x(i) - x(W)) / (x(E) - x(i)).
  EXPECT_FLOAT_EQ(der_def.limratx(c), 0.5f);
  EXPECT_FLOAT_EQ(der_def.limraty(c), 1.0f);

  // East neighbour dry in the wet operator: the backward difference along x.
  flow_def.iwet(e) = 0;
  der_update();
  test_expect_stencil(test_stencil(der_def.gopwet, c, 'x'), {{c, 0.1}, {w, -0.1}}, 1e-7);
  flow_def.iwet(w) = 0;
  der_update();
  EXPECT_EQ(der_def.gopwet.nsx(c), 0);
}

TEST_F(test_der_operators, finite_differences_refused_off_cartesian_grids) {
  test_tel_grid();
  der_def.idergrad = 8;
  test_take_log();
  EXPECT_THROW(der_init(), run_stopped);
  EXPECT_NE(test_take_log().find("ERROR: Cannot use CBFD scheme for Telescoping or Unstructured Grids"),
            std::string::npos);
}

TEST_F(test_der_operators, correction_set_on_a_telescoping_grid) {
  test_tel_grid();
  der_init();
  ASSERT_EQ(der_def.idergrad, 2);
  const gradop_type& gop = der_def.gopall;
  const auto& g = geo_def;
  // A regular cell far from the coarse block: no correction.
  int regular = 0, coarse = 0;
  for (int i = 1; i <= g.ncells; ++i) {
    if (g.x(i) == 75.0f && g.y(i) == 55.0f) regular = i;
    if (g.x(i) == 30.0f && g.y(i) == 10.0f) coarse = i;
  }
  ASSERT_GT(regular, 0);
  ASSERT_GT(coarse, 0);
  EXPECT_EQ(gop.nsx2(regular), 0);
  EXPECT_EQ(gop.nsy2(regular), 0);
  // The coarse cell at (30, 10) owns its two faces to the 10 m cells at (45, 15) and (45, 5): each adds
  // w*ds*rpy(neighbour side)/area = (2/3)*10*(-+5)/400 to the x-correction; its own parts cancel.
  std::map<int, double> want;
  for (int k = 1; k <= g.ncface(coarse); ++k)
    if (g.facedir(k, coarse) == 2) {
      const int nb = g.cell2cell(k, coarse);
      want[nb] = (2.0 / 3.0) * 10.0 * (g.y(coarse) - g.y(nb)) / 400.0;
    }
  ASSERT_EQ(want.size(), 2u);
  std::map<int, double> got;
  for (int j = 1; j <= gop.nsx2(coarse); ++j) got[gop.isx2(j, coarse)] += gop.wcx2(j, coarse);
  test_expect_stencil(got, want, 1e-7);
  // Its north faces lead to the other coarse cell (same size): no y-correction.
  EXPECT_EQ(gop.nsy2(coarse), 0);
}

TEST_F(test_der_operators, stencil_beyond_capacity_names_the_cell) {
  test_cart({10, 10, 10}, {10, 10, 10});
  der_def.idergrad = 6;
  der_init();
  gradop_type gop;
  gop.id = 0;
  gop.ischeme = 6;
  gop.ncell = geo_def.ncellsD;
  gop.nstenmax = 1;
  der_lib::der_grad_alloc(gop);
  array1<int> list("list");
  list.allocate(1);
  list(1) = test_cell(2, 2);
  test_take_log();
  EXPECT_THROW(der_lib::der_grad_cbwlsfs(gop, geo_def.ncellsD, 1, list), run_stopped);
  const std::string log = test_take_log();
  EXPECT_NE(log.find("  Cell: " + std::to_string(geo_def.active2full(list(1)))), std::string::npos) << log;
  EXPECT_NE(log.find("  Stencil capacity: 1"), std::string::npos) << log;
}

TEST_F(test_der_operators, open_faces_stop_the_green_gauss_builder) {
  test_cart({10, 10, 10}, {10, 10, 10});
  const int c = test_cell(2, 2);
  geo_def.ds(2, c) = 12.0f;  // the faces no longer close
  test_take_log();
  EXPECT_THROW(der_init(), run_stopped);
  const std::string log = test_take_log();
  EXPECT_NE(log.find("ERROR: Problem calculating gradient coefficients\n" + ffmt::i(c, 12)), std::string::npos) << log;
  EXPECT_NE(log.find("\nwcxt: "), std::string::npos);
  EXPECT_NE(log.find("\nwcyt: "), std::string::npos);
}

}  // namespace
}  // namespace zefrin
