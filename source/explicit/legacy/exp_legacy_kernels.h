// Kernels of the explicit solver's own sediment step that run in every-cell loops: the Watanabe total load,
// forced inline, so that the loops that call it carry no call per cell and the constants of a run are formed
// once; the cohesive exchange over a block of cells (exp_legacy_formulas.cpp). Pure functions of their
// arguments, safe in parallel loops.
#pragma once

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

#include "utilities/math_const.h"

namespace zefrin {

double exp_fw_nielsen(double r);  // exp_legacy.h

namespace exp_legacy_detail {

inline constexpr double inv_ln10 = 0.43429448190325182765;
inline constexpr double log10_2 = 0.30102999566398119521;

// A lower bound of log2(x) for a positive finite normal x, without a logarithm: with x = m 2^e and m in
// [0.5, 1), log2(m) >= 2 (m - 1), the chord of a concave function; at most 0.09 below log2(x).
[[gnu::always_inline]] inline double log2_below(double x) {
  const std::uint64_t b = std::bit_cast<std::uint64_t>(x);
  const int e = static_cast<int>(b >> 52) - 1022;
  const double m = std::bit_cast<double>((b & 0x000fffffffffffffull) | 0x3fe0000000000000ull);
  return static_cast<double>(e) + 2.0 * (m - 1.0);
}

}  // namespace exp_legacy_detail

// Constants of the Watanabe formula.
struct exp_watanabe_consts {
  float rhosed = 2650.0f, rhow = 1025.0f, grav = 9.81f, thetacr = 0.05f;
  double rhoeighth = 0.0, rhohalf = 0.0, twopi = 0.0, awatrg = 0.0;
  bool waves = false;
};

// Watanabe total load (m^2/s of solids) along the current (u, v) in depth h over grain d, with the wave
// height H, period T and length L when waves act. No transport where 12 h <= 2.5 d (no log profile).
[[gnu::always_inline]] inline void exp_watanabe_k(const exp_watanabe_consts& c, float u, float v, float h, float d, float H, float T,
                           float L, float& qx, float& qy) {
  using exp_legacy_detail::inv_ln10;
  qx = 0.0f;
  qy = 0.0f;
  const float ks = 2.5f * d;  // grain roughness
  // Below 12 h = ks the log profile has no friction factor: no transport.
  if (!(12.0f * h > ks)) return;
  const float u2 = u * u + v * v;
  const float taucr = (c.rhosed - c.rhow) * c.grav * d * c.thetacr;
  const bool waves = c.waves && T > 0.0f && L > 0.0f && H > 0.0f;
  // Below the threshold, decided without the logarithm: an upper bound of the stress (the friction factor
  // from a lower bound of the logarithm; waves raise the stress at most 2.2 times) under the critical
  // stress, with a margin far above the rounding of the full formula, gives exactly the zero transport of
  // the formula, its signs included. Waves count only while the orbital velocity is bounded (sinh(a) >= a),
  // where the full formula stays finite. Most cells of a run are here, and it is their logarithm that cost.
  {
    const double x = 12.0 * static_cast<double>(h) / static_cast<double>(ks);
    const double lg2 = exp_legacy_detail::log2_below(x);
    const double lo = lg2 * exp_legacy_detail::log10_2;
    const double k = waves ? 2.2001 : 1.0;
    const bool bounded = !waves || static_cast<double>(H) * static_cast<double>(L) <
                                       2.0e15 * static_cast<double>(T) * static_cast<double>(h);
    if (lg2 > 0.0 && bounded && x <= 1.0e300 &&
        0.24 * c.rhoeighth * static_cast<double>(u2) * k < static_cast<double>(taucr) * lo * lo * (1.0 - 1.0e-4)) {
      const float q0 = static_cast<float>(0.0 * c.awatrg);
      qx = std::copysign(1.0f, u) * q0;
      qy = std::copysign(1.0f, v) * q0;
      return;
    }
  }
  // log10 as the natural logarithm over ln 10: the same value to a unit or two of the last place of a
  // double, at a third of the cost of the library's log10.
  const double lg = std::log(12.0 * static_cast<double>(h) / static_cast<double>(ks)) * inv_ln10;
  const double fc = 0.24 / (lg * lg);
  const float tauc = static_cast<float>(fc * c.rhoeighth * static_cast<double>(u2));
  float tau = tauc;
  if (waves) {
    const float uw = static_cast<float>(static_cast<double>(pi_f * H) /
                                        (static_cast<double>(T) * std::sinh(static_cast<double>(h) * c.twopi / static_cast<double>(L))));
    const float r = std::max(static_cast<float>(static_cast<double>(T * uw) / c.twopi) / ks, 1.0f);
    const float fw = static_cast<float>(exp_fw_nielsen(static_cast<double>(r)));
    const float tauw = static_cast<float>(static_cast<double>(fw) * c.rhohalf * static_cast<double>(uw * uw));
    tau = tauc * (1.0f + 1.2f * std::pow(tauw / (tauc + tauw + 1e-20f), 3.2f));
  }
  const float speed = std::sqrt(u2) + 1e-20f;
  const float q = static_cast<float>(static_cast<double>(std::max(tau - taucr, 0.0f)) * c.awatrg * static_cast<double>(speed));
  qx = u / speed * q;
  qy = v / speed * q;
}

// The same zero as exp_watanabe_k, decided before the centre velocity is divided out, for the every-cell
// pass of one grain size: the cell's velocity is (nu, nv)/h (the numerators as that pass forms them in
// 4 bytes) and ks = 2.5 d. The stress bound of exp_watanabe_k multiplied through by h^2, with the
// logarithm's lower bound from 12 h and a precomputed log2(ks) (no division either); the margin covers the
// rounding of u and v (a few units of 2^-24) and of log2(ks). True only where exp_watanabe_k gives its
// threshold zero; then the transport is the signed zero that step makes (exp_watanabe_zero). Most cells
// of a run take this way, and they no longer pay for three divisions.
struct exp_watanabe_grain {
  float ks = 0.0f;           // 2.5 d
  double log2ks = 0.0;       // log2(ks), rounded up by far more than its error
  float taucr = 0.0f;        // critical stress of the grain, as exp_watanabe_k forms it
  double c0 = 0.0;           // 0.24 rhoeighth
  exp_watanabe_grain() = default;
  exp_watanabe_grain(const exp_watanabe_consts& c, float d)
      : ks(2.5f * d), log2ks(std::log2(static_cast<double>(2.5f * d)) + 1.0e-9),
        taucr((c.rhosed - c.rhow) * c.grav * d * c.thetacr), c0(0.24 * c.rhoeighth) {}
};

[[gnu::always_inline]] inline bool exp_watanabe_below(const exp_watanabe_consts& c, const exp_watanabe_grain& g, float nu,
                                                      float nv, float h, float H, float T, float L) {
  if (!(12.0f * h > g.ks) || !(h > 0.0f) || !(g.ks > 0.0f)) return false;
  const bool waves = c.waves && T > 0.0f && L > 0.0f && H > 0.0f;
  const double hd = static_cast<double>(h);
  const double lg2 = exp_legacy_detail::log2_below(12.0 * hd) - g.log2ks;
  const double lo = lg2 * exp_legacy_detail::log10_2;
  const double k = waves ? 2.2001 : 1.0;
  const bool bounded = !waves || static_cast<double>(H) * static_cast<double>(L) < 2.0e15 * static_cast<double>(T) * hd;
  const double qq = static_cast<double>(nu) * static_cast<double>(nu) + static_cast<double>(nv) * static_cast<double>(nv);
  return lg2 > 1.0e-6 && bounded && g.c0 * qq * k < static_cast<double>(g.taucr) * lo * lo * hd * hd * (1.0 - 1.0e-4);
}

// The transport exp_watanabe_k gives below the threshold: zero with the signs of the velocity.
[[gnu::always_inline]] inline void exp_watanabe_zero(const exp_watanabe_consts& c, float nu, float nv, float& qx, float& qy) {
  const float q0 = static_cast<float>(0.0 * c.awatrg);
  qx = std::copysign(1.0f, nu) * q0;
  qy = std::copysign(1.0f, nv) * q0;
}

// Cohesive exchange: the bed shear stress of the current (and of waves when waves), the erosion or
// deposition, the diffusion coefficient and the exchange over an interval, for a block of cells at a time
// in contiguous arrays, so that the chain of a cell (its logarithm, square root and divisions) runs four
// cells to an instruction.
struct exp_cohes_consts {
  float rhow = 1025.0f, viskin = 1.0e-6f;
  float e = 0.0f, wsmax = 0.0f, cmax = 0.0f, cpeak = 0.0f, difffac = 1.0f;
  bool waves = false;
};
struct exp_cohes_out {
  float taub = 0.0f, ero = 0.0f, dep = 0.0f, diff = 0.0f;
};

// The cells of one block: the caller fills n and the inputs, exp_cohesive_block the outputs (the rest is
// its scratch). Where no wave acts (H, T or L not above 0) a cell has the current alone.
struct exp_cohes_block {
  static constexpr int cap = 256;
  int n = 0;
  // In: depth, the centre's unit discharges (velocity times depth), concentration (changed by the
  // exchange over the interval), critical stresses; the reciprocal depth of the water the concentration
  // refers to (area over the stored volume: the exchange leaves the water what it gives the bed); the wave
  // height, period and length read only with waves.
  alignas(16) float h[cap], qu[cap], qv[cap], conc[cap], tce[cap], tcd[cap], rx[cap];
  alignas(16) float H[cap], T[cap], L[cap];
  // Out.
  alignas(16) float taub[cap], ero[cap], dep[cap], diff[cap];
  // Scratch.
  alignas(16) float rh[cap], u2[cap], lg[cap], speed[cap], ustc[cap];
};

// Over the interval T the exchange takes (dep - ero) T rx from each concentration. Every cell of the block
// takes the same vector routines, whatever its place in the block or the block's length.
void exp_cohesive_block(const exp_cohes_consts& c, exp_cohes_block& b, float T);

// One cell (the block's kernel on a block of one): u and v the centre velocity.
inline exp_cohes_out exp_cohesive_k(const exp_cohes_consts& c, float h, float u, float v, float H, float T, float L,
                                    float conc, float tce, float tcd) {
  exp_cohes_block b;
  b.n = 1;
  b.h[0] = h;
  b.qu[0] = u * h;
  b.qv[0] = v * h;
  b.conc[0] = conc;
  b.tce[0] = tce;
  b.tcd[0] = tcd;
  b.rx[0] = 1.0f / h;
  b.H[0] = H;
  b.T[0] = T;
  b.L[0] = L;
  exp_cohesive_block(c, b, 0.0f);
  return {b.taub[0], b.ero[0], b.dep[0], b.diff[0]};
}

}  // namespace zefrin
