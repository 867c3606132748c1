// The size-class and bed-layer blocks of the control file and the record lists they fill. A block reads
// its own lines (at most 10 for a size class, 30 for a bed layer, comments and unknown lines counting), so
// that they never reach the card loop; a block without its end card ends at that limit.
#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "input/card_not_found.h"
#include "input/card_dataset.h"
#include "input/card_values.h"
#include "input/in_lib_items.h"
#include "main/zefrin_def.h"
#include "sediment/sed_card_values.h"
#include "sediment/sed_def.h"
#include "sediment/sediment.h"
#include "utilities/diag_lib.h"
#include "utilities/file_helpers.h"

namespace zefrin {

using namespace sed_cards_detail;

namespace {

// The sub-card of the next block line: false at the end of the file; an empty keyword for a comment or
// blank line.
bool block_line(card_file& f, std::string& kw) {
  std::string line;
  if (!f.read_line(line)) return false;
  // Cleared before the comment test, so that a comment or blank line hands back an empty keyword
  // and not the one of the line before.
  kw.clear();
  if (is_comment(line)) return true;
  list_read_text(line, text_item{kw, keyword_len});
  return true;
}

// A formula word: SO (SOULSBY) or WU; 0 for another word.
int formula_word(const std::string& w, int soulsby, int wu) {
  // Two letters decide. The 0 for any other word must stay equal to fall_none and crit_none, which
  // the callers compare the result with before they try the card as a number or fall back to
  // SOULSBY.
  return same_start(w, "SO", 2) ? soulsby : same_start(w, "WU", 2) ? wu : 0;
}

// The fractions sub-card: the count must be the class count; the fractions are scaled to add up to 1.
void read_layer_fractions(card_file& f, const std::string& kw, int layer) {
  auto& s = sed_def;
  const std::string at = " for bed layer " + std::to_string(layer);
  const int count = read_int(f, kw);
  const std::string card = "  Card: " + kw + ", line " + std::to_string(f.last_line_number());
  const std::string file = "  File: " + f.name();
  if (count != s.nsed)
    diag_lib::diag_print_error("Number of sediment classes is defined incorrectly",
                               "Check card: SEDIMENT_SIZE_CLASS_DIAMETER", card, file);
  // The same card line is read again from its start as a text of its own, so the strict read
  // passes the name and the count once more before it reaches the fractions.
  card_file line = card_file::from_text(f.name(), reread_card_line(f));
  in_lib::strict_read r(line);
  std::string name;
  int n = 0;
  // A reference to the layer's own list: the values are read, checked and scaled in place.
  array1<float>& frac = s.bedlay(layer).frac;
  frac.allocate(s.nsed);  // a second fractions sub-card replaces the list
  r.text(name).integer(n);
  for (int k = 1; k <= s.nsed; ++k) r.real(frac(k));
  if (!r.ok()) diag_lib::diag_print_error("Could not read sediment size class fractions ", at, card, file);
  float sum = 0.0f;
  for (int k = 1; k <= s.nsed; ++k) {
    // A fraction that is not a finite share of the bed would spread through the whole bed composition.
    if (!std::isfinite(frac(k)) || frac(k) < 0.0f)
      diag_lib::diag_print_error("Sediment size class fraction" + at + " must be a finite number of 0 or more",
                                 "  Size class: " + std::to_string(k), in_lib::value_piece(frac(k)), card, file);
    sum += frac(k);
  }
  // Written as a negated comparison so that a sum that is not a number fails too; finite fractions
  // can still add up past the float range, which the second test catches.
  if (!(sum > 0.0f) || !std::isfinite(sum))
    diag_lib::diag_print_error("Sum of sediment size class fractions is zero", at, card, file);
  // Shares in any unit will do: 2, 1 and 1 add up to 4 and become 0.5, 0.25 and 0.25.
  for (int k = 1; k <= s.nsed; ++k) frac(k) /= sum;
}

}  // namespace

void sedclass_resize() {
  auto& s = sed_def;
  // The new length is the class count, so the caller raises nsed first; the records already read
  // are kept.
  array1_resize_keep(s.sedclass, s.nsed);
}

void bedlay_resize() {
  auto& s = sed_def;
  // A count of zero or less becomes one, so at least one bed layer exists after this call.
  if (s.nlay <= 0) s.nlay = 1;
  array1_resize_keep(s.bedlay, s.nlay);
}

// Appends one record, fills it from the block's lines, then sorts the whole list by diameter. A
// class number is therefore the rank by size among the blocks read so far, and a later block can
// shift it.
void sedclass_block(card_file& ctl) {
  auto& s = sed_def;
  s.nsed += 1;
  sedclass_resize();
  sedclass_type& c = s.sedclass(s.nsed);
  // Line of the opening card, taken before the loop reads on; it is part of the record and moves
  // with it in the sort.
  c.block_line = ctl.last_line_number();
  std::string kw;
  // The count is tested before the read, so an eleventh line is left in the file for the card
  // loop.
  for (int n = 1; n <= 10 && block_line(ctl, kw); ++n) {
    if (kw.empty()) continue;
    if (kw == "NAME") {
      card_values(ctl, kw).word(c.name, 100);
    } else if (is_card(kw, {"DIAMETER", "CHARACTERISTIC_DIAMETER"})) {
      c.diameter = grain_size_mm(ctl, kw, read_scalar(ctl, "mm", "mm"));
      c.idiaminp = diam_characteristic;
    } else if (is_card(kw, {"DIAMETER_LIMITS", "DIAMETER_BOUNDS"})) {
      card_values(ctl, kw).real(c.diamlow).real(c.diamup);
      grain_size_mm(ctl, kw, c.diamlow);
      grain_size_mm(ctl, kw, c.diamup);
      c.idiaminp = diam_limits;
    } else if (is_card(kw, {"COREY_SHAPE_FACTOR", "SHAPE_FACTOR", "SHAPE"})) {
      c.corey = read_real(ctl, kw);
    } else if (kw == "FALL_VELOCITY") {
      // The value is tried as a formula word first; a number such as 0.02 matches neither, gives
      // fall_none, and the card is then read as a velocity in m/s.
      c.ifallvel = formula_word(read_word(ctl, kw, word_len), fall_soulsby, fall_wu);
      if (c.ifallvel == fall_none) {
        c.fallvel = read_scalar(ctl, "m/s", "m/s");
        c.ifallvel = fall_value;
      }
    } else if (kw == "FALL_VELOCITY_FORMULA") {
      c.ifallvel = formula_word(read_word(ctl, kw, word_len), fall_soulsby, fall_wu);
      if (c.ifallvel == fall_none) {
        diag_lib::diag_print_warning("Invalid Sediment Fall Velocity Formula", "  Using SOULSBY");
        c.ifallvel = fall_soulsby;
      }
    } else if (is_card(kw, {"SHIELDS_PARAMETER", "SHIELDS", "CRITICAL_SHIELDS", "CRITICAL_SHIELDS_PARAMETER"})) {
      c.shieldscrit = read_real(ctl, kw);
      // This card and the two critical shear cards all set icrit, so the last one in the block
      // decides which is used.
      c.icrit = crit_shields;
    } else if (is_card(kw, {"CRITICAL_SHEAR_FORMULA", "CRITICAL_STRESS_FORMULA"})) {
      c.icrit = formula_word(read_word(ctl, kw, word_len), crit_soulsby, crit_wu);
      if (c.icrit == crit_none) {
        diag_lib::diag_print_warning("Invalid Sediment Critical Shear Stress Formula", "  Using SOULSBY");
        c.icrit = crit_soulsby;
      }
    } else if (is_card(kw, {"CRITICAL_SHEAR_STRESS", "CRITICAL_STRESS", "CRITICAL_SHEAR"})) {
      c.icrit = formula_word(read_word(ctl, kw, word_len), crit_soulsby, crit_wu);
      if (c.icrit == crit_none) {
        c.taucrit = read_scalar(ctl, "Pa", "Pa");
        c.icrit = crit_stress;
      }
    } else if (is_card(kw, {"SEDIMENT_SIZE_CLASS_END", "END"})) {
      break;
    } else {
      note_block_word_not_found(ctl, "SEDIMENT_SIZE_CLASS_BEGIN", kw);
      diag_lib::diag_print_warning("Invalid Card: ", kw, "  Found in block: ", "    SEDIMENT_SIZE_CLASS_BEGIN");
    }
  }
  // A characteristic diameter is required, also when limits are given.
  if (c.diameter < 0.0f) diag_lib::diag_print_error("No characteristic grain size specified for sediment size class");

  // Finest first: selection by diameter, the first of equal ones kept first, whole records moving.
  for (int i = 1; i < s.nsed; ++i) {
    // With diameters 0.1 and 0.3 already sorted and a new 0.2 behind them, place 1 stays, and
    // place 2 finds its smallest at 3 and swaps, giving 0.1, 0.2, 0.3.
    int m = i;
    for (int k = i + 1; k <= s.nsed; ++k)
      if (s.sedclass(k).diameter < s.sedclass(m).diameter) m = k;
    // From here on c still names the last place of the list, which may now hold another class.
    if (m != i) std::swap(s.sedclass(i), s.sedclass(m));
  }
}

// Fills the record of one bed layer: by default the layer numbered by the count of blocks so far,
// or the one a layer number card names. The layer list grows when needed and never shrinks here.
void bedlay_block(card_file& ctl) {
  auto& s = sed_def;
  const auto& z = zefrin_def;
  // nlaythk counts blocks, not layers: a second block starts at layer 2, and if it names layer 4,
  // nlay becomes at least 4 while nlaythk stays 2.
  int L = s.nlaythk + 1;
  s.nlaythk = L;
  // Kept now because reading the block moves the line number on, and the record it belongs to is
  // known only at the end.
  const int opening = ctl.last_line_number();
  if (s.nlay < L) {
    s.nlay = L;
    bedlay_resize();
  }
  std::string kw;
  for (int n = 1; n <= 30 && block_line(ctl, kw); ++n) {
    if (kw.empty()) continue;
    if (is_card(kw, {"BED_LAYER_END", "END"})) break;
    // The number applies to the lines after it; values given earlier in the block have already
    // gone to the default layer.
    if (is_card(kw, {"BED_LAYER_NUMBER", "LAYER_NUMBER", "BED_LAYER_ID", "LAYER", "LAYER_ID"})) {
      const int m = read_layer_count(ctl, kw);
      if (m < 0) diag_lib::diag_print_error("Invalid bed layer number: " + std::to_string(m));
      // Layer 0 is taken as layer 1; a negative number has already stopped the run.
      L = std::max(m, 1);
      if (L > s.nlay) {
        s.nlay = L;
        bedlay_resize();
      }
      continue;
    }
    // Taken anew for each line, since a layer number card may have changed L and resized the list.
    bedlayer_type& b = s.bedlay(L);
    if (is_card(kw, {"INITIAL_THICKNESS_VALUE", "INITIAL_THICKNESS", "THICKNESS_VALUE", "THICKNESS",
                     "THICKNESS_CONSTANT"})) {
      b.thick = read_scalar(ctl, "m", "m");
      b.ithickinp = thick_constant;
    } else if (is_card(kw, {"INITIAL_THICKNESS_DATASET", "THICKNESS_DATASET"})) {
      read_two_words(ctl, kw, b.thickfile, b.thickpath);
      b.thickfile = card_input_name(ctl, kw, b.thickfile);
      b.ithickinp = thick_dataset;
    } else if (is_card(kw, {"BED_COMPOSITION_INPUT", "COMPOSITION_INPUT", "COMPOSITION"})) {
      const int k = match_card_word(ctl, kw, read_word(ctl, kw, word_len), s.compinpnames, 1, 6, 3);
      // Without a match the layer keeps the composition input it had.
      if (k > 0) b.icompinp = k;
    } else if (is_card(kw, {"SEDIMENT_STANDARD_DEVIATION", "GEOMETRIC_STANDARD_DEVIATION", "GEO_STD_DEV",
                            "STANDARD_DEVIATION", "SIGMA"})) {
      b.sigma = read_scalar(ctl, "mm", "mm");
    } else if (is_card(kw, {"SEDIMENT_SIZE_CLASS_FRACTIONS", "SIZE_CLASS_FRACTIONS", "FRACTIONS"})) {
      read_layer_fractions(ctl, kw, L);
      b.icompinp = comp_fractions;
    } else if (is_card(kw, {"FRACTIONS_DATASET", "SEDIMENT_FRACTIONS_DATASET"})) {
      card_dataset(ctl, z.mpfile, z.flowpath, b.fracfile, b.fracpath);
      b.icompinp = comp_fractions_dataset;
    } else if (is_percentile_card(kw)) {
      std::string file, path;
      card_dataset(ctl, z.mpfile, z.flowpath, file, path);
      // A percentile card with a blank file or path is passed over, leaving its slot as it was.
      if (rtrim_blanks(file).empty() || rtrim_blanks(path).empty()) continue;
      sed_pctds_type& d = b.pctds(percentile_slot(kw, 1, kw));
      d.file = file;
      d.path = path;
      d.given = true;
    } else {
      note_block_word_not_found(ctl, "BED_LAYER_BEGIN", kw);
      diag_lib::diag_print_warning("Invalid Card: ", "  " + kw, "Found in block:", "  BED_LAYER_BEGIN");
    }
  }
  bedlayer_type& b = s.bedlay(L);
  b.block_line = opening;
  // Caught here when two blocks end on one layer: a first block naming layer 2 marks it, and a
  // second block without a number also starts at 2.
  if (b.specified)
    diag_lib::diag_print_error("Problem specify sediment bed layers",
                               "Bed layer " + std::to_string(L) + " already specified");
  b.specified = true;
}

}  // namespace zefrin
