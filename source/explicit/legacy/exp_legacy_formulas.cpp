// Point formulas of the explicit solver's own sediment step: grain parameters, wave friction factors, the
// dispersion fit, the Lund-KAMO bed and suspended load of Camenen and Larson, and the cohesive exchange of a
// block of cells (the Watanabe kernel is inline, exp_legacy_kernels.h). Pure functions of their arguments,
// safe in parallel loops.
#include <algorithm>
#include <cmath>

#include "explicit/legacy/exp_legacy.h"
#include "formulas/fric_lib.h"
#include "formulas/sed_lib.h"
#include "utilities/math_const.h"
#include "utilities/vec_math.h"
#include "utilities/zefrin_omp.h"

namespace zefrin {

namespace {

constexpr double kappa = 0.4;

double sq(double x) { return x * x; }

}  // namespace

double exp_dstar(double d, double rhosed, double rhow, double grav, double nu) {
  return d * std::cbrt((rhosed - rhow) / rhow * grav / (nu * nu));
}

// The step's choices of the shared formulas, in double: r at least 1, Nielsen's factor unbounded, Swart's in
// the Lund-KAMO fit.
double exp_thetacr_sw(double dstar) { return sed_lib::shields_soulsby(dstar); }

double exp_fw_nielsen(double r) { return fric_lib::fric_wavefac_nielson(std::max(r, 1.0), fric_lib::fw_cap::none); }

double exp_fw_swart(double r) { return fric_lib::fric_wavefac_swart(std::max(r, 1.0), fric_lib::swart_fit::lundkamo); }

double exp_dispd_length(double T, double h, double grav) {
  // Pade approximation of (kh)^2 from y = omega^2 h / g.
  const double y = sq(twopi_fd / T) * h / grav;
  const double p = 1.0 + y * (0.66667 + y * (0.3555 + y * (0.16084 + y * (0.0632 + y * (0.02174 + y * (0.00654 +
                   y * (0.00171 + y * (0.00039 + y * 0.000111))))))));
  const double kh2 = y * (y + 1.0 / p);
  const double k = std::sqrt(kh2 / (h * h));
  return twopi_fd / k;
}

exp_lk_grain exp_lk_grain_of(double d, double nu, double rhow, double rhos, double grav) {
  exp_lk_grain g;
  g.d = d;
  g.nu = nu;
  g.rhow = rhow;
  g.rhos = rhos;
  g.grav = grav;
  g.s = rhos / rhow;
  // Dimensionless size, fall velocity (Soulsby), critical Shields parameter.
  g.dstar = d * std::cbrt((g.s - 1.0) * grav / (nu * nu));
  g.ws = nu / d * (std::sqrt(10.36 * 10.36 + 1.049 * g.dstar * g.dstar * g.dstar) - 10.36);
  g.thetacr = exp_thetacr_sw(g.dstar);
  g.taucr = g.thetacr * (rhos - rhow) * grav * d;
  return g;
}

exp_lk_out exp_lundkamo(double H, double T, double Db, double U, double h, double d, double phi, double nu,
                        double rhow, double rhos, int opt, double grav) {
  if (!(h > 0.0) || !(d > 0.0)) return exp_lk_out{};
  return exp_lundkamo(exp_lk_grain_of(d, nu, rhow, rhos, grav), H, T, Db, U, h, phi, opt);
}

exp_lk_out exp_lundkamo(const exp_lk_grain& gr, double H, double T, double Db, double U, double h, double phi, int opt) {
  exp_lk_out o;
  const double d = gr.d, rhow = gr.rhow, rhos = gr.rhos, grav = gr.grav;
  if (!(h > 0.0) || !(d > 0.0)) return o;
  const double s = gr.s;
  // 1. Waves: wavelength from the dispersion fit, orbital velocity and excursion.
  double uw = 0.0, aw = 0.0;
  if (T > 0.0) {
    const double len = exp_dispd_length(T, h, grav);
    uw = 0.5 * H * grav * T / (len * std::cosh(twopi_fd * h / len));
  }
  if (uw > 0.0) aw = uw * T / twopi_fd;
  // 2. Grain: of the call's one grain size.
  const double dstar = gr.dstar;
  o.ws = gr.ws;
  const double thetacr = gr.thetacr;
  o.taucr = gr.taucr;
  // 3. Ripple roughness (option 1): wave ripples from the mobility number, current ripples from the grain.
  double krw = 0.0, krc = 0.0;
  if (opt == 1) {
    if (uw > 0.0) {
      const double psi = uw * uw / ((s - 1.0) * grav * d);
      double eta = 0.0, lam = 0.0;
      if (psi <= 10.0) {
        eta = 0.22 * aw;
        lam = 1.25 * aw;
      } else if (psi <= 250.0) {
        eta = 2.8e-13 * std::pow(250.0 - psi, 5.0) * aw;
        lam = 1.4e-6 * std::pow(250.0 - psi, 2.5) * aw;
      }
      if (eta > 0.0 && lam > 0.0) krw = 7.5 * eta * (eta / lam);
    }
    if (U > 0.0) {
      const double lam = 1000.0 * d, eta = lam / 7.0;
      krc = 7.5 * eta * (eta / lam);
    }
  }
  // 4. Sheet-flow roughness.
  double ksfw = 0.0, ksfc = 0.0;
  if (uw > 0.0 && T > 0.0) {
    const double x = std::log(uw / ((s - 1.0) * grav * T));
    const double f = x < -5.0   ? 0.03004 * x * x + 1.62956 * x + 0.58184
                     : x < -3.0 ? 0.1411 * x * x + 2.70983 * x + 3.23319
                                : ((2.43875 * x + 19.85308) * x + 56.02861) * x + 51.59618;
    ksfw = aw * std::exp(f);
  }
  if (U > 0.001 && h >= 0.001) {
    const double x = std::log(U * U / ((s - 1.0) * grav * h));
    const double f = x < -4.0   ? 0.0083 * x * x + 1.269405 * x - 4.167248
                     : x < -1.0 ? 0.022333 * x * x + 1.376399 * x - 3.95803
                                : ((0.028461 * x + 0.086438) * x + 1.461098) * x - 3.907731;
    ksfc = h * std::exp(f);
  }
  // 5.-6. Roughness and friction factors, total and skin.
  const double ksc = 2.0 * d + krc + ksfc, ksc_s = 2.0 * d + ksfc;
  const double ksw = 2.0 * d + krw + ksfw, ksw_s = 2.0 * d + ksfw;
  auto fcur = [&](double ks) { return std::min(2.0 * sq(kappa / (std::log(ks / 30.0 / h) + 1.0)), 0.3); };
  auto fwav = [&](double ks) { return aw > 0.0 ? exp_fw_swart(aw / ks) : 0.0; };
  o.fc = fcur(ksc);
  o.fw = fwav(ksw);
  const double fc_s = fcur(ksc_s), fw_s = fwav(ksw_s);
  // 7. Shear stresses.
  const double cphi = std::fabs(std::cos(phi));
  auto combine = [&](double tc, double tw) { return std::sqrt(tc * tc + tw * tw + 2.0 * tc * tw * cphi); };
  const double tauc = 0.5 * rhow * o.fc * U * U, tauwmax = 0.5 * rhow * o.fw * uw * uw, tauwm = 0.5 * tauwmax;
  const double taucwm = combine(tauc, tauwm), taucwmax = combine(tauc, tauwmax);
  const double tauc_s = 0.5 * rhow * fc_s * U * U, tauwmax_s = 0.5 * rhow * fw_s * uw * uw;
  o.taucs = tauc_s;
  o.taucwm = combine(tauc_s, 0.5 * tauwmax_s);
  o.taucwmax = combine(tauc_s, tauwmax_s);
  o.ustw = std::sqrt(0.5 * o.fw * uw * uw);
  o.ustc = std::sqrt(0.5 * o.fc * U * U);
  // 8. Mixing efficiencies and coefficients.
  auto efficiency = [&](double ust, double below, double bamp, double above, double aamp) {
    if (ust == 0.0) return 0.0;
    const double r = o.ws / ust;
    return r <= 1.0 ? below + bamp * sq(std::sin(pi_fd / 2.0 * r)) : above + aamp * sq(std::sin(pi_fd / 2.0 / r));
  };
  const double epsc = efficiency(o.ustc, 0.4, 3.5, 1.0, 2.9);
  const double epsw = efficiency(o.ustw, 0.15, 1.5, 1.0, 0.65);
  double ac = kappa * epsc / 6.0, awc = kappa * epsw / 9.42;
  if (tauc > 0.0 && tauwmax > 0.0) {
    const double x = tauc / (tauc + tauwmax), e = x * epsc + (1.0 - x) * epsw;
    ac = kappa * e / 6.0;
    awc = kappa * e / 9.42;
  }
  // 9. Sediment mixing coefficient from breaking, current and wave dissipation.
  o.eps = std::max(h * std::cbrt((1.0e-6 * Db + ac * ac * ac * o.ustc * tauc + awc * awc * awc * o.ustw * tauwmax) / rhow),
                   1.0e-6);
  // 10.-11. Reference concentration and suspended load.
  const double sg = (rhos - rhow) * grav * d;
  const double thm = taucwm / sg, thmax = taucwmax / sg;
  if (thmax > 0.2 * thetacr) o.cR = 0.0035 * std::exp(-0.3 * dstar) * thm * std::exp(-4.5 * thetacr / thmax);
  if (o.eps > 0.0 && o.ws > 0.0) {
    o.Fs = o.eps / o.ws * (1.0 - std::exp(-o.ws * h / o.eps));
    o.qs = U * o.cR * o.Fs;
  }
  // 12. Bed load from the skin stresses.
  if (o.taucwmax > 0.2 * o.taucr)
    o.qb = 12.0 * std::sqrt(tauc_s / rhow) * o.taucwm * std::exp(-4.5 * o.taucr / o.taucwmax) / ((rhos - rhow) * grav);
  return o;
}

void exp_cohesive_block(const exp_cohes_consts& c, exp_cohes_block& b, float T) {
  const int n = b.n;
  // Loops without branches or calls over the block's arrays, so that they run four cells to an instruction;
  // the logarithm and the square root over whole arrays through the vector routines.
  // 1. The reciprocal depth (one division for the velocity and the exchange), the squared speed and 12 h over
  //    the bed roughness of 0.1 mm.
  ZEFRIN_OMP(omp simd)
  for (int k = 0; k < n; ++k) {
    const float rh = 1.0f / b.h[k];
    const float u = b.qu[k] * rh, v = b.qv[k] * rh;
    b.rh[k] = rh;
    b.u2[k] = u * u + v * v;
    b.lg[k] = b.h[k] * 120000.0f;
  }
  vec_math::vlog(b.lg, b.lg, n);
  vec_math::vsqrt(b.u2, b.speed, n);
  // 2. Current friction fc = 0.24 / log10^2(12 h / ks), one reciprocal serving both the stress fc rhow/8 U^2
  //    and the shear velocity sqrt(fc/8) U = sqrt(0.03) U / |log10|; the diffusion coefficient 5.93 h u*c.
  const float inv_ln10 = static_cast<float>(exp_legacy_detail::inv_ln10);
  const float rho8 = c.rhow / 8.0f, kd = c.difffac * 5.93f;
  const float sqrt003 = 0.173205081f;
  const auto current = [&](int k) __attribute__((always_inline)) {
    const float r = 1.0f / (b.lg[k] * inv_ln10);
    const float fc = 0.24f * (r * r);
    const float ustc = sqrt003 * std::fabs(r) * b.speed[k];
    b.taub[k] = fc * rho8 * b.u2[k];
    b.ustc[k] = ustc;
    b.diff[k] = kd * b.h[k] * ustc;
  };
  // 3. Settling below the deposition stress, peaking at cpeak and falling linearly to 0 at cpeak +- cmax (no
  //    window, no settling); erosion above the erosion stress; between the two (tcd < tce) neither. The
  //    concentration gives or takes the exchange over the interval.
  const float kdep = c.cmax > 0.0f ? c.wsmax / c.cmax : 0.0f;
  const auto exchange = [&](int k) __attribute__((always_inline)) {
    const float t = b.taub[k], cc = b.conc[k], tce = b.tce[k];
    const float win = std::max(0.0f, c.cmax - std::fabs(cc - c.cpeak));
    const float settling = cc * kdep * win, eroding = c.e * (t - tce);
    const bool settles = t <= b.tcd[k];
    const bool erodes = !settles && t > tce;
    const float dep = settles ? settling : 0.0f;
    const float ero = erodes ? eroding : 0.0f;
    b.dep[k] = dep;
    b.ero[k] = ero;
    b.conc[k] = cc - (dep - ero) * T * b.rx[k];
  };
  if (!c.waves) {
    ZEFRIN_OMP(omp simd)
    for (int k = 0; k < n; ++k) {
      current(k);
      exchange(k);
    }
    return;
  }
  ZEFRIN_OMP(omp simd)
  for (int k = 0; k < n; ++k) current(k);
  // Waves, one cell at a time: the orbital velocity, the wave friction factor (the 100 is added to the
  // Reynolds number, not a lower bound), the combined stress and the diffusion weighted by (H/h)^3.
  for (int k = 0; k < n; ++k) {
    const float h = b.h[k], H = b.H[k], P = b.T[k], L = b.L[k];
    if (!(H > 0.0f && P > 0.0f && L > 0.0f)) continue;
    const float kh = twopi_f * h / L;
    const float uw = pi_f * H / (P * std::sinh(std::min(kh, 50.0f)));
    const float aw = P * uw / twopi_f;
    const float rw = aw * uw / c.viskin + 100.0f;
    const float fw = 0.0521f * std::pow(rw, -0.187f);
    const float tauw = fw * (c.rhow / 2.0f) * uw * uw;
    const float tauc = b.taub[k];
    b.taub[k] = std::sqrt(tauc * tauc + tauw * tauw);
    const float p = (H / h) * (H / h) * (H / h);
    b.diff[k] = c.difffac * ((1.0f - p) * 5.93f * h * b.ustc[k] + p * 0.5f * h * uw * std::sqrt(fw / 2.0f));
  }
  ZEFRIN_OMP(omp simd)
  for (int k = 0; k < n; ++k) exchange(k);
}

}  // namespace zefrin
