// Constant waves: one height, period and direction from cards, the same at every cell for the whole run.
#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "flow/flow_def.h"
#include "geospatial/geo_def.h"
#include "input/card_scalar.h"
#include "input/card_values.h"
#include "main/zefrin_def.h"
#include "roller/roller.h"
#include "steering/steering.h"
#include "steering/steering_def.h"
#include "steering/wave_flowgrid_def.h"
#include "utilities/diag_lib.h"
#include "utilities/file_helpers.h"
#include "utilities/fortran_format.h"
#include "utilities/math_const.h"
#include "utilities/zefrin_omp.h"
#include "waves/wave_column.h"

namespace zefrin {

namespace {

// The cards whose waves the constant waves replace.
std::string ignored_wave_cards() {
  // Called when a wave card has raised waveflag, and before noptset is overwritten, since the mode
  // selects which cards are named.
  const zefrin_def_t& z = zefrin_def;
  const steering_def_t& s = steering_def;
  if (z.noptset == optset_dataset_waves) {
    // Dataset cards are recognised by their stored paths. With only height and period given the
    // text is "  WAVE_HEIGHT_DATASET, WAVE_PERIOD_DATASET".
    std::string cards;
    for (const auto& [card, path] : {std::pair<const char*, const std::string&>{"WAVE_HEIGHT_DATASET", s.wavhgtpath},
                                     {"WAVE_PERIOD_DATASET", s.wavperpath},
                                     {"WAVE_DIRECTION_DATASET", s.wavdirpath},
                                     {"WAVE_DISS_DATASET", s.wavdisspath},
                                     {"WAVE_RSTRESS_DATASET", s.wavstrpath}})
      if (!path.empty()) cards += (cards.empty() ? "  " : ", ") + std::string(card);
    return cards;
  }
  if (!z.wavsimfile.empty()) return "  WAVE_SIM_FILE " + rtrim_blanks(z.wavsimfile) + " and the steering interval";
  return "  STEERING_INTERVAL";
}

}  // namespace

// The same values stand as initialisers in steering_def_t, which steering_default() restores;
// change both together, or the default depends on which routine ran last.
void wave_default() {
  steering_def_t& s = steering_def;
  s.wavconst = false;
  s.Whgt_const = 0.08f;
  s.Wper_const = 1.5f;
  s.Wdir_const = 0.0f;
}

void wave_cards(card_file& f, const std::string& keyword, bool& found) {
  steering_def_t& s = steering_def;
  const std::string kw = rtrim_blanks(keyword);
  int ierr = 0;
  // Assumed found and withdrawn in the last branch, whose early return also keeps wavconst from
  // being set by a foreign card.
  found = true;
  if (is_card(kw, {"CONSTANT_WAVE_HEIGHT", "WAVE_HEIGHT_CONSTANT", "SIGNIFICANT_WAVE_HEIGHT_CONSTANT"})) {
    card_scalar(f, "m", "m", s.Whgt_const, ierr);
  } else if (is_card(kw, {"CONSTANT_WAVE_PERIOD", "WAVE_PERIOD_CONSTANT", "PEAK_WAVE_PERIOD_CONSTANT"})) {
    card_scalar(f, "s", "s", s.Wper_const, ierr);
  } else if (is_card(kw, {"CONSTANT_WAVE_DIRECTION", "WAVE_DIRECTION_CONSTANT", "MEAN_WAVE_DIRECTION_CONSTANT"})) {
    card_scalar(f, "deg", "deg", s.Wdir_const, ierr);
  } else {
    found = false;
    return;
  }
  // One card is enough; the quantities without a card keep their defaults, so a height card alone
  // runs with 1.5 s and 0 degrees.
  s.wavconst = true;
}

void wave_const_init() {
  zefrin_def.noptset = optset_constant_waves;
  wave_flowgrid_def_t& w = wave_flowgrid_def;
  // Every wave field exists (zero) whatever the mode, for the components that read them.
  if (!w.Whgt.allocated()) wave_flgrid_init();
  const steering_def_t& s = steering_def;
  // With a direction of 90 and a gridangle of 30 degrees, dir is 60 degrees and the unit vector
  // (0.5, 0.866).
  const float dir = (s.Wdir_const - geo_def.gridangle) * deg2rad_f;
  // atan2 brings the angle into -pi..pi: 350 degrees on an unrotated grid is stored as -0.175 rad,
  // not 6.109.
  const float ux = std::cos(dir), uy = std::sin(dir), angle = std::atan2(uy, ux);
  for (int i = 1; i <= geo_def.ncellsD; ++i) {
    w.Eroller(i) = w.wavestry(i) = w.wavestrx(i) = w.wavediss(i) = 0.0f;
    w.Wper(i) = s.Wper_const;
    w.Whgt(i) = s.Whgt_const;
    w.wunitx(i) = ux;
    w.wunity(i) = uy;
    w.waveangle(i) = angle;
  }
  // Comes last because it reads the heights and periods just filled in; the flow depths and
  // currents must be set by then too.
  wave_const_update();
}

// Recomputes what depends on the flow: wavelength and both orbital velocities follow the present
// depth, the wavelength also the current. Height, period and direction stay as wave_const_init()
// left them.
void wave_const_update() {
  const steering_def_t& s = steering_def;
  const flow_def_t& f = flow_def;
  wave_flowgrid_def_t& w = wave_flowgrid_def;
  const float omega = twopi_f / s.Wper_const;
  const float dir = (s.Wdir_const - geo_def.gridangle) * deg2rad_f;
  // One cell at a time on the calling thread: the wavelength solver may report through the message service.
  for (int i = 1; i <= geo_def.ncells; ++i) {
    w.Worbrep(i) = 0.0f;
    w.Worb(i) = 0.0f;
    // Without waves the wavelength stays at 10 m rather than zero, while both velocities are zero.
    w.Wlen(i) = 10.0f;
    if (s.Whgt_const > 0.0f) {
      w.Wlen(i) = wave_lib::wavelength(omega, dir, f.h(i), f.u(i), f.v(i), 0.001f);
      w.Worb(i) = wave_lib::waveorb_linear(f.h(i), w.Whgt(i), w.Wper(i), w.Wlen(i));
      w.Worbrep(i) = wave_lib::waveorbrep_ss87(f.grav, f.h(i), w.Whgt(i), w.Wper(i));
    }
  }
}

// A cheaper refresh of Worb alone; Wlen and Worbrep keep the values of the last
// wave_const_update(). It calls no iterative solver and each pass writes just its own cell, so the
// loop can run in parallel.
void update_const_wave() {
  const steering_def_t& s = steering_def;
  const flow_def_t& f = flow_def;
  wave_flowgrid_def_t& w = wave_flowgrid_def;
  const int nc = geo_def.ncells;
  if (s.Whgt_const <= 0.0f) {
    for (int i = 1; i <= nc; ++i) w.Worb(i) = 0.0f;
    return;
  }
  const float T = s.Wper_const;
  const float L0 = T * T * f.grav * 0.5f / pi_f + 1.0e-15f;  // deep-water wavelength
  ZEFRIN_OMP(omp parallel for schedule(static))
  for (int i = 1; i <= nc; ++i) {
    const float h = f.h(i);
    // Dry cells must be left out: a negative depth would put a negative base into pow and give
    // NaN, and a zero depth would make L zero and divide by it.
    if (h <= 0.0f) {
      w.Worb(i) = 0.0f;
      continue;
    }
    // An explicit approximation of the dispersion relation.
    const float L = L0 * std::pow(std::tanh(std::pow(twopi_f * h / L0, 0.75f)), 0.66667f);
    // The cap keeps sinh within float range in deep water, where the velocity is practically zero
    // anyway.
    const float kh = std::min(twopi_f * h / L, 20.0f);
    // The height is limited to 0.78 of the depth: at 0.05 m the default 0.08 m wave becomes 0.039
    // m.
    const float H = std::min(s.Whgt_const, 0.78f * h);
    // For the default wave at 1 m depth, with grav 9.81: L0 is 3.51 m, L about 3.31 m, kh 1.90 and
    // the velocity about 0.051 m/s.
    w.Worb(i) = pi_f * H / (T * std::sinh(kh));
  }
}

void wave_mode_init() {
  zefrin_def_t& z = zefrin_def;
  if (steering_def.wavconst) {
    if (z.waveflag) {
      // Clearing the flag drops the coupled wave run; the warning appears only if some card had
      // asked for one.
      z.waveflag = false;
      diag_lib::diag_print_warning("Constant waves are used; ignored:", ignored_wave_cards());
    }
    z.noptset = optset_constant_waves;
  }
  // Runs in every mode, and after the constant-wave cards have had their say on noptset.
  rol_check_mode();
}

void wave_print() {
  const steering_def_t& s = steering_def;
  if (!s.wavconst) return;
  // The direction is shown as given on the card, before gridangle is taken off.
  const std::vector<std::string> out{"", "Constant Waves:",
                                     "  Significant wave height:   " + ffmt::f(s.Whgt_const, 8, 2) + " m",
                                     "  Peak wave period:          " + ffmt::f(s.Wper_const, 8, 2) + " s",
                                     "  Mean wave direction:       " + ffmt::f(s.Wdir_const, 8, 2) + " deg"};
  diag_lib::diag_print_lines(out);
}

}  // namespace zefrin
