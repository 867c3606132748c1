// Start settings of the hot-start component: defaults, cards and the start-mode summary.
#include <string>
#include <vector>

#include "input/card_dataset.h"
#include "input/card_datetime.h"
#include "input/card_scalar.h"
#include "input/card_values.h"
#include "main/zefrin_def.h"
#include "output/hotstart.h"
#include "output/hotstart_def.h"
#include "utilities/diag_lib.h"
#include "utilities/file_helpers.h"
#include "utilities/fortran_format.h"
#include "utilities/time_lib.h"

namespace zefrin {

namespace {

// Hours from one calendar date and time to another, from whole days and seconds: a 4-byte day count
// resolves only minutes today, and even an 8-byte one would blur the seconds of a present-day date.
double hours_between(int y0, int mo0, int d0, int h0, int mi0, int s0, int y, int mo, int d, int h, int mi, int s) {
  const int days = time_lib::julday(y, mo, d) - time_lib::julday(y0, mo0, d0);
  const int secs = (h * 3600 + mi * 60 + s) - (h0 * 3600 + mi0 * 60 + s0);
  return days * 24.0 + secs / 3600.0;
}

}  // namespace

void hot_default() {
  const float keep = hot_def.hotstarttime;  // set by the restart initialisation; not a setting
  hot_def = hot_def_t{};
  hot_def.hotstarttime = keep;
  hot_def.hotfile = rtrim_blanks(zefrin_def.flowpath) + "Hot_Start.h5";
}

void hot_cards(card_file& f, const std::string& kw, bool& found) {
  hot_def_t& h = hot_def;
  found = true;
  if (is_card(kw, {"INITIAL_STARTUP_FILE", "INITIAL_CONDITION_FILE"})) {
    // "NONE" and "DEFAULT" (any case) ask for a cold start; they name no file to look for.
    std::string first, word;
    list_reader r(reread_card_line(f));
    r >> text_item{first, 37} >> word;
    uppercase(word);
    if (r.ok() && (word.rfind("DEFAULT", 0) == 0 || word.rfind("NONE", 0) == 0)) {
      h.icfile = "NONE";
      h.coldstart = true;
      return;
    }
    // A path alone keeps the file; the default name is then taken from the folder as a card's name is.
    card_dataset(f, h.icfile, naming_folder(f), h.icfile, h.icpath);
    h.coldstart = false;
    if (h.icfile == hot_def_t{}.icfile) h.icfile = card_input_name(f, kw, h.icfile);
  } else if (is_card(kw, {"INITIAL_CONDITION_TIME"})) {
    float value = 0.0f;
    int ierr = 0;
    card_scalar(f, "hrs", "hrs", value, ierr);
    h.ictime = static_cast<double>(value);
    h.coldstart = false;
  } else if (is_card(kw, {"INITIAL_CONDITION_DATE_TIME"})) {
    int y = 0, mo = 0, d = 0, hr = 0, mi = 0, s = 0;
    card_datetime(f, y, mo, d, hr, mi, s);
    const zefrin_def_t& z = zefrin_def;
    h.ictime = hours_between(z.iyr, z.imon, z.iday, z.ihr, z.imin, z.isec, y, mo, d, hr, mi, s);
  } else if (is_card(kw, {"HOT_START_OUTPUT_FILE", "HOT_START_FILE"})) {
    std::string name;
    card_values(f, kw).word(name, -1);
    removequotes(name);
    h.hotfile = card_output_name(f, kw, name);
  } else if (is_card(kw, {"HOT_START_TIME"})) {
    float value = 0.0f;
    int ierr = 0;
    card_scalar(f, "hrs", "hrs", value, ierr);
    h.hottime = static_cast<double>(value);
    h.hottime_on = true;
    h.hotout_on = true;
  } else if (is_card(kw, {"AUTO_HOT_START_INTERVAL", "HOT_START_INTERVAL", "HOT_START_OUTPUT_INTERVAL"})) {
    float value = 0.0f;
    // A zero interval would make every step a hot-start time (or none, by the remainder test): the card's
    // bounds stop it.
    card_values(f, kw).real(value);
    h.hotinterval = static_cast<double>(value);
    h.hotrecur_on = true;
    h.hotout_on = true;
  } else {
    found = false;
  }
}

std::vector<std::string> hot_summary_lines() {
  const hot_def_t& h = hot_def;
  std::vector<std::string> out;
  out.emplace_back("");
  out.emplace_back(h.coldstart ? "Start Mode:                     COLD" : "Start Mode:                     HOT");
  if (h.hotout_on) {
    out.emplace_back("Hot Start Output: ");
    out.push_back("  File:                         " + rtrim_blanks(h.hotfile));
    if (h.hottime_on) out.push_back("  Time:                      " + ffmt::f(h.hottime, 10, 2) + " hrs");
    if (h.hotrecur_on) out.push_back("  Recurring Interval:          " + ffmt::f(h.hotinterval, 6, 2) + " hrs");
  }
  return out;
}

void hot_print() { diag_lib::diag_print_lines(hot_summary_lines()); }

}  // namespace zefrin
