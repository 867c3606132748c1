// Wind drag laws and wind corrections. Pure functions of their 4-byte arguments and of met_def.dragfac;
// safe inside parallel loops.
#pragma once

namespace zefrin::met_lib {

// Drag coefficient at 10 m wind speed w (m/s): (dragfac / (14.56 - 2 ln max(w, 0.01)))^2 up to 30 m/s
// (Hsu's form with the von Karman constant for dragfac 0.4), above it 0.00386 - 0.00004 w, at least 0.0015.
// A speed that compares as neither (NaN) takes the upper branch.
float wind_drag_hsu(float w);

// Normalised surface roughness exp(1 - 0.4/sqrt(Cd)) of the wind (wx, wy), Cd by wind_drag_hsu.
float wind_normrough(float wx, float wy);

// Factor (zref / max(z, 0.01))^p that takes a wind measured at height z (m) to height zref; the
// one-seventh power law to 10 m by default.
float wind_heightcorr(float z, float zref = 10.0f, float p = 1.0f / 7.0f);

// Further published drag laws, not used by a run.
// Teeter's depth-dependent form, depth d in m.
float wind_drag_teeter(float w, float d);
// Piecewise linear in speed: cd1 up to w1, cd2 above w2, linear between.
float wind_drag_coeff_smith_banke(float w, float w1, float w2, float cd1, float cd2);
// Garratt (1977): 0.001 (0.75 + 0.067 w) within 0.00075..0.00264.
float wind_drag_garratt(float w);
// Large and Pond (1981): 0.001 (0.49 + 0.065 w) within 0.00075..0.00264.
float wind_drag_large_pond(float w);

}  // namespace zefrin::met_lib
