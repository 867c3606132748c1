/*
 * Turns rock properties into resistance coefficients, and water levels into discharges with their
 * level derivatives, and tells whether a gate's schedule has it open. The functions keep no state:
 * results leave by value or through a and b. The three discharge laws first pick the upstream
 * side, compute in upstream and downstream terms, then restore the sign so that flow towards the
 * sea is positive. Gates and friction-controlled culverts pass the level difference through
 * head_root, while weirs use an exponential factor.
 */
#include "structures/struct_lib.h"

#include <algorithm>
#include <cmath>

#include "structures/struct_def.h"
#include "utilities/math_const.h"

namespace zefrin::struct_lib {

void rubble_sidiropoulou(float d, float n, float& a, float& b) {
  a = 0.00333f / (std::sqrt(d) * d) * std::pow(n, 0.06f);
  b = 0.194f * std::pow(d, -1.265f) * std::pow(n, -1.14f);
}

void rubble_kadlec(float nu, float g, float d, float n, float& a, float& b) {
  a = 255.0f * nu * (1.0f - n) / (g * std::pow(n, 3.7f) * d * d);
  b = 2.0f * (1.0f - n) / (g * (n * n * n) * d);
}

void rubble_fixed_k(float nu, float g, float d, float& a, float& b) {
  a = 360.0f * nu / (g * d * d);
  b = 10.44f / (g * d);
}

void rubble_method4_k(float nu, float d, float n, float& a, float& b) {
  a = nu * n / d;
  b = n * n / std::sqrt(d);
}

bool rubble_card_coef_k(float method, float nu, float g, float d, float n, float& a, float& b) {
  if (method == 1.0f) {
    rubble_sidiropoulou(d, n, a, b);
  } else if (method == 2.0f) {
    rubble_kadlec(nu, g, d, n, a, b);
  } else if (method == 3.0f) {
    rubble_fixed_k(nu, g, d, a, b);
  } else if (method == 4.0f) {
    rubble_method4_k(nu, d, n, a, b);
  } else {
    return false;
  }
  return true;
}

void rubble_block_coef_k(float method, float nu, float g, float d, float n, float& a, float& b) {
  if (method == 2.0f)
    rubble_kadlec(nu, g, d, n, a, b);
  else if (method == 3.0f)
    rubble_fixed_k(nu, g, d, a, b);
  else
    rubble_sidiropoulou(d, n, a, b);
}

namespace {
// Keeps divisors above zero at dry or degenerate geometry; at ordinary depths it is lost in float
// rounding.
constexpr float eps = 1.0e-15f;
}  // namespace

root_law head_root(float dz) {
  dz = std::max(dz, 0.0f);
  if (dz >= small_head) {
    const float r = std::sqrt(dz);
    return {r, 0.5f / r};
  }
  const float t = dz / small_head;
  const float r = std::sqrt(small_head);
  // At t = 1 this gives 0.1 and slope 5, the same as the plain root at 0.01 m; at t = 0 the slope
  // is 12.5 instead of infinite.
  return {r * t * (1.25f - 0.25f * t * t), r / small_head * (1.25f - 0.75f * t * t)};
}

structure_flow gate_flow_k(float zbay, float zsea, float fw, float zbcell, float openh, float botelev, float dist,
                           float cf_bs, float cf_sb, float grav) {
  const bool bay_up = zbay >= zsea;
  const float zup = bay_up ? zbay : zsea, zdn = bay_up ? zsea : zbay;
  const float cf = bay_up ? cf_bs : cf_sb;
  const float s = bay_up ? 1.0f : -1.0f;
  const float k = openh * dist * std::sqrt(2.0f * grav) * fw;
  const float wet = std::max(zup - zbcell, 0.0f);
  // An opening of no height passes nothing (rather than 0/0).
  const float r1 = openh > 0.0f ? std::min(wet / openh, 1.0f) : 0.0f;
  const float r2 = std::min(wet / std::max(zup - botelev, eps), 1.0f);
  const float q = k * cf * r1 * r2;
  const root_law d = head_root(zup - zdn);
  // r1 and r2 are held fixed here, so the two derivatives are equal and opposite.
  const float g = q * d.df;
  return {s * d.f * q, s * g, -s * g};
}

structure_flow weir_flow_k(float zbay, float zsea, float fw, float zbcell, float dist, float cf_bs, float cf_sb,
                           float sqrtgrav) {
  const bool bay_up = zbay >= zsea;
  const float zup = bay_up ? zbay : zsea, zdn = bay_up ? zsea : zbay;
  const float cf = bay_up ? cf_bs : cf_sb;
  const float s = bay_up ? 1.0f : -1.0f;
  const float h = std::max(zup - zbcell, 0.0f);
  // On a dry crest h is 0 and so is k; eps keeps the divisions by he finite, and the discharge and
  // both derivatives come out as 0.
  const float he = h + eps;
  const float dz = zup - zdn;
  // Level sides give e = 1 and no flow. With the downstream level at the crest dz equals h, e is
  // about 0.0002 and the discharge is practically free.
  const float e = std::exp(-8.5f * dz / he);
  const float k = cf * dist * sqrtgrav * std::sqrt(h) * fw;
  const float f = h * k;
  const float q = f * (1.0f - e);
  const float qd = -8.5f * e * f / he;
  // The first term comes from e, where zup changes both dz and he; the second from the 1.5 power
  // of the head in f.
  const float qu = 8.5f * e * f * (he - dz) / (he * he) + 1.5f * k * (1.0f - e);
  return {s * q, s * qu, s * qd};
}

culvert_flow culvert_flow_k(const culvert_shape& c, float zbay, float zsea, float grav, float hmin) {
  culvert_flow out;
  if (zbay == zsea) return out;  // level ends: zero, then relaxed
  const bool bay_up = zbay > zsea;
  if (!bay_up && c.flap == 1) {
    out.relax = false;
    return out;
  }
  const float zup = bay_up ? zbay : zsea, zdn = bay_up ? zsea : zbay;
  // Past this test zup - iu exceeds hmin, which keeps the part-full depth y above 0 for any hmin
  // of 0 or more.
  if (zup <= std::max(c.invertbay, c.invertsea) + hmin) {
    out.relax = false;
    return out;
  }
  const float hc = c.height;
  const float iu = bay_up ? c.invertbay : c.invertsea;
  const float id = bay_up ? c.invertsea : c.invertbay;
  const float ke = bay_up ? c.entrybay : c.entrysea;
  const float kx = bay_up ? c.exitsea : c.exitbay;
  const float w = c.width, r = c.radius, len = c.length;
  const float twog = 2.0f * grav;
  float area = 0.0f, hydr = 0.0f;
  if (c.type == cv_circular) {
    area = pi_f * r * r;
    hydr = 0.5f * r;
  } else {
    area = w * hc;
    // Area over wetted perimeter: a box 2 m by 1 m gives 2 / 6 = 0.333 m.
    hydr = 0.5f * area / (w + hc);
  }
  float qm = 0.0f, du = 0.0f, dd = 0.0f;
  if (zdn > id + hc) {
    // Full barrel.
    const float kf = area * std::sqrt(twog / (ke + kx + c.darcy * len * 0.25f / hydr));
    const root_law d = head_root(zup - zdn);
    qm = kf * d.f;
    du = kf * d.df;
    dd = -du;
  } else if (zup > iu + 1.5f * hc) {
    // Submerged inlet, free outlet: the head over the outlet's crown.
    const float kf = area * std::sqrt(twog / (ke + 1.0f + c.darcy * len * 0.25f / hydr));
    const float hh = zup - (id + hc);
    qm = kf * std::sqrt(hh);
    du = 0.5f * kf / std::sqrt(std::max(hh, hmin));
  } else {
    // Part full, at the larger of the tailwater depth and two thirds of the head.
    const float y = std::max(zdn - id, 0.6666f * (zup - iu));
    float top = 0.0f, dtop = 0.0f, per = 0.0f;
    if (c.type == cv_circular) {
      float th = 0.0f, sw = 0.0f;
      if (y <= r) {
        const float ee = r - y;
        // Half the angle the water surface spans at the centre. For r = 1 and y = 1 it is pi / 2
        // and the area 1.571, and the other branch meets it there.
        th = std::acos(ee / r);
        sw = std::sqrt(r * r - ee * ee);
        area = r * r * th - ee * sw;
        dtop = 2.0f * ee / (sw + eps);
      } else {
        const float ee = y - r;
        th = pi_f - std::acos(ee / r);
        sw = std::sqrt(r * r - ee * ee);
        area = r * r * th + ee * sw;
        dtop = -2.0f * ee / (sw + eps);
      }
      top = 2.0f * sw + eps;
      per = 2.0f * th * r;
    } else {
      top = w;
      area = y * w;
      per = 2.0f * y + w;
    }
    hydr = area / (per + eps);
    const float qc = area * std::sqrt(grav * area / top);
    const float kf = area * std::sqrt(twog / (ke + kx + twog * c.manning * c.manning * len / std::pow(hydr, 1.3333f)));
    const root_law d = head_root(zup - zdn);
    const float qf = kf * d.f;
    // A tailwater at or below the outlet invert selects the critical discharge without comparing;
    // dd then stays 0.
    if (zdn <= id || qc < qf) {
      qm = qc;
      du = 0.5f * std::sqrt(grav * area / (top * top * top)) * (3.0f * top * top - area * dtop);
    } else {
      qm = qf;
      du = kf * d.df;
      dd = -du;
    }
  }
  if (bay_up) {
    out.q = qm;
    out.dqbay = du;
    out.dqsea = dd;
  } else {
    // With the sea upstream du belongs to the sea level and dd to the bay level, and both change
    // sign with q.
    out.q = -qm;
    out.dqsea = -du;
    out.dqbay = -dd;
  }
  out.vel = out.q / (area + eps);
  return out;
}

bool tg_schedule_open_k(int optype, const float* sched, int n, float t) {
  switch (optype) {
    case tg_op_regular: {
      if (n < 3) return false;
      const float start = sched[0], period = sched[1], dur = sched[2];
      if (!(period > 0.0f)) return false;
      const float phi = (t - start) / period;
      // floor wraps times before start into the same cycle. With start 10, period 12 and duration
      // 4, t = 23 is 1 h into a cycle and open, while t = 8 is 10 h in and closed.
      return (phi - std::floor(phi)) * period <= dur;
    }
    case tg_op_designated:
      // A last start without a duration is ignored.
      for (int k = 0; k + 1 < n; k += 2)
        if (sched[k] <= t && t <= sched[k] + sched[k + 1]) return true;
      return false;
    case tg_op_open: return true;
    default: return false;
  }
}

}  // namespace zefrin::struct_lib
