// Q3D_DEF: settings and arrays of the quasi-three-dimensional component (vertical velocity profiles,
// momentum dispersion and vertical eddy viscosity).
//
// Every member starts at zero, not at the component's defaults: run set-up never calls q3d_default(), so
// the zero values are the ones a run sees, and with them the surface stress carries no wave part and
// the depth-mean vertical eddy viscosity is 0. q3d_default() sets the defaults for any caller that runs
// the component.
#pragma once

#include <array>
#include <string_view>

#include "utilities/arrays.h"

namespace zefrin {

// Option words, indexed by the setting's value (0-based).
inline constexpr std::array<std::string_view, 4> q3d_effvel_words = {"NONE", "MEAN", "SURFACE", "WEIGHTED"};
inline constexpr std::array<std::string_view, 3> q3d_streamwise_words = {"NONE", "LOG", "POWER"};
inline constexpr std::array<std::string_view, 2> q3d_transverse_words = {"NONE", "LINEAR"};
inline constexpr std::array<std::string_view, 3> q3d_surfzone_words = {"NONE", "QUAD", "LOG"};
// Profiles outside the surf zone (istreamwise) and in it (isurfzone), positions in the words above
inline constexpr int streamwise_none = 0;
inline constexpr int streamwise_log = 1;    // log-log-linear
inline constexpr int streamwise_power = 2;  // power-power-linear
inline constexpr int surfzone_none = 0;
inline constexpr int surfzone_quadratic = 1;  // surface-quadratic
inline constexpr int surfzone_log = 2;        // surface-logarithmic

struct q3d_def_t {
  // ---- Switches and profile choices
  bool q3d = false;          // quasi-3D mode
  bool q3d_to_flow = false;  // dispersion terms passed to the depth-averaged flow
  bool q3dwavcur = false;    // wave-current correction of the dispersion coefficients
  bool q3dlay = false;       // layer velocities wanted (stored only)
  int iwaveeffvel = 0;       // wave-effective velocity: index into q3d_effvel_words (stored only)
  int istreamwise = 0;       // 1 log-log-linear, 2 power-power-linear profiles outside the surf zone
  int itransverse = 0;       // 1 linear transverse (secondary-flow) part
  int isurfzone = 0;         // 1 surface-quadratic, 2 surface-logarithmic profiles in the surf zone

  // ---- Coefficients
  float wcdevfac = 0.0f;     // wave-current deviation factor
  float evbase = 0.0f;       // background vertical eddy viscosity, m^2/s
  float evshear = 0.0f;      // shear coefficient of the vertical eddy viscosity
  float evcel = 0.0f;        // celerity coefficient of the vertical eddy viscosity
  float evsurffac = 0.0f;    // efficiency of wave breaking in the surface stress
  float evslopebase = 0.0f;  // base slope of the linear eddy-viscosity profile
  float evslopecoef = 0.0f;  // slope coefficient of the linear eddy-viscosity profile

  // ---- Profile levels (normalised heights above the bed)
  int nzsta = 0;    // levels of the station profiles
  int nq3dlay = 0;  // levels of the layer velocities

  // ---- Arrays, allocated by q3d_init
  array1<float> dispxx{"q3d_def.dispxx"};  // (ncellsD) depth-integrated dispersion coefficients, m^3/s^2
  array1<float> dispxy{"q3d_def.dispxy"};
  array1<float> dispyy{"q3d_def.dispyy"};
  array1<float> udsx{"q3d_def.udsx"};  // (ncellsD) surface deviation of the current, m/s; q3dwavcur only
  array1<float> udsy{"q3d_def.udsy"};
  array2<float> sedq3dx{"q3d_def.sedq3dx"};  // (ncellsD, nsed) sediment flux by the deviation; sediment only
  array2<float> sedq3dy{"q3d_def.sedq3dy"};
  array1<float> zsta{"q3d_def.zsta"};  // (nzsta) station levels
  array1<float> usta{"q3d_def.usta"};  // (nzsta) station profile
  array1<float> vsta{"q3d_def.vsta"};
  array1<float> zlay{"q3d_def.zlay"};  // (nq3dlay) layer levels
  array2<float> ulay{"q3d_def.ulay"};  // (nq3dlay, ncellsD) layer velocities
  array2<float> vlay{"q3d_def.vlay"};
};

inline q3d_def_t q3d_def;

}  // namespace zefrin
