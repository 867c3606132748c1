// Forchheimer coefficients of rubble mounds: the hydraulic gradient through the rock is a·u + b·|u|·u for a
// depth-averaged velocity u. Inputs: rock diameter d (m), porosity n, kinematic viscosity nu (m^2/s),
// gravity g (m/s^2); outputs a (s/m) and b (s^2/m^2).
#pragma once

namespace zefrin::struct_lib {

// Sidiropoulou, Moutsopoulos and Tsihrintzis (2007), Hydrological Processes 21, 534-554.
void rubble_sidiropoulou(float d, float n, float& a, float& b);
// Kadlec and Knight (1996), Treatment Wetlands: flow through gravel beds.
void rubble_kadlec(float nu, float g, float d, float n, float& a, float& b);
// A form independent of the porosity: a = 360 nu / (g d^2), b = 10.44 / (g d).
void rubble_fixed_k(float nu, float g, float d, float& a, float& b);
// a = nu n / d, b = n^2 / sqrt(d).
void rubble_method4_k(float nu, float d, float n, float& a, float& b);

// The single-line card's choice by the method value, compared exactly: 1 Sidiropoulou, 2 Kadlec, 3 the
// fixed form, 4 the last one above. Any other value gives false and leaves a and b as they were.
bool rubble_card_coef_k(float method, float nu, float g, float d, float n, float& a, float& b);
// The block's choice: 2 Kadlec, 3 the fixed form, any other value Sidiropoulou.
void rubble_block_coef_k(float method, float nu, float g, float d, float n, float& a, float& b);

}  // namespace zefrin::struct_lib
