// The solver entry point and every matrix solver on small cell systems, checked against Eigen's sparse
// LU solution of the same system.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "flow/flow_def.h"
#include "flow/flow_state.h"
#include "geospatial/geo_def.h"
#include "solvers/solv_def.h"
#include "solvers/solv_lib.h"
#include "solvers/test_solver_grid.h"
#include "solvers/test_systems.h"
#include "stacking/reset_all_blocks.h"
#include "utilities/diag_def.h"
#include "utilities/diag_lib.h"
#include "utilities/run_stopped.h"
#include "utilities/zefrin_omp.h"
#include "test_fixture.h"
#include "test_threads.h"

using namespace zefrin;

namespace {

class solvers : public test_in_folder {
 protected:
  solvers() : test_in_folder("zefrin_solvers_") {}
  void SetUp() override {
    test_in_folder::SetUp();
    threads_ = current_thread_count();
    // Two threads keep the block boundaries in play without crowding a busy machine.
    set_thread_count(2);
    for (int e = 1; e <= 5; ++e) solv_def.relax(e) = 1.0f;
  }
  void TearDown() override {
    set_thread_count(threads_);
    test_in_folder::TearDown();
  }
  // Runs solve() on the shared arrays for equation ieq; returns the residual array.
  array1<float> test_solve(array1<float>& phi, int ieq) {
    array1<float> res("res");
    res.allocate(geo_def.ncellsD);
    solve(flow_def.acoef, flow_def.su, flow_def.sp, res, phi, ieq);
    return res;
  }
  int threads_ = 1;
};

double norm1(const Eigen::VectorXd& v) { return v.lpNorm<1>(); }

// ---- Every solver type on a Poisson-like system --------------------------------------------------------

struct type_case {
  int isolver;
  int ieq;
  int norm;  // norm of the solver's stopping rule: 1 or 2
  const char* what;
  int block_cells = 0;  // cells per block of the incomplete factorisation; 0 keeps the default
};

class solver_types : public solvers, public ::testing::WithParamInterface<type_case> {};

// Dirichlet Laplacian on a 24 x 20 grid plus a shift of 0.1: its smallest eigenvalue bounds the error by
// the residual, |x - x*| <= |r| / lambda_min, so the stopping rule's residual ratio fixes the tolerance.
TEST_P(solver_types, reach_their_stopping_rule_and_agree_with_sparse_lu) {
  const type_case tc = GetParam();
  const int nx = 24, ny = 20;
  const float shift = 0.1f;
  test_make_cartesian_grid(nx, ny);
  array1<float> phi("phi");
  test_poisson_system(phi, shift);
  const eigen_system es = test_eigen_system(phi);
  const Eigen::VectorXd xref = test_sparse_lu(es);
  const double r0_2 = (es.b - es.a * test_active(phi)).norm();
  const double r0_1 = norm1(es.b - es.a * test_active(phi));

  flow_def.isolver = tc.isolver;
  solv_init();
  ASSERT_EQ(flow_def.isolver, tc.isolver);
  if (tc.block_cells > 0) solv_def.ilu_block_cells = tc.block_cells;
  const int nit = (tc.isolver <= solver_gssor || tc.isolver == solver_hybrid) ? 800 : 200;
  for (int e = 1; e <= 5; ++e) {
    solv_def.nitsolv(e) = nit;
    solv_def.nitsolv0(e) = nit / 4;
  }
  test_solve(phi, tc.ieq);
  EXPECT_EQ(solv_def.solstat, solstat_ok);

  const Eigen::VectorXd x = test_active(phi);
  const Eigen::VectorXd r = es.b - es.a * x;
  const double ratio = tc.norm == 1 ? norm1(r) / r0_1 : r.norm() / r0_2;
  EXPECT_LT(ratio, 1.5e-3) << tc.what;
  if (tc.isolver == solver_bicgstab || tc.isolver == solver_gmres) {
    EXPECT_LT(solv_def.nitlast, nit) << "stopped by its rule";
    EXPECT_EQ(solv_def.ilu_nblocks, tc.block_cells > 0 ? 5 : 1) << tc.what;
  }

  const double pi = std::acos(-1.0);
  const double lmin = shift + 4.0 * std::pow(std::sin(pi / (2.0 * (nx + 1))), 2) +
                      4.0 * std::pow(std::sin(pi / (2.0 * (ny + 1))), 2);
  EXPECT_LE((x - xref).norm(), r.norm() / lmin * 1.01 + 1e-5 * xref.norm()) << tc.what;
  for (int i = nx * ny + 1; i <= geo_def.ncellsD; ++i)
    EXPECT_EQ(phi(i), 0.1f * geo_def.x(i) - 0.05f * geo_def.y(i)) << "ghost values are only read";
}

INSTANTIATE_TEST_SUITE_P(
    all, solver_types,
    ::testing::Values(type_case{1, 1, 2, "GAUSS-SEIDEL"}, type_case{2, 1, 2, "GAUSS-SEIDEL-SOR: SGS"},
                      type_case{3, 1, 1, "BICGSTAB"}, type_case{4, 1, 2, "GMRES"},
                      type_case{5, 1, 1, "HYBRID: BiCGSTAB on a large pressure norm"},
                      type_case{5, 2, 2, "HYBRID: Gauss-Seidel for momentum"}, type_case{6, 1, 2, "SIP"},
                      type_case{7, 1, 1, "ICCG: pressure by ICCG"}, type_case{7, 2, 2, "ICCG: momentum by SIP"},
                      type_case{8, 1, 1, "ICCGSTAB: pressure by ICCG"},
                      type_case{8, 2, 1, "ICCGSTAB: momentum by BiCGSTAB"},
                      type_case{3, 1, 1, "BICGSTAB, factors in five blocks", 96},
                      type_case{4, 1, 2, "GMRES, factors in five blocks", 96}));

TEST_F(solvers, krylov_solves_started_from_the_residual_of_solve_give_the_bits_of_a_start_of_their_own) {
  // solve() hands its residual and that residual's sum to GMRES and BiCGSTAB; the same solver called on
  // the relaxed system it left, computing its own first residual, must give the same bits.
  for (const int type : {3, 4}) {
    SCOPED_TRACE(type);
    test_make_cartesian_grid(24, 20);
    array1<float> phi("phi");
    test_poisson_system(phi, 0.1f);
    flow_def.isolver = type;
    solv_init();
    solv_def.relax(1) = 0.7f;  // the relaxation changes the diagonal and the source
    for (int e = 1; e <= 5; ++e) solv_def.nitsolv(e) = 50;
    const std::vector<float> phi0(phi.begin(), phi.end());
    test_solve(phi, 1);
    const std::vector<float> handed(phi.begin(), phi.end());
    const int nmv = solv_def.nmatvec;

    std::copy(phi0.begin(), phi0.end(), phi.begin());
    array1<float> ap("ap");
    ap = solv_def.solve_ap;
    solv_refactor();
    if (type == 3)
      pbicgstab(50, flow_def.acoef, ap, flow_def.su, phi);
    else
      pgmres(50, flow_def.acoef, ap, flow_def.su, phi);
    EXPECT_EQ(solv_def.nmatvec, nmv);
    EXPECT_EQ(std::vector<float>(phi.begin(), phi.end()), handed);
  }
}

TEST_F(solvers, sor_sweeps_converge_once_the_pressure_norm_is_small) {
  // GAUSS-SEIDEL-SOR takes SSOR for the pressure correction below a norm of 0.001; with the default
  // constant 1.8 and four thread blocks the sweeps must still converge.
  test_force_threads(4);
  test_make_cartesian_grid(32, 24);
  array1<float> phi("phi");
  test_poisson_system(phi, 0.1f);
  const eigen_system es = test_eigen_system(phi);
  const Eigen::VectorXd xref = test_sparse_lu(es);
  for (int i = 1; i <= geo_def.ncells; ++i) phi(i) = static_cast<float>(xref(i - 1)) * 1.0001f;
  flow_def.isolver = solver_gssor;
  flow_def.wsor = 1.8f;
  solv_def.nitsolv(1) = 400;
  test_solve(phi, 1);
  ASSERT_LT(solv_def.rnorm(1), 0.001f);
  EXPECT_LT((test_active(phi) - xref).norm(), 1e-5 * xref.norm());
}

// ---- Residual, norm and status --------------------------------------------------------------------------

TEST_F(solvers, residual_norm_and_relaxed_source_are_those_of_the_system_as_assembled) {
  test_make_cartesian_grid(4, 3);
  auto& f = flow_def;
  const auto& g = geo_def;
  array1<float> phi("phi");
  phi.allocate(g.ncellsD);
  for (int i = 1; i <= g.ncellsD; ++i) {
    phi(i) = 0.1f * static_cast<float>(i % 7) - 0.2f;
    f.su(i) = 0.05f * static_cast<float>(i % 5);
    f.sp(i) = -0.3f - 0.01f * static_cast<float>(i);
    for (int k = 1; k <= 4; ++k) f.acoef(k, i) = 0.5f + 0.1f * static_cast<float>((i + k) % 4);
  }
  f.iwet(6) = 0;  // a dry cell: no residual, but it counts in the divisor
  solv_def.relax(2) = 0.8f;
  solv_def.nitsolv(2) = 5;
  f.isolver = solver_gmres;
  solv_init();
  const array1<float> su0 = [&] {
    array1<float> c("su0");
    c = f.su;
    return c;
  }();
  array1<float> res("res");
  res.allocate(g.ncellsD);
  res = -7.0f;
  solve(f.acoef, f.su, f.sp, res, phi, 2);

  auto phi0 = [](int j) { return 0.1 * (j % 7) - 0.2; };
  double s2 = 0.0;
  for (int i = 1; i <= g.ncells; ++i) {
    double sa = 0.0, nb = 0.0;
    for (int k = 1; k <= 4; ++k) {
      sa += f.acoef(k, i);
      nb += static_cast<double>(f.acoef(k, i)) * phi0(g.cell2cell(k, i));
    }
    const double ap = (sa - f.sp(i)) / 0.8;
    const double su_relaxed = su0(i) + ap * 0.2 * phi0(i);
    EXPECT_NEAR(f.su(i), su_relaxed, 1e-5) << i;
    const double expect = f.iwet(i) * (nb + su_relaxed - ap * phi0(i)) / ap;
    EXPECT_NEAR(res(i), expect, 1e-5) << i;
    s2 += expect * expect;
  }
  EXPECT_EQ(res(6), 0.0f);
  EXPECT_NEAR(solv_def.rnorm(2), std::sqrt(s2 / g.ncells), 1e-6);
  EXPECT_EQ(solv_def.solstat, solstat_ok);
  for (int i = g.ncells + 1; i <= g.ncellsD; ++i) EXPECT_EQ(res(i), -7.0f) << "ghost residuals are not written";
}

TEST_F(solvers, an_empty_row_gets_a_unit_pivot_and_a_finite_norm) {
  test_make_cartesian_grid(4, 3);
  auto& f = flow_def;
  const auto& g = geo_def;
  array1<float> phi("phi");
  phi.allocate(g.ncellsD);
  for (int i = 1; i <= g.ncellsD; ++i) {
    phi(i) = 0.0f;
    f.su(i) = 1.0f;
    f.sp(i) = -1.0f;
    for (int k = 1; k <= 4; ++k) f.acoef(k, i) = 0.0f;
  }
  // Cell 5 has neither coupling nor implicit source; its wet flag keeps its residual in the norm.
  f.sp(5) = 0.0f;
  f.su(5) = 0.5f;
  solv_def.relax(2) = 1.0f;
  solv_def.nitsolv(2) = 5;
  f.isolver = solver_gmres;
  solv_init();
  array1<float> res("res");
  res.allocate(g.ncellsD);
  solve(f.acoef, f.su, f.sp, res, phi, 2);
  EXPECT_TRUE(std::isfinite(solv_def.rnorm(2)));
  EXPECT_FLOAT_EQ(res(5), 0.5f) << "unit pivot: residual = su - phi";
  for (int i = 1; i <= g.ncells; ++i) EXPECT_TRUE(std::isfinite(phi(i))) << i;
}

TEST_F(solvers, a_stalling_krylov_solve_keeps_status_one) {
  test_make_cartesian_grid(24, 20);
  array1<float> phi("phi");
  test_poisson_system(phi, 0.0f);
  const eigen_system es = test_eigen_system(phi);
  const double r0 = (es.b - es.a * test_active(phi)).norm();
  flow_def.isolver = solver_gmres;
  solv_init();
  solv_def.nitsolv(1) = 1;
  test_solve(phi, 1);
  const double r1 = (es.b - es.a * test_active(phi)).norm();
  EXPECT_EQ(solv_def.solstat, solstat_ok);
  EXPECT_GT(r1, 1e-3 * r0) << "one cycle of three steps cannot reach the target";
  EXPECT_LT(r1, r0);
  EXPECT_GT(solv_def.rnorm(1), 0.0f);
}

TEST_F(solvers, a_diverging_strongly_implicit_procedure_sets_the_failure_status) {
  // An indefinite system (diagonal 0.2 against neighbour sums of 4): the SIP corrections grow.
  test_make_cartesian_grid(12, 10);
  array1<float> phi("phi");
  test_poisson_system(phi, -3.8f);
  flow_def.isolver = solver_sip;
  solv_init();
  solv_def.nitsolv(1) = 30;
  test_solve(phi, 1);
  EXPECT_EQ(solv_def.solstat, solstat_failed);
  // The next solve starts again from "no failure".
  test_poisson_system(phi, 0.1f);
  test_solve(phi, 1);
  EXPECT_EQ(solv_def.solstat, solstat_ok);
}

TEST_F(solvers, a_not_a_number_in_debug_mode_reports_the_first_cell_and_fails) {
  // Cell 5's source is not a number, as a failed assembly would leave it: Gauss-Seidel spreads it.
  test_make_cartesian_grid(4, 4);
  array1<float> phi("phi");
  test_poisson_system(phi, 0.0f);
  flow_def.su(5) = std::numeric_limits<float>::quiet_NaN();
  flow_def.isolver = solver_gs;
  solv_def.nitsolv(1) = 3;

  // Outside debug mode the value passes unnoticed, as the status is only set by the scan.
  test_solve(phi, 1);
  EXPECT_TRUE(std::isnan(phi(5)));
  EXPECT_TRUE(std::isnan(solv_def.rnorm(1)));
  EXPECT_EQ(solv_def.solstat, solstat_ok);

  diag_def.debug_mode = true;
  testing::internal::CaptureStdout();
  test_solve(phi, 1);
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(solv_def.solstat, solstat_failed);
  // One line and one cell dump, for the first cell only.
  EXPECT_EQ(out.rfind(" isnan(phi(i))\n\n ERROR in solving the pressure equation\n", 0), 0u)
      << out;
  EXPECT_EQ(out.find("isnan", 2), std::string::npos);
  EXPECT_EQ(out.find("ERROR in solving", out.find("ERROR in solving") + 1), std::string::npos);
}

TEST_F(solvers, krylov_solvers_stop_on_a_not_a_number_and_keep_the_solution_finite) {
  for (int type : {3, 4}) {
    test_make_cartesian_grid(8, 6);
    array1<float> phi("phi");
    test_poisson_system(phi, 0.1f);
    flow_def.su(9) = std::numeric_limits<float>::quiet_NaN();
    flow_def.isolver = type;
    solv_init();
    solv_def.nitsolv(1) = 20;
    test_solve(phi, 1);
    EXPECT_EQ(solv_def.solstat, solstat_failed) << type;
    for (int i = 1; i <= geo_def.ncells; ++i) ASSERT_EQ(phi(i), 0.0f) << type << " cell " << i;
  }
}

// ---- Reproducibility ------------------------------------------------------------------------------------

TEST_F(solvers, krylov_results_are_identical_with_one_and_four_threads) {
  // One factor of the whole matrix, and factors in seven blocks (of 365 or 366 cells) made and applied
  // in parallel.
  for (const int block_cells : {0, 370})
  for (int type : {3, 4}) {
    SCOPED_TRACE("cells per block " + std::to_string(block_cells));
    std::vector<float> sol[2];
    for (int pass = 0; pass < 2; ++pass) {
      test_force_threads(pass == 0 ? 1 : 4);
      reset_all_blocks();
      for (int e = 1; e <= 5; ++e) solv_def.relax(e) = 1.0f;
      test_make_cartesian_grid(64, 40);
      array1<float> phi("phi");
      test_advection_system(phi, 0.6f, -0.3f, 0.05f, 0.01f);
      flow_def.isolver = type;
      solv_init();
      if (block_cells > 0) solv_def.ilu_block_cells = block_cells;
      solv_def.nitsolv(2) = 30;
      solv_def.relax(2) = 0.8f;
      test_solve(phi, 2);
      EXPECT_EQ(solv_def.ilu_nblocks, block_cells > 0 ? 7 : 1);
      sol[pass].assign(phi.begin(), phi.end());
    }
    ASSERT_EQ(sol[0].size(), sol[1].size());
    for (std::size_t k = 0; k < sol[0].size(); ++k) ASSERT_EQ(sol[0][k], sol[1][k]) << "type " << type << " at " << k;
  }
}

// The sweeps cut the cells into one block per thread the run asks for; the team that sweeps them may be
// smaller when other work holds the processors, and must not change a bit.
TEST_F(solvers, gauss_seidel_sweeps_depend_on_the_block_count_not_on_the_team) {
  test_force_threads(4);
  test_make_cartesian_grid(40, 30);
  array1<float> phi("phi");
  test_advection_system(phi, 0.6f, -0.3f, 0.05f, 0.01f);
  array1<float> ap("ap");
  ap.allocate(geo_def.ncells);
  for (int i = 1; i <= geo_def.ncells; ++i) ap(i) = 4.0f * 0.05f + 0.6f + 0.3f + 0.01f;
  const auto& A = flow_def.acoef;
  const auto& su = flow_def.su;
  struct sweep_case {
    const char* name;
    std::function<void(array1<float>&)> run;
  };
  const std::vector<sweep_case> kinds = {
      {"ssor", [&](array1<float>& p) { solv_ssor(20, 1.5f, A, ap, su, p); }},
      {"gauss_seidel", [&](array1<float>& p) { gauss_seidel(7, A, ap, su, p); }},
      {"grouped", [&](array1<float>& p) { solv_gs(7, A, ap, su, p); }},
  };
  for (const sweep_case& k : kinds) {
    SCOPED_TRACE(k.name);
    std::vector<std::vector<float>> sol;
    for (int team : {4, 4, 3, 2, 1}) {
#ifdef ZEFRIN_OPENMP
      omp_set_num_threads(team);
#endif
      array1<float> x("x");
      x = phi;
      k.run(x);
      sol.emplace_back(x.begin(), x.end());
    }
    for (std::size_t r = 1; r < sol.size(); ++r)
      for (std::size_t c = 0; c < sol[0].size(); ++c) ASSERT_EQ(sol[r][c], sol[0][c]) << "run " << r << " at " << c;
  }
  // The blocks do cut the work: one block sweeps differently from four.
  test_force_threads(1);
  array1<float> one("one"), four("four");
  one = phi;
  four = phi;
  solv_ssor(20, 1.5f, A, ap, su, one);
  test_force_threads(4);
  solv_ssor(20, 1.5f, A, ap, su, four);
  bool differ = false;
  for (int i = 1; i <= geo_def.ncells; ++i) differ = differ || one(i) != four(i);
  EXPECT_TRUE(differ);
}

// ---- Gauss-Seidel family --------------------------------------------------------------------------------

TEST_F(solvers, gauss_seidel_family_sweep_counts_and_equivalences) {
  set_thread_count(1);
  test_make_cartesian_grid(7, 5);  // 35 cells: the grouped forms have no leading remainder
  array1<float> phi0("phi0");
  test_advection_system(phi0, 0.6f, -0.3f, 0.05f, 0.01f);
  array1<float> ap("ap");
  ap.allocate(geo_def.ncells);
  for (int i = 1; i <= geo_def.ncells; ++i) ap(i) = 1.2f;
  const auto& A = flow_def.acoef;
  const auto& su = flow_def.su;
  auto run = [&](auto&& fn) {
    array1<float> p("p");
    p = phi0;
    fn(p);
    return std::vector<float>(p.begin(), p.end());
  };
  const auto start = run([](array1<float>&) {});
  const auto gs1 = run([&](array1<float>& p) { gauss_seidel(1, A, ap, su, p); });
  const auto gs4 = run([&](array1<float>& p) { gauss_seidel(4, A, ap, su, p); });

  for (int nit0 = 0; nit0 <= 0; ++nit0) {
    EXPECT_EQ(run([&](array1<float>& p) { gauss_seidel(0, A, ap, su, p); }), start);
    EXPECT_EQ(run([&](array1<float>& p) { gauss_seidel_sor(0, 1.5f, A, ap, su, p); }), start);
    EXPECT_EQ(run([&](array1<float>& p) { solv_gs(0, A, ap, su, p); }), start);
    EXPECT_EQ(run([&](array1<float>& p) { solv_sor(0, 1.5f, A, ap, su, p); }), start);
  }
  // One sweep in the plain forms, none in the symmetric forms.
  EXPECT_NE(gs1, start);
  EXPECT_EQ(run([&](array1<float>& p) { solv_sgs(1, A, ap, su, p); }), start);
  EXPECT_EQ(run([&](array1<float>& p) { solv_ssor(1, 1.5f, A, ap, su, p); }), start);
  EXPECT_EQ(run([&](array1<float>& p) { solv_ssorac(1, A, ap, su, p); }), start);
  // Five gives two pairs, i.e. four sweeps; the first SSORAC pair is a symmetric Gauss-Seidel pair.
  const auto sgs5 = run([&](array1<float>& p) { solv_sgs(5, A, ap, su, p); });
  EXPECT_EQ(sgs5, run([&](array1<float>& p) { solv_sgs(4, A, ap, su, p); }));
  EXPECT_NE(sgs5, gs4) << "backward sweeps differ from forward ones";
  EXPECT_EQ(run([&](array1<float>& p) { solv_ssorac(2, A, ap, su, p); }),
            run([&](array1<float>& p) { solv_sgs(2, A, ap, su, p); }));
  // With omega = 1 the SOR forms are their Gauss-Seidel twins; with one thread the grouped forms are
  // the plain ones.
  EXPECT_EQ(run([&](array1<float>& p) { gauss_seidel_sor(4, 1.0f, A, ap, su, p); }), gs4);
  EXPECT_EQ(run([&](array1<float>& p) { solv_ssor(4, 1.0f, A, ap, su, p); }),
            run([&](array1<float>& p) { solv_sgs(4, A, ap, su, p); }));
  EXPECT_EQ(run([&](array1<float>& p) { solv_gs(4, A, ap, su, p); }), gs4);
  EXPECT_EQ(run([&](array1<float>& p) { solv_sor(4, 1.3f, A, ap, su, p); }),
            run([&](array1<float>& p) { gauss_seidel_sor(4, 1.3f, A, ap, su, p); }));
  // Ghost values are never changed.
  for (int i = geo_def.ncells + 1; i <= geo_def.ncellsD; ++i)
    EXPECT_EQ(gs4[static_cast<std::size_t>(i - 1)], start[static_cast<std::size_t>(i - 1)]);
}

TEST_F(solvers, grouped_sweeps_handle_a_remainder_and_fewer_than_five_cells) {
  test_force_threads(4);
  for (int nx : {4, 13}) {  // 4 and 13 cells: no group at all, and a remainder of 3
    test_make_cartesian_grid(nx, 1);
    array1<float> phi0("phi0");
    test_poisson_system(phi0, 0.5f);
    array1<float> ap("ap");
    ap.allocate(geo_def.ncells);
    for (int i = 1; i <= geo_def.ncells; ++i) ap(i) = 4.5f;
    array1<float> a("a");
    a = phi0;
    solv_gs(400, flow_def.acoef, ap, flow_def.su, a);
    const eigen_system es = test_eigen_system(phi0);
    const Eigen::VectorXd x = test_sparse_lu(es);
    EXPECT_LT((test_active(a) - x).norm(), 1e-5 * x.norm()) << nx;
  }
}

// ---- Five-point solvers: trivial cases --------------------------------------------------------------------

TEST_F(solvers, five_point_solvers_with_no_iterations_or_no_coupling) {
  test_make_cartesian_grid(5, 4);
  array1<float> phi("phi");
  test_poisson_system(phi, 0.2f);
  array1<float> ap("ap");
  ap.allocate(geo_def.ncells);
  for (int i = 1; i <= geo_def.ncells; ++i) ap(i) = 4.2f;
  array1<float> p("p");
  p = phi;
  sip5(0, flow_def.acoef, ap, flow_def.su, p);
  iccg5(0, flow_def.acoef, ap, flow_def.su, p);
  iccgstab5(0, flow_def.acoef, ap, flow_def.su, p);
  for (int i = 1; i <= geo_def.ncellsD; ++i) EXPECT_EQ(p(i), phi(i));
  // Without face coefficients one SIP iteration gives su/ap exactly.
  flow_def.acoef = 0.0f;
  sip5(1, flow_def.acoef, ap, flow_def.su, p);
  for (int i = 1; i <= geo_def.ncells; ++i) EXPECT_FLOAT_EQ(p(i), flow_def.su(i) / 4.2f);
}

// ---- Compressed rows and the ILUTP factorisation ----------------------------------------------------------

TEST_F(solvers, compressed_row_layout_of_a_cartesian_cell) {
  test_make_cartesian_grid(3, 3);
  flow_def.isolver = solver_gmres;
  solv_init();
  const auto& s = solv_def;
  // Cell 5: faces north, east, south, west lead to 8, 6, 2, 4.
  std::vector<int> row;
  for (int p = s.csr_ia(5); p < s.csr_ia(6); ++p) row.push_back(s.csr_ja(p));
  EXPECT_EQ(row, (std::vector<int>{2, 4, 5, 6, 8}));
  // Its faces' entries in that order: south, west, the diagonal, east, north.
  const int p5 = s.csr_ia(5);
  EXPECT_EQ(std::vector<int>({s.csr_pos(5, 3), s.csr_pos(5, 4), s.csr_pos(5, 0), s.csr_pos(5, 2), s.csr_pos(5, 1)}),
            std::vector<int>({p5, p5 + 1, p5 + 2, p5 + 3, p5 + 4}));
  EXPECT_FALSE(s.lowerface.allocated()) << "the face order is freed once the positions are laid out";
  EXPECT_EQ(s.csr_ja(s.csr_pos(5, 0)), 5);
  EXPECT_EQ(s.csr_diag(5), s.csr_pos(5, 0));
  // Cell 1: faces south and west lead to ghosts and make no entry.
  EXPECT_EQ(s.csr_ia(2) - s.csr_ia(1), 3);
  EXPECT_EQ(s.csr_pos(1, 3), 0);
  EXPECT_EQ(s.csr_pos(1, 4), 0);
  // Cell 8's only upper neighbour is the last active cell, 9.
  EXPECT_EQ(s.csr_ia(9) - 1, s.csr_pos(8, 2));
  EXPECT_EQ(s.csr_ja(s.csr_pos(8, 2)), 9);
  EXPECT_EQ(s.csr_ia(10), 1 + 9 + 2 * 12);
  EXPECT_EQ(s.ilu_fill, 8);
  flow_def.isolver = solver_bicgstab;
  solv_init();
  EXPECT_EQ(solv_def.ilu_fill, 35);
}

TEST_F(solvers, ilutp_with_full_fill_and_pivoting_solves_exactly_in_cell_order) {
  // Strong east coefficients against a small diagonal force column pivots; with no dropping and room for
  // every fill-in the factors are an exact LU of the column-permuted matrix, so lusol must give A^-1 y.
  // In blocks (here three of four cells) they are the exact LU of the block-diagonal part: couplings
  // between blocks are left out.
  for (const int block_cells : {0, 4}) {
  SCOPED_TRACE("cells per block " + std::to_string(block_cells));
  reset_all_blocks();
  test_make_cartesian_grid(4, 3);
  auto& f = flow_def;
  for (int i = 1; i <= geo_def.ncells; ++i)
    for (int k = 1; k <= 4; ++k) f.acoef(k, i) = (k == 2) ? 3.0f + 0.1f * static_cast<float>(i) : 0.2f;
  array1<float> ap("ap");
  ap.allocate(geo_def.ncells);
  for (int i = 1; i <= geo_def.ncells; ++i) ap(i) = 0.5f + 0.05f * static_cast<float>(i);
  f.isolver = solver_gmres;
  solv_init();
  solv_def.ilu_fill = 100;
  solv_def.ilu_droptol = 0.0f;
  if (block_cells > 0) solv_def.ilu_block_cells = block_cells;
  const std::vector<int> ja0(solv_def.csr_ja.begin(), solv_def.csr_ja.end());
  coef2csr(f.acoef, ap);
  ilutp(geo_def.ncells);
  EXPECT_EQ(solv_def.ilu_nblocks, block_cells > 0 ? 3 : 1);
  EXPECT_TRUE(solv_def.lu_permuted);
  const auto block_of = [&](int i) { return block_cells > 0 ? (i - 1) / block_cells : 0; };
  for (int i = 1; i <= geo_def.ncells; ++i) {
    EXPECT_LE(solv_def.lu_ja(i), solv_def.lu_ustart(i));
    EXPECT_LE(solv_def.lu_ustart(i), solv_def.lu_ja(i + 1));
    for (int k = solv_def.lu_ja(i); k < solv_def.lu_ja(i + 1); ++k)
      EXPECT_EQ(block_of(solv_def.lu_ja(k)), block_of(i)) << "row " << i << " stays in its block";
  }
  EXPECT_EQ(std::vector<int>(solv_def.csr_ja.begin(), solv_def.csr_ja.end()), ja0) << "the matrix keeps cell order";

  const int n = geo_def.ncells;
  array1<float> y("y"), x("x");
  y.allocate(n);
  x.allocate(n);
  for (int i = 1; i <= n; ++i) y(i) = std::sin(static_cast<float>(i));
  lusol(n, y, x);
  for (int i = 1; i <= n; ++i) {
    double ax = ap(i) * x(i);
    for (int k = 1; k <= 4; ++k) {
      const int j = geo_def.cell2cell(k, i);
      if (j <= n && block_of(j) == block_of(i)) ax -= static_cast<double>(f.acoef(k, i)) * x(j);
    }
    EXPECT_NEAR(ax, y(i), 2e-5) << i;
  }
  // The same array for input and output gives the same result.
  lusol(n, y, y);
  for (int i = 1; i <= n; ++i) EXPECT_EQ(y(i), x(i));
  }
}

TEST_F(solvers, gmres_returns_at_once_on_a_solved_system) {
  // Integer values make the residual exactly zero: no factorisation, no cycle, phi untouched.
  test_make_cartesian_grid(6, 5);
  auto& f = flow_def;
  const auto& g = geo_def;
  array1<float> phi("phi"), ap("ap");
  phi.allocate(g.ncellsD);
  ap.allocate(g.ncells);
  for (int i = 1; i <= g.ncellsD; ++i) phi(i) = static_cast<float>(i % 7) - 3.0f;
  for (int i = 1; i <= g.ncells; ++i) {
    ap(i) = 5.0f;
    float sum = 0.0f;
    for (int k = 1; k <= 4; ++k) {
      f.acoef(k, i) = 1.0f;
      sum += phi(g.cell2cell(k, i));
    }
    f.su(i) = ap(i) * phi(i) - sum;
  }
  f.isolver = solver_gmres;
  solv_init();
  const std::vector<float> before(phi.begin(), phi.end());
  solv_def.tfactor = 0.0;
  pgmres(20, f.acoef, ap, f.su, phi);
  EXPECT_EQ(solv_def.nitlast, 0);
  EXPECT_EQ(solv_def.nmatvec, 0);
  EXPECT_EQ(solv_def.tfactor, 0.0) << "no factorisation";
  EXPECT_EQ(std::vector<float>(phi.begin(), phi.end()), before);
  EXPECT_EQ(solv_def.solstat, solstat_ok);
  // One changed source: the solve runs and reaches its tolerance.
  f.su(8) += 1.0f;
  pgmres(20, f.acoef, ap, f.su, phi);
  EXPECT_GE(solv_def.nitlast, 1);
  EXPECT_GT(solv_def.tfactor, 0.0);
  EXPECT_NE(phi(8), before[7]);
}

TEST_F(solvers, diagonally_dominant_rows_are_not_pivoted) {
  test_make_cartesian_grid(6, 5);
  array1<float> phi("phi");
  test_poisson_system(phi, 0.1f);
  array1<float> ap("ap");
  ap.allocate(geo_def.ncells);
  for (int i = 1; i <= geo_def.ncells; ++i) ap(i) = 4.1f;
  flow_def.isolver = solver_gmres;
  solv_init();
  coef2csr(flow_def.acoef, ap);
  ilutp(geo_def.ncells);
  EXPECT_FALSE(solv_def.lu_permuted);
  for (int i = 1; i <= geo_def.ncells; ++i) {
    EXPECT_LE(solv_def.lu_ustart(i) - solv_def.lu_ja(i), 8) << "at most ilu_fill multipliers";
    EXPECT_LE(solv_def.lu_ja(i + 1) - solv_def.lu_ustart(i), 7) << "at most ilu_fill - 1 upper entries";
  }
}

TEST_F(solvers, storage_follows_the_fill_so_a_large_fill_cannot_overflow) {
  // A dense-coupled row pattern (every cell of a thin strip) with BiCGSTAB's fill of 35 and no dropping.
  test_make_cartesian_grid(40, 2);
  array1<float> phi("phi");
  test_advection_system(phi, 0.6f, -0.3f, 0.05f, 0.01f);
  flow_def.isolver = solver_bicgstab;
  solv_init();
  solv_def.ilu_droptol = 0.0f;
  array1<float> ap("ap");
  ap.allocate(geo_def.ncells);
  for (int i = 1; i <= geo_def.ncells; ++i) ap(i) = 1.0f;
  coef2csr(flow_def.acoef, ap);
  ilutp(geo_def.ncells);
  EXPECT_LE(solv_def.lu_ja(geo_def.ncells + 1) - 1, solv_def.lu_a.size());
  solv_def.ilu_fill = 300;  // larger than anything set-up allows: the storage grows with it
  ilutp(geo_def.ncells);
  EXPECT_LE(solv_def.lu_ja(geo_def.ncells + 1) - 1, solv_def.lu_a.size());
}

TEST_F(solvers, qsplit_puts_the_ncut_largest_magnitudes_first) {
  array1<float> a("a");
  array1<int> ind("ind");
  const std::vector<float> v{0.5f, -3.0f, 2.0f, -0.1f, 4.0f, 1.0f, -2.5f};
  a.allocate(9);
  ind.allocate(9);
  for (int k = 1; k <= 7; ++k) {
    a(k + 2) = v[static_cast<std::size_t>(k - 1)];
    ind(k + 2) = k;
  }
  qsplit(a, ind, 3, 7, 3);
  for (int k = 1; k <= 7; ++k) {
    EXPECT_EQ(a(k + 2), v[static_cast<std::size_t>(ind(k + 2) - 1)]) << "ind moves with a";
    if (k < 3) {
      EXPECT_GE(std::fabs(a(k + 2)), std::fabs(a(5)));
    }
    if (k > 3) {
      EXPECT_LE(std::fabs(a(k + 2)), std::fabs(a(5)));
    }
  }
  EXPECT_EQ(std::fabs(a(5)), 2.5f);
  const std::vector<float> before(a.begin(), a.end());
  qsplit(a, ind, 3, 7, 0);
  qsplit(a, ind, 3, 7, 8);
  EXPECT_EQ(std::vector<float>(a.begin(), a.end()), before);
}

// ---- Set-up and settings ----------------------------------------------------------------------------------

TEST_F(solvers, adi_is_refused_and_cartesian_only_solvers_give_way_on_other_grids) {
  test_make_cartesian_grid(4, 4);
  flow_def.isolver = solver_adi;
  EXPECT_THROW(solv_init(), run_stopped);
  EXPECT_NE(test_take_log().find("Matrix solver ADI solves no equation"), std::string::npos);
  int t = 4;
  EXPECT_THROW(solv_select("ADI", t), run_stopped);
  solv_select("SIP", t);
  EXPECT_EQ(t, 6);
  solv_select("NONSENSE", t);
  EXPECT_EQ(t, 6);

  for (int type : {6, 7, 8}) {
    flow_def.isolver = type;
    flow_solver_init();
    solv_init();
    EXPECT_EQ(flow_def.isolver, type) << "kept on a Cartesian grid";
  }
  // A face on the wrong side, or a mesh: the five-point solvers cannot run there.
  test_make_cartesian_grid(4, 4);
  geo_def.facedir(1, 6) = 3;
  EXPECT_FALSE(solv_grid_is_cartesian5());
  for (int type : {6, 7, 8}) {
    test_make_cartesian_grid(4, 4);
    geo_def.igridtype = gridtype_mesh;
    flow_def.isolver = type;
    testing::internal::CaptureStdout();
    flow_solver_init();
    solv_init();
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(flow_def.isolver, 4);
    EXPECT_NE(out.find("WARNING: Matrix solver " + solv_def.solvname(type) + " needs a Cartesian grid"),
              std::string::npos);
    EXPECT_TRUE(solv_def.csr_a.allocated()) << "storage made for the replacement";
  }
}

TEST_F(solvers, defaults_and_hybrid_limits) {
  solv_default();
  EXPECT_EQ(solv_def.solvname(8), "ICCGSTAB");
  EXPECT_EQ(solv_def.solstat, 1);
  EXPECT_FLOAT_EQ(solv_def.solvset(2).relax, 1.0f);
  EXPECT_FLOAT_EQ(solv_def.solvset(5).relax, 0.8f);

  test_make_cartesian_grid(6, 6);
  array1<float> phi("phi");
  test_poisson_system(phi, 0.5f);
  flow_def.isolver = solver_hybrid;
  solv_init();
  auto& s = solv_def;
  const int saved[6] = {0, 20, 5, 6, 3, 3};
  for (int e = 1; e <= 5; ++e) s.nitsolv(e) = s.nitsolv0(e) = saved[e];
  s.nitsolv(4) = 17;
  test_solve(phi, 2);  // the Gauss-Seidel road
  EXPECT_EQ(s.nitsolv(1), 20);
  EXPECT_EQ(s.nitsolv(2), 5);
  EXPECT_EQ(s.nitsolv(3), 6);
  EXPECT_EQ(s.nitsolv(4), 15) << "three times the saved U limit, whatever the sediment card gave";
  EXPECT_EQ(s.nitsolv(5), 18);
}

TEST_F(solvers, solver_block_reads_its_cards) {
  auto f = card_file::from_text("block",
                                "! solver settings\n"
                                "MATRIX_SOLVER BICGSTAB\n"
                                "RELAXATION 0.7\n"
                                "SOR_CONSTANT 1.4\n"
                                "ITERATIONS 12\n"
                                "SOLVER_END\n"
                                "ITERATIONS 99\n");
  solv_settings_type st;
  solv_block(f, st);
  EXPECT_EQ(st.isolver, 3);
  EXPECT_FLOAT_EQ(st.relax, 0.7f);
  EXPECT_FLOAT_EQ(st.wsor, 1.4f);
  EXPECT_EQ(st.nitsolv, 12);
  EXPECT_EQ(st.nitsolv0, 12);
  auto g = card_file::from_text("block", "MATRIX_SOLVER ADI\n");
  EXPECT_THROW(solv_block(g, st), run_stopped);
  // A value that does not read stops naming the card and its line; the next line is never taken.
  for (const char* text : {"RELAXATION fast\n", "ITERATIONS\n12\n", "SOR 1.2\nMATRIX_SOLVER\n"}) {
    SCOPED_TRACE(text);
    auto h = card_file::from_text("block", text);
    test_take_log();
    EXPECT_THROW(solv_block(h, st), run_stopped);
    const std::string log = test_take_log();
    const int n = h.last_line_number();
    EXPECT_NE(log.find("ERROR: Could not read ZEFRIN-Flow Control file card:"), std::string::npos) << log;
    EXPECT_NE(log.find("  Line " + std::to_string(n) + ": " + h.line(n) + "\n  File: block\n"), std::string::npos)
        << log;
  }
}

}  // namespace
