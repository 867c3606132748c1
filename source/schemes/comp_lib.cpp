/*
 * Supplies the per-face arithmetic of advection: how strongly a cell couples to its neighbour, how
 * far a face value moves off the upwind value, and what a shallow-water Riemann solver sends
 * through the face. The selector functions turn a scheme index into function pointers, so a solver
 * can choose once and then call through the pointer. Coefficients are built as a conductance plus
 * the inflow, which lets conductance_of hand out the first part alone. No state is kept here
 * between calls.
 */
#include "schemes/comp_lib.h"

#include <algorithm>
#include <cmath>

#include "derivatives/der_lib.h"

namespace zefrin::comp_lib {

namespace {

// Face Peclet ratio capped at 1 by the flux in its denominator.
inline float peclet_ratio(float d, float f) {
  const float af = std::fabs(f);
  // With d = 4 and f = 2 the ratio is 0.5, and with f = 10 it is 1. The small floor turns d = f =
  // 0 into 0 instead of 0/0.
  return af / std::max({d, af, 1e-6f});
}

}  // namespace

float zerocoef(float, float) { return 0.0f; }

float upwindconductance(float d, float) { return d; }
float upwindcoef(float d, float f) { return upwindconductance(d, f) + inflow(f); }

// Patankar (1980), Numerical Heat Transfer and Fluid Flow, section 5.2-5.3: the hybrid scheme.
float hybridconductance(float d, float f) {
  // Equals max(0, d - |f|/2): d = 2 and f = 1 give 1.5, and from |f| = 2d on only the inflow is
  // left in hybridcoef.
  return d * std::max(0.0f, 1.0f - 0.5f * std::fabs(f) / std::max(d, 1e-6f));
}
float hybridcoef(float d, float f) { return hybridconductance(d, f) + inflow(f); }

float powerlawconductance(float d, float f) {
  const double p = peclet_ratio(d, f);
  // The fifth power is formed in double and rounded to float once.
  const float p5 = static_cast<float>(p * p * p * p * p);
  return d * (1.0f - p5);
}
float powerlawcoef(float d, float f) { return powerlawconductance(d, f) + inflow(f); }

float exponentialconductance(float d, float f) {
  const float p = peclet_ratio(d, f);
  // P/(e^P - 1) tends to 1 as P tends to 0, so a pure diffusion face keeps its conductance; near zero its
  // series avoids the cancellation in e^P - 1.
  float b;
  if (p < 0.1f) {
    const float p2 = p * p;
    // At the switch point p = 0.1 the series gives 0.95083, in step with the closed form of the
    // other branch.
    b = 1.0f - 0.5f * p + p2 / 12.0f - p2 * p2 / 720.0f;
  } else {
    b = p / std::max(std::exp(p) - 1.0f, 1e-6f);
  }
  return d * b;
}
float exponentialcoef(float d, float f) { return exponentialconductance(d, f) + inflow(f); }

// Works by comparing function addresses, so a new coefficient function needs its own line here;
// without one it yields nullptr, which a caller must test for before calling.
conductance_function conductance_of(coef_function fn) {
  if (fn == upwindcoef) return upwindconductance;
  if (fn == hybridcoef) return hybridconductance;
  if (fn == powerlawcoef) return powerlawconductance;
  if (fn == exponentialcoef) return exponentialconductance;
  return nullptr;
}

coef_function advection_coef(int iadvsch, advected field) {
  switch (iadvsch) {
    case adv_none: return field == advected::momentum ? zerocoef : upwindcoef;
    case adv_hybrid: return hybridcoef;
    case adv_powerlaw: return powerlawcoef;
    case adv_exponential: return exponentialcoef;
    // Schemes that are corrected explicitly or run as upwind land here, and so does an index
    // outside the known range.
    default: return upwindcoef;
  }
}

nvd_function advection_nvd(int iadvsch) {
  switch (iadvsch) {
    case adv_gamma: return gammadefcor;
    case adv_cubista: return cubistadefcor;
    case adv_alvsmart: return alvsmartdefcor;
    case adv_hoab: return hoabdefcor;
    // advection_defcor relies on this nullptr to tell that a scheme has no NVD weighting.
    default: return nullptr;
  }
}

defcor_kind advection_defcor(int iadvsch, advected field, bool simple_grid, bool skewcor) {
  // HLPA and NVD are decided before the grid is looked at, so they win on simple grids too. On
  // other grids the skew kind is not needed beside them, because the gradient forms of these
  // corrections already contain the skewness part.
  if (iadvsch == adv_hlpa) return defcor_kind::hlpa;
  if (advection_nvd(iadvsch) != nullptr) return defcor_kind::nvd;
  if (simple_grid) return defcor_kind::none;
  const bool skew = field == advected::momentum ? iadvsch != adv_none : skewcor;
  return skew ? defcor_kind::skew : defcor_kind::none;
}

// NVD weights: every interval is open below and closed above; x outside (0, 1] gives 0.
float gammadefcor(float x) {
  if (x <= 0.0f || x > 1.0f) return 0.0f;
  if (x <= 0.5f) return 2.0f * x;
  return 1.0f;
}

float cubistadefcor(float x) {
  if (x <= 0.0f || x > 1.0f) return 0.0f;
  // The 1 - x in the denominator cancels the distance from the upwind value to the linear one,
  // which shrinks as x nears 1. The branches meet: both give 0.9 at x = 0.375, and the middle one
  // reaches 1.5 at x = 0.75.
  if (x <= 0.375f) return 1.5f * x / (1.0f - x);
  if (x <= 0.75f) return (3.0f - 2.0f * x) / (4.0f - 4.0f * x);
  return 1.5f;
}

float alvsmartdefcor(float x) {
  if (x <= 0.0f || x > 1.0f) return 0.0f;
  if (x <= 0.25f) return 2.5f * x / (1.0f - x);
  // Same middle branch as in cubistadefcor; with an even interpolation weight of 0.5 it puts the
  // normalised face value at 0.375 + 0.75x. The first branch meets it at x = 0.25 with 0.833.
  if (x <= 0.75f) return (3.0f - 2.0f * x) / (4.0f - 4.0f * x);
  return 1.5f;
}

float hoabdefcor(float x) {
  if (x <= 0.0f || x > 1.0f) return 0.0f;
  if (x <= 0.1667f) return 5.0f * x / (1.0f - x);
  if (x <= 0.5f) return 1.0f;
  // Rises from 1 at x = 0.5 to 2 at x = 0.75, where the last branch takes over; weights above 1 go
  // past the linear value towards the downwind one.
  if (x <= 0.75f) return 0.5f / (1.0f - x);
  return 2.0f;
}

float superbeefluxlim(float r) { return std::max({0.0f, std::min(1.0f, 2.0f * r), std::min(2.0f, r)}); }
// Minmod is the gradient limiters' own function.
float minmodfluxlim(float r) { return der_lib::minmodfun(r); }
float osherfluxlim(float r) { return std::max(0.0f, std::min(2.0f, r)); }
float musclfluxlim(float r) { return (r + std::fabs(r)) / (1.0f + std::fabs(r)); }
float charmfluxlim(float r) { return r > 0.0f ? r * (3.0f * r + 1.0f) / ((r + 1.0f) * (r + 1.0f)) : 0.0f; }
float hcusfluxlim(float r) { return 1.5f * (r + std::fabs(r)) / (r + 2.0f); }
float hquickfluxlim(float r) { return 2.0f * (r + std::fabs(r)) / (r + 3.0f); }
// The denominator is at least 0.75 for real r, so it needs no guard. The result is not clipped at
// zero: r = -0.5 gives -0.5.
float osprefluxlim(float r) { return 1.5f * (r * r + r) / (r * r + r + 1.0f); }
float korenfluxlim(float r) {
  return std::max(0.0f, std::min(2.0f * r, std::min(0.3333333f * r + 0.6666667f, 2.0f)));
}
float vanalbadafluxlim(float r) { return (r * r + r) / (r * r + 1.0f); }
float smartfluxlim(float r) { return std::max(0.0f, std::min(2.0f * r, std::min(0.75f * r + 0.25f, 4.0f))); }

namespace {
inline float sign_of(float a) { return a < 0.0f ? -1.0f : 1.0f; }
}  // namespace

float mimodslope(float a, float b) {
  // The product is negative for opposite signs and zero for a flat side, so extrema get no slope.
  // Very small differences of equal sign also fall under the threshold.
  if (a * b < 1e-15f) return 0.0f;
  return sign_of(a) * std::min(std::fabs(a), std::fabs(b));
}
float frommslope(float a, float b) { return 0.5f * (a + b); }
float vanleerslope(float a, float b) {
  if (a * b < 1e-15f) return 0.0f;
  // Harmonic mean: a = 1 and b = 3 give 1.5. The test above also keeps a + b from being zero here.
  return 2.0f * a * b / (a + b);
}
float vanalbadaslope(float a, float b) {
  // The tiny terms make two zero differences give 0 instead of 0/0; a = 1 and b = 3 give 1.2.
  return ((b * b + 1e-15f) * a + (a * a + 1e-15f) * b) / (a * a + b * b + 2e-15f);
}
float dbleminmodslope(float a, float b) {
  if (a * b < 1e-15f) return 0.0f;
  // Half the sum is the central slope, limited to twice the smaller difference: a = 1 and b = 5
  // give min(2, 10, 3) = 2.
  return sign_of(a) * std::min(2.0f * std::fabs(a), std::min(2.0f * std::fabs(b), 0.5f * (std::fabs(a) + std::fabs(b))));
}

namespace {

// One side of a face as the solvers need it: normal velocity, gravity wave speed, and the flux and
// conserved values in the order mass, x-momentum, y-momentum.
struct side_state {
  float un, c;
  std::array<float, 3> flux, state;
};

side_state make_side(float h, float z, float u, float v, float nx, float ny, float grav) {
  side_state s;
  s.un = u * nx + v * ny;
  s.c = std::sqrt(grav * h);
  // The momentum entries hold advection only, with no pressure term. In the state below, the first
  // entry is the level z and the momentum is that of the normal velocity alone.
  s.flux = {h * s.un, u * h * s.un, v * h * s.un};
  s.state = {z, h * s.un * nx, h * s.un * ny};
  return s;
}

}  // namespace

void hll(float hl, float hr, float zl, float zr, float ul, float ur, float vl, float vr, float nx, float ny,
         float grav, float hdry, std::array<float, 3>& out) {
  const side_state L = make_side(hl, zl, ul, vl, nx, ny, grav);
  const side_state R = make_side(hr, zr, ur, vr, nx, ny, grav);
  const bool wetl = hl > hdry;
  const bool wetr = hr > hdry;
  float sl, sr;
  if (wetl && wetr) {
    // Estimated depth between the two waves: the mean depth, raised when the sides run towards
    // each other and lowered when they part.
    const float hs = 0.5f * (hl + hr) - 0.25f * (R.un - L.un) * (hl + hr) / (L.c + R.c);
    const float ql = hs > hl ? std::sqrt(0.5f * (hl + hr) * hs / (hl * hl)) : 1.0f;
    const float qr = hs > hr ? std::sqrt(0.5f * (hl + hr) * hs / (hr * hr)) : 1.0f;
    sl = L.un - L.c * ql;
    sr = R.un + R.c * qr;
  } else if (wetl) {
    sl = L.un - L.c;
    // Against a dry side the water front advances at un + 2c: still water with c = 3 gives sl = -3
    // and sr = 6.
    sr = L.un + 2.0f * L.c;
  } else if (wetr) {
    sl = R.un - 2.0f * R.c;
    sr = R.un + R.c;
  } else {
    out = {0.0f, 0.0f, 0.0f};
    return;
  }
  if (sl >= 0.0f) {
    out = L.flux;
  } else if (sr > 1e-10f) {
    for (int m = 0; m < 3; ++m)
      out[m] = (sr * L.flux[m] - sl * R.flux[m] + sl * sr * (R.state[m] - L.state[m])) / (sr - sl);
  } else {
    out = R.flux;
  }
}

void hllc(float hl, float hr, float zl, float zr, float ul, float ur, float vl, float vr, float nx, float ny,
          float grav, float hdry, std::array<float, 3>& out) {
  const side_state L = make_side(hl, zl, ul, vl, nx, ny, grav);
  const side_state R = make_side(hr, zr, ur, vr, nx, ny, grav);
  // Velocity and wave speed between the waves: still sides with c of 3 and 1 give us = 2 and cs =
  // 2, hence sl = -3 and sr = 4. us also decides below which side's star state is used.
  const float us = 0.5f * (L.un + R.un) + L.c - R.c;
  const float cs = 0.5f * (L.c + R.c) + 0.25f * (L.un - R.un);
  const bool wetl = hl >= hdry;
  const bool wetr = hr >= hdry;
  float sl, sr;
  if (wetl && wetr) {
    sl = std::min(L.un - L.c, us - cs);
    sr = std::max(R.un + R.c, us + cs);
  } else if (wetl) {
    sl = L.un - L.c;
    sr = L.un + 2.0f * L.c;
  } else if (wetr) {
    sl = R.un - 2.0f * R.c;
    sr = R.un + R.c;
  } else {
    out = {0.0f, 0.0f, 0.0f};
    return;
  }
  auto star = [&](const side_state& K, float h, float z, float sk) {
    // The divisor cannot vanish where star is called: on the left sl < 0 <= us, on the right us <
    // 0 <= sr. With sl = -3, un = 0 and us = 2 the factor is 0.6.
    const float f = (sk - K.un) / (sk - us);
    return std::array<float, 3>{z * f, h * f * us * nx, h * f * us * ny};
  };
  if (sl >= 0.0f) {
    out = L.flux;
  } else if (us >= 0.0f) {
    const auto s = star(L, hl, zl, sl);
    for (int m = 0; m < 3; ++m) out[m] = L.flux[m] + sl * (s[m] - L.state[m]);
  } else if (sr >= 0.0f) {
    const auto s = star(R, hr, zr, sr);
    for (int m = 0; m < 3; ++m) out[m] = R.flux[m] + sr * (s[m] - R.state[m]);
  } else {
    out = R.flux;
  }
}

void roe(float hl, float hr, float zl, float zr, float ul, float ur, float vl, float vr, float nx, float ny,
         float grav, float /*hdry*/, std::array<float, 3>& out) {
  const float sql = std::sqrt(std::max(hl, 0.0f));
  const float sqr = std::sqrt(std::max(hr, 0.0f));
  // Two dry sides carry nothing (the averages below are undefined there).
  if (sql + sqr <= 0.0f) {
    out = {0.0f, 0.0f, 0.0f};
    return;
  }
  const side_state L = make_side(hl, zl, ul, vl, nx, ny, grav);
  const side_state R = make_side(hr, zr, ur, vr, nx, ny, grav);
  // Averages weighted by the root of the depth, so the deeper side dominates and a side of zero
  // depth has no say.
  const float uh = (ul * sql + ur * sqr) / (sql + sqr);
  const float vh = (vl * sql + vr * sqr) / (sql + sqr);
  const float ch = std::sqrt(grav * 0.5f * (hl + hr));
  const float hh = sql * sqr;
  const float unh = nx * uh + ny * vh;
  const float dun = (ur - ul) * nx + (vr - vl) * ny;
  // Wave strengths: a1 and a3 share the level jump and differ by the normal velocity jump, while
  // a2 carries the tangential jump. A side of zero depth makes hh zero, which leaves only the
  // level jump, split evenly.
  const float a1 = 0.5f * ((zr - zl) - hh * dun / ch);
  const float a2 = hh * (nx * (vr - vl) - ny * (ur - ul));
  const float a3 = 0.5f * ((zr - zl) + hh * dun / ch);
  const std::array<float, 3> r1{1.0f, uh - nx * ch, vh - ny * ch};
  const std::array<float, 3> r2{0.0f, -ny, nx};
  const std::array<float, 3> r3{1.0f, uh + nx * ch, vh + ny * ch};
  const float l1 = std::fabs(unh - ch);
  const float l2 = std::fabs(unh);
  const float l3 = std::fabs(unh + ch);
  for (int m = 0; m < 3; ++m)
    out[m] = 0.5f * (L.flux[m] + R.flux[m]) - 0.5f * (l1 * a1 * r1[m] + l2 * a2 * r2[m] + l3 * a3 * r3[m]);
}

}  // namespace zefrin::comp_lib
