// The roller's defaults, cards and summary block.
#include <algorithm>
#include <string>
#include <vector>

#include "input/card_values.h"
#include "main/zefrin_def.h"
#include "roller/rol_def.h"
#include "roller/roller.h"
#include "utilities/diag_lib.h"
#include "utilities/fortran_format.h"

namespace zefrin {

// Holds the roller's choices in the shared rol_def: defaults first, then the cards, then a check
// that turns the roller off when the run has no inline wave model. rol_print() reports the state
// as it stands, so it shows the outcome of rol_check_mode() only when called after it. The
// mass-flux switch is reset and printed here, but no card in rol_cards() sets it.
void rol_default() {
  rol_def_t& r = rol_def;
  r.calc_roller = false;
  r.roller_mass_flux = false;
  r.roller_diss_coef = 0.1f;
  r.roller_eff_coef = 1.0f;
  r.roller_tol = 0.001f;
  r.roller_scheme = 1;
  r.roller_courant = 0.5f;
}

// Only the leading letters count and case matters: "LAX_WENDROFF" gives 2, "UPWIND2" and "SOU"
// give 3. Everything else, an empty word included, falls back to 1, so the caller must tell a real
// UPWIND from an unknown word.
int rol_scheme_code(const std::string& word) {
  if (word.compare(0, 3, "LAX") == 0) return 2;
  if (word.compare(0, 7, "UPWIND2") == 0 || word.compare(0, 3, "SOU") == 0) return 3;
  return 1;
}

void rol_cards(card_file& f, const std::string& keyword, bool& found) {
  rol_def_t& r = rol_def;
  const std::string& kw = keyword;
  found = true;
  if (is_card(kw, {"CALC_ROLLER", "SURFACE_ROLLER", "ROLLER"})) {
    read_switch(f, r.calc_roller);
  } else if (is_card(kw, {"ROLLER_DISSIPATION_COEFFICIENT", "ROLLER_DISSIPATION_COEF"})) {
    r.roller_diss_coef = read_real(f, kw, r.roller_diss_coef);
  } else if (is_card(kw, {"ROLLER_EFFICIENCY_COEFFICIENT", "ROLLER_EFFICIENCY_COEF"})) {
    r.roller_eff_coef = read_real(f, kw, r.roller_eff_coef);
  } else if (is_card(kw, {"ROLLER_NORM_TOLERANCE"})) {
    r.roller_tol = read_real(f, kw, r.roller_tol);
  } else if (is_card(kw, {"ROLLER_SCHEME", "ROLLER_TRANSPORT_SCHEME", "ROLLER_ADVECTION_SCHEME"})) {
    const std::string w = read_word(f, kw, 37);
    r.roller_scheme = rol_scheme_code(w);
    // Code 1 alone is ambiguous, so the word is looked at again: "UPWIND" and "UPWIND1" pass
    // silently, while "CENTRAL" is run as scheme 1 with a warning.
    if (r.roller_scheme == 1 && w.compare(0, 6, "UPWIND") != 0)
      warn_unknown_word(f, kw, w, "taken as UPWIND1", {"UPWIND1", "LAX", "UPWIND2", "SOU"}, "a scheme",
                        "the schemes (their first letters count)");
  } else if (is_card(kw, {"ROLLER_COURANT", "ROLLER_COURANT_NUMBER"})) {
    // Above 1 the sweeps would not settle, at 0 they would never move: the card's bounds cut it.
    r.roller_courant = read_real(f, kw, r.roller_courant);
  } else {
    found = false;
  }
}

void rol_print() {
  const rol_def_t& r = rol_def;
  std::vector<std::string> out{""};
  if (!r.calc_roller) {
    out.emplace_back("Roller Model:                   OFF");
  } else {
    out.emplace_back("Roller Model:                   ON");
    out.emplace_back(std::string("  Mass Flux:                    ") + (r.roller_mass_flux ? "ON" : "OFF"));
    out.push_back("  Dissipation Coefficient:     " + ffmt::f(r.roller_diss_coef, 6, 2));
    out.push_back("  Wave Breaking Efficiency:    " + ffmt::f(r.roller_eff_coef, 6, 2));
    out.push_back("  Courant Number:              " + ffmt::f(r.roller_courant, 6, 2));
    // Any code but 1 and 2 prints as UPWIND2, which holds because rol_scheme_code() returns only
    // 1, 2 or 3.
    const char* scheme = r.roller_scheme == 1 ? "UPWIND1" : r.roller_scheme == 2 ? "LAX" : "UPWIND2";
    out.push_back(std::string("  Transport Scheme:             ") + scheme);
  }
  diag_lib::diag_print_lines(out);
}

// Has to run after the cards and before rol_init(), which reads calc_roller to decide whether to
// allocate the roller fields and to drop the mass flux.
void rol_check_mode() {
  const zefrin_def_t& z = zefrin_def;
  rol_def_t& r = rol_def;
  // The roller is solved on the wave grid with the wave model's dissipation: it needs the wave model inline.
  if (!r.calc_roller || (z.noptset == optset_inline_waves && z.waveflag)) return;
  r.calc_roller = false;
  // Reached only with the roller asked for. Inline mode with waveflag off matches neither named
  // mode and so is reported as "not coupled".
  const char* waves = z.noptset == optset_constant_waves  ? "constant"
                      : z.noptset == optset_dataset_waves ? "read from datasets"
                                                          : "not coupled";
  diag_lib::diag_print_warning("CALC_ROLLER is ON but the roller runs only with the wave model run inline:",
                               std::string("  the waves of this run are ") + waves + "; the roller is off");
}

}  // namespace zefrin
