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

// ---- Discharge through a structure ------------------------------------------------------------------------
// Levels are water levels (m); discharges are positive from the bay side to the sea side; up and dn are the
// derivatives with respect to the level of the side the flow comes from and goes to.
struct structure_flow {
  float q = 0.0f;
  float dqup = 0.0f;
  float dqdn = 0.0f;
};

// A tide-gate cell per unit width (m^2/s): an orifice of the opening height over the gate bottom,
// q = cf D min(zup - zb, h) r2 sqrt(2 g (zup - zdn)), with r2 the wetted part of the height above the gate
// bottom; cf is cf_bs when the bay side is upstream (or level), cf_sb otherwise; fw = 0 shuts it. The
// root of the level difference is head_root's, so the derivatives stay finite and true to the discharge
// at level sides.
structure_flow gate_flow_k(float zbay, float zsea, float fw, float zbcell, float openh, float botelev, float dist,
                           float cf_bs, float cf_sb, float grav);

// The root of a level difference dz >= 0 as the orifice and barrel laws take it, with its derivative:
// sqrt(dz) from small_head up, and below it the odd cubic sqrt(small_head) t (1.25 - 0.25 t^2),
// t = dz / small_head, linear in dz near level sides, meeting the root with the same value and slope at
// small_head. A Newton step then sees at every head the discharge the law gives (the plain root's slope
// is unbounded at level sides).
constexpr float small_head = 0.01f;  // m
struct root_law {
  float f = 0.0f;
  float df = 0.0f;
};
root_law head_root(float dz);

// A weir cell per unit width (m^2/s): the free broad-crested discharge cf D sqrt(g) H^1.5 over the cell's
// bed (the crest), H = zup - zb, reduced by the submergence factor 1 - exp(-8.5 (zup - zdn) / H).
structure_flow weir_flow_k(float zbay, float zsea, float fw, float zbcell, float dist, float cf_bs, float cf_sb,
                           float sqrtgrav);

// The barrel of a culvert and its losses.
struct culvert_shape {
  int type = 2;  // 1 circular, 2 box
  int flap = 0;  // 1: flow only from the bay end to the sea end
  float width = 0.0f, radius = 0.0f, height = 0.0f;
  float invertbay = 0.0f, invertsea = 0.0f, length = 0.0f;
  float entrybay = 0.0f, exitbay = 0.0f, entrysea = 0.0f, exitsea = 0.0f;
  float darcy = 0.0f, manning = 0.0f;
};
// One evaluation of a culvert from the levels at its two ends, before the relaxation with the previous
// discharge: q (m^3/s, bay to sea positive), its derivatives with respect to the bay-end and sea-end levels
// and the barrel velocity q / area. relax is false when the culvert is shut outright (flap gate against the
// flow, upstream level below the higher invert plus hmin): then the zeros stand as they are. The
// friction-controlled regimes take the root of the level difference through head_root.
struct culvert_flow {
  float q = 0.0f;
  float dqbay = 0.0f;
  float dqsea = 0.0f;
  float vel = 0.0f;
  bool relax = true;
};
// Regimes: full barrel (outlet submerged), submerged inlet with a free outlet, and part-full flow taking
// the lesser of the critical discharge and the friction-controlled one (Manning).
culvert_flow culvert_flow_k(const culvert_shape& c, float zbay, float zsea, float grav, float hmin);

// ---- Tide-gate schedules -------------------------------------------------------------------------------------
// Whether a gate of operation type 1 (regular: start, period, open duration), 2 (designated windows: start,
// duration pairs, ends included) or 4 (always) is open at time t (hours), from its n schedule values
// sched[0..n-1]. A regular gate with a period of 0 or less stays closed; type 3 (ebb) depends on the levels
// and is not decided here; any other type is closed.
bool tg_schedule_open_k(int optype, const float* sched, int n, float t);

}  // namespace zefrin::struct_lib
