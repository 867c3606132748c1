// Defaults and control-file cards of the meteorological component, with its three card blocks.
#include <algorithm>
#include <initializer_list>
#include <string>
#include <string_view>

#include "geospatial/geo_lib.h"
#include "geospatial/geospatial.h"
#include "input/card_blocks.h"
#include "input/card_boolean.h"
#include "input/card_dataset.h"
#include "input/card_scalar.h"
#include "input/card_values.h"
#include "main/zefrin_def.h"
#include "meteorological/met_def.h"
#include "meteorological/meteorological.h"
#include "utilities/diag_lib.h"
#include "utilities/file_helpers.h"

namespace zefrin {

namespace {

// Length given for the first word of a block line. The longest name matched inside the blocks
// here, AMBIENT_ATMOSPHERIC_PRESSURE, has 28 characters; a new block card's name should stay
// within 37.
constexpr int keyword_len = 37;
constexpr int filename_len = 200;

void read_two_words(card_file& f, const std::string& kw, std::string& a, std::string& b) {
  card_values(f, kw).word(a, filename_len).word(b, filename_len);
}
// x is the setting the card replaces.
float read_scalar(card_file& f, std::string_view defaultunits, std::string_view internalunits, float x) {
  // The present setting goes in through x, so it is what comes back if card_scalar leaves x alone.
  // The caller assigns the result, already in internal units.
  int ierr = 0;
  card_scalar(f, defaultunits, internalunits, x, ierr);
  return x;
}
// The order of the six values is fixed: rows, columns, top, left, y spacing, x spacing. The y
// value comes before the x value in both real pairs. The card's name and line number are stored
// beside the values.
void read_grid_param(card_file& f, const std::string& kw) {
  auto& m = met_def;
  m.metgrid_card = kw;
  m.metgrid_line = f.last_line_number();
  card_values(f, kw)
      .integer(m.nmetrow, "rows")
      .integer(m.nmetcol, "columns")
      .real(m.metytop, "top and left")
      .real(m.metxleft, "top and left")
      .real(m.metdy, "spacings")
      .real(m.metdx, "spacings");
}
std::string lower(std::string s) {
  lowercase(s);
  return s;
}

// The cards shared by the main table and the wind curve block; true when kw is one of them.
bool wind_setting_card(card_file& f, const std::string& kw, bool short_pressure_names) {
  auto& m = met_def;
  if (is_card(kw, {"WIND_REFERENCE_FRAME", "WIND_RELATIVE_VELOCITY"})) {
    const std::string w = read_word(f, kw, filename_len);
    // The word is matched by its first three letters, and whatever does not begin with LAG gives
    // 0. LAGRANGE sets 1 and EULER sets 0, both silently; FIXED also sets 0, but with the warning
    // below.
    m.windlagrangian = w.starts_with("LAG") ? 1 : 0;
    if (!w.starts_with("LAG") && !w.starts_with("EUL"))
      warn_unknown_word(f, kw, w, "taken as EULERIAN", {"EULERIAN", "LAGRANGIAN"}, "a frame",
                        "the frames (their first three letters count)");
  } else if (kw == "WIND_DRAG_COEFFICIENT") {
    m.dragfac = read_real(f, kw, m.dragfac);
  } else if (kw == "WIND_DRAG_SCALE_FACTOR") {
    // This card and WIND_DRAG_COEFFICIENT set the same dragfac, so the later of the two wins. The
    // scale is relative to 0.4: a factor of 1.5 stores 0.6. The present value is divided by 0.4
    // first, to hand read_real its fallback on the card's own scale.
    m.dragfac = 0.4f * read_real(f, kw, m.dragfac / 0.4f);
  } else if (is_card(kw, {"WIND_FACTOR", "WIND_VELOCITY_FACTOR"})) {
    m.windfac = read_real(f, kw, m.windfac);
  } else if (kw == "ANEMOMETER_HEIGHT") {
    m.anemheight = read_scalar(f, "m", "m", m.anemheight);
  } else if (is_card(kw, {"AMBIENT_ATM_PRESSURE", "AMBIENT_ATMOSPHERIC_PRESSURE", "ATMOSPHERIC_PRESSURE"}) ||
             (short_pressure_names && is_card(kw, {"AMB_ATM_PRESSURE", "AMB_ATM_PRES"}))) {
    // Default unit millibar, kept in pascal: 1013 mb becomes 101300 Pa. The two shortest names are
    // accepted from the main table, while the wind curve block passes false and treats them as
    // unknown cards.
    m.pressamb = read_scalar(f, "mb", "Pa", m.pressamb);
  } else {
    // Nothing has been read from the card at this point, so the caller can go on to compare kw
    // with its own names.
    return false;
  }
  return true;
}

// A file name that, for an ORVID file, is followed by its dataset path.
void read_curve_name(card_file& f, const std::string& kw, std::string& name, std::string& file, std::string& path) {
  // name may refer to the same string as file or path, so the order matters: the first word is
  // stored, and for an extension beginning with h5, in either case, both words are then read and
  // replace it.
  name = card_input_name(f, kw, read_word(f, kw, filename_len));
  if (lower(fileext(name)).starts_with("h5")) {
    read_two_words(f, kw, file, path);
    file = card_input_name(f, kw, file);
  }
}

// A file the card names, by the one rule for names.
std::string read_input_name(card_file& f, const std::string& kw) {
  return card_input_name(f, kw, read_word(f, kw, filename_len));
}

// The first word of each line of a block, at most nmax lines (comments count); false at the end of the
// file.
bool block_line(card_file& f, std::string& kw) {
  std::string line;
  if (!f.read_line(line)) return false;
  // Cleared before the comment test, so a comment line gives an empty kw. The block loops pass
  // over an empty word without a warning, and the card of the line before cannot be acted on
  // twice.
  kw.clear();
  if (is_comment(line)) return true;
  list_read_text(line, text_item{kw, keyword_len});
  return true;
}

}  // namespace

// Puts the whole record back to its initial values and then sets the wind projection's defaults.
// The order matters, since the assignment to met_def would overwrite a projection set before it.
void met_default() {
  met_def = met_def_t{};
  geo_lib::proj_default(met_def.windproj);
}

// Tries kw against the names in turn and acts on the first match; found stays true unless the last
// branch is reached. A block's opening card hands ctl to the block's reader, which takes the lines
// that follow. Cards write straight into met_def, so where two set the same field, the later one
// in the control file wins.
void met_cards(card_file& ctl, const std::string& kw, bool& found) {
  auto& m = met_def;
  const auto& z = zefrin_def;
  found = true;
  if (kw == "WIND_OUT_TIMES_LIST") {
    m.wind_itlist = read_int(ctl, kw, m.wind_itlist);
  } else if (wind_setting_card(ctl, kw, true)) {
    // read there
  } else if (kw == "WIND_INPUT_CURVE") {
    card_dataset(ctl, z.mpfile, z.flowpath, m.windfile, m.windpath);
    m.windcurve = true;
  } else if (kw == "WIND_SPEED_CURVE") {
    read_curve_name(ctl, kw, m.windfile, m.windfile, m.windpath);
    m.windcurve = true;
  } else if (kw == "WIND_DIRECTION_CURVE") {
    // For a plain file the name goes into windpath, so after both cards windfile holds the speed
    // file and windpath the direction file. For an h5 file windpath ends up with the dataset path
    // and windfile with the file.
    read_curve_name(ctl, kw, m.windpath, m.windfile, m.windpath);
    m.windcurve = true;
  } else if (kw == "WIND_CURVE_BEGIN") {
    windcurve_block(ctl);
  } else if (is_card(kw, {"ATM_PRESSURE_INPUT_CURVE", "ATM_PRESSURE_CURVE", "PRESSURE_INPUT_CURVE", "PRESSURE_CURVE"})) {
    card_dataset(ctl, z.mpfile, z.flowpath, m.presfile, m.prespath);
    m.prescurve = true;
  } else if (kw == "OCEANWEATHER_WIND_FILE") {
    m.windfile = read_input_name(ctl, kw);
    m.windfield = true;
    m.windformat = windfmt_oceanweather;
  } else if (is_card(kw, {"OCEANWEATHER_PRES_FILE", "OCEANWEATHER_PRESSURE_FILE"})) {
    m.presfile = read_input_name(ctl, kw);
    m.presfield = true;
    m.windformat = windfmt_oceanweather;
  } else if (kw == "OCEANWEATHER_XY_FILE") {
    m.metxyfile = read_input_name(ctl, kw);
    m.usexyfile = true;
    m.windformat = windfmt_oceanweather;
  } else if (kw == "OCEANWEATHER_BEGIN") {
    oceanweather_block(ctl);
  } else if (kw == "WIND_FLEET_FILE") {
    m.windfile = read_input_name(ctl, kw);
    m.windfield = true;
    // Switches off a pressure field that an earlier card asked for. A pressure card placed after
    // this one switches it on again, and the OCEANWEATHER ones change windformat too.
    m.presfield = false;
    m.windformat = windfmt_fleet;
  } else if (is_card(kw, {"WIND_PRESSURE_SINGLE_FILE", "WIND_PRESSURE_FLEET_FILE", "WIND_AND_PRESSURE_FILE"})) {
    m.windfile = read_input_name(ctl, kw);
    // Wind and pressure come from the one file, so its name goes into windfile and presfile is
    // left as it was.
    m.windfield = m.presfield = true;
    m.windformat = windfmt_windpres;
  } else if (kw == "STRESS_PRESSURE_SINGLE_FILE") {
    m.windfile = read_input_name(ctl, kw);
    m.windfield = m.presfield = true;
    m.windformat = windfmt_stresspres;
  } else if (is_card(kw, {"WIND_PRESSURE_XY_FILE", "WIND_PRES_XY_FILE", "WIND_PRESSURE_COORDINATES_FILE"})) {
    m.metxyfile = read_input_name(ctl, kw);
    // Unlike OCEANWEATHER_XY_FILE, this card leaves windformat alone, so the format has to come
    // from another card.
    m.usexyfile = true;
  } else if (is_card(kw, {"WIND_PRESSURE_GRID_PARAM", "WIND_GRID_PARAMETERS", "STRESS_PRESSURE_GRID_PARAMETERS"})) {
    read_grid_param(ctl, kw);
  } else if (is_card(kw, {"WIND_PRESSURE_TIME_INCREMENT", "WIND_TIME_INCREMENT", "STRESS_PRESSURE_TIME_INCREMENT"})) {
    // Default unit seconds, kept in hours: 10800 s is stored as 3.
    m.windtimeinc = read_scalar(ctl, "sec", "hrs", m.windtimeinc);
  } else if (is_card(kw, {"WIND_PRESSURE_SINGLE_BEGIN", "WIND_PRESSURE_BEGIN"})) {
    windpresfield_block(ctl);
  } else if (is_card(kw, {"MET_STATION_BEGIN", "METEOROLOGICAL_STATION_BEGIN", "MET_STA_BEGIN"})) {
    metsta_block(ctl);
  } else if (kw == "OUTPUT_WIND_PRESSURE_GRID") {
    int ierr = 0;
    card_boolean(ctl, m.outmetgrid, ierr);
  } else if (kw == "OUTPUT_WIND_PRESSURE_GRID_FILE") {
    m.metgridfile = card_output_name(ctl, kw, read_word(ctl, kw, filename_len));
    // Naming the file is enough to ask for the grid output. An OUTPUT_WIND_PRESSURE_GRID card
    // further down can still change the flag.
    m.outmetgrid = true;
  } else if (is_card(kw, {"WIND_SPATIAL_SMOOTHING_ITERATIONS", "WIND_SPATIAL_SMOOTH_ITER"})) {
    m.windsmooth = read_int(ctl, kw, m.windsmooth);
  } else if (is_card(kw, {"ATM_PRES_SPATIAL_SMOOTHING_ITERATIONS", "ATM_PRES_SPATIAL_SMOOTH_ITER"})) {
    m.pressmooth = read_int(ctl, kw, m.pressmooth);
  } else if (is_card(kw, {"RAIN_EVAP_INPUT_CURVE", "PRECIP_EVAP_INPUT_CURVE", "RAIN_EVAP_CURVE", "PRECIP_EVAP_CURVE"})) {
    m.rainevapfile = read_input_name(ctl, kw);
    m.rainevap = true;
  } else if (is_card(kw, {"RAIN_INPUT_CURVE", "PRECIPITATION_INPUT_CURVE", "RAIN_CURVE", "PRECIPITATION_CURVE"})) {
    m.rainfile = read_input_name(ctl, kw);
    m.rainevap = true;
    // The rain series alone is not read: rain and evaporation act through the combined series or the
    // constant rates.
    diag_lib::diag_print_warning(kw + " is read, not used by this build: the rain rate stays 0 unless "
                                 "RAIN_EVAP_INPUT_CURVE or the constant rates give it, line " +
                                 std::to_string(ctl.last_line_number()) + " of " + ctl.name());
  } else if (is_card(kw, {"EVAP_INPUT_CURVE", "EVAPORATION_INPUT_CURVE", "EVAP_CURVE", "EVAPORATION_CURVE"})) {
    m.evapfile = read_input_name(ctl, kw);
    m.rainevap = true;
    // The evaporation series alone is not read: rain and evaporation act through the combined series or the
    // constant rates.
    diag_lib::diag_print_warning(kw + " is read, not used by this build: the evaporation rate stays 0 unless "
                                 "RAIN_EVAP_INPUT_CURVE or the constant rates give it, line " +
                                 std::to_string(ctl.last_line_number()) + " of " + ctl.name());
  } else if (is_card(kw, {"RAIN_VALUE", "RAIN", "RAIN_CONSTANT", "PRECIPITATION_CONSTANT", "PRECIPITATION_VALUE"})) {
    // Default and internal units are the same, so a number in m/hr is stored as it stands.
    m.rain = read_scalar(ctl, "m/hr", "m/hr", m.rain);
    m.rainevap = true;
  } else if (is_card(kw, {"EVAPORATION_VALUE", "EVAPORATION", "EVAPORATION_CONSTANT"})) {
    m.evap = read_scalar(ctl, "m/hr", "m/hr", m.evap);
    m.rainevap = true;
  } else {
    found = false;
  }
}

// Reads the wind curve's own cards until its end card, the end of the file or the fifteenth line.
// The wind settings it shares with the main table go to the same fields of met_def, so they
// replace values given earlier.
void windcurve_block(card_file& ctl) {
  auto& m = met_def;
  const auto& z = zefrin_def;
  m.windcurve = true;
  // Taken before the first line is read, so that the check after the loop looks at this block's
  // words and not at those of earlier blocks.
  const std::size_t mark = block_words_mark();
  bool named = false;
  std::string kw;
  for (int n = 1; n <= 15; ++n) {
    if (!block_line(ctl, kw)) break;
    if (kw == "WIND_FILE") {
      named = true;
      card_dataset(ctl, z.mpfile, z.flowpath, m.windfile, m.windpath);
      // When card_dataset hands back a path without a file, that path is the file's name and is
      // moved across. windpath is then empty and receives flowpath after the loop.
      if (m.windfile.empty()) {
        m.windfile = m.windpath;
        m.windpath.clear();
      }
    } else if (kw == "STATION_NAME") {
      // A station's file, found in STATION_PATH (the year is put in its name).
      named = true;
      m.windfile = read_word(ctl, kw, filename_len);
    } else if (kw == "STATION_PATH") {
      // The folder of the station's files, taken as a name is.
      m.windpath = name_in_folder(read_word(ctl, kw, filename_len), naming_folder(ctl));
    } else if (wind_setting_card(ctl, kw, false)) {
      // read there
    } else if (is_card(kw, {"HORIZONTAL_PROJECTION_BEGIN", "HORIZ_PROJ_BEGIN"})) {
      proj_horiz_block(ctl, m.windproj);
    } else if (is_card(kw, {"WIND_CURVE_END", "END"})) {
      break;
    } else if (!kw.empty()) {
      // An unknown card is reported and reading goes on, so the rest of the block still counts.
      warn_unknown_block_card(ctl, "WIND_CURVE_BEGIN", kw);
    }
  }
  // A misspelt file card would leave the wind curve without its file.
  if (!named && m.windfile.empty() && block_words_since(mark))
    stop_block_lost(ctl, "Wind curve block gives no WIND_FILE or STATION_NAME: its wind would be lost", mark);
  // Applies when no dataset path or STATION_PATH was given: the folder of the flow files is used.
  // It waits until after the loop because STATION_PATH may follow STATION_NAME.
  if (m.windpath.empty()) m.windpath = z.flowpath;
}

void oceanweather_block(card_file& ctl) {
  auto& m = met_def;
  m.windformat = windfmt_oceanweather;
  bool projection = false;
  std::string kw;
  // Four lines are room for a wind file, a pressure file, a projection and the end card. A comment
  // or blank line uses up one of them.
  for (int n = 1; n <= 4; ++n) {
    if (!block_line(ctl, kw)) break;
    if (kw == "WIND_FILE") {
      m.windfile = read_input_name(ctl, kw);
      m.windfield = true;
      // The folder is taken from the name after read_input_name has dealt with it, not from the
      // word as typed.
      m.windpath = filepath(m.windfile);
    } else if (is_card(kw, {"PRESSURE_FILE", "PRES_FILE", "PRESS_FILE"})) {
      m.presfile = read_input_name(ctl, kw);
      m.presfield = true;
      m.prespath = filepath(m.presfile);
    } else if (is_card(kw, {"HORIZONTAL_PROJECTION_BEGIN", "HORIZ_PROJ_BEGIN"})) {
      proj_horiz_block(ctl, m.windproj);
      projection = true;
    } else if (is_card(kw, {"OCEANWEATHER_END", "END"})) {
      break;
    } else if (!kw.empty()) {
      warn_unknown_block_card(ctl, "OCEANWEATHER_BEGIN", kw);
    }
  }
  // Without a projection in the block, the wind grid is taken as geographic NAD83 in degrees. This
  // also replaces a projection that an earlier block left in windproj. Testing after the loop lets
  // the projection stand anywhere among the block's cards.
  if (!projection) {
    m.windproj.hdatum = hdatum_nad83;
    m.windproj.hsystem = hsystem_geographic;
    m.windproj.hzone = 0;
    m.windproj.hunits = hunits_degrees;
  }
}

// Switches on both fields and the single-file format before any line is read, so they hold even if
// the block is empty. No projection is filled in at the end, unlike the OCEANWEATHER block:
// without a projection card windproj keeps its present value.
void windpresfield_block(card_file& ctl) {
  auto& m = met_def;
  m.windfield = m.presfield = true;
  m.windformat = windfmt_windpres;
  std::string kw;
  for (int n = 1; n <= 4; ++n) {
    if (!block_line(ctl, kw)) break;
    if (is_card(kw, {"WIND_PRESSURE_SINGLE_END", "WIND_PRESSURE_END", "END"})) {
      break;
    } else if (is_card(kw, {"FILE", "WIND_PRESSURE_FILE"})) {
      m.windfile = read_input_name(ctl, kw);
    } else if (is_card(kw, {"GRID_PARAM", "GRID_PARAMETERS"})) {
      // The same reader as for the main table's card, so the values have the same order; the name
      // stored with them is the one used inside the block.
      read_grid_param(ctl, kw);
    } else if (kw == "TIME_INCREMENT") {
      m.windtimeinc = read_scalar(ctl, "sec", "hrs", m.windtimeinc);
    } else if (is_card(kw, {"XY_FILE", "COORDINATES_FILE"})) {
      m.metxyfile = read_input_name(ctl, kw);
      m.usexyfile = true;
    } else if (is_card(kw, {"UNDEFINED_VELOCITY", "VELOCITY_UNDEFINED"})) {
      m.velundef = read_real(ctl, kw);
    } else if (is_card(kw, {"DEFAULT_VELOCITY", "VELOCITY_DEFAULT"})) {
      m.veldefault = read_real(ctl, kw);
    } else if (is_card(kw, {"UNDEFINED_PRESSURE", "PRESSURE_UNDEFINED"})) {
      m.presundef = read_real(ctl, kw);
    } else if (is_card(kw, {"DEFAULT_PRESSURE", "PRESSURE_DEFAULT"})) {
      m.presdefault = read_real(ctl, kw);
      // Records that the default pressure was given, which the number alone cannot show if it
      // equals the initial value.
      m.presdefault_set = true;
    } else if (kw == "OUTPUT_GRID_FILE") {
      m.metgridfile = card_output_name(ctl, kw, read_word(ctl, kw, filename_len));
      m.outmetgrid = true;
    } else if (is_card(kw, {"HORIZONTAL_PROJECTION_BEGIN", "HORIZ_PROJ_BEGIN"})) {
      proj_horiz_block(ctl, m.windproj);
    } else if (!kw.empty()) {
      // The warning names the block WIND_PRESSURE_BEGIN even when it was opened with
      // WIND_PRESSURE_SINGLE_BEGIN.
      warn_unknown_block_card(ctl, "WIND_PRESSURE_BEGIN", kw);
    }
  }
}

}  // namespace zefrin
