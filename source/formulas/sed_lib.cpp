/*
 * Evaluates empirical sediment formulas: grain-size classes, fall velocity, threshold of motion,
 * transport rates, hiding factors, adaptation and bed-load velocity. Results depend on the
 * arguments alone, and no state is kept between calls. The Soulsby and van Rijn transport routines
 * form an effective velocity, compare it with a critical velocity scaled by sqrt(xi), and pass
 * only flow above that threshold to a shared load formula; otherwise default rates come back.
 * Size-class arrays are indexed from 1, with n classes bounded by n + 1 limits. Wave friction and
 * the combination of wave and current stress are delegated to fric_lib.
 */
#include "formulas/sed_lib.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "formulas/fric_lib.h"
#include "utilities/math_const.h"

namespace zefrin::sed_lib {

namespace {

// Numerators of the Egiazaroff and Hayashi ratios; as log10(19) and log10(8) they make those
// factors 1 at dk = dm.
constexpr float log10_19 = 1.278753f;
constexpr float log10_8 = 0.90309f;

// The transport of the Soulsby-van Rijn formulas at effective velocity ue.
sed_rates soulsby_vanrijn_k(float g, float h, float U, float ue, float s, float d50, float d90, float dstar,
                            float xi) {
  // xi is a factor on the critical stress, as in sedtrans_wavcur_watanabe; velocity goes with the
  // root of stress, hence sqrt(xi).
  const float ucr = std::sqrt(xi) * critvel_vanrijn(h, d50, d90);
  sed_rates q;
  // Must precede the power below: a negative excess raised to 2.4 would be NaN.
  if (ucr >= ue) return q;
  const float m = std::pow((ue - ucr) / std::sqrt((s - 1.0f) * g * d50), 2.4f);
  // ue sets only the mobility m, while the loads are carried by U, so waves without a current give
  // zero transport.
  q.qb = 0.005f * h * std::pow(d50 / h, 1.2f) * U * m;
  q.qs = 0.012f * d50 * std::pow(dstar, -0.6f) * U * m;
  return q;
}

// The van Rijn loads at mobility me = (ue - ucr)/sqrt((s - 1) g d50); dstarpow = dstar^-0.6.
sed_rates vanrijn_loads_k(float h, float U, float me, float d50, float dstarpow) {
  sed_rates q;
  // me must not be negative, since both exponents are fractional; the callers return before this
  // point when the flow is below the threshold.
  q.qb = 0.015f * U * h * std::pow(d50 / h, 1.2f) * std::pow(me, 1.5f);
  q.qs = 0.012f * U * d50 * dstarpow * std::pow(me, 2.4f);
  return q;
}

// The coefficient of the van Rijn critical velocity, which is it times log10(4 h / d90).
float critvel_coef_vanrijn(float d50) {
  // The two fits nearly meet at 0.5 mm, where both give about 0.0889. d50 must be in metres.
  if (d50 < 0.0005f) return 0.19f * std::pow(d50, 0.1f);
  return 8.5f * std::pow(d50, 0.6f);
}

}  // namespace

// ---- Grain size -----------------------------------------------------------------------------------------

float diam2dstar(float g, float nu, float s, float d) { return d * std::cbrt((s - 1.0f) * g / (nu * nu)); }

// A class diameter is the geometric mean of its two limits, so dlim needs n + 1 entries: limits of
// 0.1 and 0.4 mm give 0.2 mm.
void diamlim2diam(int n, const array1<float>& dlim, array1<float>& dout) {
  for (int k = 1; k <= n; ++k) dout(k) = std::sqrt(dlim(k) * dlim(k + 1));
}

// Inner limits are geometric means of neighbouring diameters; the outer two are extrapolated so
// that the end diameters are again the geometric means of their limits. Diameters 1, 4, 16 give
// limits 0.5, 2, 8, 32. The arrays must be distinct, because dlim is written while d is still
// being read.
void diam2diamlim(int n, const array1<float>& d, array1<float>& dlim) {
  if (n < 1) return;
  // A single class has no neighbour to set dlim(2), which the end formulas divide by, so it gets
  // zero width.
  if (n == 1) {
    dlim(1) = d(1);
    dlim(2) = d(1);
    return;
  }
  for (int k = 2; k <= n; ++k) dlim(k) = std::sqrt(d(k - 1) * d(k));
  dlim(1) = d(1) * d(1) / dlim(2);
  dlim(n + 1) = d(n) * d(n) / dlim(n);
}

// Diameter below which the fraction p of the mixture lies, interpolated linearly in ln(diameter);
// ldlim must hold the natural logarithms of dlim. With f = 0.25, 0.5, 0.25 and p = 0.5, class 2 is
// hit with w = 0.5, giving the geometric mean of its limits.
float sed_dper(int n, const array1<float>& dlim, const array1<float>& ldlim, const array1<float>& f, float p) {
  float clo = 0.0f;  // cumulative fraction below class k
  for (int k = 1; k <= n; ++k) {
    const float chi = clo + f(k);
    // An empty class has clo = chi and cannot satisfy this test, which keeps the division below
    // away from zero.
    if (clo < p && p <= chi) {
      const float w = (chi - p) / (chi - clo);
      return std::exp((1.0f - w) * ldlim(k + 1) + w * ldlim(k));
    }
    clo = chi;
  }
  // Reached when p lies outside the accumulated range, including fractions that sum to slightly
  // less than p through rounding.
  return p <= 0.0f ? dlim(1) : dlim(n + 1);
}

// ---- Fall velocity -----------------------------------------------------------------------------------

float fallvel_soulsby(float nu, float d, float dstar, float c) {
  // 107.3296 is 10.36 squared, so the velocity vanishes as dstar goes to zero. The factor in c
  // hinders settling and needs c <= 1; at c = 1 settling stops.
  return nu / d * (std::sqrt(107.32959747f + 1.049f * std::pow(1.0f - c, 4.7f) * dstar * dstar * dstar) - 10.36f);
}

float fallvel_wu_wang(float nu, float sf, float d, float dstar) {
  const float m = 53.5f * std::exp(-0.65f * sf);
  const float nn = 5.65f * std::exp(-2.5f * sf);
  const float n = 0.7f + 0.9f * sf;
  const float x = std::pow(4.0f * nn / (3.0f * m * m) * dstar * dstar * dstar, 1.0f / n);
  return m * nu / (nn * d) * std::pow(std::sqrt(0.25f + x) - 0.5f, n);
}

// The regime limits are 0.1 mm and 1 mm, so d must be in metres: viscous settling below, a
// transitional law between, and a law free of viscosity above.
float fallvel_vanrijn(float g, float nu, float s, float d) {
  const float sg = (s - 1.0f) * g;
  if (d <= 1.0e-4f) return sg * d * d / (18.0f * nu);  // Stokes, fine sand and silt alike
  if (d <= 1.0e-3f) return 10.0f * nu / d * (std::sqrt(1.0f + 0.01f * sg * d * d * d / (nu * nu)) - 1.0f);
  return 1.1f * std::sqrt(sg * d);
}

// Positive root of w^2 + 2 a w = 1.09 (s - 1) g d: the viscous term a dominates for fine grains
// and fades for coarse ones.
float fallvel_zhang(float g, float nu, float s, float d) {
  const float a = 13.95f * nu / d;
  return std::sqrt(a * a + 1.09f * (s - 1.0f) * g * d) - a;
}

// x is the viscous share and falls with d^3; for coarse grains the result tends to sqrt(2/3)
// sqrt(sgd). Needs s > 1 and d > 0.
float fallvel_ruby(float g, float nu, float s, float d) {
  const float sgd = (s - 1.0f) * g * d;
  const float x = 36.0f * nu * nu / (sgd * d * d);
  return (std::sqrt(0.66667002f + x) - std::sqrt(x)) * std::sqrt(sgd);
}

// ---- Porosity, bed slope, effective shear -----------------------------------------------------------

float sed_poro_wu_wang(float d) { return 0.13f + 0.21f / std::pow(d + 0.002f, 0.21f); }

float critslpcor_dey(float sl, float st, float tanphi) {
  // A slope steeper than the angle of repose cannot hold grains: no threshold, instead of a NaN.
  const float along = std::max(1.0f + sl / tanphi, 0.0f);
  // The absolute value makes a side slope in either direction lower the threshold.
  const float across = std::max(1.0f - std::fabs(st) / tanphi, 0.0f);
  return std::pow(along, 0.75f) * std::pow(across, 0.37f);
}

// Adds the pull of gravity along the bed to the flow stress. At alpha = 0 both branches return
// tau, so they join; a negative alpha makes r negative and reduces the stress. Needs a nonzero
// tauc and sin(phi).
float effshear_wu(float alpha, float phi, float tau, float tauc) {
  const float r = std::sin(alpha) / std::sin(phi);
  if (alpha > 0.0f) return tau + tauc * r * (1.0f + 0.22f * std::pow(tau / tauc, 0.15f) * std::exp(2.0f * r));
  return tau + tauc * r;
}

// ---- Incipient motion -----------------------------------------------------------------------------------

float shields_wuwang(float dstar) {
  // The tests rely on ascending order. Neighbouring fits nearly meet: just below 150 the power law
  // gives 0.0517, against the constant 0.052.
  if (dstar < 1.5f) return 0.126f * std::pow(dstar, -0.44f);
  if (dstar < 10.0f) return 0.131f * std::pow(dstar, -0.55f);
  if (dstar < 20.0f) return 0.0685f * std::pow(dstar, -0.27f);
  if (dstar < 40.0f) return 0.0173f * std::pow(dstar, 0.19f);
  if (dstar < 150.0f) return 0.0115f * std::pow(dstar, 0.30f);
  return 0.052f;
}

// The root is the critical shear velocity; 7 (h/d)^(1/7) converts it to a depth-mean velocity, a
// factor of about 18.8 at h/d = 1000.
float critvel_soulsby(float g, float h, float s, float d, float dstar) {
  return 7.0f * std::pow(h / d, 1.0f / 7.0f) * std::sqrt(shields_soulsby(dstar) * (s - 1.0f) * g * d);
}

// Positive only while h exceeds d90 / 4, where the logarithm changes sign.
float critvel_vanrijn(float h, float d50, float d90) {
  const float l = std::log10(4.0f * h / d90);
  return critvel_coef_vanrijn(d50) * l;
}

float critvel_komar_miller(float g, float T, float s, float d) {
  const float sg = (s - 1.0f) * g;
  if (d < 0.0005f) return 0.24f * std::pow(sg, 0.66f) * std::pow(d, 0.33f) * std::pow(T, 0.33f);
  return 0.95f * std::pow(sg, 0.57f) * std::pow(d, 0.43f) * std::pow(T, 0.14f);
}

// ---- Transport ------------------------------------------------------------------------------------------

sed_rates sedtrans_cur_soulsby(float g, float h, float U, float s, float d50, float d90, float dstar, float xi) {
  return soulsby_vanrijn_k(g, h, U, U, s, d50, d90, dstar, xi);
}

sed_rates sedtrans_wavcur_soulsby(float g, float h, float U, float cd, float urms, float s, float d50, float d90,
                                  float dstar, float xi) {
  // The wave share grows as the drag coefficient falls, and cd must be positive. With cd = 0.0025,
  // U = 0.5 and urms = 0.3, ue = sqrt(0.25 + 0.648) = 0.95.
  const float ue = std::sqrt(U * U + 0.018f * urms * urms / cd);
  return soulsby_vanrijn_k(g, h, U, ue, s, d50, d90, dstar, xi);
}

sed_rates sedtrans_cur_vanrijn(float g, float h, float U, float s, float d50, float d90, float dstar, float xi) {
  return sedtrans_cur_vanrijn(vanrijn_grain_of(g, s, d50, d90, dstar), h, U, xi);
}

// Gathers the factors that depend on the grain alone, so a caller can compute them once and reuse
// them over cells with different h and U.
vanrijn_grain vanrijn_grain_of(float g, float s, float d50, float d90, float dstar) {
  vanrijn_grain k;
  k.d90 = d90;
  k.d50 = d50;
  k.crit = critvel_coef_vanrijn(d50);
  k.mob = std::sqrt((s - 1.0f) * g * d50);
  k.dstarpow = std::pow(dstar, -0.6f);
  return k;
}

sed_rates sedtrans_cur_vanrijn(const vanrijn_grain& k, float h, float U, float xi) {
  // Same value as critvel_vanrijn, built from the stored coefficient; a change to that formula
  // must be made here too.
  const float uc = std::sqrt(xi) * (k.crit * std::log10(4.0f * h / k.d90));
  if (uc >= U) return {};
  return vanrijn_loads_k(h, U, (U - uc) / k.mob, k.d50, k.dstarpow);
}

sed_rates sedtrans_wavcur_vanrijn(float g, float h, float U, float uw, float T, float s, float d50, float d90,
                                  float dstar, float xi) {
  // The threshold blends the current's and the waves' by the share of the current in the velocity.
  const float beta = U / std::max(U + uw, 1.0e-6f);
  const float uc = std::sqrt(xi) * (beta * critvel_vanrijn(h, d50, d90) +
                                    (1.0f - beta) * critvel_komar_miller(g, T, s, d50));
  // Waves raise the mobility by 0.4 uw but not the carrying velocity U: U = 0.3 and uw = 0.6 give
  // ue = 0.54 and beta = 1/3.
  const float ue = U + 0.4f * uw;
  if (1.0e-6f + uc >= ue) return {};
  return vanrijn_loads_k(h, U, (ue - uc) / std::sqrt((s - 1.0f) * g * d50), d50, std::pow(dstar, -0.6f));
}

float shearwatanabecw(float rho, float d50, float tauc, float phi, float uw, float T) {
  // Orbital excursion over a grain roughness of 2.5 d50. Without the floor of 1, uw = 0 would give
  // an infinite friction factor times zero, a NaN.
  const float r = std::max(uw * T / twopi_f / (2.5f * d50), 1.0f);
  const float fw = fric_lib::fric_wavefac_nielson(r, fric_lib::fw_cap::none);
  const float tauw = 0.5f * rho * fw * uw * uw;
  return fric_lib::fric_wavcurmax_soulsby(tauc, tauw, phi);
}

float sedtrans_wavcur_watanabe(float awatrhog, float U, float taumax, float taucr, float xi) {
  return awatrhog * std::max(0.0f, taumax - xi * taucr) * U;
}

float sedtrans_ackers_white(float g, float a2, float h, float U, float ustar, float s, float dstar, float d, float a9,
                            float a10) {
  // Coarse-grain constants, kept for dstar >= 60. With n = 0 the shear velocity drops out of the
  // mobility. The fits below nearly reach them at 60: n = 0.004, m = 1.784, a = 0.170, c = 0.0253.
  float n = 0.0f, m = 1.78f, a = 0.17f, c = 0.025f;
  if (dstar < 60.0f) {
    const float ld = std::log10(dstar);
    n = 1.0f - 0.56f * std::log10(std::max(dstar, 1.0f));
    m = 6.83f / dstar + 1.67f;
    a = 0.23f / std::sqrt(dstar) + 0.14f;
    c = std::pow(10.0f, 2.79f * ld - 0.98f * ld * ld - 3.46f);
  }
  const float fgr = a10 * std::pow(ustar, n) / std::sqrt((s - 1.0f) * g * d) *
                    std::pow(U / (5.656854f * std::log10(10.0f * h / d)), 1.0f - n);
  // Below the threshold a the base of the power would be negative, so the rate is set to zero
  // first.
  const float ggr = fgr < a ? 0.0f : std::max(c * std::pow(fgr / a - 1.0f, m), 0.0f);
  const float x = a9 * ggr * s * d / (h * std::pow(ustar / U, n));
  return a2 * g * h * U * x;
}

// ---- Hiding and exposure --------------------------------------------------------------------------------

float hidexp_egiazaroff(float dk, float dm) {
  // Above 1 for grains finer than dm and below 1 for coarser ones. The logarithm vanishes at dk =
  // dm / 19, so dk must stay well above that.
  const float x = log10_19 / std::log10(19.0f * dk / dm);
  return x * x;
}

float hidexp_ashida_michiue(float dk, float dm) {
  const float r = dk / dm;
  // The switch at 0.4 avoids that singularity and is nearly continuous: both branches give about
  // 2.11 there.
  return r >= 0.4f ? hidexp_egiazaroff(dk, dm) : 0.843f / r;
}

float hidexp_hayashi(float dk, float dm) {
  const float r = dk / dm;
  // Both branches equal 1 at r = 1; r = 0.5 gives 2, r = 2 gives 0.75^2 = 0.56.
  if (r < 1.0f) return 1.0f / r;
  const float x = log10_8 / std::log10(8.0f * r);
  return x * x;
}

float hidexp_parker(float dk, float d50, float m) { return std::pow(d50 / dk, m); }

// Ratio of hiding to exposure of class k among the other grains, raised to m. Equal shares of
// sizes 1 and 3 give class 1 the ratio 0.625 / 0.375 = 1.67. Uniform grains give 1. The fractions
// must not all be zero.
float hidexp_wu(int n, const array1<float>& d, int k, const array1<float>& p, float m) {
  float hid = 0.0f, exp = 0.0f;
  for (int j = 1; j <= n; ++j) {
    hid += p(j) * d(j) / (d(k) + d(j));
    exp += p(j) / (d(k) + d(j));
  }
  return std::pow(hid / (d(k) * exp), m);
}

// Equals 1 at dk = da and rises with dk, the opposite trend to the Egiazaroff, Ashida-Michiue and
// Hayashi factors above.
float hidexp_day(float d16, float d50, float d84, float dk) {
  const float da = 1.6f * d50 * std::pow(d84 / d16, -0.28f);
  return 1.0f / (0.6f + 0.4f / std::sqrt(dk / da));
}

float hidexp_proffitt_sutherland(float theta, float da, float dk) {
  // c falls from 1.1 to 0.45 as theta grows; the pieces join exactly, at 1.1, 0.95 and 0.45.
  float c = 0.45f;
  if (theta <= 0.04f) {
    c = 1.1f;
  } else if (theta <= 0.045f) {
    c = 2.3f - 30.0f * theta;
  } else if (theta <= 0.095f) {
    c = 1.4f - 10.0f * theta;
  }
  const float x = dk / (c * da);
  // The bounds nearly match the logarithmic law, which gives 0.404 at x = 0.075 and 1.301 at x =
  // 3.7.
  if (x < 0.075f) return 0.4f;
  if (x >= 3.7f) return 1.3f;
  return 1.0f + 0.53f * std::log10(x);
}

// ---- Adaptation -----------------------------------------------------------------------------------------

float adaptsusp_lin(float ws, float ustar) {
  // ws = 0.4 ustar gives 3.25. The clamp also absorbs infinite logarithms: ustar = 0 with a
  // positive ws returns 30, ws = 0 with a positive ustar returns 0.1.
  return std::clamp(3.25f + 0.55f * std::log(ws / (0.4f * ustar)), 0.1f, 30.0f);
}

float adaptsusp_armanini_disilvio(float sqrtg, float h, float ks, float ws, float ustar) {
  // Reference level over the depth from the Chezy coefficient 18 log10(4h/ks) of a rough bed.
  const float chezy = 18.0f * std::log10(4.0f * h / ks);
  const float a = 33.0f / std::exp(1.0f + 0.4f * chezy / sqrtg);
  // Tends to 1 for very slow settling and to 1/a for fast settling, before the clamp.
  const float alpha = 1.0f / (a + (1.0f - a) * std::exp(-1.5f * std::pow(a, -0.1667f) * ws / ustar));
  return std::clamp(alpha, 0.1f, 30.0f);
}

float adaptsusp_gallappatti(float h, float U, float ws, float ustar) {
  constexpr float unbounded = std::numeric_limits<float>::infinity();
  // Written as negated comparisons so that NaN input also ends here, as do still water and zero
  // shear.
  if (!(U > 0.0f) || !(ustar > 0.0f)) return unbounded;
  const float u = ws / ustar;
  const float w = ustar / U;
  const float p = (1.547f - 20.12f * w) * u * u * u + (326.832f * std::pow(w, 2.2047f) - 0.2f) * u * u +
                  (0.1385f * std::log(w) - 6.4061f) * u + (0.5467f * w + 2.1963f);
  // A very slow current makes the shear term infinite and the cubic term minus infinite: the first
  // grows faster (b^2.2 against b), so the time is unbounded there too.
  if (std::isnan(p)) return unbounded;
  // p is the logarithm of the time scaled by h / ustar; the result is a time, held at 0.2 or more.
  return std::max(std::exp(p) * h / ustar, 0.2f);
}

float adaptlen_gallappatti(float h, float U, float ws, float ustar) {
  constexpr float longest = std::numeric_limits<float>::max();
  const float T = adaptsusp_gallappatti(h, U, ws, ustar);
  // Tested before the product, because U = 0 times an infinite time would be NaN. The minimum
  // below likewise turns an overflowing product into the largest finite float.
  if (!(T < std::numeric_limits<float>::infinity())) return longest;
  return std::min(U * T, longest);
}

// ---- Bed-load velocity -----------------------------------------------------------------------------------

float bedvel_vanrijn_wu(float g, float theta, float thetacr, float s, float d) {
  // The floor keeps the root real below the threshold, where the velocity becomes tiny but stays
  // positive. theta = 2 thetacr makes the excess 1.
  return 1.64f * std::sqrt((s - 1.0f) * g * d * std::max(theta / thetacr - 1.0f, 1.0e-15f));
}

float bedvel_vanrijn(float g, float theta, float thetacr, float s, float d) {
  return 1.5f * std::sqrt((s - 1.0f) * g * d) * std::pow(std::max(theta / thetacr - 1.0f, 1.0e-15f), 0.6f);
}

float bedvel_greimann(float g, float theta, float thetacr, float s, float d) {
  // Uses the full ratio, not the excess over 1, so there is no cut-off: at theta = thetacr the
  // factor on the root is still 1.09.
  const float r = std::max(theta / thetacr, 1.0e-15f);
  return 1.1f * std::sqrt((s - 1.0f) * g * d) * std::pow(r, 0.67f) * (1.0f - std::exp(-5.0f * r));
}

float bedvel_fredsoe(float a, float b, float c, float e) {
  // The strict test returns zero at or below c and, for c >= 0, keeps e = 0 out of the division.
  return e > c ? 10.0f * std::sqrt(b / a) * (1.0f - 0.7f * std::sqrt(b / e)) : 0.0f;
}

}  // namespace zefrin::sed_lib
