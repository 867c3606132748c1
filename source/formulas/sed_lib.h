// Point formulas of sediment transport: grain size, fall velocity, porosity, incipient motion, bed-slope
// corrections, transport rates, hiding and exposure, adaptation and bed-load velocity. Pure functions of
// their arguments in SI units (diameters in m unless named otherwise) on 4-byte reals; transport rates are
// volumes per unit width (m^2/s), the grain density not yet applied. Safe inside parallel loops.
//
// Symbols: g gravity, nu kinematic viscosity, s specific gravity of the grains, d diameter, dstar the
// dimensionless diameter, h depth, U depth-mean current speed, T wave period, xi the hiding and exposure
// factor of the class (multiplies its critical condition).
#pragma once

#include <cmath>

#include "utilities/arrays.h"

namespace zefrin::sed_lib {

// ---- Grain size -----------------------------------------------------------------------------------------
// d*((s - 1) g / nu^2)^(1/3).
float diam2dstar(float g, float nu, float s, float d);
// dout(k) = sqrt(dlim(k) dlim(k + 1)), k = 1..n: the class diameters of the limits dlim(1..n+1).
void diamlim2diam(int n, const array1<float>& dlim, array1<float>& dout);
// Limits dlim(1..n+1) making each class diameter d(1..n) the geometric mean of its two limits. A single
// class has both limits at its diameter.
void diam2diamlim(int n, const array1<float>& d, array1<float>& dlim);
// The diameter at which the cumulative fraction of the classes (fractions f(1..n), limits dlim and their
// logarithms ldlim) reaches p, interpolated in the logarithm of the limits; dlim(n + 1) at or beyond the
// total and dlim(1) at or below 0. Empty classes are passed over.
float sed_dper(int n, const array1<float>& dlim, const array1<float>& ldlim, const array1<float>& f, float p);

// ---- Fall velocity (m/s) -----------------------------------------------------------------------------
// Soulsby (1997), with c the volume concentration.
float fallvel_soulsby(float nu, float d, float dstar, float c);
// Wu and Wang (2006), with sf the Corey shape factor.
float fallvel_wu_wang(float nu, float sf, float d, float dstar);
// van Rijn (1984): Stokes up to 0.1 mm, Zanke's formula to 1 mm, then the drag of large grains.
float fallvel_vanrijn(float g, float nu, float s, float d);
// Zhang (1961).
float fallvel_zhang(float g, float nu, float s, float d);
// Rubey (1933).
float fallvel_ruby(float g, float nu, float s, float d);

// ---- Porosity, bed slope, effective shear -----------------------------------------------------------
// Wu and Wang (2006), d in mm.
float sed_poro_wu_wang(float d);
// Dey (2003): the factor on the critical shear of a bed sloping sl along the flow (positive uphill) and st
// across it, tanphi the tangent of the angle of repose. Slopes beyond the angle of repose give 0.
float critslpcor_dey(float sl, float st, float tanphi);
// Wu (2004): the bed shear raised by the down-slope gravity of a bed at angle alpha along the flow (phi
// the angle of repose, both in radians).
float effshear_wu(float alpha, float phi, float tau, float tauc);

// ---- Incipient motion -----------------------------------------------------------------------------------
// Critical Shields parameter of Soulsby and Whitehouse (1997), Proc. Pacific Coasts and Ports '97
// (also Soulsby 1997, Dynamics of Marine Sands, eq. 77): 0.3 / (1 + 1.2 D*) + 0.055 (1 - exp(-0.02 D*)).
// Real is the precision of the caller's step (float here and in the friction model, double in the explicit
// solver's own sediment formulas); the constants are those of the formula in either.
template <class Real>
Real shields_soulsby(Real dstar) {
  return Real(0.3) / (Real(1.0) + Real(1.2) * dstar) + Real(0.055) * (Real(1.0) - std::exp(Real(-0.02) * dstar));
}
// Wu and Wang (1999) critical Shields parameter.
float shields_wuwang(float dstar);
// Soulsby (1997) critical depth-mean velocity.
float critvel_soulsby(float g, float h, float s, float d, float dstar);
// van Rijn (1984) critical depth-mean velocity.
float critvel_vanrijn(float h, float d50, float d90);
// Komar and Miller (1975) critical orbital velocity under waves of period T.
float critvel_komar_miller(float g, float T, float s, float d);

// ---- Transport ------------------------------------------------------------------------------------------
struct sed_rates {
  float qb = 0.0f;  // bed load, m^2/s
  float qs = 0.0f;  // suspended load, m^2/s
};
// Soulsby and van Rijn (Soulsby 1997) by a current.
sed_rates sedtrans_cur_soulsby(float g, float h, float U, float s, float d50, float d90, float dstar, float xi);
// Soulsby and van Rijn under waves and a current: cd the drag coefficient, urms the rms orbital velocity.
sed_rates sedtrans_wavcur_soulsby(float g, float h, float U, float cd, float urms, float s, float d50, float d90,
                                  float dstar, float xi);
// van Rijn (1984) by a current.
sed_rates sedtrans_cur_vanrijn(float g, float h, float U, float s, float d50, float d90, float dstar, float xi);
// The parts of it that depend on the grain alone, formed once for a loop over cells: the same bits as the
// call with the diameters.
struct vanrijn_grain {
  float d90 = 0.0f;
  float d50 = 0.0f;
  float crit = 0.0f;      // coefficient of the critical velocity: 0.19 d50^0.1, or 8.5 d50^0.6 from 0.5 mm
  float mob = 0.0f;       // sqrt((s - 1) g d50)
  float dstarpow = 0.0f;  // dstar^-0.6
};
vanrijn_grain vanrijn_grain_of(float g, float s, float d50, float d90, float dstar);
sed_rates sedtrans_cur_vanrijn(const vanrijn_grain& k, float h, float U, float xi);
// van Rijn (2007) under waves (orbital velocity uw, period T) and a current.
sed_rates sedtrans_wavcur_vanrijn(float g, float h, float U, float uw, float T, float s, float d50, float d90,
                                  float dstar, float xi);
// Maximum bed shear (Pa) of waves and a current of mean stress tauc at angle phi (radians), with Nielsen's
// (1992) wave friction factor of grains of size d50.
float shearwatanabecw(float rho, float d50, float tauc, float phi, float uw, float T);
// Watanabe (1987) total load: awatrhog (the coefficient A over water density and gravity) times the excess of
// taumax over the critical stress, times U.
float sedtrans_wavcur_watanabe(float awatrhog, float U, float taumax, float taucr, float xi);
// Ackers and White (1973) total load with the 1990 coefficients; a2, a9 and a10 scale the result, the
// load parameter and the mobility.
float sedtrans_ackers_white(float g, float a2, float h, float U, float ustar, float s, float dstar, float d, float a9,
                            float a10);

// ---- Hiding and exposure: the factor on the critical condition of class dk in a bed of mean dm ----------
// Egiazaroff (1965).
float hidexp_egiazaroff(float dk, float dm);
// Ashida and Michiue (1972).
float hidexp_ashida_michiue(float dk, float dm);
// Hayashi et al. (1980).
float hidexp_hayashi(float dk, float dm);
// Parker et al. (1982): (d50/dk)^m.
float hidexp_parker(float dk, float d50, float m);
// Wu et al. (2000): hiding and exposure probabilities of class k among classes d(1..n) with fractions p.
float hidexp_wu(int n, const array1<float>& d, int k, const array1<float>& p, float m);
// Day (1980).
float hidexp_day(float d16, float d50, float d84, float dk);
// Proffitt and Sutherland (1983), theta the mobility of the mixture of diameter da.
float hidexp_proffitt_sutherland(float theta, float da, float dk);

// ---- Adaptation -----------------------------------------------------------------------------------------
// Lin (1984) suspended-load adaptation coefficient, 0.1 to 30.
float adaptsusp_lin(float ws, float ustar);
// Armanini and Di Silvio (1988) suspended-load adaptation coefficient, 0.1 to 30; ks the roughness height.
float adaptsusp_armanini_disilvio(float sqrtg, float h, float ks, float ws, float ustar);
// Gallappatti (1983) adaptation time of the suspended load, at least 0.2 s. As the current U or the shear
// velocity ustar goes to 0 with the other held, the exponent grows without bound, and so does the time:
// a cell at rest (U or ustar 0) gets that limit, +infinity, as does a slow cell whose time passes the
// largest float.
float adaptsusp_gallappatti(float h, float U, float ws, float ustar);
// The suspended-load adaptation length U times the Gallappatti time, at most the largest float: at rest it
// is that unbounded length (the limit of U times the time as U goes to 0), so the adaptation coefficient
// U h / (L ws) of the cell is 0 and no product with it makes a not-a-number.
float adaptlen_gallappatti(float h, float U, float ws, float ustar);

// ---- Bed-load velocity (m/s); theta and thetacr any consistent pair of stresses or Shields numbers -------
// van Rijn (1984) as used by Wu (2007).
float bedvel_vanrijn_wu(float g, float theta, float thetacr, float s, float d);
// van Rijn (1984).
float bedvel_vanrijn(float g, float theta, float thetacr, float s, float d);
// Greimann et al. (2008).
float bedvel_greimann(float g, float theta, float thetacr, float s, float d);
// Fredsoe and Deigaard (1992): 10 sqrt(b/a) (1 - 0.7 sqrt(b/e)) when e exceeds c, else 0.
float bedvel_fredsoe(float a, float b, float c, float e);

}  // namespace zefrin::sed_lib
