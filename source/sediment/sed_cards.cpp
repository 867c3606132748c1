// Defaults and control-file cards of the sediment component. Option words are compared as written (no case
// folding); a word that matches nothing warns and leaves its setting as it was unless a card says otherwise.
// A card may come several times: the last one wins, and the order of the cards decides where two touch one
// setting.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "flow/flow_def.h"
#include "input/card_counts.h"
#include "input/card_dataset.h"
#include "input/card_values.h"
#include "main/zefrin_def.h"
#include "sediment/sed_card_values.h"
#include "sediment/sed_def.h"
#include "sediment/sediment.h"
#include "solvers/solv_def.h"
#include "utilities/diag_lib.h"
#include "utilities/file_helpers.h"

namespace zefrin {

using namespace sed_cards_detail;

namespace {

// A count of list values from the card line, against its card's "count" row of the bounds table: outside it,
// or beyond the values the file holds, the run stops naming the card.
int read_count(card_file& f, const std::string& kw) {
  int n = 0;
  // This reader takes only the count. read_list opens the line again with a reader of its own, so
  // the two calls do not depend on where the other one stopped.
  card_values(f, kw).integer(n, "count");
  check_count(f, kw, f.last_line_number(), n);
  return n;
}

// The card line again: its count, then n numbers, in order, each against its item's row of the bounds table.
std::vector<float> read_list(card_file& f, const std::string& kw, int n, std::string_view item) {
  int count = 0;
  // A negative n would turn into a huge size_t, so it is held at 0 and gives an empty list.
  std::vector<float> v(static_cast<std::size_t>(std::max(n, 0)));
  card_values c(f, kw);
  // The count is read a second time only to step past it; the caller's n decides how many numbers
  // follow.
  c.integer(count);
  for (float& x : v) c.real(x, item);
  return v;
}

// Takes its argument by value, so the list read from the card can be moved in, sorted and handed
// back without touching a caller's copy.
std::vector<float> sorted(std::vector<float> v) {
  std::sort(v.begin(), v.end());
  return v;
}

void stop_class_count() {
  diag_lib::diag_print_error("Number of sediment classes is defined incorrectly",
                             "  Check card: SEDIMENT_SIZE_CLASS_DIAMETER");
}

// Class diameters from a list card: sorted, finest first, each given as a diameter.
void set_class_diameters(card_file& f, const std::string& kw, int n) {
  auto& s = sed_def;
  // The whole list is read and checked before any class changes. Diameters given as 0.5, 0.2, 0.3
  // become classes 1 to 3 with 0.2, 0.3, 0.5, so a class number follows the size and not the place
  // on the card.
  const std::vector<float> d = sorted(read_list(f, kw, n, "diameters"));
  // sedclass_resize() takes no argument, so nsed has to be set before it; the loop below then
  // relies on records 1 to n being there.
  s.nsed = n;
  sedclass_resize();
  for (int k = 1; k <= n; ++k) {
    // The class records count from 1 and the vector from 0, hence k - 1.
    s.sedclass(k).diameter = d[static_cast<std::size_t>(k - 1)];
    s.sedclass(k).idiaminp = diam_characteristic;
  }
  s.singlesize = false;
}

// The single grain-size cards: one class of that diameter (mm) over one layer.
void set_single_grain(card_file& f, const std::string& kw) {
  auto& s = sed_def;
  // The present grain size goes in as the value the card replaces. The bounds are tested on the
  // result in mm, after the unit has been applied, so a size given in another unit meets the same
  // limits.
  s.grainsize = grain_size_mm(f, kw, read_scalar(f, "mm", "mm", s.grainsize));
  // Both counts are set before the two resize calls, and record 1 is written only after them.
  // Classes and layers declared by earlier cards are reduced to one of each.
  s.nsed = 1;
  s.nlay = 1;
  sedclass_resize();
  bedlay_resize();
  s.sedclass(1).diameter = s.grainsize;
  s.singlesize = true;
}

// Lets a loop run over the layer records without making them: an array not yet allocated counts as
// 0 and the loop body is skipped.
int nrecords(const array1<bedlayer_type>& a) { return a.allocated() ? a.size() : 0; }

// ---- General transport settings ------------------------------------------------------------------------
bool general_cards(card_file& f, const std::string& kw) {
  // This reader and the ones after it return true as soon as the keyword is one of theirs, even
  // when its word is unknown and nothing was set. False means only that the next reader should try
  // the keyword.
  auto& s = sed_def;
  if (kw == "CALC_SEDIMENT_TRANSPORT") {
    read_switch(f, s.sedtrans);
  } else if (is_card(kw, {"SED_TRAN_FORMULATION", "SED_TRANS_FORMULATION"})) {
    // The explicit solver's card pass reads its own words of this card and says which it does not take.
    const std::string w = read_word(f, kw, word_len);
    // Three letters decide among five names. With the explicit solver the silent match_word is
    // used, since that solver's own pass reports the words it does not take; otherwise an unknown
    // word warns here.
    int k = flow_def.isolscheme == solscheme_explicit ? match_word(w, s.sedmodelnames, 1, 5, 3)
                                                      : match_card_word(f, kw, w, s.sedmodelnames, 1, 5, 3);
    // An unknown word falls back to the model already set, so the lines below leave it as it is.
    if (k == 0) k = s.isedmodel;
    // Positions beyond sedmodel_exner are brought down to it. The two tests below therefore look
    // at k, which still holds the position of the word, and not at isedmodel, where the difference
    // is already gone.
    s.isedmodel = std::min(k, sedmodel_exner);
    if (k == 4) s.icapac = capac_watanabe;  // WATANABE: an Exner model with that capacity
    if (k == 5) s.icapac = capac_lundkamo;  // LUND_KAMO
    // The explicit solver runs its own advection-diffusion model: its card pass decides.
    if (s.isedmodel == sedmodel_ad && flow_def.isolscheme != solscheme_explicit)
      diag_lib::diag_print_error("A-D model is currently not supported in the inline model");
  } else if (is_card(kw, {"SED_TRAN_CALC_INTERVAL", "MORPH_UPDATE_INTERVAL"})) {
    // The explicit solver's cards: nothing for the implicit model.
  } else if (is_card(kw, {"NET_TRANSPORT_CAPACITY", "TRANSPORT_FORMULA"})) {
    // Two letters are enough here, and 0 for an unknown word must not reach icapac, which holds a
    // position in capacnames.
    const int k = match_card_word(f, kw, read_word(f, kw, word_len), s.capacnames, 1, 5, 2);
    if (k > 0) s.icapac = k;
  } else if (kw == "A_COEFFICIENT_WATANABE") {
    s.awatanabe = read_real(f, kw, s.awatanabe);
  } else if (is_card(kw, {"CONCENTRATION_CAPACITY_MAX", "CONCENTRATION_CAPACITY_MAX_TOTAL", "CAPACITY_MAX_TOTAL"})) {
    s.Ctmax = read_real(f, kw, s.Ctmax);
  } else if (kw == "SEDIMENT_DENSITY") {
    s.rhosed = read_scalar(f, "kg/m^3", "kg/m^3", s.rhosed);
  } else if (kw == "SEDIMENT_POROSITY") {
    // The value is stored first and kept whatever the warnings say. Both limits are exclusive: 0.3
    // and 0.46 themselves pass without a message.
    s.poro = read_real(f, kw, s.poro);
    const std::string value = "  Porosity: " + free_text(s.poro);
    const char* note = "  Note: The sediment porosity is not a calibration parameter";
    if (s.poro < 0.3f) {
      diag_lib::diag_print_warning("Extremely low sediment porosity specified", value, "  Consider using a larger value",
                                   note);
    } else if (s.poro > 0.46f) {
      diag_lib::diag_print_warning("Extremely high sediment porosity specified", value, note);
    }
  } else if (kw == "SEDIMENT_COREY_SHAPE_FACTOR") {
    s.corey = read_real(f, kw, s.corey);
    if (s.corey < 0.3f)
      diag_lib::diag_print_warning("Relatively small Corey shape factor specified",
                                   "  Corey Shape Factor: " + free_text(s.corey));
  } else if (kw == "BED_LOAD_SCALE_FACTOR") {
    s.scalebed = read_real(f, kw, s.scalebed);
  } else if (kw == "SUSP_LOAD_SCALE_FACTOR") {
    s.scalesus = read_real(f, kw, s.scalesus);
  } else if (kw == "MORPH_ACCEL_FACTOR") {
    s.scalemorph = read_real(f, kw, s.scalemorph);
    // Only a warning: a factor of 40 is still used as given, and exactly 30 says nothing.
    if (s.scalemorph > 30.0f)
      diag_lib::diag_print_warning("Morphologic acceleration factor set above", "   the recommended upper limit of 30");
  } else if (is_card(kw, {"CALC_MORPH_DURING_RAMP", "MORPH_DURING_RAMP_CALC"})) {
    // OFF: the bed waits for the ramp as it stands when the card is read.
    if (read_switch(f, s.calcmorph) && !s.calcmorph) s.tStartMorph = zefrin_def.rampdur;
  } else if (is_card(kw, {"MORPH_START_TIME", "BED_CHANGE_START_TIME"})) {
    // A number without a unit is taken as days and stored in hours, so 2 becomes 48. Code that
    // compares tStartMorph with a time must use hours.
    s.tStartMorph = read_scalar(f, "days", "hours", s.tStartMorph);
  } else if (is_card(kw, {"CALC_BED_COMPOSITION", "BED_COMPOSITION_CALC"})) {
    read_switch(f, s.calcbedcomp);
  } else if (is_card(kw, {"BED_COMPOSITION_START_TIME", "BED_COMP_START_TIME"})) {
    // As with the morphology start time, a bare number means days while the setting holds hours.
    s.tStartBedComp = read_scalar(f, "days", "hours", s.tStartBedComp);
  } else if (is_card(kw, {"BED_CHANGE_MAX", "BED_CHANGE_MAXIMUM", "MAXIMUM_BED_CHANGE", "MAX_BED_CHANGE"})) {
    s.dzbmax = read_real(f, kw, s.dzbmax);
  } else if (is_card(kw, {"TOTAL_LOAD_CORR_FACTOR_CONSTANT", "TOTAL_LOAD_CORRECTION_FACTOR_CONSTANT"})) {
    s.btkconst = read_real(f, kw, s.btkconst);
    // Giving the constant also selects the constant method, so a CONCENTRATION_PROFILE card read
    // later takes the choice back, as it sets ibt too.
    s.ibt = btk_constant;
  } else if (kw == "CONCENTRATION_PROFILE") {
    // The exponential profile is set before the word is matched, so an unknown word replaces an
    // earlier choice and does not keep it. The warning text passed below tells the user so.
    s.iconcprof = concprof_exponential;
    const int k = match_card_word(f, kw, read_word(f, kw, word_len), s.profnames, 1, 4, 3, "taken as EXPONENTIAL");
    if (k > 0) s.iconcprof = k;
    // ROUSE and VAN_RIJN: the Rouse profile
    s.ibt = s.iconcprof == concprof_rouse || s.iconcprof == concprof_vanrijn ? btk_rouse : btk_exponential;
  } else if (kw == "SCHMIDT_NUMBER") {
    s.schmidt = read_real(f, kw, s.schmidt);
    // The Schmidt number and the constant mixing coefficient exclude each other through lsedmix.
    // Both values stay stored, and the card read last decides which one holds.
    s.lsedmix = false;
  } else if (is_card(kw, {"SEDIMENT_CONSTANT_MIX_COEFF", "SEDIMENT_CONSTANT_MIX_COEFFICIENT"})) {
    s.sedmixconst = read_real(f, kw, s.sedmixconst);
    s.lsedmix = true;
  } else if (kw == "BEDLOAD_DISPERSION_PARAMETER") {
    s.bedloaddisp = read_real(f, kw, s.bedloaddisp);
  } else if (is_card(kw, {"GLOBAL_SEDIMENT_BUDGET", "GLOBAL_SEDIMENT_BALANCE"})) {
    read_switch(f, s.sedbalance);
  } else if (is_card(kw, {"SEDIMENT_MAX_ITERATIONS", "SEDIMENT_MAX_ITER"})) {
    s.maxitsed = read_int(f, kw, s.maxitsed);
  } else if (is_card(kw, {"SEDIMENT_CONCENTRATION_ITERATIONS", "SEDIMENT_TRANSPORT_ITERATIONS"})) {
    // The solver's sweeps of the sediment equation, as the flow's iteration cards set equations 1 to 3.
    const int n = read_int(f, kw, solv_def.nitsolv(4));
    // The count goes into both arrays so that they agree for equation 4; changing one alone would
    // leave two different sweep counts.
    solv_def.nitsolv(4) = n;
    solv_def.nitsolv0(4) = n;
    // Two keywords lead here, so the one the user wrote is kept.
    s.itercard = kw;
  } else if (kw == "SEDIMENT_COUPLING") {
    read_switch(f, s.sedcoupling);
  } else if (kw == "CONC_TOLERANCE") {
    // This card also puts the composition tolerance back to 1.0e-8, so a COMP_TOLERANCE card holds
    // only when it comes after this one.
    s.tolcomp = 1.0e-8f;
    s.tolconc = read_real(f, kw, s.tolconc);
  } else if (kw == "COMP_TOLERANCE") {
    s.tolcomp = read_real(f, kw, s.tolcomp);
  } else {
    return false;
  }
  return true;
}

// ---- Grain sizes, size classes and fall velocities ---------------------------------------------------
bool grain_cards(card_file& f, const std::string& kw) {
  auto& s = sed_def;
  if (is_card(kw, {"SEDIMENT_FALL_VELOCITY_FORMULA", "SEDIMENT_FALL_VEL_FORM", "FALL_VELOCITY_FORMULA"})) {
    const std::string w = read_word(f, kw, word_len);
    // Two letters select the formula, and fall_none serves as the mark for no match. It is never
    // written to a class, because the assignment below is skipped for it.
    const int method = same_start(w, "SO", 2) ? fall_soulsby : same_start(w, "WU", 2) ? fall_wu : fall_none;
    if (method == fall_none)
      warn_unknown_word(f, kw, w, "nothing changed", {"SOULSBY", "WU"}, "a formula",
                        "the formulas (their first 2 letters count)");
    // The formula goes into the class records that exist when the card is read; with none
    // allocated there is nothing to write. A card that later sets ifallvel for a class replaces
    // it.
    if (method != fall_none && s.sedclass.allocated())
      for (int k = 1; k <= s.sedclass.size(); ++k) s.sedclass(k).ifallvel = method;
  } else if (kw == "SEDIMENT_FALL_VELOCITY") {
    // One velocity cannot serve several classes, so the run stops when earlier cards have set more
    // than one. This has to be tested before nsed is set to 1 below.
    if (s.nsed > 1) diag_lib::diag_print_error("Use SEDIMENT_FALL_VELOCITIES for multiple sediment sizes");
    const float w = read_scalar(f, "m/s", "m/s");
    s.nlay = 1;
    s.nsed = 1;
    sedclass_resize();
    s.sedclass(1).fallvel = w;
    // fall_value marks the velocity as given, which replaces any formula chosen for the class
    // before.
    s.sedclass(1).ifallvel = fall_value;
  } else if (kw == "SEDIMENT_FALL_VELOCITIES") {
    const int n = read_count(f, kw);
    // The velocities keep the order of the card, while a list of diameters is sorted. With such a
    // list the first velocity therefore belongs to the finest class, whatever order the diameters
    // were written in.
    const std::vector<float> w = read_list(f, kw, n, "fall velocities");
    s.nsed = n;
    sedclass_resize();
    for (int k = 1; k <= n; ++k) {
      s.sedclass(k).fallvel = w[static_cast<std::size_t>(k - 1)];
      s.sedclass(k).ifallvel = fall_value;
    }
  } else if (kw == "CONSTANT_GRAIN_SIZE") {
    set_single_grain(f, kw);
    // The three grain-size cards share set_single_grain and differ only in these flags. This one
    // clears vard50 and d50grain; SEDIMENT_GRAIN_SIZE clears vard50 alone and leaves the others as
    // earlier cards set them.
    s.constgrain = true;
    s.vard50 = false;
    s.d50grain = false;
  } else if (kw == "SEDIMENT_GRAIN_SIZE") {
    set_single_grain(f, kw);
    s.vard50 = false;
  } else if (kw == "TRANSPORT_GRAIN_SIZE") {
    set_single_grain(f, kw);
    // Here the one size is for transport, so vard50 is switched on, where the other two cards
    // switch it off.
    s.vard50 = true;
    s.transgrain = true;
    s.d50grain = false;
  } else if (kw == "SEDIMENT_SIZE_CLASS_NUMBER") {
    // The list follows the count, so that a size-class block after this card adds class nsed + 1.
    s.nsed = read_int(f, kw, s.nsed);
    check_count(f, kw, f.last_line_number(), s.nsed);
    sedclass_resize();
  } else if (kw == "MULTIPLE_GRAIN_SIZES") {
    // Unlike SEDIMENT_SIZE_CLASS_DIAMETERS, this card does not compare its count with an earlier
    // class number; it simply replaces it.
    set_class_diameters(f, kw, read_count(f, kw));
  } else if (kw == "SEDIMENT_SIZE_CLASS_DIAMETERS") {
    const int n = read_count(f, kw);
    // Fewer diameters than the classes already declared would leave classes without a size, so the
    // run stops. More are accepted and raise the class number to n.
    if (n < s.nsed) stop_class_count();
    set_class_diameters(f, kw, n);
  } else if (kw == "SEDIMENT_SIZE_CLASS_LIMITS") {
    const int n = read_count(f, kw);
    const std::vector<float> lim = sorted(read_list(f, kw, n, "limits"));
    // Neighbouring classes share a limit, so n limits make n - 1 classes. Limits 0.1, 0.2, 0.4
    // give class 1 from 0.1 to 0.2 and class 2 from 0.2 to 0.4; sorting first keeps diamlow from
    // exceeding diamup.
    s.nsed = n - 1;
    sedclass_resize();
    for (int k = 1; k <= s.nsed; ++k) {
      sedclass_type& c = s.sedclass(k);
      c.diamlow = lim[static_cast<std::size_t>(k - 1)];
      c.diamup = lim[static_cast<std::size_t>(k)];
      // idiaminp records that the class was given by its limits, as diam_characteristic does for
      // one given by its diameter.
      c.idiaminp = diam_limits;
    }
    s.singlesize = false;
  } else if (kw == "SEDIMENT_SIZE_CLASS_FRACTIONS") {
    const int n = read_count(f, kw);
    // As for the diameters, a list shorter than the declared classes stops the run, while a longer
    // one adds classes.
    if (n < s.nsed) stop_class_count();
    s.nsed = std::max(s.nsed, n);
    const std::vector<float> fr = read_list(f, kw, s.nsed, "fractions");
    // The fractions are layer 1's, and each class has its record: both are made when missing.
    sedclass_resize();
    bedlay_resize();
    // The sum serves only for the test against zero; the fractions are stored as given and are not
    // scaled to add up to 1 here.
    float sum = 0.0f;
    for (float x : fr) sum += x;
    if (sum == 0.0f)
      diag_lib::diag_print_error("Sum of sediment size class fractions is zero", " for bed layer 1");
    array1<float>& frac = s.bedlay(1).frac;
    // The array is sized to nsed before it is filled, so an earlier card's fractions with another
    // class count do not remain.
    frac.allocate(s.nsed);
    for (int k = 1; k <= s.nsed; ++k) frac(k) = fr[static_cast<std::size_t>(k - 1)];
    // All layers are marked as having their composition given by fractions, but the values
    // themselves went into layer 1 only.
    for (int j = 1; j <= nrecords(s.bedlay); ++j) {
      s.bedlay(j).icompinp = comp_fractions;
      s.bedlay(j).specified = true;
    }
  } else {
    return false;
  }
  return true;
}

// ---- Bed composition and bed layers ------------------------------------------------------------------
bool bed_cards(card_file& f, const std::string& kw) {
  auto& s = sed_def;
  if (kw == "BED_COMPOSITION_INPUT") {
    const std::string w = read_word(f, kw, word_len);
    // The records are made before layer 1 is used below. The word is read first, so this happens
    // even when it turns out to be unknown.
    bedlay_resize();
    const int k = match_card_word(f, kw, w, s.compinpnames, 1, 6, 3);
    if (k > 0) s.bedlay(1).icompinp = k;
    // Layer 1's method is copied to all layers, also after an unknown word. In that case the
    // layers take the method layer 1 already had.
    for (int j = 1; j <= s.bedlay.size(); ++j) {
      s.bedlay(j).icompinp = s.bedlay(1).icompinp;
      s.bedlay(j).specified = true;
    }
    s.singlesize = false;
  } else if (kw == "BED_FRACTIONAL_COMPOSITION_DATASET") {
    std::string file, path;
    read_two_words(f, kw, file, path);
    file = card_input_name(f, kw, file);
    // One dataset serves all layers present now, so each record gets the same file and path. A
    // layer's own block read later can replace them.
    bedlay_resize();
    for (int j = 1; j <= s.bedlay.size(); ++j) {
      bedlayer_type& b = s.bedlay(j);
      b.fracfile = file;
      b.fracpath = path;
      b.icompinp = comp_fractions_dataset;
      b.specified = true;
    }
    s.singlesize = false;
  } else if (kw == "SEDIMENT_STANDARD_DEVIATION") {
    // There is no earlier value to pass, because sigma is kept per layer and one number is written
    // to all of them.
    const float sigma = read_scalar(f, "mm", "mm");
    bedlay_resize();
    for (int j = 1; j <= s.bedlay.size(); ++j) {
      s.bedlay(j).sigma = sigma;
      // The card implies the method: a standard deviation is used together with a D50, so icompinp
      // is changed even if another composition was chosen before.
      s.bedlay(j).icompinp = comp_d50_sigma;
      s.bedlay(j).specified = true;
    }
  } else if (kw == "BED_LAYER_THICKNESS_INPUT") {
    // With n = 0 the whole word must match, so a shortened word warns and leaves the layers alone.
    const int k = match_card_word(f, kw, read_word(f, kw, word_len), s.thickinpnames, 1, 3, 0);
    // Only layers that already exist are changed; this card makes none, unlike the dataset and
    // constant-thickness cards.
    if (k > 0)
      for (int j = 1; j <= nrecords(s.bedlay); ++j) s.bedlay(j).ithickinp = k;
    s.singlesize = false;
  } else if (kw == "BED_LAYER_THICKNESS_DATASET") {
    std::string file, path;
    read_two_words(f, kw, file, path);
    file = card_input_name(f, kw, file);
    bedlay_resize();
    for (int j = 1; j <= s.bedlay.size(); ++j) {
      s.bedlay(j).thickfile = file;
      s.bedlay(j).thickpath = path;
      s.bedlay(j).ithickinp = thick_dataset;
    }
    s.singlesize = false;
  } else if (is_card(kw, {"BED_LAYERS_MAX_NUMBER", "BED_LAYER_MAX_NUMBER"})) {
    // nlay is set before bedlay_resize(), which takes no argument. The cards that write to all
    // layers reach only the records present when they are read, so this card belongs before them.
    s.nlay = read_layer_count(f, kw);
    bedlay_resize();
  } else if (kw == "BED_LAYERS_NUMBER") {
    // This sets how many layers have their thickness given, not how many there are: nlay and the
    // records stay untouched.
    s.nlaythk = read_layer_count(f, kw);
    // The next bed-layer block takes the layer after these: a count below 0 would number it below 1.
    if (s.nlaythk < 0) card_values(f, kw).fail("a layer count of 0 or more");
  } else if (is_card(kw, {"BED_LAYERS_CONSTANT_THICKNESS", "BED_LAYER_CONSTANT_THICKNESS",
                          "BED_LAYERS_THICKNESS_CONSTANT", "BED_LAYER_THICKNESS_CONSTANT"})) {
    const float thick = read_real(f, kw);
    bedlay_resize();
    for (int j = 1; j <= s.bedlay.size(); ++j) {
      s.bedlay(j).thick = thick;
      s.bedlay(j).ithickinp = thick_constant;
    }
  } else if (is_card(kw, {"BED_LAYERS_THICKNESS", "BED_LAYER_THICKNESSES", "BED_LAYER_THICKNESS",
                          "BED_LAYER_THICKNESS_LIST"})) {
    const int n = read_count(f, kw);
    const std::vector<float> thick = read_list(f, kw, n, "thicknesses");
    s.nlaythk = n;
    // The list can add layers but not remove them: with nlay = 5 and three thicknesses, five
    // layers remain.
    s.nlay = std::max(s.nlay, n);
    bedlay_resize();
    // Every layer is CONSTANT: the listed ones with their own thickness, the deeper ones with the last.
    for (int j = 1; j <= s.nlay; ++j) {
      // With thicknesses 0.1 and 0.2 and nlay = 4, min(j, 2) - 1 gives indices 0, 1, 1, 1, so the
      // layers get 0.1, 0.2, 0.2, 0.2.
      s.bedlay(j).thick = thick[static_cast<std::size_t>(std::min(j, n) - 1)];
      s.bedlay(j).ithickinp = thick_constant;
    }
  } else if (is_card(kw, {"MIXING_LAYER_FORMULATION", "ACTIVE_LAYER_FORMULATION"})) {
    // A word that does not begin with CON switches the constant thickness off, and no warning is
    // given for it.
    s.mixlayconst = same_start(read_word(f, kw, word_len), "CON", 3);
  } else if (is_card(kw, {"MIXING_LAYER_CONSTANT_THICKNESS", "MIXING_LAYER_THICKNESS", "MIXING_LAYER_THICKNESS_CONSTANT",
                          "ACTIVE_LAYER_CONSTANT_THICKNESS", "ACTIVE_LAYER_THICKNESS_CONSTANT"})) {
    s.dmconst = read_scalar(f, "m", "m", s.dmconst);
    // Giving a thickness also selects the constant formulation; a formulation card read later can
    // still switch it off.
    s.mixlayconst = true;
  } else if (is_card(kw, {"BED_LAYERS_MIN_THICKNESS", "BED_LAYER_MIN_THICKNESS", "INACTIVE_LAYER_MIN_THICKNESS"})) {
    s.dbmin = read_scalar(f, "m", "m", s.dbmin);
  } else if (kw == "ACTIVE_LAYER_MIN_THICKNESS") {
    s.dmmin = read_scalar(f, "m", "m", s.dmmin);
  } else if (is_card(kw, {"BED_LAYERS_MAX_THICKNESS", "BED_LAYER_MAX_THICKNESS"})) {
    s.dbmax = read_scalar(f, "m", "m", s.dbmax);
  } else {
    return false;
  }
  return true;
}

// ---- Adaptation, hiding and exposure, bed slope, avalanching, hard bottom -----------------------------
bool process_cards(card_file& f, const std::string& kw) {
  auto& s = sed_def;
  const auto& z = zefrin_def;
  if (kw == "ADAPTATION_METHOD_TOTAL") {
    // The total, suspended and bed methods are matched on the whole word, and an unknown one keeps
    // the method already set.
    const int k = match_card_word(f, kw, read_word(f, kw, word_len), s.adapttotnames, 1, 6, 0);
    if (k > 0) s.iadapttot = k;
  } else if (kw == "ADAPTATION_LENGTH_TOTAL") {
    // -1 and values below -1.9 select the lengths made of the bed and suspended lengths.
    s.Ltotconst = read_scalar(f, "m", "m", s.Ltotconst);
    // The comparison leaves 0.1 on either side because the value is a float: -1 takes the first
    // branch and -2 the second. A true length such as 0.05 reaches the last branch and is raised
    // to 0.1.
    if (std::fabs(s.Ltotconst + 1.0f) <= 0.1f) {
      s.iadapttot = adapttot_maxbedsus;
    } else if (s.Ltotconst < -1.9f) {
      s.iadapttot = adapttot_avgbedsus;
    } else {
      s.iadapttot = adapttot_length;
      s.Ltotconst = std::max(s.Ltotconst, 0.1f);
    }
  } else if (kw == "ADAPTATION_TIME_TOTAL") {
    s.Ttot = read_scalar(f, "s", "s", s.Ttot);
    // The time card selects its method as well, so of the total length, time and method cards the
    // last one read decides.
    s.iadapttot = adapttot_time;
  } else if (is_card(kw, {"ADAPTATION_EROS_LENGTH_TOTAL", "ADAPTATION_LENGTH_TOTAL_EROSION"})) {
    s.Lerostot = read_scalar(f, "m", "m", s.Lerostot);
  } else if (is_card(kw, {"ADAPTATION_DEPO_LENGTH_TOTAL", "ADAPTATION_DEPOS_LENGTH_TOTAL",
                          "ADAPTATION_DEPOSITION_LENGTH_TOTAL", "ADAPTATION_LENGTH_TOTAL_DEPOSITION"})) {
    s.Ldepotot = read_scalar(f, "m", "m", s.Ldepotot);
  } else if (kw == "ADAPTATION_LENGTH_DATASET") {
    read_two_words(f, kw, s.adaptfile, s.adaptpath);
    s.adaptfile = card_input_name(f, kw, s.adaptfile);
  } else if (kw == "ADAPTATION_METHOD_SUSPENDED") {
    const int k = match_card_word(f, kw, read_word(f, kw, word_len), s.adaptsusnames, 1, 8, 0);
    if (k > 0) s.iadaptsus = k;
  } else if (is_card(kw, {"ADAPTATION_COEFF_SUSPENDED", "ADAPTATION_COEFF_METHOD_SUSP"})) {
    // This card gives the method as a number, not a word. Only 1 and 2 are accepted; another
    // number warns and leaves iadaptsus alone.
    const int k = read_int(f, kw);
    if (k == 2) s.iadaptsus = adaptsus_armanini;  // ARMANINI_DISILVIO
    if (k == 1) s.iadaptsus = adaptsus_lin;       // LIN
    if (k != 1 && k != 2)
      warn_unknown_word(f, kw, std::to_string(k), "nothing changed", {"1 (Lin)", "2 (Armanini and di Silvio)"},
                        "one of its methods", "the methods");
  } else if (kw == "ADAPTATION_LENGTH_SUSPENDED") {
    // Only the value is stored. Unlike the total-load length, it does not select a method, which
    // is left to ADAPTATION_METHOD_SUSPENDED or the coefficient method card.
    s.Lsusconst = read_scalar(f, "m", "m", s.Lsusconst);
  } else if (kw == "ADAPTATION_TIME_SUSPENDED") {
    s.Tsus = read_scalar(f, "s", "s", s.Tsus);
  } else if (kw == "ADAPTATION_COEFFICIENT_SUSPENDED") {
    s.alphasus = read_real(f, kw, s.alphasus);
  } else if (kw == "ADAPTATION_EROS_LENGTH_SUSPENDED") {
    s.Lerossus = read_scalar(f, "m", "m", s.Lerossus);
  } else if (is_card(kw, {"ADAPTATION_DEPO_LENGTH_SUSPENDED", "ADAPTATION_DEPOS_LENGTH_SUSPENDED"})) {
    s.Ldeposus = read_scalar(f, "m", "m", s.Ldeposus);
  } else if (kw == "ADAPTATION_METHOD_BED") {
    const int k = match_card_word(f, kw, read_word(f, kw, word_len), s.adaptbednames, 1, 5, 0);
    if (k > 0) s.iadaptbed = k;
  } else if (kw == "ADAPTATION_LENGTH_BED") {
    // A negative length, or one given after the depth-dependent method, is the factor of the depth.
    const float L = read_scalar(f, "m", "m", s.Lbedconst);
    s.Lbedconst = L;
    // The result depends on the card order. A length of 20 selects the constant length, but after
    // the depth method it becomes a factor of 20. With -5 the sign is dropped and both Lbedconst
    // and fdepthbed become 5; a factor below 0.1 is raised to 0.1.
    if (L >= 0.0f && s.iadaptbed != adaptbed_depth) {
      s.iadaptbed = adaptbed_length;
    } else {
      s.Lbedconst = std::fabs(L);
      s.iadaptbed = adaptbed_depth;
      s.fdepthbed = std::max(std::fabs(L), 0.1f);
    }
  } else if (kw == "ADAPTATION_TIME_BED") {
    s.Tbed = read_scalar(f, "s", "s", s.Tbed);
  } else if (kw == "ADAPTATION_DEPTH_FACTOR_BED") {
    // The sign is dropped and the factor held at 0.1 or more, the same rule as for a negative
    // ADAPTATION_LENGTH_BED, so both cards give the same factor.
    s.fdepthbed = std::max(std::fabs(read_real(f, kw, s.fdepthbed)), 0.1f);
    s.iadaptbed = adaptbed_depth;
  } else if (kw == "ADAPTATION_EROS_LENGTH_BED") {
    s.Lerosbed = read_scalar(f, "m", "m", s.Lerosbed);
  } else if (kw == "ADAPTATION_DEPO_LENGTH_BED") {
    s.Ldepobed = read_scalar(f, "m", "m", s.Ldepobed);
  } else if (is_card(kw, {"HIDING_EXPOSURE_FORMULA", "HIDING_EXPOSURE_FORMULATION"})) {
    const std::string w = read_word(f, kw, word_len);
    // Two letters decide. Here an unknown word does not keep the earlier formula: it sets
    // hidexpform_none, which switches an earlier choice off, and the warning follows.
    s.ihidexpform = same_start(w, "EG", 2)   ? hidexpform_egiazaroff
                    : same_start(w, "PA", 2) ? hidexpform_parker
                    : same_start(w, "WU", 2) ? hidexpform_wu
                                             : hidexpform_none;
    if (s.ihidexpform == hidexpform_none)
      diag_lib::diag_print_warning("Invalid Sediment Hiding and Exposure Formula: " + w);
  } else if (is_card(kw, {"HIDING_EXPOSURE_COEFFICIENT", "HIDING_EXPOSURE_COEFF", "HIDING_EXPOSURE_COEF"})) {
    s.hidexpcoef = read_real(f, kw, s.hidexpcoef);
  } else if (is_card(kw, {"HIDING_EXPOSURE_MINIMUM", "HIDING_EXPOSURE_CORRECTION_MINIMUM", "HID_EXP_COR_MIN"})) {
    s.hidexpmin = read_real(f, kw, s.hidexpmin);
  } else if (is_card(kw, {"HIDING_EXPOSURE_MAXIMUM", "HIDING_EXPOSURE_CORRECTION_MAXIMUM", "HID_EXP_COR_MAX"})) {
    s.hidexpmax = read_scalar(f, "", "", s.hidexpmax);
  } else if (kw == "USE_AVALANCHING") {
    read_switch(f, s.aval);
  } else if (is_card(kw, {"REPOSE_ANGLE", "AVALANCHE_CRITICAL_BEDSLOPE"})) {
    s.a_repose = read_scalar(f, "deg", "deg", s.a_repose);
    // The small margin lets an angle that comes out just under 90 after the unit conversion still
    // count as vertical.
    if (s.a_repose + 1.0e-5f >= 90.0f) {
      s.aval = false;  // a vertical slope never avalanches
    } else if (s.a_repose <= 5.0f) {
      // At 5 degrees or less the angle is kept and the avalanching switch stays as it was.
      diag_lib::diag_print_warning("Small input avalanching bed-slope angle:", "Repose angle: " + free_text(s.a_repose));
    } else {
      // An angle between the two limits turns avalanching on, so a USE_AVALANCHING card meant to
      // switch it off has to come after this one.
      s.aval = true;
    }
  } else if (is_card(kw, {"AVALANCHE_MAXIMUM_ITERATIONS", "AVALANCHE_MAX_ITERATIONS", "AVALANCHING_MAX_ITERATIONS"})) {
    s.avalmaxiter = read_int(f, kw, s.avalmaxiter);
  } else if (is_card(kw, {"AVALANCHE_RELAX", "AVALANCHE_RELAX_COEF", "AVALANCHE_RELAX_COEFFICIENT",
                          "AVALANCHE_RELAXATION_COEFFICIENT"})) {
    s.avalrelax = read_real(f, kw, s.avalrelax);
  } else if (is_card(kw, {"SLOPE_COEFFICIENT", "BEDSLOPE_COEFFICIENT", "BEDSLOPE_DIFFUSION_COEF",
                          "BEDSLOPE_DIFFUSION_COEFFICIENT"})) {
    s.dcoeff = read_real(f, kw, s.dcoeff);
    // A coefficient this small turns the bed-slope term off. A larger one leaves the switch alone
    // and does not turn it back on.
    if (s.dcoeff < 1.0e-4f) s.bedslope = false;
  } else if (is_card(kw, {"BEDSLOPE_TRANSPORT_FORMULATION", "BEDSLOPE_CAPACITY_FORMULATION"})) {
    const std::string w = read_word(f, kw, word_len);
    // The first formula needs its three letters, the other two only two. The tests run in order,
    // and a word that passes none of them keeps the formula already set.
    if (same_start(w, "DEY", 3)) {
      s.ibedslope = bedslope_dey;
    } else if (same_start(w, "BA", 2)) {
      s.ibedslope = bedslope_bailard;
    } else if (same_start(w, "WU", 2)) {
      s.ibedslope = bedslope_wu;
    } else {
      warn_unknown_word(f, kw, w, "nothing changed", {"DEY", "BAILARD", "WU"}, "a formula",
                        "the formulas (their first letters count)");
    }
  } else if (kw == "BEDSLOPE_BEDLOAD_COEFFICIENT") {
    s.bslbedcoef = read_real(f, kw, s.bslbedcoef);
  } else if (kw == "BEDSLOPE_SUSPENDED_COEFFICIENT") {
    s.bslsuscoef = read_real(f, kw, s.bslsuscoef);
  } else if (kw == "HARDBOTTOM_DATASET") {
    card_dataset(f, z.mpfile, z.flowpath, s.hardfile, s.hardpath);
    // The place of the card is stored as text now, because the file's last line number moves on
    // with the next card.
    s.hardwhere = "Card " + kw + ", line " + std::to_string(f.last_line_number()) + " of " + f.name();
    // A path that begins with NONE switches the hard bottom off, so a later card can cancel an
    // earlier dataset.
    s.hardbottom = !s.hardpath.starts_with("NONE");
  } else {
    return false;
  }
  return true;
}

// ---- Inflow boundary, wave-induced transport, cellstrings, stored-only cards ---------------------------
// A card whose values are kept but that no routine of this build acts on: said once, where it stands.
void not_used_warning(const card_file& f, const std::string& kw, const std::string& outcome) {
  diag_lib::diag_print_warning(kw + " is read, not used by this build: " + outcome + ", line " +
                               std::to_string(f.last_line_number()) + " of " + f.name());
}

// Appends one cellstring per card: n grows by one and the new path takes position n, with the
// earlier paths kept. file is a single string, so it holds the name from the latest card.
void add_cellstring(card_file& f, const std::string& kw, int& n, std::string& file, array1<std::string>& paths) {
  std::string path;
  read_two_words(f, kw, file, path);
  file = card_input_name(f, kw, file);
  n += 1;
  // The array is enlarged before position n is written, and its resize keeps the earlier entries.
  array1_resize_keep(paths, n);
  paths(n) = path;
}

bool boundary_cards(card_file& f, const std::string& kw) {
  auto& s = sed_def;
  if (kw == "SEDIMENT_INFLOW_BC") {
    const std::string w = read_word(f, kw, word_len);
    // "CAPACITY" and "CLEAR_WATER" contradict each other: the later one holds, and the first time both
    // have been given a warning says so.
    const int word = w == "CAPACITY" ? 1 : w == "CLEAR_WATER" ? 2 : 0;
    if (word > 0 && s.inflowbc_word > 0 && word != s.inflowbc_word && !s.inflowbc_warned) {
      s.inflowbc_warned = true;
      diag_lib::diag_print_warning("SEDIMENT_INFLOW_BC is given as both CAPACITY and CLEAR_WATER",
                                   "  The later one is used: " + w);
    }
    // The word is remembered only after the comparison above; set earlier, it would always equal
    // itself and the warning would never appear.
    if (word > 0) s.inflowbc_word = word;
    if (w == "CLEAR_WATER") {
      s.isedinflowbc = inflow_capacity;
      s.bcloadfac = 0.0f;  // the capacity times zero: clear water enters
    } else if (w == "INFLOW_RATE") {
      s.isedinflowbc = inflow_rate;
    } else if (w == "CAPACITY") {
      s.isedinflowbc = inflow_capacity;
      // Brings back the factor that CLEAR_WATER replaced by zero. With a loading factor of 0.8,
      // CLEAR_WATER gives 0 and a later CAPACITY gives 0.8 again.
      s.bcloadfac = s.bcloadfac_given;
    } else {
      warn_unknown_word(f, kw, w, "nothing changed", {"CAPACITY", "CLEAR_WATER", "INFLOW_RATE"});
    }
  } else if (kw == "SEDIMENT_INFLOW_TRANSPORT_RATE") {
    s.qsedin = read_real(f, kw, s.qsedin);
    // A rate of exactly 0 is accepted; a negative one stops the run at this card.
    if (s.qsedin < 0.0f) card_values(f, kw).fail("an inflow rate of 0 or more");
  } else if (kw == "SEDIMENT_INFLOW_LOADING_FACTOR") {
    s.bcloadfac = read_real(f, kw, s.bcloadfac);
    // The second copy survives a CLEAR_WATER card, which changes bcloadfac alone. A loading factor
    // read after CLEAR_WATER replaces its zero.
    s.bcloadfac_given = s.bcloadfac;
  } else if (is_card(kw, {"WAVE_INDUCED_SED_TRANS", "WAVE-INDUCED_SED_TRANS"})) {
    read_switch(f, s.wavesedtrans);
  } else if (kw == "ONSHORE_SED_TRANS_SCALE_FACTOR") {
    s.fonshore = read_real(f, kw, s.fonshore);
  } else if (kw == "OFFSHORE_SED_TRANS_SCALE_FACTOR") {
    s.foffshore = read_real(f, kw, s.foffshore);
  } else if (kw == "ROLLER_SED_TRANS_SCALE_FACTOR") {
    s.froller = read_real(f, kw, s.froller);
  } else if (kw == "UNDERTOW_SED_TRANS_SCALE_FACTOR") {
    s.fundertow = read_real(f, kw, s.fundertow);
  } else if (kw == "WAVE_ASYM_SED_TRANS_SCALE_FACTOR") {
    s.fasym = read_real(f, kw, s.fasym);
  } else if (kw == "SEDIMENT_SOURCE_CELLSTRING") {
    add_cellstring(f, kw, s.nsedsrc, s.sedsrcfile, s.sedsrcpath);
  } else if (kw == "SEDIMENT_FLUX_CELLSTRING") {
    add_cellstring(f, kw, s.nsedstr, s.sedbndfile, s.sedbndpath);
  } else if (kw == "COHESIVE_SEDIMENT") {
    // The first number is a switch, and with a value other than 1 the card has no effect: it does
    // not clear an earlier cohesive setting.
    if (read_int(f, kw) == 1) {
      s.cohesive = true;
      int sw = 0;
      card_values c(f, kw);
      // The new reader begins at the switch again, so it is read once more to bring the parameters
      // to their places.
      c.integer(sw);
      for (float& x : s.cohpar) c.real(x);
      not_used_warning(f, kw, "the sediment is transported as non-cohesive");
    }
  } else if (kw == "COHESIVE_SEDIMENT_SIMPLE") {
    if (read_int(f, kw) == 1) {
      s.cohesive = true;
      int sw = 0;
      card_values c(f, kw);
      c.integer(sw);
      // Eight parameters from the card, the others fixed (positions 1-based).
      for (int k : {1, 3, 6, 9, 12, 13, 15, 16}) c.real(s.cohpar[static_cast<std::size_t>(k - 1)]);
      // These eleven positions and the eight read above fill 1 to 19 without overlap. A position
      // added to one list must be taken out of the other, or the fixed value, written last, would
      // replace the one from the card.
      const std::pair<int, float> fixed[] = {{2, 0.008f}, {4, 1.3f},   {5, 4.65f}, {7, 30.0f}, {8, 0.5f}, {10, 0.165f},
                                             {11, 0.165f}, {14, 0.0f}, {17, 2.5f}, {18, 0.6f}, {19, 0.1f}};
      for (const auto& [k, v] : fixed) s.cohpar[static_cast<std::size_t>(k - 1)] = v;
      not_used_warning(f, kw, "the sediment is transported as non-cohesive");
    }
  } else if (kw == "BED_CONSOLIDATION") {
    if (read_int(f, kw) == 1) {
      s.consolid = true;
      // A second card replaces the per-layer values.
      s.conslay.allocate(std::max(s.nlay, 0));
      int sw = 0;
      card_values c(f, kw);
      c.integer(sw);
      // The order on the line is fixed: the switch, six parameters, one value for each layer, an
      // integer, then the remaining parameters. With three layers the integer is the eleventh
      // number, after 1 + 6 + 3.
      for (int k = 0; k < 6; ++k) c.real(s.conspar[static_cast<std::size_t>(k)]);
      for (int j = 1; j <= s.nlay; ++j) c.real(s.conslay(j));
      c.integer(s.consint);
      for (int k = 6; k < nconspar; ++k) c.real(s.conspar[static_cast<std::size_t>(k)]);
      not_used_warning(f, kw, "the bed layers do not consolidate");
    }
  } else {
    return false;
  }
  return true;
}

// Percentile datasets of every layer: CUSTOM_DATASET (the percentile ends its path) and the cards named
// after the percentile (D50_DATASET), tested after every other card.
bool percentile_cards(card_file& f, const std::string& kw) {
  auto& s = sed_def;
  const auto& z = zefrin_def;
  // The two kinds of card differ in where the percentile stands: in the path for CUSTOM_DATASET,
  // in the keyword for the others.
  const bool custom = kw == "CUSTOM_DATASET";
  if (!custom && !is_percentile_card(kw)) return false;
  std::string file, path;
  card_dataset(f, z.mpfile, z.flowpath, file, path);
  // Trailing blanks are removed first, because the percentile is taken from the last two
  // characters of the path.
  const std::string trimmed = rtrim_blanks(path);
  // The path "Bed/D50" has 7 characters, so the digits are read from index 5 and give 50. A path
  // shorter than two characters passes its own length, which leaves no digits to find and stops
  // the run with the card's name.
  const int slot = custom ? percentile_slot(trimmed, trimmed.size() < 2 ? trimmed.size() : trimmed.size() - 2, kw)
                          : percentile_slot(kw, 1, kw);
  // A dataset of the 50th percentile means that D50 varies over the grid, so vard50 is set; other
  // percentiles leave it as it is.
  if (s.percentiles(slot) == 50) s.vard50 = true;
  // At least one layer is needed to hold the dataset, so a run without layers gets one before the
  // records are made.
  s.nlay = std::max(s.nlay, 1);
  bedlay_resize();
  for (int j = 1; j <= s.nlay; ++j) {
    sed_pctds_type& d = s.bedlay(j).pctds(slot);
    d.file = file;
    d.path = path;
    // given tells a percentile set by a card from an untouched slot; a later card for the same
    // percentile overwrites its file and path.
    d.given = true;
  }
  return true;
}

}  // namespace

// Puts a fresh value in place of the whole state, including what the inflow cards remember of
// earlier words. It has to run before the cards are read, since it discards what they have set.
void sed_default() { sed_def = sed_def_t{}; }

// Hands one keyword to the reader that knows it. The two block keywords go first to readers that
// take the block's lines from ctl themselves; the others pass along the chain, which stops at the
// first reader that returns true. found becomes false only when all of them decline, so the caller
// can offer the keyword elsewhere.
void sed_cards(card_file& ctl, const std::string& keyword, bool& found) {
  found = true;
  if (keyword == "SEDIMENT_SIZE_CLASS_BEGIN") {
    sedclass_block(ctl);
  } else if (keyword == "BED_LAYER_BEGIN") {
    bedlay_block(ctl);
  } else if (!general_cards(ctl, keyword) && !grain_cards(ctl, keyword) && !bed_cards(ctl, keyword) &&
             !process_cards(ctl, keyword) && !boundary_cards(ctl, keyword) && !percentile_cards(ctl, keyword)) {
    found = false;
  }
}

}  // namespace zefrin
