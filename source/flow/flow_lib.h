// Small pure functions of the flow model: water density and viscosity from temperature and salinity,
// the Coriolis parameter, the streamwise curvature of the depth-averaged flow, and the wet-cell count.
// Temperature T in deg C, salinity S in ppt (practical salinity), latitude in degrees; 4-byte arithmetic
// throughout. The density formulas take sqrt(S): a negative salinity gives NaN.
#pragma once

#include "utilities/arrays.h"

namespace zefrin::flow_lib {

// One-atmosphere international equation of state of seawater (UNESCO 1981), kg/m^3.
float water_density_unesco(float t, float s);
// The same with the T^3 coefficient of the pure-water term rounded to 1.00168e-4, kg/m^3.
float water_density_fofonoff(float t, float s);
// Eckart's (1958) equation of state at zero pressure, kg/m^3.
float water_density_ekart(float t, float s);
// A linear fit about S = 35, kg/m^3.
float water_density_crowley(float t, float s);

// Kinematic viscosity of water from temperature, m^2/s.
float water_viscosity_kinematic(float t);
// Dynamic viscosity of water from temperature and salinity, kg/(m s).
float water_viscosity_dynamic(float t, float s);

// 2 Omega (1/s) as the model forms it in 4 bytes, and the degree-to-radian factor it uses.
inline constexpr float twoomega = 7.2722054e-5f + 7.2722054e-5f;
inline constexpr float earth_radius = 6371000.0f;  // m

// f = 2 Omega sin(latitude), 1/s.
float coriolis_fplane(float lat);
// beta = 2 Omega cos(latitude) / R, the northward gradient of f, 1/(m s).
float coriolis_beta(float lat);
// f(i) = f0 + beta (y(i) - ymean) with f0 = 2 Omega sin(lat) and beta = 2 Omega cos(lat) / R, for every
// element of y; f must have y's bounds.
void coriolis_betaplane(const array1<float>& y, float ymean, float lat, array1<float>& f);

// (u^2 c - v^2 b + u v (d - a)) / (q' sqrt(q')) with q' = max(q, 1e-6); a = du/dx, b = du/dy, c = dv/dx,
// d = dv/dy, and q the current speed as the callers pass it.
float streamwise_curvature(float u, float v, float q, float a, float b, float c, float d);

// Number of cells 1..ncellsD (ghost cells included) with iwet = 1; 0 when there are none.
int number_wet_cells();

}  // namespace zefrin::flow_lib
