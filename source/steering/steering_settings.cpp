/*
 * Puts the flow and wave coupling settings at their defaults and then changes them card by card
 * from the control file. steering_default() has to run first, because it overwrites whatever the
 * cards have stored. steering_cards() compares the trimmed keyword with lists of accepted
 * spellings; the branch that matches reads its values through f and stores them in zefrin_def or
 * steering_def. Small helpers turn a value word into a method number by looking at single
 * characters. Cards act in the order they come, so where two set the same field the later one
 * stands.
 */
#include "steering/steering_settings.h"

#include <algorithm>
#include <initializer_list>
#include <string>
#include <string_view>

#include "input/card_boolean.h"
#include "input/card_scalar.h"
#include "input/card_values.h"
#include "main/zefrin_def.h"
#include "steering/steering_def.h"
#include "utilities/diag_lib.h"
#include "utilities/file_helpers.h"

namespace zefrin {

namespace {

// Character n (1-based) of a blank-padded word.
char char_at(const std::string& w, std::size_t n) { return n <= w.size() ? w[n - 1] : ' '; }
bool one_of(char c, std::string_view set) { return set.find(c) != std::string_view::npos; }

// Transfer methods chosen by single characters of the value word.
int water_level_method(const std::string& w) {
  // An empty word gives a blank here, matches no test and ends at 2, as does any word the rules
  // don't know; nothing is reported.
  const char c = char_at(w, 1);
  if (one_of(c, "0Nn")) return 0;
  if (one_of(c, "1L")) return 1;
  // The tests above go first, so a word starting with N gives 0 whatever its sixth character is.
  // ABCDE_F gives 3, while ABCDEF falls through to 2.
  if (c == '3' || char_at(w, 6) == '_') return 3;
  return 2;
}
// Only a leading 0, N or n gives 0; any other word, an empty one included, gives 1.
int current_method(const std::string& w) { return one_of(char_at(w, 1), "0Nn") ? 0 : 1; }
// -1: no rule matches, the method stays.
int bed_method(const std::string& w) {
  // Just the first character counts, in either case: "copy" gives 2. An empty word yields a blank
  // and so -1, which steering_cards() answers with a warning.
  const char c = char_at(w, 1);
  if (one_of(c, "0Nn")) return 0;
  if (one_of(c, "1Ll")) return 1;
  if (one_of(c, "2Cc")) return 2;
  if (one_of(c, "3Ii")) return 3;
  return -1;
}

// n arrives holding the count in force, so if integer() stores nothing the caller gets its old
// value back.
int read_smoothing_count(card_file& f, const std::string& kw, int n) {
  card_values(f, kw).integer(n);
  return n;
}

// Mode 4: the dataset's file and its path inside it. The file is looked for at the wave start-up.
void read_wave_dataset(card_file& f, const std::string& kw, std::string& file, std::string& path) {
  card_values(f, kw).word(file, -1).word(path, -1);
  file = card_input_name(f, kw, file);
  // The last card decides the mode: a WAVE_SIM_FILE card further down sets it back to inline
  // waves, though the dataset names read here stay stored.
  zefrin_def.noptset = optset_dataset_waves;
  zefrin_def.waveflag = true;
}

}  // namespace

void steering_default() {
  auto& z = zefrin_def;
  z.noptset = optset_inline_waves;
  z.waveflag = false;
  z.flowflag = false;
  // Negative means no interval was given; the card reader reports an interval that isn't positive,
  // so the mark can't be confused with a valid one.
  z.dtsteer = -1.0f;
  z.iwse_f2w = 3;
  z.ivel_f2w = 1;
  z.izb_f2w = 1;
  z.wavepath.clear();
  z.flowpath.clear();
  // Replacing the whole struct also clears the cycle counter, the wave times, the dataset names
  // and the constant-wave settings.
  steering_def = steering_def_t{};
}

void steering_cards(card_file& f, const std::string& keyword) {
  auto& z = zefrin_def;
  auto& sd = steering_def;
  const std::string kw = rtrim_blanks(keyword);
  int ierr = 0;

  if (is_card(kw, {"WAVE_SIM_FILE", "ZEFRIN-WAVE_SIM_FILE", "ZEFRIN_WAVE_SIM_FILE", "ZEFRINWAVE_SIM_FILE"})) {
    // Any extension given is replaced by ".sim". Names are kept whole: a cut name would name another file.
    std::string folder, base, ext;
    fileparts(card_input_name(f, kw, read_word(f, kw, -1)), folder, base, ext);
    // Folder and name are kept apart, so wavsimfile holds no folder and has to be joined with
    // wavepath to open the file.
    z.wavepath = folder;
    z.wavename = base;
    z.wavsimfile = base + ".sim";
    z.waveflag = true;
    z.noptset = optset_inline_waves;
  } else if (is_card(kw, {"STEERING_INTERVAL", "ZEFRIN-STEERING_INTERVAL"})) {
    card_scalar(f, "hrs", "sec", z.dtsteer, ierr);
    // An interval of 0 would run the wave model every flow step (and stamp every wave step 0 h).
    if (ierr == 0 && !(z.dtsteer > 0.0f)) {
      const int n = f.last_line_number();
      diag_lib::diag_print_error("The steering interval must be positive: " + rtrim_blanks(f.line(n)),
                                 "  Line " + std::to_string(n) + " of " + f.name());
    }
    // The mode is left alone: by itself this card means inline waves, the default, but after a
    // dataset card the dataset mode stays.
    z.waveflag = true;
  } else if (is_card(kw, {"TEMPORAL_WAVE_INTERPOLATION"})) {
    card_boolean(f, sd.wavetimeinterp, ierr);
  } else if (is_card(kw, {"WAVE_WATER_LEVEL", "FLOW-TO-WAVE_WATER_LEVEL", "FLOW_TO_WAVE_WATER_LEVEL",
                          "FLOW-TO-WAVE_WATER_ELEVATION", "FLOW_TO_WAVE_WATER_ELEVATION"})) {
    z.iwse_f2w = water_level_method(read_word(f, kw, 100));
  } else if (is_card(kw, {"WAVE_CURRENT_VELOCITY", "FLOW-TO-WAVE_CURRENT_VELOCITY",
                          "FLOW_TO_WAVE_CURRENT_VELOCITY"})) {
    z.ivel_f2w = current_method(read_word(f, kw, 100));
  } else if (is_card(kw, {"WAVE_BED_ELEVATION", "FLOW-TO-WAVE_BED_ELEVATION", "FLOW_TO_WAVE_BED_ELEVATION",
                          "WAVE_WATER_DEPTH", "FLOW-TO-WAVE_WATER_DEPTH", "FLOW_TO_WAVE_WATER_DEPTH",
                          "FLOW_TO_WAVE_DEPTH"})) {
    const std::string w = read_word(f, kw, 100);
    const int m = bed_method(w);
    if (m >= 0)
      z.izb_f2w = m;
    else
      warn_unknown_word(f, kw, w, "nothing changed", {"0", "N", "1", "L", "2", "C", "3", "I"}, "a method",
                        "the methods (their first letter counts)");
  } else if (is_card(kw, {"FLOW_EXTRAPOLATION_DISTANCE", "FLOW_TO_WAVE_EXTRAPOLATION_DISTANCE",
                          "FLOW-TO-WAVE_EXTRAPOLATION_DISTANCE"})) {
    card_scalar(f, "m", "m", sd.flowextrapdist, ierr);
    // The flag, not the value, tells that a distance was given, so a card with 0 differs from no
    // card at all.
    sd.flowextrapflag = 1;
  } else if (is_card(kw, {"WAVE_EXTRAPOLATION_DISTANCE", "WAVE_TO_FLOW_EXTRAPOLATION_DISTANCE",
                          "WAVE-TO-FLOW_EXTRAPOLATION_DISTANCE"})) {
    card_scalar(f, "m", "m", sd.waveextrapdist, ierr);
    sd.waveextrapflag = 1;
  } else if (is_card(kw, {"WAVE_RSTRESS_DATASET"})) {
    read_wave_dataset(f, kw, sd.wavstrfile, sd.wavstrpath);
  } else if (is_card(kw, {"WAVE_HEIGHT_DATASET"})) {
    read_wave_dataset(f, kw, sd.wavhgtfile, sd.wavhgtpath);
  } else if (is_card(kw, {"WAVE_PERIOD_DATASET"})) {
    read_wave_dataset(f, kw, sd.wavperfile, sd.wavperpath);
  } else if (is_card(kw, {"WAVE_DIRECTION_DATASET"})) {
    read_wave_dataset(f, kw, sd.wavdirfile, sd.wavdirpath);
  } else if (is_card(kw, {"WAVE_DISS_DATASET"})) {
    read_wave_dataset(f, kw, sd.wavdissfile, sd.wavdisspath);
  } else if (is_card(kw, {"WAVE_BREAKING_SMOOTHING_ITERATIONS", "WAVE_BREAKING_SMOOTHING_ITER",
                          "WAVE_BREAKING_SMOOTH_ITER"})) {
    sd.nsmoothbrk = read_smoothing_count(f, kw, sd.nsmoothbrk);
  } else if (is_card(kw, {"WAVE_DISSIPATION_SMOOTHING_ITERATIONS", "WAVE_DISSIPATION_SMOOTHING_ITER",
                          "WAVE_DISSIPATION_SMOOTH_ITER"})) {
    sd.nsmoothdiss = read_smoothing_count(f, kw, sd.nsmoothdiss);
  } else if (is_card(kw, {"WAVE_STRESSES_SMOOTHING_ITERATIONS", "WAVE_STRESS_SMOOTHING_ITERATIONS",
                          "WAVE_STRESSES_SMOOTHING_ITER", "WAVE_STRESSES_SMOOTH_ITER",
                          "WAVE_STRESS_SMOOTH_ITER"})) {
    sd.nsmoothstr = read_smoothing_count(f, kw, sd.nsmoothstr);
  } else if (is_card(kw, {"WAVE_PERIOD_SMOOTHING_ITERATIONS", "WAVE_PERIOD_SMOOTHING_ITER",
                          "WAVE_PERIOD_SMOOTH_ITER"})) {
    sd.nsmoothper = read_smoothing_count(f, kw, sd.nsmoothper);
  }
}

}  // namespace zefrin
