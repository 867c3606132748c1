// The "Hydrodynamics" block of the settings summary.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "derivatives/der_def.h"
#include "flow/flow_def.h"
#include "flow/flow_state.h"
#include "geospatial/geo_def.h"
#include "main/zefrin_def.h"
#include "roller/rol_def.h"
#include "schemes/comp_lib.h"
#include "solvers/solv_def.h"
#include "utilities/diag_lib.h"
#include "utilities/fortran_format.h"
#include "utilities/zefrin_omp.h"

namespace zefrin {

namespace {

// The name at a code of a table, or nothing for a code outside it.
template <std::size_t N>
std::string name_at(const std::array<std::string_view, N>& table, int code) {
  // The sign is tested before the cast to size_t, because a code of -1 would turn into a huge
  // index. With three names, codes 0 to 2 give a name, and -1 or 3 gives an empty string, so the
  // summary shows the label alone.
  return code >= 0 && code < static_cast<int>(N) ? std::string(table[static_cast<std::size_t>(code)]) : std::string();
}
// The solver table carries its own index bounds, so the code is checked against those and not
// against 0 and a size as in name_at.
std::string solver_name(int isolver) {
  const array1<std::string>& t = solv_def.solvname;
  return isolver >= t.lbound() && isolver <= t.ubound() ? t(isolver) : std::string();
}

std::string on_off(bool on) { return on ? "ON" : "OFF"; }

}  // namespace

// Builds the block as one string per printed line and changes no settings; an empty string is a
// blank line. Which lines appear depends on the settings, so their number varies between runs.
std::vector<std::string> flow_summary_lines() {
  const flow_def_t& fd = flow_def;
  const zefrin_def_t& z = zefrin_def;
  const solv_def_t& sd = solv_def;
  const der_def_t& dd = der_def;
  using ffmt::es;
  using ffmt::f;
  using ffmt::i;

  std::vector<std::string> out;
  out.emplace_back("");
  out.emplace_back("Hydrodynamics");
  out.emplace_back("  Water Properties:");
  out.push_back("    Temperature:             " + f(fd.wtemp, 8, 2) + " deg C");
  // The WATER_DENSITY card sets irhow to rho_card, which hides the salinity unless iviskin is 2.
  // The two tests are joined by "or", so either property is enough to show it.
  if (fd.irhow > rho_card || fd.iviskin == 2) {
    out.push_back("    Salinity:                " + f(fd.wsal, 8, 2) + " ppt");
    out.emplace_back("      Note: Used for constant viscosity and density if not specified");
  }
  out.push_back("    Density:                  " + f(fd.rhow, 9, 2) + " kg/m^3");
  out.push_back("    Kinematic Viscosity:      " + es(fd.viskin, 11, 3) + " m^2/s");

  out.emplace_back("  Timing");
  out.push_back("    Simulation Start Time:      " + i(z.iyr, 4) + "-" + i(z.imon, 2, 2) + "-" + i(z.iday, 2, 2) + " " +
                i(z.ihr, 2, 2) + ":" + i(z.imin, 2, 2) + ":" + i(z.isec, 2, 2) + " UTC");
  out.push_back("    Hydrodynamic time step:    " + f(z.dtime, 9, 3) + " sec");
  // Written free-format, hence the one further leading blank.
  out.emplace_back(" " "        Note: Same time step for sediment, morphology change and salinity");
  out.push_back("    Simulation Duration:      " + f(z.tdurhrs, 11, 3) + " hours");
  out.push_back("    Ramp Duration:            " + f(z.rampdur, 10, 3) + " hours");

  out.emplace_back("  Wetting and Drying");
  out.push_back("    Drying Depth:            " + f(fd.hdry, 8, 3) + " m");
  out.push_back("    Water Ponding:              " + on_off(fd.ponding));
  if (fd.narrowchan) {
    out.emplace_back("    Narrow Channels:            ON");
    out.push_back("    One-cell Drying Depth: " + f(fd.hdryone, 8, 3) + " m");
    out.push_back("    Two-cell Drying Depth: " + f(fd.hdrytwo, 8, 3) + " m");
  } else {
    out.emplace_back("    Narrow Channels:            OFF");
  }
  // The wave lines depend on the option set, here and again under turbulence. The roller flux is
  // nested below the wave flux, so a roller switch that is on goes unreported while the wave flux
  // is off.
  if (z.noptset >= optset_inline_waves) {
    out.push_back("  Wave Mass Flux:               " + on_off(fd.waveflux));
    if (fd.waveflux) out.push_back("    Roller Mass Flux:           " + on_off(rol_def.roller_mass_flux));
  }

  // Only the value 1 is reported as the f-plane; any other value falls to the beta-plane branch.
  // The Coriolis card stores 1 or 2.
  if (fd.icoriolis == 1) {
    out.emplace_back("  Coriolis Approximation:       F-PLANE");
    out.push_back("    Average Latitude:         " + f(geo_def.avglat, 8, 3) + " deg");
    out.push_back("    Constant Value:           " + es(fd.fcor0, 11, 3) + " 1/s");
  } else {
    out.emplace_back("  Coriolis Approximation:       BETA-PLANE");
    out.push_back("    Average Latitude:         " + f(geo_def.avglat, 8, 3) + " deg");
    out.push_back("    Central Value:            " + es(fd.fcor0, 12, 3) + " 1/s");
  }

  out.push_back("  Turbulence Model:             " + name_at(turbmodelnames, fd.mturb));
  out.emplace_back("    Coefficients");
  out.push_back("    Constant:                  " + es(fd.visconst, 10, 3));
  // These tests rely on the numeric order of the turbulence codes: the bottom coefficient shows
  // from turb_parabolic upwards and the horizontal one from turb_subgrid_wu upwards. A model added
  // with a code out of that order would show the wrong coefficients.
  if (fd.mturb >= turb_parabolic) out.push_back("    Current Bottom Shear:      " + f(fd.visbot, 6, 3));
  if (fd.mturb >= turb_subgrid_wu) out.push_back("    Current Horizontal Shear:  " + f(fd.vishor, 6, 3));
  if (z.noptset >= optset_inline_waves) {
    out.push_back("    Wave Bottom Shear:         " + f(fd.viswave, 6, 3));
    out.push_back("    Wave Breaking:             " + f(fd.visbrk, 6, 3));
  }

  out.emplace_back("   Numerical Methods");
  if (fd.isolscheme == solscheme_implicit) {
    out.emplace_back("   Solution Scheme:            IMPLICIT");
    // This warning is part of the returned lines and does not stop the run. A step of 0.5 s brings
    // it up, a step of exactly 1 s does not.
    if (z.dtime < 1.0f) {
      out.emplace_back("");
      out.emplace_back(" WARNING: Extremely small time step for implicit scheme");
    }
    // The two schemes are tested separately, so another value of ntsch prints no temporal line.
    // The weighting factor is shown for the three-level scheme only.
    if (fd.ntsch == tsch_two_level) out.emplace_back("    Temporal Scheme:            TWO-LEVEL");
    if (fd.ntsch == tsch_three_level) {
      out.emplace_back("    Temporal Scheme:            THREE-LEVEL");
      out.push_back("    Implicit Weighting Factor: " + f(fd.wtsch, 6, 3));
    }
    // This is the scheme as selected, not always the one that runs: the card reader warns that
    // schemes from first_upwind_run_scheme on are run as UPWIND.
    out.push_back("    Advection Scheme:           " + name_at(advschemenames, fd.iadvsch));
    out.push_back("    Matrix Solver:              " + solver_name(fd.isolver));
    if (fd.isolver == solver_gssor || fd.isolver == solver_hybrid)
      out.push_back("    SOR Constant:           " + f(fd.wsor, 9, 3));
    out.push_back("    Maximum Solver Iterations:  " + i(fd.maxit, 3));
    // The solver arrays are indexed by equation. The velocity cards give the u and v equations the
    // same number, so one entry speaks for both components here and in the relaxation below.
    out.push_back("    Pressure Iterations:        " + i(sd.nitsolv(1), 3));
    out.push_back("    Velocity Iterations:        " + i(sd.nitsolv(2), 3));
    // The pressure relaxation sits in slot 8, although the pressure iteration count above is taken
    // from slot 1; the two indices are not interchangeable.
    out.push_back("    Pressure Relaxation:        " + f(sd.relax(8), 6, 3));
    out.push_back("    Velocity Relaxation:        " + f(sd.relax(2), 6, 3));
    out.push_back("    Pressure Max Residual:      " + es(fd.prmax, 9, 2));
    out.push_back("    Pressure Target Residual:   " + es(fd.prtarget, 9, 2));
    out.push_back("    Pressure Min Residual:      " + es(fd.prmin, 9, 2));
    out.push_back("    Velocity Max Residual:      " + es(fd.uvmax, 9, 2));
    out.push_back("    Velocity Target Residual:   " + es(fd.uvtarget, 9, 2));
    out.push_back("    Velocity Min Residual:      " + es(fd.uvmin, 9, 2));
    // The limit is held as a pressure, level times gravity, and gravinv turns it back into metres.
    // With gravity 9.81, a WSE_MAX of 10 m is stored as 98.1 and shown as 10.000.
    out.push_back("    Water Level Max:            " + f(fd.pmax * fd.gravinv, 7, 3) + " m");
    out.push_back("    Velocity Max:               " + f(fd.velmax, 7, 3) + " m/s");
    out.push_back("    Skewness Correction:        " + on_off(fd.skewcor));
    out.push_back("    Slope Limiter:              " + name_at(slopelimnames, dd.islopelim));
    out.push_back("    Spatial Derivative Scheme:  " + name_at(dergradnames, dd.idergrad));
  } else {
    // Any scheme code that is neither implicit nor explicit is reported as semi-implicit.
    out.emplace_back(fd.isolscheme == solscheme_explicit ? "   Solution Scheme:             EXPLICIT"
                                                         : "   Solution Scheme:             SEMI_IMPLICIT");
    // The explicit solver's staggered scheme is first order and has no Riemann solver, whatever the cards
    // say (its set-up warns about them).
    const bool exp = fd.isolscheme == solscheme_explicit;
    out.push_back("    Order Accuracy:            " + i(exp ? 1 : fd.iexporder, 3));
    // The Riemann codes start at 1 and the name table at 0, hence the minus 1: code 1 reads the
    // first name. A code of 0 becomes -1, which name_at answers with an empty string.
    out.push_back("    Riemann Solver:             " + (exp ? std::string("NONE") : name_at(riemannnames, fd.iriemann - 1)));
    out.push_back("    Spatial Derivative Scheme:  " + name_at(dergradnames, dd.idergrad));
    out.push_back("    Slope Limiter:              " + name_at(slopelimnames, dd.islopelim));
  }
  // The processors of the machine, which cap the thread card; without a card too.
  out.push_back("    Maximum Number of Threads:  " + i(fd.nprocs > 0 ? fd.nprocs : processor_count(), 3));
  // A NUM_THREADS card passes through capped_thread_count before it is stored, so this can differ
  // from the number written on the card.
  out.push_back("    Number of Threads used:     " + i(fd.nthreads, 3));
  return out;
}

// Prints the globals as they stand at the call, so the cards have to be read and the derived
// values set before it.
void flow_print() { diag_lib::diag_print_lines(flow_summary_lines()); }

}  // namespace zefrin
