/*
 * Turns currents, waves and bed-form data into bed stress, drag and roughness with formulas that
 * keep no state of their own: results come back as return values or through reference arguments.
 * The combined wave-current models share one frame, which forms the current stress and multiplies
 * it by a factor that each model supplies. The fitted models draw that factor from a coefficient
 * table that the caller gets from fric_wavcur_table and passes back in, so table and function must
 * belong together. Ripple functions that take dt read the old eta and lambda before updating them,
 * so the caller must carry both from call to call.
 */
#include "formulas/fric_lib.h"

#include <algorithm>
#include <cmath>

#include "utilities/math_const.h"

namespace zefrin::fric_lib {

namespace {

constexpr float kappa = 0.4f;

// Coefficient columns of the wave-current models 3..7 (Soulsby et al., 1993, and the models they fitted):
// ln fw (4), ln CD (4), a, m, n (4 each), b, p, q (4 each), then I and J.

constexpr wavcur_table data13 = {
    {0.0f,  0.0f,  0.0f,  0.0f,  0.0f,  0.0f,  0.0f,  0.0f,  0.0f,  0.0f,  0.0f,
     0.0f,  0.0f,  0.0f,  0.0f,  0.0f,  0.0f,  0.0f,  0.0f,  0.0f,  0.47f, 0.69f,
     -0.09f, -0.08f, -0.53f, 0.47f, 0.07f, -0.02f, 2.34f, -2.41f, 0.45f, -0.61f},
    0.0f,
    8.8f};
// The one table with non-zero ln CD entries (5 to 8). In the others they are 0, so a drag lookup
// there would return exp(0) = 1.
constexpr wavcur_table ht91 = {
    {-2.5902672f, -3.6045382f, -4.41455f, -5.083206f, -4.397343f, -5.3349814f, -6.0448656f, -6.5641656f,
     -0.07f,      1.87f,       -0.34f,    -0.12f,     0.72f,      -0.33f,      0.08f,       0.34f,
     0.78f,       -0.23f,      0.12f,     -0.12f,     0.27f,      0.51f,       -0.1f,       -0.24f,
     -0.75f,      0.13f,       0.12f,     0.02f,      0.89f,      0.4f,        0.5f,        -0.28f},
    0.82f,
    2.7f};
constexpr wavcur_table f84 = {
    {-2.8268337f, -3.8121777f, -4.5853677f, -5.1849885f, 0.0f,  0.0f,  0.0f,  0.0f,
     -0.06f,      1.7f,        -0.29f,      0.29f,       0.67f, -0.29f, 0.09f, 0.42f,
     0.75f,       -0.27f,      0.11f,       -0.02f,      0.29f, 0.55f, -0.1f, -0.14f,
     -0.77f,      0.1f,        0.27f,       0.14f,       0.91f, 0.25f, 0.5f,  0.45f},
    0.8f,
    3.0f};
constexpr wavcur_table dsk88 = {
    {-2.6578324f, -3.8680062f, -4.4228487f, -5.0191717f, 0.0f,  0.0f,  0.0f,  0.0f,
     0.05f,       1.62f,       -0.38f,      0.25f,       1.05f, -0.72f, -0.08f, 0.59f,
     0.66f,       -0.25f,      0.19f,       -0.03f,      0.22f, 0.73f, -0.05f, -0.35f,
     -0.86f,      0.26f,       0.34f,       -0.07f,      -0.89f, 2.33f, 2.6f,  -2.5f},
    0.82f,
    2.7f};
constexpr wavcur_table gm79 = {
    {-2.2471504f, -3.4545982f, -4.3050656f, -4.976234f, 0.0f,  0.0f,  0.0f,  0.0f,
     0.11f,       1.95f,       -0.49f,      -0.28f,     0.65f, -0.22f, 0.15f, 0.06f,
     0.71f,       -0.19f,      0.17f,       -0.15f,     0.73f, 0.4f,  -0.23f, -0.24f,
     -0.68f,      0.13f,       0.24f,       -0.07f,     1.04f, -0.56f, 0.34f, -0.27f},
    0.67f,
    0.5f};

// Entry k (1-based) of the table.
float fit(const wavcur_table& t, int k) { return t.wcfit[static_cast<std::size_t>(k - 1)]; }

// Linear interpolation of ln of a quantity tabled at log10 = 2..5 (entries first..first+3), on the segment
// that holds x, extrapolated from the end segments outside 2..5.
float table_lookup(const wavcur_table& t, int first, float x) {
  int n = static_cast<int>(x);  // truncation toward zero
  n = std::clamp(n, 2, 4);
  // Weight of the lower node. For x = 3.4, n is 3 and w is 0.6, so entries first+1 and first+2
  // count 0.6 and 0.4. For x = 5.5, n stays 4 and w is -0.5, which continues the last segment.
  const float w = static_cast<float>(n + 1) - x;
  return std::exp(w * fit(t, first + n - 2) + (1.0f - w) * fit(t, first + n - 1));
}

// beta1 + beta2 xi + (beta3 + beta4 xi) lambda of the four coefficients from entry first.
float fit_coef(const wavcur_table& t, int first, float xi, float lambda) {
  return fit(t, first) + fit(t, first + 1) * xi + (fit(t, first + 2) + fit(t, first + 3) * xi) * lambda;
}

// Mean-stress enhancement factor 1 + b x^p (1 - x)^q; 1 when tauc < 1e-15.
float mean_fit_factor(const wavcur_table& t, float tauc, float tauw, float cd, float fw, float xi) {
  // Without a current there is nothing to enhance, and leaving here also avoids 0/0 when both
  // stresses vanish.
  if (tauc < 1.0e-15f) return 1.0f;
  const float x = tauc / (tauc + tauw);
  const float lambda = std::log10(fw / cd);
  const float b = fit_coef(t, 21, xi, lambda);
  const float p = fit_coef(t, 25, xi, lambda);
  const float q = fit_coef(t, 29, xi, lambda);
  // Worked case for data13 with waves across the current (xi = 0) and fw = cd (lambda = 0): b =
  // 0.47, p = -0.53, q = 2.34. Equal stresses give x = 0.5 and a factor of about 1.13.
  return 1.0f + b * std::pow(x, p) * std::pow(1.0f - x, q);
}

// The floor of 0.3 on the relative roughness limits the factor to about 0.443, and keeps it finite
// when A is 0.
float soulsby_fw(float A, float z0) { return 0.237f * std::pow(std::max(A / (30.0f * z0), 0.3f), -0.52f); }

// The shared frame of the models 2 to 7: no waves below Uw = 0.001 m/s; otherwise the current stress on the
// relative velocity times the model's factor F(tauc, tauw).
template <class Factor>
void wavcur_frame(float rho, float cd, float u, float v, float us, float vs, float Uw, float& speed, float& uelwc,
                  float& taubm, Factor factor) {
  // Returning before the factor is evaluated also keeps the tabled models from taking log10 of a
  // zero orbital amplitude. This branch uses the full velocity; us and vs do not enter.
  if (Uw <= 0.001f) {
    const float u2 = u * u + v * v;
    speed = std::sqrt(u2);
    uelwc = speed;
    taubm = rho * cd * u2;
    return;
  }
  const float du = u - us;
  const float dv = v - vs;
  const float ur = std::sqrt(du * du + dv * dv);
  speed = ur;
  const float tauc = rho * cd * ur * ur;
  const float f = factor(tauc);
  taubm = tauc * f;
  // Scaling uelwc by the same factor keeps taubm = rho * cd * speed * uelwc true in both branches,
  // the relation fric_wavcurmean_quad also follows.
  uelwc = ur * f;
}

// Models 3 and 5 to 7 (fw from fw_of(A)), and 4 with its tabled drag coefficient.
template <class Fw>
void wavcur_fit(const wavcur_table& t, float rho, float cd, float u, float v, float us, float vs, float Uw, float T,
                float phiw, float& speed, float& uelwc, float& taubm, Fw fw_of) {
  wavcur_frame(rho, cd, u, v, us, vs, Uw, speed, uelwc, taubm, [&](float tauc) {
    const float A = Uw * T / twopi_f;
    const float fw = fw_of(A);
    const float tauw = 0.5f * rho * fw * Uw * Uw;
    // The angle is between the wave direction phiw, in radians, and the direction of (u, v). The
    // absolute cosine makes following and opposing waves equal: xi is 1 when they are aligned and
    // near 0 when they cross.
    const float xi = std::pow(std::fabs(std::cos(phiw - std::atan2(v, u))), t.wcexpj);
    return mean_fit_factor(t, tauc, tauw, cd, fw, xi);
  });
}

// For the models whose wave friction factor is tabled: it is looked up by log10(A / z0) and held
// to at most 0.3, because extrapolation below a ratio of 100 keeps raising it.
void wavcur_table_model(const wavcur_table& t, float rho, float cd, float z0, float u, float v, float us, float vs,
                        float Uw, float T, float phiw, float& speed, float& uelwc, float& taubm) {
  wavcur_fit(t, rho, cd, u, v, us, vs, Uw, T, phiw, speed, uelwc, taubm,
             [&](float A) { return std::min(table_lookup(t, 1, std::log10(A / z0)), 0.3f); });
}

}  // namespace

// ---- Wall friction ----------------------------------------------------------------------------------------

float wall_coef(float dist, float z0) {
  const float z = std::min(std::max(z0, 1.0e-6f), dist);
  // The floor ln 2 takes over once z0 exceeds half of dist, so the coefficient never passes (0.4 /
  // 0.693)^2, about 0.333. For dist = 1 and z0 = 0.001, ln 1000 = 6.91 gives about 0.00335.
  const float lg = std::max(std::log(dist / z), std::log(2.0f));
  const float c = kappa / lg;
  return c * c;
}

// Finds gamma, the wall stress per density and per unit of U, by fixed-point iteration, since the
// shear velocity in the wall law itself depends on gamma. After ten passes the last iterate
// stands. With U = 0 the start is 0 and the laminar value nu / y comes out on the second pass,
// provided it is not above 1.
void wall_gamma(float nu, float y, float z0, float U, float& gamma) {
  const float gamma0 = wall_coef(y, z0) * U;  // the log-law start, finite where z0 reaches the wall
  gamma = gamma0;
  for (int it = 1; it <= 10; ++it) {
    const float ustar = std::sqrt(std::fabs(gamma * U));
    const float yplus = y * ustar / nu;
    float gnew = 0.0f;
    // Above this limit the log law holds; below it the viscous sublayer gives a stress of nu * U /
    // y, hence gamma = nu / y.
    if (yplus > 11.63f) {
      const float ksplus = 30.0f * z0 * ustar / nu;
      float dB = 0.0f;
      // dB shifts the log law down for roughness: none below ksplus 2.25, the full shift from 90.
      // The sine blends the two without a jump, its argument running from 0 at ln 2.25 = 0.811 to
      // pi/2 at ln 90 = 4.5.
      if (ksplus >= 90.0f)
        dB = 2.5f * std::log(ksplus) - 3.3f;
      else if (ksplus >= 2.25f)
        dB = (2.5f * std::log(ksplus) - 3.3f) * std::sin(0.4258f * (std::log(ksplus) - 0.811f));
      gnew = kappa * ustar / std::log(std::exp(kappa * (5.2f - dB)) * std::max(yplus, 0.001f));
    } else {
      gnew = nu / y;
    }
    // An iterate outside 0 to 1 counts as failure, and the log-law start is returned instead of a
    // partly converged value.
    if (gnew < 0.0f || gnew > 1.0f) {
      gamma = gamma0;
      return;
    }
    // The relative change is tested before the update, so the value returned is the previous
    // iterate, within 0.1 percent of the new one.
    if (std::fabs(gnew - gamma) / gamma < 0.001f) return;
    gamma = gnew;
  }
}

// ---- Mean bed stress ------------------------------------------------------------------------------------------

void fric_curmean_quad(float rho, float cd, float u, float v, float& speed, float& uelwc, float& taubm,
                       float& ustar) {
  speed = std::sqrt(u * u + v * v);
  uelwc = speed;
  taubm = rho * cd * speed * speed;
  // The small addend keeps ustar above zero in still water, at about 3e-8.
  ustar = std::sqrt(taubm / rho + 1.0e-15f);
}

void fric_wavcurmean_quad(float rho, float cd, float u, float v, float us, float vs, float Uw, float wavfric,
                          float& speed, float& uelwc, float& taubm, float& ustar) {
  const float du = u - us;
  const float dv = v - vs;
  const float ur2 = du * du + dv * dv;
  speed = std::sqrt(ur2);
  // Waves enter only this enhanced speed, while the stress keeps speed as its other factor. With
  // no relative current the mean stress is therefore zero however strong the waves are.
  uelwc = std::sqrt(ur2 + wavfric * Uw * Uw);
  taubm = rho * cd * speed * uelwc;
  ustar = std::sqrt(taubm / rho + 1.0e-15f);
}

void fric_wavcurmean_data2(float rho, float cd, float z0, float u, float v, float us, float vs, float Uw, float T,
                           float& speed, float& uelwc, float& taubm) {
  wavcur_frame(rho, cd, u, v, us, vs, Uw, speed, uelwc, taubm, [&](float tauc) {
    const float fw = soulsby_fw(Uw * T / twopi_f, z0);
    const float tauw = 0.5f * rho * fw * Uw * Uw;
    // The factor runs from 1 when the current dominates to 2.2 when the waves do. Equal stresses
    // give 1 + 1.2 * 0.5^3.2, about 1.13.
    return 1.0f + 1.2f * std::pow(tauw / (tauc + tauw), 3.2f);
  });
}

void fric_wavcurmean_data13(const wavcur_table& t, float rho, float cd, float z0, float u, float v, float us, float vs,
                            float Uw, float T, float phiw, float& speed, float& uelwc, float& taubm) {
  // The wave friction factor comes from the formula because this model's table holds zeros in
  // those entries.
  wavcur_fit(t, rho, cd, u, v, us, vs, Uw, T, phiw, speed, uelwc, taubm, [&](float A) { return soulsby_fw(A, z0); });
}

void fric_wavcurmean_ht91(const wavcur_table& t, float rho, float h, float z0, float u, float v, float us, float vs,
                          float Uw, float T, float phiw, float& speed, float& uelwc, float& taubm) {
  // Drag is taken from the table by depth and z0, which is why this model receives h where its
  // siblings receive cd.
  const float cd = fric_curdragcoef_intp(t, h, z0);
  wavcur_table_model(t, rho, cd, z0, u, v, us, vs, Uw, T, phiw, speed, uelwc, taubm);
}

// This and the next two models run the same code and differ only in the table passed as t, which
// is not checked against the function's name.
void fric_wavcurmean_f84(const wavcur_table& t, float rho, float cd, float z0, float u, float v, float us, float vs,
                         float Uw, float T, float phiw, float& speed, float& uelwc, float& taubm) {
  wavcur_table_model(t, rho, cd, z0, u, v, us, vs, Uw, T, phiw, speed, uelwc, taubm);
}

void fric_wavcurmean_dsk88(const wavcur_table& t, float rho, float cd, float z0, float u, float v, float us, float vs,
                           float Uw, float T, float phiw, float& speed, float& uelwc, float& taubm) {
  wavcur_table_model(t, rho, cd, z0, u, v, us, vs, Uw, T, phiw, speed, uelwc, taubm);
}

void fric_wavcurmean_gm79(const wavcur_table& t, float rho, float cd, float z0, float u, float v, float us, float vs,
                          float Uw, float T, float phiw, float& speed, float& uelwc, float& taubm) {
  wavcur_table_model(t, rho, cd, z0, u, v, us, vs, Uw, T, phiw, speed, uelwc, taubm);
}

// ---- Maximum stress and stress factors ------------------------------------------------------------------------

float fric_wavcurmax_soulsby(float taum, float tauw, float phi) {
  // Length of the vector sum of the mean stress and the wave stress at angle phi. Stresses of 3
  // and 4 give 7 when aligned and 5 at right angles.
  const float a = taum + tauw * std::cos(phi);
  const float b = tauw * std::sin(phi);
  return std::sqrt(a * a + b * b);
}

float fric_wavcurmean_fac(const wavcur_table& t, float tauc, float tauw, float cd, float fw, float phi) {
  const float xi = std::pow(std::fabs(std::cos(phi)), t.wcexpj);
  return mean_fit_factor(t, tauc, tauw, cd, fw, xi);
}

float fric_wavcurmax(const wavcur_table& t, float tauc, float tauw, float cd, float fw, float phi) {
  // At least one of the two stresses must be positive, since x divides by their sum.
  const float x = tauc / (tauc + tauw);
  // The maximum uses exponent wcexpi, while the mean factor uses wcexpj; the two are not
  // interchangeable.
  const float xi = std::pow(std::fabs(std::cos(phi)), t.wcexpi);
  const float lambda = std::log10(fw / cd);
  const float a = fit_coef(t, 9, xi, lambda);
  const float m = fit_coef(t, 13, xi, lambda);
  const float n = fit_coef(t, 17, xi, lambda);
  // The factor multiplies the plain sum of the stresses. For data13 the a entries are zero, so the
  // result is just tauc + tauw.
  return (1.0f + a * std::pow(x, m) * std::pow(1.0f - x, n)) * (tauc + tauw);
}

// ---- Table lookups --------------------------------------------------------------------------------------------

float fric_wavfricfac_intp(const wavcur_table& t, float z0, float Uw, float T) {
  return std::min(table_lookup(t, 1, std::log10(Uw * T / twopi_f / z0)), 0.3f);
}

float fric_curdragcoef_intp(const wavcur_table& t, float h, float z0) {
  // The depth floor keeps the logarithm finite in a cell without water; z0 must be positive.
  return table_lookup(t, 5, std::log10(std::max(h, 1.0e-5f) / z0));
}

// ---- Wave friction factors ------------------------------------------------------------------------------------

float fric_wavefac_soulsby(float r) { return 0.237f * std::pow(std::max(r, 0.3f), -0.52f); }
// r must be above zero, as there is no floor here like the 0.3 in fric_wavefac_soulsby. For r = 1
// the result is about 0.29.
float fric_wav_fac_huynhthanh_temperville(float r) { return 0.00278f * std::exp(4.65f * std::pow(r, -0.22f)); }
float fric_relroughwave(float z0, float Uw, float T) { return Uw * T / twopi_f / (30.0f * z0); }
float fric_wavereynolds(float nu, float Uw, float T) { return Uw * T / twopi_f * Uw / std::max(nu, 1.0e-20f); }

// ---- Conversions ----------------------------------------------------------------------------------------------

float fric_conv_drag2man(float g, float cd, float h, float hcap) {
  // Reverses fric_conv_man2drag for the same hcap, as long as that function's depth floor does not
  // act. For cd = 0.0025, h = 1 and g = 9.81, n is about 0.016.
  return std::sqrt(cd * std::pow(std::min(hcap, h), 0.3333f) / g);
}

float fric_conv_man2drag(float g, float n, float h, float hcap) {
  // The floor of 0.1 n on the depth keeps the drag finite as the water vanishes; for n = 0.025 it
  // acts below 0.0025.
  return g * n * n / std::pow(std::max(std::min(hcap, h), 0.1f * n), 0.3333f);
}

float fric_conv_drag2length(float cd, float h) {
  // Inverts the depth-averaged log law. For h = 1 and cd = 0.0025, 0.4 / 0.05 + 1 = 9 and z0 =
  // exp(-9), about 0.000123; fric_conv_length2drag leads back to 0.0025.
  return std::max(h / std::exp(kappa / std::sqrt(cd) + 1.0f), 1.0e-6f);
}

float fric_conv_length2drag(float z0, float h) {
  const float z = std::max(std::min(z0, 0.5f * h), 1.0e-5f);
  // The floor of 1 on the log term limits the drag coefficient to 0.16 in water that is shallow
  // against the roughness.
  const float c = kappa / std::max(std::log(h / z) - 1.0f, 1.0f);
  return c * c;
}

float fric_conv_length2man(float z0, float h) {
  const float z = std::max(std::min(z0, 0.5f * h), 1.0e-5f);
  // Divides h^(1/6) by the Chezy coefficient 18 log10(12 h / ks) with ks = 30 z. For h = 1 and z0
  // = 0.001 that coefficient is about 46.8 and n about 0.021.
  return std::pow(h, 0.1666667f) / (18.0f * std::log10(12.0f * h / (30.0f * z)));
}

float fric_conv_nlength2pow(float x) { return -2.0f * std::log10(x); }

// ---- Bed forms --------------------------------------------------------------------------------------------------

void fric_dune_vanrijn(float h, float d, float Ts, float& height, float& length) {
  length = 7.3f * h;
  // Dunes exist only for Ts between 0 and 25; outside that range the product turns negative and
  // the outer maximum sets the height to zero.
  height = std::max(0.11f * h * std::pow(d / h, 0.3f) * (1.0f - std::exp(-0.5f * Ts)) * (25.0f - Ts), 0.0f);
}

namespace {

// Equilibrium wave ripples (Soulsby and Whitehouse, 2005).
void wave_ripple_equilibrium(float A, float d, float& etae, float& lambdae) {
  const float delta = A / d;
  if (delta < 6000.0f) {
    lambdae = A / (1.0f + 0.00187f * delta * (1.0f - std::exp(-std::pow(2.0e-4f * delta, 1.5f))));
    etae = 0.15f * lambdae * (1.0f - std::exp(-std::pow(5000.0f / delta, 3.5f)));
  } else {
    // The divisor is the value of the formula above at delta = 6000, so the wavelength passes the
    // limit without a jump. The height does not: it drops there from about 0.06 of the wavelength
    // to zero.
    lambdae = A / 9.2063f;
    etae = 0.0f;
  }
}

// Current Shields parameter of a d/12 roughness.
float current_shields(float d, float h, float U, float gp) {
  const float z = std::max(std::min(d / 12.0f, 0.5f * h), 1.0e-5f);
  const float c = kappa / (std::log(h / z) - 1.0f);
  return c * c * U * U / gp;
}

// Equilibrium current ripples.
void current_ripple_equilibrium(float d, float dstar, float thetac, float& etae, float& lambdae) {
  lambdae = (1881.0f * std::pow(dstar, -1.5f) + 500.0f) * d;
  etae = 202.0f * d * std::pow(dstar, -0.554f);
  float th1 = 0.916f;
  float th2 = 1.25f;
  // Both limits nearly meet their constants at dstar = 1.58. For dstar = 10 they are about 0.083
  // and 0.113, so a thetac of 0.098 halves the ripple height while the wavelength stays.
  if (dstar > 1.58f) {
    th1 = 1.66f * std::pow(dstar, -1.3f);
    th2 = 2.26f * std::pow(dstar, -1.3f);
  }
  if (thetac > th2)
    etae = 0.0f;
  else if (thetac > th1)
    etae *= (th2 - thetac) / (th2 - th1);
}

// Relaxation weight 1 - exp(-N dt / Ts); a vanishing time scale means immediate adjustment.
float relax(float N, float dt, float Ts) { return Ts > 0.0f ? 1.0f - std::exp(-N * dt / Ts) : 1.0f; }

}  // namespace

void fric_ripple_soulsbywhitehouse(float g, float s, float d, float dstar, float thetacr, float h, float U,
                                   float Uw, float T, float phiw, float tb, float& eta, float& lambda, float& phir,
                                   float dt) {
  const float A = Uw * T / twopi_f;
  const float gp = (s - 1.0f) * g * d;
  const float fws = fric_wavefac_swart(A / (30.0f * d / 12.0f));
  const float thetaw = fws * 0.5f * Uw * Uw / gp;
  const float thetac = current_shields(d, h, U, gp);
  // With neither waves nor current able to move the grains, the existing ripples are left exactly
  // as they were.
  if (thetacr >= std::max(thetaw, thetac)) return;
  const bool waves = thetaw > thetac;
  float etae = 0.0f;
  float lambdae = 0.0f;
  if (waves)
    wave_ripple_equilibrium(A, d, etae, lambdae);
  else
    current_ripple_equilibrium(d, dstar, thetac, etae, lambdae);
  // A non-positive dt asks for the equilibrium at once, and leaving here keeps the divisions by dt
  // below from being reached.
  if (dt <= 0.0f) {
    eta = etae;
    lambda = lambdae;
    phir = phiw;
    return;
  }
  float Ts = 0.0f;
  float Neta = 0.0f;
  float Nlambda = 0.0f;
  if (waves) {
    Ts = T;
    const float psi = std::pow(Uw * Uw / gp, 1.07f);
    Neta = Nlambda = 2.996f * psi / (21700.0f + psi);
  } else {
    // Uses the ripples present before the update. On a flat bed it is 0, and relax then jumps
    // straight to equilibrium.
    Ts = eta * lambda / std::sqrt(gp * d * d);
    // The base is positive here: the early return was not taken, and thetac is at least thetaw in
    // this branch.
    const float w = std::pow(thetac - thetacr, 1.5f);
    Nlambda = 12.0f * w / (2.5f + w);
    Neta = 20.0f * w / (2.5f + w);
  }
  // The floor makes Neta * dt / Ts at least 1.6, so each call closes at least 1 - exp(-1.6), about
  // 80 percent, of the gap to the target.
  Neta = std::max(Neta, 1.6f * Ts / dt);
  Nlambda = std::max(Nlambda, 1.6f * Ts / dt);
  if (tb > 0.0f && Ts > 0.0f) {
    const float r = Neta / Ts;
    // Adds a decay rate to the growth rate r, and the next line is the exact solution over dt. The
    // height then tends to r / R of the equilibrium: if both rates are equal, to half of etae.
    const float R = r + 1.0f / (5193.7f * tb);
    eta = eta + ((r / R) * etae - eta) * (1.0f - std::exp(-R * dt));
  } else {
    eta = eta + (etae - eta) * relax(Neta, dt, Ts);
  }
  const float wl = relax(Nlambda, dt, Ts);
  lambda = lambda + (lambdae - lambda) * wl;
  phir = phir + (0.0f - phir) * wl;
}

void fric_ripple_wave_soulsbywhitehouse(float g, float s, float d, float, float, float Uw, float T, float& eta,
                                        float& lambda, float dt) {
  const float A = Uw * T / twopi_f;
  const float gp = (s - 1.0f) * g * d;
  float etae = 0.0f;
  float lambdae = 0.0f;
  // There is no threshold test in this function, so ripples keep adjusting under weak waves; Uw =
  // 0 gives a flat equilibrium.
  wave_ripple_equilibrium(A, d, etae, lambdae);
  if (dt <= 0.0f) {
    eta = etae;
    lambda = lambdae;
    return;
  }
  const float Ts = T;
  const float psi = std::pow(Uw * Uw / gp, 1.07f);
  const float N = std::max(2.996f * psi / (21700.0f + psi), 1.6f * Ts / dt);
  eta = eta + (etae - eta) * relax(N, dt, Ts);
  lambda = lambda + (lambdae - lambda) * relax(N, dt, Ts);
}

void fric_ripple_current_soulsbywhitehouse(float g, float s, float d, float dstar, float thetacr, float h, float U,
                                           float& eta, float& lambda, float dt) {
  const float gp = (s - 1.0f) * g * d;
  const float thetac = current_shields(d, h, U, gp);
  float etae = 0.0f;
  float lambdae = 0.0f;
  current_ripple_equilibrium(d, dstar, thetac, etae, lambdae);
  if (dt <= 0.0f) {
    eta = etae;
    lambda = lambdae;
    return;
  }
  // Must be taken before eta and lambda change below, as it is built from the old ripple.
  const float Ts = eta * lambda / std::sqrt(gp * d * d);
  // Below the threshold of motion the growth rate is 0 and only the floor 1.6 Ts/dt remains.
  const float w = std::pow(std::max(thetac - thetacr, 0.0f), 1.5f);
  const float Neta = std::max(12.0f * w / (2.5f + w), 1.6f * Ts / dt);
  const float Nlambda = std::max(20.0f * w / (2.5f + w), 1.6f * Ts / dt);
  eta = eta + (etae - eta) * relax(Neta, dt, Ts);
  lambda = lambda + (lambdae - lambda) * relax(Nlambda, dt, Ts);
}

// The outputs come as lambda, then eta, the reverse of the other ripple functions. Both are float
// references, so a swapped call still compiles.
void fric_ripple_current_soulsby(float d, float& lambda, float& eta) {
  lambda = 1000.0f * d;
  eta = lambda / 7.0f;
}

void fric_ripple_current_raudkivi(float d, float& eta, float& lambda) {
  lambda = 2.7489f * std::pow(d, 0.35f);
  eta = 0.0129f * lambda * std::pow(d, -0.253f);
}

void fric_megaripple(float h, float U, float Uw, float& eta, float& lambda) {
  // Tested first because 0.5 - Uw is raised to a fractional power, which is undefined for a
  // negative base. Below this limit the height is non-zero only for U between about 0.09 and 0.6.
  if (Uw >= 0.5f) {
    eta = 0.0f;
  } else {
    eta = std::max(0.3f * std::pow(h, 0.6f) * (0.7f - std::exp(-4.0f * U)) * (0.6f - U) * std::pow(0.5f - Uw, 0.1f),
                   0.0f);
  }
  lambda = std::max(std::min(h, 5.0f), 0.3f);
}

// The divisor is at least eta, so the roughness cannot exceed 8.01 eta, and the 1e-4 makes a flat
// bed give 0 instead of 0/0.
float fric_rough_ripple(float eta, float lambda) { return 8.01f * eta * eta / std::max({lambda, eta, 1.0e-4f}); }

float fric_rough_dune(float height, float lambda) {
  return 1.1f * height * (1.0f - std::exp(-25.0f * height / lambda));
}

float fric_rough_grain(float d) { return 3.0f * d; }

float fric_rough_trans_nielson(float d, float theta, float thetacr) {
  return theta > thetacr ? 170.0f * d * std::sqrt(theta - thetacr) : 0.0f;
}

float fric_rough_trans_wiberg(float d, float Ts) {
  return 0.0038f * d * Ts /
         (1.0f + (0.0204f * std::log(100.0f * d * d) + 0.0709f * std::log(100.0f * d)) * Ts);
}

void fric_ripple_wave_vanrijn(float g, float s, float d, float Uw, float T, float& eta, float& lambda) {
  const float A = Uw * T / twopi_f;
  const float psi = Uw * Uw / ((s - 1.0f) * g * d);
  // The branches join closely: at psi = 10 the second gives about 0.223 A and 1.25 A, and both its
  // terms fall to zero at 250, past which the power would get a negative base.
  if (psi < 10.0f) {
    eta = 0.22f * A;
    lambda = 1.25f * A;
  } else if (psi < 250.0f) {
    eta = 2.8e-13f * A * std::pow(250.0f - psi, 5.0f);
    lambda = 1.4e-6f * A * std::pow(250.0f - psi, 2.5f);
  } else {
    eta = 0.0f;
    lambda = 0.0f;
  }
}

float fric_rough_trans_wilsonlog(float g, float rho, float rhos, float Uw, float d) {
  // Grain sizes under 0.001 return zero roughness, as does near-still water, whose logarithm would
  // run off to minus infinity.
  if (Uw <= 0.001f || d < 0.001f) return 0.0f;
  const float x = std::log(Uw * Uw / ((rhos / rho - 1.0f) * g * d));
  float p = 0.0f;
  if (x < -4.0f)
    p = 0.0083f * x * x + 1.269405f * x - 4.167248f;
  else if (x < -1.0f)
    p = 0.022333f * x * x + 1.376399f * x - 3.95803f;
  else
    p = 0.028461f * x * x * x + 0.086438f * x * x + 1.461098f * x - 3.907731f;
  return d * std::exp(p);
}

float fric_rough_trans_wilsonswart(float g, float rho, float rhos, float Uw, float T) {
  if (Uw <= 0.0f || T <= 0.0f) return 0.0f;
  const float A = Uw * T / twopi_f;
  // Here p is the logarithm of roughness over orbital amplitude A, not over grain size as in
  // fric_rough_trans_wilsonlog.
  const float x = std::log(Uw / ((rhos / rho - 1.0f) * g * T));
  float p = 0.0f;
  if (x < -5.0f)
    p = 0.03004f * x * x + 1.62956f * x + 0.58184f;
  else if (x < -3.0f)
    p = 0.1411f * x * x + 2.70983f * x + 3.23319f;
  else
    p = 2.43875f * x * x * x + 19.85308f * x * x + 56.02861f * x + 51.59618f;
  return A * std::exp(p);
}

// ---- Stress components, streaming, skin friction ---------------------------------------------------------------

void bed_current_wave_stress(float tau, float u, float v, float us, float vs, float& du, float& dv, float& m,
                             float& taux, float& tauy) {
  du = u - us;
  dv = v - vs;
  // The floor turns 0/0 into zero components when bed and water move together; above it the
  // components keep the magnitude tau.
  m = std::max(std::sqrt(du * du + dv * dv), 1.0e-8f);
  taux = tau * du / m;
  tauy = tau * dv / m;
}

float fric_streaming_stress(float rho, float, float Uw, float T, float L) {
  const float z0 = 0.15f / 1000.0f / 12.0f;
  // Nearly the law of soulsby_fw without its cap, as 0.237 * (60 pi)^0.52 is about 3.61. The floor
  // on Uw only protects the division; the stress still vanishes with Uw.
  const float fw = 3.6147f * std::pow(z0 / (std::max(Uw, 1.0e-6f) * T), 0.52f);
  const float celerity = std::max(L, 1.0e-6f) / T;
  return 0.0637f * rho * fw * Uw * Uw * Uw / celerity;
}

void fric_skin(float tau, float H, float lambda, float z1, float z2, float& taus, float& taus2) {
  // For H = 0.02, lambda = 0.15 and z1 + z2 = 0.001, G is about 2.0, taus about 0.55 tau and taus2
  // about 1.13 tau.
  const float G = std::log(H / (z1 + z2)) - 1.0f;
  taus = tau / (1.0f + 3.125f * 0.5f * (H / lambda) * G * G);
  taus2 = taus * (8.0f * H / lambda + 1.0f);
}

// ---- Set-up --------------------------------------------------------------------------------------------------------

wavcur_table fric_wavcur_table(int mwavcur) {
  // Returned by value, so the caller owns its copy; numbers outside 3 to 7 get an
  // empty-initialised table and no error.
  switch (mwavcur) {
    case 3: return data13;
    case 4: return ht91;
    case 5: return f84;
    case 6: return dsk88;
    case 7: return gm79;
    default: return {};
  }
}

}  // namespace zefrin::fric_lib
