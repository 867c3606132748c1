// The fractional transport capacity of Wu, Wang and Jia (2000, J. Hydraul. Res. 38(6)): a bed load driven by
// the grain stress and a suspended load driven by the total stress, each against the critical stress of the
// class with its hiding and exposure factor; under waves the bed load is summed over a crest and a trough
// half-cycle and the wave friction carries the ripple roughness.
#include <algorithm>
#include <cmath>

#include "flow/flow_def.h"
#include "flow/flow_waves.h"
#include "friction/fric_def.h"
#include "geospatial/geo_def.h"
#include "main/zefrin_def.h"
#include "sediment/sed_def.h"
#include "sediment/sed_layers.h"
#include "steering/wave_flowgrid_def.h"
#include "utilities/math_const.h"

namespace zefrin {

namespace {

constexpr float wu_tiny = 1.0e-15f;

// Capacity and suspended fraction of bed load qb and suspended load qs (m^2/s).
void store(int i, int ks, float qb, float qs, float h) {
  sed_def_t& s = sed_def;
  s.CtstarP(i, ks) = std::min(s.rhosed * (qb + qs) / (std::max(h, 3.0f * flow_def.hmin) * flow_def.uv(i) + wu_tiny), s.Ctmax);
  s.rsk(i, ks) = qs / (qb + qs + wu_tiny);
}

float suspended(float tau, float tauck, float rk, float uv, float ws) {
  const float excess = std::max(tau / tauck - 1.0f, 0.0f);
  return sed_def.scalesus * 2.62e-5f * rk * std::pow(excess * uv / ws, 1.74f);
}

// Angle between the current and the resultant of the current U and an orbital velocity ub at angle phi to it,
// from the triangle of the three speeds.
float resultant_angle(float U, float ub, float V) {
  const float sp = std::max(std::max(0.5f * (ub + V + U), V), U);
  return 2.0f * std::asin(std::min(1.0f, std::sqrt((sp - U) * (sp - V) / ((V + wu_tiny) * (U + wu_tiny)))));
}

}  // namespace

void wucapac() {
  sed_def_t& s = sed_def;
  const flow_def_t& f = flow_def;
  const fric_def_t& fr = fric_def;
  const int nc = geo_def.ncells, n = s.nsed;
  const bool waves = zefrin_def.noptset >= optset_inline_waves && waves_on_flow_grid();
  const float unit = 0.03f * f.grav * (s.rhosed - f.rhow);
  // The cell loop runs on the calling thread.
  for (int i = 1; i <= nc; ++i) {
    if (f.iwet(i) == 0) {
      for (int ks = 1; ks <= n; ++ks) {
        s.CtstarP(i, ks) = 0.0f;
        s.rsk(i, ks) = 0.0f;
      }
      continue;
    }
    const float h = f.h(i), U = f.uv(i);
    const float ngrain = std::pow(s.d50(i), 1.0f / 6.0f) / 20.0f;
    // A cell without a Manning coefficient takes the grain stress as the whole stress.
    const float nratio = fr.coefman(i) > 0.0f ? ngrain / fr.coefman(i) : 1.0f;
    if (!waves) {
      const float taugrain = std::pow(nratio, 1.5f) * fr.taubm(i);
      for (int ks = 1; ks <= n; ++ks) {
        const float d = s.diam(ks);
        const float tauck = unit * d * s.varsigma(i, ks);
        const float rk = std::sqrt(s.gprime * d * d * d);
        const float qb = s.scalebed * 0.0053f * rk * std::pow(std::max(taugrain / tauck - 1.0f, 0.0f), 2.2f);
        store(i, ks, qb, suspended(fr.taubm(i), tauck, rk, U, s.wsfall(ks)), h);
      }
      continue;
    }
    const wave_flowgrid_def_t& w = wave_flowgrid_def;
    float phi = w.waveangle(i) - std::atan2(f.v(i), f.u(i));
    if (phi < 0.0f) phi += 2.0f * pi_f;
    const float Uw = w.Worbrep(i), T = w.Wper(i);
    const float Aw = std::max(Uw * T / (2.0f * pi_f), 0.01f);
    const float d50 = s.d50(i), d90 = s.d90(i);
    // Ripple length and height, and the total roughness.
    const float lr = Aw / (1.0f + 0.00187f * (Aw / d50) * (1.0f - std::exp(-std::pow(0.0002f * Aw / d50, 1.5f))));
    const float er = 0.15f * lr * (1.0f - std::exp(-std::pow(5000.0f * d50 / Aw, 3.5f)));
    const float kr = 3.0f * d90 + 12.0f * er * er / lr;
    const float r = std::min(nratio, 1.0f);
    const float fws = 0.237f * std::pow(Aw / (3.0f * d90), -0.52f);
    const float X = U * U / (U * U + 0.5f * Uw * Uw + wu_tiny);
    const float fcws = 2.0f * std::pow(r, 1.5f) * fr.cfrict(i) * X + fws * (1.0f - X);
    const float Tc = 0.5f * T, Tt = T - Tc;
    const float tc = pi_f * Tc / T, tt = pi_f * Tt / T;
    const float Uc = std::sqrt(0.5f * Uw * Uw * std::fabs(1.0f + std::sin(2.0f * tc) / (12.0f * tc)));
    const float Ut = std::sqrt(0.5f * Uw * Uw * std::fabs(-1.0f - std::sin(2.0f * tt) / (12.0f * tt)));
    const float Vc = std::sqrt(U * U + Uc * Uc + 2.0f * U * Uc * std::cos(phi));
    const float Vt = std::sqrt(U * U + Ut * Ut + 2.0f * U * Ut * std::cos(pi_f - phi));
    const float tauc = 0.5f * f.rhow * fcws * Vc * Vc, taut = 0.5f * f.rhow * fcws * Vt * Vt;
    const float ac = resultant_angle(U, Uc, Vc), at = resultant_angle(U, Ut, Vt);
    const float taucur = f.rhow * fr.cfrict(i) * U * U;
    const float tauw = 0.25f * f.rhow * 0.237f * std::pow(Aw / kr, -0.52f) * Uw * Uw;
    const float taucw = std::sqrt(taucur * taucur + tauw * tauw + 2.0f * taucur * tauw * std::cos(phi));
    for (int ks = 1; ks <= n; ++ks) {
      const float d = s.diam(ks);
      const float tauck = unit * d * s.varsigma(i, ks);
      const float rk = std::sqrt(s.gprime * d * d * d);
      const float qbc = 0.0053f * std::pow(std::max(tauc / tauck - 1.0f, 0.0f), 2.2f) * Tc / T;
      const float qbt = 0.0053f * std::pow(std::max(taut / tauck - 1.0f, 0.0f), 2.2f) * Tt / T;
      float phib = std::sqrt(std::max(0.0f, qbc * qbc + qbt * qbt + 2.0f * qbc * qbt * std::cos(ac + at)));
      if (std::isnan(phib)) phib = 0.0f;
      store(i, ks, s.scalebed * phib * rk, suspended(taucw, tauck, rk, U, s.wsfall(ks)), h);
    }
  }
}

}  // namespace zefrin
