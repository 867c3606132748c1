// Radiation-stress forcing and dissipation on the wave grid, a wave-current dispersion solver and two
// breaking formulas: alternatives to what the wave model hands over, not called by a run.
#include "steering/steer_wave_formulas.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "flow/flow_def.h"
#include "geospatial/geo_def.h"
#include "main/zefrin_def.h"
#include "steering/flow_wavegrid_def.h"
#include "steering/wave_wavegrid_def.h"
#include "utilities/diag_lib.h"
#include "utilities/math_const.h"
#include "utilities/zefrin_omp.h"
#include "waves/wave_column.h"
#include "waves/wave_lib.h"

namespace zefrin {

namespace {


// Wavenumber of the mean wave of wave cell (ix, iy) on its current, by the wave model's dispersion.
float cell_wavenumber(int ix, int iy) {
  const wave_wavegrid_def_t& w = wave_wavegrid_def;
  const flow_wavegrid_def_t& fw = flow_wavegrid_def;
  float c = 0.0f, cg = 0.0f, sig = 0.0f, k = 0.0f;
  wave_lib::wccg(std::atan2(w.diryw(ix, iy), w.dirxw(ix, iy)), fw.htotw(ix, iy), fw.uw(ix, iy), fw.vw(ix, iy),
                 twopi_f / w.perw(ix, iy), c, cg, sig, k);
  return k;
}

// A cell without water or waves carries nothing; the height test also keeps a calm cell's zero period out
// of the dispersion (its energy is 0 whatever the wavenumber).
bool carries_waves(int ix, int iy) {
  return flow_wavegrid_def.htotw(ix, iy) >= 0.01f && wave_wavegrid_def.hgtw(ix, iy) != 0.0f;
}

}  // namespace

void radstress_k(float e_g, float kh, float wx, float wy, float& sxx, float& sxy, float& syy) {
  const float n = kh / std::sinh(2.0f * kh) + 0.5f;
  sxx = e_g * (n * (wx * wx + 1.0f) - 0.5f);
  sxy = e_g * n * wx * wy;
  syy = e_g * (n * (wy * wy + 1.0f) - 0.5f);
}

void wave_rad_stress(const array1<float>& spanx, const array1<float>& spany) {
  wave_wavegrid_def_t& w = wave_wavegrid_def;
  const int nx = w.nx, ny = w.ny;
  const float rhow = flow_def.rhow, grav = flow_def.grav;
  array2<float> sxx("wave_rad_stress.sxx"), sxy("wave_rad_stress.sxy"), syy("wave_rad_stress.syy");
  sxx.allocate(nx, ny);
  sxy.allocate(nx, ny);
  syy.allocate(nx, ny);
  // Each row writes its own entries; the differences read neighbours only after the first loop has ended.
  ZEFRIN_OMP(omp parallel for schedule(static))
  for (int iy = 1; iy <= ny; ++iy)
    for (int ix = 1; ix <= nx; ++ix) {
      if (!carries_waves(ix, iy)) continue;  // zero-filled
      const float kh = std::min(cell_wavenumber(ix, iy) * flow_wavegrid_def.htotw(ix, iy), 10.0f);
      const float e = rhow * 0.0625f * grav * w.hgtw(ix, iy) * w.hgtw(ix, iy);
      radstress_k(e, kh, w.dirxw(ix, iy), w.diryw(ix, iy), sxx(ix, iy), sxy(ix, iy), syy(ix, iy));
    }
  ZEFRIN_OMP(omp parallel for schedule(static))
  for (int iy = 1; iy <= ny; ++iy) {
    const int ym = std::max(iy - 1, 1), yp = std::min(iy + 1, ny);
    for (int ix = 1; ix <= nx; ++ix) {
      const int xm = std::max(ix - 1, 1), xp = std::min(ix + 1, nx);
      w.fxw(ix, iy) = -((sxx(xp, iy) - sxx(xm, iy)) / spanx(ix) + (sxy(ix, yp) - sxy(ix, ym)) / spany(iy)) / rhow;
      w.fyw(ix, iy) = -((sxy(xp, iy) - sxy(xm, iy)) / spanx(ix) + (syy(ix, yp) - syy(ix, ym)) / spany(iy)) / rhow;
    }
  }
}

void wave_dissipation(const array1<float>& spanx, const array1<float>& spany) {
  wave_wavegrid_def_t& w = wave_wavegrid_def;
  const int nx = w.nx, ny = w.ny;
  const float rhow = flow_def.rhow, grav = flow_def.grav;
  array2<float> flux("wave_dissipation.flux");
  flux.allocate(nx, ny);
  // As in wave_rad_stress: own entries first, neighbours read after the loop.
  ZEFRIN_OMP(omp parallel for schedule(static))
  for (int iy = 1; iy <= ny; ++iy)
    for (int ix = 1; ix <= nx; ++ix) {
      if (!carries_waves(ix, iy)) continue;
      const float k = cell_wavenumber(ix, iy);
      const float kh = k * flow_wavegrid_def.htotw(ix, iy);
      const float e = rhow * 0.0625f * grav * w.hgtw(ix, iy) * w.hgtw(ix, iy);
      flux(ix, iy) = e * (kh / std::sinh(2.0f * kh) + 0.5f) * (twopi_f / k) / w.perw(ix, iy);
    }
  ZEFRIN_OMP(omp parallel for schedule(static))
  for (int iy = 1; iy <= ny; ++iy) {
    const int ym = std::max(iy - 1, 1), yp = std::min(iy + 1, ny);
    for (int ix = 1; ix <= nx; ++ix) {
      const int xm = std::max(ix - 1, 1), xp = std::min(ix + 1, nx);
      const float d = -((flux(xp, iy) - flux(xm, iy)) / spanx(ix) + (flux(ix, yp) - flux(ix, ym)) / spany(iy));
      w.dissw(ix, iy) = std::max(w.dissw(ix, iy), std::fabs(d)) * w.brkw(ix, iy);
    }
  }
}

void wccg3(float theta, float h, float u, float v, float omega, float& c, float& cg, float& sigma, float& k) {
  constexpr float g = 9.806f;
  // Explicit still-water start (Guo 2002, Coastal Engineering 45), then the Doppler shift.
  const float x = omega / std::sqrt(g / h);
  const float k0 = x * x / std::pow(1.0f - std::exp(-std::pow(x, 2.4908f)), 0.4015f) / h;
  const float uu = u * std::cos(theta) + v * std::sin(theta);
  const float d0 = omega - k0 * uu;
  k = 0.3f * k0 + 0.7f * d0 * d0 / (g * std::tanh(k0 * h));
  const auto report = [&] {
    return std::vector<std::string>{"wa=" + wave_lib::list_text(omega), "wd=" + wave_lib::list_text(theta),
                                    "h=" + wave_lib::list_text(h), "u=" + wave_lib::list_text(u),
                                    "v=" + wave_lib::list_text(v)};
  };
  for (int it = 1; it <= 10; ++it) {
    const float s = omega - k * uu, t = std::tanh(k * h);
    const float knew = k - (g * k * t - s * s) / (g * (t + k * h * (1.0f - t * t)) + 2.0f * uu * s);
    if (knew < 1e-6f || knew > 1e6f) {
      k = 2.5f * k0;
      std::vector<std::string> lines = report();
      lines.insert(lines.begin(), "Wave blocking detected in wavenumber");
      diag_lib::diag_print_warning_v(lines);
      break;
    }
    if (std::isnan(knew)) {
      k = 2.5f * k0;
      std::vector<std::string> lines = report();
      lines.insert(lines.begin(), "Calculated NaN value for wk in wavenumber");
      diag_lib::diag_print_error_v(lines);
    }
    const bool done = std::fabs(knew - k) < 1e-4f;
    k = knew;
    if (done) break;
  }
  sigma = omega - uu * k;
  c = sigma / k;
  cg = c * (0.5f + k * h / std::sinh(2.0f * std::min(k * h, 10.0f)));
}

void wavebreaking(const array1<float>& H, const array1<float>& T, const array1<float>& dir, const array1<float>& h,
                  const array1<float>& u, const array1<float>& v, array1<float>& qb, array1<float>& rate) {
  const int n = geo_def.ncells;
  if (qb.size() != H.size()) qb.allocate(H.size());
  if (rate.size() != H.size()) rate.allocate(H.size());
  // The height is ramped by sqrt(ramp) as the current flow-grid height is; the division undoes it.
  const float unramp = std::sqrt(2.0f) * std::sqrt(std::max(zefrin_def.ramp, 1e-5f));
  // Every cell writes only its own entries.
  ZEFRIN_OMP(omp parallel for schedule(static))
  for (int i = 1; i <= n; ++i) {
    const float hrms = H(i) / unramp;
    float q = 0.0f, d = 0.0f, r = 0.0f;
    int flag = 0;
    if (hrms >= 1e-4f) {
      const float k = wave_lib::wavenumber(twopi_f / T(i), dir(i), h(i), u(i), v(i));
      wave_lib::wavebreak_bj78(wave_lib::wave_hmax(h(i), 0.0f, k), hrms, 1.0f / T(i), q, d, flag, r);
    }
    qb(i) = q;
    rate(i) = r;
  }
}

float wave_diss(float h, float H, float T, float L, float rhow, float grav) {
  const float hb = 0.14f * L * std::tanh(twopi_f * h / L * 0.78f / 0.88f);
  if (!(hb > 0.0f)) return 0.0f;  // no water: nothing breaks (and no 0/0)
  const float hrms = H / std::sqrt(2.0f);
  const float b = hrms * hrms / (hb * hb);
  // A fraction of breaking waves: the fit passes 1 above b = 1.031, where every wave breaks.
  const float qb = std::min(std::exp((0.9698f * b - 1.0f) / (0.6574f * b)), 1.0f);
  return qb < 0.5f ? 0.0f : 0.25f * qb * rhow * grav * hb * hb / T;
}

}  // namespace zefrin
