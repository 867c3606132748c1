// Boundary conditions applied in the implicit flow step: the forcing of the driven strings at the current
// time, the river flows shared among their faces, the momentum and pressure-correction conditions of every
// open string, the along-boundary forcing and set-up, and the cross-shore strings.
#pragma once

#include "boundaries/bnd_def.h"
#include "flow/flow_system.h"
#include "utilities/arrays.h"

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
// The unramped level those sums give cell j of a string at t hours after the start (ty: hours from
// 1 January, t plus the start's hour of the year); the coupling's tide value takes its levels from here.
float tidal_level(const tidal_bnd_type& r, int j, double t, double ty);
float tdb_level(const tdbwse_bnd_type& r, int j, double ty);
float tdb_level(const tdbwsevel_bnd_type& r, int j, double ty);

// Shares each flux string's qcur among its faces in proportion to depth^conv / Manning n along the
// string's inflow direction: ghost-cell velocities and the boundary face fluxes (both sides). Warns when
// the faces cannot deliver the flow (all dry, or a direction out of the domain).
void bndriver_vel();

// End of a step: each flux string's discharge from the face fluxes as they stand, checked against its qcur
// with the same warning (the step's last corrections could have moved a face of the string).
void bnd_flux_check();

// Face fluxes (both sides) of the open faces whose velocity is prescribed, flux and cross-shore strings,
// from their ghost velocities (a cross-shore face whose ghost velocity lets water out keeps its
// momentum-interpolation flux, at least 0); then the structures'. After every computation of the interior
// face fluxes.
void bndflux();

// ---- Momentum conditions of one string (cells(j) with open face faces(j), j = 1..n) ----------------------
// Each moves the open face's coefficient out of the system's acoef (implicit source sp) and, where a ghost
// velocity is imposed, puts it into su / sv; the system's ghost-cell velocities are set for the rest of the
// iteration.

// Flux strings: the ghost velocities bndriver_vel set.
void bnd_vel_flux(const uv_system& s, int n, const array1<int>& cells, const array1<int>& faces);
// Water-level strings: a ghost velocity normal to the face with the speed of the face flux.
void bnd_vel_openwse(const uv_system& s, int n, const array1<int>& cells, const array1<int>& faces);
// Single water-level strings: as bnd_vel_openwse; with velocity damping on a Cartesian or telescoping grid,
// inflow faces get the velocity of the local friction-damping balance instead; a mesh always uses the
// normal velocity.
void bnd_vel_openwse_test(const uv_system& s, int n, const array1<int>& cells, const array1<int>& faces);
// Water-level-and-velocity strings: inflow faces get (ubnd, vbnd); outflow faces are released with the
// ghost velocity extrapolated by depth ratio.
void bnd_vel_openwsevel(const uv_system& s, int n, const array1<int>& cells, const array1<int>& faces,
                        const array1<float>& ubnd, const array1<float>& vbnd);

// Pressure-correction condition of a water-level string: the ghost's corrected pressure brought to
// grav * wse(j), the face coefficient moved into the sources.
void bnd_pp(const pp_system& s, int n, const array1<int>& cells, const array1<int>& faces,
            const array1<float>& wse);

// ---- Along-boundary forcing and set-up --------------------------------------------------------------------

// x and y forcing of cell i (m^2/s^2): waves (when on the flow grid), streaming stress, quasi-3D dispersion,
// wave mass-flux friction, wind stress and the atmospheric pressure gradient. Read only; any thread.
float forcex(int i);
float forcey(int i);

// wseadj = wse plus the set-up that balances the forcing along the string, integrated outward from the
// middle cell n/2 (which keeps its level); a one-cell string keeps its forced level.
void bnd_wse_adjust(int n, const array1<int>& cells, const array1<int>& faces, const array1<float>& wse,
                    array1<float>& wseadj);

// The level a string with a set-up switch imposes: its forced level, plus the along-boundary set-up when
// the switch is on (kept in the record's wseadj).
template <class R>
const array1<float>& level_with_setup(R& r) {
  if (!r.wseadjust) return r.wsebnd;
  if (r.wseadj.size() != r.ncells) r.wseadj.allocate(r.ncells);
  bnd_wse_adjust(r.ncells, r.cells, r.faces, r.wsebnd, r.wseadj);
  return r.wseadj;
}

// Calls work(record) for strings 1..n of one kind, in record order.
template <class A, class F>
void each_string(A& records, int n, F work) {
  for (int s = 1; s <= n; ++s) work(records(s));
}

// Set-up eta(i) - eta(j) between two cells along x (along y); not called by the flow step.
float wsesetupx(int i, int j);
float wsesetupy(int i, int j);

// ---- Cross-shore strings ------------------------------------------------------------------------------------

// Normal velocities uxs / vxs of every cross-shore string from the 1-D balance of bed friction, lateral
// mixing along the string and the forcing: damped Gauss-Seidel sweeps, max(5, 30 - iter^2) of them.
void xshore_uv();
// One damped Gauss-Seidel update of a cross-shore cell's velocity w, from the mixing-weighted sum wsum of
// its neighbours' velocities, their mixing coefficients' sum dsum, the forcing src (m^2/s^2), the drag
// coefficient cd and the bed friction bf (cd times the near-bed speed, m/s): the friction takes the speed
// at least xshore_min_speed, so a still, calm, unmixed cell stays finite; 0 in a dry cell.
inline constexpr float xshore_min_speed = 0.01f;  // m/s
float xshore_update_k(float w, float wsum, float dsum, float src, float cd, float bf, int wet);
// Levels wsexs of every cross-shore string: the first cell's current level, then the forcing set-up
// integrated along the string in the direction of its middle cell's open face.
void xshore_wse();
// Pressure-correction condition of cross-shore faces: the level imposed on outflow faces, every face's
// coefficient removed. Each face's link (outflow, tlink) is kept in the string's record for
// xshore_correct.
void xshore_pp(const pp_system& s);
// The correction step at cross-shore faces, after the solve and before the gradients of pp: an outflow
// face's flux (both sides) moves by its level link, tlink (pp(ghost) - pp(cell)), and its ghost keeps the
// correction the link gave it, so the ghost reaches the cross-shore level and the converged continuity
// holds with the face's own flux; the ghosts of the other faces take their cell's correction.
void xshore_correct(array1<float>& pp, array2<float>& flux);

// ---- Face fluxes and ghost helpers ---------------------------------------------------------------------------

// The face fluxes (both sides) of one string from its ghost velocities; 0 behind a dry cell.
void fluxbnd(int n, const array1<int>& cells, const array1<int>& faces);
// Copies each open-boundary cell's value of var (ncellsD) into the ghost cell behind its open face (a
// zero-gradient boundary value); ghost cells of closed boundaries keep theirs. Sequential: a caller inside a
// parallel region runs it on one thread, with barriers around it.
void bndcopy2ghost(array1<float>& var);
// Ghost pressure and depth from the boundary cell's level (not called by the flow step).
void bndpresdepxtrap(int n, const array1<int>& cells, const array1<int>& faces);
// Ghost velocities by depth ratio (not called by the flow step).
void bndvelxtrap(int n, const array1<int>& cells, const array1<int>& faces);

// ---- Alternative treatments (not called by the flow step) -------------------------------------------------

// The water level of every water-level string imposed on the pressure itself (flux faces uncoupled).
void bound_p();
void bnd_p(int n, const array1<int>& cells, const array1<int>& faces, const array1<float>& wse);
// The ghost state of every open string set from its level (flux ghosts from the interior depth); the
// linear system is left alone.
void bound_wse();
void bnd_wse(int n, const array1<int>& cells, const array1<int>& faces, const array1<float>& wse);

}  // namespace zefrin
