// The terms of one row of the column's action balance as pure kernels: values in, value out, no state,
// safe in parallel loops. The coefficient assembly (wave_column_coef.cpp) calls them per cell and
// direction bin and keeps the stencil; the tests check each against its formula. A source term is a
// rate (1/s) that multiplies the row's own action on the diagonal; a positive rate takes energy out.
//
// Notation: omega the absolute angular frequency (rad/s), c and cg the phase and group speed (m/s), k the
// wavenumber (rad/m), kh its product with the depth, theta a bin direction and theta_w the wind's (rad,
// local axes), u_w the wind speed (m/s), dth the bin width (rad), df the frequency bin width (Hz).
#pragma once

#include <algorithm>
#include <cmath>

#include "utilities/math_const.h"
#include "waves/wave_def.h"

namespace zefrin::wave_lib {

// ---- Kinematics of refraction

// d(sigma)/dh at fixed k, the depth gradient's share in the turning of a ray: g k^2 / (2 sigma cosh^2 kh),
// kh capped at 10. Linear dispersion sigma^2 = g k tanh kh.
inline float dsigma_dh_k(float k, float sigma, float h) {
  const float ch = std::cosh(std::min(k * h, 10.0f));
  return (wave_const::gravity / 2.0f) * k * k / (sigma * ch * ch);
}

// Turning speed of direction theta in bins per second (fth = 1/dth, or less, below): depth and current
// refraction of the ray equations, dtheta/dt = -(1/k) (dsigma/dh dh/dm + k . dU/dm), m the direction
// normal to the wave (Mei 1989, The Applied Dynamics of Ocean Surface Waves, ch. 3). Differences across
// the cell: dhx, dux, dvx along the march over dx, dhy, duy, dvy across it over dy.
inline float refraction_k(float theta, float k, float dsdh, float dux, float dvx, float duy, float dvy, float dhx,
                          float dhy, float dx, float dy, float fth) {
  const float sa = std::sin(theta), ca = std::cos(theta);
  return fth * (sa * ca * dux / dx + sa * sa * dvx / dx - (ca * ca * duy + sa * ca * dvy) / dy +
                dsdh * (dhx * sa / dx - dhy * ca / dy) / k);
}

// The factor fth of refraction_k: 1/dth; with the infragravity option, the turning of low waves (height
// hb behind the cell) and of waves in strong wind u_w is damped. The model's own device.
inline float refraction_scale_k(float dth, bool damped, float f, float hb, float u_w) {
  if (!damped) return 1.0f / dth;
  return (1.0f / dth) * std::tanh(5.0f * f * hb * hb) * std::tanh(std::sqrt(hb * wave_const::gravity) / (u_w + 0.01f));
}

// ---- Diffraction: a diffusion of action across the column, towards the previous column and across the
// bins, weighted by c cg, after the diffraction term of Mase (2001), Coastal Engineering Journal 43(4),
// 317-337; here dk = kappa 1e-4 and kappa the option akap.

// The diffraction coefficient of column i: akap, at most 1 inside the open offshore strip (in_strip) and
// before the first column whose depth varies across the rows (even); dk = kappa 1e-4.
inline float diffraction_dk_k(float akap, bool in_strip, bool even) {
  float kappa = akap;
  if (in_strip && akap >= 1.0f) kappa = 1.0f;
  if (even) kappa = std::min(kappa, 1.0f);
  return kappa * 1e-4f;
}

// Weight of the across-column neighbours per unit c cg: 2 dk / (omega dy^2).
inline float diffraction_across_k(float dk, float omega, float dy) { return 2.0f * dk / (omega * dy * dy); }

// Diffusion of an inner cell towards the previous column: p = c cg at the cell's lower and upper faces,
// averaged, over dx^2, plus the mean of c cg at its two march faces (cc_w, cc_e) over dy^2.
inline float diffraction_along_k(float p, float cc_w, float cc_e, float dx, float dy, float omega, float dk) {
  return ((p / (dx * dx)) + (cc_w + cc_e) / 2.0f / (dy * dy)) * 0.5f / omega * dk;
}

// Diffusion between neighbouring direction bins: k cg dk / dth^2.
inline float diffraction_direction_k(float k, float cg, float dk, float dth) { return k * cg * dk / (dth * dth); }

// ---- Wind input and its growth limit

// The wind's speed along bin theta (fetch-ramped: wf) in excess of the group speed, increased in water
// shallower than 5 m, never negative, at least 1 with the nonlinear terms. The model's own form.
inline float wind_excess_k(float cos_dw, float wf, float cg, float depth, bool nonlinear) {
  float s = cos_dw * wf - cg;
  if (depth < 5.0f) s *= 2.0f - std::tanh(depth / 2.0f);
  s = std::max(0.0f, s);
  if (nonlinear) s = std::max(1.0f, s);
  return s;
}

// The ratio u_w / cg of a wind faster than the waves, else 1.
inline float wind_ratio_k(float u_w, float cg) { return u_w > cg ? u_w / cg : 1.0f; }

// Wind input rate (negative dissipation): cwin s log10(R) / R with R = wind_ratio_k. Beyond the first
// column (later) it is damped by the height limit of the row (hlim) and in shallow water, and narrowed to
// the bins between the peak direction thpk and the wind: (cos((thpk - theta_w)/2) cos((theta_w - theta)/2))^10.
// The model's own empirical form.
inline float wind_input_k(float cwin, float s, float u_w, float cg, bool later, float hlim, float depth, float thpk,
                          float theta_w, float theta) {
  const float rr = wind_ratio_k(u_w, cg);
  float sin_w = cwin * s * std::log10(rr) / rr;
  if (later) {
    const float dirf = std::cos((thpk - theta_w) / 2.0f) * std::cos((theta_w - theta) / 2.0f);
    sin_w = sin_w / (3.0f * std::tanh(hlim) + 0.8f + 0.5f * (1.0f - std::tanh(depth / 5.0f))) * std::pow(dirf, 10.0f);
  }
  return sin_w;
}

// Coefficient cwin of wind_input_k: 2e-5 omega^2 / (g dth) / 0.03 (2.7e-5 for the seven-bin wind sea),
// smaller in cells longer than 300 m.
inline float wind_input_coef_k(float omega, float dth, float dx, bool seven) {
  float c = (seven ? 2.7e-5f : 2e-5f) * (omega * omega) / (wave_const::gravity * dth) / 0.03f;
  if (dx > 300.0f) c *= std::sqrt(300.0f / dx);
  return c;
}

// The growth limit's spectral shape: gw = omega^5 exp(0.74 min((a/omega)^4, 10)) / dth / 0.03 with
// a = min(3 omega_wind, 1.25), the reciprocal of the Pierson and Moskowitz (1964) spectrum
// alpha g^2 omega^-5 exp(-0.74 (omega_0/omega)^4) without its constant.
inline float growth_limit_shape_k(float omega, float omega_wind, float dth) {
  const float om2 = omega * omega;
  const float om5 = om2 * om2 * omega;
  const float a = std::min(3.0f * omega_wind, 1.25f);
  const float r = a / omega;
  return om5 * std::exp(0.74f * std::min(r * r * r * r, 10.0f)) / dth / 0.03f;
}

// The growth limit: the least action a bin holds in wind, s spread / R / gw (times the direction-count
// factor rdir of fast mode), spread the wind's directional spreading in the bin.
inline float wind_floor_k(float s, float spread, float u_w, float cg, float gw, float rdir) {
  return s * spread / wind_ratio_k(u_w, cg) / gw * rdir;
}

// ---- Whitecapping

// Rate of the wind-sea dissipation: (a_h / c)^1.5 cwc cg rw / tanh(kh), a_h = 2 sqrt(action omega) the
// bin's height scale and rw = min(2, (1 + 0.3 u_w) / |cg + u_w|) the wind-relative speed ratio (cos_dw the
// cosine between wind and bin). The model's own form of a steepness-limited dissipation.
inline float whitecap_k(float action, float omega, float c, float cg, float u_w, float cos_dw, float kh, float cwc) {
  const float rw = std::min(2.0f, (1.0f + 0.3f * u_w) / std::sqrt(cg * cg + u_w * u_w + 2.0f * cg * u_w * cos_dw + 0.1f));
  const float ah = action > 0.0f ? 2.0f * std::sqrt(action * omega) : 0.0f;
  return std::pow(ah / c, 1.5f) * cwc * cg * rw / std::tanh(kh);
}

// Coefficient cwc of whitecap_k: 0.01 omega^3.5 / (g dth df) (0.012 for the seven-bin wind sea), smaller
// in cells longer than 300 m.
inline float whitecap_coef_k(float omega, float dth, float df, float dx, bool seven) {
  float c = (seven ? 0.012f : 0.01f) * std::pow(omega, 3.5f) / (wave_const::gravity * dth * df);
  if (dx > 300.0f) c *= std::pow(300.0f / dx, 0.6f);
  return c;
}

// ---- Bottom friction

// Rate cf u_b omega^2 / (g sinh^2 kh) of Collins (1972), J. Geophys. Res. 77(15), with the orbital velocity
// u_b = phib sqrt(g) / 2 (phib = H / sqrt(h) of the cell behind) and kh capped at 5. A coefficient above
// 0.08 is eased in high waves (phib > 0.5), by 1/4 of its excess for peak periods tp of 8 s and more, else
// by 1/2.
inline float bottom_friction_k(float cf, float omega, float phib, float kh, float tp) {
  if (cf > 0.08f && phib > 0.5f) cf = tp >= 8.0f ? 0.08f + (cf - 0.08f) / 4.0f : 0.08f + (cf - 0.08f) / 2.0f;
  const float cf0 = omega * omega / (2.0f * std::sqrt(wave_const::gravity));
  const float shq = std::sinh(std::min(kh, 5.0f));
  return cf * cf0 * phib / (shq * shq);
}

// ---- Mud

// The mud coefficient of a cell: the field's value m (boundary_layer: a viscosity, giving the layer
// thickness sqrt(2 m / omega)), reduced where the height behind hb is below the depth.
inline float mud_coefficient_k(float m, bool boundary_layer, float omega, float hb, float depth) {
  const float mc = boundary_layer ? std::sqrt(2.0f * m / omega) : m;
  return mc * std::min(hb / (std::fabs(depth) + 0.01f), 1.0f);
}

// Viscous damping 4 nu k^2 of wave energy (Lamb 1932, Hydrodynamics, ch. XI) with k = omega / c and the
// mud coefficient mu as the viscosity.
inline float mud_viscous_k(float mu, float omega, float c) { return 4.0f * omega * omega / (c * c) * mu; }

// Damping in a laminar bottom boundary layer of thickness mu = sqrt(2 nu / omega): cg mu k^2 / (2 kh +
// sinh 2kh), sinh's argument capped at 5; half the energy's rate sqrt(nu omega / 2) 2k / sinh 2kh of that
// layer (Lamb 1932, Hydrodynamics, ch. XI), i.e. the amplitude's rate.
inline float mud_boundary_layer_k(float mu, float cg, float k, float kh) {
  return cg * mu * k * k / (2.0f * kh + std::sinh(std::min(2.0f * kh, 5.0f)));
}

// ---- Nonlinear interactions (nonln 1): two diffusion-like terms in the cube of the spectrum, one across
// the direction bins and one across the frequencies; the model's own forms. Each returns what the row's
// diagonal loses, the change divided by the action a of the bin.

// Strength of both terms in cell depth h: min(jnl, rp)^12 qd^2, rp the peak frequency over this
// frequency, qd a depth factor min(tanh((h/100)^2), cosh(min(omega^2 |h| / g, 9.424)) / 6200).
inline float snl_strength_k(float jnl, float rp, float h, float omega) {
  const float r100 = h / 100.0f;
  const float qd =
      std::min(std::tanh(r100 * r100), std::cosh(std::min(omega * omega * std::fabs(h) / wave_const::gravity, 9.424f)) / 6200.0f);
  return std::pow(std::min(jnl, rp), 12.0f) * qd * qd;
}

// The depth factor of the direction term from the mean group-to-phase ratio n and kh:
// (((2n - 1)^2 cosh(min(2 kh, 10)) + 1) / (2 n^2) - 1) / (n omega).
inline float snl_direction_factor_k(float n, float kh, float omega) {
  const float twon = 2.0f * n - 1.0f;
  return ((twon * twon * std::cosh(std::min(2.0f * kh, 10.0f)) + 1.0f) / 2.0f / (n * n) - 1.0f) / n / omega;
}

// Direction term: rnl (a_-^3 + a_+^3 - 2 a^3) k^3 c8 n^4 / a, the second difference of the cubed action
// over the neighbouring bins; c8 = 2 omega^8 / ((2 pi dth)^2 df^3 g) times snl_strength_k.
inline float snl_direction_k(float am, float a, float ap, float k, float n, float rnl, float c8) {
  const float k3 = k * k * k;
  const float n4 = n * n * n * n;
  return rnl * (am * am * am + ap * ap * ap - 2.0f * a * a * a) * k3 * c8 * n4 / (a + 1e-10f);
}

// Frequency term: n^5 (3 e_+^3 - 2 e^3 - e_-^3) k^3 c5 / a over the neighbouring frequencies' energies of
// the bin; c5 = 0.5 omega^5 / ((2 pi)^2 df^4 g) times snl_strength_k.
inline float snl_frequency_k(float em, float e0, float ep, float a, float k, float n, float c5) {
  const float k3 = k * k * k;
  const float n5 = n * n * n * n * n;
  return n5 * (3.0f * ep * ep * ep - 2.0f * e0 * e0 * e0 - em * em * em) * k3 * c5 / (a + 1e-10f);
}

// The constants c8 and c5 of the two terms before the strength.
inline float snl_c8_k(float omega, float dth, float df) {
  const float om2 = omega * omega;
  const float om5 = om2 * om2 * omega;
  const float twopi_dth = twopi_f * dth;
  return 2.0f * (om5 * om2 * omega) / (twopi_dth * twopi_dth * (df * df * df) * wave_const::gravity);
}
inline float snl_c5_k(float omega, float df) {
  const float om2 = omega * omega;
  const float om5 = om2 * om2 * omega;
  return 2.0f * 0.25f * om5 / (twopi_f * twopi_f * (df * df * df * df) * wave_const::gravity);
}

// ---- Reflection at a reflecting segment end (codes 4 to 7)

// Weight of the mirror bin: the end's outer neighbour weight a_end times the squared reflection
// coefficient r, for the bins travelling towards the wall of orientation alpha (degrees): at the first
// cell those with theta at least alpha, at the last those with theta at most alpha.
inline float reflection_weight_k(float a_end, float r, float alpha, float theta, bool first) {
  const float arad = alpha * pi_f / 180.0f;
  return (first ? arad <= theta : theta <= arad) ? a_end * r * r : 0.0f;
}

// The unknown of the mirror bin of row k (bin d of idir1..ndir): specular reflection theta -> 2 alpha -
// theta on a wall of orientation alpha (degrees), whole bins only.
inline int reflection_mirror_k(int k, int d, int idir1, int ndir, float alpha, float dth) {
  const int t2 = static_cast<int>(2.0f * alpha * (pi_f / 180.0f) / dth);
  return k + (ndir - idir1) - 2 * d + 2 + t2;
}

}  // namespace zefrin::wave_lib
