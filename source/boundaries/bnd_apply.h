// Boundary conditions applied in the implicit flow step: the forcing of the driven strings at the current
// time, and the river flows shared among their faces.
#pragma once

namespace zefrin {

// Evaluates every driven string at the current time with the start-up ramp: the total flow qcur of flux
// strings, the levels wsebnd of water-level strings and the velocities ubnd, vbnd of the strings that
// prescribe them, each blended from the string's start values. Once per step, before the other boundary
// routines.
void bnd_eval();

// The constituent sums: tidal and harmonic strings (step 2 of bnd_eval), and the tidal-database strings
// (steps 9 and 10), velocities turned from the database's axes into the grid's.
void bnd_eval_tidal();
void bnd_eval_tdb();

// Shares each flux string's qcur among its faces in proportion to depth^conv / Manning n along the
// string's inflow direction: ghost-cell velocities and the boundary face fluxes (both sides). Warns when
// the faces cannot deliver the flow (all dry, or a direction out of the domain).
void bndriver_vel();

// The momentum and pressure-correction conditions of open strings are not part of the flow step yet: a run
// with open strings would treat their faces as neither walls nor forced boundaries. Stops such a run before
// its first step.
void bnd_check_applied();

}  // namespace zefrin
