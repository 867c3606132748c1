// The ordering of the ordered incomplete factors on the grids that matter (Cartesian with inactive cells,
// telescoping with joints, a mixed mesh, a grid smaller than one part, one row): the parts' interiors
// never meet, every separator cell is needed, and with room for every fill-in the factors are the exact
// LU of the reordered matrix, the same bits on every thread count.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "derivatives/test_der_fixture.h"
#include "flow/flow_def.h"
#include "solvers/solv_def.h"
#include "solvers/solv_lib.h"
#include "solvers/vector_kernels.h"
#include "test_threads.h"

namespace zefrin {

class ilu_order : public test_der {
 protected:
  // The separator part's number: cells numbered from ord_start(nparts + 1) on.
  static int test_part_of(int i) {
    const auto& s = solv_def;
    const int k = s.ord_inv(i);
    for (int p = 1; p <= s.ord_nparts + 1; ++p)
      if (k < s.ord_start(p + 1)) return p;
    return -1;
  }
};

TEST_F(ilu_order, interiors_never_meet_and_the_factors_are_the_exact_lu_of_the_reordered_matrix) {
  struct grid_case {
    const char* what;
    std::function<void()> make;
    int min_cells;
    int parts;
  };
  const std::vector<grid_case> cases = {
      {"Cartesian 20 x 12 with inactive cells",
       [this] {
         std::vector<std::string> map(12, std::string(20, '.'));
         for (int j = 3; j <= 7; ++j) map[static_cast<std::size_t>(j)].replace(6, 5, "#####");
         map[0][0] = '#';
         test_cart(std::vector<float>(20, 10.0f), std::vector<float>(12, 10.0f), map);
       },
       24, 8},
      {"one row of 40 cells", [this] { test_cart(std::vector<float>(40, 5.0f), {5.0f}); }, 8, 4},
      {"smaller than one part", [this] { test_cart(std::vector<float>(5, 5.0f), std::vector<float>(4, 5.0f)); },
       64, 1},
      {"telescoping with joints", [this] { test_tel_grid(true); }, 8, 4},
      {"mixed mesh", [this] { test_mesh_grid(); }, 4, 4},
  };
  for (const grid_case& c : cases) {
    SCOPED_TRACE(c.what);
    test_reset_keeping_log();
    geo_default();
    der_default();
    c.make();
    const auto& g = geo_def;
    const int n = g.ncells;
    flow_def.isolver = solver_gmres;
    solv_init();
    auto& s = solv_def;
    s.ilu_order_cells = c.min_cells;
    ilu_order_make();
    ASSERT_EQ(s.ord_nparts, c.parts);
    EXPECT_EQ(s.ord_nparts, ilu_order_parts(n, c.min_cells));
    EXPECT_EQ(s.ord_start(s.ord_nparts + 2), n + 1);
    std::set<int> seen;
    for (int k = 1; k <= n; ++k) {
      seen.insert(s.ord_perm(k));
      EXPECT_EQ(s.ord_inv(s.ord_perm(k)), k);
    }
    EXPECT_EQ(static_cast<int>(seen.size()), n) << "the new order is a permutation of the cells";
    const int sep = s.ord_nparts + 1;
    int nsep = 0;
    for (int i = 1; i <= n; ++i) {
      const int pi = test_part_of(i);
      if (pi == sep) ++nsep;
      for (int k = 1; k <= g.ncface(i); ++k) {
        const int j = g.cell2cell(k, i);
        if (j < 1 || j > n || j == i) continue;
        const int pj = test_part_of(j);
        if (pi != sep && pj != sep) {
          EXPECT_EQ(pi, pj) << "interior cells " << i << " and " << j << " meet";
        }
      }
    }
    EXPECT_EQ(nsep > 0, c.parts > 1) << nsep << " separator cells";
    EXPECT_LT(nsep, n / 2) << "the separator is a small share of the cells";

    // A non-symmetric system with strong east coefficients against a small diagonal in every fifth row,
    // which forces column pivots; with no dropping and room for every fill-in, lusol must give A^-1 y.
    array2<float> A("A");
    A.allocate(g.nmaxfaces, g.ncellsD);
    array1<float> ap("ap");
    ap.allocate(n);
    for (int i = 1; i <= n; ++i) {
      ap(i) = i % 5 == 0 ? 0.4f : 6.0f + 0.05f * static_cast<float>(i % 7);
      for (int k = 1; k <= g.ncface(i); ++k)
        A(k, i) = (k == 2) ? 1.0f + 0.02f * static_cast<float>(i % 5) : 0.3f + 0.01f * static_cast<float>(k);
    }
    s.ilu_fill = n + 1;
    s.ilu_droptol = 0.0f;
    solv_alloc_csr();
    indexm();
    std::vector<std::vector<float>> solutions;
    for (const int threads : {1, 4}) {
      test_force_threads(threads);
      coef2csr(A, ap);
      ilutp(n);
      EXPECT_EQ(s.lu_form, c.parts > 1 ? 1 : 0) << "one part is the whole matrix";
      array1<float> y("y"), x("x");
      y.allocate(n);
      x.allocate(n);
      for (int i = 1; i <= n; ++i) y(i) = std::sin(static_cast<float>(i));
      lusol(n, y, x);
      double ymax = 0.0;
      for (int i = 1; i <= n; ++i) ymax = std::max(ymax, std::fabs(static_cast<double>(y(i))));
      EXPECT_TRUE(s.lu_permuted) << "pivots moved columns";
      for (int i = 1; i <= n; ++i) {
        double ax = static_cast<double>(ap(i)) * x(i);
        for (int k = 1; k <= g.ncface(i); ++k) {
          const int j = g.cell2cell(k, i);
          if (j >= 1 && j <= n) ax -= static_cast<double>(A(k, i)) * x(j);
        }
        EXPECT_NEAR(ax, y(i), 1e-4 * ymax) << "row " << i;
      }
      solutions.emplace_back(x.begin(), x.end());
      // Factors made from the coefficients themselves (each part taking its own rows) are the same.
      {
        array1<float> xc("xc");
        xc.allocate(n);
        ilutp_coef(n, A, ap);
        lusol(n, y, xc);
        for (int i = 1; i <= n; ++i) ASSERT_EQ(xc(i), x(i)) << "from the coefficients, cell " << i;
      }
      // The same array for input and output gives the same result.
      lusol(n, y, y);
      for (int i = 1; i <= n; ++i) EXPECT_EQ(y(i), x(i));

      // The sweeps with the scaling of their input give the bits of the steps one after another.
      array1<float> q1("q1"), q1ref("q1ref"), ref("ref"), got("got");
      for (auto* v : {&q1, &q1ref, &ref, &got}) v->allocate(n);
      for (int i = 1; i <= n; ++i) {
        q1(i) = std::cos(0.7f * static_cast<float>(i));
        q1ref(i) = q1(i);
      }
      aesmak(n, 0.37f, q1ref);
      lusol(n, q1ref, ref);
      lusol_scaled(n, 0.37f, q1, got);
      for (int i = 1; i <= n; ++i) {
        ASSERT_EQ(q1(i), q1ref(i)) << "scaled input, cell " << i;
        ASSERT_EQ(got(i), ref(i)) << "scaled sweeps, cell " << i;
      }
    }
    EXPECT_EQ(solutions[0], solutions[1]) << "1 and 4 threads";
    test_force_threads(1);
  }
}

TEST_F(ilu_order, the_compressed_columns_let_go_by_the_ordering_come_back_for_the_other_forms) {
  // The ordered factors read the reordered rows only; a factorisation in cell order afterwards needs the
  // compressed rows' columns and diagonal positions again, as indexm made them.
  test_cart(std::vector<float>(20, 10.0f), std::vector<float>(12, 10.0f));
  flow_def.isolver = solver_gmres;
  solv_init();
  auto& s = solv_def;
  const std::vector<int> ja(s.csr_ja.begin(), s.csr_ja.end());
  const std::vector<int> diag(s.csr_diag.begin(), s.csr_diag.end());
  s.ilu_order_cells = 24;
  ilu_order_make();
  ASSERT_GT(s.ord_nparts, 1);
  EXPECT_FALSE(s.csr_ja.allocated());
  ensure_csr_columns();
  EXPECT_EQ(std::vector<int>(s.csr_ja.begin(), s.csr_ja.end()), ja);
  EXPECT_EQ(std::vector<int>(s.csr_diag.begin(), s.csr_diag.end()), diag);
}

}  // namespace zefrin
