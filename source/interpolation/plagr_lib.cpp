#include "interpolation/plagr_lib.h"

#include <algorithm>
#include <string>

#include "interpolation/table_window.h"
#include "utilities/diag_lib.h"
#include "utilities/fortran_format.h"

namespace zefrin::plagr_lib {

namespace {

const std::string xtab_label = "plagr_fit.xtab";
const std::string coef_label = "plagr.coef";
const std::string ytab_label = "plagr_eval.ytab";

}  // namespace

void plagr_fit(int n, const float* xtab, float x, int ncoef, float* coef, int order, int& nd, int& istart) {
  const view1<const float> xt = table_window::table(xtab, n, xtab_label);
  const view1<float> c = table_window::table(coef, ncoef, coef_label);
  nd = std::min({n - 1, ncoef - 1, order});
  for (int k = 1; k <= ncoef; ++k) c(k) = 0.0f;
  if (nd < 0) {
    // No point, no room for a weight or a negative degree: nothing to interpolate (the evaluation gives 0).
    istart = 1;
    return;
  }

  if (x < xt(1)) {
    c(1) = 1.0f;
    istart = 1;
    return;
  }
  if (x > xt(n)) {
    c(nd + 1) = 1.0f;
    istart = n - nd;
    return;
  }

  bool found = false;
  if (istart >= 1) {
    // A hint past the last window start (another table or degree) is taken as the last start.
    const int g = table_window::walk(xt, std::min(istart, n - nd), n - nd, nd, x, found);
    if (found) {
      istart = g;
    } else {
      diag_lib::diag_console_line("WARNING: Problem calculating starting location in plagr_fit");
      diag_lib::diag_console_line("  Using Bisection search");
    }
  }
  if (!found) {
    istart = table_window::bisect(xt, n - nd, x);
    if (!table_window::brackets(xt, istart, nd, x))
      diag_lib::diag_console_line("WARNING: Problem calculating starting location in plagr_fit");
  }

  // Repeated abscissas in the window leave the Lagrange basis undefined: the ordinate of the last window
  // point not beyond x is taken, as a step in the series.
  for (int i = 0; i < nd; ++i)
    if (xt(istart + i) == xt(istart + i + 1)) {
      diag_lib::diag_console_line("WARNING: Repeated abscissa in plagr_fit: " + ffmt::es(xt(istart + i), 15, 7));
      int last = 0;
      for (int k = 0; k <= nd; ++k)
        if (xt(istart + k) <= x) last = k;
      c(last + 1) = 1.0f;
      return;
    }

  float sum = 0.0f;
  for (int i = 0; i <= nd; ++i) {
    const float xi = xt(istart + i);
    float p = 1.0f;
    for (int k = 0; k <= nd; ++k) {
      if (k == i) continue;
      const float xk = xt(istart + k);
      p = (x - xk) * p / (xi - xk);
    }
    c(i + 1) = p;
    sum += p;
  }
  for (int i = 0; i <= nd; ++i) c(i + 1) = c(i + 1) / sum;
}

float plagr_eval(int n, const float* ytab, int ncoef, const float* coef, int nd, int istart) {
  if (nd < 0) return 0.0f;
  const view1<const float> yt = table_window::table(ytab, n, ytab_label);
  const view1<const float> c = table_window::table(coef, ncoef, coef_label);
  float s = 0.0f;
  for (int k = 0; k <= nd; ++k) s += c(k + 1) * yt(istart + k);
  return s;
}

}  // namespace zefrin::plagr_lib
