// Quasi-3D defaults, cards, initialisation and summary.
#include <algorithm>
#include <array>
#include <initializer_list>
#include <string>
#include <string_view>

#include "flow/flow_def.h"
#include "geospatial/geo_def.h"
#include "input/card_values.h"
#include "quasi3d/q3d_def.h"
#include "quasi3d/quasi3d.h"
#include "sediment/sed_def.h"
#include "utilities/diag_lib.h"
#include "utilities/file_helpers.h"
#include "utilities/fortran_format.h"

namespace zefrin {

namespace {

// Keeps the quasi-3D settings in the shared q3d_def. q3d_default() fills them, q3d_cards()
// overwrites them card by card, q3d_init() reconciles them and sizes the arrays, and q3d_print()
// writes the lines built by q3d_summary_lines(). That order matters: the real and integer cards
// hand the current value to their reader, the array sizes come from the card counts, and the
// viscosity coefficients can still change in q3d_init(). Profile options are held as positions in
// word tables, which serve both to read a card and to print the setting.
template <std::size_t N>
std::string word_at(const std::array<std::string_view, N>& words, int k) {
  // The sign is tested before the cast, since a negative k would turn into a huge index. In a
  // table of three words, k = 2 gives the last one and k = 3 or -1 gives an empty string.
  return k >= 0 && k < static_cast<int>(N) ? std::string(words[static_cast<std::size_t>(k)]) : std::string();
}

// The option word of the card line, matched exactly against the table; no match leaves the setting and says so.
template <std::size_t N>
void read_option(card_file& f, const std::string& kw, const std::array<std::string_view, N>& words, int& setting) {
  std::string w;
  card_values(f, kw).word(w, 37);
  // Trailing blanks would make a valid word miss the exact comparison below.
  w = rtrim_blanks(w);
  for (std::size_t k = 0; k < N; ++k)
    if (words[k] == w) {
      // The position itself is the stored code, so the third word stores 2. Reordering a table
      // changes what the named constants, such as surfzone_log, stand for.
      setting = static_cast<int>(k);
      return;
    }
  warn_unknown_word(f, kw, w, "kept " + word_at(words, setting), word_list(words));
}

}  // namespace

// Runs before the cards, since it overwrites whatever they have set.
void q3d_default() {
  q3d_def_t& q = q3d_def;
  q.q3d = false;
  q.q3d_to_flow = true;
  q.q3dwavcur = false;
  q.wcdevfac = 0.5f;
  q.iwaveeffvel = 1;
  q.istreamwise = streamwise_log;
  q.itransverse = 0;
  q.isurfzone = surfzone_none;
  q.evslopebase = 0.05f;
  q.evslopecoef = 0.0085f;
  q.evshear = 0.067f;
  q.evcel = 0.0f;
  q.evbase = 1.0e-4f;
  q.evsurffac = 0.5f;
  q.nzsta = 50;
  q.nq3dlay = 3;
  q.q3dlay = false;
}

void q3d_cards(card_file& f, const std::string& card, bool& found) {
  // Claimed until proven otherwise: only the final else clears the flag, so a new branch needs no
  // line for it.
  found = true;
  q3d_def_t& q = q3d_def;
  const std::string kw = rtrim_blanks(card);
  if (is_card(kw, {"QUASI3D_MODE", "Q3D_MODE"})) {
    read_switch(f, q.q3d);
  } else if (is_card(kw, {"QUASI3D_TO_FLOW"})) {
    read_switch(f, q.q3d_to_flow);
  } else if (is_card(kw, {"QUASI3D_WAVE_CURRENT", "QUASI3D_WAVE_CURRENT_INTERACTION", "WAVE_CUR_DEV_INTER"})) {
    read_switch(f, q.q3dwavcur);
  } else if (is_card(kw, {"WAVE_CUR_DEV_INTER_FACTOR"})) {
    q.wcdevfac = read_real(f, kw, q.wcdevfac);
    // The factor also drives the switch: 0.5 turns the correction on and 0 turns it off. When the
    // switch card is given as well, the later of the two decides.
    q.q3dwavcur = q.wcdevfac > 1.0e-6f;
  } else if (is_card(kw, {"WAVE_EFFECTIVE_VELOCITY"})) {
    read_option(f, kw, q3d_effvel_words, q.iwaveeffvel);
  } else if (is_card(kw, {"STREAMWISE_PROFILE"})) {
    read_option(f, kw, q3d_streamwise_words, q.istreamwise);
  } else if (is_card(kw, {"TRANSVERSE_PROFILE"})) {
    read_option(f, kw, q3d_transverse_words, q.itransverse);
  } else if (is_card(kw, {"SURFZONE_PROFILE"})) {
    read_option(f, kw, q3d_surfzone_words, q.isurfzone);
  } else if (is_card(kw, {"EDDY_VISCOSITY_VERTICAL_SLOPE", "EDDY_VISCOSITY_VERTICAL_SLOPE_BASE"})) {
    // The floor keeps the slope base above zero, so a card value of 0 becomes 1.0e-6; the
    // coefficients below may be exactly 0.
    q.evslopebase = std::max(read_real(f, kw, q.evslopebase), 1.0e-6f);
  } else if (is_card(kw, {"EDDY_VISCOSITY_VERTICAL_SLOPE_COEF", "EDDY_VISCOSITY_VERTICAL_SLOPE_COEFF"})) {
    q.evslopecoef = std::max(read_real(f, kw, q.evslopecoef), 0.0f);
  } else if (is_card(kw, {"EDDY_VISCOSITY_VERTICAL_SHEAR"})) {
    q.evshear = std::max(read_real(f, kw, q.evshear), 0.0f);
  } else if (is_card(kw, {"EDDY_VISCOSITY_VERTICAL_CELERITY"})) {
    q.evcel = std::max(read_real(f, kw, q.evcel), 0.0f);
  } else if (is_card(kw, {"EDDY_VISCOSITY_VERTICAL_BASE", "EDDY_VISCOSITY_VERTICAL_CONSTANT",
                          "EDDY_VISCOSITY_VERTICAL_BACKGROUND"})) {
    q.evbase = std::max(read_real(f, kw, q.evbase), 1.0e-6f);
  } else if (is_card(kw, {"EDDY_VISCOSITY_VERTICAL_EFFICIENCY", "EDDY_VISCOSITY_VERTICAL_EFF"})) {
    q.evsurffac = read_real(f, kw, q.evsurffac);
  } else if (is_card(kw, {"VERTICAL_GRID_NUMBER", "VERTICAL_GRID_NUMBER_STATION", "STATION_VERTICAL_GRID_NUMBER",
                          "SAVEPOINT_VERTICAL_GRID_NUMBER"})) {
    // Out-of-range counts are cut, not refused: 3 becomes 5 and 250 becomes 100.
    q.nzsta = std::clamp(read_int(f, kw, q.nzsta), 5, 100);
  } else if (is_card(kw, {"VERTICAL_GRID_NUMBER_LAYERS", "GLOBAL_VERTICAL_GRID_NUMBER", "VERTICAL_LAYERS_NUMBER"})) {
    // At least two layers are needed because q3d_init() divides by nq3dlay - 1.
    q.nq3dlay = std::clamp(read_int(f, kw, q.nq3dlay), 2, 10);
    // Giving a layer count also asks for the layers; a later QUASI3D_LAYERS card can still turn
    // them off.
    q.q3dlay = true;
  } else if (is_card(kw, {"QUASI3D_LAYERS"})) {
    read_switch(f, q.q3dlay);
  } else {
    found = false;
  }
}

// Needs the final cards, the cell count, flow_def.viskin and the sediment settings, because sizes
// and limits are taken from them here and later changes to the counts do not resize anything.
void q3d_init() {
  q3d_def_t& q = q3d_def;
  const int nd = geo_def.ncellsD;
  q.dispxx.allocate(nd);
  q.dispxy.allocate(nd);
  q.dispyy.allocate(nd);
  // The surface deviations are written by the surface-velocity routines too, with or without the
  // wave-current correction, so they are always there.
  q.udsx.allocate(nd);
  q.udsy.allocate(nd);
  if (sed_def.sedtrans) {
    q.sedq3dx.allocate(nd, sed_def.nsed);
    q.sedq3dy.allocate(nd, sed_def.nsed);
  }
  // The card's own floor is a fixed 1.0e-6; this one raises the base further when viskin is
  // larger.
  q.evbase = std::max(q.evbase, flow_def.viskin);
  // Only one of the shear and celerity terms acts; a celerity coefficient wins.
  if (q.evcel > 1.0e-6f) q.evshear = 0.0f;
  // Relies on the line above having run first. With evcel = 0.1 and the default evshear = 0.067,
  // evshear is already 0 here and evcel survives; in the other order the default shear would wipe
  // out the celerity card.
  if (q.evshear > 1.0e-6f) q.evcel = 0.0f;
  q.zsta.allocate(q.nzsta);
  q.usta.allocate(q.nzsta);
  q.vsta.allocate(q.nzsta);
  // Evenly spaced levels strictly between bed and surface: 50 levels run from 1/51 = 0.0196 to
  // 50/51 = 0.980.
  for (int k = 1; k <= q.nzsta; ++k) q.zsta(k) = static_cast<float>(k) / static_cast<float>(q.nzsta + 1);
  // Levels already present are kept; otherwise they are spread evenly from 0 to 1 with the ends
  // pulled inside. Three layers give 0.02, 0.5 and 0.98.
  if (!q.zlay.allocated()) {
    q.zlay.allocate(q.nq3dlay);
    for (int k = 1; k <= q.nq3dlay; ++k)
      q.zlay(k) = std::min(std::max(static_cast<float>(k - 1) / static_cast<float>(q.nq3dlay - 1), 0.02f), 0.98f);
  }
  q.ulay.allocate(q.nq3dlay, nd);
  q.vlay.allocate(q.nq3dlay, nd);
}

// The heading is fixed text and q3d is not tested, so whether to print the block is the caller's
// decision.
std::vector<std::string> q3d_summary_lines() {
  const q3d_def_t& q = q3d_def;
  using ffmt::f;
  std::vector<std::string> out;
  out.emplace_back("Quasi-3D Mode:                  ON  (BETA)");
  out.emplace_back(std::string("  Q3D to 2DH Interaction:       ") + (q.q3d_to_flow ? "ON" : "OFF"));
  if (q.q3dwavcur) {
    out.emplace_back("  Wave-current Interaction:     ON");
    out.push_back("    Factor:                    " + f(q.wcdevfac, 8, 5));
  } else {
    out.emplace_back("  Wave-current Interaction:     OFF");
  }
  out.emplace_back("  Profiles:");
  out.push_back("    Streamwise:                 " + word_at(q3d_streamwise_words, q.istreamwise));
  out.push_back("    Transverse:                 " + word_at(q3d_transverse_words, q.itransverse));
  out.push_back("    Surf zone:                  " + word_at(q3d_surfzone_words, q.isurfzone));
  out.emplace_back("  Vertical Viscosity: ");
  out.push_back("    Base Value:                " + f(q.evbase, 8, 5));
  out.push_back("    Surface Stress Factor:     " + f(q.evsurffac, 8, 5));
  out.push_back("    Shear Coefficient:         " + f(q.evshear, 8, 5));
  out.push_back("    Celerity Coefficient:      " + f(q.evcel, 8, 5));
  // The slope pair is listed only when the logarithmic surf-zone profile is selected.
  if (q.isurfzone == surfzone_log) {
    out.push_back("    Slope Base Value:          " + f(q.evslopebase, 8, 5));
    out.push_back("    Slope Coefficient:         " + f(q.evslopecoef, 8, 5));
  }
  return out;
}

void q3d_print() {
  // Two empty lines before the block on the console, one in the log.
  diag_lib::diag_console_line("");
  std::vector<std::string> lines{""};
  for (std::string& s : q3d_summary_lines()) lines.push_back(std::move(s));
  diag_lib::diag_print_lines(lines);
}

}  // namespace zefrin
