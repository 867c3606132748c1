// Depth-induced breaking: the depth-limited height, the two bore-model dissipation formulas, and the
// breaking step of a column cell that puts their rate into the action balance.
#include <algorithm>
#include <cmath>

#include "utilities/math_const.h"
#include "utilities/math_lib.h"
#include "waves/wave_column.h"
#include "waves/wave_column_work.h"
#include "waves/wave_def.h"

namespace zefrin::wave_lib {

float wave_hmax(float h, float /*s*/, float k) {
  const float gam = std::max(0.64f, 0.76f * k * h + 0.29f);
  // Only the factor 0.88/k is floored: a vanishing k gives a vanishing height through tanh.
  return 0.88f / std::max(k, 1e-6f) * std::tanh(gam * k * h / 0.88f);
}

namespace {
// The common tail of both forms: the rate and flag of a fraction qb above 2 %, else nothing at all.
void break_tail(float h_rms, float& qb, float& d, int& flag, float& rate) {
  if (qb > 0.02f) {
    rate = -0.8154944f * d / (h_rms * h_rms);  // 8 / 9.81
    flag = 1;
  } else {
    qb = 0.0f;
    d = 0.0f;
    flag = 0;
    rate = 0.0f;
  }
}
}  // namespace

void wavebreak_bj78(float hmax, float h_rms, float f, float& qb, float& d, int& flag, float& rate) {
  if (h_rms < 1e-4f) {
    d = 0.0f;
    flag = 0;
    rate = 0.0f;
    return;
  }
  qb = h_rms >= hmax ? 1.0f : 15.7053f * std::exp(-2.754f / std::pow(h_rms / hmax, 1.342f));
  d = -2.4525f * f * qb * hmax * hmax;  // 9.81 / 4
  break_tail(h_rms, qb, d, flag, rate);
}

void wavebreak_jb07(float depth, float hmax, float h_rms, float f, float& qb, float& d, int& flag, float& rate) {
  if (h_rms < 1e-4f) {
    d = 0.0f;
    flag = 0;
    rate = 0.0f;
    return;
  }
  const float r = hmax / h_rms;
  // 4 / (3 sqrt(pi)); the expression overshoots 1 slightly for small r and is clamped.
  qb = 1.0f + 0.75225276f * (r * r * r + 1.5f * r) * std::exp(-r * r) - math_lib::erf(r);
  qb = std::min(std::max(qb, 0.0f), 1.0f);
  d = -2.601269f * f * qb * h_rms * h_rms * h_rms / std::max(depth, 1e-4f);
  break_tail(h_rms, qb, d, flag, rate);
}

namespace {
// Steps shared by both variants once the cell is to be evaluated: wavenumber, height limit, formula.
template <class Formula>
void break_cell(const column_work& cw, float& rate, int i, int jj, int j, Formula formula) {
  wave_def_t& w = wave_def;
  const float k = twopi_f / cw.wlen_cell(jj);
  if (k < 1e-6f) return;
  const float hmax = wave_hmax(cw.dep_cell(jj), 0.0f, k);
  const float h_rms = w.hcol(j) / 1.4142135f;  // significant -> root-mean-square height
  const float f = cw.sig_cell(jj) / twopi_f;
  float qb = 0.0f, d = 0.0f;
  int flag = 0;
  formula(hmax, h_rms, f, qb, d, flag, rate);
  if (w.backward_on == 0 && cw.store_breaking) {
    w.diss_wav(i, j) = d;
    w.ibr_wav(i, j) = flag;
  }
}

// The cell's flag and dissipation start cleared, except while the backward-reflection march runs: it
// keeps the forward march's results.
void clear_cell(const column_work& cw, int i, int j) {
  wave_def_t& w = wave_def;
  if (w.backward_on != 0 || !cw.store_breaking) return;
  w.diss_wav(i, j) = 0.0f;
  w.ibr_wav(i, j) = 0;
}
}  // namespace

void wvbrk2(const column_work& cw, float& rate, int /*code*/, int i, int jj, int j) {
  rate = 0.0f;
  clear_cell(cw, i, j);
  break_cell(cw, rate, i, jj, j, [](float hmax, float h, float f, float& qb, float& d, int& flag, float& r) {
    wavebreak_bj78(hmax, h, f, qb, d, flag, r);
  });
}

void wvbrk4(const column_work& cw, float& rate, int code, int i, int jj, int j) {
  rate = 0.0f;
  clear_cell(cw, i, j);
  // Structure cells and the backward-reflection march get no breaking in this form.
  if (wave_def.backward_on != 0 || code >= wave_cell::wall_below_lee) return;
  const float depth = cw.dep_cell(jj);
  break_cell(cw, rate, i, jj, j, [depth](float hmax, float h, float f, float& qb, float& d, int& flag, float& r) {
    wavebreak_jb07(depth, hmax, h, f, qb, d, flag, r);
  });
}

void wvbrk2(float& rate, int code, int i, int jj, int j) { wvbrk2(main_work(), rate, code, i, jj, j); }

void wvbrk4(float& rate, int code, int i, int jj, int j) { wvbrk4(main_work(), rate, code, i, jj, j); }

}  // namespace zefrin::wave_lib
