// The solver entry point: under-relaxation, residual and norm of the assembled system, dispatch to the
// matrix solver of the run; and the solver module's set-up.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "geospatial/geo_def.h"
#include "input/card_values.h"
#include "flow/flow_def.h"
#include "solvers/block_sum2.h"
#include "solvers/krylov_common.h"
#include "solvers/solv_lib.h"
#include "solvers/vector_kernels.h"
#include "utilities/diag_def.h"
#include "utilities/diag_lib.h"
#include "utilities/file_helpers.h"
#include "utilities/zefrin_omp.h"

namespace zefrin {

namespace {

[[noreturn]] void refuse_solver(const std::string& name) {
  diag_lib::diag_print_error("Matrix solver " + name + " solves no equation",
                             "  Choose GAUSS-SEIDEL, GAUSS-SEIDEL-SOR, BICGSTAB, GMRES, HYBRID, SIP, ICCG or ICCGSTAB");
}

// Puts the kept factors of equation ieq in place of the current ones for one Krylov solve, and takes
// them back, with the verdict on keeping them, when the solve ends (on every path out of solve()).
class kept_factors {
 public:
  kept_factors(int ieq, bool krylov) {
    auto& s = solv_def;
    s.ilu_have = false;
    s.ilu_made = false;
    if (!s.ilu_reuse || !krylov || ieq < 1 || ieq > static_cast<int>(s.ilu_saved.size())) return;
    set_ = &s.ilu_saved[static_cast<std::size_t>(ieq - 1)];
    exchange();
    s.ilu_have = set_->valid;
  }
  kept_factors(const kept_factors&) = delete;
  kept_factors& operator=(const kept_factors&) = delete;
  ~kept_factors() {
    auto& s = solv_def;
    if (set_ != nullptr) {
      if (s.solstat == solstat_failed) {
        set_->valid = false;
      } else if (s.ilu_made) {
        set_->valid = true;
        set_->nmatvec_fresh = s.nmatvec;
      } else if (s.ilu_have && s.nmatvec > 2 * set_->nmatvec_fresh + 1) {
        set_->valid = false;  // the system has moved away from the one factorised
      }
      exchange();
      // What is left in place is the previous holder's storage: not needed until a factorisation grows it.
      s.lu_a.deallocate();
      s.lu_ja.deallocate();
    }
    s.ilu_have = false;
    s.ilu_made = false;
  }

 private:
  void exchange() {
    auto& s = solv_def;
    std::swap(s.lu_a, set_->lu_a);
    std::swap(s.lu_ja, set_->lu_ja);
    std::swap(s.lu_ustart, set_->lu_ustart);
    std::swap(s.lu_uend, set_->lu_uend);
    std::swap(s.lu_iperm, set_->lu_iperm);
    std::swap(s.ord_seg, set_->ord_seg);
    std::swap(s.lu_permuted, set_->lu_permuted);
  }
  solv_def_t::ilu_factor_set* set_ = nullptr;
};

}  // namespace

void solv_refactor() {
  for (auto& set : solv_def.ilu_saved) set.valid = false;
}

void solve(const array2<float>& acoef, array1<float>& su, const array1<float>& sp, array1<float>& res,
           array1<float>& phi, int ieq, int dump_ieq) {
  auto& s = solv_def;
  const auto t0 = std::chrono::steady_clock::now();
  struct add_time {
    std::chrono::steady_clock::time_point t0;
    ~add_time() { solv_def.tsolve += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count(); }
  } timer{t0};
  ++s.nsolves;
  const int ncells = geo_def.ncells;
  const float r = s.relax(ieq);
  const float rinv = 1.0f / r;
  const float c = 1.0f - r;

  // Every entry is written below before it is read.
  array1<float>& ap = s.solve_ap;
  if (!ap.allocated() || ap.size() != std::max(ncells, 1)) ap.allocate(std::max(ncells, 1));
  // GMRES and BiCGSTAB start from the residual formed here (the same expression, so the same bits): it is
  // kept with the sum the solver wants, and the solver skips its own first pass over the system.
  const int handoff = flow_def.isolver == solver_gmres ? 2 : flow_def.isolver == solver_bicgstab ? 1 : 0;
  s.kry_r0_ready = false;
  {
    const auto A = acoef.view();
    const auto c2c = geo_def.cell2cell.view();
    const auto ncface = geo_def.ncface.view();
    const auto iwet = std::as_const(flow_def.iwet).view();
    const auto vsp = sp.view();
    const auto vphi = std::as_const(phi).view();
    auto vap = ap.view();
    auto vsu = su.view();
    auto vres = res.view();
    float* r0s = nullptr;
    if (handoff > 0) r0s = krylov_detail::work_vector(s.kry_v[0], ncells).data();
    // The arrays' storage, cell i at [i - 1]: the row below runs once a cell and solve, and its views'
    // index arithmetic cost as much as its sums.
    const float* ph = cells_of(vphi);
    const float* spp = cells_of(vsp);
    const int* wet = cells_of(iwet);
    float* aps = cells_of(vap);
    float* sus = cells_of(vsu);
    float* rs = cells_of(vres);
    const auto row = [&](int i) __attribute__((always_inline)) {
      const int nf = ncface(i);
      const float* a = &A(1, i);
      const int* nb = &c2c(1, i);
      float sa = 0.0f;
      float sn = 0.0f;
      if (nf == 4) {
        // Every cell of a Cartesian grid: the same sums in face order, without the loop.
        sa += a[0];
        sn += a[0] * ph[nb[0] - 1];
        sa += a[1];
        sn += a[1] * ph[nb[1] - 1];
        sa += a[2];
        sn += a[2] * ph[nb[2] - 1];
        sa += a[3];
        sn += a[3] * ph[nb[3] - 1];
      } else {
        for (int k = 0; k < nf; ++k) {
          sa += a[k];
          sn += a[k] * ph[nb[k] - 1];
        }
      }
      float api = (sa - spp[i - 1]) * rinv;
      // An empty row (a cell with no coupling and no implicit source) gets a unit pivot, as the incomplete
      // factorisation gives it, so its residual stays finite instead of carrying 0/0 into the norm.
      if (api == 0.0f) api = 1.0f;
      aps[i - 1] = api;
      const float phi_i = ph[i - 1];
      const float sui = sus[i - 1] + api * c * phi_i;
      sus[i - 1] = sui;
      const float r0 = sn + sui - api * phi_i;
      const float ri = static_cast<float>(wet[i - 1]) * r0 / api;
      rs[i - 1] = ri;
      return std::pair<float, float>(ri, r0);
    };
    const int threads = loop_threads(ncells);
    std::pair<double, double> sums;
    if (handoff == 2) {
      sums = kry_sum2_by(threads, 1, ncells, [&](int lo, int hi, float* t1, float* t2) {
        for (int i = lo; i <= hi; ++i) {
          const auto [ri, r0] = row(i);
          r0s[i - 1] = r0;
          t1[i - lo] = ri * ri;
          t2[i - lo] = r0 * r0;
        }
      });
    } else if (handoff == 1) {
      sums = kry_sum2_by(threads, 1, ncells, [&](int lo, int hi, float* t1, float* t2) {
        for (int i = lo; i <= hi; ++i) {
          const auto [ri, r0] = row(i);
          r0s[i - 1] = r0;
          t1[i - lo] = ri * ri;
          t2[i - lo] = std::fabs(r0 + 1e-15f);
        }
      });
    } else {
      sums.first = kry_sum_by(threads, 1, ncells, [&](int lo, int hi, float* t) {
        for (int i = lo; i <= hi; ++i) {
          const float ri = row(i).first;
          t[i - lo] = ri * ri;
        }
      });
    }
    s.rnorm(ieq) = std::sqrt(static_cast<float>(sums.first) / static_cast<float>(ncells));
    s.kry_r0_sum = sums.second;
  }
  s.solstat = solstat_ok;

  const int nit = s.nitsolv(ieq);
  const kept_factors kept(ieq, flow_def.isolver >= solver_bicgstab && flow_def.isolver <= solver_hybrid);
  s.nmatvec = 0;
  s.kry_r0_ready = handoff > 0;
  switch (flow_def.isolver) {
    case solver_gs:
      gauss_seidel(s.nitsolv(ieq), acoef, ap, su, phi);
      break;
    case solver_gssor:
      if (ieq == eq_pp && s.rnorm(eq_pp) < 0.001f)
        solv_ssor(nit, flow_def.wsor, acoef, ap, su, phi);
      else
        solv_sgs(nit, acoef, ap, su, phi);
      break;
    case solver_bicgstab:
      pbicgstab(nit, acoef, ap, su, phi);
      break;
    case solver_gmres:
      pgmres(nit, acoef, ap, su, phi);
      break;
    case solver_hybrid:
      // BiCGSTAB while the pressure correction is far from converged, then the cheap sweeps with more
      // passes.
      if (ieq == eq_pp && s.rnorm(eq_pp) > 1e-4f) {
        pbicgstab(s.nitsolv(eq_pp), acoef, ap, su, phi);
      } else {
        s.nitsolv(eq_pp) = 4 * s.nitsolv0(eq_pp);
        s.nitsolv(eq_u) = 4 * s.nitsolv0(eq_u);
        s.nitsolv(eq_v) = 4 * s.nitsolv0(eq_v);
        s.nitsolv(eq_sed) = 3 * s.nitsolv0(eq_u);
        s.nitsolv(eq_scalar) = 3 * s.nitsolv0(eq_v);
        if (ieq == eq_pp && s.rnorm(eq_pp) < 0.001f)
          gauss_seidel_sor(s.nitsolv(eq_pp), flow_def.wsor, acoef, ap, su, phi);
        else
          gauss_seidel(s.nitsolv(ieq), acoef, ap, su, phi);
        // Only 1-3 go back to their saved counts: equations 4 and 5 keep 3x the velocity counts from the
        // first sweep pass on, whatever a sediment card gave, as the solver's rules have it.
        for (int e = eq_pp; e <= eq_v; ++e) s.nitsolv(e) = s.nitsolv0(e);
      }
      break;
    case solver_sip:
      sip5(nit, acoef, ap, su, phi);
      break;
    case solver_iccg:
      if (ieq == eq_pp)
        iccg5(nit, acoef, ap, su, phi);
      else
        sip5(nit, acoef, ap, su, phi);
      break;
    case solver_iccgstab:
      if (ieq == eq_pp)
        iccg5(nit, acoef, ap, su, phi);
      else
        iccgstab5(nit, acoef, ap, su, phi);
      break;
    default:
      break;  // no solve
  }
  s.nmatvecs += s.nmatvec;
  s.kry_r0_ready = false;

  if (diag_def.debug_mode) {
    for (int i = 1; i <= ncells; ++i) {
      if (std::isnan(phi(i))) {
        diag_lib::diag_console_line(" isnan(phi(i))");
        diag_lib::diag_print_var(i, dump_ieq > 0 ? dump_ieq : ieq);
        s.solstat = solstat_failed;
        return;
      }
    }
  }
}

void solv_default() {
  auto& s = solv_def;
  s.solvname = solv_def_detail::solvname_table();
  s.ilu_droptol = 0.001f;
  s.ilu_permtol = 0.5f;
  s.ilu_fill = 8;
  s.solstat = solstat_ok;
  const float relax[5] = {0.8f, 1.0f, 0.8f, 0.8f, 0.8f};
  for (int k = 1; k <= 5; ++k) s.solvset(k).relax = relax[k - 1];
}

int solv_type_index(const std::string& name) {
  const std::string t = rtrim_blanks(name);
  for (int k = 0; k < nsolvtypes; ++k)
    if (solv_def.solvname(k) == t) return k;
  return -1;
}

std::vector<std::string> solv_type_words() {
  std::vector<std::string> w;
  for (int k = 1; k < nsolvtypes; ++k) w.push_back(solv_def.solvname(k));
  return w;
}

void solv_select(const std::string& name, int& isolver) {
  const int k = solv_type_index(name);
  if (k == 0) refuse_solver(solv_def.solvname(0));
  if (k > 0) isolver = k;
}

bool solv_grid_is_cartesian5() {
  const auto& g = geo_def;
  if (g.igridtype == gridtype_mesh || g.npolycells > 0 || g.nmaxfaces < 4) return false;
  if (!g.cell2cell.allocated() || !g.ncface.allocated()) return false;
  const bool have_dir = g.facedir.allocated();
  for (int i = 1; i <= g.ncells; ++i) {
    if (g.ncface(i) != 4) return false;
    for (int k = 1; k <= 4; ++k) {
      const int j = g.cell2cell(k, i);
      if (j < 1 || j > g.ncellsD) return false;
      if (have_dir && g.facedir(k, i) != k) return false;
      if (j > g.ncells) continue;  // ghost neighbours are boundary values
      // South and west neighbours must come before the cell, north and east ones after it.
      if ((k >= 3 && j >= i) || (k <= 2 && j <= i)) return false;
    }
  }
  return true;
}

void solv_init() {
  auto& s = solv_def;
  const int isolver = flow_def.isolver;
  if (isolver == solver_adi) refuse_solver(s.solvname(0));
  if (isolver < solver_bicgstab || isolver > solver_hybrid) return;
  s.ilu_fill = (isolver == solver_gmres) ? 8 : 35;
  solv_alloc_csr();
  indexm();
}

void solv_block(card_file& f, solv_settings_type& settings) {
  for (int nline = 1; nline <= 10; ++nline) {
    std::string line;
    if (!f.read_line(line)) return;
    std::string card;
    const int st = list_read_text(line, text_item{card, 37});
    if (st == io_end) continue;  // a blank line
    if (st != io_ok) return;
    if (is_comment(card)) continue;
    // A value that does not read stops the run naming the card and its line (card_values steps back
    // over the line just read).
    if (is_card(card, {"MATRIX_SOLVER", "SOLVER_TYPE"})) {
      std::string name;
      card_values(f, card).word(name, -1, "a solver name");
      const int k = solv_type_index(name);
      if (k == 0) refuse_solver(solv_def.solvname(0));
      if (k > 0)
        settings.isolver = k;
      else
        warn_unknown_word(f, card, name, "nothing changed", solv_type_words(), "a solver", "the solvers");
    } else if (is_card(card, {"RELAXATION"})) {
      card_values(f, card).real(settings.relax);
    } else if (is_card(card, {"SUCCESSIVE_OVER_RELAXATION_CONSTANT", "SOR_CONSTANT", "SOR"})) {
      card_values(f, card).real(settings.wsor);
    } else if (is_card(card, {"ITERATIONS"})) {
      int v = settings.nitsolv;
      card_values(f, card).integer(v);
      settings.nitsolv = v;
      settings.nitsolv0 = v;
    } else if (is_card(card, {"SOLVER_END", "END"})) {
      return;
    }
  }
}

}  // namespace zefrin
