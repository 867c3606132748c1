// The LUND_KAMO transport formula's point functions: bed shear stresses from grain, ripple and sheet-flow
// roughness under current and waves, the reference concentration with the sediment mixing coefficient and
// suspended load, the bed load, the undertow and roller terms and the wave-asymmetry bed load. All 4-byte
// reals; transport rates are volumes per unit width and time (m^2/s). Pure functions of their arguments.
#pragma once

namespace zefrin::lund_kamo {

// Friction factors and bed shear stresses (Pa) of one cell; the primed ones (suffix _s) from the skin
// roughness alone.
struct shear {
  float tauc = 0.0f, tauwm = 0.0f, tauwmax = 0.0f, taucwm = 0.0f, taucwmax = 0.0f;
  float tauc_s = 0.0f, taucwm_s = 0.0f, taucwmax_s = 0.0f;
  float fc = 0.0f, fw = 0.0f, fcw = 0.0f;
};

// flag 1 adds the ripple roughness; U current speed, Uw orbital velocity, T period, phi the angle between
// waves and current (radians).
shear shearlund(int flag, float h, float U, float Uw, float T, float phi, float rhosed, float rhow, float d50,
                float grav);

struct susp {
  float cref = 0.0f;    // reference concentration, volumetric
  float eps = 0.0f;     // mixing coefficient, m^2/s
  float qs = 0.0f;      // suspended load
  float lambda = 0.0f;  // eps/ws (1 - exp(-ws h/eps)), only where qs is computed
  float ucs = 0.0f, uws = 0.0f;  // current and wave shear velocities
};

// d and ws the class diameter and fall velocity, dstar its dimensionless size, Db the breaking
// dissipation (W/m^2).
susp susplund(float h, float U, float Uw, float rhosed, float rhow, float d, float ws, float dstar, const shear& t,
              float Db, float taucr, float grav);

float bedlund(float rhosed, float rhow, float tauc_s, float taucwm_s, float taucwmax_s, float taucr, float grav);

struct cross {
  float ur = 0.0f, ul = 0.0f, qus = 0.0f, qr = 0.0f, qub = 0.0f;
};

// Undertow velocity and the undertow suspended, roller (onshore) suspended and undertow bed loads; H the
// significant height, Qb the breaking fraction.
cross crossmean(float h, float H, float T, float L, float Qb, float rhosed, float rhow, float d, float ws, float fc,
                float taucr, float taucwm_s, float taucwmax_s, float cref, float eps);
// The same from a height used as given and a roller quantity R in place of the breaking fraction.
cross crossmean_rol(float h, float H, float T, float L, float R, float rhosed, float rhow, float d, float ws,
                    float fc, float taucr, float taucwm_s, float taucwmax_s, float cref, float eps);

// Wave-asymmetry bed load from the root-mean-square height and the representative orbital velocity.
float asymmetry(float h, float Hrms, float T, float Uwrep, float rhosed, float rhow, float fw, float taucr,
                float taucwm_s, float taucwmax_s, float grav);

// Fraction of breaking waves of a Rayleigh height distribution truncated at the depth-limited height.
float brkwavratio(float h, float Hrms, float L, float gamma);
// Fraction of breaking waves from the height-to-depth ratio alone (a polynomial fit).
float brwratio(float h, float H, float gamma);

}  // namespace zefrin::lund_kamo
