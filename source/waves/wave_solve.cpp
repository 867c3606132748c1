// Solvers of a column system (one segment and frequency): the block Gauss-Seidel (parallel), the
// alternating-direction line relaxation and the serial point Gauss-Seidel. Rows come from setab: slot 1
// the diagonal, slots 2..5 the cell below, cell above, bin below, bin above with their unknowns; an
// index outside 1..N is no unknown and contributes nothing.
//
// The parallel Gauss-Seidel sweeps a fixed set of row blocks that depends only on the system size, never
// on the thread count. Each block is swept in place, in row order; a neighbour in another block is read
// from a copy of the unknowns taken at the start of the sweep. So within a sweep a thread writes only
// its own blocks' entries of x and reads only its own blocks' entries of x and the copy, which nobody
// writes during the sweep: no read races a write, and every row's update, hence every bit of the result,
// is the same for any number of threads. Blocks hold whole cells of the segment (all bins of a cell), so
// only the cell-below and cell-above couplings across a block edge lag by one sweep. Called while a
// column's frequencies already run side by side, the sweep stays on the calling thread, with the same
// blocks and so the same result.
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <string>
#include <vector>

#include "utilities/zefrin_omp.h"
#include "waves/wave_column.h"
#include "waves/wave_column_work.h"
#include "waves/wave_def.h"
#include "waves/wave_lib.h"

namespace zefrin::wave_lib {

namespace {

// A failure report; the frequencies of a column may be solved side by side.
void report(const std::string& line) {
  ZEFRIN_OMP(omp critical(wave_solver_report))
  console_line(line);
}

struct gs_limits {
  float eps;
  int maxit;
};

gs_limits point_limits() {
  return wave_def.dx_in > 0.5f ? gs_limits{0.001f, 1000} : gs_limits{1e-6f, 10000};
}

// Start estimate x = b / diagonal; false when no entry exceeds 1e-20 (nothing to iterate). max_abs is
// the largest magnitude.
bool start_estimate(const column_work& cw, int nunk, float& max_abs) {
  bool any = false;
  max_abs = 0.0f;
  for (int k = 1; k <= nunk; ++k) {
    const float a = cw.acoef_w(1, k);
    const float x = std::fabs(a) >= 1e-4f ? cw.rhs_w(k) / a : 0.0f;
    cw.xsol_w(k) = x;
    max_abs = std::max(max_abs, std::fabs(x));
    if (x > 1e-20f) any = true;
  }
  return any;
}

// The neighbour sum of row k: entries 2..5 in order, only entries of some weight that refer to another
// unknown of the system holding positive action (energy is never drawn through a neighbour with none);
// the sum restarts at 0 when it has grown beyond 100 in magnitude before entries 3, 4 and 5.
template <class Value>
float neighbour_sum(const column_work& cw, int k, int nunk, Value value) {
  float s = 0.0f;
  for (int c = 2; c <= 5; ++c) {
    if (c >= 3 && std::fabs(s) > 100.0f) s = 0.0f;
    const float a = cw.acoef_w(c, k);
    const int m = cw.inb_w(c, k);
    if (std::fabs(a) < 1e-4f || m == k || m < 1 || m > nunk) continue;
    const float xm = value(m);
    if (xm > 1e-18f) s += a * xm;
  }
  return s;
}

// act(j, d) = x of the segment, values above 5000 becoming 0 in both.
void store_solution(const column_work& cw, int j1, int j2) {
  wave_def_t& w = wave_def;
  const int nb = w.ndir - w.idir1 + 1;
  for (int j = j1; j <= j2; ++j)
    for (int d = w.idir1; d <= w.ndir; ++d) {
      const int k = (j - j1) * nb + (d - w.idir1) + 1;
      if (cw.xsol_w(k) > 5000.0f) cw.xsol_w(k) = 0.0f;
      cw.act_col(j, d) = cw.xsol_w(k);
    }
}

// Fixed blocks of whole cells: at least 16 cells a block, at most 64 blocks.
int gsr_block_count(int ncells) { return std::clamp(ncells / 16, 1, 64); }

void gsr_block_rows(int b, int nblk, int ncells, int nb, int& lo, int& hi) {
  const int q = ncells / nblk, r = ncells % nblk;
  const int c_lo = 1 + b * q + std::min(b, r);
  const int c_hi = c_lo + q + (b < r ? 1 : 0) - 1;
  lo = (c_lo - 1) * nb + 1;
  hi = c_hi * nb;
}

}  // namespace

void gsm(const column_work& cw, int i, int j1, int j2, int nunk, int& code) {
  code = 0;
  const gs_limits lim = point_limits();
  float max_abs = 0.0f;
  if (start_estimate(cw, nunk, max_abs)) {
    const float tau = max_abs / 1000.0f;
    auto x = cw.xsol_w;
    const auto a = cw.acoef_w;
    const auto rhs = cw.rhs_w;
    int nsweep = 0;
    for (;;) {
      double change = 0.0;
      for (int k = 1; k <= nunk; ++k) {
        if (std::fabs(a(1, k)) < 1e-4f) continue;
        if (cw.inb_w(1, k) != k) {
          report("GSM TYPE 1: " + list_text(i));
          code = 1;
          return;
        }
        const float s = neighbour_sum(cw, k, nunk, [&](int m) { return x(m); });
        const float xold = x(k);
        const float xnew = (rhs(k) - s) / a(1, k);
        if (std::fabs(xold) >= tau) change = std::max(change, static_cast<double>(std::fabs((xnew - xold) / xold)));
        x(k) = xnew;
      }
      ++nsweep;
      if (nsweep > lim.maxit) {
        report("GSM TYPE 2: " + list_text(i) + " " + list_text(nsweep) + " " + list_text(static_cast<float>(change)));
        code = 2;
        return;
      }
      if (change <= static_cast<double>(lim.eps)) break;
    }
  }
  store_solution(cw, j1, j2);
}

void gsr(const column_work& cw, int i, int j1, int j2, int nunk, int& code) {
  wave_def_t& w = wave_def;
  code = 0;
  const gs_limits lim = point_limits();
  float max_abs = 0.0f;
  if (start_estimate(cw, nunk, max_abs)) {
    const float tau = max_abs / 1000.0f;
    const int nb = w.ndir - w.idir1 + 1;
    const int ncells = nunk / nb;
    const int nblk = gsr_block_count(ncells);
    std::vector<float> snap(static_cast<std::size_t>(nunk) + 1);
    std::vector<float> blk_change(static_cast<std::size_t>(nblk));
    std::vector<char> blk_bad(static_cast<std::size_t>(nblk));
    auto x = cw.xsol_w;
    const auto a = cw.acoef_w;
    const auto inb = cw.inb_w;
    const auto rhs = cw.rhs_w;
    int nsweep = 0;
    float change = 0.0f;
    for (;;) {
      if (nsweep >= lim.maxit) {
        report("GSR TYPE 2: " + list_text(i) + " " + list_text(nsweep) + " " + list_text(change));
        code = 2;
        return;
      }
      ZEFRIN_OMP(omp parallel if (!omp_in_parallel()))
      {
        ZEFRIN_OMP(omp for schedule(static))
        for (int k = 1; k <= nunk; ++k) snap[static_cast<std::size_t>(k)] = x(k);
        // The implied barrier: the copy is whole before any block is swept.
        ZEFRIN_OMP(omp for schedule(static))
        for (int b = 0; b < nblk; ++b) {
          int lo = 0, hi = 0;
          gsr_block_rows(b, nblk, ncells, nb, lo, hi);
          float bchange = -FLT_MAX;
          char bad = 0;
          auto value = [&](int m) { return m >= lo && m <= hi ? x(m) : snap[static_cast<std::size_t>(m)]; };
          for (int k = lo; k <= hi; ++k) {
            if (std::fabs(a(1, k)) < 1e-4f) continue;
            if (inb(1, k) != k) {
              bad = 1;
              continue;
            }
            const float s = neighbour_sum(cw, k, nunk, value);
            const float xold = x(k);
            const float xnew = (rhs(k) - s) / a(1, k);
            if (std::fabs(xold) >= tau) bchange = std::max(bchange, std::fabs((xnew - xold) / xold));
            x(k) = xnew;
          }
          blk_change[static_cast<std::size_t>(b)] = bchange;
          blk_bad[static_cast<std::size_t>(b)] = bad;
        }
      }
      ++nsweep;
      change = -FLT_MAX;
      bool bad = false;
      for (int b = 0; b < nblk; ++b) {
        change = std::max(change, blk_change[static_cast<std::size_t>(b)]);
        bad = bad || blk_bad[static_cast<std::size_t>(b)] != 0;
      }
      if (bad) {
        report("GSR TYPE 1: " + list_text(i));
        code = 1;
        return;
      }
      if (change <= lim.eps) {
        if (nsweep >= lim.maxit) {
          report("GSR TYPE 2: " + list_text(i) + " " + list_text(nsweep) + " " + list_text(change));
          code = 2;
          return;
        }
        break;
      }
    }
  }
  store_solution(cw, j1, j2);
}

void adi(const column_work& cw, int i, int j1, int j2, int nunk, int& code) {
  wave_def_t& w = wave_def;
  code = 0;
  const float eps = w.dx_in > 0.5f ? 0.001f : 1e-6f;
  const int maxit = w.dx_in > 0.5f ? 500 : 5000;
  const int nb = w.ndir - w.idir1 + 1;
  const int nc = j2 - j1 + 1;

  // Per (cell, bin): diagonal, negated off-diagonals, right-hand side; X with guard cells and bins.
  array2<float> dg("adi.d"), ls("adi.ls"), us("adi.us"), lb("adi.lb"), ub("adi.ub"), rb("adi.b");
  for (array2<float>* p : {&dg, &ls, &us, &lb, &ub, &rb}) p->allocate(nc, nb);
  array2<float> x("adi.x"), xc("adi.xcopy");
  x.allocate(bounds(0, nc + 1), bounds(0, nb + 1));
  xc.allocate(bounds(0, nc + 1), bounds(0, nb + 1));
  // Mirror unknowns of the first cell's entry 2 and the last cell's entry 3: (cell, bin), 0 for none.
  array2<int> mir_lo("adi.mir_lo"), mir_hi("adi.mir_hi");
  mir_lo.allocate(2, nb);
  mir_hi.allocate(2, nb);
  const int n_all = nunk;
  auto map_unknown = [&](int kk, array2<int>& m, int db) {
    if (kk < 1 || kk > n_all) return;  // only an unknown of the system
    const int cell = (kk + nb - 1) / nb;
    m(1, db) = cell;
    m(2, db) = kk - nb * (cell - 1);
  };
  bool any = false;
  for (int jj = 1; jj <= nc; ++jj)
    for (int db = 1; db <= nb; ++db) {
      const int k = (jj - 1) * nb + db;
      dg(jj, db) = cw.acoef_w(1, k);
      ls(jj, db) = -cw.acoef_w(2, k);
      us(jj, db) = -cw.acoef_w(3, k);
      lb(jj, db) = -cw.acoef_w(4, k);
      ub(jj, db) = -cw.acoef_w(5, k);
      rb(jj, db) = cw.rhs_w(k);
      x(jj, db) = dg(jj, db) > 1e-4f ? rb(jj, db) / dg(jj, db) : 0.0f;
      if (x(jj, db) > 1e-20f) any = true;
      if (jj == 1) map_unknown(cw.inb_w(2, k), mir_lo, db);
      if (jj == nc) map_unknown(cw.inb_w(3, k), mir_hi, db);
    }
  auto guard_lo = [&](int db) { return mir_lo(1, db) > 0 ? x(mir_lo(1, db), mir_lo(2, db)) : 0.0f; };
  auto guard_hi = [&](int db) { return mir_hi(1, db) > 0 ? x(mir_hi(1, db), mir_hi(2, db)) : 0.0f; };

  if (any) {
    const int nmx = std::max(nc, nb);
    std::vector<float> cp(static_cast<std::size_t>(nmx) + 2), rp(static_cast<std::size_t>(nmx) + 2);
    int it = 0;
    float change = 0.0f;
    bool converged = false;
    while (it < maxit) {
      ++it;
      for (int jj = 0; jj <= nc + 1; ++jj)
        for (int db = 0; db <= nb + 1; ++db) xc(jj, db) = x(jj, db);
      // (a) Bin lines, cell by cell.
      for (int jj = 1; jj <= nc; ++jj) {
        float cprev = 0.0f, rprev = 0.0f;
        for (int db = 1; db <= nb; ++db) {
          const float below = jj == 1 ? guard_lo(db) : x(jj - 1, db);
          const float above = jj == nc ? guard_hi(db) : x(jj + 1, db);
          const float r = rb(jj, db) + ls(jj, db) * below + us(jj, db) * above;
          const float l = lb(jj, db);
          const float piv = (dg(jj, db) - l * cprev) + 1e-10f;
          cprev = ub(jj, db) / piv;
          rprev = (r + l * rprev) / piv;
          cp[static_cast<std::size_t>(db)] = cprev;
          rp[static_cast<std::size_t>(db)] = rprev;
        }
        float xn = 0.0f;
        for (int db = nb; db >= 1; --db) {
          xn = rp[static_cast<std::size_t>(db)] + cp[static_cast<std::size_t>(db)] * xn;
          x(jj, db) = xn;
        }
      }
      // (b) Cell lines, bin by bin.
      for (int db = 1; db <= nb; ++db) {
        float cprev = 0.0f, rprev = 0.0f;
        for (int jj = 1; jj <= nc; ++jj) {
          float r = rb(jj, db) + lb(jj, db) * x(jj, db - 1) + ub(jj, db) * x(jj, db + 1);
          if (jj == 1) r += ls(jj, db) * guard_lo(db);
          if (jj == nc) r += us(jj, db) * guard_hi(db);
          const float l = jj == 1 ? 0.0f : ls(jj, db);
          const float u = jj == nc ? 0.0f : us(jj, db);
          const float piv = (dg(jj, db) - l * cprev) + 1e-10f;
          cprev = u / piv;
          rprev = (r + l * rprev) / piv;
          cp[static_cast<std::size_t>(jj)] = cprev;
          rp[static_cast<std::size_t>(jj)] = rprev;
        }
        float xn = 0.0f;
        for (int jj = nc; jj >= 1; --jj) {
          xn = rp[static_cast<std::size_t>(jj)] + cp[static_cast<std::size_t>(jj)] * xn;
          if (std::fabs(xn) > 5000.0f) xn = 0.0f;
          x(jj, db) = xn;
        }
      }
      change = 0.0f;
      for (int jj = 1; jj <= nc; ++jj)
        for (int db = 1; db <= nb; ++db)
          change = std::max(change, std::fabs((x(jj, db) - xc(jj, db)) / (xc(jj, db) + 1e-20f)));
      if (change < eps) {
        converged = true;
        break;
      }
    }
    if (!converged) {
      report("ADI TYPE 2 " + list_text(i) + " " + list_text(it) + " " + list_text(change));
      code = 2;
      return;
    }
  }
  for (int jj = 1; jj <= nc; ++jj)
    for (int db = 1; db <= nb; ++db) {
      float v = x(jj, db);
      if (v > 5000.0f) v = 0.0f;
      cw.act_col(j1 + jj - 1, w.idir1 + db - 1) = v;
    }
}

void gsr(int i, int j1, int j2, int nunk, int& code) { gsr(main_work(), i, j1, j2, nunk, code); }

void adi(int i, int j1, int j2, int nunk, int& code) { adi(main_work(), i, j1, j2, nunk, code); }

void gsm(int i, int j1, int j2, int nunk, int& code) { gsm(main_work(), i, j1, j2, nunk, code); }

}  // namespace zefrin::wave_lib
