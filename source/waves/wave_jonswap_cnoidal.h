// Two point formulas of wave theory beside those of wave_column.h, not called by a run: the bottom
// orbital velocity of a JONSWAP spectrum and the cnoidal-wave solution. No state; gravity is the flow's
// grav.
#pragma once

namespace zefrin::wave_lib {

// Rms bottom orbital velocity (m/s) of a JONSWAP spectrum of significant height hs (m), peak period tp (s)
// and peak enhancement gamma, travelling in direction theta (rad) on the current (u, v) in depth h: the
// velocity spectrum of linear waves summed over 97 frequencies from 0.2 to 5 times the peak frequency in
// steps of 0.05 of it. With tm, the mean period of that velocity spectrum (s).
float waveorbrep_jonswap(float hs, float tp, float theta, float gamma, float h, float u, float v,
                         float* tm = nullptr);

// Cnoidal waves of height H and period T in depth h: Ursell number ur = L^2 H/h^3, wavelength L (m),
// celerity c (m/s) and the energy factor (variance of the surface over H^2, at most the linear 0.125).
// Newton steps on the complementary elliptic parameter q = 1 - m, at most ten, each reported on the
// console ("i = ", ", em1 = ", ", Ur = "), until the Ursell number changes by at most 0.1 %; a step that
// would take q to 0 or below is halved until it stays above 0.
void cnoidal_sol(float H, float h, float T, float& ur, float& L, float& c, float& efactor);

}  // namespace zefrin::wave_lib
