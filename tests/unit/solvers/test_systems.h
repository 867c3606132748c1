// Linear systems for the solver tests, assembled into the shared arrays the way the transport equations
// do it, and their copy as an Eigen matrix for the reference solutions.
#pragma once

#include <Eigen/Sparse>
#include <cmath>
#include <vector>

#include "flow/flow_def.h"
#include "geospatial/geo_def.h"
#include "schemes/comp_lib.h"
#include "solvers/test_solver_grid.h"

namespace zefrin {

// Poisson-like system: every face coefficient 1 (ghost faces included, the ghost value being a
// Dirichlet value), sp = -shift, a smooth source, ghost values g(x, y).
inline void test_poisson_system(array1<float>& phi, float shift) {
  auto& f = flow_def;
  const auto& g = geo_def;
  f.acoef = 1.0f;
  for (int i = 1; i <= g.ncellsD; ++i) {
    f.sp(i) = -shift;
    f.su(i) = 0.01f * std::sin(0.3f * g.x(i)) + 0.02f * std::cos(0.2f * g.y(i));
  }
  phi.allocate(g.ncellsD);
  for (int i = g.ncells + 1; i <= g.ncellsD; ++i) phi(i) = 0.1f * g.x(i) - 0.05f * g.y(i);
}

// Steady advection-diffusion with first-order upwind coefficients and a uniform current (u, v): a
// non-symmetric system. The face flux uses the outward normal, positive out of the cell.
inline void test_advection_system(array1<float>& phi, float u, float v, float diff, float shift) {
  auto& f = flow_def;
  const auto& g = geo_def;
  for (int i = 1; i <= g.ncells; ++i) {
    for (int k = 1; k <= g.ncface(i); ++k) {
      const float fl = (u * g.fnx(k, i) + v * g.fny(k, i)) * g.ds(k, i);
      f.flux(k, i) = fl;
      f.acoef(k, i) = comp_lib::upwindcoef(diff * g.dsxy(k, i), fl);
    }
    // Net outflow is zero for a uniform current, so the diagonal is the sum of the coefficients + shift.
    f.sp(i) = -shift;
    f.su(i) = 0.1f * std::sin(0.05f * g.x(i) * g.y(i));
  }
  phi.allocate(g.ncellsD);
  for (int i = g.ncells + 1; i <= g.ncellsD; ++i) phi(i) = std::cos(0.1f * g.x(i)) + 0.01f * g.y(i);
}

// The assembled system with relaxation 1 in double: A x = b over the active cells, ghost terms moved to b.
struct eigen_system {
  Eigen::SparseMatrix<double> a;
  Eigen::VectorXd b;
};

inline eigen_system test_eigen_system(const array1<float>& phi) {
  const auto& f = flow_def;
  const auto& g = geo_def;
  const int n = g.ncells;
  std::vector<Eigen::Triplet<double>> t;
  eigen_system s;
  s.b.resize(n);
  for (int i = 1; i <= n; ++i) {
    double diag = -static_cast<double>(f.sp(i));
    double rhs = f.su(i);
    for (int k = 1; k <= g.ncface(i); ++k) {
      const int j = g.cell2cell(k, i);
      const double a = f.acoef(k, i);
      diag += a;
      if (j <= n)
        t.emplace_back(i - 1, j - 1, -a);
      else
        rhs += a * static_cast<double>(phi(j));
    }
    t.emplace_back(i - 1, i - 1, diag);
    s.b(i - 1) = rhs;
  }
  s.a.resize(n, n);
  s.a.setFromTriplets(t.begin(), t.end());
  return s;
}

inline Eigen::VectorXd test_active(const array1<float>& phi) {
  Eigen::VectorXd x(geo_def.ncells);
  for (int i = 1; i <= geo_def.ncells; ++i) x(i - 1) = phi(i);
  return x;
}

inline Eigen::VectorXd test_sparse_lu(const eigen_system& s) {
  Eigen::SparseLU<Eigen::SparseMatrix<double>> lu;
  lu.compute(s.a);
  return lu.solve(s.b);
}

}  // namespace zefrin
