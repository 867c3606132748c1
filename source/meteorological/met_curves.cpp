// Spatially uniform wind and pressure curves.
#include <cmath>
#include <string>

#include "boundaries/bnd_def.h"
#include "flow/flow_def.h"
#include "geospatial/geo_def.h"
#include "input/card_bounds.h"
#include "input/card_values.h"
#include "input/in_lib.h"
#include "interpolation/dataset_readers.h"
#include "interpolation/plagr_lib.h"
#include "main/zefrin_def.h"
#include "meteorological/met_def.h"
#include "meteorological/met_lib.h"
#include "meteorological/met_lib_read.h"
#include "meteorological/meteorological.h"
#include "utilities/diag_lib.h"
#include "utilities/file_helpers.h"
#include "utilities/fortran_format.h"
#include "utilities/math_const.h"

namespace zefrin {

namespace {

std::string curve_ext(const std::string& name) {
  std::string ext = fileext(name);
  lowercase(ext);
  return ext.starts_with("h5") ? std::string("h5") : ext.substr(0, 3);
}

// Times of a ".tsd" file (seconds after its reference day) in hours from the start.
void tsd_hours(int n, float reftime, array1<float>& times) {
  for (int i = 1; i <= n; ++i) times(i) = times(i) / 3600.0f + (reftime - zefrin_def.jdstart) * 24.0f;
}

// Linear interpolation of a curve at the current time, holding the end values outside it.
float curve_value(int n, const array1<float>& times, const array1<float>& values, int& istart) {
  float coef[3] = {0.0f, 0.0f, 0.0f};
  int nd = -1;
  plagr_lib::plagr_fit(n, times.data(), zefrin_def.timehrs, 3, coef, 1, nd, istart);
  return plagr_lib::plagr_eval(n, values.data(), 3, coef, nd, istart);
}

}  // namespace

void windcurve_init() {
  auto& m = met_def;
  const auto& z = zefrin_def;
  const std::string ctl = "  File: " + rtrim_blanks(z.ctlfile);
  // Only the directions given: no file of speeds to read.
  if (rtrim_blanks(m.windfile).find_first_not_of(' ') == std::string::npos)
    diag_lib::diag_print_error("Wind curve has no speeds: no file of wind speeds is named",
                               "  Give the speeds with the card WIND_SPEED_CURVE (or WIND_INPUT_CURVE)", ctl);
  const std::string ext = curve_ext(m.windfile);
  if (ext != "h5" && ext != "txt" && ext != "tsd" && ext != "xys")
    diag_lib::diag_print_error("Wind curve file of an unknown kind: " + rtrim_blanks(m.windfile),
                               "  The kinds: .h5, .txt, .tsd and .xys",
                               "  Card: WIND_SPEED_CURVE or WIND_INPUT_CURVE", ctl);
  if (ext == "h5") {
    in_lib::read_dataseth5(m.windfile, m.windpath, "Times", m.nwindcurve, m.windcurvetime);
    in_lib::read_dataseth5(m.windfile, m.windpath, "Magnitude", m.nwindcurve, m.windcurvex);
    in_lib::read_dataseth5(m.windfile, m.windpath, "Direction", m.nwindcurve, m.windcurvey);
    met_lib::check_series_finite(m.windfile, m.windpath, "Times", m.nwindcurve, m.windcurvetime);
    met_lib::check_series_finite(m.windfile, m.windpath, "Magnitude", m.nwindcurve, m.windcurvex);
    met_lib::check_series_finite(m.windfile, m.windpath, "Direction", m.nwindcurve, m.windcurvey);
  } else if (ext == "txt") {
    std::string name = m.windfile;
    name.erase(0, name.find_first_not_of(' '));
    const std::string base = name.substr(filepath(name).size());
    const std::string station = base.substr(0, base.find('h'));
    met_lib::read_stdmetfile(station, m.windpath, z.jdstart, z.jdstart + static_cast<float>(z.tdurhrs) / 24.0f, m.nwindcurve,
                             m.windcurvetime, m.windcurvex, m.windcurvey);
  } else if (ext == "tsd") {
    std::string name, units;
    int nvals = 0;
    float reftime = 0.0f;
    array2<float> values;
    in_lib::read_tsd(m.windfile, name, units, nvals, m.nwindcurve, reftime, m.windcurvetime, values);
    if (nvals < 2) diag_lib::diag_print_error("Wind curve needs speed and direction columns: " + m.windfile);
    tsd_hours(m.nwindcurve, reftime, m.windcurvetime);
    m.windcurvex.allocate(m.nwindcurve);
    m.windcurvey.allocate(m.nwindcurve);
    for (int i = 1; i <= m.nwindcurve; ++i) {
      m.windcurvex(i) = values(i, 1);
      m.windcurvey(i) = values(i, 2);
    }
  } else if (ext == "xys") {
    int n2 = 0;
    // Two xy-series: speeds, then directions. Without the second the reader would look for a file of no
    // name.
    if (filepath(m.windpath).size() == m.windpath.size())
      diag_lib::diag_print_error("Wind curve of speeds needs a curve of directions: " + m.windfile,
                                 "  Give the directions with the card WIND_DIRECTION_CURVE");
    in_lib::read_xys(m.windfile, m.nwindcurve, m.windcurvetime, m.windcurvex);
    in_lib::read_xys(m.windpath, n2, m.windcurvetime, m.windcurvey);
    if (n2 != m.nwindcurve) {
      const diag_lib::where named = card_read_place({"WIND_DIRECTION_CURVE", "WIND_SPEED_CURVE", "WIND_INPUT_CURVE"});
      diag_lib::diag_print_error("Time series length in wind speed and direction ", "  files do not match",
                                 "  Speeds: " + std::to_string(m.nwindcurve) + " in " + rtrim_blanks(m.windfile),
                                 "  Directions: " + std::to_string(n2) + " in " + rtrim_blanks(m.windpath));
    }
  }
  // A curve without points would leave the wind undefined for the whole run.
  if (m.nwindcurve <= 0) diag_lib::diag_print_error("No wind curve data read from: " + m.windfile, ctl);

  const float f = m.windfac * met_lib::wind_heightcorr(m.anemheight);
  const float a0 = (geo_def.gridangle + 180.0f) * deg2rad_f;
  // A speed no wind reaches (a marker of a missing value, a unit slip) would only show as a diverged step.
  const card_bound& wind = file_value_bound("WIND_SPEED_CURVE");
  double moved = 0.0;
  for (int k = 1; k <= m.nwindcurve; ++k)
    if (!inside(wind.range, static_cast<double>(m.windcurvex(k) * f), moved)) {
      diag_lib::diag_print_error(
          "Wind curve speed beyond " + bound_number(wind.range.hi) + " m/s (at 10 m) at point " + std::to_string(k) +
              ": " + ffmt::num(m.windcurvex(k)),
          "  Curve file: " + rtrim_blanks(m.windfile), "  Card: WIND_SPEED_CURVE", ctl);
    }
  for (int k = 1; k <= m.nwindcurve; ++k) {
    const float theta = m.windcurvey(k) * deg2rad_f + a0;
    const float s = m.windcurvex(k) * f;
    m.windcurvex(k) = s * std::sin(theta);
    m.windcurvey(k) = s * std::cos(theta);
  }
}

void prescurve_init() {
  auto& m = met_def;
  if (!file_exists(m.presfile))
    diag_lib::diag_print_error("Could not find atmospheric pressure curve file: " + m.presfile);
  const std::string e = curve_ext(m.presfile);
  if (e == "tsd") {
    std::string name, units;
    int nvals = 0;
    float reftime = 0.0f;
    array2<float> values;
    in_lib::read_tsd(m.presfile, name, units, nvals, m.nprescurve, reftime, m.prescurvetime, values);
    tsd_hours(m.nprescurve, reftime, m.prescurvetime);
    m.prescurveval.allocate(m.nprescurve);
    for (int i = 1; i <= m.nprescurve; ++i) m.prescurveval(i) = values(i, 1);
  } else if (e == "xys") {
    in_lib::read_xys(m.presfile, m.nprescurve, m.prescurvetime, m.prescurveval);
  } else {
    diag_lib::diag_print_error("Invalid file format for pressure curve", m.presfile);
  }
  // A pressure no air at sea level holds (a missing-value marker, a curve in mb or kPa, which are read as
  // Pa) stops here: the inverse barometer would raise the levels by metres.
  for (int k = 1; k <= m.nprescurve; ++k)
    if (!(m.prescurveval(k) >= 5.0e4f && m.prescurveval(k) <= 1.5e5f))
      diag_lib::diag_print_error("Pressure curve value outside 50000 to 150000 Pa at point " + std::to_string(k) + ": " +
                                     ffmt::num(m.prescurveval(k)),
                                 "  Curve file: " + rtrim_blanks(m.presfile), "  The curve's pressures are in Pa");
}

void windcurve_eval() {
  auto& m = met_def;
  m.windxcurve = curve_value(m.nwindcurve, m.windcurvetime, m.windcurvex, m.iwindcurve);
  m.windycurve = curve_value(m.nwindcurve, m.windcurvetime, m.windcurvey, m.iwindcurve);
  if (m.windlagrangian == 0) {
    const float w = std::sqrt(m.windxcurve * m.windxcurve + m.windycurve * m.windycurve);
    const float s = zefrin_def.ramp * met_lib::wind_drag_hsu(w) * m.rhoratio * w;
    m.tauwindxcurve = s * m.windxcurve;
    m.tauwindycurve = s * m.windycurve;
  }
}

void prescurve_eval() {
  auto& m = met_def;
  m.prescurvecur = curve_value(m.nprescurve, m.prescurvetime, m.prescurveval, m.iprescurve);
  // Inverse barometer: a pressure below ambient raises the water level.
  m.prescurvedz = zefrin_def.ramp * (m.pressamb - m.prescurvecur) / (flow_def.rhow * flow_def.grav);
  // A uniform pressure exerts no gradient inside the grid; it shows only where a water level is imposed.
  // The boundary evaluation has just written this step's levels of these strings, so the rise is added
  // once to fresh values. Other kinds of string are left as given.
  bnd_def_t& b = bnd_def;
  for (int s = 1; s <= b.ntidal; ++s) {
    tidal_bnd_type& r = b.tidalbnd(s);
    for (int j = 1; j <= r.ncells; ++j) r.wsebnd(j) += m.prescurvedz;
  }
  for (int s = 1; s <= b.nsinglewse; ++s) {
    singlewse_bnd_type& r = b.singlewsebnd(s);
    for (int j = 1; j <= r.ncells; ++j) r.wsebnd(j) += m.prescurvedz;
  }
}

}  // namespace zefrin
