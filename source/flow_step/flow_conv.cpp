// The convergence test of the outer iterations and the debug check of the momentum systems.
#include <algorithm>
#include <cmath>
#include <string>

#include "boundaries/bnd_def.h"
#include "flow/flow_def.h"
#include "flow_step/flow_imp.h"
#include "geospatial/geo_def.h"
#include "main/zefrin_def.h"
#include "output/output.h"
#include "solvers/solv_def.h"
#include "utilities/diag_def.h"
#include "utilities/diag_lib.h"
#include "utilities/fortran_format.h"

namespace zefrin {

namespace {

// How far above its tolerance a residual that has stopped falling may lie for the step to end converged.
constexpr float settle_band = 2.0f;

// r1 and ruv of the previous test: of the previous outer iteration, since the step tests every iteration.
// Read from iteration 6 on only, so the first iterations of a step set it afresh.
struct norms {
  float r1 = 0.0f, ruv = 0.0f;
};
norms last_norms;

// Debug line of a decision: the code, the iteration and the values the decision rests on.
void conv_line(int code, int it, std::initializer_list<float> values) {
  if (!diag_def.debug_mode) return;
  std::string s = ffmt::i(code, 3) + " " + ffmt::i(it, 5);
  for (float v : values) s += "   " + ffmt::es(v, 12, 5);
  diag_lib::diag_print_message(s);
}

// Debug mode: which of the step's limits an iterate passed, with the cell (the grid file's number) and the
// card, so that a step repeated for it says why. At most a few reports a step, as the other debug checks.
void report_limit_passed() {
  const flow_def_t& fd = flow_def;
  const auto report = [](const std::string& what, const std::string& at, const char* name) {
    if (!diag_lib::debug_report_due(zefrin_def.ntime)) return;
    diag_lib::diag_print_warning(what, "  Card: " + (at.empty() ? std::string(name) + " (not given: its default)" : at),
                                 "  The iteration counts as diverged");
  };
  if (std::fabs(fd.pmaxstep) > fd.pmax)
    report("Water level " + ffmt::num(fd.pmaxstep * fd.gravinv) + " m at cell " + std::to_string(fd.ipmaxstep) +
               " is beyond the limit of +/-" + ffmt::num(fd.pmax * fd.gravinv) + " m",
           fd.pmax_card, "WSE_MAX");
  const bool u = std::fabs(fd.umaxstep) > fd.velmax;
  if (u || std::fabs(fd.vmaxstep) > fd.velmax)
    report(std::string(u ? "U" : "V") + " velocity " + ffmt::num(u ? fd.umaxstep : fd.vmaxstep) + " m/s at cell " +
               std::to_string(u ? fd.iumaxstep : fd.ivmaxstep) + " is beyond the limit of +/-" + ffmt::num(fd.velmax) +
               " m/s",
           fd.velmax_card, "VELOCITY_MAX");
}

}  // namespace

int check_conv() {
  flow_def_t& fd = flow_def;
  solv_def_t& sd = solv_def;
  int& solstat = sd.solstat;
  const int it = fd.iter;
  const float r1 = sd.rnorm(1), r2 = sd.rnorm(2), r3 = sd.rnorm(3);
  const float ruv = std::max(r2, r3);
  const float r1_last = last_norms.r1, ruv_last = last_norms.ruv;
  last_norms = {r1, ruv};

  // Reference norms: those of iteration 2. A cross-shore string fixes its balance velocity only at faces
  // without outflow (a face at rest counts as one, so most steps fix it from iteration 1); when every string
  // face flows out at first and one turns to inflow later in the step, the reference is taken again there and
  // at the next iteration, so that the boundary's first imposition does not read as divergence.
  const int xs = bnd_def.xshore_first_inflow;
  if (it <= 2 || (xs > 1 && (it == xs || it == xs + 1))) {
    for (int k = 1; k <= 3; ++k) sd.rnorm0(k) = std::max(sd.rnorm(k), 1.0e-15f);
    for (int k = 1; k <= 5; ++k) sd.rnormold(k) = sd.rnorm0(k);
  }
  // A norm that is not a number is a failed iteration, whatever the tests below would make of it.
  if (!std::isfinite(r1) || !std::isfinite(r2) || !std::isfinite(r3)) {
    solstat = solstat_failed;
    return 0;
  }
  if (std::max(r1, ruv) > 5.0f) {
    solstat = solstat_failed;
    return 0;
  }
  if (it <= 5) {
    solstat = solstat_ok;
    return 0;
  }
  if (diag_def.debug_mode && (std::max(r1, ruv) > 0.1f || std::fabs(fd.umaxstep) > fd.velmax ||
                              std::fabs(fd.vmaxstep) > fd.velmax || std::fabs(fd.pmaxstep) > fd.pmax)) {
    solstat = solstat_failed;
    report_limit_passed();
    return 0;
  }
  fd.prnorm = r1 / sd.rnorm0(1);
  fd.uvnorm = std::max(r2 / sd.rnorm0(2), r3 / sd.rnorm0(3));
  const float prn = fd.prnorm, uvn = fd.uvnorm;
  const int slow = fd.adaptdt ? solstat_slow : solstat_failed;

  if ((prn >= 10.0f * fd.prnormmax || uvn >= 10.0f * fd.uvnormmax) && r1 > fd.prtarget) {
    solstat = solstat_failed;
    conv_line(2, it, {prn, uvn, r1});
    return 2;
  }
  if (it == fd.maxit) {
    if ((prn >= fd.prnormmax || uvn >= fd.uvnormmax) && r1 > fd.prmax) {
      solstat = solstat_failed;
      conv_line(4, it, {prn, uvn, r1});
      return 4;
    }
    if ((prn >= fd.prnormmax / 5.0f || uvn >= fd.uvnormmax / 5.0f) && r1 > fd.prtarget) {
      solstat = slow;
      conv_line(12, it, {prn, uvn, r1});
      return 12;
    }
  }
  if (r1 <= fd.prmin && ruv <= fd.uvmin) {
    solstat = solstat_converged;
    conv_line(5, it, {r1, ruv});
    return 5;
  }
  if (it == fd.maxit) {
    if (r1 > fd.prmax || ruv > fd.uvmax) {
      solstat = solstat_failed;
      conv_line(8, it, {r1, ruv});
      return 8;
    }
    if (r1 > fd.prtarget || ruv > fd.uvtarget) {
      solstat = slow;
      conv_line(13, it, {prn, uvn, r1, ruv});
      return 13;
    }
  }
  // Settled: each residual below its tolerance, or within settle_band times it and no longer falling (down by
  // less than half since the last iteration). The 4-byte sums of the pressure correction leave a floor of
  // rounding in its residual that scales with the system, not with the tolerance: on a 10^5-cell basin it
  // lay at 6-7e-9 with 60 s steps but at 1.04-1.28e-8 with 5 s steps, just above `prmin`, where every step
  // ran to the iteration limit without changing the solution. The band keeps the end four orders of
  // magnitude below the target residuals.
  const auto done = [](float r, float last, float tol) {
    return r <= tol || (r <= settle_band * tol && r > 0.5f * last);
  };
  if (done(r1, r1_last, fd.prmin) && done(ruv, ruv_last, fd.uvmin)) {
    fd.prdrop = r1_last - r1;
    fd.uvdrop = ruv_last - ruv;
    solstat = solstat_converged;
    conv_line(9, it, {fd.prdrop, fd.uvdrop, r1, ruv});
    return 9;
  }
  if (it <= fd.maxit / 2 || it % 2 == 1) {
    solstat = solstat_ok;
    return 0;
  }
  // Stagnation, every second iteration of the second half.
  fd.uvdrop = std::max(sd.rnormold(2), sd.rnormold(3)) - ruv;
  fd.prdrop = sd.rnormold(1) - r1;
  if (fd.prdrop < 0.0f || fd.uvdrop < 0.0f) {
    solstat = solstat_ok;
    return 0;
  }
  if (fd.prdrop <= fd.prmin && fd.uvdrop <= fd.uvmin) {
    solstat = solstat_converged;
    conv_line(9, it, {fd.prdrop, fd.uvdrop, r1, ruv});
    return 9;
  }
  solstat = solstat_ok;
  for (int k = 1; k <= 5; ++k) sd.rnormold(k) = sd.rnorm(k);
  return 0;
}

void check_momentum() {
  const flow_def_t& fd = flow_def;
  const geo_def_t& g = geo_def;
  int& solstat = solv_def.solstat;
  solstat = solstat_ok;
  // Every finding fails the check; the first few of a step are printed whole, the others counted.
  int left_out = 0;
  auto finding = [&](const std::string& what, const char* comp, int i, int ieq) {
    solstat = solstat_failed;
    if (!diag_lib::debug_report_due(zefrin_def.ntime)) {
      ++left_out;
      return;
    }
    if (comp)
      diag_lib::diag_print_warning(what, comp);
    else
      diag_lib::diag_print_warning(what);
    diag_lib::diag_print_var(i, ieq);
  };
  auto source = [&](const char* name, int i, float value, const char* comp, int ieq) {
    if (!std::isnan(value)) return;
    finding(std::string("Source term ") + name + "(" + std::to_string(i) + ") = NaN", comp, i, ieq);
  };
  for (int i = 1; i <= g.ncells; ++i) {
    source("su", i, fd.su(i), "for U velocity component", eq_u);
    source("sv", i, fd.sv(i), "for V velocity component", eq_v);
    source("spu", i, fd.spu(i), "for U velocity component", eq_u);
    source("spv", i, fd.spv(i), "for V velocity component", eq_v);
    for (int k = 1; k <= g.ncface(i); ++k) {
      const std::string at = "(" + std::to_string(k) + "," + std::to_string(i) + ")";
      if (std::isnan(fd.acoef(k, i))) finding("Coefficient term acoef" + at + " = NaN", "for velocity fields", i, eq_u);
      if (fd.iwet(i) * fd.iwet(g.cell2cell(k, i)) == 0) {
        if (std::fabs(fd.flux(k, i)) > 1.0e-15f) finding("Non-zero flux between at dry boundary", nullptr, i, eq_u);
        if (std::fabs(fd.acoef(k, i)) >= 1.0e-15f)
          finding("Non-zero coefficient at dry boundary for velocity fields", nullptr, i, eq_u);
      }
    }
  }
  diag_lib::debug_reports_left_out("Momentum check", left_out);
  if (solstat == solstat_failed) write_debug();
}

}  // namespace zefrin
