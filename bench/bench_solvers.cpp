// Our GMRES and BiCGSTAB (default settings, as solve() runs them) against Eigen 3.4's BiCGSTAB with the
// IncompleteLUT preconditioner, on pressure-correction-like systems: five-point, diagonally dominant and
// non-symmetric, from 10^4 to 10^6 cells. Eigen's SparseLU (in double) gives the exact solution.
//
// Usage: bench_solvers [largest side, default 1000] [repetitions scale, default 1]
#include <Eigen/IterativeLinearSolvers>
#include <Eigen/Sparse>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "flow/flow_def.h"
#include "geospatial/geo_def.h"
#include "schemes/comp_lib.h"
#include "solvers/solv_def.h"
#include "solvers/solv_lib.h"
#include "solvers/test_solver_grid.h"
#include "stacking/reset_all_blocks.h"
#include "utilities/thread_wait.h"
#include "utilities/zefrin_omp.h"

using namespace zefrin;

namespace {

// A pressure-correction-like system: face conductances that vary over the domain (depth), upwind
// advection by a rotating current (non-symmetric), and the storage term of the time step on the
// diagonal (sp < 0), which makes it diagonally dominant.
void bench_system(int nx, int ny) {
  auto& f = flow_def;
  const auto& g = geo_def;
  f.acoef.allocate(4, g.ncellsD);
  f.su.allocate(g.ncellsD);
  f.sp.allocate(g.ncellsD);
  f.iwet.allocate(g.ncellsD);
  f.iwet = 1;
  const float nxv[5] = {0, 0, 1, 0, -1}, nyv[5] = {0, 1, 0, -1, 0};
  for (int j = 1; j <= ny; ++j)
    for (int i = 1; i <= nx; ++i) {
      const int c = i + nx * (j - 1);
      const float x = (static_cast<float>(i) - 0.5f) / static_cast<float>(nx);
      const float y = (static_cast<float>(j) - 0.5f) / static_cast<float>(ny);
      const float depth = 2.0f + 1.5f * std::sin(3.0f * x) * std::cos(2.0f * y);
      const float u = -std::sin(3.14159f * y), v = std::sin(3.14159f * x);
      for (int k = 1; k <= 4; ++k) {
        const float flux = 0.4f * (u * nxv[k] + v * nyv[k]);
        f.acoef(k, c) = comp_lib::upwindcoef(depth, flux);
      }
      f.sp(c) = -0.01f * depth;
      f.su(c) = 0.01f * std::sin(6.0f * x + 2.0f * y);
    }
}

struct eigen_copy {
  Eigen::SparseMatrix<double, Eigen::RowMajor> a;
  Eigen::VectorXd b;
};

eigen_copy bench_eigen() {
  const auto& f = flow_def;
  const auto& g = geo_def;
  const int n = g.ncells;
  std::vector<Eigen::Triplet<double>> t;
  t.reserve(static_cast<std::size_t>(5 * n));
  eigen_copy e;
  e.b.resize(n);
  for (int i = 1; i <= n; ++i) {
    double diag = -static_cast<double>(f.sp(i));
    for (int k = 1; k <= 4; ++k) {
      const int j = g.cell2cell(k, i);
      diag += f.acoef(k, i);
      if (j <= n) t.emplace_back(i - 1, j - 1, -static_cast<double>(f.acoef(k, i)));
    }
    t.emplace_back(i - 1, i - 1, diag);
    e.b(i - 1) = f.su(i);  // ghost values are 0
  }
  e.a.resize(n, n);
  e.a.setFromTriplets(t.begin(), t.end());
  return e;
}

double now() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

struct result {
  double seconds = 0;
  int iterations = 0;
  int matvecs = 0;
  double relres = 0;
  double relerr = 0;
};

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// Our solver through solve(), from zero, relaxation 1: the pressure-correction equation as the model
// solves it, with its default iteration limit.
result run_ours(int isolver, int reps, const eigen_copy& e, const Eigen::VectorXd& xref) {
  const int n = geo_def.ncells;
  flow_def.isolver = isolver;
  solv_init();
  solv_def.relax(1) = 1.0f;
  solv_def.nitsolv(1) = isolver == solver_bicgstab ? 15 : 20;  // default pressure limits of BICGSTAB and GMRES
  array1<float> su0("su0"), res("res"), phi("phi");
  su0 = flow_def.su;
  res.allocate(geo_def.ncellsD);
  phi.allocate(geo_def.ncellsD);
  std::vector<double> times;
  for (int r = 0; r < reps; ++r) {
    flow_def.su = su0;
    phi = 0.0f;
    const double t0 = now();
    solve(flow_def.acoef, flow_def.su, flow_def.sp, res, phi, 1);
    times.push_back(now() - t0);
  }
  flow_def.su = su0;
  result out;
  out.seconds = median(times);
  out.iterations = solv_def.nitlast;
  out.matvecs = solv_def.nmatvec;
  Eigen::VectorXd x(n);
  for (int i = 1; i <= n; ++i) x(i - 1) = phi(i);
  out.relres = (e.b - e.a * x).norm() / e.b.norm();
  out.relerr = (x - xref).norm() / xref.norm();
  return out;
}

result run_eigen(int reps, const eigen_copy& e, const Eigen::VectorXd& xref, float tol) {
  const Eigen::SparseMatrix<float, Eigen::RowMajor> af = e.a.cast<float>();
  const Eigen::VectorXf bf = e.b.cast<float>();
  std::vector<double> times;
  Eigen::VectorXf x;
  int iters = 0;
  for (int r = 0; r < reps; ++r) {
    const double t0 = now();
    Eigen::BiCGSTAB<Eigen::SparseMatrix<float, Eigen::RowMajor>, Eigen::IncompleteLUT<float>> solver;
    solver.setTolerance(tol);
    solver.compute(af);
    x = solver.solve(bf);
    times.push_back(now() - t0);
    iters = static_cast<int>(solver.iterations());
  }
  result out;
  out.seconds = median(times);
  out.iterations = iters;
  out.matvecs = 2 * iters;
  const Eigen::VectorXd xd = x.cast<double>();
  out.relres = (e.b - e.a * xd).norm() / e.b.norm();
  out.relerr = (xd - xref).norm() / xref.norm();
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  take_thread_wait_setting(argv);
  const int largest = argc > 1 ? std::atoi(argv[1]) : 1000;
  const int rscale = argc > 2 ? std::max(1, std::atoi(argv[2])) : 1;
  const int ncores = processor_count();
  std::printf("Five-point, diagonally dominant, non-symmetric systems, compared at equal accuracy: ours stop\n"
              "by their own rule (residual ratio 1e-3), Eigen at the tolerance (tol) whose true error is\n"
              "closest to our GMRES's.\n");
  std::printf("ours: 4-byte reals, ILUTP rebuilt per solve (GMRES(3) fill 8, 20 cycles; BiCGSTAB fill 35, "
              "15 iterations)\n");
  std::printf("Eigen 3.4: BiCGSTAB + IncompleteLUT (float, default drop 1e-5 / fill 10), factorisation "
              "included; reference x* from SparseLU (double)\n");
  std::printf("relres = |b - A x| / |b|, relerr = |x - x*| / |x*|, ratio = time / Eigen time\n\n");
  std::printf("%9s %7s  %-16s %9s %6s %7s %10s %10s %11s %7s\n", "cells", "threads", "solver", "tol", "iters",
              "matvecs", "relres", "relerr", "ms/solve", "ratio");
  std::vector<int> sides;
  for (int s : {100, 316, 1000})
    if (s <= largest) sides.push_back(s);
  for (int side : sides) {
    reset_all_blocks();
    test_make_cartesian_grid(side, side);  // cell i + nx (j - 1), through the grid reader
    bench_system(side, side);
    const eigen_copy e = bench_eigen();
    Eigen::SparseLU<Eigen::SparseMatrix<double>> lu;
    const Eigen::SparseMatrix<double> acol = e.a;
    lu.compute(acol);
    const Eigen::VectorXd xref = lu.solve(e.b);
    const int reps = rscale * (side <= 100 ? 21 : (side <= 316 ? 7 : 3));
    for (int threads : {1, ncores}) {
      set_thread_count(threads);
      Eigen::setNbThreads(threads);
      const result gm = run_ours(4, reps, e, xref);
      const result bi = run_ours(3, reps, e, xref);
      // Equal accuracy: Eigen's tolerance is the one of 1e-3 * 2^k (k = -4..4) whose true error comes
      // closest to our GMRES's, so the times compare solutions of the same quality.
      float tol = 1e-3f;
      double best = 1e300;
      for (int k = -4; k <= 4; ++k) {
        const float t = 1e-3f * std::ldexp(1.0f, k);
        const double miss = std::fabs(std::log(run_eigen(1, e, xref, t).relerr / gm.relerr));
        if (miss < best) {
          best = miss;
          tol = t;
        }
      }
      const result eg = run_eigen(reps, e, xref, tol);
      auto line = [&](const char* name, const result& r, const char* tol_text) {
        std::printf("%9d %7d  %-16s %9s %6d %7d %10.2e %10.2e %11.2f %7.2f\n", side * side, threads, name, tol_text,
                    r.iterations, r.matvecs, r.relres, r.relerr, 1e3 * r.seconds, r.seconds / eg.seconds);
      };
      char tol_text[16];
      std::snprintf(tol_text, sizeof tol_text, "%.2e", static_cast<double>(tol));
      line("GMRES (ours)", gm, "own");
      line("BiCGSTAB (ours)", bi, "own");
      line("Eigen BiCGSTAB", eg, tol_text);
      std::fflush(stdout);
      if (threads == ncores) break;
    }
  }
  return 0;
}
