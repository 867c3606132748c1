// Bed-friction formulas: wall friction, mean bed shear stress under a current and under waves with a
// current (seven models), the maximum stress, wave friction factors, conversions between drag coefficient,
// Manning's n and roughness length, bed-form predictors and their roughness, stress components and the
// wave boundary-layer streaming stress.
//
// SI units throughout; stresses in Pa when a water density is given. `rough` (z0) is a roughness length;
// the Nikuradse height is 30 z0. For waves Uw is the bottom orbital velocity, T the period, L the
// wavelength and A = Uw T / (2 pi) the orbital excursion. The bed stress acts on the velocity relative to
// the wave mass-flux velocity (us, vs). Every routine is a pure function of its arguments: the settings and
// the coefficient table of the chosen wave-current model (fric_wavcur_table) come in as arguments, so the
// routines read no data block and are safe inside parallel loops.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>

namespace zefrin::fric_lib {

// Coefficient table of one wave-current model. wcfit: 1-4 ln fw at log10(A/z0) = 2..5, 5-8 ln CD at
// log10(h/z0) = 2..5, 9-12 a, 13-16 m, 17-20 n (maximum-stress fit), 21-24 b, 25-28 p, 29-32 q (mean-stress
// fit); wcexpi and wcexpj the exponents I and J. Entries a model does not set stay 0.
struct wavcur_table {
  std::array<float, 32> wcfit{};
  float wcexpi = 0.0f;
  float wcexpj = 0.0f;
};

// ---- Wall friction ----------------------------------------------------------------------------------

// (0.4 / ln(dist / z0'))^2 with z0' = min(max(z0, 1e-6), dist); the logarithm is at least ln 2, so a wall
// distance at or below the roughness gives a finite coefficient (0.333) instead of a division by zero.
float wall_coef(float dist, float z0);

// Wall-shear coefficient gamma (tau/rho = gamma U) of a rough-wall law at distance y, iterated at most
// ten times from the log-law start value wall_coef(y, z0) U.
void wall_gamma(float nu, float y, float z0, float U, float& gamma);

// ---- Mean bed stress ------------------------------------------------------------------------------------

// Current alone: speed = uelwc = |U|, taubm = rho cd |U|^2, ustar = sqrt(taubm/rho + 1e-15).
void fric_curmean_quad(float rho, float cd, float u, float v, float& speed, float& uelwc, float& taubm,
                       float& ustar);
// Quadratic law with waves (model QUAD): wavfric is the wave term's weight (the friction setting).
void fric_wavcurmean_quad(float rho, float cd, float u, float v, float us, float vs, float Uw, float wavfric,
                          float& speed, float& uelwc, float& taubm, float& ustar);
// Soulsby's DATA2 form.
void fric_wavcurmean_data2(float rho, float cd, float z0, float u, float v, float us, float vs, float Uw, float T,
                           float& speed, float& uelwc, float& taubm);
// The mean-stress fits of Soulsby et al. (1993); phiw is the wave direction (radians). t is the table of
// the model (fric_wavcur_table of 3 for DATA13, 4 HT91, 5 F84, 6 DSK88, 7 GM79).
void fric_wavcurmean_data13(const wavcur_table& t, float rho, float cd, float z0, float u, float v, float us, float vs,
                            float Uw, float T, float phiw, float& speed, float& uelwc, float& taubm);
// HT91 takes the depth in place of a drag coefficient and uses its own tabled drag coefficient.
void fric_wavcurmean_ht91(const wavcur_table& t, float rho, float h, float z0, float u, float v, float us, float vs,
                          float Uw, float T, float phiw, float& speed, float& uelwc, float& taubm);
void fric_wavcurmean_f84(const wavcur_table& t, float rho, float cd, float z0, float u, float v, float us, float vs,
                         float Uw, float T, float phiw, float& speed, float& uelwc, float& taubm);
void fric_wavcurmean_dsk88(const wavcur_table& t, float rho, float cd, float z0, float u, float v, float us, float vs,
                           float Uw, float T, float phiw, float& speed, float& uelwc, float& taubm);
void fric_wavcurmean_gm79(const wavcur_table& t, float rho, float cd, float z0, float u, float v, float us, float vs,
                          float Uw, float T, float phiw, float& speed, float& uelwc, float& taubm);

// ---- Maximum stress and stress factors --------------------------------------------------------------------

// sqrt((taum + tauw cos phi)^2 + (tauw sin phi)^2), phi the angle between waves and current.
float fric_wavcurmax_soulsby(float taum, float tauw, float phi);
// taum / tauc of the mean-stress fit of the model of table t (1 when tauc < 1e-15).
float fric_wavcurmean_fac(const wavcur_table& t, float tauc, float tauw, float cd, float fw, float phi);
// taumax of the maximum-stress fit of the model of table t.
float fric_wavcurmax(const wavcur_table& t, float tauc, float tauw, float cd, float fw, float phi);

// ---- Table lookups in the table t of a model ----------------------------------------------------------------

// min(tabled fw at log10(A/z0), 0.3).
float fric_wavfricfac_intp(const wavcur_table& t, float z0, float Uw, float T);
// Tabled current drag coefficient at log10(max(h, 1e-5)/z0).
float fric_curdragcoef_intp(const wavcur_table& t, float h, float z0);

// ---- Wave friction factors of the relative roughness r = A/ks, and two wave quantities ---------------------

float fric_wavefac_soulsby(float r);

// Swart (1974), Delft Hydraulics Lab. Publ. 131: fw = min(exp(a r^-0.194 - b), 0.3). Two fits of its
// constants are in use and each formula keeps the one it was calibrated with: Swart's own (a = 5.213,
// b = 5.977) in the friction model, the rounded pair (5.2, 5.98) in the Lund-KAMO (Camenen and Larson)
// transport of the sediment model and of the explicit solver.
enum class swart_fit { swart, lundkamo };
// Nielsen (1992), Coastal Bottom Boundary Layers and Sediment Transport: fw = exp(5.5 r^-0.2 - 6.3). The
// friction model holds it at Swart's ceiling of 0.3; the Watanabe stresses of the sediment model and of the
// explicit solver take it unbounded (there r is at least 1, so fw stays below exp(-0.8)).
enum class fw_cap { at_0_3, none };

// Real is the precision of the caller's step; r as the caller bounds it (neither formula bounds r).
template <class Real>
Real fric_wavefac_swart(Real r, swart_fit fit = swart_fit::swart) {
  const Real a = fit == swart_fit::swart ? Real(5.213) : Real(5.2);
  const Real b = fit == swart_fit::swart ? Real(5.977) : Real(5.98);
  return std::min(std::exp(a * std::pow(r, Real(-0.194)) - b), Real(0.3));
}
template <class Real>
Real fric_wavefac_nielson(Real r, fw_cap cap = fw_cap::at_0_3) {
  const Real fw = std::exp(Real(5.5) * std::pow(r, Real(-0.2)) - Real(6.3));
  return cap == fw_cap::at_0_3 ? std::min(fw, Real(0.3)) : fw;
}

float fric_wav_fac_huynhthanh_temperville(float r);
float fric_relroughwave(float z0, float Uw, float T);  // A / (30 z0)
float fric_wavereynolds(float nu, float Uw, float T);  // A Uw / nu

// ---- Conversions -------------------------------------------------------------------------------------------

// Manning's n from a drag coefficient at depth min(h, hcap).
float fric_conv_drag2man(float g, float cd, float h, float hcap);
// Drag coefficient from Manning's n at depth min(h, hcap).
float fric_conv_man2drag(float g, float n, float h, float hcap);
// Roughness length of the logarithmic profile whose depth-mean drag coefficient is cd.
float fric_conv_drag2length(float cd, float h);
// Depth-mean drag coefficient of a logarithmic profile, z0' = max(min(z0, h/2), 1e-5). The denominator
// ln(h/z0') - 1 is at least 1 (drag at most 0.16): it would vanish at h = e z0' and change sign below.
float fric_conv_length2drag(float z0, float h);
// Manning's n from the Chezy coefficient 18 log10(12 h / ks), ks = 30 z0'.
float fric_conv_length2man(float z0, float h);
// Apparent roughness length over the depth of the effective drag x1 x3 / x2, at most 0.01. Inline for the
// sediment cell loops. Below an argument of -104 the exponential is +0, which expf would reach through its
// slow underflow path (a hundred cycles and more a cell, errno): +0 is returned directly, the same bits.
inline float fric_normaprough(float x1, float x2, float x3) {
  const float a = -1.0f - 0.4f / std::sqrt(std::max(x1 * x3 / std::max(x2, 1.0e-6f), 1.0e-5f));
  return a < -104.0f ? 0.0f : std::min(std::exp(a), 0.01f);
}
// Power-law exponent of a normalised roughness length.
float fric_conv_nlength2pow(float x);

// ---- Bed forms and their roughness -------------------------------------------------------------------------

// Dune height and length (van Rijn, 1984) from depth, grain size and transport stage.
void fric_dune_vanrijn(float h, float d, float Ts, float& height, float& length);
// Ripple geometry of Soulsby and Whitehouse (2005): the equilibrium when dt is not given (dt <= 0), the
// ripple relaxed towards it over dt otherwise; eta, lambda and the ripple direction phir are updated in
// place, and stay as they are below the threshold of motion.
void fric_ripple_soulsbywhitehouse(float g, float s, float d, float dstar, float thetacr, float h, float U,
                                   float Uw, float T, float phiw, float tb, float& eta, float& lambda, float& phir,
                                   float dt = 0.0f);
// The wave-dominant half alone (no mobility test, no decay term, no direction).
void fric_ripple_wave_soulsbywhitehouse(float g, float s, float d, float unused1, float unused2, float Uw, float T,
                                        float& eta, float& lambda, float dt = 0.0f);
// The current-dominant half alone (no mobility test, no decay term, no direction).
void fric_ripple_current_soulsbywhitehouse(float g, float s, float d, float dstar, float thetacr, float h, float U,
                                           float& eta, float& lambda, float dt = 0.0f);
void fric_ripple_current_soulsby(float d, float& lambda, float& eta);
void fric_ripple_current_raudkivi(float d, float& eta, float& lambda);
void fric_megaripple(float h, float U, float Uw, float& eta, float& lambda);
float fric_rough_ripple(float eta, float lambda);
float fric_rough_dune(float height, float lambda);
float fric_rough_grain(float d);
float fric_rough_trans_nielson(float d, float theta, float thetacr);
float fric_rough_trans_wiberg(float d, float Ts);
void fric_ripple_wave_vanrijn(float g, float s, float d, float Uw, float T, float& eta, float& lambda);
float fric_rough_trans_wilsonlog(float g, float rho, float rhos, float Uw, float d);
float fric_rough_trans_wilsonswart(float g, float rho, float rhos, float Uw, float T);

// ---- Stress components, streaming, skin friction -------------------------------------------------------------

void bed_current_wave_stress(float tau, float u, float v, float us, float vs, float& du, float& dv, float& m,
                             float& taux, float& tauy);
// Streaming stress of the wave boundary layer over a 0.15 mm grain bed (Longuet-Higgins' streaming with a
// Soulsby friction factor): 0.0637 rho fw Uw^3 / c with the wave celerity c = L/T. roughness is not used.
float fric_streaming_stress(float rho, float roughness, float Uw, float T, float L);
void fric_skin(float tau, float H, float lambda, float z1, float z2, float& taus, float& taus2);

// ---- Set-up -----------------------------------------------------------------------------------------------

// The coefficient table of wave-current model mwavcur (3 to 7); models 1 and 2 need none (all zero).
wavcur_table fric_wavcur_table(int mwavcur);

}  // namespace zefrin::fric_lib
