#include "flow/flow_settings.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <initializer_list>
#include <string_view>

#include "flow/flow_def.h"
#include "input/card_datetime.h"
#include "input/card_scalar.h"
#include "input/card_values.h"
#include "input/in_lib_items.h"
#include "main/zefrin_def.h"
#include "roller/rol_def.h"
#include "schemes/comp_lib.h"
#include "solvers/solv_def.h"
#include "solvers/solv_lib.h"
#include "temperature/heat_def.h"
#include "utilities/diag_lib.h"
#include "utilities/file_helpers.h"
#include "utilities/fortran_format.h"
#include "utilities/time_lib.h"
#include "utilities/zefrin_omp.h"

namespace zefrin {

namespace {

bool begins_with(const std::string& s, std::string_view prefix) { return s.starts_with(prefix); }

// A number with an optional unit name, in the internal unit.
void read_scalar(card_file& f, std::string_view defaultunits, std::string_view internalunits, float& x) {
  int ierr = 0;
  card_scalar(f, defaultunits, internalunits, x, ierr);
}

// An integer read free-format from part of a word ("STARTING_JDATE"); a part that holds no integer ends
// the run.
int read_int_part(const std::string& kw, const std::string& word, std::size_t first, std::size_t count) {
  const std::string part = first < word.size() ? word.substr(first, count) : std::string();
  card_file text = card_file::from_text(kw, part);
  in_lib::strict_read r(text);
  int v = 0;
  r.integer(v);
  if (!r.ok())
    diag_lib::diag_print_error("Could not read ZEFRIN-Flow Control file card: ", kw,
                               "  Value must be a two-digit year and a three-digit day of the year",
                               "  Value: " + word);
  return v;
}

// The card just read and where it stands: "WSE_MAX, line 12 of case.zfcards".
std::string card_place(const card_file& f, const std::string& kw) {
  return rtrim_blanks(kw) + ", line " + std::to_string(f.last_line_number()) + " of " + f.name();
}

const char* const testing_only = "  Only recomended for testing or idealized cases";

// Day-number forms of the start date and time (jday only when asked).
void set_start_day_numbers(bool with_jday) {
  auto& z = zefrin_def;
  time_lib::calendar2julian(z.iyr, z.imon, z.iday, z.ihr, z.imin, z.isec, z.jdstart);
  z.jhrstart = 24.0f * z.jdstart;
  z.jhryear = static_cast<float>(24 * time_lib::julday(z.iyr, 1, 1));
  if (with_jday) z.jday = static_cast<int>((z.jhrstart - z.jhryear) / 24.0f);
  // From the calendar fields in double: a 4-byte day count near 40000 days rounds off minutes, which puts a
  // semidiurnal tide degrees off its phase.
  const int days = time_lib::julday(z.iyr, z.imon, z.iday) - time_lib::julday(z.iyr, 1, 1);
  z.hrsofyear = static_cast<float>(24.0 * days + z.ihr + z.imin / 60.0 + z.isec / 3600.0);
}

// ---- Water properties, wetting and drying, Coriolis -------------------------------------------------
bool water_cards(card_file& f, const std::string& kw) {
  auto& fd = flow_def;
  if (is_card(kw, {"PARAMS_FILE"})) {
    // Kept whole: a name cut to a field width would name another file.
    zefrin_def.mpfile = card_input_name(f, kw, read_word(f, kw, -1));
  } else if (is_card(kw, {"2D_MODE"})) {
    // Always two-dimensional: nothing to read.
  } else if (is_card(kw, {"GRAVITY", "GRAVITATIONAL_CONSTANT"})) {
    // Zero or upward gravity (outside the card's bounds) runs a basin without a wave celerity.
    fd.grav = read_real(f, kw, fd.grav);
  } else if (is_card(kw, {"WATER_DENSITY"})) {
    // Fresh to brine water (the card's bounds): a unit slip, 1.025 for 1025, stops at the card.
    read_scalar(f, "kg/m^3", "kg/m^3", fd.rhow);
    fd.irhow = rho_card;
  } else if (is_card(kw, {"WATER_TEMPERATURE"})) {
    read_scalar(f, "C", "C", fd.wtemp);
    heat_def.heatic = fd.wtemp;
  } else if (is_card(kw, {"WATER_VISCOSITY_KINEMATIC", "WATER_KINMATIC_VISCOSITY"})) {
    fd.viskin = read_real(f, kw, fd.viskin);
    fd.iviskin = 0;
  } else if (is_card(kw, {"MIN_DEPTH", "MINIMUM_DEPTH", "MINIMUM_WATER_DEPTH"})) {
    read_scalar(f, "m", "m", fd.hmin);
  } else if (is_card(kw, {"DRYING_DEPTH"})) {
    read_scalar(f, "m", "m", fd.hdry);
  } else if (is_card(kw, {"DRYING_DEPTH_ONE_CELL", "ONE_CELL_DRYING_DEPTH"})) {
    read_scalar(f, "m", "m", fd.hdryone);
  } else if (is_card(kw, {"DRYING_DEPTH_TWO_CELL", "TWO_CELL_DRYING_DEPTH"})) {
    read_scalar(f, "m", "m", fd.hdrytwo);
  } else if (is_card(kw, {"WATER_PONDING"})) {
    read_switch(f, fd.ponding);
  } else if (is_card(kw, {"ONE_CELL_WIDE_CHANNELS", "ONE-CELL-WIDE_CHANNELS", "NARROW_CHANNELS"})) {
    read_switch(f, fd.narrowchan);
  } else if (is_card(kw, {"CORIOLIS_APPROXIMATION", "CORIOLIS_PLANE"})) {
    const std::string word = read_word(f, kw);
    std::string w = word;
    lowercase(w);
    fd.icoriolis = begins_with(w, "b") ? 2 : 1;
    // A word of neither plane is taken as the f-plane.
    if (!begins_with(w, "b") && !begins_with(w, "f"))
      warn_unknown_word(f, kw, word, "taken as F-PLANE", {"F-PLANE", "BETA-PLANE"}, "a plane",
                        "the planes (their first letter counts)");
  } else {
    return false;
  }
  return true;
}

// ---- Time step, start and duration --------------------------------------------------------------------
bool time_cards(card_file& f, const std::string& kw) {
  auto& z = zefrin_def;
  if (is_card(kw, {"HYDRO_TIMESTEP"})) {
    float dt = 0.0f;
    read_scalar(f, "sec", "sec", dt);
    z.dtime = dt;
    z.dtimed = dt;
    z.dtime0 = dt;
    z.dtime1 = dt;
  } else if (is_card(kw, {"VARIABLE_TIMESTEP", "ADAPTATIVE_TIMESTEP"})) {
    read_switch(f, flow_def.adaptdt);
  } else if (is_card(kw, {"STARTING_DATE_TIME"})) {
    card_datetime(f, z.iyr, z.imon, z.iday, z.ihr, z.imin, z.isec);
    set_start_day_numbers(true);
  } else if (is_card(kw, {"STARTING_JDATE"})) {
    // Two-digit year and three-digit day of the year, "08123"; years up to 20 are in the 2000s.
    const std::string w = read_word(f, kw, 12);
    const int yy = read_int_part(kw, w, 0, 2);
    const int doy = read_int_part(kw, w, 2, 3);
    z.iyr = yy <= 20 ? 2000 + yy : 1900 + yy;
    // A day the year does not have would run as a day of the next year.
    const int days = days_in_month(z.iyr, 2) == 29 ? 366 : 365;
    if (doy < 1 || doy > days)
      card_values(f, kw).fail("a two-digit year and a three-digit day of the year that exist: day " +
                              std::to_string(doy) + " is not 1 to " + std::to_string(days) + " (" +
                              std::to_string(z.iyr) + ")");
    z.jday = doy;
    time_lib::julianday2calendarmonthday(z.iyr, z.jday, z.imon, z.iday);
  } else if (is_card(kw, {"STARTING_JDATE_HOUR"})) {
    z.ihr = read_int(f, kw, z.ihr);
    z.imin = 0;
    z.isec = 0;
    set_start_day_numbers(false);
  } else if (is_card(kw, {"DURATION_RUN", "SIMULATION_DURATION"})) {
    // Read straight into seconds: a duration given in seconds stays exact, where 4-byte hours times 3600
    // (1000 s -> 1000.00006 s) made the run take one step too many.
    float seconds = 0.0f;
    read_scalar(f, "hrs", "sec", seconds);
    z.tdursec = static_cast<double>(seconds);
    z.tdurhrs = z.tdursec / 3600.0;
  } else if (is_card(kw, {"DURATION_RAMP", "RAMP_DURATION"})) {
    read_scalar(f, "days", "hrs", z.rampdur);
    // Whether the number came with a unit name: a bare one is in days, the likely slip when it is long.
    std::string word, unit;
    float value = 0.0f;
    list_read_text(reread_card_line(f), text_item{word, 37}, value, text_item{unit, 10});
    z.rampdur_bare = unit.empty() || unit[0] == '!' || unit[0] == '#';
    z.rampdur_line = f.last_line_number();
    z.rampdur_file = f.name();
    z.rampdur_card = kw;
  } else if (is_card(kw, {"SPIN_UP_ITERATIONS", "SPINUP_ITERATIONS"})) {
    z.nspinup = read_int(f, kw, z.nspinup);
  } else {
    return false;
  }
  return true;
}

// ---- Turbulence and wave terms ------------------------------------------------------------------------
bool turbulence_cards(card_file& f, const std::string& kw) {
  auto& fd = flow_def;
  if (is_card(kw, {"PREDICTOR_CORRECTOR_SCHEME", "PREDICTOR_CORRECTOR"})) {
    read_switch(f, fd.predcor);
  } else if (is_card(kw, {"USE_ADVECTION_TERMS"})) {
    const std::string w = read_word(f, kw);
    if (begins_with(w, "OFF")) {
      fd.iadvsch = adv_none;
      diag_lib::diag_print_warning("Turning off advection", testing_only);
    } else if (w != "ON") {
      warn_unknown_word(f, kw, w, "nothing changed", {"ON", "OFF"});
    }
  } else if (is_card(kw, {"USE_MIXING_TERMS"})) {
    const std::string w = read_word(f, kw);
    if (begins_with(w, "OFF")) {
      fd.mturb = turb_constant;
      fd.visconst = 0.0f;
      diag_lib::diag_print_warning("Turning off diffusion", testing_only);
    } else if (w != "ON") {
      warn_unknown_word(f, kw, w, "nothing changed", {"ON", "OFF"});
    }
  } else if (is_card(kw, {"TURBULENCE_MODEL"})) {
    const std::string w = read_word(f, kw);
    if (w == "CONSTANT") {
      fd.mturb = turb_constant;
    } else if (w == "FALCONER") {
      fd.mturb = turb_falconer;
    } else if (w == "PARABOLIC") {
      fd.mturb = turb_parabolic;
    } else if (w == "SUBGRID-WU" || w == "SUBGRID_WU") {
      fd.mturb = turb_subgrid_wu;
    } else if (w == "MIXING-LENGTH" || w == "MIXING_LENGTH" || w == "MIXING") {
      fd.mturb = turb_mixing_length;
    } else if (w == "SUBGRID" || w == "SUBGRID-V2") {
      fd.mturb = turb_subgrid;
    } else {
      diag_lib::diag_print_warning("Invalid turbulence model", "  Check ZEFRIN-Flow Card File",
                                   "  Using Subgrid model");
      fd.mturb = turb_subgrid;
    }
  } else if (is_card(kw, {"EDDY_VISCOSITY_CONSTANT"})) {
    fd.visconst = read_real(f, kw, fd.visconst);
  } else if (is_card(kw, {"EDDY_VISCOSITY_BOTTOM"})) {
    fd.visbot = read_real(f, kw, fd.visbot);
  } else if (is_card(kw, {"EDDY_VISCOSITY_HORIZONTAL", "EDDY_VISCOSITY_HORIZ"})) {
    fd.vishor = read_real(f, kw, fd.vishor);
  } else if (is_card(kw, {"EDDY_VISCOSITY_WAVE"})) {
    fd.viswave = read_real(f, kw, fd.viswave);
  } else if (is_card(kw, {"EDDY_VISCOSITY_BREAKING", "VISCOSITY_COEF_WAVE_BREAKING"})) {
    fd.visbrk = read_real(f, kw, fd.visbrk);
  } else if (is_card(kw, {"EDDY_VISCOSITY_MAX_LIMIT", "EDDY_VISCOSITY_MAX", "EDDY_VISCOSITY_MAXIMUM"})) {
    fd.vismax = read_real(f, kw, fd.vismax);
  } else if (is_card(kw, {"EDDY_VISCOSITY_CROSS_DIFFUSION", "CROSS_DIFFUSION"})) {
    read_switch(f, fd.crossdiff);
    // Stored only: the momentum equations' viscous terms are formed without the transpose terms.
    if (fd.crossdiff)
      diag_lib::diag_print_warning(std::string(kw) + " ON is read, not used by this build: the eddy viscosity "
                                   "terms are formed without cross diffusion, line " +
                                   std::to_string(f.last_line_number()) + " of " + f.name());
  } else if (is_card(kw, {"WAVE_FLUX", "WAVE_MASS_FLUX", "STOKES_VELOCITY", "STOKES_VELOCITIES",
                          "WAVE_VOLUME_FLUX", "WAVE_TRANSPORT_VELOCITY"})) {
    read_switch(f, fd.waveflux);
  } else if (is_card(kw, {"ROLLER_MASS_FLUX", "ROLLER_VOLUME_FLUX", "ROLLER_FLUX_VELOCITY"})) {
    read_switch(f, rol_def.roller_mass_flux);
  } else {
    return false;
  }
  return true;
}

// ---- Numerical method, solver and convergence -----------------------------------------------------------
bool numerics_cards(card_file& f, const std::string& kw) {
  auto& fd = flow_def;
  auto& sd = solv_def;
  if (is_card(kw, {"SOLUTION_SCHEME"})) {
    const std::string w = read_word(f, kw);
    if (begins_with(w, "EXP")) {
      fd.isolscheme = solscheme_explicit;
    } else if (begins_with(w, "IMP")) {
      fd.isolscheme = solscheme_implicit;
    } else if (begins_with(w, "SEM")) {
      fd.isolscheme = solscheme_semi;
    } else {
      static constexpr std::array<std::string_view, 3> schemes = {"IMPLICIT", "EXPLICIT", "SEMI-IMPLICIT"};
      warn_unknown_word(f, kw, w, "kept " + std::string(schemes[static_cast<std::size_t>(fd.isolscheme)]),
                        {"IMP", "EXP", "SEM"}, "a scheme", "the schemes (their first three letters count)");
    }
  } else if (is_card(kw, {"RIEMANN_SOLVER"})) {
    const std::string w = read_word(f, kw);
    int found = 0;
    for (int k = 1; k <= static_cast<int>(riemannnames.size()); ++k)
      if (w == riemannnames[static_cast<std::size_t>(k - 1)]) {
        found = k;
        break;
      }
    if (found > 0)
      fd.iriemann = found;
    else
      warn_unknown_word(f, kw, w, "kept " + std::string(riemannnames[static_cast<std::size_t>(fd.iriemann - 1)]),
                        word_list(riemannnames), "a Riemann solver", "the solvers");
  } else if (is_card(kw, {"EXPLICIT_ORDER", "EXPLICIT_SOLUTION_ORDER"})) {
    fd.iexporder = read_int(f, kw, fd.iexporder);
  } else if (is_card(kw, {"HYDRO_MAX_ITERATIONS", "HYDRO_MAX_ITER", "SOLVER_MAX_ITER"})) {
    fd.maxit = read_int(f, kw, fd.maxit);
    fd.maxit0 = fd.maxit;
  } else if (is_card(kw, {"MATRIX_SOLVER", "SOLVER_TYPE"})) {
    // No match keeps the solver and says so; a type that solves nothing is refused here.
    const std::string w = read_word(f, kw);
    if (solv_type_index(w) < 0)
      warn_unknown_word(f, kw, w, "kept " + solv_def.solvname(fd.isolver), solv_type_words(), "a solver",
                        "the solvers");
    solv_select(w, fd.isolver);
  } else if (is_card(kw, {"PRESSURE_CORRECTION_FACTOR", "PRES_CORR_FAC", "PRES_COR_FAC"})) {
    fd.ppfac = read_real(f, kw, fd.ppfac);
  } else if (is_card(kw, {"PRESSURE_RELAXATION", "PRESSURE_RELAX", "PRES_RELAX"})) {
    sd.relax(8) = read_real(f, kw, sd.relax(8));
  } else if (is_card(kw, {"VELOCITY_RELAXATION", "VELOCITY_RELAX", "VEL_RELAX"})) {
    // The pressure coupling divides by the relaxation and by 1 minus it times the neighbour share: the card's
    // bounds hold it above 0 and at most 1.
    sd.relax(eq_u) = read_real(f, kw, sd.relax(eq_u));
    sd.relax(eq_v) = sd.relax(eq_u);
  } else if (is_card(kw, {"SUCCESSIVE_OVER_RELAXATION_CONSTANT", "SOR_CONSTANT"})) {
    fd.wsor = read_real(f, kw, fd.wsor);
  } else if (is_card(kw, {"PRESSURE_ITERATIONS", "PRESSURE_ITER", "PRES_ITER", "PRESS_ITER"})) {
    sd.nitsolv(eq_pp) = read_int(f, kw, sd.nitsolv(eq_pp));
    sd.nitsolv0(eq_pp) = sd.nitsolv(eq_pp);
  } else if (is_card(kw, {"VELOCITY_ITERATIONS", "VELOCITY_ITER", "VEL_ITER"})) {
    const int n = read_int(f, kw, sd.nitsolv(eq_u));
    sd.nitsolv(eq_u) = n;
    sd.nitsolv(eq_v) = n;
    sd.nitsolv0(eq_u) = n;
    sd.nitsolv0(eq_v) = n;
  } else if (is_card(kw, {"PRESSURE_MAX_RESIDUAL", "PRES_MAX_RES"})) {
    fd.prmax = read_real(f, kw, fd.prmax);
  } else if (is_card(kw, {"PRESSURE_TARGET_RESIDUAL", "PRES_TARGET_RES"})) {
    fd.prtarget = read_real(f, kw, fd.prtarget);
  } else if (is_card(kw, {"PRESSURE_MIN_RESIDUAL", "PRES_MIN_RES"})) {
    fd.prmin = read_real(f, kw, fd.prmin);
  } else if (is_card(kw, {"VELOCITY_MAX_RESIDUAL", "VEL_MAX_RES"})) {
    fd.uvmax = read_real(f, kw, fd.uvmax);
  } else if (is_card(kw, {"VELOCITY_TARGET_RESIDUAL", "VEL_TARGET_RES"})) {
    fd.uvtarget = read_real(f, kw, fd.uvtarget);
  } else if (is_card(kw, {"VELOCITY_MIN_RESIDUAL", "VEL_MIN_RES"})) {
    fd.uvmin = read_real(f, kw, fd.uvmin);
  } else if (is_card(kw, {"VELOCITY_MAX", "VELOCITY_MAXIMUM"})) {
    read_scalar(f, "m/s", "m/s", fd.velmax);
    fd.velmax = std::fabs(fd.velmax);
    fd.velmax_card = card_place(f, kw);
  } else if (is_card(kw, {"WSE_MAX", "WATER_SURFACE_ELEVATION_MAXIMUM", "WATER_LEVEL_MAX",
                          "WATER_LEVEL_MAXIMUM"})) {
    // A pressure limit: the level times the gravity in force at this card.
    float level = fd.grav > 0.0f ? fd.pmax / fd.grav : 0.0f;
    read_scalar(f, "m", "m", level);
    fd.pmax = std::fabs(level * fd.grav);
    fd.pmax_card = card_place(f, kw);
  } else if (is_card(kw, {"ADVECTION_SCHEME"})) {
    const std::string w = read_word(f, kw);
    int found = -1;
    for (int k = 0; k < static_cast<int>(advschemenames.size()); ++k)
      if (w == advschemenames[static_cast<std::size_t>(k)]) {
        found = k;
        break;
      }
    const std::string where = ", line " + std::to_string(f.last_line_number()) + " of " + f.name();
    if (found >= 0) {
      fd.iadvsch = found;
    } else {
      warn_unknown_word(f, kw, w, "kept " + std::string(advschemenames[static_cast<std::size_t>(fd.iadvsch)]),
                        word_list(advschemenames), "a scheme", "the schemes");
    }
    // MINMOD to SMART have no correction of their own: every transport equation runs them as UPWIND.
    if (found >= first_upwind_run_scheme)
      diag_lib::diag_print_warning("ADVECTION_SCHEME " + w + " is read, not used by this build: the transport "
                                   "runs UPWIND" + where);
    if (fd.iadvsch == adv_none) diag_lib::diag_print_warning("Turning off advection", testing_only);
  } else if (is_card(kw, {"TEMPORAL_SCHEME", "IMPLICIT_SCHEME"})) {
    const std::string w = read_word(f, kw);
    fd.wtsch = w == "THREE-LEVEL" ? 1.0f : 0.0f;
    if (w != "THREE-LEVEL" && w != "TWO-LEVEL")
      warn_unknown_word(f, kw, w, "taken as TWO-LEVEL", {"TWO-LEVEL", "THREE-LEVEL"}, "a scheme", "the schemes");
  } else if (is_card(kw, {"IMPLICIT_WEIGHTING_FACTOR"})) {
    fd.wtsch = read_real(f, kw, fd.wtsch);
  } else if (is_card(kw, {"NUM_THREADS", "OPENMP_THREADS"})) {
    // At least one thread: a count of 0 or below would leave the parallel loops without any.
    const int n = read_int(f, kw, fd.nthreads);
    fd.nprocs = processor_count();
    fd.nthreads = capped_thread_count(n);
  } else if (is_card(kw, {"SKEWNESS_CORRECTION"})) {
    read_switch(f, fd.skewcor);
  } else if (is_card(kw, {"VOLUME_CONSERVATION_CORRECTION", "VOLUME_CORRECTION", "WATER_VOLUME_CORRECTION"})) {
    read_switch(f, fd.volcorr);
  } else if (is_card(kw, {"MAKE_FLOW_1D"})) {
    fd.iflow1d = read_int(f, kw, fd.iflow1d);
  } else if (is_card(kw, {"WATER_BALANCE", "WATER_VOLUME_BALANCE"})) {
    read_switch(f, fd.watbal);
  } else {
    return false;
  }
  return true;
}

}  // namespace

void flow_default() {
  static_cast<flow_settings_t&>(flow_def) = flow_settings_t{};

  // Time-loop values of the run control.
  zefrin_def.rampdur = 0.0f;
  zefrin_def.rampdur_line = 0;
  zefrin_def.rampdur_bare = false;
  zefrin_def.ramp = 0.0f;
  zefrin_def.telapse = 21600.0f;
  zefrin_def.telapse_card.clear();
  zefrin_def.nscreen = 20;
  zefrin_def.timestart = 0.0f;
  zefrin_def.nramp = 0;
  zefrin_def.nspinup = 0;

  // Solver relaxation factors; iteration counts not given (0) and residual norms cleared.
  auto& sd = solv_def;
  sd.relax(1) = 1.0f;
  for (int ieq = 2; ieq <= 5; ++ieq) sd.relax(ieq) = 0.8f;
  sd.relax(6) = 0.6f;
  sd.relax(7) = 0.6f;
  sd.relax(8) = 1.0f;
  for (int ieq = 1; ieq <= 5; ++ieq) {
    sd.nitsolv0(ieq) = 0;
    sd.rnorm(ieq) = 0.0f;
  }
}

void flow_cards(card_file& f, const std::string& keyword, bool& found) {
  const std::string kw = rtrim_blanks(keyword);
  found = water_cards(f, kw) || time_cards(f, kw) || turbulence_cards(f, kw) || numerics_cards(f, kw);
}

}  // namespace zefrin
