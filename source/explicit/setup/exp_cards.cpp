// The explicit solver's own pass over the control file: its short list of cards, read from the first line
// to the end of the file (cards after "END_PARAMETERS" included). A line that neither this list nor the
// card loop's readers took draws a warning on the console and is passed over.
#include <cmath>
#include <algorithm>
#include <string>
#include <string_view>

#include "explicit/boundaries/exp_bndcond_def.h"
#include "explicit/setup/exp_cards.h"
#include "explicit/exp_global_def.h"
#include "explicit/boundaries/exp_structures_def.h"
#include "explicit/transport/exp_transport_def.h"
#include "explicit/explicit.h"
#include "flow/flow_def.h"
#include "input/card_file.h"
#include "input/card_pass_def.h"
#include "input/card_values.h"
#include "main/zefrin_def.h"
#include "sediment/sed_def.h"
#include "utilities/diag_lib.h"
#include "utilities/file_helpers.h"

namespace zefrin {

namespace {

constexpr int card_width = 30;

std::string line_of(const card_file& ctl, int n) { return n >= 1 && n <= ctl.line_count() ? ctl.line(n) : ""; }

[[noreturn]] void card_error(const card_file& ctl, const std::string& card, int line, const std::string& why) {
  diag_lib::diag_print_error("Could not read ZEFRIN-Flow Control file card: ", card, "  " + why,
                             "  Line " + std::to_string(line) + ": " + line_of(ctl, line), "  File: " + ctl.name());
}

// A value card of the mounds or culverts read before the count card that makes them: there is nothing yet
// to set, so it is read and not used; the structures keep their defaults.
void before_count_card(const card_file& ctl, const std::string& card, int line, const char* count_card,
                       const char* which) {
  diag_lib::diag_print_warning(card + " before " + count_card + " is read, not used: " + which +
                                   " keep their default (give it after " + count_card + ")",
                               "  Line " + std::to_string(line) + ": " + line_of(ctl, line), "  File: " + ctl.name());
}

// The card's word switch: 0 when its first three letters are "OFF", otherwise unchanged.
void off_switch(card_file& ctl, const std::string& card, int& sw) {
  if (read_word(ctl, card, 3) == "OFF") sw = 0;
}

// A count card: the count and then its values, which may run on over the following lines. The card line
// is read again from its start; afterwards ctl stands after the last line used.
template <class Fill>
void count_card(card_file& ctl, const std::string& card, int& n, Fill fill) {
  const int first = ctl.last_line_number();
  ctl.backspace();
  list_reader r(ctl);
  std::string name;
  r >> text_item{name, card_width} >> n;
  if (!r.ok()) {
    r.finish();
    card_error(ctl, card, first, "Value must be a count (an integer of 0 or more)");
  }
  const std::string text = line_of(ctl, first);
  n = static_cast<int>(bounded_item_value(ctl, card, "count", text, n, 1));
  fill(r, text);
  const bool ok = r.ok();
  r.finish();
  if (!ok) card_error(ctl, card, first, "Values must be numbers, as many as the count asks for");
}

void read_modbc_file(card_file& ctl, const std::string& card, const std::string& name) {
  exp_bndcond_def_t& b = exp_bndcond_def;
  const std::string path = card_input_name(ctl, card, name);
  card_file f;
  if (!f.open(path)) card_error(ctl, card, ctl.last_line_number(), "Boundary modification file not found: " + path);
  const int n = f.line_count();
  b.modbctime.allocate(n);
  b.modbcval.allocate(n);
  for (int k = 1; k <= n; ++k) {
    float t = 0.0f, v = 0.0f;
    list_reader r(f.line(k));
    r >> t >> v;
    if (!r.ok())
      diag_lib::diag_print_error("Could not read the boundary modification file: " + path,
                                 "  Line " + std::to_string(k) + ": " + f.line(k),
                                 "  Each line must hold a time (hours) and a value (m)");
  }
  for (int k = 1; k <= n; ++k) list_read_text(f.line(k), b.modbctime(k), b.modbcval(k));
  // An offset no water level takes (a missing-value marker, a unit slip), or a time that is not a number,
  // stops at its line, as the boundary series do, instead of ending the run as divergent.
  constexpr float offset_bound = 1.0e5f;  // m, as a water level
  for (int k = 1; k <= n; ++k)
    if (!std::isfinite(b.modbctime(k)) || !(std::fabs(b.modbcval(k)) <= offset_bound))
      diag_lib::diag_print_error("Invalid boundary modification series: " +
                                     std::string(std::isfinite(b.modbctime(k)) ? "an offset beyond +/-100000 m"
                                                                               : "a time that is not a finite number"),
                                 "  File: " + path, "  Line " + std::to_string(k) + ": " + f.line(k));
  b.modbc = true;
  b.imodbc = 1;
}

}  // namespace

bool is_exp_card(std::string_view card) {
  static constexpr std::string_view names[] = {
      "USE_ADVECTION_TERMS", "USE_MIXING_TERMS", "SED_TRAN_FORMULATION", "SED_TRAN_CALC_INTERVAL",
      "MORPH_UPDATE_INTERVAL", "A_COEFFICIENT_WATANABE", "THETA_CRITICAL", "AVALANCHE_RATE", "SALINITY_DENSITY",
      "SALINITY_CALC_INTERVAL", "TEMPERATURE_CALC_INTERVAL", "BOUND_ADVECTION_EXTRAP_COEFFIC",
      "MODIFY_BC_CONSTANT", "MODIFY_BC_VARIABLE", "COHESIVE_E", "COHESIVE_TCRIT_EROSION",
      "COHESIVE_TCRIT_DEPOSITION", "COHESIVE_WS_MAX", "COHESIVE_CONC_MAX", "COHESIVE_CONC_PEAK",
      "COHESIVE_WSE_BC", "COHESIVE_DIFF_FAC", "COHES_FLOW_BC_INPUT", "COHES_TCRIT_VARIABLE", "STRUCT_RM",
      "STRUCT_RM_POR", "STRUCT_RM_HC", "STRUCT_RM_A", "STRUCT_RM_B", "STRUCT_RM_BASE", "STRUCT_CUL",
      "STRUCT_CUL_INVERT", "STRUCT_CUL_DIA", "STRUCT_CUL_FRIC", "STRUCT_CUL_LEN", "RF_FILENAME", "RF_FRAC_RO"};
  return std::find(std::begin(names), std::end(names), card) != std::end(names);
}

void exp_claim_cards(card_file&, const std::string& keyword, bool& found) {
  found = flow_def.isolscheme == solscheme_explicit && is_exp_card(std::string_view(keyword).substr(0, card_width));
}

bool exp_card(card_file& ctl, const std::string& card) {
  exp_global_def_t& e = exp_global_def;
  exp_structures_def_t& st = exp_structures_def;
  exp_transport_def_t& tr = exp_transport_def;
  exp_bndcond_def_t& bc = exp_bndcond_def;
  const int line = ctl.last_line_number();
  auto once = [&](bool given) {
    if (given) card_error(ctl, card, line, "The card may be given only once");
  };
  // An interval below zero would pass its test at every step without a word: the card's bounds stop it.
  auto interval = [&](float& x) { x = read_real(ctl, card, x); };
  if (card == "USE_ADVECTION_TERMS") {
    off_switch(ctl, card, e.advterms);
  } else if (card == "USE_MIXING_TERMS") {
    off_switch(ctl, card, e.mixterms);
  } else if (card == "SED_TRAN_FORMULATION") {
    const std::string w = read_word(ctl, card, 12);
    if (w == "WATANABE") e.isedform = 1;
    if (w == "LUND_KAMO" || w == "EXNER") e.isedform = 2;
    if (w == "A-D") e.isedform = 3;
    if (w == "COHES") e.isedform = 5;
    if (w != "WATANABE" && w != "LUND_KAMO" && w != "EXNER" && w != "A-D" && w != "COHES")
      warn_unknown_word(ctl, card, w, "nothing changed", {"WATANABE", "LUND_KAMO", "EXNER", "A-D", "COHES"},
                        "a formulation of the explicit solver", "the formulations");
  } else if (card == "SED_TRAN_CALC_INTERVAL") {
    interval(e.dtsed);
    e.dtsed_card = {line, line_of(ctl, line)};
  } else if (card == "MORPH_UPDATE_INTERVAL") {
    interval(e.dtmorph);
  } else if (card == "A_COEFFICIENT_WATANABE") {
    e.awatanabe = read_real(ctl, card, e.awatanabe);
  } else if (card == "THETA_CRITICAL") {
    e.thetacr = read_real(ctl, card, e.thetacr);
  } else if (card == "AVALANCHE_RATE") {
    e.avalrate = read_real(ctl, card, e.avalrate);
  } else if (card == "SALINITY_DENSITY") {
    const std::string w = read_word(ctl, card, 3);
    e.saldensity = w != "OFF";
    if (w != "OFF" && w != "ON") warn_unknown_word(ctl, card, w, "taken as ON", {"ON", "OFF"});
  } else if (card == "SALINITY_CALC_INTERVAL") {
    interval(e.dtsal);
    e.dtsal_card = {line, line_of(ctl, line)};
  } else if (card == "TEMPERATURE_CALC_INTERVAL") {
    interval(e.dttemp);
  } else if (card == "BOUND_ADVECTION_EXTRAP_COEFFIC") {
    e.bndadvcoef = read_real(ctl, card, e.bndadvcoef);
  } else if (card == "MODIFY_BC_CONSTANT") {
    once(bc.modbc);
    const float v = read_real(ctl, card);
    bc.modbctime = array1_of<float>("exp_bndcond_def.modbctime", 1, {0.0f, 1.0e8f});
    bc.modbcval = array1_of<float>("exp_bndcond_def.modbcval", 1, {v, v});
    bc.modbc = true;
    bc.imodbc = 1;
  } else if (card == "MODIFY_BC_VARIABLE") {
    once(bc.modbc);
    read_modbc_file(ctl, card, read_word(ctl, card, -1));
  } else if (card == "COHESIVE_E") {
    tr.cohes_e = read_real(ctl, card, tr.cohes_e);
    e.isedform = 5;
  } else if (card == "COHESIVE_TCRIT_EROSION") {
    tr.cohes_tcero = read_real(ctl, card, tr.cohes_tcero);
  } else if (card == "COHESIVE_TCRIT_DEPOSITION") {
    tr.cohes_tcdep = read_real(ctl, card, tr.cohes_tcdep);
  } else if (card == "COHESIVE_WS_MAX") {
    tr.cohes_wsmax = read_real(ctl, card, tr.cohes_wsmax);
  } else if (card == "COHESIVE_CONC_MAX") {
    tr.cohes_cmax = read_real(ctl, card, tr.cohes_cmax);
  } else if (card == "COHESIVE_CONC_PEAK") {
    tr.cohes_cpeak = read_real(ctl, card, tr.cohes_cpeak);
  } else if (card == "COHESIVE_WSE_BC") {
    tr.cohes_wsebc = read_real(ctl, card, tr.cohes_wsebc);
  } else if (card == "COHESIVE_DIFF_FAC") {
    tr.cohes_difffac = read_real(ctl, card, tr.cohes_difffac);
  } else if (card == "COHES_FLOW_BC_INPUT") {
    tr.cohbcfile = card_input_name(ctl, card, read_word(ctl, card, -1));
    tr.cohflowbc = true;
  } else if (card == "COHES_TCRIT_VARIABLE") {
    once(tr.cohes_tcvar);
    int n = 0;
    count_card(ctl, card, n, [&](list_reader& r, const std::string& text) {
      tr.cohes_tcztab.allocate(n);
      tr.cohes_tcetab.allocate(n);
      tr.cohes_tcdtab.allocate(n);
      for (int k = 1; k <= n && r.ok(); ++k) {
        r >> tr.cohes_tcztab(k) >> tr.cohes_tcetab(k) >> tr.cohes_tcdtab(k);
        if (!r.ok()) break;
        const int at = 3 * k - 1;
        tr.cohes_tcztab(k) = static_cast<float>(bounded_item_value(
            ctl, card, "depths", text, tr.cohes_tcztab(k), at, k > 1 ? static_cast<double>(tr.cohes_tcztab(k - 1)) : std::nan("")));
        tr.cohes_tcetab(k) = static_cast<float>(bounded_item_value(ctl, card, "stresses", text, tr.cohes_tcetab(k), at + 1));
        tr.cohes_tcdtab(k) = static_cast<float>(bounded_item_value(ctl, card, "stresses", text, tr.cohes_tcdtab(k), at + 2));
      }
    });
    tr.cohes_tcvar = true;
    tr.cohes_ntcrit = n;
    diag_lib::diag_console_line("COHESIVE: Variable E and D Invoked");
    for (int k = 1; k <= n; ++k)
      diag_lib::diag_console_line(" " + std::to_string(tr.cohes_tcztab(k)) + " " + std::to_string(tr.cohes_tcetab(k)) +
                                  " " + std::to_string(tr.cohes_tcdtab(k)));
  } else if (card == "STRUCT_RM") {
    once(st.rubblemound);
    int n = 0;
    count_card(ctl, card, n, [&](list_reader& r, const std::string& text) {
      st.rmcell.allocate(n);
      for (int k = 1; k <= n && r.ok(); ++k) {
        r >> st.rmcell(k);
        if (r.ok()) st.rmcell(k) = static_cast<int>(bounded_item_value(ctl, card, "cells", text, st.rmcell(k), k + 1));
      }
    });
    st.nrm = n;
    st.rubblemound = true;
    st.structures = true;
    st.rmcellid.allocate(n);
    st.rmpor.allocate(n);
    st.rmdep.allocate(n);
    st.rmhc.allocate(n);
    st.rma.allocate(n);
    st.rmb.allocate(n);
    st.rmpor.fill(0.2f);
    st.rmdep.fill(-1.0f);
    st.rmhc.fill(2000.0f);
    st.rma.fill(0.02f);
    st.rmb.fill(3.0f);
    diag_lib::diag_console_line("Rubble Mound Structures (RM) Invoked");
    diag_lib::diag_console_line("number of RM cells = " + std::to_string(n));
  } else if (card == "STRUCT_RM_POR" || card == "STRUCT_RM_HC" || card == "STRUCT_RM_A" || card == "STRUCT_RM_B") {
    // A negative resistance coefficient would drive the flow through the mound instead of braking it: the
    // cards' bounds stop it.
    const float v = read_real(ctl, card);
    array1<float>& a = card == "STRUCT_RM_POR" ? st.rmpor : card == "STRUCT_RM_HC" ? st.rmhc
                       : card == "STRUCT_RM_A"  ? st.rma
                                                : st.rmb;
    if (a.allocated())
      a.fill(v);
    else
      before_count_card(ctl, card, line, "STRUCT_RM", "the mounds");
  } else if (card == "STRUCT_RM_BASE") {
    st.rmbase = read_real(ctl, card, st.rmbase);
  } else if (card == "STRUCT_CUL") {
    once(st.culverts);
    int n = 0;
    count_card(ctl, card, n, [&](list_reader& r, const std::string& text) {
      st.culcell1.allocate(n);
      st.culcell2.allocate(n);
      for (int k = 1; k <= n && r.ok(); ++k) {
        r >> st.culcell1(k) >> st.culcell2(k);
        if (!r.ok()) break;
        st.culcell1(k) = static_cast<int>(bounded_item_value(ctl, card, "cells", text, st.culcell1(k), 2 * k));
        st.culcell2(k) = static_cast<int>(bounded_item_value(ctl, card, "cells", text, st.culcell2(k), 2 * k + 1));
      }
    });
    st.ncul = n;
    st.culverts = true;
    st.structures = true;
    st.culinv.allocate(n);
    st.culdia.allocate(n);
    st.culfric.allocate(n);
    st.cullen.allocate(n);
    st.culinv.fill(1.0f);
    st.culdia.fill(0.67f);
    st.culfric.fill(0.025f);
    st.cullen.fill(5.0f);
    diag_lib::diag_console_line(" " + std::to_string(n) + " T");
    for (int k = 1; k <= n; ++k)
      diag_lib::diag_console_line("cul pair = " + std::to_string(st.culcell1(k)) + " " + std::to_string(st.culcell2(k)));
  } else if (card == "STRUCT_CUL_INVERT" || card == "STRUCT_CUL_DIA" || card == "STRUCT_CUL_FRIC" ||
             card == "STRUCT_CUL_LEN") {
    // The culvert law divides by the diameter and takes the root of a loss that grows with the length: the
    // cards' bounds hold them.
    const float v = read_real(ctl, card);
    array1<float>& a = card == "STRUCT_CUL_INVERT" ? st.culinv : card == "STRUCT_CUL_DIA" ? st.culdia
                       : card == "STRUCT_CUL_FRIC"  ? st.culfric
                                                    : st.cullen;
    if (a.allocated())
      a.fill(v);
    else
      before_count_card(ctl, card, line, "STRUCT_CUL", "the culverts");
  } else if (card == "RF_FILENAME") {
    const std::string name = read_word(ctl, card, -1);
    tr.rffile = card_input_name(ctl, card, name);
    if (!file_exists(tr.rffile)) card_error(ctl, card, line, "Rainfall file not found: " + tr.rffile);
    tr.rfon = true;
    e.lastunit = e.lastunit + 1;
    tr.rfunit = e.lastunit;
    diag_lib::diag_console_line("rainfall enabled using file =" + name);
    diag_lib::diag_console_line("thus rainfall set to T");
  } else if (card == "RF_FRAC_RO") {
    tr.rffracro = read_real(ctl, card, tr.rffracro);
  } else if (card == "RIEMANN_SOLVER") {
    e.riemann_given = true;  // read by the first pass; the set-up says what the explicit solver does instead
  } else if (card == "EXPLICIT_ORDER" || card == "EXPLICIT_SOLUTION_ORDER") {
    e.order_given = true;
  } else if (card == "ADVECTION_SCHEME") {
    e.advscheme_given = true;
  } else if (card == "END_PARAMETERS") {
    // read and passed over: the pass goes on to the end of the file
  } else {
    return false;
  }
  return true;
}

void exp_card_defaults() {
  exp_global_def_t& e = exp_global_def;
  // Without its card the Watanabe coefficient is the common one (0.5 unless the card gave it): a negative
  // coefficient would move sand against the current.
  e.awatanabe = sed_def.awatanabe;
  e.thetacr = -1.0f;
  e.dt = zefrin_def.dtime;
  e.drydep = flow_def.hmin;
  e.advterms = 1;
  e.mixterms = 1;
  e.lkopt = 1;
  e.bndadvcoef = 1.0f;
  exp_transport_def.cohes_difffac = 1.0f;
  e.avalrate = 0.01f;
  exp_transport_def.rfon = false;
  e.riemann_given = e.order_given = e.advscheme_given = false;
  e.dt_card = e.dtsal_card = e.dtsed_card = {};
}

void readcardfile_exp() {
  exp_global_def_t& e = exp_global_def;
  exp_card_defaults();
  card_file ctl;
  if (!ctl.open(zefrin_def.ctlfile)) diag_lib::diag_print_error(rtrim_blanks(zefrin_def.ctlfile) + " does not exist");
  e.ctl_name = ctl.name();
  const card_pass_def_t& pass = card_pass_def;
  std::string line;
  while (ctl.read_line(line)) {
    std::string card;
    // The card name is the first word, cut to 30 characters; an empty line or a "!" comment is passed over.
    if (list_read_text(line, text_item{card, card_width}) != io_ok || card.empty() || card[0] == '!') continue;
    const int n = ctl.last_line_number();
    const diag_lib::where at = ctl.card_place(card);
    // The time step is the card loop's; the limits of the step name the line it stands on.
    if (card == "HYDRO_TIMESTEP") e.dt_card = {n, line_of(ctl, n)};
    const std::size_t taken_before = card_pass_def.taken.size();
    if (exp_card(ctl, card)) {
      note_card_taken(ctl, card, n, taken_before);
      continue;
    }
    // Lines the card loop's readers took (cards, their blocks, comments) are theirs; only a line that
    // neither took is reported.
    const bool taken = n <= pass.lines_read && !std::binary_search(pass.unclaimed.begin(), pass.unclaimed.end(), n);
    if (!taken) diag_lib::diag_console_line(" WARNING: UNRECOGNIZED CARD: " + card);
  }
}

}  // namespace zefrin
