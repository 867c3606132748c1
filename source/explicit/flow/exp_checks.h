// The explicit solver's checks of its own limits: the gravity-wave Courant number of every step (reported,
// warned about once past the value up to which the scheme stays clean), the water level against what the
// run can make of its start and boundary levels, and the transport intervals against the bound within
// which their one explicit update over the interval stays bounded.
#pragma once

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <string>

namespace zefrin {

// The Courant number (|u| + sqrt(g h)) dt / dx above which the explicit dam breaks leave their
// tolerances (the plateau and the L1 error of the Stoker case); the run warns once past it.
inline constexpr float exp_courant_clean = 0.32f;

// The stable range of the scheme, from its linearised form (the level and the discharge advanced forward
// and backward; the momentum flux a mean discharge times the upwind face velocity). With momentum
// advection, on a uniform flow of Froude number F, it is stable for (|u| + c) dt / dx up to 0.5 as F goes
// to 0 and less as F grows (0.45 at 0.1, 0.33 at 0.5, 0.25 at 1): past 0.5 no flow is stable. Without
// advection the gravity waves alone bound it: c dt sqrt(1/dx^2 + 1/dy^2) up to 1. Past these the run stops.
inline constexpr float exp_courant_stable = 0.5f;
inline constexpr float exp_wave_courant_stable = 1.0f;

// The transport intervals: one explicit update over the interval, C' = C (1 - a - r) plus inflow and
// capacity terms, a the interval's outflow over the cell's content and r its exchange with the bed. It is
// bounded (no value past those it is made of) while a + r <= 1; past it the update overshoots, and a
// deviation that alternates from cell to cell is multiplied by 1 - 2 a - r every interval, which for the
// salinity (r = 0) grows as soon as a passes 1. Past the bound the run stops; past the share below of it,
// it warns once that the flow is near the bound.
inline constexpr float exp_interval_bound = 1.0f;
inline constexpr float exp_interval_near = 0.9f;

// What one step's cell loop gathers: the largest (|u| + sqrt(g h)) / dx (or / dy with |v|) over the wet
// cells (1/s), the largest sqrt(g h) sqrt(1/dx^2 + 1/dy^2) (1/s), the highest level of the cells whose level
// the step computes and of those a string imposes, and whether any level is not a finite number. The loops
// reduce these fields one by one.
struct exp_step_extremes {
  float cour = 0.0f;
  float wave = 0.0f;
  float level = -FLT_MAX;
  float imposed = -FLT_MAX;
  int bad = 0;
};

// Momentum advection acts (the Courant number's bound is then exp_courant_stable, otherwise the gravity
// waves' exp_wave_courant_stable): on the Cartesian grid it follows the advection scheme alone, on the
// telescoping grid "USE_ADVECTION_TERMS" as well.
bool exp_advection_acts();

// One active cell's share of those: u, v its centre velocity, d its depth (a depth that is not finite has
// no Courant number; its level stops the run). The gravity waves' number is formed only where it bounds
// the step (gravity: no advection); it stays 0 otherwise.
[[gnu::always_inline]] inline void exp_extremes_cell(float u, float v, float eta, float d, float dx, float dy,
                                                     bool computed, bool gravity, float drydep, float grav,
                                                     float& cour, float& wave, float& level, float& imposed,
                                                     int& bad) {
  if (d > drydep && d <= FLT_MAX) {
    const float c = std::sqrt(grav * d);
    cour = std::max(cour, std::max((std::fabs(u) + c) / dx, (std::fabs(v) + c) / dy));
    if (gravity) wave = std::max(wave, c * std::sqrt(1.0f / (dx * dx) + 1.0f / (dy * dy)));
  }
  if (computed)
    level = std::max(level, eta);
  else
    imposed = std::max(imposed, eta);
  if (!(std::fabs(eta) <= FLT_MAX)) bad = 1;
}

// Set-up (after the start surface): the highest start level, the margin above it, the start volume and
// wet area, and the Courant number of the start state for the set-up summary.
void exp_guard_start();

// After a step's cell velocities: keeps the step's Courant number and stops the run with "ERROR:" where a
// level is not a number, where the Courant number is past the stable range, or where a level stands above
// every start and boundary level by more than the run can make (naming the time step's card, its line and
// file, the cell, the time and the Courant number); warns once past exp_courant_clean.
void exp_guard_step(const exp_step_extremes& x);

// The levels of the active cells, where no step's check has seen them yet (before a wave run takes them,
// after the last step): a level that is not a number stops the run as exp_guard_step() does.
void exp_guard_levels();

// The second line of a progress report: the largest Courant number since the last one (then reset).
std::string exp_courant_report();

// The transport intervals: the update's factor, outflow plus exchange with the bed over the interval over
// the cell's content. Past exp_interval_near a warning naming the card and the cell (once for each card);
// past exp_interval_bound the run stops naming the card, its value, line and file, the largest stable
// interval and the cell. The Cartesian and telescoping salinity and sediment-library updates call these at
// each interval (the sediment from the adaptation of the last interval on the Cartesian grid, where the
// terms of this one are formed inside the update); the set-up calls the start check with the start
// discharges.
void exp_check_salinity_interval();
void exp_check_sediment_interval();
void exp_check_salinity_interval_tel();
void exp_check_sediment_interval_tel();
void exp_check_intervals_at_start();

}  // namespace zefrin
