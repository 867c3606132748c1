// The flow model's state: set-up from the settings, allocation and release of the state arrays, the
// wetting and drying, and the hydrodynamics summary. Everything works on flow_def and the grid record.
#pragma once

#include <string>
#include <vector>

#include "utilities/arrays.h"

namespace zefrin {

// Derives the run's values from the flow settings (gravity constants, density or salinity, viscosity,
// ramp, clock, temporal scheme, drying depths, Coriolis parameter, eddy-viscosity constants, solver type
// and iteration limits, thread count, skewness correction), allocates the state (flow_alloc) and sets
// the start wet/dry flags. Needs the grid; runs once, before the solver storage is prepared.
void flow_init();
// Its part of the restart state (utilities/restart_def.h), declared once after the set-up's init steps.
void flow_restart_state();

// The matrix solver the run can use: a five-point solver (6 to 8) on a grid without the five-point stencil
// is replaced by the default one, with a warning. Needs the grid; runs before the solver storage is
// prepared.
void flow_solver_init();

// Allocates the state arrays of the solution scheme flow_def.isolscheme and the options (three-level
// scheme, water balance, mixing-length turbulence), with their initial values.
void flow_alloc();

// Frees the state arrays at the end of the run (the wave mass-flux velocities, the water-balance depth,
// the Coriolis parameter and the explicit scheme's arrays stay).
void flow_cleanup();

// The structures' part of the wetting and drying, handed in by the caller, which sits above the
// structures component (the step, its recalculation, run set-up): wetdry sets the wet flags of structure
// cells after the depth test, pond adds the structure cells and their wet neighbours to the ponding seeds
// (src the wet flags, dst the seeds). Empty members do nothing: the flow's own set-up, before any
// structure acts, hands in none.
struct wetdry_structures {
  void (*wetdry)(array1<int>& iwet) = nullptr;
  void (*pond)(const array1<int>& src, array1<int>& dst) = nullptr;
};

// Wetting and drying: depths from the pressure, wet/dry flags by depth (mode 0 sets both ways, mode 1
// only dries), wall ghosts dry, the structure cells, the channel rules, ponded water removed unless
// ponding is on, the wet-edge flags, start values for newly wetted cells, and zero flux and face viscosity
// on every face with a dry side.
void flow_wetdry(int mode, const wetdry_structures& st);

// The older variant of flow_wetdry(0): open-boundary ghost cells follow their cells, and only faces whose
// wet state changed since the previous time level are set (a dried face to no flux and viscosity, a wetted
// one to the values interpolated from its cells). No routine of a run calls it.
void flow_wetdry0(const wetdry_structures& st);

// Dries every wet cell that no path of wet cells joins to an open boundary string or, through st.pond, to
// a structure.
void flow_pond(const wetdry_structures& st);

// The wet flags of the active and ghost cells at three stages of the wetting and drying from the present
// levels (the depth test with the walls and structures, then the channel rules, then the ponded water
// removed), with narrow channels allowed or not as `narrow` says; the flow's state is left as it was.
struct wet_stages {
  std::vector<int> by_depth, after_channels, after_ponds;  // index 1..ncellsD (0 unused)
};
wet_stages flow_wet_stages(bool narrow, const wetdry_structures& st);

// The level a cell holds at the end of an accepted step (flow_def.phold), as grav x level: its pressure p
// when wet (the flag of the step, wet == 1); otherwise what it held, ph, with the share r of its last
// change ph - ph1 (r = ctsch2 / ctsch with the three-level scheme, 0 with two levels: the three-level
// continuity of a cell without fluxes) and the rain dd that fell on it in the step.
inline float held_level_k(int wet, float p, float ph, float ph1, float r, float dd) {
  return wet == 1 ? p : ph + r * (ph - ph1) + dd;
}

// The held levels at the start of the run, once the start flags are set: read from the hot-start file
// when from_file (the file's values for the active cells, which the continuity goes on from), otherwise a
// wet cell holds its pressure and a dry cell nothing (its bed). The level before, with three levels, is
// the same.
void flow_hold_start(bool from_file);

// The held levels at the end of an accepted step (held_level_k, the step's time scheme and flags), the
// level before moving back one step; dd is the rain on a dry cell in the step, as pressure.
void flow_hold_levels(float dd);

// Volume residual (m^3) of every active cell over the last step: net outflow through its faces times the
// step, plus the gain of stored volume (the time scheme's levels of h), less the rain less evaporation of
// the step; 0 where the step kept the cell's water. Ghost entries are not touched.
void flow_volres(array1<float>& volres);

// diswall(i) of every active cell: the least, over the dry cells j != i (ghost cells included), of the
// distance between the centres of i and j less half the square root of the area of j; 1e6 when no
// cell is dry.
void distance2wall(array1<float>& diswall);

// The "Hydrodynamics" block of the settings summary, line by line.
std::vector<std::string> flow_summary_lines();
// Writes the summary block to the console and the diagnostic log.
void flow_print();

}  // namespace zefrin
