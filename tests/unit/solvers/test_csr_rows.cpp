// The compressed rows behind the incomplete factorisations: two faces of a cell to one neighbour, and a
// row of zeros. The references are the cell system itself, summed face by face.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "flow/flow_def.h"
#include "solvers/solv_def.h"
#include "solvers/solv_lib.h"
#include "solvers/test_solver_grid.h"
#include "stacking/reset_all_blocks.h"
#include "test_fixture.h"

namespace zefrin {
namespace {

class csr_rows : public test_in_folder {
 protected:
  csr_rows() : test_in_folder("zefrin_csr_rows_") {}

  // ap x - sum_k acoef(k, i) x(nb) over the faces to active cells, in double.
  static double test_row_product(const array2<float>& A, const array1<float>& ap, const array1<float>& x, int i) {
    const auto& g = geo_def;
    double s = static_cast<double>(ap(i)) * static_cast<double>(x(i));
    for (int k = 1; k <= g.ncface(i); ++k) {
      const int j = g.cell2cell(k, i);
      if (j >= 1 && j <= g.ncells) s -= static_cast<double>(A(k, i)) * static_cast<double>(x(j));
    }
    return s;
  }
};

TEST_F(csr_rows, two_faces_to_one_neighbour_add_up_in_one_entry) {
  // 3 x 1 cells; the north faces of cells 1 and 2 (ghosts on the plain grid) are joined to each other,
  // so cells 1 and 2 meet across two faces, as a mesh cell wrapped round its neighbour does.
  test_make_cartesian_grid(3, 1);
  auto& g = geo_def;
  g.cell2cell(1, 1) = 2;
  g.cell2cell(1, 2) = 1;
  const int n = g.ncells;
  array2<float> A("A");
  A.allocate(4, g.ncellsD);
  array1<float> ap("ap"), x("x"), y("y");
  ap.allocate(n);
  x.allocate(g.ncellsD);
  y.allocate(n);
  for (int i = 1; i <= n; ++i) {
    ap(i) = 5.0f;
    x(i) = 1.0f + static_cast<float>(i * i);
    for (int k = 1; k <= 4; ++k) A(k, i) = 0.1f * static_cast<float>(k) + 0.01f * static_cast<float>(i);
  }
  flow_def.isolver = solver_gmres;
  solv_init();
  coef2csr(A, ap);
  const auto& s = solv_def;
  // Row 1: its diagonal and one entry for cell 2; row 2: cells 1 and 3 and its diagonal.
  EXPECT_EQ(s.csr_ia(2) - s.csr_ia(1), 2);
  EXPECT_EQ(s.csr_ia(3) - s.csr_ia(2), 3);
  EXPECT_EQ(s.csr_pos(1, 1), s.csr_pos(1, 2)) << "both faces of cell 1 to cell 2 share one entry";
  ceaambk(n, s.csr_a, s.csr_ja, s.csr_ia, x, y);
  for (int i = 1; i <= n; ++i) EXPECT_NEAR(y(i), test_row_product(A, ap, x, i), 1e-5 * std::fabs(y(i))) << i;
}

TEST_F(csr_rows, a_row_of_zeros_in_the_factorisation_leaves_the_other_rows_solved) {
  // A diagonally dominant system on 6 x 5 cells with cell 14 cut off: no coefficient to or from it and no
  // diagonal. The factorisation gives it a unit pivot; every other row is solved to the stopping rule.
  const int empty = 14;
  for (int type : {3, 4}) {
    SCOPED_TRACE(type == 3 ? "BICGSTAB" : "GMRES");
    test_reset_keeping_log();
    test_make_cartesian_grid(6, 5);
    auto& f = flow_def;
    const auto& g = geo_def;
    array1<float> phi("phi"), res("res");
    phi.allocate(g.ncellsD);
    res.allocate(g.ncellsD);
    for (int i = 1; i <= g.ncells; ++i) {
      f.su(i) = 1.0f + 0.1f * static_cast<float>(i % 7);
      for (int k = 1; k <= 4; ++k) {
        const int j = g.cell2cell(k, i);
        f.acoef(k, i) = (i == empty || j == empty || j > g.ncells) ? 0.0f : 1.0f;
      }
      f.sp(i) = i == empty ? 0.0f : -4.5f;
    }
    f.su(empty) = 0.0f;
    for (int e = 1; e <= 5; ++e) {
      solv_def.relax(e) = 1.0f;
      solv_def.nitsolv(e) = 100;
    }
    f.isolver = type;
    solv_init();
    solve(f.acoef, f.su, f.sp, res, phi, 1);
    EXPECT_TRUE(std::isfinite(solv_def.rnorm(1)));
    array1<float> ap("ap");
    ap.allocate(g.ncells);
    // The diagonal as solve() forms it: the sum of the coefficients less the implicit source.
    for (int i = 1; i <= g.ncells; ++i) {
      ap(i) = -f.sp(i);
      for (int k = 1; k <= 4; ++k) ap(i) += f.acoef(k, i);
    }
    // The stopping rule's measure: the residual's 2-norm against the starting one (phi = 0: su).
    double r2 = 0.0, r02 = 0.0;
    for (int i = 1; i <= g.ncells; ++i) {
      ASSERT_TRUE(std::isfinite(phi(i))) << i;
      if (i == empty) continue;
      const double r = static_cast<double>(f.su(i)) - test_row_product(f.acoef, ap, phi, i);
      r2 += r * r;
      r02 += static_cast<double>(f.su(i)) * static_cast<double>(f.su(i));
    }
    EXPECT_LT(std::sqrt(r2 / r02), 1.5e-3);
  }
}

TEST_F(csr_rows, ilu0_matches_the_matrix_on_its_pattern_and_is_exact_without_fill) {
  // Incomplete LU without fill: (L U)(i, j) = A(i, j) on every stored entry. On a chain of cells nothing
  // would fill in, so the factors are the exact LU and the solve is exact. The reference is the product of
  // the factors, multiplied out here from their stored rows in double.
  for (auto [nx, ny] : {std::pair{4, 3}, std::pair{7, 1}}) {
    SCOPED_TRACE(std::to_string(nx) + " x " + std::to_string(ny));
    test_reset_keeping_log();
    test_make_cartesian_grid(nx, ny);
    const auto& g = geo_def;
    const int n = g.ncells;
    array2<float> A("A");
    A.allocate(4, g.ncellsD);
    array1<float> ap("ap");
    ap.allocate(n);
    for (int i = 1; i <= n; ++i) {
      ap(i) = 4.0f + 0.3f * static_cast<float>(i % 3);
      for (int k = 1; k <= 4; ++k) A(k, i) = 0.2f + 0.07f * static_cast<float>(k) + 0.01f * static_cast<float>(i % 5);
    }
    flow_def.isolver = solver_gmres;
    solv_init();
    coef2csr(A, ap);
    ilu0(n);
    const auto& s = solv_def;
    std::vector<std::vector<double>> L(n + 1, std::vector<double>(n + 1, 0.0)), U = L, M = L, Ad = L;
    for (int i = 1; i <= n; ++i) {
      L[i][i] = 1.0;
      U[i][i] = 1.0 / static_cast<double>(s.lu_a(i));
      for (int k = s.lu_ja(i); k < s.lu_ustart(i); ++k) L[i][s.lu_ja(k)] = s.lu_a(k);
      for (int k = s.lu_ustart(i); k < s.lu_ja(i + 1); ++k) U[i][s.lu_ja(k)] = s.lu_a(k);
      for (int k = s.csr_ia(i); k < s.csr_ia(i + 1); ++k) Ad[i][s.csr_ja(k)] = s.csr_a(k);
    }
    for (int i = 1; i <= n; ++i)
      for (int j = 1; j <= n; ++j)
        for (int k = 1; k <= n; ++k) M[i][j] += L[i][k] * U[k][j];
    double fill = 0.0;
    for (int i = 1; i <= n; ++i)
      for (int j = 1; j <= n; ++j) {
        if (Ad[i][j] != 0.0)
          EXPECT_NEAR(M[i][j], Ad[i][j], 1e-5) << i << "," << j;
        else
          fill = std::max(fill, std::fabs(M[i][j]));
      }
    if (ny == 1) {
      EXPECT_EQ(fill, 0.0) << "a chain has no fill";
      array1<float> x("x"), y("y"), b("b");
      x.allocate(g.ncellsD);
      y.allocate(n);
      b.allocate(n);
      for (int i = 1; i <= n; ++i) x(i) = 1.0f + 0.5f * static_cast<float>(i);
      ceaambk(n, s.csr_a, s.csr_ja, s.csr_ia, x, b);
      lusol(n, b, y);
      for (int i = 1; i <= n; ++i) EXPECT_NEAR(y(i), x(i), 1e-5f * x(i)) << i;
    } else {
      EXPECT_GT(fill, 1e-3) << "the dropped fill of a two-dimensional grid";
    }
  }
}

}  // namespace
}  // namespace zefrin
