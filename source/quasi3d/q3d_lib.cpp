/*
 * Turns the depth-averaged current, stresses and wind of one cell into the vertical structure of
 * the flow, using closed forms instead of numerical integration over depth. In the surf zone the
 * order is surface stress, mean viscosity, (for the logarithmic family) bed viscosity and slope,
 * then the coefficient routine, whose results feed the profile, dispersion, surface and
 * wave-weighted routines alike. The two outer families skip the coefficients and work straight
 * from current, wind, roughness or exponents. Results go out through references or views and
 * nothing is kept between calls. The wave-current correction comes last because it adjusts
 * dispersion values already computed.
 */
#include "quasi3d/q3d_lib.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "flow/flow_def.h"
#include "quasi3d/q3d_def.h"
#include "utilities/math_lib.h"

namespace zefrin::q3d_lib {

namespace {

// Depth mean of sigma^2; subtracting it gives the quadratic part zero mean, so the profile keeps
// the depth-averaged current.
constexpr float third = 0.33333334f;
constexpr float twothirds = 0.6666667f;
constexpr float fourfortyfifths = 0.08888889f;
constexpr float twelfth = 0.083333336f;
constexpr float pi2over6minus1 = 0.64493406f;  // pi^2/6 - 1, the integral of (1 + ln s)(1 + ln(1 - s))

// The x and y values of one quantity, so the dispersion sums read as their pair formula.
struct pair_t {
  float x, y;
};

}  // namespace

float q3d_surface_dissipation(float diss, float er, float h, float grav, bool roller, float gamma, float beta) {
  if (!roller) return diss;
  // The roller's own dissipation is taken out of diss before gamma applies, so it is not reduced
  // twice. With diss = 100, dr = 40 and gamma = 0.25 the result is 40 + 0.75 * 60 = 85.
  const float dr = grav * beta * er / std::sqrt(grav * h);
  return dr + (1.0f - gamma) * (diss - dr);
}

float q3d_eddyvert_mean(float h, float b, float s) {
  const q3d_def_t& q = q3d_def;
  // The last term grows as h^1.5, so it gains on the shear term as the depth increases when the
  // stresses stay the same.
  return q.evshear * (b + s) * h + q.evbase + q.evcel * h * std::sqrt(flow_def.grav * h);
}

void q3d_eddyvert_bottom_slope(float h, float hw, float evmean, float& nub, float& alpha) {
  const q3d_def_t& q = q3d_def;
  // With a positive evslopecoef, lower waves give a steeper slope. A wave height of zero makes
  // this infinite, and the cap below then sets alpha, which leaves nub at viskin.
  const float alpha1 = q.evslopecoef * std::sqrt(flow_def.grav * h) / (0.7071f * hw / h) + q.evslopebase;
  // The cap keeps nub at least viskin, so that nub + alpha z has the depth mean evmean.
  alpha = std::min(alpha1, 2.0f * (evmean - flow_def.viskin) / h);
  nub = std::max(evmean - alpha * h / 2.0f, 1.0e-6f);
}

// ---- Surface-quadratic family -------------------------------------------------------------------------

void q3d_flow_coef_surfquad(float h, float tausx, float tausy, float taubx, float tauby, float evmean, float& ax,
                            float& ay, float& bx, float& by) {
  // The stress runs linearly from bed to surface and the viscosity is constant, so integrating
  // du/dsigma = b (taub + (taus - taub) sigma) gives the half in A and none in B. For h = 2, rhow
  // = 1000 and evmean = 0.01, b is 0.2; tausx = 1 and taubx = 3 then give ax = -0.2 and bx = 0.6.
  const float b = h / flow_def.rhow / evmean;
  ax = 0.5f * b * (tausx - taubx);
  ay = 0.5f * b * (tausy - tauby);
  bx = taubx * b;
  by = tauby * b;
}

void q3d_velpro_surfquad(int nz, view1<const float> sig, float u0, float v0, float ax, float ay, float bx, float by,
                         view1<float> u, view1<float> v) {
  for (int k = 1; k <= nz; ++k) {
    // Both shape terms have zero mean over the full depth, so u0 stays the depth average. With u0
    // = 1, ax = -0.2 and bx = 0.6 the bed value is 1 + 0.067 - 0.3 = 0.767.
    const float s = sig(k);
    u(k) = u0 + ax * (s * s - third) + bx * (s - 0.5f);
    v(k) = v0 + ay * (s * s - third) + by * (s - 0.5f);
  }
}

void q3d_flow_disp_surfquad(float h, float ax, float ay, float bx, float by, float& dxx, float& dxy, float& dyy) {
  // Integrals of the products of sigma^2 - 1/3 and sigma - 1/2: 4/45, 1/12 and 1/12.
  auto d = [&](float aa, float ba, float ab, float bb) {
    return h * (fourfortyfifths * aa * ab + (aa * bb + ba * ab + ba * bb) * twelfth);
  };
  // Passing a component twice gives its square, passing x with y the cross term. With h = 2, ax =
  // -0.2 and bx = 0.6, dxx is 2 * (0.00356 + 0.01) = 0.0271.
  dxx = d(ax, bx, ax, bx);
  dxy = d(ax, bx, ay, by);
  dyy = d(ay, by, ay, by);
}

void q3d_flow_uds_surfquad(float ax, float ay, float bx, float by, float& dx, float& dy) {
  // The profile shape at sigma = 1, without u0: 1 - 1/3 and 1 - 1/2.
  dx = twothirds * ax + 0.5f * bx;
  dy = twothirds * ay + 0.5f * by;
}

// The depth mean of u' with the weight a cosh(a sigma)/sinh a of the wave orbital motion, a = 2kh (capped
// at 20, beyond which the weight sits at the surface anyway).
void q3d_flow_ude_surfquad(float h, float ax, float ay, float bx, float by, float wk, float& ex, float& ey) {
  // wk * h must be positive, since a is a divisor below. The cap also keeps cosh and sinh well
  // inside float range.
  const float a = std::min(2.0f * wk * h, 20.0f);
  const float ch = std::cosh(a);
  const float sh = std::sinh(a);
  const float ca = twothirds + 2.0f / (a * a);
  ex = ca * ax + 0.5f * bx - (2.0f * ax * ch + (ch - 1.0f) * bx) / (a * sh);
  ey = ca * ay + 0.5f * by - (2.0f * ay * ch + (ch - 1.0f) * by) / (a * sh);
}

void q3d_sed_surfquad(float h, float ax, float ay, float bx, float by, float cr, float ws, float eps, float& qx,
                      float& qy) {
  // Ratio of settling to mixing; a larger value holds the sediment nearer the bed. With h = 2, ws
  // = 0.02 and eps = 0.01 it is 4, so the surface concentration is exp(-4), about 0.018 of cr. It
  // must not be zero because the terms below divide by it.
  const float beta = h * ws / eps;
  const float e1 = std::exp(beta);
  const float e0 = std::exp(-beta);  // not 1/e1: it stays exact where e1 overflows
  const float beta3 = beta * beta * beta;
  const float p2 = 2.0f * (e1 - 1.0f) / beta3 - 2.0f / (beta * beta) - (2.0f + e1) / (3.0f * beta);
  const float p1 = (e1 - 1.0f) / (beta * beta) - (1.0f + e1) / (2.0f * beta);
  // The integral runs over sigma, not z, so the flux carries no factor h. The exp(beta) factored
  // out of p1 and p2 is undone by e0.
  qx = cr * e0 * (ax * p2 + bx * p1);
  qy = cr * e0 * (ay * p2 + by * p1);
}

// ---- Surface-logarithmic family ------------------------------------------------------------------------

void q3d_flow_coef_surflog(float h, float tausx, float tausy, float taubx, float tauby, float nub, float alpha,
                           float& ax, float& ay, float& bx, float& by, float& mx, float& my, float& lambda) {
  const float rhow = flow_def.rhow;
  // Dividing the linear stress by a viscosity that is also linear leaves a constant plus a 1/(1 +
  // lambda sigma) term. The constant integrates to A sigma and the other to the logarithm. alpha
  // must be non-zero.
  ax = (tausx - taubx) / (rhow * alpha);
  ay = (tausy - tauby) / (rhow * alpha);
  lambda = alpha * h / nub;
  // The A / lambda taken off is the part of the stress variation already carried by the linear
  // term.
  bx = taubx / (rhow * alpha) - ax / lambda;
  by = tauby / (rhow * alpha) - ay / lambda;
  // Depth mean of ln(1 + lambda sigma).
  const float f = ((std::log(lambda + 1.0f) - 1.0f) * (lambda + 1.0f) + 1.0f) / lambda;
  // M is the depth mean of A sigma + B ln(1 + lambda sigma), and subtracting it later makes the
  // deviation average to zero. For lambda = 1, f is 2 ln 2 - 1 = 0.386.
  mx = 0.5f * ax + bx * f;
  my = 0.5f * ay + by * f;
}

void q3d_velpro_surflog(int nz, view1<const float> sig, float u0, float v0, float ax, float ay, float bx, float by,
                        float mx, float my, float lambda, view1<float> u, view1<float> v) {
  // A negative nz would turn into a huge unsigned size in the allocation below.
  if (nz <= 0) return;
  std::vector<float> lg(static_cast<std::size_t>(nz));
  // The logarithm depends on the level alone, so it is computed once and used for both components.
  // sig counts from 1, lg from 0.
  for (int k = 1; k <= nz; ++k) lg[static_cast<std::size_t>(k - 1)] = std::log(sig(k) * lambda + 1.0f);
  for (int k = 1; k <= nz; ++k) {
    const float l = lg[static_cast<std::size_t>(k - 1)];
    u(k) = sig(k) * ax + u0 + bx * l - mx;
    v(k) = sig(k) * ay + v0 + by * l - my;
  }
}

void q3d_flow_disp_surflog(float h, float ax, float ay, float bx, float by, float mx, float my, float lambda,
                           float& dxx, float& dxy, float& dyy) {
  // With l = ln(1 + lambda sigma): P/2 is the integral of sigma l, Q that of l^2, -R that of l.
  const float r = 1.0f / lambda;
  const float l = std::log(lambda + 1.0f);
  const float p = (1.0f - r * r) * l + r - 0.5f;
  const float qq = ((1.0f + r) * l - 2.0f * r - 2.0f) * l + 2.0f;
  // This is minus the mean f of the coefficient routine, so the two must stay consistent: for
  // lambda = 1 it is -0.386.
  const float rr = 1.0f - (1.0f + r) * l;
  auto d = [&](float aa, float ba, float ma, float ab, float bb, float mb) {
    // Product of two deviations A sigma + B l - M, expanded term by term and integrated. The M
    // terms must match the A and B passed with them.
    return h * (aa * ab / 3.0f + (aa * bb + ba * ab) * p / 2.0f - (aa * mb + ma * ab) / 2.0f + ba * bb * qq +
                (ba * mb + ma * bb) * rr + ma * mb);
  };
  dxx = d(ax, bx, mx, ax, bx, mx);
  dxy = d(ax, bx, mx, ay, by, my);
  dyy = d(ay, by, my, ay, by, my);
}

void q3d_flow_uds_surflog(float ax, float ay, float bx, float by, float mx, float my, float lambda, float& dx,
                          float& dy) {
  const float l = std::log(lambda + 1.0f);
  dx = bx * l + ax - mx;
  dy = by * l + ay - my;
}

// The same weighted mean as the surface-quadratic one, with ln(1 + lambda sigma) expanded to second order
// about mid-depth.
void q3d_flow_ude_surflog(float h, float ax, float ay, float bx, float by, float mx, float my, float lambda, float wk,
                          float& ex, float& ey) {
  const float a = std::min(2.0f * wk * h, 20.0f);
  const float ch = std::cosh(a);
  const float g = a * std::sinh(a);
  const float l2 = std::log(1.0f + lambda / 2.0f);
  // Twice q is the slope of the logarithm at mid-depth: for lambda = 2 it is 1, around the value
  // l2 = ln 2.
  const float q = lambda / (lambda + 2.0f);
  const float lp2 = (lambda + 2.0f) * (lambda + 2.0f);
  // y and the last term of e together hold the weighted mean of (sigma - 1/2)^2, the second-order
  // part of the expansion.
  const float y = 2.0f * lambda * lambda * (a * a / 4.0f + 2.0f) / (a * a * lp2);
  auto e = [&](float aa, float ba, float ma) {
    return aa + ba * l2 - ma + ba * q - ba * y - (2.0f * ba * q + aa) * (ch - 1.0f) / g +
           2.0f * ba * lambda * lambda / lp2 * (ch + 1.0f) / g;
  };
  ex = e(ax, bx, mx);
  ey = e(ay, by, my);
}

// ---- Log-log-linear family -----------------------------------------------------------------------------

void q3d_velpro_logloglin(int nz, view1<const float> sig, float u0, float v0, float nx, float ny, float z0n,
                          float wx, float wy, float zsn, view1<float> u, view1<float> v) {
  if (nz <= 0) return;
  // Keeps the logarithm from going negative at the first level, where the bed part of the velocity
  // would otherwise reverse.
  const float sig0 = std::min(z0n, sig(1));
  const float s = s1000();
  const std::size_t n = static_cast<std::size_t>(nz);
  std::vector<float> fb(n), fs(n), fl(n);
  const float db = std::log(1.0f / sig0) - 1.0f;
  // Equals 1 + ln zsn, so fs is 1 at a distance zsn below the surface. Levels must stay below
  // sigma = 1, where the logarithm diverges.
  const float ds = 1.0f - std::log(1.0f / zsn);
  for (int k = 1; k <= nz; ++k) {
    const std::size_t m = static_cast<std::size_t>(k - 1);
    // Adding u0 back below leaves u0 ln(sigma / sig0) / db, which is zero at sig0. For sig0 =
    // 0.001, db is 5.91 and the surface value is 1.17 u0.
    fb[m] = std::log(sig(k) / sig0) / db - 1.0f;
    fs[m] = std::log((1.0f - sig(k)) / zsn) / ds + 1.0f;
    fl[m] = 2.0f * sig(k) - 1.0f;
  }
  for (int k = 1; k <= nz; ++k) {
    const std::size_t m = static_cast<std::size_t>(k - 1);
    u(k) = u0 * fb[m] + u0 + s * wx * fs[m] + nx * fl[m];
    v(k) = v0 * fb[m] + v0 + s * wy * fs[m] + ny * fl[m];
  }
}

void q3d_flow_disp_logloglin(float h, float u0, float v0, float nx, float ny, float z0n, float wx, float wy,
                             float zsn, float& dxx, float& dxy, float& dyy) {
  // Bed layer -(1 + ln s)/o, wind layer (1 + ln(1 - s))/t: their squares integrate to 1/o^2 and 1/t^2,
  // their product to w, their products with 2s - 1 to -1/(2o) and -1/(2t).
  const float o = std::log(z0n) + 1.0f;
  const float t = std::log(zsn) + 1.0f;
  const float w = pi2over6minus1 / o / t;
  const pair_t uu{u0, v0}, ss{s1025() * wx, s1025() * wy}, nn{nx, ny};
  auto d = [&](float ua, float sa, float na, float ub, float sb, float nb) {
    return h * (ua * ub / (o * o) + sa * sb / (t * t) + (ua * sb + sa * ub) * w -
                ((ua * nb + na * ub) / o + (sa * nb + na * sb) / t) / 2.0f + na * nb / 3.0f);
  };
  dxx = d(uu.x, ss.x, nn.x, uu.x, ss.x, nn.x);
  dxy = d(uu.x, ss.x, nn.x, uu.y, ss.y, nn.y);
  dyy = d(uu.y, ss.y, nn.y, uu.y, ss.y, nn.y);
}

void q3d_flow_uds_logloglin(float u0, float v0, float nx, float ny, float z0n, float wx, float wy, float zsn,
                            float& dx, float& dy) {
  const float lz = std::log(z0n);
  // Reduces to -1 / (1 + ln z0n), the bed layer at sigma = 1: 0.169 for z0n = 0.001.
  const float gb = lz / (1.0f + lz) - 1.0f;
  const float ls = std::log(zsn);
  const float gs = (std::log(1.0f - 0.99999f) - ls) / (ls + 1.0f) + 1.0f;
  dx = u0 * gb + s1025() * wx * gs + nx;
  dy = v0 * gb + s1025() * wy * gs + ny;
}

void q3d_flow_ude_logloglin(float h, float u0, float v0, float nx, float ny, float z0n, float wx, float wy,
                            float zsn, float wk, float& ex, float& ey) {
  const float m = std::min(wk * h, 10.0f);
  const float a = 2.0f * m;
  // E1 of the negative argument is taken by its real part, -Ei(a).
  const float e1p = math_lib::e1x(a).real();
  const float e1m = math_lib::e1x(-a).real();
  const float lz = std::log(z0n);
  // Half of e1p - e1m is the hyperbolic sine integral of a, which comes from weighting ln sigma
  // with the orbital motion. gb is one plus the weighted bed layer, so ex and ey already include
  // the depth-averaged current, unlike the results of the surf-zone versions.
  const float gb = ((e1p - e1m) * 0.5f / std::sinh(a) + lz) / (lz + 1.0f);
  const float gs = s1000() * m * m / (-1.0f - std::log(zsn)) * (0.5f / std::cosh(m) + 0.0556f * m / std::sinh(m));
  const float gl = 1.0f - std::tanh(m) / m;
  ex = u0 * gb + wx * gs + nx * gl;
  ey = v0 * gb + wy * gs + ny * gl;
}

// ---- Power-power-linear family -------------------------------------------------------------------------

void q3d_velpro_powpowlin(int nz, view1<const float> sig, float u0, float v0, float nx, float ny, float nb,
                          float wx, float wy, float ns, view1<float> u, view1<float> v) {
  if (nz <= 0) return;
  const float s = s1000();
  const std::size_t n = static_cast<std::size_t>(nz);
  std::vector<float> fb(n), fs(n), fl(n);
  // The mean of sigma^(1/n) is n/(1 + n), so this factor makes each layer average to zero once 1
  // is subtracted. For nb = 7 it is 8/7, giving fb = 1/7 at the surface and -1 at the bed.
  const float cb = (1.0f + nb) / nb;
  const float cs = (1.0f + ns) / ns;
  for (int k = 1; k <= nz; ++k) {
    const std::size_t m = static_cast<std::size_t>(k - 1);
    fb[m] = cb * std::pow(sig(k), 1.0f / nb) - 1.0f;
    fs[m] = cs * std::pow(sig(k), 1.0f / ns) - 1.0f;
    fl[m] = 2.0f * sig(k) - 1.0f;
  }
  for (int k = 1; k <= nz; ++k) {
    const std::size_t m = static_cast<std::size_t>(k - 1);
    u(k) = u0 * fb[m] + u0 + s * wx * fs[m] + nx * fl[m];
    v(k) = v0 * fb[m] + v0 + s * wy * fs[m] + ny * fl[m];
  }
}

void q3d_flow_disp_powpowlin(float h, float u0, float v0, float nx, float ny, float nb, float wx, float wy, float ns,
                             float& dxx, float& dxy, float& dyy) {
  // Both layers grow with sigma itself, so their product integrates to 1/(nb + ns + nb ns).
  const float k = 1.0f / (nb + ns + nb * ns);
  const pair_t uu{u0, v0}, ss{s1025() * wx, s1025() * wy}, nn{nx, ny};
  // The last argument is called nbb because nb is the captured bed exponent. For nb = 7 the bed
  // layer squared integrates to 1/63 and its product with 2 sigma - 1 to 1/15.
  auto d = [&](float ua, float sa, float na, float ub, float sb, float nbb) {
    return h * (ua * ub / ((nb + 2.0f) * nb) + sa * sb / ((ns + 2.0f) * ns) + (ua * sb + sa * ub) * k +
                (ua * nbb + na * ub) / (2.0f * nb + 1.0f) + (sa * nbb + na * sb) / (2.0f * ns + 1.0f) +
                na * nbb / 3.0f);
  };
  dxx = d(uu.x, ss.x, nn.x, uu.x, ss.x, nn.x);
  dxy = d(uu.x, ss.x, nn.x, uu.y, ss.y, nn.y);
  dyy = d(uu.y, ss.y, nn.y, uu.y, ss.y, nn.y);
}

void q3d_flow_uds_powpowlin(float u0, float v0, float nx, float ny, float nb, float wx, float wy, float ns,
                            float& dx, float& dy) {
  // At sigma = 1 each power layer is (1 + n)/n - 1 = 1/n, and the transverse part is 1.
  dx = u0 / nb + s1025() * wx / ns + nx;
  dy = v0 / nb + s1025() * wy / ns + ny;
}

// ---- Transverse coefficient and wave-current correction ------------------------------------------------

void q3d_flow_normal(float h, float u0, float v0, float f, float z0n, float kappa, float& nx, float& ny) {
  // Roughness sets both size and sign: z0n = 0.001 gives about 6.2, and the factor passes through
  // zero where ln(1/z0n) = 3, near z0n = 0.05.
  const float g = (1.5f - 3.0f / (std::log(1.0f / z0n) - 1.0f)) * 6.25f;
  // Zero counts as positive, so the Coriolis part does not vanish when a velocity component is
  // zero.
  const float sgnu = u0 >= 0.0f ? 1.0f : -1.0f;
  const float sgnv = v0 >= 0.0f ? 1.0f : -1.0f;
  nx = (0.5f * f * sgnv + std::fabs(v0) * kappa) * h * g;
  ny = -(0.5f * f * sgnu + std::fabs(u0) * kappa) * h * g;
}

void q3d_flow_wavcur(float h, float dx, float dy, float usx, float usy, float& dxx, float& dxy, float& dyy) {
  const float g = q3d_def.wcdevfac * h;
  // The coefficients are changed in place, so they must already hold the family's dispersion, and
  // a second call would subtract again. With wcdevfac = 1, h = 2, usx = 0.1 and dx = 0.2, dxx
  // drops by 0.08.
  dxx -= 2.0f * g * usx * dx;
  dxy -= g * (usy * dx + usx * dy);
  dyy -= 2.0f * g * usy * dy;
}

}  // namespace zefrin::q3d_lib
