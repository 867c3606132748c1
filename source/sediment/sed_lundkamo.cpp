// The LUND_KAMO transport formula: its point functions and the capacity routine that runs them over the
// active cells. Everything in 4-byte reals, as the formula's fits were made.
#include "sediment/sed_lundkamo.h"

#include <algorithm>
#include <cmath>

#include "flow/flow_def.h"
#include "flow/flow_waves.h"
#include "formulas/fric_lib.h"
#include "geospatial/geo_def.h"
#include "main/zefrin_def.h"
#include "sediment/sed_def.h"
#include "sediment/sed_morph.h"
#include "steering/wave_flowgrid_def.h"
#include "utilities/math_const.h"
#include "utilities/zefrin_omp.h"

namespace zefrin {

namespace lund_kamo {

namespace {

float sq(float x) { return x * x; }

// Current friction factor from a roughness length; 0 without depth.
float fc_of(float z0, float h) {
  // The negated test also turns away a NaN depth, so the logarithm below is taken with a positive
  // depth.
  if (!(h > 0.0f)) return 0.0f;
  // The cap of 0.3 matters in very shallow water, where the logarithm plus 1 nears zero and the
  // quotient grows without bound. With z0 = 0.001 and h = 1 the logarithm is -6.91 and the factor
  // about 0.0092.
  return std::min(2.0f * sq(0.4f / (std::log(z0 / h) + 1.0f)), 0.3f);
}

// Wave friction factor from a roughness length; 0 without an orbital excursion.
float fw_of(float z0, float Aw) {
  if (!(Aw > 0.0f)) return 0.0f;
  // 30 z0 turns the roughness length back into a roughness height. The ratio is held at 1 or more,
  // so an excursion shorter than the roughness is treated as equal to it.
  const float r = std::max(Aw / (30.0f * z0), 1.0f);
  return fric_lib::fric_wavefac_swart(r, fric_lib::swart_fit::lundkamo);
}

// Magnitude of the sum of two stresses at an angle with cosine chi: 3 and 4 give 5 at chi = 0 and
// 7 at chi = 1.
float combined(float a, float b, float chi) { return std::sqrt(a * a + b * b + 2.0f * a * b * chi); }

float sin2(float x) { return sq(std::sin(x)); }

}  // namespace

shear shearlund(int flag, float h, float U, float Uw, float T, float phi, float rhosed, float rhow, float d50,
                float grav) {
  const float s = rhosed / rhow, g = grav;
  // Orbital excursion. A zero period gives 0 here, which switches off the wave friction and the
  // wave ripples further down.
  const float Aw = Uw > 0.0f ? Uw * T / (2.0f * pi_f) : 0.0f;
  float krw = 0.0f, krc = 0.0f;
  if (flag == 1) {
    // Without an orbital excursion (no period) there are no wave ripples, rather than 0/0.
    if (Uw > 0.0f && Aw > 0.0f) {
      // Wave mobility number. Up to 10 the ripples keep a fixed shape, from there to 250 they
      // flatten, and beyond that krw stays 0. At 10 the second pair of fits gives a height of
      // 0.223 Aw and a length of 1.25 Aw, so the two branches nearly meet.
      const float psi = Uw * Uw / ((s - 1.0f) * g * d50);
      if (psi <= 10.0f) {
        const float eta = 0.22f * Aw;
        krw = 7.5f * eta * (eta / (1.25f * Aw));
      } else if (psi < 250.0f) {
        const float eta = 2.8e-13f * std::pow(250.0f - psi, 5.0f) * Aw;
        krw = 7.5f * eta * (eta / (1.4e-6f * std::pow(250.0f - psi, 2.5f) * Aw));
      }
    }
    if (U > 0.0f) {
      // Current ripples depend on the grain alone, with a length of 1000 d50 and a height of a
      // seventh of it. For d50 = 0.0002 m that is 0.2 m and 0.029 m, and krc is about 0.031 m.
      const float lambda = 1000.0f * d50, eta = lambda / 7.0f;
      krc = 7.5f * eta * (eta / lambda);
    }
  }
  const float kg = 2.0f * d50;
  float ksfw = 0.0f, ksfc = 0.0f;
  // Sheet-flow roughness under waves, as the excursion times the exponential of a piecewise fit in
  // x. The test keeps the logarithm's argument positive and the division by T defined.
  if (Uw > 0.0f && T > 0.0f) {
    const float x = std::log(Uw / ((s - 1.0f) * g * T));
    float p;
    if (x < -5.0f) {
      p = 0.03004f * x * x + 1.62956f * x + 0.58184f;
    } else if (x < -3.0f) {
      p = 0.1411f * x * x + 2.70983f * x + 3.23319f;
    } else {
      p = 51.59618f + 56.02861f * x + 19.85308f * x * x + 2.43875f * x * x * x;
    }
    ksfw = Aw * std::exp(p);
  }
  // The current's counterpart scales with depth. The lower bounds on U and h keep the logarithm
  // and its division away from zero; below them ksfc stays 0.
  if (U > 0.001f && h >= 0.001f) {
    const float x = std::log(U * U / ((s - 1.0f) * g * h));
    float p;
    if (x < -4.0f) {
      p = 0.0083f * x * x + 1.269405f * x - 4.167248f;
    } else if (x < -1.0f) {
      p = 0.022333f * x * x + 1.376399f * x - 3.95803f;
    } else {
      p = -3.907731f + 1.461098f * x + 0.086438f * x * x + 0.028461f * x * x * x;
    }
    ksfc = h * std::exp(p);
  }
  // The skin lengths leave out the ripple part but keep the grain and sheet-flow parts. With a
  // flag other than 1 the ripple parts are 0 and both lengths of a pair agree.
  const float z0c = (krc + kg + ksfc) / 30.0f, z0cs = (kg + ksfc) / 30.0f;
  const float z0w = (krw + kg + ksfw) / 30.0f, z0ws = (kg + ksfw) / 30.0f;

  shear t;
  t.fc = fc_of(z0c, h);
  const float fcs = fc_of(z0cs, h);
  t.fw = fw_of(z0w, Aw);
  const float fws = fw_of(z0ws, Aw);
  // The test for U == 0 avoids 0/0 in still water without waves; the combined factor is then the
  // wave factor.
  const float X = U == 0.0f ? 0.0f : std::fabs(U) / (std::fabs(U) + Uw);
  t.fcw = X * t.fc + (1.0f - X) * t.fw;

  t.tauc = 0.5f * rhow * t.fc * U * U;
  t.tauc_s = 0.5f * rhow * fcs * U * U;
  t.tauwm = 0.25f * rhow * t.fw * Uw * Uw;
  t.tauwmax = 0.5f * rhow * t.fw * Uw * Uw;
  const float tauwm_s = 0.25f * rhow * fws * Uw * Uw;
  const float tauwmax_s = 0.5f * rhow * fws * Uw * Uw;
  // The absolute value makes waves against the current count like waves along it, and keeps chi
  // between 0 and 1.
  const float chi = std::fabs(std::cos(phi));
  t.taucwm = combined(t.tauc, t.tauwm, chi);
  t.taucwmax = combined(t.tauc, t.tauwmax, chi);
  t.taucwm_s = combined(t.tauc_s, tauwm_s, chi);
  t.taucwmax_s = combined(t.tauc_s, tauwmax_s, chi);
  return t;
}

susp susplund(float h, float U, float Uw, float rhosed, float rhow, float d, float ws, float dstar, const shear& t,
              float Db, float taucr, float grav) {
  susp r;
  r.ucs = std::sqrt(0.5f * t.fc * U * U);
  r.uws = std::sqrt(0.5f * t.fw * Uw * Uw);
  const float hp = 0.5f * pi_f;
  float sc = 0.0f, sw = 0.0f;
  // The two branches meet at ws = ucs, both giving 3.9; the wave pair below meets at 1.65. A zero
  // shear velocity leaves the factor at 0 and avoids the division.
  if (r.ucs != 0.0f)
    sc = ws / r.ucs <= 1.0f ? 0.4f + 3.5f * sin2(hp * ws / r.ucs) : 1.0f + 2.9f * sin2(hp * r.ucs / ws);
  if (r.uws != 0.0f)
    sw = ws / r.uws <= 1.0f ? 0.15f + 1.5f * sin2(hp * ws / r.uws) : 1.0f + 0.65f * sin2(hp * r.uws / ws);
  // With both stresses present, current and waves share one factor weighted by their stresses.
  // With one of them absent its dissipation is 0, so its own factor has no effect.
  if (t.tauc > 0.0f && t.tauwmax > 0.0f) {
    const float X = t.tauc / (t.tauc + t.tauwmax);
    sc = sw = X * sc + (1.0f - X) * sw;
  }
  const float kc = 0.4f * sc / 6.0f, kw = 0.4f * sw / 9.42f;
  const float Dc = t.tauc * r.ucs, Dw = t.tauwmax * r.uws;
  // Depth times the cube root of the dissipation per unit mass, summed over breaking, current and
  // wave friction. The floor keeps the later divisions by eps defined.
  r.eps = std::max(h * std::pow((1.0e-6f * Db + kc * kc * kc * Dc + kw * kw * kw * Dw) / rhow, 1.0f / 3.0f), 1.0e-6f);

  const float unit = (rhosed - rhow) * grav * d;
  const float thm = t.taucwm / unit, thmax = t.taucwmax / unit, thcr = taucr / unit;
  // The cutoff at a fifth of the critical value also keeps a zero thmax out of the division. Just
  // above it the exponential is at most exp(-22.5), so the jump is negligible.
  r.cref = thmax > 0.2f * thcr ? 0.0035f * std::exp(-0.3f * dstar) * thm * std::exp(-4.5f * thcr / thmax) : 0.0f;
  if (h > 0.0f && r.eps > 0.0f && ws > 0.0f) {
    // Depth integral of an exponential profile that falls from 1 at the bed. With eps = 0.01, ws =
    // 0.02 and h = 2 it is 0.5 (1 - exp(-4)), about 0.49.
    r.lambda = r.eps / ws * (1.0f - std::exp(-ws * h / r.eps));
    r.qs = U * r.cref * r.lambda;
  }
  return r;
}

float bedlund(float rhosed, float rhow, float tauc_s, float taucwm_s, float taucwmax_s, float taucr, float grav) {
  if (!(taucwmax_s > 0.2f * taucr)) return 0.0f;
  // The current's skin stress stands under the root, so waves without a current give no bed load
  // here, however strong they stir.
  return 12.0f * std::sqrt(tauc_s / rhow) * taucwm_s * std::exp(-4.5f * taucr / taucwmax_s) / ((rhosed - rhow) * grav);
}

namespace {

// The loads of an undertow ur over a trough depth l under a height hw.
cross undertow_loads(float ur, float l, float hw, float rhosed, float rhow, float ws, float fc, float taucr,
                     float taucwm_s, float taucwmax_s, float cref, float eps) {
  cross c;
  // Too weak an undertow leaves all five terms at 0. This also catches the negative ur that a
  // trough depth below zero produces.
  if (ur < 1.0e-4f) return c;
  c.ur = ur;
  // Continuity: the flow ur l below the trough returns through the height hw. With ur = 0.2, l =
  // 1.5 and hw = 0.5, ul is 0.6.
  c.ul = ur * l / hw;
  const float e = std::exp(-ws * l / eps);
  c.qus = ur * cref * eps / ws * (1.0f - e);
  // The hyperbolic sine gives the exponential profile's integral over a band of height hw centred
  // on l. Its argument is capped at 10 so that slow mixing cannot overflow it.
  c.qr = c.ul * cref * eps / ws * e * 2.0f * std::sinh(std::min(ws * hw / (2.0f * eps), 10.0f));
  // The fit's own gravity, not the run's setting.
  c.qub = 12.0f * std::sqrt(fc / 2.0f) * ur * taucwm_s / ((rhosed - rhow) * 9.81f) * std::exp(-4.5f * taucr / taucwmax_s);
  return c;
}

}  // namespace

cross crossmean(float h, float H, float T, float L, float Qb, float rhosed, float rhow, float /*d*/, float ws,
                float fc, float taucr, float taucwm_s, float taucwmax_s, float cref, float eps) {
  // H is reduced to the root-mean-square height before the trough depth is taken. T, L and the
  // resulting l are divisors and must not be zero.
  const float Hrms = H / 1.4142135f;
  const float Cw = L / T;
  const float l = h - 0.5f * Hrms;
  const float c1 = 0.76f * 0.08f * 9.81f, c2 = 1.12f * 0.08f;
  const float ur = c1 * Hrms * Hrms / (Cw * l) + c2 * Cw * 0.78f * h * Qb / l;
  return undertow_loads(ur, l, Hrms, rhosed, rhow, ws, fc, taucr, taucwm_s, taucwmax_s, cref, eps);
}

cross crossmean_rol(float h, float H, float T, float L, float R, float rhosed, float rhow, float /*d*/, float ws,
                    float fc, float taucr, float taucwm_s, float taucwmax_s, float cref, float eps) {
  const float Cw = L / T;
  const float l = h - 0.5f * H;
  const float c1 = 0.76f * 0.08f * 9.81f;
  // Unlike crossmean, H enters unreduced, and R over the trough depth takes the place of the
  // breaking term built from Qb.
  const float ur = c1 * H * H / (Cw * l) + 1.12f * R / l;
  return undertow_loads(ur, l, H, rhosed, rhow, ws, fc, taucr, taucwm_s, taucwmax_s, cref, eps);
}

float asymmetry(float h, float Hrms, float T, float Uwrep, float rhosed, float rhow, float fw, float taucr,
                float taucwm_s, float taucwmax_s, float grav) {
  // The fit's argument grows with height and period and falls with depth. With grav = 9.81, Hrms =
  // 0.5, T = 6 and h = 2, N is about 44, x is 4.41 and R about 0.18.
  const float N = grav * Hrms * T * T / (h * h);
  float R;
  if (N < 290.0f) {
    const float x = N / 10.0f;
    R = 0.049211383f + 0.046810836f * x - 0.0050567635f * x * x + 0.00028412385f * x * x * x -
        7.9351275e-6f * x * x * x * x + 8.6494616e-8f * x * x * x * x * x;
  } else if (N < 2000.0f) {
    const float x = N / 100.0f;
    R = 0.24426563f + 0.0023223518f * x - 0.0009955405f * x * x + 9.043785e-5f * x * x * x -
        3.6777149e-6f * x * x * x * x + 5.6885128e-8f * x * x * x * x * x;
  } else {
    R = 0.21f;
  }
  return 6.0f * std::sqrt(fw / 2.0f) * 2.0f * (1.0f - 0.4f * Hrms / h) * Uwrep * R * taucwm_s /
         ((rhosed - rhow) * grav) * std::exp(-4.5f * taucr / taucwmax_s);
}

float brkwavratio(float h, float Hrms, float L, float gamma) {
  const float k = 2.0f * pi_f / L;
  // In shallow water the hyperbolic tangent is close to its argument and Hm close to gamma h. With
  // Hm = 1.56 and Hrms = 1 the fraction is exp(-2.43), about 0.09.
  const float Hm = 0.88f / k * std::tanh(gamma * k * h / 0.88f);
  return std::exp(-sq(Hm / Hrms));
}

float brwratio(float h, float H, float gamma) {
  // The square of the height over its depth limit. Below 0.13, a ratio of about 0.36, nothing
  // breaks; from 1 everything does. At x = 0.5 the fit gives about 0.20.
  const float x = sq(H / (gamma * h));
  if (x < 0.13f) return 0.0f;
  if (x >= 1.0f) return 1.0f;
  // The last three terms of the fit in 8-byte reals, as it was made.
  const float a = 0.028625855f - 0.40087873f * x + 1.2953117f * x * x;
  const double xd = x;
  return static_cast<float>(static_cast<double>(a) + 0.9925638881 * xd * xd * xd - 1.420121016 * xd * xd * xd * xd +
                            0.5046975858 * xd * xd * xd * xd * xd);
}

}  // namespace lund_kamo

void sedcapac_lundkamo() {
  sed_def_t& s = sed_def;
  const flow_def_t& f = flow_def;
  const wave_flowgrid_def_t& w = wave_flowgrid_def;
  const int nc = geo_def.ncells, n = s.nsed;
  const bool waves = waves_on_flow_grid();
  const bool wst = waves && s.wavesedtrans && s.Qwsk.allocated();
  const float rhosed = s.rhosed, rhow = f.rhow, grav = f.grav, hmin = f.hmin;
  // Rows are independent: each iteration writes only cell i's entries.
  ZEFRIN_OMP(omp parallel for schedule(static))
  for (int i = 1; i <= nc; ++i) {
    if (f.iwet(i) == 0) {
      for (int ks = 1; ks <= n; ++ks) {
        // A dry cell gets no capacity and a fully suspended fraction, the same pair a wet cell
        // without any load ends with. Its Crefk and epsvk entries are left as they were.
        s.CtstarP(i, ks) = 0.0f;
        s.rsk(i, ks) = 1.0f;
        if (wst) s.Qwsk(i, ks) = 0.0f;
      }
      continue;
    }
    const float h = f.h(i), U = f.uv(i);
    // Without waves Uw = 0 makes the stress routine ignore the period and angle, so the 10 s is a
    // mere placeholder.
    float Uw = 0.0f, T = 10.0f, phi = 0.0f, Db = 0.0f;
    if (waves) {
      Uw = w.Worb(i);
      T = w.Wper(i);
      // The difference needs no wrapping to one turn, because the angle is used through the
      // absolute value of its cosine.
      phi = std::fabs(w.waveangle(i) - std::atan2(f.v(i), f.u(i)));
      Db = w.wavediss(i);
    }
    // The stresses use the cell's d50 and are shared by its classes; the class diameter enters
    // through susplund.
    const lund_kamo::shear t = lund_kamo::shearlund(1, h, U, Uw, T, phi, rhosed, rhow, s.d50(i), grav);
    float Hrms = 0.0f, Qb = 0.0f, wt = 0.0f;
    const bool cross_terms = wst && w.Whgt(i) > 2.0f * hmin && h > 3.0f * hmin;
    if (wst) {
      Hrms = w.Whgt(i) / 1.4142135f;
      Qb = lund_kamo::brkwavratio(h, Hrms, w.Wlen(i), 0.78f);
      // The surf zone of the taper is that of the waves whose terms it weighs: the height of the moment
      // (the later wave state's alone would be 0 under constant waves, which keep no wave states).
      const float r = std::min(1.0f, 0.5f * std::max(0.0f, h / std::max(w.Whgt(i), 0.01f) - 1.0f));
      wt = 0.5f + 0.5f * std::cos(pi_f * r);
    }
    // The discharge per unit width turns a load into a concentration. The tiny term keeps still
    // water from dividing by zero.
    const float D = waves ? U * h + 1.0e-15f : std::max(U * h, 1.0e-15f);
    for (int ks = 1; ks <= n; ++ks) {
      const lund_kamo::susp q = lund_kamo::susplund(h, U, Uw, rhosed, rhow, s.diam(ks), s.wsfall(ks), s.dstar(ks), t,
                                                    Db, s.taucr(ks), grav);
      s.Crefk(i, ks) = q.cref;
      s.epsvk(i, ks) = q.eps;
      const float qb = lund_kamo::bedlund(rhosed, rhow, t.tauc_s, t.taucwm_s, t.taucwmax_s, s.taucr(ks), grav);
      const float qbs = s.scalebed * qb / s.varsigma(i, ks), qss = s.scalesus * q.qs / s.varsigma(i, ks);
      // Loads are volumes, so rhosed makes the result a mass concentration: 0.0001 m^2/s at 2650
      // kg/m^3 and U h = 1 gives 0.265 kg/m^3, then limited to Ctmax.
      s.CtstarP(i, ks) = std::min(rhosed * (qbs + qss) / D, s.Ctmax);
      // Flooring both parts alike makes the fraction 1 when there is no load, rather than 0/0.
      s.rsk(i, ks) = std::max(qss, 1.0e-15f) / std::max(qbs + qss, 1.0e-15f);
      if (!wst) continue;
      if (!cross_terms) {
        s.Qwsk(i, ks) = 0.0f;
        continue;
      }
      const lund_kamo::cross c =
          lund_kamo::crossmean(h, w.Whgt(i), T, w.Wlen(i), Qb, rhosed, rhow, s.diam(ks), s.wsfall(ks), t.fc,
                               s.taucr(ks), t.taucwm_s, t.taucwmax_s, q.cref, q.eps);
      const float qa = lund_kamo::asymmetry(h, Hrms, T, w.Worbrep(i), rhosed, rhow, t.fw, s.taucr(ks), t.taucwm_s,
                                            t.taucwmax_s, grav);
      // Positive is onshore: asymmetry and roller add, the undertow loads subtract. The taper
      // weighs the roller and undertow terms but not the asymmetry.
      s.Qwsk(i, ks) = rhosed * (s.cwasym * qa + wt * (s.cwroller * c.qr - s.cwundsus * c.qus - s.cwundbed * c.qub));
    }
  }
}

}  // namespace zefrin
