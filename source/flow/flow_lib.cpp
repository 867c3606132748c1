/*
 * Evaluates closed-form water properties, Coriolis terms and flow curvature from the arguments
 * alone, and counts wet cells from the model's global state. The UNESCO and Fofonoff densities
 * share one polynomial and differ only in the cubic coefficient they pass to it. The beta-plane
 * field is built from the f-plane value and the beta gradient at one latitude. Only the wet-cell
 * count reads the shared grid and flow data.
 */
#include "flow/flow_lib.h"

#include <cmath>
#include <utility>

#include "flow/flow_def.h"
#include "geospatial/geo_def.h"
#include "utilities/math_const.h"
#include "utilities/zefrin_omp.h"

namespace zefrin::flow_lib {

namespace {

// UNESCO (1981) one-atmosphere density with the pure-water T^3 coefficient c3.
float density_1atm(float t, float s, float c3) {
  const float t2 = t * t;
  const float t3 = t2 * t;
  const float t4 = t3 * t;
  const float t5 = t4 * t;
  const float rhow = 999.842594f + 6.793952e-2f * t - 9.09529e-3f * t2 + c3 * t3 - 1.120083e-6f * t4 +
                     6.536332e-9f * t5;
  const float a = 0.824493f - 4.0899e-3f * t + 7.6438e-5f * t2 - 8.2467e-7f * t3 + 5.3875e-9f * t4;
  const float b = -5.72466e-3f + 1.0227e-4f * t - 1.6546e-6f * t2;
  return rhow + a * s + b * s * std::sqrt(s) + 4.8314e-4f * s * s;
}

}  // namespace

float water_density_unesco(float t, float s) { return density_1atm(t, s, 1.001685e-4f); }

float water_density_fofonoff(float t, float s) { return density_1atm(t, s, 1.00168e-4f); }

float water_density_ekart(float t, float s) {
  const float pe = 5890.0f + 38.0f * t - 0.375f * t * t + 3.0f * s;
  const float le = 1779.5f + 11.25f * t - 0.0745f * t * t - (3.8f + 0.01f * t) * s;
  // At T = 0 and S = 0, pe is 5890 and le is 1779.5, so the result is 5890000 / 5890.72, about
  // 999.88.
  return 1000.0f * pe / (le + 0.698f * pe);
}

float water_density_crowley(float t, float s) {
  return 1028.14f - 0.0735f * t - 0.00469f * t * t + (0.802f - 0.002f * t) * (s - 35.0f);
}

float water_viscosity_kinematic(float t) {
  const float t2 = t * t;
  return (1.793f - 0.06149f * t + 0.001519f * t2 - 2.436e-5f * t2 * t + 1.773e-7f * t2 * t2) * 1.0e-6f;
}

float water_viscosity_dynamic(float t, float s) {
  const float t2 = t * t;
  return 1.802863e-3f - 6.1086e-5f * t + 1.31419e-6f * t2 - 1.35576e-8f * t2 * t + 2.15123e-6f * s +
         3.59406e-11f * s * s;
}

float coriolis_fplane(float lat) { return twoomega * std::sin(lat * deg2rad_f); }

float coriolis_beta(float lat) { return twoomega * std::cos(lat * deg2rad_f) / earth_radius; }

void coriolis_betaplane(const array1<float>& y, float ymean, float lat, array1<float>& f) {
  const float f0 = coriolis_fplane(lat);
  const float beta = coriolis_beta(lat);
  for (int i = y.lbound(); i <= y.ubound(); ++i) f(i) = f0 + beta * (y(i) - ymean);
}

float streamwise_curvature(float u, float v, float q, float a, float b, float c, float d) {
  // With u, v and q all zero the floor makes the quotient 0 instead of 0/0; the smallest divisor
  // is 1e-6 * 1e-3 = 1e-9.
  const float qq = std::fmax(q, 1.0e-6f);
  return (u * u * c - v * v * b + u * v * (d - a)) / (qq * std::sqrt(qq));
}

int number_wet_cells() {
  const int n = geo_def.ncellsD;
  if (n <= 0) return 0;
  const auto iwet = std::as_const(flow_def.iwet).view();
  int nwet = 0;
  // Each thread sums into its own nwet and the reduction adds the sums; a plain shared counter
  // could lose increments.
  ZEFRIN_OMP(omp parallel for schedule(static) reduction(+ : nwet) num_threads(loop_threads(n)))
  for (int i = 1; i <= n; ++i) nwet += iwet(i) == 1 ? 1 : 0;
  return nwet;
}

}  // namespace zefrin::flow_lib
