// COMP_LIB: the small stateless functions of the finite-volume advection discretisation.
//
// Coefficient functions (d, f) -> a: d is the diffusion conductance of a face (>= 0), f the volume flux
// through it, positive out of the cell whose equation is assembled; a is that face's neighbour
// coefficient acoef(k,i). NVD functions x -> w: x is the normalised upwind value of a face, w the weight
// that blends the upwind value (0) towards the linearly interpolated face value (1). Flux limiters
// r -> psi, r the ratio of successive gradients; slope functions (a, b) -> s from the two one-sided
// differences of a cell; approximate Riemann solvers of the shallow-water equations on one face.
#pragma once

#include <algorithm>
#include <array>
#include <string_view>

namespace zefrin {

// Advection scheme names, indexed by iadvsch (0..18); "ADVECTION_SCHEME" matches its word against them.
inline constexpr std::array<std::string_view, 19> advschemenames = {
    "NONE",  "UPWIND", "HYBRID", "POWERLAW", "EXPONENTIAL", "HLPA",  "GAMMA",  "CUBISTA",    "ALVSMART", "HOAB",
    "MINMOD", "MUSCL", "CHARM",  "HCUS",     "HQUICK",      "OSPRE", "KOREN", "VAN_ALBADA", "SMART"};
// The schemes with a treatment of their own (iadvsch), as advschemenames holds them.
inline constexpr int adv_none = 0;  // no advection: zero coefficients in the momentum, upwind in the scalars
inline constexpr int adv_upwind = 1;
inline constexpr int adv_hybrid = 2;
inline constexpr int adv_powerlaw = 3;
inline constexpr int adv_exponential = 4;
inline constexpr int adv_hlpa = 5;  // upwind coefficients with the HLPA deferred correction
inline constexpr int adv_gamma = 6;  // 6..9: upwind coefficients with an NVD deferred correction
inline constexpr int adv_cubista = 7;
inline constexpr int adv_alvsmart = 8;
inline constexpr int adv_hoab = 9;
// From MINMOD on the schemes have no correction of their own: every transport equation runs them as UPWIND.
inline constexpr int first_upwind_run_scheme = 10;

}  // namespace zefrin

namespace zefrin::comp_lib {

using coef_function = float (*)(float d, float f);
using nvd_function = float (*)(float x);

float zerocoef(float d, float f);
float upwindcoef(float d, float f);
float hybridcoef(float d, float f);
float powerlawcoef(float d, float f);
float exponentialcoef(float d, float f);

// ---- The advection schemes of "ADVECTION_SCHEME", by their 0-based index iadvsch ----------------------------
// One table for the momentum, salinity, temperature and sediment steps. The fields differ on purpose in two
// places, named by `advected`: scheme 0 ("NONE") couples the momentum faces by nothing (zerocoef: no advection
// and no diffusion through the faces) but keeps the scalars upwind, since a scalar without face coupling
// could not be transported at all; and the skewness correction of grids that are not all simple cells is
// always on for the momentum but follows the skewcor setting for the scalars.
enum class advected { momentum, scalar };
// The coefficient function of the scheme's lower-order (implicit) part: 2 hybrid, 3 power law, 4
// exponential, 0 as above, every other scheme upwind (schemes 5 to 18 correct upwind explicitly, or, for
// 10 to 18, run as upwind).
coef_function advection_coef(int iadvsch, advected field);
// The NVD weighting of schemes 6 to 9 (GAMMA, CUBISTA, ALVSMART, HOAB); nullptr for every other scheme.
nvd_function advection_nvd(int iadvsch);
// The deferred correction the scheme adds to the source: HLPA (scheme 5), NVD (6 to 9), else the skewness
// correction where the grid is not all simple cells and the field takes it (skewcor: the scalars' setting,
// unused for the momentum, which takes it for every scheme but 0), else none.
enum class defcor_kind { none, hlpa, nvd, skew };
defcor_kind advection_defcor(int iadvsch, advected field, bool simple_grid, bool skewcor);

// Every coefficient function but zerocoef is a conductance that depends on d and |f| alone plus the
// inflow max(-f, 0): a(d, f) = conductance(d, f) + inflow(f), to the bit. The two sides of a face (f and
// -f) share the conductance, so an assembly that visits a face once computes it once.
using conductance_function = float (*)(float d, float f);
inline float inflow(float f) { return std::max(-f, 0.0f); }
float upwindconductance(float d, float f);
float hybridconductance(float d, float f);
float powerlawconductance(float d, float f);
float exponentialconductance(float d, float f);
// The conductance of one of the coefficient functions above; nullptr for zerocoef or any other.
conductance_function conductance_of(coef_function fn);

float gammadefcor(float x);
float cubistadefcor(float x);
float alvsmartdefcor(float x);
float hoabdefcor(float x);

float superbeefluxlim(float r);
float minmodfluxlim(float r);
float osherfluxlim(float r);
float musclfluxlim(float r);
float charmfluxlim(float r);
float hcusfluxlim(float r);
float hquickfluxlim(float r);
float osprefluxlim(float r);
float korenfluxlim(float r);
float vanalbadafluxlim(float r);
float smartfluxlim(float r);

float mimodslope(float a, float b);
float frommslope(float a, float b);
float vanleerslope(float a, float b);
float vanalbadaslope(float a, float b);
float dbleminmodslope(float a, float b);

// Riemann solvers: depths, the conserved variable of the mass equation (zeta), velocity components on
// the left and right, the unit normal from left to right, gravity and the dry depth; out = (mass,
// x-momentum, y-momentum) flux. A side is dry at h <= hdry for HLL and at h < hdry for HLLC (the flow
// passes its hdry and hmin); Roe's only dry side is a zero depth and ignores hdry. One signature, so a
// caller can hold the chosen solver as a function pointer.
using riemann_solver = void (*)(float hl, float hr, float zl, float zr, float ul, float ur, float vl, float vr,
                                float nx, float ny, float grav, float hdry, std::array<float, 3>& out);
void hll(float hl, float hr, float zl, float zr, float ul, float ur, float vl, float vr, float nx, float ny,
         float grav, float hdry, std::array<float, 3>& out);
void hllc(float hl, float hr, float zl, float zr, float ul, float ur, float vl, float vr, float nx, float ny,
          float grav, float hdry, std::array<float, 3>& out);
void roe(float hl, float hr, float zl, float zr, float ul, float ur, float vl, float vr, float nx, float ny,
         float grav, float hdry, std::array<float, 3>& out);

}  // namespace zefrin::comp_lib
